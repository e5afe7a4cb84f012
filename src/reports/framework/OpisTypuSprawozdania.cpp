#include "reports/framework/OpisTypuSprawozdania.h"

#include "platform/base/Uslugi.h"

QStringList OpisTypuSprawozdania::tabeleBufora() const
{
    QStringList t;
    for (const QString &tabela : tabeleWierszy)
        t << QStringLiteral("BUF_") + tabela;
    return t;
}

bool OpisTypuSprawozdania::obowiazuje(const QDate &koniecOkresu) const
{
    if (!koniecOkresu.isValid())
        return true;
    return (!od.isValid() || koniecOkresu >= od) && (!do_.isValid() || koniecOkresu <= do_);
}

namespace {

// The types stored in the database whose family the program does not have
// yet (statements, balance sheets, the surplus report) and the older
// codes of the receivables' parts. Their rows are still deleted with a
// version or a period, their symbols still shown in the lists, their rules
// still run; a family that comes declares its types and its entries leave
// this list.
QVector<OpisTypuSprawozdania> typyBezRodziny()
{
    auto t = [](const char *kod, const char *rodzina, const char *mem, QStringList tabele) {
        OpisTypuSprawozdania o;
        o.kod = QString::fromLatin1(kod);
        o.rodzina = QString::fromLatin1(rodzina);
        o.tabelaGlowna = QString::fromLatin1(mem);
        o.tabeleWierszy = std::move(tabele);
        return o;
    };
    auto nazwy = [](OpisTypuSprawozdania o, const char *symbol, const char *tytul, const char *naWydruk = "") {
        o.symbol = QString::fromUtf8(symbol);
        o.tytul = QString::fromUtf8(tytul);
        o.symbolNaWydruk = QString::fromUtf8(naWydruk);
        return o;
    };
    auto calosc = [](OpisTypuSprawozdania o) {
        o.weryfikacjaCalosci = true;
        return o;
    };
    OpisTypuSprawozdania f = nazwy(t("F", "", "MemF2", {QStringLiteral("JBF2")}), "Rb-NDS",
                                   "Sprawozdanie o nadwyżce/deficycie", "Rb-NDS");
    f.zrodloWierszy = QStringLiteral("F2");
    return {
        f,
        calosc(nazwy(t("BILJ", "Bil", "MemBILJ", {QStringLiteral("JBBILJ")}), "Bilans", "Bilans jednostki", "BILJ")),
        nazwy(t("BILL", "Bil", "MemBILL", {QStringLiteral("JBBILJ")}), "Bilans", "Bilans łączny", "BILL"),
        calosc(nazwy(t("ZS", "ZS", "MemZS", {QStringLiteral("JBZS")}), "Rachunek zysków i strat", "Rachunek zysków i strat")),
        calosc(nazwy(t("FJ", "FJ", "MemFJ", {QStringLiteral("JBFJ")}), "Zestawienie zmian w funduszu jednostki",
                     "Zmiany w funduszu jednostki")),
        t("N21", "N21", "MemN21", {QStringLiteral("JBN21"), QStringLiteral("JBN21B")}),
        t("NA", "", "", {QStringLiteral("JBN21")}),
        t("NB", "", "", {QStringLiteral("JBN21B")}),
    };
}

const OpisTypuSprawozdania *typBezRodziny(const QString &kod)
{
    static const QVector<OpisTypuSprawozdania> typy = typyBezRodziny();
    for (const OpisTypuSprawozdania &o : typy)
        if (o.kod == kod)
            return &o;
    return nullptr;
}

} // namespace

namespace TypySprawozdan {

void Zadeklaruj(OpisTypuSprawozdania opis)
{
    auto &opisy = uslugi().daj<RejestrTypowSprawozdan>().opisy;
    for (OpisTypuSprawozdania &o : opisy)
        if (o.kod == opis.kod && o.od == opis.od) {
            o = std::move(opis);
            return;
        }
    opisy.append(std::move(opis));
}

const OpisTypuSprawozdania *Opis(const QString &kod, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *wynik = nullptr;
    for (const OpisTypuSprawozdania &o : uslugi().daj<RejestrTypowSprawozdan>().opisy) {
        if (o.kod != kod || !o.obowiazuje(koniecOkresu))
            continue;
        // Without a period: the declaration reaching furthest.
        if (!wynik || (wynik->do_.isValid() && (!o.do_.isValid() || o.do_ > wynik->do_)))
            wynik = &o;
    }
    return wynik ? wynik : typBezRodziny(kod);
}

const OpisTypuSprawozdania *Opis(const QString &kod, bool noweFormularze2008)
{
    return Opis(kod, noweFormularze2008 ? PoczatekFormularzy2008 : PoczatekFormularzy2008.addDays(-1));
}

const QVector<OpisTypuSprawozdania> &Wszystkie()
{
    return uslugi().daj<RejestrTypowSprawozdan>().opisy;
}

} // namespace TypySprawozdan
