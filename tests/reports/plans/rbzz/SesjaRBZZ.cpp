/*
 * Gives the form's tests two ways to put rows in and one way to read them back. Rows for an
 * existing report are inserted into JBRBZZ and JBRBZZDU by SQL, past the form, so a test can store
 * what the form would refuse or no longer finds in the dictionaries. Typed rows go into the form's
 * memory tables and reach the database only when the form saves. The read-back turns stored rows
 * into ordered lines of text, which the tests compare whole.
 */
#include "SesjaRBZZ.h"

#include "reports/plans/rbzz/RejestracjaRBZZ.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

void SesjaRBZZ::zarejestrujTyp()
{
    ZarejestrujRBZZ();
}

// Tests count on what is absent here too: rozdział 99999 serves as a classification that left the
// dictionary, so adding it would empty that test of meaning.
void SesjaRBZZ::klasyfikacja()
{
    dzialy({"010", "756"});
    rozdzialy({{"010", "01010"}, {"756", "75601"}, {"756", "75615"}});
    paragrafy("S_PARD", {"031", "033"});
    czwarteCyfry("S_PARD4", {"0", "2"});
}

// Stores detail rows only, since STATUS is fixed at '0'. The dział is cut from the rozdział:
// "75615" gives "756". As a QVariant, par4 can also carry a database null.
void SesjaRBZZ::wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const QVariant &par4, double r1,
                       double r4, const char *czesc)
{
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRBZZ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, CZESC, DZIAL, ROZDZIAL, STATUS, PAR, "
                           "PAR4, R1, R2, R4, R11, R12, R10, R5, R6) VALUES (?, ?, ?, '19', '4', ?, ?, ?, '0', ?, ?, ?, 0, ?, "
                           "0, 0, 0, 0, 0)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(czesc), r.left(3), r, QString::fromLatin1(par), par4, r1, r4});
}

void SesjaRBZZ::wierszDU(int idSpraw, int idJb, const char *du, const char *status, const char *rozdzial, double r2)
{
    const QString r = QString::fromLatin1(rozdzial);
    wykonaj(QStringLiteral("INSERT INTO JBRBZZDU (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DU, CZESC, DZIAL, ROZDZIAL, STATUS, R2, "
                           "R5, R6) VALUES (?, ?, ?, '19', '4', ?, '85', ?, ?, ?, ?, 0, 0)"),
            {idSpraw, idJb, kJst, QString::fromLatin1(du), r.left(3), r, QString::fromLatin1(status), r2});
}

// The row joins the table at post. When post throws, as for a duplicate, the caller has to cancel
// the pending row before going on.
void SesjaRBZZ::wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4)
{
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    t.fieldByName(QStringLiteral("DZIAL")).setValue(r.left(3));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(r);
    t.fieldByName(QStringLiteral("PAR")).setValue(QString::fromLatin1(par));
    t.fieldByName(QStringLiteral("PAR4")).setValue(QString::fromLatin1(par4));
    t.fieldByName(QStringLiteral("R1")).setValue(r1);
    t.fieldByName(QStringLiteral("R4")).setValue(r4);
    t.post();
}

void SesjaRBZZ::wpiszDU(db::MemTable &t, const char *rozdzial, double r2)
{
    t.append();
    const QString r = QString::fromLatin1(rozdzial);
    t.fieldByName(QStringLiteral("DZIAL")).setValue(r.left(3));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(r);
    t.fieldByName(QStringLiteral("R2")).setValue(r2);
    t.post();
}

// STATUS DESC puts the sum row ahead of its rozdział's details. A null PAR4 reads like an empty
// one and leaves two spaces in a row, as in "1 756 75615 77011  101.50 92.50".
QStringList SesjaRBZZ::zapisane(int idSpraw)
{
    QStringList w;
    for (const QVariantList &r : db::selectRows(baza(),
                                                QStringLiteral("SELECT STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 FROM JBRBZZ "
                                                               "WHERE IDSPRAW = ? ORDER BY DZIAL, ROZDZIAL, STATUS DESC, PAR"),
                                                {idSpraw}))
        w << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                         r.at(3).toString().trimmed(), r.at(4).toString().trimmed(),
                         QString::number(r.at(5).toDouble(), 'f', 2), QString::number(r.at(6).toDouble(), 'f', 2)}
                 .join(QLatin1Char(' '));
    return w;
}

// Here STATUS sorts before ROZDZIAL, because one sum row covers the whole dział within a part.
QStringList SesjaRBZZ::zapisaneDU(int idSpraw)
{
    QStringList w;
    for (const QVariantList &r : db::selectRows(baza(),
                                                QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2 FROM JBRBZZDU WHERE "
                                                               "IDSPRAW = ? ORDER BY DU, DZIAL, STATUS DESC, ROZDZIAL"),
                                                {idSpraw}))
        w << QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                         r.at(3).toString().trimmed(), QString::number(r.at(4).toDouble(), 'f', 2)}
                 .join(QLatin1Char(' '));
    return w;
}
