#include "dbupgrade/BudowaBazy.h"

#include "dbupgrade/AktualizacjaBazy.h"

#include "core/PlikPoufny.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "platform/base/Errors.h"
#include "platform/db/KlientFirebird.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>


namespace {

using db::schema::ColumnDef;
using db::schema::ColumnKind;
using db::schema::TableDef;

// A server path ("host:/path", "host/3050:/path") as opposed to a local file.
bool jestSciezkaSerwera(const QString &path)
{
    return path.contains(QLatin1Char(':'));
}

// Removes a Firebird database through the server that holds it.
void usunBazeFirebird(const db::ConnectionSettings &s)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QString &value) {
        const QByteArray v = value.toUtf8();
        if (v.isEmpty() || v.size() > 255)
            return;
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    add(char(isc_dpb_user_name), s.userName);
    add(char(isc_dpb_password), s.password);
    const QByteArray path = s.path.toUtf8();
    // Without the client library there is no server to ask: as when the database cannot be reached.
    const db::firebird::Klient *k = db::firebird::klient();
    if (!k)
        return;
    ISC_STATUS_ARRAY status{};
    isc_db_handle h = 0;
    if (k->attach_database(status, 0, path.constData(), &h, short(dpb.size()), dpb.constData()) != 0)
        return;
    k->drop_database(status, &h);
    if (h)
        k->detach_database(status, &h);
}

// The working file and what SQLite may keep beside it.
void usunPlikRoboczy(const QString &plik)
{
    for (const char *dopisek : {"", "-journal", "-wal", "-shm"})
        QFile::remove(plik + QLatin1String(dopisek));
}

// A value as the storage takes it through a bound parameter.
QVariant wartosc(const TableDef &t, const QString &kolumna, const std::optional<QString> &tekst, db::Engine e)
{
    const ColumnDef *c = t.column(kolumna);
    if (!c)
        throw EAbstractError(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(t.name, kolumna));
    return db::schema::seedValue(*c, tekst, e);
}

TableDef wymaganaTabela(const db::schema::Catalogue &k, const QString &nazwa, const QString &wersja)
{
    const auto t = k.tableAt(nazwa, wersja);
    if (!t)
        throw EAbstractError(QStringLiteral("W schemacie bazy brak tabeli %1.").arg(nazwa));
    return *t;
}

// Inserts one row naming only the columns the table has in this layout.
void wstawWiersz(db::Database &baza, const TableDef &t, const QList<QPair<QString, std::optional<QString>>> &pola)
{
    QStringList nazwy, znaki;
    QVariantList wartosci;
    for (const auto &p : pola) {
        if (!t.column(p.first))
            continue;
        nazwy << p.first;
        znaki << QStringLiteral("?");
        wartosci << wartosc(t, p.first, p.second, baza.engine());
    }
    baza.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(t.name, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
                 wartosci);
}

class Transakcja {
public:
    explicit Transakcja(db::Database &baza) : m_baza(baza) { m_baza.startTransaction(); }
    ~Transakcja()
    {
        if (m_otwarta) {
            try {
                m_baza.rollback();
            } catch (...) {
                // The original failure is the one the caller needs to see.
            }
        }
    }
    void zatwierdz()
    {
        m_baza.commit();
        m_otwarta = false;
    }

private:
    db::Database &m_baza;
    bool m_otwarta = true;
};

} // namespace

BudowaBazy::BudowaBazy()
    : BudowaBazy(SchemaCatalogue(), [](const QString &tabela) { return SchemaSeed(tabela); })
{
    for (const QString &t : SchemaSeedTables())
        if (!m_katalog.find(t))
            throw EConvertError(QStringLiteral("Dane startowe %1.csv dotyczą tabeli, której nie ma w schemacie bazy.").arg(t));
}

BudowaBazy::BudowaBazy(const db::schema::Catalogue &katalog, DaneStartowe dane)
    : m_katalog(katalog), m_dane(std::move(dane)), m_wersja(WersjaBazy())
{
}

void BudowaBazy::ustawWersje(const QString &wersja)
{
    m_wersja = wersja.trimmed();
}

QString BudowaBazy::idAdministratora()
{
    return QStringLiteral("ADM");
}

QString BudowaBazy::loginAdministratora()
{
    return QStringLiteral("ADMIN");
}

void BudowaBazy::zbuduj(db::Database &baza) const
{
    if (m_wersja.isEmpty())
        throw EAbstractError(QStringLiteral("Nie podano wersji budowanej bazy danych."));
    for (const TableDef &t : m_katalog.layout(m_wersja))
        if (baza.tableExists(t.name))
            throw EAbstractError(QStringLiteral("Baza danych %1 nie jest pusta (zawiera tabelę %2); nowej bazy nie można w niej zbudować.")
                                     .arg(baza.settings().path, t.name));

    if (baza.engine() == db::Engine::SQLite) {
        Transakcja tr(baza);
        utworzStrukture(baza);
        wczytajDane(baza);
        uzupelnijJakPoStarcie(baza);
        tr.zatwierdz();
        return;
    }
    // Firebird uses new tables only after the transaction that created them.
    {
        Transakcja tr(baza);
        utworzStrukture(baza);
        tr.zatwierdz();
    }
    {
        Transakcja tr(baza);
        wczytajDane(baza);
        tr.zatwierdz();
    }
    uzupelnijJakPoStarcie(baza);
}

void BudowaBazy::uzupelnijJakPoStarcie(db::Database &baza) const
{
    // What every start of the program adds to a database of its version (rules,
    // template versions, dictionary rows...) is added here by the same steps,
    // so that the first start finds nothing to do. An older layout built for
    // tests is left as that version had it.
    if (m_wersja != WersjaBazy())
        return;
    TKontekstAktualizacji kontekst;
    kontekst.DB_JB = &baza;
    kontekst.Katalog = &m_katalog;
    kontekst.DaneStartowe = m_dane;
    TAktualizacjaBazy(kontekst).UzupelnijBiezacaBaze();
}

void BudowaBazy::utworzStrukture(db::Database &baza) const
{
    const QStringList ddl = db::schema::catalogueDdl(m_katalog, baza.engine(), m_wersja);
    for (const QString &sql : ddl)
        baza.execute(sql);
}

void BudowaBazy::wczytajDane(db::Database &baza) const
{
    for (const TableDef &pelna : m_katalog.tables()) {
        if (!db::schema::presentAt(pelna.since, pelna.until, m_wersja))
            continue;
        auto dane = m_dane ? m_dane(pelna.name) : std::nullopt;
        if (!dane)
            continue;
        // Seed rows that a step of the ladder writes: a database older than
        // the step has none of them (wiersze_od_wersji.csv).
        if (m_wersja != WersjaBazy())
            dane = SchemaSeedAsOf(pelna.name, std::move(*dane), m_wersja);
        const QString plik = pelna.name + QStringLiteral(".csv");
        // A column unknown to the newest layout is a mistake in the file; one
        // that is only newer than the layout being built is left out.
        for (const QString &k : dane->header)
            if (!pelna.column(k))
                throw EConvertError(QStringLiteral("Błąd w pliku %1: tabela %2 nie ma kolumny %3.").arg(plik, pelna.name, k));
        db::schema::loadSeed(baza, db::schema::tableAsOf(pelna, m_wersja), *dane, plik, true);
    }
    zapiszWersje(baza);
    utworzAdministratora(baza);
    uzgodnijGeneratory(baza);
}

void BudowaBazy::zapiszWersje(db::Database &baza) const
{
    const TableDef conf = wymaganaTabela(m_katalog, QStringLiteral("CONF"), m_wersja);
    // The program's own version carries its date; an older layout built for
    // tests has no known date.
    const std::optional<QString> data = m_wersja == WersjaBazy()
        ? std::optional<QString>(DataWersjiBazy().toString(QStringLiteral("yyyy-MM-dd")))
        : std::nullopt;
    const struct {
        QString kod, opis;
    } wiersze[] = {
        {QStringLiteral("WerPl"), QStringLiteral("Wersja bazy Marvesa")},
        {QStringLiteral("WerP"), QStringLiteral("Wersja bazy")},
    };
    for (const auto &w : wiersze)
        wstawWiersz(baza, conf,
                    {{QStringLiteral("KOD"), w.kod},
                     {QStringLiteral("OPIS"), w.opis},
                     {QStringLiteral("PARSTR"), m_wersja},
                     {QStringLiteral("PARDAT"), data}});
}

void BudowaBazy::utworzAdministratora(db::Database &baza) const
{
    const TableDef uzytkownicy = wymaganaTabela(m_katalog, QStringLiteral("USER_"), m_wersja);
    const QString id = idAdministratora();
    wstawWiersz(baza, uzytkownicy,
                {{QStringLiteral("USERID"), id},
                 {QStringLiteral("USER_"), QStringLiteral("Administrator")},
                 {QStringLiteral("RIGHTS"), QStringLiteral("U")},
                 {QStringLiteral("POSITION_"), QStringLiteral("Administrator")},
                 {QStringLiteral("OPERATOR"), id},
                 {QStringLiteral("PTYPE"), QStringLiteral("0")},
                 {QStringLiteral("NAZWISKO"), QStringLiteral("Administrator")},
                 {QStringLiteral("LOGIN"), loginAdministratora()}});
    // Every right of the pattern, granted.
    wymaganaTabela(m_katalog, QStringLiteral("RIGHTS"), m_wersja);
    wymaganaTabela(m_katalog, QStringLiteral("RIGHPAT"), m_wersja);
    baza.execute(QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) "
                                "SELECT CAST(? AS VARCHAR(4)), MODUL, OPCJA, CAST(? AS VARCHAR(12)), CAST(? AS VARCHAR(4)) "
                                "FROM RIGHPAT"),
                 {id, QStringLiteral("Tak"), id});
}

void BudowaBazy::uzgodnijGeneratory(db::Database &baza) const
{
    // Seed rows may carry their own keys: the generator goes on above them.
    for (const TableDef &t : m_katalog.layout(m_wersja)) {
        for (const ColumnDef *c : t.generatorColumns()) {
            const qint64 najwiekszy = db::scalar(baza, QStringLiteral("SELECT MAX(%1) FROM %2").arg(c->name, t.name)).toLongLong();
            const qint64 biezacy = baza.generatorNext(c->generator, 0);
            if (najwiekszy > biezacy)
                baza.generatorNext(c->generator, int(najwiekszy - biezacy));
        }
    }
}

void BudowaBazy::utworzBaze(const db::ConnectionSettings &s) const
{
    if (s.path.trimmed().isEmpty())
        throw EAbstractError(QStringLiteral("Nie podano położenia nowej bazy danych."));

    const bool serwer = s.engine == db::Engine::Firebird && jestSciezkaSerwera(s.path);
    if (serwer) {
        db::createFirebirdDatabase(s);
        try {
            db::Database baza(QStringLiteral("DB_BUDOWA"));
            baza.setSettings(s);
            baza.open();
            zbuduj(baza);
        } catch (...) {
            usunBazeFirebird(s);
            throw;
        }
        return;
    }

    const BlokadaBudowy blokada(s.path);
    utworzPlik(s);
}

void BudowaBazy::utworzPlik(const db::ConnectionSettings &s) const
{
    const QFileInfo cel(s.path);
    if (cel.exists())
        throw EAbstractError(QStringLiteral("Plik bazy danych %1 już istnieje.").arg(cel.absoluteFilePath()));
    if (!QDir().mkpath(cel.absolutePath()))
        throw EAbstractError(QStringLiteral("Nie można utworzyć folderu %1.").arg(cel.absolutePath()));

    db::ConnectionSettings robocze = s;
    robocze.path = cel.absoluteFilePath() + QStringLiteral(".tworzenie");
    usunPlikRoboczy(robocze.path); // what an interrupted build may have left
    try {
        if (s.engine == db::Engine::Firebird)
            db::createFirebirdDatabase(robocze);
        {
            db::Database baza(QStringLiteral("DB_BUDOWA"));
            baza.setSettings(robocze);
            baza.open();
            zbuduj(baza);
        }
        // The users' password hashes are in it.
        PlikPoufny::Chron(robocze.path);
        if (!QFile::rename(robocze.path, cel.absoluteFilePath()))
            throw EAbstractError(QStringLiteral("Nie można nadać bazie danych nazwy %1.").arg(cel.absoluteFilePath()));
    } catch (...) {
        usunPlikRoboczy(robocze.path);
        throw;
    }
}

bool BudowaBazy::utworzBazeLokalnaGdyBrak(const QString &plik)
{
    if (QFileInfo::exists(plik))
        return false;
    // Two first starts on one data folder: the second waits for the first
    // and then opens what it built.
    const BlokadaBudowy blokada(plik);
    if (QFileInfo::exists(plik))
        return false;
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.path = plik;
    BudowaBazy().utworzPlik(s);
    return true;
}

QString BudowaBazy::plikBlokady(const QString &plik)
{
    return QFileInfo(plik).absoluteFilePath() + QStringLiteral(".lock");
}

int &BudowaBazy::czasOczekiwaniaMs()
{
    static int ms = 10 * 60 * 1000;
    return ms;
}

BudowaBazy::BlokadaBudowy::BlokadaBudowy(const QString &plik)
{
    const QString folder = QFileInfo(plik).absolutePath();
    if (!QDir().mkpath(folder))
        throw EAbstractError(QStringLiteral("Nie można utworzyć folderu %1.").arg(folder));
    m_blokada = std::make_unique<QLockFile>(plikBlokady(plik));
    // Held as long as the build takes; only a holder that is gone frees it.
    m_blokada->setStaleLockTime(0);
    if (!m_blokada->tryLock(czasOczekiwaniaMs()))
        throw EAbstractError(
            m_blokada->error() == QLockFile::LockFailedError
                ? QStringLiteral("Baza danych %1 jest tworzona przez inny program (blokada %2).").arg(plik, plikBlokady(plik))
                : QStringLiteral("Nie można założyć blokady %1.").arg(plikBlokady(plik)));
}

BudowaBazy::BlokadaBudowy::~BlokadaBudowy() = default;
