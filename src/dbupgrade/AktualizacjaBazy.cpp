#include "dbupgrade/AktualizacjaBazy.h"

#include "core/Appex.h"
#include "core/Main.h"
#include "core/fmCzekajObliczenia.h"
#include "core/schema/SchemaCatalogue.h"
#include "platform/base/WersjaProgramu.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/OczekiwanieNaBlokade.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

#include <QCryptographicHash>


using aktualizacja::Porazka;
using aktualizacja::TKrok;

namespace {

// The context named in reports of the ladders.
const QString KontekstDrabiny = QStringLiteral("TdtmMainJB.UpgradeDATA");
const QString KontekstPierwszegoPrzebiegu = QStringLiteral("TdtmMainJB.UpgradeDATAInterbase");

bool doWykonania(const TKrok &k, const QString &wersja, bool serwer)
{
    if (!k.naRodzaju(serwer))
        return false;
    return k.kazdyStart() || PorownajWersje(wersja, k.prog) < 0;
}

QString opisKroku(const TKrok &k)
{
    return k.kazdyStart() ? k.nazwa : QStringLiteral("%1: %2").arg(k.prog, k.nazwa);
}

} // namespace

TAktualizacjaBazy::TAktualizacjaBazy(TKontekstAktualizacji kontekst)
    : TAktualizacjaBazy(std::move(kontekst), aktualizacja::KrokiPierwszegoPrzebiegu(), aktualizacja::KrokiDrabiny(),
                        aktualizacja::NaprawyKazdegoStartu())
{
}

TAktualizacjaBazy::TAktualizacjaBazy(TKontekstAktualizacji kontekst, QList<TKrok> pierwszyPrzebieg, QList<TKrok> drabina,
                                     QList<TKrok> naprawy)
    : m_kontekst(std::move(kontekst)), m_pierwszyPrzebieg(std::move(pierwszyPrzebieg)), m_drabina(std::move(drabina)),
      m_naprawy(std::move(naprawy))
{
    if (!m_kontekst.DB_JB)
        throw EAbstractError(QStringLiteral("Aktualizacja bazy danych wymaga otwartej bazy DB_JB."));
}

TAktualizacjaBazy::~TAktualizacjaBazy()
{
    if (m_mojaTransakcja)
        wycofajMojaTransakcje();
}

void TAktualizacjaBazy::wycofajMojaTransakcje()
{
    m_mojaTransakcja = false;
    try {
        if (Baza().inTransaction())
            Baza().rollback();
    } catch (...) {
        // On the way to a stop that is told; a rollback that fails too leaves the transaction to the engine.
    }
}

db::Database &TAktualizacjaBazy::Baza() const
{
    return *m_kontekst.DB_JB;
}

bool TAktualizacjaBazy::JestTabela(const QString &tabela)
{
    if (!m_tabele) {
        QSet<QString> t;
        for (const QString &n : Baza().structure().tables())
            t.insert(n.toUpper());
        m_tabele = t;
    }
    return m_tabele->contains(db::Database::storageTableName(tabela));
}

int TAktualizacjaBazy::IdJst()
{
    if (m_kontekst.IdJst > 0)
        return m_kontekst.IdJst;
    if (m_idJst < 0) {
        m_idJst = 0;
        if (JestTabela(QStringLiteral("PARAMS")))
            m_idJst = db::scalar(Baza(), QStringLiteral("SELECT IDJST FROM PARAMS WHERE IDJST IS NOT NULL")).toInt();
    }
    return m_idJst;
}

// ---- the ladders -------------------------------------------------------------------

QList<TKrok> TAktualizacjaBazy::brakujace(const QList<const QList<TKrok> *> &listy, const QString &wersja) const
{
    QList<TKrok> out;
    const bool serwer = IsInterbase();
    for (const auto *lista : listy)
        for (const TKrok &k : *lista)
            if (!k.zbudowany() && doWykonania(k, wersja, serwer))
                out << k;
    return out;
}

QList<TKrok> TAktualizacjaBazy::BrakujaceKroki(const QString &wersja) const
{
    return brakujace({&m_pierwszyPrzebieg, &m_drabina, &m_naprawy}, wersja);
}

void TAktualizacjaBazy::sprawdzKroki(const QString &wersja, bool zPierwszymPrzebiegiem)
{
    if (m_sprawdzono)
        return;
    m_sprawdzono = true;
    // An empty version runs every threshold: that is right for a database of
    // this program whose record is empty, never for a database of another
    // program (or an empty one), which has neither version row.
    if (wersja.trimmed().isEmpty()) {
        bool zapis = false;
        try {
            zapis = JestTabela(QStringLiteral("CONF"))
                && aktualizacja::JestWiersz(Baza(), QStringLiteral("SELECT 1 FROM CONF WHERE KOD IN ('WerPl', 'WerP')"));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TAktualizacjaBazy.sprawdzKroki"));
        }
        if (!zapis)
            ZatrzymajProgram(QStringLiteral("Baza danych %1 nie jest bazą programu Marvesa: nie ma w niej zapisu wersji bazy "
                                            "(„WerPl” ani „WerP” w tabeli CONF). Bazy nie zmieniono.")
                                 .arg(Baza().settings().path));
    }
    // Without the first pass: it has run already (or was not asked for).
    const QList<TKrok> brak = zPierwszymPrzebiegiem ? BrakujaceKroki(wersja) : brakujace({&m_drabina, &m_naprawy}, wersja);
    if (brak.isEmpty())
        return;
    QStringList nazwy;
    for (const TKrok &k : brak)
        nazwy << opisKroku(k);
    const QString opis = wersja.trimmed().isEmpty() ? QStringLiteral("bez zapisanej wersji") : QStringLiteral("w wersji %1").arg(wersja.trimmed());
    zapiszWLogu(QStringLiteral("Brakujące kroki aktualizacji bazy %1:\r\n%2").arg(opis, nazwy.join(QStringLiteral("\r\n"))));
    const QString kroki = brak.size() == 1 ? QStringLiteral("krok „%1”").arg(nazwy.first())
                                           : QStringLiteral("kroki od „%1”, razem %2").arg(nazwy.first()).arg(brak.size());
    ZatrzymajProgram(QStringLiteral("Baza danych %1 wymaga aktualizacji, której ta wersja programu nie wykonuje (%2). Bazy nie zmieniono.")
                         .arg(opis, kroki));
}

bool TAktualizacjaBazy::UpgradeDATAInterbase(QString &wersja)
{
    sprawdzKroki(wersja, true);
    // A database of the program's version runs none of these steps. The
    // record of an interrupted upgrade is read only when there are steps:
    // on the server every read outside the ladder's transaction is a
    // transaction of its own, and each costs a synchronous write.
    if (std::none_of(m_pierwszyPrzebieg.begin(), m_pierwszyPrzebieg.end(),
                     [&](const TKrok &k) { return doWykonania(k, wersja, IsInterbase()); }))
        return true;
    odczytajPostep(wersja);
    const bool serwer = Baza().engine() != db::Engine::SQLite;
    const aktualizacja::PrzedZatwierdzeniem postep(serwer ? std::function<void(db::Database &)>([this](db::Database &b) { zapiszPostep(b); })
                                                         : std::function<void(db::Database &)>());
    // On the local storage the main ladder goes on in this transaction and
    // commits it with the version record.
    uruchomWLadzie(
        [&] {
            wykonajKroki(m_pierwszyPrzebieg, wersja, KontekstPierwszegoPrzebiegu);
            // The first pass is whole once this commits.
            if (serwer && m_pominPierwszy < m_pierwszyPrzebieg.size()) {
                m_biezacaLista = QLatin1Char('D');
                m_biezacyKrok = 0;
                zapiszPostep(Baza());
            }
        },
        !serwer);
    return true;
}

bool TAktualizacjaBazy::UpgradeDATA(QString &wersja)
{
    sprawdzKroki(wersja, false);
    {
        const bool serwer = Baza().engine() != db::Engine::SQLite;
        const aktualizacja::PrzedZatwierdzeniem postep(
            serwer ? std::function<void(db::Database &)>([this](db::Database &b) { zapiszPostep(b); })
                   : std::function<void(db::Database &)>());
        // The record of an interrupted upgrade is read in the ladder's own
        // transaction (unless the first pass read it already).
        const QString wersjaPostepu = wersja;
        uruchomWLadzie([&] {
            odczytajPostep(wersjaPostepu);
            if (PorownajWersje(wersja, WersjaBazy()) >= 0)
                odczytajSzybkiStart();
            wykonajKroki(m_drabina, wersja, KontekstDrabiny);
            zapiszWersje(wersja);
            usunPostep();
            if (m_szybkiStart && m_bezZmianDanych && m_wykonaneKroki == 0) {
                m_literyOkresowDW = LiteryOkresowDWJst10247();
                m_generatoryPozaZakresem = GeneratoryPozaZakresem();
            }
        });
    }
    if (m_restart) {
        if (m_ponownePolaczenie)
            return false;
        ZatrzymajProgram(aktualizacja::KomunikatRestartu());
    }
    // The quick start with no row inserted since the record has no repair to
    // run, unless the period settings of JST 10247 have letters again or a
    // generator is past its column's range.
    if (m_szybkiStart && m_bezZmianDanych && m_wykonaneKroki == 0 && !m_literyOkresowDW && !m_generatoryPozaZakresem)
        return true;
    uruchomWLadzie([&] {
        wykonajKroki(m_naprawy, wersja, KontekstDrabiny);
        zapiszSzybkiStart();
    });
    return true;
}

void TAktualizacjaBazy::UzupelnijBiezacaBaze()
{
    const QString wersja = WersjaBazy();
    const QList<TKrok> brak = BrakujaceKroki(wersja);
    if (!brak.isEmpty())
        throw EAbstractError(QStringLiteral("Brak kroku aktualizacji bazy: %1.").arg(opisKroku(brak.first())));
    // Nothing here may end the program: a failure reaches the builder.
    m_bezZatrzymania = true;
    uruchomWLadzie([&] {
        for (const auto *lista : {&m_drabina, &m_naprawy})
            for (const TKrok &k : *lista)
                if (doWykonania(k, wersja, IsInterbase()))
                    wykonajKrok(k, KontekstDrabiny);
        // The first start of the delivered database takes the quick path.
        zapiszSzybkiStart();
    });
}

void TAktualizacjaBazy::uruchomWLadzie(const std::function<void()> &praca, bool zostawOtwarta)
{
    db::Database &baza = Baza();
    if (m_mojaTransakcja && !baza.inTransaction())
        m_mojaTransakcja = false;
    if (baza.inTransaction() && !m_mojaTransakcja) {
        // The caller's own transaction (the builder's): it commits.
        praca();
        return;
    }
    if (!m_mojaTransakcja) {
        // The repairs look before they write: a start with nothing to repair
        // takes no write lock, so another workstation's save does not hold it up.
        const db::TransakcjeOdroczone odroczone;
        baza.startTransaction();
        m_mojaTransakcja = true;
    }
    try {
        praca();
    } catch (...) {
        if (m_mojaTransakcja)
            wycofajMojaTransakcje();
        throw;
    }
    if (zostawOtwarta)
        return;
    m_mojaTransakcja = false;
    if (baza.inTransaction())
        baza.commit();
}

// ---- the quick start -----------------------------------------------------------------------

QString TAktualizacjaBazy::KodSzybkiegoStartu()
{
    return QStringLiteral("NaprSt");
}

namespace {

// The catalogue as the key of a build sees it: every name, type and option of
// the newest layout.
QByteArray odciskKatalogu(const db::schema::Catalogue &k)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto dodaj = [&h](const QString &t) {
        h.addData(t.toUtf8());
        h.addData(QByteArrayView("\x1f", 1));
    };
    for (const db::schema::TableDef &t : k.layout()) {
        dodaj(t.name);
        for (const db::schema::ColumnDef &c : t.columns) {
            dodaj(c.name);
            dodaj(c.typeText());
            dodaj(c.defaultValue);
            dodaj(c.generator);
            dodaj(QString::number(int(c.notNull) | int(c.stamp) << 1));
        }
        dodaj(t.primaryKeyName + t.primaryKey.join(QLatin1Char(',')));
        for (const db::schema::IndexDef &ix : t.indexes)
            dodaj(ix.name + (ix.unique ? QStringLiteral("!") : QString()) + ix.columns.join(QLatin1Char(',')));
    }
    for (const db::schema::ViewDef &v : k.viewsAt())
        dodaj(v.name + v.sqlite + v.firebird);
    for (const db::schema::TriggerDef &w : k.triggersAt())
        dodaj(w.name + w.sqlite + w.firebird);
    return h.result();
}

// The rows of the rule dictionaries a context delivers.
QByteArray odciskRegul(const TKontekstAktualizacji &kontekst)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char *t : {"JBS_BLEDY", "JBS_BLEDYPL"}) {
        h.addData(QByteArrayView("\x1d", 1));
        if (const auto dane = kontekst.DaneStartoweTabeli(QString::fromLatin1(t)))
            for (const auto &w : dane->rows)
                for (const std::optional<QString> &v : w) {
                    h.addData(v.value_or(QString()).toUtf8());
                    h.addData(QByteArrayView(v ? "\x1f" : "\x1c", 1));
                }
    }
    return h.result();
}

} // namespace

QString TAktualizacjaBazy::KluczBudowy() const
{
    const db::schema::Catalogue &katalog = m_kontekst.KatalogBazy();
    // The program's catalogue lives as long as the program: its print is taken once.
    static const QByteArray katalogProgramu = odciskKatalogu(SchemaCatalogue());
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(WersjaBazy().toUtf8());
    h.addData(Main::WersjaProgramu().toUtf8());
    h.addData(&katalog == &SchemaCatalogue() ? katalogProgramu : odciskKatalogu(katalog));
    for (const auto *lista : {&m_pierwszyPrzebieg, &m_drabina, &m_naprawy}) {
        h.addData(QByteArrayView("\x1e", 1));
        for (const TKrok &k : *lista)
            h.addData(QStringLiteral("%1|%2|%3|%4|%5\x1f")
                          .arg(k.prog, k.nazwa)
                          .arg(int(k.rodzaj))
                          .arg(int(k.porazka))
                          .arg(int(k.zbudowany()))
                          .toUtf8());
    }
    // The program's own verification rules, which the refresh of every start
    // adds where missing: a build that ships other rules looks again.
    static const QByteArray regulyProgramu = odciskRegul(TKontekstAktualizacji());
    h.addData(m_kontekst.DaneStartowe ? odciskRegul(m_kontekst) : regulyProgramu);
    return QString::fromLatin1(h.result().toHex().left(20));
}

QString TAktualizacjaBazy::OdciskStruktury()
{
    db::Database &b = Baza();
    QStringList czesci;
    // SQLite counts every change of the structure; the server counts the
    // formats of each table (every change of a column makes a new one), and
    // the counts of its indexes, triggers and generators tell the rest.
    const QVariantList wersja = b.structure().structureVersion();
    if (b.engine() == db::Engine::SQLite) {
        czesci << QStringLiteral("s") + aktualizacja::Tekst(wersja.value(0));
    } else {
        QStringList f;
        for (const QVariant &v : wersja)
            f << aktualizacja::Tekst(v);
        czesci << QStringLiteral("f") + f.join(QLatin1Char(','));
    }
    // The installation's JST and kind decide what some steps add.
    int jst = m_kontekst.IdJst;
    if (jst <= 0) {
        try {
            jst = db::scalar(b, QStringLiteral("SELECT IDJST FROM PARAMS WHERE IDJST IS NOT NULL")).toInt();
        } catch (...) {
            jst = -1;
        }
    }
    czesci << QStringLiteral("j%1w%2").arg(jst).arg(int(WspolnaInstalacja()));
    return czesci.join(QLatin1Char(';'));
}

QString TAktualizacjaBazy::OdciskDanych()
{
    // A new report version takes its id, and every row of a report its key,
    // from a generator, and a generator only grows: the sum of the generators
    // of the tables the report steps repair tells whether rows came since
    // the record.
    db::Database &b = Baza();
    QStringList generatory;
    for (const QString &nazwa : TabeleDanychSprawozdan())
        for (const QString &t : {nazwa, QStringLiteral("BUF_") + nazwa})
            if (const auto tabela = m_kontekst.KatalogBazy().tableAt(t))
                for (const db::schema::ColumnDef *c : tabela->generatorColumns())
                    if (!generatory.contains(c->generator))
                        generatory << c->generator;
    if (generatory.isEmpty())
        return QStringLiteral("g");
    if (b.engine() == db::Engine::SQLite) {
        QStringList znaki;
        QVariantList nazwy;
        for (const QString &g : std::as_const(generatory)) {
            znaki << QStringLiteral("?");
            nazwy << g;
        }
        return QStringLiteral("g")
            + aktualizacja::Tekst(db::scalar(b, QStringLiteral("SELECT SUM(VAL) FROM GEN_VALUES WHERE NAME IN (%1)").arg(znaki.join(QLatin1Char(','))),
                                             nazwy));
    }
    QStringList wartosci;
    for (const QString &g : std::as_const(generatory))
        wartosci << QStringLiteral("GEN_ID(%1, 0)").arg(g);
    return QStringLiteral("g") + aktualizacja::Tekst(db::scalar(b, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(wartosci.join(QStringLiteral(" + ")))));
}

const QStringList &TAktualizacjaBazy::TabeleDanychSprawozdan()
{
    // The report headers and plans, and the row tables the report steps
    // repair (with their buffer copies).
    static const QStringList tabele = {QStringLiteral("JBSPRAWOZD"), QStringLiteral("JBSPRAWPLAN"), QStringLiteral("JBRB34"),
                                       QStringLiteral("JBUZ"),       QStringLiteral("JBN21"),       QStringLiteral("JBZN2")};
    return tabele;
}

void TAktualizacjaBazy::odczytajSzybkiStart()
{
    m_szybkiStart = m_bezZmianDanych = false;
    try {
        const auto zapis = db::selectRows(Baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {KodSzybkiegoStartu()});
        if (zapis.size() != 1)
            return;
        const QStringList czesci = aktualizacja::Tekst(zapis.first().value(0)).split(QLatin1Char('|'));
        if (czesci.size() != 3 || czesci.at(0) != KluczBudowy())
            return;
        m_odcisk = OdciskStruktury();
        if (czesci.at(1) != m_odcisk)
            return;
        m_szybkiStart = true;
        m_odciskDanych = OdciskDanych();
        m_bezZmianDanych = czesci.at(2) == m_odciskDanych;
    } catch (...) {
        // The record is a help: without it the start does all its work.
        m_szybkiStart = m_bezZmianDanych = false;
    }
}

void TAktualizacjaBazy::zapiszSzybkiStart()
{
    // The quick start that ran no step finds its record as it was.
    if (m_szybkiStart && m_bezZmianDanych && m_wykonaneKroki == 0)
        return;
    try {
        zapiszRekordSzybkiegoStartu();
    } catch (...) {
        // The record is a help: a start that cannot write it does all its work next time.
    }
}

void TAktualizacjaBazy::zapiszRekordSzybkiegoStartu()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("CONF")))
        return;
    const auto obecne = db::selectRows(b, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {KodSzybkiegoStartu()});
    if (m_nieudanyKrok || m_restart) {
        // The next start does everything again.
        if (!obecne.isEmpty())
            aktualizacja::Wykonaj(b, QStringLiteral("DELETE FROM CONF WHERE KOD = ?"), {KodSzybkiegoStartu()});
        return;
    }
    const QString zapis = KluczBudowy() + QLatin1Char('|') + OdciskStruktury() + QLatin1Char('|') + OdciskDanych();
    // Nothing is written when the record holds it already: a start with
    // nothing to repair writes nothing.
    if (obecne.size() == 1 && aktualizacja::Tekst(obecne.first().value(0)) == zapis)
        return;
    // After reports were saved elsewhere only the sum moved: on the local
    // storage the record is then written only when no other program holds
    // the write lock, so that the start does not wait for another
    // workstation's save (the next start looks at the reports again).
    struct BezCzekania {
        int poprzednie = -1;
        ~BezCzekania()
        {
            if (poprzednie >= 0)
                db::sqliteLockWaitMs() = poprzednie;
        }
    } bezCzekania;
    if (m_szybkiStart && b.engine() == db::Engine::SQLite) {
        bezCzekania.poprzednie = db::sqliteLockWaitMs();
        db::sqliteLockWaitMs() = 0;
    }
    if (obecne.size() == 1) {
        aktualizacja::Wykonaj(b, QStringLiteral("UPDATE CONF SET PARSTR = ? WHERE KOD = ?"), {zapis, KodSzybkiegoStartu()});
        return;
    }
    if (!obecne.isEmpty())
        aktualizacja::Wykonaj(b, QStringLiteral("DELETE FROM CONF WHERE KOD = ?"), {KodSzybkiegoStartu()});
    aktualizacja::Wykonaj(b, QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES (?, ?, ?)"),
                          {KodSzybkiegoStartu(), QStringLiteral("Naprawy każdego startu"), zapis});
}

bool TAktualizacjaBazy::KrokDanychSprawozdan(const TKrok &k)
{
    using Metoda = bool (TAktualizacjaBazy::*)();
    // The rows of reports and of their registry.
    static const Metoda kroki[] = {
        &TAktualizacjaBazy::PoprawNumeracjeS_SPRPOZ, &TAktualizacjaBazy::PoprawSekcjeRb34ISymbole,
        &TAktualizacjaBazy::DodajKolumnyZ2KP,        &TAktualizacjaBazy::ZerujIVal4,
        &TAktualizacjaBazy::UsunRb50BezPodtypu,      &TAktualizacjaBazy::DodajCzastBuforPdx,
        &TAktualizacjaBazy::BilansLacznyOdebranyJakoJednostkowy,
    };
    const Metoda *m = k.krok.target<Metoda>();
    return m && std::find(std::begin(kroki), std::end(kroki), *m) != std::end(kroki);
}

void TAktualizacjaBazy::wykonajKroki(const QList<TKrok> &kroki, const QString &wersja, const QString &kontekstBledu)
{
    // The version is compared as it was read at the start: one start runs
    // every threshold above it, oldest first.
    const QString zapisana = wersja;
    m_wersjaPrzedKrokami = zapisana;
    const QChar lista = &kroki == &m_pierwszyPrzebieg ? QLatin1Char('P') : &kroki == &m_drabina ? QLatin1Char('D') : QChar();
    // The steps an interrupted start of this version did and committed.
    const int pominiete = lista == QLatin1Char('P') ? m_pominPierwszy : lista == QLatin1Char('D') ? m_pominDrabine : 0;
    for (int i = 0; i < kroki.size(); ++i) {
        const TKrok &k = kroki.at(i);
        if (i < pominiete || !doWykonania(k, zapisana, IsInterbase()))
            continue;
        if (!lista.isNull()) {
            m_biezacaLista = lista;
            m_biezacyKrok = i;
        }
        // The quick start: what the record says is in place is not looked at
        // again; the rows of reports only when rows came since the record.
        // The second connection is connected again only after a change.
        const auto *metoda = k.krok.target<bool (TAktualizacjaBazy::*)()>();
        if (m_szybkiStart && metoda && *metoda == &TAktualizacjaBazy::PolaczPonownieDBi) {
            if (m_wykonaneKroki == 0 || OdciskStruktury() == m_odcisk)
                continue;
        } else if (m_szybkiStart && metoda && *metoda == &TAktualizacjaBazy::DodajJednostkiPozorne) {
            if (!BrakJednostekPozornych())
                continue;
        } else if (m_szybkiStart && metoda && *metoda == &TAktualizacjaBazy::WyczyscLiteryOkresowDWJst10247) {
            if (!LiteryOkresowDWJst10247())
                continue;
        } else if (m_szybkiStart && metoda && *metoda == &TAktualizacjaBazy::CofnijGeneratoryPozaZakresem) {
            if (!GeneratoryPozaZakresem())
                continue;
        } else if (m_szybkiStart && (m_bezZmianDanych || !KrokDanychSprawozdan(k))) {
            continue;
        }
        ++m_wykonaneKroki;
        wykonajKrok(k, kontekstBledu);
    }
}

void TAktualizacjaBazy::wykonajKrok(const TKrok &k, const QString &kontekstBledu)
{
    if (!k.zbudowany())
        ZatrzymajProgram(QStringLiteral("Ta wersja programu nie wykonuje kroku aktualizacji bazy danych: %1.").arg(opisKroku(k)));
    m_biezacyKrokOpis = opisKroku(k);
    // The reports and the log of a failure name the step, after the ladder.
    const QString kontekst = QStringLiteral("%1 (%2)").arg(kontekstBledu, m_biezacyKrokOpis);
    std::optional<fmCzekajObliczenia::Czekanie> czekanie;
    if (!k.napis.isEmpty())
        czekanie.emplace(k.napis);
    // A step with a message of its own can be made to fail (the tests of the texts).
    auto praca = [&k, this] {
        if (!k.komunikat.isEmpty() && aktualizacja::AwariaProbna(k.komunikat))
            throw EDatabaseError(QStringLiteral("Próbna awaria kroku: %1").arg(k.komunikat));
        return k.krok(*this);
    };

    switch (k.porazka) {
    case Porazka::Ignorowana:
        try {
            praca();
        } catch (...) {
            if (m_zatrzymano)
                throw;
            m_nieudanyKrok = true;
        }
        return;
    case Porazka::Otwarta:
        praca();
        return;
    case Porazka::WedlugKroku:
        if (k.komunikat.isEmpty()) {
            praca();
            return;
        }
        // Its answer is not tested; an error is reported with the step's
        // message and ends the program, nothing of the ladder recorded.
        try {
            praca();
        } catch (...) {
            if (m_zatrzymano)
                throw;
            m_nieudanyKrok = true;
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekst, true);
            ZatrzymajProgram(aktualizacja::KomunikatNiepowodzenia());
        }
        return;
    case Porazka::Krytyczna:
    case Porazka::KomunikatKrytyczna:
    case Porazka::Raport:
    case Porazka::RaportKrytyczna:
        break;
    }

    bool ok = false;
    bool wyjatek = false;
    try {
        ok = praca();
    } catch (...) {
        if (m_zatrzymano)
            throw;
        wyjatek = true;
        if (k.porazka == Porazka::Raport || k.porazka == Porazka::RaportKrytyczna)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekst, false);
        else
            zapiszWLogu(kontekst + QStringLiteral(": ") + k.komunikat + QStringLiteral("\r\n") + ZDutils::TekstWyjatku());
    }
    if (ok)
        return;
    m_nieudanyKrok = true;
    switch (k.porazka) {
    case Porazka::Raport:
        if (!wyjatek)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekst, false);
        return;
    case Porazka::RaportKrytyczna:
        if (!wyjatek)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekst, false);
        break;
    case Porazka::KomunikatKrytyczna:
        if (!wyjatek)
            zapiszWLogu(kontekst + QStringLiteral(": ") + k.komunikat);
        ui::dialogs().messageDialog(ui::DialogKind::Error, k.komunikat, ui::Button::Ok);
        break;
    default:
        break;
    }
    ZatrzymajProgram(aktualizacja::KomunikatNiepowodzenia());
}

bool TAktualizacjaBazy::Blok(const QString &komunikat, aktualizacja::SkutekBloku skutek, const std::function<bool()> &praca)
{
    bool ok = false;
    QString powod;
    try {
        if (aktualizacja::AwariaProbna(komunikat))
            throw EDatabaseError(QStringLiteral("Próbna awaria bloku: %1").arg(komunikat));
        ok = praca();
    } catch (...) {
        if (m_zatrzymano)
            throw;
        powod = ZDutils::TekstWyjatku();
    }
    if (ok)
        return true;
    m_nieudanyKrok = true;
    const QString kontekst = m_biezacyKrokOpis.isEmpty() ? KontekstDrabiny : QStringLiteral("%1 (%2)").arg(KontekstDrabiny, m_biezacyKrokOpis);
    switch (skutek) {
    case aktualizacja::SkutekBloku::Raport:
        // The reporter writes the log itself.
        ZDutils::ObsluzBladLog(powod, komunikat, kontekst, false);
        return false;
    case aktualizacja::SkutekBloku::Komunikat:
    case aktualizacja::SkutekBloku::Krytyczny:
        zapiszWLogu(kontekst + QStringLiteral(": ") + komunikat + (powod.isEmpty() ? QString() : QStringLiteral("\r\n") + powod));
        // A block without a message of its own ends with the general one alone.
        if (!komunikat.isEmpty())
            ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat, ui::Button::Ok);
        break;
    }
    if (skutek == aktualizacja::SkutekBloku::Komunikat)
        return false;
    ZatrzymajProgram(aktualizacja::KomunikatNiepowodzenia());
}

void TAktualizacjaBazy::ZatrzymajProgram(const QString &komunikat)
{
    m_zatrzymano = true;
    if (m_bezZatrzymania)
        throw EAbstractError(komunikat);
    if (m_mojaTransakcja)
        wycofajMojaTransakcje();
    ZDutils::BladKrytycznyKonfiguracji(komunikat);
}

void TAktualizacjaBazy::zapiszWLogu(const QString &tekst)
{
    TAppException *log = ZDutils::AppException();
    if (!log)
        return;
    try {
        log->WriteErrorLog(tekst);
    } catch (...) {
        // The log is a help for support; the stop must not depend on it.
    }
}

// ---- the version record ----------------------------------------------------------------

QString TAktualizacjaBazy::ZapiszWersjeBazy(const QString &kod, const QString &wersja, quint16 rok, quint16 miesiac,
                                            quint16 dzien)
{
    const QDate data(rok, miesiac, dzien);
    const int zmienione = aktualizacja::Wykonaj(Baza(), QStringLiteral("UPDATE CONF SET PARSTR = ?, PARDAT = ? WHERE KOD = ?"),
                                                {wersja, data, kod});
    if (zmienione == 0 && kod == QLatin1String("WerPl"))
        aktualizacja::Wykonaj(Baza(), QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR, PARDAT) VALUES (?, ?, ?, ?)"),
                              {kod, QStringLiteral("Wersja bazy Marvesa"), wersja, data});
    return wersja;
}

QString TAktualizacjaBazy::KodPostepu()
{
    return QStringLiteral("Postep");
}

void TAktualizacjaBazy::odczytajPostep(const QString &wersja)
{
    if (m_postepOdczytany)
        return;
    m_postepOdczytany = true;
    m_wersjaPostepu = wersja.trimmed();
    if (Baza().engine() == db::Engine::SQLite)
        return; // one transaction: nothing of an interrupted start stays
    const auto w = db::selectRows(Baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {KodPostepu()});
    if (w.isEmpty())
        return;
    m_jestPostep = true;
    // A record of another version (the database was brought up by other
    // means since) is left out; it goes with the next version record.
    const QStringList p = aktualizacja::Tekst(w.first().value(0)).split(QLatin1Char('|'));
    bool ok = false;
    const int n = p.value(2).toInt(&ok);
    if (p.size() != 3 || !ok || n < 0 || p.at(0).trimmed() != m_wersjaPostepu)
        return;
    if (p.at(1) == QLatin1String("P")) {
        m_pominPierwszy = n;
    } else if (p.at(1) == QLatin1String("D")) {
        m_pominPierwszy = int(m_pierwszyPrzebieg.size());
        m_pominDrabine = n;
    }
}

void TAktualizacjaBazy::zapiszPostep(db::Database &baza)
{
    if (m_biezacaLista.isNull())
        return;
    const QString postep = QStringLiteral("%1|%2|%3").arg(m_wersjaPostepu, m_biezacaLista).arg(m_biezacyKrok);
    // Not through Wykonaj: this runs inside its commit.
    if (db::execute(baza, QStringLiteral("UPDATE CONF SET PARSTR = ? WHERE KOD = ?"), {postep, KodPostepu()}) == 0)
        db::execute(baza, QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES (?, ?, ?)"),
                    {KodPostepu(), QStringLiteral("Postęp przerwanej aktualizacji bazy"), postep});
    m_jestPostep = true;
}

void TAktualizacjaBazy::usunPostep()
{
    if (m_jestPostep)
        aktualizacja::Wykonaj(Baza(), QStringLiteral("DELETE FROM CONF WHERE KOD = ?"), {KodPostepu()});
    m_jestPostep = false;
    m_biezacaLista = QChar();
}

void TAktualizacjaBazy::zapiszWersje(QString &wersja)
{
    if (PorownajWersje(wersja, WersjaBazy()) >= 0)
        return;
    const QDate d = DataWersjiBazy();
    const auto r = quint16(d.year()), m = quint16(d.month()), dz = quint16(d.day());
    wersja = ZapiszWersjeBazy(QStringLiteral("WerPl"), WersjaBazy(), r, m, dz);
    // The older row, kept by the sibling program too, follows only when it is
    // lower: a newer sibling program's version stays.
    const auto werP = db::selectRows(Baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {QStringLiteral("WerP")});
    if (!werP.isEmpty() && PorownajWersje(werP.first().value(0).toString().trimmed(), WersjaBazy()) < 0)
        ZapiszWersjeBazy(QStringLiteral("WerP"), WersjaBazy(), r, m, dz);
}

// ---- shared routines of the steps -------------------------------------------------------

void TAktualizacjaBazy::DodajWersjeObiektu(const QString &obiekt, const QString &wersja, const QDate &od, const QDate &do_)
{
    aktualizacja::WykonajCicho(Baza(),
                               QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, TYPOBIEKTU, "
                                              "IDWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, NULL, NULL, ?, ?)"),
                               {obiekt, wersja, od, do_});
}

bool TAktualizacjaBazy::IstniejeWersjaObiektu(const QString &wersja)
{
    // Only the letters a to z are upper-cased, as the stored names are plain file names.
    QString duze = wersja;
    for (QChar &c : duze)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return aktualizacja::JestWiersz(Baza(), QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                    {duze});
}

namespace {

// Shows the warnings of the two database conflicts; true when one matched.
bool PokazKonflikt(const std::exception_ptr &blad)
{
    QString tekst;
    int kod = 0;
    try {
        std::rethrow_exception(blad);
    } catch (const EDBEngineError &e) {
        tekst = e.message();
        kod = e.errorCode();
    } catch (const Exception &e) {
        tekst = e.message();
    } catch (const std::exception &e) {
        tekst = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // An exception of no known kind has no text to match; the general message follows.
    }
    bool dopasowany = false;
    if (tekst.contains(QLatin1String("PRIMARY or UNIQUE KEY")) || kod == EDBEngineError::KeyViolation) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Wartosc musi byc unikalna!"), ui::Button::Ok);
        dopasowany = true;
    }
    if (tekst.contains(QLatin1String("deadlock")) || kod == EDBEngineError::LockConflict) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    QStringLiteral("Modyfikacja rekordu niemozliwa! Ktos inny modyfikuje ten rekord!"),
                                    ui::Button::Ok);
        dopasowany = true;
    }
    return dopasowany;
}

} // namespace

QVariant TAktualizacjaBazy::PobierzWartosc(const QString &sql)
{
    try {
        db::Statement st(Baza(), sql);
        st.exec();
        if (!st.next())
            return QVariant();
        // The column named "wartosc" when there is one, else the first.
        const QVector<db::FieldDef> &kolumny = st.columns();
        int kolumna = 0;
        for (int i = 0; i < kolumny.size(); ++i)
            if (kolumny.at(i).name.compare(QLatin1String("wartosc"), Qt::CaseInsensitive) == 0)
                kolumna = i;
        const QVariant v = st.value(kolumna);
        st.reset();
        return v;
    } catch (...) {
        PokazKonflikt(std::current_exception());
        throw;
    }
}

bool TAktualizacjaBazy::WykonajPolecenie(const QString &sql, const QVariantList &wartosci)
{
    try {
        aktualizacja::Wykonaj(Baza(), sql, wartosci);
        return true;
    } catch (...) {
        return !PokazKonflikt(std::current_exception());
    }
}

bool TAktualizacjaBazy::PolaczPonownieDBi()
{

    if (m_kontekst.PolaczPonownieDBi) {
        m_kontekst.PolaczPonownieDBi();
        return true;
    }
    db::Database *dbi = m_kontekst.DBi_JB;
    if (dbi && dbi->connected()) {
        dbi->close();
        dbi->open();
    }
    return true;
}
