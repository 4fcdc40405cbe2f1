/*
 * Serves the slip-body models of RESUMO_PC through pairs of methods: each ...Gp builds the
 * TKxParams that declares the fields a request carries, and its partner runs that request on this
 * data set and answers with a TKxParams result list. Each write first checks the models right. It
 * then builds its field list through adicionarNomeETexto and its key through chave, and audits
 * only after the statement succeeded, so a failed write leaves no audit entry. Each catch turns a
 * KxError into id_erro 1 with its own message, and success answers ReturnResult(-1).
 */
#include "ResumoPcClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"

using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// Passed to permitido by inserirModeloPrestacao, editarModeloPrestacao and excluirModeloPrestacao;
// carregarModelosPrestacao checks no right.
const int DireitoModelos = 20;

QStringList acessoNegado()
{
    return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
}

// Drives whether ST_TEXTO_PC is written, on insert and on edit alike; any FL_TIPO_PC that does not
// convert to 0, such as 1 for an image, leaves the text column out of the field list.
bool modeloDeTexto(const TKxParams &params)
{
    return KxUteis::ToInt(param(params, "FL_TIPO_PC")) == 0;
}

// Quotes the trimmed name and appends the caller's ending: name " Recibo " with ending "
// adicionado." gives Modelo de prestação "Recibo" adicionado.
QString auditoria(const TKxParams &params, const QString &fim)
{
    return QStringLiteral("Modelo de prestação \"") + param(params, "ST_NOME_RESUMO_PC").trimmed()
           + QLatin1Char('"') + fim;
}

// The name and, for a text model only, the text.
void adicionarNomeETexto(TcustomDados &dados, const TKxParams &params)
{
    // Starts a fresh field list, so any further field, such as FL_TIPO_PC on insert, must be added
    // after this call and before InsertFields or UpdateFields.
    dados.BeginFields();
    dados.AddTextField(QStringLiteral("ST_NOME_RESUMO_PC"), param(params, "ST_NOME_RESUMO_PC"));
    if (modeloDeTexto(params))
        dados.AddBlobField(QStringLiteral("ST_TEXTO_PC"), param(params, "ST_TEXTO_PC"));
}

// The key goes in as a literal: whatever the text holds, it stays one value.
QString chave(const TKxParams &params)
{
    return SqlTexto::literal(param(params, "ID_RESUMO_PC").trimmed());
}

} // namespace

TKxParams TResumoPc::carregarModelosPrestacaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_RESUMO_PC"), usuario);
}

QStringList TResumoPc::carregarModelosPrestacao(const TKxParams &params)
{
    QString sql = QStringLiteral("SELECT * FROM RESUMO_PC ");
    // A blank or all-space ID_RESUMO_PC lists every model; otherwise the trimmed, quoted key
    // narrows the listing to one row.
    if (!param(params, "ID_RESUMO_PC").trimmed().isEmpty())
        sql += QStringLiteral("WHERE ID_RESUMO_PC=") + chave(params);
    try {
        OpenSql(sql);
    } catch (const KxError &) {
        // Only KxError is turned into an answer; the message gives no detail of the cause.
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao carregar modelos de prestação."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TResumoPc::inserirModeloPrestacaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_RESUMO_PC*(30);ST_TEXTO_PC;FL_TIPO_PC*"), usuario);
}

QStringList TResumoPc::inserirModeloPrestacao(const TKxParams &params)
{
    if (!permitido(params, DireitoModelos))
        return acessoNegado();
    try {
        adicionarNomeETexto(*this, params);
        AddField(QStringLiteral("FL_TIPO_PC"), param(params, "FL_TIPO_PC"));
        // A KxError from any step of building or inserting lands in the catch below, so the audit
        // after the block runs only once the row was written.
        InsertFields(QStringLiteral("RESUMO_PC"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao salvar o modelo."));
    }
    auditar(params, auditoria(params, QStringLiteral(" adicionado.")));
    return TKxParams::ReturnResult(-1);
}

TKxParams TResumoPc::editarModeloPrestacaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_RESUMO_PC*;ST_NOME_RESUMO_PC*(30);ST_TEXTO_PC;FL_TIPO_PC*;"),
                     usuario);
}

QStringList TResumoPc::editarModeloPrestacao(const TKxParams &params)
{
    if (!permitido(params, DireitoModelos))
        return acessoNegado();
    try {
        adicionarNomeETexto(*this, params);
        // FL_TIPO_PC is not in this field list, so the model's kind keeps its stored value; the
        // condition matches the row whose id equals the trimmed, quoted key.
        UpdateFields(QStringLiteral("RESUMO_PC"), QStringLiteral("ID_RESUMO_PC=") + chave(params));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao editar o modelo."));
    }
    // The audit carries ID_RESUMO_PC as received, untrimmed, while the condition above used the
    // trimmed value.
    auditar(params, auditoria(params, QStringLiteral(" id ") + param(params, "ID_RESUMO_PC")
                                          + QStringLiteral(" alterado.")));
    return TKxParams::ReturnResult(-1);
}

TKxParams TResumoPc::excluirModeloPrestacaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_RESUMO_PC*;ST_NOME_RESUMO_PC*(30);"), usuario);
}

QStringList TResumoPc::excluirModeloPrestacao(const TKxParams &params)
{
    if (!permitido(params, DireitoModelos))
        return acessoNegado();
    try {
        // Deletes by the key alone; the name declared in excluirModeloPrestacaoGp is read only for
        // the audit entry.
        exe(QStringLiteral("DELETE FROM RESUMO_PC WHERE ID_RESUMO_PC =") + chave(params));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao excluir o modelo."));
    }
    auditar(params, auditoria(params, QStringLiteral(" id ") + param(params, "ID_RESUMO_PC")
                                          + QStringLiteral(" excluído.")));
    return TKxParams::ReturnResult(-1);
}
