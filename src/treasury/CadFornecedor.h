#pragma once

// The payee editor "Cadastro de Fornecedor": a new payee, or an existing one
// opened by editar(). Created on demand, shown modally.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDadosSeguranca;
class QPushButton;

class TFormCadFornecedor : public QDialog
{
    Q_OBJECT

public:
    // The operations run as usuario; without one, as the session's user.
    explicit TFormCadFornecedor(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Loads payee id into the fields for editing and shows the window modally.
    int editar(const QString &id);
    // What editar does before showing the window; false when the payee could not
    // be read (the message was shown).
    bool carregar(const QString &id);
    // Validates and saves; false after showing why not.
    bool fim();

    bool editando() const { return !m_id.isEmpty(); }

    QLineEdit *EdNome, *EdNomeRef, *EdCNPJ, *EdIE, *EdRG, *EdOrgao, *EdINSS, *EdEndereco, *EdNumero,
        *EdComplemento, *EdCidade, *EdCEP, *EdTelefone, *EdFax, *EdEmail, *EdRPA;
    QComboBox *CbUF;
    QPushButton *btGravar, *btCancelar, *btExcluir;
    QCheckBox *ckCadastrarOutro;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDadosSeguranca *m_usuario;
    void gravarClick();
    void excluirClick();
    void limpar();
    // The edit box of each column the editor writes, in the column order.
    QList<QPair<QString, QLineEdit *>> campos() const;

    QString m_id;
};
