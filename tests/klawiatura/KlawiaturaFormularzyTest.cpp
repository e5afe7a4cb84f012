// What every report form does alike at the keyboard, through the main
// window and the real message boxes:
// - the unit a person chooses on the main window stays chosen: a report form
//   opened for unit 2 and closed leaves the main window on unit 2, and the
//   next report is begun for unit 2; the form's caption names the unit;
// - typing at once into a grid whose cursor stands in a hidden key column
//   goes into a cell the person sees (Rb-UN, Rb-UZ);
// - Esc that closes a list, leaves a cell or drops a row's changes never
//   closes (and saves) the form;
// - a text cell that is full says so instead of dropping what is typed
//   (the fourth digit of the paragraph in Rb-27S).
#include "FormularzKlawiatury.h"
#include "FormularzeKlasyfikacji.h"

#include "core/ui/Nawigator.h"
#include "reports/framework/drzewo/FormularzStron.h"
#include "shell/MainForm.h"
#include "platform/dbui/DataSetModel.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

class KlawiaturaJednostki : public FormularzKlawiatury {
protected:
    static constexpr const char *kNazwa2 = "Zespół Szkół 'Orły'";

    QVariant jednostkaSesji() { return sesjaRekord().fieldByName(QStringLiteral("ID_JB")).value(); }
    QVariant jednostkaListy() { return lista().fieldByName(QStringLiteral("ID_JB")).value(); }
    // The report versions begun in 2019 Q4 of type `typ`, by unit.
    QList<QVariantList> wersje(const char *typ)
    {
        return wierszeSesji(QStringLiteral("SELECT A.ID_JB FROM JBSPRAWAKT A WHERE A.TYPSPR = ? AND A.ROK = '19' "
                                           "AND A.OKRES = '4' ORDER BY A.ID_JB"),
                            {QString::fromLatin1(typ)});
    }
};

TEST_F(KlawiaturaJednostki, UnitChosenWithTheNavigatorStaysChosenAfterAFormIsClosed)
{
    przygotuj({QStringLiteral("N"), QStringLiteral("UN")});
    if (HasFatalFailure())
        return;
    // Unit 2's reports may be keyed (its newest version says so).
    sqlSesji(QStringLiteral("UPDATE JBDOP SET EDYCJA = 'T' WHERE ID_JB = 2"));
    for (const char *t : {"N", "UN"}) {
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB = 2 AND TYPSPR = ?"), {QString::fromLatin1(t)});
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE ID_JB = 2 AND TYPSPR = ?"), {QString::fromLatin1(t)});
    }
    TMainForm &o = oknoGlowne();
    auto *nawigator = o.findChild<TNawigator *>(QStringLiteral("NavigJB"));
    ASSERT_NE(nawigator, nullptr);
    ASSERT_EQ(jednostkaListy().toInt(), 1);
    QTest::mouseClick(nawigator->przycisk(TNawigator::Nastepny), Qt::LeftButton);
    klawiatura::czekaj(50);
    ASSERT_EQ(jednostkaListy().toInt(), 2);
    ASSERT_EQ(jednostkaSesji().toInt(), 2);

    // Each form is begun, its caption read, and closed with "&Zamknij"; the
    // main window is still on unit 2 after each.
    for (const char *launcher : {"BtnInpN", "klawiszRbUN"}) {
        SCOPED_TRACE(launcher);
        QString tytul;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        ASSERT_TRUE(otworzFormularz(launcher, [&](TFrmInpJB &f) {
            tytul = f.windowTitle();
            zamknij(f);
        }));
        EXPECT_TRUE(tytul.contains(QString::fromUtf8(kNazwa2))) << tytul.toStdString();
        EXPECT_EQ(jednostkaListy().toInt(), 2);
        EXPECT_EQ(jednostkaSesji().toInt(), 2);
        EXPECT_EQ(o.lcNazwajedn->currentText(), QString::fromUtf8(kNazwa2));
    }
    // Both reports were begun for unit 2; unit 1 has none.
    for (const char *typ : {"N", "UN"}) {
        const auto w = wersje(typ);
        ASSERT_EQ(w.size(), 1) << typ;
        EXPECT_EQ(w.at(0).at(0).toInt(), 2) << typ;
    }
}

// ---- hidden columns -------------------------------------------------------------------------------

struct FormularzStron {
    const char *typ;
    const char *launcher;
};

void PrintTo(const FormularzStron &f, std::ostream *os)
{
    *os << f.typ;
}

class KlawiaturaUkrytychKolumn : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzStron> {
protected:
    // The form of the parameter begun from its launcher; `krok` runs in it.
    void otworzStrony(const std::function<void(TFrmStronDrzewa &)> &krok)
    {
        const FormularzStron &p = GetParam();
        przygotuj({QString::fromLatin1(p.typ)});
        if (HasFatalFailure())
            return;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        ASSERT_TRUE(otworzFormularz(p.launcher, [&](TFrmInpJB &f) {
            auto *forma = qobject_cast<TFrmStronDrzewa *>(&f);
            ASSERT_NE(forma, nullptr);
            krok(*forma);
            zamknij(f);
        }));
    }
};

TEST_P(KlawiaturaUkrytychKolumn, TypingAtOnceGoesIntoACellShownNotIntoTheKey)
{
    otworzStrony([&](TFrmStronDrzewa &f) {
        TFrmStronDrzewa *forma = &f;
        db::DataGrid *g = forma->Siatka(0);
        const db::DataSet &d = *forma->DaneStrony(0);
        // The grid has the keyboard as the form opens; nothing is clicked.
        ASSERT_TRUE(klawiatura::czekajNa([&] { return g->hasFocus(); }));
        const int pytan = int(odpowiedzi->pytania().size());
        // The row the form stands on (the first that is not a sum).
        const QString kod = d.fieldByName(QStringLiteral("KOD")).asString();
        klawiatura::wpisz(QStringLiteral("1234,56"), 5);
        klawiatura::czekaj(30);
        klawiatura::nacisnij(Qt::Key_Tab);
        klawiatura::czekaj(30);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << odpowiedzi->pytania().constLast().tekst.toStdString();
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("KOD"), kod, QStringLiteral("KWOTA1")).toDouble(), 1234.56) << kod.toStdString();
    });
}

// Each column shown on the form's first page is as wide as its title: the
// amount's "papiery wartościowe" is read whole.
TEST_P(KlawiaturaUkrytychKolumn, EveryColumnShowsItsTitleWhole)
{
    otworzStrony([&](TFrmStronDrzewa &f) {
        db::DataGrid *g = f.Siatka(0);
        const QHeaderView *h = g->horizontalHeader();
        const int margines = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QStringList obciete;
        for (int c = 0; c < h->count(); ++c) {
            const QString t = g->model()->headerData(c, Qt::Horizontal).toString();
            if (!h->isSectionHidden(c) && h->fontMetrics().horizontalAdvance(t) + margines > h->sectionSize(c))
                obciete << t + QStringLiteral(" (%1 px)").arg(h->sectionSize(c));
        }
        EXPECT_TRUE(obciete.isEmpty()) << obciete.join(QStringLiteral(", ")).toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaFormularzy, KlawiaturaUkrytychKolumn,
                         ::testing::Values(FormularzStron{"UN", "klawiszRbUN"}, FormularzStron{"UZ", "klawiszRbUZ"}),
                         [](const auto &i) { return std::string(i.param.typ); });

// ---- a launcher pressed again ---------------------------------------------------------------------------

// A report's launcher pressed while its form is open (the main window's
// button clicked with the form on top) opens no second window over the same
// report: the open form comes to the front, its grid titled as before.
class KlawiaturaLaunchera : public FormularzKlawiatury, public ::testing::WithParamInterface<FormularzStron> {};

TEST_P(KlawiaturaLaunchera, PressedWhileItsFormIsOpenItBringsTheFormToTheFront)
{
    const FormularzStron &p = GetParam();
    przygotuj({QString::fromLatin1(p.typ)});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    // The report forms of the input frame and the classification forms alike.
    const auto formularz = [](QWidget *gora) -> QWidget * {
        return qobject_cast<TFrmInpJB *>(gora) || qobject_cast<TfrmInpKlasyfikacji *>(gora) ? gora : nullptr;
    };
    ASSERT_TRUE(otworzOkno(p.launcher, formularz, [&](QWidget &f) {
        // The titles of the columns the report's grids show.
        const auto tytuly = [&f] {
            QStringList t;
            for (const db::DataGrid *g : f.findChildren<db::DataGrid *>())
                if (g->isVisible() && g->model())
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        if (!g->isColumnHidden(c))
                            t << g->model()->headerData(c, Qt::Horizontal).toString();
            return t;
        };
        const QStringList przed = tytuly();
        ASSERT_FALSE(przed.isEmpty());
        // A second form, should one come, is noted and closed.
        QStringList drugie;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            for (QWidget *inna : QApplication::topLevelWidgets())
                if (inna != &f && inna->isVisible() && formularz(inna)) {
                    drugie << inna->windowTitle();
                    inna->close();
                }
        });
        zegar.start();
        QPushButton *b = przycisk(p.launcher);
        ASSERT_NE(b, nullptr);
        b->click();
        klawiatura::czekaj(200);
        zegar.stop();
        EXPECT_TRUE(drugie.isEmpty()) << drugie.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), &f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(tytuly(), przed);
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("&Zamknij")));
        klawiatura::czekajNa([&] { return !f.isVisible(); }, 5000);
    }));
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaFormularzy, KlawiaturaLaunchera,
                         ::testing::Values(FormularzStron{"D", "BtnInpD"}, FormularzStron{"UN", "klawiszRbUN"}),
                         [](const auto &i) { return std::string(i.param.typ); });

// ---- Esc and the full cell in the classification grid -------------------------------------------------

class KlawiaturaEsc : public OknoKlasyfikacji {};

// Esc closes the dictionary list, Esc leaves the cell, Esc drops the new
// row, Esc once more: the form is still open and nothing was saved by it.
TEST_F(KlawiaturaEsc, EscInAListAndInTheGridNeverClosesTheForm)
{
    slowniki();
    przygotuj({QStringLiteral("D")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    bool otwarty = false;
    ASSERT_TRUE(otworz("BtnInpD", QStringLiteral("Rb-27S"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        klawiatura::wpisz(QStringLiteral("801\t"), 5);
        klawiatura::nacisnij(Qt::Key_F5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return forma.Lista->isVisible(); }, 2000));
        klawiatura::nacisnij(Qt::Key_Escape);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return !forma.Lista->isVisible(); }, 2000));
        EXPECT_TRUE(forma.isVisible()) << "Esc in the list closed the form";
        for (int i = 0; i < 3; ++i) {
            klawiatura::nacisnij(Qt::Key_Escape);
            klawiatura::czekaj(50);
            EXPECT_TRUE(forma.isVisible()) << "Esc " << i + 2 << " closed the form";
        }
        otwarty = forma.isVisible();
        EXPECT_TRUE(klawiatura::kliknij(&forma, QStringLiteral("&Zamknij")));
        klawiatura::czekaj(100);
    }));
    EXPECT_TRUE(otwarty);
    // The row dropped with Esc is not stored.
    EXPECT_TRUE(wierszeSesji(QStringLiteral("SELECT DZIAL FROM JBD2 WHERE ID_JB = 1 AND ROK = '19'")).isEmpty());
}

// The fourth digit of the paragraph takes one character: typing an amount
// there is told on the box instead of keeping "1" and dropping the rest.
TEST_F(KlawiaturaEsc, AFullFourthDigitCellSaysSo)
{
    slowniki();
    przygotuj({QStringLiteral("D")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    QString komunikat, tytulParagrafu;
    ASSERT_TRUE(otworz("BtnInpD", QStringLiteral("Rb-27S"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        tytulParagrafu = forma.Grid->model()
                             ->headerData(forma.Grid->dataModel()->columnOf(QStringLiteral("PAR")), Qt::Horizontal)
                             .toString()
                             .simplified();
        forma.Grid->setFocus();
        klawiatura::wpisz(QStringLiteral("801\t80101\t069\t"), 20);
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("PAR4"));
        const int pytan = int(odpowiedzi->pytania().size());
        odpowiedzi->dodaj(QStringLiteral("przyjmuje najwyżej 1 znak"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("10"), 20);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return int(odpowiedzi->pytania().size()) > pytan; }));
        klawiatura::czekaj(100);
        komunikat = odpowiedzi->pytania().constLast().tekst;
        // Back in the same cell with its text selected: the digit typed again replaces it.
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("PAR4"));
        klawiatura::wpisz(QStringLiteral("0\t"), 20);
        EXPECT_EQ(pole(forma, "PAR4"), QStringLiteral("0"));
        EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan + 1);
        forma.Wiersze()->cancel();
        EXPECT_TRUE(klawiatura::kliknij(&forma, QStringLiteral("&Zamknij")));
        klawiatura::czekaj(100);
    }));
    EXPECT_TRUE(komunikat.contains(QStringLiteral("przyjmuje najwyżej 1 znak"))) << komunikat.toStdString();
    // The untitled column is named as the paragraph's, whose digit it is; never by the table's field.
    EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Pole „") + tytulParagrafu + QStringLiteral(" (cd.)”")))
        << komunikat.toStdString() << " / " << tytulParagrafu.toStdString();
}

}   // namespace
