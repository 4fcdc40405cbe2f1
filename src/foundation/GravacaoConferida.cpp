#include "GravacaoConferida.h"

#include "ComandoPreparado.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "customDados.h"

void ValoresCarregados::definir(const QString &coluna, const ValorSql &valor)
{
    if (!SqlTexto::identificador(coluna))
        throw ErroDados(QStringLiteral("Nome de coluna inválido: %1").arg(coluna));
    for (auto &item : m_itens)
        if (item.first.compare(coluna, Qt::CaseInsensitive) == 0) {
            item.second = valor;
            return;
        }
    m_itens.append({coluna, valor});
}

void ValoresCarregados::ler(TcustomDados &lido, const QStringList &colunas)
{
    limpar();
    for (const QString &coluna : colunas)
        definir(coluna, lido.AsValorSql(coluna));
}

QStringList ValoresCarregados::linhasGuardadas(const QString &consulta, const QList<ValorSql> &parametros,
                                               ConexaoDados *conexao)
{
    const ResultadoSql lidas = ComandoPreparado(consulta, conexao).consultar(parametros);
    QStringList linhas;
    for (int i = 0; i < lidas.linhas(); ++i) {
        QStringList valores;
        for (const QString &coluna : lidas.colunas()) {
            const QVariant v = lidas.valor(i, coluna);
            // null apart from an empty text
            valores << (v.isValid() ? QLatin1Char('=') + v.toString() : QString());
        }
        linhas << valores.join(QChar(0x1f));
    }
    linhas.sort();
    return linhas;
}

void ValoresCarregados::lerDependentes(const QString &consulta, const QList<ValorSql> &parametros,
                                       ConexaoDados *conexao)
{
    m_dependentes.append({consulta, parametros, linhasGuardadas(consulta, parametros, conexao)});
}

bool ValoresCarregados::dependentesIguais(ConexaoDados *conexao) const
{
    for (const Dependentes &d : m_dependentes)
        if (linhasGuardadas(d.consulta, d.parametros, conexao) != d.linhas)
            return false;
    return true;
}

GravacaoConferida::GravacaoConferida(QString tabela, QString chave, ValoresCarregados carregados,
                                     ConexaoDados *conexao)
    : m_tabela(std::move(tabela)), m_chave(std::move(chave)), m_carregados(std::move(carregados)),
      m_conexao(conexao)
{
    if (!SqlTexto::identificador(m_tabela))
        throw ErroDados(QStringLiteral("Nome de tabela inválido: %1").arg(m_tabela));
    if (m_chave.trimmed().isEmpty() || !SqlTexto::fragmentoSeguro(m_chave))
        throw ErroDados(QStringLiteral("Condição inválida: %1").arg(m_chave));
}

GravacaoConferida::Desfecho GravacaoConferida::executar(const QString &atualizacao, const QList<ValorSql> &valores)
{
    QString sql = atualizacao.trimmed() + QStringLiteral("\r\nWHERE (") + m_chave + QLatin1Char(')');
    QList<ValorSql> todos = valores;
    // IS NOT DISTINCT FROM: a column loaded empty (null) still has to be empty.
    for (const auto &[coluna, valor] : m_carregados.itens()) {
        sql += QStringLiteral("\r\n  AND ") + coluna + QStringLiteral(" IS NOT DISTINCT FROM ?");
        todos.append(valor);
    }
    TransacaoDados transacao(m_conexao);
    if (ComandoPreparado(sql, m_conexao).executar(todos) > 0) {
        // read after the row is held: no other clerk rewrites them until this ends
        if (!m_carregados.dependentesIguais(m_conexao))
            return Desfecho::Alterada;
        transacao.commit();
        return Desfecho::Gravada;
    }
    const ResultadoSql existe = ComandoPreparado(QStringLiteral("SELECT COUNT(*) AS N FROM ") + m_tabela
                                                     + QStringLiteral(" WHERE ") + m_chave,
                                                 m_conexao)
                                    .consultar();
    return existe.inteiro(0, QStringLiteral("N")) > 0 ? Desfecho::Alterada : Desfecho::Excluida;
}

bool GravacaoConferida::conferir() const
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ") + m_tabela + QStringLiteral(" WHERE (") + m_chave
                  + QLatin1Char(')');
    QList<ValorSql> valores;
    for (const auto &[coluna, valor] : m_carregados.itens()) {
        sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" IS NOT DISTINCT FROM ?");
        valores.append(valor);
    }
    return ComandoPreparado(sql, m_conexao).consultar(valores).inteiro(0, QStringLiteral("N")) > 0
           && m_carregados.dependentesIguais(m_conexao);
}

QString GravacaoConferida::mensagem(Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::Gravada:
        return QString();
    case Desfecho::Alterada:
        return QStringLiteral("Este registro foi alterado por outro usuário depois de aberto. Nada foi gravado. "
                              "Feche e abra novamente para ver as alterações.");
    case Desfecho::Excluida:
        return QStringLiteral("Este registro foi excluído por outro usuário depois de aberto. Nada foi gravado.");
    }
    return QString();
}
