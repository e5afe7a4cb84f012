#pragma once
// The user-facing text of a failure caught by a data-aware control.
#include "platform/base/Errors.h"

#include <QString>
#include <exception>

namespace db {

inline QString errorText(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const Exception *>(&e))
        return x->message();
    return QString::fromUtf8(e.what());
}

} // namespace db
