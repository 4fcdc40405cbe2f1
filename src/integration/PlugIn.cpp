#include "PlugIn.h"

#include "ConexaoDados.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "ReDararoraraThread.h"
#include "customDados.h"

#include <QHash>

namespace {
QHash<QString, QString> lerParametros(const QString &texto)
{
    QHash<QString, QString> valores;
    const QStringList partes = texto.split(QLatin1Char(';'));
    for (const QString &parte : partes) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(parte.left(igual).trimmed().toLower(), parte.mid(igual + 1));
    }
    return valores;
}
} // namespace

TPlugIn::TPlugIn() = default;

TPlugIn::~TPlugIn()
{
    if (m_usuario)
        m_usuario->desconectar();
}

TUsuario *TPlugIn::usuario() const
{
    return m_sessao ? m_sessao->usuario() : nullptr;
}

bool TPlugIn::SetGlobalInfo(TGlobalInfo *info)
{
    m_sessao = info;
    return true;
}

bool TPlugIn::Conectar(const QString &login, const QString &senha, const QString &arquivo)
{
    QString resposta;
    Execute(QStringLiteral("conectar"),
            QStringLiteral("login=") + login + QStringLiteral(";senha=") + senha
                + QStringLiteral(";arquivo=") + arquivo,
            resposta);
    return resposta.isEmpty();
}

QString TPlugIn::conectar(const QString &login, const QString &senha, const QString &arquivo)
{
    // The objects of an earlier login go only after the new session is in place.
    auto conexao = std::make_unique<ConexaoDados>();
    auto usuario = std::make_unique<TUsuario>(conexao.get());
    auto sessao = std::make_unique<TGlobalInfo>();
    sessao->inicializar(conexao.get(), nullptr, usuario.get());
    QString erro;
    try {
        erro = usuario->efetuarLogin(login, senha, arquivo);
    } catch (const KxError &e) {
        erro = e.message();
    }
    std::unique_ptr<TEmpresa> empresa;
    if (erro.isEmpty()) {
        empresa = std::make_unique<TEmpresa>(conexao.get());
        try {
            empresa->carregarEmpresa(1);
            usuario->setPrefixo(empresa->cgc);
        } catch (const KxError &) {
            // A database without company 1 still backs up.
        }
        sessao->inicializar(conexao.get(), empresa.get(), usuario.get());
    }
    if (m_usuario)
        m_usuario->desconectar();
    m_sessaoPropria = std::move(sessao);
    m_empresa = std::move(empresa);
    m_usuario = std::move(usuario);
    m_conexao = std::move(conexao);
    m_sessao = m_sessaoPropria.get();
    return erro;
}

bool TPlugIn::Execute(const QString &action, const QString &parameters, QString &reply)
{
    const QString acao = action.trimmed();
    const auto p = lerParametros(parameters);
    reply.clear();
    TUsuario *u = usuario();
    const auto exigirUsuario = [u] {
        if (!u)
            throw KxError(QStringLiteral("Nenhuma sessão aberta."));
        return u;
    };
    if (acao == QLatin1String("conectar")) {
        reply = conectar(p.value(QStringLiteral("login")), p.value(QStringLiteral("senha")),
                         p.value(QStringLiteral("arquivo")));
    } else if (acao == QLatin1String("sqlEnterLock")) {
        secaoCriticaDados.lock();
    } else if (acao == QLatin1String("sqlLeaveLock")) {
        secaoCriticaDados.unlock();
    } else if (acao == QLatin1String("sqlDesconectar")) {
        exigirUsuario()->desconectar();
    } else if (acao == QLatin1String("getParametrosDB")) {
        reply = exigirUsuario()->parametrosConexao().join(QLatin1Char('\n'));
    } else if (acao == QLatin1String("getArqDB")) {
        reply = exigirUsuario()->arquivoBanco();
    } else if (acao == QLatin1String("getIpDB")) {
        reply = exigirUsuario()->servidorBanco();
    } else if (acao == QLatin1String("getDiretorio")) {
        reply = exigirUsuario()->lerIni(QStringLiteral("conexao"), QStringLiteral("diretorio"), false);
    } else if (acao == QLatin1String("conf")) {
        reply = exigirUsuario()->lerIni(p.value(QStringLiteral("section")),
                                        p.value(QStringLiteral("ident")), false);
        if (reply.isEmpty())
            reply = p.value(QStringLiteral("default"));
    } else if (acao == QLatin1String("setConf")) {
        exigirUsuario()->gravarIni(p.value(QStringLiteral("section")), p.value(QStringLiteral("ident")),
                                   false, p.value(QStringLiteral("value")));
    } else {
        return false;
    }
    return true;
}

QStringList TPlugIn::ExecuteList(const QString &action, const QString &parameters)
{
    QString resposta;
    Execute(action, parameters, resposta);
    return resposta.isEmpty() ? QStringList() : resposta.split(QLatin1Char('\n'));
}
