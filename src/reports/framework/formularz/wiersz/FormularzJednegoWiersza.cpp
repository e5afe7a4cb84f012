#include "reports/framework/formularz/wiersz/FormularzJednegoWiersza.h"

#include "core/Konfiguracja.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kBiale = QStringLiteral("QLineEdit { background: white; }");
const QString kSzare = QStringLiteral("QLineEdit { background: #d4d0c8; }");

// Shows what the error list reports for a field when the field is entered.
class OpisPola : public QObject {
public:
    OpisPola(QObject *rodzic, TdtmInpJB *inp, db::MemTable *wiersz, QPlainTextEdit *memo, QString pole)
        : QObject(rodzic), m_inp(inp), m_wiersz(wiersz), m_memo(memo), m_pole(std::move(pole))
    {
    }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::FocusIn && m_wiersz) {
            uRTUtilsJB::PokazOpisKlasyfikacji(BledneKomorki(m_inp ? m_inp->qrBledy : nullptr), *m_wiersz, m_pole,
                                              m_memo);
            // Entering a field selects what it shows, so that typing replaces
            // it: once the click or key that brought the focus is handled.
            if (auto *e = qobject_cast<QLineEdit *>(obiekt))
                QMetaObject::invokeMethod(
                    e, [e] {
                        if (e->hasFocus())
                            e->selectAll();
                    },
                    Qt::QueuedConnection);
        }
        return QObject::eventFilter(obiekt, zdarzenie);
    }

private:
    QPointer<TdtmInpJB> m_inp;
    db::MemTable *m_wiersz;
    QPlainTextEdit *m_memo;
    QString m_pole;
};

// The field as the form labels it: the caption of its row and the heading
// of its column in the grid that holds it (a bare column number gives way to
// the heading above it); empty when it is in no grid.
QString napisPola(QLineEdit *pole)
{
    auto *siatka = pole->parentWidget() ? qobject_cast<QGridLayout *>(pole->parentWidget()->layout()) : nullptr;
    const int i = siatka ? siatka->indexOf(pole) : -1;
    if (i < 0)
        return {};
    int wiersz = 0, kolumna = 0, wysokosc = 0, szerokosc = 0;
    siatka->getItemPosition(i, &wiersz, &kolumna, &wysokosc, &szerokosc);
    auto napis = [siatka](int w, int k) {
        const QLayoutItem *element = siatka->itemAtPosition(w, k);
        const auto *l = element ? qobject_cast<const QLabel *>(element->widget()) : nullptr;
        return l ? l->text().simplified() : QString();
    };
    QStringList czesci;
    for (int k = 0; k < kolumna && czesci.isEmpty(); ++k)
        if (const QString t = napis(wiersz, k); !t.isEmpty())
            czesci << t;
    for (int w = wiersz - 1; w >= 0; --w) {
        bool liczba = false;
        const QString t = napis(w, kolumna);
        t.toInt(&liczba);
        if (!t.isEmpty() && !liczba) {
            czesci << t;
            break;
        }
    }
    return czesci.join(QStringLiteral(", "));
}

} // namespace

TFrmInpJednegoWiersza::TFrmInpJednegoWiersza(SesjaSprawozdania &sesja, const QString &typ, TdtmSprawJB *modul,
                                             db::MemTable *wiersz, db::DataSource *zrodlo, QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel), m_typ(typ), m_wiersz(wiersz)
{
    Sterownik().TypSprawozdania = typ;
    Sterownik().ModulSprawozdania = modul;
    UstawZrodloWierszy(zrodlo);
    // Amounts with their decimals; more than two are refused while the report is open to typing.
    // A refusal goes back to the field's binder, which has the form tell it (odmowa).
    uWydrukUtils::UstawFormatyPol(*wiersz, true, 0,
                                  [inp = QPointer<TdtmInpJB>(sesja.Wprowadzanie())](db::Field &f, const QVariant &v) {
                                      if (inp)
                                          inp->ValidateFloatField(f, v);
                                  });
    m_powiazania = new db::FieldBinder(zrodlo, this);
    m_powiazania->onError = [this](QWidget *pole, const QString &komunikat) { odmowa(pole, komunikat); };

    ActionPodpis = MenuWydruku()->addAction(QStringLiteral("Wydruk z podpisem elektronicznym"));
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    ActionPodpis->setEnabled(Konfiguracja().Podpis == 0);
    connect(ActionPodpis, &QAction::triggered, this, [this] { Wykonaj("TFrmInpJB.ActionPodpisExecute", [this] { Drukuj(1); }); });
}

TFrmInpJednegoWiersza::~TFrmInpJednegoWiersza()
{
    // The row may outlive the form (its module is the session's).
    if (!m_tabelaSum)
        return;
    for (const auto &[pole, handler] : std::as_const(m_handlery))
        if (db::Field *f = m_tabelaSum->findField(pole))
            f->onChange = handler;
}

void TFrmInpJednegoWiersza::UstawSumy(const UkladSum &uklad)
{
    m_sumy = uklad;
    m_tabelaSum = m_wiersz;
    const QSet<QString> sumy = uklad.PolaSum();
    for (const QString &pole : uklad.Pola()) {
        db::Field *f = m_wiersz->findField(pole);
        if (!f || sumy.contains(pole))
            continue;
        m_handlery.append({pole, f->onChange});
        f->onChange = [this, bylo = f->onChange](db::Field &p) {
            if (bylo)
                bylo(p);
            if (m_edytowalny && !m_liczySumy && m_wiersz->isEditing())
                przeliczSumy(false);
        };
    }
}

QString TFrmInpJednegoWiersza::przeliczSumy(bool zapis)
{
    if (m_sumy.wiersze.isEmpty() || !m_wiersz->active() || m_wiersz->isEmpty())
        return {};
    QScopedValueRollback<bool> liczy(m_liczySumy, true);
    QString odmowaSumy;
    SumyKomorek::Przelicz(*m_wiersz, m_sumy, true, &odmowaSumy);
    if (m_odmowySum.DoPowiedzenia(odmowaSumy) && !zapis) {
        auto *pole = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        odmowa(m_pola.contains(pole) ? pole : nullptr, odmowaSumy);
    }
    return odmowaSumy;
}

QString TFrmInpJednegoWiersza::SumyDoZapisu()
{
    if (!m_edytowalny)
        return {};
    if (!m_wiersz->active() || m_wiersz->isEmpty())
        return {};
    return przeliczSumy(true);
}

void TFrmInpJednegoWiersza::Wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    try {
        akcja();
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

OkresSprawozdawczy TFrmInpJednegoWiersza::Okres() const
{
    const TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    return m ? m->Kontekst().okres() : OkresSprawozdawczy();
}

void TFrmInpJednegoWiersza::DodajPoleKwoty(QLineEdit *pole, const QString &nazwaPola, bool zablokowane)
{
    m_powiazania->bind(pole, nazwaPola);
    m_pola.append(pole);
    m_nazwyPol.insert(pole, nazwaPola);
    if (zablokowane)
        m_zablokowane.insert(pole);
    pole->installEventFilter(new OpisPola(pole, Sesja().Wprowadzanie(), m_wiersz, EdBl, nazwaPola));
    // A refused value names the field as the form labels it.
    if (db::Field *f = m_wiersz->findField(nazwaPola))
        if (const QString napis = napisPola(pole); !napis.isEmpty())
            f->setDisplayLabel(napis);
    // A refused amount keeps the focus, so that it can be mended at once.
    connect(pole, &QLineEdit::editingFinished, this, [this, pole] {
        if (m_powiazania->hasPendingEdits() && pole->isEnabled())
            QTimer::singleShot(0, pole, [pole] { pole->setFocus(); });
    });
}

void TFrmInpJednegoWiersza::odmowa(QWidget *pole, const QString &komunikat)
{
    // Told from the event loop: a refusal comes while the focus moves or a
    // key is handled, and a message box's own loop in the middle of that
    // would let the next keys go to the field the focus was moving to.
    if (m_mowiOdmowie || m_odmowaCzeka)
        return;
    m_odmowaCzeka = true;
    QMetaObject::invokeMethod(
        this,
        [this, e = QPointer<QWidget>(pole), komunikat] {
            m_odmowaCzeka = false;
            QScopedValueRollback mowi(m_mowiOdmowie, true);
            // The field with the refused text is the one the box returns to.
            auto wroc = [this, &e] {
                if (!e || !isVisible())
                    return;
                // The box took the window's activation along: the form gets it back.
                activateWindow();
                e->setFocus(Qt::OtherFocusReason);
                if (auto *l = qobject_cast<QLineEdit *>(e.data()))
                    l->selectAll();
            };
            wroc();
            ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat, ui::Button::Ok);
            wroc();
        },
        Qt::QueuedConnection);
}

void TFrmInpJednegoWiersza::UstawEdycje(bool edytowalny)
{
    for (QLineEdit *p : std::as_const(m_pola)) {
        const bool otwarte = edytowalny && !m_zablokowane.contains(p);
        p->setEnabled(otwarte);
        p->setFocusPolicy(otwarte ? Qt::StrongFocus : Qt::NoFocus);
        p->setStyleSheet(otwarte || !m_zablokowane.contains(p) ? kBiale : kSzare);
    }
}

// ---- the frame's hooks ----------------------------------------------------------------------------

void TFrmInpJednegoWiersza::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    m_edytowalny = Sterownik().WersjaOtwartaIEdytowalna();
    if (TdtmInpJB *inp = Sesja().Wprowadzanie())
        inp->KontrolaLiczb = m_edytowalny;
    UstawEdycje(m_edytowalny);
    EdDataS->setEnabled(m_edytowalny);
    TFrmInpJB::PokazStanWeryfikacji(stan);
}

void TFrmInpJednegoWiersza::ZatwierdzEdycje(bool)
{
    try {
        m_powiazania->updateRecord();
    } catch (const EConvertError &e) {
        // A text a field refuses, found by a command (a save, closing): told
        // here, where no focus change or key is in progress; the command stops.
        ui::dialogs().messageDialog(ui::DialogKind::Error, e.message(), ui::Button::Ok);
        throw EAbort();
    }
    uRTUtilsJB::ZapiszRekord(m_wiersz, true, true);
}

void TFrmInpJednegoWiersza::PrzedZapisem()
{
    // The row exists from the first save on; an amount left empty is stored as 0.
    uRTUtilsJB::UzupelnijRekord(m_wiersz);
}

void TFrmInpJednegoWiersza::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    m_wiersz->disableControls();
}

void TFrmInpJednegoWiersza::WznowKontrolki()
{
    m_wiersz->enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TFrmInpJednegoWiersza::PrzygotujWydruk()
{
    const TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    if (!m || !m->MemSprawozd->active() || m->MemSprawozd->isEmpty())
        return;
    WypelnijZbiorWydruku(frReport1, m->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
}

void TFrmInpJednegoWiersza::WypelnijZbiorWydruku(TRaportJB &raport, int IDSPRAW)
{
    TdtmDrukJB *druk = Sesja().ModulDruku();
    if (!druk)
        return;
    const QString zbior = QStringLiteral("fr") + m_typ;
    if (druk->TrybBufora)
        raport.Silnik.ustawZbior(zbior, druk->Zbior(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? AND BUF_ID=?")
                                                        .arg(TabeleSprawozdan::TabelaBuforaTypu(m_typ)),
                                                    {IDSPRAW, druk->BufId}));
    else
        raport.Silnik.ustawZbior(zbior, druk->Zbior(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=?")
                                                        .arg(TabeleSprawozdan::TabelaTypu(m_typ)),
                                                    {IDSPRAW}));
}

// ---- printing -------------------------------------------------------------------------------------

bool TFrmInpJednegoWiersza::DrukujSprawozdanie(int wariant)
{
    return frReport1.WczytajWydruk(SzablonWydruku(wariant));
}

void TFrmInpJednegoWiersza::Drukuj(int wariant)
{
    if (!DrukujSprawozdanie(wariant))
        return;
    // The addressee is always chosen (from the dictionary of the session's database).
    TdtmSprawJB *m = Sterownik().ModulSprawozdania;
    if (!m || !m->BazaSlownikow())
        return;
    AdresaciJB adresaci(*m->BazaSlownikow());
    if (AdresatDomyslny(true, Okres().OKRES, adresaci, m, m->DrukujPodpisy) != 1)
        return;
    DrukPodgladAkcja();
}

void TFrmInpJednegoWiersza::BtnViewClick()
{
    Drukuj(0);
}
