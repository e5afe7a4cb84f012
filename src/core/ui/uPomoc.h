#pragma once
// The program's help: one HTML page per topic, shown in the help window.
//
// Every screen with a help button names its topic by the title of its
// chapter in the user manual ("3.3 Dodawanie użytkowników i ustawianie
// uprawnień"); the page is the topic without its number followed by ".html".
// The pages are compiled into the program (":/pomoc"); UstawPlikPomocy can
// point the help at a folder of installed pages instead.
#include <QString>

class QWidget;

namespace uPomoc {

// The folder of the help pages ("" : the pages compiled into the program).
void UstawPlikPomocy(const QString &sciezka);
QString PlikPomocy();

// The page of a topic: every double quote and "/" becomes a blank; with
// `usunNumer` the leading digits, dots and blanks go; then ".html". The start
// page "index.html" for an empty topic (or one of a number alone).
QString StronaTematu(const QString &temat, bool usunNumer);

// Shows the topic in the help window (opened or brought to the front). A
// missing help folder: "Brak zainstalowanego HTML Help". A topic without a
// page is told and the start page shown. Asked for from inside a modal
// window, the help window belongs to it for as long as it is open, so that
// both can be used.
void PokazPomoc(const QString &temat = {}, bool usunNumer = true);
// Closes the help window (program end).
void ZamknijPomoc();

// The topic F1 shows while the window, or a window it owns, is active.
void UstawTemat(QWidget &okno, const QString &temat, bool usunNumer = true);
// F1 anywhere shows the help of the active window: its topic, else the
// start page. Installed once, by the program's start (and the main window).
void WlaczKlawiszPomocy();

} // namespace uPomoc
