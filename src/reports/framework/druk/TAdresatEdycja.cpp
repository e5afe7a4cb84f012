/*
 * Builds the addressee editor and offers it in two modes. DodajAdresata opens it empty with IDTF
 * 0, ZmienAdresata opens it with the current values; both show it modally, and the row is written
 * from inside the dialog by Zapisz through AdresaciJB. Errors raised in either function end in
 * ZDutils::ObsluzBlad and do not reach the caller.
 */
#include "reports/framework/druk/TAdresatEdycja.h"

#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/AdresaciJB.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAdresatEdycja::TAdresatEdycja(AdresaciJB &adresaci, int IDTF, QWidget *parent)
    : QDialog(parent), m_adresaci(adresaci), m_idtf(IDTF)
{
    setWindowTitle(QStringLiteral("Edycja adresata"));
    auto *u = new QVBoxLayout(this);
    u->addWidget(new QLabel(QStringLiteral("Nazwa adresata (słownikowa): "), this));
    ADRESAT = new QLineEdit(this);
    ADRESAT->setObjectName(QStringLiteral("ADRESAT"));
    u->addWidget(ADRESAT);
    u->addWidget(new QLabel(QStringLiteral("Pełny adres (łącznie z nazwą): "), this));
    ADRES = new QPlainTextEdit(this);
    ADRES->setObjectName(QStringLiteral("ADRES"));
    u->addWidget(ADRES);
    auto *przyciski = new QHBoxLayout;
    auto *zapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    zapisz->setObjectName(QStringLiteral("btnZapisz"));
    auto *anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz);
    przyciski->addWidget(anuluj);
    przyciski->addStretch(1);
    u->addLayout(przyciski);
    // The lambda drops the bool that Zapisz returns; after a refusal the dialog simply stays open
    // with what was typed.
    connect(zapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAdresatEdycja::Zapisz()
{
    // Trimming serves the test only: " Izba " passes and is stored with its blanks.
    if (ADRESAT->text().trimmed().isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Niepełne dane\r- brak nazwy adresata -\rpopraw"));
        return false;
    }
    // After an insert the new key replaces 0, so IDTF() gives the caller the new row and a further
    // Zapisz on this dialog would update that row instead of adding another.
    if (m_idtf == 0)
        m_idtf = m_adresaci.Dodaj(ADRESAT->text(), ADRES->toPlainText());
    else
        m_adresaci.Zmien(m_idtf, ADRESAT->text(), ADRES->toPlainText());
    // Comes after the write, so an exception from the database leaves the dialog not accepted.
    accept();
    return true;
}

namespace AdresatEdycjaFM {

QString DodajAdresata(AdresaciJB &adresaci, QWidget *wlasciciel)
{
    try {
        TAdresatEdycja e(adresaci, 0, wlasciciel);
        e.setWindowTitle(QStringLiteral("Dodaj nowego adresata"));
        PokazModalnie(e);
        // Read while the dialog still exists, as the line edit is destroyed with it. The text
        // alone does not tell whether a row was added.
        return e.ADRESAT->text();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("AdresatEdycjaFM.DodajAdresata"), QStringLiteral("Błąd w trakcie dodawania nowego adresata."),
                            true, QString(), true);
        return {};
    }
}

void ZmienAdresata(AdresaciJB &adresaci, QWidget *wlasciciel, int IDTF, const QString &nazwa, const QString &adres)
{
    try {
        TAdresatEdycja e(adresaci, IDTF, wlasciciel);
        e.setWindowTitle(QStringLiteral("Zmień dane adresata"));
        // The fields are filled from the caller's values, not read from the table, so saving
        // writes back whatever the caller passed and the user left unchanged.
        e.ADRESAT->setText(nazwa);
        e.ADRES->setPlainText(adres);
        PokazModalnie(e);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("AdresatEdycjaFM.ZmienAdresata"), QStringLiteral("Błąd w trakcie zmiany danych adresata."),
                            true, QString(), true);
    }
}

} // namespace AdresatEdycjaFM
