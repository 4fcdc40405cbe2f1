#include "EditorConfiguracao.h"

#include "Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString Inteiro = QStringLiteral("inteiro");
const QString Moeda = QStringLiteral("moeda");
const QString Selecao = QStringLiteral("seleção");

} // namespace

QString EditorConfiguracao::recusaNumero(const QString &tipo, const QString &titulo, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    // the comma is the decimal separator; the stores take no thousands separator
    static const QRegularExpression moeda(QStringLiteral("^-?[0-9]+(,[0-9]*)?$"));
    if (tipo == Inteiro && !inteiro.match(t).hasMatch())
        return QStringLiteral("A configuração \"%1\" aceita apenas números inteiros: '%2' não é um número.")
            .arg(titulo.trimmed(), t);
    if (tipo == Moeda && !moeda.match(t).hasMatch())
        return QStringLiteral("A configuração \"%1\" aceita apenas números, como 2,50: '%2' não é um número.")
            .arg(titulo.trimmed(), t);
    return {};
}

QWidget *EditorConfiguracao::createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const
{
    if (tipo(indice) == Selecao) {
        auto *lista = new QComboBox(pai);
        QStringList opcoes = opcoesDaLinha ? opcoesDaLinha(indice.row()) : QStringList();
        opcoes.removeAll(QString());
        lista->addItems(opcoes);
        // the choice is taken as soon as it is made
        connect(lista, &QComboBox::activated, this, [this, lista] {
            auto *self = const_cast<EditorConfiguracao *>(this);
            emit self->commitData(lista);
            emit self->closeEditor(lista);
        });
        return lista;
    }
    auto *linha = new QLineEdit(pai);
    // numbers stand to the right, as in the grid's reports
    if (tipo(indice) == Inteiro || tipo(indice) == Moeda) {
        linha->setObjectName(QStringLiteral("numero"));
        linha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return linha;
}

void EditorConfiguracao::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    const QString texto = indice.data(Qt::EditRole).toString();
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        lista->setCurrentIndex(lista->findText(texto.trimmed()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void EditorConfiguracao::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        if (lista->currentIndex() >= 0)
            modelo->setData(indice, lista->currentText(), Qt::EditRole);
        return;
    }
    if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
        const QString aviso =
            recusaNumero(tipo(indice), tituloDaLinha ? tituloDaLinha(indice.row()) : QString(), linha->text());
        if (!aviso.isEmpty()) {
            Dialogs::warning(aviso);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, modelo, indice);
}
