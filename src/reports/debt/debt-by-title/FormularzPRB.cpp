#include "reports/debt/debt-by-title/FormularzPRB.h"

#include "reports/debt/debt-by-title/DrukPRB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/Konfiguracja.h"
#include "core/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

QString wiersze(const QString &tekst)
{
    return QString(tekst).replace(QLatin1Char('/'), QLatin1Char('\n'));
}

} // namespace

TFrmInpPRBJB::TFrmInpPRBJB(TdtmSprawJB_PRB &modul, const QString &typ, QWidget *wlasciciel)
    : TFrmKomorkiJB(wlasciciel), m_modul(modul)
{
    Sterownik().TypSprawozdania = typ;
    Sterownik().ModulSprawozdania = &modul;
    PrefiksZeszytu = typ;
    resize(1180, 600);
    zbudujPasek();
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(typ, tytul, true);
    setWindowTitle(tytul);
}

void TFrmInpPRBJB::zbudujPasek()
{
    LblGrupa = new QLabel(t("Grupa jednostek: "), this);
    LblGrupa->setObjectName(QStringLiteral("LblGrupa"));

    ActionPodpis = new QAction(t("E-Podpis"), this);
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    ActionPodpis->setToolTip(t("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    connect(ActionPodpis, &QAction::triggered, this, [this] {
        wykonajAkcje("TfrmInpPRBJB.ActionPodpisExecute", [this] { PodgladWydruku(1); });
    });
    BtnViewEPodpis = new QToolButton(this);
    BtnViewEPodpis->setObjectName(QStringLiteral("BtnViewEPodpis"));
    BtnViewEPodpis->setDefaultAction(ActionPodpis);

    btnXlsx = new QToolButton(this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("Xlsx"));
    btnXlsx->setToolTip(t("Eksport do formatu xlsx"));
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btnXlsx);
    menu->setObjectName(QStringLiteral("XlsxMenu"));
    Eksportdoxlsx1 = menu->addAction(t("Eksport do xlsx"));
    Eksportwszystkichsprawozda1 = menu->addAction(t("Eksport wszystkich sprawozdań"));
    btnXlsx->setMenu(menu);
    auto jeden = [this] { wykonajAkcje("TfrmInpPRBJB.Eksportdoxlsx1Click", [this] { EksportXlsx(); }); };
    connect(btnXlsx, &QToolButton::clicked, this, jeden);
    connect(Eksportdoxlsx1, &QAction::triggered, this, jeden);
    connect(Eksportwszystkichsprawozda1, &QAction::triggered, this, [this] {
        wykonajAkcje("TfrmInpPRBJB.Eksportwszystkichsprawozda1Click", [this] { EksportXlsxWszystkichGrupy(); });
    });

    PasekFormularza->addWidget(LblGrupa);
    PasekFormularza->addStretch();
    PasekFormularza->addWidget(BtnViewEPodpis);
    PasekFormularza->addWidget(btnXlsx);
}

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
        if (!grupy.value(k).isEmpty())
            siatka->addWidget(Napis(tresc, wiersze(grupy.at(k))), 0, 1 + k);
        siatka->addWidget(Napis(tresc, wiersze(naglowki.at(k))), 1, 1 + k);
    }
    for (int w = 0; w < opisyWierszy.size(); ++w) {
        QLabel *opis = Napis(tresc, wiersze(opisyWierszy.at(w)), false);
        opis->setMinimumWidth(180);
        siatka->addWidget(opis, 2 + w, 0);
    }
    siatka->setRowStretch(2 + int(opisyWierszy.size()), 1);
    const UkladMacierzy u{wierszePol, kolumny, true, {}};
    MacierzPol *m = DodajGrupe(numer, u, tresc, siatka, 2, 1, zrodlo, RodzajKomorki::Zwykla, strona);
    for (QLineEdit *e : m->polaWgKolejnosci())
        e->setMinimumWidth(72);
    return m;
}

void TFrmInpPRBJB::wykonajAkcje(const char *kontekst, const std::function<void()> &akcja)
{
    try {
        akcja();
    } catch (const EAbort &) {
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

QString TFrmInpPRBJB::KodGrupy() const
{
    db::Query *plan = m_modul.rxqrJBSprawPlan;
    if (!plan->active() || plan->isEmpty())
        return {};
    return plan->fieldByName(QStringLiteral("VAL1")).asString();
}

void TFrmInpPRBJB::UstawEtykieteGrupy()
{
    db::Query *plan = m_modul.rxqrJBSprawPlan;
    QString nazwa;
    if (plan->active() && !plan->isEmpty())
        if (const db::Field *f = plan->findField(QStringLiteral("CZBNazwa")))
            nazwa = f->asString();
    LblGrupa->setText(t("Grupa jednostek: ") + nazwa);
}

void TFrmInpPRBJB::showEvent(QShowEvent *zdarzenie)
{
    const bool pierwszy = !m_pokazany;
    m_pokazany = true;
    TFrmKomorkiJB::showEvent(zdarzenie);
    if (!pierwszy)
        return;
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(Sterownik().TypSprawozdania, tytul, true);
    setWindowTitle(tytul);
    UstawEtykieteGrupy();
}

// ---- the frame's hooks -------------------------------------------------------------------------------

void TFrmInpPRBJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    const bool zapisywalny = Sterownik().WersjaOtwartaIEdytowalna();

    // Amounts with decimals, checked as they are typed while the report may be changed.
    TdtmInpJB *inp = dtmInpJB();
    uWydrukUtils::WalidacjaKwoty walidacja;
    if (inp)
        walidacja = [](db::Field &f, const QVariant &v) {
            if (TdtmInpJB *i = dtmInpJB())
                i->ValidateFloatField(f, v);
        };
    for (db::MemTable *tabela : TabeleRaportu()) {
        uWydrukUtils::UstawFormatyPol(*tabela, true, 0, walidacja);
        // An interest rate is no amount: two decimals shown, three taken.
        if (db::Field *kzp = tabela->findField(QStringLiteral("KZP"))) {
            kzp->setDisplayFormat(QStringLiteral("0.00"));
            kzp->setEditFormat(QString());
            kzp->onValidate = {};
        }
        tabela->setReadOnly(!zapisywalny);
    }
    if (inp)
        inp->KontrolaLiczb = zapisywalny;
    UstawStanKomorek(zapisywalny, false);
    ActionPodpis->setVisible(Konfiguracja().Podpis >= 0);
    ActionPodpis->setEnabled(Konfiguracja().Podpis == 0);
    btnXlsx->setVisible(Konfiguracja().EksportXlsx);
    TFrmKomorkiJB::PokazStanWeryfikacji(stan);
    EdDataS->setEnabled(zapisywalny);
}

void TFrmInpPRBJB::BtnViewClick()
{
    PodgladWydruku(0);
}

void TFrmInpPRBJB::PrzygotujWydruk()
{
    TdtmDrukJB *druk = dmDrukJB::DtmDrukJB();
    db::MemTable *h = Sterownik().Naglowek();
    if (!druk || !h || !h->active() || h->isEmpty())
        return;
    DrukPRB::PrzygotujZbiory(*druk, frReport1, Sterownik().TypSprawozdania,
                             h->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
}

// ---- printing and export --------------------------------------------------------------------------------

void TFrmInpPRBJB::PodgladWydruku(int wariant)
{
    if (!frReport1.WczytajWydruk(SzablonyWydrukow::PlikSzablonu(DrukPRB::Szablon(Sterownik().TypSprawozdania, wariant))))
        return;
    if (AdresatDomyslny(true) != 1)
        return;
    DrukPodgladAkcja();
}

int TFrmInpPRBJB::EksportXlsxMetryka(TEksportXlsx &xlsx)
{
    return EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(m_modul));
}

QString TFrmInpPRBJB::EksportXlsxWszystkichGrupy()
{
    return EksportXlsxPlanu(KodGrupy());
}

// ---- the opener -----------------------------------------------------------------------------------------

namespace FormularzPRB {

void OtworzSprawozdanie(const QString &typ, bool zBufora, int podtyp, int idBufora,
                        const std::function<std::unique_ptr<TFrmInpPRBJB>(TdtmSprawJB_PRB &)> &utworz)
{
    auto klepsydra = std::make_unique<ui::BusyCursor>();
    const KontekstSesji k = KontekstSesjiProgramu();
    const bool edytowalne =
        !zBufora && k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    std::unique_ptr<TFrmInpPRBJB> forma;
    auto zamknij = [&forma, &typ] {
        forma.reset();
        if (TdtmSprawJB *m = dtmSprawJB())
            m->WylaczNazwyPlanu();
        uRTUtilsJB::ZamknijSprawozdanie(typ);
    };
    try {
        if (zBufora)
            uRTUtilsJB::PrzygotujSprawozdanieZBufora(idBufora, edytowalne, typ, podtyp, 0);
        else
            uRTUtilsJB::PrzygotujSprawozdanie(edytowalne, typ, podtyp, 0);
        // The session made the family's module the current report module.
        auto *m = qobject_cast<TdtmSprawJB_PRB *>(dtmSprawJB());
        if (!m)
            throw EAbort();
        m->WlaczNazwyPlanu();
        forma = utworz(*m);
        forma->Sterownik().ZBufora = zBufora;
        klepsydra.reset();
        PokazModalnie(*forma);
    } catch (...) {
        klepsydra.reset();
        zamknij();
        throw;
    }
    zamknij();
}

} // namespace FormularzPRB
