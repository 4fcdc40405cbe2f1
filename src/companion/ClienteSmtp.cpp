#include "ClienteSmtp.h"

#include "Errors.h"
#include "customDados.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// The message as libcurl reads it; libcurl doubles the leading dots and ends DATA.
struct Leitura
{
    const QByteArray *dados;
    qsizetype posicao = 0;
};

size_t ler(char *destino, size_t tamanho, size_t quantidade, void *contexto)
{
    auto *leitura = static_cast<Leitura *>(contexto);
    const size_t resto = size_t(leitura->dados->size() - leitura->posicao);
    const size_t n = std::min(tamanho * quantidade, resto);
    std::memcpy(destino, leitura->dados->constData() + leitura->posicao, n);
    leitura->posicao += qsizetype(n);
    return n;
}

using Lista = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Sessao = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// What the clerk reads in the queue window for each kind of fault; libcurl's own
// (English) account goes to the debug log only.
QString situacao(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Servidor de e-mail não encontrado; confira o endereço");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Servidor proxy não encontrado; confira o endereço");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor de e-mail");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor de e-mail recusou o usuário ou a senha");
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Não foi possível proteger a conexão");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor de e-mail não respondeu");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("A conexão com o servidor de e-mail caiu antes do fim da mensagem");
    default:
        return QStringLiteral("O servidor de e-mail recusou a mensagem");
    }
}

// The server's replies as libcurl hands them over ("550-..." lines go on, "550 ..."
// ends a reply); a refusal (4xx, 5xx) is kept until a later reply accepts what
// libcurl asked next (as HELO after a refused EHLO). The "221" that answers the
// QUIT after a refusal tells nothing.
struct Respostas
{
    QByteArray pendente;
    QList<QByteArray> linhas;
    QString recusa;
};

int registrarResposta(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *contexto)
{
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    auto *r = static_cast<Respostas *>(contexto);
    r->pendente += QByteArray(dados, qsizetype(tamanho));
    for (qsizetype fim = r->pendente.indexOf('\n'); fim >= 0; fim = r->pendente.indexOf('\n')) {
        const QByteArray linha = r->pendente.left(fim).trimmed();
        r->pendente.remove(0, fim + 1);
        if (linha.size() < 3)
            continue;
        r->linhas << linha;
        if (linha.size() > 3 && linha.at(3) == '-')
            continue;
        if (linha.at(0) == '4' || linha.at(0) == '5')
            r->recusa = QString::fromUtf8(r->linhas.join(' '));
        else if (!linha.startsWith("221"))
            r->recusa.clear();
        r->linhas.clear();
    }
    return 0;
}

// One line of the e-mail debug log beside the program's "debug.txt".
void anotar(const QString &texto)
{
    const QString pasta = TcustomDados::pastaDebug();
    QDir().mkpath(pasta);
    QFile log(pasta + QStringLiteral("debug-email.txt"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss ")) + texto + u'\n')
                      .toUtf8());
}

} // namespace

ClienteSmtp::ClienteSmtp(const ConfigCompanheiro &config, int limiteMs)
    : m_config(config)
    , m_limiteMs(limiteMs)
{
    static std::once_flag iniciada;
    std::call_once(iniciada, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ClienteSmtp::enviar(const MensagemFila &mensagem)
{
    if (m_config.servidor.isEmpty() || m_config.email.isEmpty())
        throw KxError(QStringLiteral("Configure o servidor e o endereço do remetente antes de enviar."));
    if (mensagem.destinatarios.isEmpty())
        throw KxError(QStringLiteral("A mensagem não tem destinatários."));

    Sessao sessao(curl_easy_init(), curl_easy_cleanup);
    if (!sessao)
        throw KxError(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
    CURL *c = sessao.get();
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray url = (m_config.seguranca == ConfigCompanheiro::Ssl ? "smtps://" : "smtp://")
                           + m_config.servidor.toUtf8() + ':' + QByteArray::number(m_config.porta);
    const QByteArray usuario = m_config.usuario.toUtf8(), senha = m_config.senha.toUtf8();
    const QByteArray remetente = '<' + m_config.email.toUtf8() + '>';
    Lista destinos(nullptr, curl_slist_free_all);
    for (const QString &destino : mensagem.destinatarios) {
        curl_slist *mais = curl_slist_append(destinos.get(), ('<' + destino.toUtf8() + '>').constData());
        if (!mais)
            throw KxError(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
        destinos.release();
        destinos.reset(mais);
    }
    Leitura leitura{&mensagem.conteudo};

    Respostas respostas;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    // the replies reach the debug function only in verbose mode
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, registrarResposta);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &respostas);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    if (m_config.seguranca == ConfigCompanheiro::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!m_config.usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    }
    const QByteArray proxy = "http://" + m_config.proxyServidor.toUtf8() + ':'
                             + QByteArray::number(m_config.proxyPorta > 0 ? m_config.proxyPorta : 8080);
    const QByteArray proxyUsuario = m_config.proxyUsuario.toUtf8(), proxySenha = m_config.proxySenha.toUtf8();
    if (!m_config.proxyServidor.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (!m_config.proxyUsuario.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxySenha.constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ler);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mensagem.conteudo.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_limiteMs));
    // Stalled for the time limit counts as failed.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, m_limiteMs / 1000)));

    const CURLcode codigo = curl_easy_perform(c);
    if (codigo != CURLE_OK) {
        const QString detalhe = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(codigo)).trimmed();
        anotar(QStringLiteral("SMTP %1:%2 - curl %3: %4 - %5")
                   .arg(m_config.servidor)
                   .arg(m_config.porta)
                   .arg(int(codigo))
                   .arg(detalhe, respostas.recusa));
        // libcurl names a refused recipient a send error: the server's answer tells
        const QString texto = !respostas.recusa.isEmpty() && codigo != CURLE_LOGIN_DENIED
                                  ? QStringLiteral("O servidor de e-mail recusou a mensagem")
                                  : situacao(codigo);
        throw FalhaSmtp(texto + QLatin1Char('.'), respostas.recusa);
    }
}
