#pragma once
// The data module of the profit and loss account of a budget unit (type
// "ZS", comparative variant, table JBZS): the positions of the report-position
// dictionary of type "ZS" in force for the whole period, each with the amount
// of the previous year (PREV) and of the current year (CURR).
//
// The module makes the rows of a new report, aligns an open report with the
// positions in force, loads and saves a version's rows with its remarks
// record in one transaction, recomputes the statutory subtotals after every
// posted row by the layout of the report's own period, enforces the sign a
// position allows while the grid types, and keeps the rounded copy (MemZSR)
// shown in whole złoty or thousands.
//
// A counted singleton (ModulSprawozdan<TdtmSprawJB_ZS>), acquired by
// the report session for the type "ZS".
#include "reports/framework/dmSprawJB.h"
#include "reports/statements/balance-positions/BilanseDM.h"
#include "reports/statements/profit-loss-fund/UkladySum.h"
#include "reports/framework/ZakresSum.h"
#include "reports/statements/ModulZestawienia.h"

#include <QHash>
#include <QSet>

namespace db {
class DataSource;
class MemTable;
} // namespace db

class RodzinaZS : public zsfj::RodzinaWierszy {
public:
    RodzinaZS() : RodzinaWierszy(QStringLiteral("ZS"), QStringLiteral("JBZS")) {}
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    int AktualizujPozycje(TdtmSprawJB &modul, const QString &typ, const OkresSprawozdawczy &okres) override;
};

// The balance engine of the profit and loss account: a top-level position is
// shown bold; it is computed (blocked) unless it is one of the typed closing
// lines 411, 42 and 43.
class TdtmBilanseZS : public bilanse::TdtmBilanse {
    Q_OBJECT
public:
    TdtmBilanseZS(QObject *owner, const KontekstSesji *kontekst = nullptr);

    static bool PogrubionaZS(const bilanse::PozycjaSlownika &p) { return p.parent == 0; }
    static bool BlokowanaZS(const bilanse::PozycjaSlownika &p);
    // The computed rows of the report last marked (the engine's own list
    // holds only the rows with children).
    bool JestWyliczana(int pozycja) const { return m_wyliczane.contains(pozycja); }

protected:
    void DodajPogrubiona(db::DataSet &raport, const bilanse::PozycjaSlownika &p) override;
    void DodajBlokowana(db::DataSet &raport, const bilanse::PozycjaSlownika &p) override;

private:
    QSet<int> m_wyliczane;
};

class TdtmSprawJB_ZS : public TdtmSprawJB_Zestawienia {
    Q_OBJECT
public:
    explicit TdtmSprawJB_ZS(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);
    ~TdtmSprawJB_ZS() override;

    db::MemTable *MemZS;          // the rows of the open version, in KOLEJ order
    db::MemTable *MemZSR;         // their rounded copy (view only, never saved)
    db::DataSource *SrcZS, *SrcZSR;

    db::MemTable &TabelaWierszy() const override { return *MemZS; }

    TdtmBilanseZS *Bilanse() const { return m_bilanse; }

    // While set, no recalculation runs and the rounded copy may be written:
    // from creation, while loading, while the version band is open, while the
    // version may not be edited, during a recalculation. The form clears it.
    bool PrzeliczanieWstrzymane = true;

    // The rows of a new version: one zeroed row per "ZS" position in force
    // for the whole period of `klucz`; one transaction. Raises on failure.
    void GenerujNoweSprawozdanieZS(int IDSPRAW, const KluczSprawozdania &klucz);
    // Aligns MemZS with the positions in force in `okres`; the number of rows
    // added, moved or removed.
    int AktualizujPozycjeZS(const OkresSprawozdawczy &okres);

    // The subtotals of `t` (MemZS or MemZSR) by the layout of the version's
    // own period. Nothing while suspended. A report with fewer rows than the
    // layout needs is left alone and told once per version. A subtotal of
    // MemZS its field cannot hold writes none: the answer tells why (told
    // once while it stays so, but for `zapis`: a save, which tells it as its
    // refusal); empty when they were written.
    QString PrzeliczSumyZS(db::MemTable &t, bool zapis = false);
    zsfj::UkladZS Uklad() const;

    // The rounded copy of MemZS: whole złoty (1) or thousands (2), halves
    // away from zero; with `sumyZnowu` (an editable version) the subtotals
    // are then summed again from the rounded items.
    void ZbudujZaokraglone(int reprezentacja, bool sumyZnowu);

    // A unit group's report filled with the sums of its members' current
    // reports (the group's own report never counts). False on a failure (told).
    bool SumujDlaGrupy();

private:
    void przygotujPola();
    QString przelicz(db::MemTable &t);
    void wczytajZnaki(const OkresSprawozdawczy &okres);
    friend class RodzinaZS;

    TdtmBilanseZS *m_bilanse = nullptr;
    QString m_ostrzezenie;   // the short-dictionary message told for the version shown
    ZakresSum::Powiadomienia m_odmowySum;
};
