#pragma once

// The ranges of nosso número a bank hands out for one account: "Faixas de Nosso
// Número" lists them with the account's next number, "Cadastro de Faixas de Nosso
// Número" enters one. Deletions are immediate; additions and the next number wait
// for "Salvar".

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDadosSeguranca;

namespace FaixaNN {
// Why a range cannot be entered, or empty when it can.
QString validar(const QString &inicio, const QString &fim);
} // namespace FaixaNN

class TFormCadFaixaNN : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadFaixaNN(QWidget *parent = nullptr);

    QString inicioFaixa;
    QString fimFaixa;

    QLineEdit *edInicio = nullptr;
    QLineEdit *edFim = nullptr;
    QPushButton *BtSalvar = nullptr;
    QPushButton *Button1 = nullptr;

private:
    void salvar();
};

class TFormFaixaNN : public QDialog
{
    Q_OBJECT

public:
    // The user writes the audit line of a changed next number (none without one).
    explicit TFormFaixaNN(TDadosSeguranca *usuario, QWidget *parent = nullptr);

    // Loads the open account of that number, bank and agency and shows it modally.
    int exibirFaixas(const QString &conta, const QString &banco, int idConta, const QString &agencia);
    // The loading alone.
    void carregar(const QString &conta, const QString &banco, int idConta, const QString &agencia);

    int idContaBanco = 0;

    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QTreeWidget *LvPrincipal = nullptr;
    QLineEdit *edProxNN = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    void adicionarFaixa();
    void excluirFaixa();
    void alterarProximo();
    void salvar();

    TDadosSeguranca *m_usuario;
    // The account's next number as read on opening, trimmed.
    QString m_proximoLido;
};
