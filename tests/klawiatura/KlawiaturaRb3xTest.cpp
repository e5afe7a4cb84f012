// The Rb-3x forms (Rb-30 to Rb-34) keyed as a person keys them: begun from the main
// window's launcher on the unit's plan row (Rb-34: the summary report, whose
// rows carry their section and chapter), a revenue paragraph row typed into
// tab A (Insert, [the section, Tab, the chapter, Tab,] the paragraph, Tab,
// its fourth digit, Tab, the amounts), the control number and totals shown
// as it is formed,
// verified, approved through the wizard with the printout written to PDF,
// closed with "&Zamknij", and opened again: approved, read-only, holding what
// was typed; on both storages.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"
#include "PierwszyWiersz.h"
#include "support/Pomiar.h"

#include "core/Konfiguracja.h"
#include "core/UprawnieniaOkna.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/plans/rb3x/FormularzRb3x.h"
#include "platform/db/Query.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace klawiatura;

struct FormaRb3x {
    const char *typ;
    const char *launcher;
    const char *rok;       // the year the report is keyed in
    const char *tytul;     // what the form's title starts with
    const char *kontrolna; // the control number of the plan row and the typed paragraph
    const char *plan;      // VAL1, DZIAL, ROZDZIAL of the plan row
    const char *kolumna;   // the column the typing starts in
    const char *klawisze;  // what is typed there
};

class KlawiaturaRb3x : public FormularzKlawiatury, public ::testing::WithParamInterface<FormaRb3x> {
protected:
    // The fixture's data with the unit's plan row of the type (VAL1, DZIAL
    // and ROZDZIAL of the case) in the year of the case, the reference
    // data letting every quarter report the type, the report not begun, the
    // main window shown, ADMIN logged in and unit 1 chosen.
    void przygotujRb()
    {
        const FormaRb3x &p = GetParam();
        const QString typ = QString::fromLatin1(p.typ), rok = QString::fromLatin1(p.rok);
        wstawDane();
        if (rok != QLatin1String("19")) {
            const int r = 2000 + rok.toInt();
            wstawOkresD(p.rok, "4", 0, "B", QDate(r, 10, 1), QDate(r, 12, 31));
            wstawJst(p.rok, "4");
            wstawJednostke(p.rok, "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        }
        sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ?", {typ});
        for (const char *o : {"1", "2", "3", "4"})
                sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES (?, ?, 0, 'GMPWZ', 1, 0, 1)",
                    {typ, QString::fromLatin1(o)});
        // The fixture's own plan row of the type gives way to the case's.
        sql("DELETE FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        const QStringList plan = QString::fromLatin1(p.plan).split(QLatin1Char(' '));
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, IVAL4) "
            "VALUES (31, 7, 1, ?, '4', 0, ?, ?, ?, ?, '', 0)",
            {rok, typ, plan.value(1), plan.value(2), plan.value(0)});
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
        sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
        UprawnieniaOkna::ZapomnijTypyOkresu();
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        if (rok != QLatin1String("19")) {
            const int i = o.lcRok->findData(rok);
            ASSERT_GE(i, 0);
            o.WybierzRok(i);
        }
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    static TfrmInpRb3x *rb(TFrmInpJB &f) { return qobject_cast<TfrmInpRb3x *>(&f); }

    // "Drukuj" ("Podgląd" on the forms of the years before 2008) timed.
    static qint64 czasDoPodgladu(TfrmInpRb3x &f, int *stron = nullptr)
    {
        EXPECT_TRUE(f.btnView->isVisible() && f.btnView->isEnabled());
        return czasDrukujDoPodgladu(*f.btnView, stron);
    }

    // przygotujRb(), and yes to the question whether to begin the new report.
    bool rozpocznijRb()
    {
        przygotujRb();
        if (HasFatalFailure())
            return false;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        return true;
    }

    // Opens the case's form from its launcher, runs `krok` on it and closes it
    // (not after a fatal failure, as a failed step leaves it).
    bool otworzRb(const std::function<void(TfrmInpRb3x &)> &krok)
    {
        return otworzFormularz(GetParam().launcher, [&](TFrmInpJB &f) {
            TfrmInpRb3x *forma = rb(f);
            ASSERT_NE(forma, nullptr);
            krok(*forma);
            if (!HasFatalFailure())
                zamknij(f);
        });
    }

    // Tab A's grid in focus, the form settled.
    static bool naSiatceA(TfrmInpRb3x &f)
    {
        if (!fokusNa(f.Siatka(QStringLiteral("TblA"))))
            return false;
        czekaj(30);
        return true;
    }

    // otworzRb() with `krok` given tab A's grid and table, the grid in focus.
    bool otworzNaSiatceA(const std::function<void(TfrmInpRb3x &, db::DataGrid *, db::MemTable *)> &krok)
    {
        return otworzRb([&](TfrmInpRb3x &f) {
            ASSERT_TRUE(naSiatceA(f));
            krok(f, f.Siatka(QStringLiteral("TblA")), f.Tabela(QStringLiteral("TblA")));
        });
    }

    // The field of the grid's current column.
    static QString poleKursora(db::DataGrid *g) { return g->dataModel()->field(g->currentIndex().column())->fieldName(); }

    // Insert: a new row, the cursor in its column `pole`.
    static void nowyWiersz(db::DataGrid *g, const char *pole)
    {
        nacisnij(Qt::Key_Insert);
        czekaj(30);
        db::DataSetModel *m = g->dataModel();
        g->setCurrentIndex(m->index(m->currentRow(), m->columnOf(QString::fromLatin1(pole))));
    }

    // A click on the fixed rows below tab A's grid (which posts the row being keyed).
    static void kliknijPodSiatkaA(TfrmInpRb3x &f)
    {
        db::DataGrid *pod = f.Siatka(QStringLiteral("TblA1"));
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {},
                          pod->visualRect(pod->dataModel()->index(0, pod->dataModel()->columnOf(QStringLiteral("R1")))).center());
    }
    static QVariant komorka(TfrmInpRb3x &f, const char *tabela, const char *kod, const char *pole)
    {
        return wartosc(*f.Tabela(QString::fromLatin1(tabela)), QStringLiteral("KOD"), QString::fromLatin1(kod),
                       QString::fromLatin1(pole));
    }
    // The stored amount of the report's row.
    QVariant zapisana(const char *kod, const char *pole)
    {
        const auto r = wierszeSesji(QStringLiteral("SELECT %1 FROM JB%2 WHERE KOD = ? AND IDSPRAW = "
                                                   "(SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?)")
                                        .arg(QString::fromLatin1(pole), QString::fromLatin1(GetParam().typ)),
                                    {QString::fromLatin1(kod), QString::fromLatin1(GetParam().typ)});
        return r.size() == 1 ? r.at(0).at(0) : QVariant();
    }
};

TEST_P(KlawiaturaRb3x, KeyedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    OknaZatwierdzenia okna;
    QStringList przebieg;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        EXPECT_TRUE(f.windowTitle().startsWith(QString::fromUtf8(p.tytul))) << f.windowTitle().toStdString();
        EXPECT_EQ(f.PCtrl->currentIndex(), 0);
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        db::DataGrid *g = f.Siatka(QStringLiteral("TblA"));
        ASSERT_TRUE(naSiatceA(f));
        // A new row: Insert, then the paragraph, its fourth digit and the amounts.
        nowyWiersz(g, p.kolumna);
        wpisz(QString::fromLatin1(p.klawisze), 5);
        czekaj(50);
        // Leaving the grid for the fixed rows below posts the row: the control number and totals follow.
        kliknijPodSiatkaA(f);
        czekaj(50);
        ASSERT_TRUE(czekajNa([&] { return !f.Tabela(QStringLiteral("TblA"))->isEditing(); }, 2000));
        EXPECT_DOUBLE_EQ(wartosc(*f.Tabela(QStringLiteral("TblA")), QStringLiteral("PAR"), QStringLiteral("083"),
                                 QStringLiteral("R4"))
                             .toDouble(),
                         1234.56);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R4").toDouble(), 1234.56);
        EXPECT_EQ(f.editH->text(), QString::fromLatin1(p.kontrolna)) << [&] {
            QStringList w;
            db::MemTable *t = f.Tabela(QStringLiteral("TblA"));
            for (int i = 0; i < t->recordCount(); ++i)
                w << t->rowValue(i, t->fieldByName(QStringLiteral("PAR")).index()).toString() + QLatin1Char('/')
                         + t->rowValue(i, t->fieldByName(QStringLiteral("PAR4")).index()).toString();
            return w.join(QLatin1Char(' ')).toStdString();
        }();
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" *")));

        // Verified and approved through the wizard; the printout asked for.
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi));
        przebieg << okna.okna;
        EXPECT_TRUE(g->readOnly()) << "an approved report may still be typed into";
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(przebieg.contains(QStringLiteral("TfrmZatwWizJB"))) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(p.kontrolna))) << tekst.toStdString();

    // Stored, and shown when opened again: approved and read-only.
    EXPECT_DOUBLE_EQ(zapisana("G", "R4").toDouble(), 1234.56);
    EXPECT_EQ(zapisana("H", "PAR").toString(), QString::fromLatin1(p.kontrolna));
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        EXPECT_TRUE(f.Siatka(QStringLiteral("TblA"))->readOnly());
        EXPECT_DOUBLE_EQ(komorka(f, "TblA", "G", "R4").toDouble(), 1234.56);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA", "G", "R1").toDouble(), 1500);
        EXPECT_EQ(f.editH->text(), QString::fromLatin1(p.kontrolna));
    }));
    const auto naglowek = wierszeSesji(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"),
                                       {QString::fromLatin1(p.typ)});
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(0).toDate(), QDate::currentDate());
}

// The totals of tab A (row H) follow each amount of a row being keyed once
// its cell is left, before the row is posted; what was typed is saved.
TEST_P(KlawiaturaRb3x, TheTotalsFollowAnAmountOnceItsCellIsLeft)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    QList<double> h;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        ASSERT_TRUE(naSiatceA(f));
        nowyWiersz(g, p.kolumna);
        wpisz(QString::fromLatin1(p.klawisze), 5);
        czekaj(50);
        ASSERT_TRUE(czekajNa([&] { return komorka(f, "TblA1", "H", "R4").toDouble() != 0; }, 2000))
            << "H follows only the post; the row is " << (t->isEditing() ? "being edited" : "posted");
        h << komorka(f, "TblA1", "H", "R1").toDouble() << komorka(f, "TblA1", "H", "R4").toDouble();
    }));
    EXPECT_EQ(h, (QList<double>{1500, 1234.56}));
    EXPECT_DOUBLE_EQ(zapisana("G", "R4").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(zapisana("H", "R4").toDouble(), 1234.56);
}

// The cursor of the fixed rows under tab A's paragraphs left on a computed
// total by a click, then the keyboard back in the paragraphs: Tab out of the
// paragraph grid goes on to the fixed rows' first cell that takes typing,
// never onto the total, and what is typed there is held in that cell.
TEST_P(KlawiaturaRb3x, TabIntoTheFixedRowsLeftOnAComputedTotalGoesOnToACellThatTakesTyping)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    // The row's codes as the case keys them, then a small amount.
    QString klawisze = QString::fromLatin1(p.klawisze);
    klawisze.truncate(klawisze.indexOf(QStringLiteral("1500")));
    klawisze += QStringLiteral("5\t");
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *) {
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        ASSERT_TRUE(naSiatceA(f));
        nowyWiersz(g, p.kolumna);
        wpisz(klawisze, 5);
        czekaj(50);
        db::DataGrid *pod = f.Siatka(QStringLiteral("TblA1"));
        db::DataSetModel *m = pod->dataModel();
        ASSERT_TRUE(pod->takesTyping);
        // A click on the first computed total (H).
        const int r1 = m->columnOf(QStringLiteral("R1"));
        int suma = -1;
        for (int w = 0; w < m->rowCount() && suma < 0; ++w)
            if (!pod->takesTyping(m->index(w, r1)))
                suma = w;
        ASSERT_GE(suma, 0) << "no computed total among the fixed rows";
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {}, pod->visualRect(m->index(suma, r1)).center());
        czekaj(30);
        ASSERT_EQ(pod->currentIndex(), m->index(suma, r1));
        // Back into the paragraphs, then Tab until the keyboard leaves them.
        ASSERT_TRUE(fokusNa(g));
        czekaj(30);
        const auto wGornej = [g] {
            QWidget *w = QApplication::focusWidget();
            return w && (w == g || g->isAncestorOf(w));
        };
        for (int i = 0; i < 16 && wGornej(); ++i) {
            nacisnij(Qt::Key_Tab);
            czekaj(10);
        }
        ASSERT_EQ(QApplication::focusWidget(), pod);
        const QModelIndex cel = pod->currentIndex();
        ASSERT_TRUE(cel.isValid());
        EXPECT_TRUE(pod->takesTyping(cel)) << "Tab stopped on row " << cel.row() << " of the fixed rows";
        const db::Field *pole = m->field(cel.column());
        wpisz(QStringLiteral("77\t"), 5);
        czekaj(50);
        EXPECT_DOUBLE_EQ(m->value(cel.row(), *pole).toDouble(), 77)
            << "row " << cel.row() << " " << pole->fieldName().toStdString();
    }));
}

// The fixed rows under a tab's paragraphs show whole in the form as it opens
// on a screen of 1366 x 768 (its own size, the taskbar below): every row of
// them is seen without scrolling; the paragraph rows above take the room
// that is left. (A tab of fixed rows alone gives them all its room.)
TEST_P(KlawiaturaRb3x, EveryTabsFixedRowsShowWhole)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        ASSERT_LE(f.height(), 768 - 40);
        ASSERT_LE(f.width(), 1366);
        QStringList obciete;
        int sprawdzone = 0;
        for (int z = 0; z < f.PCtrl->count(); ++z) {
            if (!f.PCtrl->isTabVisible(z) || !f.PCtrl->isTabEnabled(z))
                continue;
            f.PCtrl->setCurrentIndex(z);
            czekaj(30);
            for (const ZakladkaRb3x &zakladka : f.Uklad().zakladki)
                for (const SekcjaRb3x &s : zakladka.sekcje) {
                    db::DataGrid *g = f.Siatka(s.tabela);
                    const bool podParagrafami = std::any_of(zakladka.sekcje.cbegin(), zakladka.sekcje.cend(), [](const SekcjaRb3x &p) {
                        return p.rodzaj == RodzajSekcji::Paragrafy;
                    });
                    if (!podParagrafami || s.rodzaj == RodzajSekcji::Paragrafy || !g || !g->isVisible() || !g->dataModel())
                        continue;
                    const int wierszy = g->dataModel()->rowCount();
                    ASSERT_GT(wierszy, 0) << s.siatka.toStdString();
                    ++sprawdzone;
                    const int ostatni = wierszy - 1;
                    if (g->rowViewportPosition(0) < 0
                        || g->rowViewportPosition(ostatni) + g->rowHeight(ostatni) > g->viewport()->height())
                        obciete << QStringLiteral("%1 (%2 rows, %3 of %4 px)")
                                       .arg(s.siatka)
                                       .arg(wierszy)
                                       .arg(g->viewport()->height())
                                       .arg(g->rowViewportPosition(ostatni) + g->rowHeight(ostatni));
                }
        }
        EXPECT_GT(sprawdzone, 0);
        EXPECT_TRUE(obciete.isEmpty()) << obciete.join(QLatin1String(", ")).toStdString();
    }));
}

// "Drukuj" on a new report: the template read, the addressee chosen, the
// report saved and its printout made and shown; the person waits for it no
// longer than for the other forms' previews (timed from the click with the
// time the addressee's window stood open left out).
TEST_P(KlawiaturaRb3x, ThePrintPreviewComesWithoutAWait)
{
    if (!rozpocznijRb())
        return;
    qint64 czas = -1;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) { czas = czasDoPodgladu(f); }));
    ASSERT_GE(czas, 0) << "no addressee asked";
    testing_support::czasPonizej((std::string("preview of ") + GetParam().typ).c_str(), czas, 1000);
}

class KlawiaturaRb3xWydruk : public KlawiaturaRb3x {
protected:
    // The report begun, then every section filled straight in its table: each
    // paragraph section with 150 rows of the paragraphs the unit's
    // dictionaries offer (those the approval checks every row against), each
    // fixed row with its amounts; `wierszy` gets the number of rows.
    void wypelnij(int &wierszy)
    {
        const FormaRb3x &p = GetParam();
        struct Wiersz {
            QString kod, par, par4;
        };
        QList<Wiersz> wiersze;
        ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
            TdtmSprawJB *m = f.Sterownik().ModulSprawozdania;
            ASSERT_NE(m, nullptr);
            const auto pierwsze = [](db::DataSet *d, const char *pole, int ile) {
                QStringList w;
                if (d && d->active())
                    for (int i = 0; i < d->recordCount() && w.size() < ile; ++i)
                        w << d->rowValue(i, d->fieldByName(QString::fromLatin1(pole)).index()).toString().trimmed();
                return w;
            };
            const QString czwartaW = pierwsze(m->rxqrS_ParW4, "PAR4", 1).value(0, QStringLiteral("0"));
            for (const SekcjaRb3x *s : f.Uklad().Sekcje()) {
                if (s->rodzaj == RodzajSekcji::Paragrafy) {
                    const bool wydatki = s->klasyfikacja == QLatin1Char('W');
                    const QStringList paragrafy = pierwsze(wydatki ? m->rxqrS_ParW : m->rxqrS_ParD, "PAR", 150);
                    EXPECT_FALSE(paragrafy.isEmpty()) << s->kod.toStdString();
                    for (const QString &par : paragrafy)
                        wiersze.append({s->kod, par, s->kod == QLatin1String("M") ? czwartaW : QStringLiteral("0")});
                } else {
                    for (const WierszRb3x &w : s->wiersze)
                        wiersze.append({w.kontrolny() ? w.kod.left(1) : w.kod, w.par, QStringLiteral("0")});
                }
            }
        }));
        const auto id = wierszeSesji(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?"),
                                     {QString::fromLatin1(p.typ)});
        ASSERT_EQ(id.size(), 1);
        sqlSesji(QStringLiteral("DELETE FROM JB%1 WHERE IDSPRAW = ?").arg(QString::fromLatin1(p.typ)), {id.at(0).at(0)});
        int n = 0;
        for (const Wiersz &w : std::as_const(wiersze)) {
            ++n;
            sqlSesji(QStringLiteral("INSERT INTO JB%1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL, KOD, PAR, PAR4, "
                                    "R1, R4, R5) VALUES (?, 1, 7, ?, '4', '12', '700', '70005', ?, ?, ?, ?, ?, ?)")
                         .arg(QString::fromLatin1(p.typ)),
                     {id.at(0).at(0), QString::fromLatin1(p.rok), w.kod, w.par, w.par4, 1000.0 + n, 500.25 + n, 10.5});
        }
        wierszy = int(wiersze.size());
    }
};

// The same wait with every section of the report filled: each paragraph
// section with a few hundred rows, each fixed row with its amounts.
TEST_P(KlawiaturaRb3xWydruk, ThePrintPreviewOfAFullReportComesWithoutAWait)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    int wierszy = 0;
    ASSERT_NO_FATAL_FAILURE(wypelnij(wierszy));
    qint64 czas = -1;
    int stron = 0;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) { czas = czasDoPodgladu(f, &stron); }));
    ASSERT_GE(czas, 0) << "no addressee asked";
    EXPECT_GT(stron, 1);
    testing_support::czasPonizej((std::string("preview of a full ") + p.typ + ", " + std::to_string(wierszy) + " rows, "
                                  + std::to_string(stron) + " pages")
                                     .c_str(),
                                 czas, 400);
}

// The full report approved through the wizard, the printout asked for at its
// end: the preview comes as soon (timed from the click on "Tak", the
// addressee's window left out).
TEST_P(KlawiaturaRb3xWydruk, ThePrintPreviewOfAFullReportAfterTheApprovalComesWithoutAWait)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    int wierszy = 0;
    ASSERT_NO_FATAL_FAILURE(wypelnij(wierszy));
    qint64 czas = -1;
    int stron = 0;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        czas = czasZatwierdzDoPodgladu(f, *odpowiedzi, {QStringLiteral("Zatwierdzanie zakończone.")}, &stron);
        EXPECT_EQ(f.BtnWeryfikuj->text(), QStringLiteral("Błędy")) << "not approved";
    }));
    ASSERT_GE(czas, 0) << "no printout asked, no addressee asked or no preview";
    EXPECT_GT(stron, 1);
    testing_support::czasPonizej((std::string("preview after the approval of a full ") + p.typ + ", " + std::to_string(wierszy)
                                  + " rows, " + std::to_string(stron) + " pages")
                                     .c_str(),
                                 czas, 400);
}

// The first paragraph row of a new report begun every way a person begins it
// (the navigator's "+", Down, Insert, a click into the empty grid and typing,
// typing at once): no question, the cursor in the row's first column, the row
// keyed, stored by "Zamknij" and shown again on reopening.
TEST_P(KlawiaturaRb3x, FirstRowBegunEveryWayIsKeyedSavedAndShownAgain)
{
    const FormaRb3x &p = GetParam();
    const QString typ = QString::fromLatin1(p.typ);
    if (!rozpocznijRb())
        return;
    QString klawisze = QString::fromLatin1(p.klawisze);
    klawisze.chop(1);   // without the Enter: the row is posted by leaving the grid
    const QStringList klasyfikacja = klawisze.split(QLatin1Char('\t'));
    bool pierwszy = true;
    for (const SposobPoczatku &s : kSposobyPoczatku) {
        SCOPED_TRACE(s.nazwa);
        // The navigator of these forms edits and posts rows, it does not insert them.
        if (s.sposob == PoczatekWiersza::Nawigator)
            continue;
        if (!pierwszy) {
            sql(QStringLiteral("DELETE FROM JB%1").arg(typ));
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {typ});
            odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        }
        pierwszy = false;
        ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
            db::DataGrid *g = f.Siatka(QStringLiteral("TblA"));
            db::MemTable *t = f.Tabela(QStringLiteral("TblA"));
            ASSERT_EQ(t->recordCount(), 0);
            EXPECT_EQ(f.DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavInsert")), nullptr);
            const int pytan = int(odpowiedzi->pytania().size());
            zacznijPierwszyWiersz(g, f.DBNavigator1, s.sposob);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question before anything was typed";
            if (s.przedPisaniem()) {
                EXPECT_EQ(t->state(), db::DataSetState::Insert);
                EXPECT_EQ(poleKursora(g), QString::fromLatin1(p.kolumna));
            }
            wpisz(klawisze, 5);
            kliknijPodSiatkaA(f);
            ASSERT_TRUE(czekajNa([&] { return !t->isEditing(); }, 2000));
            EXPECT_EQ(t->recordCount(), 1);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question while the row was typed";
        }));
        EXPECT_EQ(zapisana("G", "PAR").toString().trimmed(), klasyfikacja.at(klasyfikacja.size() - 4));
        EXPECT_DOUBLE_EQ(zapisana("G", "R1").toDouble(), 1500);
        EXPECT_DOUBLE_EQ(zapisana("G", "R4").toDouble(), 1234.56);
        ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
            EXPECT_EQ(f.Tabela(QStringLiteral("TblA"))->recordCount(), 1);
            EXPECT_DOUBLE_EQ(komorka(f, "TblA", "G", "R1").toDouble(), 1500);
            EXPECT_DOUBLE_EQ(komorka(f, "TblA", "G", "R4").toDouble(), 1234.56);
        }));
    }
}

// The code column (Kod) of the paragraph rows takes no typing, on a new row
// as on a stored one: Home on a new row (begun with Insert in the empty grid)
// and a click on the Kod cell of a row appended with Down go on to the row's
// first code, and so does Home on a row inserted between two others; the
// rows keyed so keep their section's code, are stored, shown again and
// counted in the totals (H and L).
class KlawiaturaRb3xKod : public KlawiaturaRb3x {};

TEST_P(KlawiaturaRb3xKod, TheCodeColumnTakesNoTypingOnANewOrAnInsertedRow)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    // The summary Rb-34's rows are keyed from their section and chapter.
    const QString dzial = QLatin1String(p.kolumna) == QLatin1String("DZIAL") ? QStringLiteral("700\t70005\t") : QString();
    const auto wiersz = [&](const char *par, const char *kwoty) {
        return dzial + QString::fromLatin1(par) + QStringLiteral("\t0\t") + QString::fromLatin1(kwoty);
    };
    const auto paragrafy = [](const db::MemTable &t) {
        QStringList w;
        for (int i = 0; i < t.recordCount(); ++i)
            w << t.rowValue(i, t.fieldByName(QStringLiteral("KOD")).index()).toString() + QLatin1Char(' ')
                     + t.rowValue(i, t.fieldByName(QStringLiteral("PAR")).index()).toString();
        return w;
    };
    const QStringList wpisane{QStringLiteral("G 083"), QStringLiteral("G 092"), QStringLiteral("G 097")};
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        db::DataSetModel *m = g->dataModel();
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        ASSERT_TRUE(naSiatceA(f));
        nacisnij(Qt::Key_Insert);
        czekaj(30);
        nacisnij(Qt::Key_Home);
        czekaj(30);
        EXPECT_EQ(poleKursora(g), QString::fromLatin1(p.kolumna));
        wpisz(wiersz("083", "1500\t1234,56"), 5);
        nacisnij(Qt::Key_Down);
        czekaj(50);
        ASSERT_EQ(t->state(), db::DataSetState::Insert);
        const QRect kod = g->visualRect(m->index(m->currentRow(), m->columnOf(QStringLiteral("KOD"))));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, kod.center());
        czekaj(50);
        wpisz(wiersz("092", "500\t450,50"), 5);
        kliknijPodSiatkaA(f);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing() && t->recordCount() == 2; }, 2000)) << t->recordCount();
        // A row inserted between the two.
        ASSERT_TRUE(fokusNa(g));
        g->setCurrentIndex(m->index(1, m->columnOf(QStringLiteral("R1"))));
        czekaj(30);
        nacisnij(Qt::Key_Insert);
        czekaj(30);
        ASSERT_EQ(m->insertionRow(), 1);
        nacisnij(Qt::Key_Home);
        czekaj(30);
        wpisz(wiersz("097", "10\t20"), 5);
        kliknijPodSiatkaA(f);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing() && t->recordCount() == 3; }, 2000)) << t->recordCount();
        EXPECT_EQ(paragrafy(*t), wpisane);
        ASSERT_TRUE(czekajNa([&] { return komorka(f, "TblA1", "H", "R4").toDouble() == 1705.06; }, 2000))
            << komorka(f, "TblA1", "H", "R4").toDouble();
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R1").toDouble(), 2010);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "L", "R4").toDouble(), 1705.06);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), 1) << "a question while the rows were keyed";
    }));
    const auto zapisane = wierszeSesji(QStringLiteral("SELECT KOD, PAR, R1, R4 FROM JB%1 WHERE IDSPRAW = (SELECT IDSPRAW FROM "
                                                       "JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?) AND PAR IN ('083', '092', '097') "
                                                       "AND KOD <> 'W' ORDER BY PAR")
                                            .arg(QString::fromLatin1(p.typ)),
                                        {QString::fromLatin1(p.typ)});
    QStringList kody;
    for (const QVariantList &r : zapisane)
        kody << r.at(0).toString() + QLatin1Char(' ') + r.at(1).toString() + QLatin1Char(' ')
                    + QString::number(r.at(2).toDouble(), 'f', 2) + QLatin1Char(' ') + QString::number(r.at(3).toDouble(), 'f', 2);
    EXPECT_EQ(kody, (QStringList{QStringLiteral("G 083 1500.00 1234.56"), QStringLiteral("G 092 500.00 450.50"),
                                 QStringLiteral("G 097 10.00 20.00")}));
    EXPECT_DOUBLE_EQ(zapisana("H", "R4").toDouble(), 1705.06);
    EXPECT_DOUBLE_EQ(zapisana("L", "R4").toDouble(), 1705.06);
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        EXPECT_EQ(paragrafy(*f.Tabela(QStringLiteral("TblA"))), wpisane);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R4").toDouble(), 1705.06);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "L", "R1").toDouble(), 2010);
    }));
}

// Enter on the last value cell of a tab's last row opens the next tab, and from the last tab the first.
TEST_P(KlawiaturaRb3x, EnterOnATabsLastCellOpensTheNextTab)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        const int zakladek = f.PCtrl->count();
        for (int i = 0; i < zakladek; ++i) {
            const SekcjaRb3x &s = f.Uklad().zakladki.at(i).sekcje.last();
            db::DataGrid *g = f.Siatka(s.tabela);
            f.PCtrl->setCurrentIndex(i);
            ASSERT_TRUE(fokusNa(g));
            db::MemTable *t = f.Tabela(s.tabela);
            t->last();
            g->setCurrentIndex(g->dataModel()->index(t->recordCount() - 1, g->dataModel()->columnOf(QStringLiteral("R4"))));
            czekaj(20);
            nacisnij(Qt::Key_Return);
            czekaj(30);
            EXPECT_EQ(f.PCtrl->currentIndex(), (i + 1) % zakladek) << s.tabela.toStdString();
        }
    }));
}

// Enter in the control number's edit keeps what was typed as the control
// row's code and returns to the grid on that row, in its first amount; Enter
// on the last cell of the row above the control row moves into the edit
// (where the form has a row above it and the move at all, not in Rb-32).
TEST_P(KlawiaturaRb3x, EnterLeadsIntoAndOutOfTheControlNumberEdits)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        // The sums switched off (Rb-34's button steps through its counting modes first):
        // the control numbers are what is typed.
        for (int i = 0; i < 3 && f.AutoSum; ++i)
            f.btnSumy->click();
        ASSERT_FALSE(f.AutoSum);
        struct Kontrolna {
            int zakladka;
            const char *tabela, *kod, *liczba;
            QLineEdit *edit;
        };
        for (const Kontrolna &k : {Kontrolna{0, "TblA1", "H", "4711", f.editH},
                                   Kontrolna{1, "TblB1", "N", "8150", f.editN}}) {
            SCOPED_TRACE(k.kod);
            f.PCtrl->setCurrentIndex(k.zakladka);
            db::DataGrid *g = f.Siatka(QString::fromLatin1(k.tabela));
            db::MemTable *t = f.Tabela(QString::fromLatin1(k.tabela));
            const SekcjaRb3x &s = *f.Uklad().Sekcja(QString::fromLatin1(k.tabela));
            ASSERT_TRUE(fokusNa(g));
            ASSERT_TRUE(czekajNa([&] { return k.edit->isVisible(); }, 2000));
            int wiersz = -1;
            for (int i = 0; i < t->recordCount(); ++i)
                if (t->rowValue(i, t->fieldByName(QStringLiteral("KOD")).index()).toString() == QLatin1String(k.kod))
                    wiersz = i;
            ASSERT_GE(wiersz, 0);
            if (wiersz > 0 && f.EnterDoKontrolnej) {
                g->setCurrentIndex(g->dataModel()->index(wiersz - 1, g->dataModel()->columnOf(s.kolumny.last().pole)));
                czekaj(20);
                nacisnij(Qt::Key_Return);
                ASSERT_TRUE(czekajNa([&] { return k.edit->hasFocus(); }, 2000))
                    << (fokus() ? fokus()->objectName().toStdString() : std::string("-"));
            } else {
                QTest::mouseClick(k.edit, Qt::LeftButton);
                ASSERT_TRUE(czekajNa([&] { return k.edit->hasFocus(); }, 2000));
                k.edit->selectAll();
            }
            wpisz(QString::fromLatin1(k.liczba), 5);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return g->hasFocus(); }, 2000))
                << (fokus() ? fokus()->objectName().toStdString() : std::string("-"));
            EXPECT_EQ(g->currentIndex().row(), wiersz);
            EXPECT_EQ(poleKursora(g), QStringLiteral("R1"));
            EXPECT_EQ(komorka(f, k.tabela, k.kod, "PAR").toString(), QString::fromLatin1(k.liczba));
        }
    }));
    EXPECT_EQ(zapisana("H", "PAR").toString(), QStringLiteral("4711"));
    EXPECT_EQ(zapisana("N", "PAR").toString(), QStringLiteral("8150"));
}

// The forms whose rows begin with the paragraph.
class KlawiaturaRb3xAkapit : public KlawiaturaRb3x {};

// F5 in the paragraph grid of an empty tab begins a row and drops down the
// paragraph lookup over its paragraph cell; Esc chooses nothing and the row it
// began goes (the lookup taking the focus does not post it).
TEST_P(KlawiaturaRb3xAkapit, F5DropsDownTheParagraphLookupAndEscLeavesNoRow)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *, db::MemTable *t) {
        ASSERT_EQ(t->recordCount(), 0);
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        EXPECT_EQ(f.RxLook->pole(), QStringLiteral("PAR"));
        nacisnij(Qt::Key_Escape);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible(); }, 2000));
        czekaj(30);
        EXPECT_EQ(t->recordCount(), 0) << "the row the lookup began stayed";
        EXPECT_FALSE(t->isEditing());
    }));
}

// F5 on an empty tab, Down and Return: the next paragraph is chosen, the
// lookup closes and its row is posted at once, the grid back in focus on the
// paragraph; the fourth digit and the plan typed after it are stored with it
// (a new row begun after it and left empty does not stop the form closing).
TEST_P(KlawiaturaRb3xAkapit, F5DownAndReturnChooseTheNextParagraphAndPostItsRow)
{
    if (!rozpocznijRb())
        return;
    QString drugi;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        ASSERT_EQ(f.RxLook->currentIndex(), 0);
        drugi = f.RxLook->itemData(1).toString();
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible() && !t->isEditing(); }, 2000))
            << "the chosen row was not posted";
        ASSERT_EQ(t->recordCount(), 1);
        EXPECT_EQ(wartosc(*t, QStringLiteral("KOD"), QStringLiteral("G"), QStringLiteral("PAR")).toString(), drugi);
        EXPECT_TRUE(g->hasFocus());
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR"));
        wpisz(QStringLiteral("\t0\t1500\t"), 5);
        // Down on the last row begins a new one; left empty, it does not hold up closing.
        nacisnij(Qt::Key_Down);
        czekaj(30);
        ASSERT_EQ(t->state(), db::DataSetState::Insert);
    }));
    EXPECT_EQ(zapisana("G", "PAR").toString(), drugi);
    EXPECT_EQ(zapisana("G", "PAR4").toString(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(zapisana("G", "R1").toDouble(), 1500);
}

// A click elsewhere in the form while the lookup is dropped down (the list
// closes as the window system closes it, nothing chosen) leaves the lookup as
// leaving it by keys does: the row is posted with the code its cell holds.
TEST_P(KlawiaturaRb3xAkapit, AClickElsewhereWhileTheLookupIsOpenPostsTheRow)
{
    if (!rozpocznijRb())
        return;
    QString pierwszy;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        pierwszy = f.RxLook->itemData(0).toString();
        // Moving in the list chooses nothing.
        nacisnij(Qt::Key_Down);
        db::DataGrid *g1 = f.Siatka(QStringLiteral("TblA1"));
        const QRect r = g1->visualRect(g1->dataModel()->index(0, g1->dataModel()->columnOf(QStringLiteral("R1"))));
        // Beside the list: where the list, as wide as its names, covers the
        // cell, another place of the form; where it covers the whole screen
        // (the small screen of the tests), the list is closed as the window
        // system closes it on such a click.
        QPoint cel = g1->viewport()->mapTo(&f, r.center());
        const QRect lista = f.RxLook->view()->window()->geometry();
        const auto wolne = [&](const QPoint &p) {
            QWidget *w = f.childAt(p);
            return !lista.contains(f.mapToGlobal(p)) && !qobject_cast<QAbstractButton *>(w) && w != f.RxLook
                && !(w && f.RxLook->isAncestorOf(w));
        };
        for (int y = 5; !wolne(cel) && y < f.height(); y += 10)
            for (int x = 5; !wolne(cel) && x < f.width(); x += 10)
                cel = QPoint(x, y);
        if (wolne(cel))
            QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, cel);
        else
            f.RxLook->hidePopup();
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible() && !t->isEditing(); }, 2000))
            << "the row was not posted";
        ASSERT_EQ(t->recordCount(), 1) << "the row the lookup began was lost";
        EXPECT_EQ(wartosc(*t, QStringLiteral("KOD"), QStringLiteral("G"), QStringLiteral("PAR")).toString(), pierwszy);
        ASSERT_TRUE(fokusNa(g));
        wpisz(QStringLiteral("\t0\t"), 5);
        czekaj(30);
    }));
    EXPECT_EQ(zapisana("G", "PAR").toString(), pierwszy);
}

// Leaving the paragraph cell of a row being keyed: a code typed without its
// leading zero is written whole; one the dictionary has not is told, and the
// lookup drops down over the cell for a code to be chosen.
TEST_P(KlawiaturaRb3xAkapit, LeavingTheParagraphCellChecksTheTypedCode)
{
    if (!rozpocznijRb())
        return;
    odpowiedzi->dodaj(QStringLiteral("Nie ma takiej podziałki"), QStringLiteral("OK"));
    QString wybrany;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        nowyWiersz(g, "PAR");
        wpisz(QStringLiteral("83\t"), 5);
        czekaj(50);
        EXPECT_EQ(t->fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("083"));
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR4"));
        EXPECT_FALSE(f.RxLook->isVisible());

        nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(poleKursora(g), QStringLiteral("PAR"));
        wpisz(QStringLiteral("999\t"), 5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 3000)) << "no lookup over the refused code";
        EXPECT_EQ(f.RxLook->pole(), QStringLiteral("PAR"));
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR"));
        wybrany = f.RxLook->currentData().toString();
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible() && !t->isEditing(); }, 2000));
        EXPECT_EQ(wartosc(*t, QStringLiteral("KOD"), QStringLiteral("G"), QStringLiteral("PAR")).toString(), wybrany);
        wpisz(QStringLiteral("\t0\t"), 5);
        czekaj(30);
    }));
    EXPECT_EQ(zapisana("G", "PAR").toString(), wybrany);
}

// On a typed row: Esc in the lookup of its fourth digit keeps the digit, the
// row in editing and the cursor one column back on the paragraph; Shift+Del
// empties a code cell and sets an amount to 0.
TEST_P(KlawiaturaRb3xAkapit, EscStepsBackAColumnAndShiftDelClearsACell)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        db::DataSetModel *m = g->dataModel();
        const auto r = [&](const char *n) { return t->fieldByName(QString::fromLatin1(n)); };
        nowyWiersz(g, "PAR");
        wpisz(QStringLiteral("083\t0\t1500\t1234,56"), 5);
        kliknijPodSiatkaA(f);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing() && t->recordCount() == 1; }, 2000));

        ASSERT_TRUE(fokusNa(g));
        g->setCurrentIndex(m->index(0, m->columnOf(QStringLiteral("PAR4"))));
        czekaj(20);
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        EXPECT_EQ(f.RxLook->pole(), QStringLiteral("PAR4"));
        nacisnij(Qt::Key_Escape);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible(); }, 2000));
        czekaj(30);
        EXPECT_TRUE(t->isEditing());
        EXPECT_EQ(r("PAR4").asString(), QStringLiteral("0"));
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR"));
        EXPECT_TRUE(g->hasFocus());

        // Shift+Del: the fourth digit emptied (and typed again), the plan set to 0.
        nacisnij(Qt::Key_Right);
        ASSERT_EQ(poleKursora(g), QStringLiteral("PAR4"));
        nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
        czekaj(30);
        EXPECT_TRUE(r("PAR4").asString().isEmpty());
        wpisz(QStringLiteral("0\t"), 5);
        ASSERT_EQ(poleKursora(g), QStringLiteral("R1"));
        nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
        czekaj(30);
        EXPECT_DOUBLE_EQ(r("R1").asFloat(), 0);
        EXPECT_EQ(r("PAR4").asString(), QStringLiteral("0"));
    }));
    EXPECT_DOUBLE_EQ(zapisana("G", "R1").toDouble(), 0);
    EXPECT_DOUBLE_EQ(zapisana("G", "R4").toDouble(), 1234.56);
    EXPECT_EQ(zapisana("G", "PAR4").toString(), QStringLiteral("0"));
}

// A row lacking its fourth digit (as a report stored earlier may hold one)
// begins no other: Insert on it is refused and the cursor goes to the row's
// first code (the section in the summary Rb-34, else the paragraph). Ctrl+Del
// of a row puts the cursor there on the row that takes its place; what is
// left is saved.
TEST_P(KlawiaturaRb3x, ARowWithoutItsFourthDigitBeginsNoOtherSaysSoAndADeletionReturnsToTheFirstCode)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    const QString kolumna = QString::fromLatin1(p.kolumna);
    QString klawisze = QString::fromLatin1(p.klawisze);
    klawisze.chop(1);   // without the Enter: the row is posted by leaving the grid
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        db::DataSetModel *m = g->dataModel();
        nowyWiersz(g, p.kolumna);
        wpisz(klawisze, 5);
        kliknijPodSiatkaA(f);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing() && t->recordCount() == 1; }, 2000));
        // The same paragraph (of the same section) without its fourth digit,
        // put in as the form fills a stored report.
        QVariantMap kopia;
        for (const char *pole : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "R1", "R4"})
            if (const db::Field *fl = t->findField(QLatin1String(pole)))
                kopia.insert(QLatin1String(pole), fl->value());
        f.BezZdarzen([&] {
            t->append();
            for (auto it = kopia.cbegin(); it != kopia.cend(); ++it)
                t->fieldByName(it.key()).setValue(it.value());
            t->fieldByName(QStringLiteral("PAR4")).clear();
            t->post();
        });
        ASSERT_EQ(t->recordCount(), 2);

        // The row without its digit stands first (the table's order); the cursor on its amount.
        ASSERT_TRUE(fokusNa(g));
        g->setCurrentIndex(m->index(0, m->columnOf(QStringLiteral("R1"))));
        czekaj(20);
        ASSERT_TRUE(t->fieldByName(QStringLiteral("PAR4")).asString().isEmpty());
        // Insert begins no row: told why, the cursor on the digit the row
        // lacks (not on its paragraph, where a code typed for a new row would
        // replace the row's own).
        odpowiedzi->dodaj(QStringLiteral("ma wpisaną czwartą cyfrę paragrafu"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Insert);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 2000)) << "the refused row went unsaid";
        czekaj(50);
        EXPECT_EQ(t->recordCount(), 2);
        EXPECT_NE(t->state(), db::DataSetState::Insert);
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR4"));
        EXPECT_EQ(g->currentIndex().row(), 0);

        g->setCurrentIndex(m->index(0, m->columnOf(QStringLiteral("R4"))));
        czekaj(20);
        odpowiedzi->dodaj(QStringLiteral("Usunąć rekord?"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_TRUE(czekajNa([&] { return t->recordCount() == 1; }, 2000));
        czekaj(50);
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
        EXPECT_EQ(t->fieldByName(QStringLiteral("PAR4")).asString(), QStringLiteral("0"));
        EXPECT_EQ(poleKursora(g), kolumna);
    }));
    EXPECT_EQ(zapisana("G", "PAR4").toString(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(zapisana("G", "R1").toDouble(), 1500);
}

// The summary Rb-34: F5 on the section and on the chapter of a new row drops
// down their lookups (the chapters of the row's section); a choice keeps the
// row in editing, the paragraph typed after them is stored with them.
class KlawiaturaRb34Sumaryczne : public KlawiaturaRb3x {};

TEST_P(KlawiaturaRb34Sumaryczne, F5OnTheSectionAndTheChapterDropsDownTheirLookups)
{
    if (!rozpocznijRb())
        return;
    QString dzial, rozdzial;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        nowyWiersz(g, "DZIAL");
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        EXPECT_EQ(f.RxLook->pole(), QStringLiteral("DZIAL"));
        ASSERT_GT(f.RxLook->count(), 1);
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible(); }, 2000));
        dzial = t->fieldByName(QStringLiteral("DZIAL")).asString();
        EXPECT_EQ(dzial, f.RxLook->itemData(1).toString());
        EXPECT_TRUE(t->isEditing());
        EXPECT_TRUE(g->hasFocus());

        nacisnij(Qt::Key_Tab);
        ASSERT_EQ(poleKursora(g), QStringLiteral("ROZDZIAL"));
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return f.RxLook->isVisible(); }, 2000));
        EXPECT_EQ(f.RxLook->pole(), QStringLiteral("ROZDZIAL"));
        ASSERT_GT(f.RxLook->count(), 0);
        for (int i = 0; i < f.RxLook->count(); ++i)
            EXPECT_TRUE(f.RxLook->itemData(i).toString().startsWith(dzial)) << f.RxLook->itemData(i).toString().toStdString();
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return !f.RxLook->isVisible(); }, 2000));
        rozdzial = t->fieldByName(QStringLiteral("ROZDZIAL")).asString();
        EXPECT_EQ(rozdzial, f.RxLook->itemData(0).toString());

        nacisnij(Qt::Key_Tab);
        wpisz(QStringLiteral("083\t0\t1500\t"), 5);
        czekaj(30);
    }));
    EXPECT_EQ(zapisana("G", "DZIAL").toString(), dzial);
    EXPECT_EQ(zapisana("G", "ROZDZIAL").toString(), rozdzial);
    EXPECT_EQ(zapisana("G", "PAR").toString(), QStringLiteral("083"));
}

// A partial Rb-34 in a period after 2011: the launcher shows the lock's
// message and no form (after the question of a new report); with the setting
// that allows partial reports it opens.
class KlawiaturaRb34Czastkowe : public KlawiaturaRb3x {};

TEST_P(KlawiaturaRb34Czastkowe, ThePartialReportIsLockedInThePeriodUnlessTheSettingAllowsIt)
{
    const FormaRb3x &p = GetParam();
    if (!rozpocznijRb())
        return;
    ASSERT_FALSE(Konfiguracja().Rb34sCzast);
    odpowiedzi->dodaj(QStringLiteral("zabraniają edycji sprawozdań RB34"), QStringLiteral("OK"));
    EXPECT_FALSE(otworzFormularz(p.launcher, [&](TFrmInpJB &) {})) << "a locked partial report showed its form";
    EXPECT_EQ(odpowiedzi->oczekujace(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    struct Przywroc {
        ~Przywroc() { Konfiguracja().Rb34sCzast = false; }
    } przywroc;
    Konfiguracja().Rb34sCzast = true;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        EXPECT_TRUE(f.MozeEdytowac());
    }));
}

// Rb-31 of its own.
class KlawiaturaRb31 : public KlawiaturaRb3x {
protected:
    // Tab `i` opened by a click on its caption, its grid in focus.
    static db::DataGrid *zakladka(TfrmInpRb3x &f, int i, const char *tabela)
    {
        QTabBar *pasek = f.PCtrl->tabBar();
        QTest::mouseClick(pasek, Qt::LeftButton, {}, pasek->tabRect(i).center());
        czekaj(30);
        db::DataGrid *g = f.Siatka(QString::fromLatin1(tabela));
        EXPECT_EQ(f.PCtrl->currentIndex(), i);
        EXPECT_TRUE(fokusNa(g));
        return g;
    }
    // The cursor on the amount `pole` of the row of symbol `par`.
    static void naKomorce(db::DataGrid *g, const char *par, const char *pole)
    {
        db::DataSet *t = g->dataSource()->dataSet();
        const int i = [&] {
            for (int w = 0; w < t->recordCount(); ++w)
                if (t->rowValue(w, t->fieldByName(QStringLiteral("PAR")).index()).toString() == QLatin1String(par))
                    return w;
            return -1;
        }();
        ASSERT_GE(i, 0) << par;
        g->setCurrentIndex(g->dataModel()->index(i, g->dataModel()->columnOf(QString::fromLatin1(pole))));
        czekaj(20);
    }
    // The stored amounts (R1, R4) of the report's row of `kod` and `par`.
    QVariantList zapisanyWiersz(const char *kod, const char *par)
    {
        const auto r = wierszeSesji(QStringLiteral("SELECT R1, R4 FROM JBRB31 WHERE KOD = ? AND PAR = ? AND IDSPRAW = "
                                                   "(SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB31')"),
                                    {QString::fromLatin1(kod), QString::fromLatin1(par)});
        return r.size() == 1 ? r.at(0) : QVariantList();
    }
};

// The working capital W 070 of tab E follows what is typed into W 010, W 020,
// W 030 and W 040 while AutoSum is on (as a new report opens), R1 and R4
// alike; W 021, W 022 and the rows after W 070 take no part, and W 070
// itself takes no typing (a digit typed there is refused in words). Stored on
// closing and shown so on reopening.
TEST_P(KlawiaturaRb31, TheWorkingCapitalFollowsTheRowsTypedOnTabE)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        EXPECT_TRUE(f.AutoSum) << "a new report opens with AutoSum on";
        if (!f.AutoSum)
            f.btnSumy->click();
        db::DataGrid *g = zakladka(f, 4, "TblE");
        db::MemTable *t = f.Tabela(QStringLiteral("TblE"));
        naKomorce(g, "010", "R4");
        // W 010, W 020, W 021, W 022, W 030, W 040 down the execution column.
        wpisz(QStringLiteral("5000,25"), 5);
        for (const char *kwota : {"3000", "777", "888", "2000,50", "4000,70"}) {
            nacisnij(Qt::Key_Down);
            wpisz(QString::fromLatin1(kwota), 5);
        }
        nacisnij(Qt::Key_Down);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing(); }, 2000));
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R4")).toDouble(), 6000.05);
        // The cursor stands on W 070: a digit typed there is refused in words and changes nothing.
        EXPECT_EQ(t->fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("070"));
        odpowiedzi->dodaj(QStringLiteral("nie można wpisywać"), QStringLiteral("OK"));
        wpisz(QStringLiteral("9"), 5);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "W 070 took the digit without a word";
        odpowiedzi->wycofaj(QStringLiteral("nie można wpisywać"));
        nacisnij(Qt::Key_Tab);
        czekaj(30);
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R4")).toDouble(), 6000.05);
        // A row after W 070 takes no part.
        naKomorce(g, "080", "R4");
        wpisz(QStringLiteral("123"), 5);
        nacisnij(Qt::Key_Up);
        // The start of the period: W 040 alone gives a negative amount.
        naKomorce(g, "040", "R1");
        wpisz(QStringLiteral("10,10"), 5);
        nacisnij(Qt::Key_Up);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing(); }, 2000));
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R1")).toDouble(), -10.10);
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R4")).toDouble(), 6000.05);
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" *")));
        // The navigator serves nothing on this tab.
        QTest::mouseClick(f.DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavEdit")), Qt::LeftButton);
        czekaj(30);
        EXPECT_FALSE(t->isEditing()) << "the navigator edited a row of tab E";
    }));
    const QVariantList w070 = zapisanyWiersz("W", "070"), w021 = zapisanyWiersz("W", "021");
    ASSERT_EQ(w070.size(), 2);
    EXPECT_DOUBLE_EQ(w070.at(0).toDouble(), -10.10);
    EXPECT_DOUBLE_EQ(w070.at(1).toDouble(), 6000.05);
    ASSERT_EQ(w021.size(), 2);
    EXPECT_DOUBLE_EQ(w021.at(1).toDouble(), 777);
    ASSERT_TRUE(otworzRb([&](TfrmInpRb3x &f) {
        db::MemTable *t = f.Tabela(QStringLiteral("TblE"));
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R1")).toDouble(), -10.10);
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("070"), QStringLiteral("R4")).toDouble(), 6000.05);
        EXPECT_DOUBLE_EQ(wartosc(*t, QStringLiteral("PAR"), QStringLiteral("010"), QStringLiteral("R4")).toDouble(), 5000.25);
    }));
}

// The totals past the range of their cells (±100 000 000 000,00): told
// once, in amounts written as amounts; H and L follow every later edit on
// screen at once, and are stored with the report.
class KlawiaturaRb3xZakres : public KlawiaturaRb3x {
protected:
    // AutoSum on, a revenue row of tab A keyed with the largest plan amount
    // (99 999 999 999,99 in G, and so in H).
    static void wierszNaGranicy(TfrmInpRb3x &f, db::DataGrid *g)
    {
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        ASSERT_TRUE(naSiatceA(f));
        nowyWiersz(g, "PAR");
        wpisz(QStringLiteral("083\t0\t99999999999,99\t"), 5);
        czekaj(50);
        ASSERT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R1").toDouble(), 99999999999.99);
    }
};

TEST_P(KlawiaturaRb3xZakres, TheTotalsPastTheirRangeAreToldAndFollowAgainOnceBackInRange)
{
    if (!rozpocznijRb())
        return;
    QString komunikat;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *) {
        wierszNaGranicy(f, g);
        if (HasFatalFailure())
            return;
        // A second row (Down begins it) puts H past the range: told, once.
        odpowiedzi->dodaj(QStringLiteral("wychodzi poza zakres"), QStringLiteral("OK"));
        const qsizetype bylo = odpowiedzi->pytania().size();
        nacisnij(Qt::Key_Down);
        czekaj(30);
        wpisz(QStringLiteral("092\t0\t20000\t"), 5);
        czekaj(50);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000));
        komunikat = odpowiedzi->pytania().value(bylo).tekst;
        // The first row brought back into range: H and L follow at once.
        nacisnij(Qt::Key_Up);
        czekaj(30);
        nacisnij(Qt::Key_Left);
        czekaj(30);
        ASSERT_EQ(poleKursora(g), QStringLiteral("R1"));
        wpisz(QStringLiteral("50000000000\t"), 5);
        czekaj(50);
        EXPECT_TRUE(czekajNa([&] { return komorka(f, "TblA1", "H", "R1").toDouble() == 50000020000.0; }, 2000))
            << "H stands at " << std::fixed << komorka(f, "TblA1", "H", "R1").toDouble();
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "L", "R1").toDouble(), 50000020000.0);
        // A later edit (Shift+Tab back into the amount, its text replaced): followed again.
        nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        czekaj(30);
        ASSERT_EQ(poleKursora(g), QStringLiteral("R1"));
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->selectAll();
        wpisz(QStringLiteral("1\t"), 5);
        czekaj(50);
        EXPECT_TRUE(czekajNa([&] { return komorka(f, "TblA1", "H", "R1").toDouble() == 20001.0; }, 2000))
            << "H stands at " << std::fixed << komorka(f, "TblA1", "H", "R1").toDouble();
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "L", "R1").toDouble(), 20001.0);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), bylo + 1) << "told more than once";
    }));
    EXPECT_TRUE(komunikat.contains(QStringLiteral("100\u00A0000\u00A0019\u00A0999,99"))) << komunikat.toStdString();
    EXPECT_TRUE(komunikat.contains(QStringLiteral("100\u00A0000\u00A0000\u00A0000,00"))) << komunikat.toStdString();
    EXPECT_FALSE(komunikat.contains(QStringLiteral("e+"))) << komunikat.toStdString();
    EXPECT_DOUBLE_EQ(zapisana("H", "R1").toDouble(), 20001.0);
}

// An amount typed into K 110 that puts L 190 past its range, the cell not
// left, then "Zamknij": the person is told and the report is not stored with
// L 190 disagreeing with H + K 110 (the form stays open); K 110 put right
// (a double click, the amount typed over), the report closes and stores
// totals that agree with their rows.
TEST_P(KlawiaturaRb3xZakres, ATotalPastItsRangeOnClosingKeepsTheFormOpenAndNothingStale)
{
    if (!rozpocznijRb())
        return;
    bool otwarta = false;
    ASSERT_TRUE(otworzFormularz(GetParam().launcher, [&](TFrmInpJB &forma) {
        ASSERT_NE(rb(forma), nullptr);
        TfrmInpRb3x &f = *rb(forma);
        // A form left open by a failed step is let go without saving, so
        // that the test ends rather than waits on it.
        const auto wypusc = qScopeGuard([&] {
            if (f.isVisible() && HasFailure())
                f.QDialog::done(QDialog::Rejected);
        });
        ASSERT_TRUE(naSiatceA(f));
        wierszNaGranicy(f, f.Siatka(QStringLiteral("TblA")));
        if (HasFatalFailure())
            return;
        ASSERT_DOUBLE_EQ(komorka(f, "TblA1", "L", "R1").toDouble(), 99999999999.99);
        // K 110's amount, wherever its row stands among the fixed rows.
        db::DataGrid *pod = f.Siatka(QStringLiteral("TblA1"));
        db::MemTable *stale = f.Tabela(QStringLiteral("TblA1"));
        int wiersz = -1;
        for (int w = 0; w < stale->recordCount() && wiersz < 0; ++w)
            if (stale->rowValue(w, stale->fieldByName(QStringLiteral("KOD")).index()).toString().trimmed() == QLatin1String("K")
                && stale->rowValue(w, stale->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed() == QLatin1String("110"))
                wiersz = w;
        ASSERT_GE(wiersz, 0) << "no row K 110";
        const QModelIndex k110 = pod->dataModel()->index(wiersz, pod->dataModel()->columnOf(QStringLiteral("R1")));
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {}, pod->visualRect(k110).center());
        czekaj(30);
        ASSERT_EQ(pod->currentIndex(), k110);
        wpisz(QStringLiteral("777"), 5);
        // One box on the way (the range told, the report not saved), answered.
        const qsizetype bylo = odpowiedzi->pytania().size();
        odpowiedzi->dodaj(QStringLiteral("poza zakres"), QStringLiteral("OK"));
        f.ToolbarButton971->click();
        czekaj(50);
        otwarta = f.isVisible();
        odpowiedzi->wycofaj(QStringLiteral("poza zakres"));
        if (!otwarta)
            return;   // closed: what it stored is checked below
        QStringList powiedziane;
        for (qsizetype i = bylo; i < odpowiedzi->pytania().size(); ++i)
            powiedziane << odpowiedzi->pytania().at(i).tekst;
        EXPECT_TRUE(powiedziane.join(QLatin1Char('|')).contains(QStringLiteral("Sprawozdanie nie zostało zapisane.")))
            << "the form stayed open without a word: " << powiedziane.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(powiedziane.size(), 1) << "told more than once: " << powiedziane.join(QLatin1Char('|')).toStdString();
        // K 110 put right: a double click opens its editor with the amount
        // selected, and what is typed replaces it.
        pod->scrollTo(k110);
        dwukrotnie(pod->viewport(), pod->visualRect(k110).center());
        czekaj(30);
        wpisz(QStringLiteral("-777\t"), 5);
        czekaj(50);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "K", "R1").toDouble(), 0) << "K 100 took the amount";
        EXPECT_DOUBLE_EQ(stale->rowValue(wiersz, stale->fieldByName(QStringLiteral("R1")).index()).toDouble(), -777);
        f.ToolbarButton971->click();
        czekajNa([&] { return !f.isVisible(); }, 5000);
        EXPECT_FALSE(f.isVisible()) << "the form refused to close with its totals back in range";
    }));
    // Stored, the totals agree with their rows: L 190 = H + K 110, to the grosz.
    const double h = zapisana("H", "R1").toDouble(), l = zapisana("L", "R1").toDouble();
    const auto k = wierszeSesji(QStringLiteral("SELECT R1 FROM JBRB30 WHERE KOD = 'K' AND PAR = '110' AND IDSPRAW = "
                                               "(SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB30')"));
    const double k110 = k.size() == 1 ? k.at(0).at(0).toDouble() : 0;
    EXPECT_EQ(std::llround(l * 100), std::llround(h * 100) + std::llround(k110 * 100))
        << std::fixed << "L 190 " << l << ", H " << h << ", K 110 " << k110;
    if (otwarta) {
        EXPECT_DOUBLE_EQ(h, 99999999999.99);
        EXPECT_DOUBLE_EQ(k110, -777);
        EXPECT_DOUBLE_EQ(l, 99999999999.99 - 777);
    }
}

// A computed total (H, with AutoSum on) clicked into takes no typing and
// says so, the total unchanged; an amount typed into K 110 and committed
// by a click on the row's code is in L 190 before the row is left.
TEST_P(KlawiaturaRb3xZakres, AComputedTotalRefusesTypingAndLFollowsACommittedCell)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *) {
        if (!f.btnSumy->isChecked())
            f.btnSumy->click();
        ASSERT_TRUE(naSiatceA(f));
        nowyWiersz(g, "PAR");
        wpisz(QStringLiteral("083\t0\t1500\t"), 5);
        czekaj(50);
        ASSERT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R1").toDouble(), 1500);
        db::DataGrid *pod = f.Siatka(QStringLiteral("TblA1"));
        db::MemTable *stale = f.Tabela(QStringLiteral("TblA1"));
        const auto komorkaWiersza = [&](const char *kod, const char *par) {
            for (int w = 0; w < stale->recordCount(); ++w)
                if (stale->rowValue(w, stale->fieldByName(QStringLiteral("KOD")).index()).toString().trimmed() == QLatin1String(kod)
                    && (!par || stale->rowValue(w, stale->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed()
                                    == QLatin1String(par)))
                    return pod->dataModel()->index(w, pod->dataModel()->columnOf(QStringLiteral("R1")));
            return QModelIndex();
        };
        const QModelIndex h = komorkaWiersza("H", nullptr), k110 = komorkaWiersza("K", "110");
        ASSERT_TRUE(h.isValid()) << "no row H";
        ASSERT_TRUE(k110.isValid()) << "no row K 110";
        // H: clicked into, typed into, refused in words.
        pod->scrollTo(h);
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {}, pod->visualRect(h).center());
        czekaj(30);
        ASSERT_EQ(pod->currentIndex(), h);
        odpowiedzi->dodaj(QStringLiteral("nie można wpisywać"), QStringLiteral("OK"));
        wpisz(QStringLiteral("7"), 5);
        EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000)) << "H took the key without a word";
        odpowiedzi->wycofaj(QStringLiteral("nie można wpisywać"));
        czekaj(30);
        EXPECT_DOUBLE_EQ(komorka(f, "TblA1", "H", "R1").toDouble(), 1500);
        // K 110: typed, Tab to the next cell of the row; L follows.
        pod->scrollTo(k110);
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {}, pod->visualRect(k110).center());
        czekaj(30);
        ASSERT_EQ(pod->currentIndex(), k110);
        wpisz(QStringLiteral("25"), 5);
        // Committed by a click on the row's own code.
        const int kolumnaKodu = pod->dataModel()->columnOf(QStringLiteral("KOD"));
        ASSERT_GE(kolumnaKodu, 0);
        QTest::mouseClick(pod->viewport(), Qt::LeftButton, {}, pod->visualRect(k110.siblingAtColumn(kolumnaKodu)).center());
        czekaj(30);
        EXPECT_EQ(pod->currentIndex().row(), k110.row()) << "the click left the row";
        EXPECT_TRUE(czekajNa([&] { return komorka(f, "TblA1", "L", "R1").toDouble() == 1525.0; }, 2000))
            << "L stands at " << std::fixed << komorka(f, "TblA1", "L", "R1").toDouble();
    }));
}

// A paragraph keyed without its fourth digit, then Insert and what a person
// types next (092, as keyed in Rb-33): no row begins, the person is told,
// and the digit typed goes into the row's fourth digit, never over its
// paragraph; Insert then begins the next row and both rows stay.
class KlawiaturaRb3xInsert : public KlawiaturaRb3x {};

TEST_P(KlawiaturaRb3xInsert, InsertOnARowWithoutItsFourthDigitKeepsTheRowAndTakesTheDigit)
{
    if (!rozpocznijRb())
        return;
    ASSERT_TRUE(otworzNaSiatceA([&](TfrmInpRb3x &f, db::DataGrid *g, db::MemTable *t) {
        Q_UNUSED(f);
        nowyWiersz(g, "PAR");
        wpisz(QStringLiteral("092"), 5);
        odpowiedzi->dodaj(QStringLiteral("ma wpisaną czwartą cyfrę paragrafu"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Insert);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 2000)) << "the refused row went unsaid";
        czekaj(50);
        EXPECT_EQ(poleKursora(g), QStringLiteral("PAR4"));
        wpisz(QStringLiteral("0"), 5);
        nacisnij(Qt::Key_Insert);
        czekaj(50);
        EXPECT_EQ(t->state(), db::DataSetState::Insert) << "Insert began no row after the digit";
        wpisz(QStringLiteral("097\t0\t"), 5);
        kliknijPodSiatkaA(f);
        ASSERT_TRUE(czekajNa([&] { return !t->isEditing(); }, 2000));
        QStringList paragrafy;
        for (int r = 0; r < t->recordCount(); ++r)
            paragrafy << t->rowValue(r, t->fieldByName(QStringLiteral("PAR")).index()).toString().trimmed() + QLatin1Char('/')
                             + t->rowValue(r, t->fieldByName(QStringLiteral("PAR4")).index()).toString().trimmed();
        paragrafy.sort();
        EXPECT_EQ(paragrafy, (QStringList{QStringLiteral("092/0"), QStringLiteral("097/0")}));
    }));
}

namespace {
const FormaRb3x kRb30{"RB30", "BtnInpRb30", "19", "Rb-30", "71547", "12 700 70005", "PAR", "083\t0\t1500\t1234,56\n"};
const FormaRb3x kRb31{"RB31", "BtnInpRb31", "19", "Rb-31", "71547", "12 700 70005", "PAR", "083\t0\t1500\t1234,56\n"};
const FormaRb3x kRb32{"RB32", "BtnInpRb32", "05", "Rb-32", "71547", "12 700 70005", "PAR", "083\t0\t1500\t1234,56\n"};
const FormaRb3x kRb33{"RB33", "BtnInpRb33", "19", "Rb-33", "71547", "12 700 70005", "PAR", "083\t0\t1500\t1234,56\n"};
const FormaRb3x kRb34{"RB34", "BtnInpRb34", "19", "Rb-34", "71535", "0 0 0", "DZIAL",
                      "700\t70005\t083\t0\t1500\t1234,56\n"};
const FormaRb3x kRb34Czastkowe{"RB34", "BtnInpRb34", "19", "Rb-34", "", "7 700 70005", "PAR", ""};
const auto nazwa = [](const auto &i) { return std::string(i.param.typ); };
} // namespace

INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3x, ::testing::Values(kRb30, kRb31, kRb32, kRb33, kRb34), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3xWydruk, ::testing::Values(kRb30, kRb33), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3xZakres, ::testing::Values(kRb30), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3xInsert, ::testing::Values(kRb33), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3xAkapit, ::testing::Values(kRb30, kRb31, kRb32), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb31, ::testing::Values(kRb31), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb3xKod, ::testing::Values(kRb30, kRb33, kRb34), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb34Sumaryczne, ::testing::Values(kRb34), nazwa);
INSTANTIATE_TEST_SUITE_P(KlawiaturaRb3x, KlawiaturaRb34Czastkowe, ::testing::Values(kRb34Czastkowe), nazwa);

} // namespace

