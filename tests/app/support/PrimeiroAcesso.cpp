#include "PrimeiroAcesso.h"

#include "Assistente.h"
#include "CadContaBancaria.h"
#include "CadEmpresas.h"
#include "Carregando.h"
#include "Login.h"
#include "Principal.h"
#include "SelTipoCadSac.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

template<typename Janela>
Janela *visivel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *j = qobject_cast<Janela *>(w); j && j->isVisible())
            return j;
    return nullptr;
}

} // namespace

QStringList primeiroAcesso(TFormPrincipal &janela, const DadosPrimeiroAcesso &dados,
                           const std::function<void(QWidget *, const char *)> &aoMostrar)
{
    const auto mostrar = [&aoMostrar](QWidget *w, const char *nome) {
        if (aoMostrar)
            aoMostrar(w, nome);
    };
    QStringList passos;
    int cliques = 0;
    // The assistant's step being taken: a window of the step closed and the next
    // not yet up is not the assistant waiting for a click.
    QPointer<QAbstractButton> emCurso;
    // Each window is answered when it comes up, as the clerk would.
    QTimer clerk;
    // A click that opens a modal window runs from an event of its own, with the
    // clerk back at work: a timer is not fired again while its own slot runs.
    const auto clicar = [&clerk](QAbstractButton *botao) {
        clerk.stop();
        QTimer::singleShot(0, botao, [&clerk, botao] {
            clerk.start(0);
            botao->click();
        });
    };
    QObject::connect(&clerk, &QTimer::timeout, [&] {
        if (TFormCarregando::FormCarregando && TFormCarregando::FormCarregando->isVisible())
            mostrar(TFormCarregando::FormCarregando, "carregando");
        if (auto *cadastro = visivel<TFormCadEmpresas>()) {
            if (passos.contains(QStringLiteral("empresa"))) {
                // the save was refused: say why rather than hang on the window
                if (!passos.contains(QStringLiteral("empresa recusada")))
                    ADD_FAILURE() << "empresa: " << ScriptedDialogs::current().texts().join(" | ").toStdString();
                passos << QStringLiteral("empresa recusada");
                cadastro->reject();
                return;
            }
            passos << QStringLiteral("empresa");
            cadastro->edCNPJ->setText(dados.cnpj);
            cadastro->edNome->setText(dados.nome);
            cadastro->edFantasia->setText(dados.fantasia);
            cadastro->edEndereco->setText(dados.endereco);
            cadastro->edCidade->setText(dados.cidade);
            cadastro->cbUF->setCurrentText(dados.uf);
            mostrar(cadastro, "cadastro-empresa");
            clicar(cadastro->btSalvar);
        } else if (auto *conta = visivel<TFormCadContaBancaria>()) {
            if (passos.contains(QStringLiteral("conta"))) {
                // the save was refused: say why rather than hang on the window
                if (!passos.contains(QStringLiteral("conta recusada")))
                    ADD_FAILURE() << "conta: " << ScriptedDialogs::current().texts().join(" | ").toStdString();
                passos << QStringLiteral("conta recusada");
                conta->reject();
                return;
            }
            // the clerk picks the bank once the list shows it
            const int banco = conta->cbBanco->findText(dados.banco, Qt::MatchStartsWith);
            if (banco < 0)
                return;
            passos << QStringLiteral("conta");
            conta->cbBanco->setCurrentIndex(banco);
            conta->edDescricao->setText(dados.descricao);
            conta->edAgencia->setText(dados.agencia);
            conta->edConta->setText(dados.conta);
            conta->edDataInicio->setText(dados.inicio);
            conta->edCarteira->setText(dados.carteira);
            mostrar(conta, "cadastro-conta");
            // the register's advice on these fields is seen and the account saved as typed
            conta->atualizarDica();
            if (conta->dicaDeErro())
                ScriptedDialogs::current().answer(Dialogs::No);
            clicar(conta->btSalvar);
        } else if (auto *escolha = visivel<TFormSelTipoCadSac>()) {
            // the customers' step: none registered here
            passos << QStringLiteral("escolha");
            clerk.stop();
            QTimer::singleShot(0, escolha, [&clerk, escolha] {
                clerk.start(0);
                escolha->reject();
            });
        } else if (auto *assistente = visivel<TFormAssistente>()) {
            if (assistente->Paineis->currentWidget() == assistente->Panel1) {
                mostrar(assistente, "assistente-inicio");
                clicar(assistente->RbSoftware);
            } else if (emCurso) {
                // its step is still being taken
            } else if (assistente->etapa() < 2 && ++cliques < 10) {
                emCurso = assistente->BTProximo;
                clerk.stop();
                QTimer::singleShot(0, assistente->BTProximo, [&clerk, &emCurso, botao = assistente->BTProximo] {
                    clerk.start(0);
                    botao->click();
                    emCurso = nullptr;
                });
            } else {
                // no customer registered: the step stays where it was
                mostrar(assistente, "assistente-etapa2");
                passos << QStringLiteral("clientes");
                clicar(assistente->BtCancelar2);
            }
        } else if (auto *login = visivel<TFormLogin>()) {
            passos << QStringLiteral("login");
            clicar(login->BTEntrar);
        }
    });
    clerk.start(0);
    janela.FormActivate();
    clerk.stop();
    return passos;
}
