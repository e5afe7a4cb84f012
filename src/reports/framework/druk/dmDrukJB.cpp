/*
 * Gathers the data sets that the report templates print and hands them to a printout's engine
 * under the names the templates use. TdtmDrukJB builds its queries from the report type's table,
 * taking the buffer's table in buffer mode, and Zbior runs them into sets held in memory. The
 * functions in dmDrukJB create and release the shared module, prefer the module of the current
 * report session, and prepare single sets. The module also exports a printout to CSV, for which it
 * swaps the template for a while.
 */
#include "reports/framework/druk/dmDrukJB.h"

#include "core/Appex.h"
#include "core/StanSesji.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/print/EksportWydruku.h"
#include "platform/ui/BusyCursor.h"
#include "platform/base/Errors.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

TdtmDrukJB::TdtmDrukJB(db::Database &baza) : m_baza(baza) {}

// Runs the query and copies the whole result, so the set does not depend on the statement
// afterwards. Values go in as bound parameters in the order of the question marks.
druk::ZbiorDanych TdtmDrukJB::Zbior(const QString &sql, const QVariantList &wartosci) const
{
    db::Statement st(m_baza, sql);
    if (!wartosci.isEmpty())
        st.bindAll(wartosci);
    QVector<db::FieldDef> kolumny;
    st.exec();
    auto wiersze = st.rows(&kolumny);
    // Upper case matters: UzupelnijSumyRozdzialow compares column names exactly.
    QStringList nazwy;
    for (const db::FieldDef &k : kolumny)
        nazwy << k.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    for (auto &w : wiersze)
        z.dodajWiersz(std::move(w));
    return z;
}

// Selects one report's rows. For a table X in buffer mode the text becomes "SELECT * FROM BUF_X
// WHERE IDSPRAW=? AND BUF_ID=? ORDER BY ...". Table and order are pasted into the SQL, so they
// must be names from the code, not user input.
druk::ZbiorDanych TdtmDrukJB::ZbiorWersji(const QString &tabela, int IdSpraw, const QString &porzadek) const
{
    QString sql = QStringLiteral("SELECT * FROM %1%2 WHERE IDSPRAW=?").arg(TrybBufora ? QStringLiteral("BUF_") : QString(), tabela);
    QVariantList wartosci{IdSpraw};
    if (TrybBufora) {
        sql += QStringLiteral(" AND BUF_ID=?");
        // Appended after IdSpraw, as its question mark comes second.
        wartosci << BufId;
    }
    return Zbior(sql + QStringLiteral(" ORDER BY ") + porzadek, wartosci);
}

druk::ZbiorDanych TdtmDrukJB::ZbiorZDanych(const db::DataSet &dane)
{
    QStringList nazwy;
    for (int i = 0; i < dane.fieldCount(); ++i)
        nazwy << dane.fields(i).fieldName().toUpper();
    druk::ZbiorDanych z(nazwy);
    // A closed data set still gives its columns, with no rows.
    if (!dane.active())
        return z;
    for (int r = 0; r < dane.recordCount(); ++r) {
        QVector<QVariant> w(dane.fieldCount());
        for (int i = 0; i < w.size(); ++i)
            w[i] = dane.rowValue(r, i);
        z.dodajWiersz(std::move(w));
    }
    return z;
}

QString TdtmDrukJB::TabelaTypu(const QString &typ) const
{
    return TrybBufora ? TabeleSprawozdan::TabelaBuforaTypu(typ) : TabeleSprawozdan::TabelaTypu(typ);
}

// Returns the sum rows completed with one made row for each DZIAL and ROZDZIAL pair that has
// detail rows but no sum. For example, 600/60016 with the amounts 10.10 and 20.25 and no sum row
// gets 1010 + 2025 = 3035 grosze, printed as 30.35. Existing sums are taken as they stand and not
// checked against their rows.
druk::ZbiorDanych TdtmDrukJB::UzupelnijSumyRozdzialow(const druk::ZbiorDanych &sumy, const druk::ZbiorDanych &wiersze,
                                                      const QStringList &kwoty)
{
    // Codes are compared without outer spaces, so a padded code does not look like a missing
    // rozdział.
    const auto tekstKodu = [](const QVariant &v) { return v.toString().trimmed(); };
    const auto klucz = [&](const druk::ZbiorDanych &z, int r) {
        return std::make_pair(tekstKodu(z.wartosc(r, QStringLiteral("DZIAL"))), tekstKodu(z.wartosc(r, QStringLiteral("ROZDZIAL"))));
    };
    std::set<std::pair<QString, QString>> zSuma;
    for (int r = 0; r < sumy.liczbaWierszy(); ++r)
        zSuma.insert(klucz(sumy, r));
    // The rows of each rozdział without a sum row, summed to the cent.
    struct Brakujaca {
        // Index of the first detail row, from which the made row takes its descriptive columns; -1
        // until it is set.
        int pierwszy = -1;
        QVector<qint64> grosze;
    };
    std::map<std::pair<QString, QString>, Brakujaca> brakujace;
    for (int r = 0; r < wiersze.liczbaWierszy(); ++r) {
        const auto k = klucz(wiersze, r);
        if (zSuma.count(k))
            continue;
        // A new entry comes with the key's first row: only then are the index stored and the
        // totals set to zero, one for each name in "kwoty".
        auto [it, nowy] = brakujace.try_emplace(k);
        if (nowy) {
            it->second.pierwszy = r;
            it->second.grosze.fill(0, kwoty.size());
        }
        // Each amount is rounded to whole grosze before adding, so binary fractions do not pile
        // up: 19.99 adds exactly 1999. A null amount adds 0.
        for (int i = 0; i < kwoty.size(); ++i)
            it->second.grosze[i] += std::llround(wiersze.wartosc(r, kwoty.at(i)).toDouble() * 100.0);
    }
    // Nothing is missing: the set goes back unchanged and in its own order.
    if (brakujace.empty())
        return sumy;

    // Each made row is its rozdział's first row with the sums for amounts and no classification below the rozdział.
    std::vector<QVector<QVariant>> razem;
    for (int r = 0; r < sumy.liczbaWierszy(); ++r)
        razem.push_back(sumy.wiersz(r));
    // (The same table's columns: those of the rows when no sum row came.)
    const QStringList kolumny = sumy.kolumny().isEmpty() ? wiersze.kolumny() : sumy.kolumny();
    for (const auto &[k, b] : brakujace) {
        QVector<QVariant> w(kolumny.size());
        for (int c = 0; c < kolumny.size(); ++c) {
            const QString &n = kolumny.at(c);
            // The amounts are tested first, then STATUS, which gets "1" to mark a sum row. The
            // columns excluded below stay null, since one detail row's paragraph or remark would
            // be wrong for the whole rozdział.
            if (const int i = kwoty.indexOf(n); i >= 0)
                w[c] = double(b.grosze.at(i)) / 100.0;
            else if (n == QLatin1String("STATUS"))
                w[c] = QStringLiteral("1");
            else if (n != QLatin1String("PAR") && n != QLatin1String("PAR4") && n != QLatin1String("KOD_GRPAR")
                     && n != QLatin1String("UWAGI") && n != QLatin1String("IDD"))
                w[c] = wiersze.wartosc(b.pierwszy, n);
        }
        razem.push_back(std::move(w));
    }
    const int fD = int(kolumny.indexOf(QStringLiteral("DZIAL"))), fR = int(kolumny.indexOf(QStringLiteral("ROZDZIAL")));
    // The made rows were added at the end and have to move to their place among the others. The
    // sort is stable, so sum rows with equal codes keep their order; the codes compare as text,
    // "010" before "600".
    std::stable_sort(razem.begin(), razem.end(), [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        return std::make_pair(tekstKodu(a.value(fD)), tekstKodu(a.value(fR))) < std::make_pair(tekstKodu(b.value(fD)), tekstKodu(b.value(fR)));
    });
    druk::ZbiorDanych wynik(kolumny);
    for (QVector<QVariant> &w : razem)
        wynik.dodajWiersz(std::move(w));
    return wynik;
}

// Fills the sets of the "D" and "W" printouts: detail rows, rozdział sums, dział sums, paragraph
// sums and remarks. Any type other than "D" gets the set names and the order of "W". STATUS '0'
// marks the detail rows and '1' the rozdział sums, so each query keeps to one level and does not
// count an amount twice.
void TdtmDrukJB::UwagiDW(TRaportJB &raport, const QString &typ, int IdSpraw)
{
    NazwaTabeli = TabelaTypu(typ);
    const bool d = typ == QLatin1String("D");
    const QString t = NazwaTabeli;
    // The amounts the type's chapter sums total, as it declares them.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    const QStringList sumy = opis ? opis->kwotyRozdzialow : QStringList();
    // For the amounts A and B this gives "SUM(A) AS A, SUM(B) AS B", so a sum is found under the
    // name of its column. The type must declare at least one amount, because the queries below put
    // this text after a comma.
    QString sumySql;
    for (const QString &k : sumy)
        sumySql += (sumySql.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("SUM(%1) AS %1").arg(k);
    const QString porzadek = d ? QStringLiteral("DZIAL, ROZDZIAL, PAR, PAR4") : QStringLiteral("DZIAL, ROZDZIAL, KOD_GRPAR, PAR, PAR4");
    // Read before the sums, which are completed from these rows; the set may be moved into the
    // engine only after that.
    druk::ZbiorDanych wiersze =
        Zbior(QStringLiteral("SELECT * FROM %1 WHERE STATUS='0' AND IDSPRAW=? ORDER BY %2").arg(t, porzadek), {IdSpraw});
    // The rozdział rows the printout lists the rows under; a rozdział whose
    // sum row the stored report lacks gets one summed from its rows.
    raport.Silnik.ustawZbior(d ? QStringLiteral("frSumD") : QStringLiteral("frSumW"),
                             UzupelnijSumyRozdzialow(Zbior(QStringLiteral("SELECT * FROM %1 WHERE STATUS='1' AND IDSPRAW=? "
                                                                          "ORDER BY DZIAL, ROZDZIAL")
                                                               .arg(t),
                                                           {IdSpraw}),
                                                     wiersze, sumy));
    raport.Silnik.ustawZbior(d ? QStringLiteral("frD") : QStringLiteral("frW"), std::move(wiersze));
    raport.Silnik.ustawZbior(d ? QStringLiteral("Query1") : QStringLiteral("QueryW"),
                             Zbior(QStringLiteral("SELECT DZIAL, %1 FROM %2 WHERE STATUS='1' AND IDSPRAW=? GROUP BY DZIAL ORDER BY DZIAL")
                                       .arg(sumySql, t),
                                   {IdSpraw}));
    // The sums by paragraph (W: by group and paragraph) over the classification rows.
    const QString paragraf = d ? QStringLiteral("PAR, PAR4") : QStringLiteral("KOD_GRPAR, PAR, PAR4");
    // The same column list serves the selection, the grouping and the order, so the three cannot
    // drift apart.
    raport.Silnik.ustawZbior(QStringLiteral("frPar"),
                             Zbior(QStringLiteral("SELECT %1, %2 FROM %3 WHERE STATUS='0' AND IDSPRAW=? GROUP BY %1 ORDER BY %1")
                                       .arg(paragraf, sumySql, t),
                                   {IdSpraw}));
    raport.Silnik.ustawZbior(QStringLiteral("qrUwagi"),
                             Zbior(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=? AND STATUS='0' "
                                                  "AND UWAGI IS NOT NULL ORDER BY DZIAL, ROZDZIAL, PAR, PAR4")
                                       .arg(t),
                                   {IdSpraw}));
}

// Fills "qrUwagi" with the report's remarks, by the type's own function where it has one, else by
// one of two general queries.
void TdtmDrukJB::UwagiSprawozdania(TRaportJB &raport, const QString &typ, int IdSpraw)
{
    NazwaTabeli = TabelaTypu(typ);
    // A type whose templates print more of the remark's row (the Rb-3x
    // templates: its code) fills the set itself: the generic one (the remark
    // alone) would make them fail.
    if (const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ); opis && opis->uwagiWydruku) {
        opis->uwagiWydruku(*this, raport, IdSpraw);
        return;
    }
    // The import buffer holds the copies of every workstation: only this one's remarks.
    const QString stanowisko = TrybBufora ? QStringLiteral(" AND bil.BUF_ID=?") : QString();
    QString sql;
    // Types with "BIL" in their code also get the position's type, order and name from JBbilpoz,
    // and are sorted by them; for the others the remark's text is enough. Both queries use the
    // alias "bil", which the workstation condition relies on.
    if (!typ.contains(QLatin1String("BIL")))
        sql = QStringLiteral("SELECT UWAGI FROM %1 bil WHERE IDSPRAW=? AND UWAGI IS NOT NULL%2").arg(NazwaTabeli, stanowisko);
    else
        sql = QStringLiteral("SELECT bil.UWAGI, bilpoz.TYP, bilpoz.KOLEJ, bilpoz.NAZWA FROM %1 bil "
                             "JOIN JBbilpoz bilpoz ON bilpoz.ID_BILPOZ=bil.ID_BILPOZ "
                             "WHERE IDSPRAW=? AND UWAGI IS NOT NULL%2 ORDER BY TYP, KOLEJ")
                  .arg(NazwaTabeli, stanowisko);
    // The list of values must match the text: a second question mark exists only in buffer mode.
    raport.Silnik.ustawZbior(QStringLiteral("qrUwagi"),
                             Zbior(sql, TrybBufora ? QVariantList{IdSpraw, BufId} : QVariantList{IdSpraw}));
}

void TdtmDrukJB::Bledy(TRaportJB &raport, int IdSpraw)
{
    const QString t = TrybBufora ? QStringLiteral("BUF_JBBLEDY") : QStringLiteral("JBBLEDY");
    raport.Silnik.ustawZbior(QStringLiteral("qrBledy"),
                             Zbior(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY POLE").arg(t), {IdSpraw}));
}

// Saves the printout as CSV through a template of its own and returns true only once the file is
// written. The file name is asked for first, so a cancelled dialog leaves the printout untouched.
bool TdtmDrukJB::EksportujCSV(TRaportJB &raport, const QString &szablon, const QString &szablonCsv, const QString &prefiks,
                              const QString &rok, const QString &okres)
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Eksport sprawozdania do formatu CSV...");
    r.fileName = SzablonyWydrukow::NazwaPlikuCsv(prefiks, rok, okres);
    r.filter = QStringLiteral("*.CSV (*.CSV)");
    r.defaultSuffix = QStringLiteral("CSV");
    const auto plik = ui::dialogs().saveFileName(r);
    if (!plik)
        return false;
    ui::BusyCursor kursor;
    // Brings back page breaks and the printing template on every way out, also when the layout
    // throws. It is set up before the CSV template is loaded, because a failed read makes the
    // printout forget its file. If the printing template is still the loaded one, WczytajWydruk
    // does not read it again.
    struct Przywroc {
        TRaportJB &raport;
        const QString &szablon;
        ~Przywroc()
        {
            raport.Silnik.ustawBezPodzialuStron(false);
            raport.WczytajWydruk(szablon);
        }
    } przywroc{raport, szablon};
    if (!raport.WczytajWydruk(szablonCsv))
        return false;
    // Must be set before the layout: the CSV is made from the pages that przygotuj returns.
    raport.Silnik.ustawBezPodzialuStron(true);
    const QString csv = druk::EksportWydruku::csv(raport.Silnik.przygotuj());
    if (!druk::EksportWydruku::zapisz(csv, *plik)) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się zapisać pliku %1.").arg(*plik));
        return false;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Zapisano plik:\n%1").arg(QDir::toNativeSeparators(*plik)));
    return true;
}

namespace dmDrukJB {

// Leaves only the rows whose UWAGI holds more than blanks. The filter works wholly or not at all:
// after a fault the caller gets the complete input set, not the part filtered so far.
druk::ZbiorDanych UwagiZTrescia(const druk::ZbiorDanych &uwagi, const QString &kontekstFiltra)
{
    static const QString bladFiltra = QStringLiteral("Błąd filtrowania uwag do pozycji sprawozdania.\r\nUWAGA - ");
    // Logged only (nothing is shown, no wait window is closed): the printout goes on with every row.
    const auto zapiszWLogu = [](const QString &tekst, const QString &kontekst) {
        if (TAppException *log = ZDutils::AppException())
            log->LogFunctionError(tekst, QString(), kontekst, std::current_exception());
    };
    int kolumna = -1;
    try {
        kolumna = uwagi.kolumna(QStringLiteral("UWAGI"));
        // Thrown into the handler just below, so that the log entry has an exception to carry.
        if (kolumna < 0)
            throw EDatabaseError(QStringLiteral("Pole 'UWAGI' nie istnieje"));
    } catch (...) {
        zapiszWLogu(bladFiltra + QStringLiteral("filtrowanie nie zostało włączone."),
                    QStringLiteral("dmDrukJB.UwagiBlobInitOpen"));
        return uwagi;
    }
    druk::ZbiorDanych wynik(uwagi.kolumny());
    try {
        for (int i = 0; i < uwagi.liczbaWierszy(); ++i) {
            const QVariant &v = uwagi.wiersz(i).value(kolumna);
            // A null remark is simply empty and is left out below; a value that cannot become text
            // switches the filter off.
            if (!v.isNull() && !v.canConvert<QString>())
                throw EDatabaseError(QStringLiteral("Uwagi pozycji nie można odczytać jako tekstu"));
            // Trimming serves the test only; a row that passes is copied with its text unchanged.
            if (!v.toString().trimmed().isEmpty())
                wynik.dodajWiersz(uwagi.wiersz(i));
        }
    } catch (...) {
        zapiszWLogu(bladFiltra + QStringLiteral("filtrowanie zostało wyłączone."), kontekstFiltra);
        return uwagi;
    }
    return wynik;
}

namespace {
// Holder of the program's shared print module, empty until DtmDrukJBUtworz fills it.
std::unique_ptr<TdtmDrukJB> &instancja()
{
    static std::unique_ptr<TdtmDrukJB> m;
    return m;
}
} // namespace

// Makes a print module that the caller owns. The database is the one given, else the main
// module's, else the session state's; with none of them the user gets a message and the caller
// null.
std::unique_ptr<TdtmDrukJB> NowyModulDruku(db::Database *baza)
{
    ui::BusyCursor kursor;
    if (!baza && dmMainJB::dtmMainJB())
        baza = dmMainJB::dtmMainJB()->DBi_JB.get();
    if (!baza)
        baza = StanSesji().DBi_JB;
    if (!baza) {
        // The wait cursor has to go before the message waits for an answer.
        kursor.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Niepowodzenie przy dostępie do wydruków sprawozdań!"));
        return nullptr;
    }
    auto modul = std::make_unique<TdtmDrukJB>(*baza);
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    return modul;
}

// A module already at hand, also that of the current session, is enough: then nothing is created
// and "baza" is not looked at.
bool DtmDrukJBUtworz(db::Database *baza)
{
    if (DtmDrukJB())
        return true;
    instancja() = NowyModulDruku(baza);
    return instancja() != nullptr;
}

// Releases the shared module only; a session's own module stays with its session.
bool DtmDrukJBZwolnij()
{
    instancja().reset();
    return true;
}

// The current session's module goes before the shared one, so printing follows that report's
// buffer mode. Null when neither exists.
TdtmDrukJB *DtmDrukJB()
{
    if (const SesjaSprawozdania *s = SesjaSprawozdania::Biezaca(); s && s->ModulDruku())
        return s->ModulDruku();
    return instancja().get();
}

// Copies just the current record, as a set of one row, or of none when the data set is closed or
// empty. Unlike ZbiorZDanych it keeps the letter case of the field names.
druk::ZbiorDanych ZbiorRekordu(const db::DataSet &dane)
{
    druk::ZbiorDanych z(dane.fieldNames());
    if (dane.active() && !dane.isEmpty()) {
        QVector<QVariant> w;
        for (int i = 0; i < dane.fieldCount(); ++i)
            w << dane.fields(i).value();
        z.dodajWiersz(w);
    }
    return z;
}

} // namespace dmDrukJB
