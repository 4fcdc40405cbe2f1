/*
 * Fixture that runs report codes with a user, a session that stands in for the program's global
 * one, and scripted dialogs that answer OK by themselves. SetUp saves the previous global session
 * pointer and points it at this fixture's session; TearDown restores it and switches auto-OK off
 * again. executar() keeps the last document so paisagem() can inspect it. The company is set field
 * by field rather than loaded from its row.
 */
#pragma once

// Runs report codes through the runner on a temporary company database, in a
// session with a company and a user, and turns the document's rows into text
// lines for comparison with a golden file of fixtures/.
//
// A row reads "style | text [width,alignment,style] | ..."; the title block
// reads "relatorio | field=value | ...". Setting REGRAVAR_RELATORIOS=1 rewrites
// the golden files from the current output.

#include "Clock.h"
#include "EmpresaClass.h"
#include "KxRelatorio.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"
#include "XML2Cob.h"
#include "customDados.h"
#include "support/PastaPrograma.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

class RelatorioNoBanco : public PastaPrograma
{
protected:
    void SetUp() override
    {
        PastaPrograma::SetUp();
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        // Clears questions left by earlier tests before auto-OK is switched on for this one.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP) "
                                  "VALUES (1, 'Empresa Teste Ltda', 'Empresa Teste')"));
        // The company object is filled by hand rather than loaded. Its reference name ends in
        // CRLF.
        empresa.nome = QStringLiteral("Empresa Teste Ltda");
        empresa.nomeref = QStringLiteral("Empresa Teste\r\n");
        // The user lives in the fixture, so the session's pointer to it stays valid for the whole
        // test. Only rights 42, 76 and 80 are granted.
        usuario = std::make_unique<TUsuario>();
        usuario->setUsuario(QStringLiteral("TESTE"));
        for (int direito : {42, 76, 80})
            usuario->setRight(direito, true);
        sessao.inicializar(nullptr, &empresa, usuario.get());
        // Code that reads the global session instead of the one passed in sees this fixture's
        // session. The previous pointer is put back in TearDown.
        anterior = globalInfo;
        globalInfo = &sessao;
    }
    void TearDown() override
    {
        // Undoes the SetUp steps in reverse order, ending with the folder.
        globalInfo = anterior;
        ScriptedDialogs::current().setAutoOk(false);
        Clock::release();
        PastaPrograma::TearDown();
    }

    // The rows of the code's document as text lines.
    QStringList executar(const QString &codigo, const QString &parametros,
                         const QDate &referencia = QDate(2024, 3, 20))
    {
        TKxRelatorio rel(false, QString(), false);
        rel.AddById(codigo, parametros, referencia, &sessao);
        // Kept so that paisagem() can look at the last document.
        ultimoXml = rel.GetXML();
        return linhas(ultimoXml);
    }

    static QStringList linhas(const QString &xml)
    {
        QStringList resultado;
        // Non-greedy and dot-matches-all, so each capture is one row's body even when its values
        // span lines. Being static, the pattern is compiled only once.
        static const QRegularExpression bloco(QStringLiteral("<cobranca>(.*?)</cobranca>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = bloco.globalMatch(xml); it.hasNext();) {
            const QStringList campos = xml2cob::ExtrairCampos(it.next().captured(1));
            auto v = [&](const QString &nome) {
                const QString prefixo = nome.toUpper() + QLatin1Char('=');
                for (const QString &c : campos)
                    if (c.startsWith(prefixo))
                        return c.mid(prefixo.size());
                return QString();
            };
            QStringList partes{v(QStringLiteral("sty"))};
            if (partes.first() == QLatin1String("relatorio")) {
                // Title fields are written as "name=value", in this fixed order.
                for (const char *n : {"c.titulo", "c.tituloC", "c.subtitulo", "c.codigo", "c.condominio"})
                    partes << QString::fromLatin1(n) + QLatin1Char('=') + v(QString::fromLatin1(n));
            } else {
                if (v(QStringLiteral("AutoSize")) == QLatin1String("1"))
                    partes.first() += QStringLiteral("+auto");
                const int n = v(QStringLiteral("cont")).toInt();
                for (int i = 1; i <= n; ++i) {
                    const QString c = QLatin1Char('c') + QString::number(i);
                    // Cells keep the raw codes, so text "Total", width 20, alignment 3 and no
                    // style gives "Total [20,3,]". Line breaks inside values are not replaced, so
                    // such a row spans several lines of the golden file.
                    partes << QStringLiteral("%1 [%2,%3,%4]")
                                  .arg(v(c + QStringLiteral(".txt")), v(c + QStringLiteral(".t")),
                                       v(c + QStringLiteral(".Alig")), v(c + QStringLiteral(".sty")));
                }
            }
            resultado << partes.join(QStringLiteral(" | "));
        }
        return resultado;
    }

    // Compares with fixtures/<nome>.txt.
    void conferir(const QStringList &obtidas, const QString &nome)
    {
        const QString arquivo = QStringLiteral(TEST_SOURCE_DIR "/fixtures/") + nome + QStringLiteral(".txt");
        const QString texto = obtidas.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // Only the value 1 rewrites; the variable unset or set to any other number compares.
        if (qEnvironmentVariableIntValue("REGRAVAR_RELATORIOS") == 1) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto.toUtf8());
            return;
        }
        EXPECT_EQ(texto.toStdString(), QString::fromUtf8(fixture(nome + QStringLiteral(".txt"))).toStdString())
            << nome.toStdString();
    }

    void sql(const QString &comando) { banco.exec(comando); }
    // The id the last insert into the table got from its trigger.
    int ultimoId(const QString &tabela, const QString &coluna)
    {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT MAX(%1) AS ID FROM %2").arg(coluna, tabela));
        return d.AsInteger(QStringLiteral("ID"));
    }
    // A plain text search on the last document. It is false before executar() has run, since the
    // text is then empty.
    bool paisagem() const { return ultimoXml.contains(QStringLiteral("<horizontal>1</horizontal>")); }

    QString ultimoXml;

    TempDatabase banco;
    TEmpresa empresa;
    std::unique_ptr<TUsuario> usuario;
    TGlobalInfo sessao;
    // Null until SetUp stores the global pointer it replaces.
    TGlobalInfo *anterior = nullptr;
};
