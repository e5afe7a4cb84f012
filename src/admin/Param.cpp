/*
 * Shows the user data and system parameters window, loads it and stores it again. Opening the
 * window builds three pages of controls and then fills them from the database and the
 * workstation's ini file. Closing it by the button, the close box or Esc ends in done(), which
 * calls zapisz once: first the tables PARAMS and JSTDOP in one transaction, then the ini switches,
 * then the copies held in the running configuration. The ways out differ only in what they check
 * beforehand. The paragraph-group switch and the reset of the folder control stand apart from this
 * path and reach the database at the moment of the click.
 */
#include "admin/Param.h"

#include "core/HasloPoczty.h"
#include "core/PrzelacznikIni.h"
#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/ui/PoleMaski.h"
#include "core/TREGON.h"
#include "core/Users.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "core/ui/uPomoc.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QEvent>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <arpa/inet.h>
#include <memory>

namespace Param {

namespace {

// An IPv4 address in four parts of 0 to 255 (each decimal, octal after a
// leading 0 or hexadecimal after 0x), or an IPv6 address, with a scope after
// "%" ("fe80::1%eth0"); blanks around it, and before a part, are let through.
bool AdresIp(const QString &tekst)
{
    const QString t = tekst.simplified();
    // A colon cannot occur in a dotted IPv4 text, so it alone decides which of the two forms is
    // tested.
    if (t.contains(QLatin1Char(':'))) {
        // inet_pton does not take a scope, so it is cut off first: in "fe80::1%eth0" the "%" is at
        // index 7 and left(7) leaves "fe80::1". Without "%" the index is -1 and the whole text is
        // tested.
        const qsizetype zakres = t.lastIndexOf(QLatin1Char('%'));
        const QByteArray a = (zakres >= 0 ? t.left(zakres) : t).toLatin1();
        in6_addr adres;
        return inet_pton(AF_INET6, a.constData(), &adres) == 1;
    }
    const QStringList czesci = t.split(QLatin1Char('.'));
    if (czesci.size() != 4)
        return false;
    for (QString c : czesci) {
        // A blank may open a part, never close it.
        while (c.startsWith(QLatin1Char(' ')))
            c.remove(0, 1);
        // toULongLong is more lenient than an address part may be, so the characters are checked
        // first. This is what refuses a sign, or a blank left at the end of a part, as in "1
        // .2.3.4".
        const bool cyfry = std::all_of(c.cbegin(), c.cend(), [](QChar z) {
            return z.isDigit() || (z >= QLatin1Char('a') && z <= QLatin1Char('f')) || (z >= QLatin1Char('A') && z <= QLatin1Char('F'))
                   || z == QLatin1Char('x') || z == QLatin1Char('X');
        });
        bool ok = false;
        // Base 0 takes the number system from the prefix: "010" is 8, "0x1F" is 31, and "08" fails
        // because 8 is no octal digit. A failed conversion returns 0, which passes the comparison
        // with 255, so ok has to be tested too; it is set by the call before the last operand
        // reads it.
        if (c.isEmpty() || !cyfry || c.toULongLong(&ok, 0) > 255 || !ok)
            return false;
    }
    return true;
}

} // namespace

// The constructor does the slow work of reading the database and the ini file, so the busy cursor
// covers it and is taken back before the modal loop starts. The form belongs to this function and
// is destroyed after the window closes. An exception from the constructor goes to the caller.
void PokazParametry(int zakladka, bool ustawianieInstalacji)
{
    ui::BusyCursor kursor;
    auto forma = std::make_unique<TFrmParam>(zakladka, ustawianieInstalacji);
    kursor.restore();
    PokazModalnie(*forma);
}

// Accepts an IP address or a host name under the DNS limits of 253 characters in all and 63 in a
// label. Callers trim the text and deal with an empty one themselves, because here an empty text
// is simply wrong.
bool PoprawnaNazwaSerwera(const QString &nazwa)
{
    if (nazwa.isEmpty() || nazwa.size() > 253)
        return false;
    if (AdresIp(nazwa) && (nazwa.contains(QLatin1Char(':')) || nazwa.count(QLatin1Char('.')) == 3))
        return true;
    // The parts between dots are checked one by one. An empty part comes from a leading, trailing
    // or double dot and refuses the name; a single part such as "localhost" is enough.
    const QStringList czlony = nazwa.split(QLatin1Char('.'));
    for (const QString &c : czlony) {
        if (c.isEmpty() || c.size() > 63 || c.startsWith(QLatin1Char('-')) || c.endsWith(QLatin1Char('-')))
            return false;
        // isLetterOrNumber follows Unicode, so Polish letters pass, while "_", blanks and "/" do
        // not.
        for (const QChar z : c)
            if (!z.isLetterOrNumber() && z != QLatin1Char('-'))
                return false;
    }
    // A name ends in a domain of letters: digits there are a mistyped address.
    const QString &ostatni = czlony.constLast();
    return std::any_of(ostatni.cbegin(), ostatni.cend(), [](QChar z) { return z.isLetter(); });
}

// toInt alone would let a sign through: "+25" converts to 25 but fails the digit check. The length
// limit also refuses padded numbers, so "000025" is wrong although its value is 25. An empty text
// does not convert and gives false.
bool PoprawnyPort(const QString &port)
{
    bool liczba = false;
    const int n = port.toInt(&liczba);
    return liczba && port.size() <= 5 && std::all_of(port.cbegin(), port.cend(), [](QChar z) { return z.isDigit(); })
           && n >= 1 && n <= 65535;
}

QString OpisLimituCzasu(int milisekundy)
{
    // The value is compared in whole seconds: 90000 / 1000 is 90 and gives "1,30 minuty", that is
    // one minute and thirty seconds. The shortest setting, 30000, has no case of its own and takes
    // the default.
    switch (milisekundy / 1000) {
    case 60: return QStringLiteral("1 minuta");
    case 90: return QStringLiteral("1,30 minuty");
    case 120: return QStringLiteral("2 minuty");
    case 150: return QStringLiteral("2,30 minuty");
    case 180: return QStringLiteral("3 minuty");
    default: return QStringLiteral("30 sekund");
    }
}

} // namespace Param

namespace {

// The start of the place name given with an error report; each handler appends its own name to it.
const QString kontekst = QStringLiteral("TFrmParam");
// Used twice, as the caption of the folder field and as the text passed to the folder chooser, so
// both stay the same.
const QString kKatalogBestii = QStringLiteral("Katalog danych do systemu Besi@");

// Gives the session module as a reference, so callers need no null check. Without the module it
// raises EAbort, therefore a call from a button handler belongs inside its try block.
TdtmMainJB &sesja()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EAbort();
    return *m;
}

QString tekst(const db::DataSet &ds, const char *pole)
{
    // A column that the data set does not have reads as an empty text instead of failing.
    const db::Field *f = ds.findField(QLatin1String(pole));
    return f ? f->asString().trimmed() : QString();
}

// A text for the storage: NULL for an empty one, as the data-aware edits wrote it.
QVariant wartosc(const QString &t)
{
    // A text of blanks alone counts as empty too, and blanks around any other text are not stored.
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed());
}

// The input mask keeps its dash in a field nobody filled, so such a field reads "-" and not "".
// Both the completeness check and the storing go through this function; reading the field directly
// would count the lone dash as a postal code.
QString kodPocztowy(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    return t == QLatin1String("-") ? QString() : t;
}

// The words written to the ini file for a switch; wczytaj reads them back through PrzelacznikIni.
QString tak(bool b)
{
    return b ? QStringLiteral("tak") : QStringLiteral("nie");
}

} // namespace

// The controls must exist before wczytaj fills them. Their signals are already connected by then,
// so wczytaj has to block those that a program-made change would raise.
TFrmParam::TFrmParam(int zakladka, bool ustawianieInstalacji, QWidget *parent)
    : QDialog(parent), m_zakladka(zakladka), m_ustawianieInstalacji(ustawianieInstalacji)
{
    setObjectName(QStringLiteral("FrmParam"));
    setWindowTitle(QStringLiteral("Dane o użytkowniku i parametry systemu (aktualizować po każdej zmianie)"));
    zbuduj();
    wczytaj();
}

TFrmParam::~TFrmParam() = default;

// The order of the pages matters outside this method: m_zakladka selects a page by its index, and
// bezBledow brings the mail page to the front as index 1. A page inserted before it would need
// both adjusted.
void TFrmParam::zbuduj()
{
    auto *uklad = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    uklad->addWidget(PageControl1);

    // ---- the JST's data ----------------------------------------------------------------------
    auto *t1 = new QWidget(PageControl1);
    auto *u1 = new QVBoxLayout(t1);
    auto *kodGus = new QGroupBox(QStringLiteral("Kod GUS JST"), t1);
    auto *uk = new QVBoxLayout(kodGus);
    lblJst = new QLabel(kodGus);
    uk->addWidget(lblJst);
    u1->addWidget(kodGus);
    auto *f1 = new QFormLayout;
    dbeREGON = new QLineEdit(t1);
    // A REGON number has 9 or 14 digits, so the longer form sets the limit; whether the number is
    // right is checked when the field is left.
    dbeREGON->setMaxLength(14);
    // Only digits can be typed.
    dbeREGON->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), dbeREGON));
    f1->addRow(QStringLiteral("Kod REGON:"), dbeREGON);
    u1->addLayout(f1);
    auto *adres = new QGroupBox(QStringLiteral("Dane adresowe użytkownika"), t1);
    auto *fa = new QFormLayout(adres);
    // Makes a field of the address group and adds its row at once, so the order of the calls is
    // the order on the screen and for Tab. The lambda holds references to local variables and must
    // not outlive this method.
    auto edycja = [&](const QString &etykieta, int dlugosc) {
        auto *e = new QLineEdit(adres);
        e->setMaxLength(dlugosc);
        fa->addRow(etykieta, e);
        return e;
    };
    dbeURZAD = edycja(QStringLiteral("Urząd:"), 252);
    dbeMIEJSC = edycja(QStringLiteral("Miejscowość:"), 40);
    dbeULICA = edycja(QStringLiteral("Ulica i nr:"), 40);
    dbeKODPOCZ = edycja(QStringLiteral("Kod Poczt.:"), 6);
    // With the mask set, an unfilled field still contains the dash; read it through kodPocztowy.
    ZDutils::UstawMaskePola(dbeKODPOCZ, QStringLiteral("00-000;_"));
    dbePOCZTA = edycja(QStringLiteral("Poczta:"), 40);
    dbeKONTAKT = edycja(QStringLiteral("Osoba do\nkontaktu:"), 80);
    dbeTELEFON = edycja(QStringLiteral("Telefon\n(centralka):"), 20);
    dbeFAKS = edycja(QStringLiteral("Fax:"), 20);
    dbeTELFAX = edycja(QStringLiteral("Telefon/fax 2:"), 20);
    dbeEMAIL = edycja(QStringLiteral("Email:"), 128);
    u1->addWidget(adres);
    auto *f1b = new QFormLayout;
    dbmUWAGI = new QPlainTextEdit(t1);
    f1b->addRow(QStringLiteral("Domyślny adresat\nsprawozdań:"), dbmUWAGI);
    u1->addLayout(f1b);
    PageControl1->addTab(t1, QStringLiteral("Podstawowe dane o użytkowniku"));

    // ---- the e-mail account -----------------------------------------------------------------------
    auto *t2 = new QWidget(PageControl1);
    auto *u2 = new QVBoxLayout(t2);
    ChkIsPost = new QCheckBox(QStringLiteral("Mam konto internetowe"), t2);
    u2->addWidget(ChkIsPost);
    auto *ogolne = new QGroupBox(QStringLiteral("Informacje ogólne"), t2);
    auto *fo = new QFormLayout(ogolne);
    EmailEdit = new QLineEdit(ogolne);
    EmailEdit->setMaxLength(128);
    edtUserId = new QLineEdit(ogolne);
    edtUserId->setMaxLength(128);
    edtHaslo = new QLineEdit(ogolne);
    edtHaslo->setEchoMode(QLineEdit::Password);
    edtHaslo->setMaxLength(HasloPoczty::MaksDlugosc);
    chkZapamietajHaslo = new QCheckBox(QStringLiteral("Zapamiętaj hasło"), ogolne);
    fo->addRow(QStringLiteral("Adres e-mail:"), EmailEdit);
    fo->addRow(QStringLiteral("Nazwa konta:"), edtUserId);
    fo->addRow(QStringLiteral("Hasło:"), edtHaslo);
    fo->addRow(QString(), chkZapamietajHaslo);
    u2->addWidget(ogolne);
    auto *serwer = new QGroupBox(QStringLiteral("Informacje o serwerze pocztowym"), t2);
    auto *fs = new QFormLayout(serwer);
    edtSMTP = new QLineEdit(serwer);
    edtSMTP->setMaxLength(128);
    edtPOP3 = new QLineEdit(serwer);
    edtPOP3->setMaxLength(128);
    edtSMTPPort = new QLineEdit(serwer);
    edtPOP3Port = new QLineEdit(serwer);
    // A port is checked on closing, where a wrong one is told (not dropped key by key).
    edtSMTPPort->setMaxLength(6);
    // One character more than a valid port can have. With a limit of 5, a mistyped "655350" would
    // be cut to "65535" and pass as correct; with 6 it stays whole and PoprawnyPort refuses it.
    edtPOP3Port->setMaxLength(6);
    // Both steps are needed for a field to select its text on the entering click: the filter
    // delivers its events to the window, and the set tells eventFilter that the field takes part.
    for (QLineEdit *e : {edtUserId, edtSMTP, edtPOP3, edtSMTPPort, edtPOP3Port}) {
        m_zaznaczaneKliknieciem.insert(e);
        e->installEventFilter(this);
    }
    fs->addRow(QStringLiteral("Serwer poczty wychodzącej (SMTP): "), edtSMTP);
    fs->addRow(QStringLiteral("Serwer poczta przychodzącej (POP3): "), edtPOP3);
    fs->addRow(QStringLiteral("Numer portu serwera poczty wychodzącej (SMTP - domyślnie 25): "), edtSMTPPort);
    fs->addRow(QStringLiteral("Numer portu serwera poczty przychodzącej (POP3 - domyślnie 110): "), edtPOP3Port);
    auto *limit = new QHBoxLayout;
    LimitTime = new QSlider(Qt::Horizontal, serwer);
    // The values are milliseconds. Steps of 30000 from 30000 to 180000 give six stops, one for
    // each text of OpisLimituCzasu.
    LimitTime->setRange(30000, 180000);
    LimitTime->setSingleStep(30000);
    LimitTime->setPageStep(30000);
    LimitTime->setTickInterval(30000);
    LimitTime->setTickPosition(QSlider::TicksBelow);
    lblLimitTime = new QLabel(Param::OpisLimituCzasu(30000), serwer);
    limit->addWidget(new QLabel(QStringLiteral("krótki"), serwer));
    limit->addWidget(LimitTime);
    limit->addWidget(new QLabel(QStringLiteral("długi"), serwer));
    limit->addWidget(lblLimitTime);
    fs->addRow(QStringLiteral("Limit czasu serwera:"), limit);
    u2->addWidget(serwer);
    u2->addStretch();
    PageControl1->addTab(t2, QStringLiteral("Poczta internetowa"));

    // ---- folders and switches --------------------------------------------------------------------------
    auto *t3 = new QWidget(PageControl1);
    auto *u3 = new QVBoxLayout(t3);
    const TKonfiguracja &k = Konfiguracja();
    auto *katalogi = new QGridLayout;
    // Pairs of a caption and a path from the configuration. They are shown as labels for
    // information and cannot be changed here, so zapisz does not write them.
    const QList<QPair<QString, QString>> foldery = {
        {QStringLiteral("Katalog programu:"), k.PathMain},
        {QStringLiteral("Katalog z danymi:"), k.PathData},
        {QStringLiteral("Katalog z formatkami raportów:"), k.PathFrm},
        {QStringLiteral("Archiwalne kopie import. danych:"), k.PathArchZIP},
        {QStringLiteral("Kopia zapasowa danych:"), k.PathArch},
        // The workstation's own folders ("/JO" added in a combined installation).
        {QStringLiteral("Katalog bufora danych:"), k.PathBufor},
        {QStringLiteral("Katalog na dane tymczasowe:"), k.PathTemp},
        {QStringLiteral("Dane tymczasowe poczty:"), k.PathPoczta},
    };
    for (int i = 0; i < foldery.size(); ++i) {
        katalogi->addWidget(new QLabel(foldery[i].first, t3), i, 0);
        auto *l = new QLabel(QDir::toNativeSeparators(foldery[i].second), t3);
        // Lets the user mark a path with the mouse and copy it.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        katalogi->addWidget(l, i, 1);
    }
    u3->addLayout(katalogi);
    Button1 = new QPushButton(QStringLiteral("Zerowanie kontroli katalogów"), t3);
    Button1->setToolTip(QStringLiteral("Zerowanie kontroli katalogów\nbufora i katalogów tymczasowych"));
    u3->addWidget(Button1);
    // Adds the box to the page layout at once, so the order of the calls is the order on the
    // screen.
    auto przelacznik = [&](const QString &napis) {
        auto *c = new QCheckBox(napis, t3);
        u3->addWidget(c);
        return c;
    };
    cbD2Kol = przelacznik(QStringLiteral("Dochody - pola R2 R3 R5 R6 R10"));
    cbW2Kol = przelacznik(QStringLiteral("Wydatki - pole R9"));
    cbW2Kol10 = przelacznik(QStringLiteral(" - R10"));
    cbW2GrPar = przelacznik(QStringLiteral(" - Gr. Par"));
    cbRB30Sum = przelacznik(QStringLiteral("Zbiorcze w RB-3x"));
    auto *tel = new QHBoxLayout;
    cbDrukTel = new QCheckBox(QStringLiteral("Drukuj telefon"), t3);
    lblTelefon = new QLabel(t3);
    tel->addWidget(cbDrukTel);
    tel->addWidget(lblTelefon);
    tel->addStretch();
    u3->addLayout(tel);
    cbxDrukujPodpisy = przelacznik(QStringLiteral("Drukuj podpisy"));
    cbxDrukujPodpisy->setToolTip(
        QStringLiteral("Drukowanie podpisów skarbnika i przewodniczącego zarządu (z danych jednostki budżetowej)"));
    cbBlokCRb31 = przelacznik(QStringLiteral("Rb-31 - blokada zakładki C"));
    cbExpO = przelacznik(QStringLiteral("Eksport PK i do systemu OTAGO"));
    cbZbiorJB = przelacznik(QStringLiteral("Sprawozdania zbiorcze dla grup JB"));
    cbAdvFJMultiTab = przelacznik(QStringLiteral("Zaawansowane zakładki zmian w funduszu jedn."));
    cbBilZbioryBib = przelacznik(QStringLiteral("Pozycja \"zbiory biblioteczne\" w bilansie"));
    chkFTP = przelacznik(QStringLiteral("Pobieranie/Wysyłanie sprawozdań na serwer FTP"));
    auto *f3 = new QFormLayout;
    edtKatalogFTP = new QLineEdit(t3);
    f3->addRow(QStringLiteral("Katalog serwera FTP:"), edtKatalogFTP);
    auto *bestia = new QHBoxLayout;
    dirBestiaEd = new QLineEdit(t3);
    dirBestiaEd->setEnabled(false);
    // The browse button belongs to the field: it is enabled with it.
    dirBestiaEdButton = new QPushButton(QStringLiteral("..."), t3);
    // Field and button start locked; SpeedButton2Click unlocks the two together.
    dirBestiaEdButton->setEnabled(false);
    SpeedButton2 = new QPushButton(QStringLiteral("Nowy folder ..."), t3);
    bestia->addWidget(dirBestiaEd);
    bestia->addWidget(dirBestiaEdButton);
    bestia->addWidget(SpeedButton2);
    f3->addRow(kKatalogBestii, bestia);
    u3->addLayout(f3);
    u3->addStretch();
    PageControl1->addTab(t3, QStringLiteral("Katalogi i parametry systemu"));

    auto *przyciski = new QHBoxLayout;
    BtnClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    przyciski->addWidget(SpeedButton1);
    przyciski->addStretch();
    przyciski->addWidget(BtnClose);
    uklad->addLayout(przyciski);

    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    uPomoc::UstawTemat(*this, QStringLiteral("2.1.2.2  Dane o użytkowniku"));
    // clicked is raised by the user's action and not by setChecked, so filling the boxes in
    // wczytaj runs no handler. What a handler would have done has to be called there explicitly,
    // as wlaczPoczte is.
    connect(ChkIsPost, &QCheckBox::clicked, this, [this] { ChkIsPostClick(); });
    connect(EmailEdit, &QLineEdit::editingFinished, this, [this] { EmailEditExit(); });
    connect(dbeREGON, &QLineEdit::editingFinished, this, [this] { dbeREGONExit(); });
    // Unlike clicked, valueChanged is also raised by setValue in the program, hence the blocker
    // around it in wczytaj.
    connect(LimitTime, &QSlider::valueChanged, this, [this] { LimitTimeChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cbW2GrPar, &QCheckBox::clicked, this, [this] { cbW2GrParClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(dirBestiaEdButton, &QPushButton::clicked, this, [this] { dirBestiaEdButtonClick(); });
    // editingFinished comes when the field is left or Enter is pressed, not with each character,
    // so a field may be empty for a while during typing.
    connect(dirBestiaEd, &QLineEdit::editingFinished, this, [this] { dirBestiaEdChange(); });
}

// The installation row is read first because the address query needs its IDJST. The right to edit
// is settled after the database fields are filled, and the switches of the workstation follow. An
// exception here leaves the constructor, and the window is not shown.
void TFrmParam::wczytaj()
{
    TdtmMainJB &s = sesja();
    db::Database *baza = s.DB_JB.get();
    TKonfiguracja &k = Konfiguracja();

    // The installation and the e-mail account.
    s.rxqrParams->close();
    // The session's shared query is read afresh and left open: zapisz compares the password with
    // the stored one in it and takes from it the server or port that replaces a malformed entry.
    s.rxqrParams->open();
    const db::DataSet &p = *s.rxqrParams;
    const bool jestParams = !p.isEmpty();
    // 0 stands for an installation without a PARAMS row; zapisz then leaves JSTDOP alone.
    m_idJst = jestParams ? p.fieldByName(QStringLiteral("IDJST")).asInteger() : 0;
    const QString typJst = jestParams ? tekst(p, "TYPJST") : QString();
    // The lines build up with the type: "G" gets three (Województwo, Powiat, Gmina), "M" and "P"
    // the first two, "W" the first one, and "Z" only its own. Any other type leaves the label
    // empty.
    QStringList jst;
    if (typJst == QLatin1String("G") || typJst == QLatin1String("M") || typJst == QLatin1String("P")
        || typJst == QLatin1String("W"))
        jst << QStringLiteral("Województwo: %1   %2").arg(tekst(p, "WOJEWODZTWO"), tekst(p, "WK"));
    if (typJst == QLatin1String("G") || typJst == QLatin1String("M") || typJst == QLatin1String("P"))
        jst << QStringLiteral("Powiat: %1   %2").arg(tekst(p, "POWIAT"), tekst(p, "PK"));
    if (typJst == QLatin1String("G"))
        jst << QStringLiteral("Gmina: %1   %2   %3 %4").arg(tekst(p, "GMINA"), tekst(p, "TYPGMINY"), tekst(p, "GK"), tekst(p, "GT"));
    if (typJst == QLatin1String("Z"))
        jst << QStringLiteral("Związek JST: %1").arg(tekst(p, "NAZWA"));
    lblJst->setText(jst.join(QLatin1Char('\n')));

    if (jestParams) {
        const db::Field &isPost = p.fieldByName(QStringLiteral("ISPOST"));
        // Only "T", in either case and with blanks around it, ticks the box; NULL and any other
        // text leave it clear.
        ChkIsPost->setChecked(!isPost.isNull() && isPost.asString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
        EmailEdit->setText(tekst(p, "MAILADR"));
        edtUserId->setText(tekst(p, "USERID"));
        edtSMTP->setText(tekst(p, "SMTP"));
        edtPOP3->setText(tekst(p, "POP3"));
        edtSMTPPort->setText(tekst(p, "SMTPPORT"));
        edtPOP3Port->setText(tekst(p, "POP3PORT"));
        // Kept as read, with NULL preserved, so that a limit never set is not turned into 30
        // seconds just by opening and closing the window.
        m_serwTime = p.fieldByName(QStringLiteral("SERWTIME")).value();
        // The password is shown masked only; a stored one keeps "Zapamiętaj
        // hasło" ticked, so that closing the window does not drop it.
        const QString zapisane = p.fieldByName(QStringLiteral("POSTPASS")).asString();
        QString haslo;
        HasloPoczty::Odszyfruj(zapisane, haslo);
        edtHaslo->setText(haslo);
        // The box follows the deciphered text and not the stored one: with no text in haslo the
        // field stays empty and the box clear.
        chkZapamietajHaslo->setChecked(!haslo.isEmpty());
    }
    {
        const QSignalBlocker b(LimitTime);
        // The slider limits what it is given: a stored 200000 becomes 180000. Without the blocker
        // LimitTimeChange would then copy 180000 into m_serwTime, and closing the window would
        // change a value the user never touched.
        LimitTime->setValue(m_serwTime.isNull() ? 30000 : m_serwTime.toInt());
    }
    // Set here because the blocked signal did not reach LimitTimeChange.
    lblLimitTime->setText(Param::OpisLimituCzasu(LimitTime->value()));
    wlaczPoczte();

    // The JST's address data.
    db::Query jstDop(nullptr, baza);
    jstDop.setObjectName(QStringLiteral("rxqrJstDop"));
    jstDop.setSql(QStringLiteral("SELECT * FROM JSTDOP WHERE ID_JST=:IDJST"));
    jstDop.paramByName(QStringLiteral("IDJST")).setAsInteger(m_idJst);
    jstDop.open();
    // Decides in zapisz between UPDATE and INSERT for this row.
    m_jestWierszJst = !jstDop.isEmpty();
    if (m_jestWierszJst) {
        const QList<QPair<QLineEdit *, const char *>> pola = {
            {dbeREGON, "REGON"},   {dbeURZAD, "URZAD"},     {dbeMIEJSC, "MIEJSC"},   {dbeULICA, "ULICA"},
            {dbeKODPOCZ, "KODPOCZ"}, {dbePOCZTA, "POCZTA"}, {dbeKONTAKT, "KONTAKT"}, {dbeTELEFON, "TELEFON"},
            {dbeFAKS, "FAKS"},     {dbeTELFAX, "TELFAX"},   {dbeEMAIL, "EMAIL"}};
        for (const auto &pole : pola)
            pole.first->setText(tekst(jstDop, pole.second));
        dbmUWAGI->setPlainText(jstDop.fieldByName(QStringLiteral("UWAGI")).asString());
    }

    // The current unit's telephone, valid at the session period's end.
    if (s.MemMain->active() && !s.MemMain->isEmpty() && !s.MemMain->fieldByName(QStringLiteral("ID_JB")).isNull()) {
        // Gives the day for which the unit's data row is looked up. For a period ending on 31
        // March, a row with DPOCZ 1 January and an empty DKON fits; one with DKON 28 February does
        // not.
        const QDate koniec = uOkresy::KoniecOkresu(dmMainJB::RokSesji(), dmMainJB::OkresSesji());
        db::Query jb(nullptr, baza);
        // An empty DPOCZ or DKON means no limit on that side, and both limit days are included.
        jb.setSql(QStringLiteral("SELECT TELEFON FROM JBDOP WHERE ID_JB=:ID_JB AND (DPOCZ IS NULL OR DPOCZ<=:DATA) AND "
                                 "(DKON IS NULL OR DKON>=:DATA)"));
        jb.paramByName(QStringLiteral("ID_JB")).setAsInteger(s.MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger());
        // Without a valid period end, today's date is used, so the query always has a date to
        // compare.
        jb.paramByName(QStringLiteral("DATA")).setAsDate(koniec.isValid() ? koniec : QDate::currentDate());
        jb.open();
        if (!jb.isEmpty())
            lblTelefon->setText(QStringLiteral("(") + tekst(jb, "TELEFON") + QStringLiteral(")"));
    }

    // Who may edit.
    if (m_zakladka == 0 && !m_ustawianieInstalacji)
        m_edytowalne = Users::MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Administrator"));
    // Whole pages are disabled, while the close and help buttons lie outside them and keep
    // working. The right is asked for only when the window opens on page 0 outside the setting up
    // of an installation; otherwise m_edytowalne keeps its initial value.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(m_edytowalne);
    // A page number out of range is brought to the nearest page: -1 opens page 0 and 7 opens page
    // 2.
    PageControl1->setCurrentIndex(qBound(0, m_zakladka, PageControl1->count() - 1));

    // The workstation's switches.
    TProfile &ini = k.Ini;
    auto wlaczone = [&ini](const char *sekcja, const char *klucz) {
        return PrzelacznikIni::Tak(ini.czytaj(QString::fromUtf8(sekcja), QString::fromUtf8(klucz)));
    };
    // For switches that are on until someone turns them off: an entry that reads as empty counts
    // as on. Choosing between this lambda and the one above sets the default of a switch.
    auto wlaczoneLubBrak = [&ini](const char *sekcja, const char *klucz) {
        const QString w = ini.czytaj(QString::fromUtf8(sekcja), QString::fromUtf8(klucz));
        return w.isEmpty() || PrzelacznikIni::Tak(w);
    };
    cbD2Kol->setChecked(wlaczoneLubBrak("Par D", "BlokMies"));
    cbW2Kol->setChecked(wlaczoneLubBrak("Par W", "BlokMies"));
    cbW2Kol10->setChecked(wlaczoneLubBrak("Par W", "BlokZ"));
    cbRB30Sum->setChecked(!k.MarvesaZJB && wlaczone("RB3x", "RB30Sum"));
    cbRB30Sum->setVisible(!k.MarvesaZJB);
    cbDrukTel->setChecked(wlaczone("Druk", "IsTel"));
    cbxDrukujPodpisy->setChecked(wlaczone("Druk", "DrukujPodpisy"));
    cbBlokCRb31->setChecked(wlaczoneLubBrak("JB Rb3x", "BlokCRb31"));
    cbExpO->setChecked(wlaczone("Eksport obcy", "OTAGO"));
    // The test is reversed: only an entry read as a "no" clears the box.
    cbZbiorJB->setChecked(!PrzelacznikIni::Nie(ini.czytaj(TKonfiguracja::SekcjaPrzelacznikow(), QStringLiteral("SprGrupy"))));
    cbAdvFJMultiTab->setChecked(wlaczone("Zaawansowane", "FJMultiTab"));
    cbBilZbioryBib->setChecked(wlaczone("Zaawansowane", "ZbioryBib"));
    // This switch has no control in the window. The value is carried here so that zapisz can write
    // it back and put it into the running configuration.
    m_rb34sCzast = wlaczone("Zaawansowane", "Rb34sCzast");
    chkFTP->setChecked(PrzelacznikIni::Tak(ini.czytaj(k.SekcjaKonfiguracji(), QStringLiteral("EksportFTP"))));
    edtKatalogFTP->setText(ini.czytaj(k.SekcjaKonfiguracji(), QStringLiteral("PathFTP")));
    m_bestiaDir = ini.czytaj(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"));
    // The default folder is written to the ini file at once, at opening, and not on closing.
    // m_bestiaDir later serves as the value that returns when the field is emptied.
    if (m_bestiaDir.isEmpty()) {
        m_bestiaDir = KatalogBestiiDomyslny(k);
        ini.zapisz(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"), m_bestiaDir);
    }
    dirBestiaEd->setText(m_bestiaDir);

    // The CONF switch of the paragraph groups.
    db::Query conf(nullptr, baza);
    conf.setSql(QStringLiteral("SELECT PARNUM FROM CONF WHERE KOD='IsGrpw'"));
    conf.open();
    // Without this row the box stays clear and a click on it stores nothing.
    m_jestGrpw = !conf.isEmpty();
    {
        const QSignalBlocker b(cbW2GrPar);
        // m_jestGrpw stands first so that the field is read only when there is a row.
        cbW2GrPar->setChecked(m_jestGrpw && !conf.fields(0).isNull() && conf.fields(0).asInteger() == 1);
    }
}

void TFrmParam::wlaczPoczte()
{
    // Only access changes; the texts stay in the fields, so clearing the box and ticking it again
    // loses nothing, and zapisz stores them in both states.
    const bool wlacz = ChkIsPost->isChecked();
    // The list type is written out because the controls are of different classes and no common
    // type could be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{EmailEdit, edtUserId, edtHaslo, chkZapamietajHaslo, edtSMTP, edtPOP3,
                                                       edtSMTPPort, edtPOP3Port, LimitTime})
        w->setEnabled(wlacz);
}

void TFrmParam::ChkIsPostClick()
{
    wlaczPoczte();
}

// Fills in the account and server data from the address when the field is left. An address that
// fails here only brings a message; sprawdzPoczte checks it again on "Zamknij".
void TFrmParam::EmailEditExit()
{
    const QString adres = EmailEdit->text().trimmed();
    if (adres.isEmpty())
        return;
    // Refuses an address without "@" as well as one with several, so the position found below is
    // certain to exist.
    if (adres.count(QLatin1Char('@')) != 1) {
        ZDutils::KomunikatX(QStringLiteral("Błąd w adresie e-mail!"), ZDutils::KomunikatFlaga::Blad);
        return;
    }
    // Fields already filled are never overwritten.
    const int at = int(adres.indexOf(QLatin1Char('@')));
    // With "@" at index 5, left(5) is the account name and mid(6) the domain, which is proposed
    // for both servers.
    const QString konto = adres.left(at);
    const QString domena = adres.mid(at + 1);
    auto uzupelnij = [](QLineEdit *e, const QString &t) {
        if (e->text().trimmed().isEmpty())
            e->setText(t);
    };
    uzupelnij(edtSMTP, domena);
    uzupelnij(edtPOP3, domena);
    uzupelnij(edtUserId, konto);
    uzupelnij(edtSMTPPort, QStringLiteral("25"));
    uzupelnij(edtPOP3Port, QStringLiteral("110"));
}

// Works in two steps: the focus event notes in m_wejscieKliknieciem which field the mouse entered,
// and the release of the button acts on it. Focus gained in another way, such as by Tab, clears
// the note. Events are only watched here; each one goes on to the base class and to the field.
bool TFrmParam::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // The click that enters a server, port or account field selects its
    // whole text, as Tab does, so that what is typed replaces it (a default
    // just filled from the address, or the server stored before); a click
    // into the field that has the keyboard places the cursor, and a drag
    // selects what it covers.
    auto *e = qobject_cast<QLineEdit *>(obiekt);
    if (e && m_zaznaczaneKliknieciem.contains(e)) {
        // The keyboard comes to the field with the press, before the field sees the press.
        if (zdarzenie->type() == QEvent::FocusIn)
            m_wejscieKliknieciem = static_cast<QFocusEvent *>(zdarzenie)->reason() == Qt::MouseFocusReason ? e : nullptr;
        else if (zdarzenie->type() == QEvent::MouseButtonRelease && m_wejscieKliknieciem == e) {
            // Forgotten at the first release, so the next click in the same field places the
            // cursor in the usual way.
            m_wejscieKliknieciem = nullptr;
            // After the field has placed its cursor for the click.
            QTimer::singleShot(0, e, [e] {
                // A selection made by dragging is left as it is. The timer is bound to the field,
                // so nothing runs if the field is destroyed first.
                if (!e->hasSelectedText())
                    e->selectAll();
            });
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void TFrmParam::dbeREGONExit()
{
    // An empty number is not checked: the field is optional.
    const QString numer = dbeREGON->text().trimmed();
    if (numer.isEmpty())
        return;
    // Sprawdz puts the reason of a refusal into kod, and Komunikat turns it into the text shown.
    // The focus then goes back to the field.
    int kod = 0;
    if (TREGON(numer).Sprawdz(kod))
        return;
    ZDutils::KomunikatX(TREGON::Komunikat(kod), 0);
    dbeREGON->setFocus();
}

void TFrmParam::LimitTimeChange()
{
    // Loading is blocked from getting here, so this runs for the user's own moves; from then on
    // the limit is no longer NULL and will be stored.
    m_serwTime = LimitTime->value();
    lblLimitTime->setText(Param::OpisLimituCzasu(LimitTime->value()));
}

void TFrmParam::Button1Click()
{
    // An exception must not leave a Qt slot, so a failure, including a missing session module, is
    // reported here.
    try {
        sesja().sqlMain.execute(28);
        ZDutils::KomunikatX(QStringLiteral("Dane wyzerowane."), ZDutils::KomunikatFlaga::Informacja);
    } catch (...) {
        ZDutils::ObsluzBlad(kontekst + QStringLiteral(".Button1Click"),
                            QStringLiteral("Nie udało się wyzerować kontroli katalogów."), true, QString(), true);
    }
}

// Stores the switch at the moment of the click. zapisz does not write it, so how the window is
// closed later makes no difference to it.
void TFrmParam::cbW2GrParClick()
{
    if (!m_jestGrpw)
        return;
    try {
        TdtmMainJB &s = sesja();
        db::Query q(nullptr, s.DB_JB.get());
        q.setSql(QStringLiteral("UPDATE CONF SET PARNUM=:PARNUM WHERE KOD='IsGrpw'"));
        q.paramByName(QStringLiteral("PARNUM")).setAsInteger(cbW2GrPar->isChecked() ? 1 : 0);
        q.execSQL();
        // Code that reads the setting from the session's open table would otherwise keep seeing
        // the old value.
        if (s.TblConf->active())
            s.TblConf->refresh();
    } catch (...) {
        ZDutils::ObsluzBlad(kontekst + QStringLiteral(".cbW2GrParClick"),
                            QStringLiteral("Nie udało się zapisać ustawienia."), true, QString(), true);
    }
}

void TFrmParam::SpeedButton2Click()
{
    // The button unlocks the path for typing or choosing; no folder is created here.
    dirBestiaEd->setEnabled(true);
    dirBestiaEdButton->setEnabled(true);
    dirBestiaEd->setFocus();
}

void TFrmParam::dirBestiaEdButtonClick()
{
    // The chooser starts in the folder typed (the one read at opening when
    // the field was emptied); cancelling leaves the field as it is.
    QString start = dirBestiaEd->text().trimmed();
    if (start.isEmpty())
        start = m_bestiaDir;
    const std::optional<QString> folder = ui::dialogs().folderName({kKatalogBestii, start});
    // No value means the chooser was cancelled; an empty folder name is treated the same way.
    if (folder && !folder->trimmed().isEmpty())
        dirBestiaEd->setText(*folder);
}

// An emptied field gets back the folder read at opening, not the last one typed. setText does not
// raise editingFinished, so the handler does not call itself.
void TFrmParam::dirBestiaEdChange()
{
    if (dirBestiaEd->text().trimmed().isEmpty())
        dirBestiaEd->setText(m_bestiaDir);
}

namespace {

// One check of the mail data: whether it fails, its message, the field it names.
struct TestPoczty {
    // Computed while the list is being built, so all conditions are evaluated before the first
    // message appears; one condition must not rely on an earlier one having passed.
    bool blad;
    const char *komunikat;
    QLineEdit *pole;
};

// The first failing check shown, with its field in front and selected; true: none failed.
bool bezBledow(QTabWidget *zakladki, std::initializer_list<TestPoczty> testy)
{
    // The order of the list is the order of importance: one message is shown at a time, and the
    // user meets the next failure on the next attempt.
    for (const TestPoczty &t : testy) {
        if (!t.blad)
            continue;
        ZDutils::KomunikatX(QString::fromUtf8(t.komunikat), ZDutils::KomunikatFlaga::Blad);
        // Index 1 is the mail page, the second one added in zbuduj. It is brought to the front
        // first, so that the user sees the field that gets the focus.
        zakladki->setCurrentIndex(1);
        t.pole->setFocus();
        t.pole->selectAll();
        return false;
    }
    return true;
}

} // namespace

bool TFrmParam::sprawdzPoczte()
{
    const QString adres = EmailEdit->text().trimmed();
    // The order chooses the message: an address without "@", an empty one included, is reported as
    // not filled in, and only one with several "@" as wrong. The form of servers and ports is
    // examined only after these checks have passed, because sprawdzSerwery lets empty fields
    // through.
    return bezBledow(
               PageControl1,
               {
                   {!adres.contains(QLatin1Char('@')), "Adres e-mail nie jest wypełniony!", EmailEdit},
                   {adres.count(QLatin1Char('@')) > 1, "Błąd w adresie e-mail!", EmailEdit},
                   {edtUserId->text().trimmed().isEmpty(), "Nazwa konta nie jest wypełniona!", edtUserId},
                   {edtSMTP->text().trimmed().isEmpty(), "Nazwa serwera poczty wychodzącej nie jest wypełniona!", edtSMTP},
                   {edtPOP3->text().trimmed().isEmpty(), "Nazwa serwera poczty przychodzącej nie jest wypełniona!", edtPOP3},
                   {edtSMTPPort->text().trimmed().isEmpty(), "Numer portu serwera poczty wychodzącej nie jest wypełniony!",
                    edtSMTPPort},
                   {edtPOP3Port->text().trimmed().isEmpty(), "Numer portu serwera poczty przychodzącej nie jest wypełniony!",
                    edtPOP3Port},
               })
           // A user who cannot change the servers is not held back by them.
           && (!m_edytowalne || sprawdzSerwery());
}

// Checks only the form of what was typed; an empty field passes. The close box and Esc rely on
// this check alone, so they let the window close with mail fields left empty, which "Zamknij" does
// not.
bool TFrmParam::sprawdzSerwery()
{
    const auto bladSerwera = [](QLineEdit *e) {
        return !e->text().trimmed().isEmpty() && !Param::PoprawnaNazwaSerwera(e->text().trimmed());
    };
    const auto bladPortu = [](QLineEdit *e) {
        return !e->text().trimmed().isEmpty() && !Param::PoprawnyPort(e->text().trimmed());
    };
    return bezBledow(
        PageControl1,
        {
            {bladSerwera(edtSMTP),
             "Błąd w nazwie serwera poczty wychodzącej!\r\nWpisz nazwę serwera (np. poczta.gmina.pl) albo jego adres IP.",
             edtSMTP},
            {bladSerwera(edtPOP3),
             "Błąd w nazwie serwera poczty przychodzącej!\r\nWpisz nazwę serwera (np. poczta.gmina.pl) albo jego adres IP.",
             edtPOP3},
            {bladPortu(edtSMTPPort), "Numer portu serwera poczty wychodzącej musi być liczbą od 1 do 65535!", edtSMTPPort},
            {bladPortu(edtPOP3Port), "Numer portu serwera poczty przychodzącej musi być liczbą od 1 do 65535!", edtPOP3Port},
        });
}

// Seven fields are required. REGON, both fax fields, the e-mail and the default addressee may stay
// empty. The postal code goes through kodPocztowy, since the dash of the mask would otherwise make
// an empty code look filled.
bool TFrmParam::daneKompletne() const
{
    for (const QString &t : {dbeURZAD->text(), dbeMIEJSC->text(), dbeULICA->text(), kodPocztowy(dbeKODPOCZ),
                             dbePOCZTA->text(), dbeKONTAKT->text(), dbeTELEFON->text()})
        if (t.trimmed().isEmpty())
            return false;
    return true;
}

void TFrmParam::SpeedButton1Click()
{
    uPomoc::PokazPomoc(QStringLiteral("2.1.2.2  Dane o użytkowniku"), true);
}

// Mail data come first and can stop the closing outright; incomplete address data only bring a
// question. accept() then leads to done(), where the storing takes place.
void TFrmParam::BtnCloseClick()
{
    // A user who cannot change the data is not held back by them.
    if (ChkIsPost->isChecked() && !sprawdzPoczte())
        return;
    if (m_edytowalne && !daneKompletne()) {
        const quint32 odpowiedz =
            ZDutils::KomunikatX(QStringLiteral("Podstawowe dane o użytkowniku są niekompletne.\r\nCzy na pewno chcesz zamknąć "
                                               "okno bez uzupełniania danych ?"),
                                ZDutils::KomunikatFlaga::Ostrzezenie | ZDutils::KomunikatFlaga::TakNie
                                    | ZDutils::KomunikatFlaga::Domyslny2);
        // Anything other than an explicit yes keeps the window open; the second button, the "no",
        // is the default.
        if (odpowiedz != ZDutils::KomunikatWynik::Tak)
            return;
    }
    accept();
}

void TFrmParam::closeEvent(QCloseEvent *zdarzenie)
{
    // The window's close box stores what is typed as "Zamknij" does: a wrong
    // server or port keeps the window open (the program's own closing, at its
    // end, is not held back).
    if (zdarzenie->spontaneous() && !serweryDoZapisu()) {
        // Ignoring the event keeps the window open, with the failing field selected by bezBledow.
        zdarzenie->ignore();
        return;
    }
    // QDialog answers the event with reject(), which calls done(), so the data are stored this way
    // too.
    QDialog::closeEvent(zdarzenie);
}

void TFrmParam::keyPressEvent(QKeyEvent *zdarzenie)
{
    // QDialog turns Esc into reject(). Returning before the base class sees the key is what keeps
    // the window open.
    if (zdarzenie->key() == Qt::Key_Escape && zdarzenie->modifiers() == Qt::NoModifier && !serweryDoZapisu())
        return;
    QDialog::keyPressEvent(zdarzenie);
}

// True when the window may close. sprawdzSerwery comes last because it shows a message: it runs
// only for a user who can edit and has the mail account switched on.
bool TFrmParam::serweryDoZapisu()
{
    return !m_edytowalne || !ChkIsPost->isChecked() || sprawdzSerwery();
}

// accept() and reject() both end here, so leaving by Esc stores the data just as "Zamknij" does;
// the window has no way of discarding changes.
void TFrmParam::done(int wynik)
{
    if (!m_zapisano) {
        // Set before the attempt, so a second call of done() does not store again, even after a
        // failure.
        m_zapisano = true;
        try {
            zapisz();
        } catch (...) {
            ZDutils::ObsluzBlad(kontekst + QStringLiteral(".FormClose"),
                                QStringLiteral("Nie udało się zapisać danych o użytkowniku i parametrów systemu."), true,
                                QString(), true);
        }
    }
    // Reached after a failed save as well: the error has been reported and the window still
    // closes.
    QDialog::done(wynik);
}

// The database part comes first. If it fails, the exception leaves the method and neither the ini
// file nor the running configuration is changed. Only the database part depends on the right to
// edit; the switches below are written in either case.
void TFrmParam::zapisz()
{
    TdtmMainJB &s = sesja();
    db::Database *baza = s.DB_JB.get();
    TKonfiguracja &k = Konfiguracja();

    if (m_edytowalne) {
        // The password: kept enciphered when "Zapamiętaj hasło" is ticked; a
        // password already kept enciphered and not changed stays as it is.
        QVariant haslo;
        // With the box clear or the field empty, haslo stays null and POSTPASS is set to NULL,
        // which removes a stored password.
        if (chkZapamietajHaslo->isChecked() && !edtHaslo->text().isEmpty()) {
            const QString dotychczasowe = s.rxqrParams->isEmpty() ? QString()
                                                                  : s.rxqrParams->fieldByName(QStringLiteral("POSTPASS")).asString();
            QString odszyfrowane;
            // The prefix "ZP1:" marks an enciphered password. A stored text without it is
            // enciphered now, even if the user did not change the password.
            const bool zaszyfrowane = dotychczasowe.startsWith(QLatin1String("ZP1:"))
                                      && HasloPoczty::Odszyfruj(dotychczasowe, odszyfrowane);
            haslo = zaszyfrowane && odszyfrowane == edtHaslo->text() ? dotychczasowe
                                                                     : HasloPoczty::Zaszyfruj(edtHaslo->text());
        }
        // A transaction already open belongs to the caller: this method then neither commits nor
        // rolls back, and the exception tells the caller of a failure.
        const bool wlasnaTransakcja = !baza->inTransaction();
        if (wlasnaTransakcja)
            baza->startTransaction();
        try {
            db::Query params(nullptr, baza);
            // There is no WHERE, because PARAMS is treated as a table of one row. If the table is
            // empty, the statement changes nothing.
            params.setSql(QStringLiteral("UPDATE PARAMS SET ISPOST=:ISPOST, MAILADR=:MAILADR, USERID=:USERID, POSTPASS=:POSTPASS, "
                                         "SMTP=:SMTP, POP3=:POP3, SMTPPORT=:SMTPPORT, POP3PORT=:POP3PORT, SERWTIME=:SERWTIME"));
            params.paramByName(QStringLiteral("ISPOST")).setValue(ChkIsPost->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
            params.paramByName(QStringLiteral("MAILADR")).setValue(wartosc(EmailEdit->text()));
            params.paramByName(QStringLiteral("USERID")).setValue(wartosc(edtUserId->text()));
            params.paramByName(QStringLiteral("POSTPASS")).setValue(haslo);
            // A server or port that is not well formed is never stored: where
            // the window closes without asking (the program ending), the
            // stored one stays.
            const auto serwer = [&](QLineEdit *e, const QString &pole, bool (*poprawny)(const QString &)) {
                // An empty field is allowed and stored as NULL. A port of "70000" fails
                // PoprawnyPort, so the value from the open query is written back instead.
                const QString t = e->text().trimmed();
                if (t.isEmpty() || poprawny(t))
                    return wartosc(e->text());
                // With no row to take the old value from, NULL is stored and the malformed text is
                // still kept out.
                return s.rxqrParams->active() && !s.rxqrParams->isEmpty() ? s.rxqrParams->fieldByName(pole).value() : QVariant();
            };
            // Each entry joins a column, its field and its check. The column name also names the
            // parameter and the field read from the query, so the three must agree.
            for (const auto &[pole, e, poprawny] :
                 {std::tuple{QStringLiteral("SMTP"), edtSMTP, &Param::PoprawnaNazwaSerwera},
                  {QStringLiteral("POP3"), edtPOP3, &Param::PoprawnaNazwaSerwera},
                  {QStringLiteral("SMTPPORT"), edtSMTPPort, &Param::PoprawnyPort},
                  {QStringLiteral("POP3PORT"), edtPOP3Port, &Param::PoprawnyPort}})
                params.paramByName(pole).setValue(serwer(e, pole, poprawny));
            // A limit that was NULL and never moved on the slider stays NULL.
            params.paramByName(QStringLiteral("SERWTIME")).setValue(m_serwTime.isNull() ? QVariant() : QVariant(m_serwTime.toInt()));
            params.execSQL();

            db::Query jst(nullptr, baza);
            // These names serve as columns and as parameters, so each one needs its entry in
            // wartosci below. They are fixed texts; what the user typed goes in as parameter
            // values and never into the SQL text.
            const QString kolumny[] = {QStringLiteral("REGON"),  QStringLiteral("URZAD"),   QStringLiteral("MIEJSC"),
                                       QStringLiteral("ULICA"),  QStringLiteral("KODPOCZ"), QStringLiteral("POCZTA"),
                                       QStringLiteral("KONTAKT"), QStringLiteral("TELEFON"), QStringLiteral("FAKS"),
                                       QStringLiteral("TELFAX"), QStringLiteral("EMAIL"),   QStringLiteral("UWAGI")};
            // Gives "REGON=:REGON, URZAD=:URZAD, ..." for the row found at opening.
            if (m_jestWierszJst) {
                QStringList zmiany;
                for (const QString &c : kolumny)
                    zmiany << c + QStringLiteral("=:") + c;
                jst.setSql(QStringLiteral("UPDATE JSTDOP SET ") + zmiany.join(QStringLiteral(", "))
                           + QStringLiteral(" WHERE ID_JST=:ID_JST"));
            } else {
                QStringList nazwy = {QStringLiteral("ID_JST")}, znaczniki = {QStringLiteral(":ID_JST")};
                // Both lists grow in the same pass, so column and placeholder keep the same
                // position: (ID_JST, REGON, ...) and (:ID_JST, :REGON, ...).
                for (const QString &c : kolumny)
                    nazwy << c, znaczniki << QLatin1Char(':') + c;
                jst.setSql(QStringLiteral("INSERT INTO JSTDOP (%1) VALUES (%2)")
                               .arg(nazwy.join(QStringLiteral(", ")), znaczniki.join(QStringLiteral(", "))));
            }
            jst.paramByName(QStringLiteral("ID_JST")).setAsInteger(m_idJst);
            const QList<QPair<QString, QString>> wartosci = {
                {QStringLiteral("REGON"), dbeREGON->text()},     {QStringLiteral("URZAD"), dbeURZAD->text()},
                {QStringLiteral("MIEJSC"), dbeMIEJSC->text()},   {QStringLiteral("ULICA"), dbeULICA->text()},
                {QStringLiteral("KODPOCZ"), kodPocztowy(dbeKODPOCZ)}, {QStringLiteral("POCZTA"), dbePOCZTA->text()},
                {QStringLiteral("KONTAKT"), dbeKONTAKT->text()}, {QStringLiteral("TELEFON"), dbeTELEFON->text()},
                {QStringLiteral("FAKS"), dbeFAKS->text()},       {QStringLiteral("TELFAX"), dbeTELFAX->text()},
                {QStringLiteral("EMAIL"), dbeEMAIL->text()},     {QStringLiteral("UWAGI"), dbmUWAGI->toPlainText()}};
            for (const auto &w : wartosci)
                jst.paramByName(w.first).setValue(wartosc(w.second));
            // Without an installation row there is no key to store the address data under.
            if (m_idJst > 0)
                jst.execSQL();
            // The installation's data the first start asked for are stored.
            dmMainJB::DaneInstalacjiWpisane(*baza);
            // The commit comes after the call above, so if that call fails, both statements are
            // rolled back with it when the transaction was opened here.
            if (wlasnaTransakcja)
                baza->commit();
        } catch (...) {
            if (wlasnaTransakcja) {
                try {
                    baza->rollback();
                } catch (...) {
                    // The failure raised below is told; a failed rollback leaves the transaction to the engine.
                }
            }
            // The inner handler has ended by now, so this raises the original failure again and
            // not that of the rollback. done() reports it.
            throw;
        }
        // The shared query still holds the row read at opening, so it is reopened to show the
        // stored values to its other users. A query that is closed stays closed.
        if (s.rxqrParams->active()) {
            s.rxqrParams->close();
            s.rxqrParams->open();
        }
    }

    // The workstation's switches, in this order.
    TProfile &ini = k.Ini;
    // Section and key must match those read in wczytaj, or a setting would be written in one place
    // and read from another.
    ini.zapisz(QStringLiteral("Par D"), QStringLiteral("BlokMies"), tak(cbD2Kol->isChecked()));
    ini.zapisz(QStringLiteral("Par W"), QStringLiteral("BlokMies"), tak(cbW2Kol->isChecked()));
    ini.zapisz(QStringLiteral("Par W"), QStringLiteral("BlokZ"), tak(cbW2Kol10->isChecked()));
    ini.zapisz(QStringLiteral("RB3x"), QStringLiteral("RB30Sum"), tak(cbRB30Sum->isChecked()));
    ini.zapisz(QStringLiteral("Druk"), QStringLiteral("IsTel"), tak(cbDrukTel->isChecked()));
    ini.zapisz(QStringLiteral("Druk"), QStringLiteral("DrukujPodpisy"), tak(cbxDrukujPodpisy->isChecked()));
    ini.zapisz(QStringLiteral("JB Rb3x"), QStringLiteral("BlokCRb31"), tak(cbBlokCRb31->isChecked()));
    ini.zapisz(QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO"), tak(cbExpO->isChecked()));
    ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("FJMultiTab"), tak(cbAdvFJMultiTab->isChecked()));
    ini.zapisz(TKonfiguracja::SekcjaPrzelacznikow(), QStringLiteral("SprGrupy"), tak(cbZbiorJB->isChecked()));
    ini.zapisz(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"), dirBestiaEd->text().trimmed());
    ini.zapisz(k.SekcjaKonfiguracji(), QStringLiteral("PathFTP"), edtKatalogFTP->text().trimmed());
    ini.zapisz(k.SekcjaKonfiguracji(), QStringLiteral("EksportFTP"), tak(chkFTP->isChecked()));
    ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("ZbioryBib"), tak(cbBilZbioryBib->isChecked()));
    // Written back as it was read, since the window offers no control for it.
    ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("Rb34sCzast"), tak(m_rb34sCzast));

    // They act at once in this run.
    k.RB30Sum = cbRB30Sum->isChecked();
    // Other code reads these settings from the configuration object and not from the ini file, so
    // without these lines a change to them would wait for the next start.
    k.IsTel = cbDrukTel->isChecked();
    k.DrukujPodpisy = cbxDrukujPodpisy->isChecked();
    k.SprGrupy = cbZbiorJB->isChecked();
    k.Rb34sCzast = m_rb34sCzast;
}
