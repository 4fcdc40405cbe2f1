#include "TIniDBClass.h"

#include <exception>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Names go into the statements between single quotes. The column/value builder
// turns a single quote into a double one; every statement here does the same, so
// a name holding one is written and found again instead of breaking the SQL.
QString nome(const QString &texto)
{
    return QString(texto).replace(QLatin1Char('\''), QLatin1Char('"'));
}

} // namespace

TIniDB::TIniDB(const QString &arquivo, ConexaoDados *conexao)
    : TcustomDados(conexao), m_arquivo(arquivo)
{
}

QString TIniDB::ReadString(const QString &secao, const QString &chave, const QString &padrao)
{
    OpenSql(QStringLiteral("SELECT ST_VAL_INI") + Crlf + QStringLiteral("FROM ARQUIVO_INI") + Crlf
            + QStringLiteral("WHERE ST_NOMEARQUIVO_INI='") + nome(m_arquivo) + QStringLiteral("'") + Crlf
            + QStringLiteral("AND ST_SESSAO_INI='") + nome(secao) + QStringLiteral("'") + Crlf
            + QStringLiteral("AND ST_VARIAVEL_INI='") + nome(chave) + QStringLiteral("'") + Crlf);
    if (Eof())
        return padrao;
    const QString valor = AsStringAt(0);
    return valor.isEmpty() ? padrao : valor;
}

bool TIniDB::existe(const QString &secao, const QString &chave)
{
    OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM ARQUIVO_INI WHERE ST_NOMEARQUIVO_INI='")
            + nome(m_arquivo) + QStringLiteral("' AND ST_SESSAO_INI='") + nome(secao)
            + QStringLiteral("' AND ST_VARIAVEL_INI='") + nome(chave) + QStringLiteral("'"));
    return AsInteger(QStringLiteral("N")) > 0;
}

void TIniDB::WriteString(const QString &secao, const QString &chave, bool inserirPrimeiro,
                         const QString &valor)
{
    CloseQuery();
    if (valor.isEmpty()) {
        ExecSql(QStringLiteral(" DELETE FROM ARQUIVO_INI WHERE ST_NOMEARQUIVO_INI='") + nome(m_arquivo)
                + QStringLiteral("' AND ST_SESSAO_INI ='") + nome(secao)
                + QStringLiteral("' AND ST_VARIAVEL_INI ='") + nome(chave) + QStringLiteral("'"));
        CloseQuery();
        return;
    }
    std::exception_ptr insercaoRecusada;
    if (inserirPrimeiro) {
        try {
            // The table has no unique key on file, section and key: a second row
            // would hide the value written later, so an existing key is updated.
            if (!existe(secao, chave)) {
                BeginFields();
                AddField(QStringLiteral("ST_NOMEARQUIVO_INI"), m_arquivo);
                AddField(QStringLiteral("ST_SESSAO_INI"), secao);
                AddField(QStringLiteral("ST_VARIAVEL_INI"), chave);
                AddBlobField(QStringLiteral("ST_VAL_INI "), valor);
                InsertFields(QStringLiteral("ARQUIVO_INI"));
                CloseQuery();
                return;
            }
        } catch (const std::exception &) {
            // the update below
            insercaoRecusada = std::current_exception();
        }
    }
    BeginFields();
    AddBlobField(QStringLiteral("ST_VAL_INI "), valor);
    UpdateFields(QStringLiteral("ARQUIVO_INI"),
                 QStringLiteral("ST_VARIAVEL_INI = '") + nome(chave)
                     + QStringLiteral("' AND  ST_NOMEARQUIVO_INI= '") + nome(m_arquivo)
                     + QStringLiteral("' AND ST_SESSAO_INI= '") + nome(secao) + QStringLiteral("'"));
    const bool nadaAtualizado = linhasAfetadas() == 0;
    CloseQuery();
    // With no row to update the value went nowhere: the refusal is the answer.
    if (insercaoRecusada && nadaAtualizado)
        std::rethrow_exception(insercaoRecusada);
}
