#include "PlanilhaClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <QPair>
#include <QSet>

#include <memory>

using OperacaoDominio::param;
using SqlTexto::literal;

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString Sacado = QStringLiteral("sacado");

QString linhas(const QStringList &partes)
{
    return partes.join(Crlf);
}

void auditar(const TKxParams &params, int empresa, const QString &texto)
{
    if (params.user())
        params.user()->WriteAudit(empresa, texto);
}

// A list of ids that goes into IN (...): numbers separated by commas, nothing else.
QString listaIds(const QString &ids)
{
    for (const QString &id : ids.split(QLatin1Char(',')))
        if (!KxUteis::IsDigitsText(id.trimmed()))
            throw KxError(QStringLiteral("Código inválido: ") + ids);
    return ids;
}

// A key that goes into a statement unquoted.
QString chave(const QString &texto)
{
    const QString t = texto.trimmed();
    if (!KxUteis::IsDigitsText(t))
        throw KxError(QStringLiteral("Código inválido: ") + texto);
    return t;
}

QString dados(const char *coluna)
{
    return QStringLiteral("PLANILHA_DADOS.") + QLatin1String(coluna);
}

QString colunas(const char *coluna)
{
    return QStringLiteral("PLANILHA_COLUNAS.") + QLatin1String(coluna);
}

QString juncaoPlanilha()
{
    return QStringLiteral("     LEFT JOIN PLANILHA ON (PLANILHA.ID_PLANILHA_PLAN = PLANILHA_COLUNAS.ID_PLANILHA_PLAN)");
}

// The joins and conditions of the listing of one record in one sheet.
QStringList deUmRegistro(const QString &registro, const QString &nome, const QString &tabela)
{
    return {QStringLiteral("FROM PLANILHA_COLUNAS"), juncaoPlanilha(),
            QStringLiteral("     LEFT JOIN PLANILHA_DADOS ON ((PLANILHA_DADOS.ID_PLANILHA_PLAN = "
                           "PLANILHA_COLUNAS.ID_PLANILHA_PLAN) AND (PLANILHA_DADOS.ID_COLUNA_PLC = "
                           "PLANILHA_COLUNAS.ID_COLUNA_PLC) AND (PLANILHA_DADOS.ID_FK_PLD = ")
                + literal(registro) + QStringLiteral("))"),
            QStringLiteral("WHERE PLANILHA.ST_NOME_PLAN = ") + literal(nome) + QLatin1Char(' '),
            QStringLiteral("AND PLANILHA.ST_TABELA_PLAN = ") + literal(tabela) + QLatin1Char(' ')};
}

// The joins of the columns with their sheet, restricted to a table.
QStringList colunasDaTabela(const QString &tabela)
{
    return {QStringLiteral("FROM PLANILHA_COLUNAS"), juncaoPlanilha(),
            QStringLiteral("WHERE PLANILHA.ST_TABELA_PLAN = ") + literal(tabela)};
}

} // namespace

TPlanilha::TPlanilha(ConexaoDados *conexao) : TKxBDados(conexao)
{
}

QStringList TPlanilha::responder(int codigoErro, const std::function<void()> &executar)
{
    try {
        executar();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(codigoErro, QStringLiteral("Erro!"));
    }
    return TKxParams::ReturnResult(-1);
}

QString TPlanilha::msgErro(const QStringList &resultado)
{
    for (const QString &linha : resultado)
        if (linha.startsWith(QLatin1String("msg_erro=")))
            return linha.mid(9);
    return QString();
}

// Listings ----------------------------------------------------------------------

TKxParams TPlanilha::listarDadosPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_PLAN*;ST_TABELA_PLAN*;PLANILHA_DADOS.ID_FK_PLD*;IS_PLANILHA;ORDER_BY;"),
                     usuario);
}

QStringList TPlanilha::listarDadosPlanilha(const TKxParams &params)
{
    return responder(1, [&] {
        QStringList sql{QStringLiteral("SELECT PLANILHA.ID_PLANILHA_PLAN, PLANILHA.ST_NOME_PLAN, PLANILHA.ST_TABELA_PLAN, "
                                       "PLANILHA_DADOS.ID_COLUNA_PLC, "),
                        QStringLiteral("PLANILHA_COLUNAS.ST_NOME_PLC, PLANILHA_COLUNAS.ST_TIPO_PLC, "
                                       "PLANILHA_COLUNAS.ID_COLUNA_PLC AS ID_COLUNA, PLANILHA_DADOS.ID_FK_PLD, "
                                       "PLANILHA_DADOS.ID_PK_PLD, PLANILHA_DADOS.ST_VALOR_PLD")};
        sql << deUmRegistro(params.GetParamAt(dados("ID_FK_PLD"), 1), param(params, "ST_NOME_PLAN"),
                            param(params, "ST_TABELA_PLAN"));
        const QString ordem = param(params, "ORDER_BY");
        if (!ordem.isEmpty()) {
            if (!SqlTexto::fragmentoSeguro(ordem))
                throw KxError(ordem);
            sql << ordem;
        }
        Open(linhas(sql));
    });
}

TKxParams TPlanilha::listarColunasPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_PLAN*;ST_TABELA_PLAN*;"), usuario);
}

QStringList TPlanilha::listarColunasPlanilha(const TKxParams &params)
{
    return responder(5, [&] {
        Open(linhas(QStringList{QStringLiteral("SELECT PLANILHA.ID_PLANILHA_PLAN, PLANILHA.ST_NOME_PLAN, "
                                               "PLANILHA.ST_TABELA_PLAN, PLANILHA_COLUNAS.ID_COLUNA_PLC, "
                                               "PLANILHA_COLUNAS.ST_NOME_PLC, PLANILHA_COLUNAS.ST_TIPO_PLC")}
                    + colunasDaTabela(param(params, "ST_TABELA_PLAN"))
                     << QStringLiteral("AND PLANILHA.ST_NOME_PLAN = ") + literal(param(params, "ST_NOME_PLAN"))
                     << QStringLiteral("ORDER BY PLANILHA_COLUNAS.ID_COLUNA_PLC")));
    });
}

TKxParams TPlanilha::contarValoresColunaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANILHA_PLAN*;ID_COLUNA_PLC*;ID_FK_PLD;ID_PK_PLD;ST_VALOR_PLD(100);"),
                     usuario);
}

QStringList TPlanilha::contarValoresColuna(const TKxParams &params)
{
    return responder(5, [&] {
        Open(linhas({QStringLiteral("SELECT COUNT(ID_COLUNA_PLC)"), QStringLiteral("FROM PLANILHA_DADOS"),
                     QStringLiteral("WHERE 1=1")})
             + QStringLiteral(" AND ID_PLANILHA_PLAN=") + literal(param(params, "ID_PLANILHA_PLAN"))
             + QStringLiteral(" AND ID_COLUNA_PLC=") + literal(param(params, "ID_COLUNA_PLC"))
             + QStringLiteral(" AND ST_VALOR_PLD IS NOT NULL"));
    });
}

TKxParams TPlanilha::listarOutrasPlanilhasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_TABELA_PLAN*;ST_NOME_PLAN;"), usuario);
}

QStringList TPlanilha::listarOutrasPlanilhas(const TKxParams &params)
{
    return responder(5, [&] {
        Open(linhas(QStringList{QStringLiteral("SELECT DISTINCT PLANILHA.ID_PLANILHA_PLAN, PLANILHA.ST_NOME_PLAN")}
                    + colunasDaTabela(param(params, "ST_TABELA_PLAN"))
                    << QStringLiteral("AND PLANILHA.ST_NOME_PLAN <> ") + literal(param(params, "ST_NOME_PLAN"))));
    });
}

TKxParams TPlanilha::buscarIdPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_TABELA_PLAN*;ST_NOME_PLAN*;"), usuario);
}

QStringList TPlanilha::buscarIdPlanilha(const TKxParams &params)
{
    return responder(5, [&] {
        Open(linhas({QStringLiteral("SELECT PLANILHA.ID_PLANILHA_PLAN"), QStringLiteral("FROM PLANILHA"),
                     QStringLiteral("WHERE PLANILHA.ST_TABELA_PLAN = ") + literal(param(params, "ST_TABELA_PLAN")),
                     QStringLiteral("AND PLANILHA.ST_NOME_PLAN = ") + literal(param(params, "ST_NOME_PLAN"))}));
    });
}

TKxParams TPlanilha::contarLinhasColunasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_PLAN*;ST_TABELA_PLAN*;ID_FK_PLD*;"), usuario);
}

QStringList TPlanilha::contarLinhasColunas(const TKxParams &params)
{
    return responder(5, [&] {
        QStringList sql{QStringLiteral("SELECT COUNT(DISTINCT PLANILHA_DADOS.ID_PK_PLD) AS LINHAS, "
                                       "COUNT (DISTINCT PLANILHA_COLUNAS.ID_COLUNA_PLC)   AS COLUNAS FROM PLANILHA_COLUNAS")};
        QStringList resto = deUmRegistro(param(params, "ID_FK_PLD"), param(params, "ST_NOME_PLAN"),
                                         param(params, "ST_TABELA_PLAN"));
        resto.removeFirst(); // its FROM is on the first line
        Open(linhas(sql + resto));
    });
}

// Changes -----------------------------------------------------------------------

TKxParams TPlanilha::gravarColunasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("PLANILHA_COLUNAS.ID_COLUNA_PLC;PLANILHA_COLUNAS.ID_PLANILHA_PLAN*;"
                                    "PLANILHA_COLUNAS.ST_NOME_PLC(100);PLANILHA_COLUNAS.ST_TIPO_PLC(100);"),
                     usuario);
}

QStringList TPlanilha::gravarColunas(const TKxParams &params)
{
    const int n = params.MaxValueCount(QStringLiteral("PLANILHA_COLUNAS"));
    QString nova;
    const QStringList resposta = responder(5, [&] {
        for (int i = 1; i <= n; ++i) {
            const QString id = params.GetParamAt(colunas("ID_COLUNA_PLC"), i);
            const QString planilha = params.GetParamAt(colunas("ID_PLANILHA_PLAN"), i);
            const QString nome = params.GetParamAt(colunas("ST_NOME_PLC"), i);
            const QString tipo = params.GetParamAt(colunas("ST_TIPO_PLC"), i);
            QString sql;
            QString auditoria;
            if (!id.isEmpty()) {
                sql = linhas({QStringLiteral("UPDATE PLANILHA_COLUNAS SET"), QStringLiteral("ST_NOME_PLC=") + literal(nome),
                              QStringLiteral(",ST_TIPO_PLC=") + literal(tipo),
                              QStringLiteral("WHERE ID_COLUNA_PLC=") + literal(id),
                              QStringLiteral("AND ID_PLANILHA_PLAN=") + literal(planilha)});
                auditoria = QStringLiteral("Coluna %1 alterada na planilha #%2 com o tipo %3");
            } else {
                sql = linhas({QStringLiteral("INSERT INTO PLANILHA_COLUNAS ("), QStringLiteral("ID_PLANILHA_PLAN,"),
                              QStringLiteral("ST_NOME_PLC,"), QStringLiteral("ST_TIPO_PLC)"),
                              QStringLiteral("VALUES(") + literal(planilha) + QLatin1Char(',') + literal(nome)
                                  + QLatin1Char(',') + literal(tipo) + QLatin1Char(')')});
                auditoria = QStringLiteral("Coluna %1 inserida na planilha #%2 com o tipo %3");
            }
            auditar(params, 1, auditoria.arg(nome, planilha, KxUteis::UnescapeTokens(tipo)));
            if (id.isEmpty())
                nova = InsertReturning(sql, QStringLiteral("ID_COLUNA_PLC"));
            else
                exe(sql);
        }
    });
    return nova.isEmpty() || !msgErro(resposta).isEmpty() ? resposta : TKxParams::ReturnResult(KxUteis::ToInt(nova));
}

TKxParams TPlanilha::inserirDadosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("PLANILHA_DADOS.ID_PLANILHA_PLAN*;PLANILHA_DADOS.ID_COLUNA_PLC*;"
                                    "PLANILHA_DADOS.ID_FK_PLD*;PLANILHA_DADOS.ID_PK_PLD*;PLANILHA_DADOS.ST_VALOR_PLD;"
                                    "ST_NOME_PLAN;"),
                     usuario);
}

QStringList TPlanilha::inserirDados(const TKxParams &params)
{
    const int n = params.MaxValueCount(QStringLiteral("PLANILHA_DADOS"));
    QString planilha;
    try {
        for (int i = 1; i <= n; ++i) {
            planilha = params.GetParamAt(dados("ID_PLANILHA_PLAN"), i);
            BeginFields();
            for (const char *coluna : {"ID_PLANILHA_PLAN", "ID_COLUNA_PLC", "ID_FK_PLD", "ID_PK_PLD"})
                AddField(QLatin1String(coluna), chave(params.GetParamAt(dados(coluna), i)));
            // What the user typed is kept exactly, apostrophes too; empty is null.
            AddTextField(QStringLiteral("ST_VALOR_PLD"), params.GetParamAt(dados("ST_VALOR_PLD"), i));
            InsertFields(QStringLiteral("PLANILHA_DADOS"));
        }
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao adicionar dados na planilha."));
    }
    auditar(params, 0,
            QStringLiteral("Dados inseridos na planilha \"") + KxUteis::UnescapeTokens(param(params, "ST_NOME_PLAN"))
                + QStringLiteral("\" ID #") + QString::number(KxUteis::ToInt(planilha)));
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanilha::excluirDadosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANILHA_PLAN*;ID_FK_PLD*;ID_PK_PLD*;IS_PLANILHA;"), usuario);
}

QStringList TPlanilha::excluirDados(const TKxParams &params)
{
    try {
        QString sql = linhas({QStringLiteral("DELETE FROM PLANILHA_DADOS"),
                              QStringLiteral("WHERE ID_PLANILHA_PLAN = ") + literal(param(params, "ID_PLANILHA_PLAN"))});
        if (param(params, "IS_PLANILHA").isEmpty())
            sql += QStringLiteral(" AND ID_PK_PLD = ") + literal(param(params, "ID_PK_PLD"));
        sql += QStringLiteral(" AND ID_FK_PLD = ") + literal(param(params, "ID_FK_PLD"));
        exe(sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir planilha de dados."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanilha::excluirColunaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_COLUNA_PLC*;ID_PLANILHA_PLAN*;ST_NOME_PLC(100);ST_TIPO_PLC(100);NM_ULTIMOPK_PLC;"),
                     usuario);
}

QStringList TPlanilha::excluirColuna(const TKxParams &params)
{
    const QString coluna = param(params, "ID_COLUNA_PLC");
    const QString planilha = param(params, "ID_PLANILHA_PLAN");
    try {
        exe(linhas({QStringLiteral("DELETE FROM PLANILHA_DADOS"), QStringLiteral("WHERE ID_PLANILHA_PLAN =") + chave(planilha),
                    QStringLiteral("AND ID_COLUNA_PLC = ") + chave(coluna)}));
        exe(linhas({QStringLiteral("DELETE FROM PLANILHA_COLUNAS"), QStringLiteral("WHERE 1=1 "),
                    QStringLiteral(" AND ID_COLUNA_PLC = ") + literal(coluna),
                    QStringLiteral(" AND ID_PLANILHA_PLAN = ") + literal(planilha)}));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir coluna."));
    }
    auditar(params, 1, QStringLiteral("Coluna #%1 da planilha #%2, foi excluída.").arg(coluna, planilha));
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanilha::inserirPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_PLAN*;ST_TABELA_PLAN*;"), usuario);
}

QStringList TPlanilha::inserirPlanilha(const TKxParams &params)
{
    const QString nome = param(params, "ST_NOME_PLAN");
    QString id;
    try {
        BeginFields();
        AddTextField(QStringLiteral("ST_NOME_PLAN"), nome);
        AddTextField(QStringLiteral("ST_TABELA_PLAN"), param(params, "ST_TABELA_PLAN"));
        id = InsertFieldsReturning(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao inserir planilha."));
    }
    auditar(params, 1, QStringLiteral("Planilha de dados ") + KxUteis::UnescapeTokens(nome) + QStringLiteral(" inserida"));
    return TKxParams::ReturnResult(KxUteis::ToInt(id));
}

TKxParams TPlanilha::excluirPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANILHA_PLAN*"), usuario);
}

QStringList TPlanilha::excluirPlanilha(const TKxParams &params)
{
    const QString id = param(params, "ID_PLANILHA_PLAN");
    try {
        if (listarDadosPlanilhas(QString(), chave(id), false) && !Eof())
            return TKxParams::ErrorResult(1, QStringLiteral("Impossivel excluir. Planilha está viculada a um sacado."));
        exe(QStringLiteral("DELETE FROM PLANILHA_COLUNAS WHERE ID_PLANILHA_PLAN = ") + chave(id));
        exe(QStringLiteral("DELETE FROM PLANILHA WHERE ID_PLANILHA_PLAN = ") + chave(id));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir planilha."));
    }
    auditar(params, 0, QStringLiteral("Planilha #") + id + QStringLiteral(" excluída."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanilha::renomearPlanilhaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANILHA_PLAN*;ST_NOME_PLAN*;"), usuario);
}

QStringList TPlanilha::renomearPlanilha(const TKxParams &params)
{
    const QString id = param(params, "ID_PLANILHA_PLAN");
    const QString nome = param(params, "ST_NOME_PLAN");
    try {
        exe(linhas({QStringLiteral("UPDATE PLANILHA"), QStringLiteral("SET ST_NOME_PLAN=") + literal(nome),
                    QStringLiteral("WHERE ID_PLANILHA_PLAN =") + chave(id)}));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao alterar nome da planilha."));
    }
    auditar(params, 1, QStringLiteral("Nome da planilha #") + id + QStringLiteral(" alterado para ") + nome);
    return {};
}

// Moving the old fixed fields ---------------------------------------------------

TKxParams TPlanilha::importarCamposAdicionaisGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QString(), usuario);
}

QStringList TPlanilha::importarCamposAdicionais(const TKxParams &params)
{
    try {
        // All or nothing: a refused cell undoes the columns, cells and audit lines
        // written before it, so a second run starts from the same place.
        TransacaoDados transacao(conexao());
        OpenSimple(linhas({QStringLiteral("SELECT * FROM PLANILHA"),
                           QStringLiteral("WHERE ST_NOME_PLAN= 'sacado' AND ST_TABELA_PLAN='sacado'")}));
        const QString planilha = QString::number(Eof() ? 0 : AsInteger(QStringLiteral("ID_PLANILHA_PLAN")));

        // Fields 1 to 4 go into the sheet's first four columns, whatever their names.
        int alvos[4] = {0, 0, 0, 0};
        TPlanilha colunasExistentes(conexao());
        TKxParams lista = colunasExistentes.listarColunasPlanilhaGp(params.user());
        lista.SetParam(QStringLiteral("ST_NOME_PLAN"), Sacado);
        lista.SetParam(QStringLiteral("ST_TABELA_PLAN"), Sacado);
        if (!msgErro(colunasExistentes.listarColunasPlanilha(lista.CheckParams())).isEmpty())
            throw KxError(QStringLiteral("colunas"));
        for (int n = 0; n < 4 && !colunasExistentes.Eof(); ++n, colunasExistentes.Next())
            alvos[n] = colunasExistentes.AsInteger(QStringLiteral("ID_COLUNA_PLC"));

        // A cell stored already keeps its value (an earlier run, or the clerk's own).
        QSet<QPair<int, int>> guardadas;
        TPlanilha escrita(conexao());
        escrita.OpenSimple(linhas({QStringLiteral("SELECT ID_COLUNA_PLC, ID_FK_PLD FROM PLANILHA_DADOS"),
                                   QStringLiteral("WHERE ID_PLANILHA_PLAN = ") + planilha,
                                   QStringLiteral("AND ID_PK_PLD = 0")}));
        for (; !escrita.Eof(); escrita.Next())
            guardadas.insert({escrita.AsInteger(QStringLiteral("ID_COLUNA_PLC")),
                              escrita.AsInteger(QStringLiteral("ID_FK_PLD"))});
        escrita.CloseQuery();

        auto *usuario = dynamic_cast<TUsuario *>(params.user());
        OpenSimple(QStringLiteral("SELECT * FROM SACADO ORDER BY ID_SACADO_SAC"));
        for (; !Eof(); Next()) {
            for (int n = 1; n <= 4; ++n) {
                const QString chaveIni = QStringLiteral("campo") + QString::number(n);
                QString titulo = usuario ? usuario->lerIni(QStringLiteral("camposadicionais"), chaveIni, true)
                                         : Principal::lerIniGlobal(QStringLiteral("camposadicionais"), chaveIni, true);
                if (titulo.trimmed().isEmpty())
                    titulo = chaveIni;
                if (alvos[n - 1] < 1) {
                    TKxParams nova = escrita.gravarColunasGp(params.user());
                    nova.SetParamAt(colunas("ID_PLANILHA_PLAN"), 1, planilha);
                    nova.SetParamAt(colunas("ST_NOME_PLC"), 1, titulo);
                    nova.SetParamAt(colunas("ST_TIPO_PLC"), 1, QStringLiteral("Alfanumérico"));
                    const QStringList coluna = escrita.gravarColunas(nova.CheckParams());
                    if (!msgErro(coluna).isEmpty())
                        throw KxError(QStringLiteral("coluna"));
                    alvos[n - 1] = Principal::valorDaLista(QStringLiteral("id_retorno"), coluna).toInt();
                }
                const int sacado = AsInteger(QStringLiteral("ID_SACADO_SAC"));
                if (guardadas.contains({alvos[n - 1], sacado}))
                    continue;
                TKxParams celula = escrita.inserirDadosGp(params.user());
                celula.SetParamAt(dados("ID_PLANILHA_PLAN"), 1, planilha);
                celula.SetParamAt(dados("ID_COLUNA_PLC"), 1, QString::number(alvos[n - 1]));
                celula.SetParamAt(dados("ID_FK_PLD"), 1, QString::number(sacado));
                celula.SetParamAt(dados("ID_PK_PLD"), 1, QStringLiteral("0"));
                celula.SetParamAt(dados("ST_VALOR_PLD"), 1, AsString(QStringLiteral("CAMPO") + QString::number(n)));
                celula.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("Sacado"));
                if (!msgErro(escrita.inserirDados(celula)).isEmpty())
                    throw KxError(QStringLiteral("celula"));
            }
            auditar(params, 1, QStringLiteral("Campos adicionais do sacado: ") + AsString(QStringLiteral("ST_NOME_SAC"))
                                   + QStringLiteral(" foram importados para a planilha \"campos adicionais\""));
        }
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao importar campos adicionais."));
    }
    return TKxParams::ReturnResult(-1, QStringLiteral("Sucesso"));
}

void TPlanilha::instalarMigracao()
{
    TUsuario::definirMigracaoCamposAdicionais([](TUsuario &usuario) {
        TPlanilha planilha(usuario.conexao());
        TKxParams params = planilha.importarCamposAdicionaisGp(&usuario);
        return msgErro(planilha.importarCamposAdicionais(params));
    });
}

// Direct routines -----------------------------------------------------------------

void TPlanilha::nomesPlanilhas(const QString &ids, QString &nomes)
{
    OpenSql(linhas({QStringLiteral("SELECT ST_NOME_PLAN,ST_TABELA_PLAN"), QStringLiteral("FROM PLANILHA"),
                    QStringLiteral("WHERE ID_PLANILHA_PLAN IN (") + listaIds(ids) + QLatin1Char(')')}));
    nomes.clear();
    for (; !Eof(); Next()) {
        const QString nome = AsString(QStringLiteral("ST_NOME_PLAN"));
        if (nome == AsString(QStringLiteral("ST_TABELA_PLAN")))
            nomes += QStringLiteral(" Campos Adicionais,");
        else
            nomes += QLatin1Char(' ') + nome + QLatin1Char(',');
    }
    nomes.chop(1);
    First();
}

bool TPlanilha::listarDadosPlanilhas(const QString &idsRegistros, const QString &idsPlanilhas, bool apenasPreenchidos)
{
    QStringList sql{QStringLiteral("SELECT PLANILHA.ID_PLANILHA_PLAN, PLANILHA.ST_NOME_PLAN, PLANILHA.ST_TABELA_PLAN, "
                                   "PLANILHA_COLUNAS.ID_COLUNA_PLC, PLANILHA_COLUNAS.ST_NOME_PLC, PLANILHA_DADOS.ID_PK_PLD, "
                                   "PLANILHA_DADOS.ST_VALOR_PLD, PLANILHA_DADOS.ID_FK_PLD"),
                    QStringLiteral("FROM PLANILHA"),
                    QStringLiteral("     LEFT JOIN PLANILHA_COLUNAS ON ((PLANILHA.ID_PLANILHA_PLAN = "
                                   "PLANILHA_COLUNAS.ID_PLANILHA_PLAN) AND (PLANILHA.ST_TABELA_PLAN = 'sacado'))"),
                    QStringLiteral("     LEFT JOIN PLANILHA_DADOS ON ((PLANILHA_COLUNAS.ID_COLUNA_PLC = "
                                   "PLANILHA_DADOS.ID_COLUNA_PLC) )")};
    bool condicao = false;
    const QString todas = idsPlanilhas.trimmed().toLower();
    if (!idsPlanilhas.isEmpty() && todas != QLatin1String("todas")) {
        sql << QStringLiteral("WHERE PLANILHA_DADOS.ID_PLANILHA_PLAN IN (") + listaIds(idsPlanilhas) + QLatin1Char(')');
        condicao = true;
    }
    if (!idsRegistros.isEmpty()) {
        sql << (condicao ? QStringLiteral("AND  ID_FK_PLD IN (") : QStringLiteral("WHERE  ID_FK_PLD IN ("))
                   + listaIds(idsRegistros) + QLatin1Char(')');
        condicao = true;
    }
    if (apenasPreenchidos)
        sql << (condicao ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + QStringLiteral("ST_VALOR_PLD IS NOT NULL");
    sql << QStringLiteral("ORDER BY PLANILHA.ID_PLANILHA_PLAN,PLANILHA_DADOS.ID_FK_PLD, PLANILHA_DADOS.ID_PK_PLD, "
                          "PLANILHA_COLUNAS.ID_COLUNA_PLC");
    OpenSql(linhas(sql).trimmed());
    return true;
}

bool TPlanilha::listarColunasPorIds(const QString &idPlanilha, const QString &idsColunas)
{
    QStringList sql{QStringLiteral("SELECT ID_COLUNA_PLC,ST_NOME_PLC,ST_TIPO_PLC "), QStringLiteral("FROM PLANILHA_COLUNAS"),
                    QStringLiteral("WHERE ID_PLANILHA_PLAN = ") + literal(idPlanilha)};
    if (!idsColunas.trimmed().isEmpty())
        sql << QStringLiteral("AND ID_COLUNA_PLC IN (") + listaIds(idsColunas) + QLatin1Char(')');
    sql << QStringLiteral("ORDER BY ID_COLUNA_PLC");
    OpenSql(linhas(sql));
    return true;
}

bool TPlanilha::existeNomePlanilha(const QString &nome, const QString &tabela, const QString &idExceto)
{
    QStringList sql{QStringLiteral("SELECT ST_NOME_PLAN"), QStringLiteral("FROM PLANILHA"),
                    QStringLiteral("WHERE ST_TABELA_PLAN = ") + literal(tabela),
                    QStringLiteral("AND ST_NOME_PLAN <> ST_TABELA_PLAN")};
    if (!idExceto.isEmpty())
        sql << QStringLiteral("AND ID_PLANILHA_PLAN <> ") + literal(idExceto);
    OpenSql(linhas(sql));
    for (; !Eof(); Next())
        if (AsString(QStringLiteral("ST_NOME_PLAN")) == nome)
            return true;
    return false;
}

bool TPlanilha::listarValoresRegistro(int idRegistro, int idPlanilha, const QString &idsColunas)
{
    try {
        OpenSql(linhas({QStringLiteral("SELECT *"), QStringLiteral("FROM PLANILHA_DADOS"),
                        QStringLiteral("     LEFT JOIN PLANILHA_COLUNAS ON(PLANILHA_COLUNAS.ID_COLUNA_PLC="
                                       "PLANILHA_DADOS.ID_COLUNA_PLC)"),
                        QStringLiteral("WHERE PLANILHA_DADOS.ID_PLANILHA_PLAN=") + QString::number(idPlanilha),
                        QStringLiteral("AND PLANILHA_DADOS.ID_FK_PLD=") + QString::number(idRegistro),
                        QStringLiteral("AND PLANILHA_DADOS.ID_COLUNA_PLC IN (") + listaIds(idsColunas) + QLatin1Char(')'),
                        QStringLiteral("ORDER BY PLANILHA_DADOS.ID_COLUNA_PLC")}));
    } catch (const KxError &) {
        return false;
    }
    return true;
}
