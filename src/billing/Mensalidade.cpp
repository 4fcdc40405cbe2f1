/*
 * Lists recurring charges ("mensalidades") filtered by customer, bank account, product text, due
 * day and active state, and runs bulk actions on the checked rows. Every filter change calls
 * carregarLista, which fills TKxParams from the widgets, asks m_mensalidades for the rows, and
 * rebuilds the tree, the total and the warning label. Hidden columns keep each row's customer
 * code, status and its start and end dates as read. Deactivation and start-month changes send
 * those dates back, so a row another user changed meanwhile is counted apart instead of
 * overwritten. New, edit and readjust open other dialogs and reload the list afterwards; monthly
 * generation only reports its outcome.
 */
#include "Mensalidade.h"

#include "CadMensalidade.h"
#include "Clock.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "EscolhaClientes.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ReajusteMens.h"
#include "ResultadoJanela.h"
#include "dadosSeguranca.h"

#include <QComboBox>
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

// Order matches the header labels; Codigo, Status, Inicio and Fim are hidden but read back by the
// bulk actions.
enum Coluna { Cod, Descricao, Quantidade, ValorUnit, Reaj, Cliente, Conta, Codigo, Venc, Status, Inicio, Fim };

// Sort column per visible column index; Codigo (7) has none, and columns past Venc have no entry
// at all, so the header handler ignores clicks on them.
const char *const Ordens[] = {"ID_MENSALIDADE_MENS", "ST_DESCRICAO_MENS", "ST_QNTD_MENS", "ST_VALOR_MENS",
                              "DT_ATUALIZACAO_MENS", "SACADO.ST_NOME_SAC", "CONTA_BANCO.ST_DESCRICAO_CB", nullptr,
                              "SACADO.ST_DIAVENCIMENTO_SAC"};

// Shown as the code field's tooltip only while the field is empty.
const QString DicaCodigo = QStringLiteral("Digite o código do cliente e pressione enter ou Selecione no ... ao lado.");

int idEmpresa()
{
    // Without a current company, the accounts of company 1 are listed.
    return empresaGlobal ? empresaGlobal->idEmpresa() : 1;
}

} // namespace

TFormMensalidade::TFormMensalidade(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Mensalidades"));
    // One ascending/descending flag per column; the header handler only uses indices 0 to 8.
    for (int i = 0; i < 10; ++i)
        crescente << true;

    auto *menus = new QMenuBar(this);
    QMenu *mensalidades = menus->addMenu(QStringLiteral("Mensalidades"));
    ReajustarMensalidades = mensalidades->addAction(QStringLiteral("Reajustar mensalidades"));
    GerarCobrancas = mensalidades->addAction(QStringLiteral("Gerar cobranças do mês"));
    MostrarInativas = mensalidades->addAction(QStringLiteral("Mostrar inativas"));
    MostrarInativas->setCheckable(true);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    MarcarTodas = marcar->addAction(QStringLiteral("Marcar todas"));
    MarcarTodas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    DesmarcarTodas = marcar->addAction(QStringLiteral("Desmarcar todas"));
    DesmarcarTodas->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    Desativar = marcar->addAction(QStringLiteral("Desativar"));
    Desativar->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    AlterarInicio = marcar->addAction(QStringLiteral("Alterar mês de início das marcadas"));
    addActions({MarcarTodas, DesmarcarTodas, Desativar});

    BTNovo = new QPushButton(QStringLiteral("Nova"), this);
    BTEditar = new QPushButton(QStringLiteral("Editar"), this);
    // Editar stays off until a row becomes current, and each reload turns it off again.
    BTEditar->setEnabled(false);
    ToolButton7 = new QPushButton(QStringLiteral("Desativar"), this);
    BTGerar = new QPushButton(QStringLiteral("Gerar cobranças do mês"), this);
    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    EdCodCliente = new QLineEdit(this);
    EdCodCliente->setPlaceholderText(QStringLiteral("Código do cliente"));
    EdCodCliente->setToolTip(DicaCodigo);
    BTSelSacado = new QPushButton(QStringLiteral("..."), this);
    Button1 = new QPushButton(QStringLiteral("X"), this);
    // Turning off autoDefault keeps Enter in the code field from pressing a button in this dialog;
    // it reaches returnPressed instead.
    for (QPushButton *b : {BTNovo, BTEditar, ToolButton7, BTGerar, BTFechar, BTSelSacado, Button1})
        b->setAutoDefault(false);
    BTSelSacado->setFixedWidth(30);
    Button1->setFixedWidth(30);
    CbConta = new QComboBox(this);
    EdProduto = new QLineEdit(this);
    CbVencimento = new QComboBox(this);
    // Index 0 means all due days, index 1 customers without a due day (day 0), and index n from 2
    // to 32 means day n-1.
    CbVencimento->addItems({QStringLiteral("Todos os vencimentos"), QStringLiteral("Sem vencimento")});
    for (int d = 1; d <= 31; ++d)
        CbVencimento->addItem(QStringLiteral("Vencimento dia ") + QString::number(d));

    ListViewMensalidades = new QTreeWidget(this);
    ListViewMensalidades->setRootIsDecorated(false);
    ListViewMensalidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewMensalidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewMensalidades->setToolTip(QStringLiteral("selecione para editar a mensalidade."));
    ListViewMensalidades->setHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                                           QStringLiteral("Valor unit."), QStringLiteral("Reaj."), QStringLiteral("Cliente"),
                                           QStringLiteral("Conta"), QString(), QStringLiteral("Venc."), QString(), QString(),
                                           QString()});
    for (int c : {Codigo, Status, Inicio, Fim})
        ListViewMensalidades->setColumnHidden(c, true);
    ListViewMensalidades->setColumnWidth(Cod, 70);
    ListViewMensalidades->setColumnWidth(Descricao, 200);
    ListViewMensalidades->setColumnWidth(Cliente, 200);
    // Clickable sections drive the server-side sort below.
    ListViewMensalidades->header()->setSectionsClickable(true);

    LabelErro = new QLabel(this);
    LabelErro->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    LabelErro->hide();
    StatusBar1 = new QLabel(this);

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {BTNovo, BTEditar, ToolButton7, BTGerar})
        barra->addWidget(b);
    barra->addStretch();
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    filtros->addWidget(EdCodCliente, 2);
    filtros->addWidget(BTSelSacado);
    filtros->addWidget(Button1);
    filtros->addWidget(new QLabel(QStringLiteral("Conta:"), this));
    filtros->addWidget(CbConta, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Produto:"), this));
    filtros->addWidget(EdProduto, 1);
    filtros->addWidget(CbVencimento);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(StatusBar1, 1);
    rodape->addWidget(BTFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(barra);
    layout->addLayout(filtros);
    layout->addWidget(ListViewMensalidades, 1);
    layout->addWidget(LabelErro);
    layout->addLayout(rodape);
    resize(980, 560);

    connect(BTNovo, &QPushButton::clicked, this, &TFormMensalidade::novaMensalidade);
    connect(BTEditar, &QPushButton::clicked, this, &TFormMensalidade::editarMensalidade);
    connect(ToolButton7, &QPushButton::clicked, this, &TFormMensalidade::desativarMarcadas);
    connect(Desativar, &QAction::triggered, this, &TFormMensalidade::desativarMarcadas);
    connect(BTGerar, &QPushButton::clicked, this, &TFormMensalidade::gerarCobrancas);
    connect(GerarCobrancas, &QAction::triggered, this, &TFormMensalidade::gerarCobrancas);
    connect(BTFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTSelSacado, &QPushButton::clicked, this, &TFormMensalidade::selecionarCliente);
    // The "X" button drops the customer filter and reloads.
    connect(Button1, &QPushButton::clicked, this, [this] {
        definirCliente(QString(), QString());
        carregarLista();
    });
    connect(EdCodCliente, &QLineEdit::returnPressed, this, &TFormMensalidade::codigoDigitado);
    // Each filter change reloads at once; the product field reloads on every keystroke.
    connect(CbConta, &QComboBox::currentIndexChanged, this, [this] { carregarLista(); });
    connect(CbVencimento, &QComboBox::currentIndexChanged, this, [this] { carregarLista(); });
    connect(EdProduto, &QLineEdit::textChanged, this, [this] { carregarLista(); });
    connect(MostrarInativas, &QAction::toggled, this, [this] { carregarLista(); });
    connect(ReajustarMensalidades, &QAction::triggered, this, &TFormMensalidade::reajustar);
    connect(MarcarTodas, &QAction::triggered, this, [this] { marcarTodas(true); });
    connect(DesmarcarTodas, &QAction::triggered, this, [this] { marcarTodas(false); });
    connect(AlterarInicio, &QAction::triggered, this, &TFormMensalidade::alterarInicioMarcadas);
    connect(ListViewMensalidades, &QTreeWidget::itemSelectionChanged, this,
            [this] { BTEditar->setEnabled(ListViewMensalidades->currentItem() != nullptr); });
    // A double click leaves the row checked as well as opening it for editing.
    connect(ListViewMensalidades, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        item->setCheckState(0, Qt::Checked);
        editarMensalidade();
    });
    // a right click on "Cliente" orders by the customer's id
    ListViewMensalidades->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // ID_CLIENTE_MENS is always sent ascending and does not touch the per-column flags.
    connect(ListViewMensalidades->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &ponto) {
        if (ListViewMensalidades->header()->logicalIndexAt(ponto) == Cliente)
            carregarLista(QStringLiteral("ID_CLIENTE_MENS"));
    });
    EdCodCliente->installEventFilter(this);
    connect(EdCodCliente, &QLineEdit::textChanged, this, [this](const QString &texto) {
        EdCodCliente->setToolTip(texto.isEmpty() ? DicaCodigo : QString());
    });
    connect(ListViewMensalidades->header(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Clicks outside 0 to 8, or on a column with no sort field, do nothing.
        if (coluna < 0 || coluna > 8 || !Ordens[coluna])
            return;
        // the first click sorts ascending, the next descending
        const bool ascendente = crescente[coluna];
        crescente[coluna] = !ascendente;
        // For example, a first click on Descrição sends "ST_DESCRICAO_MENS", the second
        // "ST_DESCRICAO_MENS DESC", the third ascending again; each column keeps its own flag.
        carregarLista(QLatin1String(Ordens[coluna]) + (ascendente ? QString() : QStringLiteral(" DESC")));
    });

    // Blocked so that filling the combo, which moves its index from -1 to 0, does not reload the
    // list before the window is shown.
    CbConta->blockSignals(true);
    CbConta->addItem(QStringLiteral("Todas"));
    TContaBanco contas;
    contas.carregarContas(idEmpresa(), false);
    for (; !contas.Eof(); contas.Next()) {
        CbConta->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
        // idsContas runs parallel to the combo after "Todas": combo index i maps to
        // idsContas[i-1].
        idsContas << contas.AsInteger(QStringLiteral("ID_CONTA_CB"));
    }
    CbConta->blockSignals(false);
}

void TFormMensalidade::showEvent(QShowEvent *event)
{
    // The list is loaded on every show, after the base class has shown the window.
    QDialog::showEvent(event);
    carregarLista();
}

// The field shows the customer's name, not the code; empty values remove the customer filter.
void TFormMensalidade::definirCliente(const QString &id, const QString &nome)
{
    idCliente = id;
    nomeCliente = nome;
    EdCodCliente->setText(nome);
}

bool TFormMensalidade::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != EdCodCliente)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        // A click empties the field for typing a code; the chosen customer stays in idCliente
        // until a key is typed.
        EdCodCliente->clear();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes put the chosen customer's name back, undoing the click's clearing.
        if (!idCliente.isEmpty())
            EdCodCliente->setText(nomeCliente);
        break;
    case QEvent::KeyPress: {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // Enter is left to returnPressed, and keys with no text, such as arrows, pass through
        // untouched.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || texto.isEmpty())
            break;
        // typing a code drops the customer chosen before
        if (!idCliente.isEmpty()) {
            definirCliente(QString(), QString());
            // Reloads only when rows are shown, so they stop being limited to the dropped
            // customer.
            if (ListViewMensalidades->topLevelItemCount() > 0)
                carregarLista();
        }
        // Backspace is tested by key because its text is not empty; any other non-digit key is
        // consumed after the message, so the field holds digits only.
        if (tecla->key() != Qt::Key_Backspace && !texto.at(0).isDigit()) {
            Dialogs::information(QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão "
                                                "ao lado caso queira fazer outro tipo de pesquisa."));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormMensalidade::codigoDigitado()
{
    QString id, nome;
    // An empty field leaves filter and list as they are.
    if (EdCodCliente->text().trimmed().isEmpty())
        return;
    // An unknown code just clears the field; the earlier customer was already dropped when typing
    // began.
    if (EscolhaClientes::porCodigo(EdCodCliente->text(), id, nome)) {
        definirCliente(id, nome);
        carregarLista();
    } else {
        EdCodCliente->clear();
    }
}

void TFormMensalidade::selecionarCliente()
{
    BTEditar->setEnabled(false);
    QString id, nome;
    // A cancelled choice keeps the previous customer, but the list is reloaded either way.
    if (EscolhaClientes::escolher(this, false, id, nome))
        definirCliente(id, nome);
    carregarLista();
}

void TFormMensalidade::carregarLista(const QString &ordem)
{
    BTEditar->setEnabled(false);
    ListViewMensalidades->clear();
    // Starts from the listing parameters for this user; each filter is added only when it is
    // active.
    TKxParams params = m_mensalidades.listarMensalidadesGp(m_usuario);
    if (!idCliente.isEmpty())
        params.SetParam(QStringLiteral("ID_CLIENTE_MENS"), idCliente);
    if (CbConta->currentIndex() > 0)
        params.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(idsContas.value(CbConta->currentIndex() - 1)));
    params.SetParam(QStringLiteral("MOSTRAR_INATIVOS"), MostrarInativas->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!EdProduto->text().isEmpty())
        params.SetParam(QStringLiteral("PRODUTO"), EdProduto->text());
    const int dia = CbVencimento->currentIndex();
    // For example, "Sem vencimento" (index 1) sends 0, and "Vencimento dia 4" (index 5) sends 4.
    if (dia == 1)
        params.SetParam(QStringLiteral("DIA_VENCIMENTO"), QStringLiteral("0"));
    else if (dia > 1)
        params.SetParam(QStringLiteral("DIA_VENCIMENTO"), QString::number(dia - 1));
    params.SetParam(QStringLiteral("ORDENACAO"), ordem);
    // When the listing fails, the tree stays cleared, while the status line and warning label keep
    // their earlier contents.
    if (!ResultadoJanela::ok(m_mensalidades.listarMensalidades(params)))
        return;

    const QDate hoje = Clock::today();
    bool semDia = false;
    Currency total;
    int linhas = 0;
    for (; !m_mensalidades.Eof(); m_mensalidades.Next(), ++linhas) {
        auto &m = m_mensalidades;
        auto *item = new QTreeWidgetItem(ListViewMensalidades);
        item->setCheckState(0, Qt::Unchecked);
        const Currency valor = m.AsCurrency(QStringLiteral("ST_VALOR_MENS"));
        const int quantidade = KxUteis::ToInt(m.AsString(QStringLiteral("ST_QNTD_MENS")));
        // The customer's sync code is preferred, with the customer id as fallback; it goes to the
        // hidden Codigo column and later to ID_SACADO_SAC.
        QString codigo = m.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
        if (codigo.isEmpty())
            codigo = m.AsString(QStringLiteral("ID_CLIENTE_MENS"));
        const QDate fim = m.AsDateTime(QStringLiteral("DT_FIM_MENS")).date();
        const QDate desativacao = m.AsDateTime(QStringLiteral("DT_DESATIVACAO_SAC")).date();
        // Inactive only from the day after the end date or the customer's deactivation date; a
        // missing date does not count.
        const bool inativa = (fim.isValid() && hoje > fim) || (desativacao.isValid() && hoje > desativacao);
        const int diaVenc = m.AsInteger(QStringLiteral("ST_DIAVENCIMENTO_SAC"));
        item->setText(Cod, m.AsString(QStringLiteral("ID_MENSALIDADE_MENS")));
        item->setText(Descricao, m.AsString(QStringLiteral("ST_DESCRICAO_MENS")));
        item->setText(Quantidade, QString::number(quantidade));
        item->setText(ValorUnit, KxUteis::CurrencyToText(valor));
        item->setText(Reaj, m.AsDateTime(QStringLiteral("DT_ATUALIZACAO_MENS")).date().toString(QStringLiteral("dd/MM/yy")));
        item->setText(Cliente, m.AsString(QStringLiteral("ST_NOME_SAC")));
        item->setText(Conta, m.AsString(QStringLiteral("ST_DESCRICAO_CB")));
        item->setText(Codigo, codigo);
        item->setText(Venc, QString::number(diaVenc));
        item->setText(Status, inativa ? QStringLiteral("Inativa") : QStringLiteral("Ativa"));
        // Start and end use dd/MM/yyyy because datasLidas and the date checks parse them back in
        // that format.
        item->setText(Inicio, m.AsDateTime(QStringLiteral("DT_INICIO_MENS")).date().toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(Fim, fim.toString(QStringLiteral("dd/MM/yyyy")));
        // Gray takes precedence over red for an inactive charge of a customer without a due day;
        // only the visible columns up to Venc are coloured.
        const QColor cor = inativa ? QColor(128, 128, 128) : diaVenc == 0 ? QColor(Qt::red) : QColor(Qt::black);
        for (int c = 0; c <= Venc; ++c)
            item->setForeground(c, cor);
        semDia = semDia || diaVenc == 0;
        // Inactive rows count too. For example, 2 × 50,00 plus 1 × 30,00 gives 130,00.
        total += valor * static_cast<long double>(quantidade);
    }
    if (semDia) {
        ListViewMensalidades->setToolTip(
            QStringLiteral("As mensalidades em vermelho são de clientes\r\n que não possuem dia de vencimento."));
        LabelErro->setText(QStringLiteral("As mensalidades em vermelho são de clientes\r\n  que não possuem dia de vencimento."));
    }
    // The label shows only while some listed customer lacks a due day.
    LabelErro->setVisible(semDia);
    // For example "3 itens, R$ 130,00".
    StatusBar1->setText(QString::number(linhas) + QStringLiteral(" itens, R$ ") + KxUteis::CurrencyToText(total));
}

void TFormMensalidade::marcarTodas(bool marcar)
{
    for (int i = 0; i < ListViewMensalidades->topLevelItemCount(); ++i)
        ListViewMensalidades->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

// The customer under the filter is preset in the new charge; when valida fails, no editor opens,
// but the list is reloaded in every case.
void TFormMensalidade::novaMensalidade()
{
    TFormCadMensalidade editor(this, m_usuario);
    if (editor.valida()) {
        if (!idCliente.isEmpty())
            editor.definirCliente(idCliente, nomeCliente);
        editor.novaMensalidade();
        editor.exec();
    }
    carregarLista();
}

void TFormMensalidade::editarMensalidade()
{
    QTreeWidgetItem *item = ListViewMensalidades->currentItem();
    if (!item)
        return;
    TFormCadMensalidade editor(this, m_usuario);
    if (editor.valida()) {
        editor.carregarMensalidade(item->text(Cod).toInt());
        editor.exec();
    }
    carregarLista();
}

void TFormMensalidade::desativarMarcadas()
{
    // The question defaults to No; cancelling the month picker also stops before anything is
    // written.
    if (Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Deseja desativar as marcadas?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    const std::optional<QDate> mes = Dialogs::instance().month(QStringLiteral("Mês de encerramento"), Clock::today());
    if (!mes)
        return;
    // Last day of the chosen month, for example February 2024 gives 29/02/2024.
    const QDate fim(mes->year(), mes->month(), QDate(mes->year(), mes->month(), 1).daysInMonth());
    int feitas = 0, falhas = 0, alteradas = 0;
    const int linhas = ListViewMensalidades->topLevelItemCount();
    // Progress runs over all rows, checked or not, and is reset to 0 at the end.
    Principal::progresso().definirTotal(linhas);
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    try {
        for (int i = 0; i < linhas; ++i) {
            Principal::atualizarProgresso(i + 1);
            Principal::desenharProgresso();
            QTreeWidgetItem *item = ListViewMensalidades->topLevelItem(i);
            if (item->checkState(0) != Qt::Checked)
                continue;
            const QDate inicio = QDate::fromString(item->text(Inicio), QStringLiteral("dd/MM/yyyy"));
            // without a start date there is nothing the end could come before
            if (inicio.isValid() && inicio > fim) {
                ++falhas;
                continue;
            }
            // written only over the dates this list read: another clerk's end or start stays
            if (m_mensalidades.encerrarMensalidade(item->text(Cod).toInt(), fim, m_usuario, datasLidas(item))
                == GravacaoConferida::Desfecho::Gravada)
                ++feitas;
            else
                ++alteradas;
        }
    } catch (const std::exception &e) {
        // An exception ends the loop; the charges counted so far still appear in the summary.
        Dialogs::error(QString::fromUtf8(e.what()));
    }
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    QString texto = QString::number(feitas) + QStringLiteral(" mensalidades desativadas.");
    if (falhas)
        texto += QStringLiteral("\r\n") + QString::number(falhas)
                 + QStringLiteral(" falharam porque a data inicial da mensalidade é superior a data escolhida.");
    if (alteradas)
        texto += QStringLiteral("\r\n") + textoAlteradas(alteradas);
    Dialogs::information(texto);
    carregarLista();
}

void TFormMensalidade::alterarInicioMarcadas()
{
    const std::optional<QDate> mes = Dialogs::instance().month(QStringLiteral("Mês de início"), Clock::today());
    if (!mes)
        return;
    // The new start is always the first day of the chosen month.
    const QDate inicio(mes->year(), mes->month(), 1);
    int feitas = 0, falhas = 0, alteradas = 0;
    for (int i = 0; i < ListViewMensalidades->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewMensalidades->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const QDate fim = QDate::fromString(item->text(Fim), QStringLiteral("dd/MM/yyyy"));
        // An end on or before the new start fails. For example, an end of 31/05 with June chosen
        // (01/06) fails, while May (01/05) passes.
        if (fim.isValid() && fim <= inicio) {
            ++falhas;
            continue;
        }
        TKxParams params = m_mensalidades.alterarInicioMensalidadeGp(m_usuario);
        params.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), item->text(Cod));
        params.SetParam(QStringLiteral("DT_INICIO_MENS"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
        params.SetParam(QStringLiteral("ID_SACADO_SAC"), item->text(Codigo));
        // Sends the checked parameters together with the dates this row was read with, so a row
        // changed meanwhile comes back with ErroAlteradaDesdeALista.
        const QStringList r = m_mensalidades.alterarInicioMensalidade(params.CheckParams(), datasLidas(item));
        if (Principal::valorDaLista(QStringLiteral("id_erro"), r)
            == QString::number(TMensalidadeClass::ErroAlteradaDesdeALista)) {
            ++alteradas;
            continue;
        }
        // Any other error shows its box and stops: rows already changed stay changed, and no
        // summary or reload follows.
        if (!ResultadoJanela::executar([&] { return r; }, ResultadoJanela::Caixa::Erro))
            return;
        ++feitas;
    }
    const QString falhou = QString::number(falhas)
                           + QStringLiteral(" mensalidade(s) falharam porque o mês final é inferior ao mês escolhido.");
    QStringList partes;
    if (feitas)
        partes << QString::number(feitas) + QStringLiteral(" mensalidade(s) alteradas com sucesso.");
    if (falhas)
        partes << falhou;
    if (alteradas)
        partes << textoAlteradas(alteradas);
    // An empty summary means no row was checked, since every checked row lands in one of the three
    // counts.
    if (partes.isEmpty())
        Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Nenhuma mensalidade marcada."),
                                    Dialogs::Icon::None, Dialogs::Ok, Dialogs::Ok);
    else
        Dialogs::warning(partes.join(QStringLiteral("\r\n")));
    // the list shows the dates as now stored, so the next action compares with them
    if (feitas || alteradas)
        carregarLista();
}

// Parsed from the hidden columns; an empty date text gives an invalid QDate.
ValoresCarregados TFormMensalidade::datasLidas(const QTreeWidgetItem *item)
{
    return TMensalidadeClass::datasLidas(QDate::fromString(item->text(Inicio), QStringLiteral("dd/MM/yyyy")),
                                         QDate::fromString(item->text(Fim), QStringLiteral("dd/MM/yyyy")));
}

QString TFormMensalidade::textoAlteradas(int alteradas)
{
    return QString::number(alteradas)
           + QStringLiteral(" mensalidade(s) não foram alteradas porque outro usuário mudou a data de início ou de "
                            "encerramento depois que a lista foi carregada. Confira-as na lista atualizada.");
}

// Reloads after the dialog however it was closed.
void TFormMensalidade::reajustar()
{
    TFormReajusteMens reajuste(this, m_usuario);
    reajuste.exec();
    carregarLista();
}

void TFormMensalidade::gerarCobrancas()
{
    const std::optional<QDate> mes = Dialogs::instance().month(QStringLiteral("Gerar cobranças do mês"), Clock::today());
    if (!mes)
        return;
    // The busy state is on only for the generation call itself.
    Dialogs::instance().setBusy(true);
    const TMensalidadeClass::ResultadoGeracao r = m_mensalidades.gerarCobrancasDoMes(*mes, m_usuario);
    Dialogs::instance().setBusy(false);
    // For example "4 cobranças geradas com 6 mensalidades.", followed by lines for charges already
    // generated, notices, credit settlements and errors.
    QString texto = QStringLiteral("%1 cobranças geradas com %2 mensalidades.").arg(r.cobrancas).arg(r.composicoes);
    if (r.jaGeradas)
        texto += QStringLiteral("\r\n%1 mensalidades já haviam sido geradas neste mês.").arg(r.jaGeradas);
    if (!r.avisos.isEmpty())
        texto += QStringLiteral("\r\n") + r.avisos.join(QStringLiteral("\r\n"));
    if (!r.liquidadasPeloCredito.isEmpty())
        texto += QStringLiteral("\r\n") + r.liquidadasPeloCredito.join(QStringLiteral("\r\n"));
    // Any error turns the summary into a warning box.
    if (!r.erros.isEmpty()) {
        texto += QStringLiteral("\r\n") + r.erros.join(QStringLiteral("\r\n"));
        Dialogs::warning(texto);
    } else {
        Dialogs::information(texto);
    }
}
