/*
 * Builds the small controls that report forms share and wires their clicks to actions supplied by
 * the form. The export and navigator clicks run through Wykonaj, so an exception from an action is
 * dealt with there instead of escaping into Qt's event loop. The widgets belong to the parent
 * passed in, and the form keeps plain pointers to them. The version panel is built hidden and
 * without data; its columns are named and chosen by a separate call, which needs the grid to have
 * its model and fields already. The date check works on the header row while it is being edited.
 */
#include "reports/framework/formularz/KontrolkiFormularza.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The versions grid: corrections (WERSJA above 0) in red on yellow.
class KolorowanieWersji : public QStyledItemDelegate {
public:
    KolorowanieWersji(db::DataGrid *siatka) : QStyledItemDelegate(siatka), m_siatka(siatka) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcja, const QModelIndex &indeks) const override
    {
        // The base call comes first because it fills the option from the model and would overwrite
        // colours set before it.
        QStyledItemDelegate::initStyleOption(opcja, indeks);
        db::DataSource *zrodlo = m_siatka->dataSource();
        db::DataSet *dane = zrodlo ? zrodlo->dataSet() : nullptr;
        db::Field *wersja = dane && dane->active() ? dane->findField(QStringLiteral("WERSJA")) : nullptr;
        // The version is read from the row being painted, not from the current one. Version 0, an
        // empty value or a missing field leaves the usual colours.
        if (!wersja || dane->rowValue(indeks.row(), wersja->index()).toInt() <= 0)
            return;
        opcja->palette.setColor(QPalette::Text, Qt::red);
        opcja->palette.setColor(QPalette::HighlightedText, Qt::red);
        // A selected row keeps its highlight background, and only its text turns red.
        if (!(opcja->state & QStyle::State_Selected))
            opcja->backgroundBrush = QColor(Qt::yellow);
    }

private:
    db::DataGrid *m_siatka;
};

} // namespace

namespace KontrolkiFormularza {

// Breaks the text between words so that lines keep within `znakow` characters. With a limit of 10,
// "Ala ma kota" becomes "Ala ma" and "kota", because 6 + 1 + 4 is 11. Runs of spaces shrink to
// one, while existing line breaks and empty lines stay.
QString WLiniach(const QString &tekst, int znakow)
{
    QStringList linie;
    for (const QString &wiersz : QString(tekst).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        QString linia;
        for (const QString &slowo : wiersz.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A word longer than the limit is not cut: it gets a line of its own, and the test for
            // an empty line avoids putting a blank one before it.
            if (!linia.isEmpty() && linia.size() + 1 + slowo.size() > znakow) {
                linie << linia;
                linia.clear();
            }
            linia += (linia.isEmpty() ? QString() : QStringLiteral(" ")) + slowo;
        }
        linie << linia;
    }
    return linie.join(QLatin1Char('\n'));
}

QPushButton *Przycisk(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz)
{
    auto *b = new QPushButton(napis, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setToolTip(podpowiedz);
    // In a dialog a push button is an auto-default one, and Enter could press it while the user is
    // typing in a field.
    b->setAutoDefault(false);
    return b;
}

QToolButton *Szybki(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz)
{
    auto *b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(napis);
    b->setToolTip(podpowiedz);
    return b;
}

// Runs the action and answers whether it finished. EAbort ends it quietly, other standard
// exceptions are reported under the given context, and both give false. Exceptions of other kinds
// pass through to the caller.
bool Wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    try {
        akcja();
        return true;
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
    return false;
}

QToolButton *PrzyciskXlsx(QWidget *rodzic, const QString &klasa, const std::function<void()> &jeden,
                          const std::function<void()> &wszystkie)
{
    QToolButton *b = Szybki(rodzic, "btnXlsx", QStringLiteral("Xlsx"), QStringLiteral("Eksport do formatu xlsx"));
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("XlsxMenu"));
    QAction *doXlsx = menu->addAction(QStringLiteral("Eksport do xlsx"));
    QAction *wszystkich = menu->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    b->setMenu(menu);
    // The context names are kept as byte arrays and captured by value, since Wykonaj takes a bare
    // pointer that must still be valid when the click comes, long after this function has
    // returned.
    const QByteArray kontekstJeden = (klasa + QStringLiteral(".Eksportdoxlsx1Click")).toLatin1();
    const QByteArray kontekstWszystkie = (klasa + QStringLiteral(".Eksportwszystkichsprawozda1Click")).toLatin1();
    // The button's main part and the first menu item share this one handler, so both export the
    // single report under the same context.
    auto eksport = [kontekstJeden, jeden] { Wykonaj(kontekstJeden.constData(), jeden); };
    QObject::connect(b, &QToolButton::clicked, b, eksport);
    QObject::connect(doXlsx, &QAction::triggered, b, eksport);
    QObject::connect(wszystkich, &QAction::triggered, b,
                     [kontekstWszystkie, wszystkie] { Wykonaj(kontekstWszystkie.constData(), wszystkie); });
    return b;
}

QDateEdit *DataSprawozdania(QWidget *rodzic, QLabel *&etykieta)
{
    etykieta = new QLabel(QStringLiteral("Data sprawozdania"), rodzic);
    auto *data = new QDateEdit(rodzic);
    data->setObjectName(QStringLiteral("EdDataS"));
    data->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    data->setCalendarPopup(true);
    data->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    // The label is handed back through the reference so that the form can place it; as a buddy it
    // passes the focus of a shortcut key to the date.
    etykieta->setBuddy(data);
    return data;
}

QToolButton *PrzyciskWersji(QWidget *rodzic)
{
    QToolButton *b = Szybki(rodzic, "BandWybS", QStringLiteral("&Wybierz sprawozdanie"), QString());
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setArrowType(Qt::RightArrow);
    return b;
}

QLabel *EtykietaKorekty(QWidget *rodzic)
{
    auto *l = new QLabel(QStringLiteral("Korekta"), rodzic);
    l->setObjectName(QStringLiteral("LblKor"));
    l->setStyleSheet(QStringLiteral("color: red; background: yellow;"));
    // Starts hidden; the form shows it when the report is a correction.
    l->hide();
    return l;
}

// `zbior` is asked for the data set at each click, not when the bar is built, so the form may
// change the set later. A null or closed set makes the click do nothing.
QFrame *Nawigator(QWidget *rodzic, const QList<PrzyciskNawigatora> &przyciski, const QString &kontekst,
                  const std::function<db::DataSet *()> &zbior, const std::function<void()> &odswiez)
{
    auto *ramka = new QFrame(rodzic);
    ramka->setObjectName(QStringLiteral("DBNavigator1"));
    auto *uklad = new QHBoxLayout(ramka);
    uklad->setContentsMargins(0, 0, 0, 0);
    const QByteArray kontekstKlikniecia = kontekst.toLatin1();
    for (const PrzyciskNawigatora p : przyciski) {
        const struct {
            const char *nazwa;
            const char *napis;
            const char *podpowiedz;
            void (*akcja)(db::DataSet &);
        } opisy[] = {
            {"NavInsert", "+", "Wstaw", [](db::DataSet &d) { d.insert(); }},
            {"NavDelete", "-", "Usuń", [](db::DataSet &d) {
                 // Deletion is the one action that asks first; any answer but Yes leaves the row.
                 if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Usunąć wiersz?"),
                                                 ui::Button::Yes | ui::Button::No)
                     == ui::Button::Yes)
                     d.deleteRecord();
             }},
            {"NavEdit", "\u270e", "Edytuj", [](db::DataSet &d) { d.edit(); }},
            {"NavPost", "\u2714", "Zapisz", [](db::DataSet &d) { d.post(); }},
            {"NavCancel", "\u2716", "Anuluj", [](db::DataSet &d) { d.cancel(); }},
            {"NavRefresh", "\u21bb", "Odśwież", [](db::DataSet &d) { d.refresh(); }},
            {"NavNext", "\u25b6", "Następny", [](db::DataSet &d) { d.next(); }},
        };
        // The enumeration value is used as an index, so the table must keep the order of
        // PrzyciskNawigatora: a new value needs its row at the same place.
        const auto &o = opisy[int(p)];
        QToolButton *b = Szybki(ramka, o.nazwa, QString::fromUtf8(o.napis), QString::fromUtf8(o.podpowiedz));
        // The function pointer is copied because the table lives for one pass of the loop, while
        // the handler is called later.
        const auto akcja = o.akcja;
        // The form's own refresh replaces the plain one and runs without the test for an open data
        // set. An empty function falls back to the table's action.
        if (p == PrzyciskNawigatora::Odswiez && odswiez) {
            QObject::connect(b, &QToolButton::clicked, ramka,
                             [kontekstKlikniecia, odswiez] { Wykonaj(kontekstKlikniecia.constData(), odswiez); });
            uklad->addWidget(b);
            continue;
        }
        QObject::connect(b, &QToolButton::clicked, ramka, [kontekstKlikniecia, zbior, akcja] {
            Wykonaj(kontekstKlikniecia.constData(), [&zbior, akcja] {
                if (db::DataSet *d = zbior(); d && d->active())
                    akcja(*d);
            });
        });
        uklad->addWidget(b);
    }
    return ramka;
}

PanelWersji PanelWyboruWersji(QWidget *rodzic, int wysokosc, const QString &napisTak)
{
    PanelWersji p;
    p.panel = new QFrame(rodzic);
    p.panel->setObjectName(QStringLiteral("PanelWybS"));
    p.panel->setFixedHeight(wysokosc);
    auto *uklad = new QVBoxLayout(p.panel);
    p.siatka = new db::DataGrid(p.panel);
    p.siatka->setObjectName(QStringLiteral("GridWybS"));
    p.siatka->setReadOnly(true);
    p.siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A view does not take ownership of its delegate; this one is freed with the grid because the
    // grid is its parent.
    p.siatka->setItemDelegate(new KolorowanieWersji(p.siatka));
    uklad->addWidget(p.siatka);
    auto *przyciski = new QHBoxLayout;
    p.tak = Przycisk(p.panel, "BtnTak", napisTak, QString());
    p.anuluj = Przycisk(p.panel, "BtnAnuluj", QStringLiteral("Anuluj"), QString());
    przyciski->addStretch();
    przyciski->addWidget(p.tak);
    przyciski->addWidget(p.anuluj);
    uklad->addLayout(przyciski);
    p.panel->hide();
    return p;
}

void KolumnyWersji(db::DataGrid *siatka)
{
    const struct {
        const char *pole;
        const char *napis;
    } kolumny[] = {{"WERSJA", "Nr"},         {"DATAROZP", "Data Rozp."}, {"DATAZAK", "Data Zak."},
                   {"DATAWYSLANIA", "Data Wysł."}, {"STAMP", "Znacznik"},    {"ZDOPIS", "Źr. danych"}};
    db::DataSetModel *model = siatka ? siatka->dataModel() : nullptr;
    // A missing grid or model ends the loop at once, so the call is harmless before the grid is
    // connected.
    for (int k = 0; model && k < model->columnCount(); ++k) {
        db::Field *f = model->field(k);
        bool widoczna = false;
        for (const auto &kol : kolumny)
            if (f && f->fieldName().compare(QLatin1String(kol.pole), Qt::CaseInsensitive) == 0) {
                widoczna = true;
                f->setDisplayLabel(QString::fromUtf8(kol.napis));
            }
        // Columns are matched by field name regardless of letter case. Those not in the table are
        // hidden, and a listed one is shown again if it was hidden.
        siatka->setColumnHidden(k, !widoczna);
    }
}

// Answers an empty text when the date is accepted or the header is not being edited, otherwise the
// refusal already shown to the user.
QString SprawdzDateSprawozdania(db::DataSet *naglowek, const SprawdzenieDaty &sprawdz)
{
    if (!naglowek || !naglowek->isEditing())
        return {};
    QString tekst;
    // The form's own check takes precedence over the general one. Either reports a bad date by
    // filling `tekst`, and leaving it empty means acceptance.
    if (sprawdz)
        sprawdz(naglowek, tekst);
    else
        dmMainJB::SprawdzDateSprawozdania(naglowek, tekst);
    if (tekst.isEmpty())
        return {};
    // The cancel drops the header's whole pending edit, not the date alone. It comes before the
    // message, so the row is no longer being edited while the dialog is open.
    naglowek->cancel();
    const QString odmowa = tekst + QStringLiteral(". Zmiana w dacie anulowana.");
    ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok);
    return odmowa;
}

} // namespace KontrolkiFormularza
