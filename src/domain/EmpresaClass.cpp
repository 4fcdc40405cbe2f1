/*
 * Keeps one company's record in memory and serves its register and its named settings.
 * carregarEmpresa fills the TEmpresa fields from one active EMPRESA row through the campos table,
 * and lerCampoEmpresa answers the same fields by key. Settings in EMPRESA_CONF are read, replaced
 * and deleted by name; lerConfiguracaoPropria reads one setting through lerConfiguracao on this
 * object and leaves the value on its cursor. Each operation that takes TKxParams has a ...Gp
 * companion listing the parameters it expects, and each answers through ErrorResult or
 * ReturnResult. The remaining methods pass customer codes and passwords, key ciphering and month
 * boundaries on to Principal and KxUteis.
 */
#include "EmpresaClass.h"

#include "Conversion.h"
#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <QRegularExpression>

TEmpresa *empresaGlobal = nullptr;

using OperacaoDominio::auditar;
using OperacaoDominio::param;

namespace {

// Line separator for the SQL text built here and for the list values textoDeLista rewrites.
const QString Crlf = QStringLiteral("\r\n");

// The in-memory fields read from EMPRESA columns, and the keys under which
// lerCampoEmpresa answers them.
struct CampoEmpresa
{
    // Compared with the asked key after KxUteis::LowerCaseAccents and trimming, so it is written
    // here already in that form.
    const char *chave;
    // Also added to carregarEmpresa's SELECT list, so each entry has to name an existing EMPRESA
    // column, or the whole load fails.
    const char *coluna;
    // Member written by carregarEmpresa and read by lerCampoEmpresa through this->*campo.
    QString TEmpresa::*campo;
    // Filled by the main window's company change, not by carregarEmpresa.
    bool soNaTroca = false;
};

// lerCampoEmpresa returns the first entry whose key matches. Only inscricaomunicipal is marked
// soNaTroca: its column is still selected, but carregarEmpresa leaves the field as it was.
const CampoEmpresa campos[] = {
    {"cgc", "ST_CGC_EMP", &TEmpresa::cgc},
    {"nome", "ST_NOME_EMP", &TEmpresa::nome},
    {"nomeref", "ST_NOMEREF_EMP", &TEmpresa::nomeref},
    {"email", "ST_EMAIL_EMP", &TEmpresa::email},
    {"telefone", "ST_TELEFONE_EMP", &TEmpresa::telefone},
    {"endereco", "ST_ENDERECO_EMP", &TEmpresa::endereco},
    {"complemento", "ST_COMPLEMENTO_EMP", &TEmpresa::complemento},
    {"cidade", "ST_CIDADE_EMP", &TEmpresa::cidade},
    {"estado", "ST_ESTADO_EMP", &TEmpresa::estado},
    {"cep", "ST_CEP_EMP", &TEmpresa::cep},
    {"vl_txjuros_emp", "VL_TXJUROS_EMP", &TEmpresa::juros},
    {"vl_txmulta_emp", "VL_TXMULTA_EMP", &TEmpresa::multa},
    {"inscricaomunicipal", "ST_INSCRICAO_EMP", &TEmpresa::inscricaomunicipal, true},
    {"fl_atualizacao_monetaria_emp", "FL_ATUALIZACAO_MONETARIA_EMP", &TEmpresa::atualizacaoMonetaria},
    {"st_rodape1_emp", "ST_RODAPE1_EMP", &TEmpresa::rodape1},
    {"st_rodape2_emp", "ST_RODAPE2_EMP", &TEmpresa::rodape2},
    {"st_rodape3_emp", "ST_RODAPE3_EMP", &TEmpresa::rodape3},
    {"fl_jurosatualizar_vl_base_emp", "FL_JUROSATUALIZAR_VL_BASE_EMP", &TEmpresa::jurosAtualizarBase},
    {"fl_proratadia_emp", "FL_PRORATADIA_EMP", &TEmpresa::proRataDia},
    {"fl_juroscompostos_emp", "FL_JUROSCOMPOSTOS_EMP", &TEmpresa::jurosCompostos},
    {"fl_msgjurosmulta_emp", "FL_MSGJUROSMULTA_EMP", &TEmpresa::msgJurosMulta},
    {"fl_multaatualizar_vl_base_emp", "FL_MULTAATUALIZAR_VL_BASE_EMP", &TEmpresa::multaAtualizarBase},
    {"fl_multasobrejuros_emp", "FL_MULTASOBREJUROS_EMP", &TEmpresa::multaSobreJuros},
    {"fl_diasparaatualizar_emp", "FL_DIASPARAATUALIZAR_EMP", &TEmpresa::diasParaAtualizar},
    {"vl_txdesconto_emp", "VL_TXDESCONTO_EMP", &TEmpresa::txDesconto},
    {"nm_descontoatedia_emp", "NM_DESCONTOATEDIA_EMP", &TEmpresa::descontoAteDia},
    {"fl_descontovalorfixo_emp", "FL_DESCONTOVALORFIXO_EMP", &TEmpresa::descontoValorFixo},
    {"fl_indisponibilizar_emp", "FL_INDISPONIBILIZAR_EMP", &TEmpresa::indisponibilizar},
    {"nm_txhonorario_emp", "NM_TXHONORARIO_EMP", &TEmpresa::txHonorario},
    {"st_inadimplente_emp", "ST_INADIMPLENTE_EMP", &TEmpresa::marcadorInadimplente},
    {"st_senha_emp", "ST_SENHA_EMP", &TEmpresa::senha},
    {"st_feriados_emp", "ST_FERIADOS_EMP", &TEmpresa::feriados},
};

// A string list's text: every line of the value closed by CR LF.
QString textoDeLista(const QString &valor)
{
    // Without this check an empty value would split into one empty line and come back as a lone
    // CRLF.
    if (valor.isEmpty())
        return {};
    QString texto;
    // Any of CRLF, CR or LF splits the value, and each piece is closed with CRLF; for example,
    // "a\nb" becomes "a\r\nb\r\n".
    for (const QString &linha : valor.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        texto += linha + Crlf;
    // A value that ends with its own line break gives no empty last line.
    if (valor.endsWith(QLatin1Char('\n')) || valor.endsWith(QLatin1Char('\r')))
        texto.chop(Crlf.size());
    // For example, "a\n" splits into "a" and "", becomes "a\r\n\r\n", and the chop leaves "a\r\n".
    return texto;
}

// A short date (dd/mm/yyyy) as SQL carries it; "" stays "" (null). Raises
// ConversionError for anything that is not a date.
QString dataSql(const QString &data)
{
    if (data.trimmed().isEmpty())
        return {};
    // The trimmed text is what gets converted, so surrounding spaces do not cause a
    // ConversionError.
    return KxUteis::SqlDate(Conversion::toDate(data.trimmed()));
}

QString condicaoNome(const QString &nome)
{
    // The name goes through ReplaceQuotes before SqlTexto::literal, the same way
    // gravarConfiguracao writes it, so a saved name is found with the same text.
    return QStringLiteral("WHERE ST_NOME_CONF = ") + SqlTexto::literal(KxUteis::ReplaceQuotes(nome));
}

} // namespace

TEmpresa::TEmpresa(ConexaoDados *conexao) : TKxBDados(conexao)
{
}

// True only when the first returned line starts with "id_retorno="; a KxError gives false. On
// success the caller reads ST_VALOR_CONF from the cursor that lerConfiguracao left open on this
// object.
bool TEmpresa::lerConfiguracaoPropria(const QString &nome)
{
    try {
        TKxParams p = lerConfiguracaoGp(nullptr);
        p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
        return lerConfiguracao(p.CheckParams()).value(0).startsWith(QLatin1String("id_retorno="));
    } catch (const KxError &) {
        return false;
    }
}

bool TEmpresa::carregarEmpresa(int id)
{
    // The settings are read first because each one reopens this object's cursor, which the EMPRESA
    // select below then replaces. An unreadable setting leaves its field as it was, and
    // fantasiaNoBoleto is true only for exactly "Sim" after trimming.
    if (lerConfiguracaoPropria(QStringLiteral("idPlanodeContas")))
        idPlanoContas = KxUteis::ToInt(AsString(QStringLiteral("ST_VALOR_CONF")));
    if (lerConfiguracaoPropria(QStringLiteral("fantasia.Boleto")))
        fantasiaNoBoleto = AsString(QStringLiteral("ST_VALOR_CONF")).trimmed() == QLatin1String("Sim");
    mostrarDicas = KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("Configurações"), QStringLiteral("SHOWHINT")));

    // The three columns read by name come first, then every campos column, soNaTroca entries
    // included.
    QStringList colunas{QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("FL_TIPOCOD_EMP"),
                        QStringLiteral("ST_APELIDO_EMP")};
    for (const CampoEmpresa &c : campos)
        colunas << QLatin1String(c.coluna);
    // Only an active company with this id matches; id is an int, so it goes in as a plain number.
    OpenSql(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM EMPRESA  WHERE FL_DESATIVAR_EMP=0 AND ID_EMPRESA_EMP = ")
            + QString::number(id) + QStringLiteral(" ORDER BY ID_EMPRESA_EMP"));

    // The count makes the result true only for exactly one matching row. With none, no field
    // changes and m_idEmpresa keeps its earlier value.
    int linhas = 0;
    for (; !Eof(); Next()) {
        ++linhas;
        for (const CampoEmpresa &c : campos)
            if (!c.soNaTroca)
                this->*c.campo = AsString(QLatin1String(c.coluna));
        siteSegundaVia = Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("site"));
        tipoCodigo = AsInteger(QStringLiteral("FL_TIPOCOD_EMP"));
        // Replaces any earlier list with the single stored nickname.
        apelidos = QStringList{AsString(QStringLiteral("ST_APELIDO_EMP"))};
        m_idEmpresa = id;
        // nomeref, just read from ST_NOMEREF_EMP, is rewritten so that each line ends in CRLF.
        nomeref = textoDeLista(nomeref);
    }
    return linhas == 1;
}

QString TEmpresa::lerCampoEmpresa(const QString &chave) const
{
    // An unknown key answers an empty string, the same answer an empty field gives.
    const QString procurada = KxUteis::LowerCaseAccents(chave).trimmed();
    for (const CampoEmpresa &c : campos)
        if (procurada == QLatin1String(c.chave))
            return this->*c.campo;
    return {};
}

bool TEmpresa::listarEmpresas()
{
    // Always returns true; an OpenSql failure goes to the caller, and First() leaves the cursor on
    // the first company by id.
    OpenSql(QStringLiteral("SELECT * FROM EMPRESA ") + Crlf + QStringLiteral("ORDER BY ID_EMPRESA_EMP"));
    First();
    return true;
}

bool TEmpresa::listarEmpresasAtivas()
{
    // Same as listarEmpresas but limited to companies with FL_DESATIVAR_EMP 0.
    OpenSql(QStringList{QStringLiteral("SELECT * FROM EMPRESA "), QStringLiteral("WHERE FL_DESATIVAR_EMP=0"),
                        QStringLiteral("ORDER BY ID_EMPRESA_EMP")}
                .join(Crlf));
    First();
    return true;
}

TKxParams TEmpresa::carregarDadosEmpresaGp(TDadosSeguranca *usuario)
{
    return TKxParams(
        this,
        QStringLiteral("ST_CGC_EMP;ST_NOME_EMP;ST_NOMEREF_EMP;ST_EMAIL_EMP;ST_TELEFONE_EMP;ST_ENDERECO_EMP;"
                       "ST_COMPLEMENTO_EMP;ST_CIDADE_EMP;ST_ESTADO_EMP;ST_CEP_EMP;TX_CONTATOS_EMP;"
                       "ST_INSCRICAO_EMP;TX_OBSERVACAO_EMP;ST_CONTRATO_EMP;DT_CADASTRO_EMP;FL_INDICACAO_EMP;"
                       "DT_ALTERACAO_SINCRO;FL_DESATIVAR_EMP;ID_EMPRESA_EMP;ST_MD5_EMP;ST_SEGURANCA_EMP;"
                       "ST_SENHA_EMP;ST_VERSAO_EMP;FL_PRORATADIA_EMP;FL_INDISPONIBILIZAR_EMP;"
                       "FL_AUTOINADIMPLENCIA_EMP;ST_CARTA1COB_EMP;FL_COBRAR1APOS_EMP;ST_CARTA2COB_EMP;"
                       "FL_COBRAR2APOS_EMP;FL_LIGARAPOS_EMP;ST_POSPAGAMENTO_EMP;ST_APELIDO_EMP;ST_RODAPE1_EMP;"
                       "ST_RODAPE2_EMP;ST_RODAPE3_EMP;FL_TIPOCOD_EMP;FL_CRIPT_EMP;FL_PRIVACIDADE_EMP;"
                       "ST_CNAE_EMP;VL_TXMULTA_EMP;VL_TXJUROS_EMP;FL_JUROSATUALIZAR_VL_BASE_EMP;"
                       "FL_JUROSCOMPOSTOS_EMP;FL_MSGJUROSMULTA_EMP;FL_MULTAATUALIZAR_VL_BASE_EMP;"
                       "FL_MULTASOBREJUROS_EMP;FL_ATUALIZACAO_MONETARIA_EMP;FL_DIASPARAATUALIZAR_EMP;"
                       "VL_TXDESCONTO_EMP;NM_DESCONTOATEDIA_EMP;FL_DESCONTOVALORFIXO_EMP;NM_TXHONORARIO_EMP;"
                       "ST_INADIMPLENTE_EMP"),
        usuario);
}

// The parameters are ignored. It opens every EMPRESA row on this object for the caller to read,
// and answers code 0 only when the select raises KxError.
QStringList TEmpresa::carregarDadosEmpresa(const TKxParams &)
{
    try {
        OpenSql(QStringLiteral("SELECT * FROM EMPRESA"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Não foi possível carregar a empresa."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TEmpresa::carregarEmpresaPorIdGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_EMPRESA_EMP*"), usuario);
}

QStringList TEmpresa::carregarEmpresaPorId(const TKxParams &params)
{
    try {
        // The id goes into the statement as it is: only a number may.
        const QString id = param(params, "ID_EMPRESA_EMP").trimmed();
        if (!KxUteis::IsDigitsText(id))
            throw KxError(QStringLiteral("Empresa inválida: ") + id);
        // The id reaches the statement only after passing IsDigitsText; a refused id becomes the
        // same code 0 answer as a failed select.
        OpenSql(QStringLiteral(" SELECT * FROM EMPRESA WHERE ID_EMPRESA_EMP=") + id);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Não foi possível carregar dados da empresa."));
    }
    return TKxParams::ReturnResult(-1);
}

// RDB$RELATIONS lists the database's tables, and the OR makes either of the two tables alone
// enough for true.
bool TEmpresa::baseDeDadosValida()
{
    OpenSql(QStringList{QStringLiteral("SELECT  *"), QStringLiteral("FROM RDB$RELATIONS"),
                        QStringLiteral("WHERE RDB$RELATION_NAME =") + SqlTexto::literal(QStringLiteral("EMPRESA")),
                        QStringLiteral("OR RDB$RELATION_NAME =")
                            + SqlTexto::literal(QStringLiteral("COMPO_RECEBIMENTO"))}
                .join(Crlf));
    // An open cursor with a row means at least one of the two tables is present.
    return !Eof();
}

TKxParams TEmpresa::gravarEmpresaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this,
                     QStringLiteral("TIPO*;ST_NOME_EMP*(80);ST_CGC_EMP*(14);ST_NOMEREF_EMP*(80);ST_INSCRICAO_EMP;"
                                    "ST_CNAE_EMP;ST_ENDERECO_EMP*(80);ST_COMPLEMENTO_EMP;FL_INDISPONIBILIZAR_EMP;"
                                    "ST_CEP_EMP;ST_CIDADE_EMP*(40);ST_ESTADO_EMP*;ST_TELEFONE_EMP;ST_EMAIL_EMP;"
                                    "ST_SEGURANCA_EMP;DT_ALTERACAO_SINCRO;ST_CONTRATO_EMP;ST_APELIDO_EMP;"
                                    "DT_CADASTRO_EMP;FL_INDICACAO_EMP;ID_EMPRESA_EMP;FL_CRIPT_EMP"),
                     usuario);
}

QStringList TEmpresa::gravarEmpresa(const TKxParams &params)
{
    const QString nomeRef = param(params, "ST_NOMEREF_EMP");
    try {
        // Dates first: one that is not a date writes nothing.
        const QString alteracao = dataSql(param(params, "DT_ALTERACAO_SINCRO"));
        // TIPO "0" inserts; any other value updates.
        const bool insercao = param(params, "TIPO") == QLatin1String("0");
        // The registration date is parsed only for an insert, so a bad DT_CADASTRO_EMP blocks an
        // insert but not an update.
        const QString cadastro = insercao ? dataSql(param(params, "DT_CADASTRO_EMP")) : QString();

        // What the register typed (names, address, contacts) is kept exactly,
        // apostrophes too.
        auto texto = [&](const char *coluna) { AddTextField(QLatin1String(coluna), param(params, coluna)); };
        ClearFilter();
        BeginFields();
        for (const char *coluna : {"ST_NOMEREF_EMP", "ST_INSCRICAO_EMP", "ST_CNAE_EMP", "ST_ENDERECO_EMP",
                                   "ST_COMPLEMENTO_EMP", "ST_CEP_EMP", "ST_CIDADE_EMP", "ST_ESTADO_EMP",
                                   "ST_TELEFONE_EMP", "ST_EMAIL_EMP"})
            texto(coluna);
        // These two go through AddField rather than AddTextField, unlike the typed register text.
        AddField(QStringLiteral("ST_SEGURANCA_EMP"), param(params, "ST_SEGURANCA_EMP"));
        AddField(QStringLiteral("DT_ALTERACAO_SINCRO"), alteracao);
        // Name, ST_CGC_EMP (digits only), contract, nickname, registration date, indication flag
        // and id are written only on insert; an update leaves them as stored.
        if (insercao) {
            texto("ST_NOME_EMP");
            AddField(QStringLiteral("ST_CGC_EMP"), KxUteis::OnlyDigits(param(params, "ST_CGC_EMP")));
            texto("ST_CONTRATO_EMP");
            texto("ST_APELIDO_EMP");
            AddField(QStringLiteral("DT_CADASTRO_EMP"), cadastro);
            AddField(QStringLiteral("FL_INDICACAO_EMP"), param(params, "FL_INDICACAO_EMP"));
            AddField(QStringLiteral("ID_EMPRESA_EMP"), param(params, "ID_EMPRESA_EMP"));
            InsertFields(QStringLiteral("EMPRESA"));
            auditar(params, QStringLiteral("Empresa ") + nomeRef + QStringLiteral(" cadastrada."));
        } else {
            // The condition matches every company row except one with id 0.
            UpdateFields(QStringLiteral("EMPRESA"), QStringLiteral("ID_EMPRESA_EMP <>'0'"));
            auditar(params, QStringLiteral("Cadastro da empresa \"") + nomeRef + QStringLiteral("\" alterado."));
        }
    } catch (const KxError &) {
        // nomeRef was read before the try so both audit texts can use it; once a KxError is caught
        // here, only code 0 is returned.
        return TKxParams::ErrorResult(0, QStringLiteral("Erro ao salvar dados da empresa."));
    }
    return TKxParams::ReturnResult(-1);
}

void TEmpresa::gravarCampoEmpresa(const QString &tipo, const QString &valor, const QString &coluna)
{
    // The column name goes into the statement unquoted, so it must pass SqlTexto::identificador;
    // the value is always quoted by SqlTexto::literal.
    if (!SqlTexto::identificador(coluna))
        throw ErroDados(QStringLiteral("Coluna inválida: ") + coluna);
    // The type word picks the written form: "sim_ou_não" writes BoolToInt of ToBool's reading,
    // "moeda" writes ToSqlDecimal's form, and the other listed words write the value unchanged.
    // Any other word writes nothing and returns without an error.
    const QString palavra = KxUteis::LowerCaseAccents(tipo);
    QString escrito;
    if (palavra == QStringLiteral("sim_ou_não"))
        escrito = QString::number(KxUteis::BoolToInt(KxUteis::ToBool(valor)));
    else if (palavra == QLatin1String("moeda"))
        escrito = KxUteis::ToSqlDecimal(valor);
    else if (palavra == QLatin1String("password") || palavra == QStringLiteral("alfanumérico")
             || palavra == QLatin1String("inteiro") || palavra == QLatin1String("currency")
             || palavra == QLatin1String("data"))
        escrito = valor;
    else
        return;
    // A separate TKxBDados on the same connection does the write, so this object's open cursor is
    // left as it is.
    TKxBDados dados(conexao());
    // No condition: the database holds one company.
    dados.ExecSimple(QStringLiteral("UPDATE EMPRESA SET ") + coluna + QLatin1Char('=') + SqlTexto::literal(escrito));
}

TKxParams TEmpresa::lerConfiguracaoGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_CONF*"), usuario);
}

QStringList TEmpresa::lerConfiguracao(const TKxParams &params)
{
    const QString nome = param(params, "ST_NOME_CONF");
    // The params' owner is used when there is one, otherwise this object; lerConfiguracaoPropria
    // relies on the value staying on that object's cursor.
    TKxBDados *dados = params.owner() ? params.owner() : this;
    try {
        dados->OpenSql(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF ") + Crlf + condicaoNome(nome));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Impossível carregar'") + nome + QLatin1Char('\''));
    }
    // An unknown name is not an error: it answers ReturnResult(-1) followed by "Conf=" with
    // nothing after it.
    QStringList resultado = TKxParams::ReturnResult(-1);
    resultado << QStringLiteral("Conf=") + (dados->Eof() ? QString() : dados->AsString(QStringLiteral("ST_VALOR_CONF")));
    return resultado;
}

TKxParams TEmpresa::gravarConfiguracaoGp()
{
    return TKxParams(this, QStringLiteral("ST_NOME_CONF*;ST_VALOR_CONF*"), nullptr);
}

QStringList TEmpresa::gravarConfiguracao(const TKxParams &params)
{
    const QString nome = param(params, "ST_NOME_CONF");
    // The value goes through ReplaceQuotes and then SqlTexto::literal, as the name does.
    const QString valor = KxUteis::ReplaceQuotes(param(params, "ST_VALOR_CONF"));
    // The name is kept as lerConfiguracao looks for it.
    const QString nomeSql = SqlTexto::literal(KxUteis::ReplaceQuotes(nome));
    TKxBDados *dados = params.owner() ? params.owner() : this;
    try {
        // The old value goes only when the new one is in: a refused insert must
        // not leave the setting (the month's closing date among them) without one.
        TransacaoDados transacao(dados->conexao());
        // Both the DELETE and the INSERT are tied to ID_EMPRESA_EMP 1, while lerConfiguracao and
        // excluirConfiguracao match by name alone.
        dados->ExecSql(QStringList{QStringLiteral("DELETE FROM EMPRESA_CONF"), QStringLiteral("WHERE ST_NOME_CONF=") + nomeSql,
                                   QStringLiteral("AND ID_EMPRESA_EMP=1")}
                           .join(Crlf));
        dados->ExecSql(QStringList{QStringLiteral("INSERT INTO EMPRESA_CONF"),
                                   QStringLiteral("(ST_NOME_CONF, ST_VALOR_CONF, ID_EMPRESA_EMP) VALUES"),
                                   QLatin1Char('(') + nomeSql + QLatin1Char(',') + SqlTexto::literal(valor)
                                       + QStringLiteral(",1)")}
                           .join(Crlf));
        transacao.commit();
    } catch (const KxError &) {
        return TKxParams::ErrorResult(0, QStringLiteral("Impossível cadastrar ") + nome);
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TEmpresa::excluirConfiguracaoGp()
{
    return TKxParams(this, QStringLiteral("ST_NOME_CONF*"), nullptr);
}

QStringList TEmpresa::excluirConfiguracao(const TKxParams &params)
{
    const QString nome = param(params, "ST_NOME_CONF");
    TKxBDados *dados = params.owner() ? params.owner() : this;
    try {
        // Removes every row with this name, whatever its ID_EMPRESA_EMP. Its error code is 1,
        // where the other operations in this file use 0.
        dados->exe(QStringLiteral("DELETE FROM EMPRESA_CONF") + Crlf + condicaoNome(nome));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(1, QStringLiteral("Impossível apagar esta configuração. '") + nome
                                             + QLatin1Char('\''));
    }
    return TKxParams::ReturnResult(-1);
}

QString TEmpresa::codigoSacado(const QString &id, const QString &identificador, int tipo)
{
    return Principal::codigoSacado(id, identificador, tipo);
}

int TEmpresa::lerTipoCodigo()
{
    // Reopens this object's cursor and reads FL_TIPOCOD_EMP from whichever row the unfiltered
    // select returns first.
    OpenSql(QStringLiteral("SELECT * FROM EMPRESA"));
    return AsInteger(QStringLiteral("FL_TIPOCOD_EMP"));
}

QString TEmpresa::loginSacadoHP(const QString &id, const QString &identificador)
{
    return codigoSacado(id, identificador, lerTipoCodigo());
}

QString TEmpresa::senhaSacado(const QString &id, const QString &identificador, int tipo)
{
    // The key is the session company's first security key; it is empty when there is no session or
    // no company.
    const TEmpresa *empresaSessao = globalInfo ? globalInfo->empresa() : nullptr;
    const QString chave = empresaSessao ? empresaSessao->chavesSeguranca.value(0) : QString();
    // A tipo outside 0 to 2 gives an empty password before Principal is called.
    if (tipo < 0 || tipo > 2)
        return {};
    return Principal::senhaSacado(codigoSacado(id, identificador, tipo), chave);
}

QString TEmpresa::senhaSacadoHP(const QString &id, const QString &identificador)
{
    return senhaSacado(id, identificador, lerTipoCodigo());
}

QString TEmpresa::decifrarChaveSeguranca(const QString &armazenada, bool cifrada)
{
    // Deciphering and ciphering both use Principal's company phrase, and cifrada passes through
    // unchanged.
    return Principal::decifrarCampoEmpresa(armazenada, Principal::fraseSecretaEmpresa(), cifrada);
}

QString TEmpresa::cifrarChaveSeguranca(const QString &chave, bool cifrada)
{
    return Principal::cifrarCampoEmpresa(chave, Principal::fraseSecretaEmpresa(), cifrada);
}

QDate TEmpresa::primeiroDiaMesAno(quint16 mes, quint16 ano)
{
    return KxUteis::FirstDayOfMonth(mes, ano);
}

QDate TEmpresa::primeiroDiaMes(const QDate &data)
{
    // Only the month and year of data are used; the day is dropped.
    return primeiroDiaMesAno(quint16(data.month()), quint16(data.year()));
}

QDateTime TEmpresa::ultimoDiaMesAno(quint16 mes, quint16 ano)
{
    // Gives a moment rather than a date, unlike the first-day pair, so the month's end comes with
    // a time.
    return KxUteis::LastMomentOfMonth(mes, ano);
}

QDateTime TEmpresa::ultimoDiaMes(const QDate &data)
{
    return ultimoDiaMesAno(quint16(data.month()), quint16(data.year()));
}
