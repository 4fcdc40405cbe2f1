#include "EditarAcordos.h"

#include "AcoesAcordo.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "NovoAcordo.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "dadosSeguranca.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum ColunaAcordo { MarcaA, CodA, Cliente, Data, Desfeito, NParcelas, Observacao, IdCli };
enum ColunaItem { MarcaI, CodI, Vencimento, Liquidacao, Tipo, Valor };

QString textoTipo(int tipo)
{
    switch (tipo) {
    case TAcordoClass::ItemOriginal: return QStringLiteral("Original");
    case TAcordoClass::ItemParcela: return QStringLiteral("Parcela");
    case TAcordoClass::ItemOriginalCancelado: return QStringLiteral("Original cancelada");
    case TAcordoClass::ItemParcelaCancelada: return QStringLiteral("Parcela cancelada");
    default: return QString();
    }
}

QString dataCurta(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

TFormEditarAcordos::TFormEditarAcordos(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Acordos"));
    if (empresaGlobal)
        idEmpresa = QString::number(empresaGlobal->idEmpresa());
    auto *menus = new QMenuBar(this);
    QMenu *acordos = menus->addMenu(QStringLiteral("Acordos"));
    NovoAcordo = acordos->addAction(QStringLiteral("Novo acordo"));
    NovoAcordo->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    QMenu *sel = acordos->addMenu(QStringLiteral("Selecionado"));
    BTDesfazer = sel->addAction(QStringLiteral("Desfazer acordo selecionado"));
    BTExcluir = sel->addAction(QStringLiteral("Excluir acordo selecionado"));
    BTDesfazer->setEnabled(false);
    BTExcluir->setEnabled(false);
    ImprimirDetalhado = sel->addAction(QStringLiteral("Imprimir Acordo Detalhado"));
    InadimplenciaHorizontal = sel->addAction(QStringLiteral("Inadimplência Horizontal"));
    QMenu *marcadosMenu = acordos->addMenu(QStringLiteral("Marcados"));
    ImprimirMarcados = marcadosMenu->addAction(QStringLiteral("Imprimir marcados"));
    ImprimirMarcados->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    TermoDeAcordo = marcadosMenu->addAction(QStringLiteral("Termo de Acordo"));
    AcordoDetalhado = marcadosMenu->addAction(QStringLiteral("Acordo Detalhado"));
    ImprimirParcela = acordos->addAction(QStringLiteral("Imprimir Parcela"));
    Fechar = acordos->addAction(QStringLiteral("Fechar"));
    Fechar->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    MarcarTodos = marcar->addAction(QStringLiteral("Marcar todos"));
    MarcarTodos->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    DesmarcarTodos = marcar->addAction(QStringLiteral("Desmarcar todos"));
    DesmarcarTodos->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    addActions({NovoAcordo, MarcarTodos, DesmarcarTodos, ImprimirMarcados});

    TbNovo = new QPushButton(QStringLiteral("Novo"), this);
    TbNovo->setToolTip(QStringLiteral("Gerar um novo acordo."));
    TbDesfaz = new QPushButton(QStringLiteral("Desfazer"), this);
    TbExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    for (QPushButton *b : {TbNovo, TbDesfaz, TbExcluir})
        b->setAutoDefault(false);

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setToolTip(QStringLiteral("Clique para Selecionar o Cliente"));
    ListView1->setHeaderLabels({QString(), QStringLiteral("Cód"), QStringLiteral("Cliente"), QStringLiteral("Data"),
                                QStringLiteral("Desfeito em"), QStringLiteral("Nº parcelas"), QStringLiteral("Observação"),
                                QStringLiteral("ID_CLI")});
    ListView1->setColumnHidden(Observacao, true);
    ListView1->setColumnHidden(IdCli, true);
    ListView1->setColumnWidth(MarcaA, 40);
    ListView1->setColumnWidth(Cliente, 220);
    ListView2 = new QTreeWidget(this);
    ListView2->setRootIsDecorated(false);
    ListView2->setHeaderLabels({QString(), QStringLiteral("Cód"), QStringLiteral("Vencimento"), QStringLiteral("Liquidação"),
                                QStringLiteral("Tipo"), QStringLiteral("Valor")});
    ListView2->setColumnWidth(MarcaI, 40);
    ListView2->setColumnWidth(Tipo, 150);
    pnNotificar = new QLabel(QStringLiteral("Nenhum acordo encontrado\n\nProváveis motivos:\n  1) Você não fez nenhum acordo "
                                            "até o momento."),
                             this);
    pnNotificar->setAlignment(Qt::AlignCenter);
    pnNotificar->hide();

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {TbNovo, TbDesfaz, TbExcluir})
        barra->addWidget(b);
    barra->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(barra);
    layout->addWidget(ListView1, 1);
    layout->addWidget(pnNotificar);
    layout->addWidget(ListView2, 1);
    resize(760, 520);

    connect(NovoAcordo, &QAction::triggered, this, &TFormEditarAcordos::novoAcordo);
    connect(TbNovo, &QPushButton::clicked, this, &TFormEditarAcordos::novoAcordo);
    connect(BTDesfazer, &QAction::triggered, this, &TFormEditarAcordos::desfazer);
    connect(TbDesfaz, &QPushButton::clicked, this, [this] {
        if (ListView1->topLevelItemCount() == 0) {
            Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Nenhum acordo para ser desfeito"),
                                        Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok);
            return;
        }
        QTreeWidgetItem *item = ListView1->currentItem();
        if (item && !item->text(Desfeito).isEmpty()) {
            Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Acordo já desfeito"),
                                        Dialogs::Icon::Information, Dialogs::Ok, Dialogs::Ok);
            return;
        }
        desfazer();
    });
    connect(BTExcluir, &QAction::triggered, this, &TFormEditarAcordos::excluir);
    connect(TbExcluir, &QPushButton::clicked, this, &TFormEditarAcordos::excluir);
    connect(Fechar, &QAction::triggered, this, &QDialog::reject);
    connect(ImprimirDetalhado, &QAction::triggered, this, [this] { imprimirRelatorio(1, false); });
    connect(InadimplenciaHorizontal, &QAction::triggered, this, [this] { imprimirRelatorio(2, false); });
    connect(ImprimirMarcados, &QAction::triggered, this, [this] { imprimirRelatorio(1, true); });
    connect(TermoDeAcordo, &QAction::triggered, this, &TFormEditarAcordos::termoDeAcordo);
    connect(AcordoDetalhado, &QAction::triggered, this, &TFormEditarAcordos::acordoDetalhado);
    connect(ImprimirParcela, &QAction::triggered, this, &TFormEditarAcordos::imprimirParcelas);
    connect(MarcarTodos, &QAction::triggered, this, [this] { marcarTodos(true); });
    connect(DesmarcarTodos, &QAction::triggered, this, [this] { marcarTodos(false); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormEditarAcordos::carregarItens);
    // only instalments can be checked for printing
    connect(ListView2, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem *item, int coluna) {
        if (coluna == MarcaI && item->checkState(MarcaI) == Qt::Checked && item->text(Tipo) != QLatin1String("Parcela"))
            item->setCheckState(MarcaI, Qt::Unchecked);
    });
}

QString TFormEditarAcordos::selecionado() const
{
    QTreeWidgetItem *item = ListView1->currentItem();
    return item && item->isSelected() ? item->text(CodA) : QString();
}

void TFormEditarAcordos::listarAcordos()
{
    ListView1->clear();
    ListView2->clear();
    TKxParams params = m_cobranca.listarAcordosGp(m_usuario);
    params.SetParam(QStringLiteral("ID_EMPRESA_EMP"), idEmpresa);
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), idSacado);
    const QStringList r = m_cobranca.listarAcordos(params);
    if (!ResultadoJanela::falhou(r))
        for (; !m_cobranca.Eof(); m_cobranca.Next()) {
            auto &c = m_cobranca;
            auto *item = new QTreeWidgetItem(ListView1);
            item->setCheckState(MarcaA, Qt::Unchecked);
            item->setText(CodA, c.AsString(QStringLiteral("ID_ACORDO_ACO")));
            item->setText(Cliente, c.AsString(QStringLiteral("ST_NOME_SAC")));
            item->setText(Data, dataCurta(c.AsDateTime(QStringLiteral("DT_ACORDO_ACO"))));
            item->setText(Desfeito, dataCurta(c.AsDateTime(QStringLiteral("DT_DESFEITO_ACO"))));
            item->setText(NParcelas, c.AsString(QStringLiteral("NM_PARCELA_ACO")));
            item->setText(Observacao, c.AsString(QStringLiteral("ST_DESCRICAO_ACO")));
            item->setText(IdCli, c.AsString(QStringLiteral("ID_SACADO_SAC")));
        }
    pnNotificar->setVisible(ListView1->topLevelItemCount() == 0);
    BTDesfazer->setEnabled(false);
    BTExcluir->setEnabled(false);
}

void TFormEditarAcordos::carregarItens()
{
    ListView2->clear();
    const QString id = selecionado();
    BTDesfazer->setEnabled(!id.isEmpty());
    BTExcluir->setEnabled(!id.isEmpty());
    if (id.isEmpty())
        return;
    const QSignalBlocker bloqueio(ListView2);
    for (m_acordos.listarItens(id.toInt()); !m_acordos.Eof(); m_acordos.Next()) {
        auto &a = m_acordos;
        auto *item = new QTreeWidgetItem(ListView2);
        item->setCheckState(MarcaI, Qt::Unchecked);
        const QString vencimento = dataCurta(a.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")));
        item->setText(CodI, a.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")));
        item->setText(Vencimento, vencimento);
        item->setText(Liquidacao, a.AsInteger(QStringLiteral("FL_STATUS_RECB")) == 1 ? vencimento : QStringLiteral("--------"));
        item->setText(Tipo, textoTipo(a.AsInteger(QStringLiteral("FL_TIPO_ACOI"))));
        item->setText(Valor, KxUteis::CurrencyToText(a.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))));
    }
}

void TFormEditarAcordos::novoAcordo()
{
    if (!m_usuario || !m_usuario->HasRight(50)) {
        Dialogs::error(QStringLiteral("Acesso negado."));
        return;
    }
    TFormNovoAcordo assistente(this, m_usuario);
    assistente.idSacado = idSacado;
    assistente.carregarCobrancasAcordo();
    assistente.exec();
    listarAcordos();
}

void TFormEditarAcordos::desfazer()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (selecionado().isEmpty()) {
        Dialogs::error(QStringLiteral("Selecione um acordo."));
        return;
    }
    if (!item->text(Desfeito).isEmpty()) {
        Dialogs::error(QStringLiteral("Acordo já desfeito."));
        return;
    }
    if (!m_usuario || !m_usuario->HasRight(51)) {
        Dialogs::error(QStringLiteral("Acesso negado."));
        return;
    }
    if (Dialogs::instance().message(QString(), QStringLiteral("Deseja realmente desfazer o acordo?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    const QStringList resultado = m_acordos.desfazerAcordo(item->text(CodA).toInt(), m_usuario);
    if (!ResultadoJanela::ok(resultado))
        return;
    Dialogs::information(QStringLiteral("Acordo desfeito com sucesso."));
    ResultadoJanela::mostrarAlerta(resultado);
    listarAcordos();
}

void TFormEditarAcordos::excluir()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (selecionado().isEmpty()) {
        Dialogs::warning(QStringLiteral("Selecione um acordo."));
        return;
    }
    if (item->text(Desfeito).isEmpty()) {
        Dialogs::warning(QStringLiteral("Para excluir um acordo, é necessário desfaze-lo antes."));
        return;
    }
    if (!m_usuario || !m_usuario->HasRight(52)) {
        Dialogs::error(QStringLiteral("Acesso negado."));
        return;
    }
    if (Dialogs::instance().message(QString(), QStringLiteral("Deseja excluir o acordo selecionado?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    if (!ResultadoJanela::ok(m_acordos.excluirAcordo(item->text(CodA).toInt(), m_usuario)))
        return;
    Dialogs::information(QStringLiteral("Acordo foi excluido com sucesso."));
    listarAcordos();
}

void TFormEditarAcordos::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(MarcaA, marcar ? Qt::Checked : Qt::Unchecked);
}

QStringList TFormEditarAcordos::marcados(bool comDesfeitos) const
{
    QStringList ids;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        if (item->checkState(MarcaA) == Qt::Checked && (comDesfeitos || item->text(Desfeito).isEmpty()))
            ids << item->text(CodA);
    }
    return ids;
}

void TFormEditarAcordos::imprimirParcelas()
{
    QStringList ids;
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        if (ListView2->topLevelItem(i)->checkState(MarcaI) == Qt::Checked)
            ids << ListView2->topLevelItem(i)->text(CodI);
    if (ids.isEmpty()) {
        Dialogs::information(QStringLiteral("Marque uma parcela para imprimir."));
        return;
    }
    AcoesAcordo::imprimir(this, ids, true);
}

void TFormEditarAcordos::imprimirRelatorio(int tipo, bool comMarcados)
{
    QStringList ids;
    QString sacado;
    if (comMarcados) {
        ids = marcados(false);
    } else if (QTreeWidgetItem *item = ListView1->currentItem(); item && item->isSelected() && item->text(Desfeito).isEmpty()) {
        ids << item->text(CodA);
        sacado = item->text(IdCli);
    }
    if (ids.isEmpty()) {
        Dialogs::information(comMarcados ? QStringLiteral("Nenhum acordo foi marcado.")
                                         : QStringLiteral("Nenhum acordo foi selecionado."));
        return;
    }
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == 1)
        AcoesAcordo::relatorio(this, QStringLiteral("128A"),
                               QStringLiteral("Posicão_Em=") + hoje + QStringLiteral(";Lista_Acordos=,") + ids.join(QLatin1Char(','))
                                   + QStringLiteral(";Com_Composição=sim;Confissão_de_Dívida=") + AcoesAcordo::texto(QStringLiteral("texto2"))
                                   + QStringLiteral(";Termo_de_Acordo=") + AcoesAcordo::texto(QStringLiteral("texto1"))
                                   + QStringLiteral(";Com_Um_Rel_Por_Folha=não;A;Apenas_Sacados=';Ordenar_Por=0"));
    else
        AcoesAcordo::relatorio(this, QStringLiteral("101C"),
                               QStringLiteral("Posicão_Em=") + hoje + QStringLiteral(";Apenas_Sacados=") + sacado);
}

void TFormEditarAcordos::termoDeAcordo()
{
    const QStringList ids = marcados(true);
    if (ids.isEmpty())
        return;
    AcoesAcordo::relatorio(this, QStringLiteral("128C"),
                           QStringLiteral("Posicão_Em=") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(";Com_Composição=1;Termo_de_Acordo=") + AcoesAcordo::texto(QStringLiteral("texto1"))
                               + QStringLiteral(";Confissão_de_Dívida=") + AcoesAcordo::texto(QStringLiteral("texto2"))
                               + QStringLiteral(";Com_Um_Rel_Por_Folha=não;Status_Acordo=0;id_acordo=,") + ids.join(QLatin1Char(',')));
}

void TFormEditarAcordos::acordoDetalhado()
{
    const QStringList ids = marcados(true);
    if (ids.isEmpty())
        return;
    AcoesAcordo::relatorio(this, QStringLiteral("128I"),
                           QStringLiteral("Posicão_Em=") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(";C;Status_Acordo=0;Título=Confissão de Dívida; Confissão_de_Dívida=")
                               + AcoesAcordo::texto(QStringLiteral("texto2"))
                               + QStringLiteral(";I;Apenas_Sacados=';Codigo_Acordo=';Data_Competência=sim;Codigo_Cobranças=,")
                               + ids.join(QLatin1Char(',')));
}
