#pragma once

#include <QObject>
#include <QString>

// Checks the two check digits of a Brazilian taxpayer number: the CPF of a person
// or the CNPJ of a company (called CGC by its older name). Writing Input runs the
// check for the current Mode at once; Result holds the answer until the next write.
// Malformed input only gives Result false, never an error.
class TCheckDoc : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Input READ input WRITE setInput)
    Q_PROPERTY(TMode Mode READ mode WRITE setMode)
    Q_PROPERTY(bool Result READ result)

public:
    enum TMode { moCPF = 0, moCGC = 1 };
    Q_ENUM(TMode)

    explicit TCheckDoc(QObject *owner = nullptr);

    QString input() const { return m_input; }
    void setInput(const QString &input);

    TMode mode() const { return m_mode; }
    // Does not check Input again: Result stays as the last write left it.
    void setMode(TMode mode) { m_mode = mode; }

    bool result() const { return m_result; }

    // The same checks without an instance. Accepted forms: "NNN.NNN.NNN-NN" or 11
    // digits for a CPF, "NN.NNN.NNN/NNNN-NN" or 14 digits for a CNPJ.
    static bool valido(const QString &numero, TMode mode);
    static bool cpfValido(const QString &numero) { return valido(numero, moCPF); }
    static bool cnpjValido(const QString &numero) { return valido(numero, moCGC); }

private:
    QString m_input;
    TMode m_mode = moCPF;
    bool m_result = false;
};
