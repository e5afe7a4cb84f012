/*
 * Serves report forms with the in-memory tables and queries of a report, and moves rows between
 * them and the database through helper objects built for each call. The header versions are loaded
 * first, then the rows of one version; a save hands over the save count remembered at loading, so
 * that a version saved elsewhere meanwhile is refused. What differs between kinds of report is
 * left to the family object given to the constructor. Database errors are mostly caught here and
 * kept as text in m_blad, while the caller gets false, 0 or -1. The functions at the end count the
 * users of a shared module and keep track of the current one.
 */
#include "reports/framework/dmSprawJB.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/uTypySpr.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/PlanyPoprzednie.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/SlownikiKlasyfikacji.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/ZapisywalnePola.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/PrzerwaneZatwierdzenie.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/dbui/ErrorText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ScreenCursor.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The reason of a save the broken server connection stopped (the
// connection is still broken, or could not be opened anew) says what
// became of it: nothing of it is stored, and the form keeps what was typed
// for the next save.
QString przerwanyZapis(const db::Database *baza, const QString &powod)
{
    // The prefix is added only when the connection is lost. Any other failure, such as a refused
    // save, keeps its reason unchanged, and so does a module without a database.
    if (!baza || !baza->connectionLost())
        return powod;
    return QStringLiteral("Sprawozdanie nie zostało zapisane; dane wprowadzone w formularzu pozostały w nim.\r\n") + powod;
}

// Null and the empty string both count as nothing chosen; a text of spaces does not.
bool pustyParametrSprawozdania(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// The static is created at first use. Being a QPointer it turns null when the module is deleted
// elsewhere, so dtmSprawJB() then returns null and not a dangling pointer.
QPointer<TdtmSprawJB> &biezacyModul()
{
    static QPointer<TdtmSprawJB> modul;
    return modul;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------------

TdtmSprawJB::TdtmSprawJB(QObject *owner, const KontekstSesji *kontekst) : TdtmSprawJB(owner, nullptr, kontekst) {}

// The context is kept as a pointer, so it must outlive the module; null selects the program's own
// session. The family is owned, and its tables are created only after the common components.
// DrukujPodpisy is copied once here, so a later change in the session does not reach it by itself.
TdtmSprawJB::TdtmSprawJB(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina, const KontekstSesji *kontekst)
    : ui::DataModule(owner), m_kontekst(kontekst), m_rodzina(std::move(rodzina))
{
    setObjectName(QStringLiteral("dtmSprawJB"));
    utworzSkladniki();
    if (m_rodzina)
        utworzPamiecRodziny();
    DrukujPodpisy = Kontekst().DrukujPodpisy;
}

// Creates the components common to all families and gives each its object name. No database is set
// here, so this step needs no connection; the code that opens a query supplies one. The memory
// tables get their field definitions from the helper classes that later fill them.
void TdtmSprawJB::utworzSkladniki()
{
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
    auto pamiec = [this](const char *nazwa, const QVector<db::FieldDef> &pola) {
        auto *m = new db::MemTable(this);
        m->setObjectName(QString::fromLatin1(nazwa));
        m->addFieldDefs(pola);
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
    // JB_SPRAWOZD is left out on purpose of this loop's effect: only these two tables pass through
    // TabelaAfterOpen when they open.
    for (db::Table *t : {tblJBSprawAkt, TblZap})
        t->afterOpen = [this](db::DataSet &ds) { TabelaAfterOpen(ds); };

    MemSprawozd = pamiec("MemSprawozd", NaglowkiSprawozdan::PolaNaglowkow());
    MemSprawozd->createTable();
    // The version id is the key by which rows, save counts and signatures are found, so a bound
    // control must not change it. Code that rewrites a header row, as WczytajNaglowekJednostki
    // does, holds a ZapisywalnePola meanwhile.
    MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).setReadOnly(true);
    SrcSpraw = zrodlo("SrcSpraw", MemSprawozd);

    rxqrJBSprawPlan = zapytanie("rxqrJBSprawPlan");
    // The plan name is not a column of the plan table: obliczNazwePlanu fills it for each row as
    // the row is calculated. The field has to be added before the query is first opened.
    rxqrJBSprawPlan->addField(QStringLiteral("CZBNazwa"), db::FieldType::String, 252, db::FieldKind::Calculated);
    rxqrJBSprawPlan->onCalcFields = [this](db::DataSet &ds) { obliczNazwePlanu(ds); };
    SrcSprawPlan = zrodlo("SrcSprawPlan", rxqrJBSprawPlan);

    JBSPRAWOZDpodpisy = zapytanie("JBSPRAWOZDpodpisy");
    JBSPRAWOZDpodpisy->setRequestLive(true);
    JBSPRAWOZDpodpisy->setUpdateTable(QStringLiteral("JBSPRAWOZDPODPISY"));
    MemSprawozdPodpisy = pamiec("MemSprawozdPodpisy", DodatkiSprawozdania::PolaPodpisow());
    JBDOP = zapytanie("JBDOP");
    MemSprawozdparams = pamiec("MemSprawozdparams", DodatkiSprawozdania::PolaParametrow());

    rxqrUwagi = zapytanie("rxqrUwagi");
    MemUwagi = pamiec("MemUwagi", DodatkiSprawozdania::PolaUwag());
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
        // A query without a DZIAL parameter is left alone, so one handler can serve both lists. A
        // section already chosen is kept as well.
        if (db::Param *p = q.params().findParam(QStringLiteral("DZIAL")); p && pustyParametrSprawozdania(p->value()))
            p->setValue(QStringLiteral("000"));
    };
    rxqrS_Rozdz->beforeOpen = rozdzialyPrzedOtwarciem;
    rxqrS_GRPAR->beforeOpen = rozdzialyPrzedOtwarciem;
}

// Builds the tables the family asks for and indexes each under its exact name and under its
// upper-case name. Names that differ only in letter case would share one entry in the second
// index, the later one replacing the earlier. A data source is made only where the layout names
// one, and is then found both by table and by name.
void TdtmSprawJB::utworzPamiecRodziny()
{
    for (const RodzinaSprawozdan::Tabela &t : m_rodzina->UkladPamieci()) {
        auto *m = new db::MemTable(this);
        m->setObjectName(t.nazwa);
        m->addFieldDefs(t.pola);
        m_pamiec.insert(t.nazwa, m);
        m_pamiecWielkimi.insert(t.nazwa.toUpper(), m);
        if (!t.zrodlo.isEmpty()) {
            auto *s = new db::DataSource(this, m);
            s->setObjectName(t.zrodlo);
            m_zrodlaPamieci.insert(m, s);
            m_zrodlaPoNazwie.insert(t.zrodlo, s);
        }
    }
}

TdtmSprawJB::~TdtmSprawJB()
{
    MemSprawozdPodpisy->close();
}

// ---- context, family, collaborators -------------------------------------------------------------------

KontekstSesji TdtmSprawJB::Kontekst() const
{
    // With no context given, the program's session is asked anew at each call, so two calls may
    // see different units or periods. Methods that need several values from it take one copy and
    // read them all from that.
    return m_kontekst ? *m_kontekst : KontekstSesjiProgramu();
}

db::Database *TdtmSprawJB::BazaSprawozdan() const
{
    return m_kontekst ? m_kontekst->DBi_JB : Kontekst().DBi_JB;
}

db::Database *TdtmSprawJB::BazaSlownikow() const
{
    return m_kontekst ? m_kontekst->DB_JB : Kontekst().DB_JB;
}

// Unlike BazaSprawozdan, which may return null, this one throws when there is no database. The
// helper factories below take their database from here, so they never build a helper on a null
// one.
db::Database &TdtmSprawJB::bazaSprawozdan() const
{
    db::Database *b = BazaSprawozdan();
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    return *b;
}

db::Database &TdtmSprawJB::bazaSlownikow() const
{
    db::Database *b = BazaSlownikow();
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak bazy danych słowników."));
    return *b;
}

// A module without a family can still handle headers, signatures and plans. Only the operations on
// the family's rows come here, and they end with the given reason, which the public methods turn
// into m_blad.
RodzinaSprawozdan &TdtmSprawJB::rodzina(const char *powod) const
{
    if (!m_rodzina)
        throw EAbstractError(QString::fromUtf8(powod));
    return *m_rodzina;
}

db::MemTable *TdtmSprawJB::Pamiec(const QString &nazwa) const
{
    return m_pamiec.value(nazwa, nullptr);
}

// Both the stored names and the one asked for are upper-cased, so "MemAbc" and "memabc" find the
// same table. Pamiec above needs the exact spelling; both return null for an unknown name.
db::MemTable *TdtmSprawJB::PamiecBezWielkosciLiter(const QString &nazwa) const
{
    return m_pamiecWielkimi.value(nazwa.toUpper(), nullptr);
}

db::DataSource *TdtmSprawJB::Zrodlo(const db::MemTable *tabela) const
{
    return m_zrodlaPamieci.value(tabela, nullptr);
}

// Built anew for each use, so that it carries the read mode, the form variant and the plan rows as
// they stand at the call. Keeping the result across a change of mode or plan would leave it with
// old values.
WierszeSprawozdania TdtmSprawJB::Wiersze() const
{
    return WierszeSprawozdania(bazaSprawozdan(), {.tryb = trybOdczytu(),
                                                  .noweFormularzeN = noweFormularzeN(),
                                                  .plan = WierszeSprawozdania::Plan::Z(*rxqrJBSprawPlan)});
}

DodatkiSprawozdania TdtmSprawJB::Dodatki() const
{
    return DodatkiSprawozdania(bazaSprawozdan(), trybOdczytu());
}

NaglowkiSprawozdan TdtmSprawJB::Naglowki() const
{
    return NaglowkiSprawozdan(bazaSprawozdan());
}

SlownikiKlasyfikacji TdtmSprawJB::Slowniki() const
{
    const KontekstSesji k = Kontekst();
    return SlownikiKlasyfikacji(bazaSlownikow(), k.DKON, k.TYPJST);
}

PlanyPoprzednie TdtmSprawJB::Plany() const
{
    const KontekstSesji k = Kontekst();
    return PlanyPoprzednie(bazaSprawozdan(), bazaSlownikow(), k.DKON, k.TYPJST);
}

// Adds in whole grosze to keep binary rounding errors from piling up: with SumaKwot 12.34 and 66
// grosze, 1234 + 66 = 1300, which gives 13.00. Zero leaves the sum untouched.
void TdtmSprawJB::DodajDoSumyKwot(qint64 grosze)
{
    if (grosze != 0)
        SumaKwot = double(std::llround(SumaKwot * 100.0) + grosze) / 100.0;
}

void TdtmSprawJB::ustawBlad(const std::exception &e)
{
    m_blad = db::errorText(e);
}

// Common ending of the writers that a family may call during a save. Besides the reason it raises
// m_bladZapisu while a transaction is open, so the owner of the transaction notices the failure
// even if the family ignores the returned false. It returns false so that a handler can end with
// it.
bool TdtmSprawJB::bladZapisu(const std::exception &e)
{
    ustawBlad(e);
    const db::Database *baza = BazaSprawozdan();
    m_bladZapisu = baza && baza->inTransaction();
    return false;
}

// The newer forms apply from 2008-01-01 inclusive: a date of 2007-12-31 gives false, the next day
// true. A session without a valid date is treated as the newer case.
bool TdtmSprawJB::noweFormularzeN() const
{
    const QDate k = Kontekst().DKON;
    return !k.isValid() || k >= QDate(2008, 1, 1);
}

// The id of the header row the memory table stands on; 0 when the table is closed or empty. It
// follows the cursor, so moving to another version changes what the "current" methods work on.
int TdtmSprawJB::biezacyIdSpraw() const
{
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return 0;
    return MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
}

// The variant for operations that cannot go on without a version: it leaves a reason in m_blad
// when there is none. Callers should clear the old reason before this call, not after it.
int TdtmSprawJB::wczytanyIdSpraw()
{
    const int id = biezacyIdSpraw();
    if (id <= 0) {
        ustawBlad(QStringLiteral("Brak wczytanego nagłówka sprawozdania."));
        return 0;
    }
    return id;
}

// Only -2 stands for the current version. Other values, 0 and -1 included, are passed on as they
// are.
int TdtmSprawJB::idSprawLubBiezacy(int IDSPRAW) const
{
    return IDSPRAW == -2 ? biezacyIdSpraw() : IDSPRAW;
}

// The unit and period come from the session, not from the header in memory. A PODTYP of -1 is a
// request to take the subtype from the open plan, which ustalonyPodtyp resolves later.
KluczSprawozdania TdtmSprawJB::kluczBiezacy(const QString &TYPSPR, int CZAST, int PODTYP) const
{
    const KontekstSesji k = Kontekst();
    return {.ID_JST = k.ID_JST,
            .ID_JB = k.ID_JB,
            .okres = k.okres(),
            .TYPSPR = TYPSPR,
            .PODTYP = PODTYP,
            .CZAST = CZAST};
}

// Replaces only -1; an explicit subtype, 0 included, is kept. The result may still be -1 when the
// type needs a plan and no plan row of that type is open.
KluczSprawozdania TdtmSprawJB::ustalonyPodtyp(KluczSprawozdania klucz)
{
    if (klucz.PODTYP == -1)
        klucz.PODTYP = PodtypPlanu(klucz.TYPSPR);
    return klucz;
}

// Needs three things together: the general right to modify, the right to this report type or to
// all reports, and access to the unit. When the session supplies no function for asking about
// either kind of right, the answer is no.
bool TdtmSprawJB::mozeModyfikowac(const QString &typ, int idJb) const
{
    const KontekstSesji k = Kontekst();
    if (!k.MaUprawnienie || !k.MaDostepDoJB)
        return false;
    const QString u = QStringLiteral("Uprawnienia");
    return k.MaUprawnienie(u, QStringLiteral("Modyfikacja"))
        && (k.MaUprawnienie(u, QStringLiteral("Wszystkie sprawozdania"))
            || k.MaUprawnienie(QStringLiteral("Sprawozdania"), typ))
        && k.MaDostepDoJB(idJb);
}

// ---- the family's rows ------------------------------------------------------------------------------

bool TdtmSprawJB::Wczytaj(const QString &typ, int IDSPRAW)
{
    // The steps below store the reason of a failure in m_blad, so the one from an earlier call has
    // to go first. In buffer mode, or for an id that is not positive, no save count is recorded.
    wyczyscBlad();
    try {
        RodzinaSprawozdan &r = rodzina("Wczytywanie wierszy nie jest określone dla tego modułu sprawozdań.");
        // The count is read before the rows: a save that comes between the
        // two makes this module's next save refused, never lost.
        if (!TrybBufora && IDSPRAW > 0)
            m_licznikiZmian.insert(IDSPRAW, Naglowki().licznikZmian(IDSPRAW));
        r.Wczytaj(*this, typ, IDSPRAW);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

RodzinaSprawozdan &TdtmSprawJB::rodzinaZapisu() const
{
    return rodzina("Zapis wierszy nie jest określony dla tego modułu sprawozdań.");
}

// Lets the family's exceptions through, since the caller owns the transaction and must give it up.
// The family is looked up before the busy cursor appears.
void TdtmSprawJB::zapiszRodziny(int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    RodzinaSprawozdan &r = rodzinaZapisu();
    ui::BusyCursor klepsydra;
    r.Zapisz(*this, IDSPRAW, LiczSume, klucz);
}

// Saves one version as a whole: it opens or joins a transaction, refuses an approved version,
// writes the save count and then has the family write its rows. The new count goes into
// m_licznikiZmian only after the commit, so after a failed save the next attempt still compares
// with the count that was loaded. On false the reason is in m_blad.
bool TdtmSprawJB::ZapiszWTransakcji(int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    // A save of the version whose commit broke: the next one builds on what it stored.
    rozstrzygnijPrzerwanyZapis(IDSPRAW);
    // Assumed to be our own until the transaction says otherwise, so an error before it starts
    // does not leave m_bladZapisu raised for an outer owner that does not exist.
    bool wlasna = true;
    PrzerwanyZapis zapis;
    try {
        // Called only for its exception: a module without a family fails here, before a
        // transaction is opened.
        rodzinaZapisu();
        db::Database &baza = bazaSprawozdan();
        TransakcjaSprawozdan t(&baza);
        wlasna = t.wlasna();
        NaglowkiSprawozdan naglowki(baza);
        // Asked of the database inside the transaction. ZapiszBiezace looks only at the header in
        // memory, and another workstation may have approved the version since that was loaded.
        if (naglowki.wersjaZatwierdzona(IDSPRAW)) {
            ustawBlad(QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zapisać zmian."));
            return false;
        }
        const auto wczytany = m_licznikiZmian.constFind(IDSPRAW);
        const int licznik = naglowki.zapiszZmiane(
            IDSPRAW, wczytany == m_licznikiZmian.cend() ? std::nullopt : std::optional<int>(*wczytany));
        // The transaction that wrote the count, to ask after it should its commit break.
        zapis.licznik = licznik;
        // A joined transaction is committed later by its owner, so only our own one is worth
        // identifying. The handler below records a broken save only when it has a number above
        // zero to ask about.
        if (wlasna && baza.isServer())
            zapis.transakcja = naglowki.biezacaTransakcja();
        // Cleared just before the family writes, so that the check afterwards sees failures of
        // this pass only and not one left by an earlier call.
        m_bladZapisu = false;
        zapiszRodziny(IDSPRAW, LiczSume, klucz);
        if (m_bladZapisu) {
            // A writer the family called failed and the family went on.
            if (m_blad.isEmpty())
                ustawBlad(QStringLiteral("Nie udało się zapisać sprawozdania."));
            ustawBlad(przerwanyZapis(BazaSprawozdan(), m_blad));
            m_bladZapisu = !wlasna;   // an outer owner must roll back too
            return false;
        }
        t.zatwierdz();
        m_licznikiZmian.insert(IDSPRAW, licznik);
        return true;
    } catch (const db::ECommitOutcomeUnknown &e) {
        // This handler has to stand before the general one, because the type is itself a
        // std::exception. The commit may or may not have reached the server, so neither result may
        // be reported until the server has been asked.
        if (zapis.transakcja > 0)
            m_przerwaneZapisy.insert(IDSPRAW, zapis);
        return poPrzerwanymZatwierdzeniu(IDSPRAW, e);
    } catch (const std::exception &e) {
        ustawBlad(e);
        ustawBlad(przerwanyZapis(BazaSprawozdan(), m_blad));
        m_bladZapisu = !wlasna;
        return false;
    }
}

// Has three answers: true when the broken save was stored, false when it was not, and no value
// when nothing is pending or the server cannot be asked. In that last case the entry stays for a
// later attempt. Once an answer is known the entry is removed, so it is settled only once.
std::optional<bool> TdtmSprawJB::rozstrzygnijPrzerwanyZapis(int IDSPRAW)
{
    const auto it = m_przerwaneZapisy.constFind(IDSPRAW);
    if (it == m_przerwaneZapisy.cend())
        return std::nullopt;
    const PrzerwanyZapis zapis = *it;
    bool zapisany = false;
    try {
        // Read on the connection opened anew (the read waits for the server).
        zapisany = Naglowki().zapisanaPrzez(IDSPRAW, zapis.transakcja);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    m_przerwaneZapisy.remove(IDSPRAW);
    // Stored: the rows in memory are those of the count it wrote.
    if (zapisany)
        m_licznikiZmian.insert(IDSPRAW, zapis.licznik);
    return zapisany;
}

// Returns true only when the server confirmed that the save is stored; the user is told so, as the
// connection did break. Otherwise the reason separates "not stored" from "not known". A recorded
// save that is still unknown is asked about again by the next ZapiszWTransakcji of the same
// version, before it writes.
bool TdtmSprawJB::poPrzerwanymZatwierdzeniu(int IDSPRAW, const std::exception &)
{
    const db::Database *baza = BazaSprawozdan();
    const QString serwer = db::serverOfPath(baza ? baza->settings().path : QString());
    const std::optional<bool> zapisany = rozstrzygnijPrzerwanyZapis(IDSPRAW);
    if (zapisany && *zapisany) {
        ui::dialogs().messageDialog(
            ui::DialogKind::Information,
            QStringLiteral("Sprawozdanie zostało zapisane.\r\nPołączenie z serwerem bazy danych (%1) zostało przerwane w "
                           "chwili zatwierdzania zapisu; po ponownym połączeniu program sprawdził, że serwer zdążył "
                           "zapisać sprawozdanie w całości.")
                .arg(serwer),
            ui::Button::Ok);
        return true;
    }
    if (zapisany) {
        ustawBlad(QStringLiteral("Sprawozdanie nie zostało zapisane; dane wprowadzone w formularzu pozostały w nim.\r\n"
                                 "Połączenie z serwerem bazy danych (%1) zostało przerwane w chwili zatwierdzania zapisu; "
                                 "po ponownym połączeniu program sprawdził, że serwer nie zapisał niczego z tego zapisu. "
                                 "Zapisz sprawozdanie ponownie.")
                      .arg(serwer));
        return false;
    }
    ustawBlad(QStringLiteral("Nie wiadomo, czy sprawozdanie zostało zapisane: połączenie z serwerem bazy danych (%1) "
                             "zostało przerwane w chwili zatwierdzania zapisu i nie udało się nawiązać go ponownie. Dane "
                             "wprowadzone w formularzu pozostały w nim; gdy serwer znów będzie działał, zapisz je "
                             "ponownie – program sprawdzi wtedy, czy poprzedni zapis doszedł do skutku.")
                  .arg(serwer));
    return false;
}

// An early hint for the form; the refusal itself happens during the save. False therefore covers
// both "unchanged" and "cannot tell": buffer mode, no version, no remembered count or a failed
// read.
bool TdtmSprawJB::WersjaZapisanaGdzieIndziej()
{
    if (TrybBufora)
        return false;
    const int id = biezacyIdSpraw();
    if (id <= 0)
        return false;
    // A save of our own whose commit broke has to be settled first. If it was stored, the count in
    // the database is already newer than the remembered one and would look like a save from
    // another workstation.
    rozstrzygnijPrzerwanyZapis(id);
    const auto wczytany = m_licznikiZmian.constFind(id);
    if (wczytany == m_licznikiZmian.cend())
        return false;
    try {
        return Naglowki().licznikZmian(id) != *wczytany;
    } catch (const std::exception &) {
        return false;
    }
}

bool TdtmSprawJB::OtworzSlownikiTypu(const QString &typ)
{
    wyczyscBlad();
    try {
        rodzina("Słowniki typu nie są określone dla tego modułu sprawozdań.").OtworzSlownikiTypu(*this, typ);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Without a family there is nothing to suspend. Neither this method nor WznowKontrolki clears
// m_blad first, so the reason of a load or save made between the two survives unless they fail
// themselves.
void TdtmSprawJB::WstrzymajKontrolki()
{
    if (!m_rodzina)
        return;
    try {
        m_rodzina->WstrzymajKontrolki(*this);
    } catch (const std::exception &e) {
        ustawBlad(e);
    }
}

void TdtmSprawJB::WznowKontrolki()
{
    if (!m_rodzina)
        return;
    try {
        m_rodzina->WznowKontrolki(*this);
    } catch (const std::exception &e) {
        ustawBlad(e);
    }
}

// Builds the source name from the type: "X" gives "SrcX2", "ABC" gives "SrcABC", and PRBZ is
// directed to "SrcPRBZE". The result is null when the family's layout declared no source of that
// name.
db::DataSource *TdtmSprawJB::ZrodloDanych(const QString &typ) const
{
    QString nazwa = QStringLiteral("Src") + typ + (typ.size() == 1 ? QStringLiteral("2") : QString());
    if (nazwa == QLatin1String("SrcPRBZ"))
        nazwa = QStringLiteral("SrcPRBZE");
    return m_zrodlaPoNazwie.value(nazwa, nullptr);
}

// ---- header versions ---------------------------------------------------------------------------------

int TdtmSprawJB::PodtypPlanu(const QString &TYPSPR)
{
    // 0 means that the type has no plan, while -1 means that it needs one but no plan row of this
    // type is open. Otherwise the result is the subtype of the row the plan query stands on, so
    // the plan's position decides which report is meant.
    if (!uTypySpr::JestZPlanu(TYPSPR))
        return 0;
    if (!rxqrJBSprawPlan->active() || rxqrJBSprawPlan->isEmpty())
        return -1;
    if (rxqrJBSprawPlan->fieldByName(QStringLiteral("TYPSPR")).asString() != TYPSPR)
        return -1;
    return rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger();
}

bool TdtmSprawJB::TypDozwolony(const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    try {
        return Naglowki().typDozwolony(klucz);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Returns the id from the header helper, or 0 after an exception with the reason kept. A subtype
// of -1 is resolved first, inside the try.
int TdtmSprawJB::DodajNaglowek(const KluczSprawozdania &klucz, bool TylkoNowy)
{
    wyczyscBlad();
    try {
        return Naglowki().dodajNaglowek(ustalonyPodtyp(klucz), TylkoNowy);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return 0;
    }
}

int TdtmSprawJB::DodajNaglowekBiezacy(const QString &TYPSPR, int CZAST)
{
    return DodajNaglowek(kluczBiezacy(TYPSPR, CZAST, -1), false);
}

// Returns the number of versions, or -1 on an exception, so 0 is a valid answer: the report has
// none and none could be registered. The subtype is resolved here because the inner method uses
// the key as given.
int TdtmSprawJB::WczytajWersje(const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    try {
        return wczytajWersje(ustalonyPodtyp(klucz));
    } catch (const std::exception &e) {
        ustawBlad(e);
        return -1;
    }
}

// The inner form, which lets exceptions of its reads through; UtworzWersje also calls it within
// its own transaction. For a report never opened before, the first read finds 0 versions, a header
// is added and the second read finds it.
int TdtmSprawJB::wczytajWersje(const KluczSprawozdania &klucz)
{
    NaglowkiSprawozdan naglowki = Naglowki();
    int ile = naglowki.wczytajWersje(klucz, trybOdczytu(), *rxqrSpraw, *MemSprawozd);
    if (ile == 0) {
        // Registered in the main tables, in either mode; a refusal leaves the
        // report without versions, its reason kept.
        DodajNaglowek(klucz, false);
        ile = naglowki.wczytajWersje(klucz, trybOdczytu(), *rxqrSpraw, *MemSprawozd);
    }
    // The save count of each listed version, for a header save to find a
    // save of another workstation since; a count taken when the version's rows
    // were loaded stays (the rows are what a save would write over).
    // The counts come from the same read as the list: read apart, a save
    // between the two would pair the older headers with the newer count.
    if (!TrybBufora && MemSprawozd->active()) {
        const int pId = MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).index();
        const db::Field *zmiana = rxqrSpraw->active() ? rxqrSpraw->findField(QStringLiteral("ZMIANA")) : nullptr;
        const db::Field *idListy = rxqrSpraw->active() ? rxqrSpraw->findField(QStringLiteral("IDSPRAW")) : nullptr;
        // The list's counts can be paired with the memory rows only if both columns are there and
        // both sets have the same number of rows. The id is still compared row by row below, and
        // where it differs the count is read separately.
        const bool zListy = zmiana && idListy && rxqrSpraw->recordCount() == MemSprawozd->recordCount();
        for (int r = 0; r < MemSprawozd->recordCount(); ++r) {
            const int id = MemSprawozd->rowValue(r, pId).toInt();
            if (id <= 0 || m_licznikiZmian.contains(id))
                continue;
            if (zListy && rxqrSpraw->rowValue(r, idListy->index()).toInt() == id)
                m_licznikiZmian.insert(id, rxqrSpraw->rowValue(r, zmiana->index()).toInt());
            else
                m_licznikiZmian.insert(id, naglowki.licznikZmian(id));
        }
    }
    return ile;
}

int TdtmSprawJB::OtworzWersje(const QString &TYPSPR, int CZAST)
{
    return WczytajWersje(kluczBiezacy(TYPSPR, CZAST, -1));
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
    if (NaglowkiSprawozdan::Zatwierdzona(MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate())) {
        ustawBlad(QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zapisać zmian."));
        return false;
    }
    // CZAST and PODTYP are taken from the loaded header, not from the plan. Had the plan been
    // moved to another row since, -1 here would resolve to that row's subtype and the rows would
    // be saved under the wrong key.
    return ZapiszWTransakcji(id, LiczSume,
                             kluczBiezacy(TYPSPR, MemSprawozd->fieldByName(QStringLiteral("CZAST")).asInteger(),
                                          MemSprawozd->fieldByName(QStringLiteral("PODTYP")).asInteger()));
}

// Saves all header rows in memory, not just the current one. With no header loaded there is
// nothing to save, which counts as success.
bool TdtmSprawJB::ZapiszNaglowek()
{
    wyczyscBlad();
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return true;
    bool wlasna = true;
    try {
        // A row still being edited is posted first, so that the values last typed are among the
        // rows written below.
        if (MemSprawozd->isEditing())
            MemSprawozd->post();
        NaglowkiSprawozdan naglowki = Naglowki();
        const int pId = MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).index();
        const int pWersja = MemSprawozd->fieldByName(QStringLiteral("WERSJA")).index();
        // A working version's headers are not written back (see zapiszNaglowki).
        if (TrybBufora || MemSprawozd->rowValue(0, pWersja).toInt() < 0) {
            naglowki.zapiszNaglowki(*MemSprawozd);
            return true;
        }
        // Header saves count as saves of their versions: a header list loaded
        // before another workstation saved one of the versions is refused, and
        // the rows this workstation loaded before the header save stay its own.
        db::Database &baza = bazaSprawozdan();
        TransakcjaSprawozdan t(&baza);
        wlasna = t.wlasna();
        // Collects the new counts by version. An id listed twice is counted once, since a second
        // zapiszZmiane would compare the remembered count with the one just written. The counts
        // reach m_licznikiZmian only after the commit; a rollback leaves the old ones.
        QHash<int, int> liczniki;
        for (int r = 0; r < MemSprawozd->recordCount(); ++r) {
            const int id = MemSprawozd->rowValue(r, pId).toInt();
            if (id <= 0 || liczniki.contains(id))
                continue;
            const auto wczytany = m_licznikiZmian.constFind(id);
            liczniki.insert(id, naglowki.zapiszZmiane(
                                    id, wczytany == m_licznikiZmian.cend() ? std::nullopt : std::optional<int>(*wczytany)));
        }
        naglowki.zapiszNaglowki(*MemSprawozd);
        t.zatwierdz();
        for (auto it = liczniki.cbegin(); it != liczniki.cend(); ++it)
            m_licznikiZmian.insert(it.key(), it.value());
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        ustawBlad(przerwanyZapis(BazaSprawozdan(), m_blad));
        // Raised only when the transaction was joined: its owner has to roll back too, or it would
        // commit the part written so far.
        m_bladZapisu = !wlasna;
        return false;
    }
}

// Makes a new version out of the rows now in memory. The source version is locked, a new header is
// added, the family adjusts the positions and the rows are written under the new id, all in one
// transaction. The result is the new id, or 0 with the reason in m_blad.
int TdtmSprawJB::UtworzWersje(int IDSPRAW, const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    m_pozycjeZmienione = false;
    const db::Database *baza = BazaSprawozdan();
    // The copy lives outside the try, because the recovery below reloads the header list with the
    // key as resolved so far.
    KluczSprawozdania k = klucz;
    bool zmianyPozycji = false;
    bool wczytano = false;
    int noweId = 0;
    try {
        NaglowkiSprawozdan naglowki = Naglowki();
        TransakcjaSprawozdan t(&bazaSprawozdan());
        // The version the new one is made from is taken first, as a save of
        // it would be: rows loaded before another workstation saved it since
        // (or while it is saving it) are refused, never carried on.
        if (IDSPRAW > 0 && !TrybBufora) {
            const auto wczytany = m_licznikiZmian.constFind(IDSPRAW);
            naglowki.zablokujWersje(IDSPRAW,
                                    wczytany == m_licznikiZmian.cend() ? std::nullopt : std::optional<int>(*wczytany));
        }
        // Checked inside the transaction, after the source version was taken. A report may have
        // only one unapproved version at a time, so this ends without an exception, yet with a
        // reason.
        if (naglowki.maNiezatwierdzonaWersje(IDSPRAW)) {
            ustawBlad(QStringLiteral("Sprawozdanie ma niezatwierdzoną wersję; nowej wersji nie utworzono."));
            return 0;
        }
        if (k.CZAST > 0)
            naglowki.otworzKorekteCalosci(k);
        k = ustalonyPodtyp(k);
        noweId = naglowki.dodajNaglowek(k, false);
        // Set before the load and not after it: a load that fails halfway may already have
        // replaced the header list, and that also calls for the reload below.
        wczytano = true;
        wczytajWersje(k);
        zmianyPozycji = rodzinaZapisu().AktualizujPozycje(*this, k.TYPSPR, k.okres) > 0;
        m_bladZapisu = false;
        // The version was created a moment ago in this transaction, so there is no loaded count to
        // compare with.
        const int licznik = naglowki.zapiszZmiane(noweId, std::nullopt);
        zapiszRodziny(noweId, false, k);
        if (m_bladZapisu) {
            // A joined transaction leaves the flag raised for its owner, our own one lowers it.
            // The exception then takes the same way out as the other failures and leaves the
            // transaction uncommitted.
            m_bladZapisu = !t.wlasna();
            throw EDatabaseError(m_blad.isEmpty() ? QStringLiteral("Nie zapisano wierszy nowej wersji.") : m_blad);
        }
        t.zatwierdz();
        m_licznikiZmian.insert(noweId, licznik);
    } catch (const std::exception &e) {
        ustawBlad(e);
        noweId = 0;
    }
    if (noweId == 0) {
        // The header versions in memory named the version that was not kept.
        if (wczytano && baza && !baza->inTransaction()) {
            // The reload may go through DodajNaglowek, which clears m_blad. The original reason is
            // put aside and restored, so the user reads why the version was not made.
            const QString powod = m_blad;
            try {
                wczytajWersje(k);
            } catch (const std::exception &) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmSprawJB.UtworzWersje"),
                                              QStringLiteral("ponowne wczytanie wersji"));
            }
            ustawBlad(powod);
        }
        return 0;
    }
    // Set only for a version that was kept, so the form does not announce changed positions after
    // a failure.
    m_pozycjeZmienione = zmianyPozycji;
    return noweId;
}

// With no header loaded both the id and CZAST are 0. The subtype comes from the open plan row, not
// from the header.
int TdtmSprawJB::UtworzKorekte(const QString &TYPSPR)
{
    const int id = biezacyIdSpraw();
    const int czast = MemSprawozd->active() && !MemSprawozd->isEmpty()
        ? MemSprawozd->fieldByName(QStringLiteral("CZAST")).asInteger()
        : 0;
    return UtworzWersje(id, kluczBiezacy(TYPSPR, czast, -1));
}

// Hands over SumaKwot as it stands, so the module's amounts must have been summed for this version
// beforehand.
bool TdtmSprawJB::Zatwierdz(int IDSPRAW)
{
    wyczyscBlad();
    try {
        Naglowki().zatwierdz(IDSPRAW, SumaKwot);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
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
    try {
        Naglowki().cofnijZatwierdzenie(IDSPRAW);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
    // The approval is already withdrawn at this point. A header list that cannot be reloaded
    // therefore does not turn the result into a failure, though its reason may stay in m_blad.
    odswiezNaglowki(IDSPRAW);
    return true;
}

// 0 means that there are no signatures and -1 that the count could not be read; a caller that
// tests only for "not zero" would confuse the two.
int TdtmSprawJB::PodpisyElektroniczne(int IDSPRAW)
{
    wyczyscBlad();
    try {
        return Dodatki().liczbaEPodpisow(IDSPRAW);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return -1;
    }
}

bool TdtmSprawJB::odswiezNaglowki(int IDSPRAW)
{
    // Reload the header versions when they are this version's report, and
    // stand on the same version again.
    if (!MemSprawozd->active() || MemSprawozd->isEmpty() || !MemSprawozd->locate(QStringLiteral("IDSPRAW"), IDSPRAW))
        return false;
    auto f = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)); };
    // The key is read from the row itself, as the session may stand on another unit or period. It
    // has to be complete before WczytajWersje, which refills the table the fields are read from.
    const KluczSprawozdania k{.ID_JST = f("ID_JST").asInteger(),
                              .ID_JB = f("ID_JB").asInteger(),
                              .okres = OkresSprawozdawczy(Rok{f("ROK").asString()}, KodOkresu{f("OKRES").asString()},
                                                          f("OKRES2").asInteger()),
                              .TYPSPR = f("TYPSPR").asString(),
                              .PODTYP = f("PODTYP").asInteger(),
                              .CZAST = f("CZAST").asInteger()};
    if (WczytajWersje(k) < 0)
        return false;
    MemSprawozd->locate(QStringLiteral("IDSPRAW"), IDSPRAW);
    return true;
}

bool TdtmSprawJB::UsunWersje(int IDSPRAW, int CZAST)
{
    wyczyscBlad();
    ui::BusyCursor klepsydra;
    try {
        Naglowki().usunWersje(IDSPRAW, CZAST);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
    // The version is already deleted, so a failing refresh of the open table is noted in m_blad
    // but the method still returns true.
    try {
        if (tblJBSprawAkt->active())
            tblJBSprawAkt->refresh();
    } catch (const std::exception &e) {
        ustawBlad(e);
    }
    return true;
}

bool TdtmSprawJB::AktywujWersjePierwotna(const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    try {
        Naglowki().aktywujWersjePierwotna(klucz);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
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

// mem must not be null, as it is dereferenced at once. This is the service through which a single
// table is filled according to its code; the whole version is loaded by Wczytaj.
bool TdtmSprawJB::WczytajWiersze(int IDSPRAW, db::MemTable *mem, const QString &kod)
{
    wyczyscBlad();
    try {
        Wiersze().wczytaj(IDSPRAW, *mem, kod);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// ---- signatories, parameters, remarks, electronic signatures ----------------------------------------

bool TdtmSprawJB::JBSprawozdPodpisyWczytaj(int IDSPRAW)
{
    wyczyscBlad();
    try {
        // The right to modify is passed as a function, so the helper can ask about the type and
        // unit it finds for the version without knowing the session.
        Dodatki().wczytajPodpisy(idSprawLubBiezacy(IDSPRAW), *MemSprawozdPodpisy,
                                 [this](const QString &typ, int idJb) { return mozeModyfikowac(typ, idJb); });
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// The result of the helper is returned as it is, so false may come with an empty m_blad. An
// exception goes through bladZapisu, which also marks an open transaction as failed.
bool TdtmSprawJB::JBSprawozdPodpisyZapisz(int IDSPRAW)
{
    wyczyscBlad();
    try {
        return Dodatki().zapiszPodpisy(idSprawLubBiezacy(IDSPRAW), *MemSprawozdPodpisy,
                                       [this](const QString &typ, int idJb) { return mozeModyfikowac(typ, idJb); });
    } catch (const std::exception &e) {
        return bladZapisu(e);
    }
}

bool TdtmSprawJB::WczytajParametry(int IDSPRAW, const QString &typ)
{
    wyczyscBlad();
    try {
        Dodatki().wczytajParametry(IDSPRAW, typ, Kontekst().DKON, *MemSprawozdparams);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// The id is used as given: -2 does not mean the current version here, unlike in the signatory
// methods. The same holds for the remarks.
bool TdtmSprawJB::ZapiszParametry(int IDSPRAW)
{
    wyczyscBlad();
    try {
        Dodatki().zapiszParametry(IDSPRAW, *MemSprawozdparams);
        return true;
    } catch (const std::exception &e) {
        return bladZapisu(e);
    }
}

bool TdtmSprawJB::WczytajUwagi(int IDSPRAW)
{
    wyczyscBlad();
    try {
        Dodatki().wczytajUwagi(IDSPRAW, *MemUwagi);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

bool TdtmSprawJB::ZapiszUwagi(int IDSPRAW, const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    try {
        Dodatki().zapiszUwagi(IDSPRAW, klucz, *MemUwagi);
        return true;
    } catch (const std::exception &e) {
        return bladZapisu(e);
    }
}

bool TdtmSprawJB::EPodpisyOtworz(int IDSPRAW)
{
    wyczyscBlad();
    try {
        return Dodatki().otworzEPodpisy(idSprawLubBiezacy(IDSPRAW), *JBSPRAWOZDEPODPIS);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

void TdtmSprawJB::EPodpisyZamknij()
{
    JBSPRAWOZDEPODPIS->close();
}

bool TdtmSprawJB::EPodpisyCzyJest(int IDSPRAW)
{
    wyczyscBlad();
    try {
        return Dodatki().jestEPodpis(idSprawLubBiezacy(IDSPRAW), *JBSPRAWOZDEPODPIS);
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// ---- plan rows -------------------------------------------------------------------------------------------

bool TdtmSprawJB::OtworzPlan(const KluczSprawozdania &klucz)
{
    using namespace SqlSprawozdan;
    // The condition names neither PODTYP nor CZAST, so the plan rows of every subtype for the
    // unit, type and period are opened; that is why OtworzPlanBiezacy can pass 0 for both. The
    // period code is compared with the KWARTAL column.
    wyczyscBlad();
    try {
        const TrybOdczytu tryb = trybOdczytu();
        otworz(*rxqrJBSprawPlan, bazaSprawozdan(),
               tryb.zapytanie(QStringLiteral("JBSPRAWPLAN"),
                              QStringLiteral("ID_JST=:ID_JST AND ID_JB=:ID_JB AND TYPSPR=:TYPSPR AND ROK=:ROK AND "
                                             "KWARTAL=:OKRES AND OKRES2=:OKRES2"),
                              QStringLiteral("PODTYP")),
               kluczSprawozdania(klucz) + Parametry{{QStringLiteral("BUF_ID"), tryb.bufId}});
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

bool TdtmSprawJB::OtworzPlanBiezacy(const QString &typ)
{
    return OtworzPlan(kluczBiezacy(typ, 0, 0));
}

// The output is cleared first, so it is empty after an error and never keeps a period from an
// earlier call. False with an empty m_blad means that nothing earlier was found.
bool TdtmSprawJB::ZnajdzPoprzednie(const KluczSprawozdania &klucz, QString &okres)
{
    wyczyscBlad();
    okres.clear();
    try {
        const PlanyPoprzednie::Znalezione z = Plany().znajdzPoprzednie(ustalonyPodtyp(klucz));
        okres = z.OKRES;
        return z.jest;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// False has two meanings: nothing was copied, or an error occurred, which m_blad tells apart. A
// warning is kept separately in m_ostrzezeniePlanu, as it may accompany a successful copy.
bool TdtmSprawJB::PrzepiszPlan(const KluczSprawozdania &klucz)
{
    wyczyscBlad();
    m_ostrzezeniePlanu.clear();
    try {
        const PlanyPoprzednie::Wynik w = Plany().przepiszPlan(ustalonyPodtyp(klucz));
        m_ostrzezeniePlanu = w.ostrzezenie;
        return w.skopiowano;
    } catch (const std::exception &e) {
        return bladZapisu(e);
    }
}

void TdtmSprawJB::NazwaCzastki(int CZAST, QString &nazwa)
{
    wyczyscBlad();
    try {
        nazwa = PlanyPoprzednie::nazwaCzastki(bazaSlownikow(), CZAST);
    } catch (const std::exception &e) {
        ustawBlad(e);
        nazwa.clear();
    }
}

// Calculated fields are filled when rows are read, so an open plan is closed and opened again to
// make the names appear. Closing the dictionary query makes the first calculation read it afresh.
void TdtmSprawJB::WlaczNazwyPlanu()
{
    NazwyPlanu = true;
    rxqrS_CzesciB->close();
    if (!rxqrJBSprawPlan->active())
        return;
    // Taken before the query is closed, because reopening loses the position. The row is then
    // found again by its subtype, on which PodtypPlanu and the title depend.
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

// Runs for each calculated plan row. The dictionary query stays open between rows and is replaced
// only when its text or database changes, so a long plan does not read it again for every row. The
// name starts empty and stays so if names are off, the type has no dictionary, the plan field is
// null or the key is not found.
void TdtmSprawJB::obliczNazwePlanu(db::DataSet &ds)
{
    db::Field &nazwa = ds.fieldByName(QStringLiteral("CZBNazwa"));
    nazwa.clear();
    if (!NazwyPlanu)
        return;
    try {
        const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(ds.fieldByName(QStringLiteral("TYPSPR")).asString());
        if (!opis || opis->nazwaPlanu.slownik.isEmpty())
            return;
        const OpisTypuSprawozdania::NazwaPlanu &n = opis->nazwaPlanu;
        const db::Field &pole = ds.fieldByName(n.polePlanu);
        if (pole.isNull())
            return;
        const QString &tekst = n.slownik;
        // The key has to match the dictionary column's kind: for a numeric one the plan text " 07
        // " becomes 7, while a text key is compared with its spaces and leading zeros kept.
        const QVariant klucz = n.kluczLiczbowy ? QVariant(pole.asString().trimmed().toInt()) : QVariant(pole.asString());
        db::Database *slowniki = BazaSlownikow();
        if (rxqrS_CzesciB->sqlText() != tekst || rxqrS_CzesciB->database() != slowniki) {
            rxqrS_CzesciB->close();
            rxqrS_CzesciB->setDatabase(slowniki);
            rxqrS_CzesciB->setSql(tekst);
        }
        if (!rxqrS_CzesciB->active())
            rxqrS_CzesciB->open();
        if (rxqrS_CzesciB->locate(n.klucz, klucz))
            nazwa.setValue(rxqrS_CzesciB->fieldByName(n.symbol).asString() + QLatin1Char(' ')
                           + rxqrS_CzesciB->fieldByName(n.nazwa).asString());
    } catch (...) {
        // A dictionary that cannot be read leaves the name empty.
    }
}

// Without a positive subtype or an open plan the title is the symbol alone. The longer forms read
// the plan's current row: with symbol X, VAL1 01, DZIAL 801 and ROZDZIAL 80101 the first one gives
// "X S-01 D-801 R-80101". When no symbol service is registered the type code is used.
void TdtmSprawJB::TytulSprawozdania(QString &tekst)
{
    tekst.clear();
    if (!MemSprawozd->active() || MemSprawozd->isEmpty())
        return;
    const QString typ = MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).asString();
    const auto &symbolSprawozdania = uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania;
    const QString symbol = symbolSprawozdania ? symbolSprawozdania(typ) : typ;
    tekst = symbol;
    if (MemSprawozd->fieldByName(QStringLiteral("PODTYP")).asInteger() <= 0 || !rxqrJBSprawPlan->active()
        || rxqrJBSprawPlan->isEmpty())
        return;
    auto plan = [this](const char *n) { return rxqrJBSprawPlan->fieldByName(QString::fromLatin1(n)).asString(); };
    if (TypySprawozdan::PlanZDzialem(typ))
        tekst = symbol + QStringLiteral(" S-") + plan("VAL1") + QStringLiteral(" D-") + plan("DZIAL")
            + QStringLiteral(" R-") + plan("ROZDZIAL");
    else if (TypySprawozdan::PlanTypu(typ) == OpisTypuSprawozdania::Plan::Tytul)
        tekst = symbol + QStringLiteral(" Grupa: ") + plan("VAL1");
    else
        tekst = symbol + QStringLiteral(" Część: ") + plan("VAL1");
}

void TdtmSprawJB::NazwaJednostki(int ID_JB, QString &tekst)
{
    tekst.clear();
    wyczyscBlad();
    try {
        // A unit may have a row for each year; the descending order makes the first one the
        // latest, so the newest name is shown. Id 12 with the name "Szkoła" gives "12 Szkoła", and
        // an unknown id leaves the text empty.
        const QVariantList w = SqlSprawozdan::pierwszyWiersz(
            bazaSlownikow(), QStringLiteral("SELECT NAZWA_S FROM JBOBS WHERE ID_JB= :ID_JB ORDER BY ROK DESC"),
            {{QStringLiteral("ID_JB"), ID_JB}});
        if (!w.isEmpty())
            tekst = QString::number(ID_JB) + QLatin1Char(' ') + w.at(0).toString();
    } catch (const std::exception &e) {
        ustawBlad(e);
    }
    // Reached on success and on error alike, so the cursor does not stay in its busy shape.
    ui::ScreenCursor::setShape(Qt::ArrowCursor);
}

bool TdtmSprawJB::WczytajNaglowekJednostki(int ID_JB, const QString &typ, int PODTYP)
{
    wyczyscBlad();
    try {
        // This method reruns the header query with another unit, so WczytajWersje must have set
        // the query and filled the memory row first.
        if (rxqrSpraw->sqlText().isEmpty() || !MemSprawozd->active() || MemSprawozd->isEmpty()) {
            ustawBlad(QStringLiteral("Brak wczytanych wersji sprawozdania."));
            return false;
        }
        rxqrSpraw->close();
        auto ustaw = [this](const char *nazwa, const QVariant &v) {
            if (db::Param *p = rxqrSpraw->params().findParam(QString::fromLatin1(nazwa))) {
                p->setDataType(db::FieldType::Unknown);
                p->setValue(v);
            }
        };
        ustaw("ID_JB", ID_JB);
        // A type declared per unit and group (the balance sheet: a group's is
        // the combined one) follows the unit; every other type is the type asked for.
        const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
        const bool wgJednostki = opis && !opis->typJednostki.isEmpty() && !opis->typGrupy.isEmpty();
        // Ids below 90000 are units and the rest groups: 89999 takes typJednostki, 90000 takes
        // typGrupy. Both names must be declared for the type, otherwise it is used as asked.
        ustaw("TYPSPR", !wgJednostki ? typ : ID_JB < 90000 ? opis->typJednostki : opis->typGrupy);
        if (PODTYP != 0)
            ustaw("PODTYP", PODTYP);
        rxqrSpraw->open();
        if (rxqrSpraw->isEmpty())
            return false;
        // The last row of the list is the version taken. If its WERSJA is negative the method ends
        // with false and no reason, as it does for an empty list.
        const int r = rxqrSpraw->recordCount() - 1;
        if (rxqrSpraw->rowValue(r, rxqrSpraw->fieldByName(QStringLiteral("WERSJA")).index()).toInt() < 0)
            return false;
        SrcSpraw->setEnabled(false);
        // Enables the source again on each way out, exceptions included. Bound controls thus do
        // not follow the row while it is rewritten and the unit's rows are loaded.
        struct Przywroc {
            db::DataSource *s;
            ~Przywroc() { s->setEnabled(true); }
        } przywroc{SrcSpraw};
        {
            // The inner scope ends the writable state right after the post, before Wczytaj runs
            // the family's code.
            ZapisywalnePola zp(*MemSprawozd);
            MemSprawozd->edit();
            NaglowkiSprawozdan::przepiszNaglowek(*rxqrSpraw, r, *MemSprawozd, true);
            MemSprawozd->post();
        }
        // The first column of the header query serves as the version id here. The rows are loaded
        // for the type asked for, not for the unit or group type chosen above.
        return Wczytaj(typ, rxqrSpraw->rowValue(r, 0).toInt());
    } catch (const std::exception &e) {
        // An exception between edit and post would leave the header row in edit mode, and the next
        // ZapiszNaglowek would post the half-copied values.
        if (MemSprawozd->isEditing())
            MemSprawozd->cancel();
        ustawBlad(e);
        return false;
    }
}

// ---- dictionaries ------------------------------------------------------------------------------------------

bool TdtmSprawJB::otworzSlownik(const std::function<void(const SlownikiKlasyfikacji &)> &otworz)
{
    // The shared frame of the dictionary openers. Slowniki() is called inside the try, so a
    // missing dictionary database ends as a reason in m_blad like any failed query.
    wyczyscBlad();
    try {
        otworz(Slowniki());
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

bool TdtmSprawJB::OtworzDzialy()
{
    return otworzSlownik([this](const SlownikiKlasyfikacji &s) { s.otworzDzialy(*rxqrS_Dzial); });
}

bool TdtmSprawJB::OtworzGrupyParagrafow()
{
    return otworzSlownik([this](const SlownikiKlasyfikacji &s) { s.otworzGrupyParagrafow(*rxqrS_GRPAR); });
}

// Capturing by reference is enough: otworzSlownik runs the function before it returns, while kod
// still exists.
bool TdtmSprawJB::OtworzParagrafyDochodow(const QString &kod)
{
    return otworzSlownik([&](const SlownikiKlasyfikacji &s) { s.otworzParagrafyDochodow(*rxqrS_ParD, kod); });
}

bool TdtmSprawJB::OtworzParagrafyWydatkow(const QString &kod)
{
    return otworzSlownik([&](const SlownikiKlasyfikacji &s) { s.otworzParagrafyWydatkow(*rxqrS_ParW, kod); });
}

bool TdtmSprawJB::OtworzParagrafyDochodow4()
{
    return otworzSlownik([this](const SlownikiKlasyfikacji &s) { s.otworzParagrafyDochodow4(*rxqrS_ParD4); });
}

bool TdtmSprawJB::OtworzParagrafyWydatkow4()
{
    return otworzSlownik([this](const SlownikiKlasyfikacji &s) { s.otworzParagrafyWydatkow4(*rxqrS_ParW4); });
}

bool TdtmSprawJB::OtworzRozdzialy(const QString &DZIAL)
{
    return otworzSlownik([&](const SlownikiKlasyfikacji &s) { s.otworzRozdzialy(*rxqrS_Rozdz, DZIAL); });
}

// The hook is optional; a session that supplies none leaves the opened table as it is.
void TdtmSprawJB::TabelaAfterOpen(db::DataSet &tabela)
{
    const KontekstSesji k = Kontekst();
    if (k.ZablokujPoleGeneratora)
        k.ZablokujPoleGeneratora(tabela);
}

// ---- unit-level routines ---------------------------------------------------------------------------------

TdtmSprawJB *dtmSprawJB()
{
    return biezacyModul().data();
}

// Only marks the module as current and takes no ownership; null clears the mark.
void UstawDtmSprawJB(TdtmSprawJB *modul)
{
    biezacyModul() = modul;
}

namespace ModulSprawozdanSzczegoly {

// Counts the users of one shared module and creates it for the first of them. The module's parent
// is the application, so it outlives the form that asked for it. Each successful call has to be
// matched by one Release, or the module stays alive.
bool Acquire(QPointer<TdtmSprawJB> &instancja, int &licznik, const std::function<TdtmSprawJB *()> &utworz)
{
    ui::BusyCursor klepsydra;
    try {
        if (!instancja) {
            instancja = utworz();
            instancja->setParent(QCoreApplication::instance());
            // The earlier instance may have been deleted by other means than Release, leaving its
            // count behind. The new one starts from zero.
            licznik = 0;
        }
        ++licznik;
        // Done for a reused instance as well, so the module acquired last is the current one even
        // when modules of several families are alive.
        UstawDtmSprawJB(instancja);
        return true;
    } catch (...) {
        // The normal cursor comes back before the message, which would otherwise be shown under
        // the busy one.
        klepsydra.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"),
                                    ui::Button::Ok);
        return false;
    }
}

// After two acquisitions the first release takes the count from 2 to 1 and keeps the module; the
// second takes it to 0 and deletes it. If the module is already gone, the count is reset and the
// call succeeds.
bool Release(QPointer<TdtmSprawJB> &instancja, int &licznik)
{
    try {
        if (!instancja) {
            licznik = 0;
            return true;
        }
        if (--licznik < 1) {
            TdtmSprawJB *m = instancja.data();
            // The mark is cleared only if it points to this module, since another family's module
            // may have become current in the meantime. Both pointers are cleared before the
            // delete, so code run by the destructor no longer finds the module.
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

bool DtmSprawJBUtworz()
{
    return ModulSprawozdan<TdtmSprawJB>::Acquire();
}

bool DtmSprawJBZwolnij()
{
    return ModulSprawozdan<TdtmSprawJB>::Release();
}
