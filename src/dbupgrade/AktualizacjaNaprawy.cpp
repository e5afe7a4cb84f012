// The repairs run at every start after the version is recorded. Most of them
// brought the tables of the old program's buffer folder up to the structure
// of the data tables; the local storage keeps the buffer copies in the same
// database, where one pass gives every copy the columns of its table.
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/SkryptStartowy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/StrukturaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/db/Database.h"

#include <QSet>

using namespace aktualizacja;

namespace {

const QDate Otwarty(2080, 12, 31);

} // namespace

// ---- two rules of the P report -------------------------------------------------------------

bool TAktualizacjaBazy::DodajRegulyP()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBS_BLEDY")))
        return true;
    const QDate dzis = QDate::currentDate();
    WTransakcji(b, [&] {
        if (Wartosc(b, QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'P' AND FUNKCJA = 'P_U1_3'")).toInt() == 0) {
            Wykonaj(b,
                    QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, "
                                   "WARTOSC, LICZBA, ONLINE, TYP, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON) "
                                   "VALUES ('P', 'U1', 5201, 'P_U1_3', 'U1', ?, 'U1=U4+U5+U6+U7', 'GM', 'T', 'T', 'N', 'B', ?, '1', 'MF', ?, ?)"),
                    {QStringLiteral("U1;Łączna kwota utraconych dochodów podstawowych z tytułu obniżenia górnych stawek "
                                    "podatkowych musi być sumą:A1 kol.3=A4 kol.3+A5 kol.3+A6 kol.3+A7 kol.3"),
                     dzis, QDate(2003, 1, 1), Otwarty});
            // The older rule ends where this one begins.
            Wykonaj(b, QStringLiteral("UPDATE JBS_BLEDY SET DKON = ? WHERE TYPSPR = 'P' AND FUNKCJA = 'P_U1_2'"), {QDate(2003, 1, 1)});
        }
        if (Wartosc(b, QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'P' AND FUNKCJA = 'P_UUU5Z_1'")).toInt() == 0)
            Wykonaj(b,
                    QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, "
                                   "WARTOSC, LICZBA, ONLINE, TYP, DATA_MOD, PRZEKAZ, ZRODLO, DPOCZ, DKON) "
                                   "VALUES ('P', 'UUU5Z', 5460, 'P_UUU5Z_1', 'UUU5Z', ?, 'UUU5Z=Suma(D, [75615, 75616], 031, R11Z)', "
                                   "'UUU5Z', 'GM', 'T', 'T', 'N', 'B', ?, '1', 'MF', ?, ?)"),
                    {QStringLiteral("UUU5Z;Umorzenie (kolumna 5) wiersz A5 powinno być = RB-27s kol 14(R11Z) (Suma par031) 75615 i 75616"),
                     dzis, QDate(2007, 1, 1), Otwarty});
    });
    return true;
}

// ---- local storage: the buffer copies follow their tables ---------------------------------------

bool TAktualizacjaBazy::UzupelnijKolumnyBuforow()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    QSet<QString> tabele;
    for (const QVariantList &t : Wybierz(b, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        tabele.insert(t.value(0).toString().toUpper());
    for (const QString &bufor : std::as_const(tabele)) {
        if (!bufor.startsWith(QLatin1String("BUF_")) || !tabele.contains(bufor.mid(4)))
            continue;
        try {
            // Most starts find every column in place: the full look at the
            // table's structure is taken only when one is missing.
            const QStringList wBuforze = KolumnyTabeli(b, bufor);
            const QStringList wTabeli = KolumnyTabeli(b, bufor.mid(4));
            if (std::all_of(wTabeli.begin(), wTabeli.end(), [&wBuforze](const QString &k) { return wBuforze.contains(k); }))
                continue;
            UzupelnijKolumnyBufora(b, bufor.mid(4));
        } catch (...) {
            // One copy that cannot be rebuilt does not hold up the others.
        }
    }
    return true;
}

bool TAktualizacjaBazy::DodajPolaP2GdyBrak()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBP2")) || MaKolumne(b, QStringLiteral("JBP2"), QStringLiteral("UUU1P")))
        return true;
    const QStringList pola = {QStringLiteral("UUU1P"), QStringLiteral("UUU4"),  QStringLiteral("UUU5"),  QStringLiteral("UUU6"),
                              QStringLiteral("UUU7"),  QStringLiteral("UUU8"),  QStringLiteral("UUU9"),  QStringLiteral("UUU10"),
                              QStringLiteral("UUU11"), QStringLiteral("UUU111")};
    if (!DodajKolumnyZKatalogu(b, m_kontekst.KatalogBazy(), QStringLiteral("JBP2"), pola))
        return false;
    QStringList ustaw, puste;
    for (const QString &p : pola) {
        ustaw << p + QStringLiteral(" = 0");
        puste << p + QStringLiteral(" IS NULL");
    }
    Wykonaj(b, QStringLiteral("UPDATE JBP2 SET %1 WHERE %2").arg(ustaw.join(QStringLiteral(", ")), puste.join(QStringLiteral(" AND "))));
    try {
        UzupelnijKolumnyBufora(b, QStringLiteral("JBP2"));
    } catch (...) {
    }
    return true;
}

bool TAktualizacjaBazy::DodajIdObcyGdyBrak()
{
    db::Database &b = Baza();
    if (!JestTabela(QStringLiteral("JBDOP")) || MaKolumne(b, QStringLiteral("JBDOP"), QStringLiteral("ID_OBCY")))
        return true;
    if (!DodajKolumnyZKatalogu(b, m_kontekst.KatalogBazy(), QStringLiteral("JBDOP"), {QStringLiteral("ID_OBCY")}))
        Wykonaj(b, QStringLiteral("ALTER TABLE JBDOP ADD ID_OBCY VARCHAR(15) COLLATE PL"));
    UzupelnijKolumnyBufora(b, QStringLiteral("JBDOP"));
    return true;
}

// ---- local storage: the right "Funkcje specjalne" ------------------------------------------------

bool TAktualizacjaBazy::DodajPrawoFunkcjeSpecjalne()
{
    db::Database &b = Baza();
    if (Wartosc(b, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE OPCJA = 'Funkcje specjalne'")).toInt() > 0)
        return true;
    Wykonaj(b, SkryptStartowy::Polecenie(56));
    // Only the user "SKAR" gets the right granted; a user who has the row already keeps it.
    for (const QVariantList &u : Wybierz(b, QStringLiteral("SELECT USERID FROM RIGHTS GROUP BY USERID"))) {
        const QString uzytkownik = Tekst(u.value(0));
        if (Wartosc(b, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE USERID = ? AND GRUPA = 'Uprawnienia' AND OPCJA = 'Funkcje specjalne'"),
                    {uzytkownik})
                .toInt()
            > 0)
            continue;
        Wykonaj(b, SkryptStartowy::Polecenie(57),
                {uzytkownik, uzytkownik == QLatin1String("SKAR") ? QStringLiteral("Tak") : QStringLiteral("Nie")});
    }
    return true;
}

// ---- local storage: empty IVAL4 of the plan rows ---------------------------------------------------

bool TAktualizacjaBazy::ZerujIVal4()
{
    db::Database &b = Baza();
    if (IsInterbase() || !MaKolumne(b, QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4")))
        return true;
    // New rows written without a value get 0; the table is rebuilt only when
    // the default is not there yet.
    try {
        if (dmMMutils::WartoscDomyslnaKolumny(b, QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4")).trimmed() != QLatin1String("0"))
            dmMMutils::UstawKontrolePola(b, QStringLiteral("JBSPRAWPLAN"), QStringLiteral("IVAL4"), std::nullopt, std::nullopt, 0, false);
    } catch (...) {
    }
    Wykonaj(b, QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4 = 0 WHERE IVAL4 IS NULL"));
    return true;
}

// ---- local storage: Rb-50 and Rb-27ZZ reports without a plan sub-type ------------------------------

bool TAktualizacjaBazy::UsunRb50BezPodtypu()
{
    db::Database &b = Baza();
    auto raporty = [&](const QString &rejestr, const QString &typ) {
        QList<QVariant> out;
        if (!JestTabela(rejestr))
            return out;
        for (const QVariantList &w : Wybierz(b, QStringLiteral("SELECT IDSPRAW FROM %1 AKT WHERE AKT.PODTYP <= 0 AND TYPSPR = ?").arg(rejestr), {typ}))
            out << w.value(0);
        return out;
    };
    const struct {
        const char *typ;
        int polecenieAkt;
        int polecenieOzd;
    } rodziny[] = {{"RB50", 50, 51}, {"RBZZ", 52, 52}};
    for (const auto &r : rodziny) {
        const QString typ = QString::fromLatin1(r.typ);
        for (const QVariant &id : raporty(QStringLiteral("JBSPRAWAKT"), typ))
            WykonajCicho(b, SkryptStartowy::Polecenie(r.polecenieAkt), {id});
        for (const QVariant &id : raporty(QStringLiteral("JBSPRAWOZD"), typ))
            WykonajCicho(b, SkryptStartowy::Polecenie(r.polecenieOzd), {id});
    }
    WykonajCicho(b, SkryptStartowy::Polecenie(54));
    WykonajCicho(b, SkryptStartowy::Polecenie(55));
    return true;
}

// ---- local storage: the report part in the buffer copies of the registry ------------------------------

bool TAktualizacjaBazy::DodajCzastBuforPdx()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    const QString czast = QStringLiteral("CZAST");
    struct Tabele {
        const char *akt;
        const char *ozd;
        const char *indeks;
        QStringList klucz;
    };
    QList<Tabele> tabele = {{"BUF_JBSPRAWAKT", "BUF_JBSPRAWOZD", "BUF_JBSPRAWOZD_ROKOKRJSTTYP",
                             {"ROK", "OKRES", "OKRES2", "ID_JST", "ID_JB", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"}}};
    if (WspolnaInstalacja())
        tabele << Tabele{"BUF_SPRAWAKT", "BUF_SPRAWOZD", "BUF_SPRAWOZD_ROKOKRJSTTYP",
                         {"ROK", "OKRES", "OKRES2", "ID_JST", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"}};
    for (const Tabele &t : tabele) {
        for (const char *n : {t.akt, t.ozd}) {
            const QString tabela = QString::fromLatin1(n);
            if (!JestTabela(tabela))
                continue;
            if (!MaKolumne(b, tabela, czast))
                WykonajCicho(b, QStringLiteral("ALTER TABLE %1 ADD CZAST INTEGER").arg(tabela));
            WykonajCicho(b, QStringLiteral("UPDATE %1 SET CZAST = 0 WHERE CZAST IS NULL").arg(tabela));
        }
        // The unique key of the header copies, made only when no index has these columns.
        const QString ozd = QString::fromLatin1(t.ozd);
        try {
            if (JestTabela(ozd) && !MaIndeksNaKolumnach(b, ozd, t.klucz) && !MaIndeks(b, QString::fromLatin1(t.indeks)))
                WykonajCicho(b, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                    .arg(QString::fromLatin1(t.indeks), ozd, t.klucz.join(QStringLiteral(", "))));
        } catch (...) {
        }
    }
    return true;
}

// ---- one installation's period settings ------------------------------------------------------------

bool TAktualizacjaBazy::WyczyscGmpwJst10247()
{
    if (IdJst() != 10247)
        return true;
    db::Database &b = Baza();
    Wykonaj(b, QStringLiteral("UPDATE JBS_TYPOKR SET GMPW = '' WHERE TYPSPR IN ('D', 'W') AND (GMPW IS NULL OR GMPW <> '')"));
    if (WspolnaInstalacja())
        Wykonaj(b, QStringLiteral("UPDATE S_TYPOKR SET GMPW = '' WHERE TYPSPR IN ('D', 'W') AND (GMPW IS NULL OR GMPW <> '')"));
    return true;
}

// ---- server: the password column wide enough for salted hashes ----------------------------------------

bool TAktualizacjaBazy::PoszerzKolumneHasla()
{
    // Passwords are kept as salted hashes (128 characters); a server database
    // made by an older program has a narrower column. The local storage does
    // not limit text lengths.
    if (!IsInterbase())
        return true;
    const QVariant dlugosc = PobierzWartosc(QStringLiteral(
        "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE R.RDB$RELATION_NAME = 'USER_' AND R.RDB$FIELD_NAME = 'PAS'"));
    if (!dlugosc.isValid() || dlugosc.isNull() || dlugosc.toInt() >= 128)
        return true;
    Wykonaj(Baza(), QStringLiteral("ALTER TABLE USER_ ALTER COLUMN PAS TYPE VARCHAR(128)"));
    return true;
}

// ---- local storage: the paragraph indexes of the buffer copies ------------------------------------------

bool TAktualizacjaBazy::UzupelnijIndeksyBuforow()
{
    if (IsInterbase())
        return true;
    db::Database &b = Baza();
    const QStringList d2 = {QStringLiteral("IDSPRAW"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                            QStringLiteral("PAR4")};
    const QStringList rbzz = {QStringLiteral("IDSPRAW"), QStringLiteral("STATUS"), QStringLiteral("DZIAL"),
                              QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    QList<std::pair<QString, QStringList>> indeksy;
    if (WspolnaInstalacja())
        indeksy << std::pair{QStringLiteral("BUF_D2"), d2};
    indeksy << std::pair{QStringLiteral("BUF_JBD2"), d2};
    if (WspolnaInstalacja())
        indeksy << std::pair{QStringLiteral("BUF_RBZZ"), rbzz};
    indeksy << std::pair{QStringLiteral("BUF_JBRBZZ"), rbzz};
    for (const auto &[tabela, kolumny] : indeksy) {
        try {
            if (!JestTabela(tabela) || MaIndeksNaKolumnach(b, tabela, kolumny))
                continue;
            const QStringList obecne = KolumnyTabeli(b, tabela);
            if (!std::all_of(kolumny.begin(), kolumny.end(), [&obecne](const QString &k) { return obecne.contains(k); }))
                continue;
            // Index names are unique in the whole local database.
            WykonajCicho(b, QStringLiteral("CREATE INDEX %1_NDXDR ON %1 (%2)").arg(tabela, kolumny.join(QStringLiteral(", "))));
        } catch (...) {
        }
    }
    return true;
}
