#include "BazaZobowiazan.h"

#include "core/uOkresy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"

#include <QPointer>

namespace {
QPointer<TdtmSprawJB> s_sesyjny;
int s_licznik = 0;
} // namespace

void BazaZobowiazan::SetUp()
{
    SesjaTestowa::SetUp();
    modul = std::make_unique<TdtmSprawJB_ZN>(nullptr, &kontekst);
    zarejestrujRodzine();
}

void BazaZobowiazan::zarejestrujRodzine()
{
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("ZN")] = RodzinaSesji{
        .Pobierz =
            [this](const QString &) {
                return ModulSprawozdanSzczegoly::Acquire(s_sesyjny, s_licznik,
                                                         [this] { return new TdtmSprawJB_ZN(nullptr, &kontekst); });
            },
        .Zwolnij = [] { return ModulSprawozdanSzczegoly::Release(s_sesyjny, s_licznik); },
        .UtworzPozycje = {}};
}

void BazaZobowiazan::TearDown()
{
    delete s_sesyjny.data();
    s_sesyjny = nullptr;
    s_licznik = 0;
    modul.reset();
    SesjaTestowa::TearDown();
}

TdtmSprawJB_ZN *BazaZobowiazan::sesyjny() const
{
    return qobject_cast<TdtmSprawJB_ZN *>(s_sesyjny.data());
}

QVariant BazaZobowiazan::data(const QDate &d) const
{
    if (!d.isValid())
        return {};
    return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

int BazaZobowiazan::raport(int idJb, int wersja, bool biezaca, const QString &typ, const QString &okres,
                           const QString &rok, const QDate &zatwierdzona)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?, "
                           "'N', 'T', 0, 0, 0, 0)"),
            {idJb, kJst, rok, okres, typ, wersja, data(zatwierdzona), data(QDate(2000 + rok.toInt(), 12, 31))});
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    if (biezaca) {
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
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"),
                        QStringLiteral("ROK"), QStringLiteral("KWARTAL")};
    QVariantList w{idSpraw, idJb, kJst, rok, okres};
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

QStringList BazaZobowiazan::zapisane(const QString &tabela, int idSpraw, const QString &kolumny)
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
