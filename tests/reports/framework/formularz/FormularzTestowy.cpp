/*
 * Supplies a concrete input form whose row table, data source, edit field and navigator are tied
 * together once in the constructor. The hook overrides add to plain counters, so a test can read a
 * counter before an action and compare it afterwards.
 */
#include "FormularzTestowy.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/FieldBinder.h"

#include <QLineEdit>
#include <QVBoxLayout>

FormularzTestowy::FormularzTestowy(SesjaSprawozdania &sesja, const QString &typ) : TFrmInpJB(sesja)
{
    Sterownik().TypSprawozdania = typ;
    Sterownik().ModulSprawozdania = sesja.Modul();
    Wiersze = uRTUtilsJB::TabelaSprawozdania(typ);
    auto *zrodlo = new db::DataSource(this, Wiersze);
    Ed_RJST = new QLineEdit(this);
    Ed_RJST->setObjectName(QStringLiteral("Ed_RJST"));
    (new db::FieldBinder(zrodlo, this))->bind(Ed_RJST, QStringLiteral("RJST"));
    Obszar->addWidget(Ed_RJST);
    // The same source feeds the edit field and the navigator, so both work on the same current
    // row.
    UstawZrodloWierszy(zrodlo);
}

void FormularzTestowy::ZatwierdzEdycje(bool)
{
    ++zatwierdzenia;
    uRTUtilsJB::ZapiszRekord(Wiersze, true, true);
}

void FormularzTestowy::PoPokazaniu()
{
    ++pokazania;
    Ed_RJST->setFocus();
}

void FormularzTestowy::BtnViewClick()
{
    // A family loads its template here, then calls the base.
    ++wydruki;
}
