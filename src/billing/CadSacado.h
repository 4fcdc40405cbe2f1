#pragma once

// "Cadastro de clientes": creates and edits one customer, with its drawer, its
// identifier, its additional fields and sheets and its status. Writing goes
// through TSacado::gravarSacado and TSacado::desativarSacado.

#include "CampoCpfCnpj.h"
#include "GravacaoConferida.h"
#include "PlanilhaDesignClass.h"

#include <QDialog>
#include <memory>


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TDadosSeguranca;
class TGradeDados;

class TFormCadSacado : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadSacado(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormCadSacado() override;

    // The editor while one is open.
    static TFormCadSacado *aberto();

    void carregarSacado(const QString &id);
    void novoSacado();
    // Validates and writes; true when everything was written.
    bool salvarSacado();
    void BTSalvarClick();
    // "Mensalidade" (hidden): saves, then the recurring charges of this customer.
    void BTMensalidadeClick();
    // The identifier check: warns when another customer has it.
    void verificarIdentificador();
    // Whether a CPF/CNPJ text (trimmed) is empty, a valid CPF or a valid CNPJ.
    static bool documentoValido(const QString &texto);

    bool editando = false;
    QString idSacado;
    int idPlanilha = -1;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabDados = nullptr, *TabMensalidade = nullptr, *TabSacador = nullptr, *TabIdentificador = nullptr,
            *TabSenha = nullptr, *TabCampos = nullptr, *TabPlanilhas = nullptr, *TabStatus = nullptr;
    CampoCpfCnpj *EdCNPJ = nullptr;
    QLineEdit *EdNomeSacado = nullptr, *EdNomeRef = nullptr, *EdInscricao = nullptr,
              *EdEmail = nullptr, *EdTelefone = nullptr, *EdEndereco = nullptr, *EdNumero = nullptr,
              *EdComplemento = nullptr, *EdCidade = nullptr, *EdCEP = nullptr;
    QComboBox *CbUF = nullptr;
    QPlainTextEdit *MemoContatos = nullptr, *MemoObservacoes = nullptr;
    QComboBox *CbDiaVencimento = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    CampoCpfCnpj *DBEdit2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *PanelIdentificador = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QLabel *PanelSemCodigo = nullptr;
    QTableView *GridCamposAdicionaisTable = nullptr;
    QLabel *LbSemCampos = nullptr;
    QPushButton *btAddNovoCampo = nullptr, *Button2 = nullptr;
    QTableView *gridPlanilhaTable = nullptr;
    QPushButton *btVisualizar = nullptr, *btEditar = nullptr, *Button5 = nullptr;
    QComboBox *CbDesativar = nullptr;
    QLabel *LbInativo = nullptr;
    QLineEdit *EdDesativacao = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BTSalvar = nullptr, *BTExcluir = nullptr, *BTCancelar = nullptr, *BTMensalidade = nullptr;
    QCheckBox *CxAddOutro = nullptr;
    QTimer *Timer1 = nullptr;

    TGradeDados *gradeCampos() const { return m_campos; }
    TGradeDados *gradePlanilhas() const { return m_planilhas; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void limparCampos();
    void carregarCampos(int id);
    void carregarPlanilhas();
    void CbDesativarChange();
    void escolherDataDesativacao();
    void visualizarPlanilha();
    // The first message of a text the database cannot hold as it is; its box gets the focus.
    bool textosValidos();
    QString grupoDaJanelaAberta() const;
    // What the stored row holds now, as the base of the next save.
    void lerCarregado();

    TDadosSeguranca *m_usuario;
    // The customer as loaded: a save writes only over this.
    ValoresCarregados m_carregado;
    // The codes the state list offers; a stored state that is none of them (an
    // import's "sp" or "São Paulo") is shown as an entry of its own and kept.
    int m_ufsDaLista = 0;
    // The contract and the identifier it follows, as loaded: an identifier left
    // alone leaves the contract as stored.
    QString m_contratoGuardado, m_identificadorGuardado;
    std::unique_ptr<TPlanilhaDesign> m_design;
    TValoresTipados m_valores;
    TGradeDados *m_campos;
    TGradeDados *m_planilhas;
};
