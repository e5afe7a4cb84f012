// The partial-reports dictionary on a database: the exchange file written
// and read back into another installation (part numbers kept, the generator
// above them, assignments matched by REGON), the in-memory assignment states
// and their one-transaction write, the unit filter with an apostrophe, bad
// and mutated files refused with the file named and nothing written, and the
// window's read-only mode.
#include "JednostkiFixture.h"

#include "admin/dmSlownikSprCzast.h"
#include "admin/fmSlownikSprCzast.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

const QDate od(2010, 1, 1);
const QDate bezKonca(2080, 12, 31);

class SlownikSprCzastTest : public JednostkiFixture {
protected:
    TdtmSlownikSprCzast *slownik()
    {
        sesja = instalacja();
        if (!sesja)
            return nullptr;
        m_slownik = std::make_unique<TdtmSlownikSprCzast>();
        return m_slownik.get();
    }
    void czastka(int czast, const QString &nazwa, const QDate &p = od, const QDate &k = bezKonca, const QString &rachunek = {})
    {
        wykonaj("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU) VALUES (?, ?, ?, ?, ?)",
                {czast, nazwa, p, k, rachunek.isEmpty() ? QVariant() : QVariant(rachunek)});
    }
    void przypisanie(int czast, int idJb, const QDate &p = od, const QDate &k = bezKonca)
    {
        wykonaj("INSERT INTO SPRCZAST_JB (CZAST, ID_JB, DPOCZ, DKON) VALUES (?, ?, ?, ?)", {czast, idJb, p, k});
    }
    QList<QVariantList> stan()
    {
        auto w = testing_support::wiersze(b(), "SELECT CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU FROM S_SPRCZAST ORDER BY CZAST");
        w << QVariantList{QStringLiteral("--")};
        w << testing_support::wiersze(b(), "SELECT CZAST, ID_JB, DPOCZ, DKON FROM SPRCZAST_JB ORDER BY CZAST, ID_JB");
        return w;
    }
    QString plik(const QString &nazwa, const QByteArray &tekst)
    {
        const QString p = dir.filePath(nazwa);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst);
        return p;
    }

    std::unique_ptr<TdtmSlownikSprCzast> m_slownik;
};

// Exported here, imported into an installation whose units have other
// numbers: the parts keep their numbers, the assignments find the units by
// REGON and REGON_2 (one naming no unit is skipped), texts with XML's special
// characters and Polish letters come back whole, new parts continue above.
TEST_F(SlownikSprCzastTest, ExchangeFileRoundTrip)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca, "J", "T", "111111111", {}, QStringLiteral("Szkoła nr 1"));
    jednostka(12, 0, od, bezKonca, "J", "T", "222222222", "00001", QStringLiteral("Przedszkole"));
    jednostka(13, 0, od, bezKonca, "J", "T", "333333333", {}, QStringLiteral("Żłobek"));
    czastka(3, QStringLiteral("Oświata <szkoły> & \"przedszkola\""), QDate(2019, 1, 1), QDate(2019, 12, 31), QStringLiteral("R'1"));
    czastka(7, QStringLiteral("Pomoc społeczna"));
    przypisanie(3, 11, QDate(2019, 4, 1), QDate(2019, 9, 30));
    przypisanie(7, 12);
    przypisanie(7, 13);
    const QString p = dir.filePath("SlownikSprCzast.xml");
    s->WczytajPrzypisania();
    s->EksportujXML(p);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tekst = f.readAll();
    EXPECT_FALSE(tekst.startsWith("\xEF\xBB\xBF")) << "a byte-order mark was written";
    EXPECT_TRUE(tekst.contains("<DPOCZ>2019-04-01</DPOCZ>")) << tekst.constData();
    EXPECT_TRUE(tekst.contains("&lt;szkoły&gt; &amp;")) << tekst.constData();
    EXPECT_TRUE(tekst.contains("<NAZWA>Pomoc społeczna</NAZWA>"));

    // The other installation: the same schools under other numbers, no Żłobek.
    wykonaj("DELETE FROM SPRCZAST_JB");
    wykonaj("DELETE FROM S_SPRCZAST");
    wykonaj("DELETE FROM JBDOP");
    jednostka(501, 0, od, bezKonca, "J", "T", "222222222", "00001", QStringLiteral("Przedszkole"));
    jednostka(502, 0, od, bezKonca, "J", "T", "111111111", {}, QStringLiteral("Szkoła nr 1"));
    jednostka(503, 0, od, bezKonca, "J", "T", "222222222", {}, QStringLiteral("Inna jednostka"));
    czastka(40, QStringLiteral("Stara część"));
    s->ImportujXML(p, s->Jednostki());
    const auto czastki = testing_support::wiersze(b(), "SELECT CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU FROM S_SPRCZAST ORDER BY CZAST");
    ASSERT_EQ(czastki.size(), 2);
    EXPECT_EQ(czastki[0][0].toInt(), 3);
    EXPECT_EQ(czastki[0][1].toString(), QStringLiteral("Oświata <szkoły> & \"przedszkola\""));
    EXPECT_EQ(czastki[0][2].toDate(), QDate(2019, 1, 1));
    EXPECT_EQ(czastki[0][3].toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(czastki[0][4].toString().trimmed(), QStringLiteral("R'1"));
    EXPECT_EQ(czastki[1][0].toInt(), 7);
    const auto przypisane = testing_support::wiersze(b(), "SELECT CZAST, ID_JB, DPOCZ, DKON FROM SPRCZAST_JB ORDER BY CZAST, ID_JB");
    ASSERT_EQ(przypisane.size(), 2);
    EXPECT_EQ(przypisane[0], (QVariantList{3, 502, QDate(2019, 4, 1), QDate(2019, 9, 30)}));
    EXPECT_EQ(przypisane[1], (QVariantList{7, 501, od, bezKonca}));
    // The list shows them as stored, nothing waits for "Zamknij".
    EXPECT_FALSE(s->SaZmiany());
    EXPECT_EQ(s->PrzypisaniaCzastki(7).size(), 1);
    EXPECT_EQ(s->DodajCzastke({{"NAZWA", QStringLiteral("Nowa")}}), 8);
}

TEST_F(SlownikSprCzastTest, DatesReadInEitherForm)
{
    const struct {
        const char *tekst;
        std::optional<QDate> data;
    } przypadki[] = {
        {"2019-03-31", QDate(2019, 3, 31)}, {"31.03.2019", QDate(2019, 3, 31)}, {" 2080-12-31 ", QDate(2080, 12, 31)},
        {"", QDate()},                      {"2019-02-30", std::nullopt},       {"31/13/2019", std::nullopt},
        {"jutro", std::nullopt},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(TdtmSlownikSprCzast::CzytajDate(QString::fromUtf8(p.tekst)), p.data);
    }
    // A whole file in the workstation's short form.
    const auto d = TdtmSlownikSprCzast::CzytajDokument(
        "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>5</CZAST><DPOCZ>01.01.2010</DPOCZ><DKON>31.12.2080</DKON></S_SPRCZAST_rekord>"
        "<Inne><CZAST>x</CZAST></Inne>"
        "<S_SPRCZAST_przypisanie><przypisanie_rekord><DKON>30.06.2019</DKON><REGON>1</REGON><CZAST>5</CZAST><DPOCZ>2019-01-01</DPOCZ>"
        "<REGON_2/></przypisanie_rekord></S_SPRCZAST_przypisanie></SlownikSprCzast>",
        QStringLiteral("x.xml"));
    ASSERT_EQ(d.czastki.size(), 1);
    EXPECT_EQ(d.czastki[0].DKON, bezKonca);
    ASSERT_EQ(d.przypisania.size(), 1);
    EXPECT_EQ(d.przypisania[0].DKON, QDate(2019, 6, 30));
    EXPECT_EQ(d.przypisania[0].REGON, QStringLiteral("1"));
}

// Assign, remove, assign again before writing: one new assignment. A stored
// one removed and written is deleted; changed dates are written; a removal
// never written leaves the row.
TEST_F(SlownikSprCzastTest, AssignmentStatesWrittenOnce)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca);
    jednostka(11, 1, od, bezKonca, "J", "T", {}, {}, QStringLiteral("Szkoła po zmianie"));
    jednostka(12, 0, od, bezKonca);
    jednostka(13, 0, od, bezKonca);
    czastka(1, QStringLiteral("Oświata"));
    przypisanie(1, 12);
    przypisanie(1, 13);
    s->WczytajPrzypisania();
    ASSERT_EQ(s->memSprCzast_JB.size(), 2);
    s->Przypisz(1, 11, QStringLiteral("Szkoła"), od, bezKonca);
    s->UsunPrzypisanie(1, 11);
    s->Przypisz(1, 11, QStringLiteral("Szkoła"), od, bezKonca);
    s->UsunPrzypisanie(1, 12);
    s->ZmienDaty(1, 13, QDate(2019, 1, 1), QDate(2019, 12, 31));
    EXPECT_EQ(s->PrzypisaniaCzastki(1).size(), 2) << "the removed one is hidden";

    // Removed without writing (the window closed otherwise than with "Zamknij"): kept.
    TdtmSlownikSprCzast inny;
    inny.WczytajPrzypisania();
    inny.UsunPrzypisanie(1, 13);
    EXPECT_EQ(ile("SPRCZAST_JB"), 2);

    s->ZapiszPrzypisania();
    EXPECT_EQ(testing_support::wiersze(b(), "SELECT CZAST, ID_JB, DPOCZ, DKON FROM SPRCZAST_JB ORDER BY ID_JB"),
              (QList<QVariantList>{{1, 11, od, bezKonca}, {1, 13, QDate(2019, 1, 1), QDate(2019, 12, 31)}}));
    EXPECT_FALSE(s->SaZmiany());
    const auto l = s->PrzypisaniaCzastki(1);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].URZAD, QStringLiteral("Szkoła po zmianie")) << "the name of the unit's latest version";
    // A removed stored assignment assigned again is just stored again.
    s->UsunPrzypisanie(1, 13);
    s->Przypisz(1, 13, QString(), od, bezKonca);
    EXPECT_FALSE(s->SaZmiany());
}

// The assignments are written all or nothing: a unit assigned meanwhile on
// another workstation stops the write, and the removal listed before it is
// not made either; the list keeps the changes for another try.
TEST_F(SlownikSprCzastTest, AssignmentWriteAllOrNothing)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca);
    jednostka(12, 0, od, bezKonca);
    czastka(1, QStringLiteral("Oświata"));
    przypisanie(1, 11);
    s->WczytajPrzypisania();
    s->UsunPrzypisanie(1, 11);
    s->Przypisz(1, 12, QString(), od, bezKonca);
    przypisanie(1, 12);   // the other workstation
    const auto przed = stan();
    EXPECT_THROW(s->ZapiszPrzypisania(), EDBEngineError);
    EXPECT_EQ(stan(), przed);
    EXPECT_TRUE(s->SaZmiany());
    // A new part is numbered above the parts put in with their own numbers.
    EXPECT_EQ(s->DodajCzastke({{"NAZWA", QStringLiteral("Nowa")}}), 2);
    czastka(9, QStringLiteral("Spoza generatora"));
    EXPECT_EQ(s->DodajCzastke({{"NAZWA", QStringLiteral("Następna")}}), 10);
}

TEST_F(SlownikSprCzastTest, UnitFilterTextIsBound)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca, "J", "T", {}, {}, QStringLiteral("Szkoła im. J. O'Neilla"));
    jednostka(12, 0, od, bezKonca, "J", "T", {}, {}, QStringLiteral("Przedszkole nr 2"));
    wykonaj("UPDATE JBDOP SET NAZWA_S = ? WHERE ID_JB = 11", {QStringLiteral("SP O'N")});
    wykonaj("UPDATE JBDOP SET NAZWA_S = ? WHERE ID_JB = 12", {QStringLiteral("PRZ 2")});
    const struct {
        const char *opis;
        FiltrJednostekSC filtr;
        QList<int> jednostki;
    } przypadki[] = {
        {"apostrof w nazwie", {QStringLiteral("o'neil"), std::nullopt, FiltrJednostekSC::Porzadek::Brak}, {11}},
        {"apostrof w skróconej", {std::nullopt, QStringLiteral("'n"), FiltrJednostekSC::Porzadek::Brak}, {11}},
        {"tekst z cudzysłowem i średnikiem", {QStringLiteral("x'; DELETE FROM JBDOP; --"), std::nullopt, {}}, {}},
        {"bez filtra, wg identyfikatora", {std::nullopt, std::nullopt, FiltrJednostekSC::Porzadek::TypIdentyfikator}, {11, 12}},
        {"wg nazwy", {QString(), std::nullopt, FiltrJednostekSC::Porzadek::TypNazwa}, {12, 11}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QList<int> ids;
        for (const QVariantMap &w : s->Jednostki(p.filtr))
            ids << w.value("ID_JB").toInt();
        EXPECT_EQ(ids, p.jednostki);
    }
    EXPECT_EQ(ile("JBDOP"), 2);
}

// A bad file is refused with its name in the message; the dictionary and
// the assignments stay as they were.
TEST_F(SlownikSprCzastTest, BadFilesChangeNothing)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca, "J", "T", "111111111");
    czastka(2, QStringLiteral("Istniejąca"));
    przypisanie(2, 11);
    const auto przed = stan();
    const QByteArray dobryRekord = "<S_SPRCZAST_rekord><CZAST>9</CZAST><NAZWA>N</NAZWA></S_SPRCZAST_rekord>";
    const struct {
        const char *opis;
        QByteArray tekst;
        const char *fragment;
    } przypadki[] = {
        {"nie XML", "to nie jest plik XML", "błąd XML"},
        {"pusty", "", "pusty"},
        {"inny element główny", "<Slownik>" + dobryRekord + "</Slownik>", "SlownikSprCzast"},
        {"obcy element rekordu", "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>1</CZAST><KOLOR>x</KOLOR></S_SPRCZAST_rekord></SlownikSprCzast>",
         "KOLOR"},
        {"numer nie liczbą", "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>abc</CZAST></S_SPRCZAST_rekord></SlownikSprCzast>", "CZAST"},
        {"zła data", "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>1</CZAST><DPOCZ>2019-13-01</DPOCZ></S_SPRCZAST_rekord></SlownikSprCzast>",
         "DPOCZ"},
        {"za długi rachunek",
         "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>1</CZAST><ID_RACHUNKU>12345678901</ID_RACHUNKU></S_SPRCZAST_rekord></SlownikSprCzast>",
         "ID_RACHUNKU"},
        {"powtórzony numer", "<SlownikSprCzast>" + dobryRekord + dobryRekord + "</SlownikSprCzast>", "powtarza"},
        {"urwany", "<SlownikSprCzast>" + dobryRekord + "<S_SPRCZAST_przypisanie><przypisanie_rekord><CZAST>9</CZ", "błąd XML"},
        {"przypisanie bez numeru",
         "<SlownikSprCzast>" + dobryRekord + "<S_SPRCZAST_przypisanie><przypisanie_rekord><REGON>111111111</REGON>"
                                             "</przypisanie_rekord></S_SPRCZAST_przypisanie></SlownikSprCzast>",
         "CZAST"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString nazwa = QStringLiteral("zly_%1.xml").arg(&p - przypadki);
        try {
            s->ImportujXML(plik(nazwa, p.tekst), s->Jednostki());
            ADD_FAILURE() << "imported";
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.message().contains(nazwa)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.fragment))) << e.message().toStdString();
        }
        EXPECT_EQ(stan(), przed);
    }
    // A file that is not there.
    EXPECT_THROW(s->ImportujXML(dir.filePath("brak.xml"), {}), EConvertError);
}

// Mutations of a good file (bytes changed, cut, doubled, elements swapped)
// for a bounded time: each is imported whole or refused with the file named
// and nothing changed; none crashes or hangs.
TEST_F(SlownikSprCzastTest, MutatedFilesNeverHalfWritten)
{
    TdtmSlownikSprCzast *s = slownik();
    ASSERT_TRUE(s);
    jednostka(11, 0, od, bezKonca, "J", "T", "111111111");
    jednostka(12, 0, od, bezKonca, "J", "T", "222222222", "00001");
    czastka(3, QStringLiteral("Oświata"), QDate(2019, 1, 1), QDate(2019, 12, 31), QStringLiteral("R1"));
    czastka(7, QStringLiteral("Pomoc"));
    przypisanie(3, 11);
    przypisanie(7, 12);
    const QByteArray wzor = s->DokumentXML();
    const QString p = dir.filePath("mutacja.xml");
    QRandomGenerator los(20191231);
    QElapsedTimer czas;
    czas.start();
    int przyjete = 0, odrzucone = 0;
    for (int i = 0; i < 400 && czas.elapsed() < 8000; ++i) {
        QByteArray t = wzor;
        const int zmian = 1 + int(los.bounded(4));
        for (int z = 0; z < zmian; ++z) {
            const int at = int(los.bounded(t.size()));
            switch (los.bounded(5)) {
            case 0: t[at] = char(los.bounded(256)); break;
            case 1: t.truncate(at); break;
            case 2: t.insert(at, t.mid(int(los.bounded(t.size())), int(los.bounded(40)))); break;
            case 3: t.remove(at, int(los.bounded(20))); break;
            default: t.insert(at, "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\">]>&a;"); break;
            }
            if (t.isEmpty())
                break;
        }
        plik(QStringLiteral("mutacja.xml"), t);
        const auto przed = stan();
        try {
            s->ImportujXML(p, s->Jednostki());
            ++przyjete;
        } catch (const Exception &e) {
            ++odrzucone;
            ASSERT_TRUE(e.message().contains(QStringLiteral("mutacja.xml"))) << e.message().toStdString();
            ASSERT_EQ(stan(), przed) << "half-written by: " << t.constData();
        }
    }
    EXPECT_GT(odrzucone, 0);
    EXPECT_LT(czas.elapsed(), 60000);
}

// Without the dictionary's management the window is read-only, but the
// import stays: it is how such an installation receives the dictionary that
// the managing installation exported.
TEST_F(SlownikSprCzastTest, ReadOnlyModeShowsReadOnlyButImports)
{
    ASSERT_TRUE(slownik());
    czastka(2, QStringLiteral("Istniejąca"));
    Konfiguracja().Czastkowe = false;
    EXPECT_FALSE(fmSlownikSprCzast::PokazSlownikSprCzast()) << "shown with partial reports off";
    Konfiguracja().Czastkowe = true;
    Konfiguracja().CzastkoweEdycja = false;
    const QString p = plik(QStringLiteral("dobry.xml"), "<SlownikSprCzast/>");
    const QString zarzadzany =
        plik(QStringLiteral("zarzadzany.xml"),
             "<SlownikSprCzast><S_SPRCZAST_rekord><CZAST>5</CZAST><NAZWA>Zarządzana gdzie indziej</NAZWA>"
             "<DPOCZ>01.01.2010</DPOCZ><DKON>31.12.2080</DKON></S_SPRCZAST_rekord></SlownikSprCzast>");
    {
        TfrmSlownikSprCzast okno;
        EXPECT_TRUE(okno.btnImport->isEnabled());
        EXPECT_FALSE(okno.btnEksport->isEnabled());
        EXPECT_FALSE(okno.btnPrzypisz->isEnabled());
        EXPECT_FALSE(okno.btnUsunPrzypisanie->isEnabled());
        dialogs->answerFile(zarzadzany);
        okno.ImportujXML();
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().last().text.toStdString();
    }
    const auto w = testing_support::wiersze(b(), "SELECT CZAST, NAZWA FROM S_SPRCZAST");
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w.at(0).value(0).toInt(), 5);
    EXPECT_EQ(w.at(0).value(1).toString().trimmed(), QStringLiteral("Zarządzana gdzie indziej"));
    dialogs->clear();
    Konfiguracja().CzastkoweEdycja = true;
    {
        TfrmSlownikSprCzast okno;
        EXPECT_TRUE(okno.btnImport->isEnabled());
        // The search of a name that no part begins with.
        okno.edSzukaj->setFocus();
        okno.edSzukaj->setText(QString());
        emit okno.edSzukaj->textEdited(QStringLiteral("zzz"));
        ASSERT_FALSE(dialogs->messages().isEmpty());
        EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Błąd wyszukiwania. Spróbuj ponownie! "));
        dialogs->answerFile(p);
        okno.ImportujXML();
    }
    EXPECT_EQ(ile("S_SPRCZAST"), 0) << "an empty dictionary file empties the dictionary";
}

} // namespace
