#include "JanelaVisualizacao.h"

#include "XML2Cob.h"
#include "xml2rel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

JanelaVisualizacao::JanelaVisualizacao(const QString &documento, QWidget *parent)
    : QDialog(parent)
    , m_texto(new QTextBrowser(this))
    , m_imprimir(new QPushButton(QStringLiteral("Imprimir"), this))
{
    setWindowTitle(QStringLiteral("Visualizar relatório"));
    resize(900, 650);
    TXML2Cob leitor;
    leitor.abrir(documento, -1, QString(), -1);
    m_horizontal = xml2cob::ValorLogico(leitor, QStringLiteral("horizontal"));
    // The chart images come from the chart service; the preview does not fetch them.
    m_texto->setOpenLinks(false);
    m_texto->setHtml(xml2rel::RelatorioParaHTML(leitor, QString()));

    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_texto);
    layout->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, &JanelaVisualizacao::imprimir);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void JanelaVisualizacao::imprimir()
{
    QPrinter impressora;
    impressora.setPageOrientation(m_horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() == QDialog::Accepted)
        m_texto->document()->print(&impressora);
}
