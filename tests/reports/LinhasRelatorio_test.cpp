// The renderings read straight from the rows the builder keeps must equal, byte for
// byte, those read back from the document's file (TXML2Cob), whatever the values
// hold; where the file would read otherwise, the file is read.

#include "KxRelatorio.h"

#include "Errors.h"
#include "KxUteisSeguranca.h"
#include "Win1252.h"
#include "XML2Cob.h"
#include "support/PastaPrograma.h"
#include "xml2rel.h"

#include <functional>

namespace {

class LinhasRelatorio : public PastaPrograma
{
protected:
    using Preencher = std::function<void(TKxRelatorio &)>;

    // The four renderings through the document's file, as before.
    static QStringList peloArquivo(const Preencher &preencher)
    {
        QStringList saidas;
        TKxRelatorio rel(false, QString(), false);
        preencher(rel);
        for (int formato = 0; formato < 4; ++formato)
            saidas << rel.Renderizar(
                [&](TXML2Cob &l) {
                    switch (formato) {
                    case 0: return xml2rel::RelatorioParaTexto(l, 40, QString());
                    case 1: return xml2rel::RelatorioParaCSV(l, QString());
                    case 2: return xml2rel::RelatorioParaRTF(l, QString());
                    default: return xml2rel::RelatorioParaHTML(l, QString());
                    }
                },
                QString());
        return saidas;
    }
    // The four renderings as the builder gives them now.
    static QStringList pelasLinhas(const Preencher &preencher)
    {
        TKxRelatorio rel(false, QString(), false);
        preencher(rel);
        return {rel.SaveTXT(40, QString()), rel.SaveCSV(QString()), rel.SaveRTF(QString()),
                rel.SaveHTML(QString())};
    }
    // Written straight to files: the same bytes the texts make in the code page.
    QList<QByteArray> gravados(const Preencher &preencher)
    {
        TKxRelatorio rel(false, QString(), false);
        preencher(rel);
        const QStringList nomes{caminho("g.txt"), caminho("g.csv"), caminho("g.rtf"), caminho("g.html")};
        for (const QString &n : nomes)
            QFile::remove(n);
        EXPECT_TRUE(rel.GravarTXT(40, nomes[0]));
        EXPECT_TRUE(rel.GravarCSV(nomes[1]));
        const bool rtf = rel.GravarRTF(nomes[2]);
        const bool html = rel.GravarHTML(nomes[3]);
        EXPECT_EQ(rtf, html);
        QList<QByteArray> bytes;
        for (const QString &n : nomes)
            bytes << ler(n);
        return bytes;
    }

    static void celula(TKxRelatorio &rel, int largura, const QString &texto, int alinhamento = TKxColuna::Esquerda)
    {
        rel.coluna.largura = largura;
        rel.coluna.setTxt(texto);
        rel.coluna.alinhamento = alinhamento;
        rel.ColunaAdd();
    }
    static void linha(TKxRelatorio &rel, const QString &estilo, const QStringList &textos)
    {
        rel.linha.estilo = estilo;
        for (const QString &t : textos)
            celula(rel, 100 / int(textos.size()), t);
        rel.LinhaAdd();
    }
};

struct Caso
{
    const char *nome;
    std::function<void(TKxRelatorio &)> preencher;
};

} // namespace

TEST_F(LinhasRelatorio, AsQuatroSaidasIguaisAsDoArquivo)
{
    const auto titulo = [](TKxRelatorio &rel) {
        rel.conf.titulo = QStringLiteral("Título & {pv} <b>");
        rel.conf.tituloC = QStringLiteral("Cobranças | abertas");
        rel.conf.condominio = QStringLiteral("Condomínio “Sol” €");
        rel.Add();
    };
    const QList<Caso> casos = {
        {"valores comuns e acentos",
         [&](TKxRelatorio &rel) {
             titulo(rel);
             linha(rel, QStringLiteral("cabecalho"), {QStringLiteral("Número"), QStringLiteral("Cliente")});
             for (int i = 0; i < 30; ++i)
                 linha(rel, QString(), {QString::number(i), QStringLiteral("José Ção %1").arg(i)});
             linha(rel, QStringLiteral("rodape"), {QStringLiteral("Total"), QStringLiteral("30")});
         }},
        {"caracteres que o arquivo muda",
         [&](TKxRelatorio &rel) {
             titulo(rel);
             linha(rel, QString(), {QStringLiteral("A & B &amp; C"), QStringLiteral("x<y> <br />z")});
             linha(rel, QString(), {QStringLiteral("um\r\ndois\nTrês\rquatro\n\r"), QStringLiteral("  \r\n\t")});
             linha(rel, QString(), {QStringLiteral("{pv}{ig}|x|"), QStringLiteral("中文 e € “”")});
             linha(rel, QString(), {QStringLiteral("%data% e %Nome.Sac%"), QString(QChar(0x81)) + QChar(0x9D)});
             linha(rel, QString(), {QStringLiteral("\"aspas\" e \\barra {chave}"), QString()});
         }},
        {"valores que o leitor do arquivo corta",
         [&](TKxRelatorio &rel) {
             titulo(rel);
             linha(rel, QString(), {QStringLiteral("antes</c1.txt>depois"), QStringLiteral("b")});
             linha(rel, QString(), {QStringLiteral("x\r\n  </COBRANCA>  \r\ny"), QStringLiteral("c")});
             linha(rel, QString(), {QStringLiteral("fim"), QStringLiteral("d")});
         }},
        {"nomes repetidos, globais tardias e campos que as globais encobrem",
         [&](TKxRelatorio &rel) {
             titulo(rel);
             rel.SetVar(QStringLiteral("c1.txt"), QStringLiteral("primeiro"));
             celula(rel, 50, QStringLiteral("segundo"));
             rel.SetVar(QStringLiteral("HORIZONTAL"), QStringLiteral("0"));
             rel.LinhaAdd();
             rel.SetGlobalVar(QStringLiteral("horizontal"), QStringLiteral("1"));
             rel.SetGlobalVar(QStringLiteral("naozebrar"), QStringLiteral("1"));
             linha(rel, QString(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             rel.Adicionar(); // a row without fields is none
             linha(rel, QStringLiteral("vazia"), {QString()});
             rel.GraficoItemAdd(QStringLiteral("Pagas"), 60);
             rel.GraficoItemAdd(QStringLiteral("Abertas"), 40);
             rel.GraficoAdd(0, 10);
             rel.coluna.exibicao = 1;
             celula(rel, 50, QStringLiteral("só texto"));
             rel.coluna.exibicao = 2;
             celula(rel, 50, QStringLiteral("só impressão"));
             rel.coluna.exibicao = 0;
             rel.LinhaAdd();
             celula(rel, 100, QStringLiteral("linha aberta ao fechar"));
         }},
        {"capa",
         [&](TKxRelatorio &rel) {
             rel.CapaAdd(QStringLiteral("Sobre"), QStringLiteral("Sub"), QStringLiteral("Capa"), QString(),
                         QString(), false, false, false);
             linha(rel, QString(), {QStringLiteral("depois da capa")});
         }},
        {"vazio", [](TKxRelatorio &) {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList esperado = peloArquivo(caso.preencher);
        const QStringList obtido = pelasLinhas(caso.preencher);
        ASSERT_EQ(esperado.size(), obtido.size());
        for (qsizetype i = 0; i < esperado.size(); ++i)
            EXPECT_EQ(esperado[i].toStdString(), obtido[i].toStdString()) << "formato " << i;
        const QList<QByteArray> arquivos = gravados(caso.preencher);
        for (qsizetype i = 0; i < esperado.size(); ++i)
            EXPECT_EQ(Win1252::fromUnicode(esperado[i]).toStdString(), arquivos[i].toStdString()) << "arquivo " << i;
    }
    EXPECT_EQ(documentos(), QStringList()) << "no document is left in the program folder";
}

TEST_F(LinhasRelatorio, DepoisDeFimSoAsLinhasGravadasNoArquivo)
{
    // Fim before closing loses the rows not yet written: the file is what renders.
    TKxRelatorio rel(false, QString(), false);
    for (int i = 0; i < 15; ++i) {
        rel.coluna.setTxt(QString::number(i));
        rel.ColunaAdd();
        rel.LinhaAdd();
    }
    rel.Fim();
    const QStringList linhas = rel.SaveCSV(QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas.last(), QStringLiteral("\"10\","));
}

TEST_F(LinhasRelatorio, UmaSegundaSaidaENenhumArquivoSobrescritoQuandoNaoHaSaida)
{
    TKxRelatorio rel(false, QString(), false);
    rel.CapaAdd(QStringLiteral("Sobre"), QStringLiteral("Sub"), QStringLiteral("Capa"), QString(), QString(), false,
                false, false);
    rel.coluna.setTxt(QStringLiteral("x"));
    rel.ColunaAdd();
    rel.LinhaAdd();
    QFile antigo(caminho("antigo.html"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antes");
    antigo.close();
    EXPECT_FALSE(rel.GravarHTML(caminho("antigo.html")));
    EXPECT_EQ(ler(caminho("antigo.html")), QByteArray("antes"));
    EXPECT_TRUE(rel.GravarCSV(caminho("depois.csv")));
    EXPECT_EQ(ler(caminho("depois.csv")), QByteArray("\r\n\"x\",\r\n")); // the cover is an empty line
    EXPECT_THROW(rel.GravarCSV(caminho("sem/pasta/r.csv")), FileError);
}

TEST_F(LinhasRelatorio, DigestoCalculadoAoGravarIgualAoDoArquivo)
{
    TKxRelatorio rel(false, QString(), false);
    for (int i = 0; i < 25; ++i) {
        rel.coluna.setTxt(QStringLiteral("Linha & %1 “x”").arg(i));
        rel.ColunaAdd();
        rel.LinhaAdd();
    }
    QString md5;
    rel.ExecutarParaArquivo(QStringLiteral("999Z"), QString(), md5, caminho("copia.xml"), nullptr);
    EXPECT_EQ(md5.size(), 32);
    EXPECT_EQ(md5, KxUteis::Md5File(caminho("copia.xml")));
}
