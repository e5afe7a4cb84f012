#include "reports/framework/formularz/FiltrKlawiszy.h"

#include <QStringList>

namespace {

bool litera(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool przecinekLubKropka(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

bool kolumnaKwot(db::FieldType t)
{
    return t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD;
}

bool kolumnaDat(db::FieldType t)
{
    return t == db::FieldType::Date || t == db::FieldType::DateTime || t == db::FieldType::Time;
}

} // namespace

bool FiltrKlawiszy::KolumnaLiterowa(const QString &pole)
{
    static const QStringList kolumny = {QStringLiteral("PWE"), QStringLiteral("KZW"), QStringLiteral("KZO"),
                                        QStringLiteral("KDZ"), QStringLiteral("KDS"), QStringLiteral("PDE"),
                                        QStringLiteral("PDW"), QStringLiteral("KOD_GRPAR"), QStringLiteral("PI"),
                                        // the instrument of the liabilities-by-title securities, as PI of Rb-Z
                                        QStringLiteral("PRI")};
    return kolumny.contains(pole.toUpper());
}

WynikKlawisza FiltrKlawiszy::Siatka(QChar klawisz, const KolumnaFiltra &kolumna, const KontekstFiltra &kontekst)
{
    WynikKlawisza w{klawisz};
    if (kontekst.zatwierdzone)
        return w;
    if (klawisz.unicode() >= 32 && kolumna.pole.toUpper() == QLatin1String("PAR4") && kontekst.znanaCzwartaCyfra
        && !kontekst.znanaCzwartaCyfra(klawisz)) {
        w.odrzucony = true;
        return w;
    }
    // A letter in an amount goes on to the amount's text, which reads it
    // ("1e5" is 100 000) or refuses it with a message: dropped here, it would
    // leave another amount than the one typed ("15") without a word.
    const bool literaKwoty = litera(klawisz) && kolumnaKwot(kolumna.typ);
    bool kandydat = false;
    if (kontekst.dziesietne) {
        if (kolumnaKwot(kolumna.typ) && przecinekLubKropka(klawisz))
            w.znak = kontekst.separator;
        kandydat = litera(klawisz) && !literaKwoty;
    } else {
        kandydat = przecinekLubKropka(klawisz) || (litera(klawisz) && !literaKwoty);
    }
    if (kandydat && !kolumnaDat(kolumna.typ) && !KolumnaLiterowa(kolumna.pole)) {
        w.odrzucony = true;
        return w;
    }
    if (klawisz == QChar(13)) {
        w.odrzucony = true;
        w.ruch = kolumna.ostatnia ? WynikKlawisza::Ruch::PoczatekNastepnegoWiersza : WynikKlawisza::Ruch::NastepnaKolumna;
    }
    return w;
}

WynikKlawisza FiltrKlawiszy::Edycja(QChar klawisz, bool dziesietne, QChar separator)
{
    WynikKlawisza w{klawisz};
    // The fields hold amounts: a letter goes on to the amount's text, as in
    // a grid's amount column.
    if (przecinekLubKropka(klawisz)) {
        if (dziesietne)
            w.znak = separator;
        else
            w.odrzucony = true;
    }
    return w;
}
