#pragma once
// A database of the program's layout on the storage under test (built once per
// program and copied for every test), a JST of the period "19"/"4", and golden
// packages written into a temporary folder.
#include "reports/framework/BazaWzorcowa.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class BazaImportu : public ::testing::Test {
protected:
    static constexpr int kJst = 201011;

    void SetUp() override
    {
        const db::ConnectionSettings s = testing_support::kopiaBazyWzorcowej(m_dir.path(), QStringLiteral("baza"));
        ASSERT_FALSE(s.path.isEmpty());
        m_baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
        m_baza->setSettings(s);
        m_baza->open();
        sql(QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', '4', 0, ?, '12', '61', '01', '1', '1', 'Gmina Testowa')"),
            {kJst});
        sql(QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', '4', 0, ?, '12', '61', '02', '2', '1', 'Gmina Druga')"),
            {kJst + 1});
    }

    db::Database &baza() { return *m_baza; }
    QString folder() const { return m_dir.path(); }

    void sql(const QString &s, const QVariantList &w = {}) { baza().execute(s, w); }
    QList<QVariantList> wiersze(const QString &s, const QVariantList &w = {}) { return testing_support::wiersze(baza(), s, w); }
    int liczba(const QString &s, const QVariantList &w = {}) { return testing_support::liczba(baza(), s, w); }

    QString zapisz(const QString &nazwa, const QByteArray &tresc)
    {
        const QString p = m_dir.filePath(nazwa);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "nie można zapisać " << nazwa.toStdString();
        f.write(tresc);
        return p;
    }

    // A package of one budget unit with a D and a W report, each with an "Id".
    static QByteArray paczka(const QByteArray &raporty = paczkaRaporty(), const QByteArray &poSprawozdaniach = {},
                             const QByteArray &regon = "123456789",
                             const QByteArray &okres = "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok>")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<PaczkaSprawozdan>\n"
               "<Okres>" + okres + "</Okres>\n"
               "<Jednostki><Jednostka>\n"
               "<Typ>JB</Typ><Nazwa>Szkoła im. O'Neilla</Nazwa><WK>12</WK><PK>61</PK><GK>01</GK><GT>1</GT><PT>1</PT>\n"
               "<Regon>" + regon + "</Regon>\n"
               "<Sprawozdania>\n" + raporty + "</Sprawozdania>\n" + poSprawozdaniach +
               "</Jednostka></Jednostki>\n"
               "</PaczkaSprawozdan>\n";
    }
    static QByteArray paczkaRaporty()
    {
        return "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>1</WERSJA><DataSprawozdania>2020-01-15</DataSprawozdania></Naglowek>\n"
               "<Pozycje>\n"
               "<Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>0830</Paragraf><PL>1234.56</PL><DW>1234,56</DW></Pozycja>\n"
               "<Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>0970</Paragraf><PL>10</PL><Nieznany>7</Nieznany></Pozycja>\n"
               "</Pozycje></Rb-27s>\n"
               "<Rb-28s Id=\"W1\"><Naglowek><WERSJA>1</WERSJA><CZAST>3</CZAST><DataSprawozdania>31.03.2019</DataSprawozdania></Naglowek>\n"
               "<Pozycje>\n"
               "<Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Grupa>G1</Grupa><Paragraf>4010</Paragraf><PL>500</PL><WW>250.5</WW></Pozycja>\n"
               "</Pozycje></Rb-28s>\n";
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_baza;
};
