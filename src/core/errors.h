#pragma once
// The system's failures are exceptions that carry the text the user sees.
#include <QString>
#include <stdexcept>

namespace korv {

class KorvError : public std::runtime_error {
public:
    explicit KorvError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Arithmetic failures, with the class library's texts.
class MathError : public KorvError {
public:
    using KorvError::KorvError;
};

// A text that is not a number of the wanted kind ("'5-3' is not a valid floating point value").
class ConvertError : public KorvError {
public:
    using KorvError::KorvError;
};

// Failures of the settings store ("Failed to get data for 'FontSize'").
class RegistryError : public KorvError {
public:
    using KorvError::KorvError;
};

// A file that cannot be read or written.
class FileError : public KorvError {
public:
    using KorvError::KorvError;
};

inline const QString kDivByZero = QStringLiteral("Floating point division by zero");
inline const QString kInvalidOp = QStringLiteral("Invalid floating point operation");
inline const QString kOverflow = QStringLiteral("Floating point overflow");

// The text of any exception, for showing.
QString messageOf(const std::exception& e);

}  // namespace korv
