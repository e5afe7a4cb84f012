/*
 * Prepares the storage and the Rb modules for each test and removes them afterwards. Two modules
 * can exist side by side: `rb`, owned by the fixture, and the session's, created through the
 * family's hooks and shared by means of a static pointer and counter. The data helpers write
 * straight to the tables and are chained by the keys they return: plan() gives the PODTYP for
 * raport(), which gives the IDSPRAW for wiersz(). The reading helpers return sorted text rows, so
 * tests can compare without relying on row order.
 */
#include "BazaRB.h"

#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <algorithm>

void BazaRB::SetUp()
{
    SesjaTestowa::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // checked here before anything is built on the context.
    if (IsSkipped() || HasFatalFailure())
        return;
    ZadeklarujTypyRB();
    zarejestrujRodzine();
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, true);
    };
    rb = std::make_unique<TdtmSprawJB_RB>(nullptr, &kontekst);
}

void BazaRB::TearDown()
{
    // Both modules were built on &kontekst, so they have to go before the base TearDown.
    rb.reset();
    // Closes the reports a test left open, one per call, until the call answers false. This comes
    // before the delete below because closing may still need the session's module.
    while (uRTUtilsJB::ZamknijSprawozdanie(QString())) {
    }
    // If the module has been freed already, the QPointer is null and the delete does nothing.
    // Pointer and counter are static, so without the reset the next test would inherit them.
    delete s_sesyjny.data();
    s_sesyjny = nullptr;
    s_licznik = 0;
    SesjaTestowa::TearDown();
}

void BazaRB::zarejestrujRodzine()
{
    // The hooks capture this fixture object, so the entry has to be replaced for each test; SetUp
    // does that by registering again under the same key.
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("RB")] = RodzinaSesji{
        .Pobierz =
            [this](const QString &) {
                return ModulSprawozdanSzczegoly::Acquire(s_sesyjny, s_licznik,
                                                         [this] { return new TdtmSprawJB_RB(nullptr, &kontekst); });
            },
        .Zwolnij = [] { return ModulSprawozdanSzczegoly::Release(s_sesyjny, s_licznik); },
        .UtworzPozycje = {}};
}

TdtmSprawJB_RB *BazaRB::sesyjny() const
{
    return qobject_cast<TdtmSprawJB_RB *>(s_sesyjny.data());
}

QVariant BazaRB::data(const QDate &d) const
{
    // An invalid date becomes a null value and is stored as NULL, which is how raport() leaves a
    // version unapproved.
    if (!d.isValid())
        return {};
    return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

int BazaRB::plan(const QString &typ, const QString &val1, const QString &dzial, const QString &rozdzial, int ival4,
                 int idJb, const QString &val2)
{
    // Empty text is stored as NULL, so a plan row without a section has no section rather than an
    // empty one.
    auto albo = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, DZIAL, "
                           "ROZDZIAL, IVAL4) VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?, ?, ?)"),
            {kJst, idJb, typ, albo(val1), albo(val2), albo(dzial), albo(rozdzial), ival4});
    // The database assigns PODTYP, and the highest one is taken as that of the row just inserted.
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}

int BazaRB::raport(const QString &typ, int podtyp, int idJb, int wersja, const QDate &zatwierdzona, const QDate &wyslana)
{
    const QVariant wysl = !wyslana.isValid() ? QVariant()
        : serwer()                           ? QVariant(QDateTime(wyslana, QTime(12, 0)))
                                             : QVariant(wyslana.toString(Qt::ISODate) + QStringLiteral(" 12:00:00"));
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DATAWYSLANIA, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', '4', "
                           "0, ?, ?, ?, ?, ?, ?, 'N', 'T', 0, 0, 0, 0)"),
            {idJb, kJst, typ, podtyp, wersja, data(zatwierdzona), wysl, data(QDate(2019, 12, 31))});
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    // The registry keeps one row per position. After version 0 and then version 1 of the same plan
    // row, JBSPRAWOZD has both headers and JBSPRAWAKT just version 1.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND PODTYP=? AND OKRES='4' AND ROK='19'"),
            {idJb, typ, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, 0)"),
            {id, idJb, kJst, typ, podtyp, wersja});
    return id;
}

void BazaRB::wiersz(const QString &tabela, int idSpraw, const QVariantMap &wartosci, int idJb)
{
    // These five columns are always written, so `wartosci` must not name them again: the INSERT
    // would list a column twice.
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                        QStringLiteral("KWARTAL")};
    QVariantList w{idSpraw, idJb, kJst, QStringLiteral("19"), QStringLiteral("4")};
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it) {
        kolumny << it.key();
        w << it.value();
    }
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
            w);
}

void BazaRB::jednostka(int idJb, const QString &typJb)
{
    dodajJednostke(idJb, QStringLiteral("G"), typJb);
}

QStringList BazaRB::zapisane(const QString &tabela, int idSpraw, const QString &kolumny)
{
    QStringList wynik;
    for (const QVariantList &w : testing_support::wiersze(
             baza(), QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=?").arg(kolumny, tabela), {idSpraw})) {
        QStringList t;
        for (const QVariant &v : w)
            t << testing_support::tekst(v);
        wynik << t.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so sorting makes the result comparable. The order is that of
    // text: "10|x" comes before "9|x".
    wynik.sort();
    return wynik;
}

QStringList BazaRB::wiersze(db::DataSet &t, const QStringList &pola)
{
    QStringList wynik;
    for (t.first(); !t.eof(); t.next()) {
        QStringList w;
        for (const QString &p : pola)
            w << testing_support::tekst(t.fieldByName(p).value());
        wynik << w.join(QLatin1Char('|'));
    }
    wynik.sort();
    return wynik;
}

void BazaRB::dopisz(db::MemTable &t, const QVariantMap &wartosci)
{
    if (!t.active())
        t.open();
    t.append();
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
    t.post();
}

void BazaRB::naPlanie(TdtmSprawJB_RB &m, const QString &typ, int podtyp, int idJb)
{
    KluczSprawozdania k = klucz(typ, idJb);
    ASSERT_TRUE(m.OtworzPlan(k)) << m.OstatniBlad().toStdString();
    // The ASSERT leaves only this helper, not the calling test, which goes on with the module on
    // whatever row it was.
    ASSERT_TRUE(m.rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp));
}
