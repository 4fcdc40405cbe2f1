/*
 * Runs the occurrence book dialog. The constructor builds the menu, the filter row and the list.
 * Every filter change, column click, date step or editor close ends in carregarOcorrencias, which
 * clears the list and refills it from one TSacado listing built from the current filters. The
 * customer filter lives in m_idSacado and m_textoSacado: filtrarCliente sets it from a code lookup
 * or from the client picker, and eventFilter guards it. eventFilter also turns the read-only date
 * fields into date-picker triggers. Sorting is done by the query, not the widget, through the
 * ORDER BY text in m_ordenacao. The list first fills on a programmatic show, after the marker list
 * is rebuilt.
 */
#include "Ocorrencias.h"

#include "CadModeloOcorrencia.h"
#include "CadOcorrencia.h"
#include "Clock.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "MarcadoresDados.h"
#include "OcorrenciasDados.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SacadoClass.h"
#include "SelDate3.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The dialog built last. Being a QPointer, it makes aberto() give null once that dialog is
// destroyed instead of a dangling pointer.
QPointer<TFormOcorrencias> g_aberto;

// Shown when a non-digit key is typed into the customer field; the field then swallows the key.
const QString SoCodigo = QStringLiteral("Esse campo é apenas para procura pelo código.\r\n"
                                        "Clique no botão ao lado caso queira fazer outro tipo de pesquisa.");
// The same format writes the date filters and parses them back in moverData. The field text goes
// to the listing as it is, so a change here changes what the query receives.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// A date equal to this one shows as an empty cell, the same as an invalid date (see dataCurta).
const QDate DataZero(1899, 12, 30);

// Makes a named tool button owned by dono, so Qt frees it together with the dialog.
QToolButton *botao(QWidget *dono, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

// Gives the text for a list cell with a two-digit year. An invalid date or DataZero gives an empty
// string.
QString dataCurta(const QDate &data)
{
    return data.isValid() && data != DataZero ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

// Without usuario the listing runs as usuarioGlobal. The dialog registers itself in g_aberto only
// at the end, once every widget exists.
TFormOcorrencias::TFormOcorrencias(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setObjectName(QStringLiteral("FormOcorrencias"));
    setWindowTitle(QStringLiteral("Livro de ocorrências"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(font().pointSize());
    setFont(verdana);
    auto *layout = new QVBoxLayout(this);

    auto *menus = new QMenuBar(this);
    QMenu *ocorrencias = menus->addMenu(QStringLiteral("Ocorrências"));
    Novaocorrncia1 = ocorrencias->addAction(QStringLiteral("Nova ocorrência"), QKeySequence(Qt::Key_F2), this,
                                            &TFormOcorrencias::novaOcorrencia);
    Editarocorrncia1 = ocorrencias->addAction(QStringLiteral("Editar ocorrência"), this,
                                              &TFormOcorrencias::editarOcorrencia);
    // Checkable. Its state feeds APENAS_ATIVOS in every listing, and each toggle reloads the list.
    MostrarInativas1 = ocorrencias->addAction(QStringLiteral("Mostrar Inativas"));
    MostrarInativas1->setCheckable(true);
    connect(MostrarInativas1, &QAction::triggered, this, &TFormOcorrencias::carregarOcorrencias);
    QMenu *modelos = menus->addMenu(QStringLiteral("Modelos"));
    Gerenciar1 = modelos->addAction(QStringLiteral("Gerenciar"), QKeySequence(QStringLiteral("Ctrl+G")), this,
                                    &TFormOcorrencias::gerenciarModelos);
    layout->setMenuBar(menus);

    // Labels go in row 0 and their controls in row 1, one column per filter. Columns 1 and 4 take
    // the spare width.
    auto *filtros = new QGridLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Selecionar Categoria"));
    EdSacado = new QLineEdit(this);
    EdSacado->setObjectName(QStringLiteral("EdSacado"));
    EdSacado->setToolTip(QStringLiteral("Digite o código do cliente e pressione enter"));
    // eventFilter takes over this field's keys, clicks and focus changes to keep the customer
    // filter consistent.
    EdSacado->installEventFilter(this);
    SpeedButton7 = botao(this, QStringLiteral("SpeedButton7"), QStringLiteral("..."), QStringLiteral("Selecione o Cliente"));
    // The picker button shows only when EscolhaCliente reports itself installed.
    SpeedButton7->setVisible(EscolhaCliente::instalada());
    SpeedButton8 = botao(this, QStringLiteral("SpeedButton8"), QStringLiteral("X"),
                         QStringLiteral("Limpar filtro por cliente"));
    EdFiltro = new QLineEdit(this);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));
    EdFiltro->setToolTip(QStringLiteral("Filtrar pela data de entrada"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Filtrar pela data de retorno"));
    // Both date fields are read-only. Instead of typing, a double-click or a typed key makes
    // eventFilter open the date picker.
    for (QLineEdit *campo : {EdFiltro, Edit1}) {
        campo->setReadOnly(true);
        campo->installEventFilter(this);
        campo->setMaximumWidth(110);
    }
    SpeedButton1 = botao(this, QStringLiteral("SpeedButton1"), QStringLiteral("<"), QStringLiteral("Selecione a data anterior"));
    SpeedButton2 = botao(this, QStringLiteral("SpeedButton2"), QStringLiteral(">"), QStringLiteral("Selecione a próxima data"));
    SpeedButton3 = botao(this, QStringLiteral("SpeedButton3"), QStringLiteral("X"), QStringLiteral("Limpar filtro de data"));
    SpeedButton4 = botao(this, QStringLiteral("SpeedButton4"), QStringLiteral("<"), QStringLiteral("Selecione a data anterior"));
    SpeedButton5 = botao(this, QStringLiteral("SpeedButton5"), QStringLiteral(">"), QStringLiteral("Selecione a próxima data"));
    SpeedButton6 = botao(this, QStringLiteral("SpeedButton6"), QStringLiteral("X"), QStringLiteral("Limpar filtro de data"));
    cbTag = new QComboBox(this);
    cbTag->setObjectName(QStringLiteral("cbTag"));
    cbTag->setToolTip(QStringLiteral("Selecione o Marcador"));
    cbTag->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbTag->setMinimumWidth(170);
    ComboBox1->setMinimumWidth(170);

    // Builds one filter cell: widgets packed to the left with 2-pixel spacing, and a stretch after
    // them taking the rest of the width.
    auto linha = [this](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch();
        return h;
    };
    filtros->addWidget(new QLabel(QStringLiteral("Categoria"), this), 0, 0);
    filtros->addWidget(ComboBox1, 1, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 1);
    auto *cliente = new QHBoxLayout;
    cliente->setSpacing(2);
    cliente->addWidget(EdSacado, 1);
    cliente->addWidget(SpeedButton7);
    cliente->addWidget(SpeedButton8);
    filtros->addLayout(cliente, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Data de entrada"), this), 0, 2);
    filtros->addLayout(linha({EdFiltro, SpeedButton1, SpeedButton2, SpeedButton3}), 1, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Data de retorno "), this), 0, 3);
    filtros->addLayout(linha({Edit1, SpeedButton4, SpeedButton5, SpeedButton6}), 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Marcador"), this), 0, 4);
    filtros->addWidget(cbTag, 1, 4);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(4, 1);
    layout->addLayout(filtros);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Dê um duplo clique para editar."));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Entrada"), QStringLiteral("Retorno"),
                                QStringLiteral("Tipo"), QStringLiteral("Título"), QStringLiteral("Histórico"),
                                QStringLiteral("Id"), QStringLiteral("Status")});
    // Widths are set for the six visible columns only. Id and Status stay hidden; they carry the
    // entry id that editarOcorrencia reads and the status text.
    const int larguras[] = {200, 100, 100, 200, 200, 200};
    for (int c = 0; c < 6; ++c)
        ListView1->setColumnWidth(c, larguras[c]);
    ListView1->hideColumn(Id);
    ListView1->hideColumn(Status);
    // Header clicks stay enabled but widget sorting is off. A click goes to ListView1ColumnClick,
    // which sorts through the query instead.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->setSortingEnabled(false);
    layout->addWidget(ListView1, 1);

    // Categories, "Mostrar todos" first.
    ComboBox1->addItem(QStringLiteral("Mostrar todos"));
    TSacado sacado;
    sacado.listarTiposOcorrencia();
    for (; !sacado.Eof(); sacado.Next())
        ComboBox1->addItem(sacado.AsString(QStringLiteral("ST_DESCRICAO_TOCO")),
                           sacado.AsInteger(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO")));
    ComboBox1->setCurrentIndex(0);

    // Connected to activated rather than currentIndexChanged, so only a user's choice reloads the
    // list. The programmatic setCurrentIndex calls here and in carregarMarcadores do not.
    connect(ComboBox1, &QComboBox::activated, this, &TFormOcorrencias::carregarOcorrencias);
    connect(cbTag, &QComboBox::activated, this, &TFormOcorrencias::carregarOcorrencias);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { moverData(EdFiltro, -1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { moverData(EdFiltro, 1); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { limparData(EdFiltro); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { moverData(Edit1, -1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { moverData(Edit1, 1); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { limparData(Edit1); });
    // A cancelled pick (empty id) leaves the filter unchanged. Otherwise the customer is read by
    // id, and filtrarCliente reloads the list.
    connect(SpeedButton7, &QToolButton::clicked, this, [this] {
        const QString id = EscolhaCliente::escolher(this);
        if (id.isEmpty())
            return;
        const ClienteOcorrencia c = OcorrenciasDados::cliente(id);
        filtrarCliente(c.id, c.nome);
    });
    // Clearing an already empty customer field does nothing, so no needless reload happens.
    connect(SpeedButton8, &QToolButton::clicked, this, [this] {
        if (EdSacado->text().isEmpty())
            return;
        limparCliente();
        carregarOcorrencias();
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormOcorrencias::editarOcorrencia);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TFormOcorrencias::ListView1ColumnClick);

    resize(1000, 560);
    constantes::posicionarJanela(this);
    g_aberto = this;
}

TFormOcorrencias::~TFormOcorrencias() = default;

TFormOcorrencias *TFormOcorrencias::aberto()
{
    return g_aberto;
}

void TFormOcorrencias::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        carregarMarcadores(0);
        carregarOcorrencias();
    }
}

// Clearing and refilling fire no activated signal, so the list is not reloaded. A marker id that
// findData does not find (-1) falls back to index 0.
void TFormOcorrencias::carregarMarcadores(int idMarcador)
{
    cbTag->clear();
    cbTag->addItem(QStringLiteral("Mostrar todos"), 0);
    for (const Marcador &m : MarcadoresDados::listar())
        cbTag->addItem(m.nome + QStringLiteral(" [") + m.grupo + QLatin1Char(']'), m.id.toInt());
    const int indice = idMarcador == 0 ? 0 : cbTag->findData(idMarcador);
    cbTag->setCurrentIndex(indice < 0 ? 0 : indice);
}

int TFormOcorrencias::marcadorSelecionado() const
{
    return cbTag->currentIndex() > 0 ? cbTag->currentData().toInt() : 0;
}

// Keeps the id for the queries and the text for restoring the field on focus changes, then reloads
// with the new filter.
void TFormOcorrencias::filtrarCliente(const QString &idSacado, const QString &texto)
{
    m_idSacado = idSacado;
    m_textoSacado = texto;
    EdSacado->setText(texto);
    carregarOcorrencias();
}

void TFormOcorrencias::preencherLinha(QTreeWidgetItem *item, const QString &cliente, const QString &nome,
                                      const QDate &entrada, const QDate &retorno, const QString &tipo,
                                      const QString &titulo, const QString &texto, const QString &id, bool inativa)
{
    // cliente is the customer's sync code when it has one, else its id; the callers make that
    // choice.
    item->setText(Cliente, cliente + QStringLiteral(" / ") + nome);
    item->setText(Entrada, dataCurta(entrada));
    item->setText(Retorno, dataCurta(retorno));
    item->setText(Tipo, tipo);
    // stored with the list separators escaped; the clerk reads them as typed
    item->setText(Titulo, KxUteis::UnescapeTokens(titulo));
    item->setText(Historico, KxUteis::UnescapeTokens(texto));
    item->setText(Id, id);
    item->setText(Status, inativa ? QStringLiteral("Inativa") : QStringLiteral("Ativa"));
    item->setTextAlignment(Entrada, Qt::AlignCenter);
    item->setTextAlignment(Retorno, Qt::AlignCenter);
    // Inactive entries turn grey in every column up to Status, hidden columns included.
    const QColor cor = inativa ? QColor(128, 128, 128) : QColor(Qt::black);
    for (int c = 0; c <= Status; ++c)
        item->setForeground(c, cor);
}

// The list is cleared first, so a failed listing leaves it empty. The parameters come from
// listarOcorrenciasGp and are then overwritten from the current filters.
void TFormOcorrencias::carregarOcorrencias()
{
    ListView1->clear();
    TSacado sacado;
    QStringList resultado;
    try {
        TKxParams p = sacado.listarOcorrenciasGp(m_usuario);
        // 0 stands for all categories; the marker parameter below follows the same rule.
        p.SetParam(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"),
                   ComboBox1->currentIndex() > 0 ? ComboBox1->currentData().toString() : QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_SACADO_SAC"), m_idSacado);
        // The date filters go as their dd/MM/yyyy text, or empty when the filter is off.
        p.SetParam(QStringLiteral("DT_OCORRENCIA_OCO"), EdFiltro->text());
        p.SetParam(QStringLiteral("DT_RETORNO_OCO"), Edit1->text());
        p.SetParam(QStringLiteral("ID_TAG_TAG"),
                   cbTag->currentIndex() > 0 ? cbTag->currentData().toString() : QStringLiteral("0"));
        p.SetParam(QStringLiteral("ORDENACAO"), m_ordenacao);
        // Inactive entries are left out unless Mostrar Inativas is checked.
        p.SetParam(QStringLiteral("APENAS_ATIVOS"), MostrarInativas1->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
        resultado = sacado.listarOcorrencias(p);
    } catch (const KxError &e) {
        resultado = TKxParams::ErrorResult(2, e.message());
    }
    if (!ResultadoJanela::ok(resultado))
        return;
    // The listing leaves its rows in sacado itself, and they are read here one by one.
    for (; !sacado.Eof(); sacado.Next()) {
        const QString sincro = sacado.AsString(QStringLiteral("ST_SINCRO_SAC"));
        auto *item = new QTreeWidgetItem(ListView1);
        preencherLinha(item, sincro.isEmpty() ? sacado.AsString(QStringLiteral("ID_SACADO_SAC")) : sincro,
                       sacado.AsString(QStringLiteral("ST_NOME_SAC")),
                       sacado.AsDateTime(QStringLiteral("DT_OCORRENCIA_OCO")).date(),
                       sacado.AsDateTime(QStringLiteral("DT_RETORNO_OCO")).date(),
                       sacado.AsString(QStringLiteral("ST_DESCRICAO_TOCO")), sacado.AsString(QStringLiteral("ST_TITULO_UOC")),
                       sacado.AsString(QStringLiteral("TX_TEXTO_UOC")), sacado.AsString(QStringLiteral("ID_OCORRENCIA_OCO")),
                       sacado.AsInteger(QStringLiteral("FL_INATIVO_OCO")) == 1);
    }
}

// Sends the sort to the query as an ORDER BY clause. Clicking a column other than the remembered
// one sorts it descending and remembers it. A second click sorts it ascending and forgets it, so a
// third click is descending again. m_colunaOrdenada starts at 0, so the first click on Cliente
// sorts ascending. Columns 6 and 7 (Id, Status) fall outside the six names and are ignored.
void TFormOcorrencias::ListView1ColumnClick(int coluna)
{
    static const QStringList colunas{QStringLiteral("SACADO.ST_NOME_SAC"), QStringLiteral("OCORRENCIAS.DT_OCORRENCIA_OCO"),
                                     QStringLiteral("OCORRENCIAS.DT_RETORNO_OCO"),
                                     QStringLiteral("OCORRENCIAS.ID_TIPO_OCORRENCIA_TOCO"),
                                     QStringLiteral("OCORRENCIAS.ST_TITULO_UOC"), QStringLiteral("OCORRENCIAS.TX_TEXTO_UOC")};
    if (coluna < 0 || coluna >= colunas.size())
        return;
    if (m_colunaOrdenada == coluna) {
        m_ordenacao = QStringLiteral(" ORDER by ") + colunas.at(coluna) + QLatin1Char(' ');
        m_colunaOrdenada = -1;
    } else {
        m_ordenacao = QStringLiteral(" ORDER by ") + colunas.at(coluna) + QStringLiteral(" DESC");
        m_colunaOrdenada = coluna;
    }
    carregarOcorrencias();
}

// Filters ----------------------------------------------------------------------

void TFormOcorrencias::moverData(QLineEdit *campo, int dias)
{
    // Empty or unparsable text starts at today without stepping. Otherwise the date moves by dias
    // days, so a step forward from the last day of a month lands on the first of the next month.
    const QDate atual = QDate::fromString(campo->text(), FormatoData);
    const QDate nova = campo->text().isEmpty() || !atual.isValid() ? Clock::today() : atual.addDays(dias);
    campo->setText(nova.toString(FormatoData));
    carregarOcorrencias();
}

void TFormOcorrencias::limparData(QLineEdit *campo)
{
    // An already empty field has nothing to clear, so there is no reload.
    if (campo->text().isEmpty())
        return;
    campo->clear();
    carregarOcorrencias();
}

void TFormOcorrencias::escolherData(QLineEdit *campo)
{
    // An invalid date from the picker leaves both the field and the list unchanged.
    const QDate data = TFormSelData3::selecionarDataOuZero(QDate());
    if (!data.isValid())
        return;
    campo->setText(data.toString(FormatoData));
    carregarOcorrencias();
}

// Drops the filter and its text without reloading; callers reload when the list must follow.
void TFormOcorrencias::limparCliente()
{
    m_idSacado.clear();
    m_textoSacado.clear();
    EdSacado->clear();
}

// Looks the typed code up among customers still active today. With no match the field goes back to
// m_textoSacado, which is empty once typing has cleared an earlier filter.
void TFormOcorrencias::buscarCodigo()
{
    const ClienteOcorrencia achado = OcorrenciasDados::clientePorCodigo(EdSacado->text(), Clock::today());
    if (achado.id.isEmpty()) {
        EdSacado->setText(m_textoSacado);
        return;
    }
    filtrarCliente(achado.id, achado.nome);
}

bool TFormOcorrencias::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys without text, such as arrows or modifiers, pass through. A key with text or a
    // double-click opens the picker and is consumed.
    if (objeto == EdFiltro || objeto == Edit1) {
        auto *campo = static_cast<QLineEdit *>(objeto);
        if (evento->type() == QEvent::MouseButtonDblClick
            || (evento->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(evento)->text().isEmpty())) {
            escolherData(campo);
            return true;
        }
        return false;
    }
    if (objeto != EdSacado)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Enter is always consumed, so it never reaches the dialog's default button. A lookup runs
        // only when the field is not empty.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (!EdSacado->text().isEmpty())
                buscarCodigo();
            return true;
        }
        if (tecla->text().isEmpty())
            return false;
        // Typing into a field that shows a chosen customer drops that filter first and clears the
        // field, so the key starts a fresh code.
        if (!m_idSacado.isEmpty())
            limparCliente();
        // Only digits and Backspace reach the field. Any other key with text shows SoCodigo and is
        // swallowed.
        if (!tecla->text().at(0).isDigit() && tecla->key() != Qt::Key_Backspace) {
            Dialogs::information(SoCodigo);
            return true;
        }
        return false;
    }
    // A click also drops the customer filter and empties the field, without reloading the list.
    case QEvent::MouseButtonPress:
        limparCliente();
        return false;
    // On focus in and on focus out, a chosen customer's text is put back, undoing any partial
    // edit. On focus out with no customer chosen, leftover typed text is dropped and the list
    // reloaded.
    case QEvent::FocusIn:
        if (!m_idSacado.isEmpty())
            EdSacado->setText(m_textoSacado);
        return false;
    case QEvent::FocusOut:
        if (!m_idSacado.isEmpty()) {
            EdSacado->setText(m_textoSacado);
        } else if (!EdSacado->text().isEmpty()) {
            EdSacado->clear();
            carregarOcorrencias();
        }
        return false;
    default:
        return false;
    }
}

// Entries ----------------------------------------------------------------------

void TFormOcorrencias::novaOcorrencia()
{
    // The same permission check guards both new and edited entries. The list reloads after the
    // editor closes, however it was closed.
    if (!Principal::verificarPermissao(43)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    TFormCadOcorrencia editor(this, m_usuario);
    // The editor opens the model register through this dialog's gerenciarModelos.
    editor.gerenciarModelos = [this] { gerenciarModelos(); };
    editor.novaOcorrencia();
    editor.exec();
    carregarOcorrencias();
}

void TFormOcorrencias::editarOcorrencia()
{
    // With no current row there is nothing to edit, and no permission message is shown.
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    if (!Principal::verificarPermissao(43)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    const QString id = item->text(Id);
    TFormCadOcorrencia editor(this, m_usuario);
    editor.gerenciarModelos = [this] { gerenciarModelos(); };
    editor.editarOcorrencia(id);
    const int resultado = editor.exec();
    // Only a save or a deactivation changes the row; any other result leaves the list untouched.
    if (resultado != TFormCadOcorrencia::Salvo && resultado != TFormCadOcorrencia::Desativado)
        return;
    // When inactive entries are hidden, a deactivated entry leaves the list at once; deleting the
    // item removes it from the tree.
    if (resultado == TFormCadOcorrencia::Desativado && !MostrarInativas1->isChecked()) {
        delete item;
        return;
    }
    // Otherwise only this entry is reread and its row refilled in place. The list keeps its order,
    // position and selection without a full reload, and a deactivated entry turns grey.
    TSacado sacado;
    sacado.carregarOcorrencia(KxUteis::ToInt(id));
    const QString sincro = sacado.AsString(QStringLiteral("ST_SINCRO_SAC"));
    preencherLinha(item, sincro.isEmpty() ? sacado.AsString(QStringLiteral("ID_CLIENTE_SAC")) : sincro,
                   sacado.AsString(QStringLiteral("ST_NOME_SAC")),
                   sacado.AsDateTime(QStringLiteral("DT_OCORRENCIA_OCO")).date(),
                   sacado.AsDateTime(QStringLiteral("DT_RETORNO_OCO")).date(),
                   sacado.AsString(QStringLiteral("ST_DESCRICAO_TOCO")), sacado.AsString(QStringLiteral("ST_TITULO_UOC")),
                   sacado.AsString(QStringLiteral("TX_TEXTO_UOC")), id, resultado == TFormCadOcorrencia::Desativado);
}

void TFormOcorrencias::gerenciarModelos()
{
    // Modal; the list is not reloaded afterwards.
    TFormCadModelo modelos(this);
    modelos.exec();
}
