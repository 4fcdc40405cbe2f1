#include "ArqRetorno.h"

#include "Dialogs.h"
#include "Errors.h"
#include "IniFile.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "RetornoArquivamento.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "ServicosJanelaPrincipal.h"
#include "ReDararoraraThread.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>



TFormArqRetorno::TFormArqRetorno(TServicosJanelaPrincipal &principal, QWidget *parent)
    : QDialog(parent), m_principal(principal)
{
    setWindowTitle(QStringLiteral("Arquivo retorno"));
    auto *layout = new QVBoxLayout(this);
    for (const char *texto : {"Com o arquivo retorno você poderá", "liquidar cobranças automaticamente.",
                              "Pergunte ao gerente de seu banco", "como conseguir os arquivos."})
        layout->addWidget(new QLabel(QString::fromUtf8(texto), this));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Spread(dias)"), this));
    SpDiaCredito = new QSpinBox(this);
    SpDiaCredito->setRange(0, 365);
    topo->addWidget(SpDiaCredito);
    Button1 = new QPushButton(QStringLiteral("Abrir arquivos"), this);
    topo->addWidget(Button1);
    cbxSalvarProcessador = new QCheckBox(QStringLiteral("Salvar arquivo processado"), this);
    topo->addWidget(cbxSalvarProcessador);
    topo->addStretch();
    layout->addLayout(topo);

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels(titulosRetorno());
    for (int c = PrimeiraColunaOcultaRetorno; c < ListView1->columnCount(); ++c)
        ListView1->setColumnHidden(c, true);
    // The outcome of each row is read whole: the clerk acts on it.
    ListView1->setColumnWidth(3, 320);
    layout->addWidget(ListView1);

    auto *botoes = new QHBoxLayout;
    Button5 = new QPushButton(QStringLiteral("Abrir processados"), this);
    Button2 = new QPushButton(QStringLiteral("&Liquidar"), this);
    Button3 = new QPushButton(QStringLiteral("&Estornar"), this);
    Button4 = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(Button5);
    botoes->addStretch();
    for (QPushButton *b : {Button2, Button3, Button4})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(Button1, &QPushButton::clicked, this, &TFormArqRetorno::Button1Click);
    connect(Button5, &QPushButton::clicked, this, &TFormArqRetorno::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &TFormArqRetorno::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormArqRetorno::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    cbxSalvarProcessador->setChecked(KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("arqret"), QStringLiteral("salvar"))));
    resize(900, 500);
}

TFormArqRetorno::~TFormArqRetorno() = default;

void TFormArqRetorno::done(int resultado)
{
    Principal::gravarIniGlobal(QStringLiteral("arqret"), QStringLiteral("salvar"), true,
                               cbxSalvarProcessador->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(resultado);
}

QString TFormArqRetorno::iniEmpresa() const
{
    return QDir(Paths::programDir())
        .filePath(QStringLiteral("empresa_") + m_principal.idEmpresaSelecionada() + QStringLiteral(".ini"));
}

QString TFormArqRetorno::lerIniEmpresa() const
{
    return IniFile(iniEmpresa()).readString(QStringLiteral("arqret"), QStringLiteral("diretorio"));
}

void TFormArqRetorno::gravarIniEmpresa(const QString &diretorio) const
{
    IniFile(iniEmpresa()).writeString(QStringLiteral("arqret"), QStringLiteral("diretorio"), diretorio);
}

void TFormArqRetorno::lerArquivoRetorno(const QString &nomeArquivo)
{
    TLeitorRetorno leitor(SpDiaCredito->value(), configuracaoEmpresa);
    leitor.lerArquivoRetorno(nomeArquivo, m_linhas);
}

bool TFormArqRetorno::abrirArquivos(const QStringList &arquivos)
{
    m_linhas.clear();
    // Only files read whole are archived after processing: a refused file and
    // those after it were never read.
    m_selecionados.clear();
    bool ok = true;
    try {
        for (const QString &arquivo : arquivos) {
            lerArquivoRetorno(arquivo);
            m_selecionados << arquivo;
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        ok = false;
    }
    mostrarLinhas();
    return ok;
}

void TFormArqRetorno::Button1Click()
{
    const QStringList arquivos = Dialogs::instance().openFileNames(QStringLiteral("Abrir arquivos"), lerIniEmpresa(),
                                                                   QString());
    if (!arquivos.isEmpty() && !abrirArquivos(arquivos))
        return; // a refused file leaves the folder as it was
    if (!arquivos.isEmpty())
        gravarIniEmpresa(QFileInfo(arquivos.first()).absolutePath());
}

void TFormArqRetorno::Button5Click()
{
    const QString pasta = RetornoArquivamento::pastaProcessados(m_principal.cnpjEmpresaSelecionada());
    const QStringList arquivos = Dialogs::instance().openFileNames(QStringLiteral("Abrir processados"), pasta, QString());
    if (!arquivos.isEmpty())
        abrirArquivos(arquivos);
}

void TFormArqRetorno::arquivarSelecionados()
{
    if (m_selecionados.isEmpty() || !cbxSalvarProcessador->isChecked())
        return;
    const QString pasta = RetornoArquivamento::pastaProcessados(m_principal.cnpjEmpresaSelecionada());
    for (const QString &arquivo : std::as_const(m_selecionados))
        RetornoArquivamento::arquivarRetorno(arquivo, pasta);
    m_selecionados.clear();
}

void TFormArqRetorno::Button2Click()
{
    TProcessadorRetorno processador(usuarioGlobal, configuracaoEmpresa);
    const TResumoRetorno resumo = processador.liquidar(m_linhas);
    mostrarLinhas();
    if (resumo.interrompido)
        return;
    arquivarSelecionados();
    Dialogs::information(resumo.mensagemLiquidacao());
}

void TFormArqRetorno::Button3Click()
{
    TProcessadorRetorno processador(usuarioGlobal, configuracaoEmpresa);
    const TResumoRetorno resumo = processador.estornar(m_linhas);
    mostrarLinhas();
    arquivarSelecionados();
    Dialogs::information(resumo.mensagemEstorno());
}

void TFormArqRetorno::mostrarLinhas()
{
    ListView1->clear();
    for (const TLinhaRetorno &linha : std::as_const(m_linhas)) {
        auto *item = new QTreeWidgetItem(linha.colunas());
        // An outcome with the bank's reason is long: read whole on hover too.
        item->setToolTip(3, item->text(3));
        ListView1->addTopLevelItem(item);
    }
    // the message column widens to its longest outcome, the others scroll along
    const int largura = ListView1->columnWidth(3);
    ListView1->resizeColumnToContents(3);
    ListView1->setColumnWidth(3, std::max(largura, ListView1->columnWidth(3)));
}
