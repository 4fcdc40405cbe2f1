/*
 * Handles the customers (SACADO) and their groups (GRUPO_CLIENTE) on one TKxBDados data set:
 * reading, saving and deactivating records, searching and listing them, saving groups, listing
 * defaulters and updating the financial status of charges. Request methods come in pairs where a
 * ...Gp declares the fields a TKxParams carries and its partner checks the right, runs SQL and
 * answers with ErrorResult or ReturnResult. The listings build their SQL in the member m_sql,
 * combine it with the data set's FilterText and the ids gathered in idsSelecionados, and open the
 * result on this data set, so callers read the rows after the call returns. Saves of an existing
 * record and deactivations go through GravacaoConferida with a set of values loaded earlier.
 */
#include "SacadoClass.h"

#include "CalendarioDaEmpresa.h"
#include "BuscaSacados.h"
#include "Clock.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "dadosSeguranca.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Separates the clauses of the SQL assembled from m_sql and from the line lists below, one clause
// per line.
const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::chave;
using OperacaoDominio::dataSql;
using OperacaoDominio::ordemSegura;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

QString condicaoSelecionados()
{
    // Turns the ids gathered through adicionarIdSelecionado into a list condition on the customer
    // key; every caller adds it only when that list is not empty.
    return KxUteis::SqlInList(idsSelecionados, QStringLiteral("SACADO.ID_SACADO_SAC"));
}

const QString JuncaoGrupo =
    QStringLiteral("     LEFT JOIN GRUPO_CLIENTE ON (SACADO.ID_GRUPO_GRP = GRUPO_CLIENTE.ID_GRUPO_GRP)");
const QString JuncaoStatus =
    QStringLiteral("      LEFT JOIN STATUS_CLIENTE ON (SACADO.FL_STATUS_SAC=STATUS_CLIENTE.ID_STATUS_ST)");
// A customer is active on a day when it has no deactivation date or one on or after that day, so a
// customer deactivated today still counts as active today.
const QString AtivoHoje = QStringLiteral("(DT_DESATIVACAO_SAC >='%1' OR DT_DESATIVACAO_SAC IS NULL)");

QString ativoHoje()
{
    return AtivoHoje.arg(KxUteis::SqlDate(Clock::today()));
}

} // namespace

TSacado::TSacado(ConexaoDados *conexao)
    : TKxBDados(conexao)
{
    // Each row gives the catalog title, the column and its width; the width stays text and is
    // handed on unchanged.
    static const char *const colunas[][3] = {
        {"Código interno", "ID_SACADO_SAC", "50"},
        {"Identificação", "ST_SINCRO_SAC", "50"},
        {"Nome", "ST_NOME_SAC", "100"},
        {"Fantasia", "ST_NOMEREF_SAC", "100"},
        {"CPF CNPJ", "ST_CGC_SAC", "100"},
        {"E-Mail", "ST_EMAIL_SAC", "100"},
        {"Telefone", "ST_TELEFONE_SAC", "100"},
        {"Endereço", "ST_ENDERECO_SAC", "100"},
        {"Número", "ST_NUMERO_SAC", "10"},
        {"Complemento", "ST_COMPLEMENTO_SAC", "100"},
        {"Cidade", "ST_CIDADE_SAC", "50"},
        {"Estado", "ST_ESTADO_SAC", "30"},
        {"CEP", "ST_CEP_SAC", "50"},
        {"Inscrição", "ST_INSCRICAO_SAC", "100"},
        {"Observações", "TX_OBSERVACAO_SAC", "100"},
        {"Contatos", "TX_CONTATOS_SAC", "100"},
        {"Dia de vencimento", "ST_DIAVENCIMENTO_SAC", "30"},
        {"Data de cadastro", "DT_CADASTRO_SAC", "30"},
        {"Data de desativação", "DT_DESATIVACAO_SAC", "30"},
        {"Status", "FL_STATUS_SAC", "30"},
    };
    for (const auto &c : colunas)
        adicionarColunaCatalogo(QString::fromUtf8(c[0]), QLatin1String(c[1]), QLatin1String(c[2]));
}

// Customer records -------------------------------------------------------------

TKxParams TSacado::lerSacadoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_SACADO_SAC*"), usuario);
}

QStringList TSacado::lerSacado(const TKxParams &params)
{
    try {
        OpenSql(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC=") + chave(param(params, "ID_SACADO_SAC")));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao buscar sacado."));
    }
    return TKxParams::ReturnResult(-1);
}

bool TSacado::carregarSacadoEmpresa(int idSacado)
{
    // Zero stands for the newest customer: the highest id is read first and then loaded like any
    // other.
    if (idSacado == 0) {
        OpenSql(QStringLiteral("SELECT MAX(id_sacado_sac) as maxid FROM SACADO"));
        idSacado = AsInteger(QStringLiteral("maxid"));
    }
    // Pairs the customer with every EMPRESA row, so the data set holds the company's columns
    // beside the customer's. The method answers true whenever no KxError escapes, even when no
    // customer matched; callers such as buscarNomePorCodigo check Eof afterwards.
    OpenSql(QStringLiteral("SELECT * FROM SACADO, EMPRESA WHERE SACADO.ID_SACADO_SAC =  ")
            + QString::number(idSacado));
    return true;
}

TKxParams TSacado::gravarSacadoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ST_NOME_SAC*(80);ST_NOMEREF_SAC*(80);ST_CGC_SAC(18);ST_EMAIL_SAC(80);"
                                    "ST_TELEFONE_SAC(30);ST_ENDERECO_SAC(80);ST_COMPLEMENTO_SAC(80);"
                                    "ST_CIDADE_SAC(40);ST_ESTADO_SAC(40);ST_CEP_SAC(20);ST_INSCRICAO_SAC(18);"
                                    "TX_OBSERVACAO_SAC(1200);TX_CONTATOS_SAC(1200);ST_DIAVENCIMENTO_SAC;"
                                    "ST_CONTRATO_SAC(10);DT_CADASTRO_SAC*;DT_ALTERACAO_SINCRO;ID_SACADO_SAC;"
                                    "ST_SINCRO_SAC(64);CAMPO1(200);DT_DESATIVACAO_SAC;CAMPO2(200);CAMPO3(200);"
                                    "CAMPO4(200);FL_STATUS_SAC;ID_GRUPO_GRP;ST_SACADORNOME_SAC(80);"
                                    "ST_SACADORCGC_SAC(18);ST_NUMERO_SAC(10);ISUPDATE;"),
                     usuario);
}

// CAMPO1 to CAMPO4 are not among these columns.
const QStringList &TSacado::colunasDoEditor()
{
    static const QStringList colunas = {
        QStringLiteral("ST_NOME_SAC"),        QStringLiteral("ST_NOMEREF_SAC"),       QStringLiteral("ST_CGC_SAC"),
        QStringLiteral("ST_INSCRICAO_SAC"),   QStringLiteral("ST_EMAIL_SAC"),         QStringLiteral("ST_TELEFONE_SAC"),
        QStringLiteral("ST_ENDERECO_SAC"),    QStringLiteral("ST_NUMERO_SAC"),        QStringLiteral("ST_COMPLEMENTO_SAC"),
        QStringLiteral("ST_CIDADE_SAC"),      QStringLiteral("ST_ESTADO_SAC"),        QStringLiteral("ST_CEP_SAC"),
        QStringLiteral("TX_CONTATOS_SAC"),    QStringLiteral("TX_OBSERVACAO_SAC"),    QStringLiteral("ST_DIAVENCIMENTO_SAC"),
        QStringLiteral("ST_SACADORNOME_SAC"), QStringLiteral("ST_SACADORCGC_SAC"),    QStringLiteral("ST_SINCRO_SAC"),
        QStringLiteral("ST_CONTRATO_SAC"),    QStringLiteral("DT_DESATIVACAO_SAC")};
    return colunas;
}

QStringList TSacado::gravarSacado(const TKxParams &params)
{
    // Saves with an empty set of loaded values: an update then writes CAMPO1 to CAMPO4 and hands
    // GravacaoConferida nothing to compare.
    return gravarSacadoCarregado(params, ValoresCarregados());
}

QStringList TSacado::gravarSacadoCarregado(const TKxParams &params, const ValoresCarregados &carregado)
{
    if (!permitido(params, 2))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    // ISUPDATE picks update or insert, and with it the columns written, the audit text, the error
    // text and the value returned.
    const bool atualizar = KxUteis::ToBool(param(params, "ISUPDATE").trimmed());
    // Every text column takes the request parameter of the same name.
    auto texto = [&](const char *coluna) { AddTextField(QLatin1String(coluna), param(params, coluna)); };
    QString novo;
    try {
        BeginFields();
        for (const char *coluna : {"ST_NOME_SAC", "ST_NOMEREF_SAC", "ST_CGC_SAC", "ST_EMAIL_SAC",
                                   "ST_TELEFONE_SAC", "ST_ENDERECO_SAC", "ST_COMPLEMENTO_SAC", "ST_CIDADE_SAC",
                                   "ST_ESTADO_SAC", "ST_CEP_SAC", "ST_INSCRICAO_SAC", "TX_OBSERVACAO_SAC",
                                   "TX_CONTATOS_SAC", "ST_DIAVENCIMENTO_SAC", "ST_CONTRATO_SAC"})
            texto(coluna);
        // The registration date is written only on insert, so an edit never changes it.
        if (!atualizar)
            AddField(QStringLiteral("DT_CADASTRO_SAC"), dataSql(param(params, "DT_CADASTRO_SAC")));
        AddField(QStringLiteral("DT_ALTERACAO_SINCRO"), dataSql(param(params, "DT_ALTERACAO_SINCRO")));
        texto("ST_SINCRO_SAC");
        // The editor neither shows nor loads the additional fields the online sync
        // keeps: its save leaves them as stored.
        if (!atualizar || carregado.vazio())
            for (const char *coluna : {"CAMPO1", "CAMPO2", "CAMPO3", "CAMPO4"})
                texto(coluna);
        if (!atualizar) {
            texto("FL_STATUS_SAC");
            // The value "mensalidade" is not stored as a group id; for it the column is left out
            // of the insert.
            if (param(params, "ID_GRUPO_GRP").trimmed() != QLatin1String("mensalidade"))
                texto("ID_GRUPO_GRP");
        }
        for (const char *coluna : {"ST_SACADORNOME_SAC", "ST_SACADORCGC_SAC", "ST_NUMERO_SAC"})
            texto(coluna);
        // "1" reactivates; the deactivation itself is desativarSacado's.
        if (KxUteis::ToInt(param(params, "DT_DESATIVACAO_SAC").trimmed()) == 1)
            AddField(QStringLiteral("DT_DESATIVACAO_SAC"), QString());
        if (atualizar) {
            QString atualizacao;
            // Only builds the UPDATE text, with no condition, into atualizacao; GravacaoConferida
            // then runs it under the customer key and compares it with the loaded values.
            UpdateFields(QStringLiteral("SACADO"), QString(), &atualizacao, true);
            const auto desfecho = GravacaoConferida(QStringLiteral("SACADO"),
                                                    QStringLiteral("ID_SACADO_SAC=") + chave(param(params, "ID_SACADO_SAC")),
                                                    carregado, conexao())
                                      .executar(atualizacao);
            // Any outcome other than Gravada answers id_erro 5 with GravacaoConferida's message
            // for it, and no audit entry is written.
            if (desfecho != GravacaoConferida::Desfecho::Gravada)
                return TKxParams::ErrorResult(5, GravacaoConferida::mensagem(desfecho));
        } else {
            // The insert returns the new ID_SACADO_SAC, which becomes the request's return value.
            novo = InsertFieldsReturning(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
        }
    } catch (const KxError &) {
        // A database failure answers id_erro 4, the text telling an edit from a new registration.
        return TKxParams::ErrorResult(
            4, atualizar ? QStringLiteral("Erro ao editar cliente. Entre em contato com o suporte.")
                         : QStringLiteral("Erro ao cadastrar cliente. Entre em contato com o suporte."));
    }
    const QString quem = param(params, "ST_NOME_SAC") + QStringLiteral(" Identificador: ")
                         + param(params, "ST_SINCRO_SAC");
    params.user()->WriteAudit(0, (atualizar ? QStringLiteral("Alteracao de cadastro de cliente. Nome: ")
                                            : QStringLiteral("Novo cliente. Nome: "))
                                     + quem);
    // An edit answers -1; an insert answers the new id converted to int.
    return TKxParams::ReturnResult(atualizar ? -1 : KxUteis::ToInt(novo));
}

TKxParams TSacado::desativarSacadoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("DT_DESATIVACAO_SAC*;ID_SACADO_SAC*;ST_NOME_SAC"), usuario);
}

// Builds a loaded-values set holding only the deactivation date, in the form desativarSacado and
// reativarSacado take as lido.
ValoresCarregados TSacado::desativacaoLida(const QDate &data)
{
    ValoresCarregados lido;
    lido.definir(QStringLiteral("DT_DESATIVACAO_SAC"), ValorSql::data(data));
    return lido;
}

GravacaoConferida::Desfecho TSacado::reativarSacado(const QString &id, const ValoresCarregados &lido)
{
    // Clears the deactivation date through GravacaoConferida with lido as the comparison set; the
    // outcome goes back to the caller to judge, and no audit entry is written here.
    return GravacaoConferida(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC=") + chave(id), lido, conexao())
        .executar(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC=NULL"));
}

QStringList TSacado::desativarSacado(const TKxParams &params, const ValoresCarregados &lido)
{
    if (!permitido(params, 2))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString data = param(params, "DT_DESATIVACAO_SAC");
    const QString id = param(params, "ID_SACADO_SAC");
    try {
        const auto desfecho =
            GravacaoConferida(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC=") + chave(id), lido, conexao())
                .executar(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC=") + SqlTexto::literal(dataSql(data)));
        // With an empty lido an outcome other than Gravada is not reported and the method audits
        // and succeeds; only with loaded values does it answer ErroAlteradoDesdeALista.
        if (desfecho != GravacaoConferida::Desfecho::Gravada && !lido.vazio())
            return TKxParams::ErrorResult(ErroAlteradoDesdeALista, GravacaoConferida::mensagem(desfecho));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao desativar cliente. Entre em contato com o suporte."));
    }
    // The audit records the name, the id and the date exactly as received.
    params.user()->WriteAudit(1, QStringLiteral("Cliente: \"") + param(params, "ST_NOME_SAC")
                                     + QStringLiteral("\", id: ") + id + QStringLiteral(" desativado em:") + data);
    return TKxParams::ReturnResult(-1);
}

TKxParams TSacado::listarIdsSacadosGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("teste"), usuario);
}

QStringList TSacado::listarIdsSacados(const TKxParams &)
{
    try {
        OpenSql(QStringLiteral("Select ID_SACADO_SAC FROM SACADO"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao buscar sacado."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TSacado::sacadoDoAcordoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_ACORDO_ACO*"), usuario);
}

QStringList TSacado::sacadoDoAcordo(const TKxParams &params)
{
    try {
        OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM ACORDO WHERE ID_ACORDO_ACO=")
                + chave(param(params, "ID_ACORDO_ACO")));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao buscar sacado."));
    }
    return TKxParams::ReturnResult(-1);
}

// Searching and listing --------------------------------------------------------

bool TSacado::buscarSacados(int modo, int tamanhoPagina, int pagina, int grupo, const QString &padrao,
                            bool comId, const QString &codigoGrupo, bool comInativos)
{
    // Paging by first and skip, with the offset computed in 64 bits so a large page number cannot
    // overflow int: 50 per page and page 2 give first 50 skip 100, so page 0 is the first page.
    m_sql = {QStringLiteral("SELECT first ") + QString::number(tamanhoPagina) + QStringLiteral(" skip ")
             + QString::number(qint64(tamanhoPagina) * pagina) + QLatin1Char('*')};
    // Any mode other than 0 adds no text search and no active-customer condition; the rows are
    // narrowed only by FilterText and the group.
    if (modo != 0) {
        // Joined as in the search: the group condition names GRUPO_CLIENTE.
        m_sql << QStringLiteral("FROM SACADO") << JuncaoGrupo << QStringLiteral("WHERE 1=1 ");
    } else {
        // every text column regardless of case and accents; the CPF/CNPJ also by its digits
        QStringList condicoes;
        for (const char *coluna : {"ST_NOMEREF_SAC", "ST_NOME_SAC", "ST_EMAIL_SAC", "ST_TELEFONE_SAC", "ST_CGC_SAC",
                                   "ST_SINCRO_SAC", "ST_ENDERECO_SAC", "ST_COMPLEMENTO_SAC", "ST_CIDADE_SAC",
                                   "ST_ESTADO_SAC", "ST_CEP_SAC"})
            condicoes << BuscaSacados::semelhante(QLatin1String(coluna), padrao);
        QString texto = padrao;
        texto.remove(QLatin1Char('%'));
        // The pattern without its % wildcards is tested as a document; when it reads as one, the
        // CPF/CNPJ column is also matched by documentoContem.
        if (BuscaSacados::ehDocumento(texto))
            condicoes << BuscaSacados::documentoContem(QStringLiteral("ST_CGC_SAC"), texto);
        // comId lets the same pattern match the internal id as well.
        if (comId)
            condicoes << QStringLiteral("ID_SACADO_SAC like ") + SqlTexto::literal(padrao);
        QString fim = QStringLiteral("WHERE (") + condicoes.join(QStringLiteral(" or ")) + QLatin1Char(')');
        // Inactive customers are left out unless comInativos is set, counted by today's date.
        if (!comInativos)
            fim += QStringLiteral("  and ") + ativoHoje();
        m_sql << QStringLiteral("FROM SACADO") << JuncaoGrupo << fim;
    }
    // The pattern is a literal: whatever it holds, it stays a value (and is never
    // searched for another placeholder).
    if (!FilterText().isEmpty())
        m_sql << QStringLiteral("AND ") + QString(FilterText()).replace(QStringLiteral(":Sacado"), SqlTexto::literal(padrao));
    // A group takes itself and every group below it: code 1 matches hierarchy 1 and any hierarchy
    // starting with "1.", such as 1.2, but not 10.
    if (grupo > 0)
        m_sql << QStringLiteral("and((ST_HIERARQUIA_GRP STARTING ") + SqlTexto::literal(codigoGrupo + QLatin1Char('.'))
                     + QStringLiteral(") OR (ST_HIERARQUIA_GRP =") + SqlTexto::literal(codigoGrupo) + QStringLiteral("))");
    m_sql << QStringLiteral("ORDER BY ID_SACADO_SAC");
    const QString sql = m_sql.join(Crlf);
    // m_sql is emptied once joined, so the next builder that appends to it starts clean.
    m_sql.clear();
    OpenSql(sql);
    return true;
}

bool TSacado::listarSacadosPorFiltro(int ordem)
{
    m_sql = {QStringLiteral("SELECT ID_SACADO_SAC, ST_SINCRO_SAC, ST_NOME_SAC"), QStringLiteral("FROM SACADO WHERE 1=1")};
    if (!FilterText().isEmpty())
        m_sql << QStringLiteral("AND ") + FilterText();
    if (!idsSelecionados.isEmpty())
        m_sql << QStringLiteral(" AND ") + condicaoSelecionados();
    // ordem 0 sorts by id and 1 by name; any other value adds no ORDER BY and leaves the order to
    // the engine.
    if (ordem == 0)
        m_sql << QStringLiteral("ORDER BY ID_SACADO_SAC");
    else if (ordem == 1)
        m_sql << QStringLiteral("ORDER BY ST_NOME_SAC");
    OpenSql(m_sql.join(Crlf));
    return true;
}

bool TSacado::listarSacadosComStatus(const QString &ordem)
{
    m_sql = {QStringLiteral("SELECT *"), QStringLiteral("FROM SACADO"), JuncaoStatus, QStringLiteral("WHERE 1=1")};
    if (!FilterText().isEmpty())
        m_sql << QStringLiteral("AND ") + FilterText();
    if (!idsSelecionados.isEmpty())
        m_sql << QStringLiteral(" AND ") + condicaoSelecionados();
    // The caller's order text passes through ordemSegura before it enters the statement.
    m_sql << QStringLiteral(" Order By ") + ordemSegura(ordem);
    OpenSql(m_sql.join(Crlf));
    return true;
}

bool TSacado::listarSacadosSelecionados(const QString &ordem)
{
    m_sql = {QStringLiteral("SELECT * "), QStringLiteral("FROM SACADO"), JuncaoStatus, QStringLiteral("WHERE 1=1")};
    if (!idsSelecionados.isEmpty())
        m_sql << QStringLiteral("AND ") + condicaoSelecionados();
    m_sql << QStringLiteral("order by ") + ordemSegura(ordem);
    OpenSql(m_sql.join(Crlf));
    // The selection is emptied once the query is open, so each call lists the ids gathered since
    // the previous one.
    liberarListaIds(idsSelecionados);
    return true;
}

bool TSacado::buscarSacadoPorCodigo(const QString &codigo, QString &idSacado)
{
    QString texto = codigo.trimmed();
    bool numero = false;
    const qlonglong valor = texto.toLongLong(&numero);
    // Only a positive number counts as numeric; it is rewritten without leading zeros, so "007" is
    // searched as "7".
    numero = numero && valor > 0;
    if (numero)
        texto = QString::number(valor);
    // A code longer than the column holds is nobody's (and too long a literal is
    // refused by the engine).
    if (texto.isEmpty() || texto.size() > 64)
        return false;
    const QString ativo = QStringLiteral(" AND (DT_DESATIVACAO_SAC IS NULL OR DT_DESATIVACAO_SAC >= ")
                          + SqlTexto::literal(Clock::today().toString(QStringLiteral("yyyy-MM-dd")))
                          + QLatin1Char(')');
    OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_SINCRO_SAC = ") + SqlTexto::literal(texto)
            + ativo);
    // Falls back to the internal id only when the identification matched nothing and the code is a
    // positive number that fits an int; both lookups keep only customers active today.
    if (Eof() && numero && valor <= std::numeric_limits<int>::max())
        OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ID_SACADO_SAC = ") + QString::number(valor)
                + ativo);
    if (Eof())
        return false;
    // On success idSacado takes the found id; on any failure it keeps its previous value.
    idSacado = AsString(QStringLiteral("ID_SACADO_SAC"));
    return true;
}

bool TSacado::buscarNomePorCodigo(const QString &codigo, QString &idSacado, QString &nome)
{
    QString id;
    // Reloads the found customer with the company columns to read its name; a failure at any step
    // leaves both outputs unchanged.
    if (!buscarSacadoPorCodigo(codigo, id) || !carregarSacadoEmpresa(id.toInt()) || Eof())
        return false;
    idSacado = id;
    nome = AsString(QStringLiteral("ST_NOME_SAC"));
    return true;
}

void TSacado::adicionarIdSelecionado(int id)
{
    idsSelecionados.append({QString::number(id)});
}

void TSacado::liberarListaIds(QList<KxUteis::TListaId> &lista)
{
    lista.clear();
}

// Groups -----------------------------------------------------------------------

TKxParams TSacado::gravarGrupoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_VALOR_GRP(100);ID_GRUPO;UPDATE(1)"), usuario);
}

QStringList TSacado::gravarGrupo(const TKxParams &params)
{
    const QString valor = param(params, "ST_VALOR_GRP").trimmed();
    if (valor.isEmpty())
        return TKxParams::ErrorResult(1, QStringLiteral("Formato inválido."));
    // An optional dotted code, then the name. The name is the rest of the text as
    // typed: apostrophes, "%", accents and punctuation are part of it.
    static const QRegularExpression formato(
        QStringLiteral("^([0-9]+(?:\\.[0-9]{1,5}){0,9})?+ ?(.{0,124})"));
    // Anchored only at the start, so a text of up to 124 characters after the code is taken and
    // anything beyond is ignored. The possessive code group keeps every digit it takes: "1.2
    // Vendas" gives code 1.2 and name Vendas.
    const QRegularExpressionMatch m = formato.match(valor);
    if (!m.hasMatch())
        return TKxParams::ErrorResult(1, QStringLiteral("Formato inválido."));

    QString codigo = m.captured(1);
    // With no code the group gets the next top-level number from the first three characters of the
    // largest ordering: "004.001.000" gives 4 and the new code 5; an empty table gives 1.
    if (codigo.isEmpty()) {
        try {
            OpenSql(QStringLiteral("SELECT MAX(ST_ORDENACAO_GRP) as MAXIMO FROM GRUPO_CLIENTE"));
        } catch (const KxError &) {
            return TKxParams::ErrorResult(2, QStringLiteral("Impossível cadastrar grupo."));
        }
        QString maximo = AsString(QStringLiteral("MAXIMO")).left(3);
        if (maximo.isEmpty())
            maximo = QStringLiteral("0");
        codigo = QString::number(KxUteis::ToInt(maximo) + 1);
    }
    const QString nome = m.captured(2).trimmed();
    if (nome.isEmpty())
        return TKxParams::ErrorResult(3, QStringLiteral("Formato inválido."));

    const int niveis = int(codigo.count(QLatin1Char('.')));
    if (niveis >= 3)
        return TKxParams::ErrorResult(4, QStringLiteral("Não é permitido cadastrar grupos com mais de 3 niveis. Grupo ''")
                                             + codigo + QLatin1Char(' ') + nome
                                             + QStringLiteral("'' com mais de 3 niveis."));
    // The name is stored indented by four spaces per level, so a listing sorted by ordering shows
    // the tree.
    const QString recuo(niveis * 4, QLatin1Char(' '));

    // Three groups of three digits: 1.10 -> 001.010.000.
    static const QRegularExpression numero(QStringLiteral("([0-9]{1,3})"));
    QStringList partes;
    // Each run of up to three digits is padded to three and only the first three count, so a part
    // of four or more digits splits: "1234" gives 123 and then 4.
    for (auto it = numero.globalMatch(codigo); it.hasNext() && partes.size() < 3;)
        partes << it.next().captured(1).rightJustified(3, QLatin1Char('0'));
    while (partes.size() < 3)
        partes << QStringLiteral("000");

    BeginFields();
    AddTextField(QStringLiteral("ST_NOME_GRP"), recuo + nome);
    AddTextField(QStringLiteral("ST_HIERARQUIA_GRP"), codigo);
    AddTextField(QStringLiteral("ST_ORDENACAO_GRP"), partes.join(QLatin1Char('.')));
    // UPDATE "0" inserts; any other value, the empty one included, updates the group whose id is
    // ID_GRUPO.
    if (param(params, "UPDATE").trimmed() == QLatin1String("0"))
        InsertFields(QStringLiteral("GRUPO_CLIENTE"));
    else
        UpdateFields(QStringLiteral("GRUPO_CLIENTE"), QStringLiteral("ID_GRUPO_GRP =") + chave(param(params, "ID_GRUPO")));

    // The audit goes to usuarioGlobal when it is set, else to the request's user, and is skipped
    // when neither exists.
    TDadosSeguranca *sessao = usuarioGlobal ? usuarioGlobal : params.user();
    if (sessao)
        sessao->WriteAudit(1, QStringLiteral("Novo grupo de clientes criado: \"") + nome + QStringLiteral("\" id: \"")
                                  + codigo + QStringLiteral("\" ."));
    return TKxParams::ReturnResult(-1);
}

void TSacado::listarNomesGrupos()
{
    OpenSql(QStringLiteral("SELECT ST_NOME_GRP FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP"));
}

void TSacado::listarSacadosPorGrupo(const QString &grupo, const QString &padrao)
{
    m_sql = {QStringLiteral("SELECT SACADO.ST_SINCRO_SAC, SACADO.ST_NOME_SAC, GRUPO_CLIENTE.ST_NOME_GRP, SACADO.ID_SACADO_SAC"),
             QStringLiteral("FROM SACADO "),
             QStringLiteral("LEFT JOIN GRUPO_CLIENTE  ON SACADO.ID_GRUPO_GRP =GRUPO_CLIENTE.ID_GRUPO_GRP"),
             QStringLiteral("WHERE 1=1")};
    // "Apenas desagrupados" takes customers with no group or with group -1; an empty name adds no
    // group condition.
    if (grupo == QLatin1String("Apenas desagrupados"))
        m_sql << QStringLiteral("AND (GRUPO_CLIENTE.ID_GRUPO_GRP=-1 OR GRUPO_CLIENTE.ID_GRUPO_GRP IS NULL)");
    else if (!grupo.isEmpty())
        m_sql << QStringLiteral("AND GRUPO_CLIENTE.ST_NOME_GRP=") + SqlTexto::literal(grupo);
    if (!padrao.isEmpty()) {
        // Text and id conditions in one pair of parentheses: a customer of another
        // group never comes in through its id.
        const QString p = SqlTexto::literal(padrao);
        // The same quoted pattern fills every %1, compared as given, so any wildcard comes from
        // the caller.
        m_sql << QStringLiteral("AND ((upper(SACADO.ST_NOMEREF_SAC) like %1 or upper(SACADO.ST_NOME_SAC) like %1 or "
                                "upper(SACADO.ST_EMAIL_SAC) like %1 or ").arg(p)
              << QStringLiteral("upper(SACADO.ST_TELEFONE_SAC)like %1 or upper(SACADO.ST_CGC_SAC) like %1 or "
                                "upper(SACADO.ST_SINCRO_SAC) like %1 or ").arg(p)
              << QStringLiteral("upper(SACADO.ST_ENDERECO_SAC) like %1 or upper(SACADO.ST_COMPLEMENTO_SAC) like %1 or "
                                "upper(SACADO.ST_CIDADE_SAC) like %1 or upper(SACADO.ST_ESTADO_SAC) like %1)").arg(p)
              << QStringLiteral("OR (upper(SACADO.ID_GRUPO_GRP) like %1 or upper(SACADO.ID_SACADO_SAC) like %1))").arg(p);
    }
    m_sql << QStringLiteral("ORDER BY GRUPO_CLIENTE.ST_NOME_GRP, SACADO.ST_NOME_SAC");
    OpenSql(m_sql.join(Crlf));
}

// Defaulters and status --------------------------------------------------------

TKxParams TSacado::listarInadimplentesGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_SACADO_SAC;ID_EMPRESA_EMP*;ORDER;DT_VENCIMENTO_RECB;INAD;COM_ENCARGOS"),
                     usuario);
}

QStringList TSacado::listarInadimplentes(const TKxParams &params)
{
    // Right 38 is checked before any SQL is built.
    if (!permitido(params, 38))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    try {
        OpenSql(sqlListarInadimplentes(params));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregar sacados."));
    }
    return TKxParams::ReturnResult(-1);
}

QString TSacado::sqlListarInadimplentes(const TKxParams &params)
{
    const QString sacado = param(params, "ID_SACADO_SAC");
    const bool umSacado = !sacado.trimmed().isEmpty();
    // INAD chooses one row per charge, with its amounts, over one summed row per customer with
    // SOMA and QUANTIDADE.
    const bool itens = KxUteis::ToBool(param(params, "INAD"));
    {
        QString sql;
        if (itens)
            sql = QStringLiteral("SELECT SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC, RECEBIMENTO.ID_RECEBIMENTO_RECB, "
                                 "VL_EMITIDO_RECB ")
                  // what the late-payment amounts read, after the listing's own columns
                  + (KxUteis::ToBool(param(params, "COM_ENCARGOS"))
                         ? QStringLiteral(", RECEBIMENTO.DT_VENCIMENTO_RECB, RECEBIMENTO.VL_TXJUROS_RECB, "
                                          "RECEBIMENTO.VL_TXMULTA_RECB, RECEBIMENTO.ID_EMPRESA_EMP, "
                                          "RECEBIMENTO.FL_REMESSASTATUS_RECB, RECEBIMENTO.VL_JUROSBANCO_RECB, "
                                          "RECEBIMENTO.VL_MULTABANCO_RECB, RECEBIMENTO.DT_VENCIMENTOBANCO_RECB ")
                         : QString())
                  + Crlf + (umSacado ? QStringLiteral("FROM SACADO") : QStringLiteral("FROM SACADO ")) + Crlf
                  + (umSacado ? QStringLiteral("LEFT JOIN RECEBIMENTO  ON") : QStringLiteral("LEFT JOIN RECEBIMENTO   ON"))
                  + QStringLiteral(" (SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC)");
        else if (umSacado)
            sql = QStringLiteral("SELECT SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC, SUM(VL_EMITIDO_RECB) AS SOMA, "
                                 "COUNT(*) AS QUANTIDADE")
                  + Crlf + QStringLiteral("FROM SACADO, RECEBIMENTO ");
        else
            sql = QStringLiteral("select SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC, sum(VL_EMITIDO_RECB) as soma, "
                                 "count(*) as quantidade")
                  + Crlf + QStringLiteral("from SACADO , RECEBIMENTO ");

        // Only charges with FL_STATUS_RECB 0, of customers active today and of the given company.
        sql += QStringLiteral("where RECEBIMENTO.ID_SACADO_SAC = SACADO.ID_SACADO_SAC and RECEBIMENTO.FL_STATUS_RECB=0 and ")
               + ativoHoje() + QStringLiteral(" and ID_EMPRESA_EMP=") + SqlTexto::literal(param(params, "ID_EMPRESA_EMP"))
               + Crlf;
        sql += umSacado ? QStringLiteral("and FL_STATUS_RECB <>4 AND SACADO.ID_SACADO_SAC=") + SqlTexto::literal(sacado)
                        : QStringLiteral("and FL_STATUS_RECB <> 4 ");

        // "+ 0" keeps the engine off the due-date index: joined per customer, it
        // rebuilt the index's whole range for each of them (seconds on 100,000 charges).
        // Late on the given day by the company's business days: a due date without
        // banking is on time until the next business day ends.
        const QString vencimento = param(params, "DT_VENCIMENTO_RECB");
        if (!vencimento.isEmpty()) {
            // The cut-off is the company's first due date still on time for that day; only charges
            // due strictly before it are listed.
            const QDate dia = Conversion::toDate(vencimento.trimmed());
            const QDate limite =
                CalendarioDaEmpresa::daEmpresa(KxUteis::ToInt(param(params, "ID_EMPRESA_EMP")))->primeiroVencimentoEmDia(dia);
            sql += (umSacado ? QStringLiteral("and RECEBIMENTO.DT_VENCIMENTO_RECB + 0 <")
                             : QStringLiteral("and RECEBIMENTO.DT_VENCIMENTO_RECB + 0 < "))
                   + SqlTexto::literal(KxUteis::SqlDate(limite));
        }
        if (!itens)
            sql += (umSacado ? QString() : QStringLiteral(" "))
                   + QStringLiteral("group by SACADO.ID_SACADO_SAC, ST_SINCRO_SAC,ST_NOME_SAC ");

        // The customer's own column: summed rows are grouped by it (the charge's copy
        // is refused there), and one row per charge walks the customers' key in order
        // instead of sorting every charge (a third of the listing's time).
        const QString porSacado = QStringLiteral("ORDER BY SACADO.ID_SACADO_SAC");
        // ORDER 0 and 1 sort by ascending customer id, 2 descending, 3 and 4 by name; 5 to 8 sort
        // by the fourth column, which is SOMA in the summed listing and ID_RECEBIMENTO_RECB in the
        // per-charge one. Any other value adds no ORDER BY.
        switch (KxUteis::ToInt(param(params, "ORDER"))) {
        case 0:
        case 1: sql += porSacado + QStringLiteral(" asc"); break;
        case 2: sql += porSacado + QStringLiteral(" desc"); break;
        case 3: sql += QStringLiteral("ORDER BY ST_NOME_SAC asc"); break;
        case 4: sql += QStringLiteral("ORDER BY ST_NOME_SAC desc"); break;
        case 5:
        case 7: sql += QStringLiteral("ORDER BY 4 asc"); break;
        case 6:
        case 8: sql += QStringLiteral("ORDER BY 4 desc"); break;
        default: break;
        }
        return sql;
    }
}

bool TSacado::alterarStatusFinanceiro(int unidade, int status, const QDate &referencia)
{
    QStringList linhas = {QStringLiteral("UPDATE RECEBIMENTO")};
    // -1 raises the flag by one and -2 lowers it, each through udf_nvl on the current value; any
    // other status is written as given.
    if (status == -1)
        linhas << QStringLiteral("SET FL_STATUSFIN_RECB=udf_nvl(FL_STATUSFIN_RECb)+1");
    else if (status == -2)
        linhas << QStringLiteral("SET FL_STATUSFIN_RECB=udf_nvl(FL_STATUSFIN_RECb)-1");
    else
        linhas << QStringLiteral("SET FL_STATUSFIN_RECB ='") + QString::number(status) + QLatin1Char('\'');
    // Only the unit's charges in state 0 or 4 that are late by CalendarioDaEmpresa's rule for the
    // reference date are changed.
    linhas << QStringLiteral("WHERE ID_UNIDADE_UNI=") + QString::number(unidade)
           << QStringLiteral("AND ((recebimento.fl_status_recb = 0) or (recebimento.fl_status_recb = 4))")
           << QStringLiteral("AND ") + CalendarioDaEmpresa::sqlEmAtraso(referencia);
    exe(linhas.join(Crlf));
    return true;
}

// Text routines ----------------------------------------------------------------

QString TSacado::formatarEndereco(const QString &endereco, const QString &numero, const QString &complemento)
{
    // " Rua A ", "10" and "apto 2" give "Rua A, 10 apto 2"; each separator is added only when
    // something precedes it.
    QString texto = endereco.trimmed();
    const QString n = numero.trimmed();
    const QString c = complemento.trimmed();
    if (!n.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(", ")) + n;
    if (!c.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + c;
    return texto;
}

QString TSacado::formatarCidadeEstado(const QString &cidade, const QString &estado)
{
    // "Recife" and "PE" give "Recife-PE"; a blank part is dropped along with its dash.
    QStringList partes;
    for (const QString &parte : {cidade.trimmed(), estado.trimmed()})
        if (!parte.isEmpty())
            partes << parte;
    return partes.join(QLatin1Char('-'));
}

void TSacado::adicionarColunaCatalogo(const QString &titulo, const QString &coluna, const QString &largura)
{
    // Columns are appended in call order, each with a fourth value starting at 0.
    m_catalogo.append({titulo, coluna, largura, 0});
}
