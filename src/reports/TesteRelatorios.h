#pragma once

// The report selector's "Teste" tab (debug mode only): each row runs one report code
// with fixed parameters into a document and compares the document's MD5 with the
// MD5 of the document stored for the same test.
//
// The test folder holds "origem" (the test lists), "Destino/antigo<branch>" (the
// stored documents) and "destino/novo<branch>" (the new ones).

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTreeView;
class TGlobalInfo;
struct TKxRelatorioConf;

class TFormTesteRelatorios : public QWidget
{
    Q_OBJECT
public:
    enum Coluna { cArquivo, cRelatorio, cParametros, cMd5Antigo, cMd5Atual, cResultado, cTempo };

    explicit TFormTesteRelatorios(TGlobalInfo *sessao, QWidget *parent = nullptr);

    // The test folder; by default "testes-relatorios" in the program folder.
    static QString &pastaTeste();

    // "Ramificação": 0 "Branch", 1 "Trunk"; clears the list and loads the branch's list.
    void definirRamificacao(int indice);
    QString ramificacao() const { return m_ramo; }
    void carregarLista(const QString &arquivo);
    // Saves the list; limpar first clears the MD5 and verdict columns.
    void salvarLista(const QString &arquivo, bool limpar);
    // Runs the row's test; false for a row without a file name.
    bool processarLinha(int linha);
    void processarTodos();
    // "Cuidado: MD5 Atual -> Antigo", after two questions.
    void copiarMd5(bool todos);
    void apagarMd5Atual();
    // Enter in the search field: the first row one of whose fields begins with it.
    void buscar(const QString &texto);
    void excluirSelecionado();
    // "Visualizar Atual" and "Visualizar Antigo".
    void visualizarAtual();
    void visualizarAntigo();
    // "HTML": every row into one document saved as HTML.
    void salvarHtml();
    void editarSelecionado();
    // "Comparar": the stored and a freshly made new document of the selected row,
    // their differences listed in a window.
    void comparar();

    // The selector's layout settings, for "Visualizar Atual".
    std::function<void(TKxRelatorioConf &)> configurar;

    QString documentoNovo(int linha) const;
    QString documentoAntigo(int linha) const;
    // Runs the row's report into its new document (an old one there is deleted).
    void gerarDocumentoNovo(int linha);

    QStandardItemModel *modelo() const { return m_modelo; }
    QTreeView *lista() const { return m_lista; }
    QComboBox *ramo() const { return cbRamo; }
    int linhaSelecionada() const;

private:
    void adicionarLinha(const QStringList &campos);
    void aoSelecionar(int linha);
    void pintar();
    QString texto(int linha, int coluna) const;
    void definir(int linha, int coluna, const QString &valor);

    TGlobalInfo *m_sessao;
    QString m_ramo = QStringLiteral("Branch");
    QString m_arquivoLista;
    QStandardItemModel *m_modelo;
    QTreeView *m_lista;
    QComboBox *cbRamo;
    QLineEdit *edBusca;
};
