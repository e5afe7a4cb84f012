/*
 * Turns the positions of a dictionary into the first rows of a report. A SlownikPozycji names a
 * table and its columns, PozycjeOkresu reads the positions valid for the period, and UtworzWiersze
 * inserts one row for each position it is given. Values travel between the two as plain lists
 * matched by index, so the column list handed over with the positions has to keep the order in
 * which they were selected.
 */
#include "reports/framework/drzewo/PozycjeSlownika.h"

#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace drzewo {

SlownikPozycji SlownikPozycji::Sprpoz()
{
    return {QStringLiteral("S_SPRPOZ"),
            {QStringLiteral("ID_S_SPRPO"), QStringLiteral("NAZWA"), QStringLiteral("KOLEJ"), QStringLiteral("PARENT")}};
}

SlownikPozycji SlownikPozycji::Unzpoz()
{
    return {QStringLiteral("S_UNZPOZ"),
            {QStringLiteral("ID_S_POZ"), QStringLiteral("KOLEJ"), QStringLiteral("KOD"), QStringLiteral("PARENT"),
             QStringLiteral("NAZWA")}};
}

// A position qualifies when its validity encloses the whole period. For a period from 1 January to
// 31 March, one valid from 1 February fails DPOCZ<=:DPOCZ and is left out; so is one with a null
// date, since a comparison with NULL is not true in SQL.
QVector<QVariantList> PozycjeOkresu(db::Database &baza, const SlownikPozycji &slownik, const QString &typ,
                                    const OkresSprawozdawczy &okres)
{
    // The table and column names are the program's own; the values are bound.
    db::Statement st(baza, QStringLiteral("SELECT %1 FROM %2 WHERE TYPSPR=:TYPSPR AND DPOCZ<=:DPOCZ AND DKON>=:DKON "
                                          "ORDER BY KOLEJ")
                               .arg(slownik.kolumny.join(QStringLiteral(", ")), slownik.tabela));
    st.bind(QStringLiteral("TYPSPR"), typ);
    st.bind(QStringLiteral("DPOCZ"), okres.poczatek());
    st.bind(QStringLiteral("DKON"), okres.koniec());
    QVector<QVariantList> pozycje;
    for (QVector<QVariant> &w : st.exec().rows())
        pozycje << QVariantList(w.begin(), w.end());
    return pozycje;
}

int UtworzWiersze(db::Database &baza, const NoweWiersze &w)
{
    using namespace SqlSprawozdan;
    // Opened before the first read, so an exception anywhere below leaves without reaching
    // zatwierdz.
    TransakcjaSprawozdan t(&baza);
    const QVariant datSkw = wartosc(baza, QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"),
                                    {{QStringLiteral("IDSPRAW"), w.IDSPRAW}});
    const QVariantList obs = pierwszyWiersz(baza,
                                            QStringLiteral(" SELECT REGON,WK,PK,GK,GT,PT,REGON_2,TYP_JB FROM JBOBS WHERE "
                                                           "ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND "
                                                           "ID_JST=:ID_JST AND ID_JB=:ID_JB"),
                                            kluczOkresu(w.klucz));

    // What every row carries, by column name.
    QHash<QString, QVariant> glowa{{QStringLiteral("IDSPRAW"), w.IDSPRAW},
                                   {QStringLiteral("ID_JB"), w.klucz.ID_JB},
                                   {QStringLiteral("ID_JST"), w.klucz.ID_JST},
                                   {QStringLiteral("ROK"), w.klucz.okres.ROK},
                                   {QStringLiteral("KWARTAL"), w.klucz.okres.OKRES},
                                   {QStringLiteral("DAT_SKW"), datSkw}};
    // The order must match the first seven columns of the SELECT above, because the codes are
    // taken by index. QVariantList::value gives an invalid variant past the end, so a short or
    // empty list leaves codes without a value instead of failing.
    const char *kody[] = {"REGON", "WK", "PK", "GK", "GT", "PT", "REGON_2"};
    for (int i = 0; i < 7; ++i)
        glowa.insert(QString::fromLatin1(kody[i]), obs.value(i));
    // Inserted last, so a fixed column replaces a head value of the same name. Keys are
    // upper-cased because the parameters are looked up that way.
    for (const auto &[kolumna, wartosc] : w.stale)
        glowa.insert(kolumna.toUpper(), wartosc);

    QHash<QString, db::FieldType> typy;
    for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(w.tabela))
        typy.insert(f.name.toUpper(), f.type);
    db::Statement wstaw(baza, TabeleSprawozdan::TekstWstawiania(w.tabela));
    const QStringList parametry = wstaw.parameterNames();
    // Each parameter's source: a position column, the head, or a zero amount / nothing.
    QVector<int> zPozycji(parametry.size(), -1);
    // Only the parameter name is upper-cased and indexOf is case-sensitive, so kolumnyPozycji must
    // hold upper-case names; otherwise the column falls through to the head, zero or null.
    for (int p = 0; p < parametry.size(); ++p)
        zPozycji[p] = int(w.kolumnyPozycji.indexOf(parametry.at(p).toUpper()));
    for (const QVariantList &pozycja : w.pozycje) {
        // Checked before binding, as the indexes in zPozycji are valid only for a list of full
        // length.
        if (pozycja.size() != w.kolumnyPozycji.size())
            throw EAbstractError(QStringLiteral("Pozycja słownika nie ma wszystkich kolumn tabeli %1.").arg(w.tabela));
        // The first source that fits wins: position, head, zero, null. ID_S_SPRPO comes from the
        // position, ROK from the head, a BCD column found in neither becomes 0.0, and a text
        // column null. Every parameter is bound again for each row, so no value is carried over
        // from the previous one.
        for (int p = 0; p < parametry.size(); ++p) {
            const QString nazwa = parametry.at(p).toUpper();
            const db::FieldType typ = typy.value(nazwa, db::FieldType::Unknown);
            if (zPozycji.at(p) >= 0)
                wstaw.bind(p, pozycja.at(zPozycji.at(p)), typ);
            else if (glowa.contains(nazwa))
                wstaw.bind(p, glowa.value(nazwa), typ);
            else if (typ == db::FieldType::Float || typ == db::FieldType::Currency || typ == db::FieldType::BCD)
                wstaw.bind(p, 0.0, typ);
            else
                wstaw.bind(p, QVariant(), typ);
        }
        wstaw.exec();
    }
    t.zatwierdz();
    return int(w.pozycje.size());
}

} // namespace drzewo
