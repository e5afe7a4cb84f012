/*
 * Writes an xlsx workbook by producing its XML parts in a temporary folder, over the unpacked
 * parts of a template, and zipping them. The calls go in order: Begin, then for each sheet
 * BeginSheet, optional column widths, BeginSheetData and the rows, and at the end Finish or
 * FinishTo. Cells stream to the sheet's file through a buffer, while texts, number formats and
 * sheet names gather in memory until all sheets are known. m_row and m_column form the shared
 * cursor that gives cells their addresses. Failures are raised as exceptions, a requested stop as
 * EAbort.
 */
#include "reports/framework/formularz/uXlsx.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/excel/Pakiet.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <zip.h>

namespace {

const char *const deklaracja = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const QString nsGlowna = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString nsRelacje = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString nsPakiet = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString nsTypy = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
const QString typArkusza = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

// The quotes are already written as &quot; because AddNumFmt's codes go into an XML attribute
// without further escaping. The four sections are for positive, negative, zero and text values.
const QString formatKsiegowy = QStringLiteral(
    "_-* # ##0.00\\ _z_\u0142_-;-* # ##0.00\\ _z_\u0142_-;_-* &quot;-&quot;??\\ _z_\u0142_-;_-@_-");

// The buffer of a sheet part is written out at this size.
constexpr qsizetype kBufor = 256 * 1024;
// Rows between two progress reports.
constexpr int kWierszePostepu = 512;

QString sciezka(const QString &folder, const QString &wzgledna) { return folder + QLatin1Char('/') + wzgledna; }

void rozpakuj(const QString &szablon, const QString &folder)
{
    if (!QFileInfo::exists(szablon))
        return;   // the workbook is packed without the template's parts
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(szablon).constData(), ZIP_RDONLY, &blad);
    if (!z)
        throw Exception(QStringLiteral("Nie można otworzyć szablonu %1.").arg(szablon));
    const zip_int64_t n = zip_get_num_entries(z, 0);
    try {
        for (zip_int64_t i = 0; i < n; ++i) {
            const QString nazwa = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
            // A name that fails the check is skipped without an error, so that part is simply
            // absent from the work folder.
            if (!excel::bezpiecznaNazwaCzesci(nazwa))
                continue;
            const QString cel = sciezka(folder, nazwa);
            if (nazwa.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(cel);
                continue;
            }
            // An archive need not list its directories as entries of their own, so the folder is
            // made for each file as well.
            QDir().mkpath(QFileInfo(cel).absolutePath());
            zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
            if (!f)
                throw Exception(QStringLiteral("Nie można odczytać %1 z szablonu %2.").arg(nazwa, szablon));
            QByteArray dane;
            char bufor[16384];
            zip_int64_t ile;
            while ((ile = zip_fread(f, bufor, sizeof bufor)) > 0)
                dane.append(bufor, qsizetype(ile));
            // The entry is closed before the error check, because the handler below only discards
            // the archive. zip_fread gives 0 at the end of the data and a negative number on
            // failure.
            zip_fclose(f);
            if (ile < 0)
                throw Exception(QStringLiteral("Nie można odczytać %1 z szablonu %2.").arg(nazwa, szablon));
            QFile wyj(cel);
            if (!wyj.open(QIODevice::WriteOnly | QIODevice::Truncate) || wyj.write(dane) != dane.size())
                throw Exception(QStringLiteral("Nie można zapisać pliku %1.").arg(cel));
        }
    } catch (...) {
        // The archive was opened for reading only, so discarding it loses nothing and just frees
        // the handle; the normal way out does the same.
        zip_discard(z);
        throw;
    }
    zip_discard(z);
}

} // namespace

TEksportXlsx::TEksportXlsx() = default;

// The sheet's file is closed before the folder is deleted, as Windows does not delete an open
// file. After a finished or cancelled workbook m_begun is false and nothing is removed here.
TEksportXlsx::~TEksportXlsx()
{
    if (m_sheet.isOpen())
        m_sheet.close();
    // A workbook never finished leaves no parts behind.
    if (m_begun && !m_workFolder.isEmpty())
        QDir(m_workFolder).removeRecursively();
}

QString TEksportXlsx::SzablonProgramu()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/szablony_xlsx/Zeszyt1.xlsx");
}

QString TEksportXlsx::LiteraKolumny(int kolumna)
{
    QString w;
    // Column letters are a base-26 count without a zero, hence the k - 1 in both steps. Column 0
    // gives A, 25 gives Z; for 26, k is 27, which yields A, then k becomes 1 and yields another A:
    // AA. Column 701 gives ZZ.
    for (int k = kolumna + 1; k > 0; k = (k - 1) / 26)
        w.prepend(QChar(u'A' + (k - 1) % 26));
    return w.isEmpty() ? QStringLiteral("A") : w;
}

// Keeps to Excel's rules for sheet names: none of [ ] : * ? / \, no apostrophe at either end, at
// most 31 characters, and no two names equal apart from case. A name with nothing left becomes
// "sheet" and the sheet's number.
QString TEksportXlsx::PoprawnaNazwaArkusza(const QString &nazwa, const QStringList &zajete, int numer)
{
    QString n = nazwa;
    n.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    while (n.startsWith(QLatin1Char('\'')))
        n.remove(0, 1);
    while (n.endsWith(QLatin1Char('\'')))
        n.chop(1);
    if (n.trimmed().isEmpty())
        n = QStringLiteral("sheet") + QString::number(numer);
    n = n.left(31);
    auto zajeta = [&](const QString &s) { return zajete.contains(s, Qt::CaseInsensitive); };
    if (!zajeta(n))
        return n;
    for (int i = 2;; ++i) {
        const QString koncowka = QStringLiteral(" (%1)").arg(i);
        // The suffix counts towards the 31 characters: a taken name of full length keeps 27 of
        // them before " (2)" and 26 before " (10)". The loop ends because the list of taken names
        // is finite.
        QString baza = n.left(31 - koncowka.size());
        while (baza.endsWith(QLatin1Char(' ')))
            baza.chop(1);
        const QString kandydat = baza + koncowka;
        if (!zajeta(kandydat))
            return kandydat;
    }
}

void TEksportXlsx::zapisz(QFile &plik, const QByteArray &tekst)
{
    if (plik.write(tekst) != tekst.size())
        throw Exception(QStringLiteral("Błąd zapisu pliku %1: %2").arg(plik.fileName(), plik.errorString()));
}

void TEksportXlsx::wiersz(const QString &linia)
{
    const QByteArray b = linia.toUtf8();
    dopisz(b.constData(), b.size());
    dopisz("\r\n");
}

void TEksportXlsx::dopisz(const char *tekst, qsizetype dlugosc)
{
    // Cells and rows can only be written between BeginSheet and EndSheet; this check catches calls
    // made outside them.
    if (!m_sheet.isOpen())
        throw Exception(QStringLiteral("Arkusz nie został rozpoczęty."));
    // The size is looked at after appending, so a piece is never split and the buffer may pass
    // kBufor by the length of the last piece.
    m_buffer.append(tekst, dlugosc);
    if (m_buffer.size() >= kBufor)
        oproznij();
}

void TEksportXlsx::oproznij()
{
    if (m_buffer.isEmpty())
        return;
    zapisz(m_sheet, m_buffer);
    // resize(0) keeps the memory reserved in BeginSheet, where clear() would release it and make
    // the next block grow anew.
    m_buffer.resize(0);
}

void TEksportXlsx::dopiszLiczbe(qint64 liczba)
{
    // The longest value, -9223372036854775808, has 20 characters. to_chars writes no closing zero,
    // so the length comes from the returned pointer.
    char b[24];
    const auto w = std::to_chars(b, b + sizeof b, liczba);
    dopisz(b, w.ptr - b);
}

void TEksportXlsx::dopiszLiczbe(double liczba)
{
    // Up to 15 significant digits, "." whatever the locale, an exponent for
    // very large or small magnitudes (as printf's %.15g in the C locale).
    char b[32];
    // The longest results, such as -1.23456789012345e-300 with 22 characters, fit the buffer.
    // Fifteen digits also hide binary rounding: 0.1 + 0.2 is written as 0.3.
    const auto w = std::to_chars(b, b + sizeof b, liczba, std::chars_format::general, 15);
    dopisz(b, w.ptr - b);
}

void TEksportXlsx::dopiszAdres()
{
    // The letters are worked out once per column and kept for later rows and sheets. The row part
    // comes from BeginRow, which must have run before: column 2 in row 7 gives C7.
    while (m_columnLetters.size() <= m_column)
        m_columnLetters.append(LiteraKolumny(int(m_columnLetters.size())).toLatin1());
    const QByteArray &litery = m_columnLetters.at(m_column);
    dopisz(litery.constData(), litery.size());
    dopisz(m_rowText.constData(), m_rowText.size());
}

void TEksportXlsx::przerwij()
{
    // The mark outlives the exception, so if the caller catches it and goes on, FinishTo still
    // refuses to make a file.
    m_stopped = true;
    throw EAbort(QStringLiteral("Zapis skoroszytu przerwany."));
}

void TEksportXlsx::zapiszPlik(const QString &sciezkaPliku, const QStringList &linie)
{
    QDir().mkpath(QFileInfo(sciezkaPliku).absolutePath());
    QFile f(sciezkaPliku);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(sciezkaPliku, f.errorString()));
    for (const QString &l : linie)
        zapisz(f, l.toUtf8() + "\r\n");
    // Data may still wait in QFile's own buffer, so a full disk can show up only on closing; the
    // error is therefore read after it.
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Błąd zapisu pliku %1: %2").arg(sciezkaPliku, f.errorString()));
}

void TEksportXlsx::Begin(const QString &szablon, const QString &katalogRoboczy)
{
    // The parts are written in a private folder of their own, so that two
    // exports (two users, two windows) never share one and the program's
    // folder need not be writable; `katalogRoboczy` names the workbook.
    QTemporaryDir roboczy(QDir::tempPath() + QLatin1Char('/') + QFileInfo(katalogRoboczy).fileName()
                          + QStringLiteral("-XXXXXX"));
    if (katalogRoboczy.isEmpty() || !roboczy.isValid())
        throw Exception(QStringLiteral("Nie można utworzyć folderu roboczego \"%1\".").arg(katalogRoboczy));
    // The QTemporaryDir object ends with this method while the parts must stay. From here on
    // removing the folder falls to Finish, FinishTo or the destructor.
    roboczy.setAutoRemove(false);
    m_name = QDir::cleanPath(katalogRoboczy);
    m_workFolder = roboczy.path();
    // Everything gathered for an earlier workbook is reset, so one object can write several in
    // turn. The column letters may stay, as they do not depend on the workbook.
    m_sheetCount = 0;
    m_sheetNames.clear();
    m_numberFormats.clear();
    m_sharedStrings.clear();
    m_stringIndex.clear();
    m_stringCells = 0;
    m_stopped = false;
    // Set before the template is unpacked, so that the destructor removes the folder if unpacking
    // throws.
    m_begun = true;
    rozpakuj(szablon, m_workFolder);
}

// Starts a sheet and writes its head, closing one still open. The given row and column counts go
// into the dimension, the row spans and the progress; they are not compared with the cells written
// later.
void TEksportXlsx::BeginSheet(const QString &nazwa, int wiersze, int kolumny)
{
    if (!m_begun)
        throw Exception(QStringLiteral("Skoroszyt nie został rozpoczęty."));
    if (m_sheet.isOpen())
        EndSheet();
    const QString folder = sciezka(m_workFolder, QStringLiteral("xl/worksheets"));
    QDir().mkpath(folder);
    // The number is raised only after the file has opened, so the count agrees with the files
    // made. A template part with the same number is overwritten.
    m_sheet.setFileName(folder + QStringLiteral("/sheet%1.xml").arg(m_sheetCount + 1));
    if (!m_sheet.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(m_sheet.fileName(), m_sheet.errorString()));
    ++m_sheetCount;
    m_sheetNames.append(PoprawnaNazwaArkusza(nazwa, m_sheetNames, m_sheetCount));
    m_sheetRows = wiersze;
    m_sheetColumns = kolumny;
    m_row = 0;
    m_column = 0;
    // The extra 4096 bytes take the piece that carries the buffer past its limit, so that short
    // pieces cause no reallocation.
    m_buffer.reserve(kBufor + 4096);
    wiersz(QString::fromLatin1(deklaracja) + QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(nsGlowna, nsRelacje));
    // Ten columns and twenty rows give A1:J20. Counts of zero are raised to one, since the
    // smallest valid reference is A1:A1.
    wiersz(QStringLiteral("<dimension ref=\"A1:%1%2\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                          "<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView></sheetViews>"
                          "<sheetFormatPr defaultRowHeight=\"14.25\"/>")
               .arg(LiteraKolumny(qMax(kolumny, 1) - 1))
               .arg(qMax(wiersze, 1)));
}

// Writes the column widths and must run between BeginSheet and BeginSheetData, as the format wants
// cols before sheetData. m_column serves as a 1-based counter here; BeginRow sets it back to 0.
void TEksportXlsx::ColsFromGrid(const UkladSiatki &siatka)
{
    wiersz(QStringLiteral("<cols>"));
    for (int i = 0; i < siatka.kolumny.size(); ++i) {
        if (!siatka.kolumny[i].widoczna)
            continue;
        // Hidden columns are not counted, because RowsFromGrid leaves them out too. Integer and
        // float columns are counted but get no element, so they keep the default width: a text
        // column of 120, an integer one and a text column of 80 give entries for 1 and 3 with
        // widths 12 and 8.
        ++m_column;
        const db::Field *f = siatka.pole(i);
        const bool liczbowa = f && (db::isIntegerType(f->dataType()) || f->dataType() == db::FieldType::Float);
        if (!liczbowa)
            wiersz(QStringLiteral("<col collapsed=\"false\" hidden=\"false\" max=\"%1\" min=\"%1\" width=\"%2\"/>")
                       .arg(m_column)
                       .arg(siatka.kolumny[i].szerokosc / 10));
    }
    wiersz(QStringLiteral("</cols>"));
}

// Unlike ColsFromGrid, the widths are written as given, without dividing by 10, and every column
// gets an element.
void TEksportXlsx::ColsFromWidths(const QList<int> &szerokosci)
{
    wiersz(QStringLiteral("<cols>"));
    for (int s : szerokosci) {
        ++m_column;
        wiersz(QStringLiteral("<col collapsed=\"false\" hidden=\"false\" max=\"%1\" min=\"%1\" width=\"%2\"/>")
                   .arg(m_column)
                   .arg(s));
    }
    wiersz(QStringLiteral("</cols>"));
}

void TEksportXlsx::BeginSheetData() { wiersz(QStringLiteral("<sheetData>")); }

// Row numbers in a workbook start at 1, so the counter is raised first. The number is kept as text
// because each cell of the row repeats it in its address.
void TEksportXlsx::BeginRow()
{
    ++m_row;
    m_column = 0;
    char b[24];
    m_rowText = QByteArray(b, std::to_chars(b, b + sizeof b, m_row).ptr - b);
    dopisz("<row r=\"");
    dopisz(m_rowText.constData(), m_rowText.size());
    dopisz("\" spans=\"1:");
    dopiszLiczbe(qint64(m_sheetColumns));
    dopisz("\">\r\n");
}

// A text is stored once, and its cells hold only its index: three cells with "Razem" make one
// entry but raise m_stringCells by three. The index is the position in m_sharedStrings, so that
// list may only be appended to. The column is not advanced here; RowsFromGrid and HeaderFromGrid
// call SkipCell after each cell.
void TEksportXlsx::AddStringCell(const QString &tekst)
{
    auto it = m_stringIndex.constFind(tekst);
    if (it == m_stringIndex.constEnd()) {
        it = m_stringIndex.insert(tekst, int(m_sharedStrings.size()));
        m_sharedStrings.append(tekst);
    }
    dopisz("<c r=\"");
    dopiszAdres();
    dopisz("\" t=\"s\">\r\n<v>");
    dopiszLiczbe(qint64(*it));
    dopisz("</v>\r\n</c>\r\n");
    ++m_stringCells;
}

void TEksportXlsx::AddNumberCell(double wartosc)
{
    if (!std::isfinite(wartosc))
        return;   // a workbook has no value for it: the cell stays empty
    dopisz("<c r=\"");
    dopiszAdres();
    dopisz("\">\r\n<v>");
    dopiszLiczbe(wartosc);
    dopisz("</v>\r\n</c>\r\n");
}

// Goes round the double on purpose-sized integers: 1234567890123456789 keeps all its digits, while
// AddNumberCell would write 1.23456789012346e+18.
void TEksportXlsx::AddIntegerCell(qint64 wartosc)
{
    dopisz("<c r=\"");
    dopiszAdres();
    dopisz("\">\r\n<v>");
    dopiszLiczbe(wartosc);
    dopisz("</v>\r\n</c>\r\n");
}

// The style is a position in the cellXfs list, as returned by AddNumFmt or AddMoneyFormat; 0 is
// the plain style.
void TEksportXlsx::AddStyledNumberCell(int styl, double wartosc)
{
    if (!std::isfinite(wartosc))
        return;
    dopisz("<c s=\"");
    dopiszLiczbe(qint64(styl));
    dopisz("\" r=\"");
    dopiszAdres();
    dopisz("\">\r\n<v>");
    dopiszLiczbe(wartosc);
    dopisz("</v>\r\n</c>\r\n");
}

void TEksportXlsx::EndRow()
{
    dopisz("</row>\r\n");
    // Progress is told at rows 512, 1024 and so on, and a false answer stops the export. The test
    // goes by the row number, so rows passed by SkipRows count as well.
    if (m_postep && m_row % kWierszePostepu == 0 && !m_postep(Etap::Arkusz, m_row, m_sheetRows))
        przerwij();
}

// Skipped rows get no element, which the format allows as long as row numbers rise, so n must not
// be negative. After row 3, SkipRows(2) makes the next BeginRow write row 6.
void TEksportXlsx::SkipRows(int n)
{
    m_row += n;
    m_column = 0;
}

void TEksportXlsx::HeaderFromGrid(const UkladSiatki &siatka)
{
    BeginRow();
    for (const KolumnaSiatki &k : siatka.kolumny) {
        if (!k.widoczna || k.tytul == QLatin1String("U"))
            continue;
        AddStringCell(k.tytul);
        SkipCell();
    }
    EndRow();
}

// Writes one sheet row per dataset row, from the first to the last, whatever row was current.
// Integer and float fields become number cells; all other types, dates included, go in as the
// field's text, and a column without a field as an empty text.
void TEksportXlsx::RowsFromGrid(const UkladSiatki &siatka, int styl)
{
    db::DataSet *d = siatka.dane;
    if (!d || !d->active())
        return;
    const db::Bookmark miejsce = d->getBookmark();
    // The loop moves the dataset's own cursor, so the place is remembered and bound controls are
    // switched off meanwhile; both are put back on either way out.
    d->disableControls();
    try {
        for (d->first(); !d->eof(); d->next()) {
            BeginRow();
            for (int i = 0; i < siatka.kolumny.size(); ++i) {
                if (!siatka.kolumny[i].widoczna)
                    continue;
                const db::Field *f = siatka.pole(i);
                if (f && db::isIntegerType(f->dataType()))
                    AddIntegerCell(f->asLargeInt());
                else if (f && f->dataType() == db::FieldType::Float) {
                    if (styl != 0)
                        AddStyledNumberCell(styl, f->asFloat());
                    else
                        AddNumberCell(f->asFloat());
                } else
                    AddStringCell(f ? f->text() : QString());
                SkipCell();
            }
            EndRow();
        }
    } catch (...) {
        if (d->bookmarkValid(miejsce))
            d->gotoBookmark(miejsce);
        d->enableControls();
        throw;
    }
    if (!miejsce.isNull() && d->bookmarkValid(miejsce))
        d->gotoBookmark(miejsce);
    d->enableControls();
}

// The result is a style number for AddStyledNumberCell. It starts at 1 because style 0 is the
// plain one, and asking again for the same code gives the same number. The code must already be
// escaped for an XML attribute.
int TEksportXlsx::AddNumFmt(const QString &kod)
{
    const int i = int(m_numberFormats.indexOf(kod));
    if (i >= 0)
        return i + 1;
    m_numberFormats.append(kod);
    return int(m_numberFormats.size());
}

int TEksportXlsx::AddMoneyFormat() { return AddNumFmt(formatKsiegowy); }

// Closes the open sheetData element, so BeginSheetData must have been called for the sheet. The
// order of sheetData, pageMargins and pageSetup is fixed by the format.
void TEksportXlsx::EndSheet()
{
    const bool ustawieniaStrony =
        QFileInfo::exists(sciezka(m_workFolder, QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(m_sheetCount)));
    wiersz(QStringLiteral("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                          "header=\"0.3\" footer=\"0.3\"/>"));
    // The page setup names its printer settings only where the template gives the sheet them.
    wiersz(ustawieniaStrony ? QStringLiteral("<pageSetup paperSize=\"9\" orientation=\"portrait\" r:id=\"rId1\"/>")
                            : QStringLiteral("<pageSetup paperSize=\"9\" orientation=\"portrait\"/>"));
    wiersz(QStringLiteral("</worksheet>"));
    // The rest of the buffer has to reach the file before it is closed; the error is read
    // afterwards, as closing may still write.
    oproznij();
    m_sheet.close();
    if (m_sheet.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Błąd zapisu pliku %1: %2").arg(m_sheet.fileName(), m_sheet.errorString()));
}

// Writes the parts that describe the whole workbook, replacing those of the template. It runs
// after the last EndSheet, when the counts of sheets, texts and formats no longer change.
void TEksportXlsx::zapiszCzesci()
{
    const QString dekl = QString::fromLatin1(deklaracja);
    // shared strings
    // count: the string cells, uniqueCount: the entries.
    QStringList l;
    l << dekl + QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%3\">")
                    .arg(nsGlowna)
                    .arg(m_stringCells)
                    .arg(m_sharedStrings.size());
    for (const QString &s : m_sharedStrings) {
        // Without the attribute a reader may drop spaces at the start or end of a text.
        const bool zachowaj = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
        l << QStringLiteral("<si>")
          << (zachowaj ? QStringLiteral("<t xml:space=\"preserve\">") : QStringLiteral("<t>")) + excel::tekstXml(s)
                 + QStringLiteral("</t></si>");
    }
    l << QStringLiteral("  </sst>");
    zapiszPlik(sciezka(m_workFolder, QStringLiteral("xl/sharedStrings.xml")), l);

    // styles
    l.clear();
    l << dekl << QStringLiteral("<styleSheet xmlns=\"%1\">").arg(nsGlowna)
      << QStringLiteral("<numFmts count=\"%1\">").arg(m_numberFormats.size());
    // Numbers below 164 belong to the format's built-in number formats, so the workbook's own
    // start above them: the first is 166, the second 167.
    for (int i = 0; i < m_numberFormats.size(); ++i)
        l << QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2 \"/>").arg(166 + i).arg(m_numberFormats[i]);
    l << QStringLiteral("</numFmts>")
      << QStringLiteral("<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/>"
                        "<family val=\"2\"/><charset val=\"238\"/><scheme val=\"minor\"/></font></fonts>")
      << QStringLiteral("<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
                        "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/>"
                        "<right/><top/><bottom/><diagonal/></border></borders>")
      << QStringLiteral("<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                        "</cellStyleXfs>")
      << QStringLiteral("<cellXfs count=\"%1\">").arg(m_numberFormats.size() + 1)
      << QStringLiteral("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    // These follow the plain style in the order of m_numberFormats, so the style numbers from
    // AddNumFmt fit: style 1 uses format 166, style 2 uses 167.
    for (int i = 0; i < m_numberFormats.size(); ++i)
        l << QStringLiteral("<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                            "applyNumberFormat=\"1\"/>")
                 .arg(166 + i);
    l << QStringLiteral("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normalny\" xfId=\"0\" builtinId=\"0\"/>"
                        "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle="
                        "\"TableStyleMedium2\" defaultPivotStyle=\"PivotStyleLight16\"/>")
      << QStringLiteral("</styleSheet>");
    zapiszPlik(sciezka(m_workFolder, QStringLiteral("xl/styles.xml")), l);

    // content types
    const int S = int(m_sheetNames.size());
    l.clear();
    // Each part needs a content type, by its own name or by its extension. The theme and the
    // docProps parts are declared here but not written by this method; they come from the
    // template.
    l << dekl + QStringLiteral("<Types xmlns=\"%1\">").arg(nsTypy)
      << QStringLiteral("<Override PartName=\"/xl/theme/theme1.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>")
      << QStringLiteral("<Override PartName=\"/xl/styles.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>")
      << QStringLiteral("<Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>")
      << QStringLiteral("<Default Extension=\"xml\" ContentType=\"application/xml\"/>")
      << QStringLiteral("<Override PartName=\"/xl/workbook.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>")
      << QStringLiteral("<Override PartName=\"/docProps/app.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/> ");
    for (int n = 1; n <= S; ++n)
        l << QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType=\"%2\"/>").arg(n).arg(typArkusza);
    l << QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>")
      << QStringLiteral("<Override PartName=\"/docProps/core.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>");
    zapiszPlik(sciezka(m_workFolder, QStringLiteral("[Content_Types].xml")), l);

    // workbook
    l.clear();
    l << dekl + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">").arg(nsGlowna, nsRelacje)
      << QStringLiteral("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
                        "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"120\" "
                        "yWindow=\"75\" windowWidth=\"21300\" windowHeight=\"8385\"/>")
      << QStringLiteral("</bookViews><sheets>");
    // One number ties a sheet together: file sheet2.xml, sheetId 2 and relationship rId2. The name
    // is escaped here because PoprawnaNazwaArkusza leaves characters such as & in place.
    for (int n = 1; n <= S; ++n)
        l << QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(excel::tekstXml(m_sheetNames[n - 1])).arg(n);
    l << QStringLiteral("</sheets><calcPr calcId=\"124519\"/></workbook>");
    zapiszPlik(sciezka(m_workFolder, QStringLiteral("xl/workbook.xml")), l);

    // workbook relationships
    const QString typ = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    l.clear();
    l << dekl + QStringLiteral("<Relationships xmlns=\"%1\">").arg(nsPakiet);
    // The order of the entries has no meaning, only the ids count. Sheets take 1 to S, and the
    // theme, styles and shared strings follow: with two sheets they are rId3, rId4 and rId5.
    for (int n = S; n >= 1; --n)
        l << QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2worksheet\" Target=\"worksheets/sheet%1.xml\"/>")
                 .arg(n)
                 .arg(typ);
    l << QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2sharedStrings\" Target=\"sharedStrings.xml\"/>").arg(S + 3).arg(typ)
      << QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2styles\" Target=\"styles.xml\"/> ").arg(S + 2).arg(typ)
      << QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2theme\" Target=\"theme/theme1.xml\"/>").arg(S + 1).arg(typ)
      << QStringLiteral("</Relationships>");
    zapiszPlik(sciezka(m_workFolder, QStringLiteral("xl/_rels/workbook.xml.rels")), l);
}

// Packs the work folder into a neighbouring ".part" file and renames it only when complete, so a
// failed or stopped packing leaves an existing workbook untouched.
void TEksportXlsx::spakuj(const QString &plik)
{
    const QString tymczasowy = plik + QStringLiteral(".part");
    QFile::remove(tymczasowy);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(tymczasowy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z)
        throw Exception(QStringLiteral("Nie można utworzyć pliku %1.").arg(plik));
    QStringList pliki;
    // Hidden files are asked for because the package needs _rels/.rels, whose leading dot makes it
    // hidden on Unix.
    QDirIterator it(m_workFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        pliki << QDir(m_workFolder).relativeFilePath(it.next());
    pliki.sort();
    // the content types first, as readers of the format expect
    const int ct = int(pliki.indexOf(QStringLiteral("[Content_Types].xml")));
    // Both -1, when the part is absent, and 0, when it is already first, need no move.
    if (ct > 0)
        pliki.move(ct, 0);
    for (const QString &wzgledna : pliki) {
        const QByteArray zrodlo = QFile::encodeName(sciezka(m_workFolder, wzgledna));
        // The source only names the file; its data is read in zip_close, so the work folder must
        // stay until then.
        zip_source_t *s = zip_source_file(z, zrodlo.constData(), 0, -1);
        const zip_int64_t i = s ? zip_file_add(z, wzgledna.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            // A source belongs to the archive only once it has been added, so after a failed add
            // it is freed here. The error text is fetched before the archive it belongs to is
            // discarded.
            if (s)
                zip_source_free(s);
            const QString opis = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            QFile::remove(tymczasowy);
            throw Exception(QStringLiteral("Nie można dodać %1 do pliku %2: %3").arg(wzgledna, plik, opis));
        }
        // Unix attributes sit in the upper 16 bits; 0100644 is a regular file, writable by its
        // owner and readable by others.
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100644u) << 16);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, PoziomKompresji);
    }
    // libzip takes plain function pointers, so the object travels as the state argument. The
    // progress callback can only record a refusal in m_stopped, after which it asks no more; the
    // cancel callback reads that mark and ends the packing.
    if (m_postep) {
        // The packing told in thousandths; a stop asked for cancels it.
        zip_register_progress_callback_with_state(
            z, 0.001,
            [](zip_t *, double czesc, void *ja) {
                auto *x = static_cast<TEksportXlsx *>(ja);
                if (!x->m_stopped && !x->m_postep(Etap::Pakowanie, qint64(czesc * 1000), 1000))
                    x->m_stopped = true;
            },
            nullptr, this);
        zip_register_cancel_callback_with_state(
            z, [](zip_t *, void *ja) { return static_cast<TEksportXlsx *>(ja)->m_stopped ? 1 : 0; }, nullptr, this);
    }
    // The compressing and writing happen in this call. When it fails the archive is still open and
    // must be discarded, and m_stopped tells a requested stop from a real error.
    if (zip_close(z) != 0) {
        const QString opis = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        QFile::remove(tymczasowy);
        if (m_stopped)
            throw EAbort(QStringLiteral("Zapis skoroszytu przerwany."));
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(plik, opis));
    }
    // QFile::rename does not replace an existing file, so the old workbook is removed first.
    QFile::remove(plik);
    if (!QFile::rename(tymczasowy, plik))
        throw Exception(QStringLiteral("Nie można zapisać pliku %1.").arg(plik));
}

// Finishes the workbook under a name chosen by the user. A cancelled dialog is no error: the parts
// are deleted, the workbook counts as closed, and an empty string is returned.
QString TEksportXlsx::Finish()
{
    if (!m_begun)
        throw Exception(QStringLiteral("Skoroszyt nie został rozpoczęty."));
    if (m_sheet.isOpen())
        EndSheet();
    const QString wybrany = ZapytajOPlik(m_name);
    if (wybrany.isEmpty()) {
        m_begun = false;
        QDir(m_workFolder).removeRecursively();
        return {};
    }
    const QString plik = FinishTo(wybrany);
    PowiedzOZapisie(plik);
    return plik;
}

QString TEksportXlsx::ZapytajOPlik(const QString &nazwaRobocza)
{
    ui::FileRequest pytanie;
    pytanie.caption = QStringLiteral("Zapisz skoroszyt");
    // Proposed in the last folder used (the working name's folder is the program's).
    pytanie.fileName = QFileInfo(QDir::cleanPath(nazwaRobocza) + QStringLiteral(".xlsx")).fileName();
    pytanie.filter = QStringLiteral("Skoroszyty xlsx (*.xlsx)");
    pytanie.defaultSuffix = QStringLiteral("xlsx");
    const auto wybrany = ui::dialogs().saveFileName(pytanie);
    return wybrany ? *wybrany : QString();
}

void TEksportXlsx::PowiedzOZapisie(const QString &plik)
{
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Zapisano plik:\n%1").arg(QDir::toNativeSeparators(plik)));
}

QString TEksportXlsx::FinishTo(const QString &plik)
{
    if (!m_begun)
        throw Exception(QStringLiteral("Skoroszyt nie został rozpoczęty."));
    if (m_sheet.isOpen())
        EndSheet();
    if (m_stopped)
        throw EAbort(QStringLiteral("Zapis skoroszytu przerwany."));   // the writer deletes the parts
    // Cleared before the work starts, as the folder is removed below on success and on failure
    // alike. After an exception from here a new Begin is needed; FinishTo cannot simply be
    // repeated.
    m_begun = false;
    try {
        zapiszCzesci();
        spakuj(plik);
    } catch (...) {
        QDir(m_workFolder).removeRecursively();
        throw;
    }
    QDir(m_workFolder).removeRecursively();
    return plik;
}
