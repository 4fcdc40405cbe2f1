#pragma once

// The document library: numbers and renders slips and letters, prepares remittance
// content and reads the number fields of return lines. The program reaches it only
// through the functions of namespace kxxml, which forward to the installed
// implementation (our own TKxXmlPadrao unless a test installs another).
//
// One document at a time: Nova; SetGlobalVar and SetPngVar; per item SetVar calls,
// AdicionarBoleto for a slip, then Adicionar; optionally ObterXML; then Visualizar,
// or Fim when nothing is to come out. A document left open is dropped by the next
// Nova. The return-line readers need no document.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The twenty texts of one slip, in the order the library takes them.
struct TKxBoleto
{
    QString banco;
    QString numeroConta;
    QString digitoConta;
    QString codigoCedente;
    QString agencia;
    QString digitoAgencia;
    QString valor;             // money text, "1.234,56"
    QString campoExtra;        // the bank's agreement ("convênio") or extra code
    QString carteira;
    QString numeroDocumento;
    QString enderecoCedente;
    QString vencimento;        // dd/mm/yyyy
    QString dataProcessamento; // dd/mm/yyyy
    QString nomeSacado;
    QString cpfCnpjSacado;
    QString enderecoSacado;
    QString instrucoes;
    QString reservado;         // always empty
    QString seuNumero;
    QString codigoEmpresa;

    QStringList textos() const;
    // The fields from up to 20 texts in order; missing ones stay empty.
    static TKxBoleto deTextos(const QStringList &textos);
};

// Reads the nosso número and seu número of the detail lines of one return file.
class TKxLeitorNumeros
{
public:
    struct Numeros
    {
        QString nossoNumero;
        QString seuNumero;
    };
    virtual ~TKxLeitorNumeros() = default;
    // Never throws.
    virtual Numeros ler(const QByteArray &linha) = 0;
};

class TKxXml
{
public:
    virtual ~TKxXml() = default;

    // Starts a document of that kind (19 slips, 4 letter, 12 remittance, ...).
    virtual void Nova(int tipo, int opcao, const QString &logo) = 0;
    virtual void SetGlobalVar(const QString &nome, const QString &valor) = 0;
    // A variable of the item being built.
    virtual void SetVar(const QString &nome, const QString &valor) = 0;
    virtual void SetPngVar(const QString &nome, const QString &arquivo) = 0;
    // Numbers the slip through its bank's rules and puts it on the item being
    // built; answers the nosso número as the bank prints it. Throws KxError when
    // the bank's rules are missing or cannot number it.
    virtual QString AdicionarBoleto(const TKxBoleto &boleto) = 0;
    // Closes the item being built with its variables and slip.
    virtual void Adicionar() = 0;
    // The document so far as XML; empty without a document.
    virtual QString ObterXML() = 0;
    // Produces the document and ends it.
    virtual void Visualizar() = 0;
    // Ends the document without output.
    virtual void Fim() = 0;
    // The library's text editor opened on a model (hex RTF) with the variables it
    // offers (lines of text); answers the edited model. An implementation without
    // an editor answers the model unchanged.
    virtual QString RTFEditor(const QString &texto, const QString &variaveis)
    {
        Q_UNUSED(variaveis);
        return texto;
    }
    // Advice on a bank account's configuration; empty when it looks right.
    virtual QString HintParaHomologacao(const QString &banco, const QString &conta,
                                        const QString &digitoConta, const QString &codigoCedente,
                                        const QString &agencia, const QString &digitoAgencia,
                                        const QString &campoExtra, const QString &carteira) = 0;
    // The nosso número and seu número of one detail line of a return file. The bank
    // code is the one of the file's header; the extra code is bank 399's; the two
    // flags tell whether the first line has 400 or 120 characters. Never throws.
    virtual QString getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                           const QString &codigoExtra, bool primeiraDe400,
                                           bool primeiraDe120, int reservado) = 0;
    virtual QString getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                         const QString &codigoExtra, bool primeiraDe400,
                                         bool primeiraDe120, int reservado) = 0;
    // The two numbers of every detail line of one file, with the arguments above and
    // the file's first line, where a bank's reading looks at more of it than its bank
    // code. This one asks the two functions above for each line; an implementation
    // that can read a line once for both gives its own.
    virtual std::unique_ptr<TKxLeitorNumeros> leitorNumerosCnab(const QString &banco,
                                                                const QString &codigoExtra,
                                                                bool primeiraDe400,
                                                                bool primeiraDe120,
                                                                const QByteArray &cabecalho);
};

namespace kxxml {

// The implementation the functions below reach.
TKxXml &biblioteca();
// Installs another implementation (the caller keeps it); nullptr restores ours.
void instalar(TKxXml *implementacao);

// Installs an implementation for the lifetime of the object, then puts the
// previous one back.
class Instalacao
{
public:
    explicit Instalacao(TKxXml *implementacao);
    ~Instalacao();
    Instalacao(const Instalacao &) = delete;
    Instalacao &operator=(const Instalacao &) = delete;

private:
    TKxXml *m_anterior;
};

// The editing window of our library's RTFEditor (the windows live above the
// library); without one the model comes back unchanged.
using EditorRtf = std::function<QString(const QString &texto, const QString &variaveis)>;
void instalarEditorRtf(EditorRtf editor);
const EditorRtf &editorRtf();

void Nova(int tipo, int opcao, const QString &logo);
void SetGlobalVar(const QString &nome, const QString &valor);
void SetVar(const QString &nome, const QString &valor);
void SetPngVar(const QString &nome, const QString &arquivo);
QString AdicionarBoleto(const TKxBoleto &boleto);
void Adicionar();
QString ObterXML();
QString RTFEditor(const QString &texto, const QString &variaveis);
void Visualizar();
void Fim();
QString HintParaHomologacao(const QString &banco, const QString &conta, const QString &digitoConta,
                            const QString &codigoCedente, const QString &agencia,
                            const QString &digitoAgencia, const QString &campoExtra,
                            const QString &carteira);
QString getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                               const QString &codigoExtra, bool primeiraDe400, bool primeiraDe120,
                               int reservado);
QString getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                             const QString &codigoExtra, bool primeiraDe400, bool primeiraDe120,
                             int reservado);
std::unique_ptr<TKxLeitorNumeros> leitorNumerosCnab(const QString &banco, const QString &codigoExtra,
                                                    bool primeiraDe400, bool primeiraDe120,
                                                    const QByteArray &cabecalho = QByteArray());

} // namespace kxxml
