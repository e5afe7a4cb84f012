/*
 * Keeps version headers (JBSPRAWOZD) in step with the registry (JBSPRAWAKT), whose row for a
 * report names its current version. A report is registered as version -1, begun as 0, and further
 * calls of dodajNaglowek() add the next number; approval is a DATAZAK date. Changes to both tables
 * share one TransakcjaSprawozdan that has to reach zatwierdz(), and dodajNaglowek() also runs
 * inside the transactions of a correction or a deletion. The counter ZMIANA lets a workstation
 * notice that another saved the version since it was loaded: the count read at loading is handed
 * back with the save.
 */
#include "reports/framework/NaglowkiSprawozdan.h"

#include "core/StampCod.h"
#include "core/uTypySpr.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/PlanPozaZbiorowka.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZapisywalnePola.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <memory>

using namespace SqlSprawozdan;

namespace {

// The first day that counts as approved: 1999-01-01 does, 1998-12-31 does not.
// maNiezatwierdzonaWersje() binds the same date in its SQL, so both tests agree on which versions
// are open.
const QDate kGranicaZatwierdzenia(1999, 1, 1);

// The header columns IDSPRAW..DOKIEDY lead the header table in the order of
// the header record; they are copied by position.
constexpr int kPolaNaglowkaWgPozycji = 29;

// The eight columns that name one report across its versions. The text fits both JBSPRAWOZD and
// JBSPRAWAKT, takes its values from kluczSprawozdania(), and starts with a space so it can follow
// a table name and be extended with AND.
const QString &warunekKlucza()
{
    static const QString w = QStringLiteral(
        " WHERE ID_JB=:ID_JB AND ID_JST=:ID_JST AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR "
        "AND PODTYP=:PODTYP AND CZAST=:CZAST");
    return w;
}

// Null and empty text are treated alike, so remarks cleared to an empty text do not mark the
// version as having any.
bool pusty(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// An invalid date becomes a null value, so the column is stored as NULL.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Gives the start of the day as a date with time, the form in which dodajNaglowek() and
// usunWersje() write DAT_SKW to JBSPRAWAKT; a null or unreadable date stays null.
QVariant poczatekDnia(const QVariant &d)
{
    return d.isNull() || !d.toDate().isValid() ? QVariant() : QVariant(d.toDate().startOfDay());
}

} // namespace

bool NaglowkiSprawozdan::Zatwierdzona(const QDate &dataZak)
{
    return dataZak.isValid() && dataZak >= kGranicaZatwierdzenia;
}

// The first 29 fields, IDSPRAW to DOKIEDY, must keep the column order of JBSPRAWOZD, because
// przepiszNaglowek() copies them by index. A field inserted among them would shift all later ones;
// the last five are filled by name.
QVector<db::FieldDef> NaglowkiSprawozdan::PolaNaglowkow()
{
    using FT = db::FieldType;
    return {
        {QStringLiteral("IDSPRAW"), FT::Integer},     {QStringLiteral("ID_JB"), FT::Integer},
        {QStringLiteral("ID_JST"), FT::Integer},      {QStringLiteral("ROK"), FT::String, 2},
        {QStringLiteral("OKRES"), FT::String, 1},     {QStringLiteral("OKRES2"), FT::Integer},
        {QStringLiteral("TYPSPR"), FT::String, 4},    {QStringLiteral("PODTYP"), FT::Integer},
        {QStringLiteral("WERSJA"), FT::Integer},      {QStringLiteral("DATAROZP"), FT::Date},
        {QStringLiteral("DATAZAK"), FT::Date},        {QStringLiteral("DATAWYSLANIA"), FT::DateTime},
        {QStringLiteral("DAT_SKW"), FT::Date},        {QStringLiteral("OPERATOR"), FT::String, 4},
        {QStringLiteral("LastModify"), FT::DateTime}, {QStringLiteral("LastPrint"), FT::DateTime},
        {QStringLiteral("NoData"), FT::String, 1},    {QStringLiteral("AutoSum"), FT::String, 1},
        {QStringLiteral("CountB"), FT::Integer},      {QStringLiteral("CountO"), FT::Integer},
        {QStringLiteral("CountI"), FT::Integer},      {QStringLiteral("Aktualne"), FT::Integer},
        {QStringLiteral("Stamp"), FT::String, 20},    {QStringLiteral("ZdarzWysl"), FT::Integer},
        {QStringLiteral("ZdarzImp"), FT::Integer},    {QStringLiteral("Uwagi"), FT::Memo},
        {QStringLiteral("DOPOPR"), FT::String, 1},    {QStringLiteral("KTOPOPR"), FT::String, 80},
        {QStringLiteral("DOKIEDY"), FT::Date},        {QStringLiteral("ZRODLODAN"), FT::String, 1},
        {QStringLiteral("WERPROG"), FT::String, 20},  {QStringLiteral("JESTU"), FT::String, 1},
        {QStringLiteral("ZDOPIS"), FT::String, 20},   {QStringLiteral("CZAST"), FT::Integer},
    };
}

// ---- registering -------------------------------------------------------------------------------------

bool NaglowkiSprawozdan::typDozwolony(const KluczSprawozdania &k)
{
    const QVariantList jst = pierwszyWiersz(m_baza,
                                            QStringLiteral("SELECT TYPJST FROM JBOBS WHERE ID_JST=:ID_JST AND ID_JB=:ID_JB "
                                                           "AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2"),
                                            kluczOkresu(k));
    // A unit without a JBOBS row in the report's period may not register any type.
    if (jst.isEmpty())
        return false;
    // The JST kind is a pattern value, never part of the statement text.
    const QString wzor = QLatin1Char('%') + jst.at(0).toString().trimmed() + QLatin1Char('%');
    // A kind "M" gives the pattern %M%, which matches a GMPW of "GM" but not "PW". An empty kind
    // gives %%, which matches any GMPW that is not null.
    return wartosc(m_baza,
                   QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR T WHERE T.TYPSPR=:TYPSPR AND T.GMPW LIKE :WZOR "
                                  "AND OKRES=:OKRES AND OKRES2=:OKRES2"),
                   {{QStringLiteral("TYPSPR"), k.TYPSPR},
                    {QStringLiteral("WZOR"), wzor},
                    {QStringLiteral("OKRES"), k.okres.OKRES},
                    {QStringLiteral("OKRES2"), k.okres.OKRES2}})
               .toInt()
        > 0;
}

// Inserts the header, reads back its key and then points the registry row at it, adding that row
// for a report not yet registered. With tylkoNowy a registered report is an error instead of
// getting a further version.
int NaglowkiSprawozdan::dodajNaglowek(const KluczSprawozdania &k, bool tylkoNowy)
{
    // 0 is accepted: it is the PODTYP of types kept without a plan.
    if (k.PODTYP < 0)
        throw EAbstractError(QStringLiteral("Brak pozycji planu sprawozdania %1.").arg(k.TYPSPR));
    if (!typDozwolony(k))
        throw EAbstractError(
            QStringLiteral("Sprawozdanie %1 nie jest składane w tym okresie przez tę jednostkę.").arg(k.TYPSPR));
    TransakcjaSprawozdan t(&m_baza);
    // Another workstation that wrote the same version (or registered the
    // report) since the registry was read here makes the storage refuse the
    // header as a key violation; nothing of this one is kept.
    auto zapisz = [this](const QString &sql, const Parametry &p) {
        try {
            wykonaj(m_baza, sql, p);
        } catch (const EDBEngineError &e) {
            if (!e.isKeyViolation())
                throw;
            throw EAbstractError(QStringLiteral(
                "Inna stacja robocza zapisała w tym czasie nową wersję tego sprawozdania; zapisz ponownie."));
        }
    };
    const Parametry klucz = kluczSprawozdania(k);
    const QVariantList rejestr =
        pierwszyWiersz(m_baza, QStringLiteral("SELECT WERSJA, DAT_SKW FROM JBSPRAWAKT") + warunekKlucza(), klucz);
    const bool jest = !rejestr.isEmpty();
    // -1 stands for registered but not begun, and is what a report without a registry row gets.
    int wersja = -1;
    QDate datSkw;
    QVariant przekaz, obow, przekPuste;
    if (jest) {
        if (tylkoNowy)
            throw EAbstractError(QStringLiteral("Sprawozdanie jest już zarejestrowane."));
        // A registry at version 2 leads to header 3, which takes over the registry's DAT_SKW. A
        // registry at -1 leads to 0, unless the check below finds no header at all and returns it
        // to -1.
        wersja = rejestr.at(0).toInt() + 1;
        datSkw = rejestr.at(1).toDate();
        // Registered but never begun, and no header of it left: it gets its
        // not-begun header back (the user is asked before it is begun), not a
        // version 0 nobody asked for.
        if (wersja == 0
            && wartosc(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD") + warunekKlucza(), klucz).toInt() == 0)
            wersja = -1;
    } else {
        // Copied from the type's settings only at the first registration; later versions leave
        // these three registry columns as they are. Without a matching row they stay null.
        const QVariantList okr = pierwszyWiersz(m_baza,
                                                QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR WHERE "
                                                               "OKRES=:OKRES AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR"),
                                                klucz);
        if (!okr.isEmpty()) {
            przekaz = okr.at(0);
            obow = okr.at(1);
            przekPuste = okr.at(2);
        }
        // Comes after the copy on purpose: "0" replaces whatever PRZEKAZ the type has in this
        // period.
        if (!uPlanZbiorowki::PlanPozaZbiorowka(m_baza, k.TYPSPR, k.PODTYP))
            przekaz = QStringLiteral("0");
        datSkw = k.okres.koniec();
    }

    // STAMP holds a placeholder text until zatwierdz() replaces it, and DATAROZP is the current
    // date of this workstation.
    zapisz(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB,ID_JST,ROK,OKRES,OKRES2,TYPSPR,WERSJA,DATAROZP,DAT_SKW,PODTYP,"
                          "AUTOSUM,NODATA,STAMP,ZRODLODAN,WERPROG,CZAST) VALUES (:ID_JB,:ID_JST,:ROK,:OKRES,:OKRES2,"
                          ":TYPSPR,:WERSJA,:DATAROZP,:DAT_SKW,:PODTYP,'T','T','wersja robocza','M','3.11.1',:CZAST)"),
           klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                             {QStringLiteral("DATAROZP"), QDate::currentDate()},
                             {QStringLiteral("DAT_SKW"), data(datSkw)}});
    // The new key is found by reading the header back, so the eight key columns together with
    // WERSJA have to name a single row. The query runs in the same transaction and sees the row
    // just inserted.
    const QVariant nowy = wartosc(m_baza,
                                  QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD") + warunekKlucza()
                                      + QStringLiteral(" AND WERSJA=:WERSJA"),
                                  klucz + Parametry{{QStringLiteral("WERSJA"), wersja}});
    if (!nowy.isValid())
        throw EDatabaseError(QStringLiteral("Nie odczytano identyfikatora nowego nagłówka sprawozdania."));
    const int idSpraw = nowy.toInt();

    const QVariantList obs = pierwszyWiersz(m_baza,
                                            QStringLiteral("SELECT TYP_JB FROM JBOBS WHERE ROK=:ROK AND OKRES=:OKRES AND "
                                                           "OKRES2=:OKRES2 AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
                                            klucz);
    // Only a JBOBS type of "G", blanks trimmed, gives "G"; any other type, or no row for the unit,
    // gives "J".
    const QString rodzSpr = !obs.isEmpty() && obs.at(0).toString().trimmed() == QLatin1String("G")
        ? QStringLiteral("G")
        : QStringLiteral("J");
    if (jest) {
        // DAT_SKW, PRZEKAZ, OBOW and PRZEKPUSTE are not touched, so they keep the values from
        // registration or from later changes.
        wykonaj(m_baza,
                QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=:WERSJA, IDSPRAW=:IDSPRAW, RODZSPR=:RODZSPR")
                    + warunekKlucza(),
                klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                                  {QStringLiteral("IDSPRAW"), idSpraw},
                                  {QStringLiteral("RODZSPR"), rodzSpr}});
    } else {
        zapisz(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB,ID_JST,ROK,OKRES,OKRES2,TYPSPR,PODTYP,CZAST,WERSJA,IDSPRAW,"
                              "DAT_SKW,PRZEKAZ,OBOW,PRZEKPUSTE,RODZSPR) VALUES (:ID_JB,:ID_JST,:ROK,:OKRES,:OKRES2,"
                              ":TYPSPR,:PODTYP,:CZAST,:WERSJA,:IDSPRAW,:DAT_SKW,:PRZEKAZ,:OBOW,:PRZEKPUSTE,:RODZSPR)"),
               klucz + Parametry{{QStringLiteral("WERSJA"), wersja},
                                 {QStringLiteral("IDSPRAW"), idSpraw},
                                 {QStringLiteral("DAT_SKW"), poczatekDnia(data(datSkw))},
                                 {QStringLiteral("PRZEKAZ"), przekaz},
                                 {QStringLiteral("OBOW"), obow},
                                 {QStringLiteral("PRZEKPUSTE"), przekPuste},
                                 {QStringLiteral("RODZSPR"), rodzSpr}});
    }
    t.zatwierdz();
    return idSpraw;
}

// ---- the versions of a report ---------------------------------------------------------------------

int NaglowkiSprawozdan::wczytajWersje(const KluczSprawozdania &k, const TrybOdczytu &tryb, db::Query &spraw,
                                      db::MemTable &naglowki)
{
    if (!naglowki.active())
        naglowki.open();
    WylaczoneKontrolki wk(naglowki);
    ZapisywalnePola zp(naglowki);
    if (naglowki.isEditing())
        naglowki.cancel();
    naglowki.emptyTable();
    // The order by WERSJA is relied on twice: last() below leaves the record on the newest
    // version, and zapiszNaglowki() takes row 0 as the oldest. The query stays open for the
    // caller, its row r matching record r of naglowki.
    otworz(spraw, m_baza,
           tryb.zapytanie(QStringLiteral("JBSPRAWOZD"),
                          QStringLiteral("ID_JST= :ID_JST AND ID_JB=:ID_JB AND CZAST=:CZAST AND ROK= :ROK AND "
                                         "OKRES= :OKRES AND OKRES2= :OKRES2 AND TYPSPR= :TYPSPR AND PODTYP= :PODTYP"),
                          QStringLiteral("WERSJA")),
           kluczSprawozdania(k) + Parametry{{QStringLiteral("BUF_ID"), tryb.bufId}});
    const int n = spraw.recordCount();
    for (int r = 0; r < n; ++r) {
        naglowki.append();
        // Nulls can be skipped here because a freshly appended record has no earlier values to
        // clear.
        przepiszNaglowek(spraw, r, naglowki, false);
        naglowki.post();
    }
    naglowki.last();
    return n;
}

// With zPustymi nulls are copied too, which is needed when the target record already holds values
// that must go; without it such fields keep what they had. The caller puts the record into editing
// and posts it.
void NaglowkiSprawozdan::przepiszNaglowek(const db::DataSet &spraw, int r, db::DataSet &naglowki, bool zPustymi)
{
    for (int i = 0; i < kPolaNaglowkaWgPozycji; ++i) {
        const QVariant v = spraw.rowValue(r, i);
        if (zPustymi || !v.isNull())
            naglowki.fields(i).setValue(v);
    }
    // JESTU is derived, not stored: "U" when the remarks hold text, null otherwise. The null is
    // written only with zPustymi, as for the other fields.
    const QVariant uwagi = spraw.rowValue(r, spraw.fieldByName(QStringLiteral("UWAGI")).index());
    if (zPustymi || !pusty(uwagi))
        naglowki.fieldByName(QStringLiteral("JESTU")).setValue(pusty(uwagi) ? QVariant() : QVariant(QStringLiteral("U")));
    for (const char *n : {"ZRODLODAN", "WERPROG", "CZAST"}) {
        const QString nazwa = QString::fromLatin1(n);
        naglowki.fieldByName(nazwa).setValue(spraw.rowValue(r, spraw.fieldByName(nazwa).index()));
    }
    // ZDOPIS is derived from ZRODLODAN as the record now holds it, so this has to follow the loop
    // above.
    naglowki.fieldByName(QStringLiteral("ZDOPIS"))
        .setValue(uTypySpr::NazwaZrodlaDanych(naglowki.fieldByName(QStringLiteral("ZRODLODAN")).asString()));
}

void NaglowkiSprawozdan::zapiszNaglowki(db::MemTable &naglowki)
{
    if (!naglowki.active() || naglowki.isEmpty())
        return;
    WylaczoneKontrolki wk(naglowki);
    if (naglowki.isEditing())
        naglowki.post();
    auto pole = [&naglowki](const char *n) { return naglowki.fieldByName(QString::fromLatin1(n)).index(); };
    const int n = naglowki.recordCount();
    const int pWersja = pole("WERSJA"), pId = pole("IDSPRAW");
    // Row 0 is the oldest version, as wczytajWersje() orders them. A negative number there means
    // the report is registered but not begun, and nothing is written for it.
    const int pierwsza = naglowki.rowValue(0, pWersja).toInt();
    if (pierwsza < 0)
        return;
    TransakcjaSprawozdan t(&m_baza);
    // A single header at version 0 may have been begun in memory while the registry still says -1,
    // so the registry is set to 0 as well. Once there are more versions, dodajNaglowek() has
    // already moved the registry on.
    if (pierwsza == 0 && n == 1)
        wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=:WERSJA WHERE IDSPRAW=:IDSPRAW"),
                {{QStringLiteral("WERSJA"), 0}, {QStringLiteral("IDSPRAW"), naglowki.rowValue(0, pId)}});
    // Each pair is a stored column, which also names its parameter, and the memory field it is
    // taken from. DATAZAK and STAMP are absent: approval is changed by zatwierdz() and
    // cofnijZatwierdzenie(), not by saving headers.
    const char *kolumny[][2] = {{"WERSJA", "WERSJA"}, {"DAT_SKW", "DAT_SKW"}, {"NODATA", "NoData"},
                                {"AUTOSUM", "AutoSum"}, {"COUNTB", "CountB"}, {"COUNTO", "CountO"},
                                {"COUNTI", "CountI"}, {"UWAGI", "Uwagi"},    {"DOPOPR", "DOPOPR"},
                                {"KTOPOPR", "KTOPOPR"}, {"DOKIEDY", "DOKIEDY"}, {"AKTUALNE", "Aktualne"}};
    QStringList przypisania;
    QVector<int> pola;
    for (const auto &k : kolumny) {
        przypisania << QStringLiteral("%1= :%1").arg(QString::fromLatin1(k[0]));
        pola << pole(k[1]);
    }
    db::Statement zapis(m_baza, QStringLiteral("UPDATE JBSPRAWOZD SET ") + przypisania.join(QStringLiteral(", "))
                                    + QStringLiteral(" WHERE IDSPRAW= :IDSPRAW"));
    for (int r = 0; r < n; ++r) {
        zapis.bind(QStringLiteral("IDSPRAW"), naglowki.rowValue(r, pId));
        for (int i = 0; i < pola.size(); ++i)
            zapis.bind(QString::fromLatin1(kolumny[i][0]), naglowki.rowValue(r, pola.at(i)));
        zapis.exec();
    }
    t.zatwierdz();
}

// ---- saves of a version ------------------------------------------------------------------------------

QString NaglowkiSprawozdan::ZapisanaWTymCzasie()
{
    return QStringLiteral("Inna stacja robocza zapisała w tym czasie zmiany tej wersji sprawozdania; zmian z tej stacji "
                          "nie zapisano. Wczytaj sprawozdanie ponownie i wprowadź je jeszcze raz.");
}

int NaglowkiSprawozdan::licznikZmian(int IDSPRAW)
{
    // A null ZMIANA counts as 0. A missing header gives 0 too, so the result does not tell whether
    // the version exists.
    return wartosc(m_baza, QStringLiteral("SELECT COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                   {{QStringLiteral("IDSPRAW"), IDSPRAW}})
        .toInt();
}

qint64 NaglowkiSprawozdan::biezacaTransakcja()
{
    // CURRENT_TRANSACTION and the one-row system table RDB$DATABASE belong to Firebird, so another
    // storage cannot answer this query.
    return wartosc(m_baza, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), {}).toLongLong();
}

bool NaglowkiSprawozdan::zapisanaPrzez(int IDSPRAW, qint64 transakcja)
{
    // In Firebird RDB$RECORD_VERSION is the number of the transaction that wrote the current state
    // of the row. Compared with a number kept from biezacaTransakcja(), it tells whether that
    // transaction was the last to write the header; a missing header gives false.
    const QVariant v = wartosc(m_baza, QStringLiteral("SELECT RDB$RECORD_VERSION FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                               {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    return v.isValid() && !v.isNull() && v.toLongLong() == transakcja;
}

int NaglowkiSprawozdan::zapiszZmiane(int IDSPRAW, std::optional<int> wczytany)
{
    // The returned count is the one to hand in as wczytany at the next save; with the old one this
    // workstation would be refused by its own change.
    return zmianaWersji(IDSPRAW, wczytany, true);
}

int NaglowkiSprawozdan::zablokujWersje(int IDSPRAW, std::optional<int> wczytany)
{
    return zmianaWersji(IDSPRAW, wczytany, false);
}

int NaglowkiSprawozdan::zmianaWersji(int IDSPRAW, std::optional<int> wczytany, bool policz)
{
    // The lock on the header row lasts until the transaction ends. Outside one it would be gone
    // before the caller wrote the version's rows, so such a call is refused.
    if (!m_baza.inTransaction())
        throw EDatabaseError(QStringLiteral("Zapis wersji sprawozdania poza transakcją."));
    Parametry p{{QStringLiteral("IDSPRAW"), IDSPRAW}};
    // Without counting, the row is still written (the same count): the
    // storage's lock on it is taken all the same.
    QString sql = policz ? QStringLiteral("UPDATE JBSPRAWOZD SET ZMIANA=COALESCE(ZMIANA, 0)+1 WHERE IDSPRAW=:IDSPRAW")
                         : QStringLiteral("UPDATE JBSPRAWOZD SET ZMIANA=COALESCE(ZMIANA, 0) WHERE IDSPRAW=:IDSPRAW");
    // A version loaded at count 4 is written only while 4 is still stored, and counting makes it
    // 5. If another workstation has already made it 5, the condition matches no row. Without
    // wczytany the row is written whatever its count.
    if (wczytany) {
        sql += QStringLiteral(" AND COALESCE(ZMIANA, 0)=:ZMIANA");
        p.append({QStringLiteral("ZMIANA"), *wczytany});
    }
    int zmienione = 0;
    try {
        zmienione = wykonaj(m_baza, sql, p);
    } catch (const EDBEngineError &e) {
        // The server: another workstation's save of the version, committed
        // while this transaction waited for it.
        if (e.errorCode() == EDBEngineError::LockConflict && m_baza.isServer())
            throw EAbstractError(ZapisanaWTymCzasie());
        // A lock conflict on a database that is not a server, like any other storage error,
        // reaches the caller unchanged.
        throw;
    }
    // No row changed means either that the header is gone or that its count is no longer wczytany;
    // the second query tells the two apart for the message.
    if (zmienione == 0) {
        if (!wartosc(m_baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                     {{QStringLiteral("IDSPRAW"), IDSPRAW}})
                 .isValid())
            throw EAbstractError(QStringLiteral("Nie znaleziono wersji sprawozdania %1; mogła ją usunąć inna stacja "
                                                "robocza.")
                                     .arg(IDSPRAW));
        throw EAbstractError(ZapisanaWTymCzasie());
    }
    // Read while this transaction still holds the row, so it is the count this call left and not
    // one from a later save.
    return licznikZmian(IDSPRAW);
}

// ---- new versions -------------------------------------------------------------------------------------

bool NaglowkiSprawozdan::wersjaZatwierdzona(int IDSPRAW)
{
    // A version that is not found is answered like an open one: false.
    const QVariantList h = pierwszyWiersz(m_baza, QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"),
                                          {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    return !h.isEmpty() && Zatwierdzona(h.at(0).toDate());
}

bool NaglowkiSprawozdan::maNiezatwierdzonaWersje(int IDSPRAW)
{
    // S1 is the given version and S runs over the versions of the same report, the given one
    // included, so an open IDSPRAW is enough for true. An unknown IDSPRAW joins with nothing and
    // gives false.
    return wartosc(m_baza,
                   QStringLiteral("SELECT COUNT(*) AS ILE FROM JBSPRAWOZD S, JBSPRAWOZD S1 WHERE (S.DATAZAK<:GRANICA OR "
                                  "S.DATAZAK IS NULL) AND S1.IDSPRAW=:IDSPRAW AND S1.ID_JST=S.ID_JST AND "
                                  "S1.ID_JB=S.ID_JB AND S1.ROK=S.ROK AND S1.OKRES=S.OKRES AND S1.CZAST=S.CZAST AND "
                                  "S1.OKRES2=S.OKRES2 AND S1.TYPSPR=S.TYPSPR AND S1.PODTYP=S.PODTYP"),
                   {{QStringLiteral("GRANICA"), kGranicaZatwierdzenia}, {QStringLiteral("IDSPRAW"), IDSPRAW}})
               .toInt()
        > 0;
}

// Opens a new version of the whole report behind a partial one, filled with the rows of its
// approved version. Nothing happens when the whole report is not registered or its current version
// is still open, so a repeated call does not add a second correction.
void NaglowkiSprawozdan::otworzKorekteCalosci(const KluczSprawozdania &k)
{
    if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(k.TYPSPR); !o || !o->czastkowy)
        throw EAbstractError(QStringLiteral("Korektę całego sprawozdania otwiera się tylko dla sprawozdań cząstkowych o dochodach i wydatkach."));
    // OKRES2, PODTYP and CZAST are fixed at 0 in the text, the values of the whole report,
    // whatever k carries. The join through the registry yields its current version only.
    const QVariantList rej = pierwszyWiersz(
        m_baza,
        QStringLiteral("SELECT A.IDSPRAW, S.DATAZAK FROM JBSPRAWAKT A, JBSPRAWOZD S WHERE S.IDSPRAW=A.IDSPRAW AND "
                       "A.ID_JB=:ID_JB AND A.ID_JST=:ID_JST AND A.ROK=:ROK AND A.OKRES=:OKRES AND A.OKRES2=0 AND "
                       "A.TYPSPR=:TYPSPR AND A.PODTYP=0 AND A.CZAST=0"),
        kluczSprawozdania(k));
    if (rej.isEmpty())
        return;
    if (!Zatwierdzona(rej.at(1).toDate()))
        return;   // the whole report is still open
    TransakcjaSprawozdan t(&m_baza);
    const int stare = rej.at(0).toInt();
    KluczSprawozdania calosc = k;
    calosc.okres.OKRES2 = 0;
    calosc.PODTYP = 0;
    calosc.CZAST = 0;
    // The registry points at the new version after this call, which is why the identifier of the
    // old one was taken before it.
    const int nowe = dodajNaglowek(calosc, false);
    // Every stored column of the rows (remarks included) goes into the new version.
    for (const QString &tabela : TabeleSprawozdan::TabeleTypu(k.TYPSPR, true)) {
        // IDSPRAW is left out because the SELECT supplies the new one, and IDD so that the copies
        // do not repeat it. With nowe 12 and stare 7 the statement reads INSERT INTO T
        // (IDSPRAW,A,B) SELECT 12,A,B FROM T WHERE IDSPRAW=7.
        QStringList kolumny;
        for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela))
            if (f.name != QLatin1String("IDD") && f.name != QLatin1String("JESTU") && f.name != QLatin1String("IDSPRAW"))
                kolumny << f.name;
        const QString lista = kolumny.join(QLatin1Char(','));
        // Both identifiers are keys read from the database, not user text.
        wykonaj(m_baza, QStringLiteral("INSERT INTO %1 (IDSPRAW,%2) SELECT %3,%2 FROM %1 WHERE IDSPRAW=%4")
                            .arg(tabela, lista, QString::number(nowe), QString::number(stare)));
    }
    t.zatwierdz();
}

// ---- approval -------------------------------------------------------------------------------------------

void NaglowkiSprawozdan::zatwierdz(int IDSPRAW, double sumaKwot)
{
    TransakcjaSprawozdan t(&m_baza);
    const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
    const QVariantList h = pierwszyWiersz(
        m_baza, QStringLiteral("SELECT ROK,OKRES,TYPSPR,WERSJA,ID_JB FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"), id);
    if (h.isEmpty())
        throw EAbstractError(QStringLiteral("Nie znaleziono nagłówka sprawozdania %1.").arg(IDSPRAW));
    // The arguments do not follow the order of the SELECT: column 4, the unit, goes before column
    // 3, the version.
    const QString stamp = StampCod::GenerujZnacznik(h.at(0).toString(), h.at(1).toString(), h.at(2).toString(),
                                                    sumaKwot, h.at(4).toInt(), h.at(3).toInt());
    wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=:DATAZAK, STAMP=:STAMP WHERE IDSPRAW=:IDSPRAW"),
            id + Parametry{{QStringLiteral("DATAZAK"), QDate::currentDate()}, {QStringLiteral("STAMP"), stamp}});
    // Changes a row only when the registry points at this version; approving another version
    // leaves the registry's DAT_SKW alone.
    wykonaj(m_baza,
            QStringLiteral("UPDATE JBSPRAWAKT SET DAT_SKW=(SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW) "
                           "WHERE IDSPRAW=:IDSPRAW"),
            id);
    t.zatwierdz();
}

void NaglowkiSprawozdan::cofnijZatwierdzenie(int IDSPRAW)
{
    // The electronic-signature tables exist only where the signing was set up.
    const bool podpisy = m_baza.tableExists(QStringLiteral("JBSPRAWOZDEPODPIS"));
    const bool xml = m_baza.tableExists(QStringLiteral("JBSPRAWOZDXML"));
    const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
    TransakcjaSprawozdan t(&m_baza);
    // A null DATAZAK opens the version again. Its signatures and XML are deleted in the same
    // transaction, so an open version does not keep a signature given to its approved content.
    wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL, STAMP=NULL WHERE IDSPRAW=:IDSPRAW"), id);
    if (podpisy)
        wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=:IDSPRAW"), id);
    if (xml)
        wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZDXML WHERE IDSPRAW=:IDSPRAW"), id);
    t.zatwierdz();
}

// ---- deleting and activating ----------------------------------------------------------------------------

void NaglowkiSprawozdan::usunWersje(int IDSPRAW, int CZAST)
{
    if (IDSPRAW <= 0)
        throw EAbstractError(QStringLiteral("Nieprawidłowy identyfikator wersji sprawozdania."));
    TransakcjaSprawozdan t(&m_baza);
    const Parametry id{{QStringLiteral("IDSPRAW"), IDSPRAW}};
    db::Statement h(m_baza, QStringLiteral("SELECT DATAWYSLANIA, TYPSPR, ROK, OKRES, OKRES2, ID_JST, ID_JB, PODTYP, "
                                           "CZAST FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"));
    wiaz(h, id);
    h.exec();
    if (!h.next())
        throw EAbstractError(QStringLiteral("Nie znaleziono wersji sprawozdania %1.").arg(IDSPRAW));
    // Tested before the first deletion, so a sent version loses nothing.
    if (!h.value(0).isNull())
        throw EAbstractError(QStringLiteral("Wersja sprawozdania została wysłana i nie może być usunięta."));
    KluczSprawozdania k{.ID_JST = h.value(QStringLiteral("ID_JST")).toInt(),
                        .ID_JB = h.value(QStringLiteral("ID_JB")).toInt(),
                        .okres = OkresSprawozdawczy(Rok{h.value(QStringLiteral("ROK")).toString()},
                                                    KodOkresu{h.value(QStringLiteral("OKRES")).toString()},
                                                    h.value(QStringLiteral("OKRES2")).toInt()),
                        .TYPSPR = h.value(QStringLiteral("TYPSPR")).toString(),
                        .PODTYP = h.value(QStringLiteral("PODTYP")).toInt(),
                        .CZAST = CZAST};
    // The part the version belongs to is the stored one.
    if (!h.value(QStringLiteral("CZAST")).isNull())
        k.CZAST = h.value(QStringLiteral("CZAST")).toInt();
    // The reading of the header ends here, before rows are deleted; k and id hold what the rest of
    // the method needs.
    h.reset();

    // Everything kept for the version: its rows in every table of the
    // type, signatories, remarks, parameters, findings, signatures.
    const QStringList tabele = tabeleWersji(k.TYPSPR, k.okres);
    // tabeleWersji() also names tables that a database may not have, such as those of electronic
    // signatures, and a DELETE on a missing table would fail.
    for (const QString &tabela : tabele)
        if (m_baza.tableExists(tabela))
            wykonaj(m_baza, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW= :IDSPRAW").arg(tabela), id);

    // The registry needs a change only when it points at the deleted version. Deleting an older
    // one goes straight to the header.
    if (wartosc(m_baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE IDSPRAW= :IDSPRAW"), id).isValid()) {
        db::Statement inne(m_baza,
                           QStringLiteral("SELECT S.IDSPRAW, S.WERSJA, S.DAT_SKW FROM JBSPRAWOZD S, JBSPRAWOZD S1 WHERE "
                                          "S1.IDSPRAW= :IDSPRAW AND S1.ID_JST=S.ID_JST AND S1.ID_JB=S.ID_JB AND "
                                          "S1.ROK=S.ROK AND S1.OKRES=S.OKRES AND S1.OKRES2=S.OKRES2 AND "
                                          "S1.CZAST=S.CZAST AND S1.TYPSPR=S.TYPSPR AND S1.PODTYP=S.PODTYP AND "
                                          "S.IDSPRAW<> :IDSPRAW ORDER BY S.WERSJA"));
        wiaz(inne, id);
        inne.exec();
        const auto pozostale = inne.rows();
        if (pozostale.empty()) {
            // Both rows have to go before dodajNaglowek(): finding the registry row, it would
            // count a next version instead of registering the report anew at -1.
            wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), id);
            wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWAKT WHERE IDSPRAW= :IDSPRAW"), id);
            // The report stays registered: a fresh header of version -1 (none
            // for a type the unit no longer reports).
            if (typDozwolony(k))
                dodajNaglowek(k, false);
            t.zatwierdz();
            return;
        }
        // The rows come ordered by WERSJA, so the last is the newest one left: with 0 and 1
        // remaining after version 2 is deleted, the registry goes back to 1.
        const QVector<QVariant> &ostatnia = pozostale.back();
        wykonaj(m_baza,
                QStringLiteral("UPDATE JBSPRAWAKT SET IDSPRAW= :IDSPRAWOLD, WERSJA=:WERSJA, DAT_SKW= :DAT_SKW "
                               "WHERE IDSPRAW=:IDSPRAW"),
                id + Parametry{{QStringLiteral("IDSPRAWOLD"), ostatnia.at(0)},
                               {QStringLiteral("WERSJA"), ostatnia.at(1)},
                               {QStringLiteral("DAT_SKW"), poczatekDnia(ostatnia.at(2))}});
    }
    // The header goes last, because the query for the remaining versions reads the report's key
    // from it through S1.
    wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), id);
    t.zatwierdz();
}

QStringList NaglowkiSprawozdan::tabeleWersji(const QString &TYPSPR, const OkresSprawozdawczy &okres)
{
    // The row tables depend on how the period stands to 1 January 2008, so the list has to be
    // asked for each period. It names tables without checking that they exist; that is left to the
    // callers.
    QStringList tabele = TabeleSprawozdan::TabeleTypu(TYPSPR, okres.odDnia(QDate(2008, 1, 1)));
    tabele << QStringLiteral("JBSPRAWOZDPODPISY") << QStringLiteral("JBUWAGI") << QStringLiteral("JBSPRAWOZDPARAMS")
           << QStringLiteral("JBBLEDY") << QStringLiteral("JBSPRAWOZDEPODPIS") << QStringLiteral("JBSPRAWOZDXML");
    return tabele;
}

int NaglowkiSprawozdan::usunSprawozdaniaPozycji(int PODTYP, const QString &TYPSPR)
{
    // Reports of types kept without a plan carry PODTYP 0: never theirs.
    if (PODTYP <= 0)
        return 0;
    TransakcjaSprawozdan t(&m_baza);
    const Parametry pozycja{{QStringLiteral("PODTYP"), PODTYP}, {QStringLiteral("TYPSPR"), TYPSPR}};
    // Takes the versions of all units and periods for this plan position and type, with no
    // condition on sending or approval, unlike usunWersje().
    db::Statement wersje(m_baza, QStringLiteral("SELECT IDSPRAW, ROK, OKRES, OKRES2 FROM JBSPRAWOZD WHERE PODTYP=:PODTYP "
                                                "AND TYPSPR=:TYPSPR ORDER BY IDSPRAW"));
    wiaz(wersje, pozycja);
    wersje.exec();
    // Read into memory in full before anything is deleted. Its size is also the result, so the
    // method returns the number of versions, not of reports.
    const auto wiersze = wersje.rows();
    // Without the type's row tables the rows would outlive their headers.
    if (!wiersze.empty() && TabeleSprawozdan::TabeleTypu(TYPSPR, true).isEmpty()
        && TabeleSprawozdan::TabeleTypu(TYPSPR, false).isEmpty())
        throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania %1: sprawozdania pozycji nie zostały usunięte.").arg(TYPSPR));
    // The tables of each period once; a statement per table prepared once.
    QHash<QString, std::shared_ptr<db::Statement>> usun;
    // A missing entry appears in the map as a null pointer, which marks a statement not yet
    // prepared. The shared pointer lets the map hold statements without copying them.
    auto usunZ = [&](const QString &tabela) -> db::Statement & {
        auto &st = usun[tabela];
        if (!st)
            st = std::make_shared<db::Statement>(m_baza, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW= :IDSPRAW").arg(tabela));
        return *st;
    };
    // Remembers the answers of tableExists(): for 40 versions with the same 8 tables the database
    // is asked 8 times instead of 320.
    QHash<QString, bool> istnieje;
    for (const QVector<QVariant> &w : wiersze) {
        const OkresSprawozdawczy okres(Rok{w.at(1).toString().trimmed()}, KodOkresu{w.at(2).toString().trimmed()},
                                       w.at(3).toInt());
        const Parametry id{{QStringLiteral("IDSPRAW"), w.at(0)}};
        for (const QString &tabela : tabeleWersji(TYPSPR, okres)) {
            auto jest = istnieje.find(tabela);
            if (jest == istnieje.end())
                jest = istnieje.insert(tabela, m_baza.tableExists(tabela));
            if (!*jest)
                continue;
            db::Statement &st = usunZ(tabela);
            wiaz(st, id);
            st.execute();
        }
    }
    // The headers go after the rows that refer to them, by the same condition that produced the
    // list above, and the registry rows follow in the same transaction.
    wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE PODTYP=:PODTYP AND TYPSPR=:TYPSPR"), pozycja);
    wykonaj(m_baza, QStringLiteral("DELETE FROM JBSPRAWAKT WHERE PODTYP=:PODTYP AND TYPSPR=:TYPSPR"), pozycja);
    t.zatwierdz();
    return int(wiersze.size());
}

void NaglowkiSprawozdan::aktywujWersjePierwotna(const KluczSprawozdania &k)
{
    TransakcjaSprawozdan t(&m_baza);
    const QVariantList rej = pierwszyWiersz(
        m_baza,
        QStringLiteral("SELECT IDSPRAW,WERSJA FROM JBSPRAWAKT WHERE OKRES=:OKRES AND ROK=:ROK AND OKRES2=:OKRES2 AND "
                       "CZAST=:CZAST AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
        kluczSprawozdania(k));
    // Only a registry at exactly -1 is accepted. A report already begun is refused, so a second
    // call cannot reset its version, dates and switches.
    if (rej.isEmpty() || rej.at(1).toInt() != -1)
        throw EAbstractError(QStringLiteral("Sprawozdanie nie jest zarejestrowaną, nierozpoczętą wersją."));
    const QVariant id = rej.at(0);
    wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=0 WHERE IDSPRAW=:IDSPRAW"),
            {{QStringLiteral("IDSPRAW"), id}});
    // The existing header is renumbered from -1 to 0 and keeps its IDSPRAW. It has to change
    // together with the registry: dodajNaglowek() counts the next version from the registry, while
    // zapiszNaglowki() judges by the header's number.
    wykonaj(m_baza,
            QStringLiteral("UPDATE JBSPRAWOZD SET WERSJA= :WERSJA, DAT_SKW= :DAT_SKW, NODATA= :NODATA, "
                           "AUTOSUM= :AUTOSUM WHERE IDSPRAW= :IDSPRAW"),
            {{QStringLiteral("WERSJA"), 0},
             {QStringLiteral("DAT_SKW"), data(k.okres.koniec())},
             {QStringLiteral("NODATA"), QStringLiteral("T")},
             {QStringLiteral("AUTOSUM"), QStringLiteral("T")},
             {QStringLiteral("IDSPRAW"), id}});
    t.zatwierdz();
}
