#pragma once

// What the slip-printing tests share: a company with an Itaú account and a customer,
// the main window printing through a recording document library, and readers of
// the PDFs it writes.

#include "JanelasDoPrograma.h"
#include "AppExit.h"
#include "Clock.h"
#include "CodigoBarras.h"
#include "GravarJanela.h"
#include "ConexaoDados.h"
#include "CadContaBancaria.h"
#include "Carregando.h"
#include "ImpressaoBoletos.h"
#include "ImprimirLote.h"
#include "IniFile.h"
#include "KxUteis.h"
#include "KxXmlPadrao.h"
#include "Login.h"
#include "ModeloCobrancas.h"
#include "AddProdServ.h"
#include "NovoBoleto.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResumoPC.h"
#include "ScriptedDialogs.h"
#include "SelTipoImpressao.h"
#include "support/JanelaRemessa.h"
#include "support/LeituraBoletos.h"
#include "support/NaJanela.h"
#include "kxxml.h"
#include "support/PrincipalAberto.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace ImpressaoTeste {


using ConsultaTeste::valor;

inline int paginas(const QString &pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("/Type /Pages /Count (\\d+)")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of a PDF as its reader gets it.
inline QString textoPdf(const QString &pdf)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    leitor.waitForFinished(60000);
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

// How many pictures a PDF holds, as poppler lists them.
inline int imagensPdf(const QString &pdf)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    leitor.waitForFinished(60000);
    // two heading lines, then one line a picture
    return int(QString::fromLatin1(leitor.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

class ImpressaoBoletos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptedDialogs::current().reset();
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        db.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_CGC_EMP, "
                               "ST_ENDERECO_EMP, ST_CIDADE_EMP, ST_ESTADO_EMP, FL_DESATIVAR_EMP, VL_TXMULTA_EMP, "
                               "VL_TXJUROS_EMP, FL_PRORATADIA_EMP) VALUES (1, 'Telmarune Condomínios Ltda', "
                               "'Telmarune', '12.345.678/0001-95', 'Rua das Acácias, 100', 'Campinas', 'SP', 0, 2, "
                               "1, 0)"));
        db.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, "
                               "DT_SALDOINICIAL_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_CODIGOACENTE_CB, "
                               "ST_CARTEIRA_CB, ST_ESPECIEDOC_CB) VALUES (1, '341', 'Conta Itaú', '2024-01-01', "
                               "'0123-4', '12345-6', '', '109', 'DM')"));
        conta = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                               "ST_CEP_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC) VALUES ('José da Conceição', "
                               "'123.456.789-09', 'Av. Brasil', '1500', '13010-000', 'Campinas', 'SP')"));
        sacado = valor(QStringLiteral("SELECT MAX(ID_SACADO_SAC) FROM SACADO")).toInt();
        instalarPrograma(programa, db);
    }
    void TearDown() override
    {
        principal.reset();
        instalacao.reset();
        TKxXmlPadrao::definirSaidaPadrao(QString());
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
        Clock::release();
    }

    // The main window logged into the company, printing through biblioteca to the
    // output given ("pdf": files the test reads back).
    void abrirPrincipal(const QString &saida = QString())
    {
        instalacao.emplace(&biblioteca);
        TKxXmlPadrao::definirSaidaPadrao(saida);
        principal = std::make_unique<TFormPrincipal>();
        ASSERT_NO_FATAL_FAILURE(entrarNoPrincipal(*principal));
    }

    // The list's first charge checked and printed from "Imprimir marcados" as "Boleto
    // A": the one PDF written, or nothing when there is not exactly one.
    QString imprimirAPrimeira()
    {
        principal->modeloCobrancas->setData(principal->modeloCobrancas->index(0, 0), Qt::Checked,
                                            Qt::CheckStateRole);
        {
            RespostasTipoImpressao respostas({0});
            principal->acao(QStringLiteral("Imprimirmarcados1Click"))->trigger();
        }
        TKxXmlPadrao::definirSaidaPadrao(QString());
        const QStringList pdfs = biblioteca.arquivosPdf();
        return pdfs.size() == 1 ? pdfs.first() : QString();
    }

    // Two slip-body models: a text, and a picture ("Propaganda") whose file is not
    // there yet.
    void modelosDeCorpo()
    {
        db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                               "('Aviso de assembleia', 'Assembleia geral no salão de festas.', 0)"));
        db.exec(QStringLiteral("INSERT INTO RESUMO_PC (ST_NOME_RESUMO_PC, ST_TEXTO_PC, FL_TIPO_PC) VALUES "
                               "('Propaganda', NULL, 1)"));
    }

    // Charges due in the current month (the list's default filter), one statement each.
    QList<int> cobrancas(int quantidade, const QStringList &extras = {})
    {
        QList<int> ids;
        const QDate dia = Clock::today();
        for (int i = 0; i < quantidade; ++i) {
            QString sql = QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, ID_CONTA_CB, "
                                         "ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, FL_STATUS_RECB, "
                                         "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB, NM_IMPRESSOES_RECB, "
                                         "FL_ONLINE_RECB, FL_NOSSONUMEROFIXO_RECB) VALUES (%1, 1, %2, '341', '0123-4', "
                                         "'12345-6', 0, '%3', %4, %4, 0, 0, 0)")
                              .arg(sacado)
                              .arg(conta)
                              .arg(QDate(dia.year(), dia.month(), 1 + i % 28).toString(Qt::ISODate))
                              .arg(QStringLiteral("%1.%2").arg(100 + i).arg(i % 100, 2, 10, QLatin1Char('0')));
            db.exec(sql);
            ids << valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
            if (!extras.isEmpty())
                db.exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                              .arg(extras.join(QStringLiteral(", ")))
                              .arg(ids.last()));
        }
        return ids;
    }

    SaidaRegistrada saida;
    TempDatabase db;
    QTemporaryDir programa;
    int conta = 0, sacado = 0;
    TKxXmlPadrao biblioteca;
    std::optional<kxxml::Instalacao> instalacao;
    std::unique_ptr<TFormPrincipal> principal;
};

// Prints `vezes` batches of `tamanho` charges of any due date from the batch dialog,
// "Boleto A" each time; antes(i) runs before batch i. Answers how often the
// print-type dialog showed.
inline int imprimirLotes(TFormImprimirLote &lote, int tamanho, int vezes, const std::function<void(int)> &antes = {})
{
    lote.EdFiltro->setText(QString::number(tamanho));
    lote.Edit1->setText(QStringLiteral("3"));
    lote.EdVencimento->clear();
    RespostasTipoImpressao respostas(QList<int>(vezes, 0));
    for (int i = 0; i < vezes; ++i) {
        if (antes)
            antes(i);
        lote.Button1->click();
    }
    return respostas.vezes;
}

// Runs acao(dialog, n) on each print-type dialog that shows, n counting from 1,
// until parar().
class NoTipoImpressao
{
public:
    explicit NoTipoImpressao(std::function<void(TFormSelTipoImpressao &, int)> acao)
    {
        QObject::connect(&m_relogio, &QTimer::timeout, [this, acao = std::move(acao)] {
            auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget());
            if (d && d->isVisible())
                acao(*d, ++vezes);
        });
        m_relogio.start(10);
    }
    void parar() { m_relogio.stop(); }
    int vezes = 0;

private:
    QTimer m_relogio;
};

} // namespace ImpressaoTeste
