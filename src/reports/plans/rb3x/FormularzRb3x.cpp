#include "reports/plans/rb3x/FormularzRb3x.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Wzory.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/plans/rb3x/SekcjeRB3x.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAbstractItemView>
#include <QScopeGuard>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption of the plan row's symbol in the form's header (Rb-30 and Rb-34 show none).
QString etykietaSymboluRb3x(const QString &typ)
{
    if (typ == QLatin1String("RB31"))
        return QStringLiteral("Symbol gosp. pom.");
    if (typ == QLatin1String("RB32"))
        return QStringLiteral("Symbol środka");
    if (typ == QLatin1String("RB33"))
        return QStringLiteral("Symbol funduszu celowego");
    return {};
}


const QStringList kKwoty{QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")};

// Holds a flag for a scope and puts its old value back.
class Wstrzymanie {
public:
    Wstrzymanie(bool &flaga, bool wartosc) : m_flaga(flaga), m_poprzednio(flaga) { m_flaga = wartosc; }
    ~Wstrzymanie() { m_flaga = m_poprzednio; }
    Wstrzymanie(const Wstrzymanie &) = delete;
    Wstrzymanie &operator=(const Wstrzymanie &) = delete;

private:
    bool &m_flaga;
    bool m_poprzednio;
};

QString tekst(const db::DataSet &ds, const char *pole)
{
    const db::Field *f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asString() : QString();
}

// A column no row of the section takes typing in: the section's code, the
// fixed and labelled rows' codes and labels. (The remark marker takes none
// either, yet the cursor may stand on it.)
bool kolumnaStala(const SekcjaRb3x &s, const QString &pole)
{
    return pole == QLatin1String("KOD") || pole == QLatin1String("WYSZ")
        || (pole == QLatin1String("PAR") && s.rodzaj != RodzajSekcji::Paragrafy);
}

// Colours and locks of a section grid: the remark marker olive, the read-only
// codes and labels and the locked amounts in the button face, the computed
// rows too while AutoSum is on; a locked cell opens no editor.
class WygladSekcji : public NakladkaDelegata {
public:
    WygladSekcji(db::DataGrid *siatka, TfrmInpRb3x &forma, const SekcjaRb3x &sekcja)
        : NakladkaDelegata(siatka), m_forma(forma), m_sekcja(sekcja)
    {
    }

    // The cell's field and its row's values (false outside the rows). The
    // row being inserted or appended is one of them: its own codes decide
    // its colour and its locks, never those of a stored row beside it.
    bool komorka(const QModelIndex &index, QString &pole, QString &kod, QString &par, QString &uwagi) const
    {
        if (!siatka() || !siatka()->dataModel() || !index.isValid())
            return false;
        const db::DataSetModel *model = siatka()->dataModel();
        const db::DataSet *dane = model->dataSet();
        const db::Field *f = model->field(index.column());
        if (!dane || !dane->active() || !f || index.row() >= model->rowCount())
            return false;
        pole = f->fieldName().toUpper();
        const auto wartosc = [&](const char *n) {
            const db::Field *x = dane->findField(QString::fromLatin1(n));
            return x ? model->value(index.row(), *x).toString() : QString();
        };
        kod = wartosc("KOD");
        par = wartosc("PAR");
        uwagi = wartosc("UWAGI");
        return true;
    }

    // `zTabela`: a table locked as a whole counts (it takes no typing, but
    // its cells are drawn as the open table's).
    bool zablokowana(const QModelIndex &index, bool zTabela = true) const
    {
        QString pole, kod, par, uwagi;
        if (!komorka(index, pole, kod, par, uwagi))
            return false;
        if (kolumnaStala(m_sekcja, pole) || pole == QLatin1String("JESTU"))
            return true;
        if (!kKwoty.contains(pole))
            return false;
        if (m_sekcja.rodzaj != RodzajSekcji::Paragrafy && m_forma.AutoSum && m_forma.Uklad().Obliczany(kod, par))
            return true;
        return m_forma.Uklad().Zablokowana(m_sekcja.tabela, kod, par, pole, zTabela);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QString pole, kod, par, uwagi;
        if (komorka(index, pole, kod, par, uwagi) && !option.state.testFlag(QStyle::State_Selected)) {
            if (pole == QLatin1String("JESTU") && !uwagi.trimmed().isEmpty())
                painter->fillRect(option.rect, QColor(128, 128, 0));
            else if (kolumnaStala(m_sekcja, pole) || zablokowana(index, false))
                painter->fillRect(option.rect, QApplication::palette().color(QPalette::Button));
        }
        malujWlasnie(painter, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (zablokowana(index))
            return nullptr;
        return NakladkaDelegata::createEditor(parent, option, index);
    }

protected:
    // Shift+Del in an open cell editor clears the cell as it does in the grid.
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::KeyPress && siatka()) {
            const auto *k = static_cast<QKeyEvent *>(zdarzenie);
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
                QPointer<db::DataGrid> g = siatka();
                QPointer<TfrmInpRb3x> forma = &m_forma;
                QMetaObject::invokeMethod(
                    g, [g, forma] {
                        if (g && forma)
                            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAKeyDown", [g, forma] { forma->WyczyscKomorke(g); });
                    },
                    Qt::QueuedConnection);
                return true;
            }
        }
        return NakladkaDelegata::eventFilter(obiekt, zdarzenie);
    }

private:
    TfrmInpRb3x &m_forma;
    const SekcjaRb3x &m_sekcja;
};

} // namespace

ZbiorczeRb3x &TfrmInpRb3x::Zbiorowe()
{
    static ZbiorczeRb3x z;
    return z;
}

TfrmInpRb3x::TfrmInpRb3x(SesjaSprawozdania &sesja, const QString &typ, bool blokadaC, QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel)
{
    m_modul = sesja.Modul();
    if (!m_modul)
        throw EAbstractError(QStringLiteral("Nie otwarto sprawozdania %1.").arg(typ));
    m_zrodlo = m_modul->Pamiec(QStringLiteral("MemRB") + typ.mid(2));
    if (!m_zrodlo)
        throw EAbstractError(QStringLiteral("Moduł sprawozdań nie ma wierszy sprawozdania %1.").arg(typ));
    const KontekstSesji k = m_modul->Kontekst();
    m_uklad = UkladRb3x::Dla(typ, OkresRb3x::Dla(k.DKON), blokadaC);
    setObjectName(QStringLiteral("frmInp") + typ.left(2).toUpper() + typ.mid(2) + QStringLiteral("JB"));
    Sterownik().TypSprawozdania = typ;
    Sterownik().ModulSprawozdania = m_modul;
    // Rows are written when they changed; an approved version just loses its mark.
    Sterownik().ZapisZmienionych = true;
    Sterownik().TekstCzekaniaNaZapis = QStringLiteral("Proszę czekać - zapisywanie sprawozdania do bazy");
    SprawdzanieDaty = true;
    // The caption: the type's symbol and the unit's name.
    TytulKrotki = true;

    // The plan row: the control numbers start from it; collective and member flags.
    if (db::Query *plan = m_modul->rxqrJBSprawPlan; plan && plan->active() && !plan->isEmpty()) {
        m_plan = DanePlanuRb3x{tekst(*plan, "VAL1"), tekst(*plan, "DZIAL"), tekst(*plan, "ROZDZIAL")};
        if (const db::Field *f = plan->findField(QStringLiteral("IVAL4")))
            IVAL4 = f->asInteger();
        if (const db::Field *f = plan->findField(QStringLiteral("PODTYP")))
            m_podtyp = f->asInteger();
    }
    Zbiorcze = IVAL4 == -1;
    Skladnik = IVAL4 > 0;

    SlownikiKlasyfikacjiWierszy slowniki = SlownikiKlasyfikacjiWierszy::zModulu(*m_modul);
    m_kontrola = std::make_unique<KontrolaKlasyfikacji>(slowniki, m_uklad.okres.od2004);
    zbuduj();
    UstawZrodloWierszy(m_zrodla.value(QStringLiteral("TblA")));
}

TfrmInpRb3x::~TfrmInpRb3x()
{
    // The window hides itself in the base's destructor, after this form's
    // tables and grids are gone: nothing of it may answer then.
    disconnect(qApp, nullptr, this, nullptr);
    if (PCtrl)
        disconnect(PCtrl, nullptr, this, nullptr);
    for (db::DataSource *z : std::as_const(m_zrodla))
        disconnect(z, nullptr, this, nullptr);
    for (db::MemTable *t : std::as_const(m_tabele))
        disconnect(t, nullptr, this, nullptr);
    m_siatki.clear();
}

db::MemTable *TfrmInpRb3x::utworzTabele(const SekcjaRb3x &s)
{
    auto *t = new db::MemTable(this);
    t->setObjectName(s.tabela);
    const int dlugoscPar = s.rodzaj == RodzajSekcji::Opisane ? 3 : 7;
    QVector<db::FieldDef> pola{{QStringLiteral("KOD"), db::FieldType::String, 1},
                               {QStringLiteral("PAR"), db::FieldType::String, dlugoscPar}};
    if (s.rodzaj == RodzajSekcji::Opisane)
        pola << db::FieldDef{QStringLiteral("WYSZ"), db::FieldType::String, 100};
    pola << db::FieldDef{QStringLiteral("PAR4"), db::FieldType::String, 1};
    if (s.dzialRozdzial)
        pola << db::FieldDef{QStringLiteral("DZIAL"), db::FieldType::String, 3}
             << db::FieldDef{QStringLiteral("ROZDZIAL"), db::FieldType::String, 5};
    for (const QString &k : kKwoty)
        pola << db::FieldDef{k, db::FieldType::Float};
    pola << db::FieldDef{QStringLiteral("JESTU"), db::FieldType::String, 1}
         << db::FieldDef{QStringLiteral("UWAGI"), db::FieldType::Memo};
    t->addFieldDefs(pola);
    if (s.rodzaj == RodzajSekcji::Paragrafy)
        t->addIndex(db::IndexDef{QStringLiteral("PrimIndex"),
                                 s.czwarta ? (s.dzialRozdzial ? QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                                            QStringLiteral("PAR"), QStringLiteral("PAR4")}
                                                              : QStringList{QStringLiteral("PAR"), QStringLiteral("PAR4")})
                                           : QStringList{QStringLiteral("PAR")},
                                 true, true});
    t->createTable();
    if (s.rodzaj == RodzajSekcji::Paragrafy)
        t->setIndexName(QStringLiteral("PrimIndex"));
    for (const KolumnaRb3x &k : s.kolumny) {
        db::Field &f = t->fieldByName(k.pole);
        f.setDisplayLabel(k.tytul);
        if (k.szerokosc > 0)
            f.setDisplayWidth(k.szerokosc / 8);
    }
    for (const QString &k : kKwoty) {
        db::Field &f = t->fieldByName(k);
        f.setDisplayFormat(QStringLiteral("### ### ### ##0.00"));
        f.setEditFormat(QStringLiteral("#0.00"));
        f.setMinValue(-100000000000.0);
        f.setMaxValue(100000000000.0);
    }
    db::Field &u = t->fieldByName(QStringLiteral("JESTU"));
    u.setDisplayLabel(QStringLiteral("U"));
    u.setDisplayWidth(2);
    // Only the columns of the layout are shown, the remark marker last.
    for (const auto &f : t->fieldList()) {
        bool widoczne = f->fieldName() == QLatin1String("JESTU");
        for (const KolumnaRb3x &k : s.kolumny)
            widoczne = widoczne || k.pole == f->fieldName();
        f->setVisible(widoczne);
    }
    // KOD, the remark marker, the fixed rows' codes and the labels are never
    // typed into: the grid opens no editor there (WygladSekcji); the form
    // itself still writes them.
    return t;
}

void TfrmInpRb3x::zbuduj()
{
    resize(860, 600);
    auto *pasek = new QHBoxLayout;
    btnSumy = KontrolkiFormularza::Szybki(this, "btnSumy", QStringLiteral("Σ"),
                                          QStringLiteral("Przelicz liczby kontrolne\r\ni sumy dla całego sprawozdania"));
    btnSumy->setCheckable(true);
    BtnPrzelZ = KontrolkiFormularza::Szybki(this, "BtnPrzelZ", QStringLiteral("Przelicz ..."),
                                            QStringLiteral("Przelicz sprawozdanie zbiorcze"));
    mnuPrzel = new QMenu(BtnPrzelZ);
    mnuPrzel->setObjectName(QStringLiteral("mnuPrzel"));
    QAction *bezZapisu = mnuPrzel->addAction(QStringLiteral("&Przelicz (bez zapisu)"));
    bezZapisu->setObjectName(QStringLiteral("mnuPrzel"));
    QAction *zZapisem = mnuPrzel->addAction(QStringLiteral("Przelicz i &zapisz"));
    zZapisem->setObjectName(QStringLiteral("mnuPrzel_Z"));
    BtnPrzelZ->setMenu(mnuPrzel);
    BtnPrzelZ->setPopupMode(QToolButton::MenuButtonPopup);
    EPodpisDrukButton = KontrolkiFormularza::Szybki(this, "EPodpisDrukButton", QStringLiteral("E-Podpis"),
                                                    QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    if (m_uklad.typ != QLatin1String("RB31") && m_uklad.typ != QLatin1String("RB32")) {
        Podgldwydruku_konga = MenuWydruku()->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania - wersja 2009r."));
        Podgldwydruku_konga->setObjectName(QStringLiteral("Podgldwydruku_konga"));
        connect(Podgldwydruku_konga, &QAction::triggered, this, [this] {
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.Podgldwydruku_kongaClick", [this] { DrukujSprawozdanie(2); });
        });
    }
    ActionPodpis = MenuWydruku()->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    connect(ActionPodpis, &QAction::triggered, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.ActionPodpisExecute", [this] { DrukujSprawozdanie(1); });
    });
    const QString klasa = objectName();
    btnXlsx = KontrolkiFormularza::PrzyciskXlsx(
        this, klasa, [this] { EksportXlsx(); }, [this] { EksportXlsxRb3x(); });
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    // The remark of the current row of the grid in use.
    ButtonUwagi->setToolTip(QStringLiteral("Uwagi do aktualnych wierszy sprawozdania."));
    pasek->addWidget(btnSumy);
    pasek->addWidget(BtnPrzelZ);
    // The plan row the report is kept for: the symbol (of the farm, the
    // special means or the fund), the chapter and the section, read-only.
    if (const QString etykieta = etykietaSymboluRb3x(m_uklad.typ); !etykieta.isEmpty()) {
        const auto pole = [this, pasek](const char *nazwa, const QString &napis, const QString &wartosc, int znakow) {
            auto *l = new QLabel(napis, this);
            l->setObjectName(QStringLiteral("lbl") + QLatin1String(nazwa));
            auto *e = new QLineEdit(wartosc, this);
            e->setObjectName(QStringLiteral("ed") + QLatin1String(nazwa));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * znakow + 16);
            l->setBuddy(e);
            pasek->addWidget(l);
            pasek->addWidget(e);
        };
        pole("Symbol", etykieta, m_plan.VAL1, 6);
        pole("Dzial", QStringLiteral("Dział"), m_plan.DZIAL, 4);
        pole("Rozdzial", QStringLiteral("Rozdział"), m_plan.ROZDZIAL, 6);
    }
    pasek->addStretch();
    pasek->addWidget(EPodpisDrukButton);
    pasek->addWidget(btnXlsx);
    Obszar->addLayout(pasek);

    PCtrl = new QTabWidget(this);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    for (const ZakladkaRb3x &z : m_uklad.zakladki) {
        auto *strona = new QWidget(PCtrl);
        strona->setObjectName(z.nazwa);
        auto *uklad = new QVBoxLayout(strona);
        const bool zParagrafami = std::any_of(z.sekcje.cbegin(), z.sekcje.cend(),
                                              [](const SekcjaRb3x &s) { return s.rodzaj == RodzajSekcji::Paragrafy; });
        for (const SekcjaRb3x &s : z.sekcje)
            zbudujSekcje(s, strona, uklad, zParagrafami);
        const int i = PCtrl->addTab(strona, z.tytul);
        PCtrl->setTabToolTip(i, z.podpowiedz);
    }
    Obszar->addWidget(PCtrl, 1);
    Uwagi = new QPlainTextEdit(this);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    Uwagi->setFocusPolicy(Qt::NoFocus);
    Uwagi->setFixedHeight(Uwagi->fontMetrics().height() * 2 + 10);
    Obszar->addWidget(Uwagi);

    // The control numbers, over the PAR cell of the control rows.
    const auto edytaKontrolna = [this](const char *nazwa, const QString &kod) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), e));
        e->setToolTip(QStringLiteral("Liczba kontrolna"));
        connect(e, &QLineEdit::textEdited, this, [this, kod](const QString &t) {
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.editHChange", [this, kod, t] { WpiszKontrolna(kod, t); });
        });
        e->installEventFilter(this);
        return e;
    };
    RxLook = new ListaKlasyfikacji(this);
    RxLook->setObjectName(QStringLiteral("RxLookA"));
    RxLook->hide();
    // Esc in the lookup (in its dropped-down list or in the closed box) is
    // the one way of leaving it that takes nothing.
    RxLook->installEventFilter(this);
    RxLook->view()->installEventFilter(this);
    const auto zamknijListe = [this] {
        RxLook->hide();
        // The keyboard back to the form (the dropped-down list was a window of its own).
        if (!isActiveWindow())
            activateWindow();
        if (db::DataGrid *g = m_lookupSiatka ? m_lookupSiatka.data() : siatkaZakladki(PCtrl->currentIndex()))
            g->setFocus();
    };
    // A code chosen, or the lookup left otherwise than by Esc (a click
    // elsewhere closes the dropped-down list): the grid has the focus again
    // and the row is posted with the code the cell holds, checked as any post.
    const auto opuscListe = [this, zamknijListe] {
        zamknijListe();
        QMetaObject::invokeMethod(this, [this] { zapiszPoLiscie(); }, Qt::QueuedConnection);
    };
    connect(RxLook, qOverload<int>(&QComboBox::activated), this, opuscListe);
    connect(RxLook, &ListaKlasyfikacji::porzucono, this, [this, zamknijListe, opuscListe] {
        if (!m_lookupEsc) {
            opuscListe();
            return;
        }
        // Nothing chosen: the cell's code as it was; a row the lookup began goes again.
        bool wierszZostal = true;
        for (db::MemTable *t : std::as_const(m_tabele)) {
            if (!t->isEditing() || !t->findField(m_lookupPole))
                continue;
            t->fieldByName(m_lookupPole).setValue(m_lookupPoprzedni);
            if (t->state() == db::DataSetState::Insert && tekst(*t, "PAR").trimmed().isEmpty()) {
                t->cancel();
                wierszZostal = false;
            }
        }
        zamknijListe();
        // The row stays in editing, the cursor one column back (not before the second).
        db::DataGrid *g = m_lookupSiatka ? m_lookupSiatka.data() : siatkaZakladki(PCtrl->currentIndex());
        if (wierszZostal && g && g->dataModel()) {
            db::DataSetModel *m = g->dataModel();
            QHeaderView *h = g->horizontalHeader();
            const int kolumna = m->columnOf(m_lookupPole);
            int v = kolumna >= 0 ? h->visualIndex(kolumna) : -1;
            while (v > 1 && g->isColumnHidden(h->logicalIndex(v - 1)))
                --v;
            if (v > 1)
                g->setCurrentIndex(m->index(qMax(m->currentRow(), 0), h->logicalIndex(v - 1)));
            // The row is in editing again.
            if (db::DataSet *ds = g->dataSource() ? g->dataSource()->dataSet() : nullptr;
                ds && !ds->isEditing() && !ds->isEmpty() && MozeEdytowac())
                ds->edit();
        }
    });
    editH = edytaKontrolna("editH", QStringLiteral("H"));
    editN = edytaKontrolna("editN", QStringLiteral("N"));

    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int i) { zmianaZakladki(i); });
    // Leaving a section grid posts its row (checked as a post is) and recomputes the sums.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *byl, QWidget *jest) {
        // Entering a grid shows its row's remark (where the memo follows the focus).
        if (UwagiZaFokusem && jest && isVisible())
            for (db::DataGrid *g : std::as_const(m_siatki))
                if (jest == g) {
                    pokazUwagi();
                    break;
                }
        if (!byl || !isVisible())
            return;
        // Only another control of the form takes the grid's place: a message box
        // (or another window) over the form does not leave the grid.
        if (!jest || jest->window() != this)
            return;
        // The paragraph lookup dropped down over the grid does not leave it.
        if (jest && RxLook && (jest == RxLook || RxLook->isAncestorOf(jest) || RxLook->view() == jest
                               || RxLook->view()->isAncestorOf(jest)))
            return;
        for (auto it = m_siatki.cbegin(); it != m_siatki.cend(); ++it) {
            db::DataGrid *g = it.value();
            const bool bylWSiatce = byl == g || g->isAncestorOf(byl);
            const bool jestWSiatce = jest && (jest == g || g->isAncestorOf(jest));
            if (!bylWSiatce || jestWSiatce)
                continue;
            db::MemTable *t = m_tabele.value(it.key());
            if (!t->isEditing() || !MozeEdytowac())
                return;
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAExit", [t] {
                if (t->isEditing())
                    uRTUtilsJB::ZapiszRekord(t, true, false);
            });
            return;
        }
    });
    connect(btnSumy, &QToolButton::toggled, this, [this](bool on) {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.btnSumyClick", [this, on] { btnSumyClick(on); });
    });
    connect(BtnPrzelZ, &QToolButton::clicked, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.mnuPrzelClick", [this] { Przelicz_Zbiorcze(false); });
    });
    connect(bezZapisu, &QAction::triggered, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.mnuPrzelClick", [this] { Przelicz_Zbiorcze(false); });
    });
    connect(zZapisem, &QAction::triggered, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.mnuPrzel_ZClick", [this] { Przelicz_Zbiorcze(true); });
    });
    connect(EPodpisDrukButton, &QToolButton::clicked, this, [this] {
        KontrolkiFormularza::Wykonaj("TfrmInpRb3x.ActionPodpisExecute", [this] { DrukujSprawozdanie(1); });
    });
}

void TfrmInpRb3x::zbudujSekcje(const SekcjaRb3x &s, QWidget *strona, QVBoxLayout *uklad, bool zParagrafami)
{
    db::MemTable *t = utworzTabele(s);
    auto *zrodlo = new db::DataSource(this, t);
    zrodlo->setObjectName(QStringLiteral("Src") + s.tabela.mid(3));
    auto *siatka = new db::DataGrid(zrodlo, strona);
    siatka->setObjectName(s.siatka);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto *wyglad = new WygladSekcji(siatka, *this, *m_uklad.Sekcja(s.tabela));
    // Tab passes over the cells that open no editor (codes, labels, computed
    // and locked amounts): what is typed goes where it is taken.
    siatka->takesTyping = [wyglad = QPointer<WygladSekcji>(wyglad)](const QModelIndex &i) { return !wyglad || !wyglad->zablokowana(i); };
    siatka->installEventFilter(this);
    // Columns in the layout's order, the remark marker last.
    if (db::DataSetModel *model = siatka->dataModel()) {
        QHeaderView *naglowek = siatka->horizontalHeader();
        QStringList kolejnosc;
        for (const KolumnaRb3x &k : s.kolumny)
            kolejnosc << k.pole;
        kolejnosc << QStringLiteral("JESTU");
        for (int i = 0; i < kolejnosc.size(); ++i)
            if (const int c = model->columnOf(kolejnosc.at(i)); c >= 0)
                naglowek->moveSection(naglowek->visualIndex(c), i);
        for (const KolumnaRb3x &k : s.kolumny)
            if (const int c = model->columnOf(k.pole); c >= 0 && k.szerokosc > 0)
                siatka->setColumnWidth(c, k.szerokosc);
        if (const int c = model->columnOf(QStringLiteral("JESTU")); c >= 0)
            siatka->setColumnWidth(c, 15);
    }
    siatka->onError = [](const QString &komunikat) {
        if (komunikat.contains(db::MemTable::TekstPowtorzonegoKlucza()))
            ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Taki paragraf już jest wprowadzony!"),
                                        ui::Button::Ok);
        else if (!komunikat.isEmpty() && komunikat != QLatin1String("Operation aborted"))
            ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat, ui::Button::Ok);
    };
    m_tabele.insert(s.tabela, t);
    m_zrodla.insert(s.tabela, zrodlo);
    m_siatki.insert(s.tabela, siatka);
    uklad->addWidget(siatka, s.rodzaj == RodzajSekcji::Paragrafy ? 3 : 2);
    // Fixed rows under the paragraph rows show whole (the paragraph rows
    // above, which scroll, take what room is left): never a row to scroll to
    // under the last one shown.
    if (zParagrafami && s.rodzaj != RodzajSekcji::Paragrafy && !s.wiersze.isEmpty()) {
        const auto wszystkie = [siatka, wierszy = int(s.wiersze.size())] {
            int h = siatka->horizontalHeader()->sizeHint().height() + wierszy * siatka->verticalHeader()->defaultSectionSize()
                + 2 * siatka->frameWidth();
            if (siatka->horizontalScrollBar()->maximum() > 0)
                h += siatka->horizontalScrollBar()->sizeHint().height();
            siatka->setMinimumHeight(h);
        };
        connect(siatka->horizontalScrollBar(), &QScrollBar::rangeChanged, siatka, wszystkie);
        wszystkie();
    }
    // Leaving a classification cell of a row being keyed checks the typed code
    // (once the grid has moved on).
    if (s.rodzaj == RodzajSekcji::Paragrafy)
        connect(siatka->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, siatka](const QModelIndex &teraz, const QModelIndex &przed) {
                    if (!przed.isValid() || teraz.row() != przed.row() || teraz.column() == przed.column())
                        return;
                    QPointer<db::DataGrid> g(siatka);
                    const int kolumna = przed.column();
                    QMetaObject::invokeMethod(
                        this,
                        [this, g, kolumna] {
                            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAColExit", [this, g, kolumna] {
                                if (g)
                                    sprawdzKolumne(g, kolumna);
                            });
                        },
                        Qt::QueuedConnection);
                });
    // The cursor goes on past the columns nothing is typed into (Home and a
    // click there: to the row's first cell that takes typing), once the grid
    // is done with the key or the click that moved it.
    connect(siatka->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, siatka](const QModelIndex &teraz, const QModelIndex &przed) {
                if (!teraz.isValid())
                    return;
                const QHeaderView *h = siatka->horizontalHeader();
                const bool wLewo = przed.isValid() && przed.row() == teraz.row()
                    && h->visualIndex(teraz.column()) < h->visualIndex(przed.column());
                QPointer<db::DataGrid> g(siatka);
                QMetaObject::invokeMethod(
                    this, [this, g, wLewo] {
                        if (g)
                            zKolumnyStalej(g, wLewo);
                    },
                    Qt::QueuedConnection);
            });
    connect(zrodlo, &db::DataSource::recordChanged, this, [this] { pokazUwagi(); });
    // The totals follow an amount once its cell is left, not only once its
    // row is posted (after the editor is done with the key that left it). A
    // fixed row (never inserted) is posted then: a total in its own table
    // would wait for the post.
    const bool staleWiersze = s.rodzaj != RodzajSekcji::Paragrafy;
    connect(zrodlo, &db::DataSource::recordChanged, this, [this, t, siatka, staleWiersze](db::Field *f) {
        if (!f || !m_zdarzenia || m_przeliczanie || !t->isEditing() || !kKwoty.contains(f->fieldName()))
            return;
        QPointer<db::DataGrid> g(siatka);
        QMetaObject::invokeMethod(
            this,
            [this, t, g, staleWiersze] {
                // (not while a cell editor of the grid holds the keyboard)
                const QWidget *w = QApplication::focusWidget();
                const bool edytor = g && w && w != g && g->isAncestorOf(w);
                if (staleWiersze && g && t->state() == db::DataSetState::Edit && !edytor) {
                    KontrolkiFormularza::Wykonaj("TfrmInpRb3x.KwotaWyjscie", [t] { t->post(); });
                    return;
                }
                Przelicz();
            },
            Qt::QueuedConnection);
    });
    connect(t, &db::DataSet::scrolled, this, [this] { pokazUwagi(); });
    podlaczZdarzenia(s, t);
}

void TfrmInpRb3x::podlaczZdarzenia(const SekcjaRb3x &s, db::MemTable *t)
{
    const SekcjaRb3x *sekcja = m_uklad.Sekcja(s.tabela);
    if (sekcja->rodzaj == RodzajSekcji::Paragrafy) {
        t->beforeInsert = [this, sekcja](db::DataSet &ds) {
            if (!m_zdarzenia)
                return;
            // No new row while the current one lacks its paragraph (or fourth
            // digit): the cursor goes to the code it lacks and the person is
            // told why, so that what is typed next is taken for that code of
            // the row, not for a row of its own (a paragraph typed over the
            // row's own would replace it).
            const bool bezParagrafu = tekst(ds, "PAR").trimmed().isEmpty();
            if (!ds.isEmpty() && (bezParagrafu || (sekcja->czwarta && tekst(ds, "PAR4").trimmed().isEmpty()))) {
                naKod(sekcja, bezParagrafu ? kolumnaPierwszegoKodu(sekcja) : QStringLiteral("PAR4"));
                QMetaObject::invokeMethod(
                    this,
                    [bezParagrafu] {
                        ui::dialogs().messageDialog(
                            ui::DialogKind::Warning,
                            bezParagrafu ? QStringLiteral("Nowy wiersz można dodać, gdy bieżący wiersz ma wpisany paragraf.")
                                         : QStringLiteral("Nowy wiersz można dodać, gdy bieżący wiersz ma wpisaną czwartą cyfrę "
                                                          "paragrafu."),
                            ui::Button::Ok);
                    },
                    Qt::QueuedConnection);
                throw EAbort();
            }
        };
        t->onNewRecord = [this, sekcja](db::DataSet &ds) {
            ds.fieldByName(QStringLiteral("KOD")).setValue(sekcja->kod);
            if (sekcja->dzialRozdzial && DzialZPlanu) {
                ds.fieldByName(QStringLiteral("DZIAL")).setValue(m_plan.DZIAL);
                ds.fieldByName(QStringLiteral("ROZDZIAL")).setValue(m_plan.ROZDZIAL);
            }
            for (const QString &k : kKwoty)
                ds.fieldByName(k).setValue(0.0);
        };
        // A new row, however begun (Down, Insert, the navigator, typing),
        // is keyed from its first code: the section where the row takes it,
        // else the paragraph.
        t->afterInsert = [this, sekcja](db::DataSet &) {
            if (!m_zdarzenia)
                return;
            const QString pole = kolumnaPierwszegoKodu(sekcja);
            const auto naKodzie = [this, tabela = sekcja->tabela, pole] {
                db::DataGrid *g = m_siatki.value(tabela);
                db::DataSetModel *m = g ? g->dataModel() : nullptr;
                db::DataSet *d = m ? m->dataSet() : nullptr;
                const int kolumna = m ? m->columnOf(pole) : -1;
                if (!d || d->state() != db::DataSetState::Insert || d->modified() || kolumna < 0 || g->isColumnHidden(kolumna))
                    return;
                if (g->currentIndex().column() != kolumna || g->currentIndex().row() != m->currentRow())
                    g->setCurrentIndex(m->index(qMax(m->currentRow(), 0), kolumna));
            };
            naKodzie();
            // Again once the grid has settled on the new row (it keeps the column it stood in).
            QMetaObject::invokeMethod(this, naKodzie, Qt::QueuedConnection);
        };
        t->beforePost = [this, sekcja](db::DataSet &ds) {
            if (!m_zdarzenia)
                return;
            // A paragraph row is its section's whatever reached its code:
            // a row of another code would be stored, yet shown by no tab
            // and counted in no total.
            if (db::Field &kod = ds.fieldByName(QStringLiteral("KOD")); kod.asString() != sekcja->kod)
                kod.setValue(sekcja->kod);
            uRTUtilsJB::SprawdzParagrafWiersza(*m_kontrola, ds, sekcja->klasyfikacja == QLatin1Char('W'),
                                               m_siatki.value(sekcja->tabela));
        };
        t->beforeDelete = [this](db::DataSet &) {
            if (m_zdarzenia && !MozeEdytowac())
                throw EAbort();
        };
        t->afterDelete = [this, sekcja](db::DataSet &) {
            if (!m_zdarzenia)
                return;
            Sterownik().UstawZmieniony(true);
            Przelicz();
            naPierwszyKod(sekcja);
        };
    } else {
        // Fixed and labelled rows are neither inserted nor deleted by the user.
        t->beforeInsert = [this](db::DataSet &) {
            if (m_zdarzenia)
                throw EAbort();
        };
        t->beforeDelete = [this](db::DataSet &) {
            if (m_zdarzenia)
                throw EAbort();
        };
        // A locked amount keeps its old value (J 100's plan in the 2005 form).
        t->beforePost = [this, sekcja](db::DataSet &ds) {
            if (!m_zdarzenia)
                return;
            const QString kod = tekst(ds, "KOD"), par = tekst(ds, "PAR");
            for (const QString &k : kKwoty)
                if (m_uklad.Zablokowana(sekcja->tabela, kod, par, k)) {
                    db::Field &f = ds.fieldByName(k);
                    if (f.value() != f.oldValue())
                        f.setValue(f.oldValue());
                }
        };
    }
    t->afterPost = [this](db::DataSet &ds) {
        if (!m_zdarzenia)
            return;
        db::Field &u = ds.fieldByName(QStringLiteral("JESTU"));
        Q_UNUSED(u);
        Sterownik().UstawZmieniony(true);
        Przelicz();
    };
}

QString TfrmInpRb3x::kolumnaPierwszegoKodu(const SekcjaRb3x *sekcja) const
{
    return sekcja->dzialRozdzial && !DzialZPlanu ? QStringLiteral("DZIAL") : QStringLiteral("PAR");
}

void TfrmInpRb3x::naPierwszyKod(const SekcjaRb3x *sekcja)
{
    naKod(sekcja, kolumnaPierwszegoKodu(sekcja));
}

void TfrmInpRb3x::naKod(const SekcjaRb3x *sekcja, const QString &pole)
{
    // Once the grid has finished with the key that led here (it keeps the
    // column it stood in).
    QPointer<db::DataGrid> g(m_siatki.value(sekcja->tabela));
    QMetaObject::invokeMethod(
        this,
        [g, pole] {
            db::DataSetModel *m = g ? g->dataModel() : nullptr;
            const int kolumna = m ? m->columnOf(pole) : -1;
            if (kolumna < 0 || g->isColumnHidden(kolumna) || m->rowCount() == 0)
                return;
            g->setCurrentIndex(m->index(qBound(0, m->currentRow(), m->rowCount() - 1), kolumna));
        },
        Qt::QueuedConnection);
}

bool TfrmInpRb3x::zKolumnyStalej(db::DataGrid *siatka, bool wLewo)
{
    db::DataSetModel *m = siatka ? siatka->dataModel() : nullptr;
    const db::DataSet *ds = m ? m->dataSet() : nullptr;
    const SekcjaRb3x *s = ds ? m_uklad.Sekcja(ds->objectName()) : nullptr;
    const QModelIndex i = siatka ? siatka->currentIndex() : QModelIndex();
    const db::Field *f = s && i.isValid() ? m->field(i.column()) : nullptr;
    if (!f || siatka->readOnly() || !MozeEdytowac() || !kolumnaStala(*s, f->fieldName()))
        return false;
    const QHeaderView *h = siatka->horizontalHeader();
    const auto nastepna = [&](int krok) {
        for (int v = h->visualIndex(i.column()) + krok; v >= 0 && v < h->count(); v += krok) {
            const int c = h->logicalIndex(v);
            const db::Field *k = m->field(c);
            if (k && !siatka->isColumnHidden(c) && !kolumnaStala(*s, k->fieldName())
                && k->fieldName() != QLatin1String("JESTU"))
                return c;
        }
        return -1;
    };
    int c = nastepna(wLewo ? -1 : 1);
    if (c < 0)
        c = nastepna(wLewo ? 1 : -1);
    if (c < 0)
        return false;
    siatka->setCurrentIndex(m->index(i.row(), c));
    return true;
}

bool TfrmInpRb3x::MozeEdytowac() const
{
    return (!Zbiorcze || ZbiorczeJakZwykle) && !Sterownik().ZBufora && Sterownik().WersjaOtwartaIEdytowalna();
}

// ---- filling and writing back ---------------------------------------------------------------------------

void TfrmInpRb3x::Wypelnij(db::DataSet *zrodlo)
{
    db::DataSet &z = zrodlo ? *zrodlo : *m_zrodlo;
    Wstrzymanie w(m_zdarzenia, false);
    ZnalezionoDuplikaty = false;
    if (!zrodlo && m_modul->MemSprawozd->active() && !m_modul->MemSprawozd->isEmpty())
        AutoSum = tekst(*m_modul->MemSprawozd, "AUTOSUM") == QLatin1String("T");
    // Every row of the source, in its order.
    struct Wiersz {
        QString kod, par, par4, uwagi, dzial, rozdzial;
        double r[3];
    };
    QVector<Wiersz> wiersze;
    if (z.active()) {
        const db::Field *fKod = z.findField(QStringLiteral("KOD")), *fPar = z.findField(QStringLiteral("PAR")),
                        *fPar4 = z.findField(QStringLiteral("PAR4")), *fUwagi = z.findField(QStringLiteral("UWAGI"));
        const db::Field *fDzial = z.findField(QStringLiteral("DZIAL")), *fRozdzial = z.findField(QStringLiteral("ROZDZIAL"));
        const db::Field *fr[3] = {z.findField(kKwoty[0]), z.findField(kKwoty[1]), z.findField(kKwoty[2])};
        for (int i = 0; i < z.recordCount(); ++i) {
            Wiersz r;
            r.kod = fKod ? z.rowValue(i, fKod->index()).toString() : QString();
            r.par = fPar ? z.rowValue(i, fPar->index()).toString() : QString();
            r.par4 = fPar4 ? z.rowValue(i, fPar4->index()).toString() : QString();
            r.uwagi = fUwagi ? z.rowValue(i, fUwagi->index()).toString() : QString();
            r.dzial = fDzial ? z.rowValue(i, fDzial->index()).toString() : QString();
            r.rozdzial = fRozdzial ? z.rowValue(i, fRozdzial->index()).toString() : QString();
            for (int k = 0; k < 3; ++k)
                r.r[k] = fr[k] ? z.rowValue(i, fr[k]->index()).toDouble() : 0.0;
            wiersze << r;
        }
    }
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        db::MemTable *t = m_tabele.value(s->tabela);
        t->disableControls();
        t->setReadOnly(false);
        t->emptyTable();
        const auto ustaw = [&](const Wiersz &r, bool kwoty) {
            t->fieldByName(QStringLiteral("PAR4")).setValue(r.par4);
            if (s->dzialRozdzial) {
                t->fieldByName(QStringLiteral("DZIAL")).setValue(r.dzial);
                t->fieldByName(QStringLiteral("ROZDZIAL")).setValue(r.rozdzial);
            }
            for (int k = 0; k < 3; ++k)
                t->fieldByName(kKwoty[k]).setValue(kwoty ? r.r[k] : 0.0);
            if (kwoty) {
                t->fieldByName(QStringLiteral("UWAGI")).setValue(r.uwagi);
                t->fieldByName(QStringLiteral("JESTU")).setValue(r.uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
            }
        };
        if (s->rodzaj == RodzajSekcji::Paragrafy) {
            for (const Wiersz &r : wiersze) {
                if (!s->Paragrafowy(r.kod, r.par))
                    continue;
                QString par = r.par;
                for (;;) {
                    t->append();
                    t->fieldByName(QStringLiteral("KOD")).setValue(r.kod);
                    t->fieldByName(QStringLiteral("PAR")).setValue(par);
                    ustaw(r, true);
                    try {
                        t->post();
                        break;
                    } catch (const db::EKluczPowtorzony &) {
                        t->cancel();
                        // A doubled paragraph gets the suffix "_n"; when none fits, it is dropped from the form.
                        ZnalezionoDuplikaty = true;
                        const std::optional<QString> nowa = NastepnaNazwaDuplikatu(par);
                        if (!nowa)
                            break;
                        par = *nowa;
                    }
                }
            }
        } else {
            for (const WierszRb3x &f : s->wiersze) {
                t->append();
                t->fieldByName(QStringLiteral("KOD")).setValue(f.kod);
                t->fieldByName(QStringLiteral("PAR")).setValue(f.kontrolny() ? QStringLiteral("0") : f.par);
                if (s->rodzaj == RodzajSekcji::Opisane)
                    t->fieldByName(QStringLiteral("WYSZ")).setValue(f.etykieta);
                for (const QString &k : kKwoty)
                    t->fieldByName(k).setValue(0.0);
                for (const Wiersz &r : wiersze)
                    if (r.kod == f.kod && f.pasuje(r.par)) {
                        if (f.kontrolny())
                            t->fieldByName(QStringLiteral("PAR")).setValue(r.par);
                        t->fieldByName(QStringLiteral("PAR4")).setValue(r.par4);
                        // The locked tab C of an editable open version takes nothing of the
                        // stored row (its zeros are saved); an approved or buffered report
                        // shows what is stored, as its printout does.
                        bool kwoty = true;
                        if (m_uklad.tabeleZablokowane.contains(s->tabela) && MozeEdytowac()) {
                            kwoty = false;
                            if (r.r[0] != 0 || r.r[1] != 0 || r.r[2] != 0)
                                WyzerowanoC = true;
                        }
                        ustaw(r, kwoty);
                        break;
                    }
                t->post();
            }
        }
        t->first();
        t->enableControls();
    }
    ustawEdytyKontrolne();
    // The control numbers' edits show whether the sums are the form's (the
    // AutoSum of the version just loaded).
    pokazAutoSum();
    poWypelnieniu();
    if (ZnalezionoDuplikaty)
        pokazDuplikaty();
}

void TfrmInpRb3x::pokazAutoSum()
{
    for (QLineEdit *e : {editH, editN}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(AutoSum ? QPalette::Button : QPalette::Base));
        e->setPalette(p);
    }
    for (db::DataGrid *s : std::as_const(m_siatki))
        s->viewport()->update();
}

void TfrmInpRb3x::pokazDuplikaty()
{
    ui::dialogs().messageDialog(
        ui::DialogKind::Warning,
        QStringLiteral("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez "
                       "przyrostek  \"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy "
                       "poprawić błędy "),
        ui::Button::Ok);
    Sterownik().UstawZmieniony(true);
}

void TfrmInpRb3x::PrzepiszDoZrodla()
{
    Wstrzymanie w(m_zdarzenia, false);
    const bool tylkoDoOdczytu = m_zrodlo->readOnly();
    m_zrodlo->setReadOnly(false);
    m_zrodlo->disableControls();
    struct Przywroc {
        db::MemTable *t;
        bool ro;
        ~Przywroc()
        {
            t->enableControls();
            t->setReadOnly(ro);
        }
    } przywroc{m_zrodlo, tylkoDoOdczytu};
    m_zrodlo->emptyTable();
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        db::MemTable *t = m_tabele.value(s->tabela);
        const db::Field *fKod = t->findField(QStringLiteral("KOD")), *fPar = t->findField(QStringLiteral("PAR")),
                        *fPar4 = t->findField(QStringLiteral("PAR4")), *fUwagi = t->findField(QStringLiteral("UWAGI"));
        for (int i = 0; i < t->recordCount(); ++i) {
            m_zrodlo->append();
            m_zrodlo->fieldByName(QStringLiteral("KOD")).setValue(t->rowValue(i, fKod->index()));
            m_zrodlo->fieldByName(QStringLiteral("PAR")).setValue(t->rowValue(i, fPar->index()));
            m_zrodlo->fieldByName(QStringLiteral("PAR4")).setValue(t->rowValue(i, fPar4->index()));
            for (const char *p : {"DZIAL", "ROZDZIAL"})
                if (const db::Field *f = t->findField(QString::fromLatin1(p)))
                    if (db::Field *c = m_zrodlo->findField(QString::fromLatin1(p)))
                        c->setValue(t->rowValue(i, f->index()));
            for (const QString &k : kKwoty)
                if (db::Field *f = m_zrodlo->findField(k))
                    f->setValue(t->rowValue(i, t->fieldByName(k).index()).toDouble());
            const QString uwagi = t->rowValue(i, fUwagi->index()).toString();
            if (db::Field *f = m_zrodlo->findField(QStringLiteral("UWAGI")))
                f->setValue(uwagi.isEmpty() ? QVariant() : QVariant(uwagi));
            if (db::Field *f = m_zrodlo->findField(QStringLiteral("JESTU")))
                f->setValue(uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
            m_zrodlo->post();
        }
    }
    m_zrodlo->first();
}

// ---- sums -------------------------------------------------------------------------------------------

QString TfrmInpRb3x::Przelicz(const QStringList &grupy, bool wymus, bool cicho)
{
    if (m_przeliczanie)
        return {};
    if (!wymus && !(AutoSum && MozeEdytowac() && m_zdarzenia))
        return {};
    Wstrzymanie p(m_przeliczanie, true);
    Wstrzymanie w(m_zdarzenia, false);
    QVector<KwotyWierszaRb3x> wiersze;
    QVector<Miejsce> miejsca;
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        db::MemTable *t = m_tabele.value(s->tabela);
        // A row being edited counts with what is typed into it (the row
        // shows its edit buffer); a row being inserted is counted from its fields.
        const bool wstawiany = t->state() == db::DataSetState::Insert;
        for (int i = wstawiany ? -1 : 0; i < t->recordCount(); ++i) {
            const auto wartosc = [t, i](const QString &pole) {
                return i < 0 ? t->fieldByName(pole).value() : t->rowValue(i, t->fieldByName(pole).index());
            };
            KwotyWierszaRb3x r;
            r.kod = wartosc(QStringLiteral("KOD")).toString();
            r.par = wartosc(QStringLiteral("PAR")).toString();
            r.par4 = wartosc(QStringLiteral("PAR4")).toString();
            if (t->findField(QStringLiteral("DZIAL")))
                r.dzial = wartosc(QStringLiteral("DZIAL")).toString();
            if (t->findField(QStringLiteral("ROZDZIAL")))
                r.rozdzial = wartosc(QStringLiteral("ROZDZIAL")).toString();
            for (int k = 0; k < 3; ++k)
                r.r[k] = wartosc(kKwoty[k]).toDouble();
            wiersze << r;
            miejsca << Miejsce{t, i};
        }
    }
    try {
        m_uklad.Przelicz(wiersze, m_plan, grupy);
    } catch (const EConvertError &e) {
        // Nothing is written: the control rows keep what they had.
        ui::dialogs().messageDialog(ui::DialogKind::Error, e.message(), ui::Button::Ok);
        return e.message();
    }
    // A total beyond what its cell holds is told (once, while it stays so),
    // and no total is written: every total follows again once the amounts
    // are back in range.
    if (const QString odmowa = sumaPozaZakresem(wiersze, miejsca); !odmowa.isEmpty()) {
        // A save tells it itself, as its refusal.
        if (m_sumaPozaZakresem.DoPowiedzenia(odmowa) && !cicho && !Sterownik().Zapisywanie())
            ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
        return odmowa;
    }
    m_sumaPozaZakresem.DoPowiedzenia({});
    // A total in a table whose row is being edited waits for the row's post:
    // writing it would move that table's cursor.
    for (int i = 0; i < wiersze.size(); ++i)
        if (wiersze.at(i).zmieniony && (miejsca.at(i).wiersz < 0 || miejsca.at(i).t->isEditing()))
            return {};
    zapiszSumy(wiersze, miejsca);
    ustawEdytyKontrolne();
    return {};
}

void TfrmInpRb3x::zapiszSumy(const QVector<KwotyWierszaRb3x> &wiersze, const QVector<Miejsce> &miejsca)
{
    QHash<db::MemTable *, int> pozycje;
    // Whatever stops the writing, no table stays in edit or held from its grid.
    const auto oddaj = qScopeGuard([&pozycje] {
        for (auto it = pozycje.cbegin(); it != pozycje.cend(); ++it) {
            if (it.key()->isEditing())
                it.key()->cancel();
            if (it.value() > 0)
                it.key()->setRecNo(it.value());
            it.key()->enableControls();
        }
    });
    for (int i = 0; i < wiersze.size(); ++i) {
        if (!wiersze.at(i).zmieniony)
            continue;
        db::MemTable *t = miejsca.at(i).t;
        if (!pozycje.contains(t)) {
            pozycje.insert(t, t->recNo());
            t->disableControls();
        }
        const bool ro = t->readOnly();
        t->setReadOnly(false);
        const auto tylkoOdczyt = qScopeGuard([t, ro] { t->setReadOnly(ro); });
        t->setRecNo(miejsca.at(i).wiersz + 1);
        t->edit();
        t->fieldByName(QStringLiteral("PAR")).setValue(wiersze.at(i).par);
        for (int k = 0; k < 3; ++k)
            t->fieldByName(kKwoty[k]).setValue(wiersze.at(i).r[k]);
        t->post();
    }
}

QString TfrmInpRb3x::sumaPozaZakresem(const QVector<KwotyWierszaRb3x> &wiersze, const QVector<Miejsce> &miejsca) const
{
    for (int i = 0; i < wiersze.size(); ++i) {
        if (!wiersze.at(i).zmieniony)
            continue;
        const db::MemTable *t = miejsca.at(i).t;
        for (int k = 0; k < 3; ++k) {
            const db::Field &f = t->fieldByName(kKwoty[k]);
            const double r = wiersze.at(i).r[k];
            if (ZakresSum::Miesci(f, r))
                continue;
            const QString kod = wiersze.at(i).kod.trimmed();
            const QString par = wiersze.at(i).par.trimmed();
            const bool kontrolny = kod == QLatin1String("H") || kod == QLatin1String("N");
            return ZakresSum::Odmowa(f, r, kontrolny || par.isEmpty() ? kod : kod + QLatin1Char(' ') + par);
        }
    }
    return {};
}

void TfrmInpRb3x::btnSumyClick(bool wlaczone)
{
    if (btnSumy->isChecked() != wlaczone)
        btnSumy->setChecked(wlaczone);
    if (AutoSum == wlaczone)
        return;
    AutoSum = wlaczone;
    pokazAutoSum();
    if (!wlaczone || !MozeEdytowac())
        return;
    Przelicz();
    Sterownik().UstawZmieniony(true);
}

void TfrmInpRb3x::WpiszKontrolna(const QString &kod, const QString &t)
{
    if (!MozeEdytowac())
        return;
    bool ok = false;
    t.toInt(&ok);
    if (!ok)
        return;
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        db::MemTable *tab = m_tabele.value(s->tabela);
        if (s->rodzaj != RodzajSekcji::Stale || !tab->locate(QStringLiteral("KOD"), kod))
            continue;
        {
            Wstrzymanie w(m_zdarzenia, false);
            uRTUtilsJB::WpiszParagrafDlaKodu(*tab, t, kod);
        }
        Sterownik().UstawZmieniony(true);
        Przelicz();
        return;
    }
}

void TfrmInpRb3x::ustawEdytyKontrolne()
{
    for (QLineEdit *e : {editH, editN}) {
        const QString kod = e == editH ? QStringLiteral("H") : QStringLiteral("N");
        e->hide();
        for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
            if (s->rodzaj != RodzajSekcji::Stale)
                continue;
            db::MemTable *t = m_tabele.value(s->tabela);
            const int iKod = t->fieldByName(QStringLiteral("KOD")).index();
            for (int i = 0; i < t->recordCount(); ++i) {
                if (t->rowValue(i, iKod).toString() != kod)
                    continue;
                const QString par = t->rowValue(i, t->fieldByName(QStringLiteral("PAR")).index()).toString();
                if (e->text() != par)
                    e->setText(par);
                // Over the PAR cell of the control row.
                db::DataGrid *siatka = m_siatki.value(s->tabela);
                if (db::DataSetModel *model = siatka->dataModel(); model && siatka->isVisible()) {
                    const QRect r = siatka->visualRect(model->index(i, model->columnOf(QStringLiteral("PAR"))));
                    if (e->parentWidget() != siatka->viewport())
                        e->setParent(siatka->viewport());
                    e->setGeometry(r);
                    e->show();
                }
            }
        }
    }
}

// ---- editability ----------------------------------------------------------------------------------------

void TfrmInpRb3x::ustawEdycje()
{
    const bool moze = MozeEdytowac();
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        const bool edytowalna = moze && !m_uklad.tabeleZablokowane.contains(s->tabela);
        m_tabele.value(s->tabela)->setReadOnly(!edytowalna);
        db::DataGrid *g = m_siatki.value(s->tabela);
        g->setReadOnly(!edytowalna);
        g->setSelectionBehavior(edytowalna ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
    editH->setReadOnly(!moze);
    editN->setReadOnly(!moze);
}

void TfrmInpRb3x::PokazStanWeryfikacji(StanPrzyciskowInpJB &s)
{
    const bool bufor = Sterownik().ZBufora;
    if (bufor) {
        s.UsunWidoczny = false;
        s.KorektaWidoczna = false;
        s.ZatwierdzWidoczny = false;
    }
    if (Zbiorcze && !ZbiorczeJakZwykle) {
        s.UsunAktywny = false;
        s.KorektaWidoczna = false;
        s.NawigatorAktywny = false;
    } else if (Zbiorcze) {
        s.KorektaWidoczna = false;
    }
    // Rb-33: approval is offered exactly for an open version of a report the
    // user may edit and close.
    if (m_uklad.typ == QLatin1String("RB33"))
        s.ZatwierdzAktywny = uRTUtilsJB::SprawdzDateZatwierdzenia(false) && Sterownik().Uprawnienia.MozeZamykac
            && Sterownik().Uprawnienia.Edytowalny;
    const bool moze = MozeEdytowac();
    btnSumy->setEnabled(moze);
    btnSumy->setChecked(AutoSum);
    BtnPrzelZ->setVisible(Zbiorcze && !bufor);
    BtnPrzelZ->setEnabled(ZbiorczeJakZwykle
                          || (Zbiorcze && Sterownik().WersjaOtwarta() && Sterownik().Uprawnienia.Edytowalny));
    // The drop-down belongs to the periods of the 2010 forms; the base shows
    // its arrow only while an item of it is visible.
    const KontekstSesji k = m_modul->Kontekst();
    const TKonfiguracja &ustawienia = *k.Ustawienia;
    btnXlsx->setVisible(ustawienia.EksportXlsx);
    EPodpisDrukButton->setVisible(ustawienia.Podpis >= 0);
    EPodpisDrukButton->setEnabled(ustawienia.Podpis == 0);
    const bool menu = ZDutils::JestWzor2010(QString(), k.ROK, k.OKRES);
    if (Podgldwydruku_konga)
        Podgldwydruku_konga->setVisible(menu);
    // Rb-31 and Rb-32 have no print menu: their e-signed printout is the "E-Podpis" button's.
    const bool menuTypu = m_uklad.typ != QLatin1String("RB31") && m_uklad.typ != QLatin1String("RB32");
    ActionPodpis->setVisible(menuTypu && menu && ustawienia.Podpis >= 0);
    ActionPodpis->setEnabled(ustawienia.Podpis == 0);
    TFrmInpJB::PokazStanWeryfikacji(s);
    ustawEdycje();
}

// ---- showing ------------------------------------------------------------------------------------------

void TfrmInpRb3x::showEvent(QShowEvent *zdarzenie)
{
    const bool pierwszy = !m_pokazano;
    m_pokazano = true;
    if (pierwszy)
        Wypelnij();
    TFrmInpJB::showEvent(zdarzenie);
    if (!pierwszy)
        return;
    PCtrl->setCurrentIndex(0);
    // A collective report (and a group pseudo-unit's) offers its recount while open.
    KontrolkiFormularza::Wykonaj("TfrmInpRb3x.FormShow", [this] {
        if (Sterownik().ZBufora || !Sterownik().WersjaOtwarta() || !Sterownik().Uprawnienia.Edytowalny)
            return;
        if (m_modul->Kontekst().JednostkaGrupowa() && m_uklad.typ != QLatin1String("RB32") && Zbiorowe().sumujGrupe) {
            if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                            QStringLiteral("Sprawozdanie zbiorcze - czy przeliczyć?"),
                                            ui::Button::Yes | ui::Button::No)
                == ui::Button::Yes)
                SumaGrupy();
        }
        if (Zbiorcze && !ZbiorczeJakZwykle && Zbiorowe().sumujZbiorcze) {
            if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                            QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                            ui::Button::Yes | ui::Button::No)
                == ui::Button::Yes)
                Przelicz_Zbiorcze(false);
        }
        Przelicz(m_uklad.grupyPokazania);
    });
    QMetaObject::invokeMethod(this, [this] { ustawEdytyKontrolne(); }, Qt::QueuedConnection);
}

void TfrmInpRb3x::changeEvent(QEvent *zdarzenie)
{
    TFrmInpJB::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        poAktywacji();
}

void TfrmInpRb3x::PoPokazaniu()
{
    if (db::DataGrid *g = siatkaZakladki(PCtrl->currentIndex()))
        g->setFocus();
}

void TfrmInpRb3x::zmianaZakladki(int indeks)
{
    if (db::DataGrid *g = siatkaZakladki(indeks))
        g->setFocus();
    // The navigator serves the paragraph rows of the tab, and nothing on a
    // tab of fixed rows only.
    db::DataSource *nawigowane = nullptr;
    if (indeks >= 0 && indeks < m_uklad.zakladki.size())
        for (const SekcjaRb3x &s : m_uklad.zakladki.at(indeks).sekcje)
            if (s.rodzaj == RodzajSekcji::Paragrafy && !nawigowane)
                nawigowane = m_zrodla.value(s.tabela);
    UstawZrodloWierszy(nawigowane);
    pokazUwagi();
    QMetaObject::invokeMethod(this, [this] { ustawEdytyKontrolne(); }, Qt::QueuedConnection);
}

db::DataGrid *TfrmInpRb3x::siatkaZakladki(int indeks) const
{
    if (indeks < 0 || indeks >= m_uklad.zakladki.size() || m_uklad.zakladki.at(indeks).sekcje.isEmpty())
        return nullptr;
    return m_siatki.value(m_uklad.zakladki.at(indeks).sekcje.first().tabela);
}

db::DataSource *TfrmInpRb3x::ZrodloUwag()
{
    // The remark of the current row of the grid that has (or last had) the focus on the tab.
    const int i = PCtrl ? PCtrl->currentIndex() : -1;
    if (i < 0 || i >= m_uklad.zakladki.size())
        return nullptr;
    for (const SekcjaRb3x &s : m_uklad.zakladki.at(i).sekcje)
        if (UwagiZaFokusem && m_siatki.value(s.tabela)->hasFocus())
            return m_zrodla.value(s.tabela);
    return m_zrodla.value(m_uklad.zakladki.at(i).sekcje.first().tabela);
}

void TfrmInpRb3x::pokazUwagi()
{
    if (!Uwagi)
        return;
    db::DataSource *z = ZrodloUwag();
    db::DataSet *ds = z ? z->dataSet() : nullptr;
    Uwagi->setPlainText(ds && ds->active() && !ds->isEmpty() ? tekst(*ds, "UWAGI") : QString());
}

// ---- keys ---------------------------------------------------------------------------------------------

bool TfrmInpRb3x::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (RxLook && (obiekt == RxLook || obiekt == RxLook->view())) {
        if ((zdarzenie->type() == QEvent::KeyPress || zdarzenie->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(zdarzenie)->key() == Qt::Key_Escape)
            m_lookupEsc = true;
        return TFrmInpJB::eventFilter(obiekt, zdarzenie);
    }
    if (zdarzenie->type() == QEvent::KeyPress) {
        auto *klawisz = static_cast<QKeyEvent *>(zdarzenie);
        const bool enter = klawisz->key() == Qt::Key_Return || klawisz->key() == Qt::Key_Enter;
        if (enter && (obiekt == editH || obiekt == editN)) {
            // Back to the grid, on the control row.
            auto *siatka = qobject_cast<db::DataGrid *>(static_cast<QWidget *>(obiekt)->parentWidget()->parentWidget());
            if (siatka) {
                const QString kod = obiekt == editH ? QStringLiteral("H") : QStringLiteral("N");
                if (db::DataSet *ds = siatka->dataSource()->dataSet())
                    ds->locate(QStringLiteral("KOD"), kod);
                siatka->setFocus();
                if (db::DataSetModel *m = siatka->dataModel())
                    siatka->setCurrentIndex(m->index(m->currentRow(), m->columnOf(QStringLiteral("R1"))));
            }
            return true;
        }
        if (auto *siatka = qobject_cast<db::DataGrid *>(obiekt); siatka && enter)
            if (enterWSiatce(siatka))
                return true;
        if (auto *siatka = qobject_cast<db::DataGrid *>(obiekt);
            siatka && klawisz->key() == Qt::Key_Delete && klawisz->modifiers() == Qt::ShiftModifier) {
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAKeyDown", [this, siatka] { WyczyscKomorke(siatka); });
            return true;
        }
        // A character typed while the cursor stands on a column that takes
        // none goes into the row's next cell that does.
        if (auto *siatka = qobject_cast<db::DataGrid *>(obiekt);
            siatka && klawisz->text().size() == 1 && klawisz->text().at(0).isPrint()
            && !(klawisz->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            zKolumnyStalej(siatka, false);
        if (auto *siatka = qobject_cast<db::DataGrid *>(obiekt); siatka && klawisz->key() == Qt::Key_F5) {
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAKeyDown", [this, siatka] { Lookup(siatka); });
            return true;
        }
    }
    return TFrmInpJB::eventFilter(obiekt, zdarzenie);
}

bool TfrmInpRb3x::WyczyscKomorke(db::DataGrid *siatka)
{
    if (!MozeEdytowac() || !siatka || siatka->readOnly() || !siatka->dataModel())
        return false;
    db::DataSet *ds = siatka->dataSource() ? siatka->dataSource()->dataSet() : nullptr;
    const SekcjaRb3x *s = ds ? m_uklad.Sekcja(ds->objectName()) : nullptr;
    const QModelIndex i = siatka->currentIndex();
    db::Field *f = i.isValid() ? siatka->dataModel()->field(i.column()) : nullptr;
    if (!s || !f || (ds->isEmpty() && !ds->isEditing()))
        return false;
    // A locked or computed cell, a code or a label keeps what it holds.
    if (auto *w = dynamic_cast<WygladSekcji *>(siatka->itemDelegate()); w && w->zablokowana(i))
        return false;
    // An open cell editor is written first (its text refused: the editor stays).
    if (!siatka->commitEditor())
        return false;
    // The codes in front (the section and chapter too where the grid has them) are
    // emptied, the amounts after them set to 0.
    const int kody = s->dzialRozdzial ? 6 : 4;
    const bool pusta = siatka->horizontalHeader()->visualIndex(i.column()) < kody;
    if (!ds->isEditing())
        ds->edit();
    if (pusta)
        f->clear();
    else
        f->setValue(0);
    return true;
}

bool TfrmInpRb3x::Lookup(db::DataGrid *siatka)
{
    if (!MozeEdytowac() || !siatka || !siatka->dataModel())
        return false;
    db::DataSet *ds = siatka->dataSource()->dataSet();
    const SekcjaRb3x *s = m_uklad.Sekcja(ds->objectName());
    if (!s || s->rodzaj != RodzajSekcji::Paragrafy)
        return false;
    siatka->commitEditor();
    db::DataSetModel *m = siatka->dataModel();
    if (ds->isEmpty() && !ds->isEditing())
        ds->append();
    // The lookup serves the paragraph and its fourth digit, and the section and
    // chapter where the grid shows them; from any other cell, the paragraph.
    QStringList kody{QStringLiteral("PAR"), QStringLiteral("PAR4")};
    if (s->dzialRozdzial)
        kody << QStringLiteral("DZIAL") << QStringLiteral("ROZDZIAL");
    const int biezaca = siatka->currentIndex().column();
    const db::Field *f = m->field(biezaca);
    if (!f || !kody.contains(f->fieldName()) || siatka->isColumnHidden(biezaca))
        siatka->setCurrentIndex(m->index(qMax(m->currentRow(), 0), m->columnOf(QStringLiteral("PAR"))));
    const int kolumna = siatka->currentIndex().column();
    m_lookupPole = m->field(kolumna)->fieldName();
    m_lookupPoprzedni = ds->fieldByName(m_lookupPole).asString();
    m_lookupSiatka = siatka;
    m_lookupEsc = false;
    const WyborKlasyfikacji w = m_kontrola->UstawKlasyfikacjeKolumny(ds, m->field(kolumna)->fieldName(), kolumna, true,
                                                                     QString(s->klasyfikacja));
    if (!w.pokazListe)
        return false;
    RxLook->Pokaz(w, ds);
    RxLook->PolozNaKomorce(*siatka, *this);
    RxLook->show();
    RxLook->raise();
    RxLook->setFocus();
    RxLook->showPopup();
    return true;
}

void TfrmInpRb3x::sprawdzKolumne(db::DataGrid *siatka, int kolumna)
{
    if (!MozeEdytowac() || (RxLook && RxLook->isVisible()) || !siatka->dataModel())
        return;
    db::DataSet *ds = siatka->dataSource() ? siatka->dataSource()->dataSet() : nullptr;
    const SekcjaRb3x *s = ds ? m_uklad.Sekcja(ds->objectName()) : nullptr;
    const db::Field *f = siatka->dataModel()->field(kolumna);
    if (!s || s->rodzaj != RodzajSekcji::Paragrafy || !ds->isEditing() || !f)
        return;
    QStringList kody{QStringLiteral("PAR"), QStringLiteral("PAR4")};
    if (s->dzialRozdzial)
        kody << QStringLiteral("DZIAL") << QStringLiteral("ROZDZIAL");
    const QString pole = f->fieldName();
    if (!kody.contains(pole) || ds->fieldByName(pole).asString().trimmed().isEmpty())
        return;
    // A code in the dictionary is written with its leading zeros; one that is
    // not there is told and its lookup dropped down over the cell.
    const WyborKlasyfikacji w = m_kontrola->UstawKlasyfikacjeKolumny(ds, pole, kolumna, false, QString(s->klasyfikacja));
    if (!w.pokazListe)
        return;
    siatka->setCurrentIndex(siatka->dataModel()->index(qMax(siatka->dataModel()->currentRow(), 0), kolumna));
    siatka->setFocus();
    Lookup(siatka);
}

void TfrmInpRb3x::zapiszPoLiscie()
{
    db::DataGrid *g = m_lookupSiatka;
    db::DataSet *ds = g && g->dataSource() ? g->dataSource()->dataSet() : nullptr;
    if (!PostPoLiscie || !ds || !ds->isEditing() || !MozeEdytowac())
        return;
    QString blad;
    bool odrzucony = false;
    try {
        uRTUtilsJB::ZapiszRekord(ds, true, false);
    } catch (const EAbort &) {
        // The check told why; a row it dropped (no paragraph yet) is no failure.
        odrzucony = ds->isEditing();
    } catch (const Exception &e) {
        blad = e.message();
        odrzucony = true;
    } catch (const std::exception &e) {
        blad = QString::fromLocal8Bit(e.what());
        odrzucony = true;
    }
    if (!blad.isEmpty() && g->onError)
        g->onError(blad);
    if (!odrzucony || !g->dataModel())
        return;
    // Refused: the cursor on the fourth digit where the grid shows it, else on the paragraph.
    db::DataSetModel *m = g->dataModel();
    int kolumna = m->columnOf(QStringLiteral("PAR4"));
    if (kolumna < 0 || g->isColumnHidden(kolumna))
        kolumna = m->columnOf(QStringLiteral("PAR"));
    if (kolumna >= 0)
        g->setCurrentIndex(m->index(qMax(m->currentRow(), 0), kolumna));
    g->setFocus();
}

bool TfrmInpRb3x::enterWSiatce(db::DataGrid *siatka)
{
    // Enter on the last value cell of a tab's last row opens the next tab.
    db::DataSetModel *m = siatka->dataModel();
    db::DataSet *ds = siatka->dataSource() ? siatka->dataSource()->dataSet() : nullptr;
    if (!m || !ds)
        return false;
    const SekcjaRb3x *s = m_uklad.Sekcja(ds->objectName());
    const int z = s ? m_uklad.ZakladkaTabeli(s->tabela) : -1;
    // The row above a control row: Enter on its last value cell moves into the control number's edit.
    if (s && s->rodzaj == RodzajSekcji::Stale && EnterDoKontrolnej && !siatka->readOnly()) {
        const int nastepny = ds->recNo();   // 0-based index of the next row
        const db::Field *f = m->field(siatka->currentIndex().column());
        if (nastepny < s->wiersze.size() && s->wiersze.at(nastepny).kontrolny() && f
            && f->fieldName() == s->kolumny.last().pole) {
            QLineEdit *e = s->wiersze.at(nastepny).kod == QLatin1String("H") ? editH : editN;
            if (ds->isEditing() && !siatka->commitEditor())
                return true;
            KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAKeyPress", [ds] {
                if (ds->isEditing())
                    ds->post();
            });
            if (e->isVisible()) {
                e->setFocus();
                e->selectAll();
                return true;
            }
        }
    }
    if (z < 0 || m_uklad.zakladki.at(z).sekcje.last().tabela != s->tabela)
        return false;
    const db::Field *f = m->field(siatka->currentIndex().column());
    const QString ostatnia = s->kolumny.last().pole;
    const bool ostatniWiersz = ds->recNo() >= ds->recordCount();
    const bool zKazdejKolumny =
        siatka->readOnly() && (EnterZTylkoDoOdczytu.isEmpty() || EnterZTylkoDoOdczytu.contains(s->tabela));
    if (!ostatniWiersz || (!zKazdejKolumny && !(f && f->fieldName() == ostatnia)))
        return false;
    if (ds->isEditing() && !siatka->commitEditor())
        return true;
    KontrolkiFormularza::Wykonaj("TfrmInpRb3x.GridAKeyPress", [ds] {
        if (ds->isEditing())
            ds->post();
    });
    nastepnaZakladka();
    return true;
}

void TfrmInpRb3x::nastepnaZakladka()
{
    PCtrl->setCurrentIndex((PCtrl->currentIndex() + 1) % PCtrl->count());
}

// ---- the frame's hooks ----------------------------------------------------------------------------

void TfrmInpRb3x::ZatwierdzEdycje(bool)
{
    for (const SekcjaRb3x *s : m_uklad.Sekcje()) {
        db::DataGrid *g = m_siatki.value(s->tabela);
        if (!g->commitEditor())
            throw EAbort();
        db::MemTable *t = m_tabele.value(s->tabela);
        if (!t->isEditing())
            continue;
        try {
            uRTUtilsJB::ZapiszRekord(t, true, true);
        } catch (const EAbort &) {
            // A new row left without its paragraph is dropped by the check:
            // nothing of it is lost and the save goes on.
            if (t->isEditing())
                throw;
        }
    }
}

void TfrmInpRb3x::PrzedZapisem()
{
    if (!Sterownik().Uprawnienia.Edytowalny || Sterownik().ZBufora)
        return;
    PrzepiszDoZrodla();
    // The header keeps the AutoSum switch ("T" on, "N" off).
    db::MemTable *n = m_modul->MemSprawozd;
    db::Field *f = n && n->active() && !n->isEmpty() ? n->findField(QStringLiteral("AUTOSUM")) : nullptr;
    const QString wartosc = AutoSum ? QStringLiteral("T") : QStringLiteral("N");
    if (f && f->asString() != wartosc) {
        const bool ro = n->readOnly();
        n->setReadOnly(false);
        if (!n->isEditing())
            n->edit();
        f->setValue(wartosc);
        n->post();
        n->setReadOnly(ro);
    }
}

QString TfrmInpRb3x::SumyDoZapisu()
{
    // The totals follow the rows' last amounts (one typed and not left yet among them).
    if (!AutoSum || !MozeEdytowac() || !Sterownik().Uprawnienia.Edytowalny || Sterownik().ZBufora)
        return {};
    return Przelicz({}, true, true);
}

void TfrmInpRb3x::SprawdzPrzedZapisem()
{
    if (Sterownik().WersjaOtwarta() && !m_kontrola->SprawdzKompletnoscPozycji(m_uklad.typ, m_zrodlo))
        throw EAbort();
}

void TfrmInpRb3x::BezZdarzen(const std::function<void()> &akcja)
{
    Wstrzymanie w(m_zdarzenia, false);
    akcja();
}

void TfrmInpRb3x::PoWczytaniu()
{
    Wypelnij();
    Sterownik().OdswiezStan();
}

void TfrmInpRb3x::PoKorekcie()
{
    TFrmInpJB::PoKorekcie();
    if (Skladnik && Zbiorowe().otworzZbiorcze)
        Zbiorowe().otworzZbiorcze(IVAL4);
    Wypelnij();
}

void TfrmInpRb3x::PoUsunieciu()
{
    TFrmInpJB::PoUsunieciu();
    if (Skladnik && Zbiorowe().otworzZbiorcze)
        Zbiorowe().otworzZbiorcze(IVAL4);
    Wypelnij();
}

bool TfrmInpRb3x::MoznaZatwierdzic()
{
    if (!Zbiorcze || ZbiorczeJakZwykle)
        return true;
    if (Zbiorowe().skladnikiZatwierdzone && !Zbiorowe().skladnikiZatwierdzone(m_podtyp)) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    QStringLiteral("Nie można zamknąć sprawozdania sumarycznego jeżeli są otwate \r\n"
                                                   "sprawozdania będące jego składnikami"),
                                    ui::Button::Ok);
        return false;
    }
    if (Sterownik().WersjaOtwarta() && Zbiorowe().sumujZbiorcze
        && ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Sprawozdanie sumaryczne - czy przeliczyć?"),
                                       ui::Button::Yes | ui::Button::No)
               == ui::Button::Yes)
        Przelicz_Zbiorcze(true);
    return true;
}

void TfrmInpRb3x::Zatwierdzanie(const std::function<void()> &akcja)
{
    // A collective report is written by the approval as its recount left it.
    Wstrzymanie w(Zbiorcze, false);
    akcja();
}

void TfrmInpRb3x::WstrzymajKontrolki()
{
    TFrmInpJB::WstrzymajKontrolki();
    m_zrodlo->disableControls();
}

void TfrmInpRb3x::WznowKontrolki()
{
    m_zrodlo->enableControls();
    TFrmInpJB::WznowKontrolki();
}

// ---- collective and group reports ----------------------------------------------------------------

void TfrmInpRb3x::wezZbiorcze(db::DataSet *zbior)
{
    if (!zbior)
        return;
    // The summed rows shown and recomputed as an open report would be.
    {
        Wstrzymanie z(Zbiorcze, false);
        Wypelnij(zbior);
        const bool autoSum = AutoSum;
        AutoSum = true;
        Przelicz(m_uklad.grupyZbiorcze, true);
        AutoSum = autoSum;
    }
    Sterownik().UstawZmieniony(true);
}

void TfrmInpRb3x::Przelicz_Zbiorcze(bool zapisz)
{
    if (!Zbiorowe().sumujZbiorcze || !Sterownik().WersjaOtwarta())
        return;
    ZatwierdzEdycje(false);
    db::DataSet *zbior = nullptr;
    {
        ui::BusyCursor kursor;
        zbior = Zbiorowe().sumujZbiorcze(m_uklad.typ, m_podtyp);
    }
    wezZbiorcze(zbior);
    if (zapisz) {
        Wstrzymanie z(Zbiorcze, false);
        Sterownik().ZapiszWszystko();
    }
    // Without saving, the recounted rows are stored only when the report is
    // saved for another reason.
    if (ZbiorczeJakZwykle && zbior)
        Sterownik().UstawZmieniony(false);
}

void TfrmInpRb3x::SumaGrupy()
{
    if (!Zbiorowe().sumujGrupe)
        return;
    db::DataSet *zbior = nullptr;
    {
        ui::BusyCursor kursor;
        zbior = Zbiorowe().sumujGrupe(m_uklad.typ);
    }
    wezZbiorcze(zbior);
}

// ---- printing -----------------------------------------------------------------------------------------

QString TfrmInpRb3x::SzablonWydruku(int wariant) const
{
    const QString baza = QStringLiteral("jb_frSpr") + m_uklad.typ;
    return baza + (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TfrmInpRb3x::PlikWydruku(const QString &szablon, const QString &rok, const QString &okres) const
{
    // The version the database's template versions name for the period's end;
    // none there: the type's own version of the template (its name with a
    // suffix) whose period covers that day, if it declares one.
    if (!WersjeSzablonow)
        return szablon;
    const QString plik = SzablonyWydrukow::PlikSzablonu(szablon, rok, okres);
    if (plik.compare(szablon, Qt::CaseInsensitive) != 0)
        return plik;
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(m_uklad.typ);
    if (!opis || !koniec.isValid())
        return plik;
    const QString przedrostek = szablon.chopped(4) + QLatin1Char('_');
    for (const SzablonTypu &s : opis->szablony)
        if (s.plik.startsWith(przedrostek, Qt::CaseInsensitive) && s.do_.isValid() && koniec <= s.do_
            && (!s.od.isValid() || s.od <= koniec))
            return s.plik;
    return plik;
}

void TfrmInpRb3x::BtnViewClick()
{
    DrukujSprawozdanie(0);
}

void TfrmInpRb3x::DrukujSprawozdanie(int wariant)
{
    const KontekstSesji k = m_modul->Kontekst();
    // The 2009 printout: the template in its version for the end of 2009.
    const bool wersja2009 = wariant == 2;
    const QString rok = wersja2009 ? QStringLiteral("09") : k.ROK;
    const QString okres = wersja2009 ? QStringLiteral("4") : k.OKRES;
    if (!frReport1.WczytajWydruk(PlikWydruku(SzablonWydruku(wariant), rok, okres)))
        return;
    if (AdresatDomyslny(true) != 1)
        return;
    // Saved, controls held, PrzygotujWydruk and UruchomWydruk: the frame's print action.
    DrukPodgladAkcja();
}

void TfrmInpRb3x::PrzygotujWydruk()
{
    TdtmDrukJB *druk = Sesja().ModulDruku();
    if (!druk || !m_modul->MemSprawozd->active() || m_modul->MemSprawozd->isEmpty())
        return;
    const int IDSPRAW = m_modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    // The section tables of the other form (and of the rows a period adds or
    // drops) stand empty: the template's hidden pages read them too.
    const QString kod = m_uklad.typ;
    for (const bool wzor : {false, true})
        for (const bool od2014 : {false, true})
            for (const SekcjaRB3x &s : SekcjeRB3x(kod, wzor, od2014))
                frReport1.Silnik.ustawZbior(s.nazwaTabeli(kod),
                                            druk::ZbiorDanych({QStringLiteral("KOD"), QStringLiteral("PAR"),
                                                               QStringLiteral("PAR4"), QStringLiteral("R1"),
                                                               QStringLiteral("R4"), QStringLiteral("R5")}));
    PrzygotujWydrukRB3x(*druk, frReport1, kod, IDSPRAW, m_uklad.okres.wzor2005, m_uklad.okres.od2014);
    druk::ZbiorDanych okres({QStringLiteral("WZOR2005"), QStringLiteral("OD2014"), QStringLiteral("OD2018"),
                             QStringLiteral("OD2017_12")});
    okres.dodajWiersz({m_uklad.okres.wzor2005, m_uklad.okres.od2014, m_uklad.okres.od2018, m_uklad.okres.od2017_12});
    frReport1.Silnik.ustawZbior(QStringLiteral("frOkres"), okres);
    frReport1.Silnik.ustawZbior(QStringLiteral("frDBDataSet1"), dmDrukJB::ZbiorRekordu(*m_modul->MemSprawozd));
    druk::ZbiorDanych plan({QStringLiteral("VAL1"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")});
    plan.dodajWiersz({m_plan.VAL1, m_plan.DZIAL, m_plan.ROZDZIAL});
    frReport1.Silnik.ustawZbior(QStringLiteral("frPlan"), plan);
    for (int strona : UkryteStrony())
        frReport1.Silnik.szablon().ustawWidocznoscStrony(strona, false);
}

// ---- the worksheet ------------------------------------------------------------------------------------

void TfrmInpRb3x::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa)
{
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 5);
    xlsx.ColsFromWidths({5, 5, 60, 20, 20, 20});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    // The rows as last filled or saved: the module's rows of the type.
    const db::MemTable &z = *m_zrodlo;
    const auto wartosc = [&z](int i, const char *pole) {
        const db::Field *f = z.findField(QString::fromLatin1(pole));
        return f ? z.rowValue(i, f->index()) : QVariant();
    };
    const auto wiersz = [&](int i, const QString &opis, bool par4) {
        xlsx.BeginRow();
        xlsx.AddStringCell(wartosc(i, "KOD").toString());
        xlsx.SkipCell();
        xlsx.AddStringCell(wartosc(i, "PAR").toString());
        xlsx.SkipCell();
        xlsx.AddStringCell(par4 ? wartosc(i, "PAR4").toString() : opis);
        xlsx.SkipCell();
        xlsx.AddStyledNumberCell(kwota, wartosc(i, "R1").toDouble());
        xlsx.SkipCell();
        xlsx.AddStyledNumberCell(kwota, wartosc(i, "R4").toDouble());
        xlsx.SkipCell();
        xlsx.EndRow();
    };
    for (const ZakladkaRb3x &zak : m_uklad.zakladki + m_uklad.zakladkiTylkoXlsx) {
        if (zak.tytulXlsx.isEmpty())
            continue;
        xlsx.BeginRow();
        xlsx.AddStringCell(zak.tytulXlsx);
        xlsx.SkipCell();
        xlsx.EndRow();
        // The header of the tab's first grid, without the remark marker.
        xlsx.BeginRow();
        for (const KolumnaRb3x &k : zak.sekcje.first().kolumny)
            if (k.pole != QLatin1String("R5")) {
                xlsx.AddStringCell(k.tytul);
                xlsx.SkipCell();
            }
        xlsx.EndRow();
        for (const SekcjaRb3x &s : zak.sekcje) {
            if (s.rodzaj == RodzajSekcji::Paragrafy) {
                for (int i = 0; i < z.recordCount(); ++i)
                    if (s.Paragrafowy(wartosc(i, "KOD").toString(), wartosc(i, "PAR").toString()))
                        wiersz(i, QString(), s.xlsxPar4);
            } else if (s.rodzaj == RodzajSekcji::Stale) {
                for (const WierszRb3x &f : s.wiersze)
                    for (int i = 0; i < z.recordCount(); ++i)
                        if (wartosc(i, "KOD").toString() == f.kod && f.pasuje(wartosc(i, "PAR").toString())) {
                            wiersz(i, QString(), false);
                            break;
                        }
            } else {
                // Every row of each letter of the section, letter by letter in the layout's order.
                QStringList litery;
                for (const WierszRb3x &f : s.wiersze)
                    if (!litery.contains(f.kod))
                        litery << f.kod;
                for (const QString &l : litery)
                    for (int i = 0; i < z.recordCount(); ++i)
                        if (wartosc(i, "KOD").toString() == l)
                            wiersz(i, OpisPozycji(l, wartosc(i, "PAR").toString()), false);
            }
        }
    }
    xlsx.EndSheet();
}

QString TfrmInpRb3x::EksportXlsxRb3x()
{
    // Every unit with a plan row of the type of the same section and chapter, in unit order.
    db::Database *baza = m_modul->BazaSlownikow();
    if (!baza)
        return {};
    Sterownik().ZapiszWszystko();
    const KontekstSesji k = m_modul->Kontekst();
    EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(*m_modul, m_uklad.typ);
    j.arkusz = [this](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &) { EksportXlsxArkusz(xlsx, nazwa); };
    db::Statement st(*baza, QStringLiteral("SELECT p.ID_JB, p.PODTYP FROM JBOBS j JOIN JBSPRAWPLAN p ON j.OKRES = p.KWARTAL AND "
                                           "j.ROK = p.ROK AND j.ID_JB = p.ID_JB WHERE p.TYPSPR = :TYPSPR AND j.ROK = :ROK AND "
                                           "j.OKRES = :OKRES AND p.DZIAL = :DZIAL AND p.ROZDZIAL = :ROZDZIAL ORDER BY p.ID_JB"));
    st.bind(QStringLiteral("TYPSPR"), m_uklad.typ);
    st.bind(QStringLiteral("ROK"), k.ROK);
    st.bind(QStringLiteral("OKRES"), k.OKRES);
    st.bind(QStringLiteral("DZIAL"), m_plan.DZIAL);
    st.bind(QStringLiteral("ROZDZIAL"), m_plan.ROZDZIAL);
    const auto wiersze = st.exec().rows();
    TEksportXlsx xlsx;
    xlsx.Begin(SzablonXlsx, QCoreApplication::applicationDirPath() + QLatin1Char('/') + m_uklad.typ + k.ROK);
    QString plik;
    try {
        for (const auto &w : wiersze)
            EksportXlsxSprawozdania::EksportXlsxJednostki(xlsx, w.value(0).toInt(), j, w.value(1).toInt());
    } catch (...) {
        if (j.przywroc)
            j.przywroc();
        xlsx.Finish();
        throw;
    }
    if (j.przywroc)
        j.przywroc();
    plik = xlsx.Finish();
    Wypelnij();
    Sterownik().OdswiezStan();
    return plik;
}

// ---- the opener ---------------------------------------------------------------------------------------

namespace OtwarcieRb3x {

std::function<KontekstSesji()> &Kontekst()
{
    static std::function<KontekstSesji()> k;
    return k;
}

void Otworz(const QString &typ, bool zBufora, int podtyp, int bufId, const Utworz &utworz, const char *kontekst)
{
    try {
        OtwarcieFormularza::Parametry p;
        p.typ = typ;
        p.zBufora = zBufora;
        p.idBufora = bufId;
        p.podtyp = podtyp;
        p.kontekst = Kontekst() ? Kontekst()() : KontekstSesjiProgramu();
        p.utworz = [zBufora, utworz](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
            std::unique_ptr<TfrmInpRb3x> forma = utworz(sesja);
            // None: the member refused the report (its message told why).
            if (!forma)
                return nullptr;
            forma->Sterownik().ZBufora = zBufora;
            forma->Sterownik().Uprawnienia = forma->Sterownik().UstalUprawnienia();
            return forma;
        };
        OtwarcieFormularza::Otworz(p);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

} // namespace OtwarcieRb3x
