/*
 * Lets the clerk raise the next charge number. Showing the dialog reads the generator as the
 * floor; the + and - buttons and typing move a chosen value, and Alterar asks ProximaCobranca to
 * advance to the number in the box. Only a number strictly above the floor is sent. When other
 * issues have moved the generator past the choice, the floor is raised to where it stands and the
 * dialog stays open.
 */
#include "AlteraProxNumBoleto.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ProximaCobranca.h"
#include "ReDararoraraThread.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormAlteraProxNumBoleto::TFormAlteraProxNumBoleto(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Alterar prox. número de boleto"));
    EdProxNumero = new QLineEdit(this);
    EdProxNumero->installEventFilter(this);
    BTMais = new QPushButton(QStringLiteral("+"), this);
    BTMenos = new QPushButton(QStringLiteral("-"), this);
    BTAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    BTCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {BTMais, BTMenos, BTAlterar, BTCancelar})
        b->setAutoDefault(false);

    auto *numero = new QHBoxLayout;
    numero->addWidget(EdProxNumero, 1);
    numero->addWidget(BTMais);
    numero->addWidget(BTMenos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BTAlterar);
    botoes->addWidget(BTCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Prox. número"), this));
    layout->addLayout(numero);
    layout->addLayout(botoes);
    constantes::posicionarJanela(this);

    connect(BTMais, &QPushButton::clicked, this, &TFormAlteraProxNumBoleto::BTMaisClick);
    connect(BTMenos, &QPushButton::clicked, this, &TFormAlteraProxNumBoleto::BTMenosClick);
    connect(BTAlterar, &QPushButton::clicked, this, &TFormAlteraProxNumBoleto::BTAlterarClick);
    connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdProxNumero, &QLineEdit::textEdited, this, &TFormAlteraProxNumBoleto::EdProxNumeroChange);
}

void TFormAlteraProxNumBoleto::showEvent(QShowEvent *event)
{
    // Each show rereads the generator, so a reopened dialog starts from the current number.
    lerGerador();
    QDialog::showEvent(event);
}

// Reads the generator without moving it.
void TFormAlteraProxNumBoleto::lerGerador()
{
    m_minimo = ProximaCobranca::numero();
    mostrar(m_minimo);
}

void TFormAlteraProxNumBoleto::mostrar(qint64 numero)
{
    m_escolhido = numero;
    EdProxNumero->setText(QString::number(numero));
}

void TFormAlteraProxNumBoleto::BTMaisClick()
{
    mostrar(m_escolhido + 1);
}

void TFormAlteraProxNumBoleto::BTMenosClick()
{
    // The - button stops at the floor: with floor 120 and 120 chosen, the choice stays 120.
    mostrar(std::max(m_minimo, m_escolhido - 1));
}

void TFormAlteraProxNumBoleto::EdProxNumeroChange(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    // A typed value that is unparsable or below the floor leaves m_escolhido as it was, so + and -
    // resume from the last valid number; the box itself is only corrected by Alterar.
    if (ok && n >= m_minimo)
        m_escolhido = n;
}

// Digits and backspace only; Enter changes the number.
bool TFormAlteraProxNumBoleto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdProxNumero && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            BTAlterarClick();
            return true;
        }
        if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Left
            || tecla->key() == Qt::Key_Right || tecla->key() == Qt::Key_Home || tecla->key() == Qt::Key_End
            || tecla->key() == Qt::Key_Tab)
            return false;
        const QString texto = tecla->text();
        // Any other key passes only when it types exactly one digit, so letters, signs and control
        // characters with text are swallowed.
        return !(texto.size() == 1 && texto.at(0).isDigit());
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormAlteraProxNumBoleto::BTAlterarClick()
{
    bool ok = false;
    const qint64 n = EdProxNumero->text().toLongLong(&ok);
    // The generator is a 64-bit number: anything larger is not a charge number.
    if (!ok || n <= m_minimo) {
        Dialogs::warning(QStringLiteral("Próximo número não pode ser menor que o número atual."));
        mostrar(m_minimo);
        return;
    }
    ProximaCobranca::Avanco avanco;
    try {
        // avancar reports whether it moved the generator and where it now stands. A failure
        // arrives as KxError and leaves the dialog open with the box unchanged.
        avanco = ProximaCobranca::avancar(n);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return;
    }
    // Only an actual change is audited, with the number the generator reports.
    if (avanco.alterado && m_usuario)
        m_usuario->registrarAuditoria(QStringLiteral("Próximo id de cobrança alterado para ")
                                      + QString::number(avanco.proximo));
    // Other clerks issued past the number chosen: it stays where they left it, and
    // the clerk sees where that is before choosing again.
    if (avanco.proximo != n) {
        Dialogs::warning(QStringLiteral("Outras cobranças foram geradas enquanto esta janela estava aberta. "
                                        "O próximo número agora é %1.")
                             .arg(avanco.proximo));
        m_minimo = avanco.proximo;
        mostrar(m_minimo);
        return;
    }
    // The dialog closes only when the generator stands exactly at the chosen number.
    accept();
}
