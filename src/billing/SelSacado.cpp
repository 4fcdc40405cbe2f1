#include "SelSacado.h"

#include "BuscaSacados.h"
#include "CadSacado.h"
#include "ClientesDados.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxUteis.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "Win1252.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<TFormSelSacado> pickerAberto;
QStringList *buscasRecentes = nullptr;

const char *const CamposBusca[] = {"ID_SACADO_SAC",   "ST_SINCRO_SAC",      "ST_NOME_SAC",   "ST_NOMEREF_SAC",
                                   "ST_CGC_SAC",      "ST_EMAIL_SAC",       "ST_TELEFONE_SAC", "ST_ENDERECO_SAC",
                                   "ST_COMPLEMENTO_SAC", "ST_CIDADE_SAC",   "ST_ESTADO_SAC", "ST_CEP_SAC"};

enum { ColCod, ColNome, ColFantasia, ColCnpj, ColEmail, ColTelefone, ColEndereco, ColComplemento, ColCidade,
       ColEstado, ColCep, ColDiaVenc, ColStatus };

qint64 agora()
{
    return QDateTime::currentMSecsSinceEpoch();
}


} // namespace

TFormSelSacado::TFormSelSacado(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setObjectName(QStringLiteral("FormSelSacado"));
    setWindowTitle(QStringLiteral("Selecionar cliente"));
    pickerAberto = this;
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *clientes = menu->addMenu(QStringLiteral("Clientes"));
    Novo = clientes->addAction(QStringLiteral("Novo"));
    Editarselecionado = clientes->addAction(QStringLiteral("Editar selecionado"));
    clientes->addAction(QStringLiteral("Excluir selecionado"))->setEnabled(false);
    layout->setMenuBar(menu);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Buscar"), this));
    EDSacado = new QComboBox(this);
    EDSacado->setObjectName(QStringLiteral("EDSacado"));
    EDSacado->setEditable(true);
    EDSacado->setInsertPolicy(QComboBox::NoInsert);
    EDSacado->setMinimumWidth(220);
    if (buscasRecentes)
        EDSacado->addItems(*buscasRecentes);
    EDSacado->setCurrentIndex(-1);
    EDSacado->lineEdit()->installEventFilter(this);
    busca->addWidget(EDSacado, 1);
    busca->addWidget(new QLabel(QStringLiteral("Em"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("1. Todos os campos"), QStringLiteral("2. Código interno"),
                         QStringLiteral("3. Identificação"), QStringLiteral("4. Nome"), QStringLiteral("5. Fantasia"),
                         QStringLiteral("6. CPF/CNPJ"), QStringLiteral("7. E-Mail"), QStringLiteral("8. Telefone"),
                         QStringLiteral("9. Endereço"), QStringLiteral("10. Complemento"), QStringLiteral("11. Cidade"),
                         QStringLiteral("12. Estado"), QStringLiteral("13. CEP")});
    busca->addWidget(ComboBox1);
    BtPesquisar = new QPushButton(QStringLiteral("&Ok"), this);
    BtPesquisar->setAutoDefault(false);
    busca->addWidget(BtPesquisar);
    layout->addLayout(busca);

    auto *filtros = new QHBoxLayout;
    CbGrupos = new QComboBox(this);
    CbGrupos->setObjectName(QStringLiteral("CbGrupos"));
    CbGrupos->addItem(QStringLiteral("Mostrar todos os grupos"));
    const ClientesDados::Grupos grupos = ClientesDados::carregarGrupos();
    m_grupos = grupos.linhas;
    CbGrupos->addItems(grupos.nomes);
    filtros->addWidget(CbGrupos, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("<"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral(">"));
    EdFiltro = new QLineEdit(QStringLiteral("200"), this);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));
    EdFiltro->setToolTip(QStringLiteral("Filtro de limite, mostrar de X em X cobranças"));
    EdFiltro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdFiltro));
    EdFiltro->setMaximumWidth(60);
    filtros->addWidget(SpeedButton1);
    filtros->addWidget(EdFiltro);
    filtros->addWidget(SpeedButton2);
    layout->addLayout(filtros);

    ListViewSacados = new QTreeWidget(this);
    ListViewSacados->setObjectName(QStringLiteral("ListViewSacados"));
    ListViewSacados->setRootIsDecorated(false);
    ListViewSacados->setUniformRowHeights(true);
    ListViewSacados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSacados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewSacados->setHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Nome"), QStringLiteral("Fantasia"),
                                      QStringLiteral("CNPJ/CPF"), QStringLiteral("E-mail"), QStringLiteral("Telefone"),
                                      QStringLiteral("Endereço"), QStringLiteral("Complemento"), QStringLiteral("Cidade"),
                                      QStringLiteral("Estado"), QStringLiteral("CEP"), QStringLiteral("DiaVenc"),
                                      QStringLiteral("Status")});
    const int larguras[] = {50, 200, 120, 110, 150, 90, 180, 100, 100, 50, 70, 0, 0};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        ListViewSacados->setColumnWidth(i, larguras[i]);
    ListViewSacados->setColumnHidden(ColDiaVenc, true);
    ListViewSacados->setColumnHidden(ColStatus, true);
    layout->addWidget(ListViewSacados, 1);

    Panel2 = new QLabel(QStringLiteral("<b>Nenhum cliente carregado.</b><br>Provaveis motivos:<br>"
                                       "&nbsp;&nbsp;1) Você não pesquisou nenhum cliente.<br>"
                                       "&nbsp;&nbsp;2) Você não cadastrou nenhum cliente, para isso clique em Novo."),
                        this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    layout->addWidget(Panel2);

    auto *botoes = new QHBoxLayout;
    BTTodos = new QPushButton(QStringLiteral("&Mostrar todos"), this);
    BTTodos->setStyleSheet(QStringLiteral("color: red"));
    BTTodos->setAutoDefault(false);
    chMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos os clientes"), this);
    chMarcarTodos->setVisible(false);
    ChInativos = new QCheckBox(QStringLiteral("Mostrar inativos"), this);
    ChInativos->setVisible(false);
    Button2 = new QPushButton(QStringLiteral("&Selecionar"), this);
    Button2->setAutoDefault(false);
    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BTFechar->setAutoDefault(false);
    botoes->addWidget(BTTodos);
    botoes->addWidget(chMarcarTodos);
    botoes->addWidget(ChInativos);
    botoes->addStretch();
    botoes->addWidget(Button2);
    botoes->addWidget(BTFechar);
    layout->addLayout(botoes);

    TimerPesquisa = new QTimer(this);
    TimerPesquisa->setInterval(100);
    connect(TimerPesquisa, &QTimer::timeout, this, &TFormSelSacado::TimerPesquisaTimer);

    connect(BtPesquisar, &QPushButton::clicked, this, [this] { pesquisarSacados(false); });
    connect(EDSacado, &QComboBox::activated, this, [this] {
        if (EDSacado->currentText() != textoInicial)
            pesquisarSacados(false);
    });
    connect(ComboBox1, &QComboBox::activated, this, [this] { pesquisarSacados(false); });
    connect(CbGrupos, &QComboBox::activated, this,
            [this] { pesquisarSacados(EDSacado->currentText().isEmpty()); });
    connect(ChInativos, &QCheckBox::clicked, this, [this] { pesquisarSacados(false); });
    connect(BTTodos, &QPushButton::clicked, this, [this] {
        CbGrupos->setCurrentIndex(0);
        pesquisarSacados(true);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (pagina > 0) {
            --pagina;
            pesquisarSacados(false);
        }
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        ++pagina;
        pesquisarSacados(false);
    });
    connect(EdFiltro, &QLineEdit::returnPressed, this, [this] {
        pagina = 0;
        pesquisarSacados(false);
    });
    connect(ListViewSacados, &QTreeWidget::itemDoubleClicked, this, [this] { escolherLinha(); });
    connect(chMarcarTodos, &QCheckBox::clicked, this, [this](bool marcado) { marcarTodos(marcado); });
    connect(Button2, &QPushButton::clicked, this, &TFormSelSacado::Button2Click);
    connect(BTFechar, &QPushButton::clicked, this, &TFormSelSacado::BTFecharClick);
    connect(Novo, &QAction::triggered, this, [this] { abrirEditor(true); });
    connect(Editarselecionado, &QAction::triggered, this, [this] { abrirEditor(false); });
    resize(900, 480);
}

TFormSelSacado::~TFormSelSacado() = default;

TFormSelSacado *TFormSelSacado::aberto()
{
    return pickerAberto.data();
}

void TFormSelSacado::definirListaBuscas(QStringList *lista)
{
    buscasRecentes = lista;
}

bool TFormSelSacado::selecionarSacado(TFormGeral &destino, QWidget *pai, const QString &textoInicial,
                                      bool mostrarInativos)
{
    TFormSelSacado picker(pai);
    picker.destinoSacado = &destino;
    picker.textoInicial = textoInicial;
    picker.ChInativos->setVisible(mostrarInativos);
    return picker.exec() == QDialog::Accepted;
}

QString TFormSelSacado::selecionarSacados(QWidget *pai, const QString &marcados)
{
    TFormSelSacado picker(pai);
    picker.definirMultiplaSelecao(true);
    if (!marcados.trimmed().isEmpty())
        picker.marcarSacados(marcados);
    picker.exec();
    return picker.idsMarcados;
}

bool TFormSelSacado::buscarSacadoPorCodigo(const QString &codigo, TFormGeral &destino)
{
    TSacado sacados;
    QString id;
    try {
        if (!sacados.buscarSacadoPorCodigo(codigo, id))
            return false;
        sacados.OpenSql(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC=") + SqlTexto::literal(id));
    } catch (const KxError &) {
        return false;
    }
    if (sacados.Eof())
        return false;
    destino.idSacado = id;
    destino.textoSacado = sacados.AsString(QStringLiteral("ST_NOME_SAC"));
    destino.texto4 = sacados.AsString(QStringLiteral("ST_TELEFONE_SAC"));
    destino.texto5 = sacados.AsString(QStringLiteral("ST_EMAIL_SAC"));
    destino.texto7 = sacados.AsString(QStringLiteral("ST_DIAVENCIMENTO_SAC"));
    return true;
}

void TFormSelSacado::definirMultiplaSelecao(bool multipla)
{
    multiplaSelecao = multipla;
    chMarcarTodos->setVisible(multipla);
}

QString TFormSelSacado::grupoEscolhido() const
{
    const int i = CbGrupos->currentIndex();
    return i >= 1 ? m_grupos.value(i - 1) : QString();
}

void TFormSelSacado::pesquisarSacados(bool mostrarTodos)
{
    const int campo = ComboBox1->currentIndex();
    const QString texto = EDSacado->currentText();
    if (texto.isEmpty() && !mostrarTodos && campo != 1)
        mostrarTodos = true;
    textoInicial = texto;
    ListViewSacados->clear();

    bool excedeu = false;
    const int tamanho = ClientesDados::tamanhoPagina(EdFiltro->text(), &excedeu);
    if (excedeu) {
        Dialogs::information(ClientesDados::AvisoTamanho);
        EdFiltro->setText(QStringLiteral("10000"));
    }
    QString padrao = mostrarTodos ? QStringLiteral("%%") : QLatin1Char('%') + texto.toUpper() + QLatin1Char('%');
    if (campo == 1)
        padrao.remove(QLatin1Char('%'));

    int grupo = 0;
    QString codigoGrupo;
    if (const QString linha = grupoEscolhido(); !linha.isEmpty()) {
        grupo = linha.section(QLatin1Char('='), 0, 0).trimmed().toInt();
        codigoGrupo = linha.section(QLatin1Char('='), 1);
    }
    bool numero = false;
    texto.trimmed().toLongLong(&numero);
    const QDate hoje = Clock::today();
    try {
        // no customer holds what the database's character set cannot
        if (!Win1252::canEncode(texto))
            throw KxError(QString());
        TSacado sacados;
        sacados.ClearFilter();
        if (campo >= 1 && campo <= 12) {
            QString condicao = QLatin1Char('(') + BuscaSacados::campo(QLatin1String(CamposBusca[campo - 1]), padrao)
                               + QLatin1Char(')');
            if (!ChInativos->isChecked())
                condicao += QStringLiteral(" and (DT_DESATIVACAO_SAC >=")
                            + SqlTexto::literal(KxUteis::SqlDate(hoje))
                            + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)");
            sacados.AddFilter(condicao);
        }
        sacados.buscarSacados(campo, tamanho, pagina, grupo, padrao, numero, codigoGrupo, ChInativos->isChecked());
        QList<QTreeWidgetItem *> itens;
        for (; !sacados.Eof(); sacados.Next()) {
            auto v = [&](const char *c) { return sacados.AsString(QLatin1String(c)); };
            QString endereco = v("ST_ENDERECO_SAC");
            if (!v("ST_NUMERO_SAC").isEmpty())
                endereco += QStringLiteral(", ") + v("ST_NUMERO_SAC");
            const bool inativo = ClientesDados::inativoEm(v("DT_DESATIVACAO_SAC"), hoje);
            auto *item = new QTreeWidgetItem(QStringList{
                v("ID_SACADO_SAC"), v("ST_NOME_SAC"), v("ST_NOMEREF_SAC"), v("ST_CGC_SAC"), v("ST_EMAIL_SAC"),
                v("ST_TELEFONE_SAC"), endereco, v("ST_COMPLEMENTO_SAC"), v("ST_CIDADE_SAC"), v("ST_ESTADO_SAC"),
                v("ST_CEP_SAC"), v("ST_DIAVENCIMENTO_SAC"),
                inativo ? QStringLiteral("Inativo") : QStringLiteral("Ativo")});
            if (multiplaSelecao)
                item->setCheckState(ColCod, Qt::Unchecked);
            if (inativo)
                for (int c = 0; c <= ColStatus; ++c)
                    item->setForeground(c, QColor(128, 128, 128));
            itens << item;
        }
        ListViewSacados->addTopLevelItems(itens);
    } catch (const KxError &) {
        // a failed query leaves the list empty
    }
    if (!multiplaSelecao && ListViewSacados->topLevelItemCount() > 0)
        ListViewSacados->setCurrentItem(ListViewSacados->topLevelItem(0));
    Panel2->setVisible(ListViewSacados->topLevelItemCount() == 0);
    if (!mostrarTodos && !texto.isEmpty() && EDSacado->findText(texto) < 0) {
        EDSacado->addItem(texto);
        EDSacado->setCurrentText(texto);
    }
}

QString TFormSelSacado::listarIdsMarcados()
{
    QStringList ids;
    for (int i = 0; i < ListViewSacados->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewSacados->topLevelItem(i);
        if (item->checkState(ColCod) == Qt::Checked)
            ids << item->text(ColCod).trimmed();
    }
    if (ids.isEmpty() && ListViewSacados->currentItem() && ListViewSacados->currentItem()->isSelected())
        ids << ListViewSacados->currentItem()->text(ColCod);
    idsMarcados = ids.join(QLatin1Char(','));
    return idsMarcados;
}

void TFormSelSacado::marcarSacados(const QString &ids)
{
    pesquisarSacados(false);
    m_marcasCarregadas = true;
    const QStringList lista = ids.split(QLatin1Char(','));
    for (int i = 0; i < ListViewSacados->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewSacados->topLevelItem(i);
        item->setCheckState(ColCod, lista.contains(item->text(ColCod)) ? Qt::Checked : Qt::Unchecked);
    }
    if (ids.trimmed().isEmpty() || lista.size() == ListViewSacados->topLevelItemCount() + 1) {
        chMarcarTodos->setChecked(true);
        marcarTodos(true);
    }
}

void TFormSelSacado::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListViewSacados->topLevelItemCount(); ++i)
        ListViewSacados->topLevelItem(i)->setCheckState(ColCod, marcar ? Qt::Checked : Qt::Unchecked);
}

void TFormSelSacado::devolverSacado()
{
    QTreeWidgetItem *item = ListViewSacados->currentItem();
    if (!item)
        return;
    if (destinoSacado) {
        destinoSacado->idSacado = item->text(ColCod);
        destinoSacado->textoSacado = item->text(ColNome);
        destinoSacado->texto4 = item->text(ColTelefone);
        destinoSacado->texto5 = item->text(ColEmail);
        destinoSacado->texto7 = item->text(ColDiaVenc);
    }
    devolverBuscas();
    accept();
}

void TFormSelSacado::escolherLinha()
{
    if (multiplaSelecao) {
        if (QTreeWidgetItem *item = ListViewSacados->currentItem())
            item->setCheckState(ColCod, Qt::Checked);
        Button2Click();
        return;
    }
    devolverSacado();
}

void TFormSelSacado::Button2Click()
{
    if (multiplaSelecao) {
        listarIdsMarcados();
        devolverBuscas();
        accept();
        return;
    }
    escolherLinha();
}

void TFormSelSacado::BTFecharClick()
{
    ListViewSacados->clearSelection();
    ListViewSacados->setCurrentItem(nullptr);
    chMarcarTodos->setChecked(false);
    marcarTodos(false);
    idsMarcados.clear();
    devolverBuscas();
    reject();
}

void TFormSelSacado::devolverBuscas()
{
    if (!buscasRecentes)
        return;
    buscasRecentes->clear();
    for (int i = 0; i < EDSacado->count(); ++i)
        *buscasRecentes << EDSacado->itemText(i);
}

void TFormSelSacado::TimerPesquisaTimer()
{
    if (agora() - m_ultimaTecla < 1000)
        return;
    TimerPesquisa->stop();
    pesquisarSacados(false);
}

void TFormSelSacado::abrirEditor(bool novo)
{
    TFormCadSacado editor(this);
    if (novo) {
        editor.novoSacado();
    } else {
        QTreeWidgetItem *item = ListViewSacados->currentItem();
        if (!item)
            return;
        editor.carregarSacado(item->text(ColCod));
    }
    editor.exec();
}

void TFormSelSacado::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!textoInicial.isEmpty()) {
        EDSacado->setCurrentText(textoInicial);
        pesquisarSacados(false);
    } else if (!m_marcasCarregadas) {
        pesquisarSacados(true);
    }
}

void TFormSelSacado::closeEvent(QCloseEvent *evento)
{
    devolverBuscas();
    QDialog::closeEvent(evento);
}

bool TFormSelSacado::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EDSacado->lineEdit() && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            TimerPesquisa->stop();
            escolherLinha();
            return true;
        }
        if (!tecla->text().isEmpty()) {
            if (ComboBox1->currentIndex() == 1 && tecla->key() != Qt::Key_Backspace
                && !tecla->text().at(0).isDigit())
                return true;
            pagina = 0;
            m_ultimaTecla = agora();
            TimerPesquisa->start();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
