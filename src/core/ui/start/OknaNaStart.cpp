// Linked into every program that links core_ui (src/CMakeLists.txt): the
// windows of core/ui fill what the engine asks of windows before main runs,
// so that the program, its tests and its tools show them without a call of
// their own.
#include "core/ui/OknaRdzenia.h"

namespace {
const bool g_zarejestrowane = (ZarejestrujOknaRdzenia(), true);
} // namespace
