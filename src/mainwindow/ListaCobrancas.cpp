#include "ListaCobrancas.h"

#include "CalendarioBancario.h"
#include "CamposConta.h"
#include "Clock.h"
#include "EmpresaClass.h"
#include "KxUteis.h"

#include <QDate>

namespace {

QString digitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

QString dataTexto(const QDateTime &data)
{
    return data.isValid() ? data.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool pendente(int status) { return status == 0 || status == 3; }

} // namespace

QStringList ListaCobrancas::titulos()
{
    return {QStringLiteral("Cod"), QStringLiteral("Vencimento"), QStringLiteral("Cod/Cliente"),
            QStringLiteral("Telefone"), QStringLiteral("Valor original"), QStringLiteral("Valor pago"),
            QStringLiteral("Rec. / Canc."), QStringLiteral("Nosso Número"), QStringLiteral("Tx. Juros"),
            QStringLiteral("Tx. Multa"), QStringLiteral("Impressões"), QStringLiteral("Forma de Pagamento"),
            QStringLiteral("Observação"), QStringLiteral("Data de crédito"), QStringLiteral("Id Sacado")};
}

int ListaCobrancas::tamanhoPagina(const QString &texto, bool *excedeu)
{
    if (excedeu)
        *excedeu = false;
    const QString t = texto.trimmed();
    // more digits than any int: certainly above the cap
    const int n = t.size() > 9 ? LimiteMaximo + 1 : KxUteis::ToInt(t);
    if (n <= 0)
        return LimitePadrao;
    if (n > LimiteMaximo) {
        if (excedeu)
            *excedeu = true;
        return LimiteMaximo;
    }
    return n;
}

bool ListaCobrancas::ordenarPorColuna(int coluna)
{
    struct Regra { int coluna, estado, desc, asc; };
    static const Regra regras[] = {
        {ColCod, 0, 1, 2},           {ColVencimento, 1, 3, 4},   {ColCliente, 2, 5, 6},
        {ColValorOriginal, 3, 7, 8}, {ColValorPago, 3, 9, 10},   {ColRecCanc, 4, 11, 12},
        {ColDataCredito, 5, 13, 14}, {ColNossoNumero, 6, 15, 16},
    };
    for (const Regra &r : regras) {
        if (r.coluna != coluna)
            continue;
        if (colunaOrdenada == r.estado) {
            ordenacaoCobrancas = r.desc;
            colunaOrdenada = -1;
        } else {
            ordenacaoCobrancas = r.asc;
            colunaOrdenada = r.estado;
        }
        if (coluna == ColCod)
            ordemComposicao = 2;
        else if (coluna == ColCliente)
            ordemComposicao = 0;
        indiceCobrancas = 0;
        return true;
    }
    return false;
}

bool ListaCobrancas::ordenarPorNome(int coluna)
{
    if (coluna != ColCliente)
        return false;
    if (colunaOrdenada == 2) {
        ordenacaoCobrancas = 17;
        colunaOrdenada = -1;
    } else {
        ordenacaoCobrancas = 18;
        colunaOrdenada = 2;
    }
    ordemComposicao = 1;
    indiceCobrancas = 0;
    return true;
}

QString ListaCobrancas::mesVizinho(const QString &mes, int delta)
{
    const QDate base = QDate::fromString(QStringLiteral("01/") + mes.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate data = base.isValid() ? base.addMonths(delta) : Clock::today();
    return data.toString(QStringLiteral("MM/yyyy"));
}

void ListaCobrancas::preencherParametros(TKxParams &p) const
{
    p.SetParam(QStringLiteral("LIMITE_BOL"), QString::number(limiteCobrancas));
    p.SetParam(QStringLiteral("INDEX_BOL"), QString::number(indiceCobrancas));
    p.SetParam(QStringLiteral("FL_STATUS_RECB"), QString::number(filtro.status));
    p.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), filtro.mes);
    p.SetParam(QStringLiteral("ID_GRUPO_GRP"), filtro.grupo);
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), filtro.idSacado);
    if (filtro.online >= 0)
        p.SetParam(QStringLiteral("FL_ONLINE_COMP"), QString::number(filtro.online));
    p.SetParam(QStringLiteral("ID_BOLETO_COMP"), QString::number(cobrancaProcurada));
    p.SetParam(QStringLiteral("FILTRO_RECB_CANCEL"), QString::number(filtro.tipoData));
    p.SetParam(QStringLiteral("ST_MESANO_COMP"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    p.SetParam(QStringLiteral("ORDENACAO"), QString::number(ordenacaoCobrancas));
}

QString ListaCobrancas::carregar(TCobranca &cobranca, TDadosSeguranca *usuario, const TEmpresa *empresa)
{
    TKxParams params = cobranca.listarCobrancasGp(usuario);
    preencherParametros(params);
    params.CheckParams();
    const QStringList resultado = cobranca.listarCobrancas(params);
    // the search for one charge lasts one load
    cobrancaProcurada = 0;
    for (const QString &linha : resultado)
        if (linha.startsWith(QLatin1String("msg_erro=")) && linha.size() > 9)
            return linha.mid(9);

    dadosCobrancas.clear();
    total = Currency();
    while (!cobranca.Eof() && dadosCobrancas.size() < limiteCobrancas) {
        _TDado dado;
        if (empresa) {
            dado.cedenteNome = empresa->nome;
            dado.cedenteComplemento = empresa->complemento;
            dado.cedenteCep = empresa->cep;
            dado.cedenteCidade = empresa->cidade;
            dado.cedenteCnpj = empresa->cgc;
            dado.cedenteEndereco = empresa->endereco;
            dado.cedenteNomeRef = empresa->nomeref;
            dado.cedenteTelefone = empresa->telefone;
            dado.cedenteEstado = empresa->estado;
            dado.proRata = KxUteis::ToInt(empresa->proRataDia);
        }
        cobranca.lerDado(dado);
        total += KxUteis::ToCurrency(dado.valorPago);
        dadosCobrancas.append(dado);
        cobranca.Next();
    }
    return {};
}

QString ListaCobrancas::textoStatus() const
{
    const int n = int(dadosCobrancas.size());
    return QStringLiteral("Listando um total de %1 cobrança(s), de %2 até %3, no valor total de R$%4")
        .arg(n)
        .arg(n ? indiceCobrancas + 1 : 0)
        .arg(n ? indiceCobrancas + n : 0)
        .arg(KxUteis::CurrencyToText(total));
}

QString ListaCobrancas::textoNossoNumero(const _TDado &d)
{
    const QString seu = d.seuNumero.trimmed();
    const bool itau112 = d.banco == QLatin1String("341") && d.carteira == QLatin1String("112");
    if (d.nossoNumeroFixo.trimmed() == QLatin1String("1") && !itau112)
        return d.seuNumero.isEmpty() ? d.nossoNumero : d.seuNumero;
    if (d.banco == QLatin1String("341") && (d.carteira == QLatin1String("112") || d.carteira == QLatin1String("212")))
        return d.seuNumero;
    if (!seu.isEmpty()) {
        const bool mostra = d.banco == QLatin1String("356")
                            || (d.banco == QLatin1String("001") && digitos(d.carteira) == QLatin1String("11019"))
                            || (d.banco == QLatin1String("399") && d.carteira.trimmed().toLower() == QLatin1String("csb")
                                && KxUteis::ToInt(digitos(d.emissao)) == 1 && KxUteis::ToInt(digitos(d.cnab)) == 240);
        if (mostra)
            return seu;
    }
    return d.nossoNumero;
}

QString ListaCobrancas::textoTaxa(const QString &taxa, const QString &taxaEmpresa)
{
    const Currency valor = KxUteis::ToCurrency(taxa.trimmed().isEmpty() ? taxaEmpresa : taxa);
    // two decimals, a third only when it is there
    QString texto = KxUteis::CurrencyToText(valor);
    const std::int64_t milesimo = (valor.raw() < 0 ? -valor.raw() : valor.raw()) / 10 % 10;
    if (milesimo != 0)
        texto += QString::number(milesimo);
    return texto;
}

QStringList ListaCobrancas::textosLinha(const _TDado &d, const QString &jurosEmpresa, const QString &multaEmpresa)
{
    static const QStringList formas = {QStringLiteral("Boleto"), QStringLiteral("Cheque"),
                                       QStringLiteral("Dinheiro"), QStringLiteral("Cartão")};
    QStringList t;
    t << QString::number(d.idRecebimento) << d.vencimento << d.codigoSacado + QLatin1Char('/') + d.sacadoNome
      << d.sacadoTelefone
      << KxUteis::CurrencyToText(KxUteis::ToCurrency(d.valorEmitido))
      << (d.status == 1 ? KxUteis::CurrencyToText(KxUteis::ToCurrency(d.valorPago)) : QStringLiteral("0,00"));
    if (d.status == 1)
        t << dataTexto(d.dataLiquidacao);
    else if (d.status == 2)
        t << dataTexto(d.dataCancelamento);
    else if (d.status == 4)
        t << QStringLiteral("Substituída por acordo");
    else
        t << (pendente(d.status) ? QStringLiteral("Pendente") : QString());
    const int forma = d.formaPagamento.trimmed().isEmpty() ? -1 : KxUteis::ToInt(d.formaPagamento);
    t << textoNossoNumero(d) << textoTaxa(d.txJuros, jurosEmpresa) << textoTaxa(d.txMulta, multaEmpresa)
      << QString::number(d.impressoes) << (forma >= 0 && forma < formas.size() ? formas.at(forma) : QString())
      << d.observacao
      << (d.status == 1 ? dataTexto(d.dataCredito) : pendente(d.status) ? QStringLiteral("Pendente") : QString())
      << d.idSacado;
    return t;
}

QString ListaCobrancas::situacaoNoBanco(const _TDado &d)
{
    if (d.pagoEmDuplicidade())
        return SituacaoBanco::descricaoPagoDepoisDeEncerrada(
            d.pagamentoNoBanco,
            d.valorPagoNoBanco.isEmpty() ? QString()
                                         : KxUteis::CurrencyToText(KxUteis::ToCurrency(d.valorPagoNoBanco)),
            d.dataPagoNoBanco);
    return SituacaoBanco::descricao(SituacaoBanco::estado(d.statusRemessa), CamposConta::RemessaEscrita(d.banco.trimmed()));
}

int ListaCobrancas::imagem(const _TDado &d)
{
    // A payment the customer made twice comes first: the money is to be given back
    // or credited. Then what the clerk must follow at the bank: an entry sent, a
    // write-off waiting or sent, and an open charge the bank wrote off or rejected,
    // which needs a new entry to be collected through it.
    if (d.pagoEmDuplicidade())
        return ImagemPagoEmDuplicidade;
    using SituacaoBanco::Estado;
    switch (SituacaoBanco::estado(d.statusRemessa)) {
    case Estado::EntradaEnviada: return 6;
    case Estado::BaixaNaFila:
    case Estado::BaixaNaFilaSemResposta: return 7;
    case Estado::BaixaEnviada:
    case Estado::BaixaEnviadaSemResposta: return 8;
    case Estado::BaixadaPeloBanco:
        if (pendente(d.status))
            return 9;
        break;
    case Estado::Rejeitada:
        if (pendente(d.status))
            return 10;
        break;
    default: break;
    }
    if (pendente(d.status)) {
        if (d.online)
            return 4;
        const QDate venc = QDate::fromString(d.vencimento, QStringLiteral("dd/MM/yyyy"));
        // late once the business days the due date allows are over (the loaded company's)
        const auto calendario = CalendarioBancario::compartilhado(empresaGlobal ? empresaGlobal->feriados : QString());
        return venc.isValid() && calendario->emAtraso(venc, Clock::today()) ? 1 : 3;
    }
    if (d.status == 1)
        return 0;
    if (d.status == 2)
        return 2;
    return -1;
}
