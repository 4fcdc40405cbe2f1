#include "ContaBancoClass.h"

#include "ComandoPreparado.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "OperacaoDominio.h"
#include "SituacaoBanco.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <initializer_list>

TContaBanco *contaBancoGlobal = nullptr;

using OperacaoDominio::auditar;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

const QString Crlf = QStringLiteral("\r\n");

// How a column of the account is written from its parameter.
enum class Tipo { Texto, Data, Dinheiro };

struct Coluna
{
    const char *nome;
    Tipo tipo = Tipo::Texto;
    // The parameter it comes from when it is not the column's own.
    const char *origem = nullptr;
};

// A date the account must have (dd/mm/yyyy) as SQL carries it. Raises
// ConversionError for anything else, the empty text included.
QString dataSql(const QString &data)
{
    return KxUteis::SqlDate(Conversion::toDate(data.trimmed()));
}

// Adds the columns in their order; a date that is not one raises before anything
// is written. Text columns (ST_) hold what the register typed (the account's name,
// the place of payment, the bank's codes) and keep it exactly, apostrophes too.
void adicionar(TcustomDados &dados, const TKxParams &params, std::initializer_list<Coluna> colunas)
{
    for (const Coluna &c : colunas) {
        const QString valor = param(params, c.origem ? c.origem : c.nome);
        const QLatin1String nome(c.nome);
        switch (c.tipo) {
        case Tipo::Texto:
            if (nome.startsWith(QLatin1String("ST_")))
                dados.AddTextField(nome, valor);
            else
                dados.AddField(nome, valor);
            break;
        case Tipo::Data: dados.AddField(nome, dataSql(valor)); break;
        // Exact decimal text, unquoted: money never passes through a double.
        case Tipo::Dinheiro: dados.AddField(nome, KxUteis::ToSqlDecimal(valor), true); break;
        }
    }
}

// A closing date deactivates the account; no closing date keeps it (or makes it
// again) active.
void adicionarSaldoFinal(TcustomDados &dados, const TKxParams &params)
{
    const QString saldoFinal = param(params, "DT_SALDOFINAL_CB");
    const bool fechada = !saldoFinal.trimmed().isEmpty();
    dados.AddField(QStringLiteral("DT_SALDOFINAL_CB"), fechada ? dataSql(saldoFinal) : QString());
    dados.AddField(QStringLiteral("FL_DESATIVAR_CB"), fechada ? QStringLiteral("1") : QStringLiteral("0"));
}

QString falha(const char *operacao, const QString &id)
{
    return QStringLiteral("Impossível ") + QLatin1String(operacao) + QStringLiteral(": Conta Bancária id ") + id;
}

QStringList acessoNegado()
{
    return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado."));
}

// A key that goes into a statement unquoted: digits only.
QString chave(const QString &texto)
{
    const QString t = texto.trimmed();
    if (!KxUteis::IsDigitsText(t))
        throw KxError(QStringLiteral("Código inválido: ") + texto);
    return t;
}

// The charges whose slip the account `id` issued, as its stored row (the one
// before the change) tells: booked to it (`condicao`) with no bank copy naming
// another account, or booked elsewhere by a hand settlement while carrying all of
// its copies. A slip another bank registered and that was settled by hand onto
// this account keeps that bank's copies, so that its write-off still goes out in
// that bank's remittance.
QString emitidasPelaConta(const QString &condicao, const QString &id)
{
    const auto conta = [&](const char *apelido, const QString &onde) {
        return QStringLiteral("SELECT 1 FROM CONTA_BANCO %1 WHERE %2").arg(QLatin1String(apelido), onde);
    };
    QStringList difere, igual;
    for (const char *coluna : {"ST_BANCO_CB", "ST_AGENCIABANCO_CB", "ST_CONTA_CB"}) {
        difere << QStringLiteral("(COALESCE(RECEBIMENTO.%1, '') <> '' AND RECEBIMENTO.%1 IS DISTINCT FROM "
                                 "EMISSORA.%1)")
                      .arg(QLatin1String(coluna));
        igual << QStringLiteral("RECEBIMENTO.%1 = %2.%1").arg(QLatin1String(coluna));
    }
    const QString daConta = QStringLiteral("EMISSORA.ID_CONTA_CB = ") + id;
    return QStringLiteral("((") + condicao + QStringLiteral(") AND NOT EXISTS (")
           + conta("EMISSORA", daConta + QStringLiteral(" AND (") + difere.join(QStringLiteral(" OR "))
                                   + QLatin1Char(')'))
           + QStringLiteral(")) OR (RECEBIMENTO.ID_CONTA_CB IS DISTINCT FROM ") + id + QStringLiteral(" AND EXISTS (")
           + conta("EMISSORA", daConta + QStringLiteral(" AND EMISSORA.ID_EMPRESA_EMP = RECEBIMENTO.ID_EMPRESA_EMP AND ")
                                   + igual.join(QStringLiteral(" AND ")).arg(QStringLiteral("EMISSORA")))
           + QStringLiteral(") AND NOT EXISTS (")
           + conta("PROPRIA", QStringLiteral("PROPRIA.ID_CONTA_CB = RECEBIMENTO.ID_CONTA_CB AND ")
                                  + igual.join(QStringLiteral(" AND ")).arg(QStringLiteral("PROPRIA")))
           + QStringLiteral("))");
}

} // namespace

TContaBanco::TContaBanco(ConexaoDados *conexao) : TKxBDados(conexao)
{
}

TKxParams TContaBanco::novaContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ST_BANCO_CB*;ST_AGENCIABANCO_CB*;ST_CONTA_CB*;ID_EMPRESA_EMP;ST_DESCRICAO_CB;"
                                    "ST_CODIGOACENTE_CB;ST_CARTEIRA_CB;ST_ESPECIEDOC_CB;ST_USODOBANCO_CB;"
                                    "ST_LOCALPAGAMENTO_CB;ST_CAMPOEXTRA_CB;NM_CNAB_CB;NM_REMESSACARTEIRA_CB;"
                                    "NM_TIPOPROTESTO_CB;NM_DIAPROTESTO_CB;NM_EMISSAO_CB;NM_DISTRIBUICAO_CB;"
                                    "DT_ALTERACAO_SINCRO;FL_DESATIVAR_CB;FL_FECHADA_CB;ST_MD5_CB;FL_GERARONLINE_CB;"
                                    "ST_NOSSONUMERO_CB;ID_CONTA_CB;ST_CODEMPRESA_CB;FL_VISA_CB;ST_CODVISA_CB;"
                                    "FL_PARCELASVISA_CB;VL_SALDOINICIAL_CB;DT_SALDOINICIAL_CB*;DT_SALDOFINAL_CB;"
                                    "FL_USARFAIXANN_CB;ID_TIPOCONTABANCO_CB;"),
                     usuario);
}

QStringList TContaBanco::novaConta(const TKxParams &params)
{
    if (!permitido(params, 3))
        return acessoNegado();
    QString id = param(params, "ID_CONTA_CB");
    try {
        ClearFilter();
        BeginFields();
        adicionar(*this, params, {{"ST_BANCO_CB"}, {"ST_AGENCIABANCO_CB"}, {"ST_CONTA_CB"}});
        // Every account is company 1's: one database holds one company.
        AddField(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
        adicionar(*this, params,
                  {{"ST_DESCRICAO_CB"}, {"ST_CODIGOACENTE_CB"}, {"ST_CARTEIRA_CB"}, {"ST_ESPECIEDOC_CB"},
                   {"ST_USODOBANCO_CB"}, {"ST_LOCALPAGAMENTO_CB"}, {"ST_CAMPOEXTRA_CB"}, {"NM_CNAB_CB"},
                   {"NM_REMESSACARTEIRA_CB"}, {"NM_TIPOPROTESTO_CB"}, {"NM_DIAPROTESTO_CB"}});
        // Unless told otherwise, the company issues and sends its slips: the program
        // numbers them, and the remittance tells the bank so.
        for (const char *coluna : {"NM_EMISSAO_CB", "NM_DISTRIBUICAO_CB"}) {
            const QString valor = param(params, coluna).trimmed();
            AddField(QLatin1String(coluna), valor.isEmpty() ? QString::number(EmissaoPelaEmpresa) : valor);
        }
        adicionar(*this, params, {{"DT_ALTERACAO_SINCRO", Tipo::Data}});
        AddField(QStringLiteral("FL_FECHADA_CB"), QStringLiteral("0"));
        adicionar(*this, params,
                  {{"FL_GERARONLINE_CB"}, {"ST_NOSSONUMERO_CB"}, {"ID_CONTA_CB"}, {"ST_CODEMPRESA_CB"},
                   {"FL_VISA_CB"}, {"ST_CODVISA_CB"}, {"FL_PARCELASVISA_CB"}, {"VL_SALDOINICIAL_CB", Tipo::Dinheiro},
                   {"DT_SALDOINICIAL_CB", Tipo::Data}, {"FL_USARFAIXANN_CB"}, {"ID_TIPOCONTABANCO_CB"}});
        adicionarSaldoFinal(*this, params);
        // The trigger numbers the account whatever id was given: the one it drew is
        // this account's, however many are being registered at once.
        id = InsertFieldsReturning(QStringLiteral("CONTA_BANCO"), QStringLiteral("ID_CONTA_CB"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, falha("Nova", id));
    }
    auditar(params, QStringLiteral("Nova Conta bancária id:") + id + QStringLiteral(" ."));
    return TKxParams::ReturnResult(KxUteis::ToInt(id));
}

TKxParams TContaBanco::editarContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral("CONTA_BANCO.ST_BANCO_CB(3);CONTA_BANCO.ST_AGENCIABANCO_CB(45);CONTA_BANCO.ST_CONTA_CB(25);"
                       "CONTA_BANCO.ID_EMPRESA_EMP;CONTA_BANCO.ST_DESCRICAO_CB(100);CONTA_BANCO.ST_CODIGOACENTE_CB(25);"
                       "CONTA_BANCO.ST_CARTEIRA_CB(10);CONTA_BANCO.ST_ESPECIEDOC_CB(5);CONTA_BANCO.ST_USODOBANCO_CB(5);"
                       "CONTA_BANCO.ST_LOCALPAGAMENTO_CB(100);CONTA_BANCO.ST_CAMPOEXTRA_CB(50);CONTA_BANCO.NM_CNAB_CB;"
                       "CONTA_BANCO.NM_REMESSACARTEIRA_CB;CONTA_BANCO.NM_TIPOPROTESTO_CB;CONTA_BANCO.NM_DIAPROTESTO_CB;"
                       "CONTA_BANCO.NM_EMISSAO_CB;CONTA_BANCO.NM_DISTRIBUICAO_CB;CONTA_BANCO.DT_ALTERACAO_SINCRO;"
                       "CONTA_BANCO.FL_DESATIVAR_CB;CONTA_BANCO.FL_FECHADA_CB;CONTA_BANCO.ST_MD5_CB(32);"
                       "CONTA_BANCO.FL_GERARONLINE_CB;CONTA_BANCO.ST_NOSSONUMERO_CB;CONTA_BANCO.ID_CONTA_CB;"
                       "CONTA_BANCO.ST_CODEMPRESA_CB(50);CONTA_BANCO.FL_VISA_CB;CONTA_BANCO.ST_CODVISA_CB(50);"
                       "CONTA_BANCO.FL_PARCELASVISA_CB;CONTA_BANCO.VL_SALDOINICIAL_CB;"
                       "CONTA_BANCO.DT_SALDOINICIAL_CB;CONTA_BANCO.DT_SALDOFINAL_CB;ID_TIPOCONTABANCO_CB;"),
        usuario);
}

QStringList TContaBanco::editarConta(const TKxParams &params)
{
    if (!permitido(params, 77))
        return acessoNegado();
    // The key columns of the group: the single value, else the first row's.
    auto valorDoGrupo = [&params](const char *nome) {
        const QString coluna = QStringLiteral("CONTA_BANCO.") + QLatin1String(nome);
        const QString unico = params.GetParam(coluna);
        return unico.isEmpty() ? params.GetParamAt(coluna, 1) : unico;
    };
    const QString id = valorDoGrupo("ID_CONTA_CB");
    try {
        QStringList colunas;
        for (int i = 0; i < params.Count(); ++i)
            if (params.Item(i).multiValued)
                colunas << params.ItemName(i);
        colunas << QStringLiteral("CONTA_BANCO.ID_TIPOCONTABANCO_CB") << QStringLiteral("CONTA_BANCO.FL_USARFAIXANN_CB");
        OpenSql(QStringList{QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")),
                            QStringLiteral("FROM CONTA_BANCO"),
                            QStringLiteral("WHERE ")
                                + QStringLiteral("CONTA_BANCO.ID_EMPRESA_EMP=") + chave(valorDoGrupo("ID_EMPRESA_EMP"))
                                + QStringLiteral(" and CONTA_BANCO.ID_CONTA_CB=") + chave(id)}
                    .join(Crlf));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, falha("Editar", id));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TContaBanco::alterarContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("ST_BANCO_CB;ST_AGENCIABANCO_CB;ST_CONTA_CB;ID_EMPRESA_EMP;ST_DESCRICAO_CB;"
                                    "ST_CODIGOACENTE_CB;ST_CARTEIRA_CB;ST_ESPECIEDOC_CB;ST_USODOBANCO_CB;"
                                    "ST_LOCALPAGAMENTO_CB;ST_CAMPOEXTRA_CB;NM_CNAB_CB;NM_REMESSACARTEIRA_CB;"
                                    "NM_TIPOPROTESTO_CB;NM_DIAPROTESTO_CB;NM_EMISSAO_CB;NM_DISTRIBUICAO_CB;"
                                    "DT_ALTERACAO_SINCRO;FL_DESATIVAR_CB;FL_FECHADA_CB;ST_MD5_CB;FL_GERARONLINE_CB;"
                                    "ST_NOSSONUMERO_CB;ID_CONTA_CB;ST_CODEMPRESA_CB;FL_VISA_CB;ST_CODVISA_CB;"
                                    "FL_PARCELASVISA_CB;VL_SALDOINICIAL_CB;DT_SALDOINICIAL_CB*;DT_SALDOFINAL_CB;"
                                    "BANCO;AGENCIABANCO;CONTA;MD5ContaBanco;EditConta;FL_USARFAIXANN_CB;"
                                    "ID_TIPOCONTABANCO_CB;"),
                     usuario);
}

QStringList TContaBanco::alterarConta(const TKxParams &params)
{
    if (!permitido(params, 3))
        return acessoNegado();
    const QString id = param(params, "ID_CONTA_CB");
    try {
        // The account's statement is composed first: a date that is not one
        // stops the change before anything is written.
        ClearFilter();
        BeginFields();
        adicionar(*this, params,
                  {{"ST_BANCO_CB", Tipo::Texto, "BANCO"}, {"ST_AGENCIABANCO_CB", Tipo::Texto, "AGENCIABANCO"},
                   {"ST_CONTA_CB", Tipo::Texto, "CONTA"}, {"ST_CAMPOEXTRA_CB"}, {"ST_CODIGOACENTE_CB"},
                   {"ST_DESCRICAO_CB"}, {"ST_CARTEIRA_CB"}, {"ST_ESPECIEDOC_CB"}, {"ST_USODOBANCO_CB"},
                   {"ST_LOCALPAGAMENTO_CB"}, {"NM_CNAB_CB"}, {"NM_REMESSACARTEIRA_CB"}, {"NM_TIPOPROTESTO_CB"},
                   {"NM_DIAPROTESTO_CB"}, {"NM_EMISSAO_CB"}, {"NM_DISTRIBUICAO_CB"},
                   {"DT_ALTERACAO_SINCRO", Tipo::Data}, {"ST_CODEMPRESA_CB"}, {"VL_SALDOINICIAL_CB", Tipo::Dinheiro},
                   {"DT_SALDOINICIAL_CB", Tipo::Data}, {"FL_USARFAIXANN_CB"}});
        adicionarSaldoFinal(*this, params);
        adicionar(*this, params, {{"ID_TIPOCONTABANCO_CB"}});
        QString atualizacao;
        UpdateFields(QStringLiteral("CONTA_BANCO"), QStringLiteral("ID_CONTA_CB=") + chave(id), &atualizacao, true);

        // All or nothing: copies rewritten for an account that then fails to change
        // would tell another bank than their account's.
        TransacaoDados transacao(conexao());
        if (const QString recusa = recusaMudarEmissao(params, id); !recusa.isEmpty())
            return TKxParams::ErrorResult(1, recusa);
        if (param(params, "MD5ContaBanco").isEmpty()) {
            const QString condicao = param(params, "EditConta");
            if (!SqlTexto::fragmentoSeguro(condicao))
                throw KxError(QStringLiteral("Condição inválida: ") + condicao);
            const QString copia = QStringLiteral("ST_BANCO_CB = ") + SqlTexto::literal(param(params, "BANCO"))
                                  + QStringLiteral(" , ST_AGENCIABANCO_CB = ")
                                  + SqlTexto::literal(param(params, "AGENCIABANCO"))
                                  + QStringLiteral(" , ST_CONTA_CB = ") + SqlTexto::literal(param(params, "CONTA"))
                                  + QStringLiteral(" WHERE ");
            // Decided on the account's row as stored, before its own update below.
            ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET ") + copia + emitidasPelaConta(condicao, chave(id)));
            for (const char *tabela : {"COMPO_RECEBIMENTO", "MENSALIDADE"})
                ExecSql(QStringLiteral("UPDATE ") + QLatin1String(tabela) + QStringLiteral(" SET ") + copia + condicao);
        }
        ExecSql(atualizacao);
        auditar(params, QStringLiteral("Conta bancária alterada id:") + id + QStringLiteral(", nome: \"")
                            + param(params, "ST_DESCRICAO_CB") + QStringLiteral("\"."));
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, falha("Alterar", id));
    }
    return TKxParams::ReturnResult(-1);
}

QString TContaBanco::recusaMudarEmissao(const TKxParams &params, const QString &id)
{
    // The account's row is locked first (an issuing session writes it too), then
    // its charges are counted as stored now.
    ExecSql(QStringLiteral("UPDATE CONTA_BANCO SET NM_EMISSAO_CB = NM_EMISSAO_CB WHERE ID_CONTA_CB=") + chave(id));
    OpenSql(QStringLiteral("SELECT ST_BANCO_CB, NM_EMISSAO_CB, ST_CARTEIRA_CB, NM_CNAB_CB FROM CONTA_BANCO "
                           "WHERE ID_CONTA_CB=")
            + chave(id));
    if (Eof())
        return QString();
    const QString banco = AsString(QStringLiteral("ST_BANCO_CB"));
    const QString emissao = AsString(QStringLiteral("NM_EMISSAO_CB"));
    const bool numeravaBanco = NumeroDoBanco::bancoNumera(banco, emissao, AsString(QStringLiteral("ST_CARTEIRA_CB")),
                                                          AsString(QStringLiteral("NM_CNAB_CB")));
    const QString novoBanco = param(params, "BANCO").isEmpty() ? banco : param(params, "BANCO");
    const QString novaEmissao = param(params, "NM_EMISSAO_CB");
    const bool numeraBanco = NumeroDoBanco::bancoNumera(novoBanco, novaEmissao, param(params, "ST_CARTEIRA_CB"),
                                                        param(params, "NM_CNAB_CB"));
    // Who issues (1 the bank, anything else the company) and who numbers the slips.
    const bool mesmaEmissao = (KxUteis::ToInt(emissao) == 1) == (KxUteis::ToInt(novaEmissao) == 1);
    if (mesmaEmissao && numeravaBanco == numeraBanco)
        return QString();
    // booked to the account, or issued by it and settled by hand onto another
    const QString daConta = QStringLiteral("RECEBIMENTO.ID_CONTA_CB = ") + chave(id);
    OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBIMENTO WHERE (") + daConta + QStringLiteral(" OR ")
            + emitidasPelaConta(daConta, chave(id)) + QStringLiteral(") AND ")
            + SituacaoBanco::condicao(SituacaoBanco::naRemessaOuNoBanco(), QStringLiteral("RECEBIMENTO.")));
    const int n = AsInteger(QStringLiteral("N"));
    if (n == 0)
        return QString();
    return QStringLiteral("A emissão desta conta não foi alterada: o banco tem %1 boleto(s) desta conta, enviados "
                          "na remessa e numerados %2. Mudar a emissão, a carteira ou o CNAB mudaria quem numera "
                          "esses boletos, e o banco não os encontraria mais pelo número. Conclua ou dê baixa nesses "
                          "boletos antes, ou abra uma conta nova para emitir da outra forma.")
        .arg(n)
        .arg(numeravaBanco ? QStringLiteral("pelo banco") : QStringLiteral("pelo ReDararorara"));
}

TKxParams TContaBanco::excluirContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_CONTA_CB*"), usuario);
}

QStringList TContaBanco::excluirConta(const TKxParams &params)
{
    if (!permitido(params, 3))
        return acessoNegado();
    const QString id = param(params, "ID_CONTA_CB");
    try {
        // The charges list joins every charge to its account: an account that
        // still has charges would take them out of sight.
        OpenSql(QStringLiteral("SELECT FIRST 1 ID_RECEBIMENTO_RECB FROM RECEBIMENTO WHERE ID_CONTA_CB=")
                + SqlTexto::literal(id));
        if (!Eof())
            return TKxParams::ErrorResult(
                1, QStringLiteral("Impossível excluir: a Conta Bancária id ") + id
                       + QStringLiteral(" possui cobranças. Informe a data de saldo final para desativá-la."));
        ExecSql(QStringLiteral("DELETE FROM CONTA_BANCO WHERE ID_CONTA_CB=") + SqlTexto::literal(id));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Impossível excluir: Conta Bancária id ") + id);
    }
    auditar(params, QStringLiteral("Conta bancária excluída id ") + id + QLatin1Char('.'));
    return TKxParams::ReturnResult(-1);
}

TKxParams TContaBanco::listarContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_EMPRESA_EMP*;FL_GERARONLINE_CB"), usuario);
}

QStringList TContaBanco::listarContas(const TKxParams &params)
{
    const QString online = KxUteis::ToInt(param(params, "FL_GERARONLINE_CB")) == 1 ? QStringLiteral("1")
                                                                                     : QStringLiteral("0");
    try {
        OpenSql(QStringLiteral("SELECT * FROM CONTA_BANCO WHERE ID_EMPRESA_EMP = ")
                + SqlTexto::literal(param(params, "ID_EMPRESA_EMP"))
                + QStringLiteral(" and FL_FECHADA_CB=0 AND FL_GERARONLINE_CB=") + online
                + QStringLiteral(" ORDER BY ID_CONTA_CB"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Impossível listar contas bancárias."));
    }
    return TKxParams::ReturnResult(-1);
}

void TContaBanco::abrirContas(QStringList linhas)
{
    m_sql = std::move(linhas);
    OpenSql(m_sql.join(Crlf));
    First();
}

bool TContaBanco::carregarContas(int idEmpresa, bool incluirOnline)
{
    QStringList linhas{QStringLiteral("SELECT * FROM CONTA_BANCO, BANCOS"),
                       QStringLiteral("WHERE conta_banco.st_banco_cb = bancos.st_banco_cb"),
                       QStringLiteral("AND ID_EMPRESA_EMP = '") + QString::number(idEmpresa) + QStringLiteral("' "),
                       QStringLiteral("AND FL_DESATIVAR_CB=0"), QStringLiteral("AND FL_FECHADA_CB=0")};
    if (!incluirOnline)
        linhas << QStringLiteral("AND FL_GERARONLINE_CB=0");
    const QString filtro = FilterText();
    if (!filtro.isEmpty())
        linhas << QStringLiteral("AND ") + filtro;
    linhas << QStringLiteral("ORDER BY ID_TIPOCONTABANCO_CB, ID_CONTA_CB ");
    abrirContas(linhas);
    return true;
}

TConta TContaBanco::contaAtual(bool completa)
{
    TConta c;
    c.id = AsString(QStringLiteral("ID_CONTA_CB"));
    c.banco = AsString(QStringLiteral("ST_BANCO_CB"));
    c.agencia = AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
    c.numeroConta = AsString(QStringLiteral("ST_CONTA_CB"));
    c.campoExtra = AsString(QStringLiteral("ST_CAMPOEXTRA_CB"));
    c.codigoCedente = AsString(QStringLiteral("ST_CODIGOACENTE_CB"));
    c.cnab = AsString(QStringLiteral("NM_CNAB_CB"));
    c.codigoEmpresa = AsString(QStringLiteral("ST_CODEMPRESA_CB"));
    if (completa) {
        c.carteira = AsString(QStringLiteral("ST_CARTEIRA_CB"));
        c.especie = AsString(QStringLiteral("ST_ESPECIEDOC_CB"));
        c.usoDoBanco = AsString(QStringLiteral("ST_USODOBANCO_CB"));
    }
    return c;
}

bool TContaBanco::carregarContasResumo(int idEmpresa)
{
    abrirContas({QStringLiteral("SELECT ID_CONTA_CB, ST_DESCRICAO_CB, ST_CONTA_CB, ST_AGENCIABANCO_CB, "
                                "ST_BANCO_CB FROM CONTA_BANCO"),
                 QStringLiteral("WHERE ID_EMPRESA_EMP = '") + QString::number(idEmpresa) + QStringLiteral("' "),
                 QStringLiteral("and FL_DESATIVAR_CB=0"), QStringLiteral("and FL_FECHADA_CB=0"),
                 QStringLiteral("AND FL_GERARONLINE_CB=0")});
    return true;
}

bool TContaBanco::localizarConta(const QString &conta, const QString &banco, const QString &agencia)
{
    OpenSql(QStringList{QStringLiteral("SELECT ID_CONTA_CB, ST_DESCRICAO_CB, FL_USARFAIXANN_CB, DT_SALDOFINAL_CB, "
                                       "DT_SALDOINICIAL_CB, ST_DESCRICAO_CB, ST_PROXIMONN_CB"),
                        QStringLiteral("FROM CONTA_BANCO, BANCOS"),
                        QStringLiteral("WHERE ST_CONTA_CB = ") + SqlTexto::literal(conta),
                        QStringLiteral("AND CONTA_BANCO.ST_BANCO_CB = BANCOS.ST_BANCO_CB"),
                        QStringLiteral("AND CONTA_BANCO.ST_BANCO_CB = ") + SqlTexto::literal(banco),
                        QStringLiteral("AND ST_AGENCIABANCO_CB = ") + SqlTexto::literal(agencia),
                        QStringLiteral("AND DT_SALDOFINAL_CB is null")}
                .join(Crlf));
    First();
    return true;
}

bool TContaBanco::carregarBancos()
{
    try {
        OpenSql(QStringLiteral("SELECT * FROM BANCOS ORDER BY ST_BANCO_CB"));
    } catch (const KxError &) {
        return false;
    }
    return true;
}

bool TContaBanco::carregarFaixas(int idConta)
{
    OpenSql(QStringList{QStringLiteral("SELECT RECEBIMENTO_FAIXAS.*"), QStringLiteral("FROM  RECEBIMENTO_FAIXAS "),
                        QStringLiteral("WHERE  RECEBIMENTO_FAIXAS.ID_CONTA_CB=") + QString::number(idConta),
                        QStringLiteral("ORDER BY RECEBIMENTO_FAIXAS.ST_INICIOFAIXA_FX")}
                .join(Crlf));
    First();
    return true;
}

bool TContaBanco::inserirFaixa(int idConta, const QString &inicio, const QString &fim)
{
    exe(QStringList{QStringLiteral("INSERT INTO RECEBIMENTO_FAIXAS"),
                    QStringLiteral("(ID_CONTA_CB,ST_INICIOFAIXA_FX,ST_FIMFAIXA_FX)"),
                    QStringLiteral(" VALUES (") + SqlTexto::literal(QString::number(idConta)) + QLatin1Char(',')
                        + SqlTexto::literal(inicio) + QLatin1Char(',') + SqlTexto::literal(fim) + QLatin1Char(')')}
            .join(Crlf),
        2);
    return true;
}

bool TContaBanco::excluirFaixa(int idConta, qint64 idFaixa)
{
    exe(QStringList{QStringLiteral("DELETE FROM RECEBIMENTO_FAIXAS"),
                    QStringLiteral("WHERE ID_CONTA_CB=") + SqlTexto::literal(QString::number(idConta)) + QLatin1Char(' '),
                    QStringLiteral("AND ID_FAIXA_FX=") + SqlTexto::literal(QString::number(idFaixa)) + QLatin1Char(' ')}
            .join(Crlf),
        2);
    return true;
}

bool TContaBanco::gravarProximoNossoNumero(const QString &proximo, int idConta)
{
    exe(QStringList{QStringLiteral("UPDATE CONTA_BANCO"),
                    QStringLiteral("SET ST_PROXIMONN_CB =") + SqlTexto::literal(proximo) + QLatin1Char(' '),
                    QStringLiteral("WHERE ID_CONTA_CB=") + SqlTexto::literal(QString::number(idConta)) + QLatin1Char(' ')}
            .join(Crlf),
        2);
    return true;
}

bool TContaBanco::gravarProximoNossoNumeroSobre(const QString &proximo, const QString &visto, int idConta,
                                                QString *atual)
{
    static const QString armazenado = QStringLiteral("COALESCE(TRIM(ST_PROXIMONN_CB), '')");
    bool numero = false;
    const qint64 n = proximo.trimmed().toLongLong(&numero);
    QString condicao = armazenado + QStringLiteral(" = ") + SqlTexto::literal(visto.trimmed());
    if (numero)
        condicao += QStringLiteral(" OR CAST(COALESCE(NULLIF(TRIM(ST_PROXIMONN_CB), ''), '0') AS BIGINT) <= ")
                    + QString::number(n);
    const QString id = QString::number(idConta);
    if (exe(QStringList{QStringLiteral("UPDATE CONTA_BANCO"),
                        QStringLiteral("SET ST_PROXIMONN_CB =") + SqlTexto::literal(proximo) + QLatin1Char(' '),
                        QStringLiteral("WHERE ID_CONTA_CB=") + id + QStringLiteral(" AND (") + condicao
                            + QLatin1Char(')')}
                .join(Crlf),
            2)
        == 1)
        return true;
    TcustomDados leitura(conexao());
    leitura.OpenSql(QStringLiteral("SELECT ") + armazenado + QStringLiteral(" AS ATUAL FROM CONTA_BANCO WHERE ID_CONTA_CB=")
                    + id);
    if (atual)
        *atual = leitura.Eof() ? QString() : leitura.AsString(QStringLiteral("ATUAL"));
    return false;
}

bool TContaBanco::reservarNossoNumero(ConexaoDados *conexao, const QString &idConta, qint64 idCobranca,
                                      qint64 &numero)
{
    // Prepared: issuing runs it once per charge, inside the charge's transaction.
    // One statement takes the account's row, reads the next number, moves it past
    // the start of the lowest range not ended below it, writes the number taken
    // into the charge and answers it: clerks queue on the row for as short a time
    // as the engine allows. An account with no such range is left as it is and
    // answers nothing.
    // A clerk who waited for the row meets the other's committed change as a
    // conflict; read committed, the engine tries again at once, without a round
    // trip, and reads the number the other left. Past a bound, or in a snapshot
    // that cannot see the other's number, the conflict reaches the caller.
    static const QString proximoAtual =
        QStringLiteral("CAST(COALESCE(NULLIF(TRIM(C.ST_PROXIMONN_CB), ''), '0') AS BIGINT)");
    // The lowest range by number: as text "500" would sort after "1000".
    static const QString inicioDaFaixa =
        QStringLiteral("(SELECT FIRST 1 CAST(F.ST_INICIOFAIXA_FX AS BIGINT) FROM RECEBIMENTO_FAIXAS F "
                       "WHERE F.ID_CONTA_CB = C.ID_CONTA_CB AND F.ST_FIMFAIXA_FX >= %1 "
                       "ORDER BY CAST(F.ST_INICIOFAIXA_FX AS BIGINT))")
            .arg(proximoAtual);
    static const QString reserva =
        QStringLiteral("EXECUTE BLOCK (CONTA VARCHAR(20) = ?, ID BIGINT = ?) RETURNS (NUMERO BIGINT) AS "
                       "DECLARE TENTATIVA INTEGER = 0; "
                       "DECLARE ESPERA INTEGER = 1; "
                       "BEGIN "
                       "WHILE (ESPERA = 1) DO BEGIN "
                       "BEGIN "
                       "ESPERA = 0; "
                       "UPDATE CONTA_BANCO C SET C.ST_PROXIMONN_CB = MAXVALUE(%1, %2) + 1 "
                       "WHERE C.ID_CONTA_CB = :CONTA AND %2 IS NOT NULL "
                       "RETURNING CAST(NEW.ST_PROXIMONN_CB AS BIGINT) - 1 INTO :NUMERO; "
                       "WHEN GDSCODE deadlock, GDSCODE update_conflict, GDSCODE lock_conflict DO BEGIN "
                       "TENTATIVA = TENTATIVA + 1; "
                       "IF (TENTATIVA >= 100 OR RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') "
                       "THEN EXCEPTION; "
                       "ESPERA = 1; "
                       "END "
                       "END "
                       "END "
                       "IF (NUMERO IS NOT NULL) THEN "
                       "UPDATE RECEBIMENTO SET ST_DOCUMENTOEX_RECB = :NUMERO WHERE ID_RECEBIMENTO_RECB = :ID; "
                       "SUSPEND; "
                       "END")
            .arg(proximoAtual, inicioDaFaixa);
    const ResultadoSql tomado = ComandoPreparado(reserva, conexao)
                                    .consultar({ValorSql::texto(idConta.trimmed()), ValorSql::inteiro(idCobranca)});
    // a statement that changed no row still answers, with nothing in it
    const QString numeroTomado = tomado.vazio() ? QString() : tomado.texto(0, QStringLiteral("NUMERO"));
    if (numeroTomado.isEmpty())
        return false;
    numero = KxUteis::ToInt64(numeroTomado);
    return true;
}

qint64 TContaBanco::numerosDisponiveis(ConexaoDados *conexao, const QString &idConta)
{
    // Prepared: it runs inside the issuing transaction, before the first charge.
    const ValorSql conta = ValorSql::texto(idConta.trimmed());
    const ResultadoSql dados = ComandoPreparado(QStringLiteral("SELECT FL_USARFAIXANN_CB, ST_PROXIMONN_CB "
                                                               "FROM CONTA_BANCO WHERE ID_CONTA_CB = ?"),
                                                conexao)
                                   .consultar({conta});
    if (dados.vazio() || KxUteis::ToInt(dados.texto(0, QStringLiteral("FL_USARFAIXANN_CB"))) != 1)
        return -1;
    qint64 proximo = KxUteis::ToInt64(dados.texto(0, QStringLiteral("ST_PROXIMONN_CB")).trimmed());
    // ordered by number, as the reservation takes them
    const ResultadoSql lidas =
        ComandoPreparado(QStringLiteral("SELECT ST_INICIOFAIXA_FX, ST_FIMFAIXA_FX FROM RECEBIMENTO_FAIXAS "
                                        "WHERE ID_CONTA_CB = ? ORDER BY CAST(ST_INICIOFAIXA_FX AS BIGINT)"),
                         conexao)
            .consultar({conta});
    QList<QPair<qint64, qint64>> faixas;
    for (int i = 0; i < lidas.linhas(); ++i)
        faixas.append({KxUteis::ToInt64(lidas.texto(i, QStringLiteral("ST_INICIOFAIXA_FX")).trimmed()),
                       KxUteis::ToInt64(lidas.texto(i, QStringLiteral("ST_FIMFAIXA_FX")).trimmed())});
    // by start: a range that ended below the next number never serves later
    qint64 disponiveis = 0;
    for (const auto &[inicio, fim] : faixas) {
        if (fim < proximo)
            continue;
        disponiveis += fim - std::max(proximo, inicio) + 1;
        proximo = fim + 1;
    }
    return disponiveis;
}
