#pragma once
// A preview with the toggle "Skreśl niepotrzebne": while it is shown, the
// printout's variable "SKRESLAJ_NIEPOTRZEBNE" (any letter case) answers
// whether the toggle is pressed, so that the template strikes out the parts
// that do not apply; other names go to the variable handler the printout had.
// The toggle is enabled only for a template that supports strike-outs.
#include "platform/print/SilnikWydruku.h"
#include "reports/framework/druk/TPodgladForm.h"

class QToolButton;

class TPodgladSkreslForm : public TPodgladForm {
    Q_OBJECT
public:
    explicit TPodgladSkreslForm(QWidget *parent = nullptr);

    QToolButton *ButtonSkresl = nullptr;
    QString TypSprawozdania;
    druk::SilnikWydruku::ObslugaZmiennych PoprzedniaObsluga;

    void Wyswietl(TRaportJB &raport) override;
    virtual bool PodajZmienna(const QString &nazwa, QVariant &wartosc);
    // Prepares the remembered printout again and shows it.
    virtual void Odswiez();
    virtual bool WlasciwyFrf(TRaportJB &raport) = 0;
};

// The revenue report's preview: strike-outs with the marker object
// "FrfZeSkresleniami_D".
class TPodglad_D : public TPodgladSkreslForm {
    Q_OBJECT
public:
    explicit TPodglad_D(QWidget *parent = nullptr);
    bool WlasciwyFrf(TRaportJB &raport) override;
};

// The expenditure report's preview: the marker "FrfZeSkresleniami_W".
class TPodglad_W : public TPodgladSkreslForm {
    Q_OBJECT
public:
    explicit TPodglad_W(QWidget *parent = nullptr);
    bool WlasciwyFrf(TRaportJB &raport) override;
};
