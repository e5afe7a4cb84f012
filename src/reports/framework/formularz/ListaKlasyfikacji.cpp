#include "reports/framework/formularz/ListaKlasyfikacji.h"

#include "platform/db/DataSet.h"
#include "reports/framework/formularz/uWydrukUtils.h"

ListaKlasyfikacji::ListaKlasyfikacji(QWidget *rodzic) : QComboBox(rodzic)
{
    setObjectName(QStringLiteral("ListaKlasyfikacji"));
    hide();
    connect(this, qOverload<int>(&QComboBox::activated), this, &ListaKlasyfikacji::wybrano);
}

void ListaKlasyfikacji::Wyczysc()
{
    m_pole.clear();
    m_wiersze = nullptr;
    clear();
    hide();
}

void ListaKlasyfikacji::Pokaz(const WyborKlasyfikacji &wybor, db::DataSet *wiersze)
{
    if (wybor.wyczyscListe)
        Wyczysc();
    if (!wybor.pokazListe || !wybor.slownik || !wybor.slownik->active())
        return;
    blockSignals(true);
    clear();
    m_pole = wybor.pole;
    m_wiersze = wiersze;
    db::DataSet &s = *wybor.slownik;
    const db::Field *kod = s.findField(wybor.pole);
    // The name shown beside the code: the second of the fields to show, else NAZWA.
    const QString poleNazwy = wybor.polaWyswietlane.section(QLatin1Char(';'), 1, 1);
    const db::Field *nazwa = s.findField(poleNazwy.isEmpty() ? QStringLiteral("NAZWA") : poleNazwy);
    if (kod)
        for (int r = 0; r < s.recordCount(); ++r) {
            const QString k = s.rowValue(r, kod->index()).toString();
            const QString n = nazwa ? s.rowValue(r, nazwa->index()).toString() : QString();
            addItem(n.isEmpty() ? k : k + QStringLiteral("  ") + n, k);
        }
    const db::Field *biezacy = wiersze ? wiersze->findField(wybor.pole) : nullptr;
    setCurrentIndex(biezacy ? findData(biezacy->asString()) : -1);
    blockSignals(false);
    show();
    setFocus();
}

void ListaKlasyfikacji::showPopup()
{
    QComboBox::showPopup();
    uWydrukUtils::SzerokoscListy(*this);
}

void ListaKlasyfikacji::wybrano(int indeks)
{
    if (!m_wiersze || m_pole.isEmpty() || indeks < 0)
        return;
    if (!m_wiersze->isEditing())
        m_wiersze->edit();
    m_wiersze->fieldByName(m_pole).setAsString(itemData(indeks).toString());
}
