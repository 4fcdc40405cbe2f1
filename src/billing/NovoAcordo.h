#pragma once

// "Gerar novo acordo": renegotiates a customer's open charges into an agreement
// paid in instalments, page by page: the charges updated to a date, the dates,
// the composition, the number of instalments and the instalment table. Nothing
// is written before "Finalizar", and then all of it or nothing.

#include "AcordoClass.h"
#include "Currency.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class CampoData;
class TDadosSeguranca;

class TFormNovoAcordo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormNovoAcordo(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    enum Pagina { Cobrancas, DataAcordo, ComposicaoAcordo, NmParcelas, Parcelas, Final };

    QString idSacado;
    QString idEmpresa = QStringLiteral("1");

    // (Re)loads the open charges at the update date.
    void carregarCobrancasAcordo();
    void marcarTodas(bool marcar);
    void recalcularTotal();
    void gerarParcelasAcordo();
    // Sums the instalment table and shows the difference; "Finalizar" only while equal.
    void parcelasAlteradas();
    // "Finalizar": writes the agreement; true when it was written.
    bool finalizar();
    void irPara(Pagina pagina);

    Currency totalAcordo;
    QDate dataAtualizacao, dataGeracao;
    QStringList idsParcelas;
    int idAcordo = 0;

    QStackedWidget *KxWizardVCL1;
    QTreeWidget *ListView2, *ListView3;
    QLabel *Label17, *lbDiferenca;
    QCheckBox *CheckBox1;
    CampoData *EdDtGeracao, *EdDtAtualizacao;
    QComboBox *cbOpcoes, *ComboBox1, *cbConta, *cbFormaPgmto;
    QSpinBox *SpinEdit1, *SpinEdit2, *SpinEdit3;
    QLineEdit *Edit1;
    QTableWidget *ValueListEditor1;
    QPushButton *BtVisualizar, *Button5, *BtTermodeAcordo;
    QPushButton *Button2, *btProximo, *BtVoltar, *Button6, *Button7, *Button11, *Button12, *Button13, *Button14,
        *Button17;

private:
    void inserirItem();
    void editarItem();
    void excluirItem();
    QList<int> marcadas() const;

    TDadosSeguranca *m_usuario;
    TAcordoClass m_acordos;
    // Each listed charge's due date and rates, which its interest and fine came from.
    QHash<int, ValoresCarregados> m_encargos;
    QList<int> m_contas;
    QStringList m_formas;
};
