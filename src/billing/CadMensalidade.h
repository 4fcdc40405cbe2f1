#pragma once

// "Cadastrar mensalidade": a new recurring charge for one customer, picked
// customers, every active customer or a group's, or the change of one.

#include "Currency.h"
#include "MensalidadeClass.h"

#include <QDate>
#include <QDialog>

class CampoData;
class CampoMoeda;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDadosSeguranca;

class TFormCadMensalidade : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadMensalidade(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // False when the company has no account to bill through (the window is useless).
    bool valida() const { return !m_contas.isEmpty(); }
    void definirCliente(const QString &id, const QString &nome);
    void novaMensalidade();
    void carregarMensalidade(int id);
    // Checks, then writes one row per customer of the scope; closes on success.
    bool salvar();

    bool modoEdicao = false;
    QString idMensalidade;
    QString idCliente, nomeCliente;

    QTabWidget *PageControl1;
    QComboBox *cbCobrancasDe, *CbConta, *cbDescricao, *ComboBox1;
    QLineEdit *EdCodCliente, *EdQuantidade, *EdComplemento, *DtInicio, *DtFinal;
    CampoData *EDDtReajuste;
    CampoMoeda *EdValor;
    QLabel *Info, *LBDesativado, *LbDesativado2, *Image1, *Image2;
    QPushButton *BTSalvar, *BTCancelar, *BtEditarCliente1, *BtEditarCliente2;

    // "Mais...": the customer's register on its "Status" page, then the charge
    // loaded again from the database.
    void editarCliente();

private:
    struct Produto
    {
        int id;
        QString descricao;
        Currency valor;
    };
    struct Conta
    {
        int id;
        QString banco, agencia, numero;
    };
    void carregarProdutos();
    void escopoAlterado(int indice);
    void verificarTamanho();
    static void moverMes(QLineEdit *campo, int meses);

    TDadosSeguranca *m_usuario;
    TMensalidadeClass m_mensalidades;
    // The recurring charge as loaded: an edit writes only over this.
    ValoresCarregados m_carregado;
    QList<Produto> m_produtos;
    QList<Conta> m_contas;
    QStringList m_hierarquias;
    Conta m_contaEditada{};
    // What the loaded row holds that the window cannot show as stored (its online
    // mark, a description of its own, a fractional quantity, days inside the start
    // and end months), with what the window showed of it: a field left as shown
    // keeps the stored value.
    struct Guardada
    {
        int online = 0;
        int produto = 0;
        QString descricao;
        QString quantidade, quantidadeMostrada; // quantidade as a decimal with a point
        QDate inicio, fim;
        QString inicioMostrado, fimMostrado;
    };
    Guardada m_guardada;
};
