// The main window's work on the marked charges: the "Marcar" menu, the double and
// right click on a row, the hover popup, the operations of the menu "Cobranças"
// and the composition report. The work itself is in OperacoesCobrancas and
// MarcacaoCobrancas; here are the questions, the progress and the summaries.

#include "Principal.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "HintCobs.h"
#include "IdsSelecionados.h"
#include "KxUteis.h"
#include "MarcacaoCobrancas.h"
#include "MenuPrincipal.h"
#include "ModeloCobrancas.h"
#include "OperacoesCobrancas.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SacadoClass.h"
#include "SelDate3.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>

namespace {

// Shared message for the actions that need at least one marked charge.
const QString NenhumaMarcada = QStringLiteral("Nenhuma cobrança marcada.");

// The list's mouse and the month box's keys reach the window through this.
class FiltroEventosLista : public QObject
{
public:
    // Parented to the window, so it is freed together with it.
    explicit FiltroEventosLista(TFormPrincipal *janela) : QObject(janela), m_janela(janela) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // On the month box, a double click or any key press opens the date picker and is consumed,
        // so the box cannot be typed into directly.
        if (objeto == m_janela->EdVencimento) {
            if (evento->type() == QEvent::MouseButtonDblClick || evento->type() == QEvent::KeyPress) {
                m_janela->EdVencimentoDblClick();
                return true;
            }
        } else if (evento->type() == QEvent::MouseMove) {
            // Mouse moves on the list's viewport feed the hover popup. Their positions are in
            // viewport coordinates, which is what indexAt expects.
            m_janela->ListViewBoletosMouseMove(static_cast<QMouseEvent *>(evento)->position().toPoint());
        } else if (evento->type() == QEvent::MouseButtonPress) {
            // Any mouse press closes an open hover popup. These list events still pass on, because
            // the filter returns false.
            TFormHintCobs::fechar();
        }
        return false;
    }

private:
    TFormPrincipal *m_janela;
};

// Yes is the default button; any other answer counts as no.
bool sim(const QString &pergunta)
{
    return Dialogs::instance().message(QString(), pergunta, Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                                       Dialogs::Yes)
           == Dialogs::Yes;
}

// A menu item of the window by its caption (items of other modules are found by
// what the user sees).
QAction *itemPorTexto(QMainWindow *janela, const QString &texto)
{
    // Finds the first action under the menu bar whose text matches exactly, including any '&'
    // mnemonic. Returns nullptr when no item has that text.
    for (QAction *a : janela->menuBar()->findChildren<QAction *>())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// The charges that another clerk or a return file changed since the list was
// loaded, each with its reason.
void avisarRecusas(const OperacoesCobrancas::Contagem &c)
{
    if (!c.recusas.isEmpty())
        Dialogs::warning(OperacoesCobrancas::textoRecusas(c));
}

// Sets the bar's total and resets it on construction, and resets it again on destruction, also
// when the operation throws. Each step reports the number done, repaints the bar and processes
// events other than user input, so the clerk cannot click during the run.
class Progresso
{
public:
    explicit Progresso(int total)
    {
        Principal::progresso().definirTotal(total);
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
    }
    ~Progresso()
    {
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
    }
    OperacoesCobrancas::Passo passo() const
    {
        return [](int feitos) {
            Principal::atualizarProgresso(feitos);
            Principal::desenharProgresso();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
};

} // namespace

void TFormPrincipal::montarAcoesCobrancas()
{
    // Registers each handler in m_acoes under its action name.
    const auto acao = [this](const char *nome, std::function<void()> f) { m_acoes.insert(QLatin1String(nome), std::move(f)); };
    acao("Nova1Click", [this] { Nova1Click(); });
    acao("Editarcobranasmarcadas1Click", [this] { editarCobranca(true); });
    acao("Encontrarboleto1Click", [this] { Encontrarboleto1Click(); });
    acao("Excluir1Click", [this] { Excluir1Click(); });
    acao("Cancelar1Click", [this] { Cancelar1Click(); });
    acao("Desfazercancelamento1Click", [this] { Desfazercancelamento1Click(); });
    acao("Desfazer1Click", [this] { Desfazer1Click(); });
    acao("Alterardatadevencimentodascobranas1Click", [this] { Alterardatadevencimentodascobranas1Click(); });
    acao("alterarJurosDasMarcadasClick", [this] { alterarTaxa(false); });
    acao("Alterarmultadascobranasmarcadas1Click", [this] { alterarTaxa(true); });
    acao("NalterarNNClick", [this] { fixarNossoNumero(true); });
    acao("Semprealterarnossonumdascobmarcadas1Click", [this] { fixarNossoNumero(false); });
    acao("Relatriodecomposies1Click", [this] { relatorioComposicao(QStringLiteral("Relatriodecomposies1Click")); });
    acao("Composiesdascobranasmarcadas1Click",
         [this] { relatorioComposicao(QStringLiteral("Composiesdascobranasmarcadas1Click")); });
    acao("Cartadeinadiplncia1Click", [this] {
        if (contarCobrancasMarcadas() == 0)
            Dialogs::information(NenhumaMarcada);
        abrirJanela(QStringLiteral("Cartadeinadiplncia1Click"));
    });
    acao("Marcartodas1Click", [this] { marcarTodas(true); });
    acao("Desmarcartodas1Click", [this] { marcarTodas(false); });
    acao("Marcaritenscomvencimentoem1Click", [this] {
        const auto inicio = Dialogs::instance().date(QStringLiteral("Data inicial"), Clock::today());
        // The final date is asked only when an initial date was given; cancelling either dialog
        // marks nothing.
        const auto fim = inicio ? Dialogs::instance().date(QStringLiteral("Data final"), Clock::today()) : std::nullopt;
        if (inicio && fim)
            MarcacaoCobrancas::marcarPorVencimento(*modeloCobrancas, *inicio, *fim);
    });
    acao("Marcarcobranasliquidadasentre1Click", [this] {
        const auto inicio = Dialogs::instance().date(QStringLiteral("Data inicial"), Clock::today());
        const auto fim = inicio ? Dialogs::instance().date(QStringLiteral("Data final"), Clock::today()) : std::nullopt;
        if (inicio && fim)
            MarcacaoCobrancas::marcarPorLiquidacao(*modeloCobrancas, dadosCobrancas(), *inicio, *fim);
    });
    acao("Marcarboletoscomcdigoentre1Click", [this] {
        const auto primeiro = Dialogs::instance().inputText(QString(), QStringLiteral("Digite o código da primeira cobrança:"),
                                                            QString(), false, QString());
        // The same pattern for a range of codes, which are passed on as text.
        const auto ultimo = primeiro ? Dialogs::instance().inputText(QString(),
                                                                     QStringLiteral("Digite o código da última cobrança:"),
                                                                     QString(), false, QString())
                                     : std::nullopt;
        if (primeiro && ultimo)
            MarcacaoCobrancas::marcarPorCodigo(*modeloCobrancas, *primeiro, *ultimo);
    });

    // Single-shot 500 ms delay before the hover popup; every mouse move restarts it.
    Timer4 = new QTimer(this);
    Timer4->setInterval(500);
    Timer4->setSingleShot(true);
    connect(Timer4, &QTimer::timeout, this, &TFormPrincipal::Timer4Timer);
    auto *filtro = new FiltroEventosLista(this);
    ListViewBoletos->setMouseTracking(true);
    // Item views receive mouse events on their viewport, and mouse tracking delivers moves even
    // when no button is pressed.
    ListViewBoletos->viewport()->installEventFilter(filtro);
    EdVencimento->installEventFilter(filtro);
    connect(ListViewBoletos, &QTreeView::doubleClicked, this, &TFormPrincipal::ListViewBoletosDblClick);
    ListViewBoletos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListViewBoletos, &QWidget::customContextMenuRequested, this, [this](const QPoint &ponto) {
        const QModelIndex indice = ListViewBoletos->indexAt(ponto);
        // A right click edits only when the row under the cursor is selected; editarCobranca then
        // works on the current row.
        if (indice.isValid() && ListViewBoletos->selectionModel()->isRowSelected(indice.row(), {}))
            editarCobranca(false);
    });
}

// Marks --------------------------------------------------------------------------

void TFormPrincipal::marcarTodas(bool marcar)
{
    modeloCobrancas->marcarTodos(marcar);
}

int TFormPrincipal::contarCobrancasMarcadas()
{
    // Besides the count, this writes the earliest and latest due dates of the marked charges into
    // the two fields.
    return MarcacaoCobrancas::contar(*modeloCobrancas, &vencimentoInicialMarcadas, &vencimentoFinalMarcadas);
}

void TFormPrincipal::desmarcarLiquidadasCanceladas()
{
    // Also writes the counts into qtdLiquidadasDesmarcadas and qtdFalhas; the cancel summary reads
    // the first.
    MarcacaoCobrancas::desmarcarLiquidadasCanceladas(*modeloCobrancas, dadosCobrancas(), &qtdLiquidadasDesmarcadas,
                                                     &qtdFalhas);
}

void TFormPrincipal::ListViewBoletosDblClick(const QModelIndex &indice)
{
    // The row must also exist in the loaded data, not only in the view.
    if (!indice.isValid() || indice.row() >= dadosCobrancas().size())
        return;
    Timer4->stop();
    m_itemSobMouse = QPersistentModelIndex();
    // The double-clicked row becomes the only marked one. The action then depends on its status: 1
    // reverses it, 2 undoes the cancellation, and anything else triggers the liquidation item,
    // found by its caption. When that item is absent, the unavailable message is shown.
    modeloCobrancas->marcarTodos(false);
    modeloCobrancas->marcar(indice.row(), true);
    const int status = dadosCobrancas().at(indice.row()).status;
    if (status == 1)
        executar(QStringLiteral("Desfazer1Click"));
    else if (status == 2)
        executar(QStringLiteral("Desfazercancelamento1Click"));
    else if (QAction *liquidar = itemPorTexto(this, QStringLiteral("Liquidar cobrança(s) marcada(s)")))
        liquidar->trigger();
    else
        Dialogs::information(MenuPrincipal::Indisponivel);
}

// Hover popup ---------------------------------------------------------------------

void TFormPrincipal::ListViewBoletosMouseMove(const QPoint &posicao)
{
    // Each move clears the pending row and stops the timer, so the popup appears only after the
    // mouse rests 500 ms on one row.
    m_itemSobMouse = QPersistentModelIndex();
    Timer4->stop();
    if (!empresaGlobal || !empresaGlobal->mostrarDicas)
        return;
    const QModelIndex indice = ListViewBoletos->indexAt(posicao);
    TFormHintCobs::fechar();
    if (!indice.isValid())
        return;
    m_itemSobMouse = indice;
    // The global cursor position is kept so that Timer4Timer can tell whether the mouse has moved
    // since.
    m_posicaoSobMouse = QCursor::pos();
    Timer4->start();
}

void TFormPrincipal::Timer4Timer()
{
    Timer4->stop();
    // The popup opens only if the row still exists (a reload invalidates the persistent index),
    // the window is still active and the cursor has not moved.
    if (!m_itemSobMouse.isValid() || QApplication::activeWindow() != this || QCursor::pos() != m_posicaoSobMouse)
        return;
    const int linha = m_itemSobMouse.row();
    if (linha >= dadosCobrancas().size())
        return;
    TComposicao linhas;
    TCobranca cobranca(m_usuario->conexao());
    // The composition is read from the database for the row's idRecebimento every time the popup
    // opens.
    cobranca.composicaoCobranca(QString::number(dadosCobrancas().at(linha).idRecebimento), linhas);
    TFormHintCobs::mostrar(this, m_posicaoSobMouse, linhas);
}

// The month box ---------------------------------------------------------------------

void TFormPrincipal::EdVencimentoDblClick()
{
    // The box holds MM/yyyy. Prefixing "01/" parses it as the month's first day, and text that
    // does not parse starts the picker at today.
    const QDate mostrado = QDate::fromString(QStringLiteral("01/") + EdVencimento->text().trimmed(),
                                             QStringLiteral("dd/MM/yyyy"));
    const QDate data = TFormSelData3::selecionarData(mostrado.isValid() ? mostrado : Clock::today());
    // An invalid date from the picker leaves the box and the list unchanged.
    if (!data.isValid())
        return;
    EdVencimento->setText(data.toString(QStringLiteral("MM/yyyy")));
    // The position in the charge list is reset before the new month loads.
    cobrancas.indiceCobrancas = 0;
    recarregar();
}

// New and edited charges ------------------------------------------------------------

void TFormPrincipal::Nova1Click()
{
    if (empresaSelecionada() < 0)
        return;
    TContaBanco contas(m_usuario->conexao());
    // A company id of 0 or less falls back to company 1.
    const int idEmpresa = m_empresa->idEmpresa() > 0 ? m_empresa->idEmpresa() : 1;
    // With no bank account, the clerk is sent to the bank account registration instead of the
    // new-charge window.
    if (!contas.carregarContas(idEmpresa, true) || contas.Eof()) {
        Dialogs::information(QStringLiteral("Não existe nenhuma conta bancária cadastrada."));
        executar(QStringLiteral("Contabancria1Click"));
        return;
    }
    // The list is reloaded only when the window returns 1.
    if (abrirJanela(QStringLiteral("NovaCobranca")) == 1)
        recarregar();
}

void TFormPrincipal::editarCobranca(bool porMenu)
{
    const QModelIndex atual = ListViewBoletos->currentIndex();
    // Only the current row counts, and only while it is selected; otherwise linha is -1.
    const int linha = atual.isValid() && ListViewBoletos->selectionModel()->isRowSelected(atual.row(), {})
                          ? atual.row()
                          : -1;
    if (linha < 0 || linha >= dadosCobrancas().size()) {
        if (porMenu)
            Dialogs::information(QStringLiteral("Nenhuma cobrança selecionada."));
        return;
    }
    const _TDado &dado = dadosCobrancas().at(linha);
    if (!porMenu) {
        // The right-click path edits only open charges (status 0) and requires permission 39; the
        // menu path skips both checks.
        if (dado.status != 0)
            return;
        if (!Principal::verificarPermissao(39)) {
            Dialogs::information(QStringLiteral("Acesso negado."));
            return;
        }
    }
    // The list's copy only spares the clerk an editor that would not open: the
    // editor decides again on the charge as stored.
    if (dado.online || (porMenu && (dado.status == 1 || dado.status == 2))) {
        Dialogs::information(TCobranca::recusaEdicao(dado.status, dado.online));
        return;
    }
    static const QStringList formas{QStringLiteral("Boleto"), QStringLiteral("Cheque"), QStringLiteral("Dinheiro"),
                                    QStringLiteral("Cartão")};
    // The payment form is an index into formas taken from the column text. Unknown text gives -1,
    // which becomes 0: "Cheque" gives 1, anything unlisted gives 0.
    formaPagamentoEdicao =
        qMax(0, int(formas.indexOf(modeloCobrancas->texto(linha, ListaCobrancas::ColFormaPagamento).trimmed())));
    // The charge id and payment form reach the edit window through these members.
    idCobrancaEdicao = QString::number(dado.idRecebimento);
    abrirJanela(QStringLiteral("EditarCobranca"));
    // the menu's entry is read again by executar
    if (!porMenu)
        relerCobrancas();
}

// Deleting, cancelling, undoing, reversing, due dates ----------------------------------

void TFormPrincipal::Excluir1Click()
{
    if (empresaSelecionada() < 0)
        return;
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    if (!sim(QStringLiteral("Deseja excluir as cobranças marcadas?")))
        return;
    const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
    OperacoesCobrancas::Exclusao r;
    {
        // The block scope lets the Progresso destructor reset the bar before any message box
        // appears.
        Progresso progresso(int(marcadas.size()));
        habilitarControles(false);
        OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), m_empresa->idEmpresa());
        r = ops.excluir(marcadas, progresso.passo());
        habilitarControles(true);
    }
    // recusa is a single message, while recusas is a list shown as one joined box.
    if (!r.recusa.isEmpty())
        Dialogs::warning(r.recusa);
    if (!r.recusas.isEmpty())
        Dialogs::warning(r.recusas.join(QStringLiteral("\r\n")));
    Dialogs::information(r.resumo());
    recarregar();
}

void TFormPrincipal::Cancelar1Click()
{
    if (empresaSelecionada() < 0)
        return;
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    if (!sim(QStringLiteral("Deseja cancelar as cobranças marcadas?")))
        return;
    // Liquidated and cancelled charges are unmarked before the list is collected, so they are
    // never cancelled. Their count feeds the summary.
    desmarcarLiquidadasCanceladas();
    const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
    OperacoesCobrancas::Contagem c;
    {
        Progresso progresso(int(marcadas.size()));
        habilitarControles(false);
        OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), m_empresa->idEmpresa());
        c = ops.cancelar(marcadas, progresso.passo());
        habilitarControles(true);
    }
    // The list is reloaded before the refusals and the summary are shown.
    recarregar();
    avisarRecusas(c);
    Dialogs::information(OperacoesCobrancas::resumoCancelamento(c, qtdLiquidadasDesmarcadas));
}

void TFormPrincipal::Desfazercancelamento1Click()
{
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    if (!sim(QStringLiteral("Deseja desfazer o cancelamento das cobranças marcadas?")))
        return;
    const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
    OperacoesCobrancas::Contagem c;
    {
        Progresso progresso(int(marcadas.size()));
        habilitarControles(false);
        OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), m_empresa->idEmpresa());
        c = ops.desfazerCancelamento(marcadas, progresso.passo());
        habilitarControles(true);
    }
    recarregar();
    avisarRecusas(c);
    Dialogs::information(OperacoesCobrancas::resumoDesfazer(c));
}

void TFormPrincipal::Desfazer1Click()
{
    if (empresaSelecionada() < 0)
        return;
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    if (!sim(QStringLiteral("Deseja mesmo estornar os marcados?")))
        return;
    // Reset first, then set from the operation's failure count.
    qtdFalhas = 0;
    const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
    OperacoesCobrancas::Contagem c;
    {
        Progresso progresso(int(marcadas.size()));
        habilitarControles(false);
        // The global company's id is used when there is one, otherwise this window's company.
        const int idEmpresa = globalInfo && globalInfo->empresa() ? globalInfo->empresa()->idEmpresa()
                                                                  : m_empresa->idEmpresa();
        OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), idEmpresa);
        c = ops.estornar(marcadas, progresso.passo());
        qtdFalhas = c.falhas;
        habilitarControles(true);
    }
    avisarRecusas(c);
    Dialogs::information(OperacoesCobrancas::resumoEstorno(c));
    recarregar();
}

void TFormPrincipal::Alterardatadevencimentodascobranas1Click()
{
    // Unmarking comes before the count, so when every marked charge was liquidated or cancelled
    // the clerk gets the nothing-marked message.
    desmarcarLiquidadasCanceladas();
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    OperacoesCobrancas::Contagem c;
    // Cancelling the date leaves c at its default value, and the refusals and the summary are
    // still shown.
    if (const auto data = Dialogs::instance().date(QStringLiteral("Data de venc."), Clock::today());
        data && data->isValid()) {
        const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
        OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), m_empresa->idEmpresa());
        c = ops.alterarVencimento(marcadas, *data);
        BTRecarregarClick();
    }
    avisarRecusas(c);
    Dialogs::information(OperacoesCobrancas::resumoVencimento(c));
}

// Charge settings -----------------------------------------------------------------

void TFormPrincipal::alterarTaxa(bool multa)
{
    const QString pergunta =
        multa ? QStringLiteral("Só é necessário alterar a taxa de MULTA quando a MULTA \r\npadrão(Cadastro->Configurações->"
                               "Taxa De Multa) for \r\ndiferente da MULTA que deverá ser aplicada nesta(s) cobrança(s). "
                               "\r\nClique em:\r\n\r\nSim: para definir outra taxa de MULTA.\r\nNão: para usar a taxa "
                               "padrão(Taxa da Empresa)\r\nCancelar: para manter a taxa.")
              : QStringLiteral("Só é necessário alterar a taxa de JUROS quando o JUROS \r\npadrão(Cadastro->Configurações->"
                               "Taxa De Juros) for \r\ndiferente do JUROS que deverá ser aplicado nesta(s) cobrança(s). "
                               "\r\nClique em:\r\n\r\nSim: para definir outra taxa de JUROS\r\nNão: para usar a taxa "
                               "padrão(Taxa da Empresa)\r\nCancelar: para manter a taxa.");
    const Dialogs::Button resposta =
        Dialogs::instance().message(QString(), pergunta, Dialogs::Icon::Question,
                                    Dialogs::Yes | Dialogs::No | Dialogs::Cancel, Dialogs::Yes);
    const QString tipo = multa ? QStringLiteral("MULTA") : QStringLiteral("JUROS");
    QString valor;
    if (resposta == Dialogs::Yes) {
        const auto taxa = Dialogs::instance().inputText(QStringLiteral("Digite a nova taxa de ") + tipo,
                                                        QStringLiteral("Taxa de ") + tipo + QStringLiteral(" %:"),
                                                        QString(), false, QString());
        if (!taxa)
            return;
        // The typed rate passes through the currency conversion and is written as SQL decimal
        // text.
        valor = KxUteis::ToSqlDecimal(KxUteis::CurrencyToText(KxUteis::ToCurrency(*taxa)));
    } else if (resposta == Dialogs::No) {
        // No writes SQL null, which the prompt describes as using the company's default rate.
        valor = multa ? QStringLiteral("null") : QStringLiteral("NULL");
    } else {
        return;
    }
    const int coluna = multa ? ListaCobrancas::ColTxMulta : ListaCobrancas::ColTxJuros;
    QList<_TDado> marcadas;
    QStringList antigas;
    // The previous displayed rate of each row is collected in the same order as marcadas, so
    // alterarTaxa can pair each charge with its old value.
    for (int linha : modeloCobrancas->linhasMarcadas()) {
        marcadas << dadosCobrancas().at(linha);
        antigas << modeloCobrancas->texto(linha, coluna);
    }
    OperacoesCobrancas ops(m_usuario.get(), m_usuario->conexao(), m_empresa->idEmpresa());
    const OperacoesCobrancas::Contagem c = ops.alterarTaxa(marcadas, antigas, multa, valor);
    avisarRecusas(c);
    Dialogs::warning(OperacoesCobrancas::resumoTaxa(c, multa));
}

void TFormPrincipal::fixarNossoNumero(bool fixo)
{
    // Fixing the number asks first, with No as the default; unfixing asks nothing.
    if (fixo
        && Dialogs::instance().message(QString(),
                                       QStringLiteral("As cobranças marcadas com esta opção não poderão \r\nser "
                                                      "visualizadas nem disponibilizadas para 2ª via.\r\nDeseja "
                                                      "Continuar? (não recomendado)"),
                                       Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No, Dialogs::No)
               != Dialogs::Yes)
        return;
    TCobranca cobranca(m_usuario->conexao());
    // Each marked charge is updated in turn, and the list is not reloaded afterwards.
    for (const _TDado &dado : MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas()))
        cobranca.fixarNossoNumero(dado.idRecebimento, fixo);
}

// Composition report: the marked charges with a composition go into the list of
// selected ids, which the report (a window of the reports module) reads.
void TFormPrincipal::relatorioComposicao(const QString &acao)
{
    if (empresaSelecionada() < 0)
        return;
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(NenhumaMarcada);
        return;
    }
    // The previous list of ids is cleared before the new one is filled.
    TSacado::liberarListaIds(idsSelecionados);
    for (const _TDado &dado : MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas()))
        if (dado.flComposicao.trimmed() != QLatin1String("0"))
            TSacado::adicionarIdSelecionado(dado.idRecebimento);
    abrirJanela(acao);
}
