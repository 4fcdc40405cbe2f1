#include "ReajusteMens.h"

#include "CampoData.h"
#include "CartasClientes.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmailCartas.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "KxUteis.h"
#include "ModeloTextoClass.h"
#include "ModelosCarta.h"
#include "NotificarCliente.h"
#include "OcorrenciasDados.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "dadosSeguranca.h"
#include "kxxml.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Coluna { Marca, CodCliente, Descricao, UltimoReaj, ValorAnt, ValorReaj, Reajuste, Id, Quantidade, CodMens };

Currency lerMoeda(const QLineEdit *campo)
{
    return campo->text().trimmed().isEmpty() ? Currency() : KxUteis::ToCurrency(campo->text());
}

QString percentual(long double valor)
{
    return QString::asprintf("%.2f%%", static_cast<double>(valor)).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The letters' amounts: two decimals, decimal comma, no thousands separator.
QString decimal(Currency valor)
{
    return QString::asprintf("%.2f", static_cast<double>(valor.toLongDouble())).replace(QLatin1Char('.'), QLatin1Char(','));
}

// On the "Valor ant." cell: the price as read, unrounded (a decimal with a point).
constexpr int PapelValorLido = Qt::UserRole + 2;

// The values of one row as the report and the letters show them.
struct Valores
{
    Currency antigo, novo, totalAntigo, totalNovo;
    QString reajuste;
};

Valores valores(const QTreeWidgetItem *item, int quantidade)
{
    Valores v;
    v.antigo = KxUteis::ToCurrency(item->text(ValorAnt));
    v.novo = KxUteis::ToCurrency(item->text(ValorReaj));
    v.totalAntigo = v.antigo * static_cast<long double>(quantidade);
    v.totalNovo = v.novo * static_cast<long double>(quantidade);
    v.reajuste = item->text(Reajuste);
    return v;
}

Valores valores(const QTreeWidgetItem *item)
{
    return valores(item, KxUteis::ToInt(item->text(Quantidade)));
}

// The recurring charge as stored, when the row's letter still tells it: the price
// the list read (a letter made before the write) or the row's new one (after it),
// the quantity, the customer, and not ended. Another clerk's change since the list
// was loaded, which the write left as it was, gets no letter announcing values it
// does not have or going to a former customer.
std::optional<TCobranca::MensalidadeGravada> cartaConfere(const QTreeWidgetItem *item)
{
    std::optional<TCobranca::MensalidadeGravada> gravada =
        TCobranca::mensalidadeGravada(nullptr, item->text(CodMens).toInt());
    if (!gravada)
        return std::nullopt;
    const bool preco = gravada->valor == KxUteis::SqlDecimalToCurrency(item->data(ValorAnt, PapelValorLido).toString())
                       || gravada->valor == KxUteis::ToCurrency(item->text(ValorReaj));
    const bool vigente = !gravada->fim.isValid() || gravada->fim >= Clock::today();
    if (!preco || !vigente || gravada->quantidade != KxUteis::ToInt(item->text(Quantidade))
        || gravada->idCliente != item->text(Id).trimmed())
        return std::nullopt;
    return gravada;
}

QString linhaDoAviso(const QTreeWidgetItem *item, const QString &nome)
{
    return QStringLiteral("Mensalidade #%1 (%2)").arg(item->text(CodMens), nome);
}

const QString CRLF = QStringLiteral("\r\n");

// The variables of one row's letter, printed or e-mailed alike: the new values,
// the customer's name and address as "nome" and "email", then the letter's own
// for the customer (the overdue statement too, when the model names it).
QStringList variaveisReajuste(TModeloTexto &modelos, const TDadosModelo &modelo, const Valores &v,
                              const QString &idCliente)
{
    const QStringList carta = modelos.variaveisCarta(idCliente.toInt(), modelo);
    QStringList lista{QStringLiteral("vl.antigo=") + decimal(v.antigo),
                      QStringLiteral("valor.total.antigo=") + decimal(v.totalAntigo),
                      QStringLiteral("valor.atual=") + decimal(v.novo),
                      QStringLiteral("valor.total.atual=") + decimal(v.totalNovo),
                      QStringLiteral("reajuste=") + v.reajuste,
                      QStringLiteral("nome=") + Principal::valorDaLista(QStringLiteral("sacado"), carta),
                      QStringLiteral("email=") + Principal::valorDaLista(QStringLiteral("sacado.email"), carta)};
    return lista + carta;
}

QString avisoAlteradas(const QString &inicio, const QStringList &linhas)
{
    return inicio + QStringLiteral(", pois as mensalidades foram alteradas por outro usuário depois que a lista foi "
                                   "carregada:")
           + CRLF + linhas.join(CRLF);
}

// The company the letters are written by: the one chosen in the letter dialog,
// else the session's.
QString empresaDaCarta(const QString &escolhida)
{
    if (!escolhida.trimmed().isEmpty())
        return escolhida.trimmed();
    return QString::number(empresaGlobal && empresaGlobal->idEmpresa() > 0 ? empresaGlobal->idEmpresa() : 1);
}

} // namespace

TFormReajusteMens::TFormReajusteMens(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Reajuste de Mensalidade"));
    auto *menus = new QMenuBar(this);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    QAction *todas = marcar->addAction(QStringLiteral("Marcar todas"));
    todas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction *nenhuma = marcar->addAction(QStringLiteral("Desmarcar todas"));
    nenhuma->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    addActions({todas, nenhuma});
    connect(todas, &QAction::triggered, this, [this] { marcarTodas(true); });
    connect(nenhuma, &QAction::triggered, this, [this] { marcarTodas(false); });

    EdDtInicio = new CampoData(this);
    EdDtFim = new CampoData(this);
    EdDataReajuste = new CampoData(this);
    EdDataReajuste->setData(Clock::today());
    RbTaxa = new QRadioButton(QStringLiteral("Taxa (%)"), this);
    RbValor = new QRadioButton(QStringLiteral("Valor"), this);
    RbTaxa->setChecked(true);
    EdTaxa = new QLineEdit(this);
    EdValor = new QLineEdit(this);
    EdValor->setEnabled(false);
    for (QLineEdit *e : {EdTaxa, EdValor})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), e));
    connect(RbTaxa, &QRadioButton::toggled, this, [this](bool taxa) {
        EdTaxa->setEnabled(taxa);
        EdValor->setEnabled(!taxa);
    });

    ListViewMens = new QTreeWidget(this);
    ListViewMens->setRootIsDecorated(false);
    ListViewMens->setToolTip(QStringLiteral("Duplo clique para alterar o valor"));
    ListViewMens->setHeaderLabels({QString(), QStringLiteral("Cod/Cliente"), QStringLiteral("Descrição"),
                                   QStringLiteral("Último Reaj."), QStringLiteral("Valor ant."), QStringLiteral("Valor Reaj."),
                                   QStringLiteral("Reajuste"), QStringLiteral("ID"), QStringLiteral("Quantidade"),
                                   QStringLiteral("CodMens")});
    for (int c : {Id, Quantidade, CodMens})
        ListViewMens->setColumnHidden(c, true);
    ListViewMens->setColumnWidth(Marca, 30);
    ListViewMens->setColumnWidth(CodCliente, 220);
    ListViewMens->setColumnWidth(Descricao, 160);
    connect(ListViewMens, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { alterarValor(item); });

    BTCarregar = new QPushButton(QStringLiteral("&Carregar novos valores"), this);
    BTRelatorio = new QPushButton(QStringLiteral("&Relatório"), this);
    BTProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    BTGerarCarta = new QPushButton(QStringLiteral("&Gerar carta"), this);
    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BTCarregar, BTRelatorio, BTProcessar, BTGerarCarta, BTFechar})
        b->setAutoDefault(false);
    connect(BTCarregar, &QPushButton::clicked, this, &TFormReajusteMens::carregar);
    connect(BTRelatorio, &QPushButton::clicked, this, &TFormReajusteMens::imprimirRelatorio);
    connect(BTProcessar, &QPushButton::clicked, this, &TFormReajusteMens::processar);
    connect(BTGerarCarta, &QPushButton::clicked, this, &TFormReajusteMens::gerarCarta);
    connect(BTFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Reajuste de mensalidade com último reajuste entre:"), this));
    periodo->addWidget(EdDtInicio);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(EdDtFim);
    periodo->addStretch();
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de reajuste"), this);
    auto *linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(RbTaxa);
    linhaTipo->addWidget(EdTaxa);
    linhaTipo->addWidget(RbValor);
    linhaTipo->addWidget(EdValor);
    linhaTipo->addWidget(new QLabel(QStringLiteral("Data do reajuste:"), tipo));
    linhaTipo->addWidget(EdDataReajuste);
    linhaTipo->addWidget(BTCarregar);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(BTRelatorio);
    rodape->addWidget(BTGerarCarta);
    rodape->addStretch();
    rodape->addWidget(BTProcessar);
    rodape->addWidget(BTFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(periodo);
    layout->addWidget(tipo);
    layout->addWidget(ListViewMens, 1);
    layout->addLayout(rodape);
    resize(900, 520);
}

Currency TFormReajusteMens::reajustado(Currency antigo, bool porTaxa, Currency taxaOuValor)
{
    if (porTaxa)
        return (antigo * (1.0L + taxaOuValor.toLongDouble() / 100.0L)).rounded(4);
    return antigo + taxaOuValor;
}

QString TFormReajusteMens::textoReajuste(Currency antigo, Currency novo) const
{
    if (RbTaxa->isChecked())
        return antigo.isZero() ? percentual(0) : percentual((novo - antigo) / antigo * 100.0L);
    return QStringLiteral("R$ ") + KxUteis::CurrencyToText(novo - antigo);
}

void TFormReajusteMens::carregar()
{
    ListViewMens->clear();
    if (!EdDtInicio->data().isValid() || !EdDtFim->data().isValid()) {
        Dialogs::warning(QStringLiteral("Preenche os campos de data de início e fim."));
        return;
    }
    TKxParams params = m_cobranca.listarMensalidadesReajusteGp(m_usuario);
    params.SetParam(QStringLiteral("DT_INICIO_MENS"), EdDtInicio->text());
    params.SetParam(QStringLiteral("DT_FIM_MENS"), EdDtFim->text());
    if (!ResultadoJanela::executar([&] { return m_cobranca.listarMensalidadesReajuste(params.CheckParams()); }))
        return;
    const bool porTaxa = RbTaxa->isChecked();
    const Currency ajuste = lerMoeda(porTaxa ? EdTaxa : EdValor);
    for (; !m_cobranca.Eof(); m_cobranca.Next()) {
        auto &c = m_cobranca;
        const Currency antigo = c.AsCurrency(QStringLiteral("ST_VALOR_MENS"));
        const Currency novo = reajustado(antigo, porTaxa, ajuste);
        QString codigo = c.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
        if (codigo.isEmpty())
            codigo = c.AsString(QStringLiteral("ID_SACADO_SAC"));
        auto *item = new QTreeWidgetItem(ListViewMens);
        item->setCheckState(Marca, Qt::Checked);
        item->setText(CodCliente, codigo + QStringLiteral(" / ") + c.AsString(QStringLiteral("ST_NOME_SAC")));
        item->setText(Descricao, c.AsString(QStringLiteral("ST_DESCRICAO_MENS")));
        item->setText(UltimoReaj, c.AsDateTime(QStringLiteral("DT_ATUALIZACAO_MENS")).date().toString(QStringLiteral("dd/MM/yy")));
        item->setText(ValorAnt, KxUteis::CurrencyToText(antigo));
        item->setData(ValorAnt, PapelValorLido, antigo.toDecimalText());
        item->setText(ValorReaj, KxUteis::CurrencyToText(novo));
        item->setText(Reajuste, porTaxa ? percentual(ajuste.toLongDouble()) : QStringLiteral("R$ ") + KxUteis::CurrencyToText(ajuste));
        item->setText(Id, c.AsString(QStringLiteral("ID_SACADO_SAC")));
        item->setText(Quantidade, QString::number(KxUteis::ToInt(c.AsString(QStringLiteral("ST_QNTD_MENS")))));
        item->setText(CodMens, c.AsString(QStringLiteral("ID_MENSALIDADE_MENS")));
    }
}

void TFormReajusteMens::alterarValor(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const std::optional<QString> resposta =
        Dialogs::instance().input(QStringLiteral("Zelvarino"), QStringLiteral("Digite um novo valor:"), item->text(ValorReaj));
    if (!resposta)
        return;
    bool ok = false;
    // decimal comma, no thousands separator
    const Currency novo = Currency::fromDecimalText(QString(*resposta).trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || resposta->contains(QLatin1Char('.')))
        return;
    const Currency antigo = KxUteis::ToCurrency(item->text(ValorAnt));
    item->setText(ValorReaj, KxUteis::CurrencyToText(novo.rounded(4)));
    item->setText(Reajuste, textoReajuste(antigo, novo));
}

void TFormReajusteMens::processar()
{
    // recurring charges another clerk changed since the list loaded: left as stored
    int deixadas = 0;
    for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewMens->topLevelItem(i);
        if (item->checkState(Marca) != Qt::Checked
            || KxUteis::ToCurrency(item->text(ValorReaj)) == KxUteis::ToCurrency(item->text(ValorAnt)))
            continue;
        TKxParams params = m_cobranca.reajustarMensalidadeGp(m_usuario);
        params.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), item->text(CodMens));
        params.SetParam(QStringLiteral("ST_VALOR_MENS"), item->text(ValorReaj));
        params.SetParam(QStringLiteral("DT_ATUALIZACAO_MENS"), EdDataReajuste->text());
        params.SetParam(QStringLiteral("VALOR_ANTERIOR"), item->data(ValorAnt, PapelValorLido).toString());
        bool deixada = false;
        if (!ResultadoJanela::executar([&] {
                const QStringList r = m_cobranca.reajustarMensalidade(params.CheckParams());
                deixada = Principal::valorDaLista(QStringLiteral("id_erro"), r)
                          == QString::number(TCobranca::ErroMensalidadeAlterada);
                return deixada ? TKxParams::ReturnResult(-1) : r;
            }))
            return;
        if (deixada)
            ++deixadas;
    }
    QString resumo = QStringLiteral("Mensalidades reajustadas com sucesso.");
    if (deixadas > 0)
        resumo += QStringLiteral("\r\n%1 mensalidades não foram reajustadas pois foram alteradas por outro usuário "
                                 "depois que a lista foi carregada.")
                      .arg(deixadas);
    Dialogs::information(resumo);
}

void TFormReajusteMens::marcarTodas(bool marcar)
{
    for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i)
        ListViewMens->topLevelItem(i)->setCheckState(Marca, marcar ? Qt::Checked : Qt::Unchecked);
}

void TFormReajusteMens::imprimirRelatorio()
{
    const bool retangular = KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")));
    TKxRelatorio rel(retangular, QString(), true);
    rel.conf.titulo = QStringLiteral("Reajuste de mensalidades");
    rel.conf.subtitulo = QStringLiteral("Posição em ") + Clock::today().toString(QStringLiteral("dd/MM/yy"));
    rel.conf.condominio = FormPrincipal ? FormPrincipal->CbEmpresas->currentText() : QString();
    rel.Add();
    const auto celula = [&rel](const QString &texto, int largura, int alinhamento) {
        rel.coluna.setTxt(texto);
        rel.coluna.largura = largura;
        rel.coluna.alinhamento = alinhamento;
        rel.ColunaAdd();
    };
    const int esquerda = TKxColuna::Esquerda, centro = TKxColuna::Centro, direita = TKxColuna::Direita;
    rel.linha.estilo = QStringLiteral("cabecalho");
    celula(QStringLiteral("Cod/Cliente"), 100, esquerda);
    celula(QStringLiteral("Dt. último reaj."), 40, centro);
    celula(QStringLiteral("Valor Ant."), 30, direita);
    celula(QStringLiteral("Valor Atual"), 30, direita);
    rel.LinhaAdd();
    rel.linha.estilo.clear();
    Currency totalAntigo, totalNovo;
    for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewMens->topLevelItem(i);
        if (item->checkState(Marca) != Qt::Checked)
            continue;
        const Valores v = valores(item);
        celula(item->text(CodCliente), 100, esquerda);
        celula(item->text(UltimoReaj), 40, centro);
        celula(KxUteis::CurrencyToText(v.totalAntigo), 30, direita);
        celula(KxUteis::CurrencyToText(v.totalNovo), 30, direita);
        rel.LinhaAdd();
        totalAntigo += v.totalAntigo;
        totalNovo += v.totalNovo;
    }
    rel.linha.estilo = QStringLiteral("rodape");
    celula(QString::number(ListViewMens->topLevelItemCount()) + QStringLiteral(" itens"), 140, centro);
    celula(KxUteis::CurrencyToText(totalAntigo), 30, direita);
    celula(KxUteis::CurrencyToText(totalNovo), 30, direita);
    rel.LinhaAdd();
    rel.Visualizar();
}

void TFormReajusteMens::gerarCarta()
{
    TFormNotificarCliente::abrir(*this, QStringLiteral("FormReajusteMens"), this);
}

void TFormReajusteMens::imprimirCartas()
{
    TEmpresa empresa;
    TKxParams params = empresa.carregarEmpresaPorIdGp(m_usuario);
    params.SetParam(QStringLiteral("ID_EMPRESA_EMP"), empresaDaCarta(idEmpresaCarta));
    if (!ResultadoJanela::ok(empresa.carregarEmpresaPorId(params)))
        return;
    QStringList alteradas;
    try {
        kxxml::Nova(23, 1, QDir(Paths::programDir()).filePath(QStringLiteral("logo.png")));
        kxxml::SetGlobalVar(QStringLiteral("logoretangular"),
                            Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")));
        kxxml::SetGlobalVar(QStringLiteral("fonte_fixa"), QStringLiteral("1"));
        kxxml::SetGlobalVar(QStringLiteral("remetente"), Principal::enderecoEmpresa());
        kxxml::SetGlobalVar(QStringLiteral("titulo"), tituloCarta);
        const QDate hoje = Clock::today();
        kxxml::SetGlobalVar(QStringLiteral("subtitulo"),
                            !subtituloCarta.isEmpty()
                                ? subtituloCarta
                                : KxUteis::CapitalizeWords(QString::number(hoje.day()) + QStringLiteral(" de ")
                                                           + KxUteis::MonthName(hoje.month(), false)
                                                           + QStringLiteral(" de ") + QString::number(hoje.year())));
        kxxml::SetGlobalVar(QStringLiteral("bins"), QStringLiteral("texto,"));
        kxxml::SetGlobalVar(QStringLiteral("parse"), QStringLiteral("texto,"));
        kxxml::SetGlobalVar(QStringLiteral("frenteeverso"), QStringLiteral("1"));
        const TDadosModelo modelo = CartasClientes::modeloDaCarta(*this);
        kxxml::SetGlobalVar(QStringLiteral("texto"), TModeloTexto::textoDaCarta(modelo));
        TModeloTexto modelos;
        for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = ListViewMens->topLevelItem(i);
            if (item->checkState(Marca) != Qt::Checked || valores(item).novo == valores(item).antigo)
                continue;
            const std::optional<TCobranca::MensalidadeGravada> gravada = cartaConfere(item);
            if (!gravada) {
                alteradas << linhaDoAviso(item, OcorrenciasDados::cliente(item->text(Id)).nome);
                continue;
            }
            // totals and recipient from the stored row
            const Valores v = valores(item, gravada->quantidade);
            const QString idCliente = gravada->idCliente;
            for (const QString &linha : variaveisReajuste(modelos, modelo, v, idCliente)) {
                const qsizetype igual = linha.indexOf(QLatin1Char('='));
                if (igual > 0)
                    kxxml::SetVar(linha.left(igual), KxUteis::UnescapeTokens(linha.mid(igual + 1)));
            }
            kxxml::SetVar(QStringLiteral("destinatario"), Principal::enderecoSacado(idCliente));
            kxxml::SetVar(QStringLiteral("carta_modelo"), QStringLiteral("texto"));
            kxxml::Adicionar();
        }
        kxxml::Visualizar();
    } catch (const std::exception &) {
        kxxml::Fim();
    }
    if (!alteradas.isEmpty())
        Dialogs::information(avisoAlteradas(QStringLiteral("Não foram geradas cartas"), alteradas));
}

void TFormReajusteMens::enviarCartas()
{
    TEmpresa empresa;
    TKxParams params = empresa.carregarEmpresaPorIdGp(m_usuario);
    params.SetParam(QStringLiteral("ID_EMPRESA_EMP"), empresaDaCarta(idEmpresaCarta));
    if (!ResultadoJanela::ok(empresa.carregarEmpresaPorId(params)))
        return;
    const auto e = [&empresa](const char *coluna) { return empresa.AsString(QLatin1String(coluna)); };
    if (EmailCartas::servicos().gravarRemetente)
        EmailCartas::servicos().gravarRemetente(e("ST_NOMEREF_EMP"), e("ST_EMAIL_EMP"));
    const QString rodape = e("ST_NOMEREF_EMP") + QStringLiteral("\r\n") + e("ST_ENDERECO_EMP") + QLatin1Char(' ')
                           + e("ST_COMPLEMENTO_EMP") + QStringLiteral("\r\n") + e("ST_CEP_EMP") + QLatin1Char(' ')
                           + e("ST_CIDADE_EMP") + QLatin1Char('/') + e("ST_ESTADO_EMP");
    // the customer as registered when the message is made, not as the list read it
    QStringList alteradas, semEmail, recusadas, interrompidas, semValor;
    QString erro;
    int i = 0;
    const TDadosModelo modelo = CartasClientes::modeloDaCarta(*this);
    try {
        TModeloTexto modelos;
        for (; i < ListViewMens->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = ListViewMens->topLevelItem(i);
            if (item->checkState(Marca) != Qt::Checked)
                continue;
            const std::optional<TCobranca::MensalidadeGravada> gravada = cartaConfere(item);
            if (!gravada) {
                alteradas << linhaDoAviso(item, OcorrenciasDados::cliente(item->text(Id)).nome);
                continue;
            }
            const Valores v = valores(item, gravada->quantidade);
            const ClienteOcorrencia cliente = OcorrenciasDados::cliente(gravada->idCliente);
            const QString email = cliente.email;
            const QString nome = cliente.nome;
            if (!EmailCartas::temEndereco(email)) {
                semEmail << linhaDoAviso(item, nome);
                continue;
            }
            const QStringList variaveis = variaveisReajuste(modelos, modelo, v, gravada->idCliente);
            const QString corpo = TModeloTexto::mesclarCarta(TModeloTexto::textoDaCarta(modelo), variaveis);
            // a message the customer would read with a placeholder in it stays here
            const QStringList pendentes = ModelosCarta::variaveisSemValor(corpo, variaveis);
            if (!pendentes.isEmpty()) {
                semValor << linhaDoAviso(item, nome) + QStringLiteral(": %") + pendentes.join(QStringLiteral("%, %"))
                                + QLatin1Char('%');
                continue;
            }
            if (!EmailCartas::enfileirar({nome, email, tituloCarta, QString(), corpo, rodape, {}}))
                recusadas << linhaDoAviso(item, nome);
        }
    } catch (const std::exception &falha) {
        // the messages queued so far still go; the rest are named
        erro = QString::fromUtf8(falha.what());
        for (; i < ListViewMens->topLevelItemCount(); ++i)
            if (ListViewMens->topLevelItem(i)->checkState(Marca) == Qt::Checked)
                interrompidas << QStringLiteral("Mensalidade #%1").arg(ListViewMens->topLevelItem(i)->text(CodMens));
    }
    EmailCartas::executarEnvio();
    QString resumo = recusadas.isEmpty() && interrompidas.isEmpty() && semValor.isEmpty()
                         ? QStringLiteral("E-mails enviados com sucesso.")
                         : QStringLiteral("Nem todos os e-mails foram adicionados na fila de envio.");
    if (!recusadas.isEmpty())
        resumo += CRLF + CRLF + QStringLiteral("Não foram enviados, pois não foi possível gravá-los na fila de envio:")
                  + CRLF + recusadas.join(CRLF);
    if (!interrompidas.isEmpty())
        resumo += CRLF + CRLF + QStringLiteral("Não foram enviados, pois o envio foi interrompido por um erro (%1):").arg(erro)
                  + CRLF + interrompidas.join(CRLF);
    if (!semValor.isEmpty())
        resumo += CRLF + CRLF + QStringLiteral("Não foram enviados, pois o texto ficaria com variáveis sem valor:") + CRLF
                  + semValor.join(CRLF);
    if (!alteradas.isEmpty())
        resumo += CRLF + CRLF + avisoAlteradas(QStringLiteral("Não foram enviados"), alteradas);
    if (!semEmail.isEmpty())
        resumo += CRLF + CRLF + QStringLiteral("Não foram enviados, pois os clientes não têm e-mail cadastrado:") + CRLF
                  + semEmail.join(CRLF);
    if (recusadas.isEmpty() && interrompidas.isEmpty() && semValor.isEmpty())
        Dialogs::information(resumo);
    else
        Dialogs::warning(resumo);
}
