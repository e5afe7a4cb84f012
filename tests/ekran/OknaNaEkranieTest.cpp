// Every window the program shows, on a small laptop's screen (1366x768):
// the main window, and every window its launchers open (report forms,
// wizards, dictionaries, tools), each as it opens (the financial statements
// and the liabilities by title on each of their pages), and the help window. Each
// lies within the screen, its title fits its title bar, and the key columns
// of each of its lists (the first one shown and the first of names) are neither
// cut by the list's edge nor narrower than their captions, and each chooser's
// dropped-down list shows its entries whole.
#include "shell/OknoFixture.h"
#include "klawiatura/OknoProgramu.h"

#include "shell/PrzyciskiGlowne.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/plans/planned-reports/SprawPlanJB.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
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

} // namespace
