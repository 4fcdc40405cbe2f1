#pragma once

// What "Salvar" of the settings dialog writes: each changed setting to its own store
// (the settings store, the company's EMPRESA_CONF or a column of EMPRESA), by its
// kind and title, and one audit line per change. The database's part runs on the
// shared connection, in the caller's transaction; the files beside the program wait
// for confirmar(), so that a save undone leaves them as they were too.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class TUsuario;

// One registered setting.
struct TConfDados
{
    // 0 the settings store, 1 an EMPRESA_CONF row, 2 a column of EMPRESA
    int tipo = 0;
    QString grupo;
    QString titulo;
    QString definicao;
    QString secao;
    QString ident;
    QString alternativa;
    QString dica;
    bool flag = false;
};

namespace Configuracoes {

// The type words of the definitions.
inline const QString SimOuNao = QStringLiteral("sim_ou_não");
inline const QString Inteiro = QStringLiteral("inteiro");
inline const QString Moeda = QStringLiteral("moeda");
inline const QString Alfanumerico = QStringLiteral("alfanumérico");
inline const QString Password = QStringLiteral("password");
inline const QString Selecao = QStringLiteral("seleção");

// The settings read and written by their title.
inline const QString TituloPlano = QStringLiteral("Plano de contas");
inline const QString TituloComposicaoBoletos = QStringLiteral("Exibir Composição nos Boletos");
inline const QString TituloMsgJuros = QStringLiteral("Juros: Não exibir mensagem de juros e multa no boleto");
inline const QString TituloFeriados = QStringLiteral("Feriados locais (sem expediente bancário)");
inline const QString TituloConfiar = QStringLiteral("Confiar nos cálculos do banco");
inline const QString TituloTipoBoleto = QStringLiteral("Tipo de Boleto");
inline const QString TituloSenhaInternet = QStringLiteral("Senha da Internet");
inline const QString TituloSenhaProxy = QStringLiteral("Proxy:Password");

// "sempre" with the difference the bank may leave, as the grid shows it.
inline const QString MenorQue = QStringLiteral("Se a diferença for menor que: ");

// The type word of a definition: "seleção,a;b;" is a selection.
QString palavra(const QString &definicao);
bool igualSemCaixa(const QString &a, const QString &b);
// The slip models of "Tipo de Boleto", in the order of their stored codes.
const QStringList &tiposBoleto();

} // namespace Configuracoes

class GravacaoConfiguracoes
{
public:
    explicit GravacaoConfiguracoes(TUsuario *usuario);

    // One changed setting: valor as the grid shows it, senha the value a password
    // entry holds. A write the database refuses raises KxError, EMPRESA_CONF's too:
    // inside the transaction a refused row must undo the others.
    void gravar(const TConfDados &dados, const QString &valor, const QString &senha);
    // The audit line of a setting whose value went from antigo to novo (for a
    // password, the held values); empty when it did not change.
    static QString auditoria(const TConfDados &dados, const QString &antigo, const QString &novo);
    // Once the transaction is committed: the files, then, when the internet password
    // changed, one synchronisation with the online service, however many rows changed.
    void confirmar(QWidget *janela);

private:
    TUsuario *m_usuario;
    std::vector<std::function<void()>> m_arquivos;
    bool m_senhaInternetAlterada = false;
};
