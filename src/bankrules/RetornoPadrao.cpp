#include "RetornoPadrao.h"

#include <algorithm>

#include "KxUteisConversoes.h"
#include "Win1252.h"
#include "rkCobranca.h"

namespace {

QByteArray cp1252(const char *utf8)
{
    return Win1252::fromUnicode(QString::fromUtf8(utf8));
}

// Positions `de` to `ate`, 1-based and inclusive, as far as the line goes.
QByteArray campo(const QByteArray &linha, int de, int ate)
{
    return rkCobranca::Trecho(linha, de, ate - de + 1);
}

// The positions as they stand in the line (fewer past its end).
QByteArrayView trecho(const QByteArray &linha, int posicao, int tamanho)
{
    const qsizetype inicio = qBound(qsizetype(0), qsizetype(posicao - 1), linha.size());
    return QByteArrayView(linha).sliced(inicio, qMin<qsizetype>(tamanho, linha.size() - inicio));
}

// A field of digits only as its number, or -1.
int digitos(QByteArrayView t)
{
    if (t.isEmpty() || t.size() > 9)
        return -1;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

int numero(const QByteArray &linha, int posicao, int tamanho)
{
    const int n = digitos(trecho(linha, posicao, tamanho));
    return n >= 0 ? n : RetornoPadrao::Codigo(rkCobranca::Trecho(linha, posicao, tamanho));
}

// The texts every line may carry, converted once.
const QByteArray &naoSuportada()
{
    static const QByteArray texto = cp1252("Operação não suportada.");
    return texto;
}

void converterValor(TrkValores &valores, const QByteArray &nome)
{
    valores.definir(nome, RetornoPadrao::ValorEmReais(valores.valor(nome)));
}

// DD/MM/YYYY, written digit by digit: every date of every return line passes here.
QByteArray textoData(int dia, int mes, int ano)
{
    if (ano < 0 || ano > 9999)
        return QString::asprintf("%02d/%02d/%04d", dia, mes, ano).toLatin1();
    const char texto[10] = {char('0' + dia / 10), char('0' + dia % 10), '/', char('0' + mes / 10),
                            char('0' + mes % 10), '/', char('0' + ano / 1000), char('0' + ano / 100 % 10),
                            char('0' + ano / 10 % 10), char('0' + ano % 10)};
    return QByteArray(texto, 10);
}

QByteArray textoData(const QDate &data)
{
    int dia = 0, mes = 0, ano = 0;
    data.getDate(&ano, &mes, &dia);
    return textoData(dia, mes, ano);
}

// Whole cents as the money text of the values, "1.234,56".
QByteArray textoReais(qint64 centavos)
{
    char texto[40];
    int fim = sizeof texto;
    const int resto = int(centavos % 100);
    texto[--fim] = char('0' + resto % 10);
    texto[--fim] = char('0' + resto / 10);
    texto[--fim] = ',';
    qint64 unidades = centavos / 100;
    int casas = 0;
    do {
        if (casas > 0 && casas % 3 == 0)
            texto[--fim] = '.';
        texto[--fim] = char('0' + unidades % 10);
        unidades /= 10;
        ++casas;
    } while (unidades > 0);
    return QByteArray(texto + fim, qsizetype(sizeof texto) - fim);
}

// The amount of cents at positions `de` to `ate` as money text.
QByteArray reais(const QByteArray &linha, int de, int ate)
{
    const QByteArrayView t = trecho(linha, de, ate - de + 1);
    if (!t.isEmpty() && t.size() <= 18 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        qint64 v = 0;
        for (char c : t)
            v = v * 10 + (c - '0');
        return textoReais(v);
    }
    return RetornoPadrao::ValorEmReais(campo(linha, de, ate));
}

bool dataValida(int ano, int mes, int dia)
{
    return ano >= 1 && ano <= 9999 && QDate::isValid(ano, mes, dia);
}

const char *const kMotivos[] = {
    "Identificação inválida",
    "Variação da carteira inválida",
    "Valor dos juros por um dia inválido",
    "Valor do desconto inválido",
    "Espécie de título inválida para carteira",
    "Espécie de valor variável inválido",
    "Prefixo da agência usuária inválido",
    "Valor do título/apólice inválido",
    "Data de vencimento inválida",
    "Fora do prazo",
    "Inexistência de margem para desconto",
    "O Banco não tem agência na praça do sacado",
    "Razões cadastrais",
    "Sacado interligado com o sacador",
    "Título sacado contra orgão do Poder Público",
    "Título preenchido de forma irregular",
    "Título rasurado",
    "Endereço do sacado não localizado ou incompleto",
    "Código do cedente inválido",
    "Nome/endereco do cliente não informado /ECT/",
    "Carteira inválida",
    "Quantidade de valor variável inválida",
    "Faixa nosso número excedida",
    "Valor do abatimento inválido",
    "Novo número do título dado pelo cedente inválido",
    "Valor do IOF de seguro inválido",
    "Nome do sacado/cedente inválido ou não informado",
    "Data do novo vencimento inválida",
    "Endereco não informado",
    "Registro de título já liquidado",
    "Numero do bordero inválido",
    "Nome da pessoa autorizada inválido",
    "Nosso número já existente",
    "Numero da prestação do contrato inválido",
    "Percentual de desconto inválido",
    "Dias para fichamento de protesto inválido",
    "Data de emissão do título inválida",
    "Data do vencimento anterior a data da emissão do título",
    "Comando de alteração indevido para a carteira",
    "Tipo de moeda inválido",
    "Abatimento não permitido",
    "CEP do sacado inválido /ECT/",
    "Codigo de unidade variavel incompativel com a data emissão do título",
    "Dados para debito ao sacado inválidos",
    "Carteira",
    "Convenio encerrado",
    "Título tem valor diverso do informado",
    "Motivo de baixa inválido para a carteira",
    "Abatimento a cancelar não consta do título",
    "Comando incompativel com a carteira",
    "Codigo do convenente inválido",
    "Abatimento igual ou maior que o valor do título",
    "Título já se encontra situação pretendida",
    "Título fora do prazo admitido para a conta 1",
    "Novo vencimento fora dos limites da carteira",
    "Título não pertence ao convenente",
    "Variação incompativel com a carteira",
    "Impossivel a transferencia para a carteira indicada",
    "Título vencido em transferencia para a carteira 51",
    "Título com prazo superior a 179 dias em transferencia para carteira 51",
    "Título já foi fichado para protesto",
    "Alteração da situação de debito inválida para o codigo de responsabilidade",
    "DV do nosso número inválido",
    "Título não passivel de debito/baixa - situação anormal",
    "Título com ordem de não protestar-não pode ser encaminhado a cartorio",
    "Título/carne rejeitado",
};
const char *const kMotivos80[] = {
    "Nosso número inválido",
    "Data para concessão do desconto inválida",
    "CEP do sacado inválido",
    "Carteira/variação não localizada no cedente",
    "Título não localizado na existencia",
};

} // namespace

namespace RetornoPadrao {

int Codigo(const QByteArray &texto)
{
    if (const int n = digitos(texto); n >= 0)
        return n;
    return KxUteis::ToInt(QString::fromLatin1(texto));
}

QByteArray ValorEmReais(const QByteArray &centavos)
{
    // A field of digits only, as the banks write their amounts: straight to the text.
    if (!centavos.isEmpty() && centavos.size() <= 18) {
        qint64 valor = 0;
        bool digitos = true;
        for (char c : centavos) {
            if (c < '0' || c > '9') {
                digitos = false;
                break;
            }
            valor = valor * 10 + (c - '0');
        }
        if (digitos)
            return textoReais(valor);
    }
    const Currency valor = KxUteis::ToCurrency(QString::fromLatin1(centavos)) / 100;
    return KxUteis::CurrencyToText(valor).toLatin1();
}

TrkValores LerLinhaRetornoPadrao(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                 const QByteArray &detalhe)
{
    TrkValores valores;
    switch (cabecalho.size()) {
    case 120:
        LerLinha120Padrao(cabecalho, segundaLinha, detalhe, valores);
        break;
    case 240:
        LerLinha240Padrao(cabecalho, segundaLinha, detalhe, valores);
        break;
    case 400:
        LerLinha400Padrao(cabecalho, segundaLinha, detalhe, valores);
        break;
    default:
        break;
    }
    return valores;
}

void LerLinha120Padrao(const QByteArray &, const QByteArray &, const QByteArray &detalhe,
                       TrkValores &valores)
{
    valores.definir("nossonumero", campo(detalhe, 16, 22));
    valores.definir("codmovremessa", campo(detalhe, 24, 25));
    const QByteArray data = LerDataRetornoPadrao(detalhe, 26, 4, 0);
    valores.definir("dtliquidacao", data);
    valores.definir("dtcredito", data);
    valores.definir("taxa", reais(detalhe, 37, 49));
    valores.definir("valorcorrecao", valores.valor("taxa"));
    valores.definir("valoremitido", reais(detalhe, 76, 88));
    valores.definir("valorpago", reais(detalhe, 76, 88));
    valores.definir("testado", "0");
    if (valores.contem("codmovremessa"))
        valores.definir("mensagem", Codigo(valores.valor("codmovremessa")) == 6
                                        ? QByteArray()
                                        : QByteArray("Rejeitado."));
    valores.definir("agencia", campo(detalhe, 18, 22).trimmed());
    valores.definir("contacorrentecob", campo(detalhe, 24, 35).trimmed());
}

void LerLinha240Padrao(const QByteArray &cabecalho, const QByteArray &, const QByteArray &detalhe,
                       TrkValores &valores)
{
    valores.definir("contacorrente", campo(cabecalho, 59, 70));
    const QByteArray segmento = campo(detalhe, 14, 14);
    if (segmento == "T") {
        valores.definir("codmovremessa", campo(detalhe, 16, 17));
        valores.definir("nossonumero", campo(detalhe, 38, 57).trimmed());
        valores.definir("valoremitido", campo(detalhe, 82, 96));
        valores.definir("seunumero", campo(detalhe, 106, 130).trimmed());
        valores.definir("taxa", campo(detalhe, 199, 213));
        valores.definir("testado", "0");
        valores.definir("motivoocorrencia", campo(detalhe, 214, 223));
        converterValor(valores, "valoremitido");
        converterValor(valores, "taxa");
        valores.definir("valorcorrecao", valores.valor("taxa"));
        valores.definir("agencia", campo(detalhe, 18, 22).trimmed());
        valores.definir("contacorrentecob", campo(detalhe, 24, 35).trimmed());
    } else if (segmento == "U") {
        valores.definir("valorpago", campo(detalhe, 78, 92));
        valores.definir("dtliquidacao", LerDataRetornoPadrao(detalhe, 138, 8, 0));
        valores.definir("dtcredito", LerDataRetornoPadrao(detalhe, 146, 8, 0));
        converterValor(valores, "valorpago");
    }
    if (!valores.contem("codmovremessa"))
        return;
    QByteArray mensagem;
    switch (Codigo(valores.valor("codmovremessa"))) {
    case 2: mensagem = "Confirmado."; break;
    case 3: mensagem = "Rejeitado."; break;
    case 6: break;
    case 7:
    case 8: mensagem = cp1252("Liquidação(Ch.)."); break;
    case 9: mensagem = "Baixa Confirmada."; break;
    case 19: mensagem = "Protesto confirmado."; break;
    case 20: mensagem = "Protesto cancelado"; break;
    default: mensagem = naoSuportada(); break;
    }
    valores.definir("mensagem", mensagem);
}

void LerLinha400Padrao(const QByteArray &cabecalho, const QByteArray &, const QByteArray &detalhe,
                       TrkValores &valores)
{
    valores.definir("contacorrente", campo(cabecalho, 32, 40));
    valores.definir("nossonumero", campo(detalhe, 63, 74));
    valores.definir("motivoocorrencia", campo(detalhe, 81, 82));
    valores.definir("codmovremessa", campo(detalhe, 109, 110));
    valores.definir("dtliquidacao", LerDataRetornoPadrao(detalhe, 111, 4, 0));
    valores.definir("seunumero", campo(detalhe, 117, 126));
    valores.definir("valoremitido", reais(detalhe, 153, 165));
    valores.definir("dtcredito", LerDataRetornoPadrao(detalhe, 176, 4, 0));
    // The fee field starts where the credit date does; banks that need the fee read it again.
    valores.definir("taxa", reais(detalhe, 176, 188));
    valores.definir("testado", "0");
    valores.definir("valorpago", reais(detalhe, 254, 266));
    valores.definir("valorcorrecao", valores.valor("taxa"));
    valores.definir("agencia", campo(detalhe, 18, 21).trimmed());
    valores.definir("contacorrentecob", campo(detalhe, 23, 30).trimmed());
    if (!valores.contem("codmovremessa"))
        return;
    switch (Codigo(valores.valor("codmovremessa"))) {
    case 3:
        valores.definir("mensagem", "Rejeitado.");
        valores.definir("mensagemocorrencia",
                        MotivoRejeicaoPadrao(Codigo(valores.valor("motivoocorrencia"))));
        break;
    case 6:
        valores.remover("mensagem");
        break;
    default:
        valores.definir("mensagem", naoSuportada());
        break;
    }
}

QByteArray LerDataRetornoPadrao(const QByteArray &linha, int posicao, int tipo, int modo,
                                bool anoPrimeiro)
{
    const int p = posicao;
    int dia = 0;
    int mes = 0;
    int ano = 0;
    bool dataZero = false;
    if (modo == 0) {
        if (trecho(linha, p, 2) == "00" || trecho(linha, p, 1) == " ")
            return {};
        dia = numero(linha, p, 2);
        mes = numero(linha, p + 2, 2);
        switch (tipo) {
        case 6:
            ano = 2000 + numero(linha, p + 4, 2);
            break;
        case 4: {
            const int aa = numero(linha, p + 4, 2);
            ano = (aa >= 70 ? 1900 : 2000) + aa;
            break;
        }
        case 8:
            ano = numero(linha, p + 4, 4);
            break;
        default:
            dataZero = true;
            break;
        }
    } else if (modo == 1) {
        dia = numero(linha, p, 2);
        mes = numero(linha, p + 2, 2);
        ano = (numero(linha, p + 4, 2) >= 70 ? 1900 : 2000) + numero(linha, p + 6, 2);
    } else {
        dataZero = true;
    }
    QDate data = rkCobranca::DataZero();
    if (!dataZero) {
        if (!dataValida(ano, mes, dia))
            return {};
        if (!anoPrimeiro && ano <= 9999)
            return textoData(dia, mes, ano); // from the digits, no calendar round trip
        data = QDate(ano, mes, dia);
    }
    if (anoPrimeiro) {
        ano = 2000 + numero(linha, p, 2);
        mes = numero(linha, p + 2, 2);
        dia = numero(linha, p + 4, 2);
        if (!dataValida(ano, mes, dia))
            return {};
        data = QDate(ano, mes, dia);
    }
    return textoData(data);
}

QByteArray TextoData(const QDate &data)
{
    return textoData(data);
}

// The common 240-column layout's reasons for the occurrences 02, 03, 26 and 30.
const char *const kMotivosFebraban240[] = {
    "Código do banco inválido",
    "Código do registro detalhe inválido",
    "Código do segmento inválido",
    "Código de movimento não permitido para a carteira",
    "Código de movimento inválido",
    "Tipo/número de inscrição do beneficiário inválidos",
    "Agência/conta/DV inválido",
    "Nosso número inválido",
    "Nosso número duplicado",
    "Carteira inválida",
    "Forma de cadastramento do título inválida",
    "Tipo de documento inválido",
    "Identificação da emissão do boleto inválida",
    "Identificação da distribuição do boleto inválida",
    "Características da cobrança incompatíveis",
    "Data de vencimento inválida",
    "Data de vencimento anterior à data de emissão",
    "Vencimento fora do prazo de operação",
    "Título a cargo de banco correspondente com vencimento inferior ao prazo",
    "Valor do título inválido",
    "Espécie do título inválida",
    "Espécie do título não permitida para a carteira",
    "Aceite inválido",
    "Data da emissão inválida",
    "Data da emissão posterior à data de entrada",
    "Código de juros de mora inválido",
    "Valor/taxa de juros de mora inválido",
    "Código do desconto inválido",
    "Valor do desconto maior ou igual ao valor do título",
    "Desconto a conceder não confere",
    "Concessão de desconto: já existe desconto anterior",
    "Valor do IOF inválido",
    "Valor do abatimento inválido",
    "Valor do abatimento maior ou igual ao valor do título",
    "Valor a conceder não confere",
    "Concessão de abatimento: já existe abatimento anterior",
    "Código para protesto inválido",
    "Prazo para protesto inválido",
    "Pedido de protesto não permitido para o título",
    "Título com ordem de protesto emitida",
    "Pedido de cancelamento/sustação para título sem instrução de protesto",
    "Código para baixa/devolução inválido",
    "Prazo para baixa/devolução inválido",
    "Código da moeda inválido",
    "Nome do pagador não informado",
    "Tipo/número de inscrição do pagador inválidos",
    "Endereço do pagador não informado",
    "CEP inválido",
    "CEP sem praça de cobrança",
    "CEP referente a um banco correspondente",
    "CEP incompatível com a unidade da federação",
    "Unidade da federação inválida",
    "Tipo/número de inscrição do sacador/avalista inválidos",
    "Sacador/avalista não informado",
    "Nosso número no banco correspondente não informado",
    "Código do banco correspondente não informado",
    "Código da multa inválido",
    "Data da multa inválida",
    "Valor/percentual da multa inválido",
    "Movimento para título não cadastrado",
    "Alteração da agência cobradora/DV inválida",
    "Tipo de impressão inválido",
    "Entrada para título já cadastrado",
};

const char *TextoMotivoFebraban240(int codigo)
{
    constexpr int total = int(sizeof(kMotivosFebraban240) / sizeof(kMotivosFebraban240[0]));
    return codigo >= 1 && codigo <= total ? kMotivosFebraban240[codigo - 1] : nullptr;
}

const char *TextoMotivoRejeicao(int codigo)
{
    if (codigo >= 1 && codigo <= 66)
        return kMotivos[codigo - 1];
    if (codigo >= 80 && codigo <= 84)
        return kMotivos80[codigo - 80];
    if (codigo == 99)
        return "Outros motivos";
    return nullptr;
}

QByteArray MotivoRejeicaoPadrao(int codigo)
{
    const char *texto = TextoMotivoRejeicao(codigo);
    if (!texto)
        return {};
    return QString::asprintf("%02d-", codigo).toLatin1() + cp1252(texto);
}

bool CamposConvertidos400SaoDigitos(const QByteArray &detalhe)
{
    if (detalhe.size() < 400)
        return false;
    // occurrence code, dates and amounts as the layout places them; the reason is
    // read as a number only for a rejection
    static constexpr std::pair<int, int> numericos[] = {{109, 2}, {111, 6}, {153, 13}, {176, 13},
                                                       {254, 13}, {296, 6}, {81, 2}};
    const bool rejeicao = detalhe.sliced(108, 2) == "03";
    for (const auto &[posicao, tamanho] : numericos)
        if (posicao != 81 || rejeicao)
            for (int i = posicao - 1; i < posicao - 1 + tamanho; ++i)
                if (detalhe[i] < '0' || detalhe[i] > '9')
                    return false;
    return true;
}

void LimparNumero(QByteArray &texto)
{
    for (char &c : texto)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    texto = std::move(texto).trimmed();
}

} // namespace RetornoPadrao
