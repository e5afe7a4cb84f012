// Template files: the version valid for a report's period, read once, the
// messages for a missing or faulty file, the folders searched in order, and
// the templates shipped with the program.
#include "../../../core/ScriptedUi.h"
#include "platform/print/CzytnikSzablonu.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A fixture with two temporary template folders and a version lookup that depends only on the
// template's name and the date. The folder list and the lookup are settings of SzablonyWydrukow,
// not of a report object, so they outlast a test unless TearDown clears them. A test writes small
// templates with zapisz and loads them through TRaportJB, or points the folder list at the shipped
// templates instead.
class Szablony : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on
        // without this folder.
        ASSERT_TRUE(QDir(wlasne.path()).mkpath(QStringLiteral(".")));
        // The order is the search order: a file in wlasne hides one of the same name in wspolne.
        SzablonyWydrukow::UstawFoldery({wlasne.path(), wspolne.path()});
        // Versions of "jb_frSprW.frf": up to 2009 the old layout, from 2010 the new one.
        SzablonyWydrukow::UstawWyszukiwanieWersji([](const QString &obiekt, const QString &, const QString &,
                                                     const QDate &data) {
            // Other names come back unchanged, so for them the date has no effect.
            if (obiekt != QLatin1String("jb_frSprW.frf"))
                return obiekt;
            // The comparison is strict: 31 December 2009 still gets the 2008 layout, 1 January
            // 2010 already the 2010 one.
            return data < QDate(2010, 1, 1) ? QStringLiteral("jb_frSprW_2008.frf") : QStringLiteral("jb_frSprW_2010.frf");
        });
    }
    void TearDown() override
    {
        // The temporary folders are deleted with the fixture, so the list must not go on naming
        // them.
        SzablonyWydrukow::UstawFoldery({});
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        ScriptedUi::TearDown();
    }
    // Replaces an existing file of that name. The ASSERT leaves only this helper, so after a
    // failed open the calling test continues and fails later at its own checks. The file is closed
    // on return, so its content is on disk before a report reads it.
    static void zapisz(const QTemporaryDir &d, const char *nazwa, const QByteArray &tresc)
    {
        QFile f(d.filePath(QString::fromLatin1(nazwa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    QTemporaryDir wlasne, wspolne;
};

} // namespace

TEST_F(Szablony, TheVersionOfTheReportsPeriodIsLoadedOnce)
{
    zapisz(wspolne, "jb_frSprW_2008.frf", "szablon tytul=stary\nstrona\n");
    zapisz(wspolne, "jb_frSprW_2010.frf", "szablon tytul=nowy\nstrona\n");
    EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprW.frf"), {}, {}, QDate(2009, 12, 31)),
              "jb_frSprW_2008.frf");
    // No such file was written to either folder; the name is returned all the same, and a missing
    // file shows up only on loading.
    EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprD.frf"), {}, {}, QDate(2019, 12, 31)), "jb_frSprD.frf");

    TRaportJB r;
    // The date 2019-12-31 resolves to jb_frSprW_2010.frf, whose title is "nowy"; this is the first
    // read.
    ASSERT_TRUE(r.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprW.frf"), {}, {}, QDate(2019, 12, 31))));
    EXPECT_EQ(r.Silnik.szablon().tytul, "nowy");
    // The same file, now asked for by its version name: it is already loaded, so the count stays
    // at 1. The 2008 file after it is a different one and raises the count to 2.
    ASSERT_TRUE(r.WczytajWydruk(QStringLiteral("jb_frSprW_2010.frf")));
    EXPECT_EQ(r.LiczbaOdczytow(), 1);
    ASSERT_TRUE(r.WczytajWydruk(QStringLiteral("jb_frSprW_2008.frf")));
    EXPECT_EQ(r.Silnik.szablon().tytul, "stary");
    EXPECT_EQ(r.LiczbaOdczytow(), 2);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Szablony, AVersionWhoseFileIsNotShippedFallsBackToTheTemplateItself)
{
    // The version named for 2019 is missing; the template itself exists.
    zapisz(wspolne, "jb_frSprW_2008.frf", "szablon tytul=stary\nstrona\n");
    zapisz(wspolne, "jb_frSprW.frf", "szablon tytul=biezacy\nstrona\n");
    // The lookup names jb_frSprW_2010.frf, which is in neither folder, so the plain name is taken.
    EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprW.frf"), {}, {}, QDate(2019, 12, 31)), "jb_frSprW.frf");
    // The fallback does not override a version that is there: the 2008 file wins although the
    // plain template exists too.
    EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprW.frf"), {}, {}, QDate(2009, 12, 31)),
              "jb_frSprW_2008.frf");
    // Neither exists: the version's name stays, so the message names what the database asked for.
    QFile::remove(wspolne.filePath(QStringLiteral("jb_frSprW.frf")));
    EXPECT_EQ(SzablonyWydrukow::PlikSzablonu(QStringLiteral("jb_frSprW.frf"), {}, {}, QDate(2019, 12, 31)),
              "jb_frSprW_2010.frf");
}

TEST_F(Szablony, TheWorkstationsFolderComesFirst)
{
    zapisz(wspolne, "jb_frErr.frf", "szablon tytul=wspolny\nstrona\n");
    TRaportJB r;
    ASSERT_TRUE(r.WczytajWydruk(QStringLiteral("jb_frErr.frf")));
    EXPECT_EQ(r.Silnik.szablon().tytul, "wspolny");
    zapisz(wlasne, "jb_frErr.frf", "szablon tytul=wlasny\nstrona\n");
    // A fresh report has nothing loaded, so the title depends on the folder search alone and not
    // on what the first report kept.
    TRaportJB r2;
    ASSERT_TRUE(r2.WczytajWydruk(QStringLiteral("jb_frErr.frf")));
    EXPECT_EQ(r2.Silnik.szablon().tytul, "wlasny");
}

TEST_F(Szablony, AMissingOrFaultyTemplateIsReportedAndNotShown)
{
    TRaportJB r;
    EXPECT_FALSE(r.WczytajWydruk(QStringLiteral("jb_frSprX.frf")));
    // Fatal on purpose: with an empty list the at(0) calls below would be out of range.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).text, "Brak pliku definiującego wydruk sprawozdania\r\n(jb_frSprX.frf)");
    EXPECT_EQ(dialogs->messages().at(0).icon, ui::Icon::Error);
    EXPECT_EQ(dialogs->messages().at(0).caption, tytulAplikacji());

    // This file is found, so the failure comes from its content and gives a different message from
    // the one for a missing file.
    zapisz(wspolne, "zly.frf", "strona\npasmo dane wysokosc=4\n");
    EXPECT_FALSE(r.WczytajWydruk(QStringLiteral("zly.frf")));
    ASSERT_EQ(dialogs->messages().size(), 2);
    // Only the beginning is compared, which leaves the reader free to add details after the file
    // name.
    EXPECT_TRUE(dialogs->messages().at(1).text.startsWith(QStringLiteral("Błąd odczytu pliku definiującego wydruk.\r\n(zly.frf)")));
    // A failed read leaves no path behind, so a faulty file cannot pass for the loaded one.
    EXPECT_TRUE(r.PlikZaladowany().isEmpty());
}

TEST_F(Szablony, EditingInDesignModeReadsTheFileAgain)
{
    zapisz(wspolne, "a.frf", "szablon tytul=przed\nstrona\n");
    TRaportJB r;
    ASSERT_TRUE(r.WczytajWydruk(QStringLiteral("a.frf")));
    QString edytowany;
    // Stands in for the template editor by rewriting the file in place. The path it receives must
    // be the file the report reads, or the reload below would still give "przed".
    SzablonyWydrukow::UstawEdycjeSzablonu([&](const QString &sciezka) {
        edytowany = sciezka;
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("szablon tytul=po\nstrona\n");
    });
    SzablonyWydrukow::EdytujSzablon(r.PlikZaladowany());
    // The handler refers to a local variable of this test, so it is removed before that variable
    // goes out of scope.
    SzablonyWydrukow::UstawEdycjeSzablonu(nullptr);
    EXPECT_EQ(edytowany, r.PlikZaladowany());
    // The path has not changed, and loading an unchanged file again is skipped, as the first test
    // shows; the reload has to read it regardless.
    ASSERT_TRUE(r.PrzeladujWydruk());
    EXPECT_EQ(r.Silnik.szablon().tytul, "po");
}

TEST_F(Szablony, TheShippedTemplatesAreReadable)
{
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    const QDir dir(testing_support::sourceDir() + QStringLiteral("/szablony"));
    const QStringList pliki = dir.entryList({QStringLiteral("*.frf")});
    // Guards the loop below, which would pass without checking anything if the folder were empty
    // or wrong.
    for (const char *n : {"jb_frErr.frf", "jb_frSprD.frf", "jb_frSprD_epodpis.frf", "jb_frSprW_2010.frf", "jb_frSprW_epodpis.frf"})
        EXPECT_TRUE(pliki.contains(QString::fromLatin1(n))) << n;
    for (const QString &p : pliki) {
        // Reading comes before the CSV skip, so those layouts go through the reader too.
        const druk::Szablon s = druk::CzytnikSzablonu::czytajPlik(dir.filePath(p));
        // The CSV layouts are exported, never previewed: they have no strike-outs.
        if (p.contains(QLatin1String("_csv")))
            continue;
        if (p.startsWith(QLatin1String("jb_frSprD"))) {
            EXPECT_NE(s.znajdzObiekt(QStringLiteral("FrfZeSkresleniami_D")), nullptr) << p.toStdString();
        }
        // The underscore or the exact name keeps the jb_frSprWS templates out, which a plain
        // "jb_frSprW" prefix would let in.
        if (p.startsWith(QLatin1String("jb_frSprW_")) || p == QLatin1String("jb_frSprW.frf")) {
            EXPECT_NE(s.znajdzObiekt(QStringLiteral("FrfZeSkresleniami_W")), nullptr) << p.toStdString();
        }
    }
}

TEST_F(Szablony, TheStructuralExpenditureTemplatesLayOutTheirTreeAndTheirRemarksPage)
{
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    // Replaces the fixture's temporary folders with the shipped one; TearDown clears this list as
    // well.
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    const QStringList kolumny{QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("CURR"), QStringLiteral("UWAGI"),
                              QStringLiteral("JESTSUMA"), QStringLiteral("JESTBOLD")};
    druk::ZbiorDanych wiersze(kolumny), uwagi(kolumny);
    wiersze.dodajWiersz({1, QStringLiteral("Wydatki strukturalne ogółem"), 1234.5, QVariant(), true, true});
    wiersze.dodajWiersz({2, QStringLiteral("16 Kolej"), 1234.5, QStringLiteral("remont dworca"), false, false});
    // Rows count from zero, so this copies "16 Kolej", the row with a remark. Both sets share the
    // same columns, so the values fit.
    uwagi.dodajWiersz(wiersze.wiersz(1));
    druk::ZbiorDanych naglowek({QStringLiteral("Uwagi")}), parametry({QStringLiteral("NAZWA"), QStringLiteral("WARTOSC"),
                                                                     QStringLiteral("OPIS")});
    naglowek.dodajWiersz({QString()});
    parametry.dodajWiersz({QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"), QStringLiteral("12"),
                           QStringLiteral("Liczba sprawozdań jednostkowych")});
    for (const char *plik : {"jb_frSprWS.frf", "jb_frSprWS_2010.frf", "jb_frSprWS_2014.frf", "jb_frSprWS_epodpis.frf"}) {
        for (const int zaokraglenie : {0, 2}) {
            TRaportJB r;
            ASSERT_TRUE(r.WczytajWydruk(QString::fromLatin1(plik)));
            r.Silnik.ustawZbior(QStringLiteral("frWS"), wiersze);
            r.Silnik.ustawZbior(QStringLiteral("frWSUwagi"), uwagi);
            r.Silnik.ustawZbior(QStringLiteral("frSpraw"), naglowek);
            r.Silnik.ustawZbior(QStringLiteral("frParametry"), parametry);
            // Returning false marks a name as unanswered here; names are compared without regard
            // to case.
            r.Silnik.ustawObslugeZmiennych([zaokraglenie](const QString &n, QVariant &w) {
                if (n.compare(QLatin1String("ZAOKRAGLENIE"), Qt::CaseInsensitive) == 0)
                    w = zaokraglenie;
                else if (n.compare(QLatin1String("CZYSAUWAGI"), Qt::CaseInsensitive) == 0)
                    w = true;
                else
                    return false;
                return true;
            });
            const druk::PrzygotowanyWydruk w = r.Silnik.przygotuj();
            const QStringList t = w.teksty();
            EXPECT_EQ(w.strony.size(), 2) << plik;
            EXPECT_TRUE(t.contains(QStringLiteral("16 Kolej"))) << plik;
            // The amount 1234.5 shows which way the setting works: 0 prints "1 234,50", while 2
            // rounds to the whole "1 235".
            EXPECT_TRUE(t.contains(zaokraglenie == 0 ? QStringLiteral("1 234,50") : QStringLiteral("1 235"))) << plik;
            EXPECT_TRUE(t.contains(QStringLiteral("12"))) << plik;
            EXPECT_TRUE(t.contains(QStringLiteral("remont dworca"))) << plik;
            // Without remarks the form switches the second page off.
            r.Silnik.szablon().ustawWidocznoscStrony(1, false);
            // Pages count from zero, so index 1 is the remarks page. CZYSAUWAGI still answers
            // true, so the drop to one page comes from the switch alone.
            EXPECT_EQ(r.Silnik.przygotuj().strony.size(), 1) << plik;
        }
    }
}

TEST_F(Szablony, TheShippedReportTemplatesLayOutOverTheirDataSets)
{
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    const QStringList klucz{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4"),
                            QStringLiteral("KOD_GRPAR"), QStringLiteral("UWAGI")};
    // The amount fields stand in the order in which they get their values below; kolumn is the
    // highest column number the printed form must show.
    const struct {
        const char *plik, *suma, *pozycje, *kwoty;
        int kolumn;
    } przypadki[] = {
        {"jb_frSprD.frf", "frSumD", "frD", "R1 R2 R3 R4 R9 R10 R5 R6 R7 R8 R11Z R11R", 15},
        {"jb_frSprD_epodpis.frf", "frSumD", "frD", "R1 R2 R3 R4 R9 R10 R5 R6 R7 R8 R11Z R11R", 15},
        // The forms of 2010 to 2018 have no paragraph-group column; that of 2019 has.
        {"jb_frSprW_2010.frf", "frSumW", "frW", "R1 R10 R4 R11 R12U R12B R14 R9", 11},
        {"jb_frSprW_epodpis.frf", "frSumW", "frW", "R1 R10 R4 R11 R12U R12B R14 R9", 11},
        {"jb_frSprW_2019.frf", "frSumW", "frW", "R1 R10 R4 R11 R12U R12B R14 R9", 12},
    };
    for (const auto &p : przypadki) {
        TRaportJB r;
        ASSERT_TRUE(r.WczytajWydruk(QString::fromLatin1(p.plik)));
        const QStringList kwoty = QString::fromLatin1(p.kwoty).split(QLatin1Char(' '));
        druk::ZbiorDanych z(klucz + kwoty);
        // Six values in the order of klucz, with KOD_GRPAR left empty; the amounts follow in the
        // order of kwoty. A change to either list must be matched here.
        QVector<QVariant> w{QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("421"), QStringLiteral("0"),
                            QString(), QStringLiteral("uwaga")};
        // Gives each field a different amount: R1 gets 1000, and the last of the twelve fields of
        // jb_frSprD.frf gets 12000.
        for (int i = 0; i < kwoty.size(); ++i)
            w << 1000.0 * (i + 1);
        z.dodajWiersz(w);
        // The same one-row set serves as totals, items and remarks, so the total agrees with its
        // single item.
        r.Silnik.ustawZbior(QString::fromLatin1(p.suma), z);
        r.Silnik.ustawZbior(QString::fromLatin1(p.pozycje), z);
        r.Silnik.ustawZbior(QStringLiteral("qrUwagi"), z);
        const QStringList t = r.Silnik.przygotuj().teksty();
        // The list is searched for whole texts, so a "1" inside "10" or "1 000,00" does not count
        // as column 1.
        for (int k = 1; k <= p.kolumn; ++k)
            EXPECT_TRUE(t.contains(QString::number(k))) << p.plik << " column " << k;
        // PAR "421" and PAR4 "0" must be printed joined as one text.
        EXPECT_TRUE(t.contains(QStringLiteral("4210"))) << p.plik;
        // Looks for the last amount: "12 000,00" for the twelve fields of the D forms, "8 000,00"
        // for the eight of the W forms.
        EXPECT_TRUE(t.contains(QString::fromUtf8("%1 000,00").arg(kwoty.size()))) << p.plik;
        EXPECT_TRUE(t.contains(QStringLiteral("Strona 1 z 1"))) << p.plik;
    }
    TRaportJB bledy;
    ASSERT_TRUE(bledy.WczytajWydruk(QStringLiteral("jb_frErr.frf")));
    druk::ZbiorDanych b({QStringLiteral("IDSPRAW"), QStringLiteral("KOLEJN"), QStringLiteral("POLE"), QStringLiteral("OPIS"),
                         QStringLiteral("ROZNICA")});
    bledy.Silnik.ustawZbior(QStringLiteral("qrBledy"), b);
    // The set has columns but no rows yet, which is the case that prints the "no errors" text.
    EXPECT_TRUE(bledy.Silnik.przygotuj().teksty().contains(QStringLiteral("Nie stwierdzono błędów.")));
    b.dodajWiersz({7, 1, QStringLiteral("R1"), QStringLiteral("Suma planu różna od sumy pozycji"), -12.5});
    // Handed over again after the row is added, so the result does not depend on whether the
    // engine keeps its own copy.
    bledy.Silnik.ustawZbior(QStringLiteral("qrBledy"), b);
    // Answers any name: tytul gets the heading, the rest an empty value, so no variable of the
    // template is left unanswered.
    bledy.Silnik.ustawObslugeZmiennych([](const QString &n, QVariant &v) {
        v = n == QLatin1String("tytul") ? QVariant(QStringLiteral("Lista błędów Rb-28S")) : QVariant();
        return true;
    });
    const QStringList t = bledy.Silnik.przygotuj().teksty();
    EXPECT_TRUE(t.contains(QStringLiteral("Lista błędów Rb-28S")));
    EXPECT_TRUE(t.contains(QStringLiteral("Suma planu różna od sumy pozycji")));
    EXPECT_TRUE(t.contains(QStringLiteral("-12,50")));
    // The same engine printed this text in the layout before, so it must follow the current rows
    // and not linger.
    EXPECT_FALSE(t.contains(QStringLiteral("Nie stwierdzono błędów.")));
}
