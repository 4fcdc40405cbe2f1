/*
 * Base fixture for report tests on a temporary database. The member database is built before SetUp
 * runs. SetUp then adds company 1, loads it into empresa and starts a session with no user, under
 * a clock fixed at 2024-03-20 09:00. Tests insert customers and charges through sacado() and
 * cobranca(), each of which reads back the new id before applying its extra columns. They then run
 * a code with executar(), which flattens the document through linhas(), and check the result with
 * conferir().
 */
#pragma once

// A company database with a company, customers and charges, a session on it, a
// fixed today, and the rows of a finished report as text lines for golden files.

#include "Clock.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "ReDararoraraThread.h"
#include "TempDatabase.h"
#include "XML2Cob.h"
#include "customDados.h"
#include "support/PastaPrograma.h"

#include <QDir>
#include <QRegularExpression>

class RelatorioFixture : public PastaPrograma
{
protected:
    void SetUp() override
    {
        // The folder's own setup runs first; if an ASSERT fails here, the test body is not run.
        PastaPrograma::SetUp();
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        // With today fixed, runs on different days produce the same dates in reports and golden
        // files. TearDown releases the clock.
        Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        banco.exec(QStringLiteral(
            "INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, ST_RODAPE1_EMP, ST_ENDERECO_EMP, "
            "ST_CEP_EMP, ST_CIDADE_EMP, ST_ESTADO_EMP, ST_CGC_EMP, FL_DESATIVAR_EMP) VALUES (1, 'Empresa', "
            "'Condomínio Azul', 'Rua do Rodapé, 1', 'Av. Central 100', '01000-000', 'São Paulo', 'SP', "
            "'12.345.678/0001-90', 0)"));
        // Loads the row inserted just above, so the insert must come first.
        ASSERT_TRUE(empresa.carregarEmpresa(1));
        sessao.inicializar(nullptr, &empresa, nullptr);
    }
    void TearDown() override
    {
        Clock::release();
        PastaPrograma::TearDown();
    }

    int ultimoId(const QString &tabela, const QString &coluna)
    {
        TcustomDados d;
        // Takes the column's maximum as the id of the newest row, which relies on each new row
        // getting a larger id than the ones before it.
        d.OpenSql(QStringLiteral("SELECT MAX(%1) AS ID FROM %2").arg(coluna, tabela));
        return d.AsInteger(QStringLiteral("ID"));
    }

    // A customer; extra columns as "COLUMN=value".
    int sacado(const QString &nome, const QStringList &extras = {})
    {
        banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                                  "ST_CEP_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC) VALUES ('%1', '123.456.789-09', "
                                  "'Rua A', '10', '02000-000', 'Santos', 'SP')")
                       .arg(nome));
        const int id = ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
        // Extras are joined into a single UPDATE. For example {"A=1", "B='x'"} on id 7 gives
        // "UPDATE SACADO SET A=1, B='x' WHERE ID_SACADO_SAC=7".
        if (!extras.isEmpty())
            banco.exec(QStringLiteral("UPDATE SACADO SET %1 WHERE ID_SACADO_SAC=%2")
                           .arg(extras.join(QStringLiteral(", ")))
                           .arg(id));
        return id;
    }

    // A charge of company 1; extra columns as "COLUMN=value".
    int cobranca(int idSacado, int status, const QString &vencimento, const QString &valor,
                 const QStringList &extras = {})
    {
        // The value fills both the issued and the total amount. With two arguments, arg() fills
        // the lowest remaining markers, %3 with the due date and %4 with the value, so an extra
        // column such as VL_TOTAL_RECB can override the total afterwards.
        banco.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_SACADO_SAC, ID_EMPRESA_EMP, FL_STATUS_RECB, "
                                  "DT_VENCIMENTO_RECB, VL_EMITIDO_RECB, VL_TOTAL_RECB) "
                                  "VALUES (%1, 1, %2, '%3', %4, %4)")
                       .arg(idSacado)
                       .arg(status)
                       .arg(vencimento, valor));
        const int id = ultimoId(QStringLiteral("RECEBIMENTO"), QStringLiteral("ID_RECEBIMENTO_RECB"));
        if (!extras.isEmpty())
            banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET %1 WHERE ID_RECEBIMENTO_RECB=%2")
                           .arg(extras.join(QStringLiteral(", ")))
                           .arg(id));
        return id;
    }

    // Runs the code through the runner and answers its rows.
    QStringList executar(const QString &codigo, const QString &parametros)
    {
        TKxRelatorio rel(false, QString(), false);
        // The reference date is the fixed today, 2024-03-20.
        rel.AddById(codigo, parametros, Clock::today(), &sessao);
        return linhas(rel.GetXML());
    }

    // One line per row: the style, then each cell as its text with the width in
    // brackets, "<", ">" or "^" for left, right or centre, "*" for bold; the title
    // block as its texts.
    static QStringList linhas(const QString &xml)
    {
        QStringList saida;
        // The text before the first row tag is the header with the options, so the loop starts at
        // block 1. Each later block still carries its closing tag, which ExtrairCampos ignores.
        const QStringList blocos = xml.split(QStringLiteral("<cobranca>"));
        for (qsizetype b = 1; b < blocos.size(); ++b) {
            const QStringList campos = xml2cob::ExtrairCampos(blocos.at(b));
            // Field lookup ignores case by uppercasing the name, and the first matching field
            // wins.
            auto v = [&campos](const QString &nome) {
                const QString prefixo = nome.toUpper() + QLatin1Char('=');
                for (const QString &c : campos)
                    if (c.startsWith(prefixo))
                        return c.mid(prefixo.size());
                return QString();
            };
            const QString estilo = v(QStringLiteral("sty"));
            if (estilo == QLatin1String("relatorio")) {
                // The title block's texts are joined with " | ", and CRLF becomes a literal "\n"
                // so each row stays on one line.
                saida << QStringLiteral("relatorio | %1 | %2 | %3 | %4 | %5")
                             .arg(v(QStringLiteral("c.titulo")), v(QStringLiteral("c.tituloC")),
                                  v(QStringLiteral("c.codigo")), v(QStringLiteral("c.subtitulo")),
                                  v(QStringLiteral("condominio")))
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
                continue;
            }
            QString linha = estilo.isEmpty() ? QStringLiteral("-") : estilo;
            if (v(QStringLiteral("BreakPageAfter")) == QLatin1String("1"))
                linha += QStringLiteral(" (quebra)");
            if (v(QStringLiteral("AutoSize")) == QLatin1String("1"))
                linha += QStringLiteral(" (ajuste)");
            // A missing count reads as 0, giving a line with only the style and its markers.
            const int n = v(QStringLiteral("cont")).toInt();
            for (int i = 1; i <= n; ++i) {
                const QString c = QStringLiteral("c%1.").arg(i);
                const QString alinhamento = v(c + QStringLiteral("Alig"));
                const QString estiloCelula = v(c + QStringLiteral("sty"));
                // A cell with text "10,00", width 12, alignment 3 and style "negrito" becomes " |
                // >*10,00[12]". Any other non-empty style is shown in braces.
                linha += QStringLiteral(" | ")
                         + (alinhamento == QLatin1String("3")   ? QStringLiteral(">")
                            : alinhamento == QLatin1String("2") ? QStringLiteral("^")
                                                                : QStringLiteral("<"))
                         + (estiloCelula == QLatin1String("negrito") ? QStringLiteral("*")
                            : estiloCelula.isEmpty()                 ? QString()
                                                                     : QLatin1Char('{') + estiloCelula + QLatin1Char('}'))
                         + v(c + QStringLiteral("txt")) + QLatin1Char('[') + v(c + QStringLiteral("t")) + QLatin1Char(']');
            }
            saida << linha.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        }
        return saida;
    }

    // Compares with the golden file of tests/reports/fixtures; with
    // REDARARORARA_GRAVAR_GOLDEN set it writes the file instead.
    static void conferir(const QStringList &obtidas, const QString &nome)
    {
        const QString arquivo = QStringLiteral(TEST_SOURCE_DIR "/fixtures/") + nome;
        // Lines are joined with '\n', plus a final newline, and written or compared as UTF-8.
        const QString texto = obtidas.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (qEnvironmentVariableIsSet("REDARARORARA_GRAVAR_GOLDEN")) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto.toUtf8());
            // In write mode it returns before comparing, so the check always passes while golden
            // files are being rewritten.
            return;
        }
        EXPECT_EQ(QString::fromUtf8(fixture(nome)).toStdString(), texto.toStdString()) << nome.toStdString();
    }

    // Declared first, so the database is built before the company and session and destroyed after
    // them.
    TempDatabase banco;
    TEmpresa empresa;
    TGlobalInfo sessao;
};
