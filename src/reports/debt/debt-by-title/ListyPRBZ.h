#pragma once
// The two lists of the liabilities-by-title report, without widgets: the
// issued securities (MemPRBZP) and the foreign credits (MEmPRBZK). The
// handlers it puts on the module's tables while the form is shown number the
// rows, give a new row its defaults, check a row before it is posted (in a
// fixed order, the first failing check tells its message and refuses the
// post) and set the empty amounts of a posted row to 0; the instrument check
// of the securities and the currency menu act on the row being edited. The
// form binds it to its grids (showing a list's page and column, the
// instrument chooser); the tests drive it headless.
#include "reports/framework/formularz/komorki/NumeracjaListy.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class TdtmSprawJB_PRB;
namespace db {
class DataSet;
class MemTable;
} // namespace db

enum class ListaPRBZ { Papiery, Kredyty };

// A row refused before its post: the list, the grid column (index into
// PolaPRB::KolumnyPapierow / KolumnyKredytow) and the message; an empty
// message: the instrument check told the user itself.
struct OdmowaWiersza {
    ListaPRBZ lista = ListaPRBZ::Papiery;
    int kolumna = 0;
    QString komunikat;
    bool operator==(const OdmowaWiersza &) const = default;
};

class ListyPRBZ {
public:
    explicit ListyPRBZ(TdtmSprawJB_PRB &modul);
    ~ListyPRBZ();
    ListyPRBZ(const ListyPRBZ &) = delete;
    ListyPRBZ &operator=(const ListyPRBZ &) = delete;

    TdtmSprawJB_PRB &Modul() const { return *m_modul; }

    // The form is shown; the user works with the lists (off while the form
    // itself loads or saves); the version may be changed here.
    bool Pokazany = false;
    bool UzytkownikEdytuje = false;
    bool Zapisywalne = false;

    // ---- what the form does for the handlers ----------------------------------------------------
    // The grid's current row number (1 for the first), the number of a new row.
    std::function<int(ListaPRBZ lista)> WierszSiatki;
    // Shows the list's page, focuses its grid and selects the column.
    std::function<void(ListaPRBZ lista, int kolumna)> PokazKolumne;
    // Only selects the column of the list's grid (a new securities row).
    std::function<void(ListaPRBZ lista, int kolumna)> UstawKolumne;
    // Tells a refused row (its list's column and message); none: the column
    // is shown and the message told at once.
    std::function<void(const OdmowaWiersza &)> Odmowa;
    // Opens the instrument chooser on the securities grid.
    std::function<void()> PokazWyborInstrumentu;

    // The checks of a row, in their order; none when the row may be posted.
    static std::optional<OdmowaWiersza> SprawdzPapier(const db::DataSet &wiersz);
    static std::optional<OdmowaWiersza> SprawdzKredyt(const db::DataSet &wiersz);

    // Puts the handlers on the two lists (and the reload rule on the module);
    // Odlacz takes them off again.
    void Podlacz();
    void Odlacz();
    bool Podlaczone() const { return m_podlaczony; }

    // The instrument check of the securities grid, its current column
    // `kolumna` (leaving a column, F5): on an open version, in the instrument
    // column, an instrument the chooser does not offer is told ("Podaj
    // wartość ze słownika.") unless `wymuszona`; then, or when forced, the row
    // gets "s" and the chooser opens. True when it did.
    bool KontrolaInstrumentu(bool wymuszona, int kolumna);
    // An item of the currency menu chosen while the list's page is shown.
    void WybierzWalute(ListaPRBZ lista, const QString &pozycja);
    // Posts a list row being edited through its checks (the saves post it
    // so, and nothing refused reaches the database): a refused row stays in
    // edit and EAbort is raised; a new row nothing was typed into is dropped.
    void ZatwierdzWiersze();
    // Both lists numbered 1, 2, ... in their order.
    void PrzenumerujListy();

private:
    db::MemTable &tabela(ListaPRBZ lista) const;
    void poWstawieniu(ListaPRBZ lista, db::DataSet &ds);
    void przedZapisem(ListaPRBZ lista, db::DataSet &ds);
    void odmow(const OdmowaWiersza &o);

    QPointer<TdtmSprawJB_PRB> m_modul;
    NumeracjaListy m_papiery, m_kredyty;
    bool m_podlaczony = false;
};
