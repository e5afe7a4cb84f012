#pragma once
// The logic both liabilities forms (before 2008 and from 2008) share,
// without widgets: the handlers they put on the data module's tables while
// they are shown (the running numbers of the four lists, the contracts'
// number and date checks, zeros for the empty amounts of the credits row),
// the rows the report must have, and whether the session's unit is a unit
// group. Each form's controller adds its own handlers in Podlacz and takes
// them off in Odlacz.
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/formularz/komorki/NumeracjaListy.h"

#include <QPointer>
#include <functional>

class TdtmSprawJB_ZN;
namespace db {
class DataSet;
class MemTable;
} // namespace db

class SterownikZ {
public:
    explicit SterownikZ(TdtmSprawJB_ZN &modul);
    virtual ~SterownikZ();
    SterownikZ(const SterownikZ &) = delete;
    SterownikZ &operator=(const SterownikZ &) = delete;

    TdtmSprawJB_ZN &Modul() const { return *m_modul; }

    // The form is shown and its own handlers act (off while it loads or saves).
    bool Pokazany = false;
    bool Zdarzenia = false;
    // The open version may be changed here (the form's editing state).
    bool Zapisywalny = false;

    // ---- what the form does for the handlers ----------------------------------------------------
    // The grid's current row number, for the number of a new contract.
    std::function<int()> WierszUmowy;
    // A contract refused by a date check: the form shows its page, selects
    // the column and tells the message (KontrolaDat::TytulKomunikatu).
    std::function<void(const NaruszenieDat &)> OdrzuconaUmowa;

    // Puts the handlers on the module's tables; Odlacz takes them all off again.
    virtual void Podlacz();
    virtual void Odlacz();

    // The session's unit is a unit group (TYP_JB "G" in its row of the period).
    bool JednostkaGrupowa() const;

    // The tables whose amounts the form shows with decimals and checks as
    // they are typed: MemZ2, MemZ2PW, MemZ2KZ and, with the sections of the
    // year "05" on, MemZ2KP and MemZ2ZB (the rate KZO of MemZ2KZ excepted).
    QList<db::MemTable *> TabeleKwot(bool sekcjeCD) const;

    // ---- rows ------------------------------------------------------------------------------------
    // The one row of a report table, every empty amount 0 (the table writable meanwhile).
    static void JedenWiersz(db::MemTable &tabela);
    // MemZ2KP has its one row, every empty amount 0.
    void UzupelnijKP();
    // MemZ2 has its one row, every empty amount 0 (before a save).
    void UzupelnijZ2();

protected:
    // The module fills its own tables (a load, the group sums): the handlers leave those rows alone.
    bool Wczytuje() const;
    bool Podlaczony() const { return m_podlaczony && m_modul; }

    NumeracjaListy m_umowy, m_kredyty, m_papiery, m_zagraniczne;

private:
    void przedZapisemUmowy(db::DataSet &ds);

    QPointer<TdtmSprawJB_ZN> m_modul;
    bool m_podlaczony = false;
};
