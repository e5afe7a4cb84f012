#include "reports/framework/weryfikacja/bladDMJB.h"

#include "core/StanSesji.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uBufor.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/base/PlikZewnetrzny.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/weryfikacja/PorownanieKolumn.h"
#include "reports/framework/weryfikacja/RekordSkryptu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"
#include "reports/framework/weryfikacja/TBlady.h"
#include "reports/framework/weryfikacja/WynikReguly.h"
#include "reports/framework/weryfikacja/ZapytanieSkryptu.h"
#include "reports/framework/weryfikacja/ZapytanieWyniku.h"
#include "reports/framework/weryfikacja/ZrodloSkryptu.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <cmath>
#include <tuple>

namespace {

// One rule of the dictionary, as the engine reads it.
struct Regula {
    QString TYPSPR, POLE;
    int KOLEJN = 0;
    QString FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, TYP, PRZEKAZ, ZRODLO;
};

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
    QString tekstPorownan1, tekstPorownan3;
    RekordSkryptu *SystemTable = nullptr;
    RekordSkryptu *Tabela_Wyniki = nullptr;
    WynikReguly *WstawBledy = nullptr;
    TBlady *BledyOnline = nullptr;
    QHash<QString, ZrodloSkryptu *> zrodla;
    QList<ZapytanieSkryptu *> zapytania;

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
    auto zapytanie = [&](const char *nazwa, const char *sql, bool naDbi) {
        s.zapytania.append(new ZapytanieSkryptu(QString::fromLatin1(nazwa), QString::fromUtf8(sql),
                                                naDbi ? std::function<db::Database *()>(bazaDbi)
                                                      : std::function<db::Database *()>(bazaDb),
                                                bufor, this));
    };
    // The lookups of the scripts.
    zapytanie("Dzialy", "SELECT * FROM S_DZIAL WHERE DZIAL = :Symbol_dzialu AND DPOCZ <= :Data1 AND DKON >= :Data1",
              false);
    zapytanie("Rozdzialy",
              "SELECT * FROM S_ROZDZ WHERE DZIAL = :Symbol_dzialu AND ROZDZIAL = :Symbol_rozdzialu AND DPOCZ <= :Data1 "
              "AND DKON >= :Data1",
              false);
    zapytanie("Paragr_D", "SELECT * FROM S_PARD WHERE PAR = :Paragraf AND DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW",
              false);
    zapytanie("Paragr_W", "SELECT * FROM S_PARW WHERE PAR = :Paragraf AND DPOCZ <= :Data1 AND DKON >= :Data1 AND GPW LIKE :GPW",
              false);
    // The fourth digits of revenue and expenditure paragraphs (no validity dates).
    zapytanie("Paragr_D4", "SELECT * FROM S_PARD4 WHERE PAR4 = :Par4", false);
    zapytanie("Paragr_W4", "SELECT * FROM S_PARW4 WHERE PAR4 = :Par4", false);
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

} // namespace

bool TDataModule1JB::SprawdzFormularz(int IdSpraw, const QString &Formularz, const QString &TypJst, const QString &Kto,
                                      const QString &PlikSkryptu, int IdJst, int IdJb)
{
    Stan &s = *stan_;
    s.blad.clear();
    ++s.przebieg;
    s.formularz = Formularz;
    s.licznik = 0;
    for (const char *p : {"CountB", "CountO", "CountI"})
        s.SystemTable->ustaw(QString::fromLatin1(p), 0);

    db::Database *bdb = s.DB_JB();
    db::Database *bdbi = s.DBi_JB();
    if (!bdb || !bdbi) {
        s.blad = QStringLiteral("Brak połączenia z bazą danych.");
        return false;
    }

    // The rule scripts, read and compiled once per module life; a failure, or
    // a run of theirs that was interrupted, leaves them to be read and
    // compiled again at the next run.
    if (!s.skryptyWczytane || !s.RAI2Fm1.Skompilowany() || !s.RAI2Fm3.Skompilowany()) {
        try {
            const QString tekst1 = czytajPlik(PlikSkryptu);
            const QString rodzina = QFileInfo(PlikSkryptu).absolutePath() + QLatin1Char('/') + kSkryptRodziny;
            const QString tekst3 = QFile::exists(rodzina) ? czytajPlik(rodzina) : QString();
            s.RAI2Fm1.UstawZrodlo(tekst1, QFileInfo(PlikSkryptu).fileName());
            s.RAI2Fm3.UstawZrodlo(tekst3, kSkryptRodziny);
            s.RAI2Fm1.Kompiluj();
            s.RAI2Fm3.Kompiluj();
            s.skryptyWczytane = true;
        } catch (const std::exception &) {
            s.blad = QStringLiteral("Wystąpił błąd w kompilacji funkcji!\n") + ZDutils::TekstWyjatku();
            return false;
        }
    }

    // The context record.
    const TStanSesji &sesja = StanSesji();
    const QDate dataKw = uOkresy::DzienPoKoncuOkresu(s.okres.ROK, s.okres.OKRES);
    RekordSkryptu &ctx = *s.SystemTable;
    ctx.Wyczysc();
    ctx.ustaw(QStringLiteral("ROK"), s.okres.ROK);
    ctx.ustaw(QStringLiteral("Kwartal"), s.okres.OKRES);
    ctx.ustaw(QStringLiteral("Sprawozd"), TypJst);
    ctx.ustaw(QStringLiteral("DataKw"), dataKw);
    ctx.ustaw(QStringLiteral("IdSpraw"), IdSpraw);
    ctx.ustaw(QStringLiteral("id_JB"), IdJb != 0 ? IdJb : sesja.ID_JB);
    ctx.ustaw(QStringLiteral("ID_JST"), IdJst != 0 ? IdJst : sesja.ID_JST);
    ctx.ustaw(QStringLiteral("DbPath"), folderBazy(bdb));
    ctx.ustaw(QStringLiteral("DbiPath"), folderBazy(bdbi));
    for (const char *p : {"CountB", "CountO", "CountI"})
        ctx.ustaw(QString::fromLatin1(p), 0);

    try {
        // The findings and counts are replaced together or not at all; the
        // rules are read in the same transaction (on the server a statement
        // outside one is a transaction of its own).
        TransakcjaSprawozdan transakcja(bdbi);
        // The rules in force on the day after the period's end.
        const QString kolumny = QStringLiteral(
            "TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, TYP, PRZEKAZ, ZRODLO");
        const QString warunek = QStringLiteral(
            " WHERE TYPSPR = :Formularz AND SPRAWOZDAN LIKE :Sprawozdanie AND POLE <> 'SPR' AND DPOCZ <= :Data1 "
            "AND DKON >= :Data1");
        db::Statement BledyZapForm(*bdb, QStringLiteral("SELECT ") + kolumny + QStringLiteral(" FROM JBS_BLEDY") + warunek
                                            + QStringLiteral(" UNION SELECT ") + kolumny
                                            + QStringLiteral(" FROM JBS_BLEDYPL") + warunek
                                            + QStringLiteral(" ORDER BY 5, 3"));
        BledyZapForm.bind(QStringLiteral("Formularz"), Formularz)
            .bind(QStringLiteral("Sprawozdanie"), QStringLiteral("%") + TypJst + QStringLiteral("%"))
            .bind(QStringLiteral("Data1"), dataKw)
            .exec();
        QList<Regula> reguly;
        while (BledyZapForm.next()) {
            Regula r;
            r.TYPSPR = BledyZapForm.value(0).toString().trimmed();
            r.POLE = BledyZapForm.value(1).toString().trimmed();
            r.KOLEJN = BledyZapForm.value(2).toInt();
            r.FUNKCJA = BledyZapForm.value(3).toString();
            r.POLEOPIS = BledyZapForm.value(4).toString().trimmed();
            r.TRESC = BledyZapForm.value(5).toString();
            r.WYRAZENIE = BledyZapForm.value(6).toString();
            r.TYP = BledyZapForm.value(7).toString().trimmed();
            r.PRZEKAZ = BledyZapForm.value(8).toString().trimmed();
            r.ZRODLO = BledyZapForm.value(9).toString().trimmed();
            reguly.append(r);
        }

        const QString zrodloWierszy = ::zrodloWierszy(Formularz, s.okres);
        if (!JestTypemCalosci(Formularz) && zrodloWierszy.isEmpty())
            return true;   // a type without a mode: its findings and counts stay

        // Statements of the run.
        const QString tabela = s.bufor ? QStringLiteral("BUF_JBBLEDY") : QStringLiteral("JBBLEDY");
        const QString warunekBufora = s.bufor ? QStringLiteral(" AND BUF_ID = :BUF_ID") : QString();
        // Prepared at the first finding: most runs find nothing.
        std::unique_ptr<db::Statement> wstawBlad;
        const QString sqlWstawBlad = QStringLiteral("INSERT INTO ") + tabela
                      + (s.bufor ? QStringLiteral(" (BUF_ID, ") : QStringLiteral(" ("))
                      + QStringLiteral("FORM, POLE, KOLEJN, IDSPRAW, TSTAMP, ALGORYTM, OPIS, ROZNICA, LEWA, PRAWA, "
                                       "OPERATOR, STATUS, DZIAL, ROZDZIAL, PAR, KTO, ZRODLO, PRZEKAZ, POLEOPIS, FUNKCJA, TYP) VALUES (")
                      + (s.bufor ? QStringLiteral(":BUF_ID, ") : QString())
                      + QStringLiteral(":Form, :Pole, :Kolejn, :IdSpraw, :TStamp, :Algorytm, :Opis, :Roznica, :Lewa, "
                                       ":Prawa, :Operator, :Status, :Dzial, :Rozdzial, :Par, :Kto, :zrodlo, :Przekaz, "
                                       ":PoleOpis, :funkcja, :typ)");
        // The duplicate test of classification findings: one text per pattern of
        // empty classification parts (an empty part is stored as NULL).
        QHash<int, std::shared_ptr<db::Statement>> czyBledy;
        auto czyBlad = [&](const QString &dzial, const QString &rozdzial, const QString &par) -> db::Statement & {
            const int wzor = (dzial.isEmpty() ? 1 : 0) | (rozdzial.isEmpty() ? 2 : 0) | (par.isEmpty() ? 4 : 0);
            auto &st = czyBledy[wzor];
            if (!st) {
                QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                              + QStringLiteral(" WHERE IDSPRAW = :IdSpraw AND FORM = :Form AND FUNKCJA = :funkcja AND POLE = :Pole");
                sql += dzial.isEmpty() ? QStringLiteral(" AND DZIAL IS NULL") : QStringLiteral(" AND DZIAL = :Dzial");
                sql += rozdzial.isEmpty() ? QStringLiteral(" AND ROZDZIAL IS NULL") : QStringLiteral(" AND ROZDZIAL = :Rozdzial");
                sql += par.isEmpty() ? QStringLiteral(" AND PAR IS NULL") : QStringLiteral(" AND PAR = :Paragraf");
                st = std::make_shared<db::Statement>(*bdbi, sql + warunekBufora);
            }
            return *st;
        };

        db::Statement SkasujBledy(*bdbi, QStringLiteral("DELETE FROM ") + tabela
                                            + QStringLiteral(" WHERE IDSPRAW = :IdSpraw") + warunekBufora);
        SkasujBledy.bind(QStringLiteral("IdSpraw"), IdSpraw);
        if (s.bufor)
            SkasujBledy.bind(QStringLiteral("BUF_ID"), s.bufId);

        const QDateTime teraz = QDateTime::currentDateTime();
        auto wstaw = [&](const Regula &r, int idSpraw, double lewa, double prawa, double roznica, const QString &op,
                         const QString &status, const QString &dzial, const QString &rozdzial, const QString &par,
                         const QString &opis, const QString &zrodlo) {
            if (!wstawBlad)
                wstawBlad = std::make_unique<db::Statement>(*bdbi, sqlWstawBlad);
            db::Statement &w = *wstawBlad;
            w.clearBindings();
            if (s.bufor)
                w.bind(QStringLiteral("BUF_ID"), s.bufId);
            // Texts cut to the columns' widths: the server refuses longer ones.
            auto t = [](const QString &v, int n) { return tekstLubNull(v.left(n)); };
            w.bind(QStringLiteral("Form"), t(r.TYPSPR, 4))
                .bind(QStringLiteral("Pole"), t(r.POLE, 60))
                .bind(QStringLiteral("Kolejn"), r.KOLEJN)
                .bind(QStringLiteral("IdSpraw"), idSpraw)
                .bind(QStringLiteral("TStamp"), teraz)
                .bind(QStringLiteral("Algorytm"), t(r.WYRAZENIE, 1000))
                .bind(QStringLiteral("Opis"), t(opis, 2000))
                .bind(QStringLiteral("Roznica"), roznica)
                .bind(QStringLiteral("Lewa"), lewa)
                .bind(QStringLiteral("Prawa"), prawa)
                .bind(QStringLiteral("Operator"), t(op, 10))
                .bind(QStringLiteral("Status"), t(status, 10))
                .bind(QStringLiteral("Dzial"), t(dzial, 3))
                .bind(QStringLiteral("Rozdzial"), t(rozdzial, 5))
                .bind(QStringLiteral("Par"), t(par, 7))
                .bind(QStringLiteral("Kto"), t(Kto, 40))
                .bind(QStringLiteral("zrodlo"), t(zrodlo, 255))
                .bind(QStringLiteral("Przekaz"), t(r.PRZEKAZ, 1))
                .bind(QStringLiteral("PoleOpis"), t(r.POLEOPIS, 255))
                .bind(QStringLiteral("funkcja"), t(r.FUNKCJA, 100))
                .bind(QStringLiteral("typ"), t(r.TYP, 1));
            w.execute();
        };

        auto wpiszIlosci = [&] {
            const QString naglowki = s.bufor ? QStringLiteral("BUF_JBSPRAWOZD") : QStringLiteral("JBSPRAWOZD");
            const QString gdzie = QStringLiteral(" WHERE IDSPRAW = :Id AND TYPSPR = :Typ") + warunekBufora;
            const int countB = ctx.liczba(QStringLiteral("CountB")), countO = ctx.liczba(QStringLiteral("CountO")),
                      countI = ctx.liczba(QStringLiteral("CountI"));
            auto naReport = [&](db::Statement &st) {
                st.bind(QStringLiteral("Id"), IdSpraw).bind(QStringLiteral("Typ"), Formularz);
                if (s.bufor)
                    st.bind(QStringLiteral("BUF_ID"), s.bufId);
            };
            // Counts that stand as they are stay unwritten (a run without
            // changes then writes nothing the server would have to commit).
            db::Statement Stare_ilosci(*bdbi, QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM ") + naglowki + gdzie);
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
            db::Statement Wstaw_ilosci(*bdbi, QStringLiteral("UPDATE ") + naglowki
                                                  + QStringLiteral(" SET COUNTB = :CountB, COUNTO = :CountO, COUNTI = :CountI")
                                                  + gdzie);
            Wstaw_ilosci.bind(QStringLiteral("CountB"), countB)
                .bind(QStringLiteral("CountO"), countO)
                .bind(QStringLiteral("CountI"), countI);
            naReport(Wstaw_ilosci);
            Wstaw_ilosci.execute();
        };

        if (JestTypemCalosci(Formularz)) {
            // ---- whole form: each rule leaves its findings in WstawBledy -------------------
            SkasujBledy.execute();
            s.ustawPasek(reguly.size());
            // Rules that compare two columns of every row are worked out
            // without the script engine (PorownanieKolumn.h), with the same findings.
            if (s.tekstPorownan1 != s.RAI2Fm1.Zrodlo()) {
                s.tekstPorownan1 = s.RAI2Fm1.Zrodlo();
                s.porownania1 = PorownaniaKolumn::Rozpoznaj(s.tekstPorownan1);
            }
            if (s.tekstPorownan3 != s.RAI2Fm3.Zrodlo()) {
                s.tekstPorownan3 = s.RAI2Fm3.Zrodlo();
                s.porownania3 = PorownaniaKolumn::Rozpoznaj(s.tekstPorownan3);
            }
            PorownaniaKolumn::Pamiec kwotyPrzebiegu;
            const QVariant idSprawKontekstu = ctx.pole(QStringLiteral("IdSpraw"));
            auto bezSkryptu = [&](const Regula &r, bool w1, bool w3, QList<QVariantMap> &wyniki) {
                if (w1 == w3)
                    return false;
                const QHash<QString, PorownanieKolumn> &porownania = w1 ? s.porownania1 : s.porownania3;
                const auto p = porownania.constFind(r.FUNKCJA);
                if (p == porownania.cend())
                    return false;
                ZrodloSkryptu *z = s.zrodla.value(p->zrodlo.toUpper());
                if (!z || z->objectName() != p->zrodlo || z->Pusty())
                    return false;
                return PorownaniaKolumn::Sprawdz(*p, *z->Dane(), idSprawKontekstu, kwotyPrzebiegu, wyniki);
            };
            for (const Regula &r : std::as_const(reguly)) {
                const bool w1 = s.RAI2Fm1.MaFunkcje(r.FUNKCJA);
                const bool w3 = s.RAI2Fm3.MaFunkcje(r.FUNKCJA);
                if (!w1 && !w3)
                    continue;
                s.krokPaska();
                s.WstawBledy->Wyczysc();
                try {
                    QList<QVariantMap> wyniki;
                    const QString tekst = bezSkryptu(r, w1, w3, wyniki) ? QString() : [&] {
                        if (w1)
                            s.RAI2Fm1.Wywolaj(r.FUNKCJA);
                        if (w3)
                            s.RAI2Fm3.Wywolaj(r.FUNKCJA);
                        for (const QVariant &v : s.WstawBledy->Wiersze())
                            wyniki.append(v.toMap());
                        return s.WstawBledy->SQL().trimmed();
                    }();
                    if (!tekst.isEmpty()) {
                        const QString sql = ZapytanieWyniku::DoOdczytu(tekst);
                        if (sql.isEmpty())
                            throw EAbstractError(QStringLiteral("Zapytanie wyniku musi być jednym poleceniem SELECT."));
                        db::Statement zap(*bdbi, s.bufor ? uBufor::BufferizeSql(sql) : sql);
                        for (const QString &p : zap.parameterNames())
                            zap.bind(p, ctx.pole(p));
                        zap.exec();
                        const auto &kol = zap.columns();
                        while (zap.next()) {
                            QVariantMap w;
                            for (int i = 0; i < kol.size(); ++i)
                                w.insert(kol.at(i).name.toUpper(), zap.value(i));
                            wyniki.append(w);
                        }
                    }
                    if (wyniki.isEmpty())
                        continue;
                    s.licz(r.TYP, int(wyniki.size()), false);
                    for (const QVariantMap &w : std::as_const(wyniki)) {
                        const double lewa = w.value(QStringLiteral("LEWA")).toDouble();
                        const double prawa = w.value(QStringLiteral("PRAWA")).toDouble();
                        QString opis = r.TRESC;
                        if (w.contains(QStringLiteral("OPISE")))
                            opis += QLatin1Char(' ') + w.value(QStringLiteral("OPISE")).toString().trimmed();
                        wstaw(r, w.value(QStringLiteral("IDSPRAW")).toInt(), lewa, prawa, naKwote(lewa - prawa),
                              w.value(QStringLiteral("OPERATOR")).toString().trimmed(),
                              w.value(QStringLiteral("STATUS")).toString().trimmed(),
                              w.value(QStringLiteral("DZIAL")).toString().trimmed(),
                              w.value(QStringLiteral("ROZDZIAL")).toString().trimmed(),
                              w.value(QStringLiteral("PAR")).toString().trimmed(), opis, r.ZRODLO);
                    }
                } catch (const std::exception &) {
                    throw EAbstractError(QStringLiteral("Błąd w kompilacji funkcji ") + r.FUNKCJA + QStringLiteral(": ")
                                         + ZDutils::TekstWyjatku());
                }
            }
            wpiszIlosci();
            transakcja.zatwierdz();
            s.WstawBledy->Wyczysc();
            return true;
        }

        // ---- rows: every rule on every row of the report ----------------------------------------
        ZrodloSkryptu *zrodlo = s.zrodla.value(zrodloWierszy.toUpper());
        db::DataSet *dane = zrodlo ? zrodlo->Dane() : nullptr;
        const bool saDane = dane && dane->active();
        QString staryFiltr;
        bool staryFiltrowany = false;
        if (saDane) {
            staryFiltr = dane->filter();
            staryFiltrowany = dane->filtered();
            dane->setFiltered(false);
            const QString rok = (Formularz == QLatin1String("PRBN") || Formularz == QLatin1String("PRBZ"))
                                    ? QStringLiteral("20") + s.okres.ROK
                                    : s.okres.ROK;
            dane->setFilter(QStringLiteral("IdSpraw='%1' and ROK='%2' and Kwartal='%3'").arg(IdSpraw).arg(rok, s.okres.OKRES));
            dane->setFiltered(true);
        }
        struct PrzywrocFiltr {
            db::DataSet *dane;
            QString filtr;
            bool filtrowany;
            ~PrzywrocFiltr()
            {
                if (dane) {
                    dane->setFiltered(false);
                    dane->setFilter(filtr);
                    dane->setFiltered(filtrowany);
                }
            }
        } przywroc{saDane ? dane : nullptr, staryFiltr, staryFiltrowany};

        SkasujBledy.execute();
        auto wywolajKraniec = [&](const QString &nazwa) {
            QJSValue odp;
            bool byla = false;
            if (s.RAI2Fm1.MaFunkcje(nazwa)) {
                odp = s.RAI2Fm1.Wywolaj(nazwa);
                byla = true;
            }
            if (s.RAI2Fm3.MaFunkcje(nazwa)) {
                odp = s.RAI2Fm3.Wywolaj(nazwa);
                byla = true;
            }
            if (byla && !odp.isUndefined() && !odp.isNull() && odp.toString().toUpper() == QLatin1String("BLAD"))
                ++s.licznik;
        };
        wywolajKraniec(QStringLiteral("START_") + Formularz);

        const int wierszy = saDane ? dane->recordCount() : 0;
        s.ustawPasek(wierszy * int(reguly.size()));
        // The functions of the rules, looked up once.
        struct Wywolanie {
            const Regula *r;
            QString nazwa;
            bool w1, w3;
        };
        QList<Wywolanie> wywolania;
        for (const Regula &r : std::as_const(reguly)) {
            Wywolanie w{&r, r.FUNKCJA.trimmed(), false, false};
            if (!w.nazwa.isEmpty()) {
                w.w1 = s.RAI2Fm1.MaFunkcje(w.nazwa);
                w.w3 = s.RAI2Fm3.MaFunkcje(w.nazwa);
            }
            wywolania.append(w);
        }
        QJSValueList arg1, arg3;
        if (s.RAI2Fm1.Skompilowany())
            arg1 << QJSValue(QStringLiteral(" "));
        if (s.RAI2Fm3.Skompilowany())
            arg3 << QJSValue(QStringLiteral(" "));

        if (saDane) {
            dane->first();
            // A finding of a row rule: "left#right#relation#source".
            auto obsluzOdpowiedz = [&](const Wywolanie &w, const QJSValue &odp) {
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
                RekordSkryptu &tw = *s.Tabela_Wyniki;
                const QString status = tw.pole(QStringLiteral("status")).isNull()
                                           ? QString()
                                           : tw.pole(QStringLiteral("status")).toString();
                const QString dzial = tw.pole(QStringLiteral("Dzial")).toString().trimmed().left(3);
                const QString rozdzial = tw.pole(QStringLiteral("Rozdzial")).toString().trimmed().left(5);
                const QString par = tw.pole(QStringLiteral("Paragraf")).toString().trimmed().left(7);
                s.licz(r.TYP, 1, true);
                if (tw.pole(QStringLiteral("CzyDRPar")).toBool())
                    tw.Wyczysc();

                bool zapisz = true;
                const QString pole = r.POLE.toUpper();
                if (pole == QLatin1String("DZIAL") || pole == QLatin1String("ROZDZ")) {
                    db::Statement &c = czyBlad(dzial, rozdzial, par);
                    c.clearBindings();
                    c.bind(QStringLiteral("IdSpraw"), IdSpraw)
                        .bind(QStringLiteral("Form"), r.TYPSPR)
                        .bind(QStringLiteral("funkcja"), r.FUNKCJA)
                        .bind(QStringLiteral("Pole"), r.POLE);
                    if (!dzial.isEmpty())
                        c.bind(QStringLiteral("Dzial"), dzial);
                    if (!rozdzial.isEmpty())
                        c.bind(QStringLiteral("Rozdzial"), rozdzial);
                    if (!par.isEmpty())
                        c.bind(QStringLiteral("Paragraf"), par);
                    if (s.bufor)
                        c.bind(QStringLiteral("BUF_ID"), s.bufId);
                    zapisz = c.scalar().toInt() == 0;
                }
                if (zapisz)
                    wstaw(r, IdSpraw, lewa, prawa, naKwote(std::fabs(prawa) - std::fabs(lewa)), relacja, status, dzial,
                          rozdzial, par, r.TRESC, zrodloBledu);
                return false;
            };
            while (!dane->eof()) {
                bool wierszDobry = true;
                // The rules of the row in their order. A run of rules that
                // only one script has goes to that script in one exchange,
                // which stops at the first finding: the program stores it
                // before the next rule runs, as if called one by one.
                for (int i = 0; i < wywolania.size();) {
                    const Wywolanie &w = wywolania.at(i);
                    auto wolany = [](const Wywolanie &x) {
                        return !x.nazwa.isEmpty() && (x.w1 || x.w3) && x.nazwa.left(5).toUpper() != QLatin1String("START");
                    };
                    if (!wolany(w)) {
                        if (!w.nazwa.isEmpty())
                            s.krokPaska();
                        ++i;
                        continue;
                    }
                    // The row goes with the call: the script reads its fields
                    // without calling back for each.
                    const QVariantMap biezace{{zrodlo->objectName(), zrodlo->BiezacyWiersz()}};
                    if (w.w1 && w.w3) {
                        s.krokPaska();
                        QJSValue odp = s.RAI2Fm1.Wywolaj(w.nazwa, arg1, biezace);
                        odp = s.RAI2Fm3.Wywolaj(w.nazwa, arg3, {{zrodlo->objectName(), zrodlo->BiezacyWiersz()}});
                        wierszDobry = obsluzOdpowiedz(w, odp) && wierszDobry;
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
                    const QList<QJSValue> odpowiedzi = (w.w1 ? s.RAI2Fm1 : s.RAI2Fm3)
                                                           .WywolajKolejno(nazwy, w.w1 ? arg1 : arg3, biezace);
                    int k = 0;
                    for (; i < koniec && k < odpowiedzi.size(); ++i) {
                        const Wywolanie &x = wywolania.at(i);
                        if (!x.nazwa.isEmpty())
                            s.krokPaska();
                        if (wolany(x))
                            wierszDobry = obsluzOdpowiedz(x, odpowiedzi.at(k++)) && wierszDobry;
                    }
                }
                if (!wierszDobry)
                    ++s.licznik;
                dane->next();
            }
        } else {
            // No rows bound: the rules have nothing to check.
        }

        wywolajKraniec(QStringLiteral("KONIEC_") + Formularz);
        wpiszIlosci();
        transakcja.zatwierdz();
        return s.licznik == 0;
    } catch (const std::exception &) {
        // The transaction was rolled back: the report's earlier findings and
        // counts stand, and the run answers that it failed.
        s.blad = ZDutils::TekstWyjatku();
        if (s.blad.isEmpty())
            s.blad = QStringLiteral("Weryfikacja nie powiodła się.");
        return false;
    }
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
    return s.RAI2Fm2.Wywolaj(nazwa, {QJSValue(QStringLiteral(" "))}).toBool();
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

QVariantList TDataModule1JB::WierszeSprawozdania(const QString &typ)
{
    Stan &s = *stan_;
    db::Database *dbi = s.DBi_JB();
    const QString tabela = TabelaTypu(typ, s.okres);
    if (!dbi || tabela.isEmpty())
        throw EAbstractError(QStringLiteral("WierszeSprawozdania: nieznany typ sprawozdania ") + typ);
    const int id = typ.compare(s.formularz, Qt::CaseInsensitive) == 0 ? s.SystemTable->liczba(QStringLiteral("IdSpraw"))
                                                                      : IdAktualnego(typ);
    QVariantList wynik;
    if (id == 0)
        return wynik;
    const QString t = s.bufor ? QStringLiteral("BUF_") + tabela : tabela;
    const QString sql = typ.compare(QLatin1String("BILJ"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("SELECT B.*, S.NAZWA FROM ") + t
                                  + QStringLiteral(" B LEFT JOIN S_BILANSPOZ S ON S.ID_S_BILPOZ = B.ID_S_BILPOZ WHERE B.IDSPRAW = ?")
                                  + (s.bufor ? QStringLiteral(" AND B.BUF_ID = ?") : QString())
                            : QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE IDSPRAW = ?")
                                  + (s.bufor ? QStringLiteral(" AND BUF_ID = ?") : QString());
    db::Statement q(*dbi, sql);
    q.bind(0, id);
    if (s.bufor)
        q.bind(1, s.bufId);
    q.exec();
    const auto &kol = q.columns();
    while (q.next()) {
        QVariantMap w;
        for (int i = 0; i < kol.size(); ++i) {
            QVariant v = q.value(i);
            if (v.metaType().id() == QMetaType::QString)
                v = v.toString().trimmed();
            else if (v.metaType().id() == QMetaType::QDate)
                v = v.toDate().toString(Qt::ISODate);
            else if (v.metaType().id() == QMetaType::QDateTime)
                v = v.toDateTime().toString(Qt::ISODate);
            w.insert(kol.at(i).name.toUpper(), v);
        }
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
} // namespace bladDMJB
