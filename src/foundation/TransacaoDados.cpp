#include "TransacaoDados.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "MotorFirebird.h"
#include "customDados.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Connections with a transaction of ours open; guarded by secaoCriticaDados.
QHash<const ConexaoDados *, quint64> &abertas()
{
    static QHash<const ConexaoDados *, quint64> conexoes;
    return conexoes;
}

// Connections with a transaction of prepared statements of ours open; guarded by
// secaoCriticaDados. Kept past a loss, as the driver's are, so that statements
// meant for it fail.
QSet<const ConexaoDados *> &preparadas()
{
    static QSet<const ConexaoDados *> conexoes;
    return conexoes;
}

// How often work that met another clerk's change starts again.
constexpr int TentativasEmConflito = 20;

QString textoDoErro(const QSqlError &erro)
{
    return erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
}

} // namespace

bool TransacaoDados::abertaNoDriver(const ConexaoDados *conexao)
{
    QMutexLocker<QRecursiveMutex> trava(&secaoCriticaDados);
    // A reopened connection lost whatever transaction the old one had.
    auto it = abertas().find(conexao);
    return it != abertas().end() && it.value() == conexao->geracao();
}

bool TransacaoDados::emFila(const ConexaoDados *conexao)
{
    return MotorFirebird::emFila(conexao);
}

bool TransacaoDados::aberta(const ConexaoDados *conexao)
{
    QMutexLocker<QRecursiveMutex> trava(&secaoCriticaDados);
    return abertaNoDriver(conexao) || MotorFirebird::transacaoAberta(conexao);
}

bool ErrosServidor::transacaoPendente(const ConexaoDados *conexao)
{
    return abertas().contains(conexao) || preparadas().contains(conexao);
}

void TransacaoDados::repetirEmConflito(ConexaoDados *conexao, const std::function<void()> &trabalho)
{
    ConexaoDados *c = conexao ? conexao : &ConexaoDados::compartilhada();
    for (int tentativa = 1;; ++tentativa) {
        // inside an open transaction the outer work starts again, not this part of it
        if (aberta(c) || tentativa == TentativasEmConflito) {
            trabalho();
            return;
        }
        try {
            trabalho();
            return;
        } catch (const ErroServidor &e) {
            if (e.falha() != FalhaServidor::Conflito)
                throw;
        }
    }
}

void TransacaoDados::commitVerificando(const std::function<bool()> &gravou)
{
    try {
        commit();
    } catch (const ErroServidor &e) {
        if (e.falha() != FalhaServidor::ConexaoPerdida)
            throw;
        // The engine may have made the commit before the answer was lost: only the
        // stored rows tell, and only once the server answers again.
        bool gravado = false;
        try {
            ErrosServidor::retomar(m_conexao);
            if (!m_conexao->conectado())
                throw ErroServidor(FalhaServidor::ConexaoPerdida, QString());
            gravado = gravou();
        } catch (const KxError &) {
            throw ErroServidor(FalhaServidor::ResultadoIncerto, e.textoServidor());
        }
        if (gravado)
            return;
        throw;
    }
}

TransacaoDados::TransacaoDados(ConexaoDados *conexao, Tipo tipo)
    : m_conexao(conexao ? conexao : &ConexaoDados::compartilhada()),
      m_trava(&secaoCriticaDados)
{
    ErrosServidor::retomar(m_conexao);
    if (!m_conexao->conectado())
        return;
    if (aberta(m_conexao))
        return;
    if (tipo != Tipo::DoDriver) {
        MotorFirebird::iniciar(m_conexao, tipo == Tipo::Fila);
        preparadas().insert(m_conexao);
        m_preparada = true;
        m_propria = true;
        return;
    }
    QSqlDatabase db = m_conexao->database();
    if (!db.transaction())
        ErrosServidor::lancar(m_conexao, textoDoErro(db.lastError()));
    abertas().insert(m_conexao, m_conexao->geracao());
    m_propria = true;
}

TransacaoDados::~TransacaoDados()
{
    if (propria())
        rollback();
}

void TransacaoDados::commit()
{
    if (!propria())
        return;
    m_terminada = true;
    if (m_preparada) {
        preparadas().remove(m_conexao);
        if (m_conexao->perdida())
            throw ErroServidor(FalhaServidor::ConexaoPerdida, QString());
        MotorFirebird::confirmar(m_conexao);
        return;
    }
    abertas().remove(m_conexao);
    if (m_conexao->perdida())
        throw ErroServidor(FalhaServidor::ConexaoPerdida, QString());
    QSqlDatabase db = m_conexao->database();
    if (!db.commit()) {
        const QString erro = textoDoErro(db.lastError());
        if (ErrosServidor::classificar(erro) != FalhaServidor::ConexaoPerdida)
            db.rollback();
        ErrosServidor::lancar(m_conexao, erro);
    }
}

void TransacaoDados::rollback()
{
    if (!propria())
        return;
    m_terminada = true;
    if (m_preparada) {
        preparadas().remove(m_conexao);
        MotorFirebird::desfazer(m_conexao);
        return;
    }
    abertas().remove(m_conexao);
    if (m_conexao->conectado())
        m_conexao->database().rollback();
}
