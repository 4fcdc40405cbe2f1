/*
 * Shows a dialog listing customers with open charges, their count and balance at a date picked in
 * EdVencimento, and lets the user filter by one customer, sort by clicking column headers, and
 * mark rows. Every change of filter, date or sort goes through carregarInadimplentes, which clears
 * the tree and queries Inadimplencia::listar with idEmpresa, idSacado, ordem and the date. The
 * per-customer windows, the customer picker, the code lookup and the reports are reached only
 * through a process-wide Acoes set by definirAcoes; an empty callback shows the "not available"
 * message instead. idSacado/nomeSacado hold the active filter, and ordem/marcaOrdem hold the sort
 * state.
 */
#include "AssistenteInadGeral.h"

#include "CampoData.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "IdsSelecionados.h"
#include "InadimplenciaClass.h"
#include "KxUteis.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "dadosSeguranca.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indices for ListView2; the hidden IdCliente column carries the customer id that
// abrirAcordos, abrirOcorrencias and imprimirRelatorio read back.
enum Coluna { Marca, CodCliente, Cobrancas, Saldo, IdCliente };

// One function-local static shared by every dialog; its callbacks stay empty until definirAcoes
// runs, so each is tested before it is called.
TFormAssistenteInadGeral::Acoes &acoes()
{
    static TFormAssistenteInadGeral::Acoes a;
    return a;
}

const QString Indisponivel = QStringLiteral("Esta função ainda não está disponível.");

} // namespace

void TFormAssistenteInadGeral::definirAcoes(Acoes a)
{
    // Replaces all five callbacks together; open dialogs use the new ones because acoes() is read
    // at each call.
    acoes() = std::move(a);
}

// A null usuario falls back to usuarioGlobal, and idEmpresa keeps its default "1" when
// empresaGlobal is null.
TFormAssistenteInadGeral::TFormAssistenteInadGeral(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Controle de Inadimplência"));
    if (empresaGlobal)
        idEmpresa = QString::number(empresaGlobal->idEmpresa());

    auto *menus = new QMenuBar(this);
    QMenu *inad = menus->addMenu(QStringLiteral("Inadimplência"));
    GerarAcordo = inad->addAction(QStringLiteral("Gerar Acordo"));
    LivroOcorrencias = inad->addAction(QStringLiteral("Livro de Ocorrências"));
    QMenu *relatorios = menus->addMenu(QStringLiteral("Relatórios"));
    Resumido = relatorios->addAction(QStringLiteral("Resumido"));
    Horizontal = relatorios->addAction(QStringLiteral("Horizontal"));
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    MarcarTodas = marcar->addAction(QStringLiteral("Marcar Todas"));
    MarcarTodas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    DesmarcarTodas = marcar->addAction(QStringLiteral("Desmarcar Todas"));
    DesmarcarTodas->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    addActions({MarcarTodas, DesmarcarTodas});

    ToolButton6 = new QPushButton(QStringLiteral("Carregar"), this);
    ToolButton6->setToolTip(QStringLiteral("Carregar inadimplências"));
    ToolButton7 = new QPushButton(QStringLiteral("Acordo"), this);
    ToolButton7->setToolTip(QStringLiteral("Acordos para o cliente selecionado"));
    ToolButton8 = new QPushButton(QStringLiteral("Ocorrências"), this);
    ToolButton8->setToolTip(QStringLiteral("Editar ocorrências para o cliente selecionado"));
    // The prompt is real text, not a placeholder; a mouse press in the field clears it through
    // eventFilter.
    EdClientes = new QLineEdit(QStringLiteral("<Digite o nome ou ID do Cliente>"), this);
    // Routes the field's focus, mouse and key events through eventFilter.
    EdClientes->installEventFilter(this);
    BtSelsacado = new QPushButton(QStringLiteral("..."), this);
    Button7 = new QPushButton(QStringLiteral("X"), this);
    BtSelsacado->setFixedWidth(30);
    Button7->setFixedWidth(30);
    EdVencimento = new CampoData(this);
    EdVencimento->setData(Clock::today());
    // With autoDefault off, Enter in the dialog does not click one of these buttons.
    for (QPushButton *b : {ToolButton6, ToolButton7, ToolButton8, BtSelsacado, Button7})
        b->setAutoDefault(false);

    ListView2 = new QTreeWidget(this);
    ListView2->setRootIsDecorated(false);
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setHeaderLabels({QString(), QStringLiteral("Cod/Cliente"), QStringLiteral("Cobranças"),
                                QStringLiteral("Saldo"), QStringLiteral("id_cliente")});
    ListView2->setColumnHidden(IdCliente, true);
    ListView2->setColumnWidth(Marca, 40);
    ListView2->setColumnWidth(CodCliente, 320);
    ListView2->header()->setSectionsClickable(true);
    ListView2->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    Painel0 = new QLabel(this);
    Painel2 = new QLabel(this);

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {ToolButton6, ToolButton7, ToolButton8})
        barra->addWidget(b);
    barra->addStretch();
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    filtro->addWidget(EdClientes, 1);
    filtro->addWidget(BtSelsacado);
    filtro->addWidget(Button7);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(QStringLiteral("Posição em:"), this));
    filtro->addWidget(EdVencimento);
    auto *status = new QHBoxLayout;
    Painel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(Painel0, 1);
    status->addWidget(Painel2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(barra);
    layout->addLayout(filtro);
    layout->addWidget(ListView2, 1);
    layout->addLayout(status);
    resize(760, 520);

    connect(ToolButton6, &QPushButton::clicked, this, &TFormAssistenteInadGeral::carregarInadimplentes);
    connect(ToolButton7, &QPushButton::clicked, this, &TFormAssistenteInadGeral::abrirAcordos);
    connect(GerarAcordo, &QAction::triggered, this, &TFormAssistenteInadGeral::abrirAcordos);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, &TFormAssistenteInadGeral::abrirAcordos);
    connect(ToolButton8, &QPushButton::clicked, this, &TFormAssistenteInadGeral::abrirOcorrencias);
    connect(LivroOcorrencias, &QAction::triggered, this, &TFormAssistenteInadGeral::abrirOcorrencias);
    connect(Resumido, &QAction::triggered, this, [this] { imprimirRelatorio(1); });
    connect(Horizontal, &QAction::triggered, this, [this] { imprimirRelatorio(2); });
    connect(MarcarTodas, &QAction::triggered, this, [this] { marcarTodas(true); });
    connect(DesmarcarTodas, &QAction::triggered, this, [this] { marcarTodas(false); });
    connect(BtSelsacado, &QPushButton::clicked, this, [this] { selecionarCliente(); });
    // Drops the customer filter and reloads the whole list.
    connect(Button7, &QPushButton::clicked, this, [this] {
        idSacado.clear();
        nomeSacado.clear();
        EdClientes->clear();
        carregarInadimplentes();
    });
    connect(EdVencimento, &CampoData::dataEscolhida, this, [this] { carregarInadimplentes(); });
    connect(ListView2->header(), &QHeaderView::sectionClicked, this, &TFormAssistenteInadGeral::colunaClicada);
    // logicalIndexAt gives -1 when no section is under the point; colunaClicadaDireito ignores
    // every column but CodCliente.
    connect(ListView2->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &p) {
        colunaClicadaDireito(ListView2->header()->logicalIndexAt(p));
    });
}

bool TFormAssistenteInadGeral::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdClientes) {
        // Focus changes put the chosen customer's name back over anything typed; with no customer
        // chosen the text is left alone.
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            if (!nomeSacado.isEmpty())
                EdClientes->setText(nomeSacado);
        } else if (evento->type() == QEvent::MouseButtonPress) {
            EdClientes->clear();
        } else if (evento->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(evento);
            // Enter on empty text clears the filter; otherwise porCodigo resolves the code, and on
            // failure or with no callback the previous name is restored. Returning true keeps
            // Enter from reaching the dialog.
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                const QString texto = EdClientes->text().trimmed();
                if (texto.isEmpty()) {
                    idSacado.clear();
                    nomeSacado.clear();
                    carregarInadimplentes();
                } else {
                    QString id, nome;
                    if (acoes().porCodigo && acoes().porCodigo(texto, id, nome)) {
                        idSacado = id;
                        nomeSacado = nome;
                        EdClientes->setText(nome);
                        carregarInadimplentes();
                    } else {
                        EdClientes->setText(nomeSacado);
                    }
                }
                return true;
            }
            const QString t = tecla->text();
            // A printable non-digit opens the picker seeded with it (typing "M" opens it with
            // "M"), while digits reach the field so a code like "12" can be typed and then looked
            // up with Enter.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) {
                selecionarCliente(t);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormAssistenteInadGeral::selecionarCliente(const QString &inicial)
{
    QString id, nome;
    // The list reloads even when the picker is cancelled, keeping the previous filter.
    if (acoes().escolherCliente && acoes().escolherCliente(this, inicial, id, nome)) {
        idSacado = id;
        nomeSacado = nome;
        EdClientes->setText(nome);
    }
    carregarInadimplentes();
}

void TFormAssistenteInadGeral::carregarInadimplentes()
{
    // The tree is cleared before the date check, so an invalid date leaves an empty list with the
    // old status texts.
    ListView2->clear();
    const QDate posicao = EdVencimento->data();
    if (!posicao.isValid()) {
        Dialogs::warning(QStringLiteral("Data de posição inválida."));
        return;
    }
    QString erro;
    // On an error the list stays empty and the status labels keep their previous values.
    Dialogs::instance().setBusy(true);
    const QList<LinhaInadimplente> linhas = Inadimplencia::listar(m_usuario, idEmpresa, idSacado, ordem, posicao, &erro);
    Dialogs::instance().setBusy(false);
    if (!erro.isEmpty()) {
        Dialogs::warning(erro);
        return;
    }
    QList<QTreeWidgetItem *> itens;
    itens.reserve(linhas.size());
    // Sums every row's balance for the footer: rows of 100,00 and 50,50 give "Total: R$" followed
    // by 150,50 as formatted by CurrencyToText.
    Currency total;
    for (const LinhaInadimplente &l : linhas) {
        auto *item = new QTreeWidgetItem;
        item->setCheckState(Marca, Qt::Unchecked);
        item->setText(CodCliente, l.rotulo);
        item->setText(Cobrancas, QString::number(l.cobrancas));
        item->setText(Saldo, KxUteis::CurrencyToText(l.saldo));
        item->setTextAlignment(Saldo, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(IdCliente, l.idSacado);
        itens << item;
        total += l.saldo;
    }
    ListView2->addTopLevelItems(itens);
    Painel0->setText(QString::number(itens.size()) + QStringLiteral(" cliente(s) Inadimplentes"));
    Painel2->setText(QStringLiteral("Total: R$") + KxUteis::CurrencyToText(total));
}

void TFormAssistenteInadGeral::colunaClicada(int coluna)
{
    if (coluna == CodCliente) {
        // Left clicks on CodCliente alternate ordem 1, 2, 1, 2, starting at 1 only while
        // marcaOrdem is 0. Cobrancas gives 6 then 5, and Saldo gives 8 then 7. Because marcaOrdem
        // is shared, switching column starts that column at its first code, except CodCliente,
        // which gives 2 unless marcaOrdem is 0.
        if (marcaOrdem == 0) {
            ordem = 1;
            marcaOrdem = -1;
        } else {
            ordem = 2;
            marcaOrdem = 0;
        }
    } else if (coluna == Cobrancas) {
        ordem = marcaOrdem == 2 ? 5 : 6;
        marcaOrdem = marcaOrdem == 2 ? -1 : 2;
    } else if (coluna == Saldo) {
        ordem = marcaOrdem == 3 ? 7 : 8;
        marcaOrdem = marcaOrdem == 3 ? -1 : 3;
    } else {
        // Clicks on the mark column change nothing and do not reload.
        return;
    }
    carregarInadimplentes();
}

void TFormAssistenteInadGeral::colunaClicadaDireito(int coluna)
{
    if (coluna != CodCliente)
        return;
    // Right clicks on CodCliente give ordem 4 then 3, sharing marcaOrdem with the left-click
    // toggles.
    ordem = marcaOrdem == 1 ? 3 : 4;
    marcaOrdem = marcaOrdem == 1 ? -1 : 1;
    carregarInadimplentes();
}

void TFormAssistenteInadGeral::abrirAcordos()
{
    // Uses the current row, not the check marks.
    QTreeWidgetItem *item = ListView2->currentItem();
    if (!item) {
        Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Selecione o cliente primeiro."),
                                    Dialogs::Icon::None, Dialogs::Ok, Dialogs::Ok);
        return;
    }
    if (!acoes().acordos) {
        Dialogs::information(Indisponivel);
        return;
    }
    acoes().acordos(this, item->text(IdCliente));
}

void TFormAssistenteInadGeral::abrirOcorrencias()
{
    QTreeWidgetItem *item = ListView2->currentItem();
    if (!item) {
        Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Nenhum cliente selecionado"),
                                    Dialogs::Icon::None, Dialogs::Ok, Dialogs::Ok);
        return;
    }
    if (!acoes().ocorrencias) {
        Dialogs::information(Indisponivel);
        return;
    }
    acoes().ocorrencias(this, item->text(IdCliente), item->text(CodCliente));
}

void TFormAssistenteInadGeral::imprimirRelatorio(int tipo)
{
    // Collects the ids of checked rows only; the current row does not count.
    QStringList ids;
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        if (ListView2->topLevelItem(i)->checkState(Marca) == Qt::Checked)
            ids << ListView2->topLevelItem(i)->text(IdCliente);
    if (ids.isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhum Cliente foi marcado."));
        return;
    }
    // For the Horizontal report the global idsSelecionados list is replaced by the marked ids,
    // even if the relatorio callback turns out empty; toInt gives 0 for a non-numeric id.
    if (tipo == 2) {
        TSacado::liberarListaIds(idsSelecionados);
        for (const QString &id : ids)
            TSacado::adicionarIdSelecionado(id.toInt());
    }
    if (!acoes().relatorio) {
        Dialogs::information(Indisponivel);
        return;
    }
    // "101B" is Resumido, "101C" Horizontal; the ids follow a leading comma, so ids 7 and 12 give
    // "Posicão_Em=<today dd/MM/yyyy>;Apenas_Sacados=,7,12".
    acoes().relatorio(this, tipo == 1 ? QStringLiteral("101B") : QStringLiteral("101C"),
                      QStringLiteral("Posicão_Em=") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral(";Apenas_Sacados=,") + ids.join(QLatin1Char(',')));
}

void TFormAssistenteInadGeral::marcarTodas(bool marcar)
{
    // Changes check marks only, with no reload and no change of selection.
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        ListView2->topLevelItem(i)->setCheckState(Marca, marcar ? Qt::Checked : Qt::Unchecked);
}
