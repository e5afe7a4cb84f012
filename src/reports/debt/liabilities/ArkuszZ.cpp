/*
 * Writes the liabilities report to one worksheet, section by section from top to bottom.
 * ArkuszKomorek takes the rows in the order of the calls, captions through teksty and amounts
 * through kwoty, so moving a call moves its row on the sheet. Sections A and B read MemZ2, and the
 * later ones MemZ2KP. Amounts are named by field, and their order in each list must follow the
 * captions of the section's heading row.
 */
#include "reports/debt/liabilities/ArkuszZ.h"

#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/formularz/uXlsx.h"
#include "platform/db/MemTable.h"

namespace ArkuszZ {

namespace {

// The captions hold Polish letters as UTF-8 bytes, which fromLatin1 would garble; field names are
// plain ASCII and need no such care.
QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

} // namespace

void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const Metryka &metryka, const TdtmSprawJB_ZN &modul)
{
    ArkuszKomorek a(xlsx, nazwa, metryka);

    // A. Liabilities by debt title.
    const db::MemTable &z2 = *modul.MemZ2;
    a.teksty({t("A. Zobow. wg tytułów dłużnych")});
    // The column numbers quoted in the captions count the description as column 1. The total in
    // column 2 is thus 3+15, domestic plus foreign, and the 17 captions leave 16 amounts for each
    // row.
    a.teksty({t("Wyszczególnienie"), t("Kwota zadłużenia ogółem(kol. 3+15)"), t("ogółem(kol. 4+9+10+11+12+13+14)"),
              t("sektor finansów publicznych ogółem(kol. 5+6+7+8)"), t("grupa I"), t("grupa II"), t("grupa III"),
              t("grupa IV"), t("bank centralny"), t("banki"), t("pozostałe krajowe instytucje finansowe"),
              t("przedsiębiorstwa niefinansowe"), t("gospodarstwa domowe"),
              t("instytucje niekomercyjne działające na rzecz gosp. dom."), t("ogółem (kol. 16+17)"),
              t("podmioty należące do strefy euro"), t("pozostałe podmioty zagraniczne")});
    // Matched to PolaZN::WierszeE by position alone: the caption at index 0 belongs to the first
    // row prefix, and so on. A row added there needs its caption here at the same index, or at(w)
    // runs past the end of the list.
    const QStringList opisyA{t("ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"),
                             t("papiery wartościowe (E1.1+E1.2)"),
                             t("krótkotermionowe"),
                             t("długotermionowe"),
                             t("kredyty i pożyczki (E2.1+E2.2)"),
                             t("krótkotermionowe"),
                             t("długotermionowe"),
                             t("przyjęte depozyty"),
                             t("wymagalne zobowiązania (E4.1+E4.2)"),
                             t("z tytułu dostaw towarów i usług"),
                             t("pozostałe")};
    for (int w = 0; w < PolaZN::WierszeE().size(); ++w) {
        QStringList pola;
        // A field name is the row prefix followed by the column suffix, so the fields of a row
        // come out in the order of KolumnyE, which has to match the heading above.
        for (const QString &k : PolaZN::KolumnyE())
            pola << PolaZN::WierszeE().at(w) + k;
        a.kwoty(opisyA.at(w), z2, pola);
    }

    // B. Guarantees and sureties.
    a.teksty({t("B. Poręczenia i gwaranc.")});
    a.teksty({t("Wyszczególnienie"), t("Ogółem (kol. 3+8)"), t("podmioty sektora finansów publicznych (kol.4+5+6+7)"),
              t("grupa I"), t("grupa II"), t("grupa III"), t("grupa IV"), t("pozostałe podmioty")});
    // Only these three F rows are written, each as a field prefix with its caption; their amounts
    // stand in the same MemZ2 table as section A.
    const struct {
        const char *prefiks;
        const char *opis;
    } wierszeB[] = {
        {"F2", "wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
               "sprawozdawczego"},
        {"F8", "wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
               "sprawozdawczego"},
        {"F12", "wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"},
    };
    for (const auto &w : wierszeB) {
        QStringList pola;
        // The empty suffix gives the total, so the first row reads F2, F2F, F2R, F2P, F2S, F2U and
        // F2I: seven amounts under the seven captions after the description.
        for (const char *k : {"", "F", "R", "P", "S", "U", "I"})
            pola << QString::fromLatin1(w.prefiks) + QString::fromLatin1(k);
        a.kwoty(t(w.opis), z2, pola);
    }

    // C1. Credits and loans; C2. additional data; D. contracts; E. interest.
    const db::MemTable &kp = *modul.MemZ2KP;
    a.teksty({t("C1. Kredyty i pożyczki oraz wyemitowane papiery wartościowe na realizację programów, projektów lub zadań "
                "finansowanych z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2")});
    a.teksty({t("Wyszczególnienie"), t("z budżetu państwa ogółem "), t("długoterminowe"), t("z innych źródeł ogółem "),
              t("długoterminowe")});
    // Here the names do not come from PolaZN but are spelled out. The suffix D marks the long-term
    // part, which follows its total as in the heading.
    a.kwoty(t("Ogółem kredyty i pożyczki, z tego:"), kp,
            {QStringLiteral("KPB"), QStringLiteral("KPBD"), QStringLiteral("KPI"), QStringLiteral("KPID")});
    a.kwoty(t("na współfinansowanie (udział własny): "), kp,
            {QStringLiteral("KPB1"), QStringLiteral("KPB1D"), QStringLiteral("KPI1"), QStringLiteral("KPI1D")});

    a.teksty({t("C2. Dodatkowe dane uzupełniające")});
    a.teksty({t("Wyszczególnienie"), t("Plan"), t("Wykonanie")});
    a.kwoty(t("1. Wykup papierów wartościowych, spłata kredytów i pożyczek"), kp,
            {QStringLiteral("KP_C1"), QStringLiteral("KP_C2")});
    // This row has no planned amount: the empty name holds the place under "Plan", so that KP_C3
    // falls under "Wykonanie". Without it the amount would move one column to the left.
    a.kwoty(t("2. Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego"), kp, {QString(), QStringLiteral("KP_C3")});
    a.kwoty(t("3. Wykup obligacji nominowanych w walutach obcych wyemitowanych"), kp,
            {QStringLiteral("KP_C4"), QStringLiteral("KP_C5")});
    a.kwoty(t("4. Zobowiązania związku współtworzonego przez jednostkę samorządu"), kp,
            {QStringLiteral("KP_C6"), QStringLiteral("KP_C7")});

    a.teksty({t("D. Zobow. z umów na lata nast..")});
    a.teksty({t("Wyszczególnienie"), t("kwota zobowiązania ogółem ")});
    a.kwoty(t("krótkoterminowe zobowiązania przejęte przez instytucje finansowe"), kp, {QStringLiteral("KP_D1")});
    a.kwoty(t("krótkoterminowe zobowiązania zrestrukturyzowane"), kp, {QStringLiteral("KP_D2")});

    a.teksty({t("E. Zobow. z ods jed. z osob.prawną")});
    a.teksty({t("Wyszczególnienie"), t("kwota zobowiązania ogółem "), t("odsetki naliczone od zobowiązań niewymagalnych"),
              t("odsetki naliczone od zobowiązań wymagalnych")});
    // The three interest amounts use names shaped like those of C1, but under this heading KPB2D
    // and KPI2 are interest on liabilities not yet due and on those overdue, not long-term parts.
    a.kwoty(t("Wartość odsetek"), kp, {QStringLiteral("KPB2"), QStringLiteral("KPB2D"), QStringLiteral("KPI2")});
    // Closes the sheet, so it has to follow the last row.
    a.zakoncz();
}

} // namespace ArkuszZ
