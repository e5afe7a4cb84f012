/*
 * Checks the classification codes of a report row against the dictionaries and answers with small
 * result structs, which tell the form whether to open a list, move the cursor or refuse the post.
 * Znany is the lookup shared by the cell check and the row check; the dictionaries for dział,
 * rozdział and group are opened just before it. The cell checks also share m_stan: 0 is an
 * ordinary report, 1 one that may still be left empty, 2 one the user agreed to leave empty. The
 * dział check raises it to 1, and the empty-report questions of the other cells depend on that.
 */
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"

#include "core/_4passtr.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/klasyfikacja/KolumnaKlasyfikacji.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kNieMa = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");
const QString kNegatywne = QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?");
const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");

// A null field and one holding only spaces both come back as an empty string, so callers need a
// single isEmpty test.
QString tekstPolaPodzialki(const db::DataSet &d, const QString &pole)
{
    const db::Field &f = d.fieldByName(pole);
    return f.isNull() ? QString() : f.asString().trimmed();
}

// Duplicates dropped silently for the scope, the former mode back afterwards.
class TrybDuplikatow {
public:
    // m_byl takes the former mode in the initializer list, before the body overwrites it. The
    // destructor then restores it on whichever return ends the scope.
    TrybDuplikatow(TdtmSprawJB &m, int tryb) : m_m(m), m_byl(m.TrybBleduDopisania) { m.TrybBleduDopisania = tryb; }
    ~TrybDuplikatow() { m_m.TrybBleduDopisania = m_byl; }

private:
    TdtmSprawJB &m_m;
    int m_byl;
};

} // namespace

KontrolaPodzialek::KontrolaPodzialek(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy,
                                     db::Query *czwarteCyfry, int &stanNegatywny, bool czwartaCyfra)
    : KontrolaPodzialek(modul, wiersze, paragrafy, czwarteCyfry, false, stanNegatywny, czwartaCyfra)
{
}

// Either dictionary pointer may be null: Znany then finds no code in it and ustawPierwszy leaves
// the row alone.
KontrolaPodzialek::KontrolaPodzialek(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy,
                                     db::Query *czwarteCyfry, bool wydatki, int &stanNegatywny, bool czwartaCyfra)
    : m_modul(modul),
      m_wiersze(wiersze),
      m_paragrafy(paragrafy),
      m_czwarteCyfry(czwarteCyfry),
      m_wydatki(wydatki),
      m_stan(stanNegatywny),
      m_czwartaCyfra(czwartaCyfra)
{
}

// Zero-based index of the last code column, used by SprawdzWiersz to tell whether the cursor is
// past the codes. With a fourth digit the revenue layout gives 3 (Dział 0, Rozdział 1, Paragraf 2,
// digit 3); without it Paragraf itself is last, so 2. Expenditure is 4 whatever m_czwartaCyfra
// says.
int KontrolaPodzialek::kolumnaCzwartejCyfry() const
{
    // D: Dział, Rozdział, Paragraf, the fourth digit; W has the group before Paragraf.
    return wydatki() ? 4 : (m_czwartaCyfra ? 3 : 2);
}

void KontrolaPodzialek::otworzGrupy()
{
    db::Query &g = *m_modul.rxqrS_GRPAR;
    // The filter is installed once, only when the query has none yet, so calling this before each
    // lookup is cheap.
    if (!g.active())
        m_modul.OtworzGrupyParagrafow();
    // The report rows take the groups of the act (TYP_GRPAR 1), not the user's own.
    if (g.active() && !g.onFilterRecord && g.findField(QStringLiteral("TYP_GRPAR")))
        g.setOnFilterRecord([](db::DataSet &d, bool &przyjmij) {
            przyjmij = d.fieldByName(QStringLiteral("TYP_GRPAR")).asInteger() == 1;
        });
    // Repeated on every call, so a filter switched off elsewhere applies again; with no handler
    // set, filtering stays off.
    g.setFiltered(g.onFilterRecord != nullptr);
}

// Tells whether the code is in the dictionary of its field. Apart from the group, whose query is
// opened here, the dictionary must already be open, as a closed one counts as not found. For
// ROZDZIAL it must also have been opened for the row's own dział, because only the rozdział code
// is searched for. An empty code, an unhandled field or a PAR longer than three characters gives
// false.
bool KontrolaPodzialek::Znany(const QString &pole, const QString &kod)
{
    if (kod.isEmpty())
        return false;
    db::Query *slownik = nullptr;
    if (pole == QLatin1String("DZIAL"))
        slownik = m_modul.rxqrS_Dzial;
    else if (pole == QLatin1String("ROZDZIAL"))
        slownik = m_modul.rxqrS_Rozdz;
    else if (pole == QLatin1String("PAR"))
        slownik = kod.size() <= 3 ? m_paragrafy : nullptr;
    else if (pole == QLatin1String("PAR4"))
        slownik = m_czwarteCyfry;
    else if (pole == QLatin1String("KOD_GRPAR") && wydatki()) {
        otworzGrupy();
        slownik = m_modul.rxqrS_GRPAR;
    }
    return slownik && slownik->active() && slownik->locate(pole, kod);
}

// Asks whether the report is to stay empty and returns true only on Yes. After No the state is 0,
// so the question does not come back until the dział check meets an empty dział again and sets 1.
// Callers must make sure there is at most one row, since the current one is deleted.
bool KontrolaPodzialek::zostawicPuste(const QString &pytanie)
{
    db::MemTable &mem = m_wiersze;
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning, pytanie, ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes) {
        m_stan = 0;
        return false;
    }
    // The report stays empty: the row being typed goes, and the only row with it.
    m_stan = 2;
    // Cancelling comes first, so the delete acts on a stored row; a cancelled new row may leave
    // the table empty, hence the second test.
    if (mem.isEditing())
        mem.cancel();
    if (!mem.isEmpty())
        mem.deleteRecord();
    return true;
}

// Overwrites the row's code with the dictionary's first entry, so the field needs the same name in
// both. A null, closed or empty dictionary changes nothing.
void KontrolaPodzialek::ustawPierwszy(const QString &pole, db::DataSet *slownik)
{
    db::MemTable &mem = m_wiersze;
    if (!slownik || !slownik->active() || slownik->isEmpty())
        return;
    slownik->first();
    // A row already being inserted or edited keeps its state; a browsed one must enter edit before
    // the write.
    if (!mem.isEditing())
        mem.edit();
    mem.fieldByName(pole).setValue(slownik->fieldByName(pole).value());
}

// Each branch normalises the code, looks it up and returns an empty result at once when it is
// known and F5 was not pressed. Otherwise the branch prepares the row and control falls to the
// end, where the list is filled in. Fields not handled here get the empty result too.
KontrolaPodzialek::WynikKomorki KontrolaPodzialek::SprawdzKomorke(const QString &poleKolumny, bool wymus)
{
    WynikKomorki w;
    const QString pole = poleKolumny.toUpper();
    db::MemTable &mem = m_wiersze;
    if (!mem.active())
        return w;
    TrybDuplikatow tryb(m_modul, 0);
    if (wymus && m_stan == 2)
        ui::dialogs().messageDialog(ui::DialogKind::Confirmation, kNegatywne, ui::Button::Yes | ui::Button::No);

    db::Query *slownik = nullptr;
    QString wyswietlane = pole + QStringLiteral(";NAZWA");
    if (pole == QLatin1String("DZIAL")) {
        // An empty table has no row to read, unless its first row is just being typed.
        QString dzial = mem.isEmpty() && !mem.isEditing() ? QString() : tekstPolaPodzialki(mem, pole);
        // A typed dział ends even state 2, while an empty one leaves 2 as it is.
        if (!dzial.isEmpty())
            m_stan = 0;
        else if (PrzekazujPuste && m_stan != 2)
            m_stan = 1;
        if (!dzial.isEmpty() && mem.isEditing() && dzial.size() < 3) {
            // A dział has three digits: "7" is "007".
            dzial = _4passtr::PadLeftStr(dzial, 3, QLatin1Char('0'));
            mem.fieldByName(pole).setValue(dzial);
        }
        m_modul.OtworzDzialy();
        slownik = m_modul.rxqrS_Dzial;
        const bool znany = Znany(pole, dzial);
        if (znany && !wymus)
            return w;
        // The first row is added before the question below: after No, ustawPierwszy has a row to
        // fill, and after Yes zostawicPuste cancels it.
        if (mem.isEmpty() && !mem.isEditing() && m_stan != 2)
            mem.append();
        if (!znany) {
            if (!dzial.isEmpty())
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNieMa, ui::Button::Ok);
            else if (m_stan == 1 && mem.recordCount() <= 1 && !wymus
                     && zostawicPuste(QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?"))) {
                w.zatrzymano = true;
                return w;
            }
            // An unknown code such as "999" is replaced here by the first entry, and the list then
            // opens over it. A known code forced with F5 never gets here and keeps its value.
            if (m_stan != 2)
                ustawPierwszy(pole, slownik);
        }
    } else if (pole == QLatin1String("ROZDZIAL")) {
        const QString dzial = tekstPolaPodzialki(mem, QStringLiteral("DZIAL"));
        // The rozdział list depends on the dział, so without one the cursor is sent back to the
        // first column.
        if (dzial.isEmpty()) {
            w.doPierwszejKolumny = true;
            return w;
        }
        m_modul.OtworzRozdzialy(dzial);
        slownik = m_modul.rxqrS_Rozdz;
        const QString rozdzial = tekstPolaPodzialki(mem, pole);
        const bool znany = Znany(pole, rozdzial);
        if (znany && !wymus)
            return w;
        if (!znany) {
            if (!rozdzial.isEmpty())
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNieMa, ui::Button::Ok);
            else if (m_stan == 1 && mem.recordCount() <= 1 && !wymus
                     && zostawicPuste(QStringLiteral("Rozdział pusty! Czy chcesz pozostawić sprawozdanie pustym?"))) {
                w.zatrzymano = true;
                return w;
            }
            if (m_stan != 2)
                ustawPierwszy(pole, slownik);
        }
    } else if (pole == QLatin1String("KOD_GRPAR") && wydatki()) {
        QString kod = tekstPolaPodzialki(mem, pole);
        // Upper case is written back before the lookup, so "a" is both stored and searched for as
        // "A".
        if (!kod.isEmpty() && mem.isEditing() && kod != kod.toUpper()) {
            kod = kod.toUpper();
            mem.fieldByName(pole).setValue(kod);
        }
        otworzGrupy();
        slownik = m_modul.rxqrS_GRPAR;
        wyswietlane = QStringLiteral("KOD_GRPAR;NAZWA_SKROT");
        const bool znany = Znany(pole, kod);
        if (znany && !wymus)
            return w;
        if (!znany) {
            if (!kod.isEmpty())
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNieMa, ui::Button::Ok);
            // An empty group never raises the empty-report question; it only stops when that was
            // already agreed.
            if (m_stan == 2) {
                w.zatrzymano = true;
                return w;
            }
            // The list opens on its first entry; the typed code stays until one is chosen.
            if (slownik->active() && !slownik->isEmpty())
                slownik->first();
            if (!mem.isEditing() && !mem.isEmpty())
                mem.edit();
        }
        // Also reached by a known group forced with F5, not just by an unknown one.
        w.klawiszWDol = true;
    } else if (pole == QLatin1String("PAR")) {
        QString par = tekstPolaPodzialki(mem, pole);
        // Padded like a dział, "10" to "010", but only while the row is being edited.
        if (!par.isEmpty() && mem.isEditing() && par.size() < 3) {
            par = _4passtr::PadLeftStr(par, 3, QLatin1Char('0'));
            mem.fieldByName(pole).setValue(par);
        }
        slownik = m_paragrafy;
        // A longer text (a paragraph suffixed on load) is no paragraph of the dictionary.
        const bool znany = Znany(pole, par);
        if (znany && !wymus)
            return w;
        if (!znany) {
            // With one row that is not being edited, expenditure asks and revenue does not; with
            // two rows neither asks, since the report is not empty.
            const int ile = mem.recordCount();
            // The expenditure form asks whatever the row's state; the revenue form of a row being typed.
            const bool pytaj = wydatki() ? ile <= 1 : (ile == 0 || (ile == 1 && mem.isEditing()));
            if (!par.isEmpty())
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNieMa, ui::Button::Ok);
            else if (m_stan == 1 && !wymus && pytaj
                     && zostawicPuste(QStringLiteral("Paragraf pusty! Czy chcesz pozostawić sprawozdanie pustym?"))) {
                w.zatrzymano = true;
                return w;
            }
            if (m_stan != 2)
                ustawPierwszy(pole, slownik);
        }
    } else if (pole == QLatin1String("PAR4") && m_czwartaCyfra) {
        slownik = m_czwarteCyfry;
        const QString par4 = tekstPolaPodzialki(mem, pole);
        const bool znany = Znany(pole, par4);
        if (znany && !wymus)
            return w;
        if (!znany) {
            if (!par4.isEmpty())
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNieMa, ui::Button::Ok);
            if (m_stan == 2) {
                w.zatrzymano = true;
                return w;
            }
            // The list opens on its first entry; the typed code stays until one is chosen.
            if (slownik && slownik->active() && !slownik->isEmpty())
                slownik->first();
            if (!mem.isEditing() && !mem.isEmpty())
                mem.edit();
        }
        w.klawiszWDol = true;
    } else {
        return w;
    }
    // An agreed empty report opens no list, even when F5 forced the check.
    if (m_stan == 2) {
        w.zatrzymano = true;
        return w;
    }
    // Without a dictionary there is nothing to pick from, so no list is requested.
    w.lista.pokazListe = slownik != nullptr;
    w.lista.pole = pole;
    w.lista.polaWyswietlane = wyswietlane;
    w.lista.slownik = slownik;
    return w;
}

// Refuses a row whose codes are incomplete or unknown. Completeness is tested on new rows only; an
// edited row with a missing code fails in the dictionary check instead, because Znany rejects an
// empty code.
KontrolaPodzialek::WynikWiersza KontrolaPodzialek::SprawdzWiersz(int kolumna)
{
    WynikWiersza w;
    db::MemTable &mem = m_wiersze;
    if (!mem.isEditing())
        return w;
    const QString dzial = tekstPolaPodzialki(mem, QStringLiteral("DZIAL"));
    const QString rozdzial = tekstPolaPodzialki(mem, QStringLiteral("ROZDZIAL"));
    const QString par = tekstPolaPodzialki(mem, QStringLiteral("PAR"));
    const QString par4 = tekstPolaPodzialki(mem, QStringLiteral("PAR4"));
    // A group of "0" does not count, so such a row still needs its paragraph and fourth digit.
    const bool grupa = wydatki() && JestKodGrupy(tekstPolaPodzialki(mem, QStringLiteral("KOD_GRPAR")));
    if (mem.state() == db::DataSetState::Insert) {
        if (wydatki()) {
            // A group row needs no paragraph; any other row both its codes.
            if (dzial.isEmpty() || rozdzial.isEmpty() || (!grupa && (par.isEmpty() || par4.isEmpty()))) {
                ui::dialogs().messageDialog(ui::DialogKind::Error, kNiepelne, ui::Button::Ok);
                w.zapisz = false;
                w.doPierwszejKolumny = true;
                return w;
            }
        } else if (dzial.isEmpty() || rozdzial.isEmpty() || par.isEmpty() || (m_czwartaCyfra && par4.isEmpty())) {
            w.zapisz = false;
            w.doPierwszejKolumny = true;
            return w;
        }
    }
    // Both must be open before Znany runs. As the rozdziały are those of this row's dział, a code
    // that exists only under another dział is refused.
    m_modul.OtworzDzialy();
    m_modul.OtworzRozdzialy(dzial);
    // A group row passes on dział and rozdział alone; its paragraph codes are not looked up.
    const bool poprawny = Znany(QStringLiteral("DZIAL"), dzial) && Znany(QStringLiteral("ROZDZIAL"), rozdzial)
        && (grupa
            || (Znany(QStringLiteral("PAR"), par) && (!m_czwartaCyfra || Znany(QStringLiteral("PAR4"), par4))));
    if (poprawny) {
        uRTUtilsJB::ZerujPustePola(&mem);
        return w;
    }
    if (kolumna == 0)
        return w;   // the codes go through the cell check from there
    ui::dialogs().messageDialog(ui::DialogKind::Error, kNiepelne, ui::Button::Ok);
    w.zapisz = false;
    // A cursor on a code column stays there for correction; one further right goes back to the
    // start. In expenditure the limit is 4, so column 5 jumps and column 3 stays.
    w.doPierwszejKolumny = kolumna > kolumnaCzwartejCyfry();
    return w;
}
