/*
 * Builds one line edit per named cell of a matrix and steers the keyboard among them. The
 * constructor sorts the cells by tab order, creates the edits in that order and records their
 * control indexes as one row of the field table. The event filter set on each edit first offers a
 * key to the navigation over that table, and then passes a typed character through the key filter.
 * The list order, the widget tab order and the table order therefore have to stay the same.
 */
#include "reports/framework/formularz/MacierzPol.h"

#include "reports/framework/formularz/uMMUtilsJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <vector>

int UkladMacierzy::kolejnosc(int w, int k) const
{
    // With 3 rows and 2 columns, cell (1, 1) gets 1 * 3 + 1 = 4 down the columns and 1 * 2 + 1 = 3
    // across the rows.
    return wKolumnach ? k * int(wiersze.size()) + w : w * int(kolumny.size()) + k;
}

QString UkladMacierzy::Nazwa(int w, int k) const
{
    if (pola.isEmpty())
        return NazwaPola(wiersze.value(w), kolumny.value(k));
    // A row or column beyond what `pola` holds reads as an empty name, so a short list leaves
    // those cells out.
    const QString pole = pola.value(w).value(k);
    return pole.isEmpty() ? QString() : QStringLiteral("Ed_") + pole;
}

int UkladMacierzy::kodUkladu() const
{
    // The sign carries the direction: 3 rows down the columns give 3, 2 columns across the rows
    // give -2. NawigacjaPol takes its step lengths from it.
    return wKolumnach ? int(wiersze.size()) : -int(kolumny.size());
}

MacierzPol::MacierzPol(const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka, int pierwszyWiersz,
                       int pierwszaKolumna)
    : QObject(rodzic), m_uklad(uklad)
{
    // The cells in their tab order; cells left out take no place in it.
    struct Komorka {
        int kolejnosc, w, k;
    };
    std::vector<Komorka> komorki;
    for (int w = 0; w < uklad.wiersze.size(); ++w)
        for (int k = 0; k < uklad.kolumny.size(); ++k)
            if (!uklad.Nazwa(w, k).isEmpty())
                komorki.push_back({uklad.kolejnosc(w, k), w, k});
    std::sort(komorki.begin(), komorki.end(), [](const Komorka &a, const Komorka &b) { return a.kolejnosc < b.kolejnosc; });
    std::vector<int> indeksy;
    for (const Komorka &c : komorki) {
        auto *e = new QLineEdit(rodzic);
        e->setObjectName(uklad.Nazwa(c.w, c.k));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->installEventFilter(this);
        // Without a grid the edits are still children of `rodzic`, but are left unplaced.
        if (siatka)
            siatka->addWidget(e, pierwszyWiersz + c.w, pierwszaKolumna + c.k);
        m_pola.insert(e->objectName(), e);
        if (!m_wgKolejnosci.isEmpty())
            QWidget::setTabOrder(m_wgKolejnosci.last(), e);
        m_wgKolejnosci.append(e);
        indeksy.push_back(uMMUtilsJB::IndeksKontrolki(e));
    }
    // An edit's place in `indeksy` is its tab order in the table; the row number is kept for the
    // navigation calls.
    m_wiersz = m_tabela.dodajWiersz(uklad.kodUkladu(), indeksy);
}

QLineEdit *MacierzPol::pole(const QString &wiersz, const QString &kolumna) const
{
    return m_pola.value(UkladMacierzy::NazwaPola(wiersz, kolumna));
}

// True swallows the key, false hands it on to the edit.
bool MacierzPol::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() != QEvent::KeyPress)
        return QObject::eventFilter(obiekt, zdarzenie);
    auto *e = qobject_cast<QLineEdit *>(obiekt);
    auto *k = static_cast<QKeyEvent *>(zdarzenie);
    if (!e)
        return false;
    // A key without a code is a character put in by a key filter (the
    // decimal separator of the locale): it is typed, never navigated.
    int klawisz = k->key();
    const bool bezKodu = klawisz == 0;
    const int wynik = bezKodu ? 0
                              : uMMUtilsJB::PrzejdzDoPola(e->window(), klawisz, m_tabela, pomijajTylkoDoOdczytu, cichy,
                                                          k->modifiers(), e, m_wiersz);
    if (wynik != 0 && naKrawedzi)
        naKrawedzi(e, wynik);
    // A key that had a code and now reads 0 was taken by the navigation; `bezKodu` keeps one that
    // began as 0 from being mistaken for it. An edge key is swallowed only when `naKrawedzi` is
    // there to handle it.
    if ((!bezKodu && klawisz == 0) || (wynik != 0 && naKrawedzi))
        return true;
    const QString tekst = k->text();
    // Keys without a single character, such as arrows, and typing in a read-only edit are left to
    // the edit itself.
    if (tekst.size() != 1 || e->isReadOnly())
        return false;
    const WynikKlawisza w = FiltrKlawiszy::Edycja(tekst.at(0), uWydrukUtils::Dziesietne(dziesietne),
                                                  QLocale().decimalPoint().at(0));
    if (w.odrzucony)
        return true;
    // The filter swapped the character: the substitute goes in at the cursor, replacing a
    // selection, and the typed one must not follow it.
    if (w.znak != tekst.at(0)) {
        e->insert(QString(w.znak));
        return true;
    }
    return false;
}
