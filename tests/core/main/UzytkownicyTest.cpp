// Users and rights on the storage under test: the login from the header, the
// password checks, unit access, and the users module behind the accounts
// dialog (identifiers, pattern rights, deletion, rights changes, access lists).
#include "shell/OknoFixture.h"

#include "core/DmUser.h"
#include "core/ui/Nawigator.h"
#include "core/ui/UsersDlg.h"
#include "platform/base/Pbkdf2.h"
#include "platform/db/DataSource.h"
#include "reports/framework/KontekstSesji.h"
#include "platform/dbui/DataGrid.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPasswordDigestor>

namespace {

class Uzytkownicy : public OknoFixture {
protected:
    QStringList pytaniaOHaslo() const
    {
        QStringList l;
        for (const auto &r : dialogs->records())
            if (r.shown == ui::ScriptedDialogService::Shown::TextPrompt)
                l << r.prompt.label;
        return l;
    }
    QString haslo(const char *id)
    {
        return wierszeSesji("SELECT PAS FROM USER_ WHERE USERID = :ID", {QString::fromLatin1(id)}).value(0).value(0).toString();
    }
    QString prawo(const char *id, const char *grupa, const char *opcja)
    {
        return wierszeSesji("SELECT VAL1 FROM RIGHTS WHERE USERID = :ID AND GRUPA = :G AND OPCJA = :O",
                            {QString::fromLatin1(id), QString::fromUtf8(grupa), QString::fromUtf8(opcja)})
            .value(0)
            .value(0)
            .toString();
    }
};

TEST_F(Uzytkownicy, LoginIsTheTypedTextFirstThenInCapitals)
{
    ASSERT_TRUE(sesjaZDanymi());
    const struct {
        const char *wpisane;
        bool zalogowany;
        const char *id;
    } przypadki[] = {
        {"admin", true, "ADM"},   // lower case of an upper-case login: the second attempt
        {"ADMIN", true, "ADM"},
        {"jan", true, "jan"},
        {"JAN", false, ""},       // upper case of a lower-case login never matches
        {"nikt", false, ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wpisane);
        dialogs->clear();
        EXPECT_EQ(zaloguj(QString::fromLatin1(p.wpisane)), p.zalogowany);
        EXPECT_EQ(Users::PodajIdUzytkownika(), QString::fromLatin1(p.id));
        // No message for an identifier that matches nobody: the toggle springs back.
        EXPECT_TRUE(dialogs->messages().isEmpty());
        EXPECT_EQ(przycisk("UserButton")->isEnabled(), p.zalogowany && QLatin1String(p.id) == QLatin1String("ADM"));
    }
}

TEST_F(Uzytkownicy, AnEmptyIdentifierIsToldForEachAttempt)
{
    ASSERT_TRUE(sesjaZDanymi());
    EXPECT_FALSE(zaloguj(QString()));
    EXPECT_EQ(dialogs->texts(), QStringList({"Wprowadź identyfikator użytkownika", "Wprowadź identyfikator użytkownika"}));
    for (const QString &k : PrzyciskiGlowne::WylaczanePrzyciski())
        if (QPushButton *b = oknoGlowne().przycisk(k)) {
            EXPECT_FALSE(b->isEnabled()) << k.toStdString();
        }
}

TEST_F(Uzytkownicy, AWrongPasswordIsAskedTwiceAndLeavesNobodyLoggedIn)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("zle"));
    dialogs->answerText(QStringLiteral("zle"));
    EXPECT_FALSE(zaloguj(QStringLiteral("NOWAK")));
    EXPECT_EQ(pytaniaOHaslo(), QStringList({"Podaj hasło", "Podaj hasło"}));
    EXPECT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Błędne hasło"));
    EXPECT_TRUE(Users::PodajIdUzytkownika().isEmpty());
    EXPECT_TRUE(lista().isEmpty());   // nobody sees any unit

    dialogs->clear();
    dialogs->answerText(QStringLiteral("haslo"));
    EXPECT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    EXPECT_EQ(Users::PodajIdUzytkownika(), QStringLiteral("NOWA"));
    EXPECT_EQ(pytaniaOHaslo(), QStringList({"Podaj hasło"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// A stored hash is PBKDF2 with HMAC-SHA-256: hashes stored by earlier
// versions (Qt's own PBKDF2) and the published test vectors still match.
TEST(HasloUzytkownika, StoredHashesArePbkdf2Sha256)
{
    const struct {
        const char *haslo, *sol;
        int iteracje;
        const char *skrot;   // hex, 32 bytes
    } wektory[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
        {"Zażółć gęślą", "0123456789abcdef", 20000, nullptr},
    };
    for (const auto &w : wektory) {
        SCOPED_TRACE(w.haslo);
        const QString haslo = QString::fromUtf8(w.haslo);
        const QByteArray sol(w.sol);
        const QByteArray qt = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, haslo.toUtf8(), sol, w.iteracje, 32);
        if (w.skrot)
            EXPECT_EQ(qt.toHex(), QByteArray(w.skrot));
        const QString zapis = QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(w.iteracje).arg(QString::fromLatin1(sol.toBase64()), QString::fromLatin1(qt.toBase64()));
        EXPECT_TRUE(HasloUzytkownika::Zgodne(haslo, zapis));
        EXPECT_FALSE(HasloUzytkownika::Zgodne(haslo + QLatin1Char('x'), zapis));
    }
    // A new hash gets the rounds of today's guidance for this function, and
    // is checked the same way.
    const QString nowy = HasloUzytkownika::Skrot(QStringLiteral("tajne"));
    const QStringList czesci = nowy.split(QLatin1Char('$'));
    ASSERT_EQ(czesci.size(), 4);
    EXPECT_EQ(czesci.at(1), QStringLiteral("600000"));
    EXPECT_EQ(QByteArray::fromBase64(czesci.at(2).toLatin1()).size(), 16);
    EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("tajne"), nowy));
    EXPECT_FALSE(HasloUzytkownika::DoPrzeliczenia(nowy));
    // The library's derivation is PBKDF2 over every block asked for.
    EXPECT_EQ(kryptografia::Pbkdf2HmacSha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

// A hash of fewer rounds than a new one gets (older versions stored 20,000)
// lets its user in as it is and is stored again with the new rounds at the
// login it matches; a wrong password changes nothing.
TEST_F(Uzytkownicy, AHashOfFewerRoundsIsStoredAgainAtTheLoginItMatches)
{
    ASSERT_TRUE(sesjaZDanymi());
    const QByteArray sol("0123456789abcdef");
    const QString stary = QStringLiteral("pbkdf2-sha256$20000$%1$%2")
                              .arg(QString::fromLatin1(sol.toBase64()),
                                   QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "stare", sol,
                                                                                         20000, 32)
                                                           .toBase64()));
    sqlSesji(QStringLiteral("UPDATE USER_ SET PAS = ? WHERE USERID = 'kowa'"), {stary});
    EXPECT_TRUE(HasloUzytkownika::DoPrzeliczenia(stary));

    dialogs->answerText(QStringLiteral("inne"));
    dialogs->answerText(QStringLiteral("inne"));
    EXPECT_FALSE(zaloguj(QStringLiteral("kowal")));
    EXPECT_EQ(haslo("kowa"), stary);

    // The login's wait once the password is typed, with the new hash stored
    // and without (a person notices about 0.3 s).
    dialogs->clear();
    dialogs->answerText(QStringLiteral("stare"));
    QElapsedTimer czas;
    czas.start();
    EXPECT_TRUE(zaloguj(QStringLiteral("kowal")));
    const qint64 zPrzeliczeniem = czas.elapsed();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    const QString nowy = haslo("kowa");
    EXPECT_TRUE(nowy.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << nowy.toStdString();
    EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("stare"), nowy));
    EXPECT_FALSE(HasloUzytkownika::Zgodne(QStringLiteral("inne"), nowy));
    EXPECT_TRUE(Users::ZgodneHasloUzytkownika(QStringLiteral("stare")));

    // The new hash is kept by the next login.
    dialogs->answerText(QStringLiteral("stare"));
    czas.start();
    EXPECT_TRUE(zaloguj(QStringLiteral("kowal")));
    const qint64 zwykle = czas.elapsed();
    EXPECT_EQ(haslo("kowa"), nowy);
    testing_support::czasPonizej("login with a password, its hash stored again", zPrzeliczeniem, 300);
    testing_support::czasPonizej("login with a password", zwykle, 300);
}

// The session's later checks (the approval wizard asks on every key typed)
// answer from the password proved at the login, as long as the stored value
// is the one it matched; a password changed meanwhile is checked anew.
TEST_F(Uzytkownicy, TheSessionsChecksFollowThePasswordStoredNow)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("stare"));
    ASSERT_TRUE(zaloguj(QStringLiteral("kowal")));
    for (const char *tekst : {"", "s", "star", "stare ", "Stare"})
        EXPECT_FALSE(Users::ZgodneHasloUzytkownika(QString::fromUtf8(tekst))) << tekst;
    EXPECT_TRUE(Users::ZgodneHasloUzytkownika(QStringLiteral("stare")));

    sqlSesji(QStringLiteral("UPDATE USER_ SET PAS = ? WHERE USERID = 'kowa'"),
             {HasloUzytkownika::Skrot(QStringLiteral("nowe"))});
    EXPECT_FALSE(Users::ZgodneHasloUzytkownika(QStringLiteral("stare")));
    EXPECT_TRUE(Users::ZgodneHasloUzytkownika(QStringLiteral("nowe")));
    EXPECT_FALSE(Users::ZgodneHasloUzytkownika(QStringLiteral("stare")));
}

// The password the user proved spares the later checks the full hash: the
// re-entry that the import asks for each report it overwrites, and the
// approval wizard's check on every key, cost no round of it after the login;
// after the user's own change of password the same holds for the new
// password, and the old one is refused.
TEST_F(Uzytkownicy, ThePasswordProvedAtTheLoginOrByItsChangeSparesTheLaterChecksTheHash)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("haslo"));
    ASSERT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    const KontekstSesji k = KontekstSesjiProgramu();
    ASSERT_TRUE(k.ZgodneHaslo);
    const auto sprawdz = [&](const QString &dobre, const QString &zle, const char *kiedy) {
        SCOPED_TRACE(kiedy);
        dialogs->clear();
        const qint64 rundy = kryptografia::WyliczoneRundy();
        for (const QString &t : {QString(), dobre.left(1), dobre + QLatin1Char(' '), zle})
            EXPECT_FALSE(k.ZgodneHaslo(t)) << t.toStdString();
        EXPECT_TRUE(k.ZgodneHaslo(dobre));
        dialogs->answerText(dobre);
        dialogs->answerText(zle);
        dialogs->answerText(std::nullopt);
        EXPECT_TRUE(Users::SprawdzHasloUzytkownika());
        EXPECT_FALSE(Users::SprawdzHasloUzytkownika());
        EXPECT_EQ(dialogs->messages().value(0).text, QStringLiteral("Błędne hasło"));
        EXPECT_FALSE(Users::SprawdzHasloUzytkownika());
        EXPECT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(kryptografia::WyliczoneRundy(), rundy) << "rounds of the full hash derived by the checks";
    };
    sprawdz(QStringLiteral("haslo"), QStringLiteral("inne"), "after the login");

    dialogs->clear();
    for (const QString &t : {QStringLiteral("haslo"), QStringLiteral("nowe hasło"), QStringLiteral("nowe hasło")})
        dialogs->answerText(t);
    oknoGlowne().ChangePassBtnClick();
    ASSERT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło zostało zmienione"));
    sprawdz(QStringLiteral("nowe hasło"), QStringLiteral("haslo"), "after the change of password");
    EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("nowe hasło"), haslo("NOWA")));

    // The next login asks for the new password.
    dialogs->clear();
    dialogs->answerText(QStringLiteral("haslo"));
    EXPECT_FALSE(zaloguj(QStringLiteral("NOWAK")));
    dialogs->clear();
    dialogs->answerText(QStringLiteral("nowe hasło"));
    EXPECT_TRUE(zaloguj(QStringLiteral("NOWAK")));
}

// The approval wizard's password field after the user's change of password:
// each key typed runs the wizard's check of the text so far; none may hold
// the window (the full hash took 0.18-0.62 s a key). Held in the benchmark run.
TEST_F(Uzytkownicy, TheApprovalWizardsKeysAfterAChangeOfPassword)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("haslo"));
    ASSERT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    const QString nowe = QStringLiteral("Zażółć gęślą jaźń 2026");
    for (const QString &t : {QStringLiteral("haslo"), nowe, nowe})
        dialogs->answerText(t);
    oknoGlowne().ChangePassBtnClick();
    ASSERT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło zostało zmienione"));
    const KontekstSesji k = KontekstSesjiProgramu();
    qint64 najdluzej = 0, razem = 0;
    QElapsedTimer czas;
    for (int i = 1; i <= nowe.size(); ++i) {
        czas.start();
        const bool zgodne = k.ZgodneHaslo(nowe.left(i));
        const qint64 ns = czas.nsecsElapsed();
        EXPECT_EQ(zgodne, i == nowe.size()) << i;
        najdluzej = std::max(najdluzej, ns);
        razem += ns;
    }
    std::printf("[ bench    ] core_uzytkownicy_test: the approval wizard's password field after a change of password, "
                "%d keys: %.2f ms in all, the longest key %.2f ms\n",
                int(nowe.size()), razem / 1e6, najdluzej / 1e6);
    testing_support::czasPonizej("the longest key in the approval wizard's password field after a change of password",
                                 najdluzej / 1'000'000, 50);
}

TEST_F(Uzytkownicy, AnOldPlainTextPasswordIsReplacedByItsHashAtTheLogin)
{
    ASSERT_TRUE(sesjaZDanymi());
    ASSERT_EQ(haslo("kowa"), QStringLiteral("stare"));
    dialogs->answerText(QStringLiteral("stare"));
    EXPECT_TRUE(zaloguj(QStringLiteral("kowal")));
    const QString zapis = haslo("kowa");
    EXPECT_TRUE(HasloUzytkownika::JestSkrotem(zapis));
    EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("stare"), zapis));

    // The hash works at the next login, and the plain text is gone for good.
    dialogs->answerText(QStringLiteral("stare"));
    EXPECT_TRUE(zaloguj(QStringLiteral("kowal")));
    EXPECT_EQ(haslo("kowa"), zapis);
    EXPECT_TRUE(Users::ZgodneHasloUzytkownika(QStringLiteral("stare")));
    EXPECT_FALSE(Users::ZgodneHasloUzytkownika(zapis));
}

TEST_F(Uzytkownicy, PasswordOfTheCurrentUser)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("haslo"));
    ASSERT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    dialogs->clear();
    dialogs->answerText(QStringLiteral("zle"));
    dialogs->answerText(std::nullopt);
    dialogs->answerText(QStringLiteral("haslo"));
    EXPECT_FALSE(Users::SprawdzHasloUzytkownika());
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Błędne hasło"));
    EXPECT_FALSE(Users::SprawdzHasloUzytkownika());
    EXPECT_TRUE(Users::SprawdzHasloUzytkownika());

    // A user without a password is never asked.
    dialogs->clear();
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    EXPECT_TRUE(Users::SprawdzHasloUzytkownika());
    EXPECT_TRUE(Users::ZgodneHasloUzytkownika(QStringLiteral("cokolwiek")));
    EXPECT_TRUE(pytaniaOHaslo().isEmpty());
}

TEST_F(Uzytkownicy, ChangingThePasswordFromTheMainWindow)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("haslo"));
    ASSERT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    const QString przed = haslo("NOWA");

    // Cancelling the old-password question keeps the password.
    dialogs->clear();
    dialogs->answerText(std::nullopt);
    oknoGlowne().ChangePassBtnClick();
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło nie zostało zmienione"));
    EXPECT_EQ(haslo("NOWA"), przed);

    // An empty new password: no password at all, and no question at the next login.
    dialogs->clear();
    for (const QString &t : {QStringLiteral("haslo"), QString(), QString()})
        dialogs->answerText(t);
    oknoGlowne().ChangePassBtnClick();
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło zostało zmienione"));
    EXPECT_EQ(wierszeSesji("SELECT PTYPE, PAS FROM USER_ WHERE USERID = 'NOWA'").value(0).value(0).toInt(), 0);
    dialogs->clear();
    EXPECT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    EXPECT_TRUE(pytaniaOHaslo().isEmpty());
}

TEST_F(Uzytkownicy, UnitAccess)
{
    ASSERT_TRUE(sesjaZDanymi());
    dialogs->answerText(QStringLiteral("stare"));
    ASSERT_TRUE(zaloguj(QStringLiteral("kowal")));
    EXPECT_FALSE(Users::MaDostepDoJB(-2));
    EXPECT_TRUE(Users::MaDostepDoJB(2));
    EXPECT_FALSE(Users::MaDostepDoJB(1));
    EXPECT_EQ(kolumna(lista(), "ID_JB"), QStringList({"2"}));

    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    EXPECT_TRUE(Users::MaDostepDoJB(-2));
    EXPECT_TRUE(Users::MaDostepDoJB(1));
    EXPECT_EQ(lista().recordCount(), 4);

    // A user without "Wszystkie JB" and without unit rows sees no unit.
    sqlSesji("DELETE FROM RIGHTJB");
    dialogs->answerText(QStringLiteral("stare"));
    ASSERT_TRUE(zaloguj(QStringLiteral("kowal")));
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_FALSE(Users::MaDostepDoJB(2));
}

// ---- the users module ---------------------------------------------------------------------------------

class ModulUzytkownikow : public Uzytkownicy {
protected:
    void SetUp() override
    {
        Uzytkownicy::SetUp();
        ASSERT_TRUE(sesjaZDanymi());
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        modul = std::make_unique<TdtmUser>();
        modul->Otworz(true);
    }
    void TearDown() override
    {
        modul.reset();
        Uzytkownicy::TearDown();
    }
    void wybierz(const char *id) { ASSERT_TRUE(modul->TblUsr->locate("USERID", QString::fromLatin1(id))); }
    void wybierzPrawo(const char *opcja) { ASSERT_TRUE(modul->TblRights->locate("OPCJA", QString::fromUtf8(opcja))); }
    // A new user as the dialog saves one: insert, the login, post.
    void dodaj(const QString &login)
    {
        modul->TblUsr->insert();
        modul->TblUsr->fieldByName("LOGIN").setValue(login);
        modul->TblUsr->fieldByName("IMIE").setValue(QStringLiteral("Anna"));
        modul->TblUsr->post();
    }
    int liczba(const QString &zapytanie, const QVariantList &parametry = {})
    {
        return wierszeSesji(zapytanie, parametry).value(0).value(0).toInt();
    }

    std::unique_ptr<TdtmUser> modul;
};

TEST_F(ModulUzytkownikow, NewUsersGetIdentifiersFromTheirLoginsAndThePatternsRights)
{
    for (const char *login : {"ABCDEF", "ABCDXY", "ABCDZ"})
        dodaj(QString::fromLatin1(login));
    EXPECT_EQ(kolumna(*modul->TblUsr, "USERID").filter(QStringLiteral("ABC")), QStringList({"ABC1", "ABC2", "ABCD"}));
    const int wzor = liczba("SELECT COUNT(*) FROM RIGHPAT");
    for (const char *id : {"ABCD", "ABC1", "ABC2"}) {
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM RIGHTS WHERE USERID = :ID", {QString::fromLatin1(id)}), wzor) << id;
        EXPECT_EQ(prawo(id, "Uprawnienia", "Administrator"), QStringLiteral("Nie"));
        EXPECT_EQ(liczba("SELECT COUNT(*) FROM USER_ WHERE USERID = :ID AND RIGHTS = 'U' AND OPERATOR = 'ADM'",
                         {QString::fromLatin1(id)}),
                  1);
    }
    // The module is back in browse mode on the last new user.
    EXPECT_EQ(modul->tryb(), TdtmUser::Przegladanie);
    EXPECT_EQ(modul->TblUsr->fieldByName("USERID").asString(), QStringLiteral("ABC2"));
    // Short logins are used whole, and the candidates run out after 109.
    EXPECT_EQ(DmUser::NadajIdUzytkownika(QStringLiteral("AB")), QStringLiteral("AB"));
    EXPECT_EQ(DmUser::NadajIdUzytkownika(QStringLiteral("ABCDQ")), QStringLiteral("ABC3"));
}

TEST_F(ModulUzytkownikow, ANewUserNeedsALoginOfItsOwn)
{
    const int przed = liczba("SELECT COUNT(*) FROM USER_");
    const struct {
        QString login;
        QString komunikat;
    } przypadki[] = {
        {QString(), QStringLiteral("Użytkownik musi mieć identyfikator")},
        {QStringLiteral("NOWAK"), QStringLiteral("Identyfikator już istnieje")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.login.toStdString());
        dialogs->clear();
        modul->TblUsr->insert();
        modul->TblUsr->fieldByName("LOGIN").setValue(p.login);
        EXPECT_THROW(modul->TblUsr->post(), EAbort);
        EXPECT_EQ(dialogs->texts(), QStringList({p.komunikat}));
        // The row stays as it is being entered.
        EXPECT_EQ(modul->TblUsr->state(), db::DataSetState::Insert);
        modul->TblUsr->cancel();
    }
    // A login differing only in letter case is another login.
    dodaj(QStringLiteral("nowak"));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM USER_"), przed + 1);
}

TEST_F(ModulUzytkownikow, NobodyDeletesItselfAndADeletedUserLeavesItsUnitRows)
{
    wybierz("ADM");
    EXPECT_THROW(modul->TblUsr->deleteRecord(), EAbort);
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Użytkownik nie może skasować samego siebie"));
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM USER_ WHERE USERID = 'ADM'"), 1);
    EXPECT_GT(liczba("SELECT COUNT(*) FROM RIGHTS WHERE USERID = 'ADM'"), 0);

    wybierz("kowa");
    modul->TblUsr->deleteRecord();
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM USER_ WHERE USERID = 'kowa'"), 0);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM RIGHTS WHERE USERID = 'kowa'"), 0);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM RIGHTJB WHERE USERID = 'kowa'"), 1);
}

TEST_F(ModulUzytkownikow, RevokingAllUnitsRevokesWhatGoesWithIt)
{
    wybierz("NOWA");
    wstawPrawo("NOWA", "Uprawnienia", "Inny", "Tak");   // not one of the three
    modul->TblRights->refresh();
    wybierzPrawo("Wszystkie JB");
    modul->PrzelaczPrawo();
    EXPECT_EQ(prawo("NOWA", "Uprawnienia", "Wszystkie JB"), QStringLiteral("Nie"));
    for (const char *o : {"Wysyłka", "Wczytywanie danych", "Logowanie w JST"})
        EXPECT_EQ(prawo("NOWA", "Uprawnienia", o), QStringLiteral("Nie")) << o;
    for (const char *o : {"Modyfikacja", "Przeglądanie", "Inny"})
        EXPECT_EQ(prawo("NOWA", "Uprawnienia", o), QStringLiteral("Tak")) << o;
    // The grid shows the changed rights, and the unit list is now editable.
    EXPECT_TRUE(modul->PrawoWybranegoNie("Wszystkie JB"));
    wybierzPrawo("Wysyłka");
    EXPECT_EQ(modul->TblRights->fieldByName("VAL1").asString(), QStringLiteral("Nie"));

    // Granting it back changes nothing else.
    wybierzPrawo("Wszystkie JB");
    modul->PrzelaczPrawo();
    EXPECT_EQ(prawo("NOWA", "Uprawnienia", "Wszystkie JB"), QStringLiteral("Tak"));
    EXPECT_EQ(prawo("NOWA", "Uprawnienia", "Wysyłka"), QStringLiteral("Nie"));
}

TEST_F(ModulUzytkownikow, AnAdministratorCannotRevokeItsOwnAdministratorRight)
{
    wybierz("ADM");
    wybierzPrawo("Administrator");
    modul->PrzelaczPrawo();
    EXPECT_EQ(dialogs->texts(), QStringList({"Uprawnienia Administratora może odebrać tylko inny Administrator"}));
    EXPECT_EQ(prawo("ADM", "Uprawnienia", "Administrator"), QStringLiteral("Tak"));
    // Its other rights it can toggle; another administrator can take the right.
    wybierzPrawo("Modyfikacja");
    modul->PrzelaczPrawo();
    EXPECT_EQ(prawo("ADM", "Uprawnienia", "Modyfikacja"), QStringLiteral("Nie"));
    wybierz("NOWA");
    wybierzPrawo("Administrator");
    modul->PrzelaczPrawo();
    EXPECT_EQ(prawo("NOWA", "Uprawnienia", "Administrator"), QStringLiteral("Tak"));
}

TEST_F(ModulUzytkownikow, AccessListsAreWrittenWhenAnotherUserIsSelected)
{
    wybierz("kowa");
    // One row per unit, although unit 2 has two versions (named as the latest).
    EXPECT_EQ(kolumna(*modul->memJB, "ID_JB"), QStringList({"1", "2", "3", "90001"}));
    EXPECT_EQ(kolumna(*modul->memJB, "URZAD").value(1), QStringLiteral("Zespół Szkół 'Orły'"));
    EXPECT_EQ(kolumna(*modul->memJB, "Zapis"), QStringList({"false", "true", "false", "false"}));
    EXPECT_TRUE(modul->PrawoWybranegoNie("Wszystkie JB"));
    EXPECT_TRUE(modul->PrawoWybranegoNie("Wszystkie sprawozdania"));

    modul->memJB->locate("ID_JB", 1);
    modul->memJB->edit();
    modul->memJB->fieldByName("Zapis").setAsBoolean(true);
    modul->memJB->post();
    ASSERT_TRUE(modul->memSpr->locate("Spr", QStringLiteral("D")));
    EXPECT_TRUE(modul->memSpr->fieldByName("Zapis").asBoolean());
    modul->memSpr->edit();
    modul->memSpr->fieldByName("Zapis").setAsBoolean(false);
    modul->memSpr->post();
    ASSERT_TRUE(modul->memSpr->locate("Spr", QStringLiteral("W")));
    modul->memSpr->edit();
    modul->memSpr->fieldByName("Zapis").setAsBoolean(true);
    modul->memSpr->post();
    EXPECT_TRUE(modul->listyZmienione());

    wybierz("NOWA");
    EXPECT_FALSE(modul->listyZmienione());
    EXPECT_EQ(wierszeSesji("SELECT ID_JB FROM RIGHTJB WHERE USERID = 'kowa' ORDER BY ID_JB").size(), 2);
    EXPECT_EQ(prawo("kowa", "Sprawozdania", "W"), QStringLiteral("Tak"));
    // A refused type has no row.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM RIGHTS WHERE USERID = 'kowa' AND GRUPA = 'Sprawozdania' AND OPCJA = 'D'"), 0);
    EXPECT_FALSE(modul->PrawoWybranegoNie("Wszystkie JB"));
}

TEST_F(ModulUzytkownikow, WithoutTheAdministratorRightNothingCanBeChanged)
{
    modul.reset();
    modul = std::make_unique<TdtmUser>();
    modul->Otworz(false);
    EXPECT_THROW(modul->TblUsr->insert(), std::exception);
    wybierz("NOWA");
    wybierzPrawo("Modyfikacja");
    EXPECT_THROW(modul->PrzelaczPrawo(), std::exception);
    EXPECT_EQ(prawo("NOWA", "Uprawnienia", "Modyfikacja"), QStringLiteral("Tak"));
}

// ---- the accounts dialog --------------------------------------------------------------------------------

TEST_F(Uzytkownicy, ClosingTheDialogRightAfterTypingANewUserKeepsNoNewUser)
{
    ASSERT_TRUE(sesjaZDanymi());
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    const int przed = wierszeSesji("SELECT COUNT(*) FROM USER_").value(0).value(0).toInt();
    bool pokazano = false;
    UstawPokazywanieModalne([&](QDialog &d) {
        auto *okno = qobject_cast<TUsersDlg *>(&d);
        if (!okno)
            return int(QDialog::Rejected);
        pokazano = true;
        // The login is fixed for a saved user and editable for a new one.
        EXPECT_TRUE(okno->edUser->isReadOnly());
        okno->nawigator->wykonaj(TNawigator::Wstaw);
        EXPECT_EQ(okno->modul().tryb(), TdtmUser::Wstawianie);
        EXPECT_FALSE(okno->edUser->isReadOnly());
        EXPECT_FALSE(okno->GridPrawa->isEnabled());
        EXPECT_FALSE(okno->Navig1->isHidden());
        okno->edImie->setText(QStringLiteral("Ewa"));
        okno->edUser->setText(QStringLiteral("EWA"));
        okno->done(QDialog::Accepted);
        return okno->result();
    });
    Users::PokazUzytkownikow();
    EXPECT_TRUE(pokazano);
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM USER_").value(0).value(0).toInt(), przed);
}

TEST_F(Uzytkownicy, ThePasswordButtonSetsAPasswordWithoutTheOldOne)
{
    ASSERT_TRUE(sesjaZDanymi());
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    UstawPokazywanieModalne([&](QDialog &d) {
        auto *okno = qobject_cast<TUsersDlg *>(&d);
        EXPECT_TRUE(okno->BtnPass->isEnabled());
        EXPECT_TRUE(okno->modul().TblUsr->locate("USERID", QStringLiteral("NOWA")));
        for (const QString &t : {QString(), QString()})
            dialogs->answerText(t);
        okno->BtnPassClick();
        EXPECT_TRUE(okno->modul().TblUsr->locate("USERID", QStringLiteral("jan")));
        for (const QString &t : {QStringLiteral("tajne"), QStringLiteral("tajne")})
            dialogs->answerText(t);
        okno->BtnPassClick();
        okno->done(QDialog::Accepted);
        return okno->result();
    });
    Users::PokazUzytkownikow();
    EXPECT_EQ(pytaniaOHaslo(), QStringList({"Podaj nowe hasło", "Powtórz nowe hasło", "Podaj nowe hasło", "Powtórz nowe hasło"}));
    const auto nowak = wierszeSesji("SELECT PTYPE, PAS FROM USER_ WHERE USERID = 'NOWA'").value(0);
    EXPECT_EQ(nowak.value(0).toInt(), 0);
    EXPECT_TRUE(nowak.value(1).toString().isEmpty());
    const auto jan = wierszeSesji("SELECT PTYPE, PAS FROM USER_ WHERE USERID = 'jan'").value(0);
    EXPECT_EQ(jan.value(0).toInt(), 1);
    EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("tajne"), jan.value(1).toString()));
}

} // namespace
