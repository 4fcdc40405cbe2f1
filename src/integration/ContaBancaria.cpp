#include "ContaBancaria.h"

#include "CadContaBancaria.h"
#include "ContaBancoClass.h"
#include "KxParams.h"
#include "PrincipalUteis.h"
#include "ResultadoJanela.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString s(const char *texto) { return QString::fromUtf8(texto); }

} // namespace

TFormContaBancaria::TFormContaBancaria(TDadosSeguranca *usuario, QWidget *parent)
    : QDialog(parent), m_usuario(usuario), m_modelo(new QStandardItemModel(0, 6, this))
{
    setWindowTitle(s("Contas bancárias"));
    m_modelo->setHorizontalHeaderLabels({s("Código"), s("Nome referência"), QStringLiteral("N.Conta"),
                                         s("Agência"), QStringLiteral("Banco"), QStringLiteral("Desativado")});
    lvContas = new QTreeView(this);
    lvContas->setModel(m_modelo);
    lvContas->setRootIsDecorated(false);
    lvContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvContas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvContas->setColumnWidth(NomeReferencia, 200);
    lvContas->setColumnWidth(Desativado, 0);

    btNova = new QPushButton(QStringLiteral("&Nova"), this);
    btEditar = new QPushButton(QStringLiteral("&Editar selecionado"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btNova);
    botoes->addWidget(btEditar);
    botoes->addStretch();
    botoes->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvContas);
    layout->addLayout(botoes);

    connect(btNova, &QPushButton::clicked, this, &TFormContaBancaria::novaClick);
    connect(btEditar, &QPushButton::clicked, this, &TFormContaBancaria::editarClick);
    connect(lvContas, &QTreeView::doubleClicked, this, &TFormContaBancaria::editarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormContaBancaria::listarContas(int idEmpresa)
{
    m_modelo->removeRows(0, m_modelo->rowCount());
    TContaBanco proprio;
    TContaBanco &contas = contaBancoGlobal ? *contaBancoGlobal : proprio;
    TKxParams p = contas.listarContasGp(m_usuario);
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QString::number(idEmpresa));
    const bool falhou = ResultadoJanela::falhou(contas.listarContas(p));
    m_idEmpresa = idEmpresa;
    if (falhou)
        return;

    const QIcon normal = style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon desativada = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (contas.First(); !contas.Eof(); contas.Next()) {
        auto coluna = [&contas](const char *nome) { return contas.AsString(QLatin1String(nome)); };
        const bool desativado = coluna("FL_DESATIVAR_CB").trimmed() == QLatin1String("1");
        const QDateTime fim = contas.AsDateTime(QStringLiteral("DT_SALDOFINAL_CB"));
        const bool encerrada = fim.isValid() && fim.date() != QDate(1899, 12, 30);
        // A deactivated account stays listed only once it has been closed.
        if (desativado && !encerrada)
            continue;
        QList<QStandardItem *> linha;
        for (const char *nome : {"ID_CONTA_CB", "ST_DESCRICAO_CB", "ST_CONTA_CB", "ST_AGENCIABANCO_CB", "ST_BANCO_CB",
                                 "FL_DESATIVAR_CB"})
            linha << new QStandardItem(coluna(nome));
        linha[Codigo]->setIcon(normal);
        if (desativado)
            linha[NomeReferencia]->setIcon(desativada);
        m_modelo->appendRow(linha);
    }
}

void TFormContaBancaria::novaClick()
{
    TFormCadContaBancaria cadastro(m_usuario, this);
    cadastro.NewAccount(m_idEmpresa);
    if (cadastro.exec() == QDialog::Accepted)
        listarContas(m_idEmpresa);
}

void TFormContaBancaria::editarClick()
{
    const QModelIndex atual = lvContas->currentIndex();
    if (!atual.isValid())
        return;
    const int idConta = m_modelo->index(atual.row(), Codigo).data().toString().trimmed().toInt();
    TFormCadContaBancaria cadastro(m_usuario, this);
    if (!cadastro.LoadAccount(m_idEmpresa, idConta))
        return;
    if (cadastro.exec() == QDialog::Accepted)
        listarContas(m_idEmpresa);
}
