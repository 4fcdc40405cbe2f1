#pragma once

// "Nova cobrança": one charge, or a run of monthly installments, for one
// customer, or the rewrite of one open charge. The amount is the sum of the
// composition lines; the charges created are offered for printing on closing.

#include "NovoBoletoDados.h"

#include <QDate>
#include <QDialog>
#include <functional>

class CampoData;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidgetItem;
class QToolButton;
class QTreeWidget;
class TDadosSeguranca;

class TFormNovoBoleto : public QDialog
{
    Q_OBJECT

public:
    // The customer picker: shown modally for the dialog, true on OK with the
    // dialog's customer fields filled. Plugged in by the program; until then
    // "..." says that the function is not available.
    static inline std::function<bool(TFormNovoBoleto &)> escolherSacado;
    // The main window's print session over the charges created: with its print
    // dialog, or (semSaida) without output, only numbering the slips.
    static inline std::function<void(QWidget *, const QStringList &ids, bool semSaida)> imprimirBoletos;

    explicit TFormNovoBoleto(TDadosSeguranca *usuario, QWidget *parent = nullptr);

    // Prepares a new charge.
    void novaCobranca();
    // Loads the charge for editing; false, with the clerk told why, for a charge
    // that is gone or no longer open: the window is then not to be shown.
    bool carregarCobranca(const QString &id);
    // Validates and saves; false after a refusal or failure, already reported.
    bool salvarCobranca();
    void totalizarComposicao();
    bool posicionarConta(const QString &id, const QString &banco, const QString &agencia, const QString &conta);

    // Fills the account list; false when the company has none.
    bool FormShow();
    void BTSalvarClick();
    void BTAdicionarClick();
    void BTRemoverClick();
    void ListView1DblClick();
    void EdSacadoEnter();
    void selecionarSacado();
    void BitBtn1Click();
    void EdVencimentoExit();
    void confgInstrucoesClick();

    // The chosen customer (the picker writes them) and the company.
    QString idSacado, nomeSacado, idEmpresa;
    bool edicao() const { return m_edicao; }
    const QStringList &idsGerados() const { return m_gerados; }
    // Charges were created while the window was open: the caller's list is stale
    // whichever button closed it.
    bool criouCobrancas() const { return m_criouCobrancas; }

    CampoData *EdVencimento;
    QLineEdit *EdSacado, *EdValor, *EdComplemento, *EdJuros, *EdMulta;
    QToolButton *Button1, *BitBtn1;
    QComboBox *CbConta, *CbFormaPagamento;
    QSpinBox *EdParcelas;
    QTreeWidget *ListView1;
    QPushButton *BTAdicionar, *BTRemover, *confgInstrucoes, *BTSalvar, *BTFechar;
    QCheckBox *CheckBox1, *CheckBox2, *CxAddOutro;

    // Set only by the agreement wizard: sent in place of the chosen payment form.
    int formaPagamentoFixa = 0;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarSacado();
    QTreeWidgetItem *adicionarLinha(const NovoBoletoDados::Linha &linha);
    static NovoBoletoDados::Linha linhaDoItem(const QTreeWidgetItem *item);
    void atualizarEdValor();
    void abrirLinha(bool editar);
    bool conferirIncertas();

    TDadosSeguranca *m_usuario;
    NovoBoletoDados m_dados;
    QList<NovoBoletoDados::ContaItem> m_contas;
    NovoBoletoDados::Carregada m_carregada;
    // edit mode: what the rates and the payment form showed once loaded
    QString m_jurosMostrado, m_multaMostrada;
    int m_formaMostrada = -1;
    bool m_edicao = false;
    // edit mode: another customer was chosen once, the differences shown follow the one chosen
    bool m_sacadoTrocado = false;
    bool m_composicaoAlterada = false;
    QString m_idCobranca;
    QStringList m_gerados;
    bool m_mostrada = false;
    bool m_criouCobrancas = false;
};
