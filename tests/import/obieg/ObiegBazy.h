#pragma once
// The database of a round trip: a copy of the program's pre-built database on
// the storage under test, with a row insert that commits on the server (the
// export and the reader then see the rows from their own transactions).
#include "platform/db/Database.h"
#include "reports/framework/BazaWzorcowa.h"
#include "reports/framework/PaczkiTypow.h"
#include "reports/framework/TypyTestowe.h"
#include "support/TestDb.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

class ObiegBazy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZadeklarujTypyTestowe();   // the row tables and plan fields of the types read
        ZadeklarujPaczkiTypow();   // the tables a package carries of each type
        m_baza = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QStringLiteral("baza"), QStringLiteral("DB_JB"));
        ASSERT_TRUE(m_baza);
    }

    db::Database &baza() { return *m_baza; }
    QList<QVariantList> wiersze(const QString &s, const QVariantList &w = {}) { return testing_support::wiersze(baza(), s, w); }

    void wstaw(const QString &tabela, const QVariantMap &wartosci)
    {
        QStringList znaki(wartosci.size(), QStringLiteral("?"));
        baza().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, wartosci.keys().join(u','), znaki.join(u',')),
                       wartosci.values());
        if (baza().isServer() && baza().inTransaction())
            baza().commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_baza;
};
