/*
 * Runs regression tests for reports. The cases live in a seven-column model that is loaded from
 * and saved to '|'-separated text files; each case is a file name, a report id and its parameters.
 * Processing a row runs the report to an XML file under the test folder's destino/novo plus the
 * branch suffix. It then compares that file's MD5 with the stored old document's, or with the
 * digest kept in the list when that document is missing, and writes the result and the time taken.
 * The branch combo sets the suffix and reloads that branch's list. The other buttons view,
 * compare, export, edit and delete rows, or copy current digests over old ones.
 */
#include "TesteRelatorios.h"

#include "ComparacaoDocumentos.h"
#include "Deruvuzova.h"
#include "Dialogs.h"
#include "EditarRelatorioTeste.h"
#include "KxRelatorio.h"
#include "KxUteisListas.h"
#include "KxUteisSeguranca.h"
#include "Paths.h"
#include "ReDararoraraThread.h"

#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These are the texts of the Resultado column; processarLinha writes one of them per row.
const QString Erro = QStringLiteral("*** ERRO ***");
const QString Correto = QStringLiteral("Correto");
const QString FiltroTxt = QStringLiteral("Documento de Texto(*.txt)");

} // namespace

// The folder is resolved once and cached in a static. It is returned by reference, so a change
// made through it holds for every instance.
QString &TFormTesteRelatorios::pastaTeste()
{
    static QString pasta;
    if (pasta.isEmpty())
        pasta = Paths::resolve(QStringLiteral("testes-relatorios"));
    return pasta;
}

TFormTesteRelatorios::TFormTesteRelatorios(TGlobalInfo *sessao, QWidget *parent)
    : QWidget(parent), m_sessao(sessao)
{
    // This is the default list path until a list is opened or saved; the open and save dialogs
    // start from it.
    m_arquivoLista = Paths::resolve(QStringLiteral("testeRel.txt"));
    // Seven columns, matching the headers below and the c* column indices used throughout the
    // file.
    m_modelo = new QStandardItemModel(0, 7, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Nome Arq"), QStringLiteral("Relatório"),
                                         QStringLiteral("Parametros"), QStringLiteral("MD5Antigo"),
                                         QStringLiteral("MD5Atual"), QStringLiteral("Resultado"),
                                         QStringLiteral("Tempo")});
    m_lista = new QTreeView;
    m_lista->setModel(m_modelo);
    m_lista->setRootIsDecorated(false);
    // Cells are never edited in place; every change goes through editarSelecionado or the
    // processing methods.
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setToolTip(QStringLiteral("Duplo clique para processar."));
    for (int c : {cArquivo, cRelatorio, cResultado, cTempo})
        m_lista->setColumnWidth(c, 90);
    m_lista->setColumnWidth(cParametros, 200);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ramificação:")));
    cbRamo = new QComboBox;
    cbRamo->addItems({QStringLiteral("Branch"), QStringLiteral("Trunk")});
    topo->addWidget(cbRamo);
    auto *abrir = new QPushButton(QStringLiteral("&Abrir"));
    auto *salvarTxt = new QPushButton(QStringLiteral("&Salvar em txt"));
    auto *btSalvarLista = new QPushButton(QStringLiteral("Salvar Lista"));
    auto *processar = new QPushButton(QStringLiteral("&Processar teste"));
    for (auto *b : {abrir, salvarTxt, btSalvarLista, processar})
        topo->addWidget(b);
    topo->addStretch();

    auto *acoes = new QHBoxLayout;
    auto *atual = new QPushButton(QStringLiteral("Visualizar Atual"));
    auto *antigo = new QPushButton(QStringLiteral("Visualizar Antigo"));
    auto *btComparar = new QPushButton(QStringLiteral("Comparar"));
    auto *html = new QPushButton(QStringLiteral("HTML"));
    auto *editar = new QPushButton(QStringLiteral("Editar Selecionado"));
    auto *apagar = new QPushButton(QStringLiteral("Apagar MD5 Atual"));
    for (auto *b : {atual, antigo, btComparar, html, editar, apagar})
        acoes->addWidget(b);
    acoes->addStretch();

    auto *cuidado = new QHBoxLayout;
    cuidado->addWidget(new QLabel(QStringLiteral("Cuidado: MD5 Atual -> Antigo")));
    auto *selecionado = new QPushButton(QStringLiteral("Selecionado"));
    auto *todos = new QPushButton(QStringLiteral("Todos"));
    cuidado->addWidget(selecionado);
    cuidado->addWidget(todos);
    cuidado->addStretch();
    edBusca = new QLineEdit;
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    cuidado->addWidget(edBusca);
    cuidado->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(m_lista, 1);
    layout->addLayout(acoes);
    layout->addLayout(cuidado);

    // activated fires only on a user choice, so setting the index inside definirRamificacao does
    // not call it again.
    connect(cbRamo, &QComboBox::activated, this, [this](int i) { definirRamificacao(i); });
    connect(abrir, &QPushButton::clicked, this, [this] {
        const QString arquivo = Dialogs::instance().openFileName(QStringLiteral("Abrir"), QFileInfo(m_arquivoLista).path(),
                                                                 FiltroTxt);
        if (!arquivo.isEmpty())
            carregarLista(arquivo);
    });
    connect(salvarTxt, &QPushButton::clicked, this, [this] {
        const QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("Salvar em txt"), m_arquivoLista, FiltroTxt);
        if (!arquivo.isEmpty())
            salvarLista(arquivo, false);
    });
    connect(btSalvarLista, &QPushButton::clicked, this, [this] {
        // Saving the source list starts in origem, where definirRamificacao looks for each
        // branch's list. It clears digests and results first.
        const QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("Salvar Lista"),
                                                                 pastaTeste() + QStringLiteral("/origem/"), FiltroTxt);
        if (!arquivo.isEmpty())
            this->salvarLista(arquivo, true);
    });
    connect(processar, &QPushButton::clicked, this, [this] { processarTodos(); });
    connect(m_lista, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) { processarLinha(i.row()); });
    // Moving the current row keeps the trailing empty row in step (see aoSelecionar).
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { aoSelecionar(i.row()); });
    connect(atual, &QPushButton::clicked, this, [this] { visualizarAtual(); });
    connect(antigo, &QPushButton::clicked, this, [this] { visualizarAntigo(); });
    connect(btComparar, &QPushButton::clicked, this, [this] { comparar(); });
    connect(html, &QPushButton::clicked, this, [this] { salvarHtml(); });
    connect(editar, &QPushButton::clicked, this, [this] { editarSelecionado(); });
    connect(apagar, &QPushButton::clicked, this, [this] { apagarMd5Atual(); });
    connect(selecionado, &QPushButton::clicked, this, [this] { copiarMd5(false); });
    connect(todos, &QPushButton::clicked, this, [this] { copiarMd5(true); });
    connect(edBusca, &QLineEdit::returnPressed, this, [this] { buscar(edBusca->text()); });
    connect(ok, &QPushButton::clicked, this, [this] { buscar(edBusca->text()); });
    // Delete acts only while the list itself has focus.
    auto *excluir = new QShortcut(QKeySequence(Qt::Key_Delete), m_lista, nullptr, nullptr, Qt::WidgetShortcut);
    connect(excluir, &QShortcut::activated, this, [this] { excluirSelecionado(); });
}

QString TFormTesteRelatorios::texto(int linha, int coluna) const
{
    const QStandardItem *item = m_modelo->item(linha, coluna);
    // Cells that were never set have no item and read as empty text.
    return item ? item->text() : QString();
}

void TFormTesteRelatorios::definir(int linha, int coluna, const QString &valor)
{
    // This replaces the cell's item, which drops its background until pintar runs again.
    m_modelo->setItem(linha, coluna, new QStandardItem(valor));
}

void TFormTesteRelatorios::adicionarLinha(const QStringList &campos)
{
    QList<QStandardItem *> itens;
    // Fields beyond the given count become empty cells, so a short list still fills all seven
    // columns.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        itens << new QStandardItem(campos.value(c));
    m_modelo->appendRow(itens);
    pintar();
}

// Rows alternate between light yellow and the window colour.
void TFormTesteRelatorios::pintar()
{
    // The whole table is repainted because inserting or removing a row shifts the parity of every
    // later row.
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            if (QStandardItem *item = m_modelo->item(r, c))
                item->setBackground(r % 2 ? QBrush(QColor(255, 255, 198)) : QBrush());
}

int TFormTesteRelatorios::linhaSelecionada() const
{
    const QModelIndex i = m_lista->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFormTesteRelatorios::definirRamificacao(int indice)
{
    cbRamo->setCurrentIndex(indice);
    // Index 0 gives the suffix Branch and any other index gives none. The suffix goes into the
    // list name and the output folders, e.g. KxBTesteRelsBranch.txt and destino/novoBranch.
    m_ramo = indice == 0 ? QStringLiteral("Branch") : QString();
    // Rows of the previous branch are dropped even when the new branch has no list file.
    m_modelo->removeRows(0, m_modelo->rowCount());
    const QString lista = pastaTeste() + QStringLiteral("/origem/KxBTesteRels") + m_ramo + QStringLiteral(".txt");
    if (QFileInfo::exists(lista))
        carregarLista(lista);
}

void TFormTesteRelatorios::carregarLista(const QString &arquivo)
{
    // The loaded path becomes the default for later saves and for the open dialog.
    m_arquivoLista = arquivo;
    KxUteis::LoadListViewFromFile(m_modelo, arquivo, QLatin1Char('|'), 6);
    pintar();
}

void TFormTesteRelatorios::salvarLista(const QString &arquivo, bool limpar)
{
    // Clearing the old digest, the current digest and the result of each row leaves only the case
    // definitions and the times to be written.
    if (limpar)
        for (int r = 0; r < m_modelo->rowCount(); ++r)
            for (int c : {cMd5Antigo, cMd5Atual, cResultado})
                definir(r, c, QString());
    // The folder is created first, so saving into a folder that does not exist yet still works.
    QDir().mkpath(QFileInfo(arquivo).path());
    KxUteis::SaveListViewToFile(m_modelo, arquivo, QLatin1Char('|'), false);
    m_arquivoLista = arquivo;
}

QString TFormTesteRelatorios::documentoNovo(int linha) const
{
    // Each case's output is named after its trimmed file-name cell with .xml added.
    return pastaTeste() + QStringLiteral("/destino/novo") + m_ramo + QLatin1Char('/') + texto(linha, cArquivo).trimmed()
           + QStringLiteral(".xml");
}

QString TFormTesteRelatorios::documentoAntigo(int linha) const
{
    return pastaTeste() + QStringLiteral("/Destino/antigo") + m_ramo + QLatin1Char('/')
           + texto(linha, cArquivo).trimmed() + QStringLiteral(".xml");
}

bool TFormTesteRelatorios::processarLinha(int linha)
{
    // Rows without a file name, such as the trailing empty row, are skipped and give false.
    if (linha < 0 || linha >= m_modelo->rowCount() || texto(linha, cArquivo).trimmed().isEmpty())
        return false;
    const QString novo = documentoNovo(linha);
    QElapsedTimer relogio;
    relogio.start();
    gerarDocumentoNovo(linha);
    const double segundos = relogio.elapsed() / 1000.0;
    QString tempo = texto(linha, cTempo);
    // Times accumulate in the cell across runs, separated by spaces. For example, 12345 ms appends
    // 12.35 seg URG; the URG mark is added above 9999 ms.
    tempo += (tempo.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(segundos, 'f', 2)
             + (relogio.elapsed() > 9999 ? QStringLiteral(" seg URG") : QStringLiteral(" seg"));
    definir(linha, cTempo, tempo);

    const QString atual = KxUteis::Md5File(novo);
    // The stored document's digest; without the document the digest kept in the
    // list stands for it.
    const QString antigo = QFileInfo::exists(documentoAntigo(linha)) ? KxUteis::Md5File(documentoAntigo(linha))
                                                                      : texto(linha, cMd5Antigo).trimmed();
    definir(linha, cMd5Atual, atual);
    // The old-digest cell is overwritten whenever the stored document exists, so a later list save
    // keeps that digest even without the document.
    definir(linha, cMd5Antigo, antigo);
    // A document that could not be made or compared is never a pass.
    const bool igual = !atual.isEmpty() && !antigo.isEmpty() && atual.compare(antigo, Qt::CaseInsensitive) == 0;
    definir(linha, cResultado, igual ? Correto : Erro);
    // The new document stays for "Comparar" and "Visualizar" when it differs.
    if (igual)
        QFile::remove(novo);
    pintar();
    return true;
}

void TFormTesteRelatorios::processarTodos()
{
    QElapsedTimer relogio;
    relogio.start();
    // Rows run one after another on this thread, and each run writes only its own row's cells.
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        processarLinha(r);
    // The total is reported in minutes with two decimals; e.g. 90000 ms shows as 1.50.
    Dialogs::instance().message(QStringLiteral("Teste"),
                                QStringLiteral("Fim do teste\r\n\r\nTempo de processamento: ")
                                    + QString::number(relogio.elapsed() / 60000.0, 'f', 2) + QStringLiteral(" minutos "),
                                Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::Ok);
}

void TFormTesteRelatorios::copiarMd5(bool todos)
{
    const int linha = linhaSelecionada();
    // Copying every row needs no selected row.
    if (!todos && linha < 0)
        return;
    const QString pergunta = todos ? QStringLiteral("Deseja substituir o MD5 antigo pelo atual de todos os relatorios?\r\nNão recomendado")
                                   : QStringLiteral("Deseja substituir o MD5 antigo pelo atual do relatorio selecionado?\r\nNão recomendado");
    // Two confirmations, each defaulting to No, are required because the old digest is the
    // reference later runs are judged against.
    if (!Dialogs::confirm(pergunta, QString(), Dialogs::No)
        || !Dialogs::confirm(QStringLiteral("Certeza que deseja continuar?"), QString(), Dialogs::No))
        return;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (todos || r == linha)
            definir(r, cMd5Antigo, texto(r, cMd5Atual));
    pintar();
}

void TFormTesteRelatorios::apagarMd5Atual()
{
    // Only the current digests and results are cleared; the old digests stay as the reference.
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        definir(r, cMd5Atual, QString());
        definir(r, cResultado, QString());
    }
    pintar();
}

void TFormTesteRelatorios::buscar(const QString &procurado)
{
    // The search matches a prefix, ignoring case and surrounding spaces. It scans every column,
    // row by row, and the first hit becomes the current row.
    const QString alvo = procurado.trimmed().toUpper();
    if (alvo.isEmpty())
        return;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            if (texto(r, c).trimmed().toUpper().startsWith(alvo)) {
                // Setting the current index runs aoSelecionar, as a click would.
                m_lista->setCurrentIndex(m_modelo->index(r, 0));
                m_lista->setFocus();
                return;
            }
}

void TFormTesteRelatorios::excluirSelecionado()
{
    const int linha = linhaSelecionada();
    if (linha < 0) {
        Dialogs::warning(QStringLiteral("Nenhum item selecionado!!!"));
        return;
    }
    if (linha == m_modelo->rowCount() - 2)
        return;
    // The row leaves the model only; the list file changes on the next save.
    m_modelo->removeRow(linha);
    pintar();
}

// The last row is always an empty one to write a new test into; an empty last row
// goes when the selection moves away from the end.
void TFormTesteRelatorios::aoSelecionar(int linha)
{
    // With five rows, making row 4 current appends an empty sixth row. Making row 0, 1 or 2
    // current afterwards removes it again while its file name is empty.
    const int n = m_modelo->rowCount();
    if (linha >= 0 && linha == n - 1)
        adicionarLinha({QString(), QString(), QString(), QString()});
    else if (linha >= 0 && linha < n - 2 && texto(n - 1, cArquivo).trimmed().isEmpty())
        m_modelo->removeRow(n - 1);
}

void TFormTesteRelatorios::visualizarAtual()
{
    const int linha = linhaSelecionada();
    if (linha < 0)
        return;
    TKxRelatorio rel(false, QString(), true);
    // configurar, when set, lets the owner apply its layout settings before the report is added.
    if (configurar)
        configurar(rel.conf);
    // The report is shown on screen with the row's parameters and the same fixed date the HTML
    // export uses; no test file is written.
    rel.AddById(texto(linha, cRelatorio).trimmed(), texto(linha, cParametros), QDate(1899, 12, 30), m_sessao);
    rel.Visualizar();
}

void TFormTesteRelatorios::gerarDocumentoNovo(int linha)
{
    const QString novo = documentoNovo(linha);
    // Any earlier new document is removed first, so a failed run does not leave a stale file to be
    // digested.
    QFile::remove(novo);
    QDir().mkpath(QFileInfo(novo).path());
    QString md5;
    TKxRelatorio rel(false, QString(), false);
    // The digest this call fills is not used; processarLinha digests the written file itself.
    rel.ExecutarParaArquivo(texto(linha, cRelatorio).trimmed(), texto(linha, cParametros), md5, novo, m_sessao);
}

void TFormTesteRelatorios::comparar()
{
    const int linha = linhaSelecionada();
    if (linha < 0 || texto(linha, cArquivo).trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Nenhum item selecionado!!!"));
        return;
    }
    const QString antigo = documentoAntigo(linha);
    if (!QFileInfo::exists(antigo)) {
        Dialogs::error(QStringLiteral("O documento antigo não existe:\r\n%1").arg(QDir::toNativeSeparators(antigo)));
        return;
    }
    // processing keeps the new document only when it differs: otherwise it is made
    // here for the comparison and removed after it
    const QString novo = documentoNovo(linha);
    const bool existia = QFileInfo::exists(novo);
    if (!existia)
        gerarDocumentoNovo(linha);
    // A false ok carries the message shown instead of the comparison window.
    const auto resultado = TFormComparacaoDocumentos::comparar(antigo, novo);
    if (!existia)
        QFile::remove(novo);
    if (!resultado.ok) {
        Dialogs::error(resultado.texto);
        return;
    }
    TFormComparacaoDocumentos janela(antigo, novo, resultado, this);
    janela.exec();
}

void TFormTesteRelatorios::visualizarAntigo()
{
    const int linha = linhaSelecionada();
    // Without the stored document the button does nothing and shows no message.
    if (linha >= 0 && QFileInfo::exists(documentoAntigo(linha)))
        Deruvuzova::imprimir(documentoAntigo(linha));
}

void TFormTesteRelatorios::salvarHtml()
{
    QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("HTML"), QString(), QStringLiteral("Página da Web(*.html)"));
    if (arquivo.isEmpty())
        return;
    // The extension is added when the chosen name lacks it, in any letter case.
    if (!arquivo.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".html");
    TKxRelatorio rel(false, QString(), false);
    // Every row with a report id goes into one document in list order; the trailing empty row is
    // skipped.
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (!texto(r, cRelatorio).trimmed().isEmpty())
            rel.AddById(texto(r, cRelatorio).trimmed(), texto(r, cParametros), QDate(1899, 12, 30), m_sessao);
    rel.SaveHTML(arquivo);
}

void TFormTesteRelatorios::editarSelecionado()
{
    const int linha = linhaSelecionada();
    if (linha < 0)
        return;
    QString arquivo = texto(linha, cArquivo), relatorio = texto(linha, cRelatorio),
            parametros = texto(linha, cParametros), atual = texto(linha, cMd5Atual), antigo = texto(linha, cMd5Antigo);
    // The dialog edits copies of the cells, and the row changes only when it returns true.
    if (!TFormEditarRelatorioTeste::editarTeste(arquivo, relatorio, parametros, atual, antigo))
        return;
    definir(linha, cArquivo, arquivo);
    definir(linha, cRelatorio, relatorio);
    definir(linha, cParametros, parametros);
    definir(linha, cMd5Atual, atual);
    definir(linha, cMd5Antigo, antigo);
    pintar();
}
