#include "Sacado.h"

#include "CadSacado.h"
#include "CartasClientes.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "GrupoClientes.h"
#include "ImportarCNAB.h"
#include "ImportarClientes.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "NotificarCliente.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "RelClientes.h"
#include "SacadoClass.h"
#include "SacadosMarcados.h"
#include "SelSacado.h"
#include "dadosSeguranca.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<TFormSacado> listaAberta;

const QString NenhumMarcado = QStringLiteral("Nenhum cliente marcado.");

qint64 agora()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QAction *acao(QMenu *menu, const QString &texto, const QString &atalho = QString())
{
    QAction *a = menu->addAction(texto);
    if (!atalho.isEmpty())
        a->setShortcut(QKeySequence(atalho));
    return a;
}

} // namespace

TFormSacado::TFormSacado(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    listaAberta = this;
    setObjectName(QStringLiteral("FormSacado"));
    setWindowTitle(QStringLiteral("Clientes"));
    auto *layout = new QVBoxLayout(this);

    auto *menu = new QMenuBar(this);
    QMenu *clientes = menu->addMenu(QStringLiteral("Clientes"));
    connect(acao(clientes, QStringLiteral("Novo"), QStringLiteral("Ctrl+N")), &QAction::triggered, this,
            &TFormSacado::Novo1Click);
    connect(acao(clientes, QStringLiteral("Editar selecionado")), &QAction::triggered, this,
            &TFormSacado::Editarselecionado1Click);
    connect(acao(clientes, QStringLiteral("Encontrar pelo código"), QStringLiteral("Ctrl+F")), &QAction::triggered,
            this, &TFormSacado::Encontrarpelocodigo1Click);
    connect(acao(clientes, QStringLiteral("Relatório dos marcados"), QStringLiteral("Ctrl+R")), &QAction::triggered,
            this, &TFormSacado::ImprimirClick);
    connect(acao(clientes, QStringLiteral("Emitir cartas e e-emails para os marcados")), &QAction::triggered, this,
            &TFormSacado::Emitircartas1Click);
    QMenu *importar = clientes->addMenu(QStringLiteral("Importar"));
    connect(acao(importar, QStringLiteral("Importar por arquivo CNAB")), &QAction::triggered, this,
            &TFormSacado::ImportarCNAB1Click);
    connect(acao(importar, QStringLiteral("Importar por arquivo CSV")), &QAction::triggered, this,
            &TFormSacado::ImportarCSV1Click);
    connect(acao(clientes, QStringLiteral("Exportar os marcados")), &QAction::triggered, this,
            &TFormSacado::Exportarosmarcados1Click);
    connect(acao(clientes, QStringLiteral("Alterar vencimento dos marcados")), &QAction::triggered, this,
            &TFormSacado::Alterarvencimento1Click);
    connect(acao(clientes, QStringLiteral("Desativar marcados")), &QAction::triggered, this,
            &TFormSacado::Desativarmarcados1Click);
    connect(acao(clientes, QStringLiteral("Reativar marcados")), &QAction::triggered, this,
            &TFormSacado::Reativarmarcados1Click);
    MostrarInativos = acao(clientes, QStringLiteral("Mostrar inativos"));
    MostrarInativos->setCheckable(true);
    connect(MostrarInativos, &QAction::triggered, this, [this](bool marcado) {
        filtro.inativos = marcado;
        listarSacados();
    });
    QMenu *grupos = menu->addMenu(QStringLiteral("Grupos"));
    AlterarMarcados = grupos->addMenu(QStringLiteral("Alterar marcados"));
    connect(acao(grupos, QStringLiteral("Adicionar ou editar grupos")), &QAction::triggered, this,
            &TFormSacado::Adicionaroueditargrupos1Click);
    QMenu *marcar = menu->addMenu(QStringLiteral("Marcar"));
    connect(acao(marcar, QStringLiteral("Marcar todos"), QStringLiteral("Ctrl+A")), &QAction::triggered, this,
            [this] { marcarTodos(true); });
    connect(acao(marcar, QStringLiteral("Desmarcar todos"), QStringLiteral("Ctrl+D")), &QAction::triggered, this,
            [this] { marcarTodos(false); });
    layout->setMenuBar(menu);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *atualizar = barra->addAction(QStringLiteral("Atualizar"));
    atualizar->setToolTip(QStringLiteral("Atualizar lista de clientes."));
    atualizar->setShortcut(Qt::Key_F5);
    atualizar->setShortcutContext(Qt::WindowShortcut);
    QAction *novo = barra->addAction(QStringLiteral("Novo"));
    novo->setToolTip(QStringLiteral("Clique para cadastrar um novo cliente"));
    QAction *imprimir = barra->addAction(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("btImprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir lista dos clientes marcados"));
    QAction *buscar = barra->addAction(QStringLiteral("Buscar"));
    buscar->setObjectName(QStringLiteral("btBuscar"));
    connect(atualizar, &QAction::triggered, this, [this] { listarSacados(); });
    connect(novo, &QAction::triggered, this, &TFormSacado::Novo1Click);
    connect(imprimir, &QAction::triggered, this, &TFormSacado::ImprimirClick);
    connect(buscar, &QAction::triggered, this, &TFormSacado::BuscarClick);
    layout->addWidget(barra);

    auto *filtros = new QHBoxLayout;
    EdBusca = new QLineEdit(this);
    EdBusca->setObjectName(QStringLiteral("EdBusca"));
    EdBusca->setToolTip(QStringLiteral("Digite o \"Nome\" á procurar e pressione enter"));
    EdBusca->installEventFilter(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("1. Cód. Interno"), QStringLiteral("2. Identificador"),
                         QStringLiteral("3. Nome"), QStringLiteral("4. Vencimento"), QStringLiteral("5. CPF/CNPJ")});
    ComboBox1->setCurrentIndex(2);
    CbGrupos = new QComboBox(this);
    CbGrupos->setObjectName(QStringLiteral("CbGrupos"));
    CbGrupos->setMinimumWidth(160);
    EdFiltro = new QLineEdit(QStringLiteral("1000"), this);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));
    EdFiltro->setToolTip(QStringLiteral("Número máximo de clientes exibidos"));
    EdFiltro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdFiltro));
    EdFiltro->setMaximumWidth(60);
    BtAnterior = new QToolButton(this);
    BtAnterior->setText(QStringLiteral("<"));
    BtAnterior->setToolTip(QStringLiteral("Anterior"));
    BtProximo = new QToolButton(this);
    BtProximo->setText(QStringLiteral(">"));
    BtProximo->setToolTip(QStringLiteral("Próximo"));
    filtros->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    filtros->addWidget(EdBusca, 1);
    filtros->addWidget(ComboBox1);
    filtros->addWidget(CbGrupos);
    filtros->addWidget(BtAnterior);
    filtros->addWidget(EdFiltro);
    filtros->addWidget(BtProximo);
    layout->addLayout(filtros);

    ListViewSacado = new QTreeWidget(this);
    ListViewSacado->setObjectName(QStringLiteral("ListViewSacado"));
    ListViewSacado->setRootIsDecorated(false);
    ListViewSacado->setUniformRowHeights(true);
    ListViewSacado->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSacado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewSacado->setToolTip(QStringLiteral("Duplo clique para editar"));
    ListViewSacado->setHeaderLabels({QString(), QStringLiteral("Cod Int."), QStringLiteral("Identificador"),
                                     QStringLiteral("Nome"), QStringLiteral("Grupo"), QStringLiteral("Dia Venc.")});
    ListViewSacado->headerItem()->setTextAlignment(ColDiaVenc, Qt::AlignCenter);
    const int larguras[] = {24, 70, 110, 300, 160, 70};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        ListViewSacado->setColumnWidth(i, larguras[i]);
    ListViewSacado->header()->setSectionsClickable(true);
    ListViewSacado->header()->setSortIndicatorShown(false);
    ListViewSacado->installEventFilter(this);
    layout->addWidget(ListViewSacado, 1);

    auto *status = new QHBoxLayout;
    // each text as wide as it reads: the count at the left, the red notice at the right
    for (QLabel *&painel : StatusBar1) {
        painel = new QLabel(this);
        if (painel == StatusBar1[1])
            status->addStretch(1);
        status->addWidget(painel);
    }
    StatusBar1[1]->setStyleSheet(QStringLiteral("color: red"));
    layout->addLayout(status);

    TimerPesquisa = new QTimer(this);
    TimerPesquisa->setInterval(100);
    connect(TimerPesquisa, &QTimer::timeout, this, &TFormSacado::TimerPesquisaTimer);
    connect(EdBusca, &QLineEdit::returnPressed, this, [this] {
        TimerPesquisa->stop();
        listarSacados();
    });
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) {
        static const char *const nomes[] = {"Cód. interno", "Identificador", "Nome", "Vencimento", "CPF/CNPJ"};
        EdBusca->setToolTip(QStringLiteral("Digite o \"%1\" á procurar e pressione enter").arg(QString::fromUtf8(nomes[i])));
        if (!EdBusca->text().isEmpty())
            listarSacados();
    });
    connect(CbGrupos, &QComboBox::activated, this, [this] { recarregarDoInicio(); });
    connect(EdFiltro, &QLineEdit::returnPressed, this, [this] { recarregarDoInicio(); });
    connect(EdFiltro, &QLineEdit::editingFinished, this, [this] {
        if (!EdFiltro->hasFocus())
            listarSacados();
    });
    connect(BtAnterior, &QToolButton::clicked, this, [this] {
        if (filtro.pagina > 0) {
            --filtro.pagina;
            listarSacados();
        }
    });
    connect(BtProximo, &QToolButton::clicked, this, [this] {
        ++filtro.pagina;
        listarSacados();
    });
    connect(ListViewSacado->header(), &QHeaderView::sectionClicked, this, &TFormSacado::ordenarPor);
    connect(ListViewSacado, &QTreeWidget::itemDoubleClicked, this, [this] { Editarselecionado1Click(); });

    carregarGrupos();
    resize(820, 540);
}

TFormSacado::~TFormSacado() = default;

TFormSacado *TFormSacado::aberto()
{
    return listaAberta.data();
}

void TFormSacado::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_primeiraVez)
        return;
    m_primeiraVez = false;
    listarSacados();
    if (ListViewSacado->topLevelItemCount() == 0)
        QTimer::singleShot(0, this, [this] {
            if (Dialogs::confirm(QStringLiteral("Deseja cadastrar o primeiro cliente?")))
                Novo1Click();
        });
}

void TFormSacado::recarregarDoInicio()
{
    filtro.pagina = 0;
    listarSacados();
}

void TFormSacado::ordenarPor(int coluna)
{
    if (coluna == ColMarca)
        return;
    if (filtro.ordem == coluna)
        filtro.decrescente = !filtro.decrescente;
    else
        filtro.decrescente = false;
    filtro.ordem = coluna;
    listarSacados();
}

void TFormSacado::preencherLinha(QTreeWidgetItem *item, const ClientesDados::LinhaSacado &l)
{
    item->setText(ColCod, l.id);
    item->setText(ColIdentificador, l.identificador);
    item->setText(ColNome, l.nome);
    item->setText(ColGrupo, l.grupo);
    item->setText(ColDiaVenc, l.diaVencimento);
    item->setTextAlignment(ColDiaVenc, Qt::AlignCenter);
    item->setData(ColMarca, PapelMensalidade, l.comMensalidade ? QStringLiteral("2") : QStringLiteral("-1"));
    item->setData(ColMarca, PapelStatus, l.inativo ? QStringLiteral("Inativo") : QStringLiteral("Ativo"));
    item->setData(ColMarca, PapelDesativacao, l.desativacao);
    item->setData(ColMarca, PapelDesativacaoLida, l.desativacaoLida);
    QColor cor(Qt::black);
    if (l.inativo)
        cor = QColor(128, 128, 128);
    else if (!l.comMensalidade)
        cor = Qt::red;
    for (int c = ColCod; c <= ColDiaVenc; ++c)
        item->setForeground(c, (l.inativo && c == ColDiaVenc) ? QColor(Qt::black) : cor);
    if (item->checkState(ColMarca) != Qt::Checked)
        item->setCheckState(ColMarca, Qt::Unchecked);
}

void TFormSacado::listarSacados(const QString &id)
{
    if (!id.isEmpty()) {
        ClientesDados::LinhaSacado linha;
        try {
            if (!ClientesDados::lerLinhaSacado(id, linha))
                return;
        } catch (const KxError &e) {
            Dialogs::error(e.message());
            return;
        }
        QTreeWidgetItem *item = ListViewSacado->currentItem();
        if (!item) {
            item = new QTreeWidgetItem(ListViewSacado);
            ListViewSacado->setCurrentItem(item);
        }
        preencherLinha(item, linha);
        return;
    }
    ListViewSacado->clear();
    bool excedeu = false;
    filtro.tamanho = ClientesDados::tamanhoPagina(EdFiltro->text(), &excedeu);
    if (excedeu) {
        Dialogs::information(ClientesDados::AvisoTamanho);
        EdFiltro->setText(QStringLiteral("10000"));
    }
    filtro.campo = ComboBox1->currentIndex();
    filtro.busca = EdBusca->text();
    filtro.grupo = qMax(0, CbGrupos->currentIndex());
    filtro.codigoGrupo = filtro.grupo >= 2 ? gruposLinhas.value(filtro.grupo - 2).section(QLatin1Char('='), 1)
                                           : QString();
    QList<ClientesDados::LinhaSacado> linhas;
    try {
        linhas = ClientesDados::listarSacados(filtro);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    int inativos = 0;
    bool semMensalidade = false;
    QList<QTreeWidgetItem *> itens;
    itens.reserve(linhas.size());
    for (const ClientesDados::LinhaSacado &l : std::as_const(linhas)) {
        auto *item = new QTreeWidgetItem;
        preencherLinha(item, l);
        inativos += l.inativo;
        semMensalidade = semMensalidade || (!l.inativo && !l.comMensalidade);
        itens << item;
    }
    ListViewSacado->addTopLevelItems(itens);
    const int total = int(linhas.size());
    StatusBar1[0]->setText(inativos == 0 ? QString::number(total) + QStringLiteral(" clientes.")
                                         : QStringLiteral("%1 clientes ativos, %2 inativos.")
                                               .arg(total - inativos)
                                               .arg(inativos));
    StatusBar1[1]->setText(semMensalidade
                               ? QStringLiteral("Os clientes em vermelho não possuem mensalidades cadastradas.")
                               : QString());
}

void TFormSacado::carregarGrupos()
{
    ClientesDados::Grupos grupos;
    try {
        grupos = ClientesDados::carregarGrupos();
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    gruposLinhas = grupos.linhas;
    CbGrupos->clear();
    CbGrupos->addItems({QStringLiteral("Mostrar todos os grupos"), QStringLiteral("Desagrupados")});
    CbGrupos->addItems(grupos.nomes);
    CbGrupos->setCurrentIndex(0);
    AlterarMarcados->clear();
    connect(AlterarMarcados->addAction(QStringLiteral("Desagrupar")), &QAction::triggered, this,
            &TFormSacado::Desagrupar1Click);
    AlterarMarcados->addSeparator();
    for (int i = 0; i < grupos.nomes.size(); ++i) {
        const QString id = grupos.linhas.at(i).section(QLatin1Char('='), 0, 0);
        connect(AlterarMarcados->addAction(grupos.nomes.at(i)), &QAction::triggered, this,
                [this, id] { alterarGrupoMarcados(id); });
    }
    AlterarMarcados->menuAction()->setVisible(!grupos.nomes.isEmpty());
}

QList<QTreeWidgetItem *> TFormSacado::linhasMarcadas() const
{
    QList<QTreeWidgetItem *> marcadas;
    for (int i = 0; i < ListViewSacado->topLevelItemCount(); ++i)
        if (ListViewSacado->topLevelItem(i)->checkState(ColMarca) == Qt::Checked)
            marcadas << ListViewSacado->topLevelItem(i);
    return marcadas;
}

QStringList TFormSacado::idsMarcados() const
{
    QStringList ids;
    for (const QTreeWidgetItem *item : linhasMarcadas())
        ids << item->text(ColCod);
    return ids;
}

void TFormSacado::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListViewSacado->topLevelItemCount(); ++i)
        ListViewSacado->topLevelItem(i)->setCheckState(ColMarca, marcar ? Qt::Checked : Qt::Unchecked);
}

bool TFormSacado::localizarSacado(const QString &codigo)
{
    for (int i = 0; i < ListViewSacado->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewSacado->topLevelItem(i);
        if (item->text(ColCod) == codigo || item->text(ColIdentificador) == codigo) {
            ListViewSacado->setCurrentItem(item);
            ListViewSacado->setFocus();
            ListViewSacado->scrollToItem(ListViewSacado->topLevelItem(qMax(0, i - 1)), QAbstractItemView::PositionAtTop);
            return true;
        }
    }
    Dialogs::error(QStringLiteral("Cliente não encontrado."));
    return false;
}

void TFormSacado::Novo1Click()
{
    TFormCadSacado editor(this, m_usuario);
    editor.novoSacado();
    editor.exec();
    listarSacados();
}

void TFormSacado::Editarselecionado1Click()
{
    QTreeWidgetItem *item = ListViewSacado->currentItem();
    if (!item)
        return;
    TFormCadSacado editor(this, m_usuario);
    editor.carregarSacado(item->text(ColCod));
    if (editor.exec() == QDialog::Accepted)
        listarSacados(item->text(ColCod));
}

void TFormSacado::BuscarClick()
{
    if (!TFormSelSacado::selecionarSacado(*this, this))
        return;
    ListViewSacado->clear();
    ListViewSacado->setCurrentItem(nullptr);
    listarSacados(idSacado);
}

void TFormSacado::Encontrarpelocodigo1Click()
{
    const std::optional<QString> codigo =
        Dialogs::instance().input(QStringLiteral("Encontrar cliente"), QStringLiteral("Digite o código do cliente:"),
                                  QString());
    if (codigo)
        localizarSacado(*codigo);
}

void TFormSacado::ImprimirClick()
{
    const QStringList ids = idsMarcados();
    if (ids.isEmpty()) {
        Dialogs::information(NenhumMarcado);
        return;
    }
    TSacado::liberarListaIds(idsSelecionados);
    QString texto;
    for (const QString &id : ids) {
        TSacado::adicionarIdSelecionado(id.toInt());
        texto += id + QLatin1Char(',');
    }
    TFormRelClientes opcoes(TFormRelClientes::ModoRelatorio, texto, this);
    opcoes.exec();
}

void TFormSacado::Exportarosmarcados1Click()
{
    TFormRelClientes opcoes(TFormRelClientes::ModoExportar, QString(), this);
    opcoes.exec();
}

void TFormSacado::exportarClientesCSV(const ClientesDados::OpcoesExportacao &opcoes)
{
    const QStringList ids = idsMarcados();
    if (ids.isEmpty()) {
        Dialogs::information(NenhumMarcado);
        return;
    }
    QStringList linhas;
    try {
        linhas = ClientesDados::linhasExportacao(ids, opcoes);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return;
    }
    QString arquivo = Dialogs::instance().saveFileName(windowTitle(), QString(), QStringLiteral("Arquivo CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".csv");
    if (!ClientesDados::gravarLinhas(arquivo, linhas)) {
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
        return;
    }
    Dialogs::information(QStringLiteral("Arquivo de exportação salvo com sucesso."));
    const QTreeWidgetItem *ultimo = linhasMarcadas().last();
    m_usuario->registrarAuditoria(QStringLiteral("Exportação de cliente: ") + ultimo->text(ColNome)
                                  + QStringLiteral(", id: ") + ultimo->text(ColCod) + QStringLiteral(" ."));
}

void TFormSacado::ImportarCNAB1Click()
{
    TFormImportarCNAB importar(this);
    importar.exec();
}

void TFormSacado::ImportarCSV1Click()
{
    TFormImportarClientes importar(this);
    importar.exec();
}

void TFormSacado::alterarGrupoMarcados(const QString &idGrupo)
{
    const QList<QTreeWidgetItem *> marcadas = linhasMarcadas();
    if (marcadas.isEmpty()) {
        Dialogs::information(NenhumMarcado);
        return;
    }
    const bool desagrupar = idGrupo == QLatin1String("-1");
    if (!Dialogs::confirm(desagrupar ? QStringLiteral("Deseja mesmo desagrupar esses clientes?")
                                     : QStringLiteral("Deseja alterar os marcados para este grupo?")))
        return;
    Principal::progresso().definirTotal(marcadas.size());
    int n = 0, alterados = 0;
    SacadosMarcados sacados(m_usuario ? m_usuario->conexao() : nullptr);
    QString erro;
    for (const QTreeWidgetItem *item : marcadas) {
        try {
            if (sacados.alterarGrupo(item->text(ColCod), item->text(ColGrupo), idGrupo))
                ++alterados;
        } catch (const KxError &e) {
            erro = e.message();
        }
        Principal::atualizarProgresso(++n);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    listarSacados();
    if (!erro.isEmpty())
        Dialogs::error(erro);
    else if (alterados < n)
        Dialogs::warning(QStringLiteral("%1 cliente(s) alterado(s).\r\n").arg(alterados)
                         + SacadosMarcados::naoAlterados(n - alterados));
}

void TFormSacado::Desagrupar1Click()
{
    alterarGrupoMarcados(QStringLiteral("-1"));
}

void TFormSacado::Adicionaroueditargrupos1Click()
{
    TFormGrupoClientes grupos(this, m_usuario);
    grupos.exec();
    carregarGrupos();
    listarSacados();
}

void TFormSacado::Alterarvencimento1Click()
{
    const QList<QTreeWidgetItem *> marcadas = linhasMarcadas();
    if (marcadas.isEmpty()) {
        Dialogs::information(NenhumMarcado);
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja alterar o vencimendo desses clientes?")))
        return;
    const std::optional<QDate> dia = Dialogs::instance().date(QStringLiteral("Selecione a Data"), Clock::today());
    if (!dia || !dia->isValid())
        return;
    const QString dd = dia->toString(QStringLiteral("dd"));
    Principal::progresso().definirTotal(marcadas.size());
    int n = 0, alterados = 0;
    SacadosMarcados sacados(m_usuario ? m_usuario->conexao() : nullptr);
    for (QTreeWidgetItem *item : marcadas) {
        Principal::atualizarProgresso(++n);
        if (n % 10 == 0)
            Principal::desenharProgresso();
        try {
            if (!sacados.alterarDiaVencimento(item->text(ColCod), item->text(ColDiaVenc), dia->day()))
                continue;
        } catch (const KxError &e) {
            Principal::atualizarProgresso(0);
            Dialogs::error(e.message());
            return;
        }
        ++alterados;
        m_usuario->registrarAuditoria(QStringLiteral("Alterado o dia de vencimento do cliente: \"") + item->text(ColNome)
                                      + QStringLiteral("\" id: ") + item->text(ColCod));
        item->setText(ColDiaVenc, dd);
    }
    Principal::atualizarProgresso(0);
    const QString resto = SacadosMarcados::naoAlterados(n - alterados);
    Dialogs::information(
        QStringLiteral("Alteração de vencimento concluída com sucesso. %1 clientes alterados.").arg(alterados)
        + (resto.isEmpty() ? QString() : QStringLiteral("\r\n") + resto));
}

void TFormSacado::Desativarmarcados1Click()
{
    const QList<QTreeWidgetItem *> marcadas = linhasMarcadas();
    if (marcadas.isEmpty()) {
        Dialogs::error(QStringLiteral("Nenhum cliente selecionado."));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja mesmo desativar o(s) cliente(s) selecionado(s)?")))
        return;
    const std::optional<QDate> dia = Dialogs::instance().date(QStringLiteral("Data de desativação"), Clock::today());
    if (!dia || !dia->isValid())
        return;
    Principal::progresso().definirTotal(marcadas.size());
    int processados = 0, alterados = 0, n = 0;
    TSacado sacados;
    for (const QTreeWidgetItem *item : marcadas) {
        Principal::atualizarProgresso(++n);
        if (item->data(ColMarca, PapelStatus).toString() == QLatin1String("Inativo"))
            continue;
        QStringList resultado;
        try {
            TKxParams p = sacados.desativarSacadoGp(m_usuario);
            p.SetParam(QStringLiteral("DT_DESATIVACAO_SAC"), dia->toString(QStringLiteral("dd/MM/yyyy")));
            p.SetParam(QStringLiteral("ID_SACADO_SAC"), item->text(ColCod));
            p.SetParam(QStringLiteral("ST_NOME_SAC"), item->text(ColNome));
            // written only over the date this list read: another clerk's stays
            resultado = sacados.desativarSacado(
                p, TSacado::desativacaoLida(item->data(ColMarca, PapelDesativacaoLida).toDate()));
        } catch (const KxError &e) {
            resultado = TKxParams::ErrorResult(1, e.message());
        }
        if (Principal::valorDaLista(QStringLiteral("id_erro"), resultado)
            == QString::number(TSacado::ErroAlteradoDesdeALista)) {
            ++alterados;
            continue;
        }
        if (const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resultado); !erro.isEmpty()) {
            Principal::atualizarProgresso(0);
            Dialogs::error(erro);
            return;
        }
        ++processados;
    }
    Principal::atualizarProgresso(0);
    if (processados > 0 || alterados > 0) {
        QString texto = QStringLiteral("%1 clientes desativados com sucesso. %2 falhou.")
                            .arg(processados)
                            .arg(marcadas.size() - processados);
        if (alterados > 0)
            texto += QStringLiteral("\r\n%1 cliente(s) não foram desativados porque outro usuário mudou a data de "
                                    "desativação depois que a lista foi carregada. Confira-os na lista atualizada.")
                         .arg(alterados);
        Dialogs::information(texto);
        recarregarDoInicio();
    }
}

void TFormSacado::Reativarmarcados1Click()
{
    const QList<QTreeWidgetItem *> marcadas = linhasMarcadas();
    Principal::progresso().definirTotal(marcadas.size());
    int n = 0, alterados = 0;
    TSacado sacados;
    for (const QTreeWidgetItem *item : marcadas) {
        // cleared only over the date this list read: another clerk's stays
        try {
            if (sacados.reativarSacado(item->text(ColCod),
                                       TSacado::desativacaoLida(item->data(ColMarca, PapelDesativacaoLida).toDate()))
                != GravacaoConferida::Desfecho::Gravada)
                ++alterados;
        } catch (const KxError &e) {
            Principal::atualizarProgresso(0);
            Dialogs::error(e.message());
            return;
        }
        Principal::atualizarProgresso(++n);
    }
    Principal::atualizarProgresso(0);
    if (!marcadas.isEmpty()) {
        recarregarDoInicio();
        QString texto = QStringLiteral("Cliente(s) reativado(s) com sucesso.");
        if (alterados > 0)
            texto += QStringLiteral("\r\n%1 cliente(s) não foram reativados porque foram excluídos ou outro usuário "
                                    "mudou a data de desativação depois que a lista foi carregada. Confira-os na "
                                    "lista atualizada.")
                         .arg(alterados);
        Dialogs::information(texto);
    }
}

void TFormSacado::Emitircartas1Click()
{
    if (linhasMarcadas().isEmpty()) {
        Dialogs::warning(QStringLiteral("Selecione um cliente."));
        return;
    }
    TFormNotificarCliente::abrir(*this, objectName(), this);
}

void TFormSacado::imprimirCartas()
{
    // the last checked first
    QStringList ids = idsMarcados();
    std::reverse(ids.begin(), ids.end());
    CartasClientes::imprimir(*this, ids, m_usuario);
}

void TFormSacado::enviarCartas()
{
    CartasClientes::enviar(*this, idsMarcados(), m_usuario);
}

void TFormSacado::TimerPesquisaTimer()
{
    if (agora() - m_ultimaTecla < 1000)
        return;
    TimerPesquisa->stop();
    listarSacados();
}

bool TFormSacado::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdBusca && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter && !tecla->text().isEmpty()) {
            m_ultimaTecla = agora();
            filtro.pagina = 0;
            TimerPesquisa->start();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
