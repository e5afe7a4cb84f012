#include "dbupgrade/AktualizacjaBazy.h"

#include "core/Appex.h"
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
    uruchomWLadzie([&] { wykonajKroki(m_pierwszyPrzebieg, wersja, KontekstPierwszegoPrzebiegu); });
    return true;
}

bool TAktualizacjaBazy::UpgradeDATA(QString &wersja)
{
    sprawdzKroki(wersja, false);
    uruchomWLadzie([&] {
        wykonajKroki(m_drabina, wersja, KontekstDrabiny);
        zapiszWersje(wersja);
    });
    if (m_restart)
        ZatrzymajProgram(aktualizacja::KomunikatRestartu());
    uruchomWLadzie([&] { wykonajKroki(m_naprawy, wersja, KontekstDrabiny); });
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
    });
}

void TAktualizacjaBazy::uruchomWLadzie(const std::function<void()> &praca)
{
    db::Database &baza = Baza();
    if (baza.inTransaction()) {
        praca();
        return;
    }
    {
        // The repairs look before they write: a start with nothing to repair
        // takes no write lock, so another workstation's save does not hold it up.
        const db::TransakcjeOdroczone odroczone;
        baza.startTransaction();
    }
    m_mojaTransakcja = true;
    try {
        praca();
    } catch (...) {
        if (m_mojaTransakcja) {
            m_mojaTransakcja = false;
            try {
                if (baza.inTransaction())
                    baza.rollback();
            } catch (...) {
            }
        }
        throw;
    }
    m_mojaTransakcja = false;
    if (baza.inTransaction())
        baza.commit();
}

void TAktualizacjaBazy::wykonajKroki(const QList<TKrok> &kroki, const QString &wersja, const QString &kontekstBledu)
{
    // The version is compared as it was read at the start: one start runs
    // every threshold above it, oldest first.
    const QString zapisana = wersja;
    for (const TKrok &k : kroki)
        if (doWykonania(k, zapisana, IsInterbase()))
            wykonajKrok(k, kontekstBledu);
}

void TAktualizacjaBazy::wykonajKrok(const TKrok &k, const QString &kontekstBledu)
{
    if (!k.zbudowany())
        ZatrzymajProgram(QStringLiteral("Ta wersja programu nie wykonuje kroku aktualizacji bazy danych: %1.").arg(opisKroku(k)));

    switch (k.porazka) {
    case Porazka::Ignorowana:
        try {
            k.krok(*this);
        } catch (...) {
            if (m_zatrzymano)
                throw;
        }
        return;
    case Porazka::Otwarta:
    case Porazka::WedlugKroku:
        k.krok(*this);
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
        ok = k.krok(*this);
    } catch (...) {
        if (m_zatrzymano)
            throw;
        wyjatek = true;
        if (k.porazka == Porazka::Raport || k.porazka == Porazka::RaportKrytyczna)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekstBledu, false);
        else
            zapiszWLogu(kontekstBledu + QStringLiteral(": ") + opisKroku(k) + QStringLiteral("\r\n") + ZDutils::TekstWyjatku());
    }
    if (ok)
        return;
    switch (k.porazka) {
    case Porazka::Raport:
        if (!wyjatek)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekstBledu, false);
        return;
    case Porazka::RaportKrytyczna:
        if (!wyjatek)
            ZDutils::ObsluzBladLog(QString(), k.komunikat, kontekstBledu, false);
        break;
    case Porazka::KomunikatKrytyczna:
        ui::dialogs().messageDialog(ui::DialogKind::Error, k.komunikat, ui::Button::Ok);
        break;
    default:
        break;
    }
    ZatrzymajProgram(aktualizacja::KomunikatNiepowodzenia());
}

void TAktualizacjaBazy::ZatrzymajProgram(const QString &komunikat)
{
    m_zatrzymano = true;
    if (m_bezZatrzymania)
        throw EAbstractError(komunikat);
    if (m_mojaTransakcja) {
        m_mojaTransakcja = false;
        try {
            if (Baza().inTransaction())
                Baza().rollback();
        } catch (...) {
        }
    }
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
