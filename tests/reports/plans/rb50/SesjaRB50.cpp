/*
 * Adds the Rb-50 specifics to the budget part's fixture and moves JBRB50 rows in and out for the
 * tests. The base SetUp calls zarejestrujTyp and later klasyfikacja, once the dictionaries are
 * empty. wiersz writes a row straight to the database, wpisz goes through the form's table
 * instead, and zapisane reads the stored rows back as text lines to compare.
 */
#include "SesjaRB50.h"

#include "reports/plans/rb50/RejestracjaRB50.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

void SesjaRB50::zarejestrujTyp()
{
    ZarejestrujRB50();
}

void SesjaRB50::klasyfikacja()
{
    dzialy({"010", "750"});
    rozdzialy({{"010", "01010"}, {"010", "01095"}, {"750", "75011"}});
    paragrafy("S_PARW", {"201", "231", "401"});
    paragrafy("S_PARD", {"201"});
    for (const char *t : {"S_PARW4", "S_PARD4"})
        czwarteCyfry(t, {"0", "2"});
}

void SesjaRB50::wiersz(int idSpraw, int idJb, const char *symbol, const char *kodn, const char *rozdzial, const char *par,
                       const char *par4, double kw1, double kw2, const char *status, const QVariant &uwagi)
{
    // The section is the first three characters of the chapter, so 75011 is stored under 750.
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRB50 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, CZESC, SYMBOL, KODN, KOD, DZIAL, "
                           "ROZDZIAL, STATUS, PAR, PAR4, KW1, KW2, UWAGI) VALUES (?, ?, ?, '19', '4', '85', ?, ?, 'A', ?, ?, "
                           "?, ?, ?, ?, ?, ?)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(symbol), QString::fromLatin1(kodn), r.left(3), r,
             QString::fromLatin1(status), QString::fromLatin1(par), QString::fromLatin1(par4), kw1, kw2, uwagi});
}

void SesjaRB50::wpisz(TfrmInpRB50JB &f, const char *kod, const char *rozdzial, const char *par, const char *par4, double kw1,
                      double kw2)
{
    db::MemTable &t = *f.Wiersze();
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    // The first element names std::pair to give the list its type; the bare braces after it
    // convert to that type.
    for (const auto &[pole, kodPola] : {std::pair{"KOD", QString::fromLatin1(kod)}, {"DZIAL", r.left(3)}, {"ROZDZIAL", r},
                                        {"PAR", QString::fromLatin1(par)}, {"PAR4", QString::fromLatin1(par4)}})
        t.fieldByName(QLatin1String(pole)).setValue(kodPola);
    t.fieldByName(QStringLiteral("KW1")).setValue(kw1);
    t.fieldByName(QStringLiteral("KW2")).setValue(kw2);
    t.post();
}

QStringList SesjaRB50::zapisane(int idSpraw)
{
    QStringList w;
    // STATUS DESC puts a chapter's sum row, status 1, ahead of its status 0 rows.
    for (const QVariantList &r : db::selectRows(baza(), QStringLiteral("SELECT STATUS, SYMBOL, KODN, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2 "
                                                        "FROM JBRB50 WHERE IDSPRAW = ? ORDER BY SYMBOL, KODN, DZIAL, "
                                                        "ROZDZIAL, STATUS DESC, PAR, PAR4"),
                                         {idSpraw})) {
        QStringList p;
        // Columns 0 to 6 are text, trimmed of any column padding. An empty PAR4 still takes its
        // place in the line, which leaves two spaces before KW1.
        for (int i = 0; i < 7; ++i)
            p << r.at(i).toString().trimmed();
        p << QString::number(r.at(7).toDouble(), 'f', 2) << QString::number(r.at(8).toDouble(), 'f', 2);
        w << p.join(QLatin1Char(' '));
    }
    return w;
}
