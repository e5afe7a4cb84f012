#pragma once
// The units named by an import file's name and the control data of an
// archive.
//
// The control data of an archive (its member "V", the layout of "KONTR.DBF":
// the JST's codes WK, PK, GK, GT, PT and the source ZRODLO, the year ROK and
// the period code KWARTAL, then the values) go straight into the main table
// KONTR: per JST, period and source present in the member the rows of KONTR
// are replaced, in one transaction; other sources and periods stay. Only the
// working JST's rows are shown and loaded; a row whose JST has no unit in its
// period is passed over. Columns are copied by name (KWARTAL into OKRES); a
// value field of the member that KONTR lacks is added to it first, named and
// typed as the member has it (on the server in a transaction of its own, the
// only way the server lets a load use it, and dropped again when the load
// fails).
//
// JednostkiImportu answers the questions the recognition of a file name asks
// of the database: the JST of a period by its codes, by the code of its
// association or by the unit code of a debt-by-title name, the budget unit by
// its REGON, whether a period is initialised, a JST's name. Every value is
// bound; a failed lookup is an answer of "not found", never an error.
#include "platform/db/DbfTable.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace import {

// The row of the units of a period (JBOBS) that identified the JST.
struct JstPliku {
    int ID_JST = 0;
    QString WK, PK, GK, GT, PT, ZWK;
};

class JednostkiImportu {
public:
    explicit JednostkiImportu(db::Database &baza) : m_baza(baza) {}

    // By voivodeship, district and commune code.
    std::optional<JstPliku> ZnajdzJstWgKodow(const QString &rok, const QString &okres, const QString &gk,
                                             const QString &pk, const QString &wk);
    // The same codes in any period, the latest first: the JST of a file of a
    // period the program has not opened (its GT, which the file's name does
    // not carry, is the same in every period).
    std::optional<JstPliku> ZnajdzJstWgKodowWDowolnymOkresie(const QString &gk, const QString &pk, const QString &wk);
    std::optional<JstPliku> ZnajdzJstWgZwkWDowolnymOkresie(const QString &zwk, const QString &wk);
    // By the three characters of an association's code (ZWK "0" + code) and WK.
    std::optional<JstPliku> ZnajdzJstWgZwk(const QString &rok, const QString &okres, const QString &zwk,
                                           const QString &wk);
    // By the nine-character unit code of a debt-by-title name: a REGON, or
    // "GU" followed by WK, PK, GK and GT.
    std::optional<JstPliku> ZnajdzJstPRB(const QString &rok, const QString &okres, const QString &kod);
    // The budget unit of the period with this REGON and REGON_2 that has a
    // version valid on the period's last day: its ID_JB.
    std::optional<int> ZnajdzJednostkeRegon(const QString &rok, const QString &okres, const QString &regon,
                                            const QString &regon2);
    // The period is initialised (OKRESD).
    bool JestOkres(const QString &rok, const QString &okres);
    // Some unit of any period carries these codes.
    bool JestJst(const QString &wk, const QString &pk, const QString &gk);
    // The JST's name with its kind (" - gmina" ...) from the register of JSTs,
    // when exactly one entry has the codes given (empty codes are not asked).
    QString NazwaJst(const QString &wk, const QString &pk, const QString &zwk, const QString &gt, const QString &gk);

private:
    std::optional<JstPliku> jst(const QString &warunek, const QString &rok, const QString &okres,
                                const QVariantList &wartosci);
    std::optional<JstPliku> jstDowolnegoOkresu(const QString &warunek, const QVariantList &wartosci);

    db::Database &m_baza;
};

// The codes of the working JST.
struct KodyJst {
    QString WK, PK, GK, GT, PT;
};

// The member's fields and its rows of the JST, ordered by codes, year and
// period (column names upper case). Throws Exception with a Polish message
// naming the file when it cannot be read or lacks a column the load needs.
struct CzlonKontr {
    QVector<db::DbfFieldDef> pola;
    QList<QVariantMap> wiersze;
};
CzlonKontr CzytajCzlonKontr(const QString &plik, const KodyJst &jst);
QList<QVariantMap> CzytajKontr(const QString &plik, const KodyJst &jst);
// The member holds rows of the JST (false also when it cannot be read).
bool JestKontrJST(const QString &plik, const KodyJst &jst);
// Loads the JST's rows into KONTR; the number of rows written. A failure
// leaves KONTR as it was and throws Exception with a Polish message naming
// the file (a field whose name is no plain name, or one of the columns the
// load fills itself, ID_JST, OKRES, OKRES2, IDKONTR, is refused).
int WczytajKontr(db::Database &baza, const QString &plik, const KodyJst &jst);

} // namespace import
