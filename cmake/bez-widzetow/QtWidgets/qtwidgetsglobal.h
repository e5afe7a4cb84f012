// Every header of Qt Widgets includes this one first. An engine library
// (orvena_bez_widzetow in cmake/OrvenaModule.cmake) finds it before Qt's own:
// a widget included there, by any of its names, stops the compile.
#error "Qt Widgets in an engine library: the windows belong to its window library (docs/architecture.md, \"Where widgets are\")"
