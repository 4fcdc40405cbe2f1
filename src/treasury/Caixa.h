#pragma once

// "Caixa": the cash book of one month (the balance before it, then every entry,
// transfer and day's charge total of one bank account or of all of them in date
// order) and the place from which entries are created, edited, cloned, settled
// and reversed, and transfers made or undone.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ModeloCaixa;
class QToolButton;
class TDadosSeguranca;
class TTesourariaClass;

class TFormCaixa : public QDialog
{
    Q_OBJECT

public:
    // Grid columns, by position.
    enum Coluna {
        ColCodigo = 0, ColVencimento, ColLiquidacao, ColStatus, ColData, ColRecorrente, ColHistorico, ColDC,
        ColValor, ColCheque, ColSaldo, ColTransferencia, ColMd5, ColLivre, ColVirtual, ColRecebimento, ColEspaco,
        NumColunas
    };
    static const QString Placeholder;

    // The operations run as usuario, or the session's user, on the accounts of company
    // idEmpresa, or the session's company.
    explicit TFormCaixa(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr, int idEmpresa = 0);
    ~TFormCaixa() override;

    // Reloads the grid and focuses the row whose "Código" is idFocar (-1 none);
    // false, after a warning, when the listing fails.
    bool carregarCaixa(int idFocar = -1);
    // The month shown, "MM/yyyy"; an empty text is the current month.
    void mostrarMes(const QString &mes);
    void mudarMes(int meses);
    // The date picker on the shown month (double-click on the month field).
    void escolherMes();

    void liquidarClick();
    void estornarClick();
    void editarClick();
    void novoClick();
    void transferenciaClick();
    void clonarClick();

    QString celula(int linha, int coluna) const;
    int linhas() const;
    int linhaAtual() const;
    // Focuses a row; -1 leaves none focused.
    void selecionarLinha(int linha);

    QPushButton *btAtualizar, *btLiquidar, *btEstornar, *btEditar, *btNovo, *btTransferencia, *btClonar;
    QComboBox *CbConta, *CbTipo, *CbLiquidacao;
    QLineEdit *EdFavorecido, *EdMes;
    QToolButton *btFavorecido, *btLimparFavorecido, *btAnterior, *btProximo;
    QTableView *Grade;
    QString idFavorecido;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tipoAlterado();
    void escolherFavorecido(const QString &busca);
    void limparFavorecido();
    void liquidarLinha(int linha, bool focarLiquidado);
    bool eCobranca(int linha) const;
    QString idConta() const;

    TDadosSeguranca *m_usuario;
    int m_idEmpresa;
    QStringList m_contas; // id=description, for the transfer texts
    TTesourariaClass *m_clonagem;
    ModeloCaixa *m_modelo;
};

// The cash book while it is open.
extern TFormCaixa *FormCaixa;
