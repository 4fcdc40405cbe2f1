#include "NotificarCliente.h"

#include "CartasClientes.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "EditModelo.h"
#include "EmailCartas.h"
#include "KxUteis.h"
#include "Principal.h"
#include "PrincipalTipos.h"
#include "PrincipalUteis.h"
#include "SelecionarModelo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString AdicionarModelo = QStringLiteral("Adicionar novo modelo de carta ...");
}

TFormNotificarCliente::TFormNotificarCliente(TFormCarta &janelaCarta, const QString &nomeJanela, QWidget *parent)
    : QDialog(parent), m_janela(janelaCarta), m_nomeJanela(nomeJanela)
{
    setObjectName(QStringLiteral("FormNotificarCliente"));
    setWindowTitle(QStringLiteral("Carta para o cliente"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    cbModelos = new QComboBox(this);
    cbModelos->setObjectName(QStringLiteral("cbModelos"));
    EdEditar = new QPushButton(QStringLiteral("&Editar"), this);
    EdEditar->setAutoDefault(false);
    auto *linhaModelo = new QHBoxLayout;
    linhaModelo->addWidget(cbModelos, 1);
    linhaModelo->addWidget(EdEditar);
    campos->addRow(QStringLiteral("Modelo de carta"), linhaModelo);
    MemoCarta = new QPlainTextEdit(this);
    MemoCarta->setObjectName(QStringLiteral("MemoCarta"));
    MemoCarta->setReadOnly(true);
    campos->addRow(QStringLiteral("Carta"), MemoCarta);
    cbEmpresa = new QComboBox(this);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    campos->addRow(QStringLiteral("Remetente"), cbEmpresa);
    CheckBox1 = new QCheckBox(QStringLiteral("Gravar ocorrência"), this);
    CheckBox1->setChecked(true);
    campos->addRow(QString(), CheckBox1);
    layout->addLayout(campos, 1);

    auto *botoes = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("&Configurar e-mail"), this);
    BTImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    Button1 = new QPushButton(QStringLiteral("&Enviar por e-mail"), this);
    BTCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    botoes->addWidget(Button3);
    botoes->addStretch();
    for (QPushButton *b : {BTImprimir, Button1, BTCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    Button3->setAutoDefault(false);
    layout->addLayout(botoes);

    // The companies of the main window's selector, without its last entry.
    if (FormPrincipal && FormPrincipal->CbEmpresas) {
        for (int i = 0; i + 1 < FormPrincipal->CbEmpresas->count(); ++i)
            cbEmpresa->addItem(FormPrincipal->CbEmpresas->itemText(i));
        if (cbEmpresa->count() > 0)
            cbEmpresa->setCurrentIndex(qBound(0, FormPrincipal->CbEmpresas->currentIndex(), cbEmpresa->count() - 1));
    }

    connect(cbModelos, &QComboBox::activated, this, &TFormNotificarCliente::cbModelosChange);
    connect(EdEditar, &QPushButton::clicked, this, &TFormNotificarCliente::EdEditarClick);
    connect(BTImprimir, &QPushButton::clicked, this, [this] { produzir(true); });
    connect(Button1, &QPushButton::clicked, this, [this] { produzir(false); });
    connect(Button3, &QPushButton::clicked, this, [] { EmailCartas::abrirConfiguracao(); });
    connect(BTCancelar, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 460);
    constantes::posicionarJanela(this);
}

int TFormNotificarCliente::abrir(TFormCarta &janelaCarta, const QString &nomeJanela, QWidget *parent)
{
    TFormNotificarCliente dialogo(janelaCarta, nomeJanela, parent);
    return dialogo.exec();
}

QString TFormNotificarCliente::secao() const
{
    return QStringLiteral("Carta.") + m_nomeJanela;
}

void TFormNotificarCliente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const QString gravar = Principal::lerIniGlobal(secao(), QStringLiteral("GravarOco")).trimmed();
    CheckBox1->setChecked(gravar == QLatin1String("1") || gravar.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0);
    carregarModelos();
}

void TFormNotificarCliente::done(int resultado)
{
    Principal::gravarIniGlobal(secao(), QStringLiteral("GravarOco"), true,
                               CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(resultado);
}

void TFormNotificarCliente::carregarModelos()
{
    cbModelos->clear();
    cbModelos->addItem(AdicionarModelo);
    m_modelos.listarTodosModelos();
    for (; !m_modelos.Eof(); m_modelos.Next())
        if (m_modelos.AsInteger(QStringLiteral("TIPO")) != 1)
            cbModelos->addItem(m_modelos.AsString(QStringLiteral("ST_NOME_MOD")),
                               m_modelos.AsInteger(QStringLiteral("ID_MODELO_MOD")));
    cbModelos->setCurrentIndex(0);
}

void TFormNotificarCliente::cbModelosChange(int indice)
{
    if (indice == 0) {
        m_idModeloEscolhido.clear();
        EdEditarClick();
        return;
    }
    carregarTextoModelo();
}

void TFormNotificarCliente::carregarTextoModelo()
{
    if (cbModelos->currentIndex() > 0)
        m_idModeloEscolhido = cbModelos->currentData().toString();
    m_modelo = m_modelos.carregarModelo(KxUteis::ToInt(m_idModeloEscolhido), QString());
    m_carregado = true;
    const QString novo = KxUteis::HexRtfToText(m_modelo.texto);
    const QString atual = MemoCarta->toPlainText().trimmed();
    if (!atual.isEmpty() && atual != novo.trimmed()
        && Dialogs::instance().message(QStringLiteral("ReDararorara"),
                                       QStringLiteral("Deseja sobrescrever o texto digitado pelo texto do modelo selecionado?"),
                                       Dialogs::Icon::Question, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
               != Dialogs::Ok)
        return;
    MemoCarta->setPlainText(novo);
}

void TFormNotificarCliente::EdEditarClick()
{
    const QString antes = m_idModeloEscolhido;
    if (!m_idModeloEscolhido.isEmpty()) {
        TFormSelecionarModelo lista(this);
        lista.editarModeloAplicacao(QString(), KxUteis::ToInt(m_idModeloEscolhido));
    } else {
        const int id = m_modelos.inserirModelo(QStringLiteral("Novo"), QString(), QString(), QString());
        m_idModeloEscolhido = QString::number(id);
        TFormEditModelo editor(this);
        editor.idModelo = id;
        editor.carregar(QString());
        if (editor.exec() == 2) {
            CartasClientes::excluirModelo(id);
            m_idModeloEscolhido.clear();
        }
        carregarModelos();
        const int indice = cbModelos->findData(KxUteis::ToInt(m_idModeloEscolhido));
        if (!m_idModeloEscolhido.isEmpty() && indice > 0)
            cbModelos->setCurrentIndex(indice);
    }
    if (m_idModeloEscolhido == antes || !m_idModeloEscolhido.isEmpty())
        carregarTextoModelo();
}

void TFormNotificarCliente::produzir(bool imprimir)
{
    if (!m_carregado) {
        Dialogs::warning(QStringLiteral("Selecione um modelo."));
        return;
    }
    m_janela.textoCarta = m_modelo.texto;
    m_janela.textoEmail = KxUteis::HexRtfToText(m_modelo.texto);
    m_janela.tituloCarta = m_modelo.titulo;
    m_janela.subtituloCarta = m_modelo.subtitulo;
    const int empresa = cbEmpresa->currentIndex();
    m_janela.idEmpresaCarta = FormPrincipal && empresa >= 0 && empresa < FormPrincipal->idsEmpresas.size()
                                  ? FormPrincipal->idsEmpresas.at(empresa)
                                  : QString();
    m_janela.gravarOcorrencia = CheckBox1->isChecked();
    m_janela.idModeloCarta = m_modelo.id;
    if (imprimir)
        m_janela.imprimirCartas();
    else
        m_janela.enviarCartas();
    accept();
}
