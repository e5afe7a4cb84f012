#pragma once
// What the liabilities form of periods from 2008 shows, as plain values: the
// tabs and sections by the session period, the sums of tabs A and B, and the
// date rules of the contracts for the following years.
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/formularz/SumyKomorek.h"

#include <QDate>
#include <QString>

struct KontekstSesji;

// The tabs and sections of the form for a session period.
struct UkladOkresuZ {
    bool sekcjeCD = true;       // tabs C and D: session year "05" or later
    bool bezKPB1 = true;        // from 2006-06-01 KPB1 and KPB1D are not keyed ("X" in their place)
    bool zakladkaE = false;     // from 2010-01-01: tab E, and the C1 row for EU expenditure hidden
    bool od2013_10 = false;     // from 2013-10-01: C2 shown, tab D as the two sums, tab F possible
    bool roczne = false;        // period "4"
    bool zakladkaF() const { return od2013_10 && roczne; }
    bool umowyWSiatce() const { return !od2013_10; }   // tab D: the contracts grid (else the sums panel)
    bool wierszUnijnyC1() const { return !zakladkaE; }

    // The period of the session: two-digit year, period code and its last day.
    static UkladOkresuZ Dla(const QString &rok, const QString &okres, const QDate &koniec);
    static UkladOkresuZ Dla(const KontekstSesji &k);
};

namespace UkladFormularzaZ {

// Tab A: rows E .. E42 by 16 columns; columns KF = KR+KP+KS+KU, KO = KF +
// KC .. KD, ZO = ZZ + ZF, (none) = KO + ZO; rows E1 = E11+E12, E2 = E21+E22,
// E4 = E41+E42, E = E1+E2+E3+E4.
const UkladSum &SumyA();
// Tab B: rows F2, F8, F12 by 7 columns; F = R+P+S+U, (none) = F + I.
const UkladSum &SumyB();
// The six date checks of a contract, in the order they are made.
const QVector<RegulaDat> &RegulyUmow();

// The form of the periods before 2008: its first page, liabilities by debt
// title, has the rows E, E1, E11, E2, E21, E3, E4, E41 by the twelve columns
// of the receivables report (PolaZN::KolumnyN); its second, guarantees and
// sureties, the rows F2, F7, F8, F9, F10, F11, F12 by the columns (none), F,
// R, P, S, U. The other E and F fields are kept as they are.
const QStringList &WierszeE2007();
const QStringList &WierszeF2007();
const QStringList &KolumnyF2007();

} // namespace UkladFormularzaZ
