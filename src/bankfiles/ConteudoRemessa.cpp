#include "ConteudoRemessa.h"

#include "Clock.h"
#include "EncargosNoBanco.h"
#include "Errors.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "Win1252.h"
#include "customDados.h"
#include "kxxml.h"
#include "rkCobranca.h"

#include <QDir>

namespace {

QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

QByteArray bytes(const QString &texto)
{
    return Win1252::fromUnicode(texto);
}

QString texto(const QByteArray &b)
{
    return Win1252::toUnicode(b);
}

QString modulo11(const QString &numero, int peso, bool resto)
{
    return texto(rkCobranca::Modulo11(bytes(numero), peso, resto));
}

QString formatar(const QString &valor, int largura, bool esquerda, char fill)
{
    return texto(rkCobranca::Formatar(bytes(valor), largura, esquerda, fill));
}

// Part 1 or 2 of a split at "-"; a missing part 2 fails the build.
QString parte(const QString &valor, int n, const char *oQue)
{
    const QStringList partes = KxUteis::SplitText(valor, QStringLiteral("-"));
    if (n > partes.size())
        throw KxError(s("%1 sem dígito (falta \"-\"): \"%2\".").arg(QString::fromUtf8(oQue), valor));
    return partes.at(n - 1);
}

QString semAcentos(const QString &valor)
{
    return KxUteis::RemoveAccents(valor);
}

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

// A NUMERIC column as the money text the rules read.
QString dinheiroDe(TcustomDados &d, const char *coluna)
{
    return dinheiro(d.AsCurrency(QLatin1String(coluna)));
}

QString str(TcustomDados &d, const char *coluna)
{
    return d.AsString(QLatin1String(coluna));
}

const std::initializer_list<std::pair<const char *, const char *>> Tabela104 = {
    {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"}, {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"}, {"RC", "17"}, {"FAT", "18"},
    {"ND", "19"}, {"AP", "20"}, {"ME", "21"}, {"PC", "22"}};

bool procurar(std::initializer_list<std::pair<const char *, const char *>> tabela,
              const QString &codigo, QString &resultado)
{
    for (const auto &[de, para] : tabela)
        if (codigo == QLatin1String(de)) {
            resultado = QLatin1String(para);
            return true;
        }
    return false;
}

QString mapear(std::initializer_list<std::pair<const char *, const char *>> tabela,
               const QString &codigo, const QString &senao)
{
    QString r;
    return procurar(tabela, codigo, r) ? r : senao;
}

void global(const char *nome, const QString &valor)
{
    kxxml::SetGlobalVar(QLatin1String(nome), valor);
}

void var(const char *nome, const QString &valor)
{
    kxxml::SetVar(QLatin1String(nome), valor);
}

} // namespace

TConteudoRemessa::TConteudoRemessa(const TOpcoesRemessa &opcoes) : m_opcoes(opcoes) {}

void TConteudoRemessa::definirGlobais()
{
    const TOpcoesRemessa &o = m_opcoes;
    const TConta &c = o.conta;
    const QString banco = c.banco.trimmed();

    global("diretorio", o.diretorio);
    if (!o.diretorio.trimmed().isEmpty() && !QDir().mkpath(Paths::resolve(o.diretorio.trimmed())))
        throw FileError(s("Não foi possível criar a pasta %1").arg(o.diretorio));
    if (banco == QLatin1String("104") && c.campoExtra == QLatin1String("SIGCB")
        && c.codigoCedente.size() == 6) {
        global("remessa.layout", QStringLiteral("SIGCB"));
        global("ambiente", o.ambienteTeste ? QStringLiteral("TESTE") : QStringLiteral("PRODUCAO"));
    }
    if (banco == QLatin1String("001") && c.campoExtra.size() == 11)
        global("remessa.layout", QStringLiteral("SISACOB"));
    global("sequencial", QString::number(o.sequencial));
    global("remessa.tipo", QStringLiteral("cobranca"));
    global("numeroboletos", QString::number(o.valoresListados.size()));
    global("numeroregistros", QString::number(o.valoresListados.size() + 2));
    Currency total;
    for (const QString &v : o.valoresListados)
        total += KxUteis::ToCurrencyStrict(v);
    global("valor.total", dinheiro(total));

    const TConta &cc = o.usarCentralizador ? o.contaCentralizador : c;
    global("centralizador.cnpj", o.usarCentralizador ? o.cnpjCentralizador : o.cnpjEmpresa);
    global("centralizador.condominio",
           o.usarCentralizador ? semAcentos(o.nomeCentralizador) : o.nomeEmpresa);
    global("centralizador.campoextra", cc.campoExtra);
    global("centralizador.agenciasemdigito", parte(cc.agencia, 1, "Agência"));
    global("centralizador.digitoagencia", parte(cc.agencia, 2, "Agência"));
    const QStringList conta = KxUteis::SplitText(
        cc.codigoCedente.trimmed().isEmpty() ? cc.numeroConta : cc.codigoCedente, QStringLiteral("-"));
    const QString conta1 = conta.value(0);
    const QString conta2 = conta.value(1).isEmpty() ? QStringLiteral("0") : conta.value(1);
    global("centralizador.conta", (conta1 + conta2).trimmed());
    global("centralizador.contasemdigito", conta1);
    global("centralizador.digitoconta", conta2);
    if (banco == QLatin1String("748")) {
        const QString base = c.codigoCedente.trimmed().isEmpty() ? c.numeroConta : c.codigoCedente;
        const QDate hoje = Clock::today();
        global("nomearquivo", KxUteis::SplitText(base, QStringLiteral("-")).value(0)
                                  + QString::number(hoje.month())
                                  + hoje.toString(QStringLiteral("dd")) + QStringLiteral(".CRM"));
    }
}

void TConteudoRemessa::definirItensIniciais()
{
    var("cnpj.tipo", Principal::tipoDocumento(m_opcoes.cnpjEmpresa));
    var("flash", QString());
    var("codigoempresa", m_opcoes.conta.codigoEmpresa);
    var("(REGISTROS.BRB)", QString::number(m_opcoes.valoresListados.size() + 1));
}

void TConteudoRemessa::adicionarCobranca(TcustomDados &d, TcustomDados &dados)
{
    ++m_cobrancas;
    // The charge's working values.
    const QString id = QString::number(d.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")));
    // What the charge waits for at the bank, read from the stored row: an entry, or
    // the write-off of a slip the bank holds.
    const SituacaoBanco::Comando comando = SituacaoBanco::comando(
        SituacaoBanco::estado(d.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB"))));
    const QString banco = str(d, "ST_BANCO_CB").trimmed();
    const QString nomeBanco = semAcentos(str(d, "ST_NOMEBANCO_BAN"));
    const QString conta = str(d, "ST_CONTA_CB");
    const QString cedente = str(d, "ST_CODIGOACENTE_CB");
    const QString agencia = str(d, "ST_AGENCIABANCO_CB");
    const Currency total = d.AsCurrency(QStringLiteral("VL_TOTAL_RECB"));
    const QString campoExtra = str(d, "ST_CAMPOEXTRA_CB");
    const QString carteira = str(d, "ST_CARTEIRA_CB");
    const QString localPagamento = semAcentos(str(d, "ST_LOCALPAGAMENTO_CB"));
    const QString composicao = semAcentos(textoComposicao(dados, id));
    const QString nossoNumeroBruto = carteira == QLatin1String("112") || carteira == QLatin1String("212")
                                         ? QStringLiteral("0")
                                         : str(d, "ST_NOSSONUMERO_RECB");
    const QDate vencimento = d.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
    const QString textoVencimento = vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    const QString geracao = d.AsDateTime(QStringLiteral("DT_GERACAO_RECB")).date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString nomeSacado = semAcentos(str(d, "ST_NOME_SAC"));
    const QString documentoSacado = str(d, "ST_CGC_SAC");
    const QString numero = str(d, "ST_NUMERO_SAC");
    const QString endereco = semAcentos(str(d, "ST_ENDERECO_SAC")
                                        + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero));
    const QString cidade = semAcentos(str(d, "ST_CIDADE_SAC"));
    const QString uf = semAcentos(str(d, "ST_ESTADO_SAC"));
    const QString empresa = semAcentos(str(d, "ST_NOME_EMP"));
    const QString multaRecb = dinheiroDe(d, "VL_TXMULTA_RECB");
    const QString taxaMulta =
        EncargosNoBanco::taxaPropria(str(d, "VL_TXMULTA_RECB")) ? multaRecb : dinheiroDe(d, "VL_TXMULTA_EMP");
    const QString jurosRecb = dinheiroDe(d, "VL_TXJUROS_RECB");
    const QString taxaJuros =
        EncargosNoBanco::taxaPropria(str(d, "VL_TXJUROS_RECB")) ? jurosRecb : dinheiroDe(d, "VL_TXJUROS_EMP");
    const QString tipoProtesto = str(d, "NM_TIPOPROTESTO_CB").trimmed();
    const QString diasProtesto = str(d, "NM_DIAPROTESTO_CB");
    const QString especieConta = str(d, "ST_ESPECIEDOC_CB");
    const QString documentoEmpresa = str(d, "ST_CGC_EMP");
    const int proRata = d.AsInteger(QStringLiteral("FL_PRORATADIA_EMP"));
    const QString remessaCarteira = str(d, "NM_REMESSACARTEIRA_CB");
    const QString emissao = str(d, "NM_EMISSAO_CB").trimmed();
    const QString distribuicao = str(d, "NM_DISTRIBUICAO_CB");
    const QString cnab = str(d, "NM_CNAB_CB").trimmed();
    const QString sincro = str(d, "ST_SINCRO_SAC");
    const QString unidade = sincro.isEmpty() ? str(d, "ID_SACADO_SAC") : sincro;

    const QString base = cedente.trimmed().isEmpty() ? conta : cedente;
    const QString base1 = parte(base, 1, "Conta");
    const QString ultimo = base.right(1);
    const int emissaoNum = KxUteis::ToInt(emissao);
    const QString emissao041 = emissaoNum == 1 ? QStringLiteral("2") : emissaoNum == 2 ? QStringLiteral("1") : QStringLiteral("0");
    const QString extraMaiusculo = campoExtra.toUpper();
    const bool sigcb = banco == QLatin1String("104") && extraMaiusculo == QLatin1String("SIGCB");
    const QString agencia1 = parte(agencia, 1, "Agência");
    const QString agencia2 = parte(agencia, 2, "Agência");
    const QString cedente1 = parte(cedente, 1, "Código do cedente");
    const QString tipoEmpresa = Principal::tipoDocumento(m_opcoes.cnpjEmpresa);

    // 1. instructions
    QString instrucoes = textoInstrucoes(str(d, "ID_ACORDO_ACO"), str(d, "ST_COMPLEMENTO_RECB"), banco);
    if (banco == QLatin1String("041"))
        instrucoes = emissao041 == QLatin1String("1") ? QString() : semAcentos(instrucoes);
    else if (banco != QLatin1String("356"))
        instrucoes = semAcentos(instrucoes); // bank 399 too: the instruction text
    var("instrucoes", instrucoes);
    var("Composicao", composicao);
    var("codmovremessa", comando == SituacaoBanco::Comando::Baixa        ? QStringLiteral("02")
                         : comando == SituacaoBanco::Comando::Vencimento ? QStringLiteral("06")
                                                                         : QStringLiteral("01"));
    var("carteira", banco == QLatin1String("745")
                        ? cedente.mid(1, 6) + cedente.mid(1, 6) + QStringLiteral("0") + cedente.mid(7, 3)
                              + QStringLiteral("0") + carteira
                        : carteira);
    var("numerodocumento", id);
    var("cnpj", banco == QLatin1String("356") && tipoEmpresa == QLatin1String("1")
                    ? documentoEmpresa.left(9) + QStringLiteral("0000") + documentoEmpresa.mid(9, 2)
                    : KxUteis::OnlyDigits(documentoEmpresa));
    var("campoextra", campoExtra);
    var("contacorrente", QString(banco == QLatin1String("041") ? KxUteis::FixedField(conta, 19, true, QLatin1Char('0'))
                                                               : conta)
                             .remove(QLatin1Char('-')));
    var("agencia", agencia1);
    var("digitoagencia", agencia2);
    QString codigoCedente;
    if (sigcb && cedente.size() == 6)
        codigoCedente = cedente;
    else if (banco == QLatin1String("399"))
        codigoCedente = cedente;
    else if (banco == QLatin1String("041"))
        codigoCedente = KxUteis::FixedField(agencia.left(3) + base1, 19, true, QLatin1Char('0'));
    else
        codigoCedente = (base1 + ultimo).trimmed();
    var("codigocedente", codigoCedente);
    var("conta.semdigito", base1);
    var("digitoconta", ultimo);
    var("digitoagenciacedente", modulo11(agencia1 + cedente1, 9, false));
    var("digitoagenciacedentesegmentos", modulo11(agencia1 + formatar(cedente1, 12, false, '0'), 9, false));
    var("digitocedente", modulo11(cedente1, 9, false));
    var("cedente", empresa);
    var("carteira.cod", banco == QLatin1String("001") && carteira.startsWith(QLatin1String("17"))
                            ? QStringLiteral("7") : remessaCarteira);
    QString tipoDoc = QStringLiteral("2");
    if ((banco == QLatin1String("001") && carteira.startsWith(QLatin1String("11")))
        || (banco == QLatin1String("399") && emissao == QLatin1String("2")))
        tipoDoc = QStringLiteral("1");
    var("tipo.doc", tipoDoc);
    QString emissaoTexto = emissao;
    if (banco == QLatin1String("070") && emissao == QLatin1String("1"))
        emissaoTexto = QStringLiteral("3");
    else if (banco == QLatin1String("399") && emissao == QLatin1String("1"))
        emissaoTexto = QStringLiteral("9");
    else if (banco == QLatin1String("745") && emissao == QLatin1String("1"))
        emissaoTexto = QStringLiteral("01");
    else if (banco == QLatin1String("745") && emissao == QLatin1String("2"))
        emissaoTexto = QStringLiteral("07");
    var("emissao", emissaoTexto);
    var("distribuicao", distribuicao);
    var("distribuicao.cef", sigcb ? (distribuicao.trimmed() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("0"))
                                  : distribuicao);
    var("vencimento", textoVencimento);
    var("vencimento.multa", textoVencimento);
    var("valor", dinheiro(total));
    QString formaCadastro = emissao;
    if ((banco == QLatin1String("104") && carteira == QLatin1String("RG")) || carteira == QLatin1String("SR"))
        formaCadastro = nossoNumeroBruto.left(1);
    else if (banco == QLatin1String("041"))
        formaCadastro = emissao041;
    else if (banco == QLatin1String("033"))
        formaCadastro = carteira.trimmed() == QLatin1String("101") ? QStringLiteral("1")
                        : carteira.trimmed() == QLatin1String("102") ? QStringLiteral("2")
                                                                     : emissao;
    var("forma.cadastro", formaCadastro);
    var("aceite", QStringLiteral("n"));
    const Currency juros = KxUteis::ToCurrencyStrict(taxaJuros);
    var("tipojuros", juros == Currency() ? QStringLiteral("00") : proRata == 1 ? QStringLiteral("50") : QStringLiteral("51"));
    const long double taxa = KxUteis::ToCurrency(taxaJuros).toLongDouble();
    var("juros", dinheiro(proRata == 1 ? total * (taxa / 30) / 100 : total * taxa / 100));
    // The banks' interest fields hold one day of delay whatever the slip prints: the
    // amount per month there would be charged thirty times over.
    var("juros.dia", dinheiro(EncargosNoBanco::jurosPorDiaDaRemessa(d)));
    var("juros.taxa", dinheiro(KxUteis::ToCurrency(taxaJuros)));
    QString protesto = tipoProtesto;
    if (banco == QLatin1String("356") && cnab == QLatin1String("400"))
        protesto = KxUteis::ToInt(diasProtesto) >= 1 ? diasProtesto
                   : tipoProtesto == QLatin1String("3") ? QStringLiteral("99") : QStringLiteral("00");
    var("protesto", protesto);
    const bool protestar = tipoProtesto == QLatin1String("1") || tipoProtesto == QLatin1String("2");
    var("protestobradesco", protestar ? QStringLiteral("06") : QStringLiteral("00"));
    var("protestobrb", protestar ? QStringLiteral("09") : QStringLiteral("00"));
    var("protesto.dias", diasProtesto);
    QString tipoSacado = Principal::tipoDocumento(documentoSacado);
    if (tipoSacado == QLatin1String("0") && banco == QLatin1String("070"))
        tipoSacado = QStringLiteral("9");
    else if (tipoSacado == QLatin1String("0") && banco == QLatin1String("237"))
        tipoSacado = QStringLiteral("98");
    var("sacado.cnpj.tipo", tipoSacado);
    QString cnpjSacado = documentoSacado;
    if (banco == QLatin1String("356")) {
        const QString tipo = Principal::tipoDocumento(documentoSacado);
        if (tipo == QLatin1String("1"))
            cnpjSacado = documentoSacado.left(9) + QStringLiteral("000") + documentoSacado.mid(9, 2);
        else if (tipo == QLatin1String("2"))
            cnpjSacado = documentoSacado.left(8) + QStringLiteral("0001") + documentoSacado.mid(12, 2);
    }
    var("sacado.cnpj", cnpjSacado);
    var("sacado", nomeSacado);
    var("sacador", str(d, "ST_SACADORNOME_SAC"));
    var("sacador.cnpj", str(d, "ST_SACADORCGC_SAC"));
    var("sacado.cep", str(d, "ST_CEP_SAC"));
    var("sacado.endereco", endereco);
    var("sacado.bairro", semAcentos(str(d, "ST_COMPLEMENTO_SAC")));
    var("cep", str(d, "ST_CEP_SAC"));
    var("sacado.cidade", cidade);
    var("sacado.uf", uf);
    const Currency multa = KxUteis::ToCurrencyStrict(taxaMulta);
    var("tipo.multa", banco == QLatin1String("237") && !(multa > Currency()) ? QStringLiteral("0") : QStringLiteral("2"));
    QString multaTexto = dinheiro(KxUteis::ToCurrency(taxaMulta));
    if (!multaTexto.contains(QLatin1Char(',')))
        multaTexto += QStringLiteral("00");
    var("multa", multaTexto.remove(QLatin1Char(',')));
    const bool descontoFixo = d.AsInteger(QStringLiteral("FL_DESCONTOVALORFIXO_EMP")) != 0;
    const Currency taxaDesconto = d.AsCurrency(QStringLiteral("VL_TXDESCONTO_EMP"));
    var("desconto", dinheiro(descontoFixo ? taxaDesconto
                                          : d.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))
                                                * taxaDesconto.toLongDouble() / 100));
    const QString diasDesconto = str(d, "NM_DESCONTOATEDIA_EMP");
    const QString textoTaxaDesconto = str(d, "VL_TXDESCONTO_EMP");
    const QDate dataDesconto = vencimento.addDays(KxUteis::ToInt(diasDesconto));
    const QString zeros = QStringLiteral("00000000");
    QString dataDescontoTexto;
    if (banco == QLatin1String("237") || banco == QLatin1String("745"))
        dataDescontoTexto = taxaDesconto != Currency() ? dataDesconto.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
    else if (banco == QLatin1String("356") || (banco == QLatin1String("001") && diasDesconto.isEmpty()))
        dataDescontoTexto = zeros;
    else
        dataDescontoTexto = !textoTaxaDesconto.isEmpty()
                                    && !(KxUteis::ToInt(diasDesconto) == 0 && taxaDesconto == Currency())
                                ? dataDesconto.toString(QStringLiteral("ddMMyyyy"))
                                : zeros;
    var("data.desconto", dataDescontoTexto);
    QString codigoDesconto;
    if (banco == QLatin1String("237") || banco == QLatin1String("745"))
        codigoDesconto = descontoFixo ? QStringLiteral("1") : QStringLiteral("2");
    else if (dataDescontoTexto == zeros)
        codigoDesconto = banco == QLatin1String("748") ? QStringLiteral("7") : QStringLiteral("0");
    else
        codigoDesconto = descontoFixo ? QStringLiteral("1") : QStringLiteral("2");
    var("codigo.desconto", codigoDesconto);
    const QString valorMulta = dinheiro(total * multa.toLongDouble() / 100);
    var("multa.bradesco", KxUteis::ToInt(valorMulta) == 10 ? QStringLiteral("0") : valorMulta);
    var("multa.valor", valorMulta);
    var("banco", nomeBanco);
    var("nbanco", banco);
    var("unidade", unidade);
    var("localPagamento", localPagamento);
    var("especiedoc", especie(banco, cnab, especieConta));

    // 57. the nosso número sent
    QString nossoNumero = (banco == QLatin1String("033") || banco == QLatin1String("353")) && emissao == QLatin1String("1")
                              ? QStringLiteral("0000000000000")
                              : nossoNumeroBruto;
    if (banco == QLatin1String("409"))
        nossoNumero = nossoNumero.right(11);
    // Real's slips print the number in 15 digits, its record takes 13: only the
    // zeros in front go.
    else if ((banco == QLatin1String("275") || banco == QLatin1String("356")) && nossoNumero.size() > 13
             && nossoNumero.left(nossoNumero.size() - 13).count(QLatin1Char('0')) == nossoNumero.size() - 13)
        nossoNumero = nossoNumero.right(13);
    else if (banco == QLatin1String("070") && emissao == QLatin1String("1"))
        nossoNumero = QStringLiteral("0");
    else if (banco == QLatin1String("001") && emissao == QLatin1String("1")
             && KxUteis::OnlyDigits(carteira) == QLatin1String("11019"))
        nossoNumero = QStringLiteral("0");
    if (banco == QLatin1String("041")) {
        nossoNumero = formatar(nossoNumero + duploDigito041(nossoNumero), 20, true, '0');
    } else if ((banco == QLatin1String("341") || banco == QLatin1String("237") || banco == QLatin1String("756"))
               && nossoNumeroBruto.contains(QLatin1Char('-'))) {
        // The slip's number without its check digit, which the bank's record adds
        // itself (Sicoob's "2400042-0" goes as its 7 digits).
        const qsizetype barra = nossoNumeroBruto.indexOf(QLatin1Char('/'));
        const QString resto = nossoNumeroBruto.mid(barra + 1);
        nossoNumero = resto.left(resto.indexOf(QLatin1Char('-')));
    }
    // Nossa Caixa's slip prints "99", the 7-digit sequence, a blank and the digit; its
    // record takes the sequence and writes the digit itself.
    if (banco == QLatin1String("151") && nossoNumeroBruto.startsWith(QLatin1String("99"))
        && nossoNumeroBruto.contains(QLatin1Char(' ')))
        nossoNumero = nossoNumeroBruto.left(nossoNumeroBruto.indexOf(QLatin1Char(' '))).mid(2);
    if (banco.toInt() == 104 && extraMaiusculo == QLatin1String("SIGCB") && nossoNumeroBruto.contains(QLatin1Char('-')))
        nossoNumero = nossoNumero.left(nossoNumero.indexOf(QLatin1Char('-')));
    if (banco == QLatin1String("399") && emissaoNum == 1 && cnab == QLatin1String("240"))
        nossoNumero = QString(20, QLatin1Char('0'));
    // The zeros above let the bank number a new slip; a write-off or a new due date
    // names the slip the bank numbered by the number its confirmation gave.
    if ((comando == SituacaoBanco::Comando::Baixa || comando == SituacaoBanco::Comando::Vencimento)
        && NumeroDoBanco::bancoNumera(banco, emissao, carteira, cnab))
        nossoNumero = NumeroDoBanco::paraInstrucao(banco, campoExtra, str(d, "ST_DOCUMENTOEX_RECB"));
    var("nossonumero", nossoNumero);
    if (banco == QLatin1String("341") && m_opcoes.enviarTextoAdicional)
        var("prestacao", m_opcoes.textoAdicional);
    var("digito.nossonumero", banco == QLatin1String("021") ? duploDigito021(nossoNumero)
                                                            : modulo11(nossoNumero, 9, false));
    var("nossonumero.faixa", QString());
    var("digitonossonumerobradesco", banco == QLatin1String("237") ? digitoBradescoFormatado(carteira, nossoNumero) : QString());
    var("nossonumerosicredi", banco == QLatin1String("748")
                                  ? nossoNumeroBruto + digitoSicredi(nossoNumeroBruto, base1, banco)
                                  : QString());
    var("usodobanco", str(d, "ST_USODOBANCO_CB"));
    var("remessa", cnab);
    var("cnpj.tipo", tipoEmpresa);
    var("tipo.cnpj", tipoEmpresa);
    var("geracao", geracao);
    if (banco == QLatin1String("104") && campoExtra == QLatin1String("0") && cedente.size() == 6)
        global("remessa.layout", QStringLiteral("SIGCB"));
    var("digitonossonumerobradesco", banco == QLatin1String("237") ? digitoBradesco(carteira, nossoNumeroBruto) : QString());
    const bool umaLinha = cnab == QLatin1String("400")
                          && (banco == QLatin1String("409") || banco == QLatin1String("745")
                              || (banco == QLatin1String("001") && campoExtra.size() == 11));
    const int listadas = int(m_opcoes.valoresListados.size());
    if (m_cobrancas == 1)
        global("NunLinhaTrailler", QString::number(umaLinha ? listadas + 2 : listadas * 2 + 2));
    var("NunLinha1", QString::number(m_linha));
    if (umaLinha) {
        m_linha += 1;
    } else {
        var("NunLinha2", QString::number(m_linha + 1));
        m_linha += 2;
    }
    if (banco == QLatin1String("748")) {
        const QDate hoje = Clock::today();
        global("nomearquivo", base1 + QString::number(hoje.month()) + hoje.toString(QStringLiteral("dd"))
                                  + QStringLiteral(".CRM"));
    }
    kxxml::Adicionar();
}

QString TConteudoRemessa::digitoBradesco(const QString &carteira, const QString &numero)
{
    return digitoBradescoFormatado(carteira, KxUteis::OnlyDigits(numero));
}

QString TConteudoRemessa::digitoBradescoFormatado(const QString &carteira, const QString &numero)
{
    const QString n = formatar(numero, 11, false, '0').remove(QLatin1Char('/'));
    const int r = modulo11(formatar(carteira, 2, false, '0') + n, 7, true).toInt();
    return r == 1 ? QStringLiteral("P") : r == 0 ? QStringLiteral("0") : QString::number(11 - r);
}

QString TConteudoRemessa::digitoSicredi(const QString &numero, const QString &codigo, const QString &banco)
{
    const QString digitos = KxUteis::OnlyDigits(formatar(QString::number(KxUteis::ToInt(banco)), 7, false, '0')
                                                + formatar(QString::number(KxUteis::ToInt(codigo)), 5, false, '0')
                                                + numero);
    return modulo11(digitos, 9, false);
}

QString TConteudoRemessa::duploDigito021(const QString &numero)
{
    const QString n = formatar(numero, 8, false, '0');
    const QString d1 = modulo11(n, 9, false);
    return d1 + modulo11(n + d1, 10, false);
}

QString TConteudoRemessa::duploDigito041(const QString &numero)
{
    const QString n = formatar(numero, 8, false, '0');
    int soma = 0;
    int peso = 2;
    for (qsizetype i = n.size() - 1; i >= 0; --i) {
        int produto = n.at(i).digitValue() * peso;
        if (produto > 9)
            produto -= 9;
        soma += qMax(produto, 0);
        peso = peso == 2 ? 1 : 2;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    for (;;) {
        const int r = modulo11(n + QString::number(d1), 7, true).toInt();
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString::number(d1) + QString::number(r > 1 ? 11 - r : 0);
    }
}

QString TConteudoRemessa::especie(const QString &banco, const QString &cnab, const QString &codigo)
{
    const QString maiusculo = codigo.toUpper();
    if (banco == QLatin1String("070"))
        return mapear({{"DM", "21"}, {"NP", "22"}, {"RC", "25"}, {"DS", "31"}}, codigo, QStringLiteral("39"));
    if (banco == QLatin1String("151"))
        return mapear({{"DS", "04"}, {"DR", "06"}, {"LC", "07"}, {"AL", "08"}, {"OU", "09"}, {"CC", "10"},
                       {"NSV", "11"}, {"NP", "12"}, {"NPR", "13"}, {"NSG", "16"}, {"RC", "17"}, {"FAT", "18"},
                       {"ND", "19"}, {"AP", "20"}, {"ATI", "21"}, {"TM", "22"}},
                      codigo, QStringLiteral("02"));
    if (banco == QLatin1String("104"))
        return mapear(Tabela104, codigo, QStringLiteral("99"));
    if (banco == QLatin1String("001"))
        return mapear(Tabela104, maiusculo, QStringLiteral("99"));
    if (banco == QLatin1String("021")) {
        QString r;
        if (procurar(Tabela104, codigo, r))
            return r;
        return mapear({{"NF", "23"}, {"DD", "24"}}, codigo, QStringLiteral("99"));
    }
    if (banco == QLatin1String("356")) {
        QString r;
        if (maiusculo != QLatin1String("FAT") && maiusculo != QLatin1String("ME")
            && maiusculo != QLatin1String("PC") && procurar(Tabela104, maiusculo, r))
            return r;
        return codigo;
    }
    if (banco == QLatin1String("008") || banco == QLatin1String("353") || banco == QLatin1String("033")) {
        QString r;
        if (procurar({{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}}, codigo, r))
            return r;
        if (codigo == QLatin1String("LC"))
            return banco == QLatin1String("353") ? QStringLiteral("07")
                   : banco == QLatin1String("008") ? QStringLiteral("30")
                                                   : QStringLiteral("99");
        return QStringLiteral("99");
    }
    if (banco == QLatin1String("041"))
        return mapear({{"DM", "02"}, {"DS", "04"}, {"LC", "07"}, {"CCB", "AA"}, {"CD", "AB"}, {"CE", "AC"},
                       {"TT", "AD"}},
                      codigo, codigo);
    if (banco == QLatin1String("237"))
        return mapear({{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"RB", "05"}, {"LC", "10"},
                       {"ND", "11"}, {"DS", "12"}},
                      codigo, QStringLiteral("99"));
    if (banco == QLatin1String("409")) {
        if (cnab.trimmed() == QLatin1String("400"))
            return mapear({{"DM", "Mercan"}, {"NP", "Promis"}, {"RC", "Recibo"}, {"LC", "Cambio"}, {"DS", "Servic"}},
                          codigo, QStringLiteral("Outros"));
        if (KxUteis::IsNumericText(codigo))
            return codigo;
        return mapear({{"DM", "02"}, {"DS", "04"}, {"LC", "07"}, {"NP", "12"}, {"NS", "16"}, {"RC", "17"}},
                      codigo, QStringLiteral("99"));
    }
    if (banco == QLatin1String("748"))
        return mapear({{"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"NPR", "13"},
                       {"NS", "16"}, {"RC", "17"}, {"ND", "19"}},
                      maiusculo, QStringLiteral("99"));
    return codigo;
}

QString TConteudoRemessa::textoComposicao(TcustomDados &dados, const QString &idCobranca)
{
    QString resultado = s("Composiçao da cobrança: ") + QStringLiteral("; ");
    dados.OpenSql(QStringLiteral("SELECT C.ST_MESANO_COMP, C.ST_VALOR_COMP, P.ST_DESCRICAO_PRD\r\nFROM COMPO_RECEBIMENTO C\r\n"
                                 "     LEFT join PRODUTOS P ON(C.ID_PRODUTO_PRD = P.ID_PRODUTO_PRD)\r\nWHERE C.ID_BOLETO_COMP=")
                  + SqlTexto::literal(idCobranca) + QStringLiteral("\r\nORDER BY C.ST_VALOR_COMP DESC"));
    QString mesAnterior;
    for (; !dados.Eof(); dados.Next()) {
        const QDate mes = dados.AsDateTime(QStringLiteral("ST_MESANO_COMP")).date();
        const QString textoMes = mes.isValid()
                                     ? KxUteis::MonthName(mes.month(), true) + QLatin1Char('/')
                                           + mes.toString(QStringLiteral("yy"))
                                     : QString();
        if (textoMes != mesAnterior)
            resultado += textoMes.toUpper() + QLatin1Char(' ');
        mesAnterior = textoMes;
        resultado += dados.AsString(QStringLiteral("ST_DESCRICAO_PRD")) + QStringLiteral(": ")
                     + dinheiro(dados.AsCurrency(QStringLiteral("ST_VALOR_COMP"))) + QStringLiteral("; ");
    }
    return resultado;
}

QString TConteudoRemessa::textoInstrucoes(const QString &acordo, const QString &complemento,
                                          const QString &banco) const
{
    const QString chave = acordo.trimmed().isEmpty() ? QStringLiteral("inst1") : QStringLiteral("inst2");
    const QString instrucao = KxUteis::UnescapeTokens(Principal::lerIniGlobal(s("Cobranças"), chave));
    const QString c = banco == QLatin1String("356") ? KxUteis::WrapLines(complemento, 69, QStringLiteral("\n\r"))
                                                   : complemento;
    return instrucao.trimmed().isEmpty() ? c : instrucao + QStringLiteral("\r\n") + c;
}
