/*
 * Builds the entry form of the "U" request from the tab tables of PolaU2.h and binds each edit to
 * an amount field of the single row in MemU2. The constructor picks the layout by the period's
 * year first, because the tabs, the printout's template and the handling of a correction depend on
 * it. The tabs are then built in display order, and the list of their last edits doubles as a map
 * from an edit to its tab's index. The event filter uses that map to carry Enter from one tab to
 * the next.
 */
#include "reports/revenue/tax-income/InpU2JB.h"

#include "reports/revenue/tax-income/PolaU2.h"

#include "reports/framework/formularz/MacierzPol.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "platform/db/MemTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kU = QStringLiteral("U");

TdtmSprawJB_PU &modulPUFormularzaU2(SesjaSprawozdania &sesja)
{
    return OtwarcieFormularza::ModulRodziny<TdtmSprawJB_PU>(sesja.Modul());
}

} // namespace

// The module is fetched anew for each base argument because m_modul is initialised only after the
// base class has been constructed.
TFrmInpU2JB::TFrmInpU2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpJednegoWiersza(sesja, kU, &modulPUFormularzaU2(sesja), modulPUFormularzaU2(sesja).MemU2, modulPUFormularzaU2(sesja).SrcU2, wlasciciel),
      m_modul(&modulPUFormularzaU2(sesja))
{
    setObjectName(QStringLiteral("FrmInpU2JB"));
    TytulOkna = QStringLiteral("Wnioski o przyznanie części subwencji rekompensującej utracone dochody j.o.");
    // This must be set before the tabs are built, since it chooses their table; BtnKorClick()
    // relies on it later.
    Od2003 = UkladOd2003(Okres().ROK);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Obszar->addWidget(PageControl1);

    for (const ZakladkaU2 &z : ZakladkiU2(Od2003))
        dodajZakladke(z.tytul, z.pola, z.ostatnia);
}

bool TFrmInpU2JB::UkladOd2003(const QString &rok)
{
    // The comparison is textual: "02" gives false, while "03" and "18" give true.
    return rok.compare(QLatin1String("03")) >= 0;
}

QString TFrmInpU2JB::Szablon(const QString &rok, int wariant)
{
    // The "_1" marks the layout before 2003, not the variant. Year "02" with variant 0 gives
    // "jb_frSprU_1.frf", and year "05" with variant 1 gives "jb_frSprU_epodpis.frf".
    return (UkladOd2003(rok) ? QStringLiteral("jb_frSprU") : QStringLiteral("jb_frSprU_1"))
        + (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TFrmInpU2JB::SzablonWydruku(int wariant) const
{
    return Szablon(Okres().ROK, wariant);
}

const QStringList &TFrmInpU2JB::PolaStaregoUkladu()
{
    // These are exactly the fields that the old table in PolaU2.cpp has and the newer one lacks,
    // so a change to either table must be matched here. Shared fields such as G8 or I1 must stay
    // out, or a correction would lose their amounts.
    static const QStringList pola{QStringLiteral("K"),   QStringLiteral("J1"),  QStringLiteral("J2"),  QStringLiteral("J3"),
                                  QStringLiteral("J4"),  QStringLiteral("I4"),  QStringLiteral("L"),   QStringLiteral("H1A"),
                                  QStringLiteral("H1B"), QStringLiteral("H2A"), QStringLiteral("H2B")};
    return pola;
}

void TFrmInpU2JB::dodajZakladke(const QString &tytul, const std::vector<PoleU2> &pola, bool ostatnia)
{
    auto *strona = new QWidget(PageControl1);
    auto *siatka = new QGridLayout(strona);
    UkladMacierzy uklad;
    uklad.kolumny = {QString()};
    for (const PoleU2 &p : pola)
        uklad.wiersze << QString::fromLatin1(p.nazwa);
    // After the loop w equals the number of captions. With ten fields they occupy rows 0 to 9, and
    // the stretch set below goes to the empty row 10, which keeps the fields at the top.
    int w = 0;
    for (const PoleU2 &p : pola) {
        auto *opis = new QLabel(QString::fromUtf8(p.opis).replace(QLatin1String("\r\n"), QLatin1String("\n")), strona);
        siatka->addWidget(opis, w++, 0);
    }
    // The captions come first among the page's children; the edits follow in tab order.
    auto *macierz = new MacierzPol(uklad, strona, siatka, 0, 1);
    macierz->cichy = !ostatnia;
    for (const PoleU2 &p : pola) {
        QLineEdit *e = macierz->pole(QString::fromLatin1(p.nazwa), QString());
        e->setMaximumWidth(160);
        DodajPoleKwoty(e, QString::fromLatin1(p.pole));
        // Set once, so it stays the first edit of the first tab, where PoPokazaniu() puts the
        // focus.
        if (!m_pierwsze)
            m_pierwsze = e;
    }
    siatka->setColumnStretch(0, 1);
    siatka->setRowStretch(w, 1);
    if (!ostatnia) {
        QLineEdit *ostatnie = macierz->polaWgKolejnosci().last();
        // Installed after the matrix's own filter, so it is asked first.
        ostatnie->installEventFilter(this);
        // The position in this list equals the tab's index only because tabs are added in order
        // and the one marked as last comes at the end.
        m_koniecZakladki.append(ostatnie);
    }
    PageControl1->addTab(strona, tytul);
}

bool TFrmInpU2JB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        // An object that is not a line edit casts to null, which the list does not hold, so the
        // index is -1 and the event passes on to the base class.
        const int i = m_koniecZakladki.indexOf(qobject_cast<QLineEdit *>(obiekt));
        if (i >= 0 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter on the last field of a part goes on with the first field of the next part.
            PageControl1->setCurrentIndex(i + 1);
            // The target is the first edit in the order of PolaKwot() that lies on the next page.
            const QList<QLineEdit *> pola = PageControl1->widget(i + 1)->findChildren<QLineEdit *>();
            for (QLineEdit *e : PolaKwot())
                if (pola.contains(e)) {
                    e->setFocus();
                    break;
                }
            // The key is consumed here, so neither the matrix's filter nor the edit handles the
            // same Enter again.
            return true;
        }
    }
    return TFrmInpJednegoWiersza::eventFilter(obiekt, zdarzenie);
}

void TFrmInpU2JB::PoPokazaniu()
{
    PageControl1->setCurrentIndex(0);
    // A disabled edit cannot take the focus, so the verification button gets it instead.
    if (m_pierwsze && m_pierwsze->isEnabled())
        m_pierwsze->setFocus();
    else
        BtnWeryfikuj->setFocus();
}

void TFrmInpU2JB::BtnKorClick()
{
    // Gives 0 when there is no open header record, so the ids before and after the base call can
    // be compared in every state.
    const auto idSpraw = [this] {
        db::MemTable *h = Sterownik().Naglowek();
        return h && h->active() && !h->isEmpty() ? h->fieldByName(QStringLiteral("IDSPRAW")).asInteger() : 0;
    };
    // The id has to be read before the base call, as a changed id is the sign that a correction
    // was really made. If it stays the same, the amounts are left alone.
    const int przed = idSpraw();
    TFrmInpJB::BtnKorClick();
    // A correction of a request of the 2003 layout keeps nothing in the fields
    // of the old layout, which that layout neither shows nor prints.
    if (!Od2003 || idSpraw() == przed || !Sterownik().WersjaOtwartaIEdytowalna())
        return;
    db::MemTable &w = *Wiersz();
    if (w.isEmpty())
        return;
    w.edit();
    for (const QString &p : PolaStaregoUkladu())
        w.fieldByName(p).setAsFloat(0);
    w.post();
}

namespace InpU2JB {

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieFormularza::Otworz(OtwarcieFormularza::Polroczne<TFrmInpU2JB>(
        kU, zBufora, idBufora, ModulSprawozdan<TdtmSprawJB_PU>::Kontekst()));
}

} // namespace InpU2JB
