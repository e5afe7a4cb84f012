#include "import/xml/TdtmUnArchXJB.h"

#include "core/schema/SchemaCatalogue.h"
#include "import/buffer/BuforImportu.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace import {

namespace {

bool pusta(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The report elements of this layout: type code and data tables (a
// "Pozycje" names its table; one without a name goes to the first).
struct RodzajRaportu {
    const char *element;
    const char *typ;
    const char *tabela;   // the tables, separated by ","
};
constexpr RodzajRaportu kRaporty[] = {
    {"Rb-28s", "W", "JBW2"}, {"Rb-27s", "D", "JBD2"},
    // position lists and Rb-27ZZ, as the export wizard writes them
    {"Rb-N", "N", "JBN21,JBN21B,JBN2"}, {"Rb-ZN", "ZN", "JBZN2"}, {"F-Zzf", "FJ", "JBFJ"}, {"Rb-WS", "WS", "JBWS"},
    {"Rb-27ZZ", "RBZZ", "JBRBZZ,JBRBZZDU"}};

} // namespace

bool StaryFormatGlowy(const QByteArray &glowa)
{
    const QByteArray g = glowa.left(kGlowaPaczki);
    const qsizetype i = g.indexOf("<Rok>");
    return i >= 0 && g.mid(i + 5 + 2, 6) == "</Rok>";
}

bool StaryFormatPaczki(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return StaryFormatGlowy(f.read(kGlowaPaczki));
}

TdtmUnArchXJB::TdtmUnArchXJB(db::Database &bufor, int bufId) : m_bufor(bufor), m_bufId(bufId), m_tabele(bufor) {}

void TdtmUnArchXJB::blad(const ElementXml *e, const QString &opis) const
{
    throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis));
}

void TdtmUnArchXJB::zdarzenie(const QString &typ, const QString &opis, const ElementXml *e)
{
    m_zdarzenia.append({typ, 0, QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis)});
}

const db::schema::TableDef &TdtmUnArchXJB::opis(const QString &t)
{
    return m_tabele.opis(t);
}

bool TdtmUnArchXJB::WczytajPlikXml(const QString &plikPodany, const QString &folder)
{
    m_rok.clear();
    m_okres.clear();
    m_jednostki.clear();
    m_naglowki.clear();
    m_blad.clear();
    m_zdarzenia.clear();
    const QString sciezka = folder.isEmpty() ? plikPodany : QDir(folder).filePath(plikPodany);
    m_plik = QFileInfo(sciezka).fileName();
    try {
        // Every package starts from this workstation's empty buffer, also
        // one that turns out unreadable.
        CzyscBufor(m_bufor, m_bufId);
        const DokumentXml dok = CzytajPlik(sciezka);
        const bool paczka = dok.korzen->nazwa == QLatin1String("PaczkaSprawozdan")
                            && dok.wezlyGlowne.indexOf(dok.korzen->nazwa) <= 1;
        if (!paczka) {
            m_blad = QStringLiteral("Plik %1 nie jest paczką sprawozdań (brak elementu \"PaczkaSprawozdan\").").arg(m_plik);
            return false;
        }
        TransakcjaSprawozdan t(&m_bufor);
        const ElementXml &p = *dok.korzen;
        const ElementXml *elementOkresu = nullptr;
        for (const ElementXml *d : p.dzieci()) {
            if (d->nazwa != QLatin1String("Okres"))
                continue;
            elementOkresu = d;
            for (const ElementXml *o : d->dzieci()) {
                if (o->nazwa == QLatin1String("Okres"))
                    m_okres = o->tekst().trimmed();
                else if (o->nazwa == QLatin1String("Rok"))
                    m_rok = o->tekst().trimmed();
            }
        }
        const ElementXml *jednostki = p.ostatnieDziecko();
        if (jednostki && jednostki->nazwa == QLatin1String("Jednostki")) {
            bool cyfry = m_rok.size() == 2;
            for (const QChar c : m_rok)
                cyfry = cyfry && c.isDigit();
            if (!cyfry || !DataKoncaOkresu(m_rok, m_okres).isValid())
                blad(elementOkresu ? elementOkresu : &p,
                     QStringLiteral("paczka nie podaje poprawnego okresu sprawozdawczego (\"Rok\" \"%1\", \"Okres\" \"%2\").")
                         .arg(m_rok, m_okres));
            for (const ElementXml *j : jednostki->dzieci()) {
                if (j->nazwa == QLatin1String("Jednostka"))
                    WczytajJednostke(*j);
                else
                    zdarzenie(QString(), QStringLiteral("element \"%1\" w \"Jednostki\" został pominięty.").arg(j->nazwa), j);
            }
        } else {
            for (const ElementXml *d : p.dzieci())
                if (d->nazwa == QLatin1String("Jednostki"))
                    zdarzenie(QString(),
                              QStringLiteral("jednostki nie zostały wczytane: \"Jednostki\" nie jest ostatnim elementem paczki."), d);
        }
        t.zatwierdz();
        return true;
    } catch (const Exception &e) {
        m_blad = e.message();
        if (!m_blad.contains(m_plik))
            m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, m_blad);
    } catch (const std::exception &e) {
        m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, QString::fromLocal8Bit(e.what()));
    }
    m_jednostki.clear();
    m_naglowki.clear();
    return false;
}

void TdtmUnArchXJB::WczytajJednostke(const ElementXml &jednostka)
{
    // The unit's row comes first wherever its "Naglowek" stands: its reports
    // carry its identifier.
    const ElementXml *naglowek = nullptr;
    for (const ElementXml *d : jednostka.dzieci()) {
        if (d->nazwa != QLatin1String("Naglowek"))
            continue;
        if (naglowek)
            zdarzenie(QString(), QStringLiteral("drugi nagłówek jednostki został pominięty."), d);
        else
            naglowek = d;
    }
    if (!naglowek) {
        zdarzenie(QString(), QStringLiteral("jednostka bez nagłówka: jej sprawozdania nie zostały wczytane."), &jednostka);
        return;
    }
    const int idJb = ZapiszJednostke(*naglowek);
    for (const ElementXml *d : jednostka.dzieci())
        if (d->nazwa == QLatin1String("Sprawozdania"))
            WczytajSprawozdania(*d, idJb);
}

int TdtmUnArchXJB::ZapiszJednostke(const ElementXml &naglowek)
{
    Wiersz w{QStringLiteral("BUF_JBOBS"), {}};
    PrzepiszWprost(naglowek, w, QStringLiteral("ID_JB"));
    okresZgodny(w, QStringLiteral("OKRES"), naglowek);
    for (const char *k : {"OKRES2", "ID_JST"})
        if (pusta(w.wartosci.value(QLatin1String(k))))
            w.wartosci.insert(QLatin1String(k), 0);
    // The same unit twice in one package keeps one row and one identifier.
    SqlSprawozdan::Parametry klucz;
    QString warunek;
    for (const char *k : {"ROK", "OKRES", "WK", "PK", "GK", "GT", "PT", "REGON", "REGON_2"}) {
        const QString n = QLatin1String(k);
        warunek += QStringLiteral("COALESCE(%1, '')=COALESCE(CAST(:%1 AS VARCHAR(20)), '') AND ").arg(n);
        klucz << QPair<QString, QVariant>(n, w.wartosci.value(n).toString());
    }
    klucz << QPair<QString, QVariant>(QStringLiteral("BUF_ID"), m_bufId);
    const QVariant jest = SqlSprawozdan::wartosc(
        m_bufor, QStringLiteral("SELECT ID_JB FROM BUF_JBOBS WHERE %1BUF_ID=:BUF_ID ORDER BY ID_JB DESC").arg(warunek), klucz);
    if (!pusta(jest)) {
        zdarzenie(QString(), QStringLiteral("ta sama jednostka występuje w paczce drugi raz; jej sprawozdania wczytano do tej samej jednostki."),
                  &naglowek);
        return jest.toInt();
    }
    const int najnizszy = SqlSprawozdan::wartosc(m_bufor, QStringLiteral("SELECT MIN(ID_JB) FROM BUF_JBOBS WHERE BUF_ID=:BUF_ID"),
                                                 {{QStringLiteral("BUF_ID"), m_bufId}})
                              .toInt();
    const int idJb = qMin(najnizszy, 0) - 1;
    w.wartosci.insert(QStringLiteral("ID_JB"), idJb);
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    wstaw(naglowek, w);
    m_jednostki << idJb;
    return idJb;
}

void TdtmUnArchXJB::WczytajSprawozdania(const ElementXml &sprawozdania, int idJb)
{
    for (const ElementXml *r : sprawozdania.dzieci()) {
        const RodzajRaportu *rodzaj = nullptr;
        for (const RodzajRaportu &k : kRaporty)
            if (r->nazwa == QLatin1String(k.element))
                rodzaj = &k;
        if (!rodzaj) {
            zdarzenie(QString(), QStringLiteral("sprawozdanie \"%1\" nie zostało wczytane (nieznany element).").arg(r->nazwa), r);
            continue;
        }
        const QString typ = QLatin1String(rodzaj->typ);
        const QStringList tabeleRaportu = QString::fromLatin1(rodzaj->tabela).split(u',');
        int idSpraw = 0;
        for (const ElementXml *d : r->dzieci()) {
            if (d->nazwa == QLatin1String("Naglowek")) {
                if (idSpraw)
                    zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(r->nazwa), d);
                else
                    idSpraw = ZapiszNaglowek(*d, typ, idJb);
            } else if (d->nazwa == QLatin1String("Pozycje")) {
                if (!idSpraw) {
                    zdarzenie(typ, QStringLiteral("pozycje sprawozdania \"%1\" przed jego nagłówkiem zostały odrzucone.").arg(r->nazwa), d);
                    continue;
                }
                const QString nazwaTabeli = d->atrybut(QStringLiteral("tabela")).trimmed();
                QString tabelaGlowna = tabeleRaportu.first();
                for (const QString &t : tabeleRaportu)
                    if (nazwaTabeli.compare(t, Qt::CaseInsensitive) == 0)
                        tabelaGlowna = t;
                const QString tabela = QStringLiteral("BUF_") + tabelaGlowna;
                if (!nazwaTabeli.isEmpty() && nazwaTabeli.compare(tabelaGlowna, Qt::CaseInsensitive) != 0) {
                    zdarzenie(typ, QStringLiteral("pozycje tabeli \"%1\" nie należą do sprawozdania \"%2\"; odrzucono je.")
                                       .arg(nazwaTabeli, r->nazwa),
                              d);
                    continue;
                }
                for (const ElementXml *p : d->dzieci()) {
                    if (p->nazwa != QLatin1String("Pozycja"))
                        continue;
                    Wiersz w{tabela, {}};
                    PrzepiszWprost(*p, w, QStringLiteral("IDD"));
                    okresZgodny(w, QStringLiteral("KWARTAL"), *p);
                    w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
                    w.wartosci.insert(QStringLiteral("ID_JB"), idJb);
                    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                    wstaw(*p, w);
                }
            }
        }
        if (!idSpraw)
            zdarzenie(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(r->nazwa), r);
    }
}

int TdtmUnArchXJB::ZapiszNaglowek(const ElementXml &naglowek, const QString &typ, int idJb)
{
    Wiersz w{QStringLiteral("BUF_JBSPRAWOZD"), {}};
    PrzepiszWprost(naglowek, w, QStringLiteral("IDSPRAW"));
    okresZgodny(w, QStringLiteral("OKRES"), naglowek);
    w.wartosci.insert(QStringLiteral("TYPSPR"), typ);
    w.wartosci.insert(QStringLiteral("ID_JB"), idJb);
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    for (const char *k : {"OKRES2", "ID_JST", "PODTYP", "CZAST", "WERSJA"})
        if (pusta(w.wartosci.value(QLatin1String(k))))
            w.wartosci.insert(QLatin1String(k), 0);
    // The same report twice (one unit, type, part and version) is told
    // plainly rather than by the buffer's key.
    SqlSprawozdan::Parametry klucz;
    QString warunek;
    for (const char *k : {"ROK", "OKRES", "OKRES2", "ID_JST", "ID_JB", "TYPSPR", "PODTYP", "CZAST", "WERSJA"}) {
        const QString n = QLatin1String(k);
        warunek += QStringLiteral("%1=:%1 AND ").arg(n);
        klucz << QPair<QString, QVariant>(n, w.wartosci.value(n));
    }
    klucz << QPair<QString, QVariant>(QStringLiteral("BUF_ID"), m_bufId);
    if (SqlSprawozdan::wartosc(m_bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE %1BUF_ID=:BUF_ID").arg(warunek), klucz)
            .toInt())
        blad(&naglowek, QStringLiteral("sprawozdanie typu %1 (część %2, wersja %3) tej jednostki za ten okres jest w paczce drugi raz.")
                            .arg(typ, w.wartosci.value(QStringLiteral("CZAST")).toString(),
                                 w.wartosci.value(QStringLiteral("WERSJA")).toString()));
    // The header's identifier is the one the generator gives: its rows are
    // written with it (two units' reports of one type stay apart).
    const int id = wstaw(naglowek, w, QStringLiteral("IDSPRAW"));
    m_naglowki << id;
    return id;
}

void TdtmUnArchXJB::okresZgodny(Wiersz &w, const QString &kolumnaOkresu, const ElementXml &element)
{
    const auto &def = opis(w.tabela);
    for (const auto &[kolumna, wartosc] : {std::pair{QStringLiteral("ROK"), m_rok}, std::pair{kolumnaOkresu, m_okres}}) {
        if (!def.column(kolumna))
            continue;
        const QVariant v = w.wartosci.value(kolumna);
        if (pusta(v))
            w.wartosci.insert(kolumna, wartosc);
        else if (v.toString().trimmed() != wartosc)
            blad(&element, QStringLiteral("%1 \"%2\" nie zgadza się z okresem paczki (rok \"%3\", okres \"%4\").")
                               .arg(kolumna, v.toString().trimmed(), m_rok, m_okres));
    }
}

void TdtmUnArchXJB::PrzepiszWprost(const ElementXml &element, Wiersz &w, const QString &pominiety)
{
    const auto &def = opis(w.tabela);
    for (const ElementXml *d : element.dzieci()) {
        if (d->nazwa == pominiety || d->nazwa.compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0)
            continue;
        const auto *c = def.column(d->nazwa);
        if (!c)
            continue;
        if (const auto v = WartoscKolumny(*d, *c, m_plik))
            w.wartosci.insert(c->name, *v);
    }
}

int TdtmUnArchXJB::wstaw(const ElementXml &element, const Wiersz &w, const QString &kluczGeneratora)
{
    // A row the database refuses is told with the line of the element it came from.
    try {
        return wstaw(w, kluczGeneratora);
    } catch (const EBladPaczki &) {
        throw;
    } catch (const Exception &e) {
        blad(&element, QStringLiteral("wiersz tabeli %1 nie został zapisany: %2").arg(w.tabela, e.message()));
    }
}

int TdtmUnArchXJB::wstaw(const Wiersz &w, const QString &kluczGeneratora)
{
    return m_tabele.wstaw(w, kluczGeneratora);
}

} // namespace import
