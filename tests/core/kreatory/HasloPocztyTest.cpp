// The mailbox password store: never the plain text, always recoverable, a
// damaged value recognised, an old plain value read as it is.
#include "core/HasloPoczty.h"

#include <gtest/gtest.h>

namespace {

TEST(HasloPoczty, ZapisanyTekstNieZawieraHaslaIPozwalaJeOdczytac)
{
    for (const QString &haslo : {QStringLiteral("a"), QStringLiteral("tajne123"), QStringLiteral("ŻółćŹdźbłaĄęŚńĆ")}) {
        const QString zapisane = HasloPoczty::Zaszyfruj(haslo);
        EXPECT_TRUE(zapisane.startsWith(QLatin1String("ZP1:"))) << zapisane.toStdString();
        if (haslo.size() >= 4) {   // a single letter may turn up in any base64 text
            EXPECT_FALSE(zapisane.contains(haslo));
        }
        EXPECT_LE(zapisane.size(), 64) << "PARAMS.POSTPASS ma 64 znaki";
        QString odczytane;
        EXPECT_TRUE(HasloPoczty::Odszyfruj(zapisane, odczytane));
        EXPECT_EQ(odczytane, haslo);
        // A new nonce every time: the same password is not recognisable by its stored text.
        EXPECT_NE(HasloPoczty::Zaszyfruj(haslo), zapisane);
    }
}

TEST(HasloPoczty, PustyUszkodzonyIDawnyJawny)
{
    EXPECT_TRUE(HasloPoczty::Zaszyfruj(QString()).isEmpty());
    QString h = QStringLiteral("x");
    EXPECT_TRUE(HasloPoczty::Odszyfruj(QString(), h));
    EXPECT_TRUE(h.isEmpty());

    QString zapisane = HasloPoczty::Zaszyfruj(QStringLiteral("tajne123"));
    zapisane[10] = zapisane[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(HasloPoczty::Odszyfruj(zapisane, h));
    EXPECT_TRUE(h.isEmpty());
    EXPECT_FALSE(HasloPoczty::Odszyfruj(QStringLiteral("ZP1:!!!"), h));

    EXPECT_TRUE(HasloPoczty::Odszyfruj(QStringLiteral("stare-haslo"), h));
    EXPECT_EQ(h, QStringLiteral("stare-haslo"));
}

} // namespace
