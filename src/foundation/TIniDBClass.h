#pragma once

#include "customDados.h"

// INI-style settings of one named file, kept in table ARQUIVO_INI (one row per
// section and key, the value in a blob).
class TIniDB : public TcustomDados
{
public:
    explicit TIniDB(const QString &arquivo, ConexaoDados *conexao = nullptr);

    QString arquivo() const { return m_arquivo; }

    // The stored value, or the default when none is stored or it is empty. A
    // failing SELECT is thrown.
    QString ReadString(const QString &secao, const QString &chave, const QString &padrao);
    // An empty value deletes the key. With inserirPrimeiro a new row is tried
    // first; an existing key is updated.
    void WriteString(const QString &secao, const QString &chave, bool inserirPrimeiro,
                     const QString &valor);

private:
    bool existe(const QString &secao, const QString &chave);

    QString m_arquivo;
};
