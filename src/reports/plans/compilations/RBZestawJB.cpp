/*
 * Opens the window of the collective statements and prints one statement per button click.
 * PokazZestawieniaZbiorcze creates the shared statements module, hands it the addressee question
 * and the preview, and shows the window over it. A click runs Zestawienie, which puts the type and
 * the dominant report into the module and then has it print. The module must exist before a button
 * is used, and it is released after the window is gone.
 */
#include "reports/plans/compilations/RBZestawJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/RejestrOtwieraczy.h"
#include "core/dmMainJB.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/plans/compilations/PodgladZestawienia.h"
#include "reports/plans/compilations/WybSprJB.h"
#include "reports/plans/compilations/dmRBZestawJB.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The enabled state of the main window's input button of the type; every
// type is on when there is no main window.
bool wlaczonyWOknieGlownym(const char *przycisk)
{
    // Searches each top-level window by object name, so it needs no pointer to the main window;
    // the first match decides.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(przycisk)))
            return b->isEnabled();
    return true;
}

} // namespace

TfrmRBZestawJB::TfrmRBZestawJB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRBZestawJB"));
    setWindowTitle(QStringLiteral("Zestawienia zbiorcze sprawozdań RB"));
    auto *u = new QVBoxLayout(this);
    u->addWidget(new QLabel(QStringLiteral("Zestawienia zbiorcze sprawozdań RB3x wg. paragrafów:"), this));
    auto dodaj = [&](const char *nazwa, const char *napis, const QString &typ) {
        auto *b = new QPushButton(QString::fromUtf8(napis), this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        u->addWidget(b);
        // The type is captured by value because the click comes long after this helper's arguments
        // are gone.
        connect(b, &QPushButton::clicked, this, [this, typ] { Zestawienie(typ); });
        return b;
    };
    btnRB30 = dodaj("btnRB30", "RB-3&0", QStringLiteral("RB30"));
    btnRB31 = dodaj("btnRB31", "RB-3&1", QStringLiteral("RB31"));
    btnRB32 = dodaj("btnRB32", "RB-3&2", QStringLiteral("RB32"));
    btnRB33 = dodaj("btnRB33", "RB-3&3", QStringLiteral("RB33"));
    btnRB34 = dodaj("btnRB34", "RB-3&4", QStringLiteral("RB34"));
    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    BtnZamknij->setAutoDefault(false);
    u->addWidget(BtnZamknij);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    btnRB30->setEnabled(wlaczonyWOknieGlownym("BtnInpRb30"));
    btnRB31->setEnabled(wlaczonyWOknieGlownym("BtnInpRb31"));
    btnRB32->setEnabled(wlaczonyWOknieGlownym("BtnInpRb32"));
    btnRB33->setEnabled(wlaczonyWOknieGlownym("BtnInpRb33"));
}

void TfrmRBZestawJB::Zestawienie(const QString &typ)
{
    TdtmRBZestawJB *m = dmRBZestawJB::dtmRBZestawJB();
    TdtmMainJB *sesja = m ? m->Kontekst.Glowny() : nullptr;
    // Without the module or an open session database the click does nothing.
    if (!m || !sesja || !sesja->DB_JB)
        return;
    // Type and dominant report go in before the printing, since the module picks the layout, the
    // tables and the printed variables from them.
    m->Typ = typ;
    m->Dominujace = fmWybSprJB::WybierzSprawozdanieDominujace(typ, m->Kontekst);
    std::unique_ptr<TRBZestaw33JB> zestaw33;
    if (typ == QLatin1String("RB33")) {
        WierszeZestawien::Parametry p = dmRBZestawJB::ParametrySesji(m->Kontekst);
        // The fund symbol just chosen narrows the Rb-33 sums, so the choice has to come before
        // this object is built.
        p.VAL1 = m->Dominujace.czesc;
        zestaw33 = std::make_unique<TRBZestaw33JB>(m->frRBzestaw, *sesja->DB_JB, p);
    }
    m->Zestaw33 = zestaw33.get();
    // Declared after zestaw33, so it is destroyed first: the module's pointer is cleared before
    // the object it points to goes, even when the printing throws.
    struct Odlacz {
        TdtmRBZestawJB *m;
        ~Odlacz() { m->Zestaw33 = nullptr; }
    } odlacz{m};
    // For "RB32" this gives "jb_RB32Par.frf"; for Rb-30 and Rb-34 the module may put another file
    // in its place.
    m->DrukujZestawienie(QStringLiteral("jb_") + typ + QStringLiteral("Par.frf"));
}

namespace fmRBZestawJB {

void PokazZestawieniaZbiorcze(const KontekstSesji &k)
{
    // Declared before the window, so the window is destroyed first and the module after it.
    struct Zwolnij {
        ~Zwolnij() { dmRBZestawJB::ZwolnijRBZestaw(); }
    } zwolnij;
    std::unique_ptr<TfrmRBZestawJB> okno;
    {
        // The block ends the busy cursor before the modal window opens.
        ui::BusyCursor kursor;
        if (!dmRBZestawJB::UtworzRBZestaw(k))
            return;
        TdtmRBZestawJB *m = dmRBZestawJB::dtmRBZestawJB();
        // The text is replaced just for the answer 1, the one answer with which the module goes on
        // to print.
        m->WyborAdresata = [](QString &tekst) {
            const int wynik = fmAdresat::AdresatGet();
            if (wynik == 1)
                tekst = AdresaciJB::TekstAdresata;
            return wynik;
        };
        m->Podglad = [](TRaportJB &raport) {
            PodgladZestawienia okno;
            raport.ZoomPoczatkowy = ZDutils::KodZoomu(1);
            okno.Wyswietl(raport);
        };
        okno = std::make_unique<TfrmRBZestawJB>();
    }
    PokazModalnie(*okno);
}

} // namespace fmRBZestawJB

void ZarejestrujZestawieniaRb()
{
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmRBZestawJB.PokazZestawieniaZbiorcze"),
                                   [](const ArgumentyOtwarcia &) {
                                       // The session is asked for at each opening, not at
                                       // registration.
                                       fmRBZestawJB::PokazZestawieniaZbiorcze(KontekstSesjiProgramu());
                                   });
}
