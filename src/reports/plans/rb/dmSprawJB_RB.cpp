/*
 * Sets up the memory tables behind the Rb reports and decides what happens when a doubled
 * classification is posted into them. The constructor fetches each table and its data source by
 * name, then gives the tables their indexes, amount limits and error handler before creating them.
 * Tables are reached by report type through the family's type-to-name mapping. The error handler
 * reads a mode kept in the module, so a load or form can change its behaviour between posts.
 */
#include "reports/plans/rb/dmSprawJB_RB.h"

#include "reports/plans/rb/RodzinaRB.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

// Members are initialised in the order the header declares them, whatever the order written here.
// The tables are declared before the sources, so every Zrodlo call gets a pointer that is already
// set; keep that order in the header.
TdtmSprawJB_RB::TdtmSprawJB_RB(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaRB>(), kontekst),
      MemRB30(Pamiec(QStringLiteral("MemRB30"))),
      MemRB31(Pamiec(QStringLiteral("MemRB31"))),
      MemRB32(Pamiec(QStringLiteral("MemRB32"))),
      MemRB33(Pamiec(QStringLiteral("MemRB33"))),
      MemRB34(Pamiec(QStringLiteral("MemRB34"))),
      MemRB50(Pamiec(QStringLiteral("MemRB50"))),
      MemRBZZ(Pamiec(QStringLiteral("MemRBZZ"))),
      MemRBZZdu(Pamiec(QStringLiteral("MemRBZZdu"))),
      memRB3xZbior(Pamiec(QStringLiteral("memRB3xZbior"))),
      SrcRB30(Zrodlo(MemRB30)),
      SrcRB31(Zrodlo(MemRB31)),
      SrcRB32(Zrodlo(MemRB32)),
      SrcRB33(Zrodlo(MemRB33)),
      SrcRB34(Zrodlo(MemRB34)),
      SrcRB50(Zrodlo(MemRB50)),
      SrcRBZZ(Zrodlo(MemRBZZ)),
      SrcRBZZdu(Zrodlo(MemRBZZdu)),
      srcRB3xZbior(Zrodlo(memRB3xZbior))
{
    setObjectName(QStringLiteral("dtmSprawJB_RB"));
    TrybBleduDopisania = 1;
    przygotujTabele();
}

void TdtmSprawJB_RB::przygotujTabele()
{
    const QStringList kodParPar4{QStringLiteral("KOD"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    // Rb-3x rows may hold a doubled code for a while (the forms rename it): the
    // index orders, it does not refuse.
    for (db::MemTable *m : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34, memRB3xZbior})
        m->addIndex({.name = QStringLiteral("PrimIndex"), .fields = kodParPar4});
    const QStringList klasyfikacja50{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                     QStringLiteral("PAR4"),  QStringLiteral("STATUS"),   QStringLiteral("SYMBOL"),
                                     QStringLiteral("KODN")};
    MemRB50->addIndex({.name = QStringLiteral("PrimIndex"), .fields = klasyfikacja50});
    // This index, not PrimIndex, is declared unique. Both hold the same seven fields, so two rows
    // clash only when all seven agree; rows differing just in KODN are both accepted.
    MemRB50->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("DZIAL"),
                                  QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"), QStringLiteral("SYMBOL"),
                                  QStringLiteral("KODN")},
                       .unique = true});
    MemRBZZ->addIndex({.name = QStringLiteral("PrimIndex"),
                       .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                  QStringLiteral("PAR4"), QStringLiteral("STATUS")}});

    // The table is used without a null check, so each type in Typy() must map to a table that has
    // every field Kwoty(typ) names.
    for (const QString &typ : RodzinaRB::Typy()) {
        db::MemTable *m = TabelaTypu(typ);
        // True for "RB30" to "RB34", whose amounts get formats without decimals; "RB50" and "RBZZ"
        // get only the limits.
        const bool rb3x = typ.startsWith(QLatin1String("RB3"));
        for (const QString &kw : RodzinaRB::Kwoty(typ)) {
            db::Field &f = m->fieldByName(kw);
            f.setMinValue(-RodzinaRB::GranicaKwoty);
            f.setMaxValue(RodzinaRB::GranicaKwoty);
            if (rb3x) {
                f.setDisplayFormat(QStringLiteral("### ### ### ##0"));
                f.setEditFormat(QStringLiteral("#0"));
            }
        }
    }
    for (db::MemTable *m : {MemRB50, MemRB34})
        m->onPostError = [this](db::DataSet &ds, const std::exception &e, db::DataAction &a) { MemRB50PostError(ds, e, a); };

    for (db::MemTable *m : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34, MemRB50, MemRBZZ, MemRBZZdu, memRB3xZbior})
        m->createTable();
    // MemRB34, MemRB50 and MemRBZZ also have a PrimIndex, but it is not selected here.
    for (db::MemTable *m : {MemRB30, MemRB31, MemRB32, MemRB33, memRB3xZbior})
        m->setIndexName(QStringLiteral("PrimIndex"));
}

db::MemTable *TdtmSprawJB_RB::TabelaTypu(const QString &typ) const
{
    const QString nazwa = RodzinaRB::TabelaPamieci(typ);
    return nazwa.isEmpty() ? nullptr : Pamiec(nazwa);
}

QString TdtmSprawJB_RB::TekstPodwojonejKlasyfikacji()
{
    return QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!");
}

void TdtmSprawJB_RB::MemRB50PostError(db::DataSet &, const std::exception &e, db::DataAction &akcja)
{
    // Any other error leaves akcja as the caller set it.
    if (!dynamic_cast<const db::EKluczPowtorzony *>(&e))
        return;
    switch (TrybBleduDopisania) {
    case 0:
        akcja = db::DataAction::Abort;
        break;
    case 1:
        ui::dialogs().messageDialog(ui::DialogKind::Error, TekstPodwojonejKlasyfikacji(), ui::Button::Ok);
        akcja = db::DataAction::Abort;
        break;
    // Since akcja stays unchanged, the filling code must handle the exception itself; the flag
    // lets it tell afterwards that doubles occurred.
    default:
        // A bulk fill: the post fails with the error.
        ZnalezionoDuplikaty = true;
        break;
    }
}
