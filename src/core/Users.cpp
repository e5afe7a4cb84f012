#include "core/Users.h"

#include "core/Ask.h"
#include "core/HasloUzytkownika.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

const QString tak = QStringLiteral("Tak");
const QString grupaUprawnien = QStringLiteral("Uprawnienia");
const QString grupaSprawozdan = QStringLiteral("Sprawozdania");
const QString wszystkieSprawozdania = QStringLiteral("Wszystkie sprawozdania");

struct BiezacyUzytkownik {
    QString id;
    QString login;
    Users::TPrawaUzytkownika prawa;
    bool prawaWczytane = false;
};

BiezacyUzytkownik &biezacy()
{
    static BiezacyUzytkownik u;
    return u;
}

db::Database &baza()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m || !m->DB_JB)
        throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
    return *m->DB_JB;
}

// The user row of the identifier (USERID, LOGIN, PTYPE, PAS); false when none.
struct WierszUzytkownika {
    QString id, login, haslo;
    int typHasla = 0;
};

bool czytajUzytkownika(const QString &pole, const QString &wartosc, WierszUzytkownika &w)
{
    db::Query q(nullptr, &baza());
    q.setSql(QStringLiteral("SELECT USERID, LOGIN, PTYPE, PAS FROM USER_ WHERE %1 = :WARTOSC").arg(pole));
    q.paramByName(QStringLiteral("WARTOSC")).setAsString(wartosc);
    q.open();
    // The storage's comparison may ignore letter case: the exact text decides.
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(pole).asString() != wartosc)
            continue;
        w.id = q.fieldByName(QStringLiteral("USERID")).asString();
        w.login = q.fieldByName(QStringLiteral("LOGIN")).asString();
        w.typHasla = q.fieldByName(QStringLiteral("PTYPE")).asInteger();
        w.haslo = q.fieldByName(QStringLiteral("PAS")).asString();
        return true;
    }
    return false;
}

// A password kept as typed by an older program, or hashed with fewer rounds
// than a new hash gets, is stored again as a new hash, in one statement as a
// password change is; a password changed meanwhile (by the administrator) is
// left as it is. A database whose column is still too narrow for it keeps the
// old value (logged).
QString zamienHasloNaSkrot(const WierszUzytkownika &w, const QString &wpisane)
{
    if (!HasloUzytkownika::DoPrzeliczenia(w.haslo))
        return w.haslo;
    const QString skrot = HasloUzytkownika::Skrot(wpisane);
    try {
        baza().execute(QStringLiteral("UPDATE USER_ SET PAS = ? WHERE USERID = ? AND PAS = ?"),
                       {skrot, w.id, w.haslo});
        return skrot;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("Users.ZalogujUzytkownika"), QString(), false,
                            QStringLiteral("Nie udało się zapisać skrótu hasła użytkownika %1.").arg(w.id), true);
    }
    return w.haslo;
}

// The password the current user proved, kept for the session's later checks
// (the approval wizard asks on every key typed, the import's overwrite asks
// for each report): a keyed SHA-256 of it, under a key drawn for this
// process, beside the stored value it matched. The login and the user's own
// change of password prove it. A check against the same stored value costs
// one HMAC instead of the full hash; a stored value changed meanwhile (the
// administrator's change) is hashed in full again.
struct PotwierdzoneHaslo {
    QString id;
    QString skrot;
    QByteArray mac;
};

PotwierdzoneHaslo &potwierdzone()
{
    static PotwierdzoneHaslo p;
    return p;
}

QByteArray macHasla(const QString &tekst)
{
    static const QByteArray klucz = [] {
        QByteArray k(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(k.data()), k.size() / 4);
        return k;
    }();
    return QMessageAuthenticationCode::hash(tekst.toUtf8(), klucz, QCryptographicHash::Sha256);
}

void zapamietajPotwierdzone(const QString &id, const QString &skrot, const QString &tekst)
{
    potwierdzone() = {id, skrot, macHasla(tekst)};
}

// The text is the user's password: against the password the user proved in
// this session (one HMAC) while the stored value is the one it matched;
// otherwise against the stored value in full, and a match is then kept as
// the proved one.
bool zgodneHaslo(const WierszUzytkownika &w, const QString &tekst)
{
    const PotwierdzoneHaslo &p = potwierdzone();
    if (!p.mac.isEmpty() && p.id == w.id && p.skrot == w.haslo)
        return macHasla(tekst) == p.mac;
    if (!HasloUzytkownika::Zgodne(tekst, w.haslo))
        return false;
    zapamietajPotwierdzone(w.id, w.haslo, tekst);
    return true;
}

void bladHasla()
{
    ZDutils::KomunikatX(QStringLiteral("Błędne hasło"), ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

} // namespace

namespace Users {

// ---- the current user ---------------------------------------------------------------

QString PodajIdUzytkownika()
{
    return biezacy().id;
}

void UstawUzytkownika(const QString &id, const QString &login)
{
    BiezacyUzytkownik &u = biezacy();
    if (u.id != id) {
        ZamknijPrawa();
        potwierdzone() = {};
    }
    u.id = id;
    u.login = login;
}

void WyczyscUzytkownika()
{
    UstawUzytkownika(QString(), QString());
}

// ---- rights ------------------------------------------------------------------------------

void TPrawaUzytkownika::Ustaw(const QString &grupa, const QString &opcja, const QString &wartosc)
{
    m_wiersze.insert({grupa, opcja}, wartosc);
}

bool TPrawaUzytkownika::Jest(const QString &grupa, const QString &opcja) const
{
    return m_wiersze.contains({grupa, opcja});
}

QString TPrawaUzytkownika::Wartosc(const QString &grupa, const QString &opcja) const
{
    return m_wiersze.value({grupa, opcja});
}

bool TPrawaUzytkownika::Przyznane(const QString &grupa, const QString &opcja) const
{
    const auto it = m_wiersze.constFind({grupa, opcja});
    return it != m_wiersze.cend() && *it == tak;
}

bool WartoscUprawnienia(const TPrawaUzytkownika &prawa, const QString &grupa, const QString &opcja,
                        const QString &typSprawozdania)
{
    bool wynik = prawa.Przyznane(grupa, opcja);
    if (!typSprawozdania.isEmpty() && prawa.Jest(grupaUprawnien, wszystkieSprawozdania)
        && prawa.Wartosc(grupaUprawnien, wszystkieSprawozdania) != tak)
        wynik = wynik && prawa.Przyznane(grupaSprawozdan, typSprawozdania);
    return wynik;
}

bool MaUprawnienie(const TPrawaUzytkownika &prawa, const QString &grupa, const QString &opcja,
                   const QString &typSprawozdania)
{
    bool wynik = true;
    if (!typSprawozdania.isEmpty())
        wynik = WartoscUprawnienia(prawa, grupa, wszystkieSprawozdania, QString())
            || WartoscUprawnienia(prawa, grupaSprawozdan, typSprawozdania, QString());
    return wynik && WartoscUprawnienia(prawa, grupa, opcja, QString());
}

const TPrawaUzytkownika &PrawaUzytkownika()
{
    BiezacyUzytkownik &u = biezacy();
    if (!u.prawaWczytane)
        OtworzPrawa();
    return u.prawa;
}

void OtworzPrawa()
{
    BiezacyUzytkownik &u = biezacy();
    u.prawa.Wyczysc();
    u.prawaWczytane = false;
    if (!u.id.isEmpty()) {
        db::Query q(nullptr, &baza());
        q.setSql(QStringLiteral("SELECT GRUPA, OPCJA, VAL1 FROM RIGHTS WHERE USERID = :USERID"));
        q.paramByName(QStringLiteral("USERID")).setAsString(u.id);
        q.open();
        for (q.first(); !q.eof(); q.next())
            u.prawa.Ustaw(q.fieldByName(QStringLiteral("GRUPA")).asString(), q.fieldByName(QStringLiteral("OPCJA")).asString(),
                          q.fieldByName(QStringLiteral("VAL1")).asString());
    }
    u.prawaWczytane = true;
}

void ZamknijPrawa()
{
    biezacy().prawa.Wyczysc();
    biezacy().prawaWczytane = false;
}

bool WartoscUprawnienia(const QString &grupa, const QString &opcja, const QString &typSprawozdania)
{
    return WartoscUprawnienia(PrawaUzytkownika(), grupa, opcja, typSprawozdania);
}

bool MaUprawnienie(const QString &grupa, const QString &opcja, const QString &typSprawozdania)
{
    return MaUprawnienie(PrawaUzytkownika(), grupa, opcja, typSprawozdania);
}

bool MaDostepDoJB(int idJB)
{
    if (MaUprawnienie(grupaUprawnien, QStringLiteral("Wszystkie JB"), QString()))
        return true;
    if (idJB == -2)
        return false;
    return MaPrawoDoJB(idJB);
}

bool MaPrawoDoJB(int idJB)
{
    const QString id = PodajIdUzytkownika();
    if (id.isEmpty())
        return false;
    db::Query q(nullptr, &baza());
    q.setSql(QStringLiteral("SELECT COUNT(*) AS ILE FROM RIGHTJB WHERE ID_JB = :ID_JB AND USERID = :USERID"));
    q.paramByName(QStringLiteral("ID_JB")).setAsInteger(idJB);
    q.paramByName(QStringLiteral("USERID")).setAsString(id);
    q.open();
    return !q.isEmpty() && q.fields(0).asInteger() > 0;
}

// ---- passwords -----------------------------------------------------------------------------

bool SprawdzHasloUzytkownika()
{
    WierszUzytkownika w;
    const QString id = PodajIdUzytkownika();
    if (id.isEmpty() || !czytajUzytkownika(QStringLiteral("USERID"), id, w))
        return false;
    if (w.typHasla == 0)
        return true;
    QString wpisane;
    if (!Ask::PodajHaslo(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), wpisane))
        return false;
    if (zgodneHaslo(w, wpisane))
        return true;
    bladHasla();
    return false;
}

bool UzytkownikBezHasla()
{
    WierszUzytkownika w;
    const QString id = PodajIdUzytkownika();
    return !id.isEmpty() && czytajUzytkownika(QStringLiteral("USERID"), id, w) && w.typHasla == 0;
}

bool ZgodneHasloUzytkownika(const QString &tekst)
{
    WierszUzytkownika w;
    const QString id = PodajIdUzytkownika();
    if (id.isEmpty() || !czytajUzytkownika(QStringLiteral("USERID"), id, w))
        return false;
    if (w.typHasla == 0)
        return true;
    return zgodneHaslo(w, tekst);
}

bool ZmienHasloUzytkownika()
{
    WierszUzytkownika w;
    const QString id = PodajIdUzytkownika();
    if (id.isEmpty() || !czytajUzytkownika(QStringLiteral("USERID"), id, w))
        return false;
    QString zapis = w.typHasla != 0 ? w.haslo : QString();
    QString nowe;
    if (!Ask::ZmienHaslo(
            zapis,
            [&id](const QString &nowy) {
                baza().execute(QStringLiteral("UPDATE USER_ SET PAS = ?, PTYPE = ? WHERE USERID = ?"),
                               {nowy, nowy.isEmpty() ? 0 : 1, id});
            },
            &nowe))
        return false;
    // The new password was just typed twice: it is the one proved from now on.
    if (zapis.isEmpty())
        potwierdzone() = {};
    else
        zapamietajPotwierdzone(id, zapis, nowe);
    return true;
}

// ---- login ------------------------------------------------------------------------------------

bool ZalogujUzytkownika(const QString &login)
{
    WierszUzytkownika w;
    if (login.isEmpty() || !czytajUzytkownika(QStringLiteral("LOGIN"), login, w)) {
        WyczyscUzytkownika();
        if (login.isEmpty())
            ZDutils::KomunikatX(QStringLiteral("Wprowadź identyfikator użytkownika"),
                                ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        return false;
    }
    UstawUzytkownika(w.id, w.login);
    if (w.typHasla == 0)
        return true;
    QString wpisane;
    if (Ask::PodajHaslo(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), wpisane)
        && HasloUzytkownika::Zgodne(wpisane, w.haslo)) {
        zapamietajPotwierdzone(w.id, zamienHasloNaSkrot(w, wpisane), wpisane);
        return true;
    }
    // Whoever failed the password is nobody's current user.
    WyczyscUzytkownika();
    bladHasla();
    return false;
}

bool Zaloguj(const QString &login)
{
    const bool zalogowano = ZalogujUzytkownika(login);
    OtworzPrawa();
    return zalogowano;
}

} // namespace Users
