#pragma once

// "Balancete": the trial balance of one month as a tree of accounts with group
// totals, filtered by department and product/project; "Apropriação": the movements
// behind one account and how the selected one was split.

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormApropriacao : public QDialog
{
    Q_OBJECT

public:
    explicit TFormApropriacao(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // The movements of conta settled between inicio and fim, and their total.
    void carregarItens(const QString &conta, const QDate &inicio, const QDate &fim);

    QTreeWidget *ListaItens, *ListaApropriacao;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregarApropriacao();
    void pintar();

    TDadosSeguranca *m_usuario;
    QString m_conta;
};

class TFormBalancete : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBalancete(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // The period's month; empty text is the current month.
    QDate inicioPeriodo() const;
    void carregar();

    QPushButton *btAtualizar, *btAnterior, *btProximo;
    QComboBox *CbDepartamento, *CbProduto;
    QLineEdit *EdPeriodo;
    QTreeWidget *Lista;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mudarMes(int meses);
    void abrirApropriacao();

    TDadosSeguranca *m_usuario;
};
