#include "ImportarClientes.h"

#include "Dialogs.h"
#include "Errors.h"
#include "ModeloImportacaoClientes.h"
#include "PrincipalUteis.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ClientesDados;

namespace {

QString lerTexto(const QString &arquivo)
{
    return ClientesDados::lerArquivoImportacao(arquivo);
}

} // namespace

TFormImportarClientes::TFormImportarClientes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormImportarClientes"));
    setWindowTitle(QStringLiteral("ReDararorara"));
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *marcar = menu->addMenu(QStringLiteral("Marcar"));
    QAction *todas = marcar->addAction(QStringLiteral("Marcar Todas"));
    todas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction *nenhuma = marcar->addAction(QStringLiteral("Desmarcar Todas"));
    nenhuma->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(todas, &QAction::triggered, this, [this] { marcarTodas(true); });
    connect(nenhuma, &QAction::triggered, this, [this] { marcarTodas(false); });
    layout->setMenuBar(menu);
    layout->addWidget(new QLabel(QStringLiteral("<b>Importação de clientes</b>"), this));

    GroupOpcoes = new QGroupBox(this);
    auto *opcoes = new QVBoxLayout(GroupOpcoes);
    auto *dados = new QHBoxLayout;
    dados->addWidget(new QLabel(QStringLiteral("Arquivo de dados"), GroupOpcoes));
    EdArquivo = new QLineEdit(GroupOpcoes);
    EdArquivo->setObjectName(QStringLiteral("EdArquivo"));
    Button3 = new QPushButton(QStringLiteral("..."), GroupOpcoes);
    Button3->setMaximumWidth(30);
    Button1 = new QPushButton(QStringLiteral("&1. Carregar"), GroupOpcoes);
    dados->addWidget(EdArquivo, 1);
    dados->addWidget(Button3);
    dados->addWidget(Button1);
    opcoes->addLayout(dados);
    RbHeader = new QRadioButton(QStringLiteral("Arquivo Texto (CSV) com cabeçalho"), GroupOpcoes);
    RbHeader->setChecked(true);
    RBRegex = new QRadioButton(QStringLiteral("Arquivo de Layout com \"Expressão Regular\""), GroupOpcoes);
    auto *metodos = new QHBoxLayout;
    metodos->addWidget(RbHeader);
    metodos->addWidget(RBRegex);
    metodos->addStretch();
    opcoes->addLayout(metodos);
    GroupLayout = new QGroupBox(QStringLiteral("Arquivo de Layout"), GroupOpcoes);
    auto *lay = new QHBoxLayout(GroupLayout);
    EdLayout = new QLineEdit(GroupLayout);
    EdLayout->setObjectName(QStringLiteral("EdLayout"));
    Button2 = new QPushButton(QStringLiteral("..."), GroupLayout);
    Button2->setMaximumWidth(30);
    lay->addWidget(EdLayout, 1);
    lay->addWidget(Button2);
    GroupLayout->setVisible(false);
    opcoes->addWidget(GroupLayout);
    GroupDelimitadores = new QGroupBox(GroupOpcoes);
    auto *delim = new QHBoxLayout(GroupDelimitadores);
    Edit1 = new QLineEdit(QStringLiteral("|"), GroupDelimitadores);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(1);
    Edit1->setMaximumWidth(40);
    Edit2 = new QLineEdit(GroupDelimitadores);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(1);
    Edit2->setMaximumWidth(40);
    delim->addWidget(new QLabel(QStringLiteral("Delimitador de campo"), GroupDelimitadores));
    delim->addWidget(Edit1);
    delim->addSpacing(20);
    delim->addWidget(new QLabel(QStringLiteral("Delimitador de texto"), GroupDelimitadores));
    delim->addWidget(Edit2);
    delim->addStretch();
    opcoes->addWidget(GroupDelimitadores);
    layout->addWidget(GroupOpcoes);

    LvPrincipal = new QTreeView(this);
    LvPrincipal->setObjectName(QStringLiteral("LvPrincipal"));
    LvPrincipal->setRootIsDecorated(false);
    LvPrincipal->setUniformRowHeights(true);
    LvPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvPrincipal->setToolTip(QStringLiteral("Selecione os itens a serem importados, para marcar todos pressione Ctrl+A."));
    m_modelo = new ModeloImportacaoClientes(m_linhas, this);
    LvPrincipal->setModel(m_modelo);
    LvPrincipal->setColumnWidth(0, 200);
    layout->addWidget(LvPrincipal, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Button4 = new QPushButton(QStringLiteral("&2. Processar"), this);
    Button5 = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5})
        b->setAutoDefault(false);
    botoes->addWidget(Button4);
    botoes->addWidget(Button5);
    layout->addLayout(botoes);

    EdArquivo->setText(Principal::lerIniGlobal(QStringLiteral("ImportarCSV"), QStringLiteral("Arquivo")));
    EdLayout->setText(Principal::lerIniGlobal(QStringLiteral("ImportarCSV"), QStringLiteral("Layout")));
    Button2->setEnabled(QFileInfo::exists(EdArquivo->text()));

    connect(Button1, &QPushButton::clicked, this, &TFormImportarClientes::carregarArquivo);
    connect(Button4, &QPushButton::clicked, this, &TFormImportarClientes::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormImportarClientes::reject);
    connect(Button3, &QPushButton::clicked, this, [this] {
        escolherArquivo(EdArquivo);
        Button2->setEnabled(QFileInfo::exists(EdArquivo->text()));
    });
    connect(Button2, &QPushButton::clicked, this, [this] { escolherArquivo(EdLayout); });
    connect(RbHeader, &QRadioButton::toggled, this, [this](bool cabecalho) {
        GroupDelimitadores->setVisible(cabecalho);
        GroupLayout->setVisible(!cabecalho);
    });
    resize(900, 540);
}

void TFormImportarClientes::escolherArquivo(QLineEdit *caixa)
{
    const QString arquivo = Dialogs::instance().openFileName(QStringLiteral("Selecione o diretório"),
                                                             QFileInfo(caixa->text()).absolutePath(), QString());
    if (!arquivo.isEmpty())
        caixa->setText(arquivo);
}

void TFormImportarClientes::habilitarControles(bool habilitar)
{
    GroupOpcoes->setEnabled(habilitar);
    Button4->setEnabled(habilitar);
    Button5->setEnabled(habilitar);
}

void TFormImportarClientes::reject()
{
    // not while a load or an import runs
    if (Button5->isEnabled())
        QDialog::reject();
}

void TFormImportarClientes::mostrarLinhas()
{
    m_modelo->recarregar();
}

void TFormImportarClientes::marcarTodas(bool marcar)
{
    m_modelo->marcarTodas(marcar);
}

void TFormImportarClientes::carregarArquivo()
{
    const QString arquivo = EdArquivo->text();
    if (RbHeader->isChecked()) {
        if (!QFileInfo::exists(arquivo))
            return;
        habilitarControles(false);
        Principal::progresso().definirTotal(100);
        try {
            m_linhas = carregarArquivoCSV(arquivo, Edit1->text(), Edit2->text(), [](qint64 lidos, qint64 total) {
                Principal::atualizarProgresso(total > 0 ? int(lidos * 100 / total) : 0);
            });
        } catch (const KxError &e) {
            m_linhas.clear();
            mostrarLinhas();
            Principal::atualizarProgresso(0);
            habilitarControles(true);
            Dialogs::error(e.message());
            return;
        }
        mostrarLinhas();
        Principal::atualizarProgresso(0);
        habilitarControles(true);
        if (m_linhas.isEmpty())
            Dialogs::error(QStringLiteral("Nada para importar. O cabeçalho pode estar incorreto. "));
        else
            Dialogs::information(QStringLiteral("Registros processados: %1").arg(m_linhas.size()),
                                 QStringLiteral("Sucesso"));
        return;
    }
    if (!QFileInfo::exists(arquivo) || !QFileInfo::exists(EdLayout->text()))
        return;
    habilitarControles(false);
    QString erro;
    m_linhas = carregarLayout(lerTexto(EdLayout->text()), lerTexto(arquivo), erro);
    mostrarLinhas();
    habilitarControles(true);
    if (!erro.isEmpty())
        Dialogs::error(erro);
    else if (m_linhas.isEmpty())
        Dialogs::error(QStringLiteral("Nenhum item foi importado. Verifique a expressão regular no arquivo de layout."));
    else
        Dialogs::information(QStringLiteral("Registros processados: %1").arg(m_linhas.size()), QStringLiteral("Sucesso"));
}

void TFormImportarClientes::Button4Click()
{
    habilitarControles(false);
    ContagemImportacao contagem;
    ImportadorClientes importador;
    bool ignorarSemNome = false;
    QStringList recusas;
    Principal::progresso().definirTotal(m_linhas.size());
    for (int i = 0; i < m_linhas.size(); ++i) {
        LinhaImportacao &l = m_linhas[i];
        if (i % 256 == 0 || i + 1 == m_linhas.size())
            Principal::atualizarProgresso(i + 1);
        const QString identificador = l.coluna(ImpIdentificador).trimmed();
        if (l.coluna(ImpNome).trimmed().isEmpty()) {
            if (ignorarSemNome) {
                ++contagem.semNome;
                continue;
            }
            const std::optional<QString> nome = Dialogs::instance().input(
                QStringLiteral("Sem nome"),
                QStringLiteral("Cliente de CPF/CNPJ %1 está sem nome. Deseja escolher um?")
                    .arg(l.coluna(ImpCpf).trimmed()),
                QString());
            if (nome && !nome->trimmed().isEmpty()) {
                l.definirColuna(ImpNome, nome->trimmed());
            } else {
                if (Dialogs::instance().message(QString(), QStringLiteral("Ignorar todos os clientes sem nome?"),
                                                Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
                    == Dialogs::Ok)
                    ignorarSemNome = true;
                ++contagem.semNome;
                continue;
            }
        }
        if (identificador.isEmpty()) {
            ++contagem.semIdentificador;
            continue;
        }
        if (!l.marcada)
            continue;
        if (!importador.importar(l, contagem))
            recusas << QStringLiteral("Linha %1 (%2): %3").arg(i + 1).arg(l.coluna(ImpNome).trimmed(), l.recusa);
    }
    Principal::atualizarProgresso(0);
    mostrarLinhas();
    habilitarControles(true);
    QString resumo = resumoImportacao(int(m_linhas.size()), contagem);
    if (!recusas.isEmpty())
        resumo += QStringLiteral("\n\n") + recusas.mid(0, 10).join(QLatin1Char('\n'))
                  + (recusas.size() > 10 ? QStringLiteral("\n...") : QString());
    Dialogs::information(resumo);
}
