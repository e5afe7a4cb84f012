#pragma once
// What the profit and loss account and the fund statement modules share: the
// amount fields of their memory tables, loading and saving a version's rows
// with its remarks record, and the sign check before a post.
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/RodzinaSprawozdan.h"

#include <QHash>
#include <QString>

namespace db {
class DataSet;
class MemTable;
} // namespace db
class TdtmSprawJB;

namespace zsfj {

// A flag set for a scope, its old value put back.
class Flaga {
public:
    explicit Flaga(bool &f, bool wartosc = true) : m_f(f), m_stara(f) { m_f = wartosc; }
    ~Flaga() { m_f = m_stara; }
    Flaga(const Flaga &) = delete;
    Flaga &operator=(const Flaga &) = delete;

private:
    bool &m_f;
    bool m_stara;
};

// The family of a statement whose report is one memory table of rows (`Wiersze`)
// saved with the remarks record into `tabela`: the save and the holding of the
// controls are the same for both; the layout, the load and the positions are
// each statement's own.
class RodzinaWierszy : public RodzinaSprawozdan {
public:
    RodzinaWierszy(QString kod, QString tabela) : m_kod(std::move(kod)), m_tabela(std::move(tabela)) {}
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;

protected:
    virtual db::MemTable &Wiersze(TdtmSprawJB &modul) const = 0;
    const QString m_kod;
    const QString m_tabela;
};

// PREV and CURR: labels "poprzedniego" and "bieżącego", the formats of the
// exact rows (or of the rounded copy), a cleared amount becoming 0, and the
// input support's check of amounts on the exact rows.
void PrzygotujKwoty(db::MemTable &t, bool zaokraglona, const QString &formatEdycji);

// The rows of the version into `wiersze` (handlers held back), then its remarks record.
void WczytajWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, int IDSPRAW);
// The rows and the remarks record of the version, inside the module's
// transaction (a failure of either leaves both as they were stored).
void ZapiszWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, const QString &tabela,
                         int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz);

// An amount as a rounded representation shows it: whole złoty (1) or whole
// thousands of złoty (2, shown multiplied back), halves away from zero; 0
// leaves it as it is.
double ZaokraglijWidok(double kwota, int reprezentacja);

// The period of the module's current version (its header), or the session's
// when no version is loaded.
OkresSprawozdawczy OkresWersji(const TdtmSprawJB &modul);

// The place text of the sign warning: "Stan na koniec roku" and the column's title.
QString MiejsceKwoty(const QString &pole);

// The sign check of the current row of `t` for the amount field `pole`
// against the positions' allowed signs: a violation is told as a warning and
// the post is cancelled silently (EAbort), the row staying in edit.
void SprawdzZnak(db::DataSet &t, const QString &pole, const QHash<int, int> &znaki);

} // namespace zsfj
