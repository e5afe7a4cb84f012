/*
 * Stores plan rows, report headers, registry entries and report rows directly in the database, so
 * that a test can open a report in a chosen state. A test builds from the outside in: plan gives
 * the PODTYP that raport needs, and raport gives the IDSPRAW under which wiersz stores rows and
 * wierszy counts them. SetUp also makes a module outside any session and registers the family;
 * TearDown drops that module before the base fixture ends.
 */
#include "BazaPRB.h"

#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "platform/base/Uslugi.h"

void BazaPRB::SetUp()
{
    BazaRodzinyDlugu::SetUp();
    // Made after the base SetUp, since the module is given the fixture's context.
    prb = std::make_unique<TdtmSprawJB_PRB>(nullptr, &kontekst);
    zarejestrujRodzine();
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, true);
    };
    // The groups that tests name in VAL1 of their plan rows; the forms show the short name beside
    // the code.
    kategoria(QStringLiteral("G1"), QStringLiteral("Jednostki budżetowe gminy"), QStringLiteral("JB gminy"));
    kategoria(QStringLiteral("G2"), QStringLiteral("Samorządowe zakłady budżetowe"), QStringLiteral("Zakłady"));
}

void BazaPRB::TearDown()
{
    prb.reset();
    BazaRodzinyDlugu::TearDown();
}

void BazaPRB::kategoria(const QString &pt, const QString &nazwa, const QString &skrot)
{
    wykonaj(QStringLiteral("INSERT INTO S_DDP (PT, NAZWA, NAZWASKROT) VALUES (?, ?, ?)"), {pt, nazwa, skrot});
}

int BazaPRB::plan(const QString &typ, const QString &val1, int idJb)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                           "VALUES (?, ?, '19', '4', 0, ?, ?)"),
            {kJst, idJb, typ, val1});
    // The INSERT names no PODTYP, so the number is read back as the highest in the table. This
    // relies on numbers that grow with each row.
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}

int BazaPRB::raport(const QString &typ, int podtyp, int wersja, int idJb, const QDate &zatwierdzona)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?, ?, "
                           "'N', 'T', 0, 0, 0, 0)"),
            {idJb, kJst, typ, podtyp, wersja, data(zatwierdzona), data(QDate(2019, 12, 31))});
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    // The old entry is removed for this plan row only, so reports of the same type under other
    // plan rows stay registered.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND PODTYP=? AND OKRES='4' AND ROK='19'"),
            {idJb, typ, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, 0)"),
            {id, idJb, kJst, typ, podtyp, wersja});
    return id;
}

void BazaPRB::wiersz(const QString &tabela, int idSpraw, const QVariantMap &wartosci, int idJb)
{
    // Rows carry the year with four digits, "2019", while plan, header and registry use "19".
    wstaw(tabela, {QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                   QStringLiteral("KWARTAL")},
          {idSpraw, idJb, kJst, QStringLiteral("2019"), QStringLiteral("4")}, wartosci);
}

void BazaPRB::jednostka(int idJb, const QString &nazwa)
{
    // The short name is the full name cut to 50 characters.
    wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, "
                           "TYPJST, TYP_JB, NAZWA, NAZWA_S) VALUES ('19', '4', 0, ?, ?, '987654321', '00001', '02', '61', "
                           "'01', '1', '2', 'G', 'B', ?, ?)"),
            {kJst, idJb, nazwa, nazwa.left(50)});
}

int BazaPRB::wierszy(const QString &tabela, int idSpraw)
{
    // A table name cannot be a bound parameter, so it is pasted in; the version number is bound.
    return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(tabela), {idSpraw});
}
