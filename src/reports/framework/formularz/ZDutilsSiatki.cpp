/*
 * Answers questions about a grid's columns from its layout record, and joins the values of
 * selected rows into one text. The counting and searching helpers feed NawigacjaKolumn, which only
 * works out the column a key leads to; moving there is left to the caller. Multiselect2string
 * stands apart: it walks the dataset by bookmarks and then puts its position and its scroll
 * handler back.
 */
#include "reports/framework/formularz/ZDutilsSiatki.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/Field.h"
#include "platform/dbui/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace ZDutils {

int IloscWidocznychKolumn(const UkladSiatki &siatka)
{
    int n = 0;
    for (const KolumnaSiatki &k : siatka.kolumny)
        n += k.widoczna ? 1 : 0;
    return n;
}

int PierwszaKolumnaPoStalych(const UkladSiatki &siatka)
{
    // A negative count of fixed columns is taken as 0, so the index never starts below the list.
    for (int i = qMax(siatka.stale, 0); i < siatka.kolumny.size(); ++i)
        if (siatka.kolumny[i].widoczna)
            return i;
    return -1;
}

int NumerWidocznejKolumny(const UkladSiatki &siatka, int kolumna)
{
    if (kolumna < 0 || kolumna >= siatka.kolumny.size() || !siatka.kolumny[kolumna].widoczna)
        return -1;
    int n = 0;
    for (int i = 0; i < kolumna; ++i)
        n += siatka.kolumny[i].widoczna ? 1 : 0;
    return n;
}

int GetFieldCol(const UkladSiatki &siatka, const QString &pole)
{
    for (int i = 0; i < siatka.kolumny.size(); ++i)
        if (siatka.kolumny[i].pole.compare(pole, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// With no visible column in that direction the answer is the starting column itself, which callers
// read as no move.
int nastepnaWidoczna(const UkladSiatki &s, int od, int krok)
{
    for (int i = od + krok; i >= 0 && i < s.kolumny.size(); i += krok)
        if (s.kolumny[i].widoczna)
            return i;
    return od;
}

} // namespace

std::optional<int> NawigacjaKolumn(const UkladSiatki &siatka, int klawisz, Qt::KeyboardModifiers modyfikatory,
                                   int miesci)
{
    const bool ctrl = modyfikatory.testFlag(Qt::ControlModifier);
    const int biezaca = siatka.biezacaKolumna;
    // The scrolling room: of 10 visible columns with 4 fitting, 6 remain, so Ctrl+End stops at the
    // column with 6 visible ones before it.
    const int miejsce = IloscWidocznychKolumn(siatka) - miesci;
    const int pierwsza = PierwszaKolumnaPoStalych(siatka);
    auto wPrawo = [&](bool powtarzaj) {
        int k = biezaca;
        // A hidden or absent current column has the number -1, so the loop does not start and the
        // column stays.
        while (NumerWidocznejKolumny(siatka, k) >= 0 && NumerWidocznejKolumny(siatka, k) < miejsce) {
            const int n = nastepnaWidoczna(siatka, k, 1);
            if (n == k)
                break;
            k = n;
            if (!powtarzaj)
                break;
        }
        return k;
    };
    switch (klawisz) {
    case Qt::Key_Home:
        if (!ctrl)
            return std::nullopt;
        return pierwsza;
    case Qt::Key_End:
        if (!ctrl)
            return std::nullopt;
        return wPrawo(true);
    case Qt::Key_Right:
        return wPrawo(ctrl);
    case Qt::Key_Left:
        if (ctrl)
            return pierwsza;
        return pierwsza >= 0 && pierwsza < biezaca ? nastepnaWidoczna(siatka, biezaca, -1) : biezaca;
    default:
        return std::nullopt;
    }
}

QString Multiselect2string(db::DataSet &dane, const QList<db::Bookmark> &zaznaczone, const QString &pole,
                           bool tylkoZaznaczone, int tryb)
{
    QString wynik;
    dane.disableControls();
    // The handler is taken off so that walking the rows does not run it for each one; the explicit
    // nullptr is needed because a move does not promise to leave the source empty.
    db::DataSet::Event poPrzewinieciu = std::move(dane.afterScroll);
    dane.afterScroll = nullptr;
    const db::Bookmark miejsce = dane.getBookmark();
    try {
        db::Field &f = dane.fieldByName(pole);
        const bool cudzyslow = tryb == Zawsze || (tryb != Nigdy && db::isStringType(f.dataType()));
        auto wartosc = [&] {
            const QString s = f.asString();
            return cudzyslow ? QLatin1Char('\'') + s + QLatin1Char('\'') : s;
        };
        if (tylkoZaznaczone || !zaznaczone.isEmpty()) {
            for (const db::Bookmark &b : zaznaczone) {
                dane.gotoBookmark(b);
                wynik += QStringLiteral(", ") + wartosc();
            }
            // Drops the leading separator; with tylkoZaznaczone on and nothing selected the text
            // stays empty.
            wynik = wynik.mid(2);
        } else {
            wynik = wartosc();
        }
    } catch (...) {
        wynik.clear();
        ObsluzBladKomunikat(QStringLiteral("Multiselect2string"),
                            QStringLiteral("Błąd w trakcie tworzenia parametrów wydruku."));
    }
    // Reached after a failure too, so the position, the handler and the controls come back either
    // way.
    if (!miejsce.isNull() && dane.bookmarkValid(miejsce))
        dane.gotoBookmark(miejsce);
    dane.afterScroll = std::move(poPrzewinieciu);
    dane.enableControls();
    return wynik;
}

} // namespace ZDutils
