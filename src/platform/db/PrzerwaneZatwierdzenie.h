#pragma once
// The connection to the server broke while it committed a transaction
// (Database::commit): the break may have come before the server committed it
// or after, so whether what was written is stored is not known here. The
// work that wrote it finds out on the connection opened anew (a row the
// transaction wrote). A ConnectionLost error (isConnectionLost).
#include "platform/base/Errors.h"

namespace db {

class ECommitOutcomeUnknown : public EDBEngineError {
public:
    using EDBEngineError::EDBEngineError;
    QString className() const override { return QStringLiteral("ECommitOutcomeUnknown"); }
};

} // namespace db
