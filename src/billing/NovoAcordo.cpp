/*
 * A six-page wizard that turns checked open charges of one customer (idSacado) into an agreement
 * paid in instalments. Page 0 lists the charges with their penalties and totals; moving on from
 * page 1 reloads them at the chosen update date and sums the checked totals into totalAcordo. Page
 * 2 edits the agreement's items, and recalcularTotal makes their sum the new totalAcordo; page 3
 * chooses the count and first due date, which gerarParcelasAcordo splits into the editable table
 * on page 4. parcelasAlteradas keeps "Finalizar" disabled while the instalments do not add up to
 * totalAcordo. finalizar assembles a TAcordoClass::NovoAcordo from all pages, calls gerarAcordo
 * and, on success, shows the last page, whose report uses the returned idAcordo.
 */
#include "NovoAcordo.h"

#include "AcoesAcordo.h"
#include "AddProdServ.h"
#include "BaixaNoBanco.h"
#include "CalendarioDaEmpresa.h"
#include "CampoData.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "Conversion.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "dadosSeguranca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Indexed 0 to 11, so ComboBox1's index plus one is the month number passed to dividir and used
// for the day limit.
const QStringList Meses = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                           QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                           QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                           QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};

// Column numbers of the charges list; loops from Cod to Total depend on this order.
enum ColunaCobranca { Marca, Cod, Vencimento, Valor, Multa, Juros, Atualizacao, Honorarios, Total };
// Column numbers of the composition list; Oculta and Complemento are hidden, and the first item's
// Complemento becomes the agreement's complemento.
enum ColunaItem { Oculta, Descricao, ValorItem, Saldo, Complemento };
// On the "Valor" cell: the issued amount as listed, unrounded (a decimal with a point).
constexpr int PapelEmitido = Qt::UserRole + 1;

// With autoDefault off, pressing Enter in a field does not click whichever button has focus.
QPushButton *botao(const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

// Bold, word-wrapped label used as the heading of each page.
QLabel *titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The leading stretch pushes the buttons to the right; widgets inserted at positions 0 and 1
// afterwards land left of the stretch.
QHBoxLayout *linhaBotoes(std::initializer_list<QPushButton *> botoes)
{
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    for (QPushButton *b : botoes)
        linha->addWidget(b);
    return linha;
}

// A key of the instalment table as a date: dd/mm/yyyy, dd/mm/yy or their compact forms.
QDate lerData(QString texto)
{
    // Tries the text as a date first, then its compact form converted to text; an invalid QDate,
    // including one from a thrown conversion, makes finalizar refuse the whole agreement.
    texto = texto.trimmed();
    if (!KxUteis::IsValidDate(texto))
        texto = KxUteis::CompactDateToText(texto);
    if (!KxUteis::IsValidDate(texto))
        return {};
    try {
        return Conversion::toDate(texto);
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

// Falls back to usuarioGlobal when no user is given; without empresaGlobal idEmpresa stays empty,
// and its toInt() later yields 0.
TFormNovoAcordo::TFormNovoAcordo(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Gerar novo acordo"));
    if (empresaGlobal)
        idEmpresa = QString::number(empresaGlobal->idEmpresa());
    auto *cabecalho = titulo(QStringLiteral("Assistente de geração de acordo"), this);
    KxWizardVCL1 = new QStackedWidget(this);

    // 0 "Cobranças"
    auto *p0 = new QWidget;
    ListView2 = new QTreeWidget(p0);
    ListView2->setRootIsDecorated(false);
    ListView2->setHeaderLabels({QString(), QStringLiteral("Cod"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                QStringLiteral("Multa"), QStringLiteral("Juros"), QStringLiteral("Atualização"),
                                QStringLiteral("Honorários"), QStringLiteral("Total")});
    ListView2->setColumnWidth(Marca, 50);
    // Date and money columns that hold longer text get 90 pixels, the rest 75.
    for (int c = Cod; c <= Total; ++c)
        ListView2->setColumnWidth(c, c == Vencimento || c == Atualizacao || c == Honorarios ? 90 : 75);
    Label17 = new QLabel(p0);
    CheckBox1 = new QCheckBox(QStringLiteral("Marcar"), p0);
    Button2 = botao(QStringLiteral("&Próximo >>"), p0);
    BtVisualizar = botao(QStringLiteral("Visualizar"), p0);
    Button5 = botao(QStringLiteral("&Confissão de divida"), p0);
    auto *v0 = new QVBoxLayout(p0);
    v0->addWidget(titulo(QStringLiteral("Marque as cobranças que farão parte do acordo."), p0));
    v0->addWidget(ListView2, 1);
    auto *total0 = new QHBoxLayout;
    total0->addWidget(CheckBox1);
    total0->addStretch();
    total0->addWidget(new QLabel(QStringLiteral("Total pendente"), p0));
    total0->addWidget(Label17);
    v0->addLayout(total0);
    // The two extra buttons are inserted before the stretch, so they sit on the left and "Próximo"
    // on the right.
    auto *botoes0 = linhaBotoes({Button2});
    botoes0->insertWidget(0, BtVisualizar);
    botoes0->insertWidget(1, Button5);
    v0->addLayout(botoes0);

    // 1 "DataAcordo"
    auto *p1 = new QWidget;
    EdDtGeracao = new CampoData(p1);
    EdDtAtualizacao = new CampoData(p1);
    BtVoltar = botao(QStringLiteral("<< &Anterior"), p1);
    btProximo = botao(QStringLiteral("&Próximo >>"), p1);
    auto *btCancelar = botao(QStringLiteral("Cancelar"), p1);
    auto *v1 = new QVBoxLayout(p1);
    v1->addWidget(titulo(QStringLiteral("Selecione as datas para o Acordo"), p1));
    auto *f1 = new QFormLayout;
    f1->addRow(QStringLiteral("Data de geração:"), EdDtGeracao);
    f1->addRow(QStringLiteral("Atualizar valores até:"), EdDtAtualizacao);
    v1->addLayout(f1);
    v1->addStretch();
    v1->addLayout(linhaBotoes({BtVoltar, btProximo, btCancelar}));

    // 2 "ComposicaoAcordo"
    auto *p2 = new QWidget;
    ListView3 = new QTreeWidget(p2);
    ListView3->setRootIsDecorated(false);
    ListView3->setHeaderLabels({QString(), QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Saldo"),
                                QStringLiteral("Complemento")});
    // Oculta and Complemento carry data only and are never shown.
    ListView3->setColumnHidden(Oculta, true);
    ListView3->setColumnHidden(Complemento, true);
    ListView3->setColumnWidth(Descricao, 260);
    cbOpcoes = new QComboBox(p2);
    cbOpcoes->addItems({QStringLiteral("1. Inserir novo"), QStringLiteral("2. Editar selecionado"),
                        QStringLiteral("3. Excluir selecionado"), QStringLiteral("Opções")});
    // Index 3 is the placeholder "Opções"; the handler returns to it after every action, so any
    // option can be chosen again.
    cbOpcoes->setCurrentIndex(3);
    Button7 = botao(QStringLiteral("<< &Anterior"), p2);
    Button6 = botao(QStringLiteral("&Próximo >>"), p2);
    auto *Button8 = botao(QStringLiteral("&Cancelar"), p2);
    auto *v2 = new QVBoxLayout(p2);
    v2->addWidget(titulo(QStringLiteral("Abaixo estão os itens a serem cobrados do cliente selecionado, você pode criar "
                                        "novos itens, editar ou excluir."),
                         p2));
    v2->addWidget(ListView3, 1);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(cbOpcoes);
    opcoes->addStretch();
    v2->addLayout(opcoes);
    v2->addLayout(linhaBotoes({Button7, Button6, Button8}));

    // 3 "NmParcelas"
    auto *p3 = new QWidget;
    auto *grupo = new QGroupBox(QStringLiteral(" Parcelas e vencimento "), p3);
    SpinEdit1 = new QSpinBox(grupo);
    // Instalment count from 1 to 9999.
    SpinEdit1->setRange(1, 9999);
    SpinEdit2 = new QSpinBox(grupo);
    // Day of the month; the upper limit is narrowed to the chosen month's length by the month
    // handler.
    SpinEdit2->setRange(1, 31);
    ComboBox1 = new QComboBox(grupo);
    ComboBox1->addItems(Meses);
    SpinEdit3 = new QSpinBox(grupo);
    SpinEdit3->setRange(1900, 3000);
    auto *f3 = new QFormLayout(grupo);
    f3->addRow(QStringLiteral("Número de parcelas"), SpinEdit1);
    f3->addRow(QStringLiteral("Dia do vencimento"), SpinEdit2);
    f3->addRow(QStringLiteral("Mês primeira parcela"), ComboBox1);
    f3->addRow(QStringLiteral("Ano"), SpinEdit3);
    Button12 = botao(QStringLiteral("<< &Anterior"), p3);
    Button11 = botao(QStringLiteral("&Próximo >>"), p3);
    auto *Button10 = botao(QStringLiteral("&Cancelar"), p3);
    auto *v3 = new QVBoxLayout(p3);
    v3->addWidget(grupo);
    v3->addStretch();
    v3->addLayout(linhaBotoes({Button12, Button11, Button10}));

    // 4 "Parcelas"
    auto *p4 = new QWidget;
    cbConta = new QComboBox(p4);
    cbFormaPgmto = new QComboBox(p4);
    Edit1 = new QLineEdit(p4);
    Edit1->setEnabled(false);
    // Column 0 holds each instalment's due date as text, column 1 its value.
    ValueListEditor1 = new QTableWidget(0, 2, p4);
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setColumnWidth(0, 160);
    lbDiferenca = new QLabel(p4);
    lbDiferenca->setStyleSheet(QStringLiteral("color: red"));
    // Shown only while the instalments' sum differs from totalAcordo.
    lbDiferenca->hide();
    auto *mais = botao(QStringLiteral("Adicionar parcela"), p4);
    auto *menos = botao(QStringLiteral("Excluir parcela"), p4);
    Button13 = botao(QStringLiteral("<< &Anterior"), p4);
    Button14 = botao(QStringLiteral("&Finalizar"), p4);
    auto *Button15 = botao(QStringLiteral("&Cancelar"), p4);
    auto *f4 = new QFormLayout;
    f4->addRow(QStringLiteral("Conta bancária"), cbConta);
    f4->addRow(QStringLiteral("Forma de pagamento"), cbFormaPgmto);
    f4->addRow(QStringLiteral("Total"), Edit1);
    auto *h4 = new QHBoxLayout;
    auto *tabela = new QVBoxLayout;
    tabela->addWidget(new QLabel(QStringLiteral("Parcelas"), p4));
    tabela->addWidget(ValueListEditor1, 1);
    auto *linhas = new QHBoxLayout;
    linhas->addWidget(mais);
    linhas->addWidget(menos);
    linhas->addStretch();
    tabela->addLayout(linhas);
    h4->addLayout(tabela, 2);
    h4->addWidget(lbDiferenca, 1, Qt::AlignTop);
    auto *v4 = new QVBoxLayout(p4);
    v4->addLayout(f4);
    v4->addLayout(h4, 1);
    v4->addLayout(linhaBotoes({Button13, Button14, Button15}));

    // 5 "FINAL"
    auto *p5 = new QWidget;
    Button17 = botao(QStringLiteral("&Fechar"), p5);
    BtTermodeAcordo = botao(QStringLiteral("Termo de Acordo"), p5);
    auto *v5 = new QVBoxLayout(p5);
    v5->addWidget(titulo(QStringLiteral("SUCESSO"), p5));
    auto *aviso = new QLabel(QStringLiteral(" A(s) parcela(s) do acordo pode(m) ser encontrada(s) junto as outras cobranças "
                                            "na janela principal do ReDararorara."),
                             p5);
    aviso->setWordWrap(true);
    v5->addWidget(aviso);
    v5->addStretch();
    v5->addLayout(linhaBotoes({BtTermodeAcordo, Button17}));

    // Pages are added in the order irPara's index expects, so the Pagina values must match this
    // order.
    for (QWidget *p : {p0, p1, p2, p3, p4, p5})
        KxWizardVCL1->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(KxWizardVCL1, 1);
    resize(820, 500);

    // the company's accounts and the payment forms
    TContaBanco contas;
    // m_contas and m_formas are kept parallel to the combos' rows, so finalizar maps a combo index
    // to its id.
    contas.carregarContas(idEmpresa.toInt(), false);
    for (; !contas.Eof(); contas.Next()) {
        cbConta->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
        m_contas << contas.AsInteger(QStringLiteral("ID_CONTA_CB"));
    }
    for (m_acordos.listarFormasPagamento(); !m_acordos.Eof(); m_acordos.Next()) {
        cbFormaPgmto->addItem(m_acordos.AsString(QStringLiteral("ST_FORMA_PAG")));
        m_formas << m_acordos.AsString(QStringLiteral("ID_FORMA_PAG"));
    }
    // Both dates start at today until page 1 is left with other values.
    dataAtualizacao = dataGeracao = Clock::today();
    EdDtGeracao->setData(Clock::today());
    EdDtAtualizacao->setData(Clock::today());

    connect(CheckBox1, &QCheckBox::toggled, this, &TFormNovoAcordo::marcarTodas);
    // The wizard does not advance past page 0 with no checked charge.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (marcadas().isEmpty())
            Dialogs::instance().message(QStringLiteral("ReDararorara"),
                                        QStringLiteral("Impossível continuar: nenhum item marcado."),
                                        Dialogs::Icon::Error, Dialogs::Ok, Dialogs::Ok);
        else
            irPara(DataAcordo);
    });
    // Prints the checked charges; with none checked it only asks the user to check one.
    connect(BtVisualizar, &QPushButton::clicked, this, [this] {
        QStringList ids;
        for (int id : marcadas())
            ids << QString::number(id);
        if (ids.isEmpty())
            Dialogs::information(QStringLiteral("Marque uma parcela para imprimir."));
        else
            AcoesAcordo::imprimir(this, ids, true);
    });
    // Builds the confession report for the checked charges of idSacado; nothing happens when none
    // is checked.
    connect(Button5, &QPushButton::clicked, this, [this] {
        QStringList ids;
        for (int id : marcadas())
            ids << QString::number(id);
        if (ids.isEmpty())
            return;
        AcoesAcordo::relatorio(this, QStringLiteral("128I"),
                               QStringLiteral("Apenas_Sacados=") + idSacado + QStringLiteral(";Posicão_Em=")
                                   + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(";C;Status_Acordo=0;Título=Confissão de Dívida; Confissão_de_Dívida=")
                                   + AcoesAcordo::texto(QStringLiteral("texto2"))
                                   + QStringLiteral(";I;Codigo_Acordo=';Data_Competência=sim;Codigo_Cobranças=,")
                                   + ids.join(QLatin1Char(',')));
    });
    // Only reachable on the last page, after finalizar has set idAcordo.
    connect(BtTermodeAcordo, &QPushButton::clicked, this, [this] {
        AcoesAcordo::relatorio(this, QStringLiteral("128C"),
                               QStringLiteral("Posicão_Em=") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(";Com_Composição=1;Termo_de_Acordo=") + AcoesAcordo::texto(QStringLiteral("texto1"))
                                   + QStringLiteral(";Confissão_de_Dívida=") + AcoesAcordo::texto(QStringLiteral("texto2"))
                                   + QStringLiteral(";Com_Um_Rel_Por_Folha=não;Status_Acordo=0;id_acordo=") + QString::number(idAcordo));
    });
    connect(BtVoltar, &QPushButton::clicked, this, [this] { irPara(Cobrancas); });
    // Leaving page 1 recomputes the charges at the new update date and throws away any composition
    // built earlier on page 2.
    connect(btProximo, &QPushButton::clicked, this, [this] {
        if (!EdDtAtualizacao->data().isValid() || !EdDtGeracao->data().isValid()) {
            Dialogs::warning(QStringLiteral("Data inválida."));
            return;
        }
        // Row positions, not ids, are remembered, and the same positions are checked again after
        // the reload.
        QList<int> posicoes;
        for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
            if (ListView2->topLevelItem(i)->checkState(Marca) == Qt::Checked)
                posicoes << i;
        dataAtualizacao = EdDtAtualizacao->data();
        carregarCobrancasAcordo();
        // Example: checked rows with totals 100,00 and 50,00 give totalAcordo 150,00, which seeds
        // the single "Acordo" item as both value and balance.
        totalAcordo = Currency();
        for (int i : posicoes)
            if (QTreeWidgetItem *item = ListView2->topLevelItem(i)) {
                item->setCheckState(Marca, Qt::Checked);
                totalAcordo += KxUteis::ToCurrency(item->text(Total));
            }
        dataGeracao = EdDtGeracao->data();
        ListView3->clear();
        auto *item = new QTreeWidgetItem(ListView3);
        item->setText(Descricao, QStringLiteral("Acordo"));
        item->setText(ValorItem, KxUteis::CurrencyToText(totalAcordo));
        item->setText(Saldo, KxUteis::CurrencyToText(totalAcordo));
        irPara(ComposicaoAcordo);
    });
    // Runs insert, edit or delete for the chosen entry, then resets the combo to its placeholder.
    connect(cbOpcoes, &QComboBox::activated, this, [this](int i) {
        if (i == 0)
            inserirItem();
        else if (i == 1)
            editarItem();
        else if (i == 2)
            excluirItem();
        cbOpcoes->setCurrentIndex(3);
    });
    connect(Button7, &QPushButton::clicked, this, [this] { irPara(DataAcordo); });
    // Proposes one month from today. Year is set before month so the month handler measures the
    // right year. Example: 31/01/2024 gives 29/02/2024, limit 29, day 29.
    connect(Button6, &QPushButton::clicked, this, [this] {
        const QDate d = Clock::today().addMonths(1);
        SpinEdit3->setValue(d.year());
        ComboBox1->setCurrentIndex(d.month() - 1);
        SpinEdit2->setValue(d.day());
        irPara(NmParcelas);
    });
    // The day limit is the length of the chosen month in the year currently in SpinEdit3; index -1
    // is ignored.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int mes) {
        if (mes >= 0)
            SpinEdit2->setMaximum(QDate(SpinEdit3->value(), mes + 1, 1).daysInMonth());
    });
    connect(Button12, &QPushButton::clicked, this, [this] { irPara(ComposicaoAcordo); });
    // Regenerates the whole instalment table from totalAcordo, replacing any edits made on page 4.
    connect(Button11, &QPushButton::clicked, this, [this] {
        if (SpinEdit1->value() <= 0) {
            Dialogs::error(QStringLiteral("Número de parcelas inválido."));
            return;
        }
        gerarParcelasAcordo();
        irPara(Parcelas);
    });
    // Any cell edit recomputes the sum and the difference warning.
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, &TFormNovoAcordo::parcelasAlteradas);
    // Adds an empty row, which counts as zero until filled.
    connect(mais, &QPushButton::clicked, this, [this] {
        ValueListEditor1->insertRow(ValueListEditor1->rowCount());
        parcelasAlteradas();
    });
    // Removes the current row, if any, then recomputes the sum.
    connect(menos, &QPushButton::clicked, this, [this] {
        if (ValueListEditor1->currentRow() >= 0)
            ValueListEditor1->removeRow(ValueListEditor1->currentRow());
        parcelasAlteradas();
    });
    connect(Button13, &QPushButton::clicked, this, [this] { irPara(NmParcelas); });
    connect(Button14, &QPushButton::clicked, this, &TFormNovoAcordo::finalizar);
    // Every cancel and close button rejects the dialog.
    for (QPushButton *fechar : {btCancelar, Button8, Button10, Button15, Button17})
        connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Pagina values are used directly as stacked-widget indices.
void TFormNovoAcordo::irPara(Pagina pagina)
{
    KxWizardVCL1->setCurrentIndex(pagina);
}

// Ids come from the Cod column of checked rows, top to bottom.
QList<int> TFormNovoAcordo::marcadas() const
{
    QList<int> ids;
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        if (ListView2->topLevelItem(i)->checkState(Marca) == Qt::Checked)
            ids << ListView2->topLevelItem(i)->text(Cod).toInt();
    return ids;
}

// Rebuilds the charges list and m_encargos for idSacado, with penalties computed at midnight of
// dataAtualizacao; every row starts unchecked.
void TFormNovoAcordo::carregarCobrancasAcordo()
{
    ListView2->clear();
    Currency pendente;
    const QDateTime referencia(dataAtualizacao, QTime(0, 0));
    QList<QPair<int, QStringList>> linhas;
    m_encargos.clear();
    for (m_acordos.listarCobrancasAbertas(idSacado.toInt()); !m_acordos.Eof(); m_acordos.Next()) {
        // Keyed by charge id; a repeated id keeps only its last row's charges.
        m_encargos[m_acordos.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"))].ler(m_acordos,
                                                                                TAcordoClass::colunasDosEncargos());
        // Holds the display due date, display value, sortable due date, unrounded issued decimal
        // and company id, in that order.
        linhas.append({m_acordos.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")),
                       {m_acordos.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date().toString(QStringLiteral("dd/MM/yy")),
                        KxUteis::CurrencyToText(m_acordos.AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))),
                        m_acordos.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date().toString(QStringLiteral("yyyyMMdd")),
                        m_acordos.AsCurrency(QStringLiteral("VL_EMITIDO_RECB")).toDecimalText(),
                        m_acordos.AsString(QStringLiteral("ID_EMPRESA_EMP"))}});
    }
    TCobranca cobrancas;
    for (const auto &[id, dados] : linhas) {
        // Each charge's penalties come back as a list read by name.
        const QStringList encargos = cobrancas.calcularEncargos(id, referencia);
        auto encargo = [&](const char *nome) { return Principal::valorDaLista(QLatin1String(nome), encargos); };
        auto *item = new QTreeWidgetItem(ListView2);
        item->setCheckState(Marca, Qt::Unchecked);
        item->setText(Cod, QString::number(id));
        item->setText(Vencimento, dados.at(0));
        item->setText(Valor, dados.at(1));
        item->setData(Valor, PapelEmitido, dados.at(3));
        item->setText(Multa, encargo("Multa"));
        item->setText(Juros, encargo("Juros"));
        item->setText(Atualizacao, encargo("Atualizacao"));
        item->setText(Honorarios, encargo("Honorarios"));
        // Example: issued 100,00 with fine 2,00, interest 1,00, correction 0,50 and fees 10,00
        // gives a total of 113,50.
        Currency total = KxUteis::ToCurrency(dados.at(1));
        for (int c : {Multa, Juros, Atualizacao, Honorarios})
            total += KxUteis::ToCurrency(item->text(c));
        item->setText(Total, KxUteis::CurrencyToText(total));
        // red once late: a due date without banking is on time until the next business day
        const QDate vencimento = QDate::fromString(dados.at(2), QStringLiteral("yyyyMMdd"));
        // A missing due date counts as late; otherwise the company's calendar decides lateness for
        // today.
        const bool vencida = !vencimento.isValid()
                             || CalendarioDaEmpresa::daEmpresa(dados.at(4).toInt())->emAtraso(vencimento, Clock::today());
        for (int c = Cod; c <= Total; ++c)
            item->setForeground(c, vencida ? QColor(Qt::red) : QColor(Qt::black));
        // The pending total covers every listed charge, checked or not.
        pendente += total;
    }
    Label17->setText(KxUteis::CurrencyToText(pendente));
}

// Sets every row's check to match the "Marcar" box.
void TFormNovoAcordo::marcarTodas(bool marcar)
{
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        ListView2->topLevelItem(i)->setCheckState(Marca, marcar ? Qt::Checked : Qt::Unchecked);
}

// Each item's balance is the running sum up to it. Example: items 100,00 and 20,00 get balances
// 100,00 and 120,00, and totalAcordo becomes 120,00.
void TFormNovoAcordo::recalcularTotal()
{
    totalAcordo = Currency();
    for (int i = 0; i < ListView3->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView3->topLevelItem(i);
        totalAcordo += KxUteis::ToCurrency(item->text(ValorItem));
        item->setText(Saldo, KxUteis::CurrencyToText(totalAcordo));
    }
}

// The item dialog writes into ListView3 itself and calls back so the total follows each change.
void TFormNovoAcordo::inserirItem()
{
    TFormAddProdServ dialogo(ListView3, m_usuario, this);
    dialogo.usarNoAcordo([this] { recalcularTotal(); });
    dialogo.exec();
}

// Recalculates again after the dialog closes unless it was rejected.
void TFormNovoAcordo::editarItem()
{
    QTreeWidgetItem *item = ListView3->currentItem();
    if (!item)
        return;
    TFormAddProdServ dialogo(ListView3, m_usuario, this);
    dialogo.usarNoAcordo([this] { recalcularTotal(); });
    dialogo.editarItemAcordo(item);
    if (dialogo.exec() != QDialog::Rejected)
        recalcularTotal();
}

// Asks first with "No" as the default; deleting the item removes it from the tree before the total
// is recomputed.
void TFormNovoAcordo::excluirItem()
{
    QTreeWidgetItem *item = ListView3->currentItem();
    if (!item)
        return;
    if (Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Deseja mesmo excluir esse item?"),
                                    Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
        != Dialogs::Yes)
        return;
    delete item;
    recalcularTotal();
}

// The blocker stops itemChanged from firing for each new cell; the one explicit call afterwards
// sets the sum and the warning.
void TFormNovoAcordo::gerarParcelasAcordo()
{
    const QList<TAcordoClass::Parcela> parcelas = TAcordoClass::dividir(totalAcordo, SpinEdit1->value(), SpinEdit2->value(),
                                                                         ComboBox1->currentIndex() + 1, SpinEdit3->value());
    const QSignalBlocker bloqueio(ValueListEditor1);
    ValueListEditor1->setRowCount(0);
    for (const auto &p : parcelas) {
        const int linha = ValueListEditor1->rowCount();
        ValueListEditor1->insertRow(linha);
        ValueListEditor1->setItem(linha, 0, new QTableWidgetItem(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        ValueListEditor1->setItem(linha, 1, new QTableWidgetItem(KxUteis::CurrencyToText(p.valor)));
    }
    parcelasAlteradas();
}

// Sums column 1, rewrites compact dates in column 0 as full text and enables "Finalizar" only when
// the sum equals totalAcordo. The blocker stops those rewrites from re-entering this method.
// Example: totalAcordo 150,00 with instalments 75,00 and 70,00 gives 145,00 and a difference of
// 5,00.
void TFormNovoAcordo::parcelasAlteradas()
{
    const QSignalBlocker bloqueio(ValueListEditor1);
    Currency soma;
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
        if (QTableWidgetItem *valor = ValueListEditor1->item(i, 1))
            soma += KxUteis::ToCurrency(valor->text());
        if (QTableWidgetItem *chave = ValueListEditor1->item(i, 0)) {
            const QString texto = chave->text().trimmed();
            if (!KxUteis::IsValidDate(texto) && KxUteis::IsValidDate(KxUteis::CompactDateToText(texto)))
                chave->setText(KxUteis::CompactDateToText(texto));
        }
    }
    Edit1->setText(KxUteis::CurrencyToText(soma));
    const bool diferente = soma != totalAcordo;
    lbDiferenca->setText(KxUteis::CurrencyToText(totalAcordo) + QStringLiteral(" = Total devido\n")
                         + KxUteis::CurrencyToText(soma) + QStringLiteral(" = Somas das parcelas\n")
                         + KxUteis::CurrencyToText(totalAcordo - soma) + QStringLiteral(" = Diferença\nVerifique !!!"));
    lbDiferenca->setVisible(diferente);
    Button14->setEnabled(!diferente);
}

// Returns false and stays on page 4 on any refusal; only a successful gerarAcordo moves to the
// last page.
bool TFormNovoAcordo::finalizar()
{
    if (cbFormaPgmto->currentIndex() < 0) {
        Dialogs::error(QStringLiteral("Selecione uma forma de pagamento."));
        cbFormaPgmto->setFocus();
        return false;
    }
    // Edit1 holds the instalments' sum; zero passes, a negative sum does not.
    if (KxUteis::ToCurrency(Edit1->text()) < Currency()) {
        Dialogs::error(QStringLiteral("Não é possível gerar acordo com valor negativo."));
        return false;
    }
    if (cbConta->currentIndex() < 0) {
        Dialogs::error(QStringLiteral("Selecione uma conta-bancária."));
        return false;
    }
    TAcordoClass::NovoAcordo acordo;
    acordo.idEmpresa = idEmpresa.toInt();
    acordo.idSacado = idSacado.toInt();
    acordo.data = dataGeracao;
    acordo.numeroParcelas = SpinEdit1->value();
    QList<QPair<Currency, QString>> itens;
    // Each composition item contributes its value and description, in list order.
    for (int i = 0; i < ListView3->topLevelItemCount(); ++i)
        itens.append({KxUteis::ToCurrency(ListView3->topLevelItem(i)->text(ValorItem)),
                      ListView3->topLevelItem(i)->text(Descricao)});
    acordo.itens = TAcordoClass::textoItens(itens);
    if (ListView3->topLevelItemCount() > 0)
        acordo.complemento = ListView3->topLevelItem(0)->text(Complemento);
    // A charge missing from m_encargos contributes a default-constructed entry.
    acordo.originais = marcadas();
    for (int id : std::as_const(acordo.originais))
        acordo.encargos << m_encargos.value(id);
    // Walks the checked rows in the same order as marcadas, so emitidos lines up with originais.
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        if (ListView2->topLevelItem(i)->checkState(Marca) == Qt::Checked)
            acordo.emitidos << KxUteis::SqlDecimalToCurrency(
                ListView2->topLevelItem(i)->data(Valor, PapelEmitido).toString());
    // Every key is read before anything is written: a key that is no date refuses
    // the whole agreement, not the instalment after the originals were replaced.
    for (int i = 0; i < ValueListEditor1->rowCount(); ++i) {
        // A missing date cell reads as empty text, which fails lerData and refuses the agreement.
        const QTableWidgetItem *chave = ValueListEditor1->item(i, 0);
        const QTableWidgetItem *valor = ValueListEditor1->item(i, 1);
        const QDate vencimento = lerData(chave ? chave->text() : QString());
        if (!vencimento.isValid()) {
            Dialogs::error(QStringLiteral("Vencimento inválido na parcela %1.").arg(i + 1));
            return false;
        }
        acordo.parcelas.append({vencimento, KxUteis::ToCurrency(valor ? valor->text() : QString())});
    }
    // Indices were checked non-negative above; QList::value returns a default value for an index
    // beyond the list.
    acordo.idConta = m_contas.value(cbConta->currentIndex());
    acordo.idFormaPagamento = m_formas.value(cbFormaPgmto->currentIndex());
    // When ResultadoJanela::ok does not accept the result, the wizard stays on page 4.
    const QStringList r = m_acordos.gerarAcordo(acordo, m_usuario);
    if (!ResultadoJanela::ok(r, ResultadoJanela::Caixa::Erro))
        return false;
    // The new agreement's id feeds "Termo de Acordo"; the comma list under "alerta" holds the
    // instalment ids, with empty parts dropped.
    idAcordo = Principal::valorDaLista(QStringLiteral("id_retorno"), r).toInt();
    idsParcelas = Principal::valorDaLista(QStringLiteral("alerta"), r).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // replaced slips the bank holds whose write-off no remittance takes to it
    if (const QString aviso = BaixaNoBanco::aviso(BaixaNoBanco::linhas(r)); !aviso.isEmpty())
        Dialogs::warning(aviso);
    // "No" prints nothing: the instalments keep the numbers they were issued with
    if (AcoesAcordo::podeImprimir()
        && Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Deseja imprimir as parcelas do acordo?"),
                                       Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No)
               == Dialogs::Yes)
        AcoesAcordo::imprimir(this, idsParcelas, true);
    // The last page offers only the agreement report and closing.
    irPara(Final);
    return true;
}
