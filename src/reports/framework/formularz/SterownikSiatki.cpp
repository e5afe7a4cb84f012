#include "reports/framework/formularz/SterownikSiatki.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"

SterownikSiatki::SterownikSiatki(UkladSiatki uklad) : m_uklad(std::move(uklad))
{
    m_kolumna = znajdz(qMax(m_uklad.biezacaKolumna, 0), 1);
}

void SterownikSiatki::UstawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu)
{
    if (tylkoDoOdczytu)
        m_tylkoDoOdczytu.insert(pole.toUpper());
    else
        m_tylkoDoOdczytu.remove(pole.toUpper());
    // a cursor on a column that became read-only stands on the next one it may
    if (m_kolumna >= 0 && !Dostepna(m_kolumna)) {
        const int dalej = znajdz(m_kolumna, 1);
        m_kolumna = dalej >= 0 ? dalej : znajdz(m_kolumna, -1);
    }
}

bool SterownikSiatki::TylkoDoOdczytu(int kolumna) const
{
    if (kolumna < 0 || kolumna >= m_uklad.kolumny.size())
        return true;
    if (m_tylkoDoOdczytu.contains(m_uklad.kolumny[kolumna].pole.toUpper()))
        return true;
    const db::Field *f = m_uklad.pole(kolumna);
    return !f || f->readOnly() || f->isCalculated() || (m_uklad.dane && m_uklad.dane->readOnly());
}

bool SterownikSiatki::Dostepna(int kolumna) const
{
    return kolumna >= 0 && kolumna < m_uklad.kolumny.size() && m_uklad.kolumny[kolumna].widoczna
        && !TylkoDoOdczytu(kolumna);
}

QString SterownikSiatki::pole() const
{
    return m_kolumna >= 0 && m_kolumna < m_uklad.kolumny.size() ? m_uklad.kolumny[m_kolumna].pole : QString();
}

int SterownikSiatki::znajdz(int od, int kierunek) const
{
    for (int k = od; k >= 0 && k < m_uklad.kolumny.size(); k += kierunek)
        if (Dostepna(k))
            return k;
    return -1;
}

bool SterownikSiatki::opusc()
{
    sledzNowy();
    return m_kolumna < 0 || !przyWyjsciu || przyWyjsciu(pole());
}

void SterownikSiatki::sledzNowy()
{
    const db::DataSet *d = m_uklad.dane;
    if (!d || !d->active())
        return;
    if (d->state() == db::DataSetState::Insert) {
        m_wstawiany = true;
        return;
    }
    // Posted (however: Tab, a list's choice, the navigator): the cursor still
    // on it, or moved away by the post (or dropped).
    if (m_wstawiany) {
        m_wstawiany = false;
        const quint64 wstawiony = d->lastInserted().serial;
        m_nowy = wstawiony != 0 && d->getBookmark().serial == wstawiony ? wstawiony : 0;
    }
}

bool SterownikSiatki::naNowym() const
{
    const db::DataSet *d = m_uklad.dane;
    if (!d || !d->active())
        return false;
    if (d->state() == db::DataSetState::Insert)
        return d->modified();
    return m_nowy != 0 && d->state() == db::DataSetState::Browse && d->getBookmark().serial == m_nowy;
}

void SterownikSiatki::wejdz()
{
    if (przyWejsciu && m_kolumna >= 0)
        przyWejsciu(pole());
}

bool SterownikSiatki::doKolumny(int k, int kierunek)
{
    if (kierunek == 0)
        kierunek = k >= m_kolumna ? 1 : -1;
    const int cel = znajdz(k, kierunek);
    if (cel < 0 || cel == m_kolumna)
        return false;
    if (!opusc())
        return false;
    if (przedWejsciem && !przedWejsciem(m_uklad.kolumny[cel].pole))
        return false;
    m_kolumna = cel;
    wejdz();
    return true;
}

bool SterownikSiatki::przesunWiersz(const std::function<void()> &ruch, int nowaKolumna)
{
    db::DataSet *d = m_uklad.dane;
    if (!d || !d->active())
        return false;
    if (!opusc())
        return false;
    const int przed = d->recNo();
    try {
        d->checkBrowseMode();
        ruch();
    } catch (const EAbort &) {
        return false;   // the row's checks refused it and said why
    }
    if (d->recNo() == przed && d->state() != db::DataSetState::Insert)
        return false;
    // Another row: the one keyed is left.
    m_nowy = 0;
    m_wstawiany = d->state() == db::DataSetState::Insert;
    if (nowaKolumna >= 0)
        m_kolumna = nowaKolumna;
    wejdz();
    return true;
}

bool SterownikSiatki::zapiszWiersz()
{
    db::DataSet *d = m_uklad.dane;
    if (!d || !d->active() || !d->isEditing() || (d->state() == db::DataSetState::Insert && !d->modified()))
        return false;
    if (!opusc())
        return false;
    try {
        d->checkBrowseMode();
    } catch (const EAbort &) {
        return false;   // the row's checks refused it and said why
    }
    wejdz();
    return true;
}

bool SterownikSiatki::wDol(bool dopisz, int nowaKolumna)
{
    db::DataSet *d = m_uklad.dane;
    if (!d)
        return false;
    sledzNowy();
    if (d->recNo() >= d->recordCount() || (dopisz && naNowym())) {
        if (!dopisz || d->readOnly())
            return false;
        return przesunWiersz([d] { d->append(); }, nowaKolumna);
    }
    return przesunWiersz([d] { d->next(); }, nowaKolumna);
}

bool SterownikSiatki::wPierwszymWierszu() const
{
    const db::DataSet *d = m_uklad.dane;
    // A record being inserted stands where it is inserted (after the last
    // one when appended), not on the record it was begun from.
    return d && (d->state() == db::DataSetState::Insert ? d->insertPosition() + 1 : d->recNo()) <= 1;
}

bool SterownikSiatki::wGore()
{
    db::DataSet *d = m_uklad.dane;
    if (!d || wPierwszymWierszu())
        return false;
    return przesunWiersz([d] { d->prior(); }, -1);
}

bool SterownikSiatki::Enter(bool dopisz)
{
    if (znajdz(m_kolumna + 1, 1) >= 0)
        return wPrawo();
    return wDol(dopisz, znajdz(0, 1));
}

SterownikSiatki::ZaWierszem SterownikSiatki::zaWierszem(bool naprzod)
{
    db::DataSet *d = m_uklad.dane;
    if (!d || !d->active())
        return ZaWierszem::PozaSiatke;
    const int ostatnia = znajdz(int(m_uklad.kolumny.size()) - 1, -1);
    // A new row nothing was typed into: nothing to post. Tab goes on past it;
    // Shift+Tab drops it and goes back to the row before it.
    if (d->state() == db::DataSetState::Insert && !d->modified()) {
        const int przed = d->insertPosition();   // the row before it, 1-based
        if (naprzod || przed < 1)
            return ZaWierszem::PozaSiatke;
        // (nothing typed: no cell of it to check on the way out)
        d->cancel();
        d->setRecNo(przed);
        m_wstawiany = false;
        m_nowy = 0;
        m_kolumna = ostatnia;
        wejdz();
        return ZaWierszem::InnyWiersz;
    }
    if (d->isEditing() && !zapiszWiersz())
        return ZaWierszem::Zostaje;
    sledzNowy();
    if (naprzod) {
        // The row that follows a new row is another's: not typed over.
        if (naNowym() || d->recNo() >= d->recordCount())
            return ZaWierszem::PozaSiatke;
        return przesunWiersz([d] { d->next(); }, znajdz(0, 1)) ? ZaWierszem::InnyWiersz : ZaWierszem::Zostaje;
    }
    if (wPierwszymWierszu())
        return ZaWierszem::PozaSiatke;
    return przesunWiersz([d] { d->prior(); }, ostatnia) ? ZaWierszem::InnyWiersz : ZaWierszem::Zostaje;
}

WynikKlawisza SterownikSiatki::klawisz(QChar znak, const KontekstFiltra &kontekst, bool dopisz)
{
    int ostatnia = -1;
    for (int k = m_uklad.kolumny.size() - 1; k >= 0 && ostatnia < 0; --k)
        if (m_uklad.kolumny[k].widoczna)
            ostatnia = k;
    const db::Field *f = m_uklad.pole(m_kolumna);
    const KolumnaFiltra kolumna{pole(), f ? f->dataType() : db::FieldType::String, m_kolumna == ostatnia};
    const WynikKlawisza w = FiltrKlawiszy::Siatka(znak, kolumna, kontekst);
    switch (w.ruch) {
    case WynikKlawisza::Ruch::NastepnaKolumna:
        Enter(dopisz);
        break;
    case WynikKlawisza::Ruch::PoczatekNastepnegoWiersza:
        wDol(dopisz, znajdz(0, 1));
        break;
    case WynikKlawisza::Ruch::Brak:
        break;
    }
    return w;
}
