#pragma once

// The report selector: pick a report, set its parameters and print or save it, or
// gather several reports into a named selection kept per user and printed in one go.

#include "SelecaoRelatorios.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TGlobalInfo;
class TKxRelatorio;
struct TKxRelatorioConf;
class TFormTesteRelatorios;

class TFormSelecionarRel : public QDialog
{
    Q_OBJECT
public:
    // What the e-mail dialog gives for a report: address, blind copy, message and
    // subject; none when the user did not confirm.
    struct DadosEnvio
    {
        QString endereco, copia, mensagem, assunto;
    };
    // The pickers and the e-mail of other parts of the program, which the program's
    // entry installs (this library lies below them). A kind whose picker is not
    // installed cannot be edited; e-mail is offered only with both e-mail pieces.
    struct Seletores
    {
        // The bank-account picker preset to the id: the chosen id and description,
        // none on cancel.
        std::function<std::optional<std::pair<QString, QString>>(QWidget *, const QString &)> contaBancaria;
        // The description of an account id, as the picker shows it.
        std::function<QString(const QString &)> descricaoConta;
        // The customer picker with check boxes, preset to the ids: the checked ids.
        std::function<QString(QWidget *, const QString &)> sacados;
        // The occurrence-type picker: the chosen id and description, none on cancel.
        std::function<std::optional<std::pair<QString, QString>>(QWidget *)> tipoOcorrencia;
        // The e-mail dialog.
        std::function<std::optional<DadosEnvio>(QWidget *)> dadosEnvio;
        // Queues one HTML e-mail (to, blind copy, subject, body) and sends the queue.
        std::function<void(const QString &, const QString &, const QString &, const QString &)> enviarEmail;
    };
    static Seletores &seletores();

    explicit TFormSelecionarRel(TGlobalInfo *sessao, QWidget *parent = nullptr);
    ~TFormSelecionarRel() override;
    // The frame's close box and Esc end the window as "&Fechar" does, with OK.
    void reject() override;

    // Shows the window with the named selection (none: no selection); false when it
    // does not close with OK. Closing it by "&Fechar" or its frame counts as OK.
    bool exibirComSelecao(const QString &nome, const QDate &referencia);
    // Loads the named selection; an empty one starts with a row for the default code.
    void IniParaAvancado(const QString &nome, const QString &codigoPadrao = QString());
    // Saves the script under the name, without its explicit values.
    void salvarSelecao(const QString &nome);

    // Chooses the tree entry of the code (none when the code is not in the tree).
    bool selecionarCodigo(const QString &codigo);
    // The search field's Enter: the entry of the typed code, or else the first entry
    // whose code begins with it ("118" finds 118A); false when none does.
    bool buscarCodigo(const QString &texto);
    QString codigoEscolhido() const { return m_codigo; }
    // Edits a parameter row as its double click does.
    void editarParametro(int linha);
    void adicionarASelecao();
    void removerDaSelecao();
    // Moves the selected selection row up (-1) or down (+1).
    void moverSelecao(int sentido);
    // Runs the output of that text of the outputs list.
    void executarSaida(const QString &saida);

    // Offers "Salvar seleção na P.C. no Boleto"; that output leaves the selection
    // as 66-column text in textoPCBoleto() and closes the window with OK.
    void permitirSalvarPCBoleto(bool permitir);
    QString textoPCBoleto() const { return m_textoPCBoleto; }
    // The slip-body text models window's "Configurar seleção": the selector on the
    // saved selection "P.C. Boleto" with that output; the text it rendered, none
    // when the user ended the selector otherwise.
    static std::optional<QString> configurarSelecaoPCBoleto(TGlobalInfo *sessao, QWidget *pai, const QDate &referencia);
    // The saved selection run for the month of the date (none: the selector's own
    // month) and rendered as plain text of that many columns, without showing it.
    static QString textoSelecao(TGlobalInfo *sessao, const QString &nome, const QDate &referencia, int colunas);

    QString script() const;
    void definirScript(const QString &texto); // as when leaving the "Script" tab
    // "Excluir Tudo" of the script's menu: clears it after two confirmations.
    void excluirScript();
    QStringList parametrosAtuais() const { return m_atuais; }
    QDate referencia() const;

    // Where a saved file is opened: the desktop's program for it.
    std::function<void(const QString &)> abrirArquivo;

    QTreeWidget *arvore() const { return TvRels; }
    QTableWidget *parametros() const { return SgConf; }
    QTableWidget *selecao() const { return SgSelecao; }
    QTabWidget *abas() const { return m_abas; }
    QLineEdit *mes() const { return edMes; }
    QComboBox *saidas() const { return cbSaida; }
    TFormTesteRelatorios *teste() const { return m_teste; }

private:
    void montarArvore();
    void escolherItem(QTreeWidgetItem *item);
    void escolherCodigo(const QString &codigo);
    void preencherParametros();
    void aoEditar();
    void reconstruirScript();
    void mostrarScript(const QString &texto);
    void reconstruirLinhas();
    void atualizarBotoes();
    void atualizarSaidas();
    bool naSelecao() const;
    int linhaSelecionada() const;
    std::unique_ptr<TKxRelatorio> gerar(bool impressao, bool compacto);
    void configurarLayout(TKxRelatorioConf &conf, bool compacto) const;
    void salvarComo(const QString &extensao, const QString &filtro);
    void enviarPorEmail();
    void salvarPCBoleto();
    void definirAtual(const QString &nome, const QString &valor);
    void lerConfiguracoes();
    void gravarConfiguracoes();

    TGlobalInfo *m_sessao;
    int m_idEmpresa = 0;
    QString m_codigo;
    QStringList m_atuais;
    QString m_outras;
    QString m_md5Carregado;
    bool m_pcBoleto = false;
    QString m_textoPCBoleto;

    QTabWidget *m_abas;
    QTreeWidget *TvRels;
    QLineEdit *edBusca;
    QTableWidget *SgConf;
    QTableWidget *SgSelecao;
    QPlainTextEdit *mmScript;
    QLineEdit *edMes;
    QComboBox *cbSaida;
    QPushButton *btnImprimir;
    QPushButton *btnAdicionar;
    QLabel *lbEscolha;
    TFormTesteRelatorios *m_teste;
    QCheckBox *ckNaoZebrar, *ckNaoPular, *ckEmitido, *ckSemPagina, *ckCompactar;
};
