/*
 * Shows the findings of one report in a modal list, prints them, and leads from a finding to its
 * row in an input form. PokazListeBledow loads the findings, runs the window and remembers the
 * finding that was current at closing; SkoczDoPozycji then reads it. The remembered finding and
 * the callback that stops an approval are shared by the whole program, so the callback must be set
 * before the list opens and the finding before a jump.
 */
#include "reports/framework/weryfikacja/InpBledyJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/OkresSlownie.h"
#include "reports/framework/weryfikacja/ListaBledow.h"
#include "reports/framework/weryfikacja/SesjaListyBledow.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"

#include <QPointer>

namespace InpBledyJB {
namespace {
// Returns a reference to the one stored function, so the setter can replace it and an empty one
// means that no approval is running.
std::function<void()> &przerwanie()
{
    static std::function<void()> f;
    return f;
}

// The finding that was current when the list closed: the jump goes there.
BladWeryfikacji &ostatniBlad()
{
    static BladWeryfikacji b;
    return b;
}

// Zero stands for no open report: no module, no active header table, no rows or no IDSPRAW field.
int otwartySprawozdania()
{
    TdtmSprawJB *modul = dtmSprawJB();
    if (!modul || !modul->MemSprawozd || !modul->MemSprawozd->active() || modul->MemSprawozd->isEmpty())
        return 0;
    const db::Field *f = modul->MemSprawozd->findField(QStringLiteral("IDSPRAW"));
    return f ? f->asInteger() : 0;
}

QString tekst(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The printout of the findings of report `id`: its header gives the footer
// and the period; opened from the summary, the session period and the unit
// of the report, otherwise the report's period and the session's JST.
void podglad(int id, bool ZZestawienia, const QString &tytulTypu, const BladWeryfikacji &biezacy)
{
    try {
        const TStanSesji &stan = StanSesji();
        QString stamp, rok, okres, jednostka, jst;
        int wersja = 0;
        if (stan.DBi_JB) {
            // The LEFT JOIN keeps the report's header even when JBOBS has no unit for that period;
            // the unit name is then empty.
            const QList<QVariantList> naglowek = db::selectRows(
                *stan.DBi_JB,
                QStringLiteral("SELECT S.STAMP, S.WERSJA, S.ROK, S.OKRES, J.NAZWA FROM JBSPRAWOZD S "
                               "LEFT JOIN JBOBS J ON J.ID_JB = S.ID_JB AND J.ID_JST = S.ID_JST AND J.ROK = S.ROK "
                               "AND J.OKRES = S.OKRES AND J.OKRES2 = S.OKRES2 WHERE S.IDSPRAW = ?"),
                {id});
            if (!naglowek.isEmpty()) {
                const QVariantList &w = naglowek.first();
                stamp = tekst(w.at(0));
                wersja = w.at(1).toInt();
                rok = tekst(w.at(2));
                okres = tekst(w.at(3));
                jednostka = tekst(w.at(4));
            }
        }
        // The unit's name for the session period comes from DB_JB, with DBi_JB as the fallback.
        // Without a row the name stays empty and the title is still built.
        if (db::Database *baza = stan.DB_JB ? stan.DB_JB : stan.DBi_JB) {
            const QList<QVariantList> w = db::selectRows(
                *baza, QStringLiteral("SELECT NAZWA FROM JSTOBS WHERE ID_JST = ? AND ROK = ? AND OKRES = ? AND OKRES2 = ?"),
                {stan.ID_JST, stan.okres.ROK, stan.okres.OKRES, stan.okres.OKRES2});
            if (!w.isEmpty())
                jst = tekst(w.first().at(0));
        }
        const QString okresSlownie = ZZestawienia ? uRTUtilsJB::OkresSlownie(stan.okres.OKRES, stan.okres.ROK)
                                                  : uRTUtilsJB::OkresSlownie(okres, rok);
        const QString tytul = ListaBledow::TytulWydruku(tytulTypu, okresSlownie, biezacy.STATUS, ZZestawienia,
                                                        ZZestawienia ? jednostka : jst);
        // The local `podglad` hides the function of the same name, so this calls the registered
        // preview service and doesn't recurse. Without a registered service nothing is shown.
        if (const auto &podglad = uslugi().daj<UslugiListyBledow>().PodgladBledow)
            podglad(id, tytul, ListaBledow::StopkaWydruku(stamp, wersja), QStringLiteral(" "));
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TFrmBledyJB.btnPodgladClick"));
    }
}
} // namespace

void PokazListeBledow(const QString &Typ, int Tryb, int IdSpraw, bool ZZestawienia, const SesjaListyBledow *sesja)
{
    std::unique_ptr<TFrmBledyJB> okno;
    {
        // The block limits the busy cursor to loading and building, so it is gone when the window
        // is shown.
        ui::BusyCursor klepsydra;
        const int id = IdSpraw > 0 ? IdSpraw : otwartySprawozdania();
        QList<BladWeryfikacji> bledy;
        // Without a connection the window still opens, with an empty list.
        if (db::Database *baza = StanSesji().DBi_JB)
            bledy = ListaBledow::Wczytaj(*baza, id);
        const auto &u = uslugi().daj<UslugiListyBledow>();
        const QString tytul = u.NazwaSprawozdania ? u.NazwaSprawozdania(Typ) : Typ;
        // Whether an approval can be stopped is passed in at this point, so a callback set later
        // doesn't change this window.
        okno = std::make_unique<TFrmBledyJB>(Typ, Tryb, tytul, std::move(bledy), bool(przerwanie()));
        // `okno` is captured by reference because it lives until the function returns, while the
        // other values belong to this block or are copied for use during the modal run. The
        // current finding is looked up at each click; an index outside the list gives an empty
        // finding.
        okno->Podglad = [&okno, id, ZZestawienia, tytul] {
            const int i = okno->Biezacy();
            podglad(id, ZZestawienia, tytul,
                    i >= 0 && i < okno->Bledy().size() ? okno->Bledy().at(i) : BladWeryfikacji());
        };
    }
    const int wynik = PokazModalnie(*okno);
    const int biezacy = okno->Biezacy();
    // Copied because the window and its list are destroyed on return. It has to precede the jump
    // below, which reads this finding.
    ostatniBlad() = biezacy >= 0 && biezacy < okno->Bledy().size() ? okno->Bledy().at(biezacy) : BladWeryfikacji();
    // Both results stop a running approval, and this comes before the jump. The jump is made only
    // for the session's open report: with an explicit positive IdSpraw the list may concern
    // another report than the open form.
    if (wynik == TFrmBledyJB::Przerwij || wynik == TFrmBledyJB::Skok) {
        if (przerwanie())
            przerwanie()();
        if (wynik == TFrmBledyJB::Skok && IdSpraw <= 0)
            SkoczDoPozycji(Typ, sesja);
    }
}

bool SkoczDoPozycji(const QString &Typ, const SesjaListyBledow *sesja)
{
    if (!sesja)
        return false;
    const FormularzSkoku forma = sesja->FormularzBledow(Typ);
    db::DataSet *wiersze = forma.Wiersze ? forma.Wiersze() : nullptr;
    if (!wiersze || !wiersze->active())
        return false;
    // Every type other than "D" is searched as expenditure, that is with PAR4 taken into account.
    if (!ListaBledow::SzukajPozycji(*wiersze, ostatniBlad(), Typ != QLatin1String("D")))
        return false;
    // The column is chosen only after the row was found, and only by forms that supply this
    // callback.
    if (forma.UstawKolumne)
        forma.UstawKolumne(ostatniBlad().POLE);
    return true;
}

// Replaces the previous callback; an empty function withdraws it, and lists opened from then on
// are built without the option.
void UstawPrzerwanieZatwierdzania(std::function<void()> przerwij) { przerwanie() = std::move(przerwij); }
} // namespace InpBledyJB
