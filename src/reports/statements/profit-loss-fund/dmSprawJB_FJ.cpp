/*
 * Keeps the fund statement in MemFJ and shows parts of it in filtered tables: three by position
 * type and two for the unit's own rows, which carry the position numbers -1 and -2. A row posted
 * in a part view is copied to MemFJ before the view accepts it, and a deletion removes the
 * counterpart first. Synchronizacja is raised while the code itself moves rows, so that the views'
 * handlers do not copy them back. The template has to be loaded before the views by type can show
 * anything, because their filters look up types collected there. MemFJR is a rounded copy for
 * viewing, and the sums at the end rest on the older layout of zsfj.
 */
#include "reports/statements/profit-loss-fund/dmSprawJB_FJ.h"

#include "reports/framework/ZapisywalnePola.h"
#include "reports/framework/OknoImportu.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/statements/PozycjeWMocy.h"
#include "reports/statements/ModulZestawienia.h"
#include "reports/statements/ZastepowaneSumy.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

#include <QMultiHash>
#include <QSet>

#include <algorithm>

namespace {

// The rows are loaded under this one code, while the dictionary positions that make up the form
// come from the four types below.
const QString kTypModuluFJ = QStringLiteral("FJ");
const QStringList kTypy{QStringLiteral("FJ"), QStringLiteral("FJZ"), QStringLiteral("FJS"), QStringLiteral("FJW")};

// The cast is not checked. It holds as long as RodzinaFJ is used with the module whose constructor
// creates it.
TdtmSprawJB_FJ &fj(TdtmSprawJB &modul)
{
    return static_cast<TdtmSprawJB_FJ &>(modul);
}

// A negative number is not a dictionary position: -1 marks the unit's own increases and -2 its own
// decreases.
int pozycja(const db::DataSet &t)
{
    return t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger();
}

// The amounts of `t` in its order, with the number of the unit's own
// increases (j) and decreases (i) among its rows.
struct KwotyFJ {
    QVector<zsfj::Kwoty> kwoty;
    int j = 0;
    int i = 0;
};

// Reads rows by number, so the cursor of the table stays where it is. The order of the table,
// KOLEJ, becomes the ordinals on which zsfj works.
KwotyFJ kwotyFJ(const db::DataSet &t)
{
    KwotyFJ k;
    const int poz = t.fieldByName(QStringLiteral("ID_S_SPRPO")).index();
    const int prev = t.fieldByName(QStringLiteral("PREV")).index();
    const int curr = t.fieldByName(QStringLiteral("CURR")).index();
    for (int r = 0; r < t.recordCount(); ++r) {
        const int id = t.rowValue(r, poz).toInt();
        // The comparison adds 1 or 0, so a single pass collects the amounts and both counts.
        k.j += id == -1;
        k.i += id == -2;
        k.kwoty.append({t.rowValue(r, prev).toDouble(), t.rowValue(r, curr).toDouble()});
    }
    return k;
}

// Whole ten-thousandths let two amounts be compared without binary fractions: 12.34 gives 123400.
qint64 dziesieciotysieczne(double kwota)
{
    return qRound64(kwota * 10000.0);
}

} // namespace

// ---- the family ---------------------------------------------------------------------------------------

QVector<RodzinaSprawozdan::Tabela> RodzinaFJ::UkladPamieci() const
{
    using FT = db::FieldType;
    // The seven tables share the columns of JBFJ. Copying between MemFJ and a view goes by field
    // name and relies on that.
    const QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBFJ"));
    QVector<Tabela> t;
    for (const char *n : {"FJ", "FJZ", "FJZI", "FJS", "FJSI", "FJW", "FJR"})
        t.append({QStringLiteral("Mem") + QString::fromLatin1(n), pola, QStringLiteral("Src") + QString::fromLatin1(n)});
    // The template also tells each position's type, bold mark and multiplier.
    t.append(UkladWzorca({{QStringLiteral("TYPSPR"), FT::String, 10},
                          {QStringLiteral("POGRUB"), FT::String, 1},
                          {QStringLiteral("MNOZNIKSUM"), FT::Float}}));
    return t;
}

void RodzinaFJ::Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW)
{
    TdtmSprawJB_FJ &m = fj(modul);
    // Raised until the function ends, so the load is not taken for the user's edits.
    zsfj::Flaga sync(m.Synchronizacja);
    zsfj::WczytajWierszeIUwagi(modul, *m.MemFJ, kTypModuluFJ, IDSPRAW);
    m.MemFJ->first();
}

int RodzinaFJ::AktualizujPozycje(TdtmSprawJB &modul, const QString &, const OkresSprawozdawczy &okres)
{
    return fj(modul).AktualizujPozycjeFJ(okres);
}

// ---- the module -----------------------------------------------------------------------------------------

TdtmSprawJB_FJ::TdtmSprawJB_FJ(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Zestawienia(owner, std::make_unique<RodzinaFJ>(), kontekst),
      MemFJ(Pamiec(QStringLiteral("MemFJ"))),
      MemFJZ(Pamiec(QStringLiteral("MemFJZ"))),
      MemFJZI(Pamiec(QStringLiteral("MemFJZI"))),
      MemFJS(Pamiec(QStringLiteral("MemFJS"))),
      MemFJSI(Pamiec(QStringLiteral("MemFJSI"))),
      MemFJW(Pamiec(QStringLiteral("MemFJW"))),
      MemFJR(Pamiec(QStringLiteral("MemFJR"))),
      SrcFJ(Zrodlo(MemFJ)),
      SrcFJZ(Zrodlo(MemFJZ)),
      SrcFJZI(Zrodlo(MemFJZI)),
      SrcFJS(Zrodlo(MemFJS)),
      SrcFJSI(Zrodlo(MemFJSI)),
      SrcFJW(Zrodlo(MemFJW)),
      SrcFJR(Zrodlo(MemFJR))
{
    setObjectName(QStringLiteral("dtmSprawJB_FJ"));
    przygotujPola();
}

// An invalid end date counts as the newer form. 2008-09-30 still belongs to the old one,
// 2008-10-01 to the new.
bool TdtmSprawJB_FJ::OkresOd2008_10() const
{
    const QDate k = Kontekst().DKON;
    return !k.isValid() || k >= QDate(2008, 10, 1);
}

void TdtmSprawJB_FJ::przygotujPola()
{
    // The tables have to be created before their fields are looked up and given handlers. Ordering
    // by KOLEJ matters beyond display: the sums address rows by their place in it.
    for (db::MemTable *m : {MemFJ, MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW, MemFJR}) {
        m->createTable();
        m->setIndexFieldNames(QStringLiteral("KOLEJ"));
        zsfj::PrzygotujKwoty(*m, false, QStringLiteral("#0.00"));
    }
    // The amounts typed within what their columns keep (the rounded copy only shows them).
    for (db::MemTable *m : {MemFJ, MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW})
        ZakresSum::Ogranicz(*m, {QStringLiteral("PREV"), QStringLiteral("CURR")});
    // The copy receives amounts computed from MemFJ, so no check of typed values is left on its
    // two columns.
    MemFJR->fieldByName(QStringLiteral("PREV")).onValidate = nullptr;
    MemFJR->fieldByName(QStringLiteral("CURR")).onValidate = nullptr;
    // MemFJ itself checks only the sign; copying is the business of the views.
    MemFJ->beforePost = [this](db::DataSet &t) { SprawdzZnakWiersza(t); };
    // The views show some rows each.
    auto typowy = [this](const QString &typ) {
        // The type is looked up when a row is filtered, so a reloaded template takes effect
        // without new filters. An identifier missing from m_typy gives an empty type and its row
        // is hidden, as is every own row, because its number is negative.
        return [this, typ](db::DataSet &t, bool &przyjmij) {
            const int id = pozycja(t);
            przyjmij = id >= 0 && m_typy.value(id) == typ;
        };
    };
    auto wlasny = [](int id) {
        return [id](db::DataSet &t, bool &przyjmij) { przyjmij = pozycja(t) == id; };
    };
    MemFJZ->setOnFilterRecord(typowy(QStringLiteral("FJZ")));
    MemFJS->setOnFilterRecord(typowy(QStringLiteral("FJS")));
    MemFJW->setOnFilterRecord(typowy(QStringLiteral("FJW")));
    MemFJZI->setOnFilterRecord(wlasny(-1));
    MemFJSI->setOnFilterRecord(wlasny(-2));
    for (db::MemTable *m : {MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW}) {
        m->setFiltered(true);
        // The copy is made before the post and not after it, so an exception on the way to MemFJ
        // also stops the post in the view and the two stay alike.
        m->beforePost = [this](db::DataSet &t) { kopiujDoFJ(t); };
    }
    for (db::MemTable *m : {MemFJZI, MemFJSI}) {
        // Deletion takes two handlers: the counterpart must go while the view's row can still be
        // read, but the numbers can be closed up only once that row is gone. m_usuwanaKolej
        // carries the place from one to the other, and 0 means there is nothing to renumber.
        m->beforeDelete = [this](db::DataSet &t) { usunZFJ(t); };
        m->afterDelete = [this, m](db::DataSet &) {
            if (m_usuwanaKolej != 0)
                przenumeruj(*m, m_usuwanaKolej);
            m_usuwanaKolej = 0;
        };
    }
    // The rounded copy: its amounts rounded as they are set; never typed into.
    for (const char *n : {"PREV", "CURR"})
        MemFJR->fieldByName(QString::fromLatin1(n)).onChange = [this](db::Field &pole) {
            // An empty amount is shown as 0.
            if (pole.isNull())
                pole.setAsFloat(0);
            // Setting the rounded value changes the field again, and the flag ends that second
            // call at once.
            if (Przeliczanie)
                return;
            zsfj::Flaga f(Przeliczanie);
            pole.setAsFloat(zsfj::ZaokraglijWidok(pole.asFloat(), Reprezentacja));
        };
    // Edits by the code itself pass while Przeliczanie is raised; otherwise they are refused.
    MemFJR->beforeEdit = [this](db::DataSet &t) {
        if (!Przeliczanie)
            drzewo::WidokZaokraglony::OdmowEdycji(t);
    };
    MemFJR->beforeInsert = &drzewo::WidokZaokraglony::OdmowEdycji;
    MemS_SprPoz->setIndexFieldNames(QStringLiteral("KOLEJ"));
}

// Fills three things the rest of the module depends on: the template, the types read by the view
// filters, and the two lines under which the unit's own rows are placed. With no dictionary or
// with the import window open nothing changes and the previous values stay.
void TdtmSprawJB_FJ::WczytajWzorzecFJ()
{
    db::Database *slownik = BazaSlownikow();
    if (!slownik || OknoImportu::Otwarte())
        return;
    const QVector<zsfj::PozycjaWMocy> pozycje = zsfj::PozycjeWMocy(*slownik, kTypy, Kontekst().okres());
    UstawWzorzec(pozycje);
    // Cleared first, so that positions of a previously loaded period do not keep a type.
    m_typy.clear();
    for (const zsfj::PozycjaWMocy &p : pozycje)
        m_typy.insert(p.id, p.typ);
    // Where the unit's own rows go: the line of the period's form that
    // replaces the other increases (decreases) of 2008, followed through every
    // later replacement (325 -> 392 from 2011; 336 -> 402 from 2011 -> 436
    // from October 2012).
    QHash<int, int> wMocy;
    for (const zsfj::PozycjaWMocy &p : pozycje)
        wMocy.insert(p.id, p.kolej);
    // The key is the replaced position and the value its replacement. One position may have
    // several replacements, hence the multi-hash.
    QMultiHash<int, int> nastepcy;
    db::Statement st(*slownik, QStringLiteral("SELECT ID_S_SPRPO, ZASTAP FROM S_SPRPOZ WHERE (TYPSPR=:T1 OR TYPSPR=:T2) AND ZASTAP<>0"));
    st.bind(QStringLiteral("T1"), QStringLiteral("FJZ"));
    st.bind(QStringLiteral("T2"), QStringLiteral("FJS"));
    for (const QVector<QVariant> &w : st.exec().rows())
        nastepcy.insert(w.value(1).toInt(), w.value(0).toInt());
    // Walks the replacements breadth first and stops at the first position in force. For a period
    // from October 2012 the search from 336 finds neither 336 nor 402 in force and returns 436
    // with its KOLEJ.
    auto linia = [&](int pierwotna) {
        QList<int> doSprawdzenia{pierwotna};
        QSet<int> odwiedzone;
        while (!doSprawdzenia.isEmpty()) {
            const int id = doSprawdzenia.takeFirst();
            // Skipping positions already seen keeps a circular chain of replacements from looping
            // for ever.
            if (odwiedzone.contains(id))
                continue;
            odwiedzone.insert(id);
            if (wMocy.contains(id))
                return LiniaWlasnychFJ{id, wMocy.value(id)};
            QList<int> dalej = nastepcy.values(id);
            // Sorted by identifier, so the choice among several replacements does not depend on
            // the order of the hash.
            std::sort(dalej.begin(), dalej.end());
            doSprawdzenia << dalej;
        }
        // The id 0 tells the callers that the period has no such line.
        return LiniaWlasnychFJ{};
    };
    m_liniaZwiekszen = linia(325);
    m_liniaZmniejszen = linia(336);
}

// Writes the rows of a new version to JBFJ, one for each position in force in the period of
// `klucz`. The part views and MemFJ are not filled here; that is done by loading the version.
void TdtmSprawJB_FJ::GenerujNoweSprawozdanieFJ(int IDSPRAW, const KluczSprawozdania &klucz)
{
    db::Database *slownik = BazaSlownikow();
    db::Database *raporty = BazaSprawozdan();
    if (!slownik || !raporty)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    // The template follows the period of the session's context, while the rows written below
    // follow the period in the key.
    WczytajWzorzecFJ();
    QVector<QVariantList> wiersze;
    // The order of the values must match kolumnyPozycji below, since the two lists are joined by
    // place.
    for (const zsfj::PozycjaWMocy &p : zsfj::PozycjeWMocy(*slownik, kTypy, klucz.okres))
        wiersze << QVariantList{p.id, p.nazwa, p.kolej, p.parent, p.pogrub, p.mnoznik};
    // One transaction: a failure leaves no row of the new version. It is
    // logged and told here; the opening then stops without a second word.
    try {
        drzewo::UtworzWiersze(*raporty, {.tabela = QStringLiteral("JBFJ"),
                                         .IDSPRAW = IDSPRAW,
                                         .klucz = klucz,
                                         .kolumnyPozycji = {QStringLiteral("ID_S_SPRPO"), QStringLiteral("NAZWA"),
                                                            QStringLiteral("KOLEJ"), QStringLiteral("PARENT"),
                                                            QStringLiteral("POGRUB"), QStringLiteral("MNOZNIKSUM")},
                                         .pozycje = wiersze,
                                         .stale = {}});
    } catch (const EAbort &) {
        // An EAbort is already a silent stop and passes on as it is. Other exceptions are logged
        // first and then turned into one.
        throw;
    } catch (...) {
        ZDutils::ObsluzBladLog(ZDutils::TekstWyjatku(), QStringLiteral("Błąd w trakcie tworzenia nowego sprawozdania."),
                               QStringLiteral("dmSprawJB_FJ.GenerujNoweSprawozdanieFJ"), false);
        throw EAbort();
    }
}

// Aligns an open report with the positions in force for `okres` and returns the number of changes
// WyrownajPozycje reports. With MemFJ closed there is nothing to align and the answer is 0.
int TdtmSprawJB_FJ::AktualizujPozycjeFJ(const OkresSprawozdawczy &okres)
{
    db::Database *slownik = BazaSlownikow();
    if (!slownik)
        throw EDatabaseError(QStringLiteral("Brak bazy danych słowników."));
    if (!MemFJ->active())
        return 0;
    // Also sets the two lines for the unit's own rows, which the loop below needs.
    WczytajWzorzecFJ();
    zsfj::Flaga sync(Synchronizacja);
    const int zmiany =
        zsfj::WyrownajPozycje(*MemFJ, zsfj::PozycjeWMocy(*slownik, kTypy, okres), {.wlasneWiersze = true, .cechyFJ = true});
    // The unit's own rows of a report saved under another line (an earlier
    // build kept them under the lines of 2008 in every period) go under and
    // after the period's line, in their order, so that rows added now follow
    // them; the positions of the report are the same, nothing is counted.
    if (OkresOd2008_10()) {
        // The moved rows are the report's own and not typed ones, so the handlers of MemFJ are
        // held back while they are posted.
        drzewo::WstrzymaneZdarzenia wstrzymane(*MemFJ);
        const int pozycja = MemFJ->fieldByName(QStringLiteral("ID_S_SPRPO")).index();
        const int kolej = MemFJ->fieldByName(QStringLiteral("KOLEJ")).index();
        const int parent = MemFJ->fieldByName(QStringLiteral("PARENT")).index();
        const int idd = MemFJ->fieldByName(QStringLiteral("IDD")).index();
        for (const auto &[wlasne, linia] : {std::pair{-1, m_liniaZwiekszen}, std::pair{-2, m_liniaZmniejszen}}) {
            // The period has no line for these rows, so they stay where they are.
            if (linia.id == 0)
                continue;
            // The rows are collected before any is changed: KOLEJ orders the table, so a post
            // during the scan could shift rows under the loop.
            QList<QPair<int, QVariant>> wiersze;   // KOLEJ, IDD
            bool naMiejscu = true;
            for (int w = 0; w < MemFJ->recordCount(); ++w)
                if (MemFJ->rowValue(w, pozycja).toInt() == wlasne) {
                    wiersze.append({MemFJ->rowValue(w, kolej).toInt(), MemFJ->rowValue(w, idd)});
                    naMiejscu = naMiejscu && MemFJ->rowValue(w, parent).toInt() == linia.id;
                }
            // Also true when there are no own rows. One row with another parent is enough to
            // renumber the whole group.
            if (naMiejscu)
                continue;
            std::stable_sort(wiersze.begin(), wiersze.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            for (int i = 0; i < wiersze.size(); ++i) {
                // Found by IDD, because the row numbers may have changed with the previous post.
                if (!MemFJ->locate(QStringLiteral("IDD"), wiersze.at(i).second))
                    continue;
                MemFJ->edit();
                MemFJ->fieldByName(QStringLiteral("PARENT")).setValue(linia.id);
                // Own rows follow their line without gaps: under a line with KOLEJ 5000 three rows
                // get 5001, 5002 and 5003.
                MemFJ->fieldByName(QStringLiteral("KOLEJ")).setValue(linia.kolej + i + 1);
                MemFJ->post();
            }
        }
        MemFJ->first();
    }
    return zmiany;
}

// ---- the part views -------------------------------------------------------------------------------------

void TdtmSprawJB_FJ::WypelnijWidok(db::MemTable &widok)
{
    zsfj::Flaga sync(Synchronizacja);
    KopiujWiersze(*MemFJ, widok);
    widok.first();
}

// Runs inside the view's beforePost. A new own row is first completed in the view, identifier
// included, and then the row is written to MemFJ under the same IDD. An exception at any step
// leaves the view's row unposted.
void TdtmSprawJB_FJ::kopiujDoFJ(db::DataSet &widok)
{
    if (Synchronizacja)
        return;
    // The amount's sign first: a refused row reaches the report neither.
    SprawdzZnakWiersza(widok);
    db::Field &idd = widok.fieldByName(QStringLiteral("IDD"));
    const bool wlasny = &widok == MemFJZI || &widok == MemFJSI;
    // An empty IDD is the mark of a new row. Only the two views of own rows may add one; rows of
    // the other views already come from MemFJ.
    if (wlasny && idd.isNull()) {
        // A new row of the unit's own: its identifier from the counter, the
        // head of the version, and its place after the line it breaks down.
        const bool zwiekszenie = &widok == MemFJZI;
        const bool od2008 = OkresOd2008_10();
        // The count sets the place of the new row behind those already in the view.
        const int n = widok.recordCount();
        // The counter is taken when the module is acquired, before a new
        // report's rows are written: it never gives an identifier held already.
        const db::Field &iddFJ = MemFJ->fieldByName(QStringLiteral("IDD"));
        // The counter is only ever raised here, so a number given out earlier and since deleted is
        // not used again.
        for (int w = 0; w < MemFJ->recordCount(); ++w)
            m_nastepneIDD = std::max(m_nastepneIDD, MemFJ->rowValue(w, iddFJ.index()).toInt() + 1);
        idd.setValue(m_nastepneIDD++);
        const KontekstSesji k = Kontekst();
        auto h = [this](const char *nazwa) { return MemSprawozd->fieldByName(QString::fromLatin1(nazwa)).value(); };
        // Columns the view does not have are skipped without an error.
        auto ustaw = [&widok](const char *nazwa, const QVariant &v) {
            if (db::Field *f = widok.findField(QString::fromLatin1(nazwa)))
                f->setValue(v);
        };
        // Without a loaded head these four columns stay as they were; the year and the period come
        // from the context in either case.
        if (MemSprawozd->active() && !MemSprawozd->isEmpty()) {
            ustaw("IDSPRAW", h("IDSPRAW"));
            ustaw("ID_JB", h("ID_JB"));
            ustaw("ID_JST", h("ID_JST"));
            ustaw("DAT_SKW", h("DAT_SKW"));
        }
        ustaw("ROK", k.ROK);
        ustaw("KWARTAL", k.OKRES);
        // The unit's codes come from the rows already held.
        if (!MemFJ->isEmpty())
            for (const char *kod : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
                ustaw(kod, MemFJ->rowValue(0, MemFJ->fieldByName(QString::fromLatin1(kod)).index()));
        // An amount left empty is stored as 0, while a typed one is kept.
        for (const char *n2 : {"PREV", "CURR"})
            if (widok.fieldByName(QString::fromLatin1(n2)).isNull())
                ustaw(n2, 0.0);
        // This number is what the view filters and kwotyFJ recognise an own row by.
        ustaw("ID_S_SPRPO", zwiekszenie ? -1 : -2);
        const LiniaWlasnychFJ &l = zwiekszenie ? m_liniaZwiekszen : m_liniaZmniejszen;
        // The line found for the period is preferred. With a line at 119000 and n = 2 the row gets
        // 119003, the same numbering as in AktualizujPozycjeFJ.
        if (od2008 && l.id != 0) {
            // Numbered after the line they break down, under it.
            ustaw("KOLEJ", n + l.kolej + 1);
            ustaw("PARENT", l.id);
        } else if (zwiekszenie) {
            // Fixed places serve the older form and a period whose line was not found. Before
            // October 2008 an increase with n = 2 gets KOLEJ 116003 under position 52.
            ustaw("KOLEJ", n + (od2008 ? 119001 : 116001));
            ustaw("PARENT", od2008 ? 325 : 52);
        } else {
            ustaw("KOLEJ", n + (od2008 ? 130001 : 128001));
            ustaw("PARENT", od2008 ? 336 : 61);
        }
        ustaw("POGRUB", QStringLiteral("N"));
        ustaw("MNOZNIKSUM", 1);
    }
    {
        // The braces limit the flag and the held handlers to the write to MemFJ.
        zsfj::Flaga sync(Synchronizacja);
        drzewo::WstrzymaneZdarzenia wstrzymane(*MemFJ, {QStringLiteral("PREV"), QStringLiteral("CURR")});
        // The form shows the lines' names read-only; the copy of a part view's
        // row writes them all the same (its own rows' names among them).
        ZapisywalnePola zapisywalne(*MemFJ);
        ZakresSum::BezZakresu bezZakresu(*MemFJ);
        // A row not yet in MemFJ is appended and a known one edited, so one path serves new rows
        // and corrections.
        if (!MemFJ->locate(QStringLiteral("IDD"), idd.value()))
            MemFJ->append();
        else
            MemFJ->edit();
        // Copied by name, with IDD among the fields; that is what lets the next post of the same
        // row find its counterpart.
        for (int k = 0; k < widok.fieldCount(); ++k)
            if (db::Field *c = MemFJ->findField(widok.fields(k).fieldName()))
                c->setValue(widok.fields(k).value());
        MemFJ->post();
    }
}

// Called before the view deletes its row. MemFJ loses the counterpart first, and if there is none
// the exception keeps the view's row too.
void TdtmSprawJB_FJ::usunZFJ(db::DataSet &widok)
{
    if (Synchronizacja)
        return;
    const QVariant idd = widok.fieldByName(QStringLiteral("IDD")).value();
    const int kolej = widok.fieldByName(QStringLiteral("KOLEJ")).asInteger();
    zsfj::Flaga sync(Synchronizacja);
    if (idd.isNull() || !MemFJ->locate(QStringLiteral("IDD"), idd))
        throw EAbort();   // no counterpart: the deletion is cancelled silently
    MemFJ->deleteRecord();
    // Set only after the deletion has succeeded, so a cancelled one starts no renumbering.
    m_usuwanaKolej = kolej;
}

// Deleting 116002 from 116001 to 116004 turns 116003 into 116002 and 116004 into 116003. It relies
// on Synchronizacja being down, or the new numbers would stay in the view and never reach MemFJ.
void TdtmSprawJB_FJ::przenumeruj(db::MemTable &widok, int kolej)
{
    // The rows after the deleted one close the gap; each post reaches MemFJ.
    QList<QVariant> dalsze;
    // The reference stays on the field while the cursor moves, so it reads and writes KOLEJ of the
    // current row.
    db::Field &k = widok.fieldByName(QStringLiteral("KOLEJ"));
    for (widok.first(); !widok.eof(); widok.next())
        if (k.asInteger() > kolej)
            dalsze << widok.fieldByName(QStringLiteral("IDD")).value();
    // The identifiers are gathered first because each change of KOLEJ may reorder the view. Taking
    // them in ascending order gives each row the number just freed by the one before it.
    for (const QVariant &idd : dalsze) {
        if (!widok.locate(QStringLiteral("IDD"), idd))
            continue;
        widok.edit();
        k.setValue(k.asInteger() - 1);
        widok.post();
    }
    widok.first();
}

// ---- sums -------------------------------------------------------------------------------------------------

void TdtmSprawJB_FJ::PrzeliczSumyFJ(db::MemTable &t)
{
    // A recalculation already under way is not started again by its own writes.
    if (Przeliczanie || !t.active())
        return;
    zsfj::Flaga przeliczanie(Przeliczanie);
    // The sign check is switched off and copying held back while the sums are written; both flags
    // return to their earlier state when the function ends.
    zsfj::Flaga bezZnaku(SprawdzanieZnaku, false);
    zsfj::Flaga sync(Synchronizacja);
    const int wiersz = t.recNo();
    auto [kwoty, j, i] = kwotyFJ(t);
    // The amounts as read are kept so that only the rows that differ are written.
    const QVector<zsfj::Kwoty> przed = kwoty;
    zsfj::WynikFJ wynik;
    const bool policzone = zsfj::PrzeliczFJ2008(kwoty, j, i, &wynik);
    if (!policzone) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    zsfj::KomunikatZaMaloPozycji(zsfj::WierszyFJ2008(j, i), kwoty.size()), ui::Button::Ok);
    } else {
        // These messages only inform: the sums have been computed, with the typed amount of the
        // line standing for its breakdown.
        if (wynik.bezZwiekszen)
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Pozycja 1.6. nie jest rozpisana na wiele pozycji.\n"
                                                       "Inne zwiększenia liczone są jako całość."),
                                        ui::Button::Ok);
        if (wynik.bezZmniejszen)
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Pozycja 2.8. nie jest rozpisana na wiele pozycji.\n"
                                                       "Inne zmniejszenia liczone są jako całość."),
                                        ui::Button::Ok);
        t.disableControls();
        // A sum its field cannot hold writes none: the person is told which.
        QString odmowa;
        // The controls must be enabled again on both paths, or the grid would stay frozen after an
        // exception.
        try {
            odmowa = zsfj::ZapiszSumy(t, przed, kwoty);
        } catch (...) {
            t.enableControls();
            throw;
        }
        t.enableControls();
        if (!odmowa.isEmpty())
            ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
    }
    // Writing moves the cursor, so the user is put back on the row with the same number. An empty
    // table or one without a current row is left alone.
    if (wiersz > 0 && !t.isEmpty())
        t.setRecNo(wiersz);
}

// A trial run of PrzeliczSumyFJ: it computes on a copy and describes each sum that the
// recalculation would replace, writing nothing. The list is empty when the table is closed, has no
// rows or has too few for the layout.
QStringList TdtmSprawJB_FJ::ZastepowaneSumyFJ(const db::MemTable &t, const QString &etykietaPrev, const QString &etykietaCurr) const
{
    if (!t.active() || t.isEmpty())
        return {};
    auto [kwoty, j, i] = kwotyFJ(t);
    const QVector<zsfj::Kwoty> przed = kwoty;
    if (!zsfj::PrzeliczFJ2008(kwoty, j, i))
        return {};
    const int nazwa = t.fieldByName(QStringLiteral("NAZWA")).index();
    QStringList wynik;
    // Only computed rows are compared. The typed loss, whose sign the calculation may turn, is not
    // reported.
    for (const int n : zsfj::WierszeSumFJ2008(j, i)) {
        const zsfj::Kwoty &bylo = przed.at(n - 1), &bedzie = kwoty.at(n - 1);
        // The description comes back empty for a row with nothing to tell, and such a row is left
        // out.
        const QString opis = sumy::OpisZastapienia(
            t.rowValue(n - 1, nazwa).toString(),
            {{etykietaPrev, dziesieciotysieczne(bylo.prev), dziesieciotysieczne(bedzie.prev)},
             {etykietaCurr, dziesieciotysieczne(bylo.curr), dziesieciotysieczne(bedzie.curr)}});
        if (!opis.isEmpty())
            wynik << opis;
    }
    return wynik;
}

void TdtmSprawJB_FJ::ZbudujZaokraglone(int reprezentacja)
{
    // Set before the copying because the handlers of MemFJR round by this value. The source is
    // MemFJ with its exact amounts, so switching between views does not round an already rounded
    // figure.
    Reprezentacja = reprezentacja;
    // Every amount rounded as the copy shows it.
    zsfj::Flaga sync(Synchronizacja);
    KopiujWiersze(*MemFJ, *MemFJR, reprezentacja);
    MemFJR->first();
}
