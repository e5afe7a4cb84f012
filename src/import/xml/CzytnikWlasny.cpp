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

bool WgPlanu(const OpisTypuSprawozdania &o)
{
    return o.kluczPlanu || !o.polaPlanu.isEmpty();
}

QList<const ElementXml *> TdtmImport::czesciRaportu(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    QList<const ElementXml *> czesci{&raport};
    const ElementXml *n = naglowekElementu(raport);
    const QString id = n ? tekstDziecka(*n, QStringLiteral("IDSPRAW")) : QString();
    if (czescElementu(raport, o).isEmpty() || id.isEmpty() || !raport.rodzic)
        return czesci;
    for (const ElementXml *r : raport.rodzic->dzieci()) {
        if (r == &raport || r->nazwa != raport.nazwa || czescElementu(*r, o).isEmpty())
            continue;
        if (const ElementXml *h = naglowekElementu(*r); h && KsztaltWlasny(*r) && tekstDziecka(*h, QStringLiteral("IDSPRAW")) == id)
            czesci << r;
    }
    return czesci;
}

bool KsztaltWlasny(const ElementXml &raport)
{
    const ElementXml *n = naglowekElementu(raport);
    return n && !n->atrybut(QStringLiteral("tabela")).trimmed().isEmpty();
}

namespace {

// The type the element's name tells: as a package element or as the
// element the program writes for the type.
TypRaportuPaczki TypZNazwyElementu(const ElementXml &raport, const QString &rok, const QString &okres)
{
    if (const TypRaportuPaczki t = TypRaportuElementu(raport.nazwa); t.opis)
        return t;
    const QDate koniec = DataKoncaOkresu(rok, okres);
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (TypySprawozdan::Opis(o.kod, koniec) == &o && wysylka::TdtmArchX::ElementSprawozdania(o.kod) == raport.nazwa)
            return {&o, o.kod};
    return {};
}

} // namespace

TypRaportuPaczki TypElementuWlasnego(const ElementXml &raport, const QString &rok, const QString &okres)
{
    const ElementXml *n = naglowekElementu(raport);
    const QString kod = n ? tekstDziecka(*n, QStringLiteral("TYPSPR")) : QString();
    // No header names the type: the element's name does.
    if (kod.isEmpty())
        return TypZNazwyElementu(raport, rok, okres);
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod, DataKoncaOkresu(rok, okres));
    if (o && wysylka::TdtmArchX::ElementSprawozdania(kod) == raport.nazwa)
        return {o, kod};
    const TypRaportuPaczki zNazwy = TypRaportuElementu(raport.nazwa);
    if (zNazwy.opis && zNazwy.kod == kod)
        return zNazwy;
    return {};
}

QString SprzecznyTypWlasny(const ElementXml &raport, const QString &rok, const QString &okres)
{
    const ElementXml *n = naglowekElementu(raport);
    const QString kod = n ? tekstDziecka(*n, QStringLiteral("TYPSPR")) : QString();
    if (kod.isEmpty())
        return {};
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod, DataKoncaOkresu(rok, okres));
    const TypRaportuPaczki zNazwy = TypZNazwyElementu(raport, rok, okres);
    if (!o && !zNazwy.opis)
        return {};
    QString co;
    if (o && zNazwy.opis)
        co = QStringLiteral("element „%1” jest sprawozdaniem typu %2, a jego nagłówek podaje typ %3")
                 .arg(raport.nazwa, zNazwy.kod, kod);
    else if (o)
        co = QStringLiteral("nagłówek elementu „%1” podaje typ %2, którego sprawozdanie program zapisuje w elemencie „%3”")
                 .arg(raport.nazwa, kod, wysylka::TdtmArchX::ElementSprawozdania(kod));
    else
        co = QStringLiteral("element „%1” jest sprawozdaniem typu %2, a jego nagłówek podaje typ %3, którego program nie zna")
                 .arg(raport.nazwa, zNazwy.kod, kod);
    return co + QStringLiteral("; nie wiadomo, którego typu jest sprawozdanie, więc paczka została odrzucona.");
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
    m_zWierszy.clear();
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
    const bool wgPlanu = WgPlanu(o);
    const QString czesc = czescElementu(raport, o);
    // A report signed in parts is read from all its parts or not at all: a
    // part alone would stand for the whole report and replace the other
    // part's rows with none.
    if (!czesc.isEmpty()) {
        QStringList sa;
        for (const ElementXml *e : czesciRaportu(raport, o))
            sa << czescElementu(*e, o);
        QStringList brak;
        for (const QString &c : o.czesciPodpisu)
            if (!sa.contains(c))
                brak << c;
        if (!brak.isEmpty()) {
            m_niewczytaneElementy.insert(raport.atrybut(QStringLiteral("Id")));
            raportNiewczytany(kod,
                              QStringLiteral("sprawozdanie „%1” (%2) jest częścią %3 sprawozdania podpisanego w częściach %4, a paczka nie "
                                             "zawiera jego części %5; sprawozdanie wczytuje się tylko w całości, ze wszystkich części, "
                                             "więc nie zostało wczytane.")
                                  .arg(raport.atrybut(QStringLiteral("Id")), raport.nazwa, czesc,
                                       o.czesciPodpisu.join(QStringLiteral(", ")), brak.join(QStringLiteral(", "))),
                              &raport);
            return 0;
        }
    }
    // The columns the rows hold for their plan, whatever their names say.
    const QStringList kolumnyPlanu = KolumnyPlanuWierszy(o);
    int idSpraw = 0;
    bool dolaczony = false;
    QString kluczCzesci;
    for (const ElementXml *d : DzieciRaportu(raport)) {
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
                kluczCzesci = klucz;
            continue;
        }
        if (d->nazwa != QLatin1String("Pozycje"))
            blad(d, QStringLiteral("element „%1” sprawozdania „%2” nie jest ani jego nagłówkiem, ani pozycjami; sprawozdanie nie może "
                                   "być wczytane w całości, więc paczka została odrzucona.")
                        .arg(d->nazwa, raport.nazwa));
        // The header is read first wherever it stands: rows without one are
        // of a report without a header, which is not read (told below).
        if (!idSpraw)
            continue;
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
            PozycjaNiepusta(*p, raport);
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
        raportNiewczytany(kod, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
        return 0;
    }
    if (wgPlanu && !dolaczony && !PlanRaportuWlasnego(raport, o, kod, idSpraw))
        return 0;
    // The other parts join the report only once it stands (a report
    // withdrawn for want of rows is no report to join).
    if (!kluczCzesci.isEmpty())
        m_czesciRaportow.insert(kluczCzesci, idSpraw);
    if (dolaczony)
        m_dolaczonySpr = idSpraw;
    return idSpraw;
}

bool TdtmImport::PlanRaportuWlasnego(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &typ, int idSpraw)
{
    // The package names the sender's plan by its identifier only: the plan
    // row of this buffer is found, or made, by the report's first row, as a
    // member file of an archive does: the plan's key the type declares
    // (kluczPlanu: Rb-30 its kind, section and chapter; Rb-50, Rb-27ZZ and
    // Rb-ZN the budget part; a debt-by-title report its group) and the
    // fields its rows take from the plan row (polaPlanu), and the header
    // takes its PODTYP. A report signed in parts is read from the rows of
    // all its parts: a part without rows (an Rb-50 of no revenue) takes the
    // plan its other part names.
    const QString tNaglowek = tabela(QStringLiteral("SPRAWOZD"));
    const QStringList tabele = TabeleElementuWlasnego(o, typ, m_rok, m_okres);
    const QString tabelaKlucza = o.tabeleKopii.isEmpty() ? tabele.value(0) : o.tabeleKopii.first().tabela;
    // The fields every row takes from its plan row: a row stating another
    // value than the first row would have it replaced in silence at load.
    QList<const OpisTypuSprawozdania::PolePlanu *> pola;
    for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu)
        if (p.stala.isEmpty())
            pola << &p;
    QVariantMap wiersz;   // the first row of the key's table, by upper-case column
    bool jestWiersz = false;
    QHash<QString, const ElementXml *> pierwsze;   // a plan field -> the first row's value of it
    for (const ElementXml *e : czesciRaportu(raport, o))
        for (const ElementXml *s : e->dzieci()) {
            const QString t = s->atrybut(QStringLiteral("tabela")).trimmed();
            if (s->nazwa != QLatin1String("Pozycje") || !tabele.contains(t, Qt::CaseInsensitive))
                continue;
            const bool klucza = t.compare(tabelaKlucza, Qt::CaseInsensitive) == 0;
            for (const ElementXml *p : s->dzieci()) {
                for (const ElementXml *k : p->dzieci()) {
                    const QString n = k->nazwa.toUpper(), v = k->tekst().trimmed();
                    if (klucza && !jestWiersz)
                        wiersz.insert(n, v.isEmpty() ? QVariant() : QVariant(v));
                    for (const OpisTypuSprawozdania::PolePlanu *pole : std::as_const(pola)) {
                        if (n != pole->pole.toUpper() || v.isEmpty())
                            continue;
                        const ElementXml *pierwszy = pierwsze.value(n);
                        if (!pierwszy) {
                            pierwsze.insert(n, k);
                            continue;
                        }
                        if (pierwszy->tekst().trimmed() == v)
                            continue;
                        // The budget part of a type kept under one is named as such.
                        const bool czesc = o.plan == OpisTypuSprawozdania::Plan::CzescBudzetu
                                           && pole->z == OpisTypuSprawozdania::PolePlanu::Z::VAL1;
                        blad(k, QStringLiteral("pozycja sprawozdania \"%1\" podaje %2 \"%3\", a pozycja z wiersza %4 %5 \"%6\"; "
                                               "sprawozdanie jest prowadzone w jednym wierszu planu, więc paczka została odrzucona.")
                                    .arg(raport.nazwa, czesc ? QStringLiteral("część budżetową") : pole->pole, v)
                                    .arg(pierwszy->wiersz)
                                    .arg(czesc ? QStringLiteral("część") : pole->pole, pierwszy->tekst().trimmed()));
                    }
                }
                if (klucza)
                    jestWiersz = true;
            }
        }
    // A report without rows (a negative one) names its plan in its header
    // (the attributes "plan" + column the writer gives it); an element
    // written before it did names none, and is not read.
    QVariantMap planNaglowka;
    for (const ElementXml *e : czesciRaportu(raport, o))
        if (const ElementXml *n = naglowekElementu(*e))
            for (const auto &[nazwa, wartosc] : n->atrybuty)
                if (nazwa.startsWith(QLatin1String("plan")) && QStringList{"VAL1", "VAL2", "DZIAL", "ROZDZIAL"}.contains(nazwa.mid(4)))
                    planNaglowka.insert(nazwa.mid(4), wartosc.trimmed());
    if (!jestWiersz && planNaglowka.isEmpty()) {
        raportNiewczytany(typ,
                          QStringLiteral("sprawozdanie \"%1\" bez wierszy nie wskazuje planu (jego nagłówek go nie podaje); nie "
                                         "zostało wczytane.")
                              .arg(raport.nazwa),
                          &raport);
        m_bufor.execute(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek), {idSpraw, m_bufId});
        m_naglowki.removeAll(idSpraw);
        return false;
    }
    QVariantMap naglowek;
    for (const QVariantMap &m : db::selectMaps(m_bufor, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek),
                                               {idSpraw, m_bufId}))
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            naglowek.insert(it.key().toUpper(), it.value());
    // The plan row's values: the plan fields of the first row, then the
    // declared key; the columns it is found by: the key, else those fields.
    static const char *const kKolumny[] = {"VAL1", "VAL2", "DZIAL", "ROZDZIAL"};
    QVariantMap plan;
    QList<OpisTypuSprawozdania::CzescKluczaPlanu> klucz;
    // Without rows, the header's plan stands for the first row's fields.
    const auto zPlanu = [&](const QString &kolumna, const QVariant &zWiersza) {
        if (jestWiersz || !planNaglowka.contains(kolumna))
            return zWiersza;
        const QString v = planNaglowka.value(kolumna).toString();
        return v.isEmpty() ? QVariant() : QVariant(v);
    };
    for (const OpisTypuSprawozdania::PolePlanu *p : std::as_const(pola)) {
        const QString kolumna = QLatin1String(kKolumny[int(p->z)]);
        plan.insert(kolumna, zPlanu(kolumna, wiersz.value(p->pole.toUpper())));
        if (!o.kluczPlanu)
            klucz.append({kolumna, plan.value(kolumna)});
    }
    if (o.kluczPlanu)
        for (OpisTypuSprawozdania::CzescKluczaPlanu c : o.kluczPlanu(naglowek, wiersz)) {
            c.wartosc = zPlanu(c.kolumna, c.wartosc);
            klucz.append(c);
            plan.insert(c.kolumna, c.wartosc);
        }
    // The plan the header names is the plan its rows are under: one that
    // contradicts them is no plan of the report.
    if (jestWiersz)
        for (auto it = planNaglowka.cbegin(); it != planNaglowka.cend(); ++it)
            if (plan.contains(it.key()) && plan.value(it.key()).toString().trimmed() != it.value().toString())
                blad(naglowekElementu(raport),
                     QStringLiteral("nagłówek sprawozdania \"%1\" wskazuje plan %2 \"%3\", a jego pozycje plan %2 \"%4\"; "
                                    "paczka została odrzucona.")
                         .arg(raport.nazwa, it.key(), it.value().toString(), plan.value(it.key()).toString().trimmed()));
    if (!jestWiersz)
        for (auto it = planNaglowka.cbegin(); it != planNaglowka.cend(); ++it)
            if (!plan.contains(it.key()) && !it.value().toString().isEmpty())
                plan.insert(it.key(), it.value());
    // A budget part's or a title group's plan row names the part's identifier.
    const QString val1 = plan.value(QStringLiteral("VAL1")).toString().trimmed();
    if ((o.plan == OpisTypuSprawozdania::Plan::CzescBudzetu || o.plan == OpisTypuSprawozdania::Plan::Tytul) && !val1.isEmpty())
        plan.insert(QStringLiteral("VAL3"), PodajIdCzesci(val1));
    const QString tPlan = tabela(QStringLiteral("SPRAWPLAN"));
    QString sql = QStringLiteral("SELECT MIN(PODTYP) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND ID_JST=? AND COALESCE(ID_JB, 0)=? AND ROK=? "
                                 "AND KWARTAL=?")
                      .arg(tPlan);
    QVariantList w = {m_bufId, typ, naglowek.value(QStringLiteral("ID_JST")), naglowek.value(QStringLiteral("ID_JB"), 0),
                      naglowek.value(QStringLiteral("ROK")), naglowek.value(QStringLiteral("OKRES"))};
    for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : std::as_const(klucz)) {
        // Column names come from the declarations only; a key part left
        // empty is NULL in one writer's row and an empty text in another's.
        if (c.tekst) {
            sql += QStringLiteral(" AND COALESCE(%1, '')=?").arg(c.kolumna);
            const QString t = c.wartosc.toString().trimmed();
            w << (t.isEmpty() ? QStringLiteral("") : t);
        } else {
            sql += QStringLiteral(" AND %1=?").arg(c.kolumna);
            w << c.wartosc;
        }
    }
    int podtyp = db::scalar(m_bufor, sql, w).toInt();
    if (podtyp <= 0) {
        Wiersz p{tPlan, {}};
        p.wartosci.insert(QStringLiteral("OKRES2"), 0);
        for (auto it = plan.cbegin(); it != plan.cend(); ++it) {
            const QVariant v = it.value();
            p.wartosci.insert(it.key(), v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() ? QVariant() : v);
        }
        const QVariantList stale = {m_bufId, typ, naglowek.value(QStringLiteral("ID_JST")), naglowek.value(QStringLiteral("ID_JB")),
                                    naglowek.value(QStringLiteral("ROK")), naglowek.value(QStringLiteral("OKRES"))};
        const char *kolumny[] = {"BUF_ID", "TYPSPR", "ID_JST", "ID_JB", "ROK", "KWARTAL"};
        for (int i = 0; i < 6; ++i)
            p.wartosci.insert(QLatin1String(kolumny[i]), stale.at(i));
        // The plan row of the unit: its REGON, REGON_2 and codes, as the
        // plan rows the other readers make.
        UstawPolaWspolne(p);
        podtyp = wstawWiersz(p, raport, QStringLiteral("PODTYP"));
    }
    // Two reports of one plan, unit, period and version are one report twice.
    if (db::scalar(m_bufor,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND ID_JST=? AND ID_JB=? AND ROK=? "
                                  "AND OKRES=? AND OKRES2=? AND PODTYP=? AND CZAST=? AND WERSJA=? AND IDSPRAW<>?")
                       .arg(tNaglowek),
                   {m_bufId, typ, naglowek.value(QStringLiteral("ID_JST")), naglowek.value(QStringLiteral("ID_JB")),
                    naglowek.value(QStringLiteral("ROK")), naglowek.value(QStringLiteral("OKRES")), naglowek.value(QStringLiteral("OKRES2")),
                    podtyp, naglowek.value(QStringLiteral("CZAST")), naglowek.value(QStringLiteral("WERSJA")), idSpraw})
            .toInt())
        blad(&raport, QStringLiteral("sprawozdanie typu %1 tego samego planu (wersja %2) tej jednostki za ten okres jest w paczce drugi raz.")
                          .arg(typ, naglowek.value(QStringLiteral("WERSJA")).toString()));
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
    // The header first on both sides, as the reader takes it (a report
    // signed with its rows before its header is read whole all the same).
    const QList<const ElementXml *> a = DzieciRaportu(podpisany), b = DzieciRaportu(odtworzony);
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
    return roznica(podpisany, *odtworzony.korzen, WgPlanu(*typ.opis), QStringLiteral("sprawozdanie"));
}

} // namespace import
