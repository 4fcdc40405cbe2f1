#include "PlugIn.h"

#include "ReDararoraraApi.h"

#include <QRegularExpression>

TPlugIn::TPlugIn()
    : m_api(std::make_unique<TReDararoraraApi>(QString(), TReDararoraraApi::Sessao::Propria))
{
}

TPlugIn::~TPlugIn() = default;

bool TPlugIn::SetGlobalInfo(TGlobalInfo *info)
{
    m_api->usarSessao(info);
    return true;
}

TGlobalInfo *TPlugIn::GetGlobalInfo() const
{
    return m_api->sessaoAtual();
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

bool TPlugIn::Execute(const QString &action, const QString &parameters, QString &reply)
{
    reply.clear();
    // No warning box for an unknown action: the engine may run on a worker thread.
    if (!m_api->temAcao(action.trimmed()))
        return false;
    reply = m_api->ExecuteAction(action.trimmed(), parameters);
    return true;
}

QStringList TPlugIn::ExecuteList(const QString &action, const QString &parameters)
{
    QString resposta;
    Execute(action, parameters, resposta);
    static const QRegularExpression fimDeLinha(QStringLiteral("\r?\n"));
    QStringList linhas = resposta.split(fimDeLinha);
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}
