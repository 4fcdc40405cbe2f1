// Bank 033, Santander. Carteiras 101, 102 and 201 follow Santander's own rules; every
// other carteira follows the rules the bank kept from Banespa.
#include "RetornoPadrao.h"
#include "rkCnab.h"
#include "rkCnabRegistro.h"
#include "rkRetorno400.h"

#include "Conversion.h"
#include "KxUteisConversoes.h"

#include <algorithm>

using namespace rkCnab;

namespace {

const QByteArray kCodigo = "033";
const QByteArray kNome = "Santander";

bool CarteiraSantander(const QByteArray &carteira)
{
    const QByteArray c = Aparar(carteira);
    return c == "101" || c == "102" || c == "201";
}

QByteArray CodigoOcorrenciaRemessa(const TrkTitulo &titulo)
{
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    default: break;
    }
    OcorrenciaInvalida(titulo);
}

QByteArray CodigoEspecie(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return "01";
    case edDuplicataServico: return "10";
    case edFatura: return "98";
    case edLetraCambio: return "09";
    case edNotaDebito: return "06";
    case edNotaPromissoria: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    case edWarrant: return "07";
    default: return "99";
    }
}

QByteArray Trecho(const QByteArray &linha, int posicao, int tamanho)
{
    return rkCobranca::Trecho(linha, posicao, tamanho);
}

int Lenient(const QByteArray &campo)
{
    return KxUteis::ToInt(QString::fromLatin1(campo));
}

// ddmmyy at `posicao`. Day, month and year are read leniently, but for the two
// pairs this bank's reader always read strictly: the day of a header dated 2000 or
// later, and the year of a credit date in the 1900s.
QDate LerData(const QByteArray &linha, int posicao, bool diaEstritoApos2000, bool anoEstritoEm1900)
{
    const QByteArray campoAno = Trecho(linha, posicao + 4, 2);
    const int ano = Lenient(campoAno);
    const QByteArray campoDia = Trecho(linha, posicao, 2);
    const int dia = diaEstritoApos2000 && ano <= 69 ? LerInteiro(campoDia) : Lenient(campoDia);
    const int mes = Lenient(Trecho(linha, posicao + 2, 2));
    return DataDDMMAA(dia, mes, anoEstritoEm1900 && ano > 69 ? LerInteiro(campoAno) : ano);
}

struct Texto2
{
    int codigo;
    const char *texto;
};

const Texto2 kOcorrencias[] = {
    {2, "02-Entrada confirmada"},
    {3, "03-Entrada rejeitada"},
    {4, "04-Transferência de carteira-entrada"},
    {5, "05-Transferência de carteira-baixa"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixado conforme comando via arquivo - remessa"},
    {10, "10-Baixado conforme comando agência"},
    {11, "11-Títulos em Ser: Utilizado no arquivo existência mensal"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento alterado"},
    {15, "15-Liquidação em Cartório"},
    {19, "19-Confirmação de instrução de protesto"},
    {20, "20-Cancelamento de instrução de protesto"},
    {23, "23-Remessa a cartório"},
    {24, "24-Retirada de cartório"},
    {25, "25-Baixado por ter sido protestado"},
    {26, "26-Instrução rejeitada"},
    {28, "28-Débito de tarifa/custas"},
    {29, "29-Ocorrência do sacado"},
    {30, "30-Desconto concedido"},
};

const Texto2 kRejeicoes[] = {
    {4, "04-Código de ocorrência não permitida para carteira"},
    {5, "05-Código de ocorrência inválido"},
    {6, "06-Código de cedente inválido"},
    {7, "07-Nosso número não informado"},
    {8, "08-Nosso número duplicado no movimento"},
    {9, "09-Código da carteira inválido"},
    {10, "10-Código da carteira indevido p/ modalidade de cobrança"},
    {15, "15-Data de vencimento inválida"},
    {16, "16-Título vencido há mais de 1 (um) ano"},
    {18, "18-Valor do título inválido/não confere"},
    {19, "19-Espécie de título inválido para cobrança"},
    {20, "20-Espécie de título indevida para a carteira"},
    {22, "22-Data de emissão inválida"},
    {23, "23-Data de emissão posterior a data de entrada"},
    {25, "25-Juros de mora inválido"},
    {27, "27-Valor do desconto maior ou igual ao valor do título"},
    {28, "28-valor do abatimento/desconto inválido"},
    {29, "29-Valor do abatimento maior ou igual ao valor do título"},
    {34, "34-Cancelamento de instrução de protesto para título enviado à cartório"},
    {38, "38-Nome de sacado não informado"},
    {39, "39-Endereço do sacado não informado"},
    {40, "40-Portadora indevida para carteira"},
    {41, "41-CEP sem praça de cobrança (não localizado ou inválido)"},
    {42, "42-CEP referente à cobrança a cargo de banco correspondente"},
    {51, "51-Instrução para título não cadastrado"},
    {53, "53-Entrada para título já cadastrado"},
    {65, "65-Pedido de baixa não permitido para carteira"},
    {66, "66-Pedido de débito não permitido para carteira"},
    {67, "67-Novo vencimento inválido"},
    {68, "68-Novo número de título irregular"},
    {69, "69-Tipo de conta indevido para carteira"},
    {70, "70-Instruções de cobrança conflitantes"},
    {71, "71-Data para desconto inválida"},
    {72, "72-Outros motivos (disponibilizado para futuras inserções)"},
    {74, "74-Novo \"uso da empresa\" inválido"},
    {75, "75-Entrada para título já liquidado"},
    {76, "76-Conta cedente inativa - contatar agência"},
    {77, "77-Espécie de título inválido para tipo de pessoa"},
    {78, "78-Instruções já comandada anteriormente"},
    {79, "79-Título remetido à cartório"},
    {80, "80-Título já contém instrução de protesto"},
    {81, "81-Baixa não permitida para cobrança"},
    {82, "82-Alteração de vencimento não permitida para cobrança"},
    {94, "94-Tarifa de contratação de título descontado"},
};

const Texto2 kOcorrenciasSacado[] = {
    {1, "01-Endereço incompleto ou inexistente"},
    {2, "02-Endereço fora do perímetro urbano"},
    {3, "03-Endereço não consta do guia da cidade"},
    {4, "04-Sacado transferiu domicilio"},
    {5, "05-Sacado não é encontrado no endereço"},
    {6, "06-Sacado desconhecido"},
    {7, "07-Sacado alega que não recebeu mercadoria"},
    {8, "08-Sacado alega que devolveu mercadoria"},
    {9, "09-Sacado pede dispensa de juros de mora"},
    {10, "10-Sacado alega que já pagou ao cedente"},
    {11, "11-Sacado não reconhece a dívida"},
    {12, "12-Sacado discorda do valor do título"},
    {13, "13-Sacado discorda do vencimento"},
    {14, "14-sacado em concordata"},
    {15, "15-Sacado em falência"},
    {16, "16-Reapresentado"},
    {17, "17-Entregue franco de pagamento ao sacado"},
    {18, "18-Entregue franco de pagamento ao representante"},
    {19, "19-A entrega franco de pagamento é difícil"},
    {20, "20-Sacado pede prorrogação"},
    {21, "21-Sacado pede desconto"},
    {22, "22-Pedido desconto"},
    {23, "23-Sacado mudou-se"},
};

template<size_t N>
QByteArray Procurar(const Texto2 (&tabela)[N], int codigo)
{
    for (const Texto2 &t : tabela)
        if (t.codigo == codigo)
            return Texto(t.texto);
    return {};
}

} // namespace

class TrkBanco033 : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = kNome; }

    static QByteArray ReverseStr(const QByteArray &texto)
    {
        QByteArray invertido = texto;
        std::reverse(invertido.begin(), invertido.end());
        return invertido;
    }

    // Mode 2: modulo 11 with weights 2 to 9 from the right; any other mode: the units
    // of each product by weights 7, 3, 1, 9 from the left, modulo 10. A text longer
    // than the weight sequence runs the sequence again.
    static QByteArray BanespaModulo(const QByteArray &texto, int modo)
    {
        if (modo == 2) {
            static const char pesos[] = "234567892345";
            const QByteArray invertido = ReverseStr(texto);
            int soma = 0;
            for (qsizetype i = 0; i < invertido.size(); ++i)
                soma += Lenient(invertido.mid(i, 1)) * (pesos[i % 12] - '0');
            const int resto = soma % 11;
            if (resto <= 1)
                return "0";
            return resto == 10 ? "1" : QByteArray::number(11 - resto);
        }
        static const char pesos[] = "7319731973";
        int soma = 0;
        for (qsizetype i = 0; i < texto.size(); ++i)
            soma += Lenient(texto.mid(i, 1)) * (pesos[i % 10] - '0') % 10;
        const int digito = 10 - soma % 10;
        return QByteArray::number(digito == 10 ? 0 : digito);
    }

    // The sequence of a title of Santander's carteiras (101, 102, 201): the bank
    // registers 7 digits and their check digit (CNAB 400, 63-70) and the slip prints
    // the same number in its 12 positions with zeros in front, and the same digit.
    // The number may come as the slip printed it ("000000000045 6"), or as slips
    // printed it before with the agency in front ("123000000045 6"); the check digit
    // is always worked out again. A sequence beyond 7 digits has no place at the bank.
    static QByteArray SequenciaSantander(const TrkTitulo &titulo)
    {
        QByteArray n = Aparar(titulo.NossoNumero);
        for (qsizetype i = 0; i < n.size(); ++i)
            if (n.at(i) == ' ' || n.at(i) == '-') {
                n.truncate(i);
                break;
            }
        const QByteArray agencia = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3);
        if (n.size() == 12 && agencia != "000" && n.startsWith(agencia))
            n = n.mid(3);
        while (n.size() > 1 && n.startsWith('0'))
            n = n.mid(1);
        return NumeroInteiro(n, 7, "nosso número", kCodigo, kNome);
    }

    static void CalcularDigitoNossoNumero(const TrkTitulo &titulo, QByteArray &digito)
    {
        const QByteArray agencia = N(titulo.Cedente.ContaBancaria.CodigoAgencia, 3);
        digito = CarteiraSantander(titulo.Carteira)
                     ? BanespaModulo(N(SequenciaSantander(titulo), 12), 2)
                     : BanespaModulo(agencia + N(titulo.NossoNumero, 7), 1);
    }

    static void GetCampoLivreCodigoBarra(const TrkTitulo &titulo, QByteArray &campoLivre)
    {
        const TrkCedente &cedente = titulo.Cedente;
        if (CarteiraSantander(titulo.Carteira)) {
            campoLivre = "9" + N(cedente.CodigoCedente, 7) + N(SequenciaSantander(titulo), 12)
                         + N(titulo.DigitoNossoNumero(), 1) + "0" + A(titulo.Carteira, 3);
            return;
        }
        const QByteArray base = N(cedente.ContaBancaria.CodigoAgencia, 3) + N(titulo.convenio, 2)
                                + N(cedente.CodigoCedente, 5) + N(cedente.DigitoCodigoCedente, 1)
                                + N(titulo.NossoNumero, 7) + "00033";
        const QByteArray d1 = rkCobranca::Modulo10(base);
        const QByteArray d2 = rkCobranca::Modulo11(base + d1, 7, false);
        campoLivre = base + d1 + d2;
    }

    static void GetNossoNumero(QByteArray &nossoNumero, const QByteArray &codigoBarras)
    {
        nossoNumero = Trecho(codigoBarras, 28, 12) + " " + Trecho(codigoBarras, 40, 1);
    }

    static void FormatarBoleto(TrkTitulo &titulo, QByteArray &agenciaCedente, QByteArray &nossoNumero,
                               QByteArray &carteira, QByteArray &especie)
    {
        const TrkCedente &cedente = titulo.Cedente;
        const TrkContaBancaria &conta = cedente.ContaBancaria;
        if (CarteiraSantander(titulo.Carteira)) {
            agenciaCedente = N(conta.CodigoAgencia, 4) + "-" + N(conta.DigitoAgencia, 1) + "/"
                             + N(cedente.CodigoCedente, 7);
            nossoNumero = N(SequenciaSantander(titulo), 12) + " " + titulo.DigitoNossoNumero();
        } else {
            agenciaCedente = N(conta.CodigoAgencia, 3) + "/" + N(titulo.convenio, 2)
                             + N(cedente.CodigoCedente, 5) + "-" + cedente.DigitoCodigoCedente;
            nossoNumero = N(conta.CodigoAgencia, 3) + " " + N(titulo.NossoNumero, 7) + "-"
                          + titulo.DigitoNossoNumero();
        }
        carteira = A(titulo.Carteira, 3);
        especie.clear();
    }

    // Writes nothing for a layout other than CNAB 400, and answers false then.
    static bool GerarRemessa(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        if (cobranca.Layout != lcCNAB400)
            return false;
        return GerarRemessaCNAB400(cobranca, linhas);
    }

    // The carteiras of Santander's own rules (101, 102, 201) go in Santander's layout;
    // every other carteira in the layout the bank kept from Banespa. One file is of one
    // layout: the first title chooses it and a title of the other kind is refused.
    static bool GerarRemessaCNAB400(TrkCobranca &cobranca, QByteArrayList &linhas)
    {
        const bool santander =
            cobranca.Titulos.Count() > 0 && CarteiraSantander(cobranca.Titulos.Item(0).Carteira);
        for (qsizetype i = 0; i < cobranca.Titulos.Count(); ++i)
            if (CarteiraSantander(cobranca.Titulos.Item(i).Carteira) != santander)
                throw rkCobranca::Erro(QString::fromUtf8(
                    "Banco 033 - Santander: títulos das carteiras 101, 102 e 201 (layout Santander) e de outras "
                    "carteiras (layout Banespa) não podem ir no mesmo arquivo de remessa."));
        if (!santander) {
            Remessa400(cobranca, linhas, kCodigo, kNome, Cabecalho, Detalhe);
            return true;
        }
        Remessa400(cobranca, linhas, kCodigo, kNome, CabecalhoSantander, DetalheSantander);
        Currency total;
        for (qsizetype i = 0; i < cobranca.Titulos.Count(); ++i)
            total = total + cobranca.Titulos.Item(i).ValorDocumento;
        const qsizetype n = cobranca.Titulos.Count();
        linhas.last() = rkCnab::Registro(400)
                            .Fixo(1, "9").N(2, 6, n + 2).Valor(8, 13, total).N(21, 374, "").N(395, 6, n + 2)
                            .Linha();
        return true;
    }

    static bool LerRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas)
    {
        cobranca.Titulos.Clear();
        if (linhas.isEmpty())
            RetornoVazio();
        const qsizetype tamanho = linhas.first().size();
        if (tamanho == 240)
            throw rkCobranca::Erro(rkCobranca::Mensagem(
                QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %s - %s"),
                {kCodigo, kNome}));
        if (tamanho != 400) {
            cobranca.Layout = lcInvalido;
            throw rkCobranca::Erro(rkCobranca::Mensagem(QStringLiteral("Tamanho de registro inválido: %s"),
                                                        {QByteArray::number(tamanho)}));
        }
        cobranca.Layout = lcCNAB400;
        return LerRetornoCNAB400(cobranca, linhas);
    }

    static bool LerRetornoCNAB400(TrkCobranca &cobranca, const QByteArrayList &linhas)
    {
        TrkTitulo titulo;
        rkRetorno400::AbrirRetorno(cobranca, linhas, kCodigo, kNome,
                                   QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        const QByteArray &cabecalho = linhas.first();

        cobranca.DataArquivo = QDateTime(LerData(cabecalho, 95, true, false), QTime(0, 0));
        cobranca.NumeroArquivo = Lenient(Aparar(Trecho(cabecalho, 109, 8)));

        titulo.Cedente.ContaBancaria.Banco.setCodigo(Trecho(cabecalho, 77, 3));
        titulo.Cedente.Nome = Aparar(Trecho(cabecalho, 47, 30));
        LerDetalhes400(cobranca, linhas, titulo, LerDetalhe);
        return true;
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &,
                                const QByteArray &, const QByteArray &codigoCedente, const QByteArray &,
                                const QByteArray &, const QByteArray &campoExtra, const QByteArray &carteira)
    {
        conselho.clear();
        if (CarteiraSantander(carteira))
            return;
        if (codigoCedente.size() != 7)
            conselho = Texto("O campo código do cedente deve conter 7 caracteres sem o \"-\" do digito.");
        if (carteira.size() != 3)
            Acrescentar(conselho, " Campo Carteira-Variação é recomendado 3 caracteres.");
        if (campoExtra.size() != 2)
            Acrescentar(conselho, "Campo Extra é recomendado 2 caracteres.");
    }

    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, QByteArray &resultado)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segunda, detalhe, resultado);
    }

    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, TrkValores &resultado)
    {
        TrkValores lista = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
        switch (cabecalho.size()) {
        case 120:
            lista.definir("valorpago", Dinheiro(LerDinheiro(lista.valor("valorpago"))
                                                + LerDinheiro(lista.valor("valorcorrecao"))));
            break;
        case 240:
            if (Trecho(detalhe, 14, 1) == "T") {
                lista.definir("contacorrentecob", Aparar(Trecho(detalhe, 24, 13)));
                lista.definir("nossonumero", Trecho(detalhe, 41, 12) + " " + Trecho(detalhe, 53, 1));
                // Santander's seu número is at 55-69 (the due date follows at 70-77); the
                // common layout's 106-130 holds the end of the company's own field
                // (101-125), the currency and the payer's kind of document.
                lista.definir("seunumero", Aparar(Trecho(detalhe, 55, 15)));
                lista.definir("valoremitido", RetornoPadrao::ValorEmReais(Trecho(detalhe, 78, 15)));
                lista.definir("taxa", RetornoPadrao::ValorEmReais(Trecho(detalhe, 194, 15)));
            } else if (Trecho(detalhe, 14, 1) == "U") {
                lista.definir("dtliquidacao", RetornoPadrao::LerDataRetornoPadrao(detalhe, 138, 8, 0));
                lista.definir("dtcredito", RetornoPadrao::LerDataRetornoPadrao(detalhe, 146, 8, 0));
            }
            break;
        case 400:
            // Santander's return carries the 7 digits and the digit of the title at
            // 63-70: given back as its slips print them, 12 digits, a blank and the digit.
            if (LerSequencia(Trecho(detalhe, 63, 8)))
                lista.definir("nossonumero", N(Trecho(detalhe, 63, 7), 12) + " " + Trecho(detalhe, 70, 1));
            else
                lista.definir("nossonumero", Trecho(detalhe, 63, 11));
            break;
        default:
            resultado = {};
            return;
        }
        resultado = std::move(lista);
    }

    // Eight digits: a sequence and its digit.
    static bool LerSequencia(const QByteArray &campo)
    {
        if (campo.size() != 8)
            return false;
        for (char c : campo)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    static QByteArray VerificaOcorrenciaOriginal(const QByteArray &ocorrencia)
    {
        if (ocorrencia == "  ")
            return {};
        return Procurar(kOcorrencias, Lenient(ocorrencia));
    }

    static QByteArray VerificaMotivoRejeicaoComando(const QByteArray &motivo, const QByteArray &ocorrencia)
    {
        if (motivo == "  ")
            return {};
        if (ocorrencia == "03" || ocorrencia == "26")
            return Procurar(kRejeicoes, Lenient(motivo));
        if (ocorrencia == "29")
            return Procurar(kOcorrenciasSacado, Lenient(motivo));
        return {};
    }

private:
    static void LerDetalhe(const QByteArray &linha, TrkTitulo &titulo)
    {
        TrkCedente &cedente = titulo.Cedente;
        cedente.TipoInscricao = TipoInscricao(Trecho(linha, 2, 2));
        cedente.NumeroCPFCGC = Trecho(linha, 4, 14);
        titulo.SeuNumero = Trecho(linha, 38, 25);
        titulo.NumeroDocumento = Trecho(linha, 117, 10);
        rkRetorno400::LerValores(linha, titulo);
        titulo.NossoNumero = Trecho(linha, 63, 11);
        cedente.ContaBancaria.CodigoAgencia = Trecho(linha, 18, 4);
        cedente.ContaBancaria.DigitoConta = Trecho(linha, 22, 1);
        titulo.MotivoRejeicaoComando = Trecho(linha, 302, 2);
        titulo.Carteira = Trecho(linha, 108, 1);
        titulo.ValorDespesaCobranca = LerCentavos(Trecho(linha, 189, 13));
        titulo.DataCredito = LerData(linha, 111, false, true);
    }

    static QByteArray Cabecalho(const TrkCobranca &cobranca)
    {
        const TrkTitulo &primeiro = cobranca.Titulos.Item(0);
        return "01REMESSA01" + A("COBRANCA", 15) + A("0", 11) + Brancos(9) + A(primeiro.Cedente.Nome, 30)
               + N(primeiro.Cedente.ContaBancaria.Banco.Codigo(), 3) + A("BANESPA", 15)
               + DDMMAA(primeiro.DataProcessamento) + A("01600", 5) + A("BPI", 3) + Brancos(286) + "000001";
    }

    // Santander's CNAB 400 header: the transmission code at 27-46, "SANTANDER" at 80-94.
    static QByteArray CabecalhoSantander(const TrkCobranca &cobranca)
    {
        const TrkTitulo &primeiro = cobranca.Titulos.Item(0);
        return rkCnab::Registro(400)
            .Fixo(1, "01REMESSA01").A(12, 15, "COBRANCA")
            .N(27, 20, CodigoTransmissao(primeiro.Cedente))
            .A(47, 30, primeiro.Cedente.Nome)
            .Fixo(77, "033").A(80, 15, "SANTANDER")
            .Data(95, primeiro.DataProcessamento, "ddMMyy")
            .N(111, 7, cobranca.NumeroArquivo)
            .Fixo(392, "000").Fixo(395, "000001")
            .Linha();
    }

    // The code the bank gives for the files: the company code when there is one, else
    // the cedente code.
    static QByteArray CodigoTransmissao(const TrkCedente &cedente)
    {
        return Aparar(cedente.CodigoEmpresa).isEmpty() ? cedente.CodigoCedente : cedente.CodigoEmpresa;
    }

    // The carteira code of Santander's detail: 101 quick collection with registration
    // (5), 102 without registration (4), 201 pledge, quick (6).
    static QByteArray CodigoCarteiraSantander(const QByteArray &carteira)
    {
        const QByteArray c = Aparar(carteira);
        return c == "101" ? "5" : c == "102" ? "4" : "6";
    }

    // Santander's CNAB 400 detail: the nosso número of 7 digits and its digit at 63-70,
    // the company's control number at 38-62, the carteira code at 108.
    static QByteArray DetalheSantander(const TrkTitulo &titulo, qsizetype registro)
    {
        const TrkCedente &cedente = titulo.Cedente;
        const TrkPessoa &sacado = titulo.Sacado;
        const TrkEndereco &endereco = sacado.Endereco;
        ConferirLargura(titulo.SeuNumero, 10, "seu número", kCodigo, kNome);
        return rkCnab::Registro(400)
            .Fixo(1, "1")
            .Fixo(2, N(CodigoInscricao(cedente.TipoInscricao), 2))
            .N(4, 14, cedente.NumeroCPFCGC)
            .N(18, 20, CodigoTransmissao(cedente))
            .A(38, 25, titulo.SeuNumero)
            .Fixo(63, SequenciaSantander(titulo))
            .Fixo(70, N(titulo.DigitoNossoNumero(), 1))
            .Fixo(71, "000000").Fixo(78, "0").Fixo(79, "0000").Fixo(83, "00").N(85, 13, "")
            .Fixo(102, "000000")
            .Fixo(108, CodigoCarteiraSantander(titulo.Carteira))
            .Fixo(109, N(CodigoOcorrenciaRemessa(titulo), 2))
            .A(111, 10, titulo.SeuNumero)
            .Data(121, titulo.DataVencimento, "ddMMyy")
            .Valor(127, 13, titulo.ValorDocumento)
            .Fixo(140, "033").Fixo(143, "00000")
            .Fixo(148, N(CodigoEspecie(titulo.EspecieDocumento), 2))
            .Fixo(150, titulo.AceiteDocumento == adSim ? "A" : "N")
            .Data(151, titulo.DataDocumento, "ddMMyy")
            .Fixo(157, "0000")
            .Valor(161, 13, titulo.ValorMoraJuros)
            .Fixo(174, DDMMAAOuZeros(titulo.DataDesconto))
            .Valor(180, 13, titulo.ValorDesconto)
            .Valor(193, 13, titulo.ValorIOF)
            .Valor(206, 13, titulo.ValorAbatimento)
            .Fixo(219, N(CodigoInscricao(sacado.TipoInscricao), 2))
            .N(221, 14, sacado.NumeroCPFCGC)
            .A(235, 40, sacado.Nome)
            .A(275, 40, endereco.Rua + " " + endereco.Numero + " " + endereco.Complemento)
            .A(315, 12, endereco.Bairro)
            .N(327, 8, endereco.CEP)
            .A(335, 15, endereco.Cidade)
            .Campo(350, 2, endereco.Estado, false, ' ')
            .Fixo(383, "I").Fixo(384, "00").Fixo(392, "00")
            .N(395, 6, registro)
            .Linha();
    }

    static QByteArray Detalhe(const TrkTitulo &titulo, qsizetype registro)
    {
        const TrkCedente &cedente = titulo.Cedente;
        const TrkPessoa &sacado = titulo.Sacado;
        const TrkEndereco &endereco = sacado.Endereco;
        return "1" + N(CodigoInscricao(cedente.TipoInscricao), 2)
               + rkCobranca::Formatar(cedente.NumeroCPFCGC, 14, false, ' ') + N("0", 11) + Brancos(9)
               + N(cedente.ContaBancaria.CodigoAgencia, 3)
               + (ConferirLargura(titulo.NossoNumero, 7, "nosso número", kCodigo, kNome), A(titulo.NossoNumero, 7))
               + Brancos(10)
               // The record's fields add up to 375 characters; these 25 blanks keep the
               // carteira at 108 and the payer's fields where the bank reads them.
               + Brancos(25) + Brancos(25) + A(titulo.Carteira, 1) + N(CodigoOcorrenciaRemessa(titulo), 2)
               + A(titulo.NumeroDocumento, 10) + DDMMAA(titulo.DataVencimento)
               + Centavos(titulo.ValorDocumento) + N(cedente.ContaBancaria.Banco.Codigo(), 3) + "00000"
               + N(CodigoEspecie(titulo.EspecieDocumento), 2)
               + A(titulo.AceiteDocumento == adSim ? "A" : "N", 1) + DDMMAA(titulo.DataDocumento) + "00"
               + "00" + Centavos(titulo.ValorMoraJuros) + DDMMAAOuZeros(titulo.DataDesconto) + Centavos(titulo.ValorDesconto)
               + Centavos(titulo.ValorIOF) + Centavos(titulo.ValorAbatimento)
               + N(CodigoInscricao(sacado.TipoInscricao), 2) + N(sacado.NumeroCPFCGC, 14)
               + A(sacado.Nome, 40)
               + A(endereco.Rua + " " + endereco.Numero + " " + endereco.Complemento, 40)
               + A(endereco.Bairro, 12) + N(endereco.CEP, 8) + A(endereco.Cidade, 15)
               + rkCobranca::Formatar(endereco.Estado, 2, false, ' ') + Brancos(40) + " " + "  "
               + N(QByteArray::number(registro), 6);
    }
};

RK_REGISTRAR_BANCO(TrkBanco033, GetNomeBanco, CalcularDigitoNossoNumero, GetCampoLivreCodigoBarra,
                   FormatarBoleto, GerarRemessa, GerarRemessaCNAB400, LerRetorno, LerRetornoCNAB400,
                   HintHomologacao, KxLerRetorno, LerValoresRetorno, GetNossoNumero, ReverseStr, BanespaModulo,
                   VerificaOcorrenciaOriginal, VerificaMotivoRejeicaoComando)
