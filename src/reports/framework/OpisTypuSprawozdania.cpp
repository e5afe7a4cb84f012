#include "reports/framework/OpisTypuSprawozdania.h"

#include "core/StampCod.h"
#include "core/uBufor.h"
#include "core/uTypySpr.h"
#include "platform/base/Uslugi.h"

#include <algorithm>

QStringList OpisTypuSprawozdania::tabeleBufora() const
{
    QStringList t;
    for (const QString &tabela : tabeleWierszy)
        t << QStringLiteral("BUF_") + tabela;
    return t;
}

QVector<KodWierszy> OpisTypuSprawozdania::kody() const
{
    if (!kodyWierszy.isEmpty() || tabeleWierszy.isEmpty())
        return kodyWierszy;
    return {{.kod = kod, .tabela = tabeleWierszy.first()}};
}

namespace uklady_typow {
// A layout value of the descriptor with its name and the types it is written for.
template <typename E>
struct Uklad {
    E wartosc;
    const char *nazwa;
    QStringList typy;
};
} // namespace uklady_typow

QVector<OpisTypuSprawozdania::UkladTypow> OpisTypuSprawozdania::UkladyTypow() const
{
    using uklady_typow::Uklad;
    using W = OdczytPaczki::Wiersze;
    using K = SumaGrupowa::Krok;
    const QStringList rb3x = {QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB32"), QStringLiteral("RB33"),
                              QStringLiteral("RB34")};
    // The package readers' shapes whose code knows the types' sections,
    // labels and columns (import/xml: EtykietyRaportow and the readers);
    // Sekcje, Lista, ListaCzesci and CzesciLaczone read what the type
    // declares of its sections.
    const Uklad<W> ksztalty[] = {
        {W::PlanKlasyfikacji, "PlanKlasyfikacji", rb3x},
        {W::PlanDysponenta, "PlanDysponenta", {QStringLiteral("RB50")}},
        {W::WierszEtykiet, "WierszEtykiet", {QStringLiteral("P")}},
        {W::WierszSekcji, "WierszSekcji", {QStringLiteral("ST")}},
        {W::WierszNadwyzki, "WierszNadwyzki", {QStringLiteral("F")}},
        {W::Zobowiazania, "Zobowiazania", {QStringLiteral("Z")}},
        {W::Kody, "Kody", {QStringLiteral("UN"), QStringLiteral("UZ")}}};
    // The group sums' named steps, each reading its types' first row table
    // by their columns (summaries/sumy-grupowe); Wiersze sums the pages the
    // type declares.
    const Uklad<K> kroki[] = {
        {K::PrzebiegiPlanu, "PrzebiegiPlanu", rb3x},
        {K::ParyKodow, "ParyKodow", {QStringLiteral("RB50")}},
        {K::ZListami, "ZListami", {QStringLiteral("RBZZ")}},
        {K::Salda, "Salda", {QStringLiteral("ST")}},
        {K::Sekcje, "Sekcje", {QStringLiteral("UZ")}},
        {K::BlokiKolumn, "BlokiKolumn", {QStringLiteral("Z")}}};
    QVector<UkladTypow> u;
    const auto dodaj = [&u](const auto &uklady, auto wartosc, const char *czlon) {
        for (const auto &k : uklady)
            if (k.wartosc == wartosc)
                u.append({QStringLiteral("%1 %2").arg(QLatin1String(czlon), QLatin1String(k.nazwa)), k.typy});
    };
    dodaj(ksztalty, odczytPaczki.wiersze, "odczytPaczki.wiersze");
    dodaj(kroki, sumaGrupowa.krok, "sumaGrupowa.krok");
    return u;
}

bool OpisTypuSprawozdania::obowiazuje(const QDate &koniecOkresu) const
{
    if (!koniecOkresu.isValid())
        return true;
    return (!od.isValid() || koniecOkresu >= od) && (!do_.isValid() || koniecOkresu <= do_);
}

void OpisTypuSprawozdania::WczytywanieArchiwum::RozdzielPar(const QVariantMap &wiersz, QVariantMap &poprawki)
{
    const QString par = wiersz.value(QStringLiteral("PAR")).toString();
    const auto tekst = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    poprawki.insert(QStringLiteral("PAR"), tekst(par.left(3)));
    poprawki.insert(QStringLiteral("PAR4"), tekst(par.mid(3)));
}

std::function<void(const QVariantMap &, QVariantMap &)>
OpisTypuSprawozdania::WczytywanieArchiwum::ParagrafyIDawneKwoty(const QStringList &dawneBezKwot)
{
    return [dawneBezKwot](const QVariantMap &w, QVariantMap &p) {
        for (const QString &k : dawneBezKwot)
            if (!w.contains(k))
                p.insert(k, 0.0);
        if (w.value(QStringLiteral("STATUS")).toString() == QLatin1String("0")) {
            const QString par = w.value(QStringLiteral("PAR")).toString();
            p.insert(QStringLiteral("PAR"), par.left(3).isEmpty() ? QVariant() : QVariant(par.left(3)));
            const QString par4 = par.mid(3);
            p.insert(QStringLiteral("PAR4"), par4.isEmpty() ? QVariant() : QVariant(par4));
        } else {
            p.insert(QStringLiteral("PAR4"), QVariant());
        }
    };
}

QStringList OpisTypuSprawozdania::WczytywanieArchiwum::PolaParagrafowIKwot(const QStringList &dawneBezKwot)
{
    return QStringList{QStringLiteral("PAR"), QStringLiteral("STATUS")} + dawneBezKwot;
}

namespace TypySprawozdan {

void Zadeklaruj(OpisTypuSprawozdania opis)
{
    auto &opisy = uslugi().daj<RejestrTypowSprawozdan>().opisy;
    const QString kod = opis.kod;
    auto it = std::find_if(opisy.begin(), opisy.end(), [&](const auto &o) { return o.kod == kod && o.od == opis.od; });
    if (it != opisy.end())
        *it = std::move(opis);
    else
        opisy.append(std::move(opis));
    // Core, below the declarations, reads what it needs of the type from its
    // own sets: whether it is kept under a plan row, given to establishments,
    // the days its forms of 2005 and 2008 begin on, its stamp number ...
    auto &zPlanu = uslugi().daj<uTypySpr::TypyZPlanu>().kody;
    auto &zakladow = uslugi().daj<uTypySpr::TypyZakladow>().kody;
    auto &wzory = uslugi().daj<uTypySpr::PoczatkiWzorow>();
    auto &numery = uslugi().daj<StampCod::NumeryTypow>().numery;
    zPlanu.remove(kod);
    numery.remove(kod);
    zakladow.remove(kod);
    wzory.wzor2005.remove(kod);
    wzory.formularze2008.remove(kod);
    for (const OpisTypuSprawozdania &o : opisy) {
        if (o.kod != kod)
            continue;
        if (o.plan != OpisTypuSprawozdania::Plan::Brak)
            zPlanu.insert(kod);
        if (o.dlaZakladow)
            zakladow.insert(kod);
        if (o.poczatekWzoru2005.isValid())
            wzory.wzor2005.insert(kod, o.poczatekWzoru2005);
        if (o.poczatekFormularzy2008.isValid())
            wzory.formularze2008.insert(kod, o.poczatekFormularzy2008);
        if (o.numerZnacznika != 0)
            numery.insert(kod, o.numerZnacznika);
    }
    // ... and the tables the buffer redirects.
    uBufor::UstawTabeleTypow(TabeleTypow());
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
    return wynik;
}

const OpisTypuSprawozdania *Opis(const QString &kod, bool noweFormularze2008)
{
    return Opis(kod, noweFormularze2008 ? PoczatekFormularzy2008 : PoczatekFormularzy2008.addDays(-1));
}

std::optional<KodWierszy> Wiersze(const QString &kod, bool noweFormularze2008)
{
    if (const OpisTypuSprawozdania *o = TypWierszy(kod, noweFormularze2008))
        for (const KodWierszy &k : o->kody())
            if (k.kod == kod)
                return k;
    return std::nullopt;
}

const OpisTypuSprawozdania *TypWierszy(const QString &kod, bool noweFormularze2008)
{
    const QDate koniec = noweFormularze2008 ? PoczatekFormularzy2008 : PoczatekFormularzy2008.addDays(-1);
    for (const OpisTypuSprawozdania &o : uslugi().daj<RejestrTypowSprawozdan>().opisy) {
        if (!o.obowiazuje(koniec))
            continue;
        for (const KodWierszy &k : o.kody())
            if (k.kod == kod)
                return &o;
    }
    return nullptr;
}

const QVector<OpisTypuSprawozdania> &Wszystkie()
{
    return uslugi().daj<RejestrTypowSprawozdan>().opisy;
}

namespace {

void dodaj(QStringList &lista, const QString &tabela)
{
    if (!tabela.isEmpty() && !lista.contains(tabela))
        lista << tabela;
}

// The tables of every declaration, in the order declared, each once: its row
// tables (`wiersze`), the tables the import copies (`kopie`) and its balance
// sheets' positions, amounts and remarks (the local government's own with
// `jst`, else the unit's).
QStringList zbierz(bool wiersze, bool kopie, bool jst)
{
    QStringList t;
    for (const OpisTypuSprawozdania &o : Wszystkie()) {
        if (wiersze)
            for (const QString &tabela : o.tabeleWierszy)
                dodaj(t, tabela);
        if (kopie)
            for (const OpisTypuSprawozdania::TabelaKopii &k : o.tabeleKopii)
                dodaj(t, k.tabela);
        for (const OpisTypuSprawozdania::Bilans &b : o.bilanse) {
            if (b.jst != jst)
                continue;
            dodaj(t, b.pozycje);
            dodaj(t, b.kwoty);
            dodaj(t, b.uwagi);
        }
    }
    return t;
}

} // namespace

QStringList TabeleTypow() { return zbierz(true, true, false); }

QStringList TabeleKopiowane() { return zbierz(false, true, false); }

QStringList TabeleBilansowJst() { return zbierz(false, false, true); }

} // namespace TypySprawozdan
