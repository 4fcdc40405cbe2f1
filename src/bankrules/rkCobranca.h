#pragma once

// The collection title and its parts, the batch of one bank file, the check-digit
// routines and the field formatter, shared by every bank class.
//
// Texts are Windows-1252 bytes: they go into bank files and slips as they are.
// A date that is null is the "not set" date 0 of the bank rules.

#include "Currency.h"
#include "Errors.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };

enum TAceiteDocumento { adSim, adNao };

enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };

enum TEspecieDocumento {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa,
    edCosseguros, edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao,
    edDuplicataMercantil, edDuplicataMercantialIndicacao, edDuplicataRural,
    edDuplicataServico, edDuplicataServicoIndicacao, edFatura, edLetraCambio,
    edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
    edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria,
    edNotaPromissoriaRural, edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo,
    edTriplicataMercantil, edTriplicataServico, edWarrant
};

// Remittance commands first, then the occurrences a return file reports.
enum TTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta,
    toRemessaConcederAbatimento, toRemessaCancelarAbatimento, toRemessaConcederDesconto,
    toRemessaCancelarDesconto, toRemessaAlterarVencimento, toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado,
    toRetornoLiquidado, toRetornoLiquidadoParcialmente, toRetornoLiquidadoSaldoRestante,
    toRetornoBaixado, toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoDebitoEmConta, toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado, toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio, toRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados, toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca, toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas,
    toRetornoOutrasOcorrencias
};

enum TLayoutCNAB { lcCNAB240, lcCNAB400, lcInvalido };

// A short text cut to N characters whenever it is assigned (state code, CEP).
template<int N>
class TTextoCurto
{
public:
    TTextoCurto() = default;
    TTextoCurto(const QByteArray &texto) : m_texto(texto.left(N)) {}
    TTextoCurto(const char *texto) : TTextoCurto(QByteArray(texto)) {}
    operator const QByteArray &() const { return m_texto; }
    const QByteArray &texto() const { return m_texto; }
    bool operator==(const TTextoCurto &) const = default;

private:
    QByteArray m_texto;
};
using TEstado = TTextoCurto<2>;
using TCEP = TTextoCurto<8>;

namespace rkCobranca {

// Every failure of the bank rules: a message in Portuguese for the user.
class Erro : public KxError
{
public:
    using KxError::KxError;
};

// An index outside a title list.
class ErroIndiceLista : public Erro
{
public:
    explicit ErroIndiceLista(qsizetype indice);
};

// The message with each "%s" replaced, in order, by the next value (read as
// Windows-1252); "%s" without a value is left as it is.
QString Mensagem(const QString &formato, std::initializer_list<QByteArray> valores);

// The characters from 1-based position `posicao` on, at most `tamanho` of them: only
// those that exist, so a field past the end of a short line reads as empty.
QByteArray Trecho(const QByteArray &texto, int posicao, int tamanho);

// Check digit modulo 10, weights 2, 1, 2, ... from the right; products add up digit by digit.
QByteArray Modulo10(const QByteArray &numero);
// Check digit modulo 11, weights 2 up to `pesoMaximo` from the right. In remainder
// mode the bare remainder "0" to "10" comes back for the caller to map.
QByteArray Modulo11(const QByteArray &numero, int pesoMaximo, bool modoResto);
// A field of a bank file or slip: trimmed, folded to plain capitals, cut or padded to
// exactly `largura` characters. Numbers keep their low-order digits when cut right-aligned.
QByteArray Formatar(const QByteArray &texto, int largura, bool alinharEsquerda, char preenchimento = ' ');

// Day 0 of the date system (30/12/1899): what a date that is not set prints as.
QDate DataZero();
// The date for printing: itself, or DataZero() when not set.
QDate DataOuZero(const QDate &data);

} // namespace rkCobranca

class TrkEndereco
{
public:
    QByteArray Rua;
    QByteArray Numero;
    QByteArray Complemento;
    QByteArray Bairro;
    QByteArray Cidade;
    TEstado Estado;
    TCEP CEP;
    QByteArray EMail;

    void Copiar(const TrkEndereco &origem);
};

class TrkBanco
{
public:
    QByteArray Codigo() const { return m_codigo; }
    // Stored as three digits: 1 becomes 001, 1234 becomes 234, 0 leaves it empty.
    void setCodigo(const QByteArray &codigo);
    // Modulo 11 of the code, empty while the code is.
    QByteArray Digito() const;
    // The bank's name as its bank class gives it.
    QByteArray Nome() const;

    void Copiar(const TrkBanco &origem);

private:
    QByteArray m_codigo;
};

class TrkContaBancaria
{
public:
    TrkBanco Banco;
    QByteArray CodigoAgencia;
    QByteArray DigitoAgencia;
    QByteArray NumeroConta;
    QByteArray DigitoConta;
    QByteArray NomeCliente;

    void Copiar(const TrkContaBancaria &origem);
};

class TrkPessoa
{
public:
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QByteArray NumeroCPFCGC;
    QByteArray Nome;
    TrkEndereco Endereco;
    TrkContaBancaria ContaBancaria;

    void Copiar(const TrkPessoa &origem);
};

class TrkCedente : public TrkPessoa
{
public:
    QByteArray CodigoCedente;
    QByteArray DigitoCodigoCedente;
    QByteArray CodigoEmpresa;
    // The account's agreement (its campo extra) as the remittance writers need it:
    // unlike the title's `convenio` it goes with every title of a batch.
    QByteArray Convenio;

    void Copiar(const TrkCedente &origem);
};

// One collection title. Not copyable by assignment: a copy goes through Copiar,
// which leaves `convenio` out on purpose.
class TrkTitulo
{
public:
    TrkTitulo() = default;
    TrkTitulo(const TrkTitulo &) = delete;
    TrkTitulo &operator=(const TrkTitulo &) = delete;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QByteArray MotivoRejeicaoComando;
    QByteArray LocalPagamento = "PAG\xC1VEL EM QUALQUER BANCO AT\xC9 O VENCIMENTO";
    TrkCedente Cedente;
    TrkPessoa Sacado;
    QByteArray SeuNumero;
    QByteArray NossoNumero;
    QByteArray NumeroDocumento;
    QByteArray Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    QDate DataProcessamento;
    QDate DataDocumento;
    QDate DataVencimento;
    QDate DataRecebimento;
    QDate DataCredito;
    QDate DataAbatimento;
    QDate DataDesconto;
    QDate DataMoraJuros;
    QDate DataProtesto;
    QDate DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    // Interest per day of delay: the amount every bank field of "juros de 1 dia" holds.
    Currency ValorMoraJuros;
    // The rates behind it, in percent (interest per month, fine), for the layouts
    // that take rates rather than amounts.
    Currency TaxaJurosMensal;
    Currency TaxaMulta;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QByteArrayList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    // Who delivers the slip, as the account's code for the bank ("" when not said).
    QByteArray Distribuicao;
    QByteArray convenio;

    // Every field but `convenio`.
    void Copiar(const TrkTitulo &origem);
    // The check digit of NossoNumero by the bank class of the beneficiary's bank.
    QByteArray DigitoNossoNumero() const;
};

// The titles of a batch; it owns them.
class TrkListaTitulos
{
public:
    qsizetype Count() const { return qsizetype(m_titulos.size()); }
    // Throws ErroIndiceLista outside 0 to Count()-1.
    TrkTitulo &Item(qsizetype indice);
    const TrkTitulo &Item(qsizetype indice) const;
    // Appends a new title copied from the given one (through Copiar); the caller keeps its own.
    TrkTitulo &Adicionar(const TrkTitulo &titulo);
    void Clear() { m_titulos.clear(); }

private:
    std::vector<std::unique_ptr<TrkTitulo>> m_titulos;
};

// One remittance or return file.
class TrkCobranca
{
public:
    QString NomeArquivo;
    int NumeroArquivo = 0;
    QDateTime DataArquivo;
    TLayoutCNAB Layout = lcCNAB240;
    // 2 marks a test remittance.
    short ModoRemessa = 0;
    TrkListaTitulos Titulos;
};

#include "rkRegistro.h"
