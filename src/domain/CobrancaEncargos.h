#pragma once

#include "CalendarioBancario.h"
#include "Currency.h"
#include "EncargosNoBanco.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class TcustomDados;

// What the late-payment computation reads of one charge and its company. Flags are
// read as integers; the rate and fee texts keep the difference between an empty
// (NULL) column and a zero.
struct ParametrosEncargos
{
    Currency valor;                 // VL_EMITIDO_RECB
    QDateTime vencimento;           // DT_VENCIMENTO_RECB
    QString taxaJurosCobranca;      // VL_TXJUROS_RECB as text; empty = the company's
    QString taxaMultaCobranca;      // VL_TXMULTA_RECB as text; empty = the company's
    Currency taxaJurosEmpresa;      // percent per month
    Currency taxaMultaEmpresa;      // percent
    int proRataDia = 0;
    int jurosSobreCorrigido = 0;    // FL_JUROSATUALIZAR_VL_BASE_EMP
    int multaSobreCorrigido = 0;    // FL_MULTAATUALIZAR_VL_BASE_EMP
    int multaSobreJuros = 0;        // FL_MULTASOBREJUROS_EMP
    QString diasInadimplente;       // ST_INADIMPLENTE_EMP
    int atualizacaoMonetaria = 0;   // FL_ATUALIZACAO_MONETARIA_EMP
    int diasParaAtualizar = 0;      // FL_DIASPARAATUALIZAR_EMP
    Currency taxaDesconto;          // VL_TXDESCONTO_EMP
    int descontoAteDia = 0;         // NM_DESCONTOATEDIA_EMP
    int descontoValorFixo = 0;      // FL_DESCONTOVALORFIXO_EMP
    QString taxaHonorario;          // NM_TXHONORARIO_EMP as text; empty = no fees
    Currency correcao;              // CORRECAO of the index rows, 0 without them
    // A slip the bank holds as the remittance registered it: the bank asks that
    // interest a day, whatever the rates and the pro rata read now, and the fine
    // where the entry registered one (none: the rate's, as for any charge).
    std::optional<EncargosNoBanco::Registrado> banco;
    // The company's business days (ST_FERIADOS_EMP): a charge due on a day without
    // banking is on time until the end of the next business day. None: the
    // national holidays alone.
    std::shared_ptr<const CalendarioBancario> calendario;

    // From the current row of the late-payment statement.
    static ParametrosEncargos daLinha(TcustomDados &linha);
};

// Interest, fine, monetary correction, discount and lawyer's fees of a charge at a
// reference date. Every amount is rounded to 0,0001 (half to even) once computed.
// A reference day on or before the last day the charge is on time (the calendar's)
// owes nothing late and keeps the discount of the due date; a later one is late
// from the due date itself.
struct EncargosCobranca
{
    Currency juros;
    Currency multa;
    Currency atualizacao;
    Currency desconto;
    Currency honorarios;

    static EncargosCobranca calcular(const ParametrosEncargos &p, const QDateTime &referencia);

    // "Juros=", "Multa=", "Atualizacao=", "Desconto=", "Honorarios=", each with its
    // amount as money text.
    QStringList linhas() const;
};

// The statement that reads a charge, its company's late-payment settings and the
// correction between the due month and the reference month.
QString sqlEncargos(int idCobranca, const QDateTime &referencia);

// CAST((CAST(A x V AS NUMERIC(18,6)) / B) - V AS NUMERIC(18,2)), the monetary
// correction of the statement, computed as the engine computes it; 0 without B.
Currency correcaoComoOBanco(Currency indiceReferencia, Currency indiceVencimento, Currency valor);

// The amounts of many charges at one reference date: the correction indexes read
// once, each company's settings at its first charge; the same computation as
// TCobranca::calcularEncargos, without a statement per charge.
class EncargosEmLote
{
public:
    explicit EncargosEmLote(const QDateTime &referencia);
    // The rates as the charge's columns read: empty is the company's.
    // banco: what the bank holds for the slip (EncargosNoBanco::doBanco).
    EncargosCobranca calcular(int idEmpresa, Currency valor, const QDateTime &vencimento, const QString &taxaJuros,
                              const QString &taxaMulta,
                              const std::optional<EncargosNoBanco::Registrado> &banco = std::nullopt);
    // A due day without time, as a DATE column reads (TcustomDados::AsDate): no
    // local time to build per charge.
    EncargosCobranca calcular(int idEmpresa, Currency valor, const QDate &vencimento, const QString &taxaJuros,
                              const QString &taxaMulta,
                              const std::optional<EncargosNoBanco::Registrado> &banco = std::nullopt);

private:
    Currency indice(const QDate &mes) const;

    QDateTime m_referencia;
    QHash<int, Currency> m_indices;
    Currency m_indiceReferencia;
    QHash<int, ParametrosEncargos> m_empresas;
};

// The late-payment amounts of every charge the condition selects (a SQL condition
// on RECEBIMENTO, "1=1" for all), by charge id: the same computation as
// TCobranca::calcularEncargos, for lists of thousands of charges, with one read of
// the charges, of each company and of the correction indexes.
// Raises when the statement fails.
QHash<int, EncargosCobranca> encargosDasCobrancas(TcustomDados &dados, const QString &condicao,
                                                  const QDateTime &referencia);
