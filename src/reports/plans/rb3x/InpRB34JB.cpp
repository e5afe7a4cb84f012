/*
 * Runs the Rb-34 form, which is either a summary report or a partial one for a single section and
 * chapter, told apart by VAL1 of the plan row. It adds a three-state totals button whose mode is
 * kept in the report's parameters and read back after each fill, and a button that rebuilds a
 * summary from its partial reports. The printout is fed from the database tables by named data
 * sets, while the worksheet is written from the module's rows in memory.
 */
#include "reports/plans/rb3x/InpRB34JB.h"

#include "core/dmMainJB.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"

#include <QBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The parameter row that holds the counting mode: "1" is by the regulation, and another non-empty
// value counts by the system.
const QString kSumyRozp = QStringLiteral("SUMY_ROZP");

QString poleRB34(const db::DataSet &ds, const char *nazwa)
{
    // A missing field reads as an empty string, so callers treat it like an empty value.
    const db::Field *f = ds.findField(QString::fromLatin1(nazwa));
    return f ? f->asString() : QString();
}

} // namespace

TfrmInpRB34JB::TfrmInpRB34JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRb3x(sesja, QStringLiteral("RB34"), false, wlasciciel)
{
    // Only "0", with or without spaces around it, makes a summary; an empty VAL1 gives a partial
    // report.
    Sumaryczne = Plan().VAL1.trimmed() == QLatin1String("0");
    // A partial report's rows all lie in its plan row's section and chapter.
    DzialZPlanu = !Sumaryczne;
    // Closing a lookup gives the grid its focus back and leaves the row in editing.
    PostPoLiscie = false;
    // The two code columns would repeat the same values in each row of a partial report, so they
    // are hidden. They stay in the model, and the rows still carry the codes.
    if (!Sumaryczne)
        for (const char *t : {"TblA", "TblB"})
            if (db::DataGrid *g = Siatka(QString::fromLatin1(t)); g && g->dataModel())
                for (const char *p : {"DZIAL", "ROZDZIAL"})
                    if (const int c = g->dataModel()->columnOf(QString::fromLatin1(p)); c >= 0)
                        g->setColumnHidden(c, true);
    btnSumaryczne = KontrolkiFormularza::Szybki(this, "btnSumaryczne", QStringLiteral("Sumaryczne"),
                                                QStringLiteral("Wczytaj dane ze sprawozdań cząstkowych"));
    // The base built the toolbar, so the row holding btnSumy is searched for and the new button
    // goes right behind it: with btnSumy at index 3 it lands at 4.
    for (int i = 0; i < Obszar->count(); ++i)
        if (auto *l = qobject_cast<QBoxLayout *>(Obszar->itemAt(i)->layout()); l && l->indexOf(btnSumy) >= 0) {
            l->insertWidget(l->indexOf(btnSumy) + 1, btnSumaryczne);
            break;
        }
    connect(btnSumaryczne, &QToolButton::clicked, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRB34JB.btnSumaryczneClick", [this] { btnSumaryczneClick(); });
    });
    btnSumy->setText(TytulSum(AutoSum, WgRozporzadzenia));
}

QString TfrmInpRB34JB::TytulSum(bool autoSum, bool wgRozporzadzenia)
{
    // Off wins over the mode: WgRozporzadzenia may still be true while nothing is counted.
    if (!autoSum)
        return QStringLiteral("sumy nie liczone");
    return wgRozporzadzenia ? QStringLiteral("sumy według rozp") : QStringLiteral("sumy według bestii");
}

QList<int> TfrmInpRB34JB::UkryteStronyRb34(int stron)
{
    // Indexes 3 and 4 exist only from five pages up: a template of 5 pages hides its last two, one
    // of 4 hides none.
    return stron > 4 ? QList<int>{3, 4} : QList<int>{};
}

void TfrmInpRB34JB::ustawTryb(bool wgRozporzadzenia)
{
    // The flag, the layout's control rule and the caption change together here. Nothing is
    // recounted or stored, so a caller that needs either must do it itself.
    WgRozporzadzenia = wgRozporzadzenia;
    m_uklad.kontrolna = wgRozporzadzenia ? UkladRb3x::Kontrolna::WgRozporzadzenia : UkladRb3x::Kontrolna::WgSystemu;
    btnSumy->setText(TytulSum(AutoSum, WgRozporzadzenia));
}

void TfrmInpRB34JB::zapiszTryb(const QString &wartosc)
{
    db::MemTable *p = Modul()->MemSprawozdparams;
    // The locate also puts the cursor on the row edited below. A report without this parameter row
    // gets none added, and its mode then lives in the form only.
    if (!p || !p->active() || !p->locate(QStringLiteral("NAZWA"), kSumyRozp))
        return;
    // The table's read-only state is lifted for this one write and then put back as it was found.
    const bool ro = p->readOnly();
    p->setReadOnly(false);
    p->edit();
    p->fieldByName(QStringLiteral("WARTOSC")).setValue(wartosc);
    p->post();
    p->setReadOnly(ro);
}

void TfrmInpRB34JB::poWypelnieniu()
{
    // The counting mode of the report; a report without one: an open version
    // counts by the ministry system (and keeps it), an approved one by the regulation.
    db::MemTable *p = Modul()->MemSprawozdparams;
    // A missing row and a blank value are handled alike: both fall through to the default chosen
    // by the report's approval date.
    const bool jest = p && p->active() && p->locate(QStringLiteral("NAZWA"), kSumyRozp);
    QString wartosc = jest ? poleRB34(*p, "WARTOSC").trimmed() : QString();
    if (wartosc.isEmpty()) {
        const db::MemTable *n = Modul()->MemSprawozd;
        const bool zatwierdzona = n && n->active() && !n->isEmpty()
            && NaglowkiSprawozdan::Zatwierdzona(n->fieldByName(QStringLiteral("DATAZAK")).value().toDate());
        if (zatwierdzona) {
            // For an approved report the default is used in memory only; its parameters are not
            // written.
            wartosc = QStringLiteral("1");
        } else {
            wartosc = QStringLiteral("0");
            zapiszTryb(wartosc);
        }
    }
    // This runs after each fill, so a mode changed in the parameters takes effect with the next
    // Wypelnij.
    ustawTryb(wartosc == QLatin1String("1"));
}

void TfrmInpRB34JB::btnSumyClick(bool wlaczone)
{
    // The button's check mark only follows AutoSum: a change to the state it
    // already shows is no click.
    if (wlaczone == AutoSum) {
        btnSumy->setText(TytulSum(AutoSum, WgRozporzadzenia));
        return;
    }
    // The next state comes from AutoSum and the mode, not from the button's check mark. Counting
    // by the system, a click unchecks the button and passes false, yet the result is autoSum true
    // by the regulation, and the mark is put back below.
    bool autoSum = true, wgRozporzadzenia = WgRozporzadzenia;
    if (!AutoSum)
        wgRozporzadzenia = false;        // off -> by the ministry system
    else if (WgRozporzadzenia)
        autoSum = false;                 // by the regulation -> off
    else
        wgRozporzadzenia = true;         // by the ministry system -> by the regulation
    // The mode is stored and set in the layout before the base handler runs, so that totals
    // counted from there on follow the new rule. Going from the regulation to off keeps "1"; the
    // next switch-on writes "0".
    zapiszTryb(wgRozporzadzenia ? QStringLiteral("1") : QStringLiteral("0"));
    ustawTryb(wgRozporzadzenia);
    // Taken before the base call, which switches AutoSum.
    const bool bylo = AutoSum;
    {
        // Restoring the check mark would otherwise send the button's signals and could enter this
        // handler again.
        const QSignalBlocker b(btnSumy);
        TfrmInpRb3x::btnSumyClick(autoSum);
        btnSumy->setChecked(autoSum);
    }
    // Only the step from the system to the regulation gets here: AutoSum was on and stays on, but
    // the control rule has changed, so the totals are counted again. A version that may not be
    // typed into is neither recounted nor marked modified.
    if (bylo && autoSum && MozeEdytowac()) {
        Przelicz(m_uklad.grupyPokazania);
        Sterownik().UstawZmieniony(true);
    }
    btnSumy->setText(TytulSum(AutoSum, WgRozporzadzenia));
}

void TfrmInpRB34JB::btnSumaryczneClick()
{
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    QStringLiteral("Czy chcesz wczytać dane ze sprawozdań cząstkowych?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    if (!Zbiorowe().sumujCzastkowe)
        return;
    // Edits still open in the grids are closed first, before the module's rows are replaced by the
    // summed ones.
    ZatwierdzEdycje(false);
    const db::MemTable &n = *Modul()->MemSprawozd;
    QString blad;
    {
        // The block ends the busy cursor before an error dialog can open.
        ui::BusyCursor kursor;
        blad = Zbiorowe().sumujCzastkowe(poleRB34(n, "ROK"), poleRB34(n, "OKRES"),
                                         n.fieldByName(QStringLiteral("ID_JB")).asInteger());
    }
    // On failure the form stops here: the section tables are not refilled and the report is not
    // marked modified.
    if (!blad.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, blad, ui::Button::Ok);
        return;
    }
    Sterownik().UstawZmieniony(true);
    // The sum went into the module's rows, so the section tables must be filled from them again;
    // otherwise the grids would show the old amounts, and writing them back would undo the sum.
    Wypelnij();
    Sterownik().OdswiezStan();
}

void TfrmInpRB34JB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    TfrmInpRb3x::PokazStanWeryfikacji(stan);
    // The ministry lock on partial reports hides the button altogether. Otherwise a summary shows
    // it, but it can be pressed only in an open, editable version that does not come from the
    // import buffer.
    btnSumaryczne->setVisible(Sumaryczne && !dmMainJB::JestBlokadaRb34Czast());
    btnSumaryczne->setEnabled(Sumaryczne && Sterownik().WersjaOtwartaIEdytowalna() && !Sterownik().ZBufora);
    btnSumy->setText(TytulSum(AutoSum, WgRozporzadzenia));
}

QString TfrmInpRB34JB::OpisPozycji(const QString &kod, const QString &par) const
{
    return InpRB34JB::OpisPozycji(Uklad().okres, kod, par);
}

// ---- the printout ---------------------------------------------------------------------------------

void TfrmInpRB34JB::PrzygotujWydruk()
{
    TdtmDrukJB *druk = Sesja().ModulDruku();
    if (!druk || !Modul()->MemSprawozd->active() || Modul()->MemSprawozd->isEmpty())
        return;
    const int IDSPRAW = Modul()->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    // The report's rows, or its copy in the import buffer made by this workstation.
    const bool bufor = druk->TrybBufora;
    const QString tabela = bufor ? QStringLiteral("BUF_JBRB34") : QStringLiteral("JBRB34");
    const auto zbior = [&](const QString &warunek, const QVariantList &wartosci) {
        // The values must follow the order of the question marks: IDSPRAW, then BUF_ID for the
        // buffer, then those of the extra condition. For buffered G rows that is IDSPRAW, BufId,
        // "G". The condition has to start with AND, as it is put between the WHERE and the ORDER
        // BY.
        QVariantList w{IDSPRAW};
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ?").arg(tabela);
        if (bufor) {
            sql += QStringLiteral(" AND BUF_ID = ?");
            w << druk->BufId;
        }
        return druk->Zbior(sql + warunek + QStringLiteral(" ORDER BY DZIAL, ROZDZIAL, STATUS, PAR, PAR4"), w + wartosci);
    };
    const QStringList kolumny{QStringLiteral("KOD"),      QStringLiteral("PAR"), QStringLiteral("PAR4"),
                              QStringLiteral("DZIAL"),    QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"),
                              QStringLiteral("R1"),       QStringLiteral("R4"),  QStringLiteral("UWAGI")};
    auto &silnik = frReport1.Silnik;
    // Each code gives two sets by STATUS: G makes frdsRB34G for '0' and frdsRB34G_1 for '1'. The
    // template finds them by these names.
    for (const char *kod : {"G", "M"}) {
        const QString k = QString::fromLatin1(kod);
        silnik.ustawZbior(QStringLiteral("frdsRB34") + k, zbior(QStringLiteral(" AND KOD = ? AND STATUS = '0'"), {k}));
        silnik.ustawZbior(QStringLiteral("frdsRB34") + k + QStringLiteral("_1"),
                          zbior(QStringLiteral(" AND KOD = ? AND STATUS = '1'"), {k}));
    }
    silnik.ustawZbior(QStringLiteral("frdsRB34H"), zbior(QStringLiteral(" AND KOD = 'H'"), {}));
    silnik.ustawZbior(QStringLiteral("frdsRB34N"), zbior(QStringLiteral(" AND KOD = 'N'"), {}));
    // The set's name is the code and paragraph joined, such as frdsRB34K150.
    for (const auto &[kod, par] : {std::pair{"K", "150"}, {"L", "190"}, {"P", "150"}, {"S", "190"}})
        silnik.ustawZbior(QStringLiteral("frdsRB34") + QString::fromLatin1(kod) + QString::fromLatin1(par),
                          zbior(QStringLiteral(" AND KOD = ? AND PAR = ?"), {QString::fromLatin1(kod), QString::fromLatin1(par)}));
    for (const char *par : {"020", "021", "022", "040"}) {
        // The leading zero is dropped from the name: "020" gives frdsRB34W20.
        const QString nazwa = QStringLiteral("frdsRB34W") + QString::fromLatin1(par).mid(1);
        // W 021 and W 022 exist from the period ending 2006-06-01 on.
        const bool jest = Uklad().okres.od2006_06 || (qstrcmp(par, "021") != 0 && qstrcmp(par, "022") != 0);
        // In earlier periods the set is still registered, empty but with its columns, so the name
        // and its fields can be found by the template.
        silnik.ustawZbior(nazwa, jest ? zbior(QStringLiteral(" AND KOD = 'W' AND PAR = ?"), {QString::fromLatin1(par)})
                                      : druk::ZbiorDanych(kolumny));
    }
    // The remarks that carry text.
    druk::ZbiorDanych zUwagami =
        dmDrukJB::UwagiZTrescia(zbior(QStringLiteral(" AND UWAGI IS NOT NULL"), {}),
                                QStringLiteral("dmDrukJB.qryUwagiBlobRB3xFilterRecord"));
    silnik.ustawZbior(QStringLiteral("frdsUwagi"), zUwagami);
    silnik.ustawZbior(QStringLiteral("frDBDataSet1"), dmDrukJB::ZbiorRekordu(*Modul()->MemSprawozd));
    // The plan row and the period flags go in as sets of one row, which lets the template read
    // them like other data.
    druk::ZbiorDanych plan({QStringLiteral("VAL1"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")});
    plan.dodajWiersz({Plan().VAL1, Plan().DZIAL, Plan().ROZDZIAL});
    silnik.ustawZbior(QStringLiteral("frPlan"), plan);
    druk::ZbiorDanych okres({QStringLiteral("OD2006_06"), QStringLiteral("OD2014")});
    okres.dodajWiersz({Uklad().okres.od2006_06, Uklad().okres.od2014});
    silnik.ustawZbior(QStringLiteral("frOkres"), okres);
    // The page count is taken from the template loaded in the engine, so it has to be there before
    // this method runs.
    for (int s : UkryteStronyRb34(int(silnik.szablon().strony.size())))
        silnik.szablon().ustawWidocznoscStrony(s, false);
}

// ---- the worksheet ------------------------------------------------------------------------------------

void TfrmInpRB34JB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // An unnamed sheet is numbered after those already there: with two sheets written it becomes
    // "sheet3".
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 5);
    xlsx.ColsFromWidths({5, 8, 10, 8, 5, 20, 20});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*Modul()));
    // The rows come from the module's table, not from the section tables, so typed values appear
    // here only once they have been written back to it.
    const db::MemTable &z = *Zrodlo();
    // Cells are read by row index, without a locate or a step of the table's cursor. A missing
    // field gives an empty text, or 0 in the amounts below.
    const auto wartosc = [&z](int i, const char *p) {
        const db::Field *f = z.findField(QString::fromLatin1(p));
        return f ? z.rowValue(i, f->index()).toString() : QString();
    };
    const auto liczba = [&z](int i, const char *p) {
        const db::Field *f = z.findField(QString::fromLatin1(p));
        return f ? z.rowValue(i, f->index()).toDouble() : 0.0;
    };
    // Every cell is followed by a skip, as the family's sheets are written.
    const auto tekst = [&xlsx](const QString &t) {
        xlsx.AddStringCell(t);
        xlsx.SkipCell();
    };
    const auto kwotaKomorka = [&xlsx, kwota](double v) {
        xlsx.AddStyledNumberCell(kwota, v);
        xlsx.SkipCell();
    };
    const auto tytul = [&](const QString &t) {
        xlsx.BeginRow();
        tekst(t);
        xlsx.EndRow();
    };
    const auto naglowek = [&](const SekcjaRb3x &s) {
        xlsx.BeginRow();
        for (const KolumnaRb3x &k : s.kolumny) {
            const bool ukryta = !Sumaryczne && (k.pole == QLatin1String("DZIAL") || k.pole == QLatin1String("ROZDZIAL"));
            if (!ukryta)
                tekst(k.tytul);
        }
        xlsx.EndRow();
    };
    for (const ZakladkaRb3x &zak : Uklad().zakladki) {
        tytul(zak.tytulXlsx);
        for (const SekcjaRb3x &s : zak.sekcje) {
            naglowek(s);
            if (s.rodzaj == RodzajSekcji::Paragrafy) {
                // Paragraph rows have no fixed list in the layout, so all rows with the section's
                // code are written, in the table's order.
                for (int i = 0; i < z.recordCount(); ++i) {
                    if (wartosc(i, "KOD") != s.kod)
                        continue;
                    xlsx.BeginRow();
                    for (const char *p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
                        tekst(wartosc(i, p));
                    kwotaKomorka(liczba(i, "R1"));
                    kwotaKomorka(liczba(i, "R4"));
                    xlsx.EndRow();
                }
                continue;
            }
            // Fixed rows follow the order of the layout. For each one the first matching report
            // row is written and the search ends; a layout row without a match leaves no line.
            for (const WierszRb3x &f : s.wiersze)
                for (int i = 0; i < z.recordCount(); ++i) {
                    if (wartosc(i, "KOD") != f.kod || !f.pasuje(wartosc(i, "PAR")))
                        continue;
                    xlsx.BeginRow();
                    tekst(f.kod);
                    tekst(wartosc(i, "PAR"));
                    // Sections without labels still write an empty cell, which keeps R1 and R4 in
                    // the same columns.
                    tekst(s.rodzaj == RodzajSekcji::Opisane ? OpisPozycji(f.kod, wartosc(i, "PAR")) : QString());
                    kwotaKomorka(liczba(i, "R1"));
                    kwotaKomorka(liczba(i, "R4"));
                    xlsx.EndRow();
                    break;
                }
        }
    }
    xlsx.EndSheet();
}

namespace InpRB34JB {

bool Zablokowane(const QString &VAL1, bool blokada)
{
    // With the lock on, VAL1 "0" stays open, while another value or an empty one is refused; with
    // the lock off nothing is.
    return blokada && VAL1.trimmed() != QLatin1String("0");
}

void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId)
{
    OtwarcieRb3x::Otworz(
        QStringLiteral("RB34"), zBufora, PODTYP, BufId,
        [zBufora](SesjaSprawozdania &sesja) -> std::unique_ptr<TfrmInpRb3x> {
            // Stays empty when the plan row cannot be read, which counts as a partial report under
            // the lock.
            QString VAL1;
            if (TdtmSprawJB *m = sesja.Modul())
                if (db::Query *p = m->rxqrJBSprawPlan; p && p->active() && !p->isEmpty())
                    VAL1 = poleRB34(*p, "VAL1");
            if (Zablokowane(VAL1, dmMainJB::JestBlokadaRb34Czast())) {
                ui::dialogs().messageDialog(ui::DialogKind::Error,
                                            QStringLiteral("Ustawienia w programie zabraniają edycji sprawozdań RB34 dla "
                                                           "określonego działu i rozdziału. Edytuj sprawozdanie sumaryczne"),
                                            ui::Button::Ok);
                // From the import buffer the report is still shown.
                if (!zBufora)
                    return nullptr;
            }
            return std::make_unique<TfrmInpRB34JB>(sesja);
        },
        "InpRB34JB.OtworzSprawozdanie");
}

QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR)
{
    return UkladRb3x::Dla(QStringLiteral("RB34"), okres).Etykieta(KOD, PAR);
}

void PodajOpisPozycji(const QString &KOD, const QString &PAR, QString &tekst)
{
    OkresRb3x o;
    o.od2006_06 = dmMainJB::JestOkresOd2006_06();
    o.od2014 = dmMainJB::JestOkresOd2014();
    o.od2004 = dmMainJB::JestRokOd2004();
    const QString t = OpisPozycji(o, KOD, PAR);
    // A pair without a label leaves the caller's text untouched, unlike the Rb-30 function of the
    // same name, which empties it.
    if (!t.isEmpty())
        tekst = t;
}

} // namespace InpRB34JB
