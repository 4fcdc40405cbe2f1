#include "MensalidadeClass.h"

#include "Clock.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

namespace {

const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::chaveInteira;
using OperacaoDominio::dataSqlQuoted;
using OperacaoDominio::listaDeChaves;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

const char *const ColunasMeses[12] = {"FL_JAN_MENS", "FL_FEV_MENS", "FL_MAR_MENS", "FL_ABR_MENS",
                                      "FL_MAI_MENS", "FL_JUN_MENS", "FL_JUL_MENS", "FL_AGO_MENS",
                                      "FL_SET_MENS", "FL_OUT_MENS", "FL_NOV_MENS", "FL_DEZ_MENS"};

// The flags of January to December from the pattern (December first). They go
// into the statement unquoted, so anything but "0" or "-1" is refused.
QStringList flagsDoPadrao(const QString &meses)
{
    const QStringList itens = meses.split(QLatin1Char(';'));
    QStringList flags;
    for (int mes = 1; mes <= 12; ++mes) {
        const QString item = itens.value(12 - mes).trimmed();
        if (item != QLatin1String("0") && item != QLatin1String("-1"))
            throw ErroDados(QStringLiteral("Padrão de meses inválido: ") + meses);
        flags << item;
    }
    return flags;
}

QString texto(const QString &valor)
{
    return SqlTexto::literal(valor);
}

QString dataOuNulo(const QDate &data)
{
    if (!data.isValid() || KxUteis::DelphiDayNumber(data) == 0)
        return QStringLiteral("null");
    return SqlTexto::literal(KxUteis::SqlDate(data));
}

QString valorDecimal(Currency valor)
{
    return SqlTexto::literal(valor.toDecimalText(4));
}

QString hojeSql()
{
    return SqlTexto::literal(KxUteis::SqlDate(Clock::today()));
}

QStringList acessoNegado()
{
    return TKxParams::ErrorResult(0, QStringLiteral("Acesso Negado."));
}

} // namespace

TMensalidadeClass::TMensalidadeClass(ConexaoDados *conexao)
    : TKxBDados(conexao)
{
}

QString TMensalidadeClass::mesesPorPeriodicidade(int periodicidade, int mesInicio)
{
    int m = mesInicio;
    auto devido = [&](int i) -> bool {
        switch (periodicidade) {
        case Bimestral: return i % 2 == m % 2;
        case Trimestral: return i == m || i == m + 3 || i == m + 6 || i == m + 9;
        case Semestral: return i == m || (m <= 6 && i == m + 6) || (m > 6 && i == m - 6);
        default: return i == m; // Anual
        }
    };
    if (periodicidade == Mensal)
        return QString(12, QLatin1Char(';'));
    if (periodicidade < Bimestral || periodicidade > Anual)
        return QString();
    if (periodicidade == Trimestral) {
        if (m >= 3 && m % 3 == 0)
            m = 3;
        else if (m % 3 == 1)
            m = 1;
        else if (m % 3 == 2)
            m = 2;
    }
    QString padrao;
    for (int i = 12; i >= 1; --i)
        padrao += (devido(i) ? QStringLiteral("0") : QStringLiteral("-1")) + QLatin1Char(';');
    return padrao;
}

bool TMensalidadeClass::inserirMensalidade(int idCliente, int idConta, int idProduto, int online,
                                           int periodicidade, const QString &descricao,
                                           const QString &conta, const QString &agencia,
                                           const QString &banco, const QString &quantidade,
                                           const QString &complemento, Currency valor,
                                           const QDate &atualizacao, const QDate &inicio,
                                           const QDate &fim, const QString &meses)
{
    QStringList colunas = {QStringLiteral("ID_MENSALIDADE_MENS"), QStringLiteral("ID_CLIENTE_MENS"),
                           QStringLiteral("ID_EMPRESA_MENS"), QStringLiteral("ST_DESCRICAO_MENS"),
                           QStringLiteral("ST_VALOR_MENS"), QStringLiteral("ST_QNTD_MENS"),
                           QStringLiteral("ST_BANCO_CB"), QStringLiteral("ST_AGENCIABANCO_CB"),
                           QStringLiteral("ST_CONTA_CB"), QStringLiteral("DT_ATUALIZACAO_MENS"),
                           QStringLiteral("ID_PRODUTO_PRD"), QStringLiteral("ID_CONTA_CB"),
                           QStringLiteral("FL_ONLINE_MENS"), QStringLiteral("DT_INICIO_MENS"),
                           QStringLiteral("DT_FIM_MENS"), QStringLiteral("FL_PERIODICIDADE_MENS")};
    QStringList valores = {QStringLiteral("-1"), QString::number(idCliente), QStringLiteral("1"),
                           texto(descricao), valorDecimal(valor), texto(quantidade), texto(banco),
                           texto(agencia), texto(conta), dataOuNulo(atualizacao),
                           QString::number(idProduto), QString::number(idConta), QString::number(online),
                           dataOuNulo(inicio), dataOuNulo(fim), QString::number(periodicidade)};
    // Monthly keeps the columns' default: due every month.
    if (periodicidade != Mensal) {
        const QStringList flags = flagsDoPadrao(meses);
        for (int i = 0; i < 12; ++i) {
            colunas << QLatin1String(ColunasMeses[i]);
            valores << flags.at(i);
        }
    }
    colunas << QStringLiteral("ST_COMPLEMENTO_MENS");
    valores << texto(complemento);
    ExecSql(QStringLiteral("INSERT INTO MENSALIDADE(") + colunas.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    return false;
}

const QStringList &TMensalidadeClass::colunasDoEditor()
{
    static const QStringList colunas = [] {
        QStringList c = {QStringLiteral("ID_CLIENTE_MENS"),     QStringLiteral("ID_CONTA_CB"),
                         QStringLiteral("ID_PRODUTO_PRD"),      QStringLiteral("FL_ONLINE_MENS"),
                         QStringLiteral("FL_PERIODICIDADE_MENS"), QStringLiteral("ST_DESCRICAO_MENS"),
                         QStringLiteral("ST_CONTA_CB"),         QStringLiteral("ST_AGENCIABANCO_CB"),
                         QStringLiteral("ST_BANCO_CB"),         QStringLiteral("ST_QNTD_MENS"),
                         QStringLiteral("ST_VALOR_MENS"),       QStringLiteral("DT_ATUALIZACAO_MENS"),
                         QStringLiteral("DT_INICIO_MENS"),      QStringLiteral("DT_FIM_MENS"),
                         QStringLiteral("ST_COMPLEMENTO_MENS")};
        for (const char *mes : ColunasMeses)
            c << QLatin1String(mes);
        return c;
    }();
    return colunas;
}

GravacaoConferida::Desfecho TMensalidadeClass::alterarMensalidade(
    int idMensalidade, int idCliente, int idConta, int idProduto, int online, int periodicidade,
    const QString &descricao, const QString &conta, const QString &agencia, const QString &banco,
    const QString &quantidade, const QString &complemento, Currency valor, const QDate &atualizacao,
    const QDate &inicio, const QDate &fim, const QString &meses, const ValoresCarregados &carregado)
{
    auto inteiro = [](int v) { return SqlTexto::literal(QString::number(v)); };
    QString sql = QStringLiteral("UPDATE MENSALIDADE SET ID_CLIENTE_MENS=") + inteiro(idCliente)
                  + QStringLiteral(", ID_CONTA_CB=") + inteiro(idConta)
                  + QStringLiteral(", ID_PRODUTO_PRD=") + inteiro(idProduto)
                  + QStringLiteral(", FL_ONLINE_MENS=") + inteiro(online)
                  + QStringLiteral(", FL_PERIODICIDADE_MENS=") + inteiro(periodicidade)
                  + QStringLiteral(", ST_DESCRICAO_MENS=") + texto(descricao)
                  + QStringLiteral(", ST_CONTA_CB=") + texto(conta)
                  + QStringLiteral(", ST_AGENCIABANCO_CB=") + texto(agencia)
                  + QStringLiteral(", ST_BANCO_CB=") + texto(banco)
                  + QStringLiteral(", ST_QNTD_MENS=") + texto(quantidade)
                  + QStringLiteral(", ST_VALOR_MENS=") + valorDecimal(valor)
                  + QStringLiteral(", DT_ATUALIZACAO_MENS=") + dataOuNulo(atualizacao)
                  + QStringLiteral(", DT_INICIO_MENS=") + dataOuNulo(inicio)
                  + QStringLiteral(", DT_FIM_MENS=") + dataOuNulo(fim)
                  + QStringLiteral(", ST_COMPLEMENTO_MENS=") + texto(complemento);
    // Monthly: due every month.
    const QStringList flags = periodicidade == Mensal ? QStringList(12, QStringLiteral("0"))
                                                      : flagsDoPadrao(meses);
    for (int i = 0; i < 12; ++i)
        sql += QStringLiteral(", ") + QLatin1String(ColunasMeses[i]) + QLatin1Char('=') + flags.at(i);
    return GravacaoConferida(QStringLiteral("MENSALIDADE"),
                             QStringLiteral("ID_MENSALIDADE_MENS=") + inteiro(idMensalidade), carregado, conexao())
        .executar(sql);
}

// Products ------------------------------------------------------------------------

TKxParams TMensalidadeClass::desativarProdutosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("LISTA_PRODUTOS;TIPO*"), usuario);
}

QStringList TMensalidadeClass::desativarProdutos(const TKxParams &params)
{
    if (!permitido(params, 32))
        return acessoNegado();
    const QString lista = param(params, "LISTA_PRODUTOS");
    if (lista.trimmed().isEmpty())
        return TKxParams::ErrorResult(1, QStringLiteral("Nenhum produto ou serviço marcado"));
    const QString tipo = param(params, "TIPO");
    const bool desativar = tipo == QLatin1String("1");
    int feitos = 0, bloqueados = 0, erros = 0;
    try {
        for (const QString &item : lista.split(QLatin1Char(','))) {
            const QString id = item.trimmed();
            if (id.isEmpty())
                continue;
            if (desativar) {
                OpenSql(QStringLiteral("SELECT MENSALIDADE.ID_PRODUTO_PRD") + Crlf
                        + QStringLiteral("FROM MENSALIDADE") + Crlf
                        + QStringLiteral("     LEFT JOIN PRODUTOS ON (MENSALIDADE.ID_PRODUTO_PRD = "
                                         "PRODUTOS.ID_PRODUTO_PRD)")
                        + Crlf + QStringLiteral("WHERE MENSALIDADE.ID_PRODUTO_PRD =") + SqlTexto::literal(id)
                        + Crlf + QStringLiteral("GROUP BY MENSALIDADE.ID_PRODUTO_PRD"));
                if (!Eof()) {
                    ++bloqueados;
                    continue;
                }
            }
            try {
                // The flag goes in unquoted: only a whole number may.
                ExecSql(QStringLiteral("UPDATE PRODUTOS SET FL_DESATIVADO_PRD=") + chaveInteira(tipo)
                        + QStringLiteral(" WHERE ID_PRODUTO_PRD=") + SqlTexto::literal(id));
                ++feitos;
            } catch (const KxError &) {
                ++erros;
            }
        }
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao desativar os produtos."));
    }
    QString alerta;
    if (desativar)
        alerta = QString::number(feitos) + QStringLiteral(" Produto(s) desativado(s) com sucesso. ") + Crlf
                 + QString::number(bloqueados)
                 + QStringLiteral(" Produto(s) não puderam ser desativado(s) pois possuem vínculos com "
                                  "mensalidades")
                 + Crlf + QString::number(erros) + QStringLiteral(" Produto(s) com erro.");
    else
        alerta = QString::number(feitos) + QStringLiteral(" Produto(s) ativados(s) com sucesso. ") + Crlf
                 + QString::number(erros) + QStringLiteral(" Produto(s) com erro.");
    QStringList resultado = TKxParams::ReturnResult(-1, alerta);
    if (bloqueados > 0 && feitos == 0)
        resultado << QStringLiteral("desativado=") + QString::number(bloqueados);
    return resultado;
}

// Listings ------------------------------------------------------------------------

TKxParams TMensalidadeClass::listarMensalidadesGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ID_CLIENTE_MENS;ID_CONTA_CB;MOSTRAR_INATIVOS;PRODUTO;DIA_VENCIMENTO;"
                                    "ORDENACAO"),
                     usuario);
}

QStringList TMensalidadeClass::listarMensalidades(TKxParams &params)
{
    try {
        QStringList sql = {
            QStringLiteral("SELECT MENSALIDADE.*, SACADO.ST_NOME_SAC, SACADO.ST_SINCRO_SAC, "
                           "SACADO.ST_DIAVENCIMENTO_SAC,"),
            QStringLiteral("CONTA_BANCO.ST_DESCRICAO_CB, SACADO.DT_DESATIVACAO_SAC"),
            QStringLiteral("FROM MENSALIDADE, SACADO, CONTA_BANCO"),
            QStringLiteral("WHERE CONTA_BANCO.ID_CONTA_CB=MENSALIDADE.ID_CONTA_CB"),
            QStringLiteral("AND SACADO.ID_SACADO_SAC = MENSALIDADE.ID_CLIENTE_MENS")};
        const QString cliente = param(params, "ID_CLIENTE_MENS");
        if (!cliente.trimmed().isEmpty())
            sql << QStringLiteral("AND ID_CLIENTE_MENS=") + chaveInteira(cliente)
                       + QStringLiteral(" AND SACADO.ID_SACADO_SAC=MENSALIDADE.ID_CLIENTE_MENS");
        const QString conta = param(params, "ID_CONTA_CB");
        if (!conta.trimmed().isEmpty())
            sql << QStringLiteral("AND MENSALIDADE.ID_CONTA_CB=") + chaveInteira(conta);
        if (!KxUteis::ToBool(param(params, "MOSTRAR_INATIVOS").trimmed())) {
            const QString hoje = hojeSql();
            sql << QStringLiteral("AND (DT_FIM_MENS >=") + hoje + QStringLiteral(" OR DT_FIM_MENS IS NULL)")
                << QStringLiteral("AND (SACADO.DT_DESATIVACAO_SAC >=") + hoje
                       + QStringLiteral(" OR SACADO.DT_DESATIVACAO_SAC IS NULL)");
        }
        const QString dia = param(params, "DIA_VENCIMENTO");
        if (!dia.trimmed().isEmpty())
            sql << QStringLiteral("AND SACADO.ST_DIAVENCIMENTO_SAC =") + chaveInteira(dia);
        const QString produto = param(params, "PRODUTO");
        if (!produto.trimmed().isEmpty())
            sql << QStringLiteral(" AND UPPER(MENSALIDADE.ST_DESCRICAO_MENS) like ")
                       + SqlTexto::literal(QLatin1Char('%') + KxUteis::UpperCaseAccents(produto)
                                           + QLatin1Char('%'));
        if (param(params, "ORDENACAO").trimmed().isEmpty())
            params.SetParam(QStringLiteral("ORDENACAO"), QStringLiteral("ID_CLIENTE_MENS"));
        // The caller's column list goes in as it stands, but may not end the statement.
        const QString ordem = param(params, "ORDENACAO");
        if (!SqlTexto::fragmentoSeguro(ordem))
            throw ErroDados(QStringLiteral("Ordenação inválida: ") + ordem);
        sql << QStringLiteral("ORDER BY ") + ordem + QStringLiteral(", ID_MENSALIDADE_MENS");
        OpenSql(sql.join(Crlf));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao listar as mensalidades."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TMensalidadeClass::listarMensalidadesConquistadasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DT_INICIO*;DT_FIM*;SACADOS"), usuario);
}

QStringList TMensalidadeClass::listarMensalidadesConquistadas(const TKxParams &params)
{
    if (!permitido(params, 80))
        return acessoNegado();
    try {
        QStringList sql = {
            QStringLiteral("SELECT MENSALIDADE.ID_MENSALIDADE_MENS,MENSALIDADE.ID_CLIENTE_MENS, "
                           "MENSALIDADE.ST_DESCRICAO_MENS,"),
            QStringLiteral("MENSALIDADE.DT_INICIO_MENS, MENSALIDADE.ST_VALOR_MENS, SACADO.ST_NOME_SAC, "
                           "MENSALIDADE.ST_QNTD_MENS, SACADO.ST_SINCRO_SAC"),
            QStringLiteral("FROM MENSALIDADE"),
            QStringLiteral("         LEFT JOIN SACADO ON (MENSALIDADE.ID_CLIENTE_MENS=SACADO.ID_SACADO_SAC)"),
            QStringLiteral("WHERE MENSALIDADE.DT_INICIO_MENS BETWEEN ") + dataSqlQuoted(param(params, "DT_INICIO"))
                + QStringLiteral(" AND ") + dataSqlQuoted(param(params, "DT_FIM"))};
        const QString sacados = param(params, "SACADOS");
        if (!sacados.trimmed().isEmpty())
            sql << QStringLiteral("AND ID_CLIENTE_MENS IN (") + listaDeChaves(sacados) + QLatin1Char(')');
        sql << QStringLiteral("ORDER BY MENSALIDADE.DT_INICIO_MENS, MENSALIDADE.ID_CLIENTE_MENS");
        OpenSql(sql.join(Crlf));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao listar as mensalidades."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TMensalidadeClass::listarMensalidadesDesativadasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DT_INICIO*;DT_FIM*;SACADOS"), usuario);
}

QStringList TMensalidadeClass::listarMensalidadesDesativadas(const TKxParams &params)
{
    if (!permitido(params, 80))
        return acessoNegado();
    try {
        const QString inicio = dataSqlQuoted(param(params, "DT_INICIO"));
        const QString fim = dataSqlQuoted(param(params, "DT_FIM"));
        QStringList sql = {
            QStringLiteral("SELECT MENSALIDADE.ID_MENSALIDADE_MENS, MENSALIDADE.ID_CLIENTE_MENS, "
                           "MENSALIDADE.ST_DESCRICAO_MENS,"),
            QStringLiteral("MENSALIDADE.DT_FIM_MENS, MENSALIDADE.ST_VALOR_MENS, SACADO.ST_NOME_SAC, "
                           "SACADO.DT_DESATIVACAO_SAC, SACADO.ST_SINCRO_SAC, MENSALIDADE.ST_QNTD_MENS"),
            QStringLiteral("FROM MENSALIDADE"),
            QStringLiteral("         LEFT JOIN SACADO ON (MENSALIDADE.ID_CLIENTE_MENS=SACADO.ID_SACADO_SAC)"),
            QStringLiteral("WHERE (((MENSALIDADE.DT_FIM_MENS BETWEEN %1 AND %2)").arg(inicio, fim),
            QStringLiteral("   AND (SACADO.DT_DESATIVACAO_SAC IS NULL OR SACADO.DT_DESATIVACAO_SAC >= "
                           "MENSALIDADE.DT_FIM_MENS))"),
            QStringLiteral("   OR (SACADO.DT_DESATIVACAO_SAC BETWEEN %1 AND %2))").arg(inicio, fim)};
        const QString sacados = param(params, "SACADOS");
        if (!sacados.trimmed().isEmpty())
            sql << QStringLiteral("AND MENSALIDADE.ID_CLIENTE_MENS IN (") + listaDeChaves(sacados)
                       + QLatin1Char(')');
        sql << QStringLiteral("ORDER BY MENSALIDADE.ID_CLIENTE_MENS");
        OpenSql(sql.join(Crlf));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao listar as mensalidades."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TMensalidadeClass::listarClientesSemMensalidadeGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("POSICAO_EM*;ORDER_BY*"), usuario);
}

QStringList TMensalidadeClass::listarClientesSemMensalidade(const TKxParams &params)
{
    if (!permitido(params, 80))
        return acessoNegado();
    try {
        const QString data = dataSqlQuoted(param(params, "POSICAO_EM"));
        const QString colunas = QStringLiteral("ID_SACADO_SAC,ST_NOME_SAC,ST_SINCROORDER_SAC,ST_SINCRO_SAC, "
                                               "SACADO.ST_DIAVENCIMENTO_SAC, MENSALIDADE.ID_CLIENTE_MENS");
        QStringList sql = {
            QStringLiteral("SELECT ") + colunas, QStringLiteral("FROM SACADO"),
            QStringLiteral("       LEFT OUTER JOIN MENSALIDADE ON (MENSALIDADE.ID_CLIENTE_MENS = "
                           "SACADO.ID_SACADO_SAC)"),
            QStringLiteral("WHERE (SACADO.DT_DESATIVACAO_SAC >=") + data
                + QStringLiteral(" OR SACADO.DT_DESATIVACAO_SAC IS NULL) AND ( MENSALIDADE.ID_CLIENTE_MENS "
                                 "IS NULL OR (MENSALIDADE.DT_FIM_MENS < ")
                + data + QLatin1Char(')'),
            QStringLiteral("OR (SACADO.ST_DIAVENCIMENTO_SAC=0))"), QStringLiteral("GROUP BY ") + colunas};
        switch (KxUteis::ToInt(param(params, "ORDER_BY"))) {
        case 0: sql << QStringLiteral("ORDER BY ID_SACADO_SAC"); break;
        case 1: sql << QStringLiteral("ORDER BY ST_NOME_SAC"); break;
        case 2: sql << QStringLiteral("ORDER BY ST_SINCRO_SAC"); break;
        default: break;
        }
        OpenSql(sql.join(Crlf));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregar clientes."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TMensalidadeClass::alterarInicioMensalidadeGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_MENSALIDADE_MENS*;DT_INICIO_MENS*;ID_SACADO_SAC*"), usuario);
}

QStringList TMensalidadeClass::alterarInicioMensalidade(const TKxParams &params, const ValoresCarregados &lido)
{
    const QString id = param(params, "ID_MENSALIDADE_MENS");
    const QString inicio = param(params, "DT_INICIO_MENS");
    try {
        const auto desfecho =
            GravacaoConferida(QStringLiteral("MENSALIDADE"), QStringLiteral("ID_MENSALIDADE_MENS=") + chaveInteira(id),
                              lido, conexao())
                .executar(QStringLiteral("UPDATE MENSALIDADE SET DT_INICIO_MENS=") + dataSqlQuoted(inicio));
        if (desfecho != GravacaoConferida::Desfecho::Gravada)
            return TKxParams::ErrorResult(ErroAlteradaDesdeALista, GravacaoConferida::mensagem(desfecho));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao alterar a data inicial das mensalidades."));
    }
    OperacaoDominio::auditar(params, QStringLiteral("Data de início da mensalidade \"")
                                         + QString::number(KxUteis::ToInt(id)) + QStringLiteral("\" cliente \"")
                                         + QString::number(KxUteis::ToInt(param(params, "ID_SACADO_SAC")))
                                         + QStringLiteral("\" alterada para \"") + inicio
                                         + QLatin1Char('"'));
    return TKxParams::ReturnResult(-1);
}
