#pragma once

// "Lançamento": creates and edits one treasury entry (an income or an expense of a
// bank account) with its due date, value, history, payee, instalments, recurrence,
// withheld taxes and its apportionment to accounts and cost centres. The shares
// live in the apportionment editor while the window is open; a new entry with its
// instalments, retentions and shares is stored in one all-or-nothing call.

#include "Currency.h"
#include "GravacaoConferida.h"
#include "GravacaoIncerta.h"

#include <QDate>
#include <QHash>
#include <QDialog>

class CampoData;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDadosSeguranca;
class TFormMovRateio;
class TKxParams;
class TTesourariaClass;

class TFormCadDespesas : public QDialog
{
    Q_OBJECT

public:
    // Retention grid columns, by position.
    enum ColRet {
        RetVencimento = 0, RetImposto, RetIdImposto, RetIdFavorecido, RetAliquota, RetValorRetido, RetSubEmpreitada,
        RetMaterial, RetMaoDeObra, RetBase, RetComplemento, RetId, RetBotao, RetStatus, NumColRet
    };
    static const QString MaisDeUmItem;

    explicit TFormCadDespesas(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr, int idEmpresa = 0);
    ~TFormCadDespesas() override;

    // "0" a new entry; otherwise the entry (or template) of that id. False when it
    // could not be loaded or the user cancelled; the window then closes itself.
    bool abrir(const QString &id);
    void habilitarControles(bool habilitado);

    void salvar();
    bool gravarNovo();
    bool gravarEdicao();
    void excluir();
    // Retentions.
    void carregarImpostos();
    void carregarRetencoes();
    // Adds an empty retention row; its index.
    int novaRetencao();
    // A retention counts and is stored only with a due date in its cell.
    bool temVencimento(int linha) const;
    // False, with a message naming the row and the column, when a due date cell
    // holds a text that is no date.
    bool vencimentosValidos();
    static QString vencimentoInvalido(int linha, const QString &texto);
    void escolherImposto(int linha, int indiceImposto);
    Currency totalNotaFiscal();
    void calcularBase(Currency total);
    void verificarImpostos(bool aplicar);
    bool gravarRetencao(int linha);
    void liquidarRetencoes();
    void excluirRetencao();
    // Reverses the settled retention of that row (judged on its stored settlement
    // date); a refusal is shown and leaves the row settled.
    bool estornarRetencao(int linha);
    // Opens the apportionment editor on a tab (0 departments, 1 products/projects,
    // 2 accounts); false when cancelled.
    bool abrirRateio(int aba);

    bool editando = false;
    // Set by abrir() from the entry as stored: a settled one is only shown.
    bool somenteLeitura = false;
    bool modoRetencao = false;
    QDate dataOcorrencia;
    // A template edited for all its future occurrences: its own due date (whose day
    // every occurrence takes) and the occurrence date the window showed in its
    // place; a date left as shown keeps the template's day.
    QDate vencimentoDoModelo, vencimentoMostrado;
    QString idLancamento, chaveParcelas, idFavorecido, idContaGravada;
    // The entry as loaded: an edit writes only over this.
    ValoresCarregados carregado;
    bool ignorarMudancaConta = false;
    bool carregandoRateio = false;
    // The cash book's account selection (0 is "Todas as contas").
    int contaDoCaixa = 0;

    QTabWidget *paginas;
    QWidget *TabPrincipal, *TabRetencao, *TabPeriodicidade;
    QComboBox *CbNatureza, *CbCCProduto, *CbCCDepartamento, *CbContaBanco;
    CampoData *EdVencimento, *EdInicio, *EdFinal;
    QLineEdit *EdConta, *EdDescricaoConta, *EdValor, *EdTotal, *EdHistorico, *EdDocumento, *EdFavorecido,
        *EdComplemento, *EdTotalNF;
    QSpinBox *SpParcelas;
    QPushButton *btSelConta, *btRateioConta, *btFavorecido, *btCCProduto, *btCCDepartamento;
    QCheckBox *cbLiquidarPrimeira, *cbLiquidarRetencoes, *cbCadastrarOutro;
    QLabel *lbComplemento, *lbAviso, *lbVerifique, *lbPeriodicidade;
    QTableWidget *GradeRetencao;
    QPushButton *btCalcularRetido, *btExcluirRetencao, *btCadImposto;
    QButtonGroup *RgPeriodicidade;
    QPushButton *btCancelar, *btSalvar, *btExcluir;

    // Saves whose commit answer was lost, until the server tells whether they were made.
    const GravacoesIncertas &incertas() const { return m_incertas; }

    // Looks the saves in doubt up before leaving.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool carregarLancamento();
    // The read-only notice and the buttons as somenteLeitura says.
    void mostrarSomenteLeitura();
    // Asks the server about the saves in doubt and tells the clerk; false when one
    // was made or one still cannot be asked: nothing is to be saved now.
    bool conferirIncertas();
    // The step every save goes through first: true when there is no doubt left and
    // the save may go on; otherwise false, and the window closes when the save in
    // doubt was found made.
    bool incertasResolvidas();
    // "o lançamento "Aluguel" no valor de -100,00 com vencimento em 10/03/2024"
    QString descricaoLancamento() const;
    void lerRateio(int *produtos, int *departamentos, int *contas);
    void prepararCentrosCusto();
    void carregarContasBancarias();
    void sincronizarConta();
    void sincronizarCentroCusto(QTableWidget *tabela, QComboBox *combo);
    void centroCustoAlterado(QComboBox *combo);
    void naturezaAlterada();
    void ajustarSinal();
    void periodoAlterado();
    void selecionarConta();
    void selecionarFavorecido(const QString &busca);
    void descricaoAlterada();
    void limparCampos();
    void retencaoAlterada(int linha, int coluna);
    void travarRetencao(int linha, bool travada);
    bool retencaoFechada(int linha) const;
    void modoSoRetencoes();
    void definirRateios(TKxParams &p, bool edicao);
    QTableWidget *tabelaDo(QComboBox *combo) const;
    bool despesa() const;
    int periodo() const;
    QString idContaEscolhida() const;
    QString ret(int linha, int coluna) const;
    void setRet(int linha, int coluna, const QString &valor);

    TDadosSeguranca *m_usuario;
    int m_idEmpresa;
    TTesourariaClass *m_tesouraria;
    bool m_preenchendo = false;
    QStringList m_impostos; // id per item of the tax lists
    GravacoesIncertas m_incertas;
    // how the save under way is looked up should its commit answer be lost: by a
    // new retention, else by one rewritten
    std::function<bool()> m_conferenciaNova, m_conferenciaRegravada;
    // Each stored retention's columns as loaded (or as this window last wrote them),
    // by id: a rewrite goes only over them.
    QHash<QString, ValoresCarregados> m_retencoesCarregadas;
};

// The editor the cash book keeps while it is open.
extern TFormCadDespesas *FormCadDespesas;
