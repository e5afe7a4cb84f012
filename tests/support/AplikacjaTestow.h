#pragma once
// The test programs' application object. By default an exception that
// escapes an event handler goes on as Qt lets it (the test program ends);
// a fixture that drives the program's windows routes the delivery of every
// event through the program's own (core/OrvenaApplication.h), so that such
// an exception is shown as the program shows it and the test fails on the
// unexpected message instead of ending.
#include <QObject>
#include <functional>

class QEvent;

namespace testing_support {

// Runs `dostarcz` (the delivery of one event to `odbiorca`) and answers what it answered.
using Dostarczanie = std::function<bool(QObject *odbiorca, const std::function<bool()> &dostarcz)>;

// The delivery of the application's events from now on (nullptr: Qt's own).
void UstawDostarczanie(Dostarczanie dostarczanie);

} // namespace testing_support
