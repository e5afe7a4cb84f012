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

#include <ostream>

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

// The forms a person keys only in another period or setting than 2019 Q4
// of this data, opened there: the year whose last quarter is chosen on the
// main window, the workstation's setting that lets a partial Rb-34 be keyed,
// the unit chosen in the unit list (a unit group, with a member whose
// approved sheet its combined sheet is made of).
struct WarunkiFormy {
    const char *launcher;
    const char *rok = nullptr;   // two digits (nullptr: 2019)
    bool rb34Czastkowe = false;  // [Zaawansowane] Rb34sCzast=tak
    int jednostka = 1;
    int czlonek = 0;             // the group's member (0: none)
    const char *przyOtwarciu = nullptr;   // what the form tells on each opening (answered "OK")
};
inline const WarunkiFormy kWarunkiForm[] = {
    {"BtnInpU", "03"},
    {"btnInpWS", "07"},
    {"BtnInpRb32", "05"},
    {"BtnInpRb34", nullptr, true},
    {"bttnInpBilL", nullptr, false, 90001, 2, "Ilość sprawozdań - 1, brakujących - 0, nie zakończonych - 0"},
};

inline void PrintTo(const WarunkiFormy &w, std::ostream *os)
{
    *os << w.launcher;
}

inline WarunkiFormy warunkiFormy(const QString &launcher)
{
    for (const WarunkiFormy &w : kWarunkiForm)
        if (launcher == QLatin1String(w.launcher))
            return w;
    return {};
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

// Every form opened where a person keys it: 2019 Q4 of this data, or the
// period, the setting and the unit its launcher's conditions name.
class FormyWSwoichWarunkach : public WszystkieFormularze {
protected:
    void TearDown() override
    {
        WszystkieFormularze::TearDown();
        Konfiguracja().Rb34sCzast = false;
    }

    // The data of every form with the conditions of `launcher`'s: its year
    // chosen on the main window, the workstation's setting taken in, its unit
    // chosen in the unit list.
    void przygotujDla(const QString &launcher)
    {
        const wszystkie_formularze::WarunkiFormy w = wszystkie_formularze::warunkiFormy(launcher);
        przygotujWszystkie(w.rok);
        if (HasFatalFailure())
            return;
        if (w.rb34Czastkowe) {
            // Start-up never reads the key: the parameters window, opened and
            // closed, takes it into the run.
            Konfiguracja().Ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("Rb34sCzast"), QStringLiteral("tak"));
            const QString niepelne = QStringLiteral("Podstawowe dane o użytkowniku są niekompletne");
            odpowiedzi->dodaj(niepelne, QStringLiteral("Tak"));
            ASSERT_TRUE(otworz("btnParam", QStringLiteral("Dane o użytkowniku i parametry systemu"), [](QWidget &p) {
                EXPECT_TRUE(klawiatura::kliknij(&p, QStringLiteral("&Zamknij")));
                klawiatura::czekajNa([&] { return !p.isVisible(); }, 5000);
            }));
            odpowiedzi->wycofaj(niepelne);
            ASSERT_TRUE(Konfiguracja().Rb34sCzast);
        }
        if (w.czlonek) {
            const QString r = QString::fromLatin1(w.rok ? w.rok : "19");
            sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (?, ?, ?, '4', 0, 7)",
                {w.jednostka, w.czlonek, r});
            sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, DAT_SKW, "
                "NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (7701, ?, 7, ?, '4', 0, 'BILJ', 0, 0, ?, ?, 'N', 'N', 0, 0, 0, 0)",
                {w.czlonek, r, QDate(2020, 2, 1), QDate(2019, 12, 31)});
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                "VALUES (?, 7, ?, '4', 0, 'BILJ', 0, 0, 7701, 0)",
                {w.czlonek, r});
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = ? AND TYPSPR = 'BILL'", {w.jednostka});
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = ? AND TYPSPR = 'BILL'", {w.jednostka});
        }
        if (w.jednostka != 1)
            ASSERT_TRUE(lista().locate("ID_JB", w.jednostka));
    }

    // Arms the answer to what the form of `launcher` tells on opening.
    void uprzedz(const QString &launcher)
    {
        if (const char *t = wszystkie_formularze::warunkiFormy(launcher).przyOtwarciu)
            odpowiedzi->dodaj(QString::fromUtf8(t), QStringLiteral("OK"));
    }
};
