#pragma once

// "Cadastro de conta bancária": creates or edits one bank account of the company
// with everything its slips and remittance files need, and shows the document
// library's advice on whether the slip data look right for the chosen bank.

#include "CampoData.h"
#include "CampoMoeda.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class CamposBancoConta;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TContaBanco;
class TDadosSeguranca;

class TFormCadContaBancaria : public QDialog
{
    Q_OBJECT

public:
    static inline const QString ProximoNumeroAusente =
        QStringLiteral("O servidor on-line não informou o próximo nosso número da conta. Digite-o.");
    static inline const QString LocalPagamentoPadrao =
        QStringLiteral("Pagável em qualquer banco até o vencimento");

    // The user's rights and audit go with every change (nullptr: none).
    explicit TFormCadContaBancaria(TDadosSeguranca *usuario, QWidget *parent = nullptr);
    ~TFormCadContaBancaria() override;

    void NewAccount(int idEmpresa);
    // False, after showing the error, when the account cannot be read.
    bool LoadAccount(int idEmpresa, int idConta);
    // "numero-d" with one or two characters after "-", or one or two characters
    // without "-".
    static bool CheckAgencyFormat(const QString &texto);
    bool ValidateAccountFields();
    // Validates and inserts or updates the account.
    bool SaveAccount();
    // Sends the account's slip data to the online slip service; errors are swallowed.
    void SyncAccountOnline();

    bool editando() const { return m_editando; }
    int idConta() const { return m_idConta; }
    // The account's identifier at the online slip service as held now: cleared by
    // an edit of any field that identifies the account.
    QString md5Conta() const { return m_md5; }
    // Asks the document library again; the timer does it every 100 ms.
    void atualizarDica();
    bool dicaDeErro() const;

    QTabWidget *PageControl1;
    QWidget *tsGeral, *tsCobranca, *tsRemessa;
    // Dados gerais
    QComboBox *cbBanco;
    QLineEdit *edDescricao, *edConta, *edAgencia;
    CampoMoeda *edSaldoInicial;
    CampoData *edDataInicio, *edDataEncerramento;
    QComboBox *cbTipo;
    QGroupBox *gbNossoNumero;
    QLineEdit *edNossoNumero;
    QPushButton *btSequencia;
    // Cobranças
    QLineEdit *edLocalPagamento, *edCampoExtra, *edCarteira, *edEspecieDoc, *edUsoDoBanco, *edCodigoCedente;
    QComboBox *cbGerarBoletos;
    QCheckBox *ckUsarFaixa, *ckCedenteCNPJ;
    QPushButton *btFaixas;
    QLabel *lbDica, *imgErro, *imgOk;
    QPushButton *btNaoTenho, *btDuvidas, *btHomologar, *btExportar;
    // Remessa
    QComboBox *cbCnab, *cbCarteira, *cbProtestar, *cbEmissao, *cbDistribuicao;
    QLabel *lbDiasProtesto;
    // What the chosen emission means for the account's slips.
    QLabel *lbEmissao = nullptr;
    QLineEdit *edDiasProtesto, *edCodEmpresa;
    QPushButton *btSalvar, *btFechar;

protected:
    // The advice is asked for while the window shows.
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    void montarGeral();
    void montarCobranca();
    void montarRemessa();
    void carregarBancos();
    void salvarClick();
    // Passes every charge of the account through a silent print run.
    void renumerarCobrancas();
    void faixasClick();
    void sequenciaClick();
    void usarFaixaClick(bool marcado);
    void protestarMudou(int indice);
    void atualizarEmissao();
    // The layouts and emissions the program writes for the chosen bank; a new
    // choice of bank moves the account onto them.
    void atualizarRemessa();
    // Why the account as filled would not issue slips the bank can credit or could
    // not be sent; empty when it would. `campo` gets the control to go to.
    QString recusaDaConta(QWidget **campo = nullptr) const;
    void identidadeEditada();
    QString bancoEscolhido() const;
    void naoTenhoClick();
    void homologarClick();
    // The test slips of "&Homologar": the print-type dialog, then the slips.
    void imprimirBoletosTeste(int quantidade);
    void exportarClick();
    // A letter to the bank manager through the document library.
    static void imprimirCarta(const QString &carta, const QString &titulo);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TContaBanco> m_contas;
    QTimer *m_dica;
    QString m_textoDica;
    std::unique_ptr<CamposBancoConta> m_camposBanco;
    // The bank the slip fields are asked for.
    QString bancoDosCampos() const;
    bool m_editando = false;
    // The emission stored on the account (0: a new account).
    int m_emissaoGuardada = 0;
    bool m_preenchendo = false;
    int m_idEmpresa = 0;
    int m_idConta = 0;
    QString m_banco;
    QString m_agencia;
    QString m_conta;
    QString m_condicao;
    QString m_md5;
    QMap<QString, QString> m_bancoParaTexto;
    QMap<QString, QString> m_textoParaBanco;
};
