/*
 * Builds the product-line dialog in code, filters keys on the code, quantity and unit-value boxes,
 * and writes the chosen line into the caller's tree. A product becomes chosen only through
 * preencher or editarItemAcordo, which set m_codigo and m_descricao. Typing over the code box
 * clears them, and Button1Click writes nothing while m_codigo is empty. Edit4Change recomputes the
 * line value from the unit value and the quantity. The caption decides the row layout: one
 * starting with 'A' writes the agreement's columns, any other the charge's.
 */
#include "AddProdServ.h"

#include "CampoMoeda.h"
#include "Dialogs.h"
#include "LinhaBotoes.h"
#include "KxUteis.h"
#include "ProdServ.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Shown in the value box instead of a product too large for 64 bits.
const QString ErroValor = QStringLiteral("99999999999,99");

// Returns true to swallow a printable key that aceita refuses. Control keys, Backspace, Enter and
// keys with no text always pass; recusada, when given, is set only on a refusal.
bool tecla(QEvent *evento, const std::function<bool(QChar)> &aceita, bool *recusada = nullptr)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    const QString texto = k->text();
    if (texto.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
        || !texto.at(0).isPrint())
        return false;
    if (aceita(texto.at(0)))
        return false;
    if (recusada)
        *recusada = true;
    return true;
}

} // namespace

TFormAddProdServ::TFormAddProdServ(QTreeWidget *lista, TDadosSeguranca *usuario, QWidget *parent)
    : QDialog(parent), m_lista(lista), m_usuario(usuario), m_dados(usuario)
{
    setWindowTitle(QStringLiteral("Produtos"));
    auto *grade = new QGridLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("..."));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    EdComplemento = new QLineEdit(this);
    EdComplemento->setObjectName(QStringLiteral("EdComplemento"));
    EdComplemento->setMaxLength(50);
    Info = new QLabel(QStringLiteral(" "), this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setWordWrap(true);
    Info->setStyleSheet(QStringLiteral("color: red"));
    Edit4 = new QLineEdit(QStringLiteral("1"), this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(9);
    Edit5 = new CampoMoeda(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit6 = new QLineEdit(this);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setReadOnly(true);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(Edit1);
    codigo->addWidget(SpeedButton4);
    grade->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    grade->addLayout(codigo, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Descrição"), this), 1, 0);
    grade->addWidget(Edit2, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Complemento"), this), 2, 0);
    grade->addWidget(EdComplemento, 2, 1, 1, 3);
    grade->addWidget(Info, 3, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 4, 0);
    grade->addWidget(Edit4, 4, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor unitário"), this), 5, 0);
    grade->addWidget(Edit5, 5, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor"), this), 5, 2);
    grade->addWidget(Edit6, 5, 3);
    auto *rodape = new QHBoxLayout;
    grade->addLayout(rodape, 6, 0, 1, 4);
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, rodape, [this] { Button1Click(); });
    Button1 = botoes.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = botoes.cancelar;
    Button2->setObjectName(QStringLiteral("Button2"));
    resize(520, 230);

    // One filter serves these three boxes; eventFilter tells them apart by the object that sent
    // the event.
    for (QLineEdit *e : {Edit1, Edit4, Edit5})
        e->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormAddProdServ::Edit1KeyDown);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormAddProdServ::SpeedButton4Click);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormAddProdServ::Edit4Change);
    // The line value follows the unit value only when editing ends, not on each keystroke.
    connect(Edit5, &QLineEdit::editingFinished, this, &TFormAddProdServ::FormatNumber);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormAddProdServ::avisarTamanho);
    connect(EdComplemento, &QLineEdit::textChanged, this, &TFormAddProdServ::avisarTamanho);
}

bool TFormAddProdServ::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit1) {
        // A click on the code box drops the chosen product, so a new code can be typed.
        if (evento->type() == QEvent::MouseButtonPress) {
            Edit1->clear();
            Edit2->clear();
            m_codigo.clear();
            m_descricao.clear();
        } else if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            // On a focus change, a chosen product's code and description are restored over
            // whatever was typed; leaving the box with none chosen empties both boxes.
            if (!m_codigo.isEmpty()) {
                Edit1->setText(m_codigo);
                Edit2->setText(m_descricao);
            } else if (evento->type() == QEvent::FocusOut) {
                Edit1->clear();
                Edit2->clear();
            }
        } else if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            // Enter passes through to the line edit, so returnPressed fires Edit1KeyDown.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                return false;
            // Typing over a chosen product discards it, even when the key is then refused as a
            // non-digit.
            if (!m_codigo.isEmpty() && !k->text().isEmpty()) {
                Edit1->clear();
                Edit2->clear();
                m_codigo.clear();
                m_descricao.clear();
            }
            bool recusada = false;
            if (tecla(evento, [](QChar c) { return c.isDigit(); }, &recusada)) {
                Dialogs::information(QStringLiteral("Esse campo é apenas para procura pelo código."));
                return true;
            }
        }
        return false;
    }
    if (objeto == Edit4)
        return tecla(evento, [](QChar c) { return c.isDigit(); });
    if (objeto == Edit5)
        return tecla(evento, [](QChar c) { return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-'); });
    return QDialog::eventFilter(objeto, evento);
}

void TFormAddProdServ::preencher(const NovoBoletoDados::Produto &produto)
{
    Edit1->setText(produto.id);
    Edit2->setText(produto.descricao);
    Edit5->setText(produto.unitario);
    m_codigo = produto.id;
    m_descricao = produto.descricao;
    // Recomputes the line value with the product's unit value.
    Edit4Change();
}

void TFormAddProdServ::Edit1KeyDown()
{
    const QString texto = Edit1->text().trimmed();
    bool ok = false;
    // Only a code that parses as an int is looked up; anything else leaves the boxes as typed.
    texto.toInt(&ok);
    if (texto.isEmpty() || !ok)
        return;
    const auto produto = m_dados.produto(texto, false);
    // The boxes are cleared before the result is checked, so a code that finds nothing leaves no
    // product chosen.
    Edit1->clear();
    Edit2->clear();
    m_codigo.clear();
    m_descricao.clear();
    if (!produto) {
        // A call made while the window is hidden does not open the product list.
        if (isVisible())
            SpeedButton4Click();
        return;
    }
    preencher(*produto);
}

void TFormAddProdServ::SpeedButton4Click()
{
    TFormProdServ lista(this, m_usuario);
    lista.TabControl1->setCurrentIndex(0);
    if (lista.TabControl1->count() > 2)
        lista.TabControl1->setTabVisible(2, false);
    lista.BtSelecionar->show();
    lista.ListViewPrds->setColumnWidth(0, 0);
    lista.ListViewPrds->setColumnWidth(2, 465);
    const int resultado = lista.exec();
    // exec returns the chosen product's id offset by ResultadoEscolha, and anything below it means
    // no choice: a result of ResultadoEscolha + 42 asks for product 42.
    if (resultado < TFormProdServ::ResultadoEscolha)
        return;
    if (const auto produto = m_dados.produto(QString::number(resultado - TFormProdServ::ResultadoEscolha), true))
        preencher(*produto);
}

void TFormAddProdServ::Edit4Change()
{
    Edit6->clear();
    bool ok = false;
    // The quantity must parse as a whole number; otherwise the value box stays empty.
    Edit4->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    const Currency unitario = KxUteis::ToCurrency(Edit5->text());
    int quantidade = KxUteis::ToInt(Edit4->text());
    // A zero quantity is reset to 1; the blocker keeps the rewrite from re-entering this method
    // through textChanged.
    if (quantidade == 0) {
        quantidade = 1;
        QSignalBlocker bloqueio(Edit4);
        Edit4->setText(QStringLiteral("1"));
    }
    // The product is computed on raw currency units and checked against the qint64 range first:
    // with quantity 3, a raw amount above max / 3 would overflow, so ErroValor is shown instead.
    const qint64 bruto = unitario.raw();
    if (quantidade != 0 && (bruto > std::numeric_limits<qint64>::max() / quantidade
                            || bruto < std::numeric_limits<qint64>::min() / quantidade)) {
        Edit6->setText(ErroValor);
        return;
    }
    Edit6->setText(KxUteis::CurrencyToText(Currency::fromRaw(bruto * quantidade)));
}

void TFormAddProdServ::FormatNumber()
{
    Edit5->setText(KxUteis::CurrencyToText(KxUteis::ToCurrency(Edit5->text())));
    Edit4Change();
}

void TFormAddProdServ::avisarTamanho()
{
    // The description, a space and the complement together must fit in 50 characters, a sum the
    // complement's own 50-character limit does not cover: a 40-character description with a
    // 10-character complement gives 51 and raises the warning.
    const bool longo = (Edit2->text() + QLatin1Char(' ') + EdComplemento->text()).size() > 50;
    const QString cor = longo ? QStringLiteral("color: red") : QString();
    Edit2->setStyleSheet(cor);
    EdComplemento->setStyleSheet(cor);
    Info->setText(longo ? QStringLiteral("Nome do produto ou serviço mais o campo complemento não pode ser "
                                         "superior a 50 caracteres.")
                        : QStringLiteral(" "));
}

void TFormAddProdServ::usarNoAcordo(std::function<void()> recalcular)
{
    setWindowTitle(QStringLiteral("Acordo"));
    m_recalcularAcordo = std::move(recalcular);
}

void TFormAddProdServ::editarItemAcordo(const QTreeWidgetItem *linha)
{
    // The agreement's own rows (such as "Acordo") have no product: the code
    // reserved for them stands in.
    m_codigo = QStringLiteral("999999999");
    // Column 1 of an agreement row is its description, 4 its complement and 2 its value, which
    // fills both the unit value and the line value.
    m_descricao = linha->text(1);
    Edit1->setText(m_codigo);
    Edit1->setEnabled(false);
    Edit2->setText(m_descricao);
    Edit2->setEnabled(false);
    SpeedButton4->setEnabled(false);
    EdComplemento->setText(linha->text(4));
    Edit5->setText(linha->text(2));
    Edit6->setText(linha->text(2));
    // Button1Click then rewrites the selected row instead of appending one.
    adicionar = false;
}

void TFormAddProdServ::Button1Click()
{
    // Nothing is written until a product is chosen, through the code lookup, the list or
    // editarItemAcordo.
    if (Edit1->text().trimmed().isEmpty() || m_codigo.isEmpty())
        return;
    // A caption starting with 'A' is the agreement layout set by usarNoAcordo: column 0 is left
    // untouched, column 3 emptied, and the complement goes to column 4.
    if (windowTitle().startsWith(QLatin1Char('A'))) {
        // When rewriting with no selected row, nothing is written and the dialog stays open.
        QTreeWidgetItem *linha = adicionar ? new QTreeWidgetItem(m_lista) : m_lista->currentItem();
        if (!linha)
            return;
        linha->setText(1, Edit2->text());
        linha->setText(2, Edit6->text());
        linha->setText(3, QString());
        linha->setText(4, EdComplemento->text());
        if (m_recalcularAcordo)
            m_recalcularAcordo();
        accept();
        return;
    }
    QTreeWidgetItem *linha = nullptr;
    // editarLinha with no selected row falls back to appending. A new row's column 4 mark starts
    // empty, while an edited row keeps its own.
    if (editarLinha && m_lista->currentItem()) {
        linha = m_lista->currentItem();
    } else {
        linha = new QTreeWidgetItem(m_lista);
        linha->setText(4, QString());
    }
    linha->setText(0, m_codigo);
    linha->setText(1, Edit2->text());
    linha->setText(2, Edit6->text());
    linha->setText(3, EdComplemento->text());
    linha->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    accept();
}
