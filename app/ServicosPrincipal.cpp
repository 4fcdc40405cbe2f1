#include "ServicosPrincipal.h"

#include "Clock.h"
#include "Dialogs.h"
#include "MenuPrincipal.h"
#include "Principal.h"
#include "customDados.h"

#include <QComboBox>
#include <limits>

namespace {

bool indisponivel()
{
    Dialogs::information(MenuPrincipal::Indisponivel);
    return false;
}

} // namespace

QString ServicosPrincipal::idEmpresaSelecionada() const
{
    return m_principal.idsEmpresas.value(m_principal.empresaSelecionada());
}

QString ServicosPrincipal::cnpjEmpresaSelecionada() const
{
    return m_principal.cnpjsEmpresas.value(m_principal.empresaSelecionada());
}

bool ServicosPrincipal::buscarSacadoPorCodigo(const QString &codigo, QString &idSacado)
{
    QString texto = codigo.trimmed();
    bool numero = false;
    const qlonglong valor = texto.toLongLong(&numero);
    numero = numero && valor > 0;
    if (numero)
        texto = QString::number(valor);
    if (texto.isEmpty())
        return false;
    const QString ativo = QStringLiteral(" AND (DT_DESATIVACAO_SAC IS NULL OR DT_DESATIVACAO_SAC >= '%1')")
                              .arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ST_SINCRO_SAC = '%1'")
                  .arg(QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")))
              + ativo);
    if (d.Eof() && numero && valor <= std::numeric_limits<int>::max())
        d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC FROM SACADO WHERE ID_SACADO_SAC = %1").arg(valor) + ativo);
    if (d.Eof())
        return false;
    idSacado = d.AsString(QStringLiteral("ID_SACADO_SAC"));
    return true;
}

bool ServicosPrincipal::cadastrarEmpresa()
{
    return indisponivel();
}

void ServicosPrincipal::recarregarEmpresas()
{
    m_principal.carregarEmpresas();
    m_principal.CbEmpresas->setCurrentIndex(m_principal.CbEmpresas->count() - 2);
    m_principal.CbEmpresasChange();
}

void ServicosPrincipal::reiniciarSessao()
{
    m_principal.reiniciarSessao();
}

bool ServicosPrincipal::cadastrarConta(bool)
{
    return indisponivel();
}

void ServicosPrincipal::escolherCadastroSacados()
{
    indisponivel();
}

void ServicosPrincipal::abrirProdutosServicos()
{
    m_principal.abrirJanela(QStringLiteral("ProdutoseServicos1Click"));
}
