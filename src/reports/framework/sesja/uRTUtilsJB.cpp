/*
 * Opens report sessions, from the main tables or from a buffer, and answers whether the current
 * report may be edited. Przygotuj readies the session's modules, settles the plan row, opens the
 * versions and either loads the last one or, after the user agrees, begins a new report through
 * rozpocznij; PrzygotujZBufora takes a similar path but only loads. An opening that cannot go on
 * leaves by EAbort, after a message when there is one to show. The opening routines that take a
 * type name keep their sessions in one list, from which ZamknijSprawozdanie ends one at a time.
 */
#include "reports/framework/sesja/uRTUtilsJB.h"

#include "reports/framework/OpisTypuSprawozdania.h"

#include "core/UprawnieniaOkna.h"
#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/PJRoboczyJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/SesjaSprawozdania_p.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/dbui/ErrorText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <memory>
#include <vector>

namespace uRTUtilsJB {

namespace {

const RodzinaSesji *rodzinaSesji(const QString &typ)
{
    return sesja_p::rodzina(typ);
}

// The sessions the routines PrzygotujSprawozdanie* opened and
// ZamknijSprawozdanie ends, oldest first.
std::vector<std::unique_ptr<SesjaSprawozdania>> &sesjeProcedur()
{
    // The sessions are held by pointer, so a reference to one stays valid when a further opening
    // makes the vector grow.
    static std::vector<std::unique_ptr<SesjaSprawozdania>> s;
    return s;
}

void przerwij()
{
    // EAbort carries no text here: a caller that has something to say shows it first, as odmowa
    // does.
    throw EAbort();
}

void odmowa(ui::DialogKind rodzaj, const QString &tekst)
{
    ui::dialogs().messageDialog(rodzaj, tekst, ui::Button::Ok);
    przerwij();
}

// Steps shared by both openings once the modules are ready: the main data
// set and, for a plan-kept type, the plan row. False: the type has no main
// data set (the modules are ready, nothing is loaded).
bool przygotujPlan(TdtmSprawJB &m, const QString &typ, int &podtyp)
{
    db::DataSet *dane = KomponentSprawozdania(typ);
    if (!dane)
        return false;
    dane->close();
    if (!uTypySpr::JestZPlanu(typ))
        return true;
    // podtyp is also a result: zero or less lets the user choose, and the PODTYP of the chosen
    // plan row goes back to the caller, which needs it for the report's key. A given podtyp is
    // looked up instead, which leaves the plan on that row.
    if (podtyp <= 0) {
        if (!WybierzPozycjePlanu(typ))
            przerwij();
        podtyp = m.rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger();
        return true;
    }
    if (!m.OtworzPlanBiezacy(typ) || !m.rxqrJBSprawPlan->locate(QStringLiteral("TYPSPR;PODTYP"), QVariantList{typ, podtyp}))
        odmowa(ui::DialogKind::Custom,
               QStringLiteral("Nie znaleziono podtypu ") + QString::number(podtyp) + QStringLiteral(" w wykazie sprawozdań."));
    return true;
}

KluczSprawozdania kluczSesji(const TdtmSprawJB &m, const QString &typ, int podtyp, int czast)
{
    // The unit and period come from the module's context, so this key can be built before a header
    // record exists; kluczNaglowka reads the same parts from the record itself.
    const KontekstSesji k = m.Kontekst();
    return {.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = typ, .PODTYP = podtyp, .CZAST = czast};
}

KluczSprawozdania kluczNaglowka(const db::DataSet &h)
{
    auto f = [&h](const char *n) { return h.fieldByName(QString::fromLatin1(n)); };
    return {.ID_JST = f("ID_JST").asInteger(),
            .ID_JB = f("ID_JB").asInteger(),
            .okres = OkresSprawozdawczy(Rok{f("ROK").asString()}, KodOkresu{f("OKRES").asString()},
                                        f("OKRES2").asInteger()),
            .TYPSPR = f("TYPSPR").asString(),
            .PODTYP = f("PODTYP").asInteger(),
            .CZAST = f("CZAST").asInteger()};
}

bool maWersje(const TdtmSprawJB &m)
{
    // A registered report not yet begun counts too: its record has WERSJA -1, so callers that need
    // a begun report test that field as well.
    return m.MemSprawozd->active() && !m.MemSprawozd->isEmpty();
}

void wczytajWersje(TdtmSprawJB &m, const QString &typ)
{
    OtworzSlownikiKlasyfikacji(typ);
    if (!m.WczytajBiezace(typ))
        odmowa(ui::DialogKind::Error, m.OstatniBlad());
}

// Makes the report's version 0 (after registering it when it has no version)
// and the rows of its positions together: a failed positions write leaves the
// report not begun, never an empty version 0 that later openings would take
// as begun. The reason of a failure comes back once everything is rolled
// back (no lock held while the user reads it); empty: begun.
QString utworzWersje(TdtmSprawJB &m, const QString &typ, int podtyp, int czast)
{
    TransakcjaSprawozdan transakcja(m.BazaSprawozdan());
    if (!maWersje(m)) {
        // A refused header (the type not made in the period, the storage's
        // refusal) is told, not dropped silently after the user said yes.
        if (m.DodajNaglowekBiezacy(typ, czast) <= 0 || m.OtworzWersje(typ, czast) < 0) {
            // With no reason to show, the opening is left by EAbort, since an empty text returned
            // here would be taken as begun.
            if (m.OstatniBlad().isEmpty())
                przerwij();
            return m.OstatniBlad();
        }
    }
    // After the activation OtworzWersje reads the versions again, so that the positions below take
    // their IDSPRAW from a fresh header record.
    if (maWersje(m) && m.MemSprawozd->fieldByName(QStringLiteral("WERSJA")).asInteger() == -1) {
        // Version 0 dated the period's last day, empty, summed.
        if (!m.AktywujWersjePierwotna(kluczNaglowka(*m.MemSprawozd)) || m.OtworzWersje(typ, czast) < 0) {
            if (m.OstatniBlad().isEmpty())
                przerwij();
            return m.OstatniBlad();
        }
    }
    if (!maWersje(m))
        przerwij();
    const RodzinaSesji *rodzina = rodzinaSesji(typ);
    if (rodzina && rodzina->UtworzPozycje) {
        try {
            rodzina->UtworzPozycje(m, typ, kluczSesji(m, typ, podtyp, czast),
                                   m.MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
        } catch (const EAbort &) {
            // EAbort passes on, so that a deliberate stop is not turned into an error text; other
            // standard exceptions become the text returned.
            throw;
        } catch (const std::exception &e) {
            return QStringLiteral("Nie udało się utworzyć pozycji nowego sprawozdania.\r\n") + db::errorText(e);
        }
    }
    transakcja.zatwierdz();
    return {};
}

// Begins a report not begun yet (no version, or the registered -1 one).
void rozpocznij(SesjaSprawozdania &sesja, TdtmSprawJB &m, const QString &typ, int podtyp, int czast)
{
    if (const QString blad = utworzWersje(m, typ, podtyp, czast); !blad.isEmpty())
        odmowa(ui::DialogKind::Error, blad);
    const RodzinaSesji *rodzina = rodzinaSesji(typ);
    const bool zPozycji = rodzina && rodzina->UtworzPozycje;

    QString okresPoprzedni;
    const KluczSprawozdania klucz = kluczSesji(m, typ, podtyp, czast);
    // The copy of the plan is offered only when an earlier report was found, whose period
    // ZnajdzPoprzednie puts into okresPoprzedni. The new report is already begun and committed
    // here, so a "No" or a failed copy leaves it in place.
    if (m.ZnajdzPoprzednie(klucz, okresPoprzedni)
        && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                       QStringLiteral("Czy chcesz przepisać plan ze sprawozdania za ")
                                           + uTypySpr::NazwaOkresuCyfrowo(okresPoprzedni) + QStringLiteral(" ?"),
                                       ui::Button::Yes | ui::Button::No)
            == ui::Button::Yes) {
        // A false result without an error text is not told as an error; it goes on to the warning
        // test, as a successful copy does.
        if (!m.PrzepiszPlan(klucz) && !m.OstatniBlad().isEmpty())
            ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
        else if (!m.OstrzezeniePlanu().isEmpty())
            ui::dialogs().messageDialog(ui::DialogKind::Warning, m.OstrzezeniePlanu(), ui::Button::Ok);
    }

    // Loads the rows only now, so that a copied plan is among them.
    wczytajWersje(m, typ);
    // A report made of the dictionary's positions has exactly their rows: no
    // empty record is added to one without positions.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, sesja_p::noweFormularzeN());
    if (!(opis && opis->bezPustegoRekordu) && !zPozycji) {
        // UzupelnijRekord appends a record only to an empty data set; where rows are already
        // there, for example from the copied plan, it edits the current one.
        UzupelnijRekord(KomponentSprawozdania(typ));
        if (opis)
            for (const QString &tabela : opis->pusteRekordyDodatkowe)
                UzupelnijRekord(sesja_p::skladnik(m, tabela));
    }
    // Set at the very end, so an opening broken off by an exception does not turn the flag on.
    if (TdtmInpJB *inp = sesja.Wprowadzanie())
        inp->NoweSprawozdanie = true;
}

// The unit's version valid in the whole session period (the latest history
// entry of those) keeps its reports closed to editing: EDYCJA "N". No such
// version: open.
bool jednostkaZamknietaWOkresieSesji(const KontekstSesji &k, int idJb, int idJst)
{
    if (!k.DB_JB)
        return false;
    db::Statement st(*k.DB_JB, QStringLiteral("SELECT EDYCJA, HISTORIA FROM JBDOP WHERE DPOCZ<=:DPOCZ AND DKON>=:DKON "
                                              "AND ID_JB=:ID_JB AND ID_JST=:ID_JST ORDER BY HISTORIA"));
    st.bind(QStringLiteral("DPOCZ"), k.DPOCZ);
    st.bind(QStringLiteral("DKON"), k.DKON);
    st.bind(QStringLiteral("ID_JB"), idJb);
    st.bind(QStringLiteral("ID_JST"), idJst);
    const auto wiersze = st.exec().rows();
    // The rows come in rising HISTORIA, so the last one decides: entry 1 with "N" followed by
    // entry 2 with "T" leaves the unit open, the reverse closes it.
    return !wiersze.empty() && wiersze.back().at(0).toString().trimmed() == QLatin1String("N");
}

// The financial statements stay editable for a unit whose other reports are
// closed (the type's declaration says so).
bool edytowalnyWZamknietejJednostce(const QString &typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, sesja_p::noweFormularzeN());
    return opis && opis->edytowalnyWZamknietejJednostce;
}

} // namespace

// ---- the session ------------------------------------------------------------------------------------------

void Przygotuj(SesjaSprawozdania &sesja, bool edytowalne, int podtyp, int czast)
{
    const QString typ = sesja.Typ();
    // The chain stops at the first step that fails. PrzygotujZBufora runs the same steps but sets
    // the buffer mode between PobierzModul and UtworzModulDruku.
    if (!sesja.UtworzWprowadzanie() || !sesja.PobierzModul() || !sesja.UtworzModulDruku(false, 0)
        || !sesja.PodlaczWeryfikacje())
        przerwij();
    if (!sesja.Modul())
        przerwij();
    TdtmSprawJB &m = *sesja.Modul();
    // A module kept from a buffer preview works on the main tables again.
    m.TrybBufora = false;
    m.BufId = 0;
    if (TDataModule1JB *w = sesja.Weryfikacja()) {
        w->TrybBufora(false);
        w->UstawBufId(0);
    }
    if (!przygotujPlan(m, typ, podtyp))
        return;

    if (m.OtworzWersje(typ, czast) < 0)
        odmowa(ui::DialogKind::Error, m.OstatniBlad());
    if (maWersje(m)) {
        // The last record is taken as the version to open. With WERSJA 0 or more the report is
        // loaded whatever edytowalne says: that flag counts only further down, where a new report
        // would be begun.
        m.MemSprawozd->last();
        if (m.MemSprawozd->fieldByName(QStringLiteral("WERSJA")).asInteger() > -1) {
            wczytajWersje(m, typ);
            return;
        }
    }

    const KontekstSesji k = m.Kontekst();
    const QString P = OkresSlownie(k.OKRES, k.ROK);
    if (!edytowalne)
        odmowa(ui::DialogKind::Error, QStringLiteral("Brak sprawozdania za ") + P
                                          + QStringLiteral(".\r\nNie posiadasz uprawnień do modyfikacji sprawozdań.\r\n"
                                                           "Nowe sprawozdanie nie zostanie utworzone."));
    // A unit whose reports are closed to editing is not offered a report it could not key.
    if (!edytowalnyWZamknietejJednostce(typ) && jednostkaZamknietaWOkresieSesji(k, k.ID_JB, k.ID_JST))
        odmowa(ui::DialogKind::Error, QStringLiteral("Brak sprawozdania za ") + P
                                          + QStringLiteral(".\r\nSprawozdania tej jednostki nie podlegają edycji.\r\n"
                                                           "Nowe sprawozdanie nie zostanie utworzone."));
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie za ") + P + QStringLiteral(" ?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        przerwij();
    rozpocznij(sesja, m, typ, podtyp, czast);
}

// The flag about editing has no name because it is not used: Przygotuj needs it only to begin a
// new report, which does not happen on this path.
void PrzygotujZBufora(SesjaSprawozdania &sesja, int bufId, bool, int podtyp, int czast)
{
    const QString typ = sesja.Typ();
    if (!sesja.UtworzWprowadzanie() || !sesja.PobierzModul())
        przerwij();
    if (!sesja.Modul())
        przerwij();
    TdtmSprawJB &m = *sesja.Modul();
    // Set before the print module is made and before OtworzWersje runs, so that the versions are
    // read with the buffer mode on.
    m.TrybBufora = true;
    m.BufId = bufId;
    if (!sesja.UtworzModulDruku(true, bufId) || !sesja.PodlaczWeryfikacje())
        przerwij();
    if (TDataModule1JB *w = sesja.Weryfikacja()) {
        w->TrybBufora(true);
        w->UstawBufId(bufId);
    }
    if (!przygotujPlan(m, typ, podtyp))
        return;
    if (m.OtworzWersje(typ, czast) < 0 || !maWersje(m))
        przerwij();
    m.MemSprawozd->last();
    if (m.MemSprawozd->fieldByName(QStringLiteral("WERSJA")).asInteger() <= -1)
        przerwij();   // a buffered report is never begun here
    wczytajWersje(m, typ);
}

void PrzygotujSprawozdanie(bool edytowalne, const QString &typ, int podtyp, int czast)
{
    // The session is on the list before it is prepared. When Przygotuj throws, it stays there, and
    // ZamknijSprawozdanie has to be called for it as after a successful opening.
    sesjeProcedur().push_back(std::make_unique<SesjaSprawozdania>(typ));
    Przygotuj(*sesjeProcedur().back(), edytowalne, podtyp, czast);
}

void PrzygotujSprawozdanieZBufora(int bufId, bool edytowalne, const QString &typ, int podtyp, int czast)
{
    sesjeProcedur().push_back(std::make_unique<SesjaSprawozdania>(typ));
    PrzygotujZBufora(*sesjeProcedur().back(), bufId, edytowalne, podtyp, czast);
}

bool ZamknijSprawozdanie(const QString &typ)
{
    auto &s = sesjeProcedur();
    // Searches from the newest, so of two open sessions of one type the later is ended first; an
    // empty typ takes the newest of all.
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (typ.isEmpty() || (*it)->Typ() == typ) {
            // Taken off the list before Zakoncz runs, so the list is already right if Zakoncz
            // throws or leads back here. The object itself is destroyed when this block is left.
            const std::unique_ptr<SesjaSprawozdania> sesja = std::move(*it);
            // A reverse iterator's base points one element further on. For the element at index 1,
            // it.base() is index 2 and std::next(it).base() is index 1, the one to erase.
            s.erase(std::next(it).base());
            sesja->Zakoncz();
            return true;
        }
    }
    return false;
}

db::DataSet *KomponentSprawozdania(const QString &typ)
{
    TdtmSprawJB *m = dtmSprawJB();
    // Null means no current report module as well as no such component, and the callers here treat
    // both alike.
    return m ? sesja_p::skladnik(*m, sesja_p::nazwaKomponentu(typ)) : nullptr;
}

db::MemTable *TabelaSprawozdania(const QString &typ)
{
    return qobject_cast<db::MemTable *>(KomponentSprawozdania(typ));
}

bool UtworzModulWeryfikacji()
{
    try {
        ui::BusyCursor klepsydra;
        // Thrown to reach the handler below, so that a module that was not made and one that
        // raised an error end in the same message.
        if (!bladDMJB::DataModule1JB() && !bladDMJB::DataModule1JBUtworz())
            throw EAbstractError(QStringLiteral("Brak modułu weryfikacji."));
        return true;
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Niepowodzenie przy dostępie do obsługi błędów!"),
                                    ui::Button::Ok);
        return false;
    }
}

bool PodlaczDaneWeryfikacji(const QString &typ)
{
    if (!UtworzModulWeryfikacji())
        return false;
    TDataModule1JB *w = bladDMJB::DataModule1JB();
    TdtmSprawJB *m = dtmSprawJB();
    // With no report module there is nothing to connect, and that is no failure: false is kept for
    // a verification module that could not be had.
    if (!w || !m)
        return true;
    for (const auto &[zrodlo, tabela] : sesja_p::zrodlaWeryfikacji(typ))
        if (db::DataSet *ds = sesja_p::skladnik(*m, tabela))
            w->PodlaczZrodlo(zrodlo, ds);
    return true;
}

void OtworzSlownikiKlasyfikacji(const QString &typ)
{
    const QString t = typ.toUpper();
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(t);
    if (!opis || !opis->slownikiKlasyfikacji)
        return;
    TdtmSprawJB &m = sesja_p::modul();
    const QString kod = TypySprawozdan::PlanZDzialem(t) ? QStringLiteral("S") : QString();
    m.OtworzDzialy();
    m.OtworzSlownikiTypu(t);
    m.OtworzGrupyParagrafow();
    m.OtworzParagrafyDochodow(kod);
    m.OtworzParagrafyWydatkow(kod);
    m.OtworzParagrafyWydatkow4();
    m.OtworzParagrafyDochodow4();
}

bool WybierzPozycjePlanu(const QString &typ)
{
    TdtmSprawJB &m = sesja_p::modul();
    if (!m.OtworzPlanBiezacy(typ) || m.rxqrJBSprawPlan->isEmpty()) {
        ui::dialogs().messageDialog(
            ui::DialogKind::Error,
            QStringLiteral("Jeśli chcesz wypełnić formularz tego sprawozdania to musisz najpierw określić wykaz "
                           "sprawozdań! Przycisk do edycji wykazu sprawozdań znajduje się na tej samej zakładce."),
            ui::Button::Ok);
        return false;
    }
    // The choice is expected as the current row of rxqrJBSprawPlan, from which przygotujPlan then
    // reads PODTYP.
    return ChooseSprawPlan(typ);
}

void UzupelnijRekord(db::DataSet *ds)
{
    if (!ds)
        return;
    if (!ds->active())
        ds->open();
    // An edit in progress is posted first, so its values are stored before the record is opened
    // again below.
    if (ds->isEditing())
        ds->post();
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    ZerujPustePola(ds);
    ds->post();
}

bool CzyEdycjaMozliwa()
{
    TdtmSprawJB &m = sesja_p::modul();
    db::MemTable *h = m.MemSprawozd;
    ZapiszRekord(h, false, true);
    if (!maWersje(m) || NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate()))
        return false;
    const QString typ = h->fieldByName(QStringLiteral("TYPSPR")).asString();
    db::Query *plan = m.rxqrJBSprawPlan;
    // A closed or empty plan fails as well, and text made of blanks counts as empty: with DZIAL
    // "801" and a ROZDZIAL of two spaces the answer is false.
    auto wypelnione = [plan](std::initializer_list<const char *> pola) {
        if (!plan->active() || plan->isEmpty())
            return false;
        for (const char *p : pola)
            if (plan->fieldByName(QString::fromLatin1(p)).asString().trimmed().isEmpty())
                return false;
        return true;
    };
    // The fields of the plan row that name the report, by what the plan lists.
    switch (TypySprawozdan::PlanTypu(typ)) {
    case OpisTypuSprawozdania::Plan::Klasyfikacja:
        return wypelnione({"VAL1", "DZIAL", "ROZDZIAL"});
    case OpisTypuSprawozdania::Plan::DochodyWlasne:
        return wypelnione({"DZIAL", "ROZDZIAL"});
    case OpisTypuSprawozdania::Plan::CzescBudzetu:
        return wypelnione({"VAL1"});
    // Other kinds of plan ask for no field, so the header alone decides.
    default:
        return true;
    }
}

bool JednostkaEdytowalna()
{
    return UprawnieniaOkna::JednostkaEdytowalna();
}

bool JednostkaEdytowalnaWOkresie(bool sprawozdanieFinansowe)
{
    if (sprawozdanieFinansowe)
        return true;
    TdtmSprawJB &m = sesja_p::modul();
    const KontekstSesji k = m.Kontekst();
    // Without the database or a header record the unit cannot be checked and counts as editable.
    if (!k.DB_JB || !maWersje(m))
        return true;
    // Asks about the unit in the header record, while Przygotuj, with no begun report yet, asks
    // about the unit of the session context.
    return !jednostkaZamknietaWOkresieSesji(k, m.MemSprawozd->fieldByName(QStringLiteral("ID_JB")).asInteger(),
                                            m.MemSprawozd->fieldByName(QStringLiteral("ID_JST")).asInteger());
}

} // namespace uRTUtilsJB
