// The occurrence book of the customers (OCORRENCIAS), its types
// (TIPO_OCORRENCIA) and the tags attached to occurrences (TAGS, TAG_OCORRENCIAS).

#include "SacadoClass.h"

#include "Clock.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

namespace {

// Every statement in this file is built as lines joined with CR LF, so the text sent to the
// database keeps one clause per line.
const QString Crlf = QStringLiteral("\r\n");

using OperacaoDominio::auditar;
using OperacaoDominio::chave;
using OperacaoDominio::dataSql;
using OperacaoDominio::ordemSegura;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

// Used only to build audit texts, so that a name with spaces shows where it begins and ends.
QString entreAspas(const QString &texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// The day a zero date stands for; the return-date filter leaves it out.
const QDate DataZero(1899, 12, 30);

} // namespace

// Reading ----------------------------------------------------------------------

bool TSacado::carregarOcorrencia(int id)
{
    // The WHERE on the occurrence id keeps only the customer row joined to that occurrence, so the
    // left joins act as inner ones here; an unknown id leaves the listing empty and still answers
    // true.
    OpenSql(QStringList{
        QStringLiteral("SELECT ST_NOME_SAC, DT_OCORRENCIA_OCO, DT_RETORNO_OCO, OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO, "
                       "ST_TITULO_UOC, TX_TEXTO_UOC, ID_OCORRENCIA_OCO,"),
        QStringLiteral("TX_CARTA_UOC, ST_DESCRICAO_TOCO, ST_TELEFONE_SAC, ST_TITULOCARTA_OCO, ID_MODELO_MOD, "
                       "ID_CLIENTE_SAC, ST_EMAIL_SAC, ST_SINCRO_SAC, FL_INATIVO_OCO"),
        QStringLiteral("FROM SACADO"),
        QStringLiteral("        LEFT JOIN OCORRENCIAS ON (OCORRENCIAS.ID_CLIENTE_SAC= SACADO.ID_SACADO_SAC)"),
        QStringLiteral("        LEFT JOIN TIPO_OCORRENCIA ON (OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO= "
                       "TIPO_OCORRENCIA.ID_TIPO_OCORRENCIA_TOCO)"),
        QStringLiteral("WHERE ID_OCORRENCIA_OCO=") + QString::number(id),
    }.join(Crlf));
    return true;
}

TKxParams TSacado::listarOcorrenciasGp(TDadosSeguranca *usuario)
{
    // The keys that listarOcorrencias reads with param; every one of them is an optional filter or
    // the order.
    return TKxParams(this,
                     QStringLiteral("ID_TIPO_OCORRENCIA_TOCO;ID_SACADO_SAC;DT_OCORRENCIA_OCO;DT_RETORNO_OCO;"
                                    "ID_TAG_TAG;ORDENACAO;APENAS_ATIVOS"),
                     usuario);
}

QStringList TSacado::listarOcorrencias(const TKxParams &params)
{
    // The right is tested before any SQL is built, so a refused user leaves the object's previous
    // rows open.
    if (!permitido(params, 42))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado."));
    try {
        // WHERE 1=1 lets every optional filter below append itself with a leading AND, whether or
        // not an earlier one applied.
        QString sql = QStringList{
            QStringLiteral("SELECT ID_SACADO_SAC, ST_NOME_SAC, DT_OCORRENCIA_OCO, DT_RETORNO_OCO, "
                           "OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO,"),
            QStringLiteral("ST_TITULO_UOC, TX_TEXTO_UOC, ID_OCORRENCIA_OCO, ST_SINCRO_SAC, FL_INATIVO_OCO, "
                           "ST_DESCRICAO_TOCO"),
            QStringLiteral("FROM OCORRENCIAS "),
            QStringLiteral("    LEFT JOIN SACADO ON (OCORRENCIAS.ID_CLIENTE_SAC=  SACADO.ID_SACADO_SAC)"),
            QStringLiteral("    LEFT JOIN TIPO_OCORRENCIA ON (OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO= "
                           "TIPO_OCORRENCIA.ID_TIPO_OCORRENCIA_TOCO)"),
            QStringLiteral("WHERE 1=1"),
        }.join(Crlf);

        const QString tipo = param(params, "ID_TIPO_OCORRENCIA_TOCO");
        // Only a positive type filters: an empty, zero or non-numeric value lists every type.
        if (KxUteis::ToInt(tipo) > 0)
            sql += QStringLiteral(" and OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO=") + chave(tipo);
        const QString sacado = param(params, "ID_SACADO_SAC");
        // Any non-empty customer filters, even "0", which matches no customer.
        if (!sacado.isEmpty())
            sql += QStringLiteral(" and SACADO.ID_SACADO_SAC=") + chave(sacado);
        const QString data = param(params, "DT_OCORRENCIA_OCO");
        if (!data.isEmpty())
            sql += QStringLiteral(" and OCORRENCIAS.DT_OCORRENCIA_OCO='") + dataSql(data) + QLatin1Char('\'');
        // Due for a return up to that day, after 30/12/1999: the placeholder day of
        // a zero date stays out. The year is written whole, for the database reads
        // a two-digit one within fifty years of its own today.
        const QString retorno = param(params, "DT_RETORNO_OCO");
        if (!retorno.isEmpty())
            sql += QStringLiteral(" and OCORRENCIAS.DT_RETORNO_OCO<='") + dataSql(retorno) + QLatin1Char('\'')
                   + QStringLiteral(" and OCORRENCIAS.DT_RETORNO_OCO is not null ")
                   + QStringLiteral(" and OCORRENCIAS.DT_RETORNO_OCO > '30.12.1999'");
        const QString tag = param(params, "ID_TAG_TAG");
        // Any non-zero number filters by that tag; empty or zero leaves the tags out of the query.
        if (KxUteis::ToInt(tag) != 0)
            sql += QStringLiteral(" AND OCORRENCIAS.ID_OCORRENCIA_OCO in (SELECT ID_OCORRENCIA_OCO FROM "
                                  "TAG_OCORRENCIAS WHERE ID_TAG_TAG='")
                   + chave(tag) + QStringLiteral("')");
        // Only exactly 1 hides inactive occurrences; any other value lists both kinds.
        if (KxUteis::ToInt(param(params, "APENAS_ATIVOS")) == 1)
            sql += QStringLiteral(" AND OCORRENCIAS.FL_INATIVO_OCO=0 ");
        const QString ordenacao = param(params, "ORDENACAO");
        // Without an order of its own the list shows the latest return dates first, then by
        // customer; a given order replaces this default as a whole.
        sql += ordenacao.isEmpty() ? QStringLiteral(" ORDER by OCORRENCIAS.DT_RETORNO_OCO DESC, SACADO.ID_SACADO_SAC")
                                   : ordemSegura(ordenacao);
        // On success the rows stay open on this object and the answer carries only id_retorno -1.
        Open(sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao carregar ocorrencias."));
    }
    return TKxParams::ReturnResult(-1);
}

bool TSacado::listarOcorrenciasPorFiltro()
{
    QStringList linhas{
        QStringLiteral("SELECT ID_SACADO_SAC, ST_NOME_SAC, DT_OCORRENCIA_OCO, DT_RETORNO_OCO, "
                       "OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO, ST_TITULO_UOC, TX_TEXTO_UOC, ID_OCORRENCIA_OCO,"),
        QStringLiteral("TX_CARTA_UOC, ST_DESCRICAO_TOCO, ST_TELEFONE_SAC, ST_TITULOCARTA_OCO, ID_MODELO_MOD, "
                       "ID_CLIENTE_SAC, ST_EMAIL_SAC"),
        QStringLiteral("FROM SACADO"),
        QStringLiteral("       LEFT JOIN OCORRENCIAS ON (SACADO.ID_SACADO_SAC= OCORRENCIAS.ID_CLIENTE_SAC)"),
        QStringLiteral("       LEFT JOIN TIPO_OCORRENCIA ON "
                       "(OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO=TIPO_OCORRENCIA.ID_TIPO_OCORRENCIA_TOCO)"),
        QStringLiteral("WHERE 1=1"),
    };
    // The pending filter is appended as raw SQL after WHERE 1=1; being a customer listing with
    // left joins, customers without any occurrence come out once with null occurrence columns
    // unless the filter excludes them.
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    linhas << QStringLiteral("ORDER BY ST_NOME_SAC, DT_OCORRENCIA_OCO");
    OpenSql(linhas.join(Crlf));
    return true;
}

bool TSacado::listarTotaisTags()
{
    // COUNT over the joined TAG_OCORRENCIAS column counts only matching rows, so a tag no
    // occurrence bears still appears with TOTAL 0 thanks to the left join.
    QStringList linhas{
        QStringLiteral("SELECT COUNT(TAG_OCORRENCIAS.ID_TAG_TAG) AS Total, "),
        QStringLiteral("TAGS.ID_TAG_TAG, TAGS.ST_NOME_TAG, TAGS.ST_GRUPO_TAG"),
        QStringLiteral("FROM TAGS "),
        QStringLiteral("LEFT JOIN TAG_OCORRENCIAS ON (TAG_OCORRENCIAS.ID_TAG_TAG=TAGS.ID_TAG_TAG) "),
        QStringLiteral("WHERE 1=1 "),
    };
    // The filter goes before GROUP BY, so it selects the rows that are counted rather than the
    // totals themselves.
    if (!FilterText().isEmpty())
        linhas << QStringLiteral("AND ") + FilterText();
    linhas << QStringLiteral("GROUP BY TAGS.ID_TAG_TAG, TAGS.ST_NOME_TAG, TAGS.ST_GRUPO_TAG ")
           << QStringLiteral("ORDER BY TAGS.ST_GRUPO_TAG, TAGS.ST_NOME_TAG");
    OpenSql(linhas.join(Crlf));
    return true;
}

bool TSacado::listarTiposOcorrencia()
{
    // Every column of every type, in no set order.
    OpenSql(QStringLiteral("SELECT *") + Crlf + QStringLiteral("FROM TIPO_OCORRENCIA"));
    return true;
}

// Writing occurrences ----------------------------------------------------------

TKxParams TSacado::gravarOcorrenciaGp(TDadosSeguranca *usuario)
{
    // These names are the keys gravarOcorrencia reads; an empty ID_OCORRENCIA_OCO makes the call
    // an insert.
    return TKxParams(this,
                     QStringLiteral("ID_OCORRENCIA_OCO;ID_CLIENTE_SAC*;ST_USUARIO_USR*(50);DT_OCORRENCIA_OCO*;"
                                    "ID_TIPO_OCORRENCIA_TOCO*;ST_TITULO_UOC*(100);TX_TEXTO_UOC;TX_CARTA_UOC;"
                                    "ID_MODELO_MOD;DT_RETORNO_OCO;ST_TITULOCARTA_OCO(300);FL_INATIVO_OCO;"),
                     usuario);
}

QStringList TSacado::gravarOcorrencia(const TKxParams &params)
{
    const QString id = param(params, "ID_OCORRENCIA_OCO");
    // Example: id "12" updates row 12, while "", "0" or "-3" all insert a new occurrence.
    const bool atualizar = KxUteis::ToInt(id) >= 1;
    const QString cliente = param(params, "ID_CLIENTE_SAC");
    QString nova;
    try {
        BeginFields();
        // The key is only written on an update; on an insert it is left out so the database
        // assigns it and InsertFieldsReturning hands it back.
        if (atualizar)
            AddField(QStringLiteral("ID_OCORRENCIA_OCO"), chave(id));
        AddField(QStringLiteral("ID_CLIENTE_SAC"), chave(cliente));
        AddTextField(QStringLiteral("ST_USUARIO_USR"), param(params, "ST_USUARIO_USR"));
        AddField(QStringLiteral("DT_OCORRENCIA_OCO"), dataSql(param(params, "DT_OCORRENCIA_OCO")));
        AddField(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), chave(param(params, "ID_TIPO_OCORRENCIA_TOCO")));
        AddTextField(QStringLiteral("ST_TITULO_UOC"), param(params, "ST_TITULO_UOC"));
        AddBlobField(QStringLiteral("TX_TEXTO_UOC"), param(params, "TX_TEXTO_UOC"));
        AddBlobField(QStringLiteral("TX_CARTA_UOC"), param(params, "TX_CARTA_UOC"));
        const QString modelo = param(params, "ID_MODELO_MOD");
        // A blank model or return date is passed as an empty value instead of going through chave
        // or dataSql.
        AddField(QStringLiteral("ID_MODELO_MOD"), modelo.trimmed().isEmpty() ? QString() : chave(modelo));
        const QString retorno = param(params, "DT_RETORNO_OCO");
        AddField(QStringLiteral("DT_RETORNO_OCO"), retorno.trimmed().isEmpty() ? QString() : dataSql(retorno));
        AddTextField(QStringLiteral("ST_TITULOCARTA_OCO"), param(params, "ST_TITULOCARTA_OCO"));
        // Not said to be inactive is active: a null flag would hide the occurrence
        // from the list of active ones.
        const QString inativo = param(params, "FL_INATIVO_OCO");
        AddField(QStringLiteral("FL_INATIVO_OCO"), inativo.trimmed().isEmpty() ? QStringLiteral("0") : chave(inativo));
        if (atualizar)
            UpdateFields(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO='") + chave(id) + QLatin1Char('\''));
        else
            nova = InsertFieldsReturning(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO"));
    } catch (const KxError &) {
        // Returns before auditar, so a failed write leaves no audit entry.
        return TKxParams::ErrorResult(1, QStringLiteral("Erro ao gravar ocorrencia."));
    }
    // Audit text example: an insert for customer 7 records "Nova ocorrência cadastrada, cliente
    // "7"".
    auditar(params, (atualizar ? QStringLiteral("Alterada ocorrência, cliente ")
                               : QStringLiteral("Nova ocorrência cadastrada, cliente "))
                        + entreAspas(cliente));
    // Example: an insert whose returned key is "315" answers id_retorno 315; any update answers
    // -1.
    return TKxParams::ReturnResult(atualizar ? -1 : KxUteis::ToInt(nova));
}

void TSacado::inserirOcorrencia(int id, int idTipo, int idModelo, int inativo, const QString &idSacado,
                                const QString &usuario, const QString &titulo, const QString &texto,
                                const QString &carta, const QDate &, const QDate &dataRetorno)
{
    // The row is built on a separate data object over this connection, so this object's field list
    // and open rows are left as they were.
    TKxBDados dados(conexao());
    dados.BeginFields();
    // The key is the one the caller gives; nothing is drawn from the generator here.
    dados.AddField(QStringLiteral("ID_OCORRENCIA_OCO"), QString::number(id));
    dados.AddField(QStringLiteral("ID_CLIENTE_SAC"), chave(idSacado));
    dados.AddTextField(QStringLiteral("ST_USUARIO_USR"), usuario);
    // The date argument is ignored and the occurrence is always dated by Clock::today().
    dados.AddField(QStringLiteral("DT_OCORRENCIA_OCO"), KxUteis::SqlDate(Clock::today()));
    dados.AddField(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), QString::number(idTipo));
    dados.AddTextField(QStringLiteral("ST_TITULO_UOC"), titulo);
    dados.AddBlobField(QStringLiteral("TX_TEXTO_UOC"), KxUteis::EscapeTokens(texto));
    dados.AddBlobField(QStringLiteral("TX_CARTA_UOC"), KxUteis::EscapeTokens(carta));
    dados.AddField(QStringLiteral("ID_MODELO_MOD"), QString::number(idModelo));
    // An invalid return date is stored as DataZero, the placeholder that the return-date filter of
    // listarOcorrencias leaves out.
    dados.AddField(QStringLiteral("DT_RETORNO_OCO"), KxUteis::SqlDate(dataRetorno.isValid() ? dataRetorno : DataZero));
    dados.AddField(QStringLiteral("FL_INATIVO_OCO"), QString::number(inativo));
    dados.InsertFields(QStringLiteral("OCORRENCIAS"));
}

TKxParams TSacado::desativarOcorrenciaGp(TDadosSeguranca *usuario)
{
    // CLIENTE and TITULO are used only for the audit text.
    return TKxParams(this, QStringLiteral("ID_OCORRENCIA_OCO*;CLIENTE*;TITULO"), usuario);
}

QStringList TSacado::desativarOcorrencia(const TKxParams &params)
{
    if (!permitido(params, 42))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    try {
        BeginFields();
        // Deactivation only sets the flag; the row, its tags and its texts stay, and
        // listarOcorrencias with APENAS_ATIVOS 1 stops showing it.
        AddField(QStringLiteral("FL_INATIVO_OCO"), QStringLiteral("1"));
        UpdateFields(QStringLiteral("OCORRENCIAS"),
                     QStringLiteral("ID_OCORRENCIA_OCO =") + chave(param(params, "ID_OCORRENCIA_OCO")));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Erro ao desativar ocorrência."));
    }
    // The customer is written unquoted in the audit text, unlike the title.
    auditar(params, QStringLiteral("Ocorrência desativada título: ") + entreAspas(param(params, "TITULO"))
                        + QStringLiteral(" cliente: ") + param(params, "CLIENTE"));
    return TKxParams::ReturnResult(-1);
}

bool TSacado::adicionarTagOcorrencia(const QString &idOcorrencia, const QString &idTag, const QDate &entrada)
{
    // Each value goes through SqlTexto::literal; the date is first turned into its SQL form, then
    // quoted like the ids.
    exe(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO, DT_ENTRADA_TAO)") + Crlf
        + QStringLiteral("values(") + SqlTexto::literal(idTag) + QStringLiteral(", ") + SqlTexto::literal(idOcorrencia)
        + QStringLiteral(", ") + SqlTexto::literal(KxUteis::SqlDate(entrada)) + QLatin1Char(')'));
    // The answer is always true; a failed insert raises from exe instead.
    return true;
}

// Occurrence types -------------------------------------------------------------

namespace {

// Adds a type, or renames the type of the set's id, under a name no type has yet;
// the name is compared trimmed and exactly, and stored as given.
QStringList gravarTipo(TSacado &dados, const TKxParams &params, bool inserir)
{
    // Right 81 covers inserting, renaming and, in excluirTipoOcorrencia, deleting types.
    if (!permitido(params, 81))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    // On an insert the id is ignored even when present, so auditing uses an empty id only on the
    // rename path, which never happens.
    const QString id = inserir ? QString() : param(params, "ID_TIPO_OCORRENCIA_TOCO");
    const QString nome = param(params, "ST_DESCRICAO_TOCO");
    // A blank name would make a type nobody can pick.
    if (nome.trimmed().isEmpty())
        return TKxParams::ErrorResult(5, QStringLiteral("Informe o nome do tipo de ocorrência."));
    try {
        // The lookup compares the trimmed name exactly, while the stored name keeps its spaces: "
        // Visita" is refused when "Visita" exists, and is then stored with its leading space.
        dados.OpenSql(QStringLiteral("SELECT * FROM TIPO_OCORRENCIA WHERE ST_DESCRICAO_TOCO =")
                      + SqlTexto::literal(nome.trimmed()));
        // The open lookup row is what answers id_erro 2; no field is written in that case.
        if (!dados.Eof())
            return TKxParams::ErrorResult(2, QStringLiteral("Já existe um tipo de ocorrência com esse nome."));
        dados.BeginFields();
        dados.AddTextField(QStringLiteral("ST_DESCRICAO_TOCO"), nome);
        if (inserir)
            dados.InsertFields(QStringLiteral("TIPO_OCORRENCIA"));
        else
            dados.UpdateFields(QStringLiteral("TIPO_OCORRENCIA"), QStringLiteral("ID_TIPO_OCORRENCIA_TOCO=") + chave(id));
    } catch (const KxError &) {
        // The two messages only tell an insert from a rename; id_erro 3 covers both.
        return TKxParams::ErrorResult(3, inserir ? QStringLiteral("Erro ao salvar tipo de ocorrência.")
                                                 : QStringLiteral("Erro ao editar tipo de ocorrência."));
    }
    // The audit is written only after the insert or update went through.
    auditar(params, inserir ? QStringLiteral("Tipo de ocorrência cadastrada nome: ") + entreAspas(nome)
                            : QStringLiteral("Tipo de occorrência id ") + entreAspas(id)
                                  + QStringLiteral(" alterado para o nome: ") + entreAspas(nome));
    return TKxParams::ReturnResult(-1);
}

} // namespace

TKxParams TSacado::inserirTipoOcorrenciaGp(TDadosSeguranca *usuario)
{
    // The name is the only field of a new type; its key comes from the database.
    return TKxParams(this, QStringLiteral("ST_DESCRICAO_TOCO*"), usuario);
}

QStringList TSacado::inserirTipoOcorrencia(const TKxParams &params)
{
    return gravarTipo(*this, params, true);
}

TKxParams TSacado::editarTipoOcorrenciaGp(TDadosSeguranca *usuario)
{
    // The id picks the type to rename; the name is its new name.
    return TKxParams(this, QStringLiteral("ST_DESCRICAO_TOCO*;ID_TIPO_OCORRENCIA_TOCO*"), usuario);
}

QStringList TSacado::editarTipoOcorrencia(const TKxParams &params)
{
    return gravarTipo(*this, params, false);
}

TKxParams TSacado::excluirTipoOcorrenciaGp(TDadosSeguranca *usuario)
{
    // The name is not used to find the row, only to word the audit text.
    return TKxParams(this, QStringLiteral("ID_TIPO_OCORRENCIA_TOCO*;ST_DESCRICAO_TOCO*"), usuario);
}

QStringList TSacado::excluirTipoOcorrencia(const TKxParams &params)
{
    if (!permitido(params, 81))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    const QString id = param(params, "ID_TIPO_OCORRENCIA_TOCO");
    try {
        // The restricting foreign key of OCORRENCIAS refuses a type in use.
        exe(QStringLiteral("DELETE FROM TIPO_OCORRENCIA WHERE ID_TIPO_OCORRENCIA_TOCO=") + chave(id));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Erro ao excluir tipo de ocorrência. Porque está sendo utilizado."));
    }
    auditar(params, QStringLiteral("Tipo de ocorrência id ") + entreAspas(id) + QStringLiteral(" nome: ")
                        + entreAspas(param(params, "ST_DESCRICAO_TOCO")) + QStringLiteral(" excluído."));
    return TKxParams::ReturnResult(-1);
}

// Repair -----------------------------------------------------------------------

namespace {

// Every stored column of OCORRENCIAS but its key, as this database has them: the
// copy carries the texts and whatever an upgrade added, not only a fixed list.
QStringList colunasDaCopia(TcustomDados &dados)
{
    // The Firebird system tables list the columns in their stored order; TRIM removes the padding
    // of the fixed-width names, and computed columns are left out since they cannot be inserted.
    dados.OpenSql(QStringList{
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA"),
        QStringLiteral("FROM RDB$RELATION_FIELDS RF"),
        QStringLiteral("     JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)"),
        QStringLiteral("WHERE RF.RDB$RELATION_NAME = 'OCORRENCIAS'"),
        QStringLiteral("AND F.RDB$COMPUTED_BLR IS NULL"),
        QStringLiteral("ORDER BY RF.RDB$FIELD_POSITION"),
    }.join(Crlf));
    QStringList colunas;
    for (; !dados.Eof(); dados.Next()) {
        const QString coluna = dados.AsString(QStringLiteral("COLUNA"));
        // The key is skipped so the copy takes a new one from the database.
        if (coluna.compare(QLatin1String("ID_OCORRENCIA_OCO"), Qt::CaseInsensitive) == 0)
            continue;
        // The names go unquoted into the copy statement, so a name failing SqlTexto::identificador
        // stops the repair before any row is copied.
        if (!SqlTexto::identificador(coluna))
            throw ErroDados(QStringLiteral("Coluna inválida em OCORRENCIAS: ") + coluna);
        colunas << coluna;
    }
    dados.CloseQuery();
    return colunas;
}

// A generator behind the highest key would hand out keys still in use, and the
// first copy would fail; it only ever moves forward.
void adiantarGerador(TcustomDados &dados)
{
    // GEN_ID with step 0 reads the generator without moving it; a MAX over no rows comes back
    // null, which toLongLong turns into 0.
    dados.OpenSql(QStringLiteral("SELECT GEN_ID(GEN_OCORRENCIAS, 0) AS ATUAL, ")
                  + QStringLiteral("(SELECT MAX(ID_OCORRENCIA_OCO) FROM OCORRENCIAS) AS MAIOR FROM RDB$DATABASE"));
    const qint64 atual = dados.AsString(QStringLiteral("ATUAL")).toLongLong();
    const qint64 maior = dados.AsString(QStringLiteral("MAIOR")).toLongLong();
    dados.CloseQuery();
    // Example: generator at 100 and highest key 130 steps the generator by 30, so the next key
    // drawn is 131; when the generator is already ahead it is left alone.
    if (maior > atual)
        dados.OpenSql(QStringLiteral("SELECT GEN_ID(GEN_OCORRENCIAS, %1) FROM RDB$DATABASE").arg(maior - atual));
    // Closes the stepping query when one ran, and is harmless otherwise.
    dados.CloseQuery();
}

} // namespace

QStringList TSacado::corrigirOcorrencias(const std::function<void(int posicao, int total)> &progresso)
{
    // Holds the id being rewritten, so the error answer can name it; it stays empty while ids,
    // columns and generator are prepared.
    QString atual;
    try {
        // The ids first: the copies get keys of their own and are never visited.
        OpenSql(QStringLiteral("SELECT ID_OCORRENCIA_OCO FROM OCORRENCIAS ORDER BY ID_OCORRENCIA_OCO"));
        QStringList ids;
        for (; !Eof(); Next())
            ids << AsString(QStringLiteral("ID_OCORRENCIA_OCO"));
        CloseQuery();
        // Progress is reported even when the table is empty, as (0, 0), before the early return.
        if (progresso)
            progresso(0, int(ids.size()));
        if (ids.isEmpty())
            return TKxParams::ReturnResult(-1);

        // The column list is read once and reused for every row; columns added later in the run
        // are not copied.
        const QString colunas = colunasDaCopia(*this).join(QStringLiteral(", "));
        adiantarGerador(*this);
        int feitas = 0;
        for (const QString &id : ids) {
            atual = id;
            // The old key is quoted once and reused by the copy, the tag move and the removal.
            const QString antiga = SqlTexto::literal(chave(id));
            // One transaction per occurrence; it is committed only after the copy, the tag move
            // and the delete all ran.
            TransacaoDados transacao(conexao());
            // the copy is made by the database itself: no value passes through the
            // statement's text, so texts, blobs, nulls and dates stay exactly as they are
            OpenSql(QStringLiteral("INSERT INTO OCORRENCIAS (") + colunas + QLatin1Char(')') + Crlf
                    + QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM OCORRENCIAS") + Crlf
                    + QStringLiteral("WHERE ID_OCORRENCIA_OCO = ") + antiga + Crlf
                    + QStringLiteral("RETURNING ID_OCORRENCIA_OCO"));
            // An empty RETURNING result means the old row no longer exists, which leaves nova
            // empty and skips the rewrite.
            const QString nova = Eof() ? QString() : AsString(QStringLiteral("ID_OCORRENCIA_OCO"));
            CloseQuery();
            // an occurrence removed since the ids were read has nothing left to rewrite
            if (KxUteis::ToInt(nova) > 0) {
                const QString novaSql = SqlTexto::literal(chave(nova));
                // Tags move to the new key before the old row is deleted, so no tag is left
                // pointing at a key that is gone.
                ExecSql(QStringLiteral("UPDATE TAG_OCORRENCIAS SET ID_OCORRENCIA_OCO = ") + novaSql
                        + QStringLiteral(" WHERE ID_OCORRENCIA_OCO = ") + antiga);
                ExecSql(QStringLiteral("DELETE FROM OCORRENCIAS WHERE ID_OCORRENCIA_OCO = ") + antiga);
                // No commit happens when nothing was copied, since there is nothing to keep.
                transacao.commit();
            }
            // Skipped rows still count, so the last report always equals the total when no error
            // occurs.
            if (progresso)
                progresso(++feitas, int(ids.size()));
        }
    } catch (const KxError &erro) {
        // Leaves no query open on the object after a failure in the middle of a statement.
        CloseQuery();
        // Example: a failure on occurrence 57 answers "Erro ao corrigir a ocorrência 57: "
        // followed by the database's message.
        return TKxParams::ErrorResult(1, (atual.isEmpty() ? QStringLiteral("Erro ao corrigir as ocorrências")
                                                          : QStringLiteral("Erro ao corrigir a ocorrência ") + atual)
                                             + QStringLiteral(": ") + erro.message());
    }
    // Reached after every id was visited; skipped ones are not told apart from rewritten ones.
    return TKxParams::ReturnResult(-1);
}
