#include "ProdServ.h"

#include "CadProdServ.h"
#include "Dialogs.h"
#include "ReDararoraraThread.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QStringList Tipos{QStringLiteral("Produto"), QStringLiteral("Serviço"), QStringLiteral("Outros Lançamentos")};
const int ColunaDesativado = 3;

} // namespace

TFormProdServ::TFormProdServ(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_lista(m_usuario)
{
    setWindowTitle(QStringLiteral("Produtos / Serviços"));
    TabControl1 = new QTabBar(this);
    for (const QString &tipo : Tipos)
        TabControl1->addTab(tipo);
    ListViewPrds = new QTreeWidget(this);
    ListViewPrds->setRootIsDecorated(false);
    ListViewPrds->setHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Tipo"), QStringLiteral("Descrição"), QString()});
    ListViewPrds->setColumnHidden(ColunaDesativado, true);
    ListViewPrds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewPrds->setToolTip(QStringLiteral("Selecione para editar"));

    TbAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    BTNovo = new QPushButton(QStringLiteral("Novo"), this);
    BTEditar = new QPushButton(QStringLiteral("Editar"), this);
    BTApagar = new QPushButton(QStringLiteral("Excluir"), this);
    CbAtivos = new QCheckBox(QStringLiteral("Ativos"), this);
    CbAtivos->setChecked(true);
    EdBusca = new QLineEdit(this);
    EdBusca->installEventFilter(this);
    BtSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BtSelecionar->hide();
    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {TbAtualizar, BTNovo, BTEditar, BTApagar, BtSelecionar, BTFechar})
        b->setAutoDefault(false);
    Timer = new QTimer(this);
    Timer->setInterval(500);
    Timer->setSingleShot(true);

    auto *menus = new QMenuBar(this);
    QMenu *cadastro = menus->addMenu(QStringLiteral("Cadastro"));
    MnNovo = cadastro->addAction(QStringLiteral("Novo"));
    MnEditar = cadastro->addAction(QStringLiteral("Editar"));
    MnDesativar = cadastro->addAction(QStringLiteral("Desativar marcados"));
    MnReativar = cadastro->addAction(QStringLiteral("Reativar marcados"));
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    MnMarcar = marcar->addAction(QStringLiteral("Marcar todos"));
    MnMarcar->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    MnDesmarcar = marcar->addAction(QStringLiteral("Desmarcar todos"));
    MnDesmarcar->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    addActions({MnMarcar, MnDesmarcar});

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {TbAtualizar, BTNovo, BTEditar, BTApagar})
        barra->addWidget(b);
    barra->addWidget(CbAtivos);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Busca"), this));
    barra->addWidget(EdBusca);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtSelecionar);
    rodape->addWidget(BTFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(barra);
    layout->addWidget(TabControl1);
    layout->addWidget(ListViewPrds, 1);
    layout->addLayout(rodape);
    resize(600, 420);

    connect(TabControl1, &QTabBar::currentChanged, this, &TFormProdServ::paginaAlterada);
    connect(TbAtualizar, &QPushButton::clicked, this, [this] { carregarLista(); });
    connect(BTNovo, &QPushButton::clicked, this, &TFormProdServ::novoClick);
    connect(MnNovo, &QAction::triggered, this, &TFormProdServ::novoClick);
    connect(BTEditar, &QPushButton::clicked, this, &TFormProdServ::editarClick);
    connect(MnEditar, &QAction::triggered, this, &TFormProdServ::editarClick);
    connect(BTApagar, &QPushButton::clicked, this, &TFormProdServ::excluirMarcados);
    connect(MnDesativar, &QAction::triggered, this, [this] { desativarMarcados(1); });
    connect(MnReativar, &QAction::triggered, this, [this] { desativarMarcados(0); });
    connect(MnMarcar, &QAction::triggered, this, [this] { marcarTodos(true); });
    connect(MnDesmarcar, &QAction::triggered, this, [this] { marcarTodos(false); });
    connect(EdBusca, &QLineEdit::textChanged, this, &TFormProdServ::buscaAlterada);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        filtroBusca = TListaProdServ::filtroBusca(campoBusca, EdBusca->text());
        carregarLista();
    });
    connect(BtSelecionar, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *linha = ListViewPrds->currentItem())
            done(ResultadoEscolha + linha->text(0).toInt());
    });
    connect(BTFechar, &QPushButton::clicked, this, [this] { done(-1); });
}

void TFormProdServ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        carregarLista();
}

// The last key decides the searched column: digits and backspace the code.
bool TFormProdServ::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdBusca && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (tecla->key() == Qt::Key_Backspace || (texto.size() == 1 && texto.at(0).isDigit()))
            campoBusca = QStringLiteral("ID_PRODUTO_PRD");
        else if (!texto.isEmpty())
            campoBusca = QStringLiteral("ST_DESCRICAO_PRD");
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormProdServ::buscaAlterada(const QString &texto)
{
    if (!texto.isEmpty()) {
        // Pasted text searches the descriptions.
        if (campoBusca.isEmpty())
            campoBusca = QStringLiteral("ST_DESCRICAO_PRD");
        Timer->start();
        return;
    }
    Timer->stop();
    filtroBusca.clear();
    campoBusca.clear();
    carregarLista();
}

void TFormProdServ::carregarLista(const QString &id)
{
    if (id.isEmpty())
        ListViewPrds->clear();
    TcustomDados dados;
    try {
        dados.OpenSql(TListaProdServ::sqlLista(TabControl1->currentIndex(), id, CbAtivos->isChecked(), filtroBusca));
    } catch (const KxError &e) {
        Dialogs::error(QString::fromStdString(e.what()));
        return;
    }
    for (; !dados.Eof(); dados.Next()) {
        QTreeWidgetItem *linha = id.isEmpty() ? new QTreeWidgetItem(ListViewPrds) : ListViewPrds->currentItem();
        if (!linha)
            return;
        const int tipo = dados.AsInteger(QStringLiteral("FL_SERVICO_PRD"));
        linha->setText(0, dados.AsString(QStringLiteral("ID_PRODUTO_PRD")));
        linha->setText(1, Tipos.value(tipo));
        linha->setText(2, dados.AsString(QStringLiteral("ST_DESCRICAO_PRD")));
        linha->setText(ColunaDesativado, dados.AsString(QStringLiteral("FL_DESATIVADO_PRD")));
        if (id.isEmpty())
            linha->setCheckState(0, Qt::Unchecked);
        const QColor cor = linha->text(ColunaDesativado) == QLatin1String("1") ? QColor(128, 128, 128) : QColor(Qt::black);
        for (int c = 0; c < ColunaDesativado; ++c)
            linha->setForeground(c, cor);
        if (!id.isEmpty())
            return;
    }
}

// Other entries are only listed here: they come from elsewhere.
void TFormProdServ::paginaAlterada()
{
    const bool editavel = TabControl1->currentIndex() != 2;
    for (QPushButton *b : {BTNovo, BTApagar, BTEditar})
        b->setEnabled(editavel);
    for (QAction *a : {MnNovo, MnEditar, MnDesativar, MnReativar})
        a->setEnabled(editavel);
    carregarLista();
}

void TFormProdServ::novoClick()
{
    if (!m_usuario || !m_usuario->HasRight(32)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    TFormCadProdServ editor(this, m_usuario);
    editor.definirServico(TabControl1->currentIndex() == 1);
    editor.novoProduto();
    if (editor.exec() == QDialog::Accepted)
        carregarLista();
}

void TFormProdServ::editarClick()
{
    QTreeWidgetItem *linha = ListViewPrds->currentItem();
    if (!linha)
        return;
    TFormCadProdServ editor(this, m_usuario);
    editor.carregarProduto(linha->text(0));
    if (editor.exec() == QDialog::Accepted)
        carregarLista(linha->text(0));
}

QList<TListaProdServ::Item> TFormProdServ::marcados() const
{
    QList<TListaProdServ::Item> itens;
    for (int i = 0; i < ListViewPrds->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *linha = ListViewPrds->topLevelItem(i);
        if (linha->checkState(0) == Qt::Checked)
            itens.append({linha->text(0), linha->text(2)});
    }
    return itens;
}

void TFormProdServ::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListViewPrds->topLevelItemCount(); ++i)
        ListViewPrds->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void TFormProdServ::desativarMarcados(int desativar)
{
    if (!Dialogs::confirm(desativar ? QStringLiteral("Deseja desativar os marcados?")
                                    : QStringLiteral("Deseja reativar os marcados?")))
        return;
    const TListaProdServ::Resultado r = m_lista.desativarMarcados(marcados(), desativar);
    if (!r.erro.isEmpty())
        Dialogs::error(r.erro);
    else
        Dialogs::warning(r.resumo);
    carregarLista();
}

void TFormProdServ::excluirMarcados()
{
    const QList<TListaProdServ::Item> itens = marcados();
    if (itens.isEmpty()) {
        Dialogs::error(QStringLiteral("Nenhum produto ou serviço marcado."));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja excluir os marcados?")))
        return;
    const TListaProdServ::Resultado r = m_lista.excluirMarcados(itens);
    if (!r.erro.isEmpty())
        Dialogs::warning(r.erro);
    Dialogs::information(r.resumo);
    carregarLista();
}
