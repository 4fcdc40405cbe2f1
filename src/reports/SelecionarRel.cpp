/*
 * Lets the user pick reports from a catalog tree, set each report's parameters, gather reports
 * into an ordered selection, and print, save or e-mail the result. Choosing a tree item or a
 * selection row sets the current code and its parameter list (m_codigo, m_atuais), which fill the
 * parameter grid. Editing a parameter writes the new values back to the selection row, if that row
 * is the selected one. The selection table and the Script memo mirror each other: row changes
 * rebuild the script text, and leaving the Script tab parses the text back into rows. Pickers for
 * bank accounts, customers, occurrence types and e-mail come from a process-wide set of optional
 * hooks, and each feature is skipped when its hook is unset.
 */
#include "SelecionarRel.h"

#include "CatalogoRelatorios.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "KxUteisArquivos.h"
#include "KxUteisConversoes.h"
#include "KxUteisHex.h"
#include "KxUteisListas.h"
#include "KxUteisSeguranca.h"
#include "ModeloTextoClass.h"
#include "SacadoClass.h"
#include "SelecionarModelo.h"
#include "ReDararoraraThread.h"
#include "SelecionarPlanilha.h"
#include "SelecionarProdServ.h"
#include "TesteRelatorios.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace SelecaoRelatorios;

namespace {

// When IniParaAvancado is called with one of these selection names and no code, it starts the
// selection with report 101A.
const QStringList NomesPrestacao = {QStringLiteral("Prestação de Contas"), QStringLiteral("P.C. Resumida"),
                                    QStringLiteral("P.C. Anual"), QStringLiteral("P.C. Boleto")};
const QString SecaoConf = QStringLiteral("RelatorioXml");

// Only Nome and Valor are shown. The hidden columns give editarParametro the type, raw value, spec
// and key, and the key (cPadrao) is the name under which values are stored in m_atuais.
enum ColunaConf { cNome, cValor, cTipo, cValorInteiro, cEspec, cPadrao };
// Only the company-reference and report columns are shown. The hidden parameters column holds the
// row's parameter string, which is read back when the row is chosen.
enum ColunaSel { sEmpresa, sNomeRef, sRelatorio, sParametros };

QString codigoDe(const QString &legenda)
{
    // Static, so the pattern is built once. The first match anywhere in the text is returned, as
    // written, or an empty string when there is none: "Relatório 101A" gives "101A".
    static const QRegularExpression re(QStringLiteral("[0-9]{3}[a-zA-Z]{0,1}"));
    return re.match(legenda).captured(0);
}

QTableWidgetItem *celula(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    // Cells are read-only; values change only through the dialogs in editarParametro or the
    // selection buttons.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// "Nome(*.ext)|*.ext|Todos(*.*)|*.*" as a Qt file filter.
QString filtroQt(const QString &filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
        saida << partes.at(i);
    return saida.join(QStringLiteral(";;"));
}

// A "Modelos" value is a model id, or the plain text of an agreement term or debt
// confession taken from its application model: shown as the model's name or that text.
QString nomeModelo(const QString &valor)
{
    bool numero = false;
    const int id = valor.trimmed().toInt(&numero);
    // Text, zero and negative numbers are not model ids; they are shown as the escaped term text,
    // with its whitespace collapsed.
    if (!numero || id <= 0)
        return KxUteis::UnescapeTokens(valor).simplified();
    TModeloTexto modelos;
    const TDadosModelo m = modelos.carregarModelo(id, QString());
    // A returned id of 0 means no model was found, so the raw value is shown.
    return m.id != 0 ? m.nome : valor;
}

} // namespace

TFormSelecionarRel::TFormSelecionarRel(TGlobalInfo *sessao, QWidget *parent)
    : QDialog(parent), m_sessao(sessao)
{
    setWindowTitle(QStringLiteral("Selecionar Relatório"));
    // m_idEmpresa tags every block this dialog writes to the script and tells the session's
    // company apart from the others in a parsed script.
    if (m_sessao && m_sessao->empresa())
        m_idEmpresa = m_sessao->empresa()->idEmpresa();
    // Called by salvarComo after a file is written; a caller may replace or clear it.
    abrirArquivo = [](const QString &arquivo) { KxUteis::OpenDocument(arquivo, QString(), QString()); };

    m_abas = new QTabWidget(this);

    auto *todos = new QWidget;
    auto *lt = new QVBoxLayout(todos);
    TvRels = new QTreeWidget;
    TvRels->setHeaderHidden(true);
    auto *lb = new QHBoxLayout;
    lb->addWidget(new QLabel(QStringLiteral("Buscar relatório pelo código:")));
    edBusca = new QLineEdit;
    edBusca->setObjectName(QStringLiteral("edBusca"));
    edBusca->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9#$%']*")), edBusca));
    lb->addWidget(edBusca);
    lt->addLayout(lb);
    lt->addWidget(TvRels);
    m_abas->addTab(todos, QStringLiteral("Todos relatórios"));

    auto *sel = new QWidget;
    auto *ls = new QHBoxLayout(sel);
    SgSelecao = new QTableWidget(0, 4);
    SgSelecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgSelecao->setSelectionMode(QAbstractItemView::SingleSelection);
    SgSelecao->horizontalHeader()->hide();
    SgSelecao->verticalHeader()->hide();
    SgSelecao->setColumnHidden(sEmpresa, true);
    SgSelecao->setColumnHidden(sParametros, true);
    ls->addWidget(SgSelecao);
    auto *setas = new QVBoxLayout;
    auto *acima = new QPushButton(QStringLiteral("↑"));
    auto *abaixo = new QPushButton(QStringLiteral("↓"));
    for (auto *b : {acima, abaixo}) {
        b->setToolTip(QStringLiteral("Altera a ordem do relatório atual nesta seleção."));
        setas->addWidget(b);
    }
    ls->addLayout(setas);
    m_abas->addTab(sel, QStringLiteral(" Seleção de Relatórios "));

    mmScript = new QPlainTextEdit;
    mmScript->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions belong to the memo, with widget-scope shortcuts, so they fire only while the
    // memo has focus. They also make up its context menu, through ActionsContextMenu.
    auto acao = [this](const QString &texto, const QKeySequence &atalho, auto &&fazer) {
        auto *a = new QAction(texto, mmScript);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, fazer);
        mmScript->addAction(a);
    };
    acao(QStringLiteral("Copiar"), QKeySequence::Copy, [this] { mmScript->copy(); });
    // Paste replaces the whole memo with the clipboard text, with carriage returns stripped,
    // instead of inserting at the cursor. The rows follow when the Script tab is left.
    acao(QStringLiteral("Colar"), QKeySequence::Paste,
         [this] { mostrarScript(QGuiApplication::clipboard()->text()); });
    acao(QStringLiteral("Selecionar Tudo"), QKeySequence::SelectAll, [this] { mmScript->selectAll(); });
    acao(QStringLiteral("Excluir Tudo"), QKeySequence(), [this] { excluirScript(); });
    m_abas->addTab(mmScript, QStringLiteral("Script"));

    auto *conf = new QWidget;
    auto *lc = new QVBoxLayout(conf);
    ckNaoZebrar = new QCheckBox(QStringLiteral("Não imprimir linhas zebradas"));
    ckNaoPular = new QCheckBox(QStringLiteral("Não pular página entre relatórios"));
    ckEmitido = new QCheckBox(QStringLiteral("Inserir data da emissão"));
    ckSemPagina = new QCheckBox(QStringLiteral("Não imprimir número da página"));
    ckCompactar = new QCheckBox(QStringLiteral("Compactar títulos"));
    for (auto *c : {ckNaoZebrar, ckNaoPular, ckEmitido, ckSemPagina, ckCompactar})
        lc->addWidget(c);
    lc->addStretch();
    m_abas->addTab(conf, QStringLiteral("Configurações"));
    m_teste = new TFormTesteRelatorios(m_sessao);
    // The Teste tab takes its layout options through configurarLayout.
    m_teste->configurar = [this](TKxRelatorioConf &c) { configurarLayout(c, false); };
    m_abas->addTab(m_teste, QStringLiteral("Teste"));

    // details panel
    auto *detalhes = new QVBoxLayout;
    lbEscolha = new QLabel(QStringLiteral("Escolha um relatório ao lado."));
    detalhes->addWidget(lbEscolha);
    SgConf = new QTableWidget(0, 6);
    SgConf->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Tipo"),
                                       QStringLiteral("ValorInteiro"), QStringLiteral("Espec"), QStringLiteral("Padrao")});
    // Type, raw value, spec and key stay in hidden columns for editarParametro to read.
    for (int c = cTipo; c <= cPadrao; ++c)
        SgConf->setColumnHidden(c, true);
    SgConf->setColumnWidth(cNome, 150);
    SgConf->setColumnWidth(cValor, 200);
    SgConf->verticalHeader()->hide();
    SgConf->setSelectionBehavior(QAbstractItemView::SelectRows);
    detalhes->addWidget(SgConf);
    detalhes->addWidget(new QLabel(QStringLiteral("Para alterar, dê duplo clique sobre uma opção.")));
    btnAdicionar = new QPushButton(QStringLiteral("<<&Criar nova seleção"));
    detalhes->addWidget(btnAdicionar);
    auto *lm = new QHBoxLayout;
    lm->addWidget(new QLabel(QStringLiteral("Período Padrão:")));
    auto *anterior = new QPushButton(QStringLiteral("<"));
    anterior->setToolTip(QStringLiteral("Mês anterior."));
    // The default period is the current month without a leading zero, a slash, then the year.
    edMes = new QLineEdit(QStringLiteral("%1/%2").arg(Clock::today().month()).arg(Clock::today().year()));
    auto *proximo = new QPushButton(QStringLiteral(">"));
    proximo->setToolTip(QStringLiteral("Próximo mês."));
    // the month takes the room, the arrows stay small
    for (auto *b : {anterior, proximo})
        b->setMaximumWidth(40);
    lm->addWidget(anterior);
    lm->addWidget(edMes, 1);
    lm->addWidget(proximo);
    detalhes->addLayout(lm);
    auto *lsaida = new QHBoxLayout;
    cbSaida = new QComboBox;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"));
    btnImprimir->setToolTip(QStringLiteral("Opções de impressão dos Relatórios."));
    lsaida->addWidget(cbSaida);
    lsaida->addWidget(btnImprimir);
    detalhes->addLayout(lsaida);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"));
    detalhes->addWidget(fechar);

    auto *principal = new QHBoxLayout(this);
    principal->addWidget(m_abas, 1);
    principal->addLayout(detalhes, 1);

    // The tree must exist before any code is chosen, and the saved options before the outputs are
    // listed. The Script and Teste tabs appear only for a user with debug logging. The selection
    // tab stays hidden until atualizarBotoes finds rows.
    montarArvore();
    lerConfiguracoes();
    atualizarSaidas();
    atualizarBotoes();
    const bool depuracao = m_sessao && m_sessao->usuario() && m_sessao->usuario()->debugLogEnabled();
    m_abas->setTabVisible(2, depuracao);
    m_abas->setTabVisible(4, depuracao);
    m_abas->setTabVisible(1, false);

    // Any change of tree item, including to none, resets the parameters to those of the new code.
    connect(TvRels, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { escolherItem(item); });
    // Group nodes yield an empty code, so double-clicking them adds nothing.
    connect(TvRels, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!m_codigo.isEmpty())
            adicionarASelecao();
    });
    // On a hit the focus moves to the tree so the arrow keys browse from there; the field is
    // cleared either way.
    connect(edBusca, &QLineEdit::returnPressed, this, [this] {
        if (buscarCodigo(edBusca->text()))
            TvRels->setFocus();
        edBusca->clear();
    });
    connect(SgConf, &QTableWidget::cellDoubleClicked, this, [this](int linha) { editarParametro(linha); });
    // Choosing a row moves the tree to its report. The row is selected, so naSelecao holds and
    // escolherCodigo loads the row's saved parameters. A code missing from the tree first clears
    // the tree's current item, which resets the grid, and is then chosen directly.
    connect(SgSelecao, &QTableWidget::itemSelectionChanged, this, [this] {
        const int l = linhaSelecionada();
        if (l < 0)
            return;
        // A saved code the tree does not list still shows its parameters.
        const QString codigo = codigoDe(SgSelecao->item(l, sRelatorio)->text());
        if (!selecionarCodigo(codigo)) {
            TvRels->setCurrentItem(nullptr);
            escolherCodigo(codigo);
        }
    });
    connect(SgSelecao, &QTableWidget::cellDoubleClicked, this, [this] { removerDaSelecao(); });
    // The same button adds the current report or, when its own row is selected, removes that row.
    connect(btnAdicionar, &QPushButton::clicked, this, [this] {
        if (naSelecao())
            removerDaSelecao();
        else
            adicionarASelecao();
    });
    connect(acima, &QPushButton::clicked, this, [this] { moverSelecao(-1); });
    connect(abaixo, &QPushButton::clicked, this, [this] { moverSelecao(1); });
    connect(anterior, &QPushButton::clicked, this, [this] { edMes->setText(moverMes(edMes->text(), -1)); });
    connect(proximo, &QPushButton::clicked, this, [this] { edMes->setText(moverMes(edMes->text(), 1)); });
    // The output list depends on the tab: on the selection tab each entry names the selection.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int) { atualizarSaidas(); });
    int anteriorAba = 0;
    // The lambda is mutable and keeps its own copy of the previous tab. Leaving the Script tab
    // parses the memo back into rows, so hand edits to the script reach the selection table.
    connect(m_abas, &QTabWidget::currentChanged, this, [this, anteriorAba](int aba) mutable {
        if (anteriorAba == 2 && aba != 2)
            definirScript(script());
        anteriorAba = aba;
    });
    // Entry 0 is always a print entry, so the button prints the report or the selection.
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { executarSaida(cbSaida->count() ? cbSaida->itemText(0) : QString()); });
    // Index 0 is left to the button. Any other entry runs at once, and executarSaida then returns
    // the combo to entry 0.
    connect(cbSaida, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            executarSaida(cbSaida->itemText(i));
    });
    // reject also accepts, so every way of closing counts as accepted.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TFormSelecionarRel::~TFormSelecionarRel() = default;

TFormSelecionarRel::Seletores &TFormSelecionarRel::seletores()
{
    // One instance is shared by every dialog in the process. Its hooks are set elsewhere and may
    // stay empty, so each use checks its hook first.
    static Seletores s;
    return s;
}

void TFormSelecionarRel::montarArvore()
{
    // Groups become top nodes and entries their leaves; a leaf's legend carries the report code
    // that codigoDe extracts.
    for (const CatalogoRelatorios::Grupo &grupo : CatalogoRelatorios::grupos()) {
        auto *g = new QTreeWidgetItem(TvRels, {grupo.nome});
        for (const CatalogoRelatorios::Entrada &e : grupo.entradas)
            new QTreeWidgetItem(g, {e.legenda()});
    }
    TvRels->expandAll();
}

// An exact code match wins; otherwise the first leaf, in tree order, whose code starts with the
// text is chosen. For example, "101" picks "101A" when it comes before "101B". Returns whether a
// report was chosen; empty text gives false.
bool TFormSelecionarRel::buscarCodigo(const QString &texto)
{
    const QString codigo = texto.trimmed().toUpper();
    if (codigo.isEmpty() || selecionarCodigo(codigo))
        return !codigo.isEmpty();
    // the three digits alone find the first letter of the report
    for (QTreeWidgetItemIterator it(TvRels, QTreeWidgetItemIterator::NoChildren); *it; ++it)
        if (const QString c = codigoDe((*it)->text(0)); c.startsWith(codigo))
            return selecionarCodigo(c);
    return false;
}

bool TFormSelecionarRel::selecionarCodigo(const QString &codigo)
{
    // Empty codes never match, so an empty search selects nothing.
    for (QTreeWidgetItemIterator it(TvRels); *it; ++it) {
        if (!codigo.isEmpty() && codigoDe((*it)->text(0)) == codigo) {
            // If the item is already current, currentItemChanged will not fire, so the parameters
            // are reloaded directly.
            if (TvRels->currentItem() == *it)
                escolherItem(*it);
            else
                TvRels->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void TFormSelecionarRel::escolherItem(QTreeWidgetItem *item)
{
    escolherCodigo(item ? codigoDe(item->text(0)) : QString());
}

void TFormSelecionarRel::escolherCodigo(const QString &codigo)
{
    // m_atuais starts empty, so a report chosen outside the selection shows its defaults. Only
    // when the selected row belongs to this code are that row's ';'-separated saved values loaded.
    m_atuais.clear();
    m_codigo = codigo;
    if (naSelecao())
        m_atuais = SgSelecao->item(linhaSelecionada(), sParametros)->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    preencherParametros();
    // The hint shows only while no report is chosen.
    lbEscolha->setVisible(m_codigo.isEmpty());
    atualizarBotoes();
}

void TFormSelecionarRel::preencherParametros()
{
    QStringList invalidos;
    // linhasParametros merges the saved values into the report's parameter list and reports values
    // it rejects; each rejected value is shown as an error.
    const QList<LinhaParametro> linhas = linhasParametros(m_codigo, m_atuais, &invalidos);
    for (const QString &erro : invalidos)
        Dialogs::error(erro);
    SgConf->setRowCount(0);
    SgConf->setVisible(!m_codigo.isEmpty() && !linhas.isEmpty());
    // Each row is taken by copy, so only the displayed value changes, while the raw value keeps
    // what is stored.
    for (LinhaParametro p : linhas) {
        // "-1" is what editarParametro stores when the account pick is cancelled, so it, like an
        // empty value, shows as given.
        if (p.tipo == QLatin1String("ContaBancaria") && !p.valorInteiro.isEmpty()
            && p.valorInteiro != QLatin1String("-1") && seletores().descricaoConta) {
            const QString descricao = seletores().descricaoConta(p.valorInteiro);
            if (!descricao.isEmpty())
                p.valor = descricao;
        } else if (p.tipo == QLatin1String("Modelos")) {
            p.valor = nomeModelo(p.valorInteiro);
        } else if (p.tipo == QLatin1String("Texto")) {
            // an edited text is RTF in hex: shown as its plain text
            const QString texto = KxUteis::UnescapeTokens(p.valorInteiro);
            // The check ignores case and surrounding whitespace. Any other text keeps the value
            // that linhasParametros gave.
            if (texto.trimmed().startsWith(QLatin1String("7B5C727466"), Qt::CaseInsensitive))
                p.valor = KxUteis::HexRtfToText(texto).simplified();
        }
        const int r = SgConf->rowCount();
        SgConf->insertRow(r);
        SgConf->setItem(r, cNome, celula(p.nome));
        SgConf->setItem(r, cValor, celula(p.valor));
        SgConf->setItem(r, cTipo, celula(p.tipo));
        SgConf->setItem(r, cValorInteiro, celula(p.valorInteiro));
        SgConf->setItem(r, cEspec, celula(p.espec));
        SgConf->setItem(r, cPadrao, celula(p.chave));
    }
}

void TFormSelecionarRel::definirAtual(const QString &nome, const QString &valor)
{
    // The '=' in the prefix stops "Conta" from matching "ContaX=...". With {"Conta=5"},
    // definirAtual("conta", "7") replaces the entry with "conta=7", in the new name's case; an
    // unmatched name is appended.
    const QString prefixo = nome + QLatin1Char('=');
    for (QString &l : m_atuais) {
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) {
            l = prefixo + valor;
            return;
        }
    }
    m_atuais << prefixo + valor;
}

void TFormSelecionarRel::editarParametro(int linha)
{
    // Out-of-range rows are ignored.
    if (linha < 0 || linha >= SgConf->rowCount())
        return;
    const QString tipo = SgConf->item(linha, cTipo)->text();
    const QString nome = SgConf->item(linha, cPadrao)->text();
    const QString mostrado = SgConf->item(linha, cNome)->text().trimmed();
    const QString valor = SgConf->item(linha, cValorInteiro)->text();
    // Options are the part of the spec after its first '=', split on commas; both combo kinds skip
    // the first option.
    const QStringList opcoes = SgConf->item(linha, cEspec)->text().section(QLatin1Char('='), 1).split(QLatin1Char(','));
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    Dialogs &d = Dialogs::instance();
    if (tipo == QLatin1String("Boolean")) {
        // Any value other than "Sim", in any case, becomes "Sim", so the first double-click on an
        // unset flag turns it on.
        definirAtual(nome, valor.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Não")
                                                                                          : QStringLiteral("Sim"));
    } else if (tipo == QLatin1String("Data")) {
        const auto data = d.date(mostrado, Clock::today());
        if (!data)
            return;
        // Date-like values are stored under the key with a leading '*' and formatted as
        // dd/MM/yyyy. A cancelled dialog changes nothing.
        definirAtual(QLatin1Char('*') + nome, data->toString(fmt));
    } else if (tipo == QLatin1String("Periodo")) {
        // A period becomes two starred entries, the key plus "_Inicio" and the key plus "_Fim".
        const auto periodo = d.period(m_codigo + QStringLiteral(": ") + mostrado);
        if (!periodo)
            return;
        definirAtual(QLatin1Char('*') + nome + QStringLiteral("_Inicio"), periodo->start.date().toString(fmt));
        definirAtual(QLatin1Char('*') + nome + QStringLiteral("_Fim"), periodo->end.date().toString(fmt));
    } else if (tipo == QStringLiteral("Mês")) {
        // The month dialog starts at the default period taken from edMes.
        const auto mes = d.month(mostrado, referencia());
        if (!mes)
            return;
        definirAtual(QLatin1Char('*') + nome, mes->toString(fmt));
    } else if (tipo == QLatin1String("Ano")) {
        const auto ano = d.year(mostrado, referencia().year());
        if (!ano)
            return;
        definirAtual(QLatin1Char('*') + nome, QString::number(*ano));
    } else if (tipo == QLatin1String("Inteiro") || tipo == QLatin1String("String")) {
        const auto texto = d.input(QStringLiteral("Digite o valor"), mostrado, valor);
        if (!texto)
            return;
        // Integers pass through KxUteis::ToInt and back to text; strings are stored as typed.
        definirAtual(nome, tipo == QLatin1String("Inteiro") ? QString::number(KxUteis::ToInt(*texto)) : *texto);
    } else if (tipo == QLatin1String("Combo")) {
        const int n = opcoes.size() - 1;
        // The value cycles through the options after the first. With options {x, a, b}, n is 2 and
        // the values go 0, 1, 0.
        definirAtual(nome, QString::number(n > 0 ? (valor.toInt() + 1) % n : 0));
    } else if (tipo == QLatin1String("ComboTexto")) {
        const QStringList itens = opcoes.mid(1);
        const qsizetype i = itens.indexOf(SgConf->item(linha, cValor)->text());
        // The shown text advances to the next item and wraps. With items {A, B, C}, "C" becomes
        // "A", and a text not in the list also becomes "A".
        definirAtual(nome, itens.value(i < 0 || i + 1 >= itens.size() ? 0 : i + 1));
    } else if (tipo == QLatin1String("Planilhas") || tipo == QLatin1String("CamposAdicionais")) {
        TFormSelecionarPlanilha seletor(m_sessao ? m_sessao->conexao() : nullptr, this);
        const bool planilhas = tipo == QLatin1String("Planilhas");
        // The loader decides which of the picker's two fields gets the result, so it must run
        // before exec.
        if (planilhas)
            seletor.carregarPlanilhas(valor);
        else
            seletor.carregarCampos(valor);
        if (seletor.exec() != QDialog::Accepted)
            return;
        definirAtual(nome, planilhas ? seletor.planilhasSelecionadas : seletor.camposSelecionados);
    } else if (tipo == QLatin1String("Produtos")) {
        TFormSelecionarProdServ seletor(m_sessao ? m_sessao->usuario() : nullptr, this);
        // Preset before exec, because the picker loads its list when it is shown.
        seletor.idsSelecionados = valor;
        if (seletor.exec() != QDialog::Accepted)
            return;
        definirAtual(nome, seletor.idsSelecionados);
    } else if (tipo == QLatin1String("ContaBancaria")) {
        if (!seletores().contaBancaria)
            return;
        const auto conta = seletores().contaBancaria(this, valor);
        // A cancelled pick stores "-1", which preencherParametros shows without a description.
        definirAtual(nome, conta ? conta->first : QStringLiteral("-1"));
    } else if (tipo == QLatin1String("Sacados")) {
        if (!seletores().sacados)
            return;
        const QString ids = seletores().sacados(this, valor);
        definirAtual(nome, ids);
        // the process-wide selection follows the report's customers
        TSacado::liberarListaIds(::idsSelecionados);
        for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ::idsSelecionados.append({id.trimmed()});
    } else if (tipo == QLatin1String("TipoOcorrencia")) {
        if (!seletores().tipoOcorrencia)
            return;
        const auto escolhido = seletores().tipoOcorrencia(this);
        definirAtual(nome, escolhido ? escolhido->first : QStringLiteral("0"));
        definirAtual(nome + QStringLiteral("_NOME"), escolhido ? escolhido->second : QStringLiteral("Todos os Tipos"));
    } else if (tipo == QLatin1String("Texto")) {
        TModeloTexto modelos;
        QString inicial = KxUteis::UnescapeTokens(valor);
        // An empty text for report 035A starts from the model for "parecer do conselho".
        if (inicial.isEmpty() && m_codigo == QLatin1String("035A"))
            inicial = modelos.modeloPorAplicacao(QStringLiteral("parecer do conselho")).texto;
        QString editado;
        modelos.editarTexto(0, false, inicial, nullptr, editado);
        // Stored through EscapeTokens; preencherParametros and this branch undo it with
        // UnescapeTokens.
        definirAtual(nome, KxUteis::EscapeTokens(editado));
    } else if (tipo == QLatin1String("Modelos")) {
        // These two row labels edit their application model's text, stored as escaped plain text,
        // which nomeModelo shows as text because it is not a positive id. Every other Modelos row
        // picks a model by id.
        const QString aplicacao = mostrado == QLatin1String("Termo de Acordo") ? QStringLiteral("Termo de Acordo")
                                  : mostrado == QStringLiteral("Confissão de Dívida")
                                      ? QStringLiteral("Confissão de Divida")
                                      : QString();
        if (!aplicacao.isEmpty()) {
            TModeloTexto modelos;
            QString editado;
            modelos.editarTexto(0, false, modelos.modeloPorAplicacao(aplicacao).texto, nullptr, editado);
            definirAtual(nome, KxUteis::EscapeTokens(KxUteis::HexRtfToText(editado)));
        } else {
            TFormSelecionarModelo seletor(this);
            seletor.carregarLista(false);
            seletor.selecionarModelo(valor.toInt());
            // A cancelled pick or a non-positive id leaves the value as it was.
            if (seletor.exec() != QDialog::Accepted || seletor.idSelecionado() <= 0)
                return;
            definirAtual(nome, QString::number(seletor.idSelecionado()));
        }
    } else {
        // Unknown types change nothing and skip the refresh.
        return;
    }
    aoEditar();
}

void TFormSelecionarRel::aoEditar()
{
    // Values reach the row and the script only when the row of the current code is selected.
    // Otherwise they live in m_atuais until the report is added.
    if (naSelecao()) {
        SgSelecao->item(linhaSelecionada(), sParametros)->setText(juntarParametros(m_atuais));
        reconstruirScript();
    }
    preencherParametros();
}

int TFormSelecionarRel::linhaSelecionada() const
{
    const auto linhas = SgSelecao->selectionModel()->selectedRows();
    // Single selection, so at most one row; -1 when none.
    return linhas.isEmpty() ? -1 : linhas.first().row();
}

bool TFormSelecionarRel::naSelecao() const
{
    const int l = linhaSelecionada();
    // True only when the selected row is the current report, which decides whether edits and the
    // button act on that row.
    return l >= 0 && !m_codigo.isEmpty() && codigoDe(SgSelecao->item(l, sRelatorio)->text()) == m_codigo;
}

void TFormSelecionarRel::atualizarBotoes()
{
    // Three labels: remove the current report's row, create the first row, or add another.
    btnAdicionar->setText(naSelecao()                  ? QStringLiteral("Remo&ver da seleção>>")
                          : SgSelecao->rowCount() == 0 ? QStringLiteral("<<&Criar nova seleção")
                                                       : QStringLiteral("<<&Adicionar a seleção"));
    btnAdicionar->setEnabled(!m_codigo.isEmpty());
    // The selection tab shows only while it has rows.
    m_abas->setTabVisible(1, SgSelecao->rowCount() > 0);
}

void TFormSelecionarRel::adicionarASelecao()
{
    const QString nomeRef = m_sessao && m_sessao->empresa() ? m_sessao->empresa()->lerCampoEmpresa(QStringLiteral("nomeref"))
                                                            : QString();
    QString legenda;
    // The legend comes from the tree only when its current item is the current code.
    if (auto *item = TvRels->currentItem(); item && codigoDe(item->text(0)) == m_codigo)
        legenda = item->text(0);
    const int r = SgSelecao->rowCount();
    SgSelecao->insertRow(r);
    SgSelecao->setItem(r, sEmpresa, celula(QString::number(m_idEmpresa)));
    SgSelecao->setItem(r, sNomeRef, celula(nomeRef));
    // The two leading spaces indent the text; codigoDe ignores them and removerDaSelecao trims
    // them.
    SgSelecao->setItem(r, sRelatorio, celula(QStringLiteral("  ") + legenda));
    SgSelecao->setItem(r, sParametros, celula(juntarParametros(m_atuais)));
    reconstruirScript();
    atualizarBotoes();
}

void TFormSelecionarRel::removerDaSelecao()
{
    const int l = linhaSelecionada();
    if (l < 0)
        return;
    const QString legenda = SgSelecao->item(l, sRelatorio)->text().trimmed();
    // Cancel is the default answer, so pressing Enter keeps the row.
    if (Dialogs::instance().message(windowTitle(),
                                    QStringLiteral("Deseja remover \"%1\" da seleção?").arg(legenda),
                                    Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel)
        != Dialogs::Ok)
        return;
    SgSelecao->removeRow(l);
    // Clearing the selection makes naSelecao false, so the button offers to add again.
    SgSelecao->clearSelection();
    reconstruirScript();
    atualizarBotoes();
}

void TFormSelecionarRel::moverSelecao(int sentido)
{
    const int l = linhaSelecionada();
    const int outra = l + sentido;
    // Moving the first row up or the last row down does nothing.
    if (l < 0 || outra < 0 || outra >= SgSelecao->rowCount())
        return;
    for (int c = 0; c < SgSelecao->columnCount(); ++c) {
        // Taking both items first keeps setItem from deleting the item it replaces, so the two
        // items swap whole.
        QTableWidgetItem *a = SgSelecao->takeItem(l, c);
        QTableWidgetItem *b = SgSelecao->takeItem(outra, c);
        SgSelecao->setItem(l, c, b);
        SgSelecao->setItem(outra, c, a);
    }
    // The selection follows the moved row, so repeated clicks keep moving the same report.
    SgSelecao->selectRow(outra);
    reconstruirScript();
}

void TFormSelecionarRel::reconstruirScript()
{
    Script s;
    for (int r = 0; r < SgSelecao->rowCount(); ++r)
        s.blocos.append({m_idEmpresa, codigoDe(SgSelecao->item(r, sRelatorio)->text()),
                         SgSelecao->item(r, sParametros)->text()});
    // Blocks of other companies, kept from the last parse, are written back so that editing rows
    // does not drop them.
    s.outrasEmpresas = m_outras;
    mostrarScript(montarScript(s));
}

void TFormSelecionarRel::reconstruirLinhas()
{
    // Blocks of other companies are set aside in m_outras; only this company's blocks become rows.
    const Script s = lerScript(script(), m_idEmpresa);
    m_outras = s.outrasEmpresas;
    SgSelecao->setRowCount(0);
    for (const Bloco &b : s.blocos) {
        QString legenda;
        // The legend comes from the last tree item with the code; a code the tree lacks is shown
        // bare so that it still prints.
        for (QTreeWidgetItemIterator it(TvRels); *it; ++it)
            if (codigoDe((*it)->text(0)) == b.codigo)
                legenda = (*it)->text(0);
        if (legenda.isEmpty())
            legenda = b.codigo;
        const int r = SgSelecao->rowCount();
        SgSelecao->insertRow(r);
        SgSelecao->setItem(r, sEmpresa, celula(QString::number(b.idEmpresa)));
        SgSelecao->setItem(r, sNomeRef,
                           celula(m_sessao && m_sessao->empresa()
                                      ? m_sessao->empresa()->lerCampoEmpresa(QStringLiteral("nomeref"))
                                      : QString()));
        SgSelecao->setItem(r, sRelatorio, celula(QStringLiteral("  ") + legenda));
        SgSelecao->setItem(r, sParametros, celula(b.parametros));
    }
    atualizarBotoes();
}

// The memo holds bare line feeds; the script, as saved and run, has CR LF (a saved
// value with bare line feeds would not survive the settings file).
QString TFormSelecionarRel::script() const
{
    return mmScript->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TFormSelecionarRel::mostrarScript(const QString &texto)
{
    // Carriage returns are stripped so the memo shows single line breaks; script() adds them back.
    mmScript->setPlainText(QString(texto).remove(QLatin1Char('\r')));
}

void TFormSelecionarRel::definirScript(const QString &texto)
{
    // Sets both the memo and the rows from the same text.
    mostrarScript(texto);
    reconstruirLinhas();
}

void TFormSelecionarRel::excluirScript()
{
    // Only the memo is cleared, after two confirmations; the rows follow when the Script tab is
    // left.
    if (Dialogs::confirm(QStringLiteral("Deseja excluir toda a Seleção de Prestações de Contas?"))
        && Dialogs::confirm(QStringLiteral("Processo irreversível. Tem certeza que deseja excluir toda a Seleção de Prestação de Contas?")))
        mmScript->clear();
}

QDate TFormSelecionarRel::referencia() const
{
    return referenciaDoMes(edMes->text());
}

void TFormSelecionarRel::IniParaAvancado(const QString &nome, const QString &codigoPadrao)
{
    QString codigo = codigoPadrao;
    // A code given by the caller wins over the default for these names.
    if (codigo.isEmpty() && NomesPrestacao.contains(nome))
        codigo = QStringLiteral("101A");
    QString texto = m_sessao && m_sessao->usuario() ? carregarSelecao(*m_sessao->usuario(), nome) : QString();
    // A new selection starts with the default report. Its row carries the code even
    // when the tree does not list it, so that the selection prints it.
    if (texto.trimmed().isEmpty() && !codigo.isEmpty())
        texto = escreverBloco({m_idEmpresa, codigo, QString()});
    definirScript(texto);
    // Rebuilding rewrites the memo in montarScript's form, so the hash below matches script() when
    // nothing is edited and a reformatted text is not taken as a change.
    reconstruirScript();
    m_md5Carregado = KxUteis::Md5Hex(script());
}

void TFormSelecionarRel::salvarSelecao(const QString &nome)
{
    if (m_sessao && m_sessao->usuario())
        SelecaoRelatorios::salvarSelecao(*m_sessao->usuario(), nome, script());
}

void TFormSelecionarRel::reject()
{
    // Esc and the title-bar close go through accept too, so exibirComSelecao still offers to save.
    accept();
}

bool TFormSelecionarRel::exibirComSelecao(const QString &nome, const QDate &referencia)
{
    // An invalid reference, or one equal to this fixed date, keeps the current period.
    if (referencia.isValid() && referencia != QDate(1899, 12, 30))
        edMes->setText(QStringLiteral("%1/%2").arg(referencia.month()).arg(referencia.year()));
    // Clearing the memo first means an unnamed call starts without a loaded script.
    mmScript->clear();
    if (!nome.isEmpty()) {
        IniParaAvancado(nome);
        // A named selection opens on its selection tab.
        m_abas->setCurrentIndex(1);
    }
    const bool ok = exec() == QDialog::Accepted;
    // The option checkboxes are saved whatever the outcome.
    gravarConfiguracoes();
    if (!ok)
        return false;
    // The save question comes only for a named selection whose script hash differs from the one
    // taken at load; Ok is the default.
    if (!nome.isEmpty() && KxUteis::Md5Hex(script()) != m_md5Carregado
        && Dialogs::instance().message(windowTitle(),
                                       QStringLiteral("Deseja salvar as configurações de \"%1\"?").arg(nome),
                                       Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
               == Dialogs::Ok)
        salvarSelecao(nome);
    return true;
}

void TFormSelecionarRel::atualizarSaidas()
{
    const bool selecao = m_abas->currentIndex() == 1;
    // E-mail is offered only when both hooks are set.
    const bool email = seletores().dadosEnvio && seletores().enviarEmail;
    QStringList saidas{QStringLiteral("Imprimir"), QStringLiteral("Imprimir compacto")};
    if (email)
        saidas << QStringLiteral("Enviar por E-mail");
    saidas << QStringLiteral("Salvar como TXT") << QStringLiteral("Salvar como HTML")
           << QStringLiteral("Salvar como RTF (Word)") << QStringLiteral("Salvar como CSV (Excel)");
    if (selecao) {
        // On the selection tab, "Imprimir" becomes "Imprimir seleção", "Imprimir compacto" becomes
        // "Imprimir seleção compacto" and "Salvar como TXT" becomes "Salvar seleção como TXT".
        // executarSaida removes " seleção" to get the base label back.
        for (QString &s : saidas)
            s = s.startsWith(QLatin1String("Imprimir")) ? QString(s).insert(8, QStringLiteral(" seleção"))
                : s.startsWith(QLatin1String("Enviar"))  ? QStringLiteral("Enviar seleção por E-mail")
                                                          : QString(s).insert(6, QStringLiteral(" seleção"));
        // "Salvar seleção na P.C. no Boleto" reduces to "Salvar na P.C. no Boleto" in
        // executarSaida.
        if (m_pcBoleto)
            saidas << QStringLiteral("Salvar seleção na P.C. no Boleto");
    }
    cbSaida->clear();
    // Entry 0 is always the print entry that btnImprimir runs.
    cbSaida->addItems(saidas);
}

void TFormSelecionarRel::salvarComo(const QString &extensao, const QString &filtro)
{
    // The report is built before the file is asked for, so a failed build never opens the dialog.
    auto rel = gerar(false, false);
    if (!rel)
        return;
    QString arquivo = Dialogs::instance().saveFileName(windowTitle(), QString(), filtroQt(filtro));
    if (arquivo.isEmpty())
        return;
    // The extension is appended when missing, ignoring case: "rel" becomes "rel.txt", while
    // "REL.TXT" stays as it is.
    if (!arquivo.endsWith(extensao, Qt::CaseInsensitive))
        arquivo += extensao;
    if (extensao == QLatin1String(".txt"))
        rel->GravarTXT(66, arquivo);
    else if (extensao == QLatin1String(".html"))
        rel->GravarHTML(arquivo);
    else if (extensao == QLatin1String(".rtf"))
        rel->GravarRTF(arquivo);
    else
        rel->GravarCSV(arquivo);
    if (abrirArquivo)
        abrirArquivo(arquivo);
}

void TFormSelecionarRel::executarSaida(const QString &saida)
{
    QString s = saida;
    // Removing " seleção" maps both tab variants of each label onto one action.
    s.remove(QStringLiteral(" seleção"));
    if (s == QLatin1String("Imprimir") || s == QLatin1String("Imprimir compacto")) {
        // The compact variant is recognised by its ending, so "Imprimir seleção compacto" prints
        // compact too.
        if (auto rel = gerar(true, s.endsWith(QLatin1String("compacto"))))
            rel->Visualizar();
    } else if (s == QLatin1String("Salvar como TXT")) {
        salvarComo(QStringLiteral(".txt"), QStringLiteral("Documento de Texto(*.txt)|*.txt|Todos os Arquivos(*.*)|*.*"));
    } else if (s == QLatin1String("Salvar como HTML")) {
        salvarComo(QStringLiteral(".html"), QStringLiteral("Página da Web(*.html)|*.html|Todos os Arquivos(*.*)|*.*"));
    } else if (s == QLatin1String("Salvar como RTF (Word)")) {
        salvarComo(QStringLiteral(".rtf"), QStringLiteral("Documento do Word(*.rtf)|*.rtf|Todos os Arquivos(*.*)|*.*"));
    } else if (s == QLatin1String("Salvar como CSV (Excel)")) {
        salvarComo(QStringLiteral(".csv"), QStringLiteral("Documento de Texto(*.csv)|*.csv|Todos os Arquivos(*.*)|*.*"));
    } else if (s == QLatin1String("Enviar por E-mail")) {
        enviarPorEmail();
    } else if (s == QLatin1String("Salvar na P.C. no Boleto")) {
        salvarPCBoleto();
        // Returns before the reset, so the combo stays on this entry.
        return;
    }
    // Unknown labels also fall through to this reset.
    cbSaida->setCurrentIndex(0);
}

void TFormSelecionarRel::enviarPorEmail()
{
    // The report is built before the recipient is asked for. No address, or a cancelled form,
    // sends nothing.
    auto rel = gerar(false, false);
    if (!rel || !seletores().dadosEnvio || !seletores().enviarEmail)
        return;
    const auto dados = seletores().dadosEnvio(this);
    if (!dados || dados->endereco.trimmed().isEmpty())
        return;
    const QString html = rel->SaveHTML(QString());
    const QString nomeRef = m_sessao && m_sessao->empresa() ? m_sessao->empresa()->lerCampoEmpresa(QStringLiteral("nomeref"))
                                                            : QString();
    QString mensagem = dados->mensagem;
    // CR LF is replaced first so that a line break does not become "\r<br>": "a\r\nb" gives
    // "a<br>b".
    mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The subject is prefixed with the company's reference name. The body is the message, an image
    // referenced by content id, and the report's HTML.
    seletores().enviarEmail(dados->endereco, dados->copia, nomeRef.trimmed() + QLatin1Char(' ') + dados->assunto,
                            mensagem + QStringLiteral("<br><br><img src=\"cid:logo-id000\">") + html);
}

void TFormSelecionarRel::lerConfiguracoes()
{
    // Without a user the boxes keep their unchecked defaults.
    if (!m_sessao || !m_sessao->usuario())
        return;
    TUsuario &u = *m_sessao->usuario();
    ckNaoZebrar->setChecked(KxUteis::ToBool(u.lerIni(SecaoConf, QStringLiteral("NaoZebrar"))));
    ckNaoPular->setChecked(KxUteis::ToBool(u.lerIni(SecaoConf, QStringLiteral("NaoPularPgEntreRels"))));
    ckEmitido->setChecked(KxUteis::ToBool(u.lerIni(SecaoConf, QStringLiteral("emitidoem"))));
    ckSemPagina->setChecked(KxUteis::ToBool(u.lerIni(SecaoConf, QStringLiteral("sempagina"))));
    ckCompactar->setChecked(KxUteis::ToBool(u.lerIni(SecaoConf, QStringLiteral("CompactarTitulos"))));
}

void TFormSelecionarRel::gravarConfiguracoes()
{
    if (!m_sessao || !m_sessao->usuario())
        return;
    TUsuario &u = *m_sessao->usuario();
    const std::pair<QString, QCheckBox *> caixas[] = {
        {QStringLiteral("NaoZebrar"), ckNaoZebrar},      {QStringLiteral("NaoPularPgEntreRels"), ckNaoPular},
        {QStringLiteral("emitidoem"), ckEmitido},        {QStringLiteral("sempagina"), ckSemPagina},
        {QStringLiteral("CompactarTitulos"), ckCompactar}};
    // Only values that differ from what is stored are written, as "1" or "0".
    for (const auto &[chave, caixa] : caixas)
        if (KxUteis::ToBool(u.lerIni(SecaoConf, chave)) != caixa->isChecked())
            u.gravarIni(SecaoConf, chave, true, caixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
