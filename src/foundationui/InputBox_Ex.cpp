/*
 * Asks for one value in a small dialog that shows either a line edit or a spin box.
 * prepararTexto() sets up the text form with optional masking and a character filter, and
 * prepararNumero() sets up the number form with its range. The pedirTexto and pedirNumero helpers
 * go through the installed Dialogs layer and turn a cancel into a fallback value.
 */
#include "InputBox_Ex.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "LinhaBotoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormInputBox::TFormInputBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Digite um valor"));
    auto *layout = new QVBoxLayout(this);
    LbPrompt = new QLabel(this);
    EdValue = new QLineEdit(this);
    SpValue = new QSpinBox(this);
    layout->addWidget(LbPrompt);
    layout->addWidget(EdValue);
    layout->addWidget(SpValue);
    const LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QStringLiteral("&OK"),
                                                  QStringLiteral("&Cancel"));
    BtOk = botoes.ok;
    BtCancel = botoes.cancelar;
    connect(EdValue, &QLineEdit::textEdited, this, &TFormInputBox::filtrar);
    SpValue->hide();
    constantes::posicionarJanela(this);
}

void TFormInputBox::prepararTexto(const QString &caption, const QString &prompt,
                                  const QString &texto, bool senha, const QString &aceitos)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
    LbPrompt->setText(prompt);
    m_aceitos = aceitos;
    EdValue->setEchoMode(senha ? QLineEdit::Password : QLineEdit::Normal);
    EdValue->setText(texto);
    EdValue->show();
    SpValue->hide();
}

void TFormInputBox::prepararNumero(const QString &caption, const QString &prompt, int valor,
                                   int maximo, int minimo)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
    LbPrompt->setText(prompt);
    m_valorInicial = valor;
    SpValue->setRange(minimo, maximo);
    SpValue->setValue(valor);
    SpValue->show();
    EdValue->hide();
}

QString TFormInputBox::texto() const
{
    return EdValue->text();
}

int TFormInputBox::numero() const
{
    // An emptied spin box gives back the starting value instead of the value it holds.
    if (SpValue->cleanText().trimmed().isEmpty())
        return m_valorInicial;
    return SpValue->value();
}

void TFormInputBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to whichever of the two editors the last preparation left visible.
    if (EdValue->isVisible())
        EdValue->setFocus();
    else
        SpValue->setFocus();
}

void TFormInputBox::filtrar(const QString &texto)
{
    // An empty set of accepted characters means no filter.
    if (m_aceitos.isEmpty())
        return;
    QString aceito;
    for (const QChar c : texto)
        if (m_aceitos.contains(c))
            aceito += c;
    if (aceito == texto)
        return;
    // The cursor moves left by the number of removed characters, clamped at 0: typing "a" at the
    // end of "12" with digits accepted leaves "12" with the cursor at 2.
    const int cursor = EdValue->cursorPosition() - int(texto.size() - aceito.size());
    EdValue->setText(aceito);
    EdValue->setCursorPosition(qMax(0, cursor));
}

namespace InputBox_Ex {

QString pedirTexto(const QString &caption, const QString &prompt, const QString &inicial,
                   bool senha, const QString &aceitos, const QString &respostaCancelar)
{
    return Dialogs::instance().inputText(caption, prompt, inicial, senha, aceitos).value_or(respostaCancelar);
}

int pedirNumero(const QString &caption, const QString &prompt, int valor, int maximo, int minimo)
{
    // A cancel returns -1, where the text helper returns respostaCancelar instead.
    return Dialogs::instance().number(caption, prompt, valor, maximo, minimo).value_or(-1);
}

} // namespace InputBox_Ex
