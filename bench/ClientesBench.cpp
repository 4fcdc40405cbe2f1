// The customer register and the customer picker on a company of 10,000 customers
// (in 30 groups of three levels, a third with a running recurring charge, every
// tenth inactive): the first page of each window as it opens, a search by name
// (also regardless of accents, and a CPF by its digits), a group, the next page and marking every row. Times are the median of seven
// runs and include filling the window's list.
//
//   customers_bench [customers]
//
// Run with QT_QPA_PLATFORM=offscreen.
#include "BancoBench.h"
#include "ClientesDados.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "Sacado.h"
#include "SelSacado.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Repeticoes = 7;

double mediana(const std::function<void()> &acao)
{
    std::vector<double> tempos;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        acao();
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

void preparar(int clientes)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    for (int g = 1; g <= 10; ++g)
        for (int s = 0; s <= 2; ++s) {
            const QString codigo = s == 0 ? QString::number(g) : QStringLiteral("%1.%2").arg(g).arg(s);
            d.ExecSql(QStringLiteral("INSERT INTO GRUPO_CLIENTE (ST_NOME_GRP, ST_HIERARQUIA_GRP, ST_ORDENACAO_GRP) "
                                     "VALUES ('Grupo %1', '%1', '%2')")
                          .arg(codigo, QStringLiteral("%1.%2.000").arg(g, 3, 10, QLatin1Char('0')).arg(s, 3, 10, QLatin1Char('0'))));
        }
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO SACADO (ST_NOME_SAC, ST_NOMEREF_SAC, ST_SINCRO_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, "
                  "ST_NUMERO_SAC, ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC, ST_EMAIL_SAC, ST_DIAVENCIMENTO_SAC, "
                  "ID_GRUPO_GRP, DT_DESATIVACAO_SAC) VALUES ('Cliente ' || LPAD(:I, 5, '0'), 'Fantasia ' || :I, "
                  "'C' || :I, '123.456.789-09', 'Rua das Flores', :I, 'Curitiba', 'PR', '80000-000', "
                  "'cliente' || :I || '@exemplo.com', MOD(:I, 28) + 1, "
                  "(SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP ROWS (MOD(:I, 30) + 1) TO (MOD(:I, 30) + 1)), "
                  "IIF(MOD(:I, 10) = 0, DATEADD(-1 DAY TO CURRENT_DATE), NULL)); "
                  "IF (MOD(:I, 3) = 0) THEN INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_EMPRESA_MENS, "
                  "ST_DESCRICAO_MENS, ST_VALOR_MENS) VALUES (:I, 1, 'Mensalidade', 100); "
                  "I = I + 1; END END")
                  .arg(clientes));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bool ok = false;
    int clientes = app.arguments().value(1).toInt(&ok);
    if (!ok || clientes <= 0)
        clientes = 10000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("CLIENTES.GDB"));
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    if (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    preparar(clientes);
    std::printf("company database with %d customers made in %.1f s\n", clientes, relogio.elapsed() / 1000.0);

    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));

    TFormSacado lista(nullptr, &usuario);
    const double primeira = mediana([&] {
        lista.filtro.pagina = 0;
        lista.listarSacados();
    });
    std::printf("register, first page (%d rows):          %8.1f ms\n", lista.ListViewSacado->topLevelItemCount(),
                primeira);
    lista.EdFiltro->setText(QStringLiteral("100"));
    std::printf("register, first page of 100:             %8.1f ms\n", mediana([&] { lista.listarSacados(); }));
    lista.EdFiltro->setText(QStringLiteral("1000"));
    lista.EdBusca->setText(QStringLiteral("Cliente 09"));
    std::printf("register, name search (%d rows):         %8.1f ms\n", int(ClientesDados::listarSacados(lista.filtro).size()),
                mediana([&] { lista.listarSacados(); }));
    // Searches regardless of case and accents, and a CPF by its digits, against a
    // floor of one plain scan of every customer in the same run.
    const double varredura = mediana([] {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT COUNT(*) FROM SACADO WHERE ST_NOME_SAC CONTAINING 'X'"));
    });
    std::printf("floor, one scan of every customer:       %8.1f ms\n", varredura);
    lista.EdBusca->setText(QStringLiteral("CLÍENTE 09"));
    const double acentos = mediana([&] { lista.listarSacados(); });
    std::printf("register, \"CLÍENTE 09\" (%d rows):           %8.1f ms  %.1fx floor\n",
                lista.ListViewSacado->topLevelItemCount(), acentos, acentos / varredura);
    lista.EdBusca->setText(QStringLiteral("Conceição"));
    const double nenhum = mediana([&] { lista.listarSacados(); });
    std::printf("register, \"Conceição\", no one (scan):       %8.1f ms  %.1fx floor\n", nenhum, nenhum / varredura);
    lista.ComboBox1->setCurrentIndex(4);
    lista.EdBusca->setText(QStringLiteral("123.456.789-09"));
    const double documento = mediana([&] { lista.listarSacados(); });
    std::printf("register, CPF with punctuation (%d rows):  %8.1f ms  %.1fx floor\n",
                lista.ListViewSacado->topLevelItemCount(), documento, documento / varredura);
    lista.ComboBox1->setCurrentIndex(2);
    lista.EdBusca->clear();
    lista.CbGrupos->setCurrentIndex(2 + 3);
    std::printf("register, group 2 with subgroups:        %8.1f ms\n", mediana([&] { lista.listarSacados(); }));
    lista.CbGrupos->setCurrentIndex(0);
    lista.filtro.pagina = 9;
    std::printf("register, page 10:                       %8.1f ms\n", mediana([&] { lista.listarSacados(); }));
    lista.filtro.ordem = 3;
    lista.filtro.pagina = 0;
    std::printf("register, first page by name:            %8.1f ms\n", mediana([&] { lista.listarSacados(); }));
    bool marcar = true;
    std::printf("register, mark or unmark all:            %8.1f ms\n", mediana([&] {
                    lista.marcarTodos(marcar);
                    marcar = !marcar;
                }));

    TFormSelSacado picker;
    std::printf("picker, first page (%d rows):             %8.1f ms\n",
                [&] { picker.pesquisarSacados(true); return picker.ListViewSacados->topLevelItemCount(); }(),
                mediana([&] {
                    picker.pagina = 0;
                    picker.pesquisarSacados(true);
                }));
    picker.EDSacado->setCurrentText(QStringLiteral("cliente 0"));
    std::printf("picker, every column search:             %8.1f ms\n", mediana([&] { picker.pesquisarSacados(false); }));
    picker.ComboBox1->setCurrentIndex(3);
    std::printf("picker, name search:                     %8.1f ms\n", mediana([&] { picker.pesquisarSacados(false); }));
    picker.ComboBox1->setCurrentIndex(0);
    picker.EDSacado->setCurrentText(QStringLiteral("123.456.789-09"));
    const double porDocumento = mediana([&] { picker.pesquisarSacados(false); });
    std::printf("picker, every column, CPF typed:         %8.1f ms  %.1fx floor\n", porDocumento, porDocumento / varredura);
    picker.EDSacado->setCurrentText(QString());
    picker.CbGrupos->setCurrentIndex(4);
    std::printf("picker, group 2 with subgroups:          %8.1f ms\n", mediana([&] { picker.pesquisarSacados(true); }));
    picker.CbGrupos->setCurrentIndex(0);
    picker.pagina = 40;
    std::printf("picker, page 41:                         %8.1f ms\n", mediana([&] { picker.pesquisarSacados(true); }));
    picker.pagina = 0;
    picker.definirMultiplaSelecao(true);
    picker.EdFiltro->setText(QStringLiteral("1000"));
    picker.pesquisarSacados(true);
    std::printf("picker, mark or unmark 1000, list ids:   %8.1f ms\n", mediana([&] {
                    picker.marcarTodos(marcar);
                    marcar = !marcar;
                    picker.listarIdsMarcados();
                }));
    std::printf("peak memory: %ld kB\n", BancoBench::picoDeMemoriaKb());
    ConexaoDados::compartilhada().fechar();
    return primeira < 100 ? 0 : 2;
}
