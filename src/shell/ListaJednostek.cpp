/*
 * Drives the list of units and the current reports of the session's unit, on datasets that belong
 * to the session module and receive their fields, handlers and filter here. A move in the unit
 * list writes the unit's numbers into the session record MemMain, and posting that record makes
 * the reports be read again. Before the reports open or refresh, lookup maps are filled in one
 * reading, and the calculated fields of each row are then taken from these maps. Two further
 * queries give the JST's address data and the unit's details valid at the end of the period.
 */
#include "shell/ListaJednostek.h"

#include "core/uTypySpr.h"
#include "core/Konfiguracja.h"
#include "core/Users.h"
#include "core/UslugiSesji.h"
#include "core/dmMainJB.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/uOkresy.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/UslugiDruku.h"
#include "shell/PrzyciskiGlowne.h"

#include <QDate>

namespace {

// ListaJednostek() finds the existing object by this name, so the constructor has to set the same
// one; otherwise each call would create another object.
const QString nazwaObiektu = QStringLiteral("ListaJednostek");
const QDateTime granicaDat(QDate(1999, 1, 1), QTime(0, 0));

// A date or moment after 1999-01-01 (the old tables kept 1899 or 1999 for "none").
bool poGranicy(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    // A plain date is taken as midnight, so 1999-01-02 passes while 1999-01-01 equals the limit
    // and does not: the comparison is strict.
    const QDateTime d = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    return d.isValid() && d > granicaDat;
}

// A field the dataset lacks gives an empty text instead of an error, so the caller cannot tell it
// from an empty value.
QString tekst(const db::DataSet &ds, const char *pole)
{
    const db::Field *f = ds.findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

// The fields of a list, declared before it opens so that what the grids
// show holds from the first open on: first the shown ones in their column
// order (stored columns of the table or calculated ones), then the table's
// other columns and the other calculated ones, hidden.
struct Pole {
    const char *nazwa;
    const char *etykieta;            // nullptr: hidden
    // Type and size count for calculated fields only; a stored column takes both from the schema
    // catalogue.
    db::FieldType typ = db::FieldType::String;
    int rozmiar = 0;
    bool obliczane = false;
    const char *format = nullptr;
    int szerokosc = 0;               // characters shown (0: as wide as the field)
};

// A null p hides the field and leaves its label, format and width as they were. An entry without a
// format or width likewise resets nothing.
void ustawPole(db::Field &f, const Pole *p)
{
    f.setVisible(p && p->etykieta);
    // The labels hold Polish letters and are decoded as UTF-8; names and formats are plain ASCII,
    // so QLatin1String is enough for them.
    if (p && p->etykieta)
        f.setDisplayLabel(QString::fromUtf8(p->etykieta));
    if (p && p->format)
        f.setDisplayFormat(QLatin1String(p->format));
    if (p && p->szerokosc)
        f.setDisplayWidth(p->szerokosc);
}

// The result points into the list passed in, so that list must outlive it; the lists used here are
// static. Case is ignored, and the first of two equal names wins.
const Pole *znajdzPole(const QList<Pole> &pola, const QString &nazwa)
{
    for (const Pole &p : pola)
        if (nazwa.compare(QLatin1String(p.nazwa), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Works on a closed dataset: both callers close the list before and open it again afterwards. If
// the catalogue does not know the table, just the calculated fields are declared.
void zadeklarujPola(db::DataSet &ds, const QString &tabela, const QList<Pole> &pola)
{
    ds.clearFields();
    const db::schema::TableDef *t = SchemaCatalogue().find(tabela);
    auto kolumna = [t](const char *nazwa) -> const db::schema::ColumnDef * { return t ? t->column(QLatin1String(nazwa)) : nullptr; };
    auto dodaj = [&ds](const QString &nazwa, db::FieldType typ, int rozmiar, bool obliczane, const Pole *p) {
        ustawPole(ds.addField(nazwa, typ, rozmiar, obliczane ? db::FieldKind::Calculated : db::FieldKind::Data), p);
    };
    for (const Pole &p : pola) {
        // Entries without a label wait for the passes below, so that the shown columns take the
        // first positions. A shown stored column missing from the schema is left out without
        // notice.
        if (!p.etykieta)
            continue;
        if (p.obliczane)
            dodaj(QLatin1String(p.nazwa), p.typ, p.rozmiar, true, &p);
        else if (const db::schema::ColumnDef *c = kolumna(p.nazwa))
            dodaj(c->name, c->fieldType(), c->isText() ? c->size : 0, false, &p);
    }
    if (t)
        for (const db::schema::ColumnDef &c : t->columns) {
            // Columns with a label were added in the first pass; skipping them here keeps a field
            // from being declared twice.
            const Pole *p = znajdzPole(pola, c.name);
            if (!p || !p->etykieta)
                dodaj(c.name, c.fieldType(), c.isText() ? c.size : 0, false, p);
        }
    for (const Pole &p : pola)
        if (p.obliczane && !p.etykieta)
            dodaj(QLatin1String(p.nazwa), p.typ, p.rozmiar, true, &p);
}

// The same settings on the fields of an open list (fields kept from an earlier open).
void ustawPola(db::DataSet &ds, const QList<Pole> &pola)
{
    // A field the list does not describe gets a null entry and is therefore hidden.
    for (const auto &f : ds.fieldList())
        ustawPole(*f, znajdzPole(pola, f->fieldName()));
}

const QList<Pole> &polaListyJednostek()
{
    // The stored entries leave type and size at their defaults because the schema supplies them;
    // REGONPelny is the one calculated field and states its own.
    static const QList<Pole> p = {
        // Long enough for the usual names of schools and offices; the short name takes less.
        {"NAZWA", "Nazwa jednostki", db::FieldType::String, 0, false, nullptr, 70},
        {"REGONPelny", "REGON", db::FieldType::String, 15, true},
        {"ID_JB", "Identyfikator"},
        {"TYP_JB", "TYP"},
        {"NAZWA_S", "Nazwa skrócona", db::FieldType::String, 0, false, nullptr, 30},
    };
    return p;
}

const QList<Pole> &polaBiezacychSprawozdan()
{
    using db::FieldType;
    // DAT_SKW is the one stored column named here; the others are filled by liczPolaSprawozdan.
    // The last three have no label: the grids hide them, but they can be read by name from the
    // current row.
    static const QList<Pole> p = {
        {"PelnaNazwa", "Wykaz aktualnych sprawozdań", FieldType::String, 60, true, nullptr, 36},
        {"WersjaSl", "Wersja", FieldType::String, 20, true, nullptr, 11},
        {"DAT_SKW", "Data", FieldType::DateTime, 0, false, "dd.mm.yyyy"},
        {"DataWysl", "Data wysł.", FieldType::DateTime, 0, true, "dd.mm.yyyy hh:nn", 16},
        {"StatusSpraw", "Stan", FieldType::String, 20, true, nullptr, 12},
        {"CountB", "Błędy", FieldType::Integer, 0, true},
        {"CountI", "Kryt.", FieldType::Integer, 0, true},
        {"CountO", "Ostrz.", FieldType::Integer, 0, true},
        {"bUwaga", "U.", FieldType::String, 1, true},
        {"bDoPopr", "Do popr.", FieldType::String, 3, true},
        {"LTypSpraw", nullptr, FieldType::String, 40, true},
        {"Uwagi", nullptr, FieldType::String, 2048, true},
        {"Wysylka", nullptr, FieldType::String, 32, true},
    };
    return p;
}

} // namespace

// The session module is the parent and so deletes this object. The two lists are prepared first,
// and one that is already open is closed and reopened on the way; the two queries below are just
// set up and stay closed until asked for.
TListaJednostek::TListaJednostek(TdtmMainJB &sesja)
    : QObject(&sesja), m_sesja(sesja), m_lista(sesja.rxqrJBObs), m_sprawAkt(sesja.tblJBSprawAkt)
{
    setObjectName(nazwaObiektu);
    przygotujListeJednostek();
    przygotujBiezaceSprawozdania();

    // Editable: changes go to JSTDOP by the key ID_JST. Its parameter is set in
    // OtworzDaneAdresowe, not in a handler, so the query is to be opened through that method.
    rxqrJstDop = new db::Query(this, sesja.DB_JB.get());
    rxqrJstDop->setObjectName(QStringLiteral("rxqrJstDop"));
    rxqrJstDop->setSql(QStringLiteral("select * from JstDop where ID_JST = :ID_JST"));
    rxqrJstDop->setRequestLive(true);
    rxqrJstDop->setUpdateTable(QStringLiteral("JSTDOP"));
    rxqrJstDop->setKeyFields(QStringLiteral("ID_JST"));
    srcJstDop = new db::DataSource(this, rxqrJstDop);
    srcJstDop->setObjectName(QStringLiteral("srcJstDop"));

    rxqrJBDopAkt = new db::Query(this, sesja.DB_JB.get());
    rxqrJBDopAkt->setObjectName(QStringLiteral("rxqrJBDopAkt"));
    // The row wanted is the one valid on the last day of the period, passed as :DKON. For a period
    // ending 2024-03-31, a row from 2024-01-01 to 2024-06-30 fits and one that ended on 2024-03-30
    // does not. The outer join keeps the unit's row when its RODZ_JEDN is missing from the
    // dictionary.
    rxqrJBDopAkt->setSql(QStringList{
        QStringLiteral("SELECT  Uwagi AS AdresatJB, Edycja,"),
        QStringLiteral("  Urzad, Miejsc, Ulica, KodPocz, Poczta, Telefon, Faks, TelFax, Kontakt, eMail, Regon, Regon_2,"),
        QStringLiteral("  WK, PK, GK, GT, PrzewRady, PrzewZarz, Skarnik,"),
        QStringLiteral("  JBDop.RODZ_JEDN, RODZ_JEDN_OPIS"),
        QStringLiteral("FROM JBDop"),
        QStringLiteral("LEFT OUTER JOIN JBS_RODZJEDN ON JBS_RODZJEDN.RODZ_JEDN=JBDop.RODZ_JEDN"),
        QStringLiteral("WHERE  (ID_JB = :ID_JB)  AND  (ID_JST = :ID_JST)  AND"),
        QStringLiteral("    (DPOCZ <= :DKON)  AND  (DKON >= :DKON)"),
    });
    // The parameters are taken from the session record at every open, so whoever opens the query
    // need not set them. Without a session record both numbers become -2. DaneJednostki later
    // compares these parameters with the session to see whether the result still fits.
    rxqrJBDopAkt->beforeOpen = [this](db::DataSet &) {
        db::MemTable *s = m_sesja.MemMain;
        const bool jest = s->active() && !s->isEmpty();
        rxqrJBDopAkt->paramByName(QStringLiteral("ID_JB")).setAsInteger(jest ? s->fieldByName(QStringLiteral("ID_JB")).asInteger() : -2);
        rxqrJBDopAkt->paramByName(QStringLiteral("ID_JST")).setAsInteger(jest ? s->fieldByName(QStringLiteral("ID_JST")).asInteger() : -2);
        rxqrJBDopAkt->paramByName(QStringLiteral("DKON")).setAsDate(uOkresy::KoniecOkresu(dmMainJB::RokSesji(), dmMainJB::OkresSesji()));
    };
    srcJBDopAkt = new db::DataSource(this, rxqrJBDopAkt);
    srcJBDopAkt->setObjectName(QStringLiteral("srcJBDopAkt"));
}

TListaJednostek::~TListaJednostek()
{
    // Leave the session module's datasets (when they outlive this object)
    // without handlers that point here.
    if (m_lista) {
        m_lista->beforeOpen = nullptr;
        m_lista->onCalcFields = nullptr;
    }
    if (m_sprawAkt) {
        m_sprawAkt->beforeOpen = nullptr;
        m_sprawAkt->beforeRefresh = nullptr;
        m_sprawAkt->onCalcFields = nullptr;
        m_sprawAkt->onFilterRecord = nullptr;
    }
}

void TListaJednostek::przygotujListeJednostek()
{
    db::Query *q = m_sesja.rxqrJBObs;
    // An open list has to be closed to declare its fields; it is reopened at the end, when the
    // handlers are already in place.
    const bool otwarta = q->active();
    if (otwarta)
        q->close();
    zadeklarujPola(*q, QStringLiteral("JBOBS"), polaListyJednostek());
    // The list's fields stand where they are declared, so the positions of
    // the full REGON and its parts are found once, not for every row.
    auto pozycja = [q](const char *nazwa) {
        const db::Field *f = q->findField(QLatin1String(nazwa));
        // -1 marks a column the list lacks; its part of the number is then empty text.
        return f ? f->index() : -1;
    };
    // The positions are captured by value and hold as long as the fields are not declared anew.
    // REGON "123456789" with REGON_2 "00012" gives "12345678900012".
    q->onCalcFields = [pelny = pozycja("REGONPelny"), regon = pozycja("REGON"), regon2 = pozycja("REGON_2")](db::DataSet &ds) {
        auto tekstPola = [&ds](int i) { return i >= 0 ? ds.fields(i).asString() : QString(); };
        ds.fields(pelny).setValue(tekstPola(regon) + tekstPola(regon2));
    };
    q->beforeOpen = [this](db::DataSet &ds) { przedOtwarciemListy(ds); };
    // A move of the cursor and a change of the whole dataset lead to the same slot, which drops
    // the repeats by itself.
    connect(m_sesja.srcJBObs, &db::DataSource::scrolled, this, &TListaJednostek::zmianaJednostki);
    connect(m_sesja.srcJBObs, &db::DataSource::dataSetChanged, this, &TListaJednostek::zmianaJednostki);
    if (otwarta) {
        q->open();
        ustawPola(*q, polaListyJednostek());
    }
}

// Like the unit list, an open table is closed for the declaration and reopened once all handlers
// are set, so that the first rows read already have headers, names and the filter.
void TListaJednostek::przygotujBiezaceSprawozdania()
{
    db::Table *t = m_sesja.tblJBSprawAkt;
    const bool otwarta = t->active();
    if (otwarta)
        t->close();
    zadeklarujPola(*t, QStringLiteral("JBSPRAWAKT"), polaBiezacychSprawozdan());
    // The headers are read again at every open and refresh, so that counts,
    // approval and dispatch show what other workstations did meanwhile.
    t->beforeOpen = [this](db::DataSet &) { wczytajNaglowki(); };
    t->beforeRefresh = [this](db::DataSet &) { wczytajNaglowki(); };
    // Runs for each row and relies on the maps wczytajNaglowki filled just before the open or
    // refresh.
    t->onCalcFields = [this](db::DataSet &ds) { liczPolaSprawozdan(ds); };
    // The tab and the kind of the current unit are looked up whenever a row is tested, not when
    // the filter is set.
    t->setOnFilterRecord([this](db::DataSet &ds, bool &przyjmij) {
        przyjmij = PrzyjmijTyp(m_strona, tekst(ds, "TYPSPR"), biezacaJestGrupa());
    });
    t->setFiltered(true);
    srcJBSprawaktDb = new db::DataSource(this, t);
    srcJBSprawaktDb->setObjectName(QStringLiteral("srcJBSprawaktDb"));
    if (otwarta) {
        t->open();
        ustawPola(*t, polaBiezacychSprawozdan());
    }
}

// ---- the unit list ------------------------------------------------------------------------------

QString TListaJednostek::WzorZawiera(const QString &tekst)
{
    // The statement compares with UPPER(NAZWA) or UPPER(NAZWA_S), so the pattern has to be in
    // capitals too.
    QString w = tekst.toUpper();
    // The backslash must come first: done later, it would double the ones put before % and _. The
    // text a_5% becomes %A\_5\%% and so finds these characters themselves, not wildcards.
    w.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    w.replace(QLatin1Char('%'), QLatin1String("\\%"));
    w.replace(QLatin1Char('_'), QLatin1String("\\_"));
    // An empty text gives %%, which fits every name that is not null.
    return QLatin1Char('%') + w + QLatin1Char('%');
}

// Builds the statement from the filter's switches alone. The typed texts enter later as
// parameters, whose patterns OdswiezListeJednostek prepares and przedOtwarciemListy binds.
QStringList TListaJednostek::TekstListyJednostek(const Filtr &f)
{
    QStringList l;
    l << QStringLiteral(" select * from JBObs ");
    // The macro %jednostki is replaced at each open by the rights condition or by nothing, so a
    // change of rights takes effect without building the statement again.
    l << QStringLiteral(" where (ROK=:ROK) and (OKRES=:OKRES) %jednostki ");
    // The typed texts are parameters, never part of the statement.
    if (f.wNazwie)
        l << QStringLiteral(" AND UPPER(NAZWA) LIKE :FILTR_NAZWA ESCAPE '\\' ");
    if (f.wSkroconej)
        l << QStringLiteral(" AND UPPER(NAZWA_S) LIKE :FILTR_SKROT ESCAPE '\\' ");
    // TYP_JB leads in each numbered order, so units of one kind stay together and the choice
    // affects the order within a kind. Any other number adds no ORDER BY, and the order is then up
    // to the database.
    switch (f.sortowanie) {
    case 0: l << QStringLiteral(" order by TYP_JB DESC , ID_JB "); break;
    case 1: l << QStringLiteral(" order by TYP_JB DESC , NAZWA "); break;
    case 2: l << QStringLiteral(" order by TYP_JB DESC , NAZWA_S "); break;
    default: break;
    }
    return l;
}

// Prepares every open of the unit list, also a plain reopen: first the rights macro, then the
// parameter names, then the values. The cast holds because this handler is attached to the
// session's unit query alone.
void TListaJednostek::przedOtwarciemListy(db::DataSet &ds)
{
    auto *q = static_cast<db::Query *>(&ds);
    ++m_pokolenieListy;
    // The rights filter: without "Wszystkie JB" only the units of the user's RIGHTJB
    // rows (the rights as the login and the last application of rights read them).
    const bool wszystkie = Users::WartoscUprawnienia(QStringLiteral("Uprawnienia"), QStringLiteral("Wszystkie JB"));
    if (q->macros().findMacro(QStringLiteral("jednostki")))
        q->macroByName(QStringLiteral("jednostki")).value =
            wszystkie ? QString() : QStringLiteral(" AND ID_JB IN (SELECT ID_JB FROM RIGHTJB WHERE USERID = :USERID_JB) ");
    // The names are collected from the expanded text, after the macro has its value; collected
    // earlier, :USERID_JB would be missing for a user with limited rights.
    q->params().updateNames(db::sql::paramNames(q->expandedSql()));
    auto ustaw = [q](const char *nazwa, const QString &wartosc) {
        // Which parameters exist depends on the filter and the rights, so one the statement does
        // not use is passed over.
        if (db::Param *p = q->params().findParam(QLatin1String(nazwa)))
            p->setAsString(wartosc);
    };
    ustaw("ROK", dmMainJB::RokSesji());
    ustaw("OKRES", dmMainJB::OkresSesji());
    ustaw("USERID_JB", Users::PodajIdUzytkownika());
    // These patterns were stored together with the statement, so a plain reopen repeats the last
    // search even if filtr has been changed since.
    ustaw("FILTR_NAZWA", m_wzorNazwy);
    ustaw("FILTR_SKROT", m_wzorSkrotu);
}

// Reads the JST list first, then the unit list with a newly built statement, and the current
// reports last, when the session record has reached its final unit.
void TListaJednostek::OdswiezListeJednostek()
{
    TdtmMainJB &s = m_sesja;
    const QString rok = dmMainJB::RokSesji();
    const QString okres = dmMainJB::OkresSesji();
    // The session record changes here up to twice (the JST, then the unit):
    // what hangs on it (the current reports, the period lists) follows once, at the end.
    const bool sesjaWlaczona = s.srcMemMain->enabled();
    // The earlier state is remembered because the caller may have turned the link off already; it
    // then stays off, and the reports are reopened directly below.
    s.srcMemMain->setEnabled(false);
    try {
        s.rxqrJstObs->close();
        s.rxqrJstObs->paramByName(QStringLiteral("ROK")).setAsString(rok);
        s.rxqrJstObs->paramByName(QStringLiteral("OKRES")).setAsString(okres);
        s.rxqrJstObs->open();
        s.srcJstObsDataChange();

        db::Query *q = s.rxqrJBObs;
        q->close();
        // Statement and patterns are replaced together while the list is closed; opening it then
        // binds the patterns to the new statement.
        q->setSql(TekstListyJednostek(filtr));
        m_wzorNazwy = WzorZawiera(filtr.nazwa);
        m_wzorSkrotu = WzorZawiera(filtr.skrocona);
        q->open();
    } catch (...) {
        // A failed open must not leave the session record cut off from what hangs on it.
        if (sesjaWlaczona)
            s.srcMemMain->setEnabled(true);
        throw;
    }

    db::Table *t = s.tblJBSprawAkt;
    if (sesjaWlaczona) {
        // Turning the record's links back on reads the current reports again.
        s.srcMemMain->setEnabled(true);
    } else if (t->active()) {
        // Controls are held back so that the grids do not show the closed table in between, and
        // they are released on the failing path as well. The open reads the headers again through
        // beforeOpen.
        t->disableControls();
        try {
            t->close();
            t->open();
        } catch (...) {
            t->enableControls();
            throw;
        }
        t->enableControls();
    }
    // The current reports of the session's unit open with the first unit
    // list: only the unit's rows are read.
    if (!t->active())
        t->open();
    if (s.IsInterbase())
        t->first();
}

// A closed or empty list counts as no group, so the balance sheet tab then hides the types meant
// for groups alone.
bool TListaJednostek::biezacaJestGrupa() const
{
    const db::Query *q = m_sesja.rxqrJBObs;
    return q->active() && !q->isEmpty() && tekst(*q, "TYP_JB") == QLatin1String("G");
}

// Stores the tab without rereading anything. The report filter uses it when rows are next tested,
// and zmianaJednostki uses it to decide whether a move in the list also changes the session's
// unit.
void TListaJednostek::UstawStrone(Strona s)
{
    m_strona = s;
}

void TListaJednostek::zmianaJednostki()
{
    db::Query *q = m_sesja.rxqrJBObs;
    // Signals that arrive while a change is still being carried out are dropped, as are those from
    // a list being edited.
    if (m_wZmianie || !q->active() || q->isEditing())
        return;
    // One change per row reached: a reopen counts as a new one, the repeated
    // signals of one move do not.
    const QString klucz = QString::number(m_pokolenieListy) + QLatin1Char('|') + QString::number(q->recNo())
        + QLatin1Char('|') + tekst(*q, "ID_JB") + QLatin1Char('|') + tekst(*q, "ID_JST");
    // In the third opening, row 5 with unit 12 and JST 1 gives "3|5|12|1". A second signal for the
    // same move builds the same text and stops here, while the same row after a reopen begins with
    // "4|" and passes.
    if (klucz == m_ostatniaZmiana)
        return;
    // Stored before the work begins, so a step that throws is not tried again by the next signal
    // for the same row.
    m_ostatniaZmiana = klucz;
    m_wZmianie = true;
    try {
        // Browsing on the unit list's own tab leaves the session's unit alone; there it changes on
        // a call of UstawJednostkeSesji.
        if (m_strona != Strona::WykazJednostek)
            ustawJednostkeSesji(true);
        // memTemp carries the number and name of the unit reached. Its record is created at the
        // first move and later edited only when the number differs, so nothing is posted
        // needlessly; a record someone is editing is left alone.
        db::MemTable *mem = m_sesja.memTemp;
        if (!q->isEmpty() && mem->active() && !mem->isEditing()) {
            const QVariant id = q->fieldByName(QStringLiteral("ID_JB")).value();
            if (mem->isEmpty()) {
                mem->append();
                mem->fieldByName(QStringLiteral("ID_JB")).setValue(id);
                mem->fieldByName(QStringLiteral("NazwaJedn")).setValue(tekst(*q, "NAZWA"));
                mem->post();
            } else if (mem->fieldByName(QStringLiteral("ID_JB")).value() != id) {
                mem->edit();
                mem->fieldByName(QStringLiteral("ID_JB")).setValue(id);
                mem->fieldByName(QStringLiteral("NazwaJedn")).setValue(tekst(*q, "NAZWA"));
                mem->post();
            }
        }
    } catch (...) {
        m_wZmianie = false;
        throw;
    }
    m_wZmianie = false;
    // The flag is already cleared, so a move made inside this callback is handled as a change of
    // its own. It is called for an empty list and on the unit list's tab as well.
    if (const auto poZmianie = uslugi().daj<UslugiSesji>().PoZmianieJednostki)
        poZmianie();
}

// Sets the session's unit whichever tab is shown, unlike a move in the list.
void TListaJednostek::UstawJednostkeSesji()
{
    ustawJednostkeSesji(true);
}

// Copies the current row's unit number and REGON parts into the session record; ID_JST stays as
// the session has it. An empty list writes nulls, so no unit remains set. A closed list leaves the
// old values, yet the record is still posted.
void TListaJednostek::ustawJednostkeSesji(bool powiadom)
{
    db::MemTable *s = m_sesja.MemMain;
    db::Query *q = m_sesja.rxqrJBObs;
    if (!s->active() || s->isEmpty())
        return;
    s->edit();
    if (q->active()) {
        const bool pusta = q->isEmpty();
        for (const char *pole : {"ID_JB", "REGON", "REGON_2"})
            s->fieldByName(QLatin1String(pole)).setValue(pusta ? QVariant() : q->fieldByName(QLatin1String(pole)).value());
    }
    // Posting the record reads the current reports of the unit again.
    s->post();
    if (!powiadom)
        return;
    // The callback runs before the signal, and both after the post, so listeners already find the
    // new unit in the session record.
    if (PoZmianieJednostki)
        PoZmianieJednostki();
    emit jednostkaSesjiZmieniona();
}

// The refresh passes through beforeRefresh and so renews the header maps too. A closed table stays
// closed.
void TListaJednostek::OdswiezBiezaceSprawozdania()
{
    db::Table *t = m_sesja.tblJBSprawAkt;
    if (t->active())
        t->refresh();
}

// Both numbers are kept because PrzywrocJednostke looks the row up by the pair. If there is no
// current row, nothing counts as remembered and the restore goes to its fallback.
void TListaJednostek::ZapamietajJednostke()
{
    db::Query *q = m_sesja.rxqrJBObs;
    m_zapamietano = q->active() && !q->isEmpty();
    m_zapamietaneJB = m_zapamietano ? q->fieldByName(QStringLiteral("ID_JB")).value() : QVariant();
    m_zapamietaneJST = m_zapamietano ? q->fieldByName(QStringLiteral("ID_JST")).value() : QVariant();
}

void TListaJednostek::PrzywrocJednostke()
{
    db::Query *q = m_sesja.rxqrJBObs;
    if (!q->active())
        return;
    // A remembered unit serves one restore: the flag falls before the search, so a second call
    // without a new ZapamietajJednostke takes the fallback.
    const bool bylo = m_zapamietano;
    m_zapamietano = false;
    // The moves are told to the window once, where they end.
    q->disableControls();
    try {
        // If nothing was remembered or the unit is no longer listed, the cursor goes to the first
        // row that is not a group: after two leading "G" rows it stops on the third. A list of
        // groups alone is run through to its end.
        if (!bylo || !q->locate(QStringLiteral("ID_JB;ID_JST"), QVariantList{m_zapamietaneJB, m_zapamietaneJST})) {
            q->first();
            while (!q->eof() && tekst(*q, "TYP_JB") == QLatin1String("G"))
                q->next();
        }
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
}

// ---- the JST's address data ------------------------------------------------------------------------

void TListaJednostek::OtworzDaneAdresowe()
{
    // The query is closed here without saving an edit under way; with data already open,
    // OdswiezDaneAdresowe is the way that keeps what was typed.
    db::MemTable *s = m_sesja.MemMain;
    rxqrJstDop->close();
    // Without a session record the parameter is -2, so the query can still be opened.
    rxqrJstDop->paramByName(QStringLiteral("ID_JST"))
        .setAsInteger(s->active() && !s->isEmpty() ? s->fieldByName(QStringLiteral("ID_JST")).asInteger() : -2);
    rxqrJstDop->open();
}

// Returns this object's own query, not a copy: the caller must not free it, and a later call for
// another unit or period changes its contents. The result is null without a session record, but an
// open, empty dataset when the unit has no row valid for the period.
const db::DataSet *TListaJednostek::DaneJednostki()
{
    db::MemTable *s = m_sesja.MemMain;
    if (!s->active() || s->isEmpty())
        return nullptr;
    const int idJb = s->fieldByName(QStringLiteral("ID_JB")).asInteger();
    const int idJst = s->fieldByName(QStringLiteral("ID_JST")).asInteger();
    const QDate koniec = uOkresy::KoniecOkresu(dmMainJB::RokSesji(), dmMainJB::OkresSesji());
    db::Query *q = rxqrJBDopAkt;
    // The open result is reused while unit, JST and last day of the period are unchanged, so
    // repeated reads for one printout do not repeat the query.
    const bool aktualne = q->active() && q->paramByName(QStringLiteral("ID_JB")).asInteger() == idJb
        && q->paramByName(QStringLiteral("ID_JST")).asInteger() == idJst
        && q->paramByName(QStringLiteral("DKON")).value().toDate() == koniec;
    if (!aktualne) {
        // The new parameters are not set here; beforeOpen takes them from the same session record.
        q->close();
        q->open();
    }
    return q;
}

// Ends an edit under way by saving it; the query stays open.
void TListaJednostek::ZapiszDaneAdresowe()
{
    if (rxqrJstDop->active())
        rxqrJstDop->checkBrowseMode();
}

void TListaJednostek::OdswiezDaneAdresowe()
{
    if (!rxqrJstDop->active())
        return;
    // Saving has to come before the reopening, because OtworzDaneAdresowe closes the query.
    rxqrJstDop->checkBrowseMode();
    OtworzDaneAdresowe();
}

void TListaJednostek::ZamknijDaneAdresowe()
{
    if (!rxqrJstDop->active())
        return;
    // What was typed is kept, not dropped with the closing.
    rxqrJstDop->checkBrowseMode();
    rxqrJstDop->close();
}

// ---- the current reports -----------------------------------------------------------------------------

bool TListaJednostek::PrzyjmijTyp(Strona s, const QString &typ, bool grupa)
{
    using PrzyciskiGlowne::Zakladka;
    // A declared type goes to the tab of its launcher, a group-only one (the
    // combined balance sheet) nowhere else and with a unit group alone; a code
    // with no launcher (a part or a form-less report, a historic balance
    // sheet "BIL?" no family declares) goes by its letters.
    const OpisTypuSprawozdania *opis = nullptr;
    // Set only together with opis, so a branch that has found a launcher may read opis. If the
    // launcher's name leads to none, this stays null and the letters of the code decide.
    const PrzyciskiGlowne::Przycisk *przycisk = nullptr;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.kod == typ && !o.przycisk.isEmpty()) {
            opis = &o;
            przycisk = PrzyciskiGlowne::Znajdz(o.przycisk);
            break;
        }
    const auto naZakladce = [&](Zakladka z) { return przycisk && przycisk->zakladka == z; };
    using J = OpisTypuSprawozdania::Jednostki;
    switch (s) {
    case Strona::Sprawozdania:
        // Searching anywhere in the code, not just at its start, also keeps "PRB" codes out; they
        // belong to the public debt tab.
        return przycisk ? naZakladce(Zakladka::Sprawozdania)
                        : !typ.contains(QLatin1String("RB")) && !typ.contains(QLatin1String("BIL"));
    case Strona::Rb3x:
        // Only the beginning counts here, so a "PRB" code does not slip in among the "RB" ones.
        return przycisk ? naZakladce(Zakladka::Rb3x) : typ.startsWith(QLatin1String("RB"));
    case Strona::DlugPubliczny:
        return przycisk ? naZakladce(Zakladka::DlugPubliczny) : typ.startsWith(QLatin1String("PRB"));
    case Strona::WysylkaImport:
        // Types for groups alone are left out whatever unit is current, and codes with "BIL"
        // likewise when they have no launcher.
        return przycisk ? opis->jednostki != J::TylkoGrupy : !typ.contains(QLatin1String("BIL"));
    case Strona::Zarzadzanie:
        return true;
    case Strona::Bilans:
        // Without a launcher the first test fails and opis is not read. A ZGrupami type passes for
        // every unit, a TylkoGrupy type only when grupa is true, and the remaining types only when
        // it is false.
        return naZakladce(Zakladka::Bilans)
            && (opis->jednostki == J::ZGrupami || (opis->jednostki == J::TylkoGrupy) == grupa);
    default:
        return true;
    }
}

// A plan row takes precedence over the name of a part; with neither, the type's name stands alone.
QString TListaJednostek::PelnaNazwa(const QString &typ, const QString &nazwaTypu, const Plan *plan,
                                    const QString &nazwaCzastki)
{
    if (plan) {
        using P = OpisTypuSprawozdania::Plan;
        const P rodzajPlanu = TypySprawozdan::PlanTypu(typ);
        // A type named "Rb-50" with val1 "2", dzial "801", rozdzial "80101" and val2 "dotacja"
        // gives "Rb-50 S-2 D-801 R-80101 dotacja".
        if (rodzajPlanu == P::Klasyfikacja)
            return nazwaTypu + QStringLiteral(" S-") + plan->val1 + QStringLiteral(" D-") + plan->dzial + QStringLiteral(" R-")
                + plan->rozdzial + QLatin1Char(' ') + plan->val2;
        if (rodzajPlanu == P::DochodyWlasne)
            return nazwaTypu + QStringLiteral(" D-") + plan->dzial + QStringLiteral(" R-") + plan->rozdzial;
        if (rodzajPlanu == P::Tytul)
            return nazwaTypu + QStringLiteral(" Grupa: ") + plan->val1;
        // Taken for every kind of plan not named above.
        return nazwaTypu + QStringLiteral(" Część: ") + plan->val1;
    }
    if (!nazwaCzastki.isEmpty())
        return nazwaTypu + QLatin1Char(' ') + nazwaCzastki;
    return nazwaTypu;
}

void TListaJednostek::wczytajNaglowki()
{
    // All four maps are emptied before the session is checked, so without a session record no row
    // can show data of the previous unit.
    m_naglowki.clear();
    m_plany.clear();
    m_nazwyTypow.clear();
    m_czastki.clear();
    db::MemTable *s = m_sesja.MemMain;
    if (!s->active() || s->isEmpty())
        return;
    db::Database *baza = m_sesja.DB_JB.get();
    // The headers, plan rows and type names of the unit's current reports, in one reading.
    db::Query q(nullptr, baza);
    // The outer joins keep a report that has no header, plan row or type name. H_IDSPRAW and
    // P_PODTYP come from the joined tables, so a null there tells that the header or plan is
    // missing, even though the report row itself holds a number.
    q.setSql(QStringList{
        QStringLiteral("SELECT a.TYPSPR, a.IDSPRAW, a.PODTYP, t.NAZWAS,"),
        QStringLiteral("  h.IDSPRAW AS H_IDSPRAW, h.WERSJA, h.DATAZAK, h.DATAWYSLANIA, h.COUNTB, h.COUNTO, h.COUNTI, h.UWAGI, h.DOPOPR,"),
        QStringLiteral("  p.PODTYP AS P_PODTYP, p.DZIAL, p.ROZDZIAL, p.VAL1, p.VAL2"),
        QStringLiteral("FROM JBSPRAWAKT a"),
        QStringLiteral("LEFT JOIN JBSPRAWOZD h ON h.IDSPRAW = a.IDSPRAW"),
        QStringLiteral("LEFT JOIN JBSPRAWPLAN p ON p.PODTYP = a.PODTYP AND a.PODTYP >= 1"),
        QStringLiteral("LEFT JOIN S_TYPSPR t ON t.TYPSPR = a.TYPSPR"),
        QStringLiteral("WHERE a.ID_JB = :ID_JB AND a.ID_JST = :ID_JST AND a.ROK = :ROK AND a.OKRES = :OKRES AND a.OKRES2 = :OKRES2"),
    });
    q.paramByName(QStringLiteral("ID_JB")).setAsInteger(s->fieldByName(QStringLiteral("ID_JB")).asInteger());
    q.paramByName(QStringLiteral("ID_JST")).setAsInteger(s->fieldByName(QStringLiteral("ID_JST")).asInteger());
    q.paramByName(QStringLiteral("ROK")).setAsString(s->fieldByName(QStringLiteral("ROK")).asString());
    q.paramByName(QStringLiteral("OKRES")).setAsString(s->fieldByName(QStringLiteral("OKRES")).asString());
    q.paramByName(QStringLiteral("OKRES2")).setAsInteger(s->fieldByName(QStringLiteral("Okres2")).asInteger());
    q.open();
    // The fields are looked up once before the loop; the references follow the query's current
    // row.
    const db::Field &typ = q.fieldByName(QStringLiteral("TYPSPR"));
    const db::Field &nazwaTypu = q.fieldByName(QStringLiteral("NAZWAS"));
    const db::Field &id = q.fieldByName(QStringLiteral("H_IDSPRAW"));
    const db::Field &wersja = q.fieldByName(QStringLiteral("WERSJA"));
    const db::Field &dataZak = q.fieldByName(QStringLiteral("DATAZAK"));
    const db::Field &dataWysl = q.fieldByName(QStringLiteral("DATAWYSLANIA"));
    const db::Field &b = q.fieldByName(QStringLiteral("COUNTB"));
    const db::Field &o = q.fieldByName(QStringLiteral("COUNTO"));
    const db::Field &i = q.fieldByName(QStringLiteral("COUNTI"));
    const db::Field &uwagi = q.fieldByName(QStringLiteral("UWAGI"));
    const db::Field &doPopr = q.fieldByName(QStringLiteral("DOPOPR"));
    const db::Field &podtyp = q.fieldByName(QStringLiteral("P_PODTYP"));
    for (q.first(); !q.eof(); q.next()) {
        // Several reports of one type put in the same name again, which simply replaces the entry.
        m_nazwyTypow.insert(typ.asString(), nazwaTypu.asString());
        if (!id.isNull()) {
            Naglowek n;
            n.wersja = wersja.asInteger();
            n.dataZak = dataZak.value();
            n.dataWyslania = dataWysl.value();
            n.countB = b.asInteger();
            n.countO = o.asInteger();
            n.countI = i.asInteger();
            n.uwagi = uwagi.asString();
            n.doPopr = doPopr.asString();
            m_naglowki.insert(id.asInteger(), n);
        }
        if (!podtyp.isNull())
            m_plany.insert(podtyp.asInteger(), Plan{tekst(q, "DZIAL"), tekst(q, "ROZDZIAL"), tekst(q, "VAL1"), tekst(q, "VAL2")});
    }
    // The names of parts are read only when the setting is on; liczPolaSprawozdan checks the same
    // setting before it uses them.
    if (Konfiguracja().Czastkowe) {
        db::Query c(nullptr, baza);
        c.setSql(QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST"));
        c.open();
        for (c.first(); !c.eof(); c.next())
            m_czastki.insert(c.fieldByName(QStringLiteral("CZAST")).asInteger(), tekst(c, "NAZWA"));
    }
}

// Fills one row from the maps and runs no query of its own. The names are set for every row, the
// fields from the header only where a header was read.
void TListaJednostek::liczPolaSprawozdan(db::DataSet &ds)
{
    const QString typ = tekst(ds, "TYPSPR");
    const QString nazwaTypu = m_nazwyTypow.value(typ);
    ds.fieldByName(QStringLiteral("LTypSpraw")).setValue(nazwaTypu);

    const int podtyp = ds.fieldByName(QStringLiteral("PODTYP")).asInteger();
    // The end iterator stands for "no plan", be it a PODTYP below 1 or one without a plan row.
    // Only then is the name of the part looked up.
    const auto plan = podtyp >= 1 ? m_plany.constFind(podtyp) : m_plany.cend();
    QString czastka;
    if (plan == m_plany.cend() && Konfiguracja().Czastkowe)
        czastka = m_czastki.value(ds.fieldByName(QStringLiteral("CZAST")).asInteger());
    ds.fieldByName(QStringLiteral("PelnaNazwa"))
        .setValue(PelnaNazwa(typ, nazwaTypu, plan == m_plany.cend() ? nullptr : &*plan, czastka));

    const db::Field &idSpraw = ds.fieldByName(QStringLiteral("IDSPRAW"));
    const auto n = idSpraw.isNull() ? m_naglowki.cend() : m_naglowki.constFind(idSpraw.asInteger());
    // Without a header, the status, version, counts, remarks and dispatch fields are not set.
    if (n == m_naglowki.cend())
        return;
    QString status, wersja;
    // A negative version gives "Brak" in both columns, 0 gives "Pierwotne" and 2 gives "Korekta
    // 2". The status otherwise depends on the approval date alone, not on the version.
    if (n->wersja < 0) {
        status = wersja = QStringLiteral("Brak");
    } else {
        status = poGranicy(n->dataZak) ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
        wersja = n->wersja == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta ") + QString::number(n->wersja);
    }
    ds.fieldByName(QStringLiteral("StatusSpraw")).setValue(status);
    ds.fieldByName(QStringLiteral("WersjaSl")).setValue(wersja);
    // An old placeholder such as 1899-12-30 does not count as a dispatch, and the column stays
    // empty instead of showing it.
    const bool wyslane = poGranicy(n->dataWyslania);
    ds.fieldByName(QStringLiteral("DataWysl")).setValue(wyslane ? n->dataWyslania : QVariant());
    ds.fieldByName(QStringLiteral("CountB")).setValue(n->countB);
    ds.fieldByName(QStringLiteral("CountO")).setValue(n->countO);
    ds.fieldByName(QStringLiteral("CountI")).setValue(n->countI);
    ds.fieldByName(QStringLiteral("Uwagi")).setValue(n->uwagi);
    // Remarks of nothing but white space set no mark.
    ds.fieldByName(QStringLiteral("bUwaga")).setValue(n->uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
    ds.fieldByName(QStringLiteral("bDoPopr")).setValue(n->doPopr == QLatin1String("T") ? QStringLiteral("Tak") : QString());
    // The dispatch date decides first; PRZEKAZ matters only for a report not yet sent, where "1"
    // means it still has to go and anything else that dispatch does not apply.
    QString wysylka;
    if (wyslane)
        wysylka = QStringLiteral("Wysłane");
    else if (tekst(ds, "PRZEKAZ").trimmed() == QLatin1String("1"))
        wysylka = QStringLiteral("Nie wysłane");
    else
        wysylka = QStringLiteral("Nie dotyczy");
    ds.fieldByName(QStringLiteral("Wysylka")).setValue(wysylka);
}

// ---- the unit routines --------------------------------------------------------------------------------

namespace dmMainJB {

// Gives null without a session module. Otherwise it returns the module's existing child or creates
// one, so the first call from anywhere also prepares the lists. The module owns the result, and
// callers must not delete it.
TListaJednostek *ListaJednostek()
{
    TdtmMainJB *m = dtmMainJB();
    if (!m)
        return nullptr;
    if (auto *l = m->findChild<TListaJednostek *>(nazwaObiektu, Qt::FindDirectChildrenOnly))
        return l;
    // The constructor sets the parent and the object name, and by these the next call finds this
    // object.
    return new TListaJednostek(*m);
}

// Does nothing when there is no session module, as does UstawJednostkeSesji below.
void OdswiezListeJednostek()
{
    if (TListaJednostek *l = ListaJednostek())
        l->OdswiezListeJednostek();
}

void UstawJednostkeSesji()
{
    if (TListaJednostek *l = ListaJednostek())
        l->UstawJednostkeSesji();
}

} // namespace dmMainJB

void ZarejestrujDaneJednostkiWydrukow()
{
    // The list is looked up at each call and not captured, so printing gets the unit of that
    // moment and holds no pointer to an object that may be gone. Null means there is no session
    // module or no session record.
    uslugi().daj<UslugiDruku>().WierszJednostki = []() -> const db::DataSet * {
        TListaJednostek *l = dmMainJB::ListaJednostek();
        return l ? l->DaneJednostki() : nullptr;
    };
}
