#pragma once

// "Controle de Inadimplência": the customers with open charges due before a date,
// with how many and what they owe at that date; from a customer the agreements
// window or the occurrence book opens, and the marked customers' default reports
// print. The windows it opens live above the main window: the program plugs
// them in with definirAcoes.

#include <QDialog>
#include <functional>

class CampoData;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDadosSeguranca;

class TFormAssistenteInadGeral : public QDialog
{
    Q_OBJECT

public:
    struct Acoes
    {
        // The agreements window for the customer, modal.
        std::function<void(QWidget *pai, const QString &idSacado)> acordos;
        // The occurrence book for the customer (id, label), modal.
        std::function<void(QWidget *pai, const QString &idSacado, const QString &rotulo)> ocorrencias;
        // The customer picker; initial is the text typed so far.
        std::function<bool(QWidget *pai, const QString &inicial, QString &id, QString &nome)> escolherCliente;
        // Looks a typed code up: id and name.
        std::function<bool(const QString &codigo, QString &id, QString &nome)> porCodigo;
        // Runs and shows a report by code with its parameter text.
        std::function<void(QWidget *pai, const QString &codigo, const QString &parametros)> relatorio;
    };
    static void definirAcoes(Acoes acoes);

    explicit TFormAssistenteInadGeral(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    QString idSacado, nomeSacado;
    QString idEmpresa = QStringLiteral("1");
    int ordem = 0;
    int marcaOrdem = 0;

    void carregarInadimplentes();
    void selecionarCliente(const QString &inicial = QString());
    void abrirAcordos();
    void abrirOcorrencias();
    // 1 "Resumido", 2 "Horizontal".
    void imprimirRelatorio(int tipo);
    void marcarTodas(bool marcar);
    void colunaClicada(int coluna);
    void colunaClicadaDireito(int coluna);

    QTreeWidget *ListView2;
    QLineEdit *EdClientes;
    CampoData *EdVencimento;
    QPushButton *BtSelsacado, *Button7, *ToolButton6, *ToolButton7, *ToolButton8;
    QLabel *Painel0, *Painel2;
    QAction *GerarAcordo, *LivroOcorrencias, *Resumido, *Horizontal, *MarcarTodas, *DesmarcarTodas;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosSeguranca *m_usuario;
};
