/*
 * Lays a template out into pages of elements placed in millimetres. przygotuj runs an Uklad, which
 * starts a new page for each sheet it prints and sends the sheet's body bands through drukujPasmo,
 * where page breaks are decided. Data bands run over the rows of their sets and call their detail
 * bands after each row, while m_wiersze tells the expressions which row is meant. The page count
 * is known only at the end, so texts carry a marker until then. A missing set or key column, or a
 * stopped progress callback, ends the layout with an exception.
 */
#include "platform/print/SilnikWydruku.h"

#include "platform/print/BladSzablonu.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/print/Wyrazenie.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace druk {

// Writes a number with spaces between thousands and a decimal comma: 1234567.5 with 2 places gives
// "1 234 567,50". RysowanieWydruku::rozmiescLiczbe breaks long numbers at these spaces.
QString formatujLiczbe(double v, int miejsc)
{
    const double mnoznik = std::pow(10.0, miejsc);
    double r = std::round(std::fabs(v) * mnoznik) / mnoznik;
    // The sign is decided after rounding, so -0.004 with two places reads "0,00" and not "-0,00".
    const bool ujemna = v < 0 && r != 0;
    QString cyfry = QString::number(r, 'f', miejsc);
    QString calkowite = cyfry, ulamek;
    const int kropka = cyfry.indexOf(QLatin1Char('.'));
    if (kropka >= 0) {
        calkowite = cyfry.left(kropka);
        ulamek = cyfry.mid(kropka + 1);
    }
    QString grupy;
    for (int i = 0; i < calkowite.size(); ++i) {
        // A space goes where the digits still to come are a multiple of three: in "1234567" at i =
        // 1 and i = 4, with 6 and 3 left.
        if (i > 0 && (calkowite.size() - i) % 3 == 0)
            grupy += QLatin1Char(' ');
        grupy += calkowite.at(i);
    }
    QString wynik = ujemna ? QStringLiteral("-") + grupy : grupy;
    if (!ulamek.isEmpty())
        wynik += QLatin1Char(',') + ulamek;
    return wynik;
}

void SilnikWydruku::ustawZbior(const QString &nazwa, ZbiorDanych zbior)
{
    // Names are kept in capitals and looked up the same way, so their case does not matter.
    m_zbiory.insert(nazwa.toUpper(), std::move(zbior));
}

const ZbiorDanych *SilnikWydruku::zbior(const QString &nazwa) const
{
    const auto it = m_zbiory.constFind(nazwa.toUpper());
    // The pointer leads to the set the engine holds, not to a copy; an unknown name gives nullptr.
    return it == m_zbiory.constEnd() ? nullptr : &it.value();
}

namespace {

// Stands for the page count until wykonaj replaces it; the control characters keep it apart from
// ordinary text. During the layout an expression that reads STRON gets this text, not a number.
const QString ZnacznikStron = QStringLiteral("\x01STRON\x01");

// A text of an object cut into literal parts and [expressions].
struct Kawalek {
    QString literal;
    // Null for a literal part; otherwise `literal` is empty and the value is worked out at each
    // printing.
    std::shared_ptr<Wyrazenie> wyrazenie;
};

// One run of the layout and, at the same time, the context its expressions are evaluated in, so
// they see the rows and the page as they stand at that moment. wykonaj moves the result out, so an
// object serves a single run.
class Uklad : public KontekstWyrazen {
public:
    Uklad(const SilnikWydruku &s, bool bezPodzialu) : m_s(s), m_sz(s.szablon()), m_bezPodzialu(bezPodzialu) {}

    PrzygotowanyWydruk wykonaj()
    {
        m_wynik.tytul = m_sz.tytul;
        m_wynik.orientacja = m_sz.orientacja;
        m_wynik.szerokosc = m_sz.szerokoscPapieru();
        m_wynik.wysokosc = m_sz.wysokoscPapieru();
        // The rows of the data bands' sets: about as many data rows as will be laid out.
        for (const StronaSzablonu &st : m_sz.strony)
            for (const PasmoSzablonu &p : st.pasma)
                if (st.widoczna && p.rodzaj == PasmoSzablonu::Rodzaj::Dane)
                    if (const ZbiorDanych *z = m_s.zbior(p.zbior))
                        m_wszystkie += p.biezacyRekord ? 1 : z->liczbaWierszy();
        for (const StronaSzablonu &st : m_sz.strony) {
            if (!st.widoczna || (!st.warunek.isEmpty() && !warunek(st.warunek)))
                continue;
            drukujStrone(st);
        }
        const QString liczba = QString::number(m_wynik.strony.size());
        for (StronaWydruku &s : m_wynik.strony)
            for (ElementWydruku &e : s.elementy)
                if (e.tekst.contains(ZnacznikStron))
                    e.tekst.replace(ZnacznikStron, liczba);
        // krok reports only every 64th row, so the full count is told here; an answer of false
        // still discards the finished layout.
        if (m_s.postep() && !m_s.postep()(m_wszystkie, m_wszystkie))
            throw EAbort();
        return std::move(m_wynik);
    }

    QVariant zmienna(const QString &nazwa) const override
    {
        // otworzStrone adds the page before it places anything, so this is the number, from 1, of
        // the page being filled.
        if (nazwa == QLatin1String("STRONA"))
            return m_wynik.strony.size();
        if (nazwa == QLatin1String("STRON"))
            return ZnacznikStron;
        QVariant v;
        if (m_s.obslugaZmiennych())
            m_s.obslugaZmiennych()(nazwa, v);
        return v;
    }
    const ZbiorDanych *zbior(const QString &nazwa) const override { return nazwaZbioru(nazwa).zbior; }
    int wierszZbioru(const QString &nazwa) const override
    {
        const NazwaZbioru &n = nazwaZbioru(nazwa);
        const auto it = m_wiersze.constFind(n.wielkimi);
        // The row being laid out goes before the set's own current row. Outside its band a set is
        // read at its own position, and an unknown set gives -1.
        if (it != m_wiersze.constEnd())
            return *it;
        return n.zbior ? n.zbior->biezacy() : -1;
    }

private:
    // A data set's name as the expressions write it: in capitals, and the set
    // (none when there is no such set), looked up once per spelling.
    struct NazwaZbioru {
        QString wielkimi;
        const ZbiorDanych *zbior = nullptr;
    };
    const NazwaZbioru &nazwaZbioru(const QString &nazwa) const
    {
        auto it = m_nazwyZbiorow.constFind(nazwa);
        if (it == m_nazwyZbiorow.constEnd())
            it = m_nazwyZbiorow.insert(nazwa, NazwaZbioru{nazwa.toUpper(), m_s.zbior(nazwa)});
        // The reference points into the hash and holds only until the next insertion, so callers
        // use it at once.
        return *it;
    }

    const SilnikWydruku &m_s;
    const Szablon &m_sz;
    bool m_bezPodzialu;
    PrzygotowanyWydruk m_wynik;
    // Set name in capitals -> the row being printed; drukujWiersz writes it and drukujDane removes
    // it after the last row.
    QHash<QString, int> m_wiersze;
    mutable QHash<QString, NazwaZbioru> m_nazwyZbiorow;
    QHash<QString, std::shared_ptr<Wyrazenie>> m_wyrazenia;
    QHash<QString, QVector<Kawalek>> m_teksty;
    QHash<QString, QHash<QString, QVector<int>>> m_grupy;   // detail set and key columns -> rows by key
    qint64 m_zrobione = 0, m_wszystkie = 0;                  // data rows laid out, of about so many
    const StronaSzablonu *m_strona = nullptr;
    // Table headers that otworzStrone places again on each further page, below the page headers.
    QVector<const PasmoSzablonu *> m_powtarzane;
    // Where the next band goes, in mm from the top; umiesc leaves it alone, so whoever places a
    // band in the body moves it on.
    double m_y = 0;
    bool m_otwarta = false;

    const Wyrazenie &wyrazenie(const QString &t)
    {
        auto it = m_wyrazenia.find(t);
        // Each text is parsed once. The expression lives behind a shared_ptr, so the reference
        // given out stays good when the hash grows.
        if (it == m_wyrazenia.end())
            it = m_wyrazenia.insert(t, std::make_shared<Wyrazenie>(t));
        return **it;
    }
    bool warunek(const QString &t) { return Wyrazenie::prawda(wyrazenie(t).oblicz(*this)); }

    const QVector<Kawalek> &kawalki(const QString &t)
    {
        auto it = m_teksty.find(t);
        if (it != m_teksty.end())
            return *it;
        QVector<Kawalek> k;
        for (const Wyrazenie::CzescTekstu &c : Wyrazenie::podzielTekst(t))
            k.push_back(c.wyrazenie ? Kawalek{{}, std::make_shared<Wyrazenie>(*c.wyrazenie)} : Kawalek{c.literal, nullptr});
        return *m_teksty.insert(t, k);
    }

    // Null gives an empty text, and dates read yyyy-MM-dd whatever the format, without the time.
    // The number formats come next; what they cannot read as a number falls through to the plain
    // rules below.
    static QString naTekst(const QVariant &v, ObiektSzablonu::Format f)
    {
        if (v.isNull())
            return {};
        const int typ = v.typeId();
        if (typ == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (typ == QMetaType::QDateTime)
            return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        const bool liczba = typ == QMetaType::Double || typ == QMetaType::Int || typ == QMetaType::LongLong
            || typ == QMetaType::Float || typ == QMetaType::UInt || typ == QMetaType::ULongLong;
        if (f != ObiektSzablonu::Format::Brak && f != ObiektSzablonu::Format::Data) {
            bool ok = liczba;
            double d = 0;
            if (liczba)
                d = v.toDouble();
            else {
                const QString t = v.toString().trimmed();
                if (t.isEmpty())
                    return {};
                d = t.toDouble(&ok);
            }
            if (ok)
                return formatujLiczbe(d, f == ObiektSzablonu::Format::Kwota0 ? 0 : 2);
        }
        if (typ == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
        if (typ == QMetaType::Double || typ == QMetaType::Float) {
            const double d = v.toDouble();
            // A whole value loses its decimals, so 3.0 reads "3" but 2.5 reads "2,50". The bound
            // keeps the value within the range of qint64.
            if (d == std::floor(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            return QString::number(d, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return v.toString();
    }

    QString tekstObiektu(const ObiektSzablonu &o)
    {
        QString wynik;
        // The format applies to the value of each expression, never to the literal text around it.
        for (const Kawalek &k : kawalki(o.tekst))
            wynik += k.wyrazenie ? naTekst(k.wyrazenie->oblicz(*this), o.format) : k.literal;
        return wynik;
    }

    double dol() const
    {
        if (m_bezPodzialu)
            return std::numeric_limits<double>::max();
        // The lowest edge for body bands. Page footers take their height here even when their
        // condition is false, so the limit is the same on all pages of a sheet.
        double d = m_sz.wysokoscPapieru() - m_sz.marginesDolny;
        for (const PasmoSzablonu &p : m_strona->pasma)
            if (p.rodzaj == PasmoSzablonu::Rodzaj::StopkaStrony)
                d -= p.wysokosc;
        return d;
    }

    // Places a band's objects on the last page with the band's top at `y`. It checks the objects'
    // conditions but not the band's own, nor whether the band fits; the callers see to both.
    void umiesc(const PasmoSzablonu &p, double y)
    {
        StronaWydruku &s = m_wynik.strony.last();
        for (const ObiektSzablonu &o : p.obiekty) {
            if (!o.warunek.isEmpty() && !warunek(o.warunek))
                continue;
            ElementWydruku e;
            e.rodzaj = o.rodzaj == ObiektSzablonu::Rodzaj::Linia ? ElementWydruku::Rodzaj::Linia
                                                                  : ElementWydruku::Rodzaj::Tekst;
            e.prostokat = QRectF(m_sz.marginesLewy + o.x, y + o.y, o.w, o.h);
            if (e.rodzaj == ElementWydruku::Rodzaj::Tekst)
                e.tekst = tekstObiektu(o);
            e.czcionka = m_sz.czcionka;
            e.rozmiar = o.rozmiarCzcionki > 0 ? o.rozmiarCzcionki : m_sz.rozmiarCzcionki;
            e.pogrubiony = o.pogrubiony;
            e.kursywa = o.kursywa;
            e.zawijaj = o.zawijaj;
            e.tlo = o.tlo;
            e.wyrownanie = o.wyrownanie;
            e.ramka = o.ramka;
            e.gruboscLinii = o.gruboscLinii;
            // Sizing comes after the text, font and box are set, as rozmiescLiczbe measures all
            // three and may change the size and the line break.
            e.liczba = e.rodzaj == ElementWydruku::Rodzaj::Tekst
                && (o.format == ObiektSzablonu::Format::Kwota || o.format == ObiektSzablonu::Format::Kwota0
                    || o.format == ObiektSzablonu::Format::Procent);
            // A number too wide for its box is printed whole in a smaller
            // font, or on two lines of its box where one would be too small.
            if (e.liczba && !e.tekst.isEmpty())
                RysowanieWydruku::rozmiescLiczbe(e);
            s.elementy.push_back(std::move(e));
        }
    }

    void otworzStrone()
    {
        // The page must exist before any band is placed: umiesc writes to the last page, and
        // STRONA counts it.
        m_wynik.strony.push_back({});
        m_otwarta = true;
        m_y = m_bezPodzialu ? 0 : m_sz.marginesGorny;
        if (m_bezPodzialu)
            return;
        for (const PasmoSzablonu &p : m_strona->pasma)
            if (p.rodzaj == PasmoSzablonu::Rodzaj::NaglowekStrony && (p.warunek.isEmpty() || warunek(p.warunek))) {
                umiesc(p, m_y);
                m_y += p.wysokosc;
            }
        for (const PasmoSzablonu *p : m_powtarzane) {
            umiesc(*p, m_y);
            m_y += p->wysokosc;
        }
    }

    void zamknijStrone()
    {
        if (!m_otwarta)
            return;
        // Cleared at once, so closing a page again places no second set of footers.
        m_otwarta = false;
        if (m_bezPodzialu)
            return;
        // Footers are stacked downwards from the limit; one whose condition is false lets the next
        // move up.
        double y = dol();
        for (const PasmoSzablonu &p : m_strona->pasma)
            if (p.rodzaj == PasmoSzablonu::Rodzaj::StopkaStrony && (p.warunek.isEmpty() || warunek(p.warunek))) {
                umiesc(p, y);
                y += p.wysokosc;
            }
    }

    void drukujPasmo(const PasmoSzablonu &p)
    {
        if (!p.warunek.isEmpty() && !warunek(p.warunek))
            return;
        // The small tolerance keeps a band that fills the page exactly from breaking on a rounding
        // error. With the limit at 279 mm, a band 5 mm high still fits at 274 and breaks at 275.
        // The page bands placed by the break already read the row that caused it.
        if (m_y + p.wysokosc > dol() + 1e-9 && !pustaStrona()) {
            zamknijStrone();
            otworzStrone();
        }
        umiesc(p, m_y);
        m_y += p.wysokosc;
    }

    // Nothing but page headers printed yet: a band too tall for a page goes
    // onto it anyway rather than forever onto the next.
    bool pustaStrona() const
    {
        double y = m_sz.marginesGorny;
        for (const PasmoSzablonu &p : m_strona->pasma)
            if (p.rodzaj == PasmoSzablonu::Rodzaj::NaglowekStrony)
                y += p.wysokosc;
        for (const PasmoSzablonu *p : m_powtarzane)
            y += p->wysokosc;
        // Repeated table headers count as page headers here, so a tall band right below one stays
        // on that page.
        return m_y <= y + 1e-9;
    }

    const ZbiorDanych &wymaganyZbior(const QString &nazwa) const
    {
        const ZbiorDanych *z = m_s.zbior(nazwa);
        if (!z)
            throw EBladSzablonu(QStringLiteral("Brak zbioru danych %1").arg(nazwa));
        return *z;
    }

    // The band over the rows `wiersze` of its data set (ascending; null: every
    // row), or over its current row when that is one of them.
    void drukujDane(const PasmoSzablonu &p, const QVector<int> *wiersze)
    {
        const ZbiorDanych &z = wymaganyZbior(p.zbior);
        const QString klucz = p.zbior.toUpper();
        if (p.biezacyRekord) {
            const int b = z.biezacy();
            // The binary search relies on ascending rows, which grupySzczegolow provides by adding
            // them in order.
            if (b >= 0 && b < z.liczbaWierszy() && (!wiersze || std::binary_search(wiersze->cbegin(), wiersze->cend(), b)))
                drukujWiersz(p, z, klucz, b);
        } else if (wiersze) {
            for (const int r : *wiersze)
                drukujWiersz(p, z, klucz, r);
        } else {
            for (int r = 0; r < z.liczbaWierszy(); ++r)
                drukujWiersz(p, z, klucz, r);
        }
        // From here on bands such as a summary read the set at its own current row again.
        m_wiersze.remove(klucz);
    }

    // The row is recorded before the band is printed, as conditions and texts read it. Detail
    // bands are found by the set's name and follow in template order; they run even when this
    // band's own condition kept it from printing.
    void drukujWiersz(const PasmoSzablonu &p, const ZbiorDanych &z, const QString &klucz, int r)
    {
        krok();
        m_wiersze.insert(klucz, r);
        drukujPasmo(p);
        for (const PasmoSzablonu &d : m_strona->pasma)
            if (d.rodzaj == PasmoSzablonu::Rodzaj::Dane && d.master.compare(p.zbior, Qt::CaseInsensitive) == 0)
                drukujSzczegoly(d, z, r);
    }

    // The detail rows of a master row: those whose key columns read as the
    // master row's do, found in the detail set's rows grouped by their key
    // once per layout. A band condition that does not read the detail set
    // is the same for each of its rows while none of them prints: false, the
    // rows are not visited.
    void drukujSzczegoly(const PasmoSzablonu &d, const ZbiorDanych &master, int wierszMastera)
    {
        const ZbiorDanych &z = wymaganyZbior(d.zbior);
        QVector<int> km, kd;
        for (const QString &k : d.klucz) {
            // A key column has the same name in both sets, though its position may differ. With no
            // key columns every detail row belongs to each master row.
            km << master.kolumna(k);
            kd << z.kolumna(k);
            if (km.last() < 0 || kd.last() < 0)
                throw EBladSzablonu(QStringLiteral("Brak pola klucza %1 w %2 lub %3").arg(k, d.master, d.zbior));
        }
        const QHash<QString, QVector<int>> &grupy = grupySzczegolow(d, z, kd);
        // Keys are compared as text, so a number 7 in one set matches the text "7" in the other.
        const auto it = grupy.constFind(kluczWiersza(master.wiersz(wierszMastera), km));
        if (it == grupy.constEnd())
            return;
        if (!d.warunek.isEmpty() && !d.warunek.contains(d.zbior, Qt::CaseInsensitive) && !warunek(d.warunek))
            return;
        // Deeper details may add to m_grupy meanwhile; the row list lies in the inner hash's own
        // storage and stays put.
        drukujDane(d, &*it);
    }

    // The values of key columns as one text: each value's text, several of
    // them each preceded by its length.
    static QString kluczWiersza(const QVector<QVariant> &w, const QVector<int> &kolumny)
    {
        if (kolumny.size() == 1)
            return w.at(kolumny.first()).toString();
        QString k;
        for (const int c : kolumny) {
            const QString t = w.at(c).toString();
            // The lengths keep different keys apart: "ab", "c" gives "2:ab1:c" and "a", "bc" gives
            // "1:a2:bc", where plain joining would make both "abc".
            k += QString::number(t.size()) + QLatin1Char(':') + t;
        }
        return k;
    }

    // The rows of a detail set by the text of their key columns (rows in order).
    const QHash<QString, QVector<int>> &grupySzczegolow(const PasmoSzablonu &d, const ZbiorDanych &z, const QVector<int> &kolumny)
    {
        // The name holds the set and its column numbers, such as "SET|0|2", so bands that share
        // both use one grouping. The rows are read once, so the set must not change during the
        // layout.
        QString nazwa = d.zbior.toUpper();
        for (const int c : kolumny)
            nazwa += QLatin1Char('|') + QString::number(c);
        auto it = m_grupy.find(nazwa);
        if (it != m_grupy.end())
            return *it;
        QHash<QString, QVector<int>> grupy;
        for (int r = 0; r < z.liczbaWierszy(); ++r)
            grupy[kluczWiersza(z.wiersz(r), kolumny)].push_back(r);
        return *m_grupy.insert(nazwa, std::move(grupy));
    }

    // One more data row laid out: the progress told now and then; stopped, the layout ends.
    void krok()
    {
        const SilnikWydruku::Postep &postep = m_s.postep();
        if (!postep || ++m_zrobione % 64 != 0)
            return;
        // The total is an estimate and detail rows may be laid out more than once, so the count is
        // capped to keep progress from passing the end.
        if (!postep(std::min(m_zrobione, m_wszystkie), m_wszystkie))
            throw EAbort();
    }

    void drukujStrone(const StronaSzablonu &st)
    {
        // The sheet is set first, because opening a page and finding its limit both read its
        // bands.
        m_strona = &st;
        m_powtarzane.clear();
        otworzStrone();
        for (const PasmoSzablonu &p : st.pasma) {
            switch (p.rodzaj) {
            case PasmoSzablonu::Rodzaj::NaglowekStrony:
            case PasmoSzablonu::Rodzaj::StopkaStrony:
                break;
            case PasmoSzablonu::Rodzaj::NaglowekTabeli:
                // Printed before it joins the repeated ones; the other way round, a page break at
                // this band would place it twice.
                drukujPasmo(p);
                if (p.powtarzaj && !m_bezPodzialu)
                    m_powtarzane.push_back(&p);
                break;
            case PasmoSzablonu::Rodzaj::Dane:
                // A band with a master is left to drukujWiersz, which prints it under the rows of
                // that master.
                if (p.master.isEmpty())
                    drukujDane(p, nullptr);
                break;
            case PasmoSzablonu::Rodzaj::Tytul:
            case PasmoSzablonu::Rodzaj::Podsumowanie:
                // Cleared before printing, so a title or summary that moves to a new page does not
                // bring the table header along.
                m_powtarzane.clear();
                drukujPasmo(p);
                break;
            }
        }
        zamknijStrone();
    }
};

} // namespace

PrzygotowanyWydruk SilnikWydruku::przygotuj() const
{
    // Each call starts with empty caches and row positions; the engine is only referred to, so it
    // must outlive the run.
    return Uklad(*this, m_bezPodzialu).wykonaj();
}

} // namespace druk
