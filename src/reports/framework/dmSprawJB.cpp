#include "reports/framework/dmSprawJB.h"

#include "core/StampCod.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ScreenCursor.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <memory>

namespace {

// Boundary of the approval date: a version approved "after 1999-01-01" is closed.
const QDate kGranicaZatwierdzenia(1999, 1, 1);
const QString kWersjaRobocza = QStringLiteral("wersja robocza");

QString opisWyjatku(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const Exception *>(&e))
        return x->message();
    return QString::fromLocal8Bit(e.what());
}


bool pusty(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

bool zatwierdzona(const QVariant &dataZak)
{
    const QDate d = dataZak.toDate();
    return d.isValid() && d > kGranicaZatwierdzenia;
}

using Parametry = QList<QPair<QString, QVariant>>;

void ustaw(db::Query &q, const Parametry &p)
{
    for (const auto &[nazwa, wartosc] : p) {
        if (db::Param *par = q.params().findParam(nazwa)) {
            par->setDataType(db::FieldType::Unknown);
            par->setValue(wartosc);
        }
    }
}

// A statement on the report database.
int wykonaj(db::Database *baza, const QString &sql, const Parametry &p = {})
{
    db::Query q(nullptr, baza);
    q.setSql(sql);
    ustaw(q, p);
    q.execSQL();
    return q.rowsAffected();
}

// A query opened on the report database; the caller reads it.
std::unique_ptr<db::Query> otworz(db::Database *baza, const QString &sql, const Parametry &p = {})
{
    auto q = std::make_unique<db::Query>(nullptr, baza);
    q->setSql(sql);
    ustaw(*q, p);
    q->open();
    return q;
}

// Points a module's query at a database, sets its statement and parameters
// and opens it; the query keeps its rows for the caller.
void otworzNa(db::Query &q, db::Database *baza, const QString &sql, const Parametry &p)
{
    q.close();
    q.setDatabase(baza);
    q.setSql(sql);
    ustaw(q, p);
    q.open();
}

// The key of a unit's period: unit, budget unit, year, period and sub-period.
Parametry kluczOkresu(int ID_JST, int ID_JB, const QString &ROK, const QString &OKRES, int OKRES2)
{
    return {{QStringLiteral("ID_JST"), ID_JST},
            {QStringLiteral("ID_JB"), ID_JB},
            {QStringLiteral("ROK"), ROK},
            {QStringLiteral("OKRES"), OKRES},
            {QStringLiteral("OKRES2"), OKRES2}};
}

// The unit's JBOBS row of a period: its codes (REGON..REGON_2) and kind.
std::unique_ptr<db::Query> otworzJednostke(db::Database *baza, int ID_JST, int ID_JB, const QString &ROK,
                                           const QString &OKRES, int OKRES2)
{
    return otworz(baza,
                  QStringLiteral("SELECT REGON,WK,PK,GK,GT,PT,REGON_2,TYP_JB FROM JBOBS WHERE ROK=:ROK AND "
                                 "OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
                  kluczOkresu(ID_JST, ID_JB, ROK, OKRES, OKRES2));
}

// Empties a memory table (opening it first), dropping a pending edit.
void oproznij(db::MemTable *mem)
{
    if (!mem->active())
        mem->open();
    if (mem->isEditing())
        mem->cancel();
    mem->emptyTable();
}

// Keeps a dataset's controls disabled for a scope.
class WylaczoneKontrolki {
public:
    explicit WylaczoneKontrolki(db::DataSet *ds) : m_ds(ds) { m_ds->disableControls(); }
    ~WylaczoneKontrolki() { m_ds->enableControls(); }
    WylaczoneKontrolki(const WylaczoneKontrolki &) = delete;
    WylaczoneKontrolki &operator=(const WylaczoneKontrolki &) = delete;

private:
    db::DataSet *m_ds;
};

// Makes the read-only data fields of a dataset writable for a scope.
class ZapisywalnePola {
public:
    explicit ZapisywalnePola(db::DataSet *ds)
    {
        for (const auto &f : ds->fieldList())
            if (f->readOnly() && !f->isCalculated()) {
                f->setReadOnly(false);
                m_pola << f.get();
            }
    }
    ~ZapisywalnePola()
    {
        for (db::Field *f : m_pola)
            f->setReadOnly(true);
    }
    ZapisywalnePola(const ZapisywalnePola &) = delete;
    ZapisywalnePola &operator=(const ZapisywalnePola &) = delete;

private:
    QList<db::Field *> m_pola;
};

QPointer<TdtmSprawJB> &biezacyModul()
{
    static QPointer<TdtmSprawJB> modul;
    return modul;
}

// The header columns IDSPRAW..DOKIEDY lead the header table in the order of
// the header record; they are copied by position.
constexpr int kPolaNaglowkaWgPozycji = 29;

} // namespace

// ---- creation ----------------------------------------------------------------------------------------

TdtmSprawJB::TdtmSprawJB(QObject *owner, const KontekstSesji *kontekst) : ui::DataModule(owner), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("dtmSprawJB"));
    auto zapytanie = [this](const char *nazwa) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(nazwa));
        return q;
    };
    auto zrodlo = [this](const char *nazwa, db::DataSet *ds) {
        auto *s = new db::DataSource(this, ds);
        s->setObjectName(QString::fromLatin1(nazwa));
        return s;
    };
    auto pamiec = [this](const char *nazwa) {
        auto *m = new db::MemTable(this);
        m->setObjectName(QString::fromLatin1(nazwa));
        return m;
    };
    auto tabela = [this](const char *nazwa, const QString &tabela) {
        auto *t = new db::Table(this, nullptr, tabela);
        t->setObjectName(QString::fromLatin1(nazwa));
        return t;
    };

    rxqrSpraw = zapytanie("rxqrSpraw");
    rxqrUpdate = zapytanie("rxqrUpdate");
    rxqrSelect = zapytanie("rxqrSelect");
    rxqrWczytanie = zapytanie("rxqrWczytanie");
    // The server names of the two tables; the local storage knows them by
    // the same names.
    tblJBSprawAkt = tabela("tblJBSprawAkt", QStringLiteral("JBSPRAWAKT"));
    JB_SPRAWOZD = tabela("JB_SPRAWOZD", QStringLiteral("JBSPRAWOZD"));
    TblZap = tabela("TblZap", QString());
    for (db::Table *t : {tblJBSprawAkt, TblZap})
        t->afterOpen = [this](db::DataSet &ds) { TabelaAfterOpen(ds); };

    MemSprawozd = pamiec("MemSprawozd");
    using FT = db::FieldType;
    const struct {
        const char *nazwa;
        FT typ;
        int rozmiar;
    } polaNaglowka[] = {
        {"IDSPRAW", FT::Integer, 0},   {"ID_JB", FT::Integer, 0},       {"ID_JST", FT::Integer, 0},
        {"ROK", FT::String, 2},        {"OKRES", FT::String, 1},        {"OKRES2", FT::Integer, 0},
        {"TYPSPR", FT::String, 4},     {"PODTYP", FT::Integer, 0},      {"WERSJA", FT::Integer, 0},
        {"DATAROZP", FT::Date, 0},     {"DATAZAK", FT::Date, 0},        {"DATAWYSLANIA", FT::DateTime, 0},
        {"DAT_SKW", FT::Date, 0},      {"OPERATOR", FT::String, 4},     {"LastModify", FT::DateTime, 0},
        {"LastPrint", FT::DateTime, 0}, {"NoData", FT::String, 1},      {"AutoSum", FT::String, 1},
        {"CountB", FT::Integer, 0},    {"CountO", FT::Integer, 0},      {"CountI", FT::Integer, 0},
        {"Aktualne", FT::Integer, 0},  {"Stamp", FT::String, 20},       {"ZdarzWysl", FT::Integer, 0},
        {"ZdarzImp", FT::Integer, 0},  {"Uwagi", FT::Memo, 0},          {"DOPOPR", FT::String, 1},
        {"KTOPOPR", FT::String, 80},   {"DOKIEDY", FT::Date, 0},        {"ZRODLODAN", FT::String, 1},
        {"WERPROG", FT::String, 20},   {"JESTU", FT::String, 1},        {"ZDOPIS", FT::String, 20},
        {"CZAST", FT::Integer, 0},
    };
    for (const auto &p : polaNaglowka)
        MemSprawozd->addField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    MemSprawozd->createTable();
    MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).setReadOnly(true);
    SrcSpraw = zrodlo("SrcSpraw", MemSprawozd);

    rxqrJBSprawPlan = zapytanie("rxqrJBSprawPlan");
    rxqrJBSprawPlan->addField(QStringLiteral("CZBNazwa"), FT::String, 252, db::FieldKind::Calculated);
    rxqrJBSprawPlan->onCalcFields = [this](db::DataSet &ds) { obliczNazwePlanu(ds); };
    SrcSprawPlan = zrodlo("SrcSprawPlan", rxqrJBSprawPlan);

    JBSPRAWOZDpodpisy = zapytanie("JBSPRAWOZDpodpisy");
    JBSPRAWOZDpodpisy->setRequestLive(true);
    JBSPRAWOZDpodpisy->setUpdateTable(QStringLiteral("JBSPRAWOZDPODPISY"));
    MemSprawozdPodpisy = pamiec("MemSprawozdPodpisy");
    MemSprawozdPodpisy->addField(QStringLiteral("ID"), FT::Integer);
    MemSprawozdPodpisy->addField(QStringLiteral("IDSPRAW"), FT::Integer);
    MemSprawozdPodpisy->addField(QStringLiteral("PRZEWZARZ"), FT::String, 40);
    MemSprawozdPodpisy->addField(QStringLiteral("SKARBNIK"), FT::String, 40);
    JBDOP = zapytanie("JBDOP");

    MemSprawozdparams = pamiec("MemSprawozdparams");
    MemSprawozdparams->addField(QStringLiteral("IDSPRAWOZDPARAMS"), FT::Integer);
    MemSprawozdparams->addField(QStringLiteral("IDSPRAWOZD"), FT::Integer);
    MemSprawozdparams->addField(QStringLiteral("NAZWA"), FT::String, 60);
    MemSprawozdparams->addField(QStringLiteral("WARTOSC"), FT::String, 255);
    MemSprawozdparams->addField(QStringLiteral("OPIS"), FT::String, 255);

    rxqrUwagi = zapytanie("rxqrUwagi");
    MemUwagi = pamiec("MemUwagi");
    for (const char *n : {"IDSPRAW", "ID_JB", "ID_JST"})
        MemUwagi->addField(QString::fromLatin1(n), FT::Integer);
    MemUwagi->addField(QStringLiteral("REGON"), FT::String, 9);
    MemUwagi->addField(QStringLiteral("REGON_2"), FT::String, 5);
    for (const char *n : {"WK", "PK", "GK"})
        MemUwagi->addField(QString::fromLatin1(n), FT::String, 2);
    MemUwagi->addField(QStringLiteral("GT"), FT::String, 1);
    MemUwagi->addField(QStringLiteral("PT"), FT::String, 2);
    MemUwagi->addField(QStringLiteral("ROK"), FT::String, 4);
    MemUwagi->addField(QStringLiteral("KWARTAL"), FT::String, 1);
    MemUwagi->addField(QStringLiteral("TYPSPR"), FT::String, 4);
    MemUwagi->addField(QStringLiteral("IDU"), FT::Integer);
    // The stored column order: A1..A4, M1, F1..F4, then A5, F5, A6, F6, A7, F7.
    for (int i = 1; i <= 4; ++i)
        MemUwagi->addField(QStringLiteral("UwagiA%1").arg(i), FT::String, 255);
    MemUwagi->addField(QStringLiteral("UwagiM1"), FT::Memo);
    for (int i = 1; i <= 4; ++i)
        MemUwagi->addField(QStringLiteral("UwagiF%1").arg(i), FT::Float);
    for (int i = 5; i <= 7; ++i) {
        MemUwagi->addField(QStringLiteral("UwagiA%1").arg(i), FT::String, 255);
        MemUwagi->addField(QStringLiteral("UwagiF%1").arg(i), FT::Float);
    }
    SrcUwagi = zrodlo("SrcUwagi", MemUwagi);

    JBSPRAWOZDEPODPIS = zapytanie("JBSPRAWOZDEPODPIS");

    rxqrS_Dzial = zapytanie("rxqrS_Dzial");
    rxqrS_Rozdz = zapytanie("rxqrS_Rozdz");
    rxqrS_ParD = zapytanie("rxqrS_ParD");
    rxqrS_ParW = zapytanie("rxqrS_ParW");
    rxqrS_ParD4 = zapytanie("rxqrS_ParD4");
    rxqrS_ParW4 = zapytanie("rxqrS_ParW4");
    rxqrS_CzesciB = zapytanie("rxqrS_CzesciB");
    rxqrS_GRPAR = zapytanie("rxqrS_GRPAR");
    SrcS_Dzial = zrodlo("SrcS_Dzial", rxqrS_Dzial);
    SrcS_Rozdz = zrodlo("SrcS_Rozdz", rxqrS_Rozdz);
    SrcS_ParD = zrodlo("SrcS_ParD", rxqrS_ParD);
    SrcS_ParW = zrodlo("SrcS_ParW", rxqrS_ParW);
    SrcS_ParD4 = zrodlo("SrcS_ParD4", rxqrS_ParD4);
    SrcS_ParW4 = zrodlo("SrcS_ParW4", rxqrS_ParW4);
    SrcS_CzesciB = zrodlo("SrcS_CzesciB", rxqrS_CzesciB);
    SrcS_GRPAR = zrodlo("SrcS_GRPAR", rxqrS_GRPAR);
    // A chapter list opened with no section chosen shows section "000" (none).
    auto rozdzialyPrzedOtwarciem = [](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        if (db::Param *p = q.params().findParam(QStringLiteral("DZIAL")); p && pusty(p->value()))
            p->setValue(QStringLiteral("000"));
    };
    rxqrS_Rozdz->beforeOpen = rozdzialyPrzedOtwarciem;
    rxqrS_GRPAR->beforeOpen = rozdzialyPrzedOtwarciem;

    TrybBleduDopisania = 2;
    NazwyPlanu = false;
    SumaKwot = 0;
    TrybBufora = false;
    BufId = 0;
    DrukujPodpisy = Kontekst().DrukujPodpisy;
}

TdtmSprawJB::~TdtmSprawJB()
{
    MemSprawozdPodpisy->close();
}

const KontekstSesji &TdtmSprawJB::Kontekst() const
{
    return m_kontekst ? *m_kontekst : KontekstSesjiBiezacy();
}

db::Database *TdtmSprawJB::BazaSprawozdan() const
{
    return Kontekst().bazaSprawozdan();
}

db::Database *TdtmSprawJB::BazaSlownikow() const
{
    return Kontekst().bazaSlownikow();
}

void TdtmSprawJB::ustawBlad(const QString &powod)
{
    m_blad = powod;
}

bool TdtmSprawJB::noweFormularzeN() const
{
    const QDate k = Kontekst().DKON;
    return !k.isValid() || k >= QDate(2008, 1, 1);
}

int TdtmSprawJB::biezacyIdSpraw() const
{
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return 0;
    return MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
}

int TdtmSprawJB::wczytanyIdSpraw()
{
    const int id = biezacyIdSpraw();
    if (id <= 0) {
        ustawBlad(QStringLiteral("Brak wczytanego nagłówka sprawozdania."));
        return 0;
    }
    return id;
}

QString TdtmSprawJB::tabelaTrybu(const QString &tabela) const
{
    return TrybBufora ? QStringLiteral("BUF_") + tabela : tabela;
}

void TdtmSprawJB::otworzWTrybie(db::Query &q, const QString &tabela, const QString &warunek, const QString &porzadek,
                                Parametry p)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabelaTrybu(tabela) + QStringLiteral(" WHERE ") + warunek;
    if (TrybBufora)
        sql += QStringLiteral(" AND BUF_ID=:BUF_ID");
    if (!porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + porzadek;
    p.append({QStringLiteral("BUF_ID"), BufId});
    otworzNa(q, BazaSprawozdan(), sql, p);
}

void TdtmSprawJB::przepiszNaglowek(int r, bool zPustymi)
{
    for (int i = 0; i < kPolaNaglowkaWgPozycji; ++i) {
        const QVariant v = rxqrSpraw->rowValue(r, i);
        if (zPustymi || !v.isNull())
            MemSprawozd->fields(i).setValue(v);
    }
    const QVariant uwagi = rxqrSpraw->rowValue(r, rxqrSpraw->fieldByName(QStringLiteral("UWAGI")).index());
    if (zPustymi || !pusty(uwagi))
        MemSprawozd->fieldByName(QStringLiteral("JESTU"))
            .setValue(pusty(uwagi) ? QVariant() : QVariant(QStringLiteral("U")));
    for (const char *n : {"ZRODLODAN", "WERPROG", "CZAST"}) {
        const QString nazwa = QString::fromLatin1(n);
        MemSprawozd->fieldByName(nazwa).setValue(rxqrSpraw->rowValue(r, rxqrSpraw->fieldByName(nazwa).index()));
    }
    MemSprawozd->fieldByName(QStringLiteral("ZDOPIS"))
        .setValue(uTypySpr::NazwaZrodlaDanych(MemSprawozd->fieldByName(QStringLiteral("ZRODLODAN")).asString()));
}

int TdtmSprawJB::idSprawLubBiezacy(int IDSPRAW) const
{
    return IDSPRAW == -2 ? biezacyIdSpraw() : IDSPRAW;
}

bool TdtmSprawJB::bladZapisu(const std::exception &e, const db::Database *baza)
{
    ustawBlad(opisWyjatku(e));
    m_bladZapisu = baza && baza->inTransaction();
    return false;
}

bool TdtmSprawJB::wersjaZatwierdzona(int IDSPRAW)
{
    auto q = otworz(BazaSprawozdan(), QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                    {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    return q->recordCount() == 1 && zatwierdzona(q->fields(0).value());
}

bool TdtmSprawJB::mozeModyfikowac(const QString &typ, int idJb) const
{
    const KontekstSesji &k = Kontekst();
    if (!k.MaUprawnienie || !k.MaDostepDoJB)
        return false;
    const QString u = QStringLiteral("Uprawnienia");
    return k.MaUprawnienie(u, QStringLiteral("Modyfikacja"))
        && (k.MaUprawnienie(u, QStringLiteral("Wszystkie sprawozdania"))
            || k.MaUprawnienie(QStringLiteral("Sprawozdania"), typ))
        && k.MaDostepDoJB(idJb);
}

// ---- operations of the families ------------------------------------------------------------------

bool TdtmSprawJB::Wczytaj(const QString &, int)
{
    throw EAbstractError(QStringLiteral("Wczytywanie wierszy nie jest określone dla tego modułu sprawozdań."));
}

bool TdtmSprawJB::Zapisz(const QString &, int, bool, int, const QString &, const QString &, int, int)
{
    throw EAbstractError(QStringLiteral("Zapis wierszy nie jest określony dla tego modułu sprawozdań."));
}

bool TdtmSprawJB::OtworzSlownikiTypu(const QString &)
{
    throw EAbstractError(QStringLiteral("Słowniki typu nie są określone dla tego modułu sprawozdań."));
}

bool TdtmSprawJB::SumujCzastkowe(const QString &, int, int, const QString &, const QString &, int)
{
    throw EAbstractError(QStringLiteral("Sumowanie sprawozdań cząstkowych nie jest określone dla tego modułu."));
}

void TdtmSprawJB::WstrzymajKontrolki() {}
void TdtmSprawJB::WznowKontrolki() {}

int TdtmSprawJB::AktualizujPozycje(const QString &, const QString &, const QString &, int)
{
    return 0;
}

bool TdtmSprawJB::ZapiszWTransakcji(const QString &typ, int IDSPRAW, bool LiczSume, int OKRES2, const QString &OKRES,
                                    const QString &ROK, int ID_JB, int ID_JST)
{
    wyczyscBlad();
    try {
        TransakcjaSprawozdan t(BazaSprawozdan());
        if (wersjaZatwierdzona(IDSPRAW)) {
            ustawBlad(QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zapisać zmian."));
            return false;
        }
        m_bladZapisu = false;
        const bool ok = Zapisz(typ, IDSPRAW, LiczSume, OKRES2, OKRES, ROK, ID_JB, ID_JST);
        if (!ok || m_bladZapisu) {
            if (m_blad.isEmpty())
                ustawBlad(QStringLiteral("Nie udało się zapisać sprawozdania."));
            m_bladZapisu = t.wlasna() ? false : true;   // an outer owner must roll back too
            return false;
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

// ---- header versions ---------------------------------------------------------------------------------

int TdtmSprawJB::PodtypPlanu(const QString &TYPSPR)
{
    if (!uTypySpr::JestZPlanu(TYPSPR))
        return 0;
    if (!rxqrJBSprawPlan->active() || rxqrJBSprawPlan->isEmpty())
        return -1;
    if (rxqrJBSprawPlan->fieldByName(QStringLiteral("TYPSPR")).asString() != TYPSPR)
        return -1;
    return rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger();
}

bool TdtmSprawJB::TypDozwolony(int ID_JST, int ID_JB, int OKRES2, const QString &OKRES, const QString &ROK,
                               const QString &TYPSPR)
{
    try {
        auto jst = otworz(BazaSprawozdan(),
                          QStringLiteral("SELECT TYPJST FROM JBOBS WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND "
                                         "ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2"),
                          kluczOkresu(ID_JST, ID_JB, ROK, OKRES, OKRES2));
        if (jst->isEmpty())
            return false;
        // The JST kind is a pattern value, never part of the statement text.
        const QString wzor = QLatin1Char('%') + jst->fields(0).asString().trimmed() + QLatin1Char('%');
        auto q = otworz(BazaSprawozdan(),
                        QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR T WHERE T.TYPSPR=:TYPSPR AND T.GMPW LIKE :WZOR "
                                       "AND OKRES=:OKRES AND OKRES2=:OKRES2"),
                        {{QStringLiteral("TYPSPR"), TYPSPR},
                         {QStringLiteral("WZOR"), wzor},
                         {QStringLiteral("OKRES"), OKRES},
                         {QStringLiteral("OKRES2"), OKRES2}});
        return q->fields(0).asInteger() > 0;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

int TdtmSprawJB::DodajNaglowek(const QString &TYPSPR, int ID_JST, int CZAST, bool TylkoNowy, int PODTYP, int OKRES2,
                               const QString &OKRES, const QString &ROK, int ID_JB)
{
    wyczyscBlad();
    try {
        TransakcjaSprawozdan t(BazaSprawozdan());
        const int id = dodajNaglowek(TYPSPR, ID_JST, CZAST, TylkoNowy, PODTYP, OKRES2, OKRES, ROK, ID_JB);
        if (id > 0)
            t.zatwierdz();
        return id;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return 0;
    }
}

int TdtmSprawJB::dodajNaglowek(const QString &TYPSPR, int ID_JST, int CZAST, bool TylkoNowy, int PODTYP, int OKRES2,
                               const QString &OKRES, const QString &ROK, int ID_JB)
{
    db::Database *baza = BazaSprawozdan();
    if (PODTYP == -1)
        PODTYP = PodtypPlanu(TYPSPR);
    if (PODTYP == -1) {
        ustawBlad(QStringLiteral("Brak pozycji planu sprawozdania %1.").arg(TYPSPR));
        return 0;
    }
    if (!TypDozwolony(ID_JST, ID_JB, OKRES2, OKRES, ROK, TYPSPR)) {
        if (m_blad.isEmpty())
            ustawBlad(QStringLiteral("Sprawozdanie %1 nie jest składane w tym okresie przez tę jednostkę.").arg(TYPSPR));
        return 0;
    }
    const Parametry klucz = {{QStringLiteral("ID_JB"), ID_JB},   {QStringLiteral("ID_JST"), ID_JST},
                             {QStringLiteral("ROK"), ROK},       {QStringLiteral("OKRES"), OKRES},
                             {QStringLiteral("OKRES2"), OKRES2}, {QStringLiteral("TYPSPR"), TYPSPR},
                             {QStringLiteral("PODTYP"), PODTYP}, {QStringLiteral("CZAST"), CZAST}};
    const QString warunekKlucza = QStringLiteral(
        " WHERE ID_JB=:ID_JB AND ID_JST=:ID_JST AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR "
        "AND PODTYP=:PODTYP AND CZAST=:CZAST");
    auto rejestr = otworz(baza, QStringLiteral("SELECT WERSJA, DAT_SKW FROM JBSPRAWAKT") + warunekKlucza, klucz);
    const bool jest = !rejestr->isEmpty();
    int wersja = -1;
    QDate datSkw;
    QVariant przekaz, obow, przekPuste;
    if (jest) {
        if (TylkoNowy) {
            ustawBlad(QStringLiteral("Sprawozdanie jest już zarejestrowane."));
            return 0;
        }
        wersja = rejestr->fieldByName(QStringLiteral("WERSJA")).asInteger() + 1;
        datSkw = rejestr->fieldByName(QStringLiteral("DAT_SKW")).asDate();
    } else {
        auto okr = otworz(baza,
                          QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR WHERE OKRES=:OKRES AND "
                                         "OKRES2=:OKRES2 AND TYPSPR=:TYPSPR"),
                          {{QStringLiteral("OKRES"), OKRES}, {QStringLiteral("OKRES2"), OKRES2},
                           {QStringLiteral("TYPSPR"), TYPSPR}});
        if (!okr->isEmpty()) {
            przekaz = okr->fields(0).value();
            obow = okr->fields(1).value();
            przekPuste = okr->fields(2).value();
        }
        // A unit's Rb-3x report tied to a collective statement is not passed on.
        bool pozaZbiorowka = true;
        if (uTypySpr::JestRB3(TYPSPR)) {
            auto plan = otworz(baza, QStringLiteral("SELECT IVAL4 FROM JBSPRAWPLAN WHERE PODTYP=:PODTYP"),
                               {{QStringLiteral("PODTYP"), PODTYP}});
            pozaZbiorowka = plan->isEmpty() || plan->fields(0).asInteger() <= 0;
        }
        if (!pozaZbiorowka)
            przekaz = QStringLiteral("0");
        datSkw = uOkresy::KoniecOkresu(ROK, OKRES);
    }

    wykonaj(baza,
            QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB,ID_JST,ROK,OKRES,OKRES2,TYPSPR,WERSJA,DATAROZP,DAT_SKW,PODTYP,"
                           "AUTOSUM,NODATA,STAMP,ZRODLODAN,WERPROG,CZAST) VALUES (:ID_JB,:ID_JST,:ROK,:OKRES,:OKRES2,"
                           ":TYPSPR,:WERSJA,:DATAROZP,:DAT_SKW,:PODTYP,'T','T','wersja robocza','M','3.11.1',:CZAST)"),
            klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                              {QStringLiteral("DATAROZP"), QDate::currentDate()},
                              {QStringLiteral("DAT_SKW"), datSkw.isValid() ? QVariant(datSkw) : QVariant()}});
    auto nowy = otworz(baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD") + warunekKlucza
                                 + QStringLiteral(" AND WERSJA=:WERSJA"),
                       klucz + Parametry{{QStringLiteral("WERSJA"), wersja}});
    if (nowy->isEmpty())
        throw EDatabaseError(QStringLiteral("Nie odczytano identyfikatora nowego nagłówka sprawozdania."));
    const int idSpraw = nowy->fields(0).asInteger();

    auto obs = otworz(baza,
                      QStringLiteral("SELECT TYP_JB FROM JBOBS WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND "
                                     "ID_JST=:ID_JST AND ID_JB=:ID_JB"),
                      klucz);
    const QString rodzSpr =
        !obs->isEmpty() && obs->fields(0).asString().trimmed() == QLatin1String("G") ? QStringLiteral("G")
                                                                                      : QStringLiteral("J");
    if (jest) {
        wykonaj(baza,
                QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=:WERSJA, IDSPRAW=:IDSPRAW, RODZSPR=:RODZSPR")
                    + warunekKlucza,
                klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                                  {QStringLiteral("IDSPRAW"), idSpraw},
                                  {QStringLiteral("RODZSPR"), rodzSpr}});
    } else {
        wykonaj(baza,
                QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB,ID_JST,ROK,OKRES,OKRES2,TYPSPR,PODTYP,CZAST,WERSJA,IDSPRAW,"
                               "DAT_SKW,PRZEKAZ,OBOW,PRZEKPUSTE,RODZSPR) VALUES (:ID_JB,:ID_JST,:ROK,:OKRES,:OKRES2,"
                               ":TYPSPR,:PODTYP,:CZAST,:WERSJA,:IDSPRAW,:DAT_SKW,:PRZEKAZ,:OBOW,:PRZEKPUSTE,:RODZSPR)"),
                klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                                  {QStringLiteral("IDSPRAW"), idSpraw},
                                  {QStringLiteral("DAT_SKW"), datSkw.isValid() ? QVariant(datSkw.startOfDay()) : QVariant()},
                                  {QStringLiteral("PRZEKAZ"), przekaz},
                                  {QStringLiteral("OBOW"), obow},
                                  {QStringLiteral("PRZEKPUSTE"), przekPuste},
                                  {QStringLiteral("RODZSPR"), rodzSpr}});
    }
    return idSpraw;
}

int TdtmSprawJB::DodajNaglowekBiezacy(const QString &TYPSPR, int CZAST)
{
    const KontekstSesji &k = Kontekst();
    return DodajNaglowek(TYPSPR, k.ID_JST, CZAST, false, -1, k.OKRES2, k.OKRES, k.ROK, k.ID_JB);
}

int TdtmSprawJB::WczytajWersje(const QString &TYPSPR, int ID_JST, int CZAST, int OKRES2, const QString &OKRES,
                               const QString &ROK, int ID_JB)
{
    wyczyscBlad();
    try {
        return wczytajWersje(TYPSPR, ID_JST, CZAST, OKRES2, OKRES, ROK, ID_JB);
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return -1;
    }
}

int TdtmSprawJB::wczytajWersje(const QString &TYPSPR, int ID_JST, int CZAST, int OKRES2, const QString &OKRES,
                               const QString &ROK, int ID_JB)
{
    const int PODTYP = PodtypPlanu(TYPSPR);
    WylaczoneKontrolki wk(MemSprawozd);
    ZapisywalnePola zp(MemSprawozd);
    if (MemSprawozd->isEditing())
        MemSprawozd->cancel();
    MemSprawozd->emptyTable();

    otworzWTrybie(*rxqrSpraw, QStringLiteral("JBSPRAWOZD"),
                  QStringLiteral("ID_JST= :ID_JST AND ID_JB=:ID_JB AND CZAST=:CZAST AND ROK= :ROK AND OKRES= :OKRES "
                                 "AND OKRES2= :OKRES2 AND TYPSPR= :TYPSPR AND PODTYP= :PODTYP"),
                  QStringLiteral("WERSJA"),
                  kluczOkresu(ID_JST, ID_JB, ROK, OKRES, OKRES2)
                      + Parametry{{QStringLiteral("CZAST"), CZAST},
                                  {QStringLiteral("TYPSPR"), TYPSPR},
                                  {QStringLiteral("PODTYP"), PODTYP}});
    if (rxqrSpraw->isEmpty()) {
        // Registered in the main tables, in either mode.
        DodajNaglowek(TYPSPR, ID_JST, CZAST, false, -1, OKRES2, OKRES, ROK, ID_JB);
        rxqrSpraw->close();
        rxqrSpraw->open();
    }
    const int n = rxqrSpraw->recordCount();
    for (int r = 0; r < n; ++r) {
        MemSprawozd->append();
        przepiszNaglowek(r, false);
        MemSprawozd->post();
    }
    MemSprawozd->last();
    return n;
}

int TdtmSprawJB::OtworzWersje(const QString &TYPSPR, int CZAST)
{
    const KontekstSesji &k = Kontekst();
    return WczytajWersje(TYPSPR, k.ID_JST, CZAST, k.OKRES2, k.OKRES, k.ROK, k.ID_JB);
}

bool TdtmSprawJB::WczytajBiezace(const QString &TYPSPR)
{
    wyczyscBlad();
    const int id = wczytanyIdSpraw();
    return id > 0 && Wczytaj(TYPSPR, id);
}

bool TdtmSprawJB::ZapiszBiezace(const QString &TYPSPR, bool LiczSume)
{
    wyczyscBlad();
    const int id = wczytanyIdSpraw();
    if (id <= 0)
        return false;
    if (zatwierdzona(MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).value())) {
        ustawBlad(QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zapisać zmian."));
        return false;
    }
    const KontekstSesji &k = Kontekst();
    return ZapiszWTransakcji(TYPSPR, id, LiczSume, k.OKRES2, k.OKRES, k.ROK, k.ID_JB, k.ID_JST);
}

bool TdtmSprawJB::ZapiszNaglowek()
{
    wyczyscBlad();
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return true;
    WylaczoneKontrolki wk(MemSprawozd);
    try {
        if (MemSprawozd->isEditing())
            MemSprawozd->post();
        auto pole = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)).index(); };
        auto wartosc = [this](int r, int i) { return MemSprawozd->rowValue(r, i); };
        const int n = MemSprawozd->recordCount();
        const int pWersja = pole("WERSJA"), pId = pole("IDSPRAW");
        const int pierwsza = wartosc(0, pWersja).toInt();
        if (pierwsza < 0)
            return true;
        TransakcjaSprawozdan t(BazaSprawozdan());
        if (pierwsza == 0 && n == 1)
            wykonaj(BazaSprawozdan(), QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=:WERSJA WHERE IDSPRAW=:IDSPRAW"),
                    {{QStringLiteral("WERSJA"), 0}, {QStringLiteral("IDSPRAW"), wartosc(0, pId)}});
        const char *kolumny[][2] = {{"WERSJA", "WERSJA"}, {"DAT_SKW", "DAT_SKW"}, {"NODATA", "NoData"},
                                    {"AUTOSUM", "AutoSum"}, {"COUNTB", "CountB"}, {"COUNTO", "CountO"},
                                    {"COUNTI", "CountI"}, {"UWAGI", "Uwagi"},    {"DOPOPR", "DOPOPR"},
                                    {"KTOPOPR", "KTOPOPR"}, {"DOKIEDY", "DOKIEDY"}, {"AKTUALNE", "Aktualne"}};
        QStringList przypisania;
        for (const auto &k : kolumny)
            przypisania << QStringLiteral("%1= :%1").arg(QString::fromLatin1(k[0]));
        const QString sql = QStringLiteral("UPDATE JBSPRAWOZD SET ") + przypisania.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE IDSPRAW= :IDSPRAW");
        for (int r = 0; r < n; ++r) {
            Parametry p{{QStringLiteral("IDSPRAW"), wartosc(r, pId)}};
            for (const auto &k : kolumny)
                p.append({QString::fromLatin1(k[0]), wartosc(r, pole(k[1]))});
            wykonaj(BazaSprawozdan(), sql, p);
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

int TdtmSprawJB::UtworzWersje(const QString &TYPSPR, int IDSPRAW, int CZAST, int PODTYP, int OKRES2,
                              const QString &OKRES, const QString &ROK, int ID_JB, int ID_JST)
{
    wyczyscBlad();
    db::Database *baza = BazaSprawozdan();
    bool zmianyPozycji = false;
    int noweId = 0;
    bool wczytano = false;
    try {
        TransakcjaSprawozdan t(baza);
        auto otwarte = otworz(
            baza,
            QStringLiteral("SELECT COUNT(*) AS ILE FROM JBSPRAWOZD S, JBSPRAWOZD S1 WHERE (S.DATAZAK<:GRANICA OR "
                           "S.DATAZAK IS NULL) AND S1.IDSPRAW=:IDSPRAW AND S1.ID_JST=S.ID_JST AND S1.ID_JB=S.ID_JB AND "
                           "S1.ROK=S.ROK AND S1.OKRES=S.OKRES AND S1.CZAST=S.CZAST AND S1.OKRES2=S.OKRES2 AND "
                           "S1.TYPSPR=S.TYPSPR AND S1.PODTYP=S.PODTYP"),
            {{QStringLiteral("GRANICA"), kGranicaZatwierdzenia}, {QStringLiteral("IDSPRAW"), IDSPRAW}});
        if (otwarte->fields(0).asInteger() > 0) {
            ustawBlad(QStringLiteral("Sprawozdanie ma niezatwierdzoną wersję; nowej wersji nie utworzono."));
            return 0;
        }
        if (CZAST > 0)
            otworzKorekteCalosci(TYPSPR, ID_JST, OKRES, ROK, ID_JB);
        noweId = dodajNaglowek(TYPSPR, ID_JST, CZAST, false, PODTYP, OKRES2, OKRES, ROK, ID_JB);
        if (noweId == 0)
            return 0;
        wczytano = true;
        if (wczytajWersje(TYPSPR, ID_JST, CZAST, OKRES2, OKRES, ROK, ID_JB) < 0)
            throw EDatabaseError(QStringLiteral("Nie wczytano wersji sprawozdania."));
        if (TYPSPR == QLatin1String("FJ") || TYPSPR == QLatin1String("ZS"))
            zmianyPozycji = AktualizujPozycje(TYPSPR, ROK, OKRES, OKRES2) > 0;
        m_bladZapisu = false;
        if (!Zapisz(TYPSPR, noweId, false, OKRES2, OKRES, ROK, ID_JB, ID_JST) || m_bladZapisu) {
            m_bladZapisu = !t.wlasna();
            throw EDatabaseError(m_blad.isEmpty() ? QStringLiteral("Nie zapisano wierszy nowej wersji.") : m_blad);
        }
        t.zatwierdz();
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        noweId = 0;
    }
    if (noweId == 0) {
        // The header versions in memory named the version that was not kept.
        if (wczytano && !baza->inTransaction()) {
            const QString powod = m_blad;
            wczytajWersje(TYPSPR, ID_JST, CZAST, OKRES2, OKRES, ROK, ID_JB);
            ustawBlad(powod);
        }
        return 0;
    }
    if (zmianyPozycji) {
        ui::MessageRequest m;
        m.caption = QStringLiteral("Uwaga");
        m.text = QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane");
        m.icon = ui::Icon::Warning;
        m.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(m);
    }
    return noweId;
}

int TdtmSprawJB::UtworzKorekte(const QString &TYPSPR)
{
    const KontekstSesji &k = Kontekst();
    const int id = biezacyIdSpraw();
    const int czast = MemSprawozd->active() && !MemSprawozd->isEmpty()
        ? MemSprawozd->fieldByName(QStringLiteral("CZAST")).asInteger()
        : 0;
    return UtworzWersje(TYPSPR, id, czast, -1, k.OKRES2, k.OKRES, k.ROK, k.ID_JB, k.ID_JST);
}

void TdtmSprawJB::otworzKorekteCalosci(const QString &typ, int ID_JST, const QString &OKRES, const QString &ROK,
                                       int ID_JB)
{
    if (typ != QLatin1String("D") && typ != QLatin1String("W"))
        throw EAbstractError(QStringLiteral("Kurde tylko dla czastkowych funkcja"));
    db::Database *baza = BazaSprawozdan();
    auto rej = otworz(baza,
                      QStringLiteral("SELECT A.IDSPRAW, S.DATAZAK FROM JBSPRAWAKT A, JBSPRAWOZD S WHERE "
                                     "S.IDSPRAW=A.IDSPRAW AND A.ID_JB=:ID_JB AND A.ID_JST=:ID_JST AND A.ROK=:ROK AND "
                                     "A.OKRES=:OKRES AND A.OKRES2=0 AND A.TYPSPR=:TYPSPR AND A.PODTYP=0 AND A.CZAST=0"),
                      {{QStringLiteral("ID_JB"), ID_JB},
                       {QStringLiteral("ID_JST"), ID_JST},
                       {QStringLiteral("ROK"), ROK},
                       {QStringLiteral("OKRES"), OKRES},
                       {QStringLiteral("TYPSPR"), typ}});
    if (rej->isEmpty())
        return;
    const QDate dataZak = rej->fields(1).asDate();
    if (!dataZak.isValid() || dataZak < kGranicaZatwierdzenia)
        return;   // the whole report is still open
    const int stare = rej->fields(0).asInteger();
    const int nowe = dodajNaglowek(typ, ID_JST, 0, false, -1, 0, OKRES, ROK, ID_JB);
    if (nowe == 0)
        throw EDatabaseError(m_blad.isEmpty() ? QStringLiteral("Nie utworzono korekty całego sprawozdania.") : m_blad);
    // Every stored column of the rows (remarks included) goes into the new version.
    for (const QString &tabela : TabeleSprawozdan::TabeleTypu(typ, true)) {
        QStringList kolumny;
        for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela))
            if (f.name != QLatin1String("IDD") && f.name != QLatin1String("JESTU") && f.name != QLatin1String("IDSPRAW"))
                kolumny << f.name;
        const QString lista = kolumny.join(QLatin1Char(','));
        // Both identifiers are keys read from the database, not user text.
        wykonaj(baza, QStringLiteral("INSERT INTO %1 (IDSPRAW,%2) SELECT %3,%2 FROM %1 WHERE IDSPRAW=%4")
                          .arg(tabela, lista, QString::number(nowe), QString::number(stare)));
    }
}

bool TdtmSprawJB::Zatwierdz(int IDSPRAW)
{
    wyczyscBlad();
    try {
        db::Database *baza = BazaSprawozdan();
        TransakcjaSprawozdan t(baza);
        auto h = otworz(baza, QStringLiteral("SELECT ROK,OKRES,TYPSPR,WERSJA,ID_JB FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                        {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        if (h->isEmpty()) {
            ustawBlad(QStringLiteral("Nie znaleziono nagłówka sprawozdania %1.").arg(IDSPRAW));
            return false;
        }
        const QString stamp = StampCod::GenerujZnacznik(h->fields(0).asString(), h->fields(1).asString(),
                                                        h->fields(2).asString(), SumaKwot, h->fields(4).asInteger(),
                                                        h->fields(3).asInteger());
        wykonaj(baza, QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=:DATAZAK, STAMP=:STAMP WHERE IDSPRAW=:IDSPRAW"),
                {{QStringLiteral("DATAZAK"), QDate::currentDate()},
                 {QStringLiteral("STAMP"), stamp},
                 {QStringLiteral("IDSPRAW"), IDSPRAW}});
        wykonaj(baza,
                QStringLiteral("UPDATE JBSPRAWAKT SET DAT_SKW=(SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW) "
                               "WHERE IDSPRAW=:IDSPRAW"),
                {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

bool TdtmSprawJB::ZatwierdzBiezace()
{
    const int id = wczytanyIdSpraw();
    return id > 0 && Zatwierdz(id);
}

bool TdtmSprawJB::CofnijZatwierdzenie(int IDSPRAW)
{
    wyczyscBlad();
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Czy cofnąc zatwierdzenie sprawozdania?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes) {
        ustawBlad(QStringLiteral("Zatwierdzenie nie zostało cofnięte."));
        return false;
    }
    db::Database *baza = BazaSprawozdan();
    try {
        // The electronic-signature tables exist only where the signing was set up.
        const bool podpisy = baza->tableExists(QStringLiteral("JBSPRAWOZDEPODPIS"));
        const bool xml = baza->tableExists(QStringLiteral("JBSPRAWOZDXML"));
        const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
        if (podpisy) {
            auto q = otworz(baza, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=:IDSPRAW"), id);
            if (q->fields(0).asInteger() > 0
                && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                               QStringLiteral("Cofnięcie zatwierdzenia spowoduje usniecie podpisów "
                                                              "elektronicznych"),
                                               ui::Button::Ok | ui::Button::Cancel)
                    != ui::Button::Ok) {
                ustawBlad(QStringLiteral("Zatwierdzenie nie zostało cofnięte."));
                return false;
            }
        }
        TransakcjaSprawozdan t(baza);
        wykonaj(baza, QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL, STAMP=NULL WHERE IDSPRAW=:IDSPRAW"), id);
        if (podpisy)
            wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=:IDSPRAW"), id);
        if (xml)
            wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWOZDXML WHERE IDSPRAW=:IDSPRAW"), id);
        t.zatwierdz();
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
    odswiezNaglowki(IDSPRAW);
    return true;
}

bool TdtmSprawJB::odswiezNaglowki(int IDSPRAW)
{
    // Reload the header versions when they are this version's report, and
    // stand on the same version again.
    if (!MemSprawozd->active() || MemSprawozd->isEmpty()
        || !MemSprawozd->locate(QStringLiteral("IDSPRAW"), IDSPRAW))
        return false;
    auto f = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)); };
    const QString typ = f("TYPSPR").asString(), okres = f("OKRES").asString(), rok = f("ROK").asString();
    const int jst = f("ID_JST").asInteger(), jb = f("ID_JB").asInteger(), czast = f("CZAST").asInteger(),
              okres2 = f("OKRES2").asInteger();
    if (WczytajWersje(typ, jst, czast, okres2, okres, rok, jb) < 0)
        return false;
    MemSprawozd->locate(QStringLiteral("IDSPRAW"), IDSPRAW);
    return true;
}

bool TdtmSprawJB::UsunWersje(int IDSPRAW, int CZAST)
{
    wyczyscBlad();
    ui::BusyCursor klepsydra;
    if (IDSPRAW <= 0) {
        ustawBlad(QStringLiteral("Nieprawidłowy identyfikator wersji sprawozdania."));
        return false;
    }
    db::Database *baza = BazaSprawozdan();
    try {
        TransakcjaSprawozdan t(baza);
        const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
        auto h = otworz(baza, QStringLiteral("SELECT * FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), id);
        if (h->isEmpty()) {
            ustawBlad(QStringLiteral("Nie znaleziono wersji sprawozdania %1.").arg(IDSPRAW));
            return false;
        }
        if (!h->fieldByName(QStringLiteral("DATAWYSLANIA")).isNull()) {
            ustawBlad(QStringLiteral("Wersja sprawozdania została wysłana i nie może być usunięta."));
            return false;
        }
        auto pole = [&h](const char *n) { return h->fieldByName(QString::fromLatin1(n)); };
        const QString typ = pole("TYPSPR").asString(), rok = pole("ROK").asString(), okres = pole("OKRES").asString();
        const int jst = pole("ID_JST").asInteger(), jb = pole("ID_JB").asInteger(),
                  okres2 = pole("OKRES2").asInteger(), podtyp = pole("PODTYP").asInteger();
        // The part the version belongs to is the stored one.
        if (!pole("CZAST").isNull())
            CZAST = pole("CZAST").asInteger();

        // Everything kept for the version: its rows in every table of the
        // type, signatories, remarks, parameters, findings, signatures.
        const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
        QStringList tabele = TabeleSprawozdan::TabeleTypu(typ, !koniec.isValid() || koniec >= QDate(2008, 1, 1));
        tabele << QStringLiteral("JBSPRAWOZDPODPISY") << QStringLiteral("JBUWAGI") << QStringLiteral("JBSPRAWOZDPARAMS")
               << QStringLiteral("JBBLEDY") << QStringLiteral("JBSPRAWOZDEPODPIS") << QStringLiteral("JBSPRAWOZDXML");
        for (const QString &tabela : std::as_const(tabele))
            if (baza->tableExists(tabela))
                wykonaj(baza, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW= :IDSPRAW").arg(tabela), id);

        auto rej = otworz(baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE IDSPRAW= :IDSPRAW"), id);
        if (!rej->isEmpty()) {
            auto inne = otworz(
                baza,
                QStringLiteral("SELECT S.IDSPRAW, S.WERSJA, S.DAT_SKW FROM JBSPRAWOZD S, JBSPRAWOZD S1 WHERE "
                               "S1.IDSPRAW= :IDSPRAW AND S1.ID_JST=S.ID_JST AND S1.ID_JB=S.ID_JB AND S1.ROK=S.ROK AND "
                               "S1.OKRES=S.OKRES AND S1.OKRES2=S.OKRES2 AND S1.CZAST=S.CZAST AND S1.TYPSPR=S.TYPSPR AND "
                               "S1.PODTYP=S.PODTYP AND S.IDSPRAW<> :IDSPRAW ORDER BY S.WERSJA"),
                id);
            if (inne->isEmpty()) {
                wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), id);
                wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWAKT WHERE IDSPRAW= :IDSPRAW"), id);
                // The report stays registered: a fresh header of version -1.
                dodajNaglowek(typ, jst, CZAST, false, podtyp, okres2, okres, rok, jb);
                t.zatwierdz();
                if (tblJBSprawAkt->active())
                    tblJBSprawAkt->refresh();
                return true;
            }
            inne->last();
            wykonaj(baza,
                    QStringLiteral("UPDATE JBSPRAWAKT SET IDSPRAW= :IDSPRAWOLD, WERSJA=:WERSJA, DAT_SKW= :DAT_SKW "
                                   "WHERE IDSPRAW=:IDSPRAW"),
                    {{QStringLiteral("IDSPRAWOLD"), inne->fields(0).value()},
                     {QStringLiteral("WERSJA"), inne->fields(1).value()},
                     {QStringLiteral("DAT_SKW"), inne->fields(2).isNull() ? QVariant()
                                                                           : QVariant(inne->fields(2).asDate().startOfDay())},
                     {QStringLiteral("IDSPRAW"), IDSPRAW}});
        }
        wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), id);
        t.zatwierdz();
        if (tblJBSprawAkt->active())
            tblJBSprawAkt->refresh();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

bool TdtmSprawJB::AktywujWersjePierwotna(const QString &TYPSPR, int ID_JST, int CZAST, int PODTYP,
                                         const QString &OKRES, const QString &ROK, int ID_JB)
{
    wyczyscBlad();
    try {
        db::Database *baza = BazaSprawozdan();
        TransakcjaSprawozdan t(baza);
        auto rej = otworz(baza,
                          QStringLiteral("SELECT IDSPRAW,WERSJA FROM JBSPRAWAKT WHERE OKRES=:OKRES AND ROK=:ROK AND "
                                         "CZAST=:CZAST AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP AND ID_JST=:ID_JST AND "
                                         "ID_JB=:ID_JB"),
                          {{QStringLiteral("OKRES"), OKRES},
                           {QStringLiteral("ROK"), ROK},
                           {QStringLiteral("CZAST"), CZAST},
                           {QStringLiteral("TYPSPR"), TYPSPR},
                           {QStringLiteral("PODTYP"), PODTYP},
                           {QStringLiteral("ID_JST"), ID_JST},
                           {QStringLiteral("ID_JB"), ID_JB}});
        if (rej->isEmpty() || rej->fields(1).asInteger() != -1) {
            ustawBlad(QStringLiteral("Sprawozdanie nie jest zarejestrowaną, nierozpoczętą wersją."));
            return false;
        }
        const QVariant id = rej->fields(0).value();
        wykonaj(baza, QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=0 WHERE IDSPRAW=:IDSPRAW"),
                {{QStringLiteral("IDSPRAW"), id}});
        const QDate koniec = uOkresy::KoniecOkresu(ROK, OKRES);
        wykonaj(baza,
                QStringLiteral("UPDATE JBSPRAWOZD SET WERSJA= :WERSJA, DAT_SKW= :DAT_SKW, NODATA= :NODATA, "
                               "AUTOSUM= :AUTOSUM WHERE IDSPRAW= :IDSPRAW"),
                {{QStringLiteral("WERSJA"), 0},
                 {QStringLiteral("DAT_SKW"), koniec.isValid() ? QVariant(koniec) : QVariant()},
                 {QStringLiteral("NODATA"), QStringLiteral("T")},
                 {QStringLiteral("AUTOSUM"), QStringLiteral("T")},
                 {QStringLiteral("IDSPRAW"), id}});
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

// ---- rows --------------------------------------------------------------------------------------------

void TdtmSprawJB::ZapytanieTabeli(const QString &kod, QString &tekst) const
{
    tekst = TabeleSprawozdan::TekstWczytania(kod, TrybBufora, noweFormularzeN());
}

QString TdtmSprawJB::ZapytanieTabeli(const QString &kod) const
{
    QString s;
    ZapytanieTabeli(kod, s);
    return s;
}

bool TdtmSprawJB::WczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod)
{
    return wczytajWiersze(IDSPRAW, mem, kod, false);
}

bool TdtmSprawJB::WczytajJedenRekord(int IDSPRAW, db::MemTable *mem, const QString &kod)
{
    return wczytajWiersze(IDSPRAW, mem, kod, true);
}

bool TdtmSprawJB::wczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod, bool jedenRekord)
{
    const QString tekst = ZapytanieTabeli(kod);
    if (tekst.isEmpty())
        throw EDatabaseError(QStringLiteral("Nieznany kod tabeli sprawozdania \"%1\".").arg(kod));
    int lp = (kod == QLatin1String("UN") || kod == QLatin1String("UZ")) ? 1 : 0;
    WylaczoneKontrolki wk(mem);
    oproznij(mem);
    ZapisywalnePola zp(mem);

    otworzNa(*rxqrWczytanie, BazaSprawozdan(), tekst,
             {{QStringLiteral("IDSPRAW"), IDSPRAW}, {QStringLiteral("BUF_ID"), BufId}});
    struct ZamknijNaKoncu {
        db::Query *q;
        ~ZamknijNaKoncu() { q->close(); }
    } zamknij{rxqrWczytanie};

    // Column i goes into field i; the buffer table's last column, BUF_ID, is
    // not copied. The head's identifiers go by name: a few tables store ID_JST
    // before ID_JB.
    const int kolumn = rxqrWczytanie->fieldCount() - (TrybBufora ? 1 : 0);
    QVector<int> cel(std::min(kolumn, mem->fieldCount()));
    for (int i = 0; i < cel.size(); ++i) {
        cel[i] = i;
        const QString &nazwa = rxqrWczytanie->fields(i).fieldName();
        if (i >= 1 && i <= 3 && nazwa.compare(mem->fields(i).fieldName(), Qt::CaseInsensitive) != 0) {
            const db::Field *f = mem->findField(nazwa);
            if (f && f->index() >= 1 && f->index() <= 3)
                cel[i] = f->index();
        }
        if (mem->fields(cel[i]).isCalculated())
            cel[i] = -1;
    }
    db::Field *jestU = mem->findField(QStringLiteral("JESTU"));
    const db::Field *uwagiKol = rxqrWczytanie->findField(QStringLiteral("UWAGI"));
    db::Field *polLp = (mem->objectName() == QLatin1String("MemWS") || lp == 1) ? mem->findField(QStringLiteral("LP"))
                                                                               : nullptr;
    const bool z2zb = mem->objectName() == QLatin1String("MemZ2ZB");

    int wierszy = rxqrWczytanie->recordCount();
    if (jedenRekord)
        wierszy = std::min(wierszy, 1);
    for (int r = 0; r < wierszy; ++r) {
        mem->append();
        for (int i = 0; i < cel.size(); ++i) {
            if (cel[i] < 0)
                continue;
            const QVariant v = rxqrWczytanie->rowValue(r, i);
            if (!v.isNull())
                mem->fields(cel[i]).setValue(v);
        }
        if (jestU && uwagiKol && !pusty(rxqrWczytanie->rowValue(r, uwagiKol->index())))
            jestU->setValue(QStringLiteral("U"));
        if (z2zb) {
            mem->fieldByName(QStringLiteral("ZBAUX")).setValue(mem->fieldByName(QStringLiteral("ZBAU")).asInteger() == 1);
            mem->fieldByName(QStringLiteral("ZBBUX")).setValue(mem->fieldByName(QStringLiteral("ZBBU")).asInteger() == 1);
        }
        if (polLp) {
            if (lp == 0)
                lp = 1;
            else
                ++lp;
            polLp->setValue(lp);
        }
        mem->post();
    }
    if (jedenRekord && wierszy == 0) {
        mem->append();
        mem->post();
    }
    mem->first();
    return true;
}

void TdtmSprawJB::dodajKwoty(const db::DataSet &mem, int wiersz, int odPola)
{
    const db::Field *jestU = mem.findField(QStringLiteral("JESTU"));
    const int doPola = jestU ? jestU->index() : mem.fieldCount();
    qint64 grosze = std::llround(SumaKwot * 100.0);
    for (int i = odPola; i < doPola; ++i) {
        const db::Field &f = mem.fields(i);
        const db::FieldType t = f.dataType();
        if (t != db::FieldType::Float && t != db::FieldType::Currency && t != db::FieldType::BCD)
            continue;
        const QVariant v = mem.rowValue(wiersz, i);
        if (v.isNull())
            continue;
        const double d = t == db::FieldType::Currency ? db::Currency::fromScaled(v.toLongLong()).toDouble() : v.toDouble();
        grosze += std::llround(d * 100.0);
    }
    SumaKwot = double(grosze) / 100.0;
}

bool TdtmSprawJB::ZapiszWiersze(const QString &kod, int IDSPRAW, bool LiczSume, const QString &tekstWstawiania,
                                const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                                const QString &ROK, int ID_JB, int ID_JST)
{
    return zapiszWiersze(false, false, kod, IDSPRAW, LiczSume, tekstWstawiania, tekstUsuwania, mem, OKRES2, OKRES,
                         ROK, ID_JB, ID_JST);
}

bool TdtmSprawJB::ZapiszJedenRekord(int IDSPRAW, int ID_JST, bool LiczSume, const QString &tekstWstawiania,
                                    const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                                    const QString &ROK, int ID_JB)
{
    return zapiszWiersze(false, true, QString(), IDSPRAW, LiczSume, tekstWstawiania, tekstUsuwania, mem, OKRES2,
                         OKRES, ROK, ID_JB, ID_JST);
}

bool TdtmSprawJB::ZapiszWierszePRB(const QString &kod, int IDSPRAW, bool LiczSume, const QString &tekstWstawiania,
                                   const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                                   const QString &ROK, int ID_JB, int ID_JST)
{
    return zapiszWiersze(true, false, kod, IDSPRAW, LiczSume, tekstWstawiania, tekstUsuwania, mem, OKRES2, OKRES, ROK,
                         ID_JB, ID_JST);
}

bool TdtmSprawJB::ZapiszRekordPRB(int IDSPRAW, int ID_JST, bool LiczSume, const QString &tekstWstawiania,
                                  const QString &tekstUsuwania, db::MemTable *mem, int OKRES2, const QString &OKRES,
                                  const QString &ROK, int ID_JB)
{
    return zapiszWiersze(true, true, QString(), IDSPRAW, LiczSume, tekstWstawiania, tekstUsuwania, mem, OKRES2, OKRES,
                         ROK, ID_JB, ID_JST);
}

bool TdtmSprawJB::zapiszWiersze(bool prb, bool jedenRekord, const QString &kod, int IDSPRAW, bool LiczSume,
                                const QString &tekstWstawiania, const QString &tekstUsuwania, db::MemTable *mem,
                                int OKRES2, const QString &OKRES, const QString &ROK, int ID_JB, int ID_JST)
{
    wyczyscBlad();
    db::Database *baza = BazaSprawozdan();
    try {
        if (!baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        if (!mem->active())
            mem->open();
        ui::BusyCursor klepsydra;
        WylaczoneKontrolki wk(mem);
        if (mem->isEditing())
            mem->post();

        // Parameters: the head is bound by name; from DAT_SKW on (index 12, or 8
        // for the debt-by-title tables) parameter k takes memory field k + 1
        // (k + 5), the memory table holding IDD and the full head first.
        const QStringList nazwy = db::sql::paramNames(tekstWstawiania);
        const int odParametru = prb ? 8 : 12;
        const int przesuniecie = prb ? 5 : 1;
        const int nadmiar = prb ? 6 : 2;
        if (jedenRekord && mem->fieldCount() != nazwy.size() + nadmiar) {
            ustawBlad(QStringLiteral("Tabela %1 ma %2 pól, a zapis sprawozdania oczekuje %3.")
                          .arg(mem->objectName())
                          .arg(mem->fieldCount())
                          .arg(nazwy.size() + nadmiar));
            m_bladZapisu = baza->inTransaction();
            return false;
        }
        if (nazwy.size() > odParametru && nazwy.size() - 1 + przesuniecie >= mem->fieldCount()) {
            ustawBlad(QStringLiteral("Tabela %1 ma za mało pól dla zapisu wierszy sprawozdania.").arg(mem->objectName()));
            m_bladZapisu = baza->inTransaction();
            return false;
        }

        TransakcjaSprawozdan t(baza);
        auto naglowek = otworz(baza, QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"),
                               {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        const QVariant datSkw = naglowek->isEmpty() ? QVariant() : naglowek->fields(0).value();
        auto obs = otworzJednostke(baza, ID_JST, ID_JB, ROK, OKRES, OKRES2);
        auto kodJednostki = [&obs](const char *n) {
            return obs->isEmpty() ? QVariant() : obs->fieldByName(QString::fromLatin1(n)).value();
        };

        // Values of the head, by parameter name.
        QHash<QString, QVariant> glowa;
        glowa.insert(QStringLiteral("IDSPRAW"), IDSPRAW);
        glowa.insert(QStringLiteral("ID_JST"), ID_JST);
        glowa.insert(QStringLiteral("ID_JB"), ID_JB);
        glowa.insert(QStringLiteral("REGON"), kodJednostki("REGON"));
        glowa.insert(QStringLiteral("REGON_2"), kodJednostki("REGON_2"));
        glowa.insert(QStringLiteral("DAT_SKW"), datSkw);
        glowa.insert(QStringLiteral("KWARTAL"), OKRES);
        const bool planOtwarty = rxqrJBSprawPlan->active() && !rxqrJBSprawPlan->isEmpty();
        auto zPlanu = [this, planOtwarty](const char *n) {
            return planOtwarty ? rxqrJBSprawPlan->fieldByName(QString::fromLatin1(n)).value() : QVariant();
        };
        if (prb) {
            glowa.insert(QStringLiteral("PT"), zPlanu("VAL1"));
            glowa.insert(QStringLiteral("ROK"), QStringLiteral("20") + ROK);
        } else {
            for (const char *n : {"WK", "PK", "GK", "GT", "PT"})
                glowa.insert(QString::fromLatin1(n), kodJednostki(n));
            glowa.insert(QStringLiteral("ROK"), ROK);
        }
        // Values the plan row decides whatever the memory rows hold.
        QHash<QString, QVariant> zPlanuWiersza;
        if (planOtwarty && !prb) {
            if (uTypySpr::JestRB30do33(kod)) {
                zPlanuWiersza.insert(QStringLiteral("DZIAL"), zPlanu("DZIAL"));
                zPlanuWiersza.insert(QStringLiteral("ROZDZIAL"), zPlanu("ROZDZIAL"));
                zPlanuWiersza.insert(QStringLiteral("RODZ"), zPlanu("VAL1"));
            } else if (kod == QLatin1String("RB50") || kod == QLatin1String("RBZZ") || kod == QLatin1String("RBZZDU")
                       || kod == QLatin1String("ZN") || kod == QLatin1String("ZNZ") || kod == QLatin1String("ZNN")) {
                zPlanuWiersza.insert(QStringLiteral("CZESC"), zPlanu("VAL1"));
            } else if (kod == QLatin1String("RB34")) {
                zPlanuWiersza.insert(QStringLiteral("SYMBOL"), zPlanu("VAL1"));
                zPlanuWiersza.insert(QStringLiteral("CZESC"), zPlanu("VAL2"));
                zPlanuWiersza.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
            }
        }
        // An empty remark is stored as NULL on the server (multi-row writers).
        const bool uwagiNull = baza->isServer() && !jedenRekord;

        wykonaj(baza, tekstUsuwania, {{QStringLiteral("IDSPRAW"), IDSPRAW}});

        // One statement for every row; where each value comes from is settled
        // once, before the rows.
        db::Statement wstaw(*baza, tekstWstawiania);
        const int wierszy = jedenRekord ? 1 : mem->recordCount();
        const int biezacy = mem->isEmpty() ? -1 : mem->currentRow();
        const int uwagiPole = [&] {
            const db::Field *f = mem->findField(QStringLiteral("UWAGI"));
            return f ? f->index() : -1;
        }();
        struct Zrodlo {
            int pole = -1;            // memory field from DAT_SKW on, -1 for the head
            QVariant glowa;           // value of the head (also for a record that is not there)
            bool zPlanu = false;      // the plan row decides whatever the rows hold
            bool datSkw = false;      // an empty value takes the header's report date
            db::FieldType typ = db::FieldType::Unknown;
        };
        QVector<Zrodlo> zrodla(nazwy.size());
        for (int k = 0; k < nazwy.size(); ++k) {
            const QString nazwa = nazwy.at(k).toUpper();
            Zrodlo &z = zrodla[k];
            z.glowa = glowa.value(nazwa);
            if (auto it = zPlanuWiersza.constFind(nazwa); it != zPlanuWiersza.constEnd()) {
                z.glowa = *it;
                z.zPlanu = true;
            }
            if (k >= odParametru) {
                z.pole = k + przesuniecie;
                z.typ = mem->fields(z.pole).dataType();
                z.datSkw = nazwa == QLatin1String("DAT_SKW");
            }
        }
        for (int r = 0; r < wierszy; ++r) {
            const int wiersz = jedenRekord ? biezacy : r;
            for (int k = 0; k < zrodla.size(); ++k) {
                const Zrodlo &z = zrodla.at(k);
                if (z.zPlanu || z.pole < 0 || wiersz < 0) {
                    wstaw.bind(k, z.glowa, z.typ);
                    continue;
                }
                QVariant v = mem->rowValue(wiersz, z.pole);
                if (z.pole == uwagiPole && uwagiNull && pusty(v))
                    v = QVariant();
                if (v.isNull() && z.datSkw)
                    v = datSkw;
                wstaw.bind(k, v, z.typ);
            }
            wstaw.exec();
            if (LiczSume && wiersz >= 0)
                dodajKwoty(*mem, wiersz, 13);
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        return bladZapisu(e, baza);
    }
}

// ---- signatories, parameters, remarks ------------------------------------------------------------

bool TdtmSprawJB::JBSprawozdPodpisyWczytaj(int IDSPRAW)
{
    IDSPRAW = idSprawLubBiezacy(IDSPRAW);
    db::Database *baza = BazaSprawozdan();
    db::Query *q = JBSPRAWOZDpodpisy;
    try {
        q->setUpdateTable(tabelaTrybu(QStringLiteral("JBSPRAWOZDPODPISY")));
        otworzWTrybie(*q, QStringLiteral("JBSPRAWOZDPODPISY"), QStringLiteral("IDSPRAW = :IDSPRAW"), QString(),
                      {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        if (q->isEmpty() && !TrybBufora) {
            // A new, open report of a unit the user may edit takes the unit's
            // signatories of the last day of the report's period.
            auto h = otworz(baza,
                            QStringLiteral("SELECT DATAZAK, ID_JB, ID_JST, ROK, OKRES, TYPSPR FROM JBSPRAWOZD WHERE "
                                           "IDSPRAW=:IDSPRAW"),
                            {{QStringLiteral("IDSPRAW"), IDSPRAW}});
            if (!h->isEmpty()) {
                const QDate dataZak = h->fields(0).asDate();
                const bool otwarta = !dataZak.isValid() || dataZak < kGranicaZatwierdzenia;
                const int jb = h->fields(1).asInteger(), jst = h->fields(2).asInteger();
                if (otwarta && mozeModyfikowac(h->fields(5).asString(), jb)) {
                    const QDate dzien = uOkresy::KoniecOkresu(h->fields(3).asString(), h->fields(4).asString());
                    otworzNa(*JBDOP, baza,
                             QStringLiteral("SELECT * FROM JBDOP WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB AND (DPOCZ IS "
                                            "NULL OR DPOCZ<=:DZIEN) AND (DKON IS NULL OR DKON>=:DZIEN) ORDER BY "
                                            "HISTORIA DESC"),
                             {{QStringLiteral("ID_JST"), jst},
                              {QStringLiteral("ID_JB"), jb},
                              {QStringLiteral("DZIEN"), dzien}});
                    if (!JBDOP->isEmpty()) {
                        TransakcjaSprawozdan t(baza);
                        q->append();
                        q->fieldByName(QStringLiteral("IDSPRAW")).setValue(IDSPRAW);
                        q->fieldByName(QStringLiteral("PRZEWZARZ"))
                            .setValue(JBDOP->fieldByName(QStringLiteral("PRZEWZARZ")).value());
                        q->fieldByName(QStringLiteral("SKARBNIK"))
                            .setValue(JBDOP->fieldByName(QStringLiteral("SKARNIK")).value());
                        q->post();
                        t.zatwierdz();
                    }
                    JBDOP->close();
                }
            }
        }
        if (!MemSprawozdPodpisy->active())
            MemSprawozdPodpisy->open();
        MemSprawozdPodpisy->emptyTable();
        MemSprawozdPodpisy->append();
        if (!q->isEmpty()) {
            q->first();
            for (const char *n : {"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"})
                MemSprawozdPodpisy->fieldByName(QString::fromLatin1(n))
                    .setValue(q->fieldByName(QString::fromLatin1(n)).value());
        }
        MemSprawozdPodpisy->post();
        q->close();
        return true;
    } catch (...) {
        if (q->isEditing())
            q->cancel();
        q->close();
        ZDutils::ObsluzBladKontekst(QStringLiteral("TdtmSprawJB.JBSprawozdPodpisyWczytaj"));
        return false;
    }
}

bool TdtmSprawJB::JBSprawozdPodpisyZapisz(int IDSPRAW)
{
    IDSPRAW = idSprawLubBiezacy(IDSPRAW);
    if (!MemSprawozdPodpisy->active() || TrybBufora)
        return false;
    db::Database *baza = BazaSprawozdan();
    db::Query *q = JBSPRAWOZDpodpisy;
    try {
        auto h = otworz(baza, QStringLiteral("select * from JBSPRAWOZD B where B.IDSPRAW = :IDSPRAW"),
                        {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        if (h->isEmpty())
            return false;
        const QDate dataZak = h->fieldByName(QStringLiteral("DATAZAK")).asDate();
        const bool otwarta = !dataZak.isValid() || dataZak < kGranicaZatwierdzenia;
        if (!otwarta
            || !mozeModyfikowac(h->fieldByName(QStringLiteral("TYPSPR")).asString(),
                                h->fieldByName(QStringLiteral("ID_JB")).asInteger()))
            return false;
        if (MemSprawozdPodpisy->isEditing())
            MemSprawozdPodpisy->post();
        q->setUpdateTable(QStringLiteral("JBSPRAWOZDPODPISY"));
        otworzNa(*q, baza, QStringLiteral("select B.* from JBSPRAWOZDPODPISY B where B.IDSPRAW = :IDSPRAW"),
                 {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        TransakcjaSprawozdan t(baza);
        if (!q->isEmpty() && q->fieldByName(QStringLiteral("IDSPRAW")).asInteger() == IDSPRAW) {
            q->edit();
        } else {
            q->append();
            q->fieldByName(QStringLiteral("IDSPRAW")).setValue(IDSPRAW);
        }
        const bool pusta = MemSprawozdPodpisy->isEmpty();
        for (const char *n : {"PRZEWZARZ", "SKARBNIK"})
            q->fieldByName(QString::fromLatin1(n))
                .setValue(pusta ? QVariant() : MemSprawozdPodpisy->fieldByName(QString::fromLatin1(n)).value());
        q->post();
        t.zatwierdz();
        q->close();
        return true;
    } catch (...) {
        if (q->isEditing())
            q->cancel();
        q->close();
        ZDutils::ObsluzBladKontekst(QStringLiteral("TdtmSprawJB.JBSprawozdPodpisyZapisz"));
        return false;
    }
}

bool TdtmSprawJB::WczytajParametry(int IDSPRAW, const QString &typ)
{
    oproznij(MemSprawozdparams);
    auto q = std::make_unique<db::Query>(nullptr);
    otworzWTrybie(*q, QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("IDSPRAW=:IDSPRAW"),
                  QStringLiteral("IDSPRAWOZDPARAMS"), {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    bool jest = false;
    QString domyslna, opis;
    if (typ == QLatin1String("WS")) {
        domyslna = QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA");
        const QDate k = Kontekst().DKON;
        opis = k.isValid() && k >= QDate(2014, 1, 1)
            ? QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")
            : QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym");
    } else if (typ == QLatin1String("RB34")) {
        domyslna = QStringLiteral("SUMY_ROZP");
        opis = QStringLiteral("sumy według rozporządzenia");
    }
    const int kolumn = std::min(5, q->fieldCount());
    for (int r = 0; r < q->recordCount(); ++r) {
        MemSprawozdparams->append();
        for (int i = 0; i < kolumn; ++i)
            MemSprawozdparams->fields(i).setValue(q->rowValue(r, i));
        if (!domyslna.isEmpty() && MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).asString() == domyslna)
            jest = true;
        MemSprawozdparams->post();
    }
    if (!domyslna.isEmpty() && !jest) {
        MemSprawozdparams->append();
        MemSprawozdparams->fieldByName(QStringLiteral("IDSPRAWOZD")).setValue(IDSPRAW);
        MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).setValue(domyslna);
        MemSprawozdparams->fieldByName(QStringLiteral("OPIS")).setValue(opis);
        MemSprawozdparams->post();
    }
    MemSprawozdparams->first();
    return true;
}

bool TdtmSprawJB::ZapiszParametry(int IDSPRAW)
{
    db::Database *baza = BazaSprawozdan();
    try {
        TransakcjaSprawozdan t(baza);
        if (MemSprawozdparams->isEditing())
            MemSprawozdparams->post();
        const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
        wykonaj(baza, QStringLiteral("DELETE FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=:IDSPRAW"), id);
        if (MemSprawozdparams->active()) {
            const int pNazwa = MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).index();
            const int pWartosc = MemSprawozdparams->fieldByName(QStringLiteral("WARTOSC")).index();
            const int pOpis = MemSprawozdparams->fieldByName(QStringLiteral("OPIS")).index();
            for (int r = 0; r < MemSprawozdparams->recordCount(); ++r)
                wykonaj(baza,
                        QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW,NAZWA,WARTOSC,OPIS) VALUES "
                                       "(:IDSPRAW,:NAZWA,:WARTOSC,:OPIS)"),
                        id + Parametry{{QStringLiteral("NAZWA"), MemSprawozdparams->rowValue(r, pNazwa)},
                                       {QStringLiteral("WARTOSC"), MemSprawozdparams->rowValue(r, pWartosc)},
                                       {QStringLiteral("OPIS"), MemSprawozdparams->rowValue(r, pOpis)}});
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        return bladZapisu(e, baza);
    }
}

bool TdtmSprawJB::WczytajUwagi(int IDSPRAW)
{
    rxqrUwagi->close();
    oproznij(MemUwagi);
    WylaczoneKontrolki wk(MemUwagi);
    otworzWTrybie(*rxqrUwagi, QStringLiteral("JBUWAGI"), QStringLiteral("IDSPRAW= :IDSPRAW"), QStringLiteral("IDU"),
                  {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    // Field k takes column k + 1: the stored key comes first.
    const int pol = std::min(MemUwagi->fieldCount(), rxqrUwagi->fieldCount() - 1);
    for (int r = 0; r < rxqrUwagi->recordCount(); ++r) {
        MemUwagi->append();
        for (int k = 0; k < pol; ++k) {
            const QVariant v = rxqrUwagi->rowValue(r, k + 1);
            if (!v.isNull())
                MemUwagi->fields(k).setValue(v);
        }
        MemUwagi->post();
    }
    rxqrUwagi->close();
    MemUwagi->first();
    return true;
}

bool TdtmSprawJB::ZapiszUwagi(const QString &typ, int IDSPRAW, int OKRES2, const QString &OKRES, const QString &ROK,
                              int ID_JB, int ID_JST)
{
    db::Database *baza = BazaSprawozdan();
    try {
        TransakcjaSprawozdan t(baza);
        if (MemUwagi->isEditing())
            MemUwagi->post();
        auto obs = otworzJednostke(baza, ID_JST, ID_JB, ROK, OKRES, OKRES2);
        wykonaj(baza, QStringLiteral("DELETE FROM JBUWAGI WHERE IDSPRAW=:IDSPRAW"), {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        if (MemUwagi->active() && !MemUwagi->isEmpty()) {
            Parametry glowa{{QStringLiteral("IDSPRAW"), IDSPRAW},
                            {QStringLiteral("ID_JB"), ID_JB},
                            {QStringLiteral("ID_JST"), ID_JST},
                            {QStringLiteral("ROK"), ROK},
                            {QStringLiteral("KWARTAL"), OKRES},
                            {QStringLiteral("TYPSPR"), typ}};
            for (const char *n : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
                glowa.append({QString::fromLatin1(n),
                              obs->isEmpty() ? QVariant() : obs->fieldByName(QString::fromLatin1(n)).value()});
            // The record's own columns: IDU and the remarks.
            QStringList wlasne;
            const int odPola = MemUwagi->fieldByName(QStringLiteral("IDU")).index();
            for (int i = odPola; i < MemUwagi->fieldCount(); ++i)
                wlasne << MemUwagi->fields(i).fieldName().toUpper();
            QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"),   QStringLiteral("ID_JST"),
                                QStringLiteral("REGON"),   QStringLiteral("REGON_2"), QStringLiteral("WK"),
                                QStringLiteral("PK"),      QStringLiteral("GK"),      QStringLiteral("GT"),
                                QStringLiteral("PT"),      QStringLiteral("ROK"),     QStringLiteral("KWARTAL"),
                                QStringLiteral("TYPSPR")};
            kolumny += wlasne;
            QStringList parametry;
            for (const QString &k : std::as_const(kolumny))
                parametry << QLatin1Char(':') + k;
            const QString sql = QStringLiteral("INSERT INTO JBUWAGI (%1) VALUES (%2)")
                                    .arg(kolumny.join(QLatin1Char(',')), parametry.join(QLatin1Char(',')));
            for (int r = 0; r < MemUwagi->recordCount(); ++r) {
                Parametry p = glowa;
                for (int i = odPola; i < MemUwagi->fieldCount(); ++i)
                    p.append({wlasne.at(i - odPola), MemUwagi->rowValue(r, i)});
                wykonaj(baza, sql, p);
            }
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        return bladZapisu(e, baza);
    }
}

// ---- electronic signatures -------------------------------------------------------------------------

bool TdtmSprawJB::EPodpisyOtworz(int IDSPRAW)
{
    IDSPRAW = idSprawLubBiezacy(IDSPRAW);
    db::Database *baza = BazaSprawozdan();
    try {
        JBSPRAWOZDEPODPIS->close();
        const QString tabela = QStringLiteral("JBSPRAWOZDEPODPIS");
        if (!baza || !baza->tableExists(tabelaTrybu(tabela)))
            return false;   // no signing set up: no signatures
        otworzWTrybie(*JBSPRAWOZDEPODPIS, tabela, QStringLiteral("IDSPRAW = :IDSPRAW"), QString(),
                      {{QStringLiteral("IDSPRAW"), IDSPRAW}});
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TdtmSprawJB.EPodpisyOtworz"));
        return false;
    }
}

void TdtmSprawJB::EPodpisyZamknij()
{
    JBSPRAWOZDEPODPIS->close();
}

bool TdtmSprawJB::EPodpisyCzyJest(int IDSPRAW)
{
    try {
        if (JBSPRAWOZDEPODPIS->active())
            return !JBSPRAWOZDEPODPIS->isEmpty();
        if (!EPodpisyOtworz(IDSPRAW))
            return false;
        const bool jest = !JBSPRAWOZDEPODPIS->isEmpty();
        JBSPRAWOZDEPODPIS->close();
        return jest;
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TdtmSprawJB.EPodpisyCzyJest"));
        return false;
    }
}

// ---- plan rows -------------------------------------------------------------------------------------------

bool TdtmSprawJB::OtworzPlan(const QString &typ, int ID_JST, int OKRES2, const QString &OKRES, const QString &ROK,
                             int ID_JB)
{
    try {
        otworzWTrybie(*rxqrJBSprawPlan, QStringLiteral("JBSPRAWPLAN"),
                      QStringLiteral("ID_JST=:ID_JST AND ID_JB=:ID_JB AND TYPSPR=:TYPSPR AND ROK=:ROK AND "
                                     "KWARTAL=:OKRES AND OKRES2=:OKRES2"),
                      QStringLiteral("PODTYP"),
                      kluczOkresu(ID_JST, ID_JB, ROK, OKRES, OKRES2) + Parametry{{QStringLiteral("TYPSPR"), typ}});
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

bool TdtmSprawJB::OtworzPlanBiezacy(const QString &typ)
{
    const KontekstSesji &k = Kontekst();
    return OtworzPlan(typ, k.ID_JST, k.OKRES2, k.OKRES, k.ROK, k.ID_JB);
}

void TdtmSprawJB::WlaczNazwyPlanu()
{
    NazwyPlanu = true;
    rxqrS_CzesciB->close();
    if (!rxqrJBSprawPlan->active())
        return;
    const QVariant podtyp =
        rxqrJBSprawPlan->isEmpty() ? QVariant() : rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).value();
    rxqrJBSprawPlan->close();
    rxqrJBSprawPlan->open();
    if (!podtyp.isNull())
        rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp);
}

void TdtmSprawJB::WylaczNazwyPlanu()
{
    NazwyPlanu = false;
}

void TdtmSprawJB::obliczNazwePlanu(db::DataSet &ds)
{
    db::Field &nazwa = ds.fieldByName(QStringLiteral("CZBNazwa"));
    nazwa.clear();
    if (!NazwyPlanu)
        return;
    try {
        const QString typ = ds.fieldByName(QStringLiteral("TYPSPR")).asString();
        const db::Field &val1 = ds.fieldByName(QStringLiteral("VAL1"));
        const db::Field &val3 = ds.fieldByName(QStringLiteral("VAL3"));
        QString tekst, kluczPole;
        QVariant klucz;
        QStringList wynik;
        if ((typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ") || typ == QLatin1String("ZN"))
            && !val3.isNull()) {
            tekst = QStringLiteral("SELECT CZB_ID,NAZWA,CZESCBUDZET FROM S_CZESCIB");
            kluczPole = QStringLiteral("CZB_ID");
            klucz = val3.asString().trimmed().toInt();
            wynik = {QStringLiteral("CZESCBUDZET"), QStringLiteral("NAZWA")};
        } else if (uTypySpr::JestPRB(typ) && !val1.isNull()) {
            tekst = QStringLiteral("SELECT PT,NAZWASKROT FROM S_DDP");
            kluczPole = QStringLiteral("PT");
            klucz = val1.asString();
            wynik = {QStringLiteral("PT"), QStringLiteral("NAZWASKROT")};
        } else if (typ == QLatin1String("RB34") && !val1.isNull()) {
            tekst = QStringLiteral("SELECT SYMBOL,OPIS FROM S_SYMDOCHWLAS");
            kluczPole = QStringLiteral("SYMBOL");
            klucz = val1.asString();
            wynik = {QStringLiteral("SYMBOL"), QStringLiteral("OPIS")};
        } else {
            return;
        }
        if (rxqrS_CzesciB->sqlText() != tekst || rxqrS_CzesciB->database() != BazaSlownikow()) {
            rxqrS_CzesciB->close();
            rxqrS_CzesciB->setDatabase(BazaSlownikow());
            rxqrS_CzesciB->setSql(tekst);
        }
        if (!rxqrS_CzesciB->active())
            rxqrS_CzesciB->open();
        if (rxqrS_CzesciB->locate(kluczPole, klucz))
            nazwa.setValue(rxqrS_CzesciB->fieldByName(wynik.at(0)).asString() + QLatin1Char(' ')
                           + rxqrS_CzesciB->fieldByName(wynik.at(1)).asString());
    } catch (...) {
        // A dictionary that cannot be read leaves the name empty.
    }
}

void TdtmSprawJB::TytulSprawozdania(QString &tekst)
{
    tekst.clear();
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return;
    const QString typ = MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).asString();
    const QString symbol = SymbolSprawozdania ? SymbolSprawozdania(typ) : typ;
    tekst = symbol;
    if (MemSprawozd->fieldByName(QStringLiteral("PODTYP")).asInteger() <= 0 || !rxqrJBSprawPlan->active()
        || rxqrJBSprawPlan->isEmpty())
        return;
    auto plan = [this](const char *n) { return rxqrJBSprawPlan->fieldByName(QString::fromLatin1(n)).asString(); };
    if (uTypySpr::JestRB3(typ))
        tekst = symbol + QStringLiteral(" S-") + plan("VAL1") + QStringLiteral(" D-") + plan("DZIAL")
            + QStringLiteral(" R-") + plan("ROZDZIAL");
    else if (uTypySpr::JestPRB(typ))
        tekst = symbol + QStringLiteral(" Grupa: ") + plan("VAL1");
    else
        tekst = symbol + QStringLiteral(" Część: ") + plan("VAL1");
}

// ---- other virtual operations -----------------------------------------------------------------------

void TdtmSprawJB::NazwaJednostki(int ID_JB, QString &tekst)
{
    tekst.clear();
    try {
        auto q = otworz(BazaSlownikow(),
                        QStringLiteral("SELECT NAZWA_S FROM JBOBS WHERE ID_JB= :ID_JB ORDER BY ROK DESC"),
                        {{QStringLiteral("ID_JB"), ID_JB}});
        if (!q->isEmpty())
            tekst = QString::number(ID_JB) + QLatin1Char(' ') + q->fields(0).asString();
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
    }
    ui::ScreenCursor::setShape(Qt::ArrowCursor);
}

bool TdtmSprawJB::WczytajNaglowekJednostki(int ID_JB, const QString &typ, int PODTYP)
{
    wyczyscBlad();
    try {
        if (rxqrSpraw->sqlText().isEmpty() || !MemSprawozd->active() || MemSprawozd->isEmpty()) {
            ustawBlad(QStringLiteral("Brak wczytanych wersji sprawozdania."));
            return false;
        }
        rxqrSpraw->close();
        ustaw(*rxqrSpraw, {{QStringLiteral("ID_JB"), ID_JB},
                           {QStringLiteral("TYPSPR"), ID_JB < 90000 ? QStringLiteral("BILJ") : QStringLiteral("BILL")}});
        if (PODTYP != 0)
            ustaw(*rxqrSpraw, {{QStringLiteral("PODTYP"), PODTYP}});
        rxqrSpraw->open();
        if (rxqrSpraw->isEmpty())
            return false;
        const int r = rxqrSpraw->recordCount() - 1;
        if (rxqrSpraw->rowValue(r, rxqrSpraw->fieldByName(QStringLiteral("WERSJA")).index()).toInt() < 0)
            return false;
        SrcSpraw->setEnabled(false);
        struct Przywroc {
            db::DataSource *s;
            ~Przywroc() { s->setEnabled(true); }
        } przywroc{SrcSpraw};
        {
            ZapisywalnePola zp(MemSprawozd);
            MemSprawozd->edit();
            przepiszNaglowek(r, true);
            MemSprawozd->post();
        }
        return Wczytaj(typ, rxqrSpraw->rowValue(r, 0).toInt());
    } catch (const std::exception &e) {
        if (MemSprawozd->isEditing())
            MemSprawozd->cancel();
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

db::DataSource *TdtmSprawJB::ZrodloDanych(const QString &typ)
{
    QString nazwa = QStringLiteral("Src") + typ + (typ.size() == 1 ? QStringLiteral("2") : QString());
    if (nazwa == QLatin1String("SrcPRBZ"))
        nazwa = QStringLiteral("SrcPRBZE");
    return findChild<db::DataSource *>(nazwa);
}

// ---- dictionaries ------------------------------------------------------------------------------------------

bool TdtmSprawJB::otworzSlownik(db::Query *q)
{
    try {
        q->close();
        q->setDatabase(BazaSlownikow());
        if (db::Param *p = q->params().findParam(QStringLiteral("DKON")))
            p->setValue(Kontekst().DKON);
        q->open();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(opisWyjatku(e));
        return false;
    }
}

bool TdtmSprawJB::OtworzDzialy()
{
    rxqrS_Dzial->close();
    rxqrS_Dzial->setSql(QStringLiteral("SELECT * FROM S_DZIAL WHERE DPOCZ <= :DKON AND DKON >= :DKON ORDER BY DZIAL"));
    return otworzSlownik(rxqrS_Dzial);
}

bool TdtmSprawJB::OtworzGrupyParagrafow()
{
    rxqrS_GRPAR->close();
    rxqrS_GRPAR->setSql(QStringLiteral("SELECT * FROM S_GRPAR"));
    return otworzSlownik(rxqrS_GRPAR);
}

bool TdtmSprawJB::otworzParagrafy(db::Query *q, const QString &tabela, const QString &kod)
{
    q->close();
    // `tabela` is one of the two dictionary names; the JST kind goes in as a pattern value.
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE DPOCZ <= :DKON AND DKON >= :DKON AND GPW LIKE :GPW ORDER BY PAR")
                  .arg(tabela));
    ustaw(*q, {{QStringLiteral("GPW"), QLatin1Char('%') + (kod.isEmpty() ? Kontekst().TYPJST : kod) + QLatin1Char('%')}});
    return otworzSlownik(q);
}

bool TdtmSprawJB::OtworzParagrafyDochodow(const QString &kod)
{
    return otworzParagrafy(rxqrS_ParD, QStringLiteral("S_PARD"), kod);
}

bool TdtmSprawJB::OtworzParagrafyWydatkow(const QString &kod)
{
    return otworzParagrafy(rxqrS_ParW, QStringLiteral("S_PARW"), kod);
}

bool TdtmSprawJB::OtworzParagrafyDochodow4()
{
    rxqrS_ParD4->close();
    rxqrS_ParD4->setSql(QStringLiteral("SELECT * FROM S_PARD4 ORDER BY PAR4"));
    return otworzSlownik(rxqrS_ParD4);
}

bool TdtmSprawJB::OtworzParagrafyWydatkow4()
{
    rxqrS_ParW4->close();
    rxqrS_ParW4->setSql(QStringLiteral("SELECT * FROM S_PARW4 ORDER BY PAR4"));
    return otworzSlownik(rxqrS_ParW4);
}

bool TdtmSprawJB::OtworzRozdzialy(const QString &DZIAL)
{
    const QString tekst = QStringLiteral(
        "SELECT * FROM S_ROZDZ WHERE DPOCZ <= :DKON AND DKON >= :DKON AND DZIAL = :DZIAL ORDER BY ROZDZIAL");
    if (rxqrS_Rozdz->active() && rxqrS_Rozdz->sqlText() == tekst) {
        const db::Param *p = rxqrS_Rozdz->params().findParam(QStringLiteral("DZIAL"));
        const QString biezacy = p ? p->value().toString() : QString();
        if (biezacy == (DZIAL.isEmpty() ? QStringLiteral("000") : DZIAL))
            return true;
    }
    rxqrS_Rozdz->close();
    rxqrS_Rozdz->setSql(tekst);
    ustaw(*rxqrS_Rozdz, {{QStringLiteral("DZIAL"), DZIAL}});
    return otworzSlownik(rxqrS_Rozdz);
}

// ---- close menu --------------------------------------------------------------------------------------------

void TdtmSprawJB::Zamknijizapiszzmiany1Click()
{
    if (ZamykanyFormularz)
        QMetaObject::invokeMethod(ZamykanyFormularz.data(), "close");
    ZamykanyFormularz = nullptr;
    FlagaZapisu = nullptr;
}

void TdtmSprawJB::Zamknijbezzapisywaniazmian1Click()
{
    // The flag is cleared before the form closes: its close handler reads it.
    if (FlagaZapisu)
        *FlagaZapisu = false;
    Zamknijizapiszzmiany1Click();
}

void TdtmSprawJB::TabelaAfterOpen(db::DataSet &tabela)
{
    if (Kontekst().ZablokujPoleGeneratora)
        Kontekst().ZablokujPoleGeneratora(tabela);
}

// ---- unit-level routines ---------------------------------------------------------------------------------

TdtmSprawJB *dtmSprawJB()
{
    return biezacyModul().data();
}

void UstawDtmSprawJB(TdtmSprawJB *modul)
{
    biezacyModul() = modul;
}

const QStringList &TypyPlanu()
{
    static const QStringList typy{QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB32"),
                                  QStringLiteral("RB33"), QStringLiteral("RB34"), QStringLiteral("RB50"),
                                  QStringLiteral("RBZZ"), QStringLiteral("ZN")};
    return typy;
}

namespace ModulSprawozdanSzczegoly {

bool Acquire(QPointer<TdtmSprawJB> &instancja, int &licznik, const std::function<TdtmSprawJB *()> &utworz)
{
    ui::BusyCursor klepsydra;
    try {
        if (!instancja) {
            instancja = utworz();
            instancja->setParent(QCoreApplication::instance());
            licznik = 0;
        }
        ++licznik;
        UstawDtmSprawJB(instancja);
        return true;
    } catch (...) {
        klepsydra.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"),
                                    ui::Button::Ok);
        return false;
    }
}

bool Release(QPointer<TdtmSprawJB> &instancja, int &licznik)
{
    try {
        if (!instancja) {
            licznik = 0;
            return true;
        }
        if (--licznik < 1) {
            TdtmSprawJB *m = instancja.data();
            if (dtmSprawJB() == m)
                UstawDtmSprawJB(nullptr);
            instancja = nullptr;
            licznik = 0;
            delete m;
        }
        return true;
    } catch (...) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"),
                                    ui::Button::Ok);
        return false;
    }
}

} // namespace ModulSprawozdanSzczegoly

namespace {
QPointer<TdtmSprawJB> &instancjaBazowa()
{
    static QPointer<TdtmSprawJB> m;
    return m;
}
int licznikBazowy = 0;
} // namespace

bool DtmSprawJBUtworz()
{
    return ModulSprawozdanSzczegoly::Acquire(instancjaBazowa(), licznikBazowy, [] { return new TdtmSprawJB(nullptr); });
}

bool DtmSprawJBZwolnij()
{
    return ModulSprawozdanSzczegoly::Release(instancjaBazowa(), licznikBazowy);
}
