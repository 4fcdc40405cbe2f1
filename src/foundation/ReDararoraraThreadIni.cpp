/*
 * Reads and writes settings kept in two places: a settings table in the database, reached through
 * TIniDB under the name in NomeIniDoBanco, and a local ini file. Reads try the table first and
 * fall back to the file, while writes go to both. In the table a section is m_prefixo, a dot and
 * the section name. The file uses that same prefixed name when connected and the database side is
 * asked for. m_inserirPrimeiro carries from a read to the following table write whether the key
 * still needs a new row.
 */
#include "ReDararoraraThread.h"

#include "ConexaoDados.h"
#include "IniFile.h"
#include "Paths.h"
#include "TIniDBClass.h"

namespace {

// The name the table rows are stored under; it differs from the local file name in arquivoIni only
// by case.
const QString NomeIniDoBanco = QStringLiteral("zelvarino.ini");
// Below this schema version the database had no settings table.
constexpr int VersaoComIniNoBanco = 74;

} // namespace

QString TUsuario::arquivoIni()
{
    return Paths::resolve(QStringLiteral("Zelvarino.ini"));
}

QString TUsuario::lerIni(const QString &secao, const QString &chave, bool doBanco)
{
    QString valor;
    const bool conectadoAgora = conectado();
    // The table is consulted only for schema versions above 74, so m_versao at 0, as
    // atualizarVersao leaves it, goes straight to the file.
    if (conectadoAgora && doBanco && m_versao > VersaoComIniNoBanco) {
        TIniDB ini(NomeIniDoBanco, conexao());
        valor = ini.ReadString(m_prefixo + QLatin1Char('.') + secao, chave, QString());
        // A non-blank stored value shows the row exists, so the following gravarIniNoBanco updates
        // it instead of inserting.
        if (!valor.trimmed().isEmpty())
            m_inserirPrimeiro = false;
    }
    // A blank table value counts as missing, and the file value is used instead.
    if (!valor.trimmed().isEmpty())
        return valor;
    const QString secaoArquivo =
        conectadoAgora && doBanco ? m_prefixo + QLatin1Char('.') + secao : secao;
    return IniFile(arquivoIni()).readString(secaoArquivo, chave, QString());
}

void TUsuario::gravarIni(const QString &secao, const QString &chave, bool noBanco,
                         const QString &valor)
{
    gravarIniNoBanco(secao, chave, valor);
    gravarIniNoArquivo(secao, chave, noBanco, valor);
}

void TUsuario::gravarIniNoBanco(const QString &secao, const QString &chave, const QString &valor)
{
    // Reset before the lookup below: only a non-blank value found by lerIni clears it, so a key
    // absent from the table is inserted.
    m_inserirPrimeiro = true;
    if (conectado() && m_versao > VersaoComIniNoBanco) {
        // A value already stored is updated in place instead of tried as a new row.
        lerIni(secao, chave, true);
        TIniDB ini(NomeIniDoBanco, conexao());
        ini.WriteString(m_prefixo + QLatin1Char('.') + secao, chave, m_inserirPrimeiro, valor);
    }
}

void TUsuario::gravarIniNoArquivo(const QString &secao, const QString &chave, bool noBanco,
                                  const QString &valor)
{
    const QString secaoArquivo =
        conectado() && noBanco ? m_prefixo + QLatin1Char('.') + secao : secao;
    IniFile(arquivoIni()).writeString(secaoArquivo, chave, valor);
}

void TUsuario::carregarIniDoBanco()
{
    // Older databases kept the value in a short text column.
    const QString coluna = colunaExiste(QStringLiteral("ARQUIVO_INI"), QStringLiteral("ST_VAL_INI"))
                               ? QStringLiteral("ST_VAL_INI")
                               : QStringLiteral("ST_VALOR_INI");
    // Each row becomes "section.variable=value". m_cacheIni is replaced whole, not merged with
    // earlier entries.
    QStringList cache;
    TcustomDados dados(conexao());
    dados.OpenSql(QStringLiteral(" SELECT ST_VARIAVEL_INI, ") + coluna + QStringLiteral(", ST_SESSAO_INI")
                  + QStringLiteral(" FROM ARQUIVO_INI")
                  + QStringLiteral(" WHERE ST_NOMEARQUIVO_INI = '") + NomeIniDoBanco + QStringLiteral("'"));
    for (; !dados.Eof(); dados.Next())
        cache << dados.AsString(QStringLiteral("ST_SESSAO_INI")) + QLatin1Char('.')
                     + dados.AsString(QStringLiteral("ST_VARIAVEL_INI")) + QLatin1Char('=')
                     + dados.AsString(coluna);
    dados.CloseQuery();
    m_cacheIni = cache;
}
