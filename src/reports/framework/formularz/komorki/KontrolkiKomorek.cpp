#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"

#include "reports/framework/formularz/komorki/FormularzKomorek.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>

namespace KontrolkiKomorek {

void Naglowki(QWidget *rodzic, QGridLayout *siatka, std::initializer_list<NaglowekKomorek> naglowki)
{
    for (const NaglowekKomorek &n : naglowki)
        siatka->addWidget(TFrmKomorkiJB::Napis(rodzic, QString::fromUtf8(n.napis)), n.w, n.k, n.wysokosc, n.szerokosc);
}

void OpisyWierszy(QWidget *rodzic, QGridLayout *siatka, int w0, std::initializer_list<const char *> opisy, int szerokosc)
{
    int w = w0;
    for (const char *o : opisy) {
        QLabel *opis = TFrmKomorkiJB::Napis(rodzic, QString::fromUtf8(o), false);
        opis->setMinimumWidth(szerokosc);
        siatka->addWidget(opis, w++, 0);
    }
}

QString PoleKolumny(const db::DataGrid *siatka, int kolumna)
{
    db::DataSetModel *model = siatka ? siatka->dataModel() : nullptr;
    const db::Field *f = model && kolumna >= 0 ? model->field(kolumna) : nullptr;
    return f ? f->fieldName() : QString();
}

int BiezacyWiersz(const db::DataGrid *siatka)
{
    const int w = siatka->dataModel() ? siatka->dataModel()->currentRow() : -1;
    return w >= 0 ? w : std::max(siatka->currentIndex().row(), 0);
}

void UstawKolumne(db::DataGrid *siatka, const QString &pole)
{
    const int k = TFrmKomorkiJB::KolumnaPola(siatka, pole);
    if (k < 0 || !siatka->model())
        return;
    siatka->setCurrentIndex(siatka->model()->index(BiezacyWiersz(siatka), k));
}

} // namespace KontrolkiKomorek

// ---- the list over a cell ------------------------------------------------------------------------------

WyborKodu::WyborKodu(QWidget *rodzic) : QComboBox(rodzic)
{
    hide();
    connect(this, qOverload<int>(&QComboBox::activated), this, &WyborKodu::Wybierz);
}

void WyborKodu::UstawPozycje(const QList<QPair<QString, QString>> &pozycje)
{
    const QSignalBlocker b(this);
    clear();
    for (const auto &[kod, nazwa] : pozycje)
        addItem(kod + QLatin1Char(';') + nazwa, kod);
}

void WyborKodu::Pokaz(db::DataGrid *siatka, db::DataSet *wiersze, const QString &pole)
{
    m_siatka = siatka;
    m_wiersze = wiersze;
    m_pole = pole;
    if (siatka) {
        uWydrukUtils::UstawNaKomorce(*siatka, *this, TFrmKomorkiJB::KolumnaPola(siatka, pole),
                                     KontrolkiKomorek::BiezacyWiersz(siatka));
        resize(std::max(width(), 220), height());
    }
    const db::Field *f = wiersze ? wiersze->findField(pole) : nullptr;
    {
        const QSignalBlocker b(this);
        setCurrentIndex(f ? findData(f->asString().trimmed()) : -1);
    }
    show();
    raise();
    setFocus();
    showPopup();
}

void WyborKodu::showPopup()
{
    QComboBox::showPopup();
    uWydrukUtils::SzerokoscListy(*this);
}

void WyborKodu::Wybierz(int indeks)
{
    if (m_wiersze && !m_pole.isEmpty() && indeks >= 0) {
        if (!m_wiersze->isEditing())
            m_wiersze->edit();
        m_wiersze->fieldByName(m_pole).setAsString(itemData(indeks).toString());
    }
    Zamknij();
}

void WyborKodu::Zamknij()
{
    if (!isVisible())
        return;
    hidePopup();
    hide();
    if (m_siatka)
        m_siatka->setFocus();
}

void WyborKodu::focusOutEvent(QFocusEvent *zdarzenie)
{
    QComboBox::focusOutEvent(zdarzenie);
    // The popup takes the focus while it is open; leaving the list for anything else closes it.
    if (zdarzenie->reason() != Qt::PopupFocusReason && !view()->isVisible())
        hide();
}
