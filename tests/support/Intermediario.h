#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <thread>

// A TCP relay on a free port of 127.0.0.1 in front of a server's port, which cuts a
// connection at the moment a test names: at the first commit of a transaction after a
// statement that holds a given text, either before the request reaches the server or
// after the server answered it, the answer never reaching the program. Reads the
// Firebird protocol, so the server must not encrypt it.
class Intermediario
{
public:
    enum class Corte { AntesDoPedido, DepoisDaResposta };

    explicit Intermediario(quint16 portaDoServidor);
    ~Intermediario();
    Intermediario(const Intermediario &) = delete;
    Intermediario &operator=(const Intermediario &) = delete;

    quint16 porta() const { return m_porta; }
    // Once, on the connection that sends `depoisDe` from now on. With fechar, the
    // server stays out of reach from the cut on (every new connection is dropped at
    // once) until reabrir().
    void armar(Corte corte, const QByteArray &depoisDe, bool fechar = false);
    // New connections reach the server again.
    void reabrir();
    // True once the cut was made.
    bool cortou() const { return m_cortou; }

private:
    void rodar();

    quint16 m_portaDoServidor;
    quint16 m_porta = 0;
    int m_escuta = -1;
    int m_parar[2] = {-1, -1};
    std::thread m_fio;
    std::mutex m_trava;
    bool m_armado = false;
    Corte m_corte = Corte::DepoisDaResposta;
    QByteArray m_depoisDe;
    bool m_fecharNoCorte = false;
    bool m_fechado = false;
    std::atomic<bool> m_cortou{false};
};
