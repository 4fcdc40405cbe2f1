#pragma once

// The main window logged into a temporary company database with the program's
// windows registered: company 1, a bank-341 account and what each test adds. The
// charges list shows every charge of every date.

#include "../../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "IniFile.h"
#include "JanelasDoPrograma.h"
#include "LiquidarBoletos.h"
#include "ListaCobrancas.h"
#include "Login.h"
#include "ModeloCobrancas.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SaidaRegistrada.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "ConsultaTeste.h"
#include "GravarJanela.h"
#include "customDados.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Readable failures of QString and QStringList comparisons.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

// Runs the action on the first visible top-level dialog of the class once the
// event loop of a modal window reaches it (the timer fires from that loop).
class AoAbrir
{
public:
    template<typename Janela>
    AoAbrir(const char *classe, std::function<void(Janela *)> acao)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, classe, acao] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(classe)) {
                    m_timer.stop();
                    visto = true;
                    acao(static_cast<Janela *>(w));
                    return;
                }
        });
        m_timer.start(0);
    }
    bool visto = false;

private:
    QTimer m_timer;
};

// The program's folder over the database, with its connection file, and the
// program's windows registered: what the login of a main window needs.
inline void instalarPrograma(const QTemporaryDir &programa, const TempDatabase &banco)
{
    Paths::setProgramDir(programa.path());
    IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), banco.dir());
    JanelasDoPrograma::registrar();
}

// The main window activated and logged in through its login window, as the
// program's folder tells; the scripted answers start empty after it. Call it
// inside ASSERT_NO_FATAL_FAILURE.
inline void entrarNoPrincipal(TFormPrincipal &janela)
{
    ConexaoDados::compartilhada().fechar();
    QTimer entrada;
    QObject::connect(&entrada, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *login = qobject_cast<TFormLogin *>(w); login && login->isVisible())
                login->BTEntrar->click();
    });
    entrada.start(0);
    janela.FormActivate();
    entrada.stop();
    ASSERT_TRUE(usuarioGlobal && usuarioGlobal->conectado());
    ScriptedDialogs::current().reset();
}

class PrincipalAberto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                                  "ST_ENDERECO_EMP, ST_CIDADE_EMP, ST_ESTADO_EMP, ST_CEP_EMP, FL_DESATIVAR_EMP) VALUES "
                                  "(1, 'Empresa Um Ltda', 'Um', '11222333000181', 'Rua Central, 1', 'Curitiba', "
                                  "'PR', '80000-000', 0)"));
        banco.exec(QStringLiteral(
            "INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
            "ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, NM_CNAB_CB, DT_SALDOINICIAL_CB) VALUES "
            "(1, '341', 'Itaú', '0057-1', '12345-7', '109', '12345', 400, '2024-01-01')"));
        idConta = ConsultaTeste::valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        ConexaoDados::compartilhada().fechar();
        instalarPrograma(programa, banco);
        janela = std::make_unique<TFormPrincipal>();
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(*janela));
        ASSERT_EQ(janela->empresaSelecionada(), 0);
        ScriptedDialogs::current().reset();
    }
    void TearDown() override
    {
        janela.reset();
        ConexaoDados::compartilhada().fechar();
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        Clock::release();
    }

    QString valor(const QString &sql) { return ConsultaTeste::valor(sql); }
    QStringList coluna(const QString &sql) { return ConsultaTeste::coluna(sql); }
    void exec(const QString &sql)
    {
        TcustomDados d;
        d.ExecSql(sql);
    }

    int sacado(const QString &nome, const QString &documento = QStringLiteral("123.456.789-09"))
    {
        exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                            "ST_COMPLEMENTO_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC) VALUES "
                            "('%1', '%2', 'Rua A', '10', 'Centro', 'Curitiba', 'PR', '80010-000')")
                 .arg(nome, documento));
        return valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO")).toInt();
    }

    // A charge written straight into the table; extra columns as "COLUMN=value".
    int cobranca(int idSacado, int status, const QString &vencimento, const QString &emitido,
                 const QStringList &extras = {})
    {
        exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, ST_BANCO_CB, "
                            "ST_AGENCIABANCO_CB, ST_CONTA_CB, FL_STATUS_RECB, DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, "
                            "VL_TOTAL_RECB, FL_REMESSASTATUS_RECB, VL_TXJUROS_RECB, VL_TXMULTA_RECB) VALUES "
                            "(%1, 1, %2, '341', '0057-1', '12345-7', %3, '%4', %5, %5, 0, 0, 0)")
                 .arg(idSacado)
                 .arg(idConta)
                 .arg(status)
                 .arg(vencimento, emitido));
        const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
        if (!extras.isEmpty())
            exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                     .arg(extras.join(QStringLiteral(", ")))
                     .arg(id));
        return id;
    }

    // Every charge of every date in the list, in code order.
    void carregarTodas()
    {
        janela->CbFiltro->setCurrentIndex(0);
        janela->EdVencimento->clear();
        janela->carregarCobrancas();
    }

    // What the charges list says of the charge's standing at the bank.
    // The bank's return file, written with those lines under the program's folder
    // "retornos", read and processed from the menu's window; each row's message. The
    // window is saved as a picture under that name when asked (GRAVAR_JANELAS).
    QStringList lerRetorno(const QString &nome, const QList<QByteArray> &linhas, const QString &imagem = QString())
    {
        QDir(programa.path()).mkpath(QStringLiteral("retornos"));
        const QString arquivo = gravarArquivo(programa.filePath(QStringLiteral("retornos")), nome, linhas);
        QStringList mensagens;
        AoAbrir aberto("TFormArqRetorno", std::function<void(TFormArqRetorno *)>([&](TFormArqRetorno *d) {
                           ScriptedDialogs::current().answer(arquivo);
                           d->Button1->click();
                           d->Button2->click();
                           for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                               mensagens << d->ListView1->topLevelItem(i)->text(3);
                           if (!imagem.isEmpty())
                               gravarJanela(*d, imagem);
                           d->reject();
                       }));
        acionar(QStringLiteral("ArqRetornoClick"));
        EXPECT_TRUE(aberto.visto);
        return mensagens;
    }

    QString naLista(int id)
    {
        carregarTodas();
        for (int linha = 0; linha < janela->dadosCobrancas().size(); ++linha)
            if (janela->dadosCobrancas().at(linha).idRecebimento == id)
                return janela->modeloCobrancas
                    ->data(janela->modeloCobrancas->index(linha, ListaCobrancas::ColNossoNumero), Qt::ToolTipRole)
                    .toString();
        return QStringLiteral("<fora da lista>");
    }

    // "Liquidar" on the marked charges, as the window proposes them (on the account
    // of that description, when one is given); true when it opened.
    bool liquidarComoProposto(const QString &conta = {})
    {
        AoAbrir aberto("TFormLiquidarBoletos", std::function<void(TFormLiquidarBoletos *)>([&](TFormLiquidarBoletos *d) {
                           if (!conta.isEmpty())
                               d->CbContaBancaria->setCurrentIndex(d->CbContaBancaria->findText(conta));
                           d->BTContinuar->click();
                           if (d->isVisible())
                               d->reject();
                       }));
        acionar(QStringLiteral("Liquidar1Click"));
        return aberto.visto;
    }

    // Marks exactly the rows of these charges.
    void marcar(const QList<int> &ids)
    {
        ModeloCobrancas *modelo = janela->modeloCobrancas;
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const bool marcar = ids.contains(janela->dadosCobrancas().at(linha).idRecebimento);
            modelo->setData(modelo->index(linha, 0), marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
    }

    void acionar(const QString &acao)
    {
        QAction *item = janela->acao(acao);
        ASSERT_NE(item, nullptr) << acao.toStdString();
        item->trigger();
    }

    SaidaRegistrada saida;
    TempDatabase banco;
    QTemporaryDir programa;
    std::unique_ptr<TFormPrincipal> janela;
    int idConta = 0;
};
