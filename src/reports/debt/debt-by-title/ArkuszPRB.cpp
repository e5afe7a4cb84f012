/*
 * Writes the memory tables of one report to a worksheet, block by block: heading rows, then a grid
 * of amounts or a list. One ArkuszKomorek serves the whole sheet and is finished with zakoncz()
 * after the last block. Codes for the grids come from PolaPRB, while their captions are written
 * out here and matched by position only, so a change to the codes has to be repeated here.
 */
#include "reports/debt/debt-by-title/ArkuszPRB.h"

#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "platform/db/MemTable.h"

namespace ArkuszPRB {

namespace {

QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The rows of a grid of amounts: each a caption and the row's fields in
// column order.
void siatka(ArkuszKomorek &a, const db::DataSet &tabela, const QStringList &wiersze, const QStringList &kolumny,
            const QStringList &opisy)
{
    // opisy is read by the index of the row, so it needs a caption for every code in wiersze.
    for (int w = 0; w < wiersze.size(); ++w) {
        QStringList pola;
        // Row N1 and column KF give the field N1KF; an empty column code would leave the bare N1.
        for (const QString &k : kolumny)
            pola << wiersze.at(w) + k;
        a.kwoty(opisy.at(w), tabela, pola);
    }
}

// A list as its grid shows it: the titles of its columns, then its rows.
void lista(ArkuszKomorek &a, db::MemTable &tabela, const QVector<PolaPRB::KolumnaListy> &kolumny)
{
    UkladSiatki u;
    // The layout points at the table and does not copy it; it is used only within this call.
    u.dane = &tabela;
    for (const PolaPRB::KolumnaListy &k : kolumny)
        u.kolumny.append({k.pole, k.tytul, 64, true});
    // Titles and rows are written from the same layout, which keeps each value under its own
    // title.
    a.xlsx().HeaderFromGrid(u);
    a.xlsx().RowsFromGrid(u, 0);
}

} // namespace

void ZapiszN(TEksportXlsx &xlsx, const QString &nazwa, const ArkuszKomorek::Metryka &metryka, const TdtmSprawJB_PRB &modul)
{
    ArkuszKomorek a(xlsx, nazwa, metryka);
    // The first title stands over the row captions and the other twelve over the amounts, so they
    // must follow the order of PolaPRB::Kolumny().
    a.teksty({t("Wyszczególnienie"), t("Kwota należności ogółem"), t("ogółem"), t("sektora finansów publicznych"),
              t("grupay I"), t("Skarbu Państwa"), t("grupy II"), t("grupy III"), t("banku centralnego"),
              t("banków komercyjnych"), t("od dłużników zagranicznych"), t("rządów i agend rządowych"),
              t("międzynarod. instytucji finansowych")});
    // Eight captions, one for each code of PolaPRB::WierszeN() and in the same order; a ninth code
    // would read past the end of the list.
    siatka(a, *modul.MemPRBN, PolaPRB::WierszeN(), PolaPRB::Kolumny(),
           {t("N. NALEŻNOŚCI  WG TYTUŁÓW(N1+N2+N3+N4)z tego:"), t("N1. papiery wartościowe w tym:"),
            t("N11.   długoterminowe"), t("N2.  kredyty i pożyczki w tym:"), t("N21.    długoterminowe"),
            t("N3.  depozyty"), t("N4.  wymagalne należności w tym z tytułu:"), t("N41.   dostaw towarów i usług")});
    a.zakoncz();
}

void ZapiszZ(TEksportXlsx &xlsx, const QString &nazwa, const ArkuszKomorek::Metryka &metryka, const TdtmSprawJB_PRB &modul)
{
    ArkuszKomorek a(xlsx, nazwa, metryka);
    // A row with a single text serves as the title of the block below it; the guarantees and both
    // lists begin the same way.
    a.teksty({t("A. Zobow. wg tytułów dłużnych")});
    a.teksty({t("Wyszczególnienie"), t("Kwota zadłużenia ogółem"), t("ogółem"), t("w tym wobec sektora finansów publicznych"),
              t("grupy I"), t("w tym wobec Skarbu Państwa"), t("grupy II"), t("grupy III"),
              t("w tym wobec banku centralnego "), t("w tym wobec banków komercyjnych"), t("ogółem"),
              t("rządów i agend rządowych"), t("międzynar. instytucji finansowych")});
    // The same long-term caption stands twice, once under the securities and once under the loans,
    // so only its position tells which row it belongs to.
    siatka(a, *modul.MemPRBZE, PolaPRB::WierszeE(), PolaPRB::Kolumny(),
           {t("ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"), t("papiery wartościowe"), t("długotermionowe"),
            t("kredyty i pożyczki"), t("długotermionowe"), t("przyjęte depozyty"), t("wymagalne zobowiązania"),
            t("z tytułu dostaw towarów i usług")});

    a.teksty({t("Poręczenia i gwarancje")});
    // The guarantees have their own narrower columns: one title for the captions and six for the
    // amounts of PolaPRB::KolumnyF().
    a.teksty({t("Wyszczególnienie"), t("Ogółem"), t("w tym wob. sektora fin. pub."), t("z tego jednostki grupy I"),
              t("w tym od Skarbu Państwa"), t("jednostki grupy II"), t("jednostki grupy III")});
    // Seven captions. Adjacent literals form one string, so a caption split over two lines is
    // still one entry; a comma between its halves would shift all the captions after it.
    siatka(a, *modul.MEmPRBZF, PolaPRB::WierszeF(), PolaPRB::KolumnyF(),
           {t("wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
              "sprawozdawczego"),
            t("wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym "
              "roku budżetowym"),
            t("wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd."),
            t("wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego"),
            t("wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji "
              "(wydatki)"),
            t("kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)"),
            t("wwartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym")});

    a.teksty({t("Wyemitowane papiery wartościowe")});
    // No heading row is written here, unlike for the grids: lista() takes the titles from the
    // column descriptions.
    lista(a, *modul.MemPRBZP, PolaPRB::KolumnyPapierow());
    a.teksty({t("Kredyty zagraniczne")});
    lista(a, *modul.MEmPRBZK, PolaPRB::KolumnyKredytow());
    a.zakoncz();
}

} // namespace ArkuszPRB
