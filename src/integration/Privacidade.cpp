#include "Privacidade.h"

#include "Constantes.h"
#include "LinhaBotoes.h"
#include "PrincipalUteis.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "upload.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList Politica{
    QStringLiteral("Na Telmarune, sabemos que privacidade é um assunto importante . É por isto que não"),
    QStringLiteral("poupamos esforços para transformar este software em algo em que você possa realmente "),
    QStringLiteral("confiar:"),
    QString(),
    QStringLiteral("01. As informações sobre você e sua empresa, usuário da Telmarune, não serão usadas por "),
    QStringLiteral("fins não autorizados por você."),
    QString(),
    QStringLiteral("02. A Telmarune solicita de seus visitantes apenas as informações necessárias para prestar "),
    QStringLiteral("o serviço identificado no ponto de coleta."),
    QString(),
    QStringLiteral("03. A Telmarune não vende ou compartilha as informações pessoais identificáveis coletadas "),
    QStringLiteral("no software. A Telmarune se reserva o direito de destruí-las após sua utilização."),
    QString(),
    QStringLiteral("04. Além disso, as informações identificáveis são utilizadas somente por pessoal autorizado e "),
    QStringLiteral("que necessite delas para a execução das suas funções."),
};

} // namespace

TFormPrivacidade::TFormPrivacidade(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPrivacidade"));
    setWindowTitle(QStringLiteral("Privacidade"));
    auto *layout = new QVBoxLayout(this);
    auto *painel = new QGroupBox(QStringLiteral("Política de Privacidade"), this);
    auto *layoutPainel = new QVBoxLayout(painel);
    mmPolitica = new QPlainTextEdit(Politica.join(QStringLiteral("\n")), painel);
    mmPolitica->setReadOnly(true);
    mmPolitica->setLineWrapMode(QPlainTextEdit::NoWrap);
    layoutPainel->addWidget(mmPolitica);
    layout->addWidget(painel, 1);
    ckDesativar = new QCheckBox(TextoOpcao, this);
    layout->addWidget(ckDesativar);
    auto *linha = new QHBoxLayout;
    linha->addStretch(1);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    linha->addWidget(btFechar);
    layout->addLayout(linha);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 400);
    constantes::posicionarJanela(this);
}

void TFormPrivacidade::showEvent(QShowEvent *evento)
{
    ckDesativar->setChecked(Principal::privacidadeAtivada());
    QDialog::showEvent(evento);
}

void TFormPrivacidade::done(int resultado)
{
    const bool desativar = ckDesativar->isChecked();
    // the flag first, whatever the service answers
    Principal::executarSQL(QStringLiteral("UPDATE EMPRESA SET FL_PRIVACIDADE_EMP=")
                           + (desativar ? QStringLiteral("'1'") : QStringLiteral("'0'")));
    if (desativar) {
        TServicosOnline &servicos = TServicosOnline::instancia();
        TFormUpload janela(this);
        janela.LoadProxy();
        janela.ClearRequest();
        janela.segundoPlano = true;
        janela.AddField(QStringLiteral("CNPJ"), servicos.apelidoEmpresaSelecionada());
        janela.AddField(QStringLiteral("MD5"), servicos.md5PrimeiraEmpresa());
        janela.Send(ServicoOnline::url(QStringLiteral("/limpar_2via.php")), QString(), false, false);
    }
    QDialog::done(resultado);
}
