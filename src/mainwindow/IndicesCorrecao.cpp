#include "IndicesCorrecao.h"

#include "ServicoOnline.h"

#include "IniFile.h"
#include "Paths.h"
#include "ServicoOnline.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace IndicesCorrecao {

namespace {

QStringList dividirLinhas(const QByteArray &conteudo)
{
    QStringList linhas = QString::fromLatin1(conteudo).split(QLatin1Char('\n'));
    for (QString &linha : linhas)
        linha = linha.trimmed();
    // the closing line break leaves no line of its own
    while (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace

QString textoIndice(double valor)
{
    static const QRegularExpression zerosFinais(QStringLiteral("\\.?0+$"));
    return QString::number(valor, 'f', 4).remove(zerosFinais).replace(QLatin1Char('.'), QLatin1Char(','));
}

Leitura interpretar(const QStringList &linhas)
{
    Leitura leitura;
    for (const QString &linha : linhas) {
        const QStringList campos = linha.split(QLatin1Char(','));
        if (campos.size() < 4) {
            leitura.valido = false;
            break;
        }
        leitura.linhas.append({campos.at(0).trimmed(), campos.at(1).trimmed(),
                               campos.at(2).trimmed() + QLatin1Char(',') + campos.at(3).trimmed()});
    }
    return leitura;
}

QString arquivoLocal()
{
    return Paths::resolve(QStringLiteral("bin\\atualizacao_monetaria.txt"));
}

QStringList lerArquivoLocal()
{
    QFile arquivo(arquivoLocal());
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return dividirLinhas(arquivo.readAll());
}

QUrl enderecoDownload()
{
    const IniFile ini(Paths::resolve(QStringLiteral("ReDararorara.ini")));
    const QString servidor = ini.readString(QStringLiteral("AtualizacaoMonetaria"), QStringLiteral("servidor"),
                                            QStringLiteral("https://www.telmarune.com.br"));
    return QUrl(servidor + QStringLiteral("/varnel/atualizacao-monetaria.dat"));
}

bool baixar(const QUrl &endereco, QStringList &linhas, QString &erro)
{
    QNetworkAccessManager rede;
    // the office's proxy, as for every transfer
    rede.setProxy(ServicoOnline::proxy());
    QNetworkRequest pedido(endereco);
    pedido.setTransferTimeout(30000);
    QNetworkReply *resposta = rede.get(pedido);
    QEventLoop espera;
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    espera.exec();
    const bool ok = resposta->error() == QNetworkReply::NoError;
    if (ok)
        linhas = dividirLinhas(resposta->readAll());
    else
        erro = ServicoOnline::mensagemErroRede(resposta->error(), endereco.host());
    resposta->deleteLater();
    return ok;
}

} // namespace IndicesCorrecao
