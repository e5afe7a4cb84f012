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
//   stacja-robocza jednostki         prints the units and pseudo-units of the
//                                    database and of the first period's unit
//                                    list, one per line (to compare two storages)
//   stacja-robocza dodaj NAZWA       a start with the main window; "Zarządzanie
//                                    Jednostkami" → "Dodaj jednostkę" through
//                                    their windows, a unit NAZWA added; it must
//                                    be in the window's unit chooser at once,
//                                    and choosing it there makes it the session's;
//                                    then the budget unit's Rb-27S of 20/1 saved
//   stacja-robocza czekaj NAZWA PLIK a start with the main window on the budget
//                                    unit, whose Rb-27S of 20/1 its report list
//                                    shows as "Brak"; "gotowa" printed; once the
//                                    file PLIK exists the unit list's "↻" is
//                                    pressed, after which the chooser must offer
//                                    NAZWA and the list the Rb-27S saved
//   stacja-robocza przerwa okno|formularz|odciecie FOLDER [JEDNOSTKA]
//                                    a start with the main window on the budget
//                                    unit (or the unit JEDNOSTKA, for "okno",
//                                    whose launchers open that unit's reports
//                                    and leave the budget unit's to the form)
//                                    while the test stops, restarts and
//                                    starts the server under it, step by step:
//                                    "gotowa N" printed when step N is done, the
//                                    next one begun once the file FOLDER/krokN+1
//                                    exists (1: the server was restarted, 2: it
//                                    is stopped, 3: it runs again). "okno": "↻"
//                                    at each step; the first tells the break and
//                                    works, the second says in words that the
//                                    server is not reached (within the wait),
//                                    the third works, and every launcher on.
//                                    "formularz": its Rb-27S open with a row
//                                    keyed and not saved; "Zamknij" at step 1
//                                    saves it and tells the break; the form
//                                    opened again with a second row keyed,
//                                    "Zamknij" at step 2 is refused saying that
//                                    the report was not saved, the form stays
//                                    with the row, and at step 3 saves it.
//                                    "odciecie": the main window reaches the
//                                    server through a relay that stops
//                                    forwarding before step 1 and forwards
//                                    again before step 2: "↻" at step 1 shows
//                                    the wait window (the moment printed:
//                                    "okno czekania po N ms") and then says
//                                    that the server was not reached within
//                                    10 s ("komunikat po N ms"); at step 2 it
//                                    works without a word.
//   stacja-robocza odmowa pierwsza|druga FOLDER
//                                    two workstations on the budget unit's
//                                    Rb-27S of 20/1: "pierwsza" keeps it open
//                                    with a row keyed ("gotowa 0"), "druga"
//                                    saves it with a row of its own once
//                                    FOLDER/druga1 exists ("gotowa 1"); then
//                                    (FOLDER/krok1) the first one's "↻" is
//                                    refused, asks, loads the stored version and
//                                    lists the row keyed there ("gotowa 1"); a
//                                    second row keyed, the other's second save
//                                    (FOLDER/druga2, "gotowa 2"), and
//                                    (FOLDER/krok2) the first one's window
//                                    closed: refused, asked, the row listed, the
//                                    form closed; then "Koniec" ends it
//   stacja-robocza zatwierdzenie FOLDER [doszedl]
//                                    the Rb-27S with a row keyed ("gotowa 0"),
//                                    "Zamknij" while the test holds the commit
//                                    on the server and kills it there: told
//                                    that nothing was saved ("gotowa 1"), and
//                                    "Zamknij" again saves the row; "doszedl":
//                                    the server commits it after the connection
//                                    broke: told as saved, the form closed, the
//                                    next save stored
//                                    The print templates and rules of the source
//                                    tree ORVENA_SOURCE_DIR, when set
// The wait window's texts go to the error output ("okno czekania: ..."; in
// "przerwa okno" and "przerwa formularz" the program's own window shows).
// Ends with 0 when everything went as stated, else 1.
#include "admin/UslugiAdministracji.h"
#include "app/uslugi/UslugiProgramu.h"
#include "admin/fmWizDodajJB.h"
#include "admin/fmZarzadzJB.h"
#include "core/ui/WizardNotebook.h"
#include "shell/MainForm.h"
#include "core/CzekanieNaBaze.h"
#include "core/Appex.h"
#include "core/Konfiguracja.h"
#include "core/fmCzekajObliczenia.h"
#include "core/Main.h"
#include "core/ui/PokazModalnie.h"
#include "core/UslugiSesji.h"
#include "core/Users.h"
#include "core/ZDutils/Zakladka.h"
#include "core/dmMainJB.h"
#include "shell/PrzyciskiGlowne.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "dbupgrade/UslugiBazy.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Statement.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ScriptedDialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QTextStream>
#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {

QTextStream &wyjscie()
{
    static QTextStream s(stderr);
    return s;
}

// The installation's JST: the urban commune Bolesławiec of the dictionary.
const int idJst = 201011;
const int idJb = 101;

KluczSprawozdania raport(const QString &typ = QStringLiteral("Z"))
{
    return KluczSprawozdania{.ID_JST = idJst, .ID_JB = idJb, .okres = OkresSprawozdawczy(Rok{"20"}, KodOkresu{"1"}),
                             .TYPSPR = typ};
}

// The report the other workstation's list must show once saved: the budget unit's Rb-27S.
const QString typRaportuListy = QStringLiteral("D");
const QString nazwaRaportuListy = QStringLiteral("Rb-27S");

// The exception log, in the user's data folder as the program keeps it
// until the configuration names another.
TAppException *dziennik()
{
    static TAppException *d = [] {
        auto *l = new TAppException(QCoreApplication::instance());
        l->setUserName(QStringLiteral("Not Defined"));
        const QString folder = TKonfiguracja::KatalogDanychUzytkownika();
        QDir().mkpath(folder);
        l->setErrorLog(QDir(folder).filePath(QStringLiteral("except.log")));
        return l;
    }();
    return d;
}

// The program's start, without its main window unless asked for one; the
// first period is 19/4.
class StartStacji : public TStartProgramu {
public:
    explicit StartStacji(bool zOknem = false) : TStartProgramu(dziennik()), m_zOknem(zOknem) {}

protected:
    void przygotujOknoGlowne() override
    {
        if (m_zOknem)
            TStartProgramu::przygotujOknoGlowne();
    }
    void poZalogowaniu() override
    {
        if (m_zOknem) {
            TStartProgramu::poZalogowaniu();
            return;
        }
        if (!Users::Zaloguj(QStringLiteral("ADMIN")))
            throw EAbstractError(QStringLiteral("Logowanie ADMIN nie powiodło się."));
    }
    bool otworzPierwszyOkres() override
    {
        return dmMainJB::dtmMainJB()->OtworzOkres(QStringLiteral("19"), QStringLiteral("4"), false, false, 0, false);
    }

private:
    bool m_zOknem;
};

// The first-run wizard's answers: a commune, and one budget unit of it.
bool pierwszeUruchomienie()
{
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    db::SqlScript &skrypt = s->sqlMain;
    const struct {
        const char *nazwa, *wartosc;
    } parametry[] = {{"typuzytk", "J"}, {"typjst", "G"}, {"jedb", "T"}, {"regon", "000000000"}, {"wk", "02"},
                     {"pk", "01"}, {"gk", "01"}, {"gt", "1"}, {"pt", "1"}, {"nazwa", "Bolesławiec"},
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

// The names the main window's unit chooser offers.
QStringList wyborJednostek(const TMainForm &okno)
{
    QStringList nazwy;
    for (int i = 0; i < okno.lcNazwajedn->count(); ++i)
        nazwy << okno.lcNazwajedn->itemText(i).trimmed();
    return nazwy;
}

// The unit chosen in the main window's chooser as a person chooses it.
bool wybierzJednostke(TMainForm &okno, const QString &jednostka)
{
    const int i = int(wyborJednostek(okno).indexOf(jednostka));
    if (i < 0) {
        wyjscie() << "BŁĄD: brak jednostki \"" << jednostka << "\" w wyborze jednostek" << Qt::endl;
        return false;
    }
    okno.lcNazwajedn->setCurrentIndex(i);
    emit okno.lcNazwajedn->activated(i);
    return true;
}

int jednostki()
{
    TdtmMainJB *s = dmMainJB::dtmMainJB();
    QTextStream out(stdout);
    const auto wypisz = [&](const char *tabela, const QString &sql) {
        for (const QVariantList &w : db::selectRows(*s->DB_JB, sql)) {
            QStringList pola;
            for (const QVariant &v : w)
                pola << (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v.toDate().toString(Qt::ISODate)
                                                                                            : v.toString().trimmed());
            out << tabela << ' ' << pola.join(QLatin1Char('|')) << Qt::endl;
        }
    };
    wypisz("JBDOP", QStringLiteral("SELECT ID_JB, ID_JST, HISTORIA, URZAD, TYP_JB, EDYCJA, WK, PK, GK, GT, PT, DPOCZ, DKON FROM JBDOP "
                                   "ORDER BY ID_JB, HISTORIA"));
    wypisz("JBOBS", QStringLiteral("SELECT ID_JB, ID_JST, NAZWA, TYP_JB FROM JBOBS WHERE ROK='19' AND OKRES='4' ORDER BY ID_JB"));
    return 0;
}

// What the main window's report list ("Sprawozdania") shows of the report
// named `nazwa`: its version and state as "Wersja|Stan"; empty when not listed.
QString raportNaLiscie(const TMainForm &okno, const QString &nazwa)
{
    const auto *siatka = okno.findChild<QTableView *>(QStringLiteral("GridSprawozdania1"));
    const QAbstractItemModel *m = siatka ? siatka->model() : nullptr;
    if (!m)
        return {};
    const auto kolumna = [m](const QString &naglowek) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == naglowek)
                return c;
        return -1;
    };
    const int nazwy = kolumna(QStringLiteral("Wykaz aktualnych sprawozdań")), wersja = kolumna(QStringLiteral("Wersja")),
              stan = kolumna(QStringLiteral("Stan"));
    if (nazwy < 0 || wersja < 0 || stan < 0)
        return {};
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, nazwy).data().toString().trimmed() == nazwa)
            return m->index(r, wersja).data().toString().trimmed() + QLatin1Char('|') + m->index(r, stan).data().toString().trimmed();
    return {};
}

// Waits, with the event loop running, until `warunek` holds or `ms` went by.
bool czekajNa(const std::function<bool()> &warunek, qint64 ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// "Zarządzanie Jednostkami" of the main window, then "Dodaj jednostkę" in it:
// the wizard gets the name and a REGON and is finished, the management
// window closed with "Zamknij". The main window's own wrappers then rebuild
// its unit list.
int dodaj(TMainForm &okno, const QString &nazwa)
{
    int bledy = 0;
    UstawPokazywanieModalne([&](QDialog &d) {
        if (auto *z = qobject_cast<TfrmZarzadzJB *>(&d)) {
            auto *dodaj = z->findChild<QPushButton *>(QStringLiteral("btnDodaj"));
            if (!dodaj) {
                ++bledy;
                wyjscie() << "BŁĄD: brak przycisku \"Dodaj jednostkę\"" << Qt::endl;
                return int(QDialog::Rejected);
            }
            dodaj->click();
            z->ZamknijClick();
            return z->result();
        }
        if (auto *w = qobject_cast<TfrmWizDodajJB *>(&d)) {
            w->edURZAD->setText(nazwa);
            w->edREGON->setText(QStringLiteral("123456785"));
            w->wzrdDodajJB->NextClick();
            w->wzrdDodajJB->NextClick();
            return w->result();
        }
        if (auto *logowanie = qobject_cast<TfrmUserPass *>(&d)) {
            logowanie->eUser->setText(QStringLiteral("ADMIN"));
            return int(QDialog::Accepted);
        }
        wyjscie() << "okno: " << d.windowTitle() << Qt::endl;
        return int(QDialog::Rejected);
    });
    okno.UruchomPrzycisk(QStringLiteral("BtnWymDan"));
    const QStringList nazwy = wyborJednostek(okno);
    wyjscie() << "wybór jednostek: " << nazwy.join(QStringLiteral(" | ")) << Qt::endl;
    const int i = int(nazwy.indexOf(nazwa));
    if (i < 0) {
        wyjscie() << "BŁĄD: dodanej jednostki \"" << nazwa << "\" nie ma w wyborze jednostek okna głównego" << Qt::endl;
        return 1;
    }
    // Chosen in the chooser as a person chooses it.
    okno.lcNazwajedn->setCurrentIndex(i);
    emit okno.lcNazwajedn->activated(i);
    const int id = db::scalar(*dmMainJB::dtmMainJB()->DB_JB, QStringLiteral("SELECT MAX(ID_JB) FROM JBDOP WHERE URZAD = ?"), {nazwa})
                       .toInt();
    const int wybrana = dmMainJB::dtmMainJB()->MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger();
    if (id <= 0 || wybrana != id) {
        wyjscie() << "BŁĄD: po wyborze jednostki sesja ma ID_JB " << wybrana << ", dodana ma " << id << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "dodana=" << id << Qt::endl;
    // The budget unit's Rb-27S saved, for the other workstation's report list.
    NaglowkiSprawozdan naglowki(*dmMainJB::dtmMainJB()->DBi_JB);
    naglowki.dodajNaglowek(raport(typRaportuListy), false);
    QTextStream(stdout) << "zapisane " << nazwaRaportuListy << Qt::endl;
    return bledy == 0 ? 0 : 1;
}

// Another workstation's main window: after the file appears, "↻" of its unit list.
int czekaj(TMainForm &okno, const QString &nazwa, const QString &plik)
{
    // The budget unit chosen, its report list on the period 20/1.
    const QString jednostka = QStringLiteral("Szkoła Podstawowa nr 1");
    if (!wybierzJednostke(okno, jednostka))
        return 1;
    const QString przed = raportNaLiscie(okno, nazwaRaportuListy);
    wyjscie() << nazwaRaportuListy << " na liście sprawozdań przed odświeżeniem: " << przed << Qt::endl;
    if (dmMainJB::OkresSesji() != QLatin1String("1") || dmMainJB::RokSesji() != QLatin1String("20") || !przed.endsWith(QLatin1String("|Brak"))) {
        wyjscie() << "BŁĄD: lista sprawozdań okresu " << dmMainJB::RokSesji() << '/' << dmMainJB::OkresSesji()
                  << " nie pokazuje " << nazwaRaportuListy << " jako \"Brak\"" << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "gotowa" << Qt::endl;
    // The other workstation's work may take long on a busy machine.
    if (!czekajNa([&] { return QFileInfo::exists(plik); }, 15 * 60000)) {
        wyjscie() << "BŁĄD: nie doczekano się pliku " << plik << Qt::endl;
        return 1;
    }
    auto *odswiez = okno.findChild<QToolButton *>(QStringLiteral("nbRefresh"));
    if (!odswiez || !odswiez->isEnabled()) {
        wyjscie() << "BŁĄD: przycisk \"↻\" listy jednostek niedostępny" << Qt::endl;
        return 1;
    }
    odswiez->click();
    const bool jest = czekajNa([&] { return wyborJednostek(okno).contains(nazwa); });
    wyjscie() << "wybór jednostek po odświeżeniu: " << wyborJednostek(okno).join(QStringLiteral(" | ")) << Qt::endl;
    if (!jest) {
        wyjscie() << "BŁĄD: jednostki \"" << nazwa << "\" dodanej na innej stacji nie ma w wyborze po odświeżeniu" << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "widoczna" << Qt::endl;
    // The report the other workstation saved: on the list at once, as saved.
    const QString po = raportNaLiscie(okno, nazwaRaportuListy);
    wyjscie() << nazwaRaportuListy << " na liście sprawozdań po odświeżeniu: " << po << Qt::endl;
    if (okno.lcNazwajedn->currentText().trimmed() != jednostka || po != QLatin1String("Pierwotne|Otwarte")) {
        wyjscie() << "BŁĄD: po \"↻\" lista sprawozdań jednostki \"" << okno.lcNazwajedn->currentText().trimmed()
                  << "\" pokazuje " << nazwaRaportuListy << " jako \"" << po << "\", a inna stacja zapisała go" << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "sprawozdanie widoczne" << Qt::endl;
    return 0;
}

// ---- the server restarted and stopped under a running workstation -------------------------------------

// The messages shown, recorded (and answered as Enter answers them).
class KomunikatyStacji : public ui::ScriptedDialogService {
public:
    // Questions whose text has one of these get "Tak" (the others their default).
    QStringList tak;

protected:
    ui::Button showMessage(const ui::MessageRequest &r) override
    {
        wyjscie() << "KOMUNIKAT: " << r.text << Qt::endl;
        for (const QString &t : tak)
            if (r.text.contains(t) && r.buttons.contains(ui::Button::Yes)) {
                answer(ui::Button::Yes);
                break;
            }
        return ui::ScriptedDialogService::showMessage(r);
    }
};

// What tells a failure of the connection or the engine's own words (the
// program's messages are Polish).
bool bladPolaczenia(const QString &tekst)
{
    for (const char *slowo : {"connection", "Error", "SQL", "Połączenie z serwerem", "-902"})
        if (tekst.contains(QString::fromUtf8(slowo), Qt::CaseInsensitive))
            return true;
    return false;
}

class Przerwa {
public:
    Przerwa(TMainForm &okno, QString folder) : m_okno(okno), m_folder(std::move(folder)) {}

    // The messages shown since the last call.
    QStringList nowe()
    {
        const QStringList t = m_komunikaty->texts();
        const QStringList n = t.mid(m_przeczytane);
        m_przeczytane = int(t.size());
        return n;
    }
    void gotowa(int krok) { QTextStream(stdout) << "gotowa " << krok << Qt::endl; }
    // What the user is told of the break repaired.
    static QString przywrocone()
    {
        return QStringLiteral("Połączenie z serwerem bazy danych (%1) zostało przerwane (serwer mógł zostać uruchomiony "
                              "ponownie). Program połączył się z serwerem ponownie")
            .arg(db::serverOfPath(TdtmMainJB::UstawieniaPolaczenia().path));
    }
    bool czekajNaKrok(int krok)
    {
        const QString plik = m_folder + QStringLiteral("/krok") + QString::number(krok);
        if (czekajNa([&] { return QFileInfo::exists(plik); }, 15 * 60000))
            return true;
        blad(QStringLiteral("nie doczekano się pliku ") + plik);
        return false;
    }
    void blad(const QString &opis)
    {
        ++m_bledy;
        wyjscie() << "BŁĄD: " << opis << Qt::endl;
    }
    // One of the messages has one of `teksty`; each tells the break in
    // Polish, without the engine's words or a statement (but for the
    // server's answer to a connection that could not be opened anew, which
    // closes the message).
    void oczekuj(const QStringList &komunikaty, const QStringList &teksty, const QString &kiedy)
    {
        bool jest = false;
        for (const QString &k : komunikaty) {
            for (const QString &t : teksty)
                jest = jest || k.contains(t);
            if (!k.contains(QStringLiteral("Połączenie z serwerem bazy danych")))
                blad(kiedy + QStringLiteral(": komunikat inny niż o przerwanym połączeniu: ") + k);
            const QString slowa = k.section(QStringLiteral("Odpowiedź serwera:"), 0, 0);
            for (const char *obce : {"Error", "SELECT", "-902", "connection"})
                if (slowa.contains(QLatin1String(obce), Qt::CaseInsensitive))
                    blad(kiedy + QStringLiteral(": komunikat z tekstem serwera albo instrukcją SQL: ") + k);
        }
        if (!jest)
            blad(kiedy + QStringLiteral(": nie powiedziano: ") + teksty.join(QStringLiteral(" | ")));
    }
    void odswiez()
    {
        auto *przycisk = m_okno.findChild<QToolButton *>(QStringLiteral("nbRefresh"));
        if (!przycisk || !przycisk->isEnabled()) {
            blad(QStringLiteral("przycisk \"↻\" listy jednostek niedostępny"));
            return;
        }
        przycisk->click();
        QCoreApplication::processEvents();
    }
    // The chooser still offers the budget unit.
    void oczekujJednostki(const QString &kiedy)
    {
        if (!wyborJednostek(m_okno).contains(QStringLiteral("Szkoła Podstawowa nr 1")))
            blad(kiedy + QStringLiteral(": wybór jednostek bez jednostki budżetowej: ") + wyborJednostek(m_okno).join(QStringLiteral(" | ")));
    }

    // Every launcher of the main window with an opener, enabled: its window
    // opens and goes (modal windows are closed as Esc closes them), and no
    // message tells a failure of the connection.
    void launchery()
    {
        int uruchomione = 0;
        for (const PrzyciskiGlowne::Przycisk &p : PrzyciskiGlowne::Przyciski()) {
            if (PrzyciskiGlowne::WlasnaAkcja(p))
                continue;
            QPushButton *b = m_okno.przycisk(p.kontrolka);
            if (!b || !b->isEnabled() || !b->isVisibleTo(&m_okno))
                continue;
            m_okna.clear();
            QElapsedTimer czas;
            czas.start();
            m_okno.UruchomPrzycisk(p.kontrolka);
            QCoreApplication::processEvents();
            ++uruchomione;
            const QStringList k = nowe();
            wyjscie() << "launcher " << p.kontrolka << " (" << QString(p.napis).remove(QLatin1Char('&')) << "): "
                      << czas.elapsed() << " ms, okna: " << m_okna.join(QStringLiteral(" | ")) << Qt::endl;
            for (const QString &t : k)
                if (bladPolaczenia(t))
                    blad(QStringLiteral("launcher ") + p.kontrolka + QStringLiteral(" po przerwie: ") + t);
        }
        QTextStream(stdout) << "launchery=" << uruchomione << Qt::endl;
        if (uruchomione == 0)
            blad(QStringLiteral("żaden launcher nie był dostępny"));
    }

    // "okno": "↻" at each step.
    int okno()
    {
        gotowa(0);
        if (!czekajNaKrok(1))
            return 1;
        // The server was restarted: "↻" works, and the break is told.
        odswiez();
        czekajNa([&] { return !m_komunikaty->texts().mid(m_przeczytane).isEmpty(); }, 5000);
        oczekuj(nowe(), {przywrocone()}, QStringLiteral("\"↻\" po ponownym uruchomieniu serwera"));
        oczekujJednostki(QStringLiteral("\"↻\" po ponownym uruchomieniu serwera"));
        gotowa(1);
        if (!czekajNaKrok(2))
            return 1;
        // The server is stopped: "↻" says so in words, within the wait.
        QElapsedTimer czas;
        czas.start();
        odswiez();
        const qint64 ms = czas.elapsed();
        wyjscie() << "\"↻\" przy zatrzymanym serwerze: " << ms << " ms" << Qt::endl;
        if (ms > 30000)
            blad(QStringLiteral("\"↻\" przy zatrzymanym serwerze trwał %1 ms").arg(ms));
        oczekuj(nowe(), {QStringLiteral("nie udało się nawiązać go ponownie")}, QStringLiteral("\"↻\" przy zatrzymanym serwerze"));
        gotowa(2);
        if (!czekajNaKrok(3))
            return 1;
        // The server runs again: every launcher works without another word
        // (the first one is the first action since the server came back),
        // and so does "↻".
        launchery();
        odswiez();
        for (const QString &k : nowe())
            blad(QStringLiteral("\"↻\" po uruchomieniu serwera: ") + k);
        oczekujJednostki(QStringLiteral("\"↻\" po uruchomieniu serwera"));
        QTextStream(stdout) << (m_bledy == 0 ? "okno działa" : "okno NIE DZIAŁA") << Qt::endl;
        return m_bledy == 0 ? 0 : 1;
    }

    // The keyed rows of the budget unit's Rb-27S of 20/1 as stored (not its
    // sums): "DZIAL/ROZDZIAL/PAR/PAR4 R1 R2" each.
    QStringList zapisane()
    {
        QStringList w;
        const auto wiersze = db::selectRows(*dmMainJB::dtmMainJB()->DB_JB,
                                            QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL, R.PAR, R.PAR4, R.R1, R.R2 FROM JBD2 R JOIN JBSPRAWOZD S "
                                                           "ON S.IDSPRAW = R.IDSPRAW WHERE R.STATUS = '0' AND S.ID_JB = ? AND S.ROK = '20' "
                                                           "AND S.OKRES = '1' AND S.TYPSPR = 'D' ORDER BY R.PAR"),
                                            {idJb});
        for (const QVariantList &r : wiersze)
            w << QStringLiteral("%1/%2/%3/%4 %5 %6")
                     .arg(r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                          r.value(3).toString().trimmed(), QString::number(r.value(4).toDouble(), 'f', 2),
                          QString::number(r.value(5).toDouble(), 'f', 2));
        return w;
    }

    // A row keyed into the form and left unsaved (the row being keyed).
    static void wpisz(TfrmInpKlasyfikacji &f, const QString &par, double plan, double naleznosci)
    {
        db::MemTable *w = f.Wiersze();
        w->append();
        w->fieldByName(QStringLiteral("DZIAL")).setAsString(QStringLiteral("801"));
        w->fieldByName(QStringLiteral("ROZDZIAL")).setAsString(QStringLiteral("80101"));
        w->fieldByName(QStringLiteral("PAR")).setAsString(par);
        w->fieldByName(QStringLiteral("PAR4")).setAsString(QStringLiteral("0"));
        w->fieldByName(QStringLiteral("R1")).setAsFloat(plan);
        w->fieldByName(QStringLiteral("R2")).setAsFloat(naleznosci);
    }
    static bool zamknij(TfrmInpKlasyfikacji &f)
    {
        for (QAbstractButton *b : f.findChildren<QAbstractButton *>())
            if (b->window() == &f && b->text().remove(QLatin1Char('&')) == QLatin1String("Zamknij") && b->isEnabled()) {
                b->click();
                QCoreApplication::processEvents();
                return true;
            }
        return false;
    }

    // "formularz": the Rb-27S open under the break.
    int formularz()
    {
        // The form opened twice (the second time with a second row keyed),
        // and the rows stored after each.
        const QList<QStringList> zapisanePo = {
            {QStringLiteral("801/80101/083/0 2500.00 2000.00")},
            {QStringLiteral("801/80101/069/0 100.00 50.00"), QStringLiteral("801/80101/083/0 2500.00 2000.00")}};
        for (int i = 0; i < zapisanePo.size(); ++i) {
            if (!wFormularzu([&](TfrmInpKlasyfikacji &f) { i == 0 ? formularzPierwszy(f) : formularzDrugi(f); }))
                return 1;
            const QStringList w = zapisane();
            wyjscie() << "zapisane po zamknięciu formularza otwartego po raz " << i + 1 << ": " << w.join(QStringLiteral(", "))
                      << Qt::endl;
            if (w != zapisanePo.at(i))
                blad(QStringLiteral("wiersze wpisane w formularzu otwartym po raz %1 nie zostały zapisane").arg(i + 1));
        }
        UstawPokazywanieModalne(nullptr);
        QTextStream(stdout) << (m_bledy == 0 ? "formularz zapisany" : "formularz NIE ZAPISANY") << Qt::endl;
        return m_bledy == 0 ? 0 : 1;
    }
    void formularzPierwszy(TfrmInpKlasyfikacji &f)
    {
        wpisz(f, QStringLiteral("083"), 2500, 2000);
        nowe();
        gotowa(0);
        if (!czekajNaKrok(1))
            return;
        // The server was restarted: "Zamknij" saves, and the break is told.
        if (!zamknij(f))
            blad(QStringLiteral("brak przycisku \"Zamknij\""));
        czekajNa([&] { return !m_komunikaty->texts().mid(m_przeczytane).isEmpty(); }, 5000);
        oczekuj(nowe(), {przywrocone()}, QStringLiteral("\"Zamknij\" po ponownym uruchomieniu serwera"));
    }
    void formularzDrugi(TfrmInpKlasyfikacji &f)
    {
        nowe();
        if (f.Wiersze()->recordCount() != 1)
            blad(QStringLiteral("formularz otwarty ponownie ma %1 wierszy").arg(f.Wiersze()->recordCount()));
        wpisz(f, QStringLiteral("069"), 100, 50);
        gotowa(1);
        if (!czekajNaKrok(2))
            return;
        // The server is stopped: "Zamknij" says what was not saved; the form stays with the row.
        zamknij(f);
        oczekuj(nowe(), {QStringLiteral("Sprawozdanie nie zostało zapisane; dane wprowadzone w formularzu pozostały w nim.")},
                QStringLiteral("\"Zamknij\" przy zatrzymanym serwerze"));
        if (!f.isVisible())
            blad(QStringLiteral("formularz zamknął się, choć zapis się nie udał"));
        if (f.Wiersze()->recordCount() != 2)
            blad(QStringLiteral("po odmowie zapisu formularz ma %1 wierszy").arg(f.Wiersze()->recordCount()));
        gotowa(2);
        if (!czekajNaKrok(3))
            return;
        // The server runs again: "Zamknij" saves, without another word.
        zamknij(f);
        for (const QString &k : nowe())
            blad(QStringLiteral("\"Zamknij\" po uruchomieniu serwera: ") + k);
    }

    // "odciecie": "↻" while the network to the server is cut and after.
    int odciecie()
    {
        gotowa(0);
        if (!czekajNaKrok(1))
            return 1;
        // Nothing comes back from the server: the wait window shows, the
        // message follows the promised wait, and the program's thread is
        // not held for the whole cut.
        oknoCzekania() = -1;
        QElapsedTimer czas;
        czas.start();
        poczatekOdciecia() = &czas;
        odswiez();
        const qint64 ms = czas.elapsed();
        poczatekOdciecia() = nullptr;
        QTextStream(stdout) << "okno czekania po " << oknoCzekania() << " ms" << Qt::endl;
        QTextStream(stdout) << "komunikat po " << ms << " ms" << Qt::endl;
        if (oknoCzekania() < 0)
            blad(QStringLiteral("\"↻\" bez odpowiedzi serwera nie pokazał okna czekania"));
        oczekuj(nowe(), {QStringLiteral("nie udało się nawiązać go ponownie w ciągu 10 s")},
                QStringLiteral("\"↻\" przy odciętej sieci"));
        gotowa(1);
        if (!czekajNaKrok(2))
            return 1;
        // The network back: "↻" works without another word.
        odswiez();
        for (const QString &k : nowe())
            blad(QStringLiteral("\"↻\" po przywróceniu sieci: ") + k);
        oczekujJednostki(QStringLiteral("\"↻\" po przywróceniu sieci"));
        QTextStream(stdout) << (m_bledy == 0 ? "odciecie: okno działa" : "odciecie: okno NIE DZIAŁA") << Qt::endl;
        return m_bledy == 0 ? 0 : 1;
    }
    // When the wait window first showed (ms since poczatekOdciecia; -1: not yet).
    static qint64 &oknoCzekania()
    {
        static qint64 ms = -1;
        return ms;
    }
    static QElapsedTimer *&poczatekOdciecia()
    {
        static QElapsedTimer *t = nullptr;
        return t;
    }

    // ---- a save refused over another workstation's save ------------------------------------------

    // The paragraphs of the form's rows and of the stored ones, in order.
    static QStringList paragrafyFormularza(TfrmInpKlasyfikacji &f)
    {
        QStringList p;
        db::MemTable *w = f.Wiersze();
        if (w->isEditing())
            w->post();
        for (int r = 0; r < w->recordCount(); ++r)
            p << w->rowValue(r, w->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed();
        std::sort(p.begin(), p.end());
        return p;
    }
    QStringList paragrafyZapisane()
    {
        QStringList p;
        for (const QString &w : zapisane())
            p << w.section(QLatin1Char('/'), 2, 2);
        std::sort(p.begin(), p.end());
        return p;
    }
    // The budget unit's Rb-27S opened from the main window; `krok` in it.
    bool wFormularzu(const std::function<void(TfrmInpKlasyfikacji &)> &krok)
    {
        bool otwarty = false;
        UstawPokazywanieModalne([&](QDialog &d) {
            m_okna << d.windowTitle();
            auto *f = qobject_cast<TfrmInpKlasyfikacji *>(&d);
            if (!f) {
                wyjscie() << "okno: " << d.windowTitle() << Qt::endl;
                return int(QDialog::Rejected);
            }
            d.show();
            otwarty = true;
            krok(*f);
            if (d.isVisible()) {
                blad(QStringLiteral("formularz Rb-27S pozostał otwarty"));
                d.hide();
            }
            return d.result();
        });
        m_okno.UruchomPrzycisk(QStringLiteral("BtnInpD"));
        UstawPokazywanieModalne(nullptr);
        if (!otwarty)
            blad(QStringLiteral("formularz Rb-27S nie otworzył się"));
        return otwarty;
    }
    // The message shown since the last call with `tekst`; empty when none.
    QString komunikat(const QStringList &komunikaty, const QString &tekst)
    {
        for (const QString &k : komunikaty)
            if (k.contains(tekst))
                return k;
        return {};
    }
    // "odmowa pierwsza": the form open with a row keyed while the other
    // workstation saves the report twice; "↻" after the first save and the
    // window's close after the second are refused, asked and answered "Tak":
    // the stored version shown, the rows keyed here listed; then "Koniec".
    int odmowaPierwsza()
    {
        m_komunikaty->tak = {QStringLiteral("Wczytać wersję sprawozdania zapisaną w bazie danych?"),
                             QStringLiteral("Zamknąć formularz bez zapisywania zmian z tej stacji?"),
                             QStringLiteral("Koniec programu ?")};
        const QString odmowa = NaglowkiSprawozdan::ZapisanaWTymCzasie();
        const QString wczytano = QStringLiteral("Wczytano wersję sprawozdania zapisaną w bazie danych.");
        // What a way out told: the refusal with the question, and the list.
        const auto sprawdzWyjscie = [&](const QString &kiedy, const QString &wiersz, const QStringList &pozostale) {
            const QStringList k = nowe();
            if (komunikat(k, odmowa).isEmpty())
                blad(kiedy + QStringLiteral(": nie zapytano po odmowie zapisu"));
            const QString lista = komunikat(k, wczytano);
            if (!lista.contains(wiersz))
                blad(kiedy + QStringLiteral(": wiersz wpisany na tej stacji (%1) nie został pokazany: ").arg(wiersz) + lista);
            for (const QString &p : pozostale)
                if (lista.contains(QStringLiteral(" ") + p + QStringLiteral(",")))
                    blad(kiedy + QStringLiteral(": pokazano wiersz zapisany w bazie (%1): ").arg(p) + lista);
        };
        wFormularzu([&](TfrmInpKlasyfikacji &f) {
            wpisz(f, QStringLiteral("092"), 300, 200);
            nowe();
            gotowa(0);
            if (!czekajNaKrok(1))
                return;
            // The other workstation saved: "↻" is refused, asks, and shows the stored version.
            auto *odswiez = f.findChild<QToolButton *>(QStringLiteral("NavRefresh"));
            if (!odswiez) {
                blad(QStringLiteral("brak przycisku \"↻\" formularza"));
                return;
            }
            odswiez->click();
            QCoreApplication::processEvents();
            const QStringList zapisanePo1 = paragrafyZapisane();
            wyjscie() << "\"↻\" po zapisie drugiej stacji: formularz " << paragrafyFormularza(f).join(QLatin1Char(' '))
                      << ", baza " << zapisanePo1.join(QLatin1Char(' ')) << Qt::endl;
            if (paragrafyFormularza(f) != zapisanePo1 || zapisanePo1.contains(QStringLiteral("092")))
                blad(QStringLiteral("\"↻\" nie pokazał wersji zapisanej w bazie"));
            sprawdzWyjscie(QStringLiteral("\"↻\""), QStringLiteral("092"), zapisanePo1);
            if (!f.isVisible())
                blad(QStringLiteral("\"↻\" zamknął formularz"));
            wpisz(f, QStringLiteral("075"), 30, 20);
            gotowa(1);
            if (!czekajNaKrok(2))
                return;
            // Saved again by the other workstation: the window's close is refused, asks, and closes.
            f.close();
            QCoreApplication::processEvents();
            if (f.isVisible())
                blad(QStringLiteral("zamknięcie okna po odmowie zapisu nie zamknęło formularza"));
            const QStringList zapisanePo2 = paragrafyZapisane();
            if (zapisanePo2.contains(QStringLiteral("075")))
                blad(QStringLiteral("wiersz tej stacji zapisano mimo odmowy"));
            sprawdzWyjscie(QStringLiteral("zamknięcie okna"), QStringLiteral("075"), zapisanePo2);
        });
        // "Koniec" ends the program.
        m_okno.UruchomPrzycisk(QStringLiteral("BtnKoniec"));
        QCoreApplication::processEvents();
        if (m_okno.isVisible())
            blad(QStringLiteral("\"Koniec\" nie zakończył programu"));
        QTextStream(stdout) << (m_bledy == 0 ? "odmowa obsłużona" : "odmowa NIE OBSŁUŻONA") << Qt::endl;
        return m_bledy == 0 ? 0 : 1;
    }
    // "odmowa druga": once FOLDER/drugaN exists, the form opened, a row
    // keyed and saved with "Zamknij"; "gotowa N" (N = 1, 2).
    int odmowaDruga()
    {
        const QStringList paragrafy = {QStringLiteral("097"), QStringLiteral("096")};
        for (int n = 1; n <= paragrafy.size(); ++n) {
            const QString plik = m_folder + QStringLiteral("/druga") + QString::number(n);
            if (!czekajNa([&] { return QFileInfo::exists(plik); }, 15 * 60000)) {
                blad(QStringLiteral("nie doczekano się pliku ") + plik);
                return 1;
            }
            wFormularzu([&](TfrmInpKlasyfikacji &f) {
                wpisz(f, paragrafy.at(n - 1), 10.0 * n, 5.0 * n);
                zamknij(f);
            });
            for (const QString &k : nowe())
                blad(QStringLiteral("zapis drugiej stacji: ") + k);
            if (!paragrafyZapisane().contains(paragrafy.at(n - 1)))
                blad(QStringLiteral("zapis drugiej stacji nie doszedł do skutku"));
            gotowa(n);
        }
        return m_bledy == 0 ? 0 : 1;
    }

    // "zatwierdzenie": a row keyed and "Zamknij" pressed while the test holds
    // the save's commit on the server and breaks the connection inside it.
    // Killed there (`doszedl` false), the server stored nothing: told so (not
    // guessed as rolled back), the form keeping the row, and "Zamknij" again
    // saves it. Committed by the server after the connection broke
    // (`doszedl`): told as saved, the form closed, and the next save of the
    // report is refused by nobody.
    int zatwierdzenie(bool doszedl)
    {
        // The server stopped with a commit held takes longer to end and start
        // again than the program's wait: waited for here, so that the outcome
        // is read (a server still away leaves it unknown until the next save).
        db::serverReconnectWaitMs() = 90000;
        const QString wiersz = doszedl ? QStringLiteral("098") : QStringLiteral("091");
        const QString zapisano = QStringLiteral("program sprawdził, że serwer zdążył zapisać sprawozdanie w całości");
        const QString niezapisano = QStringLiteral("program sprawdził, że serwer nie zapisał niczego z tego zapisu");
        // Messages that must not come: a guess, or a refusal by another workstation.
        const auto bezZgadywania = [&](const QStringList &k, const QString &kiedy) {
            for (const QString &t : k)
                if (t.contains(QStringLiteral("wycofał ten zapis")) || t.contains(QStringLiteral("Inna stacja robocza")))
                    blad(kiedy + QStringLiteral(": ") + t);
        };
        wFormularzu([&](TfrmInpKlasyfikacji &f) {
            wpisz(f, wiersz, 40, 30);
            nowe();
            gotowa(0);
            zamknij(f);
            const QStringList k = nowe();
            wyjscie() << "po przerwanym zatwierdzeniu: " << k.join(QStringLiteral(" | ")) << Qt::endl;
            if (komunikat(k, doszedl ? zapisano : niezapisano).isEmpty())
                blad(QStringLiteral("nie powiedziano, jak skończył się zapis przerwany w chwili zatwierdzania"));
            bezZgadywania(k, QStringLiteral("komunikat po przerwanym zatwierdzeniu"));
            if (paragrafyZapisane().contains(wiersz) != doszedl)
                blad(QStringLiteral("wiersz w bazie nie taki, jak powiedziano"));
            if (f.isVisible() == doszedl)
                blad(doszedl ? QStringLiteral("formularz pozostał otwarty, choć zapis doszedł do skutku")
                             : QStringLiteral("formularz zamknięty, choć zapis nie doszedł do skutku"));
            gotowa(1);
            if (!doszedl)
                zamknij(f);   // the repeat
        });
        // The next save: stored, nothing refused.
        if (doszedl)
            wFormularzu([&](TfrmInpKlasyfikacji &f) {
                wpisz(f, QStringLiteral("099"), 4, 3);
                zamknij(f);
            });
        bezZgadywania(nowe(), QStringLiteral("ponowny zapis"));
        if (!paragrafyZapisane().contains(doszedl ? QStringLiteral("099") : wiersz))
            blad(QStringLiteral("ponowny zapis po przerwanym zatwierdzeniu nie doszedł do skutku"));
        QTextStream(stdout) << (m_bledy == 0 ? "zatwierdzenie powiedziane" : "zatwierdzenie NIE POWIEDZIANE") << Qt::endl;
        return m_bledy == 0 ? 0 : 1;
    }

    int bledy() const { return m_bledy; }
    std::shared_ptr<KomunikatyStacji> m_komunikaty = std::make_shared<KomunikatyStacji>();
    QStringList m_okna;

private:
    TMainForm &m_okno;
    QString m_folder;
    int m_przeczytane = 0;
    int m_bledy = 0;
};

// "przerwa": the main window on its unit, the messages recorded.
int przerwa(TMainForm &okno, const QString &rola, const QString &folder, const QString &jednostkaOkna)
{
    const QString zrodla = qEnvironmentVariable("ORVENA_SOURCE_DIR");
    if (!zrodla.isEmpty()) {
        SzablonyWydrukow::UstawFoldery({zrodla + QStringLiteral("/szablony")});
        bladDMJB::UstawFolderRegul(zrodla + QStringLiteral("/src/reports/framework/weryfikacja/reguly"));
    }
    const QString jednostka =
        rola == QLatin1String("okno") && !jednostkaOkna.isEmpty() ? jednostkaOkna : QStringLiteral("Szkoła Podstawowa nr 1");
    if (!wybierzJednostke(okno, jednostka))
        return 1;
    Przerwa p(okno, folder);
    const ui::DialogServiceOverride komunikaty(p.m_komunikaty);
    if (rola == QLatin1String("formularz"))
        return p.formularz();
    if (rola == QLatin1String("odciecie"))
        return p.odciecie();
    if (rola == QLatin1String("pierwsza"))
        return p.odmowaPierwsza();
    if (rola == QLatin1String("druga"))
        return p.odmowaDruga();
    if (rola == QLatin1String("zatwierdzenie") || rola == QLatin1String("doszedl"))
        return p.zatwierdzenie(rola == QLatin1String("doszedl"));
    // The launchers' windows closed as Esc closes them.
    UstawPokazywanieModalne([&p](QDialog &d) {
        p.m_okna << d.windowTitle();
        return int(QDialog::Rejected);
    });
    return p.okno();
}

// The wait window, written down: its texts to the error output, and the
// moment it first showed in a cut of "odciecie".
void zapisujOknoCzekania()
{
    fmCzekajObliczenia::Okno o;
    o.pokaz = [](const QString &tekst) {
        if (QElapsedTimer *t = Przerwa::poczatekOdciecia(); t && Przerwa::oknoCzekania() < 0)
            Przerwa::oknoCzekania() = t->elapsed();
        wyjscie() << "okno czekania: " << tekst << Qt::endl;
        return true;
    };
    o.ukryj = [] { return true; };
    fmCzekajObliczenia::UstawOkno(std::move(o));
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
    static const QStringList tryby = {QStringLiteral("instaluj"), QStringLiteral("pracuj"), QStringLiteral("sprawdz"),
                                      QStringLiteral("jednostki"), QStringLiteral("dodaj"), QStringLiteral("czekaj"),
                                      QStringLiteral("przerwa"), QStringLiteral("odmowa"), QStringLiteral("zatwierdzenie")};
    if (!tryby.contains(tryb)
        || (tryb == QLatin1String("przerwa") && a.value(2) != QLatin1String("okno") && a.value(2) != QLatin1String("formularz")
            && a.value(2) != QLatin1String("odciecie"))
        || (tryb == QLatin1String("odmowa") && a.value(2) != QLatin1String("pierwsza") && a.value(2) != QLatin1String("druga"))) {
        wyjscie() << "Użycie: stacja-robocza instaluj | pracuj N | sprawdz ZAPISANE | jednostki | dodaj NAZWA | czekaj NAZWA PLIK"
                     " | przerwa okno|formularz|odciecie FOLDER | odmowa pierwsza|druga FOLDER | zatwierdzenie FOLDER [doszedl]"
                  << Qt::endl;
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
        } else if (tryb == QLatin1String("dodaj") || tryb == QLatin1String("czekaj") || tryb == QLatin1String("przerwa")
                   || tryb == QLatin1String("odmowa") || tryb == QLatin1String("zatwierdzenie")) {
            if (tryb != QLatin1String("dodaj") && tryb != QLatin1String("czekaj")) {
                // The program's openers and services, and its wait windows, as its start fills them.
                ZarejestrujUslugiProgramu();
                CzekanieNaBaze::Wlacz();
            }
            if (tryb != QLatin1String("przerwa") || a.value(2) == QLatin1String("odciecie"))
                zapisujOknoCzekania();
            StartStacji start(true);
            if (!start.Uruchom() || !start.OknoGlowne()) {
                wyjscie() << "Uruchomienie nie powiodło się." << Qt::endl;
            } else {
                const std::unique_ptr<TMainForm> okno = start.ZabierzOknoGlowne();
                okno->show();
                wynik = tryb == QLatin1String("dodaj")    ? dodaj(*okno, a.value(2))
                        : tryb == QLatin1String("czekaj") ? czekaj(*okno, a.value(2), a.value(3))
                        : tryb == QLatin1String("odmowa") ? przerwa(*okno, a.value(2), a.value(3), QString())
                        : tryb == QLatin1String("zatwierdzenie")
                            ? przerwa(*okno, a.value(3) == QLatin1String("doszedl") ? a.value(3) : tryb, a.value(2), QString())
                            : przerwa(*okno, a.value(2), a.value(3), a.value(4));
                UstawPokazywanieModalne(nullptr);
            }
            CzekanieNaBaze::Wylacz();
        } else if (zapisujOknoCzekania(), !uruchom()) {
            wyjscie() << "Uruchomienie nie powiodło się." << Qt::endl;
        } else {
            wynik = tryb == QLatin1String("pracuj") ? pracuj(a.value(2).toInt()) : tryb == QLatin1String("jednostki") ? jednostki() : 0;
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
