#include "JanelaFilaEmails.h"

#include "Dialogs.h"
#include "Errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString AguardandoEnvio = QStringLiteral("Aguardando envio");

} // namespace

JanelaFilaEmails::JanelaFilaEmails(const FilaEmails::Envio &envio, QWidget *parent)
    : QDialog(parent)
    , m_envio(envio)
    , m_modelo(new QStandardItemModel(0, NumColunas, this))
    , m_lista(new QTreeView(this))
    , m_detalhe(new QLabel(this))
    , m_enviar(new QPushButton(QStringLiteral("Enviar agora"), this))
{
    setWindowTitle(QStringLiteral("Fila de e-mails"));
    resize(900, 360);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Destinatário"), QStringLiteral("Assunto"),
                                         QStringLiteral("Situação"), QStringLiteral("Última tentativa"),
                                         QStringLiteral("Resposta do servidor"), QStringLiteral("Arquivo")});
    m_lista->setModel(m_modelo);
    m_lista->setRootIsDecorated(false);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A server's answer is read whole below, over as many lines as it takes.
    m_detalhe->setTextFormat(Qt::PlainText);
    m_detalhe->setWordWrap(true);
    m_detalhe->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detalhe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detalhe->setMinimumHeight(m_detalhe->fontMetrics().lineSpacing() * 5);
    auto *atualizarBotao = new QPushButton(QStringLiteral("Atualizar"), this);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(atualizarBotao);
    botoes->addStretch();
    botoes->addWidget(m_enviar);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lista, 1);
    layout->addWidget(m_detalhe);
    layout->addLayout(botoes);
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &JanelaFilaEmails::mostrarDetalhe);
    connect(atualizarBotao, &QPushButton::clicked, this, &JanelaFilaEmails::atualizar);
    connect(m_enviar, &QPushButton::clicked, this, &JanelaFilaEmails::enviar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    atualizar();
}

void JanelaFilaEmails::atualizar()
{
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const FilaEmails::Item &item : FilaEmails::itens()) {
        QList<QStandardItem *> linha;
        for (int i = 0; i < NumColunas; ++i)
            linha << new QStandardItem;
        linha[ColDestinatario]->setText(item.destinatario);
        linha[ColAssunto]->setText(item.assunto);
        linha[ColArquivo]->setText(item.arquivo);
        if (item.falha) {
            linha[ColSituacao]->setText(item.falha->situacao);
            linha[ColTentativa]->setText(item.falha->tentativa.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
            linha[ColResposta]->setText(item.falha->resposta);
            for (QStandardItem *celula : linha)
                celula->setForeground(QColor(192, 0, 0));
        } else {
            linha[ColSituacao]->setText(AguardandoEnvio);
        }
        for (QStandardItem *celula : linha)
            celula->setToolTip(celula->text());
        m_modelo->appendRow(linha);
    }
    for (int i = 0; i < NumColunas; ++i)
        m_lista->resizeColumnToContents(i);
    m_lista->setCurrentIndex(m_modelo->index(0, 0));
    mostrarDetalhe();
    m_enviar->setEnabled(m_modelo->rowCount() > 0);
}

void JanelaFilaEmails::mostrarDetalhe()
{
    const int linha = m_lista->currentIndex().row();
    if (linha < 0) {
        m_detalhe->clear();
        return;
    }
    const auto texto = [this, linha](int coluna) { return m_modelo->index(linha, coluna).data().toString(); };
    QStringList linhas{QStringLiteral("Para: ") + texto(ColDestinatario), QStringLiteral("Assunto: ") + texto(ColAssunto),
                       QStringLiteral("Situação: ") + texto(ColSituacao)};
    if (!texto(ColTentativa).isEmpty())
        linhas << QStringLiteral("Última tentativa: ") + texto(ColTentativa);
    if (!texto(ColResposta).isEmpty())
        linhas << QStringLiteral("Resposta do servidor: ") + texto(ColResposta);
    m_detalhe->setText(linhas.join(QLatin1Char('\n')));
}

void JanelaFilaEmails::enviar()
{
    QList<FilaEmails::Resultado> resultados;
    QString outroEnvio;
    try {
        BusyCursor ocupado;
        resultados = FilaEmails::enviarTodos(ConfigCompanheiro::ler(), m_envio, &outroEnvio);
    } catch (const KxError &e) {
        atualizar();
        Dialogs::error(e.message());
        return;
    }
    atualizar();
    if (resultados.isEmpty() && !outroEnvio.isEmpty()) {
        Dialogs::information(outroEnvio);
        return;
    }
    int enviados = 0;
    for (const FilaEmails::Resultado &r : resultados)
        if (r.enviado)
            ++enviados;
    if (enviados == resultados.size())
        Dialogs::information(QStringLiteral("%1 e-mail(s) enviado(s).").arg(enviados));
    else
        Dialogs::warning(QStringLiteral("%1 de %2 e-mail(s) não foram enviados e continuam na fila.")
                             .arg(resultados.size() - enviados)
                             .arg(resultados.size()));
}
