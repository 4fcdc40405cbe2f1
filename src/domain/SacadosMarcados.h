#pragma once

// The customer list's changes to the customers checked in it. Each customer is
// written only while its row still holds what the list showed: one deleted, or
// changed by another clerk, since the list was loaded is left alone, and the
// caller counts it.

#include <QString>

class ConexaoDados;

class SacadosMarcados
{
public:
    // nullptr means the shared connection.
    explicit SacadosMarcados(ConexaoDados *conexao = nullptr);

    // Each true when the customer was written. A failing statement raises ErroDados.
    // grupoMostrado: the group's name as listed, empty for none; idGrupo -1 ungroups.
    bool alterarGrupo(const QString &id, const QString &grupoMostrado, const QString &idGrupo);
    // diaMostrado: the due day as listed, empty for none.
    bool alterarDiaVencimento(const QString &id, const QString &diaMostrado, int dia);

    // The line that tells the customers left alone; empty for none.
    static QString naoAlterados(int quantos);

private:
    ConexaoDados *m_conexao;
};
