#include "TipoOcorrencia.h"

#include "Constantes.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SacadoClass.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const int MaximoNome = 50;
const QString Prompt = QStringLiteral("O máximo de caracteres permitidos é 50");

struct Categoria
{
    int id;
    QString nome;
};

// Listed by id: the system's categories stay the first eight whatever order the
// database returns the rows in, so the protection by position keeps guarding them.
QList<Categoria> categorias(TSacado &sacado)
{
    QList<Categoria> lista;
    sacado.listarTiposOcorrencia();
    for (; !sacado.Eof(); sacado.Next())
        lista.append({sacado.AsInteger(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO")),
                      sacado.AsString(QStringLiteral("ST_DESCRICAO_TOCO"))});
    std::stable_sort(lista.begin(), lista.end(), [](const Categoria &a, const Categoria &b) { return a.id < b.id; });
    return lista;
}

QTreeWidget *novaLista(QWidget *dono, const QStringList &titulos)
{
    auto *lista = new QTreeWidget(dono);
    lista->setRootIsDecorated(false);
    lista->setHeaderLabels(titulos);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lista;
}

} // namespace

TFormTipoOcorrencia::TFormTipoOcorrencia(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal), m_sacado(std::make_unique<TSacado>())
{
    setWindowTitle(QStringLiteral("Tipo de Ocorrência"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ListView1 = novaLista(this, {QStringLiteral("ID"), QStringLiteral("Categoria")});
    ListView1->setColumnWidth(0, 1);
    Button2 = new QPushButton(QStringLiteral("&Novo"), this);
    Button1 = new QPushButton(QStringLiteral("&Excluir"), this);
    Button3 = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(Button2);
    botoes->addWidget(Button1);
    botoes->addStretch();
    botoes->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(botoes);
    resize(360, 400);
    constantes::posicionarJanela(this);

    connect(Button2, &QPushButton::clicked, this, &TFormTipoOcorrencia::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormTipoOcorrencia::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormTipoOcorrencia::ListView1DblClick);
}

TFormTipoOcorrencia::~TFormTipoOcorrencia() = default;

void TFormTipoOcorrencia::showEvent(QShowEvent *event)
{
    carregarTipos();
    QDialog::showEvent(event);
}

void TFormTipoOcorrencia::carregarTipos()
{
    ListView1->clear();
    for (const Categoria &c : categorias(*m_sacado))
        ListView1->addTopLevelItem(new QTreeWidgetItem({QString::number(c.id), c.nome}));
}

void TFormTipoOcorrencia::concluir(const QStringList &resultado)
{
    if (ResultadoJanela::ok(resultado, ResultadoJanela::Caixa::Erro))
        carregarTipos();
}

void TFormTipoOcorrencia::Button2Click()
{
    const auto resposta = Dialogs::instance().input(QStringLiteral("Novo tipo de Ocorrência"), Prompt,
                                                    QStringLiteral(" "));
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    TKxParams p = m_sacado->inserirTipoOcorrenciaGp(m_usuario);
    p.SetParam(QStringLiteral("ST_DESCRICAO_TOCO"), resposta->left(MaximoNome).trimmed());
    concluir(m_sacado->inserirTipoOcorrencia(p));
}

int TFormTipoOcorrencia::linhaAlteravel(const QString &recusa) const
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return -1;
    const int linha = ListView1->indexOfTopLevelItem(item);
    if (linha < CategoriasDoSistema) {
        Dialogs::warning(recusa);
        return -1;
    }
    return linha;
}

void TFormTipoOcorrencia::ListView1DblClick()
{
    const int linha = linhaAlteravel(QStringLiteral("Impossível editar, esta é uma categoria padrão do sistema."));
    if (linha < 0)
        return;
    const QTreeWidgetItem *item = ListView1->topLevelItem(linha);
    const auto resposta = Dialogs::instance().input(QStringLiteral("Alterar tipo de Ocorrência"), Prompt, item->text(1));
    if (!resposta || resposta->trimmed().isEmpty())
        return;
    TKxParams p = m_sacado->editarTipoOcorrenciaGp(m_usuario);
    p.SetParam(QStringLiteral("ST_DESCRICAO_TOCO"), resposta->left(MaximoNome));
    p.SetParam(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), item->text(0));
    concluir(m_sacado->editarTipoOcorrencia(p));
}

void TFormTipoOcorrencia::Button1Click()
{
    const int linha = linhaAlteravel(QStringLiteral("Impossível excluir, esta é uma categoria padrão do sistema."));
    if (linha < 0)
        return;
    const QTreeWidgetItem *item = ListView1->topLevelItem(linha);
    TKxParams p = m_sacado->excluirTipoOcorrenciaGp(m_usuario);
    p.SetParam(QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"), item->text(0));
    p.SetParam(QStringLiteral("ST_DESCRICAO_TOCO"), item->text(1));
    concluir(m_sacado->excluirTipoOcorrencia(p));
}

TFormSelecionarTipoOcorrencia::TFormSelecionarTipoOcorrencia(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selecionar Tipo Ocorrência"));
    ListView1 = novaLista(this, {QStringLiteral("Tipo Ocorrência"), QStringLiteral("ID")});
    ListView1->setColumnHidden(1, true);
    Button1 = new QPushButton(QStringLiteral("&Selecionar"), this);
    Button2 = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(botoes);
    constantes::posicionarJanela(this);

    TSacado sacado;
    for (const Categoria &c : categorias(sacado))
        ListView1->addTopLevelItem(new QTreeWidgetItem({c.nome, QString::number(c.id)}));

    connect(Button1, &QPushButton::clicked, this, [this] {
        if (ListView1->currentItem())
            done(1);
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormSelecionarTipoOcorrencia::descricaoSelecionada() const
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    return item ? item->text(0) : QString();
}

QString TFormSelecionarTipoOcorrencia::idSelecionado() const
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    return item ? item->text(1) : QStringLiteral("0");
}
