/*
 * Carries a unit's rows of JBSPRAWPLAN from an earlier period into a new one. The rebuild deletes
 * the unit's rows of the new period, finds for each planned type the latest earlier period and
 * hands that pair of periods to PrzepiszWykazPlanu, which inserts the copies one by one. Each copy
 * gets a new PODTYP, while member rows name their collective row by PODTYP in IVAL4, so the links
 * are repaired during the copying and once more after the rebuild. The whole rebuild lies within
 * one TransakcjaSprawozdan, which takes effect with zatwierdz().
 */
#include "reports/framework/plany/WykazPlanu.h"

#include "core/uTypySpr.h"
#include "core/UprawnieniaOkna.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/dmSprawJB.h"

namespace WykazPlanu {

namespace {

// The VAL2 text that marks a collective row; the copying and the rebuild both recognise such rows
// by it alone.
const QString kZbiorcze = QStringLiteral("Zbiorcze");

// Null reads as empty and surrounding spaces are dropped, so "Zbiorcze " still equals kZbiorcze
// and a period code or TYPJST can go straight into a query.
QString tekstPola(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The new period's copy of a collective row: the same unit, type and
// position, in the new period.
QVariant kopiaZbiorczego(db::Database &baza, const OkresSprawozdawczy &do_, int podtypZrodla)
{
    // Read by key alone, without the unit, because a member row may name a collective row of
    // another unit.
    const QList<QVariantList> z = db::selectRows(
        baza,
        QStringLiteral("SELECT ID_JST, ID_JB, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2 FROM JBSPRAWPLAN WHERE PODTYP = ?"),
        {podtypZrodla});
    // Position 6 is VAL2. A missing row and one that is not collective both give an invalid value,
    // and the caller then leaves the link as it was.
    if (z.isEmpty() || tekstPola(z.first().at(6)) != kZbiorcze)
        return {};
    const QVariantList &w = z.first();
    // The new key cannot be worked out from the old one, so the copy is found by its contents. No
    // value comes back while the collective row has not been copied yet.
    return db::scalar(baza,
                      QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ID_JST = ? AND ID_JB = ? AND ROK = ? AND KWARTAL = ? "
                                     "AND OKRES2 = ? AND TYPSPR = ? AND DZIAL = ? AND ROZDZIAL = ? AND VAL1 = ? AND VAL2 = ?"),
                      {w.at(0), w.at(1), do_.ROK, do_.OKRES, do_.OKRES2, w.at(2), w.at(3), w.at(4), w.at(5), w.at(6)});
}

} // namespace

// Links are repaired in both directions. Say member 12 names collective row 10: row 10 is copied
// first, as 50, and the copy of 12 looks up 50. If the member is 8, its copy goes in first still
// naming 10, and the UPDATE after row 10 is copied turns that 10 into 50.
bool PrzepiszWykazPlanu(db::Database &baza, int idJst, int idJb, const QString &typSpr, const OkresSprawozdawczy &z,
                        const OkresSprawozdawczy &do_)
{
    TransakcjaSprawozdan transakcja(&baza);
    QString sql = QStringLiteral("SELECT * FROM JBSPRAWPLAN WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND ROK=:ROK AND KWARTAL=:OKRES "
                                 "AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR");
    // The limit day itself still counts as inside: with a limit of 2011-12-31, a target ending
    // that day gets every row and one ending 2012-03-31 only those with VAL1 '0'. A type without a
    // limit, or a target with no valid end, also gets every row.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typSpr);
    if (opis && opis->czastkowePrzepisywaneDo.isValid() && do_.koniec().isValid()
        && do_.koniec() > opis->czastkowePrzepisywaneDo)
        sql += QStringLiteral(" AND VAL1='0'");
    db::Statement zrodlo(baza, sql + QStringLiteral(" ORDER BY PODTYP"));
    // The column KWARTAL holds the period code, so it is compared with OKRES.
    zrodlo.bind(QStringLiteral("ID_JST"), idJst)
        .bind(QStringLiteral("ID_JB"), idJb)
        .bind(QStringLiteral("ROK"), z.ROK)
        .bind(QStringLiteral("OKRES"), z.OKRES)
        .bind(QStringLiteral("OKRES2"), z.OKRES2)
        .bind(QStringLiteral("TYPSPR"), typSpr);
    QVector<db::FieldDef> kolumnyZrodla;
    const auto wiersze = zrodlo.exec().rows(&kolumnyZrodla);
    if (wiersze.empty())
        return false;

    // Every column of the table but the key and the period.
    static const QStringList pominiete = {QStringLiteral("PODTYP"), QStringLiteral("ROK"), QStringLiteral("KWARTAL"),
                                          QStringLiteral("OKRES2")};
    QStringList kolumny;
    QList<int> indeksy;
    // The names come from the table's structure and are matched with the columns actually read, so
    // a column added to the table is copied without a change here.
    for (const QString &k : baza.structure().columnNames(QStringLiteral("JBSPRAWPLAN"))) {
        const QString n = k.toUpper();
        if (pominiete.contains(n))
            continue;
        for (int i = 0; i < kolumnyZrodla.size(); ++i)
            if (kolumnyZrodla.at(i).name.compare(n, Qt::CaseInsensitive) == 0) {
                // The two lists grow together: column kolumny[k] is filled from source position
                // indeksy[k].
                kolumny << n;
                indeksy << i;
            }
    }
    auto indeksKolumny = [&](const char *nazwa) {
        for (int i = 0; i < kolumnyZrodla.size(); ++i)
            if (kolumnyZrodla.at(i).name.compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0)
                return i;
        // -1 stands for a column that was not read; without IVAL4 or VAL2 the relinking that needs
        // it is skipped.
        return -1;
    };
    const int iPodtyp = indeksKolumny("PODTYP");
    const int iVal2 = indeksKolumny("VAL2");
    const int iIval4 = indeksKolumny("IVAL4");
    // The position among the inserted values, not in the source row: the skipped columns shift it.
    // With two of them before IVAL4, source position 9 becomes 7.
    const int iIval4Cel = int(kolumny.indexOf(QStringLiteral("IVAL4")));

    // Three more marks for ROK, KWARTAL and OKRES2, so 10 copied columns make 13 marks.
    QStringList znaczniki(kolumny.size() + 3, QStringLiteral("?"));
    db::Statement wstaw(baza, QStringLiteral("INSERT INTO JBSPRAWPLAN (%1, ROK, KWARTAL, OKRES2) VALUES (%2)")
                                  .arg(kolumny.join(QStringLiteral(", ")), znaczniki.join(QStringLiteral(", "))));
    wstaw.returning({QStringLiteral("PODTYP")}, QStringLiteral("JBSPRAWPLAN"));
    // Bound to the target period so that the source period's member rows keep naming their own
    // collective row; not bound to a unit, as members may belong to others.
    db::Statement przepnij(baza, QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4=:IVAL4 WHERE IVAL4=:IVAL4OLD AND ROK=:ROK AND "
                                                "KWARTAL=:OKRES AND OKRES2=:OKRES2"));
    for (const QVector<QVariant> &w : wiersze) {
        QVariantList wartosci;
        for (int i : indeksy)
            wartosci << w.at(i);
        // A member row copied after its collective row names that row's copy.
        if (iIval4 >= 0 && iIval4Cel >= 0 && !w.at(iIval4).isNull() && w.at(iIval4).toInt() > 0) {
            // Without a copy yet, the old key stays in IVAL4; it is what the later UPDATE searches
            // for.
            const QVariant nowy = kopiaZbiorczego(baza, do_, w.at(iIval4).toInt());
            if (nowy.isValid() && !nowy.isNull())
                wartosci[iIval4Cel] = nowy;
        }
        // Must follow the order of the three columns at the end of the INSERT.
        wartosci << do_.ROK << do_.OKRES << do_.OKRES2;
        wstaw.bindAll(wartosci);
        wstaw.execute();
        const QVariantList klucz = wstaw.generatedKey();
        // The member rows already copied name the new collective row.
        if (iVal2 >= 0 && tekstPola(w.at(iVal2)) == kZbiorcze && !klucz.isEmpty()) {
            przepnij.bind(QStringLiteral("IVAL4"), klucz.first())
                .bind(QStringLiteral("IVAL4OLD"), w.at(iPodtyp))
                .bind(QStringLiteral("ROK"), do_.ROK)
                .bind(QStringLiteral("OKRES"), do_.OKRES)
                .bind(QStringLiteral("OKRES2"), do_.OKRES2);
            przepnij.execute();
        }
    }
    transakcja.zatwierdz();
    return true;
}

void OdtworzWykazSprawozdan(db::Database &baza, int idJst, int idJb, const OkresSprawozdawczy &okres,
                            const TestTypu &typWOkresie)
{
    TransakcjaSprawozdan transakcja(&baza);
    // The collective rows about to go: rows of other units may name them.
    const QList<QVariantList> zbiorcze = db::selectRows(
        baza,
        QStringLiteral("SELECT PODTYP, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2 FROM JBSPRAWPLAN WHERE ID_JST=? AND ID_JB=? AND ROK=? "
                       "AND KWARTAL=? AND OKRES2=? AND VAL2=?"),
        {idJst, idJb, okres.ROK, okres.OKRES, okres.OKRES2, kZbiorcze});
    // The collective rows had to be read before this, since their old PODTYP is the only thing
    // that ties the rows naming them to the new copies.
    db::execute(baza,
                QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE ID_JST=? AND ID_JB=? AND ROK=? AND KWARTAL=? AND OKRES2=?"),
                {idJst, idJb, okres.ROK, okres.OKRES, okres.OKRES2});
    // Holds references to this function's arguments and locals, so it must not outlive the call.
    struct PoPrzepisaniu {
        db::Database &baza;
        const QList<QVariantList> &zbiorcze;
        int idJst, idJb;
        const OkresSprawozdawczy &okres;
        // Rows that named a deleted collective row name its new copy (when the
        // plan has one again).
        void przepnij() const
        {
            for (const QVariantList &z : zbiorcze) {
                const QVariant nowy = db::scalar(
                    baza,
                    QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ID_JST = ? AND ID_JB = ? AND ROK = ? AND KWARTAL = ? "
                                   "AND OKRES2 = ? AND TYPSPR = ? AND DZIAL = ? AND ROZDZIAL = ? AND VAL1 = ? AND VAL2 = ?"),
                    {idJst, idJb, okres.ROK, okres.OKRES, okres.OKRES2, z.at(1), z.at(2), z.at(3), z.at(4), z.at(5)});
                // When the new plan has no such collective row, the rows that named the old one
                // are left unchanged.
                if (nowy.isValid() && !nowy.isNull())
                    db::execute(baza,
                                QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4 = ? WHERE IVAL4 = ? AND ROK = ? AND KWARTAL = ? AND OKRES2 = ?"),
                                {nowy, z.at(0), okres.ROK, okres.OKRES, okres.OKRES2});
            }
        }
    } poPrzepisaniu{baza, zbiorcze, idJst, idJb, okres};
    const QList<QVariantList> obs = db::selectRows(
        baza, QStringLiteral("SELECT TYPJST FROM JBOBS WHERE ID_JST=? AND ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=?"),
        {idJst, idJb, okres.ROK, okres.OKRES, okres.OKRES2});
    // No kind of unit, so nothing to copy; the commit is still needed to make the deletion last.
    if (obs.isEmpty()) {
        transakcja.zatwierdz();
        return;
    }
    const QString typJst = tekstPola(obs.first().at(0));
    // Lists the earlier periods in which the type is reported, oldest first. The unit's kind is
    // looked for anywhere within GMPW, so an empty TYPJST makes the mask "%%", which fits any GMPW
    // that is not null.
    db::Statement wczesniejsze(
        baza, QStringLiteral("SELECT O.NUMER, A.OKRES AS OKRES, A.OKRES2 AS OKRES2 FROM JBS_TYPOKR A, S_OKRESNR O "
                             "WHERE A.OKRES=O.OKRES AND O.NUMER < (SELECT NUMER FROM S_OKRESNR WHERE OKRES=:OKRES) "
                             "AND A.TYPSPR=:TYPSPR AND A.GMPW LIKE :GMPW ORDER BY O.NUMER, A.OKRES2"));
    const QDate koniec = okres.koniec();
    for (const QString &typ : TypySprawozdan::TypyPlanu()) {
        // An empty test allows no type, which leaves the unit without plan rows.
        if (!typWOkresie || !typWOkresie(typ, okres.OKRES))
            continue;
        // A type made up to a period (Rb-32) is not carried into a later one,
        // nor into one whose end is unknown.
        const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
        if (opis && opis->przyciskDo.isValid() && !(koniec.isValid() && koniec <= opis->przyciskDo))
            continue;
        wczesniejsze.bind(QStringLiteral("OKRES"), okres.OKRES)
            .bind(QStringLiteral("TYPSPR"), typ)
            .bind(QStringLiteral("GMPW"), QLatin1Char('%') + typJst + QLatin1Char('%'));
        const auto okresy = wczesniejsze.exec().rows();
        if (okresy.empty())
            continue;
        // The last row is the latest period, and the highest OKRES2 within it. Its columns are
        // NUMER, OKRES and OKRES2; the year is the target's own, as the query deals in period
        // codes only.
        const QVector<QVariant> &ostatni = okresy.back();
        // The result is not used: a type with no rows in that period gets none, and no still
        // earlier period is tried.
        PrzepiszWykazPlanu(baza, idJst, idJb, typ,
                           OkresSprawozdawczy(Rok{okres.ROK}, KodOkresu{tekstPola(ostatni.at(1))}, ostatni.at(2).toInt()),
                           okres);
    }
    // Only after every type is copied, since a deleted collective row may be of any of them.
    poPrzepisaniu.przepnij();
    transakcja.zatwierdz();
}

void OdtworzWykazSprawozdan(db::Database &baza, int idJst, int idJb, const OkresSprawozdawczy &okres)
{
    OdtworzWykazSprawozdan(baza, idJst, idJb, okres,
                           [](const QString &typ, const QString &kod) { return UprawnieniaOkna::TypSprWOkresie(typ, kod); });
}

} // namespace WykazPlanu
