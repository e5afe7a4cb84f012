#pragma once
// The printout "Wykaz aktualnych sprawozdań": the current version of every
// report of the session period, for all units, with its state, version,
// verification counts, remarks and dispatch state; two variants add the
// export and import dates of the report and of its first version
// ("frWysylkaInf.frf"), or the report's stamp ("frWysylkaSt.frf"). The plain
// list is "frWysylka.frf". The rows are the data set "tblJBSprawAkt"; the
// variables "KWARTAL" (the period's name) and "rok1" ("20" + year).
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/KontekstSesji.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <QString>

class QRadioButton;
class TRaportJB;

namespace db {
class Database;
}

namespace dmDrukWys {

enum class Wariant { Zwykly = 0, ZInformacjaOImporcie = 1, ZeZnacznikiem = 2 };

// The template file of a variant.
QString Szablon(Wariant w);
// The period's name by its code ("4" "IV Kwartał", "C" "Marzec"); any
// other code as it is.
QString NazwaKwartalu(const QString &kod);
// A date kept in a report parameter as a day number in text; invalid when
// the text is no number.
QDate DataParametru(const QString &wartosc);

// The rows of the period (in unit, JST, year, period order) with their
// derived columns; the extended variants also their dates (and the stamp).
druk::ZbiorDanych WierszeWykazu(db::Database &baza, const QString &rok, const QString &okres, Wariant w);

// Loads the variant's template into `raport` with the rows and variables.
// A missing template: the message "Brak pliku definiującego wydruk \r(...)"
// and false.
bool PrzygotujWykaz(TRaportJB &raport, db::Database &baza, const QString &rok, const QString &okres, Wariant w);

// The main window's printout: the dialog choosing the variant, then the preview.
void DrukWykazuAktualnych(const KontekstSesji &k);

} // namespace dmDrukWys

class TfmDrukWysylka : public QDialog {
    Q_OBJECT
public:
    explicit TfmDrukWysylka(QWidget *parent = nullptr);
    dmDrukWys::Wariant Wybrany() const;

    QRadioButton *rbZwykly = nullptr;
    QRadioButton *rbImport = nullptr;
    QRadioButton *rbZnacznik = nullptr;
    // Prints the chosen variant; set by the opener.
    std::function<void(dmDrukWys::Wariant)> Drukuj;

private:
    void Button1Click();
};
