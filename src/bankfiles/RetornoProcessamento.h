#pragma once

// What the return dialog does with the rows of a return file: settles paid
// charges, records the bank's confirmations, write-offs and rejections, or
// reverses earlier settlements. Each row's outcome lands in its message.

#include "Currency.h"
#include "LinhasAguardando.h"
#include "RespostaDoBanco.h"
#include "RetornoBusca.h"
#include "RetornoLinha.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class EncargosEmLote;
class TCobranca;
class TDadosSeguranca;

struct TResumoRetorno
{
    int sucesso = 0;       // settled, or reversed
    int falhas = 0;
    int jaLiquidados = 0;
    int cancelados = 0;
    // Payments the bank reported for charges already settled or cancelled here: the
    // customer paid twice (in none of the counts above).
    int pagosEmDuplicidade = 0;
    // The bank's answers on the slips that pay nothing, by what the bank said:
    // entries confirmed, refusals (of an entry or an instruction), write-offs and
    // reversals the bank reported (in none of the counts above).
    int entradasConfirmadas = 0;
    int recusasDoBanco = 0;
    int baixasDoBanco = 0;
    int estornosDoBanco = 0;
    // Settled rows whose payment left something for the customer's next charge
    // (counted in sucesso too); each is told among the warnings.
    int comDiferenca = 0;
    // A settlement the domain refused ended the run: nothing more was done.
    bool interrompido = false;
    // What the clerk must still see to, one line per settled charge (an original an
    // agreement replaced); shown after the counts.
    QStringList avisos;

    QString mensagemLiquidacao() const;
    QString mensagemEstorno() const;

private:
    QString respostasDoBanco() const;
};

class TProcessadorRetorno
{
public:
    // A company setting by name; empty when absent.
    using Configuracao = std::function<QString(const QString &nome)>;

    // usuario: the session user, whose rights and audit lines the settlement uses.
    TProcessadorRetorno(TDadosSeguranca *usuario, Configuracao configuracao);
    ~TProcessadorRetorno();

    TResumoRetorno liquidar(QList<TLinhaRetorno> &linhas);
    TResumoRetorno estornar(QList<TLinhaRetorno> &linhas);

    // The text stored for a rejected row: the reason the bank gave in the row's
    // reason field, described when the code is a known one.
    static QString motivoRejeicao(const TLinhaRetorno &linha);

private:
    using Cobranca = CobrancaDoRetorno;
    using Busca = TBuscaRetorno::Busca;
    // The line's charge; false, with the row's failure counted and told, when the
    // search failed or found none.
    bool localizarOuRelatar(TLinhaRetorno &linha, Cobranca &cobranca, TResumoRetorno &resumo);
    // The domain's answer to the settlement; what it leaves for the customer's next
    // charge, by kind, in *deixadas.
    QStringList liquidarLinha(const TLinhaRetorno &linha, const Cobranca &cobranca, bool confiar,
                              Currency tolerancia, QList<LinhasAguardando::Deixada> *deixadas);
    // The bank's confirmation, rejection, refusal, write-off or reversal of the row
    // written on its charge; the row tells the outcome, and the summary what the
    // clerk must see to.
    void alterarStatus(TLinhaRetorno &linha, const Cobranca &cobranca, TResumoRetorno &resumo);
    // Decides on the stored row and writes the decision in one transaction; no
    // outcome when it could not (erro: why a reversal failed). linha: the row, whose
    // paid amount and date a reversal names.
    std::optional<DesfechoBanco> aplicarResposta(const Cobranca &cobranca, EventoBanco evento,
                                                 const QString &documento, const QString &motivo, QString &erro,
                                                 const TLinhaRetorno *linha = nullptr, QString *texto = nullptr);
    // ForaDoBanco: reversed, and the bank, which settled the slip, holds it no more.
    // Substituida: an original whose agreement stands, replaced again.
    enum class Estorno { Feito, ForaDoBanco, Substituida, DeOutraLiquidacao, Falhou };
    // Reverses the charge only while it stands as the row's own settlement left it.
    Estorno estornarLiquidacaoDoArquivo(const TLinhaRetorno &linha, const Cobranca &cobranca, QString &recusa);

    TDadosSeguranca *m_usuario;
    Configuracao m_configuracao;
    TBuscaRetorno m_busca;
    std::unique_ptr<TCobranca> m_operacoes;
    // Other charges whose amount a reversal read here changed (a settlement's
    // difference leaving them), told with the row's outcome.
    QStringList m_valoresAlterados;
    // The correction indexes and company rates of one run, by settlement date.
    std::map<QDate, std::unique_ptr<EncargosEmLote>> m_encargos;
};

// A setting of the session's company (EMPRESA_CONF) by name; empty when absent.
QString configuracaoEmpresa(const QString &nome);
