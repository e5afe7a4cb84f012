// Saving and verifying the open report.
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/uTypySpr.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/ProgressDlg.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/SesjaSprawozdania_p.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/weryfikacja/InpBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QPointer>
#include <QProgressBar>
#include <cmath>
#include <memory>
#include <optional>

namespace uRTUtilsJB {

namespace {

using sesja_p::modul;
using sesja_p::naglowek;

// Only DATAZAK decides this; callers use it to keep an approved version's flags from being
// rewritten.
bool otwarta(const db::DataSet &h)
{
    return !NaglowkiSprawozdan::Zatwierdzona(h.fieldByName(QStringLiteral("DATAZAK")).asDate());
}

// An amount that is not 0 to the cent.
bool niezerowa(const db::Field &f)
{
    // A null amount counts as zero. An amount of 0.004 gives 0.4, rounds to 0 and is zero, while
    // -0.01 gives -1 and is not.
    return !f.isNull() && std::llround(f.asFloat() * 100.0) != 0;
}

// Does nothing for an approved version. An empty `autoSum` leaves the AutoSum field as it stands,
// so a caller can refresh NoData alone.
void ustawBrakDanych(const std::optional<bool> &autoSum)
{
    db::MemTable &h = naglowek();
    if (!otwarta(h))
        return;
    if (h.isEditing())
        h.post();
    // The emptiness check may post and walk the report's tables, so it runs before the header is
    // put into edit.
    const bool puste = CzySprawozdaniePuste(h.fieldByName(QStringLiteral("TYPSPR")).asString());
    h.edit();
    h.fieldByName(QStringLiteral("NoData")).setAsString(puste ? QStringLiteral("T") : QStringLiteral("N"));
    if (autoSum)
        h.fieldByName(QStringLiteral("AutoSum")).setAsString(*autoSum ? QStringLiteral("T") : QStringLiteral("N"));
    h.post();
}

// Never returns after a refused save: it either raises the module's text for the caller to show,
// or shows it here and raises EAbort. Callers therefore need no result to check.
void zapiszNaglowek(TdtmSprawJB &m, bool bladJakoWyjatek = false)
{
    if (!m.ZapiszNaglowek()) {
        if (bladJakoWyjatek)
            throw EDatabaseError(m.OstatniBlad());
        ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
        throw EAbort();
    }
}

// The rows of a debt-by-title report as saved, for the rule set: the first
// query the type declares for its saved rows, bound to its first source.
std::unique_ptr<db::DataSet> zapytaniePRB(TdtmSprawJB &m, const OkresSprawozdawczy &okres, const QString &typ, int IDSPRAW,
                                          QString &zrodlo)
{
    // The description is looked up for the last day of the period. Without a declared query or
    // source the answer is nullptr and `zrodlo` stays empty, so the run binds nothing.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, okres.koniec());
    if (!opis || opis->zrodlaZapisanych.isEmpty() || opis->zrodlaZapisanych.first().zrodla.isEmpty())
        return nullptr;
    const OpisTypuSprawozdania::ZrodlaZlaczone &z = opis->zrodlaZapisanych.first();
    // Set before the query is opened: if opening throws, the caller's clean-up already knows which
    // source to bind back to the session's table.
    zrodlo = z.zrodla.first();
    auto q = std::make_unique<db::Query>(nullptr, m.BazaSprawozdan());
    q->setSql(bladDMJB::ZapytanieZapisanych(z.tabela, z.dolaczona));
    q->paramByName(QStringLiteral("IDSPRAW")).setAsInteger(IDSPRAW);
    q->open();
    return q;
}

// The memory table the session bound to a data source of the type's rule
// set (PodlaczDaneWeryfikacji); nullptr when it bound none.
db::DataSet *tabelaZrodla(TdtmSprawJB &m, const QString &typ, const QString &zrodlo)
{
    for (const auto &[nazwa, tabela] : sesja_p::zrodlaWeryfikacji(typ))
        if (nazwa.compare(zrodlo, Qt::CaseInsensitive) == 0)
            return sesja_p::skladnik(m, tabela);
    return nullptr;
}

// The rows of the open version as the rule set walks them: a copy of the
// form's table with the version's IDSPRAW, ROK and KWARTAL in every row.
// Rows typed in since the version was loaded have none of them, and the walk
// keeps only the rows of the verified report and period.
std::unique_ptr<db::DataSet> wierszeWersji(db::DataSet &tabela, const db::DataSet &h)
{
    // A row still being edited is posted first, so that the copy includes it.
    if (tabela.isEditing())
        tabela.post();
    auto kopia = std::make_unique<db::MemTable>();
    kopia->setObjectName(tabela.objectName());
    if (tabela.active())
        kopia->loadFromDataSet(tabela, true);
    else {
        // A table that is not open gives an empty copy with the same fields, so the source is
        // still bound and the walk finds no rows.
        kopia->addFieldDefs(tabela.fieldDefs());
        kopia->createTable();
    }
    // The rows' KWARTAL takes its value from the header's OKRES; the two fields have different
    // names.
    const QVector<QPair<QString, QVariant>> glowa = {
        {QStringLiteral("IDSPRAW"), h.fieldByName(QStringLiteral("IDSPRAW")).value()},
        {QStringLiteral("ROK"), h.fieldByName(QStringLiteral("ROK")).value()},
        {QStringLiteral("KWARTAL"), h.fieldByName(QStringLiteral("OKRES")).value()}};
    for (kopia->first(); !kopia->eof(); kopia->next()) {
        kopia->edit();
        // Not every table has all three fields; a missing one is skipped.
        for (const auto &[pole, wartosc] : glowa)
            if (db::Field *f = kopia->findField(pole))
                f->setValue(wartosc);
        kopia->post();
    }
    kopia->first();
    return kopia;
}

} // namespace

// The pending header edit is posted here because UstawBrakDanych returns early for an approved
// version and would leave it unposted. The emptiness flag has to be set before the header is
// saved, or the old one would be stored.
void ZapiszSprawozdanie(bool bladJakoWyjatek)
{
    TdtmSprawJB &m = modul();
    db::MemTable &h = naglowek();
    if (h.isEditing())
        h.post();
    UstawBrakDanych();
    zapiszNaglowek(m, bladJakoWyjatek);
}

// The steps build on each other: save, refresh NoData, store it, run the rules, reload the
// headers. A refused save or a run that could not be made leaves by EAbort, so the later steps are
// skipped. False covers both an empty report and found errors; PokazWynikWeryfikacji tells them
// apart by NoData.
bool WeryfikujSprawozdanie(bool bezZapisu)
{
    if (TdtmInpJB *inp = dtmInpJB())
        inp->CloseErrorList();
    if (!bezZapisu)
        ZapiszSprawozdanie();
    TdtmSprawJB &m = modul();
    db::MemTable &h = naglowek();
    const QString typ = h.fieldByName(QStringLiteral("TYPSPR")).asString();
    db::DataSet *dane = KomponentSprawozdania(typ);
    if (!dane) {
        ui::dialogs().messageDialog(ui::DialogKind::Custom,
                                    QStringLiteral("Nie znaleziono komponentu dla sprawozdania ") + typ
                                        + QStringLiteral(" w module dmSprawJB."),
                                    ui::Button::Ok);
        throw EAbort();
    }
    if (dane->isEditing())
        dane->post();
    // With `bezZapisu` no save has set the flag, so it is worked out here for both paths. An
    // approved version keeps its stored flag, and the test below relies on that one.
    if (otwarta(h)) {
        const bool puste = CzySprawozdaniePuste(typ);
        h.edit();
        h.fieldByName(QStringLiteral("NoData")).setAsString(puste ? QStringLiteral("T") : QStringLiteral("N"));
        h.post();
    }
    if (!bezZapisu)
        zapiszNaglowek(m);
    if (h.fieldByName(QStringLiteral("NoData")).asString() == QLatin1String("T"))
        return false;
    const auto grupowanie = m.Kontekst().GrupowanieOd2019;
    // Type W passes without running the rules when the context supplies GrupowanieOd2019 and it
    // answers true. With no such function set, the rules run as for other types.
    const bool wynik = typ == QLatin1String("W") && grupowanie && grupowanie() ? true : UruchomWeryfikacje(typ);
    // PokazWynikWeryfikacji reads the counts from the header, so the versions are loaded again
    // after the run. The result is already held in `wynik`.
    OdswiezNaglowki(typ, h.fieldByName(QStringLiteral("CZAST")).asInteger());
    return wynik;
}

bool UruchomWeryfikacje(const QString &typ)
{
    TdtmSprawJB &m = modul();
    db::MemTable &h = naglowek();
    // An existing verification module is used with the bindings it has; only one created here is
    // bound to the type's tables.
    TDataModule1JB *w = bladDMJB::DataModule1JB();
    if (!w) {
        if (!UtworzModulWeryfikacji() || !PodlaczDaneWeryfikacji(typ))
            throw EAbort();
        w = bladDMJB::DataModule1JB();
    }
    const int IDSPRAW = h.fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const OkresSprawozdawczy okres(Rok{h.fieldByName(QStringLiteral("ROK")).asString()},
                                   KodOkresu{h.fieldByName(QStringLiteral("OKRES")).asString()},
                                   h.fieldByName(QStringLiteral("OKRES2")).asInteger());
    // Declared outside the block because the block's end runs the clean-up: the form is restored
    // and the progress window gone before any error message below appears.
    bool wynik = false;
    {
        ui::BusyCursor klepsydra;
        m.WstrzymajKontrolki();
        auto postep = std::make_unique<TfrmProgress>();
        postep->setWindowTitle(QStringLiteral("Weryfikacja..."));
        // The data source the run walks, bound for the run only to `wiersze`;
        // afterwards it is bound again to what the session bound to it.
        QString zrodlo;
        // `zrodlo` and `wiersze` must be declared before `sprzatanie`. Locals are destroyed in
        // reverse order, so its destructor can still use both.
        std::unique_ptr<db::DataSet> wiersze;
        struct Sprzatanie {
            TdtmSprawJB &m;
            TDataModule1JB *w;
            std::unique_ptr<TfrmProgress> &postep;
            const QString &zrodlo;
            std::unique_ptr<db::DataSet> &wiersze;
            const QString &typ;
            // Runs on normal exit and on an exception alike. Errors are caught and logged, since
            // one leaving a destructor would end the program.
            ~Sprzatanie()
            {
                try {
                    m.WznowKontrolki();
                    w->UstawPostep({});
                    // The session's table is bound back before the run's rows are freed, so the
                    // module never keeps a pointer to a destroyed data set.
                    if (!zrodlo.isEmpty())
                        w->PodlaczZrodlo(zrodlo, tabelaZrodla(m, typ, zrodlo));
                    wiersze.reset();
                    postep->hide();
                    postep.reset();
                } catch (...) {
                    ZDutils::ZapiszBladWDzienniku(QStringLiteral("uRTUtilsJB.UruchomWeryfikacje"),
                                                  QStringLiteral("przywrócenie formularza"));
                }
            }
        } sprzatanie{m, w, postep, zrodlo, wiersze, typ};
        // The QPointer turns null when the progress bar is destroyed, so a late call does nothing.
        w->UstawPostep([pasek = QPointer<QProgressBar>(postep->ProgressBar)](int zrobione, int wszystkie) {
            if (pasek) {
                pasek->setMaximum(wszystkie);
                pasek->setValue(zrobione);
            }
        });
        postep->show();
        w->UstawOkres(okres);
        // Types marked weryfikacjaZapisanej are checked on rows read back from the database, so
        // unsaved changes are not seen. Other types are checked on a copy of the form's rows.
        if (const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ); opis && opis->weryfikacjaZapisanej) {
            wiersze = zapytaniePRB(m, okres, typ, IDSPRAW, zrodlo);
        } else {
            zrodlo = bladDMJB::ZrodloWierszy(typ, okres);
            if (db::DataSet *tabela = zrodlo.isEmpty() ? nullptr : tabelaZrodla(m, typ, zrodlo))
                wiersze = wierszeWersji(*tabela, h);
        }
        // When no rows were prepared, the name is cleared so that the clean-up does not rebind a
        // source this run never replaced.
        if (wiersze)
            w->PodlaczZrodlo(zrodlo, wiersze.get());
        else
            zrodlo.clear();
        wynik = w->SprawdzFormularz(IDSPRAW, typ, m.Kontekst().TYPJST, QStringLiteral("JST"),
                                    bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")), 0, 0);
    }
    // False has two meanings: with an empty OstatniBlad the rules ran and found errors, which is
    // an ordinary result; with a text in it the run itself failed.
    if (!wynik && !w->OstatniBlad().isEmpty()) {
        // The rule set did not run to its end: no finding, the earlier
        // findings and counts stand.
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie udało się przeprowadzić weryfikacji sprawozdania.\n")
                                        + w->OstatniBlad(),
                                    ui::Button::Ok);
        throw EAbort();
    }
    return wynik;
}

// NoData is tested first, so an empty report never shows the list or the "correct" message. After
// that a single finding of any kind opens the list: counts of 0, 0 and 2 sum to 2.
void PokazWynikWeryfikacji(bool flaga)
{
    db::MemTable &h = naglowek();
    if (h.fieldByName(QStringLiteral("NoData")).asString() == QLatin1String("T")) {
        ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Brak danych."), ui::Button::Ok);
        return;
    }
    auto ile = [&h](const char *n) { return h.fieldByName(QString::fromLatin1(n)).asInteger(); };
    if (ile("CountB") + ile("CountO") + ile("CountI") > 0) {
        InpBledyJB::PokazListeBledow(h.fieldByName(QStringLiteral("TYPSPR")).asString(), flaga ? 1 : 0, 0, false,
                                     SesjaSprawozdania::Biezaca());
        return;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Dane poprawne."), ui::Button::Ok);
}

void UstawBrakDanych()
{
    ustawBrakDanych(std::nullopt);
}

// A missing main data set counts as not empty, so the report is not marked NoData by mistake. A
// missing annex table is passed over.
bool CzySprawozdaniePuste(const QString &typ)
{
    db::DataSet *dane = KomponentSprawozdania(typ);
    if (!dane || !CzyTabelaPusta(dane))
        return false;
    for (const QString &nazwa : sesja_p::tabeleDodatkowe(typ)) {
        db::DataSet *ds = sesja_p::skladnik(modul(), nazwa);
        if (ds && !CzyTabelaPusta(ds))
            return false;
    }
    return true;
}

// No data set at all answers false, whereas one that is closed or has no rows answers true. A
// record being edited is posted, so asking has a side effect.
bool CzyTabelaPusta(db::DataSet *ds)
{
    if (!ds)
        return false;
    if (ds->isEditing())
        ds->post();
    if (!ds->active() || ds->isEmpty())
        return true;
    const db::Bookmark miejsce = ds->getBookmark();
    bool pusta = true;
    ds->disableControls();
    for (ds->first(); pusta && !ds->eof(); ds->next()) {
        for (const auto &f : ds->fieldList()) {
            // Only floating-point fields count: a table with nothing but texts or whole numbers
            // filled in is still empty.
            if (f->dataType() == db::FieldType::Float && niezerowa(*f)) {
                pusta = false;
                break;
            }
        }
    }
    // The walk moved the cursor, so the user's row is restored while the controls are still held
    // back.
    if (ds->bookmarkValid(miejsce))
        ds->gotoBookmark(miejsce);
    ds->enableControls();
    return pusta;
}

void ZerujPustePola(db::DataSet *ds)
{
    if (!ds || !ds->isEditing())
        return;
    // Calculated fields are left alone, and amounts already entered, including 0, are not touched.
    for (const auto &f : ds->fieldList())
        if (f->dataType() == db::FieldType::Float && !f->isCalculated() && f->isNull())
            f->setAsFloat(0);
}

void ZapiszRekord(db::DataSet *ds, bool zachowajBeforePost, bool)
{
    if (!ds || !ds->isEditing())
        return;
    // Every post of the data layer is written at once: there is nothing to flush.
    db::DataSet::Event przed = ds->beforePost;
    // The handler is put back on both paths below; otherwise a failed post would leave the data
    // set without it for later posts.
    if (!zachowajBeforePost)
        ds->beforePost = nullptr;
    try {
        ds->post();
    } catch (...) {
        ds->beforePost = przed;
        throw;
    }
    ds->beforePost = przed;
}

void WczytajPonownie()
{
    TdtmSprawJB &m = modul();
    const QString typ = naglowek().fieldByName(QStringLiteral("TYPSPR")).asString();
    db::MemTable *tabela = TabelaSprawozdania(typ);
    if (!tabela)
        return;
    const bool tylkoOdczyt = tabela->readOnly();
    TdtmInpJB *inp = dtmInpJB();
    const bool kontrola = inp && inp->KontrolaLiczb;
    if (inp)
        inp->KontrolaLiczb = false;
    // The load has to write into the table, so read-only is lifted for its duration, with
    // KontrolaLiczb switched off as well.
    tabela->setReadOnly(false);
    const bool wczytano = m.WczytajBiezace(typ);
    if (inp)
        inp->KontrolaLiczb = kontrola;
    tabela->setReadOnly(tylkoOdczyt);
    // Both settings are restored before the result is examined, so a load that answers false does
    // not leave the table writable.
    if (!wczytano) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
        throw EAbort();
    }
}

int OdswiezNaglowki(const QString &typ, int czast)
{
    TdtmSprawJB &m = modul();
    db::MemTable *h = m.MemSprawozd;
    // Read before the reload, which replaces the header rows; 0 means there was no version to
    // return to.
    int IDSPRAW = 0;
    if (h->active() && !h->isEmpty() && !h->fieldByName(QStringLiteral("IDSPRAW")).isNull())
        IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const int n = m.OtworzWersje(typ, czast);
    // A version that is gone is only reported: no EAbort is raised, and the number of versions is
    // still returned.
    if (IDSPRAW > 0 && !h->locate(QStringLiteral("IDSPRAW"), IDSPRAW))
        ui::dialogs().messageDialog(ui::DialogKind::Custom,
                                    QStringLiteral("Nie znaleziono nagłówka sprawozdania (IDSPRAW=")
                                        + QString::number(IDSPRAW) + QStringLiteral(")."),
                                    ui::Button::Ok);
    return n;
}

} // namespace uRTUtilsJB
