#pragma once
// A template that cannot be read or printed: the message names the file and
// line where it can.
#include "platform/base/Errors.h"

class EBladSzablonu : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EBladSzablonu"); }
};
