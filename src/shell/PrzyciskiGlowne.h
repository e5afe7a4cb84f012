#pragma once
// The launchers of the main window as one table, the dispatch of a current
// report by its type code, and the rules that enable them by the user's
// rights, the report types owed in the session period, the kind of the
// current unit and the installation's switches.
//
// Nothing here touches a widget or the database: the main window builds its
// buttons from the table, gathers DaneUprawnien from the session (with the
// session predicates of core/UprawnieniaOkna.h) and applies what
// Uprawnienia() answers.
#include "core/RejestrOtwieraczy.h"
#include "core/Users.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace PrzyciskiGlowne {

// Where a launcher stands: the header, a tab of the page control, the bottom panel.
enum class Zakladka { Naglowek, WykazJednostek, Sprawozdania, Rb3x, DlugPubliczny, Bilans, WysylkaImport, Narzedzia,
                      Zarzadzanie, Dol };

// What is done around the call, also when the opener fails.
enum Opakowanie : unsigned {
    BezOpakowan = 0,
    R = 0x1,   // rebuild the unit list afterwards
    K = 0x2,   // keep the place in the unit list and return to it
    A = 0x4,   // disable every launcher and apply the rights again
};

// Extra work after the call (after the wrappers).
enum class PoWywolaniu { Nic, WylaczIUstawPrawa, UstawPrawa };

// The input to the enabling rules.
struct DaneUprawnien {
    bool zalogowany = false;             // the login toggle is pressed
    Users::TPrawaUzytkownika prawa;      // the current user's RIGHTS rows
    QSet<QString> typyOkresu;            // report types owed in the session period (T)
    bool grupa = false;                  // the current unit is a unit group (G)
    bool sprGrupy = true;                // [Settings] SprGrupy
    bool czastkowe = false;              // partial reports
    bool otago = false;                  // [Eksport obcy] OTAGO = "tak"
    QDate koniecOkresu;                  // the last day of the session period (invalid: unknown)
    bool jednostkaEdytowalna = true;     // the current unit's last version is editable
    bool jst10381 = false;               // the installation's JST is 10381
    bool eksportXlsx = false;            // xlsx export switched on
    bool wk12pk61 = false;               // the installation's WK "12" and PK "61"

    // right(option[, type]): the user's right of group "Uprawnienia".
    bool prawo(const QString &opcja, const QString &typ = {}) const;
    // MP(type): "Modyfikacja" or "Przeglądanie" for the type.
    bool mp(const QString &typ) const;
    bool t(const QString &typ) const { return typyOkresu.contains(typ); }
};

// What a rule sets: enabled, visible, or both; an unset part stays as it is.
struct StanPrzycisku {
    std::optional<bool> wlaczony;
    std::optional<bool> widoczny;
    bool operator==(const StanPrzycisku &) const = default;
};

using Regula = std::function<StanPrzycisku(const DaneUprawnien &)>;

struct Przycisk {
    QString kontrolka;              // object name of the button
    QString napis;                  // caption
    Zakladka zakladka = Zakladka::Sprawozdania;
    QString grupa;                  // caption of the group box it stands in (empty: none)
    QString otwieracz;              // opener name (RejestrOtwieraczy); empty for no report launcher: the window's own action
    bool raportowy = false;         // a report launcher: the type declaring it (OpisTypuSprawozdania::przycisk)
                                    // gives its opener, its rule's type and the dispatch of its current reports
    QString typWedlug;              // a tool going by the type of this report launcher (its rights, its being owed)
    bool typWArgumencie = false;    // the launcher's type goes with the call (ArgumentyOtwarcia::typ)
    bool formularzeOkresu = false;  // its type's forms of 2008 decide the period of the declaration
    bool zPodtypem = false;         // a current report of the type opens with its PODTYP (the plan reports)
    ArgumentyOtwarcia argumenty;    // fixed arguments of the call
    unsigned opakowania = BezOpakowan;
    PoWywolaniu po = PoWywolaniu::Nic;
    QString podpowiedz;             // tooltip of an available launcher
    bool wylaczanyPrzyWylogowaniu = false;   // in the list of TMainForm.WylaczPrzyciski
    bool ukrytyNaStarcie = false;
    Regula regula;                  // enabling rule (empty: enabled whenever its opener is available)
};

// Every launcher, in the order they stand on their tabs.
const QList<Przycisk> &Przyciski();
const Przycisk *Znajdz(const QString &kontrolka);
// The report type the launcher goes by (empty: none, or no family declares it).
QString Typ(const Przycisk &p);
// The arguments of the launcher's call: its fixed ones, with its type where it passes it.
ArgumentyOtwarcia Argumenty(const Przycisk &p);
// The opener the launcher calls now: a report launcher's the one its type
// declares for the session period (before the forms of 2008, when the
// period ends before 2008-01-01, the older declaration where there are two),
// empty when the type is not declared.
QString Otwieracz(const Przycisk &p, bool okresNowychFormularzy);
// The launcher runs an action of the main window, no opener.
bool WlasnaAkcja(const Przycisk &p);

// The dispatch of a current report by its type code: the report launcher the
// type's declaration names (OpisTypuSprawozdania::przycisk) that must be
// enabled, and whether the report's PODTYP is passed.
struct Dyspozycja {
    QString typ;
    QString kontrolka;
    bool zPodtypem = false;
};
QList<Dyspozycja> TabelaDyspozycji();
// The row for a type code (nothing when the code is not in the table).
std::optional<Dyspozycja> DyspozycjaTypu(const QString &typ);

// What the rights decide.
struct UstawieniaOkna {
    QHash<QString, StanPrzycisku> przyciski;  // only the launchers a rule sets
    bool zakladkaBilans = false;              // the tab "Bilans" is shown
    bool eksportXlsx = false;                 // xlsx export after the rules
};
// Nothing is set when the user is not logged in (everything stays disabled).
UstawieniaOkna Uprawnienia(const DaneUprawnien &d);

// The launchers disabled at logout and before every application of the rights.
QStringList WylaczanePrzyciski();
// "Rb-ZN" is shown from the session year "10" on (text comparison).
bool WidocznyRbZN(const QString &rok);

} // namespace PrzyciskiGlowne
