#include "GradeDados.h"

TGradeDados::TGradeDados(QObject *parent) : QAbstractTableModel(parent)
{
}

void TGradeDados::setLinhas(int n)
{
    n = qMax(0, n);
    if (n > linhas()) {
        beginInsertRows(QModelIndex(), linhas(), n - 1);
        while (linhas() < n)
            m_celulas.append(QList<QVariant>(colunas()));
        endInsertRows();
    } else if (n < linhas()) {
        beginRemoveRows(QModelIndex(), n, linhas() - 1);
        m_celulas.resize(n);
        endRemoveRows();
    }
}

int TGradeDados::adicionarLinha()
{
    setLinhas(linhas() + 1);
    return linhas() - 1;
}

void TGradeDados::removerLinha(int linha)
{
    if (linha < 0 || linha >= linhas())
        return;
    beginRemoveRows(QModelIndex(), linha, linha);
    m_celulas.removeAt(linha);
    endRemoveRows();
}

void TGradeDados::definirColunas(const QList<Coluna> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    for (QList<QVariant> &linha : m_celulas)
        linha.resize(m_colunas.size());
    endResetModel();
    emit colunasRedefinidas();
}

void TGradeDados::setColuna(int c, const Coluna &coluna)
{
    if (c < 0 || c >= colunas())
        return;
    m_colunas[c] = coluna;
    emit headerDataChanged(Qt::Horizontal, c, c);
    emit colunasRedefinidas();
}

int TGradeDados::indiceColuna(const QString &nome) const
{
    for (int c = 0; c < colunas(); ++c)
        if (m_colunas.at(c).nome == nome)
            return c;
    return -1;
}

QString TGradeDados::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas() || coluna < 0 || coluna >= colunas())
        return QString();
    return m_celulas.at(linha).at(coluna).toString();
}

bool TGradeDados::temValor(int linha, int coluna) const
{
    if (linha < 0 || linha >= linhas() || coluna < 0 || coluna >= colunas())
        return false;
    return m_celulas.at(linha).at(coluna).isValid();
}

void TGradeDados::setValor(int linha, int coluna, const QString &valor)
{
    if (linha < 0 || linha >= linhas() || coluna < 0 || coluna >= colunas())
        return;
    m_celulas[linha][coluna] = valor;
    const QModelIndex i = index(linha, coluna);
    emit dataChanged(i, i);
}

int TGradeDados::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : linhas();
}

int TGradeDados::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : colunas();
}

QVariant TGradeDados::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return valor(index.row(), index.column());
}

bool TGradeDados::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setValor(index.row(), index.column(), value.toString());
    return true;
}

QVariant TGradeDados::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colunas())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_colunas.at(section).caption;
    if (role == TagRole)
        return m_colunas.at(section).tag;
    return QVariant();
}

Qt::ItemFlags TGradeDados::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_colunas.at(index.column()).editavel)
        f |= Qt::ItemIsEditable;
    return f;
}
