#include "ModeloCobrancas.h"

#include "ListaCobrancas.h"
#include "SituacaoBanco.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

QVariant corStatus(int status)
{
    switch (status) {
    case -1: return QColor(255, 0, 255);
    case 1: return QColor(0, 128, 0);
    case 2: return QColor(255, 0, 0);
    default: return QColor(Qt::black);
    }
}

// The "Nosso Número" in the colour of the charge's standing at the bank.
QVariant corRemessa(int status)
{
    using SituacaoBanco::Estado;
    switch (SituacaoBanco::estado(status)) {
    case Estado::Rejeitada: return QColor(255, 0, 0);
    case Estado::EntradaNaFila: return QColor(128, 0, 0);
    case Estado::EntradaEnviada: return QColor(0, 128, 0);
    case Estado::Registrada: return QColor(0, 0, 255);
    case Estado::BaixaNaFila:
    case Estado::BaixaNaFilaSemResposta: return QColor(230, 115, 0);
    case Estado::BaixaEnviada:
    case Estado::BaixaEnviadaSemResposta: return QColor(0, 128, 128);
    case Estado::BaixadaPeloBanco: return QColor(128, 128, 128);
    // a new due date waiting, or on its way, as an entry would be
    case Estado::VencimentoNaFila:
    case Estado::VencimentoNaFilaSemResposta: return QColor(128, 0, 0);
    case Estado::VencimentoEnviado:
    case Estado::VencimentoEnviadoSemResposta: return QColor(0, 128, 0);
    case Estado::LiquidadaPeloBanco:
    case Estado::NuncaEnviada: break;
    }
    return QColor(Qt::black);
}

// A charge the customer paid twice: the colour of its image and "Nosso Número".
const QColor CorPagoEmDuplicidade(128, 0, 128);

} // namespace

void ModeloCobrancas::definir(const QList<_TDado> &dados, const QString &jurosEmpresa, const QString &multaEmpresa)
{
    beginResetModel();
    m_textos.clear();
    m_status.clear();
    m_statusRemessa.clear();
    m_imagens.clear();
    m_dicas.clear();
    for (const _TDado &d : dados) {
        m_textos.append(ListaCobrancas::textosLinha(d, jurosEmpresa, multaEmpresa));
        m_status.append(d.status);
        m_statusRemessa.append(d.statusRemessa);
        m_imagens.append(ListaCobrancas::imagem(d));
        m_dicas.append(ListaCobrancas::situacaoNoBanco(d));
    }
    m_marcados = QList<bool>(dados.size(), false);
    endResetModel();
}

int ModeloCobrancas::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_textos.size());
}

int ModeloCobrancas::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : ListaCobrancas::NumColunas;
}

QVariant ModeloCobrancas::data(const QModelIndex &indice, int papel) const
{
    const int linha = indice.row(), coluna = indice.column();
    if (!indice.isValid() || linha >= m_textos.size())
        return {};
    switch (papel) {
    case Qt::DisplayRole:
        return m_textos.at(linha).value(coluna);
    case Qt::CheckStateRole:
        if (coluna == 0)
            return m_marcados.at(linha) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (coluna != ListaCobrancas::ColNossoNumero)
            return corStatus(m_status.at(linha));
        if (m_imagens.at(linha) == ListaCobrancas::ImagemPagoEmDuplicidade)
            return CorPagoEmDuplicidade;
        return corRemessa(m_statusRemessa.at(linha));
    case Qt::TextAlignmentRole:
        switch (coluna) {
        case ListaCobrancas::ColVencimento:
        case ListaCobrancas::ColRecCanc:
        case ListaCobrancas::ColDataCredito:
            return int(Qt::AlignCenter);
        case ListaCobrancas::ColValorOriginal:
        case ListaCobrancas::ColValorPago:
        case ListaCobrancas::ColNossoNumero:
        case ListaCobrancas::ColTxJuros:
        case ListaCobrancas::ColTxMulta:
        case ListaCobrancas::ColImpressoes:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::ToolTipRole:
        // the standing at the bank, named where its colour or image shows it
        if (coluna == ListaCobrancas::ColNossoNumero || (coluna == 0 && m_imagens.at(linha) >= 6))
            return m_dicas.at(linha);
        return {};
    case PapelImagem:
        return m_imagens.at(linha);
    case Qt::DecorationRole:
        if (coluna == 0)
            return icone(m_imagens.at(linha));
        return {};
    default:
        return {};
    }
}

bool ModeloCobrancas::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::CheckStateRole || indice.column() != 0 || indice.row() >= m_marcados.size())
        return false;
    m_marcados[indice.row()] = valor.toInt() == Qt::Checked;
    emit dataChanged(indice, indice, {papel});
    return true;
}

QVariant ModeloCobrancas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return ListaCobrancas::titulos().value(secao);
    return {};
}

Qt::ItemFlags ModeloCobrancas::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ModeloCobrancas::marcar(int linha, bool marcar)
{
    if (linha < 0 || linha >= m_marcados.size() || m_marcados.at(linha) == marcar)
        return;
    m_marcados[linha] = marcar;
    const QModelIndex i = index(linha, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloCobrancas::marcarTodos(bool marcar)
{
    if (m_marcados.isEmpty())
        return;
    m_marcados.fill(marcar);
    emit dataChanged(index(0, 0), index(int(m_marcados.size()) - 1, 0), {Qt::CheckStateRole});
}

QList<int> ModeloCobrancas::linhasMarcadas() const
{
    QList<int> linhas;
    for (int i = 0; i < m_marcados.size(); ++i)
        if (m_marcados.at(i))
            linhas << i;
    return linhas;
}

// The state images: settled, overdue, cancelled, open, generated online, (unused),
// entry sent to the bank, write-off waiting, write-off sent, open and written off
// by the bank, open and rejected by the bank, paid twice. Drawn once: a disc of the state's
// colour with its sign.
QIcon ModeloCobrancas::icone(int imagem)
{
    static const QList<QIcon> icones = [] {
        struct Desenho { QColor cor; QString sinal; };
        const Desenho desenhos[] = {
            {QColor(0, 150, 0), QStringLiteral("$")},   {QColor(220, 0, 0), QStringLiteral("!")},
            {QColor(128, 128, 128), QStringLiteral("x")}, {QColor(0, 90, 200), QStringLiteral("-")},
            {QColor(160, 0, 160), QStringLiteral("@")}, {QColor(0, 0, 0), QString()},
            {QColor(0, 128, 0), QStringLiteral(">")},     {QColor(230, 115, 0), QStringLiteral("<")},
            {QColor(0, 128, 128), QStringLiteral("<")},   {QColor(128, 128, 128), QStringLiteral("B")},
            {QColor(255, 0, 0), QStringLiteral("R")},     {CorPagoEmDuplicidade, QStringLiteral("2")},
        };
        QList<QIcon> lista;
        for (const Desenho &d : desenhos) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter pintor(&p);
            pintor.setRenderHint(QPainter::Antialiasing);
            pintor.setBrush(d.cor);
            pintor.setPen(d.cor.darker());
            pintor.drawEllipse(1, 1, 14, 14);
            QFont fonte = pintor.font();
            fonte.setPixelSize(11);
            fonte.setBold(true);
            pintor.setFont(fonte);
            pintor.setPen(Qt::white);
            pintor.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, d.sinal);
            pintor.end();
            lista << QIcon(p);
        }
        return lista;
    }();
    return imagem >= 0 && imagem < icones.size() ? icones.at(imagem) : QIcon();
}
