#include "GrupoClientes.h"

#include "ClientesDados.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormGrupoClientes::TFormGrupoClientes(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setObjectName(QStringLiteral("FormGrupoClientes"));
    setWindowTitle(QStringLiteral("Grupos de clientes"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Dê um duplo clique para editar ou clique no botão Novo para adicionar."), this));
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setToolTip(QStringLiteral("selecione  ou marque o grupo para Editar"));
    ListView->setHeaderLabels({QStringLiteral("Grupos"), QStringLiteral("Cod")});
    ListView->setColumnHidden(1, true);
    layout->addWidget(ListView, 1);
    auto *botoes = new QHBoxLayout;
    BtNovo = new QPushButton(QStringLiteral("&Novo"), this);
    BtEditar = new QPushButton(QStringLiteral("&Editar"), this);
    BtExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    BtSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BtSelecionar->setVisible(false);
    BtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BtNovo, BtEditar, BtExcluir, BtSelecionar, BtFechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(BtNovo, &QPushButton::clicked, this, &TFormGrupoClientes::BtNovoClick);
    connect(BtEditar, &QPushButton::clicked, this, &TFormGrupoClientes::BtEditarClick);
    connect(BtExcluir, &QPushButton::clicked, this, &TFormGrupoClientes::BtExcluirClick);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { BtEditarClick(); });
    resize(420, 380);
}

void TFormGrupoClientes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    carregarGrupos();
}

void TFormGrupoClientes::carregarGrupos()
{
    ListView->clear();
    try {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT * FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP "));
        for (; !d.Eof(); d.Next()) {
            const QString codigo = d.AsString(QStringLiteral("ST_HIERARQUIA_GRP"));
            const QString recuo(codigo.count(QLatin1Char('.')) * 4, QLatin1Char(' '));
            auto *item = new QTreeWidgetItem(ListView, {recuo + codigo + QLatin1Char(' ')
                                                            + d.AsString(QStringLiteral("ST_NOME_GRP")).trimmed(),
                                                        d.AsString(QStringLiteral("ID_GRUPO_GRP"))});
            item->setCheckState(0, Qt::Unchecked);
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
}

QString TFormGrupoClientes::gravar(const QString &texto, const QString &idGrupo)
{
    if (const QString problema = ClientesDados::verificarTexto(QStringLiteral("Grupo"), texto, 100);
        !problema.isEmpty())
        return problema;
    try {
        TSacado sacados;
        TKxParams p = sacados.gravarGrupoGp(m_usuario);
        p.SetParam(QStringLiteral("ST_VALOR_GRP"), texto);
        p.SetParam(QStringLiteral("UPDATE"), idGrupo.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        if (!idGrupo.isEmpty())
            p.SetParam(QStringLiteral("ID_GRUPO"), SqlTexto::literal(idGrupo));
        return Principal::valorDaLista(QStringLiteral("msg_erro"), sacados.gravarGrupo(p));
    } catch (const KxError &e) {
        return e.message();
    }
}

void TFormGrupoClientes::BtNovoClick()
{
    const std::optional<QString> texto = Dialogs::instance().input(
        QStringLiteral("ReDararorara"), QStringLiteral("Digite um nome para o grupo.Ex: 1.1 Escola"), QString());
    if (!texto || texto->trimmed().isEmpty())
        return;
    if (const QString erro = gravar(*texto, QString()); !erro.isEmpty())
        Dialogs::warning(erro);
    carregarGrupos();
}

void TFormGrupoClientes::BtEditarClick()
{
    QTreeWidgetItem *item = ListView->currentItem();
    if (!item) {
        Dialogs::information(QStringLiteral("Selecione o Grupo de Cliente para Editar."));
        return;
    }
    const std::optional<QString> texto = Dialogs::instance().input(
        QStringLiteral("ReDararorara"), QStringLiteral("Digite um nome para o grupo"), item->text(0).trimmed());
    if (!texto || texto->trimmed().isEmpty())
        return;
    if (const QString erro = gravar(*texto, item->text(1)); !erro.isEmpty())
        Dialogs::warning(erro);
    m_usuario->registrarAuditoria(QStringLiteral("Alterado o grupo de clientes \"") + *texto + QStringLiteral("\" ."));
    carregarGrupos();
}

void TFormGrupoClientes::BtExcluirClick()
{
    QList<QTreeWidgetItem *> marcados;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (ListView->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << ListView->topLevelItem(i);
    if (marcados.isEmpty()) {
        Dialogs::warning(QStringLiteral("Marque os grupos e clique em excluir."));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja excluir os marcados?"), QStringLiteral("ReDararorara")))
        return;
    int mantidos = 0;
    const QString ativo = QStringLiteral(" AND (DT_DESATIVACAO_SAC >=")
                          + SqlTexto::literal(KxUteis::SqlDate(Clock::today()))
                          + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)");
    for (QTreeWidgetItem *item : std::as_const(marcados)) {
        const QString id = SqlTexto::literal(item->text(1));
        bool usado = false;
        try {
            TcustomDados d;
            d.OpenSql(QStringLiteral("SELECT FIRST 1 ID_SACADO_SAC FROM SACADO WHERE ID_GRUPO_GRP=") + id + ativo);
            usado = !d.Eof();
        } catch (const KxError &) {
            usado = true;
        }
        if (usado) {
            ++mantidos;
            continue;
        }
        Principal::executarSQL(QStringLiteral("UPDATE SACADO SET ID_GRUPO_GRP=-1 WHERE ID_GRUPO_GRP=") + id);
        Principal::executarSQL(QStringLiteral("DELETE FROM GRUPO_CLIENTE WHERE ID_GRUPO_GRP=") + id);
        delete item;
    }
    if (mantidos > 0)
        Dialogs::error(QStringLiteral("Erro ao excluir %1 grupo(s) pois há clientes vinculados.").arg(mantidos));
}
