#include "ListaMarcavel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TListaMarcavel::TListaMarcavel(const QString &textoTodos, QWidget *parent)
    : QDialog(parent)
{
    m_grupo = new QGroupBox(this);
    m_lista = new QTreeWidget;
    m_lista->setColumnCount(2);
    m_lista->setHeaderHidden(true);
    m_lista->setRootIsDecorated(false);
    auto *lg = new QVBoxLayout(m_grupo);
    lg->addWidget(m_lista);
    m_todos = new QCheckBox(textoTodos);
    auto *selecionar = new QPushButton(QStringLiteral("Selecionar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_todos);
    botoes->addStretch();
    botoes->addWidget(selecionar);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grupo);
    layout->addLayout(botoes);

    connect(m_todos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
            m_lista->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(selecionar, &QPushButton::clicked, this, &TListaMarcavel::selecionar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TListaMarcavel::selecionar()
{
    aoSelecionar(idsMarcados());
    accept();
}

void TListaMarcavel::limpar()
{
    m_lista->clear();
}

void TListaMarcavel::adicionar(const QString &legenda, const QString &id)
{
    auto *item = new QTreeWidgetItem(m_lista, {legenda, id});
    item->setCheckState(0, Qt::Unchecked);
}

void TListaMarcavel::marcar(const QString &ids)
{
    QStringList lista = ids.split(QLatin1Char(','));
    for (QString &id : lista)
        id = id.trimmed();
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lista->topLevelItem(i);
        item->setCheckState(0, lista.contains(item->text(1)) ? Qt::Checked : Qt::Unchecked);
    }
}

QString TListaMarcavel::idsMarcados() const
{
    QStringList ids;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids << m_lista->topLevelItem(i)->text(1);
    return ids.join(QLatin1Char(','));
}
