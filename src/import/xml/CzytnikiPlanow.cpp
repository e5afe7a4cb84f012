// Readers of the plan reports: Rb-30..Rb-34 (a plan by section, chapter and
// off-budget symbol) and Rb-50 (a plan by grantor). Each report gets the
// buffer's plan row of its plan, and the header carries that row's PODTYP.
#include "import/xml/EtykietyRaportow.h"
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

namespace import {

namespace {

// The reverse of tekstLubPusty in the list reader: here an empty text becomes a null value, so the
// row's column holds no text.
QVariant tekstPlanuLubNull(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// Looks up the id of a budget part by its first five characters and gives it as text. When the
// query yields no id the result is "0", the same value the list reader's ZapiszPlan stores for an
// empty part. Among equals the lowest CZB_ID wins.
QString TdtmImport::PodajIdCzesci(const QString &czesc)
{
    // The budget part in use first, an archived one only when there is no other.
    const QVariant id = db::scalar(m_baza,
                                   QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET=? "
                                                  "ORDER BY CASE WHEN ARCH='N' THEN 0 ELSE 1 END, CZB_ID"),
                                   {czesc.left(5)});
    return QString::number(id.toInt());
}

int TdtmImport::ZnajdzPlan(const QString &typ, const QVariant &dzial, const QVariant &rozdzial, const QVariant &val1)
{
    // The plan row of this workstation's unit and period with that key; an
    // empty value and a value not written are one and the same (an empty
    // text is bound as NULL).
    const QString t = tabela(QStringLiteral("SPRAWPLAN"));
    // This row is never inserted. The key values go through ustaw so that they are compared in the
    // form in which ZapiszPlan, which also uses ustaw, would store them.
    Wiersz klucz{t, {}};
    ustaw(klucz, QStringLiteral("DZIAL"), dzial.toString());
    ustaw(klucz, QStringLiteral("ROZDZIAL"), rozdzial.toString());
    ustaw(klucz, QStringLiteral("VAL1"), val1.toString());
    // A positive m_idJb is sought as 0 and a negative one as itself: 7 becomes 0, -3 stays -3.
    // COALESCE lets a row with NULL in ID_JB match that 0. The casts give the bound parameters a
    // type inside COALESCE.
    const QVariant p = db::scalar(
        m_bufor,
        QStringLiteral("SELECT MIN(PODTYP) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND ID_JST=? AND COALESCE(ID_JB, 0)=? AND ROK=? "
                       "AND KWARTAL=? AND COALESCE(DZIAL, '')=COALESCE(CAST(? AS VARCHAR(16)), '') "
                       "AND COALESCE(ROZDZIAL, '')=COALESCE(CAST(? AS VARCHAR(16)), '') "
                       "AND COALESCE(VAL1, '')=COALESCE(CAST(? AS VARCHAR(16)), '')")
            .arg(t),
        {m_bufId, typ, m_idJst, qMin(m_idJb, 0), m_rok, m_okres, klucz.wartosci.value(QStringLiteral("DZIAL")).toString(),
         klucz.wartosci.value(QStringLiteral("ROZDZIAL")).toString(), klucz.wartosci.value(QStringLiteral("VAL1")).toString()});
    // MIN over no rows is NULL, which toInt() turns into 0, the callers' sign that the plan has to
    // be written.
    return p.toInt();
}

// Writes a plan row with the given key and returns its PODTYP. An empty text is still a valid
// QVariant and is passed to ustaw; an invalid one leaves the column out of the row altogether.
int TdtmImport::ZapiszPlan(const QString &typ, const QVariant &dzial, const QVariant &rozdzial, const QVariant &val1,
                           const QVariant &val3)
{
    // A value not given (an invalid QVariant) is not written.
    Wiersz w{tabela(QStringLiteral("SPRAWPLAN")), {}};
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    UstawPolaWspolne(w);
    ustaw(w, QStringLiteral("OKRES2"), 0);
    ustaw(w, QStringLiteral("TYPSPR"), typ);
    const QList<QPair<QString, QVariant>> wartosci = {
        {QStringLiteral("DZIAL"), dzial}, {QStringLiteral("ROZDZIAL"), rozdzial}, {QStringLiteral("VAL1"), val1}, {QStringLiteral("VAL3"), val3}};
    for (const auto &[kolumna, v] : wartosci)
        if (v.isValid())
            ustaw(w, kolumna, v);
    return wstaw(w, QStringLiteral("PODTYP"));
}

// Links a written header to its plan. The header row must already be in the buffer: the query
// joins it as N to take unit, period and version from it, and the update needs it too. The plan is
// compared with the parameter, as N does not carry its new PODTYP yet.
void TdtmImport::UstawPodtyp(int idSpraw, int podtyp, const QString &typ, const ElementXml &naglowek)
{
    // Two reports of one plan, unit, period and version are one report twice.
    const QString t = tabela(QStringLiteral("SPRAWOZD"));
    const int juz = db::scalar(m_bufor,
                               QStringLiteral("SELECT COUNT(*) FROM %1 S JOIN %1 N ON N.IDSPRAW=? AND N.BUF_ID=S.BUF_ID "
                                              "WHERE S.BUF_ID=? AND S.IDSPRAW<>N.IDSPRAW AND S.TYPSPR=N.TYPSPR AND S.PODTYP=? "
                                              "AND S.ID_JST=N.ID_JST AND COALESCE(S.ID_JB, 0)=COALESCE(N.ID_JB, 0) AND S.ROK=N.ROK "
                                              "AND S.OKRES=N.OKRES AND S.CZAST=N.CZAST AND S.WERSJA=N.WERSJA")
                                   .arg(t),
                               {idSpraw, m_bufId, podtyp})
                        .toInt();
    // Checked before the update, so that the link is made once no other report of this plan and
    // version has been found.
    if (juz)
        blad(&naglowek, QStringLiteral("sprawozdanie typu %1 tego samego planu (ta sama wersja) tej jednostki za ten okres jest już w buforze.")
                            .arg(typ));
    m_bufor.execute(QStringLiteral("UPDATE %1 SET PODTYP=? WHERE IDSPRAW=? AND BUF_ID=?").arg(t), {podtyp, idSpraw, m_bufId});
}

// Reads a report whose plan is known by section, chapter and symbol. The header's three values are
// kept in local variables, since they serve twice: as the key of the plan row and as columns of
// the rows that follow.
void TdtmImport::WczytajPlanKlasyfikacji(const ElementXml &raport, const QString &typ)
{
    const QString t = tabela(typ);
    // Asked before the first write, so a report whose tables are not accepted leaves nothing
    // behind in the buffer.
    if (!tabeleRaportu(raport, typ, {t, tabela(QStringLiteral("SPRAWPLAN"))}))
        return;
    // The off-budget symbol goes to the row's field the type's plan key
    // reads (polaPlanu: Rb-34's SYMBOL, the load finds its plan by it; RODZ
    // of the others), with the fixed values its rows take (Rb-34's STATUS);
    // a summary report has the plan its type declares ("0" of Rb-34).
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ);
    QString poleSymbolu = QStringLiteral("RODZ");
    QList<QPair<QString, QString>> stale;
    // A field with a fixed value goes to stale even if it reads VAL1; of the others, the last one
    // reading VAL1 names the symbol's column. For a type without a description the loop runs over
    // an empty list, leaving RODZ and no fixed values.
    for (const OpisTypuSprawozdania::PolePlanu &p : o ? o->polaPlanu : QVector<OpisTypuSprawozdania::PolePlanu>()) {
        if (!p.stala.isEmpty())
            stale.append({p.pole, p.stala});
        else if (p.z == OpisTypuSprawozdania::PolePlanu::Z::VAL1)
            poleSymbolu = p.pole;
    }
    const QString zbiorczy = o ? o->odczytPaczki.planZbiorczy : QString();
    const bool zbiorczyPlan = !zbiorczy.isEmpty();
    int idSpraw = 0;
    QString dzial, rozdzial, symbol;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (d->nazwa == QLatin1String("Naglowek")) {
            if (idSpraw) {
                zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), d);
                continue;
            }
            const ElementXml *eDzial = d->potomek(QStringLiteral("Dzial"));
            const ElementXml *eRozdzial = d->potomek(QStringLiteral("Rozdzial"));
            const ElementXml *eSymbol = d->potomek(QStringLiteral("SymbolPozabudzetowy"));
            dzial = eDzial ? eDzial->tekst().trimmed() : QString();
            rozdzial = eRozdzial ? eRozdzial->tekst().trimmed() : QString();
            // Just the symbol falls back to the summary plan's value here; dzial and rozdzial stay
            // empty. With zbiorczy "0" and none of the three elements, the plan's key is "0", "0",
            // "0", while the rows get "0" as symbol and null in DZIAL and ROZDZIAL.
            symbol = eSymbol ? eSymbol->tekst().trimmed() : zbiorczy;
            // Three cases are kept apart: an element present gives its text, even an empty one; an
            // absent one gives the summary value if the type has it; otherwise the value is
            // invalid and ZapiszPlan leaves the column out.
            const QVariant pDzial = eDzial ? QVariant(dzial) : (zbiorczyPlan ? QVariant(zbiorczy) : QVariant());
            const QVariant pRozdzial = eRozdzial ? QVariant(rozdzial) : (zbiorczyPlan ? QVariant(zbiorczy) : QVariant());
            const QVariant pSymbol = eSymbol || zbiorczyPlan ? QVariant(symbol) : QVariant();
            // The header goes first because UstawPodtyp reads it back from the buffer.
            idSpraw = ZapiszNaglowek(*d, typ, 0);
            int podtyp = ZnajdzPlan(typ, pDzial, pRozdzial, pSymbol);
            if (!podtyp)
                podtyp = ZapiszPlan(typ, pDzial, pRozdzial, pSymbol, QVariant());
            UstawPodtyp(idSpraw, podtyp, typ, *d);
            continue;
        }
        const std::optional<SekcjaPlanu> sekcja = SekcjaRb3x(d->nazwa);
        // An element that is no plan section is passed over, and so is a section met before a
        // header was read, as its rows would have no report.
        if (!sekcja || !idSpraw)
            continue;
        const TTabelaXml *mapa = MapaSekcji(typ, sekcja->mapa);
        if (!mapa)
            continue;
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            Wiersz w = nowyWiersz(t, idSpraw);
            ustaw(w, QStringLiteral("PAR4"), QVariant());
            ustaw(w, QStringLiteral("PAR"), QVariant());
            // The header's section and chapter are set before the mapping, so columns the position
            // itself supplies are applied over them. The symbol, the fixed values and KOD come
            // after the mapping and have the last word.
            ustaw(w, QStringLiteral("DZIAL"), tekstPlanuLubNull(dzial));
            ustaw(w, QStringLiteral("ROZDZIAL"), tekstPlanuLubNull(rozdzial));
            PrzepiszWgMapy(*mapa, *p, w);
            ustaw(w, poleSymbolu, tekstPlanuLubNull(symbol));
            for (const auto &[pole, wartosc] : stale)
                ustaw(w, pole, wartosc);
            if (!sekcja->kod.isEmpty())
                ustaw(w, QStringLiteral("KOD"), sekcja->kod);
            wstawWiersz(w, *p);
        }
    }
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

// Reads a plan known by its grantor alone. A report element whose grantor already has a report in
// the buffer writes no header of its own: its rows are added under the existing id.
void TdtmImport::WczytajPlanDysponenta(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    const QString t = tabelaWierszy(o.tabeleWierszy.value(0));
    const QString tNaglowek = tabela(QStringLiteral("SPRAWOZD"));
    if (!tabeleRaportu(raport, typ, {t, tabela(QStringLiteral("SPRAWPLAN"))}))
        return;
    // Every section's rows by the columns the type declares.
    const QStringList sekcje = elementySekcji(o);
    QHash<QString, TTabelaXml> mapy;
    // Sections declared for the same element add their columns to one common map.
    for (const OpisTypuSprawozdania::OdczytPaczki::Sekcja &s : o.odczytPaczki.sekcje)
        mapy[s.element].Dodaj(s.kolumny);
    // The sixth character of the report's name, used as the symbol for sections other than
    // WydatkiA and WydatkiB: "Rb-50x" would give "x". A shorter name gives an empty text, stored
    // as null.
    const QString symbolNazwy = raport.nazwa.mid(5, 1);
    int idSpraw = 0;
    QString dysponent, rodzajZadania;
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (d->nazwa == QLatin1String("Naglowek")) {
            if (idSpraw) {
                zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), d);
                continue;
            }
            dysponent = tekstPotomka(*d, QStringLiteral("DysponentDotacji"));
            // The element wins even when it is empty, in which case KODN is not set below. Without
            // it the unit's own type is used if it is P or G, and m_typJst otherwise.
            if (const ElementXml *r = d->potomek(QStringLiteral("RodzajZadania")))
                rodzajZadania = r->tekst().trimmed();
            else if (m_typJednostki == QLatin1String("P") || m_typJednostki == QLatin1String("G"))
                rodzajZadania = m_typJednostki;
            else
                rodzajZadania = m_typJst;
            // Every element of one grantor is one report: a later one adds
            // its rows to the report of the first.
            const int plan = ZnajdzPlan(typ, QVariant(), QVariant(), dysponent);
            if (plan) {
                const QVariant jest = db::scalar(m_bufor,
                                                 QStringLiteral("SELECT MIN(IDSPRAW) FROM %1 WHERE BUF_ID=? AND TYPSPR=? AND PODTYP=? "
                                                                "AND ID_JST=? AND COALESCE(ID_JB, 0)=? AND ROK=? AND OKRES=? AND CZAST=0")
                                                     .arg(tNaglowek),
                                                 {m_bufId, typ, plan, m_idJst, qMin(m_idJb, 0), m_rok, m_okres});
                // A plan can exist without a report; MIN is then NULL, read as 0, and a new header
                // is written for the existing plan.
                if (jest.toInt() > 0) {
                    idSpraw = jest.toInt();
                    // Notes that the rows were joined to an earlier report. The continue skips
                    // ZapiszNaglowek and UstawPodtyp, whose check for a repeated report would not
                    // fit this case.
                    m_dolaczonySpr = idSpraw;
                    continue;
                }
            }
            idSpraw = ZapiszNaglowek(*d, typ, 0);
            // A new plan also gets the id of the grantor's budget part as VAL3, while its DZIAL
            // and ROZDZIAL are left out, matching the lookup above.
            UstawPodtyp(idSpraw, plan ? plan : ZapiszPlan(typ, QVariant(), QVariant(), dysponent, PodajIdCzesci(dysponent)), typ, *d);
            continue;
        }
        const bool a = d->nazwa == QLatin1String("WydatkiA");
        const bool b = d->nazwa == QLatin1String("WydatkiB");
        if (!sekcje.contains(d->nazwa) || !idSpraw)
            continue;
        // The entry exists, since mapy and sekcje are built from the same sections and the name
        // was checked above; operator[] adds nothing here.
        const TTabelaXml &mapa = mapy[d->nazwa];
        const QString symbol = a ? QStringLiteral("A") : b ? QStringLiteral("B") : symbolNazwy;
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            Wiersz w = nowyWiersz(t, idSpraw);
            PrzepiszWgMapy(mapa, *p, w);
            ustaw(w, QStringLiteral("SYMBOL"), tekstPlanuLubNull(symbol));
            ustaw(w, QStringLiteral("CZESC"), tekstPlanuLubNull(dysponent));
            ustaw(w, QStringLiteral("STATUS"), QStringLiteral("0"));
            // The column takes one character: "GP" would be stored as "G".
            if (!rodzajZadania.isEmpty())
                ustaw(w, QStringLiteral("KODN"), rodzajZadania.left(1));
            wstawWiersz(w, *p);
        }
    }
    // A report joined to an earlier one has a nonzero id as well, so it is not announced as
    // unread.
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

} // namespace import
