/*
 * Asks the user how to settle a difference between the data folder recorded in the database and
 * the one set on this computer. PokazOstrzezenie builds the dialog on the stack, runs it through
 * PokazModalnie and translates the integer result into WyborPolozeniaBazy, so its callers need no
 * dialog codes. The dialog changes no setting itself: each button just ends it with its own Wynik
 * code.
 */
#include "shell/NetWarning.h"

#include "core/ui/PokazModalnie.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Works on its own copy of the text, so the caller's string is untouched. Only the pair \r\n
// becomes \n; a lone \n passes through.
QString naLinieOstrzezeniaSieci(QString t)
{
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QLabel *etykieta(const QString &tekst, QWidget *rodzic, bool pogrubiona = false)
{
    auto *e = new QLabel(naLinieOstrzezeniaSieci(tekst), rodzic);
    e->setWordWrap(true);
    if (pogrubiona) {
        // The label's font is changed on a copy and set again, because font() gives read-only
        // access.
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    return e;
}

} // namespace

TfrmNetWarning::TfrmNetWarning(const QString &folderBazy, const QString &folderKomputera, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNetWarning"));
    setWindowTitle(QStringLiteral("!! BŁĄD USTAWIEŃ W DOSTĘPIE PRZEZ SIEĆ KOMPUTEROWĄ !!"));
    auto *l = new QGridLayout(this);
    // Next free grid row. A label spanning both columns advances it at once; in a caption and
    // value pair the caption uses w as it is and the value advances it, which keeps the two side
    // by side.
    int w = 0;
    l->addWidget(etykieta(QStringLiteral("Do poprawnej pracy programu w sieci komputerowej potrzebne są \r\njednolite ustawienia "
                                         "scieżek dostępu do danych. Ustawienia dla \r\ntego komputera różnią się od informacji "
                                         "zapisanych przez inne\r\nkomputery w bazie danych programu."),
                          this),
                 w++, 0, 1, 2);
    l->addWidget(etykieta(QStringLiteral("Informacja o bazie danych:"), this, true), w++, 0, 1, 2);
    l->addWidget(etykieta(QStringLiteral("W bazie danych:"), this), w, 0);
    lblDBInDB = etykieta(folderBazy, this, true);
    lblDBInDB->setObjectName(QStringLiteral("lblDBInDB"));
    l->addWidget(lblDBInDB, w++, 1);
    l->addWidget(etykieta(QStringLiteral("W tym komputerze:"), this), w, 0);
    lblDBInComp = etykieta(folderKomputera, this, true);
    lblDBInComp->setObjectName(QStringLiteral("lblDBInComp"));
    l->addWidget(lblDBInComp, w++, 1);
    l->addWidget(etykieta(QStringLiteral("UWAGA!!"), this, true), w++, 0, 1, 2);
    l->addWidget(etykieta(QStringLiteral("PRZECZYTAJ UWAŻNIE I ZDECYDUJ!"), this, true), w++, 0, 1, 2);
    l->addWidget(etykieta(QStringLiteral(
                              "Dane w bazie i w twoim komputerze muszą być uzgodnione. Właściwe ustawienia powinien określić "
                              "administrator systemu Marvesa, ewentualnie w porozumieniu z administratorem sieci komputerowej. "
                              "\r\nMożesz ujednolicić ustawienia ustawiając informacje dla swojego komputera jak w bazie danych "
                              "(UWAGA! Ustawienia te mogą być niepoprawne dla twojego komputera). Możesz wpisać swoje ustawienia "
                              "do bazy danych (UWAGA! Możesz zablokować dostęp do bazy innym użytkownikom). Jeśli nie jesteś "
                              "administratorem lub nie możesz w tej chwili określić poprawnych ustawień kliknij przycisk "
                              "'Zakończ program'."),
                          this),
                 w++, 0, 1, 2);

    // Created without a parent: addLayout below hands it to the grid, while the buttons already
    // belong to the dialog.
    auto *przyciski = new QHBoxLayout;
    auto *jakWBazie = new QPushButton(QStringLiteral("Ustaw jak w bazie danych"), this);
    jakWBazie->setObjectName(QStringLiteral("btnJakWBazie"));
    jakWBazie->setDefault(true);
    auto *zakoncz = new QPushButton(QStringLiteral("Zakończ program"), this);
    zakoncz->setObjectName(QStringLiteral("btnZakoncz"));
    auto *wBazie = new QPushButton(QStringLiteral("Ustaw w bazie jak w komputerze"), this);
    wBazie->setObjectName(QStringLiteral("btnWBazie"));
    // done() closes the dialog with the given code. Codes 10 to 12 stay clear of QDialog's own
    // Rejected (0) and Accepted (1), so the switch in PokazOstrzezenie can tell them apart.
    connect(jakWBazie, &QPushButton::clicked, this, [this] { done(UstawJakWBazie); });
    connect(zakoncz, &QPushButton::clicked, this, [this] { done(ZakonczProgram); });
    connect(wBazie, &QPushButton::clicked, this, [this] { done(UstawWBazieJakWKomputerze); });
    przyciski->addWidget(jakWBazie);
    przyciski->addWidget(zakoncz);
    przyciski->addWidget(wBazie);
    // By now w is 7: the text and heading took rows 0 and 1, the folder pairs 2 and 3, the labels
    // after them 4 to 6.
    l->addLayout(przyciski, w, 0, 1, 2);
    setMinimumWidth(560);
}

namespace NetWarning {

WyborPolozeniaBazy PokazOstrzezenie(const QString &folderBazy, const QString &folderKomputera)
{
    TfrmNetWarning okno(folderBazy, folderKomputera);
    switch (PokazModalnie(okno)) {
    case TfrmNetWarning::UstawJakWBazie: return WyborPolozeniaBazy::UstawJakWBazie;
    case TfrmNetWarning::UstawWBazieJakWKomputerze: return WyborPolozeniaBazy::UstawWBazieJakWKomputerze;
    // Esc presses "Zakończ program", the dialog's cancel button.
    case TfrmNetWarning::ZakonczProgram:
    case QDialog::Rejected: return WyborPolozeniaBazy::ZakonczProgram;
    // A code outside those above, for instance 1 for Accepted, counts as no decision.
    default: return WyborPolozeniaBazy::Zamknieto;
    }
}

} // namespace NetWarning
