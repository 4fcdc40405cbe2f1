#include "JanelaConfigEmails.h"

#include "ConfigCompanheiro.h"
#include "Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

JanelaConfigEmails::JanelaConfigEmails(QWidget *parent)
    : QDialog(parent)
    , remetente(new QLineEdit(this))
    , email(new QLineEdit(this))
    , servidor(new QLineEdit(this))
    , usuario(new QLineEdit(this))
    , senha(new QLineEdit(this))
    , porta(new QSpinBox(this))
    , seguranca(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Configuração de e-mails"));
    porta->setRange(1, 65535);
    senha->setEchoMode(QLineEdit::Password);
    // In the order of ConfigCompanheiro::Seguranca.
    seguranca->addItems({QStringLiteral("Nenhuma"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});

    const ConfigCompanheiro c = ConfigCompanheiro::ler();
    remetente->setText(c.remetente);
    email->setText(c.email);
    servidor->setText(c.servidor);
    porta->setValue(c.porta);
    usuario->setText(c.usuario);
    senha->setText(c.senha);
    seguranca->setCurrentIndex(c.seguranca);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Nome do remetente:"), remetente);
    form->addRow(QStringLiteral("E-mail do remetente:"), email);
    form->addRow(QStringLiteral("Servidor SMTP:"), servidor);
    form->addRow(QStringLiteral("Porta:"), porta);
    form->addRow(QStringLiteral("Segurança:"), seguranca);
    form->addRow(QStringLiteral("Usuário:"), usuario);
    form->addRow(QStringLiteral("Senha:"), senha);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // Named here too: the window speaks Portuguese even where Qt's translation is missing.
    botoes->button(QDialogButtonBox::Save)->setText(QStringLiteral("Salvar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &JanelaConfigEmails::salvar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void JanelaConfigEmails::salvar()
{
    ConfigCompanheiro c;
    c.remetente = remetente->text().trimmed();
    c.email = email->text().trimmed();
    c.servidor = servidor->text().trimmed();
    c.porta = porta->value();
    c.usuario = usuario->text().trimmed();
    c.senha = senha->text();
    c.seguranca = static_cast<ConfigCompanheiro::Seguranca>(seguranca->currentIndex());
    if (!c.email.contains(QLatin1Char('@'))) {
        Dialogs::warning(QStringLiteral("Informe um e-mail válido para o remetente."));
        return;
    }
    if (!c.gravar()) {
        Dialogs::error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(ConfigCompanheiro::arquivo()));
        return;
    }
    accept();
}
