#include "ReDararoraraApi.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "Conversion.h"
#include "EmpresaClass.h"
#include "KxApiObjetos.h"
#include "KxBDados.h"
#include "KxUteisConversoes.h"
#include "Login.h"
#include "OperacaoDominio.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "customDados.h"
#include "upload.h"

#include <initializer_list>
#include <utility>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString separadorLista = QStringLiteral("       ---------------------------------      =1");

QString simNao(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

QString textoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The value of a name=value line of a result list; empty when missing.
QString valorDe(const QStringList &lista, const QString &nome)
{
    for (const QString &linha : lista)
        if (linha.section(QLatin1Char('='), 0, 0).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.section(QLatin1Char('='), 1);
    return QString();
}

// Each label followed by its column's value in the cursor's current row; a label
// without a column stands alone.
QStringList pares(TcustomDados &d, std::initializer_list<std::pair<const char *, const char *>> campos)
{
    QStringList linhas;
    for (const auto &[rotulo, coluna] : campos)
        linhas << QLatin1String(rotulo) + (coluna ? d.AsString(QLatin1String(coluna)) : QString());
    return linhas;
}

template<class T>
T &objetoDaSessao(T *objeto)
{
    if (!objeto)
        throw KxError(QStringLiteral("A sessão não tem os dados compartilhados: chame SetGlobalInfo antes."));
    return *objeto;
}

} // namespace

TReDararoraraApi::TReDararoraraApi(const QString &arquivoDebug, Sessao sessao)
    : TKxApiClass(arquivoDebug), m_modo(sessao)
{
    publicarConexao();
    publicarConfiguracao();
    publicarEmpresa();
    publicarSacados();
    publicarUpload();
}

TReDararoraraApi::~TReDararoraraApi()
{
    // The session made by "conectar" goes with this object: the program gets back
    // the one it had.
    if (m_sessao && globalInfo == m_sessao.get())
        globalInfo = m_sessaoAnterior;
    if (m_usuario && usuarioGlobal == m_usuario.get())
        usuarioGlobal = m_usuarioAnterior;
    if (m_usuario)
        m_usuario->desconectar();
}

TGlobalInfo *TReDararoraraApi::sessaoAtual() const
{
    return m_modo == Sessao::Propria ? m_sessaoPropria : globalInfo;
}

void TReDararoraraApi::SetGlobalInfo(TGlobalInfo *info)
{
    globalInfo = info;
    if (info)
        info->inicializar(info->conexao(), info->empresa(), info->usuario());
}

TGlobalInfo &TReDararoraraApi::sessao() const
{
    TGlobalInfo *atual = sessaoAtual();
    if (!atual)
        throw KxError(QStringLiteral("Não há sessão aberta."));
    return *atual;
}

TUsuario &TReDararoraraApi::usuario() const
{
    TUsuario *u = sessao().usuario();
    if (!u)
        throw KxError(QStringLiteral("Não há usuário conectado."));
    return *u;
}

// Connection ----------------------------------------------------------------------

void TReDararoraraApi::publicarConexao()
{
    publicar(QStringLiteral("conectar"), [this] {
        auto conexao = std::make_unique<ConexaoDados>();
        auto u = std::make_unique<TUsuario>(conexao.get());
        auto sessaoNova = std::make_unique<TGlobalInfo>();
        sessaoNova->inicializar(conexao.get(), nullptr, u.get());
        QString login = param(QStringLiteral("login"));
        QString senha = param(QStringLiteral("senha"));
        QString arquivo = param(QStringLiteral("arquivo"));
        if (login.isEmpty()) {
            TFormLogin janela(sessaoNova.get());
            if (janela.exec() != QDialog::Accepted) {
                // The session of the moment stays as it was.
                responder(QStringLiteral("Cancelado pelo usuário!"));
                return;
            }
            login = janela.usuarioDigitado();
            senha = janela.senhaDigitada();
            arquivo = janela.empresaEscolhida();
        }
        QString erro;
        try {
            erro = u->efetuarLogin(login, senha, arquivo);
        } catch (const KxError &e) {
            // A missing or unreadable database file is the login's failure, told in the reply.
            erro = e.message();
        }
        std::unique_ptr<TEmpresa> empresa;
        if (erro.isEmpty()) {
            empresa = std::make_unique<TEmpresa>(conexao.get());
            try {
                empresa->carregarEmpresa(1);
                u->setPrefixo(empresa->cgc);
            } catch (const KxError &) {
                // A database without its company still connects: the backup needs no more.
            }
            // Company only: the shared customer, charge and account objects come
            // with SetGlobalInfo.
            sessaoNova->inicializar(conexao.get(), empresa.get(), u.get());
        }
        if (m_modo == Sessao::Propria) {
            m_sessaoPropria = sessaoNova.get();
        } else {
            if (!m_sessao) {
                m_sessaoAnterior = globalInfo;
                m_usuarioAnterior = usuarioGlobal;
            }
            globalInfo = sessaoNova.get();
            usuarioGlobal = u.get();
        }
        // The connection of an earlier login goes once the new session is in place.
        if (m_usuario)
            m_usuario->desconectar();
        m_sessao = std::move(sessaoNova);
        m_empresa = std::move(empresa);
        m_usuario = std::move(u);
        m_conexao = std::move(conexao);
        responder(erro);
    });
    publicar(QStringLiteral("dbConectado"), [this] {
        const TGlobalInfo *atual = sessaoAtual();
        responder(atual && atual->usuario() && atual->usuario()->conectado() ? QStringLiteral("1") : QString());
    });
    publicar(QStringLiteral("sqlDesconectar"), [this] { usuario().desconectar(); });
    publicar(QStringLiteral("sqlCreate"), [this] {
        responder(QString::number(adicionarCursor(std::make_unique<TKxBDados>(sessao().conexao()))));
    });
    publicar(QStringLiteral("sqlCommit"), [] {});
    // Nothing is locked for a plug-in to release.
    publicar(QStringLiteral("unLock"), [] {});
    const auto parametros = [this] { responder(textoDeLinhas(usuario().parametrosConexao())); };
    publicar(QStringLiteral("getParametrosDB"), parametros);
    publicar(QStringLiteral("getListaDb"), parametros);
    publicar(QStringLiteral("getArqDB"), [this] { responder(usuario().arquivoBanco()); });
    publicar(QStringLiteral("getIpDB"), [this] { responder(usuario().servidorBanco()); });
    publicar(QStringLiteral("portaConexao"), [this] { responder(usuario().portaBanco()); });
    publicar(QStringLiteral("isDbLocal"), [this] { responder(simNao(usuario().bancoLocal())); });
}

// Settings, audit and rights ----------------------------------------------------------

void TReDararoraraApi::publicarConfiguracao()
{
    publicar(QStringLiteral("getDiretorio"), [this] {
        responder(usuario().lerIni(QStringLiteral("conexao"), QStringLiteral("diretorio"), false));
    });
    publicar(QStringLiteral("getStrConexao"), [this] {
        responder(usuario().lerIni(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"), true));
    });
    publicar(QStringLiteral("conf"), [this] {
        const QString valor = usuario().lerIni(param(QStringLiteral("section")), param(QStringLiteral("ident")), false);
        responder(valor.isEmpty() ? param(QStringLiteral("default")) : valor);
    });
    publicar(QStringLiteral("setConf"), [this] {
        usuario().gravarIni(param(QStringLiteral("section")), param(QStringLiteral("ident")), false,
                            param(QStringLiteral("value")));
    });
    publicar(QStringLiteral("empresaConf"), [this] {
        responder(usuario().lerIni(QStringLiteral("global"), param(QStringLiteral("name")), true));
    });
    publicar(QStringLiteral("empresaSetConf"), [this] {
        usuario().gravarIni(QStringLiteral("global"), param(QStringLiteral("name")), true, param(QStringLiteral("value")));
    });
    publicar(QStringLiteral("log"), [this] { usuario().registrarAuditoria(param(QStringLiteral("acao"))); });
    publicar(QStringLiteral("temAcesso"), [this] {
        responder(simNao(usuario().HasRight(paramInt(QStringLiteral("codigo")))));
    });
    publicar(QStringLiteral("softwareName"), [this] { responder(QStringLiteral("ReDararorara")); });
    publicar(QStringLiteral("softwareVersao"), [] {});
    publicar(QStringLiteral("getInicioMes"), [this] {
        responder(textoData(TEmpresa::primeiroDiaMes(Conversion::toDate(param(QStringLiteral("date"))))));
    });
    publicar(QStringLiteral("getFimMes"), [this] {
        responder(textoData(TEmpresa::ultimoDiaMes(Conversion::toDate(param(QStringLiteral("date")))).date()));
    });
}

// Company ---------------------------------------------------------------------------

void TReDararoraraApi::publicarEmpresa()
{
    publicar(QStringLiteral("empresaGetDados"), [this] {
        // The id and the phone come from a plug-in: they go into the statement as a
        // number and as a quoted literal, never as SQL.
        QString sql = QStringLiteral("select * from empresa WHERE 2=2 ");
        const QString id = param(QStringLiteral("ID"));
        if (!id.isEmpty())
            sql += QStringLiteral(" AND ID_EMPRESA_EMP = '") + OperacaoDominio::chave(id) + QLatin1Char('\'');
        const QString telefone = param(QStringLiteral("TELEFONE"));
        if (!telefone.isEmpty())
            sql += QStringLiteral(" AND ST_TELEFONE_EMP like ") + SqlTexto::literal(QLatin1Char('%') + telefone + QLatin1Char('%'));
        TKxBDados d(sessao().conexao());
        d.OpenSql(sql);
        responder(textoDeLinhas(pares(d, {{"ID=", "ID_EMPRESA_EMP"},
                                          {"nome=", "ST_NOME_EMP"},
                                          {"FANTASIA=", "ST_NOMEREF_EMP"},
                                          {"CNPJ=", "ST_CGC_EMP"},
                                          {"INSCRESTADUAL=", "ST_INSCRICAO_EMP"},
                                          {"ENDERECO=", "ST_ENDERECO_EMP"},
                                          {"COMPLEMENTO=", "ST_COMPLEMENTO_EMP"},
                                          {"BAIRRO= ", nullptr},
                                          {"CEP=", "ST_CEP_EMP"},
                                          {"CIDADE=", "ST_CIDADE_EMP"},
                                          {"ESTADO=", "ST_ESTADO_EMP"},
                                          {"TELEFONE= ", "ST_TELEFONE_EMP"},
                                          {"FAX= ", nullptr},
                                          {"EMAIL=", "ST_EMAIL_EMP"}})));
    });
    publicar(QStringLiteral("empresaGetRodape"), [this] {
        auto cursor = std::make_unique<TKxBDados>(sessao().conexao());
        TKxBDados &d = *cursor;
        adicionarCursor(std::move(cursor));
        responder(TUsuario::rodapeEmpresa(d));
    });
    publicar(QStringLiteral("getEmpresas"), [this] {
        const int id = objetoDaSessao(sessao().empresa()).idEmpresa();
        TKxBDados d(sessao().conexao());
        d.OpenSql(QStringLiteral("SELECT ST_NOMEREF_EMP FROM EMPRESA WHERE ID_EMPRESA_EMP = %1").arg(id));
        responder(QString::number(id) + QLatin1Char('=') + d.AsString(QStringLiteral("ST_NOMEREF_EMP")) + crlf);
    });
    publicar(QStringLiteral("getListaVarEmp"), [this] {
        TSacado &s = objetoDaSessao(sessao().sacado());
        s.carregarSacadoEmpresa(paramInt(QStringLiteral("idsacado")));
        const QString site = usuario().lerIni(QStringLiteral("2viaseusite"), QStringLiteral("site"));
        for (; !s.Eof(); s.Next()) {
            responder((QStringList{QStringLiteral("site=") + site, separadorLista}
                       + pares(s, {{"cedente=", "ST_NOME_EMP"},
                                   {"cedente.telefone=", "ST_TELEFONE_EMP"},
                                   {"cedente.endereco=", "ST_ENDERECO_EMP"},
                                   {"cedente.bairro=", "ST_COMPLEMENTO_EMP"},
                                   {"cedente.cidade=", "ST_CIDADE_EMP"},
                                   {"cedente.estado=", "ST_ESTADO_EMP"},
                                   {"cedente.CEP=", "ST_CEP_EMP"},
                                   {"cedente.CNPJ=", "ST_CGC_EMP"},
                                   {"cedente.telefone=", "ST_TELEFONE_EMP"}}))
                          .join(crlf));
        }
        s.CloseQuery();
    });
    publicar(QStringLiteral("getLoginSenhaHP"), [this] {
        TEmpresa &e = objetoDaSessao(sessao().empresa());
        const QString sacado = param(QStringLiteral("sacado"));
        const QString identificador = param(QStringLiteral("identificador"));
        responder(QStringLiteral("loginHP=") + e.loginSacadoHP(sacado, identificador) + crlf
                  + QStringLiteral("senhaHP=") + e.senhaSacadoHP(sacado, identificador));
    });
    publicar(QStringLiteral("getContaBanco"), [this] {
        TContaBanco &cb = objetoDaSessao(sessao().contaBanco());
        cb.AddFilter(QStringLiteral("CONTA_BANCO.ST_BANCO_CB = BANCOS.ST_BANCO_CB"));
        cb.carregarContas(objetoDaSessao(sessao().empresa()).idEmpresa(), true);
        QStringList linhas;
        for (; !cb.Eof(); cb.Next())
            linhas << pares(cb, {{"ID_CONTA=", "ID_CONTA_CB"},
                                 {"NOME_CONTA=", "ST_DESCRICAO_CB"},
                                 {"CONTA=", "ST_CONTA_CB"},
                                 {"AGENCIA=", "ST_AGENCIABANCO_CB"},
                                 {"BANCO=", "ST_NOMEBANCO_BAN"},
                                 {"NM_BANCO=", "ST_BANCO_CB"}})
                          .join(QLatin1Char(';'));
        cb.CloseQuery();
        responder(textoDeLinhas(linhas));
    });
}

// Customers and charges ---------------------------------------------------------------

void TReDararoraraApi::publicarSacados()
{
    publicar(QStringLiteral("getListaVarSac"), [this] {
        TSacado &s = objetoDaSessao(sessao().sacado());
        TEmpresa &e = objetoDaSessao(sessao().empresa());
        s.carregarSacadoEmpresa(paramInt(QStringLiteral("idsacado")));
        for (; !s.Eof(); s.Next()) {
            const auto c = [&s](const char *coluna) { return s.AsString(QLatin1String(coluna)); };
            QString endereco = c("ST_ENDERECO_SAC");
            if (!c("ST_NUMERO_SAC").isEmpty())
                endereco += QStringLiteral(", ") + c("ST_NUMERO_SAC");
            responder((QStringList{QStringLiteral("sacado=") + c("ST_NOME_SAC"), QStringLiteral("sacado.endereco=") + endereco}
                       + pares(s, {{"sacado.bairro=", "ST_COMPLEMENTO_SAC"},
                                   {"sacado.cidade=", "ST_CIDADE_SAC"},
                                   {"sacado.estado=", "ST_ESTADO_SAC"},
                                   {"sacado.CEP=", "ST_CEP_SAC"},
                                   {"sacado.CNPJ/RG=", "ST_CGC_SAC"},
                                   {"sacado.email=", "ST_EMAIL_SAC"}})
                       + QStringList{separadorLista,
                                     QStringLiteral("sacado.Login=") + e.loginSacadoHP(c("ID_SACADO_SAC"), c("ST_SINCRO_SAC")),
                                     QStringLiteral("sacado.Senha=") + e.senhaSacadoHP(c("ID_SACADO_SAC"), c("ST_SINCRO_SAC"))})
                          .join(crlf));
        }
        s.CloseQuery();
    });
    publicar(QStringLiteral("getGrupos"), [this] {
        TSacado &s = objetoDaSessao(sessao().sacado());
        s.listarNomesGrupos();
        QStringList linhas{QStringLiteral("Todos os grupos"), QStringLiteral("Apenas desagrupados")};
        for (; !s.Eof(); s.Next())
            linhas << s.AsString(QStringLiteral("ST_NOME_GRP"));
        s.CloseQuery();
        responder(textoDeLinhas(linhas));
    });
    publicar(QStringLiteral("getSacados"), [this] {
        TSacado &s = objetoDaSessao(sessao().sacado());
        // getGrupos offers "Todos os grupos" first: it means no group condition.
        QString grupo = param(QStringLiteral("grupo"));
        if (grupo == QLatin1String("Todos os grupos"))
            grupo.clear();
        s.listarSacadosPorGrupo(grupo, param(QStringLiteral("filtro")));
        QStringList linhas;
        for (; !s.Eof(); s.Next())
            linhas << pares(s, {{"IDENTIFICADOR=", "ST_SINCRO_SAC"},
                                {"NOME_SAC=", "ST_NOME_SAC"},
                                {"NOME_GRP=", "ST_NOME_GRP"},
                                {"ID_SACADO=", "ID_SACADO_SAC"}})
                          .join(QLatin1Char(';'));
        responder(textoDeLinhas(linhas));
    });
    // Fines and interest at today's date, or at each charge's own due date.
    const auto cobrancas = [this](bool noVencimento) {
        return [this, noVencimento] {
            TCobranca &cob = objetoDaSessao(sessao().cobranca());
            cob.listarCobrancasSacado(paramInt(QStringLiteral("id_sacado")), 1);
            struct Linha
            {
                int id;
                QString texto;
                QDateTime vencimento;
            };
            QList<Linha> linhas;
            for (; !cob.Eof(); cob.Next())
                linhas << Linha{cob.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")),
                                pares(cob, {{"ID_BOLETO=", "ID_RECEBIMENTO_RECB"},
                                            {"NOME_CON=", "ST_NOME_SAC"},
                                            {"VENCIMENTO=", "DT_VENCIMENTO_RECB"},
                                            {"VALOR=", "VL_EMITIDO_RECB"}})
                                    .join(QLatin1Char(';')),
                                cob.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB"))};
            QStringList texto;
            // The charges are read first: the late charges reuse the object's query.
            for (const Linha &l : std::as_const(linhas)) {
                const QStringList encargos = cob.calcularEncargos(l.id, noVencimento ? l.vencimento : Clock::now());
                texto << l.texto + QStringLiteral(";MULTA=") + valorDe(encargos, QStringLiteral("Multa"))
                        + QStringLiteral(";JUROS=") + valorDe(encargos, QStringLiteral("Juros"));
            }
            responder(textoDeLinhas(texto));
        };
    };
    publicar(QStringLiteral("getCobrancas"), cobrancas(false));
    publicar(QStringLiteral("ExtratoInadimplente"), cobrancas(true));
    publicar(QStringLiteral("getInadimplente"), [this] { responder(QStringLiteral("0")); });
    publicar(QStringLiteral("AlterarStatusFinanceiro"), [this] {
        objetoDaSessao(sessao().sacado())
            .alterarStatusFinanceiro(paramInt(QStringLiteral("id_sacado")), paramInt(QStringLiteral("status")),
                                     Conversion::toDate(param(QStringLiteral("data"))));
    });
    publicar(QStringLiteral("adicionarOcorrencia"), [this] {
        const QString titulo = QStringLiteral("Inadimplencia Automática");
        objetoDaSessao(sessao().sacado())
            .inserirOcorrencia(-1, 2, -1, 1, param(QStringLiteral("IdUni")), usuario().usuario(), titulo,
                               param(QStringLiteral("carta")), titulo, Clock::today(),
                               Conversion::toDate(param(QStringLiteral("data"))));
    });
}

// The HTTP transfer window ---------------------------------------------------------------

void TReDararoraraApi::publicarUpload()
{
    const auto janela = [] {
        TFormUpload *atual = TFormUpload::atual();
        if (!atual)
            throw KxError(QStringLiteral("A janela de transferência não existe: chame a ação upload antes."));
        return atual;
    };
    const auto linhas = [](const QStringList &lista) { return textoDeLinhas(lista); };
    publicar(QStringLiteral("upload"), [] { TFormUpload::nova(); });
    publicar(QStringLiteral("uploadAdd"), [this, janela] {
        janela()->AddField(param(QStringLiteral("nome")), param(QStringLiteral("valor")));
    });
    publicar(QStringLiteral("uploadSend"), [this, janela, linhas] {
        TFormUpload *j = janela();
        if (!param(QStringLiteral("background")).isEmpty())
            j->segundoPlano = true;
        j->Send(param(QStringLiteral("url")), param(QStringLiteral("host")), paramBool(QStringLiteral("get")),
                param(QStringLiteral("dialogconnect")).isEmpty());
        responder(linhas(j->resposta));
    });
    publicar(QStringLiteral("uploadArquivo"), [this, janela, linhas] {
        TFormUpload *j = janela();
        j->SendFile(param(QStringLiteral("arquivo")), param(QStringLiteral("url")), param(QStringLiteral("host")));
        responder(linhas(j->resposta));
    });
    publicar(QStringLiteral("uploadFree"), [] { TFormUpload::fecharAtual(); });
    publicar(QStringLiteral("GetTelmaruneDate"), [this] {
        TFormUpload j;
        j.LoadProxy();
        responder(textoData(j.GetServerDate()));
    });
}
