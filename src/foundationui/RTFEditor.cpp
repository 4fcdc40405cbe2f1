/*
 * A modal rich-text editor for models kept as hex-encoded RTF. carregar decodes the model into the
 * QTextEdit and fills the variable list; textoHex encodes the document back, and editar runs the
 * whole round trip, returning the input unchanged on cancel. Toolbar actions build a partial
 * character format and merge it through aplicar, or set paragraph alignment through alinhar. Every
 * cursor or format change calls mostrarFormato, so the toolbar reflects the text at the caret.
 */
#include "RTFEditor.h"

#include "KxUteis.h"
#include "LinhaBotoes.h"
#include "RtfDocumento.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tool buttons are checkable unless told otherwise, so they can show the state at the caret.
QToolButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica, bool marcavel = true)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setCheckable(marcavel);
    b->setMinimumWidth(28);
    return b;
}

} // namespace

TFormRTFEditor::TFormRTFEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRTFEditor"));
    setWindowTitle(QStringLiteral("Editor de texto"));
    resize(760, 560);

    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    layout->addLayout(barra);

    cbFonte = new QFontComboBox(this);
    cbFonte->setObjectName(QStringLiteral("cbFonte"));
    cbFonte->setToolTip(QStringLiteral("Fonte"));
    barra->addWidget(cbFonte);

    cbTamanho = new QComboBox(this);
    cbTamanho->setObjectName(QStringLiteral("cbTamanho"));
    cbTamanho->setToolTip(QStringLiteral("Tamanho da fonte"));
    cbTamanho->setEditable(true);
    // Typed sizes are limited to 4 through 96; the list offers common sizes.
    cbTamanho->lineEdit()->setValidator(new QIntValidator(4, 96, cbTamanho));
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        cbTamanho->addItem(QString::number(t));
    barra->addWidget(cbTamanho);

    btNegrito = botao(this, QStringLiteral("btNegrito"), QStringLiteral("N"), QStringLiteral("Negrito (Ctrl+N)"));
    btNegrito->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    QFont f = btNegrito->font();
    f.setBold(true);
    btNegrito->setFont(f);
    btItalico = botao(this, QStringLiteral("btItalico"), QStringLiteral("I"), QStringLiteral("Itálico (Ctrl+I)"));
    btItalico->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    f = btItalico->font();
    f.setItalic(true);
    btItalico->setFont(f);
    btSublinhado = botao(this, QStringLiteral("btSublinhado"), QStringLiteral("S"), QStringLiteral("Sublinhado (Ctrl+S)"));
    btSublinhado->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    f = btSublinhado->font();
    f.setUnderline(true);
    btSublinhado->setFont(f);
    for (QToolButton *b : {btNegrito, btItalico, btSublinhado})
        barra->addWidget(b);

    barra->addSpacing(8);
    btEsquerda = botao(this, QStringLiteral("btEsquerda"), QStringLiteral("Esquerda"), QStringLiteral("Alinhar à esquerda"));
    btCentro = botao(this, QStringLiteral("btCentro"), QStringLiteral("Centro"), QStringLiteral("Centralizar"));
    btDireita = botao(this, QStringLiteral("btDireita"), QStringLiteral("Direita"), QStringLiteral("Alinhar à direita"));
    btJustificado = botao(this, QStringLiteral("btJustificado"), QStringLiteral("Justificado"), QStringLiteral("Justificar"));
    // The group is exclusive, so at most one alignment button stays checked.
    auto *grupo = new QButtonGroup(this);
    for (QToolButton *b : {btEsquerda, btCentro, btDireita, btJustificado}) {
        grupo->addButton(b);
        barra->addWidget(b);
    }
    barra->addStretch();

    auto *linhaVariaveis = new QHBoxLayout;
    layout->addLayout(linhaVariaveis);
    auto *rotulo = new QLabel(QStringLiteral("Variáveis:"), this);
    linhaVariaveis->addWidget(rotulo);
    cbVariaveis = new QComboBox(this);
    cbVariaveis->setObjectName(QStringLiteral("cbVariaveis"));
    cbVariaveis->setToolTip(QStringLiteral("Escolha uma variável para inserir no texto"));
    cbVariaveis->setMinimumWidth(260);
    rotulo->setBuddy(cbVariaveis);
    linhaVariaveis->addWidget(cbVariaveis);
    linhaVariaveis->addStretch();

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    layout->addWidget(Editor, 1);

    // The returned row is not kept: OK accepts and Cancelar rejects through the row's own
    // connections.
    LinhaBotoes::okCancelar(this, layout);

    // clicked carries the checked state after the toggle, so the format follows what the button
    // now shows.
    connect(btNegrito, &QToolButton::clicked, this, [this](bool ligado) {
        aplicar([ligado](QTextCharFormat &f) { f.setFontWeight(ligado ? QFont::Bold : QFont::Normal); });
    });
    connect(btItalico, &QToolButton::clicked, this,
            [this](bool ligado) { aplicar([ligado](QTextCharFormat &f) { f.setFontItalic(ligado); }); });
    connect(btSublinhado, &QToolButton::clicked, this,
            [this](bool ligado) { aplicar([ligado](QTextCharFormat &f) { f.setFontUnderline(ligado); }); });
    connect(cbFonte, &QFontComboBox::textActivated, this, [this](const QString &familia) {
        aplicar([familia](QTextCharFormat &f) { f.setFontFamilies({familia}); });
    });
    connect(cbTamanho, &QComboBox::textActivated, this, [this](const QString &texto) {
        const int tamanho = texto.toInt();
        // A text that does not convert gives 0 and is ignored.
        if (tamanho > 0)
            aplicar([tamanho](QTextCharFormat &f) { f.setFontPointSize(tamanho); });
    });
    connect(btEsquerda, &QToolButton::clicked, this, [this] { alinhar(Qt::AlignLeft); });
    connect(btCentro, &QToolButton::clicked, this, [this] { alinhar(Qt::AlignHCenter); });
    connect(btDireita, &QToolButton::clicked, this, [this] { alinhar(Qt::AlignRight); });
    connect(btJustificado, &QToolButton::clicked, this, [this] { alinhar(Qt::AlignJustify); });
    // activated fires on each user choice, even of the same entry; index 0 is the prompt.
    connect(cbVariaveis, &QComboBox::activated, this, [this](int indice) { inserirVariavel(indice); });
    // Both signals resync the toolbar; setChecked and setCurrentFont do not emit clicked or
    // textActivated, so resyncing never reapplies a format.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { mostrarFormato(); });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { mostrarFormato(); });
}

void TFormRTFEditor::carregar(const QString &textoHex, const QString &variaveis)
{
    const QByteArray rtf = KxUteis::HexToBytes(textoHex);
    // Leading whitespace is ignored when recognising RTF; anything else, an empty model included,
    // loads as Latin-1 plain text.
    if (rtf.trimmed().startsWith("{\\rtf"))
        RtfDocumento::carregar(rtf, *Editor->document());
    else
        Editor->setPlainText(QString::fromLatin1(rtf)); // a model that never had rich text

    // "name=value" lines: the name is offered; separator lines are not variables.
    m_variaveis.clear();
    // Runs of CR and LF split the lines, so blank lines are skipped.
    for (const QString &linha : variaveis.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString nome = linha.section(QLatin1Char('='), 0, 0).trimmed();
        // Duplicates are compared ignoring case and the first spelling wins: "Nome=a", "---" and
        // "nome=b" yield only Nome.
        if (nome.isEmpty() || nome.startsWith(QLatin1Char('-')) || m_variaveis.contains(nome, Qt::CaseInsensitive))
            continue;
        m_variaveis << nome;
    }
    cbVariaveis->clear();
    // The prompt occupies index 0, so variable i of m_variaveis sits at index i + 1.
    cbVariaveis->addItem(QStringLiteral("Inserir variável ..."));
    cbVariaveis->addItems(m_variaveis);
    Editor->moveCursor(QTextCursor::Start);
    // Syncs the toolbar with the start of the loaded text.
    mostrarFormato();
}

QString TFormRTFEditor::textoHex() const
{
    return KxUteis::BytesToHex(RtfDocumento::salvar(*Editor->document()));
}

QString TFormRTFEditor::editar(const QString &textoHex, const QString &variaveis, QWidget *parent)
{
    // A dialog on the stack: it is destroyed when editar returns, after its text has been read.
    TFormRTFEditor janela(parent);
    janela.carregar(textoHex, variaveis);
    return janela.exec() == QDialog::Accepted ? janela.textoHex() : textoHex;
}

void TFormRTFEditor::aplicar(const std::function<void(QTextCharFormat &)> &mudanca)
{
    // An empty format with only the changed property set, so merging leaves the selection's other
    // properties untouched.
    QTextCharFormat formato;
    mudanca(formato);
    QTextCursor cursor = Editor->textCursor();
    cursor.mergeCharFormat(formato);
    // Merged into the current format too, so text typed next takes it even without a selection.
    Editor->mergeCurrentCharFormat(formato);
    // Focus returns to the text from the toolbar.
    Editor->setFocus();
}

void TFormRTFEditor::alinhar(Qt::Alignment alinhamento)
{
    Editor->setAlignment(alinhamento);
    Editor->setFocus();
}

void TFormRTFEditor::inserirVariavel(int indice)
{
    if (indice <= 0)
        return;
    // Inserted at the caret as %name%, replacing any selection.
    Editor->textCursor().insertText(QLatin1Char('%') + cbVariaveis->itemText(indice) + QLatin1Char('%'));
    // Puts the prompt back on show.
    cbVariaveis->setCurrentIndex(0);
    Editor->setFocus();
}

void TFormRTFEditor::mostrarFormato()
{
    const QTextCharFormat f = Editor->currentCharFormat();
    // Any weight from Bold up counts as bold.
    btNegrito->setChecked(f.fontWeight() >= QFont::Bold);
    btItalico->setChecked(f.fontItalic());
    btSublinhado->setChecked(f.fontUnderline());
    const QStringList familias = f.fontFamilies().toStringList();
    const QString familia = familias.isEmpty() ? Editor->document()->defaultFont().family() : familias.first();
    cbFonte->setCurrentFont(QFont(familia));
    // A point size of 0 means unset, so the document's default font size is shown instead,
    // rounded.
    const double tamanho = f.fontPointSize() > 0 ? f.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    cbTamanho->setCurrentText(QString::number(qRound(tamanho)));
    const Qt::Alignment a = Editor->alignment();
    btCentro->setChecked(a & Qt::AlignHCenter);
    btDireita->setChecked(a & Qt::AlignRight);
    btJustificado->setChecked(a & Qt::AlignJustify);
    // Left is checked when none of the other alignments is set.
    btEsquerda->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
}
