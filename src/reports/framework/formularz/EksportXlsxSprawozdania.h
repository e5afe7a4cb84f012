#pragma once
// The xlsx export of an input form's report: the metadata block of a report
// sheet, and the workbooks of the same report for every unit of the session
// period or for the members of a unit group. Loading another unit's report
// into the form's data module is the caller's (Jednostki).
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <functional>

namespace db {
class Database;
} // namespace db

class TEksportXlsx;
class TdtmSprawJB;
struct KontekstSesji;

// What the metadata block tells of a report.
struct MetrykaSprawozdania {
    QString tytul;              // the report's title
    QString rok;                // the session year
    QString okresNazwa;         // the session's period name
    int wersja = 0;             // WERSJA
    QString dataSprawozdania;   // DAT_SKW as text
};

class EksportXlsxSprawozdania {
public:
    // How the export reaches the reports of other units.
    struct Jednostki {
        // Loads the newest version of the unit's report; false when it has
        // none (no sheet). Gives the unit's display text and the metadata.
        std::function<bool(int ID_JB, QString &nazwa, MetrykaSprawozdania &metryka)> wczytaj;
        // The same for the report of a plan row (PODTYP) of a planned type;
        // unset: wczytaj.
        std::function<bool(int ID_JB, int PODTYP, QString &nazwa, MetrykaSprawozdania &metryka)> wczytajPodtyp;
        // Brings the current unit's report back into the form.
        std::function<void()> przywroc;
        // Writes a loaded unit's sheet (a form that adds its rows after the
        // metadata block); unset: the metadata block only (EksportXlsxArkusz).
        std::function<void(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m)> arkusz;
    };

    // The forms' xlsx export is offered: the workstation's switch
    // ("Zaawansowane", "EksportXlsx"), and always to the installation of the
    // local government with WK "12" and PK "61".
    static bool EksportXlsxWlaczony(const KontekstSesji &k);

    // Rows 1 to 6 of a report sheet and an empty row; answers 6.
    static int EksportXlsxMetryka(TEksportXlsx &xlsx, const MetrykaSprawozdania &m);
    // A sheet with the metadata block only (19 rows, 5 columns, the money
    // format registered); an empty name becomes "sheet" + its number.
    static void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m);
    // A unit's sheet when its report (of the plan row PODTYP, when above 0) loads.
    static bool EksportXlsxJednostki(TEksportXlsx &xlsx, int ID_JB, const Jednostki &jednostki, int PODTYP = 0);

    // One workbook with a sheet per unit of the period (JBOBS), in unit
    // order, built in folderProgramu/<type><year>; the target is asked for.
    // The current unit's report is brought back in any case. Answers the
    // written file.
    static QString EksportXlsxWszystkie(db::Database &baza, const OkresSprawozdawczy &okres, const QString &typ,
                                        const QString &folderProgramu, const QString &szablon,
                                        const Jednostki &jednostki);
    // One sheet per plan row of the type in the period whose unit-group code
    // VAL1 is the given one (the debt-by-title reports), each the report of
    // that row's unit and subtype, in unit order.
    static QString EksportXlsxPlanu(db::Database &baza, const OkresSprawozdawczy &okres, const QString &typ,
                                    const QString &VAL1, const QString &folderProgramu, const QString &szablon,
                                    const Jednostki &jednostki);
    // The group's own sheet, then one per member unit of the period (JBGRUPS).
    static QString EksportXlsxGrupy(db::Database &baza, const OkresSprawozdawczy &okres, const QString &typ,
                                    int idGrupy, const QString &folderProgramu, const QString &szablon,
                                    const Jednostki &jednostki);

    // The metadata of the data module's current header (title, WERSJA,
    // DAT_SKW) in the session's year and period name.
    static MetrykaSprawozdania MetrykaModulu(TdtmSprawJB &modul);
    // Other units' reports through the data module: loaded by
    // WczytajNaglowekJednostki, the current unit's versions reopened after.
    static Jednostki JednostkiModulu(TdtmSprawJB &modul, const QString &typ);

private:
    // `sql` lists ID_JB and, in a second column, PODTYP (optional).
    static QString eksportuj(db::Database &baza, const QString &sql, const QVariantList &wartosci, int najpierw,
                             const OkresSprawozdawczy &okres, const QString &typ, const QString &folderProgramu,
                             const QString &szablon, const Jednostki &jednostki);
};
