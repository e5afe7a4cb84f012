#include "reports/framework/formularz/MacierzPol.h"

#include "reports/framework/formularz/uMMUtilsJB.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

int UkladMacierzy::kolejnosc(int w, int k) const
{
    return wKolumnach ? k * int(wiersze.size()) + w : w * int(kolumny.size()) + k;
}

int UkladMacierzy::kodUkladu() const
{
    return wKolumnach ? int(wiersze.size()) : -int(kolumny.size());
}

MacierzPol::MacierzPol(const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka, int pierwszyWiersz,
                       int pierwszaKolumna)
    : QObject(rodzic), m_uklad(uklad)
{
    const int n = uklad.liczbaPol();
    std::vector<int> indeksy(size_t(n), -1);
    QVector<QLineEdit *> wgKolejnosci(n, nullptr);
    for (int w = 0; w < uklad.wiersze.size(); ++w)
        for (int k = 0; k < uklad.kolumny.size(); ++k) {
            auto *e = new QLineEdit(rodzic);
            e->setObjectName(UkladMacierzy::NazwaPola(uklad.wiersze[w], uklad.kolumny[k]));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            e->installEventFilter(this);
            if (siatka)
                siatka->addWidget(e, pierwszyWiersz + w, pierwszaKolumna + k);
            m_pola.insert(e->objectName(), e);
            const int t = uklad.kolejnosc(w, k);
            wgKolejnosci[t] = e;
            indeksy[size_t(t)] = uMMUtilsJB::IndeksKontrolki(e);
        }
    for (int t = 0; t < n; ++t) {
        m_wgKolejnosci.append(wgKolejnosci[t]);
        if (t > 0)
            QWidget::setTabOrder(wgKolejnosci[t - 1], wgKolejnosci[t]);
    }
    m_wiersz = m_tabela.dodajWiersz(uklad.kodUkladu(), indeksy);
}

QLineEdit *MacierzPol::pole(const QString &wiersz, const QString &kolumna) const
{
    return m_pola.value(UkladMacierzy::NazwaPola(wiersz, kolumna));
}

bool MacierzPol::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() != QEvent::KeyPress)
        return QObject::eventFilter(obiekt, zdarzenie);
    auto *e = qobject_cast<QLineEdit *>(obiekt);
    auto *k = static_cast<QKeyEvent *>(zdarzenie);
    if (!e)
        return false;
    int klawisz = k->key();
    uMMUtilsJB::PrzejdzDoPola(e->window(), klawisz, m_tabela, pomijajTylkoDoOdczytu, cichy, k->modifiers(), e,
                              m_wiersz);
    if (klawisz == 0)
        return true;
    const QString tekst = k->text();
    if (tekst.size() != 1 || e->isReadOnly())
        return false;
    const WynikKlawisza w = FiltrKlawiszy::Edycja(tekst.at(0), uWydrukUtils::Dziesietne(dziesietne),
                                                  QLocale().decimalPoint().at(0));
    if (w.odrzucony)
        return true;
    if (w.znak != tekst.at(0)) {
        e->insert(QString(w.znak));
        return true;
    }
    return false;
}
