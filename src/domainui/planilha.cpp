#include "planilha.h"

#include "GradeVisao.h"
#include "KxDataTypesDelegate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TformPlanilha::Relatorio &relatorio()
{
    static TformPlanilha::Relatorio r;
    return r;
}

QPointer<TformPlanilha> &ultimaJanela()
{
    static QPointer<TformPlanilha> janela;
    return janela;
}

} // namespace

void TformPlanilha::definirRelatorio(Relatorio r)
{
    relatorio() = std::move(r);
}

TformPlanilha::TformPlanilha(QWidget *parent) : QDialog(parent), m_grade(new TGradeDados(this))
{
    resize(695, 412);

    GridPlanilha = new QTableView(this);
    GradeVisao::ligar(GridPlanilha, m_grade);
    GridPlanilha->setItemDelegate(new TKxDataTypesDelegate(
        [this](const QModelIndex &i) {
            TKxDataTypes *valor = valorDaColuna(i.column());
            return valor && TPlanilhaDesign::iniciarEdicaoCelula(*m_grade, *valor, i.row(), i.column());
        },
        [this](const QModelIndex &i) { return valorDaColuna(i.column()); }, this));
    connect(GridPlanilha, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (TKxDataTypes *valor = valorDaColuna(i.column()))
            TPlanilhaDesign::editarPorDialogo(*m_grade, *valor, i.row(), i.column());
    });
    GradeVisao::aoSair(GridPlanilha, [this] { TPlanilhaDesign::removerLinhasVazias(*m_grade); });

    Panel1 = new QWidget(this);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), Panel1);
    btSalvar = new QPushButton(QStringLiteral("Gravar"), Panel1);
    btFechar = new QPushButton(QStringLiteral("Fechar"), Panel1);
    edIdPlanilha = new QLineEdit(Panel1);
    edIdPlanilha->setVisible(false);
    edFK = new QLineEdit(Panel1);
    edFK->setVisible(false);
    for (QPushButton *b : {btImprimir, btSalvar, btFechar})
        b->setAutoDefault(false);
    // Printing needs the report of the sheets.
    btImprimir->setEnabled(bool(relatorio()));
    auto *base = new QHBoxLayout(Panel1);
    base->addWidget(btImprimir);
    base->addStretch(1);
    base->addWidget(btSalvar);
    base->addWidget(btFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridPlanilha, 1);
    layout->addWidget(Panel1);

    connect(btSalvar, &QPushButton::clicked, this, &TformPlanilha::btSalvarClick);
    connect(btFechar, &QPushButton::clicked, this, [this] { done(2); });
    connect(btImprimir, &QPushButton::clicked, this, &TformPlanilha::btImprimirClick);
}

TformPlanilha::~TformPlanilha() = default;

int TformPlanilha::editarDadosPlanilha(const QString &tabela, const QString &nomePlanilha, int idPlanilha,
                                       int idRegistro)
{
    auto *janela = new TformPlanilha;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    ultimaJanela() = janela;
    janela->preparar(tabela, nomePlanilha, idPlanilha, idRegistro);
    return janela->exec();
}

void TformPlanilha::fecharPlanilha(int resultado)
{
    if (ultimaJanela())
        ultimaJanela()->done(resultado);
}

TformPlanilha *TformPlanilha::ultima()
{
    return ultimaJanela();
}

void TformPlanilha::preparar(const QString &tabela, const QString &nomePlanilha, int idPlanilha, int idRegistro)
{
    edIdPlanilha->setText(QString::number(idPlanilha));
    edFK->setText(QString::number(idRegistro));
    QString legenda = windowTitle();
    TPlanilhaDesign design;
    if (design.carregarPlanilha(tabela, nomePlanilha, idPlanilha, m_valores, *m_grade, idRegistro, legenda))
        setWindowTitle(legenda);
}

TKxDataTypes *TformPlanilha::valorDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < int(m_valores.size()) ? m_valores[coluna].get() : nullptr;
}

void TformPlanilha::btSalvarClick()
{
    TPlanilhaDesign design;
    design.gravarDadosPlanilha(QStringLiteral("sacado"), *m_grade, windowTitle().trimmed(), edIdPlanilha->text().toInt(),
                               edFK->text());
    done(1);
}

void TformPlanilha::btImprimirClick()
{
    if (relatorio())
        relatorio()(QStringLiteral("163A"), TPlanilhaDesign::parametrosRelatorio(edIdPlanilha->text(), edFK->text()));
}
