// Passwords: the stored hash, old plain-text values, the prompts and the
// password change.
#include "core/ScriptedUi.h"

#include "core/Ask.h"
#include "core/HasloUzytkownika.h"
#include "core/RejestrOtwieraczy.h"
#include "platform/base/Errors.h"

#include <gtest/gtest.h>

namespace {

// Checks user passwords from their stored form up to the prompts, and then the registry that opens
// functions by name. A stored value takes one of three forms: empty for no password, a salted
// hash, or an old plain text compared literally. The dialog tests queue the answers before the
// call, in the order the prompts will take them, and afterwards read back the recorded prompts and
// messages. Ask::ZmienHaslo ties the two together, checking the old value in whichever form it has
// and leaving a hash or an empty text.
TEST(HasloUzytkownika, AHashIsSaltedAndOnlyTheExactTextMatchesIt)
{
    const QString a = HasloUzytkownika::Skrot(QStringLiteral("Zażółć1"));
    const QString b = HasloUzytkownika::Skrot(QStringLiteral("Zażółć1"));
    EXPECT_NE(a, b);   // two salts
    for (const QString &h : {a, b}) {
        EXPECT_TRUE(HasloUzytkownika::JestSkrotem(h));
        EXPECT_FALSE(h.contains(QStringLiteral("Zażółć1")));
        EXPECT_TRUE(HasloUzytkownika::Zgodne(QStringLiteral("Zażółć1"), h));
        EXPECT_FALSE(HasloUzytkownika::Zgodne(QStringLiteral("zażółć1"), h));
        EXPECT_FALSE(HasloUzytkownika::Zgodne(QString(), h));
        EXPECT_FALSE(HasloUzytkownika::Zgodne(h, h));   // the stored form is no password
    }
    // A damaged hash matches nothing.
    QString uszkodzony = a;
    // In the base64 text of a 32-byte digest the last character is padding and the one before it
    // has two unused bits, so a change there might decode to the same bytes. The third from the
    // end is all data, and the swap of A and B guarantees that it really changes.
    uszkodzony[uszkodzony.size() - 3] = uszkodzony.at(uszkodzony.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(HasloUzytkownika::Zgodne(QStringLiteral("Zażółć1"), uszkodzony));
}

// A stored value that JestSkrotem does not recognise is compared character by character, so letter
// case and a trailing blank count, and an empty value is matched only by an empty text.
TEST(HasloUzytkownika, OldPlainValuesAndNoPasswordCompareAsText)
{
    const struct {
        const char *wpisane, *zapis;
        bool zgodne;
    } przypadki[] = {
        {"", "", true},
        {"x", "", false},
        {"stare", "stare", true},
        {"STARE", "stare", false},
        {"stare ", "stare", false},
        // Looks like the hash's marker, but is a 20-character old value.
        {"pbkdf2-sha256$1$a$b", "pbkdf2-sha256$1$a$b", true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.zapis);
        EXPECT_FALSE(HasloUzytkownika::JestSkrotem(QString::fromUtf8(p.zapis)));
        EXPECT_EQ(HasloUzytkownika::Zgodne(QString::fromUtf8(p.wpisane), QString::fromUtf8(p.zapis)), p.zgodne);
    }
    // An empty password is stored as an empty text and not as a hash of nothing, so "no password"
    // keeps a single form. The "emptied" case of the password change relies on it.
    EXPECT_TRUE(HasloUzytkownika::Skrot(QString()).isEmpty());
}

class ZmianaHasla : public ScriptedUi {
protected:
    // The hints of a user's password prompt: its edit, OK and Cancel.
    static QStringList wskazowkiHasla()
    {
        // The order matters: the tests compare this list with textHint, okHint and cancelHint, in
        // that order.
        return {QStringLiteral("Podaj hasło użytkownika"), QStringLiteral("Wprowadzenie hasła"),
                QStringLiteral("Anuluj wprowadzenie hasła")};
    }
};

TEST_F(ZmianaHasla, EveryWayThroughThePasswordChange)
{
    const QString stare = HasloUzytkownika::Skrot(QStringLiteral("stare"));
    const QString zmienione = QStringLiteral("Hasło zostało zmienione");
    const QString niezmienione = QStringLiteral("Hasło nie zostało zmienione");
    const struct {
        const char *opis;
        QString zapis;                            // stored before
        // std::nullopt is a cancelled prompt, while an empty QString is an empty text that was
        // confirmed. The first stops the change, the second can remove the password.
        QList<std::optional<QString>> odpowiedzi; // the prompts' answers
        bool wynik;
        QStringList pytania;                      // prompt labels asked
        const char *noweHaslo;                    // what matches the stored form after (nullptr: unchanged)
    } przypadki[] = {
        {"cancelled old password", stare, {std::nullopt}, false, {"Podaj dotychczasowe hasło"}, nullptr},
        {"wrong old password", stare, {QStringLiteral("inne")}, false, {"Podaj dotychczasowe hasło"}, nullptr},
        {"new password repeated wrongly", stare, {QStringLiteral("stare"), QStringLiteral("nowe"), QStringLiteral("nowy")},
         false, {"Podaj dotychczasowe hasło", "Podaj nowe hasło", "Powtórz nowe hasło"}, nullptr},
        {"new password cancelled", stare, {QStringLiteral("stare"), std::nullopt}, false,
         {"Podaj dotychczasowe hasło", "Podaj nowe hasło"}, nullptr},
        {"changed", stare, {QStringLiteral("stare"), QStringLiteral("nowe"), QStringLiteral("nowe")}, true,
         {"Podaj dotychczasowe hasło", "Podaj nowe hasło", "Powtórz nowe hasło"}, "nowe"},
        {"no old password: not asked", QString(), {QStringLiteral("nowe"), QStringLiteral("nowe")}, true,
         {"Podaj nowe hasło", "Powtórz nowe hasło"}, "nowe"},
        {"an old plain-text password is checked as text", QStringLiteral("stare"),
         {QStringLiteral("stare"), QStringLiteral("nowe"), QStringLiteral("nowe")}, true,
         {"Podaj dotychczasowe hasło", "Podaj nowe hasło", "Powtórz nowe hasło"}, "nowe"},
        {"emptied", stare, {QStringLiteral("stare"), QString(), QString()}, true,
         {"Podaj dotychczasowe hasło", "Podaj nowe hasło", "Powtórz nowe hasło"}, ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The scripted service is shared by all cases, so without this the prompts and messages of
        // one case would be counted in the next.
        dialogs->clear();
        for (const auto &o : p.odpowiedzi)
            dialogs->answerText(o);
        QString zapis = p.zapis;
        // The stored value is passed by reference and replaced in place, so zapis shows the
        // outcome while p.zapis keeps the value from before.
        EXPECT_EQ(Ask::ZmienHaslo(zapis), p.wynik);
        QStringList pytania;
        for (const auto &r : dialogs->records())
            if (r.shown == ui::ScriptedDialogService::Shown::TextPrompt) {
                pytania << r.prompt.label;
                EXPECT_TRUE(r.prompt.password);
                EXPECT_EQ(QStringList({r.prompt.textHint, r.prompt.okHint, r.prompt.cancelHint}), wskazowkiHasla());
            }
        EXPECT_EQ(pytania, p.pytania);
        // Each way through ends in exactly one message, a cancelled prompt included.
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().first().text, p.wynik ? zmienione : niezmienione);
        // Null has to be ruled out before the first character is read below; an empty string is a
        // case of its own, a password removed.
        if (!p.noweHaslo) {
            EXPECT_EQ(zapis, p.zapis);
        } else if (!*p.noweHaslo) {
            EXPECT_TRUE(zapis.isEmpty());
        } else {
            // The new value is a hash whatever the old one was, so changing an old plain-text
            // password also ends its storage as text.
            EXPECT_TRUE(HasloUzytkownika::JestSkrotem(zapis));
            EXPECT_TRUE(HasloUzytkownika::Zgodne(QString::fromUtf8(p.noweHaslo), zapis));
        }
    }
}

TEST_F(ZmianaHasla, AFailedSaveIsNeverAnnouncedAsAChange)
{
    QString zapis;
    dialogs->answerText(QStringLiteral("nowe"));
    dialogs->answerText(QStringLiteral("nowe"));
    QString zapisane;
    // The save runs before the change is accepted. Its exception does not reach the caller:
    // ZmienHaslo returns false and zapis stays empty.
    EXPECT_FALSE(Ask::ZmienHaslo(zapis, [&](const QString &) -> void { throw EDatabaseError("kolumna za wąska"); }));
    EXPECT_TRUE(zapis.isEmpty());
    EXPECT_FALSE(dialogs->texts().contains(QStringLiteral("Hasło zostało zmienione")));
    // Only the last message is compared, which leaves room for others before it.
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło nie zostało zmienione"));

    dialogs->clear();
    dialogs->answerText(QStringLiteral("nowe"));
    dialogs->answerText(QStringLiteral("nowe"));
    // After the failed save zapis is still empty, so again there is no old password to ask for and
    // two answers are enough. The callback receives the same text that zapis holds afterwards; a
    // second hash would differ by its salt.
    EXPECT_TRUE(Ask::ZmienHaslo(zapis, [&](const QString &nowy) { zapisane = nowy; }));
    EXPECT_EQ(zapisane, zapis);
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Hasło zostało zmienione"));
}

TEST_F(ZmianaHasla, PasswordCheckAnswersThreeWays)
{
    const QString h = HasloUzytkownika::Skrot(QStringLiteral("abc"));
    dialogs->answerText(QStringLiteral("abc"));
    dialogs->answerText(QStringLiteral("abd"));
    dialogs->answerText(std::nullopt);
    // The answers are taken in the order queued: "abc" matches, "abd" differs and the third is
    // cancelled. A cancelled prompt has its own result, so callers can tell it from a wrong
    // password.
    EXPECT_EQ(Ask::SprawdzHaslo3(h), Ask::HasloZgodne);
    EXPECT_EQ(Ask::SprawdzHaslo3(h), Ask::HasloRozne);
    EXPECT_EQ(Ask::SprawdzHaslo3(h), Ask::HasloAnulowane);
    ASSERT_EQ(dialogs->records().size(), 3);
    EXPECT_EQ(dialogs->records().first().prompt.caption, QStringLiteral("Hasło"));
    EXPECT_EQ(dialogs->records().first().prompt.label, QStringLiteral("Podaj hasło"));
    const ui::TextPromptRequest &p = dialogs->records().first().prompt;
    EXPECT_EQ(QStringList({p.textHint, p.okHint, p.cancelHint}), wskazowkiHasla());
    // A text that is no user's password is asked without them.
    QString nazwa;
    dialogs->answerText(QStringLiteral("Pozycja"));
    ASSERT_TRUE(Ask::PodajTekstJawnie(QStringLiteral("Nazwa pozycji"), QStringLiteral("Podaj nazwę"), nazwa));
    EXPECT_TRUE(dialogs->records().last().prompt.textHint.isEmpty());
}

class Otwieracze : public ScriptedUi {
protected:
    void TearDown() override
    {
        // The registry is reached through static functions and outlives the test, while the
        // registered lambdas capture the test's local variables by reference. Left registered,
        // they would refer to variables that no longer exist.
        RejestrOtwieraczy::WyczyscWszystkie();
        ScriptedUi::TearDown();
    }
};

TEST_F(Otwieracze, AMissingOpenerTellsTheFunctionIsNotAvailable)
{
    int wywolania = 0;
    bool jest = false;
    // The second function says whether the opener is available. It is asked at the time of use and
    // not fixed at registration: changing jest below is enough to enable the opener.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("A.Otworz"), [&](const ArgumentyOtwarcia &a) { wywolania += a.podtyp; },
                                   [&] { return jest; });
    EXPECT_FALSE(RejestrOtwieraczy::Jest(QStringLiteral("A.Otworz")));
    ArgumentyOtwarcia a;
    a.podtyp = 3;
    RejestrOtwieraczy::Otworz(QStringLiteral("A.Otworz"), a);
    // A name that was never registered gets the same message as one registered but unavailable,
    // and neither call raises an error.
    RejestrOtwieraczy::Otworz(QStringLiteral("B.Otworz"), a);
    EXPECT_EQ(wywolania, 0);
    EXPECT_EQ(dialogs->texts(), QStringList({RejestrOtwieraczy::TekstNiedostepnej, RejestrOtwieraczy::TekstNiedostepnej}));
    jest = true;
    RejestrOtwieraczy::Otworz(QStringLiteral("A.Otworz"), a);
    // The opener adds podtyp, so 3 shows both that it ran once, after jest became true, and that
    // the argument arrived.
    EXPECT_EQ(wywolania, 3);
}

} // namespace
