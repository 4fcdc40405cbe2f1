#pragma once

// The tax editor "Cadastro de Impostos": a new withholding tax, or one loaded by
// carregarImposto() for editing. Its account is a code of the company's default
// chart; its payee is chosen in the payee list.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDadosSeguranca;
class TKxParams;

class TFormCadImposto : public QDialog
{
    Q_OBJECT

public:
    // The operations run as usuario; without one, as the session's user.
    explicit TFormCadImposto(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Loads the tax for editing; false after showing why not.
    bool carregarImposto(const QString &id);

    bool editando = false;
    QString idImposto;
    QString idFavorecido;
    // The company's default chart, where the account is looked up and saved.
    int idPlanoPadrao = 0;

    QLineEdit *EdImposto, *EdCodImposto, *EdAliquota, *EdConta, *EdDescricao, *EdFavorecido;
    QPushButton *btFavorecido, *btGravar, *btCancelar, *btExcluir;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void gravarClick();
    // The four boxes and the default chart, as both saves take them.
    void ligarCampos(TKxParams &p);
    void incluirImposto();
    void salvarImposto();
    void excluirClick();
    // Opens the payee list in selection mode, searching for texto when given.
    void escolherFavorecido(const QString &texto);

    TDadosSeguranca *m_usuario;
};
