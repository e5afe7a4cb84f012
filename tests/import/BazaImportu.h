/*
 * Gives each import test an opened database with two JSTOBS rows, and builds package XML in
 * memory. SetUp has to run before anything that goes through baza(), including the sql, wiersze
 * and liczba shortcuts. The static builders touch no fixture state: they nest text from reports to
 * unit to package, and each level can be replaced by the caller. zapisz turns such bytes into a
 * file in the same temporary folder that holds the database copy.
 */
#pragma once
// A database of the program's layout on the storage under test (built once per
// program and copied for every test), a JST of the period "19"/"4", and golden
// packages written into a temporary folder.
#include "reports/framework/BazaWzorcowa.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/framework/PaczkiTypow.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Rows as texts "a | b | c" (NULL as "<null>"), so that a difference shows its values.
inline std::vector<std::string> txt(const QList<QVariantList> &wiersze)
{
    std::vector<std::string> w;
    for (const QVariantList &r : wiersze) {
        QStringList k;
        for (const QVariant &v : r)
            k << testing_support::tekst(v);
        // Cells are joined in column order, so a row of 801 and NULL reads "801 | <null>";
        // std::string lets a failed comparison print the text itself.
        w.push_back(k.join(QStringLiteral(" | ")).toStdString());
    }
    return w;
}
using Txt = std::vector<std::string>;

// A derived fixture that overrides SetUp must call this one first, as m_baza stays null until
// then.
class BazaImportu : public ::testing::Test {
protected:
    // The older-layout packages below spell this number out in their ID_JST elements, so a change
    // here has to be made there too.
    static constexpr int kJst = 201011;

    void SetUp() override
    {
        ZadeklarujTypyTestowe();   // the row tables of the types read and stored
        ZadeklarujPaczkiTypow();   // the tables a package carries of each
        m_baza = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), QStringLiteral("baza"), QStringLiteral("DB_JB"));
        // A fatal assertion leaves SetUp at once, so the inserts below never dereference a null
        // database.
        ASSERT_TRUE(m_baza);
        // WK, PK, GK, GT and PT (12, 61, 01, 1, 1) are the same codes the packages give their
        // unit; changing one side alone breaks the match.
        sql(QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', '4', 0, ?, '12', '61', '01', '1', '1', 'Gmina Testowa')"),
            {kJst});
        // The second JST shares the period and differs in GK, GT, name and identifier (201012), so
        // a query by period alone finds two rows.
        sql(QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', '4', 0, ?, '12', '61', '02', '2', '1', 'Gmina Druga')"),
            {kJst + 1});
    }

    db::Database &baza() { return *m_baza; }
    QString folder() const { return m_dir.path(); }

    void sql(const QString &s, const QVariantList &w = {}) { baza().execute(s, w); }
    QList<QVariantList> wiersze(const QString &s, const QVariantList &w = {}) { return testing_support::wiersze(baza(), s, w); }
    int liczba(const QString &s, const QVariantList &w = {}) { return testing_support::liczba(baza(), s, w); }

    // Writing the same name again replaces the content. Folders are not created, so a name with a
    // subfolder needs that folder to exist. A failed open is recorded as a non-fatal failure and
    // the path is still returned.
    QString zapisz(const QString &nazwa, const QByteArray &tresc)
    {
        const QString p = m_dir.filePath(nazwa);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "nie można zapisać " << nazwa.toStdString();
        // The QFile closes on leaving the function, which flushes the bytes before the caller
        // opens the path.
        f.write(tresc);
        return p;
    }

    // A package of one budget unit with a D and a W report, each with an "Id".
    static QByteArray paczka(const QByteArray &raporty = paczkaRaporty(), const QByteArray &poSprawozdaniach = {},
                             const QByteArray &regon = "123456789",
                             const QByteArray &okres = "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok>")
    {
        // The arguments are spliced in as raw XML with no escaping, so they must be well formed.
        // The text of poSprawozdaniach lands after the closing Sprawozdania tag but still inside
        // the unit.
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
        // The first row writes one amount with a decimal point and one with a comma, the second
        // carries an extra element Nieznany, and the two headers use different date forms
        // (2020-01-15 and 31.03.2019).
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

    // A package of the older layout (as the export wizard writes it): a
    // unit's "Naglowek" of its JBOBS columns, then its reports with headers
    // and rows named after their columns. `jednostki` holds the units, each
    // "<Jednostka>...</Jednostka>".
    static QByteArray sprawozdaniaStare()
    {
        // Fields are left out unevenly: the second D row has no ID_JB, and the W row has neither
        // IDSPRAW nor a period, so only its nesting ties it to report 102. DAT_SKW differs between
        // the D header (2020-01-09) and its first row (2019-12-31), which shows which of the two
        // was read.
        return "<Rb-27s><Naglowek tabela=\"SPRAWOZD\"><IDSPRAW>101</IDSPRAW><ID_JST>201011</ID_JST><ID_JB>11</ID_JB><ROK>19</ROK>"
               "<OKRES>4</OKRES><OKRES2>0</OKRES2><TYPSPR>D</TYPSPR><PODTYP>0</PODTYP><WERSJA>1</WERSJA><DATAZAK>2020-01-10</DATAZAK>"
               "<DATAWYSLANIA>2020-01-11 08:00:00</DATAWYSLANIA><DAT_SKW>2020-01-09</DAT_SKW><Stamp>AB12</Stamp><Uwagi>żółć</Uwagi>"
               "<CZAST>0</CZAST><Typ1></Typ1></Naglowek>\n"
               "<Pozycje tabela=\"JBD2\"><Pozycja><IDD>900007</IDD><IDSPRAW>101</IDSPRAW><ID_JB>11</ID_JB><ROK>19</ROK><KWARTAL>4</KWARTAL>"
               "<DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><PAR>0830</PAR><R1>1234.56</R1><R4>-0.10</R4><DAT_SKW>2019-12-31</DAT_SKW></Pozycja>\n"
               "<Pozycja><IDD>900008</IDD><IDSPRAW>101</IDSPRAW><ROK>19</ROK><KWARTAL>4</KWARTAL><DZIAL>750</DZIAL><ROZDZIAL>75023</ROZDZIAL>"
               "<PAR>0690</PAR><R1>10.00</R1></Pozycja></Pozycje></Rb-27s>\n"
               "<Rb-28s><Naglowek tabela=\"SPRAWOZD\"><IDSPRAW>102</IDSPRAW><ID_JST>201011</ID_JST><ID_JB>11</ID_JB><ROK>19</ROK>"
               "<OKRES>4</OKRES><TYPSPR>W</TYPSPR><WERSJA>2</WERSJA><CZAST>3</CZAST></Naglowek>\n"
               "<Pozycje tabela=\"JBW2\"><Pozycja><IDD>900009</IDD><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><PAR>4010</PAR>"
               "<KOD_GRPAR>G1</KOD_GRPAR><R1>500.00</R1><R14>250.50</R14></Pozycja></Pozycje></Rb-28s>\n";
    }

    static QByteArray jednostkaStara(const QByteArray &regon = "123456789", const QByteArray &idJb = "11")
    {
        return jednostkaStara(regon, idJb, sprawozdaniaStare());
    }
    // No parameter has a default here, so a call with fewer arguments can only mean the overload
    // above.
    static QByteArray jednostkaStara(const QByteArray &regon, const QByteArray &idJb, const QByteArray &sprawozdania)
    {
        // The REGON also goes into NAZWA, so units with different numbers get different names.
        // idJb reaches only this header: the default reports keep ID_JB 11, so a unit with another
        // identifier needs its own reports if the two are to agree.
        return "    <Jednostka>\n      <Naglowek tabela=\"JBOBS\"><ROK>19</ROK><OKRES>4</OKRES><OKRES2>0</OKRES2>"
               "<ID_JST>201011</ID_JST><REGON>" + regon + "</REGON><WK>12</WK><PK>61</PK><GK>01</GK><GT>1</GT><PT>1</PT>"
               "<NAZWA>Szkoła im. O'Neilla " + regon + "</NAZWA><ID_JB>" + idJb + "</ID_JB><REGON_2>00011</REGON_2></Naglowek>\n"
               "      <Sprawozdania>\n" + sprawozdania + "      </Sprawozdania>\n    </Jednostka>\n";
    }
    static QByteArray paczkaStara() { return paczkaStara(jednostkaStara()); }
    // Several units can be passed as one joined string, since the text goes between the Jednostki
    // tags as it is.
    static QByteArray paczkaStara(const QByteArray &jednostki, const QByteArray &okres = "<Rok>19</Rok><Okres>4</Okres>")
    {
        // The package starts with the UTF-8 byte order mark. A hex escape swallows every hex digit
        // that follows, so "\xBF" ends properly only because "<" comes next.
        return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n  <Okres>" + okres + "</Okres>\n"
               "  <Jednostki>\n" + jednostki + "  </Jednostki>\n</PaczkaSprawozdan>\n";
    }

private:
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it: the database is released before the
    // temporary folder holding its copy is removed.
    std::unique_ptr<db::Database> m_baza;
};
