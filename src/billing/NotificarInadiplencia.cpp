#include "NotificarInadiplencia.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "ModeloTextoClass.h"
#include "OcorrenciasDados.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "SelecionarModelo.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Secao = QStringLiteral("inadiplencia");

bool lerMarca(const QString &chave)
{
    const QString v = Principal::lerIniGlobal(Secao, chave).trimmed();
    return v == QLatin1String("1") || v.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
}

void gravar(const QString &chave, const QString &valor)
{
    Principal::gravarIniGlobal(Secao, chave, true, valor);
}

QString marca(bool ligado)
{
    return ligado ? QStringLiteral("1") : QStringLiteral("0");
}

// The checked charges as stored now that are still open (0) or partly paid (3),
// in list order: a settled, cancelled or deleted one gets no letter.
QList<CobrancaMarcada> abertasGravadas(const QList<CobrancaMarcada> &marcadas)
{
    QList<int> ids;
    ids.reserve(marcadas.size());
    for (const CobrancaMarcada &c : marcadas)
        ids << c.idRecebimento;
    const QHash<int, _TDado> gravadas = TCobranca::lerGravadas(nullptr, ids);
    QList<CobrancaMarcada> abertas;
    for (const CobrancaMarcada &c : marcadas) {
        const auto gravada = gravadas.constFind(c.idRecebimento);
        if (gravada != gravadas.cend() && (gravada->status == 0 || gravada->status == 3))
            abertas.append({c.idRecebimento, QString::number(gravada->idSacado.toInt()), gravada->sacadoNome});
    }
    return abertas;
}

// Each customer of the charges once, in id order.
QStringList clientes(const QList<CobrancaMarcada> &cobrancas)
{
    QList<int> ids;
    for (const CobrancaMarcada &c : cobrancas)
        if (!ids.contains(c.idSacado.toInt()))
            ids << c.idSacado.toInt();
    std::sort(ids.begin(), ids.end());
    QStringList lista;
    for (int id : std::as_const(ids))
        lista << QString::number(id);
    return lista;
}

} // namespace

TFormNotificarInadiplencia::TFormNotificarInadiplencia(const QList<CobrancaMarcada> &marcadas, QWidget *parent,
                                                       TDadosSeguranca *usuario)
    : QDialog(parent), m_marcadas(marcadas), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setObjectName(QStringLiteral("FormNotificarInadiplencia"));
    setWindowTitle(QStringLiteral("Notificar Inadimplência"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    MemoCarta = new QPlainTextEdit(PageControl1);
    MemoCarta->setObjectName(QStringLiteral("MemoCarta"));
    MemoCarta->setEnabled(false);
    PageControl1->addTab(MemoCarta, QStringLiteral("Carta"));

    // The statement's settings: kept, not shown as a tab.
    Edit1 = new QLineEdit(this);
    Edit1->hide();
    EdVarExtrato = new QLineEdit(this);
    EdVarExtrato->hide();

    auto *config = new QWidget(PageControl1);
    auto *configLayout = new QVBoxLayout(config);
    CxFrenteVerso = new QCheckBox(QStringLiteral("Imprimir frente e verso"), config);
    ChBoxOcorrencia = new QCheckBox(QStringLiteral("Registrar em ocorrência"), config);
    cbxMostrarPendente = new QCheckBox(QStringLiteral("Mostrar também itens não vencidos"), config);
    auto *papel = new QGroupBox(QStringLiteral("Papel"), config);
    auto *papelLayout = new QHBoxLayout(papel);
    A4 = new QRadioButton(QStringLiteral("A4"), papel);
    Oficio = new QRadioButton(QStringLiteral("Oficio"), papel);
    A4->setChecked(true);
    papelLayout->addWidget(A4);
    papelLayout->addWidget(Oficio);
    papelLayout->addStretch();
    configLayout->addWidget(CxFrenteVerso);
    configLayout->addWidget(ChBoxOcorrencia);
    configLayout->addWidget(papel);
    configLayout->addWidget(cbxMostrarPendente);
    configLayout->addStretch();
    PageControl1->addTab(config, QStringLiteral("Configurações"));
    layout->addWidget(PageControl1, 1);

    auto *botoes = new QHBoxLayout;
    EdEditar = new QPushButton(QStringLiteral("&Editar"), this);
    Button1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    Button2 = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(EdEditar);
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    for (QPushButton *b : {EdEditar, Button1, Button2})
        b->setAutoDefault(false);
    layout->addLayout(botoes);

    // Settings.
    const QString reg = Principal::lerIniGlobal(Secao, QStringLiteral("Reg"));
    EdVarExtrato->setText(reg.isEmpty() ? TCobranca::LinhaExtratoPadrao : reg);
    const QString espaco = Principal::lerIniGlobal(Secao, QStringLiteral("ExtratoEspaco"));
    Edit1->setText(espaco.isEmpty() ? QStringLiteral("2") : espaco);
    cbxMostrarPendente->setChecked(lerMarca(QStringLiteral("Pendentes")));
    CxFrenteVerso->setChecked(lerMarca(QStringLiteral("frenteeverso")));
    ChBoxOcorrencia->setChecked(lerMarca(QStringLiteral("ocorrencia")));

    connect(ChBoxOcorrencia, &QCheckBox::clicked, this,
            [](bool ligado) { gravar(QStringLiteral("ocorrencia"), marca(ligado)); });
    connect(CxFrenteVerso, &QCheckBox::clicked, this,
            [](bool ligado) { gravar(QStringLiteral("frenteeverso"), marca(ligado)); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) { EdEditar->setVisible(aba == 0); });
    connect(EdEditar, &QPushButton::clicked, this, [this] {
        TFormSelecionarModelo lista(this);
        lista.editarModeloAplicacao(TModeloTexto::CartaInadimplencia, 0);
        carregarModelo();
    });
    connect(Button1, &QPushButton::clicked, this, &TFormNotificarInadiplencia::imprimir);
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });

    resize(520, 420);
    constantes::posicionarJanela(this);
    carregarModelo();
}

void TFormNotificarInadiplencia::carregarModelo()
{
    TModeloTexto modelos;
    MemoCarta->setPlainText(KxUteis::HexRtfToText(modelos.modeloPorAplicacao(TModeloTexto::CartaInadimplencia).texto));
}

void TFormNotificarInadiplencia::imprimir()
{
    gravar(QStringLiteral("Reg"), EdVarExtrato->text());
    gravar(QStringLiteral("ExtratoEspaco"), Edit1->text());
    gravar(QStringLiteral("Pendentes"), marca(cbxMostrarPendente->isChecked()));

    const QList<CobrancaMarcada> abertas = abertasGravadas(m_marcadas);
    // a notice with no address to go to is not printed, nor recorded as sent
    QString lista;
    QStringList semEndereco;
    for (const QString &id : clientes(abertas)) {
        const ClienteOcorrencia c = OcorrenciasDados::cliente(id);
        if (c.temEnderecoPostal())
            lista += QLatin1Char(',') + id;
        else
            semEndereco << c.nome;
    }

    TModeloTexto modelos;
    const TDadosModelo modelo = modelos.modeloPorAplicacao(TModeloTexto::CartaInadimplencia);
    QMap<QString, QString> cartas;
    if (!lista.isEmpty())
        modelos.gerarCartas(modelo, lista, nullptr, true, Oficio->isChecked() ? 1 : 0,
                            CxFrenteVerso->isChecked() ? 1 : 0, false, &cartas);
    if (!semEndereco.isEmpty())
        Dialogs::warning(QStringLiteral("Não foram impressas, pois os clientes não têm endereço cadastrado:\r\n")
                         + semEndereco.join(QStringLiteral("\r\n")));
    if (m_usuario)
        m_usuario->registrarAuditoria(
            (QStringLiteral("Impressa carta de inadimplência dos clientes: ") + lista.mid(1)).left(255).trimmed());

    // One occurrence per open checked charge whose customer got a letter, holding
    // that customer's own letter; all or none. No letter printed, nothing recorded.
    if (ChBoxOcorrencia->isChecked() && !cartas.isEmpty()) {
        TSacado sacado;
        TransacaoDados transacao;
        for (const CobrancaMarcada &c : abertas)
            if (cartas.contains(c.idSacado))
                sacado.inserirOcorrencia(-1, 2, -1, 0, c.idSacado, m_usuario ? m_usuario->usuario() : QString(),
                                         (QStringLiteral("Notificação de inadimplência: ") + c.nomeSacado).left(100),
                                         QStringLiteral("Ocorrência de notificação de inadimplência gerada automaticamente."),
                                         cartas.value(c.idSacado), Clock::today(), QDate());
        transacao.commit();
    }
    done(1);
}
