#include "dadosSeguranca.h"

#include "ComandoPreparado.h"
#include "Conversion.h"
#include "KxUteis.h"
#include "SqlTexto.h"

namespace {
const QString Crlf = QStringLiteral("\r\n");
constexpr int TamanhoDoTextoDeAuditoria = 150;
} // namespace

bool TDadosSeguranca::HasRight(int acesso) const
{
    return acesso >= 1 && acesso <= NumeroDeAcessos && m_acessos[acesso - 1];
}

void TDadosSeguranca::setRight(int acesso, bool concedido)
{
    if (acesso >= 1 && acesso <= NumeroDeAcessos)
        m_acessos[acesso - 1] = concedido;
}

void TDadosSeguranca::carregarAcessos()
{
    OpenSql(QStringLiteral("SELECT * FROM ACESSOS WHERE upper(USUARIO) = ")
            + SqlTexto::literal(KxUteis::UpperCaseLatin(m_usuario)) + QStringLiteral(" order by ACESSO"));
    m_acessos.fill(false);
    for (; !Eof(); Next())
        setRight(AsInteger(QStringLiteral("ACESSO")), true);
}

void TDadosSeguranca::WriteAudit(int empresa, const QString &texto)
{
    const QString linha = texto.left(TamanhoDoTextoDeAuditoria);
    if (linha.isEmpty())
        return;
    try {
        // Prepared once per connection: every operation writes one of these.
        ComandoPreparado(QStringLiteral("INSERT INTO AUDITORIA (DT_DATA_AUD, ID_USUARIO_USU, ST_TEXTO_AUD, "
                                        "ST_EMPRESA_AUD) VALUES ('NOW', ?, ?, ?)"),
                         conexao())
            .executar({ValorSql::texto(m_usuario), ValorSql::texto(linha), ValorSql::texto(QString::number(empresa))});
        WriteLog(QStringLiteral("Gravou no log"));
    } catch (const std::exception &) {
        WriteLog(QStringLiteral("Falha ao gravar no log. Urg!!!"));
    }
}

void TDadosSeguranca::lembrarFechamentos(bool lembrar)
{
    if (lembrar)
        m_fechamentos.emplace();
    else
        m_fechamentos.reset();
}

QString TDadosSeguranca::fechamentoDe(int empresa)
{
    if (m_fechamentos) {
        const auto lido = m_fechamentos->constFind(empresa);
        if (lido != m_fechamentos->constEnd())
            return lido.value();
    }
    OpenSql(QStringLiteral("SELECT * FROM EMPRESA_CONF") + Crlf + QStringLiteral("WHERE ID_EMPRESA_EMP = ")
            + QString::number(empresa) + Crlf
            + QStringLiteral("AND ST_NOME_CONF = 'fecharmes.anterior.a'"));
    const QString valor = AsString(QStringLiteral("ST_VALOR_CONF"));
    if (m_fechamentos)
        m_fechamentos->insert(empresa, valor);
    return valor;
}

bool TDadosSeguranca::CheckMonthClosed(int empresa, const QDate &data)
{
    const QString valor = fechamentoDe(empresa);
    if (valor.isEmpty())
        return false;
    const QDate fechamento = Conversion::toDate(valor);
    if (fechamento < data)
        return false;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    m_mensagemFechamento = QStringLiteral(" Mês fechado: ") + data.toString(formato)
        + QStringLiteral(" é menor ") + Crlf + QStringLiteral("que a data de fechamento ")
        + fechamento.toString(formato);
    return true;
}
