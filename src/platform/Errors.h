#pragma once

#include <QString>
#include <stdexcept>

// The errors the system raises to a caller that must decide what to show. The
// message is the Portuguese text for the user; what() holds it in UTF-8.
class KxError : public std::runtime_error
{
public:
    explicit KxError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A text that a strict reader expected to be a number or a date and was not.
class ConversionError : public KxError
{
public:
    using KxError::KxError;
};

// A file that exists but could not be opened, read or written.
class FileError : public KxError
{
public:
    using KxError::KxError;
};
