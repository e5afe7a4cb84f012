// The report stamp: encoding and decoding are exact inverses over the whole
// range of years, periods, types, versions and units; two stamps of one
// report differ; a text that is not a stamp is refused with the dialog.
#include "ScriptedUi.h"
#include "core/StampCod.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"

#include <QSet>

using namespace StampCod;

namespace {

// The stamp numbers as the report families declare them (above core).
class Stamp : public ScriptedUi {
protected:
    // The base class goes first, as it sets up the scripted dialogs; then the type numbers, which
    // the stamp functions look up in the shared services.
    void SetUp() override
    {
        ScriptedUi::SetUp();
        uslugi().daj<NumeryTypow>().numery = {{"D", 1},     {"W", 2},     {"F", 3},     {"Z", 4},     {"P", 5},
                                              {"U", 6},     {"N", 7},     {"RB30", 8},  {"RB31", 9},  {"RB32", 10},
                                              {"RB33", 11}, {"RB34", 12}, {"PRBZ", 13}, {"RB50", 14}, {"RBZZ", 15}};
    }
    void TearDown() override
    {
        // The services are shared beyond this fixture, so the declared numbers are cleared before
        // the base class finishes.
        uslugi().wyczysc();
        ScriptedUi::TearDown();
    }
};

TEST_F(Stamp, DecodingGivesBackWhatWasEncoded)
{
    // The rows take the edges: years 00 and 99, periods 1 and L, versions -1 and 206, a negative
    // unit, and very large and negative sums. ST and PRBN are not declared in SetUp, so they have
    // no number.
    struct {
        const char *rok, *okres, *typ;
        double suma;
        int idJb, wersja;
    } const przypadki[] = {
        {"19", "4", "D", 1234567.89, 100, 0},     {"00", "1", "W", 0, 1, -1},
        {"99", "L", "RBZZ", -5e12, 90002, 206},   {"26", "A", "RB34", 0.004, 0, 25},
        {"52", "9", "Z", 1e300, 999999999, 26},   {"78", "K", "N", 12.5, -4, 51},
        {"19", "2", "ST", 10, 7, 3},              {"19", "3", "PRBN", 10, 7, 3},
    };
    for (const auto &p : przypadki) {
        const QString s = GenerujZnacznik(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres),
                                          QString::fromLatin1(p.typ), p.suma, p.idJb, p.wersja);
        EXPECT_LE(s.size(), 20) << s.toStdString();
        QString rok, okres, typ;
        // No row uses -9 for the version or the unit, so a value that the decoder failed to write
        // would show.
        int wersja = -9, jb = -9;
        ASSERT_TRUE(OdczytajZnacznik(s, rok, okres, typ, wersja, jb)) << s.toStdString();
        EXPECT_EQ(rok, QString::fromLatin1(p.rok)) << s.toStdString();
        EXPECT_EQ(okres, QString::fromLatin1(p.okres)) << s.toStdString();
        // Types outside the numbering decode with an empty type.
        const QString oczekiwany = NumerTypu(QString::fromLatin1(p.typ)) ? QString::fromLatin1(p.typ) : QString();
        EXPECT_EQ(typ, oczekiwany) << s.toStdString();
        EXPECT_EQ(wersja, p.wersja) << s.toStdString();
        EXPECT_EQ(jb, p.idJb) << s.toStdString();
    }
    // A successful decoding must not show any dialog.
    EXPECT_EQ(dialogs->messages().size(), 0);
}

TEST_F(Stamp, EveryYearPeriodAndTypeRoundTrips)
{
    // The sixteen accepted periods. With 100 years and 16 type numbers the loops make 25600
    // stamps.
    const QString okresy = QStringLiteral("1234ABCDEFGHIJKL");
    for (int y = 0; y < 100; ++y)
        for (const QChar o : okresy)
            for (int t = 0; t <= 15; ++t) {
                // Number 0 gives an empty type, which is encoded and must come back empty.
                const QString typ = TypZNumeru(t);
                // The year is padded to two digits, so 7 goes in as "07". The type number serves
                // as the version too, and y + t as the unit.
                const QString s = GenerujZnacznik(QString::number(y).rightJustified(2, u'0'), QString(o), typ, y * 3.3,
                                                  y + t, t);
                QString rok, okres, typ2;
                int w = 0, jb = 0;
                ASSERT_TRUE(OdczytajZnacznik(s, rok, okres, typ2, w, jb));
                ASSERT_EQ(rok.toInt(), y);
                ASSERT_EQ(okres, QString(o));
                ASSERT_EQ(typ2, typ);
                ASSERT_EQ(w, t);
                ASSERT_EQ(jb, y + t);
            }
}

TEST_F(Stamp, TheSameReportGetsDifferentStampsInTheStampForm)
{
    // A set keeps equal stamps once, so its size is the number of different ones.
    QSet<QString> stampy;
    for (int i = 0; i < 20; ++i) {
        const QString s = GenerujZnacznik(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("W"), 1000, 42, 1);
        ASSERT_TRUE(s.left(5).toInt() >= 0 && s.at(5).isUpper() && s.at(6).isDigit() && s.at(8).isUpper());
        stampy.insert(s);
    }
    // The same data may give the same stamp twice by chance; the test asks only that the twenty
    // are not all alike.
    EXPECT_GT(stampy.size(), 1);
}

TEST_F(Stamp, TextsThatAreNotStampsAreRefusedAndLeaveTheResults)
{
    // Each text breaks the form in its own way: empty, too short, letters in place of the leading
    // digits, lower-case letters, a G beyond the hex digits, an end after the ninth character, and
    // a letter after the closing number.
    for (const char *zly : {"", "1234", "ABCDEFGHIJK", "12345a1Ab100", "12345A1GA100", "12345A1AA", "12345A1AA1x"}) {
        // Clears the previous text's message, so that exactly one can be expected for each.
        dialogs->clear();
        // Recognisable starting values: a refused text must leave the caller's variables as they
        // were.
        QString rok = QStringLiteral("r"), okres, typ;
        int w = 5, jb = 6;
        EXPECT_FALSE(OdczytajZnacznik(QString::fromLatin1(zly), rok, okres, typ, w, jb)) << zly;
        EXPECT_EQ(rok, QStringLiteral("r"));
        EXPECT_EQ(w, 5);
        ASSERT_EQ(dialogs->messages().size(), 1) << zly;
        EXPECT_EQ(dialogs->messages().at(0).text, QStringLiteral("Błąd - nieprawidłowy kod ") + QString::fromLatin1(zly));
    }
}

TEST_F(Stamp, ValuesOutsideTheStampsRangeAreRefused)
{
    // A four-digit year, then the period and the version just past their last accepted values, L
    // and 206. Encoding throws, whereas decoding shows a dialog and returns false.
    EXPECT_THROW(GenerujZnacznik(QStringLiteral("2019"), QStringLiteral("4"), QStringLiteral("D"), 0, 1, 0), EConvertError);
    EXPECT_THROW(GenerujZnacznik(QStringLiteral("19"), QStringLiteral("M"), QStringLiteral("D"), 0, 1, 0), EConvertError);
    EXPECT_THROW(GenerujZnacznik(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("D"), 0, 1, 207), EConvertError);
    // Type names are compared with regard to case: "D" is declared, "d" is not.
    EXPECT_EQ(NumerTypu(QStringLiteral("d")), 0);
    EXPECT_EQ(TypZNumeru(16), QString());
}

TEST_F(Stamp, TheTypeNumberIsTheOneDeclaredAndOneHexDigitAtMost)
{
    // A reference to the live table, so the inserts and the clear below take effect in the very
    // next lookup.
    auto &numery = uslugi().daj<NumeryTypow>().numery;
    // A number a hex digit cannot carry counts as none: the stamp would name
    // another type.
    numery.insert(QStringLiteral("XX"), 16);
    numery.insert(QStringLiteral("YY"), -1);
    struct {
        const char *typ;
        int numer;
    } const przypadki[] = {{"D", 1}, {"N", 7}, {"RBZZ", 15}, {"PRBN", 0}, {"XX", 0}, {"YY", 0}, {"", 0}};
    for (const auto &p : przypadki)
        EXPECT_EQ(NumerTypu(QString::fromLatin1(p.typ)), p.numer) << p.typ;
    EXPECT_EQ(TypZNumeru(7), QStringLiteral("N"));
    EXPECT_EQ(TypZNumeru(0), QString());
    // YY was declared with -1, yet the reverse lookup must not give it back.
    EXPECT_EQ(TypZNumeru(-1), QString());
    // Nothing declared: no type has a number, and the stamp carries 0.
    numery.clear();
    EXPECT_EQ(NumerTypu(QStringLiteral("D")), 0);
    EXPECT_EQ(TypZNumeru(1), QString());
    // Starts as "?", so the empty type at the end must have been written by the decoder.
    QString rok, okres, typ = QStringLiteral("?");
    int wersja = 0, jb = 0;
    ASSERT_TRUE(OdczytajZnacznik(GenerujZnacznik(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("D"), 0, 5, 1), rok,
                                 okres, typ, wersja, jb));
    EXPECT_EQ(typ, QString());
    // The unit survives even when the type is lost.
    EXPECT_EQ(jb, 5);
}

} // namespace
