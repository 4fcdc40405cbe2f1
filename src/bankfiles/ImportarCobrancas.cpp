#include "ImportarCobrancas.h"

#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxBDados.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "RetornoLeitura.h"
#include "SqlTexto.h"
#include "ServicosJanelaPrincipal.h"
#include "TextoImportado.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ColunaImportacao;

namespace {

const QString Secao = QStringLiteral("Importacao");
const QColor AmareloObrigatorio(255, 255, 204);

} // namespace

TFormImportarCobrancas::TFormImportarCobrancas(TServicosJanelaPrincipal &principal, QWidget *parent)
    : QDialog(parent), m_principal(principal)
{
    setWindowTitle(QStringLiteral("Importação de cobranças"));
    auto *layout = new QVBoxLayout(this);
    auto *menus = new QMenuBar(this);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    QAction *todas = marcar->addAction(QStringLiteral("Marcar todas"));
    todas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction *nenhuma = marcar->addAction(QStringLiteral("Desmarcar todas"));
    nenhuma->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    layout->setMenuBar(menus);

    auto *form = new QFormLayout;
    auto *arquivo = new QHBoxLayout;
    EdArquivo = new QLineEdit(this);
    Button4 = new QPushButton(QStringLiteral("..."), this);
    arquivo->addWidget(EdArquivo);
    arquivo->addWidget(Button4);
    form->addRow(QStringLiteral("Arquivo de dados"), arquivo);
    RbHeader = new QRadioButton(QStringLiteral("Arquivo Texto (CSV) com cabeçalho"), this);
    RbHeader->setChecked(true);
    form->addRow(RbHeader);
    CbConta = new QComboBox(this);
    form->addRow(QStringLiteral("Conta bancária"), CbConta);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("Pendente"), QStringLiteral("Liquidada"), QStringLiteral("Cancelada")});
    form->addRow(QStringLiteral("Status das cobranças"), ComboBox1);
    CbProduto = new QComboBox(this);
    form->addRow(QStringLiteral("Cod. Produto/Serviço"), CbProduto);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(1);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(1);
    form->addRow(QStringLiteral("Delimitador de campo"), Edit1);
    form->addRow(QStringLiteral("Delimitador de texto"), Edit2);
    layout->addLayout(form);

    ListViewCobs = new QTreeWidget(this);
    ListViewCobs->setRootIsDecorated(false);
    ListViewCobs->setToolTip(
        QStringLiteral("Selecione os itens a serem importados, para marcar todos pressione Ctrl+A."));
    ListViewCobs->setHeaderLabels({QString(), QStringLiteral("1. Cod. Cliente"), QStringLiteral("2. Vencimento"),
                                   QStringLiteral("3. Valor"), QStringLiteral("4. Complemento"),
                                   QStringLiteral("5. Nosso número"), QStringLiteral("6. Juros (%)"),
                                   QStringLiteral("7. Multa (%)"), QStringLiteral("Status"), QStringLiteral("Status"),
                                   QStringLiteral("ID Produto"), QStringLiteral("Recebimento")});
    ListViewCobs->setColumnHidden(CodigoStatus, true);
    layout->addWidget(ListViewCobs);

    auto *botoes = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Carregar"), this);
    Button2 = new QPushButton(QStringLiteral("&Processar"), this);
    Button3 = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    for (QPushButton *b : {Button1, Button2, Button3})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(todas, &QAction::triggered, this, &TFormImportarCobrancas::Marcartodas1Click);
    connect(nenhuma, &QAction::triggered, this, &TFormImportarCobrancas::Desmarcartodas1Click);
    connect(Button4, &QPushButton::clicked, this, &TFormImportarCobrancas::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TFormImportarCobrancas::carregarArquivo);
    connect(Button2, &QPushButton::clicked, this, &TFormImportarCobrancas::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    EdArquivo->setText(Principal::lerIniGlobal(Secao, QStringLiteral("Arquivo")));
    const QString campo = Principal::lerIniGlobal(Secao, QStringLiteral("delimitadorcampo"));
    Edit1->setText(campo.isEmpty() ? QStringLiteral("|") : campo);
    Edit2->setText(Principal::lerIniGlobal(Secao, QStringLiteral("delimitadortexto")));
    resize(900, 520);
}

void TFormImportarCobrancas::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!carregarListas())
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TFormImportarCobrancas::done(int resultado)
{
    Principal::gravarIniGlobal(Secao, QStringLiteral("Arquivo"), true, EdArquivo->text());
    Principal::gravarIniGlobal(Secao, QStringLiteral("delimitadorcampo"), true, Edit1->text());
    Principal::gravarIniGlobal(Secao, QStringLiteral("delimitadortexto"), true, Edit2->text());
    QDialog::done(resultado);
}

bool TFormImportarCobrancas::carregarListas()
{
    CbConta->clear();
    CbProduto->clear();
    TContaBanco contas;
    contas.carregarContas(empresaGlobal ? empresaGlobal->idEmpresa() : 1, false);
    for (; !contas.Eof(); contas.Next())
        CbConta->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")));
    if (CbConta->count() == 0)
        return false;
    CbConta->setCurrentIndex(0);

    TKxBDados produtos;
    produtos.OpenSimple(QStringLiteral("SELECT * FROM PRODUTOS WHERE FL_SERVICO_PRD <> 2 AND ID_PRODUTO_PRD IS NOT NULL "
                                       "AND FL_DESATIVADO_PRD = 0 AND ST_DESCRICAO_PRD <> ''"));
    for (; !produtos.Eof(); produtos.Next())
        CbProduto->addItem(produtos.AsString(QStringLiteral("ST_DESCRICAO_PRD")),
                           produtos.AsString(QStringLiteral("ID_PRODUTO_PRD")));
    CbProduto->addItem(QString());
    CbProduto->setCurrentIndex(-1);
    return true;
}

QString TFormImportarCobrancas::delimitador() const
{
    return Edit1->text().isEmpty() ? QStringLiteral("|") : Edit1->text();
}

void TFormImportarCobrancas::Button4Click()
{
    const QString arquivo = Dialogs::instance().openFileName(
        QStringLiteral("Arquivo de dados"), QFileInfo(EdArquivo->text()).absolutePath(),
        QStringLiteral("Arquivos CSV (*.csv);;Arquivos de Texto (*.txt)"));
    if (!arquivo.isEmpty())
        EdArquivo->setText(arquivo);
}

void TFormImportarCobrancas::carregarArquivo()
{
    setEnabled(false);
    m_linhas.clear();
    ListViewCobs->clear();
    const QString arquivo = EdArquivo->text();
    if (!QFileInfo(arquivo).isFile()) {
        Dialogs::error(QStringLiteral("Selecione um arquivo válido."));
        setEnabled(true);
        return;
    }
    QStringList linhas;
    try {
        // UTF-8 when the file is valid UTF-8, else Windows-1252.
        linhas = TextoImportado::lerLinhas(arquivo);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        setEnabled(true);
        return;
    }
    if (!linhas.isEmpty()) {
        m_linhas = TImportacaoCobrancas::carregar(linhas, delimitador());
        mostrarLinhas();
        if (m_linhas.isEmpty())
            Dialogs::error(QStringLiteral("Nada para importar. O cabeçalho pode estar incorreto. "));
        else
            Dialogs::information(QStringLiteral("Registros processados: ") + QString::number(m_linhas.size()),
                                 QStringLiteral("Sucesso"));
    }
    Principal::atualizarProgresso(0);
    setEnabled(true);
}

void TFormImportarCobrancas::Button2Click()
{
    if (m_principal.idEmpresaSelecionada().isEmpty()) {
        Dialogs::error(QStringLiteral("Empresa não Cadastrada, Por Favor Cadastre a Empresa."));
        return;
    }
    if (m_linhas.isEmpty()) {
        Dialogs::error(QStringLiteral("Nenhum item carregado."));
        return;
    }
    TContaImportacao conta;
    TKxBDados contas;
    contas.OpenSimple(QStringLiteral("select * from CONTA_BANCO where ST_DESCRICAO_CB=")
                      + SqlTexto::literal(CbConta->currentText()));
    conta.banco = contas.AsString(QStringLiteral("ST_BANCO_CB"));
    conta.agencia = contas.AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
    conta.conta = contas.AsString(QStringLiteral("ST_CONTA_CB"));
    conta.id = contas.AsString(QStringLiteral("ID_CONTA_CB"));

    QStringList produtos;
    for (int i = 0; i < CbProduto->count(); ++i)
        if (!CbProduto->itemData(i).toString().isEmpty())
            produtos << CbProduto->itemData(i).toString();
    const QString padrao = CbProduto->currentIndex() >= 0 ? CbProduto->currentData().toString() : QString();

    lerMarcas();
    const TResultadoImportacaoCobrancas r =
        TImportacaoCobrancas::processar(m_linhas, conta, QString::number(ComboBox1->currentIndex()), padrao, produtos,
                                        m_principal, usuarioGlobal);
    mostrarLinhas();
    if (r.faltaProduto) {
        CbProduto->setStyleSheet(QStringLiteral("background-color: %1").arg(AmareloObrigatorio.name()));
        return;
    }
    if (r.interrompido)
        return;
    Dialogs::information(r.mensagem());
    CbProduto->setStyleSheet(QString());
}

void TFormImportarCobrancas::lerMarcas()
{
    for (int i = 0; i < ListViewCobs->topLevelItemCount() && i < m_linhas.size(); ++i)
        m_linhas[i].marcada = ListViewCobs->topLevelItem(i)->checkState(0) == Qt::Checked;
}

void TFormImportarCobrancas::marcarTodas(bool marcar)
{
    Principal::progresso().definirTotal(ListViewCobs->topLevelItemCount());
    for (int i = 0; i < ListViewCobs->topLevelItemCount(); ++i) {
        ListViewCobs->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
        Principal::atualizarProgresso(i + 1);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    lerMarcas();
}

void TFormImportarCobrancas::Marcartodas1Click()
{
    marcarTodas(true);
}

void TFormImportarCobrancas::Desmarcartodas1Click()
{
    marcarTodas(false);
}

void TFormImportarCobrancas::mostrarLinhas()
{
    ListViewCobs->clear();
    for (const TLinhaImportacaoCobranca &linha : std::as_const(m_linhas)) {
        auto *item = new QTreeWidgetItem(linha.celulas);
        item->setCheckState(0, linha.marcada ? Qt::Checked : Qt::Unchecked);
        const int codigo = linha.codigoStatus();
        if (codigo == 1 || codigo == 2)
            for (int c = 0; c < Total; ++c)
                item->setForeground(c, codigo == 1 ? QColor(Qt::darkGreen) : QColor(Qt::red));
        // the outcome is wider than its column, at the list's far right: whole on hover
        item->setToolTip(Status, item->text(Status));
        ListViewCobs->addTopLevelItem(item);
    }
}
