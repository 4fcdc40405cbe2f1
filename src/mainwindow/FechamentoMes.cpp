#include "FechamentoMes.h"

#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "MenuPrincipal.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FechamentoMes {

namespace {

TesteNivel1 &testeRegistrado()
{
    static TesteNivel1 teste;
    return teste;
}

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

void reescreverTrava(const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile trava(arquivo);
    if (trava.open(QIODevice::WriteOnly | QIODevice::Truncate))
        trava.close();
}

} // namespace

QDate inicioDoTeste(const QDate &anterior, const QDate &escolhida)
{
    // moving the date far back tests only the last weeks before the new one
    return anterior > escolhida.addDays(45) ? escolhida.addDays(-45) : anterior;
}

Periodo periodoDaFerramenta(const QDate &fechamento, int dias, const QDate &hoje)
{
    Periodo periodo{hoje.addDays(10).addDays(-dias), hoje.addDays(10)};
    if (fechamento.isValid() && periodo.inicio <= fechamento)
        periodo.inicio = fechamento.addDays(1);
    return periodo;
}

QString respostaDoDesafio(int desafio)
{
    const QByteArray resumo = QCryptographicHash::hash(QByteArray("ReDararorara-suporte-") + QByteArray::number(desafio),
                                                       QCryptographicHash::Sha256);
    quint32 numero = 0;
    for (int i = 0; i < 4; ++i)
        numero = (numero << 8) | quint8(resumo.at(i));
    return QString::number(numero % 1000000).rightJustified(6, QLatin1Char('0'));
}

QString lerFechamento(TDadosSeguranca *usuario)
{
    TEmpresa empresa;
    TKxParams params = empresa.lerConfiguracaoGp(usuario);
    params.SetParam(QStringLiteral("ST_NOME_CONF"), Chave);
    return Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(params.CheckParams())).trimmed();
}

QString gravarFechamento(const QDate &data)
{
    try {
        TEmpresa empresa;
        TKxParams params = empresa.gravarConfiguracaoGp();
        params.SetParam(QStringLiteral("ST_NOME_CONF"), Chave);
        params.SetParam(QStringLiteral("ST_VALOR_CONF"), data.toString(FormatoData));
        const QStringList resultado = empresa.gravarConfiguracao(params.CheckParams());
        QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resultado);
        if (erro.isEmpty() && !Principal::valorDaLista(QStringLiteral("id_erro"), resultado).isEmpty())
            erro = QStringLiteral("Não foi possível gravar a data de fechamento.");
        return erro;
    } catch (const KxError &e) {
        return e.message();
    }
}

QString arquivoTrava(const QString &cnpj)
{
    return Paths::resolve(QStringLiteral("lock\\teste_") + cnpj + QStringLiteral(".lock"));
}

void registrarTesteNivel1(TesteNivel1 teste)
{
    testeRegistrado() = std::move(teste);
}

bool testeConsistencia(const QString &cnpj, const QDate &fim, const QDate &inicio)
{
    const QString trava = arquivoTrava(cnpj);
    const QFileInfo info(trava);
    if (info.exists() && info.lastModified().date() > Clock::today().addDays(-1)) {
        reescreverTrava(trava);
        return true;
    }
    try {
        if (!testeRegistrado())
            throw KxError(MenuPrincipal::Indisponivel);
        const QStringList resultado = testeRegistrado()(inicio, fim);
        if (Principal::valorDaLista(QStringLiteral("id_erro"), resultado) == QStringLiteral("0")) {
            const auto resposta = Dialogs::instance().message(
                QString(),
                Principal::valorDaLista(QStringLiteral("msg_erro"), resultado)
                    + QStringLiteral(" Deseja entrar imediatamente em contato com nossa equipe de suporte? "
                                     "(sua resposta será gravada no log)."),
                Dialogs::Icon::Error, Dialogs::Yes | Dialogs::No, Dialogs::Yes);
            if (resposta == Dialogs::Yes)
                Principal::abrirEndereco(MenuPrincipal::endereco(QStringLiteral("SuporteChamados1Click")));
            else if (usuarioGlobal)
                usuarioGlobal->registrarAuditoria(
                    QStringLiteral("Teste: Usuário não entrou no suporte mesmo sabendo do problema."));
            return false;
        }
        const QString alerta = Principal::valorDaLista(QStringLiteral("alerta"), resultado);
        if (!alerta.isEmpty()) {
            Dialogs::warning(alerta);
            return false;
        }
        reescreverTrava(trava);
        return true;
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
    } catch (const std::exception &e) {
        Dialogs::warning(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace FechamentoMes
