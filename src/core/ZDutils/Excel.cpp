/*
 * Drives Microsoft Excel over DDE by sending macro commands in square brackets, and learns the
 * open workbooks and sheets from the topic names the server offers. ConnectExcel has to succeed
 * first; without a connection the lookups come back empty and the file operations do nothing. A
 * job can then open a file, choose a sheet with UstawNaArkuszu, write cells, save and close. The
 * cell writers settle the row and column letters through adresowanie before their first write. A
 * refused command gives false or, where the caller asked for it, an EAbort that ends the whole
 * job.
 */
#include "core/ZDutils/Excel.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/BusyCursor.h"

#include <QFile>
#include <QFileInfo>

namespace {

namespace F = ZDutils::KomunikatFlaga;

// The error reporter without the exception's own text; a silent abort passes.
void zglos(const QString &kontekst, const QString &komunikat, const QString &log = {})
{
    ZDutils::ObsluzBlad(kontekst, komunikat, false, log, true);
}

// The spreadsheet's reason for a refused command, on a line of its own.
QString powod(const TDDEClient &k)
{
    const QString p = k.OpisBleduSerwera();
    // An empty reason adds nothing, so the message does not end in a bare line break.
    return p.isEmpty() ? QString() : QStringLiteral("\r\n") + p;
}

// A topic "[Book]Sheet" as its workbook and sheet; nullopt without a workbook.
std::optional<std::pair<QString, QString>> czesciTematu(const QString &t)
{
    const qsizetype a = t.indexOf(QLatin1Char('['));
    const qsizetype b = t.indexOf(QLatin1Char(']'));
    // For "[Plan.xls]Arkusz1" the brackets are at 0 and 9, which gives "Plan.xls" and "Arkusz1". A
    // topic without brackets, such as "System", gives nullopt, and a missing closing bracket (b =
    // -1) is caught by b < a.
    if (a < 0 || b < a)
        return std::nullopt;
    return std::make_pair(t.mid(a + 1, b - a - 1), t.mid(b + 1));
}

} // namespace

TzdExcel::TzdExcel(QObject *owner) : TExcelDDEClient(owner)
{
    Disconnect();
    m_mgr = new TDdeMgrClient(this);
    SetDdeMgrClient(m_mgr);
}

// The order matters: the conversation ends while the manager still exists, and the base class lets
// go of the manager before it is deleted, so the base destructor, which runs afterwards, does not
// hold a dangling pointer.
TzdExcel::~TzdExcel()
{
    Disconnect();
    SetDdeMgrClient(nullptr);
    delete m_mgr;
}

// The answer is read back from JestPolaczony after the attempt. Turning showMessage off silences
// only the message about a missing connection; an exception is reported in either case.
bool TzdExcel::ConnectExcel(bool showMessage)
{
    ui::BusyCursor klepsydra;
    try {
        Connect();
        const bool wynik = JestPolaczony();
        if (!wynik && showMessage)
            ZDutils::KomunikatX(
                QStringLiteral("Nie udało się nawiązać połączenia z programem \"Microsoft Excel\".\r\n\r\n")
                    + QStringLiteral("(Program do działania wymaga zainstalowania w systemie")
                    + QStringLiteral(" operacyjnym \"Windows\" programu \"Microsoft Excel\" w wersji \"2003\"")
                    + QStringLiteral(" lub starszej - wersja \"2007\" (i ew. nowsze) nie jest aktualnie obsługiwana.")
                    + QStringLiteral("\r\n")
                    + QStringLiteral(" Jeśli program \"MS-Excel\" jest zainstalowany, proszę go zamknąć i spróbować ponownie,")
                    + QStringLiteral(" lub proszę samodzielnie uruchomić program Excel i wówczas spróbować ponownie)"),
                F::Blad);
        return wynik;
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.ConnectExcel"), QStringLiteral("Błąd w trakcie łączenia z programem Ms-Excel."));
        return false;
    }
}

// Finds the letters the running Excel uses for rows and columns by trying to jump to the first
// cell, as R1C1 and then as W1K1, the Polish form. The first form accepted sets the letters. The
// trial is a real jump, so the selection ends up in the first cell.
bool TzdExcel::SetR1C1format()
{
    if (!JestPolaczony())
        return false;
    // Refusals are expected during the trial, so errors are ignored meanwhile; the previous
    // setting is put back on the normal way out and when an exception passes.
    const bool ignorowanie = IgnoreErrors();
    SetIgnoreErrors(true);
    bool wynik = false;
    try {
        SyncTopic();
        if (ExecuteMacro(QStringLiteral("[FORMULA.GOTO(\"R1C1\")]"))) {
            SetRowChar(QStringLiteral("R"));
            SetColChar(QStringLiteral("C"));
            wynik = true;
        } else if (ExecuteMacro(QStringLiteral("[FORMULA.GOTO(\"W1K1\")]"))) {
            SetRowChar(QStringLiteral("W"));
            SetColChar(QStringLiteral("K"));
            wynik = true;
        } else {
            // The last attempt changes no letters; it only tells whether those already in force
            // are accepted.
            wynik = ExecuteMacro(QStringLiteral("[FORMULA.GOTO(\"") + RowChar() + QStringLiteral("1") + ColChar()
                                 + QStringLiteral("1\")]"));
        }
    } catch (...) {
        SetIgnoreErrors(ignorowanie);
        throw;
    }
    SetIgnoreErrors(ignorowanie);
    return wynik;
}

// No value means no connection, while an empty list means that Excel has no workbook to offer.
// Topics come one per sheet, so "[A.xls]S1" and "[A.xls]S2" give A.xls once.
std::optional<QStringList> TzdExcel::ListaPlikow()
{
    if (!JestPolaczony())
        return std::nullopt;
    QStringList lista;
    for (const QString &t : Topics()) {
        const auto czesci = czesciTematu(t);
        // A topic with just a colon between the brackets does not name a workbook and is left out.
        if (czesci && czesci->first != QLatin1String(":") && !lista.contains(czesci->first))
            lista.append(czesci->first);
    }
    return lista;
}

std::optional<QStringList> TzdExcel::ListaArkuszy(const QString &book)
{
    if (!JestPolaczony())
        return std::nullopt;
    QStringList lista;
    for (const QString &t : Topics()) {
        const auto czesci = czesciTematu(t);
        // The workbook is compared without regard to case; one that is not open gives an empty
        // list, not a missing one.
        if (czesci && czesci->first.toUpper() == book.toUpper() && !lista.contains(czesci->second))
            lista.append(czesci->second);
    }
    return lista;
}

bool TzdExcel::JestOtwarty(const QString &fileName)
{
    if (!JestPolaczony())
        return false;
    try {
        // Only the file name counts, not the folder, so a workbook of the same name opened from
        // another folder also gives true.
        const QString nazwa = QFileInfo(fileName).fileName().toUpper();
        for (const QString &p : ListaPlikow().value_or(QStringList()))
            if (p.toUpper() == nazwa)
                return true;
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.JestOtwarty"),
              QStringLiteral("Błąd w trakcie sprawdzania w programie Ms-Excel listy otwartych plików.\r\n(") + fileName
                  + QStringLiteral(")"));
    }
    return false;
}

bool TzdExcel::OtworzPlik(const QString &fileName, bool nowy, const QString &message)
{
    try {
        if (!JestPolaczony()) {
            ZDutils::KomunikatX(QStringLiteral("Połączenie z programem \"MS-Excel\" nie jest aktywne, nie udało się otworzyć pliku \"")
                                    + fileName + QStringLiteral("\"."),
                                F::Blad);
            return false;
        }
        // Excel does not hold two workbooks of the same name open at once, even from different
        // folders, so the command is not sent and the user is asked to close the other one.
        if (JestOtwarty(fileName)) {
            ZDutils::KomunikatX(QStringLiteral("Plik o nazwie \"") + QFileInfo(fileName).fileName()
                                    + QStringLiteral("\" jest już otwarty w programie Ms-Excel.") + QStringLiteral("\r\n")
                                    + QStringLiteral("(Proszę samodzielnie zamknąć ten plik)"),
                                F::Blad | F::Ok);
            return false;
        }
        // OPEN loads the file itself, while NEW makes a fresh workbook with the file as its
        // template. Excel names such a workbook after the template with a number added, which is
        // the form FindBook looks for.
        const QString polecenie = (nowy ? QStringLiteral("[NEW(\"") : QStringLiteral("[OPEN(\"")) + fileName + QStringLiteral("\")]");
        if (ExecuteMacro(polecenie)) {
            SyncTopic();
            return true;
        }
        // the spreadsheet's own reason follows the message
        const QString tekst = message.isEmpty() ? QStringLiteral("Nie udało się otworzyć pliku \"") + fileName + QStringLiteral("\".")
                                                       + QStringLiteral("\r\n")
                                                       + QStringLiteral("(Proszę zamknąć program \"MS-Excel\" i spróbować ponownie)")
                                                 : message;
        ZDutils::KomunikatX(tekst + powod(*this), F::Blad);
        return false;
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.OtworzPlik"),
              QStringLiteral("Błąd w trakcie otwierania w programie Ms-Excel pliku \"") + fileName + QStringLiteral("\"."));
        return false;
    }
}

QString TzdExcel::FindBook(const QString &fileName)
{
    if (!JestPolaczony())
        return {};
    try {
        const QFileInfo plik(fileName);
        const QString pelna = plik.fileName().toUpper();
        const QString baza = plik.completeBaseName().toUpper();
        const qsizetype l = baza.size();
        QString kandydat;
        int najwyzszy = 0;
        for (const QString &nazwa : ListaPlikow().value_or(QStringList())) {
            if (nazwa.toUpper() == pelna)
                return nazwa.trimmed();
            // A quick sieve only; that the name really begins with the base name is tested below.
            if (!nazwa.toUpper().contains(baza))
                continue;
            bool liczba = false;
            // Reads as many characters after the base name as the base name is long. With l = 4,
            // "Plan12" gives 12, but "Plan12.xls" gives "12.x", which is no number, and is passed
            // over.
            const int n = nazwa.mid(l, l).toInt(&liczba);
            if (liczba && n > najwyzszy && nazwa.left(l).toUpper() == baza) {
                kandydat = nazwa;
                najwyzszy = n;
            }
        }
        return kandydat.trimmed();
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.FindBook"),
              QStringLiteral("Błąd w procedurze sprawdzania w programie Ms-Excel użycia pliku \"") + fileName + QStringLiteral("\"."));
        return {};
    }
}

// Returns the sheet's name as Excel spells it, or an empty string. The first match in topic order
// wins, which matters with blnSubStr: a search for "plan" takes "Plan 2" if that is listed before
// "Plan".
QString TzdExcel::IsSheet(const QString &fileName, const QString &sheet, bool blnSubStr)
{
    if (!JestPolaczony())
        return {};
    try {
        const QString ksiazka = FindBook(fileName);
        if (ksiazka.isEmpty())
            return {};
        const QString szukany = sheet.toUpper();
        for (const QString &a : ListaArkuszy(ksiazka).value_or(QStringList()))
            if (blnSubStr ? a.toUpper().contains(szukany) : a.toUpper() == szukany)
                return a.trimmed();
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.IsSheet"),
              QStringLiteral("Błąd w procedurze sprawdzania w programie Ms-Excel istnienia arkusza \"") + sheet
                  + QStringLiteral("\" w pliku \"") + fileName + QStringLiteral("\"."),
              QStringLiteral("parametr blnSubStr = ") + (blnSubStr ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return {};
}

// A missing connection or a workbook that FindBook does not find ends the method quietly even when
// raise is set; raise only decides whether an exception, once reported, goes on to the caller.
void TzdExcel::UstawNaArkuszu(const QString &fileName, const QString &sheet, bool raise)
{
    if (!JestPolaczony())
        return;
    try {
        const QString ksiazka = FindBook(fileName);
        if (ksiazka.isEmpty())
            return;
        for (int i = 0; i < 2; ++i) {
            WorkbookActivate(ksiazka);
            WorkbookSelect(sheet);
        }
        // A topic names both workbook and sheet, so it has to follow the new selection before
        // cells are written.
        SyncTopic();
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.UstawNaArkuszu"),
              QStringLiteral("Błąd podczas przechodzenia na arkusz: \"") + sheet + QStringLiteral("\"."),
              QStringLiteral("raise = ") + (raise ? QStringLiteral("true") : QStringLiteral("false")));
        if (raise)
            throw;
    }
}

// Turns a refused command into EAbort, the silent exception, when the caller wants the whole job
// to stop; otherwise the result passes through unchanged.
bool TzdExcel::przerwij(bool wynik, bool abortOnFail)
{
    if (!wynik && abortOnFail)
        throw EAbort();
    return wynik;
}

bool TzdExcel::UsunArkusz(const QString &sheet, bool abortOnFail)
{
    if (!JestPolaczony())
        return false;
    const bool ignorowanie = IgnoreErrors();
    SetIgnoreErrors(true);
    const bool wynik = ExecuteMacro(QStringLiteral("[WORKBOOK.DELETE(\"") + sheet + QStringLiteral("\")]"));
    // Put back before przerwij, which may throw and would otherwise leave errors ignored for later
    // commands.
    SetIgnoreErrors(ignorowanie);
    return przerwij(wynik, abortOnFail);
}

// The addressing letters are found once per object, by the first cell writer.
bool TzdExcel::adresowanie()
{
    if (!JestPolaczony())
        return false;
    if (!m_adresowanieUstalone) {
        SyncTopic();
        if (!SetR1C1format())
            return false;
        // Set only after success, so a failed attempt is repeated by the next cell writer.
        m_adresowanieUstalone = true;
    }
    return true;
}

// A missing connection or unsettled letters give a plain false even with abortOnFail; EAbort
// follows only when selecting or writing the cell is refused.
bool TzdExcel::WpiszTekst(int row, int col, const QString &text, bool abortOnFail)
{
    if (!adresowanie())
        return false;
    // The second call depends on the first: if the cell cannot be selected, the text must not land
    // in the cell selected before.
    const bool wynik = SelectCell(row, col) && PokeSelection(text);
    return przerwij(wynik, abortOnFail);
}

bool TzdExcel::WpiszFormule(int row, int col, const QString &text, bool abortOnFail)
{
    if (!adresowanie())
        return false;
    // Both places are filled in a single call, so a "%2" inside the text itself stays as it is;
    // two chained calls would replace it with the address.
    const bool wynik = ExecuteMacro(QStringLiteral("[FORMULA(\"%1\",\"%2\")]").arg(text, Adres(row, col)));
    return przerwij(wynik, abortOnFail);
}

// There is no choice here as in the other writers: a refused write ends in EAbort.
bool TzdExcel::WpiszLiczbe(int row, int col, int value) { return WpiszFormule(row, col, QString::number(value), true); }

// Unlike the cell writers, this method, Wklej and IdzDoKomorki do not settle the letters first;
// Adres uses those in force, so a cell writer or SetR1C1format should have run before.
bool TzdExcel::KopiujZakres(int row1, int col1, int row2, int col2, bool abortOnFail)
{
    const bool wynik = ExecuteMacro(QStringLiteral("[COPY(\"") + Adres(row1, col1) + QLatin1Char(':') + Adres(row2, col2)
                                    + QStringLiteral("\")]"));
    return przerwij(wynik, abortOnFail);
}

// Pastes what Excel last copied, so KopiujZakres has to come first.
bool TzdExcel::Wklej(int row, int col, bool abortOnFail)
{
    return przerwij(ExecuteMacro(QStringLiteral("[PASTE(\"") + Adres(row, col) + QStringLiteral("\")]")), abortOnFail);
}

bool TzdExcel::IdzDoKomorki(int row, int col, bool abortOnFail)
{
    return przerwij(ExecuteMacro(QStringLiteral("[FORMULA.GOTO(\"") + Adres(row, col) + QStringLiteral("\")]")), abortOnFail);
}

bool TzdExcel::SzerokoscKolumny(double width)
{
    // The command names no range and so applies to the columns of the current selection. The
    // number is written with a decimal point whatever the system's settings, for example 8.5.
    return ExecuteMacro(QStringLiteral("[COLUMN.WIDTH(") + QString::number(width, 'g', 15) + QStringLiteral(")]"));
}

bool TzdExcel::ZapiszPlikJako(const QString &fileName, bool overwrite)
{
    if (!JestPolaczony())
        return false;
    const QString kontekst = QStringLiteral("TzdExcel.ZapiszPlikJako");
    try {
        // The old file is removed beforehand because Excel would otherwise ask whether to replace
        // it. A failed removal is reported, but saving is still tried.
        if (overwrite && QFile::exists(fileName) && !QFile::remove(fileName))
            zglos(kontekst, QStringLiteral("Błąd w trakcie usuwania poprzedniej wersji pliku \"") + fileName + QStringLiteral("\"."));
        if (ExecuteMacro(QStringLiteral("[SAVE.AS(\"") + fileName + QStringLiteral("\")]")))
            return true;
        // an unsaved result would be closed and lost by the caller: the user is told
        zglos(kontekst, QStringLiteral("Błąd w trakcie zapisywania w programie Ms-Excel pliku pod nową nazwą: \"") + fileName
                            + QStringLiteral("\".") + powod(*this));
    } catch (...) {
        zglos(kontekst, QStringLiteral("Błąd w trakcie zapisywania w programie Ms-Excel pliku pod nową nazwą: \"") + fileName
                            + QStringLiteral("\"."));
    }
    return false;
}

// Closes whichever workbook is active, so the right one has to be activated first. The argument is
// given in both cases, which spares the user Excel's question about unsaved changes.
void TzdExcel::ZamknijBiezacyPlik(bool save)
{
    if (!JestPolaczony())
        return;
    try {
        ExecuteMacro(save ? QStringLiteral("[CLOSE(TRUE)]") : QStringLiteral("[CLOSE(FALSE)]"));
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.ZamknijBiezacyPlik"), QStringLiteral("Błąd w trakcie zamykania bieżącego pliku w programie Ms-Excel"));
    }
}

void TzdExcel::ZamknijExcela()
{
    if (!JestPolaczony())
        return;
    try {
        // With error checking off, Excel quits without asking about unsaved workbooks, so whatever
        // is to be kept must be saved before this call.
        ExecuteMacro(QStringLiteral("[ERROR(FALSE)]"));
        ExecuteMacro(QStringLiteral("[QUIT()]"));
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.ZamknijExcela"), QStringLiteral("Błąd w trakcie zamykania programu Ms-Excel."));
    }
}

void TzdExcel::ZamknijExcel(bool quit)
{
    if (!JestPolaczony())
        return;
    try {
        // Quitting needs the conversation, so it comes before Disconnect. Without quit only the
        // connection ends and Excel stays open for the user.
        if (quit)
            ZamknijExcela();
        Disconnect();
    } catch (...) {
        zglos(QStringLiteral("TzdExcel.ZamknijExcel"), QStringLiteral("Błąd w trakcie rozłączania z programem Ms-Excel."));
    }
}
