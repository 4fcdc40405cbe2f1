#pragma once

// The editing window of the letter models' rich text: the model comes in and goes
// out as the hexadecimal RTF the models store. Bold, italic, underline, font,
// size and alignment apply to the selection (or to what is typed next); the
// variable list inserts "%name%" at the caret.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QTextCharFormat;
class QFontComboBox;
class QTextEdit;
class QToolButton;

class TFormRTFEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TFormRTFEditor(QWidget *parent = nullptr);

    // The model (hex RTF; empty for a blank text) and the variables offered, as
    // the name=value lines the models give.
    void carregar(const QString &textoHex, const QString &variaveis);
    // The edited text as hex RTF.
    QString textoHex() const;
    // The names offered in the variable list, in order.
    QStringList variaveis() const { return m_variaveis; }

    // Opens the window modally; answers the edited model, or the model as it came
    // when the window is cancelled.
    static QString editar(const QString &textoHex, const QString &variaveis, QWidget *parent = nullptr);

    QTextEdit *Editor;
    QFontComboBox *cbFonte;
    QComboBox *cbTamanho;
    QComboBox *cbVariaveis;
    QToolButton *btNegrito, *btItalico, *btSublinhado;
    QToolButton *btEsquerda, *btCentro, *btDireita, *btJustificado;

private:
    void aplicar(const std::function<void(QTextCharFormat &)> &mudanca);
    void alinhar(Qt::Alignment alinhamento);
    void inserirVariavel(int indice);
    void mostrarFormato();

    QStringList m_variaveis;
};
