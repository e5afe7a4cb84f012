// Verifying an expenditure report (Rb-28S) of 3,000 rows with the shipped
// rule script and the shipped rule dictionary, the way the program does it
// (the verification module: the rules in force for the report's period and
// kind of JST, the script functions, the findings and counts written in one
// transaction), against the same rules written as a plain C++ loop over the
// same memory table: each value a rule needs read once per row, the
// dictionaries of the classification read once per run, and the same
// transaction (the report's earlier findings deleted, its counts read).
//
// The rules are measured in sets, each against the plain loop doing the
// same rules: all the rules in force, those the module works out as column
// comparisons ("szybka"), the other shapes it works out in C++ ("c++"), and
// those left to the script engine ("skrypt"). A set is chosen by parking the
// other rules of the type in the dictionary under another type code before
// the set's turn. The rows follow the classification in force (chapters of
// their sections, paragraphs of the JST kind), and the unit's statement of
// the fund for the period shows the report's executed expenditure as its
// line of realised budget expenditure, so the measured runs find nothing and
// write no counts. The report is saved as the form saves it before it is
// verified: its rows with a sum row for each chapter, which the rule of the
// chapters' sum rows reads.
//
// Before the measured runs each storage has a check run with planted failing
// rows (an amount above the plan, an unknown section, an unknown chapter and
// paragraph, a paragraph of two digits, a chapter's saved sum row off its
// rows), in which every rule in force finds
// something, and which must give exactly the findings of the plain loop,
// rule by rule, classification by classification and amount by amount;
// every measured run must evaluate every rule of its set. A rule of the
// dictionary the plain loop does not work out, or a run that verified
// nothing, fails the program instead of showing a ratio.
#include "BazaBench.h"
#include "core/StanSesji.h"
#include "platform/db/Statement.h"
#include "reports/framework/weryfikacja/PorownanieKolumn.h"
#include "reports/framework/weryfikacja/RegulyBezSilnika.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "app/uslugi/UslugiProgramu.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The rows of a run (few in the short run of the test suite).
int wierszy() { return bench::wierszy(3000); }

const QString kTyp = QStringLiteral("W");
const QString kZaparkowane = QStringLiteral("W-");
const QString kSkrypt = QStringLiteral(ORVENA_REGULY "/definicjaJB.pas");
// The last day of the verified period, on which the classification is read.
const QDate kKoniecOkresu(2019, 12, 31);

// The rules the plain loop works out.
enum Regula {
    R4_PLAN,         // R4 <= R1 on every row
    R4_PLAN_ROZDZ,   // the chapter's sums, R4 <= R1
    KLASYFIKACJA,    // the chapter in the section, a paragraph of three digits
    KLAS_DZIAL,      // the section in the classification in force
    KLAS_ROZDZ,      // the chapter in its section in the classification in force
    KLAS_PAR,        // the paragraph for the JST kind and its fourth digit
    R4_FJ_II_2,      // executed expenditure against the statement of the fund
    R1_R4R10R11,     // R1 >= R4 + R10 + R11 on every row
    SUMY_ROZDZ,      // a chapter's saved sum row equal to its saved rows, every amount
    kRegul
};
const char *const kFunkcje[kRegul] = {"W_R4_PLAN", "W_R4_PLAN_ROZDZ", "W_KLASYFIKACJA", "W_KLAS_DZIAL",
                                      "W_KLAS_ROZDZ", "W_KLAS_PAR", "W8_R4_FJ_II_2", "W_R1vsR4R10R11_2010",
                                      "W_SUMY_ROZDZ"};
// The amounts of a row of Rb-28S.
const char *const kKwoty[] = {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"};

// The sets of rules measured.
enum Zestaw { Wszystkie, Szybka, BezSilnika, Skrypt, kZestawow };
const char *const kZestawy[kZestawow] = {"", "Szybka", "BezSilnika", "Skrypt"};

// The findings of a run: "<function>|<section>|<chapter>|<paragraph>|<left>|<right>",
// the amounts to the cent, sorted.
using Ustalenia = QStringList;

QString ustalenie(const QString &funkcja, const QString &dzial, const QString &rozdzial, const QString &par, double lewa,
                  double prawa)
{
    return QStringList{funkcja, dzial, rozdzial, par, QString::number(lewa, 'f', 2), QString::number(prawa, 'f', 2)}
        .join(QLatin1Char('|'));
}

double kwota(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

bool cyfry(const QString &s, int n, bool dokladnie)
{
    if (s.size() < n || (dokladnie && s.size() != n))
        return false;
    for (int i = 0; i < n; ++i)
        if (!s[i].isDigit())
            return false;
    return true;
}

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik);
    ~Srodowisko() { UstawStanSesji(TStanSesji()); }

    // One run of the module over the rules of set `z`; the reason when it
    // failed or did not evaluate every rule of the set, else empty.
    std::string przebieg(Zestaw z);
    // One run of the plain loop over the rules of set `z`: the number of
    // findings, each appended to `ustalenia` when given.
    int petla(Zestaw z, Ustalenia *ustalenia);
    // The findings the module stored for the report.
    Ustalenia zapisane();
    // Leaves in force only the rules of set `z` (the others parked).
    void ustawZestaw(Zestaw z);
    // The check run; throws when the module's findings differ from the loop's.
    void sprawdzPrzebieg();
    void wypelnij();
    // The report saved: its rows and a sum row for each chapter.
    void zapisz();
    // The first chapter's saved sum row, its execution moved by `o`.
    void przesunSume(double o);
    // The unit's statement of the fund for the period, its line of realised
    // budget expenditure equal to the report's executed expenditure.
    void dodajFundusz();

    bench::Baza baza;
    db::MemTable mem;
    TDataModule1JB modul;
    int ocenionych = 0, krokow = 0;
    // The rules of each set, by the plain loop's numbering.
    QVector<int> zestawy[kZestawow];
    Zestaw czynny = Wszystkie;
    QVector<QPair<QString, QString>> rozdzialy;   // (section, chapter) in force
    QStringList paragrafy;                       // of the JST kind "G", in force
};

// The session of the report's unit and period, as the program has it.
void sesja(db::Database &baza)
{
    const KluczSprawozdania k = bench::kluczW();
    TStanSesji t;
    t.DB_JB = &baza;
    t.DBi_JB = &baza;
    t.jestRekord = true;
    t.okres = k.okres;
    t.ID_JB = k.ID_JB;
    t.ID_JST = k.ID_JST;
    UstawStanSesji(t);
}

Srodowisko::Srodowisko(db::Engine silnik) : baza(silnik)
{
    sesja(baza.baza);
    // The classification in force, for rows that pass.
    db::Statement r(baza.baza, QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL FROM S_ROZDZ R JOIN S_DZIAL D ON D.DZIAL = R.DZIAL "
                                              "AND D.DPOCZ <= ? AND D.DKON >= ? WHERE R.DPOCZ <= ? AND R.DKON >= ? "
                                              "ORDER BY R.DZIAL, R.ROZDZIAL"));
    r.bindAll({kKoniecOkresu, kKoniecOkresu, kKoniecOkresu, kKoniecOkresu}).exec();
    while (r.next())
        rozdzialy.append({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
    db::Statement p(baza.baza, QStringLiteral("SELECT PAR FROM S_PARW WHERE DPOCZ <= ? AND DKON >= ? AND GPW LIKE '%G%' "
                                              "ORDER BY PAR"));
    p.bindAll({kKoniecOkresu, kKoniecOkresu}).exec();
    while (p.next())
        paragrafy.append(p.value(0).toString().trimmed());
    if (rozdzialy.isEmpty() || paragrafy.isEmpty())
        throw std::runtime_error("bench_weryfikacja: the pre-built database has no classification in force");
    wypelnij();
    zapisz();
    dodajFundusz();

    // The rules of the type in force, sorted into the sets: those the module
    // works out as column comparisons of the shipped script, those of the
    // other shapes it works out in C++, and those left to the engine.
    QFile f(kSkrypt);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("bench_weryfikacja: no rule script " + kSkrypt.toStdString());
    const QString tekst = QString::fromUtf8(f.readAll());
    const auto porownania = PorownaniaKolumn::Rozpoznaj(tekst);
    const auto bezSilnika = RegulyBezSilnika::Rozpoznaj(tekst);
    db::Statement w(baza.baza, QStringLiteral("SELECT FUNKCJA FROM JBS_BLEDY WHERE TYPSPR = ? AND SPRAWOZDAN LIKE '%G%' "
                                              "AND POLE <> 'SPR' AND DPOCZ <= ? AND DKON >= ? UNION SELECT FUNKCJA FROM "
                                              "JBS_BLEDYPL WHERE TYPSPR = ? AND SPRAWOZDAN LIKE '%G%' AND POLE <> 'SPR' "
                                              "AND DPOCZ <= ? AND DKON >= ?"));
    const QDate dzien = kKoniecOkresu.addDays(1);
    w.bindAll({kTyp, dzien, dzien, kTyp, dzien, dzien}).exec();
    while (w.next()) {
        const QString funkcja = w.value(0).toString().trimmed();
        int n = 0;
        while (n < kRegul && funkcja != QLatin1String(kFunkcje[n]))
            ++n;
        if (n == kRegul)
            throw std::runtime_error("bench_weryfikacja: the plain loop does not work out the rule " + funkcja.toStdString());
        zestawy[Wszystkie].append(n);
        zestawy[porownania.contains(funkcja) ? Szybka : bezSilnika.contains(funkcja) ? BezSilnika : Skrypt].append(n);
    }
    if (zestawy[Szybka].isEmpty() || zestawy[BezSilnika].isEmpty() || zestawy[Skrypt].isEmpty())
        throw std::runtime_error("bench_weryfikacja: the rules in force lack the fast path, the C++ shapes or the script engine");
    QStringList sklad;
    for (Zestaw z : {Szybka, BezSilnika, Skrypt}) {
        QStringList nazwy;
        for (int r : std::as_const(zestawy[z]))
            nazwy.append(QLatin1String(kFunkcje[r]));
        sklad.append(QStringLiteral("%1 %2").arg(QLatin1String(z == Szybka ? "szybka" : z == BezSilnika ? "c++" : "skrypt"),
                                                 nazwy.join(QLatin1Char(' '))));
    }
    std::printf("[ bench    ] bench_weryfikacja: the sets on %s: %s\n", bench::nazwaSilnika(silnik),
                qPrintable(sklad.join(QStringLiteral("; "))));
    baza.baza.execute(QStringLiteral("DELETE FROM JBBLEDY WHERE IDSPRAW = ?"), {baza.idSpraw});

    modul.UstawOkres(bench::kluczW().okres);
    modul.PodlaczZrodlo(QStringLiteral("W2"), &mem);
    modul.UstawPostep([this](int zrobione, int wszystkie) {
        ocenionych = zrobione;
        krokow = wszystkie;
    });
    sprawdzPrzebieg();
}

// An expenditure report that passes: chapters of the classification in force,
// 15 paragraphs each, amounts with the plan above the rest.
void Srodowisko::wypelnij()
{
    mem.addFieldDefs(TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2")));
    mem.open();
    const int n = wierszy();
    for (int i = 0; i < n; ++i) {
        const auto &[dzial, rozdzial] = rozdzialy[(i / 15) % rozdzialy.size()];
        mem.append();
        mem.fieldByName(QStringLiteral("DZIAL")).setValue(dzial);
        mem.fieldByName(QStringLiteral("ROZDZIAL")).setValue(rozdzial);
        mem.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
        mem.fieldByName(QStringLiteral("PAR")).setValue(paragrafy[i % paragrafy.size()]);
        mem.fieldByName(QStringLiteral("PAR4")).setValue(QString::number(i % 3 == 0 ? 0 : 1));
        const double plan = 1000.0 + i * 10.25;
        const struct {
            const char *kolumna;
            double czesc;
        } kwoty[] = {{"R1", 1.0}, {"R4", 0.5}, {"R10", 0.2}, {"R11", 0.1}, {"R12", 0.05}, {"R9", 0.3},
                     {"R12U", 0.01}, {"R12B", 0.02}, {"R14", 0.03}};
        for (const auto &k : kwoty)
            mem.fieldByName(QLatin1String(k.kolumna)).setValue(kwota(plan * k.czesc + 0.333));
        if (i % 50 == 0)
            mem.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
        mem.post();
    }
}

void Srodowisko::zapisz()
{
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("DZIAL"),
                        QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    for (const char *k : kKwoty)
        kolumny << QLatin1String(k);
    db::Statement w(baza.baza, QStringLiteral("INSERT INTO JBW2 (%1) VALUES (%2)")
                                   .arg(kolumny.join(QStringLiteral(", ")),
                                        QStringList(kolumny.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    // The chapters' sums in cents, in the order met.
    QStringList kolejnosc;
    QHash<QString, QVector<qint64>> sumy;
    const bool transakcja = !baza.baza.inTransaction();
    if (transakcja)
        baza.baza.startTransaction();
    for (mem.first(); !mem.eof(); mem.next()) {
        const QString dzial = mem.fieldByName(QStringLiteral("DZIAL")).asString();
        const QString rozdzial = mem.fieldByName(QStringLiteral("ROZDZIAL")).asString();
        QVariantList v{baza.idSpraw, QStringLiteral("19"), QStringLiteral("4"), dzial, rozdzial, QStringLiteral("0"),
                       mem.fieldByName(QStringLiteral("PAR")).asString(), mem.fieldByName(QStringLiteral("PAR4")).asString()};
        const QString klucz = dzial + u'|' + rozdzial;
        if (!sumy.contains(klucz)) {
            kolejnosc << klucz;
            sumy.insert(klucz, QVector<qint64>(int(std::size(kKwoty)), 0));
        }
        QVector<qint64> &s = sumy[klucz];
        for (int k = 0; k < int(std::size(kKwoty)); ++k) {
            const double a = mem.fieldByName(QLatin1String(kKwoty[k])).asFloat();
            v << a;
            s[k] += qint64(std::llround(a * 100));
        }
        w.bindAll(v).exec();
    }
    for (const QString &klucz : std::as_const(kolejnosc)) {
        const QStringList dr = klucz.split(u'|');
        QVariantList v{baza.idSpraw, QStringLiteral("19"), QStringLiteral("4"), dr.at(0), dr.at(1), QStringLiteral("1"),
                       QStringLiteral("12345"), QString()};
        for (qint64 g : sumy.value(klucz))
            v << double(g) / 100.0;
        w.bindAll(v).exec();
    }
    if (transakcja)
        baza.baza.commit();
}

void Srodowisko::przesunSume(double o)
{
    mem.first();
    baza.baza.execute(QStringLiteral("UPDATE JBW2 SET R4 = R4 + ? WHERE IDSPRAW = ? AND STATUS = '1' AND DZIAL = ? AND ROZDZIAL = ?"),
                      {o, baza.idSpraw, mem.fieldByName(QStringLiteral("DZIAL")).asString(),
                       mem.fieldByName(QStringLiteral("ROZDZIAL")).asString()});
    if (baza.baza.inTransaction())
        baza.baza.commit();
}

void Srodowisko::dodajFundusz()
{
    KluczSprawozdania k = bench::kluczW();
    k.TYPSPR = QStringLiteral("FJ");
    // Registered, then begun: its version 0.
    NaglowkiSprawozdan naglowki(baza.baza);
    naglowki.dodajNaglowek(k, false);
    const int id = naglowki.dodajNaglowek(k, false);
    // The executed expenditure of the report (its chapters' sum rows aside).
    double wydatki = 0;
    const db::Field &fR4 = mem.fieldByName(QStringLiteral("R4")), &fStatus = mem.fieldByName(QStringLiteral("STATUS"));
    for (mem.first(); !mem.eof(); mem.next())
        if (fStatus.asString().trimmed() != QLatin1String("1"))
            wydatki += fR4.asFloat();
    wydatki = kwota(wydatki);
    // The lines of the form in force by their order number: the current and
    // the previous year's amounts, the sums agreeing with their items.
    const double bo = 2500000.00, zysk = 186000.50, inne = 777.00, dochody = 45000.00, wynik = 1250.40;
    const double zwiekszenia = zysk + wydatki + inne, bz = bo + zwiekszenia - dochody;
    const QHash<int, std::pair<double, double>> kwoty{
        {100000, {bo, bo - 1000}},   {110000, {zwiekszenia, 0}}, {111000, {zysk, 0}},
        {112000, {wydatki, 0}},      {120000, {inne, 0}},        {130000, {dochody, 0}},
        {132000, {dochody, 0}},      {200000, {bz, bo}},         {300000, {wynik, zysk}},
        {310000, {wynik, zysk}},     {600000, {bz + wynik, bo + zysk}}};
    db::Statement slownik(baza.baza, QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, POGRUB, MNOZNIKSUM FROM S_SPRPOZ "
                                                    "WHERE TYPSPR IN ('FJ', 'FJZ', 'FJS', 'FJW') AND DPOCZ <= ? AND DKON >= ? "
                                                    "ORDER BY KOLEJ"));
    slownik.bindAll({kKoniecOkresu, kKoniecOkresu}).exec();
    QVector<QVariantList> linie;
    while (slownik.next()) {
        const auto kw = kwoty.value(slownik.value(2).toInt(), {0, 0});
        linie.append({slownik.value(0), slownik.value(1), slownik.value(2), slownik.value(3), slownik.value(4),
                      slownik.value(5), kw.second, kw.first});
    }
    // The other increases broken down by the unit, named as it likes.
    linie.append({-1, QStringLiteral("1. Darowizna"), 120001, QVariant(), QStringLiteral("N"), 1.0, 0.0, inne});
    if (linie.size() < 20)
        throw std::runtime_error("bench_weryfikacja: the pre-built database has no form of the statement of the fund");
    for (const QVariantList &l : std::as_const(linie))
        baza.baza.execute(QStringLiteral("INSERT INTO JBFJ (IDSPRAW, ID_JST, ID_JB, REGON, REGON_2, ROK, KWARTAL, ID_S_SPRPO, "
                                         "NAZWA, KOLEJ, PARENT, POGRUB, MNOZNIKSUM, PREV, CURR) "
                                         "VALUES (?, ?, ?, '123456789', '00001', '19', '4', ?, ?, ?, ?, ?, ?, ?, ?)"),
                          QVariantList{id, k.ID_JST, k.ID_JB} + l);
}

void Srodowisko::ustawZestaw(Zestaw z)
{
    if (z == czynny)
        return;
    baza.baza.execute(QStringLiteral("UPDATE JBS_BLEDY SET TYPSPR = ? WHERE TYPSPR = ?"), {kZaparkowane, kTyp});
    for (int r : zestawy[z])
        baza.baza.execute(QStringLiteral("UPDATE JBS_BLEDY SET TYPSPR = ? WHERE TYPSPR = ? AND FUNKCJA = ?"),
                          {kTyp, kZaparkowane, QLatin1String(kFunkcje[r])});
    czynny = z;
}

std::string Srodowisko::przebieg(Zestaw z)
{
    ustawZestaw(z);
    ocenionych = krokow = 0;
    const bool ok = modul.SprawdzFormularz(baza.idSpraw, kTyp, QStringLiteral("G"), QStringLiteral("JB"), kSkrypt);
    if (!modul.OstatniBlad().isEmpty())
        return "the verification failed: " + modul.OstatniBlad().toStdString();
    const int n = int(zestawy[z].size());
    if (!ok || krokow != n || ocenionych != n)
        return "the verification evaluated " + std::to_string(ocenionych) + " of " + std::to_string(krokow)
               + " rules, expected " + std::to_string(n);
    return {};
}

Ustalenia Srodowisko::zapisane()
{
    db::Statement q(baza.baza, QStringLiteral("SELECT FUNKCJA, DZIAL, ROZDZIAL, PAR, LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW = ?"));
    q.bind(0, baza.idSpraw).exec();
    Ustalenia u;
    while (q.next())
        u.append(ustalenie(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                           q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toDouble()));
    u.sort();
    return u;
}

int Srodowisko::petla(Zestaw z, Ustalenia *ustalenia)
{
    bool licz[kRegul] = {};
    for (int r : zestawy[z])
        licz[r] = true;
    int bledy = 0;
    auto zglos = [&](Regula r, const QString &dzial, const QString &rozdzial, const QString &par, double lewa,
                     double prawa) {
        ++bledy;
        if (ustalenia)
            ustalenia->append(ustalenie(QLatin1String(kFunkcje[r]), dzial.left(3), rozdzial.left(5), par.left(7),
                                        kwota(lewa), kwota(prawa)));
    };
    QSqlDatabase gola = baza.gola();
    gola.transaction();
    {
        QSqlQuery q(gola);
        q.prepare(QStringLiteral("DELETE FROM JBBLEDY WHERE IDSPRAW = ?"));
        q.addBindValue(baza.idSpraw);
        q.exec();
        q.prepare(QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM JBSPRAWOZD WHERE IDSPRAW = ? AND TYPSPR = ?"));
        q.addBindValue(baza.idSpraw);
        q.addBindValue(kTyp);
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(0).toInt() + q.value(1).toInt() + q.value(2).toInt());
    }
    // The classification in force, read once.
    QSet<QString> dzialy, rozdz, par, par4;
    auto czytaj = [&](QSet<QString> &zbior, const QString &sql, bool zDniem) {
        QSqlQuery q(gola);
        q.setForwardOnly(true);
        q.prepare(sql);
        if (zDniem) {
            q.addBindValue(kKoniecOkresu);
            q.addBindValue(kKoniecOkresu);
        }
        q.exec();
        const bool dwie = q.record().count() > 1;
        while (q.next())
            zbior.insert(dwie ? q.value(0).toString().trimmed() + u'/' + q.value(1).toString().trimmed()
                              : q.value(0).toString().trimmed());
    };
    if (licz[KLAS_DZIAL] || licz[KLAS_ROZDZ])
        czytaj(dzialy, QStringLiteral("SELECT DZIAL FROM S_DZIAL WHERE DPOCZ <= ? AND DKON >= ?"), true);
    if (licz[KLAS_ROZDZ])
        czytaj(rozdz, QStringLiteral("SELECT DZIAL, ROZDZIAL FROM S_ROZDZ WHERE DPOCZ <= ? AND DKON >= ?"), true);
    if (licz[KLAS_PAR]) {
        czytaj(par, QStringLiteral("SELECT PAR FROM S_PARW WHERE DPOCZ <= ? AND DKON >= ? AND GPW LIKE '%G%'"), true);
        czytaj(par4, QStringLiteral("SELECT PAR4 FROM S_PARW4"), false);
    }
    QSet<QString> zgloszoneDzialy, zgloszoneRozdzialy, zgloszoneParagrafy;
    struct Suma {
        QString dzial;
        double r4 = 0, r1 = 0;
    };
    QHash<QString, Suma> sumy;
    QStringList kolejnosc;
    double sumaR4 = 0;

    const db::Field &fDzial = mem.fieldByName(QStringLiteral("DZIAL")), &fRozdzial = mem.fieldByName(QStringLiteral("ROZDZIAL")),
                    &fPar = mem.fieldByName(QStringLiteral("PAR")), &fPar4 = mem.fieldByName(QStringLiteral("PAR4")),
                    &fR1 = mem.fieldByName(QStringLiteral("R1")), &fR4 = mem.fieldByName(QStringLiteral("R4")),
                    &fR10 = mem.fieldByName(QStringLiteral("R10")), &fR11 = mem.fieldByName(QStringLiteral("R11")),
                    &fStatus = mem.fieldByName(QStringLiteral("STATUS"));
    const bool klasyfikacja = licz[KLASYFIKACJA] || licz[KLAS_DZIAL] || licz[KLAS_ROZDZ] || licz[KLAS_PAR]
                              || licz[R4_PLAN_ROZDZ] || ustalenia;
    const bool r10r11 = licz[R1_R4R10R11];
    // The chapters' sum rows count in no sum.
    const bool status = licz[R4_PLAN_ROZDZ] || licz[R4_FJ_II_2];
    mem.first();
    while (!mem.eof()) {
        const double r1 = fR1.asFloat(), r4 = fR4.asFloat();
        const double r10 = r10r11 ? fR10.asFloat() : 0, r11 = r10r11 ? fR11.asFloat() : 0;
        const bool sumaRozdzialu = status && fStatus.asString().trimmed() == QLatin1String("1");
        QString dzial, rozdzial, paragraf, czwarta;
        if (klasyfikacja) {
            dzial = fDzial.asString();
            rozdzial = fRozdzial.asString();
            paragraf = fPar.asString();
            czwarta = fPar4.asString();
        }
        if (licz[R4_PLAN] && !(kwota(r4) <= kwota(r1)))
            zglos(R4_PLAN, dzial, rozdzial, paragraf + czwarta, r4, r1);
        if (licz[R1_R4R10R11] && !(kwota(r1) >= kwota(r4 + r10 + r11)))
            zglos(R1_R4R10R11, dzial, rozdzial, paragraf + czwarta, r1, r4 + r10 + r11);
        if (licz[R4_FJ_II_2] && !sumaRozdzialu)
            sumaR4 += r4;
        if (licz[R4_PLAN_ROZDZ] && !sumaRozdzialu && !rozdzial.isEmpty()) {
            auto s = sumy.find(rozdzial);
            if (s == sumy.end()) {
                s = sumy.insert(rozdzial, {dzial});
                kolejnosc.append(rozdzial);
            }
            s->r4 += r4;
            s->r1 += r1;
        }
        if (licz[KLASYFIKACJA]
            && !(cyfry(dzial, 3, true) && cyfry(rozdzial, 5, true) && rozdzial.startsWith(dzial) && cyfry(paragraf, 3, false)))
            zglos(KLASYFIKACJA, dzial, rozdzial, paragraf + czwarta, 1, 0);
        const QString d = dzial.trimmed(), r = rozdzial.trimmed();
        const bool dzialZnany = dzialy.contains(d);
        if (licz[KLAS_DZIAL] && !d.isEmpty() && !dzialZnany && !zgloszoneDzialy.contains(d)) {
            zgloszoneDzialy.insert(d);
            zglos(KLAS_DZIAL, d, {}, {}, 0, 0);
        }
        if (licz[KLAS_ROZDZ] && !d.isEmpty() && !r.isEmpty() && dzialZnany && !rozdz.contains(d + u'/' + r)) {
            const QString klucz = d + u'/' + r;
            if (!zgloszoneRozdzialy.contains(klucz)) {
                zgloszoneRozdzialy.insert(klucz);
                zglos(KLAS_ROZDZ, d, r, {}, 0, 0);
            }
        }
        if (licz[KLAS_PAR]) {
            const QString p = paragraf.trimmed(), p4 = czwarta.trimmed();
            if (!p.isEmpty() && (!par.contains(p) || (!p4.isEmpty() && !par4.contains(p4)))) {
                const QString klucz = d + u'/' + r + u'/' + p + u'/' + p4;
                if (!zgloszoneParagrafy.contains(klucz)) {
                    zgloszoneParagrafy.insert(klucz);
                    zglos(KLAS_PAR, d, r, p + p4, 0, 0);
                }
            }
        }
        mem.next();
    }
    for (const QString &r : kolejnosc) {
        const Suma &s = sumy[r];
        if (!(kwota(s.r4) <= kwota(s.r1)))
            zglos(R4_PLAN_ROZDZ, s.dzial, r, {}, s.r4, s.r1);
    }
    if (licz[SUMY_ROZDZ]) {
        // The report's saved rows: each chapter's sum row against the sums of its rows.
        QSqlQuery q(gola);
        q.setForwardOnly(true);
        QStringList kolumny{QStringLiteral("STATUS"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
        for (const char *k : kKwoty)
            kolumny << QLatin1String(k);
        q.prepare(QStringLiteral("SELECT %1 FROM JBW2 WHERE IDSPRAW = ?").arg(kolumny.join(QStringLiteral(", "))));
        q.addBindValue(baza.idSpraw);
        q.exec();
        const int n = int(std::size(kKwoty));
        QHash<QString, QVector<double>> rozdzialy;
        struct WierszSumy {
            QString dzial, rozdzial;
            QVector<double> kwoty;
        };
        QVector<WierszSumy> wierszeSum;
        while (q.next()) {
            const QString d = q.value(1).toString().trimmed(), r = q.value(2).toString().trimmed();
            QVector<double> k(n);
            for (int i = 0; i < n; ++i)
                k[i] = kwota(q.value(3 + i).toDouble());
            if (q.value(0).toString().trimmed() == QLatin1String("1")) {
                wierszeSum.append({d, r, k});
                continue;
            }
            QVector<double> &s = rozdzialy[d + u'|' + r];
            if (s.isEmpty())
                s.fill(0, n);
            for (int i = 0; i < n; ++i)
                s[i] += k[i];
        }
        for (const WierszSumy &w : std::as_const(wierszeSum)) {
            const QVector<double> s = rozdzialy.value(w.dzial + u'|' + w.rozdzial, QVector<double>(n, 0));
            for (int i = 0; i < n; ++i)
                if (w.kwoty[i] != kwota(s[i]))
                    zglos(SUMY_ROZDZ, w.dzial, w.rozdzial, {}, w.kwoty[i], s[i]);
        }
    }
    if (licz[R4_FJ_II_2]) {
        // The statement of the fund of the unit and period: its line of
        // realised budget expenditure (1.2 of the increases under I), the
        // unit's own lines (ID_S_SPRPO below 0) not counted.
        QSqlQuery q(gola);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ROK = ? AND OKRES = ? AND OKRES2 = 0 AND TYPSPR = 'FJ' "
                                 "AND ID_JST = ? AND ID_JB = ? AND CZAST = 0 AND WERSJA >= 0"));
        const KluczSprawozdania k = bench::kluczW();
        q.addBindValue(k.okres.ROK);
        q.addBindValue(k.okres.OKRES);
        q.addBindValue(k.ID_JST);
        q.addBindValue(k.ID_JB);
        q.exec();
        if (!q.next())
            throw std::runtime_error("bench_weryfikacja: the plain loop finds no statement of the fund");
        const int idFundusz = q.value(0).toInt();
        q.prepare(QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, CURR FROM JBFJ WHERE IDSPRAW = ? ORDER BY KOLEJ"));
        q.addBindValue(idFundusz);
        q.exec();
        bool podI = false, jest = false;
        double linia = 0;
        while (q.next()) {
            if (!q.value(0).isNull() && q.value(0).toInt() < 0)
                continue;
            const QString nazwa = q.value(1).toString().trimmed();
            if (nazwa.startsWith(QLatin1String("I.")))
                podI = true;
            else if (!nazwa.isEmpty() && !nazwa.at(0).isDigit())
                podI = false;
            else if (podI && nazwa.startsWith(QLatin1String("1.2."))) {
                jest = true;
                linia += q.value(3).toDouble();
            }
        }
        if (jest && kwota(sumaR4) != kwota(linia))
            zglos(R4_FJ_II_2, {}, {}, {}, sumaR4, linia);
    }
    gola.commit();
    if (ustalenia)
        ustalenia->sort();
    return bledy;
}

void Srodowisko::sprawdzPrzebieg()
{
    auto blad = [](const std::string &t) { throw std::runtime_error("bench_weryfikacja: " + t); };
    // Rows made to fail: one spends above its plan (and so the report more
    // than its statement of the fund shows) in an unknown chapter of its
    // section on an unknown paragraph; one has a paragraph of two digits; one
    // lies in an unknown section.
    const int w1 = wierszy() / 2 + 1, w2 = wierszy() / 3 + 1, w3 = wierszy() / 4 + 1;
    struct Stare {
        int wiersz;
        QString kolumna;
        QVariant wartosc;
    };
    QVector<Stare> stare;
    auto zmien = [&](int wiersz, const char *kolumna, const QVariant &v) {
        mem.setRecNo(wiersz);
        stare.append({wiersz, QLatin1String(kolumna), mem.fieldByName(QLatin1String(kolumna)).value()});
        mem.edit();
        mem.fieldByName(QLatin1String(kolumna)).setValue(v);
        mem.post();
    };
    mem.setRecNo(w1);
    const double plan = mem.fieldByName(QStringLiteral("R1")).asFloat();
    const QString dzial = mem.fieldByName(QStringLiteral("DZIAL")).asString();
    zmien(w1, "R4", plan + 1000.0);
    zmien(w1, "ROZDZIAL", dzial + QStringLiteral("99"));
    zmien(w1, "PAR", QStringLiteral("999"));
    zmien(w2, "PAR", QStringLiteral("99"));
    zmien(w3, "DZIAL", QStringLiteral("999"));
    zmien(w3, "ROZDZIAL", QStringLiteral("99901"));
    przesunSume(1.0);

    for (Zestaw z : {Wszystkie, Szybka, BezSilnika, Skrypt}) {
        Ustalenia oczekiwane;
        petla(z, &oczekiwane);
        if (oczekiwane.isEmpty())
            blad(std::string("the planted rows do not fail in the set ") + kZestawy[z]);
        if (const std::string b = przebieg(z); !b.empty())
            blad(b);
        const Ustalenia u = zapisane();
        if (u != oczekiwane)
            blad("the check run stored the findings\n  " + u.join(QStringLiteral("\n  ")).toStdString()
                 + "\nthe plain loop finds\n  " + oczekiwane.join(QStringLiteral("\n  ")).toStdString());
        if (z == Wszystkie)
            for (int r : std::as_const(zestawy[Wszystkie]))
                if (oczekiwane.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(QLatin1String(kFunkcje[r])))).isEmpty())
                    blad(std::string("the check run finds nothing of the rule ") + kFunkcje[r]);
    }
    for (auto s = stare.crbegin(); s != stare.crend(); ++s) {
        mem.setRecNo(s->wiersz);
        mem.edit();
        mem.fieldByName(s->kolumna).setValue(s->wartosc);
        mem.post();
    }
    przesunSume(-1.0);
    if (const std::string b = przebieg(Wszystkie); !b.empty())
        blad(b);
    Ustalenia petli;
    petla(Wszystkie, &petli);
    if (!petli.isEmpty() || !zapisane().isEmpty())
        blad("the report as made does not pass: " + (petli + zapisane()).join(QStringLiteral(", ")).toStdString());
}

// The environment of a storage; null (and the benchmark stopped with the
// reason) when its check run failed.
Srodowisko *srodowisko(benchmark::State &state, db::Engine silnik)
{
    try {
        Srodowisko &s = bench::srodowisko<Srodowisko>(silnik);
        sesja(s.baza.baza);
        return &s;
    } catch (const std::exception &e) {
        bench::srodowiska<Srodowisko>().erase(silnik);
        std::fprintf(stderr, "%s\n", e.what());
        state.SkipWithError(e.what());
        return nullptr;
    }
}

template <Zestaw z>
void BM_Weryfikacja(benchmark::State &state, db::Engine silnik)
{
    Srodowisko *s = srodowisko(state, silnik);
    if (!s)
        return;
    s->ustawZestaw(z);
    for (auto _ : state) {
        if (const std::string blad = s->przebieg(z); !blad.empty()) {
            state.SkipWithError(blad.c_str());
            break;
        }
    }
    state.counters["regul"] = double(s->zestawy[z].size());
}

template <Zestaw z>
void BM_ZwyklaPetla(benchmark::State &state, db::Engine silnik)
{
    Srodowisko *s = srodowisko(state, silnik);
    if (!s)
        return;
    for (auto _ : state) {
        const int bledy = s->petla(z, nullptr);
        if (bledy != 0) {
            state.SkipWithError("the plain loop found errors");
            break;
        }
    }
    state.counters["regul"] = double(s->zestawy[z].size());
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display, as the other benchmarks do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every report type and service the program declares at its start (the
    // cross-checks read the unit's other reports).
    ZarejestrujUslugiProgramu();
    return bench::uruchom<Srodowisko>(
        argc, argv,
        {{"ZwyklaPetla", BM_ZwyklaPetla<Wszystkie>},
         {"Weryfikacja", BM_Weryfikacja<Wszystkie>},
         {"ZwyklaPetlaSzybka", BM_ZwyklaPetla<Szybka>},
         {"WeryfikacjaSzybka", BM_Weryfikacja<Szybka>},
         {"ZwyklaPetlaBezSilnika", BM_ZwyklaPetla<BezSilnika>},
         {"WeryfikacjaBezSilnika", BM_Weryfikacja<BezSilnika>},
         {"ZwyklaPetlaSkrypt", BM_ZwyklaPetla<Skrypt>},
         {"WeryfikacjaSkrypt", BM_Weryfikacja<Skrypt>}},
        {{"", "Weryfikacja", "ZwyklaPetla"},
         {"szybka", "WeryfikacjaSzybka", "ZwyklaPetlaSzybka"},
         {"c++", "WeryfikacjaBezSilnika", "ZwyklaPetlaBezSilnika"},
         {"skrypt", "WeryfikacjaSkrypt", "ZwyklaPetlaSkrypt"}},
        "Weryfikacja[Szybka|BezSilnika|Skrypt] / ZwyklaPetla[Szybka|BezSilnika|Skrypt]: the shipped rules in force "
        "for an Rb-28S, all, the fast path's, the other shapes worked out in C++, the script engine's");
}
