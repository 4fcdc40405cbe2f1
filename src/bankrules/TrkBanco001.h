#pragma once

// Bank 001. Its CNAB 240 writer is also the frame of bank 104's, its 400-column
// writer is bank 756's, and its 400-column return header is read the same way by
// bank 104: those pieces are offered below for those banks.

#include "TrkValores.h"
#include "rkCnabRegistro.h"
#include "rkCobranca.h"

#include <QByteArray>
#include <QByteArrayList>

class TrkBanco001 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome);
    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito);
    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre);
    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCodigo, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie);
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas);
    static void HintHomologacao(QByteArray &dica, const QByteArray &banco, const QByteArray &conta,
                                const QByteArray &digitoConta, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &digitoAgencia,
                                const QByteArray &campoExtra, const QByteArray &carteira);
    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                  const QByteArray &detalhe, TrkValores &valores);
    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                             const QByteArray &detalhe, QByteArray &valores)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segundaLinha, detalhe, valores);
    }
    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras);

    // Modulo 11 with weights 9 down to 2 from the right; the remainder 10 is "X".
    static QByteArray DigitoModulo11(const QByteArray &numero);
    static bool GerarRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas);
    static bool GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas);
    static void LerRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas);
};

namespace rkCob001 {

// The code and name a shared writer or reader puts into lines and messages.
struct Banco
{
    QByteArray codigo;
    QByteArray nome; // Windows-1252
};

// The frame of a CNAB 240 remittance: the checks, one P and one Q segment per title,
// the trailers. The bank gives its headers and its segment P.
struct Remessa240
{
    Banco banco;
    QByteArray (*cabecalhoArquivo)(const TrkCobranca &cobranca, const TrkTitulo &primeiro);
    QByteArray (*cabecalhoLote)(const TrkCobranca &cobranca, const TrkTitulo &primeiro);
    QByteArray (*segmentoP)(const TrkTitulo &titulo, int indice);
    // A bank with codes or trailers of its own gives them; null keeps bank 001's.
    QByteArray (*movimento)(const TrkTitulo &titulo) = nullptr;
    QByteArray (*trailerLote)(const Banco &banco, int titulos) = nullptr;
    QByteArray (*trailerArquivo)(const Banco &banco, int titulos) = nullptr;
};
bool EscreverRemessaCNAB240(TrkCobranca &cobranca, QByteArrayList &linhas, const Remessa240 &layout);

// The codes of segment P. Each raises the writer's message for a value it has no code for.
QByteArray MovimentoCNAB240(const TrkTitulo &titulo);
QByteArray EmissaoCNAB240(const TrkTitulo &titulo);
QByteArray EspecieCNAB240(TEspecieDocumento especie);
// "1", "2", "3" (the beneficiary of a 240 header or segment P).
QByteArray InscricaoCedente240(TTipoInscricao tipo);
// Rua, Numero and Complemento joined by blanks.
QByteArray EnderecoCompleto(const TrkEndereco &endereco);

// Where a detail keeps the payer after its inscription code: CPF/CNPJ, name, address,
// bairro (width 0 when the layout has none), CEP, city and state, each at its
// 1-based position and width.
struct CamposPagador
{
    int numero, larguraNumero, nome, larguraNome, endereco, larguraEndereco;
    int bairro, larguraBairro, cep, cidade, larguraCidade, estado;
};
// The payer's number right-aligned with zeros, texts left-aligned, the CEP's 8
// characters zero-filled and the state's 2 blank-filled.
void EscreverPagador(rkCnab::Registro &r, const TrkPessoa &sacado, const CamposPagador &campos);

// Bank 756's 7-digit nosso número of a sequence: a sequence of up to 5 digits
// follows the two digits of the due year, one of 6 or 7 digits stands whole (Sicoob's
// field has 7); a longer one is refused. Agency 3333 keeps its sequence as stored.
QByteArray NossoNumeroSicoob(const TrkTitulo &titulo, const QByteArray &sequencia);

// The nosso número of a remittance as bank 001 registers it: the 17 digits of the
// agreements of 7, 8 and 11 digits (and of carteira 21), or the 11 digits of the
// agreements of 4 and 6 with their check digit, the form the slip prints
// ("12345600001-X"). The raw number may come with or without that digit.
struct NossoNumeroBB
{
    QByteArray numero; // 11 or 17 digits
    QByteArray digito; // empty for the 17-digit form
};
NossoNumeroBB NossoNumeroBancoDoBrasil(const TrkTitulo &titulo, const Banco &banco);

// Bank 001's 400-column remittance under another bank's code and name
// (rkCob001Remessa400.cpp).
bool EscreverRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas, const Banco &banco);

// Steps common to the 400-column return readers: clears the titles, checks the file
// (empty, line length, "02RETORNO01COBRANCA", bank code at 77-79), sets Layout,
// DataArquivo and NumeroArquivo (read at the given header positions) and gives the
// beneficiary's name.
QByteArray LerCabecalhoRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas,
                                      const Banco &banco, int posicaoNumeroArquivo,
                                      int larguraNumeroArquivo);
// The movement code of a 400-column return line.
TTipoOcorrencia OcorrenciaRetornoCNAB400(int codigo);

// "O retorno está vazio. Não há dados para processar".
[[noreturn]] void RetornoVazio();
// "Tamanho de registro inválido: %d".
[[noreturn]] void TamanhoInvalido(qsizetype tamanho);

} // namespace rkCob001
