#pragma once
// A reporting period in words, for questions, titles and printouts.
#include <QString>

namespace uRTUtilsJB {

// "3 kwartał 2019 roku" for a quarter (periods "1".."4"), "12 2018 roku" for
// a month (periods "A".."L"); empty for another code.
QString OkresSlownie(const QString &okres, const QString &rok);

} // namespace uRTUtilsJB
