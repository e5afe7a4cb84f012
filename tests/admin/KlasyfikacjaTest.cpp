// The budget classification on a database: the quarter and overlap helpers,
// the GPW letters, the rules of a written chapter or paragraph version (code
// length, date order, overlapping versions), the version number found by the
// database's key refusal (HIST 0..20), the user paragraph groups and their
// exclusive paragraphs; and the editor's period fields, its open-operation
// guard and the group editor.
#include "JednostkiFixture.h"

#include "admin/DmKlasyfb.h"
#include "admin/KlasyfB.h"
#include "admin/fmWizGrpPar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using R = RodzajKlasyfikacji;

class KlasyfikacjaTest : public JednostkiFixture {
protected:
    TdtmKlasyFb *klasyfikacja()
    {
        sesja = instalacja();
        if (!sesja)
            return nullptr;
        m_modul = std::make_unique<TdtmKlasyFb>();
        return m_modul.get();
    }
    // No groups and no paragraphs of either kind: the case's own follow.
    void bezGrupIParagrafow()
    {
        wykonaj("DELETE FROM S_GRPPAR");
        wykonaj("DELETE FROM S_PARD");
        wykonaj("DELETE FROM S_PARW");
    }
    void paragraf(const char *tabela, const char *par, int hist, const QDate &od, const QDate &doDnia, const char *gpw = "G",
                  const QVariant &grupa = {})
    {
        wykonaj(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON, ID_GRPPAR) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(tabela)),
                {QString::fromLatin1(par), hist, QStringLiteral("Paragraf %1/%2").arg(par).arg(hist), QString::fromLatin1(gpw), od,
                 doDnia, grupa});
    }
    static QVariantMap wiersz(const char *kod, const QDate &od, const QDate &doDnia, const char *dzial = nullptr)
    {
        QVariantMap w;
        if (dzial) {
            w.insert("DZIAL", QString::fromLatin1(dzial));
            w.insert("ROZDZIAL", QString::fromLatin1(kod));
        } else {
            w.insert("PAR", QString::fromLatin1(kod));
        }
        w.insert("NAZWA", QStringLiteral("Nowa wersja"));
        w.insert("DPOCZ", od);
        w.insert("DKON", doDnia);
        return w;
    }
    // The message of a refused write; empty when it was written.
    QString odmowa(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EOdmowaZapisu &e) {
            m_tytul = e.tytul();
            return e.message();
        }
        return {};
    }

    std::unique_ptr<TdtmKlasyFb> m_modul;
    QString m_tytul;
};

TEST(KlasyfikacjaDaty, QuartersAndOverlaps)
{
    const struct {
        const char *rok, *kwartal;
        QDate poczatek, koniec;
    } kwartaly[] = {
        {"2019", "I kwart.", QDate(2019, 1, 1), QDate(2019, 3, 31)},   {"2019", "II kwart.", QDate(2019, 4, 1), QDate(2019, 6, 30)},
        {"2019", "III kwart.", QDate(2019, 7, 1), QDate(2019, 9, 30)}, {"2020", "4", QDate(2020, 10, 1), QDate(2020, 12, 31)},
        {"2019", "", QDate(), QDate()},                                {"rok", "I kwart.", QDate(), QDate()},
    };
    for (const auto &k : kwartaly) {
        SCOPED_TRACE(std::string(k.rok) + " " + k.kwartal);
        EXPECT_EQ(DmKlasyfb::PoczatekKwartalu(QString::fromUtf8(k.rok), QString::fromUtf8(k.kwartal)), k.poczatek);
        EXPECT_EQ(DmKlasyfb::KoniecKwartalu(QString::fromUtf8(k.rok), QString::fromUtf8(k.kwartal)), k.koniec);
    }
    EXPECT_EQ(DmKlasyfb::KwartalDaty(QDate(2019, 9, 30)), QStringLiteral("3"));
    EXPECT_EQ(DmKlasyfb::KwartalDaty(QDate(2019, 10, 1)), QStringLiteral("4"));
    EXPECT_EQ(DmKlasyfb::RokDaty(QDate(2019, 10, 1)), QStringLiteral("2019"));

    const QDate brak;
    const struct {
        const char *opis;
        QDate od1, do1, od2, do2;
        bool nachodza;
    } okresy[] = {
        {"31 marca i 1 kwietnia", QDate(2019, 1, 1), QDate(2019, 3, 31), QDate(2019, 4, 1), QDate(2019, 12, 31), false},
        {"1 kwietnia i 1 kwietnia", QDate(2019, 1, 1), QDate(2019, 4, 1), QDate(2019, 4, 1), QDate(2019, 12, 31), true},
        {"drugi wewnątrz pierwszego", QDate(2019, 1, 1), QDate(2019, 12, 31), QDate(2019, 5, 1), QDate(2019, 5, 2), true},
        {"pierwszy wewnątrz drugiego", QDate(2019, 5, 1), QDate(2019, 5, 2), QDate(2019, 1, 1), QDate(2019, 12, 31), true},
        {"drugi wcześniej", QDate(2020, 1, 1), QDate(2020, 12, 31), QDate(2019, 1, 1), QDate(2019, 12, 31), false},
        {"otwarty koniec", QDate(2019, 1, 1), brak, QDate(2030, 1, 1), QDate(2030, 12, 31), true},
        {"otwarty koniec, drugi wcześniej", QDate(2019, 1, 1), brak, QDate(2018, 1, 1), QDate(2018, 12, 31), false},
    };
    for (const auto &o : okresy) {
        SCOPED_TRACE(o.opis);
        EXPECT_EQ(DmKlasyfb::OkresyNachodza(o.od1, o.do1, o.od2, o.do2), o.nachodza);
    }
}

TEST(KlasyfikacjaDaty, GpwLettersInTheirOrder)
{
    FlagiGPW f = DmKlasyfb::FlagiZGPW(QStringLiteral("GPWZMS"));
    EXPECT_EQ(f, (FlagiGPW{true, true, true, true, true, true}));
    f.IsG = false;
    EXPECT_EQ(DmKlasyfb::ZbudujGPW(f), QStringLiteral("PWZMS"));
    EXPECT_EQ(DmKlasyfb::ZbudujGPW(DmKlasyfb::FlagiZGPW(QStringLiteral("SMZWPG"))), QStringLiteral("GPWZMS"));
    EXPECT_EQ(DmKlasyfb::ZbudujGPW(DmKlasyfb::FlagiZGPW(QStringLiteral("xM"))), QStringLiteral("M"));
    EXPECT_EQ(DmKlasyfb::ZbudujGPW({}), QString());
}

// The rules of a write, each refusal with nothing written.
TEST_F(KlasyfikacjaTest, WriteRules)
{
    TdtmKlasyFb *k = klasyfikacja();
    ASSERT_TRUE(k);
    wykonaj("DELETE FROM S_ROZDZ WHERE DZIAL = '801'");
    wykonaj("DELETE FROM S_PARD WHERE PAR = '401'");
    const QDate rokOd(2019, 1, 1), marzec(2019, 3, 31), kwiecien(2019, 4, 1), rokDo(2019, 12, 31);

    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("801", rokOd, rokDo, "801"), std::nullopt, std::nullopt); }),
              QStringLiteral("Poprawny identyfikator rozdziału składa się z pięciu cyfr!"));
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::ParagrafyDochodow, wiersz("40", rokOd, rokDo), FlagiGPW{}, std::nullopt); }),
              QStringLiteral("Poprawny identyfikator paragrafu składa się z trzech cyfr!"));
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", rokDo, rokOd, "801"), std::nullopt, std::nullopt); }),
              QStringLiteral("Bląd zakresu daty początkowej i daty końcowej!"));
    EXPECT_EQ(m_tytul, QStringLiteral("Popraw dane"));
    EXPECT_EQ(ile("S_ROZDZ", "DZIAL = '801'"), 0);

    // An empty end passes the date order; then it is open and overlaps any later version.
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", rokOd, QDate(), "801"), std::nullopt, std::nullopt); }), QString());
    EXPECT_FALSE(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", QDate(2025, 1, 1), QDate(2025, 12, 31), "801"), std::nullopt,
                                        std::nullopt); })
                     .isEmpty());
    // Shortened to 31 March: a version from 1 April passes, one from 31 March does not.
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", rokOd, marzec, "801"), std::nullopt, 0); }), QString());
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", kwiecien, rokDo, "801"), std::nullopt, std::nullopt); }), QString());
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", marzec, rokDo, "801"), std::nullopt, std::nullopt); }),
              QStringLiteral("Różne wpisy dla tego samego rozdziału nie mogą mieć tego pokrywających się okresów obowiązywania!"));
    // Editing one of the two compares it with the other only.
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", kwiecien, QDate(2019, 6, 30), "801"), std::nullopt, 1); }), QString());
    EXPECT_FALSE(odmowa([&] { k->Zapisz(R::Rozdzialy, wiersz("80101", marzec, rokDo, "801"), std::nullopt, 1); }).isEmpty());
    EXPECT_EQ(testing_support::wiersze(b(), "SELECT HIST, DPOCZ, DKON FROM S_ROZDZ WHERE ROZDZIAL = '80101' ORDER BY HIST"),
              (QList<QVariantList>{{0, rokOd, marzec}, {1, kwiecien, QDate(2019, 6, 30)}}));

    // A paragraph's GPW is rebuilt from the flags.
    FlagiGPW f = DmKlasyfb::FlagiZGPW(QStringLiteral("GPWZMS"));
    f.IsG = false;
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::ParagrafyDochodow, wiersz("401", rokOd, rokDo), f, std::nullopt); }), QString());
    EXPECT_EQ(jedna("SELECT GPW FROM S_PARD WHERE PAR = '401'").toString().trimmed(), QStringLiteral("PWZMS"));
    EXPECT_EQ(odmowa([&] { k->Zapisz(R::ParagrafyDochodow, wiersz("401", rokDo, QDate(2020, 1, 1)), f, std::nullopt); }),
              QStringLiteral("Różne wpisy dla tego samego paragrafu nie mogą mieć pokrywających się okresów obowiązywania!"));
}

// A new version takes the lowest free number: the database refuses a taken
// key and the insert is repeated, up to version 20.
TEST_F(KlasyfikacjaTest, VersionNumberFromTheKeyRefusal)
{
    TdtmKlasyFb *k = klasyfikacja();
    ASSERT_TRUE(k);
    const struct {
        const char *opis;
        QList<int> istniejace;
        int oczekiwana;   // -1: refused
    } przypadki[] = {
        {"0 i 1", {0, 1}, 2},
        {"0, 1 i 3", {0, 1, 3}, 2},
        {"brak", {}, 0},
        {"0..20", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, -1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        for (const char *t : {"S_PARW", "S_PARD"})
            wykonaj(QStringLiteral("DELETE FROM %1 WHERE PAR = '401'").arg(QLatin1String(t)));
        // Each existing version in its own year, so that only the key decides.
        for (int h : p.istniejace)
            paragraf("S_PARW", "401", h, QDate(2001 + h, 1, 1), QDate(2001 + h, 12, 31));
        const QString m = odmowa([&] {
            EXPECT_EQ(k->Zapisz(R::ParagrafyWydatkow, wiersz("401", QDate(2040, 1, 1), QDate(2040, 12, 31)), FlagiGPW{}, std::nullopt),
                      p.oczekiwana);
        });
        if (p.oczekiwana < 0) {
            EXPECT_EQ(m, QStringLiteral("Błąd !!!"));
            EXPECT_EQ(ile("S_PARW", "PAR = '401'"), 21);
        } else {
            EXPECT_EQ(m, QString());
            EXPECT_EQ(ile("S_PARW", "PAR = '401' AND HIST = ? AND DPOCZ = ?", {p.oczekiwana, QDate(2040, 1, 1)}), 1);
        }
    }
    // A chapter the same way.
    wykonaj("DELETE FROM S_ROZDZ WHERE DZIAL = '750'");
    wykonaj("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES ('750', '75011', 0, ?, ?)",
            {QDate(2001, 1, 1), QDate(2001, 12, 31)});
    EXPECT_EQ(k->Zapisz(R::Rozdzialy, wiersz("75011", QDate(2019, 1, 1), QDate(2019, 12, 31), "750"), std::nullopt, std::nullopt), 1);
}

// A group of type "D" collects income paragraphs only; a version picked for
// one group is offered to no other; deleting the group frees them.
TEST_F(KlasyfikacjaTest, UserGroupsKeepTheirParagraphs)
{
    TdtmKlasyFb *k = klasyfikacja();
    ASSERT_TRUE(k);
    bezGrupIParagrafow();
    paragraf("S_PARD", "001", 0, QDate(2019, 1, 1), QDate(2019, 12, 31));
    paragraf("S_PARD", "001", 1, QDate(2020, 1, 1), QDate(2080, 12, 31));
    paragraf("S_PARD", "002", 0, QDate(2019, 1, 1), QDate(2080, 12, 31));
    paragraf("S_PARW", "300", 0, QDate(2019, 1, 1), QDate(2080, 12, 31));

    const int a = k->NowaGrupa();
    k->ZapiszGrupe(a, QStringLiteral("Podatki"), QStringLiteral("D"), {});
    QList<ParagrafGrupy> wszystkie = k->WczytajWszystkieParagrafy(QStringLiteral("D"));
    ASSERT_EQ(wszystkie.size(), 3) << "income paragraphs only";
    QList<ParagrafGrupy> memPar;
    TdtmKlasyFb::DodajParagrafDoGrupy(memPar, wszystkie[1], a);   // 001/1
    EXPECT_EQ(TdtmKlasyFb::Dostepne(wszystkie, memPar).size(), 2);
    k->ZapiszParagrafyGrupy(a, QStringLiteral("D"), memPar);
    EXPECT_EQ(jedna("SELECT ID_GRPPAR FROM S_PARD WHERE PAR = '001' AND HIST = 1").toInt(), a);

    // Another group does not see it.
    const int b2 = k->NowaGrupa();
    k->ZapiszGrupe(b2, QStringLiteral("Inne"), QStringLiteral("D"), {});
    const QList<ParagrafGrupy> dlaB = TdtmKlasyFb::Dostepne(k->WczytajWszystkieParagrafy(QStringLiteral("D")), {});
    ASSERT_EQ(dlaB.size(), 2);
    EXPECT_EQ(dlaB[0].PAR + dlaB[1].PAR, QStringLiteral("001002"));
    EXPECT_EQ(dlaB[0].HIST, 0);
    // A list picked before the other group saved does not take its paragraph.
    k->ZapiszParagrafyGrupy(b2, QStringLiteral("D"), memPar);
    EXPECT_EQ(jedna("SELECT ID_GRPPAR FROM S_PARD WHERE PAR = '001' AND HIST = 1").toInt(), a);
    // The expenditure group sees expenditure paragraphs only.
    EXPECT_EQ(k->WczytajWszystkieParagrafy(QStringLiteral("W")).size(), 1);
    EXPECT_TRUE(k->WczytajWszystkieParagrafy(QStringLiteral("X")).isEmpty());

    // Removed from the group and saved: free again.
    memPar = k->WczytajParagrafyGrupy(a, QStringLiteral("D"));
    ASSERT_EQ(memPar.size(), 1);
    memPar[0].bDel = true;
    EXPECT_EQ(TdtmKlasyFb::Dostepne(k->WczytajWszystkieParagrafy(QStringLiteral("D")), memPar).size(), 3);
    k->ZapiszParagrafyGrupy(a, QStringLiteral("D"), memPar);
    EXPECT_TRUE(jedna("SELECT ID_GRPPAR FROM S_PARD WHERE PAR = '001' AND HIST = 1").isNull());

    // Deleting a group frees its paragraphs.
    TdtmKlasyFb::DodajParagrafDoGrupy(memPar, memPar[0], a);
    k->ZapiszParagrafyGrupy(a, QStringLiteral("D"), memPar);
    k->UsunGrupeUzytkownika(a);
    EXPECT_EQ(ile("S_GRPPAR", "ID_GRPPAR = ?", {a}), 0);
    EXPECT_EQ(ile("S_PARD", "ID_GRPPAR IS NOT NULL"), 0);
}

// The editor: a new chapter's validity from the period fields of the
// current one; the end quarter while editing and while browsing; the tab
// and the window held while an operation is open.
TEST_F(KlasyfikacjaTest, EditorPeriodFieldsAndOpenOperation)
{
    TdtmKlasyFb *k = klasyfikacja();
    ASSERT_TRUE(k);
    wykonaj("DELETE FROM S_DZIAL WHERE DZIAL = '010'");
    wykonaj("DELETE FROM S_ROZDZ WHERE DZIAL = '010'");
    wykonaj("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('010', 0, 'Rolnictwo', ?, ?)",
            {QDate(2001, 1, 1), QDate(2080, 12, 31)});
    wykonaj("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('010', '01008', 0, 'Melioracje', ?, ?)",
            {QDate(2019, 1, 1), QDate(2019, 12, 31)});
    wykonaj("DELETE FROM S_PARD WHERE PAR IN ('901', '902', '903')");
    const QDate dzis = QDate::currentDate();
    paragraf("S_PARD", "901", 0, QDate(2019, 1, 1), dzis.addDays(-1));
    paragraf("S_PARD", "902", 0, QDate(2019, 1, 1), dzis);
    paragraf("S_PARD", "903", 0, QDate(2019, 1, 1), QDate());
    TFrmKlasyfB okno(*k);
    okno.show();
    // Rows no longer in force, or without an end, are drawn grey.
    {
        const ZakladkaKlasyfikacji &d = okno.zakladka(R::ParagrafyDochodow);
        const QColor szary = QApplication::palette().color(QPalette::Button);
        for (auto [par, szare] : {std::pair{"901", true}, std::pair{"902", false}, std::pair{"903", true}}) {
            SCOPED_TRACE(par);
            const int r = wierszListy(d.lista, QString::fromLatin1(par));
            ASSERT_GE(r, 0);
            EXPECT_EQ(d.lista->item(r, 0)->background().color() == szary && d.lista->item(r, 0)->background().style() != Qt::NoBrush,
                      szare);
        }
    }
    okno.grdDzialy->setCurrentCell(0, 0);
    ASSERT_EQ(okno.edDzial->text(), QStringLiteral("010"));
    ZakladkaKlasyfikacji &z = okno.zakladka(R::Rozdzialy);
    ASSERT_EQ(z.wiersze.size(), 1);
    EXPECT_EQ(z.sbRokOd->value(), 2019);
    EXPECT_EQ(z.cbKwDo->currentText(), QStringLiteral("IV kwart."));
    // Browsing: a chosen quarter snaps back.
    z.cbKwDo->setCurrentIndex(2);
    emit z.cbKwDo->activated(2);
    EXPECT_EQ(z.cbKwDo->currentIndex(), 3);

    okno.pcKlasyf->setCurrentIndex(TFrmKlasyfB::Rozdzialy);
    okno.DopiszNowa(R::Rozdzialy);
    EXPECT_TRUE(okno.OtwartaOperacja);
    EXPECT_EQ(z.edKod->text(), QStringLiteral("010"));
    EXPECT_EQ(z.deOd->date(), QDate(2019, 1, 1));
    EXPECT_EQ(z.deDo->date(), QDate(2019, 12, 31));
    // The tab and the window are held.
    okno.pcKlasyf->setCurrentIndex(TFrmKlasyfB::ParDochody);
    EXPECT_EQ(okno.pcKlasyf->currentIndex(), int(TFrmKlasyfB::Rozdzialy));
    okno.close();
    EXPECT_TRUE(okno.isVisible());
    QStringList teksty = dialogs->texts();
    ASSERT_GE(teksty.size(), 2);
    EXPECT_EQ(teksty[teksty.size() - 2], QStringLiteral("Przed zmianą zakładki musisz dokończyć lub anulować rozpoczętą operację!"));
    EXPECT_EQ(teksty.last(), QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"));

    // III kwart. as the end while editing: 30 September; the year 2020 as the start.
    z.sbRokOd->setValue(2020);
    emit z.sbRokOd->editingFinished();
    EXPECT_EQ(z.deOd->date(), QDate(2020, 1, 1));
    z.sbRokDo->setValue(2020);
    z.cbKwDo->setCurrentIndex(2);
    emit z.cbKwDo->activated(2);
    EXPECT_EQ(z.deDo->date(), QDate(2020, 9, 30));
    // A three-character code is refused, the operation stays open.
    dialogs->clear();
    EXPECT_FALSE(okno.Zatwierdz(R::Rozdzialy));
    EXPECT_TRUE(okno.OtwartaOperacja);
    z.edKod->setText(QStringLiteral("01008"));
    EXPECT_TRUE(okno.Zatwierdz(R::Rozdzialy));
    EXPECT_FALSE(okno.OtwartaOperacja);
    EXPECT_EQ(testing_support::wiersze(b(), "SELECT HIST, DPOCZ, DKON FROM S_ROZDZ WHERE ROZDZIAL = '01008' ORDER BY HIST"),
              (QList<QVariantList>{{0, QDate(2019, 1, 1), QDate(2019, 12, 31)}, {1, QDate(2020, 1, 1), QDate(2020, 9, 30)}}));

    // "&Usuń" asks first; "Nie" keeps the paragraph, "Tak" deletes it and the next row becomes current.
    okno.pcKlasyf->setCurrentIndex(TFrmKlasyfB::ParDochody);
    ZakladkaKlasyfikacji &d = okno.zakladka(R::ParagrafyDochodow);
    d.lista->setCurrentCell(wierszListy(d.lista, QStringLiteral("901")), 0);
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    okno.Usun(R::ParagrafyDochodow);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages()[0].caption, QStringLiteral("Potwierdź usunięcie"));
    EXPECT_EQ(dialogs->messages()[0].text, QStringLiteral("Za chwilę paragraf zostanie usunięty. Czy kontynuować ?"));
    EXPECT_EQ(ile("S_PARD", "PAR = '901'"), 1);
    dialogs->answer(ui::Button::Yes);
    okno.Usun(R::ParagrafyDochodow);
    EXPECT_EQ(ile("S_PARD", "PAR = '901'"), 0);
    EXPECT_EQ(d.edKod->text(), QStringLiteral("902"));
    okno.close();
    EXPECT_FALSE(okno.isVisible());
}

// The group editor: "&Anuluj" after "Nowa grupa" leaves the groups as they
// were; "Zmień grupę" of a "W" group lists expenditure paragraphs with the
// type fixed; "Zapisz" without a name is refused.
TEST_F(KlasyfikacjaTest, GroupEditor)
{
    TdtmKlasyFb *k = klasyfikacja();
    ASSERT_TRUE(k);
    bezGrupIParagrafow();
    paragraf("S_PARW", "300", 0, QDate(2019, 1, 1), QDate(2080, 12, 31));
    paragraf("S_PARD", "001", 0, QDate(2019, 1, 1), QDate(2080, 12, 31));
    wykonaj("INSERT INTO S_GRPPAR (ID_GRPPAR, NAZWA, TYP, PARENT) VALUES (5, 'Wydatki bieżące', 'W', 0)");

    TfrmWizGrpPar *edytor = nullptr;
    prowadz([&](QDialog &d) {
        edytor = qobject_cast<TfrmWizGrpPar *>(&d);
        if (!edytor)
            return int(QDialog::Rejected);
        edytor->Anuluj();
        return edytor->result();
    });
    EXPECT_EQ(fmWizGrpPar::PokazEdycjeGrupy(*k, fmWizGrpPar::Nowa, 0), 0);
    EXPECT_EQ(ile("S_GRPPAR"), 1) << "the new group was left behind";

    prowadz([&](QDialog &d) {
        auto *e = qobject_cast<TfrmWizGrpPar *>(&d);
        if (!e)
            return int(QDialog::Rejected);
        EXPECT_FALSE(e->cbRodzaj->isEnabled());
        EXPECT_EQ(e->cbRodzaj->currentText(), QStringLiteral("Wydatkowe"));
        EXPECT_EQ(e->MemParAll.size(), 1);
        EXPECT_EQ(e->MemParAll.value(0).PAR, QStringLiteral("300"));
        e->edNazwa->clear();
        e->Zapisz();
        EXPECT_EQ(dialogs->texts().value(dialogs->texts().size() - 1), QStringLiteral("Musisz nadać grupie nazwę."));
        e->edNazwa->setText(QStringLiteral("Wydatki"));
        e->grdDostepne->setCurrentCell(0, 0);
        e->DodajParagraf();
        e->Zapisz();
        return e->result();
    });
    EXPECT_EQ(fmWizGrpPar::PokazEdycjeGrupy(*k, fmWizGrpPar::Zmiana, 5), 5);
    EXPECT_EQ(jedna("SELECT ID_GRPPAR FROM S_PARW WHERE PAR = '300'").toInt(), 5);
    EXPECT_EQ(jedna("SELECT NAZWA FROM S_GRPPAR WHERE ID_GRPPAR = 5").toString().trimmed(), QStringLiteral("Wydatki"));
}

} // namespace
