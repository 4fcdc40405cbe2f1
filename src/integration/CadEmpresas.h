#pragma once

// "Cadastro de empresa": the identity of the company, and the creation of a new
// company, whose database is the clean starting one renamed after its CNPJ/CPF.

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDadosSeguranca;
class TEmpresa;

class TFormCadEmpresas : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadEmpresas(TDadosSeguranca *usuario, QWidget *parent = nullptr);
    ~TFormCadEmpresas() override;

    void novaEmpresa();
    void carregarEmpresa(int idEmpresa);
    bool salvarEmpresa();

    bool editando() const { return m_editando; }
    QString codigoSeguranca() const { return m_codigoSeguranca; }
    // The database file a new company of that CNPJ/CPF gets.
    static QString arquivoDaEmpresa(const QString &cnpj);

    QTabWidget *PageControl1;
    QWidget *tsDados;
    QLineEdit *edCNPJ, *edNome, *edFantasia, *edEmail, *edEndereco, *edCEP, *edComplemento, *edCidade,
        *edInscricao, *edTelefone, *edCNAE;
    QComboBox *cbUF;
    QPushButton *btSalvar, *btFechar;

private:
    void salvarClick();
    bool criarBanco(const QString &cnpj);

    TDadosSeguranca *m_usuario;
    std::unique_ptr<TEmpresa> m_empresa;
    bool m_editando = false;
    int m_idEmpresa = 0;
    QString m_codigoSeguranca;
    int m_ufsDaLista = 0; // the state codes cbUF offers of its own
    QString m_prefixo, m_porta, m_vias;
};
