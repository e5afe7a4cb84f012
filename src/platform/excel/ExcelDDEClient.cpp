/*
 * Turns method calls into Excel 4 macro text sent through ExecuteMacro, and reads or writes cells
 * with RequestData and Poke on the current DDE topic. What is selected is asked by
 * SelectionReference on the topic System; sheet name, book name and address are all cut from that
 * answer. Addresses built by Adres name no sheet, so the WORKBOOK commands finish with SyncTopic,
 * which makes the topic follow the active sheet. LastCell and SelectedColumnWidth move the
 * selection to take a measurement and then select the old address again.
 */
#include "platform/excel/ExcelDDEClient.h"

#include "platform/base/Errors.h"

#include <cmath>

namespace {

const QString bledneOdwolanie = QStringLiteral("Excel DDE Client Error : Bad Cell format");

// One pair of enclosing single quotes removed.
QString bezApostrofow(const QString &t)
{
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2);
    return t;
}

// "-1" when the value rounds to -1, else fixed notation with six decimals.
QString liczbaSzesc(double v)
{
    // lround gives -1 for values from just above -1.5 up to -0.5. ArgumentyRozmiaru tests for the
    // exact text "-1", which the fixed form "-1.000000" would not match.
    if (std::lround(v) == -1)
        return QStringLiteral("-1");
    return QString::number(v, 'f', 6);   // always "." as the decimal separator
}

} // namespace

TExcelDDEClient::TExcelDDEClient(QObject *owner) : TDDEClient(owner)
{
    SetServiceApplication(QStringLiteral("EXCEL"));
    SetDDEService(QStringLiteral("Excel"));
    // Calls the base setter by its qualified name, because this class's own SetDDETopic goes
    // through SwitchTopic and SetLink instead of just presetting the topic.
    TDDEClient::SetDDETopic(QStringLiteral("System"));
}

TExcelDDEClient::~TExcelDDEClient() { Disconnect(); }

// ---- connection and topics ------------------------------------------------------

void TExcelDDEClient::Connect()
{
    if (Active())
        return;
    CloseLink();
    if (OpenLink())
        return;
    // Virtual, so a derived class can settle which application to start before the link is tried
    // again.
    FindServiceApplication();
    // The second call runs only when the first fails; with the attempt above, that makes up to
    // three before the error is reported.
    if (OpenLink() || OpenLink())
        return;
    ZglosBlad(QStringLiteral("Excel not started!"));
}

void TExcelDDEClient::Disconnect()
{
    if (Active())
        CloseLink();
}

void TExcelDDEClient::SetActive(bool value)
{
    if (value)
        Connect();
    else
        Disconnect();
}

void TExcelDDEClient::SetDDETopic(const QString &value) { SwitchTopic(value); }

bool TExcelDDEClient::SwitchTopic(const QString &topic)
{
    // The link is set again only for a different topic, so callers may switch without checking
    // first; the comparison is case-sensitive.
    if (DDETopic() != topic)
        return SetLink(QStringLiteral("Excel"), topic);
    return true;
}

bool TExcelDDEClient::SystemTopic() { return SwitchTopic(QStringLiteral("System")); }

// ActiveSheetName visits the topic System and comes back before the switch, so the link ends on
// the sheet's topic.
bool TExcelDDEClient::SyncTopic() { return SwitchTopic(ActiveSheetName()); }

bool TExcelDDEClient::IsServerRunning()
{
    return DdeMgrClient() && DdeMgrClient()->Serwer(QStringLiteral("Excel")) != nullptr;
}

void TExcelDDEClient::FindServiceApplication()
{
    // No registry names a spreadsheet executable here: the in-process
    // spreadsheet starts from the command line ServiceApplication already holds.
}

void TExcelDDEClient::SetIgnoreErrors(bool value)
{
    // The flag can be true only while connected: without a link no ERROR macro can be sent, so a
    // request for true leaves it false.
    if (Active()) {
        m_ignoreErrors = value;
        ExecuteMacro(value ? QStringLiteral("[ERROR(0)]") : QStringLiteral("[ERROR(1)]"));
    } else {
        m_ignoreErrors = false;
    }
}

void TExcelDDEClient::MacroExecuted(const QString &command)
{
    // Reconnects when a close or open command has cost the link. A close must be the whole
    // command, while "[OPEN(" may stand anywhere in a longer one.
    if (!Active() && (command == QLatin1String("[CLOSE(0)]") || command == QLatin1String("[CLOSE(1)]")
                      || command.contains(QLatin1String("[OPEN("))))
        SetActive(true);
}

QStringList TExcelDDEClient::Topics()
{
    m_topics.clear();
    const QString temat = DDETopic();
    SystemTopic();
    const QString odpowiedz = RequestData(QStringLiteral("Topics"));
    for (const QString &t : odpowiedz.split(QLatin1Char('\t')))
        if (!t.isEmpty())
            m_topics.append(t);
    // Puts the caller's topic back, since later cell requests depend on it.
    if (temat != DDETopic())
        SwitchTopic(temat);
    return m_topics;
}

// ---- the spreadsheet's state ------------------------------------------------------

QString TExcelDDEClient::bezCRLF(const QString &tekst) const
{
    // Takes off one line end, so a cell whose own text ends in a line break keeps that one.
    if (m_stripCRLF && tekst.size() >= 2 && tekst.endsWith(QStringLiteral("\r\n")))
        return tekst.chopped(2);
    return tekst;
}

QString TExcelDDEClient::SelectionReference()
{
    // The topic is remembered because "Selection" is asked on System; without the switch back, the
    // caller's next cell request would go to System instead of its sheet.
    const QString temat = DDETopic();
    SystemTopic();
    const QString wynik = RequestData(QStringLiteral("Selection"));
    if (temat != DDETopic())
        SwitchTopic(temat);
    return wynik;
}

QString TExcelDDEClient::SelectionAddress()
{
    const QString ref = SelectionReference();
    // The last "!" separates sheet from address: "[Book.xlsx]Data!W2K3" gives "W2K3". An answer
    // without "!" is returned whole.
    const qsizetype w = ref.lastIndexOf(QLatin1Char('!'));
    return w < 0 ? ref : bezApostrofow(ref.mid(w + 1));
}

QString TExcelDDEClient::ActiveSheetName()
{
    const QString ref = SelectionReference();
    const qsizetype w = ref.lastIndexOf(QLatin1Char('!'));
    // Quotes come off before the book part is cut, because they enclose both: "'[Book.xlsx]My
    // data'!W1K1" becomes "[Book.xlsx]My data" and then "My data". Without "!" the name is empty.
    QString przed = w < 0 ? QString() : bezApostrofow(ref.left(w));
    const qsizetype k = przed.lastIndexOf(QLatin1Char(']'));
    if (k >= 0)
        przed = przed.mid(k + 1);
    return bezApostrofow(przed);
}

QString TExcelDDEClient::ActiveBookName()
{
    const QString ref = SelectionReference();
    const qsizetype k = ref.lastIndexOf(QLatin1Char(']'));
    // Without a book in brackets the whole reference is the result; "[Book.xlsx]Data!W1K1" gives
    // "Book.xlsx".
    if (k < 0)
        return ref;
    const qsizetype p = ref.indexOf(QLatin1Char('['));
    return ref.mid(p + 1, k - p - 1);
}

QString TExcelDDEClient::SelectionValue() { return bezCRLF(RequestData(SelectionAddress())); }

QString TExcelDDEClient::RequestItem(const QString &item) { return bezCRLF(RequestData(item)); }

QString TExcelDDEClient::Adres(int row, int col) const
{
    // Row first, then column: row 3 and column 5 give "W3K5" with the default letters.
    return m_rowChar + QString::number(row) + m_colChar + QString::number(col);
}

QString TExcelDDEClient::CellValue(int row, int col) { return bezCRLF(RequestData(Adres(row, col))); }

QString TExcelDDEClient::ParseReference(const QString &reference, TPunktKomorki &topLeft, TPunktKomorki &bottomRight)
{
    // Both points start at zero, so a coordinate missing from the text stays 0: "W2:W5" gives rows
    // 2 and 5 with both columns 0.
    topLeft = {};
    bottomRight = {};
    const qsizetype w = reference.lastIndexOf(QLatin1Char('!'));
    const QString przed = w < 0 ? reference : bezApostrofow(reference.left(w));
    QString adres = w < 0 ? reference : reference.mid(w + 1);
    // Only the first area of a multiple selection is read; the rest after ";" is dropped.
    const qsizetype srednik = adres.indexOf(QLatin1Char(';'));
    if (srednik >= 0)
        adres.truncate(srednik);

    qsizetype i = 0;
    // up to two coordinates: a letter and its digits; false for a letter that is no coordinate
    auto wspolrzedne = [&](TPunktKomorki &p, bool poDwukropku) {
        for (int n = 0; n < 2 && i < adres.size(); ++n) {
            const QChar l = adres[i];
            // Both letter pairs are accepted whatever RowChar and ColChar hold, which is why this
            // parser can be static. Lower-case letters are not coordinates.
            const bool wiersz = l == QLatin1Char('R') || l == QLatin1Char('W');
            const bool kolumna = l == QLatin1Char('C') || l == QLatin1Char('K');
            if (!wiersz && !kolumna) {
                // Before the colon an unknown letter only ends the scan, and the check for ":"
                // below then rejects it; after the colon nothing else would, so it raises here.
                if (poDwukropku)
                    throw Exception(bledneOdwolanie);
                return;
            }
            ++i;
            const qsizetype start = i;
            while (i < adres.size() && adres[i].isDigit())
                ++i;
            bool ok = false;
            const int v = adres.mid(start, i - start).toInt(&ok);
            // Reached when no digits follow the letter, as in "W[1]", or when the number does not
            // fit an int.
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(adres.mid(start, i - start)));
            (wiersz ? p.wiersz : p.kolumna) = v;
        }
    };
    wspolrzedne(topLeft, false);
    if (i < adres.size()) {
        // A colon has to be followed by at least one more character.
        if (adres[i] != QLatin1Char(':') || adres.size() - i < 2)
            throw Exception(bledneOdwolanie);
        ++i;
        wspolrzedne(bottomRight, true);
    } else {
        // A single cell is a range of one: "W2K3" sets both points to row 2, column 3.
        bottomRight = topLeft;
    }
    return przed;
}

QString TExcelDDEClient::SelectionBounds(TPunktKomorki &topLeft, TPunktKomorki &bottomRight)
{
    return ParseReference(SelectionReference(), topLeft, bottomRight);
}

bool TExcelDDEClient::LastCell(TPunktKomorki &point)
{
    // Remembered because SELECT.LAST.CELL moves the selection, which is the only way the position
    // can be read back here.
    const QString adres = SelectionAddress();
    const bool wynik = ExecuteMacro(QStringLiteral("[SELECT.LAST.CELL()]"));
    TPunktKomorki prawyDolny;
    SelectionBounds(point, prawyDolny);
    Select(adres);
    return wynik;
}

int TExcelDDEClient::SelectedColumnWidth()
{
    const QString adres = SelectionAddress();
    TPunktKomorki l;
    LastCell(l);
    // The scratch cell lies one row and one column past the last cell, so no data is overwritten:
    // after W10K5 it is W11K6.
    const int w = l.wiersz + 1;
    const int k = l.kolumna + 1;
    ExecuteMacro(QStringLiteral("[FORMULA(\"=CELL(\"\"width\"\")\", \"%1%2%3%4\")]").arg(m_rowChar).arg(w).arg(m_colChar).arg(k));
    bool ok = false;
    int szerokosc = CellValue(w, k).trimmed().toInt(&ok);
    // An answer that is not a whole number is reported as -1.
    if (!ok)
        szerokosc = -1;
    // The scratch cell is selected and cleared before the old selection returns; otherwise the
    // formula would stay in the sheet and push its last cell outwards.
    SelectCell(w, k);
    ExecuteMacro(QStringLiteral("[CLEAR(1)]"));
    Select(adres);
    return szerokosc;
}

// ---- commands ---------------------------------------------------------------------

bool TExcelDDEClient::AppActivate() { return ExecuteMacro(QStringLiteral("[APP.ACTIVATE]")); }

bool TExcelDDEClient::AppMaximize() { return ExecuteMacro(QStringLiteral("[APP.MAXIMIZE]")); }

bool TExcelDDEClient::OpenWorkbook(const QString &fileName)
{
    return ExecuteMacro(QStringLiteral("[OPEN(\"") + fileName + QStringLiteral("\")]"));
}

bool TExcelDDEClient::SaveAs(const QString &fileName)
{
    return ExecuteMacro(QStringLiteral("[SAVE.AS(\"") + fileName.trimmed() + QStringLiteral("\")]"));
}

bool TExcelDDEClient::Select(const QString &reference)
{
    return ExecuteMacro(QStringLiteral("[SELECT(\"") + reference + QStringLiteral("\")]"));
}

bool TExcelDDEClient::SelectCell(int row, int col)
{
    // 0 means a coordinate that was not given, so no macro is sent and the selection stays as it
    // was.
    if (row == 0 || col == 0)
        return false;
    return Select(Adres(row, col));
}

bool TExcelDDEClient::SelectRange(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight)
{
    // Whole rows or columns parsed by ParseReference have a 0 coordinate and are refused here;
    // they need Select with a text reference.
    if (topLeft.wiersz == 0 || topLeft.kolumna == 0 || bottomRight.wiersz == 0 || bottomRight.kolumna == 0)
        return false;
    return Select(Adres(topLeft.wiersz, topLeft.kolumna) + QLatin1Char(':') + Adres(bottomRight.wiersz, bottomRight.kolumna));
}

void TExcelDDEClient::WorkbookSelect(const QString &sheet)
{
    ExecuteMacro(QStringLiteral("[WORKBOOK.SELECT(\"") + sheet.trimmed().toUpper() + QStringLiteral("\")]"));
    // The macro's result is not looked at: the topic is taken from the sheet that is really active
    // afterwards.
    SyncTopic();
}

void TExcelDDEClient::WorkbookActivate(const QString &sheet)
{
    ExecuteMacro(QStringLiteral("[WORKBOOK.ACTIVATE(\"") + sheet.trimmed().toUpper() + QStringLiteral("\")]"));
    SyncTopic();
}

bool TExcelDDEClient::WorkbookCopy(const QString &sheet, const QString &destBook, int position)
{
    const QString arkusz = sheet.isEmpty() ? ActiveSheetName() : sheet;
    QString argumenty = QLatin1Char('"') + arkusz + QLatin1Char('"');
    if (!destBook.isEmpty()) {
        argumenty += QStringLiteral(", \"") + destBook + QLatin1Char('"');
        // The position is sent only together with a target book, as the third argument; -1 leaves
        // it out. Sheet "A", book "B.xlsx" and position 2 give WORKBOOK.COPY("A", "B.xlsx", 2).
        if (position != -1)
            argumenty += QStringLiteral(", ") + QString::number(position);
    }
    const bool wynik = ExecuteMacro(QStringLiteral("[WORKBOOK.COPY(%1)]").arg(argumenty));
    SyncTopic();
    return wynik;
}

bool TExcelDDEClient::WorkbookDelete(const QString &sheet)
{
    const QString arkusz = sheet.isEmpty() ? ActiveSheetName() : sheet;
    const bool wynik = ExecuteMacro(QStringLiteral("[WORKBOOK.DELETE(\"") + arkusz + QStringLiteral("\")]"));
    // The deleted sheet may have been the current topic, so the link moves to the sheet now
    // active.
    SyncTopic();
    return wynik;
}

QString TExcelDDEClient::ArgumentyRozmiaru(const QString &reference, bool standard, double size, int typeNum,
                                            double standardNum)
{
    const QString p5 = liczbaSzesc(standardNum);
    const bool z5 = p5 != QLatin1String("-1");
    const QString p4 = typeNum == 0 ? QString() : QString::number(typeNum);
    // Arguments count by place, so the fourth is sent even when empty if a fifth follows: size
    // 12.5 for "W1:W3" with typeNum 0 and standardNum 8 gives 12.500000, "W1:W3", FALSE, ,
    // 8.000000.
    const bool z4 = !(p4.isEmpty() && !z5);
    QString p3 = standard ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString p2 = reference.isEmpty() ? QString() : QLatin1Char('"') + reference + QLatin1Char('"');
    const QString p1 = liczbaSzesc(size);
    QStringList l;
    // With size -1 the third argument is TRUE whatever `standard` says, and the last two are left
    // out.
    if (p1 == QLatin1String("-1")) {
        l << p1 << p2 << QStringLiteral("TRUE");
    } else {
        l << p1 << p2 << p3;
        if (z4)
            l << p4;
        if (z5)
            l << p5;
    }
    return l.join(QStringLiteral(", "));
}

bool TExcelDDEClient::ColumnWidth(const QString &reference, bool standard, double width, int typeNum, double standardNum)
{
    return ExecuteMacro(QStringLiteral("[COLUMN.WIDTH(%1)]").arg(ArgumentyRozmiaru(reference, standard, width, typeNum, standardNum)));
}

bool TExcelDDEClient::RowHeight(const QString &reference, bool standard, double height, int typeNum, double standardNum)
{
    return ExecuteMacro(QStringLiteral("[ROW.HEIGHT(%1)]").arg(ArgumentyRozmiaru(reference, standard, height, typeNum, standardNum)));
}

void TExcelDDEClient::StandardColumnWidths(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight)
{
    // Columns 2 to 4 make the reference "K2:K4" and the arguments 10.000000, "K2:K4", TRUE;
    // typeNum 0 and standardNum -1 add nothing.
    ColumnWidth(m_colChar + QString::number(topLeft.kolumna) + QLatin1Char(':') + m_colChar + QString::number(bottomRight.kolumna),
                true, 10, 0, -1);
}

void TExcelDDEClient::StandardRowHeights(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight)
{
    RowHeight(m_rowChar + QString::number(topLeft.wiersz) + QLatin1Char(':') + m_rowChar + QString::number(bottomRight.wiersz),
              true, 10, 0, -1);
}

bool TExcelDDEClient::ClearSheet(const TCallback &callback)
{
    TPunktKomorki l;
    LastCell(l);
    SelectRange({1, 1}, l);
    bool wynik = ExecuteMacro(QStringLiteral("[CLEAR(1)]"));
    // When the special selection fails, the result of the first clear stands; when it succeeds,
    // the second clear decides.
    if (wynik && ExecuteMacro(QStringLiteral("[SELECT.SPECIAL(13)]")))
        wynik = ExecuteMacro(QStringLiteral("[CLEAR(1)]"));
    // The callback runs only after a successful clear and gets the bounds measured before it,
    // since the old extent can no longer be asked for.
    if (wynik && callback)
        callback({1, 1}, l);
    return wynik;
}

bool TExcelDDEClient::PokeCell(int row, int col, const QString &text) { return Poke(Adres(row, col), text); }

// SelectionAddress restores the topic before Poke runs, so the text goes to the topic that was
// current on entry.
bool TExcelDDEClient::PokeSelection(const QString &text) { return Poke(SelectionAddress(), text); }
