#include "KxXmlPadrao.h"

#include "LayoutDocumento.h"
#include "LeituraRetorno.h"
#include "RemessaCnab.h"
#include "SaidaDocumento.h"
#include "TextoModelo.h"
#include "Win1252.h"

#include <QPrinter>
#include <QXmlStreamWriter>

namespace {

QString g_saidaPadrao;
QString g_arquivoPadrao;

QString variavel(const TKxXmlPadrao::Variaveis &variaveis, const QString &nome)
{
    for (const auto &v : variaveis)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return v.second;
    return QString();
}

// A name set again keeps its place and takes the new value.
void definir(TKxXmlPadrao::Variaveis &variaveis, const QString &nome, const QString &valor)
{
    for (auto &v : variaveis)
        if (v.first == nome) {
            v.second = valor;
            return;
        }
    variaveis.append({nome, valor});
}

void escreverVariaveis(QXmlStreamWriter &xml, const QString &elemento,
                       const TKxXmlPadrao::Variaveis &variaveis, const QString &atributo)
{
    for (const auto &v : variaveis) {
        xml.writeStartElement(elemento);
        xml.writeAttribute(QStringLiteral("nome"), v.first);
        if (atributo.isEmpty())
            xml.writeCharacters(v.second);
        else
            xml.writeAttribute(atributo, v.second);
        xml.writeEndElement();
    }
}

QString texto(const QByteArray &bytes)
{
    return Win1252::toUnicode(bytes);
}

QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void escreverBoleto(QXmlStreamWriter &xml, const TKxBoleto &dados, const TBoletoNumerado &b)
{
    xml.writeStartElement(QStringLiteral("boleto"));
    xml.writeAttribute(QStringLiteral("banco"), texto(b.banco));
    xml.writeAttribute(QStringLiteral("digitobanco"), texto(b.digitoBanco));
    xml.writeAttribute(QStringLiteral("nomebanco"), texto(b.nomeBanco));
    xml.writeAttribute(QStringLiteral("nossonumero"), texto(b.nossoNumero));
    xml.writeAttribute(QStringLiteral("digitonossonumero"), texto(b.digitoNossoNumero));
    xml.writeAttribute(QStringLiteral("seunumero"), texto(b.seuNumero));
    xml.writeAttribute(QStringLiteral("numerodocumento"), dados.numeroDocumento.trimmed());
    xml.writeAttribute(QStringLiteral("agenciacodigo"), texto(b.agenciaCodigo));
    xml.writeAttribute(QStringLiteral("carteira"), texto(b.carteira));
    xml.writeAttribute(QStringLiteral("especie"), texto(b.especie));
    xml.writeAttribute(QStringLiteral("valor"), b.valor.toDecimalText(2));
    xml.writeAttribute(QStringLiteral("vencimento"), data(b.vencimento));
    xml.writeAttribute(QStringLiteral("processamento"), data(b.processamento));
    xml.writeAttribute(QStringLiteral("codigobarras"), texto(b.codigoBarras));
    xml.writeAttribute(QStringLiteral("linhadigitavel"), texto(b.linhaDigitavel));
    xml.writeTextElement(QStringLiteral("cedente"), dados.enderecoCedente);
    xml.writeStartElement(QStringLiteral("sacado"));
    xml.writeAttribute(QStringLiteral("nome"), dados.nomeSacado);
    xml.writeAttribute(QStringLiteral("cpfcnpj"), dados.cpfCnpjSacado);
    xml.writeCharacters(dados.enderecoSacado);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("instrucoes"), dados.instrucoes);
    xml.writeEndElement();
}

} // namespace

void TKxXmlPadrao::Nova(int tipo, int opcao, const QString &logo)
{
    // A document left open (a caller that never ended it) is dropped here.
    m_documento = std::make_unique<Documento>();
    m_documento->tipo = tipo;
    m_documento->opcao = opcao;
    m_documento->logo = logo;
}

void TKxXmlPadrao::SetGlobalVar(const QString &nome, const QString &valor)
{
    // A letter model comes as stored (hex): it is decoded here, once.
    if (m_documento)
        definir(m_documento->globais, nome, TextoModelo::decodificar(valor));
}

void TKxXmlPadrao::SetVar(const QString &nome, const QString &valor)
{
    if (m_documento)
        definir(m_documento->atual.variaveis, nome, TextoModelo::decodificar(valor));
}

void TKxXmlPadrao::SetPngVar(const QString &nome, const QString &arquivo)
{
    if (m_documento)
        definir(m_documento->imagens, nome, arquivo);
}

QString TKxXmlPadrao::AdicionarBoleto(const TKxBoleto &boleto)
{
    // Numbering needs no document: without one the number is only answered.
    TBoletoNumerado numerado = NumeracaoBoleto::Numerar(boleto);
    const QString nossoNumero = texto(numerado.nossoNumero);
    if (m_documento) {
        m_documento->atual.dadosBoleto = boleto;
        m_documento->atual.boleto = std::move(numerado);
    }
    return nossoNumero;
}

void TKxXmlPadrao::Adicionar()
{
    if (!m_documento)
        return;
    m_documento->itens.append(std::move(m_documento->atual));
    m_documento->atual = Item();
}

QString TKxXmlPadrao::ObterXML()
{
    if (!m_documento)
        return {};
    const Documento &d = *m_documento;
    QString saida;
    QXmlStreamWriter xml(&saida);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("documento"));
    xml.writeAttribute(QStringLiteral("tipo"), QString::number(d.tipo));
    xml.writeAttribute(QStringLiteral("opcao"), QString::number(d.opcao));
    xml.writeAttribute(QStringLiteral("logo"), d.logo);
    xml.writeAttribute(QStringLiteral("itens"), QString::number(d.itens.size()));
    xml.writeStartElement(QStringLiteral("globais"));
    escreverVariaveis(xml, QStringLiteral("var"), d.globais, QString());
    escreverVariaveis(xml, QStringLiteral("imagem"), d.imagens, QStringLiteral("arquivo"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("itens"));
    for (qsizetype i = 0; i < d.itens.size(); ++i) {
        const Item &item = d.itens.at(i);
        xml.writeStartElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("numero"), QString::number(i + 1));
        escreverVariaveis(xml, QStringLiteral("var"), item.variaveis, QString());
        if (item.boleto)
            escreverBoleto(xml, *item.dadosBoleto, *item.boleto);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return saida;
}

void TKxXmlPadrao::Visualizar()
{
    if (!m_documento)
        return;
    // A remittance is written by its bank's writer; a failure leaves the document
    // open for the caller's Fim.
    if (m_documento->tipo == TipoRemessa)
        m_ultimoArquivo = RemessaCnab::Gravar(*m_documento);
    else if (LayoutDocumento::Imprimivel(m_documento->tipo) && !m_documento->itens.isEmpty())
        produzir(*m_documento);
    m_documento.reset();
}

void TKxXmlPadrao::definirSaidaPadrao(const QString &saida, const QString &arquivoPdf)
{
    g_saidaPadrao = saida;
    g_arquivoPadrao = arquivoPdf;
}

// A failure leaves the document open for the caller's Fim.
void TKxXmlPadrao::produzir(const Documento &documento)
{
    QString saida = variavel(documento.globais, QStringLiteral("saida")).trimmed().toLower();
    QString arquivo = variavel(documento.globais, QStringLiteral("arquivopdf")).trimmed();
    if (saida.isEmpty()) {
        saida = g_saidaPadrao;
        if (arquivo.isEmpty())
            arquivo = g_arquivoPadrao;
    }
    if (saida == QLatin1String("pdf")) {
        if (arquivo.isEmpty())
            arquivo = SaidaDocumento::ArquivoTemporario();
        SaidaDocumento::GravarPdf(documento, arquivo);
        m_ultimoArquivo = arquivo;
        m_arquivosPdf << arquivo;
    } else if (saida == QLatin1String("impressora")) {
        QPrinter impressora(QPrinter::HighResolution);
        const QString nome = variavel(documento.globais, QStringLiteral("impressora"));
        if (!nome.isEmpty())
            impressora.setPrinterName(nome);
        SaidaDocumento::Imprimir(documento, impressora);
    } else {
        SaidaDocumento::Visualizar(documento);
    }
}

void TKxXmlPadrao::Fim()
{
    m_documento.reset();
}

QString TKxXmlPadrao::RTFEditor(const QString &texto, const QString &variaveis)
{
    const kxxml::EditorRtf &editor = kxxml::editorRtf();
    return editor ? editor(texto, variaveis) : texto;
}

QString TKxXmlPadrao::HintParaHomologacao(const QString &banco, const QString &conta,
                                          const QString &digitoConta,
                                          const QString &codigoCedente, const QString &agencia,
                                          const QString &digitoAgencia, const QString &campoExtra,
                                          const QString &carteira)
{
    return NumeracaoBoleto::Homologacao(banco, conta, digitoConta, codigoCedente, agencia,
                                        digitoAgencia, campoExtra, carteira);
}

QString TKxXmlPadrao::getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                             const QString &codigoExtra, bool primeiraDe400,
                                             bool primeiraDe120, int)
{
    return texto(LeituraRetorno::Ler(linha, Win1252::fromUnicode(banco),
                                     Win1252::fromUnicode(codigoExtra), primeiraDe400,
                                     primeiraDe120)
                     .nossoNumero);
}

QString TKxXmlPadrao::getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                           const QString &codigoExtra, bool primeiraDe400,
                                           bool primeiraDe120, int)
{
    return texto(LeituraRetorno::Ler(linha, Win1252::fromUnicode(banco),
                                     Win1252::fromUnicode(codigoExtra), primeiraDe400,
                                     primeiraDe120)
                     .seuNumero);
}

namespace {

class LeitorNumerosPadrao : public TKxLeitorNumeros
{
public:
    LeitorNumerosPadrao(const QString &banco, const QString &codigoExtra, bool de400, bool de120,
                        const QByteArray &cabecalho)
        : m_leitor(Win1252::fromUnicode(banco), Win1252::fromUnicode(codigoExtra), de400, de120, cabecalho)
    {
    }

    Numeros ler(const QByteArray &linha) override
    {
        const LeituraRetorno::Numeros n = m_leitor.ler(linha);
        return {texto(n.nossoNumero), texto(n.seuNumero)};
    }

private:
    LeituraRetorno::Leitor m_leitor;
};

} // namespace

std::unique_ptr<TKxLeitorNumeros> TKxXmlPadrao::leitorNumerosCnab(const QString &banco,
                                                                  const QString &codigoExtra,
                                                                  bool primeiraDe400, bool primeiraDe120,
                                                                  const QByteArray &cabecalho)
{
    return std::make_unique<LeitorNumerosPadrao>(banco, codigoExtra, primeiraDe400, primeiraDe120, cabecalho);
}
