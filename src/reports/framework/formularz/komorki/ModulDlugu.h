#pragma once
// What the data modules of the debt reports keyed in cells (Rb-Z, Rb-N before
// 2008, PRBN, PRBZ) share besides the framework's module: the mark of a fill
// by the module itself that the forms' row handlers read, the hook run after
// every load, the loading of a version's rows into a table the forms may show
// read-only, and the field formats of their amounts and dates.
#include "reports/framework/dmSprawJB.h"

#include <functional>

namespace db {
class Field;
} // namespace db

class TdtmSprawJB_Dlugu : public TdtmSprawJB {
    Q_OBJECT
public:
    // True while the module itself fills its tables (a load, the group sums):
    // the forms' row handlers leave those rows alone.
    bool Wczytuje() const { return m_wczytuje > 0; }
    // Run after every load of a version's rows (set by the form shown).
    std::function<void()> PoWczytaniu;

    // Marks a fill by the module itself for its scope (scopes may nest).
    class Wczytywanie {
    public:
        explicit Wczytywanie(TdtmSprawJB_Dlugu &m) : m_m(m) { ++m_m.m_wczytuje; }
        ~Wczytywanie() { --m_m.m_wczytuje; }
        Wczytywanie(const Wczytywanie &) = delete;
        Wczytywanie &operator=(const Wczytywanie &) = delete;

    private:
        TdtmSprawJB_Dlugu &m_m;
    };

    // The rows of `kod` of version IDSPRAW into `mem`, made writable for the
    // load: exactly one record (`jeden`, empty when nothing is stored) or
    // every stored row.
    void WczytajTabele(int IDSPRAW, db::MemTable &mem, const char *kod, bool jeden) const;

    // An amount field: the display format (and the edit format when given),
    // values from -100 000 000 000 to 100 000 000 000.
    static void PoleKwoty(db::Field &f, const QString &wyswietlanie, const QString &edycja = {});
    // A date field shown as "yyyy-mm-dd".
    static void PoleDaty(db::Field &f);

protected:
    TdtmSprawJB_Dlugu(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina, const KontekstSesji *kontekst);
    // The data source of a memory table: "Src" + the name after "Mem" (or "MEm").
    db::DataSource *ZrodloPamieci(const QString &mem) const;

private:
    int m_wczytuje = 0;
};
