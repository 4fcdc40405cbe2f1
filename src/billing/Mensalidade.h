#pragma once

// "Mensalidades": the company's recurring charges with filters by customer,
// account, description and due day; opens the editor and the readjustment,
// ends the checked ones, moves their start month and generates a month's charges.

#include "MensalidadeClass.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormMensalidade : public QDialog
{
    Q_OBJECT

public:
    explicit TFormMensalidade(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // The opener's customer (the customer editor); an empty id lists everyone.
    void definirCliente(const QString &id, const QString &nome);

    void carregarLista(const QString &ordem = QString());
    void selecionarCliente();
    void novaMensalidade();
    void editarMensalidade();
    void desativarMarcadas();
    void alterarInicioMarcadas();
    void reajustar();
    void gerarCobrancas();
    void marcarTodas(bool marcar);

    // The chosen customer.
    QString idCliente, nomeCliente;

    QLineEdit *EdCodCliente, *EdProduto;
    QPushButton *BTSelSacado, *Button1, *BTNovo, *BTEditar, *ToolButton7, *BTGerar, *BTFechar;
    QComboBox *CbConta, *CbVencimento;
    QTreeWidget *ListViewMensalidades;
    QLabel *LabelErro, *StatusBar1;
    QAction *MostrarInativas, *ReajustarMensalidades, *GerarCobrancas, *MarcarTodas, *DesmarcarTodas, *Desativar,
        *AlterarInicio;

protected:
    void showEvent(QShowEvent *event) override;
    // The customer-code box: digits only, and typing drops the chosen customer.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void codigoDigitado();
    // The start and end dates the list read for that row: a bulk change writes only over them.
    static ValoresCarregados datasLidas(const QTreeWidgetItem *item);
    // The summary's line for rows another clerk changed since the list was read.
    static QString textoAlteradas(int alteradas);
    QList<int> idsContas;
    QList<bool> crescente;
    TDadosSeguranca *m_usuario;
    TMensalidadeClass m_mensalidades;
};
