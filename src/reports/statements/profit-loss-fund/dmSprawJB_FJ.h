#pragma once
// The data module of the statement of changes in the unit's fund (type "FJ",
// "Zestawienie zmian w funduszu jednostki", table JBFJ): the positions of the
// dictionary types "FJ" (main lines), "FJZ" (increases), "FJS" (decreases)
// and "FJW" (the result), in force for the whole period, and the unit's own
// rows: its other increases (position -1) and other decreases (-2), each
// named by the user.
//
// MemFJ is the report; the part views (MemFJZ, MemFJZI, MemFJS, MemFJSI,
// MemFJW) are copies of it the form fills and which show some rows each;
// their posts and deletions flow back into MemFJ row by row. MemFJR is the
// rounded copy. Only MemFJ is saved, with the remarks record, in one
// transaction.
#include "reports/framework/dmSprawJB.h"
#include "reports/statements/profit-loss-fund/UkladySum.h"
#include "reports/statements/ModulZestawienia.h"

#include <QHash>

namespace db {
class DataSource;
class MemTable;
} // namespace db

class RodzinaFJ : public zsfj::RodzinaWierszy {
public:
    RodzinaFJ() : RodzinaWierszy(QStringLiteral("FJ"), QStringLiteral("JBFJ")) {}
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    int AktualizujPozycje(TdtmSprawJB &modul, const QString &typ, const OkresSprawozdawczy &okres) override;
};

class TdtmSprawJB_FJ : public TdtmSprawJB_Zestawienia {
    Q_OBJECT
public:
    explicit TdtmSprawJB_FJ(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemFJ;                                   // all rows of the open version, by KOLEJ
    db::MemTable *MemFJZ, *MemFJZI, *MemFJS, *MemFJSI, *MemFJW;   // the part views
    db::MemTable *MemFJR;                                  // the rounded copy
    db::DataSource *SrcFJ, *SrcFJZ, *SrcFJZI, *SrcFJS, *SrcFJSI, *SrcFJW, *SrcFJR;

    db::MemTable &TabelaWierszy() const override { return *MemFJ; }

    // While set, posts and deletions in the part views are not copied into
    // MemFJ: from creation, while the form fills the views, while a row is copied.
    bool Synchronizacja = true;
    // Set while a recalculation runs and while the rounded copy is written.
    bool Przeliczanie = false;
    // The rounded copy's representation (1 złoty, 2 thousands).
    int Reprezentacja = 0;

    // The position template of the session's period (its types, bold marks,
    // multipliers), and the next identifier of a row of the unit's own.
    void WczytajWzorzecFJ();
    int NastepneIDD() const { return m_nastepneIDD; }

    // The rows of a new version: one zeroed row per position of the four
    // types in force for the whole period, with the template's POGRUB ("N"
    // when empty) and MNOZNIKSUM. One transaction; raises on failure.
    void GenerujNoweSprawozdanieFJ(int IDSPRAW, const KluczSprawozdania &klucz);
    // Aligns MemFJ with the positions in force in `okres`; the unit's own
    // rows are kept and not counted.
    int AktualizujPozycjeFJ(const OkresSprawozdawczy &okres);

    // The hard-wired sums of the dictionary before 2008-10-01 over `t`
    // (MemFJ or MemFJR). A report with fewer rows than they address is left
    // alone and told.
    void PrzeliczSumyFJ(db::MemTable &t);
    // What PrzeliczSumyFJ would replace of the amounts typed into its sum
    // lines, one line of text per line (see sumy::OpisZastapienia); empty
    // when it replaces nothing typed.
    QStringList ZastepowaneSumyFJ(const db::MemTable &t, const QString &etykietaPrev, const QString &etykietaCurr) const;

    // The view filled with a copy of every row of MemFJ (the synchronisation
    // flag set meanwhile), on its first row.
    void WypelnijWidok(db::MemTable &widok);
    // The rounded copy rebuilt from MemFJ for `reprezentacja`.
    void ZbudujZaokraglone(int reprezentacja);

    // The dictionary type of a position ("FJZ"...), empty when the template has none.
    QString TypPozycji(int id) const { return m_typy.value(id); }
    // The session's period ends on or after 2008-10-01 (the dictionary of the tree sums).
    bool OkresOd2008_10() const;

private:
    void przygotujPola();
    void kopiujDoFJ(db::DataSet &widok);
    void usunZFJ(db::DataSet &widok);
    void przenumeruj(db::MemTable &widok, int kolej);
    friend class RodzinaFJ;

    // The line of the template the unit's own increases (decreases) break
    // down: the one that continues, through the dictionary's replacements,
    // "Inne zwiększenia" (325) and "Inne zmniejszenia" (336) of the form of
    // October 2008; id 0 when the period's form has none.
    struct LiniaWlasnychFJ {
        int id = 0;
        int kolej = 0;
    };
    LiniaWlasnychFJ m_liniaZwiekszen, m_liniaZmniejszen;

    QHash<int, QString> m_typy;
    int m_nastepneIDD = 1;
    int m_usuwanaKolej = 0;
};
