/*
 * Builds the modal login dialog and manages its single instance. PytajUzytkownika creates the
 * dialog on first use, runs it and leaves it alive so that the entered identifier can be read
 * through Formularz; ZwolnijFormularz then deletes it. All three reach the dialog through one
 * static guarded pointer, so asking again without freeing shows the same object.
 */
#include "shell/UserPass.h"

#include "core/ui/PokazModalnie.h"
#include "shell/TloGradientowe.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ScreenCursor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's picture: a padlock.
class TObrazKlodki : public QWidget {
public:
    explicit TObrazKlodki(QWidget *parent) : QWidget(parent) { setFixedSize(56, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x55, 0x5f, 0x6d), 6));
        // Angles are in sixteenths of a degree: 180 degrees from 0 draw the upper half of the
        // ellipse, whose ends at mid-height (y 23) the two lines carry on down into the body.
        p.drawArc(QRect(14, 6, 28, 34), 0, 180 * 16);
        p.drawLine(14, 23, 14, 30);
        p.drawLine(42, 23, 42, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0xa4, 0x1e));
        p.drawRoundedRect(QRect(6, 28, 44, 32), 5, 5);
        p.setBrush(QColor(0x5a, 0x40, 0x08));
        p.drawEllipse(QRect(24, 38, 8, 8));
        p.drawRect(QRect(26, 44, 4, 9));
    }
};

// QPointer turns null when the dialog is destroyed by any route, so the next question creates a
// new one instead of using a stale address.
QPointer<TfrmUserPass> &formularz()
{
    static QPointer<TfrmUserPass> f;
    return f;
}

} // namespace

TfrmUserPass::TfrmUserPass(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUserPass"));
    setWindowTitle(QStringLiteral("Użytkownik i hasło "));
    auto *zewn = new QVBoxLayout(this);
    zewn->setContentsMargins(0, 0, 0, 0);
    // Three whites and a grey put stops at 0, 1/3, 2/3 and 1, so the left two thirds stay white
    // and only the last third darkens.
    auto *tlo = new TTloGradientowe({Qt::white, Qt::white, Qt::white, QColor(0xc0, 0xc0, 0xc0)}, this);
    zewn->addWidget(tlo);
    auto *l = new QGridLayout(tlo);
    l->setContentsMargins(16, 16, 16, 12);
    l->addWidget(new TObrazKlodki(tlo), 0, 0, 3, 1, Qt::AlignTop);
    auto *etykieta = new QLabel(QStringLiteral("Użytkownik:"), tlo);
    l->addWidget(etykieta, 0, 1);
    eUser = new QLineEdit(tlo);
    eUser->setObjectName(QStringLiteral("eUser"));
    eUser->setMaxLength(30);
    etykieta->setBuddy(eUser);
    l->addWidget(eUser, 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Wprowadź identyfikator\r\nużytkownika programu.").replace(QLatin1String("\r\n"), QLatin1String("\n")), tlo),
                 1, 1, 1, 2);
    auto *przyciski = new QDialogButtonBox(tlo);
    QPushButton *ok = przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnAnuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(przyciski, 2, 1, 1, 2);
    eUser->setFocus();
}

namespace UserPass {

bool PytajUzytkownika()
{
    // Remembered so that both the normal path and the catch block can put it back.
    const Qt::CursorShape poprzedni = ui::ScreenCursor::shape();
    bool wynik = false;
    try {
        {
            // Covers only the construction; the scope closes before the arrow is set for the modal
            // dialog.
            ui::BusyCursor kursor;
            if (!formularz())
                formularz() = new TfrmUserPass;
        }
        ui::ScreenCursor::setShape(Qt::ArrowCursor);
        wynik = PokazModalnie(*formularz()) == QDialog::Accepted;
    } catch (...) {
        ui::ScreenCursor::setShape(poprzedni);
        ZDutils::ObsluzBlad(QStringLiteral("UserPass.PytajUzytkownika"),
                            QStringLiteral("Niepowodzenie przy otwarciu formularza z pytaniem o użytkownika i hasło!"), true,
                            QString(), true);
        wynik = false;
    }
    ui::ScreenCursor::setShape(poprzedni);
    return wynik;
}

TfrmUserPass *Formularz()
{
    return formularz();
}

bool ZwolnijFormularz()
{
    try {
        // Deleting null does nothing, so freeing twice, or before any question, also returns true.
        delete formularz().data();
        formularz() = nullptr;
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("UserPass.ZwolnijFormularz"),
                            QStringLiteral("Niepowodzenie przy zwalnianiu zasobów formularza z pytaniem o użytkownika i hasło!"),
                            true, QString(), true);
        return false;
    }
}

} // namespace UserPass
