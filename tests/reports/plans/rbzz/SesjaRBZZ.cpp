#include "SesjaRBZZ.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rbzz/RejestracjaRBZZ.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QApplication>

void SesjaRBZZ::SetUp()
{
    SesjaTestowa::SetUp();
    if (HasFatalFailure())
        return;
    ZarejestrujRodzineRB(&kontekst);
    ZarejestrujRBZZ();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    dmDrukJB::DtmDrukJBUtworz(&baza());
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, false);
    };
    const QVariant od = data(QDate(2000, 1, 1)), doDnia = data(QDate(2099, 12, 31));
    for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARD4"})
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char *d : {"010", "756"})
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QStringLiteral("Dział ") + QLatin1String(d), od, doDnia});
    for (const auto &[d, r] : {std::pair{"010", "01010"}, {"756", "75601"}, {"756", "75615"}})
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r), od, doDnia});
    for (const char *p : {"031", "033"})
        wykonaj(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)"),
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
    for (const char *p : {"0", "2"})
        wykonaj(QStringLiteral("INSERT INTO S_PARD4 (PAR4, NAZWA) VALUES (?, ?)"),
                {QString::fromLatin1(p), QStringLiteral("Cyfra ") + QLatin1String(p)});
    if (!baza().structure().tableExists(QStringLiteral("S_CZESCIB")))
        wykonaj(QStringLiteral("CREATE TABLE S_CZESCIB (CZB_ID INTEGER NOT NULL PRIMARY KEY, CZESCBUDZET VARCHAR(5), "
                               "NAZWA VARCHAR(250))"));
    wykonaj(QStringLiteral("DELETE FROM S_CZESCIB"));
    wykonaj(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA) VALUES (7, '85', 'Województwo testowe')"));
    m_podtyp = dodajPlan(QStringLiteral("RBZZ"), QStringLiteral("85"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET VAL3 = '7' WHERE PODTYP = ?"), {m_podtyp});
}

void SesjaRBZZ::TearDown()
{
    RejestrOtwieraczy::WyczyscWszystkie();
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    ZarejestrujRodzineRB(nullptr);
    SesjaTestowa::TearDown();
}

QVariant SesjaRBZZ::data(const QDate &d) const
{
    return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

TdtmSprawJB_RB *SesjaRBZZ::otworzRBZZ(bool nowe)
{
    if (nowe)
        dialogs->answer(ui::Button::Yes);
    if (!otworz(QStringLiteral("RBZZ"), m_podtyp))
        return nullptr;
    auto *m = qobject_cast<TdtmSprawJB_RB *>(SesjaSprawozdania::Biezaca()->Modul());
    if (m)
        m->WlaczNazwyPlanu();
    return m;
}

std::unique_ptr<TfrmInpRBZZJB> SesjaRBZZ::pokaz(bool edytowalny)
{
    auto f = std::make_unique<TfrmInpRBZZJB>(*SesjaSprawozdania::Biezaca());
    f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, edytowalny};
    f->show();
    QApplication::processEvents();
    return f;
}

int SesjaRBZZ::raport(int idJb, int podtyp)
{
    const int id = ++m_id;
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, ?, '19', '4', 0, 'RBZZ', ?, "
                           "0, ?, 'N', 'T', 0, 0, 0, 0)"),
            {id, idJb, kJst, podtyp, data(QDate(2019, 12, 31))});
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR='RBZZ' AND PODTYP=?"), {idJb, podtyp});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST) VALUES (?, ?, ?, '19', '4', 0, 'RBZZ', ?, 0, 0)"),
            {id, idJb, kJst, podtyp});
    return id;
}

void SesjaRBZZ::wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const QVariant &par4, double r1,
                       double r4, const char *czesc)
{
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRBZZ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, CZESC, DZIAL, ROZDZIAL, STATUS, PAR, "
                           "PAR4, R1, R2, R4, R11, R12, R10, R5, R6) VALUES (?, ?, ?, '19', '4', ?, ?, ?, '0', ?, ?, ?, 0, ?, "
                           "0, 0, 0, 0, 0)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(czesc), r.left(3), r, QString::fromLatin1(par), par4, r1, r4});
}

void SesjaRBZZ::wierszDU(int idSpraw, int idJb, const char *du, const char *status, const char *rozdzial, double r2)
{
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRBZZDU (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DU, CZESC, DZIAL, ROZDZIAL, STATUS, R2, "
                           "R5, R6) VALUES (?, ?, ?, '19', '4', ?, '85', ?, ?, ?, ?, 0, 0)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(du), r.left(3), r, QString::fromLatin1(status), r2});
}

int SesjaRBZZ::planJednostki(int idJb, const QString &czesc)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                           "VALUES (?, ?, '19', '4', 0, 'RBZZ', ?)"),
            {kJst, idJb, czesc});
    return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
}

void SesjaRBZZ::wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4)
{
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    t.fieldByName(QStringLiteral("DZIAL")).setValue(r.left(3));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(r);
    t.fieldByName(QStringLiteral("PAR")).setValue(QString::fromLatin1(par));
    t.fieldByName(QStringLiteral("PAR4")).setValue(QString::fromLatin1(par4));
    t.fieldByName(QStringLiteral("R1")).setValue(r1);
    t.fieldByName(QStringLiteral("R4")).setValue(r4);
    t.post();
}

void SesjaRBZZ::wpiszDU(db::MemTable &t, const char *rozdzial, double r2)
{
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    t.fieldByName(QStringLiteral("DZIAL")).setValue(r.left(3));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(r);
    t.fieldByName(QStringLiteral("R2")).setValue(r2);
    t.post();
}

QStringList SesjaRBZZ::zapisane(int idSpraw)
{
    QStringList w;
    for (const QVariantList &r : db::selectRows(baza(),
                                                QStringLiteral("SELECT STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 FROM JBRBZZ "
                                                               "WHERE IDSPRAW = ? ORDER BY DZIAL, ROZDZIAL, STATUS DESC, PAR"),
                                                {idSpraw}))
        w << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                         r.at(3).toString().trimmed(), r.at(4).toString().trimmed(),
                         QString::number(r.at(5).toDouble(), 'f', 2), QString::number(r.at(6).toDouble(), 'f', 2)}
                 .join(QLatin1Char(' '));
    return w;
}

QStringList SesjaRBZZ::zapisaneDU(int idSpraw)
{
    QStringList w;
    for (const QVariantList &r : db::selectRows(baza(),
                                                QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2 FROM JBRBZZDU WHERE "
                                                               "IDSPRAW = ? ORDER BY DU, DZIAL, STATUS DESC, ROZDZIAL"),
                                                {idSpraw}))
        w << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                         r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2)}
                 .join(QLatin1Char(' '));
    return w;
}
