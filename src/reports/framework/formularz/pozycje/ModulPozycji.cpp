/*
 * Keeps a debt report made of two position lists in memory, from the rows created for a new
 * version to the save. RodzinaPozycji moves a version's rows and remarks between the database and
 * the memory tables, while the module creates the rows, recomputes the totals and fills a group's
 * report. A row posted in either part leads through afterPost to PrzeliczSumy, which treats both
 * parts together and ends with a signal. While SumyWstrzymane is set, such a post recomputes
 * nothing.
 */
#include "reports/framework/formularz/pozycje/ModulPozycji.h"

#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"

#include <cmath>
#include <optional>

namespace {

const QDate kOd2010(2010, 1, 1);

// Narrows the general module to this family's one and raises for anything else, so the callers
// below use Czesc() without a check of their own.
TdtmSprawJB_Pozycje &modulPozycji(TdtmSprawJB &modul)
{
    auto *m = qobject_cast<TdtmSprawJB_Pozycje *>(&modul);
    if (!m)
        throw EAbstractError(QStringLiteral("Moduł sprawozdania nie obsługuje sprawozdań z listą pozycji."));
    return *m;
}

drzewo::UkladDrzewa ukladDrzewa(const db::DataSet &t)
{
    return {QStringLiteral("ID_S_SPRPO"), QStringLiteral("PARENT"), SumyPozycji::PolaKwot(t)};
}

} // namespace

// ---- the family --------------------------------------------------------------------------------------

QVector<RodzinaSprawozdan::Tabela> RodzinaPozycji::UkladPamieci() const
{
    using FT = db::FieldType;
    QVector<Tabela> tabele;
    for (const CzescPozycji &c : m_uklad.czesci) {
        // The table's columns; JESTU (the symbol) is the module's calculated field.
        QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(c.tabela);
        // Drops the last field by its place, not by its name, so JESTU has to stay last in
        // PolaPamieci. Left in, it would meet the field of the same name that przygotujCzesc adds.
        pola.removeLast();
        tabele.append({c.pamiec, pola, c.zrodlo});
    }
    tabele.append({QStringLiteral("MemS_SprPoz"),
                   {{QStringLiteral("ID_S_SRPPO"), FT::Integer},
                    {QStringLiteral("NAZWA"), FT::String, 255},
                    {QStringLiteral("KOLEJ"), FT::Integer},
                    {QStringLiteral("PARENT"), FT::Integer}},
                   QStringLiteral("SrcS_SprPoz")});
    return tabele;
}

void RodzinaPozycji::Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW)
{
    TdtmSprawJB_Pozycje &m = modulPozycji(modul);
    // A version found without rows gets them first (never in the import buffer).
    if (!m.TrybBufora && !m.MaWiersze(IDSPRAW)) {
        db::Statement st(*m.BazaSprawozdan(),
                         QStringLiteral("SELECT ID_JST, ID_JB, ROK, OKRES, OKRES2, TYPSPR, WERSJA FROM JBSPRAWOZD "
                                        "WHERE IDSPRAW = :IDSPRAW ORDER BY WERSJA"));
        st.bind(QStringLiteral("IDSPRAW"), IDSPRAW);
        const auto naglowki = st.exec().rows();
        // The headers come by rising WERSJA, so back() is the one with the highest version, held
        // in column 6. For a negative version no rows are created and the load simply goes on.
        if (!naglowki.empty() && naglowki.back().at(6).toInt() >= 0) {
            const QVector<QVariant> &h = naglowki.back();
            const KluczSprawozdania klucz{.ID_JST = h.at(0).toInt(),
                                          .ID_JB = h.at(1).toInt(),
                                          .okres = OkresSprawozdawczy(Rok{h.at(2).toString().trimmed()},
                                                                      KodOkresu{h.at(3).toString().trimmed()}, h.at(4).toInt()),
                                          .TYPSPR = h.at(5).toString().trimmed(),
                                          .PODTYP = 0,
                                          .CZAST = 0};
            m.UtworzPozycje(IDSPRAW, klucz);
        }
    }
    const WierszeSprawozdania wiersze = modul.Wiersze();
    for (int i = 0; i < 2; ++i) {
        // Loaded rows are the version as stored: no sums, no checks.
        db::MemTable &t = *m.Czesc(i);
        drzewo::WstrzymaneZdarzenia wstrzymane(t, SumyPozycji::PolaKwot(t));
        wiersze.wczytaj(IDSPRAW, t, m_uklad.czesci.at(i).kod);
    }
    modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
}

void RodzinaPozycji::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // Both parts and the remarks record: the module's one transaction.
    TdtmSprawJB_Pozycje &m = modulPozycji(modul);
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania wiersze = modul.Wiersze();
    for (int i = 0; i < 2; ++i) {
        const CzescPozycji &c = m_uklad.czesci.at(i);
        // The delete text takes podtyp besides the table: where both parts share one table, a
        // delete without it would also take the other part's rows. For a part with its own table
        // podtyp is empty.
        const WierszeSprawozdania::Zapis zapis{.kod = c.kod,
                                               .IDSPRAW = IDSPRAW,
                                               .klucz = klucz,
                                               .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(c.tabela),
                                               .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(c.tabela, c.podtyp),
                                               .LiczSume = LiczSume};
        modul.DodajDoSumyKwot(wiersze.zapiszWiersze(zapis, *m.Czesc(i)));
    }
    modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, *modul.MemUwagi);
}

// Each call needs a matching WznowKontrolki. Both name the same three tables, so a table added to
// one has to be added to the other.
void RodzinaPozycji::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    TdtmSprawJB_Pozycje &m = modulPozycji(modul);
    m.Czesc(0)->disableControls();
    m.Czesc(1)->disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaPozycji::WznowKontrolki(TdtmSprawJB &modul)
{
    TdtmSprawJB_Pozycje &m = modulPozycji(modul);
    m.Czesc(0)->enableControls();
    m.Czesc(1)->enableControls();
    modul.MemUwagi->enableControls();
}

// ---- the module ----------------------------------------------------------------------------------------

TdtmSprawJB_Pozycje::TdtmSprawJB_Pozycje(QObject *owner, const UkladPozycji &uklad, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaPozycji>(uklad), kontekst),
      MemS_SprPoz(Pamiec(QStringLiteral("MemS_SprPoz"))),
      SrcS_SprPoz(Zrodlo(MemS_SprPoz)),
      m_uklad(uklad)
{
    // Pamiec finds each table by the name UkladPamieci gave it, which is why the family and the
    // module are built from the same UkladPozycji.
    for (int i = 0; i < 2; ++i) {
        m_czesci[i] = Pamiec(m_uklad.czesci.at(i).pamiec);
        m_zrodla[i] = Zrodlo(m_czesci[i]);
        przygotujCzesc(*m_czesci[i]);
    }
    MemS_SprPoz->createTable();
}

void TdtmSprawJB_Pozycje::przygotujCzesc(db::MemTable &t)
{
    // The position's symbol, never stored.
    t.addField(QStringLiteral("JESTU"), db::FieldType::String, 5, db::FieldKind::Calculated);
    t.onCalcFields = [](db::DataSet &d) {
        d.fieldByName(QStringLiteral("JESTU")).setValue(SumyPozycji::Symbol(d.fieldByName(QStringLiteral("NAZWA")).asString()));
    };
    t.createTable();
    // The order matters beyond the screen: SumyCzesci finds the rows of the fixed sums by number,
    // which means by their place in KOLEJ order.
    t.setIndexFieldNames(QStringLiteral("KOLEJ"));
    for (const QString &n : SumyPozycji::PolaKwot(t)) {
        db::Field &f = t.fieldByName(n);
        f.setDisplayFormat(QStringLiteral("### ### ### ##0.00"));
        // The grosze stay in the editor (an amount opened for editing keeps
        // them), and more decimals show, so that the check below sees them.
        f.setEditFormat(QStringLiteral("#0.00###"));
        f.setMinValue(-1e11);
        f.setMaxValue(1e11);
        // A cleared amount is 0, never empty.
        f.onChange = [](db::Field &pole) {
            // Should writing the 0 raise onChange again, the null test ends it there, as the field
            // then holds a value.
            if (pole.isNull())
                pole.setAsFloat(0);
        };
        // At most two decimals while the form checks what is typed (the grid
        // keeps a refused cell and tells why once it has finished with the editor).
        f.onValidate = [](db::Field &pole, const QVariant &wartosc) {
            if (TdtmInpJB *inp = dtmInpJB())
                inp->ValidateFloatField(pole, wartosc);
        };
    }
    // Every posted row recomputes the sums of both parts, unless they are held.
    t.afterPost = [this](db::DataSet &) { PrzeliczSumy(); };
}

db::DataSource *TdtmSprawJB_Pozycje::ZrodloDanych(const QString &) const
{
    return m_zrodla.at(0);
}

// ---- sums -----------------------------------------------------------------------------------------------

bool TdtmSprawJB_Pozycje::SumyDrzewem(int czesc) const
{
    // False covers two cases, no sums at all and the fixed row sums, so SumyCzesci and
    // PrzeliczSumy test for Brak themselves before they ask.
    switch (m_uklad.czesci.at(czesc).sumy) {
    case CzescPozycji::Sumy::Brak:
        return false;
    case CzescPozycji::Sumy::Drzewo:
        return true;
    case CzescPozycji::Sumy::Drzewo2010: {
        // A period ending 2009-12-31 gives false and takes the fixed row sums; one ending
        // 2010-01-01 gives true. Without a valid end date the tree is used.
        const QDate koniec = Kontekst().DKON;
        return !koniec.isValid() || koniec >= kOd2010;
    }
    }
    return false;
}

drzewo::SumyDrzewa TdtmSprawJB_Pozycje::SumyCzesci(int czesc) const
{
    const db::MemTable &t = *m_czesci.at(czesc);
    drzewo::SumyDrzewa sumy(ukladDrzewa(t));
    if (!t.active() || m_uklad.czesci.at(czesc).sumy == CzescPozycji::Sumy::Brak)
        return sumy;
    if (SumyDrzewem(czesc)) {
        sumy.PrzygotujSumy(t);
        return sumy;
    }
    QVector<QVariant> wiersze;
    const int id = t.fieldByName(QStringLiteral("ID_S_SPRPO")).index();
    // Row numbers count from 1 here and rowValue counts from 0, so sum row 1 is read at index 0.
    // UstawStale gets the position ids of these rows, not their numbers.
    for (int w : SumyPozycji::WierszeSum(t, SumyPozycji::SumyWierszy2008()))
        wiersze << t.rowValue(w - 1, id);
    sumy.UstawStale(wiersze);
    return sumy;
}

void TdtmSprawJB_Pozycje::PrzeliczSumy()
{
    // The work has three passes: compute both parts in memory, look for a total that does not fit,
    // then write. Writing part by part would leave part A with new totals when part B is refused.
    // A call made while the sums are held ends here and emits no signal.
    if (SumyWstrzymane)
        return;
    // The posts below reach this handler again: it returns at once.
    WstrzymaneSumy w(*this);
    // Every part's sums computed in memory first.
    std::array<std::optional<drzewo::KwotyWierszy>, 2> kwoty;
    for (int i = 0; i < 2; ++i) {
        db::MemTable &t = *m_czesci.at(i);
        if (!t.active())
            continue;
        const QStringList pola = SumyPozycji::PolaKwot(t);
        // An amount still in an open edit is posted first, so that the amounts taken below include
        // it. Its events are held, since this post is a step of the recomputation and not a new
        // reason for one.
        if (t.isEditing()) {
            drzewo::WstrzymaneZdarzenia wstrzymane(t, pola);
            t.post();
        }
        drzewo::KwotyWierszy &k = kwoty[i].emplace(t, pola);
        const CzescPozycji &c = m_uklad.czesci.at(i);
        // Row sums come before column totals, because a parent's total across is made of its
        // summed cells. Children with 10 and 20 in one column and 5 and 0 in another give the
        // parent 30 and 5, and only then can its total be 35.
        if (c.sumy != CzescPozycji::Sumy::Brak) {
            if (SumyDrzewem(i)) {
                drzewo::SumyDrzewa sumy(ukladDrzewa(t));
                sumy.PrzygotujSumy(t);
                sumy.Licz(t, k);
            } else {
                SumyPozycji::LiczSumyWierszy(k, SumyPozycji::SumyWierszy2008(), pola);
            }
        }
        if (c.sumyKolumn)
            SumyPozycji::LiczSumyKolumn(k, *c.sumyKolumn);
    }
    // A total its cell does not hold: none is written. The row just typed
    // is named before its parents.
    m_odmowaSum.clear();
    // Stops at the first refusal, so part A's reason is the one told when both parts have one. An
    // empty table has no current row and passes -1.
    for (int i = 0; i < 2 && m_odmowaSum.isEmpty(); ++i) {
        if (!kwoty.at(i))
            continue;
        const db::MemTable &t = *m_czesci.at(i);
        m_odmowaSum = kwoty.at(i)->odmowa(t, QStringLiteral("JESTU"), t.isEmpty() ? -1 : t.currentRow());
    }
    // A refusal in either part keeps both from being written. The events stay held during zapisz,
    // so the written rows do not act like typed ones.
    if (m_odmowaSum.isEmpty())
        for (int i = 0; i < 2; ++i)
            if (kwoty.at(i)) {
                db::MemTable &t = *m_czesci.at(i);
                drzewo::WstrzymaneZdarzenia wstrzymane(t, kwoty.at(i)->pola());
                kwoty.at(i)->zapisz(t);
            }
    // Emitted on success and on refusal alike; an empty text is the sign that the totals were
    // written.
    emit SumyPrzeliczone(m_odmowaSum);
}

// ---- new rows -----------------------------------------------------------------------------------------

bool TdtmSprawJB_Pozycje::MaWiersze(int IDSPRAW) const
{
    // Parts told apart by podtyp share a table, which is then queried once. Rows in any one table
    // are enough for the version to count as filled.
    QStringList tabele;
    for (const CzescPozycji &c : m_uklad.czesci)
        if (!tabele.contains(c.tabela))
            tabele << c.tabela;
    for (const QString &tabela : tabele)
        if (SqlSprawozdan::wartosc(*BazaSprawozdan(),
                                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(tabela),
                                   {{QStringLiteral("IDSPRAW"), IDSPRAW}})
                .toInt()
            > 0)
            return true;
    return false;
}

void TdtmSprawJB_Pozycje::UtworzPozycje(int IDSPRAW, const KluczSprawozdania &klucz)
{
    db::Database *slownik = BazaSlownikow();
    db::Database *raporty = BazaSprawozdan();
    if (!slownik || !raporty)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    const drzewo::SlownikPozycji s = drzewo::SlownikPozycji::Sprpoz();
    const WierszeSprawozdania::Plan plan = WierszeSprawozdania::Plan::Z(*rxqrJBSprawPlan);
    // Opened before the first part and committed by zatwierdz after the last. An exception on the
    // way skips the commit, so a report does not end up with rows for part A alone.
    TransakcjaSprawozdan t(raporty);
    for (const CzescPozycji &c : m_uklad.czesci) {
        const QVector<QVariantList> pozycje = drzewo::PozycjeOkresu(*slownik, s, c.typPozycji, klucz.okres);
        drzewo::WypelnijPozycje(*MemS_SprPoz, pozycje);
        // The columns that have one value in every new row of the part. PODTYPSPR is left out when
        // the part has no podtyp; CZESC, where the report uses it, is null when plan.jest is
        // false.
        QList<QPair<QString, QVariant>> stale;
        if (!c.podtyp.isEmpty())
            stale.append({QStringLiteral("PODTYPSPR"), c.podtyp});
        if (m_uklad.czescBudzetuZPlanu)
            stale.append({QStringLiteral("CZESC"), plan.jest ? plan.VAL1 : QVariant()});
        drzewo::UtworzWiersze(*raporty, {.tabela = c.tabela,
                                         .IDSPRAW = IDSPRAW,
                                         .klucz = klucz,
                                         .kolumnyPozycji = s.kolumny,
                                         .pozycje = pozycje,
                                         .stale = stale});
    }
    t.zatwierdz();
}

// ---- group sums ---------------------------------------------------------------------------------------

bool TdtmSprawJB_Pozycje::JednostkaJestGrupa() const
{
    // Without DBi_JB the answer is false, not an error. The code is trimmed before the comparison,
    // so one padded with spaces to the column's width still matches.
    const KontekstSesji k = Kontekst();
    if (!k.DBi_JB)
        return false;
    return SqlSprawozdan::wartosc(*k.DBi_JB,
                                  QStringLiteral("SELECT TYP_JB FROM JBOBS WHERE ROK=:ROK AND OKRES=:OKRES AND "
                                                 "OKRES2=:OKRES2 AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
                                  SqlSprawozdan::kluczOkresu({.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = {}, .PODTYP = 0, .CZAST = 0}))
               .toString()
               .trimmed()
        == QLatin1String("G");
}

bool TdtmSprawJB_Pozycje::LiczZbiorcze(SumyGrupowe::Liczniki &liczniki)
{
    wyczyscBlad();
    try {
        db::Database *baza = BazaSprawozdan();
        if (!baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        if (!MemSprawozd->active() || MemSprawozd->isEmpty())
            throw EAbstractError(QStringLiteral("Nie wczytano sprawozdania grupy."));
        auto h = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)); };
        const KluczSprawozdania grupa{.ID_JST = h("ID_JST").asInteger(),
                                      .ID_JB = h("ID_JB").asInteger(),
                                      .okres = OkresSprawozdawczy(Rok{h("ROK").asString()}, KodOkresu{h("OKRES").asString()},
                                                                  h("OKRES2").asInteger()),
                                      .TYPSPR = m_uklad.typ,
                                      .PODTYP = 0,
                                      .CZAST = 0};
        for (int i = 0; i < 2; ++i) {
            db::MemTable &t = *m_czesci.at(i);
            if (!t.active() || t.isEmpty())
                continue;
            // The order of `pola` ties the steps together: the query puts the position id in
            // column 0 and the sum of pola[k] in column k + 1, where the loop below reads it back.
            const QStringList pola = SumyPozycji::PolaKwot(t);
            QStringList sumy;
            for (const QString &p : pola)
                sumy << QStringLiteral("SUM(S.%1)").arg(p);
            // There is no condition on PODTYPSPR. From a shared table the query also brings the
            // other part's positions, which go unused, as each row below asks by its own
            // ID_S_SPRPO.
            db::Statement st(*baza, QStringLiteral("SELECT S.ID_S_SPRPO, %1 FROM %2 S WHERE ")
                                            .arg(sumy.join(QStringLiteral(", ")), m_uklad.czesci.at(i).tabela)
                                        + SumyGrupowe::WarunekWersji(QStringLiteral("S.IDSPRAW"))
                                        + QStringLiteral(" GROUP BY S.ID_S_SPRPO"));
            SumyGrupowe::Wiaz(st, grupa);
            st.exec();
            // The members' sums to the cent, by position.
            QHash<qint64, QVector<double>> wgPozycji;
            while (st.next()) {
                QVector<double> kwoty;
                // A sum arriving as 0.30000000000000004 becomes 30 after llround and 0.3 after the
                // division. A null sum reads as 0.
                for (int k = 0; k < pola.size(); ++k)
                    kwoty << double(std::llround(st.value(k + 1).toDouble() * 100.0)) / 100.0;
                wgPozycji.insert(st.value(0).toLongLong(), kwoty);
            }
            drzewo::WstrzymaneZdarzenia wstrzymane(t, pola);
            // An open edit is posted before the cursor moves, with the events already held, so
            // that it starts no recomputation.
            if (t.isEditing())
                t.post();
            const db::Bookmark miejsce = t.getBookmark();
            const db::Field &id = t.fieldByName(QStringLiteral("ID_S_SPRPO"));
            for (t.first(); !t.eof(); t.next()) {
                if (id.asInteger() <= 0)
                    continue;
                // A position that no member reported gets zeros in every amount, so figures from
                // an earlier fill do not linger.
                const QVector<double> kwoty = wgPozycji.value(id.asLargeInt(), QVector<double>(pola.size(), 0.0));
                t.edit();
                for (int k = 0; k < pola.size(); ++k)
                    t.fieldByName(pola.at(k)).setAsFloat(kwoty.at(k));
                t.post();
            }
            if (t.bookmarkValid(miejsce))
                t.gotoBookmark(miejsce);
        }
        // Reached only after the loop over both parts, so when filling fails `liczniki` keeps what
        // the caller put there.
        liczniki = SumyGrupowe::Policz(*baza, grupa);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

QString KomunikatLicznikow(const SumyGrupowe::Liczniki &l)
{
    return QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
        .arg(l.jednostek)
        .arg(l.brakujacych)
        .arg(l.niezakonczonych);
}

RodzinaSesji RodzinaSesjiPozycji(RodzinaSesji para)
{
    // Replaces this one callback in the copy and hands the rest back as it came. The cast gives
    // null for a module of another family, and the callback then raises instead of creating rows.
    para.UtworzPozycje = [](TdtmSprawJB &modul, const QString &, const KluczSprawozdania &klucz, int IDSPRAW) {
        auto *m = qobject_cast<TdtmSprawJB_Pozycje *>(&modul);
        if (!m)
            throw EAbstractError(QStringLiteral("Nie otwarto modułu sprawozdania."));
        m->UtworzPozycje(IDSPRAW, klucz);
    };
    return para;
}
