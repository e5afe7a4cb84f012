#pragma once
#include "RodzinaTestowa.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"

namespace db {
class MemTable;
} // namespace db

// The data module of the test family, made as a family's data module is
// made: the base given its family, which it owns. (A family's own module
// takes its owner and context, TdtmSprawJB_XX(QObject *, const KontekstSesji *),
// for ModulSprawozdan<T>; this one takes its table and code as well.) Mem is the family's memory
// table; rodzina() lets the tests watch and steer the family.
class ModulTestowy : public TdtmSprawJB {
    Q_OBJECT
public:
    ModulTestowy(const KontekstSesji *k, const QString &tabela, const QString &kod, bool jedenRekord = false,
                 QVector<RodzinaSprawozdan::Tabela> dodatkowe = {});

    RodzinaTestowa &rodzina() const { return static_cast<RodzinaTestowa &>(*Rodzina()); }
    db::MemTable *Mem;
};
