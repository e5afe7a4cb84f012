// Approval, correction and the remarks of the open report.
#include "reports/framework/sesja/uRTUtilsJB.h"

#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/Metka.h"
#include "reports/framework/sesja/SesjaSprawozdania_p.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QLabel>
#include <QDateEdit>
#include <memory>

namespace uRTUtilsJB {

namespace {

using sesja_p::modul;
using sesja_p::naglowek;

// Shown with a second sentence appended by SprawdzDateZatwierdzenia, which tells the user to
// change the report date.
const QString kDataWczesniejsza =
    QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego sprawozdania.");

// Reads from the record the header stands on, so a text needed after the header is reloaded or
// moved has to be copied beforehand.
QString tekstPola(const db::DataSet &h, const char *nazwa)
{
    return h.fieldByName(QString::fromLatin1(nazwa)).asString();
}

// Judged by DATAZAK of the current record. Approval requires an open version and correction a
// closed one, so for one record the two conditions exclude each other.
bool wersjaOtwarta(const db::DataSet &h)
{
    return !NaglowkiSprawozdan::Zatwierdzona(h.fieldByName(QStringLiteral("DATAZAK")).asDate());
}

// The first version other than `IDSPRAW` whose report date is after `data`;
// the header stays on its record.
bool jestPozniejsza(db::MemTable &h, int IDSPRAW, const QDate &data)
{
    // The search walks the same table whose current record the callers work on, so the place is
    // kept and restored. Controls are disabled meanwhile, so bound widgets don't follow the scan.
    const db::Bookmark miejsce = h.getBookmark();
    bool jest = false;
    h.disableControls();
    for (h.first(); !jest && !h.eof(); h.next()) {
        const QDate inna = h.fieldByName(QStringLiteral("DAT_SKW")).asDate();
        jest = h.fieldByName(QStringLiteral("IDSPRAW")).asInteger() != IDSPRAW && inna.isValid() && data.isValid()
            && inna > data;
    }
    if (h.bookmarkValid(miejsce))
        h.gotoBookmark(miejsce);
    h.enableControls();
    return jest;
}

void pokazBlad(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, tekst, ui::Button::Ok);
}

} // namespace

// False for a version that is already approved, whatever `sprawdz` says. With `sprawdz` false the
// dates are not compared. Otherwise a version dated strictly later than this one stops the
// approval with a message; an equal date passes, and so does a missing one, because invalid dates
// are never compared.
bool SprawdzDateZatwierdzenia(bool sprawdz)
{
    db::MemTable &h = naglowek();
    if (!wersjaOtwarta(h))
        return false;
    if (!sprawdz)
        return true;
    if (jestPozniejsza(h, h.fieldByName(QStringLiteral("IDSPRAW")).asInteger(),
                       h.fieldByName(QStringLiteral("DAT_SKW")).asDate())) {
        ui::dialogs().messageDialog(ui::DialogKind::Custom,
                                    kDataWczesniejsza + QStringLiteral("\rPopraw datę sprawozdania."), ui::Button::Ok);
        return false;
    }
    return true;
}

// The silent counterpart of the check above, for a date that need not be in the header yet. The
// version `IDSPRAW` itself is left out of the comparison.
bool DataNiewczesniejszaNizInne(int IDSPRAW, const QDate &data)
{
    return !jestPozniejsza(naglowek(), IDSPRAW, data);
}

bool ZakonczSprawozdanie()
{
    // One approval at a time: asked for while its wizard is shown, nothing more happens.
    if (ZatwWizJB::Otwarte())
        return false;
    TdtmSprawJB &m = modul();
    // Runs before the header is read, so the fields used below are those left after the
    // verification.
    WeryfikujSprawozdanie(false);
    db::MemTable &h = naglowek();
    const QString typ = tekstPola(h, "TYPSPR");
    const QString P = OkresSlownie(tekstPola(h, "OKRES"), tekstPola(h, "ROK"));
    const KontekstSesji k = m.Kontekst();
    // A report marked as having no data is refused, with two exceptions: the session's
    // PrzekazujPuste accepts the type, or the type is "P". The callback is optional, hence the
    // test before the call.
    if (tekstPola(h, "NoData") == QLatin1String("T") && !(k.PrzekazujPuste && k.PrzekazujPuste(typ))
        && typ != QLatin1String("P")) {
        pokazBlad(QStringLiteral("Nie można zakończyć sprawozdania, w którym nie wprowadzono danych."));
        return false;
    }
    {
        // The wizard is this approval's own; one that cannot be made approves nothing.
        std::unique_ptr<TfrmZatwWizJB> f;
        try {
            // The busy cursor lasts only while the wizard is being built and is gone before the
            // wizard is shown.
            ui::BusyCursor klepsydra;
            f = std::make_unique<TfrmZatwWizJB>();
        } catch (...) {
            return false;
        }
        f->lblStartInfo->setText(QStringLiteral("Zakończenie wprowadzania danych do sprawozdania\rza ") + P
                                 + QStringLiteral(".\rPo wykonaniu tej operacji nie będzie można poprawiać danych.\r\r"
                                                  "Jeśli chcesz kontynuować kliknij przycisk \"Dalej\". Anulowanie "
                                                  "operacji przez kliknięcie przycisku \"Anuluj\"."));
        f->DatSpraw->setDate(h.fieldByName(QStringLiteral("DAT_SKW")).asDate());
        // Giving up here returns before the transaction is opened. The wizard is also destroyed at
        // the end of this block, so it doesn't outlive the user's decision.
        if (!ZatwWizJB::Uruchom(*f))
            return false;
    }

    // The report date and the approval are stored together or not at all.
    {
        TransakcjaSprawozdan t(m.BazaSprawozdan());
        // A pending edit of the header is posted first, since ZapiszNaglowek should store finished
        // records. The approval is tried only when the header was stored; if either step fails,
        // the return skips t.zatwierdz().
        if (h.isEditing())
            h.post();
        if (!m.ZapiszNaglowek() || !m.ZatwierdzBiezace()) {
            pokazBlad(m.OstatniBlad());
            return false;   // rolled back with the scope
        }
        t.zatwierdz();
    }
    // Refreshed after the commit, outside the transaction's scope. `typ` is the copy taken before
    // the wizard ran.
    OdswiezNaglowki(typ, h.fieldByName(QStringLiteral("CZAST")).asInteger());
    return true;
}

// A correction needs an approved current version and no unapproved version of the same report.
// When the query throws, the answer is no, so a correction isn't offered on an unknown state.
bool CzyMoznaKorygowac()
{
    TdtmSprawJB &m = modul();
    db::MemTable &h = naglowek();
    if (wersjaOtwarta(h))
        return false;
    try {
        return !m.Naglowki().maNiezatwierdzonaWersje(h.fieldByName(QStringLiteral("IDSPRAW")).asInteger());
    } catch (const std::exception &) {
        return false;
    }
}

void GenerujKorekte()
{
    TdtmSprawJB &m = modul();
    db::MemTable &h = naglowek();
    // These values are copied now because OtworzWersje and the move to the last record change what
    // the header shows. `stary` in particular is still needed to fetch the signatories of the
    // version being corrected.
    const QString typ = tekstPola(h, "TYPSPR");
    const QString autoSum = tekstPola(h, "AutoSum");
    const int stary = h.fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const int czast = h.fieldByName(QStringLiteral("CZAST")).asInteger();
    const QString P = OkresSlownie(tekstPola(h, "OKRES"), tekstPola(h, "ROK"));
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    QStringLiteral("Generowanie sprawozdania korygującego\rdo aktualnie wybranego "
                                                   "sprawozdania za ")
                                        + P + QStringLiteral("."),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    ZapiszSprawozdanie();

    // The new version, its AUTOSUM and its signatories: one transaction.
    bool utworzono = false;
    try {
        TransakcjaSprawozdan t(m.BazaSprawozdan());
        // The order matters: the correction is created, then the versions are opened again, so
        // that the last record can be taken as the new one. A result of zero or less from either
        // call skips the rest and leaves the transaction uncommitted.
        if (m.UtworzKorekte(typ) > 0 && m.OtworzWersje(typ, czast) > 0) {
            db::MemTable &nowy = naglowek();
            nowy.last();
            nowy.edit();
            nowy.fieldByName(QStringLiteral("AutoSum")).setAsString(autoSum);
            nowy.post();
            ZapiszSprawozdanie();
            // The signatories are first loaded from the corrected version and then written. If
            // either call fails, `utworzono` stays false and the whole correction is dropped,
            // including the AutoSum already saved.
            utworzono = m.JBSprawozdPodpisyWczytaj(stary) && m.JBSprawozdPodpisyZapisz(-2);
        }
        if (utworzono)
            t.zatwierdz();
    } catch (const std::exception &) {
        utworzono = false;   // rolled back with the scope
    }
    if (!utworzono) {
        // The versions are opened again because the header may still hold the correction that has
        // just been rolled back.
        m.OtworzWersje(typ, czast);
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Korekta nie została wygenerowana."),
                                    ui::Button::Ok);
    }
}

bool CzyDrukowac()
{
    return ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Czy chcesz wydrukować sprawozdanie ?"),
                                       ui::Button::Yes | ui::Button::No)
        == ui::Button::Yes;
}

void PokazMetke(QWidget *forma, bool edytowalne)
{
    TFrmMetka::Pokaz(modul(), forma, edytowalne);
}

} // namespace uRTUtilsJB
