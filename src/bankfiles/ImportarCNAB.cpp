#include "ImportarCNAB.h"

#include "Dialogs.h"
#include "Errors.h"
#include "ImportacaoCnab.h"
#include "PrincipalUteis.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormImportarCNAB::TFormImportarCNAB(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Importar clientes"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Importação de clientes via remessa CNAB"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    auto *explicacao = new QLabel(
        QStringLiteral("Qualquer software de emissão de boletos gera arquivos remessa no formato CNAB 240 ou 400. "
                       "Para importar clientes de um software para o ReDararorara gere arquivos remessa pelo software "
                       "antigo e clique sobre o botão ao lado para importar aqui."),
        this);
    explicacao->setWordWrap(true);
    auto *linha = new QHBoxLayout;
    linha->addWidget(explicacao, 1);
    BTAbrir = new QPushButton(QStringLiteral("&Abrir arquivos"), this);
    linha->addWidget(BTAbrir);
    layout->addLayout(linha);
    layout->addWidget(new QLabel(QStringLiteral("Registros duplicados serão ignorados."), this));

    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Número de registros"),
                                QStringLiteral("Clientes importados"), QStringLiteral("Registros recusados")});
    // The counts keep their captions whole; the file name takes the rest.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int coluna = 1; coluna < 4; ++coluna)
        ListView1->header()->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
    layout->addWidget(ListView1);

    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BTFechar);
    layout->addLayout(botoes);

    connect(BTAbrir, &QPushButton::clicked, this, &TFormImportarCNAB::BTAbrirClick);
    connect(BTFechar, &QPushButton::clicked, this, &TFormImportarCNAB::reject);
    resize(640, 360);
}

void TFormImportarCNAB::reject()
{
    // Not while an import runs.
    if (BTFechar->isEnabled())
        QDialog::reject();
}

// The refused records for the user: the first ones, then how many more.
QString TFormImportarCNAB::textoRecusas(const QStringList &recusas)
{
    constexpr int Mostradas = 15;
    QString texto = QStringLiteral("%1 registro(s) não foram importados:").arg(recusas.size());
    for (qsizetype i = 0; i < recusas.size() && i < Mostradas; ++i)
        texto += QStringLiteral("\r\n") + recusas.at(i);
    if (recusas.size() > Mostradas)
        texto += QStringLiteral("\r\n... e mais %1.").arg(recusas.size() - Mostradas);
    return texto;
}

int TFormImportarCNAB::importarArquivos(const QStringList &arquivos)
{
    ListView1->clear();
    m_recusas.clear();
    TImportacaoCnab importacao;
    int reconhecidos = 0;
    for (const QString &arquivo : arquivos) {
        TResultadoImportacaoCnab resultado;
        if (!importacao.importarArquivo(arquivo, resultado))
            continue;
        ++reconhecidos;
        ListView1->addTopLevelItem(new QTreeWidgetItem({resultado.arquivo, QString::number(resultado.registros),
                                                        QString::number(resultado.importados),
                                                        QString::number(resultado.recusas.size())}));
        for (const QString &recusa : std::as_const(resultado.recusas))
            m_recusas << QFileInfo(arquivo).fileName() + QStringLiteral(", ") + recusa;
    }
    return reconhecidos;
}

void TFormImportarCNAB::BTAbrirClick()
{
    BTAbrir->setEnabled(false);
    BTFechar->setEnabled(false);
    const QString pasta = Principal::lerIniGlobal(QStringLiteral("importcnab"), QStringLiteral("diretorio"));
    const QStringList arquivos = Dialogs::instance().openFileNames(QStringLiteral("Abrir arquivos"), pasta, QString());
    if (!arquivos.isEmpty()) {
        int reconhecidos = 0;
        QString erro;
        try {
            reconhecidos = importarArquivos(arquivos);
        } catch (const KxError &e) {
            erro = e.message();
        }
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
        if (!erro.isEmpty()) {
            Dialogs::error(erro);
        } else {
            // What was left out first, then the files.
            if (!m_recusas.isEmpty())
                Dialogs::warning(textoRecusas(m_recusas));
            if (reconhecidos == arquivos.size())
                Dialogs::information(QStringLiteral("Arquivos foram processados com sucesso."));
            else
                Dialogs::information(QStringLiteral("%1 de %2 arquivos foram processados com sucesso.")
                                         .arg(reconhecidos)
                                         .arg(arquivos.size()));
        }
        Principal::gravarIniGlobal(QStringLiteral("importcnab"), QStringLiteral("diretorio"), true,
                                   QFileInfo(arquivos.first()).absolutePath());
    }
    BTAbrir->setEnabled(true);
    BTFechar->setEnabled(true);
}
