/*
 * Builds the state a budget part's report test runs on and takes it down afterwards, with helpers
 * that seed rows and open sessions in between. SetUp lets the base fixture prepare the database,
 * makes the static registrations, empties the dictionaries for the derived klasyfikacja to refill,
 * and last adds the part and the plan row kept in m_podtyp. otworzSesje opens the report on that
 * row, while raport and planJednostki add further headers and plan rows. TearDown clears the
 * registrations before the base fixture goes.
 */
#include "SesjaCzesciBudzetowej.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"

void SesjaCzesciBudzetowej::SetUp()
{
    SesjaTestowa::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the steps below would still run on a half-prepared fixture.
    if (HasFatalFailure())
        return;
    ZarejestrujRodzineRB(&kontekst);
    zarejestrujTyp();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    dmDrukJB::DtmDrukJBUtworz(&baza());
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, false);
    };
    // Clears whatever the pre-built database brings, so that the codes klasyfikacja inserts are
    // the only ones. A table name cannot be a bound parameter, hence the arg().
    for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARD4", "S_PARW", "S_PARW4"})
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    klasyfikacja();

    // The budget parts, where the schema does not have them yet.
    if (!baza().structure().tableExists(QStringLiteral("S_CZESCIB")))
        wykonaj(QStringLiteral("CREATE TABLE S_CZESCIB (CZB_ID INTEGER NOT NULL PRIMARY KEY, CZESCBUDZET VARCHAR(5), "
                               "NAZWA VARCHAR(250))"));
    // Runs for a table the schema already had as well, so CZB_ID 7 cannot collide and "85" is the
    // only part.
    wykonaj(QStringLiteral("DELETE FROM S_CZESCIB"));
    wykonaj(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA) VALUES (7, '85', 'Województwo testowe')"));
    m_podtyp = dodajPlan(m_typ, QStringLiteral("85"));
    // VAL3 holds the part's CZB_ID as text, so the '7' has to match the row inserted above.
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET VAL3 = '7' WHERE PODTYP = ?"), {m_podtyp});
}

// The base goes last because the print module was created on baza(). The Rb family was given a
// pointer to the fixture's context, and the nullptr replaces it before the fixture is destroyed.
void SesjaCzesciBudzetowej::TearDown()
{
    RejestrOtwieraczy::WyczyscWszystkie();
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    ZarejestrujRodzineRB(nullptr);
    SesjaTestowa::TearDown();
}

// An invalid date becomes NULL. When serwer() is true the QDate is bound as it is, otherwise as
// ISO text such as 2019-12-31.
QVariant SesjaCzesciBudzetowej::data(const QDate &d) const
{
    return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

void SesjaCzesciBudzetowej::dzialy(std::initializer_list<const char *> kody)
{
    for (const char *d : kody)
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QStringLiteral("Dział ") + QLatin1String(d), data(QDate(2000, 1, 1)),
                 data(QDate(2099, 12, 31))});
}

void SesjaCzesciBudzetowej::rozdzialy(std::initializer_list<std::pair<const char *, const char *>> dzialIRozdzial)
{
    for (const auto &[d, r] : dzialIRozdzial)
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r),
                 data(QDate(2000, 1, 1)), data(QDate(2099, 12, 31))});
}

void SesjaCzesciBudzetowej::paragrafy(const char *tabela, std::initializer_list<const char *> kody)
{
    for (const char *p : kody)
        wykonaj(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)")
                    .arg(QLatin1String(tabela)),
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), data(QDate(2000, 1, 1)),
                 data(QDate(2099, 12, 31))});
}

void SesjaCzesciBudzetowej::czwarteCyfry(const char *tabela, std::initializer_list<const char *> kody)
{
    for (const char *p : kody)
        wykonaj(QStringLiteral("INSERT INTO %1 (PAR4, NAZWA) VALUES (?, ?)").arg(QLatin1String(tabela)),
                {QString::fromLatin1(p), QStringLiteral("Cyfra ") + QLatin1String(p)});
}

TdtmSprawJB_RB *SesjaCzesciBudzetowej::otworzSesje(bool nowe)
{
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(m_typ, m_podtyp))
        return nullptr;
    auto *m = qobject_cast<TdtmSprawJB_RB *>(SesjaSprawozdania::Biezaca()->Modul());
    if (m)
        m->WlaczNazwyPlanu();
    return m;
}

int SesjaCzesciBudzetowej::raport(int idJb, int podtyp, const QDate &zatwierdzona, const QString &zrodlo)
{
    // Raised before use: a fixture started at 8000 gives its first header 8001.
    const int id = ++m_id;
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI, ZRODLODAN) VALUES (?, ?, ?, "
                           "'19', '4', 0, ?, ?, 0, ?, ?, 'N', 'T', 0, 0, 0, 0, ?)"),
            {id, idJb, kJst, m_typ, podtyp, data(zatwierdzona), data(QDate(2019, 12, 31)),
             zrodlo.isEmpty() ? QVariant() : QVariant(zrodlo)});
    // Keeps one current row per unit, type and plan row: a second call for the same three points
    // it at the new header, while the older header stays in JBSPRAWOZD.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND PODTYP=?"), {idJb, m_typ, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, ?, 0, 0)"),
            {id, idJb, kJst, m_typ, podtyp});
    return id;
}

int SesjaCzesciBudzetowej::planJednostki(int idJb, const QString &czesc)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                           "VALUES (?, ?, '19', '4', 0, ?, ?)"),
            {kJst, idJb, m_typ, czesc});
    // The insert leaves PODTYP to the database; MAX finds the new row only as long as the assigned
    // numbers rise.
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}
