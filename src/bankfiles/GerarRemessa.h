#pragma once

// "Geração de remessa": the remittance of one bank account of the current company.
// The window lists the charges waiting for remittance, and builds through
// TGeracaoRemessa (numbering, library, marking); it keeps only the controls.

#include "Conta.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
struct TResultadoRemessa;

// What the dialog needs of the main window, which implements it.
class IPrincipalRemessa
{
public:
    virtual ~IPrincipalRemessa() = default;
    // The companies of the company selector without its last entry ("Adicionar nova
    // empresa..."), with the parallel ids and CNPJ texts.
    virtual QStringList nomesEmpresas() const = 0;
    virtual QStringList idsEmpresas() const = 0;
    virtual QStringList cnpjsEmpresas() const = 0;
    // The index of the current company in those lists.
    virtual int empresaAtual() const = 0;
    // The dialog closed and is being freed: forget it.
    virtual void remessaFechada() = 0;
};

class TFormGerarRemessa : public QDialog
{
    Q_OBJECT

public:
    // Most lines a slip's additional text may have.
    static constexpr int MaximoLinhasTexto = 60;

    explicit TFormGerarRemessa(IPrincipalRemessa &principal, QWidget *parent = nullptr);

    // The main window's "Gerar remessa": with access right 28 opens the dialog
    // modally (it frees itself when closed); without it says so and opens nothing.
    static void abrir(IPrincipalRemessa &principal, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *Tabsheet3 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QComboBox *CbConta = nullptr;
    QLineEdit *edSequencial = nullptr;
    QToolButton *SpeedBSequencia = nullptr;
    QLineEdit *EdDir = nullptr;
    QPushButton *BtArq = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QComboBox *cbEmpresa = nullptr;
    QComboBox *cbContaEmpresa = nullptr;
    QLineEdit *EdNumeroConta = nullptr;
    QLineEdit *EdNumeroAgencia = nullptr;
    QLineEdit *EdCampoExtra = nullptr;
    QLineEdit *EdCarteiraVariacao = nullptr;
    QLineEdit *EdEspecieDoc = nullptr;
    QLineEdit *EdUsoDoBanco = nullptr;
    QLineEdit *EdCodigoCedente = nullptr;
    QPushButton *BtexportarXml = nullptr;
    QPlainTextEdit *MemoTextoAdicional = nullptr;
    QLabel *Label14 = nullptr;
    QCheckBox *ChRemessaTeste = nullptr;
    QCheckBox *CheckBoxRemessaItau = nullptr;
    QLabel *QRemessa = nullptr;
    QPushButton *BtGerar = nullptr;
    QPushButton *BtFechar = nullptr;
    // Takes back a remittance the bank never received, by its number.
    QPushButton *BtDesfazer = nullptr;

    // Whether the "Texto adicional" tab is shown.
    bool textoAdicionalVisivel() const;
    int linhasTextoAdicional() const;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criarGeral();
    QWidget *criarCentralizador();
    QWidget *criarTexto();
    QWidget *criarOpcoes();
    void carregarContas(QList<TConta> &contas, QComboBox *combo, bool completas);
    void carregarCobrancas();
    void contaMudou();
    void mostrarResumo();
    void empresaMudou();
    void contaEmpresaMudou();
    void desbloquearSequencia();
    void escolherPasta();
    void paginaMudou();
    void textoMudou();
    void remessaItauClicada();
    void mostrarTextoAdicional(bool visivel);
    void gerarClicado();
    void exportarClicado();
    void desfazerClicado();
    void salvarTexto();
    int sequencialAtual() const;
    // The "Valor" texts of the listed charges this remittance carries: a write-off
    // waiting for the bank's number is listed but not carried.
    QStringList valoresListados() const;
    bool aguardaNumero(int linha) const;
    // What the clerk is told of the write-offs the build left waiting.
    static QString baixasAguardando(const TResultadoRemessa &r);

    IPrincipalRemessa &m_principal;
    QString m_idEmpresa;
    QList<TConta> m_contas;
    QList<TConta> m_contasCentralizador;
    int m_idModelo = -1;
    int m_servicoTexto = 0;
    bool m_exportar = false;
    bool m_mostrado = false;
};
