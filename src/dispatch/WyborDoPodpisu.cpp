/*
 * Keeps three flat lists for one period, loaded from the database, and applies tick rules to them.
 * Reports refer to their unit by ID_JB and signatures to their report by IDSPRAW, while the tick
 * methods take positions in the lists, so a reload makes positions held by a caller stale. Loading
 * must take units first, then reports, then signatures, because each step looks up rows of the one
 * before. The selection then runs from the tick methods to Zaznaczone, which the export list is
 * built on.
 */
#include "dispatch/WyborDoPodpisu.h"

#include "dispatch/PodpisSprawozdania.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/NaglowkiSprawozdan.h"

#include <QHash>
#include <algorithm>

namespace wysylka {

namespace {
QString tekstWyboru(const QVariant &v)
{
    QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    return s.trimmed();
}
} // namespace

bool SprawozdanieWyboru::zatwierdzone() const
{
    return NaglowkiSprawozdan::Zatwierdzona(dataZak);
}

void WyborDoPodpisu::Wczytaj(db::Database &baza, const QString &rok, const QString &okres)
{
    // A reload starts empty, so earlier ticks and signatures added since the last loading are
    // dropped with the rows.
    jednostki.clear();
    sprawozdania.clear();
    podpisy.clear();

    for (const QVariantList &r : db::selectRows(
             baza, QStringLiteral("SELECT ID_JB, TYP_JB, NAZWA FROM JBOBS WHERE ROK=? AND OKRES=? ORDER BY ID_JB"), {rok, okres})) {
        JednostkaWyboru j;
        j.idJb = r[0].toInt();
        j.typJb = tekstWyboru(r[1]);
        j.nazwa = tekstWyboru(r[2]);
        // A unit group whose newest version is closed is left out.
        if (j.typJb == QLatin1String("G")) {
            const QList<QVariantList> s = db::selectRows(
                baza, QStringLiteral("SELECT STATUS FROM JBDOP WHERE ID_JB=? ORDER BY HISTORIA DESC"), {j.idJb});
            // A group without any JBDOP row stays in the list; only a newest row with status "R"
            // removes it.
            if (!s.isEmpty() && tekstWyboru(s[0][0]) == QLatin1String("R"))
                continue;
        }
        jednostki << j;
    }

    QHash<QString, QString> nazwyTypow;
    for (const QVariantList &r : db::selectRows(baza, QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR")))
        nazwyTypow.insert(tekstWyboru(r[0]), tekstWyboru(r[1]));
    QHash<int, QString> nazwyCzesci;
    for (const QVariantList &r : db::selectRows(baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST ORDER BY CZAST")))
        nazwyCzesci.insert(r[0].toInt(), tekstWyboru(r[1]));

    for (const QVariantList &r : db::selectRows(
             baza,
             QStringLiteral("SELECT S.IDSPRAW, S.ID_JB, S.TYPSPR, S.PODTYP, S.DATAZAK, S.DAT_SKW, S.CZAST FROM JBSPRAWAKT X "
                            "JOIN JBSPRAWOZD S ON S.IDSPRAW=X.IDSPRAW WHERE S.ROK=? AND S.OKRES=? ORDER BY S.ID_JB, S.IDSPRAW"),
             {rok, okres})) {
        SprawozdanieWyboru s;
        s.idSpraw = r[0].toInt();
        s.idJb = r[1].toInt();
        // Reports of units that were not listed, such as a skipped group, are dropped here, so the
        // units must already be complete.
        if (IndeksJednostki(s.idJb) < 0)
            continue;
        s.typ = tekstWyboru(r[2]);
        s.podtyp = r[3].toInt();
        s.dataZak = MomentWartosci(r[4]).date();
        s.datSkw = MomentWartosci(r[5]).date();
        s.czast = r[6].toInt();
        s.status = s.zatwierdzone() ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
        s.nazwaSpr = nazwyTypow.value(s.typ);
        // A part of 0 or one missing from the dictionary leaves the plain type name; otherwise the
        // part's name follows it after a blank.
        if (s.czast > 0 && nazwyCzesci.contains(s.czast)) {
            s.nazwaCzast = nazwyCzesci.value(s.czast);
            s.nazwaSpr += QLatin1Char(' ') + s.nazwaCzast;
        }
        sprawozdania << s;
    }

    // Signatures of whole reports and of part "D" of Rb-50 reports.
    for (const QVariantList &r : db::selectRows(
             baza,
             QStringLiteral("SELECT V.IDSPRAW, X.ROLA, X.PODPISUJACY FROM JBSPRAWAKT V JOIN JBSPRAWOZDEPODPIS X "
                            "ON V.IDSPRAW=X.IDSPRAW WHERE V.ROK=? AND V.OKRES=? AND (X.TYP IS NULL OR X.TYP='' OR X.TYP=?) "
                            "ORDER BY X.ID_EPODPIS"),
             {rok, okres, QStringLiteral("D")}))
        DodajPodpis(r[0].toInt(), tekstWyboru(r[1]), tekstWyboru(r[2]));

    // Counted last, since it needs both the reports and their signatures. A report with three
    // signatures adds three to its own podpis but only one to the unit's podpisane.
    for (JednostkaWyboru &j : jednostki)
        for (int i : SprawozdaniaJednostki(j.idJb)) {
            ++j.wszystkie;
            if (sprawozdania[i].zatwierdzone())
                ++j.zakonczone;
            if (sprawozdania[i].podpis > 0)
                ++j.podpisane;
        }
}

// Serves both the loading and later additions. The signature is recorded in podpisy even if its
// report is not listed. Signers "A" and then "B" give "A;B" on the report and a podpis of 2.
void WyborDoPodpisu::DodajPodpis(int idSpraw, const QString &rola, const QString &podpisujacy)
{
    podpisy << PodpisWyboru{idSpraw, rola, podpisujacy};
    for (SprawozdanieWyboru &s : sprawozdania)
        if (s.idSpraw == idSpraw) {
            s.podpisy = s.podpisy.isEmpty() ? podpisujacy : s.podpisy + QLatin1Char(';') + podpisujacy;
            ++s.podpis;
        }
}

QList<int> WyborDoPodpisu::SprawozdaniaJednostki(int idJb) const
{
    QList<int> w;
    for (int i = 0; i < sprawozdania.size(); ++i)
        if (sprawozdania[i].idJb == idJb)
            w << i;
    return w;
}

// Returns -1 for an unknown unit, which Wczytaj uses as its test for skipping a report.
int WyborDoPodpisu::IndeksJednostki(int idJb) const
{
    for (int i = 0; i < jednostki.size(); ++i)
        if (jednostki[i].idJb == idJb)
            return i;
    return -1;
}

// Positions out of range are ignored. Asking to tick an unapproved report clears its tick instead,
// and the unit's own tick is not adjusted.
void WyborDoPodpisu::ZaznaczSprawozdanie(int indeks, bool zaznacz)
{
    if (indeks < 0 || indeks >= sprawozdania.size())
        return;
    SprawozdanieWyboru &s = sprawozdania[indeks];
    s.zaznaczone = zaznacz && s.zatwierdzone();
}

void WyborDoPodpisu::ZaznaczJednostke(int indeks, bool zaznacz)
{
    if (indeks < 0 || indeks >= jednostki.size())
        return;
    // Set before the call below, because KliknietoJednostke ignores a unit that is not ticked.
    jednostki[indeks].zaznaczona = zaznacz;
    if (zaznacz)
        KliknietoJednostke(indeks);
}

// Only adds ticks: reports the user unticked one by one are ticked again, and unapproved ones are
// passed over.
void WyborDoPodpisu::KliknietoJednostke(int indeks)
{
    if (indeks < 0 || indeks >= jednostki.size() || !jednostki[indeks].zaznaczona)
        return;
    for (int i : SprawozdaniaJednostki(jednostki[indeks].idJb))
        if (sprawozdania[i].zatwierdzone())
            sprawozdania[i].zaznaczone = true;
}

// Applies one rule to the approved reports of each unit and derives the unit's tick from the
// result. A report with one signature is unticked by Niepodpisane but ticked by NajwyzejJeden; one
// with two is unticked by both.
void WyborDoPodpisu::wybierz(Regula r)
{
    for (JednostkaWyboru &j : jednostki) {
        bool jakies = false;
        for (int i : SprawozdaniaJednostki(j.idJb)) {
            SprawozdanieWyboru &s = sprawozdania[i];
            if (!s.zatwierdzone())
                continue;   // keeps its (empty) tick
            switch (r) {
            case Regula::Wszystkie: s.zaznaczone = true; break;
            case Regula::Niepodpisane: s.zaznaczone = s.podpis == 0; break;
            case Regula::NajwyzejJeden: s.zaznaczone = s.podpis <= 1; break;
            }
            jakies = jakies || s.zaznaczone;
        }
        // A unit left without a ticked report loses its own tick, except under NajwyzejJeden,
        // where the unit keeps the tick it had before.
        if (jakies)
            j.zaznaczona = true;
        else if (r != Regula::NajwyzejJeden)
            j.zaznaczona = false;
    }
}

void WyborDoPodpisu::WybierzWszystkie() { wybierz(Regula::Wszystkie); }
void WyborDoPodpisu::WybierzNiepodpisane() { wybierz(Regula::Niepodpisane); }
void WyborDoPodpisu::WybierzZNajwyzejJednymPodpisem() { wybierz(Regula::NajwyzejJeden); }

void WyborDoPodpisu::UsunZaznaczenie()
{
    for (SprawozdanieWyboru &s : sprawozdania)
        s.zaznaczone = false;
    for (JednostkaWyboru &j : jednostki)
        j.zaznaczona = false;
}

QList<int> WyborDoPodpisu::Zaznaczone() const
{
    QList<int> w;
    for (int i = 0; i < sprawozdania.size(); ++i)
        if (sprawozdania[i].zaznaczone)
            w << i;
    // The sort is stable, so reports of the same unit keep the order in which they were loaded, by
    // IDSPRAW.
    std::stable_sort(w.begin(), w.end(), [this](int a, int b) { return sprawozdania[a].idJb < sprawozdania[b].idJb; });
    return w;
}

// The comma also follows the last number, and an empty selection gives an empty text.
QString WyborDoPodpisu::ListaEksportu() const
{
    QString lista;
    for (int i : Zaznaczone())
        lista += QString::number(sprawozdania[i].idSpraw) + QLatin1Char(',');
    return lista;
}

} // namespace wysylka
