#include "JanelaFilaEmails.h"

#include "Dialogs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

JanelaFilaEmails::JanelaFilaEmails(const FilaEmails::Envio &envio, QWidget *parent)
    : QDialog(parent)
    , m_envio(envio)
    , m_lista(new QListWidget(this))
    , m_enviar(new QPushButton(QStringLiteral("Enviar agora"), this))
{
    setWindowTitle(QStringLiteral("Fila de e-mails"));
    resize(520, 360);
    // A file's error is read whole, over as many lines as it takes.
    m_lista->setWordWrap(true);
    auto *atualizarBotao = new QPushButton(QStringLiteral("Atualizar"), this);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(atualizarBotao);
    botoes->addStretch();
    botoes->addWidget(m_enviar);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lista);
    layout->addLayout(botoes);
    connect(atualizarBotao, &QPushButton::clicked, this, &JanelaFilaEmails::atualizar);
    connect(m_enviar, &QPushButton::clicked, this, &JanelaFilaEmails::enviar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    atualizar();
}

void JanelaFilaEmails::atualizar()
{
    m_lista->clear();
    m_lista->addItems(FilaEmails::pendentes());
    m_enviar->setEnabled(m_lista->count() > 0);
}

void JanelaFilaEmails::enviar()
{
    QList<FilaEmails::Resultado> resultados;
    {
        BusyCursor ocupado;
        resultados = FilaEmails::enviarTodos(ConfigCompanheiro::ler(), m_envio);
    }
    m_lista->clear();
    int enviados = 0;
    for (const FilaEmails::Resultado &r : resultados) {
        if (r.enviado)
            ++enviados;
        else
            m_lista->addItem(r.arquivo + QStringLiteral(": ") + r.erro);
    }
    m_enviar->setEnabled(m_lista->count() > 0);
    if (enviados == resultados.size())
        Dialogs::information(QStringLiteral("%1 e-mail(s) enviado(s).").arg(enviados));
    else
        Dialogs::warning(QStringLiteral("%1 de %2 e-mail(s) não foram enviados e continuam na fila.")
                             .arg(resultados.size() - enviados)
                             .arg(resultados.size()));
}
