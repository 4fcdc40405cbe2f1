#include "Intermediario.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

// The protocol's operation that commits a transaction, followed by its handle.
constexpr quint32 OpCommit = 30;

bool ehCommit(const QByteArray &pedido)
{
    if (pedido.size() < 8 || pedido.size() % 4 != 0)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(pedido.constData() + pedido.size() - 8);
    return ((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3])) == OpCommit;
}

struct Par
{
    int programa = -1;
    int servidor = -1;
    bool viuTexto = false;
    bool cortarResposta = false;
    QByteArray cauda;
};

void fechar(Par &par)
{
    ::close(par.programa);
    ::close(par.servidor);
    par.programa = par.servidor = -1;
}

bool repassar(int de, int para, QByteArray *lido)
{
    char buffer[65536];
    const ssize_t n = ::read(de, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    *lido = QByteArray(buffer, n);
    return para < 0 || ::send(para, buffer, size_t(n), MSG_NOSIGNAL) == n;
}

} // namespace

Intermediario::Intermediario(quint16 portaDoServidor)
    : m_portaDoServidor(portaDoServidor)
{
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
    ::listen(m_escuta, 16);
    socklen_t tamanho = sizeof endereco;
    ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    m_porta = ntohs(endereco.sin_port);
    if (::pipe(m_parar) != 0)
        m_parar[0] = m_parar[1] = -1;
    m_fio = std::thread([this] { rodar(); });
}

Intermediario::~Intermediario()
{
    if (m_parar[1] >= 0)
        (void)::write(m_parar[1], "x", 1);
    m_fio.join();
    ::close(m_escuta);
    ::close(m_parar[0]);
    ::close(m_parar[1]);
}

void Intermediario::armar(Corte corte, const QByteArray &depoisDe, bool fechar)
{
    std::lock_guard<std::mutex> trava(m_trava);
    m_armado = true;
    m_corte = corte;
    m_depoisDe = depoisDe;
    m_fecharNoCorte = fechar;
}

void Intermediario::reabrir()
{
    std::lock_guard<std::mutex> trava(m_trava);
    m_fechado = false;
}

void Intermediario::rodar()
{
    std::vector<Par> pares;
    for (;;) {
        std::vector<pollfd> fds{{m_parar[0], POLLIN, 0}, {m_escuta, POLLIN, 0}};
        for (const Par &p : pares) {
            fds.push_back({p.programa, POLLIN, 0});
            fds.push_back({p.servidor, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return;
        if (fds[0].revents)
            break;
        for (size_t i = 0; i < pares.size(); ++i) {
            Par &par = pares[i];
            const short doPrograma = fds[2 + 2 * i].revents;
            const short doServidor = fds[3 + 2 * i].revents;
            QByteArray lido;
            if (doPrograma) {
                // Read what came, look at it, then pass it on or cut: nothing reaches
                // the server unseen, and a text split between two reads is still found
                // through the tail kept from the read before.
                char buffer[65536];
                const ssize_t n = ::read(par.programa, buffer, sizeof buffer);
                if (n <= 0) {
                    fechar(par);
                    continue;
                }
                const QByteArray pedido(buffer, n);
                std::lock_guard<std::mutex> trava(m_trava);
                if (m_armado && !m_depoisDe.isEmpty() && (par.cauda + pedido).contains(m_depoisDe))
                    par.viuTexto = true;
                par.cauda = pedido.right(qMax(0, int(m_depoisDe.size()) - 1));
                if (m_armado && par.viuTexto && ehCommit(pedido)) {
                    m_armado = false;
                    // closed before the program can hear of the cut and call again
                    m_fechado = m_fecharNoCorte;
                    if (m_corte == Corte::AntesDoPedido) {
                        m_cortou = true;
                        fechar(par);
                        continue;
                    }
                    par.cortarResposta = true;
                }
                if (::send(par.servidor, buffer, size_t(n), MSG_NOSIGNAL) != n) {
                    fechar(par);
                    continue;
                }
            }
            if (doServidor) {
                if (par.cortarResposta) {
                    // the server has done it; the program never hears so
                    m_cortou = true;
                    fechar(par);
                    continue;
                }
                if (!repassar(par.servidor, par.programa, &lido))
                    fechar(par);
            }
        }
        std::erase_if(pares, [](const Par &p) { return p.programa < 0; });
        if (fds[1].revents & POLLIN) {
            Par par;
            par.programa = ::accept(m_escuta, nullptr, nullptr);
            bool fechado = false;
            {
                std::lock_guard<std::mutex> trava(m_trava);
                fechado = m_fechado;
            }
            if (fechado) {
                ::close(par.programa);
                continue;
            }
            par.servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in endereco{};
            endereco.sin_family = AF_INET;
            endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            endereco.sin_port = htons(m_portaDoServidor);
            if (::connect(par.servidor, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0)
                pares.push_back(par);
            else
                fechar(par);
        }
    }
    for (Par &p : pares)
        fechar(p);
}
