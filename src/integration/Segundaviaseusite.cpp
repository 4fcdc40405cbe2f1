#include "Segundaviaseusite.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "customDados.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Secao = QStringLiteral("2viaseusite");

QString script(const QString &endereco)
{
    return QStringLiteral("<script language=\"JavaScript\" type=\"text/JavaScript\" src=\"") + endereco
           + QStringLiteral("\"></script>");
}

QLabel *texto(const QString &t, QWidget *dono)
{
    auto *l = new QLabel(t, dono);
    l->setWordWrap(true);
    return l;
}

QPlainTextEdit *trecho(const QString &t, QWidget *dono)
{
    auto *m = new QPlainTextEdit(t, dono);
    m->setReadOnly(true);
    m->setMaximumHeight(70);
    return m;
}

} // namespace

TFormSegundaviaseusite::TFormSegundaviaseusite(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSegundaviaseusite"));
    setWindowTitle(QStringLiteral("ReDararorara"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);

    const QString servico = ServicoOnline::endereco();
    auto *login = new QWidget(PageControl1);
    auto *l1 = new QVBoxLayout(login);
    l1->addWidget(texto(QStringLiteral("Seus clientes podem obter a 2. via de boletos pendentes diretamente de seu site. "
                                       "Para inserir a caixa de login e senha no seu site, copie o código abaixo e "
                                       "cole no HTML da página. Se estes termos não lhe são familiares, fale com o  "
                                       "desenvolvedor do seu site."),
                        login));
    mmScriptLogin = trecho(script(servico + QStringLiteral("/js/boletos_v3.php?getjs=")
                                  + TServicosOnline::instancia().apelidoEmpresaSelecionada()),
                           login);
    l1->addWidget(mmScriptLogin);
    auto *linhaSite = new QHBoxLayout;
    linhaSite->addWidget(new QLabel(QStringLiteral("Seu site"), login));
    edSite = new QLineEdit(Principal::lerIniGlobal(Secao, QStringLiteral("site")), login);
    linhaSite->addWidget(edSite, 1);
    l1->addLayout(linhaSite);
    l1->addWidget(texto(QStringLiteral("O login e a senha serão informadas no corpo dos boletos."), login));
    auto *linhaChave = new QHBoxLayout;
    lbChave = new QLabel(QStringLiteral("Chave de segurança:"), login);
    btVer = new QPushButton(QStringLiteral("Ver"), login);
    linhaChave->addWidget(lbChave);
    linhaChave->addWidget(btVer);
    linhaChave->addStretch(1);
    l1->addLayout(linhaChave);
    l1->addStretch(1);
    PageControl1->addTab(login, QStringLiteral("2.via no meu site"));

    auto *avancado = new QWidget(PageControl1);
    auto *l2 = new QVBoxLayout(avancado);
    l2->addWidget(texto(QStringLiteral("ATENÇÃO: Não faça alterações aqui sem orientações do suporte técnico."), avancado));
    auto *grupo = new QGroupBox(QStringLiteral("Login da 2. via"), avancado);
    auto *lg = new QVBoxLayout(grupo);
    m_tipos = new QButtonGroup(this);
    const QString tipos[] = {QStringLiteral("Usar código interno como login"),
                             QStringLiteral("Usar identificador como login desabilitando clientes sem código externo"),
                             QStringLiteral("Mesclar os dois códigos")};
    for (int i = 0; i < 3; ++i) {
        rbTipo[i] = new QRadioButton(tipos[i], grupo);
        m_tipos->addButton(rbTipo[i], i);
        lg->addWidget(rbTipo[i]);
    }
    l2->addWidget(grupo);
    l2->addStretch(1);
    PageControl1->addTab(avancado, QStringLiteral("Avançado"));

    auto *boletos = new QWidget(PageControl1);
    auto *l3 = new QVBoxLayout(boletos);
    l3->addWidget(new QLabel(QStringLiteral("URL aonde será copiado o javascript abaixo"), boletos));
    edLink = new QLineEdit(Principal::lerIniGlobal(Secao, QStringLiteral("link")), boletos);
    l3->addWidget(edLink);
    mmScriptBoletos = trecho(script(servico + QStringLiteral("/js/boleto_v3.php")), boletos);
    l3->addWidget(mmScriptBoletos);
    auto *ajuda = new QLabel(QStringLiteral("<a href=\"%1\">Como integrar as senhas de segunda via do Redararorara com "
                                            "as senhas já utilizadas no meu site?</a>")
                                 .arg(servico + QStringLiteral("/ajuda/senhas-segunda-via")),
                             boletos);
    ajuda->setWordWrap(true);
    connect(ajuda, &QLabel::linkActivated, this, [](const QString &endereco) { Principal::abrirEndereco(endereco); });
    l3->addWidget(ajuda);
    l3->addStretch(1);
    PageControl1->addTab(boletos, QStringLiteral("Boletos no meu site"));

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    rodape->addWidget(btFechar);
    layout->addLayout(rodape);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);

    try {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT FL_TIPOCOD_EMP, ST_SEGURANCA_EMP, FL_CRIPT_EMP FROM EMPRESA"));
        if (!d.Eof()) {
            m_tipoLembrado = qBound(0, KxUteis::ToInt(d.AsStringAt(0)), 2);
            m_chave = Principal::decifrarCampoEmpresa(d.AsStringAt(1), Principal::fraseSecretaEmpresa(),
                                                      d.AsStringAt(2).trimmed() == QLatin1String("1"))
                          .left(6);
        }
    } catch (const KxError &) {
    }
    rbTipo[m_tipoLembrado]->setChecked(true);
    connect(m_tipos, &QButtonGroup::idClicked, this, &TFormSegundaviaseusite::tipoEscolhido);

    const bool administrador =
        usuarioGlobal && usuarioGlobal->usuario().trimmed().toUpper() == QLatin1String("SYSDBA");
    lbChave->setVisible(administrador);
    btVer->setVisible(administrador);
    connect(btVer, &QPushButton::clicked, this,
            [this] { Dialogs::information(QStringLiteral("Chave de segurança: ") + m_chave); });
    resize(560, 340);
    constantes::posicionarJanela(this);
}

void TFormSegundaviaseusite::tipoEscolhido(int indice)
{
    if (indice == m_tipoLembrado || m_confirmado)
        return;
    if (Dialogs::instance().message(QStringLiteral("ReDararorara"), PerguntaTipoCodigo, Dialogs::Icon::Question,
                                    Dialogs::Yes | Dialogs::No, Dialogs::No)
        == Dialogs::Yes)
        m_confirmado = true;
    else
        rbTipo[m_tipoLembrado]->setChecked(true);
}

void TFormSegundaviaseusite::done(int resultado)
{
    Principal::gravarIniGlobal(Secao, QStringLiteral("site"), true, edSite->text());
    Principal::gravarIniGlobal(Secao, QStringLiteral("link"), true, edLink->text());
    const int escolhido = m_tipos->checkedId();
    if (m_confirmado && escolhido != m_tipoLembrado && escolhido >= 0)
        Principal::executarSQL(QStringLiteral("UPDATE EMPRESA SET FL_TIPOCOD_EMP='%1'").arg(escolhido));
    QDialog::done(resultado);
}
