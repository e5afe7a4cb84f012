#include "import/wczytanie/KopiaSprawozdania.h"

#include "core/schema/SchemaCatalogue.h"
#include "import/bufor/BuforImportu.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Params.h"
#include "platform/db/PrzygotowaneWTransakcji.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TabeleSprawozdan.h"

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <cmath>
#include <algorithm>

namespace import {

namespace {

const QString kRobocza = QStringLiteral("wersja robocza");

// The sender's own chapter sum rows.
const QString kWierszeSum = QStringLiteral("STATUS='1'");
// Rows whose section or chapter code is missing, empty or begins with a
// blank: any code that begins with a character below "0" is taken for one
// (a sign or a punctuation mark too), so none of them is missed.
const QString kKodyDoPrzyciecia =
    QStringLiteral("DZIAL IS NULL OR ROZDZIAL IS NULL OR DZIAL<'0' OR ROZDZIAL<'0'");

QString lacz(const QStringList &kolumny) { return kolumny.join(QLatin1Char(',')); }

// The types of a gathered statement's marks that all take a whole number (a header's key).
QStringList liczbyCalkowite(int ile) { return QStringList(ile, QStringLiteral("INTEGER")); }

// The type of a gathered statement's mark that takes a value of `tabela`.`kolumna`.
QString typKolumnyWBazie(const QString &tabela, const QString &kolumna)
{
    return QStringLiteral("TYPE OF COLUMN %1.%2").arg(tabela, kolumna);
}

bool pusta(const QVariant &v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

} // namespace

QString DataJakoLiczba(const QDateTime &chwila)
{
    if (!chwila.isValid())
        return QStringLiteral("0");
    const qint64 dni = QDate(1899, 12, 30).daysTo(chwila.date());
    const int sekundy = chwila.time().msecsSinceStartOfDay() / 1000;
    if (sekundy == 0)
        return QString::number(dni);
    QString t = QString::number(double(dni) + double(sekundy) / 86400.0, 'f', 8);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

bool PamiecStruktury::jest(const QString &tabela)
{
    const QString k = tabela.toUpper();
    auto it = m_tabele.constFind(k);
    if (it == m_tabele.constEnd())
        it = m_tabele.insert(k, m_baza.tableExists(tabela));
    return it.value();
}

QStringList PamiecStruktury::kolumny(const QString &tabela)
{
    const QString k = tabela.toUpper();
    auto it = m_kolumny.constFind(k);
    if (it == m_kolumny.constEnd())
        it = m_kolumny.insert(k, m_baza.structure().columnNames(tabela));
    return it.value();
}

bool PamiecStruktury::maKolumne(const QString &tabela, const QString &kolumna)
{
    const QString k = tabela.toUpper() + QLatin1Char('.') + kolumna.toUpper();
    auto it = m_maKolumne.constFind(k);
    if (it == m_maKolumne.constEnd())
        it = m_maKolumne.insert(k, m_baza.structure().hasColumn(tabela, kolumna));
    return it.value();
}

QStringList PamiecStruktury::wspolne(const QString &zrodlo, const QString &cel, const QStringList &pominiete)
{
    const QString k = zrodlo.toUpper() + QLatin1Char('|') + cel.toUpper() + QLatin1Char('|') + pominiete.join(QLatin1Char(','));
    auto it = m_wspolne.constFind(k);
    if (it != m_wspolne.constEnd())
        return it.value();
    QSet<QString> zrodlowe;
    for (const QString &c : kolumny(zrodlo))
        zrodlowe.insert(c.toUpper());
    QStringList wynik;
    for (const QString &c : kolumny(cel)) {
        const QString u = c.toUpper();
        if (pominiete.contains(u) || u == QLatin1String("BUF_ID") || !zrodlowe.contains(u))
            continue;
        wynik << u;
    }
    m_wspolne.insert(k, wynik);
    return wynik;
}

QString PamiecStruktury::generatorKlucza(const QString &tabela)
{
    const QString k = tabela.toUpper();
    auto it = m_generatory.constFind(k);
    if (it == m_generatory.constEnd()) {
        QString generator;
        const QString klucz = kolumny(tabela).value(0).toUpper();
        if (const db::schema::TableDef *t = SchemaCatalogue().find(k))
            if (const db::schema::ColumnDef *c = t->column(klucz))
                generator = c->generator.toUpper();
        it = m_generatory.insert(k, generator);
    }
    return it.value();
}

bool ZawartoscBufora::ma(const QString &tabela, int b, const QString &warunek)
{
    const QString k = tabela.toUpper() + QLatin1Char('|') + warunek;
    auto it = m_raporty.constFind(k);
    if (it == m_raporty.constEnd()) {
        QSet<int> raporty;
        const QString sql = QStringLiteral("SELECT DISTINCT IDSPRAW FROM %1 WHERE BUF_ID=?").arg(tabela)
            + (warunek.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(warunek));
        for (const QVariantList &r : db::selectRows(m_baza, sql, {m_bufId}))
            raporty.insert(r.value(0).toInt());
        it = m_raporty.insert(k, raporty);
    }
    return it.value().contains(b);
}

void ZawartoscBufora::przygotuj(const QString &tabela, const QStringList &warunki)
{
    QStringList nowe;
    for (const QString &w : warunki)
        if (!m_raporty.contains(tabela.toUpper() + QLatin1Char('|') + w))
            nowe << w;
    if (nowe.isEmpty())
        return;
    QStringList kolumny{QStringLiteral("IDSPRAW")}, ktorykolwiek;
    for (const QString &w : nowe) {
        kolumny << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(w);
        ktorykolwiek << QStringLiteral("(%1)").arg(w);
    }
    QVector<QSet<int>> raporty(nowe.size());
    for (const QVariantList &r :
         db::selectRows(m_baza,
                        QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE BUF_ID=? AND (%3)")
                            .arg(lacz(kolumny), tabela, ktorykolwiek.join(QStringLiteral(" OR "))),
                        {m_bufId}))
        for (int i = 0; i < nowe.size(); ++i)
            if (r.value(i + 1).toInt() == 1)
                raporty[i].insert(r.value(0).toInt());
    for (int i = 0; i < nowe.size(); ++i)
        m_raporty.insert(tabela.toUpper() + QLatin1Char('|') + nowe.at(i), raporty.at(i));
}

std::optional<std::pair<QVariant, QVariant>> ZawartoscBufora::zakres(const QString &tabela, const QString &klucz, int b)
{
    const QString k = tabela.toUpper() + QLatin1Char('|') + klucz.toUpper();
    auto it = m_zakresy.constFind(k);
    if (it == m_zakresy.constEnd()) {
        QHash<int, std::pair<QVariant, QVariant>> zakresy;
        for (const QVariantList &r : db::selectRows(
                 m_baza, QStringLiteral("SELECT IDSPRAW, MIN(%2), MAX(%2) FROM %1 WHERE BUF_ID=? GROUP BY IDSPRAW").arg(tabela, klucz),
                 {m_bufId}))
            zakresy.insert(r.value(0).toInt(), {r.value(1), r.value(2)});
        it = m_zakresy.insert(k, zakresy);
    }
    const auto z = it.value().constFind(b);
    if (z == it.value().constEnd())
        return std::nullopt;
    return z.value();
}

InstrukcjeGrupy::InstrukcjeGrupy(db::Database &baza) : m_baza(baza) {}

InstrukcjeGrupy::~InstrukcjeGrupy() = default;

void InstrukcjeGrupy::zachowuj(bool tak)
{
    if (!tak)
        m_instrukcje.clear();
    m_zachowuj = tak;
}

QStringList InstrukcjeGrupy::typyKolumn(const QString &tabela, const QStringList &kolumny)
{
    QStringList t;
    for (const QString &c : kolumny)
        t << typKolumnyWBazie(tabela, c);
    return t;
}

void InstrukcjeGrupy::zbieraj()
{
    m_zebrane.clear();
    m_zbieraj = m_baza.isServer();
}

void InstrukcjeGrupy::dopisz(const QString &sql, const QVariantList &wartosci, const QStringList &typy)
{
    if (!m_zbieraj) {
        wykonaj(sql, wartosci);
        return;
    }
    if (typy.size() != wartosci.size())
        throw EDatabaseError(QStringLiteral("Liczba typów nie zgadza się z liczbą wartości instrukcji:\r\n%1").arg(sql));
    m_zebrane.append({sql, wartosci, typy});
}

void InstrukcjeGrupy::wyslij()
{
    wyslijZebrane();
    m_zbieraj = false;
}

void InstrukcjeGrupy::porzuc()
{
    m_zebrane.clear();
    m_zbieraj = false;
}

namespace {

// The text of an EXECUTE BLOCK running `instrukcje` in their order: each
// statement's marks become the block's input parameters (named P0, P1, ...
// in quotes, which no parameter scan takes for a mark; their values go to
// `wartosci`); a NULL value stands in the text as NULL.
QString tekstBloku(const QList<InstrukcjeGrupy::Zebrana> &instrukcje, QVariantList &wartosci, const QString &wyjscie = {})
{
    QStringList wejscie, tresc;
    for (const InstrukcjeGrupy::Zebrana &z : instrukcje) {
        QString t;
        qsizetype ostatni = 0;
        int k = 0;
        db::sql::scanMarks(z.sql, u':', true, [&](db::sql::Mark rodzaj, qsizetype poz, qsizetype dl) {
            t += QStringView(z.sql).mid(ostatni, poz - ostatni);
            ostatni = poz + dl;
            if (rodzaj == db::sql::Mark::Comment) {
                t += QLatin1Char(' ');
                return;
            }
            if (rodzaj != db::sql::Mark::Positional || k >= z.wartosci.size())
                throw EDatabaseError(QStringLiteral("Instrukcji nie można dołączyć do bloku:\r\n%1").arg(z.sql));
            const QVariant &v = z.wartosci.at(k);
            if (v.isNull()) {
                t += QStringLiteral("NULL");
            } else {
                const QString nazwa = QStringLiteral("\"P%1\"").arg(wartosci.size());
                wejscie << nazwa + QLatin1Char(' ') + z.typy.at(k) + QStringLiteral(" = ?");
                wartosci << v;
                t += QLatin1Char(':') + nazwa;
            }
            ++k;
        });
        t += QStringView(z.sql).mid(ostatni);
        if (k != z.wartosci.size() || z.typy.size() != z.wartosci.size())
            throw EDatabaseError(QStringLiteral("Instrukcji nie można dołączyć do bloku:\r\n%1").arg(z.sql));
        // A compound statement (BEGIN ... END) takes no semicolon after it.
        const QString w = t.trimmed();
        const QChar przed = w.size() > 3 ? w.at(w.size() - 4) : QLatin1Char(' ');
        const bool zlozona = w.endsWith(QLatin1String("END")) && !przed.isLetterOrNumber() && przed != QLatin1Char('_');
        tresc << (zlozona ? t : t + QLatin1Char(';'));
    }
    QString blok = QStringLiteral("EXECUTE BLOCK ");
    if (!wejscie.isEmpty())
        blok += QLatin1Char('(') + wejscie.join(QStringLiteral(", ")) + QStringLiteral(") ");
    if (!wyjscie.isEmpty())
        blok += QStringLiteral("RETURNS (") + wyjscie + QStringLiteral(") ");
    return blok + QStringLiteral("AS BEGIN\n") + tresc.join(QLatin1Char('\n')) + QStringLiteral("\nEND");
}

} // namespace

void InstrukcjeGrupy::wyslijZebrane()
{
    if (m_zebrane.isEmpty())
        return;
    const QList<Zebrana> zebrane = std::exchange(m_zebrane, {});
    if (zebrane.size() == 1) {
        wykonaj(zebrane.first().sql, zebrane.first().wartosci);
        return;
    }
    QVariantList wartosci;
    const QString blok = tekstBloku(zebrane, wartosci);
    wykonaj(blok, wartosci);
}

QVariantMap InstrukcjeGrupy::wierszBloku(const QList<Zebrana> &instrukcje, const QString &wyjscie)
{
    QVariantList wartosci;
    const QString blok = tekstBloku(instrukcje, wartosci, wyjscie);
    return mapy(blok, wartosci).value(0);
}

template <typename F>
auto InstrukcjeGrupy::uzyj(const QString &sql, const QVariantList &wartosci, F &&f,
                           const std::function<void(db::Statement &)> &nowa)
{
    // What a report has gathered goes first: its writes come before this.
    wyslijZebrane();
    if (!m_zachowuj) {
        db::Statement st(m_baza, sql);
        if (nowa)
            nowa(st);
        st.bindAll(wartosci);
        return f(st);
    }
    auto it = m_instrukcje.find(sql);
    if (it == m_instrukcje.end()) {
        // Kept statements live in the group's transaction: their reads are
        // not prepared anew for every report.
        const db::PrzygotowaneWTransakcji wTransakcji;
        auto st = std::make_unique<db::Statement>(m_baza, sql);
        if (nowa)
            nowa(*st);
        it = m_instrukcje.emplace(sql, std::move(st)).first;
    }
    db::Statement &st = *it->second;
    try {
        st.bindAll(wartosci);
        auto wynik = f(st);
        st.reset();
        return wynik;
    } catch (...) {
        // A statement that failed is prepared afresh next time.
        m_instrukcje.erase(sql);
        throw;
    }
}

int InstrukcjeGrupy::wykonaj(const QString &sql, const QVariantList &wartosci)
{
    return uzyj(sql, wartosci, [](db::Statement &st) { return st.execute(); });
}

QVariant InstrukcjeGrupy::skalar(const QString &sql, const QVariantList &wartosci)
{
    return uzyj(sql, wartosci, [](db::Statement &st) { return st.scalar(); });
}

QList<QVariantList> InstrukcjeGrupy::wiersze(const QString &sql, const QVariantList &wartosci)
{
    return uzyj(sql, wartosci, [](db::Statement &st) {
        st.exec();
        return db::rowLists(st);
    });
}

QVariant InstrukcjeGrupy::wstawZKluczem(const QString &sql, const QVariantList &wartosci, const QString &klucz,
                                        const QString &tabela)
{
    return uzyj(
        sql, wartosci,
        [](db::Statement &st) {
            st.exec();
            return st.generatedKey().value(0);
        },
        [&](db::Statement &st) { st.returning({klucz}, tabela); });
}

QList<QVariantMap> InstrukcjeGrupy::mapy(const QString &sql, const QVariantList &wartosci)
{
    return uzyj(sql, wartosci, [](db::Statement &st) {
        st.exec();
        return db::rowMaps(st);
    });
}

KopiaSprawozdania::KopiaSprawozdania(db::Database &baza, int bufId)
    : Dzisiaj(QDate::currentDate()), Struktura(std::make_shared<PamiecStruktury>(baza)),
      Instrukcje(std::make_shared<InstrukcjeGrupy>(baza)), m_baza(baza), m_bufId(bufId)
{
}

QStringList KopiaSprawozdania::WspolneKolumny(const QString &zrodlo, const QString &cel, const QStringList &pominiete)
{
    return Struktura->wspolne(zrodlo, cel, pominiete);
}

void KopiaSprawozdania::usun(const QString &tabela, int n)
{
    if (!NowyNaglowek)
        Instrukcje->wykonaj(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=?").arg(tabela), {n});
}

bool KopiaSprawozdania::wBuforze(const QString &tabela, int b)
{
    return !Zawartosc || Zawartosc->ma(tabela, b);
}

QVector<OpisTypuSprawozdania::TabelaKopii> KopiaSprawozdania::TabeleKopii(const QString &typ, bool noweFormularzeN)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, noweFormularzeN);
    return opis ? opis->tabeleKopii : QVector<OpisTypuSprawozdania::TabelaKopii>();
}

bool KopiaSprawozdania::numerujeSam(const QString &tabela)
{
    return !m_baza.isServer() && m_baza.inTransaction() && !Struktura->generatorKlucza(tabela).isEmpty();
}

int KopiaSprawozdania::wstawNumerowane(const QString &tabela, const QString &sql, const QVariantList &wartosci)
{
    // The generator's row is written first: the transaction then holds the
    // file's write lock, so no other connection takes a number until it ends.
    const QString generator = Struktura->generatorKlucza(tabela);
    Instrukcje->wykonaj(QStringLiteral("INSERT OR IGNORE INTO GEN_VALUES (NAME, VAL) VALUES (?, 0)"), {generator});
    const QVariant ostatni = Instrukcje->skalar(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME=?"), {generator});
    const int wstawione = Instrukcje->wykonaj(sql, QVariantList{ostatni.toLongLong()} + wartosci);
    if (wstawione > 0)
        Instrukcje->wykonaj(QStringLiteral("UPDATE GEN_VALUES SET VAL=VAL+? WHERE NAME=?"), {wstawione, generator});
    return wstawione;
}

void KopiaSprawozdania::KopiujWedlugNazw(const QString &zrodlo, const QString &cel, const QStringList &pominiete,
                                         int n, int b, const QString &kolejnosc, const QString &warunek, bool numeruj)
{
    const QStringList kolumny = WspolneKolumny(zrodlo, cel, pominiete + QStringList{QStringLiteral("IDSPRAW")});
    QString skad = QStringLiteral(" FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(zrodlo);
    if (!warunek.isEmpty())
        skad += QStringLiteral(" AND ") + warunek;
    const QString lista = kolumny.isEmpty() ? QString() : lacz(kolumny) + QLatin1Char(',');
    // Many rows are numbered here on SQLite, in the order they are copied (on
    // the key the buffer keeps), rather than one by one by the trigger.
    const QString klucz = Struktura->kolumny(cel).value(0).toUpper();
    if (numeruj && !kolejnosc.isEmpty() && pominiete.contains(klucz) && numerujeSam(cel)) {
        wstawNumerowane(cel,
                        QStringLiteral("INSERT INTO %1 (%2,%3IDSPRAW) SELECT ?+ROW_NUMBER() OVER (ORDER BY %4),%3CAST(? AS INTEGER)")
                                .arg(cel, klucz, lista, kolejnosc)
                            + skad + QStringLiteral(" ORDER BY ") + kolejnosc,
                        {n, b, m_bufId});
        return;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2IDSPRAW) SELECT %2CAST(? AS INTEGER)").arg(cel, lista) + skad;
    QVariantList wartosci = {n, b, m_bufId};
    const auto typ = [&zrodlo](const QString &kolumna) { return typKolumnyWBazie(zrodlo, kolumna); };
    QStringList typy = {QStringLiteral("INTEGER"), typ(QStringLiteral("IDSPRAW")), typ(QStringLiteral("BUF_ID"))};
    if (!kolejnosc.isEmpty() && m_baza.isServer() && Zawartosc) {
        // On the server a load knows each report's least and greatest key
        // in the buffer: the rows are read in the key's order over that
        // stretch of the key's index, with no sort of whole rows (a report's
        // rows lie together in the buffer; rows of another report in the
        // stretch are left out by the report's own condition). A report
        // with no row in the table has nothing to copy.
        const auto z = Zawartosc->zakres(zrodlo, kolejnosc, b);
        if (!z)
            return;
        sql += QStringLiteral(" AND %1 BETWEEN ? AND ? ORDER BY %1").arg(kolejnosc);
        wartosci << z->first << z->second;
        typy << typ(kolejnosc) << typ(kolejnosc);
    } else if (!kolejnosc.isEmpty()) {
        // On the server the order is given as an expression: by the bare key
        // column the server may walk the key's index over the whole buffer
        // table for each report instead of sorting the report's few rows.
        sql += QStringLiteral(" ORDER BY ")
            + (m_baza.isServer() ? QStringLiteral("COALESCE(%1,%1)").arg(kolejnosc) : kolejnosc);
    }
    Instrukcje->dopisz(sql, wartosci, typy);
}

bool KopiaSprawozdania::PrzepiszWiersze(const QString &tabela, int n, int b)
{
    if (tabela.isEmpty() || !Struktura->jest(tabela) || !Struktura->jest(QStringLiteral("BUF_") + tabela))
        return false;
    const QString klucz = Struktura->kolumny(tabela).value(0).toUpper();
    usun(tabela, n);
    KopiujWedlugNazw(QStringLiteral("BUF_") + tabela, tabela, {klucz}, n, b, klucz, {}, true);
    return true;
}

bool KopiaSprawozdania::PrzepiszJedenWiersz(const QString &tabela, int n, int b)
{
    const QString bufor = QStringLiteral("BUF_") + tabela;
    if (tabela.isEmpty() || !Struktura->jest(tabela) || !Struktura->jest(bufor))
        return false;
    const QString klucz = Struktura->kolumny(tabela).value(0).toUpper();
    usun(tabela, n);
    const QVariant ostatni = Instrukcje->skalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE IDSPRAW=? AND BUF_ID=?").arg(klucz, bufor), {b, m_bufId});
    if (pusta(ostatni)) {
        Instrukcje->wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW) VALUES (?)").arg(tabela), {n});
        return true;
    }
    const QStringList kolumny = WspolneKolumny(bufor, tabela, {klucz, QStringLiteral("IDSPRAW")});
    Instrukcje->wykonaj(QStringLiteral("INSERT INTO %1 (%2IDSPRAW) SELECT %2CAST(? AS INTEGER) FROM %3 WHERE %4=? AND BUF_ID=?")
                       .arg(tabela, kolumny.isEmpty() ? QString() : lacz(kolumny) + QLatin1Char(','), bufor, klucz),
                   {n, ostatni, m_bufId});
    return true;
}

void KopiaSprawozdania::PrzeliczSumy(const OpisTypuSprawozdania &typ, int n, const QString &rokPliku, int b)
{
    const auto [wiersze, sumy] = TabeleSumRozdzialow(typ);
    // Each sum column ARx holds the sum of the row column Rx.
    const QStringList &kwoty = typ.kwotyRozdzialow;
    const bool zPar4 = rokPliku.trimmed() >= QLatin1String("04");
    usun(sumy, n);

    // One statement for the whole report: the rows in force grouped by
    // section and chapter. Amounts are summed in cents (each row's amount
    // rounded to the cent first, halves away from zero), an empty amount
    // counts 0. A section, chapter or paragraph code counts by its number,
    // 0 when it is not made of digits alone. The unit, year and period are
    // the greatest of the chapter's rows.
    const bool serwer = m_baza.isServer();
    // (On SQLite an empty code passes the test and casts to 0: the code's
    // expression is worked out twice per row, not three times.)
    const auto cyfry = [serwer](const QString &w) {
        return w + (serwer ? QStringLiteral(" SIMILAR TO '[0-9]+'") : QStringLiteral(" NOT GLOB '*[^0-9]*'"));
    };
    const auto liczba = [&cyfry](const QString &w) {
        return QStringLiteral("CASE WHEN %1 THEN CAST(%2 AS INTEGER) ELSE 0 END").arg(cyfry(w), w);
    };
    // A paragraph code: as it stands when it is digits alone (the usual
    // case, with nothing to trim), else trimmed first.
    const QString parSuro = zPar4 ? QStringLiteral("PAR||PAR4") : QStringLiteral("PAR");
    const QString par = zPar4 ? QStringLiteral("COALESCE(TRIM(PAR),'')||COALESCE(TRIM(PAR4),'')")
                              : QStringLiteral("COALESCE(TRIM(PAR),'')");
    const QString numerPar =
        QStringLiteral("CASE WHEN %1 THEN CAST(%2 AS INTEGER) ELSE %3 END").arg(cyfry(parSuro), parSuro, liczba(par));
    // The rows (X) with their codes trimmed, and their chapters (Y).
    // (On the server the rows are grouped first by their codes as they stand
    // and the codes trimmed once per such group, not once per row: grouping
    // on the trimmed codes costs it about as much as the rest of the sums.
    // Codes equal as they stand are equal trimmed, the groups' cents add up
    // exactly, so the chapters and their sums are the same.)
    const QString kodDzialu = QStringLiteral("COALESCE(TRIM(DZIAL),'') AS DZ");
    const QString kodRozdzialu = QStringLiteral("COALESCE(TRIM(ROZDZIAL),'') AS RO");
    QStringList wiersz = {serwer ? QStringLiteral("DZIAL") : kodDzialu, serwer ? QStringLiteral("ROZDZIAL") : kodRozdzialu,
                          QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"), QStringLiteral("KWARTAL"),
                          numerPar + QStringLiteral(" AS PN")};
    QStringList rozdzial = {QStringLiteral("DZ"), QStringLiteral("RO"), QStringLiteral("MAX(ID_JB) AS ID_JB"),
                            QStringLiteral("MAX(ID_JST) AS ID_JST"), QStringLiteral("MAX(ROK) AS ROK"),
                            QStringLiteral("MAX(KWARTAL) AS KWARTAL"), QStringLiteral("SUM(PN) AS PN")};
    QStringList kody = {kodDzialu, kodRozdzialu};
    for (int i = 2; i < rozdzial.size(); ++i)
        kody << rozdzial.at(i);
    QStringList cel = {QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"),    QStringLiteral("ID_JST"),
                       QStringLiteral("ROK"),     QStringLiteral("KWARTAL"),  QStringLiteral("DZIAL"),
                       QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"), QStringLiteral("APAR")};
    QStringList sumaRozdzialu = {QStringLiteral("CAST(? AS INTEGER)"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"),
                                 QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("DZ"), QStringLiteral("RO"),
                                 QStringLiteral("'1'"),
                                 QStringLiteral("CAST(%1+%2+PN AS VARCHAR(20))").arg(liczba(QStringLiteral("DZ")),
                                                                                    liczba(QStringLiteral("RO")))};
    for (int i = 0; i < kwoty.size(); ++i) {
        wiersz << QStringLiteral("ROUND(%1*100,0) AS K%2").arg(kwoty.at(i)).arg(i);
        rozdzial << QStringLiteral("COALESCE(SUM(K%1),0) AS K%1").arg(i);
        kody << QStringLiteral("SUM(K%1) AS K%1").arg(i);
        cel << QStringLiteral("A") + kwoty.at(i);
        sumaRozdzialu << QStringLiteral("K%1/CAST(100 AS DOUBLE PRECISION)").arg(i);
    }
    // The chapters in the order of their codes' characters (on SQLite so
    // named, or the statement would sort them once more by the language).
    const QString porzadek = serwer ? QStringLiteral("DZ, RO") : QStringLiteral("DZ COLLATE BINARY, RO COLLATE BINARY");
    const QString rowy = QStringLiteral("(SELECT %1 FROM %2 WHERE IDSPRAW=? AND STATUS='0') X").arg(lacz(wiersz), wiersze);
    // On the server, a report whose buffered rows all have codes that begin
    // with no blank (nor are empty or missing) is grouped once, by its codes
    // as they stand: such codes differ from their trimmed form at most by
    // trailing blanks, which the server's comparisons (the grouping and the
    // order too) do not count, so the chapters, their order and their sums
    // are those of the trimmed codes. The second grouping, with the codes
    // trimmed before it, is about an eighth of the statement's time. Which
    // reports those are is read with the sender's sum rows, in one reading
    // of the buffer table for the load.
    bool kodyBezPrzyciecia = false;
    if (serwer && Zawartosc && b >= 0) {
        const QString bufor = QStringLiteral("BUF_") + wiersze;
        Zawartosc->przygotuj(bufor, {kKodyDoPrzyciecia, kWierszeSum});
        kodyBezPrzyciecia = !Zawartosc->ma(bufor, b, kKodyDoPrzyciecia);
    }
    QString zrodlo;
    if (kodyBezPrzyciecia) {
        QStringList jedenPoziom = {QStringLiteral("DZIAL AS DK"), QStringLiteral("ROZDZIAL AS RK"), kodDzialu, kodRozdzialu};
        jedenPoziom << rozdzial.mid(2);
        zrodlo = QStringLiteral(" FROM (SELECT %1 FROM %2 GROUP BY DZIAL, ROZDZIAL) Y ORDER BY DK, RK").arg(lacz(jedenPoziom), rowy);
    } else {
        const QString grupy =
            serwer ? QStringLiteral("(SELECT %1 FROM %2 GROUP BY DZIAL, ROZDZIAL) Z").arg(lacz(kody), rowy) : rowy;
        zrodlo = QStringLiteral(" FROM (SELECT %1 FROM %2 GROUP BY DZ, RO) Y ORDER BY %3").arg(lacz(rozdzial), grupy, porzadek);
    }
    if (numerujeSam(sumy)) {
        wstawNumerowane(sumy,
                        QStringLiteral("INSERT INTO %1 (%2,%3) SELECT ?+ROW_NUMBER() OVER (ORDER BY %4),%5")
                                .arg(sumy, Struktura->kolumny(sumy).value(0).toUpper(), lacz(cel), porzadek,
                                     lacz(sumaRozdzialu))
                            + zrodlo,
                        {n, n});
        return;
    }
    Instrukcje->dopisz(QStringLiteral("INSERT INTO %1 (%2) SELECT %3").arg(sumy, lacz(cel), lacz(sumaRozdzialu)) + zrodlo,
                       {n, n}, liczbyCalkowite(2));
}

void KopiaSprawozdania::UzgodnijSumyRozdzialow(const OpisTypuSprawozdania &typ, int n)
{
    const auto [wiersze, sumy] = TabeleSumRozdzialow(typ);
    const QStringList &kwoty = typ.kwotyRozdzialow;
    const QString rozdzial = QStringLiteral("s.IDSPRAW=%1.IDSPRAW AND COALESCE(TRIM(s.DZIAL),'')=COALESCE(TRIM(%1.DZIAL),'') "
                                            "AND COALESCE(TRIM(s.ROZDZIAL),'')=COALESCE(TRIM(%1.ROZDZIAL),'')")
                                 .arg(wiersze);
    QStringList ustaw, rozne;
    for (const QString &k : kwoty) {
        ustaw << QStringLiteral("%1=(SELECT s.A%1 FROM %2 s WHERE %3)").arg(k, sumy, rozdzial);
        rozne << QStringLiteral("ROUND(COALESCE(s.A%1,0)*100,0)<>ROUND(COALESCE(%2.%1,0)*100,0)").arg(k, wiersze);
    }
    Instrukcje->dopisz(QStringLiteral("UPDATE %1 SET %2 WHERE IDSPRAW=? AND STATUS='1' AND EXISTS (SELECT 1 FROM %3 s WHERE %4 "
                                       "AND (%5))")
                            .arg(wiersze, ustaw.join(QStringLiteral(", ")), sumy, rozdzial,
                                 rozne.join(QStringLiteral(" OR "))),
                        {n}, liczbyCalkowite(1));
}

void KopiaSprawozdania::PrzepiszUwagi(int n, int b, const QString &typ)
{
    usun(QStringLiteral("JBUWAGI"), n);
    if (!wBuforze(QStringLiteral("BUF_JBUWAGI"), b))
        return;
    KopiujWedlugNazw(QStringLiteral("BUF_JBUWAGI"), QStringLiteral("JBUWAGI"), {QStringLiteral("IDD")}, n, b,
                     QStringLiteral("IDD"));
    // A report's remarks are of its type (a group's combined sheet received
    // as its unit sheet brings them under the type it was sent as).
    if (typ.isEmpty() || !Struktura->maKolumne(QStringLiteral("JBUWAGI"), QStringLiteral("TYPSPR")))
        return;
    const QString t = typKolumnyWBazie(QStringLiteral("JBUWAGI"), QStringLiteral("TYPSPR"));
    Instrukcje->dopisz(QStringLiteral("UPDATE JBUWAGI SET TYPSPR=? WHERE IDSPRAW=? AND COALESCE(TYPSPR,'')<>?"), {typ, n, typ},
                       {t, QStringLiteral("INTEGER"), t});
}

bool KopiaSprawozdania::PrzepiszXmlIPodpisy(int n, int b)
{
    const bool xml = Struktura->jest(QStringLiteral("JBSPRAWOZDXML"));
    const bool podpisy = Struktura->jest(QStringLiteral("JBSPRAWOZDEPODPIS"));
    if (!xml)
        return false;
    // A report holds exactly the XML and signatures of the element it was
    // read from: those of the version it replaces signed other rows (an
    // unsigned reload leaves it unsigned, a reload of the same signed
    // element holds its signature once). A header the transaction has just
    // created has none.
    if (!NowyNaglowek) {
        if (podpisy)
            Instrukcje->wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=?"), {n});
        Instrukcje->wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZDXML WHERE IDSPRAW=?"), {n});
    }

    QMap<qint64, qint64> noweId;   // buffered ID_SPRAWXML -> the copy's
    const QStringList kolX = WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZDXML"), QStringLiteral("JBSPRAWOZDXML"),
                                            {QStringLiteral("ID_SPRAWXML"), QStringLiteral("IDSPRAW")});
    const QList<QVariantList> xmle =
        wBuforze(QStringLiteral("BUF_JBSPRAWOZDXML"), b)
            ? Instrukcje->wiersze(
                             QStringLiteral("SELECT ID_SPRAWXML FROM BUF_JBSPRAWOZDXML WHERE IDSPRAW=? AND BUF_ID=? ORDER BY ID_SPRAWXML"),
                             {b, m_bufId})
            : QList<QVariantList>();
    for (const QVariantList &x : xmle) {
        const qint64 nowy = Instrukcje->skalar(QStringLiteral("SELECT MAX(ID_SPRAWXML) FROM JBSPRAWOZDXML")).toLongLong() + 1;
        Instrukcje->wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML,IDSPRAW%1) SELECT CAST(? AS INTEGER),"
                                      "CAST(? AS INTEGER)%1 FROM BUF_JBSPRAWOZDXML WHERE ID_SPRAWXML=? AND BUF_ID=?")
                           .arg(kolX.isEmpty() ? QString() : QLatin1Char(',') + lacz(kolX)),
                       {nowy, n, x[0], m_bufId});
        noweId.insert(x[0].toLongLong(), nowy);
    }
    if (!podpisy || !wBuforze(QStringLiteral("BUF_JBSPRAWOZDEPODPIS"), b))
        return true;
    const QStringList kolP = WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZDEPODPIS"), QStringLiteral("JBSPRAWOZDEPODPIS"),
                                            {QStringLiteral("ID_EPODPIS"), QStringLiteral("IDSPRAW"),
                                             QStringLiteral("ID_SPRAWXML")});
    const bool zXml = Struktura->maKolumne(QStringLiteral("JBSPRAWOZDEPODPIS"), QStringLiteral("ID_SPRAWXML"));
    const QList<QVariantList> podp = Instrukcje->wiersze(
        QStringLiteral("SELECT ID_EPODPIS, ID_SPRAWXML FROM BUF_JBSPRAWOZDEPODPIS WHERE IDSPRAW=? AND BUF_ID=? ORDER BY ID_EPODPIS"),
        {b, m_bufId});
    for (const QVariantList &p : podp) {
        const qint64 nowy = Instrukcje->skalar(QStringLiteral("SELECT MAX(ID_EPODPIS) FROM JBSPRAWOZDEPODPIS")).toLongLong() + 1;
        // A signature refers to the copy of its own XML row; one whose XML
        // the buffer does not hold refers to the report's first one.
        QVariant idXml = noweId.value(p[1].toLongLong(), noweId.isEmpty() ? 0 : noweId.first());
        if (noweId.isEmpty())
            idXml = QVariant();
        Instrukcje->wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS,IDSPRAW%1%2) SELECT CAST(? AS INTEGER),"
                                      "CAST(? AS INTEGER)%3%2 FROM BUF_JBSPRAWOZDEPODPIS WHERE ID_EPODPIS=? AND BUF_ID=?")
                           .arg(zXml ? QStringLiteral(",ID_SPRAWXML") : QString(),
                                kolP.isEmpty() ? QString() : QLatin1Char(',') + lacz(kolP),
                                zXml ? QStringLiteral(",CAST(? AS INTEGER)") : QString()),
                       zXml ? QVariantList{nowy, n, idXml, p[0], m_bufId} : QVariantList{nowy, n, p[0], m_bufId});
    }
    return true;
}

void KopiaSprawozdania::PrzepiszSprawozdanie(int n, int b)
{
    const QList<QVariantMap> bh = Instrukcje->mapy(
        QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE IDSPRAW=? AND BUF_ID=?"), {b, m_bufId});
    if (bh.isEmpty())
        throw EAbstractError(QStringLiteral("Sprawozdania nie ma już w buforze."));
    QVariantMap B;
    for (auto it = bh.first().cbegin(); it != bh.first().cend(); ++it)
        B.insert(it.key().toUpper(), it.value());
    PrzepiszSprawozdanie(n, b, B);
}

void KopiaSprawozdania::PrzepiszSprawozdanie(int n, int b, const QVariantMap &B, const QVariantMap &naglowek)
{
    QVariantMap H0 = naglowek;
    if (H0.isEmpty()) {
        const QList<QVariantMap> hh =
            Instrukcje->mapy(QStringLiteral("SELECT WERSJA, TYPSPR, DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=?"), {n});
        if (hh.isEmpty())
            throw EAbstractError(QStringLiteral("Brak nagłówka sprawozdania w bazie."));
        H0 = hh.first();
    }
    const QString typ = B.value(QStringLiteral("TYPSPR")).toString().trimmed();

    // On the server the report's writes go together, as one exchange with
    // the server (a statement that reads sends them first). A failure
    // anywhere drops what is gathered and not sent: the caller rolls the
    // report back.
    Instrukcje->zbieraj();
    struct Porzuc {
        InstrukcjeGrupy &i;
        ~Porzuc() { i.porzuc(); }
    } porzuc{*Instrukcje};

    // 1. The version number: never below the sent one.
    const int wersjaH = H0.value(QStringLiteral("WERSJA")).toInt();
    const int wersjaB = B.value(QStringLiteral("WERSJA")).toInt();
    if (wersjaH < wersjaB) {
        Instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET WERSJA=? WHERE IDSPRAW=?"), {wersjaB, n});
        Instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=? WHERE IDSPRAW=?"), {wersjaB, n});
    }

    // 2. The header's columns from the buffer, but its key, type, sending
    // date, subtype and version; the count of saves goes up, so a form open
    // on the version notices.
    const QStringList kolumny =
        WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("JBSPRAWOZD"),
                       {QStringLiteral("IDSPRAW"), QStringLiteral("TYPSPR"), QStringLiteral("DATAWYSLANIA"),
                        QStringLiteral("PODTYP"), QStringLiteral("WERSJA"), QStringLiteral("ZMIANA")});
    // The header's date, start date, import mark and data source as step 6
    // leaves them. When the buffer gives each of them (and the date) they are
    // known now and written here with the rest: the header is not updated a
    // second time (on the server each update of the row in the report's
    // savepoint keeps a copy of its earlier version).
    static const QStringList kPoKopii = {QStringLiteral("DAT_SKW"), QStringLiteral("DATAROZP"), QStringLiteral("ZDARZIMP"),
                                         QStringLiteral("ZRODLODAN")};
    const bool zBufora =
        std::all_of(kPoKopii.cbegin(), kPoKopii.cend(), [&](const QString &k) { return kolumny.contains(k); });
    const auto stan = [&](const QVariant &datSkw, const QVariantMap &H) {
        QString zrodlo = H.value(QStringLiteral("ZRODLODAN")).toString().trimmed();
        if (PelneArchiwum)
            zrodlo = QStringLiteral("Z");
        else if (zrodlo.isEmpty())
            zrodlo = QStringLiteral("D");
        return QVariantMap{
            {QStringLiteral("DAT_SKW"), pusta(datSkw) ? QVariant() : datSkw},
            {QStringLiteral("DATAROZP"),
             pusta(H.value(QStringLiteral("DATAROZP"))) ? QVariant(Dzisiaj) : H.value(QStringLiteral("DATAROZP"))},
            {QStringLiteral("ZDARZIMP"), 2},
            {QStringLiteral("ZRODLODAN"), zrodlo}};
    };
    const QVariantMap poKopii =
        zBufora && !pusta(B.value(QStringLiteral("DAT_SKW"))) ? stan(B.value(QStringLiteral("DAT_SKW")), B) : QVariantMap();
    QStringList przypisania, typy;
    QVariantList wartosci;
    for (const QString &k : kolumny) {
        przypisania << k + QStringLiteral("=?");
        wartosci << (poKopii.contains(k) ? poKopii.value(k) : B.value(k));
        typy << typKolumnyWBazie(QStringLiteral("JBSPRAWOZD"), k);
    }
    wartosci << n;
    typy << QStringLiteral("INTEGER");
    Instrukcje->dopisz(QStringLiteral("UPDATE JBSPRAWOZD SET %1, ZMIANA=COALESCE(ZMIANA,0)+1 WHERE IDSPRAW=?")
                           .arg(przypisania.join(QLatin1Char(','))),
                       wartosci, typy);

    // 3. Parameters, with the export and import dates written anew.
    usun(QStringLiteral("JBSPRAWOZDPARAMS"), n);
    if (wBuforze(QStringLiteral("BUF_JBSPRAWOZDPARAMS"), b))
        KopiujWedlugNazw(QStringLiteral("BUF_JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWOZDPARAMS"),
                         {QStringLiteral("IDSPRAWOZDPARAMS")}, n, b, QStringLiteral("IDSPRAWOZDPARAMS"),
                         QStringLiteral("(NAZWA IS NULL OR NAZWA NOT IN ('DATA_IMPORT','DATA_EKPORT'))"));
    const QVariant wyslanie = B.value(QStringLiteral("DATAWYSLANIA"));
    const QDateTime chwila = pusta(wyslanie) ? QDateTime() : wyslanie.toDateTime();
    const QString parametr = QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW,NAZWA,WARTOSC,OPIS) VALUES (?,?,?,?)");
    const QStringList typyParametru = InstrukcjeGrupy::typyKolumn(
        QStringLiteral("JBSPRAWOZDPARAMS"), {QStringLiteral("IDSPRAW"), QStringLiteral("NAZWA"), QStringLiteral("WARTOSC"), QStringLiteral("OPIS")});
    Instrukcje->dopisz(parametr,
                       {n, QStringLiteral("DATA_EKPORT"), DataJakoLiczba(chwila),
                        QStringLiteral("Data eksportu sprawozdania z jednostki")},
                       typyParametru);
    Instrukcje->dopisz(parametr,
                       {n, QStringLiteral("DATA_IMPORT"), DataJakoLiczba(QDateTime(Dzisiaj, QTime(0, 0))),
                        QStringLiteral("Data importu  sprawozdania")},
                       typyParametru);

    // 4. Findings of the verification.
    usun(QStringLiteral("JBBLEDY"), n);
    if (wBuforze(QStringLiteral("BUF_JBBLEDY"), b))
        KopiujWedlugNazw(QStringLiteral("BUF_JBBLEDY"), QStringLiteral("JBBLEDY"), {QStringLiteral("IDBL")}, n, b,
                         QStringLiteral("IDBL"));

    // 5. Rows of every row table of the type; an overwritten version keeps
    // none of its earlier rows in any of them.
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, NoweFormularzeN);
    const QVector<OpisTypuSprawozdania::TabelaKopii> kopiowane = opis ? opis->tabeleKopii : QVector<OpisTypuSprawozdania::TabelaKopii>();
    QStringList doUsuniecia = TabeleSprawozdan::TabeleTypu(typ, NoweFormularzeN);
    for (const OpisTypuSprawozdania::TabelaKopii &k : kopiowane)
        doUsuniecia << k.tabela;
    doUsuniecia.removeDuplicates();
    for (const QString &t : doUsuniecia)
        if (!t.isEmpty() && Struktura->jest(t))
            usun(t, n);
    const OpisTypuSprawozdania::Bilans *bilans = TypySprawozdan::Bilans(typ);
    const bool bilansJst = bilans && bilans->jst;
    if (bilans) {
        // Balance rows name positions by the sender's ids: never stored as they came.
        if (!Bilans || (bilansJst && !Struktura->jest(bilans->kwoty)))
            throw EAbstractError(QStringLiteral("Pozycji bilansu nie można przenieść do bazy."));
        // The balance rows are written on their own: what is gathered goes first.
        Instrukcje->wyslij();
        Bilans(typ, n, b);
        Instrukcje->zbieraj();
    }
    // The JST's own reports keep their remarks in the JST's record.
    if (bilansJst && Struktura->jest(bilans->uwagi)) {
        const QString bufor = QStringLiteral("BUF_") + bilans->uwagi;
        usun(bilans->uwagi, n);
        if (Struktura->jest(bufor) && wBuforze(bufor, b))
            KopiujWedlugNazw(bufor, bilans->uwagi, {QStringLiteral("IDD")}, n, b, QStringLiteral("IDD"));
    }
    for (const OpisTypuSprawozdania::TabelaKopii &k : kopiowane) {
        const QString &tabela = k.tabela;
        const bool jestWBazie = !tabela.isEmpty() && Struktura->jest(tabela);
        const bool jestWBuforze = !tabela.isEmpty() && Struktura->jest(QStringLiteral("BUF_") + tabela);
        if (!jestWBazie || !jestWBuforze) {
            // Rows the database has no table for would be lost: the report is refused.
            if (jestWBuforze
                && Instrukcje->skalar(QStringLiteral("SELECT COUNT(*) FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tabela),
                              {b, m_bufId})
                           .toInt()
                       > 0)
                throw EAbstractError(QStringLiteral("Baza danych nie ma tabeli %1 na wiersze sprawozdania %2.")
                                         .arg(tabela, typ));
            continue;
        }
        if (k.jedenWiersz) {
            PrzepiszJedenWiersz(tabela, n, b);
            continue;
        }
        PrzepiszWiersze(tabela, n, b);
        // The chapter sums come from the rows, not from the sender. The
        // sender's own sum rows (STATUS 1) are then set to them: the report's
        // rows are now the buffered ones, so a report that buffered none of
        // those has nothing to set.
        if (opis->przeliczaSumyRozdzialow && tabela == kopiowane.first().tabela) {
            PrzeliczSumy(*opis, n, RokPliku, b);
            if (!Zawartosc || Zawartosc->ma(QStringLiteral("BUF_") + tabela, b, kWierszeSum))
                UzgodnijSumyRozdzialow(*opis, n);
        }
    }
    PrzepiszUwagi(n, b, typ);

    // 6. Report date, open working version, the import mark and the data source.
    const QString glowna =
        !kopiowane.isEmpty() && Struktura->jest(kopiowane.first().tabela) ? kopiowane.first().tabela : QString();
    // The header's columns as the buffer gives them (read back only when the
    // buffer lacks one of them).
    QVariantMap H;
    if (zBufora) {
        for (const QString &k : kPoKopii)
            H.insert(k, B.value(k));
    } else {
        H = Instrukcje->mapy(QStringLiteral("SELECT DAT_SKW, DATAROZP, ZDARZIMP, ZRODLODAN FROM JBSPRAWOZD WHERE IDSPRAW=?"), {n})
                .value(0);
    }
    if (poKopii.isEmpty()) {
        QVariant datSkw = H.value(QStringLiteral("DAT_SKW"));
        if (pusta(datSkw) && !glowna.isEmpty() && Struktura->maKolumne(glowna, QStringLiteral("DAT_SKW")))
            datSkw = Instrukcje->skalar(QStringLiteral("SELECT MAX(DAT_SKW) FROM %1 WHERE IDSPRAW=?").arg(glowna), {n});
        // Neither the header nor its rows dated: the date the version had (the
        // period's last day for a new one) stays.
        if (pusta(datSkw))
            datSkw = H0.value(QStringLiteral("DAT_SKW"));
        const QVariantMap S = stan(datSkw, H);
        Instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DAT_SKW=?, DATAROZP=?, ZDARZIMP=2, ZRODLODAN=? WHERE IDSPRAW=?"),
                            {S.value(QStringLiteral("DAT_SKW")), S.value(QStringLiteral("DATAROZP")),
                             S.value(QStringLiteral("ZRODLODAN")), n});
    }
    if (H.value(QStringLiteral("ZDARZIMP")).toInt() == 1)
        Instrukcje->wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL, STAMP=? WHERE IDSPRAW=?"), {kRobocza, n});

    // 7. Signatories: the last buffered row, when the buffer has one (the
    // database's are kept otherwise).
    const QVariant ostatni =
        wBuforze(QStringLiteral("BUF_JBSPRAWOZDPODPISY"), b)
            ? Instrukcje->skalar(QStringLiteral("SELECT MAX(ID) FROM BUF_JBSPRAWOZDPODPISY WHERE IDSPRAW=? AND BUF_ID=?"),
                         {b, m_bufId})
            : QVariant();
    if (!pusta(ostatni)) {
        usun(QStringLiteral("JBSPRAWOZDPODPISY"), n);
        const QStringList kol = WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZDPODPISY"), QStringLiteral("JBSPRAWOZDPODPISY"),
                                               {QStringLiteral("ID"), QStringLiteral("IDSPRAW")});
        Instrukcje->wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (%1IDSPRAW) SELECT %1CAST(? AS INTEGER) "
                                      "FROM BUF_JBSPRAWOZDPODPISY WHERE ID=? AND BUF_ID=?")
                           .arg(kol.isEmpty() ? QString() : lacz(kol) + QLatin1Char(',')),
                       {n, ostatni, m_bufId});
    }

    // 8. Stored XML and signatures.
    PrzepiszXmlIPodpisy(n, b);
    Instrukcje->wyslij();
}

} // namespace import
