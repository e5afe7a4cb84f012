/*
 * Decides whether a securities or credit row may be posted and supplies the code lists for its
 * choosers. SprawdzPapier and SprawdzKredyt read the current record through the small emptiness
 * helpers and return at the first failure, so later tests can rely on earlier ones. Nothing here
 * writes to the row or shows a message.
 */
#include "reports/framework/formularz/komorki/KontrolaList.h"

#include "reports/framework/formularz/SumyKomorek.h"
#include "platform/db/DataSet.h"

#include <QDate>

namespace KontrolaList {

namespace {

QString wymagane(const char *pole)
{
    // The captions are UTF-8 byte literals with Polish letters, so they are decoded explicitly
    // before going into the text.
    return QStringLiteral("Proszę wprowadzić wartość w pole \"%1\".").arg(QString::fromUtf8(pole));
}

bool pustaKwota(const db::Field &f)
{
    // Null is tested first, so the conversion runs only on a stored value.
    return f.isNull() || SumyKomorek::Grosze(f.value()) == 0;
}

bool pustyTekst(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

bool pusta(const db::Field &f)
{
    return PustaData(f.value());
}

} // namespace

QList<QPair<QString, QString>> Instrumenty(bool zIndeksowanymi)
{
    QList<QPair<QString, QString>> l{{QStringLiteral("s"), QStringLiteral("o stałej stopie procentowej")},
                                     {QStringLiteral("z"), QStringLiteral("o zmiennej stopie procentowej")}};
    if (zIndeksowanymi)
        l.append({QStringLiteral("i"), QStringLiteral("indeksowane")});
    return l;
}

bool ZnanyInstrument(const QString &kod)
{
    const QString k = kod.trimmed();
    // Outer spaces are dropped but case matters: " s " is known, "S" is not. "i" is accepted even
    // where Instrumenty was asked to leave it out.
    return k == QLatin1String("s") || k == QLatin1String("z") || k == QLatin1String("i");
}

const QStringList &Waluty()
{
    static const QStringList w{QStringLiteral("PLN"),           QStringLiteral("EUR - Euro"),       QStringLiteral("USD - USA"),
                               QStringLiteral("DEM - RFN"),     QStringLiteral("GBP - W. Brytania"), QStringLiteral("FRF - Francja"),
                               QStringLiteral("ITL - Włochy"),  QStringLiteral("CHF - Szwajcaria"), QStringLiteral("CAD - Kanada"),
                               QStringLiteral("JPY - Japonia"), QStringLiteral("ATS - Austria")};
    return w;
}

QString KodWaluty(const QString &pozycja)
{
    // Each item of Waluty starts with a three-letter code, so "EUR - Euro" gives "EUR" and "PLN"
    // stays whole; a new item must keep that form.
    return pozycja.left(3);
}

bool PustaData(const QVariant &wartosc)
{
    if (!wartosc.isValid() || wartosc.isNull())
        return true;
    const QDate d = wartosc.toDate();
    // A value that cannot be read as a date counts as empty too.
    return !d.isValid() || d == QDate(1899, 12, 30);
}

std::optional<NaruszenieListy> SprawdzPapier(const db::DataSet &w, const QString &poleInstrumentu)
{
    if (!ZnanyInstrument(w.fieldByName(poleInstrumentu).asString()))
        return NaruszenieListy{poleInstrumentu, {}, true};
    const db::Field &pde = w.fieldByName(QStringLiteral("PDE")), &pdw = w.fieldByName(QStringLiteral("PDW"));
    if (pustaKwota(w.fieldByName(QStringLiteral("PWN"))))
        return NaruszenieListy{QStringLiteral("PWN"), wymagane("Wartość nominalna")};
    if (pustyTekst(w.fieldByName(QStringLiteral("PWE"))))
        return NaruszenieListy{QStringLiteral("PWE"), wymagane("Waluta emisji")};
    if (pusta(pde))
        return NaruszenieListy{QStringLiteral("PDE"), wymagane("Data emisji")};
    if (pusta(pdw))
        return NaruszenieListy{QStringLiteral("PDW"), wymagane("Data wykupu")};
    // Both dates are known to be filled by now, which the comparison needs. Equal dates pass;
    // 2005-06-01 against 2005-05-31 is refused.
    if (pde.asDate() > pdw.asDate())
        return NaruszenieListy{QStringLiteral("PDW"), QStringLiteral("Data wykupu jest wcześniejsza od daty emisji.")};
    return std::nullopt;
}

std::optional<NaruszenieListy> SprawdzKredyt(const db::DataSet &w)
{
    const db::Field &kdz = w.fieldByName(QStringLiteral("KDZ")), &kds = w.fieldByName(QStringLiteral("KDS"));
    if (pustaKwota(w.fieldByName(QStringLiteral("KZN"))))
        return NaruszenieListy{QStringLiteral("KZN"), wymagane("Wartość nominalna")};
    if (pustyTekst(w.fieldByName(QStringLiteral("KZW"))))
        return NaruszenieListy{QStringLiteral("KZW"), wymagane("Waluta")};
    if (pusta(kdz))
        return NaruszenieListy{QStringLiteral("KDZ"), wymagane("Data zaciągnięcia")};
    if (pusta(kds))
        return NaruszenieListy{QStringLiteral("KDS"), wymagane("Data spłaty")};
    // Relies on the emptiness tests above: a repayment date of 1899-12-30 would otherwise be told
    // as too early instead of missing.
    if (kdz.asDate() > kds.asDate())
        return NaruszenieListy{QStringLiteral("KDS"),
                               QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia.")};
    return std::nullopt;
}

} // namespace KontrolaList
