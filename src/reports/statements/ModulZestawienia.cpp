/*
 * Puts behind each statement's own module and family one way to load, save, copy and check its
 * list of position rows. RodzinaWierszy reaches the rows through the module's TabelaWierszy() and
 * passes them to ZapiszWierszeIUwagi, which writes the rows first and the remarks after them. The
 * module fills its position template from PozycjeWMocy and in the same pass collects the allowed
 * signs in m_znaki. SprawdzZnakWiersza later reads those signs, so UstawWzorzec has to run before
 * a sign can be refused. Rounding for display touches only the copy made by KopiujWiersze, not the
 * rows that are saved.
 */
#include "reports/statements/ModulZestawienia.h"

#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/drzewo/KwotyDrzewa.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/statements/ZnakPozycji.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

namespace zsfj {

void RodzinaWierszy::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    ZapiszWierszeIUwagi(modul, Wiersze(modul), m_kod, m_tabela, IDSPRAW, LiczSume, klucz);
}

// The cast is unchecked: a family derived from RodzinaWierszy may be used only with a module
// derived from TdtmSprawJB_Zestawienia. Any other module here is undefined behaviour.
db::MemTable &RodzinaWierszy::Wiersze(TdtmSprawJB &modul) const
{
    return static_cast<TdtmSprawJB_Zestawienia &>(modul).TabelaWierszy();
}

RodzinaSprawozdan::Tabela RodzinaWierszy::UkladWzorca(const QVector<db::FieldDef> &cechy)
{
    using FT = db::FieldType;
    // NAZWA, KOLEJ and PARENT are written by UstawWzorzec under these names, and the module's
    // constructor asks for the table as MemS_SprPoz. A renamed field would be skipped there
    // without an error, because UstawWzorzec ignores names the layout lacks.
    QVector<db::FieldDef> pola{{QStringLiteral("ID_S_SPRPO"), FT::Integer},
                               {QStringLiteral("NAZWA"), FT::String, 255},
                               {QStringLiteral("KOLEJ"), FT::Integer},
                               {QStringLiteral("PARENT"), FT::Integer}};
    pola << cechy;
    pola.append({QStringLiteral("ZASTAP"), FT::Integer});
    return {QStringLiteral("MemS_SprPoz"), pola, QStringLiteral("SrcS_SprPoz")};
}

void RodzinaWierszy::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    // Rows and remarks are held as a pair; WznowKontrolki releases the same two tables, so a table
    // added to one method belongs in the other as well.
    Wiersze(modul).disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaWierszy::WznowKontrolki(TdtmSprawJB &modul)
{
    Wiersze(modul).enableControls();
    modul.MemUwagi->enableControls();
}

void PrzygotujKwoty(db::MemTable &t, bool zaokraglona, const QString &formatEdycji)
{
    drzewo::PrzygotujKwoty(t, zaokraglona, QStringLiteral("bieżącego"), formatEdycji);
}

void WczytajWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, int IDSPRAW)
{
    // Stays in force to the end of the function, so it spans the remarks too, while the handlers
    // of the rows are held back only inside the inner block.
    BezKontroliLiczb bezKontroli;
    {
        drzewo::WstrzymaneZdarzenia wstrzymane(wiersze, {QStringLiteral("PREV"), QStringLiteral("CURR")});
        modul.Wiersze().wczytaj(IDSPRAW, wiersze, kod);
    }
    modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
}

void ZapiszWierszeIUwagi(TdtmSprawJB &modul, db::MemTable &wiersze, const QString &kod, const QString &tabela,
                         int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // The total restarts only when this save is to count it; otherwise SumaKwot keeps its value
    // before the result of zapiszWiersze is handed over.
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania::Zapis zapis{.kod = kod,
                                           .IDSPRAW = IDSPRAW,
                                           .klucz = klucz,
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
                                           .LiczSume = LiczSume};
    modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(zapis, wiersze));
    // Without a remarks record the stored remarks stay.
    modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, *modul.MemUwagi);
}

double ZaokraglijWidok(double kwota, int reprezentacja)
{
    // Representation 0, and any unknown value, returns the exact amount. For 1234567.89,
    // representation 1 gives 1234568 and representation 2 gives 1235000: 1234.56789 is rounded to
    // 1235 and multiplied back.
    if (reprezentacja != 1 && reprezentacja != 2)
        return kwota;
    double v = kwota;
    if (reprezentacja == 2)
        v = ZDutils::RoundPL(v / 1000.0);
    // For thousands the value is already whole here, so this rounding does its work for
    // representation 1.
    v = ZDutils::RoundPL(v);
    if (reprezentacja == 2)
        v *= 1000.0;
    return v;
}

OkresSprawozdawczy OkresWersji(const TdtmSprawJB &modul)
{
    // The header may be null, closed or empty; each of these falls through to the session's
    // period.
    const db::MemTable *h = modul.MemSprawozd;
    if (h && h->active() && !h->isEmpty()) {
        const OkresSprawozdawczy o(Rok{h->fieldByName(QStringLiteral("ROK")).asString()},
                                   KodOkresu{h->fieldByName(QStringLiteral("OKRES")).asString()},
                                   h->fieldByName(QStringLiteral("OKRES2")).asInteger());
        // A header whose year and period codes yield no valid end date is treated like a missing
        // one, so callers don't get a period without an end from it.
        if (o.koniec().isValid())
            return o;
    }
    return modul.Kontekst().okres();
}

QString MiejsceKwoty(const QString &pole)
{
    // Only PREV, in any letter case, reads as the previous year; every other field name gets the
    // text of the current year.
    return QStringLiteral("Stan na koniec roku ")
           + (pole.compare(QLatin1String("PREV"), Qt::CaseInsensitive) == 0 ? QStringLiteral("poprzedniego")
                                                                              : QStringLiteral("bieżącego"));
}

void SprawdzZnak(db::DataSet &t, const QString &pole, const QHash<int, int> &znaki)
{
    // A table without this field has nothing to check, so the post goes on.
    const db::Field *f = t.findField(pole);
    if (!f)
        return;
    const int poz = t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger();
    // A position without an entry in `znaki` yields 0, which allows either sign. With a sign above
    // 0, -0.004 passes because it rounds to zero, while -0.01 is refused.
    const QString blad = NaruszenieZnaku(znaki.value(poz), f->asFloat(), MiejsceKwoty(pole));
    if (blad.isEmpty())
        return;
    // The user is told before the throw, since EAbort itself carries no message; the exception is
    // what stops the post.
    ui::dialogs().messageDialog(ui::DialogKind::Warning, blad, ui::Button::Ok);
    throw EAbort();
}

} // namespace zsfj

// ---- the module ---------------------------------------------------------------------------------------

TdtmSprawJB_Zestawienia::TdtmSprawJB_Zestawienia(QObject *owner, std::unique_ptr<RodzinaSprawozdan> rodzina,
                                                 const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::move(rodzina), kontekst),
      MemS_SprPoz(Pamiec(QStringLiteral("MemS_SprPoz"))),
      SrcS_SprPoz(Zrodlo(MemS_SprPoz))
{
    // The table needs its structure before UstawWzorzec can open and fill it.
    MemS_SprPoz->createTable();
}

void TdtmSprawJB_Zestawienia::SprawdzZnakWiersza(db::DataSet &t) const
{
    // Outside an amount grid the flag is off and a post passes unchecked, so rows written by code
    // are not stopped by a sign.
    if (SprawdzanieZnaku)
        zsfj::SprawdzZnak(t, PoleZnaku, m_znaki);
}

void TdtmSprawJB_Zestawienia::UstawWzorzec(const QVector<zsfj::PozycjaWMocy> &pozycje)
{
    // Held for the whole refill, so that the handlers of the template don't react to each appended
    // row.
    drzewo::WstrzymaneZdarzenia wstrzymane(*MemS_SprPoz);
    if (!MemS_SprPoz->active())
        MemS_SprPoz->open();
    MemS_SprPoz->emptyTable();
    // Emptied together with the table: a sign left from the former period would otherwise still be
    // applied to a position that is no longer in the template.
    m_znaki.clear();
    auto ustaw = [this](const char *pole, const QVariant &v) {
        // Layouts differ in their extra fields (TYPSPR, POGRUB, MNOZNIKSUM), so a field the table
        // lacks is passed over instead of raising an error.
        if (db::Field *f = MemS_SprPoz->findField(QString::fromLatin1(pole)))
            f->setValue(v);
    };
    for (const zsfj::PozycjaWMocy &p : pozycje) {
        MemS_SprPoz->append();
        ustaw("ID_S_SPRPO", p.id);
        ustaw("NAZWA", p.nazwa);
        ustaw("KOLEJ", p.kolej);
        ustaw("PARENT", p.parent);
        ustaw("TYPSPR", p.typ);
        ustaw("POGRUB", p.pogrub);
        ustaw("MNOZNIKSUM", p.mnoznik);
        ustaw("ZASTAP", p.zastap);
        MemS_SprPoz->post();
        // The sign is kept only in this map, by position id; the template row gets no field for
        // it.
        m_znaki.insert(p.id, p.znak);
    }
}

void TdtmSprawJB_Zestawienia::KopiujWiersze(const db::MemTable &zrodlo, db::MemTable &kopia, int reprezentacja)
{
    // The copy is filled as rows, not typed: its names are read-only while a form shows it.
    drzewo::WstrzymaneZdarzenia bez(kopia);
    if (!kopia.active())
        kopia.open();
    kopia.emptyTable();
    const db::Field *prev = kopia.findField(QStringLiteral("PREV"));
    const db::Field *curr = kopia.findField(QStringLiteral("CURR"));
    std::vector<QVector<QVariant>> wiersze;
    wiersze.reserve(size_t(zrodlo.recordCount()));
    for (int w = 0; w < zrodlo.recordCount(); ++w) {
        QVector<QVariant> r(kopia.fieldCount());
        // Fields are matched by name, so the two layouts may differ in order and extent; a field
        // of the copy that the source lacks stays an empty value.
        for (int k = 0; k < kopia.fieldCount(); ++k)
            if (const db::Field *z = zrodlo.findField(kopia.fields(k).fieldName()))
                r[k] = zrodlo.rowValue(w, z->index());
        if (reprezentacja >= 0)
            for (const db::Field *f : {prev, curr})
                if (f)
                    r[f->index()] = zsfj::ZaokraglijWidok(r[f->index()].toDouble(), reprezentacja);
        wiersze.push_back(std::move(r));
    }
    ZakresSum::BezZakresu bezZakresu(kopia);
    kopia.appendRows(std::move(wiersze));
}
