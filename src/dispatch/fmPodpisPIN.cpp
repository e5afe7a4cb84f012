/*
 * Asks for a signing profile, a PIN and the authorisation tick, and returns the answer as plain
 * data. Zapytaj converts the service's profiles, runs the dialog modally and takes the answer
 * through wybor. The combo box is filled in the order of m_profile, so its index is also the index
 * of the profile.
 */
#include "dispatch/fmPodpisPIN.h"

#include "core/ui/PokazModalnie.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wysylka {

// The parameter is moved into m_profile, so the body has to read the member and not the emptied
// parameter.
TfrmPodpisPIN::TfrmPodpisPIN(QList<podpis::ProfilPodpisu> profile, QWidget *parent)
    : QDialog(parent), m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("frmPodpisPIN"));
    setWindowTitle(QStringLiteral("Podaj PIN"));
    auto *l = new QVBoxLayout(this);
    auto *etProfil = new QLabel(QStringLiteral("Wybierz profil podpisu"), this);
    cbProfil = new QComboBox(this);
    cbProfil->setObjectName(QStringLiteral("cbProfil"));
    etProfil->setBuddy(cbProfil);
    for (const podpis::ProfilPodpisu &p : m_profile)
        cbProfil->addItem(p.nazwa);
    auto *etPin = new QLabel(QStringLiteral("Podaj PIN"), this);
    edPin = new QLineEdit(this);
    edPin->setObjectName(QStringLiteral("edPin"));
    edPin->setEchoMode(QLineEdit::Password);
    etPin->setBuddy(edPin);
    chkUpowaznienie = new QCheckBox(QStringLiteral("Podpis z upoważnienia "), this);
    lblNazwa = new QLabel(this);
    lblRola = new QLabel(this);
    l->addWidget(etProfil);
    l->addWidget(cbProfil);
    l->addWidget(etPin);
    l->addWidget(edPin);
    l->addWidget(chkUpowaznienie);
    l->addWidget(lblNazwa);
    l->addWidget(lblRola);
    auto *dol = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addStretch();
    dol->addWidget(btnOK);
    dol->addWidget(btnAnuluj);
    l->addLayout(dol);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the combo box is filled, so adding the profiles does not trigger it.
    // The labels therefore need the direct call below, which also covers an empty list, where no
    // index ever changes.
    connect(cbProfil, &QComboBox::currentIndexChanged, this, [this] { pokazProfil(); });
    if (cbProfil->count() > 0)
        cbProfil->setCurrentIndex(0);
    pokazProfil();
    edPin->setFocus();
}

void TfrmPodpisPIN::pokazProfil()
{
    const int i = cbProfil->currentIndex();
    // Without profiles the index is -1, and the labels show their captions alone.
    const bool jest = i >= 0 && i < m_profile.size();
    lblNazwa->setText(QStringLiteral("Nazwa: ") + (jest ? m_profile[i].podpisujacy : QString()));
    lblRola->setText(QStringLiteral("Rola: ") + (jest ? m_profile[i].rola : QString()));
}

WyborPodpisu TfrmPodpisPIN::wybor() const
{
    WyborPodpisu w;
    const int i = cbProfil->currentIndex();
    if (i >= 0 && i < m_profile.size()) {
        w.profil = m_profile[i];
        w.nazwa = m_profile[i].podpisujacy;
        w.rola = m_profile[i].rola;
    }
    // The result is Accepted only after OK, so a PIN typed before cancelling stays behind.
    if (result() == QDialog::Accepted)
        w.pin = edPin->text();
    w.zUpowaznienia = chkUpowaznienie->isChecked();
    return w;
}

std::optional<ui::PinAnswer> TfrmPodpisPIN::Zapytaj(const ui::PinRequest &pytanie)
{
    QList<podpis::ProfilPodpisu> profile;
    for (const ui::SigningProfile &p : pytanie.profiles) {
        podpis::ProfilPodpisu profil;
        // Only these three fields are carried over; the others keep their defaults.
        profil.nazwa = p.name;
        profil.podpisujacy = p.signer;
        profil.rola = p.role;
        profile << profil;
    }
    TfrmPodpisPIN dialog(profile, ui::mainWindow());
    if (PokazModalnie(dialog) != QDialog::Accepted)
        return std::nullopt;
    const WyborPodpisu w = dialog.wybor();
    // The index counts in the order of the request's profiles: the second of three gives 1. With
    // no profiles it is -1, while the PIN and the tick are still returned.
    return ui::PinAnswer{profile.isEmpty() ? -1 : dialog.cbProfil->currentIndex(), w.pin, w.zUpowaznienia};
}

} // namespace wysylka
