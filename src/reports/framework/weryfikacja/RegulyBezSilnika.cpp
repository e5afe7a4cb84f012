#include "reports/framework/weryfikacja/RegulyBezSilnika.h"

#include "platform/db/DataSet.h"
#include "reports/framework/weryfikacja/PorownanieKolumn.h"
#include "reports/framework/weryfikacja/WartoscSkryptu.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

// The shipped rule script is a resource of the library (bibliotekaJB.qrc).
static void inicjujWysylanySkrypt() { Q_INIT_RESOURCE(bibliotekaJB); }

namespace RegulyBezSilnika {

const QString &WysylanySkrypt()
{
    static const QString tekst = [] {
        inicjujWysylanySkrypt();
        QFile f(QStringLiteral(":/weryfikacja/wysylane/definicjaJB.pas"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return tekst;
}

namespace {

using PorownaniaKolumn::KwotaJs;
using PorownaniaKolumn::LubPustyJs;
using PorownaniaKolumn::NapisJs;
using PorownaniaKolumn::TekstJs;

// What the library's functions behind these rules, and the shipped helpers,
// rely on besides the names of PorownaniaKolumn's rules.
const char *const kNazwyBiblioteki[] = {
    "sprawdzSumy", "sumyGrup", "JSON", "stringify", "RegExp", "test", "trim", "indexOf", "push", "forEach",
    "isArray", "hasOwnProperty", "keys", "SlownikiKlasyfikacji", "Dzialy", "Rozdzialy", "Paragr_D", "Paragr_W",
    "Paragr_D4", "Paragr_W4", "NumerPrzebiegu", "DzienKoncaOkresu", "wierszeDane", "Pusty", "pole", "objectName"};

// What the chapters' sum rules and their helpers rely on besides those: a
// script that gives any of them a meaning of its own keeps them on the engine.
const char *const kNazwySumRozdzialow[] = {"porownajCalosc", "wierszeSprawozdania", "wierszeTabeli", "__sprawozdania",
                                           "__przebiegSpr", "TabelaSprawozdania", "map", "join", "concat"};

// A text with its lines trimmed and its empty lines left out.
QString bezWciec(const QString &tekst)
{
    QStringList linie;
    for (const QString &l : tekst.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            linie << t;
    }
    return linie.join(QLatin1Char('\n'));
}

// The text from `od` to the brace that closes the first brace after it;
// empty when the braces do not close.
QString doKonca(const QString &tekst, qsizetype od)
{
    const qsizetype start = tekst.indexOf(QLatin1Char('{'), od);
    if (start < 0)
        return QString();
    int glebokosc = 0;
    for (qsizetype i = start; i < tekst.size(); ++i) {
        if (tekst.at(i) == QLatin1Char('{'))
            ++glebokosc;
        else if (tekst.at(i) == QLatin1Char('}') && --glebokosc == 0)
            return tekst.mid(od, i + 1 - od);
    }
    return QString();
}

// A helper of the shipped script the rules below call: where it starts (a
// pattern the script holds once), the names it defines, the function it ends
// with last; its text in the shipped script and the names that text assigns
// and defines.
struct Pomocnik {
    QString poczatek;
    QStringList swoje;
    std::optional<QString> wzor;
    PorownaniaKolumn::NazwySkryptu wlasne;
};

// The helper's text in a script, from its start to the end of its last
// function; nothing when the script does not hold it once.
std::optional<QString> tekstPomocnika(const QString &tekst, const QString &poczatek, const QString &ostatniaFunkcja)
{
    const QRegularExpression re(QStringLiteral("(?:^|[^\\w$])(") + poczatek + QStringLiteral(")"));
    auto it = re.globalMatch(tekst);
    if (!it.hasNext())
        return std::nullopt;
    const qsizetype od = it.next().capturedStart(1);
    if (it.hasNext())
        return std::nullopt;
    const QRegularExpression ostatnia(QStringLiteral("\\bfunction\\s+") + ostatniaFunkcja + QStringLiteral("\\s*\\("));
    const QRegularExpressionMatch m = ostatnia.match(tekst, od);
    if (!m.hasMatch())
        return std::nullopt;
    const qsizetype koniec = m.capturedStart();
    const QString ogon = doKonca(tekst, koniec);
    if (ogon.isEmpty())
        return std::nullopt;
    return tekst.mid(od, koniec - od) + ogon;
}

// The helper as the program carries it (WysylanySkrypt): the shipped
// script's text is the one text of it.
Pomocnik pomocnikWysylany(const QString &poczatek, const QStringList &swoje)
{
    Pomocnik p{poczatek, swoje, tekstPomocnika(WysylanySkrypt(), poczatek, swoje.last()), {}};
    if (p.wzor)
        p.wlasne = PorownaniaKolumn::Nazwy(*p.wzor);
    return p;
}

const Pomocnik &pomocnikWierszeKlasyfikacji()
{
    static const Pomocnik p = pomocnikWysylany(QStringLiteral("function\\s+wierszeKlasyfikacji\\s*\\("), {QStringLiteral("wierszeKlasyfikacji")});
    return p;
}

const Pomocnik &pomocnikKlasyfikacjaWiersza()
{
    static const Pomocnik p = pomocnikWysylany(QStringLiteral("function\\s+klasyfikacjaWiersza\\s*\\("), {QStringLiteral("klasyfikacjaWiersza")});
    return p;
}

const Pomocnik &pomocnikSprawdzKlasyfikacje()
{
    static const Pomocnik p = pomocnikWysylany(QStringLiteral("var\\s+__klasyfikacja\\b"),
                                       {QStringLiteral("__klasyfikacja"), QStringLiteral("klasyfikacjaPrzebiegu"),
                                        QStringLiteral("wKlasyfikacji"), QStringLiteral("kodKlasyfikacji"),
                                        QStringLiteral("sprawdzKlasyfikacje")});
    return p;
}

const Pomocnik &pomocnikSumyRozdzialow()
{
    static const Pomocnik p = pomocnikWysylany(QStringLiteral("function\\s+tekstKlucza\\s*\\("),
                                               {QStringLiteral("tekstKlucza"), QStringLiteral("porownajSumyWierszy"),
                                                QStringLiteral("klasyfikacjaRozdzialu"), QStringLiteral("sumyRozdzialow")});
    return p;
}

// Whether the script holds the helper as the shipped script does (blanks at
// the ends of lines and empty lines aside) and gives the names the helper
// defines no other meaning anywhere.
bool pomocnikJakWysylany(const QString &tekst, const PorownaniaKolumn::NazwySkryptu &nazwy, const Pomocnik &p)
{
    const std::optional<QString> wSkrypcie = tekstPomocnika(tekst, p.poczatek, p.swoje.last());
    if (!p.wzor || !wSkrypcie || bezWciec(*wSkrypcie) != bezWciec(*p.wzor))
        return false;
    for (const QString &n : p.swoje)
        if (nazwy.przypisane.value(n) != p.wlasne.przypisane.value(n) || nazwy.definicje.value(n) != p.wlasne.definicje.value(n))
            return false;
    return true;
}

const QString kRelacje = QStringLiteral("==|=|<>|!=|<=|<|>=|>");
const QString kNazwa = QStringLiteral("[A-Za-z_$][\\w$]*");

using PorownaniaKolumn::Relacja;

bool spelnia(double l, Relacja relacja, double p)
{
    switch (relacja) {
    case Relacja::Rowne:
        return l == p;
    case Relacja::Rozne:
        return l != p;
    case Relacja::Mniejsze:
        return l < p;
    case Relacja::NieWieksze:
        return l <= p;
    case Relacja::Wieksze:
        return l > p;
    case Relacja::NieMniejsze:
        break;
    }
    return l >= p;
}

// liczba(v) of the library for a value that is no text; false for text
// (the library reads text as a number by rules of its own).
bool liczba(const QVariant &v, double &x)
{
    x = 0.0;
    // (The values come as PoleDlaSkryptu gives them: no null of a type.)
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Double:
        x = v.toDouble();
        if (x != x)
            x = 0.0;
        return true;
    case QMetaType::Bool:
        x = v.toBool() ? 1.0 : 0.0;
        return true;
    case QMetaType::QString:
        return v.toString().isEmpty();
    default:
        return false;
    }
}

// kwota(v) of the library.
double kwota(double x) { return KwotaJs(x); }

// String.prototype.trim: the blanks and line ends of ECMAScript.
QString przytnij(const QString &s)
{
    auto bialy = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x09 || u == 0x0B || u == 0x0C || u == 0x20 || u == 0xA0 || u == 0xFEFF || u == 0x0A || u == 0x0D
               || u == 0x2028 || u == 0x2029 || c.category() == QChar::Separator_Space;
    };
    qsizetype a = 0, b = s.size();
    while (a < b && bialy(s.at(a)))
        ++a;
    while (b > a && bialy(s.at(b - 1)))
        --b;
    return a == 0 && b == s.size() ? s : s.mid(a, b - a);
}

// `v === null || v === undefined ? "" : String(v)`.
QString napis(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    return v.isValid() && !v.isNull() ? NapisJs(v) : QString();
}

// A row's status as wierszeKlasyfikacji and sprawdzKlasyfikacje read it: a
// chapter's sum row is "1".
bool wierszSumy(const QVariant &status) { return przytnij(napis(status)) == QLatin1String("1"); }

bool cyfry(const QString &s, int n, bool dokladnie)
{
    if (s.size() < n || (dokladnie && s.size() != n))
        return false;
    for (int i = 0; i < n; ++i)
        if (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// A name that an object of the script has before anything is put in it.
bool nazwaObiektu(const QString &k)
{
    static const QSet<QString> n = {QStringLiteral("__proto__"), QStringLiteral("constructor"),
                                    QStringLiteral("hasOwnProperty"), QStringLiteral("isPrototypeOf"),
                                    QStringLiteral("propertyIsEnumerable"), QStringLiteral("toLocaleString"),
                                    QStringLiteral("toString"), QStringLiteral("valueOf"),
                                    QStringLiteral("__defineGetter__"), QStringLiteral("__defineSetter__"),
                                    QStringLiteral("__lookupGetter__"), QStringLiteral("__lookupSetter__")};
    return n.contains(k);
}

// An array index among the keys of an object: such keys are walked first,
// in their numeric order.
bool indeksTablicy(const QString &k, quint64 &n)
{
    if (k.isEmpty() || k.size() > 10 || (k.size() > 1 && k.at(0) == QLatin1Char('0')) || !cyfry(k, int(k.size()), true))
        return false;
    n = k.toULongLong();
    return n < 4294967295ULL;
}

// One finding as the library's zglos() leaves it in WstawBledy.
QVariantMap blad(const QVariant &idSpraw, double lewa, const QString &relacja, double prawa, const QVariant &status,
                 const QVariant &dzial, const QVariant &rozdzial, const QVariant &par, const QString &opis = QString())
{
    QVariantMap b;
    b.insert(QStringLiteral("IDSPRAW"), idSpraw);
    b.insert(QStringLiteral("LEWA"), kwota(lewa));
    b.insert(QStringLiteral("PRAWA"), kwota(prawa));
    b.insert(QStringLiteral("OPERATOR"), relacja);
    b.insert(QStringLiteral("STATUS"), LubPustyJs(status));
    b.insert(QStringLiteral("DZIAL"), LubPustyJs(dzial));
    b.insert(QStringLiteral("ROZDZIAL"), LubPustyJs(rozdzial));
    b.insert(QStringLiteral("PAR"), LubPustyJs(par));
    b.insert(QStringLiteral("OPISE"), opis);
    return b;
}

// The columns of a row's classification, as sprawdzWiersze's findings give it.
struct Klasyfikacja {
    const std::vector<QVariant> &dzial, &rozdzial, &par, &par4, &status;
    static QStringList kolumny() { return {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                           QStringLiteral("PAR4"), QStringLiteral("STATUS")}; }
    Klasyfikacja(db::DataSet &dane, Przebieg &p, const QStringList &inne = {})
        : dzial((p.wczytaj(dane, kolumny() + inne), p.kolumna(dane, QStringLiteral("DZIAL")))), rozdzial(p.kolumna(dane, QStringLiteral("ROZDZIAL"))),
          par(p.kolumna(dane, QStringLiteral("PAR"))), par4(p.kolumna(dane, QStringLiteral("PAR4"))),
          status(p.kolumna(dane, QStringLiteral("STATUS")))
    {
    }
    QVariantMap blad(const QVariant &idSpraw, size_t i, double lewa, const QString &relacja, double prawa) const
    {
        // (w.PAR || "") + (w.PAR4 || ""): two numbers add up.
        const QVariant &p = par[i], &p4 = par4[i];
        const bool liczby = p.metaType().id() == QMetaType::Double && p4.metaType().id() == QMetaType::Double
                            && PorownaniaKolumn::PrawdziwaJs(p) && PorownaniaKolumn::PrawdziwaJs(p4);
        return RegulyBezSilnika::blad(idSpraw, lewa, relacja, prawa, status[i], dzial[i], rozdzial[i],
                                      liczby ? QVariant(p.toDouble() + p4.toDouble()) : QVariant(TekstJs(p) + TekstJs(p4)));
    }
};

bool sumaKolumn(const RegulaBezSilnika &r, db::DataSet &dane, const QVariant &idSpraw, Przebieg &p,
                QList<QVariantMap> &wyniki)
{
    const Klasyfikacja k(dane, p, QStringList{r.lewa} + r.skladniki);
    const std::vector<QVariant> &lewa = p.kolumna(dane, r.lewa);
    std::vector<const std::vector<QVariant> *> skladniki;
    for (const QString &s : r.skladniki)
        skladniki.push_back(&p.kolumna(dane, s));
    QList<QVariantMap> znalezione;
    const Relacja relacja = PorownaniaKolumn::RelacjaZTekstu(r.relacja);
    for (size_t i = 0; i < lewa.size(); ++i) {
        double l = 0, suma = 0, x = 0;
        if (!liczba(lewa[i], l))
            return false;
        for (size_t j = 0; j < skladniki.size(); ++j) {
            if (!liczba((*skladniki[j])[i], x))
                return false;
            suma = j == 0 ? x : suma + x;
        }
        if (!spelnia(kwota(l), relacja, kwota(suma)))
            znalezione.append(k.blad(idSpraw, i, l, r.relacja, suma));
    }
    wyniki += znalezione;
    return true;
}

bool sumyGrup(const RegulaBezSilnika &r, db::DataSet &dane, const QVariant &idSpraw, Przebieg &p,
              QList<QVariantMap> &wyniki)
{
    p.wczytaj(dane, Klasyfikacja::kolumny() + QStringList{r.grupa, r.lewa, r.prawa});
    const std::vector<QVariant> &klucze = p.kolumna(dane, r.grupa), &lewa = p.kolumna(dane, r.lewa),
                                &prawa = p.kolumna(dane, r.prawa), &dzialy = p.kolumna(dane, QStringLiteral("DZIAL")),
                                &status = p.kolumna(dane, QStringLiteral("STATUS"));
    struct Grupa {
        QVariant dzial;
        double lewa = 0, prawa = 0;
    };
    QHash<QString, Grupa> grupy;
    QStringList kolejnosc;   // the keys in the order they came
    // The group of the row before: a group's rows mostly come together.
    const QString *poprzedni = nullptr;
    Grupa *biezaca = nullptr;
    for (size_t i = 0; i < klucze.size(); ++i) {
        if (r.klasyfikacji && wierszSumy(status[i]))
            continue;
        const QVariant &v = klucze[i];
        if (!v.isValid() || v.isNull())
            continue;
        if (v.metaType().id() != QMetaType::QString)
            return false;
        const QString &k = *static_cast<const QString *>(v.constData());
        if (k.isEmpty())
            continue;
        double l = 0, pr = 0;
        if (!liczba(lewa[i], l) || !liczba(prawa[i], pr))
            return false;
        if (!poprzedni || *poprzedni != k) {
            auto g = grupy.find(k);
            if (g == grupy.end()) {
                if (nazwaObiektu(k))
                    return false;
                g = grupy.insert(k, {dzialy[i]});
                kolejnosc << k;
            }
            poprzedni = &k;
            biezaca = &*g;
        }
        biezaca->lewa += l;
        biezaca->prawa += pr;
    }
    // The keys as a script's object walks them: array indexes first, in
    // their numeric order, then the rest as they came.
    std::map<quint64, QString> indeksy;
    QStringList pozostale;
    for (const QString &k : std::as_const(kolejnosc)) {
        quint64 n = 0;
        if (indeksTablicy(k, n))
            indeksy.emplace(n, k);
        else
            pozostale << k;
    }
    QStringList porzadek;
    for (const auto &[n, k] : indeksy)
        porzadek << k;
    porzadek += pozostale;
    for (const QString &k : std::as_const(porzadek)) {
        const Grupa &g = grupy[k];
        const double l = kwota(g.lewa), pr = kwota(g.prawa);
        if (!spelnia(kwota(l), PorownaniaKolumn::RelacjaZTekstu(r.relacja), kwota(pr)))
            wyniki.append(blad(idSpraw, l, r.relacja, pr, QStringLiteral("1"), g.dzial,
                               r.grupa == QLatin1String("ROZDZIAL") ? k : QString(), QString()));
    }
    return true;
}

// `String(v || "")`; a text as it is.
QString tekstWartosci(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString ? *static_cast<const QString *>(v.constData()) : TekstJs(v);
}

bool klasyfikacjaWiersza(db::DataSet &dane, const QVariant &idSpraw, Przebieg &p, QList<QVariantMap> &wyniki)
{
    const Klasyfikacja k(dane, p);
    for (size_t i = 0; i < k.dzial.size(); ++i) {
        const QString dzial = tekstWartosci(k.dzial[i]), rozdzial = tekstWartosci(k.rozdzial[i]),
                      par = tekstWartosci(k.par[i]);
        const bool dobra =
            cyfry(dzial, 3, true) && cyfry(rozdzial, 5, true) && rozdzial.startsWith(dzial) && cyfry(par, 3, false);
        if (!dobra)
            wyniki.append(k.blad(idSpraw, i, 1, QStringLiteral("="), 0));
    }
    return true;
}

bool slownik(const RegulaBezSilnika &r, db::DataSet &dane, const QVariant &idSpraw, Przebieg &p,
             QList<QVariantMap> &wyniki)
{
    const Klasyfikacja k(dane, p);
    const std::vector<QString> &dzialy = p.kody(dane, QStringLiteral("DZIAL")),
                               &rozdzialy = p.kody(dane, QStringLiteral("ROZDZIAL")),
                               &paragrafy = p.kody(dane, QStringLiteral("PAR")), &czwarte = p.kody(dane, QStringLiteral("PAR4"));
    const QHash<QString, double> &ile = p.ile();
    const QString dzien = p.slowniki().dzien;
    const QString jst = przytnij(napis(p.slowniki().jst));
    const QString slownikPar = r.dochody ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
    const QString zapytaniePar = r.dochody ? QStringLiteral("Paragr_D") : QStringLiteral("Paragr_W");
    const QString zapytanieCzwartych = r.dochody ? QStringLiteral("Paragr_D4") : QStringLiteral("Paragr_W4");
    const QString kSymbolDzialu = QStringLiteral("Symbol_dzialu"), kSymbolRozdzialu = QStringLiteral("Symbol_rozdzialu"),
                  kData = QStringLiteral("Data1"), kParagraf = QStringLiteral("Paragraf"), kGpw = QStringLiteral("GPW"),
                  kPar4 = QStringLiteral("Par4");
    auto jest = [&](const QString &n) { return ile.value(n, 0.0) != 0.0; };
    const bool sprawdzDzialy = jest(QStringLiteral("S_DZIAL")), sprawdzRozdzialy = jest(QStringLiteral("S_ROZDZ")),
               sprawdzParagrafy = jest(slownikPar), sprawdzCzwarte = jest(slownikPar + u'4');
    const QString gpwJst = QStringLiteral("%") + jst + QStringLiteral("%"), gpwKazdy = QStringLiteral("%");
    enum { Dzial, Rozdzial, Paragraf } const poziom = r.poziom == QLatin1String("DZIAL")   ? Dzial
                                                      : r.poziom == QLatin1String("ROZDZ") ? Rozdzial
                                                                                           : Paragraf;
    // The codes each lookup finds in force, read once per run when first
    // wanted: a code among them is known without asking; any other is asked
    // of the lookup itself, once per rule and code.
    struct Slownik {
        Slownik(QString z, QVariantMap i) : zapytanie(std::move(z)), inne(std::move(i)) {}
        QString zapytanie;
        QVariantMap inne;
        const QSet<QString> *kody = nullptr;
        bool wczytany = false;
        QHash<QString, bool> odpowiedzi;
    };
    Slownik dzialyWMocy{QStringLiteral("Dzialy"), {{kData, dzien}}},
        rozdzialyWMocy{QStringLiteral("Rozdzialy"), {{kData, dzien}}},
        paragrafyJst{zapytaniePar, {{kData, dzien}, {kGpw, gpwJst}}},
        paragrafyWszystkie{zapytaniePar, {{kData, dzien}, {kGpw, gpwKazdy}}},
        czwarteWMocy{zapytanieCzwartych, {}};
    auto znany = [&p](Slownik &s, const QString &kod, const auto &pytaj) {
        if (!s.wczytany) {
            s.kody = p.kodyZapytania(s.zapytanie, s.inne);
            s.wczytany = true;
        }
        if (s.kody && s.kody->contains(kod))
            return true;
        auto it = s.odpowiedzi.constFind(kod);
        return it != s.odpowiedzi.cend() ? *it : *s.odpowiedzi.insert(kod, pytaj());
    };
    auto dzialZnany = [&](const QString &d) {
        return !sprawdzDzialy || znany(dzialyWMocy, d, [&] {
                   return p.znajduje(QStringLiteral("Dzialy"), {{kSymbolDzialu, d}, {kData, dzien}}, {kSymbolDzialu});
               });
    };
    const std::vector<QString> *statusy = poziom == Paragraf ? &p.kody(dane, QStringLiteral("STATUS")) : nullptr;
    // A row with the codes of the row before (a chapter's rows come
    // together) gives what that row gave: nothing new.
    auto jakPoprzedni = [&](size_t i) {
        if (i == 0 || dzialy[i] != dzialy[i - 1])
            return false;
        if (poziom == Dzial)
            return true;
        if (rozdzialy[i] != rozdzialy[i - 1])
            return false;
        return poziom == Rozdzial
               || (paragrafy[i] == paragrafy[i - 1] && czwarte[i] == czwarte[i - 1] && (*statusy)[i] == (*statusy)[i - 1]);
    };
    QSet<QString> zgloszone;
    for (size_t i = 0; i < dzialy.size(); ++i) {
        if (jakPoprzedni(i))
            continue;
        const QString &dzial = dzialy[i], &rozdzial = rozdzialy[i], &par = paragrafy[i], &par4 = czwarte[i];
        QString klucz, opis;
        bool jestKlucz = false;
        if (poziom == Dzial) {
            if (!dzial.isEmpty() && !dzialZnany(dzial)) {
                klucz = dzial;
                jestKlucz = true;
                opis = QStringLiteral("(dział %1)").arg(dzial);
            }
        } else if (poziom == Rozdzial) {
            if (!dzial.isEmpty() && !rozdzial.isEmpty() && sprawdzRozdzialy && dzialZnany(dzial)) {
                const QString kod = dzial + u'/' + rozdzial;
                if (!znany(rozdzialyWMocy, kod, [&] {
                        return p.znajduje(QStringLiteral("Rozdzialy"),
                                          {{kSymbolDzialu, dzial}, {kSymbolRozdzialu, rozdzial}, {kData, dzien}},
                                          {kSymbolDzialu, kSymbolRozdzialu});
                    })) {
                    klucz = kod;
                    jestKlucz = true;
                    opis = QStringLiteral("(rozdział %1 w dziale %2)").arg(rozdzial, dzial);
                }
            }
        } else if (!par.isEmpty() && (*statusy)[i] != QLatin1String("1")) {
            // (A chapter's sum row holds its control number where a paragraph stands.)
            auto paragraf = [&](Slownik &s, const QString &gpw) {
                return znany(s, par, [&] {
                    return p.znajduje(zapytaniePar, {{kParagraf, par}, {kData, dzien}, {kGpw, gpw}}, {kParagraf});
                });
            };
            if (sprawdzParagrafy && !paragraf(paragrafyJst, gpwJst))
                opis = paragraf(paragrafyWszystkie, gpwKazdy)
                           ? QStringLiteral("(paragraf %1 nie dotyczy jednostek samorządu rodzaju %2)").arg(par, jst)
                           : QStringLiteral("(paragraf %1)").arg(par);
            else if (!par4.isEmpty() && sprawdzCzwarte
                     && !znany(czwarteWMocy, par4, [&] { return p.znajduje(zapytanieCzwartych, {{kPar4, par4}}, {kPar4}); }))
                opis = QStringLiteral("(czwarta cyfra %1 paragrafu %2)").arg(par4, par);
            if (!opis.isEmpty()) {
                klucz = dzial + u'/' + rozdzial + u'/' + par + u'/' + par4;
                jestKlucz = true;
            }
        }
        if (!jestKlucz || zgloszone.contains(klucz) || nazwaObiektu(klucz))
            continue;
        zgloszone.insert(klucz);
        wyniki.append(blad(idSpraw, 0, QStringLiteral("!"), 0, k.status[i], dzial, poziom == Dzial ? QString() : rozdzial,
                           poziom == Paragraf ? par + par4 : QString(), opis));
    }
    return true;
}

// A value of a report's saved rows as the script reads it: a NULL is
// undefined, a number of any kind a number (`liczba`: whether the value is
// one, false for a number without a value). A code (`tekstKlucza`:
// String(v).trim(), "" for nothing) and an amount (`liczba`); false for a
// value the script reads by rules of its own (an amount held as text).
bool liczbaZapisana(const QVariant &v, std::optional<double> &x)
{
    x.reset();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Float:
        if (v.isNull())
            return false;
        x = v.toDouble();
        return true;
    default:
        return true;
    }
}

bool kodZapisany(const QVariant &v, QString &t)
{
    std::optional<double> x;
    if (!liczbaZapisana(v, x))
        return false;
    if (x) {
        t = przytnij(LiczbaJakoTekstSkryptu(*x));
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        t.clear();
        return true;
    case QMetaType::QString:
        t = przytnij(*static_cast<const QString *>(v.constData()));
        return true;
    case QMetaType::Bool:
        t = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    default:
        return false;
    }
}

bool kwotaZapisana(const QVariant &v, double &kw)
{
    std::optional<double> x;
    if (!liczbaZapisana(v, x))
        return false;
    if (!x)
        return liczba(v, kw);
    kw = *x == *x ? *x : 0.0;
    return true;
}

// sumyRozdzialow(typ, klucze, kolumny) of the shipped script: each sum row
// (STATUS "1") of the saved rows against the sums of the other rows of its
// chapter (its key columns' codes joined with "|"), column by column, each
// amount rounded to the cent before it is summed; a sum row's chapter
// without rows sums to 0. The findings in the order of the sum rows, then
// of the columns.
bool sumyRozdzialow(const RegulaBezSilnika &r, const QVariant &idSpraw, Przebieg &p, QList<QVariantMap> &wyniki)
{
    const auto &tabela = p.slowniki().tabela;
    if (!tabela)
        return false;
    for (const QString &n : r.klucze + r.kolumny)
        if (nazwaObiektu(n))
            return false;
    // A column named twice is summed twice into one sum, as the script's object holds it.
    QStringList rozne;
    QVector<int> suma;
    for (const QString &n : r.kolumny) {
        if (!rozne.contains(n))
            rozne << n;
        suma << int(rozne.indexOf(n));
    }
    // Where each name stands in a row (-1: `w[nazwa]` undefined), read from the first row.
    QVector<int> klucze, kolumny;
    int status = -1, dzial = -1, rozdzial = -1;
    bool miejsca = false;
    struct WierszSumy {
        QString klucz, dzial, rozdzial;
        QVector<double> kwoty;
    };
    QHash<QString, QVector<double>> grupy;
    QList<WierszSumy> sumy;
    bool dobrze = true;
    QString klucz, poprzedni, t;
    double *grupa = nullptr;   // the sums of the key `poprzedni`
    const QVariant brak;
    QVector<double> kwoty(r.kolumny.size());
    const auto wiersz = [&](const QStringList &nazwy, QVector<QVariant> &w) {
        if (!dobrze)
            return;
        if (!miejsca) {
            auto miejsce = [&nazwy](const QString &n) { return int(nazwy.indexOf(n)); };
            for (const QString &n : r.klucze)
                klucze << miejsce(n);
            for (const QString &n : r.kolumny)
                kolumny << miejsce(n);
            status = miejsce(QStringLiteral("STATUS"));
            dzial = miejsce(QStringLiteral("DZIAL"));
            rozdzial = miejsce(QStringLiteral("ROZDZIAL"));
            miejsca = true;
        }
        auto pole = [&](int i) -> const QVariant & { return i >= 0 && i < w.size() ? w.at(i) : brak; };
        auto kod = [&](int i, QString &tekst) { return kodZapisany(pole(i), tekst); };
        klucz.truncate(0);
        for (int k = 0; k < klucze.size(); ++k) {
            if (!kod(klucze[k], t)) {
                dobrze = false;
                return;
            }
            if (k > 0)
                klucz += u'|';
            klucz += t;
        }
        for (int c = 0; c < kolumny.size(); ++c)
            if (!kwotaZapisana(pole(kolumny[c]), kwoty[c])) {
                dobrze = false;
                return;
            }
        // (Codes joined with "|" are never a name an object has.)
        if ((klucze.size() < 2 && nazwaObiektu(klucz)) || !kod(status, t)) {
            dobrze = false;
            return;
        }
        if (t == QLatin1String("1")) {
            WierszSumy s{klucz, {}, {}, kwoty};
            dobrze = kod(dzial, s.dzial) && kod(rozdzial, s.rozdzial);
            sumy.append(std::move(s));
            return;
        }
        // A chapter's rows mostly come together: the sums of the row before
        // are taken again while the key stays.
        if (!grupa || klucz != poprzedni) {
            QVector<double> &g = grupy[klucz];
            if (g.isEmpty())
                g.fill(0.0, rozne.size());
            grupa = g.data();
            std::swap(klucz, poprzedni);
        }
        for (int c = 0; c < kolumny.size(); ++c)
            grupa[suma[c]] += kwota(kwoty[c]);
    };
    try {
        tabela(r.typ, QStringList{QStringLiteral("STATUS")} + r.klucze + r.kolumny, wiersz);
    } catch (const std::exception &) {
        // The engine reads the rows again and reports the failure as a
        // rule's failure is reported.
        return false;
    }
    if (!dobrze)
        return false;
    QList<QVariantMap> znalezione;
    for (const WierszSumy &s : std::as_const(sumy)) {
        const auto g = grupy.constFind(s.klucz);
        for (int c = 0; c < r.kolumny.size(); ++c) {
            const double lewa = s.kwoty[c], prawa = kwota(g == grupy.cend() ? 0.0 : g->at(suma[c]));
            if (kwota(lewa) != kwota(prawa))
                znalezione.append(blad(idSpraw, lewa, QStringLiteral("="), prawa, QStringLiteral("1"), s.dzial, s.rozdzial, QString(),
                                       QStringLiteral("(rozdział %1) (kolumna %2)").arg(s.rozdzial, r.kolumny.at(c))));
        }
    }
    wyniki += znalezione;
    return true;
}

// Whether the place `od` of a script text lies outside every function and
// block, and outside its strings and comments (braces counted elsewhere).
bool naZewnatrz(const QString &tekst, qsizetype od)
{
    int glebokosc = 0;
    for (qsizetype i = 0; i < od && i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c == u'"' || c == u'\'') {
            for (++i; i < tekst.size() && tekst.at(i) != c && tekst.at(i) != u'\n'; ++i)
                if (tekst.at(i) == u'\\')
                    ++i;
        } else if (c == u'/' && i + 1 < tekst.size() && tekst.at(i + 1) == u'/') {
            while (i < tekst.size() && tekst.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < tekst.size() && tekst.at(i + 1) == u'*') {
            const qsizetype k = tekst.indexOf(QStringLiteral("*/"), i + 2);
            i = k < 0 ? tekst.size() : k + 1;
        } else if (c == u'{') {
            ++glebokosc;
        } else if (c == u'}') {
            --glebokosc;
        }
        if (i >= od)
            return false;   // within a string or a comment
    }
    return glebokosc == 0;
}

// A list of names written out ("A", 'B'); nothing when it holds anything else.
std::optional<QStringList> listaNazw(const QString &tekst)
{
    static const QRegularExpression element(QStringLiteral(R"re(^\s*(?:"(\w+)"|'(\w+)')\s*$)re"));
    QStringList w;
    if (tekst.trimmed().isEmpty())
        return w;
    for (const QString &e : tekst.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = element.match(e);
        if (!m.hasMatch())
            return std::nullopt;
        w << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    return w;
}

} // namespace

QHash<QString, RegulaBezSilnika> Rozpoznaj(const QString &tekst)
{
    QHash<QString, RegulaBezSilnika> wynik;
    const PorownaniaKolumn::NazwySkryptu nazwy = PorownaniaKolumn::Nazwy(tekst);
    if (PorownaniaKolumn::ZmieniaBiblioteke(nazwy))
        return wynik;
    for (const char *n : kNazwyBiblioteki)
        if (nazwy.przypisane.contains(QLatin1String(n)) || nazwy.definicje.contains(QLatin1String(n)))
            return wynik;
    const bool maWierszeKlasyfikacji = pomocnikJakWysylany(tekst, nazwy, pomocnikWierszeKlasyfikacji());
    const bool maKlasyfikacjeWiersza = pomocnikJakWysylany(tekst, nazwy, pomocnikKlasyfikacjaWiersza());
    const bool maSprawdzKlasyfikacje = pomocnikJakWysylany(tekst, nazwy, pomocnikSprawdzKlasyfikacje());
    bool maSumyRozdzialow = pomocnikJakWysylany(tekst, nazwy, pomocnikSumyRozdzialow());
    for (const char *n : kNazwySumRozdzialow)
        if (nazwy.przypisane.contains(QLatin1String(n)) || nazwy.definicje.contains(QLatin1String(n)))
            maSumyRozdzialow = false;

    const QString poczatek = QStringLiteral(R"re(\bfunction\s+()re") + kNazwa + QStringLiteral(R"re()\s*\(\s*\)\s*\{\s*)re");
    const QString koniec = QStringLiteral(R"re(\s*\)\s*;?\s*\})re");
    const QString napisRe = QStringLiteral(R"re((?:"(\w+)"|'(\w+)'))re");
    const QString relacjaRe = QStringLiteral(R"re((?:"(%1)"|'(%1)'))re").arg(kRelacje);
    static const QRegularExpression sumaKolumn(
        poczatek + QStringLiteral(R"re(sprawdzWiersze\s*\(\s*()re") + kNazwa + QStringLiteral(R"re()\s*,\s*)re") + napisRe
        + QStringLiteral(R"re(\s*,\s*)re") + relacjaRe + QStringLiteral(R"re(\s*,\s*function\s*\(\s*()re") + kNazwa
        + QStringLiteral(R"re()\s*\)\s*\{\s*return\s+(liczba\s*\(\s*\w+\s*\.\s*\w+\s*\)(?:\s*\+\s*liczba\s*\(\s*\w+\s*\.\s*\w+\s*\))*)\s*;?\s*\})re")
        + koniec);
    static const QRegularExpression skladnik(QStringLiteral(R"re(liczba\s*\(\s*(\w+)\s*\.\s*(\w+)\s*\))re"));
    static const QRegularExpression sumyGrup(
        poczatek + QStringLiteral(R"re(sprawdzSumy\s*\(\s*(?:wierszeKlasyfikacji\s*\(\s*wiersze\s*\(\s*()re") + kNazwa
        + QStringLiteral(R"re()\s*\)\s*\)|()re") + kNazwa + QStringLiteral(R"re())\s*,\s*)re") + napisRe
        + QStringLiteral(R"re(\s*,\s*)re") + napisRe + QStringLiteral(R"re(\s*,\s*)re") + relacjaRe + QStringLiteral(R"re(\s*,\s*)re")
        + napisRe + koniec);
    static const QRegularExpression klasyfikacja(
        poczatek + QStringLiteral(R"re(sprawdzWiersze\s*\(\s*()re") + kNazwa
        + QStringLiteral(R"re()\s*,\s*klasyfikacjaWiersza\s*,\s*(?:"="|'=')\s*,\s*function\s*\(\s*\)\s*\{\s*return\s+0\s*;?\s*\})re")
        + koniec);
    static const QRegularExpression slownik(poczatek + QStringLiteral(R"re(sprawdzKlasyfikacje\s*\(\s*()re") + kNazwa
                                            + QStringLiteral(R"re()\s*,\s*(?:"(DZIAL|ROZDZ|PAR)"|'(DZIAL|ROZDZ|PAR)')\s*,\s*(true|false))re")
                                            + koniec);

    // A rule's function defined once and never assigned, over a source the
    // script leaves alone.
    auto dodaj = [&](const QString &funkcja, const RegulaBezSilnika &r) {
        if (nazwy.definicje.value(funkcja) != 1 || nazwy.przypisane.contains(funkcja) || nazwy.przypisane.contains(r.zrodlo)
            || nazwy.definicje.contains(r.zrodlo))
            return;
        wynik.insert(funkcja, r);
    };
    auto kazdy = [&](const QRegularExpression &re, const std::function<void(const QRegularExpressionMatch &)> &f) {
        auto it = re.globalMatch(tekst);
        while (it.hasNext())
            f(it.next());
    };
    auto jeden = [](const QRegularExpressionMatch &m, int a) { return m.captured(a).isEmpty() ? m.captured(a + 1) : m.captured(a); };
    kazdy(sumaKolumn, [&](const QRegularExpressionMatch &m) {
        RegulaBezSilnika r;
        r.ksztalt = RegulaBezSilnika::Ksztalt::SumaKolumn;
        r.zrodlo = m.captured(2);
        r.lewa = jeden(m, 3);
        r.relacja = jeden(m, 5);
        const QString wiersz = m.captured(7);
        if (wiersz == QLatin1String("liczba"))
            return;
        auto s = skladnik.globalMatch(m.captured(8));
        while (s.hasNext()) {
            const QRegularExpressionMatch x = s.next();
            if (x.captured(1) != wiersz)
                return;
            r.skladniki << x.captured(2);
        }
        dodaj(m.captured(1), r);
    });
    kazdy(sumyGrup, [&](const QRegularExpressionMatch &m) {
            RegulaBezSilnika r;
            r.ksztalt = RegulaBezSilnika::Ksztalt::SumyGrup;
            r.klasyfikacji = !m.captured(2).isEmpty();
            if (r.klasyfikacji && !maWierszeKlasyfikacji)
                return;
            r.zrodlo = r.klasyfikacji ? m.captured(2) : m.captured(3);
            r.grupa = jeden(m, 4);
            r.lewa = jeden(m, 6);
            r.relacja = jeden(m, 8);
            r.prawa = jeden(m, 10);
            // The group's own fields (DZIAL, ROZDZIAL) and one column twice
            // are summed by rules of the library's own.
            for (const QString &c : {r.lewa, r.prawa})
                if (c == QLatin1String("DZIAL") || c == QLatin1String("ROZDZIAL"))
                    return;
            if (r.lewa == r.prawa)
                return;
            dodaj(m.captured(1), r);
        });
    if (maKlasyfikacjeWiersza)
        kazdy(klasyfikacja, [&](const QRegularExpressionMatch &m) {
            RegulaBezSilnika r;
            r.ksztalt = RegulaBezSilnika::Ksztalt::KlasyfikacjaWiersza;
            r.zrodlo = m.captured(2);
            dodaj(m.captured(1), r);
        });
    if (maSumyRozdzialow) {
        static const QRegularExpression sumy(poczatek + QStringLiteral(R"re(sumyRozdzialow\s*\(\s*)re") + napisRe
                                             + QStringLiteral(R"re(\s*,\s*\[([^\[\]]*)\]\s*,\s*(?:\[([^\[\]]*)\]|()re") + kNazwa
                                             + QStringLiteral(")") + QStringLiteral(")") + koniec);
        // A list of columns named by a variable: the script declares it once,
        // outside every function, as a list written out, and names it nowhere
        // but in such rules.
        struct Uzycie {
            QString funkcja;
            RegulaBezSilnika r;
            QString lista;
        };
        QList<Uzycie> uzycia;
        QHash<QString, int> razy;
        kazdy(sumy, [&](const QRegularExpressionMatch &m) {
            RegulaBezSilnika r;
            r.ksztalt = RegulaBezSilnika::Ksztalt::SumyRozdzialow;
            r.typ = jeden(m, 2);
            const std::optional<QStringList> klucze = listaNazw(m.captured(4));
            if (!klucze)
                return;
            r.klucze = *klucze;
            if (m.capturedLength(6) == 0) {
                const std::optional<QStringList> kolumny = listaNazw(m.captured(5));
                if (!kolumny)
                    return;
                r.kolumny = *kolumny;
            }
            uzycia.append({m.captured(1), r, m.captured(6)});
            ++razy[m.captured(6)];
        });
        QHash<QString, std::optional<QStringList>> listy;
        auto lista = [&](const QString &n) -> std::optional<QStringList> {
            const auto jest = listy.constFind(n);
            if (jest != listy.cend())
                return *jest;
            std::optional<QStringList> w;
            const QRegularExpression deklaracja(QStringLiteral(R"re((?<![\w$])var\s+%1\s*=\s*\[([^\[\]]*)\]\s*;)re")
                                                    .arg(QRegularExpression::escape(n)));
            const QRegularExpression nazwa(QStringLiteral(R"re((?<![\w$])%1(?![\w$]))re").arg(QRegularExpression::escape(n)));
            int wystapien = 0;
            for (auto it = nazwa.globalMatch(tekst); it.hasNext(); it.next())
                ++wystapien;
            const QRegularExpressionMatch d = deklaracja.match(tekst);
            if (d.hasMatch() && !nazwy.definicje.contains(n) && nazwy.przypisane.value(n) == 2 && wystapien == 1 + razy.value(n)
                && naZewnatrz(tekst, d.capturedStart()))
                w = listaNazw(d.captured(1));
            listy.insert(n, w);
            return w;
        };
        for (Uzycie &u : uzycia) {
            if (!u.lista.isEmpty()) {
                const std::optional<QStringList> kolumny = lista(u.lista);
                if (!kolumny)
                    continue;
                u.r.kolumny = *kolumny;
            }
            dodaj(u.funkcja, u.r);
        }
    }
    if (maSprawdzKlasyfikacje)
        kazdy(slownik, [&](const QRegularExpressionMatch &m) {
            RegulaBezSilnika r;
            r.ksztalt = RegulaBezSilnika::Ksztalt::Slownik;
            r.zrodlo = m.captured(2);
            r.poziom = jeden(m, 3);
            r.dochody = m.captured(5) == QLatin1String("true");
            dodaj(m.captured(1), r);
        });
    return wynik;
}

void Przebieg::wczytaj(db::DataSet &dane, const QStringList &nazwy)
{
    auto &kolumny = m_kolumny[&dane];
    QStringList nowe;
    for (const QString &nazwa : nazwy)
        if (!kolumny.count(nazwa) && !nowe.contains(nazwa))
            nowe << nazwa;
    if (nowe.isEmpty())
        return;
    // The rows as wiersze() reads them (a record being edited posted first).
    dane.checkBrowseMode();
    const int n = dane.recordCount();
    // `w[nazwa]` of a row of wiersze(): the last field of that upper-case name.
    std::vector<std::pair<int, std::vector<QVariant> *>> czytane;
    for (const QString &nazwa : std::as_const(nowe)) {
        const db::Field *pole = nullptr;
        for (const auto &f : dane.fieldList())
            if (f->fieldName().toUpper() == nazwa)
                pole = f.get();
        std::vector<QVariant> &k = kolumny[nazwa];
        k.resize(size_t(n));
        if (pole)
            czytane.emplace_back(pole->index(), &k);
    }
    // Every column wanted in one pass over the rows, read in place.
    for (int i = 0; i < n; ++i)
        for (auto &[pole, k] : czytane)
            (*k)[size_t(i)] = PoleDlaSkryptu(dane.rowValueRef(i, pole));
}

const std::vector<QVariant> &Przebieg::kolumna(db::DataSet &dane, const QString &nazwa)
{
    wczytaj(dane, {nazwa});
    return m_kolumny[&dane][nazwa];
}

const std::vector<QString> &Przebieg::kody(db::DataSet &dane, const QString &nazwa)
{
    auto &kody = m_kody[&dane];
    auto it = kody.find(nazwa);
    if (it != kody.end())
        return it->second;
    const std::vector<QVariant> &k = kolumna(dane, nazwa);
    std::vector<QString> t;
    t.reserve(k.size());
    for (const QVariant &v : k)
        t.push_back(przytnij(napis(v)));
    return kody[nazwa] = std::move(t);
}

namespace {
// A lookup's question as a key of the run's answers.
QString kluczPytania(const QString &zapytanie, const QVariantMap &p)
{
    QString k = zapytanie;
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        k += QChar(0x1f) + it.key() + u'=' + it.value().toString();
    return k;
}
} // namespace

const QSet<QString> *Przebieg::kodyZapytania(const QString &zapytanie, const QVariantMap &inne)
{
    const QString zbior = kluczPytania(zapytanie, inne);
    auto kody = m_zbiory.find(zbior);
    if (kody == m_zbiory.end())
        kody = m_zbiory.emplace(zbior, m_slowniki.wszystkie ? m_slowniki.wszystkie(zapytanie, inne) : std::nullopt).first;
    return kody->second.has_value() ? &*kody->second : nullptr;
}

bool Przebieg::znajduje(const QString &zapytanie, const QVariantMap &parametry, const QStringList &kluczKodu)
{
    const QString pytanie = kluczPytania(zapytanie, parametry);
    const auto znane = m_znane.constFind(pytanie);
    if (znane != m_znane.cend())
        return *znane;
    // The codes the lookup finds for the other parameters, read once: a code
    // stored just so is found; any other goes to the lookup itself (the
    // database compares by rules of its own).
    QVariantMap inne = parametry;
    QStringList kod;
    for (const QString &k : kluczKodu) {
        kod << parametry.value(k).toString();
        inne.remove(k);
    }
    const QSet<QString> *kody = kodyZapytania(zapytanie, inne);
    const bool odp = (kody && kody->contains(kod.join(u'/'))) || !m_slowniki.zapytaj(zapytanie, parametry).isEmpty();
    m_znane.insert(pytanie, odp);
    return odp;
}

const QHash<QString, double> &Przebieg::ile()
{
    if (!m_ileWczytane) {
        m_ileWczytane = true;
        for (const QVariant &v : m_slowniki.zapytaj(QStringLiteral("SlownikiKlasyfikacji"),
                                                    {{QStringLiteral("Data1"), m_slowniki.dzien}})) {
            const QVariantMap w = v.toMap();
            const double ile = w.value(QStringLiteral("ILE")).toDouble();
            m_ile.insert(napis(w.value(QStringLiteral("SLOWNIK"))), ile == ile ? ile : 0.0);
        }
    }
    return m_ile;
}

std::optional<double> SumaKlasyfikacji(db::DataSet &dane, const QString &kolumna)
{
    // `w[nazwa]` of a row of wiersze(): the last field of that upper-case name.
    const db::Field *kwoty = nullptr, *status = nullptr;
    for (const auto &f : dane.fieldList()) {
        const QString n = f->fieldName().toUpper();
        if (n == kolumna)
            kwoty = f.get();
        if (n == QLatin1String("STATUS"))
            status = f.get();
    }
    // The rows as wiersze() reads them (a record being edited posted first),
    // without moving through them.
    dane.checkBrowseMode();
    double s = 0.0;
    const int n = dane.recordCount();
    for (int i = 0; i < n; ++i) {
        if (status) {
            const QVariant &v = dane.rowValueRef(i, status->index());
            // (A code of one character is "1" only as itself.)
            const QString *kod = v.metaType().id() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
            if (kod && kod->size() == 1 ? kod->at(0) == u'1' : wierszSumy(PoleDlaSkryptu(v)))
                continue;
        }
        if (!kwoty)
            continue;
        const QVariant &v = dane.rowValueRef(i, kwoty->index());
        double x = 0.0;
        if (v.metaType().id() == QMetaType::Double) {
            x = *static_cast<const double *>(v.constData());
            if (x != x)
                x = 0.0;
        } else if (!liczba(PoleDlaSkryptu(v), x)) {
            return std::nullopt;
        }
        s += x;
    }
    return s;
}

bool SprawdzZapisane(const RegulaBezSilnika &r, const QVariant &idSpraw, Przebieg &przebieg, QList<QVariantMap> &wyniki)
{
    return r.ksztalt == RegulaBezSilnika::Ksztalt::SumyRozdzialow && sumyRozdzialow(r, idSpraw, przebieg, wyniki);
}

bool Sprawdz(const RegulaBezSilnika &r, db::DataSet &dane, const QVariant &idSpraw, Przebieg &przebieg,
             QList<QVariantMap> &wyniki)
{
    QList<QVariantMap> znalezione;
    bool ok = false;
    switch (r.ksztalt) {
    case RegulaBezSilnika::Ksztalt::SumaKolumn:
        ok = sumaKolumn(r, dane, idSpraw, przebieg, znalezione);
        break;
    case RegulaBezSilnika::Ksztalt::SumyGrup:
        ok = sumyGrup(r, dane, idSpraw, przebieg, znalezione);
        break;
    case RegulaBezSilnika::Ksztalt::KlasyfikacjaWiersza:
        ok = klasyfikacjaWiersza(dane, idSpraw, przebieg, znalezione);
        break;
    case RegulaBezSilnika::Ksztalt::Slownik:
        ok = slownik(r, dane, idSpraw, przebieg, znalezione);
        break;
    case RegulaBezSilnika::Ksztalt::SumyRozdzialow:
        ok = sumyRozdzialow(r, idSpraw, przebieg, znalezione);
        break;
    }
    if (ok)
        wyniki += znalezione;
    return ok;
}

} // namespace RegulyBezSilnika
