#include "import/archiwum/DaneKontrolne.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "import/bufor/KluczJednostki.h"

#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Field.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/db/TableMaintenance.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>
#include <algorithm>
#include <utility>
#include <vector>

namespace import {

namespace {

// The quarter digit and the second period code of the period tables for a
// period code ("A".."L" a month).
bool okresTabel(const QString &okres, QString &kwartal, int &okres2)
{
    return !okres.isEmpty() && uOkresy::KwartalZMiesiaca(okres, kwartal, okres2);
}

QString t(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

namespace {

std::optional<JstPliku> pierwszaJst(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    try {
        const QList<QVariantList> w = db::selectRows(baza, sql, wartosci);
        if (w.isEmpty())
            return std::nullopt;
        const QVariantList &r = w.front();
        return JstPliku{r.at(0).toInt(), t(r.at(1)), t(r.at(2)), t(r.at(3)), t(r.at(4)), t(r.at(5)), t(r.at(6))};
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::optional<JstPliku> JednostkiImportu::jst(const QString &warunek, const QString &rok, const QString &okres,
                                              const QVariantList &wartosci)
{
    QString kwartal;
    int okres2 = 0;
    if (!okresTabel(okres, kwartal, okres2))
        return std::nullopt;
    return pierwszaJst(m_baza,
                       QStringLiteral("SELECT ID_JST, WK, PK, GK, GT, PT, ZWK FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND %1 "
                                      "ORDER BY ID_JST, ID_JB")
                           .arg(warunek),
                       QVariantList{rok, kwartal, okres2} + wartosci);
}

std::optional<JstPliku> JednostkiImportu::jstDowolnegoOkresu(const QString &warunek, const QVariantList &wartosci)
{
    return pierwszaJst(m_baza,
                       QStringLiteral("SELECT ID_JST, WK, PK, GK, GT, PT, ZWK FROM JBOBS WHERE %1 AND GT IS NOT NULL AND GT<>'' "
                                      "ORDER BY ROK DESC, OKRES DESC, OKRES2 DESC, ID_JST, ID_JB")
                           .arg(warunek),
                       wartosci);
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgKodowWDowolnymOkresie(const QString &gk, const QString &pk, const QString &wk)
{
    return jstDowolnegoOkresu(QStringLiteral("WK=? AND PK=? AND GK=?"), {wk, pk, gk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgZwkWDowolnymOkresie(const QString &zwk, const QString &wk)
{
    return jstDowolnegoOkresu(QStringLiteral("WK=? AND ZWK=?"), {wk, QStringLiteral("0") + zwk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgKodow(const QString &rok, const QString &okres, const QString &gk,
                                                           const QString &pk, const QString &wk)
{
    return jst(QStringLiteral("WK=? AND PK=? AND GK=?"), rok, okres, {wk, pk, gk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgZwk(const QString &rok, const QString &okres, const QString &zwk,
                                                         const QString &wk)
{
    return jst(QStringLiteral("WK=? AND ZWK=?"), rok, okres, {wk, QStringLiteral("0") + zwk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstPRB(const QString &rok, const QString &okres, const QString &kod)
{
    if (kod.size() != 9)
        return std::nullopt;
    try {
        QVariant id;
        if (kod.front() == QLatin1Char('G') || kod.front() == QLatin1Char('g'))
            id = db::scalar(m_baza, QStringLiteral("SELECT ID_JST FROM JSTOBS WHERE WK=? AND PK=? AND GK=? AND GT=?"),
                            {kod.mid(2, 2), kod.mid(4, 2), kod.mid(6, 2), kod.mid(8, 1)});
        else
            id = db::scalar(m_baza, QStringLiteral("SELECT ID_JST FROM JSTDOP WHERE REGON=?"), {kod});
        if (!id.isValid() || id.isNull())
            return std::nullopt;
        return jst(QStringLiteral("ID_JST=?"), rok, okres, {id.toInt()});
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<int> JednostkiImportu::ZnajdzJednostkeRegon(const QString &rok, const QString &okres, const QString &regon,
                                                          const QString &regon2)
{
    QString kwartal;
    int okres2 = 0;
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    if (!okresTabel(okres, kwartal, okres2) || !koniec.isValid())
        return std::nullopt;
    try {
        const QList<QVariantList> jednostki = db::selectRows(
            m_baza,
            QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND REGON=? AND ")
                + WarunekRegon2(QStringLiteral("REGON_2")) + QStringLiteral(" ORDER BY ID_JB"),
            {rok, kwartal, okres2, regon, Regon2(regon2)});
        if (jednostki.isEmpty())
            return std::nullopt;
        const int idJb = jednostki.front().at(0).toInt();
        const QVariant wersja = db::scalar(
            m_baza, QStringLiteral("SELECT ID_JB FROM JBDOP WHERE DPOCZ<=? AND DKON>=? AND ID_JB=?"), {koniec, koniec, idJb});
        if (!wersja.isValid() || wersja.isNull())
            return std::nullopt;
        return wersja.toInt();
    } catch (...) {
        return std::nullopt;
    }
}

bool JednostkiImportu::JestOkres(const QString &rok, const QString &okres)
{
    QString kwartal;
    int okres2 = 0;
    if (!okresTabel(okres, kwartal, okres2))
        return false;
    try {
        return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE ROK=? AND OKRES=? AND OKRES2=?"),
                          {rok, kwartal, okres2})
                   .toInt()
               > 0;
    } catch (...) {
        return false;
    }
}

bool JednostkiImportu::JestJst(const QString &wk, const QString &pk, const QString &gk)
{
    try {
        return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE WK=? AND PK=? AND GK=?"), {wk, pk, gk})
                   .toInt()
               > 0;
    } catch (...) {
        return false;
    }
}

QString JednostkiImportu::NazwaJst(const QString &wk, const QString &pk, const QString &zwk, const QString &gt,
                                   const QString &gk)
{
    QString sql = QStringLiteral("SELECT NAZWA, TYPJST FROM S_JSTWYK WHERE WK=?");
    QVariantList w{wk};
    const std::pair<const char *, QString> dalsze[] = {{"PK", pk}, {"GK", gk}, {"GT", gt}, {"ZWK", zwk}};
    for (const auto &[kolumna, wartosc] : dalsze)
        if (!wartosc.isEmpty()) {
            sql += QStringLiteral(" AND %1=?").arg(QLatin1String(kolumna));
            w << wartosc;
        }
    try {
        const QList<QVariantList> wiersze = db::selectRows(m_baza, sql, w);
        if (wiersze.size() != 1)
            return {};
        QString nazwa = t(wiersze.front().at(0));
        const QString typ = t(wiersze.front().at(1));
        if (typ == QLatin1String("G"))
            nazwa += QStringLiteral(" - gmina");
        else if (typ == QLatin1String("M"))
            nazwa += QStringLiteral(" - miasto na prawach powiatu");
        else if (typ == QLatin1String("P"))
            nazwa += QStringLiteral(" - powiat");
        else if (typ == QLatin1String("W"))
            nazwa += QStringLiteral(" - województwo samorządowe");
        else if (typ == QLatin1String("Z"))
            nazwa += QStringLiteral(" - związek JST");
        return nazwa;
    } catch (...) {
        return {};
    }
}

namespace {

// The member's codes, source, year and period, in this order.
const QStringList &poleKontr()
{
    static const QStringList pola = {QStringLiteral("WK"), QStringLiteral("PK"), QStringLiteral("GK"), QStringLiteral("GT"),
                                     QStringLiteral("PT"), QStringLiteral("ZRODLO"), QStringLiteral("ROK"),
                                     QStringLiteral("KWARTAL")};
    return pola;
}

// The identifying fields KONTR takes as the member has them.
const QStringList &kodyKontr()
{
    static const QStringList k = poleKontr().mid(0, 6);
    return k;
}

// The columns the load fills itself: a member field of one of these names
// would have nowhere to go.
const QStringList &kolumnyWlasne()
{
    static const QStringList k = {QStringLiteral("IDKONTR"), QStringLiteral("ID_JST"), QStringLiteral("OKRES"), QStringLiteral("OKRES2")};
    return k;
}

// The index of each of the member's codes, source, year and period; a
// member without one of them is refused.
QVector<int> indeksyKodow(const QString &nazwa, const QVector<db::DbfFieldDef> &pola)
{
    QVector<int> k;
    for (const QString &p : poleKontr()) {
        int i = 0;
        while (i < pola.size() && pola.at(i).name.compare(p, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == pola.size())
            throw Exception(QStringLiteral("Plik danych kontrolnych \"%1\" nie ma pola %2.").arg(nazwa, p));
        k << i;
    }
    return k;
}

// Whether the codes of a row are the JST's (each given by its field's index).
template <class Wartosc>
bool wierszJst(const QVector<int> &kody, const KodyJst &jst, Wartosc &&wartosc)
{
    const QString *oczekiwane[] = {&jst.WK, &jst.PK, &jst.GK, &jst.GT, &jst.PT};
    for (int i = 0; i < 5; ++i)
        if (TekstWartosci(wartosc(kody.at(i))) != oczekiwane[i]->trimmed())
            return false;
    return true;
}

// The JST's rows differ by their year and period only: they are ordered by
// these (a source keeps the file's order of its rows).
QString kluczOkresu(const QVector<int> &kody, const QVector<QVariant> &r)
{
    return TekstWartosci(r.at(kody.at(6))) + QChar(0x1F) + TekstWartosci(r.at(kody.at(7)));
}

// A failure of the member's reader told as one of the control data's file.
[[noreturn]] void nieczytelny(const QString &plik, const QString &nazwa, const QString &powod)
{
    QString p = powod;
    const QString przedrostek = QStringLiteral("Nie można odczytać pliku %1. ").arg(QFileInfo(plik).fileName());
    if (p.startsWith(przedrostek))
        p = p.mid(przedrostek.size());
    throw Exception(QStringLiteral("Nie można odczytać pliku danych kontrolnych \"%1\". %2").arg(nazwa, p));
}

} // namespace

CzlonKontr CzytajCzlonKontr(const QString &plik, const KodyJst &jst)
{
    const QString nazwa = QDir::toNativeSeparators(plik);
    if (!QFileInfo::exists(plik))
        throw Exception(QStringLiteral("Nie znaleziono pliku danych kontrolnych \"%1\".").arg(nazwa));
    CzlonKontr wynik;
    try {
        wynik.czlon = CzlonDbf::Czytaj(plik);
    } catch (const Exception &e) {
        nieczytelny(plik, nazwa, e.message());
    }
    const CzlonDbf &c = wynik.czlon;
    const QVector<int> kody = indeksyKodow(nazwa, c.pola());
    try {
        for (int w = 0; w < c.liczbaWierszy(); ++w) {
            const QVector<QVariant> &r = c.wiersz(w);
            if (wierszJst(kody, jst, [&](int k) { return r.at(k); }))
                wynik.wiersze << w;
        }
        // The keys, read once, order the rows.
        std::vector<std::pair<QString, int>> klucze;
        klucze.reserve(size_t(wynik.wiersze.size()));
        for (const int w : std::as_const(wynik.wiersze))
            klucze.emplace_back(kluczOkresu(kody, c.wiersz(w)), w);
        std::stable_sort(klucze.begin(), klucze.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < klucze.size(); ++i)
            wynik.wiersze[qsizetype(i)] = klucze[i].second;
    } catch (const Exception &e) {
        nieczytelny(plik, nazwa, e.message());
    }
    return wynik;
}

PodgladKontr CzytajPodgladKontr(const QString &plik, const KodyJst &jst, int limit)
{
    const QString nazwa = QDir::toNativeSeparators(plik);
    if (!QFileInfo::exists(plik))
        throw Exception(QStringLiteral("Nie znaleziono pliku danych kontrolnych \"%1\".").arg(nazwa));
    PodgladKontr wynik;
    QVector<int> kody;
    // A member without a field the load needs is told as the load tells it.
    struct BrakPola {
        QString komunikat;
    };
    try {
        wynik.pola = CzlonDbf::Przegladaj(
            plik,
            [&](const CzlonDbf::Rekord &r) {
                if (kody.isEmpty()) {
                    try {
                        kody = indeksyKodow(nazwa, r.pola());
                    } catch (const Exception &e) {
                        throw BrakPola{e.message()};
                    }
                }
                return wierszJst(kody, jst, [&](int k) { return r.wartosc(k); });
            },
            [&](qint64, const QVector<QVariant> &w) {
                if (wynik.wiersze.size() >= limit) {
                    wynik.wiecej = true;
                    return false;
                }
                wynik.wiersze << w;
                return true;
            });
    } catch (const BrakPola &b) {
        throw Exception(b.komunikat);
    } catch (const Exception &e) {
        nieczytelny(plik, nazwa, e.message());
    }
    if (kody.isEmpty())
        kody = indeksyKodow(nazwa, wynik.pola);
    std::stable_sort(wynik.wiersze.begin(), wynik.wiersze.end(),
                     [&](const QVector<QVariant> &a, const QVector<QVariant> &b) { return kluczOkresu(kody, a) < kluczOkresu(kody, b); });
    return wynik;
}

bool JestKontrJST(const QString &plik, const KodyJst &jst)
{
    try {
        return !CzytajPodgladKontr(plik, jst, 1).wiersze.isEmpty();
    } catch (...) {
        return false;
    }
}

namespace {

// ---- KONTR's columns and the member's fields ------------------------------------------------

// A column of KONTR as its declaration gives it.
struct TypKolumny {
    enum Rodzaj { Tekst, StalyTekst, Memo, SmallInt, Integer, BigInt, Float, Double, Numeric, Data, Czas, Znacznik, Logiczna, Inny };
    Rodzaj rodzaj = Inny;
    int dlugosc = 0;     // characters of a text (0: not limited), precision of a NUMERIC
    int skala = 0;       // scale of a NUMERIC
    QString tekst;       // the declaration ("VARCHAR(40)")
};

// A declaration either storage gives (SQLite its declaration as written,
// the server the name of its type), read as the statements read it; FLOAT
// and REAL kept apart from DOUBLE PRECISION (the server's FLOAT holds single
// precision).
TypKolumny typKolumny(const QString &deklaracja)
{
    TypKolumny t;
    t.tekst = deklaracja.trimmed();
    bool znany = false;
    const db::FieldDef f = db::fieldOfDeclaredType(QString(), t.tekst, &znany);
    if (!znany)
        return t;
    switch (f.type) {
    case db::FieldType::String: t.rodzaj = TypKolumny::Tekst; t.dlugosc = f.size; break;
    case db::FieldType::FixedChar: t.rodzaj = TypKolumny::StalyTekst; t.dlugosc = f.size; break;
    case db::FieldType::Memo: t.rodzaj = TypKolumny::Memo; break;
    case db::FieldType::SmallInt: t.rodzaj = TypKolumny::SmallInt; break;
    case db::FieldType::Integer: t.rodzaj = TypKolumny::Integer; break;
    case db::FieldType::LargeInt: t.rodzaj = TypKolumny::BigInt; break;
    case db::FieldType::Float:
        t.rodzaj = t.tekst.startsWith(QLatin1String("DOUBLE"), Qt::CaseInsensitive) ? TypKolumny::Double : TypKolumny::Float;
        break;
    case db::FieldType::BCD:
        t.rodzaj = TypKolumny::Numeric;
        t.dlugosc = f.precision;
        t.skala = f.size;
        break;
    case db::FieldType::Date: t.rodzaj = TypKolumny::Data; break;
    case db::FieldType::Time: t.rodzaj = TypKolumny::Czas; break;
    case db::FieldType::DateTime: t.rodzaj = TypKolumny::Znacznik; break;
    case db::FieldType::Boolean: t.rodzaj = TypKolumny::Logiczna; break;
    default: break;
    }
    return t;
}

// The column a value field the table lacks is added as: named and typed as
// the member has it.
TypKolumny kolumnaPola(const db::DbfFieldDef &p)
{
    switch (p.type) {
    case db::FieldType::Float: return typKolumny(QStringLiteral("DOUBLE PRECISION"));
    case db::FieldType::Date: return typKolumny(QStringLiteral("DATE"));
    case db::FieldType::Boolean: return typKolumny(QStringLiteral("CHAR(1)"));
    case db::FieldType::Memo: {
        TypKolumny t = typKolumny(QStringLiteral("TEXT"));
        t.tekst.clear();   // each storage names it its own way
        return t;
    }
    case db::FieldType::String: return typKolumny(QStringLiteral("VARCHAR(%1)").arg(std::max(1, p.width)));
    default:
        // A whole number: as wide as its field allows.
        return typKolumny(p.width < 10 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
    }
}

QString deklaracja(const TypKolumny &t, db::Engine e)
{
    if (t.rodzaj == TypKolumny::Memo && t.tekst.isEmpty())
        return e == db::Engine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("BLOB SUB_TYPE TEXT");
    return t.tekst;
}

// The field as the member declares it ("N(15,2)", "C(40)", "D").
QString opisPola(const db::DbfFieldDef &p)
{
    const QString typ(QLatin1Char(p.nativeType ? p.nativeType : 'C'));
    if (p.nativeType == 'C')
        return QStringLiteral("C(%1)").arg(p.width);
    if (p.nativeType == 'N' || p.nativeType == 'F')
        return QStringLiteral("%1(%2,%3)").arg(typ).arg(p.width).arg(p.decimals);
    return typ;
}

// What an existing column makes of a field: it holds every value the field
// may give as it is (nothing to do), it must be widened to `poszerzenie`
// first (to a type both storages change it to keeping every stored value:
// the server changes neither BIGINT nor NUMERIC into DOUBLE PRECISION nor
// any type into a memo), or it cannot hold them (`pasuje` false).
struct Dopasowanie {
    bool pasuje = true;
    QString poszerzenie;
};

Dopasowanie dopasuj(const db::DbfFieldDef &p, const TypKolumny &k)
{
    const auto nie = Dopasowanie{false, {}};
    const auto tak = Dopasowanie{};
    const auto szerzej = [](const QString &typ) { return Dopasowanie{true, typ}; };
    switch (p.nativeType) {
    case 'C':
        if (k.rodzaj == TypKolumny::Memo)
            return tak;
        if (k.rodzaj == TypKolumny::Tekst || k.rodzaj == TypKolumny::StalyTekst) {
            if (k.dlugosc <= 0 || k.dlugosc >= p.width)
                return tak;
            return szerzej(QStringLiteral("%1(%2)").arg(k.rodzaj == TypKolumny::Tekst ? QStringLiteral("VARCHAR") : QStringLiteral("CHAR"))
                               .arg(p.width));
        }
        return nie;
    case 'M':
        return k.rodzaj == TypKolumny::Memo ? tak : nie;
    case 'L':
        // "T" or "N".
        return k.rodzaj == TypKolumny::Memo || k.rodzaj == TypKolumny::Tekst || k.rodzaj == TypKolumny::StalyTekst ? tak : nie;
    case 'D':
        return k.rodzaj == TypKolumny::Data || k.rodzaj == TypKolumny::Znacznik ? tak : nie;
    case 'N':
    case 'F':
        break;
    default:
        return nie;
    }
    const bool calkowite = p.type == db::FieldType::Integer || p.type == db::FieldType::LargeInt;
    const QString podwojna = QStringLiteral("DOUBLE PRECISION");
    if (!calkowite) {
        // The digits before the point (the point and the decimals take the
        // rest of the width), at most the twelve of the import's largest amount.
        const int przedPrzecinkiem = std::min(p.width - (p.decimals > 0 ? p.decimals + 1 : 0), 12);
        switch (k.rodzaj) {
        case TypKolumny::Double: return tak;
        case TypKolumny::Float:
        case TypKolumny::SmallInt:
        case TypKolumny::Integer: return szerzej(podwojna);
        // A NUMERIC of as many decimals at least and room for the digits
        // before the point holds every value of the field exactly.
        case TypKolumny::Numeric:
            return p.decimals > 0 && k.skala >= p.decimals && k.dlugosc - k.skala >= przedPrzecinkiem ? tak : nie;
        default: return nie;   // BIGINT and a narrower NUMERIC would round, and cannot become DOUBLE PRECISION on the server
        }
    }
    // Digits a whole number of the field may have: its width, at most the
    // twelve of the import's largest amount.
    const int cyfry = std::min(p.width, 12);
    const QString wlasny = p.width < 10 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    switch (k.rodzaj) {
    case TypKolumny::SmallInt: return cyfry <= 4 ? tak : szerzej(wlasny);
    case TypKolumny::Integer: return cyfry <= 9 ? tak : szerzej(QStringLiteral("BIGINT"));
    case TypKolumny::BigInt:
    case TypKolumny::Double: return tak;
    case TypKolumny::Float: return cyfry <= 7 ? tak : szerzej(podwojna);
    case TypKolumny::Numeric: return k.dlugosc - k.skala >= cyfry ? tak : nie;
    default: return nie;
    }
}

// The bytes a row of these columns takes in the server's record: the null
// flags, then each column in its order at its alignment (texts at four bytes
// a character, as the UTF8 databases store them).
qint64 rozmiarWiersza(const QList<TypKolumny> &kolumny)
{
    qint64 n = ((qint64(kolumny.size()) + 32) & ~qint64(31)) >> 3;
    for (const TypKolumny &k : kolumny) {
        int dlugosc = 8, wyrownanie = 8;
        switch (k.rodzaj) {
        case TypKolumny::Tekst: dlugosc = 4 * k.dlugosc + 2; wyrownanie = 2; break;
        case TypKolumny::StalyTekst: dlugosc = 4 * k.dlugosc; wyrownanie = 1; break;
        case TypKolumny::Memo: dlugosc = 8; wyrownanie = 4; break;
        case TypKolumny::SmallInt: dlugosc = wyrownanie = 2; break;
        case TypKolumny::Integer:
        case TypKolumny::Float:
        case TypKolumny::Data:
        case TypKolumny::Czas: dlugosc = wyrownanie = 4; break;
        case TypKolumny::Numeric: dlugosc = wyrownanie = k.dlugosc <= 4 ? 2 : k.dlugosc <= 9 ? 4 : 8; break;
        case TypKolumny::Znacznik: dlugosc = 8; wyrownanie = 4; break;
        case TypKolumny::Logiczna: dlugosc = wyrownanie = 1; break;
        default: break;
        }
        n = (n + wyrownanie - 1) / wyrownanie * wyrownanie + dlugosc;
    }
    return n;
}

// A value of the member as the column of its field takes it.
QVariant wartoscDoKolumny(const QVariant &v, const TypKolumny &k)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    switch (k.rodzaj) {
    case TypKolumny::Float:
    case TypKolumny::Double: return v.toDouble();
    case TypKolumny::SmallInt:
    case TypKolumny::Integer:
    case TypKolumny::BigInt:
    case TypKolumny::Numeric: return v.typeId() == QMetaType::Double ? v : QVariant(v.toLongLong());
    case TypKolumny::Znacznik: return QVariant(v.toDate().startOfDay());
    default: return v;
    }
}

// The identifying fields as text (a code or source a member gives as a number included).
QVariant tekstKodu(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QString)
        return v;
    return TekstWartosci(v);
}

QString cytat(const QString &kolumna)
{
    return QLatin1Char('"') + kolumna + QLatin1Char('"');
}

// The local storage: KONTR rebuilt with these columns' new types (the rest of
// each definition kept), in the load's transaction.
void poszerzLokalnie(db::Database &baza, const QHash<QString, QString> &poszerzane, const QHash<QString, QString> &dawne)
{
    db::LocalTableLayout uklad = db::localTableLayout(baza, QStringLiteral("KONTR"));
    for (db::LocalColumn &k : uklad.columns) {
        if (!poszerzane.contains(k.name))
            continue;
        const QString nazwa = k.definition.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        const QString reszta = k.definition.trimmed().mid(nazwa.size()).trimmed();
        const QString typ = dawne.value(k.name);
        if (!reszta.startsWith(typ, Qt::CaseInsensitive))
            throw Exception(QStringLiteral("Nie można zmienić typu kolumny %1 tabeli KONTR.").arg(k.name));
        k.definition = nazwa + QLatin1Char(' ') + poszerzane.value(k.name) + reszta.mid(typ.size());
    }
    db::rebuildLocalTable(baza, uklad.name, uklad.columns);
}

} // namespace

int WczytajKontr(db::Database &baza, const QString &plik, const KodyJst &jst, const std::function<void(int, int)> &postep)
{
    const QString nazwa = QDir::toNativeSeparators(plik);
    if (!baza.tableExists(QStringLiteral("KONTR")))
        throw Exception(QStringLiteral("Baza danych nie ma tabeli danych kontrolnych KONTR: dane kontrolne nie zostały wczytane."));
    const CzlonKontr czlon = CzytajCzlonKontr(plik, jst);
    const CzlonDbf &m = czlon.czlon;
    const auto odmowa = [&](const QString &powod) {
        return Exception(QStringLiteral("Plik danych kontrolnych \"%1\" %2: dane kontrolne nie zostały wczytane.").arg(nazwa, powod));
    };

    // The member's value fields: every field but the codes, the source, the
    // year and the period, in the member's order. A name goes to the table
    // as it is, only in capitals: a letter that capitals would change into
    // others ("ß" into "SS") refuses it.
    static const QRegularExpression nazwaKolumny(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    QVector<int> wartosci;
    for (int i = 0; i < m.pola().size(); ++i) {
        const db::DbfFieldDef &p = m.pola().at(i);
        const QString k = p.name.toUpper();
        if (!nazwaKolumny.match(p.name).hasMatch())
            throw odmowa(QStringLiteral("ma pole o niedozwolonej nazwie \"%1\"").arg(p.name));
        if (poleKontr().contains(k))
            continue;
        if (kolumnyWlasne().contains(k))
            throw odmowa(QStringLiteral("ma pole %1, które w tabeli KONTR wypełnia program").arg(k));
        if (p.nativeType == 'C' && p.width > NajdluzszyTekstKontr)
            throw odmowa(QStringLiteral("ma pole %1 typu %2, dłuższe niż tekst, który mieści kolumna tabeli KONTR (%3 znaków)")
                             .arg(k, opisPola(p))
                             .arg(NajdluzszyTekstKontr));
        wartosci << i;
    }

    // The rows to write, each with its JST (a row of a JST or period without
    // units is passed over), before anything is written.
    struct Wiersz {
        int idJst;
        QString rok, okres;
        QVariant zrodlo;
        int wiersz;
    };
    QList<Wiersz> doZapisu;
    try {
        QHash<QString, QVariant> jstOkresu;
        for (const int w : czlon.wiersze) {
            const QString rok = m.tekst(w, QStringLiteral("ROK"));
            const QString okres = m.tekst(w, QStringLiteral("KWARTAL"));
            QString kwartal;
            int okres2 = 0;
            if (!uOkresy::KwartalZMiesiaca(okres, kwartal, okres2))
                continue;
            const QString klucz = rok + QLatin1Char('|') + okres;
            auto it = jstOkresu.constFind(klucz);
            if (it == jstOkresu.cend())
                it = jstOkresu.insert(
                    klucz, db::scalar(baza,
                                      QStringLiteral("SELECT ID_JST FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND WK=? AND PK=? "
                                                     "AND GK=? AND GT=? AND PT=? ORDER BY ID_JST"),
                                      {rok, kwartal, okres2, jst.WK.trimmed(), jst.PK.trimmed(), jst.GK.trimmed(),
                                       jst.GT.trimmed(), jst.PT.trimmed()}));
            if (!it->isValid() || it->isNull())
                continue;
            doZapisu.append({it->toInt(), rok, okres, tekstKodu(m.wartosc(w, QStringLiteral("ZRODLO"))), w});
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    if (doZapisu.isEmpty())
        return 0;

    // KONTR as it is, and what the member's fields make of it.
    const QList<db::ColumnInfo> kolumnyKontr = baza.structure().columns(QStringLiteral("KONTR"));
    QStringList obecne;
    QList<TypKolumny> typy;
    for (const db::ColumnInfo &c : kolumnyKontr) {
        obecne << c.name.toUpper();
        typy << typKolumny(c.type);
    }
    for (const char *k : {"ID_JST", "ROK", "OKRES", "OKRES2"})
        if (!obecne.contains(QLatin1String(k)))
            throw Exception(QStringLiteral("Tabela KONTR nie ma kolumny %1: dane kontrolne nie zostały wczytane.").arg(QLatin1String(k)));
    QList<QPair<QString, TypKolumny>> nowe;   // columns to add
    QHash<QString, QString> poszerzane, dawne;   // column -> its new type; its type before
    QList<TypKolumny> docelowe;   // the column of each value field
    for (const int i : std::as_const(wartosci)) {
        const db::DbfFieldDef &p = m.pola().at(i);
        const QString k = p.name.toUpper();
        const qsizetype c = obecne.indexOf(k);
        if (c < 0) {
            nowe << qMakePair(k, kolumnaPola(p));
            obecne << k;
            typy << nowe.last().second;
            docelowe << nowe.last().second;
            if (obecne.size() > NajwiecejKolumnKontr)
                throw odmowa(QStringLiteral("ma za dużo pól: z polem %1 tabela KONTR miałaby %2 kolumn, a może mieć najwyżej %3")
                                 .arg(k)
                                 .arg(obecne.size())
                                 .arg(NajwiecejKolumnKontr));
        } else {
            const Dopasowanie d = dopasuj(p, typy.at(c));
            if (!d.pasuje)
                throw odmowa(QStringLiteral("ma pole %1 typu %2, którego wartości kolumna %1 tabeli KONTR (%3) nie przechowa "
                                            "bez zmiany")
                                 .arg(k, opisPola(p), typy.at(c).tekst));
            if (!d.poszerzenie.isEmpty()) {
                dawne.insert(k, typy.at(c).tekst);
                poszerzane.insert(k, d.poszerzenie);
                typy[c] = typKolumny(d.poszerzenie);
            }
            docelowe << typy.at(c);
        }
        const qint64 rozmiar = rozmiarWiersza(typy);
        if (rozmiar > NajwiekszyWierszKontr)
            throw odmowa(QStringLiteral("ma za dużo lub za szerokie pola: z polem %1 wiersz tabeli KONTR zająłby %2 bajtów, a może "
                                        "najwyżej %3")
                             .arg(k)
                             .arg(rozmiar)
                             .arg(NajwiekszyWierszKontr));
    }

    QStringList kolumny = {QStringLiteral("ID_JST"), QStringLiteral("ROK"), QStringLiteral("OKRES"), QStringLiteral("OKRES2")};
    QVector<int> kodyWKontr;   // the member's fields of the identifying columns KONTR has
    for (const QString &k : kodyKontr())
        if (const qsizetype c = obecne.indexOf(k); c >= 0) {
            kolumny << k;
            kodyWKontr << m.indeks(k);
            // A code or source longer than its column is refused (the
            // catalogue's columns are not widened).
            const int miesci = typy.at(c).dlugosc;
            if ((typy.at(c).rodzaj == TypKolumny::Tekst || typy.at(c).rodzaj == TypKolumny::StalyTekst) && miesci > 0)
                for (const Wiersz &w : std::as_const(doZapisu)) {
                    const QString t = tekstKodu(m.wartosc(w.wiersz, k)).toString();
                    if (t.size() > miesci)
                        throw Exception(QStringLiteral("Plik danych kontrolnych \"%1\", rekord %2: pole %3 ma %4 znaków (\"%5\"), a "
                                                       "kolumna %3 tabeli KONTR mieści %6: dane kontrolne nie zostały wczytane.")
                                            .arg(nazwa)
                                            .arg(m.rekord(w.wiersz))
                                            .arg(k)
                                            .arg(t.size())
                                            .arg(t)
                                            .arg(miesci));
                }
        }
    for (const int i : std::as_const(wartosci))
        kolumny << m.pola().at(i).name.toUpper();
    QStringList cytowane;
    for (const QString &k : std::as_const(kolumny))
        cytowane << cytat(k);
    const QString wstaw = QStringLiteral("INSERT INTO KONTR (%1) VALUES (%2)")
                              .arg(cytowane.join(QStringLiteral(", ")),
                                   QStringList(kolumny.size(), QStringLiteral("?")).join(QStringLiteral(", ")));

    // The table made ready: its columns widened, then the new ones added.
    auto zmienKolumny = [&] {
        if (!poszerzane.isEmpty()) {
            if (baza.isServer()) {
                for (auto it = poszerzane.cbegin(); it != poszerzane.cend(); ++it)
                    baza.execute(QStringLiteral("ALTER TABLE KONTR ALTER %1 TYPE %2").arg(cytat(it.key()), it.value()));
            } else {
                poszerzLokalnie(baza, poszerzane, dawne);
            }
        }
        for (const auto &[k, t] : std::as_const(nowe))
            baza.execute(QStringLiteral("ALTER TABLE KONTR ADD %1 %2").arg(cytat(k), deklaracja(t, baza.engine())));
    };

    // The server uses a column only after the transaction that added or
    // changed it has ended: the columns are changed first, on their own,
    // and the added ones taken away again when the load fails (a widened
    // column stays widened: it holds every value it held). The local storage
    // changes them in the load's own transaction.
    const bool osobno = baza.isServer() && !baza.inTransaction() && (!nowe.isEmpty() || !poszerzane.isEmpty());
    try {
        if (osobno) {
            TransakcjaSprawozdan d(&baza);
            zmienKolumny();
            d.zatwierdz();
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    int zapisane = 0;
    try {
        TransakcjaSprawozdan t(&baza);
        if (!osobno)
            zmienKolumny();
        db::Statement wstawienie(baza, wstaw);
        QSet<QString> zastapione;
        for (const Wiersz &w : std::as_const(doZapisu)) {
            // The first row of a JST, period and source replaces what KONTR had.
            const QString zrodlo = w.zrodlo.toString();
            const QString klucz = QStringLiteral("%1|%2|%3|%4").arg(w.idJst).arg(w.rok, w.okres, zrodlo.trimmed());
            if (!zastapione.contains(klucz)) {
                zastapione.insert(klucz);
                if (zrodlo.trimmed().isEmpty())
                    baza.execute(QStringLiteral("DELETE FROM KONTR WHERE ID_JST=? AND (ZRODLO IS NULL OR ZRODLO='') AND ROK=? "
                                                "AND OKRES=?"),
                                 {w.idJst, w.rok, w.okres});
                else
                    baza.execute(QStringLiteral("DELETE FROM KONTR WHERE ID_JST=? AND ZRODLO=? AND ROK=? AND OKRES=?"),
                                 {w.idJst, zrodlo, w.rok, w.okres});
            }
            const QVector<QVariant> &r = m.wiersz(w.wiersz);
            QVariantList v = {w.idJst, w.rok, w.okres, 0};
            for (const int k : std::as_const(kodyWKontr))
                v << tekstKodu(r.at(k));
            for (qsizetype i = 0; i < wartosci.size(); ++i)
                v << wartoscDoKolumny(r.at(wartosci.at(i)), docelowe.at(i));
            wstawienie.bindAll(v).execute();
            ++zapisane;
            if (postep && (zapisane % KrokPostepuKontr == 0 || zapisane == doZapisu.size()))
                postep(zapisane, int(doZapisu.size()));
        }
        t.zatwierdz();
    } catch (const Exception &e) {
        if (osobno) {
            // The columns this load added go again; one another workstation
            // holds stays, empty.
            for (const auto &[k, typ] : std::as_const(nowe)) {
                try {
                    TransakcjaSprawozdan d(&baza);
                    baza.execute(QStringLiteral("ALTER TABLE KONTR DROP %1").arg(cytat(k)));
                    d.zatwierdz();
                } catch (...) {
                    ZDutils::ZapiszBladWDzienniku(QStringLiteral("WczytajKontr"),
                                                  QStringLiteral("usunięcie dodanej kolumny KONTR"));
                }
            }
        }
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    return zapisane;
}

} // namespace import
