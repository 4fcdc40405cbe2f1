#pragma once

// The register of one product, service or other entry (PRODUTOS): name, unit
// value, the account its income is booked under, its shares in product/project
// and department cost centres (PRODUTO_CC) and, for products, the invoice tax fields.

#include "CampoMoeda.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TDadosSeguranca;
class TKxParams;

class TFormCadProdServ : public QDialog
{
    Q_OBJECT

public:
    // One share of a cost centre: the combo's item text, the centre id, percent.
    struct Rateio
    {
        QString item;
        QString idCentro;
        QString percentual;
    };
    static const QString MaisDeUmItem;

    explicit TFormCadProdServ(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // New mode: each kind starts at its default centre at 100 %.
    void novoProduto();
    // Services have no tax fields: caption "Serviços" and the product group hidden.
    void definirServico(bool servico);
    // Edit mode; false (after a warning) when the row could not be read.
    bool carregarProduto(const QString &id);

    bool editandoProduto = false;
    QString idProduto;
    // Shares per kind: 1 product/project, 0 department.
    QList<Rateio> rateioProd, rateioDep;

    QLineEdit *EdNome, *EdConta, *EdDescricao;
    CampoMoeda *EDValorUni;
    QLineEdit *EDUnidade, *EDCLFiscal, *EDSitTrib;
    CampoMoeda *EDAliqICMS, *EDBaseICMS, *EDAliqIPI;
    QCheckBox *cbxInsideICMS;
    QGroupBox *Panel3;
    QComboBox *CbCCProdProj, *CbCCDepartamento;
    QPushButton *BtSelConta, *BtCCProdProj, *BtCCDepartamento, *Button1, *Button2;

    // "+" beside a cost-centre list: the shares of that kind (1 products/projects,
    // 0 departments) in the apportionment editor; false when it was closed without
    // "Fechar", the shares then unchanged.
    bool carregarMovRateio(int tipo);

private:
    void salvar();
    void preencherParametros(TKxParams &p);
    // Edit mode: the product's id in the online service and its kind as stored; the
    // window shows neither, its save keeps them.
    QString m_sincroGuardado, m_tipoGuardado;
    void contaAlterada(const QString &conta);
    void centroAlterado(QComboBox *combo, QList<Rateio> &rateio);
    void mostrarRateio(QComboBox *combo, QList<Rateio> &rateio);

    TDadosSeguranca *m_usuario;
};
