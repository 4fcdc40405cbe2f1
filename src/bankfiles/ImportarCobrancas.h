#pragma once

// "Importação de cobranças": loads a delimited text file into a checkable list,
// then creates one charge per checked row.

#include "ImportacaoCobrancas.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TServicosJanelaPrincipal;

class TFormImportarCobrancas : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImportarCobrancas(TServicosJanelaPrincipal &principal, QWidget *parent = nullptr);

    // The company's accounts and the active products; false when the company has
    // no account (the window then closes).
    bool carregarListas();
    void carregarArquivo();   // "&Carregar"
    void Button2Click();      // "&Processar"
    void Button4Click();      // "..."
    void Marcartodas1Click();
    void Desmarcartodas1Click();

    const QList<TLinhaImportacaoCobranca> &linhas() const { return m_linhas; }

    QLineEdit *EdArquivo = nullptr;
    QPushButton *Button4 = nullptr;
    QRadioButton *RbHeader = nullptr;
    QComboBox *CbConta = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *CbProduto = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QTreeWidget *ListViewCobs = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void mostrarLinhas();
    void lerMarcas();
    void marcarTodas(bool marcar);
    QString delimitador() const;

    TServicosJanelaPrincipal &m_principal;
    QList<TLinhaImportacaoCobranca> m_linhas;
};
