#pragma once
// Exception classes shared by every layer.
//
// Failures are exceptions. `EAbort` is the silent cancellation: a routine that
// refuses shows its own message first and then throws EAbort; the exception
// reporter ignores exactly that class (not its descendants) when asked to.
#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message = {}) : m_message(std::move(message)) {}
    ~Exception() override = default;

    const QString &message() const { return m_message; }
    void setMessage(const QString &m) { m_message = m; m_cache.clear(); }
    // Class name as written to the exception log ("Error." + className + ": " ...).
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override;

private:
    QString m_message;
    mutable QByteArray m_cache;
};

// The silent abort.
class EAbort : public Exception {
public:
    explicit EAbort(QString message = QStringLiteral("Operation aborted")) : Exception(std::move(message)) {}
    QString className() const override { return QStringLiteral("EAbort"); }
};

// A failure of the program's own logic or input ("abstract error").
class EAbstractError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EAbstractError"); }
};

// Plain conversion / argument errors (bad date text, number out of range...).
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EConvertError"); }
};

// Dataset-level misuse: field not found, dataset not in edit state, read-only...
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};

// An error reported by the database engine. `nativeCode` is the engine's own
// error code (SQLite extended result code, Firebird SQLCODE/GDS code);
// `errorCode` is the program's code: 0 unknown, or one of the Code values.
class EDBEngineError : public EDatabaseError {
public:
    enum Code {
        Unknown = 0,
        KeyViolation = 9729,      // unique or primary key violated (one code on both engines)
        RequiredFieldMissing = 9732,
        ForeignKeyViolation = 9733,
        TableNotFound = 10024,
        Truncation = 8450,
        LockConflict = 10241,
        ConnectionLost = 12811,   // the connection to the database server broke (or was ended by the server)
    };
    EDBEngineError(QString message, int errorCode, QString nativeCode = {})
        : EDatabaseError(std::move(message)), m_code(errorCode), m_native(std::move(nativeCode)) {}
    QString className() const override { return QStringLiteral("EDBEngineError"); }
    int errorCode() const { return m_code; }
    const QString &nativeCode() const { return m_native; }
    bool isKeyViolation() const { return m_code == KeyViolation; }

private:
    int m_code;
    QString m_native;
};
