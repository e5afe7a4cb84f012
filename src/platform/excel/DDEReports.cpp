/*
 * Fills a spreadsheet report from a template workbook over a DDE conversation: named areas of the
 * template sheet are sections, copied one after another onto a result sheet while event handlers
 * supply the data. A run goes through rozpocznij, przebieg, zamknijPrzebieg and zakoncz, all
 * sharing one client, the temporary copy of the template and the next free position, m_wiersz or
 * m_kolumna. A vertical pass stacks sections downwards and a horizontal one lays them side by
 * side; WykonajOba does the horizontal pass first and uses its result as the template of the
 * vertical one. Sections must be read before they are written.
 */
#include "platform/excel/DDEReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// The index is the section number, so the empty entry 0 keeps numbering from 1. In the data loop 2
// to 10 are offered for each row, with BODY at 6; 1 and 11 frame the report.
const char *const nazwySekcji[] = {"",
                                   "REPORTHEADER",
                                   "GROUPHEADER",
                                   "SUBGROUPHEADER",
                                   "SUBSUBGROUPHEADER",
                                   "SUPERSUBGROUPHEADER",
                                   "BODY",
                                   "SUPERSUBGROUPFOOTER",
                                   "SUBSUBGROUPFOOTER",
                                   "SUBGROUPFOOTER",
                                   "GROUPFOOTER",
                                   "REPORTFOOTER"};

// The number must be 1 to 11, as the table is indexed without a check. For example, 3 with poziomy
// gives "H_SUBGROUPHEADER".
QString nazwaSekcji(quint32 numer, bool poziomy)
{
    return (poziomy ? QStringLiteral("H_") : QString()) + QString::fromLatin1(nazwySekcji[numer]);
}

// Accepts ASCII digits alone, so the toInt that follows in zapiszSekcje cannot fail. Text ending
// before four characters gives false.
bool czteryCyfry(const QString &t, qsizetype od)
{
    if (od + 4 > t.size())
        return false;
    for (qsizetype i = od; i < od + 4; ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TExcelDDEReport::TExcelDDEReport(QObject *owner) : TReportAbstract(owner), m_klient(new TExcelDDEClient(this))
{
    m_klient->SetRequestDataSize(4096);
}

TExcelDDEReport::~TExcelDDEReport()
{
    // The client is deleted before the file is removed, so the conversation no longer exists when
    // the working copy goes.
    delete m_klient;
    m_klient = nullptr;
    if (!m_kopia.isEmpty())
        QFile::remove(m_kopia);
}

// Reporting does not stop the run: the caller has to return or carry on by itself. Without a
// handler the error is dropped.
void TExcelDDEReport::blad(quint32 mError, const QString &sError)
{
    if (OnReportError)
        OnReportError(this, mError, 0, sError);
}

QString TExcelDDEReport::OpisBledu(quint32 mError) const
{
    // Appended to the open and save texts alone. It reflects the current m_przyczyna, which
    // przygotuj clears, so the text must be asked for before the next run starts.
    const QString powod = m_przyczyna.isEmpty() ? QString() : QLatin1Char('\n') + m_przyczyna;
    switch (mError) {
    case NotExcelConnected:
        return QStringLiteral("Nie można połączyć się z arkuszem kalkulacyjnym.");
    case OpenFileNotFound:
        return QStringLiteral("Nie znaleziono pliku wzoru skoroszytu \"%1\".").arg(QDir::toNativeSeparators(InputBlank));
    case OpenError:
        return QStringLiteral("Nie można otworzyć wzoru skoroszytu \"%1\".").arg(QDir::toNativeSeparators(InputBlank)) + powod;
    case SaveError:
        return QStringLiteral("Nie udało się zapisać skoroszytu \"%1\".").arg(QDir::toNativeSeparators(OutputBlank.trimmed()))
            + powod;
    case LimitExceeded:
        return QStringLiteral("Raport ma zbyt wiele sekcji dodatkowych.");
    case AllagialCall:
        return QStringLiteral("Sekcję dodatkową dodano poza przygotowaniem raportu.");
    default:
        return QStringLiteral("Błąd raportu w arkuszu kalkulacyjnym (%1).").arg(mError);
    }
}

// Steps before a pass: the connection, the template and its working copy.
bool TExcelDDEReport::przygotuj(int stanPrzebiegu)
{
    m_runState = stanPrzebiegu;
    m_przyczyna.clear();
    m_klient->SetDDEService(QStringLiteral("Excel"));
    m_klient->SetDDETopic(QStringLiteral("System"));
    m_klient->SetActive(true);
    if (!polaczony()) {
        blad(NotExcelConnected, QStringLiteral("Not Excel connected"));
        return false;
    }
    // Kept so that zamknijPrzebieg can put the caller's setting back after the pass.
    m_ignorowanieBledow = m_klient->IgnoreErrors();
    m_klient->SetIgnoreErrors(true);
    if (!QFileInfo::exists(InputBlank)) {
        blad(OpenFileNotFound, QStringLiteral("Open file not found"));
        return false;
    }
    if (!otworzKopie()) {
        blad(OpenError, QStringLiteral("Open Error"));
        return false;
    }
    m_klient->OpenWorkbook(m_kopia);
    // Taken before ActiveBookName is asked, because that is a further transaction and could
    // replace the server's reason for refusing to open.
    const QString powod = m_klient->OpisBleduSerwera();
    m_ksiazka = m_klient->ActiveBookName();
    // Opening is judged by its effect: the active workbook must carry the file name of the copy,
    // whatever the letter case.
    if (m_ksiazka.trimmed().toUpper() != QFileInfo(m_kopia).fileName().trimmed().toUpper()) {
        m_przyczyna = powod;
        blad(OpenError, QStringLiteral("Open Error"));
        return false;
    }
    return true;
}

// The template is worked on in a copy in the temporary folder.
bool TExcelDDEReport::otworzKopie()
{
    // The temporary file serves just to obtain a unique name, which exists once open() succeeded.
    // It is then closed and removed, because QFile::copy refuses to overwrite an existing file.
    QTemporaryFile nazwa(QDir::temp().filePath(QStringLiteral("XXXXXX.tmp")));
    nazwa.setAutoRemove(false);
    if (!nazwa.open())
        return false;
    m_kopia = nazwa.fileName();
    nazwa.close();
    QFile::remove(m_kopia);
    if (!QFile::copy(InputBlank, m_kopia)) {
        m_przyczyna = QStringLiteral("Nie można skopiować wzoru do folderu tymczasowego \"%1\".")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return false;
    }
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // copy that cannot be written.
    QFile::setPermissions(m_kopia, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// A copy of the template sheet, emptied, becomes the result sheet.
void TExcelDDEReport::przygotujArkuszWyniku(bool poziomy)
{
    m_klient->WorkbookSelect(InputSheet);
    m_klient->WorkbookCopy(QString());
    TExcelDDEClient *k = m_klient;
    if (poziomy)
        m_klient->ClearSheet([k](const TPunktKomorki &a, const TPunktKomorki &b) { k->StandardColumnWidths(a, b); });
    else
        m_klient->ClearSheet([k](const TPunktKomorki &a, const TPunktKomorki &b) { k->StandardRowHeights(a, b); });
    m_klient->SelectCell(1, 1);
    // Right after the copying the new sheet is the active one, so its name must be read before the
    // template sheet is selected again for reading the sections.
    OutputSheet = m_klient->ActiveSheetName();
    m_klient->WorkbookSelect(InputSheet);
}

void TExcelDDEReport::czytajSekcje(const QString &nazwa, quint32 numer, bool poziomy)
{
    // Starting from an empty Sekcja drops cells and widths left in this slot by an earlier read.
    Sekcja &s = (poziomy ? m_poziome : m_pionowe)[numer];
    s = Sekcja{};
    s.nazwa = nazwa;
    s.numer = numer;
    // Cell (100, 100) is a marker: if the selection is still exactly there after Select, the name
    // is not defined. The section then keeps its number and name but not jest, and zapiszSekcje
    // skips it.
    m_klient->SelectCell(100, 100);
    m_klient->Select(nazwa);   // a missing name leaves the selection where it was
    TPunktKomorki lg;
    TPunktKomorki pd;
    m_klient->SelectionBounds(lg, pd);
    if (lg.wiersz == 100 && lg.kolumna == 100 && pd.wiersz == 100 && pd.kolumna == 100) {
        if (poziomy)
            m_klient->SelectCell(1, 1);
        else
            m_klient->Select(QStringLiteral("R1C1"));
        return;
    }
    s.jest = true;
    // Both bounds are inclusive, so columns 3 to 5 give 3. Just the dimension along the writing
    // direction is stored, as it alone moves the position.
    if (poziomy)
        s.kolumny = quint32(pd.kolumna - lg.kolumna + 1);
    else
        s.wiersze = quint32(pd.wiersz - lg.wiersz + 1);
    // TAB ends a cell, CR a row; LF drops what was collected
    const QString tekst = m_klient->RequestItem(nazwa);
    // Row and column count from 1 within the section. "A", TAB, "B", CR, LF, "C" gives A at (1,1),
    // B at (1,2) and C at (2,1). Empty cells are not stored but still advance the column.
    quint32 w = 1;
    quint32 k = 1;
    QString biezacy;
    auto zapisz = [&] {
        if (!biezacy.isEmpty())
            s.komorki.append(KomorkaSekcji{biezacy, w, k});
        biezacy.clear();
    };
    for (const QChar c : tekst) {
        if (c == QLatin1Char('\t')) {
            zapisz();
            ++k;
        } else if (c == QLatin1Char('\r')) {
            zapisz();
            ++w;
            k = 1;
        } else if (c == QLatin1Char('\n')) {
            biezacy.clear();
        } else {
            biezacy += c;
        }
    }
    // Stores the last cell when the reply does not end with a separator.
    zapisz();
    if (poziomy) {
        // SelectedColumnWidth works on the selection, so the columns are selected one by one.
        // Entry 0 belongs to the section's first column, which zapiszSekcje relies on.
        for (int kolumna = lg.kolumna; kolumna <= pd.kolumna; ++kolumna) {
            m_klient->ExecuteMacro(QStringLiteral("[SELECT(\"") + m_klient->ColChar() + QString::number(kolumna)
                                   + QStringLiteral("\")]"));
            s.szerokosci.append(m_klient->SelectedColumnWidth());
        }
        m_klient->SelectCell(1, 1);
    } else {
        m_klient->Select(QStringLiteral("R1C1"));
    }
}

void TExcelDDEReport::zapiszSekcje(quint32 numer, bool domyslnie, bool poziomy)
{
    Sekcja &s = (poziomy ? m_poziome : m_pionowe)[numer];
    if (OnSectionBegin)
        OnSectionBegin(this, s.nazwa, numer);
    // On the early exits a horizontal pass still reports the section's end, while a vertical pass
    // gives OnSectionBegin without a matching OnSectionEnd.
    auto koniec = [&] {
        if (poziomy && OnSectionEnd)
            OnSectionEnd(this, s.nazwa, numer);
    };
    if (!s.jest) {
        koniec();
        return;
    }
    // The handler gets the default and may turn it either way: it can suppress BODY or switch on a
    // group header for the current row.
    bool pisz = domyslnie;
    if (OnSectionCheck)
        OnSectionCheck(this, s.nazwa, numer, pisz);
    if (!pisz) {
        koniec();
        return;
    }
    // Both references name workbook and sheet in full, for example '[abc.tmp]Wydatki'!BODY, so
    // COPY does not depend on the active sheet. The target is just the top left cell of the free
    // position.
    const QString zrodlo = QStringLiteral("'[") + m_ksiazka + QLatin1Char(']') + InputSheet + QStringLiteral("'!") + s.nazwa;
    const QString cel = QStringLiteral("'[") + m_ksiazka + QLatin1Char(']') + OutputSheet + QStringLiteral("'!")
                      + (poziomy ? m_klient->RowChar() + QLatin1Char('1') + m_klient->ColChar() + QString::number(m_kolumna)
                                 : m_klient->RowChar() + QString::number(m_wiersz) + m_klient->ColChar() + QLatin1Char('1'));
    m_klient->ExecuteMacro(QStringLiteral("[COPY(\"%1\", \"%2\")]").arg(zrodlo, cel));
    // Copying a range of cells does not bring the column widths along, so those read from the
    // template are set again at the new place.
    if (poziomy)
        for (int i = 0; i < s.szerokosci.size(); ++i)
            m_klient->ColumnWidth(m_klient->ColChar() + QString::number(m_kolumna + quint32(i)), false, s.szerokosci[i], 0, -1);

    for (const KomorkaSekcji &c : s.komorki) {
        // Positions in the section count from 1, hence the minus one: with m_wiersz at 5, the
        // section's row 2 lands in row 6.
        const quint32 outR = poziomy ? c.wiersz : m_wiersz + c.wiersz - 1;
        const quint32 outC = poziomy ? m_kolumna + c.kolumna - 1 : c.kolumna;
        QString dane = c.tekst;
        bool odpowiedz = false;
        if (OnDataRequest)
            OnDataRequest(this, s.nazwa, numer, dane, odpowiedz, outR, outC, c.wiersz, c.kolumna);
        // A direct answer replaces the whole cell, and its text is not searched for placeholders.
        if (odpowiedz) {
            m_klient->PokeCell(int(outR), int(outC), dane);
            continue;
        }
        if (OnRequestByNum) {
            // "#" and four digits: the owner's text for that number
            qsizetype p = 0;
            while ((p = dane.indexOf(CharByNum, p)) >= 0) {
                if (!czteryCyfry(dane, p + 1)) {
                    ++p;
                    continue;
                }
                int numerPola = dane.mid(p + 1, 4).toInt();
                QString tekst;
                OnRequestByNum(this, s.nazwa, numerPola, tekst);
                // In a horizontal pass an empty answer leaves the placeholder in the cell, where
                // the later vertical pass of WykonajOba can still fill it. In a vertical pass an
                // empty answer removes it.
                if (poziomy && tekst.isEmpty()) {
                    p += 5;
                    continue;
                }
                // With "Nr #0012/x" and the answer "7", p is 3 and the text becomes "Nr 7/x"; p
                // then moves to 4, past the inserted text, so an answer is not expanded again.
                dane.replace(p, 5, tekst);
                m_klient->PokeCell(int(outR), int(outC), dane);
                p += tekst.size();
            }
        }
        if (OnRequestByName) {
            // "~NAME~": the owner's text for that field
            qsizetype p = 0;
            // Works on the text the number step left behind. An opening mark without a closing one
            // ends the search.
            for (;;) {
                const qsizetype a = dane.indexOf(CharByName, p);
                const qsizetype b = a < 0 ? -1 : dane.indexOf(CharByName, a + 1);
                if (b < 0)
                    break;
                QString pole = dane.mid(a + 1, b - a - 1);
                QString tekst;
                OnRequestByName(this, s.nazwa, pole, tekst);
                if (poziomy && tekst.isEmpty()) {
                    // Skips the closing mark too, otherwise it would be taken as the opening of
                    // the next field.
                    p = b + 1;
                    continue;
                }
                dane.replace(a, b - a + 1, tekst);
                m_klient->PokeCell(int(outR), int(outC), dane);
                p = a + tekst.size();
            }
        }
    }
    // Reached for written sections alone, so a skipped one leaves no gap. OnSectionEnd already
    // sees the advanced position.
    if (poziomy)
        m_kolumna += s.kolumny;
    else
        m_wiersz += s.wiersze;
    if (OnSectionEnd)
        OnSectionEnd(this, s.nazwa, numer);
}

void TExcelDDEReport::zapiszSekcjeWgNazwy(const QString &nazwa, bool poziomy)
{
    for (quint32 k = 1; k <= 11; ++k)
        if (nazwa == nazwaSekcji(k, poziomy)) {
            zapiszSekcje(k, true, poziomy);
            return;
        }
    Sekcje &t = poziomy ? m_poziome : m_pionowe;
    // Custom sections take slots 13 to 33; comparing numer with the index admits slots that
    // czytajSekcje has filled. A name found nowhere writes nothing.
    for (quint32 k = 13; k <= 33; ++k)
        if (t[k].numer == k && t[k].nazwa == nazwa) {
            zapiszSekcje(k, true, poziomy);
            return;
        }
}

// Returns the number under which the section is written later, or 0 when the 21 custom places of
// that direction are used up.
quint32 TExcelDDEReport::dodajSekcje(const QString &nazwa, bool poziomy)
{
    quint32 &nastepna = poziomy ? m_nastepnaPozioma : m_nastepnaPionowa;
    if (nastepna > 33) {
        blad(LimitExceeded, QStringLiteral("LIMIT EXCEEDED"));
        return 0;
    }
    // m_przygotowanie is true just while OnSectionPrepare runs. A call at another time is
    // reported, yet the section is still read and numbered.
    if (!m_przygotowanie)
        blad(AllagialCall, QStringLiteral("ALLAGIAL CALL"));
    const quint32 numer = nastepna++;
    czytajSekcje(nazwa, numer, poziomy);
    return numer;
}

// The data rows between the report header and footer; false when the
// conversation was lost.
bool TExcelDDEReport::petlaDanych(bool poziomy)
{
    // The handlers must clear the flag to go on: without OnMoveTop there are no data rows, and
    // without OnMoveNext there is one.
    bool koniec = true;
    if (OnMoveTop)
        OnMoveTop(this, koniec);
    while (!koniec) {
        // BODY alone is written by default; group headers and footers appear when OnSectionCheck
        // asks for them.
        for (quint32 k = 2; k <= 10; ++k)
            zapiszSekcje(k, k == 6, poziomy);
        if (!polaczony())
            return false;
        koniec = true;
        if (OnMoveNext)
            OnMoveNext(this, koniec);
    }
    return true;
}

// One pass over the template; false when the conversation was lost.
bool TExcelDDEReport::przebieg(bool poziomy)
{
    przygotujArkuszWyniku(poziomy);
    if (!polaczony())
        return false;
    for (quint32 k = 1; k <= 11; ++k)
        czytajSekcje(nazwaSekcji(k, poziomy), k, poziomy);
    if (poziomy)
        m_klient->WorkbookSelect(OutputSheet);
    if (!polaczony())
        return false;
    m_przygotowanie = true;
    if (OnSectionPrepare)
        OnSectionPrepare(this);
    m_przygotowanie = false;
    // ColumnWidth is given bare column names without a sheet, so the result sheet must be active
    // before writing starts.
    m_klient->WorkbookSelect(OutputSheet);
    zapiszSekcje(1, true, poziomy);
    if (!petlaDanych(poziomy))
        return false;
    zapiszSekcje(11, true, poziomy);
    return true;
}

// The closing step of a pass: the template sheet goes, the result is saved.
void TExcelDDEReport::zamknijPrzebieg(bool zapisz)
{
    // With the conversation lost, just the sections in memory and the error setting are dealt
    // with.
    if (polaczony()) {
        m_klient->WorkbookSelect(InputSheet);
        m_klient->WorkbookDelete(QString());
        // the result sheet takes the template sheet's name back ("Wydatki (2)" -> "Wydatki")
        static const QRegularExpression kopia(QStringLiteral("^(.*) \\((\\d+)\\)$"));
        const auto m = kopia.match(OutputSheet);
        // The rename follows the deletion because the name is taken until then. OutputSheet
        // changes only if the macro succeeded, so it keeps matching the real sheet.
        if (m.hasMatch() && m.captured(1).compare(InputSheet.trimmed(), Qt::CaseInsensitive) == 0
            && m_klient->ExecuteMacro(QStringLiteral("[WORKBOOK.NAME(\"%1\", \"%2\")]").arg(OutputSheet, m.captured(1))))
            OutputSheet = m.captured(1);
        m_klient->WorkbookSelect(OutputSheet);
        if (zapisz && !m_klient->SaveAs(OutputBlank)) {
            // the spreadsheet would have kept the workbook open for the user;
            // here an unsaved result is lost, so the user is told
            m_przyczyna = m_klient->OpisBleduSerwera();
            blad(SaveError, OpisBledu(SaveError));
        }
        m_klient->SelectCell(1, 1);
    }
    m_pionowe = Sekcje{};
    m_poziome = Sekcje{};
    m_klient->SetIgnoreErrors(m_ignorowanieBledow);
}

void TExcelDDEReport::zakoncz()
{
    // The handler runs while the workbook is still open. The conversation is closed afterwards,
    // and then the copy is removed.
    if (OnEndReport)
        OnEndReport(this);
    m_klient->SetActive(false);
    usunKopie();
    m_runState = 0;
}

// The start of a run: the custom numbers, the run state, OnStartReport, the
// connection and the template; false when the run ended there.
bool TExcelDDEReport::rozpocznij(int stanPrzebiegu)
{
    m_nastepnaPionowa = 13;
    m_nastepnaPozioma = 13;
    // Set before OnStartReport so that its handler can tell the pass: 1 is horizontal, 2 vertical.
    m_runState = stanPrzebiegu;
    if (OnStartReport)
        OnStartReport(this);
    if (przygotuj(stanPrzebiegu))
        return true;
    // A failed preparation also ends with OnEndReport, so start and end stay paired here.
    zakoncz();
    return false;
}

void TExcelDDEReport::usunKopie()
{
    if (!m_kopia.isEmpty())
        QFile::remove(m_kopia);
    // Clearing the name keeps the destructor from removing the file a second time.
    m_kopia.clear();
}

// After an exception in an event: nothing of the run stays.
void TExcelDDEReport::porzuc()
{
    m_pionowe = Sekcje{};
    m_poziome = Sekcje{};
    // OnEndReport is not called on this path; the exception goes on to the caller instead.
    m_klient->SetActive(false);
    usunKopie();
    m_runState = 0;
}

void TExcelDDEReport::wykonajPrzebieg(bool poziomy)
{
    if (!rozpocznij(poziomy ? 1 : 2))
        return;
    m_wiersz = 1;
    m_kolumna = 1;
    bool dokonczony = false;
    try {
        dokonczony = przebieg(poziomy);
    } catch (...) {
        // What was written before the exception is still saved to OutputBlank, so a partial result
        // can remain there.
        zamknijPrzebieg(true);
        porzuc();
        throw;
    }
    zamknijPrzebieg(true);
    if (!dokonczony) {
        // the conversation was lost: no end of the report; the copy goes all the same
        usunKopie();
        return;
    }
    zakoncz();
}

void TExcelDDEReport::WykonajRaport() { wykonajPrzebieg(false); }

void TExcelDDEReport::WykonajOba()
{
    if (!rozpocznij(1))
        return;
    // InputSheet is redirected to the intermediate sheet further down, so the caller's value is
    // kept and put back on the normal and the exception path alike.
    const QString szablon = InputSheet;
    try {
        m_kolumna = 1;
        if (!przebieg(true)) {
            // lost inside the horizontal pass: the run ends here
            usunKopie();
            return;
        }
        if (!polaczony()) {
            m_poziome = Sekcje{};
            m_klient->SetIgnoreErrors(m_ignorowanieBledow);
            zakoncz();
            return;
        }
        m_klient->WorkbookSelect(InputSheet);
        m_klient->WorkbookDelete(QString());
        m_klient->WorkbookSelect(OutputSheet);
        m_klient->SelectCell(1, 1);

        // the vertical pass over the sheet just made
        m_runState = 2;
        // OnStartReport is called a second time within the same run, now with state 2, while
        // OnEndReport comes once at the end.
        if (OnStartReport)
            OnStartReport(this);
        // The horizontal result takes the template's role: the vertical pass copies it, reads its
        // sections and deletes it on closing.
        InputSheet = m_klient->ActiveSheetName();
        m_wiersz = 1;
        const bool dokonczony = przebieg(false);
        zamknijPrzebieg(true);
        InputSheet = szablon;
        if (!dokonczony) {
            usunKopie();
            return;
        }
    } catch (...) {
        InputSheet = szablon;
        // Unlike in wykonajPrzebieg, nothing is saved before the run is dropped.
        porzuc();
        throw;
    }
    zakoncz();
}
