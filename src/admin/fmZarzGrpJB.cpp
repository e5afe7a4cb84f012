/*
 * Shows unit groups in an upper table and the members of the current group in a lower one, and
 * runs the actions on them. ZarzadzanieGrupami opens the data module, fills the window and runs it
 * modally; the module has to outlive the window, because the window reads and deletes through
 * modul(). Row r of the upper table is m_grupy[r], and Biezaca turns the selection into that
 * record. Handlers that change groups set Zmiany and reload the list; ZamknijClick acts on the
 * flag once, at the end.
 */
#include "admin/fmZarzGrpJB.h"

#include "admin/dmZarzGrpJB.h"
#include "admin/dmWykazJB.h"
#include "admin/fmWizAddGrpJB.h"
#include "core/ui/PokazModalnie.h"
#include "core/ui/SzerokoscListy.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// pole is the key looked up in a row's map and naglowek the UTF-8 caption; a key that the map
// lacks gives an empty cell.
struct Kolumna {
    const char *pole;
    const char *naglowek;
};
const Kolumna kolumnyGrup[] = {
    {"ID_JB", "Identyfikator"}, {"URZAD", "Nazwa grupy"}, {"TYP_JB", "Typ"}, {"DPOCZ", "Data pocz."}, {"DKON", "Data końca"},
};
const Kolumna kolumnyJednostek[] = {
    {"ID_JB", "Identyfikator"}, {"NAZWA", "Nazwa jednostki sprawozdawczej"}, {"EDYCJA", "Edycja"}, {"MIEJSC", "Miejscowość"},
    {"ULICA", "Ulica"},         {"KODPOCZ", "Kod poczt."},                    {"POCZTA", "Poczta"}, {"REGON", "Regon"},
    {"REGON_2", "REGON cd."},   {"WK", "WK"},                                 {"PK", "PK"},         {"GK", "GK"},
    {"GT", "GT"},               {"PT", "PT"},                                 {"DPOCZ", "Data pocz."}, {"DKON", "Data końca"},
};

// NULL and absent values become empty text; a date is written day first, so 2004-01-31 gives
// 31.01.2004; other values are trimmed.
QString wyswietl(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString().trimmed();
}

// N is deduced from the array, so the column count and the captions can't drift apart. The table
// belongs to rodzic.
template <std::size_t N>
QTableWidget *siatka(QWidget *rodzic, const char *nazwa, const Kolumna (&kolumny)[N])
{
    auto *t = new QTableWidget(0, int(N), rodzic);
    t->setObjectName(QLatin1String(nazwa));
    QStringList naglowki;
    for (const Kolumna &k : kolumny)
        naglowki << QString::fromUtf8(k.naglowek);
    t->setHorizontalHeaderLabels(naglowki);
    // Each column at least as wide as its caption.
    t->resizeColumnsToContents();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

// Takes the same column array as siatka got for this table. The row count is set first, since
// setItem needs an existing cell; setItem deletes the item it replaces, so refilling leaves no old
// items behind.
template <std::size_t N>
void wypelnij(QTableWidget *t, const QList<QVariantMap> &wiersze, const Kolumna (&kolumny)[N])
{
    t->setRowCount(int(wiersze.size()));
    for (int r = 0; r < wiersze.size(); ++r)
        for (std::size_t c = 0; c < N; ++c)
            t->setItem(r, int(c), new QTableWidgetItem(wyswietl(wiersze[r].value(QLatin1String(kolumny[c].pole)))));
    // The identifier and the name whole, within the screen.
    const int ekran = t->screen() ? t->screen()->availableGeometry().width() : 1024;
    SzerokoscListy::KolumnyDoTresci(*t, 2, ekran - 80);
}

} // namespace

namespace fmZarzGrpJB {

bool ZarzadzanieGrupami()
{
    ui::BusyCursor kursor;
    if (!dmZarzGrpJB::CreateDmZarzGrpJB())
        return false;
    // Declared before the window, so it is destroyed after it: the module is freed last, also when
    // an exception leaves this function.
    struct Zwolnij {
        ~Zwolnij() { dmZarzGrpJB::FreeDmZarzGrpJB(); }
    } zwolnij;
    TfrmZarzGrpJB okno;
    okno.OdswiezListe();
    // The modal loop starts next; without this the busy cursor would stay on for as long as the
    // window is open.
    kursor.restore();
    return PokazModalnie(okno) == QDialog::Accepted;
}

} // namespace fmZarzGrpJB

TfrmZarzGrpJB::TfrmZarzGrpJB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZarzGrpJB"));
    setWindowTitle(QStringLiteral("Zarządzanie grupami"));
    auto *uklad = new QVBoxLayout(this);
    auto *naglowek = new QLabel(QStringLiteral("Dodawanie i modydfikacja danych o grupach"), this);
    QFont gruba = naglowek->font();
    gruba.setBold(true);
    naglowek->setFont(gruba);
    uklad->addWidget(naglowek);
    uklad->addWidget(new QLabel(QStringLiteral("Przyciski formatki umożliwiają dodawanie, usunięcie, modyfikację danych o grupach "), this));
    uklad->addWidget(new QLabel(QStringLiteral("Grupy"), this));
    grdGrupy = siatka(this, "grdGrupy", kolumnyGrup);
    uklad->addWidget(grdGrupy, 1);
    uklad->addWidget(new QLabel(QStringLiteral("Jednostki w grupie"), this));
    grdJednostki = siatka(this, "grdJednostki", kolumnyJednostek);
    uklad->addWidget(grdJednostki, 1);

    auto *dol = new QHBoxLayout;
    // Fills the member passed by reference and appends to the row, so the order of the calls below
    // is the order on screen. With autoDefault off, Enter in a table doesn't press a button.
    auto przycisk = [this, dol](QPushButton *&p, const char *nazwa, const QString &napis) {
        p = new QPushButton(napis, this);
        p->setObjectName(QLatin1String(nazwa));
        p->setAutoDefault(false);
        dol->addWidget(p);
    };
    przycisk(btnDodaj, "btnDodaj", QStringLiteral("Dodaj grupę"));
    przycisk(btnZmien, "btnZmien", QStringLiteral("Zmień dane grupy"));
    przycisk(btnCzlonkowie, "btnCzlonkowie", QStringLiteral("Dodaj/Usuń jednostki"));
    przycisk(btnUsun, "btnUsun", QStringLiteral("Usuń grupę"));
    przycisk(btnWykaz, "btnWykaz", QStringLiteral("Wykaz grup"));
    dol->addStretch();
    przycisk(btnZamknij, "btnZamknij", QStringLiteral("&Zamknij"));
    uklad->addLayout(dol);

    // Wraps a handler so that its exception ends in ObsluzBlad instead of escaping into Qt's event
    // loop. Only the pointer kontekst is kept, so it has to be a string literal.
    auto bezpiecznie = [this](const char *kontekst, void (TfrmZarzGrpJB::*f)()) {
        return [this, kontekst, f] {
            try {
                (this->*f)();
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmZarzGrpJB.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    connect(btnDodaj, &QPushButton::clicked, this, bezpiecznie("btnDodajClick", &TfrmZarzGrpJB::DodajClick));
    connect(btnZmien, &QPushButton::clicked, this, bezpiecznie("btnZmienClick", &TfrmZarzGrpJB::ZmienClick));
    connect(btnCzlonkowie, &QPushButton::clicked, this, bezpiecznie("btnCzlonkowieClick", &TfrmZarzGrpJB::CzlonkowieClick));
    connect(btnUsun, &QPushButton::clicked, this, bezpiecznie("btnUsunClick", &TfrmZarzGrpJB::UsunClick));
    connect(btnWykaz, &QPushButton::clicked, this, bezpiecznie("btnWykazClick", &TfrmZarzGrpJB::WykazClick));
    connect(btnZamknij, &QPushButton::clicked, this, bezpiecznie("btnZamknijClick", &TfrmZarzGrpJB::ZamknijClick));
    // Fires for a move between columns of one row too, and then reads the same members again.
    connect(grdGrupy, &QTableWidget::currentCellChanged, this, [this] {
        try {
            pokazCzlonkow();
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TfrmZarzGrpJB.Grupy"), QString(), true, QString(), true);
        }
    });
}

TfrmZarzGrpJB::~TfrmZarzGrpJB() = default;

TdtmZarzGrpJB &TfrmZarzGrpJB::modul() const
{
    TdtmZarzGrpJB *m = dmZarzGrpJB::dtmZarzGrpJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Moduł zarządzania grupami JB nie jest otwarty"));
    return *m;
}

void TfrmZarzGrpJB::OdswiezListe(int id)
{
    m_grupy = modul().Grupy();
    {
        // Refilling and selecting would emit currentCellChanged and read members midway; the
        // single call after the block replaces that.
        const QSignalBlocker blokada(grdGrupy);
        wypelnij(grdGrupy, m_grupy, kolumnyGrup);
        // An absent id or 0 leaves row 0. With groups 5, 9, 12 and id 9 the loop stops at row 1;
        // an empty list gives -1 and no selection.
        int biezacy = m_grupy.isEmpty() ? -1 : 0;
        for (int r = 0; r < m_grupy.size(); ++r)
            if (id > 0 && m_grupy[r].value(QStringLiteral("ID_JB")).toInt() == id) {
                biezacy = r;
                break;
            }
        if (biezacy >= 0)
            grdGrupy->setCurrentCell(biezacy, 0);
    }
    pokazCzlonkow();
}

// Correct only while the table rows keep the order of m_grupy, so the table must not be sorted on
// its own. Returns a copy, which callers can still use after a reload.
QVariantMap TfrmZarzGrpJB::Biezaca() const
{
    const int r = grdGrupy->currentRow();
    return r >= 0 && r < m_grupy.size() ? m_grupy[r] : QVariantMap();
}

void TfrmZarzGrpJB::pokazCzlonkow()
{
    const QVariantMap g = Biezaca();
    wypelnij(grdJednostki, g.isEmpty() ? QList<QVariantMap>() : modul().JednostkiGrupy(g.value(QStringLiteral("ID_JB")).toInt()),
             kolumnyJednostek);
}

void TfrmZarzGrpJB::DodajClick()
{
    fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Dodanie);
    Zmiany = true;
    // The id is read before the reload, so the selection returns to the group that was current,
    // not to the new one; 0, on an empty list, means the first row.
    OdswiezListe(Biezaca().value(QStringLiteral("ID_JB")).toInt());
}

void TfrmZarzGrpJB::ZmienClick()
{
    const QVariantMap g = Biezaca();
    if (g.isEmpty())
        return;
    if (fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Zmiana, g))
        Zmiany = true;
    OdswiezListe(g.value(QStringLiteral("ID_JB")).toInt());
}

void TfrmZarzGrpJB::CzlonkowieClick()
{
    const QVariantMap g = Biezaca();
    if (g.isEmpty())
        return;
    if (fmWizAddGrpJB::EdytujGrupe(fmWizAddGrpJB::Czlonkowie, g))
        Zmiany = true;
    OdswiezListe(g.value(QStringLiteral("ID_JB")).toInt());
}

void TfrmZarzGrpJB::WykazClick()
{
    TRaportJB raport;
    {
        // The busy cursor ends with this block, before DrukujRaport takes over; a false result
        // prints nothing.
        ui::BusyCursor klepsydra;
        if (!dmWykazJB::PrzygotujWykazGrup(raport, modul()))
            return;
    }
    ZDutils::DrukujRaport(raport, 2, 1, false);
}

void TfrmZarzGrpJB::UsunClick()
{
    const QVariantMap g = Biezaca();
    if (g.isEmpty())
        return;
    using namespace ZDutils;
    if (KomunikatX(QStringLiteral("Czy chcesz usunąć grupę ") + wyswietl(g.value(QStringLiteral("URZAD")))
                       + QStringLiteral("? Spowoduje to usunięcie wszystkich sprawozdań zbiorczych dla danej grupy."),
                   KomunikatFlaga::Potwierdzenie | KomunikatFlaga::TakNie)
        != KomunikatWynik::Tak)
        return;
    // Set before the deletion: if UsunGrupe throws, closing with the button still refreshes the
    // unit lists.
    Zmiany = true;
    {
        ui::BusyCursor kursor;
        modul().UsunGrupe(g.value(QStringLiteral("ID_JST")).toInt(), g.value(QStringLiteral("ID_JB")).toInt(),
                          g.value(QStringLiteral("HISTORIA")).toInt());
    }
    OdswiezListe();
}

void TfrmZarzGrpJB::ZamknijClick()
{
    // accept() comes last: if the refresh throws, the wrapper reports it, the window stays open
    // and Zmiany stays set, so the button can be tried again.
    if (Zmiany) {
        ui::BusyCursor kursor;
        modul().OdswiezJednostkiWOkresach();
    }
    accept();
}
