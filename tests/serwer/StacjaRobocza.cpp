// One workstation of the server test: the program's start on the INI file
// the locator names (ORVENA_WELMORA_INI), without windows, with the login
// dialog answered "ADMIN", then the work the case asks for. Messages go to
// the error output and are answered with their default button.
//
//   stacja-robocza instaluj          first start: the installation's JST, a
//                                    budget unit and the first period (19/4)
//   stacja-robocza pracuj N          a start, opening the period 20/1, then N
//                                    saves of a new version of the unit's
//                                    Rb-Z report of 20/1; prints
//                                    "zapisane=<n> odrzucone=<n>"
//   stacja-robocza sprawdz ZAPISANE  the database after the work: the period
//                                    opened once, the ZAPISANE versions of the
//                                    report (and the one its registration
//                                    made), consecutive, the registry on the
//                                    last; nothing half-written
// Ends with 0 when everything went as stated, else 1.
#include "admin/UslugiAdministracji.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/ui/PokazModalnie.h"
#include "core/UslugiSesji.h"
#include "core/Users.h"
#include "core/ZDutils/Zakladka.h"
#include "core/dmMainJB.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "dbupgrade/UslugiBazy.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Statement.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTextStream>
#include <clocale>
#include <cstdio>

namespace {

QTextStream &wyjscie()
{
    static QTextStream s(stderr);
    return s;
}

const int idJst = 7;
const int idJb = 101;

KluczSprawozdania raport()
{
    return KluczSprawozdania{.ID_JST = idJst, .ID_JB = idJb, .okres = OkresSprawozdawczy(Rok{"20"}, KodOkresu{"1"}),
                             .TYPSPR = QStringLiteral("Z")};
}

// The program's start without its main window; the first period is 19/4.
class StartStacji : public TStartProgramu {
protected:
    void przygotujOknoGlowne() override {}
    void poZalogowaniu() override
    {
        if (!Users::Zaloguj(QStringLiteral("ADMIN")))
            throw EAbstractError(QStringLiteral("Logowanie ADMIN nie powiodło się."));
    }
    bool otworzPierwszyOkres() override
    {
        return dmMainJB::dtmMainJB()->OtworzOkres(QStringLiteral("19"), QStringLiteral("4"), false, false, 0, false);
    }
};

// The first-run wizard's answers: a commune, and one budget unit of it.
bool pierwszeUruchomienie()
{
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    db::SqlScript &skrypt = s->sqlMain;
    const struct {
        const char *nazwa, *wartosc;
    } parametry[] = {{"typuzytk", "J"}, {"typjst", "G"}, {"jedb", "T"}, {"regon", "000000000"}, {"wk", "02"},
                     {"pk", "01"}, {"gk", "01"}, {"gt", "1"}, {"pt", "1"}, {"nazwa", "Gmina Testowa"},
                     {"wojewodztwo", "dolnośląskie"}, {"powiat", "bolesławiecki"}, {"gmina", "Bolesławiec"},
                     {"typgminy", "gmina miejska"}};
    for (const auto &p : parametry)
        skrypt.params().paramByName(QString::fromLatin1(p.nazwa)).setAsString(QString::fromUtf8(p.wartosc));
    skrypt.params().paramByName(QStringLiteral("idjst")).setAsInteger(idJst);
    skrypt.execute(0);
    s->DB_JB->execute(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, NAZWA_S, TYP_JB, WK, PK, GK, GT, PT, "
                                     "DPOCZ, DKON) VALUES (?, ?, 1, 'Szkoła Podstawowa nr 1', 'SP 1', 'J', '02', '01', "
                                     "'01', '1', '1', ?, ?)"),
                      {idJb, idJst, QDate(2000, 1, 1), QDate(2099, 12, 31)});
    if (s->DB_JB->inTransaction())
        s->DB_JB->commit();
    return true;
}

bool uruchom()
{
    StartStacji start;
    return start.Uruchom();
}

int pracuj(int saves)
{
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    // Both workstations open the same period at once: it is opened, or this
    // one is told why not; either way the period is there afterwards.
    const bool otwarty = s->OtworzOkres(QStringLiteral("20"), QStringLiteral("1"), false, false, 0, false);
    wyjscie() << "okres 20/1: " << (otwarty ? "otwarty" : "nie otwarty") << Qt::endl;

    int zapisane = 0, odrzucone = 0;
    for (int i = 0; i < saves; ++i) {
        try {
            NaglowkiSprawozdan naglowki(*s->DBi_JB);
            naglowki.dodajNaglowek(raport(), false);
            ++zapisane;
        } catch (const Exception &e) {
            ++odrzucone;
            if (e.message().trimmed().isEmpty())
                throw;   // a refusal without a reason is no clear message
            wyjscie() << "zapis odrzucony: " << e.message() << Qt::endl;
        }
    }
    QTextStream(stdout) << "zapisane=" << zapisane << " odrzucone=" << odrzucone << Qt::endl;
    return 0;
}

int sprawdz(int oczekiwane)
{
    db::Database baza(QStringLiteral("SPRAWDZENIE"));
    baza.setSettings(TdtmMainJB::UstawieniaPolaczenia());
    baza.open();
    int bledy = 0;
    auto oczekuj = [&](bool warunek, const QString &opis) {
        if (!warunek) {
            ++bledy;
            wyjscie() << "BŁĄD: " << opis << Qt::endl;
        }
    };
    const KluczSprawozdania k = raport();
    const QVariantList klucz = {k.ID_JST, k.ID_JB, k.okres.ROK, k.okres.OKRES, k.TYPSPR};
    const QString warunek = QStringLiteral(" WHERE ID_JST=? AND ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=0 AND TYPSPR=? "
                                           "AND PODTYP=0 AND CZAST=0");

    const auto okresy = db::selectRows(baza, QStringLiteral("SELECT OPOTW FROM OKRESD WHERE ROK='20' AND OKRES='1' AND OKRES2=0"));
    oczekuj(okresy.size() == 1, QStringLiteral("okres 20/1 w OKRESD: %1 wierszy").arg(okresy.size()));
    oczekuj(!okresy.isEmpty() && okresy.first().value(0).toString().contains(QLatin1Char('B')),
            QStringLiteral("okres 20/1 bez znacznika B"));
    const int jednostki = db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE ROK='20' AND OKRES='1' AND OKRES2=0 "
                                                          "AND ID_JB=?"),
                                     {idJb})
                              .toInt();
    oczekuj(jednostki == 1, QStringLiteral("jednostka w okresie 20/1: %1 wierszy").arg(jednostki));

    const auto wersje = db::selectRows(baza, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWOZD") + warunek
                                                 + QStringLiteral(" ORDER BY WERSJA"),
                                       klucz);
    // Every save reported done is there; besides them only the registration
    // the opening of the period made (the working version -1).
    oczekuj(wersje.size() == oczekiwane || wersje.size() == oczekiwane + 1,
            QStringLiteral("wersji sprawozdania: %1, zapisów zgłoszonych jako udane: %2").arg(wersje.size()).arg(oczekiwane));
    for (int i = 0; i < wersje.size(); ++i)
        oczekuj(wersje[i].value(0).toInt() == i - 1, QStringLiteral("wersja nr %1 to %2").arg(i).arg(wersje[i].value(0).toInt()));
    const auto rejestr = db::selectRows(baza, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWAKT") + warunek, klucz);
    oczekuj(rejestr.size() == (wersje.isEmpty() ? 0 : 1), QStringLiteral("wierszy rejestru: %1").arg(rejestr.size()));
    if (!rejestr.isEmpty() && !wersje.isEmpty()) {
        oczekuj(rejestr.first().value(0).toInt() == wersje.last().value(0).toInt(), QStringLiteral("rejestr nie na ostatniej wersji"));
        oczekuj(rejestr.first().value(1).toInt() == wersje.last().value(1).toInt(), QStringLiteral("rejestr wskazuje inny nagłówek"));
    }
    QTextStream(stdout) << (bledy == 0 ? "baza spójna" : "baza NIESPÓJNA") << Qt::endl;
    return bledy == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("orvena-jb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvena"));
    const QStringList a = QCoreApplication::arguments();
    const QString tryb = a.value(1);
    if (tryb != QLatin1String("instaluj") && tryb != QLatin1String("pracuj") && tryb != QLatin1String("sprawdz")) {
        wyjscie() << "Użycie: stacja-robocza instaluj | pracuj N | sprawdz ZAPISANE" << Qt::endl;
        return 2;
    }
    // The program's INI file is the locator's entry of "orvena-jb".
    Konfiguracja().NazwaProgramu = QStringLiteral("orvena-jb");

    const ui::DialogServiceOverride dialogi(std::make_shared<ui::ConsoleDialogService>(
        [](const QString &, const QString &tekst) { return QStringLiteral("KOMUNIKAT: ") + tekst; }));
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { Main::ZatrzymajProgram(komunikat); });
    ZarejestrujUslugiBazy();
    ZarejestrujUslugiAdministracji();
    uslugi().daj<UslugiSesji>().PierwszeUruchomienie = pierwszeUruchomienie;
    UstawPokazywanieModalne([](QDialog &okno) {
        if (auto *logowanie = qobject_cast<TfrmUserPass *>(&okno)) {
            logowanie->eUser->setText(QStringLiteral("ADMIN"));
            return int(QDialog::Accepted);
        }
        wyjscie() << "okno: " << okno.windowTitle() << Qt::endl;
        return int(QDialog::Rejected);
    });

    int wynik = 1;
    try {
        if (tryb == QLatin1String("sprawdz")) {
            Konfiguracja().CzytajKonfiguracje();
            wynik = sprawdz(a.value(2).toInt());
        } else if (!uruchom()) {
            wyjscie() << "Uruchomienie nie powiodło się." << Qt::endl;
        } else {
            wynik = tryb == QLatin1String("pracuj") ? pracuj(a.value(2).toInt()) : 0;
        }
    } catch (const Exception &e) {
        wyjscie() << "BŁĄD: " << e.message() << Qt::endl;
    } catch (const std::exception &e) {
        wyjscie() << "BŁĄD: " << e.what() << Qt::endl;
    }
    UstawPokazywanieModalne(nullptr);
    dmMainJB::ZwolnijDtmMainJB();
    ZDutils::UstawZatrzymanieProgramu(nullptr);
    return wynik;
}
