/*
 * Adds a strike-out toggle to the printout preview and feeds its state to the template as a
 * variable. For the time of the preview Wyswietl puts PodajZmienna in front of the printout's own
 * variable handler; a click on the toggle lays the printout out again through Odswiez, and the
 * engine asks for the variable anew. The two report previews differ in their type letter and in
 * the marker object that WlasciwyFrf looks for.
 */
#include "reports/framework/druk/TPodgladSkreslForm.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QHBoxLayout>
#include <QToolButton>

TPodgladSkreslForm::TPodgladSkreslForm(QWidget *parent) : TPodgladForm(parent)
{
    ButtonSkresl = new QToolButton(panelGora());
    ButtonSkresl->setObjectName(QStringLiteral("ButtonSkresl"));
    ButtonSkresl->setText(QStringLiteral("Skreśl niepotrzebne"));
    ButtonSkresl->setToolTip(QStringLiteral("Niepotrzebne skreśl"));
    ButtonSkresl->setCheckable(true);
    ButtonSkresl->setAutoRaise(true);
    // Placed before the last two items of the bar: with 6 items the toggle gets index 4.
    if (auto *uklad = qobject_cast<QHBoxLayout *>(panelGora()->layout()))
        uklad->insertWidget(uklad->count() - 2, ButtonSkresl);
    // "clicked" comes from the user alone, so the setChecked(false) in Wyswietl does not start a
    // new layout.
    connect(ButtonSkresl, &QToolButton::clicked, this, [this] { Odswiez(); });
}

void TPodgladSkreslForm::Wyswietl(TRaportJB &raport)
{
    PoprzedniaObsluga = raport.Silnik.obslugaZmiennych();
    // Puts the old handler back on every way out, also when a fault of the template propagates:
    // the lambda set below holds this form and must not stay in the printout after it.
    struct Przywroc {
        TPodgladSkreslForm *f;
        TRaportJB &r;
        ~Przywroc() { r.Silnik.ustawObslugeZmiennych(f->PoprzedniaObsluga); }
    } przywroc{this, raport};
    raport.Silnik.ustawObslugeZmiennych([this](const QString &n, QVariant &w) { return PodajZmienna(n, w); });
    try {
        ButtonSkresl->setEnabled(WlasciwyFrf(raport));
    } catch (...) {
        // A failed check costs the strike-outs, not the preview: the unticked toggle makes the
        // variable answer false.
        ButtonSkresl->setChecked(false);
        ButtonSkresl->setVisible(true);
        ButtonSkresl->setEnabled(false);
        ZDutils::ObsluzBlad(QStringLiteral("TPodgladSkreslForm.Wyswietl"),
                            QStringLiteral("Błąd w trakcie przygotowywania wydruku (opcja skreśleń na wydruku została wyłączona)."),
                            true, QString(), true);
    }
    TPodgladForm::Wyswietl(raport);
}

bool TPodgladSkreslForm::PodajZmienna(const QString &nazwa, QVariant &wartosc)
{
    if (nazwa.toUpper() == QLatin1String("SKRESLAJ_NIEPOTRZEBNE")) {
        wartosc = ButtonSkresl->isChecked();
        return true;
    }
    return PoprzedniaObsluga ? PoprzedniaObsluga(nazwa, wartosc) : false;
}

void TPodgladSkreslForm::Odswiez()
{
    // Without a remembered printout there is nothing to lay out again.
    if (TRaportJB *r = Raport())
        UstawRaport(r->Silnik.przygotuj());
}

namespace {

bool maZnacznik(TRaportJB &raport, const char *znacznik, const char *kontekst)
{
    try {
        return raport.Silnik.szablon().znajdzObiekt(QString::fromLatin1(znacznik)) != nullptr;
    } catch (...) {
        // A fault while searching counts as a template without the marker, so the toggle is just
        // disabled.
        ZDutils::ObsluzBlad(QString::fromLatin1(kontekst), QString(), true, QString(), true);
        return false;
    }
}

} // namespace

TPodglad_D::TPodglad_D(QWidget *parent) : TPodgladSkreslForm(parent) { TypSprawozdania = QStringLiteral("D"); }

bool TPodglad_D::WlasciwyFrf(TRaportJB &raport)
{
    return maZnacznik(raport, "FrfZeSkresleniami_D", "TPodglad_D.WlasciwyFrf");
}

TPodglad_W::TPodglad_W(QWidget *parent) : TPodgladSkreslForm(parent) { TypSprawozdania = QStringLiteral("W"); }

bool TPodglad_W::WlasciwyFrf(TRaportJB &raport)
{
    return maZnacznik(raport, "FrfZeSkresleniami_W", "TPodglad_W.WlasciwyFrf");
}
