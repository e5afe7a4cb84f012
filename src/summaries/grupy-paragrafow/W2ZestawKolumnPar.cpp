/*
 * Prepares and prints a cross-table of paragraph execution per budget unit. Otworz reads the
 * period's rows once, collects columns, chapters, units and sections in sorted maps, then cuts the
 * columns into blocks and returns named data sets. TW2ZestawKolumnParDM keeps these sets, hands
 * them to the report engine with a handler for the template's variables, and passes the report to
 * Podglad. The functions in W2ZestawKolumnPar own the one module instance: UtworzW2ZestawKolumnPar
 * must succeed before modul gives a usable pointer.
 */
#include "summaries/grupy-paragrafow/W2ZestawKolumnPar.h"

#include "core/PleaseWait.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OkresSlownie.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "core/dmMainJB.h"
#include "summaries/grupy-paragrafow/dmGrPZestaw.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <memory>

namespace KolumnyParagrafow {

namespace {

// Null counts as zero. Rounding to two decimals after additions drops binary remainders such as
// 0.1 + 0.2 = 0.30000000000000004.
double grosze(const QVariant &v)
{
    return v.isNull() ? 0.0 : std::round(v.toDouble() * 100.0) / 100.0;
}

QString tekst(const QVariant &v)
{
    return v.toString().trimmed();
}

// The names valid in the period of a dictionary keyed by its first `kluczy`
// columns; keys that have entries but none valid are listed in `niewazne`.
QHash<QString, QString> slownik(db::Database &baza, const QString &sql, int kluczy, const ZestawGrP::Okres &o, QSet<QString> &niewazne)
{
    // The select list must hold the key columns first, then the name, then DPOCZ and DKON: with
    // kluczy = 2 the name is column 2 and the dates are columns 3 and 4.
    QHash<QString, QString> nazwy;
    QSet<QString> wszystkie;
    db::Statement st(baza, sql);
    for (const auto &w : st.exec().rows()) {
        QStringList k;
        for (int i = 0; i < kluczy; ++i)
            k << tekst(w.at(i));
        const QString klucz = k.join(QLatin1Char('|'));
        wszystkie.insert(klucz);
        const QDate dp = w.at(kluczy + 1).toDate(), dk = w.at(kluczy + 2).toDate();
        // An entry counts when it overlaps the period at all, and a missing date leaves that end
        // open. For a period from 1 January to 31 March, an entry starting on 1 March is valid;
        // one that ended the day before the period is not.
        if ((!dp.isValid() || dp <= o.DKON) && (!dk.isValid() || dk >= o.DPOCZ))
            nazwy.insert(klucz, tekst(w.at(kluczy)));
    }
    // A key is judged only after all its versions have been read, since a later row may still be
    // valid. Keys absent from the dictionary are not listed, so their rows stay in the summary
    // with an empty name.
    for (const QString &k : std::as_const(wszystkie))
        if (!nazwy.contains(k))
            niewazne.insert(k);
    return nazwy;
}

} // namespace

// Works in two passes: the loop over the rows fills maps whose key order becomes the row order,
// and the block loop lays them out. A given but empty `grupy` would produce "in ()", so callers
// must refuse it first, as DrukujZestawKolumnPar does.
QHash<QString, druk::ZbiorDanych> Otworz(db::Database &baza, const ZestawGrP::Okres &o, const std::optional<QList<int>> &grupy)
{
    QString ograniczenie;
    if (grupy) {
        QStringList p;
        // One parameter per group, numbered as in the binding loop below: two groups give "in
        // (:G0, :G1)".
        for (int i = 0; i < grupy->size(); ++i)
            p << QStringLiteral(":G%1").arg(i);
        ograniczenie = QStringLiteral(" and B.ID_JB in (select ID_JB from JBGRUPS where ID_GRUPY in (%1) and ROK = :ROK and OKRES = :OKRES "
                                      "and OKRES2 = :OKRES2)")
                           .arg(p.join(QStringLiteral(", ")));
    }
    // A row without a JBOBS match has a null TYP_JB, which the comparison with 'G' does not let
    // through, so despite the left join only units known in the period remain.
    db::Statement st(baza, QStringLiteral("select B.DZIAL, B.ROZDZIAL, B.ID_JB, JB.NAZWA, B.PAR, B.PAR4, B.R1, B.R10, B.R4, B.R11 from JBW2 B "
                                          "left join JBOBS JB on (B.ID_JB = JB.ID_JB and B.ID_JST = JB.ID_JST and JB.ROK = :ROK "
                                          "and JB.OKRES = :OKRES and JB.OKRES2 = :OKRES2) "
                                          "inner join JBSPRAWAKT SA on (B.IDSPRAW = SA.IDSPRAW) "
                                          "where B.ID_JST = :ID_JST and B.ROK = :ROK and B.KWARTAL = :OKRES and B.STATUS = '0' "
                                          "and JB.TYP_JB <> 'G'")
                                + ograniczenie + QStringLiteral(" order by B.DZIAL, B.ROZDZIAL, B.ID_JB, B.PAR, B.PAR4"));
    st.bind(QStringLiteral("ROK"), o.ROK);
    st.bind(QStringLiteral("OKRES"), o.OKRES);
    st.bind(QStringLiteral("OKRES2"), o.OKRES2);
    st.bind(QStringLiteral("ID_JST"), o.ID_JST);
    if (grupy)
        for (int i = 0; i < grupy->size(); ++i)
            st.bind(QStringLiteral("G%1").arg(i), grupy->at(i));
    const auto wiersze = st.exec().rows();

    // Both dictionaries report into one set without mixing, because a section key has no separator
    // ("600") and a chapter key has one ("600|60016").
    QSet<QString> niewazne;
    const auto dzialy = slownik(baza, QStringLiteral("select DZIAL, NAZWA, DPOCZ, DKON from S_DZIAL"), 1, o, niewazne);
    const auto rozdzialy = slownik(baza, QStringLiteral("select DZIAL, ROZDZIAL, NAZWA, DPOCZ, DKON from S_ROZDZ"), 2, o, niewazne);

    druk::ZbiorDanych drjp({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_JB"), QStringLiteral("PAR"),
                            QStringLiteral("PAR4"), QStringLiteral("R1"), QStringLiteral("R10"), QStringLiteral("R4"), QStringLiteral("R11")});
    QMap<QString, QPair<QString, QString>> kolumny;            // "PAR|PAR4" -> (PAR, PAR4)
    QMap<QString, QVector<QVariant>> rozdz;                    // chapters in order
    QMap<QString, QVector<QVariant>> jednostki;                // chapter|unit -> DZIAL, ROZDZIAL, ID_JB, NAZWA
    QHash<QString, QHash<QString, double>> komorki;            // chapter|unit -> column -> R4
    QMap<QString, QVector<QVariant>> sumyDzialow;              // DZIAL -> DZIAL, NAZWA, R1, R10, R4, R11
    QHash<QString, QHash<QString, double>> kolumnyDzialow;     // DZIAL -> column -> R4
    for (const auto &w : wiersze) {
        const QString dz = tekst(w.at(0)), ro = tekst(w.at(1)), par = tekst(w.at(4)), p4 = tekst(w.at(5));
        const int jb = w.at(2).toInt();
        // drjp and kolumny take each row before the validity test, so qryDRJP also holds rows of
        // left-out sections, and a paragraph found only there still gets a column.
        drjp.dodajWiersz({dz, ro, jb, par, p4, grosze(w.at(6)), grosze(w.at(7)), grosze(w.at(8)), grosze(w.at(9))});
        const QString kol = par + QLatin1Char('|') + p4;
        kolumny.insert(kol, {par, p4});
        if (niewazne.contains(dz) || niewazne.contains(dz + QLatin1Char('|') + ro))
            continue;
        const QString kr = dz + QLatin1Char('|') + ro;
        if (!rozdz.contains(kr))
            rozdz.insert(kr, {dz, ro, dzialy.value(dz), rozdzialy.value(kr)});
        // Padding the unit number to ten digits makes the map's text order numeric: 0000000007
        // precedes 0000000012, while plain text would put 12 before 7.
        const QString kj = kr + QLatin1Char('|') + QStringLiteral("%1").arg(jb, 10, 10, QLatin1Char('0'));
        if (!jednostki.contains(kj))
            jednostki.insert(kj, {dz, ro, jb, tekst(w.at(3))});
        komorki[kj][kol] += grosze(w.at(8));
        QVector<QVariant> &sd = sumyDzialow[dz];
        if (sd.isEmpty())
            sd = {dz, dzialy.value(dz), 0.0, 0.0, 0.0, 0.0};
        // Source columns 6 to 9 (R1, R10, R4, R11) go to positions 2 to 5 in the same order. The
        // section's R4 therefore sits at position 4, where the RAZEM of fdsDzialy reads it.
        for (int i = 0; i < 4; ++i)
            sd[2 + i] = grosze(sd.at(2 + i).toDouble() + grosze(w.at(6 + i)));
        kolumnyDzialow[dz][kol] += grosze(w.at(8));
    }

    QHash<QString, druk::ZbiorDanych> d;
    druk::ZbiorDanych par({QStringLiteral("PAR"), QStringLiteral("PAR4")});
    for (const auto &k : std::as_const(kolumny))
        par.dodajWiersz({k.first, k.second});
    druk::ZbiorDanych dr({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("NAZWA_DZIAL"), QStringLiteral("NAZWA_ROZDZ")});
    for (const auto &r : std::as_const(rozdz))
        dr.dodajWiersz(r);
    druk::ZbiorDanych sumy({QStringLiteral("DZIAL"), QStringLiteral("NAZWA_DZIAL"), QStringLiteral("R1"), QStringLiteral("R10"),
                            QStringLiteral("R4"), QStringLiteral("R11")});
    for (const auto &r : std::as_const(sumyDzialow))
        sumy.dodajWiersz(r);

    // The blocks of columns.
    QStringList kBloki{QStringLiteral("BLOK")}, kDR{QStringLiteral("BLOK"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                     QStringLiteral("NAZWA_DZIAL"), QStringLiteral("NAZWA_ROZDZ")};
    QStringList kDRJ{QStringLiteral("BLOK"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_JB"), QStringLiteral("NAZWA")};
    QStringList kDz{QStringLiteral("BLOK"), QStringLiteral("DZIAL"), QStringLiteral("NAZWA_DZIAL")};
    for (int i = 1; i <= KolumnWBloku; ++i) {
        kBloki << QStringLiteral("K%1").arg(i);
        kDRJ << QStringLiteral("W%1").arg(i);
        kDz << QStringLiteral("W%1").arg(i);
    }
    kDRJ << QStringLiteral("RAZEM");
    kDz << QStringLiteral("RAZEM");
    druk::ZbiorDanych bloki(kBloki), fdr(kDR), fdrj(kDRJ), fdz(kDz);
    const QStringList klucze = kolumny.keys();
    // With 14 columns the blocks start at 0, 6 and 12; the last has two captions and four blanks
    // and is recognised by 12 + 6 >= 14. Without columns the loop does not run and the block sets
    // stay without rows.
    for (int b = 0, poczatek = 0; poczatek < klucze.size(); ++b, poczatek += KolumnWBloku) {
        const QStringList blok = klucze.mid(poczatek, KolumnWBloku);
        const bool ostatni = poczatek + KolumnWBloku >= klucze.size();
        QVector<QVariant> n{b + 1};
        // The caption is the key without its separator, so "401|0" becomes "4010". A short block
        // is padded because a row must fill all of K1 to K6.
        for (int i = 0; i < KolumnWBloku; ++i)
            n << (i < blok.size() ? QString(blok.at(i)).replace(QLatin1Char('|'), QString()) : QString());
        bloki.dodajWiersz(n);
        // Chapters, units and sections are repeated in each block under its number, b + 1, even
        // when they have no amount in that block's columns.
        for (const auto &r : std::as_const(rozdz))
            fdr.dodajWiersz(QVector<QVariant>{b + 1} + r);
        for (auto it = jednostki.cbegin(); it != jednostki.cend(); ++it) {
            QVector<QVariant> w = QVector<QVariant>{b + 1} + it.value();
            double razem = 0;
            // Adds up all the unit's columns, not just those of this block, because the total is
            // given once, on the last block.
            for (const QString &k : komorki.value(it.key()).keys())
                razem += komorki.value(it.key()).value(k);
            for (int i = 0; i < KolumnWBloku; ++i) {
                const auto c = komorki.value(it.key());
                // A paragraph the unit has no row for gives a null value, which stays distinct
                // from an execution of 0.00.
                w << (i < blok.size() && c.contains(blok.at(i)) ? QVariant(grosze(c.value(blok.at(i)))) : QVariant());
            }
            w << (ostatni ? QVariant(grosze(razem)) : QVariant());
            fdrj.dodajWiersz(w);
        }
        for (auto it = sumyDzialow.cbegin(); it != sumyDzialow.cend(); ++it) {
            QVector<QVariant> w{b + 1, it.value().at(0), it.value().at(1)};
            const auto c = kolumnyDzialow.value(it.key());
            for (int i = 0; i < KolumnWBloku; ++i)
                w << (i < blok.size() && c.contains(blok.at(i)) ? QVariant(grosze(c.value(blok.at(i)))) : QVariant());
            w << (ostatni ? it.value().at(4) : QVariant());
            fdz.dodajWiersz(w);
        }
    }
    d.insert(QStringLiteral("qryPAR"), par);
    d.insert(QStringLiteral("qryDR"), dr);
    d.insert(QStringLiteral("qryDRJP"), drjp);
    d.insert(QStringLiteral("qryD"), sumy);
    d.insert(QStringLiteral("fdsBloki"), bloki);
    d.insert(QStringLiteral("fdsDR"), fdr);
    d.insert(QStringLiteral("fdsDRJ"), fdrj);
    d.insert(QStringLiteral("fdsDzialy"), fdz);
    return d;
}

// Returns groups whatever their validity: the period is not tested and both dates are passed on as
// read. REGONcaly is REGON and REGON_2 joined.
druk::ZbiorDanych Grupy(db::Database &baza)
{
    druk::ZbiorDanych z({QStringLiteral("ID_JB"), QStringLiteral("URZAD"), QStringLiteral("REGONcaly"), QStringLiteral("DPOCZ"),
                         QStringLiteral("DKON")});
    db::Statement st(baza, QStringLiteral("select ID_JB, URZAD, REGON, REGON_2, DPOCZ, DKON from JBDOP where TYP_JB = :TYP order by ID_JB"));
    st.bind(QStringLiteral("TYP"), QStringLiteral("G"));
    for (const auto &w : st.exec().rows())
        z.dodajWiersz({w.at(0).toInt(), tekst(w.at(1)), tekst(w.at(2)) + tekst(w.at(3)), w.at(4), w.at(5)});
    return z;
}

} // namespace KolumnyParagrafow

// The period is fixed here once. As UtworzW2ZestawKolumnPar keeps an existing module, another
// session takes effect only after ZniszczW2ZestawKolumnPar.
TW2ZestawKolumnParDM::TW2ZestawKolumnParDM(const KontekstSesji &kontekst)
    : Kontekst(kontekst), Okres(dmGrPZestaw::OkresSesji(kontekst))
{
}

// An invalid QVariant means that the name is unknown, and the handler in DrukujZestawKolumnPar
// turns that into false. An empty string is a valid answer, so names with nothing to show return
// QString().
QVariant TW2ZestawKolumnParDM::frGrpZestawGetValue(const QString &nazwa) const
{
    const QString n = nazwa.trimmed().toUpper();
    if (n == QLatin1String("GV_ODSWIEZ_DRJP"))
        return QString();
    if (n == QLatin1String("GV_NAZWA_OKRESU"))
        return Okres.ROK.isEmpty() ? QString() : uRTUtilsJB::OkresSlownie(Okres.OKRES, Okres.ROK);
    // Asked for its side effect: evaluating this variable in the template is what calls
    // PleaseWaitPokaz(false).
    if (n == QLatin1String("GV_PLEASEWAIT_OFF")) {
        PleaseWait::PleaseWaitPokaz(false);
        return QString();
    }
    if (n == QLatin1String("GV_CZYFILTR"))
        return FiltrGrup;
    return {};
}

void TW2ZestawKolumnParDM::DrukujZestawKolumnPar(const std::optional<QList<int>> &grupy)
{
    // A restriction to no group at all is refused here, not by the database.
    if (grupy && grupy->isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Nie wybrano żadnej grupy jednostek."));
        return;
    }
    // Without the main module or its database the method returns silently, leaving FiltrGrup and
    // the earlier data as they were.
    TdtmMainJB *m = Kontekst.Glowny();
    if (!m || !m->DB_JB)
        return;
    // Set before the template is processed, because GV_CZYFILTR reads it.
    FiltrGrup = grupy.has_value();
    {
        // The enclosing block ends this object's life before the template is loaded. If Otworz
        // throws, m_dane keeps the sets of the previous call.
        PleaseWait::Zakres czekaj(100);
        PleaseWait::PleaseWaitInfo(QStringLiteral("Przygotowanie wydruku..."), true);
        try {
            m_dane = KolumnyParagrafow::Otworz(*m->DB_JB, Okres, grupy);
        } catch (...) {
            ZDutils::ObsluzBladKomunikat(QStringLiteral("TW2ZestawKolumnParDM.OtworzZestawKolumnPar"),
                                         QStringLiteral("Błąd w trakcie dostępu do danych."));
            return;
        }
    }
    try {
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        if (!frGrpZestaw.WczytajWydruk(QStringLiteral("jb_ZestawKolumnParW.frf")))
            return;
        // The set names are the link to the template, so a key renamed in Otworz must be renamed
        // there too.
        for (auto it = m_dane.cbegin(); it != m_dane.cend(); ++it)
            frGrpZestaw.Silnik.ustawZbior(it.key(), it.value());
        // The handler captures this, so the module must outlive any evaluation of the report.
        frGrpZestaw.Silnik.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) {
            wartosc = frGrpZestawGetValue(nazwa);
            return wartosc.isValid();
        });
        frGrpZestaw.ZoomPoczatkowy = 1;
        if (Podglad)
            Podglad(frGrpZestaw);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TW2ZestawKolumnParDM.DrukujZestawKolumnPar"),
                                     QStringLiteral("Błąd w trakcie tworzenia wydruku zestawienia."));
    }
}

namespace W2ZestawKolumnPar {

namespace {
std::unique_ptr<TW2ZestawKolumnParDM> &wskaznik()
{
    static std::unique_ptr<TW2ZestawKolumnParDM> m;
    return m;
}
} // namespace

// An existing module is kept and `k` is then ignored. A failed construction leaves the pointer
// empty and returns false.
bool UtworzW2ZestawKolumnPar(const KontekstSesji &k)
{
    ui::BusyCursor kursor;
    try {
        if (!wskaznik())
            wskaznik() = std::make_unique<TW2ZestawKolumnParDM>(k);
        return true;
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych kolumnowego zestawienia paragrafów."),
                               QStringLiteral("UtworzW2ZestawKolumnPar"), true);
        return false;
    }
}

void ZniszczW2ZestawKolumnPar()
{
    wskaznik().reset();
}

// Null before creation and after destruction. The pointer is borrowed; only the static unique_ptr
// may delete the module.
TW2ZestawKolumnParDM *modul()
{
    return wskaznik().get();
}

} // namespace W2ZestawKolumnPar
