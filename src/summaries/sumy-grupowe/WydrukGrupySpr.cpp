/*
 * Turns computed group sums into a printout or a workbook. For printing, UstawDane copies the
 * summary and unit tables into the named data sets a template reads, loading only the unit rows of
 * expanded summary rows when TylkoRozwiniete finds that the template needs no more; Uloz then lays
 * out the pages and empties the sets again. For the workbook, Skoroszyt writes one or two sheets
 * through EksportujArkusz, with unit rows placed under their summary row by IDPOZ. Unit rows are
 * obtained before the sums are copied, because reading them can rebuild the summary table. A
 * progress callback returning false ends either path without a result, while other errors pass
 * through to the caller.
 */
#include "summaries/sumy-grupowe/WydrukGrupySpr.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/base/Errors.h"
#include "platform/print/SilnikWydruku.h"
#include "platform/print/ZbiorDanych.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include <QDir>
#include <QHash>

namespace WydrukGrupySpr {

namespace {

// Every row of a table (a filter the window set is lifted for the read).
template <typename F>
void kazdyWiersz(db::MemTable &t, F &&f)
{
    // An inactive table gives no calls at all. The index passed to `f` counts rows with the filter
    // off, so an index kept for later is valid only while the filter is off again.
    if (!t.active())
        return;
    const bool filtr = t.filtered();
    if (filtr)
        t.setFiltered(false);
    for (int r = 0; r < t.recordCount(); ++r)
        f(r);
    if (filtr)
        t.setFiltered(true);
}

// Copies the values row by row, so the result no longer depends on the table. A null or inactive
// table gives a set without fields or rows.
druk::ZbiorDanych zbior(db::MemTable *t)
{
    if (!t || !t->active())
        return druk::ZbiorDanych();
    druk::ZbiorDanych z(t->fieldNames());
    const int n = t->fieldCount();
    kazdyWiersz(*t, [&](int r) {
        QVector<QVariant> w(n);
        for (int i = 0; i < n; ++i)
            w[i] = t->rowValue(r, i);
        z.dodajWiersz(std::move(w));
    });
    return z;
}

bool calkowita(db::FieldType t)
{
    return t == db::FieldType::Integer || t == db::FieldType::SmallInt || t == db::FieldType::LargeInt
        || t == db::FieldType::Word || t == db::FieldType::AutoInc;
}

} // namespace

// For the type "Z" the name is "sumyjedZ.frf".
QString Szablon(const QString &typ)
{
    return QStringLiteral("sumyjed") + typ + QStringLiteral(".frf");
}

// Decides whether the expanded rows alone give the same printout as the whole unit table. Mentions
// are looked for as case-insensitive substrings, so a doubtful match gives false and costs only a
// full read. A template that does not mention the unit set at all gives true.
bool TylkoRozwiniete(const druk::Szablon &szablon, const QString &sumy, const QString &jednostki)
{
    const auto czyta = [&](const QString &t) { return t.contains(jednostki, Qt::CaseInsensitive); };
    for (const druk::StronaSzablonu &st : szablon.strony) {
        if (czyta(st.warunek))
            return false;
        for (const druk::PasmoSzablonu &p : st.pasma) {
            if (p.zbior.compare(jednostki, Qt::CaseInsensitive) == 0) {
                // The one accepted use is a data band, not tied to the current record, that
                // follows the summary set by the single key IDPOZ and prints only when the summary
                // row's ROZWIN is set. Such a band skips the rows of collapsed summary rows
                // anyway, so they need not be loaded.
                if (p.rodzaj != druk::PasmoSzablonu::Rodzaj::Dane || p.biezacyRekord
                    || p.master.compare(sumy, Qt::CaseInsensitive) != 0 || p.klucz.size() != 1
                    || p.klucz.first().compare(QLatin1String("IDPOZ"), Qt::CaseInsensitive) != 0
                    || p.warunek.trimmed().compare(sumy + QLatin1String(".ROZWIN"), Qt::CaseInsensitive) != 0)
                    return false;
                // Text containing SUMA, even as a plain caption, asks for the whole table, since a
                // total may depend on more than the rows printed.
                for (const druk::ObiektSzablonu &o : p.obiekty)
                    if (o.tekst.contains(QLatin1String("SUMA"), Qt::CaseInsensitive)
                        || o.warunek.contains(QLatin1String("SUMA"), Qt::CaseInsensitive))
                        return false;
                // An accepted band may name the unit set in its own objects, so it must not reach
                // the general checks below, which would reject it.
                continue;
            }
            if (czyta(p.zbior) || czyta(p.master) || czyta(p.warunek))
                return false;
            for (const druk::ObiektSzablonu &o : p.obiekty)
                if (czyta(o.tekst) || czyta(o.warunek))
                    return false;
        }
    }
    return true;
}

namespace {

// Indexed by page, then 0 for the summary set and 1 for the unit set. The templates refer to these
// names, so a change here must be matched there.
const char *const kZbiory[3][2] = {{"frDataSet", "frDBDataSet1"}, {"frSprS1", "frSprJed1"}, {"frSprS2", "frSprJed2"}};

} // namespace

bool UstawDane(druk::SilnikWydruku &silnik, TSumyGrupSpr &sumy, const Naglowek &n, const Postep &postep)
{
    // Without a callback the reading always goes on.
    const auto wiersze = [&postep](qint64 zrobione, qint64 wszystkie) {
        return !postep || postep(Etap::Wiersze, zrobione, wszystkie);
    };
    // The unit rows first: reading them may bring the sums up to date.
    druk::ZbiorDanych jednostki[3];
    for (int s = 0; s < sumy.LiczbaStron(); ++s) {
        if (TylkoRozwiniete(silnik.szablon(), QLatin1String(kZbiory[s][0]), QLatin1String(kZbiory[s][1]))) {
            std::optional<std::vector<QVector<QVariant>>> w = sumy.JednostkiRozwinietych(s, wiersze);
            // An empty optional means the callback stopped the reading; an empty vector is a valid
            // result, for instance when no summary row is expanded.
            if (!w)
                return false;
            // The field names come from JednostkiWiersza, which has the unit table's fields;
            // asking Jednostki for them could read the whole unit table.
            druk::ZbiorDanych z(sumy.JednostkiWiersza(s)->fieldNames());
            for (QVector<QVariant> &r : *w)
                z.dodajWiersz(std::move(r));
            jednostki[s] = std::move(z);
        } else {
            if (!sumy.DoczytajWszystkie(wiersze))
                return false;
            jednostki[s] = zbior(sumy.Jednostki(s));
        }
    }
    for (int s = 0; s < 3; ++s) {
        // Pages the type does not have are printed empty, not from an older computation.
        const bool strona = s < sumy.LiczbaStron();
        silnik.ustawZbior(QLatin1String(kZbiory[s][0]), strona ? zbior(sumy.Suma(s)) : druk::ZbiorDanych());
        silnik.ustawZbior(QLatin1String(kZbiory[s][1]), strona ? std::move(jednostki[s]) : druk::ZbiorDanych());
    }
    // The heading is captured by value because the handler stays in the engine after this function
    // returns. For an unknown name it returns false and leaves `w` as it was.
    silnik.ustawObslugeZmiennych([n](const QString &nazwa, QVariant &w) {
        const QString k = nazwa.trimmed();
        if (k.compare(QLatin1String("grupa_sumy"), Qt::CaseInsensitive) == 0)
            w = n.grupa;
        else if (k.compare(QLatin1String("rok_sumy"), Qt::CaseInsensitive) == 0)
            w = n.rok;
        else if (k.compare(QLatin1String("okres_sumy"), Qt::CaseInsensitive) == 0)
            w = n.okresNazwa;
        else
            return false;
        return true;
    });
    return true;
}

std::optional<druk::PrzygotowanyWydruk> Uloz(druk::SilnikWydruku &silnik, TSumyGrupSpr &sumy, const Naglowek &n,
                                             const Postep &postep)
{
    // Runs on every way out: success, stop or exception. The progress callback set below refers to
    // locals of this call, so the former one must be put back before they are gone. The returned
    // printout is built before the sets are emptied.
    struct Porzadki {
        druk::SilnikWydruku &silnik;
        druk::SilnikWydruku::Postep dawny = silnik.postep();
        ~Porzadki()
        {
            silnik.ustawPostep(dawny);
            for (const auto &z : kZbiory)
                for (const char *nazwa : z)
                    silnik.ustawZbior(QLatin1String(nazwa), druk::ZbiorDanych());
        }
    } porzadki{silnik};
    if (!UstawDane(silnik, sumy, n, postep))
        return std::nullopt;
    // Tells a stop asked for through `postep` from an EAbort raised for another reason, which is
    // thrown on.
    bool zatrzymany = false;
    if (postep)
        silnik.ustawPostep([&postep, &zatrzymany](qint64 zrobione, qint64 wszystkie) {
            zatrzymany = !postep(Etap::Strony, zrobione, wszystkie);
            return !zatrzymany;
        });
    try {
        return silnik.przygotuj();
    } catch (const EAbort &) {
        if (!zatrzymany)
            throw;
        return std::nullopt;
    }
}

// Checks for the template first, so a missing one is reported with the path where it was expected:
// in the first template folder, or the bare name when there are no folders.
bool Przygotuj(TRaportJB &raport, TSumyGrupSpr &sumy, const Naglowek &n)
{
    const QString nazwa = Szablon(n.typ);
    if (SzablonyWydrukow::Sciezka(nazwa).isEmpty()) {
        const QStringList foldery = SzablonyWydrukow::Foldery();
        const QString sciezka = foldery.isEmpty() ? nazwa : QDir(foldery.first()).filePath(nazwa);
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Brak pliku definiującego wydruk \r") + QDir::toNativeSeparators(sciezka));
        return false;
    }
    if (!raport.WczytajWydruk(nazwa))
        return false;
    // Layout is put off until the report calls this. `sumy` is held by reference and must outlive
    // that call; the heading is copied.
    raport.Przygotowanie = [&sumy, n](TRaportJB &r) { return Uloz(r.Silnik, sumy, n); };
    return true;
}

void EksportujArkusz(TEksportXlsx &xlsx, const QString &nazwa, const Naglowek &n, db::MemTable &sumy, db::MemTable &jednostki)
{
    const int pierwsza = 2;   // IDPOZ and ROZWIN are not exported
    const int kolumnySum = sumy.active() ? qMax(0, sumy.fieldCount() - pierwsza) : 0;

    // The unit rows of each summary row, in the table's (name) order.
    QHash<int, QVector<int>> podRzedne;
    int wierszyJednostek = 0;
    const db::Field *idpozJ = jednostki.active() ? jednostki.findField(QStringLiteral("IDPOZ")) : nullptr;
    // Maps each IDPOZ to the indexes of its unit rows, so the rows need not be searched again for
    // every summary row.
    if (idpozJ)
        kazdyWiersz(jednostki, [&](int r) {
            podRzedne[jednostki.rowValue(r, idpozJ->index()).toInt()].append(r);
            ++wierszyJednostek;
        });
    // With 3 summary rows and 5 unit rows in all, the sheet is announced with 6 + 2 * 3 + 5 = 17
    // rows.
    const int wierszySum = sumy.active() ? sumy.recordCount() : 0;
    // Four heading rows, an empty row, the titles; per summary row its own, its units' and an empty one.
    xlsx.BeginSheet(nazwa, 6 + 2 * wierszySum + wierszyJednostek, 2 + kolumnySum);
    xlsx.BeginSheetData();
    const int pieniadze = xlsx.AddMoneyFormat();
    auto para = [&](const QString &a, const QString &b) {
        xlsx.BeginRow();
        xlsx.AddStringCell(a);
        xlsx.SkipCell();
        xlsx.AddStringCell(b);
        xlsx.SkipCell();
        xlsx.EndRow();
    };
    para(QStringLiteral("Rok"), n.rok);
    para(QStringLiteral("Okres"), n.okresNazwa);
    para(QStringLiteral("Sprawozdanie"), n.typ);
    para(QStringLiteral("Grupa jednostek"), n.grupa);
    xlsx.SkipRows(1);

    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("ID JB"));
    xlsx.SkipCell();
    xlsx.AddStringCell(QStringLiteral("NAZWA"));
    xlsx.SkipCell();
    QVector<int> kolumnyJednostek;   // for each exported summary column, the unit table's field (-1: none)
    for (int i = 0; i < kolumnySum; ++i) {
        const QString k = sumy.fields(pierwsza + i).fieldName();
        xlsx.AddStringCell(k);
        xlsx.SkipCell();
        // OPIS stays blank in unit rows even if the unit table has such a field.
        const db::Field *f = k == QLatin1String("OPIS") ? nullptr : jednostki.findField(k);
        kolumnyJednostek << (f ? f->index() : -1);
    }
    xlsx.EndRow();

    // Each value ends with exactly one SkipCell, a null one included; without it the later values
    // of the row would shift to the left.
    auto komorka = [&](const db::Field &f, const QVariant &v) {
        if (v.isNull()) {
            xlsx.SkipCell();
            return;
        }
        if (calkowita(f.dataType()))
            xlsx.AddIntegerCell(v.toLongLong());
        else if (f.dataType() == db::FieldType::Float || f.dataType() == db::FieldType::Currency
                 || f.dataType() == db::FieldType::BCD)
            xlsx.AddStyledNumberCell(pieniadze, v.toDouble());
        else
            xlsx.AddStringCell(v.toString());
        xlsx.SkipCell();
    };
    // Without an active summary table the sheet still gets its headings and the two fixed titles.
    if (!sumy.active())
        return xlsx.EndSheet();
    const int idpozS = sumy.fieldByName(QStringLiteral("IDPOZ")).index();
    // The -1 is never used as an index: an inactive unit table leaves `podRzedne` empty, so the
    // unit loop below does not run.
    const int idJb = jednostki.active() ? jednostki.fieldByName(QStringLiteral("ID_JB")).index() : -1;
    const int nazwaJb = jednostki.active() ? jednostki.fieldByName(QStringLiteral("NAZWA")).index() : -1;
    // The whole unit table, its filter back on afterwards, a stop included.
    struct BezFiltra {
        db::MemTable &t;
        bool filtr = t.active() && t.filtered();
        BezFiltra(db::MemTable &t) : t(t)
        {
            if (filtr)
                t.setFiltered(false);
        }
        ~BezFiltra()
        {
            if (filtr)
                t.setFiltered(true);
        }
    } bezFiltra(jednostki);
    for (int r = 0; r < wierszySum; ++r) {
        xlsx.BeginRow();
        xlsx.SkipCell();
        xlsx.AddStringCell(QStringLiteral("SUMA"));
        xlsx.SkipCell();
        for (int i = 0; i < kolumnySum; ++i)
            komorka(sumy.fields(pierwsza + i), sumy.rowValue(r, pierwsza + i));
        xlsx.EndRow();
        // A summary row without unit rows gets an empty list and is written as its SUMA row and
        // the blank row alone.
        for (int j : podRzedne.value(sumy.rowValue(r, idpozS).toInt())) {
            xlsx.BeginRow();
            komorka(jednostki.fields(idJb), jednostki.rowValue(j, idJb));
            komorka(jednostki.fields(nazwaJb), jednostki.rowValue(j, nazwaJb));
            for (int i = 0; i < kolumnySum; ++i) {
                const int k = kolumnyJednostek.at(i);
                if (k < 0)
                    xlsx.SkipCell();
                else
                    komorka(jednostki.fields(k), jednostki.rowValue(j, k));
            }
            xlsx.EndRow();
        }
        xlsx.SkipRows(1);
    }
    xlsx.EndSheet();
}

// Type "Z", year "24" and period "03" give "GrupySprZ2403" in the program folder; no extension is
// added here.
QString NazwaSkoroszytu(const Naglowek &n, const QString &rok, const QString &okres, const QString &folderProgramu)
{
    return QDir(folderProgramu).filePath(QStringLiteral("GrupySpr") + n.typ + rok + okres);
}

QString Skoroszyt(const TSumyGrupSpr &sumy, const Naglowek &n, const QString &rok, const QString &okres,
                  const QString &folderProgramu, const QString &plik, const TEksportXlsx::Postep &postep)
{
    TEksportXlsx xlsx;
    bool zatrzymany = false;
    if (postep)
        xlsx.UstawPostep([&](TEksportXlsx::Etap etap, qint64 zrobione, qint64 wszystkie) {
            zatrzymany = !postep(etap, zrobione, wszystkie);
            return !zatrzymany;
        });
    xlsx.Begin(TEksportXlsx::SzablonProgramu(), NazwaSkoroszytu(n, rok, okres, folderProgramu));
    try {
        // Jednostki may first read the unit rows and rebuild the sums; EksportujArkusz reads both
        // tables only after that.
        EksportujArkusz(xlsx, n.typ, n, *sumy.tblSprS, *sumy.Jednostki(0));
        const OpisTypuSprawozdania *opis = TSumyGrupSpr::Opis(n.typ);
        // A second sheet, its name ending in B, needs both a declaration of more than one sheet
        // and a computation of more than one page.
        if (opis && opis->sumaGrupowa.arkusze > 1 && sumy.LiczbaStron() > 1)
            EksportujArkusz(xlsx, n.typ + QLatin1Char('B'), n, *sumy.TblSprS1, *sumy.Jednostki(1));
        // An empty `plik` keeps the name given to Begin.
        return plik.isEmpty() ? xlsx.Finish() : xlsx.FinishTo(plik);
    } catch (const EAbort &) {
        if (!zatrzymany)
            throw;
        return {};   // the writer leaves no parts and no file
    }
}

} // namespace WydrukGrupySpr
