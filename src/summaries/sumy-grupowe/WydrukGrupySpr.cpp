#include "summaries/sumy-grupowe/WydrukGrupySpr.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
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

QString Szablon(const QString &typ)
{
    return QStringLiteral("sumyjed") + typ + QStringLiteral(".frf");
}

void UstawDane(druk::SilnikWydruku &silnik, const TSumyGrupSpr &sumy, const Naglowek &n)
{
    static const char *const nazwy[3][2] = {{"frDataSet", "frDBDataSet1"}, {"frSprS1", "frSprJed1"}, {"frSprS2", "frSprJed2"}};
    for (int s = 0; s < 3; ++s) {
        // Pages the type does not have are printed empty, not from an older computation.
        const bool strona = s < sumy.LiczbaStron();
        silnik.ustawZbior(QLatin1String(nazwy[s][0]), strona ? zbior(sumy.Suma(s)) : druk::ZbiorDanych());
        silnik.ustawZbior(QLatin1String(nazwy[s][1]), strona ? zbior(sumy.Jednostki(s)) : druk::ZbiorDanych());
    }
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
}

bool Przygotuj(TRaportJB &raport, const TSumyGrupSpr &sumy, const Naglowek &n)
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
    UstawDane(raport.Silnik, sumy, n);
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
    if (idpozJ)
        kazdyWiersz(jednostki, [&](int r) {
            podRzedne[jednostki.rowValue(r, idpozJ->index()).toInt()].append(r);
            ++wierszyJednostek;
        });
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
        const db::Field *f = k == QLatin1String("OPIS") ? nullptr : jednostki.findField(k);
        kolumnyJednostek << (f ? f->index() : -1);
    }
    xlsx.EndRow();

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
    if (!sumy.active())
        return xlsx.EndSheet();
    const int idpozS = sumy.fieldByName(QStringLiteral("IDPOZ")).index();
    const int idJb = jednostki.active() ? jednostki.fieldByName(QStringLiteral("ID_JB")).index() : -1;
    const int nazwaJb = jednostki.active() ? jednostki.fieldByName(QStringLiteral("NAZWA")).index() : -1;
    const bool filtr = jednostki.active() && jednostki.filtered();
    if (filtr)
        jednostki.setFiltered(false);
    for (int r = 0; r < wierszySum; ++r) {
        xlsx.BeginRow();
        xlsx.SkipCell();
        xlsx.AddStringCell(QStringLiteral("SUMA"));
        xlsx.SkipCell();
        for (int i = 0; i < kolumnySum; ++i)
            komorka(sumy.fields(pierwsza + i), sumy.rowValue(r, pierwsza + i));
        xlsx.EndRow();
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
    if (filtr)
        jednostki.setFiltered(true);
    xlsx.EndSheet();
}

QString Skoroszyt(const TSumyGrupSpr &sumy, const Naglowek &n, const QString &rok, const QString &okres,
                  const QString &folderProgramu, const QString &plik)
{
    TEksportXlsx xlsx;
    xlsx.Begin(TEksportXlsx::SzablonProgramu(),
               QDir(folderProgramu).filePath(QStringLiteral("GrupySpr") + n.typ + rok + okres));
    EksportujArkusz(xlsx, n.typ, n, *sumy.tblSprS, *sumy.Jednostki(0));
    const OpisTypuSprawozdania *opis = TSumyGrupSpr::Opis(n.typ);
    if (opis && opis->sumaGrupowa.arkusze > 1 && sumy.LiczbaStron() > 1)
        EksportujArkusz(xlsx, n.typ + QLatin1Char('B'), n, *sumy.TblSprS1, *sumy.Jednostki(1));
    return plik.isEmpty() ? xlsx.Finish() : xlsx.FinishTo(plik);
}

} // namespace WydrukGrupySpr
