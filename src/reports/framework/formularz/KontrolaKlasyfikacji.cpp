/*
 * Validates classification codes against dictionaries at three moments: when a cell is left,
 * before a row is posted, and when a whole report is checked. The first two work on the current
 * row and answer with a small structure telling the form what to do next. The report check walks
 * the rows up to three times, and a true from any of its partial checks means that an error was
 * found and already shown. These walks move the row cursor, so the report check wraps them in a
 * guard that puts it back.
 */
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/uTypySpr.h"
#include "core/_4passtr.h"
#include "core/fmCzekajObliczenia.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/dmSprawJB.h"

namespace {

void bladKontroli(const QString &tekst) { ui::dialogs().messageDialog(ui::DialogKind::Error, tekst, ui::Button::Ok); }

const QString nieMaPodzialki = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");

// A missing field and a null one both give an empty text, so the checks treat a row set without
// the column like a row with the value left out.
QString tekstPola(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return f && !f->isNull() ? f->asString() : QString();
}

// Rows' display off and position kept for the scope.
class ZatrzymaneWiersze {
public:
    // The bookmark is taken before the display is switched off. The data set is held by reference
    // and must outlive the guard.
    explicit ZatrzymaneWiersze(db::DataSet &d) : m_d(d), m_miejsce(d.getBookmark()) { d.disableControls(); }
    ~ZatrzymaneWiersze()
    {
        try {
            // The bookmark is tested first because its row may be gone by now; the cursor then
            // stays where the walk left it.
            if (!m_miejsce.isNull() && m_d.bookmarkValid(m_miejsce))
                m_d.gotoBookmark(m_miejsce);
        } catch (...) {
            // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
        }
        m_d.enableControls();
    }

private:
    db::DataSet &m_d;
    db::Bookmark m_miejsce;
};

// Fills the empty numeric fields of the current row with 0. Calculated and read-only fields are
// left out, as are fields of other types, integers among them.
void zerujPustePola(db::DataSet &d)
{
    for (const auto &f : d.fieldList())
        if (!f->isCalculated() && f->isNull() && !f->readOnly()
            && (f->dataType() == db::FieldType::Float || f->dataType() == db::FieldType::Currency
                || f->dataType() == db::FieldType::BCD))
            f->setValue(0.0);
}

} // namespace

SlownikiKlasyfikacjiWierszy SlownikiKlasyfikacjiWierszy::zModulu(TdtmSprawJB &modul)
{
    SlownikiKlasyfikacjiWierszy s;
    s.S_DZIAL = modul.rxqrS_Dzial;
    s.S_ROZDZ = modul.rxqrS_Rozdz;
    s.S_PARD = modul.rxqrS_ParD;
    s.S_PARD4 = modul.rxqrS_ParD4;
    s.S_PARW = modul.rxqrS_ParW;
    s.S_PARW4 = modul.rxqrS_ParW4;
    // Both functions hold the module by reference, so the module must outlive every copy of this
    // structure.
    s.otworzDzialy = [&modul] { modul.OtworzDzialy(); };
    s.otworzRozdzialy = [&modul](const QString &dzial) { modul.OtworzRozdzialy(dzial); };
    return s;
}

bool KontrolaKlasyfikacji::CzwartaCyfraWymagana(const QString &kod) const
{
    return kod == QLatin1String("M") || (kod == QLatin1String("G") && m_od2004);
}

int KontrolaKlasyfikacji::SzerokoscKodu(const QString &pole)
{
    if (pole == QLatin1String("DZIAL") || pole == QLatin1String("PAR"))
        return 3;
    if (pole == QLatin1String("ROZDZIAL"))
        return 5;
    if (pole == QLatin1String("PAR4"))
        return 1;
    // Zero means that the column is not a classification one, and UstawKlasyfikacjeKolumny stops
    // on it.
    return 0;
}

bool KontrolaKlasyfikacji::jest(db::DataSet *slownik, const QString &pole, const QString &kod)
{
    // An empty code counts as unknown without any search, and so does a code whose dictionary is
    // missing or closed.
    if (!slownik || !slownik->active() || kod.isEmpty())
        return false;
    return slownik->locate(pole, kod);
}

WyborKlasyfikacji KontrolaKlasyfikacji::UstawKlasyfikacjeKolumny(db::DataSet *wiersze, const QString &kolumna,
                                                                 int indeksKolumny, bool wymus, const QString &rodzaj)
{
    WyborKlasyfikacji w;
    if (!wiersze)
        return w;
    const QString C = kolumna.toUpper();
    // Set before the column name is tested, so columns 1 and 2 ask for the clearing even when they
    // hold no classification code.
    w.wyczyscListe = indeksKolumny == 1 || indeksKolumny == 2;
    const int szerokosc = SzerokoscKodu(C);
    if (!szerokosc)
        return w;
    const QString r = rodzaj.isEmpty() ? QStringLiteral("D") : rodzaj;
    try {
        db::DataSet *slownik = nullptr;
        if (C == QLatin1String("PAR"))
            slownik = r == QLatin1String("W") ? m_slowniki.S_PARW : m_slowniki.S_PARD;
        else if (C == QLatin1String("PAR4"))
            slownik = r == QLatin1String("D") ? m_slowniki.S_PARD4 : m_slowniki.S_PARW4;
        else if (C == QLatin1String("DZIAL")) {
            if (m_slowniki.otworzDzialy)
                m_slowniki.otworzDzialy();
            slownik = m_slowniki.S_DZIAL;
        } else {
            // The chapters are reopened for the section in the current row, so DZIAL has to be
            // filled in before its ROZDZIAL is looked up.
            if (m_slowniki.otworzRozdzialy)
                m_slowniki.otworzRozdzialy(tekstPola(*wiersze, QStringLiteral("DZIAL")));
            slownik = m_slowniki.S_ROZDZ;
        }
        db::Field &pole = wiersze->fieldByName(C);
        QString kod = pole.isNull() ? QString() : pole.asString();
        const bool pusty = kod.isEmpty();
        // In browse state the code is looked up as stored. Otherwise it is padded to its width, so
        // "75" in DZIAL becomes "075" and "801" stays as it is; the field is written only when the
        // text really changes.
        if (wiersze->state() != db::DataSetState::Browse && !pusty) {
            kod = _4passtr::PadLeftStr(kod, szerokosc, QLatin1Char('0'));
            if (pole.asString() != kod)
                pole.setAsString(kod);
        }
        const bool miesciSie = kod.size() <= szerokosc;
        // A known code ends the work here with no list to open. With `wymus` set the code is kept
        // but the list opens all the same.
        if (!pusty && !wymus && (miesciSie || C == QLatin1String("PAR4")) && jest(slownik, C, kod))
            return w;
        // An empty cell comes here too: it gets the dictionary's first entry without the message,
        // which is kept for codes that were typed and not found.
        if (!(miesciSie && jest(slownik, C, kod))) {
            if (!pusty)
                bladKontroli(nieMaPodzialki);
            if (slownik && slownik->active() && !slownik->isEmpty()) {
                slownik->first();
                // A row that is only being browsed has to be put into edit state before its field
                // can be written.
                if (!wiersze->isEditing())
                    wiersze->edit();
                pole.setValue(slownik->fieldByName(C).value());
            }
        }
        // The list's details are filled in last, so an exception raised earlier leaves pokazListe
        // false and the form opens nothing.
        w.pokazListe = true;
        w.pole = C;
        w.polaWyswietlane = C + QStringLiteral(";NAZWA");
        w.slownik = slownik;
    } catch (...) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("KontrolaKlasyfikacji.UstawKlasyfikacjeKolumny"));
    }
    return w;
}

KontrolaKlasyfikacji::WynikWiersza KontrolaKlasyfikacji::SprawdzParagrafWiersza(db::DataSet &wiersze, bool wydatki,
                                                                                int indeksKolumny)
{
    WynikWiersza w;
    // Expenditure rows need the fourth digit in any year, revenue rows from 2004. When it is not
    // needed, brakPar4 stays false even if the field is empty.
    const bool wymagana = wydatki || m_od2004;
    const db::Field *fPar = wiersze.findField(QStringLiteral("PAR"));
    const db::Field *fPar4 = wiersze.findField(QStringLiteral("PAR4"));
    const bool brakPar = !fPar || fPar->isNull();
    const bool brakPar4 = wymagana && (!fPar4 || fPar4->isNull());
    // Only a row being inserted is cancelled. An existing row whose paragraph was erased goes on
    // to the checks below and gets the message there.
    if (brakPar && wiersze.state() == db::DataSetState::Insert) {
        // a new row without its paragraph is dropped without a word
        wiersze.cancel();
        w.zapisz = false;
        return w;
    }
    db::DataSet *slownik = wydatki ? m_slowniki.S_PARW : m_slowniki.S_PARD;
    db::DataSet *slownik4 = wydatki ? m_slowniki.S_PARW4 : m_slowniki.S_PARD4;
    const QString par = tekstPola(wiersze, QStringLiteral("PAR"));
    bool poprawny = false;
    // The paragraph must be known, and the fourth digit too where it is required. A revenue row
    // before 2004 with a known PAR therefore passes whatever stands in PAR4.
    if (!brakPar && par.size() <= 3 && jest(slownik, QStringLiteral("PAR"), par))
        poprawny = !wymagana || (!brakPar4 && jest(slownik4, QStringLiteral("PAR4"), tekstPola(wiersze, QStringLiteral("PAR4"))));
    // In column 2 the row is refused and the cursor may stay; in column 3 it is refused and the
    // form is also asked to return to the first column.
    if (!poprawny && wiersze.isEditing() && indeksKolumny > 1) {
        bladKontroli(QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw"));
        w.doPierwszejKolumny = indeksKolumny > 2;
        w.zapisz = false;
        return w;
    }
    zerujPustePola(wiersze);
    return w;
}

bool KontrolaKlasyfikacji::SprawdzBrakParagrafu(db::DataSet *wiersze)
{
    if (!wiersze)
        return false;
    for (wiersze->first(); !wiersze->eof(); wiersze->next()) {
        const QString kod = tekstPola(*wiersze, QStringLiteral("KOD"));
        // Rows without a code are skipped, while any other code needs a paragraph. A "G" row with
        // PAR but no PAR4 passes before 2004 and is reported from 2004 on.
        if (kod.isEmpty())
            continue;
        if (tekstPola(*wiersze, QStringLiteral("PAR")).isEmpty()
            || (CzwartaCyfraWymagana(kod) && tekstPola(*wiersze, QStringLiteral("PAR4")).isEmpty())) {
            bladKontroli(QStringLiteral("Uzupełnij paragraf dla kodu %1.").arg(kod));
            return true;
        }
    }
    return false;
}

bool KontrolaKlasyfikacji::SprawdzParagrafyPozycji(db::DataSet *wiersze)
{
    if (!wiersze)
        return false;
    // Stops at the first wrong row, so one message is shown and the cursor stays on the row it
    // concerns.
    for (wiersze->first(); !wiersze->eof(); wiersze->next())
        if (SprawdzParagrafPozycji(*wiersze))
            return true;
    return false;
}

bool KontrolaKlasyfikacji::SprawdzParagrafPozycji(db::DataSet &wiersze)
{
    const QString par = tekstPola(wiersze, QStringLiteral("PAR"));
    const QString kod = tekstPola(wiersze, QStringLiteral("KOD"));
    // Tested before the code is looked at, so an empty paragraph is an error even in a row whose
    // KOD is empty or neither "G" nor "M".
    if (par.isEmpty()) {
        bladKontroli(QStringLiteral("Pusty paragraf!"));
        return true;
    }
    if (kod == QLatin1String("G")) {
        if (par.size() <= 3 && jest(m_slowniki.S_PARD, QStringLiteral("PAR"), par))
            return false;
        bladKontroli(nieMaPodzialki);
        return true;
    }
    if (kod == QLatin1String("M")) {
        if (par.size() <= 3 && jest(m_slowniki.S_PARW, QStringLiteral("PAR"), par)) {
            const QString par4 = tekstPola(wiersze, QStringLiteral("PAR4"));
            // A missing fourth digit has its own message; an unknown one falls through to the same
            // message as an unknown paragraph.
            if (par4.isEmpty()) {
                bladKontroli(QStringLiteral("Pusta 4 cyfra paragrafu!"));
                return true;
            }
            if (par4.size() <= 1 && jest(m_slowniki.S_PARW4, QStringLiteral("PAR4"), par4))
                return false;
        }
        bladKontroli(nieMaPodzialki);
        return true;
    }
    return false;
}

bool KontrolaKlasyfikacji::JestPodwojonaPozycja(db::DataSet &wiersze, const QString &kod, const QString &par,
                                               const QString &par4)
{
    const bool maPar4 = wiersze.findField(QStringLiteral("PAR4")) != nullptr;
    // An incomplete combination is not a duplicate: two rows that both lack a paragraph are left
    // to the checks for missing values.
    if (kod.isEmpty() || par.isEmpty() || (maPar4 && CzwartaCyfraWymagana(kod) && par4.isEmpty()))
        return false;
    // A pending row is posted before the guard takes its bookmark, so the walk below compares the
    // stored values.
    if (wiersze.isEditing())
        wiersze.post();
    ZatrzymaneWiersze zatrzymane(wiersze);
    int ile = 0;
    for (wiersze.first(); !wiersze.eof(); wiersze.next()) {
        // Without a PAR4 column both sides of the last comparison are empty, and rows are matched
        // by KOD and PAR alone.
        if (tekstPola(wiersze, QStringLiteral("KOD")) == kod && tekstPola(wiersze, QStringLiteral("PAR")) == par
            && (maPar4 ? tekstPola(wiersze, QStringLiteral("PAR4")) : QString()) == (maPar4 ? par4 : QString()))
            if (++ile >= 2)
                return true;
    }
    return false;
}

bool KontrolaKlasyfikacji::SprawdzPodwojnePozycje(const QString &typ, db::DataSet *wiersze)
{
    if (!wiersze)
        return false;
    // Report types that allow a repeated paragraph are not tested. A type without a description is
    // tested like the rest.
    if (const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ.toUpper()); opis && opis->paragrafPowtarzalny)
        return false;
    for (wiersze->first(); !wiersze->eof(); wiersze->next()) {
        const QString kod = tekstPola(*wiersze, QStringLiteral("KOD"));
        const QString par = tekstPola(*wiersze, QStringLiteral("PAR"));
        const QString par4 = tekstPola(*wiersze, QStringLiteral("PAR4"));
        // The inner call walks the same data set with the same cursor. This loop can go on only
        // because that call's guard returns to the current row before next() is reached. Each row
        // costs up to a full walk, so the time grows with the square of the row count.
        if (JestPodwojonaPozycja(*wiersze, kod, par, par4)) {
            bladKontroli(QStringLiteral("Paragraf %1%2 dla kodu %3 jest wprowadzony dwukrotnie.").arg(par, par4, kod));
            return true;
        }
    }
    return false;
}

bool KontrolaKlasyfikacji::SprawdzKompletnoscPozycji(const QString &typ, db::DataSet *wiersze)
{
    ui::BusyCursor kursor;
    const fmCzekajObliczenia::Czekanie czekanie(QStringLiteral("Proszę czekać - sprawdzanie sprawozdania"));
    if (!wiersze || !wiersze->active() || wiersze->isEmpty())
        return true;
    // Unfinished edits are refused before any walk, because moving the cursor or the doubled-row
    // check could otherwise post them.
    if (wiersze->isEditing()) {
        bladKontroli(QStringLiteral("Zakończ edycję sprawozdania."));
        return false;
    }
    // Types whose name does not begin with "RB", in either letter case, pass without a test.
    if (!typ.toUpper().startsWith(QLatin1String("RB")))
        return true;
    ZatrzymaneWiersze zatrzymane(*wiersze);
    // The order matters: a later check runs only when the earlier ones found nothing, so the user
    // gets one message at a time and doubled rows are sought only among complete ones.
    return !(SprawdzBrakParagrafu(wiersze) || SprawdzParagrafyPozycji(wiersze) || SprawdzPodwojnePozycje(typ, wiersze));
}

namespace AI_String {

// With markers "[" and "]", "ab[x]cd" gives "abcd". With only the start found, "ab[x" gives "ab";
// with only the end found, "x]cd" gives "cd". An empty marker counts as not found, and a text with
// neither comes back unchanged.
QString CutBetweenMarkers(const QString &tekst, const QString &poczatek, const QString &koniec)
{
    const int p = poczatek.isEmpty() ? -1 : int(tekst.indexOf(poczatek));
    const int q = koniec.isEmpty() ? -1 : int(tekst.indexOf(koniec));
    if (p < 0 && q < 0)
        return tekst;
    if (p >= 0 && q >= 0)
        return tekst.left(p) + tekst.mid(q + koniec.size());
    if (p >= 0)
        return tekst.left(p);
    return tekst.mid(q + koniec.size());
}

} // namespace AI_String
