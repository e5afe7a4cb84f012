/*
 * Builds a read-only dialog of a reporting unit's data and shows it on demand. A static table
 * gives each line its label, its fields and the dataset they come from; the constructor turns it
 * into edits filled once from the current rows and keeps them by field name for Tekst.
 * ShowUnitData checks the list, opens the address query when it has to, runs the dialog modally
 * and closes again what it opened.
 */
#include "reports/framework/formularz/fmDaneJSTJB.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/dmMainJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "reports/framework/dmSprawJB.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// One line of the form; several fields under one label stand side by side, as the four parts of
// Kod GUS do.
struct Pozycja {
    const char *etykieta;
    QStringList pola;
    // True takes the value from the JST list row, false from the address row.
    bool zListyJst;
};

const QVector<Pozycja> &pozycje()
{
    static const QVector<Pozycja> p = {
        {"Województwo", {"Wojewodztwo"}, true},
        {"Powiat", {"Powiat"}, true},
        {"Nazwa jednostki", {"Urzad"}, false},
        {"Kod GUS", {"WK", "PK", "GK", "GT"}, false},
        {"Miejscowość:", {"MIEJSC"}, false},
        {"Ulica i nr:", {"ULICA"}, false},
        {"Kod Poczt.:", {"KODPOCZ"}, false},
        {"Poczta:", {"POCZTA"}, false},
        {"Telefon\r\n(centralka):", {"TELEFON"}, false},
        {"Telefon/fax 2:", {"TELFAX"}, false},
        {"Fax:", {"FAKS"}, false},
        {"Osoba do\r\nkontaktu:", {"KONTAKT"}, false},
        {"Email:", {"EMAIL"}, false},
        {"Przewodniczący zarządu\r\n/Kierownik zakładu:", {"PRZEWZARZ"}, false},
        {"Główny księgowy\r\n/Skarbnik:", {"SKARNIK"}, false},
        {"Regon", {"REGON", "Regon_2"}, false},
    };
    return p;
}

QString wartosc(db::DataSet *d, const QString &pole)
{
    // A missing, closed or empty dataset gives empty text, so the dialog can be built without an
    // address row.
    if (!d || !d->active() || d->isEmpty())
        return {};
    const db::Field *f = d->findField(pole);
    return f && !f->isNull() ? f->displayText() : QString();
}

} // namespace

TfrmDaneJSTJB::TfrmDaneJSTJB(db::DataSet *listaJst, db::DataSet *adres, QWidget *wlasciciel) : QDialog(wlasciciel)
{
    setObjectName(QStringLiteral("frmDaneJSTJB"));
    setWindowTitle(QStringLiteral("Dane jednostki organizacyjnej"));
    auto *uklad = new QVBoxLayout(this);
    auto *formularz = new QFormLayout;
    uklad->addLayout(formularz);
    for (const Pozycja &p : pozycje()) {
        auto *wiersz = new QHBoxLayout;
        for (const QString &pole : p.pola) {
            auto *e = new QLineEdit(wartosc(p.zListyJst ? listaJst : adres, pole), this);
            e->setObjectName(QStringLiteral("Ed") + pole);
            e->setReadOnly(true);
            // The key keeps the letter case of the table above, and Tekst must be asked with the
            // same: "Regon_2", not "REGON_2".
            m_pola.insert(pole, e);
            wiersz->addWidget(e);
        }
        QString etykieta = QString::fromUtf8(p.etykieta);
        etykieta.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        formularz->addRow(etykieta, wiersz);
    }
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
}

QString TfrmDaneJSTJB::Tekst(const QString &pole) const
{
    const QLineEdit *e = m_pola.value(pole);
    return e ? e->text() : QString();
}

namespace fmDaneJSTJB {

void ShowUnitData(db::DataSet *listaJst, db::DataSet *adres)
{
    try {
        if (!listaJst || !listaJst->active() || listaJst->isEmpty())
            return;
        bool daneOtwarte = false;
        if (adres && !adres->active()) {
            adres->open();
            daneOtwarte = true;
        }
        // The inner handler keeps a failure of the dialog from skipping the close below.
        try {
            TfrmDaneJSTJB okno(listaJst, adres, QApplication::activeWindow());
            okno.exec();
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("fmDaneJSTJB.ShowUnitData"));
        }
        if (daneOtwarte)
            adres->close();
    } catch (...) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("fmDaneJSTJB.ShowUnitData"));
    }
}

void ShowUnitData(const TdtmSprawJB *modul)
{
    TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    // Without a session the list is null and nothing is shown; without a module the dialog opens
    // with its address fields blank.
    ShowUnitData(sesja ? sesja->rxqrJstObs : nullptr, modul ? modul->JBDOP : nullptr);
}

} // namespace fmDaneJSTJB
