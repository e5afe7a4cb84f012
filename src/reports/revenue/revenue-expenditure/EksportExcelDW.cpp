/*
 * Fills a copy of the template workbook from the row table and reports the path of the result.
 * Eksportuj settles the template and the target file first, then gives the report engine callbacks
 * that move through the rows and answer its cell requests through WartoscKomorki. That function
 * reads the current record of the table, so its answer belongs to the row the engine last moved
 * to. The table is the one the form works on: its controls stay disabled during the walk, and a
 * scope guard brings back the user's row. Engine errors arrive in a callback and are kept in a
 * flag tested after the run.
 */
#include "reports/revenue/revenue-expenditure/EksportExcelDW.h"

#include "core/uTypySpr.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/sesja/ProgressDlg.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/excel/DDEReports.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>

namespace EksportExcelDW {

namespace {

QString tekst(const db::DataSet &d, const char *pole)
{
    const db::Field &f = d.fieldByName(QLatin1String(pole));
    return f.isNull() ? QString() : f.asString().trimmed();
}

// The name of a code in a dictionary open for the period; empty when it has none.
QString nazwa(db::Query *slownik, const char *pole, const QString &kod)
{
    // A missing or closed dictionary, an empty code and an unknown code all end in an empty name,
    // which zNazwa turns into the code with a trailing space.
    if (!slownik || !slownik->active() || kod.isEmpty() || !slownik->locate(QLatin1String(pole), kod))
        return {};
    return slownik->fieldByName(QStringLiteral("NAZWA")).asString().trimmed();
}

QString zNazwa(const QString &kod, const QString &nazwa)
{
    return kod + QLatin1Char(' ') + nazwa;
}

// The number of a placeholder: the text up to the decimal separator.
bool numer(const QString &tekst, int &n)
{
    // "3,00" and "3.5" both give 3; an empty text or one like "R1" fails the conversion, and the
    // cell is then no placeholder.
    QString t = tekst;
    const qsizetype p = t.indexOf(QRegularExpression(QStringLiteral("[,.]")));
    if (p >= 0)
        t.truncate(p);
    bool ok = false;
    n = t.trimmed().toInt(&ok);
    return ok;
}

} // namespace

bool WartoscKomorki(TdtmSprawJB_DW &m, const Opcje &o, quint32 sekcja, const QString &tekstKomorki, QString &wynik)
{
    int n = 0;
    if (!numer(tekstKomorki, n))
        return false;
    const bool w = o.typ == QLatin1String("W");
    // ROK holds the year without its century: "24" comes out as "2024".
    if (sekcja == 1) {
        const db::MemTable *h = m.MemSprawozd;
        if (!h || !h->active() || h->isEmpty())
            return false;
        const QString rok = tekst(*h, "ROK");
        if (n == 1)
            wynik = uTypySpr::DzienKoncaOkresu(rok, tekst(*h, "OKRES"));
        else if (n == 2)
            wynik = QStringLiteral("20") + rok;
        else
            return false;
        return true;
    }
    if (sekcja != 6)
        return false;
    db::MemTable *mem = m.TabelaWierszy(o.typ);
    if (!mem || !mem->active() || mem->isEmpty())
        return false;
    const QString dzial = tekst(*mem, "DZIAL");
    // The numbers 1 to 3 are taken by the classification, so they never reach the field lookup
    // below; 0 and the numbers from 4 up do.
    switch (n) {
    case 1:
        wynik = o.opisowy ? zNazwa(dzial, nazwa(m.rxqrS_Dzial, "DZIAL", dzial)) : dzial;
        return true;
    case 2: {
        const QString rozdzial = tekst(*mem, "ROZDZIAL");
        // The chapter dictionary is opened for the row's section before the name is looked up; the
        // export of plain codes needs no dictionary.
        if (o.opisowy)
            m.OtworzRozdzialy(dzial);
        wynik = o.opisowy ? zNazwa(rozdzial, nazwa(m.rxqrS_Rozdz, "ROZDZIAL", rozdzial)) : rozdzial;
        return true;
    }
    case 3: {
        const QString par = tekst(*mem, "PAR"), par4 = tekst(*mem, "PAR4");
        // Expenditure shows the fourth digit whatever the switch says. PAR "401" with PAR4 "0"
        // gives "4010", and for revenue with the switch off "401".
        const bool czwarta = w || o.czwartaCyfra;
        if (!o.opisowy) {
            wynik = czwarta ? par + par4 : par;
            return true;
        }
        wynik = zNazwa(par, nazwa(w ? m.rxqrS_ParW : m.rxqrS_ParD, "PAR", par));
        if (czwarta)
            wynik += QLatin1Char(' ') + zNazwa(par4, nazwa(w ? m.rxqrS_ParW4 : m.rxqrS_ParD4, "PAR4", par4));
        return true;
    }
    default:
        break;
    }
    // A number beyond the table's fields leaves the cell as the template has it.
    if (n < 0 || n >= mem->fieldCount())
        return false;
    const db::Field &f = mem->fields(n);
    // Amounts are not tested for null like the other fields; they are padded on the left to 16
    // characters, so 1234.5 becomes nine spaces and "1234.50".
    if (f.dataType() == db::FieldType::Float)
        wynik = QString::asprintf("%16.2f", f.asFloat());
    else
        wynik = f.isNull() ? QString() : f.asString().trimmed();
    return true;
}

QString Eksportuj(TdtmSprawJB_DW &m, const Opcje &o, QWidget *rodzic)
{
    const QString wzor = SzablonyWydrukow::Sciezka(o.szablon);
    if (wzor.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Brak pliku definiującego wydruk sprawozdania\r\n(") + o.szablon
                                        + QLatin1Char(')'),
                                    ui::Button::Ok);
        return {};
    }
    ui::FileRequest r;
    r.caption = QStringLiteral("Eksport raportu do Excela");
    r.fileName = TPodgladForm::NazwaPlikuRaportu(&m) + QStringLiteral(".xlsx");
    r.filter = QStringLiteral("Skoroszyt Excela (*.xlsx)");
    r.defaultSuffix = QStringLiteral("xlsx");
    const std::optional<QString> plik = ui::dialogs().saveFileName(r);
    if (!plik || plik->isEmpty())
        return {};

    db::MemTable &mem = *m.TabelaWierszy(o.typ);
    ui::BusyCursor klepsydra;
    // An empty table has no row to return to; the null bookmark tells the guard so.
    const db::Bookmark miejsce = mem.isEmpty() ? db::Bookmark() : mem.getBookmark();
    mem.disableControls();
    TfrmProgress postep(rodzic);
    postep.setWindowTitle(QStringLiteral("Eksport..."));
    postep.UstawOpis(QStringLiteral("Postęp..."));
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy indicator instead of
    // progress.
    postep.ProgressBar->setRange(0, qMax(mem.recordCount(), 1));
    postep.ProgressBar->setValue(0);
    postep.show();
    // Runs on every way out, an exception included. The row is restored before the controls are
    // enabled, so the grid does not follow the walk. It is declared after the objects it refers to
    // and is therefore destroyed before them.
    struct Przywroc {
        db::MemTable &mem;
        const db::Bookmark &miejsce;
        TfrmProgress &postep;
        ~Przywroc()
        {
            postep.close();
            if (!miejsce.isNull() && mem.bookmarkValid(miejsce))
                mem.gotoBookmark(miejsce);
            mem.enableControls();
        }
    } przywroc{mem, miejsce, postep};

    TDdeMgrClient mgr;
    TExcelDDEReport raport;
    raport.SetDdeMgrClient(&mgr);
    raport.InputBlank = wzor;
    raport.InputSheet = o.arkusz;
    raport.OutputBlank = QDir::toNativeSeparators(*plik);
    raport.OutputSheet = o.arkusz;
    bool blad = false;
    // An empty table is at its end right after first(), which tells the engine that there is no
    // row to write.
    raport.OnMoveTop = [&mem](QObject *, bool &koniec) {
        mem.first();
        koniec = mem.eof();
    };
    raport.OnMoveNext = [&mem, &postep](QObject *, bool &koniec) {
        mem.next();
        postep.ProgressBar->setValue(postep.ProgressBar->value() + 1);
        // Lets the progress window repaint, but holds back clicks and keys that could move the
        // cursor or edit rows in the middle of the walk.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        koniec = mem.eof();
    };
    raport.OnDataRequest = [&m, &o](QObject *, const QString &, quint32 sekcja, QString &dane, bool &odpowiedz, quint32,
                                    quint32, quint32, quint32) {
        QString wynik;
        // When the cell is no placeholder, both output arguments stay untouched.
        if (WartoscKomorki(m, o, sekcja, dane, wynik)) {
            dane = wynik;
            odpowiedz = true;
        }
    };
    // The wait cursor is taken off before the message, since the user has to answer it.
    raport.OnReportError = [&raport, &blad, &klepsydra](QObject *, quint32 kod, quint32, const QString &) {
        blad = true;
        klepsydra.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Custom, raport.OpisBledu(kod), ui::Button::Ok);
    };
    raport.OnEndReport = [&raport, &blad](QObject *) {
        if (blad)
            return;
        raport.ExcelClient().AppActivate();
        raport.ExcelClient().AppMaximize();
    };
    raport.ExecuteVertical();
    // The flag is set by OnReportError while ExecuteVertical runs, so it means something only from
    // here on.
    if (blad)
        return {};
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Zapisano plik:\n%1").arg(raport.OutputBlank));
    return raport.OutputBlank;
}

} // namespace EksportExcelDW
