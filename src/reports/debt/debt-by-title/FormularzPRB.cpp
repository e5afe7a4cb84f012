/*
 * Runs the form shared by both debt-by-title reports; the type string selects its title, data sets
 * and print template. The frame class calls the hooks here around editing, saving and printing,
 * and they work on the tables listed by TabeleFormularza(), of which the first
 * JednowierszoweTabele() hold one row each. The data module is held by reference and must outlive
 * the form. The opener at the end prepares that module and has the caller's function build the
 * form.
 */
#include "reports/debt/debt-by-title/FormularzPRB.h"

#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/debt/debt-by-title/DrukPRB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/ZapisywalnePola.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

QString wiersze(const QString &tekst)
{
    // replace() changes its string in place, hence the copy; "banku/centralnego" comes out on two
    // lines.
    return QString(tekst).replace(QLatin1Char('/'), QLatin1Char('\n'));
}

} // namespace

TFrmInpPRBJB::TFrmInpPRBJB(SesjaSprawozdania &sesja, TdtmSprawJB_PRB &modul, const QString &typ, QWidget *wlasciciel)
    : TFrmKomorkiJB(sesja, wlasciciel), m_modul(modul)
{
    // The driver keeps the type; the title, the template and the print data sets are later chosen
    // by reading it back from there.
    Sterownik().TypSprawozdania = typ;
    Sterownik().ModulSprawozdania = &modul;
    PrefiksZeszytu = typ;
    resize(1180, 600);
    LblGrupa = new QLabel(t("Grupa jednostek: "), this);
    LblGrupa->setObjectName(QStringLiteral("LblGrupa"));
    PasekFormularza->addWidget(LblGrupa);
    DodajPrzyciskiWydruku();
    UstawPrzyciskWydruku(t("Podgląd"));
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(typ, tytul, true);
    setWindowTitle(tytul);
}

// Lays out a scrolled grid: group headings in row 0, column headings in row 1, then one row for
// each caption, with captions in column 0. Eight rows by twelve columns of amounts take grid rows
// 2 to 9 and columns 1 to 12.
MacierzPol *TFrmInpPRBJB::ZbudujSiatke(int numer, QWidget *strona, const QStringList &wierszePol,
                                       const QStringList &kolumny, const QStringList &opisyWierszy,
                                       const QStringList &naglowki, const QStringList &grupy, db::DataSource *zrodlo)
{
    auto *tresc = Przewijana(strona, new QWidget);
    tresc->setObjectName(strona->objectName() + QStringLiteral("Siatka"));
    auto *siatka = new QGridLayout(tresc);
    siatka->setSpacing(1);
    siatka->addWidget(Napis(tresc, t("Wyszczególnienie")), 0, 0, 2, 1);
    for (int k = 0; k < naglowki.size(); ++k) {
        // value() gives an empty text past the end, so grupy may be shorter than naglowki, and
        // at() is reached only for an entry that exists.
        if (!grupy.value(k).isEmpty())
            siatka->addWidget(Napis(tresc, wiersze(grupy.at(k))), 0, 1 + k);
        siatka->addWidget(Napis(tresc, wiersze(naglowki.at(k))), 1, 1 + k);
    }
    for (int w = 0; w < opisyWierszy.size(); ++w) {
        QLabel *opis = Napis(tresc, wiersze(opisyWierszy.at(w)), false);
        opis->setMinimumWidth(180);
        siatka->addWidget(opis, 2 + w, 0);
    }
    // The empty row after the last caption takes up the spare height, which keeps the rows of
    // amounts together at the top.
    siatka->setRowStretch(2 + int(opisyWierszy.size()), 1);
    const UkladMacierzy u{wierszePol, kolumny, true, {}};
    // 2 and 1 match the two heading rows and the caption column above; a change to that layout
    // must be made here too.
    MacierzPol *m = DodajGrupe(numer, u, tresc, siatka, 2, 1, zrodlo, RodzajKomorki::Zwykla, strona);
    for (QLineEdit *e : m->polaWgKolejnosci())
        e->setMinimumWidth(72);
    return m;
}

QString TFrmInpPRBJB::KodGrupy() const
{
    db::Query *plan = m_modul.rxqrJBSprawPlan;
    // The plan query may be closed or hold no row; the group code is then empty.
    if (!plan->active() || plan->isEmpty())
        return {};
    return plan->fieldByName(QStringLiteral("VAL1")).asString();
}

void TFrmInpPRBJB::ustawEtykieteGrupy()
{
    db::Query *plan = m_modul.rxqrJBSprawPlan;
    QString nazwa;
    // CZBNazwa may be absent from the query, so it is looked up with findField(), which gives null
    // where fieldByName() expects the field. The label then shows its prefix alone.
    if (plan->active() && !plan->isEmpty())
        if (const db::Field *f = plan->findField(QStringLiteral("CZBNazwa")))
            nazwa = f->asString();
    LblGrupa->setText(t("Grupa jednostek: ") + nazwa);
}

void TFrmInpPRBJB::showEvent(QShowEvent *zdarzenie)
{
    // The flag is set before the base handler runs, so a second show event raised from within it
    // does not count as the first.
    const bool pierwszy = !m_pokazany;
    m_pokazany = true;
    TFrmKomorkiJB::showEvent(zdarzenie);
    if (!pierwszy)
        return;
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(Sterownik().TypSprawozdania, tytul, true);
    setWindowTitle(tytul);
    // The constructor leaves the label with its prefix only; the name is read from the plan at the
    // first showing.
    ustawEtykieteGrupy();
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TFrmInpPRBJB::ZatwierdzEdycje(bool)
{
    const QList<db::MemTable *> tabele = TabeleFormularza();
    // The bound is a count, so the one-row tables must stand first in TabeleFormularza(); the
    // tables after them are not touched here.
    for (int i = 0; i < JednowierszoweTabele(); ++i)
        uRTUtilsJB::ZapiszRekord(tabele.at(i), false, true);
}

void TFrmInpPRBJB::PrzedZapisem()
{
    // Each grid's one row, every empty amount 0.
    const QList<db::MemTable *> tabele = TabeleFormularza();
    for (int i = 0; i < JednowierszoweTabele(); ++i) {
        // Must live until the record is filled in: PokazStanWeryfikacji() may have set this table
        // read-only.
        ZapisywalnaTabela z(*tabele.at(i));
        uRTUtilsJB::UzupelnijRekord(tabele.at(i));
    }
}

void TFrmInpPRBJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();

    // Amounts with decimals, checked as they are typed while the report may be changed;
    // an interest rate is no amount: two decimals shown, three taken.
    UstawFormatyKwot(TabeleFormularza(), zapisywalny, {QStringLiteral("KZP")});
    // Covers the lists as well as the one-row tables, unlike the two loops above.
    for (db::MemTable *tabela : TabeleFormularza())
        tabela->setReadOnly(!zapisywalny);
    UstawStanKomorek(zapisywalny, false);
    TFrmKomorkiJB::PokazStanWeryfikacji(stan);
    // Comes after the base call, so that this form's setting for EdDataS is the one that stands.
    EdDataS->setEnabled(zapisywalny);
}

void TFrmInpPRBJB::PrzygotujWydruk()
{
    int id = 0;
    // id is filled in by the call. Without a print module no data sets are prepared.
    TdtmDrukJB *druk = ModulWydruku(id);
    if (!druk)
        return;
    DrukPRB::PrzygotujZbiory(*druk, frReport1, Sterownik().TypSprawozdania, id);
}

// ---- printing and export --------------------------------------------------------------------------------

QString TFrmInpPRBJB::SzablonWydruku(int wariant) const
{
    return DrukPRB::Szablon(Sterownik().TypSprawozdania, wariant);
}

QString TFrmInpPRBJB::EksportXlsxWszystkichSprawozdan()
{
    return EksportXlsxPlanu(KodGrupy());
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace FormularzPRB {

// Hands the common opener one function that builds the form and one that clears up. utworz is
// captured by reference, so the building function must not be kept beyond this call.
void OtworzSprawozdanie(const QString &typ, bool zBufora, int podtyp, int idBufora, const UtworzFormularz &utworz)
{
    FormularzKomorek::OtworzSprawozdanie(
        typ, zBufora, podtyp, idBufora,
        [&utworz](SesjaSprawozdania &sesja, TdtmSprawJB &m) -> std::unique_ptr<TFrmKomorkiJB> {
            auto &prb = OtwarcieFormularza::ModulRodziny<TdtmSprawJB_PRB>(m);
            // Switched on before the form is built and off again by the last function passed; the
            // two calls belong together.
            prb.WlaczNazwyPlanu();
            return utworz(sesja, prb);
        },
        [](TdtmSprawJB &m) { m.WylaczNazwyPlanu(); });
}

} // namespace FormularzPRB
