#pragma once

// A box that takes only the digits 0-9 (and backspace): any other key is dropped.

#include <QLineEdit>
#include <QRegularExpressionValidator>

inline void aceitarSoDigitos(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
