// Entries: insert, edit, delete and the listings of one entry, its group and its
// shares.

#include "TesourariaClass.h"

#include "Clock.h"
#include "ErroServidor.h"
#include "OcorrenciasGuardadas.h"
#include "TesourariaComum.h"
#include "TransacaoDados.h"

#include <algorithm>

using namespace Tesouraria;
using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// Value i of an item of a group ("MOV", "MOV_CC", "MOV_APROPRIACAO").
QString valorAt(const TKxParams &params, const char *grupo, const char *nome, int i)
{
    return params.GetParamAt(QLatin1String(grupo) + QLatin1Char('.') + QLatin1String(nome), i);
}

// A step that failed with its own answer.
struct Falha
{
    int codigo;
    QString texto;
};

const QString ErroGravar = QStringLiteral("Erro ao gravar lançamento.");
const QString RetencoesLiquidadas = QStringLiteral("Este lançamento possui retenções liquidadas. Para excluir você deve "
                                                   "estornar as retenções vinculados à este lançameto.");
const QString ErroCentros = QStringLiteral("Erro ao efetuar o cadastro dos centros de custo.");
const QString ErroApropriacoes = QStringLiteral("Erro ao efetuar o cadastro das apropriações.");

// Whether the statement finds a row; for looking up, on a connection of its own
// kind, what a commit whose answer was lost wrote.
bool achado(ConexaoDados *conexao, const QString &sql)
{
    TKxBDados linha(conexao);
    linha.OpenSql(sql);
    return !linha.Eof();
}

} // namespace

TRegistroCaixa::TRegistroCaixa(const QDateTime &vencimento, const QDateTime &efetiva, int status, int id,
                               const QString &historico, const QString &md5, Currency valor, int virtualFlag,
                               int destino, int origem, int recebimento, int transferencia)
    : vencimento(vencimento), efetiva(efetiva), status(status), id(id), historico(historico), md5(md5),
      valor(valor), virtualFlag(virtualFlag), destino(destino), origem(origem), recebimento(recebimento),
      transferencia(transferencia)
{
}

int TesourariaClass::compararRegistrosCaixa(const TRegistroCaixa &a, const TRegistroCaixa &b)
{
    if (a.efetiva < b.efetiva)
        return -1;
    return b.efetiva < a.efetiva ? 1 : 0;
}

void TTesourariaClass::abrir(const QString &sql)
{
    m_sql = sql;
    OpenSql(sql);
}

QStringList TTesourariaClass::listagem(const TKxParams &params, int direito, const QString &negado,
                                       const QString &falha, const std::function<QString()> &sql)
{
    if (direito && !permitido(params, direito))
        return TKxParams::ErrorResult(1, negado);
    try {
        abrir(sql());
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(2, falha);
    }
    return TKxParams::ReturnResult(-1);
}

int TTesourariaClass::executar(const QString &sql)
{
    m_sql = sql;
    return exe(sql);
}

int TTesourariaClass::statusGuardado(const QString &id)
{
    TKxBDados linha(conexao());
    linha.OpenSql(QStringLiteral("SELECT FL_STATUS_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + id);
    return linha.Eof() ? -1 : linha.AsInteger(QStringLiteral("FL_STATUS_MOV"));
}

bool TTesourariaClass::confirmar(TransacaoDados &transacao, std::function<bool()> gravou, const QString &talvez,
                                 QStringList *incerta)
{
    m_conferencia = std::move(gravou);
    try {
        transacao.commitVerificando(m_conferencia);
    } catch (const ErroServidor &e) {
        // neither written nor not: the caller must not write it again before asking
        if (e.falha() != FalhaServidor::ResultadoIncerto)
            throw;
        *incerta = TKxParams::ErrorResult(GravacaoIncerta, talvez + QLatin1Char(' ') + e.message());
        return false;
    }
    return true;
}

// The MD5 of the moment and the program's name. Two groups written within the
// same second would share it, so a key already in use is salted with a counter.
QString TTesourariaClass::novaChaveGrupo()
{
    const QString momento = Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    TKxBDados usadas(conexao());
    for (int n = 0;; ++n) {
        const QString chave = KxUteis::Md5Hex(momento + (n ? QString::number(n) : QString())
                                              + QStringLiteral("ReDararorara"));
        usadas.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM CONTABANCO_MOV WHERE ST_MD5PARCELA_MOV = '") + chave
                       + QStringLiteral("' OR ST_RET_ORIGEMMD5PARCELA_MOV = '") + chave + QStringLiteral("'"));
        if (usadas.AsInteger(QStringLiteral("N")) == 0)
            return chave;
    }
}

int TTesourariaClass::planoContasPadrao()
{
    TKxBDados conf(conexao());
    conf.OpenSql(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ID_EMPRESA_EMP = ")
                 + QString::number(Empresa) + QStringLiteral(" AND ST_NOME_CONF = 'idPlanodeContas'"));
    return conf.Eof() ? 0 : KxUteis::ToInt(conf.AsString(QStringLiteral("ST_VALOR_CONF")));
}

// The cost-centre and account shares of one row, the same for every row of a group.
void TTesourariaClass::gravarRateios(const TKxParams &params, const QString &id, bool retencao, int erroCc,
                                     int erroApropriacao, int *erro)
{
    *erro = erroCc;
    for (int j = 1; j <= params.MaxValueCount(QStringLiteral("MOV_CC")); ++j) {
        BeginFields();
        AddField(QStringLiteral("NM_PARTICIPACAO_MOVC"), decimal(valorAt(params, "MOV_CC", "NM_PARTICIPACAO_MOVC", j)), true);
        AddField(QStringLiteral("ID_CENTROCUSTO_CC"), inteiroCampo(valorAt(params, "MOV_CC", "ID_CENTROCUSTO_CC", j)));
        AddField(QStringLiteral("ID_CONTABANCO_MOV"), id);
        InsertFields(QStringLiteral("CONTABANCO_MOV_CC"));
    }
    *erro = erroApropriacao;
    for (int j = 1; j <= params.MaxValueCount(QStringLiteral("MOV_APROPRIACAO")); ++j) {
        QString complemento = valorAt(params, "MOV_APROPRIACAO", "ST_COMPLEMENTO_MOV", j);
        if (retencao && complemento.isEmpty())
            complemento = QStringLiteral("Ref. ") + id;
        BeginFields();
        AddField(QStringLiteral("NM_PARTICIPACAO_MOVA"), decimal(valorAt(params, "MOV_APROPRIACAO", "NM_PARTICIPACAO_MOVA", j)), true);
        AddTextField(QStringLiteral("ST_CONTAS_CONT"), valorAt(params, "MOV_APROPRIACAO", "ST_CONTAS_CONT", j));
        AddField(QStringLiteral("ID_PLANOCONTA_PLC"), inteiroCampo(valorAt(params, "MOV_APROPRIACAO", "ID_PLANOCONTA_PLC", j)));
        AddField(QStringLiteral("ID_CONTABANCO_MOV"), id);
        AddTextField(QStringLiteral("ST_COMPLEMENTO_MOV"), complemento);
        InsertFields(QStringLiteral("CONTABANCO_MOV_APROPRIACAO"));
    }
}

TKxParams TTesourariaClass::inserirLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral(
            "MOV.ST_DOCUMENTO_MOV;MOV.ID_FAVORECIDO_FAV;MOV.DT_VENCIMENTO_MOV*;MOV.DT_LIQUIDACAO_MOV;MOV.ID_CONTA_CB*;"
            "MOV.VL_VALOR_MOV;MOV.FL_STATUS_MOV;MOV.ST_DOCUMENTO_MOV(100);MOV.ID_RET_COD_IMP;"
            "MOV.VL_RET_VALORRETIDO_MOV;MOV.VL_RET_SUBEMPREITADA_MOV;MOV.VL_RET_MATERIAL_MOV;"
            "MOV.VL_RET_MAODEOBRA_MOV;MOV.VL_RET_TOTALNF_MOV;MOV.FL_PERIODICIDADE_MOV(15);"
            "MOV.ST_HISTORICO_MOV*(200);MOV.FL_VIRTUAL_MOV;MOV.VL_ORIGINAL_MOV*;MOV.DT_PERIODICIDADEINICIO_MOV*;"
            "MOV.DT_PERIODICIDADEFIM_MOV;MOV_CC.NM_PARTICIPACAO_MOVC*(18,10);MOV_CC.ID_CENTROCUSTO_CC*;"
            "MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA*(18,10);MOV_APROPRIACAO.ST_CONTAS_CONT*(15);"
            "MOV_APROPRIACAO.ID_PLANOCONTA_PLC*;MOV_APROPRIACAO.ST_COMPLEMENTO_MOV;APROPRIACAO*(200);CCPRODUTO*;"
            "CCDEPARTAMENTO*;FAVORECIDO;NATUREZA"),
        usuario);
}

QStringList TTesourariaClass::inserirLancamento(const TKxParams &params)
{
    if (!permitido(params, 65))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    if (param(params, "NATUREZA") == QLatin1String("1") && param(params, "FAVORECIDO").trimmed().isEmpty())
        return TKxParams::ErrorResult(
            2, QStringLiteral("Os campos: em amarelo. São obrigatórios e não foram preenchidos."));

    int etapa = 6;
    try {
        // A group written in part would be entered again by the user: all or nothing.
        TransacaoDados transacao(conexao());
        const QString chave = novaChaveGrupo();
        const int n = params.MaxValueCount(QStringLiteral("MOV"));
        QString primeiro;
        for (int i = 1; i <= n; ++i) {
            etapa = 3;
            const bool retencao = !valorAt(params, "MOV", "ID_RET_COD_IMP", i).trimmed().isEmpty();
            BeginFields();
            AddTextField(QStringLiteral("ST_DOCUMENTO_MOV"), valorAt(params, "MOV", "ST_DOCUMENTO_MOV", i));
            AddField(QStringLiteral("ID_FAVORECIDO_FAV"), inteiroCampo(valorAt(params, "MOV", "ID_FAVORECIDO_FAV", i)));
            AddField(QStringLiteral("DT_LANCAMENTO_MOV"), KxUteis::SqlDate(Clock::today()));
            AddField(QStringLiteral("DT_VENCIMENTO_MOV"), dataCampo(valorAt(params, "MOV", "DT_VENCIMENTO_MOV", i)));
            AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), dataCampo(valorAt(params, "MOV", "DT_LIQUIDACAO_MOV", i)));
            AddField(QStringLiteral("ID_CONTA_CB"), inteiroCampo(valorAt(params, "MOV", "ID_CONTA_CB", i)));
            const QString valor = valorAt(params, "MOV", "VL_VALOR_MOV", i);
            AddField(QStringLiteral("VL_VALOR_MOV"), decimal(valor), true);
            AddField(QStringLiteral("VL_ORIGINAL_MOV"), decimal(valorAt(params, "MOV", "VL_ORIGINAL_MOV", i)), true);
            AddField(QStringLiteral("FL_STATUS_MOV"), inteiroCampo(valorAt(params, "MOV", "FL_STATUS_MOV", i)));
            AddTextField(QStringLiteral("ST_HISTORICO_MOV"), valorAt(params, "MOV", "ST_HISTORICO_MOV", i));
            AddField(QStringLiteral("DT_PERIODICIDADEINICIO_MOV"),
                     dataCampo(valorAt(params, "MOV", "DT_PERIODICIDADEINICIO_MOV", i)));
            if (retencao) {
                AddField(QStringLiteral("ID_RET_COD_IMP"), inteiroCampo(valorAt(params, "MOV", "ID_RET_COD_IMP", i)));
                for (const char *coluna : {"VL_RET_VALORRETIDO_MOV", "VL_RET_SUBEMPREITADA_MOV", "VL_RET_MATERIAL_MOV",
                                           "VL_RET_MAODEOBRA_MOV", "VL_RET_TOTALNF_MOV"})
                    AddField(QLatin1String(coluna), decimal(valorAt(params, "MOV", coluna, i)), true);
                AddField(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"), chave);
            } else {
                AddField(QStringLiteral("ST_MD5PARCELA_MOV"), chave);
            }
            if (valorAt(params, "MOV", "FL_VIRTUAL_MOV", i) == QLatin1String("1")) {
                AddField(QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1"));
                AddField(QStringLiteral("DT_PERIODICIDADEFIM_MOV"),
                         dataCampo(valorAt(params, "MOV", "DT_PERIODICIDADEFIM_MOV", i)));
                AddField(QStringLiteral("FL_PERIODICIDADE_MOV"),
                         inteiroCampo(valorAt(params, "MOV", "FL_PERIODICIDADE_MOV", i)));
            }
            m_sql.clear();
            const QString id = InsertFieldsReturning(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV"));
            if (id.isEmpty())
                throw ErroDados(ErroGravar);
            if (primeiro.isEmpty())
                primeiro = id;

            gravarRateios(params, id, retencao, 4, 5, &etapa);
            etapa = 6;
            auditar(params, QStringLiteral("Novo lançamento. Código: ") + id + QStringLiteral("   Valor: ") + valor);
        }
        // the group goes in one commit: any of its rows stored tells it was made
        QStringList incerta;
        if (!confirmar(transacao,
                       [c = conexao(), chave] {
                           return achado(c, QStringLiteral("SELECT FIRST 1 ID_CONTABANCO_MOV FROM CONTABANCO_MOV "
                                                           "WHERE ST_MD5PARCELA_MOV = ")
                                                + SqlTexto::literal(chave)
                                                + QStringLiteral(" OR ST_RET_ORIGEMMD5PARCELA_MOV = ")
                                                + SqlTexto::literal(chave));
                       },
                       QStringLiteral("O lançamento pode ter sido gravado."), &incerta))
            return incerta;
        return TKxParams::ReturnResult(KxUteis::ToInt(primeiro), chave);
    } catch (const std::exception &) {
        switch (etapa) {
        case 3: return TKxParams::ErrorResult(3, ErroGravar);
        case 4: return TKxParams::ErrorResult(4, ErroCentros);
        case 5: return TKxParams::ErrorResult(5, ErroApropriacoes);
        default: return TKxParams::ErrorResult(6, QStringLiteral("Erro ao registrar este lançamento."));
        }
    }
}

TKxParams TTesourariaClass::editarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral(
            "ID_CONTABANCO_MOV;ST_DOCUMENTO_MOV;ID_FAVORECIDO_FAV;DT_VENCIMENTO_MOV*;DT_LIQUIDACAO_MOV;"
            "ST_DESCRICAO_MO(200);ID_CONTA_CB*;VL_VALOR_MOV;FL_STATUS_MOV;ST_DOCUMENTO_MOV(100);ID_RET_COD_IMP;"
            "VL_RET_VALORRETIDO_MOV;VL_RET_SUBEMPREITADA_MOV;VL_RET_MATERIAL_MOV;VL_RET_MAODEOBRA_MOV;"
            "VL_RET_TOTALNF_MOV;FL_PERIODICIDADE_MOV(15);ST_HISTORICO_MOV*(200);FL_VIRTUAL_MOV;"
            "VL_ORIGINAL_MOV*;DT_PERIODICIDADEINICIO_MOV;DT_PERIODICIDADEFIM_MOV;ST_RET_ORIGEMMD5PARCELA_MOV;"
            "MOV_CC.NM_PARTICIPACAO_MOVC*(18,10);MOV_CC.ID_CENTROCUSTO_CC*;MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA*(18,10);"
            "MOV_APROPRIACAO.ST_CONTAS_CONT*(15);MOV_APROPRIACAO.ID_PLANOCONTA_PLC*;MOV_APROPRIACAO.ST_COMPLEMENTO_MOV;"
            "APROPRIACAO*(200);CCPRODUTO*;CCDEPARTAMENTO*;FAVORECIDO;NATUREZA;SOMENTE_LEITURA*"),
        usuario);
}

const QStringList &TTesourariaClass::colunasDoEditor()
{
    static const QStringList colunas = {
        QStringLiteral("ST_DOCUMENTO_MOV"),         QStringLiteral("ID_FAVORECIDO_FAV"),
        QStringLiteral("DT_VENCIMENTO_MOV"),        QStringLiteral("DT_LIQUIDACAO_MOV"),
        QStringLiteral("ID_CONTA_CB"),              QStringLiteral("VL_VALOR_MOV"),
        QStringLiteral("FL_STATUS_MOV"),            QStringLiteral("ID_RET_COD_IMP"),
        QStringLiteral("VL_RET_VALORRETIDO_MOV"),   QStringLiteral("VL_RET_SUBEMPREITADA_MOV"),
        QStringLiteral("VL_RET_MATERIAL_MOV"),      QStringLiteral("VL_RET_MAODEOBRA_MOV"),
        QStringLiteral("VL_RET_TOTALNF_MOV"),       QStringLiteral("FL_PERIODICIDADE_MOV"),
        QStringLiteral("ST_HISTORICO_MOV"),         QStringLiteral("FL_VIRTUAL_MOV"),
        QStringLiteral("VL_ORIGINAL_MOV"),          QStringLiteral("DT_PERIODICIDADEINICIO_MOV"),
        QStringLiteral("DT_PERIODICIDADEFIM_MOV")};
    return colunas;
}

void TTesourariaClass::lerRateioCarregado(ValoresCarregados &carregado, const QString &id)
{
    const QList<ValorSql> entrada{ValorSql::inteiro(OperacaoDominio::chaveInteira(id).toLongLong())};
    carregado.lerDependentes(QStringLiteral("SELECT NM_PARTICIPACAO_MOVC, ID_CENTROCUSTO_CC FROM CONTABANCO_MOV_CC "
                                            "WHERE ID_CONTABANCO_MOV = ?"),
                             entrada, conexao());
    carregado.lerDependentes(QStringLiteral("SELECT NM_PARTICIPACAO_MOVA, ST_CONTAS_CONT, ID_PLANOCONTA_PLC, "
                                            "ST_COMPLEMENTO_MOV FROM CONTABANCO_MOV_APROPRIACAO "
                                            "WHERE ID_CONTABANCO_MOV = ?"),
                             entrada, conexao());
}

ValoresCarregados TTesourariaClass::colunasGuardadas(const QString &id)
{
    TKxBDados lido(conexao());
    lido.OpenSql(QStringLiteral("SELECT ") + colunasDoEditor().join(QStringLiteral(", "))
                 + QStringLiteral(" FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + OperacaoDominio::chaveInteira(id));
    ValoresCarregados valores;
    if (!lido.Eof())
        valores.ler(lido, colunasDoEditor());
    return valores;
}

QStringList TTesourariaClass::editarLancamento(const TKxParams &params, const ValoresCarregados &carregado)
{
    if (!permitido(params, 71))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    if (param(params, "SOMENTE_LEITURA") == QLatin1String("1"))
        return TKxParams::ReturnResult(-1);
    if (param(params, "NATUREZA") == QLatin1String("1") && param(params, "FAVORECIDO").trimmed().isEmpty())
        return TKxParams::ErrorResult(2, QStringLiteral("O campo \"Favorecido\" é obrigatório."));

    const QString idDado = param(params, "ID_CONTABANCO_MOV").trimmed();
    m_idGravado.clear();
    m_escrito.limpar();
    int etapa = 7;
    try {
        // Shares are deleted and written again: an edit that stopped half-way would
        // leave the entry without them.
        TransacaoDados transacao(conexao());
        const auto p = [&](const char *nome) { return param(params, nome); };
        const bool retencao = !p("ID_RET_COD_IMP").trimmed().isEmpty();
        etapa = idDado.isEmpty() ? 3 : 4;
        BeginFields();
        AddTextField(QStringLiteral("ST_DOCUMENTO_MOV"), p("ST_DOCUMENTO_MOV"));
        AddField(QStringLiteral("ID_FAVORECIDO_FAV"), inteiroCampo(p("ID_FAVORECIDO_FAV")));
        AddField(QStringLiteral("DT_VENCIMENTO_MOV"), dataCampo(p("DT_VENCIMENTO_MOV")));
        if (!p("DT_LIQUIDACAO_MOV").trimmed().isEmpty())
            AddField(QStringLiteral("DT_LIQUIDACAO_MOV"), dataCampo(p("DT_LIQUIDACAO_MOV")));
        AddField(QStringLiteral("ID_CONTA_CB"), inteiroCampo(p("ID_CONTA_CB")));
        AddField(QStringLiteral("VL_VALOR_MOV"), decimal(p("VL_VALOR_MOV")), true);
        AddField(QStringLiteral("FL_STATUS_MOV"), inteiroCampo(p("FL_STATUS_MOV")));
        AddField(QStringLiteral("ID_RET_COD_IMP"), inteiroCampo(p("ID_RET_COD_IMP")));
        for (const char *coluna : {"VL_RET_VALORRETIDO_MOV", "VL_RET_SUBEMPREITADA_MOV", "VL_RET_MATERIAL_MOV",
                                   "VL_RET_MAODEOBRA_MOV", "VL_RET_TOTALNF_MOV"})
            AddField(QLatin1String(coluna), decimal(p(coluna)), true);
        AddField(QStringLiteral("FL_PERIODICIDADE_MOV"), inteiroCampo(p("FL_PERIODICIDADE_MOV")));
        AddTextField(QStringLiteral("ST_HISTORICO_MOV"), p("ST_HISTORICO_MOV"));
        AddField(QStringLiteral("FL_VIRTUAL_MOV"), inteiroCampo(p("FL_VIRTUAL_MOV")));
        AddField(QStringLiteral("VL_ORIGINAL_MOV"), decimal(p("VL_ORIGINAL_MOV")), true);
        for (const char *coluna : {"DT_PERIODICIDADEINICIO_MOV", "DT_PERIODICIDADEFIM_MOV"})
            if (!p(coluna).trimmed().isEmpty())
                AddField(QLatin1String(coluna), dataCampo(p(coluna)));

        QString id;
        std::function<bool()> gravou;
        if (!idDado.isEmpty()) {
            id = OperacaoDominio::chaveInteira(idDado);
            // Decided on the row as stored, not on the editor's copy, which may have
            // been loaded settled: a settled entry written back open would leave the
            // balances and could be paid again.
            if (statusGuardado(id) == 1)
                return TKxParams::ErrorResult(ErroLiquidado, LiquidadoNaoEditado);
            m_sql.clear();
            QString atualizacao;
            UpdateFields(QStringLiteral("CONTABANCO_MOV"), QString(), &atualizacao, true);
            const auto desfecho =
                GravacaoConferida(QStringLiteral("CONTABANCO_MOV"),
                                  QStringLiteral("ID_CONTABANCO_MOV = ") + id
                                      + QStringLiteral(" AND FL_STATUS_MOV IS DISTINCT FROM 1"),
                                  carregado, conexao())
                    .executar(atualizacao);
            // another clerk's settlement or change stays as it is
            if (desfecho != GravacaoConferida::Desfecho::Gravada) {
                if (statusGuardado(id) == 1)
                    return TKxParams::ErrorResult(ErroLiquidado, LiquidadoNaoEditado);
                return TKxParams::ErrorResult(8, GravacaoConferida::mensagem(desfecho));
            }
            executar(QStringLiteral("DELETE FROM CONTABANCO_MOV_CC WHERE CONTABANCO_MOV_CC.ID_CONTABANCO_MOV = ") + id);
            executar(QStringLiteral(
                         "DELETE FROM CONTABANCO_MOV_APROPRIACAO WHERE CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = ")
                     + id);
        } else {
            AddField(QStringLiteral("DT_LANCAMENTO_MOV"), KxUteis::SqlDate(Clock::today()));
            AddTextField(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"), p("ST_RET_ORIGEMMD5PARCELA_MOV"));
            m_sql.clear();
            id = InsertFieldsReturning(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV"));
            gravou = [c = conexao(), id] {
                return achado(c, QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ")
                                     + id);
            };
        }
        // the row as this write leaves it: what the editor's next save compares with
        m_idGravado = id;
        m_escrito = colunasGuardadas(id);
        if (!idDado.isEmpty())
            gravou = [c = conexao(), id, escrito = m_escrito] {
                return GravacaoConferida(QStringLiteral("CONTABANCO_MOV"), QStringLiteral("ID_CONTABANCO_MOV = ") + id,
                                         escrito, c)
                    .conferir();
            };
        gravarRateios(params, id, retencao, 5, 6, &etapa);
        etapa = 7;
        auditar(params, QStringLiteral("Edição de lançamento. ID: ") + idDado);
        QStringList incerta;
        if (!confirmar(transacao, gravou, retencao ? QStringLiteral("A retenção pode ter sido gravada.")
                                : QStringLiteral("O lançamento pode ter sido gravado."),
                       &incerta))
            return incerta;
        // A new entry is left open for the caller: the row this insert made.
        if (idDado.isEmpty())
            abrir(QStringLiteral("SELECT ID_CONTABANCO_MOV FROM CONTABANCO_MOV WHERE ID_CONTABANCO_MOV = ") + id);
    } catch (const std::exception &) {
        switch (etapa) {
        case 3:
        case 4: return TKxParams::ErrorResult(etapa, ErroGravar);
        case 5: return TKxParams::ErrorResult(5, ErroCentros);
        case 6: return TKxParams::ErrorResult(6, ErroApropriacoes);
        default: return TKxParams::ErrorResult(7, QStringLiteral("Erro ao gravar alterações no lançamento."));
        }
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TTesourariaClass::excluirLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV*"), usuario);
}

QStringList TTesourariaClass::excluirLancamento(const TKxParams &params)
{
    if (!permitido(params, 72))
        return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
    QString alerta;
    try {
        const QString id = OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));
        TransacaoDados transacao(conexao());
        TKxBDados linha(conexao());
        linha.OpenSql(QStringLiteral("SELECT * FROM CONTABANCO_MOV WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ") + id);
        if (linha.Eof())
            return TKxParams::ErrorResult(3, QStringLiteral("Lançamento não encontrado."));
        // decided on the row as stored: a settled entry goes with its payment
        if (linha.AsInteger(QStringLiteral("FL_STATUS_MOV")) == 1)
            return TKxParams::ErrorResult(4, LiquidadoNaoExcluido);

        // Only an open row goes; false, and the transaction is to be undone, for one
        // settled (or deleted) since it was read.
        const auto excluirLinha = [this](const QString &idLinha) {
            executar(QStringLiteral("DELETE FROM CONTABANCO_MOV_CC WHERE CONTABANCO_MOV_CC.ID_CONTABANCO_MOV = ") + idLinha);
            executar(QStringLiteral(
                         "DELETE FROM CONTABANCO_MOV_APROPRIACAO WHERE CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = ")
                     + idLinha);
            return executar(QStringLiteral("DELETE FROM CONTABANCO_MOV WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ")
                            + idLinha + QStringLiteral(" AND FL_STATUS_MOV IS DISTINCT FROM 1"))
                   == 1;
        };
        const auto recusa = [this](const QString &idLinha, const QStringList &liquidado) {
            return statusGuardado(idLinha) == 1 ? liquidado
                                                : TKxParams::ErrorResult(3, QStringLiteral("Lançamento não encontrado."));
        };
        QString vencimento = linha.AsString(QStringLiteral("DT_VENCIMENTO_MOV"));

        if (linha.AsString(QStringLiteral("FL_VIRTUAL_MOV")) == QLatin1String("1")) {
            // It ends with the last period a stored row stands for, not at a due date
            // one of them was postponed to: no later period stays payable.
            const QDate ultima = OcorrenciasGuardadas::ultimaData(conexao(), id);
            if (ultima.isValid()) {
                const QString fim = ultima.toString(QStringLiteral("dd/MM/yyyy"));
                executar(QStringLiteral("UPDATE CONTABANCO_MOV SET DT_PERIODICIDADEFIM_MOV = ") + data(fim)
                         + QStringLiteral(" WHERE ID_CONTABANCO_MOV = ") + id);
                vencimento = fim;
            } else if (!excluirLinha(id)) {
                return recusa(id, TKxParams::ErrorResult(4, LiquidadoNaoExcluido));
            }
        } else {
            const QString chave = linha.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
            TKxBDados grupo(conexao());
            grupo.OpenSql(QStringLiteral("SELECT * FROM CONTABANCO_MOV WHERE CONTABANCO_MOV.ST_MD5PARCELA_MOV = ")
                          + SqlTexto::literal(chave));
            const int parcelas = grupo.RecordCount();
            TKxBDados retencoes(conexao());
            retencoes.OpenSql(QStringLiteral("SELECT * FROM CONTABANCO_MOV WHERE ST_RET_ORIGEMMD5PARCELA_MOV = ")
                              + SqlTexto::literal(chave));
            QStringList idsRetencoes;
            for (; !chave.isEmpty() && !retencoes.Eof(); retencoes.Next()) {
                if (retencoes.AsString(QStringLiteral("FL_STATUS_MOV")) == QLatin1String("1"))
                    return TKxParams::ErrorResult(2, RetencoesLiquidadas);
                idsRetencoes << retencoes.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
            }
            if (parcelas <= 1) {
                for (const QString &r : idsRetencoes)
                    if (!excluirLinha(r))
                        return recusa(r, TKxParams::ErrorResult(2, RetencoesLiquidadas));
            } else if (!idsRetencoes.isEmpty()) {
                alerta = QStringLiteral("Este item tem retenção, deseja verificar as retenções agora?");
            }
            if (!excluirLinha(id))
                return recusa(id, TKxParams::ErrorResult(4, LiquidadoNaoExcluido));
        }
        auditar(params, QStringLiteral("Lançamento Excluído. ID: ") + id + QStringLiteral("; Venc.:") + vencimento);
        transacao.commit();
    } catch (const std::exception &) {
        return TKxParams::ErrorResult(3, QStringLiteral("Erro ao excluir lançamento."));
    }
    return TKxParams::ReturnResult(-1, alerta);
}

TKxParams TTesourariaClass::listarLancamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_MD5PARCELA_MOV;ID_CONTABANCO_MOV*"), usuario);
}

QStringList TTesourariaClass::listarLancamento(const TKxParams &params)
{
    return listagem(params, 0, QString(), QStringLiteral("Impossível lista os lançamentos."), [&] {
        QString sql =
            QStringLiteral("SELECT CONTABANCO_MOV.*, FAVORECIDO.ST_NOME_FAV, FAVORECIDO.ST_FANTASIA_FAV , CENTRO_CUSTO.*,"
                           "CONTABANCO_MOV_APROPRIACAO.*, CONTABANCO_MOV_CC.*, CONTAS.ST_DESCRICAO_CONT, "
                           "CONTA_BANCO.ST_DESCRICAO_CB")
            + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
            + QStringLiteral("LEFT JOIN CONTABANCO_MOV_CC ON CONTABANCO_MOV_CC.ID_CONTABANCO_MOV = "
                             "CONTABANCO_MOV.ID_CONTABANCO_MOV")
            + Crlf
            + QStringLiteral("LEFT JOIN CENTRO_CUSTO ON CENTRO_CUSTO.ID_CENTRO_CUSTO_CC = CONTABANCO_MOV_CC.ID_CENTROCUSTO_CC")
            + Crlf
            + QStringLiteral("LEFT JOIN FAVORECIDO ON FAVORECIDO.ID_FAVORECIDO_FAV = CONTABANCO_MOV.ID_FAVORECIDO_FAV")
            + Crlf
            + QStringLiteral("LEFT JOIN CONTABANCO_MOV_APROPRIACAO ON CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = "
                             "CONTABANCO_MOV.ID_CONTABANCO_MOV")
            + Crlf
            + QStringLiteral("LEFT JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT")
            + Crlf + QStringLiteral("LEFT JOIN CONTA_BANCO ON CONTA_BANCO.ID_CONTA_CB = CONTABANCO_MOV.ID_CONTA_CB")
            + Crlf + QStringLiteral("LEFT JOIN PLANOCONTAS ON PLANOCONTAS.ID_PLANOCONTA_PLC = CONTAS.ID_PLANOCONTA_PLC")
            + Crlf + QStringLiteral("WHERE CONTABANCO_MOV.ID_CONTABANCO_MOV = ")
            + OperacaoDominio::chaveInteira(param(params, "ID_CONTABANCO_MOV"));
        const QString chave = param(params, "ST_MD5PARCELA_MOV");
        if (!chave.isEmpty())
            sql += Crlf + QStringLiteral("AND CONTABANCO_MOV.ST_MD5PARCELA_MOV = ") + SqlTexto::literal(chave) + Crlf
                   + QStringLiteral("AND PLANOCONTAS.ID_PLANOCONTA_PLC = ") + QString::number(planoContasPadrao());
        return sql;
    });
}

TKxParams TTesourariaClass::listarRetencoesGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_MD5PARCELA_MOV*;"), usuario);
}

QStringList TTesourariaClass::listarRetencoes(const TKxParams &params)
{
    return listagem(params, 71, QStringLiteral("Acesso negado."), QStringLiteral("Impossível lista os lançamentos."), [&] {
        return QStringLiteral("SELECT CONTABANCO_MOV.*, CONTABANCO_MOV_CC.*, CONTABANCO_MOV_APROPRIACAO.*, IMPOSTO.*, "
                              "CENTRO_CUSTO.*")
               + Crlf + QStringLiteral("FROM CONTABANCO_MOV") + Crlf
               + QStringLiteral("LEFT JOIN CONTABANCO_MOV_CC ON CONTABANCO_MOV_CC.ID_CONTABANCO_MOV = "
                                "CONTABANCO_MOV.ID_CONTABANCO_MOV")
               + Crlf
               + QStringLiteral("LEFT JOIN CONTABANCO_MOV_APROPRIACAO ON CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = "
                                "CONTABANCO_MOV.ID_CONTABANCO_MOV")
               + Crlf + QStringLiteral("LEFT JOIN IMPOSTO ON IMPOSTO.ID_COD_IMP = CONTABANCO_MOV.ID_RET_COD_IMP") + Crlf
               + QStringLiteral("LEFT JOIN CENTRO_CUSTO ON CENTRO_CUSTO.ID_CENTRO_CUSTO_CC = "
                                "CONTABANCO_MOV_CC.ID_CENTROCUSTO_CC")
               + Crlf + QStringLiteral("WHERE CONTABANCO_MOV.ST_RET_ORIGEMMD5PARCELA_MOV = ")
               + SqlTexto::literal(param(params, "ST_MD5PARCELA_MOV")) + Crlf
               + QStringLiteral("ORDER BY CONTABANCO_MOV.ID_CONTABANCO_MOV");
    });
}

TKxParams TTesourariaClass::listarRateioGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTABANCO_MOV;ID_PLANOCONTA_PLC*;ISBALANCETE"), usuario);
}

QStringList TTesourariaClass::listarRateio(const TKxParams &params)
{
    return listagem(params, 71, QStringLiteral("Acesso Negado."), QStringLiteral("Erro ao carregar os itens."), [&] {
        const QString id = QString::number(KxUteis::ToInt(param(params, "ID_CONTABANCO_MOV")));
        const bool balancete = param(params, "ISBALANCETE").trimmed() == QLatin1String("1");
        QString sql = QStringLiteral("SELECT ");
        if (balancete)
            sql += QStringLiteral("CAST(CAST(((select contabanco_mov.vl_valor_mov from contabanco_mov") + Crlf
                   + QStringLiteral("where contabanco_mov.id_contabanco_mov=") + id
                   + QStringLiteral(")) AS DECIMAL(18,2)) * CAST((NM_PARTICIPACAO_MOVA/100) AS DECIMAL(18,6)) AS "
                                    "DECIMAL(18,6)) AS VALOR, ");
        sql += QStringLiteral("NM_PARTICIPACAO_MOVA AS NM_PARTICIPACAO_MOVC, ST_COMPLEMENTO_MOV, ID_CONTABANCO_MOV, "
                              "CAST(10 AS INTEGER) AS FL_TIPO_CC, CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT AS ST_NOME_CC, "
                              "CAST(CONTAS.ST_DESCRICAO_CONT AS VARCHAR(150)) AS ST_DESCRICAO_CC, "
                              "CAST(CONTAS.FL_NATUREZA_CONT AS INTEGER) AS FL_NATUREZA_CONT, "
                              "CAST(0 AS INTEGER) AS ID_CENTRO_CUSTO_CC")
               + Crlf + QStringLiteral("FROM CONTABANCO_MOV_APROPRIACAO") + Crlf
               + QStringLiteral("LEFT JOIN CONTAS ON CONTAS.ST_CONTAS_CONT = CONTABANCO_MOV_APROPRIACAO.ST_CONTAS_CONT");
        if (balancete)
            sql += QStringLiteral(" AND CONTAS.ID_PLANOCONTA_PLC = CONTABANCO_MOV_APROPRIACAO.ID_PLANOCONTA_PLC");
        else
            sql += QStringLiteral(" AND CONTAS.ID_PLANOCONTA_PLC = ")
                   + OperacaoDominio::chaveInteira(param(params, "ID_PLANOCONTA_PLC"));
        sql += Crlf + QStringLiteral("WHERE CONTABANCO_MOV_APROPRIACAO.ID_CONTABANCO_MOV = ") + id;
        if (!balancete)
            sql += Crlf + QStringLiteral("UNION ALL") + Crlf
                   + QStringLiteral("SELECT NM_PARTICIPACAO_MOVC, CAST('' AS VARCHAR(200)) AS ST_COMPLEMENTO_MOV, "
                                    "ID_CONTABANCO_MOV, CAST(CENTRO_CUSTO.FL_TIPO_CC AS INTEGER), CENTRO_CUSTO.ST_NOME_CC, "
                                    "CAST(CENTRO_CUSTO.ST_DESCRICAO_CC AS VARCHAR(150)), "
                                    "CAST(CENTRO_CUSTO.FL_PADRAO_CC AS INTEGER), CENTRO_CUSTO.ID_CENTRO_CUSTO_CC")
                   + Crlf + QStringLiteral("FROM CONTABANCO_MOV_CC") + Crlf
                   + QStringLiteral("LEFT JOIN CENTRO_CUSTO ON CENTRO_CUSTO.ID_CENTRO_CUSTO_CC = "
                                    "CONTABANCO_MOV_CC.ID_CENTROCUSTO_CC")
                   + Crlf + QStringLiteral("WHERE CONTABANCO_MOV_CC.ID_CONTABANCO_MOV = ") + id;
        return sql;
    });
}

TKxParams TTesourariaClass::valorTotalParcelasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_MD5PARCELA_MOV*;"), usuario);
}

QStringList TTesourariaClass::valorTotalParcelas(const TKxParams &params)
{
    return listagem(params, 71, QStringLiteral("Acesso Negado."), QStringLiteral("Erro ao carregar os itens."), [&] {
        return QStringLiteral("SELECT SUM(VL_VALOR_MOV) AS VALOR_TOTAL FROM CONTABANCO_MOV") + Crlf
               + QStringLiteral("WHERE CONTABANCO_MOV.ST_MD5PARCELA_MOV = ")
               + SqlTexto::literal(param(params, "ST_MD5PARCELA_MOV"));
    });
}

TKxParams TTesourariaClass::listarFormasPagamentoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QString(), usuario);
}

QStringList TTesourariaClass::listarFormasPagamento(const TKxParams &params)
{
    return listagem(params, 0, QString(), QStringLiteral("Erro ao carregar os itens."), [&] {
        return QStringLiteral("SELECT * FROM TIPO_FORMA_PAGAMENTO");
    });
}
