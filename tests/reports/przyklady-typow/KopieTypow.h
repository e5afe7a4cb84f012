#pragma once
// The tests' copies of the types' declarations, by type: what the engines'
// tests, which run without the families, declare of each type (the main
// window's members, the group sums, ...). Each family's part of the types'
// test companion (ZadeklarujPrzyklady<Family>() beside its tests) adds its
// types' copies here; the engines' tables (shell/OknoTypow.h,
// summaries/sumy-grupowe/SumyGrupoweTypow.h) are built from them, and
// app_typy_sprawozdan_test holds them to the families both ways, naming the
// companion that declares (or is to declare) a type's copy.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QVector>

#include <algorithm>

namespace kopie_typow {

// A family's part of the companion: its family, function and file.
struct Towarzysz {
    QString rodzina;
    QString funkcja;   // ZadeklarujPrzyklady<Family>
    QString plik;      // tests/reports/<group>/<family>/Przyklady<Family>.h

    // "ZadeklarujPrzyklady<Family>() in tests/reports/...": where a copy is added.
    QString gdzie() const { return QStringLiteral("%1() in %2").arg(funkcja, plik); }
};

inline QHash<QString, Towarzysz> &towarzysze()
{
    static QHash<QString, Towarzysz> t;
    return t;
}

// The companion of the family `rodzina` declared in `plik` by `funkcja`
// (a companion passes its __FILE__ and __func__).
inline Towarzysz TowarzyszRodziny(const char *rodzina, const char *plik, const char *funkcja)
{
    QString p = QDir::cleanPath(QString::fromUtf8(plik));
    const qsizetype i = p.lastIndexOf(QStringLiteral("tests/reports/"));
    if (i >= 0)
        p = p.mid(i);
    Towarzysz t{QString::fromLatin1(rodzina), QString::fromLatin1(funkcja), p};
    towarzysze().insert(t.rodzina, t);
    return t;
}

// Where the copies of a type of the family `rodzina` are added: its
// companion, or (a family without one yet) where to make it.
inline QString GdzieRodziny(const QString &rodzina)
{
    const auto it = towarzysze().constFind(rodzina);
    if (it != towarzysze().constEnd())
        return it->gdzie();
    const QString r = rodzina.isEmpty() ? QStringLiteral("<Rodzina>") : rodzina;
    return QStringLiteral("ZadeklarujPrzyklady%1() in tests/reports/<group>/<family>/Przyklady%1.h (make it beside the family's "
                          "tests and call it from ZadeklarujPrzykladyTypow() in tests/reports/przyklady-typow/PrzykladyWszystkichTypow.h)")
        .arg(r);
}

// A copy of one kind of a type: the companion that declares it, its place
// among the copies of its kind (the engines' tables keep that order) and
// its value.
template <typename T>
struct Kopia {
    QString kod;
    int miejsce = 0;
    Towarzysz towarzysz;
    T wartosc;
};

template <typename T>
inline QHash<QString, Kopia<T>> &rejestr()
{
    static QHash<QString, Kopia<T>> r;
    return r;
}

// Adds (or replaces) the type's copy of the kind T (`klucz`: of a type with
// more than one, e.g. one per period).
template <typename T>
inline void Dodaj(const Towarzysz &t, const QString &kod, int miejsce, const T &wartosc, const QString &klucz = {})
{
    rejestr<T>().insert(klucz.isEmpty() ? kod : klucz, Kopia<T>{kod, miejsce, t, wartosc});
}

// The copies of the kind T in their places.
template <typename T>
inline QVector<Kopia<T>> Kopie()
{
    QVector<Kopia<T>> k;
    for (const Kopia<T> &c : std::as_const(rejestr<T>()))
        k << c;
    std::sort(k.begin(), k.end(), [](const Kopia<T> &a, const Kopia<T> &b) {
        return a.miejsce != b.miejsce ? a.miejsce < b.miejsce : a.kod < b.kod;
    });
    return k;
}

// Where the type's copy of the kind T is declared (empty: none is).
template <typename T>
inline QString Gdzie(const QString &kod)
{
    for (const Kopia<T> &k : std::as_const(rejestr<T>()))
        if (k.kod == kod)
            return k.towarzysz.gdzie();
    return {};
}

// The main window's members of a type (its code, launcher, units, periods,
// planned-report list and box of the error recount), as the family declares
// them in every declaration of the type; `miejsce` is its place in the
// window's table of the shell's tests.
struct Okno {
    OpisTypuSprawozdania opis;
};

inline void DodajOkno(const Towarzysz &t, int miejsce, const OpisTypuSprawozdania &o)
{
    Dodaj(t, o.kod, miejsce, Okno{o});
}

// The helpers the window's copies are written with.
namespace okno {
using J = OpisTypuSprawozdania::Jednostki;
inline OpisTypuSprawozdania typ(const char *kod, const char *przycisk, J jednostki = J::ZGrupami)
{
    OpisTypuSprawozdania o;
    o.kod = QString::fromUtf8(kod);
    o.przycisk = QString::fromUtf8(przycisk);
    o.jednostki = jednostki;
    return o;
}
inline OpisTypuSprawozdania pole(OpisTypuSprawozdania o, const char *kontrolka, const char *napis, int kolejnosc,
                                 bool widoczne = true)
{
    o.przeliczanieBledow =
        OpisTypuSprawozdania::PolePrzeliczania{QString::fromUtf8(kontrolka), QString::fromUtf8(napis), widoczne, kolejnosc};
    return o;
}
inline OpisTypuSprawozdania wykaz(OpisTypuSprawozdania o)
{
    o.otwieraWykazPlanow = true;
    return o;
}
inline OpisTypuSprawozdania okres(OpisTypuSprawozdania o, QDate od, QDate do_)
{
    o.przyciskOd = od;
    o.przyciskDo = do_;
    return o;
}
} // namespace okno

// How the group sums add up a type (its sumaGrupowa, the latest period's
// declaration's); the sums' own order (kolejnosc) is its place.
struct SumaGrupowa {
    OpisTypuSprawozdania::SumaGrupowa suma;
};

inline void DodajSumeGrupowa(const Towarzysz &t, const char *kod, const OpisTypuSprawozdania::SumaGrupowa &s)
{
    Dodaj(t, QString::fromLatin1(kod), s.kolejnosc, SumaGrupowa{s});
}

// The helpers the group sums' copies are written with.
namespace sumy {
using S = OpisTypuSprawozdania::SumaGrupowa;
using K = S::Kolumna;
inline QString s(const char *t)
{
    return QString::fromUtf8(t);
}
inline QStringList kwoty(std::initializer_list<const char *> k)
{
    QStringList l;
    for (const char *n : k)
        l << s(n);
    return l;
}
// The classification the revenue and expenditure rows are keyed by.
inline QVector<K> klasyfikacja()
{
    return {{s("DZIAL"), 3}, {s("ROZDZIAL"), 5}, {s("PAR"), 3}, {s("PAR4"), 1}};
}
// The amounts of the receivables' titles (Rb-N's part A, Rb-ZN).
inline QStringList kwotyN()
{
    return kwoty({"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"});
}
inline S czesci(int kolejnosc, const char *pozycja, const char *tabela, const QStringList &k)
{
    return S{.krok = S::Krok::Wiersze, .pozycja = s(pozycja), .kolejnosc = kolejnosc, .status0 = true, .czesci = true,
             .strony = {{.tabela = s(tabela), .klucze = klasyfikacja(), .kwoty = k}}};
}
inline S pozycje(int kolejnosc, const char *tabela, const QStringList &k)
{
    return S{.krok = S::Krok::Wiersze, .kolejnosc = kolejnosc, .strony = {S::Pozycje(s(tabela), k)}};
}
inline S krok(S::Krok k, int kolejnosc, S::Plan plan = S::Plan::Brak, bool status0 = false)
{
    return S{.krok = k, .kolejnosc = kolejnosc, .status0 = status0, .plan = plan};
}
inline S tytuly(S suma, std::initializer_list<const char *> t)
{
    for (const char *n : t)
        suma.strony.append({.tytul = s(n)});
    return suma;
}
inline S dwaArkusze(S suma)
{
    suma.arkusze = 2;
    return suma;
}
} // namespace sumy

// A type's code as the engines' tables keep it (a text that lives as long as
// the program).
inline const char *KodTabeli(const QString &kod)
{
    static QHash<QString, QByteArray> kody;
    auto it = kody.find(kod);
    if (it == kody.end())
        it = kody.insert(kod, kod.toLatin1());
    return it->constData();
}

// The type in the dispatch's XML: what an XML report package carries of it
// (its element, the code it is written under, its tables in the package's
// order) and how the package readers read it; `miejsce` is its place in the
// dispatch and import tests' table.
struct Paczka {
    OpisTypuSprawozdania::Paczka paczka;
    OpisTypuSprawozdania::OdczytPaczki odczyt{};
};

inline void DodajPaczke(const Towarzysz &t, int miejsce, const char *kod, const Paczka &p)
{
    Dodaj(t, QString::fromLatin1(kod), miejsce, p);
}

// The parts a type's report is signed in.
struct CzesciPodpisu {
    QStringList czesci;
};

inline void DodajCzesciPodpisu(const Towarzysz &t, int miejsce, const char *kod, const QStringList &czesci)
{
    Dodaj(t, QString::fromLatin1(kod), miejsce, CzesciPodpisu{czesci});
}

// The helpers the packages' copies are written with.
namespace paczki {
using O = OpisTypuSprawozdania::OdczytPaczki;
using S = O::Sekcja;
inline QString s(const char *x)
{
    return QString::fromLatin1(x);
}
inline QStringList l(std::initializer_list<const char *> n)
{
    QStringList w;
    for (const char *x : n)
        w << QString::fromLatin1(x);
    return w;
}
// The package's element, tables and code of a type (and how it is read).
inline Paczka p(const char *element, std::initializer_list<const char *> tabele, const char *kodPaczki = "", const O &odczyt = {})
{
    Paczka t{{.element = QString::fromLatin1(element), .kod = QString::fromLatin1(kodPaczki)}, odczyt};
    for (const char *n : tabele)
        t.paczka.tabele << QString::fromLatin1(n);
    return t;
}
// The statements' results (previous and current), ...
inline QStringList wynik()
{
    return l({"P", "PREV", "B", "CURR", "Uwagi", "UWAGI"});
}
// ... and the debt titles' columns (receivables, state treasury).
inline QStringList tytuly()
{
    return l({"KO", "KO", "KFP", "KF", "KG1", "KR", "KG2", "KP", "KG3", "KS", "KG4", "KU", "KBC", "KC", "KBK",
              "KK", "KIF", "KI", "KPN", "KB", "KGD", "KG", "KIN", "KD", "ZO", "ZO", "ZSE", "ZZ", "ZPZ", "ZF",
              "Uwagi", "UWAGI"});
}
} // namespace paczki

// The dBase members of a dispatch archive a type's declaration (of the
// periods od .. do_) names, how the import reads them and where in a whole
// archive, the archive its reports are sent in, whether a partial one is
// held back, the archive control's line and the annexes read with the
// type's own rows only; `miejsce` is its place in the dispatch and import
// tests' table.
struct Czlony {
    QDate od, do_;
    QVector<OpisTypuSprawozdania::CzlonArchiwum> czlony;
    OpisTypuSprawozdania::WczytywanieArchiwum wczytywanie{};
    OpisTypuSprawozdania::EtapArchiwum etap = OpisTypuSprawozdania::EtapArchiwum::Brak;
    int kolejnosc = 0;
    OpisTypuSprawozdania::Archiwum archiwum = OpisTypuSprawozdania::Archiwum::Brak;
    bool wstrzymanyCzastkowy = false;
    const char *opisKontroli = "";
    QStringList zalacznikiTylkoZTypem{};
};

inline QString KluczCzlonow(const QString &kod, const QDate &od, const QDate &do_)
{
    return kod + QLatin1Char('|') + od.toString(Qt::ISODate) + QLatin1Char('|') + do_.toString(Qt::ISODate);
}

inline void DodajCzlony(const Towarzysz &t, int miejsce, const char *kod, const Czlony &c)
{
    const QString k = QString::fromLatin1(kod);
    Dodaj(t, k, miejsce, c, KluczCzlonow(k, c.od, c.do_));
}

// Where the copy of the members of the type's declaration of the periods od .. do_ is declared.
inline QString GdzieCzlonow(const QString &kod, const QDate &od, const QDate &do_)
{
    const auto it = rejestr<Czlony>().constFind(KluczCzlonow(kod, od, do_));
    return it == rejestr<Czlony>().constEnd() ? QString() : it->towarzysz.gdzie();
}

// The helpers the archive members' copies are written with.
namespace archiwum {
using C = OpisTypuSprawozdania::CzlonArchiwum;
using L = OpisTypuSprawozdania::WczytywanieArchiwum;
using E = OpisTypuSprawozdania::EtapArchiwum;
using A = OpisTypuSprawozdania::Archiwum;
// A member: its table, code, letters and place; `pole` where a field tells it from another under its letters.
inline C c(const char *tabela, const char *kod, const char *plik, int miejsce, const char *pole = "")
{
    return C{.tabela = QString::fromLatin1(tabela), .kod = QString::fromLatin1(kod), .plik = QString::fromLatin1(plik),
             .pole = QString::fromLatin1(pole), .miejsce = miejsce};
}
// The columns a member picks.
inline C k(C c, const QStringList &kolumny, const char *warunek = "")
{
    c.kolumny = kolumny;
    c.warunek = QString::fromLatin1(warunek);
    return c;
}
// The statements' remarks member.
inline C uwagi()
{
    C u = c("JBUWAGI", "", "1", 3);
    u.plikDawny = QStringLiteral("T");
    return u;
}
// The first day of the forms of 2008 and the day before it.
inline QDate od2008()
{
    return TypySprawozdan::PoczatekFormularzy2008;
}
inline QDate do2007()
{
    return od2008().addDays(-1);
}
// The receivables' line of the archive control (Rb-N of both periods).
inline const char *opisN()
{
    return "  Sprawozdanie: o należnościach JB ";
}
} // namespace archiwum

// A type's declaration as the engines' tests declare it: its tables, the
// verification's sources, names and the family it belongs to, without the
// family's forms and layouts; `miejsce` is its place among the tests'
// declarations (ZadeklarujTypyTestowe declares them in it).
struct Typ {
    OpisTypuSprawozdania opis;
};

inline void DodajTyp(const Towarzysz &t, int miejsce, const OpisTypuSprawozdania &o)
{
    Dodaj(t, o.kod, miejsce, Typ{o}, KluczCzlonow(o.kod, o.od, o.do_));
}

// Where the test declaration of the type of the periods od .. do_ is declared.
inline QString GdzieTypu(const QString &kod, const QDate &od, const QDate &do_)
{
    const auto it = rejestr<Typ>().constFind(KluczCzlonow(kod, od, do_));
    return it == rejestr<Typ>().constEnd() ? QString() : it->towarzysz.gdzie();
}

// The helpers the declarations' copies are written with.
namespace typy {
using Z = QVector<ZrodloWeryfikacji>;
using K = QVector<OpisTypuSprawozdania::CzescKluczaPlanu>;
inline QString s(const char *t)
{
    return QString::fromUtf8(t);
}
// The verification's sources: pairs of a source and its table.
inline Z zrodla(std::initializer_list<std::pair<const char *, const char *>> p)
{
    Z z;
    for (const auto &[a, b] : p)
        z.append({s(a), s(b)});
    return z;
}
// Row codes: a plain list's, and a position list's (by KOLEJ).
inline KodWierszy kod(const char *k, const char *tabela)
{
    return KodWierszy{.kod = s(k), .tabela = s(tabela)};
}
inline KodWierszy pozycje(const char *k, const char *tabela, const char *czesc = "")
{
    return KodWierszy{.kod = s(k), .tabela = s(tabela), .czesc = s(czesc), .wgKolej = true};
}
// The plan row a buffered report is kept under (kluczPlanu) by a field of
// its rows: the budget part's, the group's.
inline decltype(OpisTypuSprawozdania::kluczPlanu) kluczPola(const char *pole)
{
    return [pole = s(pole)](const QVariantMap &, const QVariantMap &w) { return K{{QStringLiteral("VAL1"), w.value(pole)}}; };
}
} // namespace typy

} // namespace kopie_typow

// The balance sheets the import reads, as the unit's balance sheet declares
// them: its own two and the JST's own two, read only (their tables, package
// elements and supplement's remarks).
inline QVector<OpisTypuSprawozdania::Bilans> BilanseTestowe()
{
    auto s = [](const char *t) { return QString::fromLatin1(t); };
    return {
        {.kod = s("BILJ"), .element = s("B-Jed"), .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI"),
         .uzupelnienieStale = true, .uwagiPaczki = {{s("8"), s("Opis"), s("UWAGIM1")}}},
        {.kod = s("BILL"), .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI")},
        {.kod = s("BILS"), .element = s("B-Skon"), .pozycje = s("BILPOZ"), .kwoty = s("BILS"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Opis"), s("UWAGIA1"), 48}, {s("2"), s("Opis"), s("UWAGIA2"), 34}, {s("3"), s("Opis"), s("UWAGIM1")}}},
        {.kod = s("BILB"), .element = s("B-Wyk"), .pozycje = s("BILPOZ"), .kwoty = s("BILB"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Uwagi"), s("UWAGIA1"), 35}, {s("2"), s("Uwagi"), s("UWAGIA2"), 35}, {s("3"), s("Opis"), s("UWAGIM1")}},
         .zCzlonuUwag = true},
    };
}
