// The row captions the statement templates print are the captions of the
// Rb-3x forms for the period each page serves: the pages of a period hold
// every labelled row its layout has, with the layout's caption, and no
// labelled row the layout lacks; the fixed rows (I, J, K, L, P, S, T of the
// sections A and B), which the input form shows by their code alone, carry
// the caption the report's own printout of that period gives them, and a
// fixed row that form does not have is left out. Run with ORVENA_ZRZUT_ETYKIET=<file>, the test also writes
// the captions it expects (file, page, letter, row, caption; an empty caption:
// the page leaves the row out), which tools/szablony-zestawienia.py reads.
#include "reports/plans/rb3x/InpRB30JB.h"
#include "reports/plans/rb3x/InpRB31JB.h"
#include "reports/plans/rb3x/InpRB33JB.h"
#include "reports/plans/rb3x/InpRB34JB.h"
#include "reports/plans/rb3x/UkladRb3x.h"
#include "reports/plans/compilations/WierszeZestawien.h"
#include "support/TestDb.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QString opis(const QString &typ, const OkresRb3x &o, const QString &kod, const QString &par)
{
    if (typ == QLatin1String("RB30"))
        return InpRB30JB::OpisPozycji(o, kod, par);
    if (typ == QLatin1String("RB31"))
        return InpRB31JB::OpisPozycji(o, kod, par);
    if (typ == QLatin1String("RB33"))
        return InpRB33JB::OpisPozycji(o, kod, par);
    if (typ == QLatin1String("RB34"))
        return InpRB34JB::OpisPozycji(o, kod, par);
    return UkladRb3x::Dla(typ, o).Etykieta(kod, par);
}

// The letters whose rows the layout labels.
QSet<QString> literyOpisane(const QString &typ, const OkresRb3x &o)
{
    QSet<QString> litery;
    const UkladRb3x uklad = UkladRb3x::Dla(typ, o);
    for (const SekcjaRb3x *s : uklad.Sekcje())
        if (s->rodzaj == RodzajSekcji::Opisane)
            for (const WierszRb3x &w : s->wiersze)
                litery.insert(w.kod);
    return litery;
}

// The fixed rows of the layout with a code of their own: "K 100" ...
QSet<QString> wierszeStale(const QString &typ, const OkresRb3x &o)
{
    QSet<QString> stale;
    const UkladRb3x uklad = UkladRb3x::Dla(typ, o);
    for (const SekcjaRb3x *s : uklad.Sekcje())
        if (s->rodzaj == RodzajSekcji::Stale)
            for (const WierszRb3x &w : s->wiersze)
                if (!w.kontrolny() && !w.sumaryczny())
                    stale.insert(w.kod + QLatin1Char(' ') + w.par);
    return stale;
}

// A band condition of the report's printout ("frOkres.OD2006_06 and not
// frOkres.OD2014") for the period; an unknown term fails the test.
bool warunekSpelniony(const QString &warunek, const OkresRb3x &o)
{
    const QHash<QString, bool> flagi{{QStringLiteral("frOkres.OD2006_06"), o.od2006_06},
                                     {QStringLiteral("frOkres.OD2014"), o.od2014},
                                     {QStringLiteral("frOkres.OD2017_12"), o.od2017_12},
                                     {QStringLiteral("frOkres.OD2018"), o.od2018}};
    bool wynik = true;
    for (QString czlon : warunek.split(QStringLiteral(" and "), Qt::SkipEmptyParts)) {
        czlon = czlon.trimmed();
        const bool nie = czlon.startsWith(QLatin1String("not "));
        if (nie)
            czlon = czlon.mid(4).trimmed();
        if (!flagi.contains(czlon)) {
            ADD_FAILURE() << "unknown condition " << warunek.toStdString();
            return false;
        }
        wynik = wynik && flagi.value(czlon) != nie;
    }
    return wynik;
}

// The pages of the report's printout with the sections A and B in the period.
QList<int> stronyAiB(const QString &typ, const OkresRb3x &o)
{
    if (typ == QLatin1String("RB34"))
        return {0, 1};
    if (typ == QLatin1String("RB32"))
        return {0};
    return {o.wzor2005 ? 1 : 0};
}

// The captions of the fixed rows on the report's own printout
// (szablony/jb_frSpr<typ>.frf) in the period: "K 100" -> caption.
QHash<QString, QString> etykietyWydrukuSprawozdania(const QString &typ, const OkresRb3x &o)
{
    QHash<QString, QString> out;
    QFile f(testing_support::sourceDir() + QStringLiteral("/szablony/jb_frSpr") + typ + QStringLiteral(".frf"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no printout of " << typ.toStdString();
        return out;
    }
    const QList<int> strony = stronyAiB(typ, o);
    const QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression komorkaKodu(QStringLiteral("^\\s+tekst x=0 .*\\| ([A-Z] \\d{3})$"));
    static const QRegularExpression jesli(QStringLiteral("jesli=(?:\"([^\"]*)\"|(\\S+))"));
    int strona = -1;
    bool drukowane = true;
    for (int i = 0; i < linie.size(); ++i) {
        const QString &l = linie.at(i);
        if (l.startsWith(QLatin1String("strona "))) {
            ++strona;
        } else if (l.startsWith(QLatin1String("pasmo "))) {
            const QRegularExpressionMatch m = jesli.match(l);
            drukowane = !m.hasMatch() || warunekSpelniony(m.captured(1) + m.captured(2), o);
        } else if (strony.contains(strona) && drukowane) {
            const QRegularExpressionMatch m = komorkaKodu.match(l);
            if (m.hasMatch() && i + 1 < linie.size()) {
                const QString nast = linie.at(i + 1);
                const int bar = nast.indexOf(QLatin1String("| "));
                if (bar >= 0)
                    out.insert(m.captured(1), nast.mid(bar + 2));
            }
        }
    }
    return out;
}

struct Oczekiwany {
    QString kod, par, etykieta;   // an empty caption: the row is not on the page
};

// The rows of a page serving type `typ` in the period ending on `koniec`: the
// labelled ones with the layout's caption, the fixed ones with the caption of
// the report's printout.
QList<Oczekiwany> oczekiwane(const QString &typ, const QDate &koniec)
{
    const OkresRb3x o = OkresRb3x::Dla(koniec);
    const QSet<QString> litery = literyOpisane(typ, o);
    const QHash<QString, QString> stale = etykietyWydrukuSprawozdania(typ, o);
    QList<Oczekiwany> out;
    for (const WierszeZestawien::KodWiersza &k : WierszeZestawien::KodyWierszy(WierszeZestawien::TypZapytan(typ))) {
        if (k.rodzaj != WierszeZestawien::Rodzaj::Wiersz)
            continue;
        if (litery.contains(k.kod))
            out.append({k.kod, k.par, opis(typ, o, k.kod, k.par)});
        else
            out.append({k.kod, k.par, stale.value(k.kod + QLatin1Char(' ') + k.par)});
    }
    return out;
}

// The pages of each template and the period whose layout each serves; the
// second date, when given, is a later period the same page serves.
struct Strona {
    const char *plik;
    int strona;
    const char *typ;
    QDate koniec, takze;
};

QList<Strona> strony()
{
    const QDate przed2005(2004, 12, 31), wzor2005(2013, 12, 31), od2010(2010, 12, 31), od2014(2014, 12, 31),
        od2018(2019, 12, 31);
    QList<Strona> s;
    for (int i : {0, 2, 4}) {
        s.append({"jb_RB30Par.frf", i, "RB30", przed2005, {}});
        s.append({"jb_RB30Par.frf", i + 1, "RB30", wzor2005, QDate(2005, 9, 30)});
        s.append({"jbRB30Par_1.frf", i, "RB30", przed2005, {}});
        s.append({"jbRB30Par_1.frf", i + 1, "RB30", od2014, od2018});
        s.append({"jb_RB31Par.frf", i, "RB31", przed2005, {}});
        s.append({"jb_RB31Par.frf", i + 1, "RB31", wzor2005, od2018});
    }
    s.append({"jb_RB32Par.frf", 0, "RB32", przed2005, {}});
    for (int i : {0, 2}) {
        s.append({"jb_RB33Par.frf", i, "RB33", przed2005, {}});
        s.append({"jb_RB33Par.frf", i + 1, "RB33", QDate(2009, 12, 31), QDate(2005, 9, 30)});
    }
    for (int i : {4, 5, 6, 7})
        s.append({"jb_RB33Par.frf", i, "RB33", od2010, od2018});
    // Rb-34: a file per form (receivables written down and interest from
    // June 2006, receivables net from 2014).
    s.append({"jb_RB34Par_2006.frf", 0, "RB34", QDate(2005, 12, 31), QDate(2006, 3, 31)});
    s.append({"jb_RB34Par_2013.frf", 0, "RB34", QDate(2006, 6, 30), QDate(2013, 12, 31)});
    s.append({"jb_RB34Par.frf", 0, "RB34", od2014, od2018});
    return s;
}

// The row captions of each page of a template file: "W 010" -> caption.
QList<QHash<QString, QString>> etykietySzablonu(const QString &sciezka)
{
    QList<QHash<QString, QString>> out;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression komorkaKodu(QStringLiteral("^\\s+tekst x=0 .*\\| ([A-Z] \\d{3})$"));
    for (int i = 0; i < linie.size(); ++i) {
        if (linie.at(i).startsWith(QLatin1String("strona ")))
            out.append(QHash<QString, QString>());
        const QRegularExpressionMatch m = komorkaKodu.match(linie.at(i));
        if (m.hasMatch() && !out.isEmpty() && i + 1 < linie.size()) {
            const QString nast = linie.at(i + 1);
            const int bar = nast.indexOf(QLatin1Char('|'));
            // The one space after the bar is skipped; an indent of the caption is kept.
            QString tresc = bar < 0 ? QString() : nast.mid(bar + 1);
            if (tresc.startsWith(QLatin1Char(' ')))
                tresc.remove(0, 1);
            out.last().insert(m.captured(1), tresc);
        }
    }
    return out;
}

// The row codes of each page of a template file in print order: "K 100" and
// the totals "H", "N" (the band headers "G", "M" too, which no layout lists).
QList<QStringList> kodySzablonu(const QString &sciezka)
{
    QList<QStringList> out;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression komorkaKodu(QStringLiteral("^\\s+tekst x=0 .*\\| ([A-Z](?: \\d{3})?)$"));
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("strona ")))
            out.append(QStringList());
        const QRegularExpressionMatch m = komorkaKodu.match(l);
        if (m.hasMatch() && !out.isEmpty())
            out.last() << m.captured(1);
    }
    return out;
}

} // namespace

// The pages of a period print the rows in the order of the report's form
// (its tabs, and in each the rows as the form lists them), so a total
// follows the rows it adds up and no row of the costs stands among the
// revenue.
TEST(ZestawieniaEtykiety, ThePagesOfAPeriodFollowTheOrderOfItsForm)
{
    QHash<QString, QList<QStringList>> pliki;
    QSet<QString> sprawdzone;
    for (const Strona &s : strony()) {
        const QString plik = QLatin1String(s.plik), typ = QLatin1String(s.typ);
        const QString klucz = plik + QLatin1Char('|') + s.koniec.toString(Qt::ISODate);
        if (sprawdzone.contains(klucz))
            continue;
        sprawdzone.insert(klucz);
        if (!pliki.contains(plik))
            pliki.insert(plik, kodySzablonu(testing_support::sourceDir() + QStringLiteral("/szablony/") + plik));
        // The form's order: "H" for a control row.
        QHash<QString, int> miejsce;
        const UkladRb3x uklad = UkladRb3x::Dla(typ, OkresRb3x::Dla(s.koniec));
        for (const SekcjaRb3x *sek : uklad.Sekcje())
            for (const WierszRb3x &w : sek->wiersze)
                miejsce.insert(w.kontrolny() ? w.kod : w.kod + QLatin1Char(' ') + w.par, int(miejsce.size()));
        ASSERT_FALSE(miejsce.isEmpty()) << s.plik;
        // The codes of every page of the period, page by page.
        QStringList kody;
        for (const Strona &t : strony())
            if (qstrcmp(t.plik, s.plik) == 0 && t.koniec == s.koniec && t.strona < pliki[plik].size())
                kody << pliki[plik].at(t.strona);
        int poprzednie = -1;
        QString poprzedni;
        for (const QString &k : std::as_const(kody)) {
            if (!miejsce.contains(k))
                continue;
            EXPECT_GT(miejsce.value(k), poprzednie)
                << s.plik << " (" << s.koniec.toString(Qt::ISODate).toStdString() << "): " << k.toStdString()
                << " printed after " << poprzedni.toStdString();
            poprzednie = miejsce.value(k);
            poprzedni = k;
        }
    }
}

TEST(ZestawieniaEtykiety, EveryPagePrintsTheCaptionsOfItsPeriodsLayout)
{
    QFile zrzut(qEnvironmentVariable("ORVENA_ZRZUT_ETYKIET"));
    QTextStream z(&zrzut);
    if (!zrzut.fileName().isEmpty()) {
        ASSERT_TRUE(zrzut.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    }

    QHash<QString, QList<QHash<QString, QString>>> szablony;
    for (const Strona &s : strony()) {
        const QString plik = QLatin1String(s.plik), typ = QLatin1String(s.typ);
        const QList<Oczekiwany> ocz = oczekiwane(typ, s.koniec);
        ASSERT_FALSE(ocz.isEmpty()) << s.plik << " " << s.typ;
        // Every fixed row of the period's layout is on its printed form, so
        // the statement leaves none of its sums out.
        const QSet<QString> stale = wierszeStale(typ, OkresRb3x::Dla(s.koniec));
        for (const Oczekiwany &o : ocz) {
            if (stale.contains(o.kod + QLatin1Char(' ') + o.par)) {
                EXPECT_FALSE(o.etykieta.isEmpty())
                    << s.plik << " page " << s.strona << ": no caption of " << o.kod.toStdString() << " " << o.par.toStdString();
            }
        }
        if (s.takze.isValid()) {
            // A later period served by the same page labels its rows alike.
            const QList<Oczekiwany> pozniej = oczekiwane(typ, s.takze);
            ASSERT_EQ(pozniej.size(), ocz.size()) << s.plik << " page " << s.strona;
            for (int i = 0; i < ocz.size(); ++i)
                EXPECT_EQ(pozniej.at(i).etykieta, ocz.at(i).etykieta)
                    << s.plik << " page " << s.strona << " " << ocz.at(i).kod.toStdString() << ocz.at(i).par.toStdString();
        }
        if (zrzut.isOpen())
            for (const Oczekiwany &o : ocz)
                z << plik << '\t' << s.strona << '\t' << o.kod << '\t' << o.par << '\t' << o.etykieta << '\n';

        if (!szablony.contains(plik))
            szablony.insert(plik, etykietySzablonu(testing_support::sourceDir() + QStringLiteral("/szablony/") + plik));
        // A layout's rows are spread over the pages of its period.
        const QList<QHash<QString, QString>> &stronyPliku = szablony[plik];
        ASSERT_LT(s.strona, stronyPliku.size()) << s.plik;
        QHash<QString, QString> naStronie;
        for (const Strona &t : strony())
            if (qstrcmp(t.plik, s.plik) == 0 && t.koniec == s.koniec && t.strona < stronyPliku.size())
                naStronie.insert(stronyPliku.at(t.strona));
        for (const Oczekiwany &o : ocz) {
            const QString klucz = o.kod + QLatin1Char(' ') + o.par;
            if (o.etykieta.isEmpty())
                EXPECT_FALSE(naStronie.contains(klucz))
                    << s.plik << " page " << s.strona << " prints " << klucz.toStdString() << ", not in its layout";
            else
                EXPECT_EQ(naStronie.value(klucz), o.etykieta)
                    << s.plik << " page " << s.strona << " row " << klucz.toStdString();
        }
    }
}
