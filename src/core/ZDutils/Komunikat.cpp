#include "core/ZDutils/Komunikat.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

namespace ZDutils {

namespace {

using ui::Button;
using ui::DialogKind;
namespace F = KomunikatFlaga;
namespace W = KomunikatWynik;

// The message-box style word: the sum of the icon code and of the codes of the
// set bits, with the codes of the classic message-box API. Building the sum
// (and not a set of choices) is what makes, say, Yes/No + OK/Cancel (4 + 1)
// come out as Retry/Cancel (5).
struct Styl {
    QString tytul;
    quint32 slowo = 0;
};

Styl stylKomunikatu(quint32 flags)
{
    Styl styl;
    if (flags & F::Ostrzezenie) {
        styl = {QStringLiteral("OSTRZEŻENIE"), 0x30};
    } else if (flags & F::Blad) {
        styl = {QStringLiteral("BŁĄD"), 0x10};
    } else if (flags & F::Informacja) {
        styl = {QStringLiteral("INFORMACJA"), 0x40};
    } else if (flags & F::Potwierdzenie) {
        styl = {QStringLiteral("POTWIERDZENIE"), 0x20};
    } else {
        styl = {ui::applicationTitle(), 0x80};   // user icon style: no standard icon
    }
    static constexpr struct { quint32 bit; quint32 kod; } skladniki[] = {
        {F::Ok, 0x0}, {F::TakNie, 0x4}, {F::OkAnuluj, 0x1}, {F::TakNieAnuluj, 0x3},
        {F::PonowAnuluj, 0x5}, {F::PrzerwijPonowIgnoruj, 0x2},
        {F::Domyslny1, 0x0}, {F::Domyslny2, 0x100}, {F::Domyslny3, 0x200}, {F::Domyslny4, 0x300},
        {F::ModalnySystemowo, 0x1000}, {F::ModalnyAplikacji, 0x0}, {F::ModalnyZadania, 0x2000},
        {F::NaWierzchu, 0x40000},
    };
    for (const auto &s : skladniki)
        if (flags & s.bit)
            styl.slowo += s.kod;
    return styl;
}

// The message box a style word describes. Button codes above 6 describe no
// box: the box cannot be shown (nullopt).
std::optional<ui::MessageRequest> opisSkrzynki(const Styl &styl)
{
    ui::MessageRequest r;
    r.caption = styl.tytul;
    switch (styl.slowo & 0xF0) {
    case 0x10: r.icon = ui::Icon::Error; break;
    case 0x20: r.icon = ui::Icon::Question; break;
    case 0x30: r.icon = ui::Icon::Warning; break;
    case 0x40: r.icon = ui::Icon::Information; break;
    default: r.icon = ui::Icon::None; break;
    }
    switch (styl.slowo & 0xF) {
    case 0: r.buttons = {Button::Ok}; break;
    case 1: r.buttons = {Button::Ok, Button::Cancel}; break;
    case 2: r.buttons = {Button::Abort, Button::Retry, Button::Ignore}; break;
    case 3: r.buttons = {Button::Yes, Button::No, Button::Cancel}; break;
    case 4: r.buttons = {Button::Yes, Button::No}; break;
    case 5: r.buttons = {Button::Retry, Button::Cancel}; break;
    case 6: r.buttons = {Button::Cancel, Button::TryAgain, Button::Continue}; break;
    default: return std::nullopt;
    }
    // A default beyond the buttons falls back to the first one.
    const int domyslny = int((styl.slowo & 0xF00) >> 8);
    r.defaultButton = r.buttons.value(domyslny, r.buttons.first());
    // Esc answers Cancel where there is one; a lone OK answers OK.
    if (r.buttons.contains(Button::Cancel))
        r.escapeButton = Button::Cancel;
    else if (r.buttons == QList<Button>{Button::Ok})
        r.escapeButton = Button::Ok;
    if (styl.slowo & 0x1000)
        r.modality = ui::Modality::System;
    else if (styl.slowo & 0x2000)
        r.modality = ui::Modality::Task;
    r.stayOnTop = (styl.slowo & 0x40000) != 0 || r.modality == ui::Modality::System;
    return r;
}

quint32 wynikSkrzynki(Button b)
{
    switch (b) {
    case Button::Ok: return W::Ok;
    case Button::Cancel: return W::Anuluj;
    case Button::Abort: return W::Przerwij;
    case Button::Retry: return W::Ponow;
    case Button::Ignore: return W::Ignoruj;
    case Button::Yes: return W::Tak;
    case Button::No: return W::Nie;
    default: break;
    }
    return W::Brak;
}

quint32 komunikatWSkrzynce(const QString &text, quint32 flags)
{
    const Styl styl = stylKomunikatu(flags);
    if (flags & F::Sygnal)
        Sygnal();
    std::optional<ui::MessageRequest> r = opisSkrzynki(styl);
    if (!r)
        return W::Brak;
    r->text = text;
    return wynikSkrzynki(ui::dialogs().messageBox(*r));
}

quint32 komunikatWDialogu(const QString &text, quint32 flags)
{
    DialogKind rodzaj = DialogKind::Custom;
    if (flags & F::Ostrzezenie)
        rodzaj = DialogKind::Warning;
    else if (flags & F::Blad)
        rodzaj = DialogKind::Error;
    else if (flags & F::Informacja)
        rodzaj = DialogKind::Information;
    else if (flags & F::Potwierdzenie)
        rodzaj = DialogKind::Confirmation;

    ui::Buttons przyciski;
    if (flags & F::Ok)
        przyciski |= Button::Ok;
    if (flags & F::TakNie)
        przyciski |= Button::Yes | Button::No;
    if (flags & F::OkAnuluj)
        przyciski |= Button::Ok | Button::Cancel;
    if (flags & F::TakNieAnuluj)
        przyciski |= Button::Yes | Button::No | Button::Cancel;
    if (flags & F::PonowAnuluj)
        przyciski |= Button::Retry | Button::Cancel;
    if (flags & F::PrzerwijPonowIgnoruj)
        przyciski |= Button::Abort | Button::Retry | Button::Ignore;
    if (!przyciski)
        przyciski = Button::Ok;

    if (flags & F::Sygnal)
        Sygnal();
    const Button b = ui::dialogs().messageDialog(rodzaj, text, przyciski);
    // Closing the dialog without a button counts as Cancel.
    return b == Button::NoButton ? W::Anuluj : wynikSkrzynki(b);
}

} // namespace

quint32 KomunikatX(const QString &text, quint32 flags)
{
    if (ui::mainWindowVisible())
        return komunikatWSkrzynce(text, flags);
    return komunikatWDialogu(text, flags);
}

void Sygnal() { ui::dialogs().beep(); }

} // namespace ZDutils
