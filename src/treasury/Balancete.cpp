/*
 * Two fixed-size dialogs built over the treasury balancete query. TFormBalancete runs the query
 * for the month shown in EdPeriodo, optionally filtered by the two cost-centre combos, and lists
 * the accumulated account lines. Double-clicking one of those account rows opens TFormApropriacao.
 * That dialog lists the account's movements for the month, and for the selected movement it lists
 * the apportionment, each list ending in a bold "total" row. Every query goes through balancete(),
 * which starts from balanceteGp's parameters.
 */
#include "Balancete.h"

#include "BalanceteLinhas.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "PlanoContasClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "TesourariaClass.h"
#include "customDados.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The shade given to every second row (indices 1, 3, 5 and so on) by alternarFundo.
const QColor Amarelo(255, 255, 198);
// The column-0 text that marks a sum row. carregarApropriacao skips such a row, and pintar makes
// it bold.
const QString Total = QStringLiteral("total");

QTreeWidget *novaLista(QWidget *pai, const QStringList &colunas)
{
    auto *lista = new QTreeWidget(pai);
    lista->setColumnCount(int(colunas.size()));
    lista->setHeaderLabels(colunas);
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setFont(QFont(QStringLiteral("Verdana")));
    return lista;
}

void negrito(QTreeWidgetItem *item)
{
    QFont fonte = item->font(0);
    fonte.setBold(true);
    for (int c = 0; c < item->columnCount(); ++c)
        item->setFont(c, fonte);
}

void fundo(QTreeWidgetItem *item, const QColor &cor)
{
    for (int c = 0; c < item->columnCount(); ++c)
        item->setBackground(c, cor);
}

// Every visible column as wide as its longest text: the window is fixed, and a cut
// account name reads as another account.
void ajustarColunas(QTreeWidget *lista)
{
    // A precision of -1 makes the header measure every row rather than a sample, so the longest
    // text is always found.
    lista->header()->setResizeContentsPrecision(-1);
    // The last column is left out: the header of a QTreeWidget stretches its last section over the
    // remaining width.
    for (int c = 0; c < lista->columnCount() - 1; ++c)
        if (!lista->isColumnHidden(c))
            lista->resizeColumnToContents(c);
}

void alternarFundo(QTreeWidget *lista)
{
    for (int i = 1; i < lista->topLevelItemCount(); i += 2)
        fundo(lista->topLevelItem(i), Amarelo);
}

// balancete run as usuario with the given parameters; false after showing why not.
bool balancete(TTesourariaClass &tesouraria, TDadosSeguranca *usuario, const QList<QPair<QString, QString>> &valores)
{
    // The given pairs are set over the defaults from balanceteGp, in list order.
    TKxParams p = tesouraria.balanceteGp(usuario);
    for (const auto &v : valores)
        p.SetParam(v.first, v.second);
    if (!ResultadoJanela::ok(tesouraria.balancete(p), ResultadoJanela::Caixa::Erro))
        return false;
    return true;
}

QString textoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate ultimoDia(const QDate &inicio)
{
    return inicio.addMonths(1).addDays(-1);
}

void linhaTotal(QTreeWidget *lista, int colunaValor, Currency soma)
{
    auto *item = new QTreeWidgetItem(lista);
    item->setText(0, Total);
    item->setText(colunaValor, KxUteis::CurrencyToText(soma));
    item->setTextAlignment(colunaValor, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TFormApropriacao::TFormApropriacao(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Apropriação"));
    ListaItens = novaLista(this, {QStringLiteral("Categoria"), QStringLiteral("Descrição"),
                                  QStringLiteral("Vencimento"), QStringLiteral("Crédito"), QStringLiteral("Valor"),
                                  QStringLiteral("tipo"), QStringLiteral("id")});
    // The tipo and id columns stay hidden but hold data: carregarApropriacao reads them back from
    // columns 5 and 6.
    for (int c : {0, 5, 6})
        ListaItens->setColumnHidden(c, true);
    ListaApropriacao = novaLista(this, {QStringLiteral("Id_Apro"), QStringLiteral("Descrição"),
                                        QStringLiteral("Prod./Projeto"), QStringLiteral("Dept."), QStringLiteral("Valor")});
    ListaApropriacao->setColumnHidden(0, true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListaItens);
    layout->addWidget(new QLabel(QStringLiteral("Apropriação do item selecionado:"), this));
    layout->addWidget(ListaApropriacao);
    resize(640, 480);
    setFixedSize(size());

    connect(ListaItens, &QTreeWidget::itemClicked, this, &TFormApropriacao::carregarApropriacao);
    // The keys move the selection without any click, so this filter reloads the apportionment for
    // them.
    ListaItens->installEventFilter(this);
}

bool TFormApropriacao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ListaItens && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
        // On KeyPress the list has not yet moved its selection, so that reload shows the old item.
        // The reload on KeyRelease, after the move, shows the new one.
        const bool tratado = QDialog::eventFilter(objeto, evento);
        carregarApropriacao();
        return tratado;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormApropriacao::carregarItens(const QString &conta, const QDate &inicio, const QDate &fim)
{
    m_conta = conta;
    ListaItens->clear();
    ListaApropriacao->clear();
    TTesourariaClass tesouraria;
    // DESCRICAO_INDIVIDUAL narrows the query to the single account received from the balancete
    // row.
    if (!balancete(tesouraria, m_usuario,
                   {{QStringLiteral("DT_INICIO"), textoData(inicio)},
                    {QStringLiteral("DT_FIM"), textoData(fim)},
                    {QStringLiteral("DESCRICAO_INDIVIDUAL"), conta}}))
        return;
    Currency soma;
    for (; !tesouraria.Eof(); tesouraria.Next()) {
        const QString tipo = tesouraria.AsString(QStringLiteral("TIPO"));
        const QString id = tesouraria.AsString(QStringLiteral("ID_CONTABANCO_MOV")).trimmed();
        const Currency valor = tesouraria.AsCurrency(QStringLiteral("VALOR"));
        soma += valor;
        auto *item = new QTreeWidgetItem(ListaItens);
        item->setText(0, conta);
        // Type "2" movements are boletos and are labelled with their movement id; all other types
        // show their trimmed description.
        item->setText(1, tipo == QLatin1String("2") ? QStringLiteral("Boleto #") + id
                                                    : tesouraria.AsString(QStringLiteral("MOVIMENTACAO")).trimmed());
        item->setText(2, tesouraria.AsString(QStringLiteral("VENCIMENTO")));
        item->setText(3, tesouraria.AsString(QStringLiteral("CREDITO")));
        item->setText(4, KxUteis::CurrencyToText(valor));
        item->setText(5, tipo);
        item->setText(6, id);
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setTextAlignment(3, Qt::AlignCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The total row is added after the loop, so it always comes last, including when the query
    // returns no rows.
    linhaTotal(ListaItens, 4, soma);
    // pintar repaints both lists, so loading either one refreshes the colours of the other as
    // well.
    pintar();
    ajustarColunas(ListaItens);
}

void TFormApropriacao::carregarApropriacao()
{
    const QList<QTreeWidgetItem *> selecionados = ListaItens->selectedItems();
    const QTreeWidgetItem *item = nullptr;
    // The total row can also be selected, but it has no movement, so the first other selected row
    // is used instead.
    for (const QTreeWidgetItem *s : selecionados)
        if (s->text(0) != Total) {
            item = s;
            break;
        }
    if (!item)
        return;
    // The credit date chooses the month: the query runs from the 1st of that month to its last
    // day.
    const QDate credito = QDate::fromString(item->text(3), QStringLiteral("dd/MM/yyyy"));
    const QDate inicio(credito.year(), credito.month(), 1);
    ListaApropriacao->clear();
    TTesourariaClass tesouraria;
    if (!balancete(tesouraria, m_usuario,
                   {{QStringLiteral("DT_INICIO"), textoData(inicio)},
                    {QStringLiteral("DT_FIM"), textoData(ultimoDia(inicio))},
                    {QStringLiteral("ID_MOV"), item->text(6)},
                    {QStringLiteral("IS_APROPRIACAO"),
                     item->text(5) == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1")}}))
        return;
    Currency soma;
    for (; !tesouraria.Eof(); tesouraria.Next()) {
        const Currency valor = tesouraria.AsCurrency(QStringLiteral("VALOR"));
        soma += valor;
        auto *linha = new QTreeWidgetItem(ListaApropriacao);
        linha->setText(0, tesouraria.AsString(QStringLiteral("CONTA")));
        linha->setText(1, tesouraria.AsString(QStringLiteral("DESCRICAO")));
        linha->setText(2, tesouraria.AsString(QStringLiteral("PRODUTO")));
        linha->setText(3, tesouraria.AsString(QStringLiteral("DEP")));
        linha->setText(4, KxUteis::CurrencyToText(valor));
        linha->setTextAlignment(3, Qt::AlignCenter);
        linha->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
    linhaTotal(ListaApropriacao, 4, soma);
    pintar();
    ajustarColunas(ListaApropriacao);
}

void TFormApropriacao::pintar()
{
    alternarFundo(ListaItens);
    // Only ListaItens gets the alternating shade; the apportionment rows are coloured by their
    // code instead.
    for (int i = 0; i < ListaItens->topLevelItemCount(); ++i)
        if (ListaItens->topLevelItem(i)->text(0) == Total)
            negrito(ListaItens->topLevelItem(i));
    for (int i = 0; i < ListaApropriacao->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListaApropriacao->topLevelItem(i);
        const QString codigo = item->text(0);
        bool numero = false;
        // The total row, the rows of the shown account and code 2 are black, and every other row
        // is light grey. The flag stops a text that is not a number from matching, while "2.0"
        // still matches.
        const bool preto = codigo == Total || codigo.trimmed() == m_conta.trimmed()
                           || (codigo.toDouble(&numero) == 2 && numero);
        for (int c = 0; c < item->columnCount(); ++c)
            item->setForeground(c, preto ? QColor(Qt::black) : QColor(207, 207, 207));
        if (codigo == Total)
            negrito(item);
    }
}

TFormBalancete::TFormBalancete(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Balancete"));
    btAtualizar = new QPushButton(QStringLiteral("     Atualizar    "), this);
    btAtualizar->setToolTip(QStringLiteral("Atualizar balancete"));
    CbDepartamento = new QComboBox(this);
    CbDepartamento->setEditable(true);
    CbDepartamento->setToolTip(QStringLiteral("Insira um centro de custo departamento"));
    CbProduto = new QComboBox(this);
    CbProduto->setEditable(true);
    CbProduto->setToolTip(QStringLiteral("Insira um centro de custo de produto/projeto"));
    btAnterior = new QPushButton(QStringLiteral("<"), this);
    btAnterior->setToolTip(QStringLiteral("Mês anterior"));
    btProximo = new QPushButton(QStringLiteral(">"), this);
    btProximo->setToolTip(QStringLiteral("Próximo mês"));
    EdPeriodo = new QLineEdit(this);
    EdPeriodo->setReadOnly(true);
    // Turning off autoDefault keeps Enter pressed in an editable combo from clicking one of these
    // buttons.
    for (QPushButton *b : {btAtualizar, btAnterior, btProximo})
        b->setAutoDefault(false);
    // The columns are a hidden tipo, the account, a label, the value, and a blank last column that
    // takes up the stretch.
    Lista = novaLista(this, {QStringLiteral("tipo"), QStringLiteral("Conta"), QString(), QStringLiteral("Valor"),
                             QString()});
    Lista->setColumnHidden(0, true);

    auto *barra = new QHBoxLayout;
    barra->addWidget(btAtualizar);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("CC dept."), this));
    barra->addWidget(CbDepartamento);
    barra->addWidget(new QLabel(QStringLiteral("CC prod."), this));
    barra->addWidget(CbProduto);
    barra->addWidget(btAnterior);
    barra->addWidget(EdPeriodo);
    barra->addWidget(btProximo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(Lista);
    resize(760, 520);
    setFixedSize(size());

    connect(btAtualizar, &QPushButton::clicked, this, &TFormBalancete::carregar);
    connect(btAnterior, &QPushButton::clicked, this, [this] { mudarMes(-1); });
    connect(btProximo, &QPushButton::clicked, this, [this] { mudarMes(1); });
    connect(Lista, &QTreeWidget::itemDoubleClicked, this, &TFormBalancete::abrirApropriacao);

    try {
        TcustomDados centros;
        centros.OpenSql(QStringLiteral("SELECT * FROM CENTRO_CUSTO ORDER BY ST_ORDENACAO_CC"));
        // A non-zero FL_TIPO_CC puts a centre in the product list, and zero puts it in the
        // department list.
        for (; !centros.Eof(); centros.Next())
            (centros.AsInteger(QStringLiteral("FL_TIPO_CC")) != 0 ? CbProduto : CbDepartamento)
                ->addItem(centros.AsString(QStringLiteral("ST_DESCRICAO_CC")));
    } catch (const KxError &e) {
        // A failed load only shows the error. The dialog still opens, with one or both combos
        // partly filled or empty.
        Dialogs::error(e.message());
    }
    for (QComboBox *c : {CbDepartamento, CbProduto})
        c->setCurrentIndex(-1);
}

void TFormBalancete::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every time the dialog is shown, it resets to the current month and reloads.
    EdPeriodo->setText(Clock::today().toString(QStringLiteral("MM/yyyy")));
    carregar();
}

QDate TFormBalancete::inicioPeriodo() const
{
    // EdPeriodo holds "MM/yyyy", so prefixing "01/" makes it a full date. Any text that does not
    // parse falls back to the current month.
    const QDate mes = QDate::fromString(QStringLiteral("01/") + EdPeriodo->text(), QStringLiteral("dd/MM/yyyy"));
    if (mes.isValid())
        return mes;
    const QDate hoje = Clock::today();
    return QDate(hoje.year(), hoje.month(), 1);
}

void TFormBalancete::mudarMes(int meses)
{
    // addMonths carries the year: going back one month from month 01 gives month 12 of the year
    // before.
    EdPeriodo->setText(inicioPeriodo().addMonths(meses).toString(QStringLiteral("MM/yyyy")));
    carregar();
}

void TFormBalancete::carregar()
{
    Lista->clear();
    const QDate inicio = inicioPeriodo();
    QList<QPair<QString, QString>> valores{{QStringLiteral("DT_INICIO"), textoData(inicio)},
                                           {QStringLiteral("DT_FIM"), textoData(ultimoDia(inicio))}};
    // A typed text that is no item filters nothing.
    const auto filtro = [&valores](const char *nome, const QComboBox *lista) {
        // Only text that exactly matches an item filters the query. Blank or free text sends no
        // parameter.
        if (lista->findText(lista->currentText()) >= 0 && !lista->currentText().isEmpty())
            valores << qMakePair(QLatin1String(nome), lista->currentText().trimmed());
    };
    filtro("ST_DEPARTAMENTO", CbDepartamento);
    filtro("ST_PRODUTO", CbProduto);
    TTesourariaClass tesouraria;
    if (!balancete(tesouraria, m_usuario, valores))
        return;
    TArvorePlc arvore;
    // The query rows are accumulated into an account tree and then read back as display lines,
    // with some lines bold.
    BalanceteLinhas::acumular(tesouraria, arvore);
    for (const LinhaBalancete &l : BalanceteLinhas::linhas(arvore)) {
        auto *item = new QTreeWidgetItem(Lista, {l.tipo, l.conta, l.rotulo, l.valor, QString()});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        if (l.destaque())
            negrito(item);
    }
    alternarFundo(Lista);
    ajustarColunas(Lista);
}

void TFormBalancete::abrirApropriacao()
{
    // The first selected row whose type is not "1" or "2" opens the window modally, and the loop
    // then ends.
    for (const QTreeWidgetItem *item : Lista->selectedItems()) {
        const QString tipo = item->text(0);
        if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
            continue;
        TFormApropriacao janela(this, m_usuario);
        janela.setWindowTitle(QStringLiteral("Apropria") + QStringLiteral("ção") + QStringLiteral(" do item: ") + tipo
                              + QLatin1Char(' ') + item->text(1).trimmed());
        const QDate inicio = inicioPeriodo();
        // Column 0 of the row is passed as the account whose movements are listed, for the same
        // month as the balancete.
        janela.carregarItens(tipo, inicio, ultimoDia(inicio));
        janela.exec();
        return;
    }
}
