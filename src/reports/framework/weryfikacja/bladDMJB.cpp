#include "reports/framework/weryfikacja/bladDMJB.h"

#include "core/StanSesji.h"
#include "core/dmMainJB.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uBufor.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/base/PlikZewnetrzny.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/PolaczenieDoOdczytu.h"

#include <algorithm>
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/weryfikacja/PorownanieKolumn.h"
#include "reports/framework/weryfikacja/RegulyBezSilnika.h"
#include "reports/framework/weryfikacja/RekordSkryptu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"
#include "reports/framework/weryfikacja/TBlady.h"
#include "reports/framework/weryfikacja/WynikReguly.h"
#include "reports/framework/weryfikacja/ZapytanieSkryptu.h"
#include "reports/framework/weryfikacja/ZapytanieSwobodne.h"
#include "reports/framework/weryfikacja/ZapytanieWyniku.h"
#include "reports/framework/weryfikacja/ZrodloSkryptu.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <optional>
#include <map>
#include <tuple>
#include <utility>

namespace {

// The tax-income report's cells have no captions of their own: its rules
// describe a cell by its field ("U1", "UUU12R"), the form shows it as its
// row's label and its column's number ("A1 kol.3", "A12 kol.6"), as the
// rules' texts name it too.
QString opisPolaPDP(const QString &opis)
{
    static const QRegularExpression wzor(QStringLiteral("^(AA|A|UUU|UU|U)(\\d+)(WP|W|PZ|PR|P|Z|R)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wzor.match(opis.trimmed());
    if (!m.hasMatch())
        return opis;
    const QString kolumna = m.captured(1).toUpper();
    const int numer = m.captured(2).toInt();
    const int wiersz = numer == 111 ? 12 : numer;
    if (wiersz < 1 || wiersz > 12)
        return opis;
    const int kol = kolumna == QLatin1String("A")    ? 2
                    : kolumna == QLatin1String("U")  ? 3
                    : kolumna == QLatin1String("UU") ? 4
                    : kolumna == QLatin1String("AA") ? 7
                    : m.captured(3).endsWith(QLatin1Char('R'), Qt::CaseInsensitive) ? 6
                                                                                   : 5;
    return QStringLiteral("A%1 kol.%2").arg(wiersz).arg(kol);
}

// The rules of the statements of the fund and of profit and loss describe
// their amount column by its field ("CURR", "PREV"): a finding names it as
// the form captions it; so do those of the tax-income report, and of every
// type that declares how its form names a field.
QString opisPolaReguly(const QString &typ, const QString &opis)
{
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.kod == typ && o.nazwaPolaBledu)
            if (const QString nazwa = o.nazwaPolaBledu(opis); !nazwa.isEmpty())
                return nazwa;
    if (typ == QLatin1String("P"))
        return opisPolaPDP(opis);
    if (typ != QLatin1String("FJ") && typ != QLatin1String("ZS"))
        return opis;
    if (opis.compare(QLatin1String("CURR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Stan na koniec roku bieżącego");
    if (opis.compare(QLatin1String("PREV"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Stan na koniec roku poprzedniego");
    return opis;
}

// A rule's text that begins with the field it describes ("UUU5R;Rozłożenie
// ...", "E22KF; ..."): the field named as the form names it ("A5 kol.6; ...").
QString trescReguly(const QString &typ, const QString &tresc)
{
    const qsizetype srednik = tresc.indexOf(QLatin1Char(';'));
    if (srednik <= 0)
        return tresc;
    const QString pole = tresc.left(srednik).trimmed();
    const QString nazwa = opisPolaReguly(typ, pole);
    if (pole.contains(QLatin1Char(' ')) || nazwa == pole)
        return tresc;
    const QString reszta = tresc.mid(srednik + 1).trimmed();
    return nazwa + QStringLiteral("; ") + reszta;
}

// One rule of the dictionary, as the engine reads it.
struct Regula {
    QString TYPSPR, POLE;
    int KOLEJN = 0;
    QString FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, TYP, PRZEKAZ, ZRODLO;
};

// A row rule's function, looked up once per run in both scripts.
struct Wywolanie {
    const Regula *r;
    QString nazwa;
    bool w1, w3;
};

class ZapisBledow;

const QString kSkryptRodziny = QStringLiteral("definicjaMarvesaJB.pas");

const OpisTypuSprawozdania *opisTypu(const QString &typ, const OkresSprawozdawczy &okres)
{
    return TypySprawozdan::Opis(typ, okres.odDnia(TypySprawozdan::PoczatekFormularzy2008));
}

// Types verified as a whole: the scripts read what they need.
bool JestTypemCalosci(const QString &typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    return opis && opis->weryfikacjaCalosci;
}

// Row types and the data source of their rows.
QString zrodloWierszy(const QString &typ, const OkresSprawozdawczy &okres)
{
    const OpisTypuSprawozdania *opis = opisTypu(typ, okres);
    return opis ? opis->zrodloWierszy : QString();
}

// The table of a report type's rows, for the sums the scripts ask for.
QString TabelaTypu(const QString &typ, const OkresSprawozdawczy &okres)
{
    const OpisTypuSprawozdania *opis = opisTypu(typ.toUpper(), okres);
    return opis ? opis->tabeleWierszy.value(0) : QString();
}

double naKwote(double v) { return std::round(v * 100.0) / 100.0; }

// A number of the answer of a row rule: either decimal separator; 0 when the
// text is not a number.
double liczbaOdpowiedzi(const QString &tekst)
{
    QString t = tekst.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QString folderBazy(const db::Database *baza)
{
    if (!baza || baza->isServer())
        return QString();
    const QString sciezka = baza->settings().path;
    if (sciezka.trimmed().isEmpty())
        return QString();
    return QFileInfo(sciezka).absolutePath() + QLatin1Char('/');
}

QVariant tekstLubNull(const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); }

} // namespace

struct TDataModule1JB::Stan {
    TDataModule1JB *modul = nullptr;
    OkresSprawozdawczy okres;
    std::function<void(int, int)> postep;
    int krok = 0, krokow = 0;
    bool skryptyWczytane = false;
    bool bufor = false;
    int bufId = 0;
    int przebieg = 0;
    int licznik = 0;   // findings of the run (row types)
    QString formularz; // type of the report being verified
    QString blad;
    QString plikSpecjalny;

    SkryptJS RAI2Fm1, RAI2Fm2, RAI2Fm3;
    // The rules of the rule script and of the family script that are plain
    // column comparisons, and the texts they were found in.
    QHash<QString, PorownanieKolumn> porownania1, porownania3;
    // The other rules of those scripts worked out without the engine.
    QHash<QString, RegulaBezSilnika> bezSilnika1, bezSilnika3;
    QString tekstPorownan1, tekstPorownan3;
    RekordSkryptu *SystemTable = nullptr;
    RekordSkryptu *Tabela_Wyniki = nullptr;
    WynikReguly *WstawBledy = nullptr;
    TBlady *BledyOnline = nullptr;
    QHash<QString, ZrodloSkryptu *> zrodla;
    QList<ZapytanieSkryptu *> zapytania;
    // The free queries; Test is emptied before every row rule.
    QList<ZapytanieSwobodne *> swobodne;
    ZapytanieSwobodne *Test = nullptr;
    // Their read-only connections, one per database they read.
    std::map<QString, std::unique_ptr<db::PolaczenieDoOdczytu>> polaczeniaOdczytu;
    db::PolaczenieDoOdczytu &polaczenieOdczytu(db::Database &baza);
    // They are closed when a run ends: none stays open between runs (a
    // module may live as long as the program).
    struct KoniecOdczytu {
        Stan &s;
        ~KoniecOdczytu() { s.polaczeniaOdczytu.clear(); }
    };
    // The value of a parameter a script leaves out: the session record's
    // field of that name (and in buffer mode BUF_ID, the workstation's buffer).
    QVariant parametrSesji(const QString &nazwa) const;
    // Texts of the free queries that were not run (the function whose run
    // gave each), not yet stored; and the rules whose refusal this run has
    // stored already.
    // `niewykonana`: the rule itself is not run (its query could not be run
    // as it must be): what it found besides is dropped.
    struct Odmowa {
        QString funkcja, komunikat;
        bool niewykonana = false;
    };
    QList<Odmowa> odmowy;
    QSet<QString> odmowyZapisane;
    // Whether a refusal not yet stored leaves the rule of function `funkcja`
    // (empty: any rule) not run.
    bool niewykonana(const QString &funkcja = QString()) const
    {
        return std::any_of(odmowy.cbegin(), odmowy.cend(),
                           [&](const Odmowa &o) { return o.niewykonana && (funkcja.isEmpty() || o.funkcja == funkcja); });
    }
    // The free queries that failed in the rule being worked out: what its
    // function's error then was.
    struct NieudanyOdczyt {
        QString funkcja, komunikat;
        bool granica = false;
    };
    QList<NieudanyOdczyt> nieudaneOdczyty;
    // The message of a whole-form rule's failure: a run stopped at a limit
    // and a storage's error said as such, the rest as an error of the function.
    QString bladReguly(const Regula &r, const std::exception &e) const;
    bool zapiszOdmowy(const std::function<const Regula *(const QString &funkcja)> &regula, ZapisBledow &zapis,
                      int IdSpraw);

    db::Database *DB_JB() const { return StanSesji().DB_JB ? StanSesji().DB_JB : StanSesji().DBi_JB; }
    db::Database *DBi_JB() const { return StanSesji().DBi_JB ? StanSesji().DBi_JB : StanSesji().DB_JB; }

    void krokPaska()
    {
        ++krok;
        if (postep)
            postep(krok, krokow);
    }
    void ustawPasek(int maks)
    {
        krok = 0;
        krokow = maks;
        if (postep)
            postep(0, maks);
    }
    // The steps of a run (SprawdzFormularz), in their order.
    void poczatekPrzebiegu(const QString &typ);
    bool wczytajSkrypty(const QString &plikSkryptu);
    QDate ustawKontekst(int IdSpraw, const QString &TypJst, int IdJst, int IdJb, const db::Database &bdb,
                        const db::Database &bdbi);
    void sprawdzCalosc(const QList<Regula> &reguly, ZapisBledow &zapis, db::Database &bdbi);
    bool sprawdzWiersze(const QList<Regula> &reguly, ZapisBledow &zapis, const QString &zrodloWierszy, int IdSpraw);
    // Parts of the whole-form step ...
    void odswiezPorownania();
    // What a run without the engine reads once.
    struct PamiecPrzebiegu {
        PorownaniaKolumn::Pamiec kwoty;
        RegulyBezSilnika::Przebieg reguly;
    };
    RegulyBezSilnika::Slowniki slowniki();
    bool bezSkryptu(const Regula &r, bool w1, bool w3, const QVariant &idSpraw, PamiecPrzebiegu &pamiec,
                    QList<QVariantMap> &wyniki);
    QList<QVariantMap> wynikiReguly(const Regula &r, bool w1, bool w3, const QVariant &idSpraw, PamiecPrzebiegu &pamiec,
                                    db::Database &bdbi);
    // ... and of the row step.
    void wywolajKraniec(const QString &nazwa, ZapisBledow &zapis, int IdSpraw);
    bool sprawdzWiersz(const QList<Wywolanie> &wywolania, ZrodloSkryptu &zrodlo, const WartosciSkryptu &arg1,
                       const WartosciSkryptu &arg3, ZapisBledow &zapis, int IdSpraw);
    bool odpowiedzWiersza(const Wywolanie &w, const WartoscSkryptu &odp, ZapisBledow &zapis, int IdSpraw);
    void licz(const QString &typ, int ile, bool wiersz)
    {
        auto dodaj = [&](const char *pole) {
            SystemTable->ustaw(QString::fromLatin1(pole), SystemTable->liczba(QString::fromLatin1(pole)) + ile);
        };
        if (typ == QLatin1String("B"))
            dodaj("CountB");
        else if (typ == QLatin1String("O"))
            dodaj("CountO");
        else if (typ == QLatin1String("K")) {
            dodaj("CountI");
            if (wiersz)
                dodaj("CountB");
        }
    }
};

TDataModule1JB::TDataModule1JB(QObject *owner) : ui::DataModule(owner), stan_(new Stan)
{
    setObjectName(QStringLiteral("DataModule1JB"));
    Stan &s = *stan_;
    s.modul = this;
    s.SystemTable = new RekordSkryptu(
        QStringLiteral("SystemTable"),
        {QStringLiteral("ROK"), QStringLiteral("Kwartal"), QStringLiteral("Sprawozd"), QStringLiteral("DataKw"),
         QStringLiteral("CountO"), QStringLiteral("CountB"), QStringLiteral("CountI"), QStringLiteral("ID_JST"),
         QStringLiteral("IdSpraw"), QStringLiteral("funkcja"), QStringLiteral("SysData"), QStringLiteral("SysNumber"),
         QStringLiteral("Float1"), QStringLiteral("Float2"), QStringLiteral("Float3"), QStringLiteral("DbiPath"),
         QStringLiteral("DbPath"), QStringLiteral("id_JB")},
        this);
    for (const char *p : {"CountB", "CountO", "CountI"})
        s.SystemTable->ustaw(QString::fromLatin1(p), 0);
    s.Tabela_Wyniki = new RekordSkryptu(QStringLiteral("Tabela_Wyniki"),
                                        {QStringLiteral("CzyDRPar"), QStringLiteral("Dzial"), QStringLiteral("Rozdzial"),
                                         QStringLiteral("Paragraf"), QStringLiteral("status")},
                                        this);
    s.WstawBledy = new WynikReguly(this);
    s.BledyOnline = new TBlady(this);
    s.BledyOnline->setObjectName(QStringLiteral("BledyOnline"));
    for (const char *n : {"D2", "F2", "N2", "P2", "U2", "W2", "Z2", "Z2KP", "Rb30", "Rb31", "Rb32", "Rb33", "PRBN",
                          "PRBZ", "PRBZF", "BILJ", "ST", "FJ", "ZS", "WS", "UN", "UZ", "N21", "N21B", "ZN2", "ZN2N"}) {
        const QString nazwa = QString::fromLatin1(n);
        s.zrodla.insert(nazwa.toUpper(), new ZrodloSkryptu(nazwa, this));
    }

    auto bazaDb = [this] { return stan_->DB_JB(); };
    auto bazaDbi = [this] { return stan_->DBi_JB(); };
    auto bufor = [this] { return stan_->bufor; };
    auto zapytanie = [&](const char *nazwa, const char *sql, bool naDbi, const char *kody = nullptr) {
        s.zapytania.append(new ZapytanieSkryptu(QString::fromLatin1(nazwa), QString::fromUtf8(sql),
                                                naDbi ? std::function<db::Database *()>(bazaDbi)
                                                      : std::function<db::Database *()>(bazaDb),
                                                bufor, this));
        if (kody)
            s.zapytania.last()->UstawKody(QString::fromUtf8(kody));
        // A lookup that failed is told as the storage's error it was.
        s.zapytania.last()->UstawNieudany([this](const QString &komunikat) {
            const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg();
            stan_->nieudaneOdczyty.append({b ? b->funkcja : QString(), komunikat, false});
        });
    };
    // The lookups of the scripts; of the classification's, the form that
    // reads the codes in force at once (for the rules worked out without the engine).
    zapytanie("Dzialy", "SELECT * FROM S_DZIAL WHERE DZIAL = :Symbol_dzialu AND DPOCZ <= :Data1 AND DKON >= :Data1",
              false, "SELECT DZIAL FROM S_DZIAL WHERE DPOCZ <= :Data1 AND DKON >= :Data1");
    zapytanie("Rozdzialy",
              "SELECT * FROM S_ROZDZ WHERE DZIAL = :Symbol_dzialu AND ROZDZIAL = :Symbol_rozdzialu AND DPOCZ <= :Data1 "
              "AND DKON >= :Data1",
              false, "SELECT DZIAL, ROZDZIAL FROM S_ROZDZ WHERE DPOCZ <= :Data1 AND DKON >= :Data1");
    zapytanie("Paragr_D", "SELECT * FROM S_PARD WHERE PAR = :Paragraf AND DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW",
              false, "SELECT PAR FROM S_PARD WHERE DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW");
    zapytanie("Paragr_W", "SELECT * FROM S_PARW WHERE PAR = :Paragraf AND DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW",
              false, "SELECT PAR FROM S_PARW WHERE DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW");
    // The fourth digits of revenue and expenditure paragraphs (no validity dates).
    zapytanie("Paragr_D4", "SELECT * FROM S_PARD4 WHERE PAR4 = :Par4", false, "SELECT PAR4 FROM S_PARD4");
    zapytanie("Paragr_W4", "SELECT * FROM S_PARW4 WHERE PAR4 = :Par4", false, "SELECT PAR4 FROM S_PARW4");
    // How many entries of each classification dictionary are in force at a
    // date (the fourth digits: how many there are): a dictionary with none
    // was never filled and a rule has nothing to check codes against.
    zapytanie("SlownikiKlasyfikacji",
              "SELECT 'S_DZIAL' AS SLOWNIK, COUNT(*) AS ILE FROM S_DZIAL WHERE DPOCZ <= :Data1 AND DKON >= :Data1 "
              "UNION ALL SELECT 'S_ROZDZ', COUNT(*) FROM S_ROZDZ WHERE DPOCZ <= :Data1 AND DKON >= :Data1 "
              "UNION ALL SELECT 'S_PARD', COUNT(*) FROM S_PARD WHERE DPOCZ <= :Data1 AND DKON >= :Data1 "
              "UNION ALL SELECT 'S_PARW', COUNT(*) FROM S_PARW WHERE DPOCZ <= :Data1 AND DKON >= :Data1 "
              "UNION ALL SELECT 'S_PARD4', COUNT(*) FROM S_PARD4 UNION ALL SELECT 'S_PARW4', COUNT(*) FROM S_PARW4",
              false);
    zapytanie("Wybierz_Aktualny",
              "SELECT IDSPRAW FROM JBSPRAWAKT WHERE ROK = :Rok AND OKRES = :Kwartal AND TYPSPR = :TypSprawozd "
              "AND ID_JST = :ID_JST AND ID_JB = :ID_JB AND CZAST = 0",
              true);
    zapytanie("BledyZap",
              "SELECT * FROM JBS_BLEDY WHERE POLE = :Pole AND TYPSPR = :formularz AND DPOCZ <= :data1 AND DKON >= :data1 "
              "AND SPRAWOZDAN LIKE :Sprawozdanie UNION SELECT * FROM JBS_BLEDYPL WHERE POLE = :Pole AND TYPSPR = :formularz "
              "AND DPOCZ <= :data1 AND DKON >= :data1 AND SPRAWOZDAN LIKE :Sprawozdanie ORDER BY 5, 3",
              false);
    zapytanie("BledyZapOnLine",
              "SELECT * FROM JBS_BLEDY WHERE POLE = :Pole AND TYPSPR = :Formularz AND DPOCZ <= :Data1 AND DKON >= :Data1 "
              "AND SPRAWOZDAN LIKE :Sprawozdanie AND ONLINE = 'T' UNION SELECT * FROM JBS_BLEDYPL WHERE POLE = :Pole "
              "AND TYPSPR = :Formularz AND DPOCZ <= :Data1 AND DKON >= :Data1 AND SPRAWOZDAN LIKE :Sprawozdanie "
              "AND ONLINE = 'T' ORDER BY 5, 3",
              false);
    // The control data of a unit's classification; the unit and the period
    // not given are the session record's.
    auto sesji = [this](const QString &nazwa) { return stan_->parametrSesji(nazwa); };
    zapytanie("Kontr",
              "SELECT * FROM JBKONTR WHERE ID_JST = :Id_JST AND ID_JB = :Id_Jb AND ROK = :Rok AND OKRES = :Okres "
              "AND DZIAL = :Dzial AND ROZDZIAL = :Rozdzial AND PAR = :Par ORDER BY IDKONTR",
              true);
    s.zapytania.last()->UstawDomyslne(sesji);
    // The free queries: Test and Test1 on the report data (the buffer's in
    // buffer mode), Test2 on the main data.
    for (const auto &[nazwa, naDbi, czysc] : std::initializer_list<std::tuple<const char *, bool, bool>>{
             {"Test", true, true}, {"Test1", true, false}, {"Test2", false, false}}) {
        ZapytanieSwobodne::Ustawienia u;
        u.baza = naDbi ? std::function<db::Database *()>(bazaDbi) : std::function<db::Database *()>(bazaDb);
        if (naDbi)
            u.bufor = bufor;
        u.domyslne = sesji;
        u.polaczenie = [this](db::Database &baza) -> db::PolaczenieDoOdczytu & { return stan_->polaczenieOdczytu(baza); };
        u.odrzucony = [this](const QString &komunikat, bool niewykonana) {
            const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg();
            stan_->odmowy.append({b ? b->funkcja : QString(), komunikat, niewykonana});
        };
        u.nieudany = [this](const QString &komunikat, bool granica) {
            const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg();
            stan_->nieudaneOdczyty.append({b ? b->funkcja : QString(), komunikat, granica});
        };
        u.czyscPrzedRegula = czysc;
        s.swobodne.append(new ZapytanieSwobodne(QString::fromLatin1(nazwa), std::move(u), this));
    }
    s.Test = s.swobodne.first();
    // The rows of a stored report.
    for (const auto &[nazwa, tabela, porzadek] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"qrBl_D", "JBD2", "ROK, KWARTAL, DZIAL, ROZDZIAL, PAR"},
             {"qrBl_W", "JBW2", "ROK, KWARTAL, DZIAL, ROZDZIAL, PAR"},
             {"qrBl_N", "JBN2", "ROK, KWARTAL"},
             {"qrBl_Z", "JBZ2", "ROK, KWARTAL"},
             {"qrBl_ZKP", "JBZ2KP", "ROK, KWARTAL"},
             {"qrBl_P", "JBP2", "ROK, KWARTAL"},
             {"qrBl_U", "JBU2", "ROK, KWARTAL"},
             {"qrBl_PRBN", "JBPRBN", "ROK, KWARTAL"},
             {"qrBl_BILJ", "JBBILJ", "ROK, KWARTAL"},
             {"qrBl_ST", "JBRBST", "ROK, KWARTAL"},
             {"qrBl_FJ", "JBFJ", "ROK, KWARTAL"},
             {"qrBl_ZS", "JBZS", "ROK, KWARTAL"},
             {"qrBl_WS", "JBWS", "ROK, KWARTAL"},
             {"qrBl_UN", "JBUN", "ROK, KWARTAL"},
             {"qrBl_UZ", "JBUZ", "ROK, KWARTAL"}}) {
        const QByteArray sql = QByteArray("SELECT * FROM ") + tabela + " WHERE IDSPRAW = :IDSPRAW ORDER BY " + porzadek;
        zapytanie(nazwa, sql.constData(), false);
    }

    for (SkryptJS *skrypt : {&s.RAI2Fm1, &s.RAI2Fm2, &s.RAI2Fm3}) {
        skrypt->Udostepnij(QStringLiteral("DataModule1JB"), this);
        skrypt->Udostepnij(QStringLiteral("SystemTable"), s.SystemTable);
        skrypt->Udostepnij(QStringLiteral("SystemDS"), s.SystemTable);
        skrypt->Udostepnij(QStringLiteral("Tabela_Wyniki"), s.Tabela_Wyniki);
        skrypt->Udostepnij(QStringLiteral("WstawBledy"), s.WstawBledy);
        skrypt->Udostepnij(QStringLiteral("BledyOnline"), s.BledyOnline);
        for (ZrodloSkryptu *z : std::as_const(s.zrodla))
            skrypt->Udostepnij(z->objectName(), z);
        for (ZapytanieSkryptu *q : std::as_const(s.zapytania))
            skrypt->Udostepnij(q->objectName(), q);
        for (ZapytanieSwobodne *q : std::as_const(s.swobodne))
            skrypt->Udostepnij(q->objectName(), q);
    }
}

TDataModule1JB::~TDataModule1JB() { delete stan_; }

void TDataModule1JB::UstawOkres(const OkresSprawozdawczy &okres) { stan_->okres = okres; }
void TDataModule1JB::UstawPostep(std::function<void(int, int)> postep) { stan_->postep = std::move(postep); }

void TDataModule1JB::PodlaczZrodlo(const QString &nazwa, db::DataSet *dane)
{
    if (ZrodloSkryptu *z = stan_->zrodla.value(nazwa.toUpper()))
        z->Podlacz(dane);
}

void TDataModule1JB::TrybBufora(bool wlaczony) { stan_->bufor = wlaczony; }
void TDataModule1JB::UstawBufId(int bufId) { stan_->bufId = bufId; }
QString TDataModule1JB::OstatniBlad() const { return stan_->blad; }
int TDataModule1JB::NumerPrzebiegu() const { return stan_->przebieg; }
QString TDataModule1JB::TypSprawozdania() const { return stan_->formularz; }

QString TDataModule1JB::DzienKoncaOkresu() const
{
    return uOkresy::KoniecOkresu(stan_->okres.ROK, stan_->okres.OKRES).toString(Qt::ISODate);
}

SkryptJS &TDataModule1JB::Skrypt(const QString &nazwa)
{
    if (nazwa == QLatin1String("RAI2Fm2"))
        return stan_->RAI2Fm2;
    if (nazwa == QLatin1String("RAI2Fm3"))
        return stan_->RAI2Fm3;
    return stan_->RAI2Fm1;
}

// ---- the run ----------------------------------------------------------------------------------------------

namespace {

// A rule script: a regular file of a sane size (a pipe would hold the
// verification up for good).
QString czytajPlik(const QString &sciezka)
{
    return QString::fromUtf8(PlikZewnetrzny::czytaj(sciezka, 16LL * 1024 * 1024));
}

// Where a run stores what it finds: the findings of the report in JBBLEDY
// (BUF_JBBLEDY and the workstation's BUF_ID in buffer mode) and its three
// counts in the report's header.
class ZapisBledow {
public:
    // One finding: the report it belongs to, the two sides and their
    // difference, the relation, the status and classification of the row,
    // the text and the source.
    struct Blad {
        int idSpraw = 0;
        double lewa = 0, prawa = 0, roznica = 0;
        QString op, status, dzial, rozdzial, par, opis, zrodlo;
    };

    ZapisBledow(db::Database &baza, bool bufor, int bufId, int IdSpraw, const QString &Formularz, const QString &Kto)
        : m_baza(baza), m_bufor(bufor), m_bufId(bufId), m_idSpraw(IdSpraw), m_formularz(Formularz), m_kto(Kto),
          m_tabela(bufor ? QStringLiteral("BUF_JBBLEDY") : QStringLiteral("JBBLEDY")),
          m_warunekBufora(bufor ? QStringLiteral(" AND BUF_ID = :BUF_ID") : QString()),
          m_skasuj(baza, QStringLiteral("DELETE FROM ") + m_tabela + QStringLiteral(" WHERE IDSPRAW = :IdSpraw")
                             + m_warunekBufora),
          m_teraz(QDateTime::currentDateTime())
    {
        m_skasuj.bind(QStringLiteral("IdSpraw"), IdSpraw);
        if (bufor)
            m_skasuj.bind(QStringLiteral("BUF_ID"), bufId);
    }

    // Deletes the report's earlier findings.
    void skasuj() { m_skasuj.execute(); }

    // Stores a finding of rule `r`; its texts cut to the columns' widths
    // (the server refuses longer ones).
    void wstaw(const Regula &r, const Blad &b)
    {
        // Prepared at the first finding: most runs find nothing.
        if (!m_wstaw)
            m_wstaw = std::make_unique<db::Statement>(
                m_baza,
                QStringLiteral("INSERT INTO ") + m_tabela + (m_bufor ? QStringLiteral(" (BUF_ID, ") : QStringLiteral(" ("))
                    + QStringLiteral("FORM, POLE, KOLEJN, IDSPRAW, TSTAMP, ALGORYTM, OPIS, ROZNICA, LEWA, PRAWA, "
                                     "OPERATOR, STATUS, DZIAL, ROZDZIAL, PAR, KTO, ZRODLO, PRZEKAZ, POLEOPIS, FUNKCJA, TYP) VALUES (")
                    + (m_bufor ? QStringLiteral(":BUF_ID, ") : QString())
                    + QStringLiteral(":Form, :Pole, :Kolejn, :IdSpraw, :TStamp, :Algorytm, :Opis, :Roznica, :Lewa, "
                                     ":Prawa, :Operator, :Status, :Dzial, :Rozdzial, :Par, :Kto, :zrodlo, :Przekaz, "
                                     ":PoleOpis, :funkcja, :typ)"));
        db::Statement &w = *m_wstaw;
        w.clearBindings();
        if (m_bufor)
            w.bind(QStringLiteral("BUF_ID"), m_bufId);
        auto t = [](const QString &v, int n) { return tekstLubNull(v.left(n)); };
        w.bind(QStringLiteral("Form"), t(r.TYPSPR, 4))
            .bind(QStringLiteral("Pole"), t(r.POLE, 60))
            .bind(QStringLiteral("Kolejn"), r.KOLEJN)
            .bind(QStringLiteral("IdSpraw"), b.idSpraw)
            .bind(QStringLiteral("TStamp"), m_teraz)
            .bind(QStringLiteral("Algorytm"), t(r.WYRAZENIE, 1000))
            .bind(QStringLiteral("Opis"), t(b.opis, 2000))
            .bind(QStringLiteral("Roznica"), b.roznica)
            .bind(QStringLiteral("Lewa"), b.lewa)
            .bind(QStringLiteral("Prawa"), b.prawa)
            .bind(QStringLiteral("Operator"), t(b.op, 10))
            .bind(QStringLiteral("Status"), t(b.status, 10))
            .bind(QStringLiteral("Dzial"), t(b.dzial, 3))
            .bind(QStringLiteral("Rozdzial"), t(b.rozdzial, 5))
            .bind(QStringLiteral("Par"), t(b.par, 7))
            .bind(QStringLiteral("Kto"), t(m_kto, 40))
            .bind(QStringLiteral("zrodlo"), t(b.zrodlo, 255))
            .bind(QStringLiteral("Przekaz"), t(r.PRZEKAZ, 1))
            .bind(QStringLiteral("PoleOpis"), t(r.POLEOPIS, 255))
            .bind(QStringLiteral("funkcja"), t(r.FUNKCJA, 100))
            .bind(QStringLiteral("typ"), t(r.TYP, 1));
        w.execute();
    }

    // Whether rule `r` has already stored a finding on this classification
    // (an empty part is stored as NULL): one statement per pattern of empty parts.
    bool jest(const Regula &r, const QString &dzial, const QString &rozdzial, const QString &par)
    {
        const int wzor = (dzial.isEmpty() ? 1 : 0) | (rozdzial.isEmpty() ? 2 : 0) | (par.isEmpty() ? 4 : 0);
        auto &st = m_czyBledy[wzor];
        if (!st) {
            QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_tabela
                          + QStringLiteral(" WHERE IDSPRAW = :IdSpraw AND FORM = :Form AND FUNKCJA = :funkcja AND POLE = :Pole");
            sql += dzial.isEmpty() ? QStringLiteral(" AND DZIAL IS NULL") : QStringLiteral(" AND DZIAL = :Dzial");
            sql += rozdzial.isEmpty() ? QStringLiteral(" AND ROZDZIAL IS NULL") : QStringLiteral(" AND ROZDZIAL = :Rozdzial");
            sql += par.isEmpty() ? QStringLiteral(" AND PAR IS NULL") : QStringLiteral(" AND PAR = :Paragraf");
            st = std::make_unique<db::Statement>(m_baza, sql + m_warunekBufora);
        }
        db::Statement &c = *st;
        c.clearBindings();
        c.bind(QStringLiteral("IdSpraw"), m_idSpraw)
            .bind(QStringLiteral("Form"), r.TYPSPR)
            .bind(QStringLiteral("funkcja"), r.FUNKCJA)
            .bind(QStringLiteral("Pole"), r.POLE);
        if (!dzial.isEmpty())
            c.bind(QStringLiteral("Dzial"), dzial);
        if (!rozdzial.isEmpty())
            c.bind(QStringLiteral("Rozdzial"), rozdzial);
        if (!par.isEmpty())
            c.bind(QStringLiteral("Paragraf"), par);
        if (m_bufor)
            c.bind(QStringLiteral("BUF_ID"), m_bufId);
        return c.scalar().toInt() != 0;
    }

    // Writes the counts into the report's header. Counts that stand as they
    // are stay unwritten (a run without changes then writes nothing the
    // server would have to commit).
    void wpiszIlosci(int countB, int countO, int countI)
    {
        const QString naglowki = m_bufor ? QStringLiteral("BUF_JBSPRAWOZD") : QStringLiteral("JBSPRAWOZD");
        const QString gdzie = QStringLiteral(" WHERE IDSPRAW = :Id AND TYPSPR = :Typ") + m_warunekBufora;
        auto naReport = [&](db::Statement &st) {
            st.bind(QStringLiteral("Id"), m_idSpraw).bind(QStringLiteral("Typ"), m_formularz);
            if (m_bufor)
                st.bind(QStringLiteral("BUF_ID"), m_bufId);
        };
        db::Statement Stare_ilosci(m_baza, QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM ") + naglowki + gdzie);
        naReport(Stare_ilosci);
        bool bezZmian = true;
        bool jest = false;
        Stare_ilosci.exec();
        while (Stare_ilosci.next()) {
            jest = true;
            const QVariant b = Stare_ilosci.value(0), o = Stare_ilosci.value(1), i = Stare_ilosci.value(2);
            if (b.isNull() || o.isNull() || i.isNull() || b.toInt() != countB || o.toInt() != countO || i.toInt() != countI)
                bezZmian = false;
        }
        if (!jest || bezZmian)
            return;
        db::Statement Wstaw_ilosci(m_baza, QStringLiteral("UPDATE ") + naglowki
                                               + QStringLiteral(" SET COUNTB = :CountB, COUNTO = :CountO, COUNTI = :CountI")
                                               + gdzie);
        Wstaw_ilosci.bind(QStringLiteral("CountB"), countB)
            .bind(QStringLiteral("CountO"), countO)
            .bind(QStringLiteral("CountI"), countI);
        naReport(Wstaw_ilosci);
        Wstaw_ilosci.execute();
    }

private:
    db::Database &m_baza;
    bool m_bufor;
    int m_bufId;
    int m_idSpraw;
    QString m_formularz, m_kto;
    QString m_tabela, m_warunekBufora;
    db::Statement m_skasuj;
    QDateTime m_teraz;
    std::unique_ptr<db::Statement> m_wstaw;
    QHash<int, std::shared_ptr<db::Statement>> m_czyBledy;
};

// The rules of type `Formularz` for JST kind `TypJst` in force on `dzien`,
// from both rule dictionaries, by field description and order.
QList<Regula> wczytajReguly(db::Database &bdb, const QString &Formularz, const QString &TypJst, const QDate &dzien)
{
    const QString kolumny =
        QStringLiteral("TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, TYP, PRZEKAZ, ZRODLO");
    const QString warunek = QStringLiteral(
        " WHERE TYPSPR = :Formularz AND SPRAWOZDAN LIKE :Sprawozdanie AND POLE <> 'SPR' AND DPOCZ <= :Data1 "
        "AND DKON >= :Data1");
    db::Statement BledyZapForm(bdb, QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM JBS_BLEDY") + warunek
                                        + QStringLiteral(" UNION SELECT ") + kolumny
                                        + QStringLiteral(" FROM JBS_BLEDYPL") + warunek
                                        + QStringLiteral(" ORDER BY 5, 3"));
    BledyZapForm.bind(QStringLiteral("Formularz"), Formularz)
        .bind(QStringLiteral("Sprawozdanie"), QStringLiteral("%") + TypJst + QStringLiteral("%"))
        .bind(QStringLiteral("Data1"), dzien)
        .exec();
    QList<Regula> reguly;
    while (BledyZapForm.next()) {
        Regula r;
        r.TYPSPR = BledyZapForm.value(0).toString().trimmed();
        r.POLE = BledyZapForm.value(1).toString().trimmed();
        r.KOLEJN = BledyZapForm.value(2).toInt();
        r.FUNKCJA = BledyZapForm.value(3).toString();
        r.POLEOPIS = opisPolaReguly(r.TYPSPR, BledyZapForm.value(4).toString().trimmed());
        r.TRESC = trescReguly(r.TYPSPR, BledyZapForm.value(5).toString());
        r.WYRAZENIE = BledyZapForm.value(6).toString();
        r.TYP = BledyZapForm.value(7).toString().trimmed();
        r.PRZEKAZ = BledyZapForm.value(8).toString().trimmed();
        r.ZRODLO = BledyZapForm.value(9).toString().trimmed();
        reguly.append(r);
    }
    return reguly;
}

// The rows of the verified report and period only, while a row run walks
// them; the data set's own filter comes back when the run leaves.
class FiltrWierszy {
public:
    FiltrWierszy(db::DataSet *dane, const QString &filtr) : m_dane(dane)
    {
        if (!m_dane)
            return;
        m_filtr = m_dane->filter();
        m_filtrowany = m_dane->filtered();
        m_dane->setFiltered(false);
        m_dane->setFilter(filtr);
        m_dane->setFiltered(true);
    }
    ~FiltrWierszy()
    {
        if (m_dane) {
            m_dane->setFiltered(false);
            m_dane->setFilter(m_filtr);
            m_dane->setFiltered(m_filtrowany);
        }
    }
    FiltrWierszy(const FiltrWierszy &) = delete;
    FiltrWierszy &operator=(const FiltrWierszy &) = delete;

private:
    db::DataSet *m_dane;
    QString m_filtr;
    bool m_filtrowany = false;
};

// The functions of the row rules, looked up once per run.
QList<Wywolanie> wywolaniaRegul(const QList<Regula> &reguly, const SkryptJS &RAI2Fm1, const SkryptJS &RAI2Fm3)
{
    QList<Wywolanie> wywolania;
    for (const Regula &r : reguly) {
        Wywolanie w{&r, r.FUNKCJA.trimmed(), false, false};
        if (!w.nazwa.isEmpty()) {
            w.w1 = RAI2Fm1.MaFunkcje(w.nazwa);
            w.w3 = RAI2Fm3.MaFunkcje(w.nazwa);
        }
        wywolania.append(w);
    }
    return wywolania;
}

// A row rule that is called: it has a function in a script and is not a start hook.
bool wolany(const Wywolanie &x)
{
    return !x.nazwa.isEmpty() && (x.w1 || x.w3) && x.nazwa.left(5).toUpper() != QLatin1String("START");
}

} // namespace

bool TDataModule1JB::SprawdzFormularz(int IdSpraw, const QString &Formularz, const QString &TypJst, const QString &Kto,
                                      const QString &PlikSkryptu, int IdJst, int IdJb)
{
    Stan &s = *stan_;
    s.poczatekPrzebiegu(Formularz);
    const Stan::KoniecOdczytu koniecOdczytu{s};
    db::Database *bdb = s.DB_JB();
    db::Database *bdbi = s.DBi_JB();
    if (!bdb || !bdbi) {
        s.blad = QStringLiteral("Brak połączenia z bazą danych.");
        return false;
    }
    if (!s.wczytajSkrypty(PlikSkryptu))
        return false;
    const QDate dataKw = s.ustawKontekst(IdSpraw, TypJst, IdJst, IdJb, *bdb, *bdbi);

    try {
        // The findings and counts are replaced together or not at all; the
        // rules are read in the same transaction (on the server a statement
        // outside one is a transaction of its own).
        TransakcjaSprawozdan transakcja(bdbi);
        const QList<Regula> reguly = wczytajReguly(*bdb, Formularz, TypJst, dataKw);
        const bool calosc = JestTypemCalosci(Formularz);
        const QString zrodloWierszy = ::zrodloWierszy(Formularz, s.okres);
        if (!calosc && zrodloWierszy.isEmpty())
            return true;   // a type without a mode: its findings and counts stay

        ZapisBledow zapis(*bdbi, s.bufor, s.bufId, IdSpraw, Formularz, Kto);
        bool wynik = true;
        if (calosc)
            s.sprawdzCalosc(reguly, zapis, *bdbi);
        else
            wynik = s.sprawdzWiersze(reguly, zapis, zrodloWierszy, IdSpraw);
        const RekordSkryptu &ctx = *s.SystemTable;
        zapis.wpiszIlosci(ctx.liczba(QStringLiteral("CountB")), ctx.liczba(QStringLiteral("CountO")),
                          ctx.liczba(QStringLiteral("CountI")));
        transakcja.zatwierdz();
        if (calosc)
            s.WstawBledy->Wyczysc();
        return wynik;
    } catch (const std::exception &) {
        // The transaction was rolled back: the report's earlier findings and
        // counts stand, and the run answers that it failed.
        s.blad = ZDutils::TekstWyjatku();
        if (s.blad.isEmpty())
            s.blad = QStringLiteral("Weryfikacja nie powiodła się.");
        return false;
    }
}

void TDataModule1JB::Stan::poczatekPrzebiegu(const QString &typ)
{
    blad.clear();
    ++przebieg;
    formularz = typ;
    licznik = 0;
    odmowy.clear();
    odmowyZapisane.clear();
    for (const char *p : {"CountB", "CountO", "CountI"})
        SystemTable->ustaw(QString::fromLatin1(p), 0);
}

// The rule scripts, read and compiled once per module life; a failure, or a
// run of theirs that was interrupted, leaves them to be read and compiled
// again at the next run. False with the reason kept when they cannot be.
bool TDataModule1JB::Stan::wczytajSkrypty(const QString &plikSkryptu)
{
    if (skryptyWczytane && RAI2Fm1.Skompilowany() && RAI2Fm3.Skompilowany())
        return true;
    try {
        const QString tekst1 = czytajPlik(plikSkryptu);
        const QString rodzina = QFileInfo(plikSkryptu).absolutePath() + QLatin1Char('/') + kSkryptRodziny;
        const QString tekst3 = QFile::exists(rodzina) ? czytajPlik(rodzina) : QString();
        RAI2Fm1.UstawZrodlo(tekst1, QFileInfo(plikSkryptu).fileName());
        RAI2Fm3.UstawZrodlo(tekst3, kSkryptRodziny);
        RAI2Fm1.Kompiluj();
        RAI2Fm3.Kompiluj();
        skryptyWczytane = true;
        return true;
    } catch (const std::exception &) {
        blad = QStringLiteral("Wystąpił błąd w kompilacji funkcji!\n") + ZDutils::TekstWyjatku();
        return false;
    }
}

// The context record the scripts read (SystemTable); the day after the
// period's end, on which the rules are in force.
QDate TDataModule1JB::Stan::ustawKontekst(int IdSpraw, const QString &TypJst, int IdJst, int IdJb,
                                          const db::Database &bdb, const db::Database &bdbi)
{
    const TStanSesji &sesja = StanSesji();
    const QDate dataKw = uOkresy::DzienPoKoncuOkresu(okres.ROK, okres.OKRES);
    RekordSkryptu &ctx = *SystemTable;
    ctx.Wyczysc();
    ctx.ustaw(QStringLiteral("ROK"), okres.ROK);
    ctx.ustaw(QStringLiteral("Kwartal"), okres.OKRES);
    ctx.ustaw(QStringLiteral("Sprawozd"), TypJst);
    ctx.ustaw(QStringLiteral("DataKw"), dataKw);
    ctx.ustaw(QStringLiteral("IdSpraw"), IdSpraw);
    ctx.ustaw(QStringLiteral("id_JB"), IdJb != 0 ? IdJb : sesja.ID_JB);
    ctx.ustaw(QStringLiteral("ID_JST"), IdJst != 0 ? IdJst : sesja.ID_JST);
    ctx.ustaw(QStringLiteral("DbPath"), folderBazy(&bdb));
    ctx.ustaw(QStringLiteral("DbiPath"), folderBazy(&bdbi));
    for (const char *p : {"CountB", "CountO", "CountI"})
        ctx.ustaw(QString::fromLatin1(p), 0);
    return dataKw;
}

// ---- whole form: each rule leaves its findings in WstawBledy -------------------------------------------

void TDataModule1JB::Stan::sprawdzCalosc(const QList<Regula> &reguly, ZapisBledow &zapis, db::Database &bdbi)
{
    zapis.skasuj();
    ustawPasek(reguly.size());
    odswiezPorownania();
    PamiecPrzebiegu pamiec{{}, RegulyBezSilnika::Przebieg(slowniki())};
    const QVariant idSprawKontekstu = SystemTable->pole(QStringLiteral("IdSpraw"));
    for (const Regula &r : reguly) {
        const bool w1 = RAI2Fm1.MaFunkcje(r.FUNKCJA);
        const bool w3 = RAI2Fm3.MaFunkcje(r.FUNKCJA);
        if (!w1 && !w3)
            continue;
        krokPaska();
        WstawBledy->Wyczysc();
        nieudaneOdczyty.clear();
        try {
            const QList<QVariantMap> wyniki = wynikiReguly(r, w1, w3, idSprawKontekstu, pamiec, bdbi);
            // A rule whose query could not be run is told as not run, and
            // nothing else of it is stored.
            const bool bezReguly = niewykonana();
            zapiszOdmowy([&r](const QString &) { return &r; }, zapis, idSprawKontekstu.toInt());
            if (wyniki.isEmpty() || bezReguly)
                continue;
            licz(r.TYP, int(wyniki.size()), false);
            for (const QVariantMap &w : wyniki) {
                const double lewa = w.value(QStringLiteral("LEWA")).toDouble();
                const double prawa = w.value(QStringLiteral("PRAWA")).toDouble();
                QString opis = r.TRESC;
                if (w.contains(QStringLiteral("OPISE")))
                    opis += QLatin1Char(' ') + w.value(QStringLiteral("OPISE")).toString().trimmed();
                zapis.wstaw(r, {.idSpraw = w.value(QStringLiteral("IDSPRAW")).toInt(),
                                .lewa = lewa,
                                .prawa = prawa,
                                .roznica = naKwote(lewa - prawa),
                                .op = w.value(QStringLiteral("OPERATOR")).toString().trimmed(),
                                .status = w.value(QStringLiteral("STATUS")).toString().trimmed(),
                                .dzial = w.value(QStringLiteral("DZIAL")).toString().trimmed(),
                                .rozdzial = w.value(QStringLiteral("ROZDZIAL")).toString().trimmed(),
                                .par = w.value(QStringLiteral("PAR")).toString().trimmed(),
                                .opis = opis,
                                .zrodlo = r.ZRODLO});
            }
        } catch (const std::exception &e) {
            // A rule whose query could not be run failed without its rows:
            // it is told as not run, and the run goes on.
            if (!niewykonana())
                throw EAbstractError(bladReguly(r, e));
            zapiszOdmowy([&r](const QString &) { return &r; }, zapis, idSprawKontekstu.toInt());
        }
    }
}

QString TDataModule1JB::Stan::bladReguly(const Regula &r, const std::exception &e) const
{
    const QString tekst = ZDutils::TekstWyjatku();
    if (dynamic_cast<const EPrzerwanySkrypt *>(&e))
        return tekst;   // names the function and the limit
    if (dynamic_cast<const EDatabaseError *>(&e))
        return QStringLiteral("Błąd bazy danych przy funkcji %1: %2").arg(r.FUNKCJA, tekst);
    // An error the script did not catch of a free query that failed.
    for (const NieudanyOdczyt &n : nieudaneOdczyty)
        if (n.funkcja == r.FUNKCJA && tekst.contains(n.komunikat))
            return n.granica ? QStringLiteral("Funkcja %1 została przerwana: %2").arg(r.FUNKCJA, n.komunikat)
                             : QStringLiteral("Błąd bazy danych przy funkcji %1: %2").arg(r.FUNKCJA, n.komunikat);
    return QStringLiteral("Błąd w kompilacji funkcji ") + r.FUNKCJA + QStringLiteral(": ") + tekst;
}

// Rules that compare two columns of every row are worked out without the
// script engine (PorownanieKolumn.h), with the same findings: found again
// whenever a script's text changed.
void TDataModule1JB::Stan::odswiezPorownania()
{
    if (tekstPorownan1 != RAI2Fm1.Zrodlo()) {
        tekstPorownan1 = RAI2Fm1.Zrodlo();
        porownania1 = PorownaniaKolumn::Rozpoznaj(tekstPorownan1);
        bezSilnika1 = RegulyBezSilnika::Rozpoznaj(tekstPorownan1);
    }
    if (tekstPorownan3 != RAI2Fm3.Zrodlo()) {
        tekstPorownan3 = RAI2Fm3.Zrodlo();
        porownania3 = PorownaniaKolumn::Rozpoznaj(tekstPorownan3);
        bezSilnika3 = RegulyBezSilnika::Rozpoznaj(tekstPorownan3);
    }
}

// What the rules worked out without the engine read: the module's own
// lookups, the day and the JST kind of the context, the saved rows of a
// report as the scripts read them.
RegulyBezSilnika::Slowniki TDataModule1JB::Stan::slowniki()
{
    auto znajdz = [this](const QString &nazwa) -> ZapytanieSkryptu * {
        for (ZapytanieSkryptu *q : std::as_const(zapytania))
            if (q->objectName() == nazwa)
                return q;
        throw EAbstractError(QStringLiteral("Brak obiektu ") + nazwa);
    };
    RegulyBezSilnika::Slowniki s;
    s.zapytaj = [znajdz](const QString &nazwa, const QVariantMap &parametry) { return znajdz(nazwa)->wiersze(parametry); };
    s.wszystkie = [znajdz](const QString &nazwa, const QVariantMap &parametry) { return znajdz(nazwa)->Kody(parametry); };
    s.dzien = uOkresy::KoniecOkresu(okres.ROK, okres.OKRES).toString(Qt::ISODate);
    s.jst = SystemTable->pole(QStringLiteral("Sprawozd"));
    s.tabela = [m = modul](const QString &typ, const QStringList &kolumny, const RegulyBezSilnika::WierszTabeli &wiersz) {
        m->CzytajTabeleSprawozdania(typ, kolumny, wiersz);
    };
    return s;
}

// Rule `r` worked out without the engine (a column comparison, or another
// shape RegulyBezSilnika knows), when it is one of only one script and its
// data source is bound and not empty (a rule over the report's saved rows
// reads none); false: it goes to the engine.
bool TDataModule1JB::Stan::bezSkryptu(const Regula &r, bool w1, bool w3, const QVariant &idSpraw,
                                      PamiecPrzebiegu &pamiec, QList<QVariantMap> &wyniki)
{
    if (w1 == w3)
        return false;
    auto dane = [this](const QString &zrodlo) -> db::DataSet * {
        ZrodloSkryptu *z = zrodla.value(zrodlo.toUpper());
        return !z || z->objectName() != zrodlo || z->Pusty() ? nullptr : z->Dane();
    };
    const QHash<QString, PorownanieKolumn> &porownania = w1 ? porownania1 : porownania3;
    if (const auto p = porownania.constFind(r.FUNKCJA); p != porownania.cend()) {
        db::DataSet *d = dane(p->zrodlo);
        return d && PorownaniaKolumn::Sprawdz(*p, *d, idSpraw, pamiec.kwoty, wyniki);
    }
    const QHash<QString, RegulaBezSilnika> &inne = w1 ? bezSilnika1 : bezSilnika3;
    if (const auto p = inne.constFind(r.FUNKCJA); p != inne.cend()) {
        if (p->ksztalt == RegulaBezSilnika::Ksztalt::SumyRozdzialow)
            return RegulyBezSilnika::SprawdzZapisane(*p, idSpraw, pamiec.reguly, wyniki);
        db::DataSet *d = dane(p->zrodlo);
        return d && RegulyBezSilnika::Sprawdz(*p, *d, idSpraw, pamiec.reguly, wyniki);
    }
    return false;
}

// The findings of one whole-form rule: those it left in WstawBledy, then the
// rows of its result query (one read-only SELECT, in buffer mode on the
// buffer's tables).
QList<QVariantMap> TDataModule1JB::Stan::wynikiReguly(const Regula &r, bool w1, bool w3, const QVariant &idSpraw,
                                                      PamiecPrzebiegu &pamiec, db::Database &bdbi)
{
    QList<QVariantMap> wyniki;
    if (bezSkryptu(r, w1, w3, idSpraw, pamiec, wyniki))
        return wyniki;
    // What the module answers alike all the run long goes with the call,
    // and so does that a bound data source has rows to read.
    QVariantMap stale{{QStringLiteral("DataModule1JB"),
                       QVariantMap{{QStringLiteral("NumerPrzebiegu"), przebieg},
                                   {QStringLiteral("TypSprawozdania"), formularz},
                                   {QStringLiteral("DzienKoncaOkresu"),
                                    uOkresy::KoniecOkresu(okres.ROK, okres.OKRES).toString(Qt::ISODate)}}}};
    for (const ZrodloSkryptu *z : std::as_const(zrodla))
        if (!z->Pusty())
            stale.insert(z->objectName(), QVariantMap{{QStringLiteral("Pusty"), false}});
    if (w1)
        RAI2Fm1.Wywolaj(r.FUNKCJA, {}, {}, stale);
    if (w3)
        RAI2Fm3.Wywolaj(r.FUNKCJA, {}, {}, stale);
    for (const QVariant &v : WstawBledy->Wiersze())
        wyniki.append(v.toMap());
    const QString tekst = WstawBledy->SQL().trimmed();
    if (tekst.isEmpty())
        return wyniki;
    // It only reads, as a free query does, with the same time limit (a
    // run's, from now), memory bound and bounds of its text, and within the
    // verification's transaction where the storage allows it (SQLite); in
    // buffer mode on the buffer's tables.
    db::PolaczenieDoOdczytu &polaczenie = polaczenieOdczytu(bdbi);
    const QString sql = ZapytanieWyniku::DoOdczytu(tekst, true, polaczenie.dialekt());
    const QString nazwa = WstawBledy->objectName();
    auto odmowa = [&] {
        QString poczatek = tekst.simplified();
        if (poczatek.size() > 120)
            poczatek = poczatek.left(120) + QStringLiteral("…");
        return EDatabaseError(QStringLiteral("Zapytanie %1 skryptu reguł może tylko odczytywać dane (jedno polecenie SELECT): "
                                             "polecenia „%2” nie wykonano, niczego nie zmieniono.")
                                  .arg(nazwa, poczatek));
    };
    if (sql.isEmpty())
        throw odmowa();
    const SkryptJS::Limity limity = SkryptJS::limity();
    db::PolaczenieDoOdczytu::Granice granice;
    granice.termin = std::chrono::steady_clock::now() + std::chrono::milliseconds(limity.czasMs);
    granice.pamiec = limity.pamiec;
    // Each value is held once more in its finding's map.
    granice.kopieWartosci = 1;
    granice.narzutWartosci = 160;
    db::PolaczenieDoOdczytu::Wynik wynik;
    try {
        wynik = polaczenie.czytajWTransakcji(
            bdbi, bufor ? uBufor::BufferizeSql(sql) : sql, [this](const QString &p) { return SystemTable->pole(p); }, granice);
    } catch (const db::EBrakCzytelnika &e) {
        // The rule is not run: told as such, and the verification goes on.
        odmowy.append({r.FUNKCJA, nazwa + QStringLiteral(": ") + e.message(), true});
        return {};
    } catch (const db::ETabelaUzytkownikow &e) {
        throw EDatabaseError(nazwa + QStringLiteral(": ") + e.message());
    } catch (const db::EZapisOdrzucony &) {
        throw odmowa();
    } catch (const db::EPonadGranice &e) {
        throw EPrzerwanySkrypt(QStringLiteral("Funkcja %1 została przerwana: %2: %3").arg(r.FUNKCJA, nazwa, e.message()));
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(nazwa + QStringLiteral(": ") + e.message());
    }
    QStringList kolumny;
    for (const QString &k : std::as_const(wynik.kolumny))
        kolumny << k.toUpper();
    for (const QVariantList &w : std::as_const(wynik.wiersze)) {
        QVariantMap m;
        for (int i = 0; i < kolumny.size(); ++i)
            m.insert(kolumny.at(i), w.value(i));
        wyniki.append(m);
    }
    return wyniki;
}

// ---- rows: every rule on every row of the report -------------------------------------------------------

// True when no row had a finding (and neither hook answered "BLAD").
bool TDataModule1JB::Stan::sprawdzWiersze(const QList<Regula> &reguly, ZapisBledow &zapis,
                                          const QString &zrodloWierszy, int IdSpraw)
{
    ZrodloSkryptu *zrodlo = zrodla.value(zrodloWierszy.toUpper());
    db::DataSet *dane = zrodlo ? zrodlo->Dane() : nullptr;
    const bool saDane = dane && dane->active();
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(formularz);
    const QString rok = opis && opis->rokWierszyPelny
                            ? QStringLiteral("20") + okres.ROK
                            : okres.ROK;
    const FiltrWierszy filtr(saDane ? dane : nullptr,
                             QStringLiteral("IdSpraw='%1' and ROK='%2' and Kwartal='%3'").arg(IdSpraw).arg(rok, okres.OKRES));

    zapis.skasuj();
    wywolajKraniec(QStringLiteral("START_") + formularz, zapis, IdSpraw);

    const int wierszy = saDane ? dane->recordCount() : 0;
    ustawPasek(wierszy * int(reguly.size()));
    const QList<Wywolanie> wywolania = wywolaniaRegul(reguly, RAI2Fm1, RAI2Fm3);
    WartosciSkryptu arg1, arg3;
    if (RAI2Fm1.Skompilowany())
        arg1 << WartoscSkryptu(QStringLiteral(" "));
    if (RAI2Fm3.Skompilowany())
        arg3 << WartoscSkryptu(QStringLiteral(" "));

    // No rows bound: the rules have nothing to check.
    if (saDane) {
        for (dane->first(); !dane->eof(); dane->next())
            if (!sprawdzWiersz(wywolania, *zrodlo, arg1, arg3, zapis, IdSpraw))
                ++licznik;
    }

    wywolajKraniec(QStringLiteral("KONIEC_") + formularz, zapis, IdSpraw);
    return licznik == 0;
}

// The start or end hook of the type in either script; an answer "BLAD"
// counts as a row with a finding, and so does a free query's text it was
// refused (stored under the hook's name).
void TDataModule1JB::Stan::wywolajKraniec(const QString &nazwa, ZapisBledow &zapis, int IdSpraw)
{
    WartoscSkryptu odp;
    bool byla = false;
    if (RAI2Fm1.MaFunkcje(nazwa)) {
        odp = RAI2Fm1.Wywolaj(nazwa);
        byla = true;
    }
    if (RAI2Fm3.MaFunkcje(nazwa)) {
        odp = RAI2Fm3.Wywolaj(nazwa);
        byla = true;
    }
    if (byla && !odp.isUndefined() && !odp.isNull() && odp.toString().toUpper() == QLatin1String("BLAD"))
        ++licznik;
    const Regula kraniec{.TYPSPR = formularz, .POLE = nazwa, .FUNKCJA = nazwa, .POLEOPIS = nazwa, .TYP = QStringLiteral("B")};
    if (zapiszOdmowy([&kraniec](const QString &) { return &kraniec; }, zapis, IdSpraw))
        ++licznik;
}

// The rules of the current row in their order; false when one found something.
// A run of rules that only one script has goes to that script in one
// exchange, which stops at the first finding: the program stores it before
// the next rule runs, as if called one by one.
bool TDataModule1JB::Stan::sprawdzWiersz(const QList<Wywolanie> &wywolania, ZrodloSkryptu &zrodlo,
                                         const WartosciSkryptu &arg1, const WartosciSkryptu &arg3, ZapisBledow &zapis,
                                         int IdSpraw)
{
    bool wierszDobry = true;
    for (int i = 0; i < wywolania.size();) {
        const Wywolanie &w = wywolania.at(i);
        if (!wolany(w)) {
            if (!w.nazwa.isEmpty())
                krokPaska();
            ++i;
            continue;
        }
        // The row goes with the call: the script reads its fields without
        // calling back for each.
        const QVariantMap biezace{{zrodlo.objectName(), zrodlo.BiezacyWiersz()}};
        Test->Wyczysc();
        if (w.w1 && w.w3) {
            krokPaska();
            try {
                WartoscSkryptu odp = RAI2Fm1.Wywolaj(w.nazwa, arg1, biezace);
                odp = RAI2Fm3.Wywolaj(w.nazwa, arg3, {{zrodlo.objectName(), zrodlo.BiezacyWiersz()}});
                if (!niewykonana(w.nazwa))
                    wierszDobry = odpowiedzWiersza(w, odp, zapis, IdSpraw) && wierszDobry;
            } catch (const std::exception &) {
                // Failed without the rows of a query that could not be run: not run.
                if (!niewykonana(w.nazwa))
                    throw;
            }
            if (zapiszOdmowy([&w](const QString &) { return w.r; }, zapis, IdSpraw))
                wierszDobry = false;
            ++i;
            continue;
        }
        QStringList nazwy;
        int koniec = i;
        for (; koniec < wywolania.size(); ++koniec) {
            const Wywolanie &x = wywolania.at(koniec);
            if (wolany(x) && (x.w1 != w.w1 || x.w3 != w.w3))
                break;
            if (wolany(x))
                nazwy << x.nazwa;
        }
        // A refused text goes to the rule whose function ran it.
        const int poczatek = i;
        auto regulaFunkcji = [&](const QString &funkcja) {
            for (int j = poczatek; j < koniec; ++j)
                if (wolany(wywolania.at(j)) && wywolania.at(j).nazwa == funkcja)
                    return wywolania.at(j).r;
            return w.r;
        };
        SkryptJS &skrypt = w.w1 ? RAI2Fm1 : RAI2Fm3;
        WartosciSkryptu odpowiedzi;
        try {
            odpowiedzi = skrypt.WywolajKolejno(nazwy, w.w1 ? arg1 : arg3, biezace);
        } catch (const std::exception &) {
            if (!niewykonana())
                throw;
            // A rule failed without the rows of a query that could not be
            // run: the exchange's rules one by one, that one told as not run.
            for (; i < koniec; ++i) {
                const Wywolanie &x = wywolania.at(i);
                if (!x.nazwa.isEmpty())
                    krokPaska();
                if (!wolany(x))
                    continue;
                Test->Wyczysc();
                try {
                    const WartoscSkryptu odp = skrypt.Wywolaj(x.nazwa, w.w1 ? arg1 : arg3, biezace);
                    if (!niewykonana(x.nazwa))
                        wierszDobry = odpowiedzWiersza(x, odp, zapis, IdSpraw) && wierszDobry;
                } catch (const std::exception &) {
                    if (!niewykonana(x.nazwa))
                        throw;
                }
                if (zapiszOdmowy(regulaFunkcji, zapis, IdSpraw))
                    wierszDobry = false;
            }
            continue;
        }
        int k = 0;
        for (; i < koniec && k < odpowiedzi.size(); ++i) {
            const Wywolanie &x = wywolania.at(i);
            if (!x.nazwa.isEmpty())
                krokPaska();
            if (wolany(x)) {
                const WartoscSkryptu &odp = odpowiedzi.at(k++);
                if (!niewykonana(x.nazwa))
                    wierszDobry = odpowiedzWiersza(x, odp, zapis, IdSpraw) && wierszDobry;
            }
        }
        if (zapiszOdmowy(regulaFunkcji, zapis, IdSpraw))
            wierszDobry = false;
    }
    return wierszDobry;
}

// A row rule's answer: empty or one character when the row passed, else a
// finding "left#right#relation#source" stored with the classification the
// script left in Tabela_Wyniki (a section or chapter rule's finding once per
// classification). True when the row passed.
bool TDataModule1JB::Stan::odpowiedzWiersza(const Wywolanie &w, const WartoscSkryptu &odp, ZapisBledow &zapis, int IdSpraw)
{
    const QString tekst = (odp.isUndefined() || odp.isNull()) ? QString() : odp.toString();
    if (tekst.trimmed().size() <= 1)
        return true;
    const Regula &r = *w.r;
    const QStringList czesci = tekst.split(QLatin1Char('#'));
    const double lewa = liczbaOdpowiedzi(czesci.value(0).trimmed());
    const double prawa = liczbaOdpowiedzi(czesci.value(1));
    const QString relacja = czesci.value(2);
    const QString zrodloOdp = czesci.value(3);
    const QString zrodloBledu = zrodloOdp.trimmed().isEmpty() ? r.ZRODLO : zrodloOdp;
    RekordSkryptu &tw = *Tabela_Wyniki;
    const QString status =
        tw.pole(QStringLiteral("status")).isNull() ? QString() : tw.pole(QStringLiteral("status")).toString();
    const QString dzial = tw.pole(QStringLiteral("Dzial")).toString().trimmed().left(3);
    const QString rozdzial = tw.pole(QStringLiteral("Rozdzial")).toString().trimmed().left(5);
    const QString par = tw.pole(QStringLiteral("Paragraf")).toString().trimmed().left(7);
    licz(r.TYP, 1, true);
    if (tw.pole(QStringLiteral("CzyDRPar")).toBool())
        tw.Wyczysc();

    const QString pole = r.POLE.toUpper();
    const bool klasyfikacja = pole == QLatin1String("DZIAL") || pole == QLatin1String("ROZDZ");
    if (!klasyfikacja || !zapis.jest(r, dzial, rozdzial, par))
        zapis.wstaw(r, {.idSpraw = IdSpraw,
                        .lewa = lewa,
                        .prawa = prawa,
                        .roznica = naKwote(std::fabs(prawa) - std::fabs(lewa)),
                        .op = relacja,
                        .status = status,
                        .dzial = dzial,
                        .rozdzial = rozdzial,
                        .par = par,
                        .opis = r.TRESC,
                        .zrodlo = zrodloBledu});
    return false;
}

// ---- free queries ---------------------------------------------------------------------------------------------

db::PolaczenieDoOdczytu &TDataModule1JB::Stan::polaczenieOdczytu(db::Database &baza)
{
    const db::ConnectionSettings &u = baza.settings();
    const QString klucz = QStringLiteral("%1|%2|%3|%4").arg(int(u.engine)).arg(u.path, u.userName, u.role);
    std::unique_ptr<db::PolaczenieDoOdczytu> &p = polaczeniaOdczytu[klucz];
    if (!p || p->ustawienia().password != u.password)
        p = std::make_unique<db::PolaczenieDoOdczytu>(u);
    return *p;
}

QVariant TDataModule1JB::Stan::parametrSesji(const QString &nazwa) const
{
    if (bufor && nazwa.compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0)
        return bufId;
    if (const TdtmMainJB *m = dmMainJB::dtmMainJB(); m && m->MemMain && m->MemMain->active() && !m->MemMain->isEmpty()) {
        if (const db::Field *f = m->MemMain->findField(nazwa))
            return f->value();
        return QVariant();
    }
    // A session kept without its module (the state alone): its period and unit.
    const TStanSesji &sesja = StanSesji();
    const QString n = nazwa.toUpper();
    if (n == QLatin1String("ROK"))
        return sesja.okres.ROK;
    if (n == QLatin1String("OKRES"))
        return sesja.okres.OKRES;
    if (n == QLatin1String("OKRES2"))
        return sesja.okres.OKRES2;
    if (n == QLatin1String("ID_JST"))
        return sesja.ID_JST;
    if (n == QLatin1String("ID_JB"))
        return sesja.ID_JB;
    return QVariant();
}

// The free queries' texts that were not run since the last look, each stored
// once per rule and run as an error of the rule whose function gave it (the
// message in its text); true when one was stored.
bool TDataModule1JB::Stan::zapiszOdmowy(const std::function<const Regula *(const QString &funkcja)> &regula,
                                        ZapisBledow &zapis, int IdSpraw)
{
    const QList<Odmowa> teraz = std::exchange(odmowy, {});
    bool zapisana = false;
    for (const Odmowa &o : teraz) {
        const Regula *r = regula(o.funkcja);
        if (!r)
            continue;
        const QString klucz = QStringLiteral("%1|%2|%3|%4").arg(r->TYPSPR, r->POLE).arg(r->KOLEJN).arg(r->FUNKCJA);
        if (odmowyZapisane.contains(klucz))
            continue;
        odmowyZapisane.insert(klucz);
        Regula blad = *r;
        blad.TYP = QStringLiteral("B");
        licz(blad.TYP, 1, true);
        zapis.wstaw(blad, {.idSpraw = IdSpraw, .opis = o.komunikat, .zrodlo = r->ZRODLO});
        zapisana = true;
    }
    return zapisana;
}

// ---- extra functions ------------------------------------------------------------------------------------------

bool TDataModule1JB::PoliczFunkcjeSpecjalna(const QString &PlikSkryptu, const QString &Funkcja)
{
    Stan &s = *stan_;
    s.blad.clear();
    if (!QFile::exists(PlikSkryptu))
        return true;
    if (s.RAI2Fm2.Zrodlo().trimmed().isEmpty() || s.plikSpecjalny != PlikSkryptu) {
        try {
            s.plikSpecjalny = PlikSkryptu;
            s.RAI2Fm2.UstawZrodlo(czytajPlik(PlikSkryptu), QFileInfo(PlikSkryptu).fileName());
            s.RAI2Fm2.Kompiluj();
        } catch (const std::exception &) {
            s.blad = QStringLiteral("Wystąpił błąd w kompilacji funkcji!\n") + ZDutils::TekstWyjatku();
            return true;
        }
    }
    if (!s.RAI2Fm2.Skompilowany())
        return true;
    const QString nazwa = Funkcja.trimmed();
    if (!s.RAI2Fm2.MaFunkcje(nazwa))
        return true;
    s.odmowy.clear();
    const Stan::KoniecOdczytu koniecOdczytu{s};
    const bool wynik = s.RAI2Fm2.Wywolaj(nazwa, {WartoscSkryptu(QStringLiteral(" "))}).toBool();
    // A free query's text that was not run is told to the caller.
    QStringList odmowy;
    for (const Stan::Odmowa &o : std::as_const(s.odmowy))
        odmowy << o.komunikat;
    s.odmowy.clear();
    s.blad = odmowy.join(QLatin1Char('\n'));
    return wynik;
}

// ---- services of the rules library ---------------------------------------------------------------------------

int TDataModule1JB::IdAktualnego(const QString &typ)
{
    Stan &s = *stan_;
    db::Database *dbi = s.DBi_JB();
    if (!dbi)
        return 0;
    const RekordSkryptu &ctx = *s.SystemTable;
    // The import fills no current-version rows in the buffer: there the
    // current report is the newest buffered version of the key.
    const QString tabela = s.bufor ? QStringLiteral("BUF_JBSPRAWOZD") : QStringLiteral("JBSPRAWAKT");
    db::Statement q(*dbi, QStringLiteral("SELECT IDSPRAW FROM ") + tabela
                              + QStringLiteral(" WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND TYPSPR = ? AND ID_JST = ? "
                                               "AND ID_JB = ? AND CZAST = 0 AND WERSJA >= 0")
                              + (s.bufor ? QStringLiteral(" AND BUF_ID = ? ORDER BY WERSJA DESC") : QString()));
    QVariantList wartosci{ctx.pole(QStringLiteral("ROK")), ctx.pole(QStringLiteral("Kwartal")), s.okres.OKRES2, typ.toUpper(),
                          ctx.pole(QStringLiteral("ID_JST")), ctx.pole(QStringLiteral("id_JB"))};
    if (s.bufor)
        wartosci << s.bufId;
    q.bindAll(wartosci);
    return q.scalar().toInt();
}

QVariantMap TDataModule1JB::TabelaSprawozdania(const QString &typ, const QStringList &kolumny)
{
    QVariantList wiersze;
    const QStringList nazwy = CzytajTabeleSprawozdania(typ, kolumny, [&wiersze](const QStringList &, QVector<QVariant> &w) {
        wiersze.append(QVariant(QVariantList(std::make_move_iterator(w.begin()), std::make_move_iterator(w.end()))));
    });
    return QVariantMap{{QStringLiteral("kolumny"), nazwy}, {QStringLiteral("wiersze"), wiersze}};
}

QStringList TDataModule1JB::CzytajTabeleSprawozdania(const QString &typ, const QStringList &kolumny,
                                              const std::function<void(const QStringList &nazwy, QVector<QVariant> &wartosci)> &wiersz)
{
    Stan &s = *stan_;
    db::Database *dbi = s.DBi_JB();
    QString tabela = TabelaTypu(typ, s.okres);
    // A row code of the report being verified that is kept in a table of its
    // own (Rb-27ZZ's supplementary parts, "RBZZDU"): that table's rows of the report.
    bool wierszeWeryfikowanego = typ.compare(s.formularz, Qt::CaseInsensitive) == 0;
    if (tabela.isEmpty()) {
        const bool nowe = s.okres.odDnia(TypySprawozdan::PoczatekFormularzy2008);
        const OpisTypuSprawozdania *typWierszy = TypySprawozdan::TypWierszy(typ.toUpper(), nowe);
        const std::optional<KodWierszy> kod = TypySprawozdan::Wiersze(typ.toUpper(), nowe);
        if (typWierszy && kod && kod->czesc.isEmpty() && typWierszy->kod.compare(s.formularz, Qt::CaseInsensitive) == 0) {
            tabela = kod->tabela;
            wierszeWeryfikowanego = true;
        }
    }
    if (!dbi || tabela.isEmpty())
        throw EAbstractError(QStringLiteral("WierszeSprawozdania: nieznany typ sprawozdania ") + typ);
    const int id = wierszeWeryfikowanego ? s.SystemTable->liczba(QStringLiteral("IdSpraw")) : IdAktualnego(typ);
    if (id == 0)
        return {};
    const QString t = s.bufor ? QStringLiteral("BUF_") + tabela : tabela;
    const OpisTypuSprawozdania *opis = opisTypu(typ.toUpper(), s.okres);
    const OpisTypuSprawozdania::NazwyPozycji np = opis ? opis->nazwyPozycjiRegul : OpisTypuSprawozdania::NazwyPozycji{};
    // Only the columns asked for are read (the driver reads every column of
    // a row it steps to). On SQLite in the order of the rows' numbers: the
    // order its index on IDSPRAW gives the whole rows, which an index holding
    // every column asked for would not. A name the table lacks is told as
    // below, from the whole rows.
    QStringList lista;
    static const QRegularExpression nazwaKolumny(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!kolumny.isEmpty() && np.slownik.isEmpty() && !s.bufor)
        for (const QString &k : kolumny) {
            if (!nazwaKolumny.match(k).hasMatch()) {
                lista.clear();
                break;
            }
            if (!lista.contains(k.toUpper()))
                lista << k.toUpper();
        }
    const QString wszystkie = !np.slownik.isEmpty()
                                  ? QStringLiteral("SELECT B.*, S.") + np.kolumny.join(QStringLiteral(", S.")) + QStringLiteral(" FROM ") + t
                                        + QStringLiteral(" B LEFT JOIN ") + np.slownik
                                        + QStringLiteral(" S ON S.%1 = B.%1 WHERE B.IDSPRAW = ?").arg(np.pole)
                                        + (s.bufor ? QStringLiteral(" AND B.BUF_ID = ?") : QString())
                                  : QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE IDSPRAW = ?")
                                        + (s.bufor ? QStringLiteral(" AND BUF_ID = ?") : QString());
    std::optional<db::Statement> waskie;
    if (!lista.isEmpty()) {
        try {
            waskie.emplace(*dbi, QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t
                                      + QStringLiteral(" WHERE IDSPRAW = ?")
                                      + (dbi->isServer() ? QString() : QStringLiteral(" ORDER BY rowid COLLATE BINARY")));
            waskie->bind(0, id);
            waskie->exec();
        } catch (const EDatabaseError &) {
            // A name the table lacks: the whole rows tell it.
            waskie.reset();
        }
    }
    db::Statement q = waskie ? std::move(*waskie) : db::Statement(*dbi, wszystkie);
    if (!waskie) {
        q.bind(0, id);
        if (s.bufor)
            q.bind(1, s.bufId);
        q.exec();
    }
    // A row read as a map of its upper-case names: the names in the map's
    // order, a name the result repeats taken from its last column; only
    // the columns asked for, when some are.
    QMap<QString, int> kolumnaNazwy;
    const auto &kol = q.columns();
    for (int i = 0; i < kol.size(); ++i)
        kolumnaNazwy.insert(kol.at(i).name.toUpper(), i);
    if (!kolumny.isEmpty()) {
        QMap<QString, int> wybrane;
        for (const QString &k : kolumny) {
            const auto it = kolumnaNazwy.constFind(k.toUpper());
            if (it == kolumnaNazwy.cend())
                throw EAbstractError(QStringLiteral("WierszeSprawozdania: tabela ") + tabela + QStringLiteral(" nie ma kolumny ")
                                     + k);
            wybrane.insert(it.key(), it.value());
        }
        kolumnaNazwy = wybrane;
    }
    const QStringList nazwy = kolumnaNazwy.keys();
    const QList<int> czytane = kolumnaNazwy.values();
    QVector<QVariant> w(czytane.size());
    while (q.next()) {
        for (int i = 0; i < czytane.size(); ++i) {
            QVariant v = q.value(czytane.at(i));
            if (v.metaType().id() == QMetaType::QString)
                v = v.toString().trimmed();
            else if (v.metaType().id() == QMetaType::QDate)
                v = v.toDate().toString(Qt::ISODate);
            else if (v.metaType().id() == QMetaType::QDateTime)
                v = v.toDateTime().toString(Qt::ISODate);
            w[i] = std::move(v);
        }
        wiersz(nazwy, w);
    }
    return nazwy;
}

QVariantList TDataModule1JB::WierszeSprawozdania(const QString &typ)
{
    const QVariantMap t = TabelaSprawozdania(typ);
    const QStringList nazwy = t.value(QStringLiteral("kolumny")).toStringList();
    QVariantList wynik;
    for (const QVariant &r : t.value(QStringLiteral("wiersze")).toList()) {
        const QVariantList wartosci = r.toList();
        QVariantMap w;
        for (int i = 0; i < nazwy.size(); ++i)
            w.insert(nazwy.at(i), wartosci.at(i));
        wynik.append(w);
    }
    return wynik;
}

QVariant TDataModule1JB::SumaPozycji(const QString &typ, const QString &kolumna, const QVariantMap &warunki)
{
    Stan &s = *stan_;
    db::Database *dbi = s.DBi_JB();
    const QString tabela = TabelaTypu(typ, s.okres);
    if (!dbi || tabela.isEmpty())
        throw EAbstractError(QStringLiteral("SumaPozycji: nieznany typ sprawozdania ") + typ);
    QStringList znane;
    for (const db::ColumnInfo &c : dbi->structure().columns(tabela))
        znane.append(c.name);
    auto sprawdz = [&](const QString &nazwa) {
        if (!znane.contains(nazwa.toUpper()))
            throw EAbstractError(QStringLiteral("SumaPozycji: tabela ") + tabela + QStringLiteral(" nie ma kolumny ") + nazwa);
        return nazwa.toUpper();
    };
    const int id = IdAktualnego(typ);
    if (id == 0)
        return QVariant();
    QString sql = QStringLiteral("SELECT SUM(") + sprawdz(kolumna) + QStringLiteral(") FROM ")
                  + (s.bufor ? QStringLiteral("BUF_") + tabela : tabela) + QStringLiteral(" WHERE IDSPRAW = ?")
                  + (s.bufor ? QStringLiteral(" AND BUF_ID = ?") : QString());
    QVariantList wartosci{id};
    if (s.bufor)
        wartosci << s.bufId;
    for (auto it = warunki.cbegin(); it != warunki.cend(); ++it) {
        sql += QStringLiteral(" AND ") + sprawdz(it.key()) + QStringLiteral(" = ?");
        wartosci.append(it.value());
    }
    db::Statement q(*dbi, sql);
    q.bindAll(wartosci);
    return naKwote(q.scalar().toDouble());
}

// ---- the current instance -------------------------------------------------------------------------------------

namespace bladDMJB {
namespace {
// The program's own instance, for the work done outside any report session.
QPointer<TDataModule1JB> &instancjaProgramu()
{
    static QPointer<TDataModule1JB> modul;
    return modul;
}

std::function<MiejsceModulu *()> &miejsceSesji()
{
    static std::function<MiejsceModulu *()> znajdz;
    return znajdz;
}

// The place of the current instance: the current session's, else the program's.
MiejsceModulu &instancja()
{
    if (const auto &znajdz = miejsceSesji())
        if (MiejsceModulu *m = znajdz())
            return *m;
    return instancjaProgramu();
}
} // namespace

void UstawMiejsceSesji(std::function<MiejsceModulu *()> znajdz) { miejsceSesji() = std::move(znajdz); }

bool DataModule1JBUtworz()
{
    try {
        MiejsceModulu &m = instancja();
        if (!m) {
            ui::BusyCursor klepsydra;
            // The program's instance lives with the program; a session's
            // is freed by the session.
            m = new TDataModule1JB(&m == &instancjaProgramu() ? qApp : nullptr);
        }
        return true;
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Niepowodzenie przy dostępie do obsługi błędów!"));
        return false;
    }
}

bool DataModule1JBZwolnij()
{
    try {
        MiejsceModulu &m = instancja();
        delete m.data();
        m = nullptr;
        return true;
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu obsługi błędów"));
        return false;
    }
}

TDataModule1JB *DataModule1JB() { return instancja(); }

namespace {
QString &folderRegul()
{
    static QString folder;
    return folder;
}
} // namespace

QString OpisPolaReguly(const QString &typ, const QString &opis)
{
    return opisPolaReguly(typ, opis);
}

QString PlikRegul(const QString &nazwa)
{
    const QString &folder = folderRegul();
    if (folder.isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/rules/") + nazwa;
    return QDir(folder).filePath(nazwa);
}

void UstawFolderRegul(const QString &folder) { folderRegul() = folder; }

QString ZrodloWierszy(const QString &typ, const OkresSprawozdawczy &okres)
{
    return JestTypemCalosci(typ) ? QString() : ::zrodloWierszy(typ, okres);
}

QString ZapytanieZapisanych(const QString &tabela, const QString &dolaczona)
{
    if (dolaczona.isEmpty())
        return QStringLiteral("SELECT  * FROM %1 WHERE %1.IDSPRAW = :IDSPRAW ORDER BY Rok, Kwartal").arg(tabela);
    return QStringLiteral("SELECT  * FROM %1 E JOIN %2 F ON F.IDSPRAW = E.IDSPRAW WHERE E.IDSPRAW = :IDSPRAW "
                          "ORDER BY E.Rok, E.Kwartal")
        .arg(tabela, dolaczona);
}
} // namespace bladDMJB
