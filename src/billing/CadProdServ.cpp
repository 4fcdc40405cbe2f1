/*
 * Runs a dialog that registers one product or service: name, unit value, the account, the
 * cost-centre shares of two kinds and, for products, the tax fields. The constructor builds the
 * widgets, fills both centre lists and prefills the account; the caller then calls novoProduto or
 * carregarProduto to pick insert or edit mode. The shares live in rateioProd and rateioDep. A
 * plain combo choice (centroAlterado), a load (mostrarRateio) or the apportionment editor
 * (carregarMovRateio) rewrites them. salvar turns them and the fields into indexed parameters
 * through preencherParametros and accepts the dialog only when the insert or edit succeeds.
 */
#include "CadProdServ.h"

#include "CampoMoeda.h"
#include "CobrancaClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "LinhaBotoes.h"
#include "MovRateio.h"
#include "PlanilhaClass.h"
#include "PlanoContasClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelCentroCusto.h"
#include "SelPlanoContas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

// Text of the placeholder combo item that stands for several shares. centroAlterado ignores it, so
// picking it never collapses the shares to one.
const QString TFormCadProdServ::MaisDeUmItem = QStringLiteral("Mais de um item selecionado.");

TFormCadProdServ::TFormCadProdServ(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Produtos"));
    const auto texto = [this](int tamanho) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(tamanho);
        return e;
    };
    // A size of zero leaves the currency field's own maximum length untouched.
    const auto campoMoeda = [this](int tamanho) {
        auto *e = new CampoMoeda(this);
        if (tamanho)
            e->setMaxLength(tamanho);
        return e;
    };
    EdNome = texto(1000);
    EDValorUni = campoMoeda(0);
    EdConta = texto(15);
    EdDescricao = new QLineEdit(this);
    EdDescricao->setEnabled(false);
    BtSelConta = new QPushButton(QStringLiteral("..."), this);
    CbCCProdProj = new QComboBox(this);
    CbCCDepartamento = new QComboBox(this);

    Panel3 = new QGroupBox(QStringLiteral("Somente para produtos"), this);
    EDUnidade = texto(10);
    EDAliqICMS = campoMoeda(0);
    EDBaseICMS = campoMoeda(0);
    EDCLFiscal = texto(10);
    EDAliqIPI = campoMoeda(0);
    EDSitTrib = texto(10);
    // The three tax rates start at a default-constructed Currency, so a new product has a value in
    // each before anything is typed.
    for (CampoMoeda *e : {EDAliqICMS, EDBaseICMS, EDAliqIPI})
        e->setValor(Currency());
    cbxInsideICMS = new QCheckBox(QStringLiteral("adic. tx. ICMS sobre IPI"), Panel3);
    auto *impostos = new QFormLayout(Panel3);
    impostos->addRow(QStringLiteral("Unidade:"), EDUnidade);
    impostos->addRow(QStringLiteral("Alíq. ICMS: %"), EDAliqICMS);
    impostos->addRow(QStringLiteral("Base ICMS: %"), EDBaseICMS);
    impostos->addRow(QStringLiteral("CL. Fiscal:"), EDCLFiscal);
    impostos->addRow(QStringLiteral("Alíq. IPI: %"), EDAliqIPI);
    impostos->addRow(QStringLiteral("Sit. Trib.:"), EDSitTrib);
    impostos->addRow(cbxInsideICMS);

    // Without this, the "..." button becomes the dialog's default button when it takes focus, and
    // Enter would open the account picker instead of saving.
    BtSelConta->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome"), EdNome);
    form->addRow(QStringLiteral("Valor unitário"), EDValorUni);
    auto *conta = new QHBoxLayout;
    conta->addWidget(EdConta, 1);
    conta->addWidget(BtSelConta);
    form->addRow(QStringLiteral("Conta (categoria)*"), conta);
    form->addRow(QStringLiteral("Descrição da Conta"), EdDescricao);
    BtCCProdProj = new QPushButton(QStringLiteral("+"), this);
    BtCCDepartamento = new QPushButton(QStringLiteral("+"), this);
    for (QPushButton *b : {BtCCProdProj, BtCCDepartamento}) {
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }
    // Pairs each centre combo with its "+" button on one form row, the product/project kind first
    // and then the department kind.
    for (auto [combo, botao, rotulo] : {std::tuple{CbCCProdProj, BtCCProdProj, "CC Produto/Projeto"},
                                        std::tuple{CbCCDepartamento, BtCCDepartamento, "CC Departamento"}}) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(combo, 1);
        linha->addWidget(botao);
        form->addRow(QLatin1String(rotulo), linha);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Panel3);
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { salvar(); });
    Button1 = botoes.ok;
    Button2 = botoes.cancelar;

    // The lists are filled before the connects below, so loading them does not touch the shares.
    // novoProduto or carregarProduto sets the shares afterwards.
    TFormSelCentroCusto centros(this, m_usuario);
    centros.carregarCentrosCusto(CbCCProdProj, 1);
    centros.carregarCentrosCusto(CbCCDepartamento, 0);

    // Any change to the account text, typed or set by code, refreshes the read-only description.
    connect(EdConta, &QLineEdit::textChanged, this, &TFormCadProdServ::contaAlterada);
    // The picker is opened with -1. If it is cancelled, the account stays as it was. Setting
    // EdConta already triggers contaAlterada, and the picker's own description then overwrites
    // that lookup.
    connect(BtSelConta, &QPushButton::clicked, this, [this] {
        TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
        if (!seletor.selecionarConta(-1))
            return;
        EdConta->setText(seletor.contaSelecionada);
        EdDescricao->setText(seletor.descricaoSelecionada);
    });
    // A combo choice made after construction replaces every share of that kind with the chosen
    // centre at 100 %.
    connect(CbCCProdProj, &QComboBox::currentIndexChanged, this, [this] { centroAlterado(CbCCProdProj, rateioProd); });
    connect(CbCCDepartamento, &QComboBox::currentIndexChanged, this,
            [this] { centroAlterado(CbCCDepartamento, rateioDep); });

    connect(BtCCProdProj, &QPushButton::clicked, this, [this] { carregarMovRateio(1); });
    connect(BtCCDepartamento, &QPushButton::clicked, this, [this] { carregarMovRateio(0); });
    // The apportionment editor is created once and kept for the life of this dialog.
    // carregarMovRateio repeats the check before using it.
    if (!FormMovRateio)
        FormMovRateio = new TFormMovRateio(this, m_usuario);

    // Reads the company's "produto.sem.composicao" setting and uses its "Conf" value as the
    // starting account. carregarProduto overwrites it when editing.
    TEmpresa empresa;
    TKxParams p = empresa.lerConfiguracaoGp(m_usuario);
    p.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("produto.sem.composicao"));
    EdConta->setText(Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(p)));
}

void TFormCadProdServ::novoProduto()
{
    editandoProduto = false;
    idProduto.clear();
    // Both combos were filled while unconnected, so each kind's shares are set here from the
    // combo's current item.
    centroAlterado(CbCCProdProj, rateioProd);
    centroAlterado(CbCCDepartamento, rateioDep);
}

void TFormCadProdServ::definirServico(bool servico)
{
    setWindowTitle(servico ? QStringLiteral("Serviços") : QStringLiteral("Produtos"));
    Panel3->setVisible(!servico);
    // Resizes the dialog to fit once the tax group is shown or hidden.
    adjustSize();
}

void TFormCadProdServ::contaAlterada(const QString &conta)
{
    // An empty account clears the description without a lookup.
    EdDescricao->setText(conta.isEmpty() ? QString() : planoContasClass::seletorContas().descricaoConta(conta));
}

// The combo's centre replaces every share of its kind at 100 %.
void TFormCadProdServ::centroAlterado(QComboBox *combo, QList<Rateio> &rateio)
{
    // No current item (index -1), or the placeholder, leaves the shares as they are. Otherwise,
    // with the current item text "X" and item data "7", the list becomes exactly {X, 7, 100}.
    const int i = combo->currentIndex();
    if (i < 0 || combo->itemText(i) == MaisDeUmItem)
        return;
    rateio = {{combo->itemText(i), combo->itemData(i).toString(), QStringLiteral("100")}};
}

// One share selects its centre; more than one show as a locked "more than one" item.
void TFormCadProdServ::mostrarRateio(QComboBox *combo, QList<Rateio> &rateio)
{
    const QList<Rateio> carregado = rateio;
    // Blocking signals keeps the index changes below from reaching centroAlterado, which would
    // overwrite the loaded shares with a single one at 100 %.
    const QSignalBlocker bloqueio(combo);
    // Any earlier placeholder is removed first, so the list never holds it twice.
    const int mais = combo->findText(MaisDeUmItem, Qt::MatchExactly);
    if (mais >= 0)
        combo->removeItem(mais);
    if (carregado.size() > 1) {
        combo->addItem(MaisDeUmItem);
        combo->setCurrentIndex(combo->count() - 1);
        // A locked combo keeps the user from collapsing the shares by picking one centre; they can
        // still be changed through the "+" button.
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    // No shares gives no selection. A single share whose text is not in the list also gives no
    // selection, because findText returns -1.
    combo->setCurrentIndex(carregado.isEmpty() ? -1 : combo->findText(carregado.first().item, Qt::MatchExactly));
}

bool TFormCadProdServ::carregarProduto(const QString &id)
{
    editandoProduto = true;
    idProduto = id;
    TCobranca produto;
    TKxParams p = produto.carregarProdutoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
    // Nothing is filled when the call fails.
    if (!ResultadoJanela::ok(produto.carregarProduto(p)))
        return false;
    if (produto.Eof()) {
        Dialogs::warning(QStringLiteral("Erro ao carregar os itens."));
        return false;
    }
    EdNome->setText(produto.AsString(QStringLiteral("ST_DESCRICAO_PRD")));
    EDValorUni->setValor(produto.AsCurrency(QStringLiteral("VL_UNITARIO_PRD")));
    EdConta->setText(produto.AsString(QStringLiteral("ST_CONTAS_CONT")));
    // FL_SERVICO_PRD equal to 1 means a service; any other value shows the product page.
    const bool servico = produto.AsInteger(QStringLiteral("FL_SERVICO_PRD")) == 1;
    definirServico(servico);
    m_sincroGuardado = produto.AsString(QStringLiteral("ST_SINCRO_PRD"));
    m_tipoGuardado = produto.AsString(QStringLiteral("FL_SERVICO_PRD")).trimmed();
    // For a service, the tax fields are not read and keep whatever they already held.
    if (!servico) {
        EDUnidade->setText(produto.AsString(QStringLiteral("ST_UNIDADE_PRD")));
        EDAliqICMS->setValor(produto.AsCurrency(QStringLiteral("VL_ALIQICMS_PRD")));
        EDBaseICMS->setValor(produto.AsCurrency(QStringLiteral("VL_BASEICMS_PRD")));
        EDAliqIPI->setValor(produto.AsCurrency(QStringLiteral("VL_ALIQIPI_PRD")));
        EDCLFiscal->setText(produto.AsString(QStringLiteral("ST_CLFISCAL_PRD")));
        EDSitTrib->setText(produto.AsString(QStringLiteral("ST_SISTTRIB_PRD")));
        cbxInsideICMS->setChecked(produto.AsInteger(QStringLiteral("FL_INSIDEICMS_PRD")) == 1);
    }

    // The same TCobranca object now holds the product's cost-centre rows, walked one by one below.
    p = produto.listarCentrosCustoProdutoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), id);
    if (!ResultadoJanela::ok(produto.listarCentrosCustoProduto(p)))
        return false;
    rateioProd.clear();
    rateioDep.clear();
    for (; !produto.Eof(); produto.Next()) {
        // FL_TIPO_CC equal to 1 files the row under product/project; any other value files it
        // under department.
        QList<Rateio> &rateio = produto.AsInteger(QStringLiteral("FL_TIPO_CC")) == 1 ? rateioProd : rateioDep;
        // The item text is built as name, space and description, so it must match the combo's text
        // for mostrarRateio's exact findText. A stored "12.5" is shown as "12,5".
        rateio.append({produto.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                           + produto.AsString(QStringLiteral("ST_DESCRICAO_CC")),
                       produto.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")),
                       // every stored digit, in the typed form the save reads back
                       produto.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC")).replace(QLatin1Char('.'), QLatin1Char(','))});
    }
    mostrarRateio(CbCCProdProj, rateioProd);
    mostrarRateio(CbCCDepartamento, rateioDep);
    return true;
}

void TFormCadProdServ::preencherParametros(TKxParams &p)
{
    p.BindControl(QStringLiteral("ST_DESCRICAO_PRD"), EdNome);
    p.BindControl(QStringLiteral("VL_UNITARIO_PRD"), EDValorUni);
    // isVisibleTo checks whether the group has been hidden by definirServico, without depending on
    // whether the dialog itself is on screen yet.
    if (Panel3->isVisibleTo(this)) {
        p.SetParam(QStringLiteral("FL_SERVICO_PRD"), QStringLiteral("0"));
        p.BindControl(QStringLiteral("ST_UNIDADE_PRD"), EDUnidade);
        p.BindControl(QStringLiteral("VL_ALIQICMS_PRD"), EDAliqICMS);
        p.BindControl(QStringLiteral("VL_ALIQIPI_PRD"), EDAliqIPI);
        p.BindControl(QStringLiteral("VL_BASEICMS_PRD"), EDBaseICMS);
        p.BindControl(QStringLiteral("ST_CLFISCAL_PRD"), EDCLFiscal);
        p.BindControl(QStringLiteral("ST_SISTTRIB_PRD"), EDSitTrib);
        p.SetParam(QStringLiteral("FL_INSIDEICMS_PRD"), cbxInsideICMS->isChecked() ? QStringLiteral("1")
                                                                                   : QStringLiteral("0"));
    } else {
        p.SetParam(QStringLiteral("FL_SERVICO_PRD"), QStringLiteral("1"));
    }
    // Every save marks the product active.
    p.SetParam(QStringLiteral("FL_DESATIVADO_PRD"), QStringLiteral("0"));
    p.BindControl(QStringLiteral("ST_CONTAS_CONT"), EdConta);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(planoContasClass::planoPadraoEmpresa()));
    if (editandoProduto) {
        p.SetParam(QStringLiteral("ID_PRODUTO_PRD"), idProduto);
        p.SetParam(QStringLiteral("ST_SINCRO_PRD"), m_sincroGuardado);
        // a kind the window has no page for stays that kind
        if (m_tipoGuardado != QLatin1String("0") && m_tipoGuardado != QLatin1String("1"))
            p.SetParam(QStringLiteral("FL_SERVICO_PRD"), m_tipoGuardado);
    }
    // n runs on across both kinds. Two product shares and one department share take indexes 1, 2
    // and 3. An empty percent or id skips only that parameter, but its index is still used.
    int n = 0;
    for (const QList<Rateio> *rateio : {&rateioProd, &rateioDep}) {
        for (const Rateio &r : *rateio) {
            ++n;
            if (!r.percentual.isEmpty())
                p.SetParamAt(QStringLiteral("PRODUTO_APRO.NM_PARTICIPACAO_MOVC"), n, r.percentual);
            if (!r.idCentro.isEmpty())
                p.SetParamAt(QStringLiteral("PRODUTO_APRO.ID_CENTRO_CUSTO_CC"), n, r.idCentro);
        }
    }
}

void TFormCadProdServ::salvar()
{
    TCobranca produto;
    // The parameter set is built for an edit or an insert, matching the mode set by novoProduto or
    // carregarProduto.
    TKxParams p = editandoProduto ? produto.editarProdutoGp(m_usuario) : produto.inserirProdutoGp(m_usuario);
    preencherParametros(p);
    // The parameter check and the call run inside executar, and the dialog closes only when
    // executar reports success. On failure it stays open with everything still typed in.
    if (ResultadoJanela::executar([&] {
            p.CheckParams();
            return editandoProduto ? produto.editarProduto(p) : produto.inserirProduto(p);
        }))
        accept();
}

bool TFormCadProdServ::carregarMovRateio(int tipo)
{
    if (!FormMovRateio)
        FormMovRateio = new TFormMovRateio(this, m_usuario);
    TFormMovRateio &editor = *FormMovRateio;
    const int aba = tipo == 1 ? TFormMovRateio::AbaProduto : TFormMovRateio::AbaDepartamento;
    QTableWidget *tabela = editor.tabela(aba);
    QList<Rateio> &rateio = tipo == 1 ? rateioProd : rateioDep;
    QComboBox *combo = tipo == 1 ? CbCCProdProj : CbCCDepartamento;
    // Each share's amount is shown as unit value times percent over 100. A unit value of 200 with
    // a share of "25" shows 50.
    const Currency unitario = EDValorUni->valor();
    // The table is rebuilt from the current shares, so edits left from a cancelled run are
    // discarded.
    editor.limparTabela(tabela);
    for (const Rateio &r : rateio)
        editor.adicionarRateio(tabela, r.item, r.percentual,
                               KxUteis::CurrencyToText(unitario * KxUteis::ToFloat(r.percentual) / 100.0L), QString(), true,
                               r.idCentro);
    editor.valorTotal = unitario;
    editor.manterContas = editor.manterDepartamentos = editor.manterProdutos = true;
    editor.mostrarSomente(aba);
    // On cancel, the shares and the combo are left untouched.
    if (editor.exec() != QDialog::Accepted)
        return false;

    // The shares are rebuilt from the table rows. A missing cell becomes an empty string, which
    // preencherParametros skips.
    rateio.clear();
    for (int i = 0; i < tabela->rowCount(); ++i) {
        const auto texto = [tabela, i](int c) {
            const QTableWidgetItem *item = tabela->item(i, c);
            return item ? item->text() : QString();
        };
        rateio.append({texto(TFormMovRateio::ColConta), texto(TFormMovRateio::ColIdCentro),
                       texto(TFormMovRateio::ColPercentual)});
    }
    // The signals stay blocked so the index changes below do not run centroAlterado early; it is
    // called explicitly at the end.
    const QSignalBlocker bloqueio(combo);
    if (combo->currentText() == MaisDeUmItem)
        combo->removeItem(combo->currentIndex());
    if (rateio.size() >= 2) {
        combo->addItem(MaisDeUmItem);
        combo->setCurrentIndex(combo->count() - 1);
        combo->setEnabled(false);
        return true;
    }
    combo->setEnabled(true);
    // A single share becomes 100 % here: an editor row at 60 % is stored as "100". With no rows,
    // the first centre is selected and takes 100 %. If a single share's text is not in the list,
    // the index is -1, centroAlterado returns early and the share keeps the percent typed in the
    // editor.
    combo->setCurrentIndex(rateio.size() == 1 ? combo->findText(rateio.first().item, Qt::MatchExactly)
                                              : (combo->count() > 0 ? 0 : -1));
    // the one centre left takes the whole
    centroAlterado(combo, rateio);
    return true;
}
