/*
 * Gives a workstation its identifier in the import buffer, deletes its rows there, and writes and
 * reads buffer rows during an import. PodajBufId turns the GUID of the ini file into a BUF_ID, the
 * one CzyscBufor needs for its deletes. In TabeleBufora both wstaw overloads pass through
 * wstawKolumny, which inserts the row and, once zacznijZnaneWiersze has been called, also notes
 * what it holds; wezZnaneWiersze hands those notes over and stops the gathering. A Przygotowane
 * object switches the same calls to kept prepared statements and makes key reservation possible.
 */
#include "import/bufor/BuforImportu.h"

#include "core/Konfiguracja.h"
#include "core/uBufor.h"
#include "core/schema/SchemaCatalogue.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/PrzygotowaneWTransakcji.h"
#include "platform/db/Statement.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/formularz/SumyKomorek.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QSysInfo>
#include <QSettings>
#include <QUuid>

namespace import {

namespace {

const QString kSekcja = QStringLiteral("Bufor");

} // namespace

QString NowyGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString PlikKonfiguracjiBufora()
{
    return QDir(TKonfiguracja::KatalogStanuUzytkownika()).filePath(QStringLiteral("bufor.ini"));
}

// An entry holding only blanks is trimmed to empty, so PodajBufId treats it like a missing one and
// has a new GUID written.
QString CzytajGuid(const QString &plik, const QString &nazwa)
{
    QSettings s(plik, QSettings::IniFormat);
    s.beginGroup(kSekcja);
    return s.value(nazwa).toString().trimmed();
}

// Replaces whatever the entry held. A workstation whose GUID is replaced gets another BUF_ID from
// PodajBufId, and the rows under its former BUF_ID are no longer reached by its own CzyscBufor.
QString ZapiszGuid(const QString &plik, const QString &nazwa)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    const QString guid = NowyGuid();
    QSettings s(plik, QSettings::IniFormat);
    s.beginGroup(kSekcja);
    s.setValue(nazwa, guid);
    s.endGroup();
    // sync() forces the write now, so that status() can report a failure. Without it a GUID could
    // be entered in BUF_MAN and then be missing from the file at the next start.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw EAbstractError(QStringLiteral("Nie można zapisać identyfikatora stanowiska w pliku %1.").arg(plik));
    return guid;
}

QString NazwaKomputera()
{
    return QSysInfo::machineHostName().left(15);
}

int PodajBufId(db::Database &baza, const QString &plik, const QString &komputer)
{
    const QString sciezka = plik.isEmpty() ? PlikKonfiguracjiBufora() : plik;
    QString guid = CzytajGuid(sciezka, NazwaWpisuGuid());
    if (guid.isEmpty())
        guid = ZapiszGuid(sciezka, NazwaWpisuGuid());
    const QString sql = QStringLiteral("SELECT BUF_ID FROM BUF_MAN WHERE GUID=:GUID");
    const SqlSprawozdan::Parametry p1 = {{QStringLiteral("GUID"), guid}};
    // A null result means the database does not know this GUID yet, for instance when the same ini
    // file is used with another database.
    QVariant id = SqlSprawozdan::wartosc(baza, sql, p1);
    if (id.isNull()) {
        TransakcjaSprawozdan t(&baza);
        // The insert leaves BUF_ID out because the database assigns it; that is why the same query
        // is run again after the commit. The cut to 15 characters is repeated here for a name
        // passed in by the caller.
        baza.execute(QStringLiteral("INSERT INTO BUF_MAN (GUID, NAZWA_KOMP) VALUES (?, ?)"),
                     {guid, (komputer.isEmpty() ? NazwaKomputera() : komputer).left(15)});
        t.zatwierdz();
        id = SqlSprawozdan::wartosc(baza, sql, p1);
    }
    // Guards CzyscBufor and the rows written later: an identifier of zero or less is never handed
    // out.
    if (id.isNull() || id.toInt() <= 0)
        throw EDatabaseError(QStringLiteral("Nie udało się ustalić identyfikatora bufora importu tego stanowiska."));
    return id.toInt();
}

// Names stand here without "BUF_"; TabeleCzyszczoneBufora adds the prefix.
const QStringList &TabeleWspolneImportu()
{
    static const QStringList tabele{QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWOZDXML"),
                                    QStringLiteral("JBSPRAWOZDEPODPIS")};
    return tabele;
}

const QStringList &TabeleJstImportu()
{
    static const QStringList tabele{QStringLiteral("SPRAWOZD"),    QStringLiteral("SPRAWPLAN"),
                                    QStringLiteral("SPRAWOZDPARAMS"), QStringLiteral("SPRAWOZDXML"),
                                    QStringLiteral("SPRAWOZDEPODPIS"), QStringLiteral("D2"),
                                    QStringLiteral("W2")};
    return tabele;
}

QStringList TabeleCzyszczoneBufora()
{
    QStringList tabele;
    // Adds each table once and keeps the first position. A table named by two of the sources, say
    // JBSPRAWOZDPARAMS, gives a single BUF_JBSPRAWOZDPARAMS and so a single DELETE.
    auto dodaj = [&](const QString &t) {
        const QString bufor = QStringLiteral("BUF_") + t;
        if (!tabele.contains(bufor))
            tabele << bufor;
    };
    for (const auto &para : uBufor::TabeleBufora())
        dodaj(para.first);
    for (const QString &t : TabeleWspolneImportu())
        dodaj(t);
    for (const QString &t : TabeleJstImportu())
        dodaj(t);
    for (const QString &t : TypySprawozdan::TabeleBilansowJst())
        dodaj(t);
    return tabele;
}

void CzyscBufor(db::Database &baza, int bufId)
{
    // Checked before the database is touched, so a caller without a valid identifier gets an
    // error, not a buffer that merely seems cleared.
    if (bufId <= 0)
        throw EAbstractError(QStringLiteral("Brak identyfikatora bufora importu: bufor nie został wyczyszczony."));
    // Tables this database does not have (reports it does not keep) are passed over.
    // The database's tables are asked once: this runs before every file read.
    QSet<QString> tabeleBazy;
    for (const QString &t : baza.tables())
        tabeleBazy.insert(t.toUpper());
    QStringList istniejace;
    for (const QString &t : TabeleCzyszczoneBufora())
        if (tabeleBazy.contains(db::Database::storageTableName(t)))
            istniejace << t;
    // One transaction covers all the deletes, so a failure halfway does not leave some tables
    // cleared and others not.
    TransakcjaSprawozdan t(&baza);
    // A table name cannot be a bound value, so it is put into the text; it comes from
    // TabeleCzyszczoneBufora, while BUF_ID is bound.
    for (const QString &tabela : istniejace)
        baza.execute(QStringLiteral("DELETE FROM %1 WHERE BUF_ID=?").arg(tabela), {bufId});
    t.zatwierdz();
}

// The catalogue and the database are asked only until the table is first found. The returned
// reference stays good while other tables are added, because the map holds a pointer to the
// description and not the description itself. A failed lookup leaves an empty pointer, so the next
// call tries again.
const db::schema::TableDef &TabeleBufora::opis(const QString &t)
{
    auto &o = m_opisy[t];
    if (!o) {
        const auto def = SchemaCatalogue().tableAt(t);
        if (!def || !m_bufor.tableExists(t))
            throw EDatabaseError(QStringLiteral("Baza nie ma tabeli bufora %1.").arg(t));
        o = std::make_shared<db::schema::TableDef>(*def);
    }
    return *o;
}

// The shared insert of both wstaw overloads. `wartosc(i, column)` returns a pointer to the value,
// or nullptr for a column the row does not give; a pointer to a null value writes NULL explicitly.
// It may be asked twice for one column, so it must answer the same each time. Returns the key
// taken for `kluczGeneratora`, or 0 when none is named, even if a reserved key was written.
template <typename Wartosc>
int TabeleBufora::wstawKolumny(const QString &tabela, const QString &kluczGeneratora, Wartosc wartosc)
{
    const auto &def = opis(tabela);
    const qsizetype n = def.columns.size();
    QVariantList wartosci;
    wartosci.reserve(n);
    // Which columns the row gives, one mark per column of the table ('K' the
    // generator's key, written first, '+' a value, '-' none): the marks name
    // the prepared insert, so a row is matched to it without building its SQL.
    QByteArray znaki(n, '-');
    int id = 0;
    const db::schema::ColumnDef *klucz = nullptr;
    if (!kluczGeneratora.isEmpty()) {
        klucz = def.column(kluczGeneratora);
        if (!klucz || klucz->generator.isEmpty())
            throw EDatabaseError(QStringLiteral("Tabela %1 nie ma generatora kolumny %2.").arg(tabela, kluczGeneratora));
        // The key goes first in the values, wherever its column stands in the table; the SQL below
        // puts its name first to match.
        id = int(m_bufor.generatorNext(klucz->generator));
        wartosci << id;
    }
    const auto r = m_rezerwy.find(tabela);
    Rezerwa *rezerwa = r == m_rezerwy.end() ? nullptr : &r.value();
    for (qsizetype i = 0; i < n; ++i) {
        const auto &c = def.columns.at(i);
        // Compares addresses, so `klucz` must point into def.columns. The generator's key wins
        // over a value the row may give for this column.
        if (&c == klucz) {
            znaki[i] = 'K';
            continue;
        }
        const QVariant *v = wartosc(i, c);
        if (!v) {
            // A row that leaves the generator's column empty takes the next reserved key. Once the
            // block is used up the column is left out of the insert again.
            if (rezerwa && rezerwa->kolumna == i && rezerwa->nastepny <= rezerwa->ostatni) {
                znaki[i] = '+';
                wartosci << QVariant(int(rezerwa->nastepny++));
            }
            continue;
        }
        znaki[i] = '+';
        wartosci << *v;
    }
    // Only columns the row itself gives are passed on; a key taken from the reserve comes back as
    // nullptr, since `wartosc` knows nothing of it.
    if (m_zbieraj && m_kwotyRozdzialow.contains(tabela))
        poznajWiersz(tabela, def, [&](qsizetype i) { return znaki.at(i) == '+' ? wartosc(i, def.columns.at(i)) : nullptr; });
    if (m_zbieraj && m_jednostki.contains(tabela)) {
        const qsizetype i = def.columnIndex(QStringLiteral("ID_JB"));
        poznajJednostke(tabela, def, i >= 0 && znaki.at(i) == '+' ? wartosc(i, def.columns.at(i)) : nullptr);
    }
    // Walks the columns in the same order as the values were gathered. With columns A, ID, B, the
    // key ID and no value for B, the marks are "+K-" and the text is INSERT INTO T (ID,A) VALUES
    // (?,?), matching the values key, A.
    const auto sql = [&] {
        QStringList kolumny;
        for (qsizetype i = 0; i < n; ++i)
            if (znaki.at(i) == 'K')
                kolumny.prepend(def.columns.at(i).name);
            else if (znaki.at(i) == '+')
                kolumny << def.columns.at(i).name;
        const QStringList pytajniki(kolumny.size(), QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), pytajniki.join(u','));
    };
    if (!m_przygotowane) {
        m_bufor.execute(sql(), wartosci);
        return id;
    }
    // The marks decide both the column list and the order of values, so rows with equal marks can
    // share one statement. The SQL is built only when the statement is first needed.
    std::shared_ptr<db::Statement> &st = m_instrukcje[tabela][znaki];
    if (!st)
        st = std::make_shared<db::Statement>(m_bufor, sql());
    st->bindAll(wartosci);
    // The count of rows written is never asked: one row, or an error.
    st->exec();
    return id;
}

int TabeleBufora::wstaw(const WierszBufora &w, const QString &kluczGeneratora)
{
    // Looks values up by the catalogue's exact column name, so the keys of w.wartosci must be
    // spelled the same way, case included.
    return wstawKolumny(w.tabela, kluczGeneratora, [&w](qsizetype, const db::schema::ColumnDef &c) -> const QVariant * {
        const auto it = w.wartosci.constFind(c.name);
        return it == w.wartosci.cend() ? nullptr : &it.value();
    });
}

int TabeleBufora::wstaw(const WierszPozycyjny &w, const QString &kluczGeneratora)
{
    const qsizetype n = opis(w.tabela).columns.size();
    // The callback below indexes both arrays by column position, so their sizes must equal the
    // table's column count before any access.
    if (w.wartosci.size() != n || w.podane.size() != n)
        throw EDatabaseError(QStringLiteral("Wiersz tabeli bufora %1 nie odpowiada jej kolumnom.").arg(w.tabela));
    return wstawKolumny(w.tabela, kluczGeneratora, [&w](qsizetype i, const db::schema::ColumnDef &) -> const QVariant * {
        return w.podane.at(i) ? &w.wartosci.at(i) : nullptr;
    });
}

void TabeleBufora::zarezerwujKlucze(const QString &tabela, int wierszy)
{
    // Keys left from an earlier block are dropped first, even when this call goes on to reserve
    // nothing.
    m_rezerwy.remove(tabela);
    if (!m_przygotowane || wierszy <= 0)
        return;
    const auto &def = opis(tabela);
    const auto generowane = def.generatorColumns();
    // With several generator columns, or none, it would be unclear which column the block belongs
    // to, so nothing is reserved.
    if (generowane.size() != 1)
        return;
    const db::schema::ColumnDef &c = *generowane.first();
    // The generator's value after the step is the last key of the block.
    const qint64 ostatni = m_bufor.generatorNext(c.generator, wierszy);
    // If the generator returns 105 after a step of 5, the block runs from 105 - 5 + 1 = 101 to
    // 105.
    m_rezerwy.insert(tabela, {def.columnIndex(c.name), ostatni - wierszy + 1, ostatni});
}

// The SQL text is the key, so changing values must be bound; writing them into the text would
// prepare and keep a statement for each one.
db::Statement &TabeleBufora::zapytanie(const QString &sql)
{
    std::shared_ptr<db::Statement> &st = m_zapytania[sql];
    if (!st) {
        // Its reads are the transaction's: the prepared form is kept after a read.
        const db::PrzygotowaneWTransakcji wTransakcji;
        st = std::make_shared<db::Statement>(m_bufor, sql);
    }
    return *st;
}

QList<QVariantList> TabeleBufora::wiersze(const QString &sql, const QVariantList &wartosci)
{
    if (!m_przygotowane)
        return db::selectRows(m_bufor, sql, wartosci);
    db::Statement &st = zapytanie(sql);
    st.bindAll(wartosci);
    st.exec();
    // The rows are copied into a list before returning, so a later call with the same text can
    // bind and run the same statement again.
    return db::rowLists(st);
}

QVariant TabeleBufora::wartosc(const QString &sql, const QVariantList &wartosci)
{
    if (!m_przygotowane)
        return db::scalar(m_bufor, sql, wartosci);
    db::Statement &st = zapytanie(sql);
    st.bindAll(wartosci);
    return st.scalar();
}

void TabeleBufora::zacznijZnaneWiersze()
{
    m_znane.clear();
    m_kwotyRozdzialow = KwotyTabelRozdzialow();
    // The empty sets matter: a table present with an empty set means "no unit written", whereas an
    // absent table means "not known".
    m_zbieraj = true;
    // The buffer was just emptied: no unit row, no header.
    m_jednostki = {{QStringLiteral("BUF_JBOBS"), {}}, {QStringLiteral("BUF_JBSPRAWOZD"), {}}};
}

void TabeleBufora::poznajJednostke(const QString &tabela, const db::schema::TableDef &def, const QVariant *idJb)
{
    if (!idJb) {
        // Left to the column's default: known only when that is NULL.
        const auto *c = def.column(QStringLiteral("ID_JB"));
        // With no default the column holds NULL, which equals no ID_JB, so the set stays complete.
        if (c && c->defaultValue.isEmpty())
            return;
        m_jednostki.remove(tabela);
        return;
    }
    if (idJb->isNull())
        return;
    const int typ = idJb->typeId();
    if (typ != QMetaType::Int && typ != QMetaType::LongLong) {
        m_jednostki.remove(tabela);
        return;
    }
    const qint64 id = idJb->toLongLong();
    // A number outside int would be recorded as a different unit: 4294967297 cut to 32 bits is 1.
    // The table becomes unknown instead, and wstawKolumny gathers no more units for it until the
    // next zacznijZnaneWiersze.
    if (id != qint64(int(id))) {
        m_jednostki.remove(tabela);
        return;
    }
    m_jednostki[tabela].insert(int(id));
}

// Answers true whenever it cannot be sure, so a caller may skip its lookup only on false.
bool TabeleBufora::mozeBycJednostka(const QString &tabela, int idJb) const
{
    if (!m_zbieraj)
        return true;
    const auto it = m_jednostki.constFind(tabela);
    return it == m_jednostki.cend() || it->contains(idJb);
}

void TabeleBufora::zapomnijZnaneWiersze()
{
    // Going through the declared tables also marks those not written to yet; without an entry,
    // their next row would start one as known. Only the flag is lowered and the gathered sets
    // remain, so `znane` must be read before anything else.
    for (const QString &t : KwotyTabelRozdzialow().keys())
        m_znane[t].znane = false;
}

ZnaneWiersze TabeleBufora::wezZnaneWiersze()
{
    ZnaneWiersze z;
    if (m_zbieraj)
        z = std::move(m_znane);
    m_znane.clear();
    m_zbieraj = false;
    m_jednostki.clear();
    // The lines serve only to spot repeats while rows are written; the result is in
    // mozliwePodwojne.
    for (auto it = z.begin(); it != z.end(); ++it)
        it->linie.clear();
    return z;
}

// Adds one row to what is known of its table. The first value that might read back differently
// makes the whole table unknown, and later rows are then passed over at once.
void TabeleBufora::poznajWiersz(const QString &tabela, const db::schema::TableDef &def,
                                const std::function<const QVariant *(qsizetype)> &wartosc)
{
    ZnaneWierszeDW &z = m_znane[tabela];
    if (!z.znane)
        return;
    // The places of the columns gathered, found once per table.
    UkladZnanych &u = m_ukladyZnanych[tabela];
    if (u.kolumny.isEmpty()) {
        // The order is fixed: places 0 to 5 are read by number below and the amounts start at
        // kPierwszaKwota, so the two must change together.
        for (const char *k : {"IDSPRAW", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"})
            u.kolumny << def.columnIndex(QLatin1String(k));
        for (const QString &k : m_kwotyRozdzialow.value(tabela))
            u.kolumny << def.columnIndex(k);
    }
    const auto nieznane = [&z] {
        z = ZnaneWierszeDW();
        z.znane = false;
    };
    // A column's value as the table gives it back; false when that is not
    // sure to be the value written.
    static const QVariant kNull;
    const auto kolumna = [&](qsizetype k, const QVariant *&out) {
        const int i = u.kolumny.at(k);
        if (i < 0)
            return false;
        out = wartosc(i);
        if (out)
            return true;
        out = &kNull;
        return def.columns.at(i).defaultValue.isEmpty();
    };
    constexpr qsizetype kPierwszaKwota = 6;
    const QVariant *idSpraw, *dzial, *rozdzial, *par, *par4, *status;
    if (!kolumna(0, idSpraw) || !kolumna(1, dzial) || !kolumna(2, rozdzial) || !kolumna(3, par) || !kolumna(4, par4)
        || !kolumna(5, status)) {
        nieznane();
        return;
    }
    const auto tekstowa = [](const QVariant *v) { return v->isNull() || v->typeId() == QMetaType::QString; };
    // An IDSPRAW the row leaves out arrives as an empty variant, fails this test and makes the
    // table unknown.
    const bool calkowita = idSpraw->typeId() == QMetaType::Int || idSpraw->typeId() == QMetaType::LongLong;
    if (!calkowita || !tekstowa(dzial) || !tekstowa(rozdzial) || !tekstowa(par) || !tekstowa(par4) || !tekstowa(status)) {
        nieznane();
        return;
    }
    // The line of the doubled-rows check as the storages compare it (trailing
    // blanks aside, NULL a value of its own): a repeated line only means that
    // the check must look.
    if (!z.mozliwePodwojne) {
        QString linia = QString::number(idSpraw->toLongLong());
        for (const QVariant *v : {dzial, rozdzial, par, par4}) {
            // The separators keep fields apart: "75" with "801" must not give the same line as
            // "758" with "01". The mark u'\x01' keeps NULL distinct from an empty text.
            linia += u'\x02';
            if (v->isNull()) {
                linia += u'\x01';
                continue;
            }
            const QString tekst = v->toString();
            QStringView t = tekst;
            while (t.endsWith(u' '))
                t.chop(1);
            linia += t;
        }
        if (z.linie.contains(linia))
            z.mozliwePodwojne = true;
        else
            z.linie.insert(linia);
    }
    const QString st = status->toString();
    if (st.trimmed() == QLatin1String("1"))
        z.saWierszeSum = true;
    // Rows with another status are not totalled, though the repeat check above has already counted
    // them.
    if (status->isNull() || st != QLatin1String("0"))
        return;
    const QString d = dzial->toString().trimmed(), r = rozdzial->toString().trimmed();
    z.paragrafy.insert(par->toString().trimmed());
    const QString rozdzialWiersza = d + u'|' + r;
    z.rozdzialy.insert(rozdzialWiersza);
    const qsizetype kwot = u.kolumny.size() - kPierwszaKwota;
    // Keyed like "7|758|75801". The first row of a key gets a zero for each amount; for later rows
    // the resize changes nothing.
    QVector<qint64> &s = z.sumy[QString::number(idSpraw->toInt()) + u'|' + rozdzialWiersza];
    s.resize(kwot);
    for (qsizetype k = 0; k < kwot; ++k) {
        const QVariant *v;
        if (!kolumna(kPierwszaKwota + k, v)) {
            // This replaces z.sumy, so `s` must not be used afterwards. Some amounts of the row
            // may already have been added, which is why the whole table is given up and not just
            // this row.
            nieznane();
            return;
        }
        if (v->isNull())
            continue;
        const int typ = v->typeId();
        if (typ != QMetaType::Double && typ != QMetaType::Int && typ != QMetaType::LongLong) {
            nieznane();
            return;
        }
        // Whole cents are added, so 10.25 and 0.75 give 1025 + 75 = 1100 without floating-point
        // drift.
        s[k] += SumyKomorek::Grosze(*v);
    }
}

TabeleBufora::TabeleBufora(db::Database &bufor) : m_bufor(bufor) {}

TabeleBufora::~TabeleBufora() = default;

// Keep one at a time per TabeleBufora: a second one would discard the first one's statements, and
// its end would switch prepared mode off for both.
TabeleBufora::Przygotowane::Przygotowane(TabeleBufora &t) : m_t(t)
{
    m_t.m_instrukcje.clear();
    m_t.m_zapytania.clear();
    m_t.m_przygotowane = true;
    m_t.m_rezerwy.clear();
}

// Releases the statements while the transaction is still open. Reserved keys not given out are
// lost, leaving gaps in the numbering.
TabeleBufora::Przygotowane::~Przygotowane()
{
    m_t.m_przygotowane = false;
    m_t.m_instrukcje.clear();
    m_t.m_zapytania.clear();
    m_t.m_rezerwy.clear();
}

// Names differing only in case fall together and the last in map order stays: of "ID" and "id",
// the value of "id" is kept.
QVariantMap wielkimi(const QVariantMap &m)
{
    QVariantMap w;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        w.insert(it.key().toUpper(), it.value());
    return w;
}

// Bytes are read as UTF-8. Only blanks at the end go, so " D2  " becomes " D2"; a null value gives
// an empty text.
QString tekstBazy(const QVariant &v)
{
    QString s = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

std::pair<QString, QString> TabeleSumRozdzialow(const OpisTypuSprawozdania &typ)
{
    if (!typ.przeliczaSumyRozdzialow || typ.tabeleKopii.isEmpty())
        return {};
    // value(1) gives an empty name when the type declares fewer than two row tables, so the second
    // text can be empty while the first is not.
    return {typ.tabeleKopii.first().tabela, typ.tabeleWierszy.value(1)};
}

// Uses the same condition as TabeleSumRozdzialow. If two types share a first copy table, the
// amounts of the later one replace the earlier one's.
QHash<QString, QStringList> KwotyTabelRozdzialow()
{
    QHash<QString, QStringList> wynik;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przeliczaSumyRozdzialow && !o.tabeleKopii.isEmpty())
            wynik.insert(QStringLiteral("BUF_") + o.tabeleKopii.first().tabela, o.kwotyRozdzialow);
    return wynik;
}

} // namespace import
