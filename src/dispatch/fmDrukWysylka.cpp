/*
 * Lets the user choose one of three forms of the report list and prints it for the session's open
 * period. DrukWykazuAktualnych checks the session, reads year and period, and sets the dialog's
 * Drukuj callback before showing it. The button passes the result of Wybrany to that callback,
 * which prepares and prints the report, and then closes the dialog.
 */
#include "dispatch/fmDrukWysylka.h"

#include "core/dmMainJB.h"
#include "core/ui/PokazModalnie.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dmDrukWys {

void DrukWykazuAktualnych(const KontekstSesji &k)
{
    TdtmMainJB *sesja = k.Glowny();
    const db::MemTable *rekord = sesja ? sesja->MemMain : nullptr;
    // Without a database and an active, non-empty record there is no year or period to list, so
    // the function stops before the dialog appears.
    if (!sesja || !sesja->DB_JB || !rekord || !rekord->active() || rekord->isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak otwartego okresu sprawozdawczego."));
        return;
    }
    db::Database &baza = *sesja->DB_JB;
    const QString rok = rekord->fieldByName(QStringLiteral("ROK")).value().toString().trimmed();
    const QString okres = rekord->fieldByName(QStringLiteral("OKRES")).value().toString().trimmed();
    if (SzablonyWydrukow::Sciezka(Szablon(Wariant::Zwykly)).isEmpty())
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak pliku definiującego wydruk \r(frWysylka.frf)"));
    TfmDrukWysylka okno(ui::mainWindow());
    // A new report object is made for each call, and a failed preparation leaves before anything
    // is printed.
    okno.Drukuj = [&](Wariant w) {
        TRaportJB raport;
        {
            // The cursor's scope ends before DrukujRaport, so the wait sign covers only the
            // loading of data.
            ui::BusyCursor klepsydra;
            if (!PrzygotujWykaz(raport, baza, rok, okres, w))
                return;
        }
        ZDutils::DrukujRaport(raport, 2, 1, false);
    };
    PokazModalnie(okno);
}

} // namespace dmDrukWys

TfmDrukWysylka::TfmDrukWysylka(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmDrukWysylka"));
    setWindowTitle(QStringLiteral("Wykaz aktualnych sprawozdań"));
    auto *l = new QVBoxLayout(this);
    auto *g = new QGroupBox(this);
    auto *gl = new QVBoxLayout(g);
    rbZwykly = new QRadioButton(QStringLiteral("Zwykły wydruk"), g);
    rbImport = new QRadioButton(QStringLiteral("Wydruk z informacjami o imporcie"), g);
    rbZnacznik = new QRadioButton(QStringLiteral("Wydruk ze znacznikiem"), g);
    // This initial choice makes Wybrany return Zwykly until the user picks another button.
    rbZwykly->setChecked(true);
    gl->addWidget(rbZwykly);
    gl->addWidget(rbImport);
    gl->addWidget(rbZnacznik);
    l->addWidget(g);
    auto *b = new QPushButton(QStringLiteral("Drukuj"), this);
    b->setObjectName(QStringLiteral("Button1"));
    b->setDefault(true);
    auto *p = new QHBoxLayout;
    p->addStretch();
    p->addWidget(b);
    l->addLayout(p);
    connect(b, &QPushButton::clicked, this, [this] { Button1Click(); });
}

dmDrukWys::Wariant TfmDrukWysylka::Wybrany() const
{
    if (rbImport->isChecked())
        return dmDrukWys::Wariant::ZInformacjaOImporcie;
    if (rbZnacznik->isChecked())
        return dmDrukWys::Wariant::ZeZnacznikiem;
    return dmDrukWys::Wariant::Zwykly;
}

void TfmDrukWysylka::Button1Click()
{
    // Printing comes before accept, so the dialog stays open until the callback returns.
    if (Drukuj)
        Drukuj(Wybrany());
    accept();
}
