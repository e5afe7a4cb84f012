/*
 * Gathers the widget, grid, printout and xlsx code that statement forms call with a report module
 * and its data sets. The functions keep no state of their own: the columns are found by field
 * name, and the rows are read by row number through rowValue, so the data set's current record
 * does not move. The same remarks label serves the page and the sheet. ArkuszXlsx writes strictly
 * from top to bottom, so the order of its calls is the order of the rows in the sheet.
 */
#include "reports/statements/rachunek-fundusz/FormularzZSFJ.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zsfj {

// Returns a reference to a function-local static, so callers may keep it for as long as the
// program runs.
const QString &EtykietaUwag()
{
    static const QString t = QStringLiteral(
        "Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:");
    return t;
}

// The page belongs to the tab widget, and the label and memo to the page. The returned memo is
// therefore deleted with them and must not be deleted by the caller.
QPlainTextEdit *DodajStroneUwag(QTabWidget *strony, TdtmSprawJB &modul)
{
    auto *strona = new QWidget(strony);
    auto *uklad = new QVBoxLayout(strona);
    auto *etykieta = new QLabel(EtykietaUwag(), strona);
    etykieta->setWordWrap(true);
    auto *memo = new QPlainTextEdit(strona);
    memo->setObjectName(QStringLiteral("MemoUwagi"));
    uklad->addWidget(etykieta);
    // The stretch of 1 gives the memo all the spare height, leaving the label only what its
    // wrapped text needs.
    uklad->addWidget(memo, 1);
    (new db::FieldBinder(modul.SrcUwagi, strona))->bind(memo, QStringLiteral("UwagiM1"));
    strony->addTab(strona, QStringLiteral("Uwagi"));
    return memo;
}

void UstawKolumny(db::DataGrid *siatka)
{
    db::DataSetModel *model = siatka->dataModel();
    if (!model)
        return;
    const QStringList widoczne{QStringLiteral("NAZWA"), QStringLiteral("PREV"), QStringLiteral("CURR")};
    for (int k = 0; k < model->columnCount(); ++k) {
        const db::Field *f = model->field(k);
        // A model column without a field is hidden as well, not only those outside the list.
        siatka->setColumnHidden(k, !f || !widoczne.contains(f->fieldName(), Qt::CaseInsensitive));
    }
    QHeaderView *naglowek = siatka->horizontalHeader();
    // Here k is a logical column while moveSection takes visual places, hence visualIndex(k).
    // Filling the places from the left keeps the finished ones: a move from place 5 to place 1
    // shifts only the sections between them.
    for (int i = 0; i < widoczne.size(); ++i)
        for (int k = 0; k < model->columnCount(); ++k)
            if (const db::Field *f = model->field(k); f && f->fieldName().compare(widoczne.at(i), Qt::CaseInsensitive) == 0)
                naglowek->moveSection(naglowek->visualIndex(k), i);
    for (int k = 0; k < model->columnCount(); ++k) {
        const db::Field *f = model->field(k);
        if (!f)
            continue;
        if (f->fieldName() == QLatin1String("NAZWA")) {
            naglowek->setSectionResizeMode(k, QHeaderView::Stretch);
        } else if (f->fieldName() == QLatin1String("PREV") || f->fieldName() == QLatin1String("CURR")) {
            siatka->setColumnWidth(k, 150);
        }
    }
}

druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const std::function<bool(int pozycja)> &pogrubiona)
{
    QStringList kolumny;
    for (int k = 0; k < dane.fieldCount(); ++k)
        kolumny << dane.fields(k).fieldName();
    // JESTBOLD is the last column, so each row below must add its mark after the field values.
    kolumny << QStringLiteral("JESTBOLD");
    druk::ZbiorDanych zbior(kolumny);
    const db::Field *poz = dane.findField(QStringLiteral("ID_S_SPRPO"));
    for (int w = 0; w < dane.recordCount(); ++w) {
        QVector<QVariant> r;
        for (int k = 0; k < dane.fieldCount(); ++k)
            r << dane.rowValue(w, k);
        // Without a position field or a `pogrubiona` function the mark is false for every row.
        r << (poz && pogrubiona ? pogrubiona(dane.rowValue(w, poz->index()).toInt()) : false);
        zbior.dodajWiersz(std::move(r));
    }
    return zbior;
}

// A remark of blanks alone counts as none, and so does a closed data set or one without the UWAGI
// field.
bool SaUwagiWierszy(const db::DataSet &dane)
{
    const db::Field *uwagi = dane.findField(QStringLiteral("UWAGI"));
    if (!dane.active() || !uwagi)
        return false;
    for (int w = 0; w < dane.recordCount(); ++w)
        if (!dane.rowValue(w, uwagi->index()).toString().trimmed().isEmpty())
            return true;
    return false;
}

// For example, "jb_frSprZS" rounded and with the date, but not e-signed, gives
// "jb_frSprZS_1a.frf".
QString PlikSzablonu(const QString &baza, bool zaokraglone, bool zData, bool epodpis)
{
    return baza + (zaokraglone ? QStringLiteral("_1") : QString()) + (zData ? QStringLiteral("a") : QString())
           + (epodpis ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

void ArkuszXlsx(TEksportXlsx &xlsx, const QString &nazwa, TdtmSprawJB &modul, db::DataGrid *siatka, db::DataSet *dane,
                const QString &dokladnosc, int kolumny, bool uwagi)
{
    // A sheet without a name is numbered after those already there: with two sheets present it
    // becomes "sheet3".
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, dane->recordCount() + 17, kolumny);
    xlsx.ColsFromWidths({60, 20, 20});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(modul));
    xlsx.BeginRow();
    xlsx.AddStringCell(QStringLiteral("Dokładność"));
    xlsx.SkipCell();
    xlsx.AddStringCell(dokladnosc);
    xlsx.EndRow();
    UkladSiatki uklad = UkladSiatki::zSiatki(*siatka);
    // The columns come from the grid but the rows from `dane`, so the caller decides which copy of
    // the rows is exported.
    uklad.dane = dane;
    xlsx.HeaderFromGrid(uklad);
    xlsx.RowsFromGrid(uklad, kwota);
    if (uwagi) {
        xlsx.BeginRow();
        xlsx.AddStringCell(QStringLiteral("UWAGI"));
        xlsx.EndRow();
        xlsx.BeginRow();
        xlsx.AddStringCell(EtykietaUwag());
        xlsx.SkipCell();
        const db::MemTable *u = modul.MemUwagi;
        // With no remarks record the row is still written, with an empty text.
        xlsx.AddStringCell(u->active() && !u->isEmpty() ? u->fieldByName(QStringLiteral("UwagiM1")).asString() : QString());
        xlsx.EndRow();
    }
    xlsx.EndSheet();
}

} // namespace zsfj
