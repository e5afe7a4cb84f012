/*
 * Holds one version of a report as rows of PREV and CURR amounts, works out its sum lines and
 * builds a rounded copy for viewing. Loading goes through the family, which fills MemZS, then
 * reads the signs and prepares the engine for the version's period. After that, a post in either
 * table starts a recalculation that reads the rows in KOLEJ order, applies the layout for the
 * period and writes the sums back. PrzeliczanieWstrzymane is the shared guard: code that writes
 * rows in bulk sets it first, so that its own posts do not start further recalculations.
 */
#include "reports/statements/profit-loss-fund/dmSprawJB_ZS.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/statements/PozycjeWMocy.h"
#include "reports/statements/ModulZestawienia.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

#include <optional>

namespace {

const QString kTypModuluZS = QStringLiteral("ZS");

TdtmSprawJB_ZS &zs(TdtmSprawJB &modul)
{
    // The cast is unchecked, so the family may only be used with this module; the module's
    // constructor creates it for itself.
    return static_cast<TdtmSprawJB_ZS &>(modul);
}

} // namespace

// ---- the family ---------------------------------------------------------------------------------------

QVector<RodzinaSprawozdan::Tabela> RodzinaZS::UkladPamieci() const
{
    // Both tables get the same columns, as the rounded one takes copies of the rows of the other.
    // The names given here are the ones the module's constructor looks up.
    const QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBZS"));
    return {{QStringLiteral("MemZS"), pola, QStringLiteral("SrcZS")},
            {QStringLiteral("MemZSR"), pola, QStringLiteral("SrcZSR")},
            UkladWzorca()};
}

void RodzinaZS::Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW)
{
    TdtmSprawJB_ZS &m = zs(modul);
    zsfj::Flaga wstrzymane(m.PrzeliczanieWstrzymane);
    zsfj::WczytajWierszeIUwagi(modul, *m.MemZS, kTypModuluZS, IDSPRAW);
    // Forgetting the last warning lets a dictionary that is too short be reported again for the
    // newly loaded version.
    m.m_ostrzezenie.clear();
    const OkresSprawozdawczy okres = zsfj::OkresWersji(modul);
    m.wczytajZnaki(okres);
    m.Bilanse()->UstawOkres(okres.ROK, okres.OKRES);
    m.Bilanse()->PrzygotujListy(m.MemZS, true);
    m.MemZS->first();
}

int RodzinaZS::AktualizujPozycje(TdtmSprawJB &modul, const QString &, const OkresSprawozdawczy &okres)
{
    return zs(modul).AktualizujPozycjeZS(okres);
}

// ---- the engine -----------------------------------------------------------------------------------------

TdtmBilanseZS::TdtmBilanseZS(QObject *owner, const KontekstSesji *kontekst)
    : bilanse::TdtmBilanse(owner, QStringLiteral("JBZS"), QStringLiteral("ZS"), kontekst)
{
}

// True for top-level positions except three: a position with parent 0 and id 42 gives false, one
// with parent 0 and id 10 gives true, and one with any other parent gives false whatever its id.
bool TdtmBilanseZS::BlokowanaZS(const bilanse::PozycjaSlownika &p)
{
    return p.parent == 0 && p.id != 411 && p.id != 42 && p.id != 43;
}

void TdtmBilanseZS::DodajPogrubiona(db::DataSet &raport, const bilanse::PozycjaSlownika &p)
{
    // The bold mark of the dictionary is not consulted.
    bilanse::PozycjaSlownika q = p;
    q.pogrub = PogrubionaZS(p);
    bilanse::TdtmBilanse::DodajPogrubiona(raport, q);
}

void TdtmBilanseZS::DodajBlokowana(db::DataSet &raport, const bilanse::PozycjaSlownika &p)
{
    // Meeting the position of the report's first row means a new pass has begun, so the ids
    // gathered by the previous pass are dropped. This relies on `raport` standing on the row being
    // handled.
    if (raport.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger() == p.id && raport.recNo() == 1)
        m_wyliczane.clear();
    bilanse::TdtmBilanse::DodajBlokowana(raport, p);
    if (BlokowanaZS(p)) {
        m_wyliczane.insert(p.id);
        Zablokuj(p.id);   // computed lines without children (C, F, I, L) are passed by too
    }
}

// ---- the module -----------------------------------------------------------------------------------------

TdtmSprawJB_ZS::TdtmSprawJB_ZS(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Zestawienia(owner, std::make_unique<RodzinaZS>(), kontekst),
      MemZS(Pamiec(QStringLiteral("MemZS"))),
      MemZSR(Pamiec(QStringLiteral("MemZSR"))),
      SrcZS(Zrodlo(MemZS)),
      SrcZSR(Zrodlo(MemZSR))
{
    setObjectName(QStringLiteral("dtmSprawJB_ZS"));
    m_bilanse = new TdtmBilanseZS(this, kontekst);
    przygotujPola();
}

TdtmSprawJB_ZS::~TdtmSprawJB_ZS() = default;

void TdtmSprawJB_ZS::przygotujPola()
{
    for (db::MemTable *m : {MemZS, MemZSR}) {
        m->createTable();
        m->setIndexFieldNames(QStringLiteral("KOLEJ"));
        zsfj::PrzygotujKwoty(*m, m == MemZSR, QStringLiteral("#0.00###"));
        // The table pointer is captured by value because the loop variable is gone when the
        // handler runs. The sums posted by the recalculation come back here too, and the guard
        // flag stops them from recursing.
        m->afterPost = [this, m](db::DataSet &) { PrzeliczSumyZS(*m); };
    }
    // The amounts typed within what their columns keep.
    ZakresSum::Ogranicz(*MemZS, {QStringLiteral("PREV"), QStringLiteral("CURR")});
    MemZS->beforePost = [this](db::DataSet &t) { SprawdzZnakWiersza(t); };
    // The rounded copy is for viewing only.
    MemZSR->beforeEdit = [this](db::DataSet &t) {
        // The recalculation and the rebuilding of the copy write under this flag, so their edits
        // pass while those of the user are refused.
        if (!PrzeliczanieWstrzymane)
            drzewo::WidokZaokraglony::OdmowEdycji(t);
    };
    MemZSR->beforeInsert = &drzewo::WidokZaokraglony::OdmowEdycji;
}

void TdtmSprawJB_ZS::wczytajZnaki(const OkresSprawozdawczy &okres)
{
    // Cleared before the early return, so that without a dictionary or a valid end date no signs
    // of an earlier period stay behind.
    m_znaki.clear();
    db::Database *slownik = BazaSlownikow();
    if (!slownik || !okres.koniec().isValid())
        return;
    for (const zsfj::PozycjaWMocy &p : zsfj::PozycjeWMocy(*slownik, {kTypModuluZS}, okres))
        m_znaki.insert(p.id, p.znak);
}

void TdtmSprawJB_ZS::GenerujNoweSprawozdanieZS(int IDSPRAW, const KluczSprawozdania &klucz)
{
    db::Database *slownik = BazaSlownikow();
    db::Database *raporty = BazaSprawozdan();
    if (!slownik || !raporty)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    const drzewo::SlownikPozycji s = drzewo::SlownikPozycji::Sprpoz();
    const QVector<QVariantList> pozycje = drzewo::PozycjeOkresu(*slownik, s, kTypModuluZS, klucz.okres);
    // The template in memory and the stored rows come from the same list, so they agree on the
    // positions of the new version.
    drzewo::WypelnijPozycje(*MemS_SprPoz, pozycje);
    drzewo::UtworzWiersze(*raporty, {.tabela = QStringLiteral("JBZS"),
                                     .IDSPRAW = IDSPRAW,
                                     .klucz = klucz,
                                     .kolumnyPozycji = s.kolumny,
                                     .pozycje = pozycje,
                                     .stale = {}});
}

int TdtmSprawJB_ZS::AktualizujPozycjeZS(const OkresSprawozdawczy &okres)
{
    db::Database *slownik = BazaSlownikow();
    if (!slownik)
        throw EDatabaseError(QStringLiteral("Brak bazy danych słowników."));
    if (!MemZS->active())
        return 0;
    const QVector<zsfj::PozycjaWMocy> pozycje = zsfj::PozycjeWMocy(*slownik, {kTypModuluZS}, okres);
    // The template is replaced even when no row changes; the engine's lists are rebuilt only when
    // the rows did change.
    UstawWzorzec(pozycje);
    zsfj::Flaga wstrzymane(PrzeliczanieWstrzymane);
    const int zmiany = zsfj::WyrownajPozycje(*MemZS, pozycje, {});
    if (zmiany > 0) {
        m_bilanse->UstawOkres(okres.ROK, okres.OKRES);
        m_bilanse->PrzygotujListy(MemZS, true);
    }
    return zmiany;
}

zsfj::UkladZS TdtmSprawJB_ZS::Uklad() const
{
    return zsfj::UkladDlaOkresu(zsfj::OkresWersji(*this).koniec());
}

// Returns the refusal text, empty when there is none, and also when recalculation is held back or
// the table is closed.
QString TdtmSprawJB_ZS::PrzeliczSumyZS(db::MemTable &t, bool zapis)
{
    if (PrzeliczanieWstrzymane || !t.active())
        return {};
    const QString odmowa = przelicz(t);
    // A sum past its range: told once while it stays so (a save tells it
    // itself, as its refusal).
    if (&t == MemZS && m_odmowySum.DoPowiedzenia(odmowa) && !zapis)
        ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
    return odmowa;
}

QString TdtmSprawJB_ZS::przelicz(db::MemTable &t)
{
    zsfj::Flaga wstrzymane(PrzeliczanieWstrzymane);
    zsfj::Flaga bezZnaku(SprawdzanieZnaku, false);
    // A row still being edited is posted first, so that the amounts just typed are among those
    // read below.
    if (t.isEditing())
        t.post();
    const int wiersz = t.recNo();
    QString odmowa;
    t.disableControls();
    try {
        const zsfj::UkladZS uklad = Uklad();
        QVector<zsfj::Kwoty> kwoty;
        db::Field &prev = t.fieldByName(QStringLiteral("PREV"));
        db::Field &curr = t.fieldByName(QStringLiteral("CURR"));
        // The amounts are gathered by row order, not by position id: the first row by KOLEJ
        // becomes kwoty[0], the second kwoty[1]. The layout's sums therefore depend on KOLEJ being
        // right.
        for (t.first(); !t.eof(); t.next())
            kwoty.append({prev.asFloat(), curr.asFloat()});
        if (wiersz > 0 && !t.isEmpty())
            t.setRecNo(wiersz);
        // PrzeliczUklad changes `kwoty` in place, so the earlier amounts are kept for ZapiszSumy,
        // which takes both sets.
        const QVector<zsfj::Kwoty> przed = kwoty;
        if (!zsfj::PrzeliczUklad(uklad, kwoty)) {
            // A dictionary shorter than the layout: nothing is read or written past the end.
            const QString tekst = zsfj::KomunikatZaMaloPozycji(zsfj::WierszyUkladu(uklad), kwoty.size());
            // The same text is shown once, not after every post; a different text, or a new load,
            // makes it appear again.
            if (tekst != m_ostrzezenie) {
                m_ostrzezenie = tekst;
                ui::dialogs().messageDialog(ui::DialogKind::Warning, tekst, ui::Button::Ok);
            }
        } else {
            // A view copy (rounded amounts) has no range of its own to keep to.
            std::optional<ZakresSum::BezZakresu> bezZakresu;
            // The optional lives until the end of this branch, so the range is lifted just while
            // the sums are written. For MemZS it stays empty and the limits apply.
            if (&t != MemZS)
                bezZakresu.emplace(t);
            odmowa = zsfj::ZapiszSumy(t, przed, kwoty);
        }
    } catch (...) {
        // A half-written row is abandoned before the cursor moves back. The controls must be
        // enabled again on this path too, to match disableControls, before the error goes on to
        // the caller.
        if (t.isEditing())
            t.cancel();
        if (wiersz > 0 && !t.isEmpty())
            t.setRecNo(wiersz);
        t.enableControls();
        throw;
    }
    if (wiersz > 0 && !t.isEmpty())
        t.setRecNo(wiersz);
    t.enableControls();
    return odmowa;
}

void TdtmSprawJB_ZS::ZbudujZaokraglone(int reprezentacja, bool sumyZnowu)
{
    {
        zsfj::Flaga wstrzymane(PrzeliczanieWstrzymane);
        KopiujWiersze(*MemZS, *MemZSR, reprezentacja);
    }
    // Adding again makes the rounded lines agree with each other: parts of 1.40 and 1.40 round to
    // 1 and 1 and give 2, while their total of 2.80 would round to 3. Calling przelicz directly
    // skips the message about refused sums.
    if (sumyZnowu && MemZSR->active() && !MemZSR->isEmpty())
        przelicz(*MemZSR);
    MemZSR->first();
}

bool TdtmSprawJB_ZS::SumujDlaGrupy()
{
    const KontekstSesji k = Kontekst();
    // Held back while the group's amounts are written into MemZS, so that the sums are not worked
    // out after each row.
    zsfj::Flaga wstrzymane(PrzeliczanieWstrzymane);
    return bilanse::SumujDlaGrupy(*MemZS, kTypModuluZS, QStringLiteral("JBZS"), &k);
}
