/*
 * Holds the database upgrade as data: three ordered lists of steps, one for the first pass, one
 * for the ladder of versions and one for the repairs of each start. An entry built by k() joins a
 * version, a name, the kind of database it is for, what a failure means, the function to call and
 * the texts to show. Nothing here runs a step; whoever walks a list calls its krok with a
 * TAktualizacjaBazy, and small wrappers adapt functions that want only the database. The order of
 * entries is part of the upgrade, since later steps work on columns and rows that earlier ones
 * add. Besides the lists, the state kept here is one replaceable function that lets a caller make
 * a chosen step fail on trial.
 */
#include "dbupgrade/ProgiAktualizacji.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiRegul.h"
#include "dbupgrade/KrokiSlownikow.h"
#include "dbupgrade/KrokiStruktury.h"
#include "dbupgrade/KrokiWydrukow.h"
#include "dbupgrade/PozycjeRbWS.h"
#include "dbupgrade/WersjeWydrukowZ.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "dbupgrade/uUpgradeData.h"

namespace aktualizacja {

namespace {

using Krok = std::function<bool(TAktualizacjaBazy &)>;

// One-letter names keep the kind readable as a column of the lists below. A step that needs a
// different place in the order for each storage is entered twice, once with S and once with L;
// FlagiPar4, for example, is S in the first pass and L in the ladder.
constexpr Rodzaj L = Rodzaj::Lokalna;
// Marks entries meant for a server database only. Changing S to O in the first pass would also
// give the step to local databases there, ahead of the ladder steps that are meant to precede it.
constexpr Rodzaj S = Rodzaj::Serwer;
// Marks entries for both storages. Such a step has to cope with either kind of database, including
// a server one that already has the structure.
constexpr Rodzaj O = Rodzaj::Obie;

// Builds one list entry. The order of arguments follows how often they are needed: the message and
// the progress text may be left off, and an entry with a progress text but no message passes {} in
// between, as SBledy_F_A1P_A2W_2010_02_03 does. An empty prog ties the entry to no version. The
// default for krok is an empty function, and calling that throws, so each entry in the lists
// passes a real one.
TKrok k(const char *prog, const QString &nazwa, Rodzaj r, Porazka p, Krok krok = {}, const QString &komunikat = {},
        const QString &napis = {})
{
    // Filled field by field, so the entry does not depend on the order in which TKrok declares its
    // members, and a member added there keeps its default until it is set here.
    TKrok w;
    // The last parameter but the first field set: napis is the text for when the step starts,
    // while komunikat below is the one for when it fails. Both are QStrings, so swapping them in a
    // call compiles without a word.
    w.napis = napis;
    // Latin-1 is enough because a version such as "3.9.991" holds digits and dots. The names and
    // messages carry Polish letters and therefore come in as QStringLiteral instead.
    w.prog = QString::fromLatin1(prog);
    // Text that describes the step. Several entries share one, for instance
    // uUpgradeData.PrzeliczPozycjeZS under 3.9.92 and 3.9.93, so a name alone does not identify an
    // entry; prog and rodzaj are needed too.
    w.nazwa = nazwa;
    // Limits the entry to one storage or opens it to both. The kind is only recorded here;
    // choosing entries by it is left to the code that walks the list.
    w.rodzaj = r;
    // What a failed step means for the rest of the upgrade. In the lists below, the values with
    // Raport or Komunikat in their name come with a message, while Ignorowana, Otwarta and
    // Krytyczna entries have none.
    w.porazka = p;
    // Stays empty when the entry gives no message. Keep a text here whenever the failure kind is
    // one that reports, or there is nothing to tell the user.
    w.komunikat = komunikat;
    // Moved because krok was taken by value and is not used again, which saves a second copy of
    // the callable. Free functions and member functions such as &A::ZerujIVal4 both fit:
    // std::function calls a member pointer on the TAktualizacjaBazy it is given.
    w.krok = std::move(krok);
    return w;
}

// Adapts a function that takes the database to the signature of a step and keeps its result, so a
// false reaches the Krytyczna setting of the two 3.7.3 entries: the server one in the first pass
// and the local one in the ladder.
bool sObiektyWersje(TAktualizacjaBazy &a)
{
    // Baza() gives the step the database that is being upgraded, so the step and its neighbours in
    // the list work on the same one.
    return uUpgradeData::sObiektyWersje_2010_02_03(a.Baza());
}

// The same work as sObiektyWersje for the entry near the end of the ladder, which names no
// version. There the result must not count as a failure, so it is dropped.
bool sObiektyWersjeBezWyniku(TAktualizacjaBazy &a)
{
    // Called only for its effect on the database. An exception still passes through to the caller;
    // only a false result is swallowed.
    uUpgradeData::sObiektyWersje_2010_02_03(a.Baza());
    // Reports success whatever the call above returned.
    return true;
}

// Joins the two halves of the Rb-WS repair, the dictionary positions and the printout versions,
// into one step with one message for the user.
bool pozycjeIWydrukiRbWS(TAktualizacjaBazy &a)
{
    // Positions come first, and && skips the versions if they report failure. A malformed shipped
    // row raises instead, which leaves this function before the versions are looked at.
    return PozycjeRbWS::UzupelnijPozycje(a.Baza()) && PozycjeRbWS::UzupelnijWersjeWydrukow(a.Baza());
}

// The receivables report from 2008 (parts "NA", "NB"), the State Treasury
// report ("ZNZ", "ZNN") and the budget-result report ("F").
bool pozycjeRbNiRbZN(TAktualizacjaBazy &a)
{
    // One call for each type, in this order. An exception for "ZNZ", for example, leaves "NA" and
    // "NB" handled and "ZNN" and "F" not reached in this run; the step is listed among the repairs
    // of each start, so the next start goes through all five again.
    for (const char *typ : {"NA", "NB", "ZNZ", "ZNN", "F"})
        uSprawS_sPRPOZ::UzupelnijPozycjeTypu(a.Baza(), QString::fromLatin1(typ));
    // Reached only when the five calls have come back, and their return values are not looked at.
    // A failure can therefore leave this step only as an exception, not as false.
    return true;
}

// Wraps the Rb-Z versions for the list of repairs, whose entry pairs it with its own message.
bool wydrukiZ2007(TAktualizacjaBazy &a)
{
    // The result goes back unchanged, so a false counts as a failed step and brings the Raport
    // setting of its entry into play.
    return WersjeWydrukowZ::Uzupelnij(a.Baza());
}

// The paragraph groups of the act and the expenditure printouts of 2019.
bool grupyIWydrukiW2019(TAktualizacjaBazy &a)
{
    // Kept in a variable so that a failure here does not stop the printout versions below from
    // being added. The groups still go first.
    const bool grupy = KrokiSlownikow::DodajKodGrPar(a);
    // The call stands on the left of && on purpose: with grupy false, WersjeW2019 still runs and
    // the step then returns false. Written the other way round, a failed DodajKodGrPar would skip
    // the printouts.
    return KrokiWydrukow::WersjeW2019(a) && grupy;
}

namespace ks = aktualizacja::struktura;

// Gives the setter and the query below one shared function object. It returns a reference that can
// be written through, since UstawAwarieProbna assigns to it and AwariaProbna reads it. The name
// differs from the public query only in its first letter.
std::function<bool(const QString &)> &awariaProbna()
{
    // A local static is created on first use, so it exists even if another file's start-up code
    // asks for it early. It begins empty, which means that no failure is being tried.
    static std::function<bool(const QString &)> awaria;
    // The reference stays valid after the return because the object is static.
    return awaria;
}

// The texts of the rule and structure steps of 2008 to 2012.
const QString NapisPar4 = QStringLiteral("Aktualizacja struktur dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek...");
// For the FlagiPar4 step (3.7.9), which changes tables only. The 3.8.0 step on the views shares
// its progress text but has its own message, so the user's report tells which of the two failed.
const QString KomunikatPar4Tabele =
    QStringLiteral("Nie zmieniono struktury tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.");
// For WidokiGrupParagrafow (3.8.0), which deals with the view as well as the tables. Used by the
// server entry of the first pass and the local entry of the ladder, like the other texts shared by
// such pairs.
const QString KomunikatPar4Widok =
    QStringLiteral("Nie zmieniono struktury widoku i tabel dla filtrowania 4 cyfry paragrafu w zestawieniach wg. opisówek.");
// The literal is split over two lines and joined by the compiler, so the space before the closing
// quote of the first part has to stay, or "excela" and "sprawozdań" would run together. The same
// holds for the other split texts here.
const QString KomunikatWydrukiW2010 = QStringLiteral("Błąd w trakcie aktualizacji listy prawidłowych wzorców eksportu do excela "
                                                     "sprawozdań o wydatkach na rok 2010 i późniejsze.");
// Failure text of the step that updates the RB30, RB33 and Rb34 printouts, entered under 3.8.0 for
// the server in the first pass and for local databases in the ladder. Its progress text is
// NapisWydrukiRb30 further down.
const QString KomunikatWydrukiRb30 =
    QStringLiteral("Błąd w trakcie aktualizacji listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze.");
// Shared by two entries of the same step that carry different versions: 3.8.9 for the server in
// the first pass and 3.65 for local databases in the ladder.
const QString NapisBilansowe2007 = QStringLiteral("Korekta weryfikacji błędów (bilansowe z 2007r.)");
// Goes with NapisBilansowe2007. The step for balance reports from the fourth quarter of 2008 keeps
// its texts inside the lists instead, because its server and local wording differ.
const QString KomunikatBilansowe2007 =
    QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (przed 4 kwartałem 2008r.) do tabel słowników błędów.");
// Both uses are in the ladder: under 3.65 for local databases and again under 3.8.6 for both
// storages. A local database that climbs through both versions may show it twice.
const QString NapisZobowiazania2008 = QStringLiteral("Aktualizacja weryfikacji błędów (\"Z\" z 2008r. i późniejsze)");
// With the 3.65 entry the failure kind is RaportKrytyczna, with the 3.8.6 entry it is WedlugKroku,
// so the same text can accompany a different outcome.
const QString KomunikatZobowiazania2008 =
    QStringLiteral("Nie zaktualizowano definicji błędów dla sprawozdań o zobowiązaniach z 2008r. i późniejszych");
// Shown for SBledy_W_R10iR4iR11_vs_R1, where the sum of R10, R4 and R11 is checked against R1. The
// quotes around the field names are escaped because they belong to the shown text.
const QString NapisW2010 = QStringLiteral("Aktualizacja weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w sprawozdaniach "
                                          "Rb-28S...");
// The failure counterpart of NapisW2010; both go to the 3.8.0 entries for server and local
// databases.
const QString KomunikatW2010 = QStringLiteral("Nie dodano weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w "
                                              "sprawozdaniach Rb-28S");
// This step withdraws a rule rather than adding one, which the wording of both texts has to
// reflect.
const QString NapisSt = QStringLiteral("Deaktualizacja reguły \"III = I + II\" w weryfikacji Rb-ST...");
// Used by the two 3.8.2 entries of SBledy_ST_SUM_III_nieaktualne, one for each storage.
const QString KomunikatSt = QStringLiteral("Nie poprawiono weryfikacji sprawozdań Rb-ST: dezaktualizacja reguły \"III = I + II\"");
// The formula is quoted for the user only. The rule itself is written by SBledy_P_UUU5R, and
// nothing ties the two together, so a change to the rule there means changing the quotation here
// and in KomunikatPdp.
const QString NapisPdp = QStringLiteral("Dodanie reguły \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\" w weryfikacji Rb-PDP...");
// Repeats the same formula as NapisPdp, so the two have to be edited together.
const QString KomunikatPdp = QStringLiteral("Nie dodano reguły weryfikacji sprawozdań Rb-PDP: \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\"");
// Progress text that goes with KomunikatWydrukiW2010 above. In a call to k() the message comes
// before this text, the reverse of the order in which the two are shown.
const QString NapisWydrukiW2010 = QStringLiteral("Aktualizacja listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na "
                                                 "rok 2010 i późniejsze...");
// Goes with KomunikatWydrukiRb30, for both the server and the local entry of that step.
const QString NapisWydrukiRb30 = QStringLiteral("Aktualizacja listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze....");
// Has no failure message beside it: its two entries are plain Krytyczna and pass {} where the
// message would go. Leaving that {} out would turn this progress text into the failure message.
const QString NapisF2010 = QStringLiteral("Aktualizacja weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na rok 2010 i "
                                         "późniejsze...");
// Used once, for SBledy_F_A2P under 3.9.0, which covers both storages in a single entry. There too
// {} stands in the place of the message.
const QString NapisF2012 = QStringLiteral("Dodanie reguły \"A2P=Suma(D, [majątkowe], R1)\" w weryfikacji NDS...");

} // namespace

// Installs the function that decides which steps are to fail on trial. Passing an empty function
// switches the trial off again, which a caller should do when it has finished, since the setting
// lasts as long as the program.
void UstawAwarieProbna(std::function<bool(const QString &)> awaria)
{
    // Replaces what was set before; functions do not add up. After setting one function and then
    // another, only the second is asked.
    awariaProbna() = std::move(awaria);
}

// Answers whether the step with this message is to be treated as failed. The message is the key,
// so steps that share a text, such as the server and local entries of FlagiPar4, cannot be told
// apart by it.
bool AwariaProbna(const QString &komunikat)
{
    // Held by reference, not copied. The installed function must therefore not call
    // UstawAwarieProbna itself, because that would replace the object while it is running.
    const auto &awaria = awariaProbna();
    // The first test guards the call: calling an empty std::function throws
    // std::bad_function_call. With nothing set the answer is false; with a function that returns
    // true for just one text, only that text gives true.
    return awaria && awaria(komunikat);
}

// The one wording for an upgrade that failed. It announces that the program will close, so a
// caller that shows it has to end the program afterwards.
QString KomunikatNiepowodzenia()
{
    // Built as a literal and returned by value, so the caller may alter its own copy without
    // touching the text given to others.
    return QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty.");
}

// For an upgrade that did its work but whose changes are seen only after a restart. It asks the
// user to start the program again and does not say that the program closes by itself.
QString KomunikatRestartu()
{
    // Kept apart from the failure text above because the two lead the user to different actions:
    // here the upgrade has been carried out.
    return QStringLiteral("Program dokonał aktualizacji bazy danych. Zmiany będą widoczne w aplikacji po ponownym uruchomieniu.");
}

// Steps for databases of either kind or of the server alone; no entry is for local databases only.
// The list is built on the first call and the same object is returned afterwards. Since it copies
// the texts defined above, call it after the program's static objects have been set up.
const QList<TKrok> &KrokiPierwszegoPrzebiegu()
{
    using P = Porazka;
    // Versions rise from 3.7 to 3.8.9. Each S entry except the BUF_JBOBS index has an L twin in
    // KrokiDrabiny, so a change to one usually belongs in both. The twins need not share a
    // version: the two balance-report steps are 3.8.9 here but 3.65 and 3.64 there. Structure
    // comes before what uses it: the A1P to A2W columns (3.7.5) are entered ahead of the rules on
    // those fields (3.8.0).
    static const QList<TKrok> kroki = {
        k("3.7", QStringLiteral("Tabela RIGHTJB; prawa „Wszystkie JB” i „Logowanie w JST” wzorca i użytkowników"), O, P::Ignorowana,
          ks::Prawa37),
        k("3.7", QStringLiteral("Unikalny indeks BUF_JBOBS_BUF_ID_PRIMARY"), S, P::Ignorowana, ks::KluczBufJbObs),
        k("3.7.1", QStringLiteral("Prawa do typów sprawozdań, prawo „Wszystkie sprawozdania”"), O, P::Ignorowana, ks::Prawa371),
        k("3.7.1", QStringLiteral("Wersje wydruków BILJ"), O, P::Ignorowana, KrokiWydrukow::WersjeBILJ),
        k("3.7.3", QStringLiteral("uUpgradeData.JBSPRAWOZDPODPISY_PoprawDlaInterbejs"), O, P::WedlugKroku, ks::TabelePodpisow),
        k("3.7.3", QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03"), S, P::Krytyczna, sObiektyWersje),
        k("3.7.3", QStringLiteral("uUpgradeData.W_R14_NowePole_2010_02_03"), S, P::Krytyczna, ks::KolumnaR14),
        k("3.7.4", QStringLiteral("uUpgradeData.Wsum_AR14_NowePole_2010_02_03"), S, P::Krytyczna, ks::KolumnaAR14),
        k("3.7.4", QStringLiteral("uUpgradeData.BUF_JBUWAGI_pole_IDU_bez_default_PoprawkaIB"), O, P::Krytyczna, ks::KolumnaIduBuforaUwag),
        k("3.7.5", QStringLiteral("uUpgradeData.F_A1P_A2W_NowePola_2010_02_03"), S, P::RaportKrytyczna, ks::KolumnyA1PA2W,
          QStringLiteral("Nie dodano wymaganych pól dla sprawozdań o nadwyżce/deficycie")),
        k("3.7.6", QStringLiteral("Część sprawozdania CZAST w rejestrze sprawozdań; tabele S_SPRCZAST i SPRCZAST_JB"), O, P::Ignorowana,
          ks::CzescSprawozdania),
        k("3.7.9", QStringLiteral("uUpgradeData.S_GRPAR_PAR4_n"), S, P::RaportKrytyczna, ks::FlagiPar4,
          KomunikatPar4Tabele, NapisPar4),
        k("3.8.0", QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03_uzupelnienie"), S, P::RaportKrytyczna,
          KrokiWydrukow::sObiektyWersje_2010_02_03_uzupelnienie,
          KomunikatWydrukiW2010,
          NapisWydrukiW2010),
        k("3.8.0", QStringLiteral("uUpgradeData.SBledy_F_A1P_A2W_2010_02_03"), S, P::Krytyczna, KrokiRegul::SBledy_F_A1P_A2W_2010_02_03, {},
          NapisF2010),
        k("3.8.0", QStringLiteral("uUpgradeData.SBledy_W_R10iR4iR11_vs_R1"), S, P::RaportKrytyczna,
          KrokiRegul::SBledy_W_R10iR4iR11_vs_R1, KomunikatW2010, NapisW2010),
        k("3.8.0", QStringLiteral("uUpgradeData.GRUPYPAR_PAR4_widok"), S, P::RaportKrytyczna, ks::WidokiGrupParagrafow,
          KomunikatPar4Widok,
          NapisPar4),
        k("3.8.0", QStringLiteral("uUpgradeData.sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"), S, P::RaportKrytyczna,
          KrokiWydrukow::sObiektyWersje_RB30_33_34_dotyczy_2010_02_03,
          KomunikatWydrukiRb30, NapisWydrukiRb30),
        k("3.8.1", QStringLiteral("Skrócone nazwy jednostek NAZWA_S w JBDOP i JBOBS"), O, P::Ignorowana, ks::SkroconeNazwy),
        k("3.8.2", QStringLiteral("uUpgradeData.SBledy_ST_SUM_III_nieaktualne"), S, P::RaportKrytyczna,
          KrokiRegul::SBledy_ST_SUM_III_nieaktualne, KomunikatSt, NapisSt),
        k("3.8.2", QStringLiteral("uUpgradeData.SBledy_P_UUU5R"), S, P::RaportKrytyczna, KrokiRegul::SBledy_P_UUU5R, KomunikatPdp,
          NapisPdp),
        k("3.8.9", QStringLiteral("uUpgradeData.WpiszStareBilansoweWSlowniki"), S, P::RaportKrytyczna,
          KrokiRegul::WpiszStareBilansoweWSlowniki, KomunikatBilansowe2007, NapisBilansowe2007),
        k("3.8.9", QStringLiteral("uUpgradeData.WpiszBilansoweWSlowniki2008kw4_IB"), S, P::RaportKrytyczna,
          KrokiRegul::WpiszBilansoweWSlowniki2008kw4,
          QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (obowiązujących od 4 kwartału 2008r.) do "
                         "\"firebird-owych\" tabel słowników błędów."),
          QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe od 2008r.)")),
    };
    // A reference to a static, constant list: it stays valid until the program ends, and so do
    // references to its entries.
    return kroki;
}

// The long climb through the versions, from 2.6.1 to 4.1.01, for both storages. Entries without a
// version stand between the others at the point where their work is due, so their place matters as
// much as that of the numbered ones. Built once, on the first call, like the list of the first
// pass.
const QList<TKrok> &KrokiDrabiny()
{
    using P = Porazka;
    using A = TAktualizacjaBazy;
    // The versions rise when compared as text, not part by part: 3.65 stands before 3.7.3,
    // although 65 is more than 7, and 3.9.99 is followed by 3.9.991 and then 4.0.0. A new entry
    // has to fit that order. Some steps are entered twice, such as PolaPdp320 (3.2.0, 3.3.9),
    // KodyGrupZero (4.0.8, 4.0.90) and PrzenumerujPozycjeF2 (3.9.91, 3.9.93), so they must bear
    // being run on a database they have already changed.
    static const QList<TKrok> kroki = {
        // Both storages hold the pseudo-units: a local database is built at the
        // program's version and never passes the local threshold that once
        // added them.
        k("", QStringLiteral("Jednostki pozorne 90000, 90001 i 90002 w JBDOP"), O, P::Otwarta, &A::DodajJednostkiPozorne),
        k("2.6.1", QStringLiteral("Znaczniki otwarcia okresów, nazwa prawa inicjalizacji okresu, ponowne uruchomienie"), O, P::Otwarta,
          &A::Aktualizacja261),
        // The steps that give tables their catalogue columns run on the server
        // as well: each looks first, so a server database that has the
        // structure already is only read.
        k("2.6.5", QStringLiteral("Pola RODZ_JEDN i STOP_PRZYN tabeli JBDOP"), O, P::KomunikatKrytyczna, ks::PolaJbDop265,
          QStringLiteral("Nie dodano wymaganych pól do tabeli JBDop.")),
        k("2.7.0", QStringLiteral("Pole ID_S_BILPOZ tabeli JBBILJ i jego wypełnienie"), O, P::Krytyczna, ks::PoleIdSBilPoz270),
        k("2.7.1", QStringLiteral("Powiązania pozycji bilansu, jednostki pozorne, rodzaje jednostek, listy jednostek okresów"), L,
          P::Krytyczna, ks::PowiazaniaBilansu271),
        k("2.7.3", QStringLiteral("DodajPoleU2Bufora, DodajPolaP2Bufora; wyzerowanie wczesnych sprawozdań o dochodach utraconych"), O,
          P::Krytyczna, ks::PolaU2P2IDochodyUtracone273),
        k("2.7.4", QStringLiteral("Usunięcie wierszy JBSPRAWAKT bez planu (polecenie 31)"), L, P::Otwarta, ks::UsunAktBezPlanu274),
        k("2.7.5", QStringLiteral("Czwarta cyfra paragrafu: pola PAR4, indeksy ndxDR, UWAGI.TYPSPR, OznaczStareSprawozdania"), O,
          P::Krytyczna, ks::CzwartaCyfraParagrafu275),
        k("3.0.1", QStringLiteral("Pola ID_GrpPar tabel S_PARD i S_PARW; CZESC tabeli JBRB50TEMP"), O, P::Krytyczna, ks::PolaIdGrpPar301),
        k("3.0.2", QStringLiteral("JBDOP.ID_OBCY; IVAL4 i indeksy JBSPRAWPLAN i BUF_JBSPRAWPLAN; DodajPolaF2Bufora"), O, P::Krytyczna,
          ks::IdObcyIVal4302),
        k("3.2.0", QStringLiteral("Pola PDP tabeli JBP2 (DodajPolaP2); R11 i AR11 tabel D2"), O, P::KomunikatKrytyczna, ks::PolaPdp320,
          QStringLiteral("Nie dodano nowych pól do sprawozdania PDP.")),
        k("3.3.9", QStringLiteral("JBP2: DodajPolaP2Bufora i pola PDP"), O, P::KomunikatKrytyczna, ks::PolaPdp320,
          QStringLiteral("Nie dodano nowych pól do sprawozdania PDP.")),
        k("3.4", QStringLiteral("Kolumny R11Z, R11R, AR11Z, AR11R, R12U, R12B, AR12U, AR12B; pola JBP2 (DodajPolaP2ZR)"), O,
          P::KomunikatKrytyczna, ks::Kolumny34, QStringLiteral("Nie dodano nowych pól do sprawozdania PDP.")),
        k("3.5", QStringLiteral("Pola UwagiA3, UwagiA4, UwagiF1 do UwagiF4 tabeli UWAGI"), O, P::KomunikatKrytyczna, ks::PolaUwag35,
          QStringLiteral("Nie dodano pola Uwagi3,4 do tabeli UWAGI.")),
        k("3.51", QStringLiteral("Dane identyfikacyjne wierszy grup JBRB50"), L, P::KomunikatKrytyczna, ks::DaneGrupRb50351,
          QStringLiteral("Nie poprawiono danych grupy w RB50.")),
        k("3.53", QStringLiteral("Pola SPOCZ_WN, SPOCZ_MA, SKON_WN, SKON_MA tabeli BILS"), O, P::KomunikatKrytyczna, ks::PolaBils353,
          QStringLiteral("Nie dodano nowych pól (WN,MA) do sprawozdania bilansu skonsolidowanego dla programu Delvano.")),
        k("3.6", QStringLiteral("Pola UwagiA5 i UwagiF5 tabeli UWAGI"), O, P::RaportKrytyczna, ks::PolaUwag36,
          QStringLiteral("Nie dodano pola Uwagi5 do tabeli UWAGI.")),
        k("3.6", QStringLiteral("uUpgradeData.WpiszWeryfikacjeBilansowychWSlowniki"), L, P::RaportKrytyczna,
          KrokiRegul::WpiszWeryfikacjeBilansowychWSlowniki,
          QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych do tabel słowników błędów.")),
        k("3.6", QStringLiteral("uUpgradeData.DodajPolaMnoznikowWBilansach"), O, P::RaportKrytyczna, ks::DodajPolaMnoznikowWBilansach,
          QStringLiteral("Nie dodano pól dla poprawnej weryfikacji i sumowań sprawozdań bilansowych.")),
        k("3.6", QStringLiteral("TdtmMainJB.DodajPolaF2"), O, P::Otwarta, ks::DodajPolaF2),
        k("3.6", QStringLiteral("Kolumny sprawozdania Z 2008 i treści reguł; reguły Z, N, FJ i BILJ 2007-2008"), L, P::WedlugKroku,
          ks::KolumnyZ2008),
        k("3.61", QStringLiteral("Identyfikatory jednostek wczesnych wierszy Rb-N"), L, P::KomunikatKrytyczna, ks::JednostkiRbN361,
          QStringLiteral("Nie naprawiono źle zaimportowanych sprawozdań Rb-N.\r[N2 2008]")),
        k("3.62", QStringLiteral("uUpgradeData.DodajPolaProcentUdzialu"), O, P::RaportKrytyczna, ks::DodajPolaProcentUdzialu,
          QStringLiteral("Nie dodano pola dla określania procentu udziałów jednostki.")),
        k("3.63", QStringLiteral("uUpgradeData.DodajPolaFJ2008kw4"), O, P::RaportKrytyczna, ks::DodajPolaFJ2008kw4,
          QStringLiteral("Nie dodano pól dla określania sumowań w zmianach w funduszu jednostki.")),
        k("3.64", QStringLiteral("uUpgradeData.WpiszBilansoweWSlowniki2008kw4"), L, P::RaportKrytyczna,
          KrokiRegul::WpiszBilansoweWSlowniki2008kw4,
          QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (od 4 kwartału 2008r.) do tabel słowników błędów."),
          QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe z 2008r.)")),
        k("3.65", QStringLiteral("uUpgradeData.WpiszStareBilansoweWSlowniki"), L, P::RaportKrytyczna,
          KrokiRegul::WpiszStareBilansoweWSlowniki, KomunikatBilansowe2007, NapisBilansowe2007),
        k("3.65", QStringLiteral("uUpgradeData.PowtorzDezaktualizacje2007sprZ"), L, P::RaportKrytyczna,
          KrokiRegul::PowtorzDezaktualizacje2007sprZ,
          QStringLiteral("Nie zdezaktywowano starych definicji błędów do sprawozdania o zobowiązaniach dla sprawozdań z 2007r. i "
                         "wcześniejszych")),
        k("3.65", QStringLiteral("uUpgradeData.WeryfikacjaBledowDlaZobowiazan2008"), L, P::RaportKrytyczna,
          KrokiRegul::WeryfikacjaBledowDlaZobowiazan2008, KomunikatZobowiazania2008, NapisZobowiazania2008),
        k("3.7.3", QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03"), L, P::Krytyczna, sObiektyWersje),
        k("3.7.3", QStringLiteral("uUpgradeData.W_R14_NowePole_2010_02_03"), L, P::Krytyczna, ks::KolumnaR14),
        k("3.7.4", QStringLiteral("uUpgradeData.Wsum_AR14_NowePole_2010_02_03"), L, P::Krytyczna, ks::KolumnaAR14),
        k("3.7.5", QStringLiteral("uUpgradeData.F_A1P_A2W_NowePola_2010_02_03"), L, P::RaportKrytyczna, ks::KolumnyA1PA2W,
          QStringLiteral("Nie dodano wymaganych pól dla sprawozdań o nadwyżce/deficycie")),
        k("3.7.7", QStringLiteral("TdtmMainJB.WpiszPozycjeRbN2010"), O, P::KomunikatKrytyczna, ks::PozycjeRbN2010,
          QStringLiteral("Nie wprowadzono zmian w slowniku pozycji sprawozdania Rb-N.\r[N2 2010]")),
        k("3.7.8", QStringLiteral("Unikalny indeks RokOkrJSTTyp tabel JBSPRAWOZD i SPRAWOZD"), O, P::KomunikatKrytyczna, ks::IndeksRejestru378,
          QStringLiteral("Nie wprowadzono aktualizacji do wersji bazy 3.7.8")),
        k("3.7.9", QStringLiteral("uUpgradeData.S_GRPAR_PAR4_n"), L, P::RaportKrytyczna, ks::FlagiPar4,
          KomunikatPar4Tabele, NapisPar4),
        k("3.8.0", QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03_uzupelnienie"), L, P::RaportKrytyczna,
          KrokiWydrukow::sObiektyWersje_2010_02_03_uzupelnienie,
          KomunikatWydrukiW2010,
          NapisWydrukiW2010),
        k("3.8.0", QStringLiteral("uUpgradeData.SBledy_F_A1P_A2W_2010_02_03"), L, P::Krytyczna, KrokiRegul::SBledy_F_A1P_A2W_2010_02_03, {},
          NapisF2010),
        k("3.8.0", QStringLiteral("uUpgradeData.SBledy_W_R10iR4iR11_vs_R1"), L, P::RaportKrytyczna,
          KrokiRegul::SBledy_W_R10iR4iR11_vs_R1, KomunikatW2010, NapisW2010),
        k("3.8.0", QStringLiteral("uUpgradeData.GRUPYPAR_PAR4_widok"), L, P::RaportKrytyczna, ks::WidokiGrupParagrafow,
          KomunikatPar4Widok,
          NapisPar4),
        k("3.8.0", QStringLiteral("uUpgradeData.sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"), L, P::RaportKrytyczna,
          KrokiWydrukow::sObiektyWersje_RB30_33_34_dotyczy_2010_02_03,
          KomunikatWydrukiRb30, NapisWydrukiRb30),
        k("3.8.2", QStringLiteral("uUpgradeData.SBledy_ST_SUM_III_nieaktualne"), L, P::RaportKrytyczna,
          KrokiRegul::SBledy_ST_SUM_III_nieaktualne, KomunikatSt, NapisSt),
        k("3.8.2", QStringLiteral("uUpgradeData.SBledy_P_UUU5R"), L, P::RaportKrytyczna, KrokiRegul::SBledy_P_UUU5R, KomunikatPdp,
          NapisPdp),
        k("3.8.3", QStringLiteral("Wersja wydruku N21 (jb_frSprN21a.frf)"), O, P::Ignorowana, KrokiWydrukow::WersjaN21),
        k("3.8.5", QStringLiteral("Tabele SPRAWOZDPARAMS i JBSPRAWOZDPARAMS"), S, P::Ignorowana, ks::TabeleParametrow),
        k("3.8.5", QStringLiteral("Wersje wydruków WS 2010"), O, P::Ignorowana, KrokiWydrukow::WersjeWS2010),
        k("", QStringLiteral("TdtmMainJB.PoprawNumeracjeS_SPRPOZ"), O, P::Ignorowana, &A::PoprawNumeracjeS_SPRPOZ),
        k("3.8.6", QStringLiteral("uUpgradeData.WeryfikacjaBledowDlaZobowiazan2008"), O, P::WedlugKroku,
          KrokiRegul::WeryfikacjaBledowDlaZobowiazan2008, KomunikatZobowiazania2008, NapisZobowiazania2008),
        k("3.8.6", QStringLiteral("uUpgradeData.SBledy_P_UUU10R"), O, P::WedlugKroku, KrokiRegul::SBledy_P_UUU10R),
        k("3.8.7", QStringLiteral("TdtmMainJB.AktualizujSlowniki2011"), O, P::Ignorowana, KrokiSlownikow::AktualizujSlowniki2011),
        k("3.8.7", QStringLiteral("Tabele BUF_SPRAWOZDPARAMS i BUF_JBSPRAWOZDPARAMS"), O, P::Ignorowana, ks::TabeleParametrow),
        k("3.8.8", QStringLiteral("Pozycja 412 sprawozdania FJ w S_SPRPOZ"), O, P::Ignorowana, ks::Pozycja412),
        k("3.9.0", QStringLiteral("Kody sekcji i znaczniki przekazania Rb-34"), O, P::Ignorowana, ks::SekcjeRb34),
        k("3.9.0", QStringLiteral("uUpgradeData.SBledy_F_A2P"), O, P::WedlugKroku, KrokiRegul::SBledy_F_A2P, {}, NapisF2012),
        k("", QStringLiteral("Puste sekcje i znaczniki przekazania Rb-34, symbole bilansu 162 i 163, wiersze sum 174-179"), O,
          P::Ignorowana, &A::PoprawSekcjeRb34ISymbole),
        k("3.9.2", QStringLiteral("Wyzwalacz identyfikatora S_SPRPOZ; kolumny uwag JBUWAGI i BUF_JBUWAGI"), S, P::Ignorowana, ks::PolaUwag392),
        k("3.9.2", QStringLiteral("Pola UwagiA6, UwagiF6, UwagiA7, UwagiF7 tabeli UWAGI"), L, P::Raport, ks::PolaUwag392,
          QStringLiteral("Nie dodano pola Uwagi6 do  tabeli UWAGI.")),
        k("3.9.3", QStringLiteral("TdtmMainJB.AktualizujSlowniki2012"), O, P::WedlugKroku, KrokiSlownikow::AktualizujSlowniki2012),
        k("3.9.3", QStringLiteral("uSprawS_sPRPOZ.WczytajS_SPRPOZ, gdy pozycja 385 nie ma bieżącej nazwy"), O, P::Otwarta,
          &A::WczytajS_SPRPOZGdyNieaktualny),
        k("3.9.5", QStringLiteral("Rodzice pozycji bilansu 237 i 239"), O, P::Ignorowana, ks::RodziceBilansu395),
        k("3.9.6", QStringLiteral("Skrócone nazwy jednostek do 50 znaków; pozycja bilansu 191"), O, P::Ignorowana, ks::SkroconeNazwy50),
        k("3.9.6", QStringLiteral("Wersje wydruków sprawozdań częściowych"), O, P::Ignorowana, KrokiWydrukow::WersjeCzesciowe),
        k("3.9.7", QStringLiteral("TdtmMainJB.DodajLoginUzytkownika"), O, P::WedlugKroku, ks::DodajLoginUzytkownika),
        k("", QStringLiteral("TdtmMainJB.DodajKolumnyZ2KP"), O, P::Ignorowana, &A::DodajKolumnyZ2KP),
        k("3.9.8", QStringLiteral("Wersje wydruków D i W do 2013"), O, P::Otwarta, KrokiWydrukow::WersjeDW2013),
        k("3.9.83", QStringLiteral("Tabele JBNWS i BUF_JBNWS"), O, P::Ignorowana, ks::TabeleNws),
        k("3.9.83", QStringLiteral("TdtmMainJB.AktualizujSlowniki2014"), O, P::WedlugKroku, KrokiSlownikow::AktualizujSlowniki2014),
        k("3.9.85", QStringLiteral("uUpgradeData.SBledy_R30_A"), O, P::WedlugKroku, KrokiRegul::SBledy_R30_A,
          QStringLiteral("Nie dodano reguły weryfikacji sprawozdań RB30 \"K110W=W070P\""),
          QStringLiteral("Dodanie reguły \"K110=W070P\" w weryfikacji RB30...")),
        k("3.9.85", QStringLiteral("TdtmMainJB.DodajWersjeWydrukow2014"), O, P::WedlugKroku, KrokiWydrukow::DodajWersjeWydrukow2014),
        k("3.9.87", QStringLiteral("uUpgradeData.DodajTabelePodpisElektroniczny"), O, P::WedlugKroku, ks::DodajTabelePodpisElektroniczny,
          QStringLiteral("Błąd w trakcie dodawania struktur dla podpisu elektronicznego."),
          QStringLiteral("Dodawanie struktur dla podpisu elektronicznego...")),
        k("3.9.89", QStringLiteral("uUpgradeData.AktualizujTabelePodpisElektroniczny"), O, P::WedlugKroku,
          ks::AktualizujTabelePodpisElektroniczny, QStringLiteral("Błąd w trakcie aktualizacji struktur podpisu elektronicznego."),
          QStringLiteral("Aktualizacja struktur dla podpisu elektronicznego...")),
        k("3.9.90", QStringLiteral("uUpgradeData.AktualizujPodpisElektroniczny2"), O, P::WedlugKroku, ks::AktualizujPodpisElektroniczny2,
          QStringLiteral("Błąd w trakcie aktualizacji 3.9.90 (struktur podpisu elektronicznego)."),
          QStringLiteral("Aktualizacja 3.9.90 (struktur dla podpisu elektronicznego)...")),
        k("3.9.91", QStringLiteral("uUpgradeData.PrzenumerujPozycjeF2"), O, P::WedlugKroku, KrokiSlownikow::PrzenumerujPozycjeF2),
        k("3.9.92", QStringLiteral("uUpgradeData.PrzeliczPozycjeZS"), O, P::WedlugKroku, KrokiSlownikow::PrzeliczPozycjeZS),
        k("3.9.93", QStringLiteral("uUpgradeData.PrzenumerujPozycjeF2"), O, P::WedlugKroku, KrokiSlownikow::PrzenumerujPozycjeF2),
        k("3.9.93", QStringLiteral("uUpgradeData.PrzeliczPozycjeZS"), O, P::WedlugKroku, KrokiSlownikow::PrzeliczPozycjeZS),
        k("", QStringLiteral("TdtmMainJB.PowiazPozycjeBilansuZSymbolami"), O, P::WedlugKroku, &A::PowiazPozycjeBilansuZSymbolami),
        k("3.9.97", QStringLiteral("TdtmMainJB.AktualizujSlowniki2018"), O, P::WedlugKroku, KrokiSlownikow::AktualizujSlowniki2018),
        k("3.9.98", QStringLiteral("Wersje wydruków NWS"), O, P::Ignorowana, KrokiWydrukow::WersjeNWS),
        k("3.9.98", QStringLiteral("TdtmMainJB.UtworzTabeleF2H, UtworzTabeleBUF_F2H, UtworzTabeleF2Uzupelnienie, "
                                   "UtworzTabeleBUF_F2Uzupelnienie (serwer), DodajPolaP2_AA"),
          O, P::Ignorowana, ks::TabeleWynikuJstIPolaP2_AA),
        k("3.9.98", QStringLiteral("Wersje wydruków P i Rb-30 2017/2018"), O, P::Otwarta, KrokiWydrukow::WersjePiRB30_2018),
        k("3.9.98", QStringLiteral("TdtmMainJB.DodajPozycjeF2018"), O, P::Ignorowana, KrokiSlownikow::DodajPozycjeF2018),
        k("3.9.99", QStringLiteral("TdtmMainJB.PoprawNazwyPozycjiF2018"), O, P::WedlugKroku, KrokiSlownikow::PoprawNazwyPozycjiF2018),
        k("3.9.991", QStringLiteral("TdtmMainJB.WycofajWydrukRB30_2018"), O, P::WedlugKroku, KrokiWydrukow::WycofajWydrukRB30_2018),
        k("4.0.0", QStringLiteral("TdtmMainJB.DodajBladP_UUU5Z"), O, P::WedlugKroku, KrokiRegul::DodajBladP_UUU5Z),
        k("4.0.0", QStringLiteral("Przeniesienia, zastąpienia i zakończenia reguł F w S_BLEDY"), O, P::WedlugKroku,
          KrokiRegul::RegulyF2018),
        k("4.0.1", QStringLiteral("TdtmMainJB.AktualizujRB30iBledyF2018"), O, P::WedlugKroku, KrokiWydrukow::AktualizujRB30_2018),
        k("4.0.1", QStringLiteral("Poprawki reguł F 2018 w S_BLEDY (F_D1P_3, F_D1W_3, F_B1W_5, F_EP_1, F_EW_1)"), O, P::WedlugKroku,
          KrokiRegul::PoprawRegulyF2018),
        k("4.0.2", QStringLiteral("TdtmMainJB.DodajPolaP2_AA"), O, P::WedlugKroku, ks::DodajPolaP2_AA),
        k("4.0.3", QStringLiteral("Daty końca sześciu wersji wydruków Rb-33 i Rb-50"), O, P::Ignorowana, KrokiWydrukow::KoniecRB33iRB50),
        k("4.0.4", QStringLiteral("TdtmMainJB.ZakonczBlad F_A2P i F_A2W"), O, P::WedlugKroku, KrokiRegul::ZakonczRegulyF_A2),
        k("4.0.5", QStringLiteral("Wiersz CONF „IsGrpw”"), O, P::Otwarta, ks::WierszIsGrpw),
        k("4.0.5", QStringLiteral("S_GRPAR.TYP_GRPAR; kolumny KOD_GRPAR i szerokość nazw grup (TdtmMainJB.DodajKodGrPar)"), O,
          P::Ignorowana, ks::KodyGrupParagrafow405),
        k("4.0.5", QStringLiteral("Grupy paragrafów ustawy (TdtmMainJB.DodajKodGrPar); wersje wydruków W 2019"), O, P::Ignorowana,
          grupyIWydrukiW2019),
        k("4.0.6", QStringLiteral("TdtmMainJB.AktualizujBilans2018"), O, P::WedlugKroku, KrokiSlownikow::AktualizujBilans2018),
        k("4.0.7", QStringLiteral("Zakończenie pozycji bilansu 254; S_GRPAR.NAZWA_SKROT"), O, P::Ignorowana, ks::NazwaSkrotGrup407),
        k("4.0.8", QStringLiteral("Kody grup 0 w JBW2"), S, P::Ignorowana, ks::KodyGrupZero),
        k("4.0.9", QStringLiteral("BUF_JBP2.BUF_ID"), O, P::Ignorowana, ks::BufIdP2409),
        k("4.0.90", QStringLiteral("Kody grup 0 w JBW2"), S, P::Ignorowana, ks::KodyGrupZero),
        k("4.0.90", QStringLiteral("Wersja wydruku W 2019 programu Delvano"), O, P::Ignorowana, KrokiWydrukow::WersjaW2019Delvano),
        k("4.0.91", QStringLiteral("TdtmMainJB.PoprawBilans2018"), O, P::WedlugKroku, KrokiSlownikow::PoprawBilans2018),
        // After the structure steps of the ladder (those above the
        // program's version run at every start and find their work done): what a start interrupted
        // between two commits of the server left half made is completed, so
        // the version is recorded only over the structure of a new database.
        k("4.0.91", QStringLiteral("Struktura bazy zgodna z katalogiem programu"), S, P::RaportKrytyczna, ks::StrukturaJakWKatalogu,
          QStringLiteral("Nie uzgodniono struktury bazy danych z wymaganą przez program.")),
        k("4.1.0", QStringLiteral("BUF_ID na końcu tabel BUF_JBW2, BUF_W2, BUF_JBW2SUM, BUF_W2SUM"), O, P::Ignorowana,
          &A::PrzeniesBufIdNaKoniec),
        k("4.1.01", QStringLiteral("Pozycje bilansu 306, 307 i 308"), S, P::Ignorowana, &A::OdnowPozycjeBilansu2018),
        k("", QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03"), O, P::Otwarta, sObiektyWersjeBezWyniku),
        k("", QStringLiteral("TdtmMainJB.UzupelnijDaneRbN2010"), O, P::Otwarta, &A::UzupelnijDaneRbN2010),
        // DBi_JB is connected again once, after the repairs that follow.
    };
    // Hands out the shared list, not a copy. Being constant, it cannot be shortened or reordered
    // by a caller; one that wants a selection has to pick entries while walking it.
    return kroki;
}

// Repairs with an empty version in each entry, because they answer to the state of the data and
// not to the version the database records. They are meant for each start, so a step added here
// must find its own work done and leave a sound database as it is.
const QList<TKrok> &NaprawyKazdegoStartu()
{
    using P = Porazka;
    using A = TAktualizacjaBazy;
    // Order counts here too. The rebuild of local tables without the program's sort order is
    // first, the indexes for columns the repairs scan come next, and the new connection of DBi_JB
    // stays last so that it follows the changes made above it. Most failures are only reported,
    // ignored or left open; the one entry with a critical kind is DodajPolaP2GdyBrak, which adds
    // the PDP fields of JBP2 to local databases.
    static const QList<TKrok> kroki = {
        k("", QStringLiteral("Tabele i indeksy bazy lokalnej bez własnego porządku sortowania programu"), L, P::Raport,
          &A::UsunSortowanieProgramuZBazy,
          QStringLiteral("Nie przebudowano tabel bazy lokalnej bez własnego porządku sortowania programu; "
                         "standardowe narzędzia SQLite nie sprawdzą tego pliku.")),
        k("", QStringLiteral("Indeksy kolumn, które przeglądają naprawy każdego startu i sumy grupowe"), O, P::Ignorowana,
          &A::UtworzIndeksyNapraw),
        k("", QStringLiteral("Reguły P_U1_3 i P_UUU5Z_1 w JBS_BLEDY"), O, P::Otwarta, &A::DodajRegulyP),
        k("", QStringLiteral("Pozycja bilansu 307 przyjmuje fundusze celowe"), O, P::Otwarta, &A::OtworzFunduszeCelowe2018),
        k("", QStringLiteral("Reguły weryfikacji programu brakujące w JBS_BLEDY i JBS_BLEDYPL"), O, P::Raport, KrokiRegul::OdswiezReguly,
          QStringLiteral("Nie uzupełniono słowników reguł weryfikacji sprawozdań.")),
        k("", QStringLiteral("Wersje wydruku sprawozdania Rb-PDP (2014, 2018)"), O, P::Otwarta, &A::DodajWersjeWydrukowP),
        k("", QStringLiteral("Wersje wydruku sprawozdania Rb-UZ od IV kwartału 2013"), O, P::Otwarta, &A::DodajWersjeWydrukowUZ),
        k("", QStringLiteral("Wersje wydruków sprawozdań Rb-27S i Rb-28S (do maja 2006, od 2019)"), O, P::Otwarta,
          &A::DodajWersjeWydrukowDW),
        k("", QStringLiteral("Pola tabel buforowych (DodajPolaF2, DodajPolaZ2_2008, DodajPolaP2ZR, DodajPoleBufora, "
                             "DodajPoleU2Bufora, DodajPolaP2Bufora, DodajPAR4Bufora, pola mnożników, udziałów, FJ, podpisów, "
                             "R14, AR14 i A1P-A2W w buforze)"),
          L, P::Ignorowana, &A::UzupelnijKolumnyBuforow),
        k("", QStringLiteral("Pola sprawozdania PDP tabeli JBP2 (DodajPolaP2)"), L, P::KomunikatKrytyczna, &A::DodajPolaP2GdyBrak,
          QStringLiteral("Nie dodano nowych pól do sprawozdania PDP.")),
        k("", QStringLiteral("Pole ID_OBCY tabeli JBDOP"), L, P::Otwarta, &A::DodajIdObcyGdyBrak),
        k("", QStringLiteral("Prawo „Funkcje specjalne”"), L, P::Ignorowana, &A::DodajPrawoFunkcjeSpecjalne),
        k("", QStringLiteral("Prawa do sprawozdań typów bazy brakujące we wzorcu praw"), O, P::Ignorowana,
          &A::DodajPrawaDoTypowWzorca),
        k("", QStringLiteral("TdtmMainJB.ZerujIVal4"), L, P::Ignorowana, &A::ZerujIVal4),
        k("", QStringLiteral("Sprawozdania Rb-50 i Rb-27ZZ bez podtypu planu"), L, P::Ignorowana, &A::UsunRb50BezPodtypu),
        k("", QStringLiteral("Odebrane bilanse łączne grup jako bilanse jednostkowe grup"), O, P::Ignorowana,
          &A::BilansLacznyOdebranyJakoJednostkowy),
        k("", QStringLiteral("TdtmMainJB.DodajCzastBuforPdx"), L, P::Ignorowana, &A::DodajCzastBuforPdx),
        k("", QStringLiteral("Okresy sprawozdań D i W bez liter jednostek w instalacji JST 10247"), O, P::Otwarta,
          &A::WyczyscLiteryOkresowDWJst10247),
        k("", QStringLiteral("Kolumna PAS tabeli USER_ na skróty haseł"), S, P::Raport, &A::PoszerzKolumneHasla,
          QStringLiteral("Nie poszerzono kolumny haseł użytkowników.")),
        k("", QStringLiteral("Kolumna SYMBOL tabeli JBRB34 na symbol pozycji planu"), S, P::Raport, &A::PoszerzSymbolRb34,
          QStringLiteral("Nie poszerzono kolumny symbolu sprawozdań Rb-34; sprawozdań cząstkowych o symbolu dłuższym niż "
                         "jeden znak nie będzie można zapisać.")),
        k("", QStringLiteral("Indeksy ndxDR tabel buforowych"), L, P::Ignorowana, &A::UzupelnijIndeksyBuforow),
        k("", QStringLiteral("Licznik zapisów wersji sprawozdania (JBSPRAWOZD.ZMIANA)"), O, P::Raport, &A::DodajLicznikZmianWersji,
          QStringLiteral("Nie dodano licznika zapisów wersji sprawozdań; zapis sprawozdań nie będzie możliwy.")),
        k("", QStringLiteral("Tabele ADRESAT, JBKONS, klasyfikacji budżetowej i pozycji Rb-UN/Rb-UZ"), O, P::Raport,
          &A::DodajTabeleKatalogu,
          QStringLiteral("Nie dodano tabel adresatów wydruków, opcji konsolidacji jednostek, klasyfikacji budżetowej "
                         "albo pozycji sprawozdań Rb-UN i Rb-UZ.")),
        k("", QStringLiteral("Pozycje sprawozdania Rb-WS w S_SPRPOZ i wersje jego wydruku"), O, P::Raport, pozycjeIWydrukiRbWS,
          QStringLiteral("Nie uzupełniono słownika pozycji i wersji wydruku sprawozdania Rb-WS.")),
        k("", QStringLiteral("Pozycje sprawozdań Rb-N, Rb-ZN i Rb-NDS w S_SPRPOZ"), O, P::Raport, pozycjeRbNiRbZN,
          QStringLiteral("Nie uzupełniono słownika pozycji sprawozdań Rb-N, Rb-ZN i Rb-NDS.")),
        k("", QStringLiteral("Wersja wydruku sprawozdania Rb-Z sprzed 2008 roku"), O, P::Raport, wydrukiZ2007,
          QStringLiteral("Nie uzupełniono wersji wydruku sprawozdania Rb-Z sprzed 2008 roku.")),
        k("", QStringLiteral("Wersje wydruków według dostarczanych szablonów"), O, P::Ignorowana,
          KrokiWydrukow::WersjeDostarczanychSzablonow),
        k("", QStringLiteral("Tabele F2H, F2UZUPELNIENIE i ich kopie buforowe"), S, P::Ignorowana, ks::TabeleWynikuBudzetuJst),
        k("", QStringLiteral("Pozycje rachunku zysków i strat oraz zmian w funduszu jednostki baz wcześniejszych wydań programu"), O,
          P::Raport, KrokiSlownikow::PoprawPozycjeZSiFJWczesniejszychWydan,
          QStringLiteral("Nie poprawiono pozycji rachunku zysków i strat oraz zmian w funduszu jednostki zapisanych przez "
                         "wcześniejszą wersję programu.")),
        k("", QStringLiteral("Okresy sprawozdań Rb-31, Rb-32 i U oraz pozycje bilansu od października 2012 baz wcześniejszych wydań "
                             "programu"),
          O, P::Raport, KrokiSlownikow::UzupelnijOkresyIPozycjeStarszychLat,
          QStringLiteral("Nie uzupełniono okresów sprawozdań Rb-31, Rb-32 i U ani dat pozycji bilansu zapisanych przez wcześniejszą "
                         "wersję programu.")),
        k("", QStringLiteral("Generatory kluczy poza zakresem ich kolumn"), O, P::Raport, &A::CofnijGeneratoryPozaZakresem,
          QStringLiteral("Nie cofnięto generatora klucza, który przekroczył zakres swojej kolumny; zapis do jego tabeli "
                         "(np. błędów weryfikacji) nie będzie możliwy.")),
        k("", QStringLiteral("Ponowne połączenie DBi_JB"), O, P::Otwarta, &A::PolaczPonownieDBi),
    };
    // The same object on each call, so walking the list at each start does not build the entries
    // and their texts again.
    return kroki;
}

} // namespace aktualizacja
