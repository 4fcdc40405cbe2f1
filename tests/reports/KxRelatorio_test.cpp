#include "KxRelatorio.h"

#include "Deruvuzova.h"
#include "Errors.h"
#include "KxUteisSeguranca.h"
#include "XML2Cob.h"
#include "support/PastaPrograma.h"

#include <sys/stat.h>

#include <QFileInfo>

namespace {

class Relatorio : public PastaPrograma
{
protected:
    // The builder's document, closed; the file stays.
    static QByteArray bytes(TKxRelatorio &rel)
    {
        rel.Fechar();
        return ler(rel.arquivo());
    }
    // The rows as TXML2Cob reads them back, each as its name=value lines.
    static QList<QStringList> linhas(TKxRelatorio &rel)
    {
        QList<QStringList> lidas;
        rel.Renderizar(
            [&](TXML2Cob &leitor) {
                for (; !leitor.fim(); leitor.proximo())
                    lidas << leitor.linhaAtual();
                return QString();
            },
            QString());
        return lidas;
    }
};

} // namespace

TEST_F(Relatorio, TituloLinhasPaginaEGraficos)
{
    TKxRelatorio rel(false, QStringLiteral("3/2024"), true); // no logo.png in the folder
    rel.conf.titulo = QStringLiteral("Títulos & Cia");
    rel.conf.tituloC = QStringLiteral("TITULOS");
    rel.conf.subtitulo = QStringLiteral("Março/2024");
    rel.conf.codigo = QStringLiteral("101A");
    rel.conf.condominio = QStringLiteral("Cond");
    rel.conf.rodape = QStringLiteral("Rodapé %pagina%");
    rel.conf.horizontal = true;
    rel.conf.emitidopor = QStringLiteral("TESTE");
    rel.conf.emitidoem = QStringLiteral("15/03/2024 10:00");
    rel.Add();

    rel.linha.estilo = QStringLiteral("cabecalho");
    rel.coluna.largura = 60;
    rel.coluna.setTxt(QStringLiteral("Sacado"));
    rel.coluna.estilo = QStringLiteral("negrito");
    rel.ColunaAdd();
    rel.coluna.largura = 40;
    rel.coluna.setValor(Currency::fromRaw(12345000));
    rel.ColunaAdd();
    rel.LinhaAdd();

    // Style and value clear after each cell; width, alignment, proportion and
    // display carry over.
    rel.linha.estilo.clear();
    rel.linha.autoAjuste = true;
    rel.coluna.largura = 50;
    rel.coluna.proporcional = false;
    rel.coluna.setTxt(QStringLiteral("só texto"));
    rel.coluna.alinhamento = TKxColuna::Centro;
    rel.coluna.exibicao = 1;
    rel.ColunaAdd();
    rel.coluna.setTxt(QStringLiteral("x"));
    rel.coluna.exibicao = 2;
    rel.coluna.valor = 0.5;
    rel.ColunaAdd();
    rel.LinhaAdd();

    rel.PaginaAdd();

    // The page break's height and style stay for the next rows.
    rel.coluna.exibicao = 0;
    rel.coluna.proporcional = true;
    rel.coluna.largura = 100;
    rel.GraficoItemAdd(QStringLiteral("Jan"), 10);
    rel.GraficoItemAdd(QStringLiteral("Fev"), 0);
    rel.GraficoItemAdd(QStringLiteral("Mar"), 1234.5678);
    rel.GraficoAdd(0, 10);
    rel.GraficoItemAdd(QStringLiteral("A"), 1);
    rel.GraficoAdd(2, 0);

    EXPECT_EQ(rel.linhasFechadas(), 6);
    EXPECT_EQ(bytes(rel), fixture(QStringLiteral("relatorio.xml")));
}

TEST_F(Relatorio, SoOTituloDaUmaLinhaVaziaAntesDoBloco)
{
    TKxRelatorio rel(true, QString(), false);
    rel.Add();
    const QList<QStringList> lidas = linhas(rel);
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas[0], QStringList({QStringLiteral("C1.T=100"), QStringLiteral("C1.PROP=1"),
                                     QStringLiteral("C1.STY="), QStringLiteral("C1.TXT="),
                                     QStringLiteral("CONT=1"), QStringLiteral("T=20"),
                                     QStringLiteral("STY=texto")}));
    EXPECT_EQ(lidas[1].value(0), QStringLiteral("STY=relatorio"));
    EXPECT_FALSE(lidas[1].join(QLatin1Char(';')).contains(QStringLiteral("CONT=")));
}

TEST_F(Relatorio, LinhaSemCelulasConta)
{
    TKxRelatorio rel(false, QString(), false);
    rel.LinhaAdd();
    rel.LinhaAdd();
    EXPECT_EQ(rel.linhasFechadas(), 2);
    const QString xml = rel.GetXML();
    EXPECT_FALSE(xml.contains(QStringLiteral("<cobranca>")));
    // The layout globals went out with the first call, once.
    EXPECT_EQ(xml.count(QStringLiteral("<entrecolunas>7</entrecolunas>")), 1);
    EXPECT_TRUE(documentos().isEmpty());
}

TEST_F(Relatorio, CapaComLogoGrande)
{
    const QString logo = imagem(QStringLiteral("logo.png"), 4);
    TKxRelatorio rel(true, QStringLiteral("3/2024"), true);
    rel.CapaAdd(QStringLiteral("Sobre"), QStringLiteral("Sub"), QStringLiteral("Título"),
                QStringLiteral("modelo1"), imagem(QStringLiteral("grande.png"), 16), true, false, true);
    rel.CapaAdd(QStringLiteral("S"), QString(), QStringLiteral("T"), QString(),
                caminho(QStringLiteral("nao-ha.png")), false, true, false);

    rel.Fechar();
    TXML2Cob leitor;
    leitor.abrir(rel.arquivo(), -1, QString(), -1);
    EXPECT_EQ(leitor.logotipo().size(), QSize(4, 4));
    EXPECT_EQ(leitor.logoGrande().size(), QSize(16, 16));
    EXPECT_EQ(leitor.valor(QStringLiteral("logoretangular")), QStringLiteral("1"));
    EXPECT_EQ(leitor.valor(QStringLiteral("mes.ref")), QStringLiteral("3/2024"));
    ASSERT_FALSE(leitor.fim());
    EXPECT_EQ(leitor.linhaAtual(),
              QStringList({QStringLiteral("MODELO=modelo1"), QStringLiteral("STY=capa"),
                           QStringLiteral("C.TITULO=Título"), QStringLiteral("C.SOBRETITULO=Sobre"),
                           QStringLiteral("C.SUBTITULO=Sub"), QStringLiteral("C.COMLOGO=1"),
                           QStringLiteral("C.FONTEGRANDE=0"), QStringLiteral("C.NUMCAPA=1")}));
    leitor.proximo();
    ASSERT_FALSE(leitor.fim());
    EXPECT_EQ(leitor.valor(QStringLiteral("c.fontegrande")), QStringLiteral("1"));
    EXPECT_EQ(leitor.valor(QStringLiteral("modelo")), QString());
    leitor.proximo();
    EXPECT_TRUE(leitor.fim());
    rel.Fim();
}

TEST_F(Relatorio, GlobalTardiaDepoisDaDecimaPrimeiraLinha)
{
    TKxRelatorio rel(false, QString(), false);
    for (int i = 0; i < 11; ++i) {
        rel.coluna.setTxt(QString::number(i));
        rel.ColunaAdd();
        rel.LinhaAdd();
    }
    EXPECT_THROW(rel.SetGlobalVar(QStringLiteral("rodape"), QStringLiteral("tarde")), KxError);
    rel.Fim();
}

TEST_F(Relatorio, RenderizarLeUmaCopiaESalvaOResultado)
{
    TKxRelatorio rel(false, QString(), false);
    rel.coluna.setTxt(QStringLiteral("Ação & cia"));
    rel.ColunaAdd();
    rel.LinhaAdd();
    const QString destino = caminho(QStringLiteral("saida.txt"));
    QString copia;
    const QString texto = rel.Renderizar(
        [&](TXML2Cob &leitor) {
            copia = leitor.arquivo();
            return leitor.valor(QStringLiteral("c1.txt")) + QStringLiteral(" €");
        },
        destino);
    EXPECT_EQ(texto, QStringLiteral("Ação E cia €"));
    EXPECT_EQ(ler(destino), QByteArray("A\xe7\xe3o E cia \x80"));
    // The copy is named by the MD5 of the text and removed; the document too.
    EXPECT_TRUE(QFileInfo(copia).fileName().endsWith(QStringLiteral(".xml")));
    EXPECT_TRUE(documentos().isEmpty());
}

TEST_F(Relatorio, VisualizarEntregaOArquivoEOTokenAoCompanheiro)
{
    // The companion writes its arguments into a pipe: reading it waits for the
    // companion itself, however slow the machine, and no longer.
    const QString saida = caminho(QStringLiteral("argumentos"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(saida).constData(), 0600), 0);
    QFile script(caminho(QStringLiteral("deruvuzova")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + saida.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(Deruvuzova::programa(), script.fileName());

    TKxRelatorio rel(false, QString(), false);
    rel.Add();
    const QString arquivo = rel.arquivo();
    rel.Visualizar();

    const QStringList argumentos = QString::fromUtf8(ler(saida)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(argumentos.size(), 2);
    EXPECT_EQ(argumentos[0], arquivo);
    EXPECT_EQ(argumentos[1], KxUteis::Md5File(arquivo) + KxUteis::Md5Hex(arquivo + QStringLiteral("qmw47")));
    EXPECT_EQ(argumentos[1].size(), 64);
    // The document stays for the companion, closed.
    EXPECT_TRUE(ler(arquivo).endsWith("</cobrancas>"));
}
