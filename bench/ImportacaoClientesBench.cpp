// The customer import on a big file: a delimited text of a million customers (by
// default) loaded into the preview the window shows, then the first of them written
// as customers the way "&2. Processar" writes them. Prints the load's rate and the
// process's peak memory against the bare floors measured in the same run: the file
// read line by line with nothing kept, and one-row committed INSERTs into SACADO.
//
//   customer_import [lines] [imported]     (defaults 1000000 and 20000)
#include "BancoBench.h"
#include "ClientesDados.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "customDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool escreverArquivo(const QString &caminho, int linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bloco;
    bloco += "Nome;CPF;Endereco;Numero;Cidade;Estado;Cep;Identificador;Vencimento;Email\r\n";
    for (int i = 1; i <= linhas; ++i) {
        bloco += QStringLiteral("Cliente Importado %1;123.456.789-09;Rua José de Alencar;%1;São Paulo;SP;01000-000;"
                                "IMP%1;%2;cliente%1@exemplo.com.br\r\n")
                     .arg(i)
                     .arg(i % 28 + 1)
                     .toUtf8();
        if (bloco.size() > (1 << 20)) {
            f.write(bloco);
            bloco.clear();
        }
    }
    f.write(bloco);
    return f.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int linhas = BancoBench::argumento(app.arguments(), 1, 1000000);
    const int importados = qMin(linhas, BancoBench::argumento(app.arguments(), 2, 20000));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("clientes.csv"));
    const QString caminho = pasta.filePath(QStringLiteral("IMPORTACAO.GDB"));
    QString erro;
    if (!escreverArquivo(arquivo, linhas) || !EsquemaBanco::criarBancoVazio(caminho, &erro)
        || !BancoBench::semEscritaForcada(caminho) || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(erro));
        return 1;
    }
    const double tamanhoMiB = QFile(arquivo).size() / 1048576.0;
    std::printf("file: %d lines, %.1f MiB\n", linhas, tamanhoMiB);
    const long memoriaInicial = BancoBench::picoDeMemoriaKb();

    // floor: the file read line by line, nothing kept
    QElapsedTimer t;
    t.start();
    {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        qint64 n = 0;
        while (!f.atEnd())
            n += f.readLine().size();
        if (n == 0)
            return 1;
    }
    const double leituraNua = t.nsecsElapsed() / 1e9;

    t.restart();
    QList<ClientesDados::LinhaImportacao> preVisualizacao =
        ClientesDados::carregarArquivoCSV(arquivo, QStringLiteral(";"), QString());
    const double carga = t.nsecsElapsed() / 1e9;
    const long picoCarga = BancoBench::picoDeMemoriaKb();
    std::printf("load into the preview: %.2f s (%.0f lines/s), bare line read %.2f s, ratio %.1fx\n", carga,
                preVisualizacao.size() / carga, leituraNua, carga / leituraNua);
    std::printf("peak memory after the load: %.0f MiB (%.0f MiB before; target under 300 MiB)\n", picoCarga / 1024.0,
                memoriaInicial / 1024.0);

    // floor: one-row committed INSERTs into the same table through bare QtSql
    const int amostra = qMin(importados, 5000);
    double insertNu = 0;
    {
        QSqlDatabase bd = ConexaoDados::compartilhada().database();
        QSqlQuery q(bd);
        t.restart();
        for (int i = 0; i < amostra; ++i) {
            bd.transaction();
            q.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC, ST_CGC_SAC) "
                                  "VALUES ('Piso %1', 'PISO%1', '123.456.789-09')")
                       .arg(i));
            bd.commit();
        }
        insertNu = t.nsecsElapsed() / 1e9 / amostra;
    }

    t.restart();
    ClientesDados::ImportadorClientes importador;
    ClientesDados::ContagemImportacao contagem;
    for (int i = 0; i < importados; ++i) {
        preVisualizacao[i].marcada = true;
        importador.importar(preVisualizacao[i], contagem);
    }
    const double escrita = t.nsecsElapsed() / 1e9;
    const double porSegundo = contagem.novos / escrita;
    std::printf("import: %d customers in %.2f s, %.0f customers/s (target 2,000/s); committed INSERT %.0f µs, "
                "ratio %.1fx\n",
                contagem.novos, escrita, porSegundo, insertNu * 1e6, escrita / contagem.novos / insertNu);
    std::printf("peak memory: %.0f MiB\n", BancoBench::picoDeMemoriaKb() / 1024.0);
    ConexaoDados::compartilhada().fechar();
    const bool alcancou = contagem.novos == importados && porSegundo >= 2000
                          && (linhas < 1000000 || BancoBench::picoDeMemoriaKb() < 300 * 1024);
    return alcancou ? 0 : 2;
}
