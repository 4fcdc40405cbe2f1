#include "EnviarBoletos.h"

#include "BotaoDeTexto.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "EmailCartas.h"
#include "EnvioBoletos.h"
#include "PrincipalUteis.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("ReDararorara");

// The first page's text until the user writes one of his own.
const QString TextoPadrao = QStringLiteral(
    "Prezado(a) %cliente%,\n\nSegue em anexo o boleto da cobrança %id_cobranca%, no valor de R$ %valor%, com "
    "vencimento em %vencimento%.\n\nSegunda via do boleto: %endereco_boleto%\n\nAtenciosamente.");

QString chave(const char *nome, int pagina)
{
    return QString::fromLatin1(nome) + QString::number(pagina + 1);
}

void pintarEmail(QLineEdit *campo)
{
    QPalette p = campo->palette();
    const QString t = campo->text();
    p.setColor(QPalette::Base, t.isEmpty() || t.contains(QLatin1Char('@')) ? QColor(Qt::white) : QColor(Qt::red));
    campo->setPalette(p);
}

} // namespace

TFormEnviarBoletos::TFormEnviarBoletos(Marcadas marcadas, QWidget *parent)
    : QDialog(parent), m_marcadas(std::move(marcadas))
{
    setObjectName(QStringLiteral("FormEnviarBoletos"));
    setWindowTitle(QStringLiteral("Enviar boletos por e-mail"));
    auto *layout = new QVBoxLayout(this);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto botao = [barra](const QString &nome, const QString &texto, const QString &dica) {
        return botaoDeTexto(barra, nome, texto, dica);
    };
    ToolButton2 = botao(QStringLiteral("ToolButton2"), QStringLiteral("Enviar"), QStringLiteral("Adicionar e-mails na fila de envio"));
    ToolButton3 = botao(QStringLiteral("ToolButton3"), QStringLiteral("Configurar"),
                        QStringLiteral("Configurar opções de envio de e-mail"));
    ToolButton4 = botao(QStringLiteral("ToolButton4"), QStringLiteral("Fila de envio"),
                        QStringLiteral("Ver e-mails que estão na fila para serem enviados"));
    layout->addWidget(barra);

    auto *campos = new QFormLayout;
    EdRemetente = new QLineEdit(this);
    EdRemetente->setReadOnly(true);
    EdRemetente->setToolTip(QStringLiteral("Informe o nome da empresa ou departamento"));
    EdEmailRemetente = new QLineEdit(this);
    EdEmailRemetente->setReadOnly(true);
    EdEmailRemetente->setToolTip(QStringLiteral("Informe o e-mail da empresa ou departamento"));
    auto *de = new QHBoxLayout;
    de->addWidget(EdRemetente, 1);
    de->addWidget(EdEmailRemetente, 1);
    campos->addRow(QStringLiteral("De"), de);
    Edit1 = new QLineEdit(QStringLiteral("O endereço de e-mail é obtidos no cadastro do cliente."), this);
    Edit1->setReadOnly(true);
    campos->addRow(QStringLiteral("Para"), Edit1);
    EDCCO = new QLineEdit(this);
    EDCCO->setObjectName(QStringLiteral("EDCCO"));
    EDCCO->setToolTip(QStringLiteral("Enviar cópia oculta do e-mail para o endereço."));
    campos->addRow(QStringLiteral("Cco"), EDCCO);
    layout->addLayout(campos);

    cbCarta = new QTabWidget(this);
    for (int i = 0; i < Paginas; ++i) {
        auto *pagina = new QWidget(cbCarta);
        auto *pl = new QVBoxLayout(pagina);
        auto *titulo = new QFormLayout;
        auto *edTitulo = new QLineEdit(pagina);
        edTitulo->setObjectName(QStringLiteral("EdTitulo%1").arg(i + 1));
        titulo->addRow(QStringLiteral("Título"), edTitulo);
        auto *variaveis = new QComboBox(pagina);
        variaveis->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        variaveis->addItems({QStringLiteral("Adicionar variaveis"), QStringLiteral("cliente"), QStringLiteral("valor"),
                             QStringLiteral("endereco_boleto"), QStringLiteral("id_cobranca"), QStringLiteral("vencimento")});
        if (i == 0)
            variaveis->addItems({QStringLiteral("login"), QStringLiteral("senha")});
        titulo->addRow(QString(), variaveis);
        pl->addLayout(titulo);
        auto *memo = new QPlainTextEdit(i == 0 ? TextoPadrao : QString(), pagina);
        memo->setObjectName(QStringLiteral("MemoCarta%1").arg(i + 1));
        pl->addWidget(memo, 1);
        EdTitulo << edTitulo;
        MemoCarta << memo;
        ComboBox << variaveis;
        cbCarta->addTab(pagina, i < 4 ? QStringLiteral(" M %1 ").arg(i + 1) : QStringLiteral(" M %1").arg(i + 1));
        connect(variaveis, &QComboBox::activated, this, [variaveis, memo](int indice) {
            if (indice <= 0)
                return;
            memo->textCursor().insertText(QLatin1Char('%') + variaveis->itemText(indice) + QLatin1Char('%'));
            memo->setFocus();
            variaveis->setCurrentIndex(0);
        });
    }
    layout->addWidget(cbCarta, 1);

    // Settings: line breaks stored as "|".
    for (int i = 0; i < Paginas; ++i) {
        const QString texto = Principal::lerIniGlobal(QStringLiteral("email"), chave("carta", i));
        if (!texto.isEmpty())
            MemoCarta[i]->setPlainText(QString(texto).replace(QLatin1Char('|'), QLatin1Char('\n')));
        EdTitulo[i]->setText(Principal::lerIniGlobal(QStringLiteral("email"), chave("titulo", i)));
    }
    EDCCO->setText(Principal::lerIniGlobal(QStringLiteral("EnviarBoletos"), QStringLiteral("Copia")));
    lerRemetente();

    for (QLineEdit *campo : {EDCCO, EdEmailRemetente}) {
        connect(campo, &QLineEdit::textChanged, this, [campo] { pintarEmail(campo); });
        pintarEmail(campo);
    }
    connect(ToolButton2, &QToolButton::clicked, this, &TFormEnviarBoletos::Button2Click);
    connect(ToolButton3, &QToolButton::clicked, this, [this] {
        EmailCartas::abrirConfiguracao();
        lerRemetente();
    });
    connect(ToolButton4, &QToolButton::clicked, this, [] { EmailCartas::abrirFila(); });

    resize(640, 520);
    constantes::posicionarJanela(this);
}

void TFormEnviarBoletos::lerRemetente()
{
    const EmailCartas::Servicos &s = EmailCartas::servicos();
    EdRemetente->setText(s.nomeRemetente ? s.nomeRemetente() : QString());
    EdEmailRemetente->setText(s.emailRemetente ? s.emailRemetente() : QString());
}

void TFormEnviarBoletos::done(int resultado)
{
    for (int i = 0; i < Paginas; ++i) {
        Principal::gravarIniGlobal(QStringLiteral("email"), chave("carta", i), true,
                                   MemoCarta[i]->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('|')));
        Principal::gravarIniGlobal(QStringLiteral("email"), chave("titulo", i), true, EdTitulo[i]->text());
    }
    Principal::gravarIniGlobal(QStringLiteral("EnviarBoletos"), QStringLiteral("Copia"), true, EDCCO->text());
    QDialog::done(resultado);
}

TFormEnviarBoletos::DadosEnvio TFormEnviarBoletos::obterDadosEnvio(QWidget *parent)
{
    TFormEnviarBoletos janela({}, parent);
    janela.somenteDados = true;
    janela.Edit1->clear();
    janela.Edit1->setReadOnly(false);
    DadosEnvio dados;
    if (janela.exec() != QDialog::Accepted)
        return dados;
    const int pagina = janela.cbCarta->currentIndex();
    dados.endereco = janela.Edit1->text();
    dados.copia = janela.EDCCO->text();
    dados.texto = janela.MemoCarta[pagina]->toPlainText();
    dados.assunto = janela.EdTitulo[pagina]->text();
    dados.confirmado = true;
    return dados;
}

void TFormEnviarBoletos::Button2Click()
{
    if (somenteDados) {
        accept();
        return;
    }
    const QList<_TDado> marcadas = m_marcadas ? m_marcadas() : QList<_TDado>();
    if (marcadas.isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança selecionado."));
        return;
    }
    const int pagina = cbCarta->currentIndex();
    const QString assunto = EdTitulo[pagina]->text();
    const QString texto = MemoCarta[pagina]->toPlainText();
    if (assunto.isEmpty()
        && !Dialogs::confirm(QStringLiteral("O assunto está em branco, deseja continuar o envio mesmo assim?"), Caption))
        return;
    if (texto.isEmpty()
        && !Dialogs::confirm(QStringLiteral("O texto do e-mail está em branco, deseja continuar o envio mesmo assim?"),
                             Caption))
        return;

    // Each message is made from the charge and its customer as stored when it is
    // made: the list's rows give only which charges.
    QList<int> ids;
    for (const _TDado &c : marcadas)
        ids << c.idRecebimento;
    EnvioBoletos envio({assunto, texto, EDCCO->text(), Principal::rodapeEmpresaGlobal()});
    // the main window's bar follows the charges
    Principal::progresso().definirTotal(ids.size());
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    envio.passo = [](int feitos) {
        Principal::atualizarProgresso(feitos);
        Principal::desenharProgresso();
    };
    const EnvioBoletos::Resumo resumo = envio.enviar(ids);
    EmailCartas::executarEnvio();
    Dialogs::information(resumo.mensagem());
    activateWindow();
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
}
