#include "core/Main.h"

#include "core/Konfiguracja.h"
#include "platform/base/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ScreenCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QMetaObject>

namespace Main {

namespace {

bool g_zatrzymany = false;
bool g_bladWersji = false;

std::function<void(const QString &)> &otwieranieStrony()
{
    static std::function<void(const QString &)> f;
    return f;
}

} // namespace

bool ProgramZatrzymany() { return g_zatrzymany; }

void WyczyscZatrzymanie()
{
    g_zatrzymany = false;
    g_bladWersji = false;
}

bool BladWersjiBazy() { return g_bladWersji; }
void UstawBladWersjiBazy(bool blad) { g_bladWersji = blad; }

void UstawOtwieranieStrony(std::function<void(const QString &)> otworz)
{
    otwieranieStrony() = std::move(otworz);
}

void ZatrzymajProgram(const QString &komunikat)
{
    if (g_zatrzymany)
        throw EAbort();
    // The flag goes up first: whatever the box or the page opening does, a
    // second stop stays silent.
    g_zatrzymany = true;
    ui::ScreenCursor::setShape(Qt::ArrowCursor);
    const QString CR = QStringLiteral("\r");
    if (g_bladWersji) {
        const ui::Button odp = ui::dialogs().messageDialog(
            ui::DialogKind::Warning,
            komunikat + CR + QStringLiteral(" Program zakończy teraz pracę!") + CR + CR
                + QStringLiteral("Czy chcesz sprawdzic dostepne aktualizacje?"),
            ui::Button::Yes | ui::Button::No);
        if (odp == ui::Button::Yes) {
            const QString adres = Konfiguracja().PathActuHTTP;
            if (otwieranieStrony())
                otwieranieStrony()(adres);
            else if (!adres.isEmpty())
                QDesktopServices::openUrl(QUrl::fromUserInput(adres));
        }
    } else {
        ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    komunikat + CR + CR + QStringLiteral(" Program zakończy teraz pracę!"),
                                    ui::Button::Ok);
    }
    // The main window goes without asking anything (it sees the stop flag).
    if (QObject *okno = ui::mainWindowObject())
        QMetaObject::invokeMethod(okno, "close", Qt::DirectConnection);
    // When the message loop already runs it ends; before it, nothing happens
    // and the start never enters it.
    QCoreApplication::exit(1);
    throw EAbort();
}

} // namespace Main
