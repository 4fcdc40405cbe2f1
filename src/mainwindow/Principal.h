#pragma once

// The application shell: the first window of the process. It builds the session
// objects every other window reaches through globals, runs the login on its first
// activation, loads the companies, starts the background threads, and on closing
// saves the user's choices, offers a backup and names the database file by the
// company's CNPJ.

#include "EmpresasPrincipal.h"
#include "ListaCobrancas.h"
#include "OpcoesImpressao.h"
#include "PrincipalTipos.h"

#include <QColor>
#include <QDate>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QHash>
#include <QMainWindow>
#include <QSize>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeView;
class ModeloCobrancas;
class QTextBrowser;
class QTimer;
class QToolBar;
class QToolButton;
class TContaBanco;
class TEmpresa;
class TFormImprimirLote;
class TGlobalInfo;
class TKxBDados;
class TThrCores;
class TThrMunicipios;
class TUsuario;
struct PedidoLiquidacao;

class TFormPrincipal : public QMainWindow, public TFormGeral
{
    Q_OBJECT

public:
    explicit TFormPrincipal(QWidget *parent = nullptr);
    ~TFormPrincipal() override;

    // Windows that live in other modules plug in here under the name of the menu
    // or toolbar action that opens them; the answer is the window's modal result
    // (1 OK). An action without one says that the function is not available yet.
    using Janela = std::function<int(TFormPrincipal &)>;
    static void registrarJanela(const QString &acao, Janela janela);

    // The first activation runs the login and the load; every one, the first
    // included, then runs what was registered with registrarAtivacao.
    void FormActivate();
    // What the modules above refresh on every activation with a session (the
    // chart-of-accounts cache and its picker).
    static void registrarAtivacao(std::function<void(TFormPrincipal &)> acao);
    // Where the window's size and state are kept.
    static QString arquivoGeometria();
    static constexpr QSize TamanhoPadrao{1280, 800};
    // True when a session is open after it.
    bool fazerLogin();
    // Closes the session and runs the login and the whole load again.
    void reiniciarSessao();
    void apagarXmlTemporarios();
    // "ReDararorara Lite - " and the session company's name.
    void atualizarTitulo();
    void habilitarControles(bool habilitar);

    // Companies and the database file.
    void carregarEmpresas();
    void CbEmpresasChange();
    void BTRecarregarClick();
    void Contabancria1Click();
    void Empresa1Click();
    // Moves the closing date to a chosen day after the consistency test of the
    // period; the question says whether the month is closed or opened.
    void fecharAbrirMes(const QString &pergunta);
    // The support-only prompt: true only for the answer to the challenge shown in
    // the first status panel.
    bool desafioSuporte();
    // "Teste de Consistência": the treasury test over the days the user asks for.
    void TestenivelClick();
    // Support tools: section [0] of a chosen schema script; the customers' extra
    // fields moved into the extra-data sheet.
    void ReprocessarSkm1Click();
    void Migrarcamposadicionais1Click();
    // "Corrigir bug Ocorrências": every occurrence rewritten under a new key, with
    // its texts and tags, under the loading window.
    void CorrigirDBOcorrencia1Click();

    void Sair1Click();
    void Logout1Click();
    void Timer3Timer();

    // Runs a menu or toolbar action by its name, with its access test.
    void executar(const QString &acao);
    // The menu item or toolbar action of that name; nullptr when none.
    QAction *acao(const QString &nome) const;
    // A window of another module; -1 (and the message) when it is not there yet.
    int abrirJanela(const QString &acao);
    // The selector's index of the chosen company; -1 when none is chosen.
    int empresaSelecionada() const;

    // Slip printing (ImpressaoPrincipal.cpp, ImprimirLote.cpp): the session of
    // the document library that other windows drive too, the checked charges of
    // the list, and the batches of the batch dialog. The print-type dialog
    // ("TFormSelTipoImpressao", registered by the program) fills the options.
    TOpcoesImpressao opcoesImpressao;
    // Batches printed since the batch dialog opened.
    int loteImpressao = 0;
    // False when the print-type dialog was cancelled (no session is left open).
    bool iniciarImpressao(bool semDialogo);
    // False when the charge is refused (a fixed nosso número). A charge stored as
    // cancelled or replaced by an agreement gets no slip whatever a list showed (a
    // silent session only renumbers): the customer could pay a debt that no longer
    // stands. With semBoleto, one settled
    // gets none either unless quitadaTambem (a copy of a paid slip): false, and
    // *semBoleto says what it is now (TCobranca::situacaoSemBoleto).
    // Outside a silent session a slip whose bank has not given its number yet
    // (TCobranca::semNumeroDoBanco) gets none either: false, and the session keeps
    // it to tell the clerk when it ends.
    bool adicionarBoleto(const QString &idCobranca, QString *semBoleto = nullptr, bool quitadaTambem = false);
    // Why the charge has no slip to pay: settled by the customer's credit; empty otherwise.
    static QString semBoletoPeloCredito(const QString &idCobranca);
    // Tells the clerk of the slips left out for lack of the bank's number first.
    void finalizarImpressao();
    // The slip of one charge written to a PDF file, as the last print laid it out
    // (a sheet layout: carnets and labels give model A), without the dialog; the
    // charge is numbered and counted as printed. False when no slip came out, as
    // for a charge no longer open.
    bool gravarBoletoPdf(const QString &idCobranca, const QString &arquivo);
    void imprimirCobrancas(bool comDialogo);
    void Imprimirmarcados1Click();
    void Imprimiremlote1Click();
    void imprimirLote(TFormImprimirLote &dialogo);

    // The background threads, null before the first tick of Timer3 with a session.
    TThrCores *thrCores() const { return m_thrCores.get(); }
    TThrMunicipios *thrMunicipios() const { return m_thrMunicipios.get(); }
    // Stops the threads and waits for them.
    void encerrarThreads();
    // The colour step of TThrCores: answers the selector's entry count.
    int passoCores();
    QColor corEmpresas() const { return m_corEmpresas; }

    // Components.
    QComboBox *CbEmpresas = nullptr;
    QLabel *PainelStatus[3] = {};
    QLabel *ProgressBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabCobrancas = nullptr;
    // Where the charges list takes its place.
    QWidget *AreaCobrancas = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    QLineEdit *EdSacado = nullptr;
    QLineEdit *EdVencimento = nullptr;
    QTimer *Timer3 = nullptr;

    // Company entries, parallel to the selector's items.
    QStringList idsEmpresas, md5Empresas, cnpjsEmpresas;
    QString enderecoCedente;
    QStringList gruposClientes;
    QStringList listaBuscas;

    // The charges list: its state and records, its controls.
    ListaCobrancas cobrancas;
    const QList<_TDado> &dadosCobrancas() const { return cobrancas.dadosCobrancas; }
    // (Re)loads the page from the filters; failures reach the caller.
    void carregarCobrancas();
    // The page read again after a window wrote charges or customers, the marks and
    // the current row kept on the charges still listed; a failure is shown.
    void relerCobrancas();
    void relerEmpresa(const QStringList &apelidos);
    void carregarGrupos();
    // "Buscar cobrança pelo código": the next load shows that charge alone.
    void Encontrarboleto1Click();
    QComboBox *CbFiltro = nullptr;
    QLineEdit *EdFiltro = nullptr;
    QComboBox *CbGrupos = nullptr;
    QComboBox *cbOnline = nullptr;
    QComboBox *cbFiltroVencCanc = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *BTSelData = nullptr, *BTNaoPesquisarData = nullptr, *SpeedButton5 = nullptr;
    // "..." of the customer filter: the customer picker (a window of another module).
    QToolButton *SpeedButton4 = nullptr;
    void selecionarClienteFiltro();
    QTreeView *ListViewBoletos = nullptr;
    ModeloCobrancas *modeloCobrancas = nullptr;
    QWidget *pnNotificar = nullptr;

    // Operations on the marked charges (LiquidacaoPrincipal.cpp, MarcasRemessa.cpp,
    // ExportacaoPrincipal.cpp).
    // "Liquidar cobrança(s) marcada(s)": only open charges stay marked; then the
    // settlement dialog.
    void Liquidar1Click();
    // Settles every marked charge for the dialog; true when the last one was settled,
    // and then ultima (when given) takes it as its settlement stored it.
    bool liquidarCobrancas(const PedidoLiquidacao &pedido, _TDado *ultima);
    // Failures of this settlement session: marked rows that were not open, then
    // every refused settlement.
    int qtdFalhasLiquidacao = 0;
    void Marcarcobranaspararemessa1Click();
    void Desmarcarcobranaspararemessa1Click();
    // "Exportar cobranças": the layout dialog, then exportarCobrancas.
    void Exportarcobranas1Click();
    void exportarCobrancas();
    QString layoutExportacao, arquivoExportacao;

    // Marks and operations on the marked charges (AcoesCobrancas.cpp) --------------
    void marcarTodas(bool marcar);
    // The number of marked rows; also their earliest and latest due dates.
    int contarCobrancasMarcadas();
    void desmarcarLiquidadasCanceladas();
    QDate vencimentoInicialMarcadas, vencimentoFinalMarcadas;
    int qtdLiquidadasDesmarcadas = 0, qtdFalhas = 0;
    // The charge the edit window ("EditarCobranca") opens, and its payment form.
    QString idCobrancaEdicao;
    int formaPagamentoEdicao = 0;
    void Nova1Click();
    // From the menu, or (porMenu false) the right click on a row.
    void editarCobranca(bool porMenu);
    void Excluir1Click();
    void Cancelar1Click();
    void Desfazercancelamento1Click();
    void Desfazer1Click();
    void Alterardatadevencimentodascobranas1Click();
    void alterarTaxa(bool multa);
    void fixarNossoNumero(bool fixo);
    void relatorioComposicao(const QString &acao);
    void ListViewBoletosDblClick(const QModelIndex &indice);
    void ListViewBoletosMouseMove(const QPoint &posicao);
    void Timer4Timer();
    void EdVencimentoDblClick();
    QTimer *Timer4 = nullptr;

protected:
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    static std::function<void(TFormPrincipal &)> &ativacoes();
    void aoAtivar();
    void restaurarGeometria();
    void gravarGeometria();
    bool m_emAtivacao = false;
    void criarSessao();
    void ligarSessao();
    void montarJanela();
    void montarMenus();
    void montarAcoes();
    // The load behind the loading window after a login; comPasso3 as the first one.
    void carregarAposLogin(bool comPasso3);
public:
    // The closing's questions and work; false when the closing was refused.
    bool FormClose();

private:
    // Brings the database file's name in line with the selected company, ignoring failures.
    void renomearBanco();
    // Ends the program after a fatal error of the database file.
    void encerrarPrograma();
    void FazerBackup1Click();
    void Configuracoes1Click();
    void Assistente1Click();
    void ArqRetornoClick();
    void definirStatus(int painel, const QString &texto);
    void montarListaCobrancas(QWidget *area);
    void montarAcoesCobrancas();
    QPersistentModelIndex m_itemSobMouse;
    QPoint m_posicaoSobMouse;
    // A filter handler's reload: a failure leaves the controls usable.
    void recarregar();
    // Empties the list, its records, marks and selection and what operations kept
    // of them: nothing of a closed session or another database stays to act on.
    void limparListaCobrancas();
    void mudarMes(int delta);
    void EdFiltroEnter();
    void EdSacadoEnter();
    bool m_carregandoCobrancas = false;
    bool m_impressaoSilenciosa = false;
    // Nova and the globals of a slip document of that layout.
    void abrirDocumentoBoletos(int modelo);
    // "Salvar em XML" of the session being printed: the file, empty for none.
    QString m_arquivoXmlSessao;
    // The session's slips left out until their bank gives their number
    // (TCobranca::avisoSemBoleto lines); told once, then forgotten.
    QStringList m_semNumeroDoBanco;
    // Tells them; true when there were any.
    bool avisarSemNumeroDoBanco();
    // The slips the session took.
    int m_boletosNaSessao = 0;

    std::unique_ptr<TUsuario> m_usuario;
    std::unique_ptr<TKxBDados> m_dados;
    std::unique_ptr<TContaBanco> m_contaBanco;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TGlobalInfo> m_sessao;
    std::unique_ptr<TThrCores> m_thrCores;
    std::unique_ptr<TThrMunicipios> m_thrMunicipios;
    QHash<QString, std::function<void()>> m_acoes;
    QHash<QString, QAction *> m_acoesMenu;
    QColor m_corEmpresas;
    bool m_ativado = false;
    bool m_encerrando = false;
};

// The main window; other windows reach its shared routines through it.
extern TFormPrincipal *FormPrincipal;
// A general data object on the session user's connection.
extern TKxBDados *dadosGlobal;
