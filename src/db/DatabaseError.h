#pragma once

#include <QString>
#include <stdexcept>

// Base of every failure the conversion code raises; the message is what the
// user reads after "Motivo: ", so it is kept whole (all lines).
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// A failure reported by the database server or by the access layer.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const QString& message, long errorCode = 0, long sqlCode = 0, const QString& sqlState = {})
        : Exception(message), FErrorCode(errorCode), FSqlCode(sqlCode), FSqlState(sqlState)
    {
    }
    long ErrorCode() const { return FErrorCode; }  // first gds code of the status, 0 when none
    long SqlCode() const { return FSqlCode; }
    const QString& SqlState() const { return FSqlState; }

private:
    long FErrorCode;
    long FSqlCode;
    QString FSqlState;
};

// A text that could not be read as a number or a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The text to show for any failure: ours keep every line, others give what().
inline QString ExceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
