#include "ModeloTextoClass.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PlanilhaClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"
#include "kxxml.h"

#include <QRegularExpression>

#include <memory>

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString Separador = QStringLiteral("       ---------------------------------      =1");

// Built by the first model object, for the whole process: the customer query's
// data object, the sheet of the additional fields and its column names and ids.
struct CacheModelos
{
    std::unique_ptr<TcustomDados> dados;
    std::unique_ptr<TPlanilha> planilha;
    QStringList nomes;
    QList<int> ids;
    QString idsTexto;
};

CacheModelos &cache()
{
    // Never destroyed: its query objects must not outlive the connection at exit.
    static CacheModelos *c = new CacheModelos;
    return *c;
}

// 15 de Março de 2024
QString hojePorExtenso()
{
    const QDate hoje = Clock::today();
    return KxUteis::CapitalizeWords(QStringLiteral("%1 de %2 de %3")
                                        .arg(hoje.toString(QStringLiteral("dd")),
                                             KxUteis::MonthName(hoje.month(), false),
                                             hoje.toString(QStringLiteral("yyyy"))));
}

QPair<QString, QString> nomeValor(const QString &linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return {linha, QString()};
    return {linha.left(igual), linha.mid(igual + 1)};
}

// One variable for the document library; a failure leaves the next line to follow.
void passarVariavel(const QString &nome, const QString &valor)
{
    try {
        kxxml::SetVar(nome, KxUteis::UnescapeTokens(valor));
    } catch (const std::exception &) {
    }
}

} // namespace

// Builds the cache when it is absent or was made on another connection.
static CacheModelos &cacheEm(ConexaoDados *conexao)
{
    CacheModelos &c = cache();
    if (c.dados && c.dados->conexao() == conexao)
        return c;
    auto planilha = std::make_unique<TPlanilha>(conexao);
    planilha->listarColunasPorIds(QStringLiteral("1"), QString());
    QStringList nomes, ids;
    QList<int> idsColunas;
    for (; !planilha->Eof(); planilha->Next()) {
        nomes << planilha->AsString(QStringLiteral("ST_NOME_PLC")).trimmed();
        idsColunas << planilha->AsInteger(QStringLiteral("ID_COLUNA_PLC"));
        ids << QString::number(idsColunas.last());
    }
    c.planilha = std::move(planilha);
    c.nomes = nomes;
    c.ids = idsColunas;
    c.idsTexto = ids.join(QLatin1Char(','));
    c.dados = std::make_unique<TcustomDados>(conexao);
    return c;
}

TModeloTexto::TModeloTexto(ConexaoDados *conexao)
    : TKxBDados(conexao)
{
    cacheEm(this->conexao());
}

void TModeloTexto::reiniciarCache()
{
    CacheModelos &c = cache();
    c.dados.reset();
    c.planilha.reset();
    c.nomes.clear();
    c.ids.clear();
    c.idsTexto.clear();
}

QStringList TModeloTexto::variaveisSacado(int idSacado)
{
    // Rebuilt here too when it was dropped while this object lived.
    CacheModelos &c = cacheEm(conexao());
    TcustomDados &d = *c.dados;
    if (idSacado == 0) {
        d.OpenSql(QStringLiteral("SELECT MAX(id_sacado_sac) as maxid FROM SACADO"));
        idSacado = d.AsInteger(QStringLiteral("maxid"));
    }
    d.OpenSql(QStringLiteral("SELECT * FROM SACADO, EMPRESA WHERE SACADO.ID_SACADO_SAC =  ")
              + QString::number(idSacado));

    const QDateTime agora = Clock::now();
    const QDate hoje = agora.date();
    const TUsuario *usuario = globalInfo ? globalInfo->usuario() : nullptr;
    QStringList v = {QStringLiteral("hoje=") + hoje.toString(QStringLiteral("dd/MM/yyyy")),
                     QStringLiteral("hojeex=") + hojePorExtenso(),
                     QStringLiteral("dia=") + hoje.toString(QStringLiteral("dd")),
                     QStringLiteral("mes=") + KxUteis::MonthName(hoje.month(), false),
                     QStringLiteral("ano=") + hoje.toString(QStringLiteral("yyyy")),
                     QStringLiteral("hora=") + agora.time().toString(QStringLiteral("hh:mm")),
                     Separador,
                     QStringLiteral("usuario.sistema=") + (usuario ? usuario->usuario().trimmed() : QString()),
                     Separador};

    const QString site = empresaGlobal ? empresaGlobal->siteSegundaVia
                                       : Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("site"));
    for (; !d.Eof(); d.Next()) {
        auto col = [&](const char *nome) { return d.AsString(QLatin1String(nome)); };
        const QString numero = col("ST_NUMERO_SAC");
        const QString id = col("ID_SACADO_SAC");
        const QString identificador = col("ST_SINCRO_SAC");
        TEmpresa empresa(conexao());
        v << QStringLiteral("sacado=") + col("ST_NOME_SAC")
          << QStringLiteral("sacado.fantasia=") + col("ST_NOMEREF_SAC")
          << QStringLiteral("sacado.endereco=") + col("ST_ENDERECO_SAC")
                 + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero)
          << QStringLiteral("sacado.bairro=") + col("ST_COMPLEMENTO_SAC")
          << QStringLiteral("sacado.cidade=") + col("ST_CIDADE_SAC")
          << QStringLiteral("sacado.estado=") + col("ST_ESTADO_SAC")
          << QStringLiteral("sacado.CEP=") + col("ST_CEP_SAC")
          << QStringLiteral("sacado.CNPJ/RG=") + col("ST_CGC_SAC")
          << QStringLiteral("sacado.email=") + col("ST_EMAIL_SAC")
          << QStringLiteral("sacado.telefone=") + col("ST_TELEFONE_SAC") << Separador
          << QStringLiteral("sacado.Login=") + empresa.loginSacadoHP(id, identificador)
          << QStringLiteral("sacado.Senha=") + empresa.senhaSacadoHP(id, identificador)
          << QStringLiteral("sacado.numero=") + numero
          << QStringLiteral("sacado.inscricao=") + col("ST_INSCRICAO_SAC")
          << QStringLiteral("sacado.diavencimento=") + col("ST_DIAVENCIMENTO_SAC")
          << QStringLiteral("sacado.idsacado=") + id << QStringLiteral("sacado.identificador=") + identificador
          << QStringLiteral("sacado.sacador=") + col("ST_SACADORNOME_SAC")
          << QStringLiteral("sacado.sacadorCNPJ=") + col("ST_SACADORCGC_SAC") << QStringLiteral("site=") + site
          << Separador << QStringLiteral("cedente.nome=") + col("ST_NOME_EMP")
          << QStringLiteral("cedente.telefone=") + col("ST_TELEFONE_EMP")
          << QStringLiteral("cedente.endereco=") + col("ST_ENDERECO_EMP")
          << QStringLiteral("cedente.bairro=") + col("ST_COMPLEMENTO_EMP")
          << QStringLiteral("cedente.cidade=") + col("ST_CIDADE_EMP")
          << QStringLiteral("cedente.estado=") + col("ST_ESTADO_EMP")
          << QStringLiteral("cedente.CEP=") + col("ST_CEP_EMP") << QStringLiteral("cedente.CNPJ=") + col("ST_CGC_EMP");
    }

    if (c.nomes.isEmpty())
        return v;
    v << Separador;
    TPlanilha &p = *c.planilha;
    if (!p.listarValoresRegistro(idSacado, 1, c.idsTexto))
        return v;
    // Names and values both come in ascending column id; a field without a stored
    // value gets a single blank. Matching by id keeps two fields of the same name apart.
    for (qsizetype i = 0; i < c.nomes.size(); ++i) {
        while (!p.Eof() && p.AsInteger(QStringLiteral("ID_COLUNA_PLC")) < c.ids.at(i))
            p.Next();
        QString valor = QStringLiteral(" ");
        if (!p.Eof() && p.AsInteger(QStringLiteral("ID_COLUNA_PLC")) == c.ids.at(i)) {
            const QString lido = p.AsString(QStringLiteral("ST_VALOR_PLD")).trimmed();
            if (!lido.isEmpty())
                valor = lido;
            p.Next();
        }
        v << QStringLiteral("adicional.") + c.nomes.at(i) + QLatin1Char('=') + valor;
    }
    return v;
}

// Models -------------------------------------------------------------------------

int TModeloTexto::inserirModelo(const QString &nome, const QString &titulo, const QString &subtitulo,
                                const QString &texto)
{
    CloseQuery();
    BeginFields();
    AddTextField(QStringLiteral("ST_NOME_MOD"), nome.trimmed());
    AddTextField(QStringLiteral("ST_TITULO_MOD"), titulo);
    AddBlobField(QStringLiteral("ST_TEXTO_MOD"), texto);
    AddTextField(QStringLiteral("ST_SUBTITULO_MOD"), subtitulo);
    return KxUteis::ToInt(InsertFieldsReturning(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD")));
}

int TModeloTexto::clonarModelo(int idModelo, bool padrao)
{
    OpenSql((padrao ? QStringLiteral("SELECT * FROM MODELOS_PADRAO WHERE ID_MODELO_MOD = ")
                    : QStringLiteral("SELECT * FROM MODELOS WHERE ID_MODELO_MOD = "))
            + QString::number(idModelo));
    // No such model: no empty copy.
    if (Eof())
        return 0;
    const TDadosModelo m = dadosDaLinha(QString(), QString());
    return inserirModelo(m.nome, m.titulo, m.subtitulo, m.texto);
}

QString TModeloTexto::abrirListagem(const QStringList &linhas)
{
    m_sql = linhas;
    const QString sql = m_sql.join(Crlf);
    OpenSql(sql);
    return sql;
}

// "AND " + the pending filter conditions, or nothing; kept as the last filter.
static QString condicaoDoFiltro(const TcustomDados &dados, QString &filtro)
{
    const QString texto = dados.FilterText().trimmed();
    if (texto.isEmpty())
        return QString();
    filtro = texto;
    return QStringLiteral("AND ") + texto;
}

// The user (modelos) or default (modelos_padrao) models with their applications.
static QStringList listagemDeModelos(const QString &tabela, int idModelo, const QString &filtro)
{
    QStringList l = {QStringLiteral("select %1.*, st_aplicacao_moa").arg(tabela), QStringLiteral("from ") + tabela,
                     QStringLiteral("     left join modelos_aplicacao on %1.id_modelo_mod = "
                                    "modelos_aplicacao.id_modelo_mod")
                         .arg(tabela),
                     QStringLiteral("where 1=1")};
    if (idModelo != 0)
        l << QStringLiteral("AND %1.ID_MODELO_MOD = ").arg(tabela) + QString::number(idModelo);
    if (!filtro.isEmpty())
        l << filtro;
    return l;
}

bool TModeloTexto::listarModelos(int idModelo)
{
    abrirListagem(listagemDeModelos(QStringLiteral("modelos"), idModelo, condicaoDoFiltro(*this, m_filtro)));
    return true;
}

bool TModeloTexto::listarModelosPadrao(int idModelo)
{
    abrirListagem(listagemDeModelos(QStringLiteral("modelos_padrao"), idModelo, condicaoDoFiltro(*this, m_filtro)));
    return true;
}

bool TModeloTexto::listarModelosAplicacao(const QString &aplicacao)
{
    abrirListagem({QStringLiteral("select modelos.*, st_aplicacao_moa"), QStringLiteral("from modelos "),
                   QStringLiteral("     left join modelos_aplicacao on modelos.id_modelo_mod = "
                                  "modelos_aplicacao.id_modelo_mod"),
                   QStringLiteral("where st_aplicacao_moa = ") + SqlTexto::literal(aplicacao)});
    return true;
}

void TModeloTexto::listarTodosModelos()
{
    const QString filtro = condicaoDoFiltro(*this, m_filtro);
    QStringList l = {QStringLiteral("SELECT MODELOS.ID_MODELO_MOD, ST_NOME_MOD, ST_TITULO_MOD, ST_SUBTITULO_MOD,"),
                     QStringLiteral("ST_TEXTO_MOD, ST_APLICACAO_MOA, CAST(0 AS INTEGER) AS TIPO"),
                     QStringLiteral("from MODELOS"),
                     QStringLiteral("     left join modelos_aplicacao on (modelos.id_modelo_mod = "
                                    "modelos_aplicacao.id_modelo_mod)"),
                     QStringLiteral("where 1=1")};
    if (!filtro.isEmpty())
        l << filtro;
    l << QStringLiteral("UNION")
      << QStringLiteral("SELECT MODELOS_PADRAO.id_modelo_mod, ST_NOME_MOD ,ST_TITULO_MOD, ST_SUBTITULO_MOD,")
      << QStringLiteral("ST_TEXTO_MOD, ST_APLICACAO_MOA, CAST(1 AS INTEGER) AS TIPO") << QStringLiteral("FROM MODELOS_PADRAO")
      << QStringLiteral("     left join modelos_aplicacao on (MODELOS_PADRAO.id_modelo_mod = "
                        "modelos_aplicacao.id_modelo_mod)")
      << QStringLiteral("where 1=1");
    if (!filtro.isEmpty())
        l << filtro;
    abrirListagem(l);
    m_sql.clear();
}

TDadosModelo TModeloTexto::dadosDaLinha(const QString &aplicacaoColuna, const QString &status)
{
    TDadosModelo m;
    m.id = AsInteger(QStringLiteral("ID_MODELO_MOD"));
    m.nome = AsString(QStringLiteral("ST_NOME_MOD"));
    m.titulo = AsString(QStringLiteral("ST_TITULO_MOD"));
    m.subtitulo = AsString(QStringLiteral("ST_SUBTITULO_MOD"));
    m.texto = AsString(QStringLiteral("ST_TEXTO_MOD"));
    if (!aplicacaoColuna.isEmpty())
        m.aplicacao = AsString(aplicacaoColuna);
    m.status = status;
    return m;
}

TDadosModelo TModeloTexto::modeloPorAplicacao(const QString &aplicacao)
{
    listarModelosAplicacao(aplicacao);
    if (!Eof() && AsInteger(QStringLiteral("ID_MODELO_MOD")) != 0)
        return dadosDaLinha(QStringLiteral("st_aplicacao_moa"), QStringLiteral("0"));
    OpenSql(QStringLiteral("SELECT * FROM MODELOS_PADRAO WHERE ST_APLICACAO_MOP = ") + SqlTexto::literal(aplicacao));
    if (!Eof())
        return dadosDaLinha(QStringLiteral("ST_APLICACAO_MOP"), QStringLiteral("1"));
    TDadosModelo nenhum;
    nenhum.status = QStringLiteral("Aplicação \"") + aplicacao + QStringLiteral("\" invalida. Contate o suporte.");
    return nenhum;
}

TDadosModelo TModeloTexto::carregarModelo(int idModelo, const QString &tipo)
{
    const QString naoEncontrado = QStringLiteral("Modelo não encontrado. Contate o suporte.");
    TDadosModelo m;
    if (idModelo == 0) {
        m.status = naoEncontrado;
        return m;
    }
    if (tipo == QLatin1String("x")) {
        listarModelosPadrao(idModelo);
        m = dadosDaLinha(QStringLiteral("ST_APLICACAO_MOP"), QStringLiteral("0"));
    } else {
        listarModelos(idModelo);
        m = dadosDaLinha(QStringLiteral("st_aplicacao_moa"), QStringLiteral("1"));
    }
    // A model that is not there says so, as an id of 0 does.
    if (m.id == 0)
        m.status = naoEncontrado;
    return m;
}

QString TModeloTexto::textoModelo(int idModelo, bool padrao)
{
    if (idModelo == 0)
        return QString();
    OpenSql((padrao ? QStringLiteral("SELECT * FROM MODELOS_PADRAO") : QStringLiteral("SELECT ST_TEXTO_MOD FROM MODELOS"))
            + Crlf + QStringLiteral("WHERE ID_MODELO_MOD = ") + QString::number(idModelo));
    return AsString(QStringLiteral("ST_TEXTO_MOD"));
}

bool TModeloTexto::gravarCampoModelo(int idModelo, const QString &coluna, const QString &valor)
{
    CloseQuery();
    BeginFields();
    if (coluna.compare(QLatin1String("ST_TEXTO_MOD"), Qt::CaseInsensitive) == 0)
        AddBlobField(coluna, valor);
    else
        AddTextField(coluna, valor);
    UpdateFields(QStringLiteral("MODELOS"), QStringLiteral("ID_MODELO_MOD= ") + QString::number(idModelo));
    CloseQuery();
    return true;
}

void TModeloTexto::definirAplicacao(const QString &aplicacao, int idModelo)
{
    const QString nome = SqlTexto::literal(aplicacao.trimmed());
    // An application without a row changes nothing, not even the model's old link.
    OpenSql(QStringLiteral("SELECT * FROM MODELOS_APLICACAO WHERE ST_APLICACAO_MOA = ") + nome);
    if (Eof())
        return;
    OpenSql(QStringLiteral("SELECT * FROM MODELOS_APLICACAO WHERE ID_MODELO_MOD = ") + QString::number(idModelo));
    if (!Eof())
        ExecSql(QStringLiteral("UPDATE MODELOS_APLICACAO SET ID_MODELO_MOD = NULL WHERE ST_APLICACAO_MOA = ")
                + SqlTexto::literal(AsString(QStringLiteral("ST_APLICACAO_MOA")).trimmed()));
    ExecSql(QStringLiteral("UPDATE MODELOS_APLICACAO SET ID_MODELO_MOD = ") + QString::number(idModelo)
            + QStringLiteral(" WHERE ST_APLICACAO_MOA = ") + nome);
}

void TModeloTexto::liberarAplicacao(int idModelo)
{
    ExecSql(QStringLiteral("UPDATE MODELOS_APLICACAO SET ID_MODELO_MOD = NULL WHERE ID_MODELO_MOD = ")
            + QString::number(idModelo));
}

// Letters ------------------------------------------------------------------------

void TModeloTexto::editarTexto(int idModelo, bool gravar, const QString &textoInicial, const QStringList *extras,
                               QString &texto)
{
    const QString inicial = idModelo != 0 ? textoModelo(idModelo, false) : textoInicial;
    QStringList variaveis = extras ? *extras : QStringList();
    variaveis += variaveisSacado(0);
    texto = kxxml::RTFEditor(inicial, variaveis.join(Crlf));
    if (gravar && idModelo != 0)
        gravarCampoModelo(idModelo, QStringLiteral("ST_TEXTO_MOD"), texto);
}

namespace {

// The notices print the customer's overdue statement, as does any model that
// names one of its variables.
bool levaExtrato(const TDadosModelo &modelo)
{
    static const QStringList notificacoes{QStringLiteral("1ª Notificação"), QStringLiteral("2ª Notificação"),
                                          QStringLiteral("3ª Notificação"), TModeloTexto::CartaInadimplencia};
    for (const QString &a : notificacoes)
        if (modelo.aplicacao.compare(a, Qt::CaseInsensitive) == 0)
            return true;
    static const QRegularExpression nomes(QStringLiteral("%(extrato[^%]*|pendencia|cobrancas?)%"),
                                          QRegularExpression::CaseInsensitiveOption);
    return nomes.match(KxUteis::HexRtfToText(modelo.texto)).hasMatch();
}

// The names the standard models use for customer and company data.
QStringList variaveisDosModelos(const QStringList &doSacado)
{
    const auto valor = [&doSacado](const char *nome) {
        return Principal::valorDaLista(QLatin1String(nome), doSacado);
    };
    return {QStringLiteral("cidade=") + valor("cedente.cidade"), QStringLiteral("login=") + valor("sacado.Login"),
            QStringLiteral("codigo=") + valor("sacado.Login"), QStringLiteral("senha=") + valor("sacado.Senha")};
}

} // namespace

// The statement lines and the names the standard models use for them.
static QStringList variaveisDoExtrato(ConexaoDados *conexao, int idSacado)
{
    QStringList extrato = TCobranca(conexao).extratoInadimplencia(idSacado);
    extrato << QStringLiteral("cobrancas=") + Principal::valorDaLista(QStringLiteral("extrato"), extrato);
    return extrato;
}

QStringList TModeloTexto::variaveisCarta(int idSacado, const TDadosModelo &modelo)
{
    QStringList lista = variaveisSacado(idSacado);
    lista += variaveisDosModelos(lista);
    if (levaExtrato(modelo)) {
        lista += variaveisDoExtrato(conexao(), idSacado);
        lista << QStringLiteral("extrato.vencimentos=") + Principal::valorDaLista(QStringLiteral("vencimento"), lista);
    }
    return lista;
}

QStringList TModeloTexto::variaveisDaCarta(int idSacado, const TDadosModelo &modelo, const QStringList *extras)
{
    // The caller's variables come before the statement, as they always did.
    QStringList lista = variaveisSacado(idSacado);
    lista += variaveisDosModelos(lista);
    if (extras)
        lista += *extras;
    if (levaExtrato(modelo))
        lista += variaveisDoExtrato(conexao(), idSacado);
    lista << QStringLiteral("contato=1") << QStringLiteral("telefone=1")
          << QStringLiteral("extrato.vencimentos=") + Principal::valorDaLista(QStringLiteral("vencimento"), lista);
    const bool trocarContato = modelo.aplicacao == CartaInadimplencia || modelo.aplicacao.isEmpty();
    QStringList carta;
    for (const QString &linha : std::as_const(lista)) {
        const auto [nome, valor] = nomeValor(linha);
        // The dates go as "extrato.vencimentos": a letter never gets "vencimento".
        if (nome == QLatin1String("vencimento"))
            continue;
        if (trocarContato && nome.compare(QLatin1String("contato"), Qt::CaseInsensitive) == 0)
            carta << nome + QLatin1Char('=') + Principal::valorDaLista(QStringLiteral("sacado"), lista);
        else if (trocarContato && nome.compare(QLatin1String("telefone"), Qt::CaseInsensitive) == 0)
            carta << nome + QLatin1Char('=') + Principal::valorDaLista(QStringLiteral("cedente.telefone"), lista);
        else
            carta << linha;
    }
    return carta;
}

QString TModeloTexto::textoDaCarta(const TDadosModelo &modelo)
{
    QString carta = KxUteis::HexRtfCourierFont(
        KxUteis::HexRtfCourierFont(modelo.texto, QStringLiteral("%composicao%")), QStringLiteral("%extrato%"));
    if (modelo.aplicacao == CartaInadimplencia)
        carta = KxUteis::BytesToHex(KxUteis::HexToBytes(carta).replace("%vencimento%", "%extrato.vencimentos%"));
    return carta;
}

QString TModeloTexto::mesclarCarta(const QString &carta, const QStringList &variaveis)
{
    // Each value as the document library gets it; the text itself stays as typed.
    QStringList valores;
    for (const QString &linha : variaveis) {
        const auto [nome, valor] = nomeValor(linha);
        valores << nome + QLatin1Char('=') + KxUteis::UnescapeTokens(valor);
    }
    return KxUteis::HexRtfToText(KxUteis::MergeHexRtf(carta, valores));
}

std::optional<QString> TModeloTexto::gerarCartas(const TDadosModelo &modelo, const QString &idsSacados,
                                                 const QStringList *extras, bool definirVariaveis, int layout,
                                                 int frenteVerso, bool cartaUnica, QMap<QString, QString> *cartas)
{
    if (cartas)
        cartas->clear();
    KxUteis::DeleteFilesInFolder(Paths::resolve(QStringLiteral("relatorios\\temp\\")));
    TModeloTexto variaveis(conexao());
    if (modelo.id == 0)
        return std::nullopt;

    const QString carta = textoDaCarta(modelo);
    // The lines handed to the library for the last letter: the answer is merged with them.
    QStringList ultima;
    const auto mesclada = [&carta](const QStringList &linhas) { return mesclarCarta(carta, linhas); };
    QMap<QString, QString> feitas;
    try {
        kxxml::Nova(layout == 0 ? 23 : 26, 1, Paths::resolve(QStringLiteral("logo.png")));
        kxxml::SetGlobalVar(QStringLiteral("logoretangular"),
                            Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")));
        kxxml::SetGlobalVar(QStringLiteral("fonte_fixa"), QStringLiteral("1"));
        kxxml::SetGlobalVar(QStringLiteral("remetente"), Principal::enderecoEmpresa());
        kxxml::SetGlobalVar(QStringLiteral("titulo"), modelo.titulo);
        kxxml::SetGlobalVar(QStringLiteral("subtitulo"), modelo.subtitulo.isEmpty() ? hojePorExtenso() : modelo.subtitulo);
        kxxml::SetGlobalVar(QStringLiteral("bins"), QStringLiteral("texto,"));
        kxxml::SetGlobalVar(QStringLiteral("parse"), QStringLiteral("texto,"));
        kxxml::SetGlobalVar(QStringLiteral("frenteeverso"), QString::number(frenteVerso));
        kxxml::SetGlobalVar(QStringLiteral("texto"), carta);

        if (!cartaUnica) {
            for (const QString &item : idsSacados.split(QLatin1Char(','))) {
                const QString id = item.trimmed();
                if (id.isEmpty())
                    continue;
                if (definirVariaveis) {
                    ultima = variaveis.variaveisDaCarta(KxUteis::ToInt(id), modelo, extras);
                    for (const QString &linha : std::as_const(ultima)) {
                        const auto [nome, valor] = nomeValor(linha);
                        passarVariavel(nome, valor);
                    }
                }
                kxxml::SetVar(QStringLiteral("destinatario"), Principal::enderecoSacado(id));
                kxxml::SetVar(QStringLiteral("carta_modelo"), QStringLiteral("texto"));
                kxxml::Adicionar();
                if (cartas)
                    feitas.insert(id, mesclada(ultima));
            }
        } else {
            if (definirVariaveis) {
                ultima = variaveis.variaveisSacado(extras ? KxUteis::ToInt(idsSacados) : 0);
                ultima += variaveisDosModelos(ultima);
                if (extras)
                    ultima += *extras;
                for (const QString &linha : std::as_const(ultima)) {
                    const auto [nome, valor] = nomeValor(linha);
                    passarVariavel(nome, valor);
                }
            }
            kxxml::SetVar(QStringLiteral("carta_modelo"), QStringLiteral("texto"));
            kxxml::Adicionar();
        }
        kxxml::Visualizar();
    } catch (const std::exception &) {
        // no document: no letter went out
        kxxml::Fim();
        return std::nullopt;
    }
    if (cartas)
        *cartas = feitas;
    return mesclada(ultima);
}
