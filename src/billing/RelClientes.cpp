#include "RelClientes.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxRelatorio.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "Sacado.h"
#include "SacadoClass.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The report names its field flags after the catalogue's captions.
const char *const FlagsRelatorio[] = {"Com_Código_interno", "Com_Identificação", "Com_Nome", "Com_Fantasia",
                                      "Com_CPF_CNPJ",       "Com_E-Mail",        "Com_Telefone", "Com_Endereço",
                                      nullptr,              nullptr,             "Com_Cidade", nullptr,
                                      "Com_CEP",            "Com_Inscrição",     "Com_Observações", "Com_Contatos",
                                      "Com_Dia_de_vencimento", "Com_Data_de_cadastro", "Com_Data_de_desativação",
                                      "Com_Status"};

QString simNao(bool v)
{
    return v ? QStringLiteral("Sim") : QStringLiteral("Não");
}

} // namespace

void imprimirRelatorioClientes(const QString &codigo, const QString &parametros)
{
    const QString logo = Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")).trimmed().toUpper();
    try {
        TKxRelatorio rel(logo == QLatin1String("1") || logo == QLatin1String("SIM"), QString(), true);
        rel.AddById(codigo, parametros, Clock::today(), globalInfo);
        rel.Visualizar();
    } catch (const std::exception &e) {
        Dialogs::error(QString::fromUtf8(e.what()));
    }
}

TFormRelClientes::TFormRelClientes(const QString &modoJanela, const QString &ids, QWidget *parent)
    : QDialog(parent), modo(modoJanela), idsSacados(ids)
{
    setObjectName(QStringLiteral("FormRelClientes"));
    setWindowTitle(QStringLiteral("Relatório de clientes"));
    const bool relatorio = modo == ModoRelatorio;
    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *marcar = menu->addMenu(QStringLiteral("Marcar"));
    QAction *todos = marcar->addAction(QStringLiteral("Marcar todos"));
    todos->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction *nenhum = marcar->addAction(QStringLiteral("Desmarcar todos"));
    nenhum->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(todos, &QAction::triggered, this, [this] { marcarTodos(true); });
    connect(nenhum, &QAction::triggered, this, [this] { marcarTodos(false); });
    layout->setMenuBar(menu);

    layout->addWidget(new QLabel(QStringLiteral("Marque os campos desejados"), this));
    ListViewCampos = new QTreeWidget(this);
    ListViewCampos->setObjectName(QStringLiteral("ListViewCampos"));
    ListViewCampos->setRootIsDecorated(false);
    ListViewCampos->setHeaderLabels({QStringLiteral("Campos")});
    layout->addWidget(ListViewCampos, 1);

    auto *opcoes = new QFormLayout;
    cbOrdenar = new QComboBox(this);
    cbOrdenar->setObjectName(QStringLiteral("cbOrdenar"));
    opcoes->addRow(QStringLiteral("Ordernar por"), cbOrdenar);
    layout->addLayout(opcoes);
    CheckBox1 = new QCheckBox(QStringLiteral("Cliente com vencimento"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Mostrar campos por linhas"), this);
    CheckBox3 = new QCheckBox(relatorio ? QStringLiteral("Imprimir apenas clientes ativos")
                                        : QStringLiteral("Exportar apenas clientes ativos"),
                              this);
    CheckBox3->setChecked(true);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        layout->addWidget(c);
    CheckBox1->setVisible(relatorio);
    CheckBox2->setVisible(relatorio);

    GroupDelimitadores = new QGroupBox(this);
    auto *delimitadores = new QFormLayout(GroupDelimitadores);
    Edit1 = new QLineEdit(GroupDelimitadores);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(1);
    Edit2 = new QLineEdit(GroupDelimitadores);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(1);
    delimitadores->addRow(QStringLiteral("Delimitador de campo"), Edit1);
    delimitadores->addRow(QStringLiteral("Delimitador de texto"), Edit2);
    GroupDelimitadores->setVisible(!relatorio);
    layout->addWidget(GroupDelimitadores);

    auto *botoes = new QHBoxLayout;
    BtImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    BtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtImprimir->setVisible(relatorio);
    BtExportar->setVisible(!relatorio);
    botoes->addStretch();
    for (QPushButton *b : {BtImprimir, BtExportar, BtFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(BtImprimir, &QPushButton::clicked, this, &TFormRelClientes::BtImprimirClick);
    connect(BtExportar, &QPushButton::clicked, this, &TFormRelClientes::BtExportarClick);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);

    // the catalogue, less number, complement and state in the report
    TSacado sacados;
    const QList<TBancoDeDadosSacado> &catalogo = sacados.catalogo();
    for (int i = 0; i < catalogo.size(); ++i) {
        cbOrdenar->addItem(catalogo.at(i).titulo);
        if (relatorio && (i == 8 || i == 9 || i == 11))
            continue;
        auto *item = new QTreeWidgetItem(ListViewCampos, {catalogo.at(i).titulo});
        item->setData(0, Qt::UserRole, i);
        // stored as -1 (checked) or 0
        const QString marcado = Principal::lerIniGlobal(modo, catalogo.at(i).titulo).trimmed();
        item->setCheckState(0, KxUteis::ToInt(marcado) != 0 || KxUteis::ToBool(marcado) ? Qt::Checked : Qt::Unchecked);
    }
    bool ok = false;
    const int ordem = Principal::lerIniGlobal(modo, QStringLiteral("Ordenar")).toInt(&ok);
    cbOrdenar->setCurrentIndex(ok && ordem >= 0 && ordem < cbOrdenar->count() ? ordem : 0);
    if (!relatorio) {
        const QString campo = Principal::lerIniGlobal(modo, QStringLiteral("delimitadorcampo"));
        Edit1->setText(campo.isEmpty() ? QStringLiteral("|") : campo);
        Edit2->setText(Principal::lerIniGlobal(modo, QStringLiteral("delimitadortexto")));
    }
    resize(380, 580);
}

TFormRelClientes::~TFormRelClientes() = default;

void TFormRelClientes::marcarTodos(bool marcar)
{
    for (int i = 0; i < ListViewCampos->topLevelItemCount(); ++i)
        ListViewCampos->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

QString TFormRelClientes::parametrosRelatorio() const
{
    QString p = QStringLiteral("Posicão_Em=") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(";Apenas_Ativos=") + simNao(CheckBox3->isChecked())
                + QStringLiteral(";Com_Vencimento=") + simNao(CheckBox1->isChecked())
                + QStringLiteral(";Com_Campos_por_Linha=") + simNao(CheckBox2->isChecked());
    for (int i = 0; i < ListViewCampos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewCampos->topLevelItem(i);
        const int c = item->data(0, Qt::UserRole).toInt();
        if (c >= 0 && c < int(std::size(FlagsRelatorio)) && FlagsRelatorio[c])
            p += QLatin1Char(';') + QString::fromUtf8(FlagsRelatorio[c]) + QLatin1Char('=')
                 + simNao(item->checkState(0) == Qt::Checked);
    }
    TSacado sacados;
    p += QStringLiteral(";Ordenar_Por=") + sacados.catalogo().value(cbOrdenar->currentIndex()).coluna
         + QStringLiteral(";Apenas_Sacados=") + idsSacados.trimmed();
    return p;
}

ClientesDados::OpcoesExportacao TFormRelClientes::opcoesExportacao() const
{
    ClientesDados::OpcoesExportacao o;
    for (int i = 0; i < ListViewCampos->topLevelItemCount(); ++i)
        if (ListViewCampos->topLevelItem(i)->checkState(0) == Qt::Checked)
            o.campos << ListViewCampos->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    o.ordem = cbOrdenar->currentIndex();
    o.apenasAtivos = CheckBox3->isChecked();
    o.delimitadorCampo = Edit1->text().isEmpty() ? QStringLiteral("|") : Edit1->text();
    o.delimitadorTexto = Edit2->text();
    return o;
}

void TFormRelClientes::BtImprimirClick()
{
    imprimirRelatorioClientes(QStringLiteral("145B"), parametrosRelatorio());
}

void TFormRelClientes::BtExportarClick()
{
    if (TFormSacado *lista = TFormSacado::aberto())
        lista->exportarClientesCSV(opcoesExportacao());
    accept();
}

void TFormRelClientes::gravarOpcoes()
{
    Principal::gravarIniGlobal(modo, QStringLiteral("Ordenar"), true, QString::number(cbOrdenar->currentIndex()));
    Principal::gravarIniGlobal(modo, QStringLiteral("delimitadorcampo"), true, Edit1->text());
    Principal::gravarIniGlobal(modo, QStringLiteral("delimitadortexto"), true, Edit2->text());
    for (int i = 0; i < ListViewCampos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewCampos->topLevelItem(i);
        Principal::gravarIniGlobal(modo, item->text(0), true,
                                   item->checkState(0) == Qt::Checked ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}

void TFormRelClientes::done(int resultado)
{
    if (!m_gravado) {
        m_gravado = true;
        gravarOpcoes();
    }
    QDialog::done(resultado);
}
