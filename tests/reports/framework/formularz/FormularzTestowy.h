#pragma once
// An input form of the test family, made as a family makes its form: the
// type and the session's report module set while it is created, one edit
// field on the row table's amount, the row data source for the navigator,
// and the hooks its report needs (pending row edits posted, the first field
// focused). It counts the hooks the frame runs.
#include "reports/framework/formularz/InpJB.h"

class QLineEdit;
namespace db {
class MemTable;
} // namespace db

class FormularzTestowy : public TFrmInpJB {
public:
    // The session `sesja` of `typ` is open; its module holds the row table "Mem" + typ.
    FormularzTestowy(SesjaSprawozdania &sesja, const QString &typ);

    void ZatwierdzEdycje(bool zUwag) override;
    void PoPokazaniu() override;
    void BtnViewClick() override;

    db::MemTable *Wiersze = nullptr;
    QLineEdit *Ed_RJST = nullptr;
    int zatwierdzenia = 0, pokazania = 0, wydruki = 0;
};
