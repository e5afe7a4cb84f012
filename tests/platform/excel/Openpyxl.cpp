/*
 * Runs Python scripts in a separate process, so that workbooks are made and checked by openpyxl
 * and not by the code that the tests examine. Making a workbook puts a fixed prologue before the
 * caller's code, while reading has a script print the whole workbook as JSON, from which the small
 * lookup functions take a sheet and then a cell. Both directions share one process runner, which
 * records a test failure when Python fails. No state is kept between calls.
 */
#include "Openpyxl.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace openpyxl {

namespace {

// With -c the code comes first and the remaining arguments follow it, so the script finds the
// first of argumenty in sys.argv[1]. Failures are recorded without stopping the test, because the
// function has to return a value.
QByteArray python(const QString &kod, const QStringList &argumenty)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), kod} + argumenty);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return {};
    }
    // The output is returned even after a failure, so callers must cope with text that is empty or
    // cut short.
    if (p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace

void utworz(const QString &plik, const QString &kod)
{
    // The prologue ends with a line break and the caller's code follows directly, so that code has
    // to start without indentation.
    python(QStringLiteral("import sys, openpyxl, datetime\n"
                          "from openpyxl.styles import Font, Alignment, Border, Side\n"
                          "from openpyxl.workbook.defined_name import DefinedName\n"
                          "plik = sys.argv[1]\n")
               + kod,
           {plik});
}

QJsonObject czytaj(const QString &plik)
{
    // openpyxl goes by the extension: a copy named .xlsx reads any name
    QTemporaryDir folder;
    const QString kopia = folder.filePath(QStringLiteral("odczyt.xlsx"));
    // If the copy fails, the script finds no file and answers with "blad" like for any file that
    // cannot be loaded.
    QFile::copy(plik, kopia);
    // A load error is printed as JSON with exit code 0, so it reaches the caller as an answer and
    // is not recorded as a failure. Values and formats are listed for filled cells, bold for empty
    // ones too. A column entry can cover a range, so its width is spread over it: from 2 to 4
    // gives B, C and D. Dates lose their time of day.
    static const char *skrypt = R"(
import json, sys, datetime, openpyxl
try:
    wb = openpyxl.load_workbook(sys.argv[1])
except Exception as e:
    print(json.dumps({"blad": repr(e)})); sys.exit(0)
w = {"arkusze": wb.sheetnames, "aktywny": wb.active.title, "nazwy": {}, "arkusz": {}}
for n in wb.defined_names.definedName:
    w["nazwy"][n.name] = n.attr_text
for ws in wb.worksheets:
    if ws.print_title_rows:
        w["nazwy"][ws.title + "!_xlnm.Print_Titles"] = ws.print_title_rows
    a = {"komorki": {}, "formaty": {}, "pogrubione": [], "scalone": [str(r) for r in ws.merged_cells.ranges],
         "szerokosci": {}, "wysokosci": {}}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                v = c.value
                if isinstance(v, (datetime.datetime, datetime.date)):
                    v = v.date().isoformat() if isinstance(v, datetime.datetime) else v.isoformat()
                elif not isinstance(v, (int, float, str, bool)):
                    v = str(v)
                a["komorki"][c.coordinate] = v
                a["formaty"][c.coordinate] = c.number_format
            if c.font is not None and c.font.b:
                a["pogrubione"].append(c.coordinate)
    for k, d in ws.column_dimensions.items():
        if d.width is not None and d.customWidth:
            for i in range(d.min or 1, (d.max or d.min or 1) + 1):
                a["szerokosci"][openpyxl.utils.get_column_letter(i)] = d.width
    for r, d in ws.row_dimensions.items():
        if d.height is not None:
            a["wysokosci"][str(r)] = d.height
    w["arkusz"][ws.title] = a
print(json.dumps(w))
)";
    // Output that is no JSON object, such as none after a crash, becomes a "blad" answer, so
    // callers have one form of error to check.
    const QJsonDocument d = QJsonDocument::fromJson(python(QString::fromUtf8(skrypt), {kopia}));
    if (!d.isObject())
        return {{QStringLiteral("blad"), QStringLiteral("openpyxl gave no answer")}};
    return d.object();
}

QJsonObject arkusz(const QJsonObject &odczyt, const QString &nazwa)
{
    // A missing key gives an empty object at each step, so an unknown sheet looks like one without
    // cells.
    return odczyt.value(QStringLiteral("arkusz")).toObject().value(nazwa).toObject();
}

QJsonValue komorka(const QJsonObject &arkusz, const QString &adres)
{
    return arkusz.value(QStringLiteral("komorki")).toObject().value(adres);
}

} // namespace openpyxl
