/*
 * Loads the stored findings of a report and answers the error list's questions about them: what to
 * show, where a finding points and how its printout is titled. The functions keep no state; the
 * only lasting effect of the search is the position it leaves in the row set it was given.
 */
#include "reports/framework/weryfikacja/ListaBledow.h"

#include "reports/framework/weryfikacja/bladDMJB.h"

#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

namespace ListaBledow {

QList<BladWeryfikacji> Wczytaj(db::Database &baza, int IdSpraw)
{
    // IDBL settles the order of findings with the same POLE.
    db::Statement q(baza, QStringLiteral("SELECT FORM, POLE, POLEOPIS, ALGORYTM, OPIS, OPERATOR, TYP, ZRODLO, STATUS, DZIAL, "
                                         "ROZDZIAL, PAR, LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW = :IDSPRAW ORDER BY POLE, IDBL"));
    q.bind(QStringLiteral("IDSPRAW"), IdSpraw).exec();
    QList<BladWeryfikacji> wynik;
    while (q.next()) {
        BladWeryfikacji b;
        // The order must follow the first twelve columns of the SELECT, since values are assigned
        // by position. LEWA and PRAWA come after them as columns 12 and 13.
        QString *teksty[] = {&b.FORM,     &b.POLE,   &b.POLEOPIS, &b.ALGORYTM, &b.OPIS,     &b.OPERATOR,
                             &b.TYP,      &b.ZRODLO, &b.STATUS,   &b.DZIAL,    &b.ROZDZIAL, &b.PAR};
        for (int i = 0; i < 12; ++i)
            *teksty[i] = q.value(i).toString().trimmed();
        // A finding stored before its field was named as the form names it
        // (or come with a unit's report) is shown so too.
        b.POLEOPIS = bladDMJB::OpisPolaReguly(b.FORM, b.POLEOPIS);
        b.LEWA = q.value(12).toDouble();
        b.PRAWA = q.value(13).toDouble();
        wynik.append(b);
    }
    return wynik;
}

Panel PanelKlasyfikacji(const QString &Typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(Typ);
    return opis ? opis->panelKlasyfikacji : Panel::Ukryty;
}

bool SkokDozwolony(const BladWeryfikacji &b) { return b.STATUS != QLatin1String("1"); }

bool WynikWidoczny(const BladWeryfikacji &b) { return b.OPERATOR != QLatin1String("0") && b.OPERATOR != QLatin1String("!"); }

bool SzukajPozycji(db::DataSet &wiersze, const BladWeryfikacji &b, bool wydatki)
{
    // A field the row set lacks reads as empty text, so it matches only an empty value of the
    // finding.
    auto tekst = [&](const char *pole) {
        const db::Field *f = wiersze.findField(QString::fromLatin1(pole));
        return f ? f->asString().trimmed() : QString();
    };
    wiersze.first();
    while (!wiersze.eof()) {
        bool zgodny = tekst("DZIAL") == b.DZIAL;
        if (zgodny && !b.ROZDZIAL.isEmpty())
            zgodny = tekst("ROZDZIAL") == b.ROZDZIAL;
        if (zgodny && !b.PAR.isEmpty()) {
            // A finding with PAR "4210" needs a row with PAR "421" and, for expenditure, PAR4 "0".
            // With PAR "421" the row's PAR4 isn't compared.
            zgodny = tekst("PAR") == b.PAR.left(3);
            if (zgodny && wydatki && b.PAR.size() > 3)
                zgodny = tekst("PAR4") == b.PAR.mid(3, 1);
        }
        if (zgodny)
            return true;
        wiersze.next();
    }
    wiersze.first();
    return false;
}

// Version 0 gives the stamp alone, version 2 the stamp followed by " Korekta Nr 2".
QString StopkaWydruku(const QString &stamp, int wersja)
{
    return wersja > 0 ? stamp + QStringLiteral(" Korekta Nr ") + QString::number(wersja) : stamp;
}

// An empty STATUS leaves out the whole ", wersja " part, so the period is followed directly by the
// full stop.
QString TytulWydruku(const QString &nazwaSprawozdania, const QString &okresSlownie, const QString &status,
                     bool zZestawienia, const QString &nazwa)
{
    QString t = nazwaSprawozdania + QStringLiteral(" za ") + okresSlownie;
    if (!status.isEmpty())
        t += QStringLiteral(", wersja ") + status;
    t += QStringLiteral(".\n");
    t += (zZestawienia ? QStringLiteral("Raport błędów dla JB ") : QStringLiteral("Raport błędów dla JST ")) + nazwa;
    return t;
}

} // namespace ListaBledow
