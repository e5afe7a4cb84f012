// Signing reports on the storage under test, with a signer of the test's own
// (what it was asked to sign, what it answers): the report's XML made once and
// reused by every signer, Rb-50 in its two parts, one signature per person
// in single signing and none of that check in a batch, an answer without its
// end tag storing nothing, the signer's texts stored as they are, deleting
// signatures, the package a signature is verified on, withdrawing an approval;
// the card check's answer and the certificate's validity through its last
// day; the PIN dialog.
#include "ArchiwumFixture.h"

#include "dispatch/PodpisSprawozdania.h"
#include "dispatch/fmPodpisPIN.h"
#include "dispatch/fmSprawdz.h"
#include "platform/db/Database.h"
#include "platform/base/Errors.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/ProgramZewnetrzny.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <thread>

using namespace wysylka;

namespace {

// The signer of the tests: records each call, answers with a signature
// element naming the call, or with what the test sets.
class PodpisywaczTestowy : public podpis::Podpisywacz {
public:
    struct Wywolanie {
        QString profil, pin, id;
        QByteArray xml;
    };
    QList<Wywolanie> wywolania;
    int inicjacje = 0;
    QList<QByteArray> weryfikowane;
    // Answers in turn; when none is queued, a proper answer.
    QList<std::optional<QByteArray>> odpowiedzi;
    podpis::WynikWeryfikacji wynik;

    std::optional<QByteArray> PodpisFragmentu(const podpis::ProfilPodpisu &profil, const QString &pin, const QByteArray &xml,
                                              const QString &id) override
    {
        wywolania << Wywolanie{profil.nazwa, pin, id, xml};
        if (!odpowiedzi.isEmpty())
            return odpowiedzi.takeFirst();
        return QByteArray("<Odpowiedz><Podpisz><ds:Signature>podpis ") + id.toUtf8() + " " + profil.nazwa.toUtf8()
               + "</ds:Signature></Podpisz></Odpowiedz>";
    }
    bool PodpisFragmentuInit(const podpis::ProfilPodpisu &, const QString &) override
    {
        ++inicjacje;
        return true;
    }
    QString OpisBledu() const override { return QStringLiteral("Błędny PIN."); }
    podpis::WynikWeryfikacji Weryfikuj(const QByteArray &paczka) override
    {
        weryfikowane << paczka;
        return wynik;
    }
    // The signer's certificate (DER) of every signature; none unless a test sets one.
    QByteArray certyfikat;
    QByteArray CertyfikatPodpisu(const QByteArray &) override { return certyfikat; }
};

class PodpisSprawozdanTest : public ArchiwumFixture {
protected:
    void SetUp() override
    {
        ArchiwumFixture::SetUp();
        auto p = std::make_unique<PodpisywaczTestowy>();
        m_podpisywacz = p.get();
        podpis::ustawPodpisywacz(std::move(p));
        m_dialogi = std::make_shared<ui::ScriptedDialogService>();
        m_nadpisanie = std::make_unique<ui::DialogServiceOverride>(m_dialogi);
        TfrmSprawdz::Zarejestruj();
        jednostka(11, QStringLiteral("Szkoła – Łąka"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        wiersz(QStringLiteral("JBD2"), 101, 11, {{"IDD", 1}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0750"}, {"R4", 1234.5}});
        sprawozdanie({150, 11, QStringLiteral("RB50")});
        int idd = 0;
        for (const char *symbol : {"D", "W"})
            wiersz(QStringLiteral("JBRB50"), 150, 11, {{"IDD", ++idd}, {"SYMBOL", QString::fromLatin1(symbol)}, {"KW1", 7.0}});
        sprawozdanie({102, 11, QStringLiteral("W"), false});
    }
    void TearDown() override
    {
        m_nadpisanie.reset();
        oknoSprawdzania() = {};
        podpis::ustawPodpisywacz(nullptr);
        ArchiwumFixture::TearDown();
    }

    // The module with the profile `profil` chosen in the PIN dialog.
    std::unique_ptr<TdtmPodpis> modul(const QString &nazwa = QStringLiteral("Jan Kowalski"),
                                      const QString &rola = QStringLiteral("Kierownik"), bool zUpowaznienia = false)
    {
        auto m = std::make_unique<TdtmPodpis>(baza(), m_dir.filePath(QStringLiteral("podpis.ini")));
        m->podajPin = [nazwa, rola, zUpowaznienia](const QList<podpis::ProfilPodpisu> &) -> std::optional<WyborPodpisu> {
            WyborPodpisu w;
            w.profil.nazwa = QStringLiteral("Profil ") + nazwa;
            w.nazwa = nazwa;
            w.rola = rola;
            w.pin = QStringLiteral("1234");
            w.zUpowaznienia = zUpowaznienia;
            return w;
        };
        m->teraz = [] { return QDateTime(QDate(2020, 1, 15), QTime(9, 30)); };
        return m;
    }
    // Signs one report answering "No" to the card check.
    bool podpisz(TdtmPodpis &m, int id, bool rb50)
    {
        m_dialogi->answer(ui::Button::No);
        return m.PodpiszSprawozdanie(id, rb50);
    }

    struct Podpis {
        QString typ, podpisujacy, rola;
        int zUpowaznienia;
        int idXml;
        QString typXml;
    };
    QList<Podpis> podpisy(int id)
    {
        QList<Podpis> w;
        for (const QVariantList &r :
             wiersze(QStringLiteral("SELECT P.TYP, P.PODPISUJACY, P.ROLA, P.ZUPOWAZNIENIA, P.ID_SPRAWXML, X.TYP, P.CZY_KWALIFIKOWANY "
                                    "FROM JBSPRAWOZDEPODPIS P JOIN JBSPRAWOZDXML X ON X.ID_SPRAWXML=P.ID_SPRAWXML "
                                    "WHERE P.IDSPRAW=? ORDER BY P.ID_EPODPIS"),
                     {id})) {
            // The test's signer shows no certificate: not a qualified signature.
            EXPECT_EQ(r[6].toInt(), 0);
            w << Podpis{r[0].toString().trimmed(), r[1].toString(), r[2].toString(), r[3].toInt(), r[4].toInt(),
                        r[5].toString().trimmed()};
        }
        return w;
    }
    int ileXml(int id) { return liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW=?"), {id}); }

    PodpisywaczTestowy *m_podpisywacz = nullptr;
    std::shared_ptr<ui::ScriptedDialogService> m_dialogi;
    std::unique_ptr<ui::DialogServiceOverride> m_nadpisanie;
};

// The first signer makes the XML; the second signs the very same stored
// document, even after the report's rows changed.
TEST_F(PodpisSprawozdanTest, EverySignerSignsTheOneStoredXml)
{
    auto m = modul();
    ASSERT_TRUE(podpisz(*m, 101, false));
    ASSERT_EQ(m_podpisywacz->wywolania.size(), 1);
    const QList<EXml> x = m->XmlRaportu(101);
    ASSERT_EQ(x.size(), 1);
    EXPECT_EQ(m_podpisywacz->wywolania[0].xml, x[0].xml.toUtf8());
    EXPECT_EQ(m_podpisywacz->wywolania[0].id, x[0].idElementu);
    EXPECT_EQ(m_podpisywacz->wywolania[0].pin, QStringLiteral("1234"));
    EXPECT_TRUE(x[0].xml.contains(QStringLiteral("<R4>1234.50</R4>")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW=101 AND CZY_EPODPISANE=1 AND TYPPODPISU=0")), 1);

    sql(QStringLiteral("UPDATE JBD2 SET R4=99 WHERE IDSPRAW=101"));
    auto drugi = modul(QStringLiteral("Anna Nowak"), QStringLiteral("Skarbnik"), true);
    ASSERT_TRUE(podpisz(*drugi, 101, false));
    ASSERT_EQ(m_podpisywacz->wywolania.size(), 2);
    EXPECT_EQ(m_podpisywacz->wywolania[1].xml, m_podpisywacz->wywolania[0].xml);
    EXPECT_EQ(ileXml(101), 1);

    const QList<Podpis> p = podpisy(101);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].podpisujacy, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(p[0].zUpowaznienia, 0);
    EXPECT_EQ(p[1].podpisujacy, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(p[1].rola, QStringLiteral("Skarbnik"));
    EXPECT_EQ(p[1].zUpowaznienia, 1);
    EXPECT_EQ(p[0].idXml, x[0].idSprawXml);
    EXPECT_TRUE(p[0].typ.isEmpty());
    const QList<EPodpis> lista = m->Podpisy(101);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].dane, QStringLiteral("<ds:Signature>podpis Sprawozdanie-101 Profil Jan Kowalski</ds:Signature>"));
    EXPECT_EQ(lista[0].dataPodpisu.date(), QDate(2020, 1, 15));
}

// "Kwalifikowany" follows the signer's certificate: only one carrying the
// qualified-certificate statement (QcCompliance) makes a qualified signature.
TEST_F(PodpisSprawozdanTest, TheQualifiedFlagFollowsTheCertificate)
{
    QTemporaryDir dir;
    const auto certyfikat = [&](const QString &nazwa, const QStringList &rozszerzenia) {
        QStringList a{"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", nazwa + ".key", "-subj", "/CN=" + nazwa,
                      "-days", "30", "-outform", "DER", "-out", nazwa + ".der"};
        for (const QString &r : rozszerzenia)
            a << "-addext" << r;
        const auto w = testing_support::uruchomWFolderze(QStringLiteral("openssl"), a, dir.path());
        EXPECT_EQ(w.kod, 0) << w.wyjscie.toStdString();
        QFile f(dir.filePath(nazwa + ".der"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char *nazwa;
        QByteArray der;
        int kwalifikowany;
    } przypadki[] = {
        {"no certificate", {}, 0},
        {"not a certificate", "nie certyfikat", 0},
        {"a self-made certificate", certyfikat(QStringLiteral("zwykly"), {}), 0},
        // QcCompliance (0.4.0.1862.1.1)
        {"with QcCompliance", certyfikat(QStringLiteral("kwal"), {"1.3.6.1.5.5.7.1.3=DER:300A3008060604008E460101"}), 1},
        // QcSSCD (0.4.0.1862.1.4) alone, then with QcCompliance second
        {"another statement only", certyfikat(QStringLiteral("sscd"), {"1.3.6.1.5.5.7.1.3=DER:300A3008060604008E460104"}), 0},
        {"QcCompliance second",
         certyfikat(QStringLiteral("oba"), {"1.3.6.1.5.5.7.1.3=DER:30143008060604008E4601043008060604008E460101"}), 1},
    };
    int id = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        m_podpisywacz->certyfikat = p.der;
        auto m = modul(QStringLiteral("Podpisujący %1").arg(++id));
        ASSERT_TRUE(podpisz(*m, 101, false));
        EXPECT_EQ(liczba(QStringLiteral("SELECT CZY_KWALIFIKOWANY FROM JBSPRAWOZDEPODPIS WHERE ID_EPODPIS="
                                        "(SELECT MAX(ID_EPODPIS) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=101)")),
                  p.kwalifikowany);
    }
}

// Two workstations exporting one report's XML at the same moment: the report
// keeps one XML row; the later export replaces its text or is refused in words.
TEST_F(PodpisSprawozdanTest, TwoWorkstationsExportingOneReportLeaveOneXmlRow)
{
    // Workstation B's own connection: on the local storage the file under a
    // second name (the data layer shares one connection per name).
    db::ConnectionSettings s = baza().settings();
    if (!baza().isServer()) {
        const QString nazwa = QFileInfo(s.path).dir().filePath(QStringLiteral("stacja_b.sqlite"));
        ASSERT_TRUE(QFile::link(s.path, nazwa));
        s.path = nazwa;
    }
    const QString ini = m_dir.filePath(QStringLiteral("podpis.ini"));
    QSemaphore wTrakcie;
    QString bladB;
    int idB = 0;
    std::thread stacjaB([&] {
        try {
            auto bazaB = std::make_unique<db::Database>(QStringLiteral("DBi_JB_B"));
            bazaB->setSettings(s);
            bazaB->open();
            // B's export, its transaction committed only after A has begun.
            bazaB->startTransaction();
            idB = TdtmPodpis(*bazaB, ini).EksportujXml(101, QString());
            wTrakcie.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            bazaB->commit();
        } catch (const std::exception &e) {
            const auto *w = dynamic_cast<const Exception *>(&e);
            bladB = w ? w->message() : QString::fromUtf8(e.what());
            wTrakcie.release();
        }
    });
    wTrakcie.acquire();
    int idA = 0;
    QString bladA;
    try {
        idA = TdtmPodpis(baza(), ini).EksportujXml(101, QString());
    } catch (const std::exception &e) {
        const auto *w = dynamic_cast<const Exception *>(&e);
        bladA = w ? w->message() : QString::fromUtf8(e.what());
    }
    stacjaB.join();
    ASSERT_TRUE(bladB.isEmpty()) << bladB.toStdString();
    EXPECT_EQ(ileXml(101), 1);
    EXPECT_FALSE(baza().inTransaction());
    if (bladA.isEmpty())
        EXPECT_EQ(idA, idB);
    else
        EXPECT_TRUE(bladA.startsWith(QStringLiteral("Inna stacja robocza")) || bladA.startsWith(QStringLiteral("Baza danych jest zajęta")))
            << bladA.toStdString();
}

// Rb-50: two XML rows, and per signer two signatures, each on its own part.
TEST_F(PodpisSprawozdanTest, Rb50GivesTwoXmlRowsAndTwoSignaturesPerSigner)
{
    for (const QString &kto : {QStringLiteral("Jan Kowalski"), QStringLiteral("Anna Nowak")}) {
        auto m = modul(kto);
        ASSERT_TRUE(podpisz(*m, 150, true)) << kto.toStdString();
    }
    EXPECT_EQ(ileXml(150), 2);
    const QList<Podpis> p = podpisy(150);
    ASSERT_EQ(p.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].typ, i % 2 == 0 ? QStringLiteral("D") : QStringLiteral("W"));
        EXPECT_EQ(p[i].typXml, p[i].typ);
    }
    EXPECT_EQ(p[0].idXml, p[2].idXml);
    EXPECT_NE(p[0].idXml, p[1].idXml);
    ASSERT_EQ(m_podpisywacz->wywolania.size(), 4);
    EXPECT_EQ(m_podpisywacz->wywolania[0].id, QStringLiteral("Sprawozdanie-150-D"));
    EXPECT_EQ(m_podpisywacz->wywolania[1].id, QStringLiteral("Sprawozdanie-150-W"));
    // The window lists the whole report's and part "D"'s signatures.
    auto m = modul();
    EXPECT_EQ(m->Podpisy(150, QStringLiteral("D")).size(), 2);
}

// One signature per person in single signing, whichever part of an Rb-50
// report holds it; a batch signs again, as it always did.
TEST_F(PodpisSprawozdanTest, ADuplicateSignerIsRefusedAloneAndAllowedInABatch)
{
    const QString odmowa = QStringLiteral("Sprawozdanie zostało już podpisane przez tą osobę i nie można drugi raz dodać "
                                          "tego samego podpisu użytkownika.");
    auto m = modul();
    ASSERT_TRUE(podpisz(*m, 101, false));
    m_dialogi->clear();
    EXPECT_FALSE(m->PodpiszSprawozdanie(101, false));
    EXPECT_TRUE(m_dialogi->texts().contains(odmowa)) << m_dialogi->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(podpisy(101).size(), 1);

    // Only a "W" signature of this signer on the Rb-50 report.
    ASSERT_TRUE(podpisz(*m, 150, true));
    sql(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=150 AND TYP='D'"));
    m_dialogi->clear();
    EXPECT_FALSE(m->PodpiszSprawozdanie(150, true));
    EXPECT_TRUE(m_dialogi->texts().contains(odmowa));

    m_dialogi->clear();
    m_dialogi->answer(ui::Button::No);   // no card check
    const std::optional<WyborPodpisu> w = m->PodajPIN();
    ASSERT_TRUE(w);
    // A report signed alone opens its key once too; the batch opens it once for all.
    const int przed = m_podpisywacz->inicjacje;
    ASSERT_TRUE(m->RozpocznijSesje(*w));
    EXPECT_TRUE(m->PodpiszSprawozdanieWSesji(101, *w, QStringLiteral("D")));
    EXPECT_TRUE(m->PodpiszSprawozdanieWSesji(150, *w, QStringLiteral("RB50")));
    EXPECT_EQ(m_podpisywacz->inicjacje - przed, 1);
    EXPECT_EQ(podpisy(101).size(), 2);
    EXPECT_EQ(podpisy(150).size(), 3);
}

// The signature element is what lies between "<Podpisz>" and the first
// "</Podpisz>" after it; without that end tag there is none.
TEST(WytnijPodpis, BetweenTheTags)
{
    const struct {
        const char *odpowiedz;
        const char *podpis;
    } przypadki[] = {
        {"<Podpisz><S/></Podpisz>", "<S/>"},
        {"przed<Podpisz>a</Podpisz>b</Podpisz>", "a"},
        {"<Podpisz>ucięte", ""},
        {"</Podpisz><Podpisz>x", ""},
        {"bez znaczników", ""},
        {"", ""},
        {"<Podpisz></Podpisz>", ""},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(TdtmPodpis::WytnijPodpis(QByteArray(p.odpowiedz)), QString::fromUtf8(p.podpis)) << p.odpowiedz;
}

// A cut answer, a refusal of the signer, an unapproved report and a report
// whose XML cannot be made store no signature.
TEST_F(PodpisSprawozdanTest, NothingIsStoredWhenThereIsNoSignatureToStore)
{
    auto m = modul();
    m_podpisywacz->odpowiedzi << QByteArray("<Podpisz><ds:Signature>ucięty");
    EXPECT_FALSE(podpisz(*m, 101, false));
    // The signer refuses: its reason is shown.
    m_podpisywacz->odpowiedzi << std::nullopt;
    m_dialogi->clear();
    EXPECT_FALSE(podpisz(*m, 101, false));
    EXPECT_TRUE(m_dialogi->texts().contains(QStringLiteral("Błędny PIN.")));
    // Rb-50 whose part "W" answer is cut: neither part is stored.
    m_podpisywacz->odpowiedzi << QByteArray("<Podpisz>d</Podpisz>") << QByteArray("<Podpisz>w");
    EXPECT_FALSE(podpisz(*m, 150, true));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS")), 0);

    // Not approved; no report at all: a message, and the signer is never asked.
    const int wywolania = int(m_podpisywacz->wywolania.size());
    m_dialogi->clear();
    EXPECT_FALSE(m->PodpiszSprawozdanie(102, false));
    sql(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW=102"));
    EXPECT_FALSE(m->PodpiszSprawozdanie(102, false));
    EXPECT_EQ(m_dialogi->messages().size(), 2);
    EXPECT_EQ(m_podpisywacz->wywolania.size(), wywolania);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS")), 0);
    EXPECT_EQ(ileXml(102), 0);
}

// The signer's name and role are stored exactly as they are, quotes and all.
TEST_F(PodpisSprawozdanTest, SignersNameAndRoleAreStoredAsTheyAre)
{
    const QString kto = QStringLiteral("O'Brien\"; DELETE FROM JBSPRAWOZD; --");
    const QString rola = QStringLiteral("Główny księgowy 'zastępca'");
    auto m = modul(kto, rola);
    ASSERT_TRUE(podpisz(*m, 101, false));
    const QList<Podpis> p = podpisy(101);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].podpisujacy, kto);
    EXPECT_EQ(p[0].rola, rola);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=101")), 1);
    // The same person again is refused, quotes and all.
    m_dialogi->clear();
    EXPECT_FALSE(m->PodpiszSprawozdanie(101, false));
}

// Deleting: part "D" of Rb-50 goes with its "W" twin; deleting all the
// signatures deletes the XML rows, so the next signing exports afresh.
TEST_F(PodpisSprawozdanTest, DeletingSignaturesAndTheXml)
{
    for (const QString &kto : {QStringLiteral("Jan Kowalski"), QStringLiteral("Anna Nowak")}) {
        auto m = modul(kto);
        ASSERT_TRUE(podpisz(*m, 150, true));
    }
    auto m = modul();
    const QList<EPodpis> d = m->Podpisy(150, QStringLiteral("D"));
    ASSERT_EQ(d.size(), 2);
    m->UsunPodpis(d[0].idEPodpis);
    const QList<Podpis> p = podpisy(150);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].podpisujacy, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(p[1].podpisujacy, QStringLiteral("Anna Nowak"));
    m->UsunPodpisy(150);
    EXPECT_EQ(podpisy(150).size(), 0);
    EXPECT_EQ(ileXml(150), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB50 WHERE IDSPRAW=150")), 2);
}

// The package a stored signature is verified on is UTF-8 through and
// through: the stored XML converted, the signature inside.
TEST_F(PodpisSprawozdanTest, TheVerificationPackageIsRealUtf8)
{
    sql(QStringLiteral("UPDATE JBD2 SET UWAGI=? WHERE IDSPRAW=101"), {QStringLiteral("Zażółć gęślą jaźń")});
    auto m = modul(QStringLiteral("Łucja Źrebięcka"));
    ASSERT_TRUE(podpisz(*m, 101, false));
    const QList<EPodpis> p = m->Podpisy(101);
    ASSERT_EQ(p.size(), 1);
    const QByteArray paczka = m->PaczkaWeryfikacji(p[0].idEPodpis);
    EXPECT_TRUE(paczka.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n"));
    EXPECT_TRUE(paczka.endsWith("</ds:Signature></PaczkaSprawozdan>\r\n"));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8(paczka);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zażółć gęślą jaźń")));
    EXPECT_TRUE(paczka.contains(QStringLiteral("Zażółć").toUtf8()));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Profil Łucja Źrebięcka</ds:Signature>")));

    m_podpisywacz->wynik.podpisPoprawny = true;
    m_podpisywacz->wynik.wlasciciel = QStringLiteral("Łucja Źrebięcka");
    m->WeryfikujPodpis(p[0].idEPodpis);
    ASSERT_EQ(m_podpisywacz->weryfikowane.size(), 1);
    EXPECT_EQ(m_podpisywacz->weryfikowane[0], paczka);
    TfrmSprawdz *okno = TfrmSprawdz::Okno();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->numer(), p[0].idEPodpis);
    EXPECT_EQ(okno->OdczytajWynikWeryfikacji(), QStringLiteral("Łucja Źrebięcka"));
    TfrmSprawdz::Zamknij();
}

// The module asks the dialog service for the PIN, so a workflow signs
// headless: with the profile the answer chose (as "podpis.ini" gives it, not
// only its name), its PIN and tick; a cancelled question signs nothing.
TEST_F(PodpisSprawozdanTest, ThePinIsTheDialogServicesQuestion)
{
    const QString ini = m_dir.filePath(QStringLiteral("podpis.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Profil]\nProfil=Karta Jana|pkcs12|jan.p12\nNazwa=Jan Kowalski\nRola=Kierownik\n"
            "Profil1=Karta Anny|pkcs12|anna.p12\nNazwa1=Anna Nowak\nRola1=Skarbnik\n");
    f.close();
    TdtmPodpis m(baza(), ini);
    m.teraz = [] { return QDateTime(QDate(2020, 1, 15), QTime(9, 30)); };

    m_dialogi->answerPin(std::nullopt);
    EXPECT_FALSE(m.PodpiszSprawozdanie(101, false));
    EXPECT_TRUE(podpisy(101).isEmpty());
    EXPECT_TRUE(m_podpisywacz->wywolania.isEmpty());

    m_dialogi->clear();
    m_dialogi->answerPin(ui::PinAnswer{1, QStringLiteral("4321"), true});
    ASSERT_TRUE(podpisz(m, 101, false));
    ASSERT_EQ(m_dialogi->records().size(), 2);   // the PIN, then "Czy sprawdzić kartę?"
    const ui::ScriptedDialogService::Record &r = m_dialogi->records()[0];
    ASSERT_EQ(r.shown, ui::ScriptedDialogService::Shown::SigningPin);
    ASSERT_EQ(r.pin.profiles.size(), 2);
    EXPECT_EQ(r.pin.profiles[0].name, QStringLiteral("Karta Jana"));
    EXPECT_EQ(r.pin.profiles[1].signer, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(r.pin.profiles[1].role, QStringLiteral("Skarbnik"));
    ASSERT_EQ(m_podpisywacz->wywolania.size(), 1);
    EXPECT_EQ(m_podpisywacz->wywolania[0].profil, QStringLiteral("Karta Anny"));
    EXPECT_EQ(m_podpisywacz->wywolania[0].pin, QStringLiteral("4321"));
    const QList<Podpis> p = podpisy(101);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].podpisujacy, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(p[0].rola, QStringLiteral("Skarbnik"));
    EXPECT_EQ(p[0].zUpowaznienia, 1);

    // An answer out of the profiles chooses none: nothing names a signer.
    const WyborPodpisu poza = WyborPodpisu::Z(podpis::CzytajProfile(ini), ui::PinAnswer{2, QStringLiteral("1"), false});
    EXPECT_TRUE(poza.profil.nazwa.isEmpty());
    EXPECT_TRUE(poza.nazwa.isEmpty());
}

// Withdrawing an approval deletes the report's signatures and XML rows.
TEST_F(PodpisSprawozdanTest, WithdrawingTheApprovalDeletesTheSignaturesAndXml)
{
    auto m = modul();
    ASSERT_TRUE(podpisz(*m, 101, false));
    ASSERT_TRUE(podpisz(*m, 150, true));
    NaglowkiSprawozdan(baza()).cofnijZatwierdzenie(101);
    EXPECT_EQ(podpisy(101).size(), 0);
    EXPECT_EQ(ileXml(101), 0);
    EXPECT_EQ(podpisy(150).size(), 2);
    EXPECT_EQ(ileXml(150), 2);
}

// The card check's answer as the wait window reads it: the holder kept and
// shown when the signature checks out with a trusted certificate valid
// today; a certificate is valid through its valid-until day.
TEST(SprawdzenieKarty, TheAnswerAndTheCertificatesValidity)
{
    const QDate dzis(2026, 3, 15);
    TfrmSprawdz::dzisiaj = [dzis] { return dzis; };
    const struct {
        const char *przypadek;
        bool poprawny, zaufany;
        QDate od, do_;
        const char *wynik;
        const char *komunikat;
    } przypadki[] = {
        {"valid", true, true, dzis.addDays(-300), dzis.addDays(65), "Jan Kowalski", "Użytkownik Jan Kowalski"},
        {"its last day", true, true, dzis.addDays(-300), dzis, "Jan Kowalski", "Użytkownik Jan Kowalski"},
        {"ended yesterday", true, true, dzis.addDays(-300), dzis.addDays(-1), "", "Certyfikat już nieważny"},
        {"from tomorrow", true, true, dzis.addDays(1), dzis.addDays(300), "", "Certyfikat jeszcze nieważny"},
        {"its first day", true, true, dzis, dzis.addDays(300), "Jan Kowalski", "Użytkownik Jan Kowalski"},
        {"bad signature", false, true, dzis.addDays(-300), dzis.addDays(65), "", "Podpis zły."},
        {"untrusted", true, false, dzis.addDays(-300), dzis.addDays(65), "", "Podpis zły."},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        auto dialogi = std::make_shared<ui::ScriptedDialogService>();
        ui::DialogServiceOverride nadpisanie(dialogi);
        TfrmSprawdz *okno = TfrmSprawdz::PokazOczekiwanie(0);
        EXPECT_EQ(okno->lblOpis->text(), QStringLiteral("Poczekaj na weryfikację podpisu"));
        podpis::WynikWeryfikacji w;
        w.podpisPoprawny = p.poprawny;
        w.lancuchZaufany = p.zaufany;
        w.certyfikatWazny = true;
        w.wlasciciel = QStringLiteral("Jan Kowalski");
        w.waznyOd = p.od;
        w.waznyDo = p.do_;
        if (!p.poprawny || !p.zaufany)
            w.opis = QStringLiteral("Podpis zły.");
        TfrmSprawdz::Odpowiedz(0, w);
        EXPECT_EQ(okno->OdczytajWynikWeryfikacji(), QString::fromUtf8(p.wynik));
        EXPECT_EQ(TfrmSprawdz::Wynik(), QString::fromUtf8(p.wynik));
        EXPECT_EQ(okno->btnPrzycisk->text(), QStringLiteral("OK"));
        EXPECT_TRUE(dialogi->texts().contains(QString::fromUtf8(p.komunikat))) << dialogi->texts().join(QLatin1Char('|')).toStdString();
        TfrmSprawdz::Zamknij();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(TfrmSprawdz::Okno(), nullptr);
    }
    // An answer for another check than the one waited for is not read.
    TfrmSprawdz *okno = TfrmSprawdz::PokazOczekiwanie(7);
    podpis::WynikWeryfikacji w;
    w.wlasciciel = QStringLiteral("Ktoś");
    TfrmSprawdz::Odpowiedz(8, w);
    EXPECT_EQ(okno->OdczytajWynikWeryfikacji(), QString());
    EXPECT_EQ(okno->lblOpis->text(), QStringLiteral("Poczekaj na weryfikację podpisu"));
    TfrmSprawdz::Zamknij();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmSprawdz::dzisiaj = [] { return QDate::currentDate(); };
}

// A signature's answer of five lines, a long note among them, is shown
// whole: the wait window takes the height its wrapped text needs, from its
// first line to its last, above the button.
TEST(SprawdzenieKarty, TheAnswerIsShownWhole)
{
    auto dialogi = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride nadpisanie(dialogi);
    TfrmSprawdz *okno = TfrmSprawdz::PokazOczekiwanie(5);
    podpis::WynikWeryfikacji w;
    w.wlasciciel = QStringLiteral("Jan Żółkiewski");
    w.sprawozdanie = QStringLiteral("Rb-27s „Sprawozdanie-101”");
    w.waznyOd = QDate(2025, 1, 2);
    w.waznyDo = QDate(2027, 1, 1);
    // A signature that checks out, of a version a later load replaced.
    w.podpisPoprawny = w.certyfikatWazny = w.lancuchZaufany = true;
    w.opis = QStringLiteral("Podpis dotyczy wcześniejszej wersji sprawozdania, zastąpionej przy ponownym wczytaniu: nie obejmuje "
                            "danych zapisanych obecnie.");
    TfrmSprawdz::Odpowiedz(5, w);
    EXPECT_EQ(okno->OdczytajWynikWeryfikacji(), QStringLiteral("Jan Żółkiewski"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const QStringList linie = okno->lblOpis->text().split(QLatin1Char('\n'));
    ASSERT_EQ(linie.size(), 5);
    EXPECT_EQ(linie.first(), QStringLiteral("Jan Żółkiewski"));
    EXPECT_EQ(linie.last(), w.opis);
    const QLabel *l = okno->lblOpis;
    EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "label " << l->width() << "x" << l->height();
    EXPECT_GE(l->width(), l->minimumSizeHint().width());
    EXPECT_TRUE(okno->rect().contains(l->geometry()));
    EXPECT_LE(l->geometry().bottom(), okno->btnPrzycisk->geometry().top());
    TfrmSprawdz::Zamknij();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The PIN dialog: the chosen profile's signer and role shown and given; the
// PIN given only when closed with OK; no profiles, an empty choice.
TEST(DialogPin, ProfilesSignerAndPin)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("podpis.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Profil]\nProfil=Karta Jana|pkcs12|jan.p12\nNazwa=Jan Kowalski\nRola=Kierownik\n"
            "Profil1=Karta Anny|pkcs12|anna.p12\nNazwa1=Anna Nowak\nRola1=Skarbnik\n"
            "Profil3=Za luką|pkcs12|x.p12\nNazwa3=Nikt\n");
    f.close();
    TfrmPodpisPIN d(podpis::CzytajProfile(ini));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj PIN"));
    ASSERT_EQ(d.cbProfil->count(), 2);   // the list ends at the first empty profile
    EXPECT_EQ(d.lblNazwa->text(), QStringLiteral("Nazwa: Jan Kowalski"));
    d.cbProfil->setCurrentIndex(1);
    EXPECT_EQ(d.lblNazwa->text(), QStringLiteral("Nazwa: Anna Nowak"));
    EXPECT_EQ(d.lblRola->text(), QStringLiteral("Rola: Skarbnik"));
    EXPECT_EQ(d.edPin->echoMode(), QLineEdit::Password);
    d.edPin->setText(QStringLiteral("0000"));
    d.chkUpowaznienie->setChecked(true);
    d.reject();
    EXPECT_TRUE(d.wybor().pin.isEmpty());
    d.accept();
    const WyborPodpisu w = d.wybor();
    EXPECT_EQ(w.profil.nazwa, QStringLiteral("Karta Anny"));
    EXPECT_EQ(w.nazwa, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(w.rola, QStringLiteral("Skarbnik"));
    EXPECT_EQ(w.pin, QStringLiteral("0000"));
    EXPECT_TRUE(w.zUpowaznienia);

    TfrmPodpisPIN pusty({});
    pusty.accept();
    const WyborPodpisu p = pusty.wybor();
    EXPECT_TRUE(p.profil.nazwa.isEmpty());
    EXPECT_TRUE(p.nazwa.isEmpty());
    EXPECT_TRUE(p.rola.isEmpty());
    EXPECT_EQ(pusty.lblNazwa->text(), QStringLiteral("Nazwa: "));
}

} // namespace
