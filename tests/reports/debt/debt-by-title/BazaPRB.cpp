#include "BazaPRB.h"

#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"

#include <QPointer>

namespace {
QPointer<TdtmSprawJB> s_sesyjny;
int s_licznik = 0;
} // namespace

void BazaPRB::SetUp()
{
    SesjaTestowa::SetUp();
    prb = std::make_unique<TdtmSprawJB_PRB>(nullptr, &kontekst);
    zarejestrujRodzine();
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, true);
    };
    kategoria(QStringLiteral("G1"), QStringLiteral("Jednostki budżetowe gminy"), QStringLiteral("JB gminy"));
    kategoria(QStringLiteral("G2"), QStringLiteral("Samorządowe zakłady budżetowe"), QStringLiteral("Zakłady"));
}

void BazaPRB::zarejestrujRodzine()
{
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("PRB")] = RodzinaSesji{
        .Pobierz =
            [this](const QString &) {
                return ModulSprawozdanSzczegoly::Acquire(s_sesyjny, s_licznik,
                                                         [this] { return new TdtmSprawJB_PRB(nullptr, &kontekst); });
            },
        .Zwolnij = [] { return ModulSprawozdanSzczegoly::Release(s_sesyjny, s_licznik); },
        .UtworzPozycje = {}};
}

void BazaPRB::TearDown()
{
    delete s_sesyjny.data();
    s_sesyjny = nullptr;
    s_licznik = 0;
    prb.reset();
    SesjaTestowa::TearDown();
}

TdtmSprawJB_PRB *BazaPRB::sesyjny() const
{
    return qobject_cast<TdtmSprawJB_PRB *>(s_sesyjny.data());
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
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}

QVariant BazaPRB::data(const QDate &d) const
{
    if (!d.isValid())
        return {};
    return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

int BazaPRB::raport(const QString &typ, int podtyp, int wersja, int idJb, const QDate &zatwierdzona)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', '4', 0, ?, ?, ?, ?, ?, "
                           "'N', 'T', 0, 0, 0, 0)"),
            {idJb, kJst, typ, podtyp, wersja, data(zatwierdzona), data(QDate(2019, 12, 31))});
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND PODTYP=? AND OKRES='4' AND ROK='19'"),
            {idJb, typ, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, 0)"),
            {id, idJb, kJst, typ, podtyp, wersja});
    return id;
}

void BazaPRB::wiersz(const QString &tabela, int idSpraw, const QVariantMap &wartosci, int idJb)
{
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"),
                        QStringLiteral("ROK"), QStringLiteral("KWARTAL")};
    QVariantList w{idSpraw, idJb, kJst, QStringLiteral("2019"), QStringLiteral("4")};
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it) {
        kolumny << it.key();
        w << (it.value().typeId() == QMetaType::QDate ? data(it.value().toDate()) : it.value());
    }
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
            w);
}

void BazaPRB::jednostka(int idJb, const QString &nazwa)
{
    wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, "
                           "TYPJST, TYP_JB, NAZWA, NAZWA_S) VALUES ('19', '4', 0, ?, ?, '987654321', '00001', '02', '61', "
                           "'01', '1', '2', 'G', 'B', ?, ?)"),
            {kJst, idJb, nazwa, nazwa.left(50)});
}

QStringList BazaPRB::zapisane(const QString &tabela, int idSpraw, const QString &kolumny)
{
    QStringList wynik;
    for (const QVariantList &w : testing_support::wiersze(
             baza(), QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolumny, tabela), {idSpraw})) {
        QStringList t;
        for (const QVariant &v : w)
            t << testing_support::tekst(v);
        wynik << t.join(QLatin1Char('|'));
    }
    return wynik;
}

int BazaPRB::wierszy(const QString &tabela, int idSpraw)
{
    return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(tabela), {idSpraw});
}
