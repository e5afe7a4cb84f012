#pragma once
// Every report form the types declare with a launcher on the main window, as
// the keyboard tests of all forms open them: in 2019 Q4 of the data of
// OknoFixture, every launcher's report not begun, the planned reports with a
// position each, the fund statement's extra pages allowed; a form's grids on
// all of its pages, and its pages brought to the front.
#include "FormularzKlawiatury.h"

#include "core/Konfiguracja.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "platform/dbui/DataGrid.h"

#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace wszystkie_formularze {

// Every DataGrid of the form (on any of its pages).
inline QList<db::DataGrid *> siatkiFormularza(QWidget &f)
{
    QList<db::DataGrid *> siatki;
    for (db::DataGrid *g : f.findChildren<db::DataGrid *>())
        if (g->window() == &f)
            siatki << g;
    return siatki;
}

// Brings every page holding `w` to the front; false when a page on the way is
// hidden or off. `paskiFormy`: a form's own tab bar is turned too until `w` shows.
inline bool pokazStrony(QWidget *w, bool paskiFormy = true)
{
    QList<QPair<QTabWidget *, QWidget *>> droga;
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *z = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            z && z->indexOf(p) >= 0)
            droga.prepend({z, p});
    for (const auto &[z, strona] : droga) {
        const int i = z->indexOf(strona);
        if (!z->isTabVisible(i) || !z->isTabEnabled(i))
            return false;
        z->setCurrentIndex(i);
    }
    klawiatura::czekaj(30);
    // A form switching its pages with a tab bar of its own: its tabs in turn.
    for (QTabBar *pasek : w->window()->findChildren<QTabBar *>()) {
        if (!paskiFormy || w->isVisible() || qobject_cast<QTabWidget *>(pasek->parentWidget()))
            continue;
        for (int i = 0; i < pasek->count() && !w->isVisible(); ++i)
            if (pasek->isTabVisible(i) && pasek->isTabEnabled(i)) {
                pasek->setCurrentIndex(i);
                klawiatura::czekaj(30);
            }
    }
    return w->isVisible();
}

} // namespace wszystkie_formularze

class WszystkieFormularze : public FormularzKlawiatury {
protected:
    // The launchers the types declare, each once (a type declared per period
    // names its launcher in each declaration).
    static QStringList launchery()
    {
        QStringList l;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (!o.przycisk.isEmpty() && !l.contains(o.przycisk))
                l << o.przycisk;
        return l;
    }
    // Every launcher's type in 2019 Q4 not begun, the planned reports with a
    // position each, the fund statement's extra pages allowed. `rok` (two
    // digits): the last quarter of that earlier year chosen on the main
    // window instead, the planned reports' positions there.
    void przygotujWszystkie(const char *rok = nullptr)
    {
        QStringList typy;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (!o.przycisk.isEmpty() && !typy.contains(o.kod))
                typy << o.kod;
        const QString r = QString::fromLatin1(rok ? rok : "19");
        const auto dane = [this, r] {
            for (const auto &[podtyp, typ, val1, dzial, rozdzial] :
                 {std::tuple{8, "PRBZ", "3", "", ""}, {9, "ZN", "85", "", ""}, {10, "RB30", "100", "801", "80101"},
                  {11, "RB33", "300", "801", "80101"}, {12, "RB50", "85/02", "", ""}, {13, "RBZZ", "85/02", "", ""},
                  {14, "RB32", "200", "801", "80101"}})
                sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                    "VALUES (?, 7, 1, ?, '4', 0, ?, ?, ?, ?, '')",
                    {podtyp, r, QString::fromLatin1(typ), QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                     QString::fromLatin1(val1)});
            // The sections and chapters the first rows are keyed with.
            const QDate od(2000, 1, 1), doDnia(2099, 12, 31);
            for (const auto &[dzial, rozdzial] : {std::pair{"801", "80101"}, {"756", "75615"}}) {
                if (wiersze("SELECT DZIAL FROM S_DZIAL WHERE DZIAL = ?", {QString::fromLatin1(dzial)}).isEmpty())
                    sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)",
                        {QString::fromLatin1(dzial), QStringLiteral("Dział ") + QLatin1String(dzial), od, doDnia});
                if (wiersze("SELECT ROZDZIAL FROM S_ROZDZ WHERE ROZDZIAL = ?", {QString::fromLatin1(rozdzial)}).isEmpty())
                    sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)",
                        {QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                         QStringLiteral("Rozdział ") + QLatin1String(rozdzial), od, doDnia});
            }
        };
        if (rok)
            przygotujRok(rok, typy, dane);
        else
            przygotuj(typy, dane);
        if (HasFatalFailure())
            return;
        Konfiguracja().Ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("FJMultiTab"), QStringLiteral("tak"));
        // Leaving a report empty asks nothing here.
        sql("UPDATE JBS_TYPOKR SET PRZEKPUSTE = 0");
    }
    // Opens the form of `launcher` (a new report begun), shows the fund
    // statement's extra pages and runs `krok`; false when no form opened.
    bool otworzZeStronami(const QString &launcher, const std::function<void(QDialog &)> &krok, bool nowy = true)
    {
        if (nowy) {
            odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
            // The financial statements offer last year's report: not taken.
            if (launcher == QLatin1String("bttnInpBilJ") || launcher == QLatin1String("BtnInpZS")
                || launcher == QLatin1String("BtnInpFJ"))
                odpowiedzi->dodaj(QStringLiteral("z poprzedniego roku"), QStringLiteral("Nie"));
        }
        const QByteArray nazwa = launcher.toLatin1();
        const auto forma = [](QWidget *gora) -> QWidget * {
            return qobject_cast<QDialog *>(gora) && !qobject_cast<QMessageBox *>(gora)
                           && !gora->findChildren<db::DataGrid *>().isEmpty()
                       ? gora
                       : nullptr;
        };
        const bool otwarty = otworzOkno(nazwa.constData(), forma, [&](QWidget &w) {
            auto &f = static_cast<QDialog &>(w);
            if (auto *multi = f.findChild<QCheckBox *>(QStringLiteral("MultiTabCB")); multi && multi->isEnabled() && !multi->isChecked())
                QTest::mouseClick(multi, Qt::LeftButton, Qt::NoModifier, QPoint(6, multi->height() / 2));
            klawiatura::czekaj(30);
            krok(f);
        });
        return otwarty;
    }
    // Closes a report form with its "&Zamknij".
    static void zamknijForme(QDialog &f)
    {
        if (auto *jb = qobject_cast<TFrmInpJB *>(&f))
            zamknij(*jb);
        else
            EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("&Zamknij")));
        klawiatura::czekajNa([&] { return !f.isVisible(); }, 5000);
    }
};
