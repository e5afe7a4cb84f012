/*
 * Builds and runs the tabbed form of amount cells that the debt reports share. DodajGrupe lays out
 * a matrix of line edits, binds them to the fields of their data source, if there is one, and puts
 * the form's event filter on them. Focus then moves the data: entering a cell shows what is known
 * about its field, and leaving it writes the text to the record before the leave hook runs.
 * Backgrounds and error marks are kept by field name and painted together, so groups must be added
 * before states or marks are set.
 */
#include "reports/debt/formularz/FormularzKomorek.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/uRTUtilsJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Hands the cells' focus events to the form, apart from the frame's own
// watching of the whole application.
class FiltrKomorek : public QObject {
public:
    FiltrKomorek(QObject *rodzic, std::function<void(QObject *, QEvent *)> obsluz)
        : QObject(rodzic), m_obsluz(std::move(obsluz))
    {
    }

protected:
    // Answering false lets the cell handle the event too; true would swallow it and the edit would
    // miss its own focus handling.
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        m_obsluz(obiekt, zdarzenie);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_obsluz;
};

} // namespace

TFrmKomorkiJB::TFrmKomorkiJB(QWidget *wlasciciel) : TFrmInpJB(wlasciciel)
{
    m_filtr = new FiltrKomorek(this, [this](QObject *o, QEvent *z) { zdarzenieKomorki(o, z); });
    PasekFormularza = new QHBoxLayout;
    Obszar->addLayout(PasekFormularza);
    PCtrl = new QTabWidget(this);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    Obszar->addWidget(PCtrl, 1);
}

// This class's members are gone by the time the base destructor deletes the child widgets, so a
// focus-out sent then would reach m_grupy after its end.
TFrmKomorkiJB::~TFrmKomorkiJB()
{
    // The cells go before the bindings would show anything more.
    for (const Grupa_ &g : std::as_const(m_grupy))
        for (QLineEdit *e : g.macierz->polaWgKolejnosci())
            e->removeEventFilter(m_filtr);
}

// One binder per source, made at first use, so groups on the same source share it. A null source
// gives null and its cells stay unbound. The reference b points into m_wiazania, so assigning to
// it also stores the new binder.
db::FieldBinder *TFrmKomorkiJB::wiazanie(db::DataSource *zrodlo)
{
    if (!zrodlo)
        return nullptr;
    db::FieldBinder *&b = m_wiazania[zrodlo];
    if (!b) {
        b = new db::FieldBinder(zrodlo, this);
        b->onError = [](QWidget *, const QString &komunikat) {
            ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat, ui::Button::Ok);
        };
    }
    return b;
}

// Give each group its own number, other than 0: Grupa stops at the first match, and GrupaKomorki
// answers 0 for "no group".
MacierzPol *TFrmKomorkiJB::DodajGrupe(int numer, const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka,
                                      int w0, int k0, db::DataSource *zrodlo, RodzajKomorki rodzaj, QWidget *strona)
{
    auto *m = new MacierzPol(uklad, rodzic, siatka, w0, k0);
    m->cichy = true;
    m->naKrawedzi = [this, numer](QLineEdit *, int wynik) { KrawedzGrupy(numer, wynik); };
    db::FieldBinder *b = wiazanie(zrodlo);
    for (QLineEdit *e : m->polaWgKolejnosci()) {
        // A cell is named "Ed_" plus its field, so mid(3) turns "Ed_N41ZF" into the field N41ZF.
        if (b)
            b->bind(e, e->objectName().mid(3));
        e->installEventFilter(m_filtr);
    }
    m_grupy.append({numer, m, zrodlo, b, rodzaj, strona});
    return m;
}

// Compares the pointer as well as the name, so a cell of the same name in another group is not
// mistaken for this one. The argument must not be null, and the result points into m_grupy, so it
// does not outlast a later DodajGrupe.
const TFrmKomorkiJB::Grupa_ *TFrmKomorkiJB::grupa(const QObject *komorka) const
{
    for (const Grupa_ &g : m_grupy)
        if (g.macierz->pole(komorka->objectName()) == komorka)
            return &g;
    return nullptr;
}

// Takes the bare field name; when several groups hold it, the one added first wins.
QLineEdit *TFrmKomorkiJB::Komorka(const QString &pole) const
{
    for (const Grupa_ &g : m_grupy)
        if (QLineEdit *e = g.macierz->pole(QStringLiteral("Ed_") + pole))
            return e;
    return nullptr;
}

int TFrmKomorkiJB::GrupaKomorki(const QObject *komorka) const
{
    const Grupa_ *g = komorka ? grupa(komorka) : nullptr;
    return g ? g->numer : 0;
}

MacierzPol *TFrmKomorkiJB::Grupa(int numer) const
{
    for (const Grupa_ &g : m_grupy)
        if (g.numer == numer)
            return g.macierz;
    return nullptr;
}

QList<int> TFrmKomorkiJB::Grupy() const
{
    QList<int> n;
    for (const Grupa_ &g : m_grupy)
        n << g.numer;
    return n;
}

// Replaces the whole set and repaints nothing: call it before UstawStanKomorek, which applies it.
// Fields outside the set are also passed over by OznaczBledneSumy.
void TFrmKomorkiJB::OznaczSumy(const QSet<QString> &pola)
{
    m_sumy = pola;
}

// A field without a stored background gives an invalid colour, which pomaluj tests with isValid.
QColor TFrmKomorkiJB::TloKomorki(const QString &pole) const
{
    return m_tla.value(pole);
}

// Setting a style sheet replaces the previous one, so both colours are put together again each
// time; setting one alone would wipe out the other. With neither, the empty sheet brings back the
// default look.
void TFrmKomorkiJB::pomaluj(QLineEdit *komorka)
{
    const QString pole = komorka->objectName().mid(3);
    QStringList styl;
    if (const QColor tlo = m_tla.value(pole); tlo.isValid())
        styl << QStringLiteral("background-color: %1;").arg(tlo.name());
    if (m_bledne.contains(pole))
        styl << QStringLiteral("color: %1;").arg(StanKomorek::BlednaSuma().name());
    komorka->setStyleSheet(styl.isEmpty() ? QString() : QStringLiteral("QLineEdit { %1 }").arg(styl.join(QLatin1Char(' '))));
}

void TFrmKomorkiJB::UstawStanKomorek(bool zapisywalny, bool reczneSumy)
{
    for (const Grupa_ &g : std::as_const(m_grupy))
        for (QLineEdit *e : g.macierz->polaWgKolejnosci()) {
            const QString pole = e->objectName().mid(3);
            // The sum mark outranks the group's kind, so single totals can stand in a group of
            // ordinary cells.
            const RodzajKomorki rodzaj = m_sumy.contains(pole) ? RodzajKomorki::Suma : g.rodzaj;
            const StanKomorki s = StanKomorek::Stan(rodzaj, zapisywalny, reczneSumy);
            e->setReadOnly(s.tylkoDoOdczytu);
            e->setEnabled(s.aktywna);
            if (s.tlo)
                m_tla.insert(pole, *s.tlo);
            pomaluj(e);
        }
}

// Repaints just the sums whose mark changes. With A and B marked and B and C passed in, A loses
// the error colour, B is left alone and C gains it.
void TFrmKomorkiJB::OznaczBledneSumy(int grupa, const QSet<QString> &bledne)
{
    MacierzPol *m = Grupa(grupa);
    if (!m)
        return;
    for (QLineEdit *e : m->polaWgKolejnosci()) {
        const QString pole = e->objectName().mid(3);
        if (!m_sumy.contains(pole))
            continue;
        const bool byla = m_bledne.contains(pole);
        const bool jest = bledne.contains(pole);
        if (byla == jest)
            continue;
        if (jest)
            m_bledne.insert(pole);
        else
            m_bledne.remove(pole);
        pomaluj(e);
    }
}

// Steps over hidden and disabled pages and does not wrap round: from page 0 with page 1 hidden,
// direction 1 lands on page 2, and direction -1 gives false. The direction must be 1 or -1, since
// 0 would never leave a hidden page.
bool TFrmKomorkiJB::SasiedniaStrona(QWidget *strona, int kierunek)
{
    int i = strona ? PCtrl->indexOf(strona) : -1;
    if (i < 0)
        return false;
    for (i += kierunek; i >= 0 && i < PCtrl->count(); i += kierunek)
        if (PCtrl->isTabVisible(i) && PCtrl->isTabEnabled(i)) {
            PCtrl->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TFrmKomorkiJB::UstawTytulFormularza()
{
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(Sterownik().TypSprawozdania, tytul, true);
    setWindowTitle(tytul);
}

// The title waits for the first showing, when the derived constructor has already set the report
// type it is made from.
void TFrmKomorkiJB::showEvent(QShowEvent *zdarzenie)
{
    TFrmInpJB::showEvent(zdarzenie);
    if (m_pokazany)
        return;
    m_pokazany = true;
    UstawTytulFormularza();
}

// An EAbort ends the action silently; other standard exceptions are reported under the context
// name, so they do not escape into the event loop.
void TFrmKomorkiJB::WykonajAkcje(const char *kontekst, const std::function<void()> &akcja)
{
    try {
        akcja();
    } catch (const EAbort &) {
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

// The call is queued and runs when the event loop next gets control; Qt drops it if the form is
// destroyed first. The context pointer is kept as it is, so pass a literal.
void TFrmKomorkiJB::PoPokazaniuFormularza(const char *kontekst, std::function<void()> przelicz)
{
    QMetaObject::invokeMethod(
        this, [this, kontekst, przelicz = std::move(przelicz)] { WykonajAkcje(kontekst, przelicz); }, Qt::QueuedConnection);
}

// Without a report module or its dictionary database the answer is 2, which a caller waiting for 1
// takes as a refusal.
int TFrmKomorkiJB::WybierzAdresata()
{
    TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    if (!m || !m->BazaSlownikow())
        return 2;
    AdresaciJB adresaci(*m->BazaSlownikow());
    return AdresatDomyslny(true, m->Kontekst().OKRES, adresaci, m, m->DrukujPodpisy);
}

void TFrmKomorkiJB::KomorkaWejscie(QLineEdit *komorka, int grupa)
{
    TdtmInpJB *inp = dtmInpJB();
    db::DataSet *dane = nullptr;
    for (const Grupa_ &g : std::as_const(m_grupy))
        if (g.numer == grupa && g.zrodlo)
            dane = g.zrodlo->dataSet();
    if (!inp || !dane) {
        EdBl->clear();
        return;
    }
    uRTUtilsJB::PokazOpisKlasyfikacji(BledneKomorki(inp->qrBledy), *dane, komorka->objectName().mid(3), EdBl);
}

void TFrmKomorkiJB::KomorkaWyjscie(QLineEdit *, int) {}

// A result of 1 turns to the page before, any other value to the page after. A group without a
// page stays where it is.
void TFrmKomorkiJB::KrawedzGrupy(int grupa, int wynik)
{
    for (const Grupa_ &g : std::as_const(m_grupy))
        if (g.numer == grupa)
            SasiedniaStrona(g.strona, wynik == 1 ? -1 : 1);
}

void TFrmKomorkiJB::zdarzenieKomorki(QObject *obiekt, QEvent *zdarzenie)
{
    const QEvent::Type t = zdarzenie->type();
    if (t != QEvent::FocusIn && t != QEvent::FocusOut)
        return;
    const Grupa_ *g = grupa(obiekt);
    if (!g)
        return;
    auto *e = static_cast<QLineEdit *>(obiekt);
    if (t == QEvent::FocusIn) {
        KomorkaWejscie(e, g->numer);
        return;
    }
    // A cell that is no longer visible, as when its page is switched or the form closes, writes
    // nothing and skips the leave hook.
    if (!e->isVisible())
        return;
    // What was typed goes to the field first; a refused text stays in the cell.
    try {
        if (g->wiazanie)
            g->wiazanie->updateRecord();
    } catch (...) {
        // The hook may rely on the field holding the new value, so it is not called after a
        // refused write.
        return;
    }
    KomorkaWyjscie(e, g->numer);
}
