#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The main window's menu bar and toolbar as data: caption path, shortcut, access
// test and the name of the action, so that the window only builds widgets from them.
namespace MenuPrincipal {

inline const QString Indisponivel = QStringLiteral("Esta função ainda não está disponível.");
// The answer of the entries that need a company while none is registered.
inline const QString SemEmpresa = QStringLiteral("Cadastre uma empresa antes.");

enum class Teste {
    Nenhum,
    Direito,     // every right listed must be held (TDadosSeguranca)
    Verificacao, // the permission test of a few entries (grants every number)
};

struct Entrada
{
    QStringList caminho; // captions from the top-level item down
    QString atalho;      // as QKeySequence reads it ("Ctrl+Q"); empty for none
    Teste teste = Teste::Nenhum;
    QList<int> direitos;
    QString recusa;      // shown when the test fails
    bool recusaComoAviso = false;
    bool visivel = true;
    QString acao;        // the window's handler
};

struct Botao
{
    QString legenda;
    QString dica;
    QString acao;
    bool visivel = true;
};

// The top-level items in their order.
const QStringList &menusPrincipais();
const QList<Entrada> &entradas();
const QList<Botao> &botoes();
// The entry of an action; nullptr when there is none.
const Entrada *entradaDaAcao(const QString &acao);

// True for the entries that act on the selected company: without one they answer
// SemEmpresa. "Empresa" registers the first company, "Contas bancárias" and
// "Arq. retorno" test it themselves, after the right.
bool precisaEmpresa(const QString &acao);

// True for the entries whose windows or work write charges or customers, or what
// the charges list shows of them: when they end the list is read again, so it
// shows what the clerk just did. ("Nova cobrança" reloads it itself, and the
// operations of the menu "Cobranças" on the marked charges too.)
bool mudaCobrancas(const QString &acao);

// True for the windows that write the company's own record (its rates, name and
// document): the session's copy is read again when they close, so the slips,
// letters and the list that follow state what was saved.
bool mudaEmpresa(const QString &acao);

// True when the session may use the entry; the refusal is the caller's to show.
bool permitido(const Entrada &entrada);

// The web pages the shell opens in the browser.
QString endereco(const QString &acao);

} // namespace MenuPrincipal
