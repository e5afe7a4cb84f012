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
// fails). A field whose column KONTR has must fit it: every value stored as
// it is. A column too narrow is widened where both storages can widen it
// keeping every stored value (a longer text, whole numbers into BIGINT,
// SMALLINT and INTEGER into DOUBLE PRECISION); any other mismatch refuses the
// member before anything is written, naming the file and the field.
//
// JednostkiImportu answers the questions the recognition of a file name asks
// of the database: the JST of a period by its codes, by the code of its
// association or by the unit code of a debt-by-title name, the budget unit by
// its REGON, whether a period is initialised, a JST's name. Every value is
// bound; a failed lookup is an answer of "not found", never an error.
#include "import/archiwum/CzlonDbf.h"
#include "platform/db/DbfTable.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QVariantMap>
#include <functional>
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

// The member read for the load: whole, by the rules of every member of an
// archive (CzlonDbf: the header, at most CzlonDbf::LimitRekordow records,
// texts in code page 1250, amounts within the import's limit, whole numbers
// without fractions), and its rows of the JST in the order of the codes, the
// year and the period. Throws Exception with a Polish message naming the
// file (and the record and field of a value) when it cannot be read or lacks
// a column the load needs.
struct CzlonKontr {
    CzlonDbf czlon;
    QVector<int> wiersze;   // the JST's rows (rows of czlon)
};
CzlonKontr CzytajCzlonKontr(const QString &plik, const KodyJst &jst);

// What the wizard shows of a member: its fields and the JST's first rows in
// the file (ordered as the load orders rows), read by the same rules as the
// load reads them, without reading the member's other values or keeping
// more rows.
struct PodgladKontr {
    QVector<db::DbfFieldDef> pola;
    QList<QVector<QVariant>> wiersze;
    bool wiecej = false;   // the member holds further rows of the JST
};
constexpr int LimitPodgladuKontr = 1000;
PodgladKontr CzytajPodgladKontr(const QString &plik, const KodyJst &jst, int limit = LimitPodgladuKontr);

// The member holds rows of the JST (false also when it cannot be read).
bool JestKontrJST(const QString &plik, const KodyJst &jst);

// What KONTR may hold, the same on both storages: the local storage takes no
// more columns, and the server no longer rows (counted as the server lays
// them out, texts at four bytes a character) nor longer texts in a column.
constexpr int NajwiecejKolumnKontr = 2000;
constexpr qint64 NajwiekszyWierszKontr = 65535;
constexpr int NajdluzszyTekstKontr = 8191;
constexpr int KrokPostepuKontr = 500;

// Loads the JST's rows into KONTR; the number of rows written; `postep`
// (when given) hears of the rows written and of all to write after every
// KrokPostepuKontr rows and after the last. A failure
// leaves KONTR's rows as they were and throws Exception with a Polish message
// naming the file: a field whose name is no plain name, or one of the
// columns the load fills itself (ID_JST, OKRES, OKRES2, IDKONTR), a field
// whose values the column of its name could not hold as they are, a table
// that would grow beyond the limits above.
int WczytajKontr(db::Database &baza, const QString &plik, const KodyJst &jst,
                 const std::function<void(int zapisane, int wszystkie)> &postep = {});

} // namespace import
