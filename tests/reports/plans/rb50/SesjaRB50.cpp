#include "SesjaRB50.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb50/RejestracjaRB50.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QApplication>

void SesjaRB50::SetUp()
{
    SesjaTestowa::SetUp();
    if (HasFatalFailure())
        return;
    ZarejestrujRodzineRB(&kontekst);
    ZarejestrujRB50();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    dmDrukJB::DtmDrukJBUtworz(&baza());
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, false);
    };

    // The test's own classification: sections 010 and 750, revenue paragraph
    // 201, expenditure paragraphs 201, 231, 401, fourth digits 0 and 2.
    const QVariant od = data(QDate(2000, 1, 1)), doDnia = data(QDate(2099, 12, 31));
    for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARD4", "S_PARW", "S_PARW4"})
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char *d : {"010", "750"})
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QStringLiteral("Dział ") + QLatin1String(d), od, doDnia});
    for (const auto &[d, r] : {std::pair{"010", "01010"}, {"010", "01095"}, {"750", "75011"}})
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r), od, doDnia});
    for (const char *p : {"201", "231", "401"})
        wykonaj(QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)"),
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
    wykonaj(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES ('201', 0, 'Dotacje', 'GMPW', ?, ?)"),
            {od, doDnia});
    for (const char *t : {"S_PARW4", "S_PARD4"})
        for (const char *p : {"0", "2"})
            wykonaj(QStringLiteral("INSERT INTO %1 (PAR4, NAZWA) VALUES (?, ?)").arg(QLatin1String(t)),
                    {QString::fromLatin1(p), QStringLiteral("Cyfra ") + QLatin1String(p)});

    // The budget parts, where the schema does not have them yet.
    if (!baza().structure().tableExists(QStringLiteral("S_CZESCIB")))
        wykonaj(QStringLiteral("CREATE TABLE S_CZESCIB (CZB_ID INTEGER NOT NULL PRIMARY KEY, CZESCBUDZET VARCHAR(5), "
                               "NAZWA VARCHAR(250))"));
    wykonaj(QStringLiteral("DELETE FROM S_CZESCIB"));
    wykonaj(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA) VALUES (7, '85', 'Województwo testowe')"));
    m_podtyp = dodajPlan(QStringLiteral("RB50"), QStringLiteral("85"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET VAL3 = '7' WHERE PODTYP = ?"), {m_podtyp});
}

void SesjaRB50::TearDown()
{
    RejestrOtwieraczy::WyczyscWszystkie();
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    ZarejestrujRodzineRB(nullptr);
    SesjaTestowa::TearDown();
}

QVariant SesjaRB50::data(const QDate &d) const
{
    return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

TdtmSprawJB_RB *SesjaRB50::otworzRB50(bool nowe)
{
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(QStringLiteral("RB50"), m_podtyp))
        return nullptr;
    TdtmSprawJB_RB *m = qobject_cast<TdtmSprawJB_RB *>(SesjaSprawozdania::Biezaca()->Modul());
    if (m)
        m->WlaczNazwyPlanu();
    return m;
}

std::unique_ptr<TfrmInpRB50JB> SesjaRB50::pokaz(bool edytowalny)
{
    auto f = std::make_unique<TfrmInpRB50JB>(*SesjaSprawozdania::Biezaca());
    f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, edytowalny};
    f->show();
    QApplication::processEvents();
    return f;
}

int SesjaRB50::raport(int idJb, int podtyp, const QDate &zatwierdzona, const QString &zrodlo)
{
    const int id = ++m_id;
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI, ZRODLODAN) VALUES (?, ?, ?, "
                           "'19', '4', 0, 'RB50', ?, 0, ?, ?, 'N', 'T', 0, 0, 0, 0, ?)"),
            {id, idJb, kJst, podtyp, data(zatwierdzona), data(QDate(2019, 12, 31)),
             zrodlo.isEmpty() ? QVariant() : QVariant(zrodlo)});
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR='RB50' AND PODTYP=?"), {idJb, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, 'RB50', ?, 0, 0)"),
            {id, idJb, kJst, podtyp});
    return id;
}

void SesjaRB50::wiersz(int idSpraw, int idJb, const char *symbol, const char *kodn, const char *rozdzial, const char *par,
                       const char *par4, double kw1, double kw2, const char *status, const QVariant &uwagi)
{
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRB50 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, CZESC, SYMBOL, KODN, KOD, DZIAL, "
                           "ROZDZIAL, STATUS, PAR, PAR4, KW1, KW2, UWAGI) VALUES (?, ?, ?, '19', '4', '85', ?, ?, 'A', ?, ?, "
                           "?, ?, ?, ?, ?, ?)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(symbol), QString::fromLatin1(kodn), r.left(3), r,
             QString::fromLatin1(status), QString::fromLatin1(par), QString::fromLatin1(par4), kw1, kw2, uwagi});
}

int SesjaRB50::planJednostki(int idJb, const QString &czesc)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                           "VALUES (?, ?, '19', '4', 0, 'RB50', ?)"),
            {kJst, idJb, czesc});
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}

void SesjaRB50::wpisz(TfrmInpRB50JB &f, const char *kod, const char *rozdzial, const char *par, const char *par4, double kw1,
                      double kw2)
{
    db::MemTable &t = *f.Wiersze();
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    for (const auto &[pole, kodPola] : {std::pair{"KOD", QString::fromLatin1(kod)}, {"DZIAL", r.left(3)}, {"ROZDZIAL", r},
                                        {"PAR", QString::fromLatin1(par)}, {"PAR4", QString::fromLatin1(par4)}})
        t.fieldByName(QLatin1String(pole)).setValue(kodPola);
    t.fieldByName(QStringLiteral("KW1")).setValue(kw1);
    t.fieldByName(QStringLiteral("KW2")).setValue(kw2);
    t.post();
}

QStringList SesjaRB50::zapisane(int idSpraw)
{
    QStringList w;
    for (const QVariantList &r : db::selectRows(baza(), QStringLiteral("SELECT STATUS, SYMBOL, KODN, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2 "
                                                        "FROM JBRB50 WHERE IDSPRAW = ? ORDER BY SYMBOL, KODN, DZIAL, "
                                                        "ROZDZIAL, STATUS DESC, PAR, PAR4"),
                                         {idSpraw})) {
        QStringList p;
        for (int i = 0; i < 7; ++i)
            p << r.at(i).toString().trimmed();
        p << QString::number(r.at(7).toDouble(), 'f', 2) << QString::number(r.at(8).toDouble(), 'f', 2);
        w << p.join(QLatin1Char(' '));
    }
    return w;
}
