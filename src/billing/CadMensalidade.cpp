/*
 * Builds and drives the window that creates recurring charges for a scope of customers, or changes
 * one loaded charge. The constructor fills products, bank accounts and customer groups into combo
 * boxes whose item order matches the parallel lists m_produtos, m_contas and m_hierarquias, and
 * every later lookup relies on that shared index. One TMensalidadeClass cursor, m_mensalidades,
 * serves every query, so each loader reads its rows before the next query moves it.
 * carregarMensalidade switches to edit mode and keeps what it loaded in m_carregado and
 * m_guardada. salvar then checks both tabs in order, writes one row per customer while advancing
 * the progress bar, and closes on success.
 */
#include "CadMensalidade.h"

#include "CadSacado.h"
#include "CampoData.h"
#include "CampoMoeda.h"
#include "Clock.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "EscolhaClientes.h"
#include "KxUteis.h"
#include "LinhaBotoes.h"
#include "PrincipalUteis.h"
#include "ProdServ.h"
#include "ReDararoraraThread.h"
#include "dadosSeguranca.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item 1 of cbCobrancasDe. Once a selection is made, escopoAlterado renames that item, so the
// callers also test index 1 itself.
const QString Selecionar = QStringLiteral("Selecionar  clientes ...");
const QString AdicionarProduto = QStringLiteral("Adicionar produto/serviço...");
// Group names follow three fixed items (all customers, selection, separator), so entry k of
// m_hierarquias sits at combo index k + 3.
constexpr int PrimeiroGrupo = 3;

// Turns "MM/yyyy" into the first day of that month, so "03/2024" becomes 1 March 2024. Blank or
// malformed text gives an invalid QDate, which every caller checks.
QDate primeiroDoMes(const QString &mesAno)
{
    return QDate::fromString(QStringLiteral("01/") + mesAno.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Without a user argument, the audit entries go to usuarioGlobal.
TFormCadMensalidade::TFormCadMensalidade(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Cadastrar mensalidade"));
    // Page 0 holds customer, product and value, and page 1 holds the period. salvar switches to
    // index 1 for month errors and to index 0 for the adjustment date, so this tab order must
    // stay.
    PageControl1 = new QTabWidget(this);
    auto *geral = new QWidget;
    auto *periodicidade = new QWidget;
    PageControl1->addTab(geral, QStringLiteral("Geral"));
    PageControl1->addTab(periodicidade, QStringLiteral("Periodicidade"));

    cbCobrancasDe = new QComboBox(geral);
    cbCobrancasDe->addItems({QStringLiteral("Todos os clientes"), Selecionar, QStringLiteral("------ Grupos ------")});
    // Read-only and hidden until a scope is set; it then shows the customer's name or the picked
    // ids.
    EdCodCliente = new QLineEdit(QStringLiteral("Todos os Clientes"), geral);
    EdCodCliente->setEnabled(false);
    EdCodCliente->hide();
    CbConta = new QComboBox(geral);
    CbConta->setToolTip(QStringLiteral("Selecione uma Conta"));
    EDDtReajuste = new CampoData(geral);
    cbDescricao = new QComboBox(geral);
    cbDescricao->setToolTip(QStringLiteral("Escolha o Produto"));
    EdQuantidade = new QLineEdit(QStringLiteral("1"), geral);
    EdQuantidade->setMaxLength(5);
    // Accepts digits only, at most five. An empty field still passes the validator, and salvar
    // refuses it because ToInt must be above 0.
    EdQuantidade->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdQuantidade));
    EdValor = new CampoMoeda(geral);
    EdValor->setValor(Currency());
    EdComplemento = new QLineEdit(geral);
    EdComplemento->setMaxLength(50);
    Info = new QLabel(QStringLiteral(" "), geral);
    Info->setStyleSheet(QStringLiteral("color: red"));
    Info->setWordWrap(true);
    // the deactivated customer's notice, on both pages, with "Mais..." to its register
    const auto aviso = [this](QWidget *pagina, QLabel *&texto, QLabel *&imagem, QPushButton *&mais) {
        texto = new QLabel(pagina);
        texto->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        imagem = new QLabel(pagina);
        imagem->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
        mais = new QPushButton(QStringLiteral("Mais..."), pagina);
        mais->setAutoDefault(false);
        // The button is disabled when TFormCadSacado::aberto() is true at construction time.
        mais->setEnabled(!TFormCadSacado::aberto());
        connect(mais, &QPushButton::clicked, this, &TFormCadMensalidade::editarCliente);
        auto *linha = new QHBoxLayout;
        linha->addWidget(imagem);
        linha->addWidget(texto, 1);
        linha->addWidget(mais);
        // These stay hidden until carregarMensalidade finds a deactivation date on the loaded
        // customer.
        for (QWidget *w : std::initializer_list<QWidget *>{texto, imagem, mais})
            w->hide();
        return linha;
    };
    QLayout *avisoGeral = aviso(geral, LBDesativado, Image1, BtEditarCliente1);
    QLayout *avisoPeriodo = aviso(periodicidade, LbDesativado2, Image2, BtEditarCliente2);

    auto *formGeral = new QFormLayout(geral);
    auto *linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(cbCobrancasDe);
    linhaCliente->addWidget(EdCodCliente, 1);
    formGeral->addRow(QStringLiteral("Cobranças de:"), linhaCliente);
    formGeral->addRow(QStringLiteral("Conta bancária:"), CbConta);
    formGeral->addRow(QStringLiteral("Data de reajuste:"), EDDtReajuste);
    formGeral->addRow(QStringLiteral("Produto/serviço:"), cbDescricao);
    formGeral->addRow(QStringLiteral("Quantidade:"), EdQuantidade);
    formGeral->addRow(QStringLiteral("Valor unitário:"), EdValor);
    formGeral->addRow(QStringLiteral("Complemento:"), EdComplemento);
    formGeral->addRow(Info);
    formGeral->addRow(avisoGeral);

    ComboBox1 = new QComboBox(periodicidade);
    ComboBox1->addItems({QStringLiteral("Mensal"), QStringLiteral("Bimestral"), QStringLiteral("Trimestral"),
                         QStringLiteral("Semestral"), QStringLiteral("Anual")});
    // Month fields take only digits and slashes, up to seven characters. "<" and ">" step one
    // month through moverMes, and "X" empties the field, which salvar treats as no end month or
    // asks to start now.
    auto campoMes = [periodicidade](QLineEdit *&campo) {
        campo = new QLineEdit(periodicidade);
        campo->setMaxLength(7);
        campo->setPlaceholderText(QStringLiteral("MM/AAAA"));
        campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), campo));
        auto *linha = new QHBoxLayout;
        linha->addWidget(campo);
        for (const QString &texto : {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("X")}) {
            auto *b = new QPushButton(texto, periodicidade);
            b->setAutoDefault(false);
            b->setFixedWidth(30);
            linha->addWidget(b);
            // The field is the connection's context, so the slot lives only as long as that field.
            QObject::connect(b, &QPushButton::clicked, campo, [campo, texto] {
                if (texto == QLatin1String("X"))
                    campo->clear();
                else
                    moverMes(campo, texto == QLatin1String("<") ? -1 : 1);
            });
        }
        return linha;
    };
    auto *formPeriodo = new QFormLayout(periodicidade);
    formPeriodo->addRow(QStringLiteral("Periodicidade:"), ComboBox1);
    formPeriodo->addRow(QStringLiteral("Mês de início:"), campoMes(DtInicio));
    formPeriodo->addRow(QStringLiteral("Mês final:"), campoMes(DtFinal));
    formPeriodo->addRow(avisoPeriodo);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QStringLiteral("&Salvar"), QStringLiteral("&Cancelar"));
    BTSalvar = botoes.ok;
    BTCancelar = botoes.cancelar;
    // Enter must not save, so BTSalvar is neither default nor auto-default.
    BTSalvar->setDefault(false);
    BTSalvar->setAutoDefault(false);
    // Drops every connection from BTSalvar to this dialog that LinhaBotoes::criar may have made. A
    // click then runs only salvar, which calls accept() itself after writing.
    disconnect(BTSalvar, nullptr, this, nullptr);
    connect(BTSalvar, &QPushButton::clicked, this, &TFormCadMensalidade::salvar);
    resize(560, 380);

    carregarProdutos();
    TContaBanco contas;
    // Loads the accounts of the current company, or of company 1 when there is none. Each m_contas
    // entry keeps the same index as its CbConta item.
    contas.carregarContas(empresaGlobal ? empresaGlobal->idEmpresa() : 1, false);
    for (; !contas.Eof(); contas.Next()) {
        m_contas.append({contas.AsInteger(QStringLiteral("ID_CONTA_CB")), contas.AsString(QStringLiteral("ST_BANCO_CB")),
                         contas.AsString(QStringLiteral("ST_AGENCIABANCO_CB")), contas.AsString(QStringLiteral("ST_CONTA_CB"))});
        CbConta->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
    }
    // Each group's name goes into the combo and its hierarchy into m_hierarquias at the same
    // position, so the combo index minus PrimeiroGrupo finds the hierarchy.
    for (m_mensalidades.listarGrupos(); !m_mensalidades.Eof(); m_mensalidades.Next()) {
        cbCobrancasDe->addItem(m_mensalidades.AsString(QStringLiteral("ST_NOME_GRP")));
        m_hierarquias << m_mensalidades.AsString(QStringLiteral("ST_HIERARQUIA_GRP"));
    }
    // With no groups, the separator at index 2 is removed and only the two fixed items remain.
    if (m_hierarquias.isEmpty())
        cbCobrancasDe->removeItem(2);

    connect(cbCobrancasDe, &QComboBox::activated, this, &TFormCadMensalidade::escopoAlterado);
    connect(cbDescricao, &QComboBox::activated, this, [this](int i) {
        // The last item opens the product register modally, then reloads the list. The reload
        // resets the choice to the first product and its price.
        if (cbDescricao->itemText(i) == AdicionarProduto) {
            TFormProdServ produtos(this, m_usuario);
            produtos.exec();
            carregarProdutos();
        } else if (i >= 0 && i < m_produtos.size()) {
            EdValor->setValor(m_produtos.at(i).valor);
        }
        verificarTamanho();
    });
    connect(EdComplemento, &QLineEdit::textChanged, this, [this] {
        verificarTamanho();
        // verificarTamanho leaves Info blank in either case. The warning text therefore appears
        // only when description, a space and complement together exceed 50 characters, and a
        // product choice alone only turns the fields red.
        if (!Info->text().trimmed().isEmpty() || cbDescricao->currentText().size() + 1 + EdComplemento->text().size() > 50)
            Info->setText(QStringLiteral("Nome do produto ou serviço mais o campo complemento não pode ser superior a 50 caracteres."));
    });
}

// Rebuilds the product list from active products through the shared cursor. "Adicionar
// produto/serviço..." ends the combo at index m_produtos.size(), and salvar refuses that index as
// a product.
void TFormCadMensalidade::carregarProdutos()
{
    cbDescricao->clear();
    m_produtos.clear();
    for (m_mensalidades.listarProdutosAtivos(); !m_mensalidades.Eof(); m_mensalidades.Next()) {
        m_produtos.append({m_mensalidades.AsInteger(QStringLiteral("ID_PRODUTO_PRD")),
                           m_mensalidades.AsString(QStringLiteral("ST_DESCRICAO_PRD")),
                           m_mensalidades.AsCurrency(QStringLiteral("VL_UNITARIO_PRD"))});
        cbDescricao->addItem(m_produtos.last().descricao);
    }
    cbDescricao->addItem(AdicionarProduto);
    // When products exist, the first is chosen and its price shown. With none, only the adding
    // entry remains and the value stays as it was.
    if (!m_produtos.isEmpty()) {
        cbDescricao->setCurrentIndex(0);
        EdValor->setValor(m_produtos.first().valor);
    }
}

void TFormCadMensalidade::verificarTamanho()
{
    // The 1 counts the space between product name and complement. A 30-character name with a
    // 20-character complement gives 51, which is too long.
    const bool longo = cbDescricao->currentText().size() + 1 + EdComplemento->text().size() > 50;
    const QString cor = longo ? QStringLiteral("color: red") : QString();
    cbDescricao->setStyleSheet(cor);
    EdComplemento->setStyleSheet(cor);
    // When the length fits, Info goes back to a single space, as it was built.
    Info->setText(longo ? QString() : QStringLiteral(" "));
}

void TFormCadMensalidade::moverMes(QLineEdit *campo, int meses)
{
    // A blank field jumps to the current month without moving. Unreadable text starts from the
    // current month and then moves. A valid month moves by meses, so "12/2023" with ">" becomes
    // "01/2024".
    QDate d = primeiroDoMes(campo->text());
    if (campo->text().trimmed().isEmpty())
        d = Clock::today();
    else if (!d.isValid())
        d = Clock::today().addMonths(meses);
    else
        d = d.addMonths(meses);
    campo->setText(d.toString(QStringLiteral("MM/yyyy")));
}

void TFormCadMensalidade::definirCliente(const QString &id, const QString &nome)
{
    idCliente = id;
    nomeCliente = nome;
    EdCodCliente->setText(nome);
    EdCodCliente->show();
    cbCobrancasDe->setEnabled(false);
}

void TFormCadMensalidade::escopoAlterado(int indice)
{
    // If the picker is cancelled or returns no ids, this returns with idCliente unchanged and the
    // combo on item 1. salvar then refuses to save unless something was picked before.
    if (cbCobrancasDe->itemText(indice) == Selecionar || indice == 1) {
        QString ids, nome;
        if (EscolhaClientes::escolher(this, true, ids, nome) && !ids.isEmpty()) {
            idCliente = ids;
            cbCobrancasDe->setItemText(1, QStringLiteral("Clientes Selecionados"));
            // The ids may start with a comma, which is stripped only for display.
            EdCodCliente->setText(ids.startsWith(QLatin1Char(',')) ? ids.mid(1) : ids);
            EdCodCliente->show();
        }
        return;
    }
    // Any other item (all customers, the separator or a group) drops the chosen customers, since
    // salvar takes group members from m_hierarquias.
    idCliente.clear();
    nomeCliente.clear();
    EdCodCliente->setText(QStringLiteral("Todos os Clientes"));
    EdCodCliente->hide();
    // The separator cannot be a scope, so picking it falls back to all customers.
    if (indice == 2 && !m_hierarquias.isEmpty())
        cbCobrancasDe->setCurrentIndex(0);
}

void TFormCadMensalidade::novaMensalidade()
{
    modoEdicao = false;
    // New charges default the adjustment date to today.
    EDDtReajuste->setData(Clock::today());
}

void TFormCadMensalidade::carregarMensalidade(int id)
{
    modoEdicao = true;
    idMensalidade = QString::number(id);
    auto &m = m_mensalidades;
    m.carregarMensalidade(id);
    m_carregado.limpar();
    // With no row, the fields keep what they held, modoEdicao stays true and m_carregado is left
    // empty.
    if (m.Eof())
        return;
    // m_carregado keeps the loaded editor columns, which salvar passes to alterarMensalidade so it
    // can compare against what was loaded.
    m_carregado.ler(m, TMensalidadeClass::colunasDoEditor());
    idCliente = m.AsString(QStringLiteral("ID_CLIENTE_MENS"));
    nomeCliente = m.AsString(QStringLiteral("ST_NOME_SAC"));
    EdCodCliente->setText(nomeCliente);
    EdCodCliente->show();
    // Shown as a whole number. The stored decimal is kept in m_guardada and written back if this
    // field is left unchanged.
    EdQuantidade->setText(QString::number(KxUteis::ToInt(m.AsString(QStringLiteral("ST_QNTD_MENS")))));
    EdValor->setValor(m.AsCurrency(QStringLiteral("ST_VALOR_MENS")));
    EDDtReajuste->setData(m.AsDateTime(QStringLiteral("DT_ATUALIZACAO_MENS")).date());
    EdComplemento->setText(m.AsString(QStringLiteral("ST_COMPLEMENTO_MENS")));
    const QDate desativacao = m.AsDateTime(QStringLiteral("DT_DESATIVACAO_SAC")).date();
    // On the deactivation day itself the "será desativado em" wording shows, because only a later
    // day counts as past.
    const QString aviso = !desativacao.isValid() ? QString()
                          : (Clock::today() > desativacao ? QStringLiteral("Cliente desativado desde ")
                                                          : QStringLiteral("Cliente será desativado em "))
                                + desativacao.toString(QStringLiteral("dd/MM/yyyy"));
    for (QLabel *texto : {LBDesativado, LbDesativado2})
        texto->setText(aviso);
    for (QWidget *w : std::initializer_list<QWidget *>{LBDesativado, LbDesativado2, Image1, Image2, BtEditarCliente1,
                                                        BtEditarCliente2})
        w->setVisible(desativacao.isValid());
    const int periodo = m.AsInteger(QStringLiteral("FL_PERIODICIDADE_MENS"));
    // Stored periodicities 0 to 3 select the matching combo item. Any other value shows as the
    // last item, "Anual".
    ComboBox1->setCurrentIndex(periodo >= 0 && periodo <= 3 ? periodo : 4);
    // Only month and year are shown; the exact stored days go to m_guardada.
    DtInicio->setText(m.AsDateTime(QStringLiteral("DT_INICIO_MENS")).date().toString(QStringLiteral("MM/yyyy")));
    DtFinal->setText(m.AsDateTime(QStringLiteral("DT_FIM_MENS")).date().toString(QStringLiteral("MM/yyyy")));
    const int produto = m.AsInteger(QStringLiteral("ID_PRODUTO_PRD"));
    // A product missing from the active list finds no match and leaves the product selection as it
    // was.
    for (int i = 0; i < m_produtos.size(); ++i)
        if (m_produtos.at(i).id == produto)
            cbDescricao->setCurrentIndex(i);
    const int conta = m.AsInteger(QStringLiteral("ID_CONTA_CB"));
    // Cleared first, so an account missing from the list leaves no selection. The combo is then
    // locked, and salvar stops at the account check.
    CbConta->setCurrentIndex(-1);
    for (int i = 0; i < m_contas.size(); ++i)
        if (m_contas.at(i).id == conta)
            CbConta->setCurrentIndex(i);
    if (CbConta->currentIndex() < 0)
        CbConta->setEnabled(false);
    // The scope cannot change in edit mode.
    cbCobrancasDe->setEnabled(false);
    // Filled after the fields, so the ...Mostrado texts match exactly what the window shows.
    // salvar compares against them to decide which stored values stay.
    m_guardada = Guardada{m.AsInteger(QStringLiteral("FL_ONLINE_MENS")),
                          produto,
                          m.AsString(QStringLiteral("ST_DESCRICAO_MENS")),
                          m.AsCurrency(QStringLiteral("ST_QNTD_MENS")).toDecimalText(),
                          EdQuantidade->text(),
                          m.AsDateTime(QStringLiteral("DT_INICIO_MENS")).date(),
                          m.AsDateTime(QStringLiteral("DT_FIM_MENS")).date(),
                          DtInicio->text(),
                          DtFinal->text()};
}

void TFormCadMensalidade::editarCliente()
{
    {
        // The register is destroyed at the end of this block, before the charge is read again.
        TFormCadSacado editor(this, m_usuario);
        editor.carregarSacado(idCliente);
        // The register's own charge button is disabled while it is opened from here.
        editor.BTMensalidade->setEnabled(false);
        editor.PageControl1->setCurrentWidget(editor.TabStatus);
        editor.exec();
    }
    // what the register changed shows here; what was typed here is dropped
    carregarMensalidade(idMensalidade.toInt());
}

bool TFormCadMensalidade::salvar()
{
    // For month errors: switches to the period page, shows the message, focuses the field and
    // makes salvar return false.
    auto erroPeriodo = [this](QLineEdit *campo, const QString &texto) {
        PageControl1->setCurrentIndex(1);
        Dialogs::error(texto);
        campo->setFocus();
        return false;
    };
    if (cbCobrancasDe->currentText() == Selecionar && idCliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Selecione um cliente."));
        return false;
    }
    // Index 1 is tested too, because after a selection that item no longer reads Selecionar.
    if (cbCobrancasDe->currentIndex() == 1 && idCliente.isEmpty()) {
        Dialogs::warning(QStringLiteral("Selecione um cliente."));
        return false;
    }
    const int iProduto = cbDescricao->currentIndex();
    // Also rejects the trailing adding entry, whose index equals m_produtos.size().
    if (iProduto < 0 || iProduto >= m_produtos.size()) {
        Dialogs::warning(QStringLiteral("Selecione um produto/serviço."));
        return false;
    }
    const int iConta = CbConta->currentIndex();
    if (iConta < 0 || iConta >= m_contas.size()) {
        Dialogs::warning(QStringLiteral("Selecione uma conta bancária."));
        return false;
    }
    // A blank start month becomes the current month once confirmed. Cancelling leaves the window
    // open on the period page.
    if (DtInicio->text().trimmed().isEmpty()) {
        PageControl1->setCurrentIndex(1);
        if (Dialogs::instance().message(QStringLiteral("ReDararorara"), QStringLiteral("Iniciar a partir desse mês?"),
                                        Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
            != Dialogs::Ok) {
            DtInicio->setFocus();
            return false;
        }
        DtInicio->setText(Clock::today().toString(QStringLiteral("MM/yyyy")));
    }
    const QDate inicio = primeiroDoMes(DtInicio->text());
    QDate fim;
    if (!inicio.isValid())
        return erroPeriodo(DtInicio, QStringLiteral("Mês de início inválido."));
    if (!DtFinal->text().trimmed().isEmpty()) {
        const QDate primeiroFim = primeiroDoMes(DtFinal->text());
        if (!primeiroFim.isValid())
            return erroPeriodo(DtFinal, QStringLiteral("Mês final inválido."));
        // The end month counts up to its last day, so "02/2024" gives 29 February 2024, and the
        // same month for start and end passes the check. A blank end leaves fim invalid.
        fim = QDate(primeiroFim.year(), primeiroFim.month(), primeiroFim.daysInMonth());
        if (fim < inicio)
            return erroPeriodo(DtFinal, QStringLiteral("O mês de início não pode ser maior que o mês final."));
    }
    if (KxUteis::ToInt(EdQuantidade->text()) <= 0) {
        Dialogs::warning(QStringLiteral("Informe uma quantidade maior que \"0\"."));
        return false;
    }
    QDate reajuste = EDDtReajuste->data();
    // A blank adjustment date becomes today once confirmed; typed but unreadable text is an error.
    if (EDDtReajuste->text().trimmed().isEmpty()) {
        if (Dialogs::instance().message(QStringLiteral("ReDararorara"),
                                        QStringLiteral("Deseja adicionar a data de hoje como data de reajuste?"),
                                        Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
            != Dialogs::Ok) {
            PageControl1->setCurrentIndex(0);
            return false;
        }
        reajuste = Clock::today();
        EDDtReajuste->setData(reajuste);
    } else if (!reajuste.isValid()) {
        Dialogs::error(QStringLiteral("Data de reajuste inválida."));
        return false;
    }

    const int grupo = cbCobrancasDe->currentIndex() - PrimeiroGrupo;
    // Groups apply only to new charges, only when groups exist and a group item is chosen. Indexes
    // 0 and 1 give a negative grupo; the third group, at combo index 5, gives grupo 2.
    const bool porGrupo = !modoEdicao && !m_hierarquias.isEmpty() && grupo >= 0;
    QList<int> clientes;
    try {
        // Customers come from the group's hierarchy, else from idCliente (picked, fixed or
        // loaded), else from all active customers.
        if (porGrupo)
            clientes = m_mensalidades.clientesDoGrupo(m_hierarquias.value(grupo));
        else if (!idCliente.isEmpty())
            clientes = m_mensalidades.clientesDosIds(idCliente);
        else
            clientes = m_mensalidades.clientesAtivos();

        const Produto &produto = m_produtos.at(iProduto);
        const Conta &conta = m_contas.at(iConta);
        const int periodo = ComboBox1->currentIndex();
        const QString meses = TMensalidadeClass::mesesPorPeriodicidade(periodo, inicio.month());
        const Currency valor = EdValor->valor();
        // The progress total is the customer count. Each written row adds one, and every exit
        // resets the bar to 0.
        Principal::progresso().definirTotal(clientes.size());
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
        int feitos = 0;
        for (int cliente : clientes) {
            if (modoEdicao) {
                // what the clerk left as shown stays as stored
                const Guardada &g = m_guardada;
                const bool mesmoProduto = produto.id == g.produto;
                // A date field whose text still equals what was shown keeps the stored date with
                // its own day; an edited field uses the parsed date.
                const auto mantido = [](QLineEdit *campo, const QString &mostrado, const QDate &guardada,
                                        const QDate &lida) {
                    return campo->text() == mostrado && guardada.isValid() ? guardada : lida;
                };
                // Keeps the stored online mark. The stored description survives while the product
                // is unchanged, and an unchanged quantity keeps its stored decimal.
                const auto desfecho = m_mensalidades.alterarMensalidade(
                    idMensalidade.toInt(), cliente, conta.id, produto.id, g.online, periodo,
                    mesmoProduto ? g.descricao : produto.descricao, conta.numero, conta.agencia, conta.banco,
                    EdQuantidade->text() == g.quantidadeMostrada ? g.quantidade : EdQuantidade->text(),
                    EdComplemento->text(), valor, reajuste, mantido(DtInicio, g.inicioMostrado, g.inicio, inicio),
                    mantido(DtFinal, g.fimMostrado, g.fim, fim), meses, m_carregado);
                // Any outcome other than Gravada stops the loop, shows its message and leaves the
                // window open.
                if (desfecho != GravacaoConferida::Desfecho::Gravada) {
                    Principal::atualizarProgresso(0);
                    Principal::desenharProgresso();
                    Dialogs::warning(GravacaoConferida::mensagem(desfecho));
                    return false;
                }
                m_usuario->registrarAuditoria(QStringLiteral("Mensalidade alterada :") + idMensalidade);
            } else {
                // New rows start with online mark 0 and the product's own description.
                m_mensalidades.inserirMensalidade(cliente, conta.id, produto.id, 0, periodo, produto.descricao,
                                                  conta.numero, conta.agencia, conta.banco, EdQuantidade->text(),
                                                  EdComplemento->text(), valor, reajuste, inicio, fim, meses);
                m_usuario->registrarAuditoria(
                    (porGrupo ? QStringLiteral("Mensalidade gerada, id cliente \"")
                              : QStringLiteral("Nova Mensalidade gerada, id cliente \""))
                    + QString::number(cliente) + QStringLiteral("\", valor R$") + KxUteis::CurrencyToText(valor));
            }
            Principal::atualizarProgresso(++feitos);
            Principal::desenharProgresso();
        }
    } catch (const std::exception &e) {
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
        Dialogs::error(QString::fromUtf8(e.what()));
        return false;
    }
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    // The window closes before the count is shown. With no customers in scope, nothing is written
    // and the message reports 0.
    accept();
    // A group save reports the count twice, once as compositions and once as charges.
    if (porGrupo)
        Dialogs::information(QStringLiteral("%1 composições e %1 mensalidades cadastradas com sucesso.").arg(clientes.size()));
    else
        Dialogs::information(QStringLiteral("%1 mensalidades cadastradas com sucesso.").arg(clientes.size()));
    return true;
}
