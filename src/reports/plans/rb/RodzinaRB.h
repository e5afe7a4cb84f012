#pragma once
// The family "RB": the financial-plan execution reports Rb-30, Rb-31, Rb-32,
// Rb-33, Rb-34, Rb-50 and Rb-27ZZ (type codes "RB30" ... "RB34", "RB50",
// "RBZZ"), all kept by the one module TdtmSprawJB_RB.
//
// Memory tables, each the stored columns of its row table in their order
// (IDD first), then JESTU ("U" when the row's UWAGI is not empty):
//
//   MemRB30    JBRB30    RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1, R4, R5, PAR4     SrcRB30
//   MemRB31    JBRB31    as MemRB30                                              SrcRB31
//   MemRB32    JBRB32    as MemRB30 without R5                                   SrcRB32
//   MemRB33    JBRB33    as MemRB30                                              SrcRB33
//   MemRB34    JBRB34    CZESC, SYMBOL, KOD, DZIAL, ROZDZIAL, STATUS, PAR, R1,
//                        R4, PAR4                                                SrcRB34
//   MemRB50    JBRB50    CZESC, SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, STATUS, PAR,
//                        KW1, KW2, PAR4                                          SrcRB50
//   MemRBZZ    JBRBZZ    CZESC, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R4,
//                        R11, R12, R10, R5, R6                                   SrcRBZZ
//   MemRBZZdu  JBRBZZDU  (DU between DAT_SKW and UWAGI) CZESC, DZIAL, ROZDZIAL,
//                        STATUS, R2, R5, R6                                      SrcRBZZdu
//   memRB3xZbior         the sums of the collective and group operations:
//                        ID_JST, ROK, KWARTAL, UWAGI, KOD, PAR, R1, R4, R5, PAR4,
//                        DZIAL, ROZDZIAL                                         srcRB3xZbior
//
// Indexes (made by the module): PrimIndex KOD;PAR;PAR4 on MemRB30 to MemRB34
// (active on MemRB30 to MemRB33) and on memRB3xZbior (active), doubled keys
// accepted; MemRB50 PrimIndex DZIAL;ROZDZIAL;PAR;PAR4;STATUS;SYMBOL;KODN and
// ParIndex PAR;PAR4;DZIAL;ROZDZIAL;STATUS;SYMBOL;KODN, which refuses a doubled
// classification; MemRBZZ PrimIndex DZIAL;ROZDZIAL;PAR;PAR4;STATUS. The
// amounts of MemRB30 to MemRBZZ are bounded to +-100 000 000 000.
//
// Loading reads the version's rows of the type (Rb-34 also its parameters,
// with the default SUMY_ROZP; Rb-27ZZ also its DU rows); saving writes them
// inside the module's one transaction, the plan row deciding RODZ, DZIAL and
// ROZDZIAL (Rb-30..33), SYMBOL, CZESC and STATUS (Rb-34) or CZESC (Rb-50,
// Rb-27ZZ). Failures raise (the module answers false with the reason).
#include "reports/framework/RodzinaSprawozdan.h"

#include <QStringList>

class RodzinaRB : public RodzinaSprawozdan {
public:
    // The seven type codes, in the order of the memory tables.
    static const QStringList &Typy();
    // "RB30" -> "MemRB30" ... "RBZZ" -> "MemRBZZ"; empty for another type.
    static QString TabelaPamieci(const QString &typ);
    // "RB30" -> "JBRB30" ...; empty for another type.
    static QString TabelaWierszy(const QString &typ);
    // The amount fields of a type's rows, in the order of the table.
    static QStringList Kwoty(const QString &typ);
    // The bound of every amount of MemRB30 to MemRBZZ.
    static constexpr double GranicaKwoty = 100000000000.0;

    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) override;
    QList<db::DataSet *> TabeleKontrolek(TdtmSprawJB &modul) const override;
};
