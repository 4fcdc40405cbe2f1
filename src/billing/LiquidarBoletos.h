#pragma once

// "Liquidar cobrança(s)": settles by hand the charges marked in the main window's
// list. For one charge it recomputes the late amounts at the settlement date,
// lets the user change them or the amount paid, shows the summary with the
// difference and can print a receipt and an authentication line; for several it
// only asks dates, account, payment form and observation. The settlement itself
// is the main window's.

#include "Currency.h"
#include "PedidoLiquidacao.h"

#include <QDialog>
#include <QList>
#include <QString>

struct _TDado;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// One marked row as the dialog reads it: the record's fields and the row's texts.
struct CobrancaLiquidar
{
    int id = 0;
    QString nossoNumero;    // the "Nosso Número" column
    QString vencimento;     // dd/MM/yyyy
    QString valorOriginal;  // the "Valor original" column
    QString cliente;        // the "Cod/Cliente" column: code, "/" and name
    QString idSacado;
    QString observacao;     // the "Observação" column
    QString formaPagamento; // the "Forma de Pagamento" column
};

// What the dialog needs of the main window, which implements it.
class IPrincipalLiquidacao
{
public:
    virtual ~IPrincipalLiquidacao() = default;
    // The marked charges, in list order.
    virtual QList<CobrancaLiquidar> cobrancasMarcadas() const = 0;
    // Settles every marked charge; true when the last one was settled, and then
    // ultima (when given) takes it as its settlement stored it.
    virtual bool liquidarCobrancas(const PedidoLiquidacao &pedido, _TDado *ultima) = 0;
    // The charge's composition as a text block.
    virtual QString textoComposicao(const QString &idCobranca) = 0;
    // The list's "Atualizar".
    virtual void atualizarCobrancas() = 0;
    // The selected company's id.
    virtual QString idEmpresaSelecionada() const = 0;
};

class TFormLiquidarBoletos : public QDialog
{
    Q_OBJECT

public:
    explicit TFormLiquidarBoletos(IPrincipalLiquidacao &principal, QWidget *parent = nullptr);

    // Prepares the dialog for the marked charges (one, or several) as the main
    // window does before showing it.
    void preparar();

    void recalcularEncargos();
    void bloquearEncargos();
    void montarResumo();
    void BTContinuarClick();
    // The item index of the difference choice (0 to 2).
    int tipoDiferenca() const;
    bool terceiraOpcaoPresente() const;

    int idCobranca = 0;
    int linhaCobranca = -1;
    bool liquidacaoMultipla = false;
    Currency valorDevido;

    QLineEdit *EdValor = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QLineEdit *Edliquidacao = nullptr;
    QToolButton *BitBtn1 = nullptr; // the calendar of Edliquidacao
    QLineEdit *EdCredito = nullptr;
    QToolButton *BitBtn2 = nullptr; // the calendar of EdCredito
    QLineEdit *EdDesconto = nullptr;
    QLineEdit *EdJuros = nullptr;
    QLineEdit *EdMulta = nullptr;
    QLineEdit *EdValorAtualizacao = nullptr;
    QLineEdit *EdComplemto = nullptr;
    QComboBox *CbFormaPagamento = nullptr;
    QComboBox *CbContaBancaria = nullptr;
    QGroupBox *cbTipo = nullptr;
    QRadioButton *opcoesTipo[3] = {};
    QPlainTextEdit *MemoResumo = nullptr;
    QCheckBox *CbAutenticar = nullptr;
    QCheckBox *CBImprimir = nullptr;
    QPushButton *BTContinuar = nullptr;
    QPushButton *BTCancelar = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregarContas();
    void atualizarDevido();
    void EdValorChange();
    void datasMudaram();
    void aplicarSpread();
    int spread() const;
    // The receipt and the stamp of the settlement as stored, when the clerk asked for them.
    void imprimirComprovantes(const _TDado &liquidada);
    void imprimirRecibo(const _TDado &gravada);
    bool autenticacaoConfigurada();
    void autenticar(const _TDado &gravada);
    const CobrancaLiquidar *cobranca() const;

    IPrincipalLiquidacao &m_principal;
    QList<CobrancaLiquidar> m_cobrancas;
    QString m_complementoCarregado; // the observation the box was filled with
    bool m_recalculando = false;
};
