#pragma once
// The shared base of the statements whose report is one list of dictionary
// positions with the amounts of the previous and the current year (the
// profit and loss account, the fund statement): their module
// (TdtmSprawJB_Zestawienia: the position template of the period, the signs
// the positions allow, the rounded copy) and their family (RodzinaWierszy:
// the rows saved with the remarks record); and what both build on: the
// amount fields of their memory tables, loading and saving a version's rows
// with its remarks record, and the sign check before a post. Each statement
// keeps its positions, its table, its sums and its views.
#include "core/OkresSprawozdawczy.h"
#include "reports/statements/PozycjeWMocy.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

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
    // The report's rows: the module's TabelaWierszy().
    db::MemTable &Wiersze(TdtmSprawJB &modul) const;
    // The layout of the position template MemS_SprPoz (data source
    // SrcS_SprPoz): ID_S_SPRPO, NAZWA, KOLEJ, PARENT, then `cechy`, then ZASTAP.
    static Tabela UkladWzorca(const QVector<db::FieldDef> &cechy = {});
    const QString m_kod;
    const QString m_tabela;
};

} // namespace zsfj

// The module of such a statement: its family lays out MemS_SprPoz
// (RodzinaWierszy::UkladWzorca) beside the rows.
class TdtmSprawJB_Zestawienia : public TdtmSprawJB {
    Q_OBJECT
public:
    db::MemTable *MemS_SprPoz;     // the positions in force of the last template read or alignment
    db::DataSource *SrcS_SprPoz;

    // While set (an amount grid of the form has the focus), a post checks the
    // sign of the field PoleZnaku against the position's DOPUSZCZAZNAK.
    bool SprawdzanieZnaku = false;
    QString PoleZnaku = QStringLiteral("CURR");

    // The rows of the open version (MemZS, MemFJ): what is saved.
    virtual db::MemTable &TabelaWierszy() const = 0;

    // The allowed signs of the positions of the period, by position.
    const QHash<int, int> &ZnakiPozycji() const { return m_znaki; }

    // The sign check of the current row of `t` while SprawdzanieZnaku is set
    // (a violation told, the post cancelled silently).
    void SprawdzZnakWiersza(db::DataSet &t) const;

protected:
    TdtmSprawJB_Zestawienia(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina, const KontekstSesji *kontekst);

    // MemS_SprPoz holds `pozycje` (each field its layout has) and the allowed
    // signs are theirs; the template's handlers are held back meanwhile.
    void UstawWzorzec(const QVector<zsfj::PozycjaWMocy> &pozycje);
    // Every row of `zrodlo` copied into the emptied `kopia` (fields by name,
    // handlers held back); with a representation (0 grosze, 1 złoty, 2
    // thousands) PREV and CURR as it shows them, an empty amount as 0.
    static void KopiujWiersze(const db::MemTable &zrodlo, db::MemTable &kopia, int reprezentacja = -1);

    QHash<int, int> m_znaki;
};

namespace zsfj {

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
