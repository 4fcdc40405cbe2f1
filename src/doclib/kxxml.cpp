#include "kxxml.h"

#include "KxXmlPadrao.h"

namespace {

TKxXml *g_instalada = nullptr;

TKxXml &padrao()
{
    static TKxXmlPadrao biblioteca;
    return biblioteca;
}

} // namespace

QStringList TKxBoleto::textos() const
{
    return {banco,       numeroConta,  digitoConta,     codigoCedente,     agencia,
            digitoAgencia, valor,      campoExtra,      carteira,          numeroDocumento,
            enderecoCedente, vencimento, dataProcessamento, nomeSacado,    cpfCnpjSacado,
            enderecoSacado, instrucoes, reservado,       seuNumero,         codigoEmpresa};
}

TKxBoleto TKxBoleto::deTextos(const QStringList &t)
{
    TKxBoleto b;
    QString *campos[] = {&b.banco,       &b.numeroConta,  &b.digitoConta,   &b.codigoCedente,
                         &b.agencia,     &b.digitoAgencia, &b.valor,        &b.campoExtra,
                         &b.carteira,    &b.numeroDocumento, &b.enderecoCedente, &b.vencimento,
                         &b.dataProcessamento, &b.nomeSacado, &b.cpfCnpjSacado, &b.enderecoSacado,
                         &b.instrucoes,  &b.reservado,    &b.seuNumero,     &b.codigoEmpresa};
    for (qsizetype i = 0; i < t.size() && i < qsizetype(std::size(campos)); ++i)
        *campos[i] = t.at(i);
    return b;
}

namespace kxxml {

TKxXml &biblioteca()
{
    return g_instalada ? *g_instalada : padrao();
}

void instalar(TKxXml *implementacao)
{
    g_instalada = implementacao;
}

Instalacao::Instalacao(TKxXml *implementacao) : m_anterior(g_instalada)
{
    instalar(implementacao);
}

Instalacao::~Instalacao()
{
    instalar(m_anterior);
}

void Nova(int tipo, int opcao, const QString &logo)
{
    biblioteca().Nova(tipo, opcao, logo);
}

void SetGlobalVar(const QString &nome, const QString &valor)
{
    biblioteca().SetGlobalVar(nome, valor);
}

void SetVar(const QString &nome, const QString &valor)
{
    biblioteca().SetVar(nome, valor);
}

void SetPngVar(const QString &nome, const QString &arquivo)
{
    biblioteca().SetPngVar(nome, arquivo);
}

QString AdicionarBoleto(const TKxBoleto &boleto)
{
    return biblioteca().AdicionarBoleto(boleto);
}

void Adicionar()
{
    biblioteca().Adicionar();
}

QString ObterXML()
{
    return biblioteca().ObterXML();
}

namespace {
EditorRtf &editorInstalado()
{
    static EditorRtf editor;
    return editor;
}
} // namespace

void instalarEditorRtf(EditorRtf editor)
{
    editorInstalado() = std::move(editor);
}

const EditorRtf &editorRtf()
{
    return editorInstalado();
}

QString RTFEditor(const QString &texto, const QString &variaveis)
{
    return biblioteca().RTFEditor(texto, variaveis);
}

void Visualizar()
{
    biblioteca().Visualizar();
}

void Fim()
{
    biblioteca().Fim();
}

QString HintParaHomologacao(const QString &banco, const QString &conta, const QString &digitoConta,
                            const QString &codigoCedente, const QString &agencia,
                            const QString &digitoAgencia, const QString &campoExtra,
                            const QString &carteira)
{
    return biblioteca().HintParaHomologacao(banco, conta, digitoConta, codigoCedente, agencia,
                                            digitoAgencia, campoExtra, carteira);
}

QString getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                               const QString &codigoExtra, bool primeiraDe400, bool primeiraDe120,
                               int reservado)
{
    return biblioteca().getNossoNumeroFromCnab(linha, banco, codigoExtra, primeiraDe400,
                                               primeiraDe120, reservado);
}

QString getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                             const QString &codigoExtra, bool primeiraDe400, bool primeiraDe120,
                             int reservado)
{
    return biblioteca().getSeuNumeroFromCnab(linha, banco, codigoExtra, primeiraDe400,
                                             primeiraDe120, reservado);
}

std::unique_ptr<TKxLeitorNumeros> leitorNumerosCnab(const QString &banco, const QString &codigoExtra,
                                                    bool primeiraDe400, bool primeiraDe120,
                                                    const QByteArray &cabecalho)
{
    return biblioteca().leitorNumerosCnab(banco, codigoExtra, primeiraDe400, primeiraDe120, cabecalho);
}

} // namespace kxxml

namespace {

// Each line through the library's two single-line functions.
class LeitorPorFuncoes : public TKxLeitorNumeros
{
public:
    LeitorPorFuncoes(TKxXml &biblioteca, QString banco, QString codigoExtra, bool de400, bool de120)
        : m_biblioteca(biblioteca), m_banco(std::move(banco)), m_extra(std::move(codigoExtra)),
          m_de400(de400), m_de120(de120)
    {
    }

    Numeros ler(const QByteArray &linha) override
    {
        return {m_biblioteca.getNossoNumeroFromCnab(linha, m_banco, m_extra, m_de400, m_de120, 0),
                m_biblioteca.getSeuNumeroFromCnab(linha, m_banco, QString(), m_de400, m_de120, 0)};
    }

private:
    TKxXml &m_biblioteca;
    QString m_banco;
    QString m_extra;
    bool m_de400;
    bool m_de120;
};

} // namespace

std::unique_ptr<TKxLeitorNumeros> TKxXml::leitorNumerosCnab(const QString &banco, const QString &codigoExtra,
                                                            bool primeiraDe400, bool primeiraDe120,
                                                            const QByteArray &)
{
    return std::make_unique<LeitorPorFuncoes>(*this, banco, codigoExtra, primeiraDe400, primeiraDe120);
}
