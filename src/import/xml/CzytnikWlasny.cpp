// The program's own report element (the one it signs and the export wizard
// writes), read by its columns for every type, in either layout, and the
// check that a signed one is what its rows stored give again.
#include "import/xml/TdtmImport.h"

#include "dispatch/PaczkaXml.h"
#include "import/bufor/KluczJednostki.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "reports/framework/SqlSprawozdan.h"

#include <QBuffer>

namespace import {

namespace {

const ElementXml *naglowekElementu(const ElementXml &raport)
{
    for (const ElementXml *d : raport.dzieci())
        if (d->nazwa == QLatin1String("Naglowek"))
            return d;
    return nullptr;
}

QString tekstDziecka(const ElementXml &e, const QString &kolumna)
{
    for (const ElementXml *d : e.dzieci())
        if (d->nazwa.compare(kolumna, Qt::CaseInsensitive) == 0)
            return d->tekst().trimmed();
    return {};
}

// The part of a report signed in parts an element's id names ("-D" of
// "Sprawozdanie-12-D"); empty for a whole report.
QString czescElementu(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString id = raport.atrybut(QStringLiteral("Id"));
    for (const QString &c : o.czesciPodpisu)
        if (id.endsWith(QLatin1Char('-') + c))
            return c;
    return {};
}

} // namespace

bool KsztaltWlasny(const ElementXml &raport)
{
    const ElementXml *n = naglowekElementu(raport);
    return n && !n->atrybut(QStringLiteral("tabela")).trimmed().isEmpty();
}

TypRaportuPaczki TypElementuWlasnego(const ElementXml &raport, const QString &rok, const QString &okres)
{
    const ElementXml *n = naglowekElementu(raport);
    const QString kod = n ? tekstDziecka(*n, QStringLiteral("TYPSPR")) : QString();
    if (kod.isEmpty())
        return TypRaportuElementu(raport.nazwa);
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod, DataKoncaOkresu(rok, okres));
    if (o && wysylka::TdtmArchX::ElementSprawozdania(kod) == raport.nazwa)
        return {o, kod};
    const TypRaportuPaczki zNazwy = TypRaportuElementu(raport.nazwa);
    if (zNazwy.opis && zNazwy.kod == kod)
        return zNazwy;
    return {};
}

QStringList TabeleElementuWlasnego(const OpisTypuSprawozdania &o, const QString &kod, const QString &rok, const QString &okres)
{
    QStringList t = wysylka::TdtmArchX::TabeleXml(kod, rok, okres);
    for (const QString &p : o.paczka.tabele)
        if (!t.contains(p))
            t << p;
    return t;
}

void TdtmImport::UstawJednostke(int idJb, int idJst, const QVariantMap &jednostka)
{
    const auto wartosc = [&](const char *k) { return jednostka.value(QLatin1String(k)).toString().trimmed(); };
    m_idJb = idJb;
    m_idJst = idJst;
    m_regon2 = import::Regon2(wartosc("REGON_2"));
    m_regon = wartosc("REGON").leftJustified(9, QLatin1Char(' ')) + m_regon2;
    m_wk = wartosc("WK");
    m_pk = wartosc("PK");
    m_gk = wartosc("GK");
    m_gt = wartosc("GT");
    m_pt = wartosc("PT");
}

void TdtmImport::SprawdzNaglowekWlasny(const ElementXml &raport, const ElementXml &naglowek)
{
    const auto &def = opis(tabela(QStringLiteral("SPRAWOZD")));
    for (const ElementXml *d : naglowek.dzieci()) {
        const QString n = d->nazwa.toUpper();
        const QString t = d->tekst().trimmed();
        if (n == QLatin1String("TYP1"))
            continue;   // the names of the wizard's list
        if (!def.column(n))
            blad(d, QStringLiteral("element „%1” nagłówka sprawozdania „%2” nie jest kolumną nagłówka; sprawozdanie nie może być "
                                   "wczytane w całości, więc paczka została odrzucona.")
                        .arg(d->nazwa, raport.nazwa));
        if ((n == QLatin1String("ROK") && !t.isEmpty() && t != m_rok && t != QStringLiteral("20") + m_rok)
            || (n == QLatin1String("OKRES") && !t.isEmpty() && t != m_okres))
            blad(d, QStringLiteral("%1 \"%2\" nagłówka sprawozdania „%3” nie zgadza się z okresem paczki (rok \"20%4\", okres \"%5\").")
                        .arg(n, t, raport.nazwa, m_rok, m_okres));
    }
}

int TdtmImport::WczytajRaportWlasny(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &kod)
{
    const QStringList tabele = TabeleElementuWlasnego(o, kod, m_rok, m_okres);
    QStringList tabeleBufora;
    for (const QString &t : tabele)
        tabeleBufora << tabelaWierszy(t);
    if (tabele.isEmpty() || !tabeleRaportu(raport, kod, tabeleBufora))
        return 0;
    const bool wgPlanu = !o.polaPlanu.isEmpty();
    const QString czesc = czescElementu(raport, o);
    // The columns the rows hold for their plan, whatever their names say.
    QStringList kolumnyPlanu;
    for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu)
        kolumnyPlanu << p.pole.toUpper();
    if (!o.nazwaPlanu.klucz.isEmpty())
        kolumnyPlanu << o.nazwaPlanu.klucz.toUpper();
    int idSpraw = 0;
    bool dolaczony = false;
    for (const ElementXml *d : raport.dzieci()) {
        if (d->nazwa == QLatin1String("Naglowek")) {
            if (idSpraw) {
                zdarzenie(kod, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), d);
                continue;
            }
            SprawdzNaglowekWlasny(raport, *d);
            // The second part of a report signed in parts carries the same
            // header as the first: its rows join the report the first began.
            const QString klucz = QStringLiteral("%1|%2|%3").arg(m_idJb).arg(kod, tekstDziecka(*d, QStringLiteral("IDSPRAW")));
            if (!czesc.isEmpty() && m_czesciRaportow.contains(klucz)) {
                idSpraw = m_czesciRaportow.value(klucz);
                dolaczony = true;
                continue;
            }
            bool ok = true;
            const QString cz = tekstDziecka(*d, QStringLiteral("CZAST"));
            const int czast = cz.isEmpty() ? 0 : cz.toInt(&ok);
            if (!ok)
                blad(d, QStringLiteral("część sprawozdania \"%1\" nie jest liczbą całkowitą.").arg(cz));
            idSpraw = ZapiszNaglowek(*d, kod, czast, wgPlanu);
            if (!czesc.isEmpty())
                m_czesciRaportow.insert(klucz, idSpraw);
            continue;
        }
        if (d->nazwa != QLatin1String("Pozycje"))
            blad(d, QStringLiteral("element „%1” sprawozdania „%2” nie jest ani jego nagłówkiem, ani pozycjami; sprawozdanie nie może "
                                   "być wczytane w całości, więc paczka została odrzucona.")
                        .arg(d->nazwa, raport.nazwa));
        if (!idSpraw) {
            zdarzenie(kod, QStringLiteral("pozycje sprawozdania \"%1\" przed jego nagłówkiem zostały odrzucone.").arg(raport.nazwa), d);
            continue;
        }
        const QString nazwaTabeli = d->atrybut(QStringLiteral("tabela")).trimmed();
        QString tabelaRaportu;
        for (const QString &t : tabele)
            if (t.compare(nazwaTabeli, Qt::CaseInsensitive) == 0)
                tabelaRaportu = t;
        if (tabelaRaportu.isEmpty())
            blad(d, QStringLiteral("pozycje tabeli \"%1\" nie należą do sprawozdania \"%2\" (jego tabele: %3); paczka została odrzucona.")
                        .arg(nazwaTabeli, raport.nazwa, tabele.join(QStringLiteral(", "))));
        const QString dane = tabelaWierszy(tabelaRaportu);
        // A table of no report (the balance positions the rows name): its
        // rows keep their key, and a position shared by every unit (ID_JB 0)
        // stays shared; one the buffer holds already is not written twice.
        const bool pozycje = !opis(dane).column(QStringLiteral("IDSPRAW"));
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                blad(p, QStringLiteral("element „%1” w pozycjach sprawozdania „%2” nie jest pozycją; sprawozdanie nie może być wczytane "
                                       "w całości, więc paczka została odrzucona.")
                            .arg(p->nazwa, raport.nazwa));
            Wiersz w{dane, {}};
            w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
            PrzepiszKolumnyWiersza(*p, w, kolumnyPlanu);
            if (pozycje) {
                const auto &def = opis(dane);
                const QString klucz = def.columns.first().name;
                const QVariant id = w.wartosci.value(klucz);
                if (id.isNull() || !id.isValid())
                    blad(p, QStringLiteral("pozycja tabeli %1 nie podaje %2; paczka została odrzucona.").arg(tabelaRaportu, klucz));
                if (db::scalar(m_bufor, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=? AND BUF_ID=?").arg(dane, klucz), {id, m_bufId})
                        .toInt())
                    continue;
                UstawPolaWspolne(w);
                if (tekstDziecka(*p, QStringLiteral("ID_JB")) == QLatin1String("0"))
                    w.wartosci.insert(QStringLiteral("ID_JB"), 0);
                wstawWiersz(w, *p);
                continue;
            }
            w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
            // A row that leaves its status out is a row of the report's own
            // (status "0"); the amounts it leaves out hold 0, those it states
            // empty stay empty.
            if (opis(dane).column(QStringLiteral("STATUS")) && !w.wartosci.contains(QStringLiteral("STATUS")))
                w.wartosci.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
            UstawPolaWspolne(w);
            zeroweKwoty(w, true);
            wstawWiersz(w, *p);
        }
    }
    if (!idSpraw) {
        zdarzenie(kod, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
        return 0;
    }
    if (wgPlanu && !dolaczony && !PlanRaportuWlasnego(raport, o, kod, tabeleBufora.value(0), idSpraw))
        return 0;
    if (dolaczony)
        m_dolaczonySpr = idSpraw;
    return idSpraw;
}

bool TdtmImport::PlanRaportuWlasnego(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &typ, const QString &tabelaRaportu,
                                     int idSpraw)
{
    // The package names the sender's plan by its identifier only: the plan
    // row of this buffer is found, or made, by the key of the report's first
    // row (the fields the type's rows take from their plan row, polaPlanu:
    // Rb-30 its symbol, section and chapter; Rb-ZN and Rb-27ZZ the budget
    // part), as a member file of an archive does, and the header takes its PODTYP.
    const QString tNaglowek = tabela(QStringLiteral("SPRAWOZD"));
    QString pola[3];   // the row's fields of VAL1, DZIAL, ROZDZIAL
    for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu) {
        if (!p.stala.isEmpty())
            continue;
        if (p.z == OpisTypuSprawozdania::PolePlanu::Z::VAL1)
            pola[0] = p.pole;
        else if (p.z == OpisTypuSprawozdania::PolePlanu::Z::DZIAL)
            pola[1] = p.pole;
        else if (p.z == OpisTypuSprawozdania::PolePlanu::Z::ROZDZIAL)
            pola[2] = p.pole;
    }
    QStringList wybrane;
    for (const QString &p : pola)
        if (!p.isEmpty())
            wybrane << p;
    QList<QVariantList> pierwszy = db::selectRows(
        m_bufor,
        QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? AND BUF_ID=? ORDER BY IDD").arg(wybrane.join(QStringLiteral(", ")), tabelaRaportu),
        {idSpraw, m_bufId});
    if (pierwszy.isEmpty()) {
        zdarzenie(typ, QStringLiteral("sprawozdanie \"%1\" bez wierszy nie wskazuje planu; nie zostało wczytane.").arg(raport.nazwa), &raport);
        m_bufor.execute(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek), {idSpraw, m_bufId});
        m_naglowki.removeAll(idSpraw);
        return false;
    }
    // A field the key has not is empty (the budget part has no section, no chapter).
    QStringList klucz;
    qsizetype j = 0;
    for (const QString &p : pola)
        klucz << (p.isEmpty() ? QString() : pierwszy.first().value(j++).toString().trimmed());
    const QList<QVariantList> naglowek = db::selectRows(
        m_bufor, QStringLiteral("SELECT ID_JST, ROK, OKRES, OKRES2, CZAST, WERSJA, ID_JB FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek),
        {idSpraw, m_bufId});
    const QVariantList &n = naglowek.at(0);
    QVariantList wartosci = {m_bufId, typ, n.at(0), n.at(6), n.at(1), n.at(2), klucz.at(0), klucz.at(1), klucz.at(2)};
    const QString warunek = QStringLiteral(
        "BUF_ID=? AND TYPSPR=? AND ID_JST=? AND ID_JB=? AND ROK=? AND KWARTAL=? AND COALESCE(VAL1, '')=COALESCE(CAST(? AS VARCHAR(16)), '') "
        "AND COALESCE(DZIAL, '')=COALESCE(CAST(? AS VARCHAR(16)), '') AND COALESCE(ROZDZIAL, '')=COALESCE(CAST(? AS VARCHAR(16)), '')");
    const QString tPlan = tabela(QStringLiteral("SPRAWPLAN"));
    int podtyp = db::scalar(m_bufor, QStringLiteral("SELECT MIN(PODTYP) FROM %1 WHERE ").arg(tPlan) + warunek, wartosci).toInt();
    if (podtyp <= 0) {
        Wiersz p{tPlan, {}};
        const char *kolumny[] = {"BUF_ID", "TYPSPR", "ID_JST", "ID_JB", "ROK", "KWARTAL", "VAL1", "DZIAL", "ROZDZIAL"};
        for (int i = 0; i < 9; ++i) {
            const QVariant v = wartosci.at(i);
            p.wartosci.insert(QLatin1String(kolumny[i]), v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QVariant() : v);
        }
        p.wartosci.insert(QStringLiteral("OKRES2"), 0);
        podtyp = wstawWiersz(p, raport, QStringLiteral("PODTYP"));
    }
    // Two reports of one plan, unit, period and version are one report twice.
    if (db::scalar(m_bufor,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND ID_JST=? AND ID_JB=? AND ROK=? "
                                  "AND OKRES=? AND OKRES2=? AND PODTYP=? AND CZAST=? AND WERSJA=? AND IDSPRAW<>?")
                       .arg(tNaglowek),
                   {m_bufId, typ, n.at(0), n.at(6), n.at(1), n.at(2), n.at(3), podtyp, n.at(4), n.at(5), idSpraw})
            .toInt())
        blad(&raport, QStringLiteral("sprawozdanie typu %1 tego samego planu (wersja %2) tej jednostki za ten okres jest w paczce drugi raz.")
                          .arg(typ, n.at(5).toString()));
    m_bufor.execute(QStringLiteral("UPDATE %1 SET PODTYP=? WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek), {podtyp, idSpraw, m_bufId});
    return true;
}

namespace {

// The columns of a report's own XML that are this buffer's and this
// database's, never the sender's: the keys and the plan's identifier.
bool kluczBufora(const QString &kolumna, bool wgPlanu)
{
    static const QStringList kKlucze = {QStringLiteral("IDSPRAW"), QStringLiteral("IDD"), QStringLiteral("ID_JB"),
                                        QStringLiteral("ID_JST"), QStringLiteral("BUF_ID"), QStringLiteral("TYP1")};
    return kKlucze.contains(kolumna) || (wgPlanu && kolumna == QLatin1String("PODTYP"));
}

// The unit's values a row may leave empty and take from the package.
bool zJednostki(const QString &kolumna)
{
    static const QStringList kJednostki = {QStringLiteral("REGON"), QStringLiteral("REGON_2"), QStringLiteral("WK"), QStringLiteral("PK"),
                                           QStringLiteral("GK"),    QStringLiteral("GT"),      QStringLiteral("PT"), QStringLiteral("ROK"),
                                           QStringLiteral("KWARTAL"), QStringLiteral("AUTOSUM")};
    return kJednostki.contains(kolumna);
}

// The first difference of two report elements' values, child by child
// ("Pozycje" in order, "Pozycja" in order); `podpisany` as signed.
QString roznica(const ElementXml &podpisany, const ElementXml &odtworzony, bool wgPlanu, const QString &miejsce)
{
    const QList<const ElementXml *> a = podpisany.dzieci(), b = odtworzony.dzieci();
    if (a.isEmpty() && b.isEmpty()) {
        const QString k = podpisany.nazwa.toUpper();
        if (kluczBufora(k, wgPlanu))
            return {};
        const QString ta = podpisany.tekst().trimmed(), tb = odtworzony.tekst().trimmed();
        if (ta == tb || (ta.isEmpty() && zJednostki(k)))
            return {};
        return QStringLiteral("%1 „%2” podpisano jako „%3”, a wczytano „%4”").arg(miejsce, podpisany.nazwa, ta, tb);
    }
    qsizetype i = 0, j = 0;
    int nr = 0;
    while (i < a.size() || j < b.size()) {
        const ElementXml *x = i < a.size() ? a.at(i) : nullptr;
        const ElementXml *y = j < b.size() ? b.at(j) : nullptr;
        // A table the signed element leaves out (an XML signed before the
        // report's XML carried it) is no difference while it has no rows.
        if (y && y->nazwa == QLatin1String("Pozycje") && y->dzieci().isEmpty()
            && (!x || x->atrybut(QStringLiteral("tabela")).compare(y->atrybut(QStringLiteral("tabela")), Qt::CaseInsensitive) != 0)) {
            bool brak = true;
            for (const ElementXml *z : a)
                if (z->atrybut(QStringLiteral("tabela")).compare(y->atrybut(QStringLiteral("tabela")), Qt::CaseInsensitive) == 0)
                    brak = false;
            if (brak) {
                ++j;
                continue;
            }
        }
        if (!x || !y || x->nazwa != y->nazwa
            || x->atrybut(QStringLiteral("tabela")).compare(y->atrybut(QStringLiteral("tabela")), Qt::CaseInsensitive) != 0) {
            const ElementXml *e = x ? x : y;
            const QString co = e->nazwa == QLatin1String("Pozycja") ? QStringLiteral("pozycji") : QStringLiteral("elementów");
            return QStringLiteral("%1 ma inną liczbę %2 niż podpisano (podpisano %3, wczytano %4)")
                .arg(miejsce, co)
                .arg(a.size())
                .arg(b.size());
        }
        ++nr;
        QString tu = miejsce;
        if (x->nazwa == QLatin1String("Pozycje") || x->nazwa == QLatin1String("Naglowek"))
            tu = QStringLiteral("%1 tabeli %2").arg(x->nazwa == QLatin1String("Naglowek") ? QStringLiteral("nagłówek")
                                                                                            : QStringLiteral("pozycje"),
                                                    x->atrybut(QStringLiteral("tabela")));
        else if (x->nazwa == QLatin1String("Pozycja"))
            tu = QStringLiteral("%1, pozycja %2").arg(miejsce).arg(nr);
        const QString r = roznica(*x, *y, wgPlanu, tu);
        if (!r.isEmpty())
            return r;
        ++i;
        ++j;
    }
    return {};
}

} // namespace

QString TdtmImport::RoznicaPodpisanego(int idSpraw, const ElementXml &podpisany)
{
    if (!KsztaltWlasny(podpisany))
        return {};
    const TypRaportuPaczki typ = TypElementuWlasnego(podpisany, m_rok, m_okres);
    if (!typ.opis)
        return {};
    const QString czesc = czescElementu(podpisany, *typ.opis);
    const wysylka::XmlSprawozdania x = wysylka::TdtmArchX::XmlSprawozdaniaZBufora(m_bufor, m_bufId, idSpraw, czesc);
    QByteArray dane = x.xml.toUtf8();
    QBuffer b(&dane);
    b.open(QIODevice::ReadOnly);
    const DokumentXml odtworzony = CzytajDokument(b, m_plik);
    return roznica(podpisany, *odtworzony.korzen, !typ.opis->polaPlanu.isEmpty(), QStringLiteral("sprawozdanie"));
}

} // namespace import
