/*
 * Builds and runs the input form of the yearly report on bank account balances, a form over a
 * single row. The reporting period selects the lines, the print template and the form's version
 * through Uklad. The RoundCombo selection decides which table is behind the fields: the report's
 * own row for grosze, or a rounded, read-only copy for the other two views, and editing, saving
 * and printing follow that choice. OtworzSprawozdanie hands the form to the common opener and may
 * have it fill in the group sums once it is shown.
 */
#include "reports/revenue/bank-balances/InpRbSTJB.h"

#include "reports/revenue/bank-balances/LinieRbST.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/MacierzPol.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/bank-balances/RejestracjaRbST.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kST = QStringLiteral("ST");

// Gives the session's module as the type of this report family. It is a free function because the
// constructor needs the module for its base class, before `m_modul` is set.
TdtmSprawJB_RbST &modulRbST(SesjaSprawozdania &sesja)
{
    return OtwarcieFormularza::ModulRodziny<TdtmSprawJB_RbST>(sesja.Modul());
}

// The order is fixed by Reprezentacja(), which goes by the index: 0 is grosze, 1 złote, 2
// thousands of złotych.
const QStringList kReprezentacje{QStringLiteral("Zaokrąglenie do groszy"), QStringLiteral("Zaokrąglenie do złotych"),
                                 QStringLiteral("Zaokrąglenie do tysięcy złotych")};

using Linia = LiniaRbST;


QLabel *etykieta(QWidget *rodzic, const QString &tekst, bool naglowek = false)
{
    auto *l = new QLabel(QString(tekst).replace(QLatin1String("\r\n"), QLatin1String("\n")), rodzic);
    if (naglowek)
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

} // namespace

// The flags are not exclusive: a period of 2014 sets `wzor2010` as well as `od2014`. Code that
// picks a version therefore has to ask for the newest first. The 2010 form starts with periods
// ending after 2009-12-31, and a period without a valid end date gets it too.
TFrmInpRbSTJB::Uklad TFrmInpRbSTJB::Uklad::Okresu(const OkresSprawozdawczy &okres)
{
    Uklad u;
    u.od2007_12 = okres.odDnia(QDate(2007, 12, 31));
    const QDate koniec = okres.koniec();
    u.wzor2010 = !koniec.isValid() || koniec > QDate(2009, 12, 31);
    u.od2014 = okres.odDnia(QDate(2014, 1, 1));
    return u;
}

// Puts the file name together from the period, the view and the variant. For a period ending
// 2010-12-31 in grosze with variant 1 the result is jb_frSprST_2010_epodpis.frf. Rounded views
// know just two templates, so the same period in złote with variant 0 gives jb_frSprST_1_2007.frf.
QString TFrmInpRbSTJB::Szablon(const OkresSprawozdawczy &okres, bool zaokraglona, int wariant)
{
    const Uklad u = Uklad::Okresu(okres);
    QString nazwa;
    if (zaokraglona)
        nazwa = u.od2007_12 ? QStringLiteral("jb_frSprST_1_2007") : QStringLiteral("jb_frSprST_1");
    else
        nazwa = u.od2014      ? QStringLiteral("jb_frSprST_2014")
                : u.wzor2010  ? QStringLiteral("jb_frSprST_2010")
                : u.od2007_12 ? QStringLiteral("jb_frSprST_2007")
                              : QStringLiteral("jb_frSprST");
    return nazwa + (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TFrmInpRbSTJB::SzablonWydruku(int wariant) const
{
    return Szablon(Okres(), Reprezentacja() != TdtmSprawJB_RbST::Reprezentacja::Grosze, wariant);
}

TFrmInpRbSTJB::TFrmInpRbSTJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpJednegoWiersza(sesja, kST, &modulRbST(sesja), modulRbST(sesja).MemST, modulRbST(sesja).SrcST, wlasciciel),
      m_modul(&modulRbST(sesja))
{
    setObjectName(QStringLiteral("FrmInpRbSTJB"));
    TytulOkna = QStringLiteral("Roczne sprawozdanie o stanie środków na rachunkach bankowych");
    resize(820, 520);
    // Kept in the form because ZmiennaWydruku needs the same version later; the lines below are
    // chosen from it as well.
    UkladOkresu = Uklad::Okresu(Okres());
    const Uklad &u = UkladOkresu;

    // The rounded copy shows whole numbers.
    for (const QString &p : TdtmSprawJB_RbST::PolaKwot()) {
        db::Field &f = m_modul->MemSTR->fieldByName(p);
        f.setDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
        f.setEditFormat(QStringLiteral("#0"));
    }

    auto *gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Reprezentacja danych"), this));
    RoundCombo = new QComboBox(this);
    RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    RoundCombo->addItems(kReprezentacje);
    gora->addWidget(RoundCombo);
    gora->addStretch();
    Obszar->addLayout(gora);

    // The lines of the period's form.
    const QList<Linia> linie = LinieRbST(u);
    // The panel is stored in one of two members, depending on the period, so code that uses
    // pNoweInfo or Panel7 has to check which one was set.
    auto *panel = new QFrame(this);
    panel->setObjectName(u.od2014 ? QStringLiteral("pNoweInfo") : QStringLiteral("Panel7"));
    panel->setFrameShape(QFrame::StyledPanel);
    (u.od2014 ? pNoweInfo : Panel7) = panel;
    auto *siatka = new QGridLayout(panel);
    // The edits that are typed into form the matrix (Enter and the arrows
    // move through them); the total is shown beside them, never entered.
    UkladMacierzy uklad;
    // The matrix has one column with an empty name. The same empty name has to be passed to
    // `macierz->pole` below to find the edits.
    uklad.kolumny = {QString()};
    for (const Linia &l : std::as_const(linie))
        if (!l.nazwa.isEmpty() && l.pole != QLatin1String("ROG"))
            uklad.wiersze << l.nazwa;
    auto *macierz = new MacierzPol(uklad, panel, nullptr);
    int w = 0;
    for (const Linia &l : std::as_const(linie)) {
        // A line without a name is a heading: bold, across both columns and without an edit. Other
        // lines have their text in column 0 and the edit in column 1.
        siatka->addWidget(etykieta(panel, l.opis, l.nazwa.isEmpty()), w, 0, 1, l.nazwa.isEmpty() ? 2 : 1);
        if (!l.nazwa.isEmpty()) {
            QLineEdit *e = l.pole == QLatin1String("ROG") ? new QLineEdit(panel) : macierz->pole(l.nazwa, QString());
            if (l.pole == QLatin1String("ROG")) {
                e->setObjectName(QStringLiteral("Ed_ROG"));
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            e->setMinimumWidth(160);
            siatka->addWidget(e, w, 1);
            DodajPoleKwoty(e, l.pole, l.pole == QLatin1String("ROG"));
            // Remembers the first edit made, which gets the focus when the form appears and after
            // a change of view.
            if (!m_pierwsze)
                m_pierwsze = e;
        }
        ++w;
    }
    // "III. OGÓŁEM (I+II)": the total of the two accounts.
    UstawSumy({.wiersze = {QStringLiteral("ROG"), QStringLiteral("RJST"), QStringLiteral("RJB")},
               .kolumny = {QString()},
               .sumyWierszy = {{.cel = 0, .skladniki = {1, 2}}}});
    siatka->setColumnStretch(0, 1);
    // After the loop `w` is the number of the row below the last line. Giving that empty row the
    // stretch keeps the lines together at the top.
    siatka->setRowStretch(w, 1);
    Obszar->addWidget(panel);
    // Connected only after the combo was filled: adding the items already changes the current
    // index, and RoundComboChange would then run on a half-built form.
    connect(RoundCombo, &QComboBox::currentIndexChanged, this,
            [this] { Wykonaj("TFrmInpRbSTJB.RoundComboChange", [this] { RoundComboChange(); }); });

    // Beside the print button: the group sums and the xlsx export.
    auto *przyciski = new QHBoxLayout;
    BtnGrupSum = new QPushButton(QStringLiteral("Sumy z JB grupy"), this);
    BtnGrupSum->setObjectName(QStringLiteral("BtnGrupSum"));
    BtnGrupSum->setToolTip(QStringLiteral("Uzupełnij sprawozdanie sumami wartości z jednostek budżetowych grupy"));
    BtnGrupSum->setAutoDefault(false);
    connect(BtnGrupSum, &QPushButton::clicked, this,
            [this] { Wykonaj("TFrmInpRbSTJB.BtnGrupSumClick", [this] { BtnGrupSumClick(); }); });
    btnXlsx = new QToolButton(this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("xlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport sprawozdania do pliku xlsx"));
    btnXlsx->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnXlsx);
    // Adds a menu item that calls a method through Wykonaj. `kontekst` is kept as a bare pointer
    // until the item is clicked, so it has to be a string literal or something that lives as long.
    const auto pozycja = [this, menu](const QString &napis, void (TFrmInpRbSTJB::*akcja)(), const char *kontekst) {
        connect(menu->addAction(napis), &QAction::triggered, this,
                [this, akcja, kontekst] { Wykonaj(kontekst, [this, akcja] { (this->*akcja)(); }); });
    };
    pozycja(QStringLiteral("Eksport do xlsx"), &TFrmInpRbSTJB::Eksportdoxlsx1Click, "TFrmInpRbSTJB.Eksportdoxlsx1Click");
    pozycja(QStringLiteral("Eksport wszystkich sprawozdań"), &TFrmInpRbSTJB::Eksportwszystkichsprawozda1Click,
            "TFrmInpRbSTJB.Eksportwszystkichsprawozda1Click");
    btnXlsx->setMenu(menu);
    btnXlsx->setVisible(EksportXlsxSprawozdania::EksportXlsxWlaczony(m_modul->Kontekst()));
    przyciski->addStretch();
    przyciski->addWidget(BtnGrupSum);
    przyciski->addWidget(btnXlsx);
    Obszar->addLayout(przyciski);
}

// The default branch also covers an index of -1, so a combo without a selection counts as the
// grosze view.
TdtmSprawJB_RbST::Reprezentacja TFrmInpRbSTJB::Reprezentacja() const
{
    switch (RoundCombo->currentIndex()) {
    case 1:
        return TdtmSprawJB_RbST::Reprezentacja::Zlote;
    case 2:
        return TdtmSprawJB_RbST::Reprezentacja::TysiaceZlotych;
    default:
        return TdtmSprawJB_RbST::Reprezentacja::Grosze;
    }
}

void TFrmInpRbSTJB::UstawEdycje(bool edytowalny)
{
    // A rounded view is only looked at.
    TFrmInpJednegoWiersza::UstawEdycje(edytowalny && Reprezentacja() == TdtmSprawJB_RbST::Reprezentacja::Grosze);
}

// Rebinds the fields to the row or to its rounded copy. In the rounded branch the base class's
// ZatwierdzEdycje is called by name, because the combo has already changed and this class's own
// version would take its rounded path.
void TFrmInpRbSTJB::RoundComboChange()
{
    const TdtmSprawJB_RbST::Reprezentacja r = Reprezentacja();
    if (r == TdtmSprawJB_RbST::Reprezentacja::Grosze) {
        Powiazania().setDataSource(m_modul->SrcST);
    } else {
        // What was typed goes into the report first, then into its copy.
        TFrmInpJednegoWiersza::ZatwierdzEdycje(false);
        // The copy is filled before the fields are bound to it, so they start with the new
        // figures.
        m_modul->ZaokraglijKopie(r);
        Powiazania().setDataSource(m_modul->SrcSTR);
    }
    // Editability depends on the view and has to be set again after each change: going to złote
    // locks the fields, going back to grosze gives them the form's own state.
    UstawEdycje(Edytowalny());
    if (m_pierwsze && m_pierwsze->isEnabled())
        m_pierwsze->setFocus();
}

// `zUwag` has an effect in the grosze view only; in a rounded view the row is saved directly,
// without going through the base class.
void TFrmInpRbSTJB::ZatwierdzEdycje(bool zUwag)
{
    // The copy of a rounded view is never saved: the report's row is.
    if (Reprezentacja() == TdtmSprawJB_RbST::Reprezentacja::Grosze)
        TFrmInpJednegoWiersza::ZatwierdzEdycje(zUwag);
    else
        uRTUtilsJB::ZapiszRekord(Wiersz(), true, true);
}

void TFrmInpRbSTJB::PrzedZapisem()
{
    TFrmInpJednegoWiersza::PrzedZapisem();
}

// When the first field is disabled, as in a read-only report, the verify button takes the focus
// instead.
void TFrmInpRbSTJB::PoPokazaniu()
{
    if (m_pierwsze && m_pierwsze->isEnabled())
        m_pierwsze->setFocus();
    else
        BtnWeryfikuj->setFocus();
}

void TFrmInpRbSTJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    TFrmInpJednegoWiersza::PokazStanWeryfikacji(stan);
    // A buffered report does not show the button at all. Otherwise it is enabled when the report
    // can be approved and the unit is a group. `stan` is read after the base class has had it by
    // reference and could change it.
    BtnGrupSum->setVisible(!Sterownik().ZBufora);
    BtnGrupSum->setEnabled(stan.ZatwierdzAktywny && Grupa);
}

void TFrmInpRbSTJB::showEvent(QShowEvent *zdarzenie)
{
    TFrmInpJednegoWiersza::showEvent(zdarzenie);
    if (!SumujPoPokazaniu)
        return;
    // The flag is cleared before the question is asked. The message box runs its own event loop,
    // and a window can be shown more than once, so clearing it later could start the sums again.
    SumujPoPokazaniu = false;
    Wykonaj("TFrmInpRbSTJB.BtnGrupSumClick", [this] { BtnGrupSumClick(); });
}

// Fills the report with the sums of the group's units after a confirmation. The conditions are
// checked again because showEvent calls this method without the button, whose state would
// otherwise stop it.
void TFrmInpRbSTJB::BtnGrupSumClick()
{
    const StanPrzyciskowInpJB &stan = Sterownik().Stan();
    if (!stan.ZatwierdzWidoczny || !stan.ZatwierdzAktywny || !Grupa)
        return;
    ui::MessageRequest pytanie;
    pytanie.caption = ui::DialogService::standardCaption(ui::DialogKind::Confirmation);
    pytanie.text = QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r\nz jednostek budżetowych wchodzących "
                                  "w skład grupy?");
    pytanie.icon = ui::DialogService::standardIcon(ui::DialogKind::Confirmation);
    pytanie.buttons = {ui::Button::Yes, ui::Button::No};
    // No is the default button, so pressing Enter by habit does not replace the values of the
    // report.
    pytanie.defaultButton = ui::Button::No;
    if (ui::dialogs().messageBox(pytanie) != ui::Button::Yes)
        return;
    // The sums go into the report's row: the view in grosze shows them.
    if (Reprezentacja() != TdtmSprawJB_RbST::Reprezentacja::Grosze)
        RoundCombo->setCurrentIndex(0);
    SumyGrupowe::Liczniki l;
    bool wynik = false;
    {
        // The inner block ends the life of `kursor` before one of the message boxes below opens.
        TZapiszKursor kursor;
        kursor.Czekaj();
        wynik = m_modul->LiczGrupowe(l);
    }
    if (!wynik) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r\npochodzącymi z "
                                                   "jednostek budżetowych wchodzących w skład grupy\r\n")
                                        + m_modul->OstatniBlad(),
                                    ui::Button::Ok);
        return;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
                                    .arg(l.jednostek)
                                    .arg(l.brakujacych)
                                    .arg(l.niezakonczonych),
                                ui::Button::Ok);
}

// ---- printing --------------------------------------------------------------------------------------

void TFrmInpRbSTJB::WypelnijZbiorWydruku(TRaportJB &raport, int IDSPRAW)
{
    // Supplies the amounts for the print: the base class does it for the grosze view, the copy for
    // a rounded one.
    if (Reprezentacja() == TdtmSprawJB_RbST::Reprezentacja::Grosze) {
        TFrmInpJednegoWiersza::WypelnijZbiorWydruku(raport, IDSPRAW);
        return;
    }
    // A rounded view prints its copy; the row was saved just before.
    m_modul->ZaokraglijKopie(Reprezentacja());
    // The copy was rounded again just above, so the print shows the row as it was saved and not
    // the figures from the last change of view.
    const db::MemTable &kopia = *m_modul->MemSTR;
    QStringList kolumny;
    // Column names and values are both collected in field order, since dodajWiersz gets the values
    // by position. An empty or inactive copy gives a set with columns and no rows.
    for (int i = 0; i < kopia.fieldCount(); ++i)
        kolumny << kopia.fields(i).fieldName().toUpper();
    druk::ZbiorDanych z(kolumny);
    if (kopia.active() && !kopia.isEmpty()) {
        QVector<QVariant> wiersz;
        for (int i = 0; i < kopia.fieldCount(); ++i)
            wiersz << kopia.fields(i).value();
        z.dodajWiersz(wiersz);
    }
    raport.Silnik.ustawZbior(QStringLiteral("frST"), std::move(z));
}

// Answers a variable asked for by the template; true means that `wartosc` was set. For an unknown
// name it returns false and leaves `wartosc` alone. Names are compared without outer spaces and
// regardless of case.
bool TFrmInpRbSTJB::ZmiennaWydruku(const QString &nazwa, QVariant &wartosc)
{
    const QString n = nazwa.trimmed().toUpper();
    if (n == QLatin1String("WZOR_ST")) {
        const Uklad &u = UkladOkresu;
        // The newest version has to be asked for first: a 2014 period also has `wzor2010` set and
        // would otherwise be reported as 2010.
        wartosc = u.od2014      ? QStringLiteral("2014")
                  : u.wzor2010  ? QStringLiteral("2010")
                  : u.od2007_12 ? QStringLiteral("2007")
                                : QString();
        return true;
    }
    if (n == QLatin1String("JEDNOSTKA_KWOT")) {
        // Only the view in thousands has its own unit; grosze and whole złote are both printed as
        // "zł".
        wartosc = Reprezentacja() == TdtmSprawJB_RbST::Reprezentacja::TysiaceZlotych ? QStringLiteral("tys. zł")
                                                                                     : QStringLiteral("zł");
        return true;
    }
    return false;
}

// ---- xlsx -------------------------------------------------------------------------------------------

void TFrmInpRbSTJB::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    // Without a given name the sheet is numbered after those already present: with two sheets in
    // the file it becomes "sheet3".
    xlsx.BeginSheet(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa, 19, 5);
    // The column widths have to come before the sheet data, as an xlsx sheet stores them in that
    // order.
    xlsx.ColsFromWidths({60, 16, 16});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    // The amounts of the report's row, whatever the view.
    const db::MemTable &w = *m_modul->MemST;
    // With no row loaded an amount is 0.0, so the sheet keeps the same lines in every case.
    const auto wartosc = [&w](const char *pole) {
        return w.active() && !w.isEmpty() ? w.fieldByName(QString::fromLatin1(pole)).asFloat() : 0.0;
    };
    // A null `pole` marks a line of text without an amount. The texts are UTF-8 literals and have
    // to be converted with fromUtf8, while the field names are plain Latin.
    const struct {
        const char *opis;
        const char *pole;
    } wiersze[] = {
        {" Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:", "RJST"},
        {"1. środki niewykorzystanych dotacji w roku budżetowym", "RN"},
        {"2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku", "RD"},
        {"Informacja o stanie środków na rachunkach bankowych jednostki samorządu terytorialnego", nullptr},
        {"1. stan środków na rachunku wydatków niewygasających (art. 263 ust. 6 ustawy o finansach publicznych)", "RFP"},
    };
    for (const auto &r : wiersze) {
        xlsx.BeginRow();
        xlsx.AddStringCell(QString::fromUtf8(r.opis));
        // The second cell is left out on purpose of the layout: the text stands in the first
        // column and the amount in the third.
        xlsx.SkipCell();
        if (r.pole) {
            xlsx.AddStyledNumberCell(kwota, wartosc(r.pole));
            xlsx.SkipCell();
        }
        xlsx.EndRow();
    }
    xlsx.EndSheet();
}

void TFrmInpRbSTJB::Eksportdoxlsx1Click()
{
    // Saves what was just typed first, because the sheet is written from the report's row and not
    // from the edits.
    ZatwierdzEdycje(false);
    EksportXlsx();
}

void TFrmInpRbSTJB::Eksportwszystkichsprawozda1Click()
{
    EksportXlsxWszystkie();
}

namespace InpRbSTJB {

// Opens the form through the common sequence. Whether the group sums are offered is decided here,
// from the state of the report before the session starts.
void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieFormularza::Parametry p = OtwarcieFormularza::Polroczne<TFrmInpRbSTJB>(
        kST, zBufora, idBufora, ModulSprawozdan<TdtmSprawJB_RbST>::Kontekst());
    const KontekstSesji k = p.kontekst;
    // Whether the report is begun by this opening: asked before the session begins it.
    bool nowe = false;
    // A buffered report, or a context without this connection, leaves `nowe` false, and no sums
    // are offered on opening.
    if (!zBufora && k.DBi_JB) {
        const QVariant wersja = db::scalar(*k.DBi_JB,
                                           QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE ID_JST=? AND ID_JB=? AND ROK=? "
                                                          "AND OKRES=? AND OKRES2=? AND TYPSPR='ST' AND PODTYP=0 AND CZAST=0"),
                                           {k.ID_JST, k.ID_JB, k.ROK, k.OKRES, k.OKRES2});
        // A null version or -1 means the report has not been begun; a version such as 0 or 1 means
        // it has.
        nowe = wersja.isNull() || wersja.toInt() == -1;
    }
    // Runs before the form is shown, so showEvent already finds the flag set. The cast holds
    // because Polroczne was given TFrmInpRbSTJB as the form to make.
    p.przedPokazaniem = [k, nowe](QDialog &f) {
        auto &forma = static_cast<TFrmInpRbSTJB &>(f);
        forma.Grupa = k.JednostkaGrupowa();
        forma.SumujPoPokazaniu = forma.Grupa && nowe;
    };
    OtwarcieFormularza::Otworz(p);
}

} // namespace InpRbSTJB
