// The printing and export commands of the classification grid's
// controller: print variants, the e-signed printout, CSV, xlsx (one report,
// every unit of the period) and the clipboard frame.
#include "reports/framework/formularz/klasyfikacja/SterownikWierszyKlasyfikacji.h"

#include "core/uOkresy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>

namespace {

bool kolumnaArkusza(const KolumnaSiatki &k)
{
    // The title is compared exactly, so a column headed "U" is left out even while it is visible,
    // and a hidden column is left out whatever its title.
    return k.widoczna && k.tytul != QLatin1String("U");
}

} // namespace

// Adds one sheet to a workbook the caller has already begun and will finish: the metric block, the
// grid's header, then one row per record. An inactive dataset still gives a sheet with the metric
// and the header.
void ArkuszXlsxKlasyfikacji::Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m) const
{
    const UkladSiatki uklad = siatka ? siatka() : UkladSiatki();
    // An empty name is replaced by "sheet" and the next number: with two sheets already in the
    // workbook the new one is "sheet3".
    xlsx.BeginSheet(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa, 19,
                    kolumny);
    if (!szerokosci.isEmpty())
        xlsx.ColsFromWidths(szerokosci);
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, m);
    xlsx.HeaderFromGrid(uklad);
    db::DataSet *d = uklad.dane;
    if (d && d->active()) {
        // The cells follow the header's columns, whichever of them the period shows.
        QVector<int> pola;
        for (int i = 0; i < uklad.kolumny.size(); ++i)
            if (kolumnaArkusza(uklad.kolumny[i]))
                pola << i;
        // An empty dataset has no place to return to, so the bookmark stays null and the
        // destructor below tests for that before it moves.
        const db::Bookmark miejsce = d->isEmpty() ? db::Bookmark() : d->getBookmark();
        d->disableControls();
        // The position and the controls are restored from a destructor, so they come back also
        // when writing a cell throws. The record is put back first, while the controls are still
        // disabled, so they do not follow the jump.
        struct Przywroc {
            db::DataSet *d;
            const db::Bookmark &miejsce;
            ~Przywroc()
            {
                if (!miejsce.isNull() && d->bookmarkValid(miejsce))
                    d->gotoBookmark(miejsce);
                d->enableControls();
            }
        } przywroc{d, miejsce};
        for (d->first(); !d->eof(); d->next()) {
            xlsx.BeginRow();
            for (int i : pola) {
                // The numbers in `pola` are positions in the full `uklad.kolumny`, not in the
                // filtered list, because `pole` is asked by the layout's own numbering.
                const db::Field *f = uklad.pole(i);
                // Float fields go out as numbers in the money format; any other type is written as
                // trimmed text, with a null or missing field as an empty string.
                if (f && f->dataType() == db::FieldType::Float)
                    xlsx.AddStyledNumberCell(kwota, f->asFloat());
                else
                    xlsx.AddStringCell(f && !f->isNull() ? f->asString().trimmed() : QString());
                xlsx.SkipCell();
            }
            xlsx.EndRow();
        }
    }
    xlsx.EndSheet();
}

// ---- printouts ------------------------------------------------------------------------------------------------

QString SterownikWierszyKlasyfikacji::PlikSzablonu(const QString &obiekt) const
{
    // The form of the report's period: a report made after a change of the
    // regulations is still printed with the columns of its own period.
    const KontekstSesji k = modul().Kontekst();
    QString rok = k.ROK, okres = k.OKRES;
    if (JestWersja()) {
        db::MemTable *h = Naglowek();
        rok = h->fieldByName(QStringLiteral("ROK")).asString().trimmed();
        okres = h->fieldByName(QStringLiteral("OKRES")).asString().trimmed();
    }
    // When the year and period give no valid date, the session's own end date chooses the
    // template.
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    return SzablonyWydrukow::PlikSzablonu(obiekt, rok, okres, koniec.isValid() ? koniec : k.DKON);
}

bool SterownikWierszyKlasyfikacji::DrukujSzablonem(TRaportJB &raport, const QString &obiekt, const QString &glowny,
                                                     const std::function<void()> &pokaz)
{
    // The main template is loaded again on every way out: after printing, after an exception and
    // when the variant's template could not be loaded. The report object is shared with the
    // ordinary printout, which would otherwise keep the variant's layout.
    struct Glowny {
        SterownikWierszyKlasyfikacji &s;
        TRaportJB &raport;
        const QString &glowny;
        ~Glowny() { raport.WczytajWydruk(s.PlikSzablonu(glowny)); }
    } glownyPotem{*this, raport, glowny};
    if (!raport.WczytajWydruk(PlikSzablonu(obiekt)))
        return false;
    // The true returned after this means that the template was loaded. It does not tell whether
    // `pokaz` was run.
    Drukuj(pokaz);
    return true;
}

bool SterownikWierszyKlasyfikacji::DrukujEPodpis(TRaportJB &raport, const QString &obiekt, const QString &glowny,
                                                   const std::function<void()> &pokaz)
{
    TdtmSprawJB &m = modul();
    m.EPodpisyOtworz(-2);
    // Declared after the opening, so a failed opening closes nothing. The signatures stay open
    // until DrukujSzablonem has returned, its reload of the main template included.
    struct Zamknij {
        TdtmSprawJB &m;
        ~Zamknij()
        {
            try {
                m.EPodpisyZamknij();
            } catch (...) {
                // Closing the signatures after the printout, in a destructor that must not raise.
            }
        }
    } zamknij{m};
    return DrukujSzablonem(raport, obiekt, glowny, pokaz);
}

bool SterownikWierszyKlasyfikacji::EksportujCSV(TRaportJB &raport, const QString &szablon, const QString &szablonCsv,
                                                  const QString &symbol, const std::function<void()> &przygotuj)
{
    // Set only inside the callback, so the result stays false when Drukuj does not run it or there
    // is no print module.
    bool zapisano = false;
    Drukuj([&] {
        przygotuj();
        TdtmDrukJB *druk = modulDruku();
        if (!druk)
            return;
        const QString glowny = PlikSzablonu(szablon);
        db::MemTable *h = Naglowek();
        // Year and period come from the report's header when it has a row, otherwise from the
        // session, the same preference PlikSzablonu has.
        const bool naglowek = h && h->active() && !h->isEmpty();
        const KontekstSesji k = modul().Kontekst();
        zapisano = druk->EksportujCSV(raport, glowny, PlikSzablonu(szablonCsv), symbol,
                                      naglowek ? h->fieldByName(QStringLiteral("ROK")).asString() : k.ROK,
                                      naglowek ? h->fieldByName(QStringLiteral("OKRES")).asString() : k.OKRES);
    });
    return zapisano;
}

void SterownikWierszyKlasyfikacji::DoSchowka(const std::function<void()> &kopiuj)
{
    // Pending input is written before the copy, and an exception from the save leaves the
    // clipboard untouched.
    m_ramka.ZapiszWszystko();
    kopiuj();
}

// ---- xlsx ----------------------------------------------------------------------------------------------------------

QString SterownikWierszyKlasyfikacji::EksportXlsx(const ArkuszXlsxKlasyfikacji &arkusz)
{
    TdtmSprawJB &m = modul();
    db::MemTable *h = Naglowek();
    // The header pointer is used only after this test; without a version the result is an empty
    // path.
    if (!JestWersja())
        return {};
    ui::BusyCursor klepsydra;
    const KontekstSesji k = m.Kontekst();
    QString nazwa;
    m.NazwaJednostki(k.ID_JB, nazwa);
    TEksportXlsx xlsx;
    // The file name joins the prefix, the session's year and the header's unit number without
    // separators: prefix "X", year 2005 and unit 12 give "X200512" in the program's directory.
    xlsx.Begin(arkusz.szablon.isEmpty() ? TEksportXlsx::SzablonProgramu() : arkusz.szablon, QCoreApplication::applicationDirPath() + QLatin1Char('/') + arkusz.prefiks
                                                    + k.ROK + QString::number(h->fieldByName(QStringLiteral("ID_JB")).asInteger()));
    try {
        arkusz.Zapisz(xlsx, nazwa, EksportXlsxSprawozdania::MetrykaModulu(m));
    } catch (...) {
        // Finish is called on the failing path too, so that the begun workbook is closed before
        // the exception goes on; its path is dropped.
        xlsx.Finish();
        throw;
    }
    klepsydra.restore();
    return xlsx.Finish();
}

QString SterownikWierszyKlasyfikacji::EksportXlsxWszystkie(const ArkuszXlsxKlasyfikacji &arkusz)
{
    TdtmSprawJB &m = modul();
    db::MemTable *h = Naglowek();
    if (!JestWersja() || !m.BazaSlownikow())
        return {};
    // Other units' reports pass through the module's tables: what was typed
    // is written first, and a refused save ends the export with its message.
    m_ramka.ZapiszWszystko();
    // The number is remembered now because the header table is reopened during the export, and the
    // row can then be found only by its key.
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    // Read after the save above, so it holds what the save left and not the state before it.
    const bool zmieniony = m_ramka.Zmieniony();
    EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(m, m_typ);
    // `arkusz` is captured by reference, which holds because the export runs entirely within this
    // call.
    j.arkusz = [&arkusz](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) {
        arkusz.Zapisz(xlsx, nazwa, metryka);
    };
    // Back to the report and the version the form showed.
    j.przywroc = [this, &m, IDSPRAW] {
        // The order matters: the versions are opened, the header is moved to the remembered one,
        // and only then are the rows of the current version loaded.
        m.OtworzWersje(m_typ, Czastka);
        if (db::MemTable *n = Naglowek(); JestWersja())
            n->locate(QStringLiteral("IDSPRAW"), IDSPRAW);
        m.WczytajBiezace(m_typ);
    };
    QString plik;
    {
        // Events stay off while other units' rows pass through the tables, so that loading them is
        // not taken for the user's editing. The block ends before the change flag is set again.
        WylaczoneZdarzenia z(*this);
        ui::BusyCursor klepsydra;
        const KontekstSesji k = m.Kontekst();
        plik = EksportXlsxSprawozdania::EksportXlsxWszystkie(*m.BazaSlownikow(), k.okres(), arkusz.prefiks,
                                                            QCoreApplication::applicationDirPath(),
                                                            arkusz.szablon.isEmpty() ? TEksportXlsx::SzablonProgramu()
                                                                                     : arkusz.szablon,
                                                            j);
    }
    // The form shows the same report as before, so its change mark returns to the value taken
    // before the export.
    m_ramka.OznaczZmiane(zmieniony);
    m_ramka.OdswiezStan();
    return plik;
}
