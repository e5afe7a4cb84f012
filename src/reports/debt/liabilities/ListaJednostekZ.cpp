/*
 * Gives the rows of a two-level list their ordinal numbers in LP. Rows with PARENT 0 are headings
 * numbered "1", "2" and so on, and the rows whose PARENT equals a heading's NUMER become "1.1",
 * "1.2". Numeruj renumbers the whole list, NumerujDodany fills in one newly added row, and
 * KluczSortowania turns such a number into text that sorts in numeric order.
 */
#include "reports/debt/liabilities/ListaJednostekZ.h"

#include "platform/db/DataSet.h"

#include <algorithm>
#include <vector>

namespace ListaJednostekZ {

namespace {

// Missing or non-numeric parts count as 0 instead of failing.
int liczba(const QString &czesc)
{
    bool ok = false;
    const int n = czesc.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString pole(const char *nazwa)
{
    return QString::fromLatin1(nazwa);
}

} // namespace

QString KluczSortowania(const QString &lp)
{
    const int kropka = lp.indexOf(QLatin1Char('.'));
    const QString pierwsza = kropka < 0 ? lp : lp.left(kropka);
    const QString reszta = kropka < 0 ? QString() : lp.mid(kropka + 1, 9);
    const int kropka2 = reszta.indexOf(QLatin1Char('.'));
    const QString druga = kropka2 < 0 ? reszta : reszta.left(kropka2);
    const QString trzecia = kropka2 < 0 ? QString() : reszta.mid(kropka2 + 1);
    // Zero padding makes text order follow number order: "2.9" gives "002.009." and "2.10" gives
    // "002.010.", which sorts after it. This holds for parts up to 999.
    return QString::asprintf("%.3d.%.3d.%.3d", liczba(pierwsza), liczba(druga), liczba(trzecia)).left(8);
}

void Numeruj(db::DataSet &lista)
{
    if (!lista.active() || lista.isEmpty())
        return;
    if (lista.isEditing())
        lista.post();
    struct Wiersz {
        db::Bookmark zakladka;
        int parent = 0;
        int numer = 0;
    };
    const db::Bookmark powrot = lista.getBookmark();
    lista.disableControls();
    try {
        std::vector<Wiersz> wiersze;
        // Rows are first collected with bookmarks, because writing LP during the walk could
        // disturb it.
        for (lista.first(); !lista.eof(); lista.next())
            wiersze.push_back({lista.getBookmark(), lista.fieldByName(pole("PARENT")).asInteger(),
                               lista.fieldByName(pole("NUMER")).asInteger()});
        std::stable_sort(wiersze.begin(), wiersze.end(), [](const Wiersz &a, const Wiersz &b) {
            return a.parent != b.parent ? a.parent < b.parent : a.numer < b.numer;
        });
        auto ustaw = [&lista](const db::Bookmark &b, const QString &lp) {
            lista.gotoBookmark(b);
            // Rows already numbered correctly are not written again.
            if (lista.fieldByName(pole("LP")).asString() == lp && !lista.fieldByName(pole("LP")).isNull())
                return;
            lista.edit();
            lista.fieldByName(pole("LP")).setAsString(lp);
            lista.post();
        };
        int k = 1;
        for (const Wiersz &naglowek : wiersze) {
            if (naglowek.parent != 0)
                continue;
            ustaw(naglowek.zakladka, QString::number(k));
            int m = 1;
            // With headings of NUMER 3 and 7, the children of 7 become "2.1", "2.2". A row whose
            // PARENT matches no heading keeps its LP.
            for (const Wiersz &w : wiersze)
                if (w.parent == naglowek.numer && w.parent != 0)
                    ustaw(w.zakladka, QStringLiteral("%1.%2").arg(k).arg(m++));
            ++k;
        }
    } catch (...) {
        if (lista.isEditing())
            lista.cancel();
        lista.enableControls();
        throw;
    }
    if (lista.bookmarkValid(powrot))
        lista.gotoBookmark(powrot);
    lista.enableControls();
}

void NumerujDodany(db::DataSet &lista, bool zdarzenia)
{
    if (!lista.active() || lista.isEmpty() || lista.isEditing())
        return;
    db::Field &lp = lista.fieldByName(pole("LP"));
    db::Field &numer = lista.fieldByName(pole("NUMER"));
    if (!lp.isNull())
        return;
    // With events off NUMER is taken as given and only copied to LP.
    if (!zdarzenia) {
        lista.edit();
        lp.setAsString(numer.isNull() ? QString() : QString::number(numer.asInteger()));
        lista.post();
        return;
    }
    const db::Bookmark dodany = lista.getBookmark();
    std::vector<int> zajete;
    lista.disableControls();
    for (lista.first(); !lista.eof(); lista.next())
        if (!numer.isNull())
            zajete.push_back(numer.asInteger());
    // The count includes the new row. With NUMER 1, 2 and 4 taken, four rows give 4, which is
    // used, so the result is 5.
    int kandydat = lista.recordCount();
    while (std::find(zajete.begin(), zajete.end(), kandydat) != zajete.end())
        ++kandydat;
    // The search moved the cursor, so it must return to the added row before editing.
    lista.gotoBookmark(dodany);
    lista.enableControls();
    lista.edit();
    numer.setAsInteger(kandydat);
    lp.setAsString(QString::number(kandydat));
    lista.post();
    if (lista.bookmarkValid(dodany))
        lista.gotoBookmark(dodany);
}

} // namespace ListaJednostekZ
