#pragma once
// What the receivables-by-title form (PRBN) and the liabilities-by-title form
// (PRBZ) share: the cell-form frame on the debt-by-title data module, the
// label of the plan row's unit-group category, the printout of the type's
// template with its data sets, the workbook of every report of the same
// category in the period, the one-row tables of the cells (posted without
// checks, every empty amount 0 before a save), the state of the cells, the
// lists and the amounts' check by the version's state, and the opener that
// runs a form of the family in a report session.
#include "reports/framework/formularz/komorki/FormularzKomorek.h"

#include <functional>
#include <memory>

class QLabel;
class TdtmSprawJB_PRB;

class TFrmInpPRBJB : public TFrmKomorkiJB {
    Q_OBJECT
public:
    // The session of `typ` ("PRBN", "PRBZ") is open on `modul`.
    TFrmInpPRBJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, const QString &typ, QWidget *wlasciciel = nullptr);

    TdtmSprawJB_PRB &Modul() const { return m_modul; }

    QLabel *LblGrupa = nullptr;   // "Grupa jednostek: " and the plan row's name

    // The unit-group code (VAL1) of the report's plan row.
    QString KodGrupy() const;
    // "Eksport wszystkich sprawozdań": the reports of every unit whose plan
    // has a row of the type with this report's unit-group code, what was
    // typed here saved first.
    QString EksportXlsxWszystkichSprawozdan() override;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    void PrzygotujWydruk() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;

protected:
    QString SzablonWydruku(int wariant) const override;
    void showEvent(QShowEvent *zdarzenie) override;
    // The memory tables of the report, in the order their formats are set;
    // the first `JednowierszoweTabele` of them hold the one row of a grid.
    QList<db::MemTable *> TabeleFormularza() const override = 0;
    virtual int JednowierszoweTabele() const { return 1; }
    // A page of column-major cells: the row captions, the column headings
    // (with their group headings above) and the matrix of `wiersze` by
    // `kolumny` on `zrodlo`, tab order down the columns.
    MacierzPol *ZbudujSiatke(int numer, QWidget *strona, const QStringList &wiersze, const QStringList &kolumny,
                             const QStringList &opisyWierszy, const QStringList &naglowki, const QStringList &grupy,
                             db::DataSource *zrodlo);

private:
    void ustawEtykieteGrupy();

    TdtmSprawJB_PRB &m_modul;
    bool m_pokazany = false;
};

namespace FormularzPRB {

// Opens the report `typ` of the session's unit and period for the plan row
// `podtyp` (0 or less: the user chooses it), or from the import buffer
// `idBufora` for a read-only look, in the form `utworz` makes, shown
// modally; the plan rows' names are on meanwhile, and the session ends
// whatever happens.
using UtworzFormularz = std::function<std::unique_ptr<TFrmInpPRBJB>(SesjaSprawozdania &, TdtmSprawJB_PRB &)>;
void OtworzSprawozdanie(const QString &typ, bool zBufora, int podtyp, int idBufora, const UtworzFormularz &utworz);

} // namespace FormularzPRB
