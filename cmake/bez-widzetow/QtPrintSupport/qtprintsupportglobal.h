// Every header of Qt PrintSupport includes this one first; see
// QtWidgets/qtwidgetsglobal.h beside it.
#error "Qt PrintSupport in an engine library: printing and its windows belong to its window library (docs/architecture.md, \"Where widgets are\")"
