/*
 * Shows the electronic signatures of one report in a modal window, where the user can sign, look
 * at a certificate or delete a signature. OknoEPodpis makes the signing module and the window; the
 * window leaves signing and deleting to that module and then reads the list again. The header is
 * read first because it gives the report type that reading the signatures and signing depend on.
 * Odswiez fills m_podpisy and the grid in the same order, so a row number is also the index of its
 * signature, and the certificate and delete buttons rely on that.
 */
#include "dispatch/fmPodpis.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wysylka {

namespace {
// The busy cursor of a scope.
struct Klepsydra {
    // Qt keeps override cursors on a stack, so a set needs exactly one restore. The destructor
    // gives it on the exception path out of OknoEPodpis as well.
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};

QLabel *wartosc(QWidget *rodzic)
{
    auto *l = new QLabel(rodzic);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

TfrmPodpis::TfrmPodpis(TdtmPodpis &modul, int idSpraw, QWidget *parent) : QDialog(parent), m_modul(modul), m_idSpraw(idSpraw)
{
    setObjectName(QStringLiteral("frmPodpis"));
    setWindowTitle(QStringLiteral("Podpis elektroniczny"));
    resize(760, 420);
    auto *l = new QVBoxLayout(this);
    auto *naglowek = new QFormLayout;
    lblSprawozdanie = wartosc(this);
    lblOkres = wartosc(this);
    lblDzien = wartosc(this);
    lblWersja = wartosc(this);
    naglowek->addRow(QStringLiteral("Sprawozdanie:"), lblSprawozdanie);
    naglowek->addRow(QStringLiteral("za:"), lblOkres);
    naglowek->addRow(QStringLiteral("z dnia:"), lblDzien);
    naglowek->addRow(QStringLiteral("wersja:"), lblWersja);
    l->addLayout(naglowek);
    l->addWidget(new QLabel(QStringLiteral(" Lista podpisów: "), this));

    // The eight columns follow the order of the enum Kolumna. The labels here and the row values
    // in Odswiez are matched to it by position only, so a new column has to be added in all three
    // places.
    grid = new QTableWidget(0, 8, this);
    grid->setObjectName(QStringLiteral("gridPodpisy"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Rola"), QStringLiteral("Podpisujący"),
                                     QStringLiteral("Kwalifikowany?"), QStringLiteral("Z upoważnienia"),
                                     QStringLiteral("Data podpisu"), QStringLiteral("Status weryfikacji"),
                                     QStringLiteral("Wystawca")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setColumnWidth(KRola, 150);
    grid->setColumnWidth(KPodpisujacy, 150);
    grid->setColumnWidth(KUpowaznienie, 64);
    grid->setColumnWidth(KData, 92);
    // Hidden columns are still filled, so the positions in the enum stay valid.
    for (int k : {KNazwa, KStatus, KWystawca})
        grid->setColumnHidden(k, true);
    l->addWidget(grid, 1);

    auto *dol = new QHBoxLayout;
    btnWeryfikuj = new QPushButton(QStringLiteral("Weryfikuj"), this);
    // Never shown by this class, though it is wired below to the same work as the certificate
    // button.
    btnWeryfikuj->setVisible(false);
    btnPodpisz = new QPushButton(QStringLiteral("&Podpisz"), this);
    btnCertyfikat = new QPushButton(QStringLiteral("Pokaż &certyfikat"), this);
    btnUsun = new QPushButton(QStringLiteral("&Usuń podpis"), this);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    for (QPushButton *b : {btnWeryfikuj, btnPodpisz, btnCertyfikat, btnUsun, btnZamknij}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them and start signing or deleting.
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    // Index 1 is the place just after btnWeryfikuj, so the four visible buttons are pushed to the
    // right edge.
    dol->insertStretch(1);
    l->addLayout(dol);

    // A failure of a button's work is reported as the program reports one.
    auto przycisk = [this](QPushButton *b, void (TfrmPodpis::*praca)(), const char *kontekst) {
        connect(b, &QPushButton::clicked, this, [this, praca, kontekst] {
            // Qt does not support exceptions passing through its event dispatch, so whatever the
            // work throws has to end inside the slot.
            try {
                (this->*praca)();
            } catch (...) {
                ZDutils::ObsluzBlad(QString::fromLatin1(kontekst), QString(), true, QString(), true);
            }
        });
    };
    przycisk(btnPodpisz, &TfrmPodpis::Podpisz, "TfrmPodpis.btnPodpiszClick");
    przycisk(btnCertyfikat, &TfrmPodpis::PokazCertyfikat, "TfrmPodpis.btnCertyfikatClick");
    przycisk(btnWeryfikuj, &TfrmPodpis::PokazCertyfikat, "TfrmPodpis.btnWeryfikujClick");
    przycisk(btnUsun, &TfrmPodpis::UsunPodpis, "TfrmPodpis.btnUsunClick");
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    // Sets m_typ, which the Odswiez after it needs to choose the part of the report; swapped, the
    // first list would be read with an empty type.
    pokazNaglowek();
    Odswiez();
}

// An invalid date switches the date rule off. The signatures are read from the module again, not
// just repainted.
void TfrmPodpis::UstawDateGraniczna(const QDate &data)
{
    m_granica = data;
    Odswiez();
}

// Turns off greying by date only; signatures of a replaced version stay grey.
void TfrmPodpis::UstawBezWyszarzania(bool bez)
{
    m_bezWyszarzania = bez;
    Odswiez();
}

QString TfrmPodpis::OpisWersji(int wersja, const QDate &dataZak)
{
    // Approval is tested first and hides the number: version 2 reads "zatwierdzone" once approved
    // and "korekta 2" before that. Of the unapproved ones, -1 reads "brak" and 0 "pierwotne".
    if (NaglowkiSprawozdan::Zatwierdzona(dataZak))
        return QStringLiteral("zatwierdzone");
    if (wersja < 0)
        return QStringLiteral("brak");
    if (wersja == 0)
        return QStringLiteral("pierwotne");
    return QStringLiteral("korekta ") + QString::number(wersja);
}

void TfrmPodpis::pokazNaglowek()
{
    const NaglowekPodpisu n = m_modul.Naglowek(m_idSpraw);
    m_typ = n.typ;
    QString nazwa;
    uRTUtilsJB::NazwaSprawozdania(n.typ, nazwa, false);
    // A type without a known name is shown by its raw code, so the field does not stay blank.
    lblSprawozdanie->setText(nazwa.isEmpty() ? n.typ : nazwa);
    // The year is expected as its last two digits: "24" becomes "2024 roku".
    lblOkres->setText(uOkresy::NazwaOkresu(n.okres) + QStringLiteral(" 20") + n.rok + QStringLiteral(" roku"));
    lblDzien->setText(n.datSkw.isValid() ? n.datSkw.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    lblWersja->setText(OpisWersji(n.wersja, n.dataZak));
}

void TfrmPodpis::Odswiez()
{
    // Taken before the rows are removed, because setRowCount(0) loses the current row.
    const int bylo = biezacy();
    // A report signed in parts shows the signatures of its first.
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(m_typ.trimmed());
    // A type without a description and a type without parts both pass an empty part here.
    m_podpisy = m_modul.Podpisy(m_idSpraw, o ? o->czesciPodpisu.value(0) : QString());
    grid->setUpdatesEnabled(false);
    grid->setRowCount(0);
    for (const EPodpis &p : m_podpisy) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        // The values stand in the order of the enum Kolumna, since the loop below uses the
        // position in this list as the column number.
        const QStringList w{p.nazwa,
                            p.rola,
                            p.podpisujacy,
                            p.kwalifikowany ? QStringLiteral("Tak") : QStringLiteral("Nie"),
                            p.zUpowaznienia ? QStringLiteral("Tak") : QStringLiteral("Nie"),
                            p.dataPodpisu.isValid() ? p.dataPodpisu.toString(QStringLiteral("yyyy-MM-dd")) : QString(),
                            p.nazwaWeryfikacji,
                            p.wystawca};
        // A signature of a version a later load replaced is greyed as well.
        const bool szary = p.wczesniejszaWersja
                           || (!m_bezWyszarzania && m_granica.isValid() && p.dataPodpisu.isValid() && p.dataPodpisu.date() < m_granica);
        // The date rule compares days, not times: with a limit of 2024-03-10 a signature of
        // 2024-03-09 is grey and one made at any hour of 2024-03-10 is not. A signature without a
        // valid date is not greyed by it.
        for (int k = 0; k < w.size(); ++k) {
            auto *it = new QTableWidgetItem(w[k]);
            if (p.wczesniejszaWersja)
                it->setToolTip(QString::fromUtf8(kOpisWczesniejszejWersji));
            if (k == KKwalifikowany)
                it->setTextAlignment(Qt::AlignCenter);
            if (szary) {
                it->setForeground(QColor(128, 128, 128));
                it->setBackground(QColor(192, 192, 192));
            }
            // The grid takes ownership of the item and deletes it when the rows are cleared.
            grid->setItem(r, k, it);
        }
    }
    grid->setUpdatesEnabled(true);
    // Keeps the selection near its old place. After deleting the last of five rows, bylo is 4 and
    // four rows remain, so row 3 is selected; with no row before, -1 becomes row 0.
    if (grid->rowCount() > 0)
        grid->selectRow(qBound(0, bylo, grid->rowCount() - 1));
}

int TfrmPodpis::biezacy() const
{
    return grid ? grid->currentRow() : -1;
}

void TfrmPodpis::Podpisz()
{
    // The module shows the hourglass while it exports and signs, not while
    // the user types the PIN.
    m_modul.PodpiszSprawozdanie(m_idSpraw, TdtmPodpis::WCzesciach(m_typ));
    // Skipped when signing throws; the grid then keeps the list it had.
    Odswiez();
}

void TfrmPodpis::PokazCertyfikat()
{
    // The row is -1 when nothing is current, so the range is checked before it serves as an index
    // into m_podpisy.
    const int r = biezacy();
    if (r < 0 || r >= m_podpisy.size())
        return;
    m_modul.WeryfikujPodpis(m_podpisy[r].idEPodpis);
}

void TfrmPodpis::UsunPodpis()
{
    const int r = biezacy();
    if (r < 0 || r >= m_podpisy.size())
        return;
    const QString nazwa = m_podpisy[r].nazwa.trimmed();
    ui::MessageRequest q;
    q.caption = QStringLiteral("POTWIERDZENIE");
    q.icon = ui::Icon::Question;
    q.buttons = {ui::Button::Yes, ui::Button::No};
    // Both Enter and Escape answer No, so a signature is deleted only by a deliberate Yes.
    q.defaultButton = ui::Button::No;
    q.escapeButton = ui::Button::No;
    q.text = nazwa.isEmpty() ? QStringLiteral("Usunąć wybrany podpis?")
                             : QStringLiteral("Usunąć wybrany podpis: \"%1\"?").arg(nazwa);
    if (ui::dialogs().messageBox(q) != ui::Button::Yes)
        return;
    // Has to come before Odswiez, which replaces m_podpisy and may leave r pointing at another
    // signature.
    m_modul.UsunPodpis(m_podpisy[r].idEPodpis);
    Odswiez();
    // Without signatures the report's XML goes too: the next signature
    // exports the report afresh.
    if (m_podpisy.isEmpty()) {
        // Reached only when the list just read is empty. Greyed signatures are in that list too,
        // so a single one of them is enough to skip this step.
        m_modul.UsunPodpisy(m_idSpraw);
        Odswiez();
    }
    grid->setFocus();
}

namespace fmPodpis {

// True means that the window was shown and closed, not that anything was signed. Without a
// database it returns false silently; an exception is reported first and then gives false.
bool OknoEPodpis(const KontekstSesji &k, int idSpraw, const QString &, bool bezWyszarzania, const QDate &granica)
{
    db::Database *baza = StanSesji().DB_JB;
    if (!baza)
        return false;
    try {
        // Declared outside the inner block so that the window outlives the hourglass. The module
        // below is destroyed before the window, so the window's destructor must not use m_modul.
        std::unique_ptr<TfrmPodpis> okno;
        TdtmPodpis modul(*baza, QDir(k.Ustawienia->PathMain).filePath(QStringLiteral("podpis.ini")));
        {
            // Covers the slow part only: the constructor and both setters each read the
            // signatures. The block ends before the modal loop, where the user needs the normal
            // cursor.
            Klepsydra klepsydra;
            okno = std::make_unique<TfrmPodpis>(modul, idSpraw, ui::mainWindow());
            okno->UstawBezWyszarzania(bezWyszarzania);
            okno->UstawDateGraniczna(granica);
        }
        PokazModalnie(*okno);
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("fmPodpis.OknoEPodpis"),
                            QStringLiteral("Błąd w trakcie działania okna podpisu elektronicznego."), true, QString(), true);
        return false;
    }
}

} // namespace fmPodpis

} // namespace wysylka
