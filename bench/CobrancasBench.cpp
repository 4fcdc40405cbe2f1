// Charges on a company database of realistic size: 10,000 customers and 100,000
// charges issued through TCobranca::gerarBoleto on one account, then the charges
// list's first page and a page near the end with the main window's default filter,
// the same statements through bare QSqlQuery, the first page of every month with
// all statuses, marking every row of a 1,000-row page of the main window's list
// and opening the new-charge dialog (offscreen), the list read again as after a
// save (query, records and rows; 100 and 1,000 rows, first and last page) against
// the same page through bare QSqlQuery,
// settlements through TCobranca::liquidarCobranca, the list's PLAN and the
// process's peak memory. The
// charges are issued as one batch (TCobranca::LoteEmissao), as the monthly generation
// issues them; the same run measures one-row committed INSERTs, the floor of any work
// that commits per charge. Target: issuing within 3 times that floor per charge (the
// program exits non-zero while it is missed).
//
//   charges [customers] [charges] [settlements] [file]
//
// Defaults 10000 100000 10000; with a file the database is made there and kept.
#include "BancoBench.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "ConexaoDados.h"
#include "EsquemaBanco.h"
#include "KxUteis.h"
#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"
#include "NovoBoleto.h"
#include "customDados.h"
#include "dadosSeguranca.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using BancoBench::argumento;

constexpr int Pagina = 100;
constexpr int Repeticoes = 7;

QString hoje()
{
    return Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
}

void prepararEmpresa(int clientes)
{
    TcustomDados d;
    d.ExecSql(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (1, 'Empresa')"));
    d.ExecSql(QStringLiteral(
        "INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, "
        "ST_CODIGOACENTE_CB, ST_CARTEIRA_CB, ST_CAMPOEXTRA_CB, ST_CODEMPRESA_CB) VALUES "
        "(1, '001', '0123-4', '12345-6', '777-1', '18', '1234567', '')"));
    d.ExecSql(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "INSERT INTO SACADO (ST_NOME_SAC, ST_CGC_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, "
                  "ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC) VALUES ('Cliente ' || LPAD(:I, 5, '0'), "
                  "'123.456.789-09', 'Rua das Flores', :I, 'Curitiba', 'PR', '80000-000'); "
                  "I = I + 1; END END")
                  .arg(clientes));
}

int idDaConta()
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT MIN(ID_CONTA_CB) AS ID FROM CONTA_BANCO"));
    return d.AsInteger(QStringLiteral("ID"));
}

int primeiroSacado()
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT MIN(ID_SACADO_SAC) AS ID FROM SACADO"));
    return d.AsInteger(QStringLiteral("ID"));
}

// One-row INSERTs, each committed on its own, through bare QtSql: microseconds per row.
double insercaoComprometida(int quantas)
{
    return BancoBench::insercoesComprometidasNs(quantas) / 1000.0 / std::max(quantas, 1);
}

// Issues the charges one by one in one batch, round the customers, due over the
// coming year. Answers the milliseconds, or -1 after the first refusal.
qint64 emitir(TCobranca &cobrancas, TDadosSeguranca &usuario, int quantas, int clientes, int conta)
{
    const TCobranca::LoteEmissao lote(cobrancas);
    const int primeiro = primeiroSacado();
    const QDate base = Clock::today();
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < quantas; ++i) {
        TKxParams p = cobrancas.gerarBoletoGp(&usuario);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(primeiro + i % clientes));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(conta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"),
                   base.addDays(1 + i % 365).toString(QStringLiteral("dd/MM/yyyy")));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("%1,%2").arg(50 + i % 950).arg(i % 100, 2, 10, QLatin1Char('0')));
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        if (!r.contains(QStringLiteral("id_retorno=-1"))) {
            std::fprintf(stderr, "charge %d refused: %s\n", i + 1, qPrintable(r.join(QLatin1Char(' '))));
            return -1;
        }
        if ((i + 1) % 10000 == 0)
            std::fprintf(stderr, "  %d charges, %.1f s\n", i + 1, relogio.elapsed() / 1000.0);
    }
    return relogio.elapsed();
}

// The window's first load: page of 100, "2. Mostrar apenas itens não liquidados.",
// due this month ("MM/YYYY"; an empty month lists every date), every kind, order 0.
TKxParams filtroPadrao(TCobranca &cobrancas, TDadosSeguranca &usuario, const QString &mes, int indice,
                       bool contar, const QString &status = QStringLiteral("1"), int pagina = Pagina)
{
    TKxParams p = cobrancas.listarCobrancasGp(&usuario);
    p.SetParam(QStringLiteral("LIMITE_BOL"), QString::number(pagina));
    p.SetParam(QStringLiteral("INDEX_BOL"), QString::number(indice));
    p.SetParam(QStringLiteral("FL_STATUS_RECB"), status);
    p.SetParam(QStringLiteral("FILTRO_RECB_CANCEL"), QStringLiteral("0"));
    p.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), mes);
    p.SetParam(QStringLiteral("ST_MESANO_COMP"), hoje());
    p.SetParam(QStringLiteral("ORDENACAO"), QStringLiteral("0"));
    if (contar)
        p.SetParam(QStringLiteral("NUMERO_LOTE"), QStringLiteral("1"));
    return p.CheckParams();
}

struct Tempo
{
    double melhor = 0;
    double mediana = 0;
    int linhas = 0;
};

template<typename Medir>
Tempo medir(Medir &&uma)
{
    std::vector<double> tempos;
    Tempo t;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        t.linhas = uma();
        tempos.push_back(relogio.nsecsElapsed() / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    t.melhor = tempos.front();
    t.mediana = tempos[tempos.size() / 2];
    return t;
}

// Our page: the operation, then every column of every row as text.
int paginaNossa(TCobranca &cobrancas, const TKxParams &params)
{
    cobrancas.listarCobrancas(params);
    int linhas = 0;
    const int colunas = cobrancas.FieldCount();
    qint64 soma = 0;
    for (; !cobrancas.Eof(); cobrancas.Next(), ++linhas)
        for (int c = 0; c < colunas; ++c)
            soma += cobrancas.AsStringAt(c).size();
    return soma >= 0 ? linhas : -1;
}

// The same page as the list reads it: one _TDado record per row.
int paginaComRegistros(TCobranca &cobrancas, const TKxParams &params)
{
    cobrancas.listarCobrancas(params);
    int linhas = 0;
    for (; !cobrancas.Eof(); cobrancas.Next(), ++linhas) {
        _TDado dado;
        cobrancas.lerDado(dado);
    }
    return linhas;
}

// The same statement through bare QtSql.
int paginaPura(const QString &sql)
{
    QSqlQuery q(ConexaoDados::compartilhada().database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(sql);
    int linhas = 0;
    qint64 soma = 0;
    const int colunas = q.record().count();
    while (q.next()) {
        ++linhas;
        for (int c = 0; c < colunas; ++c)
            soma += q.value(c).toString().size();
    }
    return soma >= 0 ? linhas : -1;
}

void imprimirPagina(const char *nome, const Tempo &nossa, const Tempo &registros, const Tempo &pura)
{
    std::printf("%s (%d rows): listarCobrancas %.1f ms (median %.1f), with _TDado records %.1f ms, "
                "bare QSqlQuery %.1f ms (median %.1f); ratio %.2f (target <= 1.30)\n",
                nome, nossa.linhas, nossa.melhor, nossa.mediana, registros.melhor, pura.melhor,
                pura.mediana, nossa.mediana / std::max(pura.mediana, 0.001));
}

qint64 liquidar(TCobranca &cobrancas, TDadosSeguranca &usuario, int quantas, int conta)
{
    TcustomDados ids;
    ids.OpenSql(QStringLiteral("SELECT FIRST %1 ID_RECEBIMENTO_RECB FROM RECEBIMENTO ORDER BY ID_RECEBIMENTO_RECB")
                    .arg(quantas));
    QStringList lista;
    for (; !ids.Eof(); ids.Next())
        lista << ids.AsStringAt(0);
    QElapsedTimer relogio;
    relogio.start();
    for (const QString &id : std::as_const(lista)) {
        TKxParams p = cobrancas.liquidarCobrancaGp(&usuario);
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), QStringLiteral("101,00"));
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), id);
        p.SetParam(QStringLiteral("FL_REMESSASTATUS_RECB"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("DT_RECEBIMENTO_RECB"), hoje());
        p.SetParam(QStringLiteral("DT_LIQUIDACAO_RECB"), hoje());
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("VALOR_JUROS"), QStringLiteral("1,00"));
        p.SetParam(QStringLiteral("ID_CONTA_CB"), QString::number(conta));
        const QStringList r = cobrancas.liquidarCobranca(p.CheckParams());
        if (!r.contains(QStringLiteral("id_retorno=-1"))) {
            std::fprintf(stderr, "settlement of %s refused: %s\n", qPrintable(id), qPrintable(r.join(QLatin1Char(' '))));
            return -1;
        }
    }
    return relogio.elapsed();
}

// The main window's list with a page of 1,000 charges: every row marked (the
// "Marcar todas as cobranças" of the menu) and drawn; then the new-charge dialog
// opened and shown, as "Nova cobrança" opens it.
void medirJanelas(TCobranca &cobrancas, TDadosSeguranca &usuario)
{
    ListaCobrancas lista;
    lista.limiteCobrancas = 1000;
    lista.filtro.status = 0;
    if (!lista.carregar(cobrancas, &usuario, nullptr).isEmpty())
        return;
    ModeloCobrancas modelo;
    modelo.definir(lista.dadosCobrancas, QStringLiteral("1"), QStringLiteral("2"));
    QTreeView vista;
    vista.setModel(&modelo);
    vista.resize(1000, 600);
    vista.show();
    QApplication::processEvents();
    bool marcar = true;
    const Tempo marcacao = medir([&] {
        modelo.marcarTodos(marcar);
        marcar = !marcar;
        vista.viewport()->repaint();
        QApplication::processEvents();
        return int(modelo.linhasMarcadas().size());
    });
    std::printf("marking every row of a %d-row page: %.1f ms (median %.1f); under 200 ms: %s\n",
                int(lista.dadosCobrancas.size()), marcacao.melhor, marcacao.mediana,
                marcacao.mediana < 200 ? "yes" : "NO");
    const Tempo dialogo = medir([&] {
        TFormNovoBoleto janela(&usuario);
        janela.idEmpresa = QStringLiteral("1");
        janela.novaCobranca();
        janela.show();
        QApplication::processEvents();
        const int contas = janela.CbConta->count();
        janela.hide();
        return contas;
    });
    std::printf("opening the new-charge dialog: %.1f ms (median %.1f); under 200 ms: %s\n", dialogo.melhor,
                dialogo.mediana, dialogo.mediana < 200 ? "yes" : "NO");

    // The list read again as the main window does when a window that wrote charges
    // or customers closes: the query, the records and the model's rows, all
    // statuses of every date, on the first page and on the last.
    for (const int pagina : {ListaCobrancas::LimitePadrao, ListaCobrancas::LimiteMaximo}) {
        ListaCobrancas releitura;
        releitura.limiteCobrancas = pagina;
        releitura.filtro.status = 0;
        ModeloCobrancas linhas;
        int total = 0;
        {
            TKxParams p = filtroPadrao(cobrancas, usuario, QString(), 0, true, QStringLiteral("0"));
            cobrancas.listarCobrancas(p);
            total = cobrancas.AsInteger(QStringLiteral("CONT"));
        }
        for (const int indice : {0, std::max(0, total - pagina)}) {
            releitura.indiceCobrancas = indice;
            const Tempo t = medir([&] {
                if (!releitura.carregar(cobrancas, &usuario, nullptr).isEmpty())
                    return -1;
                linhas.definir(releitura.dadosCobrancas, QStringLiteral("1"), QStringLiteral("2"));
                return int(releitura.dadosCobrancas.size());
            });
            // the floor: the same page's statement through bare QtSql
            const QString sql = TCobranca::sqlListarCobrancas(
                filtroPadrao(cobrancas, usuario, QString(), indice, false, QStringLiteral("0"), pagina));
            const Tempo pura = medir([&] { return paginaPura(sql); });
            std::printf("reading the list again after a save, %d-row page at row %d of %d: %.1f ms (median %.1f); "
                        "bare QSqlQuery of the page %.1f ms (median %.1f); ratio %.2f\n",
                        t.linhas, indice + 1, total, t.melhor, t.mediana, pura.melhor, pura.mediana,
                        t.mediana / std::max(pura.mediana, 0.001));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    BancoBench::semTelaSalvoEscolha();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clientes = argumento(args, 1, 10000);
    const int quantas = argumento(args, 2, 100000);
    const int liquidacoes = std::min(argumento(args, 3, 10000), quantas);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir pasta;
    const QString caminho = args.size() > 4 ? args.at(4) : pasta.filePath(QStringLiteral("BENCH.GDB"));
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    const bool reaproveitar = QFileInfo::exists(caminho);
    if ((!reaproveitar
         && (!EsquemaBanco::criarBancoVazio(caminho, &erro) || !BancoBench::semEscritaForcada(caminho)))
        || !ConexaoDados::compartilhada().abrir(caminho, &erro)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(erro));
        return 1;
    }
    if (!reaproveitar) {
        prepararEmpresa(clientes);
        std::printf("company database with %d customers made in %.1f s (forced writes off)\n", clientes,
                    relogio.elapsed() / 1000.0);
    }
    const int conta = idDaConta();

    TDadosSeguranca usuario;
    usuario.setUsuario(QStringLiteral("BENCH"));
    usuario.setRight(10, true);
    usuario.setRight(11, true);
    TCobranca cobrancas;
    double razaoEmissao = 0;

    if (reaproveitar) {
        std::printf("measuring the charges already in %s\n", qPrintable(caminho));
    } else {
        const double piso = insercaoComprometida(std::min(quantas, 10000));
        std::printf("one-row committed INSERTs: %.0f us each\n", piso);
        const qint64 emissao = emitir(cobrancas, usuario, quantas, clientes, conta);
        if (emissao < 0)
            return 1;
        const double porCobranca = emissao * 1000.0 / std::max(quantas, 1);
        razaoEmissao = porCobranca / std::max(piso, 0.001);
        std::printf("issued %d charges through gerarBoleto in %.1f s: %.0f charges/s, %.0f us each; "
                    "%.2f times a committed INSERT (target <= 3): %s\n",
                    quantas, emissao / 1000.0, quantas * 1000.0 / std::max<qint64>(emissao, 1), porCobranca,
                    razaoEmissao, razaoEmissao <= 3.0 ? "yes" : "NO");
    }

    const struct { const char *nome; QString mes; QString status; } filtros[] = {
        {"default filter (pending charges due this month, order 0)", Clock::today().toString(QStringLiteral("MM/yyyy")),
         QStringLiteral("1")},
        {"every month (pending charges, order 0)", QString(), QStringLiteral("1")},
        {"every month, all statuses (order 0)", QString(), QStringLiteral("0")},
    };
    for (const auto &filtro : filtros) {
        cobrancas.listarCobrancas(filtroPadrao(cobrancas, usuario, filtro.mes, 0, true, filtro.status));
        const int total = cobrancas.AsInteger(QStringLiteral("CONT"));
        const int fim = std::max(0, total - Pagina);
        std::printf("\n%s: %d charges\n", filtro.nome, total);

        const QString sqlLista = TCobranca::sqlListarCobrancas(filtroPadrao(cobrancas, usuario, filtro.mes, fim, false, filtro.status));
        std::printf("list statement:\n%s\nPLAN: %s\n",
                    qPrintable(QString(sqlLista).replace(QLatin1String("\r\n"), QLatin1String("\n"))),
                    qPrintable(BancoBench::plano(caminho, sqlLista)));

        const struct { const char *nome; int indice; } paginas[] = {{"first page", 0}, {"page near the end", fim}};
        for (const auto &pagina : paginas) {
            const TKxParams params = filtroPadrao(cobrancas, usuario, filtro.mes, pagina.indice, false, filtro.status);
            const QString sql = TCobranca::sqlListarCobrancas(params);
            // Warm both paths once.
            paginaNossa(cobrancas, params);
            paginaPura(sql);
            const Tempo nossa = medir([&] { return paginaNossa(cobrancas, params); });
            const Tempo registros = medir([&] { return paginaComRegistros(cobrancas, params); });
            const Tempo pura = medir([&] { return paginaPura(sql); });
            imprimirPagina(pagina.nome, nossa, registros, pura);
            if (pagina.indice == 0)
                std::printf("first page under 150 ms: %s\n", nossa.mediana < 150 ? "yes" : "NO");
        }
    }
    std::printf("\n");
    medirJanelas(cobrancas, usuario);
    std::printf("\n");

    const qint64 liquidacao = liquidar(cobrancas, usuario, liquidacoes, conta);
    if (liquidacao < 0)
        return 1;
    std::printf("settled %d charges through liquidarCobranca in %.1f s: %.0f settlements/s\n", liquidacoes,
                liquidacao / 1000.0, liquidacoes * 1000.0 / std::max<qint64>(liquidacao, 1));
    std::printf("peak memory (VmHWM): %ld kB\n", BancoBench::picoDeMemoriaKb());
    std::printf("total run: %.1f s\n", relogio.elapsed() / 1000.0);
    ConexaoDados::compartilhada().fechar();
    return razaoEmissao <= 3.0 ? 0 : 2;
}
