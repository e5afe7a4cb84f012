/*
 * Two independent routes into a package: czesc and nazwy open it read-only through libzip, while
 * komorki runs an inline Python script in a child process and parses the JSON it prints. Nothing
 * is kept between calls, so they can come in any order. Failures come back as empty results or,
 * from komorki, as an object with a "blad" entry.
 */
#include "OdczytXlsx.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <zip.h>

namespace odczyt_xlsx {

QString czesc(const QString &plik, const QString &nazwa)
{
    int blad = 0;
    zip_t *z = zip_open(plik.toLocal8Bit().constData(), ZIP_RDONLY, &blad);
    if (!z)
        return {};
    QByteArray dane;
    if (zip_file_t *f = zip_fopen(z, nazwa.toUtf8().constData(), 0)) {
        char bufor[8192];
        zip_int64_t ile;
        // Each read gives at most 8192 bytes; 0 at the end of the part and -1 on an error both end
        // the loop.
        while ((ile = zip_fread(f, bufor, sizeof bufor)) > 0)
            dane.append(bufor, qsizetype(ile));
        zip_fclose(f);
    }
    // Frees the archive without writing to it; the entry's handle has to be closed before this.
    zip_discard(z);
    return QString::fromUtf8(dane);
}

QStringList nazwy(const QString &plik)
{
    QStringList w;
    int blad = 0;
    zip_t *z = zip_open(plik.toLocal8Bit().constData(), ZIP_RDONLY, &blad);
    if (!z)
        return w;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        w << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    return w;
}

QJsonObject komorki(const QString &plik)
{
    // The load error is printed as JSON with exit code 0, so the caller parses one format either
    // way. Without data_only a formula cell yields its formula text, and values JSON can't hold,
    // such as dates, become strings.
    static const char *skrypt = R"(
import json, sys, openpyxl
try:
    wb = openpyxl.load_workbook(sys.argv[1])
except Exception as e:
    print(json.dumps({"blad": repr(e)})); sys.exit(0)
w = {"arkusze": wb.sheetnames, "komorki": {}, "formaty": {}}
for ws in wb.worksheets:
    k = {}; f = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                k[c.coordinate] = c.value if isinstance(c.value, (int, float, str)) else str(c.value)
                f[c.coordinate] = c.number_format
    w["komorki"][ws.title] = k; w["formaty"][ws.title] = f
print(json.dumps(w))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(skrypt), plik});
    // Also false when python3 could not be started.
    if (!p.waitForFinished(60000))
        return {{QStringLiteral("blad"), QStringLiteral("python3 did not finish")}};
    const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput());
    // No JSON means the script died outside its try, for example on a missing openpyxl; the
    // traceback becomes the error text.
    if (!d.isObject())
        return {{QStringLiteral("blad"), QString::fromUtf8(p.readAllStandardError())}};
    return d.object();
}

QString szablon()
{
    return qEnvironmentVariable("ORVENA_SOURCE_DIR") + QStringLiteral("/src/reports/framework/formularz/szablony_xlsx/Zeszyt1.xlsx");
}

} // namespace odczyt_xlsx
