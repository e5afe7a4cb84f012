#include "import/archiwum/DaneKontrolne.h"
#include "import/bufor/KluczJednostki.h"

#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Field.h"
#include "platform/db/Introspection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVariantList>
#include <algorithm>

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

const QStringList &poleKontr()
{
    static const QStringList pola = {QStringLiteral("WK"), QStringLiteral("PK"), QStringLiteral("GK"), QStringLiteral("GT"),
                                     QStringLiteral("PT"), QStringLiteral("ZRODLO"), QStringLiteral("ROK"),
                                     QStringLiteral("KWARTAL")};
    return pola;
}

QString tekstPola(const QVariantMap &w, const QString &pole)
{
    return w.value(pole).toString().trimmed();
}

} // namespace

CzlonKontr CzytajCzlonKontr(const QString &plik, const KodyJst &jst)
{
    const QString nazwa = QDir::toNativeSeparators(plik);
    if (!QFileInfo::exists(plik))
        throw Exception(QStringLiteral("Nie znaleziono pliku danych kontrolnych \"%1\".").arg(nazwa));
    CzlonKontr wynik;
    try {
        db::DbfTable t(nullptr, plik);
        t.open();
        for (const QString &pole : poleKontr())
            if (!t.findField(pole))
                throw Exception(QStringLiteral("Plik danych kontrolnych \"%1\" nie ma pola %2.").arg(nazwa, pole));
        wynik.pola = t.dbfFields();
        const QStringList nazwy = t.fieldNames();
        for (t.first(); !t.eof(); t.next()) {
            QVariantMap w;
            for (int i = 0; i < t.fieldCount(); ++i)
                w.insert(nazwy.at(i).toUpper(), t.fields(i).value());
            if (tekstPola(w, QStringLiteral("WK")) == jst.WK.trimmed() && tekstPola(w, QStringLiteral("PK")) == jst.PK.trimmed()
                && tekstPola(w, QStringLiteral("GK")) == jst.GK.trimmed() && tekstPola(w, QStringLiteral("GT")) == jst.GT.trimmed()
                && tekstPola(w, QStringLiteral("PT")) == jst.PT.trimmed())
                wynik.wiersze.append(w);
        }
    } catch (const Exception &e) {
        if (e.message().contains(nazwa))
            throw;
        throw Exception(QStringLiteral("Nie można odczytać pliku danych kontrolnych \"%1\": %2").arg(nazwa, e.message()));
    }
    // In the order of the codes, the year and the period.
    std::stable_sort(wynik.wiersze.begin(), wynik.wiersze.end(), [](const QVariantMap &a, const QVariantMap &b) {
        for (const char *p : {"WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL"}) {
            const QString x = tekstPola(a, QLatin1String(p)), y = tekstPola(b, QLatin1String(p));
            if (x != y)
                return x < y;
        }
        return false;
    });
    return wynik;
}

QList<QVariantMap> CzytajKontr(const QString &plik, const KodyJst &jst)
{
    return CzytajCzlonKontr(plik, jst).wiersze;
}

bool JestKontrJST(const QString &plik, const KodyJst &jst)
{
    try {
        return !CzytajKontr(plik, jst).isEmpty();
    } catch (...) {
        return false;
    }
}

namespace {

// The columns the load fills itself: a member field of one of these names
// would have nowhere to go.
const QStringList &kolumnyWlasne()
{
    static const QStringList k = {QStringLiteral("IDKONTR"), QStringLiteral("ID_JST"), QStringLiteral("OKRES"), QStringLiteral("OKRES2")};
    return k;
}

// The column of KONTR that takes a value field of the member: named and
// typed as the member has it.
db::schema::ColumnDef kolumnaPola(const db::DbfFieldDef &p)
{
    db::schema::ColumnDef c;
    c.name = p.name.toUpper();
    switch (p.type) {
    case db::FieldType::Float: c.kind = db::schema::ColumnKind::Double; break;
    case db::FieldType::Date: c.kind = db::schema::ColumnKind::Date; break;
    case db::FieldType::Boolean:
        c.kind = db::schema::ColumnKind::Char;
        c.size = 1;
        break;
    case db::FieldType::Memo: c.kind = db::schema::ColumnKind::Memo; break;
    case db::FieldType::String:
        c.kind = db::schema::ColumnKind::VarChar;
        c.size = std::max(1, p.width);
        break;
    default:
        // A whole number: as wide as its field allows.
        c.kind = p.width < 10 ? db::schema::ColumnKind::Integer : db::schema::ColumnKind::BigInt;
        break;
    }
    return c;
}

QString cytat(const QString &kolumna)
{
    return QLatin1Char('"') + kolumna + QLatin1Char('"');
}

} // namespace

int WczytajKontr(db::Database &baza, const QString &plik, const KodyJst &jst)
{
    const QString nazwa = QDir::toNativeSeparators(plik);
    if (!baza.tableExists(QStringLiteral("KONTR")))
        throw Exception(QStringLiteral("Baza danych nie ma tabeli danych kontrolnych KONTR: dane kontrolne nie zostały wczytane."));
    const CzlonKontr czlon = CzytajCzlonKontr(plik, jst);

    // The member's value fields: every field but the codes, the source, the
    // year and the period, in the member's order.
    static const QRegularExpression nazwaKolumny(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    QList<db::schema::ColumnDef> wartosci;
    for (const db::DbfFieldDef &p : czlon.pola) {
        const QString k = p.name.toUpper();
        if (poleKontr().contains(k))
            continue;
        if (!nazwaKolumny.match(k).hasMatch())
            throw Exception(QStringLiteral("Plik danych kontrolnych \"%1\" ma pole o niedozwolonej nazwie \"%2\": dane kontrolne "
                                           "nie zostały wczytane.")
                                .arg(nazwa, p.name));
        if (kolumnyWlasne().contains(k))
            throw Exception(QStringLiteral("Plik danych kontrolnych \"%1\" ma pole %2, które w tabeli KONTR wypełnia program: "
                                           "dane kontrolne nie zostały wczytane.")
                                .arg(nazwa, k));
        wartosci << kolumnaPola(p);
    }

    // The rows to write, each with its JST (a row of a JST or period without
    // units is passed over), before anything is written.
    struct Wiersz {
        int idJst;
        QString rok, okres, zrodlo;
        const QVariantMap *pola;
    };
    QList<Wiersz> doZapisu;
    try {
        for (const QVariantMap &w : czlon.wiersze) {
            const QString rok = tekstPola(w, QStringLiteral("ROK"));
            const QString okres = tekstPola(w, QStringLiteral("KWARTAL"));
            QString kwartal;
            int okres2 = 0;
            if (!uOkresy::KwartalZMiesiaca(okres, kwartal, okres2))
                continue;
            const QVariant idJst = db::scalar(
                baza,
                QStringLiteral("SELECT ID_JST FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND WK=? AND PK=? AND GK=? "
                               "AND GT=? AND PT=? ORDER BY ID_JST"),
                {rok, kwartal, okres2, tekstPola(w, QStringLiteral("WK")), tekstPola(w, QStringLiteral("PK")),
                 tekstPola(w, QStringLiteral("GK")), tekstPola(w, QStringLiteral("GT")), tekstPola(w, QStringLiteral("PT"))});
            if (!idJst.isValid() || idJst.isNull())
                continue;
            doZapisu.append({idJst.toInt(), rok, okres, w.value(QStringLiteral("ZRODLO")).toString(), &w});
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    if (doZapisu.isEmpty())
        return 0;

    QStringList obecne;
    for (const QString &k : baza.structure().columnNames(QStringLiteral("KONTR")))
        obecne << k.toUpper();
    for (const char *k : {"ID_JST", "ROK", "OKRES", "OKRES2"})
        if (!obecne.contains(QLatin1String(k)))
            throw Exception(QStringLiteral("Tabela KONTR nie ma kolumny %1: dane kontrolne nie zostały wczytane.").arg(QLatin1String(k)));
    QList<db::schema::ColumnDef> nowe;
    for (const db::schema::ColumnDef &c : std::as_const(wartosci))
        if (!obecne.contains(c.name))
            nowe << c;
    auto dodajKolumny = [&] {
        for (const db::schema::ColumnDef &c : std::as_const(nowe))
            baza.execute(QStringLiteral("ALTER TABLE KONTR ADD %1 %2").arg(cytat(c.name), c.typeText(baza.engine())));
    };

    QStringList kolumny = {QStringLiteral("ID_JST"), QStringLiteral("ROK"), QStringLiteral("OKRES"), QStringLiteral("OKRES2")};
    for (const char *k : {"WK", "PK", "GK", "GT", "PT", "ZRODLO"})
        if (obecne.contains(QLatin1String(k)))
            kolumny << QLatin1String(k);
    for (const db::schema::ColumnDef &c : std::as_const(wartosci))
        kolumny << c.name;
    QStringList cytowane;
    for (const QString &k : std::as_const(kolumny))
        cytowane << cytat(k);
    const QString wstaw = QStringLiteral("INSERT INTO KONTR (%1) VALUES (%2)")
                              .arg(cytowane.join(QStringLiteral(", ")),
                                   QStringList(kolumny.size(), QStringLiteral("?")).join(QStringLiteral(", ")));

    // The server uses a column only after the transaction that added it has
    // ended: the columns are added first, on their own, and taken away again
    // when the load fails. The local storage adds them in the load's own
    // transaction.
    const bool osobno = baza.isServer() && !baza.inTransaction() && !nowe.isEmpty();
    try {
        if (osobno) {
            TransakcjaSprawozdan d(&baza);
            dodajKolumny();
            d.zatwierdz();
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    int zapisane = 0;
    try {
        TransakcjaSprawozdan t(&baza);
        if (!osobno)
            dodajKolumny();
        QSet<QString> zastapione;
        for (const Wiersz &w : std::as_const(doZapisu)) {
            // The first row of a JST, period and source replaces what KONTR had.
            const QString klucz = QStringLiteral("%1|%2|%3|%4").arg(w.idJst).arg(w.rok, w.okres, w.zrodlo.trimmed());
            if (!zastapione.contains(klucz)) {
                zastapione.insert(klucz);
                if (w.zrodlo.trimmed().isEmpty())
                    baza.execute(QStringLiteral("DELETE FROM KONTR WHERE ID_JST=? AND (ZRODLO IS NULL OR ZRODLO='') AND ROK=? "
                                                "AND OKRES=?"),
                                 {w.idJst, w.rok, w.okres});
                else
                    baza.execute(QStringLiteral("DELETE FROM KONTR WHERE ID_JST=? AND ZRODLO=? AND ROK=? AND OKRES=?"),
                                 {w.idJst, w.zrodlo, w.rok, w.okres});
            }
            QVariantList v = {w.idJst, w.rok, w.okres, 0};
            for (qsizetype i = v.size(); i < kolumny.size(); ++i)
                v << w.pola->value(kolumny.at(i));
            baza.execute(wstaw, v);
            ++zapisane;
        }
        t.zatwierdz();
    } catch (const Exception &e) {
        if (osobno) {
            // The columns this load added go again; one another workstation
            // holds stays, empty.
            for (const db::schema::ColumnDef &c : std::as_const(nowe)) {
                try {
                    TransakcjaSprawozdan d(&baza);
                    baza.execute(QStringLiteral("ALTER TABLE KONTR DROP %1").arg(cytat(c.name)));
                    d.zatwierdz();
                } catch (...) {
                }
            }
        }
        throw Exception(QStringLiteral("Dane kontrolne z pliku \"%1\" nie zostały wczytane: %2").arg(nazwa, e.message()));
    }
    return zapisane;
}

} // namespace import
