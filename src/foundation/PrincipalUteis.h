#pragma once

#include "Currency.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class TGlobalInfo;

// Routines every part of the system calls through the main window, kept here
// without widgets so that domain code and tests reach them too. The main window
// offers them and installs what only it can do (drawing the progress bar).
namespace Principal {

// The session: the user (usuarioGlobal) who owns the connection, and the session
// object (globalInfo). Without a user there is no session: nothing is connected,
// no right is held and the settings live only in "Zelvarino.ini".

// True when the session's user has an open connection.
bool bancoConectado();

// One setting through the session's user: the database store first (when doBanco
// and connected to a schema that has it), "Zelvarino.ini" as the fallback. A
// missing setting is empty.
QString lerIniGlobal(const QString &secao, const QString &chave, bool doBanco = true);
void gravarIniGlobal(const QString &secao, const QString &chave, bool noBanco, const QString &valor);

// The caption of the customers' additional field n, "Campo" + n when none was stored.
QString tituloCampoAdicional(int n);
void gravarTituloCampoAdicional(int n, const QString &titulo);
// The text with %campo1% to %campo4%, in whatever letter case they were typed,
// replaced by the customer's additional fields: campos holds CAMPO1 to CAMPO4
// (a missing one counts as empty).
QString substituirCamposAdicionais(QString texto, const QStringList &campos);

// The session object, its user given the session user's list of databases.
TGlobalInfo *obterGlobalInfo();

// The session user's database file (as "12345678000199.GDB") and database text
// (the path, or server and path, given to the connection).
QString arquivoBancoAtual();
void definirArquivoBanco(const QString &arquivo);
void definirCaminhoBanco(const QString &caminho);

// True when the session's user holds the access right (1 to 81).
bool temAcesso(int direito);

// The progress figures shown at the right of the main window's status bar. Long
// work sets the total, reports its running count and asks for a redraw; a count
// of 0 resets. Main thread only.
class Progresso
{
public:
    using Desenho = std::function<void(int percentual)>;

    qint64 total() const { return m_total; }
    void definirTotal(qint64 total) { m_total = total; }

    int percentual() const { return m_percentual; }
    int ultimoDesenhado() const { return m_ultimoDesenhado; }
    // Flips on every reset, so a drawing can tell one run from the next.
    bool alternancia() const { return m_alternancia; }

    // Nothing while the total is 0 or less; else the count as a percentage of the
    // total, rounded half to even. A count of 0 or less resets to 0.
    void atualizar(qint64 contagem);
    // Hands the percentage to the drawing when it changed since the last one.
    void desenhar();

    // The main window's drawing; an empty one draws nothing. A new drawing has
    // drawn nothing yet, so the next desenhar() reaches it whatever the figure.
    void definirDesenho(Desenho desenho);

private:
    qint64 m_total = 0;
    int m_percentual = 0;
    int m_ultimoDesenhado = -1;
    bool m_alternancia = false;
    Desenho m_desenho;
};

// The picture of the bar for a percentage, as the main window's progress image
// shows it: a light green bar over the button face inside a black frame, the
// figure centred over it; at 0 only the button face.
QImage imagemProgresso(int percentual, const QSize &tamanho);

// The one progress of the program.
Progresso &progresso();
void atualizarProgresso(qint64 contagem);
void desenharProgresso();

// A new company security code: ten digits, the first 1 to 8, the others 0 to 8.
QString gerarCodigoSeguranca();

// "1" for a valid CPF, "2" for a valid CNPJ, "0" for anything else (empty included).
QString tipoDocumento(const QString &texto);

// Money as a plain decimal with a point and a leading minus: «1234.50», «-10.00».
QString valorParaDecimal(Currency valor);

// "MM/YYYY" -> the month's last day as "DD/MM/YY"; "" when the text is not a month.
QString ultimoDiaDoMes(const QString &mesAno);

// The loaded company's address block (reference name, address, complement, CEP,
// city/state), which the main window prepares when it loads the company and the
// letter windows print as the sender.
QString enderecoEmpresa();
void definirEnderecoEmpresa(const QString &endereco);

// A customer's login and password on the second-copy web portal.
// The code a customer is known by outside the system, by the company's code type
// (FL_TIPOCOD_EMP): 0 the id, 1 the identifier, 2 the identifier unless it is
// empty, else the id; any other type gives an empty text.
QString codigoSacado(const QString &idSacado, const QString &identificador, int tipoCodigo);
// The web password of a customer code: the first 6 digits of the upper-case
// hexadecimal MD5 of the upper-cased code followed by the company's security key.
// Without the company's key the password is empty: the code alone would be a
// password anyone could work out.
QString senhaSacado(const QString &codigo, const QString &chaveSeguranca);
// The text without \ / . - and , (a CNPJ becomes the name of its database file).
QString cnpjParaNomeArquivo(const QString &texto);

// The whole text of a file in the 8-bit code page, every line closed by CR LF.
// A file that cannot be read gives an empty text and ok false.
QString lerArquivoTexto(const QString &nomeArquivo, bool *ok = nullptr);

// Opens a web address or a file with what the desktop opens it with; a path
// with blanks goes whole. Whether anything opened is not checked.
void abrirEndereco(const QString &endereco);

// The value of a name in a list of name=value lines (the name found without regard
// to case); empty when the name is missing.
QString valorDaLista(const QString &nome, const QStringList &lista);

// Statements on a data object of their own, on the session's connection (the
// shared one when there is no session user).
// Runs one statement; false when it failed (the data layer logged it) or when no
// database is open, so nothing ran. Never raises.
bool executarSQL(const QString &sql);
// MAX of a column as an integer, 0 for an empty table. Raises ErroDados.
int maximoDaColuna(const QString &tabela, const QString &coluna);
// Registers a remittance dated today and answers the number the database gave it:
// `pedido` when it is still free and above every stored number, else the next free
// one. The generator only moves forward. Raises ErroDados when none could be
// registered, so no file is ever numbered with a number that is not its own.
int novaRemessa(int pedido = 0);

// A customer's address block: reference name; address, number and complement;
// CEP, city and state. Empty when there is no such customer (or the id is not one).
QString enderecoSacado(const QString &idSacado);
// The footer lines of company 1, each closed by a line break.
QString rodapeEmpresaGlobal();

// The company fields kept enciphered when the company's FL_CRIPT_EMP is 1 (the
// security key among them). With cifrado false the text passes unchanged.
QString decifrarCampoEmpresa(const QString &texto, const QString &fraseSecreta, bool cifrado);
QString cifrarCampoEmpresa(const QString &texto, const QString &fraseSecreta, bool cifrado);
// The pass phrase every caller gives the two above.
QString fraseSecretaEmpresa();

// The permission test of a few menu entries: it grants every right.
bool verificarPermissao(int direito);

// The main window's log sink: it keeps nothing.
void registrarLog(const QString &texto);

// True when the company switched the online features off (EMPRESA.FL_PRIVACIDADE_EMP
// of the first row is 1); false when it cannot be read.
bool privacidadeAtivada();
// The box every online action shows, and ends, while the option is on.
inline const QString TextoPrivacidade =
    QStringLiteral("Você bloqueou este recurso ao ativar o filtro de privacidade. \r\n"
                   "Por favor, entre em On-line-> Privacidade, para mais detalhes. \r\nOperação cancelada!");

} // namespace Principal
