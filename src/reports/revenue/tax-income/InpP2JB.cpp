/*
 * Lays out the entry form of a one-row report as a grid of twelve rows, with columns chosen by the
 * reporting period. PoleKomorki ties each cell to a field name, and the constructor uses it both
 * for the edits and for the column totals, so the two cannot drift apart. The period flags of
 * Uklad steer the columns as well as the print template. OtworzSprawozdanie sets Grupa before the
 * form is shown, because the first show event may offer to recount a group's report.
 */
#include "reports/revenue/tax-income/InpP2JB.h"

#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/MacierzPol.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The same type goes to the base form, the group sum and the opening, and these must agree.
const QString kP = QStringLiteral("P");

TdtmSprawJB_PU &modulPU(SesjaSprawozdania &sesja)
{
    return OtwarcieFormularza::ModulRodziny<TdtmSprawJB_PU>(sesja.Modul());
}

// The captions of the rows A1..A12.
const char *const kWiersze[] = {
    "Ogółem dochody podatkowe (A2+A3+A4+A5+A6+A7+A8+A9+A10+A11)",
    "udziały we wpływach z pod. doch. od os. prawnych i jedn. org. nie posiadających osobowości prawnej",
    "udziały we wpływach z podatku dochodowego od osób fizycznych",
    "podatek rolny",
    "podatek od nieruchomości",
    "podatek leśny",
    "podatek od środków transportowych",
    "podatek od działalności gospodarczej osób fizycznych, opłacany w formie karty podatkowej",
    "podatek od czynności cywilnoprawnych",
    "wpływy z opłaty skarbowej",
    "wpływy z opłaty eksploatacyjnej",
    "od przedsiębiorstwa górniczego",
};

// The twelfth row is a part of row 11, and its fields carry the number 111, as in A111W or UU111.
QString numerWiersza(int wiersz)
{
    return wiersz == 12 ? QStringLiteral("111") : QString::number(wiersz);
}

// A text of the table in lines of a few words, every line of it kept: the
// table makes room for the whole text (a label wrapped by itself would be
// cut to the height the rows leave it). A heading's own line breaks (made
// for the narrow columns of the paper form, with hyphens) give way to the
// columns' width.
QString wLiniach(const QString &tekst, int znakow)
{
    // The order matters: line ends are unified first so that a hyphen before a break is
    // recognised, and only then do the remaining breaks become spaces. "z wyda-\r\nnych w latach
    // \r\npoprzednich" becomes "z wydanych w latach poprzednich", with simplified() removing the
    // doubled space. A hyphen at a line end is dropped even when it belongs to the word.
    QString t = tekst;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return KontrolkiFormularza::WLiniach(t.simplified(), znakow);
}

QLabel *naglowek(QWidget *rodzic, const QString &tekst)
{
    auto *l = new QLabel(wLiniach(tekst, 26), rodzic);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setMargin(2);
    return l;
}

} // namespace

// The flags are thresholds and not exclusive: a period in 2019 sets all of them. Code that picks
// one case must therefore test the newest first.
TFrmInpP2JB::Uklad TFrmInpP2JB::Uklad::Okresu(const OkresSprawozdawczy &okres)
{
    Uklad u;
    u.od2003 = okres.ROK.compare(QLatin1String("03")) >= 0;
    u.decyzje = okres.odDnia(QDate(2005, 9, 30));
    u.decyzjeDzielone = okres.odDnia(QDate(2006, 6, 1));
    u.od2014 = okres.odDnia(QDate(2014, 1, 1));
    u.od2018 = okres.odDnia(QDate(2018, 1, 1));
    return u;
}

QString TFrmInpP2JB::Szablon(const OkresSprawozdawczy &okres, int wariant)
{
    const Uklad u = Uklad::Okresu(okres);
    // Tested from the newest down, since a later period also meets the earlier conditions. A
    // period in 2015 stops at od2014 and with variant 1 gives "jb_frSprP_2014_epodpis.frf"; one in
    // 2007 with another variant gives "jb_frSprP_5.frf".
    const QString nazwa = u.od2018           ? QStringLiteral("jb_frSprP_2018")
                          : u.od2014          ? QStringLiteral("jb_frSprP_2014")
                          : u.decyzjeDzielone ? QStringLiteral("jb_frSprP_5")
                          : u.decyzje         ? QStringLiteral("jb_frSprP_3")
                                              : QStringLiteral("jb_frSprP_1");
    return nazwa + (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TFrmInpP2JB::SzablonWydruku(int wariant) const
{
    return Szablon(Okres(), wariant);
}

// Builds the field name from row and column code: row 5 in "UU" gives UU5, row 1 in "A" gives
// A1WP, row 12 in "Z" gives UUU111Z. An empty answer means that the table has no such cell, and
// callers must check for it before binding or summing.
QString TFrmInpP2JB::PoleKomorki(int wiersz, const QString &kolumna)
{
    if (wiersz < 1 || wiersz > 12)
        return {};
    const QString n = numerWiersza(wiersz);
    const bool pierwszy = wiersz == 1;
    if (kolumna == QLatin1String("A"))
        return pierwszy ? QStringLiteral("A1WP") : QStringLiteral("A%1W").arg(n);
    // Rows 2 and 3 have a field only in column A, so this test has to stay after that column's
    // answer.
    if (wiersz == 2 || wiersz == 3)
        return {};
    // This column ends at row 7, and its total is plain U1, without the P that the totals of the
    // other columns carry.
    if (kolumna == QLatin1String("U"))
        return wiersz <= 7 ? QStringLiteral("U") + n : QString();
    if (kolumna == QLatin1String("UU"))
        return pierwszy ? QStringLiteral("UU1P") : QStringLiteral("UU") + n;
    if (kolumna == QLatin1String("UUU"))
        return pierwszy ? QStringLiteral("UUU1P") : QStringLiteral("UUU") + n;
    // The parts Z and R are suffixes to the UUU names, after the P in the first row: UUU1PZ, but
    // UUU4R.
    if (kolumna == QLatin1String("Z") || kolumna == QLatin1String("R"))
        return (pierwszy ? QStringLiteral("UUU1P") : QStringLiteral("UUU") + n) + kolumna;
    if (kolumna == QLatin1String("AA"))
        return pierwszy ? QStringLiteral("AA1WP") : QStringLiteral("AA%1W").arg(n);
    return {};
}

QString TFrmInpP2JB::PytanieOPrzeliczenie()
{
    // Every row the recount replaces is named, the shares A2 and A3 too
    // (what was typed there by hand is replaced as well).
    return QStringList{QStringLiteral("Czy przeliczyc wartości na podstawie sprawozdania o dochodach?"),
                       QStringLiteral("A1=A2+A3+A4+A5+A6+A7+A8+A9+A10+A11"),
                       QStringLiteral("A2=Suma par 002 rozdz. 75621"), QStringLiteral("A3=Suma par 001 rozdz. 75621"),
                       QStringLiteral("A4=Suma par 032"),
                       QStringLiteral("A5=Suma par 031"), QStringLiteral("A6=Suma par 033"), QStringLiteral("A7=Suma par 034"),
                       QStringLiteral("A8=Suma par 035"), QStringLiteral("A9=Suma par 050"), QStringLiteral("A10=Suma par 041"),
                       QStringLiteral("A11=Suma par 046")}
        .join(QStringLiteral("\r\n"));
}

// The base is initialised before m_modul, so its arguments each ask modulPU(sesja) for the module.
// In the body the list of columns comes first, because headings, cells and totals are all made
// from it.
TFrmInpP2JB::TFrmInpP2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpJednegoWiersza(sesja, kP, &modulPU(sesja), modulPU(sesja).MemP2, modulPU(sesja).SrcP2, wlasciciel),
      m_modul(&modulPU(sesja))
{
    setObjectName(QStringLiteral("FrmInpP2JB"));
    TytulOkna = QStringLiteral("Sprawozdanie z wykonania podstawowych dochodów podatkowych j.org.");
    // Every heading and every row's label read whole, as far as the screen allows.
    resize(1280, 700);
    UkladOkresu = Uklad::Okresu(Okres());
    const Uklad &u = UkladOkresu;

    pnlPDP = new QFrame(this);
    pnlPDP->setObjectName(u.od2018 ? QStringLiteral("pnlPDP1") : QStringLiteral("pnlPDP"));
    auto *siatka = new QGridLayout(pnlPDP);
    siatka->setSpacing(2);

    // The columns of the period.
    struct Kolumna {
        QString kod;
        QString naglowek;
    };
    // These three columns appear in every period. The code of a column is both its key in
    // PoleKomorki and a part of the matrix key, so a new column needs its case there too.
    QList<Kolumna> kolumny{{QStringLiteral("A"), QStringLiteral("Wykonanie")},
                           {QStringLiteral("U"), QStringLiteral("Skutki obniżenia górnych stawek podatków")},
                           {QStringLiteral("UU"), QStringLiteral("Skutki udzielonych ulg, odroczeń, umorzeń, itp")}};
    const QString decyzje = QStringLiteral("Skutki decyzji wydanych przez organ podatkowy ");
    if (u.decyzjeDzielone) {
        // Z and R take the place of the single column UUU. R must follow Z directly, because the
        // heading placed with Z spans two grid columns.
        kolumny << Kolumna{QStringLiteral("Z"), QStringLiteral("umorzenie\r\nzaległości\r\npodatkowych")}
                << Kolumna{QStringLiteral("R"), QStringLiteral("rozłożonie na\r\nraty, odroczenie\r\nterminu płatności")};
    } else if (u.decyzje) {
        kolumny << Kolumna{QStringLiteral("UUU"), decyzje};
    }
    if (u.od2018)
        kolumny << Kolumna{QStringLiteral("AA"),
                           QStringLiteral("w tym: kwoty \r\nwynik. z wyda-\r\nnych w latach \r\npoprzednich \r\ndecyzji o "
                                          "rozło-\r\nżeniu na raty, \r\nodroczeniu \r\nterminu płatności")};

    // Headings: two rows, the decisions' heading over its two parts; then the column numbers.
    siatka->addWidget(naglowek(pnlPDP, QStringLiteral("Wyszczególnienie")), 0, 0, 2, 1);
    // Grid column 0 holds the row labels, so column k of the list stands at 1 + k. Headings take
    // grid rows 0 and 1, the column numbers row 2.
    for (int k = 0; k < kolumny.size(); ++k) {
        const Kolumna &c = kolumny.at(k);
        if (c.kod == QLatin1String("Z")) {
            siatka->addWidget(naglowek(pnlPDP, decyzje), 0, 1 + k, 1, 2);
            siatka->addWidget(naglowek(pnlPDP, c.naglowek), 1, 1 + k);
        } else if (c.kod == QLatin1String("R")) {
            siatka->addWidget(naglowek(pnlPDP, c.naglowek), 1, 1 + k);
        } else {
            siatka->addWidget(naglowek(pnlPDP, c.naglowek), 0, 1 + k, 2, 1);
        }
        // The label column is number 1, so the first amount column, k = 0, gets 2. A period from
        // 2018 on has six amount columns, numbered 2 to 7.
        siatka->addWidget(naglowek(pnlPDP, QString::number(k + 2)), 2, 1 + k);
    }
    siatka->addWidget(naglowek(pnlPDP, QStringLiteral("1")), 2, 0);
    for (int w = 1; w <= 12; ++w) {
        // The label counts the rows by position, so the row whose fields carry 111 reads A12.
        auto *opis = new QLabel(wLiniach(QStringLiteral("A%1 ").arg(w) + QString::fromUtf8(kWiersze[w - 1]), 48), pnlPDP);
        if (w == 1)
            opis->setStyleSheet(QStringLiteral("font-weight: bold;"));
        siatka->addWidget(opis, 2 + w, 0);
    }

    // The cells, across the rows in tab order; a place the table has no
    // field for stays empty (a hidden edit the keys pass over).
    UkladMacierzy uklad;
    uklad.wKolumnach = false;
    for (int w = 1; w <= 12; ++w)
        uklad.wiersze << QString::number(w);
    for (const Kolumna &c : std::as_const(kolumny))
        uklad.kolumny << QLatin1Char('_') + c.kod;
    // The cells start at grid row 3 and column 1, which must match the labels at 2 + w and the
    // headings at 1 + k.
    auto *macierz = new MacierzPol(uklad, pnlPDP, siatka, 3, 1);
    for (int w = 1; w <= 12; ++w)
        for (const Kolumna &c : std::as_const(kolumny)) {
            QLineEdit *e = macierz->pole(QString::number(w), QLatin1Char('_') + c.kod);
            const QString pole = PoleKomorki(w, c.kod);
            if (pole.isEmpty()) {
                // The matrix makes an edit for this place too; it gets a name of its own, such as
                // EdBrak_2_U, and is bound to no field.
                e->setObjectName(QStringLiteral("EdBrak_%1_%2").arg(w).arg(c.kod));
                e->hide();
                continue;
            }
            e->setObjectName(QStringLiteral("Ed_") + pole);
            e->setMinimumWidth(90);
            // The lowered rates of the forest and transport taxes are reported
            // from 2003 on; the row A1 is the total of A2 .. A11, never typed.
            const bool zablokowane = w == 1 || (!u.od2003 && (pole == QLatin1String("U6") || pole == QLatin1String("U7")));
            DodajPoleKwoty(e, pole, zablokowane);
            // Row 1 is locked throughout, so the first cell open for typing is A2W. PoPokazaniu
            // puts the focus there.
            if (!m_pierwsze && !zablokowane)
                m_pierwsze = e;
        }
    // Each column's A1 adds its A2 .. A11 (A111 is a part of A11).
    UkladSum sumy;
    // One column with an empty name is enough, as the entries of sumy.wiersze are already complete
    // field names.
    sumy.kolumny = {QString()};
    for (const Kolumna &c : std::as_const(kolumny)) {
        // The target index is the list's size before the total is appended, so this line must
        // precede the append. Column A has its total at 0 and parts at 1 to 10; column U follows
        // with its total at 11 and parts at 12 to 15, for rows 4 to 7.
        SumaKomorek suma{.cel = int(sumy.wiersze.size())};
        sumy.wiersze << PoleKomorki(1, c.kod);
        for (int w = 2; w <= 11; ++w)
            if (const QString pole = PoleKomorki(w, c.kod); !pole.isEmpty()) {
                suma.skladniki << int(sumy.wiersze.size());
                sumy.wiersze << pole;
            }
        sumy.sumyWierszy << suma;
    }
    UstawSumy(sumy);
    siatka->setColumnStretch(0, 1);
    // Room to spare goes below the table.
    siatka->setRowStretch(3 + 12, 1);
    Obszar->addWidget(pnlPDP);

    auto *dol = new QHBoxLayout;
    auto *etykieta = new QLabel(QStringLiteral("UZASADNIENIE KOREKTY"), this);
    MemoUzasadnienie = new QPlainTextEdit(this);
    MemoUzasadnienie->setObjectName(QStringLiteral("MemoUzasadnienie"));
    MemoUzasadnienie->setFixedHeight(60);
    etykieta->setBuddy(MemoUzasadnienie);
    (new db::FieldBinder(m_modul->SrcUwagi, this))->bind(MemoUzasadnienie, QStringLiteral("UwagiM1"));
    ButtonSum = new QToolButton(this);
    ButtonSum->setObjectName(QStringLiteral("ButtonSum"));
    ButtonSum->setText(QStringLiteral("Σ"));
    ButtonSum->setToolTip(QStringLiteral("Wstaw sumy z sprawozdania o dochodach"));
    connect(ButtonSum, &QToolButton::clicked, this, [this] { ButtonSumClick(); });
    dol->addWidget(etykieta);
    dol->addWidget(MemoUzasadnienie, 1);
    dol->addWidget(ButtonSum);
    Obszar->addLayout(dol);
}

void TFrmInpP2JB::UstawEdycje(bool edytowalny)
{
    // The base handles its own controls; the memo and the sum button are added by this form and
    // have to be switched here.
    TFrmInpJednegoWiersza::UstawEdycje(edytowalny);
    MemoUzasadnienie->setEnabled(edytowalny);
    // Filling the report from another one changes it: only while it may be changed.
    ButtonSum->setEnabled(edytowalny);
}

// Posts the amounts through the base and then the remarks. The remarks are posted whatever zUwag
// says, as the flag is only passed on to the base.
void TFrmInpP2JB::ZatwierdzEdycje(bool zUwag)
{
    TFrmInpJednegoWiersza::ZatwierdzEdycje(zUwag);
    // The binder has to move the typed text into MemUwagi before the record is posted below; the
    // other way round the last typing would miss the post. The search covers all binders beneath
    // the form, the memo's among them.
    for (db::FieldBinder *b : findChildren<db::FieldBinder *>())
        b->updateRecord();
    uRTUtilsJB::ZapiszRekord(m_modul->MemUwagi, true, true);
}

void TFrmInpP2JB::PoPokazaniu()
{
    // In a report opened only for viewing the first cell is disabled and cannot take the focus, so
    // it goes to BtnWeryfikuj.
    if (m_pierwsze && m_pierwsze->isEnabled())
        m_pierwsze->setFocus();
    else
        BtnWeryfikuj->setFocus();
}

bool TFrmInpP2JB::ZmiennaWydruku(const QString &nazwa, QVariant &wartosc)
{
    // The name is compared without regard to case or outer spaces. For another variable the answer
    // is false and wartosc stays untouched.
    if (nazwa.trimmed().toUpper() != QLatin1String("UZASADNIENIEKOREKTY"))
        return false;
    const db::MemTable *uwagi = m_modul->MemUwagi;
    // With the remarks closed or empty the variable still counts as answered, with an empty text,
    // so the print is not left with an unknown name.
    wartosc = uwagi->active() && !uwagi->isEmpty() ? uwagi->fieldByName(QStringLiteral("UwagiM1")).asString() : QString();
    return true;
}

void TFrmInpP2JB::ButtonSumClick()
{
    // The state is checked here as well as on the button, so a direct call cannot change a report
    // closed to editing.
    if (!Edytowalny())
        return;
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning, PytanieOPrzeliczenie(), ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    // The busy cursor starts only after the question is answered, so the user does not choose
    // under an hourglass.
    ui::BusyCursor klepsydra;
    if (!m_modul->WstawSumyZDochodow()) {
        // Restored by hand because the object lives until the end of the method, and the message
        // would otherwise appear under the busy cursor.
        klepsydra.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie udało się przeliczyć wartości na podstawie sprawozdania o dochodach.\r\n")
                                        + m_modul->OstatniBlad(),
                                    ui::Button::Ok);
    }
}

// Offers to recount a group's report from its members' reports. It leaves without a word unless
// the unit is a group, the report is editable and editing is possible at all; answering No leaves
// the amounts as they are.
void TFrmInpP2JB::PrzeliczGrupe()
{
    if (!Grupa || !Edytowalny() || !uRTUtilsJB::CzyEdycjaMozliwa())
        return;
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    ui::BusyCursor klepsydra;
    // The sum is made by the module for the type kP; on failure its own explanation from
    // OstatniBlad is added to the message.
    if (!m_modul->LiczZbiorczePU(kP)) {
        klepsydra.restore();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie.\r\n")
                                        + m_modul->OstatniBlad(),
                                    ui::Button::Ok);
    }
}

void TFrmInpP2JB::showEvent(QShowEvent *zdarzenie)
{
    TFrmInpJednegoWiersza::showEvent(zdarzenie);
    // Qt sends a show event each time the window appears, for instance after it was minimised, but
    // the question belongs to the first one only.
    if (m_pytanoOGrupe)
        return;
    // Set before the question: its dialog runs an event loop of its own, and another show event
    // arriving meanwhile would ask a second time.
    m_pytanoOGrupe = true;
    Wykonaj("TFrmInpP2JB.FormShow", [this] { PrzeliczGrupe(); });
}

namespace InpP2JB {

// Opens the form through the shared opening routine, with the half-year parameters and the context
// of the PU module.
void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieFormularza::Parametry p = OtwarcieFormularza::Polroczne<TFrmInpP2JB>(
        kP, zBufora, idBufora, ModulSprawozdan<TdtmSprawJB_PU>::Kontekst());
    // Copied out so that the handler below holds its own context and does not refer back into p.
    const KontekstSesji k = p.kontekst;
    p.przedPokazaniem = [k](QDialog &f) {
        // This has to happen before the form is shown, since PrzeliczGrupe reads Grupa during the
        // first show event. The cast relies on the form class named in the Polroczne call above,
        // so the two must be changed together.
        static_cast<TFrmInpP2JB &>(f).Grupa = k.JednostkaGrupowa();
    };
    OtwarcieFormularza::Otworz(p);
}

} // namespace InpP2JB
