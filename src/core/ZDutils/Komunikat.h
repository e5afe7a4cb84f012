#pragma once
// The program's message box and its audible signal.
//
// KomunikatX shows a text with a caption, icon, buttons and default button
// described by one flag word and answers with the program's own button code.
// While the main window is shown the box is a message box over it; before
// that (start-up) and after (shutdown) it is the standard message dialog of
// the caption's kind, which offers the union of the requested buttons and
// ignores the default-button, modality and on-top bits.
#include <QString>

namespace ZDutils {

// Flag word of KomunikatX. The caption bits are tested in the order
// Ostrzezenie, Blad, Informacja, Potwierdzenie; the first set one decides
// caption and icon (none: the application title, no icon). The button bits
// add up (two button bits give the sum of their message-box codes, not a choice).
namespace KomunikatFlaga {
inline constexpr quint32 Ostrzezenie = 0x1;           // "OSTRZEŻENIE", warning icon
inline constexpr quint32 Blad = 0x2;                  // "BŁĄD", error icon
inline constexpr quint32 Informacja = 0x4;            // "INFORMACJA", information icon
inline constexpr quint32 Potwierdzenie = 0x8;         // "POTWIERDZENIE", question icon
inline constexpr quint32 Ok = 0x10;
inline constexpr quint32 TakNie = 0x20;
inline constexpr quint32 OkAnuluj = 0x40;
inline constexpr quint32 TakNieAnuluj = 0x80;
inline constexpr quint32 PonowAnuluj = 0x100;
inline constexpr quint32 PrzerwijPonowIgnoruj = 0x200;
inline constexpr quint32 Domyslny1 = 0x400;           // the first button is the default
inline constexpr quint32 Domyslny2 = 0x800;
inline constexpr quint32 Domyslny3 = 0x1000;
inline constexpr quint32 Domyslny4 = 0x2000;
inline constexpr quint32 ModalnySystemowo = 0x4000;   // also stays on top
inline constexpr quint32 ModalnyAplikacji = 0x8000;
inline constexpr quint32 ModalnyZadania = 0x10000;
inline constexpr quint32 NaWierzchu = 0x20000;        // stays on top of all windows
inline constexpr quint32 Sygnal = 0x40000;            // sound the signal before showing
} // namespace KomunikatFlaga

// Result of KomunikatX: the pressed button.
namespace KomunikatWynik {
inline constexpr quint32 Tak = 0;
inline constexpr quint32 Nie = 1;
inline constexpr quint32 Ok = 2;
inline constexpr quint32 Anuluj = 3;
inline constexpr quint32 Przerwij = 4;
inline constexpr quint32 Ponow = 5;
inline constexpr quint32 Ignoruj = 6;
inline constexpr quint32 Brak = 7;                    // no button recognised / the box failed
} // namespace KomunikatWynik

// Shows the text (any length; CR LF line breaks) and returns the pressed
// button's code (KomunikatWynik).
quint32 KomunikatX(const QString &text, quint32 flags);

// The short audible signal.
void Sygnal();

} // namespace ZDutils
