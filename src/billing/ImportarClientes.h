#pragma once

// "Importação de clientes": many customers at once from a text file, read into a
// preview of fifteen target columns either by a header row whose words name the
// columns or by a layout file (a regular expression and the column of each
// sub-match). The checked rows with a name and a new identifier become customers.

#include "ClientesDados.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class ModeloImportacaoClientes;

class TFormImportarClientes : public QDialog
{
    Q_OBJECT

public:
    explicit TFormImportarClientes(QWidget *parent = nullptr);

    // "&1. Carregar": the preview from the data file by the chosen method.
    void carregarArquivo();
    // "&2. Processar": imports the checked rows.
    void Button4Click();
    void marcarTodas(bool marcar);
    void habilitarControles(bool habilitar);
    // The preview's rows as the list shows them (checks included).
    QList<ClientesDados::LinhaImportacao> &linhas() { return m_linhas; }

    QLineEdit *EdArquivo = nullptr, *EdLayout = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QRadioButton *RbHeader = nullptr, *RBRegex = nullptr;
    QGroupBox *GroupOpcoes = nullptr, *GroupLayout = nullptr, *GroupDelimitadores = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QTreeView *LvPrincipal = nullptr;

protected:
    void reject() override;

private:
    void mostrarLinhas();
    void escolherArquivo(QLineEdit *caixa);

    QList<ClientesDados::LinhaImportacao> m_linhas;
    ModeloImportacaoClientes *m_modelo = nullptr;
};
