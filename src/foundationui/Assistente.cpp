/*
 * Builds the first-run wizard as three panels in a stacked widget: the choice between the two
 * paths, the software path's checklist and the web path's checklist. The step logic itself lives
 * in EtapasAssistente. Each radio or button click calls the matching EtapasAssistente method and
 * then mostrar(), which picks the panel from caminho() and paints each checklist bullet from
 * marcado(i). The dialog closes through done(), either with the result EtapasAssistente::proximo()
 * gives when it is not Continua, or with Cancelado from any Cancelar button.
 */
#include "Assistente.h"

#include "Constantes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A bullet is white while its step is open and black once it is done.
void pintarMarcador(QLabel *marcador, bool feito)
{
    marcador->setStyleSheet(feito ? QStringLiteral("color: black;") : QStringLiteral("color: white;"));
}

} // namespace

TFormAssistente::TFormAssistente(AcoesAssistente &acoes, QWidget *parent)
    : QDialog(parent), m_etapas(acoes)
{
    setWindowTitle(QStringLiteral("Assistente de criação"));
    auto *layout = new QVBoxLayout(this);
    Paineis = new QStackedWidget(this);
    layout->addWidget(Paineis);

    Panel1 = new QWidget(Paineis);
    auto *inicio = new QVBoxLayout(Panel1);
    RadioGroup1 = new QGroupBox(QStringLiteral(" O que deseja fazer? "), Panel1);
    auto *radios = new QVBoxLayout(RadioGroup1);
    RbSite = new QRadioButton(QStringLiteral("Gerar e imprimir boletos pelo seu site ou loja virtual."), RadioGroup1);
    RbSoftware = new QRadioButton(QStringLiteral("Gerar e imprimir boletos por este software."), RadioGroup1);
    auto *grupo = new QButtonGroup(RadioGroup1);
    // These ids are what idClicked hands to escolher and on to EtapasAssistente::escolher: 0 for
    // the web site path, 1 for this software.
    grupo->addButton(RbSite, 0);
    grupo->addButton(RbSoftware, 1);
    radios->addWidget(RbSite);
    radios->addWidget(RbSoftware);
    inicio->addWidget(RadioGroup1);
    BtCancelar1 = botaoCancelar(Panel1);
    inicio->addWidget(BtCancelar1, 0, Qt::AlignRight);
    Paineis->addWidget(Panel1);

    // The reference parameters receive this panel's buttons and five bullets; bullet i stands
    // beside the i-th step of the list, which is the index marcado(i) answers for.
    Panel2 = montarPainel(QStringLiteral("Para imprimir boletos por este software você precisará:"),
                          {QStringLiteral("Cadastrar sua empresa;"), QStringLiteral("Cadastrar sua conta-bancária;"),
                           QStringLiteral("Cadastrar seus clientes;"), QStringLiteral("Gerar os primeiros boletos;"),
                           QStringLiteral("Cadastrar seus produtos e serviços; ( opcional )")},
                          MarcadoresSoftware, BTProximo, BtCancelar2, BtVoltar2);
    Panel3 = montarPainel(QStringLiteral("Para imprimir boletos pelo seu site ou loja virtual você precisará:"),
                          {QStringLiteral("Cadastrar sua empresa;"), QStringLiteral("Cadastrar sua conta-bancária;"),
                           QStringLiteral("Gerar os primeiros boletos;")},
                          MarcadoresSite, Button2, BtCancelar3, BtVoltar3);

    // idClicked is emitted only for the user's clicks, not for setChecked, so iniciarSite's
    // setChecked does not reach escolher.
    connect(grupo, &QButtonGroup::idClicked, this, &TFormAssistente::escolher);
    // Shows whichever panel the path m_etapas starts on calls for.
    mostrar();
    constantes::posicionarJanela(this);
}

QPushButton *TFormAssistente::botaoCancelar(QWidget *painel)
{
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), painel);
    // With autoDefault off, a focused Cancelar does not become the dialog's default, so Enter does
    // not cancel the wizard.
    cancelar->setAutoDefault(false);
    // done() closes the dialog, and exec() returns Cancelado to the opener.
    connect(cancelar, &QPushButton::clicked, this, [this] { done(EtapasAssistente::Cancelado); });
    return cancelar;
}

QWidget *TFormAssistente::montarPainel(const QString &titulo, const QStringList &passos,
                                       QList<QLabel *> &marcadores, QPushButton *&proximo,
                                       QPushButton *&cancelar, QPushButton *&voltar)
{
    auto *painel = new QWidget(Paineis);
    auto *layout = new QVBoxLayout(painel);
    layout->addWidget(new QLabel(titulo, painel));
    auto *lista = new QGridLayout;
    for (int i = 0; i < passos.size(); ++i) {
        auto *marcador = new QLabel(QStringLiteral("•"), painel);
        pintarMarcador(marcador, false);
        // Bullets are appended in the order of passos, and each one is placed in grid row i, so
        // the list index, the grid row and the step all match.
        marcadores << marcador;
        lista->addWidget(marcador, i, 0);
        lista->addWidget(new QLabel(passos.at(i), painel), i, 1);
    }
    layout->addLayout(lista);
    auto *botoes = new QHBoxLayout;
    voltar = new QPushButton(QStringLiteral("<< &Voltar"), painel);
    proximo = new QPushButton(QStringLiteral("&Próximo >>"), painel);
    cancelar = botaoCancelar(painel);
    // Same reason as on Cancelar: focusing Voltar or Próximo does not make Enter press them.
    voltar->setAutoDefault(false);
    proximo->setAutoDefault(false);
    botoes->addWidget(voltar);
    botoes->addStretch();
    botoes->addWidget(proximo);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(proximo, &QPushButton::clicked, this, &TFormAssistente::proximo);
    connect(voltar, &QPushButton::clicked, this, &TFormAssistente::voltar);
    Paineis->addWidget(painel);
    return painel;
}

void TFormAssistente::iniciarSite()
{
    // Only marks the radio; the step state is set by m_etapas.iniciarSite directly, because
    // setChecked emits no idClicked.
    RbSite->setChecked(true);
    m_etapas.iniciarSite();
    mostrar();
}

void TFormAssistente::escolher(int item)
{
    m_etapas.escolher(item);
    mostrar();
}

void TFormAssistente::proximo()
{
    // mostrar() runs before done() so the panel and bullets show the state the last step left,
    // even when the dialog is closing.
    const EtapasAssistente::Resultado resultado = m_etapas.proximo();
    mostrar();
    if (resultado != EtapasAssistente::Continua)
        done(resultado);
}

void TFormAssistente::voltar()
{
    m_etapas.voltar();
    if (m_etapas.caminho() == EtapasAssistente::Caminho::Inicio) {
        // The start panel asks again: no choice stays marked.
        for (QRadioButton *rb : {RbSite, RbSoftware}) {
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            rb->setAutoExclusive(true);
        }
    }
    mostrar();
}

void TFormAssistente::mostrar()
{
    switch (m_etapas.caminho()) {
    case EtapasAssistente::Caminho::Inicio: Paineis->setCurrentWidget(Panel1); break;
    case EtapasAssistente::Caminho::Software: Paineis->setCurrentWidget(Panel2); break;
    case EtapasAssistente::Caminho::Site: Paineis->setCurrentWidget(Panel3); break;
    }
    // On the Inicio path the software list is picked here but never painted, since the loop below
    // is skipped for Inicio, which has no checklist.
    const QList<QLabel *> &marcadores = m_etapas.caminho() == EtapasAssistente::Caminho::Site
                                            ? MarcadoresSite : MarcadoresSoftware;
    if (m_etapas.caminho() != EtapasAssistente::Caminho::Inicio)
        for (int i = 0; i < marcadores.size(); ++i)
            pintarMarcador(marcadores.at(i), m_etapas.marcado(i));
}
