// Electronic signatures worked at the keyboard, with a signer of the test's
// own behind the signing layer: the signature window opened from the main
// window for the current approved report, a signature added through the PIN
// dialog (the PIN typed, the card checked: the check's answer reaches the
// wait window through the main window), the certificate shown, the
// signature deleted on the real question; the e-signed printout of a report
// signed by two persons read back from its PDF; the batch window opened from the
// main window, the unsigned reports chosen with a button, signed with one
// PIN entry, handed to the export program, and the main window shown at
// the unit's reports.
#include "OknoProgramu.h"
// The printout watcher needs the widgets the program window brings.
#include "OknaZatwierdzenia.h"

#include "core/Konfiguracja.h"
#include "dispatch/fmPodpis.h"
#include "dispatch/fmPodpisPIN.h"
#include "dispatch/fmPodpisWieluSpr.h"
#include "dispatch/fmSprawdz.h"
#include "platform/sign/Podpisywanie.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"

#include <QCheckBox>
#include <QLabel>
#include <QStandardPaths>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace klawiatura;

class PodpisywaczKlawiatury : public podpis::Podpisywacz {
public:
    QStringList piny;
    int inicjacje = 0;
    std::optional<QByteArray> PodpisFragmentu(const podpis::ProfilPodpisu &profil, const QString &pin, const QByteArray &,
                                              const QString &id) override
    {
        piny << pin;
        return QByteArray("<Podpisz><ds:Signature>") + id.toUtf8() + " " + profil.nazwa.toUtf8() + "</ds:Signature></Podpisz>";
    }
    bool PodpisFragmentuInit(const podpis::ProfilPodpisu &, const QString &) override
    {
        ++inicjacje;
        return true;
    }
    QString OpisBledu() const override { return {}; }
    podpis::WynikWeryfikacji Weryfikuj(const QByteArray &) override
    {
        podpis::WynikWeryfikacji w;
        w.podpisPoprawny = w.certyfikatWazny = w.lancuchZaufany = true;
        w.wlasciciel = QStringLiteral("Jan Kowalski (karta)");
        w.waznyOd = QDate::currentDate().addYears(-1);
        w.waznyDo = QDate::currentDate();   // valid through today
        return w;
    }
    QByteArray CertyfikatPodpisu(const QByteArray &) override { return {}; }
};

class KlawiaturaPodpisu : public OknoProgramu {
protected:
    void SetUp() override
    {
        OknoProgramu::SetUp();
        auto p = std::make_unique<PodpisywaczKlawiatury>();
        m_podpisywacz = p.get();
        podpis::ustawPodpisywacz(std::move(p));
        m_pathMain = Konfiguracja().PathMain;
        QFile ini(QDir(m_folder.path()).filePath(QStringLiteral("podpis.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Profil]\nProfil=Karta Jana|pkcs12|jan.p12\nNazwa=Jan Kowalski\nRola=Kierownik jednostki\n"
                  "Profil1=Karta Anny|pkcs12|anna.p12\nNazwa1=Anna Nowak\nRola1=Główny księgowy\n");
        ini.close();
        m_podpis = Konfiguracja().Podpis;
        m_wielo = Konfiguracja().PokazWieloPodpis;
        Konfiguracja().Podpis = 0;
        Konfiguracja().PokazWieloPodpis = true;
    }
    void TearDown() override
    {
        OknoProgramu::TearDown();
        Konfiguracja().PathMain = m_pathMain;
        Konfiguracja().Podpis = m_podpis;
        Konfiguracja().PokazWieloPodpis = m_wielo;
        podpis::ustawPodpisywacz(nullptr);
    }

    // Unit 1 with an approved revenue report (9901), an approved expenditure
    // report (9902) and an open liabilities report (9903).
    void zRaportami()
    {
        przygotuj({QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("Z")});
        if (HasFatalFailure())
            return;
        // "podpis.ini" of the program folder (the session has read its settings by now).
        Konfiguracja().PathMain = m_folder.path();
        wstawSprawozdanie(9901, "D", 0, 1, QDate(2020, 1, 10));
        wstawSprawozdanie(9902, "W", 0, 1, QDate(2020, 1, 11));
        wstawSprawozdanie(9903, "Z", 0, 1);
        sql("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R4) "
            "VALUES (9901, 1, 7, '111111111', '00000', '19', '4', '0', '801', '80101', '075', '1', 1234.56)");
        biezace().refresh();
        ASSERT_TRUE(biezace().locate("IDSPRAW", 9901));
        oknoGlowne().AktualizujAkcje();
    }

    // Runs `krok` once `warunek` holds, looking every 20 ms without a loop
    // of its own (so that it never holds up a window's loop beneath it).
    void gdy(std::function<bool()> warunek, std::function<void()> krok)
    {
        auto *zegar = new QTimer(&oknoGlowne());
        zegar->setInterval(20);
        QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, warunek = std::move(warunek), krok = std::move(krok)] {
            if (!warunek())
                return;
            zegar->stop();
            zegar->deleteLater();
            krok();
        });
        zegar->start();
    }

    // Answers the PIN dialog when it shows: the second profile chosen with
    // the Down key when asked, the PIN typed, Enter.
    void odpowiedzPin(const QString &pin, bool drugiProfil)
    {
        gdy([] { return qobject_cast<wysylka::TfrmPodpisPIN *>(QApplication::activeModalWidget()) != nullptr; },
            [pin, drugiProfil] {
                auto *d = qobject_cast<wysylka::TfrmPodpisPIN *>(QApplication::activeModalWidget());
                d->activateWindow();
                czekaj(20);
                if (drugiProfil) {
                    d->cbProfil->setFocus();
                    nacisnij(Qt::Key_Down);
                }
                d->edPin->setFocus();
                wpisz(pin);
                nacisnij(Qt::Key_Return);
            });
    }

    int ile(const char *sql, const QVariantList &w = {})
    {
        const auto r = testing_support::wiersze(baza(), QString::fromUtf8(sql), w);
        return r.isEmpty() ? -1 : r[0][0].toInt();
    }

    PodpisywaczKlawiatury *m_podpisywacz = nullptr;
    QTemporaryDir m_folder;
    QString m_pathMain;
    int m_podpis = 1;
    bool m_wielo = false;
};

TEST_F(KlawiaturaPodpisu, SignTheCurrentReportCheckTheCardShowTheCertificateAndDelete)
{
    zRaportami();
    if (HasFatalFailure())
        return;
    bool wykonane = false;
    ASSERT_TRUE(otworzForme<wysylka::TfrmPodpis>("btnPodpis", [&](wysylka::TfrmPodpis &o) {
        EXPECT_EQ(o.lblWersja->text(), QStringLiteral("zatwierdzone"));
        EXPECT_EQ(o.grid->rowCount(), 0);

        // Alt+P: the PIN dialog, the card check answered "Tak"; the wait
        // window gets its answer through the main window and is closed with
        // its "OK" after the holder was shown.
        odpowiedzPin(QStringLiteral("4321"), false);
        odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Użytkownik Jan Kowalski (karta)"), QStringLiteral("OK"));
        gdy(
            [] {
                wysylka::TfrmSprawdz *s = wysylka::TfrmSprawdz::Okno();
                return s && s->btnPrzycisk->text() == QStringLiteral("OK") && !qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            },
            [] { wysylka::TfrmSprawdz::Okno()->btnPrzycisk->click(); });
        o.activateWindow();
        nacisnij(Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return o.grid->rowCount() == 1; }, 15000));
        ASSERT_EQ(o.grid->rowCount(), 1);
        EXPECT_EQ(komorka(o.grid, 0, wysylka::TfrmPodpis::KPodpisujacy), QStringLiteral("Jan Kowalski (karta)"));
        EXPECT_EQ(komorka(o.grid, 0, wysylka::TfrmPodpis::KRola), QStringLiteral("Kierownik jednostki"));
        // The test's card gives no certificate: without the qualified
        // statement of a certificate the signature is not a qualified one.
        EXPECT_EQ(komorka(o.grid, 0, wysylka::TfrmPodpis::KKwalifikowany), QStringLiteral("Nie"));
        EXPECT_EQ(m_podpisywacz->piny, (QStringList{QStringLiteral("4321"), QStringLiteral("4321")}));

        // Alt+C: the certificate of the signature in the wait window.
        o.activateWindow();
        nacisnij(Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([] {
            wysylka::TfrmSprawdz *s = wysylka::TfrmSprawdz::Okno();
            return s && s->btnPrzycisk->text() == QStringLiteral("OK");
        }));
        if (wysylka::TfrmSprawdz *s = wysylka::TfrmSprawdz::Okno()) {
            EXPECT_TRUE(s->lblOpis->text().contains(QStringLiteral("Jan Kowalski (karta)"))) << s->lblOpis->text().toStdString();
            s->btnPrzycisk->click();
        }
        EXPECT_TRUE(czekajNa([] { return wysylka::TfrmSprawdz::Okno() == nullptr; }));

        // Alt+U: the plain question; the last signature takes the XML with it.
        o.activateWindow();
        o.grid->setFocus();
        odpowiedzi->dodaj(QStringLiteral("Usunąć wybrany podpis?"), QStringLiteral("Tak"));
        nacisnij(Qt::Key_U, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return o.grid->rowCount() == 0; }));
        wykonane = true;
    }));
    ASSERT_TRUE(wykonane);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=9901"), 0);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW=9901"), 0);
}

// The e-signed printout of a report signed by its head and, under
// authorisation, by its treasurer: the form opened from the main window,
// its printout read back from the PDF.
TEST_F(KlawiaturaPodpisu, TheESignedPrintoutShowsWhoSigned)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    zRaportami();
    if (HasFatalFailure())
        return;
    for (bool skarbnik : {false, true}) {
        ASSERT_TRUE(otworzForme<wysylka::TfrmPodpis>("btnPodpis", [&](wysylka::TfrmPodpis &o) {
            gdy([] { return qobject_cast<wysylka::TfrmPodpisPIN *>(QApplication::activeModalWidget()) != nullptr; },
                [skarbnik] {
                    auto *d = qobject_cast<wysylka::TfrmPodpisPIN *>(QApplication::activeModalWidget());
                    d->activateWindow();
                    czekaj(20);
                    if (skarbnik) {
                        d->cbProfil->setFocus();
                        nacisnij(Qt::Key_Down);
                        d->chkUpowaznienie->setFocus();
                        nacisnij(Qt::Key_Space);
                    }
                    d->edPin->setFocus();
                    wpisz(QStringLiteral("1234"));
                    nacisnij(Qt::Key_Return);
                });
            odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Nie"));
            o.activateWindow();
            nacisnij(Qt::Key_P, Qt::AltModifier);
            EXPECT_TRUE(czekajNa([&] { return o.grid->rowCount() == (skarbnik ? 2 : 1); }, 15000));
        }));
    }
    ASSERT_EQ(ile("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=9901 AND ZUPOWAZNIENIA=1"), 1);

    // The addressee chosen and the preview written to a PDF as a person would.
    QString tekst;
    ASSERT_TRUE(otworzForme<TfrmInpKlasyfikacji>("BtnInpD", [&](TfrmInpKlasyfikacji &f) {
        ASSERT_NE(f.AkcjaEPodpis, nullptr);
        EXPECT_TRUE(f.AkcjaEPodpis->isEnabled());
        OknaZatwierdzenia okna;
        f.AkcjaEPodpis->trigger();
        EXPECT_TRUE(czekajNa([&] { return okna.pdfZapisany; }, 15000)) << okna.okna.join(QLatin1Char(',')).toStdString();
        tekst = okna.tekst();
    }));
    for (const char *t : {"Dokument podpisany elektronicznie", "Jan Kowalski", "z upoważnienia skarbnika", "Anna Nowak"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
}

TEST_F(KlawiaturaPodpisu, BatchSignsTheUnsignedReportsWithOnePinAndExportsThem)
{
    zRaportami();
    if (HasFatalFailure())
        return;
    // Report 9902 is signed already by Anna Nowak.
    sql("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYPPODPISU, WYEKSPORTOWANY_XML, XMLELEMENTID) "
        "VALUES (900, 9902, 0, '<Rb-28s Id=\"Sprawozdanie-9902\"/>', 'Sprawozdanie-9902')");
    sql("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, ROLA, PODPISUJACY, DATA_WAZNOSCI, ID_SPRAWXML) "
        "VALUES (900, 9902, 'Główny księgowy', 'Anna Nowak', ?, 900)",
        {QDate(2020, 1, 12)});
    // Only these three reports in the period.
    sql("DELETE FROM JBSPRAWOZD WHERE IDSPRAW NOT IN (9901, 9902, 9903)");
    // The main window on its first tab, the units' list.
    QWidget *strona = oknoGlowne().findChild<QWidget *>(QStringLiteral("tsSprawozdania"));
    ASSERT_NE(strona, nullptr);
    for (QTabWidget *t : oknoGlowne().findChildren<QTabWidget *>())
        if (t->indexOf(strona) >= 0)
            t->setCurrentIndex(0);
    ASSERT_FALSE(strona->isVisible());
    bool wykonane = false;
    QStringList uruchomiony;
    ASSERT_TRUE(otworzForme<wysylka::TfmPodWieluSprawozdan>("btnPodpisy", [&](wysylka::TfmPodWieluSprawozdan &o) {
        o.uruchom = [&](const QString &program, const QStringList &argumenty, const QString &) {
            uruchomiony = QStringList{QFileInfo(program).fileName()} + argumenty;
            return true;
        };
        const int j = o.wybor().IndeksJednostki(1);
        ASSERT_GE(j, 0);
        o.PokazJednostke(j);
        ASSERT_EQ(o.gridSprawozdania->rowCount(), 3);

        // Alt+N: the unsigned approved report only.
        o.activateWindow();
        o.gridJednostki->setFocus();
        nacisnij(Qt::Key_N, Qt::AltModifier);
        // A mnemonic clicks its button a moment later, as a click would show.
        EXPECT_TRUE(czekajNa([&] { return o.wybor().ListaEksportu() == QStringLiteral("9901,"); }))
            << o.wybor().ListaEksportu().toStdString();

        // Alt+P: the question, the PIN dialog (the second profile), no card check.
        odpowiedzi->dodaj(QStringLiteral("Czy podpisać wszystkie zaznaczone sprawozdania?"), QStringLiteral("Tak"));
        odpowiedzPin(QStringLiteral("1111"), true);
        odpowiedzi->dodaj(QStringLiteral("Czy sprawdzić kartę?"), QStringLiteral("Nie"));
        nacisnij(Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return m_podpisywacz->piny.size() == 1; }, 15000));
        EXPECT_TRUE(czekajNa([&] { return komorka(o.gridSprawozdania, 0, 6) == QStringLiteral("Anna Nowak"); }));
        EXPECT_EQ(m_podpisywacz->inicjacje, 1);

        // Alt+E: the export program with the ticked reports.
        o.activateWindow();
        nacisnij(Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !uruchomiony.isEmpty(); }));

        // Alt+S: back to the unit's reports in the main window; the window closes.
        o.activateWindow();
        nacisnij(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(czekajNa([&] { return !o.isVisible(); }));
        wykonane = true;
    }));
    EXPECT_TRUE(strona->isVisible());
    EXPECT_EQ(lista().fieldByName(QStringLiteral("ID_JB")).asInteger(), 1);
    ASSERT_TRUE(wykonane);
    ASSERT_EQ(uruchomiony.size(), 3);
    EXPECT_TRUE(uruchomiony[0].startsWith(QStringLiteral("EksportBestia")));
    EXPECT_EQ(uruchomiony[2], QStringLiteral("9901,"));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=9901 AND PODPISUJACY='Anna Nowak' AND ROLA=?",
                  {QStringLiteral("Główny księgowy")}),
              1);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=9903"), 0);
}

} // namespace
