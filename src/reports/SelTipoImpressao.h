#pragma once

// "Configurações de impressão": the dialog every slip print opens first. The slip
// layout, the print options, the slip-body model, the postage options of the
// outsourced printing and the export of the slip document to XML. It keeps nothing
// of its own: it reads the settings when it opens and, on confirmation, writes the
// print options it was given; it stores only the chosen body model's name.

#include "OpcoesImpressao.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TFormSelTipoImpressao : public QDialog
{
    Q_OBJECT

public:
    TFormSelTipoImpressao(TOpcoesImpressao &opcoes, QWidget *parent = nullptr);

    // The settings dialog, and the second-copy-on-your-site window, where the
    // program has them.
    static inline std::function<void()> abrirConfiguracoes;
    static inline std::function<void()> abrirSegundaViaSeuSite;

    // Stored layout number to the model code of the document library; 0 for a
    // number outside 0 to 11.
    static int modeloDoTipo(int tipo);

    void GetTipoBoleto();
    void GetConfiguracoesAdicionais();
    void SetTipoBoleto();
    void SetConfiguracoesAdicionais();
    void carregarResumo();
    void CbCorpoBoletoChange();
    // "&Visualizar": false when the chosen text model could not be read or the chosen
    // image model has no picture (the dialog stays).
    bool Visualizar();
    void BtSalvarXMLClick();
    void BtConfigurarClick();
    void BtRedefinirClick();

    QTabWidget *PageControl = nullptr;
    QRadioButton *layouts[12] = {};
    QButtonGroup *grupoLayouts = nullptr;
    QCheckBox *ChAlertaPendentes = nullptr;
    QCheckBox *ChAlertaAdimplentes = nullptr;
    QCheckBox *ChSenhasSegundaVia = nullptr;
    QCheckBox *CxFrenteverso = nullptr;
    QCheckBox *ChNaoImprimirData = nullptr;
    QCheckBox *ChNaoImprimirComposicao = nullptr;
    QComboBox *CbCorpoBoleto = nullptr;
    QPushButton *BtConfigurar = nullptr;
    QLabel *Label1 = nullptr; // the body model's warning
    QLabel *Image5 = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;
    QGroupBox *GrupoEndereco = nullptr;
    QPlainTextEdit *EdEnderecoPostagem = nullptr;
    QPushButton *BTImprimir = nullptr;
    QPushButton *BtSalvarXML = nullptr;
    QPushButton *BtRedefinir = nullptr;
    QPushButton *BtBiro = nullptr;
    QPushButton *BtCancelar = nullptr;
    QPushButton *BtXmlSincronizacao = nullptr;

    // FL_TIPO_PC of the chosen body model: 0 text, 1 image.
    int tipoModeloCorpo = 0;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montar();
    void postagemEscolhida(int item);
    void limitarEndereco();

    TOpcoesImpressao &m_opcoes;
    bool m_mostrado = false;
};
