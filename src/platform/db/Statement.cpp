#include "platform/db/Statement.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Params.h"
#include "platform/db/PrzygotowaneWTransakcji.h"
#include "platform/db/SqlExec_p.h"
#include "platform/db/StraznikSerwera_p.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace db {

namespace {

// The values of a prepared query set as one list. Qt's positional bind names
// a placeholder for every value it is given (a string built and hashed per
// value, per row); both drivers read the values from this list alone when the
// statement runs, so a statement's values are handed over whole instead. The
// list is the query result's own (reached through a derived class, as its
// accessor is protected).
struct StatementBoundValues : QSqlResult {
    static QVariantList &of(const QSqlQuery &q)
    {
        const QSqlResult *r = q.result();
        return (r->*(&StatementBoundValues::boundValues))();
    }
};

// The statement cut at its parameter marks: text pieces and, between them,
// the parameter each mark stands for. Comments are left out of what is sent:
// the driver would take a mark inside one for a parameter.
struct Podzial {
    QStringList kawalki;        // one more than the marks
    QVector<int> wystapienia;   // parameter index of each mark
    QStringList nazwy;          // distinct names (named statements)
    int liczba = 0;             // number of parameters
};

Podzial podziel(const QString &s)
{
    Podzial p;
    QString tekst;   // the current piece
    qsizetype last = 0;
    bool named = false, positional = false;
    sql::scanMarks(s, u':', true, [&](sql::Mark kind, qsizetype pos, qsizetype len) {
        tekst += QStringView(s).mid(last, pos - last);
        last = pos + len;
        if (kind == sql::Mark::Comment) {
            tekst += QLatin1Char(' ');
            return;
        }
        int index;
        if (kind == sql::Mark::Positional) {
            positional = true;
            index = p.liczba++;
        } else {
            named = true;
            const QString name = s.mid(pos + 1, len - 1);
            index = -1;
            for (int k = 0; k < p.nazwy.size() && index < 0; ++k)
                if (p.nazwy.at(k).compare(name, Qt::CaseInsensitive) == 0)
                    index = k;
            if (index < 0) {
                index = int(p.nazwy.size());
                p.nazwy << name;
            }
        }
        p.kawalki << tekst;
        tekst.clear();
        p.wystapienia << index;
    });
    p.kawalki << tekst + s.mid(last);
    if (named && positional)
        throw EDatabaseError(QStringLiteral("Instrukcja łączy parametry nazwane i pozycyjne:\r\n%1").arg(s));
    if (named)
        p.liczba = int(p.nazwy.size());
    return p;
}

// A change of structure, or a savepoint: statements without a row count.
bool zmianaStruktury(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|SET|RECREATE|COMMENT|GRANT|SAVEPOINT|RELEASE|ROLLBACK)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

// A change of the structure itself, which the server carries out when its
// transaction commits.
bool zmianaWKatalogu(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE|COMMENT|GRANT|REVOKE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

bool tworzyTabele(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(RE)?CREATE\\s+TABLE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

struct Statement::Impl {
    Database *db;
    QString sql;
    Podzial podzial;
    QVector<QVariant> wartosci;            // storage form, one per parameter
    bool serwer = false;
    // Prepared forms: one on SQLite; on the server one per pattern of NULLs.
    std::map<QByteArray, QSqlQuery> przygotowane;
    QSqlQuery *biezace = nullptr;          // the form last executed
    QByteArray kluczBiezacego;
    const QSqlQuery *kolumnyZ = nullptr;   // the form the column definitions came from
    bool kolumnyWazne = false;
    bool wynik = false;                    // a result is being read
    bool wierszBiezacy = false;            // next() stands on a row
    QVector<FieldDef> kolumny;
    QVector<bool> znane;
    QStringList kluczeZwrotne;
    QString tabelaZwrotna;
    bool wTransakcji = false;              // made under PrzygotowaneWTransakcji inside a transaction
    bool struktura = false;                // a change of structure (no row count)
    bool wKatalogu = false;                // a change the server carries out at its commit
    bool tabela = false;                   // it makes a table
    bool liczbaDoOdczytu = false;          // the row count of the last run not yet asked of the server
    quint64 pokolenie = 0;                 // the server connection the prepared forms were made on
    bool ponawiana = false;                // run once more after the connection was opened anew
    std::optional<QSqlError> bladPrzygotowania;   // why the last form could not be prepared
    // On the server the rows of a result are fetched ahead, a block at a
    // time: the engine's fetches leave the fatal signals at their defaults,
    // and the program's handling is put back once per block (none of the
    // caller's code runs between a block's fetches) rather than after every
    // row. The block's raw values row by row, its size, the row read now;
    // the next block's size (from one row, so that a statement read for its
    // first row fetches no more, growing to kNajwiekszyBlok); whether the
    // result has ended, and with what error.
    static constexpr int kNajwiekszyBlok = 256;
    std::vector<QVariant> blok;
    int wierszeBloku = 0;
    int wierszBloku = -1;
    int nastepnyBlok = 1;
    bool koniecWyniku = false;
    QSqlError bladWyniku;
    // On SQLite the driver steps to a result's first row when it runs the
    // statement and holds that row converted: the first row is read from
    // it, every further row is stepped to and read by the library's own
    // calls, each value made at once in its column's form (no row of
    // values boxed for the driver's cache and converted again).
    sqlite3_stmt *sqlite = nullptr;   // the statement of the result being read
    bool poPierwszym = false;         // the driver's first row taken
    bool wprost = false;              // the current row read from the library
    // Each column's last text and its value (both storages).
    mutable std::vector<detail::LastText> ostatnie;

    QByteArray wzorzecNulli() const
    {
        if (!serwer)
            return {};
        QByteArray w(wartosci.size(), '1');
        for (int i = 0; i < wartosci.size(); ++i)
            if (wartosci.at(i).isNull())
                w[i] = '0';
        return w;
    }

    QString tekstDla(const QByteArray &wzorzec) const
    {
        QString out = podzial.kawalki.at(0);
        for (int k = 0; k < podzial.wystapienia.size(); ++k) {
            const int p = podzial.wystapienia.at(k);
            out += (!wzorzec.isEmpty() && wzorzec.at(p) == '0') ? QStringLiteral("NULL") : QStringLiteral("?");
            out += podzial.kawalki.at(k + 1);
        }
        if (serwer && !kluczeZwrotne.isEmpty())
            out += QStringLiteral(" RETURNING ") + kluczeZwrotne.join(QStringLiteral(", "));
        return out;
    }

    // The prepared form for the values bound; nullptr when it cannot be
    // prepared (the refusal in bladPrzygotowania).
    // A call to the server watched while the result lives (StraznikSerwera.h).
    std::unique_ptr<detail::WywolanieSerwera> obserwuj() const
    {
        if (!serwer)
            return nullptr;
        return std::make_unique<detail::WywolanieSerwera>(db->qdb(), db->settings().path);
    }

    QSqlQuery *przygotuj()
    {
        // The forms prepared on a server connection since opened anew went with it.
        if (serwer && pokolenie != db->connectionGeneration()) {
            przygotowane.clear();
            biezace = nullptr;
            kolumnyZ = nullptr;
            kolumnyWazne = false;
            pokolenie = db->connectionGeneration();
        }
        const QByteArray w = wzorzecNulli();
        kluczBiezacego = w;
        auto it = przygotowane.find(w);
        if (it != przygotowane.end())
            return &it->second;
        QSqlQuery q(db->qdb());
        q.setForwardOnly(true);
        const auto wywolanie = obserwuj();
        if (!q.prepare(tekstDla(w))) {
            bladPrzygotowania = q.lastError();
            return nullptr;
        }
        return &przygotowane.emplace(w, std::move(q)).first->second;
    }

    void wyczyscBlok()
    {
        blok.clear();
        wierszeBloku = 0;
        wierszBloku = -1;
        nastepnyBlok = 1;
        koniecWyniku = false;
        bladWyniku = QSqlError();
    }

    // The next block of the result fetched; false when no row was left.
    bool czytajBlok()
    {
        QSqlQuery &q = *biezace;
        const size_t n = size_t(kolumny.size());
        const int ile = nastepnyBlok;
        nastepnyBlok = std::min(nastepnyBlok * 4, kNajwiekszyBlok);
        blok.resize(size_t(ile) * n);
        wierszeBloku = 0;
        wierszBloku = 0;
        const auto wywolanie = obserwuj();
        while (wierszeBloku < ile) {
            if (!q.next()) {
                koniecWyniku = true;
                bladWyniku = q.lastError();
                break;
            }
            QVariant *w = blok.data() + size_t(wierszeBloku) * n;
            for (size_t i = 0; i < n; ++i)
                w[i] = q.value(int(i));
            ++wierszeBloku;
        }
        detail::przywrocSygnalyProgramu();
        return wierszeBloku > 0;
    }

    void zwolnij()
    {
        wyczyscBlok();
        sqlite = nullptr;
        poPierwszym = false;
        wprost = false;
        ostatnie.clear();
        if (biezace && wynik) {
            if (serwer && !wTransakcji) {
                // The server driver keeps a read in a transaction of its own
                // until the statement goes: a result read to its end must not
                // hold a snapshot (nor, for INSERT ... RETURNING, an uncommitted
                // row), so the prepared form is dropped and made anew next time.
                const auto wywolanie = obserwuj();
                przygotowane.erase(kluczBiezacego);
                biezace = nullptr;
            } else {
                biezace->finish();
            }
        }
        wynik = false;
        wierszBiezacy = false;
    }

    // SQLite: the next row of the result; false at its end or at a failure
    // (said in bladWyniku).
    bool krokSqlite()
    {
        if (!sqlite || !poPierwszym) {
            poPierwszym = true;
            if (biezace->next())
                return true;
            bladWyniku = biezace->lastError();
            return false;
        }
        const int rc = sqlite3_step(sqlite);
        wprost = rc == SQLITE_ROW;
        if (wprost)
            return true;
        if (rc != SQLITE_DONE)
            bladWyniku = detail::sqliteStepError(sqlite, rc);
        return false;
    }

    // SQLite: column `i` of the current row converted to `typ` (Unknown:
    // the value as the driver gives it).
    QVariant wartoscSqlite(int i, FieldType typ) const
    {
        if (wprost)
            return detail::fromSqlite(sqlite, i, typ, &ostatni(i));
        QVariant raw = biezace->value(i);
        return typ == FieldType::Unknown ? raw : detail::fromStorage(std::move(raw), typ);
    }

    // The server: a raw value of column `i` converted to `typ` (Unknown: as
    // it is); a text equal to the column's last gives the value made of that.
    QVariant wartoscSerwera(QVariant raw, int i, FieldType typ) const
    {
        // A NULL is no text (the driver gives it as a null QString, equal to an empty one).
        if ((typ == FieldType::String || typ == FieldType::FixedChar) && raw.typeId() == QMetaType::QString && !raw.isNull()) {
            detail::LastText &o = ostatni(i);
            if (o.valid && *static_cast<const QString *>(o.raw.constData()) == *static_cast<const QString *>(raw.constData()))
                return o.value;
            o.value = detail::fromStorage(raw, typ);
            o.raw = std::move(raw);
            o.valid = true;
            return o.value;
        }
        return typ == FieldType::Unknown ? raw : detail::fromStorage(std::move(raw), typ);
    }

    detail::LastText &ostatni(int i) const
    {
        if (size_t(i) >= ostatnie.size())
            ostatnie.resize(size_t(std::max<qsizetype>(kolumny.size(), i + 1)));
        return ostatnie[size_t(i)];
    }

    void czytajKolumny()
    {
        if (kolumnyWazne)
            return;
        if (!biezace)
            throw EDatabaseError(QStringLiteral("Instrukcja nie została wykonana:\r\n%1").arg(sql));
        kolumny = detail::resultColumns(db->engine(), *biezace, &znane);
        kolumnyWazne = true;
        kolumnyZ = biezace;
    }
};

namespace {
thread_local int t_przygotowaneWTransakcji = 0;
} // namespace

PrzygotowaneWTransakcji::PrzygotowaneWTransakcji()
{
    ++t_przygotowaneWTransakcji;
}

PrzygotowaneWTransakcji::~PrzygotowaneWTransakcji()
{
    --t_przygotowaneWTransakcji;
}

Statement::Statement(Database &database, const QString &sql) : d(std::make_unique<Impl>())
{
    d->db = &database;
    d->sql = sql;
    d->serwer = database.isServer();
    d->wTransakcji = t_przygotowaneWTransakcji > 0 && database.inTransaction();
    // The local database's columns carry no collation of the program's own, so
    // that standard tools read the file; its queries sort text in the Polish
    // order through the collation registered on the connection. Structure
    // statements are kept as they are: a view or trigger must not need it.
    d->struktura = zmianaStruktury(sql);
    d->wKatalogu = d->serwer && zmianaWKatalogu(sql);
    d->tabela = d->wKatalogu && tworzyTabele(sql);
    d->podzial = podziel(d->serwer || d->struktura ? sql : sql::collatedOrderBy(sql, QStringLiteral("PL")));
    d->wartosci.resize(d->podzial.liczba);
}

Statement::~Statement()
{
    if (d)
        d->zwolnij();
}

Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

Database &Statement::database() const
{
    return *d->db;
}

const QString &Statement::sql() const
{
    return d->sql;
}

const QStringList &Statement::parameterNames() const
{
    return d->podzial.nazwy;
}

int Statement::parameterCount() const
{
    return d->podzial.liczba;
}

int Statement::indexOf(const QString &name) const
{
    const QStringList &n = d->podzial.nazwy;
    for (int i = 0; i < n.size(); ++i)
        if (n.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Statement &Statement::bind(int index, const QVariant &value, FieldType type)
{
    if (index < 0 || index >= d->wartosci.size())
        throw EDatabaseError(QStringLiteral("Instrukcja nie ma parametru nr %1:\r\n%2").arg(index + 1).arg(d->sql));
    d->wartosci[index] = detail::toStorage(d->db->engine(), value, type);
    return *this;
}

Statement &Statement::bind(const QString &name, const QVariant &value, FieldType type)
{
    const int i = indexOf(name);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Instrukcja nie ma parametru %1:\r\n%2").arg(name, d->sql));
    return bind(i, value, type);
}

Statement &Statement::bindAll(const QVariantList &values)
{
    clearBindings();
    const int n = std::min<int>(int(values.size()), int(d->wartosci.size()));
    for (int i = 0; i < n; ++i)
        d->wartosci[i] = detail::toStorage(d->db->engine(), values.at(i));
    return *this;
}

Statement &Statement::bind(const Params &params)
{
    const QStringList &n = d->podzial.nazwy;
    for (int i = 0; i < n.size(); ++i) {
        const Param *p = params.findParam(n.at(i));
        d->wartosci[i] = p ? detail::toStorage(d->db->engine(), p->typedValue(), p->dataType()) : QVariant();
    }
    return *this;
}

void Statement::clearBindings()
{
    for (QVariant &v : d->wartosci)
        v = QVariant();
}

Statement &Statement::exec()
{
    d->zwolnij();
    // A server connection found broken is opened anew before the statement;
    // in a transaction, which went with it, the statement fails.
    if (d->serwer)
        d->db->reconnectIfLost();
    if (d->tabela)
        d->db->releaseAbandonedTableNumbers();
    if (d->wKatalogu && d->podzial.liczba == 0 && !d->db->inTransaction()) {
        // Outside a transaction the change is committed at once, and a
        // refusal at the commit is reported (ZmianaStrukturySerwera.cpp).
        d->db->executeStructureChange(d->tekstDla({}));
        d->biezace = nullptr;
        d->kolumnyWazne = false;
        d->liczbaDoOdczytu = false;
        m_rowsAffected = 0;
        return *this;
    }
    // Outside a transaction a statement that met a broken server connection
    // before it took effect (at its preparation or its execution: the server
    // drops what a lost attachment did not commit, and the driver's own
    // commit comes after the execution) runs once more on the connection
    // opened anew; any other failure is thrown.
    const auto poPrzerwie = [this](const QSqlError &blad) -> Statement & {
        if (d->serwer && !d->ponawiana && !d->db->inTransaction() && d->db->reopenAfter(blad)) {
            d->ponawiana = true;
            struct Koniec {
                bool &ponawiana;
                ~Koniec() { ponawiana = false; }
            } koniec{d->ponawiana};
            return exec();
        }
        d->db->throwError(blad, d->sql);
    };
    QSqlQuery *forma = d->przygotuj();
    if (!forma)
        return poPrzerwie(*d->bladPrzygotowania);
    QSqlQuery &q = *forma;
    const bool serwer = d->serwer;
    QVariantList &wartosci = StatementBoundValues::of(q);
    wartosci.resize(0);
    wartosci.reserve(d->podzial.wystapienia.size());
    for (int k = 0; k < d->podzial.wystapienia.size(); ++k) {
        const QVariant &v = d->wartosci.at(d->podzial.wystapienia.at(k));
        if (serwer && v.isNull())
            continue;   // written as NULL into the statement
        wartosci.append(v);
    }
    bool wykonane = false;
    {
        const auto wywolanie = d->obserwuj();
        wykonane = q.exec();
    }
    if (serwer) {
        detail::przywrocSygnalyProgramu();
        d->db->afterStatement(d->sql);
    }
    if (!wykonane)
        return poPrzerwie(q.lastError());
    // The driver commits a statement made outside a transaction in a
    // transaction of its own and tells a failed commit only by the error it
    // leaves: the statement did not take effect.
    if (serwer && q.lastError().type() != QSqlError::NoError)
        d->db->throwError(q.lastError(), d->sql);
    if (d->serwer || d->kolumnyZ != &q)
        d->kolumnyWazne = false;
    d->biezace = &q;
    d->wynik = q.isSelect();
    // The library's own reading gives what the driver gives with its
    // numbers read as double (any other precision asked: the driver reads).
    if (!serwer && d->wynik
        && (q.numericalPrecisionPolicy() == QSql::LowPrecisionDouble || q.numericalPrecisionPolicy() == QSql::HighPrecision))
        d->sqlite = detail::sqliteStatement(q);
    d->wierszBiezacy = false;
    // The server gives the count by a call of its own, made only when the
    // count is asked for (the statement's handle keeps it); SQLite's count is
    // the connection's, so it is taken at once.
    d->liczbaDoOdczytu = false;
    if ((serwer && d->struktura) || q.isSelect())
        m_rowsAffected = 0;
    else if (serwer)
        d->liczbaDoOdczytu = true;
    else
        m_rowsAffected = q.numRowsAffected();
    return *this;
}

int Statement::execute()
{
    exec();
    return rowsAffected();
}

int Statement::rowsAffected() const
{
    if (d->liczbaDoOdczytu) {
        d->liczbaDoOdczytu = false;
        m_rowsAffected = d->biezace ? d->biezace->numRowsAffected() : 0;
    }
    return m_rowsAffected;
}

void Statement::reset()
{
    d->zwolnij();
}

const QVector<FieldDef> &Statement::columns()
{
    d->czytajKolumny();
    return d->kolumny;
}

bool Statement::next()
{
    if (!d->wynik || !d->biezace)
        return false;
    d->czytajKolumny();
    if (d->serwer) {
        if (++d->wierszBloku < d->wierszeBloku || (!d->koniecWyniku && d->czytajBlok())) {
            d->wierszBiezacy = true;
            return true;
        }
    } else if (d->krokSqlite()) {
        d->wierszBiezacy = true;
        return true;
    }
    const QSqlError e = d->bladWyniku;
    d->zwolnij();
    if (e.isValid())
        d->db->throwError(e, d->sql);
    return false;
}

QVariant Statement::value(int column) const
{
    if (!d->wierszBiezacy || column < 0 || column >= d->kolumny.size())
        throw EDatabaseError(QStringLiteral("Brak kolumny nr %1 w wyniku:\r\n%2").arg(column + 1).arg(d->sql));
    const FieldType typ = d->znane.at(column) ? d->kolumny.at(column).type : FieldType::Unknown;
    if (!d->serwer)
        return d->wartoscSqlite(column, typ);
    return d->wartoscSerwera(d->blok[size_t(d->wierszBloku) * size_t(d->kolumny.size()) + size_t(column)], column, typ);
}

QVariant Statement::value(const QString &column) const
{
    for (int i = 0; i < d->kolumny.size(); ++i)
        if (d->kolumny.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return value(i);
    throw EDatabaseError(QStringLiteral("Brak kolumny %1 w wyniku:\r\n%2").arg(column, d->sql));
}

std::vector<QVector<QVariant>> Statement::rows(QVector<FieldDef> *cols)
{
    std::vector<QVector<QVariant>> out;
    if (!d->wynik || !d->biezace) {
        if (cols)
            cols->clear();
        return out;
    }
    d->czytajKolumny();
    const int n = int(d->kolumny.size());
    QVector<FieldType> typy(n);
    bool wszystkieZnane = true;
    for (int i = 0; i < n; ++i) {
        typy[i] = d->znane.at(i) ? d->kolumny.at(i).type : FieldType::Unknown;
        wszystkieZnane = wszystkieZnane && d->znane.at(i);
    }
    QSqlQuery &q = *d->biezace;
    // Each value is converted as it is read; only columns without a declared
    // type wait for the whole result to decide theirs. On the server the
    // rows of the block fetched ahead come first.
    bool dalej = true;
    if (d->serwer) {
        while (++d->wierszBloku < d->wierszeBloku) {
            QVariant *w = d->blok.data() + size_t(d->wierszBloku) * size_t(n);
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = d->wartoscSerwera(std::move(w[i]), i, typy[i]);
            out.push_back(std::move(r));
        }
        dalej = !d->koniecWyniku;
    }
    if (d->serwer) {
        const auto wywolanie = d->obserwuj();
        while (dalej && q.next()) {
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = d->wartoscSerwera(q.value(i), i, typy[i]);
            out.push_back(std::move(r));
        }
        // The engine's fetches leave the fatal signals at their defaults: the
        // program's handling is put back once the whole result is read (no code
        // of the caller's runs between these fetches).
        if (dalej) {
            detail::przywrocSygnalyProgramu();
            d->bladWyniku = q.lastError();
        }
    } else {
        while (d->krokSqlite()) {
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = d->wartoscSqlite(i, typy[i]);
            out.push_back(std::move(r));
        }
    }
    const QSqlError e = d->bladWyniku;
    d->zwolnij();
    if (e.isValid())
        d->db->throwError(e, d->sql);
    QVector<FieldDef> kolumny = d->kolumny;
    if (!wszystkieZnane) {
        for (int i = 0; i < n; ++i) {
            if (typy[i] != FieldType::Unknown)
                continue;
            kolumny[i].type = detail::typeFromValues(out, i);
            kolumny[i].size = 0;
            for (auto &r : out)
                r[i] = detail::fromStorage(r[i], kolumny[i].type);
        }
    }
    if (cols)
        *cols = std::move(kolumny);
    return out;
}

QVariant Statement::scalar()
{
    exec();
    QVariant v;
    if (next())
        v = value(0);
    d->zwolnij();
    return v;
}

Statement &Statement::returning(const QStringList &keyColumns, const QString &table)
{
    d->zwolnij();
    d->przygotowane.clear();
    d->biezace = nullptr;
    d->kolumnyZ = nullptr;
    d->kolumnyWazne = false;
    d->kluczeZwrotne = keyColumns;
    d->tabelaZwrotna = table;
    return *this;
}

QVariantList Statement::generatedKey()
{
    QVariantList out;
    if (d->kluczeZwrotne.isEmpty() || !d->biezace)
        return out;
    const int n = int(d->kluczeZwrotne.size());
    if (d->serwer) {
        // RETURNING gives the row as the statement's result.
        const auto wywolanie = d->obserwuj();
        if (d->biezace->next())
            for (int i = 0; i < n; ++i)
                out << d->biezace->value(i);
        d->zwolnij();
        return out;
    }
    const QVariant rowid = d->biezace->lastInsertId();
    if (!rowid.isValid())
        return out;
    Statement back(*d->db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(d->kluczeZwrotne.join(QStringLiteral(", ")), d->tabelaZwrotna));
    back.bind(0, rowid);
    back.exec();
    if (back.d->biezace && back.d->biezace->next())
        for (int i = 0; i < n; ++i)
            out << back.d->biezace->value(i);
    back.reset();
    return out;
}

int execute(Database &database, const QString &sql, const QVariantList &values)
{
    Statement st(database, sql);
    st.bindAll(values);
    return st.execute();
}

QVariant scalar(Database &database, const QString &sql, const QVariantList &values)
{
    Statement st(database, sql);
    st.bindAll(values);
    return st.scalar();
}

QList<QVariantList> selectRows(Database &database, const QString &sql, const QVariantList &values)
{
    Statement st(database, sql);
    st.bindAll(values);
    st.exec();
    return rowLists(st);
}

QList<QVariantList> rowLists(Statement &statement)
{
    QList<QVariantList> out;
    for (auto &r : statement.rows())
        out << QVariantList(r.begin(), r.end());
    return out;
}

QList<QVariantMap> rowMaps(Statement &statement)
{
    QVector<FieldDef> kolumny;
    const auto wiersze = statement.rows(&kolumny);
    QList<QVariantMap> out;
    for (const auto &w : wiersze) {
        QVariantMap m;
        for (int i = 0; i < kolumny.size(); ++i)
            m.insert(kolumny[i].name.toUpper(), w[i]);
        out << m;
    }
    return out;
}

QList<QVariantMap> selectMaps(Database &database, const QString &sql, const QVariantList &values)
{
    Statement st(database, sql);
    st.bindAll(values);
    st.exec();
    return rowMaps(st);
}

} // namespace db
