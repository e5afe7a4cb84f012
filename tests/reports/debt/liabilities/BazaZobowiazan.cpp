#include "BazaZobowiazan.h"

#include "core/uOkresy.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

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
    if (m_szablony) {
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        SzablonyWydrukow::UstawFoldery({});
        m_szablony = false;
    }
    delete s_sesyjny.data();
    s_sesyjny = nullptr;
    s_licznik = 0;
    modul.reset();
    SesjaTestowa::TearDown();
}

void BazaZobowiazan::szablony()
{
    m_szablony = true;
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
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
    e->selectAll();
    QTest::keyClicks(e, tekst);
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
    e->setFocus();
    QTest::keyClick(e, k, m);
    return f.PCtrl->currentWidget();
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
