/*
 * A dialog that lists letter models on two tabs, Personalizado (index 0) and Padrão (index 1),
 * with a name search and buttons to create, edit, clone, delete, print and select. carregarLista
 * refills the tree from m_modelos and keeps only the rows whose TIPO equals the current tab index;
 * every action reloads the list afterwards. The hidden IdMod and Tipo columns hold the values that
 * idSelecionado and tipoSelecionado read back from the current item.
 */
#include "SelecionarModelo.h"

#include "Dialogs.h"
#include "EditModelo.h"
#include "Errors.h"
#include "ModelosCarta.h"
#include "SqlTexto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString NadaSelecionado = QStringLiteral("Nenhum item Selecionado.");

} // namespace

TFormSelecionarModelo::TFormSelecionarModelo(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selecionar Modelo"));
    abas = new QTabBar(this);
    abas->addTab(QStringLiteral("Personalizado"));
    abas->addTab(QStringLiteral("Padrão"));
    edBusca = new QLineEdit(this);
    btBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    lista = new QTreeWidget(this);
    lista->setRootIsDecorated(false);
    lista->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Titulo"), QStringLiteral("Sub Titulo"),
                            QStringLiteral("IdMod"), QStringLiteral("Tipo"), QStringLiteral("Usar em Aplicação")});
    lista->setColumnHidden(colIdMod, true);
    lista->setColumnHidden(colTipo, true);
    btNovo = new QPushButton(QStringLiteral("Novo"), this);
    btEditar = new QPushButton(QStringLiteral("Editar"), this);
    btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btClonar = new QPushButton(QStringLiteral("Clonar"), this);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // No button is auto-default, so Enter does not press one. keyPressEvent accepts on Enter only
    // while the list has focus.
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btClonar, btImprimir, btSelecionar, btCancelar, btBuscar})
        b->setAutoDefault(false);

    auto *busca = new QHBoxLayout;
    busca->addWidget(edBusca, 1);
    busca->addWidget(btBuscar);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btClonar, btImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btSelecionar);
    botoes->addWidget(btCancelar);
    auto *geral = new QVBoxLayout(this);
    geral->addWidget(abas);
    geral->addLayout(busca);
    geral->addWidget(lista, 1);
    geral->addLayout(botoes);

    connect(abas, &QTabBar::currentChanged, this, [this] { trocarAba(); });
    // After a search, the last listed row becomes the current one.
    connect(btBuscar, &QPushButton::clicked, this, [this] {
        carregarLista(false);
        if (lista->topLevelItemCount() > 0)
            lista->setCurrentItem(lista->topLevelItem(lista->topLevelItemCount() - 1));
    });
    connect(btNovo, &QPushButton::clicked, this, [this] { novo(); });
    connect(btEditar, &QPushButton::clicked, this, [this] { editar(); });
    connect(btClonar, &QPushButton::clicked, this, [this] { clonar(); });
    connect(btExcluir, &QPushButton::clicked, this, [this] { excluir(); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btSelecionar, &QPushButton::clicked, this, [this] { selecionar(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(lista, &QTreeWidget::itemDoubleClicked, this, [this] { duploClique(); });

    // No row is current yet, so the selection snapshot is skipped and this call only fills the
    // list. The list is loaded again after the migration so that it shows the migrated data.
    carregarLista(true);
    ModelosCarta::migrarCartaInadimplencia(m_modelos);
    carregarLista(false);
}

int TFormSelecionarModelo::idSelecionado() const
{
    return lista->currentItem() ? lista->currentItem()->text(colIdMod).toInt() : 0;
}

int TFormSelecionarModelo::tipoSelecionado() const
{
    return lista->currentItem() ? lista->currentItem()->text(colTipo).toInt() : 0;
}

QString TFormSelecionarModelo::nomeSelecionado() const
{
    return lista->currentItem() ? lista->currentItem()->text(colNome) : QString();
}

int TFormSelecionarModelo::carregarLista(bool lerSelecao)
{
    int lido = 0;
    // With lerSelecao set and a current row, that row is copied into m_lido, including its text
    // from textoModelo, and its id is returned. Otherwise 0 is returned and m_lido is left as it
    // was.
    if (lerSelecao && lista->currentItem()) {
        lido = idSelecionado();
        m_lido = TDadosModelo{};
        m_lido.id = lido;
        m_lido.nome = nomeSelecionado();
        m_lido.titulo = lista->currentItem()->text(colTitulo);
        m_lido.subtitulo = lista->currentItem()->text(colSubTitulo);
        m_lido.texto = m_modelos.textoModelo(lido, false);
    }
    // The name filter applies to this listing only and is cleared right after it, so later queries
    // on m_modelos run without it.
    if (!edBusca->text().trimmed().isEmpty())
        m_modelos.AddFilter(QStringLiteral("ST_NOME_MOD containing ") + SqlTexto::literal(edBusca->text()));
    m_modelos.listarTodosModelos();
    m_modelos.ClearFilter();
    lista->clear();
    for (; !m_modelos.Eof(); m_modelos.Next()) {
        // Each row's TIPO is compared with the tab index, so rows with TIPO 0 appear under
        // Personalizado.
        if (m_modelos.AsInteger(QStringLiteral("TIPO")) != abas->currentIndex())
            continue;
        auto *item = new QTreeWidgetItem(lista);
        item->setText(colNome, m_modelos.AsString(QStringLiteral("ST_NOME_MOD")));
        item->setText(colTitulo, m_modelos.AsString(QStringLiteral("ST_TITULO_MOD")));
        item->setText(colSubTitulo, m_modelos.AsString(QStringLiteral("ST_SUBTITULO_MOD")));
        item->setText(colIdMod, m_modelos.AsString(QStringLiteral("ID_MODELO_MOD")));
        item->setText(colTipo, m_modelos.AsString(QStringLiteral("TIPO")));
        item->setText(colAplicacao, m_modelos.AsString(QStringLiteral("ST_APLICACAO_MOA")));
    }
    return lido;
}

void TFormSelecionarModelo::selecionarModelo(int idModelo)
{
    carregarLista(false);
    // If several rows share the id, the last of them becomes current. m_lido.nome changes only
    // when a row is found.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(colIdMod).toInt() == idModelo) {
            lista->setCurrentItem(lista->topLevelItem(i));
            m_lido.nome = nomeSelecionado();
        }
}

bool TFormSelecionarModelo::editarModeloAplicacao(const QString &aplicacao, int idModelo)
{
    int id = idModelo;
    // With no id, the model linked to the application is used. If there is none, the application's
    // row in MODELOS_PADRAO is cloned and the clone is linked to the application, so the next call
    // finds it. An application with no such row only shows a warning. The editor's result is not
    // read, and false is returned on both paths.
    if (id == 0) {
        const TDadosModelo vinculado = [&] {
            m_modelos.listarModelosAplicacao(aplicacao);
            TDadosModelo m;
            if (!m_modelos.Eof())
                m.id = m_modelos.AsInteger(QStringLiteral("ID_MODELO_MOD"));
            return m;
        }();
        id = vinculado.id;
        if (id == 0) {
            m_modelos.OpenSql(QStringLiteral("SELECT * FROM MODELOS_PADRAO WHERE ST_APLICACAO_MOP = ")
                              + SqlTexto::literal(aplicacao));
            if (m_modelos.Eof()) {
                Dialogs::warning(QStringLiteral("Aplicação \"") + aplicacao
                                 + QStringLiteral("\" invalida. Contate o suporte."));
                return false;
            }
            id = m_modelos.clonarModelo(m_modelos.AsInteger(QStringLiteral("ID_MODELO_MOD")), true);
            m_modelos.definirAplicacao(aplicacao, id);
        }
    }
    TFormEditModelo editor(this);
    editor.idModelo = id;
    editor.carregar(aplicacao);
    editor.exec();
    return false;
}

void TFormSelecionarModelo::trocarAba()
{
    const bool personalizado = abas->currentIndex() == 0;
    // On the Padrão tab, Editar, Excluir and Selecionar are disabled; models there can still be
    // cloned and printed.
    for (QPushButton *b : {btEditar, btExcluir, btSelecionar})
        b->setEnabled(personalizado);
    carregarLista(false);
}

void TFormSelecionarModelo::novo()
{
    // A row named "Nome" is inserted first so that the editor has an id to load. When the editor
    // ends with result 2, that row is deleted again.
    const int id = m_modelos.inserirModelo(QStringLiteral("Nome"), QString(), QString(), QString());
    TFormEditModelo editor(this);
    editor.idModelo = id;
    editor.carregar(QString());
    if (editor.exec() == 2)
        m_modelos.ExecSql(QStringLiteral("DELETE FROM MODELOS WHERE ID_MODELO_MOD=") + QString::number(id));
    carregarLista(false);
}

void TFormSelecionarModelo::editar()
{
    if (!lista->currentItem()) {
        Dialogs::error(NadaSelecionado);
        return;
    }
    editarModeloAplicacao(QString(), idSelecionado());
    carregarLista(false);
}

void TFormSelecionarModelo::duploClique()
{
    // Rows of type 0 open the editor, and other rows are offered for cloning. With no current row,
    // tipoSelecionado returns 0, so editar reports that nothing is selected.
    if (tipoSelecionado() == 0) {
        editar();
        return;
    }
    if (Dialogs::instance().message(QString(), QStringLiteral("Realmente deseja clonar o modelo selecionado?"),
                                    Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
        == Dialogs::Ok)
        clonar();
}

void TFormSelecionarModelo::clonar()
{
    if (!lista->currentItem())
        return;
    // The second argument is true on the Padrão tab. A nonzero result switches to Personalizado.
    // setCurrentIndex emits no change when that tab is already shown, so the list is also reloaded
    // here.
    if (m_modelos.clonarModelo(idSelecionado(), abas->currentIndex() == 1) != 0) {
        abas->setCurrentIndex(0);
        carregarLista(false);
    }
}

void TFormSelecionarModelo::excluir()
{
    if (lista->currentItem()
        && Dialogs::instance().message(QString(), QStringLiteral("Deseja excluir o modelo selecionado?"),
                                       Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel)
               == Dialogs::Ok) {
        try {
            m_modelos.ExecSql(QStringLiteral("DELETE FROM MODELOS WHERE ID_MODELO_MOD = ")
                              + QString::number(idSelecionado()));
        } catch (const KxError &) {
            Dialogs::error(QStringLiteral("Falha ao excluir modelo"));
        }
    }
    carregarLista(false);
}

void TFormSelecionarModelo::imprimir()
{
    if (!lista->currentItem()) {
        Dialogs::error(NadaSelecionado);
        return;
    }
    const TDadosModelo modelo =
        m_modelos.carregarModelo(idSelecionado(), abas->currentIndex() == 1 ? QStringLiteral("x") : QString());
    m_modelos.gerarCartas(modelo, QString(), nullptr, false, 0, 0, true);
}

void TFormSelecionarModelo::selecionar()
{
    // The opener reads the (possibly empty) selection itself.
    if (!lista->currentItem())
        Dialogs::error(NadaSelecionado);
    accept();
}

void TFormSelecionarModelo::keyPressEvent(QKeyEvent *evento)
{
    // Enter on the list accepts without the check that selecionar makes. Every other key goes to
    // QDialog's handling.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && lista->hasFocus()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}
