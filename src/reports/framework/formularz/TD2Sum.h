#pragma once
// Accumulators of one chapter while the chapter sum rows of the revenue
// reports of the Rb-27S family are built: the section and chapter, a key
// (the two codes' numbers added, a code that is no number counting 0) and 13
// sums. TW2Sum is the expenditure one with 9 sums.
#include <QString>
#include <array>

template <int N>
struct SumaRozdzialu {
    QString DZIAL;
    QString ROZDZIAL;
    int klucz = 0;
    std::array<double, N> sumy{};

    SumaRozdzialu(const QString &dzial, const QString &rozdzial) { Reset(dzial, rozdzial); }
    void Reset(const QString &dzial, const QString &rozdzial)
    {
        DZIAL = dzial;
        ROZDZIAL = rozdzial;
        bool ok = false;
        const int d = dzial.trimmed().toInt(&ok);
        const int dz = ok ? d : 0;
        const int r = rozdzial.trimmed().toInt(&ok);
        klucz = dz + (ok ? r : 0);
        sumy.fill(0.0);
    }
};

using TD2Sum = SumaRozdzialu<13>;
