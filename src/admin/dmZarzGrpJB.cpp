#include "admin/dmZarzGrpJB.h"

#include "core/StanSesji.h"

#include "core/PleaseWait.h"
#include "core/ZDutils/Komunikat.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

db::Database *bazaGlowna()
{
    if (TdtmMainJB *m = dmMainJB::dtmMainJB())
        return m->DB_JB.get();
    return StanSesji().DB_JB;
}

// A version of the unit (ID_JB, ID_JST) overlaps the period. The query is
// ordered by ID_JB, ID_JST, DPOCZ, DKON.
bool wersjaWOkresie(db::Query &q, int idJb, int idJst, const QDate &poczatek, const QDate &koniec)
{
    if (!q.locate(QStringLiteral("ID_JB;ID_JST"), QVariantList{idJb, idJst}))
        return false;
    for (; !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("ID_JB")).asInteger() != idJb
            || q.fieldByName(QStringLiteral("ID_JST")).asInteger() != idJst)
            return false;
        const db::Field &dp = q.fieldByName(QStringLiteral("DPOCZ"));
        const db::Field &dk = q.fieldByName(QStringLiteral("DKON"));
        if ((dp.isNull() || dp.asDate() <= koniec) && (dk.isNull() || dk.asDate() >= poczatek))
            return true;
    }
    return false;
}

QPointer<TdtmZarzGrpJB> &instancja()
{
    static QPointer<TdtmZarzGrpJB> m;
    return m;
}

int &licznik()
{
    static int n = 0;
    return n;
}

} // namespace

TdtmZarzGrpJB::TdtmZarzGrpJB(QObject *owner) : ui::DataModule(owner)
{
    setObjectName(QStringLiteral("dtmZarzGrpJB"));
    rxqrJBDop = new db::Query(this, bazaGlowna());
    rxqrJBDop->setObjectName(QStringLiteral("rxqrJBDop"));
    rxqrJBDop->setSql(QStringLiteral("SELECT * FROM JBDop "));
}

TdtmZarzGrpJB::~TdtmZarzGrpJB() = default;

int TdtmZarzGrpJB::JstSesji()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (m && m->MemMain->active() && !m->MemMain->isEmpty()) {
        const db::Field &f = m->MemMain->fieldByName(QStringLiteral("ID_JST"));
        if (!f.isNull() && f.asInteger() > 0)
            return f.asInteger();
    }
    db::Query q(nullptr, bazaGlowna());
    q.setSql(QStringLiteral("SELECT IDJST FROM PARAMS"));
    q.open();
    return q.isEmpty() ? 0 : q.fields(0).asInteger();
}

void TdtmZarzGrpJB::PrzepiszGrupyDoOkresu(const QString &ROK, const QString &OKRES, int OKRES2)
{
    const QString kod = uOkresy::MiesiacZKwartalu(OKRES, OKRES2);
    const int okres2 = uOkresy::PodajOkres2(kod, OKRES2);
    const QDate poczatek = uOkresy::PoczatekOkresu(ROK, kod);
    const QDate koniec = uOkresy::KoniecOkresu(ROK, kod);
    const int idJst = JstSesji();
    db::Database *baza = bazaGlowna();

    db::Query zrodlo(nullptr, baza);
    zrodlo.setObjectName(QStringLiteral("rxqrSelect"));
    zrodlo.setSql(QStringLiteral("select distinct ID_GRUPY, ID_JB, ID_JST from JBGRUPS order by ID_GRUPY, ID_JB, ID_JST"));
    zrodlo.open();
    if (zrodlo.isEmpty())
        return;

    // The unit versions for the validity test; the query's own statement and
    // state come back afterwards.
    const QStringList dawnySql = rxqrJBDop->sql();
    const bool byloOtwarte = rxqrJBDop->active();
    struct Przywroc {
        db::Query *q;
        QStringList sql;
        bool otwarte;
        ~Przywroc()
        {
            PleaseWait::PleaseWaitPokaz(false);
            try {
                q->close();
                q->setSql(sql);
                if (otwarte)
                    q->open();
            } catch (...) {
            }
        }
    } przywroc{rxqrJBDop, dawnySql, byloOtwarte};
    rxqrJBDop->close();
    rxqrJBDop->setSql(QStringLiteral("select * from JBDop order by ID_JB, ID_JST, DPOCZ, DKON"));
    rxqrJBDop->open();

    PleaseWait::PleaseWaitPokaz(true, zrodlo.recordCount());
    PleaseWait::PleaseWaitInfo(QStringLiteral("Przepisuję grupy jednostek do nowego okresu..."), true);

    db::Query jest(nullptr, baza);
    jest.setSql(QStringLiteral("SELECT COUNT(*) FROM JBGRUPS WHERE ID_GRUPY=:ID_GRUPY AND ID_JB=:ID_JB AND ROK=:ROK "
                               "AND OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST"));
    db::Query dopisz(nullptr, baza);
    dopisz.setSql(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) "
                                 "VALUES (:ID_GRUPY, :ID_JB, :ROK, :OKRES, :OKRES2, :ID_JST)"));
    for (db::Query *q : {&jest, &dopisz}) {
        q->paramByName(QStringLiteral("ROK")).setAsString(ROK);
        q->paramByName(QStringLiteral("OKRES")).setAsString(kod);
        q->paramByName(QStringLiteral("OKRES2")).setAsInteger(okres2);
        q->paramByName(QStringLiteral("ID_JST")).setAsInteger(idJst);
    }
    for (zrodlo.first(); !zrodlo.eof(); zrodlo.next()) {
        const int grupa = zrodlo.fields(0).asInteger();
        const int jednostka = zrodlo.fields(1).asInteger();
        jest.close();
        jest.paramByName(QStringLiteral("ID_GRUPY")).setAsInteger(grupa);
        jest.paramByName(QStringLiteral("ID_JB")).setAsInteger(jednostka);
        jest.open();
        const bool juzJest = jest.fields(0).asInteger() > 0;
        if (!juzJest && wersjaWOkresie(*rxqrJBDop, grupa, idJst, poczatek, koniec)
            && wersjaWOkresie(*rxqrJBDop, jednostka, idJst, poczatek, koniec)) {
            dopisz.paramByName(QStringLiteral("ID_GRUPY")).setAsInteger(grupa);
            dopisz.paramByName(QStringLiteral("ID_JB")).setAsInteger(jednostka);
            dopisz.execSQL();
        }
        PleaseWait::PleaseWaitKrok(false);
    }
}

namespace dmZarzGrpJB {

bool CreateDmZarzGrpJB()
{
    ui::BusyCursor kursor;
    try {
        if (!instancja()) {
            instancja() = new TdtmZarzGrpJB(QCoreApplication::instance());
            licznik() = 0;
        }
        ++licznik();
        return true;
    } catch (...) {
        kursor.restore();
        ZDutils::KomunikatX(QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania grupami JB!"),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        return false;
    }
}

bool FreeDmZarzGrpJB()
{
    try {
        if (licznik() > 0)
            --licznik();
        if (licznik() > 0)
            return true;
        delete instancja().data();
        instancja() = nullptr;
        return true;
    } catch (...) {
        ZDutils::KomunikatX(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu zarządzania grupami JB"),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        return false;
    }
}

TdtmZarzGrpJB *dtmZarzGrpJB()
{
    return instancja().data();
}

int LicznikUzyc()
{
    return licznik();
}

} // namespace dmZarzGrpJB
