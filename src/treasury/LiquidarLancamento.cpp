#include "LiquidarLancamento.h"

#include "CampoData.h"
#include "Clock.h"
#include "JanelasTesouraria.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "ResumoLiquidacao.h"
#include "TesourariaClass.h"
#include "TesourariaComum.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormLiquidarLancamento *TFormLiquidarLancamento::criar(QWidget *parent, TDadosSeguranca *usuario, int idEmpresa)
{
    auto *janela = new TFormLiquidarLancamento(parent, usuario);
    if (janela->carregarContas(idEmpresa))
        return janela;
    delete janela;
    return nullptr;
}

TFormLiquidarLancamento::TFormLiquidarLancamento(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Liquidar Lançamento"));
    auto *titulo = new QLabel(QStringLiteral("Liquidar lançamento"), this);
    titulo->setStyleSheet(QStringLiteral("background: white; color: grey; font-weight: bold; padding: 8px;"));
    EdLiquidacao = new CampoData(this);
    EdLiquidacao->setObjectName(QStringLiteral("EdLiquidacao"));
    EdLiquidacao->installEventFilter(this);
    // No length limit: the entry's value comes in with its thousands points and sign,
    // and a cut text would settle a smaller amount.
    EdValorPago = new QLineEdit(this);
    EdValorPago->setMinimumWidth(EdValorPago->fontMetrics().horizontalAdvance(QStringLiteral("-99.999.999.999.999,99"))
                                 + 16);
    EdValorPago->installEventFilter(this);
    CbConta = new QComboBox(this);
    MemoResumo = new QPlainTextEdit(this);
    MemoResumo->setReadOnly(true);
    MemoResumo->setFont(QFont(QStringLiteral("Courier New")));
    // Kept out of sight: what the summary is computed from.
    EdValorOriginal = new QLineEdit(this);
    EdAcrescimos = new QLineEdit(QStringLiteral("0,00"), this);
    EdDesconto = new QLineEdit(QStringLiteral("0,00"), this);
    for (QLineEdit *e : {EdValorOriginal, EdAcrescimos, EdDesconto})
        e->hide();
    btLiquidar = new QPushButton(QStringLiteral("&Liquidar"), this);
    btLiquidar->setDefault(true);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Liquidação*"), EdLiquidacao);
    form->addRow(QStringLiteral("Valor Pago*"), EdValorPago);
    form->addRow(QStringLiteral("Conta Bancária*"), CbConta);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btLiquidar);
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(form);
    layout->addWidget(MemoResumo);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btLiquidar, &QPushButton::clicked, this, [this] {
        // a date that does not exist is refused here, the window open and the text as typed
        if (!EdLiquidacao->vazio() && !EdLiquidacao->aceito()) {
            Dialogs::warning(EdLiquidacao->recusa(QStringLiteral("Liquidação")));
            EdLiquidacao->setFocus();
            return;
        }
        accept();
    });
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdValorPago, &QLineEdit::textChanged, this, &TFormLiquidarLancamento::valorMudou);
    connect(EdValorPago, &QLineEdit::editingFinished, this, [this] {
        const Currency valor = KxUteis::ToCurrency(EdValorPago->text()).abs();
        // an amount beyond the range stays as typed, for the settlement to refuse
        if (Tesouraria::foraDoLimite(valor))
            return;
        const QString texto = Principal::valorParaDecimal(valor).replace(QLatin1Char('.'), QLatin1Char(','));
        EdValorPago->setText(m_sinal < 0 ? QStringLiteral("-") + texto : texto);
        atualizarResumo();
    });
}

bool TFormLiquidarLancamento::carregarContas(int idEmpresa)
{
    JanelasTesouraria::preencherContas(CbConta, idEmpresa);
    return CbConta->count() > 0;
}

QStringList TFormLiquidarLancamento::liquidar(const QString &id, bool interativo, const QString &vencimento,
                                              const QString &liquidacao, bool ocorrencia)
{
    TTesourariaClass tesouraria;
    TKxParams p = tesouraria.listarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
    if (!ResultadoJanela::ok(tesouraria.listarLancamento(p)))
        return {};
    const Currency valor = tesouraria.AsCurrency(QStringLiteral("VL_VALOR_MOV"));
    m_carregado.ler(tesouraria, {QStringLiteral("VL_VALOR_MOV"), QStringLiteral("ID_CONTA_CB")});
    m_sinal = valor > Currency() ? 1 : -1;
    EdValorOriginal->setText(KxUteis::CurrencyToText(valor));
    EdValorPago->setText(KxUteis::CurrencyToText(valor));
    if (CbConta->currentIndex() < 0)
        // by its id: two accounts may share a description
        CbConta->setCurrentIndex(CbConta->findData(tesouraria.AsString(QStringLiteral("ID_CONTA_CB"))));
    m_vencimento = vencimento;
    atualizarResumo();

    if (interativo) {
        if (exec() != QDialog::Accepted)
            return {};
    } else {
        EdLiquidacao->setText(liquidacao);
    }
    return efetivar(id, interativo, ocorrencia);
}

QStringList TFormLiquidarLancamento::efetivar(const QString &id, bool interativo, bool ocorrencia)
{
    TTesourariaClass tesouraria;
    QString idLiquidar = id;
    if (ocorrencia) {
        TKxParams o = tesouraria.materializarOcorrenciaGp(m_usuario);
        o.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
        o.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), m_vencimento);
        o.SetParam(QStringLiteral("DT_LIQUIDACAO_MOV"), EdLiquidacao->text());
        if (!ResultadoJanela::ok(tesouraria.materializarOcorrencia(o)))
            return {};
        idLiquidar = tesouraria.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
    }

    TKxParams p = tesouraria.liquidarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLiquidar);
    p.BindControl(QStringLiteral("VL_VALOR_MOV"), EdValorPago);
    p.SetParam(QStringLiteral("ID_CONTA_CB"), CbConta->currentData().toString());
    p.BindControl(QStringLiteral("DT_LIQUIDACAO_MOV"), EdLiquidacao);
    p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), m_vencimento);
    if (!p.MissingFieldsText().isEmpty()) {
        if (interativo)
            Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
        return {};
    }
    if (!ResultadoJanela::ok(tesouraria.liquidarLancamento(p, m_carregado)))
        return {};
    return {QStringLiteral("ValorRecebido=") + EdValorPago->text(),
            QStringLiteral("DtLiquidacao=") + EdLiquidacao->text()};
}

void TFormLiquidarLancamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EdLiquidacao->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    if (CbConta->currentIndex() < 0) {
        Dialogs::warning(QStringLiteral("A conta bancária original deste lançamento foi encerrada,\r\n"
                                        "é necessário escolher outra para efetuar a liquidação."));
        CbConta->setCurrentIndex(0);
        CbConta->setFocus();
    }
    atualizarResumo();
}

bool TFormLiquidarLancamento::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdValorPago)
        return JanelasTesouraria::teclaRecusada(evento, QStringLiteral(",+"));
    if (objeto == EdLiquidacao)
        return JanelasTesouraria::teclaRecusada(evento, QStringLiteral("/+"));
    return QDialog::eventFilter(objeto, evento);
}

void TFormLiquidarLancamento::valorMudou()
{
    const QString texto = ResumoLiquidacao::comSinal(EdValorPago->text(), m_sinal);
    if (texto != EdValorPago->text()) {
        const QSignalBlocker bloqueio(EdValorPago);
        EdValorPago->setText(texto);
        EdValorPago->end(false);
    }
    atualizarResumo();
}

void TFormLiquidarLancamento::atualizarResumo()
{
    const ResumoLiquidacao resumo(KxUteis::ToCurrency(EdValorOriginal->text()),
                                  KxUteis::ToCurrency(EdValorPago->text()), m_sinal);
    EdAcrescimos->setText(KxUteis::CurrencyToText(resumo.acrescimos.abs()));
    EdDesconto->setText(KxUteis::CurrencyToText(resumo.desconto.abs()));
    MemoResumo->setPlainText(resumo.texto(m_vencimento));
    QPalette paleta = MemoResumo->palette();
    paleta.setColor(QPalette::Text, resumo.cor());
    MemoResumo->setPalette(paleta);
}
