#include "CorrecaoMonetaria.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "IndicesCorrecao.h"
#include "KxUteisConversoes.h"
#include "ReDararoraraThread.h"
#include "TransacaoDados.h"
#include "Constantes.h"
#include "dadosSeguranca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Cells take digits and the decimal comma only; a point is typed as the comma.
class EditorIndice final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        const QString texto = evento->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            const QChar c = texto.at(0);
            if (c == QLatin1Char('.'))
                insert(QStringLiteral(","));
            else if (c.isDigit() || c == QLatin1Char(','))
                QLineEdit::keyPressEvent(evento);
            return;
        }
        QLineEdit::keyPressEvent(evento);
    }
};

class DelegadoIndice final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new EditorIndice(pai);
        editor->setObjectName(QStringLiteral("EditorIndice"));
        return editor;
    }
};

} // namespace

TFormCorrecaoMonetaria::TFormCorrecaoMonetaria(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Atualização Monetária"));
    auto *texto = new QLabel(QStringLiteral("Esta é a tabela usada para realizar as atualizações monetárias "
                                            "(inclusive conversão de moedas) no cálculo da inadimpência. "),
                             this);
    texto->setWordWrap(true);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(3);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setItemDelegate(new DelegadoIndice(StringGrid1));
    CbIndice = new QComboBox(this);
    CbIndice->setObjectName(QStringLiteral("CbIndice"));
    BtAtualizar = new QPushButton(QStringLiteral("Atualizar Tabela"), this);
    BtAtualizar->setObjectName(QStringLiteral("BtAtualizar"));
    ChAtualizarInternet = new QCheckBox(QStringLiteral("Atualizar pela Internet"), this);
    ChAtualizarInternet->setObjectName(QStringLiteral("ChAtualizarInternet"));
    ChAtualizarInternet->setChecked(true);
    BtConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtConfirmar->setObjectName(QStringLiteral("BtConfirmar"));
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));

    auto *atualizar = new QHBoxLayout;
    atualizar->addWidget(BtAtualizar);
    atualizar->addWidget(ChAtualizarInternet);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtConfirmar);
    botoes->addWidget(BtCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addWidget(CbIndice);
    layout->addWidget(StringGrid1);
    layout->addLayout(atualizar);
    layout->addLayout(botoes);

    connect(BtAtualizar, &QPushButton::clicked, this, &TFormCorrecaoMonetaria::BtAtualizarClick);
    connect(BtConfirmar, &QPushButton::clicked, this, &TFormCorrecaoMonetaria::BtConfirmarClick);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int linha, int, int, int) { StringGrid1SelectCell(linha); });

    constantes::posicionarJanela(this);
    limparTabela();
    carregarTabela();
}

void TFormCorrecaoMonetaria::escrever(int linha, int coluna, const QString &valor)
{
    if (auto *celula = StringGrid1->item(linha, coluna))
        celula->setText(valor);
    else
        StringGrid1->setItem(linha, coluna, new QTableWidgetItem(valor));
}

QString TFormCorrecaoMonetaria::texto(int linha, int coluna) const
{
    const QTableWidgetItem *celula = StringGrid1->item(linha, coluna);
    return celula ? celula->text() : QString();
}

void TFormCorrecaoMonetaria::limparTabela()
{
    const QSignalBlocker bloqueio(StringGrid1);
    StringGrid1->clearContents();
    StringGrid1->setRowCount(3);
    // the first row is the fixed header
    escrever(0, 0, QStringLiteral("Ano"));
    escrever(0, 1, QStringLiteral("Mês"));
    escrever(0, 2, QStringLiteral("Indice"));
    for (int coluna = 0; coluna < 3; ++coluna)
        StringGrid1->item(0, coluna)->setFlags(Qt::ItemIsEnabled);
    StringGrid1->setColumnWidth(0, 60);
    StringGrid1->setColumnWidth(1, 60);
    StringGrid1->setColumnWidth(2, 80);
}

void TFormCorrecaoMonetaria::carregarTabela()
{
    limparTabela();
    TCobranca cobranca;
    cobranca.listarIndicesCorrecao();
    const QSignalBlocker bloqueio(StringGrid1);
    int linha = 1;
    while (!cobranca.Eof()) {
        StringGrid1->setRowCount(linha + 2);
        escrever(linha, 0, cobranca.AsString(QStringLiteral("NM_ANO_ATM")));
        escrever(linha, 1, cobranca.AsString(QStringLiteral("NM_MES_ATM")));
        escrever(linha, 2, IndicesCorrecao::textoIndice(KxUteis::ToFloat(cobranca.AsString(QStringLiteral("NM_INDICE_ATM")))));
        ++linha;
        cobranca.Next();
    }
}

void TFormCorrecaoMonetaria::FormShow()
{
    TCobranca cobranca;
    cobranca.listarTiposIndiceCorrecao();
    CbIndice->clear();
    while (!cobranca.Eof()) {
        CbIndice->addItem(cobranca.AsString(QStringLiteral("ST_NOME_IAM")),
                          KxUteis::ToInt(cobranca.AsString(QStringLiteral("ID_INDICE_IAM"))));
        cobranca.Next();
    }
    cobranca.listarIndicesCorrecao();
    // the values store the kind's list position; the kinds are numbered from 1
    const int posicao = cobranca.Eof() ? 0 : KxUteis::ToInt(cobranca.AsString(QStringLiteral("ID_INDICE_IAM")));
    CbIndice->setCurrentIndex(CbIndice->findData(posicao + 1));
}

void TFormCorrecaoMonetaria::atualizarLinha(int linha)
{
    if (linha <= 0 || linha >= StringGrid1->rowCount())
        return;
    const QSignalBlocker bloqueio(StringGrid1);
    const auto limitar = [this, linha](int coluna, int minimo, int maximo) {
        QString digitos = texto(linha, coluna);
        digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const int numero = KxUteis::ToInt(digitos);
        escrever(linha, coluna, numero >= minimo && numero <= maximo ? QString::number(numero) : QString());
    };
    limitar(0, 1900, 2500);
    limitar(1, 1, 12);
    escrever(linha, 2, IndicesCorrecao::textoIndice(KxUteis::ToFloat(texto(linha, 2))));
}

void TFormCorrecaoMonetaria::StringGrid1SelectCell(int linha)
{
    if (linha < 0)
        return;
    atualizarLinha(linha - 1);
    atualizarLinha(linha);
    atualizarLinha(linha + 1);
    if (linha == StringGrid1->rowCount() - 1)
        StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
}

void TFormCorrecaoMonetaria::importarTabela()
{
    QStringList linhas;
    if (ChAtualizarInternet->isChecked()) {
        if (!Dialogs::confirm(QStringLiteral("Conecte-se a internet e pressione Ok"))) {
            limparTabela();
            return;
        }
        QString erro;
        if (!IndicesCorrecao::baixar(IndicesCorrecao::enderecoDownload(), linhas, erro)) {
            limparTabela();
            Dialogs::warning(erro);
            return;
        }
    } else {
        linhas = IndicesCorrecao::lerArquivoLocal();
    }

    limparTabela();
    const IndicesCorrecao::Leitura leitura = IndicesCorrecao::interpretar(linhas);
    const QSignalBlocker bloqueio(StringGrid1);
    StringGrid1->setRowCount(std::max<int>(3, linhas.size() + 1));
    for (int i = 0; i < leitura.linhas.size(); ++i) {
        escrever(i + 1, 0, leitura.linhas.at(i).ano);
        escrever(i + 1, 1, leitura.linhas.at(i).mes);
        escrever(i + 1, 2, leitura.linhas.at(i).indice);
    }
    if (!leitura.valido)
        Dialogs::warning(IndicesCorrecao::ArquivoInvalido);
}

void TFormCorrecaoMonetaria::BtAtualizarClick()
{
    if (CbIndice->currentIndex() < 0) {
        const int tjsp = CbIndice->findText(QStringLiteral("TJ - SP"));
        if (tjsp >= 0)
            CbIndice->setCurrentIndex(tjsp);
    }
    importarTabela();
}

void TFormCorrecaoMonetaria::BtConfirmarClick()
{
    // the old table stays whole unless the new one is written whole
    TransacaoDados transacao;
    TCobranca cobranca;
    cobranca.excluirIndicesCorrecao();
    for (int linha = 1; linha < StringGrid1->rowCount(); ++linha) {
        const QString ano = texto(linha, 0);
        const QString mes = texto(linha, 1);
        const QString valor = texto(linha, 2);
        if (ano.isEmpty() || mes.isEmpty() || valor.isEmpty())
            continue;
        if (!cobranca.gravarIndiceCorrecao(CbIndice->currentIndex(), KxUteis::ToInt(mes), valor, KxUteis::ToInt(ano))) {
            transacao.rollback();
            Dialogs::error(QStringLiteral("Erro ao atualizar a tabela."));
            return;
        }
    }
    transacao.commit();
    accept();
    if (usuarioGlobal)
        usuarioGlobal->WriteAudit(1, QStringLiteral("Alterada a tabela de atualização monetária."));
}
