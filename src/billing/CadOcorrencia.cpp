#include "CadOcorrencia.h"

#include "CampoData.h"
#include "Clock.h"
#include "Constantes.h"
#include "Dialogs.h"
#include "EmailCartas.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SacadoClass.h"
#include "kxxml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace EscolhaCliente {
namespace {
Escolher &instalado()
{
    static Escolher e;
    return e;
}
} // namespace
void instalar(Escolher escolher)
{
    instalado() = std::move(escolher);
}
bool instalada()
{
    return bool(instalado());
}
QString escolher(QWidget *pai)
{
    return instalado() ? instalado()(pai) : QString();
}
} // namespace EscolhaCliente

namespace {

const QString Caption = QStringLiteral("ReDararorara");
const QString AdicionarModelo = QStringLiteral("Adicionar novo modelo de carta ...");
const QString SoCodigo = QStringLiteral("Esse campo é apenas para procura pelo código.\r\n"
                                        "Clique no botão ao lado caso queira fazer outro tipo de pesquisa.");

QLineEdit *somenteLeitura(QLineEdit *campo)
{
    campo->setReadOnly(true);
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, campo->palette().color(QPalette::Button));
    campo->setPalette(p);
    return campo;
}

QString hojePorExtenso()
{
    const QDate hoje = Clock::today();
    return QStringLiteral("%1 de %2 de %3")
        .arg(hoje.toString(QStringLiteral("dd")), KxUteis::MonthName(hoje.month(), false),
             hoje.toString(QStringLiteral("yyyy")));
}

} // namespace

TFormCadOcorrencia::TFormCadOcorrencia(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setObjectName(QStringLiteral("FormCadOcorrencia"));
    setWindowTitle(QStringLiteral("Cadastro de ocorrências"));
    auto *layout = new QVBoxLayout(this);

    auto *grade = new QGridLayout;
    EdVencimento = new CampoData(this);
    EdVencimento->setObjectName(QStringLiteral("EdVencimento"));
    Edit2 = new CampoData(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Selecione a Categoria"));
    EdSacado = new QLineEdit(this);
    EdSacado->setObjectName(QStringLiteral("EdSacado"));
    EdSacado->setToolTip(QStringLiteral("Digite o código do cliente e pressione enter"));
    EdSacado->installEventFilter(this);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setText(QStringLiteral("..."));
    SpeedButton4->setToolTip(QStringLiteral("Selecione o Cliente"));
    SpeedButton4->setVisible(EscolhaCliente::instalada());
    Edit3 = somenteLeitura(new QLineEdit(this));
    Edit4 = somenteLeitura(new QLineEdit(this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(100);

    auto *linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(EdSacado, 1);
    linhaCliente->addWidget(SpeedButton4);
    grade->addWidget(new QLabel(QStringLiteral("Dt. Entrada"), this), 0, 0);
    grade->addWidget(EdVencimento, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Dt. Retorno"), this), 0, 2);
    grade->addWidget(Edit2, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Categoria"), this), 1, 0);
    grade->addWidget(ComboBox1, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), this), 2, 0);
    grade->addLayout(linhaCliente, 2, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Telefone"), this), 3, 0);
    grade->addWidget(Edit3, 3, 1);
    grade->addWidget(new QLabel(QStringLiteral("E-mail"), this), 3, 2);
    grade->addWidget(Edit4, 3, 3);
    grade->addWidget(new QLabel(QStringLiteral("Título"), this), 4, 0);
    grade->addWidget(Edit1, 4, 1, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layout->addLayout(grade);

    PageControl1 = new QTabWidget(this);
    // "Histórico"
    Memo1 = new QPlainTextEdit(PageControl1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    PageControl1->addTab(Memo1, QStringLiteral("Histórico"));
    // "Carta"
    auto *carta = new QWidget(PageControl1);
    auto *cartaLayout = new QVBoxLayout(carta);
    auto *cartaCampos = new QFormLayout;
    cbModelos = new QComboBox(carta);
    cbModelos->setObjectName(QStringLiteral("cbModelos"));
    Edit5 = new QLineEdit(carta);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setMaxLength(300);
    cartaCampos->addRow(QStringLiteral("Modelo de carta"), cbModelos);
    cartaCampos->addRow(QStringLiteral("Título"), Edit5);
    cartaLayout->addLayout(cartaCampos);
    Memo2 = new QPlainTextEdit(carta);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    cartaLayout->addWidget(Memo2, 1);
    auto *cartaBotoes = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral("Frente e verso"), carta);
    CheckBox2->setChecked(true);
    Button5 = new QPushButton(QStringLiteral("&Configurar e-mail"), carta);
    Button6 = new QPushButton(QStringLiteral("&Enviar por e-mail"), carta);
    Button1 = new QPushButton(QStringLiteral("&Imprimir"), carta);
    cartaBotoes->addWidget(CheckBox2);
    cartaBotoes->addStretch();
    for (QPushButton *b : {Button5, Button6, Button1}) {
        b->setAutoDefault(false);
        cartaBotoes->addWidget(b);
    }
    cartaLayout->addLayout(cartaBotoes);
    PageControl1->addTab(carta, QStringLiteral("Carta"));
    // "Marcadores"
    auto *marcadores = new QWidget(PageControl1);
    auto *marcadoresLayout = new QVBoxLayout(marcadores);
    marcadoresLayout->addWidget(
        new QLabel(QStringLiteral("Crie seus marcadores para agrupar, filtrar e obter estatísticas"), marcadores));
    ListViewTags = new QTreeWidget(marcadores);
    ListViewTags->setObjectName(QStringLiteral("ListViewTags"));
    ListViewTags->setToolTip(QStringLiteral("Selecione p/ Excluir ou Duplo click para alterar a data. "));
    ListViewTags->setRootIsDecorated(false);
    ListViewTags->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewTags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewTags->setHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Nome"), QStringLiteral("Grupo"),
                                   QStringLiteral("Data")});
    marcadoresLayout->addWidget(ListViewTags, 1);
    pnNotificar = new QWidget(marcadores);
    pnNotificar->setObjectName(QStringLiteral("pnNotificar"));
    pnNotificar->setAutoFillBackground(true);
    QPalette branco = pnNotificar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnNotificar->setPalette(branco);
    auto *aviso = new QVBoxLayout(pnNotificar);
    aviso->addWidget(new QLabel(QStringLiteral("<b>Nenhum marcador selecionado</b>"), pnNotificar));
    aviso->addWidget(new QLabel(QStringLiteral("Para adicionar marcadores clique em incluir"), pnNotificar));
    marcadoresLayout->addWidget(pnNotificar);
    auto *marcadoresBotoes = new QHBoxLayout;
    Button7 = new QPushButton(QStringLiteral("&Inserir"), marcadores);
    Button8 = new QPushButton(QStringLiteral("&Excluir"), marcadores);
    for (QPushButton *b : {Button7, Button8}) {
        b->setAutoDefault(false);
        marcadoresBotoes->addWidget(b);
    }
    marcadoresBotoes->addStretch();
    marcadoresLayout->addLayout(marcadoresBotoes);
    PageControl1->addTab(marcadores, QStringLiteral("Marcadores"));
    PageControl1->setCurrentIndex(2);
    layout->addWidget(PageControl1, 1);

    auto *rodape = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Após salvar, cadastrar outro"), this);
    Button2 = new QPushButton(QStringLiteral("&Salvar"), this);
    Button3 = new QPushButton(QStringLiteral("&Desativar"), this);
    Button4 = new QPushButton(QStringLiteral("&Cancelar"), this);
    rodape->addWidget(CheckBox1);
    rodape->addStretch();
    for (QPushButton *b : {Button2, Button3, Button4}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    layout->addLayout(rodape);

    connect(Button2, &QPushButton::clicked, this, &TFormCadOcorrencia::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormCadOcorrencia::Button3Click);
    connect(Button4, &QPushButton::clicked, this, [this] { done(Cancelado); });
    connect(Button1, &QPushButton::clicked, this, &TFormCadOcorrencia::Button1Click);
    connect(Button5, &QPushButton::clicked, this, [] { EmailCartas::abrirConfiguracao(); });
    connect(Button6, &QPushButton::clicked, this, &TFormCadOcorrencia::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFormCadOcorrencia::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TFormCadOcorrencia::Button8Click);
    connect(ListViewTags, &QTreeWidget::itemDoubleClicked, this, &TFormCadOcorrencia::ListViewTagsDblClick);
    connect(cbModelos, &QComboBox::activated, this, &TFormCadOcorrencia::cbModelosChange);
    connect(SpeedButton4, &QToolButton::clicked, this, [this] {
        const QString id = EscolhaCliente::escolher(this);
        if (!id.isEmpty())
            mostrarCliente(OcorrenciasDados::cliente(id));
    });

    resize(640, 560);
    constantes::posicionarJanela(this);
    carregarModelos();
    carregarCategorias();
    atualizarAviso();
}

// Preparing --------------------------------------------------------------------

void TFormCadOcorrencia::carregarModelos()
{
    m_modelos = OcorrenciasDados::modelos();
    cbModelos->clear();
    for (const ModeloOcorrencia &m : std::as_const(m_modelos))
        cbModelos->addItem(m.titulo);
    cbModelos->addItem(AdicionarModelo);
    cbModelos->setCurrentIndex(-1);
}

void TFormCadOcorrencia::carregarCategorias()
{
    TSacado sacado;
    sacado.listarTiposOcorrencia();
    for (; !sacado.Eof(); sacado.Next())
        ComboBox1->addItem(sacado.AsString(QStringLiteral("ST_DESCRICAO_TOCO")),
                           sacado.AsInteger(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO")));
    ComboBox1->setCurrentIndex(-1);
}

void TFormCadOcorrencia::novaOcorrencia()
{
    m_emEdicao = false;
    Button3->setEnabled(false);
    EdVencimento->setData(Clock::today());
    ComboBox1->setCurrentIndex(-1);
    cbModelos->setCurrentIndex(-1);
    m_cliente = {};
    EdSacado->clear();
    Edit1->clear();
    Memo1->clear();
    Memo2->clear();
    atualizarAviso();
}

void TFormCadOcorrencia::editarOcorrencia(const QString &id)
{
    m_emEdicao = true;
    CheckBox1->hide();
    Button3->setEnabled(true);
    m_idOcorrencia = id;

    TSacado sacado;
    sacado.carregarOcorrencia(KxUteis::ToInt(id));
    ComboBox1->setCurrentIndex(ComboBox1->findData(sacado.AsInteger(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"))));
    m_cliente = OcorrenciasDados::cliente(sacado.AsString(QStringLiteral("ID_CLIENTE_SAC")));
    EdSacado->setText(sacado.AsString(QStringLiteral("ST_NOME_SAC")));
    Edit1->setText(sacado.AsString(QStringLiteral("ST_TITULO_UOC")));
    Memo1->setPlainText(OcorrenciasDados::textoLido(sacado.AsString(QStringLiteral("TX_TEXTO_UOC"))));
    Memo2->setPlainText(OcorrenciasDados::textoLido(sacado.AsString(QStringLiteral("TX_CARTA_UOC"))));
    Edit3->setText(sacado.AsString(QStringLiteral("ST_TELEFONE_SAC")));
    Edit4->setText(sacado.AsString(QStringLiteral("ST_EMAIL_SAC")));
    Edit5->setText(sacado.AsString(QStringLiteral("ST_TITULOCARTA_OCO")));
    // The stored position; one past the models (or below 0) selects nothing.
    const int modelo = sacado.AsInteger(QStringLiteral("ID_MODELO_MOD"));
    cbModelos->setCurrentIndex(modelo >= 0 && modelo < m_modelos.size() ? modelo : -1);
    const QDate zero(1899, 12, 30);
    const QDate entrada = sacado.AsDateTime(QStringLiteral("DT_OCORRENCIA_OCO")).date();
    const QDate retorno = sacado.AsDateTime(QStringLiteral("DT_RETORNO_OCO")).date();
    EdVencimento->setData(entrada == zero ? QDate() : entrada);
    Edit2->setData(retorno == zero ? QDate() : retorno);

    // The customer of an entry does not change.
    somenteLeitura(EdSacado);
    EdSacado->removeEventFilter(this);
    SpeedButton4->setEnabled(false);
    carregarMarcadoresOcorrencia();
}

void TFormCadOcorrencia::carregarMarcadoresOcorrencia()
{
    if (m_idOcorrencia.isEmpty())
        return;
    ListViewTags->clear();
    for (const MarcadorOcorrencia &m : OcorrenciasDados::marcadores(m_idOcorrencia))
        new QTreeWidgetItem(ListViewTags, {m.id, m.nome, m.grupo, m.entrada.toString(QStringLiteral("dd/MM/yyyy"))});
    atualizarAviso();
}

void TFormCadOcorrencia::atualizarAviso()
{
    pnNotificar->setVisible(ListViewTags->topLevelItemCount() == 0);
}

// Customer box -----------------------------------------------------------------

void TFormCadOcorrencia::mostrarCliente(const ClienteOcorrencia &cliente)
{
    m_cliente = cliente;
    EdSacado->setText(cliente.nome);
    Edit3->setText(cliente.telefone);
    Edit4->setText(cliente.email);
}

void TFormCadOcorrencia::buscarCodigo()
{
    const ClienteOcorrencia achado = OcorrenciasDados::clientePorCodigo(EdSacado->text(), Clock::today());
    if (!achado.id.isEmpty())
        mostrarCliente(achado);
    else
        EdSacado->setText(m_cliente.nome);
}

bool TFormCadOcorrencia::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != EdSacado)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (!EdSacado->text().isEmpty())
                buscarCodigo();
            return true;
        }
        if (tecla->text().isEmpty())
            return false; // arrows, shift, ...
        if (!m_cliente.id.isEmpty()) {
            m_cliente = {};
            EdSacado->clear();
        }
        const QChar c = tecla->text().at(0);
        if (!c.isDigit() && tecla->key() != Qt::Key_Backspace) {
            Dialogs::information(SoCodigo);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        m_cliente = {};
        EdSacado->clear();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        EdSacado->setText(m_cliente.nome);
        return false;
    default:
        return false;
    }
}

// Letter models ----------------------------------------------------------------

void TFormCadOcorrencia::cbModelosChange(int indice)
{
    if (indice < 0)
        return;
    if (indice < m_modelos.size()) {
        Memo2->setPlainText(m_modelos.at(indice).carta);
        return;
    }
    const qsizetype antes = m_modelos.size();
    if (gerenciarModelos)
        gerenciarModelos();
    carregarModelos();
    if (m_modelos.size() > antes) {
        cbModelos->setCurrentIndex(int(m_modelos.size()) - 1);
        Memo2->setPlainText(m_modelos.last().carta);
    }
}

// Saving -----------------------------------------------------------------------

bool TFormCadOcorrencia::validarCampos()
{
    auto falha = [](QWidget *campo, const QString &texto) {
        Dialogs::information(texto);
        campo->setFocus();
        return false;
    };
    if (!EdVencimento->data().isValid())
        return falha(EdVencimento, QStringLiteral("Preencha o campo \"Dt. Entrada\" corretamente."));
    if (!Edit2->text().trimmed().isEmpty() && !Edit2->data().isValid())
        return falha(Edit2, QStringLiteral("Preencha o campo \"Dt. Retorno\" corretamente."));
    if (m_cliente.id.isEmpty())
        return falha(EdSacado, QStringLiteral("Selecione um cliente."));
    if (Edit1->text().isEmpty())
        return falha(Edit1, QStringLiteral("Preencha o campo \"Título\"."));
    if (ComboBox1->currentIndex() < 0)
        return falha(ComboBox1, QStringLiteral("Selecione uma categoria."));
    return true;
}

void TFormCadOcorrencia::Button2Click()
{
    if (!validarCampos())
        return;
    TSacado sacado;
    QStringList resultado;
    const bool gravou = ResultadoJanela::executar([&] {
        TKxParams p = sacado.gravarOcorrenciaGp(m_usuario);
        p.SetParam(QStringLiteral("ID_OCORRENCIA_OCO"), m_emEdicao ? m_idOcorrencia : QStringLiteral("-1"));
        p.SetParam(QStringLiteral("ID_CLIENTE_SAC"), m_cliente.id);
        p.SetParam(QStringLiteral("ST_USUARIO_USR"), m_usuario ? m_usuario->usuario() : QString());
        p.SetParam(QStringLiteral("DT_OCORRENCIA_OCO"), EdVencimento->data().toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), ComboBox1->currentData().toString());
        p.SetParam(QStringLiteral("ST_TITULO_UOC"), Edit1->text());
        p.SetParam(QStringLiteral("TX_TEXTO_UOC"), OcorrenciasDados::textoGravado(Memo1->toPlainText()));
        p.SetParam(QStringLiteral("TX_CARTA_UOC"), OcorrenciasDados::textoGravado(Memo2->toPlainText()));
        p.SetParam(QStringLiteral("ID_MODELO_MOD"),
                   QString::number(cbModelos->currentIndex() < m_modelos.size() ? cbModelos->currentIndex() : -1));
        p.SetParam(QStringLiteral("DT_RETORNO_OCO"),
                   Edit2->data().isValid() ? Edit2->data().toString(QStringLiteral("dd/MM/yyyy")) : QString());
        p.SetParam(QStringLiteral("ST_TITULOCARTA_OCO"), Edit5->text());
        p.SetParam(QStringLiteral("FL_INATIVO_OCO"), QStringLiteral("0"));
        resultado = sacado.gravarOcorrencia(p.CheckParams());
        return resultado;
    });
    if (!gravou)
        return;

    // A new occurrence's markers go to the id its own insert got.
    const QString id = m_emEdicao ? m_idOcorrencia : Principal::valorDaLista(QStringLiteral("id_retorno"), resultado);
    if (m_emEdicao)
        OcorrenciasDados::limparMarcadores(m_idOcorrencia);
    for (int i = 0; i < ListViewTags->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewTags->topLevelItem(i);
        sacado.adicionarTagOcorrencia(id, item->text(0), QDate::fromString(item->text(3), QStringLiteral("dd/MM/yyyy")));
    }
    if (m_emEdicao || !CheckBox1->isChecked())
        done(Salvo);
    else
        novaOcorrencia();
}

void TFormCadOcorrencia::Button3Click()
{
    if (!Dialogs::confirm(QStringLiteral("Deseja desativar a ocorrência?"), Caption))
        return;
    TSacado sacado;
    const bool ok = ResultadoJanela::executar(
        [&] {
            TKxParams p = sacado.desativarOcorrenciaGp(m_usuario);
            p.SetParam(QStringLiteral("ID_OCORRENCIA_OCO"), m_idOcorrencia);
            p.SetParam(QStringLiteral("CLIENTE"), m_cliente.id);
            p.SetParam(QStringLiteral("TITULO"), Edit1->text());
            return sacado.desativarOcorrencia(p.CheckParams());
        },
        ResultadoJanela::Caixa::Erro);
    if (ok)
        done(Desativado);
}

// Letter -----------------------------------------------------------------------

QStringList TFormCadOcorrencia::listarVariaveis(const QString &texto)
{
    QStringList nomes;
    qsizetype de = texto.indexOf(QLatin1Char('%'));
    while (de >= 0) {
        const qsizetype ate = texto.indexOf(QLatin1Char('%'), de + 1);
        if (ate < 0)
            break;
        nomes << texto.mid(de + 1, ate - de - 1);
        de = texto.indexOf(QLatin1Char('%'), ate + 1);
    }
    return nomes;
}

bool TFormCadOcorrencia::variavelAutomatica(const QString &nome)
{
    static const QStringList automaticas{QStringLiteral("DESTINATARIO"), QStringLiteral("CEDENTE"),
                                         QStringLiteral("UNIDADE"),      QStringLiteral("CONTATO"),
                                         QStringLiteral("CEP"),          QStringLiteral("TELEFONE")};
    return automaticas.contains(nome.toUpper());
}

void TFormCadOcorrencia::Button1Click()
{
    try {
        kxxml::Nova(4, 1, Paths::resolve(QStringLiteral("logo.png")));
        try {
            kxxml::SetGlobalVar(QStringLiteral("carta0"), Memo2->toPlainText());
            kxxml::SetGlobalVar(QStringLiteral("fonte_fixa"), QStringLiteral("1"));
            kxxml::SetGlobalVar(QStringLiteral("remetente"), Principal::enderecoEmpresa());
            kxxml::SetGlobalVar(QStringLiteral("titulo"), Edit5->text());
            kxxml::SetGlobalVar(QStringLiteral("subtitulo"), hojePorExtenso());
            kxxml::SetGlobalVar(QStringLiteral("frenteeverso"), CheckBox2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            const ClienteOcorrencia c = OcorrenciasDados::cliente(m_cliente.id);
            const QString empresa = OcorrenciasDados::nomeReferenciaEmpresa();
            kxxml::SetVar(QStringLiteral("destinatario"), c.blocoDestinatario());
            kxxml::SetVar(QStringLiteral("condominio"), empresa);
            kxxml::SetVar(QStringLiteral("cedente"), empresa);
            kxxml::SetVar(QStringLiteral("unidade"), c.cgc);
            kxxml::SetVar(QStringLiteral("contato"), c.nome);
            kxxml::SetVar(QStringLiteral("cep"), c.cep);
            kxxml::SetVar(QStringLiteral("carta_modelo"), QStringLiteral("carta0"));
            kxxml::SetVar(QStringLiteral("telefone"), c.telefone);
            for (const QString &nome : listarVariaveis(Memo2->toPlainText())) {
                if (variavelAutomatica(nome))
                    continue;
                const auto resposta = Dialogs::instance().input(
                    Caption, QStringLiteral("Digite um valor para %") + nome + QStringLiteral("%:"), QString());
                kxxml::SetVar(nome, resposta.value_or(QString()));
            }
            kxxml::Adicionar();
            kxxml::Visualizar();
        } catch (...) {
            kxxml::Fim();
        }
    } catch (...) {
        // the letter is not printed; nothing is reported
    }
}

void TFormCadOcorrencia::Button6Click()
{
    // The customer as registered now: the address the window shows was read when
    // the customer was chosen, and may have been corrected or cleared since.
    ClienteOcorrencia c;
    try {
        c = OcorrenciasDados::cliente(m_cliente.id);
    } catch (const std::exception &) {
        // read as without an address
    }
    if (!EmailCartas::temEndereco(c.email)) {
        Dialogs::error(QStringLiteral("Não existe um e-mail cadastrado para este cliente."));
        return;
    }
    try {
        const QString empresa = OcorrenciasDados::nomeReferenciaEmpresa();
        QString texto = Memo2->toPlainText();
        const QList<QPair<QString, QString>> trocas{
            {QStringLiteral("%destinatario%"), c.blocoDestinatario()}, {QStringLiteral("%condominio%"), empresa},
            {QStringLiteral("%cedente%"), empresa},   {QStringLiteral("%unidade%"), c.cgc},
            {QStringLiteral("%contato%"), c.nome},    {QStringLiteral("%cep%"), c.cep},
            {QStringLiteral("%telefone%"), c.telefone}};
        for (const auto &[de, para] : trocas)
            texto.replace(de, para, Qt::CaseInsensitive);
        for (const QString &nome : listarVariaveis(Memo2->toPlainText())) {
            if (variavelAutomatica(nome))
                continue;
            const auto resposta = Dialogs::instance().input(
                QString(), QStringLiteral("Digite um valor para %") + nome + QStringLiteral("%:"), QString());
            texto.replace(QLatin1Char('%') + nome + QLatin1Char('%'), resposta.value_or(QString()));
        }
        if (!EmailCartas::enfileirar({c.nome, c.email, Edit5->text(), QString(), texto, Principal::enderecoEmpresa()})) {
            Dialogs::error(QStringLiteral("Não foi possível adicionar o e-mail na fila de envio."));
            return;
        }
    } catch (const std::exception &e) {
        Dialogs::error(QStringLiteral("Não foi possível adicionar o e-mail na fila de envio: ") + QString::fromUtf8(e.what()));
        return;
    }
    EmailCartas::executarEnvio();
    Dialogs::information(QStringLiteral("E-mail foi adicionado na fila de envio."));
}

// Markers ----------------------------------------------------------------------

bool TFormCadOcorrencia::marcadorIncluido(const QString &id) const
{
    for (int i = 0; i < ListViewTags->topLevelItemCount(); ++i)
        if (ListViewTags->topLevelItem(i)->text(0) == id)
            return true;
    return false;
}

void TFormCadOcorrencia::incluirMarcador(const Marcador &marcador, const QDate &data)
{
    new QTreeWidgetItem(ListViewTags,
                        {marcador.id, marcador.nome, marcador.grupo, data.toString(QStringLiteral("dd/MM/yyyy"))});
}

void TFormCadOcorrencia::Button7Click()
{
    TFormMarcadores marcadores(this, m_usuario);
    marcadores.selecionarPara(this);
    marcadores.exec();
    ListViewTags->clearSelection();
    atualizarAviso();
}

void TFormCadOcorrencia::Button8Click()
{
    QTreeWidgetItem *item = ListViewTags->currentItem();
    if (!item || !item->isSelected()) {
        Dialogs::error(QStringLiteral("Nenhum marcador selecionado."));
    } else if (Dialogs::instance().message(Caption, QStringLiteral("Deseja Excluir?"), Dialogs::Icon::Question,
                                           Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok)
               == Dialogs::Ok) {
        delete item;
    }
    ListViewTags->clearSelection();
    atualizarAviso();
}

void TFormCadOcorrencia::ListViewTagsDblClick()
{
    const QList<QTreeWidgetItem *> selecionados = ListViewTags->selectedItems();
    if (selecionados.isEmpty())
        return;
    const auto escolhida = Dialogs::instance().date(QStringLiteral("Selecione a Data"), Clock::today());
    const QDate data = escolhida.value_or(Clock::today());
    for (QTreeWidgetItem *item : selecionados)
        item->setText(3, data.toString(QStringLiteral("dd/MM/yyyy")));
}
