/*
 * Lets the user choose a printout's addressee and, with a report open, set its two signatories.
 * The dialog shows a copy of the dictionary, and after each edit Odswiez reads that copy again. OK
 * hands the choice on through the static OstatniAdresat and TekstAdresata of AdresaciJB, and the
 * signatories through the report module's tables. The free functions below the class find the
 * database and the module, decide whether to ask at all, and turn the outcome into 1 (set) or 2
 * (cancelled).
 */
#include "reports/framework/druk/TfrmAdresat.h"

#include "core/Konfiguracja.h"
#include "core/PrzelacznikIni.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/TAdresatEdycja.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAdresat::TfrmAdresat(AdresaciJB &adresaci, TdtmSprawJB *modul, bool drukujPodpisy, QWidget *parent)
    : QDialog(parent), m_adresaci(adresaci), m_modul(modul)
{
    setWindowTitle(QStringLiteral("Wybierz adresata sprawozdania: "));
    auto *u = new QVBoxLayout(this);
    dbgAdresat = new QListWidget(this);
    dbgAdresat->setObjectName(QStringLiteral("dbgAdresat"));
    dbgAdresat->setToolTip(QStringLiteral("F3 - szukaj..."));
    u->addWidget(new QLabel(QStringLiteral("Adresat"), this));
    u->addWidget(dbgAdresat, 1);
    u->addWidget(new QLabel(QStringLiteral("Pełny adres (łącznie z nazwą): "), this));
    dbmAdres = new QPlainTextEdit(this);
    dbmAdres->setObjectName(QStringLiteral("dbmAdres"));
    dbmAdres->setReadOnly(true);
    u->addWidget(dbmAdres);
    lblBrakAdresatow = new QLabel(QStringLiteral("Słownik adresatów jest pusty. Adresat nie jest wymagany: „OK” drukuje "
                                                 "sprawozdanie bez adresata, a „Dodaj” dopisuje adresata do słownika."),
                                  this);
    lblBrakAdresatow->setObjectName(QStringLiteral("lblBrakAdresatow"));
    lblBrakAdresatow->setWordWrap(true);
    u->addWidget(lblBrakAdresatow);
    auto *edycja = new QHBoxLayout;
    QPushButton *przyciskiEdycji[3] = {};
    int i = 0;
    for (const char *n : {"Dodaj", "Zmień", "Usuń"}) {
        auto *b = new QPushButton(QString::fromUtf8(n), this);
        b->setObjectName(QStringLiteral("btn") + QString::fromUtf8(n));
        edycja->addWidget(b);
        przyciskiEdycji[i++] = b;
    }
    edycja->addStretch(1);
    u->addLayout(edycja);

    PanelPodpisow = new QWidget(this);
    PanelPodpisow->setObjectName(QStringLiteral("PanelPodpisow"));
    auto *p = new QGridLayout(PanelPodpisow);
    cbDrukujPodpisy = new QCheckBox(QStringLiteral("Drukuj podpisy"), PanelPodpisow);
    p->addWidget(cbDrukujPodpisy, 0, 0, 1, 2);
    auto *lSkarbnik = new QLabel(QStringLiteral("Główny Księgowy / Skarbnik"), PanelPodpisow);
    auto *lPrzew = new QLabel(QStringLiteral("Kierownik jednostki / Przewodniczący Zarządu"), PanelPodpisow);
    SKARBNIK = new QLineEdit(PanelPodpisow);
    PRZEWZARZ = new QLineEdit(PanelPodpisow);
    p->addWidget(lSkarbnik, 1, 0);
    p->addWidget(lPrzew, 1, 1);
    p->addWidget(SKARBNIK, 2, 0);
    p->addWidget(PRZEWZARZ, 2, 1);
    m_podpisy = {lSkarbnik, lPrzew, SKARBNIK, PRZEWZARZ};
    u->addWidget(PanelPodpisow);

    auto *dol = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *anuluj = new QPushButton(QStringLiteral("An&uluj"), this);
    anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    dol->addStretch(1);
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    dol->addStretch(1);
    u->addLayout(dol);

    // The row is checked because clearing the list reports row -1, which empties the address.
    connect(dbgAdresat, &QListWidget::currentRowChanged, this, [this](int r) {
        dbmAdres->setPlainText(r >= 0 && r < m_lista.size() ? m_lista.at(r).ADRES : QString());
    });
    connect(przyciskiEdycji[0], &QPushButton::clicked, this, &TfrmAdresat::Dodaj);
    connect(przyciskiEdycji[1], &QPushButton::clicked, this, &TfrmAdresat::Zmien);
    connect(przyciskiEdycji[2], &QPushButton::clicked, this, &TfrmAdresat::Usun);
    connect(ok, &QPushButton::clicked, this, &TfrmAdresat::OK);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // "clicked" is not sent for setChecked, so the constructor calls UstawDostepnosc itself at its
    // end.
    connect(cbDrukujPodpisy, &QCheckBox::clicked, this, &TfrmAdresat::UstawDostepnosc);

    // Signatories belong to a report, so a module with a closed or empty header table counts as no
    // report.
    const bool sesja = m_modul && m_modul->MemSprawozd->active() && !m_modul->MemSprawozd->isEmpty();
    if (drukujPodpisy && sesja) {
        // A report of the buffer starts with the box ticked; another one takes the module's flag,
        // which OK writes back.
        cbDrukujPodpisy->setChecked(m_modul->TrybBufora || m_modul->DrukujPodpisy);
        // The signatories have to be read from the store before the fields below are filled from
        // their table.
        m_modul->JBSprawozdPodpisyWczytaj(-2);
        db::MemTable *pod = m_modul->MemSprawozdPodpisy;
        if (pod->active() && !pod->isEmpty()) {
            SKARBNIK->setText(pod->fieldByName(QStringLiteral("SKARBNIK")).asString());
            PRZEWZARZ->setText(pod->fieldByName(QStringLiteral("PRZEWZARZ")).asString());
        }
    } else {
        // With a report open but no signatories to print the module is kept, so OK still sets its
        // DrukujPodpisy to false; without a report it is dropped, and the later methods need to
        // test only the pointer.
        m_modul = sesja ? m_modul : nullptr;
        cbDrukujPodpisy->setChecked(false);
        PanelPodpisow->setVisible(false);
        // OK reads this mark instead of the panel's visibility, which also depends on whether the
        // dialog itself is on screen.
        PanelPodpisow->setProperty("ukryty", true);
    }
    UstawDostepnosc();
    Odswiez(AdresaciJB::OstatniAdresat);
}

void TfrmAdresat::Odswiez(int IDTF)
{
    // The copy is renewed before the widget is cleared, because the row handler set up in the
    // constructor reads m_lista while the widget changes.
    m_lista = m_adresaci.Lista();
    dbgAdresat->clear();
    // Row -1 means no selection. With the IDTFs 3, 7 and 9 a search for 7 ends on row 1, and one
    // for 5 stays on row 0.
    int wiersz = m_lista.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_lista.size(); ++i) {
        dbgAdresat->addItem(m_lista.at(i).ADRESAT);
        if (m_lista.at(i).IDTF == IDTF)
            wiersz = i;
    }
    dbgAdresat->setCurrentRow(wiersz);
    // Set directly as well, so the address is right even when the selected row brings no change
    // signal.
    dbmAdres->setPlainText(wiersz >= 0 ? m_lista.at(wiersz).ADRES : QString());
    lblBrakAdresatow->setVisible(m_lista.isEmpty());
}

Adresat TfrmAdresat::Biezacy() const
{
    const int r = dbgAdresat->currentRow();
    return r >= 0 && r < m_lista.size() ? m_lista.at(r) : Adresat{};
}

void TfrmAdresat::Dodaj()
{
    const QString nazwa = AdresatEdycjaFM::DodajAdresata(m_adresaci, this);
    // Keeps the previous selection first; if no row bears the returned name, that selection stays.
    // Among equal names the first row is taken.
    Odswiez(Biezacy().IDTF);
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista.at(i).ADRESAT == nazwa) {
            dbgAdresat->setCurrentRow(i);
            break;
        }
}

void TfrmAdresat::Zmien()
{
    const Adresat a = Biezacy();
    // IDTF 0 stands for no selected row, so there is nothing to change.
    if (a.IDTF == 0)
        return;
    AdresatEdycjaFM::ZmienAdresata(m_adresaci, this, a.IDTF, a.ADRESAT, a.ADRES);
    // The same IDTF finds the addressee again even if the new name moved it to another row.
    Odswiez(a.IDTF);
}

void TfrmAdresat::Usun()
{
    const Adresat a = Biezacy();
    if (a.IDTF == 0)
        return;
    // "No" is the default button, and an answer other than "Yes" leaves the dictionary as it is.
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Usunąć adresata: \"") + a.ADRESAT + QStringLiteral("\"?"),
                                    ui::Button::Yes | ui::Button::No, ui::Button::No)
        != ui::Button::Yes)
        return;
    m_adresaci.Usun(a.IDTF);
    // Once the row is gone its IDTF is not found, and the selection falls to the first row.
    Odswiez(a.IDTF);
}

void TfrmAdresat::OK()
{
    // An empty dictionary gives an empty addressee here, which is how a printout without one is
    // confirmed.
    const Adresat a = Biezacy();
    AdresaciJB::OstatniAdresat = a.IDTF;
    AdresaciJB::TekstAdresata = a.ADRES;
    if (m_modul) {
        m_modul->DrukujPodpisy = cbDrukujPodpisy->isChecked();
        if (!PanelPodpisow->property("ukryty").toBool() && cbDrukujPodpisy->isChecked()) {
            db::MemTable *pod = m_modul->MemSprawozdPodpisy;
            if (pod->active()) {
                // The table holds one row of signatories for the report: the first entry creates
                // it, later ones change it.
                if (pod->isEmpty())
                    pod->append();
                else
                    pod->edit();
                pod->fieldByName(QStringLiteral("SKARBNIK")).setValue(SKARBNIK->text());
                pod->fieldByName(QStringLiteral("PRZEWZARZ")).setValue(PRZEWZARZ->text());
                pod->post();
                // Written with the same argument the constructor reads with, so the next opening
                // finds these names.
                m_modul->JBSprawozdPodpisyZapisz(-2);
            }
        }
    }
    accept();
}

void TfrmAdresat::UstawDostepnosc()
{
    // The order of the tests matters: without a module there is no header table to read the
    // approval date DATAZAK from.
    bool mozna = m_modul && cbDrukujPodpisy->isChecked()
        && !NaglowkiSprawozdan::Zatwierdzona(m_modul->MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate());
    // The user's right is asked for only when the other conditions hold. A session without a
    // permission function counts as having no right.
    if (mozna) {
        const KontekstSesji k = m_modul->Kontekst();
        mozna = k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    }
    for (QWidget *w : m_podpisy)
        w->setEnabled(mozna);
}

namespace {

// The dictionary lives in DB_JB.
db::Database *bazaSlownikow()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    return m ? m->DB_JB.get() : nullptr;
}

bool drukujPodpisyWKonfiguracji()
{
    return PrzelacznikIni::Tak(Konfiguracja().Ini.czytaj(QStringLiteral("Druk"), QStringLiteral("DrukujPodpisy")));
}

// Shows the chooser over the given dictionary. A fault is reported and returned as 2, so callers
// see it as a cancelled choice and need no handler of their own.
int wybierz(AdresaciJB &adresaci, TdtmSprawJB *modul, bool drukujPodpisy)
{
    try {
        ui::BusyCursor kursor;
        TfrmAdresat okno(adresaci, modul, drukujPodpisy);
        // The busy cursor covers the reading done in the constructor; it has to end before the
        // dialog waits for the user.
        kursor.restore();
        return PokazModalnie(okno) == QDialog::Accepted ? 1 : 2;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("fmAdresat.AdresatGet"), QString(), true, QString(), true);
        return 2;
    }
}

} // namespace

namespace fmAdresat {

int AdresatGet()
{
    db::Database *baza = bazaSlownikow();
    if (!baza)
        return 2;
    // The dialog keeps a reference to this local object, which works because wybierz returns only
    // after the modal dialog has closed.
    AdresaciJB adresaci(*baza);
    return wybierz(adresaci, dtmSprawJB(), drukujPodpisyWKonfiguracji());
}

} // namespace fmAdresat

int AdresatDomyslny(bool zawszePytaj, const QString &okres, AdresaciJB &adresaci, TdtmSprawJB *modul, bool drukujPodpisy)
{
    // A period code such as "1" skips the question; an empty code or one starting with a letter
    // leads to the chooser. This path sets the text alone, so OstatniAdresat still points to the
    // user's last choice for the next dialog.
    if (!zawszePytaj && !okres.isEmpty() && okres.at(0).isDigit()) {
        AdresaciJB::TekstAdresata = AdresaciJB::TekstRIO(adresaci.MiejsceRIO());
        return 1;
    }
    return wybierz(adresaci, modul, drukujPodpisy);
}

int AdresatDomyslny(bool zawszePytaj)
{
    db::Database *baza = bazaSlownikow();
    if (!baza)
        return 2;
    AdresaciJB adresaci(*baza);
    TdtmSprawJB *modul = dtmSprawJB();
    // Stays empty without an open report, and an empty period makes the overload above ask.
    QString okres;
    if (modul && modul->MemSprawozd->active() && !modul->MemSprawozd->isEmpty())
        okres = modul->MemSprawozd->fieldByName(QStringLiteral("OKRES")).asString();
    return AdresatDomyslny(zawszePytaj, okres, adresaci, modul, drukujPodpisyWKonfiguracji());
}
