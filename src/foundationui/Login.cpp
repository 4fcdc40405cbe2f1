/*
 * The login window lists the company databases known to the session's user and remembers the
 * chosen one in the ini file. Each show rebuilds the list through preencherLista, whose final
 * selecaoMudou stores the chosen path; every later change of entry stores it again. On Entrar,
 * entrar may rename the first installations' database or create an empty one for the new company,
 * relists the databases, puts back the default credentials when the fields are empty, records the
 * user per machine and always accepts. The connection test is a process-wide hook shared by every
 * login window.
 */
#include "Login.h"

#include "Dialogs.h"
#include "EsquemaBanco.h"
#include "Paths.h"
#include "ReDararoraraThread.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

TFormLogin::TesteConexao &testeConexao()
{
    // A function-local static gives one hook for the whole program, which can be set before any
    // window exists.
    static TFormLogin::TesteConexao teste;
    return teste;
}

} // namespace

void TFormLogin::definirTesteConexao(TesteConexao teste)
{
    testeConexao() = std::move(teste);
}

TFormLogin::TFormLogin(TGlobalInfo *sessao, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_sessao(sessao)
{
    setWindowTitle(QStringLiteral("ReDararorara"));
    // With background auto-fill on, the white palette covers the whole frameless window.
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    LabelProduto = new QLabel(QStringLiteral("ReDararorara ") + QCoreApplication::applicationVersion(), this);
    QFont titulo = LabelProduto->font();
    titulo.setPointSize(titulo.pointSize() + 6);
    titulo.setBold(true);
    LabelProduto->setFont(titulo);
    LabelVersao = new QLabel(QStringLiteral("Db. ver. ") + QString::number(TUsuario::VersaoPrograma), this);
    LabelLink = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(EnderecoFabricante), this);
    LabelLink->setOpenExternalLinks(true);

    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    EdUsuario->setToolTip(QStringLiteral("Insira seu nome de usuário (SYSDBA)"));
    EdSenha = new QLineEdit(this);
    EdSenha->setObjectName(QStringLiteral("EdSenha"));
    EdSenha->setEchoMode(QLineEdit::Password);
    EdSenha->setToolTip(QStringLiteral("Insira sua senha (plumtoken)"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    LabelEmpresa = new QLabel(QStringLiteral("Empresa"), this);

    BTEntrar = new QPushButton(QStringLiteral("&Entrar"), this);
    BTEntrar->setDefault(true);
    BTCancelar = new QPushButton(QStringLiteral("&Sair"), this);
    BtTesteConexao = new QPushButton(QStringLiteral("&Configurações"), this);

    auto *grade = new QGridLayout(this);
    grade->addWidget(LabelProduto, 0, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Usuário"), this), 1, 0);
    grade->addWidget(EdUsuario, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 2, 0);
    grade->addWidget(EdSenha, 2, 1);
    grade->addWidget(LabelEmpresa, 3, 0);
    grade->addWidget(ComboBox1, 3, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtTesteConexao);
    botoes->addStretch();
    botoes->addWidget(BTEntrar);
    botoes->addWidget(BTCancelar);
    grade->addLayout(botoes, 4, 0, 1, 2);
    grade->addWidget(LabelVersao, 5, 0);
    grade->addWidget(LabelLink, 5, 1, Qt::AlignRight);

    // Every login runs as SYSDBA with the default password.
    preencherPadrao();
    // The fields are filled before being disabled, so they hold the defaults that the caller reads
    // back.
    EdUsuario->setEnabled(false);
    EdSenha->setEnabled(false);
    LabelEmpresa->setVisible(true);
    ComboBox1->setVisible(true);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { selecaoMudou(); });
    connect(BTEntrar, &QPushButton::clicked, this, [this] { entrar(); });
    connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The hook is looked up at click time, so a hook set after the window was built is still used.
    connect(BtTesteConexao, &QPushButton::clicked, this, [] {
        if (testeConexao())
            testeConexao()();
    });
    connect(EdSenha, &QLineEdit::returnPressed, this, [this] { senhaEnter(); });
    connect(EdUsuario, &QLineEdit::returnPressed, this, [this] { usuarioEnter(); });
}

QString TFormLogin::usuarioDigitado() const
{
    return EdUsuario->text();
}

QString TFormLogin::senhaDigitada() const
{
    return EdSenha->text();
}

QString TFormLogin::empresaEscolhida() const
{
    return ComboBox1->currentText();
}

TUsuario *TFormLogin::usuario() const
{
    return m_sessao ? m_sessao->usuario() : nullptr;
}

void TFormLogin::preencherPadrao()
{
    EdUsuario->setText(TUsuario::UsuarioPadrao);
    EdSenha->setText(TUsuario::SenhaPadrao);
}

void TFormLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    preencherLista();
}

void TFormLogin::preencherLista()
{
    TUsuario *u = usuario();
    if (!u)
        return;
    // Blocks currentIndexChanged while rebuilding, so clearing and refilling do not store
    // intermediate choices.
    const QSignalBlocker bloqueio(ComboBox1);
    ComboBox1->clear();
    bool temNova = false;
    for (const QString &linha : u->basesDeDados()) {
        // Lines are name=path; a line without '=' shows whole.
        const QString nome = linha.left(linha.indexOf(QLatin1Char('=')));
        ComboBox1->addItem(nome);
        temNova = temNova || nome == TUsuario::NovaEmpresa;
    }
    // The new-company entry is offered only while no database carries the new company's name.
    if (!temNova)
        ComboBox1->addItem(EntradaNovaEmpresa);

    const QString lembrado = u->lerIni(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"), true);
    int escolhido = 0;
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (u->basesDeDados().contains(ComboBox1->itemText(i) + QLatin1Char('=') + lembrado)) {
            escolhido = i;
            break;
        }
    ComboBox1->setCurrentIndex(escolhido);
    // Called directly because the signal is blocked, so the path of the entry finally shown is
    // stored.
    selecaoMudou();
}

void TFormLogin::selecaoMudou()
{
    TUsuario *u = usuario();
    if (!u || ComboBox1->currentIndex() < 0)
        return;
    const QString nome = ComboBox1->currentText();
    // The new-company entry has no file yet, so an empty path is stored.
    const QString caminho = nome == EntradaNovaEmpresa ? QString() : u->caminhoDaBase(nome);
    u->gravarIni(QStringLiteral("conexao"), QStringLiteral("caminhoDbSel"), true, caminho);
}

void TFormLogin::entrar()
{
    TUsuario *u = usuario();
    const QString escolhido = ComboBox1->currentText();
    if (u && escolhido.compare(QLatin1String("redararorara.gdb"), Qt::CaseInsensitive) == 0) {
        // The database of the first installations becomes the new company's.
        QFile::rename(Paths::resolve(QStringLiteral("DB\\redararorara.gdb")),
                      QDir(Paths::resolve(QStringLiteral("DB\\"))).filePath(TUsuario::NovaEmpresa));
        // Relisting and refilling make the renamed file appear under its new name, which is then
        // selected.
        u->listarBasesDeDados();
        preencherLista();
        ComboBox1->setCurrentIndex(ComboBox1->findText(TUsuario::NovaEmpresa));
    } else if (u && escolhido == EntradaNovaEmpresa) {
        const QString pasta = Paths::resolve(QStringLiteral("db\\"));
        // The folder is created first so that the empty database can be written there.
        QDir().mkpath(pasta);
        const QString novo = QDir(pasta).filePath(TUsuario::NovaEmpresa);
        // A database already there under that name is a company's: never written over.
        if (!QFileInfo::exists(novo)) {
            BusyCursor ocupado;
            QString erro;
            // A failure is only reported; entrar still goes on to accept.
            if (!EsquemaBanco::criarBancoVazio(novo, &erro))
                Dialogs::error(erro);
        }
        u->listarBasesDeDados();
    }
    const bool vazios = EdUsuario->text().isEmpty() && EdSenha->text().isEmpty();
    const bool sysdbaSemSenha = EdUsuario->text().trimmed().toUpper() == TUsuario::UsuarioPadrao
                                && EdSenha->text().isEmpty();
    if (vazios || sysdbaSemSenha) {
        preencherPadrao();
        // Waits 100 ms in a local event loop, letting pending events such as the repaint of the
        // refilled fields run before accept.
        QEventLoop espera;
        QTimer::singleShot(100, &espera, &QEventLoop::quit);
        espera.exec();
    }
    if (u)
        u->gravarIni(GetLocalIP() + QStringLiteral("Conexao"), QStringLiteral("user"), false, EdUsuario->text());
    accept();
}

void TFormLogin::senhaEnter()
{
    entrar();
}

void TFormLogin::usuarioEnter()
{
    // Enter in the user field acts only when both fields are empty, and it refills the defaults
    // first.
    if (EdUsuario->text().isEmpty() && EdSenha->text().isEmpty()) {
        preencherPadrao();
        entrar();
    }
}
