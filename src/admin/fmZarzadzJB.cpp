/*
 * Lists the unit versions, shows the current one's details below the table and runs the actions on
 * it. m_wiersze holds the rows in table order; Biezaca takes the three-part key from it and
 * pokazBiezaca the details. The foreign identifier is the one field edited in place: zapiszIdObcy
 * writes it when the row changes and at the start of each action, before m_wiersze can be
 * replaced. The four wizard actions end in poKreatorze, which collects Zmiany and
 * ZmienioneJednostki; ZamknijClick hands the collected ids to the module.
 */
#include "admin/fmZarzadzJB.h"

#include "admin/dmWykazJB.h"
#include "admin/fmWizDodajJB.h"
#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <algorithm>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct KolumnaZarzadzJB {
    const char *pole;
    const char *naglowek;
};
// ID_OBCY is read from the same rows but has no column here; pokazBiezaca shows it in the edit
// field.
const KolumnaZarzadzJB kolumny[] = {
    {"ID_JB", "Identyfikator"}, {"URZAD", "Nazwa jednostki sprawozdawczej"}, {"EDYCJA", "Edycja"}, {"MIEJSC", "Miejscowość"},
    {"ULICA", "Ulica"},         {"KODPOCZ", "Kod poczt."},                   {"POCZTA", "Poczta"}, {"REGON", "REGON"},
    {"REGON_2", "REGON cd."},   {"WK", "WK"},                                {"PK", "PK"},         {"GK", "GK"},
    {"GT", "GT"},               {"PT", "PT"},                                {"TYP_JB", "Typ"},    {"DPOCZ", "Data pocz."},
    {"DKON", "Data końca"},     {"PROCENTUDZIALU", "Procent udziału"},       {"NAZWA_S", "Nazwa skrócona"},
};

// NULL and absent values give empty text, dates the form 31.01.2004, doubles two decimals with a
// comma: 12.5 becomes 12,50. A number that arrives as another type is only turned into text and
// trimmed.
QString wyswietlZarzadzJB(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString().trimmed();
}

} // namespace

namespace fmZarzadzJB {

bool ZarzadzanieJednostkami()
{
    ui::BusyCursor kursor;
    // Declared before the window, so it outlives it; when it tests false, no window is shown.
    dmZarzadzJB::Uzycie uzycie;
    if (!uzycie)
        return false;
    TfrmZarzadzJB okno;
    okno.OdswiezListe();
    kursor.restore();
    return PokazModalnie(okno) == QDialog::Accepted;
}

} // namespace fmZarzadzJB

TfrmZarzadzJB::TfrmZarzadzJB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZarzadzJB"));
    setWindowTitle(QStringLiteral("Zarządzanie Jednostkami"));
    auto *uklad = new QVBoxLayout(this);
    auto *naglowek = new QLabel(QStringLiteral("Dodawanie i modydfikacja danych o jednostkach sprawozdawczych"), this);
    QFont gruba = naglowek->font();
    gruba.setBold(true);
    naglowek->setFont(gruba);
    uklad->addWidget(naglowek);
    uklad->addWidget(new QLabel(QStringLiteral("Przyciski formatki umożliwiają dodawanie, usunięcie, modyfikację danych o jednostkach\n"
                                               "realizujących sprawozdania jednostkowe"),
                                this));

    grdJednostki = new QTableWidget(0, int(std::size(kolumny)), this);
    grdJednostki->setObjectName(QStringLiteral("grdJednostki"));
    QStringList naglowki;
    for (const KolumnaZarzadzJB &k : kolumny)
        naglowki << QString::fromUtf8(k.naglowek);
    grdJednostki->setHorizontalHeaderLabels(naglowki);
    // Each column at least as wide as its caption.
    grdJednostki->resizeColumnsToContents();
    grdJednostki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdJednostki->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdJednostki->setSelectionMode(QAbstractItemView::SingleSelection);
    grdJednostki->verticalHeader()->hide();
    uklad->addWidget(grdJednostki, 1);

    auto *szczegoly = new QGridLayout;
    auto etykieta = [this](const QString &t) { return new QLabel(t, this); };
    lblNazwa = etykieta({});
    lblIdent = etykieta({});
    lblOd = etykieta({});
    lblDo = etykieta({});
    lblRegon = etykieta({});
    chkED = new QCheckBox(QStringLiteral("Sprawozdania podlegają edycji"), this);
    chkED->setEnabled(false);
    edID_OBCY = new QLineEdit(this);
    edID_OBCY->setObjectName(QStringLiteral("edID_OBCY"));
    edID_OBCY->setMaxLength(15);
    // The unit's identifier in another system holds digits only, as the wizard takes it.
    edID_OBCY->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edID_OBCY));
    szczegoly->addWidget(etykieta(QStringLiteral("Nazwa:")), 0, 0);
    szczegoly->addWidget(lblNazwa, 0, 1, 1, 5);
    szczegoly->addWidget(etykieta(QStringLiteral("Ident:")), 1, 0);
    szczegoly->addWidget(lblIdent, 1, 1);
    szczegoly->addWidget(etykieta(QStringLiteral("Wpis obowiązuje w okresie od:")), 1, 2);
    szczegoly->addWidget(lblOd, 1, 3);
    szczegoly->addWidget(etykieta(QStringLiteral("do:")), 1, 4);
    szczegoly->addWidget(lblDo, 1, 5);
    szczegoly->addWidget(etykieta(QStringLiteral("REGON:")), 2, 0);
    szczegoly->addWidget(lblRegon, 2, 1);
    szczegoly->addWidget(chkED, 2, 2, 1, 2);
    szczegoly->addWidget(etykieta(QStringLiteral("Identyfikator obcy")), 2, 4);
    szczegoly->addWidget(edID_OBCY, 2, 5);
    uklad->addLayout(szczegoly);

    auto *dol = new QHBoxLayout;
    auto *sortowanie = new QGroupBox(QStringLiteral("Sortowanie"), this);
    auto *us = new QVBoxLayout(sortowanie);
    rbIdentyfikator = new QRadioButton(QStringLiteral("Identyfikator"), sortowanie);
    rbNazwa = new QRadioButton(QStringLiteral("Nazwa"), sortowanie);
    // Decides the first sort order: OdswiezListe asks only whether rbNazwa is checked, and
    // otherwise sorts by id_jb.
    rbIdentyfikator->setChecked(true);
    us->addWidget(rbIdentyfikator);
    us->addWidget(rbNazwa);
    dol->addWidget(sortowanie);
    auto przycisk = [this, dol](QPushButton *&p, const char *nazwa, const QString &napis, const QString &podpowiedz = {}) {
        p = new QPushButton(napis, this);
        p->setObjectName(QLatin1String(nazwa));
        // Keeps Enter, for instance after typing in edID_OBCY, from pressing one of the buttons.
        p->setAutoDefault(false);
        if (!podpowiedz.isEmpty())
            p->setToolTip(podpowiedz);
        dol->addWidget(p);
    };
    przycisk(btnDodaj, "btnDodaj", QStringLiteral("Dodaj jednostkę"));
    przycisk(btnZmien, "btnZmien", QStringLiteral("Zmień dane jednostki"), QStringLiteral("Poprawienie błędnych wpisów o jednostce."));
    przycisk(btnPrzeksztalc, "btnPrzeksztalc", QStringLiteral("Przekształcenie jednostki"),
             QStringLiteral("Zmiana formy prawnej jednostki, nazwy itp."));
    przycisk(btnLikwidacja, "btnLikwidacja", QStringLiteral("Likwidacja jednostki"),
             QStringLiteral("Wprowadzenie zapisu (daty) o likwidacji, zakończeniu działaności jednostki."));
    przycisk(btnUsun, "btnUsun", QStringLiteral("Usuń jednostkę"));
    przycisk(btnWykaz, "btnWykaz", QStringLiteral("Wykaz jednostek"));
    przycisk(btnUstawJb, "btnUstawJb", QStringLiteral("Ustaw jb "));
    przycisk(btnZamknij, "btnZamknij", QStringLiteral("&Zamknij"));
    uklad->addLayout(dol);

    // Turns a member function into a slot that reports exceptions through ObsluzBlad; one that
    // escaped would run into Qt's event loop. kontekst is kept as a bare pointer, so it has to be
    // a string literal.
    auto bezpiecznie = [this](const char *kontekst, void (TfrmZarzadzJB::*f)()) {
        return [this, kontekst, f] {
            try {
                (this->*f)();
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmZarzadzJB.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    connect(btnDodaj, &QPushButton::clicked, this, bezpiecznie("btnDodajClick", &TfrmZarzadzJB::DodajClick));
    connect(btnZmien, &QPushButton::clicked, this, bezpiecznie("btnZmienClick", &TfrmZarzadzJB::ZmienClick));
    connect(btnPrzeksztalc, &QPushButton::clicked, this, bezpiecznie("btnPrzeksztalcClick", &TfrmZarzadzJB::PrzeksztalcClick));
    connect(btnLikwidacja, &QPushButton::clicked, this, bezpiecznie("btnLikwidacjaClick", &TfrmZarzadzJB::LikwidacjaClick));
    connect(btnUsun, &QPushButton::clicked, this, bezpiecznie("btnUsunClick", &TfrmZarzadzJB::UsunClick));
    connect(btnWykaz, &QPushButton::clicked, this, bezpiecznie("btnWykazClick", &TfrmZarzadzJB::WykazClick));
    connect(btnUstawJb, &QPushButton::clicked, this, bezpiecznie("btnUstawJbClick", &TfrmZarzadzJB::UstawJbClick));
    connect(btnZamknij, &QPushButton::clicked, this, bezpiecznie("btnZamknijClick", &TfrmZarzadzJB::ZamknijClick));
    // Biezaca() is evaluated before the reload, so the same unit is current again in the new
    // order.
    auto sortuj = [this] {
        try {
            OdswiezListe(Biezaca().ID_JB);
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TfrmZarzadzJB.Sortowanie"), QString(), true, QString(), true);
        }
    };
    // clicked, not toggled: a switch toggles both radio buttons and would reload the list twice.
    connect(rbIdentyfikator, &QRadioButton::clicked, this, sortuj);
    connect(rbNazwa, &QRadioButton::clicked, this, sortuj);
    // Order matters: zapiszIdObcy still finds the row being left in m_wierszIdObcego, and
    // pokazBiezaca then overwrites both the field and that index. It stands outside the try block,
    // so the details follow the selection even when saving failed.
    connect(grdJednostki, &QTableWidget::currentCellChanged, this, [this] {
        try {
            zapiszIdObcy();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TfrmZarzadzJB.ID_OBCY"), QString(), true, QString(), true);
        }
        pokazBiezaca();
    });
}

TfrmZarzadzJB::~TfrmZarzadzJB() = default;

TdtmZarzadzJB &TfrmZarzadzJB::modul() const
{
    TdtmZarzadzJB *m = dmZarzadzJB::dtmZarzadzJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Moduł zarządzania JB nie jest otwarty"));
    return *m;
}

void TfrmZarzadzJB::OdswiezListe(int id)
{
    // Must run before m_wiersze is replaced: m_wierszIdObcego is an index into the old list and
    // could point at another unit in the new one.
    zapiszIdObcy();
    m_wiersze = modul().ListaJednostek(rbNazwa->isChecked() ? QStringLiteral("URZAD") : QStringLiteral("id_jb"));
    // Holds to the end of the function: setRowCount and setCurrentCell could otherwise run the
    // currentCellChanged handler on a half-filled table. The closing pokazBiezaca does the display
    // work once.
    const QSignalBlocker blokada(grdJednostki);
    grdJednostki->setRowCount(int(m_wiersze.size()));
    int biezacy = m_wiersze.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_wiersze.size(); ++r) {
        for (int c = 0; c < int(std::size(kolumny)); ++c)
            grdJednostki->setItem(r, c, new QTableWidgetItem(wyswietlZarzadzJB(m_wiersze[r].value(QLatin1String(kolumny[c].pole)))));
        // Takes the first row with this id: biezacy stops being 0 at the first hit, so later rows
        // of the same unit are passed over. With ids 3, 7, 7 and id 7 the result is row 1; id 3 or
        // an absent id leaves row 0.
        if (id > 0 && biezacy == 0 && m_wiersze[r].value(QStringLiteral("ID_JB")).toInt() == id && r > 0)
            biezacy = r;
    }
    // Each column as wide as its caption and its values (a long name cut at a
    // third of the screen, to be read in the details below).
    grdJednostki->resizeColumnsToContents();
    // On a 1920-pixel screen the limit is 640; on a 540-pixel one a third would be 180, so 200
    // applies.
    const int najszersza = std::max(200, grdJednostki->screen()->availableGeometry().width() / 3);
    for (int c = 0; c < grdJednostki->columnCount(); ++c)
        grdJednostki->setColumnWidth(c, std::min(grdJednostki->columnWidth(c), najszersza));
    if (biezacy >= 0)
        grdJednostki->setCurrentCell(biezacy, 0);
    pokazBiezaca();
}

// The table row is used directly as an index into m_wiersze, so both must keep the same order.
// UsunClick and UstawJbClick recognise the missing row by ID_JB 0.
KluczWersjiJB TfrmZarzadzJB::Biezaca() const
{
    const int r = grdJednostki->currentRow();
    if (r < 0 || r >= m_wiersze.size())
        return {};
    const QVariantMap &w = m_wiersze[r];
    return {w.value(QStringLiteral("ID_JST")).toInt(), w.value(QStringLiteral("ID_JB")).toInt(), w.value(QStringLiteral("HISTORIA")).toInt()};
}

void TfrmZarzadzJB::pokazBiezaca()
{
    const int r = grdJednostki->currentRow();
    // An empty map stands in for a missing row, which blanks the labels, unticks the box and
    // clears the field.
    const QVariantMap w = r >= 0 && r < m_wiersze.size() ? m_wiersze[r] : QVariantMap();
    lblNazwa->setText(wyswietlZarzadzJB(w.value(QStringLiteral("URZAD"))));
    lblIdent->setText(wyswietlZarzadzJB(w.value(QStringLiteral("ID_JB"))));
    lblOd->setText(wyswietlZarzadzJB(w.value(QStringLiteral("DPOCZ"))));
    lblDo->setText(wyswietlZarzadzJB(w.value(QStringLiteral("DKON"))));
    lblRegon->setText(wyswietlZarzadzJB(w.value(QStringLiteral("REGON"))) + wyswietlZarzadzJB(w.value(QStringLiteral("REGON_2"))));
    chkED->setChecked(wyswietlZarzadzJB(w.value(QStringLiteral("EDYCJA"))) == QLatin1String("T"));
    edID_OBCY->setText(wyswietlZarzadzJB(w.value(QStringLiteral("ID_OBCY"))));
    // The flag separates typing from loading: zapiszIdObcy writes only modified text, so a value
    // just shown is not saved back.
    edID_OBCY->setModified(false);
    // Remembers whose identifier the field holds, because currentRow has already moved on when a
    // row change triggers the save; -1 means no row.
    m_wierszIdObcego = w.isEmpty() ? -1 : r;
}

// The foreign identifier typed in place is saved when another row is chosen.
void TfrmZarzadzJB::zapiszIdObcy()
{
    // Without typed text or a remembered row there is nothing to write, so repeated calls, as in
    // an action followed by OdswiezListe, cost nothing.
    if (m_wierszIdObcego < 0 || m_wierszIdObcego >= m_wiersze.size() || !edID_OBCY->isModified())
        return;
    QVariantMap &w = m_wiersze[m_wierszIdObcego];
    const QString nowy = edID_OBCY->text().trimmed();
    const KluczWersjiJB k{w.value(QStringLiteral("ID_JST")).toInt(), w.value(QStringLiteral("ID_JB")).toInt(),
                          w.value(QStringLiteral("HISTORIA")).toInt()};
    // Cleared ahead of the write, so when ZapiszWersje throws, the next call doesn't attempt the
    // same write again.
    edID_OBCY->setModified(false);
    // Blank text is passed on as a null value, not as an empty string.
    modul().ZapiszWersje(k, {{QStringLiteral("ID_OBCY"), nowy.isEmpty() ? QVariant() : QVariant(nowy)}});
    // Reached only after ZapiszWersje returns; keeps the row in memory in step, so coming back to
    // it shows the new value without a reload.
    w.insert(QStringLiteral("ID_OBCY"), nowy);
}

// Common end of the wizard actions. On success klucz chooses the row to stand on; after a cancel
// the list is still re-read and the current unit kept. Ids are appended without a duplicate check,
// so a unit edited twice is listed twice.
void TfrmZarzadzJB::poKreatorze(bool ok, const KluczWersjiJB &klucz, bool dopiszDoZmienionych)
{
    if (ok) {
        Zmiany = true;
        if (dopiszDoZmienionych)
            ZmienioneJednostki << klucz.ID_JB;
    }
    OdswiezListe(ok ? klucz.ID_JB : Biezaca().ID_JB);
}

void TfrmZarzadzJB::DodajClick()
{
    zapiszIdObcy();
    KluczWersjiJB k;
    // The wizard gets k to hand back a key; its ID_JB is what poKreatorze selects after the
    // reload.
    const bool ok = fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Dodanie, {}, &k);
    poKreatorze(ok, k, true);
}

void TfrmZarzadzJB::ZmienClick()
{
    zapiszIdObcy();
    KluczWersjiJB k;
    const bool ok = fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Zmiana, Biezaca(), &k);
    poKreatorze(ok, k, true);
}

void TfrmZarzadzJB::PrzeksztalcClick()
{
    zapiszIdObcy();
    KluczWersjiJB k;
    const bool ok = fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Przeksztalcenie, Biezaca(), &k);
    poKreatorze(ok, k, true);
}

void TfrmZarzadzJB::LikwidacjaClick()
{
    zapiszIdObcy();
    KluczWersjiJB k;
    const bool ok = fmWizDodajJB::EdytujJednostke(fmWizDodajJB::Likwidacja, Biezaca(), &k);
    // With false the closing step still runs, because Zmiany is set, but the id isn't added to
    // ZmienioneJednostki.
    poKreatorze(ok, k, false);
}

void TfrmZarzadzJB::WykazClick()
{
    zapiszIdObcy();
    TRaportJB raport;
    {
        // The list is read again in the chosen order, not taken from m_wiersze. The busy cursor
        // lasts for this block only, so it is gone when DrukujRaport starts.
        ui::BusyCursor klepsydra;
        if (!dmWykazJB::PrzygotujWykazJednostek(
                raport, modul().ListaJednostek(rbNazwa->isChecked() ? QStringLiteral("URZAD") : QStringLiteral("id_jb"))))
            return;
    }
    ZDutils::DrukujRaport(raport, 2, 1, false);
}

void TfrmZarzadzJB::UsunClick()
{
    zapiszIdObcy();
    const KluczWersjiJB k = Biezaca();
    // Covers the empty list, and makes the index below valid: a nonzero id comes only from a row
    // inside m_wiersze.
    if (k.ID_JB == 0)
        return;
    const int r = grdJednostki->currentRow();
    const QString nazwa = wyswietlZarzadzJB(m_wiersze[r].value(QStringLiteral("URZAD")));
    using namespace ZDutils;
    if (KomunikatX(QStringLiteral("Czy chcesz usunąć jednostkę ") + nazwa
                       + QStringLiteral("? Spowoduje to usunięcie wszystkich sprawozdań dla jednostki."),
                   KomunikatFlaga::Potwierdzenie | KomunikatFlaga::TakNie)
        != KomunikatWynik::Tak)
        return;
    {
        ui::BusyCursor kursor;
        modul().UsunJednostke(k);
    }
    Zmiany = true;
    // If another version of the unit is still listed, its row becomes current; otherwise the first
    // one does.
    OdswiezListe(k.ID_JB);
}

void TfrmZarzadzJB::UstawJbClick()
{
    zapiszIdObcy();
    const KluczWersjiJB k = Biezaca();
    if (k.ID_JB == 0)
        return;
    db::Database &b = modul().baza();
    // Updates first and inserts only when no row was touched, so a second ID_JB_ entry isn't
    // added. For unit 17 and no entry the update gives 0 and the insert stores 17; choosing 21
    // later changes that row to 21.
    if (db::execute(b, QStringLiteral("UPDATE CONF SET PARNUM=? WHERE KOD='ID_JB_'"), {k.ID_JB}) == 0)
        db::execute(b, QStringLiteral("INSERT INTO CONF (KOD, PARNUM) VALUES ('ID_JB_', ?)"), {k.ID_JB});
}

void TfrmZarzadzJB::ZamknijClick()
{
    zapiszIdObcy();
    // accept() comes after the rewrite: if PrzepiszZmienioneJednostki throws, the window stays
    // open with Zmiany still set and the ids still collected, so closing can be tried again.
    if (Zmiany) {
        ui::BusyCursor kursor;
        modul().PrzepiszZmienioneJednostki(ZmienioneJednostki);
    }
    accept();
}
