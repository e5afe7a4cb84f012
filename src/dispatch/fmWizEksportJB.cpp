/*
 * Leads the user through a wizard that collects the options of a report dispatch and then hands
 * them to a WysylkaEksportu object to carry out. EksportDanych builds that object, the mail module
 * and the environment from the session and shows the dialog modally. Leaving a page with Next
 * checks it, stores its choices in fields and picks the next page; entering a page fills it from
 * the database or from those fields. Opcje gathers fields and widgets into one structure, which
 * serves the file name, the report list, the summary and the sending alike.
 */
#include "dispatch/fmWizEksportJB.h"

#include "core/Konfiguracja.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/TProfile.h"
#include "core/ui/WizardNotebook.h"
#include "core/ZDutils/Komunikat.h"
#include "core/dmMainJB.h"
#include "core/ui/uPomoc.h"
#include "dispatch/ArchiwumSesji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace wysylka;
using namespace ZDutils::KomunikatFlaga;

namespace {

// Rows are filled in list order and sorting is not switched on, so a row number can serve as the
// index into the list behind the table. Opcje and the row handlers rely on this; switching sorting
// on would make them pick the wrong record.
QTableWidget *siatkaWizEksportu(QWidget *rodzic, const char *nazwa, const QStringList &kolumny)
{
    auto *t = new QTableWidget(0, int(kolumny.size()), rodzic);
    t->setObjectName(QLatin1String(nazwa));
    t->setHorizontalHeaderLabels(kolumny);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

void komorkaWizEksportu(QTableWidget *t, int w, int k, const QString &tekst)
{
    // The table owns the item and deletes the one it replaces.
    t->setItem(w, k, new QTableWidgetItem(tekst));
}

QString dataTekstWizEksportu(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString momentTekst(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

} // namespace

// The widgets must exist before UstawSposobWysylki sets them, so zbuduj comes first.
TfrmWizEksportJB::TfrmWizEksportJB(std::unique_ptr<WysylkaEksportu> wysylka, Srodowisko srodowisko, QWidget *parent)
    : QDialog(parent), m_wysylka(std::move(wysylka)), m_s(std::move(srodowisko))
{
    zbuduj();
    UstawSposobWysylki();
}

TfrmWizEksportJB::~TfrmWizEksportJB() = default;

// Pages are numbered by the order in which they are added, and the two caption lists near the end
// follow the same order. Moving or inserting a page means changing the captions, the page
// constants used in przedDalej and wejscie, and the page order together.
void TfrmWizEksportJB::zbuduj()
{
    setObjectName(QStringLiteral("frmWizEksportJB"));
    setWindowTitle(QStringLiteral("Eksport danych"));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;
    wzrdEksport = new TWizardNotebook(this);
    wzrdEksport->setObjectName(QStringLiteral("wzrdEksport"));

    // ---- page 0: kind, channel, group
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QHBoxLayout(s);
        auto *lewa = new QVBoxLayout;
        // Gives each radio button its position in the list as its id, and czytajOpcje later turns
        // that id into an option. The order of the texts is therefore part of the logic: putting a
        // new one in the middle would shift the meaning of those after it. The button group is
        // handed back through the reference g, the box as the return value.
        auto grupa = [&](const QString &tytul, const QStringList &pozycje, QButtonGroup *&g, QVBoxLayout *gdzie) {
            auto *gb = new QGroupBox(tytul, s);
            auto *gl = new QVBoxLayout(gb);
            g = new QButtonGroup(gb);
            for (int i = 0; i < pozycje.size(); ++i) {
                auto *rb = new QRadioButton(pozycje[i], gb);
                g->addButton(rb, i);
                gl->addWidget(rb);
            }
            gdzie->addWidget(gb);
            return gb;
        };
        gbRodzajEksportu = grupa(QStringLiteral("Rodzaj eksportu"),
                                 {QStringLiteral("Powtórka poprzedniej wysyłki"), QStringLiteral("Wysyłka całości"),
                                  QStringLiteral("Wysyłka sprawozdań nie wysłanych"), QStringLiteral("Wysyłka dla wybranej JB")},
                                 rgRodzajEksportu, lewa);
        gbRodzajEksportu->setObjectName(QStringLiteral("rgRodzajEksportu"));
        // One button must be checked from the start, since czytajOpcje converts the checked id
        // without a test for "none".
        rgRodzajEksportu->button(1)->setChecked(true);
        QGroupBox *gs = grupa(QStringLiteral("Sposób wysyłki"), {QStringLiteral("Dyskietka"), QStringLiteral("Poczta internetowa"),
                                                                 QStringLiteral("Serwer FTP")},
                              rgSposobWysylki, lewa);
        gs->setObjectName(QStringLiteral("rgSposobWysylki"));
        rbFtp = qobject_cast<QRadioButton *>(rgSposobWysylki->button(2));
        chkBestia = new QCheckBox(QStringLiteral("Kopiowanie do katalogów Besti@"), s);
        chkBestia->setObjectName(QStringLiteral("chkBestia"));
        // Nothing is copied anywhere unasked.
        chkBestia->setChecked(false);
        lewa->addWidget(chkBestia);
        lewa->addStretch();
        l->addLayout(lewa);
        auto *prawa = new QVBoxLayout;
        QGroupBox *gg = grupa(QStringLiteral("Rodzaj eksportu"),
                              {QStringLiteral("Sprawozdania podstawowe"), QStringLiteral("Sprawozdania RB50 i RBZZ"),
                               QStringLiteral("Sprawozdania PRBZ i PRBN - pliki ZIP"), QStringLiteral("Sprawozdania PRBZ i PRBN - pliki DBF"),
                               QStringLiteral("Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"),
                               QStringLiteral("Sprawozdania cząstkowe W"), QStringLiteral("Sprawozdania cząstkowe D")},
                              rgGrupa, prawa);
        gg->setObjectName(QStringLiteral("rgGrupa"));
        rgGrupa->button(0)->setChecked(true);
        // The buttons are hidden, not removed, so the ids of the others stay as GrupaZPozycji
        // expects them.
        if (!m_s.czastkowe) {
            // Without the partial reports of the installation their groups are not offered.
            rgGrupa->button(5)->hide();
            rgGrupa->button(6)->hide();
        }
        prawa->addStretch();
        l->addLayout(prawa, 1);
        // With a folder or mail (ids 0 and 1) the kind can be chosen, with FTP (id 2) it cannot.
        // idClicked comes from user clicks only, not from setChecked, so UstawSposobWysylki has to
        // set the enabled state itself.
        connect(rgSposobWysylki, &QButtonGroup::idClicked, this, [this](int id) { gbRodzajEksportu->setEnabled(id < 2); });
        wzrdEksport->addWidget(s);
    }
    // ---- page 1: the earlier dispatches
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QVBoxLayout(s);
        l->addWidget(new QLabel(QStringLiteral("Lista poprzednich wysyłek"), s));
        grdWysylki = siatkaWizEksportu(s, "grdWysylki", {QStringLiteral("Data"), QStringLiteral("Komentarz")});
        l->addWidget(grdWysylki);
        l->addWidget(new QLabel(QStringLiteral("Lista sprawozdań w poprzedniej wysyłace"), s));
        grdSprawozdaniaWysylki = siatkaWizEksportu(s, "grdSprawozdaniaWysylki",
                                        {QStringLiteral("Nazwa JB"), QStringLiteral("TYP SPRAWOZDANIA"), QStringLiteral("Wersja"), QStringLiteral("DATA")});
        l->addWidget(grdSprawozdaniaWysylki);
        // Shows the reports of the dispatch in the current row. Emptying the table reports row -1,
        // which the range test turns into an empty list instead of a read outside m_wysylki.
        connect(grdWysylki, &QTableWidget::currentCellChanged, this, [this](int w) {
            wypelnijListe(grdSprawozdaniaWysylki, w >= 0 && w < m_wysylki.size() ? m_wysylka->SprawozdaniaZdarzenia(m_wysylki[w].idZdarzenia)
                                                                                 : QList<WierszSprawozdania>(),
                          false);
        });
        wzrdEksport->addWidget(s);
    }
    // ---- page 2: the unit
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QVBoxLayout(s);
        l->addWidget(new QLabel(QStringLiteral("Lista JB"), s));
        grdJB = siatkaWizEksportu(s, "grdJB", {QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("REGON"), QStringLiteral("REGON cd.")});
        l->addWidget(grdJB);
        l->addWidget(new QLabel(QStringLiteral("Lista sprawozdań dla JB"), s));
        grdSprawozdaniaJB = siatkaWizEksportu(s, "grdSprawozdaniaJB",
                                   {QStringLiteral("Nazwa JB"), QStringLiteral("TYP SPRAWOZDANIA"), QStringLiteral("Wersja"), QStringLiteral("DATA")});
        l->addWidget(grdSprawozdaniaJB);
        // Works as on the page before: row 2 shows the reports of m_jednostki[2], and a row
        // outside the list empties the lower table.
        connect(grdJB, &QTableWidget::currentCellChanged, this, [this](int w) {
            wypelnijListe(grdSprawozdaniaJB, w >= 0 && w < m_jednostki.size() ? m_wysylka->SprawozdaniaJednostki(m_jednostki[w].idJb)
                                                                              : QList<WierszSprawozdania>(),
                          false);
        });
        wzrdEksport->addWidget(s);
    }
    // ---- page 3: the target folder
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QVBoxLayout(s);
        l->addWidget(new QLabel(QStringLiteral("Wybór katalogu"), s));
        auto *w = new QHBoxLayout;
        edKatalog = new QLineEdit(s);
        edKatalog->setObjectName(QStringLiteral("edKatalog"));
        SpeedButton1 = new QPushButton(QStringLiteral("..."), s);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in
        // the folder field could open the folder chooser.
        SpeedButton1->setAutoDefault(false);
        w->addWidget(edKatalog, 1);
        w->addWidget(SpeedButton1);
        l->addLayout(w);
        l->addWidget(new QLabel(QStringLiteral("Wybrany katalog:"), s));
        lblKatalog = new QLabel(s);
        lblKatalog->setObjectName(QStringLiteral("lblKatalog"));
        // A folder to start from: the user's own.
        edKatalog->setText(QDir::toNativeSeparators(QDir::homePath()));
        l->addWidget(lblKatalog);
        l->addStretch();
        connect(edKatalog, &QLineEdit::textChanged, this, [this] { pokazKatalog(); });
        connect(SpeedButton1, &QPushButton::clicked, this, [this] {
            ui::FolderRequest z;
            z.caption = QStringLiteral("Wybór katalogu");
            z.directory = edKatalog->text();
            // When the chooser returns no folder, the field keeps what it had. A chosen one goes
            // through textChanged and so updates the label as typing does.
            if (const auto k = ui::dialogs().folderName(z))
                edKatalog->setText(QDir::toNativeSeparators(*k));
        });
        wzrdEksport->addWidget(s);
    }
    // ---- page 4: e-mail
    {
        auto *s = new QWidget(wzrdEksport);
        auto *f = new QFormLayout(s);
        edOd = new QLineEdit(s);
        edOd->setObjectName(QStringLiteral("edOd"));
        edOd->setReadOnly(true);
        edDo = new QLineEdit(s);
        edDo->setObjectName(QStringLiteral("edDo"));
        edTematStaly = new QLineEdit(s);
        edTematStaly->setObjectName(QStringLiteral("edTematStaly"));
        edTematStaly->setReadOnly(true);
        // Tab passes over this field, as its text is not typed: wejscie puts the file name here,
        // and Opcje joins it with the editable part of the subject.
        edTematStaly->setFocusPolicy(Qt::NoFocus);
        edTemat = new QLineEdit(QStringLiteral("MarvesaSystem"), s);
        edTemat->setObjectName(QStringLiteral("edTemat"));
        auto *t = new QHBoxLayout;
        t->addWidget(edTematStaly);
        t->addWidget(edTemat, 1);
        edZalacznik = new QLineEdit(s);
        edZalacznik->setObjectName(QStringLiteral("edZalacznik"));
        edZalacznik->setReadOnly(true);
        edZalacznik->setFocusPolicy(Qt::NoFocus);
        mmTresc = new QPlainTextEdit(s);
        mmTresc->setObjectName(QStringLiteral("mmTresc"));
        mmTresc->setTabChangesFocus(true);
        f->addRow(QStringLiteral("Od:"), edOd);
        f->addRow(QStringLiteral("Do:"), edDo);
        f->addRow(QStringLiteral("Temat:"), t);
        f->addRow(QStringLiteral("Załącznik:"), edZalacznik);
        f->addRow(QStringLiteral("Treść:"), mmTresc);
        wzrdEksport->addWidget(s);
    }
    // ---- page 5: the reports to send
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QVBoxLayout(s);
        // Captions a person reads, the quarter and the report date as the statutory lists title them.
        grdSprawozdania = siatkaWizEksportu(s, "grdSprawozdania",
                                 {QStringLiteral("Typ sprawozdania"), QStringLiteral("Rok"), QStringLiteral("KWARTAŁ"), QStringLiteral("Nazwa JB"),
                                  QStringLiteral("Wersja"), QStringLiteral("DATA"), QStringLiteral("Data zatw."), QStringLiteral("Data rozp."),
                                  QStringLiteral("Data wysł."), QStringLiteral("Błędy"), QStringLiteral("Ostrz."), QStringLiteral("Kryt."),
                                  QStringLiteral("Znacznik")});
        l->addWidget(grdSprawozdania);
        lblBrak = new QLabel(QStringLiteral("Brak sprawozdań do wysłania !"), s);
        lblBrak->setObjectName(QStringLiteral("lblBrak"));
        lblBrak->hide();
        l->addWidget(lblBrak);
        wzrdEksport->addWidget(s);
    }
    // ---- page 6: the summary
    {
        auto *s = new QWidget(wzrdEksport);
        auto *l = new QVBoxLayout(s);
        l->addWidget(new QLabel(QStringLiteral("Wybrane opcje::"), s));
        mmPodsumowanie = new QPlainTextEdit(s);
        mmPodsumowanie->setObjectName(QStringLiteral("mmPodsumowanie"));
        mmPodsumowanie->setReadOnly(true);
        mmPodsumowanie->setTabChangesFocus(true);
        l->addWidget(mmPodsumowanie, 1);
        auto *uwaga = new QLabel(QStringLiteral("Podczas zapisu danych ze sprawozdań na dysku, dyskietce lub wysyłki pocztą internetową "
                                                "uwzględniane są tylko sprawozdania zatwierdzone.\r\n\r\nUWAGA!\r\nDla danego kwartału "
                                                "przy każdej wysyłce, plik wynikowy ma zawsze tą samą nazwę i przy zapisie na dysk może "
                                                "bez ostrzeżenia nadpisać poprzednią wersję pliku wysyłki"),
                                 s);
        uwaga->setWordWrap(true);
        l->addWidget(uwaga);
        wzrdEksport->addWidget(s);
    }
    uklad->addWidget(wzrdEksport, 1);

    QHBoxLayout *pasek = TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel);
    btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    btnPomoc->setObjectName(QStringLiteral("btnPomoc"));
    btnPomoc->setAutoDefault(false);
    // Position 0 puts the help button at the start of the bar, before those the notebook made.
    pasek->insertWidget(0, btnPomoc);
    uklad->addLayout(pasek);
    connect(btnPomoc, &QPushButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.5 Wysyłanie danych z programu (eksport danych)")); });
    uPomoc::UstawTemat(*this, QStringLiteral("2.5 Wysyłanie danych z programu (eksport danych)"));

    wzrdEksport->setHeaderCaption({QStringLiteral("Wybór rodzaju eksportu i wysyłki"), QStringLiteral("Wybór wysyłki, która ma być powtórzona"),
                                   QStringLiteral("Wybór JB"), QStringLiteral("Wybór docelowego katalogu"),
                                   QStringLiteral("Opcje wysyłki pocztą internetową"), QStringLiteral("Sprawozdania do wysyłki"),
                                   QStringLiteral("Wysyłka")});
    wzrdEksport->setInfoCaption({QStringLiteral("Wybierz opcje wysyłki"), QStringLiteral("Wybierz wysyłkę, która ma zostać powtórzona"),
                                 QStringLiteral("Wybierz JB, dla której będzie dokonana wysyłka"), QStringLiteral("Wybierz dysk i katalog"),
                                 QStringLiteral("Podaj odbiorcę, temat i treść wysyłanej wiadomości"),
                                 QStringLiteral("Sprawdź czy wybrane są właściwe sprawozdania"),
                                 QStringLiteral("Sprawdź jeszcze raz poprawność danych i jeśli poprawne kliknij przycisk \"Zakończ\"")});
    wzrdEksport->setBtnNext(btnNext);
    wzrdEksport->setBtnBack(btnBack);
    wzrdEksport->setLblHeader(lblNaglowek);
    wzrdEksport->setLblInfo(lblInfo);
    // Runs before the page changes, and przedDalej may redirect the move through strona. On the
    // last page there is no next page to choose; the click is handled by OnButtonNextClick below.
    wzrdEksport->OnButtonBeforeNextClick = [this](TWizardNotebook &, bool ostatnia, int &strona) {
        if (!ostatnia)
            przedDalej(strona);
    };
    wzrdEksport->OnButtonBeforeBackClick = [this](TWizardNotebook &, int &strona) { przedWstecz(strona); };
    // On the last page the button means "finish" and starts the sending. All three buttons stay
    // disabled until Wyslij returns, so a click handled meanwhile can neither start a second
    // dispatch nor close the wizard. They are enabled again after a failure too, which lets the
    // user go back and change the options.
    wzrdEksport->OnButtonNextClick = [this](TWizardNotebook &, bool ostatnia) {
        if (!ostatnia)
            return;
        btnBack->setEnabled(false);
        btnNext->setEnabled(false);
        btnCancel->setEnabled(false);
        Wyslij();
        btnBack->setEnabled(true);
        btnNext->setEnabled(true);
        btnCancel->setEnabled(true);
    };
    // Fires for moves in both directions, so a page reached with Back is filled again as well and
    // its lists are read anew.
    connect(wzrdEksport, &QStackedWidget::currentChanged, this, [this](int strona) { wejscie(strona); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    wzrdEksport->setStartPage(0);
    resize(760, 520);
}

// Brings the first page in line with the environment. With FTP set up, the kind is fixed to one
// chosen unit (button 3), its box is locked, and FTP is preselected. Otherwise FTP is hidden and
// the folder channel is selected. It uses widgets made by zbuduj and also forgets the file name,
// which przedDalej works out again.
void TfrmWizEksportJB::UstawSposobWysylki()
{
    NazwaPliku.clear();
    if (m_s.ftp) {
        rgRodzajEksportu->button(3)->setChecked(true);
        gbRodzajEksportu->setEnabled(false);
        rbFtp->show();
        rbFtp->setChecked(true);
        chkBestia->setChecked(false);
        chkBestia->hide();
    } else {
        gbRodzajEksportu->setEnabled(true);
        rbFtp->hide();
        rgSposobWysylki->button(0)->setChecked(true);
    }
}

// Copies the choices of the first page into the fields that page order, file name and options are
// derived from. It runs when that page is left with Next, so later pages can rely on the fields
// without looking at the radio buttons.
void TfrmWizEksportJB::czytajOpcje()
{
    const int kanal = rgSposobWysylki->checkedId();
    // Id 0 is the folder, 1 is mail, and any other value counts as FTP.
    SposobWysylki = kanal == 0 ? Kanal::Folder : kanal == 1 ? Kanal::Poczta : Kanal::Ftp;
    RodzajEksportu = RodzajZPozycji(rgRodzajEksportu->checkedId());
    // One choice sets two fields: the group is returned and the kind of partial reports is written
    // through the pointer. With no button checked the id is -1, which max turns into the first
    // group.
    GrupaSprawozdan = GrupaZPozycji(std::max(0, rgGrupa->checkedId()), &RodzajCzastkowych);
}

// Takes a snapshot that mixes fields stored by przedDalej with the present state of tables and
// text fields. It is built anew for each use, so a caller sees what is chosen at that moment;
// before a page has been visited its part is still empty or 0.
OpcjeWysylki TfrmWizEksportJB::Opcje() const
{
    OpcjeWysylki o;
    o.rodzaj = RodzajEksportu;
    o.grupa = GrupaSprawozdan;
    o.kanal = SposobWysylki;
    o.czastkowe = RodzajCzastkowych;
    const int jb = grdJB->currentRow();
    // No current row gives unit 0. With three units, row 1 gives the second unit's idJb, while -1
    // or 3 gives 0. The dispatch below is treated the same way.
    o.idJb = jb >= 0 && jb < m_jednostki.size() ? m_jednostki[jb].idJb : 0;
    const int zd = grdWysylki->currentRow();
    o.idZdarzenia = zd >= 0 && zd < m_wysylki.size() ? m_wysylki[zd].idZdarzenia : 0;
    o.katalogDocelowy = KatalogDocelowy;
    o.nazwaPliku = NazwaPliku;
    o.adresat = Adresat;
    // The fixed part is the file name, so "plik.zip" and "kwartał 1" give the subject "plik.zip -
    // kwartał 1".
    o.temat = edTematStaly->text() + QStringLiteral(" - ") + edTemat->text();
    o.tresc = mmTresc->toPlainText().split(QLatin1Char('\n'));
    o.bestia = GrupaSprawozdan == 0 && chkBestia->isVisible() && chkBestia->isChecked();
    o.katalogBestii = KatalogBestii;
    return o;
}

// Checks the page being left and stores its data. On entry strona is the proposed target; writing
// the current page into it and returning keeps the wizard where it is. Only when a check passes
// does control reach the end, where the real next page is chosen.
void TfrmWizEksportJB::przedDalej(int &strona)
{
    const int biezaca = wzrdEksport->currentIndex();
    switch (biezaca) {
    case StronaKreatora::Opcje:
        czytajOpcje();
        // czytajOpcje must come first, as Opcje reads the fields it sets. The call also reports
        // whether the REGON is correct, which is kept for the summary. A unit may not have been
        // chosen yet, so the name is worked out again when the unit page is left.
        NazwaPliku = m_wysylka->NazwaPliku(Opcje(), &m_regonPoprawny);
        break;
    case StronaKreatora::Powtorka:
        if (grdWysylki->currentRow() < 0) {
            ZDutils::KomunikatX(QStringLiteral("Wybierz wysyłkę, która ma zostać powtórzona"), Informacja | Ok);
            strona = biezaca;
            return;
        }
        break;
    case StronaKreatora::WyborJB:
        if (grdJB->currentRow() < 0) {
            ZDutils::KomunikatX(QStringLiteral("Wybierz JB, dla której będzie dokonana wysyłka"), Informacja | Ok);
            strona = biezaca;
            return;
        }
        // Repeated now that a row is current, so that Opcje passes the chosen unit's idJb and both
        // the name and the REGON flag belong to that unit.
        NazwaPliku = m_wysylka->NazwaPliku(Opcje(), &m_regonPoprawny);
        // For FTP the target is the archive folder from the environment; the folder field is not
        // read.
        if (SposobWysylki == Kanal::Ftp)
            KatalogDocelowy = m_s.folderArchiwum;
        break;
    case StronaKreatora::Katalog:
        if (!SprawdzKatalog()) {
            strona = biezaca;
            return;
        }
        break;
    case StronaKreatora::Poczta:
        if (!SprawdzAdresata()) {
            strona = biezaca;
            return;
        }
        break;
    default: break;
    }
    // The way forward depends on kind and channel. przedWstecz uses the same two fields, so both
    // directions must be kept in step when a page is added.
    strona = NastepnaStrona(biezaca, RodzajEksportu, SposobWysylki);
}

void TfrmWizEksportJB::przedWstecz(int &strona)
{
    strona = PoprzedniaStrona(wzrdEksport->currentIndex(), RodzajEksportu, SposobWysylki);
}

// Stores the typed folder with forward slashes and has the namesake function in wysylka test it
// against the program's own folders. An empty message means it is accepted. On refusal the field
// is cleared again, so that Opcje cannot pass on a folder that failed the test.
bool TfrmWizEksportJB::SprawdzKatalog()
{
    KatalogDocelowy = QDir::fromNativeSeparators(edKatalog->text().trimmed());
    const QString blad = wysylka::SprawdzKatalog(KatalogDocelowy, m_s.katalogiProgramu);
    if (blad.isEmpty())
        return true;
    ZDutils::KomunikatX(blad, Ostrzezenie | Ok);
    // Back to the root of the chosen folder's drive.
    if (blad == KomunikatKatalogu())
        edKatalog->setText(QDir::toNativeSeparators(QDir(KatalogDocelowy).rootPath()));
    KatalogDocelowy.clear();
    return false;
}

// Accepts the text only if it has an "@" and AdresyOdbiorcow finds at least one address in it:
// "biuro" is refused for want of the "@". A refused text is not left in Adresat, which Opcje hands
// to the sending.
bool TfrmWizEksportJB::SprawdzAdresata()
{
    Adresat = edDo->text().trimmed();
    if (!Adresat.contains(QLatin1Char('@')) || AdresyOdbiorcow(Adresat).isEmpty()) {
        ZDutils::KomunikatX(QStringLiteral("Niepoprawny adres odbiorcy"), Ostrzezenie | Ok);
        Adresat.clear();
        return false;
    }
    return true;
}

// Shows the full path the file will have. "C:\dane" and "C:\dane\" both give "C:\dane\plik.zip" on
// Windows, because a separator is added only where none is typed; a forward slash counts as one
// too. An empty folder shows the file name alone. The name comes from przedDalej, so it is known
// by the time this page is entered.
void TfrmWizEksportJB::pokazKatalog()
{
    QString k = edKatalog->text().trimmed();
    if (!k.isEmpty() && !k.endsWith(QDir::separator()) && !k.endsWith(QLatin1Char('/')))
        k += QDir::separator();
    lblKatalog->setText(k + NazwaPliku);
}

// Fills either layout of the report lists: the short one with 4 columns for the two lower tables,
// or, with pelna, the 13 columns of the list to be sent.
void TfrmWizEksportJB::wypelnijListe(QTableWidget *t, const QList<WierszSprawozdania> &w, bool pelna)
{
    // Going through zero rows drops the old items and the old selection, so nothing of the former
    // list is left.
    t->setRowCount(0);
    t->setRowCount(int(w.size()));
    for (int i = 0; i < w.size(); ++i) {
        const WierszSprawozdania &x = w[i];
        if (!pelna) {
            komorkaWizEksportu(t, i, 0, x.nazwaJb);
            komorkaWizEksportu(t, i, 1, x.typ1);
            komorkaWizEksportu(t, i, 2, QString::number(x.wersja));
            komorkaWizEksportu(t, i, 3, dataTekstWizEksportu(x.datSkw));
            continue;
        }
        // The values stand in the order of the headers given to grdSprawozdania in zbuduj; a
        // change in one place needs the same change in the other.
        const QStringList k = {x.typ1, x.rok, x.okres, x.nazwaJb, QString::number(x.wersja), dataTekstWizEksportu(x.datSkw), dataTekstWizEksportu(x.dataZak),
                               dataTekstWizEksportu(x.dataRozp), momentTekst(x.dataWyslania), QString::number(x.countB), QString::number(x.countO),
                               QString::number(x.countI), x.stamp};
        for (int j = 0; j < k.size(); ++j)
            komorkaWizEksportu(t, i, j, k[j]);
    }
}

// Lists what would be sent with the present options. If the query throws, the user sees the
// message and the list stays empty, so the page then looks and behaves as when there is nothing to
// send.
void TfrmWizEksportJB::PokazSprawozdaniaDoWysylki()
{
    QList<WierszSprawozdania> w;
    try {
        w = m_wysylka->SprawozdaniaDoWysylki(Opcje());
    } catch (const Exception &e) {
        ZDutils::KomunikatX(e.message(), Blad | Ok);
    }
    wypelnijListe(grdSprawozdania, w, true);
    lblBrak->setVisible(w.isEmpty());
    // With nothing to send the wizard cannot go on from here; Back remains possible.
    btnNext->setEnabled(!w.isEmpty());
    if (!w.isEmpty())
        grdSprawozdania->selectRow(0);
}

// Prepares the page just shown. It relies on przedDalej having stored the choices of the pages
// before it, such as the group for the earlier dispatches or the file name for the mail fields.
void TfrmWizEksportJB::wejscie(int strona)
{
    // Undoes the lock that an empty report list puts on Next, for instance after going back from
    // it. The list page itself is left out, because PokazSprawozdaniaDoWysylki decides there.
    if (strona != StronaKreatora::Lista)
        btnNext->setEnabled(true);
    switch (strona) {
    case StronaKreatora::Powtorka: {
        // The list is replaced before the table is touched: changing the rows can call the row
        // handler, which then already reads the new list.
        m_wysylki = m_wysylka->WysylkiSesji(GrupaSprawozdan);
        grdWysylki->setRowCount(0);
        grdWysylki->setRowCount(int(m_wysylki.size()));
        for (int i = 0; i < m_wysylki.size(); ++i) {
            komorkaWizEksportu(grdWysylki, i, 0, momentTekst(m_wysylki[i].data));
            komorkaWizEksportu(grdWysylki, i, 1, m_wysylki[i].komentarz);
        }
        // Selecting the first row makes the handler fill the lower table. With no dispatches there
        // is no row to select, so the lower table is emptied directly.
        if (!m_wysylki.isEmpty())
            grdWysylki->selectRow(0);
        else
            wypelnijListe(grdSprawozdaniaWysylki, {}, false);
        grdWysylki->setFocus();
        break;
    }
    case StronaKreatora::WyborJB: {
        // As above, list first and table second, with row i showing m_jednostki[i].
        m_jednostki = m_wysylka->JednostkiSesji();
        grdJB->setRowCount(0);
        grdJB->setRowCount(int(m_jednostki.size()));
        for (int i = 0; i < m_jednostki.size(); ++i) {
            komorkaWizEksportu(grdJB, i, 0, QString::number(m_jednostki[i].idJb));
            komorkaWizEksportu(grdJB, i, 1, m_jednostki[i].nazwa);
            komorkaWizEksportu(grdJB, i, 2, m_jednostki[i].regon);
            komorkaWizEksportu(grdJB, i, 3, m_jednostki[i].regon2);
        }
        if (!m_jednostki.isEmpty())
            grdJB->selectRow(0);
        grdJB->setFocus();
        break;
    }
    case StronaKreatora::Katalog:
        pokazKatalog();
        edKatalog->setFocus();
        break;
    case StronaKreatora::Poczta:
        edZalacznik->setText(NazwaPliku);
        edTematStaly->setText(NazwaPliku);
        edOd->setText(m_s.nadawca);
        // Calling an empty std::function would throw, so without a supplier the recipient starts
        // blank and must be typed.
        edDo->setText(domyslnyOdbiorca ? domyslnyOdbiorca() : QString());
        mmTresc->setPlainText(QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych"));
        edDo->setFocus();
        break;
    case StronaKreatora::Lista:
        PokazSprawozdaniaDoWysylki();
        grdSprawozdania->setFocus();
        break;
    case StronaKreatora::Wysylka:
        // Built on entry, so it describes the options as they stand just before the user confirms.
        mmPodsumowanie->setPlainText(Podsumowanie());
        btnNext->setFocus();
        break;
    default: break;
    }
}

QString TfrmWizEksportJB::Podsumowanie() const
{
    return wysylka::Podsumowanie(Opcje(), m_regonPoprawny);
}

// Collects the options afresh and carries out the dispatch. Success and failure both come back in
// the result with a message, and the return value repeats its ok flag.
bool TfrmWizEksportJB::Wyslij()
{
    OpcjeWysylki o = Opcje();
    if (o.bestia && KatalogBestii.isEmpty())
        o.katalogBestii = m_s.katalogBestii;
    WynikWysylki w;
    {
        ui::BusyCursor kursor;
        // The inner block ends the busy cursor and the wait window before the result is shown;
        // otherwise the message would appear with both still active.
        PleaseWait2::Zakres okno(nullptr, this);
        PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Przygotowanie wysyłki sprawozdań..."));
        PleaseWait2::PleaseWait2PokazPaski();
        PleaseWait2::PleaseWait2Wyswietl();
        w = m_wysylka->Wyslij(o);
    }
    ZDutils::KomunikatX(w.komunikat, (w.ok ? Informacja : Blad) | Ok);
    return w.ok;
}

namespace fmWizEksportJB {

// Needs an open report database and gives false after a message when there is none. Everything the
// wizard needs is gathered here, so the dialog itself does not read the configuration.
bool EksportDanych(const KontekstSesji &kontekst)
{
    TdtmMainJB *sesja = kontekst.Glowny();
    if (!sesja || !sesja->DB_JB) {
        ZDutils::KomunikatX(QStringLiteral("Brak otwartej bazy danych sprawozdań."), Blad | Ok);
        return false;
    }
    db::Database &baza = *sesja->DB_JB;
    const TKonfiguracja &k = *kontekst.Ustawienia;
    std::unique_ptr<TfrmWizEksportJB> forma;
    // Shared, because two callbacks hold it: the one that sends and the one that proposes the
    // recipient. The mail module thus lives as long as either of them, without the dialog having
    // to own it.
    std::shared_ptr<TdtmPoczta> poczta = std::make_shared<TdtmPoczta>(baza, kontekst);
    {
        ui::BusyCursor kursor;
        UstawieniaArchiwum u = UstawieniaArchiwumSesji(kontekst);
        // Reports progress to the wait window that TfrmWizEksportJB::Wyslij opens. The total
        // arrives with each call, so the maximum is set each time before the step; for 3 of 12 the
        // text reads "Zapis sprawozdań: 3 z 12".
        u.postep = [](int zrobione, int wszystkie) {
            PleaseWait2::PleaseWait2UstawMax(wszystkie);
            PleaseWait2::PleaseWait2Komentarz(QStringLiteral("Zapis sprawozdań: %1 z %2").arg(zrobione).arg(wszystkie));
            PleaseWait2::PleaseWait2Krok(true);
        };
        auto w = std::make_unique<WysylkaEksportu>(baza, u, k.PathTemp);
        w->programFtp = k.ProgFTP;
        w->folderFtp = k.PathFTP;
        // Only the first row counts. Without one, the REGON and the sender's address stay empty.
        const QList<QVariantMap> params = db::selectMaps(baza, QStringLiteral("SELECT REGON, MAILADR FROM PARAMS"));
        TfrmWizEksportJB::Srodowisko s;
        if (!params.isEmpty()) {
            w->regonJst = params[0].value(QStringLiteral("REGON")).toString().trimmed();
            s.nadawca = params[0].value(QStringLiteral("MAILADR")).toString().trimmed();
        }
        const db::MemTable *rekord = sesja->MemMain;
        // The selected record is optional: without an open, non-empty table its REGON_2 and period
        // are left unset. The period is joined as ROK/OkresNazwa, so ROK "R" and OkresNazwa "N"
        // give "R/N".
        if (rekord && rekord->active() && !rekord->isEmpty()) {
            w->regon2Wybranej = rekord->fieldByName(QStringLiteral("REGON_2")).value().toString().trimmed();
            w->okresBestii = rekord->fieldByName(QStringLiteral("ROK")).value().toString().trimmed() + QLatin1Char('/')
                             + rekord->fieldByName(QStringLiteral("OkresNazwa")).value().toString().trimmed();
        }
        // Asked first, because a SELECT on a table that does not exist would fail. Only rows whose
        // BESTIA is "1" are taken, each as a pair of KOD and SYMBOL.
        if (baza.tableExists(QStringLiteral("S_TYPSPREXP")))
            for (const QVariantMap &r : db::selectMaps(baza, QStringLiteral("SELECT * FROM S_TYPSPREXP")))
                if (r.value(QStringLiteral("BESTIA")).toString().trimmed() == QLatin1String("1"))
                    w->typyBestii << qMakePair(r.value(QStringLiteral("KOD")).toString().trimmed(),
                                               r.value(QStringLiteral("SYMBOL")).toString().trimmed());
        // The way files are mailed, given to the dispatch object as a callback so that it need not
        // know the mail module. The caller must pass a valid blad, which is written on each path.
        w->poczta = [poczta](const QStringList &pliki, const QString &temat, const QStringList &tresc, const QString &adresat,
                             QString *blad) {
            // The account is set up at each sending. If that fails, nothing is sent and the user
            // is told about the settings or the password.
            if (!poczta->UstawKonto()) {
                *blad = QStringLiteral("Poczta internetowa nie jest włączona w parametrach programu albo nie podano hasła.");
                return false;
            }
            const bool ok = poczta->WyslijPliki(pliki, temat, tresc, adresat);
            *blad = poczta->OstatniBlad();
            return ok;
        };
        // The folders the program works in; SprawdzKatalog gets them together with the chosen
        // target.
        s.katalogiProgramu = {k.PathMain, k.PathData, k.PathArch, k.PathTemp};
        s.folderArchiwum = k.PathArch;
        // FTP is offered only if it is switched on and a program is named; a name of blanks alone
        // counts as none. This value steers UstawSposobWysylki.
        s.ftp = k.EksportFTP && !k.ProgFTP.trimmed().isEmpty();
        s.czastkowe = k.Czastkowe;
        if (!k.PathIni.isEmpty()) {
            QString bestia = TProfile::CzytajWartosc(k.PathIni, QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"));
            // A blank entry is replaced by the default and written back, so the next run finds it
            // in the ini file. Without an ini file the default is used but not stored.
            if (bestia.trimmed().isEmpty()) {
                bestia = KatalogBestiiDomyslny(k);
                TProfile::ZapiszWartosc(k.PathIni, QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"), bestia);
            }
            s.katalogBestii = bestia;
        } else {
            s.katalogBestii = KatalogBestiiDomyslny(k);
        }
        // The dispatch object must be fully set up by now, since ownership passes to the dialog
        // and w is null afterwards. The environment is copied, so s can still be read on the next
        // line.
        forma = std::make_unique<TfrmWizEksportJB>(std::move(w), s, ui::mainWindow());
        forma->KatalogBestii = s.katalogBestii;
        forma->domyslnyOdbiorca = [poczta] { return poczta->PodajOdbiorce(); };
    }
    // Shown after the block above has ended the busy cursor, so the user works in the wizard with
    // a normal pointer.
    return PokazModalnie(*forma) == QDialog::Accepted;
}

} // namespace fmWizEksportJB
