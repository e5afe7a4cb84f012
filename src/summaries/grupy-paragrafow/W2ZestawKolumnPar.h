#pragma once
// The expenditure paragraph-column summary: for every section and chapter of
// the period's Rb-28S rows, one line per budget unit with its execution
// spread over one column per paragraph (with its fourth digit) found anywhere
// in the data, and the sections' totals; optionally for the units of chosen
// unit groups. The columns are printed in blocks that fit a page.
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/TRaportJB.h"
#include "summaries/grupy-paragrafow/ZestawGrP.h"

#include <QHash>
#include <QList>
#include <optional>

namespace db {
class Database;
}

namespace KolumnyParagrafow {

// Paragraph columns on one printed block.
inline constexpr int KolumnWBloku = 6;

// The rows of the period (JBW2 of current versions, STATUS '0', units of
// JBOBS of the period that are not unit groups), restricted, when `grupy`
// is given, to the units that belong in the period to one of those groups.
// Data sets: "qryPAR" (PAR, PAR4), "qryDRJP" (DZIAL, ROZDZIAL, ID_JB, PAR,
// PAR4, R1, R10, R4, R11; not grouped), "qryD" (DZIAL, NAZWA_DZIAL, R1, R10,
// R4, R11), "qryDR" (DZIAL, ROZDZIAL, NAZWA_DZIAL, NAZWA_ROZDZ) and the
// blocks the template prints: "fdsBloki" (BLOK, K1..K6 column captions),
// "fdsDR" (BLOK + the chapter), "fdsDRJ" (BLOK, DZIAL, ROZDZIAL, ID_JB,
// NAZWA, W1..W6 the unit's execution R4 in each column of the block, RAZEM),
// "fdsDzialy" (BLOK, DZIAL, NAZWA_DZIAL, W1..W6, RAZEM). A section or chapter
// whose dictionary has entries, none of them valid in the period, is left out.
QHash<QString, druk::ZbiorDanych> Otworz(db::Database &baza, const ZestawGrP::Okres &okres,
                                          const std::optional<QList<int>> &grupy);

// The unit groups the window offers (JBDOP rows of TYP_JB "G"): ID_JB,
// URZAD, REGONcaly, DPOCZ, DKON.
druk::ZbiorDanych Grupy(db::Database &baza);

} // namespace KolumnyParagrafow

class TW2ZestawKolumnParDM {
public:
    // `kontekst`: the session whose record gives the period and whose
    // dictionary database the summary reads.
    explicit TW2ZestawKolumnParDM(const KontekstSesji &kontekst);
    KontekstSesji Kontekst;
    ZestawGrP::Okres Okres;
    TRaportJB frGrpZestaw;
    // The last printout was restricted to unit groups.
    bool FiltrGrup = false;
    // The window shows the prepared report in the preview; unset, nothing
    // is shown.
    std::function<void(TRaportJB &)> Podglad;

    // Opens the data (restricted to `grupy` when given), prepares the
    // template "jb_ZestawKolumnParW.frf" and hands it to Podglad. A
    // restriction without a group is refused with a message, nothing printed.
    void DrukujZestawKolumnPar(const std::optional<QList<int>> &grupy);
    QVariant frGrpZestawGetValue(const QString &nazwa) const;
    const QHash<QString, druk::ZbiorDanych> &Dane() const { return m_dane; }

private:
    QHash<QString, druk::ZbiorDanych> m_dane;
};

namespace W2ZestawKolumnPar {
bool UtworzW2ZestawKolumnPar(const KontekstSesji &k);
void ZniszczW2ZestawKolumnPar();
TW2ZestawKolumnParDM *modul();
} // namespace W2ZestawKolumnPar
