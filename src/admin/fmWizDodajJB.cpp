/*
 * Leads through adding, changing, ending or transforming one version of a budget unit, identified
 * by ID_JST, ID_JB and HISTORIA. PrzygotujTryb loads m_wartosci and sets m_klucz for the version
 * to be written; a transformation also keeps its source version in m_zrodlo. The fields are filled
 * from m_wartosci, and zbierzWartosci lays the edited fields over a copy of it, so columns without
 * a field survive. SprawdzDane guards the way from page 1 to page 2, and Zakoncz writes everything
 * in one transaction. An added unit has its row from the start, so m_zapisana tells Anuluj whether
 * there is one to remove.
 */
#include "admin/fmWizDodajJB.h"

#include "admin/DaneSesjiJB.h"
#include "admin/TransakcjaJB.h"
#include "core/ui/PoleDaty.h"
#include "core/ui/PoleMaski.h"
#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "core/ui/WizardNotebook.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace ZDutils::KomunikatFlaga;

// Null turns into an empty string and outer blanks go, so values from the database and from the
// fields can be compared directly.
QString tekstPolaJednostki(const QVariant &v)
{
    return v.toString().trimmed();
}

// A field left blank or holding only spaces is stored as NULL.
QVariant tekstLubNull(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

namespace fmWizDodajJB {

// Fills klucz only when the wizard was finished; after a cancel or a failed preparation the
// caller's value is untouched. The resulting key can differ from biezaca: a transformation ends on
// a new HISTORIA, an addition on an identifier the caller did not know.
bool EdytujJednostke(int tryb, const KluczWersjiJB &biezaca, KluczWersjiJB *klucz)
{
    ui::BusyCursor kursor;
    // Declared before the form, so it is destroyed after it: the form never outlives its hold on
    // the data module.
    dmZarzadzJB::Uzycie uzycie;
    if (!uzycie)
        return false;
    auto forma = std::make_unique<TfrmWizDodajJB>();
    if (!forma->PrzygotujTryb(tryb, biezaca))
        return false;
    // The dialog must not run under the busy cursor that belongs to the loading.
    kursor.restore();
    const bool ok = PokazModalnie(*forma) == QDialog::Accepted;
    if (ok && klucz)
        *klucz = forma->Klucz();
    return ok;
}

} // namespace fmWizDodajJB

TfrmWizDodajJB::TfrmWizDodajJB(QWidget *parent) : QDialog(parent)
{
    zbuduj();
}

TfrmWizDodajJB::~TfrmWizDodajJB() = default;

// Looks the module up at each use and throws when it is closed, so callers can work with a
// reference without checking it.
TdtmZarzadzJB &TfrmWizDodajJB::modul() const
{
    TdtmZarzadzJB *m = dmZarzadzJB::dtmZarzadzJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Moduł zarządzania JB nie jest otwarty"));
    return *m;
}

// Builds the pages, then the button bar, then the links between them and the notebook. Nothing is
// read from the database here; the kinds of units and the values arrive with PrzygotujTryb.
void TfrmWizDodajJB::zbuduj()
{
    setObjectName(QStringLiteral("frmWizDodajJB"));
    setWindowTitle(QStringLiteral("Informacje o jednostce"));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;

    wzrdDodajJB = new TWizardNotebook(this);
    wzrdDodajJB->setObjectName(QStringLiteral("wzrdDodajJB"));
    // Makes a named field. A length of 0 leaves Qt's own limit in place, and cyfry admits digits
    // only, the empty text included.
    auto pole = [](QWidget *rodzic, const char *nazwa, int dlugosc = 0, bool cyfry = false) {
        auto *e = new QLineEdit(rodzic);
        e->setObjectName(QLatin1String(nazwa));
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        if (cyfry)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    // Page 1: the basic data.
    auto *s1 = new QWidget(wzrdDodajJB);
    auto *f1 = new QFormLayout(s1);
    // Nine digits at most, so toInt cannot overflow: 999999999 is still below 2147483647.
    edID_JB = pole(s1, "edID_JB", 9, true);
    f1->addRow(QStringLiteral("Identyfikator jednostki"), edID_JB);
    edID_JST = pole(s1, "edID_JST");
    edID_JST->setReadOnly(true);
    f1->addRow(QStringLiteral("Identyfikator JST"), edID_JST);
    auto *kody = new QHBoxLayout;
    // The codes are for display only. They are not read back from these fields; saving takes them
    // unchanged from m_wartosci.
    for (auto [p, n] : {std::pair{&edWK, "edWK"}, {&edPK, "edPK"}, {&edGK, "edGK"}, {&edGT, "edGT"}, {&edPT, "edPT"}}) {
        *p = pole(s1, n);
        (*p)->setReadOnly(true);
        kody->addWidget(*p);
    }
    f1->addRow(QStringLiteral("Kod GUS JST"), kody);
    auto *regon = new QHBoxLayout;
    edREGON = pole(s1, "edREGON", 9, true);
    edREGON_2 = pole(s1, "edREGON_2", 5, true);
    regon->addWidget(edREGON);
    regon->addWidget(edREGON_2);
    f1->addRow(QStringLiteral("Kod REGON"), regon);
    edID_OBCY = pole(s1, "edID_OBCY", 15, true);
    f1->addRow(QStringLiteral("Identyfikator obcy"), edID_OBCY);
    cbRODZ_JEDN = new QComboBox(s1);
    cbRODZ_JEDN->setObjectName(QStringLiteral("cbRODZ_JEDN"));
    f1->addRow(QStringLiteral("Rodzaj jednostki"), cbRODZ_JEDN);
    edURZAD = pole(s1, "edURZAD", 252);
    f1->addRow(QStringLiteral("Nazwa\njednostki:"), edURZAD);
    auto *edycja = new QGroupBox(QStringLiteral("Edycja Sprawozdań"), s1);
    auto *ue = new QVBoxLayout(edycja);
    chkEdycja = new QCheckBox(QStringLiteral("Sprawozdania podlegają edycji"), edycja);
    chkEdycja->setObjectName(QStringLiteral("chkEdycja"));
    chkBilansowe = new QCheckBox(QStringLiteral("Tylko sprawozdania bilansowe"), edycja);
    chkBilansowe->setObjectName(QStringLiteral("chkBilansowe"));
    ue->addWidget(chkEdycja);
    ue->addWidget(chkBilansowe);
    chkEdycja->setChecked(true);
    // The two boxes exclude each other like radio buttons. The signal is clicked and not toggled:
    // it comes from the user alone, so setting the partner here cannot call back, and
    // pokazWartosci may set both without interference.
    connect(chkEdycja, &QCheckBox::clicked, this, [this](bool z) { chkBilansowe->setChecked(!z); });
    connect(chkBilansowe, &QCheckBox::clicked, this, [this](bool z) { chkEdycja->setChecked(!z); });
    f1->addRow(edycja);
    auto *waznosc = new QGroupBox(QStringLiteral("Okres obowiązywania wpisu"), s1);
    auto *uw = new QFormLayout(waznosc);
    deDPOCZ = ZDutils::PoleDaty(waznosc, "deDPOCZ");
    deDKON = ZDutils::PoleDaty(waznosc, "deDKON");
    uw->addRow(QStringLiteral("Data od:"), deDPOCZ);
    uw->addRow(QStringLiteral("Data do:"), deDKON);
    f1->addRow(waznosc);
    auto *procent = new QHBoxLayout;
    // Six characters are just enough for "100,00".
    edPROCENTUDZIALU = pole(s1, "edPROCENTUDZIALU", 6);
    edPROCENTUDZIALU->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?")),
                                                                   edPROCENTUDZIALU));
    procent->addWidget(edPROCENTUDZIALU);
    procent->addWidget(new QLabel(QStringLiteral("%"), s1));
    f1->addRow(QStringLiteral("Procent udziału:"), procent);
    edNAZWA_S = pole(s1, "edNAZWA_S", 50);
    f1->addRow(QStringLiteral("Nazwa skrócona"), edNAZWA_S);
    wzrdDodajJB->addWidget(s1);

    // Page 2: the additional data.
    auto *s2 = new QWidget(wzrdDodajJB);
    auto *f2 = new QFormLayout(s2);
    edMIEJSC = pole(s2, "edMIEJSC", 40);
    f2->addRow(QStringLiteral("Miejscowość:"), edMIEJSC);
    edKODPOCZ = pole(s2, "edKODPOCZ");
    // With this mask an unfilled field does not read as empty, because the fixed hyphen remains;
    // zbierzWartosci allows for that.
    ZDutils::UstawMaskePola(edKODPOCZ, QStringLiteral("00-000;_"));
    f2->addRow(QStringLiteral("Kod Poczt.:"), edKODPOCZ);
    edULICA = pole(s2, "edULICA", 40);
    f2->addRow(QStringLiteral("Ulica i nr:"), edULICA);
    edPOCZTA = pole(s2, "edPOCZTA", 40);
    f2->addRow(QStringLiteral("Poczta:"), edPOCZTA);
    edKONTAKT = pole(s2, "edKONTAKT", 80);
    f2->addRow(QStringLiteral("Osoba do\nkontaktu:"), edKONTAKT);
    edTELEFON = pole(s2, "edTELEFON", 20);
    f2->addRow(QStringLiteral("Telefon\n(centralka):"), edTELEFON);
    edTELFAX = pole(s2, "edTELFAX", 20);
    f2->addRow(QStringLiteral("Telefon/fax 2:"), edTELFAX);
    edFAKS = pole(s2, "edFAKS", 20);
    f2->addRow(QStringLiteral("Fax:"), edFAKS);
    edEMAIL = pole(s2, "edEMAIL", 128);
    f2->addRow(QStringLiteral("Email:"), edEMAIL);
    edPRZEWZARZ = pole(s2, "edPRZEWZARZ", 40);
    f2->addRow(QStringLiteral("Przewodniczący zarządu\n/Kierownik zakładu:"), edPRZEWZARZ);
    edSKARNIK = pole(s2, "edSKARNIK", 40);
    f2->addRow(QStringLiteral("Główny księgowy\n/Skarbnik:"), edSKARNIK);
    wzrdDodajJB->addWidget(s2);
    uklad->addWidget(wzrdDodajJB);

    // Gives the three buttons their objects, so the captions and the links to the notebook have to
    // follow it.
    uklad->addLayout(TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel));

    wzrdDodajJB->setHeaderCaption({QStringLiteral("Podstawowe informacje o jednostce organizacyjnej"),
                                   QStringLiteral("Dodatkowe informacje o jednostce organizacyjnej")});
    wzrdDodajJB->setInfoCaption({QStringLiteral("Wprowadź podstawowe dane jednostki organizacyjnej"),
                                 QStringLiteral("Wprowadź dodatkowe informacje o jednostce organizacyjnej")});
    // This wizard's "next" has no blank before its arrows.
    wzrdDodajJB->NapisDalej = QStringLiteral("&Dalej>>");
    btnNext->setText(wzrdDodajJB->NapisDalej);
    wzrdDodajJB->setBtnNext(btnNext);
    wzrdDodajJB->setBtnBack(btnBack);
    wzrdDodajJB->setLblHeader(lblNaglowek);
    wzrdDodajJB->setLblInfo(lblInfo);
    // Setting strona to 0 cancels the move to page 2. Going on from page 1 is the one place where
    // SprawdzDane is called, and page 2 has no checks of its own.
    wzrdDodajJB->OnButtonBeforeNextClick = [this](TWizardNotebook &, bool ostatnia, int &strona) {
        if (!ostatnia && wzrdDodajJB->currentIndex() == 0 && !SprawdzDane())
            strona = 0;
    };
    // A failed save clears the dialog's result, so the window stays open with everything that was
    // typed.
    wzrdDodajJB->OnButtonNextClick = [this](TWizardNotebook &n, bool ostatnia) {
        if (ostatnia && !Zakoncz())
            n.setModalResult(TWizardNotebook::mrNone);
    };
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    wzrdDodajJB->setStartPage(0);
}

void TfrmWizDodajJB::blad(const QString &tekst) const
{
    ZDutils::KomunikatX(tekst, Blad | Ok);
}

// Prepares values, key and fields for one mode; false means there is nothing to show. Only Dodanie
// writes to the database here, the other modes wait for Zakoncz.
bool TfrmWizDodajJB::PrzygotujTryb(int tryb, const KluczWersjiJB &biezaca)
{
    m_tryb = tryb;
    TdtmZarzadzJB &m = modul();
    // The kinds of units.
    cbRODZ_JEDN->clear();
    // The description is what the user sees; the trimmed code goes in as item data. The list must
    // be full before pokazWartosci looks up the version's code in it.
    for (const QVariantList &r : db::selectRows(m.baza(), QStringLiteral("SELECT RODZ_JEDN, RODZ_JEDN_OPIS FROM JBS_RODZJEDN ORDER BY RODZ_JEDN")))
        cbRODZ_JEDN->addItem(tekstPolaJednostki(r.value(1)), tekstPolaJednostki(r.value(0)));

    switch (tryb) {
    case fmWizDodajJB::Dodanie: {
        // Zero reports that no identifier is free; nothing has been written yet, so leaving here
        // needs no cleanup.
        const int id = m.NowyIdJednostki();
        if (id == 0) {
            blad(QStringLiteral("Nie można dodać nowej JB. Brak wolnych \"identyfikatorów jednostki\"."));
            return false;
        }
        // The values of the session's JST are the base of the new row, and ID_JST is read from
        // them for the key and for the remarks.
        m_wartosci = DaneSesjiJB::JstZKodami(m.baza());
        const int idJst = m_wartosci.value(QStringLiteral("ID_JST")).toInt();
        // These replace any keys of the same name: version 0, valid from the start of the session
        // period without an end, a full share and the kind "JB".
        m_wartosci.insert({{QStringLiteral("ID_JB"), id},
                      {QStringLiteral("HISTORIA"), 0},
                      {QStringLiteral("DPOCZ"), DaneSesjiJB::PoczatekOkresuSesji()},
                      {QStringLiteral("DKON"), TdtmZarzadzJB::KoniecBezterminowy()},
                      {QStringLiteral("PROCENTUDZIALU"), 100.0},
                      {QStringLiteral("RODZ_JEDN"), QStringLiteral("JB")}});
        // The remarks are a convenience; when they cannot be read, the failure is logged and the
        // unit is added without them.
        try {
            m_wartosci.insert(QStringLiteral("UWAGI"), db::scalar(m.baza(), QStringLiteral("SELECT UWAGI FROM JSTDOP WHERE ID_JST=?"), {idJst}));
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TfrmWizDodajJB.PrzygotujTryb"),
                                          QStringLiteral("uwagi JSTDOP"));
        }
        // Must match the row written next, since both saving and cancelling find it by this key.
        m_klucz = {idJst, id, 0};
        // Written at once, unfinished, so that other proposals skip it.
        m.ZapiszWersje({}, m_wartosci);
        // After the write, so an exception there leaves nothing marked for deletion. No EDYCJA is
        // set in this branch; Anuluj uses its absence to recognise an unfinished row.
        m_zapisana = true;
        break;
    }
    case fmWizDodajJB::Zmiana:
    case fmWizDodajJB::Likwidacja:
        m_wartosci = m.Wersja(biezaca);
        if (m_wartosci.isEmpty())
            return false;
        m_klucz = biezaca;
        // Ending a unit is a change with a proposed end date. The date only reaches the form here,
        // and without a valid last period the version's own end stays.
        if (tryb == fmWizDodajJB::Likwidacja) {
            const QDate koniec = m.KoniecOstatniegoOkresu();
            if (koniec.isValid())
                m_wartosci.insert(QStringLiteral("DKON"), koniec);
        }
        break;
    // Works from the unit's last version, even when biezaca names an earlier one. Nothing is
    // stored yet, so m_zapisana stays false and a cancel has nothing to delete.
    case fmWizDodajJB::Przeksztalcenie: {
        const QVariantMap ostatnia = m.OstatniaWersja(biezaca.ID_JST, biezaca.ID_JB);
        if (ostatnia.isEmpty())
            return false;
        m_zrodlo = {ostatnia.value(QStringLiteral("ID_JST")).toInt(), ostatnia.value(QStringLiteral("ID_JB")).toInt(),
                    ostatnia.value(QStringLiteral("HISTORIA")).toInt()};
        m_wartosci = ostatnia;
        // One above the highest number of any version of the unit: versions 0, 1 and 2 give 3.
        // Taking the maximum keeps the key unique even if the last version by date does not carry
        // the highest number.
        const int historia = db::scalar(m.baza(), QStringLiteral("SELECT MAX(HISTORIA) FROM JBDOP WHERE ID_JST=? AND ID_JB=?"),
                                        {m_zrodlo.ID_JST, m_zrodlo.ID_JB})
                                 .toInt()
                             + 1;
        m_wartosci.insert(QStringLiteral("HISTORIA"), historia);
        // The new version starts where the last one ends; a last one without
        // an end is cut at the start of the session period (at the earliest
        // the day after its own start).
        const QDate dkon = ostatnia.value(QStringLiteral("DKON")).toDate();
        const QDate dpocz = ostatnia.value(QStringLiteral("DPOCZ")).toDate();
        QDate start;
        // A real end is followed without a gap: a last version ending on 31 March makes the new
        // one start on 1 April.
        if (dkon.isValid() && dkon < TdtmZarzadzJB::KoniecBezterminowy()) {
            start = dkon.addDays(1);
        } else {
            start = DaneSesjiJB::PoczatekOkresuSesji();
            // Leaves the source at least one day. If both the session period and the source begin
            // on 1 January, the new version starts on 2 January and the source can be cut to its
            // first day. Without a start to build on, today is the last resort.
            if (!start.isValid() || (dpocz.isValid() && start <= dpocz))
                start = dpocz.isValid() ? dpocz.addDays(1) : QDate::currentDate();
        }
        m_wartosci.insert(QStringLiteral("DPOCZ"), start);
        m_wartosci.insert(QStringLiteral("DKON"), TdtmZarzadzJB::KoniecBezterminowy());
        // Names a row that does not exist yet; Zakoncz creates it with this key, while m_zrodlo
        // keeps pointing at the version to be cut.
        m_klucz = {m_zrodlo.ID_JST, m_zrodlo.ID_JB, historia};
        break;
    }
    // An unknown mode is refused before the form shows any values.
    default:
        return false;
    }
    // The values before editing, trimmed like those they are compared with in Zakoncz, where a
    // difference decides whether the periods are rewritten.
    m_staryRegon = tekstPolaJednostki(m_wartosci.value(QStringLiteral("REGON")));
    m_staryRegon2 = tekstPolaJednostki(m_wartosci.value(QStringLiteral("REGON_2")));
    m_staraNazwa = tekstPolaJednostki(m_wartosci.value(QStringLiteral("URZAD")));
    m_staryTyp = tekstPolaJednostki(m_wartosci.value(QStringLiteral("TYP_JB")));
    // A transformed version has no rows of its own yet, so its consolidation data come from the
    // source and are written under the new key on saving.
    m_kons = m.WczytajKonsolidacje(tryb == fmWizDodajJB::Przeksztalcenie ? m_zrodlo : m_klucz);
    pokazWartosci();

    // Outside Dodanie the identifier is part of an existing unit's key and must not change.
    edID_JB->setReadOnly(tryb != fmWizDodajJB::Dodanie);
    const bool likwidacja = tryb == fmWizDodajJB::Likwidacja;
    // Ending a unit leaves its name, REGON and start date as they are, while the end date remains
    // open for editing.
    for (QLineEdit *e : {edREGON, edREGON_2, edURZAD})
        e->setReadOnly(likwidacja);
    deDPOCZ->setReadOnly(likwidacja);
    return true;
}

// Copies m_wartosci into the fields. It reads m_tryb as well, so the mode has to be set before it
// is called.
void TfrmWizDodajJB::pokazWartosci()
{
    const QVariantMap &w = m_wartosci;
    auto t = [&](const char *p) { return tekstPolaJednostki(w.value(QLatin1String(p))); };
    edID_JB->setText(t("ID_JB"));
    edID_JST->setText(t("ID_JST"));
    edWK->setText(t("WK"));
    edPK->setText(t("PK"));
    edGK->setText(t("GK"));
    edGT->setText(t("GT"));
    edPT->setText(t("PT"));
    edREGON->setText(t("REGON"));
    edREGON_2->setText(t("REGON_2"));
    edID_OBCY->setText(t("ID_OBCY"));
    // An unknown or missing code gives -1 and leaves the box without a choice; zbierzWartosci then
    // keeps the stored code instead of replacing it.
    const int rodzaj = cbRODZ_JEDN->findData(t("RODZ_JEDN"));
    cbRODZ_JEDN->setCurrentIndex(rodzaj);
    edURZAD->setText(t("URZAD"));
    // A new unit is edited; otherwise as the version says.
    const bool edytowana = m_tryb == fmWizDodajJB::Dodanie || t("EDYCJA") == QLatin1String("T");
    // Both boxes are set by hand, because setChecked does not emit the clicked signal that links
    // them. An EDYCJA other than "T" counts as balance-only, except for a unit being added.
    chkEdycja->setChecked(edytowana);
    chkBilansowe->setChecked(!edytowana);
    // Changing the data of a unit whose reports are edited: it is not made
    // a balance-only unit here.
    chkBilansowe->setEnabled(!(m_tryb == fmWizDodajJB::Zmiana && edytowana));
    deDPOCZ->setDate(w.value(QStringLiteral("DPOCZ")).toDate());
    deDKON->setDate(w.value(QStringLiteral("DKON")).toDate());
    // Null must stay distinct from zero: it shows as an empty field, while 0 shows as "0,00" and
    // 12.5 as "12,50".
    const QVariant procent = w.value(QStringLiteral("PROCENTUDZIALU"));
    // A decimal comma, as the user types it.
    edPROCENTUDZIALU->setText(procent.isNull() ? QString()
                                               : QString::number(procent.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    edNAZWA_S->setText(t("NAZWA_S"));
    edMIEJSC->setText(t("MIEJSC"));
    edKODPOCZ->setText(t("KODPOCZ"));
    edULICA->setText(t("ULICA"));
    edPOCZTA->setText(t("POCZTA"));
    edKONTAKT->setText(t("KONTAKT"));
    edTELEFON->setText(t("TELEFON"));
    edTELFAX->setText(t("TELFAX"));
    edFAKS->setText(t("FAKS"));
    edEMAIL->setText(t("EMAIL"));
    edPRZEWZARZ->setText(t("PRZEWZARZ"));
    edSKARNIK->setText(t("SKARNIK"));
}

// Returns a full row without changing the form's state. EDYCJA and TYP_JB still hold their loaded
// values here; Zakoncz derives them from the check boxes.
QVariantMap TfrmWizDodajJB::zbierzWartosci() const
{
    QVariantMap w = m_wartosci;
    w.insert(QStringLiteral("ID_JB"), edID_JB->text().trimmed().toInt());
    // Each pair joins a column to its field. A new plain text field has to be added here and in
    // pokazWartosci, or what is typed into it is lost.
    for (auto [p, e] : {std::pair{"REGON", edREGON}, {"REGON_2", edREGON_2}, {"ID_OBCY", edID_OBCY}, {"URZAD", edURZAD},
                        {"NAZWA_S", edNAZWA_S}, {"MIEJSC", edMIEJSC}, {"ULICA", edULICA}, {"POCZTA", edPOCZTA},
                        {"KONTAKT", edKONTAKT}, {"TELEFON", edTELEFON}, {"TELFAX", edTELFAX}, {"FAKS", edFAKS},
                        {"EMAIL", edEMAIL}, {"PRZEWZARZ", edPRZEWZARZ}, {"SKARNIK", edSKARNIK}})
        w.insert(QLatin1String(p), tekstLubNull(e));
    // The masked field gives back its hyphen even when nothing was typed, so a lone "-" means no
    // postal code and is stored as NULL.
    const QString kod = edKODPOCZ->text();
    w.insert(QStringLiteral("KODPOCZ"), kod.trimmed() == QLatin1String("-") ? QVariant() : QVariant(kod));
    if (cbRODZ_JEDN->currentIndex() >= 0)
        w.insert(QStringLiteral("RODZ_JEDN"), cbRODZ_JEDN->currentData());
    w.insert(QStringLiteral("DPOCZ"), deDPOCZ->date());
    w.insert(QStringLiteral("DKON"), deDKON->date());
    // The conversion knows only the dot: "12,5" is changed to "12.5" first, and an empty field
    // becomes NULL and not 0.
    QString procent = edPROCENTUDZIALU->text().trimmed();
    procent.replace(QLatin1Char(','), QLatin1Char('.'));
    w.insert(QStringLiteral("PROCENTUDZIALU"), procent.isEmpty() ? QVariant() : QVariant(procent.toDouble()));
    return w;
}

// Reports the first hindrance and returns false. The checks at the very end differ: a doubtful
// REGON brings a message, but the user may go on.
bool TfrmWizDodajJB::SprawdzDane()
{
    TdtmZarzadzJB &m = modul();
    const QString id = edID_JB->text().trimmed();
    // Only an added unit has an editable identifier; in the other modes the number was loaded with
    // the version.
    if (m_tryb == fmWizDodajJB::Dodanie) {
        if (id.isEmpty()) {
            blad(QStringLiteral("Pole \"Identyfikator jednostki\" nie może być puste."));
            return false;
        }
        if (!TdtmZarzadzJB::CzyIdWZakresie(id.toInt())) {
            blad(QStringLiteral("Pole \"Identyfikator jednostki\" musi mieć wartość z zakresu %1 - %2")
                     .arg(TdtmZarzadzJB::NajnizszyId)
                     .arg(TdtmZarzadzJB::NajwyzszyId));
            return false;
        }
        if (!m.CzyWolnyIdJednostki(id.toInt())) {
            blad(QStringLiteral("Pole \"Identyfikator jednostki\" musi mieć unikalną wartość."));
            return false;
        }
    }
    if (edURZAD->text().trimmed().isEmpty()) {
        blad(QStringLiteral("Nazwa nie może być pusta."));
        return false;
    }
    if (edREGON->text().trimmed().isEmpty()) {
        blad(QStringLiteral("REGON nie może być pusty."));
        return false;
    }
    // Comes after the check for an empty REGON, so it compares a number that is really there. Both
    // parts take part in the comparison.
    if (!m.CzyUnikalnyRegon(edREGON->text(), edREGON_2->text(), id.toInt())) {
        blad(QStringLiteral("Pole REGON nie może mieć takiej samej wartości dla dwóch JB."));
        return false;
    }
    // The end must lie at least one day after the start; the same day for both is refused.
    if (deDKON->date() <= deDPOCZ->date()) {
        blad(QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
        return false;
    }
    // A version shares no day with another of its unit; a transformation's
    // source version is cut, so the new one must start after it starts.
    const KluczWersjiJB nowy{m_klucz.ID_JST, id.toInt(), m_klucz.HISTORIA};
    // The source will be cut to the day before the new start, so a start on its first day would
    // leave it no days. With a source from 1 January, 1 January is refused and 2 January is
    // accepted.
    const bool przedZrodlem = m_tryb == fmWizDodajJB::Przeksztalcenie
                              && deDPOCZ->date() <= m.Wersja(m_zrodlo).value(QStringLiteral("DPOCZ")).toDate();
    // The key is built with the identifier from the field, which for an added unit may differ from
    // the stored one. m_zrodlo is filled only for a transformation, whose source may still reach
    // into the new period at this point.
    if (przedZrodlem || m.NachodziNaInnaWersje(nowy, deDPOCZ->date(), deDKON->date(), m_zrodlo)) {
        blad(QStringLiteral("Okres obowiązywania wpisu pokrywa się z okresem innego wpisu tej jednostki."));
        return false;
    }
    // Zero means the first part passed, and only then is the second part looked at, so at most one
    // message appears. Neither result stops the wizard.
    const int kod = TdtmZarzadzJB::SprawdzRegon(edREGON->text());
    if (kod != 0)
        ZDutils::KomunikatX(TdtmZarzadzJB::KomunikatRegon(kod), Ok);
    else if (!TdtmZarzadzJB::SprawdzRegon2(edREGON_2->text()))
        ZDutils::KomunikatX(TdtmZarzadzJB::KomunikatRegon(1), Ok);
    return true;
}

// Writes the version and what depends on it. False after a reported error keeps the dialog open,
// with m_klucz and m_zapisana still describing the stored state.
bool TfrmWizDodajJB::Zakoncz()
{
    try {
        TdtmZarzadzJB &m = modul();
        QVariantMap w = zbierzWartosci();
        // One check box decides both columns: checked gives EDYCJA "T" with TYP_JB "J", unchecked
        // gives "N" with "B".
        const bool edytowana = chkEdycja->isChecked();
        w.insert(QStringLiteral("EDYCJA"), edytowana ? QStringLiteral("T") : QStringLiteral("N"));
        w.insert(QStringLiteral("TYP_JB"), edytowana ? QStringLiteral("J") : QStringLiteral("B"));
        const int id = w.value(QStringLiteral("ID_JB")).toInt();
        const QDate dpocz = w.value(QStringLiteral("DPOCZ")).toDate();
        // Only a change of an existing version with a known former type counts, for instance from
        // "J" to "B" after the user has chosen balance reports only.
        bool zmianaTypu = m_tryb == fmWizDodajJB::Zmiana && !m_staryTyp.isEmpty()
                          && w.value(QStringLiteral("TYP_JB")).toString() != m_staryTyp;
        // Asked before the transaction begins, so its message does not wait for the user with a
        // transaction open.
        if (zmianaTypu && m.CzyZmianaTypuZablokowana(id, dpocz)) {
            // The version keeps its type, as the unit lists of its periods do.
            ZDutils::KomunikatX(TdtmZarzadzJB::KomunikatZmianyTypu(), Ok);
            w.insert(QStringLiteral("TYP_JB"), m_staryTyp);
            // EDYCJA goes back together with the type, since the two are always derived as a pair;
            // the remaining changes are still saved.
            w.insert(QStringLiteral("EDYCJA"), m_wartosci.value(QStringLiteral("EDYCJA")));
            zmianaTypu = false;
        }

        ui::BusyCursor kursor;
        // Covers the cut source, the version, its periods and the consolidation data, so one
        // failing step leaves the commit undone for all of them.
        TransakcjaJB t(m.baza());
        if (m_tryb == fmWizDodajJB::Przeksztalcenie) {
            const QVariantMap zrodlo = m.Wersja(m_zrodlo);
            const QDate koniecZrodla = zrodlo.value(QStringLiteral("DKON")).toDate();
            // Cuts the source only if it would reach into the new version. An end on 31 December
            // with a new start on 1 January stays; with a start on 15 December it becomes 14
            // December. A start further on leaves a gap and the source untouched.
            if (!koniecZrodla.isValid() || koniecZrodla >= dpocz)
                m.ZapiszWersje(m_zrodlo, {{QStringLiteral("DKON"), dpocz.addDays(-1)}});
        }
        // m_klucz says where the row is now and w what it shall contain, so an added unit moves
        // from its proposed identifier to the one typed in.
        m.ZapiszWersje(m_klucz, w);
        const KluczWersjiJB nowy{m_klucz.ID_JST, id, m_klucz.HISTORIA};
        // Periods are adjusted from the version's start date on, and only for what really changed,
        // so an untouched REGON or name causes no rewriting. The other modes leave the periods
        // alone here.
        if (m_tryb == fmWizDodajJB::Zmiana) {
            if (tekstPolaJednostki(w.value(QStringLiteral("REGON"))) != m_staryRegon || tekstPolaJednostki(w.value(QStringLiteral("REGON_2"))) != m_staryRegon2)
                m.ZmienRegonWOkresach(id, tekstPolaJednostki(w.value(QStringLiteral("REGON"))), tekstPolaJednostki(w.value(QStringLiteral("REGON_2"))), dpocz);
            if (tekstPolaJednostki(w.value(QStringLiteral("URZAD"))) != m_staraNazwa)
                m.ZmienNazweWOkresach(id, tekstPolaJednostki(w.value(QStringLiteral("URZAD"))), dpocz);
            // False by now if the change was blocked above, so the periods and the version keep
            // the same type.
            if (zmianaTypu)
                m.ZmienTypWOkresach(id, w.value(QStringLiteral("TYP_JB")).toString(), dpocz);
        }
        // Stored under the final key: for an added unit that is the typed identifier, for a
        // transformation the new HISTORIA.
        m.ZapiszKonsolidacje(nowy, m_kons);
        t.commit();
        // Only after the commit. Had it moved earlier, a failed save would leave the key pointing
        // at a row that is not there, and both a retry and a cancel would miss the real one.
        m_klucz = nowy;
        m_zapisana = false;
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TfrmWizDodajJB.Zakoncz"), QString(), true, QString(), true);
        return false;
    }
}

// Has work only for an added unit that was not finished; m_zapisana is false in the other modes
// and after a successful save.
void TfrmWizDodajJB::Anuluj()
{
    if (!m_zapisana)
        return;
    try {
        // The condition on EDYCJA protects a completed row, since finishing always sets that
        // column to "T" or "N".
        db::execute(modul().baza(), QStringLiteral("DELETE FROM JBDOP WHERE ID_JST=? AND ID_JB=? AND HISTORIA=? AND EDYCJA IS NULL"),
                    {m_klucz.ID_JST, m_klucz.ID_JB, m_klucz.HISTORIA});
        m_zapisana = false;
    } catch (...) {
        // Reported but not passed on, so the window still closes when the delete fails.
        ZDutils::ObsluzBlad(QStringLiteral("TfrmWizDodajJB.Anuluj"), QString(), true, QString(), true);
    }
}

// Escape and the window's close button arrive here as well, so an unfinished row is removed
// whichever way the user leaves.
void TfrmWizDodajJB::reject()
{
    Anuluj();
    QDialog::reject();
}
