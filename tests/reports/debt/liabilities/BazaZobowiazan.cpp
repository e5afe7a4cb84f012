/*
 * Puts liabilities data straight into the database with SQL and drives the cells of an open form
 * as a user would, so that tests can set up a period and then check what the form does with it. A
 * test usually sets the session period, stores a report header, then hangs rows on the id it got
 * back. The storing helpers take year and period as arguments and do not read the context, so a
 * test that leaves the default period must pass the new one to each of them.
 */
#include "BazaZobowiazan.h"

#include "core/uOkresy.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

void BazaZobowiazan::SetUp()
{
    BazaRodzinyDlugu::SetUp();
    // With no parent given, the unique_ptr is the sole owner; TearDown() drops the module before
    // the base fixture that holds its context is torn down.
    modul = std::make_unique<TdtmSprawJB_ZN>(nullptr, &kontekst);
    zarejestrujRodzine();
}

void BazaZobowiazan::TearDown()
{
    // Folders and version lookup are static settings that outlive the fixture, and the lookup
    // captures `this`, so a later test would otherwise call into a destroyed object.
    if (m_szablony) {
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        SzablonyWydrukow::UstawFoldery({});
        m_szablony = false;
    }
    modul.reset();
    BazaRodzinyDlugu::TearDown();
}

void BazaZobowiazan::szablony()
{
    // Raised before anything is set up, so TearDown() undoes the settings even when the assertion
    // at the end fails.
    m_szablony = true;
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    // The day must lie within DATAOD..DATADO, both ends included; with no such row, or an empty
    // name in it, the object's own name is used.
    SzablonyWydrukow::UstawWyszukiwanieWersji([this](const QString &obiekt, const QString &, const QString &, const QDate &dzien) {
        const QVariant w = wartosc(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU=? "
                                                  "AND DATAOD<=? AND DATADO>=?"),
                                   {obiekt, data(dzien), data(dzien)});
        return w.isNull() || w.toString().isEmpty() ? obiekt : w.toString();
    });
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
}

QString BazaZobowiazan::plikSzablonu(const QString &obiekt, const QString &rok, const QString &okres)
{
    return SzablonyWydrukow::PlikSzablonu(obiekt, {}, {}, uOkresy::KoniecOkresu(rok, okres));
}

namespace {

void pokazStroneKomorki(TFrmKomorkiJB &f, QLineEdit *e)
{
    for (int i = 0; i < f.PCtrl->count(); ++i)
        if (f.PCtrl->widget(i)->isAncestorOf(e))
            f.PCtrl->setCurrentIndex(i);
}

} // namespace

void BazaZobowiazan::wpisz(TFrmKomorkiJB &f, const char *pole, const QString &tekst)
{
    QLineEdit *e = f.Komorka(QString::fromLatin1(pole));
    ASSERT_TRUE(e) << pole;
    pokazStroneKomorki(f, e);
    // Selecting first makes the typed text replace the old value instead of being added to it.
    e->selectAll();
    QTest::keyClicks(e, tekst);
    // sendEvent() delivers at once, so the cell's leave handling has run when this returns and the
    // caller can check the sums straight away.
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &wyjscie);
}

QWidget *BazaZobowiazan::klawisz(TFrmKomorkiJB &f, const char *pole, Qt::Key k, Qt::KeyboardModifiers m)
{
    QLineEdit *e = f.Komorka(QString::fromLatin1(pole));
    EXPECT_TRUE(e) << pole;
    if (!e)
        return nullptr;
    pokazStroneKomorki(f, e);
    // A widget on a hidden page cannot take focus, hence the page is turned first.
    e->setFocus();
    QTest::keyClick(e, k, m);
    return f.PCtrl->currentWidget();
}

int BazaZobowiazan::raport(int idJb, int wersja, bool biezaca, const QString &typ, const QString &okres,
                           const QString &rok, const QDate &zatwierdzona)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?, "
                           "'N', 'T', 0, 0, 0, 0)"),
            {idJb, kJst, rok, okres, typ, wersja, data(zatwierdzona), data(QDate(2000 + rok.toInt(), 12, 31))});
    // IDSPRAW is left to the database, so this relies on the newest row having the highest id.
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    if (biezaca) {
        // Clearing first keeps one current version per unit, type, period and year; a second call
        // for the same period replaces the first.
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND OKRES=? AND ROK=?"),
                {idJb, typ, okres, rok});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, 0)"),
                {id, idJb, kJst, rok, okres, typ, wersja});
    }
    return id;
}

void BazaZobowiazan::wiersz(const QString &tabela, int idSpraw, int idJb, const QVariantMap &wartosci,
                            const QString &okres, const QString &rok)
{
    // Report tables keep the period in KWARTAL, not in OKRES as the header does.
    wstaw(tabela, {QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                   QStringLiteral("KWARTAL")},
          {idSpraw, idJb, kJst, rok, okres}, wartosci);
}

void BazaZobowiazan::jednostka(int idJb, const QString &nazwa, const QString &regon, const QString &okres,
                               const QString &rok, const QString &typJb)
{
    wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, "
                           "TYPJST, TYP_JB, NAZWA, NAZWA_S) VALUES (?, ?, 0, ?, ?, ?, '00001', '02', '61', '01', '1', '2', "
                           "'G', ?, ?, ?)"),
            {rok, okres, kJst, idJb, regon, typJb, nazwa, nazwa.left(50)});
}

void BazaZobowiazan::czlonek(int grupa, int idJb, const QString &okres, const QString &rok)
{
    // Membership holds for this one period, and the group's own JBOBS row has to be added
    // separately with jednostka().
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, ?, ?, 0)"),
            {grupa, idJb, kJst, rok, okres});
}

void BazaZobowiazan::okres(const QString &rok, const QString &kod)
{
    kontekst.ROK = rok;
    kontekst.OKRES = kod;
    kontekst.DPOCZ = uOkresy::PoczatekOkresu(rok, kod);
    kontekst.DKON = uOkresy::KoniecOkresu(rok, kod);
}
