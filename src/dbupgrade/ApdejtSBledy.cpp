/*
 * Writes rows of error-checking rules, found by the key TYPSPR, POLE, KOLEJN and FUNKCJA, in two
 * ways. The TApdejtSBledy classes work through SQL: the derived constructor calls Utworz, which
 * notes whether the table exists and prepares the statements, and Apdejt then runs the select and
 * chooses update or insert. TSBledyUpdate works on opened tables instead, moving to the row or
 * appending one, filling its fields and posting. Apdejt and WpiszJB report a failure and answer
 * false, while a constructor that cannot reach the database raises.
 */
#include "dbupgrade/ApdejtSBledy.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/uUpgradeData.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "core/ZDutils/Baza.h"
#include "platform/db/Table.h"

namespace {

QString tn(bool b)
{
    return b ? QStringLiteral("T") : QStringLiteral("N");
}


} // namespace

// Assigning a fresh record returns the members to the defaults TSBledyRec gives them, so a member
// added there later is cleared without a change here.
void WyczyscSBledyRec(TSBledyRec &rekord)
{
    rekord = TSBledyRec();
}

// ---- TApdejtSBledy ------------------------------------------------------------------

TApdejtSBledy::TApdejtSBledy(QObject *owner, bool drugaBaza, TSBledyRec &rekord) : m_rekord(rekord)
{
    Q_UNUSED(owner);
    try {
        m_baza = ZDutils::BazaSesji(drugaBaza);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TApdejtSBledy.Create"), QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."),
                            true, QString(), true);
        // The first exception has been reported by now, so callers get an EAbort in its place and
        // the object is not built.
        throw EAbort();
    }
}

TApdejtSBledy::TApdejtSBledy(db::Database &baza, TSBledyRec &rekord) : m_baza(&baza), m_rekord(rekord)
{
}

TApdejtSBledy::~TApdejtSBledy()
{
    // The pointer is null when Utworz failed before the query was made: the base part is complete
    // by then, so its destructor still runs.
    if (m_zapytanie) {
        try {
            m_zapytanie->close();
        } catch (...) {
            // A destructor must not raise; what the close leaves is dropped with the connection.
        }
    }
}

// Called from the constructors of the derived classes, because the four Ustaw methods are
// overridden there and a call from the base constructor would not reach the overrides. Until it
// has run, Apdejt has no query to work with.
void TApdejtSBledy::Utworz()
{
    try {
        m_zapytanie = std::make_unique<db::Query>(nullptr, m_baza);
        UstawTabele();
        UstawSelect();
        UstawUpdate();
        UstawInsert();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TApdejtSBledy.Create"), QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."),
                            true, QString(), true);
        throw EAbort();
    }
}

// Asks the database about the table when the name changes and keeps the answer for Apdejt, which
// saves a check per row. The table therefore has to exist before the object is built; one created
// afterwards under the same name is still taken as missing.
void TApdejtSBledy::ustawNazweTabeli(const QString &nazwa)
{
    if (nazwa == m_tabela)
        return;
    m_tabela = nazwa;
    m_tabelaIstnieje = uUpgradeData::TabelaIstnieje(*m_baza, nazwa);
}

// Builds the three statements together so that their columns stay in step. With polaJST they also
// carry MOZNAEDYTOWAC, BYLOEDYTOWANE and S_UWAGI, which makes 22 columns in the insert instead of
// 19. A new column has to go into the update, into both insert lists at the same position, and
// into przypiszWspolne, which binds its parameter.
void TApdejtSBledy::ustawTekstySelectUpdateInsert(const QString &tabela, bool polaJST)
{
    m_select = {QStringLiteral("select *"),
                QStringLiteral("from %1 S").arg(tabela),
                QStringLiteral("where"),
                QStringLiteral("   S.TYPSPR = :TYPSPR and"),
                QStringLiteral("   S.POLE = :POLE and"),
                QStringLiteral("   S.KOLEJN = :KOLEJN and"),
                QStringLiteral("   S.FUNKCJA = :FUNKCJA")};

    // The texts spell OnLine and Funkcja in mixed case while the values are bound as ONLINE and
    // FUNKCJA, so the binding relies on parameter names being matched without regard to case.
    m_update = {QStringLiteral("update %1").arg(tabela), QStringLiteral("set"), QStringLiteral("POLEOPIS = :POLEOPIS,"),
                QStringLiteral("TRESC = :TRESC,"), QStringLiteral("WYRAZENIE = :WYRAZENIE,"), QStringLiteral("ZAZNACZ = :ZAZNACZ,"),
                QStringLiteral("SPRAWOZDAN = :SPRAWOZDAN,"), QStringLiteral("WARTOSC = :WARTOSC,"), QStringLiteral("LICZBA = :LICZBA,"),
                QStringLiteral("FORMULARZ = :FORMULARZ,"), QStringLiteral("TYP = :TYP,"), QStringLiteral("OnLine = :OnLine,"),
                QStringLiteral("DATA_MOD = :DATA_MOD,"), QStringLiteral("PRZEKAZ = :PRZEKAZ,"), QStringLiteral("ZRODLO = :ZRODLO,"),
                QStringLiteral("DPOCZ = :DPOCZ,")};
    // DKON ends the list in one branch and is followed by further columns in the other, hence the
    // differing comma; a comma left before "where" would break the statement.
    if (polaJST)
        m_update << QStringLiteral("DKON = :DKON,") << QStringLiteral("MOZNAEDYTOWAC = :MOZNAEDYTOWAC,")
                 << QStringLiteral("BYLOEDYTOWANE = :BYLOEDYTOWANE,") << QStringLiteral("S_UWAGI = :S_UWAGI");
    else
        m_update << QStringLiteral("DKON = :DKON");
    m_update << QStringLiteral("where") << QStringLiteral("TYPSPR = :TYPSPR and") << QStringLiteral("POLE = :POLE and")
             << QStringLiteral("KOLEJN = :KOLEJN and") << QStringLiteral("Funkcja = :Funkcja");

    m_insert = {QStringLiteral("insert into %1").arg(tabela), QStringLiteral("(TYPSPR,"), QStringLiteral(" POLE,"),
                QStringLiteral(" KOLEJN,"), QStringLiteral(" Funkcja,"), QStringLiteral(" POLEOPIS,"), QStringLiteral(" TRESC,"),
                QStringLiteral(" WYRAZENIE,"), QStringLiteral(" ZAZNACZ,"), QStringLiteral(" SPRAWOZDAN,"), QStringLiteral(" WARTOSC,"),
                QStringLiteral(" LICZBA,"), QStringLiteral(" FORMULARZ,"), QStringLiteral(" TYP,"), QStringLiteral(" OnLine,"),
                QStringLiteral(" DATA_MOD,"), QStringLiteral(" PRZEKAZ,"), QStringLiteral(" ZRODLO,"), QStringLiteral(" DPOCZ,")};
    if (polaJST)
        m_insert << QStringLiteral(" DKON,") << QStringLiteral(" MOZNAEDYTOWAC,") << QStringLiteral(" BYLOEDYTOWANE,")
                 << QStringLiteral(" S_UWAGI)");
    else
        m_insert << QStringLiteral(" DKON)");
    m_insert << QStringLiteral("values") << QStringLiteral("(:TYPSPR,") << QStringLiteral(" :POLE,") << QStringLiteral(" :KOLEJN,")
             << QStringLiteral(" :Funkcja,") << QStringLiteral(" :POLEOPIS,") << QStringLiteral(" :TRESC,")
             << QStringLiteral(" :WYRAZENIE,") << QStringLiteral(" :ZAZNACZ,") << QStringLiteral(" :SPRAWOZDAN,")
             << QStringLiteral(" :WARTOSC,") << QStringLiteral(" :LICZBA,") << QStringLiteral(" :FORMULARZ,")
             << QStringLiteral(" :TYP,") << QStringLiteral(" :OnLine,") << QStringLiteral(" :DATA_MOD,")
             << QStringLiteral(" :PRZEKAZ,") << QStringLiteral(" :ZRODLO,") << QStringLiteral(" :DPOCZ,");
    if (polaJST)
        m_insert << QStringLiteral(" :DKON,") << QStringLiteral(" :MOZNAEDYTOWAC,") << QStringLiteral(" :BYLOEDYTOWANE,")
                 << QStringLiteral(" :S_UWAGI)");
    else
        m_insert << QStringLiteral(" :DKON)");
}

// Binds the record to the parameters of the statement now in the query, update or insert. An
// exception is reported under kontekstLogu, the name of the derived method, and turned into false,
// so Apdejt skips the execution and does not report the failure a second time.
bool TApdejtSBledy::przypiszWspolne(bool polaJST, const QString &kontekstLogu)
{
    try {
        db::Query &q = *m_zapytanie;
        auto tekst = [&q](const char *nazwa, const QString &wartosc) {
            // A parameter the statement does not have is passed over quietly, so a misspelt name
            // in the calls below would raise no error at this point.
            if (db::Param *p = q.params().findParam(QString::fromLatin1(nazwa)))
                p->setAsString(wartosc);
        };
        auto data = [&q](const char *nazwa, const QDate &wartosc) {
            if (db::Param *p = q.params().findParam(QString::fromLatin1(nazwa))) {
                // The type is set explicitly because an invalid date goes in as an empty QVariant,
                // which says nothing of its own type; such a date is sent as null.
                p->setDataType(db::FieldType::Date);
                p->setValue(wartosc.isValid() ? QVariant(wartosc) : QVariant());
            }
        };
        const TSBledyRec &r = m_rekord;
        tekst("TYPSPR", r.TYPSPR);
        tekst("POLE", r.POLE);
        q.paramByName(QStringLiteral("KOLEJN")).setAsInteger(r.KOLEJN);
        tekst("FUNKCJA", r.FUNKCJA);
        tekst("POLEOPIS", r.POLEOPIS);
        tekst("TRESC", r.TRESC);
        tekst("WYRAZENIE", r.WYRAZENIE);
        tekst("ZAZNACZ", r.ZAZNACZ);
        tekst("SPRAWOZDAN", r.SPRAWOZDAN);
        // Logical columns hold "T" or "N" on both storages.
        tekst("WARTOSC", tn(r.WARTOSC));
        tekst("LICZBA", tn(r.LICZBA));
        tekst("FORMULARZ", r.FORMULARZ);
        tekst("TYP", r.TYP);
        tekst("ONLINE", tn(r.ONLINE));
        data("DATA_MOD", r.DATA_MOD);
        tekst("PRZEKAZ", r.PRZEKAZ);
        tekst("ZRODLO", r.ZRODLO);
        data("DPOCZ", r.DPOCZ);
        data("DKON", r.DKON);
        if (polaJST) {
            tekst("MOZNAEDYTOWAC", r.MOZNAEDYTOWAC);
            tekst("BYLOEDYTOWANE", r.BYLOEDYTOWANE);
            db::Param &u = q.paramByName(QStringLiteral("S_UWAGI"));
            u.setDataType(db::FieldType::Memo);
            u.setValue(r.S_UWAGI);
        }
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(KontekstBledu, KomunikatBledu, true, kontekstLogu, true);
        return false;
    }
}

void TApdejtSBledy::Wyczysc()
{
    WyczyscSBledyRec(m_rekord);
}

// Looks the key up with the select and then runs the update or the insert, so repeating a call
// with the same record rewrites the row instead of adding a second one. The answer is true only
// after execSQL has returned.
bool TApdejtSBledy::Apdejt()
{
    db::Query &q = *m_zapytanie;
    bool wynik = false;
    try {
        // Thrown inside the try so that a missing table takes the same way out as a database
        // error: a report and false.
        if (!m_tabelaIstnieje)
            throw EAbort(QStringLiteral("Tabela %1 nie istnieje.").arg(m_tabela));
        auto klucz = [&] {
            q.paramByName(QStringLiteral("TYPSPR")).setAsString(m_rekord.TYPSPR);
            q.paramByName(QStringLiteral("POLE")).setAsString(m_rekord.POLE);
            q.paramByName(QStringLiteral("KOLEJN")).setAsInteger(m_rekord.KOLEJN);
            q.paramByName(QStringLiteral("FUNKCJA")).setAsString(m_rekord.FUNKCJA);
        };
        q.close();
        q.setSql(m_select);
        klucz();
        q.open();
        const bool jest = !q.isEmpty();
        q.close();
        q.setSql(jest ? m_update : m_insert);
        klucz();
        if (PrzypiszParametry()) {
            q.execSQL();
            wynik = true;
        }
    } catch (...) {
        ZDutils::ObsluzBladPelny(KontekstBledu, KomunikatBledu, false, QStringLiteral("TApdejtSBledy.Apdejt"));
        wynik = false;
    }
    try {
        q.close();
    } catch (...) {
        // The outcome is decided (and any failure told) above; a close that fails changes nothing of it.
    }
    return wynik;
}

// ---- the two tables --------------------------------------------------------------------

TApdejtSBledyJST::TApdejtSBledyJST(QObject *owner, bool drugaBaza, TSBledyRec &rekord) : TApdejtSBledy(owner, drugaBaza, rekord)
{
    Utworz();
}

TApdejtSBledyJST::TApdejtSBledyJST(db::Database &baza, TSBledyRec &rekord) : TApdejtSBledy(baza, rekord)
{
    Utworz();
}

void TApdejtSBledyJST::UstawTabele()
{
    // The name with .DB serves the existence check on a database that is not a server; the SQL
    // texts take the bare S_BLEDY on both.
    ustawNazweTabeli(m_baza->isServer() ? QStringLiteral("S_BLEDY") : QStringLiteral("S_BLEDY.DB"));
}

// Fills all three statements in one go, which is why UstawUpdate and UstawInsert have empty
// bodies.
void TApdejtSBledyJST::UstawSelect()
{
    ustawTekstySelectUpdateInsert(QStringLiteral("S_BLEDY"), true);
}

void TApdejtSBledyJST::UstawUpdate()
{
}

void TApdejtSBledyJST::UstawInsert()
{
}

bool TApdejtSBledyJST::PrzypiszParametry()
{
    return przypiszWspolne(true, QStringLiteral("TApdejtSBledyJST.PrzypiszParametry"));
}

TApdejtSBledyJB::TApdejtSBledyJB(QObject *owner, bool drugaBaza, TSBledyRec &rekord) : TApdejtSBledy(owner, drugaBaza, rekord)
{
    Utworz();
}

TApdejtSBledyJB::TApdejtSBledyJB(db::Database &baza, TSBledyRec &rekord) : TApdejtSBledy(baza, rekord)
{
    Utworz();
}

void TApdejtSBledyJB::UstawTabele()
{
    ustawNazweTabeli(m_baza->isServer() ? QStringLiteral("JBS_BLEDY") : QStringLiteral("JBS_BLEDY.DB"));
}

void TApdejtSBledyJB::UstawSelect()
{
    ustawTekstySelectUpdateInsert(QStringLiteral("JBS_BLEDY"), false);
}

void TApdejtSBledyJB::UstawUpdate()
{
}

void TApdejtSBledyJB::UstawInsert()
{
}

bool TApdejtSBledyJB::PrzypiszParametry()
{
    return przypiszWspolne(false, QStringLiteral("TApdejtSBledyJB.PrzypiszParametry"));
}

// ---- TSBledyUpdate ------------------------------------------------------------------

TSBledyUpdate::TSBledyUpdate(db::Database &baza, const QString &nazwaJB, const QString &nazwaS)
{
    utworz(baza, nazwaJB, nazwaS);
}

TSBledyUpdate::TSBledyUpdate(QObject *owner, const QString &nazwaJB, const QString &nazwaS)
{
    Q_UNUSED(owner);
    db::Database *baza = nullptr;
    try {
        baza = ZDutils::BazaSesji(false);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TSBledyUpdate.Create"),
                            QStringLiteral("Błąd w trakcie tworzenia aktualizacji procedur weryfikacji błędów."), true, QString(), true);
        throw;
    }
    utworz(*baza, nazwaJB, nazwaS);
}

// Sets the starting values, then opens the named tables; an empty name means that table is not
// used. A table that fails to open does not raise: otworz shows a message and clears m_wlaczony,
// the object is still built, and WpiszJB then answers false if a JB table was named.
void TSBledyUpdate::utworz(db::Database &baza, const QString &nazwaJB, const QString &nazwaS)
{
    SPRAWOZDAN = QStringLiteral("GMPW");
    TYP = QStringLiteral("B");
    MOZNAEDYTOWAC = QStringLiteral("N");
    BYLOEDYTOWANE = QStringLiteral("N");
    // Taken once at construction, so an object kept past midnight still writes the earlier day
    // unless the field is set again.
    DATA_MOD = QDate::currentDate();
    DPOCZ = QDate(2007, 10, 1);
    DKON = QDate(2080, 12, 31);
    m_nazwaJB = nazwaJB;
    m_nazwaS = nazwaS;
    try {
        m_tabelaJB = std::make_unique<db::Table>(nullptr, &baza);
        m_tabelaS = std::make_unique<db::Table>(nullptr, &baza);
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TSBledyUpdate.Create"),
                            QStringLiteral("Błąd w trakcie tworzenia aktualizacji procedur weryfikacji błędów."), true, QString(), true);
        throw;
    }
    if (!m_nazwaJB.isEmpty() && !otworz(*m_tabelaJB, m_nazwaJB))
        return;
    if (!m_nazwaS.isEmpty())
        otworz(*m_tabelaS, m_nazwaS);
}

bool TSBledyUpdate::otworz(db::Table &tabela, const QString &nazwa)
{
    try {
        tabela.setTableName(nazwa);
        tabela.open();
        return true;
    } catch (...) {
        ZDutils::KomunikatX(QStringLiteral("Błąd w dostępie do procedur weryfikacji błędów."),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        m_wlaczony = false;
        return false;
    }
}

TSBledyUpdate::~TSBledyUpdate()
{
    try {
        if (m_tabelaJB)
            m_tabelaJB->close();
        if (m_tabelaS)
            m_tabelaS->close();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TSBledyUpdate.Destroy"),
                            QStringLiteral("Błąd w trakcie zakończenia aktualizacji procedur weryfikacji błędów."), true, QString(), true);
    }
}

// Copies the rule's fields into the current row, which the caller must already have put into edit
// or append mode. FORMULARZ and ZRODLO are not written here, so an edited row keeps what it held
// in them. An exception clears m_wlaczony, which makes later WpiszJB calls on a named table return
// false at once.
bool TSBledyUpdate::PrzypiszPola(db::DataSet &tabela)
{
    if (auto *t = qobject_cast<db::Table *>(&tabela); t && t->tableName().isEmpty())
        return true;
    try {
        // Some columns go by either of two names, and the first one found wins: a table with S_TYP
        // and no TYP gets the value in S_TYP. With neither name the column is skipped.
        auto pierwsze = [&tabela](std::initializer_list<const char *> nazwy) -> db::Field * {
            for (const char *n : nazwy)
                if (db::Field *f = tabela.findField(QString::fromLatin1(n)))
                    return f;
            return nullptr;
        };
        tabela.fieldByName(QStringLiteral("TYPSPR")).setAsString(TYPSPR);
        tabela.fieldByName(QStringLiteral("POLE")).setAsString(POLE);
        tabela.fieldByName(QStringLiteral("KOLEJN")).setAsInteger(KOLEJN);
        tabela.fieldByName(QStringLiteral("FUNKCJA")).setAsString(FUNKCJA);
        tabela.fieldByName(QStringLiteral("POLEOPIS")).setAsString(POLEOPIS);
        tabela.fieldByName(QStringLiteral("TRESC")).setAsString(TRESC);
        tabela.fieldByName(QStringLiteral("WYRAZENIE")).setAsString(WYRAZENIE);
        tabela.fieldByName(QStringLiteral("ZAZNACZ")).setAsString(ZAZNACZ);
        if (db::Field *f = pierwsze({"SPRAWOZDAN", "S_SPRAWOZDAN"}))
            f->setAsString(SPRAWOZDAN);
        tabela.fieldByName(QStringLiteral("WARTOSC")).setAsString(tn(WARTOSC));
        tabela.fieldByName(QStringLiteral("LICZBA")).setAsString(tn(LICZBA));
        if (db::Field *f = pierwsze({"TYP", "S_TYP"}))
            f->setAsString(TYP);
        tabela.fieldByName(QStringLiteral("ONLINE")).setAsString(tn(ONLINE));
        tabela.fieldByName(QStringLiteral("DATA_MOD")).setAsDate(DATA_MOD);
        if (db::Field *f = pierwsze({"PRZEKAZ", "S_PRZEKAZ"}))
            f->setAsString(PRZEKAZ);
        if (db::Field *f = pierwsze({"DPOCZ", "S_DPOCZ"}))
            f->setAsDate(DPOCZ);
        if (db::Field *f = pierwsze({"DKON", "S_DKON"}))
            f->setAsDate(DKON);
        // The S table is recognised by its address; the two extra columns are filled for it alone.
        if (&tabela == m_tabelaS.get()) {
            tabela.fieldByName(QStringLiteral("MOZNAEDYTOWAC")).setAsString(MOZNAEDYTOWAC);
            tabela.fieldByName(QStringLiteral("BYLOEDYTOWANE")).setAsString(BYLOEDYTOWANE);
        }
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TSBledyUpdate.PrzypiszPola"),
                            QStringLiteral("Błąd w trakcie aktualizacji procedur weryfikacji błędów."), true, QString(), true);
        m_wlaczony = false;
        return false;
    }
}

bool TSBledyUpdate::WpiszJB()
{
    // Tested before m_wlaczony, so an unused JB table gives true even after the S table failed to
    // open.
    if (m_nazwaJB.isEmpty())
        return true;
    if (!m_wlaczony)
        return false;
    db::Table &t = *m_tabelaJB;
    bool wynik = false;
    try {
        // The values stand in the order of the column list. A match is edited in place, otherwise
        // a new row is appended, so writing a rule again does not add a second row.
        if (t.locate(QStringLiteral("TYPSPR;POLE;KOLEJN;FUNKCJA"), QVariantList{TYPSPR, POLE, KOLEJN, FUNKCJA}))
            t.edit();
        else
            t.append();
        if (PrzypiszPola(t)) {
            t.post();
            wynik = true;
        }
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TSBledyUpdate.WpiszJB"), QStringLiteral("Błąd w trakcie aktualizacji procedur weryfikacji błędów."),
                            true, QString(), true);
        m_wlaczony = false;
        wynik = false;
    }
    // A rule filled only half-way is not stored.
    if (t.isEditing()) {
        // Reached also when post itself raised and left the table in edit or append mode;
        // cancelling ends that state before the table is used again.
        try {
            t.cancel();
        } catch (...) {
            // The failure was told above; the half-filled row goes with the table unposted.
        }
    }
    return wynik;
}
