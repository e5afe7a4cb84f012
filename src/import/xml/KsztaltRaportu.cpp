// The shape a report element must have before any of its rows is read, the
// same for every type and both package layouts: one header, rows that state
// something, each once, values that are text, a negative report without
// rows and the plan its header names held to the plan table's columns (its
// budget part to the budget-part dictionary). What the shape does not allow
// refuses the package (the file, the line and the element named); a report
// without its header is not read and is told.
#include "import/xml/TdtmImport.h"

#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

namespace {

// The buffer's own keys a row of the program's element carries (the sender's).
bool kluczNadawcy(const QString &kolumna)
{
    static const QStringList kKlucze = {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"),
                                        QStringLiteral("ID_JST"), QStringLiteral("BUF_ID")};
    return kKlucze.contains(kolumna);
}

// The year, which the reader holds to the package's (stated in two digits
// or in four).
bool rokPaczki(const QString &kolumna)
{
    return kolumna == QLatin1String("ROK");
}

} // namespace

QStringList TdtmImport::KolumnyPlanuWierszy(const OpisTypuSprawozdania &o)
{
    QStringList kolumnyPlanu;
    for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu)
        kolumnyPlanu << p.pole.toUpper();
    if (!o.nazwaPlanu.klucz.isEmpty())
        kolumnyPlanu << o.nazwaPlanu.klucz.toUpper();
    return kolumnyPlanu;
}

bool TdtmImport::KolumnaCzesciBudzetu(const OpisTypuSprawozdania &o, const QString &kolumna)
{
    return o.plan == OpisTypuSprawozdania::Plan::CzescBudzetu && kolumna == QLatin1String("VAL1");
}

bool TdtmImport::CzescWSlowniku(const QString &czesc)
{
    // Archived parts too: a report of an earlier year names the parts of its year.
    return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM S_CZESCIB WHERE CZESCBUDZET=?"), {czesc}).toInt() > 0;
}

const db::schema::TableDef *TdtmImport::opisTabeliWlasnej(const OpisTypuSprawozdania &o, const QString &kod, const QString &tabela)
{
    const QString t = tabela.trimmed();
    if (t.isEmpty() || !TabeleElementuWlasnego(o, kod, m_rok, m_okres).contains(t, Qt::CaseInsensitive))
        return nullptr;
    // A table the database lacks is told by the reader (the report not read).
    try {
        return &opis(tabelaWierszy(t));
    } catch (const Exception &) {
        return nullptr;
    }
}

void TdtmImport::SprawdzWartoscTekstem(const ElementXml &wartosc, const ElementXml &raport) const
{
    if (const ElementXml *d = wartosc.pierwszeDziecko())
        blad(d, QStringLiteral("element „%1” stoi wewnątrz wartości „%2” sprawozdania „%3”; wartość jest tekstem, bez elementów w "
                               "środku, więc paczka została odrzucona.")
                    .arg(d->nazwa, wartosc.nazwa, raport.nazwa));
}

bool TdtmImport::SprawdzKsztalt(const ElementXml &raport, const OpisTypuSprawozdania *o, const QString &kod, bool wlasny)
{
    // One header: without it nothing tells whose report the rows are; a
    // second one would give the same rows to two reports or to the wrong one.
    const ElementXml *naglowek = nullptr;
    for (const ElementXml *d : raport.dzieci()) {
        if (d->nazwa != QLatin1String("Naglowek"))
            continue;
        if (naglowek)
            blad(d, QStringLiteral("sprawozdanie „%1” ma drugi nagłówek (pierwszy w wierszu %2); nie wiadomo, do którego należą jego "
                                   "pozycje, więc paczka została odrzucona.")
                        .arg(raport.nazwa)
                        .arg(naglowek->wiersz));
        naglowek = d;
    }
    if (!naglowek) {
        raportNiewczytany(kod, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
        return false;
    }
    // The rows of every section: a row states something, and states it once.
    QList<const ElementXml *> pozycje;
    for (const ElementXml *d : raport.dzieci()) {
        if (d == naglowek)
            continue;
        if (d->nazwa == QLatin1String("Pozycja"))
            pozycje << d;
        QHash<QString, const ElementXml *> klucze;
        const QString tabela = wlasny ? d->atrybut(QStringLiteral("tabela")).trimmed() : QString();
        const db::schema::TableDef *def = o ? opisTabeliWlasnej(*o, kod, tabela) : nullptr;
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            pozycje << p;
            PozycjaNiepusta(*p, raport);
            bool cos = false;
            QStringList klucz;
            for (const ElementXml *k : p->dzieci()) {
                const QString n = k->nazwa.toUpper();
                if (wlasny)
                    SprawdzWartoscTekstem(*k, raport);
                // Every value of its column's type, width and precision,
                // before any of them is read or stands for the unit.
                if (const auto *c = def ? def->column(n) : nullptr; c && !rokPaczki(n))
                    WartoscKolumny(*k, *c, m_plik);
                const QString t = k->tekst().trimmed();
                cos = cos || !t.isEmpty();
                // A row of the program's own element is told by all it
                // states but the sender's keys (its own IDD and IDSPRAW).
                if (def && kluczNadawcy(n))
                    continue;
                klucz << n + QLatin1Char('=') + t;
            }
            if (!cos)
                blad(p, QStringLiteral("pozycja sprawozdania „%1” nie podaje żadnej wartości; byłaby wierszem zer bez pozycji, więc "
                                       "paczka została odrzucona.")
                            .arg(raport.nazwa));
            klucz.sort();
            const QString k = klucz.join(QChar(0x1F));
            if (const ElementXml *byla = klucze.value(k))
                blad(p, QStringLiteral("pozycja sprawozdania „%1” powtarza pozycję z wiersza %2 (%3); wiersz sprawozdania występuje "
                                       "raz, a dwa razy byłby policzony podwójnie, więc paczka została odrzucona.")
                            .arg(raport.nazwa)
                            .arg(byla->wiersz)
                            .arg(def ? QStringLiteral("te same wartości poza kluczami nadawcy") : QStringLiteral("te same wartości")));
            klucze.insert(k, p);
        }
    }
    for (const ElementXml *p : pozycje)
        if (p->rodzic == &raport)
            PozycjaNiepusta(*p, raport);
    if (wlasny) {
        const auto &defNaglowka = opis(tabela(QStringLiteral("SPRAWOZD")));
        for (const ElementXml *k : naglowek->dzieci()) {
            SprawdzWartoscTekstem(*k, raport);
            if (const auto *c = defNaglowka.column(k->nazwa.toUpper()); c && !rokPaczki(c->name))
                WartoscKolumny(*k, *c, m_plik);
        }
    }
    // A negative report has no rows: one that says so and brings rows
    // would be stored as negative holding them.
    for (const ElementXml *k : naglowek->dzieci())
        if (k->nazwa.compare(QLatin1String("NoData"), Qt::CaseInsensitive) == 0 && k->tekst().trimmed() == QLatin1String("T")
            && !pozycje.isEmpty())
            blad(k, QStringLiteral("nagłówek sprawozdania „%1” podaje, że jest ono negatywne (%2 \"T\"), a sprawozdanie ma pozycje "
                                   "(pierwsza w wierszu %3); paczka została odrzucona.")
                        .arg(raport.nazwa, k->nazwa)
                        .arg(pozycje.first()->wiersz));
    if (!wlasny || !o)
        return true;
    // The plan the header names (the attributes "plan" + column of a planned
    // type's element) is held to the plan table's columns as a row's values
    // are, and every part of a report signed in parts names the same one.
    if (WgPlanu(*o)) {
        const auto &defPlanu = opis(tabela(QStringLiteral("SPRAWPLAN")));
        QHash<QString, QPair<QString, const ElementXml *>> plan;
        for (const ElementXml *e : czesciRaportu(raport, *o))
            for (const ElementXml *n : e->dzieci()) {
                if (n->nazwa != QLatin1String("Naglowek"))
                    continue;
                for (const auto &[nazwa, wartosc] : n->atrybuty) {
                    const QString kolumna = nazwa.mid(4);
                    if (!nazwa.startsWith(QLatin1String("plan"))
                        || !QStringList{"VAL1", "VAL2", "DZIAL", "ROZDZIAL"}.contains(kolumna))
                        continue;
                    ElementXml wartoscPlanu;
                    wartoscPlanu.nazwa = nazwa;
                    wartoscPlanu.wiersz = n->wiersz;
                    wartoscPlanu.tresc.emplace_back(wartosc);
                    if (const auto *c = defPlanu.column(kolumna))
                        WartoscKolumny(wartoscPlanu, *c, m_plik);
                    // A budget part the dictionary does not have names no
                    // plan this installation can keep the report under.
                    if (KolumnaCzesciBudzetu(*o, kolumna) && !wartosc.trimmed().isEmpty() && !CzescWSlowniku(wartosc.trimmed()))
                        blad(n, QStringLiteral("nagłówek sprawozdania „%1” wskazuje w atrybucie %2 część budżetową \"%3\", której nie ma "
                                               "w słowniku części budżetowych; sprawozdanie nie może być prowadzone w jej planie, "
                                               "więc paczka została odrzucona.")
                                    .arg(raport.nazwa, nazwa, wartosc.trimmed()));
                    const auto it = plan.constFind(kolumna);
                    if (it != plan.cend() && it->first != wartosc.trimmed())
                        blad(n, QStringLiteral("części sprawozdania „%1” wskazują różne plany (%2 \"%3\" w wierszu %4 i \"%5\"); "
                                               "sprawozdanie jest prowadzone w jednym wierszu planu, więc paczka została odrzucona.")
                                    .arg(raport.nazwa, nazwa, it->first)
                                    .arg(it->second->wiersz)
                                    .arg(wartosc.trimmed()));
                    plan.insert(kolumna, {wartosc.trimmed(), n});
                }
            }
    }
    // The unit the package leaves unstated is the one its first row stating
    // it gives, for every row, those before it too.
    const QStringList kolumnyPlanu = KolumnyPlanuWierszy(*o);
    for (const ElementXml *s : raport.dzieci()) {
        const db::schema::TableDef *def = s == naglowek ? nullptr : opisTabeliWlasnej(*o, kod, s->atrybut(QStringLiteral("tabela")));
        if (!def)
            continue;
        for (const ElementXml *p : s->dzieci())
            if (p->nazwa == QLatin1String("Pozycja"))
                JednostkaZWiersza(*p, *def, kolumnyPlanu);
    }
    return true;
}

} // namespace import
