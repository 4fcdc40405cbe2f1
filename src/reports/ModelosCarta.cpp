#include "ModelosCarta.h"

#include "KxUteis.h"
#include "ModeloTextoClass.h"
#include "PrincipalUteis.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>

namespace ModelosCarta {

namespace {

const QString Separador = QStringLiteral("       ---------------------------------      =1");

QStringList comSeparador(QStringList linhas)
{
    return linhas << Separador;
}

} // namespace

const QStringList &aplicacoes()
{
    static const QStringList lista{
        QStringLiteral("1ª Notificação"),          QStringLiteral("2ª Notificação"),
        QStringLiteral("3ª Notificação"),          QStringLiteral("Recibo para Boleto"),
        QStringLiteral("senhas do site da empresa"), QStringLiteral("Carta de Inadimplência"),
        QStringLiteral("Termo de Acordo"),         QStringLiteral("Confissão de Divida"),
        QStringLiteral("Reajuste de Mensalidade"), QStringLiteral("Nenhum"),
    };
    return lista;
}

QStringList variaveisAplicacao(const QString &aplicacao)
{
    const auto e = [&](int i) { return aplicacao.compare(aplicacoes().at(i), Qt::CaseInsensitive) == 0; };
    if (e(9))
        return {};
    if (e(3))
        return comSeparador({"valor=", "nossonumero=", "valorex=1", "composicao=1", "forma=", "vencimento=",
                             "codigo=", "data=1", "credito=1"});
    if (e(4))
        return comSeparador({"valorex=1", "valor=1", "descricao=1", "destinatario=1", "cheque=1", "documento=1",
                             "observacao=1", "fornecedor.nome=1", "fornecedor.fantasia=1"});
    if (e(5))
        return comSeparador({"contato=1", "pendencia=1", "vencimento=1", "cobranca=1", "telefone=1", "extrato=1",
                             "extrato.total=1", "extrato.vencimentos=1"});
    if (e(6) || e(7))
        return comSeparador({"cedente=1", "endereco_cedente=1", "cgc_cedente=1", "sacado=1", "endereco_sacado=1",
                             "cgc_sacado=1", "vl_total=1", "extrato=1", "data_geracao=1"});
    if (e(8))
        return comSeparador({"vl.antigo=1", "valor.total.antigo=1", "valor.atual=1", "valor.total.atual=1",
                             "reajuste=1"});
    return comSeparador({"extrato=1", "extrato.semacrescimos=1", "extrato.vencimentos=1", "pendencia=1"});
}

int importarModelo(TModeloTexto &modelos, const QString &arquivo, const QString &texto, const QString &nome)
{
    QByteArray conteudo = Win1252::fromUnicode(texto);
    QFile f(arquivo);
    if (!arquivo.isEmpty() && f.exists() && f.open(QIODevice::ReadOnly))
        conteudo += f.readAll();
    if (conteudo.isEmpty())
        return 0;
    const QString nomeModelo = nome.isEmpty() ? arquivo.left(arquivo.size() - 4) : nome;
    const int id = modelos.inserirModelo(nomeModelo, nomeModelo, QStringLiteral("Carta"),
                                         KxUteis::BytesToHex(conteudo));
    if (!nome.isEmpty() && id != 0)
        modelos.definirAplicacao(nome, id);
    return id;
}

void migrarCartaInadimplencia(TModeloTexto &modelos)
{
    const QString carta = Principal::lerIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("carta"));
    if (carta.isEmpty())
        return;
    QString texto = carta;
    texto.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    importarModelo(modelos, QString(), texto, TModeloTexto::CartaInadimplencia);
    Principal::gravarIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("carta"), true, QString());
}

QStringList variaveisDesconhecidas(const QString &texto, const QStringList &conhecidas)
{
    QStringList nomesConhecidos;
    for (const QString &linha : conhecidas)
        nomesConhecidos << linha.section(QLatin1Char('='), 0, 0).trimmed();
    QStringList achadas;
    const QStringList partes = texto.split(QLatin1Char('%'));
    // Odd pieces lie between a pair of % signs.
    for (qsizetype i = 1; i + 1 < partes.size(); i += 2) {
        const QString &nome = partes.at(i);
        if (nome.isEmpty() || nome.trimmed() != nome)
            continue;
        if (achadas.contains(nome, Qt::CaseInsensitive) || nomesConhecidos.contains(nome, Qt::CaseInsensitive))
            continue;
        achadas << nome;
    }
    return achadas;
}

QStringList variaveisSemValor(const QString &texto, const QStringList &variaveis)
{
    QStringList conhecidas = variaveis;
    for (const QString &aplicacao : aplicacoes())
        conhecidas += variaveisAplicacao(aplicacao);
    QStringList nomes;
    for (const QString &linha : std::as_const(conhecidas))
        nomes << linha.section(QLatin1Char('='), 0, 0).trimmed();
    // A placeholder holds no blank, as the letters' own merge reads them.
    static const QRegularExpression marcador(QStringLiteral("%([^%\\s]+)%"));
    QStringList achadas;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) {
        const QString nome = it.next().captured(1);
        if (nomes.contains(nome, Qt::CaseInsensitive) && !achadas.contains(nome, Qt::CaseInsensitive))
            achadas << nome;
    }
    return achadas;
}

} // namespace ModelosCarta
