#include "core/ui/PokazModalnie.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <algorithm>
#include <QScreen>
#include <utility>

namespace {

PokazywanieModalne &zastepstwo()
{
    static PokazywanieModalne f;
    return f;
}

} // namespace

void DopasujDoEkranu(QWidget &okno)
{
    QScreen *ekran = okno.screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect dostepne = ekran->availableGeometry();
    // The frame and title bar the window manager adds around the window.
    constexpr int ramka = 8, pasekTytulu = 32;
    const QSize najwiecej(dostepne.width() - 2 * ramka, dostepne.height() - pasekTytulu - ramka);
    okno.ensurePolished();
    // The size it will open at: its own or its natural one, at least what its layout needs.
    QSize rozmiar = (okno.testAttribute(Qt::WA_Resized) ? okno.size() : okno.sizeHint())
                        .expandedTo(okno.minimumSizeHint())
                        .expandedTo(okno.minimumSize());
    // Wide enough for its title: the text in the title bar's bold font, the
    // icon and the buttons beside it.
    if (!okno.windowTitle().isEmpty()) {
        QFont pogrubiona = okno.font();
        pogrubiona.setBold(true);
        const int tytul = QFontMetrics(pogrubiona).horizontalAdvance(okno.windowTitle()) + 120;
        if (tytul > rozmiar.width() && rozmiar.width() < najwiecej.width() && okno.maximumWidth() > rozmiar.width()) {
            rozmiar.setWidth(std::min({tytul, najwiecej.width(), okno.maximumWidth()}));
            okno.resize(rozmiar.width(), okno.testAttribute(Qt::WA_Resized) ? okno.height() : rozmiar.height());
        }
    }
    if (rozmiar.width() <= najwiecej.width() && rozmiar.height() <= najwiecej.height())
        return;
    rozmiar = rozmiar.boundedTo(najwiecej);
    // The layout may not ask for more than the screen.
    if (QLayout *uklad = okno.layout())
        uklad->setSizeConstraint(QLayout::SetNoConstraint);
    okno.setMinimumSize(okno.minimumSizeHint().expandedTo(okno.minimumSize()).boundedTo(najwiecej));
    okno.resize(rozmiar);
    const int x = std::max(dostepne.left(), std::min(okno.x(), dostepne.left() + dostepne.width() - ramka - rozmiar.width()));
    const int y = std::max(dostepne.top(),
                           std::min(okno.y(), dostepne.top() + dostepne.height() - pasekTytulu - ramka - rozmiar.height()));
    okno.move(x, y);
}

int PokazModalnie(QDialog &okno)
{
    DopasujDoEkranu(okno);
    if (const PokazywanieModalne f = zastepstwo())
        return f(okno);
    return okno.exec();
}

PokazywanieModalne UstawPokazywanieModalne(PokazywanieModalne pokaz)
{
    return std::exchange(zastepstwo(), std::move(pokaz));
}
