/*
 * Edits the proxy server, port, user name and password. The four edits are filled from the global
 * settings section "proxy" when the dialog is built, and on save they are written both to those
 * settings and to a companion ini opened with owner-only access, under the same section and keys.
 */
#include "ConfProxy.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "LinhaBotoes.h"
#include "Paths.h"
#include "PrincipalUteis.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString Secao = QStringLiteral("proxy");
// Key i belongs to edit i of the arrays in the constructor and in salvarClick, so the order here
// must match both.
const char *const Chaves[] = {"server", "port", "username", "password"};

} // namespace

TFormConfProxy::TFormConfProxy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConfProxy"));
    setWindowTitle(QStringLiteral("Proxy"));
    // The dialog is not deleted when it closes, so the caller keeps ownership.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edServidor = new QLineEdit(this);
    edPorta = new QLineEdit(this);
    // The port accepts digits only, and it may be left empty.
    edPorta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edPorta));
    edUsuario = new QLineEdit(this);
    edSenha = new QLineEdit(this);
    edSenha->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Servidor"), edServidor);
    form->addRow(QStringLiteral("Porta"), edPorta);
    form->addRow(QStringLiteral("Usuário"), edUsuario);
    form->addRow(QStringLiteral("Senha"), edSenha);
    layout->addLayout(form);
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { salvarClick(); });
    btSalvar = botoes.ok;
    btFechar = botoes.cancelar;

    QLineEdit *edits[] = {edServidor, edPorta, edUsuario, edSenha};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(Principal::lerIniGlobal(Secao, QLatin1String(Chaves[i])));
    resize(360, 180);
    constantes::posicionarJanela(this);
}

void TFormConfProxy::salvarClick()
{
    // The companion file is opened owner-only because it receives the password along with the
    // other three values.
    IniFile companheiro(Paths::resolve(QStringLiteral("deruvuzova.ini")), IniFile::Acesso::SoDono);
    QLineEdit *edits[] = {edServidor, edPorta, edUsuario, edSenha};
    for (int i = 0; i < 4; ++i) {
        Principal::gravarIniGlobal(Secao, QLatin1String(Chaves[i]), true, edits[i]->text());
        companheiro.writeString(Secao, QLatin1String(Chaves[i]), edits[i]->text());
    }
    // The dialog stays open after saving, and Fechar closes it.
    Dialogs::information(QStringLiteral("Configurações salvas."));
}
