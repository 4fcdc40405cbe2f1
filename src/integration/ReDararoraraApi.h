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
    explicit TReDararoraraApi(const QString &arquivoDebug = QString());
    ~TReDararoraraApi() override;

    // Makes info the program's session and makes its shared customer, charge and
    // bank-account objects anew on its connection.
    static void SetGlobalInfo(TGlobalInfo *info);

private:
    void publicarConexao();
    void publicarConfiguracao();
    void publicarEmpresa();
    void publicarSacados();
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
};
