#pragma once
// The Rb-50 printouts: the template of a period and variant, the pages the
// templates keep for the powiat part of a city with powiat rights and for
// the remarks, and the section totals' source by sum mode.
#include <QDate>
#include <QString>

namespace SzablonyRB50 {

enum class Wariant { Zwykly, Zaokraglony, EPodpis };

// The template file (with ".frf") for the last day of the report's period:
// before 2005-09-30 "jb_frSprRB50_1" (rounded "jb_frSprRB50_zl_1"), to
// 2013-12-31 "jb_frSprRB50_5" ("jb_frSprRB50_zl"), to 2017-11-30
// "jb_frSprRB50_6" ("jb_frSprRB50_6_zl"), then "jb_frSprRB50"
// ("jb_frSprRB50_zl"); the e-signed variant adds "_epodpis".
QString Szablon(const QDate &koniecOkresu, Wariant wariant);
// Every template file the printouts may load.
QStringList Wszystkie();

// Pages (from 0) of the powiat part of a city with powiat rights, and of the remarks.
constexpr int PierwszaStronaPowiatu = 8;
constexpr int OstatniaStronaPowiatu = 15;
constexpr int StronaUwag = 16;

// The section totals add the chapter sum rows (STATUS "1") for the rounded
// printout and in manual sum mode, else the data rows (STATUS "0").
inline QString StatusSumDzialow(bool zaokraglony, bool sumowanieReczne)
{
    return zaokraglony || sumowanieReczne ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace SzablonyRB50
