#pragma once

// The program's own actions of the string-command API: the connection, the
// settings, the company, customers, charges and bank accounts of the session.

#include "KxApi.h"

#include <memory>

class TGlobalInfo;
class TUsuario;
class TEmpresa;
class ConexaoDados;

class TReDararoraraApi : public TKxApiClass
{
public:
    // Programa: the actions work on the program's session, and "conectar" makes
    // its session the program's. Propria: for an engine on a worker thread, which
    // must never swap the program's session: the actions work on the session given
    // to usarSessao or made by "conectar", and the program's stays as it is.
    enum class Sessao { Programa, Propria };

    explicit TReDararoraraApi(const QString &arquivoDebug = QString(), Sessao sessao = Sessao::Programa);
    ~TReDararoraraApi() override;

    // Makes info the program's session and makes its shared customer, charge and
    // bank-account objects anew on its connection.
    static void SetGlobalInfo(TGlobalInfo *info);
    // With a session of its own: the actions work on info from now on.
    void usarSessao(TGlobalInfo *info) { m_sessaoPropria = info; }

    TGlobalInfo *sessaoAtual() const override;

private:
    void publicarConexao();
    void publicarConfiguracao();
    void publicarEmpresa();
    void publicarSacados();
    void publicarUpload();
    // The session of the moment; raises when there is none.
    TGlobalInfo &sessao() const;
    TUsuario &usuario() const;

    // The session made by "conectar", kept for as long as this object lives.
    std::unique_ptr<ConexaoDados> m_conexao;
    std::unique_ptr<TUsuario> m_usuario;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TGlobalInfo> m_sessao;
    TGlobalInfo *m_sessaoAnterior = nullptr;
    TUsuario *m_usuarioAnterior = nullptr;
    const Sessao m_modo;
    TGlobalInfo *m_sessaoPropria = nullptr;
};
