#pragma once

// Which charge a return line is of. A slip the program numbers is found by its
// nosso número (the seu número first, as the bank may give either). A slip the bank
// numbers carries no number of the program's: it is found by what the remittance
// wrote in the company's own fields (the charge's id), and by the bank's number the
// charge keeps once a line gave it.

#include "Currency.h"
#include "RetornoLinha.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class ResultadoSql;
class TCobranca;
class TDadosSeguranca;

// The charge as the search read it: what the settlement needs.
struct CobrancaDoRetorno
{
    int id = 0;
    int status = 0;
    Currency emitido;
    // What the late charges are computed from.
    int idEmpresa = 0;
    QDate vencimento; // a day: no local time built per charge
    QString taxaJuros;
    QString taxaMulta;
    int pagoBanco = 0; // FL_PAGOBANCO_RECB as searched
    // The bank's number the line gives, as the charge keeps it, where the charge
    // does not keep it yet: guardarNumero stores it.
    QString numeroNovo;
    QString numeroLido; // ST_DOCUMENTOEX_RECB as searched
};

class TBuscaRetorno
{
public:
    enum class Busca {
        Encontrada,
        NaoEncontrada,
        Ambigua,
        // The company's field names a charge that keeps another number of the bank,
        // or the line's company fields name two charges: the line is refused.
        OutroNumero,
    };

    explicit TBuscaRetorno(TDadosSeguranca *usuario);
    ~TBuscaRetorno();

    // The charge of the line; on OutroNumero, motivo says why the line is refused.
    // Raises KxError when the database does not answer.
    Busca localizar(const TLinhaRetorno &linha, CobrancaDoRetorno &cobranca, QString &motivo);

    // Keeps on the charge the bank's number the line gave (numeroNovo), with its
    // audit line; false when the charge changed since the search (motivo says so).
    bool guardarNumero(const TLinhaRetorno &linha, const CobrancaDoRetorno &cobranca, QString &motivo);

private:
    struct Conta;
    const QList<Conta> &contasNumeradasPeloBanco(const QString &banco);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TCobranca> m_cobranca;
    // The accounts whose slips the bank numbers, by bank, read once per run.
    QHash<QString, QList<Conta>> m_contas;
};
