/*
 * The window behind this code runs one of four exports, chosen by the current tab, over the sums
 * that EksportObcy counts. PokazEksportObcy fills the session data and opens the window; wykonaj
 * copies the controls into UstawieniaObcy, counts the rows, writes the files and hands the rows to
 * the grid. The rows live in m_wiersze, shared by wykonaj and pokazWiersze, and are replaced on a
 * run. For Sigid a second window lets the user pick units and returns them as comma separated
 * text, which wykonaj turns back into numbers.
 */
#include "dispatch/EksportObcyOkno.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/fmCzekajObliczenia.h"
#include "core/uOkresy.h"
#include "dispatch/ArchiwumSesji.h"
#include "platform/base/Errors.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wysylka {

// The marks are also compared as text: pokazWiersze colours a cell red when it holds the cross, so
// the two strings must differ.
const QString OknoEksportuObcego::kTik = QStringLiteral("✓");
const QString OknoEksportuObcego::kKrzyz = QStringLiteral("✗");

namespace {
// The values are tab indexes and must follow the order of the addTab calls in the constructor,
// since wykonaj and zmianaZakladki compare them with currentIndex.
enum Zakladka { Otago = 0, Pk = 1, Tsoft = 2, Sigid = 3 };
}

OknoEksportuObcego::OknoEksportuObcego(db::Database &baza, SesjaObcy sesja, QWidget *parent)
    : QDialog(parent), m_baza(baza), m_s(std::move(sesja))
{
    setObjectName(QStringLiteral("frmExpObce"));
    setWindowTitle(QStringLiteral("Eksport danych do innych systemów"));
    resize(960, 620);
    auto *l = new QVBoxLayout(this);

    tabs = new QTabWidget(this);
    auto *otago = new QWidget(tabs);
    auto *fo = new QFormLayout(otago);
    edKategoria = new QLineEdit(otago);
    edNumer = new QLineEdit(otago);
    fo->addRow(QStringLiteral("Kategoria zadania"), edKategoria);
    fo->addRow(QStringLiteral("Numer dowodu"), edNumer);
    tabs->addTab(otago, QStringLiteral("Eksport OTAGO"));
    // PK and TSOFT have no settings of their own, but their empty pages must stay, or the indexes
    // of the tabs after them would shift.
    tabs->addTab(new QWidget(tabs), QStringLiteral("Eksport PK"));
    tabs->addTab(new QWidget(tabs), QStringLiteral("Eksport TSOFT"));
    auto *sigid = new QWidget(tabs);
    auto *fs = new QHBoxLayout(sigid);
    btnJB = new QPushButton(QStringLiteral("FiltrJB"), sigid);
    // In a QDialog a push button is auto-default, so Enter in a line edit could press it; each
    // button of this window turns that off.
    btnJB->setAutoDefault(false);
    edListaJB = new QLineEdit(sigid);
    edListaJB->setObjectName(QStringLiteral("edListaJB"));
    fs->addWidget(btnJB);
    fs->addWidget(edListaJB, 1);
    tabs->addTab(sigid, QStringLiteral("Sigid"));
    // The picker opens with nothing chosen, and its result replaces the text rather than adding to
    // it. Leaving it other than by OK empties the list, and an empty list means no restriction in
    // ZapiszSigid.
    connect(btnJB, &QPushButton::clicked, this, [this] {
        OknoFiltruJB f(m_baza, m_s.rok, m_s.okres, this);
        if (PokazModalnie(f) == QDialog::Accepted)
            edListaJB->setText(f.wybrane());
        else
            edListaJB->clear();
    });
    l->addWidget(tabs);

    auto *gora = new QHBoxLayout;
    auto *jednostki = new QGroupBox(QStringLiteral("Jednostki"), this);
    auto *lj = new QVBoxLayout(jednostki);
    rbWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), jednostki);
    rbAktualna = new QRadioButton(QStringLiteral("Aktualna"), jednostki);
    rbWszystkie->setChecked(true);
    lj->addWidget(rbWszystkie);
    lj->addWidget(rbAktualna);
    gora->addWidget(jednostki);

    auto *okresy = new QGroupBox(QStringLiteral("Okresy sprawozdawcze: "), this);
    auto *fk = new QFormLayout(okresy);
    lblAktualny = new QLabel(m_s.nazwaOkresu + QStringLiteral(" ") + m_s.rok, okresy);
    cbPoprzedni = new QComboBox(okresy);
    // The period code travels as item data and is what wykonaj reads; the visible text is for the
    // user only.
    for (const QString &kod : KodyOkresowPoprzednich(m_s.numer))
        cbPoprzedni->addItem(uOkresy::NazwaOkresu(kod) + QStringLiteral(" ") + m_s.rok, kod);
    // Empty item data stands for the start of the year, and wykonaj recognises that choice by it.
    cbPoprzedni->addItem(kStanPoczatkowy, QString());
    // Index 0 is the nearest earlier period, or the start of the year when no earlier period was
    // added.
    cbPoprzedni->setCurrentIndex(0);
    fk->addRow(QStringLiteral("Aktualny"), lblAktualny);
    fk->addRow(QStringLiteral("Poprzedni"), cbPoprzedni);
    gora->addWidget(okresy);

    auto *pliki = new QGroupBox(this);
    auto *fp = new QFormLayout(pliki);
    edData = new QDateEdit(m_s.koniec.isValid() ? m_s.koniec : QDate::currentDate(), pliki);
    edData->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    lblData = new QLabel(QStringLiteral("Data do nazwy pliku"), pliki);
    fp->addRow(lblData, edData);
    auto *folder = new QHBoxLayout;
    edFolder = new QLineEdit(m_s.folder, pliki);
    auto *btnFolder = new QPushButton(QStringLiteral("..."), pliki);
    btnFolder->setAutoDefault(false);
    folder->addWidget(edFolder, 1);
    folder->addWidget(btnFolder);
    fp->addRow(QStringLiteral("Ścieżka do plików wynikowych"), folder);
    gora->addWidget(pliki, 1);
    l->addLayout(gora);
    connect(btnFolder, &QPushButton::clicked, this, [this] {
        // The path is shown with native separators and turned back to Qt's form in wykonaj;
        // without a chosen folder the old text stays.
        if (const auto f = ui::dialogs().folderName({QStringLiteral("Ścieżka do plików wynikowych"), edFolder->text()}))
            edFolder->setText(QDir::toNativeSeparators(*f));
    });

    auto *wynik = new QGroupBox(QStringLiteral("Nazwa pliku"), this);
    auto *lw = new QHBoxLayout(wynik);
    lblDochody = new QLabel(wynik);
    lblWydatki = new QLabel(wynik);
    lblSumy = new QLabel(wynik);
    lw->addWidget(lblDochody);
    lw->addWidget(lblWydatki);
    lw->addStretch();
    lw->addWidget(lblSumy);
    wynik->setVisible(false);
    l->addWidget(wynik);

    // The 20 headings must keep the order of the list built in pokazWiersze, which fills the cells
    // by position.
    grid = new QTableWidget(0, 20, this);
    grid->setObjectName(QStringLiteral("Grid1"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Identyfikator"), QStringLiteral("Identyf. OTAGO"),
                                     QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("SUMD1"), QStringLiteral("SUMD2"),
                                     QStringLiteral("SUMW1"), QStringLiteral("SUMW2"), QStringLiteral("Dochody"),
                                     QStringLiteral("Wydatki"), QStringLiteral("Dp"), QStringLiteral("Da"), QStringLiteral("Wp"),
                                     QStringLiteral("Wa"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                     QStringLiteral("ID_RACHUNKU"), QStringLiteral("CZAST")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    l->addWidget(grid, 1);

    auto *dol = new QHBoxLayout;
    btnWykonaj = new QPushButton(QStringLiteral("&Wykonaj"), this);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnWykonaj->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);
    dol->addWidget(btnWykonaj);
    dol->addStretch();
    dol->addWidget(btnZamknij);
    l->addLayout(dol);
    connect(btnWykonaj, &QPushButton::clicked, this, &OknoEksportuObcego::wykonaj);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the tabs and labels exist: adding the first page to a QTabWidget emits
    // currentChanged, and the slot uses lblData, edData and lblSumy.
    connect(tabs, &QTabWidget::currentChanged, this, &OknoEksportuObcego::zmianaZakladki);
    m_wynikBox = wynik;
}

// Only the sums line is cleared here; the grid and the file names keep the last run's content
// until the next one.
void OknoEksportuObcego::zmianaZakladki()
{
    // The file date names no TSOFT file; the sums belong to the tab that made them.
    const bool tsoft = tabs->currentIndex() == Tsoft;
    lblData->setVisible(!tsoft);
    edData->setVisible(!tsoft);
    lblSumy->clear();
}

// Counting and writing happen inside the try block, showing after it. A failure is carried out in
// blad, so the message opens only once the wait object is gone.
void OknoEksportuObcego::wykonaj()
{
    UstawieniaObcy u;
    u.rok = m_s.rok;
    u.okres = m_s.okres;
    u.okresPoprzedni = cbPoprzedni->currentData().toString();
    // Zero means every unit, so the session's unit is passed only when "Aktualna" is chosen.
    u.idJbAktualna = rbAktualna->isChecked() ? m_s.idJbAktualna : 0;
    u.data = edData->date();
    u.folder = QDir::fromNativeSeparators(edFolder->text().trimmed());
    u.kategoria = edKategoria->text();
    u.numerDowodu = edNumer->text();
    const bool stanPoczatkowy = u.okresPoprzedni.isEmpty();
    // The empty text needs its own test, because QDir with an empty path means the current
    // directory, which would pass exists().
    if (u.folder.isEmpty() || !QDir(u.folder).exists()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Katalog \"%1\" na pliki wynikowe nie istnieje.").arg(edFolder->text()));
        return;
    }
    // The last result is dropped before the run, so a failed one cannot stand beside old file
    // names or rows.
    m_wynikBox->setVisible(false);
    m_wiersze.clear();
    QStringList nazwy;
    QString blad;
    {
        fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("Proszę czekać - trwa generowanie plików do eksportu"));
        try {
            EksportObcy e(m_baza, u);
            switch (tabs->currentIndex()) {
            case Otago:
                // The rows are stored before the files are written, so when writing fails the grid
                // still shows what was counted.
                m_wiersze = e.LiczSumyJB();
                nazwy = e.ZapiszOTAGO(m_wiersze);
                break;
            case Pk:
                m_wiersze = e.LiczSumyPK(false);
                nazwy = e.ZapiszPK(m_wiersze);
                break;
            case Sigid: {
                QList<int> wybrane;
                // The list is parsed before any sum is counted, so a wrong entry stops the run
                // early. "12,,15" gives 12 and 15 because empty parts are skipped; "12,x" throws,
                // and so does a part made only of spaces.
                for (const QString &t : edListaJB->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const int id = t.trimmed().toInt(&ok);
                    if (!ok)
                        throw EConvertError(QStringLiteral("Lista jednostek \"%1\" zawiera \"%2\", a nie identyfikator jednostki.")
                                                .arg(edListaJB->text(), t.trimmed()));
                    wybrane << id;
                }
                const SumySigid s = e.LiczSumySigid();
                // The rows are copied into the form the grid shows; name and foreign identifier
                // stay empty and czast stays 0. The grid gets the rows of all counted units, as
                // `wybrane` narrows only the files.
                for (const SumaSigid &r : s.wiersze) {
                    WierszObcy w;
                    w.idJb = r.idJb;
                    w.regon = r.regon;
                    w.dzial = r.dzial;
                    w.rozdzial = r.rozdzial;
                    // Paragraph "401" with fourth digit "0" becomes "4010", the form WierszObcy
                    // uses.
                    w.par = r.par + r.par4;
                    w.sumd1 = r.sumd1;
                    w.sumd2 = r.sumd2;
                    w.sumw1 = r.sumw1;
                    w.sumw2 = r.sumw2;
                    m_wiersze << w;
                }
                nazwy = e.ZapiszSigid(s, wybrane);
                break;
            }
            default:
                // The TSOFT tab lands here; true asks for the REGON padded to 14 characters.
                m_wiersze = e.LiczSumyPK(true);
                nazwy = e.ZapiszTSOFT(m_wiersze, m_s.szablonTsoft);
                break;
            }
        } catch (const Exception &ex) {
            blad = ex.message();
        } catch (const std::exception &ex) {
            blad = QString::fromLocal8Bit(ex.what());
        }
    }
    // Called on failure too, with whatever rows were counted before the error.
    pokazWiersze(stanPoczatkowy);
    if (!blad.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, blad);
        return;
    }
    lblDochody->setText(QStringLiteral("[DOCHODY] ") + nazwy.value(0));
    lblWydatki->setText(QStringLiteral("[WYDATKI] ") + nazwy.value(1));
    if (tabs->currentIndex() == Otago) {
        double d = 0, w = 0;
        // Only partial reports enter these totals. They add amounts already rounded per row: two
        // rows of 0.125 give 0.12 + 0.12 = 0.24, not 0.25.
        for (const WierszObcy &r : std::as_const(m_wiersze))
            if (r.czast != 0) {
                d += r.dochody();
                w += r.wydatki();
            }
        lblSumy->setText(QStringLiteral("Sumy dla cząstkowych: Suma dochodów %1, Suma wydatków %2")
                             .arg(EksportObcy::TekstKwoty(d), EksportObcy::TekstKwoty(w)));
    } else {
        lblSumy->clear();
    }
    m_wynikBox->setVisible(true);
}

// Rebuilds the grid from m_wiersze. The D and W marks look at the rounded difference, while Dp,
// Da, Wp and Wa ask whether the sums themselves are above zero. With SUMD1 = SUMD2 = 100 the
// revenue is 0, so D is a red cross and "Dochody" is pink, yet Dp and Da are ticks.
void OknoEksportuObcego::pokazWiersze(bool stanPoczatkowy)
{
    grid->setRowCount(int(m_wiersze.size()));
    const QColor czerwony(Qt::red), jasnoczerwony(255, 200, 200), rozowy(255, 192, 203);
    auto liczba = [](double v) { return QString::number(v, 'f', 2); };
    auto znak = [](bool t) { return t ? kTik : kKrzyz; };
    for (int i = 0; i < m_wiersze.size(); ++i) {
        const WierszObcy &r = m_wiersze.at(i);
        const double d = r.dochody(), w = r.wydatki();
        // The colouring below addresses columns by number (2 the foreign identifier, 3 and 4 the D
        // and W marks, 9 and 10 the amounts), so moving an entry means changing those numbers and
        // the headings. With the start of the year as the earlier period, Dp and Wp are ticked
        // whatever the sums.
        const QStringList k = {r.urzad, QString::number(r.idJb), r.idObcy, znak(d != 0), znak(w != 0), liczba(r.sumd1),
                               liczba(r.sumd2), liczba(r.sumw1), liczba(r.sumw2), liczba(d), liczba(w),
                               znak(stanPoczatkowy || r.sumd1 > 0), znak(r.sumd2 > 0), znak(stanPoczatkowy || r.sumw1 > 0),
                               znak(r.sumw2 > 0), r.dzial, r.rozdzial, r.par, r.idRachunku, QString::number(r.czast)};
        for (int c = 0; c < k.size(); ++c) {
            auto *it = new QTableWidgetItem(k.at(c));
            if ((c == 3 || c == 4) && k.at(c) == kKrzyz)
                it->setBackground(czerwony);
            else if (c == 2 && r.idObcy.isEmpty())
                it->setBackground(jasnoczerwony);
            else if ((c == 9 && d == 0) || (c == 10 && w == 0))
                it->setBackground(rozowy);
            // The table takes ownership of the item and deletes the one it replaces.
            grid->setItem(i, c, it);
        }
    }
}

// Lists the units of the given year and period once, sorted by name, with the identifier in column
// 1, where przelacz reads it. Units are chosen by double click; the ordinary row selection has no
// effect on the result.
OknoFiltruJB::OknoFiltruJB(db::Database &baza, const QString &rok, const QString &okres, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFiltrJB"));
    setWindowTitle(QStringLiteral("frmFiltrJB"));
    resize(480, 420);
    auto *l = new QVBoxLayout(this);
    grid = new QTableWidget(0, 2, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("NAZWA"), QStringLiteral("ID_JB")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    db::Statement st(baza, QStringLiteral("SELECT DISTINCT JBOBS.ID_JB, JBOBS.NAZWA FROM JBOBS WHERE ROK = ? AND OKRES = ? "
                                          "ORDER BY JBOBS.NAZWA"));
    st.bindAll({rok, okres});
    st.exec();
    while (st.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(st.value(1).toString().trimmed()));
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(st.value(0).toInt())));
    }
    l->addWidget(grid);
    auto *dol = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addStretch();
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    l->addLayout(dol);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { przelacz(r); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Toggles a unit: the first double click adds its identifier, the next removes it. Clicking 7, 3
// and 7 again leaves only 3. The identifiers keep the order in which they were added.
void OknoFiltruJB::przelacz(int wiersz)
{
    const QString id = grid->item(wiersz, 1)->text();
    const bool wybrana = !m_wybrane.contains(id);
    if (wybrana)
        m_wybrane << id;
    else
        m_wybrane.removeAll(id);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->item(wiersz, c)->setBackground(wybrana ? QColor(0, 255, 0) : QColor());
}

// The comma is the separator on which wykonaj splits the list, so the two must change together.
QString OknoFiltruJB::wybrane() const
{
    return m_wybrane.join(QLatin1Char(','));
}

// Does nothing without an open unit database. Otherwise it gathers the session's year, period,
// unit and paths, and returns when the window is closed.
void PokazEksportObcy(const KontekstSesji &k)
{
    db::Database *baza = StanSesji().DB_JB;
    if (!baza)
        return;
    const UstawieniaArchiwum a = UstawieniaArchiwumSesji(k);
    SesjaObcy s;
    s.rok = a.okres.rok;
    s.okres = a.okres.kod;
    s.nazwaOkresu = uOkresy::NazwaOkresu(s.okres);
    s.koniec = a.okres.koniec.isValid() ? a.okres.koniec : uOkresy::KoniecOkresu(s.rok, s.okres);
    // Position in the string plus one: "D" is at index 4 and gets 5, the last code "4" gets 16. A
    // non-null number from S_OKRESNR replaces it; a missing row leaves it as it is.
    s.numer = int(QStringLiteral("ABC1DEF2GHI3JKL4").indexOf(s.okres)) + 1;
    try {
        db::Statement st(*baza, QStringLiteral("SELECT NUMER FROM S_OKRESNR WHERE OKRES = ?"));
        st.bindAll({s.okres});
        st.exec();
        if (st.next() && !st.value(0).isNull())
            s.numer = st.value(0).toInt();
    } catch (const Exception &) {
        // the order of the codes stands for the dictionary
    }
    s.idJbAktualna = StanSesji().ID_JB;
    s.folder = QDir::toNativeSeparators(k.Ustawienia->PathArch);
    s.szablonTsoft = QDir(k.Ustawienia->PathData).filePath(QStringLiteral("Obroty.DBF"));
    // The wait cursor covers only the building of the window and is restored before the user can
    // work in it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OknoEksportuObcego okno(*baza, s, ui::mainWindow());
    QApplication::restoreOverrideCursor();
    PokazModalnie(okno);
}

} // namespace wysylka
