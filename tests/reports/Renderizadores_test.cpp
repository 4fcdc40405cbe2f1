#include "KxRelatorio.h"

#include "IniFile.h"
#include "Paths.h"
#include "Win1252.h"
#include "XML2Cob.h"
#include "support/PastaPrograma.h"
#include "xml2rel.h"

#include <QFileInfo>

#include <functional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

class Renderizadores : public PastaPrograma
{
protected:
    using Preencher = std::function<void(TKxRelatorio &)>;
    using Renderizar = std::function<QString(TXML2Cob &)>;

    // A document filled by the test and rendered; the file name the renderer is
    // given, when any, lies in the program folder.
    static QString renderizar(const Preencher &preencher, const Renderizar &renderizador)
    {
        TKxRelatorio rel(false, QString(), false);
        preencher(rel);
        return rel.Renderizar(renderizador, QString());
    }
    static std::function<QString(TXML2Cob &)> texto(int largura)
    {
        return [largura](TXML2Cob &l) { return xml2rel::RelatorioParaTexto(l, largura, QString()); };
    }
    static QString csv(TXML2Cob &l) { return xml2rel::RelatorioParaCSV(l, QString()); }
    static QString rtf(TXML2Cob &l) { return xml2rel::RelatorioParaRTF(l, QString()); }
    static QString html(TXML2Cob &l) { return xml2rel::RelatorioParaHTML(l, QString()); }

    // One row of cells given as (width share, text).
    static void linha(TKxRelatorio &rel, const QString &estilo,
                      const QList<std::pair<int, QString>> &celulas, bool autoAjuste = false)
    {
        rel.linha.estilo = estilo;
        rel.linha.autoAjuste = autoAjuste;
        for (const auto &[largura, txt] : celulas) {
            rel.coluna.largura = largura;
            rel.coluna.setTxt(txt);
            rel.ColunaAdd();
        }
        rel.LinhaAdd();
    }
    static QStringList linhas(const QString &texto)
    {
        QStringList l = texto.split(CRLF);
        EXPECT_EQ(l.takeLast(), QString()) << "every line ends with CR LF";
        return l;
    }
    // The URL of the document's chart row.
    static QString url(const QList<std::pair<QString, double>> &itens, int tipo, int valorMinimo)
    {
        QString endereco;
        renderizar(
            [&](TKxRelatorio &rel) {
                for (const auto &[rotulo, valor] : itens)
                    rel.GraficoItemAdd(rotulo, valor);
                rel.GraficoAdd(tipo, valorMinimo);
            },
            [&](TXML2Cob &l) {
                endereco = xml2rel::GraficoURL(l);
                return QString();
            });
        return endereco;
    }
};

// A small report touching every row kind the renderers tell apart.
void relatorioExemplo(TKxRelatorio &rel)
{
    rel.conf.titulo = QStringLiteral("Cobranças em aberto");
    rel.conf.tituloC = QStringLiteral("Cobranças abertas");
    rel.conf.subtitulo = QStringLiteral("Março/2024");
    rel.conf.condominio = QStringLiteral("Condomínio Sol");
    rel.Add();

    rel.linha.estilo = QStringLiteral("cabecalho");
    rel.coluna.largura = 50;
    rel.coluna.setTxt(QStringLiteral("Sacado"));
    rel.ColunaAdd();
    rel.coluna.largura = 30;
    rel.coluna.setTxt(QStringLiteral("Vencimento"));
    rel.coluna.alinhamento = TKxColuna::Centro;
    rel.ColunaAdd();
    rel.coluna.largura = 20;
    rel.coluna.setTxt(QStringLiteral("Valor"));
    rel.coluna.alinhamento = TKxColuna::Direita;
    rel.ColunaAdd();
    rel.LinhaAdd();

    const auto dados = [&](const QString &nome, const QString &vencimento, qint64 centavos,
                           bool autoAjuste) {
        rel.linha.estilo.clear();
        rel.linha.autoAjuste = autoAjuste;
        rel.coluna.largura = 50;
        rel.coluna.setTxt(nome);
        rel.ColunaAdd();
        rel.coluna.largura = 30;
        rel.coluna.setTxt(vencimento);
        rel.coluna.alinhamento = TKxColuna::Centro;
        rel.ColunaAdd();
        rel.coluna.largura = 20;
        rel.coluna.estilo = QStringLiteral("negrito");
        rel.coluna.setValor(Currency::fromCents(centavos));
        rel.ColunaAdd();
        rel.LinhaAdd();
    };
    dados(QStringLiteral("José da Silva & Filhos {ME}"), QStringLiteral("10/03/2024"), 123456, false);
    dados(QStringLiteral("Maria Aparecida \"Cida\" dos Santos Oliveira Pereira de Albuquerque"),
          QStringLiteral("15/03/2024"), 9990, true);

    rel.linha.estilo.clear();
    rel.coluna.largura = 50;
    rel.coluna.setTxt(QStringLiteral("Só no texto"));
    rel.coluna.exibicao = 1;
    rel.ColunaAdd();
    rel.coluna.setTxt(QStringLiteral("Só na impressão"));
    rel.coluna.exibicao = 2;
    rel.ColunaAdd();
    rel.coluna.exibicao = 0;
    rel.LinhaAdd();

    rel.PaginaAdd();
    rel.GraficoItemAdd(QStringLiteral("Pagas"), 60);
    rel.GraficoItemAdd(QStringLiteral("Abertas"), 30);
    rel.GraficoItemAdd(QStringLiteral("Canceladas"), 10);
    rel.GraficoAdd(0, 15);

    rel.linha.estilo = QStringLiteral("rodape");
    rel.coluna.largura = 80;
    rel.coluna.setTxt(QStringLiteral("Total"));
    rel.ColunaAdd();
    rel.coluna.largura = 20;
    rel.coluna.setValor(Currency::fromCents(133446));
    rel.ColunaAdd();
    rel.LinhaAdd();
}

} // namespace

TEST_F(Renderizadores, OsQuatroFormatosDoRelatorioExemplo)
{
    const struct
    {
        const char *fixture;
        std::function<QString(TKxRelatorio &, const QString &)> salvar;
    } formatos[] = {
        {"exemplo.txt", [](TKxRelatorio &r, const QString &a) { return r.SaveTXT(66, a); }},
        {"exemplo.csv", [](TKxRelatorio &r, const QString &a) { return r.SaveCSV(a); }},
        {"exemplo.rtf", [](TKxRelatorio &r, const QString &a) { return r.SaveRTF(a); }},
        {"exemplo.html", [](TKxRelatorio &r, const QString &a) { return r.SaveHTML(a); }},
    };
    for (const auto &formato : formatos) {
        SCOPED_TRACE(formato.fixture);
        TKxRelatorio rel(false, QStringLiteral("3/2024"), false);
        relatorioExemplo(rel);
        const QString destino = caminho(QLatin1String(formato.fixture));
        const QString texto = formato.salvar(rel, destino);
        const QByteArray esperado = fixture(QLatin1String(formato.fixture));
        EXPECT_EQ(ler(destino), esperado);
        EXPECT_EQ(Win1252::fromUnicode(texto), esperado);
        // The document and its rendering copy are gone.
        EXPECT_TRUE(documentos().isEmpty());
    }
}

TEST_F(Renderizadores, UmRelatorioRenderizadoEmDoisFormatos)
{
    TKxRelatorio rel(false, QString(), false);
    linha(rel, QString(), {{100, QStringLiteral("a b")}});
    EXPECT_EQ(rel.SaveCSV(QString()), QStringLiteral("\"a b\",") + CRLF);
    EXPECT_EQ(rel.SaveTXT(4, QString()), QStringLiteral("a b  ") + CRLF);
    EXPECT_TRUE(documentos().isEmpty());
}

TEST_F(Renderizadores, TextoLargurasAlinhamentoEQuebras)
{
    // 50 and 50 of 66: round(32.5) = 32 each, a blank after each.
    const QString meio = renderizar(
        [](TKxRelatorio &rel) {
            linha(rel, QString(), {{50, QStringLiteral("a")}, {50, QStringLiteral("b")}});
        },
        texto(66));
    EXPECT_EQ(meio, QStringLiteral("a") + QString(32, QLatin1Char(' ')) + QStringLiteral("b")
                        + QString(32, QLatin1Char(' ')) + CRLF);

    // A word too long for its 10 characters: right-aligned keeps the end, left the
    // start; a text that can break is wrapped instead.
    const QString cortes = renderizar(
        [](TKxRelatorio &rel) {
            rel.coluna.largura = 1;
            rel.coluna.setTxt(QStringLiteral("ABCDEFGHIJKLMNO"));
            rel.ColunaAdd();
            rel.coluna.setTxt(QStringLiteral("ABCDEFGHIJKLMNO"));
            rel.coluna.alinhamento = TKxColuna::Direita;
            rel.ColunaAdd();
            rel.coluna.setValor(Currency::fromUnits(123456789));
            rel.ColunaAdd();
            rel.LinhaAdd();
        },
        texto(32));
    EXPECT_EQ(cortes, QStringLiteral("ABCDEFGHIJ FGHIJKLMNO   123.456. ") + CRLF);

    const QString longo = QStringLiteral("um dois tres quatro cinco seis sete");
    const auto quebrado = [&](bool autoAjuste) {
        return renderizar(
            [&](TKxRelatorio &rel) {
                linha(rel, QString(), {{100, longo}}, autoAjuste);
            },
            texto(14));
    };
    EXPECT_EQ(quebrado(false), QStringLiteral("um dois tres   ") + CRLF);
    EXPECT_EQ(linhas(quebrado(true)),
              (QStringList{QStringLiteral("um dois tres   "), QStringLiteral("..quatro       "),
                           QStringLiteral("..cinco seis   "), QStringLiteral("..sete         ")}));

    // A width too small for the columns gives blank-separated nothing, not a crash.
    EXPECT_EQ(renderizar(
                  [](TKxRelatorio &rel) {
                      linha(rel, QString(), {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}, {1, QStringLiteral("c")}});
                  },
                  texto(1)),
              QStringLiteral("   ") + CRLF);
    EXPECT_EQ(renderizar([](TKxRelatorio &rel) { rel.Add(); }, texto(-4)),
              QStringLiteral(" ") + CRLF + CRLF + CRLF + CRLF + CRLF);

    // Continuation lines keep the first line's indentation (three blanks are one).
    EXPECT_EQ(linhas(renderizar(
                  [](TKxRelatorio &rel) {
                      linha(rel, QString(), {{100, QStringLiteral("   um dois tres quatro")}}, true);
                  },
                  texto(10))),
              (QStringList{QStringLiteral(" um dois   "), QStringLiteral(" ..tres     "),
                           QStringLiteral("..quatro   ")}));
}

TEST_F(Renderizadores, TextoTituloCabecalhoRodapeEVazias)
{
    const QString saida = renderizar(
        [](TKxRelatorio &rel) {
            rel.conf.titulo = QStringLiteral("Título longo");
            rel.conf.tituloC = QStringLiteral("Curto");
            rel.Add();
            linha(rel, QStringLiteral("cabecalho"), {{100, QStringLiteral("ação")}});
            rel.PaginaAdd();
            linha(rel, QStringLiteral("rodape"), {{100, QStringLiteral("fim")}});
            // Columns without widths share the line.
            linha(rel, QString(), {{0, QStringLiteral("x")}, {0, QStringLiteral("y")}});
            // Every cell empty in an auto-sized row: no line at all.
            linha(rel, QString(), {{100, QString()}}, true);
        },
        texto(10));
    const QString dez = QString(10, QLatin1Char(' '));
    EXPECT_EQ(linhas(saida),
              (QStringList{dez + QLatin1Char(' '), dez, QString(10, QLatin1Char('_')),
                           QStringLiteral("Curto     "), dez, QStringLiteral("AÇÃO       "),
                           QString(10, QLatin1Char('-')), QString(10, QLatin1Char('-')),
                           QStringLiteral("fim        "), QStringLiteral("x    y    ")}));
}

TEST_F(Renderizadores, CsvAspasMaiusculasEColunasOcultas)
{
    const QString saida = renderizar(
        [](TKxRelatorio &rel) {
            rel.conf.tituloC = QStringLiteral("Relação");
            rel.Add();
            linha(rel, QStringLiteral("cabecalho"), {{50, QStringLiteral("nome")}, {50, QStringLiteral("é")}});
            linha(rel, QString(),
                  {{10, QStringLiteral("a")}, {10, QStringLiteral("b\"c")}, {10, QString()},
                   {10, QStringLiteral("duas\r\nlinhas")}});
            rel.coluna.exibicao = 2; // print, RTF and HTML only
            linha(rel, QStringLiteral("rodape"), {{10, QStringLiteral("oculta")}});
            rel.coluna.exibicao = 0;
        },
        csv);
    EXPECT_EQ(linhas(saida),
              (QStringList{QStringLiteral("\"\","), QStringLiteral("RELAÇÃO"),
                           QStringLiteral("\"NOME\",\"É\","),
                           QStringLiteral("\"a\",\"b'c\",\"\",\"duas"), QStringLiteral("linhas\","),
                           QString()}));
}

TEST_F(Renderizadores, RtfEscapesLargurasSombreamentoECapa)
{
    const auto documento = [](bool naoZebrar) {
        return [naoZebrar](TKxRelatorio &rel) {
            rel.conf.naozebrar = naoZebrar;
            linha(rel, QStringLiteral("cabecalho"), {{30, QStringLiteral("A")}, {70, QStringLiteral("B")}});
            linha(rel, QString(), {{30, QStringLiteral("{x}\\y")}, {70, QStringLiteral("1\r\n2")}});
            linha(rel, QString(), {{30, QStringLiteral("c")}, {70, QStringLiteral("d")}});
        };
    };
    const QString zebrado = renderizar(documento(false), rtf);
    EXPECT_TRUE(zebrado.contains(QStringLiteral("\\clwWidth1500\\cellx3270")));
    EXPECT_TRUE(zebrado.contains(QStringLiteral("\\clwWidth3500\\cellx10900")));
    EXPECT_TRUE(zebrado.contains(QStringLiteral("\\cbpat2 \\ql \\{x\\}\\\\y\\cell ")));
    EXPECT_TRUE(zebrado.contains(QStringLiteral("\\cbpat2 \\ql 1\\par2\\cell ")));
    EXPECT_TRUE(zebrado.contains(QStringLiteral("\\cbpat0 \\ql c\\cell ")));
    EXPECT_TRUE(zebrado.endsWith(QStringLiteral("\\row }\r\n}\r\n")));
    EXPECT_FALSE(zebrado.contains(QStringLiteral("\\landscape")));

    const QString semZebra = renderizar(documento(true), rtf);
    EXPECT_FALSE(semZebra.contains(QStringLiteral("\\cbpat2")));
    EXPECT_EQ(semZebra.count(QStringLiteral("\\cbpat0")), 6);

    EXPECT_TRUE(renderizar(
                    [](TKxRelatorio &rel) {
                        rel.conf.horizontal = true;
                        linha(rel, QString(), {{100, QStringLiteral("x")}});
                    },
                    rtf)
                    .contains(QStringLiteral("}}\r\n\\landscape\r\n\\viewkind1\r\n")));

    // A cover is not rendered: nothing returned, nothing saved.
    TKxRelatorio rel(false, QString(), false);
    linha(rel, QString(), {{100, QStringLiteral("antes")}});
    rel.CapaAdd(QString(), QString(), QStringLiteral("Capa"), QString(), QString(), false, false, false);
    const QString destino = caminho(QStringLiteral("capa.rtf"));
    EXPECT_EQ(rel.SaveRTF(destino), QString());
    EXPECT_FALSE(QFileInfo::exists(destino));
}

TEST_F(Renderizadores, HtmlLarguraCelulasSombreamentoECapa)
{
    const QString saida = renderizar(
        [](TKxRelatorio &rel) {
            rel.conf.horizontal = true;
            linha(rel, QString(), {{50, QStringLiteral("duas palavras")}, {50, QString()}});
            linha(rel, QStringLiteral("cabecalho"), {{100, QStringLiteral("C")}});
            linha(rel, QString(), {{100, QStringLiteral("um\r\ndois")}});
            linha(rel, QString(), {{100, QStringLiteral("z")}});
        },
        html);
    EXPECT_TRUE(saida.contains(QStringLiteral("width=\"50%\"><div align=\"left\"><font size=\"1\">duas&nbsp;palavras</font>")));
    EXPECT_TRUE(saida.contains(QStringLiteral("<font size=\"1\">&nbsp;</font>")));
    EXPECT_TRUE(saida.contains(QStringLiteral(">um<br>dois<")));
    EXPECT_FALSE(saida.contains(QStringLiteral("<table width=\"100%\"")));
    EXPECT_EQ(saida.count(QStringLiteral("<table width=\"1100\"")), 4);
    EXPECT_TRUE(saida.contains(QStringLiteral("<hr width=\"1100\" size=\"1\" >")));
    QStringList cores;
    for (const QString &l : linhas(saida))
        if (const qsizetype i = l.indexOf(QStringLiteral("bgcolor=\"")); i >= 0)
            cores << l.mid(i + 9, 7);
    EXPECT_EQ(cores, (QStringList{QStringLiteral("#EFEFEF"), QStringLiteral("#FFFFFF"),
                                  QStringLiteral("#EFEFEF"), QStringLiteral("#FFFFFF")}));

    TKxRelatorio rel(false, QString(), false);
    rel.CapaAdd(QString(), QString(), QStringLiteral("Capa"), QString(), QString(), false, false, false);
    const QString destino = caminho(QStringLiteral("capa.html"));
    EXPECT_EQ(rel.SaveHTML(destino), QString());
    EXPECT_FALSE(QFileInfo::exists(destino));
}

TEST_F(Renderizadores, TamanhoDaFonteHtml)
{
    const std::pair<int, int> casos[] = {{0, 1}, {-3, -1}, {5, -1}, {6, 1}, {7, 2}, {8, 2},
                                         {9, 3}, {10, 3}, {11, 4}, {40, 4}};
    for (const auto &[pontos, tamanho] : casos)
        EXPECT_EQ(xml2rel::TamanhoFonteHTML(pontos), tamanho) << pontos;
}

TEST_F(Renderizadores, EnderecosDosGraficos)
{
    const QString base = xml2rel::EnderecoGraficosPadrao + QStringLiteral("/chart?");
    EXPECT_EQ(url({{QStringLiteral(" Pagas "), 50}, {QStringLiteral("Abertas"), 30},
                   {QStringLiteral("Ações"), 15}, {QStringLiteral("Outras"), 5}},
                  0, 10),
              base + QStringLiteral("cht=p3&chs=700x180&chco=FF6347,FFD700,436EEE,B0E2FF&chd=t:"
                                    "50.00,30.00,15.00,5.00&chl=Pagas 50.00%|Abertas 30.00%|")
                  + Win1252::toUnicode(QStringLiteral("Ações 15.00%|Outros 5.00%").toUtf8()));
    EXPECT_EQ(url({{QStringLiteral("Jan/2024"), 10}, {QStringLiteral("Fev/2024"), 20},
                   {QStringLiteral("Mar/2024"), 40}},
                  1, 0),
              base + QStringLiteral("cht=lc&chs=700x400&chtt=&chxt=x,y&chds=25.00,100.00"
                                    "&chxr=1,10.00,40.00&chg=-1,-1,2,3&chd=t:25.00,50.00,100.00,-1000"
                                    "&chm=f10.00,,0,0,10|f20.00,,0,1,10|f40.00,,0,2,10|t,,0,3,10"
                                    "&chxl=0:|Jan/2024|Fev/2024|Mar/2024|Abr/24"));
    // All zero: the drawn range is -1 to 1; the year turns after December.
    EXPECT_EQ(url({{QStringLiteral("Nov/2024"), 0}, {QStringLiteral("Dezembro/2024"), 0}}, 2, 0),
              base + QStringLiteral("cht=lc&chs=700x400&chtt=&chxt=x,y&chds=-1.00,1.00"
                                    "&chxr=1,0.00,0.00&chg=-1,-1,2,3&chd=t:0.00,0.00,-1000"
                                    "&chm=f0.00,,0,0,10|f0.00,,0,1,10|t,,0,2,10"
                                    "&chxl=0:|Nov/2024|Dezembro/2024|Jan/25"));
    // Negative values only: shares of the smallest, negative.
    EXPECT_EQ(url({{QStringLiteral("Jan/24"), -5}, {QStringLiteral("Fev/24"), -10}}, 3, 0),
              base + QStringLiteral("cht=lc&chs=700x400&chtt=&chxt=x,y&chds=-100.00,-50.00"
                                    "&chxr=1,-10.00,-5.00&chg=-1,-1,2,3&chd=t:-50.00,-100.00,-1000"
                                    "&chm=f-5.00,,0,0,10|f-10.00,,0,1,10|t,,0,2,10"
                                    "&chxl=0:|Jan/24|Fev/24|Mar/24"));
    // No chart can be drawn: the image has no source.
    EXPECT_EQ(url({{QStringLiteral("Total"), 10}}, 1, 0), QString());
    EXPECT_EQ(url({{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}}, 0, 0), QString());
    EXPECT_EQ(url({{QStringLiteral("a"), 1}}, 7, 0), QString());
    EXPECT_EQ(url({{QStringLiteral("a"), 1}}, 0, 0).isEmpty(), false);

    // The service's address is a setting.
    IniFile(caminho(QStringLiteral("Zelvarino.ini")))
        .writeString(QStringLiteral("graficos"), QStringLiteral("endereco"),
                     QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_TRUE(url({{QStringLiteral("a"), 1}}, 0, 0)
                    .startsWith(QStringLiteral("http://127.0.0.1:9/chart?cht=p3")));
}

TEST_F(Renderizadores, LeitorFechadoDaSoAMoldura)
{
    TXML2Cob leitor;
    leitor.abrir(caminho(QStringLiteral("nao-existe.xml")), -1, QString(), -1);
    ASSERT_FALSE(leitor.aberto());
    EXPECT_EQ(xml2rel::RelatorioParaTexto(leitor, 66, QString()), QString());
    EXPECT_EQ(xml2rel::RelatorioParaCSV(leitor, QString()), QString());
    const QString r = xml2rel::RelatorioParaRTF(leitor, QString());
    EXPECT_TRUE(r.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("\\margb600\r\n}\r\n")));
    EXPECT_EQ(xml2rel::RelatorioParaHTML(leitor, QString()),
              QStringLiteral("<html>\r\n<head>\r\n   <style> body {  font-family: Arial, Verdana, "
                             "\"Trebuchet MS\";} </style>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n"));
}
