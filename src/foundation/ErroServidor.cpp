/*
 * Sorts the failure texts of the engine into FalhaServidor kinds and raises the matching
 * exception. lancar classifies the text by case-insensitive substring matches. Kind Outra becomes
 * a plain ErroDados. Every other kind becomes an ErroServidor whose message comes from mensagem.
 * For a lost connection, the connection is first marked so that retomar can reopen it before the
 * next statement or transaction.
 */
#include "ErroServidor.h"

#include "ConexaoDados.h"

namespace {

bool temAlgum(const QString &texto, std::initializer_list<const char *> trechos)
{
    for (const char *t : trechos) {
        if (texto.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// The base exception gets our text for the kind and the statement; the engine's own text is kept
// apart in m_textoServidor.
ErroServidor::ErroServidor(FalhaServidor falha, const QString &textoServidor, const QString &sql)
    : ErroDados(ErrosServidor::mensagem(falha), sql), m_falha(falha), m_textoServidor(textoServidor)
{
}

namespace ErrosServidor {

FalhaServidor classificar(const QString &texto)
{
    // The engine's texts (firebird.msg) and its client library's, in English
    // whatever the clerk's language.
    if (temAlgum(texto, {"Error writing data to the connection", "Error reading data from the connection",
                         "Unable to complete network request", "connection shutdown", "connection lost",
                         "Connection rejected by remote interface", "connection is not active"}))
        return FalhaServidor::ConexaoPerdida;
    if (temAlgum(texto, {"No space left on device", "disk full", "not enough space on the disk"}))
        return FalhaServidor::DiscoCheio;
    if (temAlgum(texto, {"deadlock", "update conflicts with concurrent update", "lock conflict",
                         "concurrent transaction number", "lock time-out"}))
        return FalhaServidor::Conflito;
    if (temAlgum(texto, {"no permission for"}))
        return FalhaServidor::SemPermissao;
    return FalhaServidor::Outra;
}

FalhaServidor falhaDe(const std::exception &erro)
{
    // The plain ErroDados that lancar raises for Outra is not an ErroServidor, so it reads as
    // Outra here too.
    const auto *servidor = dynamic_cast<const ErroServidor *>(&erro);
    return servidor ? servidor->falha() : FalhaServidor::Outra;
}

bool conflito(const std::exception &erro)
{
    return falhaDe(erro) == FalhaServidor::Conflito;
}

QString mensagem(FalhaServidor falha)
{
    switch (falha) {
    case FalhaServidor::Conflito:
        return QStringLiteral("Os dados estão sendo alterados por outro usuário. Tente novamente.");
    case FalhaServidor::ConexaoPerdida:
        return QStringLiteral("A conexão com o banco de dados foi perdida (servidor reiniciado ou rede "
                              "interrompida). A operação não foi concluída; tente novamente.");
    case FalhaServidor::DiscoCheio:
        return QStringLiteral("Não há espaço livre no disco do banco de dados. Libere espaço e tente novamente.");
    case FalhaServidor::SemPermissao:
        return QStringLiteral("O usuário do banco de dados não tem permissão para esta operação. "
                              "Procure o administrador do sistema.");
    case FalhaServidor::ResultadoIncerto:
        return QStringLiteral("A conexão com o banco de dados foi perdida durante a gravação e ainda não é possível "
                              "saber se ela foi concluída. Confira os dados antes de repetir a operação.");
    case FalhaServidor::Outra:
        break;
    }
    // Outra has no text of ours; the caller shows the engine's.
    return {};
}

void lancar(ConexaoDados *conexao, const QString &textoServidor, const QString &sql)
{
    const FalhaServidor falha = classificar(textoServidor);
    if (falha == FalhaServidor::Outra)
        throw ErroDados(textoServidor, sql);
    // With no connection the exception is still raised, but nothing is marked for reconnection.
    if (falha == FalhaServidor::ConexaoPerdida && conexao)
        conexao->marcarPerdida();
    throw ErroServidor(falha, textoServidor, sql);
}

void retomar(ConexaoDados *conexao)
{
    // Nothing happens for a null connection, an open one, or one closed on purpose, since fechar
    // clears the lost mark.
    if (!conexao || conexao->conectado() || !conexao->perdida())
        return;
    QString erro;
    // With a transaction pending, reabrir is not tried and erro stays empty. A failed reabrir
    // keeps the connection marked lost, so the next call tries again.
    if (transacaoPendente(conexao) || !conexao->reabrir(&erro))
        throw ErroServidor(FalhaServidor::ConexaoPerdida, erro);
}

} // namespace ErrosServidor
