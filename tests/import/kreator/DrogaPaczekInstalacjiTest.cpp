// The road of the XML packages between two installations, through their
// windows. Installation A, with partial reports switched on, sends the
// packages of its approved revenue (D) and expenditure (W) reports with the
// wizard "Eksport danych" at the keyboard ("Sprawozdania cząstkowe D" and
// "… W"), each into a folder of its own; the units are one with a REGON_2
// and one without, Polish letters in the texts. Installation B, where the
// units have other identifiers, imports each package with the import wizard
// at the keyboard: the units matched by their REGON, every report listed
// with its stamp and dates, all loaded; every header value and row of B
// equals A's. Once for a period of 2019 and once for 2024.
#include "DrogaInstalacji.h"
#include "../KluczePaczek.h"

#include "dispatch/PaczkaXml.h"
#include "dispatch/PodpisSprawozdania.h"
#include "dispatch/fmPodpis.h"
#include "dispatch/fmPodpisPIN.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

class DrogaPaczekInstalacji : public DrogaDwochInstalacji {};

TEST_P(DrogaPaczekInstalacji, PackagesOfTwoUnitsArriveInTheJstAsTheyLeft)
{
    const QString rok = QString::fromLatin1(GetParam());
    const int r4 = 2000 + rok.toInt();

    // ---- installation A ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    Konfiguracja().Czastkowe = true;
    const RaportDrogi raporty[] = {{101, "D", "JBD2", 0, 1}, {102, "W", "JBW2", 0, 1}, {201, "D", "JBD2", 0, 2}};
    QHash<int, QStringList> wyslane;
    for (const RaportDrogi &r : raporty) {
        zatwierdzony(r, rok);
        // A row's remark besides the report's.
        sqlSesji(QStringLiteral("UPDATE %1 SET UWAGI = ? WHERE IDSPRAW = ? AND PAR IN ('083', '401')").arg(QLatin1String(r.tabela)),
                 {QStringLiteral("Uwaga wiersza – zażółć gęślą jaźń %1").arg(r.id), r.id});
        // A header never verified (no counts) arrives without counts.
        if (r.id == 102)
            sqlSesji(QStringLiteral("UPDATE JBSPRAWOZD SET COUNTB = NULL, COUNTO = NULL, COUNTI = NULL WHERE IDSPRAW = 102"));
        wyslane.insert(r.id, stanDrogi(r, r.id, false));
    }
    // Every unit of the period goes in the package, with or without reports;
    // in B units 1 and 2 are 41 and 42.
    QList<int> jednostki;
    for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK = ? AND OKRES = '4'"), {rok}))
        jednostki << (w[0].toInt() <= 2 ? w[0].toInt() + 40 : w[0].toInt());
    std::sort(jednostki.begin(), jednostki.end());
    ASSERT_TRUE(jednostki.contains(41) && jednostki.contains(42));
    // The packages, D then W, each sent into its own folder: "sprawoJB" +
    // the year, the period and the type.
    struct Wysylka {
        int grupa;
        const char *typ;
        int raportow;
        QString nazwa;
    } wysylki[] = {{6, "D", 2, {}}, {5, "W", 1, {}}};
    for (Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        w.nazwa = wyslij(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ)), w.raportow, w.grupa);
        ASSERT_EQ(w.nazwa.toLower(), QStringLiteral("sprawojb%1%2%3.xml").arg(rok, QStringLiteral("4"), QString::fromLatin1(w.typ).toLower()));
    }
    // Each package's reports have their dispatch date, and only they.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")).first().value(0).toInt(),
              int(std::size(raporty)));

    // ---- installation B: the JST, where the units are 41 and 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    for (const Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        ASSERT_TRUE(QFile::copy(QDir(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ))).filePath(w.nazwa),
                                QDir(Konfiguracja().PathArch).filePath(w.nazwa)));
        importujArchiwum(w.nazwa, jednostki, w.raportow, QDate(r4 + 1, 1, 10), false);
        if (HasFatalFailure())
            return;
    }
    for (const RaportDrogi &r : raporty) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok, false), wyslane.value(r.id));
    }
    // Nothing under another unit, and every report a current version.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (41, 42)")).first().value(0).toInt(), 0);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT A JOIN JBSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW"))
                  .first()
                  .value(0)
                  .toInt(),
              int(std::size(raporty)));
}

// A report approved in installation A, signed in its signature window with a
// PKCS#12 file and then with a SoftHSM2 token, by the program's real signer
// (the certificate with the qualified-certificate statement, of an authority
// A trusts; the profile chosen and the PIN typed in the PIN dialog): each
// signature verifies in A, is shown as qualified, and its signer is the
// certificate's; the stored XML changed after signing no longer verifies.
// The program's own archive and package carry no signatures, so the signed
// report goes to installation B in a package as other systems write it (the
// report element as signed, the signatures beside it): B imports it through
// the wizard at the keyboard, stores both signatures as qualified and they
// verify; the same package with one amount changed under those signatures
// is loaded on request but neither verifies, and the verification says why.
class PodpisDrogi : public DrogaDwochInstalacji {
protected:
    void TearDown() override
    {
        DrogaDwochInstalacji::TearDown();
        Konfiguracja().PathMain = m_pathMain;
        Konfiguracja().Podpis = m_podpis;
        podpis::ustawPodpisywacz(nullptr);
    }
    // The PIN typed into the PIN dialog when it shows (the profile `profil`
    // chosen with the Down key first), then Enter; looked for every 20 ms
    // without a loop of its own, so that the dialog's runs.
    void odpowiedzPinDrogi(const QString &pin, int profil = 0)
    {
        auto *zegar = new QTimer(&oknoGlowne());
        zegar->setInterval(20);
        QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, pin, profil] {
            auto *d = qobject_cast<wysylka::TfrmPodpisPIN *>(QApplication::activeModalWidget());
            if (!d)
                return;
            zegar->stop();
            zegar->deleteLater();
            d->activateWindow();
            if (profil > 0) {
                d->cbProfil->setFocus();
                klawiatura::czekajNa([d] { return klawiatura::fokus() == d->cbProfil; }, 2000);
                for (int i = 0; i < 5 && d->cbProfil->currentIndex() < profil; ++i)
                    klawiatura::nacisnij(Qt::Key_Down);
            }
            d->edPin->setFocus();
            klawiatura::czekajNa([d] { return klawiatura::fokus() == d->edPin; }, 2000);
            // Typed again should a key have gone astray under load.
            for (int i = 0; i < 3 && d->edPin->text() != pin; ++i) {
                d->edPin->selectAll();
                klawiatura::wpisz(pin);
            }
            klawiatura::nacisnij(Qt::Key_Return);
        });
        zegar->start();
    }
    // A signed package read through the wizard at the keyboard: the page of
    // events where the reading told any (the text of every event given
    // back; empty: the wizard went on to the matching), the matching, its
    // one report loaded (`ponownie`: over the one loaded before, "Tak" to
    // the reload); the load's summary into `podsumowanie`.
    QString wczytajPodpisanaDrogi(const QString &plik, bool ponownie, QString *podsumowanie = nullptr)
    {
        const qsizetype przed = odpowiedzi->pytania().size();
        QString zdarzenie;
        EXPECT_TRUE(otworzKreator([&](TfrmDyskWizJB &k) {
            ASSERT_TRUE(wybierz(k, plik));
            klawiatura::nacisnij(Qt::Key_D, Qt::AltModifier);
            ASSERT_TRUE(klawiatura::czekajNa([&] {
                return k.wzrdImport->currentIndex() == import::StronaZdarzen || k.wzrdImport->currentIndex() == import::StronaDopasowania;
            }, 15000)) << k.MInfo->toPlainText().toStdString();
            if (k.wzrdImport->currentIndex() == import::StronaZdarzen) {
                // Every event, its description shown as the list is walked with Down.
                QStringList opisy;
                for (int i = 0; i < k.gridZdarzenia->rowCount(); ++i) {
                    if (i)
                        klawiatura::nacisnij(Qt::Key_Down);
                    klawiatura::czekajNa([&] { return k.gridZdarzenia->currentRow() == i; }, 2000);
                    opisy << k.mmOpisZdarzenia->toPlainText();
                }
                zdarzenie = opisy.join(QLatin1Char('\n'));
                ASSERT_TRUE(dalej(k, import::StronaDopasowania));
            }
            EXPECT_TRUE(k.Dopasowanie().WszystkieDopasowane());
            ASSERT_TRUE(dalej(k, import::StronaSprawozdan));
            ASSERT_EQ(k.gridSprawozd->rowCount(), 1);
            auto *rb = qobject_cast<QRadioButton *>(k.rgRodzajWczytywania->button(1));
            rb->setFocus();
            klawiatura::nacisnij(Qt::Key_Space);
            ASSERT_TRUE(dalej(k, import::StronaWczytania));
            odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
            if (ponownie)
                odpowiedzi->dodaj(QStringLiteral("jest już wczytane. Czy wczytać ponownie"), QStringLiteral("Tak"));
            odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
            klawiatura::nacisnij(Qt::Key_Z, Qt::AltModifier);
            EXPECT_TRUE(klawiatura::czekajNa([&] { return !k.isVisible(); }, 30000));
        }));
        if (podsumowanie)
            for (const klawiatura::Pytanie &p : odpowiedzi->pytania().mid(przed))
                if (p.tekst.startsWith(QStringLiteral("Wczytywanie zakończone")))
                    *podsumowanie = p.tekst;
        return zdarzenie;
    }
    // B's own "podpis.ini" in its program folder, naming the authority's
    // folder as the trusted one: the reading of a package checks the
    // signatures' chain against it, as B's signature window does.
    void zaufaneB()
    {
        QDir().mkpath(Konfiguracja().PathMain);
        QFile f(QDir(Konfiguracja().PathMain).filePath(QStringLiteral("podpis.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Podpis]\nZaufane=%1\n").arg(KluczePaczek::daj().sciezka(QStringLiteral("zaufane"))).toUtf8());
    }
    QString m_pathMain = Konfiguracja().PathMain;
    int m_podpis = Konfiguracja().Podpis;
};

TEST_F(PodpisDrogi, AReportSignedInTheWindowWithAFileAndATokenVerifiesInBothAndAChangedOneDoesNot)
{
    ASSERT_TRUE(KluczePaczek::daj().blad.isEmpty()) << KluczePaczek::daj().blad.toStdString();
    const QString modulKarty = KluczePaczek::daj().modulKarty();
    ASSERT_FALSE(modulKarty.isEmpty()) << KluczePaczek::daj().blad.toStdString();
    instalacjaA(QStringLiteral("19"));
    if (HasFatalFailure())
        return;
    const RaportDrogi raport{101, "D", "JBD2", 0, 1};
    zatwierdzony(raport, QStringLiteral("19"));
    // The signing profiles of the program folder: the file with the
    // qualified certificate, and the token holding the same; the
    // authority's folder as the trusted one.
    Konfiguracja().PathMain = m_foldery.path();
    const QString ini = QDir(m_foldery.path()).filePath(QStringLiteral("podpis.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Podpis]\nZaufane=%1\n[Profil]\nProfil=Plik Jana|pkcs12|%2\nNazwa=Jan Żółkiewski\n"
                               "Rola=Kierownik jednostki\nProfil1=Karta Jana|pkcs11|%3|%4\nNazwa1=Jan Żółkiewski – karta\n"
                               "Rola1=Główny księgowy\n")
                    .arg(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")), KluczePaczek::daj().profil(true).plik, modulKarty,
                         kEtykietaKartyPaczek)
                    .toUtf8());
    }
    Konfiguracja().Podpis = 0;
    podpis::ustawPodpisywacz(nullptr);
    biezace().refresh();
    ASSERT_TRUE(biezace().locate("IDSPRAW", raport.id));
    oknoGlowne().AktualizujAkcje();

    ASSERT_TRUE(otworzForme<wysylka::TfrmPodpis>("btnPodpis", [&](wysylka::TfrmPodpis &o) {
        EXPECT_EQ(o.grid->rowCount(), 0);
        odpowiedzPinDrogi(kPinPaczek);
        odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Nie"));
        o.activateWindow();
        klawiatura::nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return o.grid->rowCount() == 1; }, 20000));
        EXPECT_EQ(klawiatura::komorka(o.grid, 0, wysylka::TfrmPodpis::KRola), QStringLiteral("Kierownik jednostki"));
        EXPECT_EQ(klawiatura::komorka(o.grid, 0, wysylka::TfrmPodpis::KKwalifikowany), QStringLiteral("Tak"));
        // The token's profile, the second, chosen in the PIN dialog.
        odpowiedzPinDrogi(kPinKartyPaczek, 1);
        odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Nie"));
        o.activateWindow();
        klawiatura::nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return o.grid->rowCount() == 2; }, 20000));
        QStringList role;
        for (int r = 0; r < 2; ++r) {
            role << klawiatura::komorka(o.grid, r, wysylka::TfrmPodpis::KRola);
            EXPECT_EQ(klawiatura::komorka(o.grid, r, wysylka::TfrmPodpis::KKwalifikowany), QStringLiteral("Tak"));
        }
        role.sort();
        EXPECT_EQ(role, (QStringList{QStringLiteral("Główny księgowy"), QStringLiteral("Kierownik jednostki")}));
    }));
    const QList<QVariantList> podpisy = wierszeSesji(
        QStringLiteral("SELECT ID_EPODPIS, CZY_KWALIFIKOWANY FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW = ? ORDER BY ID_EPODPIS"), {raport.id});
    ASSERT_EQ(podpisy.size(), 2);
    wysylka::TdtmPodpis modul(*dmMainJB::dtmMainJB()->DB_JB, ini);
    podpis::podpisywacz().UstawFolderZaufanych(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")));
    for (const QVariantList &p : podpisy) {
        EXPECT_EQ(p[1].toInt(), 1);
        const podpis::WynikWeryfikacji w = podpis::podpisywacz().Weryfikuj(modul.PaczkaWeryfikacji(p[0].toInt()));
        EXPECT_TRUE(w.poprawny()) << w.opis.toStdString();
        EXPECT_EQ(w.wlasciciel, QStringLiteral("Jan Żółkiewski"));
        EXPECT_EQ(w.sprawozdanie, QStringLiteral("Rb-27s „Sprawozdanie-101”"));
    }

    // One amount of the stored XML changed after signing.
    const QList<QVariantList> xml = wierszeSesji(QStringLiteral("SELECT ID_SPRAWXML, WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE IDSPRAW = ?"),
                                                 {raport.id});
    ASSERT_EQ(xml.size(), 1);
    const QString podpisany = xml[0][1].toString();
    QString zmieniony = podpisany;
    ASSERT_TRUE(zmieniony.contains(QStringLiteral(">201.25<"))) << zmieniony.toStdString();
    zmieniony.replace(QStringLiteral(">201.25<"), QStringLiteral(">9201.25<"));
    sqlSesji(QStringLiteral("UPDATE JBSPRAWOZDXML SET WYEKSPORTOWANY_XML = ? WHERE ID_SPRAWXML = ?"), {zmieniony, xml[0][0]});
    for (const QVariantList &p : podpisy) {
        const podpis::WynikWeryfikacji z = podpis::podpisywacz().Weryfikuj(modul.PaczkaWeryfikacji(p[0].toInt()));
        EXPECT_FALSE(z.podpisPoprawny);
        EXPECT_FALSE(z.opis.isEmpty());
    }
    QString podpisA;   // both signatures, one after the other
    for (const QVariantList &d : wierszeSesji(QStringLiteral("SELECT DANE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW = ? ORDER BY ID_EPODPIS"),
                                              {raport.id})) {
        ASSERT_FALSE(d.value(0).toString().isEmpty());
        podpisA += d.value(0).toString();
    }

    // ---- installation B: A's signed report in a package as other systems
    // write it (the report element as signed, the signature beside it),
    // genuine and with the amount changed under the same signature ----
    instalacjaB(QStringLiteral("19"));
    if (HasFatalFailure())
        return;
    zaufaneB();
    const auto paczkaPodpisana = [&](const QString &raportXml) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n"
                          "<Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok></Okres>\n"
                          "<Jednostki><Jednostka>\n<Typ>JB</Typ><Nazwa>Szkoła Podstawowa nr 1</Nazwa>\n"
                          "<Regon>11111111100012</Regon>\n<Sprawozdania>\n")
               + raportXml.toUtf8() + "\n</Sprawozdania>\n<Podpisy>" + podpisA.toUtf8()
               + "</Podpisy>\n</Jednostka></Jednostki>\n</PaczkaSprawozdan>\n";
    };
    for (const auto &[nazwa, tresc] : {std::pair{QStringLiteral("PODROBIONA.XML"), zmieniony}, {QStringLiteral("PODPISANA.XML"), podpisany}}) {
        QFile f(QDir(Konfiguracja().PathArch).filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(paczkaPodpisana(tresc));
    }
    // Each read at the keyboard, matched and loaded; its signature stored as
    // the certificate says and verified: the genuine one verifies, the
    // changed one does not, with the reason. The signed header names no
    // unit, but every signed row states the unit's REGON (held to the
    // package's unit as it is read): the signature covers the unit, and
    // nothing says it does not.
    const struct {
        QString plik;
        bool prawdziwy;
    } paczkiB[] = {{QStringLiteral("PODPISANA.XML"), true}, {QStringLiteral("PODROBIONA.XML"), false}};
    for (const auto &p : paczkiB) {
        SCOPED_TRACE(p.plik.toStdString());
        const QString zdarzenie = wczytajPodpisanaDrogi(p.plik, !p.prawdziwy);
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(zdarzenie.contains(QStringLiteral("nie obejmuje"))) << zdarzenie.toStdString();
        if (p.prawdziwy)
            EXPECT_TRUE(zdarzenie.isEmpty()) << zdarzenie.toStdString();
        const QList<QVariantList> b = wierszeSesji(QStringLiteral("SELECT e.ID_EPODPIS, e.CZY_KWALIFIKOWANY, x.WYEKSPORTOWANY_XML "
                                                                  "FROM JBSPRAWOZDEPODPIS e JOIN JBSPRAWOZDXML x ON x.ID_SPRAWXML = e.ID_SPRAWXML "
                                                                  "JOIN JBSPRAWAKT a ON a.IDSPRAW = e.IDSPRAW "
                                                                  "WHERE a.ID_JB = 41 AND a.TYPSPR = 'D' AND a.ROK = '19' AND a.OKRES = '4' "
                                                                  "AND x.TYPPODPISU < 10"));
        ASSERT_EQ(b.size(), 2);
        wysylka::TdtmPodpis modulB(*dmMainJB::dtmMainJB()->DB_JB, ini);
        for (const QVariantList &e : b) {
            EXPECT_EQ(e[1].toInt(), 1);
            EXPECT_EQ(e[2].toString(), p.prawdziwy ? podpisany : zmieniony);
            const podpis::WynikWeryfikacji wb = podpis::podpisywacz().Weryfikuj(modulB.PaczkaWeryfikacji(e[0].toInt()));
            if (p.prawdziwy) {
                EXPECT_TRUE(wb.poprawny()) << wb.opis.toStdString();
                EXPECT_EQ(wb.wlasciciel, QStringLiteral("Jan Żółkiewski"));
            } else {
                EXPECT_FALSE(wb.podpisPoprawny);
                EXPECT_FALSE(wb.opis.isEmpty());
            }
        }
    }
    // The amount B holds is the one of the package last loaded, and the
    // signature says it is not the signed one.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBD2 r JOIN JBSPRAWAKT a ON a.IDSPRAW = r.IDSPRAW "
                                          "WHERE a.ID_JB = 41 AND a.TYPSPR = 'D' AND a.ROK = '19' AND a.OKRES = '4'"))
                  .value(0)
                  .value(0)
                  .toInt(),
              2);
}

// A report approved and signed in installation A (the program's signer, a
// PKCS#12 file) reaches B in both package layouts, each read through the
// wizard at the keyboard with the signature as a ".xades" file beside it:
// as other systems write it (the stored signed element in "Sprawozdania" of
// a "Jednostka" of "Typ" JB) and in the program's own layout (the export
// wizard's package with the signed element in place of its own). Each
// time B holds A's rows value by value, every column of them (the JST's
// codes among them), approved with A's stamp, and the signature, which
// verifies on the element stored with the report. The package as other
// systems write it with one amount changed under the genuine signature
// never arrives approved: B holds it as a working version, the page of
// events and the load's summary say why. Then a reload of the report with
// that amount changed over the approved one: the earlier XML and signature
// stay, marked as of the earlier version (verified with the note), the new
// signature does not verify, and the report is a working version again.
TEST_F(PodpisDrogi, ASignedReportArrivesWithItsRowsAndSignatureInBothLayoutsAndAReloadKeepsTheSignature)
{
    ASSERT_TRUE(KluczePaczek::daj().blad.isEmpty()) << KluczePaczek::daj().blad.toStdString();
    const QString rok = QStringLiteral("19");
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    const RaportDrogi raport{101, "D", "JBD2", 0, 1};
    zatwierdzony(raport, rok);
    Konfiguracja().PathMain = m_foldery.path();
    const QString ini = QDir(m_foldery.path()).filePath(QStringLiteral("podpis.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Podpis]\nZaufane=%1\n[Profil]\nProfil=Plik Jana|pkcs12|%2\nNazwa=Jan Żółkiewski\n"
                               "Rola=Kierownik jednostki\n")
                    .arg(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")), KluczePaczek::daj().profil(true).plik)
                    .toUtf8());
    }
    podpis::ustawPodpisywacz(nullptr);
    db::Database &bazaA = *dmMainJB::dtmMainJB()->DB_JB;
    {
        wysylka::TdtmPodpis modul(bazaA, ini);
        modul.podajPin = [](const QList<podpis::ProfilPodpisu> &profile) -> std::optional<wysylka::WyborPodpisu> {
            wysylka::WyborPodpisu w;
            w.profil = profile.value(0);
            w.nazwa = w.profil.podpisujacy;
            w.rola = w.profil.rola;
            w.pin = kPinPaczek;
            return w;
        };
        modul.sprawdzKarte = [](const wysylka::WyborPodpisu &) { return QString(); };
        odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Nie"));
        ASSERT_TRUE(modul.PodpiszSprawozdanie(raport.id, false));
    }
    const QList<QVariantList> xmlA =
        wierszeSesji(QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE IDSPRAW = ?"), {raport.id});
    const QList<QVariantList> podpisA =
        wierszeSesji(QStringLiteral("SELECT DANE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW = ?"), {raport.id});
    ASSERT_EQ(xmlA.size(), 1);
    ASSERT_EQ(podpisA.size(), 1);
    const QString podpisany = xmlA[0][0].toString();
    const QString podpis = podpisA[0][0].toString();
    // A's rows, value by value.
    const QString wierszeSql = QStringLiteral("SELECT r.DZIAL, r.ROZDZIAL, r.STATUS, r.PAR, r.PAR4, r.R1, r.R4, r.UWAGI FROM JBD2 r "
                                              "WHERE r.IDSPRAW = ? ORDER BY r.PAR");
    const auto wiersze = [&](const QVariant &id) {
        QStringList w;
        for (const QVariantList &r : wierszeSesji(wierszeSql, {id})) {
            QStringList k;
            for (const QVariant &v : r)
                k << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed());
            w << k.join(QLatin1Char(';'));
        }
        return w;
    };
    const QStringList wierszeA = wiersze(raport.id);
    ASSERT_EQ(wierszeA.size(), 2);
    EXPECT_TRUE(wierszeA.join(QLatin1Char('|')).contains(QStringLiteral("801;80101;0;083;0;201.25;100.63")))
        << wierszeA.join(QLatin1Char('|')).toStdString();
    // Every column of A's rows (but their keys and unit), the JST's codes among them.
    const auto kolumnyWierszy = [&](int id) {
        const QStringList s = stanDrogi(raport, id, false);
        return s.mid(s.indexOf(QStringLiteral("JBD2:")));
    };
    const QStringList kolumnyA = kolumnyWierszy(raport.id);
    ASSERT_EQ(kolumnyA.size(), 3);
    for (const char *kod : {"WK=02", "PK=01", "GK=01", "GT=1", "PT=1", "REGON=111111111", "KWARTAL=4"})
        EXPECT_TRUE(kolumnyA.value(1).contains(QLatin1String(kod))) << kolumnyA.value(1).toStdString();
    // The program's own package of the type, its report element then
    // replaced by the signed one.
    const QString folderA = m_foldery.filePath(QStringLiteral("wlasna"));
    QDir().mkpath(folderA);
    const QString wlasnaA = QDir(folderA).filePath(QStringLiteral("sprawojb194d.xml"));
    wysylka::TdtmArchX eksport(bazaA, folderA);
    ASSERT_EQ(eksport.ZapiszPaczke(wlasnaA, QStringLiteral("D"), rok, QStringLiteral("4"), 0).zapisane, (QList<int>{raport.id}));
    QString wlasna;
    {
        QFile f(wlasnaA);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        wlasna = QString::fromUtf8(f.readAll());
    }
    const qsizetype od = wlasna.indexOf(QStringLiteral("<Rb-27s"));
    const qsizetype doK = wlasna.indexOf(QStringLiteral("</Rb-27s>"));
    ASSERT_TRUE(od > 0 && doK > od) << wlasna.toStdString();
    wlasna.replace(od, doK + 9 - od, podpisany);

    // ---- installation B ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    zaufaneB();
    const QString obca = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n"
                                        "<Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok></Okres>\n"
                                        "<Jednostki><Jednostka>\n<Typ>JB</Typ><Nazwa>Szkoła Podstawowa nr 1</Nazwa>\n"
                                        "<Regon>11111111100012</Regon>\n<Sprawozdania>\n")
                         + podpisany + QStringLiteral("\n</Sprawozdania>\n</Jednostka></Jednostki>\n</PaczkaSprawozdan>\n");
    const auto zapisz = [&](const QString &nazwa, const QString &tresc) {
        QFile f(QDir(Konfiguracja().PathArch).filePath(nazwa));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        return f.write(tresc.toUtf8()) > 0;
    };
    ASSERT_TRUE(zapisz(QStringLiteral("PACZKA.XML"), obca));
    ASSERT_TRUE(zapisz(QStringLiteral("PACZKA.XML.xades"), podpis));
    ASSERT_TRUE(zapisz(QStringLiteral("WLASNA.XML"), wlasna));
    ASSERT_TRUE(zapisz(QStringLiteral("WLASNA.XML.xades"), podpis));
    QString zmieniona = obca;
    ASSERT_TRUE(zmieniona.contains(QStringLiteral(">201.25<")));
    zmieniona.replace(QStringLiteral(">201.25<"), QStringLiteral(">9201.25<"));
    ASSERT_TRUE(zapisz(QStringLiteral("ZMIENIONA.XML"), zmieniona));
    ASSERT_TRUE(zapisz(QStringLiteral("ZMIENIONA.XML.xades"), podpis));

    // B's signer as B starts: no trusted folder until B's "podpis.ini" names one.
    podpis::podpisywacz().UstawFolderZaufanych(QString());
    // The signed header names no unit, the signed rows do: nothing told.
    const auto wczytaj = [&](const QString &plik, bool ponownie) {
        const QString zdarzenie = wczytajPodpisanaDrogi(plik, ponownie);
        EXPECT_FALSE(zdarzenie.contains(QStringLiteral("nie obejmuje"))) << zdarzenie.toStdString();
    };
    const auto biezacyB = [&] {
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ID_JB = 41 AND TYPSPR = 'D' AND ROK = '19' AND OKRES = '4'"));
        return n.size() == 1 ? n[0][0].toInt() : 0;
    };
    // The signatures of B's report: (key, of an earlier version, verified,
    // the stored element it was verified on).
    struct PodpisB {
        int id;
        bool wczesniejszy;
        bool poprawny;
    };
    const auto podpisyB = [&](int n) {
        QList<PodpisB> l;
        wysylka::TdtmPodpis modulB(*dmMainJB::dtmMainJB()->DB_JB, ini);
        for (const wysylka::EPodpis &p : modulB.Podpisy(n)) {
            const podpis::WynikWeryfikacji w = podpis::podpisywacz().Weryfikuj(modulB.PaczkaWeryfikacji(p.idEPodpis));
            EXPECT_EQ(modulB.CzyWczesniejszejWersji(p.idEPodpis), p.wczesniejszaWersja);
            l.append({p.idEPodpis, p.wczesniejszaWersja, w.poprawny()});
            if (w.poprawny())
                EXPECT_EQ(w.wlasciciel, QStringLiteral("Jan Żółkiewski"));
        }
        return l;
    };
    const auto usunB = [&](int n) {
        for (const char *t : {"JBSPRAWOZDEPODPIS", "JBSPRAWOZDXML", "JBD2", "JBD2SUM", "JBSPRAWOZDPARAMS", "JBBLEDY",
                              "JBSPRAWOZDPODPISY", "JBSPRAWAKT", "JBSPRAWOZD"})
            sql(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ?").arg(QLatin1String(t)), {n});
    };
    // The report's stamp in B, and whether it is approved (has its approval date).
    const auto zatwierdzenieB = [&](int n) {
        const QList<QVariantList> h = wierszeSesji(QStringLiteral("SELECT STAMP, DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {n});
        return h.size() == 1 ? std::pair{h[0][0].toString().trimmed(), !h[0][1].isNull() && h[0][1].toDate().isValid()}
                             : std::pair{QString(), false};
    };
    for (const QString &plik : {QStringLiteral("PACZKA.XML"), QStringLiteral("ZMIENIONA.XML"), QStringLiteral("WLASNA.XML")}) {
        SCOPED_TRACE(plik.toStdString());
        const bool zmieniona = plik == QLatin1String("ZMIENIONA.XML");
        QString podsumowanie;
        const QString zdarzenia = wczytajPodpisanaDrogi(plik, false, &podsumowanie);
        EXPECT_FALSE(zdarzenia.contains(QStringLiteral("nie obejmuje"))) << zdarzenia.toStdString();
        if (HasFatalFailure())
            return;
        const int n = biezacyB();
        ASSERT_NE(n, 0);
        if (zmieniona) {
            // Read whole, but never approved: the signature does not confirm
            // the rows, and the page of events and the summary say so.
            EXPECT_TRUE(wiersze(n).join(QLatin1Char('|')).contains(QStringLiteral(";9201.25;"))) << wiersze(n).join(u'|').toStdString();
            EXPECT_EQ(zatwierdzenieB(n), (std::pair{QStringLiteral("wersja robocza"), false}));
            EXPECT_TRUE(zdarzenia.contains(QStringLiteral("podpis sprawozdania „Sprawozdanie-101” (Rb-27s) nie potwierdza jego danych"))
                        && zdarzenia.contains(QStringLiteral("wersja robocza (niezatwierdzona)")))
                << zdarzenia.toStdString();
            EXPECT_TRUE(podsumowanie.contains(QStringLiteral("Wczytano sprawozdań: 1 (w tym jako wersje robocze, niezatwierdzone: 1), "
                                                             "odrzucono: 0."))
                        && podsumowanie.contains(QStringLiteral("jednostka „Szkoła Podstawowa nr 1”, REGON 11111111100012"))
                        && podsumowanie.contains(QStringLiteral("wczytano jako wersję roboczą, niezatwierdzoną: podpis sprawozdania"))
                        && !podsumowanie.contains(QStringLiteral("Nie wskazano folderu")))
                << podsumowanie.toStdString();
            usunB(n);
            continue;
        }
        EXPECT_TRUE(zdarzenia.isEmpty()) << zdarzenia.toStdString();
        EXPECT_EQ(wiersze(n), wierszeA);
        EXPECT_EQ(kolumnyWierszy(n), kolumnyA);
        EXPECT_EQ(zatwierdzenieB(n), (std::pair{QStringLiteral("ST101"), true}));
        EXPECT_TRUE(podsumowanie.contains(QStringLiteral("Wczytano sprawozdań: 1, odrzucono: 0."))) << podsumowanie.toStdString();
        // The element stored with the report is the one signed, and the signature verifies on it.
        const QList<QVariantList> x = wierszeSesji(
            QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE IDSPRAW = ? AND TYPPODPISU = 0"), {n});
        ASSERT_EQ(x.size(), 1);
        EXPECT_EQ(x[0][0].toString(), podpisany);
        const QList<PodpisB> p = podpisyB(n);
        ASSERT_EQ(p.size(), 1);
        EXPECT_TRUE(p[0].poprawny);
        EXPECT_FALSE(p[0].wczesniejszy);
        if (plik == QLatin1String("WLASNA.XML"))
            break;
        // The next package into a JST that does not hold the report yet.
        usunB(n);
    }
    // The reload with an amount changed under the same signature.
    wczytaj(QStringLiteral("ZMIENIONA.XML"), true);
    if (HasFatalFailure())
        return;
    const int n = biezacyB();
    ASSERT_NE(n, 0);
    EXPECT_TRUE(wiersze(n).join(QLatin1Char('|')).contains(QStringLiteral(";9201.25;"))) << wiersze(n).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zatwierdzenieB(n), (std::pair{QStringLiteral("wersja robocza"), false}));
    // The report holds the signature of the element it was read from only:
    // the earlier version's is gone, and the new one, of the rows stored
    // now, does not verify.
    QList<PodpisB> p = podpisyB(n);
    ASSERT_EQ(p.size(), 1);
    EXPECT_FALSE(p[0].wczesniejszy);
    EXPECT_FALSE(p[0].poprawny);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW = ? AND TYPPODPISU >= 10"), {n})
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaPaczekInstalacji, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
