#include "FaixaNN.h"

#include "CampoDigitos.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "TransacaoDados.h"
#include "dadosSeguranca.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

enum Coluna { ColunaId, ColunaConta, ColunaInicio, ColunaFim };

} // namespace

namespace FaixaNN {

QString validar(const QString &inicio, const QString &fim)
{
    if (inicio.trimmed().isEmpty())
        return s("Valor inicial não preenchido.");
    if (fim.trimmed().isEmpty())
        return s("Valor final não preenchido.");
    if (inicio.toDouble() > fim.toDouble() || fim.size() < inicio.size())
        return s("Impossível adicionar. Valor inicial maior que valor final.");
    if (inicio.isEmpty() || fim.isEmpty())
        return s("É obrigatório preencher todos os campos.");
    return {};
}

} // namespace FaixaNN

TFormCadFaixaNN::TFormCadFaixaNN(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(s("Cadastro de Faixas de Nosso Número"));
    edInicio = new QLineEdit(this);
    edFim = new QLineEdit(this);
    aceitarSoDigitos(edInicio);
    aceitarSoDigitos(edFim);
    BtSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Inicio"), edInicio);
    form->addRow(QStringLiteral("Fim"), edFim);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtSalvar);
    botoes->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    connect(BtSalvar, &QPushButton::clicked, this, &TFormCadFaixaNN::salvar);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCadFaixaNN::salvar()
{
    const QString erro = FaixaNN::validar(edInicio->text(), edFim->text());
    if (!erro.isEmpty()) {
        Dialogs::warning(erro);
        return;
    }
    inicioFaixa = edInicio->text();
    fimFaixa = edFim->text();
    accept();
}

TFormFaixaNN::TFormFaixaNN(TDadosSeguranca *usuario, QWidget *parent) : QDialog(parent), m_usuario(usuario)
{
    setWindowTitle(s("Faixas de Nosso Número"));
    ToolButton1 = new QToolButton(this);
    ToolButton1->setText(QStringLiteral("Adicionar faixa"));
    ToolButton2 = new QToolButton(this);
    ToolButton2->setText(QStringLiteral("Excluir"));
    LvPrincipal = new QTreeWidget(this);
    LvPrincipal->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("idContaBanco"), s("Início"), QStringLiteral("Fim")});
    LvPrincipal->header()->setSectionsClickable(false);
    LvPrincipal->setRootIsDecorated(false);
    // The keys travel with each row out of sight: a width of 0 is raised to the
    // header's minimum section size, which left them cut but showing.
    LvPrincipal->setColumnHidden(ColunaId, true);
    LvPrincipal->setColumnHidden(ColunaConta, true);
    LvPrincipal->setColumnWidth(ColunaInicio, 200);
    LvPrincipal->setColumnWidth(ColunaFim, 200);
    edProxNN = new QLineEdit(this);
    Button3 = new QPushButton(QStringLiteral("Alterar"), this);
    Button1 = new QPushButton(QStringLiteral("Salvar"), this);
    Button2 = new QPushButton(QStringLiteral("Cancelar"), this);

    auto *ferramentas = new QHBoxLayout;
    ferramentas->addWidget(ToolButton1);
    ferramentas->addWidget(ToolButton2);
    ferramentas->addStretch();
    auto *proximo = new QHBoxLayout;
    proximo->addWidget(edProxNN);
    proximo->addWidget(Button3);
    auto *form = new QFormLayout;
    form->addRow(s("Próximo Nosso Número: "), proximo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ferramentas);
    layout->addWidget(LvPrincipal);
    layout->addLayout(form);
    layout->addLayout(botoes);

    connect(ToolButton1, &QToolButton::clicked, this, &TFormFaixaNN::adicionarFaixa);
    connect(ToolButton2, &QToolButton::clicked, this, &TFormFaixaNN::excluirFaixa);
    connect(LvPrincipal, &QTreeWidget::itemDoubleClicked, this, &TFormFaixaNN::excluirFaixa);
    connect(Button3, &QPushButton::clicked, this, &TFormFaixaNN::alterarProximo);
    connect(Button1, &QPushButton::clicked, this, &TFormFaixaNN::salvar);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFaixaNN::carregar(const QString &conta, const QString &banco, int idConta, const QString &agencia)
{
    TContaBanco contas;
    try {
        contas.localizarConta(conta, banco, agencia);
        edProxNN->setText(contas.AsString(QStringLiteral("ST_PROXIMONN_CB")));
        m_proximoLido = edProxNN->text().trimmed();
        LvPrincipal->clear();
        contas.carregarFaixas(idConta);
        for (; !contas.Eof(); contas.Next()) {
            auto *item = new QTreeWidgetItem(LvPrincipal);
            item->setText(ColunaId, contas.AsString(QStringLiteral("ID_FAIXA_FX")));
            item->setText(ColunaConta, contas.AsString(QStringLiteral("ID_CONTA_CB")));
            item->setText(ColunaInicio, contas.AsString(QStringLiteral("ST_INICIOFAIXA_FX")));
            item->setText(ColunaFim, contas.AsString(QStringLiteral("ST_FIMFAIXA_FX")));
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    idContaBanco = idConta;
}

int TFormFaixaNN::exibirFaixas(const QString &conta, const QString &banco, int idConta, const QString &agencia)
{
    carregar(conta, banco, idConta, agencia);
    return exec();
}

void TFormFaixaNN::adicionarFaixa()
{
    TFormCadFaixaNN cadastro(this);
    if (cadastro.exec() != QDialog::Accepted)
        return;
    auto *item = new QTreeWidgetItem(LvPrincipal);
    item->setText(ColunaConta, QString::number(idContaBanco));
    item->setText(ColunaInicio, cadastro.inicioFaixa);
    item->setText(ColunaFim, cadastro.fimFaixa);
}

void TFormFaixaNN::excluirFaixa()
{
    QTreeWidgetItem *item = LvPrincipal->currentItem();
    if (!item) {
        Dialogs::warning(QStringLiteral("Selecione um item pra excluir."));
        return;
    }
    if (!Dialogs::confirm(QStringLiteral("Deseja realmente excluir a faixa?")))
        return;
    // A range added here and not saved has no id: only its row goes.
    if (!item->text(ColunaId).isEmpty()) {
        try {
            TContaBanco().excluirFaixa(idContaBanco, item->text(ColunaId).toLongLong());
        } catch (const KxError &e) {
            Dialogs::error(e.message());
            return;
        }
    }
    delete item;
}

void TFormFaixaNN::alterarProximo()
{
    if (!Dialogs::confirm(s("Não é recomendado alterar o próximo nosso número. Pois os nossos números podem colidir. "
                            "Deseja continuar?")))
        return;
    const QString anterior = edProxNN->text();
    const QString resposta = Dialogs::instance()
                                 .input(s("Próximo Nosso Número"), s("Digite o próximo Nosso Número"), edProxNN->text())
                                 .value_or(QString());
    if (LvPrincipal->topLevelItemCount() > 0 && !resposta.trimmed().isEmpty())
        edProxNN->setText(resposta);
    if (edProxNN->text().trimmed() != anterior.trimmed() && m_usuario)
        m_usuario->registrarAuditoria(s("Alteração do próximo nosso número de ") + anterior + QStringLiteral(" para ")
                                      + resposta);
}

void TFormFaixaNN::salvar()
{
    QString proximo = edProxNN->text().trimmed();
    // What the clerk's number stands against: the number read on opening, or the one
    // other clerks' charges have taken it to once the clerk chose to go behind it.
    QString visto = m_proximoLido;
    for (;;) {
        QString atual;
        bool gravado = true;
        // All or nothing: a range that did not reach the database must not look saved.
        try {
            TransacaoDados::repetirEmConflito(nullptr, [&] {
                TransacaoDados transacao;
                TContaBanco contas;
                for (int i = 0; i < LvPrincipal->topLevelItemCount(); ++i) {
                    QTreeWidgetItem *item = LvPrincipal->topLevelItem(i);
                    if (item->text(ColunaId).isEmpty())
                        contas.inserirFaixa(idContaBanco, item->text(ColunaInicio), item->text(ColunaFim));
                }
                // Only a number the clerk changed is written: the one read on opening
                // may be behind the charges issued since.
                gravado = proximo.isEmpty() || proximo == visto
                          || contas.gravarProximoNossoNumeroSobre(proximo, visto, idContaBanco, &atual);
                if (gravado)
                    transacao.commit();
            });
        } catch (const KxError &e) {
            Dialogs::error(s("Não foi possível salvar as faixas de nosso número.\r\n") + e.message());
            return;
        }
        if (gravado)
            break;
        if (Dialogs::confirm(s("Outras cobranças foram geradas enquanto esta janela estava aberta. O próximo nosso "
                               "número agora é %1. Deseja gravar %2 mesmo assim? Os nossos números podem colidir.")
                                 .arg(atual, proximo))) {
            visto = atual;
        } else {
            // the number stays where the others' charges took it; the ranges are saved
            edProxNN->setText(atual);
            m_proximoLido = atual;
            proximo = visto = atual;
        }
    }
    accept();
}
