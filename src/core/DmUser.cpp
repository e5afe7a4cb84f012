/*
 * Keeps the user table, the selected user's rights and two in-memory tick lists, for units and for
 * reports, in step with one another. A move to another user row reaches wybranoUzytkownika through
 * SrcUsr; it first writes changed ticks under the id they were loaded for, then loads both lists
 * for the new user. The lists share m_idList, m_zmienione and m_wczytywanie, so the order of these
 * calls matters. Saving and deleting a user carry the rights rows along through the table's
 * events. Otworz opens and fills everything, and Zamknij writes what is still pending.
 */
#include "core/DmUser.h"

#include "core/Users.h"
#include "core/ZDutils/Komunikat.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QMap>

namespace {

const QString tekstTak = QStringLiteral("Tak");
const QString nie = QStringLiteral("Nie");

// Raises when there is no session module or it has no database, so callers use the reference
// without a test. The constructor calls it too, which means the module cannot be built without a
// session.
db::Database &bazaSesji()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m || !m->DB_JB)
        throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
    return *m->DB_JB;
}

// A field that is absent reads as empty text instead of raising, unlike fieldByName. Checks built
// on it treat a missing column and an empty value alike.
QString tekstPolaUzytkownika(const db::DataSet &ds, const char *pole)
{
    const db::Field *f = ds.findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

// A refusal: the message, then the silent abort (the row stays as it is being edited).
[[noreturn]] void odmowa(const QString &komunikat)
{
    ZDutils::KomunikatX(komunikat, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
    throw EAbort();
}

// The handlers for failed posts use this to pick out the one error they explain themselves; an
// exception of another type gives false.
bool naruszenieKlucza(const std::exception &e)
{
    const auto *b = dynamic_cast<const EDBEngineError *>(&e);
    return b && b->isKeyViolation();
}

// Runs the writes in one transaction of their own (or in the caller's).
void wTransakcji(const std::function<void(db::Database &)> &praca)
{
    db::Database &b = bazaSesji();
    // Inside a caller's transaction the work neither commits nor rolls back: a failure passes up,
    // and the caller decides about the whole.
    if (b.inTransaction()) {
        praca(b);
        return;
    }
    b.startTransaction();
    try {
        praca(b);
        b.commit();
    } catch (...) {
        try {
            b.rollback();
        } catch (...) {
            // The failure raised below is told; a failed rollback leaves the transaction to the engine.
        }
        // The inner handler has ended by now, so this raises the failure of the work itself again
        // and not that of the rollback.
        throw;
    }
}

} // namespace

// ---- the module --------------------------------------------------------------------------------

TdtmUser::TdtmUser(QObject *owner) : ui::DataModule(owner)
{
    // Creates the datasets and wires their events, but opens nothing; that is left to Otworz.
    // SrcUsr has to exist before TblRights, which takes it as its master source.
    setObjectName(QStringLiteral("dtmUser"));
    db::Database *b = &bazaSesji();
    using db::FieldKind;
    using db::FieldType;

    TblUsr = new db::Table(this, b, QStringLiteral("USER.DB"));
    TblUsr->setObjectName(QStringLiteral("TblUsr"));
    TblUsr->addField(QStringLiteral("Rok"), FieldType::String, 2, FieldKind::Calculated);
    TblUsr->addField(QStringLiteral("Kwartal"), FieldType::String, 1, FieldKind::Calculated);
    // Both calculated fields come from the session and not from the row, so they show the same
    // year and period beside every user.
    TblUsr->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("Rok")).setValue(dmMainJB::RokSesji());
        ds.fieldByName(QStringLiteral("Kwartal")).setValue(dmMainJB::OkresSesji());
    };
    // The mode set here lasts through the post: poZapisieUzytkownika looks at m_tryb to learn
    // whether the row just saved was a new one. Cancelling puts it back to browsing.
    TblUsr->beforeInsert = [this](db::DataSet &) { ustawTryb(Wstawianie); };
    TblUsr->afterInsert = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("RIGHTS")).setValue(QStringLiteral("U")); };
    TblUsr->beforeEdit = [this](db::DataSet &) { ustawTryb(Edycja); };
    TblUsr->beforePost = [this](db::DataSet &ds) { przedZapisemUzytkownika(ds); };
    TblUsr->afterPost = [this](db::DataSet &ds) { poZapisieUzytkownika(ds); };
    TblUsr->afterCancel = [this](db::DataSet &) { ustawTryb(Przegladanie); };
    // Only a key violation is told here and turned into Abort. Other errors leave the action as it
    // came, for the data layer to handle.
    TblUsr->onPostError = [](db::DataSet &, const std::exception &e, db::DataAction &a) {
        if (!naruszenieKlucza(e))
            return;
        ZDutils::KomunikatX(QStringLiteral("Wprowadzony identyfikator użytkownika już istnieje w systemie."),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        a = db::DataAction::Abort;
    };
    TblUsr->beforeDelete = [this](db::DataSet &ds) { przedUsunieciemUzytkownika(ds); };
    // Closes the transaction that przedUsunieciemUzytkownika opened. With the flag unset the
    // transaction belongs to a caller, who commits it. The flag is cleared before the commit, so a
    // commit that raises does not leave it standing.
    TblUsr->afterDelete = [this](db::DataSet &) {
        if (m_usuwanieWTransakcji) {
            m_usuwanieWTransakcji = false;
            bazaSesji().commit();
        }
    };
    TblUsr->onDeleteError = [this](db::DataSet &, const std::exception &, db::DataAction &) {
        // The user's rights go back with the user row that could not be deleted.
        if (m_usuwanieWTransakcji) {
            m_usuwanieWTransakcji = false;
            try {
                bazaSesji().rollback();
            } catch (...) {
                // The delete error itself is told; a rollback that fails too leaves the transaction to the engine.
            }
        }
    };
    SrcUsr = new db::DataSource(this, TblUsr);
    SrcUsr->setObjectName(QStringLiteral("SrcUsr"));
    // One change of row may send both signals. The repeat costs little, because wybranoUzytkownika
    // returns at once when the lists already belong to that user.
    connect(SrcUsr, &db::DataSource::scrolled, this, &TdtmUser::wybranoUzytkownika);
    connect(SrcUsr, &db::DataSource::dataSetChanged, this, &TdtmUser::wybranoUzytkownika);

    TblRights = new db::Table(this, b, QStringLiteral("RIGHTS.DB"));
    TblRights->setObjectName(QStringLiteral("TblRights"));
    TblRights->setMasterSource(SrcUsr);
    TblRights->setMasterFields(QStringLiteral("USERID"));
    // The rights shown are narrowed twice: by the master link to the selected user's USERID, and
    // by this filter to the group last given to UstawGrupe.
    TblRights->setOnFilterRecord([this](db::DataSet &ds, bool &przyjmij) { przyjmij = tekstPolaUzytkownika(ds, "GRUPA") == m_grupa; });
    TblRights->setFiltered(true);
    TblRights->afterPost = [this](db::DataSet &ds) { poZapisiePrawa(ds); };
    TblRights->onPostError = [](db::DataSet &, const std::exception &e, db::DataAction &a) {
        if (!naruszenieKlucza(e))
            return;
        ZDutils::KomunikatX(QStringLiteral("Wybrana jst już jest na liście."),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        a = db::DataAction::Abort;
    };
    SrcRights = new db::DataSource(this, TblRights);
    SrcRights->setObjectName(QStringLiteral("SrcRights"));

    DBRightsPat = new db::Table(this, b, QStringLiteral("RIGHPAT.DB"));
    DBRightsPat->setObjectName(QStringLiteral("DBRightsPat"));

    memJB = new db::MemTable(this);
    memJB->setObjectName(QStringLiteral("memJB"));
    memJB->addField(QStringLiteral("USERID"), FieldType::String, 20);
    memJB->addField(QStringLiteral("ID_JB"), FieldType::Integer);
    memJB->addField(QStringLiteral("URZAD"), FieldType::String, 252).setDisplayLabel(QStringLiteral("Nazwa"));
    memJB->addField(QStringLiteral("Zapis"), FieldType::Boolean).setDisplayLabel(QStringLiteral("Edycja"));
    // Rows appended while a list is being loaded are posted too; without the m_wczytywanie test a
    // mere load would count as a change by the user and be written back.
    memJB->afterPost = [this](db::DataSet &) {
        if (!m_wczytywanie)
            m_zmienione = true;
    };
    srcMemJB = new db::DataSource(this, memJB);
    srcMemJB->setObjectName(QStringLiteral("srcMemJB"));

    memSpr = new db::MemTable(this);
    memSpr->setObjectName(QStringLiteral("memSpr"));
    memSpr->addField(QStringLiteral("USERID"), FieldType::String, 20);
    memSpr->addField(QStringLiteral("Spr"), FieldType::String, 20);
    memSpr->addField(QStringLiteral("Nazwa"), FieldType::String, 80);
    memSpr->addField(QStringLiteral("Zapis"), FieldType::Boolean).setDisplayLabel(QStringLiteral("Edycja"));
    memSpr->afterPost = [this](db::DataSet &) {
        if (!m_wczytywanie)
            m_zmienione = true;
    };
    srcMemSpr = new db::DataSource(this, memSpr);
    srcMemSpr->setObjectName(QStringLiteral("srcMemSpr"));
}

TdtmUser::~TdtmUser()
{
    // Handlers point here: the datasets go first, quietly.
    disconnect(SrcUsr, nullptr, this, nullptr);
    // The detail table goes before its master. Rows under edit are cancelled, so unsaved input is
    // dropped here; Zamknij is what posts it and writes the tick lists.
    for (db::DataSet *ds : {static_cast<db::DataSet *>(TblRights), static_cast<db::DataSet *>(TblUsr),
                            static_cast<db::DataSet *>(DBRightsPat), static_cast<db::DataSet *>(memJB),
                            static_cast<db::DataSet *>(memSpr)}) {
        try {
            if (ds->isEditing())
                ds->cancel();
            ds->close();
        } catch (...) {
            // A destructor must not raise; what the close leaves is dropped with the connection.
        }
    }
    // Reached with the flag set when a delete was begun but neither its commit nor its rollback
    // followed. The rights already deleted come back with this rollback.
    if (m_usuwanieWTransakcji) {
        try {
            bazaSesji().rollback();
        } catch (...) {
            // A destructor must not raise; a transaction that cannot be rolled back is dropped by the engine.
        }
    }
}

void TdtmUser::ustawTryb(Tryb t)
{
    // A login is fixed once saved; the identifier is given only by saving.
    if (db::Field *f = TblUsr->findField(QStringLiteral("LOGIN")))
        f->setReadOnly(t != Wstawianie);
    if (db::Field *f = TblUsr->findField(QStringLiteral("USERID")))
        f->setReadOnly(true);
    // The read-only flags above are set on every call, even when the mode stays the same; the
    // signal goes out only on a real change.
    if (m_tryb == t)
        return;
    m_tryb = t;
    emit zmianaTrybu();
}

QString TdtmUser::wybranyId() const
{
    // Empty text means that no saved user is selected: the table is closed or empty, or the
    // current row is a new one still being entered.
    return TblUsr->active() && !TblUsr->isEmpty() && TblUsr->state() != db::DataSetState::Insert ? tekstPolaUzytkownika(*TblUsr, "USERID")
                                                                                                 : QString();
}

void TdtmUser::Otworz(bool zapis)
{
    // The flag is kept besides the datasets' own read-only state because the two methods that
    // write the lists run plain SQL, which that state does not stop.
    m_tylkoOdczyt = !zapis;
    for (db::DataSet *ds : {static_cast<db::DataSet *>(TblUsr), static_cast<db::DataSet *>(TblRights),
                            static_cast<db::DataSet *>(DBRightsPat), static_cast<db::DataSet *>(memJB),
                            static_cast<db::DataSet *>(memSpr)})
        ds->setReadOnly(m_tylkoOdczyt);
    if (!memJB->active())
        memJB->createTable();
    if (!memSpr->active())
        memSpr->createTable();
    DBRightsPat->open();
    TblUsr->setIndexFieldNames(QStringLiteral("USER_;USERID"));
    // The master opens before the detail. Opening it may already load the lists through SrcUsr;
    // the call at the end then finds the same id and does nothing, and otherwise it does the first
    // load.
    TblUsr->open();
    TblRights->open();
    m_tryb = Edycja;   // so that browse mode is set, fields included
    ustawTryb(Przegladanie);
    wybranoUzytkownika();
}

void TdtmUser::UstawGrupe(const QString &grupa)
{
    // The filter reads m_grupa when it runs, so a closed table needs nothing more. For an open one
    // the same handler is set again after the change, to have the new group applied.
    m_grupa = grupa;
    if (TblRights->active())
        TblRights->setOnFilterRecord([this](db::DataSet &ds, bool &przyjmij) { przyjmij = tekstPolaUzytkownika(ds, "GRUPA") == m_grupa; });
}

// True only when a row exists and holds exactly "Nie". No selected user, no such row or another
// value all give false, so false does not mean that the right is granted. The group is fixed here
// and does not follow UstawGrupe.
bool TdtmUser::PrawoWybranegoNie(const QString &opcja) const
{
    const QString id = wybranyId();
    if (id.isEmpty())
        return false;
    db::Query q(nullptr, &bazaSesji());
    q.setSql(QStringLiteral("SELECT VAL1 FROM RIGHTS WHERE USERID = :USERID AND GRUPA = :GRUPA AND OPCJA = :OPCJA"));
    q.paramByName(QStringLiteral("USERID")).setAsString(id);
    q.paramByName(QStringLiteral("GRUPA")).setAsString(QStringLiteral("Uprawnienia"));
    q.paramByName(QStringLiteral("OPCJA")).setAsString(opcja);
    q.open();
    return !q.isEmpty() && q.fields(0).asString() == nie;
}

void TdtmUser::PrzelaczPrawo()
{
    if (!TblRights->active() || TblRights->isEmpty())
        return;
    // Stops users from switching their own administrator right. The option's name is compared in
    // upper case, so its spelling in the table may vary in case.
    if (wybranyId() == Users::PodajIdUzytkownika()
        && tekstPolaUzytkownika(*TblRights, "OPCJA").toUpper() == QLatin1String("ADMINISTRATOR")) {
        ZDutils::KomunikatX(QStringLiteral("Uprawnienia Administratora może odebrać tylko inny Administrator"),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        return;
    }
    TblRights->edit();
    db::Field &v = TblRights->fieldByName(QStringLiteral("VAL1"));
    // Whatever is not "Tak" becomes "Tak", an empty value included. The post below then runs
    // poZapisiePrawa, which may switch dependent rights off.
    v.setValue(v.asString() == tekstTak ? nie : tekstTak);
    TblRights->post();
}

// ---- saving and deleting users ---------------------------------------------------------------

void TdtmUser::przedZapisemUzytkownika(db::DataSet &ds)
{
    // For a new user the order is: a login is required, it must not be in use, and an id is then
    // derived from it. A refusal raises and leaves the row under edit; the next attempt goes
    // through all the steps again with the login as it then stands.
    if (ds.state() == db::DataSetState::Insert) {
        const QString login = tekstPolaUzytkownika(ds, "LOGIN");
        if (login.isEmpty()) {
            if (PokazPoleLoginu)
                PokazPoleLoginu();
            odmowa(QStringLiteral("Użytkownik musi mieć identyfikator"));
        }
        db::Query q(nullptr, &bazaSesji());
        q.setSql(QStringLiteral("SELECT LOGIN FROM USER_ WHERE LOGIN = :LOGIN"));
        q.paramByName(QStringLiteral("LOGIN")).setAsString(login);
        q.open();
        // The rows found are compared once more as exact text, so a login that the database merely
        // treats as equal, for instance by ignoring case, is not refused here.
        for (q.first(); !q.eof(); q.next())
            if (q.fields(0).asString() == login) {
                if (PokazPoleLoginu)
                    PokazPoleLoginu();
                odmowa(QStringLiteral("Identyfikator już istnieje"));
            }
        const QString id = DmUser::NadajIdUzytkownika(login);
        if (id.isEmpty()) {
            if (PokazPoleLoginu)
                PokazPoleLoginu();
            odmowa(QStringLiteral("Nie można nadać identyfikatora nowemu użytkownikowi: wszystkie identyfikatory "
                                  "utworzone z tego loginu są już zajęte. Wpisz inny login."));
        }
        // ustawTryb keeps this field read-only in every mode, so the lock is lifted just for this
        // assignment and put back.
        db::Field &f = ds.fieldByName(QStringLiteral("USERID"));
        f.setReadOnly(false);
        f.setValue(id);
        f.setReadOnly(true);
    }
    // Applies to edited rows as well as new ones, since rights and unit access are tied to a user
    // by this value.
    if (tekstPolaUzytkownika(ds, "USERID").isEmpty()) {
        if (PokazPoleIdentyfikatora)
            PokazPoleIdentyfikatora();
        odmowa(QStringLiteral("Użytkownik musi mieć identyfikator"));
    }
    ds.fieldByName(QStringLiteral("OPERATOR")).setValue(Users::PodajIdUzytkownika());
}

void TdtmUser::poZapisieUzytkownika(db::DataSet &ds)
{
    if (m_tryb == Wstawianie) {
        // The new user starts with the pattern's rights.
        const QString id = tekstPolaUzytkownika(ds, "USERID");
        const QString operatorId = Users::PodajIdUzytkownika();
        // The pattern's MODUL becomes GRUPA in the user's rights. A right the user already has is
        // skipped, so its value is kept and no second row appears. One transaction covers the
        // whole copy: a failure midway leaves no partial set of rights.
        wTransakcji([&](db::Database &b) {
            for (DBRightsPat->first(); !DBRightsPat->eof(); DBRightsPat->next()) {
                const QString modul = tekstPolaUzytkownika(*DBRightsPat, "MODUL");
                const QString opcja = tekstPolaUzytkownika(*DBRightsPat, "OPCJA");
                db::Query q(nullptr, &b);
                q.setSql(QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE USERID = :USERID AND GRUPA = :GRUPA AND OPCJA = :OPCJA"));
                q.paramByName(QStringLiteral("USERID")).setAsString(id);
                q.paramByName(QStringLiteral("GRUPA")).setAsString(modul);
                q.paramByName(QStringLiteral("OPCJA")).setAsString(opcja);
                q.open();
                if (q.fields(0).asInteger() > 0)
                    continue;
                b.execute(QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) VALUES (?, ?, ?, ?, ?)"),
                          {id, modul, opcja, DBRightsPat->fieldByName(QStringLiteral("VAL1")).value(), operatorId});
            }
        });
        // Browse mode comes first, so that the events of the refresh meet a finished save. The
        // refresh may move the current row, hence the locate by the id read earlier. The rights
        // were inserted by SQL, so TblRights shows them only after its own refresh.
        ustawTryb(Przegladanie);
        TblUsr->refresh();
        TblUsr->locate(QStringLiteral("USERID"), id);
        TblRights->refresh();
        wybranoUzytkownika();
        return;
    }
    ustawTryb(Przegladanie);
}

void TdtmUser::przedUsunieciemUzytkownika(db::DataSet &ds)
{
    const QString id = tekstPolaUzytkownika(ds, "USERID");
    if (id == Users::PodajIdUzytkownika())
        odmowa(QStringLiteral("Użytkownik nie może skasować samego siebie"));
    // The rights and the user row go together or not at all; the unit-access rows stay.
    db::Database &b = bazaSesji();
    // The transaction opened here outlives this method: afterDelete commits it, onDeleteError
    // rolls it back. The flag records that it was opened here; in a caller's transaction it stays
    // unset and those handlers leave the transaction alone.
    if (!b.inTransaction()) {
        b.startTransaction();
        m_usuwanieWTransakcji = true;
    }
    try {
        b.execute(QStringLiteral("DELETE FROM RIGHTS WHERE USERID = ?"), {id});
    } catch (...) {
        if (m_usuwanieWTransakcji) {
            m_usuwanieWTransakcji = false;
            b.rollback();
        }
        throw;
    }
}

void TdtmUser::poZapisiePrawa(db::DataSet &ds)
{
    // Taking away "Wszystkie JB" takes the three listed rights with it, in the same group and for
    // the same user. If "Wysyłka" was "Tak" it becomes "Nie". Granting "Wszystkie JB" again gives
    // none of them back. The update goes past the dataset, so the refresh is what shows it.
    if (tekstPolaUzytkownika(ds, "OPCJA") == QLatin1String("Wszystkie JB") && tekstPolaUzytkownika(ds, "VAL1") == nie) {
        bazaSesji().execute(QStringLiteral("UPDATE RIGHTS SET VAL1 = ? WHERE USERID = ? AND GRUPA = ? AND VAL1 = ? "
                                      "AND OPCJA IN (?, ?, ?)"),
                       {nie, tekstPolaUzytkownika(ds, "USERID"), tekstPolaUzytkownika(ds, "GRUPA"), tekstTak, QStringLiteral("Logowanie w JST"),
                        QStringLiteral("Wysyłka"), QStringLiteral("Wczytywanie danych")});
        ds.refresh();
    }
    emit zmianaUzytkownika();
}

// ---- the selected user and its lists ------------------------------------------------------------

void TdtmUser::wybranoUzytkownika()
{
    // While a new user is being entered the lists stay those of the user selected before, and
    // m_idList still names that user, so pending ticks are later written to the right person.
    if (!TblUsr->active() || TblUsr->state() == db::DataSetState::Insert)
        return;
    const QString id = wybranyId();
    // Returning for the same id keeps ticks that are not written yet. The separate flag is needed
    // because an empty id, with no user selected, also has to get its first load.
    if (m_listyWczytane && id == m_idList)
        return;
    // Both writes come before the loads, which replace the rows and m_idList. m_zmienione is
    // cleared only at the end: both writing methods test it, so clearing it in the first would
    // make the second skip its work.
    ZapiszJednostki();
    ZapiszSprawozdania();
    WczytajJednostki(id);
    WczytajSprawozdania(id);
    m_zmienione = false;
    emit zmianaUzytkownika();
}

void TdtmUser::WczytajJednostki(const QString &idUzytkownika)
{
    m_wczytywanie = true;
    // In a read-only session the list must still be filled, so the lock is lifted for the load and
    // put back as it was, after a failure as well.
    const bool ro = memJB->readOnly();
    memJB->setReadOnly(false);
    try {
        if (!memJB->active())
            memJB->createTable();
        memJB->emptyTable();
        QSet<int> zPrawem;
        {
            db::Query q(nullptr, &bazaSesji());
            q.setSql(QStringLiteral("SELECT ID_JB FROM RIGHTJB WHERE USERID = :USERID ORDER BY ID_JB"));
            q.paramByName(QStringLiteral("USERID")).setAsString(idUzytkownika);
            q.open();
            for (q.first(); !q.eof(); q.next())
                zPrawem.insert(q.fields(0).asInteger());
        }
        // One row per unit, named as its latest version: a unit listed twice
        // could be ticked in one row and not in the other, and then lose its
        // access when the list is written.
        QMap<int, QString> jednostki;
        {
            db::Query q(nullptr, &bazaSesji());
            // Sorting by HISTORIA decides the name, because a later insert into the map replaces
            // an earlier one: rows (7, "A") and (7, "B") leave unit 7 named "B".
            q.setSql(QStringLiteral("SELECT ID_JB, URZAD FROM JBDOP ORDER BY ID_JB, HISTORIA"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                jednostki.insert(q.fields(0).asInteger(), tekstPolaUzytkownika(q, "URZAD"));
        }
        memJB->disableControls();
        // The values follow the order in which the constructor added the fields: USERID, ID_JB,
        // URZAD, Zapis. The map gives the units in ascending ID_JB.
        for (auto it = jednostki.cbegin(); it != jednostki.cend(); ++it)
            memJB->appendRecord({idUzytkownika, it.key(), it.value(), zPrawem.contains(it.key())});
        memJB->first();
        memJB->enableControls();
    } catch (...) {
        memJB->setReadOnly(ro);
        m_wczytywanie = false;
        throw;
    }
    memJB->setReadOnly(ro);
    m_wczytywanie = false;
    // Set only after a complete load: from here on the ticks belong to this user, and both writing
    // methods use this id instead of the current row's.
    m_idList = idUzytkownika;
    m_listyWczytane = true;
}

void TdtmUser::ZapiszJednostki()
{
    // One flag serves both lists, so a single changed report also rewrites the units. An empty
    // m_idList means that the list was loaded for no user, and there is nobody to write it for.
    if (!memJB->active() || !m_zmienione || m_tylkoOdczyt || m_idList.isEmpty())
        return;
    memJB->checkBrowseMode();
    const QString id = m_idList;
    wTransakcji([&](db::Database &b) {
        for (int r = 0; r < memJB->recordCount(); ++r) {
            const QVariant idJB = memJB->rowValue(r, memJB->fieldByName(QStringLiteral("ID_JB")).index());
            // Deleting first makes the result independent of what was there: a ticked unit ends
            // with one row, an unticked one with none. Access to a unit that is not in the list is
            // left as it is.
            b.execute(QStringLiteral("DELETE FROM RIGHTJB WHERE USERID = ? AND ID_JB = ?"), {id, idJB});
            if (memJB->rowValue(r, memJB->fieldByName(QStringLiteral("Zapis")).index()).toBool())
                b.execute(QStringLiteral("INSERT INTO RIGHTJB (USERID, ID_JB) VALUES (?, ?)"), {id, idJB});
        }
    });
}

void TdtmUser::WczytajSprawozdania(const QString &idUzytkownika)
{
    // Works like WczytajJednostki but does not set m_idList, so it relies on that method having
    // been called before it with the same id.
    m_wczytywanie = true;
    const bool ro = memSpr->readOnly();
    memSpr->setReadOnly(false);
    try {
        if (!memSpr->active())
            memSpr->createTable();
        memSpr->emptyTable();
        QSet<QString> przyznane;
        {
            db::Query q(nullptr, &bazaSesji());
            q.setSql(QStringLiteral("SELECT OPCJA, VAL1 FROM RIGHTS WHERE USERID = :USERID AND GRUPA = 'Sprawozdania' "));
            q.paramByName(QStringLiteral("USERID")).setAsString(idUzytkownika);
            q.open();
            // A report is ticked only when its value is "Tak"; a row with "Nie" and a missing row
            // both show as unticked.
            for (q.first(); !q.eof(); q.next())
                if (tekstPolaUzytkownika(q, "VAL1") == tekstTak)
                    przyznane.insert(tekstPolaUzytkownika(q, "OPCJA"));
        }
        db::Query q(nullptr, &bazaSesji());
        // The join leaves out pattern options that have no report type of the same code. They do
        // not appear in the list, so ZapiszSprawozdania does not touch a user's rights to them.
        q.setSql(QStringLiteral("SELECT RIGHPAT.OPCJA, S_TYPSPR.NAZWA FROM RIGHPAT, S_TYPSPR "
                                "WHERE RIGHPAT.MODUL = 'Sprawozdania' AND RIGHPAT.OPCJA = S_TYPSPR.TYPSPR ORDER BY RIGHPAT.OPCJA"));
        q.open();
        memSpr->disableControls();
        for (q.first(); !q.eof(); q.next()) {
            const QString typ = q.fields(0).asString();
            memSpr->appendRecord({idUzytkownika, typ, q.fields(1).asString(), przyznane.contains(typ)});
        }
        memSpr->first();
        memSpr->enableControls();
    } catch (...) {
        memSpr->setReadOnly(ro);
        m_wczytywanie = false;
        throw;
    }
    memSpr->setReadOnly(ro);
    m_wczytywanie = false;
}

void TdtmUser::ZapiszSprawozdania()
{
    if (!memSpr->active() || !m_zmienione || m_tylkoOdczyt || m_idList.isEmpty())
        return;
    memSpr->checkBrowseMode();
    const QString id = m_idList;
    const QString operatorId = Users::PodajIdUzytkownika();
    wTransakcji([&](db::Database &b) {
        for (int r = 0; r < memSpr->recordCount(); ++r) {
            const QVariant typ = memSpr->rowValue(r, memSpr->fieldByName(QStringLiteral("Spr")).index());
            // The condition on GRUPA protects a right of the same name in another group. Unticking
            // a report removes its row and does not store "Nie", which WczytajSprawozdania reads
            // the same way.
            b.execute(QStringLiteral("DELETE FROM RIGHTS WHERE USERID = ? AND OPCJA = ? AND GRUPA = 'Sprawozdania' "), {id, typ});
            if (memSpr->rowValue(r, memSpr->fieldByName(QStringLiteral("Zapis")).index()).toBool())
                b.execute(QStringLiteral("INSERT INTO RIGHTS (USERID, OPCJA, GRUPA, VAL1, OPERATOR) VALUES (?, ?, 'Sprawozdania', ?, ?)"),
                          {id, typ, tekstTak, operatorId});
        }
    });
    // The same rights may be on show in TblRights, and they were changed by SQL behind its back.
    if (TblRights->active())
        TblRights->refresh();
}

void TdtmUser::SortujJednostki(const QString &porzadek)
{
    // Any other text, an empty one included, sorts by ID_JB.
    memJB->setIndexFieldNames(porzadek == QLatin1String("Nazwa") ? QStringLiteral("URZAD") : QStringLiteral("ID_JB"));
}

void TdtmUser::Zamknij()
{
    // Settles the user row before the lists are written. An edited row is posted, with all the
    // checks of a normal save. The tables stay open afterwards; closing them is left to the
    // destructor.
    if (TblUsr->active()) {
        if (TblUsr->state() == db::DataSetState::Edit) {
            TblUsr->post();
        } else if (TblUsr->state() == db::DataSetState::Insert) {
            // The identifier is given only by saving: a new user never saved is dropped.
            if (tekstPolaUzytkownika(*TblUsr, "USERID").isEmpty())
                TblUsr->cancel();
            else
                TblUsr->post();
        }
    }
    ZapiszJednostki();
    ZapiszSprawozdania();
    // Without this a later change of user or a second call would write the same lists again.
    m_zmienione = false;
}

// ---- identifiers ------------------------------------------------------------------------------------

namespace DmUser {

// Tries at most 109 ids and returns the first free one. For "KOWALSKI" they are "KOWA", then
// "KOW1" to "KOW9", then "KO1" to "KO99". When all are taken the result is empty, and the caller
// refuses to save the user.
QString NadajIdUzytkownika(const QString &login)
{
    db::Query q(nullptr, &bazaSesji());
    q.setSql(QStringLiteral("Select count(*) from USER_ where userid=:USERIDx"));
    // One query object serves all the attempts; it is closed before the parameter changes so that
    // the next open counts for the new id.
    auto wolny = [&q](const QString &id) {
        q.close();
        q.paramByName(QStringLiteral("USERIDx")).setAsString(id);
        q.open();
        return q.fields(0).asInteger() == 0;
    };
    if (wolny(login.left(4)))
        return login.left(4);
    for (int i = 1; i <= 9; ++i) {
        const QString id = login.left(3) + QString::number(i);
        if (wolny(id))
            return id;
    }
    for (int i = 1; i <= 99; ++i) {
        const QString id = login.left(2) + QString::number(i);
        if (wolny(id))
            return id;
    }
    return {};
}

} // namespace DmUser
