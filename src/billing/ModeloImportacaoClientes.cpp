#include "ModeloImportacaoClientes.h"

#include <QColor>

using namespace ClientesDados;

namespace {

const char *const Titulos[ImpColunas] = {
    "0. Cliente", "1. CPF",        "2. Inscrição",      "3. Endereço",       "4. Bairro",
    "5. Cep",     "6. Cidade",     "7. Observação",     "8. Estado",         "9. Telefone",
    "10. Identificador", "11. Vencimento", "12. Email",  "13. Nome fantasia", "14 Número",
};

} // namespace

ModeloImportacaoClientes::ModeloImportacaoClientes(QList<LinhaImportacao> &linhas, QObject *parent)
    : QAbstractTableModel(parent), m_linhas(linhas)
{
}

void ModeloImportacaoClientes::recarregar()
{
    beginResetModel();
    endResetModel();
}

void ModeloImportacaoClientes::marcarTodas(bool marcar)
{
    for (LinhaImportacao &l : m_linhas)
        l.marcada = marcar;
    if (!m_linhas.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_linhas.size()) - 1, 0), {Qt::CheckStateRole});
}

int ModeloImportacaoClientes::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloImportacaoClientes::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ImpColunas;
}

QVariant ModeloImportacaoClientes::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size())
        return {};
    const LinhaImportacao &l = m_linhas.at(indice.row());
    switch (papel) {
    case Qt::DisplayRole:
        return l.coluna(indice.column());
    case Qt::CheckStateRole:
        if (indice.column() == 0)
            return l.marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (l.estado == 1)
            return QColor(0, 128, 0);
        if (l.estado >= 2)
            return QColor(Qt::red);
        return {};
    case Qt::ToolTipRole:
        if (indice.column() == 0 && !l.recusa.isEmpty())
            return l.recusa;
        return {};
    default:
        return {};
    }
}

QVariant ModeloImportacaoClientes::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < ImpColunas)
        return QString::fromUtf8(Titulos[secao]);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags ModeloImportacaoClientes::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && indice.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloImportacaoClientes::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (!indice.isValid() || indice.column() != 0 || papel != Qt::CheckStateRole || indice.row() >= m_linhas.size())
        return false;
    m_linhas[indice.row()].marcada = valor.toInt() == Qt::Checked;
    emit dataChanged(indice, indice, {Qt::CheckStateRole});
    return true;
}
