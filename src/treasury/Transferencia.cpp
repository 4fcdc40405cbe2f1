/*
 * A dialog records one transfer between two of the company's bank accounts and keeps track of
 * transfers whose commit answer was lost. A click on Transferir first rechecks those through
 * m_incertas. It then validates the fields and fills the parameters from registrarTransferenciaGp.
 * Finally it calls registrarTransferencia inside ResultadoJanela::executar. An in-doubt reply is
 * added to m_incertas and warned about, while any other success closes the dialog. Both account
 * lists are refilled each time the dialog is shown. Every way of closing passes through done,
 * which lets m_incertas warn about transfers still in doubt.
 */
#include "Transferencia.h"

#include "Dialogs.h"
#include "JanelasTesouraria.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "TesourariaClass.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// A null usuario falls back to usuarioGlobal. m_tesouraria is owned by the dialog and deleted in
// the destructor.
TFormTransferencia::TFormTransferencia(QWidget *parent, TDadosSeguranca *usuario, int idEmpresa)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_idEmpresa(idEmpresa),
      m_tesouraria(new TTesourariaClass)
{
    setWindowTitle(QStringLiteral("Transferência"));
    CbOrigem = new QComboBox(this);
    CbDestino = new QComboBox(this);
    EdValor = new QLineEdit(this);
    // The amount and date boxes route their events through eventFilter, which decides key by key
    // what they accept.
    EdValor->installEventFilter(this);
    EdData = new QLineEdit(this);
    // Ten characters is the length of a date written like 29/02/2024.
    EdData->setMaxLength(10);
    EdData->installEventFilter(this);
    EdObservacao = new QLineEdit(this);
    btTransferir = new QPushButton(QStringLiteral("&Transferir"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // With autoDefault off, pressing Enter in a field does not click either button.
    for (QPushButton *b : {btTransferir, btCancelar})
        b->setAutoDefault(false);

    auto *pagina = new QWidget;
    auto *form = new QFormLayout(pagina);
    form->addRow(QStringLiteral("Conta Banco Origem"), CbOrigem);
    form->addRow(QStringLiteral("Conta Banco Destino"), CbDestino);
    form->addRow(QStringLiteral("Valor"), EdValor);
    form->addRow(QStringLiteral("Data"), EdData);
    form->addRow(QStringLiteral("Observação"), EdObservacao);
    auto *paginas = new QTabWidget(this);
    paginas->addTab(pagina, QStringLiteral("Transferência"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btTransferir);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btTransferir, &QPushButton::clicked, this, &TFormTransferencia::transferirClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // After editing, the amount is read as currency and written back in display form, so the box
    // always shows a formatted value.
    connect(EdValor, &QLineEdit::editingFinished, this,
            [this] { EdValor->setText(KxUteis::CurrencyToText(KxUteis::ToCurrency(EdValor->text()))); });
}

TFormTransferencia::~TFormTransferencia()
{
    delete m_tesouraria;
}

void TFormTransferencia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // preencherContas runs on every show, so reopening the dialog reloads both account lists.
    JanelasTesouraria::preencherContas(CbOrigem, m_idEmpresa);
    JanelasTesouraria::preencherContas(CbDestino, m_idEmpresa);
}

bool TFormTransferencia::eventFilter(QObject *objeto, QEvent *evento)
{
    // teclaRecusada gets the event and the one extra character the box accepts. A true answer
    // swallows the event.
    if (objeto == EdValor)
        return JanelasTesouraria::teclaRecusada(evento, QStringLiteral(","));
    if (objeto == EdData)
        return JanelasTesouraria::teclaRecusada(evento, QStringLiteral("/"));
    return QDialog::eventFilter(objeto, evento);
}

// accept, reject and Esc all end in done, so every way out of the dialog lets m_incertas warn.
void TFormTransferencia::done(int resultado)
{
    m_incertas.avisarAoSair();
    QDialog::done(resultado);
}

void TFormTransferencia::transferirClick()
{
    // A transfer in doubt is looked up first: one that was made is not made twice.
    if (!m_incertas.itens().isEmpty()) {
        QStringList textos;
        // conferir asks about each transfer in doubt and fills textos for the clerk. It returns
        // whether one of them was made.
        const bool feita = m_incertas.conferir(&textos);
        for (const QString &texto : textos)
            Dialogs::information(texto);
        // If any transfer is still unknown, the click stops here and nothing new is sent.
        if (!m_incertas.itens().isEmpty()) {
            Dialogs::warning(m_incertas.itens().constFirst().pendente());
            return;
        }
        if (feita) {
            accept(); // the cash book shows it
            return;
        }
    }
    // recusar returns void, so each check can end the click with return recusar(...).
    const auto recusar = [](const QString &campo, QWidget *controle) {
        Dialogs::warning(QStringLiteral("Campo \"") + campo + QStringLiteral("\" é obrigatório."));
        controle->setFocus();
    };
    // An index below 0 means the combo has nothing selected, for example when it was filled with
    // no accounts.
    if (CbOrigem->currentIndex() < 0)
        return recusar(QStringLiteral("Conta Banco Origem"), CbOrigem);
    if (CbDestino->currentIndex() < 0)
        return recusar(QStringLiteral("Conta Banco Destino"), CbDestino);
    // Read, not compared as text: "0,0" typed without leaving the box is no value either.
    if (KxUteis::ToCurrency(EdValor->text()) == Currency())
        return recusar(QStringLiteral("Valor"), EdValor);
    // Only emptiness is checked here. The server validates the date itself through mesFechado and
    // dataCampo.
    if (EdData->text().isEmpty())
        return recusar(QStringLiteral("Data"), EdData);

    TKxParams p = m_tesouraria->registrarTransferenciaGp(m_usuario);
    // The amount is sent as decimal text, which the server reads with Currency::fromDecimalText.
    p.SetParam(QStringLiteral("VL_VALOR_TRANS"), Principal::valorParaDecimal(KxUteis::ToCurrency(EdValor->text())));
    p.SetParam(QStringLiteral("ID_CONTABANCOORIGEM_CB"), CbOrigem->currentData().toString());
    p.SetParam(QStringLiteral("ID_CONTABANCODESTINO_CB"), CbDestino->currentData().toString());
    p.SetParam(QStringLiteral("DT_DATA_TRANS"), EdData->text());
    p.SetParam(QStringLiteral("ST_OBSERVACAO_TRANS"), EdObservacao->text());
    QStringList r;
    // When executar returns false, the click ends with the dialog still open.
    if (!ResultadoJanela::executar([&] {
            r = m_tesouraria->registrarTransferencia(p.CheckParams());
            return TTesourariaClass::incerta(r) ? QStringList() : r; // told below
        }))
        return;
    if (TTesourariaClass::incerta(r)) {
        // The description repeats what the clerk entered, so the later warnings can say which
        // transfer is meant. m_tesouraria->conferencia() goes along with it.
        m_incertas.adicionar(GravacaoIncerta(QStringLiteral("a transferência de ")
                                                 + KxUteis::CurrencyToText(KxUteis::ToCurrency(EdValor->text()))
                                                 + QStringLiteral(" de \"") + CbOrigem->currentText()
                                                 + QStringLiteral("\" para \"") + CbDestino->currentText()
                                                 + QStringLiteral("\" em ") + EdData->text(),
                                             true, m_tesouraria->conferencia()));
        Dialogs::warning(m_incertas.itens().constLast().duvida());
        return;
    }
    // The dialog is accepted only on a reply that is neither an error nor in doubt.
    accept();
}
