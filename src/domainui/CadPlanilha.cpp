#include "CadPlanilha.h"

#include "Dialogs.h"
#include "GradeVisao.h"
#include "KxDataTypesDelegate.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPointer<TFormCadPlanilha> &global()
{
    static QPointer<TFormCadPlanilha> janela;
    return janela;
}

} // namespace

TFormCadPlanilha::TFormCadPlanilha(QWidget *parent)
    : QDialog(parent), m_grade(TPlanilhaDesign::novaGradeDesign(this)), m_design(std::make_unique<TPlanilhaDesign>())
{
    resize(494, 374);

    painelNome = new QWidget(this);
    lb = new QLabel(QStringLiteral("Nome de referência da planilha"), painelNome);
    edNome = new QLineEdit(painelNome);
    edNome->setObjectName(QStringLiteral("edNome"));
    auto *topo = new QHBoxLayout(painelNome);
    topo->addWidget(lb);
    topo->addWidget(edNome, 1);

    GridTiposCamposAdicionais = new QTableView(this);
    GradeVisao::ligar(GridTiposCamposAdicionais, m_grade);
    GridTiposCamposAdicionais->setItemDelegate(new TKxDataTypesDelegate(
        [this](const QModelIndex &i) {
            if (!TPlanilhaDesign::iniciarEdicaoDesign(*m_grade, i.row(), i.column()))
                return false;
            lbMsg->setVisible(TPlanilhaDesign::tipoSelecao(*m_grade, i.row()));
            return true;
        },
        nullptr, this));
    GridTiposCamposAdicionais->installEventFilter(this);
    connect(GridTiposCamposAdicionais, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { TPlanilhaDesign::alternarTipo(*m_grade, i.row(), i.column()); });
    GradeVisao::aoEntrar(GridTiposCamposAdicionais, [this] { garantirLinha(); });
    GradeVisao::aoSair(GridTiposCamposAdicionais, [this] {
        if (m_grade->linhas() > 1)
            TPlanilhaDesign::removerLinhasSemNome(*m_grade);
    });

    Panel1 = new QWidget(this);
    lbMsg = new QLabel(QStringLiteral("Use ';' para separar os valores"), Panel1);
    lbMsg->setVisible(false);
    btSalvar = new QPushButton(QStringLiteral("Gravar"), Panel1);
    btExcluir = new QPushButton(QStringLiteral("Excluir"), Panel1);
    btFerchar = new QPushButton(QStringLiteral("Fechar"), Panel1);
    edPlanilha = new QLineEdit(Panel1);
    edPlanilha->setVisible(false);
    edTabelaNome = new QLineEdit(Panel1);
    edTabelaNome->setVisible(false);
    for (QPushButton *b : {btSalvar, btExcluir, btFerchar})
        b->setAutoDefault(false);
    auto *base = new QHBoxLayout(Panel1);
    base->addWidget(lbMsg, 1);
    base->addWidget(btSalvar);
    base->addWidget(btExcluir);
    base->addWidget(btFerchar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(painelNome);
    layout->addWidget(GridTiposCamposAdicionais, 1);
    layout->addWidget(Panel1);

    connect(btSalvar, &QPushButton::clicked, this, &TFormCadPlanilha::btSalvarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TFormCadPlanilha::btExcluirClick);
    connect(btFerchar, &QPushButton::clicked, this, [this] { done(2); });
}

TFormCadPlanilha::~TFormCadPlanilha() = default;

TFormCadPlanilha &TFormCadPlanilha::instancia()
{
    if (!global()) {
        global() = new TFormCadPlanilha;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, global().data(), &QObject::deleteLater);
    }
    return *global();
}

int TFormCadPlanilha::configurarPlanilha(bool nomeada, const QString &idPlanilha, const QString &nomePlanilha)
{
    TFormCadPlanilha &janela = instancia();
    janela.preparar(nomeada, idPlanilha, nomePlanilha);
    return janela.exec();
}

void TFormCadPlanilha::fecharConfiguracao(int resultado)
{
    if (global())
        global()->done(resultado);
}

void TFormCadPlanilha::preparar(bool nomeada, const QString &idPlanilha, const QString &nomePlanilha)
{
    m_nomeada = nomeada;
    painelNome->setVisible(nomeada);
    edPlanilha->setText(idPlanilha);
    TPlanilhaDesign::CamposDesign campos{idPlanilha, edNome->text(), edTabelaNome->text()};
    if (nomeada) {
        setWindowTitle(QStringLiteral("Configurar Planilha"));
        btExcluir->setEnabled(true);
        m_design->carregarDesignPlanilha(QStringLiteral("sacado"), nomePlanilha, *m_grade, campos);
    } else {
        setWindowTitle(QStringLiteral("Configurar Campos Adicionais"));
        btExcluir->setEnabled(false);
        m_design->carregarDesignCamposAdicionais(QStringLiteral("sacado"), *m_grade, campos);
    }
    edPlanilha->setText(campos.idPlanilha);
    edNome->setText(campos.nome);
    edTabelaNome->setText(campos.tabela);
}

void TFormCadPlanilha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    garantirLinha();
    GridTiposCamposAdicionais->setFocus();
}

void TFormCadPlanilha::garantirLinha()
{
    if (m_grade->linhas() == 0)
        m_grade->adicionarLinha();
}

bool TFormCadPlanilha::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter needs nothing here: the cell's editor ends the editing and keeps the
    // focus in the grid.
    if (objeto == GridTiposCamposAdicionais && evento->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
            excluirLinhaFocada();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormCadPlanilha::excluirLinhaFocada()
{
    const QModelIndex atual = GridTiposCamposAdicionais->currentIndex();
    if (!atual.isValid())
        return;
    const QString id = m_grade->valor(atual.row(), TPlanilhaDesign::colIdColuna).trimmed();
    if (!id.isEmpty()) {
        TPlanilhaDesign design;
        if (!design.excluirCampo(QStringLiteral("sacado"), id, edPlanilha->text()))
            return;
    }
    m_grade->removerLinha(atual.row());
}

void TFormCadPlanilha::btSalvarClick()
{
    TPlanilhaDesign::removerLinhasSemNome(*m_grade);
    if (m_nomeada) {
        const TPlanilhaDesign::CamposDesign campos{edPlanilha->text(), edNome->text(), edTabelaNome->text()};
        if (!m_design->validarDesignPlanilha(*m_grade, campos))
            return;
        // A new sheet keeps its id even when its columns failed: saving again
        // must not insert it twice.
        QString id = edPlanilha->text();
        const bool gravou = m_design->gravarDesignPlanilha(edTabelaNome->text(), *m_grade, edNome, id);
        edPlanilha->setText(id);
        if (!gravou) {
            Dialogs::warning(QStringLiteral("Impossível continuar, nome do campo não foi preenchido."));
            return;
        }
    } else {
        if (!m_design->validarDesignCamposAdicionais(*m_grade))
            return;
        if (!m_design->gravarDesignCamposAdicionais(QStringLiteral("sacado"), *m_grade, edPlanilha->text())) {
            Dialogs::warning(QStringLiteral("Erro ao salvar."));
            return;
        }
    }
    done(1);
}

void TFormCadPlanilha::btExcluirClick()
{
    TPlanilha planilha;
    TKxParams params = planilha.excluirPlanilhaGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), edPlanilha->text());
    if (ResultadoJanela::executar([&] { return planilha.excluirPlanilha(params.CheckParams()); }))
        done(2);
}
