#include "KxXmlGravador.h"

#include "Win1252.h"

namespace {

QString flag(bool valor)
{
    return valor ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString TKxXmlGravador::sequencia() const
{
    QStringList nomes;
    for (const Chamada &c : chamadas)
        nomes << c.funcao;
    return nomes.join(QLatin1Char(','));
}

QList<TKxXmlGravador::Chamada> TKxXmlGravador::de(const QString &funcao) const
{
    QList<Chamada> lista;
    for (const Chamada &c : chamadas)
        if (c.funcao == funcao)
            lista << c;
    return lista;
}

TKxXmlGravador::Chamada &TKxXmlGravador::gravar(const QString &funcao,
                                                const QStringList &argumentos)
{
    chamadas.append({funcao, argumentos, QString()});
    return chamadas.last();
}

void TKxXmlGravador::Nova(int tipo, int opcao, const QString &logo)
{
    gravar(QStringLiteral("Nova"), {QString::number(tipo), QString::number(opcao), logo});
    m_biblioteca.Nova(tipo, opcao, logo);
}

void TKxXmlGravador::SetGlobalVar(const QString &nome, const QString &valor)
{
    gravar(QStringLiteral("SetGlobalVar"), {nome, valor});
    m_biblioteca.SetGlobalVar(nome, valor);
}

void TKxXmlGravador::SetVar(const QString &nome, const QString &valor)
{
    gravar(QStringLiteral("SetVar"), {nome, valor});
    m_biblioteca.SetVar(nome, valor);
}

void TKxXmlGravador::SetPngVar(const QString &nome, const QString &arquivo)
{
    gravar(QStringLiteral("SetPngVar"), {nome, arquivo});
    m_biblioteca.SetPngVar(nome, arquivo);
}

QString TKxXmlGravador::AdicionarBoleto(const TKxBoleto &boleto)
{
    // Recorded before numbering, so a refused slip still shows what was asked.
    const qsizetype indice = chamadas.size();
    gravar(QStringLiteral("AdicionarBoleto"), boleto.textos());
    const QString resposta = nossosNumeros.isEmpty() ? m_biblioteca.AdicionarBoleto(boleto)
                                                     : nossosNumeros.takeFirst();
    chamadas[indice].resposta = resposta;
    return resposta;
}

void TKxXmlGravador::Adicionar()
{
    gravar(QStringLiteral("Adicionar"), {});
    m_biblioteca.Adicionar();
}

QString TKxXmlGravador::ObterXML()
{
    const QString xml = m_biblioteca.ObterXML();
    gravar(QStringLiteral("ObterXML"), {}).resposta = xml;
    return xml;
}

QString TKxXmlGravador::RTFEditor(const QString &texto, const QString &variaveis)
{
    const QString editado = textoEditado.isEmpty() ? m_biblioteca.RTFEditor(texto, variaveis) : textoEditado;
    gravar(QStringLiteral("RTFEditor"), {texto, variaveis}).resposta = editado;
    return editado;
}

void TKxXmlGravador::Visualizar()
{
    gravar(QStringLiteral("Visualizar"), {});
    m_biblioteca.Visualizar();
}

void TKxXmlGravador::Fim()
{
    gravar(QStringLiteral("Fim"), {});
    m_biblioteca.Fim();
}

QString TKxXmlGravador::HintParaHomologacao(const QString &banco, const QString &conta,
                                            const QString &digitoConta,
                                            const QString &codigoCedente, const QString &agencia,
                                            const QString &digitoAgencia,
                                            const QString &campoExtra, const QString &carteira)
{
    const QString conselho = m_biblioteca.HintParaHomologacao(
        banco, conta, digitoConta, codigoCedente, agencia, digitoAgencia, campoExtra, carteira);
    gravar(QStringLiteral("HintParaHomologacao"),
           {banco, conta, digitoConta, codigoCedente, agencia, digitoAgencia, campoExtra, carteira})
        .resposta = conselho;
    return conselho;
}

QString TKxXmlGravador::getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                               const QString &codigoExtra, bool primeiraDe400,
                                               bool primeiraDe120, int reservado)
{
    const QString numero = m_biblioteca.getNossoNumeroFromCnab(linha, banco, codigoExtra,
                                                               primeiraDe400, primeiraDe120,
                                                               reservado);
    gravar(QStringLiteral("getNossoNumeroFromCnab"),
           {Win1252::toUnicode(linha), banco, codigoExtra, flag(primeiraDe400),
            flag(primeiraDe120), QString::number(reservado)})
        .resposta = numero;
    return numero;
}

QString TKxXmlGravador::getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                             const QString &codigoExtra, bool primeiraDe400,
                                             bool primeiraDe120, int reservado)
{
    const QString numero = m_biblioteca.getSeuNumeroFromCnab(linha, banco, codigoExtra,
                                                             primeiraDe400, primeiraDe120,
                                                             reservado);
    gravar(QStringLiteral("getSeuNumeroFromCnab"),
           {Win1252::toUnicode(linha), banco, codigoExtra, flag(primeiraDe400),
            flag(primeiraDe120), QString::number(reservado)})
        .resposta = numero;
    return numero;
}
