// Every window the program shows, on a small laptop's screen (1366x768):
// the main window, and every window its launchers open (report forms,
// wizards, dictionaries, tools), each as it opens (the financial statements
// and the liabilities by title on each of their pages), and the help window. Each
// lies within the screen, its title fits its title bar, and the key columns
// of each of its lists (the first one shown and the first of names) are neither
// cut by the list's edge nor narrower than their captions, and each chooser's
// dropped-down list shows its entries whole.
#include "shell/OknoFixture.h"
#include "klawiatura/OknoCzesciBudzetowej.h"

#include "shell/PrzyciskiGlowne.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/drzewo/FormularzStron.h"
#include "reports/plans/planned-reports/SprawPlanJB.h"
#include "reports/plans/rbzz/InpRBZZJB.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "admin/fmWizAddGrpJB.h"
#include "admin/fmZarzGrpJB.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

namespace {

class OknaNaEkranie : public OknoFixture {
protected:
    void SetUp() override
    {
        OknoFixture::SetUp();
        m_program.emplace();
    }
    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        m_program.reset();
        OknoFixture::TearDown();
    }
    std::optional<ProgramZeZrodel> m_program;

    // Every question on the way (beginning a report, saving it) is agreed to.
    void zgodaNaWszystko()
    {
        dialogs->clear();
        for (int i = 0; i < 50; ++i)
            dialogs->answerWith([](const ui::MessageRequest &m) {
                return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : m.buttons.value(0);
            });
    }

    static void czekaj()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // What of the window, shown, does not fit the screen.
    static QStringList coNieMiesci(QWidget &okno)
    {
        QStringList bledy;
        const QRect ekran = okno.screen()->availableGeometry();
        const QRect g = okno.frameGeometry();
        if (!ekran.contains(g))
            bledy << QStringLiteral("the window %1x%2 at %3,%4").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
        // The title bar holds the title, the icon and the three buttons.
        const int tytul = QFontMetrics(QApplication::font()).horizontalAdvance(okno.windowTitle()) + 120;
        if (tytul > okno.width())
            bledy << QStringLiteral("the title needs %1 of %2").arg(tytul).arg(okno.width());
        for (QAbstractItemView *v : okno.findChildren<QAbstractItemView *>()) {
            if (!v->isVisible() || !v->model() || v->window() != &okno)
                continue;
            QHeaderView *h = nullptr;
            if (auto *t = qobject_cast<QTableView *>(v))
                h = t->horizontalHeader();
            else if (auto *t = qobject_cast<QTreeView *>(v))
                h = t->header();
            if (!h || h->isHidden() || h->count() == 0)
                continue;
            // The key columns: the first one shown and the first of names.
            QList<int> kluczowe;
            int nazwy = -1;
            for (int i = 0; i < h->count(); ++i) {
                const int l = h->logicalIndex(i);
                if (h->isSectionHidden(l) || h->sectionSize(l) == 0)
                    continue;
                if (kluczowe.isEmpty())
                    kluczowe << l;
                if (nazwy < 0 && v->model()->headerData(l, Qt::Horizontal).toString().trimmed().startsWith(QLatin1String("Nazwa")))
                    nazwy = l;
            }
            if (nazwy >= 0 && !kluczowe.contains(nazwy))
                kluczowe << nazwy;
            const QString nazwa = v->objectName().isEmpty() ? QString::fromLatin1(v->metaObject()->className()) : v->objectName();
            for (const int k : std::as_const(kluczowe)) {
                const QString naglowek = v->model()->headerData(k, Qt::Horizontal).toString();
                const int x = h->sectionViewportPosition(k), w = h->sectionSize(k);
                if (x < 0 || x + w > h->viewport()->width())
                    bledy << QStringLiteral("%1: its column \"%2\" at %3..%4 beyond %5")
                                 .arg(nazwa, naglowek.simplified())
                                 .arg(x)
                                 .arg(x + w)
                                 .arg(h->viewport()->width());
                for (const QString &linia : naglowek.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                    if (h->fontMetrics().horizontalAdvance(linia.trimmed()) > w)
                        bledy << QStringLiteral("%1: the caption \"%2\" wider than its column (%3)").arg(nazwa, linia.trimmed()).arg(w);
            }
        }
        // Each chooser's dropped-down list shows its entries whole, within the screen.
        for (QComboBox *c : okno.findChildren<QComboBox *>()) {
            if (!c->isVisible() || !c->isEnabled() || c->window() != &okno || c->count() == 0)
                continue;
            c->showPopup();
            czekaj();
            if (const QString b = klawiatura::obcietaLista(*c); !b.isEmpty())
                bledy << QStringLiteral("the list of ") + b;
            c->hidePopup();
            czekaj();
        }
        return bledy;
    }

    // The main window shown, ADMIN logged in, unit 1 chosen (in the year
    // `rok` when given).
    void pokazOknoGlowne(const QString &rok = {})
    {
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        czekaj();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        if (!rok.isEmpty()) {
            const int i = o.lcRok->findData(rok);
            ASSERT_GE(i, 0);
            o.WybierzRok(i);
        }
        ASSERT_TRUE(lista().locate("ID_JB", 1));
        czekaj();
        zbadaj(o);
    }

    // The window, shown, checked; what does not fit is noted under `launcher`.
    void zbadaj(QWidget &okno)
    {
        const QString klasa = QString::fromLatin1(okno.metaObject()->className());
        zbadane << klasa;
        if (const QStringList b = coNieMiesci(okno); !b.isEmpty())
            bledy.insert(launcher.isEmpty() ? klasa : launcher + QLatin1Char(' ') + klasa, b);
    }

    // Each page of each tab set within `wnetrze` (the window's own when
    // none), and of the tab sets each page shows, checked as it is shown.
    void zbadajStrony(QDialog &okno, QWidget *wnetrze)
    {
        QWidget *gdzie = wnetrze ? wnetrze : &okno;
        for (QTabWidget *z : gdzie->findChildren<QTabWidget *>()) {
            if (!z->isVisible())
                continue;
            // A tab set of a page is walked from that page.
            bool zagniezdzony = false;
            for (QWidget *w = z->parentWidget(); w && w != gdzie; w = w->parentWidget())
                zagniezdzony = zagniezdzony || qobject_cast<QTabWidget *>(w);
            if (zagniezdzony)
                continue;
            const int byla = z->currentIndex();
            for (int i = 0; i < z->count(); ++i)
                if (z->isTabVisible(i) && z->isTabEnabled(i)) {
                    z->setCurrentIndex(i);
                    czekaj();
                    const QString przed = launcher;
                    launcher = przed + QStringLiteral(" page ") + z->tabText(i);
                    zbadaj(okno);
                    zbadajStrony(okno, z->widget(i));
                    launcher = przed;
                }
            z->setCurrentIndex(byla);
            czekaj();
        }
    }

    // Clicks every launcher that is on, checks each window it opens (and the
    // windows a report form opens: the remarks, the label, the unit's data,
    // the printout's addressee and preview, the approval; once per form), then
    // the help window.
    void otworzWszystkie()
    {
        UstawPokazywanieModalne([this](QDialog &d) {
            d.show();
            czekaj();
            zbadaj(d);
            const QString klasa = QString::fromLatin1(d.metaObject()->className());
            if (auto *f = qobject_cast<TFrmInpJB *>(&d); f && !formy.contains(klasa)) {
                formy << klasa;
                for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{f->ButtonUwagi, f->ButtonMetka, f->BtnInfo,
                                                                                   f->btnView, f->BtnZakoncz})
                    if (b && b->isEnabled() && b->isVisibleTo(f)) {
                        b->click();
                        czekaj();
                    }
            }
            // The financial statements and the liabilities by title: each page
            // of each of their tab sets (the balance sides and remarks, the
            // statements' part pages, the securities lists).
            if (stronicowane.contains(klasa))
                zbadajStrony(d, nullptr);
            // The list of planned reports: each of its tabs, as it changes the window.
            if (auto *w = qobject_cast<TfrmSprawPlanJB *>(&d)) {
                for (int i = 0; i < w->pcTypy->count(); ++i)
                    if (w->pcTypy->isTabVisible(i)) {
                        w->pcTypy->setCurrentIndex(i);
                        czekaj();
                        const QString przed = launcher;
                        launcher = przed + QStringLiteral(" tab ") + w->pcTypy->tabText(i);
                        zbadaj(d);
                        launcher = przed;
                    }
            }
            d.hide();
            // A chooser leads on to the window chosen, the addressee to the print preview.
            if (klasa == QLatin1String("TfrmWybierzPlanJB") || klasa == QLatin1String("TfrmWyborSprCzast")
                || klasa == QLatin1String("TfrmAdresat"))
                return int(QDialog::Accepted);
            return int(QDialog::Rejected);
        });
        // Launchers of outside programs, and the end of the program.
        const QStringList pomijane = {QStringLiteral("Button3"), QStringLiteral("btnHTTP"), QStringLiteral("BtnKoniec")};
        for (const PrzyciskiGlowne::Przycisk &p : PrzyciskiGlowne::Przyciski()) {
            QPushButton *b = przycisk(p.kontrolka.toLatin1().constData());
            if (pomijane.contains(p.kontrolka) || !b || !b->isEnabled())
                continue;
            launcher = p.kontrolka;
            zgodaNaWszystko();
            const qsizetype przed = zbadane.size();
            b->click();
            czekaj();
            // A launcher shown and on opens its window (a refusal is a fault of the data or of the launcher).
            if (kazdyOtwiera && b->isVisibleTo(b->window()) && zbadane.size() == przed && !bezOkna.contains(p.kontrolka))
                bledy.insert(p.kontrolka, {QStringLiteral("opened no window")});
        }
        launcher.clear();
        uPomoc::PokazPomoc();
        czekaj();
        QWidget *pomoc = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPomoc") && w->isVisible())
                pomoc = w;
        ASSERT_NE(pomoc, nullptr);
        zbadaj(*pomoc);
    }

    void sprawdz(std::initializer_list<const char *> oczekiwane)
    {
        for (auto it = bledy.cbegin(); it != bledy.cend(); ++it)
            ADD_FAILURE() << it.key().toStdString() << ": " << it.value().join(QStringLiteral("; ")).toStdString();
        for (const char *klasa : oczekiwane)
            EXPECT_TRUE(zbadane.contains(QLatin1String(klasa))) << klasa;
    }

    QString launcher;
    QStringList zbadane;
    // Every launcher that is on must open its window (the year of the data
    // serves every form); the launchers whose work needs no window of its own.
    bool kazdyOtwiera = false;
    const QStringList bezOkna = {
        QStringLiteral("BtmHelp"),           // the help window, checked on its own below
        QStringLiteral("ChangePassBtn"),     // asks for the password in a prompt
        QStringLiteral("btnZaznaczAll"),     // select and clear the list of units
        QStringLiteral("btnOdznaczAll"),
        QStringLiteral("btnPrzeliczBledy"),  // recounts the errors of the list
    };
    // The forms whose every page is looked at.
    const QStringList stronicowane = {QStringLiteral("TFrmInpBilJJB"), QStringLiteral("TFrmInpZSJB"), QStringLiteral("TFrmInpFJJB"),
                                      QStringLiteral("TfrmInpPRBZJB"), QStringLiteral("TfrmInpPRBNJB")};
    QStringList formy;   // the report forms whose own windows were opened
    QMap<QString, QStringList> bledy;
};

TEST_F(OknaNaEkranie, EveryWindowFitsASmallLaptopsScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    wstawDane();
    // The debt reports kept on the list of reports: Rb-ZN and the liabilities by title.
    for (const auto &[podtyp, typ, val1] : {std::tuple{8, "PRBZ", "3"}, {9, "ZN", "85"}})
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
            "VALUES (?, 7, 1, '19', '4', 0, ?, '', '', ?, '')",
            {podtyp, QString::fromLatin1(typ), QString::fromLatin1(val1)});
    // A position for each planned report whose launcher is on: each opens its form.
    for (const auto &[podtyp, typ, val1, dzial, rozdzial] :
         {std::tuple{10, "RB30", "100", "801", "80101"}, {11, "RB33", "300", "801", "80101"}, {12, "RB50", "85/02", "", ""},
          {13, "RBZZ", "85/02", "", ""}})
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
            "VALUES (?, 7, 1, '19', '4', 0, ?, ?, ?, ?, '')",
            {podtyp, QString::fromLatin1(typ), QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(val1)});
    kazdyOtwiera = true;
    pokazOknoGlowne();
    otworzWszystkie();
    // The form whose launcher the period keeps off, opened as its launcher would.
    launcher = QStringLiteral("InpWS.OtworzSprawozdanie");
    zgodaNaWszystko();
    RejestrOtwieraczy::Otworz(launcher);
    czekaj();
    // Every window built so far was seen.
    sprawdz({"TMainForm", "TfrmInpD2JB", "TfrmInpW2JB", "TFrmInpZ21JB", "TFrmInpN21JB", "TFrmInpP2JB", "TFrmInpRbSTJB", "TfrmUNZ",
             "TfrmInpNWSJB", "TFrmInpZN2JB", "TfrmInpPRBZJB", "TfrmInpPRBNJB", "TfrmInpWS", "TfrmWybierzPlanJB", "TFrmUwagiJB",
             "TFrmMetka", "TfrmAdresat", "TPodgladForm", "TfrmZatwWizJB", "TfrmZarzGrpJB", "TfmWeryfikacjaBilansowZestaw",
             "TfrmNowyOkres", "TUsersDlg", "TFrmParam", "TfrmZarzadzJB", "TfrmFunSpec", "TAboutForm", "TfrmSprawPlanJB",
             "TFrmInpBilJJB", "TFrmInpZSJB", "TFrmInpFJJB"});
}

// The liabilities and receivables forms before 2008.
TEST_F(OknaNaEkranie, TheFormsOfTheYearsBefore2008FitASmallLaptopsScreen)
{
    wstawDane();
    wstawOkresD("07", "4", 0, "B", QDate(2007, 10, 1), QDate(2007, 12, 31));
    wstawJst("07", "4");
    wstawJednostke("07", "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
    pokazOknoGlowne(QStringLiteral("07"));
    otworzWszystkie();
    sprawdz({"TFrmInpZ2JB", "TFrmInpN2JB"});
}

// The dictionary lists of the budget part's reports, dropped down at the
// keyboard on the laptop's screen (F5, and Alt+Down where F5 leaves it
// closed): the Rb-50 "Dział" of
// the main grid, and Rb-27ZZ's main grid and its parts A and B. The longest
// section's name shows whole, so that it can be told from the others.
struct ListaCzesci {
    const char *nazwa;
    const char *typ;
    const char *launcher;
    int czesc;   // -1: the main grid; 0, 1: Rb-27ZZ's part A, B (its tabs 1, 2)
};

const ListaCzesci kListyCzesci[] = {
    {"Rb50Dzial", "RB50", "BtnInpRb50", -1},
    {"Rb27ZZDzial", "RBZZ", "BtnInpRb27ZZ", -1},
    {"Rb27ZZCzescA", "RBZZ", "BtnInpRb27ZZ", 0},
    {"Rb27ZZCzescB", "RBZZ", "BtnInpRb27ZZ", 1},
};

// The real names of the two sections the classification of the test holds.
QString nazwaDzialu(const QString &kod)
{
    return kod == QLatin1String("756")
               ? QStringLiteral("Dochody od osób prawnych, od osób fizycznych i od innych jednostek nieposiadających "
                                "osobowości prawnej oraz wydatki związane z ich poborem")
               : QStringLiteral("Rolnictwo i łowiectwo");
}

class ListyCzesciNaEkranie : public OknoCzesciBudzetowej, public ::testing::WithParamInterface<ListaCzesci> {};

TEST_P(ListyCzesciNaEkranie, TheDroppedDownListShowsEveryNameWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const ListaCzesci &l = GetParam();
    ASSERT_NO_FATAL_FAILURE(nowy(QString::fromLatin1(l.typ), nazwaDzialu));
    QString obciete = QStringLiteral("the list never dropped down");
    ASSERT_TRUE(otworzForme<TfrmInpKlasyfikacji>(l.launcher, [&](TfrmInpKlasyfikacji &forma) {
        db::DataGrid *siatka = forma.Grid;
        ListaKlasyfikacji *lista = forma.Lista;
        if (l.czesc >= 0) {
            auto *zz = qobject_cast<TfrmInpRBZZJB *>(&forma);
            ASSERT_NE(zz, nullptr);
            QTest::mouseClick(zz->pc, Qt::LeftButton, Qt::NoModifier, zz->pc->tabRect(l.czesc + 1).center());
            klawiatura::czekaj(50);
            siatka = l.czesc == 0 ? zz->GridPDA : zz->GridPDB;
            lista = l.czesc == 0 ? zz->dblcDUA : zz->dblcDUB;
        }
        siatka->setFocus();
        klawiatura::nacisnij(Qt::Key_Down);   // a row begun, in its section column
        klawiatura::nacisnij(Qt::Key_F5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return lista->isVisible(); }, 2000));
        ASSERT_EQ(lista->pole(), QStringLiteral("DZIAL"));
        // A list F5 leaves closed is dropped down with Alt+Down.
        if (!klawiatura::czekajNa([&] { return lista->view()->isVisible(); }, 300))
            klawiatura::nacisnij(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return lista->view()->isVisible(); }, 2000));
        klawiatura::czekaj(50);
        obciete = klawiatura::obcietaLista(*lista);
        klawiatura::nacisnij(Qt::Key_Escape);
        klawiatura::czekajNa([&] { return !lista->view()->isVisible(); }, 2000);
        klawiatura::nacisnij(Qt::Key_Escape);
        klawiatura::czekajNa([&] { return !lista->isVisible(); }, 2000);
        if (db::DataSet *d = siatka->dataModel()->dataSet(); d && d->isEditing())
            d->cancel();
        EXPECT_TRUE(klawiatura::kliknij(&forma, QStringLiteral("&Zamknij")));
        klawiatura::czekaj(100);
    }));
    EXPECT_EQ(obciete, QString());
}

INSTANTIATE_TEST_SUITE_P(Listy, ListyCzesciNaEkranie, ::testing::ValuesIn(kListyCzesci),
                         [](const auto &i) { return std::string(i.param.nazwa); });

// On the laptop's screen the tax-income form shows each heading of its
// table and each row's label whole, and the liabilities' currency page
// (Rb-UZ "Str.1 B") shows the names beside every amount, none of them
// beyond the grid's edge, and each column's title whole.
class FormularzeNaEkranie : public OknoProgramu {};

TEST_F(FormularzeNaEkranie, TheTaxIncomeHeadingsAndTheCurrencyPageShowWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    przygotuj({QStringLiteral("P"), QStringLiteral("UZ")});
    if (HasFatalFailure())
        return;
    sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'P' AND OKRES = '4'");
    sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('P', '4', 0, 'GMPWZ', 1, 1, 1)");
    QStringList obciete;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzForme<TFrmInpJB>("BtnInpP", [&](TFrmInpJB &f) {
        klawiatura::czekaj(100);
        for (const QLabel *l : f.findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty() || !l->parentWidget()->objectName().startsWith(QLatin1String("pnlPDP")))
                continue;
            const QSize potrzeba(l->wordWrap() ? 0 : l->sizeHint().width(),
                                 l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height());
            if (l->width() < potrzeba.width() || l->height() < potrzeba.height())
                obciete << QStringLiteral("\"%1\" %2x%3 of %4x%5")
                               .arg(l->text().simplified())
                               .arg(l->width())
                               .arg(l->height())
                               .arg(potrzeba.width())
                               .arg(potrzeba.height());
        }
        f.close();
    }));
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzForme<TFrmStronDrzewa>("klawiszRbUZ", [&](TFrmStronDrzewa &f) {
        f.UstawStrone(1);
        klawiatura::czekaj(100);
        const db::DataGrid *g = f.Siatka(1);
        const QHeaderView *h = g->horizontalHeader();
        ASSERT_TRUE(g->isVisible());
        for (int c = 0; c < h->count(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const int x = h->sectionViewportPosition(c), w = h->sectionSize(c);
            if (x < 0 || x + w > g->viewport()->width())
                obciete << QStringLiteral("Str.1 B: \"%1\" at %2..%3 of %4")
                               .arg(g->model()->headerData(c, Qt::Horizontal).toString().simplified())
                               .arg(x)
                               .arg(x + w)
                               .arg(g->viewport()->width());
            // Its title on as many lines as it takes, each within the column, all within the heading.
            const QStringList linie = g->model()->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n'));
            for (const QString &linia : linie)
                if (h->fontMetrics().horizontalAdvance(linia) > w)
                    obciete << QStringLiteral("Str.1 B: the title's line \"%1\" wider than its column (%2)").arg(linia).arg(w);
            if (h->fontMetrics().lineSpacing() * linie.size() > h->height())
                obciete << QStringLiteral("Str.1 B: the title \"%1\" of %2 lines in a heading %3 high")
                               .arg(linie.join(QLatin1Char(' ')))
                               .arg(linie.size())
                               .arg(h->height());
        }
        f.close();
    }));
    EXPECT_EQ(obciete, QStringList());
}

// The unit lists of the unit-group windows on the laptop's screen: the
// management window's groups and members, the wizard's available units and
// the group's units (a unit with a long name among them); each shows its
// names whole, within the list and within the screen.
class ListyGrupNaEkranie : public OknoProgramu {
protected:
    // What of the names in the column titled `tytul` the list cuts (empty: nothing).
    static QString obcieteNazwy(const QTableWidget &lista, const QString &tytul)
    {
        int k = -1;
        for (int c = 0; c < lista.columnCount(); ++c)
            if (lista.horizontalHeaderItem(c) && lista.horizontalHeaderItem(c)->text() == tytul)
                k = c;
        if (k < 0)
            return lista.objectName() + QStringLiteral(": no column ") + tytul;
        const QHeaderView *h = lista.horizontalHeader();
        const int x = h->sectionViewportPosition(k), w = h->sectionSize(k);
        if (x < 0 || x + w > lista.viewport()->width())
            return QStringLiteral("%1: the column at %2..%3 of %4").arg(lista.objectName()).arg(x).arg(x + w).arg(lista.viewport()->width());
        const QRect ekran = lista.screen()->availableGeometry();
        const QRect naEkranie(lista.viewport()->mapToGlobal(QPoint(x, 0)), QSize(w, 1));
        if (!ekran.contains(naEkranie))
            return lista.objectName() + QStringLiteral(": the column beyond the screen");
        for (int r = 0; r < lista.rowCount(); ++r) {
            const QTableWidgetItem *i = lista.item(r, k);
            const QModelIndex m = lista.model()->index(r, k);
            if (i && lista.sizeHintForIndex(m).width() > w)
                return QStringLiteral("%1: %2 px of %3 for \"%4\"")
                    .arg(lista.objectName())
                    .arg(w)
                    .arg(lista.sizeHintForIndex(m).width())
                    .arg(i->text());
        }
        return {};
    }
};

TEST_F(ListyGrupNaEkranie, TheGroupWindowsListsShowEveryNameWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const QString dluga = QStringLiteral("Zespół Obsługi Ekonomiczno-Administracyjnej Szkół i Przedszkoli Gminy Testowej");
    przygotuj({}, [&] {
        wstawJednostke("19", "4", 4, dluga, QStringLiteral("ZOEAS"), "J", "444444444");
        wstawWersjeJednostki(4, 0, dluga, "T");
        sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, 4, '19', '4', 0, 7)");
    });
    if (HasFatalFailure())
        return;
    QStringList obciete;
    bool kreator = false;
    ASSERT_TRUE(otworz("BtnGrpJB", QStringLiteral("Zarządzanie grupami"), [&](QWidget &okno) {
        auto *z = qobject_cast<TfrmZarzGrpJB *>(&okno);
        ASSERT_NE(z, nullptr);
        // The group whose member has the long name.
        for (int r = 0; r < z->grdGrupy->rowCount(); ++r)
            if (z->grdGrupy->item(r, 0)->text() == QLatin1String("90001"))
                z->grdGrupy->setCurrentCell(r, 1);
        klawiatura::czekaj(50);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return z->grdJednostki->rowCount() > 0; }));
        obciete << obcieteNazwy(*z->grdGrupy, QStringLiteral("Nazwa grupy"))
                << obcieteNazwy(*z->grdJednostki, QStringLiteral("Nazwa jednostki sprawozdawczej"));
        if (!klawiatura::czekajNa([&] { return okno.screen()->availableGeometry().contains(okno.frameGeometry()); }, 2000))
            obciete << QStringLiteral("the management window beyond the screen");
        // The members of the group in the wizard: both lists hold the long name.
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            auto *w = qobject_cast<TfrmWizAddGrpJB *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            zegar.stop();
            kreator = true;
            klawiatura::czekaj(50);
            obciete << obcieteNazwy(*w->grdWybrane, QStringLiteral("Nazwa"));
            for (int r = 0; r < w->grdWybrane->rowCount(); ++r)
                if (w->grdWybrane->item(r, 0)->text() == QLatin1String("4"))
                    w->grdWybrane->setCurrentCell(r, 0);
            w->btnUsun->click();   // back among the available units
            klawiatura::czekaj(50);
            obciete << obcieteNazwy(*w->grdDostepne, QStringLiteral("Nazwa"));
            // (A window that grew as it showed is moved back from the event loop.)
            if (!klawiatura::czekajNa([w] { return w->screen()->availableGeometry().contains(w->frameGeometry()); }, 2000))
                obciete << QStringLiteral("the wizard at %1,%2 %3x%4 beyond the screen")
                               .arg(w->frameGeometry().x())
                               .arg(w->frameGeometry().y())
                               .arg(w->frameGeometry().width())
                               .arg(w->frameGeometry().height());
            klawiatura::kliknij(w, QStringLiteral("&Anuluj"));
        });
        zegar.start();
        EXPECT_TRUE(klawiatura::kliknij(&okno, QStringLiteral("Dodaj/Usuń jednostki")));
        zegar.stop();
        klawiatura::czekaj(50);
        EXPECT_TRUE(klawiatura::kliknij(&okno, QStringLiteral("&Zamknij")));
        klawiatura::czekajNa([&] { return !okno.isVisible(); }, 15000);
    }));
    EXPECT_TRUE(kreator) << "no wizard from \"Dodaj/Usuń jednostki\"";
    obciete.removeAll(QString());
    EXPECT_EQ(obciete, QStringList());
}

} // namespace
