#include "ModeloImpressao.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "ModeloTextoClass.h"
#include "ModelosCarta.h"
#include "PrincipalUteis.h"
#include "SelecionarModelo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString NenhumModelo = QStringLiteral("<Nenhum modelo selecionado>");

TFormModelo::EscolherClientes &escolha()
{
    static TFormModelo::EscolherClientes e;
    return e;
}

} // namespace

void TFormModelo::instalarEscolhaClientes(EscolherClientes escolher)
{
    escolha() = std::move(escolher);
}

TFormModelo::TFormModelo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormModelo"));
    setWindowTitle(QStringLiteral("Modelo de Impressão"));
    auto *layout = new QVBoxLayout(this);

    auto *passo1 = new QGroupBox(QStringLiteral("1. Selecione um modelo"), this);
    auto *l1 = new QHBoxLayout(passo1);
    lbModelo = new QLabel(QStringLiteral("Modelo: ") + NenhumModelo, passo1);
    btSelecionarModelo = new QPushButton(QStringLiteral("Selecionar"), passo1);
    l1->addWidget(lbModelo, 1);
    l1->addWidget(btSelecionarModelo);
    layout->addWidget(passo1);

    auto *passo2 = new QGroupBox(QStringLiteral("2. Selecione um tipo"), this);
    auto *l2 = new QVBoxLayout(passo2);
    rbCarta = new QRadioButton(QStringLiteral("Gerar carta p/ cliente"), passo2);
    rbDocumento = new QRadioButton(QStringLiteral("Gerar documento"), passo2);
    rbDocumento->setChecked(true);
    l2->addWidget(rbCarta);
    l2->addWidget(rbDocumento);
    layout->addWidget(passo2);

    btClientes = new QPushButton(QStringLiteral("3. Selecionar Clientes"), this);
    btClientes->setEnabled(false);
    layout->addWidget(btClientes);

    PageControl1 = new QTabWidget(this);
    auto *papel = new QWidget(PageControl1);
    auto *lp = new QVBoxLayout(papel);
    auto *tamanhos = new QHBoxLayout;
    rbA4 = new QRadioButton(QStringLiteral("A4"), papel);
    rbOficio = new QRadioButton(QStringLiteral("Ofício"), papel);
    tamanhos->addWidget(rbA4);
    tamanhos->addWidget(rbOficio);
    tamanhos->addStretch();
    lp->addLayout(tamanhos);
    cbVerso = new QCheckBox(QStringLiteral("Imprimir remetente e destinatário no verso"), papel);
    lp->addWidget(cbVerso);
    lp->addStretch();
    PageControl1->addTab(papel, QStringLiteral("Papel"));
    PageControl1->setEnabled(false);
    layout->addWidget(PageControl1, 1);

    auto *botoes = new QHBoxLayout;
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(btImprimir);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);

    const QString tamanho = Principal::lerIniGlobal(QStringLiteral("gravar"), QStringLiteral("papel"));
    (tamanho == QLatin1String("y") ? rbOficio : rbA4)->setChecked(true);
    cbVerso->setChecked(!Principal::lerIniGlobal(QStringLiteral("gravar"), QStringLiteral("verso")).isEmpty());

    connect(rbCarta, &QRadioButton::toggled, btClientes, &QPushButton::setEnabled);
    connect(btSelecionarModelo, &QPushButton::clicked, this, &TFormModelo::selecionarModelo);
    connect(btClientes, &QPushButton::clicked, this, &TFormModelo::selecionarClientes);
    connect(btImprimir, &QPushButton::clicked, this, &TFormModelo::imprimir);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);

    resize(460, 380);
    constantes::posicionarJanela(this);
}

void TFormModelo::done(int resultado)
{
    Principal::gravarIniGlobal(QStringLiteral("gravar"), QStringLiteral("papel"), true,
                               rbOficio->isChecked() ? QStringLiteral("y") : QStringLiteral("x"));
    Principal::gravarIniGlobal(QStringLiteral("gravar"), QStringLiteral("verso"), true,
                               cbVerso->isChecked() ? QStringLiteral("x") : QString());
    QDialog::done(resultado);
}

void TFormModelo::escolherModelo(int id, const QString &nome, int tipo)
{
    m_idModelo = id;
    m_tipoModelo = tipo;
    lbModelo->setText(QStringLiteral("Modelo: ") + (id == 0 ? NenhumModelo : nome));
    PageControl1->setEnabled(id != 0);
}

void TFormModelo::selecionarModelo()
{
    TFormSelecionarModelo lista(this);
    lista.exec();
    escolherModelo(lista.idSelecionado(), lista.nomeSelecionado(), lista.tipoSelecionado());
}

void TFormModelo::selecionarClientes()
{
    if (escolha())
        m_clientes = escolha()(this, m_clientes);
}

void TFormModelo::imprimir()
{
    if (m_idModelo == 0) {
        Dialogs::information(QStringLiteral("Selecione um modelo para impressão."));
        btSelecionarModelo->setFocus();
        return;
    }
    const bool porCliente = rbCarta->isChecked();
    if (porCliente && m_clientes.isEmpty()) {
        selecionarClientes();
        if (m_clientes.isEmpty())
            return;
    }
    // A model of the "Padrão" tab prints as it is shipped.
    TModeloTexto modelos;
    const TDadosModelo modelo = modelos.carregarModelo(m_idModelo, m_tipoModelo == 1 ? QStringLiteral("x") : QString());
    QStringList respostas;
    // Only what no data fills is asked: the letter's own variables are known.
    for (const QString &nome : ModelosCarta::variaveisDesconhecidas(KxUteis::HexRtfToText(modelo.texto),
                                                                    modelos.variaveisCarta(0, modelo))) {
        const auto resposta = Dialogs::instance().input(
            QStringLiteral("MODELOS"), QStringLiteral("Insira um valor para a variavel %") + nome + QLatin1Char('%'),
            QString());
        respostas << nome + QLatin1Char('=') + resposta.value_or(QString());
    }
    modelos.gerarCartas(modelo, m_clientes, &respostas, true, rbOficio->isChecked() ? 1 : 0, cbVerso->isChecked() ? 1 : 0,
                        !porCliente);
    btSelecionarModelo->setFocus();
}
