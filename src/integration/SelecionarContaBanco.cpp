#include "SelecionarContaBanco.h"

#include "ContaBancoClass.h"
#include "EmpresaClass.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int ColunasVisiveis = 5;

QString s(const char *texto) { return QString::fromUtf8(texto); }

} // namespace

TFormSelecionarContaBanco::TFormSelecionarContaBanco(QWidget *parent)
    : QDialog(parent), m_modelo(new QStandardItemModel(0, ColunasVisiveis, this))
{
    setWindowTitle(s("Selecionar Conta Bancária"));
    m_modelo->setHorizontalHeaderLabels(
        {QString(), s("Nome Referência"), QStringLiteral("Conta"), s("Agência"), QStringLiteral("Banco")});

    PageControl1 = new QTabWidget(this);
    tsContas = new QWidget;
    tsConta = new QWidget;
    PageControl1->addTab(tsContas, QStringLiteral("Contas"));
    PageControl1->addTab(tsConta, s("Conta bancária"));

    lvContas = new QTreeView(tsContas);
    lvContas->setModel(m_modelo);
    lvContas->setRootIsDecorated(false);
    lvContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvContas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvContas->header()->setSectionsClickable(true);
    lvContas->header()->setSortIndicatorShown(false);
    lvContas->setColumnWidth(0, 0);
    lvContas->setColumnWidth(1, 200);
    auto *lista = new QVBoxLayout(tsContas);
    lista->addWidget(lvContas);

    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(botoes);

    resize(600, 320); // room for the account's name, number, agency and bank

    connect(btSelecionar, &QPushButton::clicked, this, &TFormSelecionarContaBanco::selecionar);
    connect(lvContas, &QTreeView::doubleClicked, this, &TFormSelecionarContaBanco::selecionar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvContas->header(), &QHeaderView::sectionClicked, this, &TFormSelecionarContaBanco::ordenarPorColuna);
    mostrarSetas();
}

TFormSelecionarContaBanco::~TFormSelecionarContaBanco()
{
    // The shared account object must not outlive the picker that made it.
    if (m_contas && contaBancoGlobal == m_contas.get())
        contaBancoGlobal = m_anterior;
}

void TFormSelecionarContaBanco::carregarContas()
{
    m_modelo->removeRows(0, m_modelo->rowCount());
    auto contas = std::make_unique<TContaBanco>();
    if (!m_contas || contaBancoGlobal != m_contas.get())
        m_anterior = contaBancoGlobal;
    contaBancoGlobal = contas.get();
    m_contas = std::move(contas);
    m_contas->carregarContasResumo(empresaGlobal ? empresaGlobal->idEmpresa() : 0);
    m_contas->FillListView(m_modelo);
    for (int c = ColunasVisiveis; c < m_modelo->columnCount(); ++c)
        lvContas->setColumnWidth(c, 0);
    // the id column is there to be read, not seen; its width counts once the model has it
    lvContas->setColumnWidth(0, 0);
    lvContas->setColumnWidth(1, 200);
    selecionarPrimeira();
}

void TFormSelecionarContaBanco::selecionarConta(int idConta)
{
    for (int linha = 0; linha < m_modelo->rowCount(); ++linha) {
        const QModelIndex indice = m_modelo->index(linha, 0);
        if (indice.data().toString().trimmed().toInt() == idConta) {
            lvContas->setCurrentIndex(indice);
            return;
        }
    }
}

QString TFormSelecionarContaBanco::idContaSelecionada() const
{
    const QModelIndex atual = lvContas->currentIndex();
    return atual.isValid() ? m_modelo->index(atual.row(), 0).data().toString() : QString();
}

QString TFormSelecionarContaBanco::descricaoContaSelecionada() const
{
    const QModelIndex atual = lvContas->currentIndex();
    return atual.isValid() ? m_modelo->index(atual.row(), 1).data().toString() : QString();
}

void TFormSelecionarContaBanco::ordenarPorColuna(int coluna)
{
    m_descendente = coluna == m_coluna ? !m_descendente : false;
    m_coluna = coluna;

    const QString marcada = idContaSelecionada();
    QList<QList<QStandardItem *>> linhas;
    while (m_modelo->rowCount() > 0)
        linhas << m_modelo->takeRow(0);
    const bool descendente = m_descendente;
    std::stable_sort(linhas.begin(), linhas.end(),
                     [coluna, descendente](const QList<QStandardItem *> &a, const QList<QStandardItem *> &b) {
                         const QString ta = coluna < a.size() && a[coluna] ? a[coluna]->text() : QString();
                         const QString tb = coluna < b.size() && b[coluna] ? b[coluna]->text() : QString();
                         const int r = QString::localeAwareCompare(ta, tb);
                         return descendente ? r > 0 : r < 0;
                     });
    for (const auto &linha : linhas)
        m_modelo->appendRow(linha);
    if (!marcada.isEmpty())
        selecionarConta(marcada.trimmed().toInt());
    mostrarSetas();
}

void TFormSelecionarContaBanco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PageControl1->setTabVisible(PageControl1->indexOf(tsContas), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsConta), false);
    PageControl1->setCurrentWidget(tsContas);
    btSelecionar->setFocus();
    // The account the caller marked stays chosen; without one, the first.
    if (!lvContas->currentIndex().isValid())
        selecionarPrimeira();
}

void TFormSelecionarContaBanco::selecionar()
{
    if (lvContas->currentIndex().isValid())
        accept();
}

void TFormSelecionarContaBanco::selecionarPrimeira()
{
    if (m_modelo->rowCount() > 0)
        lvContas->setCurrentIndex(m_modelo->index(0, 0));
}

void TFormSelecionarContaBanco::mostrarSetas()
{
    const QIcon subir = style()->standardIcon(QStyle::SP_ArrowUp);
    const QIcon descer = style()->standardIcon(QStyle::SP_ArrowDown);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        m_modelo->setHeaderData(c, Qt::Horizontal,
                                c != m_coluna ? QVariant() : QVariant(m_descendente ? descer : subir),
                                Qt::DecorationRole);
}
