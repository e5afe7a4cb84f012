// Saving and reloading an expenditure report (Rb-28S) of 3,000 rows through
// the revenue and expenditure family a user saves it through (TdtmSprawJB_DW:
// in the module's one transaction the version's rows, its manual sum rows
// and its chapter sums deleted and written again; then the version loaded
// back into the family's memory tables), against a yardstick in bare Qt SQL
// on a connection of its own doing the same work and nothing more: in one
// transaction the unit's codes and the report's date read once, the rows, the
// manual sum rows and the chapter sums deleted and inserted with the values
// the module holds, by prepared statements; then the rows and the sums read
// back into plain vectors. What each side left in the database is compared
// value by value (a run whose sides differ fails); the short run shows the
// check telling the module's save broken on purpose (a row's amount a cent
// off). Both storages in one run (SQLite, embedded Firebird), with
// repetitions; at the end the ratio module / bare of each storage (medians).
#include "BazaBench.h"
#include "core/schema/SchemaCatalogue.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/MemTable.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// The rows of a run (few in the short run of the test suite).
int wierszy() { return bench::wierszy(3000); }

// What a save left of the version: its rows and its chapter sums, in the
// order of their keys, every column but the keys, as text.
QStringList obrazWersji(db::Database &b, int idSpraw)
{
    QStringList obraz;
    for (const QString &tabela : {QStringLiteral("JBW2"), QStringLiteral("JBW2SUM")}) {
        const QString klucz = b.structure().columnNames(tabela).value(0).toUpper();
        db::Statement s(b, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY %2").arg(tabela, klucz));
        s.bindAll({idSpraw});
        s.exec();
        QVector<db::FieldDef> pola;
        for (const auto &w : s.rows(&pola)) {
            QStringList t = {tabela};
            for (int i = 0; i < pola.size(); ++i) {
                if (pola.at(i).name.toUpper() == klucz)
                    continue;
                const QVariant &v = w[i];
                t << (v.isNull() ? QStringLiteral("NULL")
                      : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                        : v.toString().trimmed());
            }
            obraz << t.join(QLatin1Char('|'));
        }
    }
    return obraz;
}

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        kontekst = bench::kontekst(baza.baza);
        modul = std::make_unique<TdtmSprawJB_DW>(nullptr, &kontekst);
        mem = modul->MemW2;
        // Ten sections of ten chapters, thirty paragraphs each, the
        // family's amounts with cents, a remark on every fiftieth row.
        for (int i = 0; i < wierszy(); ++i) {
            mem->append();
            mem->fieldByName(QStringLiteral("DZIAL")).setValue(QString::number(600 + i / 300));
            mem->fieldByName(QStringLiteral("ROZDZIAL")).setValue(QString::number(60000 + i / 30));
            mem->fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
            mem->fieldByName(QStringLiteral("PAR")).setValue(QString::number(400 + i % 30 * 10));
            mem->fieldByName(QStringLiteral("PAR4")).setValue(QStringLiteral("0"));
            int k = 0;
            for (const QString &kw : TdtmSprawJB_DW::Kwoty(QStringLiteral("W")))
                mem->fieldByName(kw).setValue(i * 10.25 + ++k + 0.01 * (i % 7));
            if (i % 50 == 0)
                mem->fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
            mem->post();
        }
        modul->PrzeliczSumyW2();
    }
    bench::Baza baza;
    KontekstSesji kontekst;
    std::unique_ptr<TdtmSprawJB_DW> modul;
    db::MemTable *mem = nullptr;
    // What each side's save left, and the module's save broken on purpose
    // (the short run): compared once both are there.
    QStringList obrazModulu, obrazGoly, obrazZepsuty;
};

Srodowisko &srodowisko(db::Engine silnik)
{
    return bench::srodowisko<Srodowisko>(silnik);
}

// The value check, once both sides have saved: they must have written the
// same, and the module's save broken on purpose must be told apart.
void porownaj(Srodowisko &s, benchmark::State &state)
{
    if (s.obrazModulu.isEmpty() || s.obrazGoly.isEmpty())
        return;
    if (s.obrazModulu.size() < wierszy())
        state.SkipWithError("the module's save left fewer rows than it holds");
    for (int i = 0; i < std::max(s.obrazModulu.size(), s.obrazGoly.size()); ++i)
        if (s.obrazModulu.value(i) != s.obrazGoly.value(i)) {
            std::fprintf(stderr, "the module: %s\nbare:       %s\n", qUtf8Printable(s.obrazModulu.value(i)),
                         qUtf8Printable(s.obrazGoly.value(i)));
            state.SkipWithError("the module and the bare program saved different values");
            return;
        }
    if (!s.obrazZepsuty.isEmpty() && s.obrazZepsuty == s.obrazGoly)
        state.SkipWithError("the value check does not tell a broken save");
}

void zapisModulu(Srodowisko &s, benchmark::State &state)
{
    if (!s.modul->ZapiszWTransakcji(s.baza.idSpraw, true, bench::kluczW()))
        state.SkipWithError(s.modul->OstatniBlad().toUtf8().constData());
}

// After the module's turn: what it saved, and in the short run the same
// with one row's amount a cent off (in a transaction rolled back).
void obrazModulu(Srodowisko &s, benchmark::State &state)
{
    s.obrazModulu = obrazWersji(s.baza.baza, s.baza.idSpraw);
    if (bench::krotko()) {
        db::Database &b = s.baza.baza;
        b.startTransaction();
        b.execute(QStringLiteral("UPDATE JBW2 SET R4=R4+0.01 WHERE IDSPRAW=? AND IDD=(SELECT MIN(IDD) FROM JBW2 WHERE IDSPRAW=?)"),
                  {s.baza.idSpraw, s.baza.idSpraw});
        s.obrazZepsuty = obrazWersji(b, s.baza.idSpraw);
        b.rollback();
    }
    porownaj(s, state);
}

void BM_ZapisIWczytanieModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    for (auto _ : state) {
        zapisModulu(s, state);
        s.modul->Wczytaj(QStringLiteral("W"), s.baza.idSpraw);
        if (s.mem->recordCount() != wierszy())
            state.SkipWithError("the module did not load every row");
    }
    obrazModulu(s, state);
}

void BM_TylkoZapisModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    for (auto _ : state)
        zapisModulu(s, state);
}

void BM_TylkoWczytanieModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    zapisModulu(s, state);
    for (auto _ : state) {
        s.modul->Wczytaj(QStringLiteral("W"), s.baza.idSpraw);
        if (s.mem->recordCount() != wierszy())
            state.SkipWithError("the module did not load every row");
    }
}

void BM_GoleZapytaniaQtSql(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    db::Database &b = s.baza.baza;
    const bool serwer = silnik == db::Engine::Firebird;
    const QStringList &kwoty = TdtmSprawJB_DW::Kwoty(QStringLiteral("W"));
    // The columns of the rows but their key; the first twelve are the
    // version's and its unit's (the report's head), the rest the row's own.
    const QStringList kolumny = b.structure().columnNames(QStringLiteral("JBW2")).mid(1);
    const QString kluczWierszy = b.structure().columnNames(QStringLiteral("JBW2")).value(0);
    constexpr int kGlowa = 12;
    // The rows and the manual sum rows to write, as the family holds them
    // (the row's own columns; the head is bound in the turn).
    std::vector<QVector<QVariant>> doZapisu;
    const db::MemTable &sumy = *s.modul->MemW2Sum;
    const auto zWiersza = [&](const db::MemTable &m, int r, bool reczna) {
        QVector<QVariant> w(kolumny.size());
        for (int i = kGlowa; i < kolumny.size(); ++i) {
            const QString &k = kolumny.at(i);
            if (!reczna) {
                w[i] = m.rowValue(r, m.fieldByName(k).index());
            } else if (k == QLatin1String("STATUS")) {
                w[i] = QStringLiteral("1");
            } else if (k == QLatin1String("DZIAL") || k == QLatin1String("ROZDZIAL") || k == QLatin1String("PAR") || kwoty.contains(k)) {
                w[i] = m.rowValue(r, m.fieldByName(k).index());
            }
            // An empty remark is stored as NULL on the server, as the program stores it.
            if (serwer && k == QLatin1String("UWAGI") && w[i].toString().isEmpty())
                w[i] = QVariant();
        }
        return w;
    };
    for (int r = 0; r < s.mem->recordCount(); ++r)
        doZapisu.push_back(zWiersza(*s.mem, r, false));
    for (int r = 0; r < sumy.recordCount(); ++r)
        doZapisu.push_back(zWiersza(sumy, r, true));
    // The chapter sums: the sum rows' section, chapter, control number and amounts.
    QStringList kolumnySum = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("APAR")};
    for (const QString &k : kwoty)
        kolumnySum << QStringLiteral("A") + k;
    std::vector<QVector<QVariant>> sumyDoZapisu;
    for (int r = 0; r < sumy.recordCount(); ++r) {
        QVector<QVariant> w;
        for (const QString &k : kolumnySum)
            w << sumy.rowValue(r, sumy.fieldByName(k).index());
        sumyDoZapisu.push_back(std::move(w));
    }
    const auto znaki = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); };
    // On SQLite the keys are given in the statement, the generator moved once
    // per table (its per-row trigger stays idle).
    const QString kluczSum = b.structure().columnNames(QStringLiteral("JBW2SUM")).value(0);
    const QString wstawWiersz = serwer ? QStringLiteral("INSERT INTO JBW2 (%1) VALUES (%2)").arg(kolumny.join(QLatin1Char(',')), znaki(kolumny.size()))
                                       : QStringLiteral("INSERT INTO JBW2 (%1,%2) VALUES (%3)")
                                             .arg(kluczWierszy, kolumny.join(QLatin1Char(',')), znaki(kolumny.size() + 1));
    const QString kolumnySumy = QStringLiteral("IDSPRAW,ID_JB,ID_JST,ROK,KWARTAL,STATUS,") + kolumnySum.join(QLatin1Char(','));
    const QString wstawSume = serwer ? QStringLiteral("INSERT INTO JBW2SUM (%1) VALUES (%2)").arg(kolumnySumy, znaki(kolumnySum.size() + 6))
                                     : QStringLiteral("INSERT INTO JBW2SUM (%1,%2) VALUES (%3)").arg(kluczSum, kolumnySumy, znaki(kolumnySum.size() + 7));
    const auto generator = [](const QString &t) {
        const auto def = SchemaCatalogue().tableAt(t);
        const auto g = def ? def->generatorColumns() : decltype(def->generatorColumns()){};
        return g.isEmpty() ? QString() : g.first()->generator.toUpper();
    };
    const QString generatorW = generator(QStringLiteral("JBW2")), generatorS = generator(QStringLiteral("JBW2SUM"));
    const KluczSprawozdania klucz = bench::kluczW();
    const auto wiaz = [serwer](QSqlQuery &q, int i, const QVariant &v) {
        q.bindValue(i, !serwer && v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v);
    };
    const auto wykonaj = [&state](QSqlQuery &q) {
        if (!q.exec())
            state.SkipWithError(q.lastError().text().toUtf8().constData());
    };
    QSqlDatabase q = s.baza.gola();
    for (auto _ : state) {
        q.transaction();
        {
            // The report's head: the unit's codes and the report's date, read once.
            QSqlQuery jb(q), data(q);
            jb.prepare(QStringLiteral("SELECT REGON,WK,PK,GK,GT,PT,REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=?"));
            for (const QVariant &v : QVariantList{klucz.okres.ROK, klucz.okres.OKRES, klucz.okres.OKRES2, klucz.ID_JST, klucz.ID_JB})
                jb.addBindValue(v);
            wykonaj(jb);
            jb.next();
            data.prepare(QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=?"));
            data.addBindValue(s.baza.idSpraw);
            wykonaj(data);
            data.next();
            const QVariant datSkw = data.value(0);
            const QHash<QString, QVariant> glowa = {
                {QStringLiteral("IDSPRAW"), s.baza.idSpraw}, {QStringLiteral("ID_JST"), klucz.ID_JST},
                {QStringLiteral("ID_JB"), klucz.ID_JB},      {QStringLiteral("REGON"), jb.value(0)},
                {QStringLiteral("REGON_2"), jb.value(6)},    {QStringLiteral("DAT_SKW"), datSkw},
                {QStringLiteral("KWARTAL"), klucz.okres.OKRES}, {QStringLiteral("WK"), jb.value(1)},
                {QStringLiteral("PK"), jb.value(2)},         {QStringLiteral("GK"), jb.value(3)},
                {QStringLiteral("GT"), jb.value(4)},         {QStringLiteral("PT"), jb.value(5)},
                {QStringLiteral("ROK"), klucz.okres.ROK}};
            jb.finish();
            data.finish();
            // The keys' generators, read once (SQLite).
            qint64 kluczW = 0, kluczS = 0;
            QSqlQuery gen(q);
            if (!serwer) {
                for (const auto &[k, g] : {std::pair{&kluczW, generatorW}, std::pair{&kluczS, generatorS}}) {
                    gen.prepare(QStringLiteral("INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES (?, 0)"));
                    gen.addBindValue(g);
                    wykonaj(gen);
                    gen.prepare(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME=?"));
                    gen.addBindValue(g);
                    wykonaj(gen);
                    *k = gen.next() ? gen.value(0).toLongLong() : 0;
                    gen.finish();
                }
            }
            for (const QString &sql : {QStringLiteral("DELETE FROM JBW2 WHERE IDSPRAW=?"), QStringLiteral("DELETE FROM JBW2SUM WHERE IDSPRAW=?")}) {
                QSqlQuery usun(q);
                usun.prepare(sql);
                usun.addBindValue(s.baza.idSpraw);
                wykonaj(usun);
            }
            QSqlQuery ins(q);
            ins.prepare(wstawWiersz);
            const int przes = serwer ? 0 : 1;
            for (const QVector<QVariant> &w : doZapisu) {
                if (!serwer)
                    ins.bindValue(0, ++kluczW);
                for (int i = 0; i < w.size(); ++i) {
                    QVariant v = i < kGlowa ? glowa.value(kolumny.at(i)) : w.at(i);
                    if (v.isNull() && kolumny.at(i) == QLatin1String("DAT_SKW"))
                        v = datSkw;
                    wiaz(ins, i + przes, v);
                }
                wykonaj(ins);
            }
            QSqlQuery sum(q);
            sum.prepare(wstawSume);
            for (const QVector<QVariant> &w : sumyDoZapisu) {
                int i = 0;
                if (!serwer)
                    sum.bindValue(i++, ++kluczS);
                for (const QVariant &v : {glowa.value(QStringLiteral("IDSPRAW")), glowa.value(QStringLiteral("ID_JB")),
                                          glowa.value(QStringLiteral("ID_JST")), glowa.value(QStringLiteral("ROK")),
                                          glowa.value(QStringLiteral("KWARTAL")), QVariant(QStringLiteral("1"))})
                    sum.bindValue(i++, v);
                for (const QVariant &v : w)
                    wiaz(sum, i++, v);
                wykonaj(sum);
            }
            if (!serwer) {
                QSqlQuery przesun(q);
                przesun.prepare(QStringLiteral("UPDATE GEN_VALUES SET VAL=? WHERE NAME=?"));
                for (const auto &[k, g] : {std::pair{kluczW, generatorW}, std::pair{kluczS, generatorS}}) {
                    przesun.addBindValue(k);
                    przesun.addBindValue(g);
                    wykonaj(przesun);
                }
            }
        }
        q.commit();
        const auto wiersze = bench::czytajGolo(q, s.baza.idSpraw, int(doZapisu.size()));
        if (wiersze.size() != doZapisu.size())
            state.SkipWithError("the bare loop did not read back every row");
        QSqlQuery czytajSumy(q);
        czytajSumy.setForwardOnly(true);
        czytajSumy.prepare(QStringLiteral("SELECT * FROM JBW2SUM WHERE IDSPRAW=? ORDER BY %1").arg(kluczSum));
        czytajSumy.addBindValue(s.baza.idSpraw);
        wykonaj(czytajSumy);
        std::vector<QVector<QVariant>> sumyWczytane;
        while (czytajSumy.next()) {
            QVector<QVariant> w(czytajSumy.record().count());
            for (int i = 0; i < w.size(); ++i)
                w[i] = czytajSumy.value(i);
            sumyWczytane.push_back(std::move(w));
        }
        if (sumyWczytane.size() != sumyDoZapisu.size())
            state.SkipWithError("the bare loop did not read back every sum");
        benchmark::DoNotOptimize(wiersze.size());
    }
    s.obrazGoly = obrazWersji(b, s.baza.idSpraw);
    porownaj(s, state);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The expenditure report's code "W" and its tables, as the program declares them.
    ZadeklarujTypyDW();
    return bench::uruchom<Srodowisko>(argc, argv, {{"TylkoZapisModulu", BM_TylkoZapisModulu},
                                                       {"TylkoWczytanieModulu", BM_TylkoWczytanieModulu},
                                                       {"GoleZapytaniaQtSql", BM_GoleZapytaniaQtSql},
                                                       {"ZapisIWczytanieModulu", BM_ZapisIWczytanieModulu}}, "ZapisIWczytanieModulu", "GoleZapytaniaQtSql");
}
