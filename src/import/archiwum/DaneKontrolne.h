#pragma once
// The units named by an import file's name and the control data of an
// archive.
//
// JednostkiImportu answers the questions the recognition of a file name asks
// of the database: the JST of a period by its codes, by the code of its
// association or by the unit code of a debt-by-title name, the budget unit by
// its REGON, whether a period is initialised, a JST's name. Every value is
// bound; a failed lookup is an answer of "not found", never an error.
#include <QString>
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

    db::Database &m_baza;
};

} // namespace import
