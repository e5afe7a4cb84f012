/*
 * Builds the list of a unit's whole and partial reports for one type and period and returns the
 * CZAST the user picks. WybierzCzastke makes the form, has WypelnijListe fill memCzastki, attaches
 * the grid and shows the form modally. The list comes from three sources in turn: the reports
 * already registered, a row for the whole report when none was found, and the parts assigned to
 * the unit that are not listed yet. The answer is read from the table's current record, not from
 * the grid.
 */
#include "reports/framework/sesja/fmWyborSprCzast.h"

#include "core/ui/PokazModalnie.h"
#include "core/uOkresy.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/BusyCursor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TfrmWyborSprCzast::TfrmWyborSprCzast(QWidget *parent)
    : QDialog(parent), memCzastki(new db::MemTable(this)), srcCzastki(new db::DataSource(this, memCzastki)),
      Grid(new db::DataGrid(this)), OKBtn(new QPushButton(QStringLiteral("OK"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmWyborSprCzast"));
    setWindowTitle(QStringLiteral("Wybór sprawozdania cząstkowego"));
    memCzastki->setObjectName(QStringLiteral("memCzastki"));
    using FT = db::FieldType;
    // The order of the fields is a contract with WypelnijListe, whose dopisz appends the values by
    // position; a field added or moved here must be added or moved there too.
    memCzastki->addFieldDefs({{QStringLiteral("IDSPRAW"), FT::Integer},
                              {QStringLiteral("CZAST"), FT::Integer},
                              {QStringLiteral("WERSJA"), FT::Integer},
                              {QStringLiteral("NAZWA"), FT::String, 255},
                              {QStringLiteral("KOD"), FT::String, 10},
                              {QStringLiteral("WersjaSl"), FT::String, 20},
                              {QStringLiteral("StatusSpraw"), FT::String, 20},
                              {QStringLiteral("NODATA"), FT::String, 10}});
    memCzastki->setIndexFieldNames(QStringLiteral("CZAST"));
    memCzastki->fieldByName(QStringLiteral("WersjaSl")).setDisplayLabel(QStringLiteral("Wersja"));
    memCzastki->fieldByName(QStringLiteral("StatusSpraw")).setDisplayLabel(QStringLiteral("Stan"));
    Grid->setReadOnly(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(Grid);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(OKBtn);
    przyciski->addWidget(CancelBtn);
    uklad->addLayout(przyciski);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 300);
}

namespace fmWyborSprCzast {

void WypelnijListe(TfrmWyborSprCzast &forma, const QString &typ, const QString &rok, const QString &okres, int idJb,
                   const KontekstSesji &k)
{
    db::MemTable &mem = *forma.memCzastki;
    // The same form may be filled again: the table is opened once, then emptied of the rows of an
    // earlier call.
    if (!mem.active())
        mem.open();
    mem.emptyTable();
    // k.DB_JB must be set, since it is used without a test. The reports are read from k.DBi_JB
    // when there is one, the dictionaries from DB_JB in either case.
    db::Database &baza = *k.DB_JB;
    db::Database &raporty = k.DBi_JB ? *k.DBi_JB : baza;
    const QString L = db::Statement(baza, QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR=:TYPSPR"))
                          .bind(0, typ)
                          .scalar()
                          .toString()
        + QStringLiteral(" - ");

    db::Statement istniejace(
        raporty, QStringLiteral("SELECT SA.IDSPRAW, SA.CZAST, SA.WERSJA, Q.NODATA, Q.DATAZAK FROM JBSPRAWOZD Q INNER JOIN "
                                "JBSPRAWAKT SA ON Q.IDSPRAW=SA.IDSPRAW WHERE SA.ID_JB=:ID_JB AND SA.TYPSPR=:TYPSPR AND "
                                "SA.ROK=:ROK AND SA.OKRES=:OKRES ORDER BY SA.CZAST"));
    istniejace.bind(QStringLiteral("ID_JB"), idJb);
    istniejace.bind(QStringLiteral("TYPSPR"), typ);
    istniejace.bind(QStringLiteral("ROK"), rok);
    istniejace.bind(QStringLiteral("OKRES"), okres);
    db::Statement czastka(baza, QStringLiteral("SELECT NAZWA, KOD FROM S_SPRCZAST WHERE CZAST=:CZAST"));
    auto dopisz = [&mem](const QVariant &id, int czast, int wersja, const QString &nazwa, const QVariant &kod,
                         const QString &wersjaSl, const QString &status, const QString &noData) {
        mem.appendRecord({id, czast, wersja, nazwa, kod, wersjaSl, status, noData});
    };
    bool jestCalosc = false;
    for (const auto &w : istniejace.exec().rows()) {
        const int czast = w.at(1).toInt(), wersja = w.at(2).toInt();
        czastka.bind(0, czast);
        const auto opis = czastka.exec().rows();
        // A CZAST unknown to the dictionary still gets its row, with no name and no code.
        const QString nazwa = opis.empty() ? QString() : opis.front().at(0).toString();
        const QVariant kod = opis.empty() ? QVariant() : opis.front().at(1);
        const bool zatwierdzone = NaglowkiSprawozdan::Zatwierdzona(w.at(4).toDate());
        QString status = zatwierdzone ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
        QString wersjaSl;
        // A negative version marks a report that is registered but not begun, so both its version
        // and its state read "Brak" whatever the closing date says. Version 0 is the original, and
        // version 2 reads "Korekta 2".
        if (wersja < 0) {
            status = QStringLiteral("Brak");
            wersjaSl = QStringLiteral("Brak");
        } else {
            wersjaSl = wersja == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta ") + QString::number(wersja);
        }
        // Only an approved report is shown as negative; an open one with NODATA "T" leaves the
        // column empty.
        const QString noData =
            w.at(3).toString() == QLatin1String("T") && zatwierdzone ? QStringLiteral("negatywne") : QString();
        dopisz(w.at(0), czast, wersja, L + QLatin1Char(' ') + nazwa, kod, wersjaSl, status, noData);
        jestCalosc = jestCalosc || czast == 0;
    }
    // The whole report has CZAST 0. When no registered row had it, it is added without an IDSPRAW
    // and with version -1, so that it can still be chosen.
    if (!jestCalosc)
        dopisz(QVariant(), 0, -1, L, QVariant(), QStringLiteral("Brak"), QString(), QString());

    // The assignment must cover both ends of the period: for a period of 1 January to 31 March, a
    // part assigned from 1 February is not offered.
    db::Statement przypisane(baza, QStringLiteral("SELECT S.CZAST, S.NAZWA, S.KOD FROM S_SPRCZAST S, SPRCZAST_JB J WHERE "
                                                  "J.ID_JB=:ID_JB AND J.DPOCZ<=:DPOCZ AND J.DKON>=:DKON AND "
                                                  "J.CZAST=S.CZAST"));
    przypisane.bind(QStringLiteral("ID_JB"), idJb);
    przypisane.bind(QStringLiteral("DPOCZ"), uOkresy::PoczatekOkresu(rok, okres));
    przypisane.bind(QStringLiteral("DKON"), uOkresy::KoniecOkresu(rok, okres));
    for (const auto &w : przypisane.exec().rows()) {
        const int czast = w.at(0).toInt();
        // Skips a part that already has a report row, and also a part met a second time through
        // another assignment, since the rows added here are searched as well.
        if (mem.locate(QStringLiteral("CZAST"), czast))
            continue;
        dopisz(QVariant(), czast, -1, L + w.at(1).toString(), w.at(2), QStringLiteral("Brak"), QString(), QString());
    }
    mem.first();
}

int WybierzCzastke(const QString &typ, const QString &rok, const QString &okres, int idJb, const KontekstSesji &k)
{
    if (!k.Czastkowe)
        return 0;
    std::unique_ptr<TfrmWyborSprCzast> forma;
    {
        // The hourglass ends with this block, before the modal dialog opens.
        ui::BusyCursor klepsydra;
        forma = std::make_unique<TfrmWyborSprCzast>();
        WypelnijListe(*forma, typ, rok, okres, idJb, k);
    }
    // The source is attached after the list is filled, and before the loop below, which asks the
    // grid's model for its fields.
    forma->Grid->setDataSource(forma->srcCzastki);
    if (db::DataSetModel *model = forma->Grid->dataModel()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString pole = model->field(c) ? model->field(c)->fieldName() : QString();
            forma->Grid->setColumnHidden(c, pole != QLatin1String("NAZWA") && pole != QLatin1String("NODATA")
                                                && pole != QLatin1String("WersjaSl")
                                                && pole != QLatin1String("StatusSpraw"));
        }
    }
    if (PokazModalnie(*forma) != QDialog::Accepted || forma->memCzastki->isEmpty())
        return -1;
    return forma->memCzastki->fieldByName(QStringLiteral("CZAST")).asInteger();
}

} // namespace fmWyborSprCzast
