#include "LiquidarBoletos.h"

#include "CampoData.h"
#include "CampoMoeda.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "ListaCobrancas.h"
#include "ModeloTextoClass.h"
#include "PrincipalUteis.h"
#include "SelDate3.h"
#include "TesourariaClass.h"
#include "ValorExtenso.h"
#include "Win1252.h"
#include "customDados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QString dinheiro(Currency valor)
{
    return KxUteis::CurrencyToText(valor);
}

Currency valorDe(const QLineEdit *edit)
{
    return KxUteis::ToCurrency(edit->text());
}

QString esquerda(const QString &texto, int largura)
{
    return KxUteis::PadText(texto, largura, true, QLatin1Char(' '));
}

QString direita(const QString &texto, int largura)
{
    return KxUteis::PadText(texto, largura, false, QLatin1Char(' '));
}

QDate dataDe(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), FormatoData);
}

QLineEdit *campo(QWidget *dono, const QString &nome)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(nome);
    return e;
}

QLineEdit *campoMoeda(QWidget *dono, const QString &nome)
{
    auto *e = new CampoMoeda(dono);
    e->setObjectName(nome);
    return e;
}

// A date chosen on the calendar only, as the settlement asks.
CampoData *campoData(QWidget *dono, const QString &nome)
{
    auto *e = new CampoData(dono);
    e->setObjectName(nome);
    e->setSoCalendario(true);
    return e;
}

} // namespace

TFormLiquidarBoletos::TFormLiquidarBoletos(IPrincipalLiquidacao &principal, QWidget *parent)
    : QDialog(parent), m_principal(principal)
{
    setWindowTitle(QStringLiteral("Liquidar cobrança(s)"));
    auto *principalLayout = new QHBoxLayout(this);
    auto *esquerdaLayout = new QVBoxLayout;
    principalLayout->addLayout(esquerdaLayout, 3);

    auto *valores = new QGroupBox(QStringLiteral("Liquidação"), this);
    auto *grade = new QGridLayout(valores);
    EdValor = campoMoeda(valores, QStringLiteral("EdValor"));
    EdValor->setEnabled(false);
    SpeedButton5 = new QToolButton(valores);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("Alterar"));
    SpeedButton5->setToolTip(QStringLiteral("Alterar o valor pago"));
    auto *liquidacao = campoData(valores, QStringLiteral("Edliquidacao"));
    Edliquidacao = liquidacao;
    BitBtn1 = liquidacao->botaoCalendario();
    auto *credito = campoData(valores, QStringLiteral("EdCredito"));
    EdCredito = credito;
    BitBtn2 = credito->botaoCalendario();
    EdDesconto = campoMoeda(valores, QStringLiteral("EdDesconto"));
    EdJuros = campoMoeda(valores, QStringLiteral("EdJuros"));
    EdMulta = campoMoeda(valores, QStringLiteral("EdMulta"));
    EdValorAtualizacao = campoMoeda(valores, QStringLiteral("EdValorAtualizacao"));
    EdComplemto = campo(valores, QStringLiteral("EdComplemto"));
    int linha = 0;
    const auto par = [&](const QString &rotulo, QWidget *w, QWidget *botao = nullptr) {
        grade->addWidget(new QLabel(rotulo, valores), linha, 0);
        grade->addWidget(w, linha, 1);
        if (botao)
            grade->addWidget(botao, linha, 2);
        ++linha;
    };
    par(QStringLiteral("Valor Pago"), EdValor, SpeedButton5);
    par(QStringLiteral("Liquidado em"), Edliquidacao);
    par(QStringLiteral("Creditado em"), EdCredito);
    par(QStringLiteral("Desconto"), EdDesconto);
    par(QStringLiteral("Juros"), EdJuros);
    par(QStringLiteral("Multa"), EdMulta);
    par(QStringLiteral("Atualização Monetária"), EdValorAtualizacao);
    par(QStringLiteral("Observação"), EdComplemto);
    esquerdaLayout->addWidget(valores);

    auto *opcional = new QGroupBox(QStringLiteral("Opcional"), this);
    auto *gradeOpcional = new QGridLayout(opcional);
    CbFormaPagamento = new QComboBox(opcional);
    CbFormaPagamento->setObjectName(QStringLiteral("CbFormaPagamento"));
    CbContaBancaria = new QComboBox(opcional);
    CbContaBancaria->setObjectName(QStringLiteral("CbContaBancaria"));
    gradeOpcional->addWidget(new QLabel(QStringLiteral("Forma Recebimento"), opcional), 0, 0);
    gradeOpcional->addWidget(CbFormaPagamento, 0, 1);
    gradeOpcional->addWidget(new QLabel(QStringLiteral("Conta Bancária"), opcional), 1, 0);
    gradeOpcional->addWidget(CbContaBancaria, 1, 1);
    gradeOpcional->setColumnStretch(1, 1);
    esquerdaLayout->addWidget(opcional);

    cbTipo = new QGroupBox(QStringLiteral("* O que fazer com a diferença? "), this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    auto *tipos = new QVBoxLayout(cbTipo);
    const QString textos[3] = {QStringLiteral("1. Desconsiderar diferença"),
                               QStringLiteral("2. Lançar diferença no próx. boleto"),
                               QStringLiteral("3. Criar boleto com a diferença")};
    for (int i = 0; i < 3; ++i) {
        opcoesTipo[i] = new QRadioButton(textos[i], cbTipo);
        tipos->addWidget(opcoesTipo[i]);
    }
    opcoesTipo[0]->setChecked(true);
    cbTipo->setEnabled(false);
    esquerdaLayout->addWidget(cbTipo);
    esquerdaLayout->addStretch();

    auto *direitaLayout = new QVBoxLayout;
    principalLayout->addLayout(direitaLayout, 2);
    MemoResumo = new QPlainTextEdit(this);
    MemoResumo->setObjectName(QStringLiteral("MemoResumo"));
    MemoResumo->setReadOnly(true);
    MemoResumo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoResumo->setMinimumWidth(230);
    direitaLayout->addWidget(MemoResumo, 1);
    auto *opcoes = new QGroupBox(QStringLiteral("Opcões"), this);
    auto *opcoesLayout = new QHBoxLayout(opcoes);
    CbAutenticar = new QCheckBox(QStringLiteral("Autenticar"), opcoes);
    CBImprimir = new QCheckBox(QStringLiteral("Imprimir Recibo"), opcoes);
    CbAutenticar->setEnabled(false);
    CBImprimir->setEnabled(false);
    opcoesLayout->addWidget(CbAutenticar);
    opcoesLayout->addWidget(CBImprimir);
    direitaLayout->addWidget(opcoes);
    auto *botoes = new QHBoxLayout;
    BTContinuar = new QPushButton(QStringLiteral("&Liquidar"), this);
    BTCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(BTContinuar);
    botoes->addWidget(BTCancelar);
    direitaLayout->addLayout(botoes);

    // the payment forms in the order the table gives them
    TTesourariaClass formas;
    const QStringList resposta = formas.listarFormasPagamento(formas.listarFormasPagamentoGp(nullptr));
    if (Principal::valorDaLista(QStringLiteral("msg_erro"), resposta).isEmpty())
        for (; !formas.Eof(); formas.Next())
            CbFormaPagamento->addItem(formas.AsString(QStringLiteral("ST_FORMA_PAG")));
    CbFormaPagamento->setCurrentIndex(-1);

    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        EdValor->setEnabled(!EdValor->isEnabled());
        cbTipo->setEnabled(EdValor->isEnabled() && valorDe(EdValor) != valorDevido);
    });
    connect(EdValor, &QLineEdit::textChanged, this, &TFormLiquidarBoletos::EdValorChange);
    for (QLineEdit *e : {EdJuros, EdMulta, EdValorAtualizacao, EdDesconto})
        connect(e, &QLineEdit::textEdited, this, &TFormLiquidarBoletos::atualizarDevido);
    for (QLineEdit *e : {EdValor, EdJuros, EdMulta, EdValorAtualizacao, EdDesconto})
        e->installEventFilter(this);
    connect(Edliquidacao, &QLineEdit::textChanged, this, &TFormLiquidarBoletos::datasMudaram);
    connect(EdCredito, &QLineEdit::textChanged, this, &TFormLiquidarBoletos::datasMudaram);
    // the credit follows a settlement date chosen on the calendar by the company's spread
    connect(liquidacao, &CampoData::dataEscolhida, this, &TFormLiquidarBoletos::aplicarSpread);
    for (QRadioButton *r : opcoesTipo)
        connect(r, &QRadioButton::toggled, this, [this] { montarResumo(); });
    connect(BTContinuar, &QPushButton::clicked, this, &TFormLiquidarBoletos::BTContinuarClick);
    connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 470);
}

bool TFormLiquidarBoletos::eventFilter(QObject *objeto, QEvent *evento)
{
    // money boxes take digits, "," and backspace only
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (!texto.isEmpty() && texto.at(0).isPrint() && !texto.at(0).isDigit() && texto != QLatin1String(","))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

const CobrancaLiquidar *TFormLiquidarBoletos::cobranca() const
{
    return linhaCobranca >= 0 && linhaCobranca < m_cobrancas.size() ? &m_cobrancas.at(linhaCobranca) : nullptr;
}

int TFormLiquidarBoletos::spread() const
{
    TEmpresa empresa;
    TKxParams params = empresa.lerConfiguracaoGp(nullptr);
    params.SetParam(QStringLiteral("ST_NOME_CONF"), QStringLiteral("boleto.spread"));
    try {
        return KxUteis::ToInt(Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(params)));
    } catch (const std::exception &) {
        return 0;
    }
}

void TFormLiquidarBoletos::preparar()
{
    m_cobrancas = m_principal.cobrancasMarcadas();
    const QDate hoje = Clock::today();
    if (m_cobrancas.size() == 1) {
        const CobrancaLiquidar &c = m_cobrancas.first();
        CBImprimir->setEnabled(true);
        CbAutenticar->setEnabled(true);
        liquidacaoMultipla = false;
        m_recalculando = true;
        Edliquidacao->setText(hoje.toString(FormatoData));
        EdCredito->setText(hoje.addDays(spread()).toString(FormatoData));
        m_recalculando = false;
        linhaCobranca = 0;
        idCobranca = c.id;
        recalcularEncargos();
        EdComplemto->setText(c.observacao);
        m_complementoCarregado = c.observacao;
        static const QStringList formas{QStringLiteral("Boleto"), QStringLiteral("Cheque"),
                                        QStringLiteral("Dinheiro"), QStringLiteral("Cartão")};
        CbFormaPagamento->setCurrentIndex(
            qMin(qMax(int(formas.indexOf(c.formaPagamento.trimmed())), 0), CbFormaPagamento->count() - 1));
        montarResumo();
    } else {
        liquidacaoMultipla = true;
        linhaCobranca = -1;
        // an observation typed here goes to every charge; left empty, each keeps its own
        EdComplemto->clear();
        m_complementoCarregado.clear();
        bloquearEncargos();
        m_recalculando = true;
        Edliquidacao->setText(hoje.toString(FormatoData));
        // every charge is credited as a single one would be
        EdCredito->setText(hoje.addDays(spread()).toString(FormatoData));
        m_recalculando = false;
        Currency total;
        for (const CobrancaLiquidar &c : std::as_const(m_cobrancas))
            total += KxUteis::ToCurrency(c.valorOriginal);
        MemoResumo->setStyleSheet(QStringLiteral("color: black"));
        MemoResumo->setPlainText(QStringList{QStringLiteral("Liquidação Multipla"), QStringLiteral(" "),
                                             QStringLiteral("Qtd. Cobrança: ") + QString::number(m_cobrancas.size()),
                                             QStringLiteral(" "), QStringLiteral("Total ") + direita(dinheiro(total), 17)}
                                     .join(QLatin1Char('\n')));
        if (CbFormaPagamento->count() > 0)
            CbFormaPagamento->setCurrentIndex(0);
    }
    carregarContas();
}

void TFormLiquidarBoletos::carregarContas()
{
    CbContaBancaria->clear();
    TContaBanco contas;
    if (contas.carregarContas(KxUteis::ToInt(m_principal.idEmpresaSelecionada()), true))
        for (; !contas.Eof(); contas.Next())
            CbContaBancaria->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")),
                                     contas.AsInteger(QStringLiteral("ID_CONTA_CB")));
    CbContaBancaria->setCurrentIndex(-1);
    TCobranca cobrancas;
    if (idCobranca != 0 && cobrancas.contaBancariaCobranca(idCobranca) && !cobrancas.Eof())
        CbContaBancaria->setCurrentIndex(CbContaBancaria->findData(cobrancas.AsInteger(QStringLiteral("ID_CONTA_CB"))));
    else if (liquidacaoMultipla && CbContaBancaria->count() == 1)
        CbContaBancaria->setCurrentIndex(0);
}

void TFormLiquidarBoletos::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    cbTipo->setEnabled(EdValor->isEnabled());
    bloquearEncargos();
}

void TFormLiquidarBoletos::bloquearEncargos()
{
    if (!liquidacaoMultipla)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton5, EdJuros, EdMulta, EdValorAtualizacao, EdDesconto})
        w->setEnabled(false);
}

void TFormLiquidarBoletos::recalcularEncargos()
{
    const CobrancaLiquidar *c = cobranca();
    if (!c)
        return;
    const QDate liquidacao = dataDe(Edliquidacao->text());
    if (!liquidacao.isValid()) {
        EdJuros->setText(QStringLiteral("0,00"));
        EdMulta->setText(QStringLiteral("0,00"));
        return;
    }
    TCobranca cobrancas;
    const QStringList encargos = cobrancas.calcularEncargos(c->id, QDateTime(liquidacao, QTime(0, 0)));
    EdJuros->setText(Principal::valorDaLista(QStringLiteral("Juros"), encargos));
    EdMulta->setText(Principal::valorDaLista(QStringLiteral("Multa"), encargos));
    EdDesconto->setText(Principal::valorDaLista(QStringLiteral("Desconto"), encargos));
    EdValorAtualizacao->setText(Principal::valorDaLista(QStringLiteral("Atualizacao"), encargos));
    valorDevido = KxUteis::ToCurrency(c->valorOriginal) + valorDe(EdJuros) + valorDe(EdMulta)
                  + valorDe(EdValorAtualizacao) - valorDe(EdDesconto);
    EdValor->setText(valorDevido > Currency() ? dinheiro(valorDevido) : QStringLiteral("0,00"));
    montarResumo();
}

void TFormLiquidarBoletos::atualizarDevido()
{
    const CobrancaLiquidar *c = cobranca();
    if (!c)
        return;
    valorDevido = KxUteis::ToCurrency(c->valorOriginal) + valorDe(EdJuros) + valorDe(EdMulta)
                  + valorDe(EdValorAtualizacao) - valorDe(EdDesconto);
    if (valorDevido > Currency()) {
        EdValor->setText(dinheiro(valorDevido));
    } else {
        Dialogs::warning(QStringLiteral("Valor não pode ser menor que 0."));
        EdValor->setText(QStringLiteral("0,00"));
    }
    montarResumo();
}

void TFormLiquidarBoletos::EdValorChange()
{
    const Currency pago = valorDe(EdValor);
    cbTipo->setEnabled(!EdValor->text().trimmed().isEmpty() && pago != valorDevido);
    // a new charge only for what is missing
    const bool terceira = pago <= valorDevido;
    if (!terceira && opcoesTipo[2]->isChecked())
        opcoesTipo[0]->setChecked(true);
    opcoesTipo[2]->setVisible(terceira);
    montarResumo();
}

bool TFormLiquidarBoletos::terceiraOpcaoPresente() const
{
    return !opcoesTipo[2]->isHidden();
}

int TFormLiquidarBoletos::tipoDiferenca() const
{
    for (int i = 0; i < 3; ++i)
        if (opcoesTipo[i]->isChecked())
            return i;
    return 0;
}

void TFormLiquidarBoletos::montarResumo()
{
    const CobrancaLiquidar *c = cobranca();
    if (!c)
        return;
    QStringList linhas{
        QStringLiteral("Código: ") + QString::number(c->id),
        QStringLiteral("Nn: ") + direita(c->nossoNumero, 17),
        QStringLiteral("Venc.: ") + c->vencimento,
        QStringLiteral(" "),
        esquerda(QStringLiteral("Emitido "), 10) + direita(dinheiro(KxUteis::ToCurrency(c->valorOriginal)), 13),
        esquerda(QStringLiteral("(+)Multa "), 10) + direita(EdMulta->text(), 13),
        esquerda(QStringLiteral("(+)Juros "), 10) + direita(EdJuros->text(), 13),
        esquerda(QStringLiteral("(+)Monetária "), 12) + direita(EdValorAtualizacao->text(), 11),
        esquerda(QStringLiteral("(-)Desconto "), 11) + direita(EdDesconto->text(), 12),
        direita(QStringLiteral("--------"), 15),
        esquerda(QStringLiteral("(=)Devido"), 10) + direita(dinheiro(valorDevido), 13),
        esquerda(QStringLiteral("Pago"), 9) + direita(EdValor->text(), 14),
    };
    QString cor = QStringLiteral("black");
    if (cbTipo->isEnabled()) {
        const Currency diferenca = valorDe(EdValor) - valorDevido;
        linhas << direita(QStringLiteral("--------"), 15);
        if (diferenca >= Currency()) {
            linhas << esquerda(QStringLiteral("(=)Creditar*"), 11) + direita(dinheiro(diferenca), 12);
            cor = QStringLiteral("blue");
        } else {
            linhas << esquerda(QStringLiteral("(=)Debitar*"), 11) + direita(dinheiro(-diferenca), 12);
            cor = QStringLiteral("maroon");
        }
    }
    MemoResumo->setStyleSheet(QStringLiteral("color: ") + cor);
    MemoResumo->setPlainText(linhas.join(QLatin1Char('\n')));
}

void TFormLiquidarBoletos::datasMudaram()
{
    if (m_recalculando || linhaCobranca == -1)
        return;
    recalcularEncargos();
}

void TFormLiquidarBoletos::aplicarSpread()
{
    const QDate liquidacao = dataDe(Edliquidacao->text());
    if (liquidacao.isValid())
        EdCredito->setText(liquidacao.addDays(spread()).toString(FormatoData));
}

void TFormLiquidarBoletos::imprimirRecibo(const _TDado &gravada)
{
    // The settlement's own lines (interest, fine, discount, a difference) are among
    // the charge's stored lines.
    const QString composicao = m_principal.textoComposicao(QString::number(gravada.idRecebimento));
    const QString forma = CbFormaPagamento->itemText(KxUteis::ToInt(gravada.formaPagamento));
    const Currency pago = KxUteis::SqlDecimalToCurrency(gravada.valorPago);
    const QStringList variaveis{
        QStringLiteral("valor=") + dinheiro(pago),
        QStringLiteral("nossonumero=") + ListaCobrancas::textoNossoNumero(gravada),
        QStringLiteral("valorex=") + ValorExtenso::ValorPorExtenso(pago.toDouble()),
        QStringLiteral("composicao=") + KxUteis::EscapeTokens(composicao),
        QStringLiteral("forma=") + (forma.isEmpty() ? CbFormaPagamento->currentText() : forma),
        QStringLiteral("vencimento=") + gravada.vencimento,
        QStringLiteral("sacado=") + gravada.sacadoNome,
        QStringLiteral("codigo=") + QString::number(gravada.idRecebimento),
        QStringLiteral("data=") + gravada.dataLiquidacao.date().toString(FormatoData),
        QStringLiteral("credito=") + gravada.dataCredito.date().toString(FormatoData),
    };
    TModeloTexto modelos;
    const TDadosModelo modelo = modelos.modeloPorAplicacao(QStringLiteral("Recibo para Boleto"));
    // the money is recorded: a receipt that could not be made is the clerk's to know
    if (modelo.id == 0 || !modelos.gerarCartas(modelo, gravada.idSacado, &variaveis, true, 0, 0, true))
        Dialogs::warning(QStringLiteral("A cobrança #%1 foi liquidada, mas não foi possível gerar o recibo.")
                             .arg(gravada.idRecebimento)
                         + (modelo.id == 0 ? QLatin1Char(' ') + modelo.status : QString()));
}

bool TFormLiquidarBoletos::autenticacaoConfigurada()
{
    const auto ler = [](const char *chave) {
        return Principal::lerIniGlobal(QStringLiteral("autenticar"), QLatin1String(chave));
    };
    if (KxUteis::ToInt(ler("vias")) == 0) {
        Dialogs::warning(QStringLiteral("Total de autenticação não esta configurado! Para configurar clique em "
                                        "cadastro->Configurações."));
        return false;
    }
    if (ler("prefixo").isEmpty()) {
        Dialogs::warning(QStringLiteral("Prefixo de Autenticação não esta configurado! ara configurar clique em "
                                        "cadastro->Configurações."));
        return false;
    }
    if (ler("porta").isEmpty()) {
        Dialogs::warning(QStringLiteral("Porta de Impressão não esta configurado! ara configurar clique em "
                                        "cadastro->Configurações."));
        return false;
    }
    return true;
}

void TFormLiquidarBoletos::autenticar(const _TDado &gravada)
{
    // the slip is stamped with what was stored: its nosso número, the amount paid and
    // the settlement date
    const int vias = KxUteis::ToInt(Principal::lerIniGlobal(QStringLiteral("autenticar"), QStringLiteral("vias")));
    const QString linha = Principal::lerIniGlobal(QStringLiteral("autenticar"), QStringLiteral("prefixo"))
                          + ListaCobrancas::textoNossoNumero(gravada)
                          + dinheiro(KxUteis::SqlDecimalToCurrency(gravada.valorPago))
                          + gravada.dataLiquidacao.date().toString(FormatoData);
    const QString porta = Principal::lerIniGlobal(QStringLiteral("autenticar"), QStringLiteral("porta"));
    for (int via = 0; via < vias; ++via) {
        Dialogs::information(QStringLiteral("Autenticar Boleto!"));
        QFile saida(porta);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Append)
            || saida.write(QByteArrayLiteral("\r\n") + Win1252::fromUnicode(linha) + QByteArrayLiteral("\r\n")) < 0) {
            Dialogs::error(QStringLiteral("Não foi possível escrever em ") + porta + QStringLiteral(": ")
                           + saida.errorString());
            return;
        }
    }
}

void TFormLiquidarBoletos::imprimirComprovantes(const _TDado &liquidada)
{
    const bool recibo = CBImprimir->isChecked(), autenticacao = CbAutenticar->isChecked();
    if (!cobranca() || (!recibo && !autenticacao))
        return;
    // What is printed is this settlement as it was stored. The clerk may have sat on
    // the run's summary while another reversed the charge (and settled it again):
    // a receipt for a payment no longer recorded is not printed.
    const std::optional<_TDado> agora = TCobranca::lerGravada(nullptr, liquidada.idRecebimento);
    const bool valePorEsta = agora && agora->status == 1 && agora->valorPago == liquidada.valorPago
                             && agora->dataLiquidacao == liquidada.dataLiquidacao
                             && agora->dataCredito == liquidada.dataCredito
                             && agora->formaPagamento == liquidada.formaPagamento;
    if (!valePorEsta) {
        Dialogs::warning(QStringLiteral("A liquidação da cobrança #%1 foi estornada por outro usuário depois de "
                                        "gravada: o recibo e a autenticação não foram impressos.")
                             .arg(liquidada.idRecebimento));
        return;
    }
    if (recibo)
        imprimirRecibo(liquidada);
    if (autenticacao)
        autenticar(liquidada);
}

void TFormLiquidarBoletos::BTContinuarClick()
{
    const QDate liquidacao = dataDe(Edliquidacao->text());
    if (!liquidacao.isValid()) {
        Dialogs::warning(QStringLiteral("'") + Edliquidacao->text() + QStringLiteral("' não é uma data válida."));
        return;
    }
    if (CbContaBancaria->currentText().trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Nenhuma conta bancária foi selecionada para efetuar a liquidação."));
        return;
    }
    // The settings of the stamp are checked before anything is written; the receipt
    // and the stamp tell a payment that was recorded, so they follow the settlement.
    if (CbAutenticar->isChecked() && !autenticacaoConfigurada())
        return;

    PedidoLiquidacao pedido;
    pedido.dataLiquidacao = Edliquidacao->text();
    pedido.dataCredito = EdCredito->text();
    pedido.valorPago = EdValor->text();
    pedido.tipoDiferenca = tipoDiferenca();
    pedido.juros = valorDe(EdJuros);
    pedido.multa = valorDe(EdMulta);
    pedido.atualizacao = valorDe(EdValorAtualizacao);
    pedido.desconto = valorDe(EdDesconto);
    pedido.idConta = CbContaBancaria->currentData().toInt();
    pedido.formaPagamento = qMax(CbFormaPagamento->currentIndex(), 0);
    if (EdComplemto->text() != m_complementoCarregado)
        pedido.complemento = EdComplemto->text();
    pedido.valorDevido = valorDevido;
    _TDado liquidada;
    if (!m_principal.liquidarCobrancas(pedido, &liquidada))
        return;
    imprimirComprovantes(liquidada);
    m_principal.atualizarCobrancas();
    accept();
}
