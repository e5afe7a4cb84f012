// The import engine over archive members: member names from an archive or a
// member file, T/1 resolution, one member read alone against a whole
// archive, the revenue and expenditure structure versions, the plan-based
// families, annexes under their own unit's report, balance positions, and the
// record checks against the file name.
#include "ArchiwumImportu.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"

using namespace import;
using wysylka::ArchiwumEksportu;
using wysylka::RodzajWysylki;
using wysylka::TrybArchiwum;

namespace {

class CzytanieArchiwumTest : public ArchiwumImportu {
protected:
    // An archive of the mode written by the writer and unpacked; its header member's name.
    QString archiwum(TrybArchiwum tryb, QString *folder)
    {
        ArchiwumEksportu a(baza(), ustawienia());
        const wysylka::WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, tryb);
        *folder = rozpakujDoKatalogu(w.archiwum, w.haslo);
        return QStringLiteral("X") + w.nazwa.mid(1, w.nazwa.size() - 5) + QStringLiteral(".DBF");
    }
    QList<QVariantList> buf(const QString &sql, const QVariantList &w = {}) { return wiersze(sql, w); }
};

TEST_F(CzytanieArchiwumTest, MembersAreNamedAfterTheArchiveByTheirLetters)
{
    auto s = silnik();
    const QString k = katalog(QStringLiteral("nazwy"));
    s->UstawKatalogDbf(k);
    struct Przypadek {
        const char *nazwa;
        Czlon czlon;
        const char *plik;
    } przypadki[] = {
        {"R4A2JB.ZIP", Czlon::D2, "D4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::Sprawozd, "X4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::SprawPlan, "Q4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::Z2KP, "E4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::RB50, "E4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::Z2ZB, "L4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::RBZZ, "L4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::RB34, "M4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::BilPoz, "M4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::RBZZdu, "_4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::Podpisy, "04A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::Kontr, "V4A2JB.dbf"},
        {"R4A2JB.ZIP", Czlon::SParams, "JBSPRAWOZDPARAMS.DBF"},
        {"R4A2JB.ZIP", Czlon::NWS, "JBNWS.DBF"},
        {"R4A2JB.ZIP", Czlon::Z2Jednostki, "jbz2Jednostki.DBF"},
        {"R4A2JB.ZIP", Czlon::PRBN, ""},
        // A member chosen alone names its siblings the same way.
        {"C4A2JB.DBF", Czlon::N21B, "54A2JB.dbf"},
        {"C4A2JB.DBF", Czlon::BILJ, "O4A2JB.dbf"},
        // Debt by title: the 24-character part-N member and the longer names with a REGON_2.
        {"PRBN123456789_1_19JB.dbf", Czlon::Sprawozd, "PRB_X123456789_1_19JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", Czlon::PRBZE, "PRBZE123456789_1_19JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", Czlon::PRBN, "PRBN123456789_1_19JB.dbf"},
        {"PRBN123456789_1_19JB.dbf", Czlon::D2, ""},
        {"PRB__999888777_4_19JB00001.ZIP", Czlon::Sprawozd, "PRB_X999888777_4_19JB00001.dbf"},
        {"PRB__999888777_4_19JB00001.ZIP", Czlon::PRBZP, "PRBZP999888777_4_19JB00001.dbf"},
        {"PRBN999888777_4_19JB00001.DBF", Czlon::SprawPlan, "PRB_Q999888777_4_19JB00001.dbf"},
        {"PRBN999888777_4_19JB00001.DBF", Czlon::PRBN, "PRBN999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", Czlon::JstObs, "PRB_J999888777_4_19JB00001.dbf"},
        {"PRBZF999888777_4_19JB00001.DBF", Czlon::PRBZE, "PRBZE999888777_4_19JB00001.dbf"},
    };
    for (const Przypadek &p : przypadki) {
        s->NazwyTabel(QLatin1String(p.nazwa));
        EXPECT_EQ(s->NazwaPlikuCzlonu(p.czlon), QLatin1String(p.plik)) << p.nazwa << " " << NazwaZbioruCzlonu(p.czlon).toStdString();
    }
}

TEST_F(CzytanieArchiwumTest, TheRbStMemberIsTheFileWithFieldRr)
{
    auto s = silnik();
    const auto st = polaCzlonu(QStringLiteral("ST"));
    const auto uwagi = polaCzlonu(QStringLiteral("1"), TrybArchiwum::Bilansowe);
    struct Przypadek {
        const char *opis;
        bool t, tRR, jeden, jedenRR;
        const char *plikST, *plikUwag;
        bool czytaST;
    } przypadki[] = {
        {"T with RR", true, true, true, false, "T9456101JB.dbf", "19456101JB.dbf", true},
        {"T without RR, 1 with RR", true, false, true, true, "19456101JB.dbf", "T9456101JB.dbf", true},
        {"T without RR, 1 without RR", true, false, true, false, "19456101JB.dbf", "T9456101JB.dbf", false},
        {"no T", false, false, true, false, "19456101JB.dbf", "19456101JB.dbf", false},
    };
    for (const Przypadek &p : przypadki) {
        const QString k = katalog(QStringLiteral("t1"));
        if (p.t)
            czlon(k, QStringLiteral("T9456101JB.DBF"), p.tRR ? st : uwagi, {});
        if (p.jeden)
            czlon(k, QStringLiteral("19456101JB.DBF"), p.jedenRR ? st : uwagi, {});
        s->UstawKatalogDbf(k);
        s->NazwyTabel(QStringLiteral("R9456101JB.ZIP"));
        EXPECT_EQ(s->NazwaPlikuCzlonu(Czlon::ST), QLatin1String(p.plikST)) << p.opis;
        EXPECT_EQ(s->NazwaPlikuCzlonu(Czlon::UwagiJB), QLatin1String(p.plikUwag)) << p.opis;
        EXPECT_EQ(s->TabelaDbf(QStringLiteral("ST")) != nullptr, p.czytaST) << p.opis;
    }
}

TEST_F(CzytanieArchiwumTest, ARevenueMemberAloneMakesHeadersAndTemporaryUnits)
{
    const QString k = katalog(QStringLiteral("d"));
    czlon(k, QStringLiteral("D9456101JB.DBF"), polaCzlonu(QStringLiteral("D")),
          {wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0970"}, {"R1", 12.5}}),
           wspolne({{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "1"}, {"PAR", "0970"}, {"R1", 1.0}}),
           wspolne({{"STATUS", "0"}, {"PAR", "0830"}}, QVariant(), QStringLiteral("111111111")),
           wspolne({{"STATUS", "0"}, {"PAR", "0840"}}, QVariant(), QStringLiteral("222222222")),
           wspolne({{"STATUS", "0"}, {"PAR", "0850"}}, QVariant(), QStringLiteral("111111111"))});
    // Rows of an earlier file of this workstation go; another workstation's stay.
    sql(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDSPRAW, PAR) VALUES (?, 1, 'stary')"), {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDSPRAW, PAR) VALUES (8, 1, 'obcy')"));

    auto s = silnik();
    ASSERT_TRUE(s->WczytajDoBufora(QStringLiteral("D9456101JB.DBF"), k)) << dialogs->texts().join(u'\n').toStdString();
    EXPECT_FALSE(s->PelneArchiwum);
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, TYPSPR, PODTYP, AUTOSUM, WERSJA, ID_JST FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY ID_JB DESC"), {kBuf}),
              (QList<QVariantList>{{11, "D", 0, "N", 0, kJst}, {-1, "D", 0, "N", 0, kJst}, {-2, "D", 0, "N", 0, kJst}}));
    EXPECT_EQ(buf(QStringLiteral("SELECT ID_JB, REGON, REGON_2, ROK, OKRES, OKRES2 FROM BUF_JBOBS WHERE BUF_ID=? ORDER BY ID_JB DESC"), {kBuf}),
              (QList<QVariantList>{{11, "123456789", "00000", "19", "4", 0},
                                   {-1, "111111111", "00000", "19", "4", 0},
                                   {-2, "222222222", "00000", "19", "4", 0}}));
    // The paragraph and its fourth digit of a STATUS "0" row are split; other rows keep PAR.
    EXPECT_EQ(buf(QStringLiteral("SELECT d.ID_JB, d.STATUS, d.PAR, COALESCE(d.PAR4, ''), d.R1, d.R11Z FROM BUF_JBD2 d "
                                 "JOIN BUF_JBSPRAWOZD h ON h.IDSPRAW=d.IDSPRAW AND h.BUF_ID=d.BUF_ID "
                                 "WHERE d.BUF_ID=? ORDER BY d.ID_JB DESC, d.PAR, d.STATUS"), {kBuf}),
              (QList<QVariantList>{{11, "0", "097", "0", 12.5, QVariant()},
                                   {11, "1", "0970", "", 1.0, QVariant()},
                                   {-1, "0", "083", "0", QVariant(), QVariant()},
                                   {-1, "0", "085", "0", QVariant(), QVariant()},
                                   {-2, "0", "084", "0", QVariant(), QVariant()}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=8 AND PAR='obcy'")), 1);
    EXPECT_EQ(dialogs->messages().size(), 0);
}

TEST_F(CzytanieArchiwumTest, OldRevenueAndExpenditureStructuresAskFromTheEndOf2010)
{
    const QString pytanieD = QStringLiteral("Importowane sprawozdanie o dochodach ma nieaktualną wersję struktury (nie posiada "
                                            "wszystkich pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    const QString pytanieW = QStringLiteral("Importowane sprawozdanie o wydatkach ma nieaktualną wersję struktury (nie posiada "
                                            "wszystkich pól). Czy kontynuowac wczytywanie tego sprawozdania?");
    struct Przypadek {
        const char *opis;
        const char *typ;
        const char *rok;
        const char *kwartal;
        QStringList bez;
        ui::Button odpowiedz;   // NoButton: no question expected
        QString pytanie;
        int wiersze;
    } przypadki[] = {
        {"D 2010 Q1 without R11Z, R11R", "D", "10", "1", {"R11Z", "R11R"}, ui::Button::NoButton, {}, 1},
        {"D 2010 Q4 without R11Z, yes", "D", "10", "4", {"R11Z"}, ui::Button::Yes, pytanieD, 1},
        {"D 2010 Q4 without R11Z, no", "D", "10", "4", {"R11Z"}, ui::Button::No, pytanieD, 0},
        {"D 2019 a month without R11R, closed", "D", "19", "J", {"R11R"}, ui::Button::NoButton, pytanieD, 0},
        {"W without KOD_GRPAR only", "W", "19", "4", {"KOD_GRPAR"}, ui::Button::NoButton, {}, 1},
        {"W 2010 Q4 without R14, no", "W", "10", "4", {"R14"}, ui::Button::No, pytanieW, 0},
        {"W 2010 Q3 without R12U", "W", "10", "3", {"R12U", "R12B", "R14"}, ui::Button::NoButton, {}, 1},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        const QString k = katalog(QStringLiteral("dw"));
        const QString plik = QLatin1String(p.typ) + QStringLiteral("9456101JB.DBF");
        QVariantMap w = wspolne({{"STATUS", "0"}, {"PAR", "0970"}, {"R1", 3.0}});
        w["ROK"] = QLatin1String(p.rok);
        w["KWARTAL"] = QLatin1String(p.kwartal);
        czlon(k, plik, bez(polaCzlonu(QLatin1String(p.typ)), p.bez), {w});
        if (!p.pytanie.isEmpty())
            dialogs->answer(p.odpowiedz);
        auto s = silnik();
        ASSERT_TRUE(s->WczytajDoBufora(plik, k));
        EXPECT_EQ(dialogs->texts(), p.pytanie.isEmpty() ? QStringList() : QStringList{p.pytanie});
        const QString tabela = QStringLiteral("BUF_JB") + QLatin1String(p.typ) + QStringLiteral("2");
        EXPECT_EQ(bufor(tabela), p.wiersze);
        if (p.wiersze && QLatin1String(p.typ) == QLatin1String("D")) {
            EXPECT_EQ(buf(QStringLiteral("SELECT R11, R11Z, R11R FROM BUF_JBD2 WHERE BUF_ID=?"), {kBuf}).at(0),
                      (QVariantList{p.bez.contains("R11") ? QVariant(0.0) : QVariant(),
                                    p.bez.contains("R11Z") ? QVariant(0.0) : QVariant(),
                                    p.bez.contains("R11R") ? QVariant(0.0) : QVariant()}));
        }
        if (p.wiersze && QLatin1String(p.typ) == QLatin1String("W")) {
            EXPECT_EQ(buf(QStringLiteral("SELECT KOD_GRPAR FROM BUF_JBW2 WHERE BUF_ID=?"), {kBuf}).at(0).at(0), QVariant());
        }
    }
}

} // namespace
