#pragma once

// Which charge a return line is of. A line answers a slip of the account the file
// is for (its header names it; a header that names none leaves every account open),
// and a slip is of the account that registered it at the bank: the bank data the
// charge keeps from its registration, whatever account its money was booked to
// since. Among those slips: the charge a company field names, its number agreeing,
// first; then, where the bank numbers the slips, the charge keeping the bank's
// number; then the program's number (the seu número first, as the bank may give
// either). Numbers are compared through NumeroDoBanco::mesmoNumero.

#include "Currency.h"
#include "EncargosNoBanco.h"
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
    // What the bank holds for the slip, as its entry registered it.
    std::optional<EncargosNoBanco::Registrado> noBanco;
    int pagoBanco = 0; // FL_PAGOBANCO_RECB as searched
    // The bank's number the line gives, as the charge keeps it, where the charge
    // does not keep it yet: guardarNumero stores it.
    QString numeroNovo;
    QString numeroLido; // ST_DOCUMENTOEX_RECB as searched
    // The account that registered the slip (0: none known).
    qint64 idContaRegistro = 0;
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
    struct Escopo;
    const QList<Conta> &contas();
    const Escopo &escopo(const TLinhaRetorno &linha);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TCobranca> m_cobranca;
    // Every account, read once per search object (one settlement run), and the
    // accounts each file's header names.
    std::unique_ptr<QList<Conta>> m_contas;
    QList<Escopo> m_escopos;
};
