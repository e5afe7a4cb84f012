#pragma once
// The one way a print button shows a prepared printout: in the program's
// preview at a chosen first view, or first in the template editor (design
// mode) and then in the preview.
//
// These open windows: only the window side calls them. An engine prepares
// the report and hands it to a routine its window fills. Qt Widgets' global
// header below makes an engine library's compile refuse this header, with
// the reason (cmake/bez-widzetow).
#include <QtGlobal>
#include <QtWidgets/qtwidgetsglobal.h>

class TRaportJB;

namespace ZDutils {

// First view of the preview by the zoom selector of the print buttons:
// 0, 1 default; 2, 3 page width; 4, 5 whole page; 6, 7 two pages; else default.
int KodZoomu(quint8 selektor);

// Shows the printout. trybProjektowania: 0 never, 1 always, any other value
// when the program was started with the switch "frf". zoom: the first view
// (0 default, 1 page width, 2 whole page, 3 two pages). zamknijPodpisy: close
// the open report's signatories afterwards. True once shown; a fault of the
// template propagates.
bool DrukujRaport(TRaportJB &raport, int trybProjektowania, int zoom, bool zamknijPodpisy);
// Page width, design mode by the switch, signatories closed.
bool PokazRaport(TRaportJB &raport);
bool PokazRaportZoom(TRaportJB &raport, quint8 selektor);

} // namespace ZDutils
