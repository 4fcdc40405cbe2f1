#include "TransacaoDados.h"

#include "ConexaoDados.h"
#include "ErroServidor.h"
#include "MotorFirebird.h"
#include "customDados.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Connections with a transaction of ours open; guarded by secaoCriticaDados.
QHash<const ConexaoDados *, quint64> &abertas()
{
    static QHash<const ConexaoDados *, quint64> conexoes;
    return conexoes;
}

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

bool ErrosServidor::transacaoPendente(const ConexaoDados *conexao)
{
    return abertas().contains(conexao);
}

TransacaoDados::TransacaoDados(ConexaoDados *conexao, Tipo tipo)
    : m_conexao(conexao ? conexao : &ConexaoDados::compartilhada()),
      m_trava(&secaoCriticaDados)
{
    ErrosServidor::retomar(m_conexao);
    if (!m_conexao->conectado())
        return;
    if (abertaNoDriver(m_conexao) || MotorFirebird::transacaoAberta(m_conexao))
        return;
    if (tipo == Tipo::Preparada) {
        MotorFirebird::iniciar(m_conexao);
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
        MotorFirebird::desfazer(m_conexao);
        return;
    }
    abertas().remove(m_conexao);
    if (m_conexao->conectado())
        m_conexao->database().rollback();
}
