// The values of the customers' extra-data sheets, per sheet and customer.

#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "PlanilhaClass.h"
#include "RelatorioApoio.h"
#include "SacadoClass.h"

using namespace RelatorioApoio;

namespace {

// The input is compared after toLower, so "Todas" or "TODAS" also selects every sheet.
const QString Todas = QStringLiteral("todas");
// In a custom subtitle the marker is removed and the sheet names are appended at the end, wherever
// the marker stood: "Exibindo planilhas: <planilha_selecionada>" becomes "Exibindo planilhas: "
// followed by the names.
const QString Marcador = QStringLiteral("<planilha_selecionada>");

// Reads one customer by id and answers its ST_NOME_SAC. It makes one query per call, and it is
// called for each customer heading.
QString nomeSacado(TGenericoGlobalInfo *sessao, int id)
{
    TSacado sacado;
    TKxParams p = sacado.lerSacadoGp(usuario(sessao));
    p.SetParam(QStringLiteral("ID_SACADO_SAC"), QString::number(id));
    sacado.lerSacado(p.CheckParams());
    return sacado.AsString(QStringLiteral("ST_NOME_SAC"));
}

} // namespace

class TR163 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Clientes"); }
    QString tituloSeletor(const QString &letra) const override
    {
        return letra == QLatin1String("A") ? QStringLiteral("Dados Adicionais")
                                           : QString();
    }

    // Every letter gets the same list. The subtitle's default text carries the marker.
    std::optional<QStringList> parametros(const QString &) override
    {
        return QStringList{
            QStringLiteral("Planilha/Campos_Adicionais=Planilhas"),
            QStringLiteral("Apenas_Sacados=Sacados"),
            QStringLiteral("Titulo=String,Dados Adicionais"),
            QStringLiteral("Subtitulo=String,Exibindo planilhas: <planilha_selecionada>"),
        };
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        // A missing or blank list means all sheets.
        QString lista = valor(params, QStringLiteral("Planilha/Campos_Adicionais")).trimmed();
        if (lista.isEmpty())
            lista = Todas;
        const bool todas = lista.toLower() == Todas;
        QString nomes;
        if (!todas) {
            TPlanilha planilhas;
            // Fills nomes with the names of the listed sheets. With all sheets, nomes stays empty
            // and the list itself is shown instead.
            planilhas.nomesPlanilhas(lista, nomes);
        }

        const QString titulo = KxUteis::UnescapeTokens(valor(params, QStringLiteral("Titulo")));
        rel.conf.titulo = titulo.isEmpty() ? QStringLiteral("Dados Adicionas") : titulo;
        rel.conf.tituloC = QStringLiteral("Dados adicionais");
        rel.conf.tituloP.clear();
        rel.conf.descricao.clear();
        rel.conf.codigo = QStringLiteral("163A");
        const QString subtitulo = valor(params, QStringLiteral("Subtitulo"));
        // A custom subtitle is used only when particular sheets are chosen. With all sheets, the
        // fixed text shows the list as typed, for example "Exibindo Planilhas: todas".
        if (!subtitulo.isEmpty() && !todas) {
            rel.conf.subtitulo = KxUteis::UnescapeTokens(subtitulo);
            if (rel.conf.subtitulo.contains(Marcador))
                rel.conf.subtitulo = rel.conf.subtitulo.remove(Marcador) + nomes;
        } else {
            rel.conf.subtitulo = QStringLiteral("Exibindo Planilhas: ") + (todas ? lista : nomes);
        }
        tituloAdd(rel, sessao);

        TPlanilha dados;
        dados.listarDadosPlanilhas(valor(params, QStringLiteral("Apenas_Sacados")).trimmed(), lista, false);
        int clienteCabecalho = -1;                  // the customer last given a customer heading
        int clienteColunas = 0, planilhaColunas = -1; // of the last column heading
        // planilhaAnterior is the previous row's sheet. chaveAnterior is that row's key, or -1
        // when that row's customer was not the one last given a heading.
        int planilhaAnterior = 0, chaveAnterior = -1;
        // colunas counts the column names of the current grid. celulas counts the values already
        // written on its current row.
        int colunas = 0, celulas = 0;
        for (; !dados.Eof(); dados.Next()) {
            const int cliente = KxUteis::ToInt(dados.AsString(QStringLiteral("ID_FK_PLD")));
            const int chave = KxUteis::ToInt(dados.AsString(QStringLiteral("ID_PK_PLD")));
            const int planilha = KxUteis::ToInt(dados.AsString(QStringLiteral("ID_PLANILHA_PLAN")));
            // A block changes when the customer differs from the one of the last column heading,
            // or when the sheet differs from the previous row's.
            const bool novoBloco = cliente != clienteColunas || planilha != planilhaAnterior;
            // Customer 0 never gets a heading. Key-0 rows are headed only on a change of customer:
            // rows (5, key 0, sheet 2), (5, key 0, sheet 2), (5, key 0, sheet 3) give one heading,
            // named after sheet 2, because after the first row clienteCabecalho is 5.
            if (novoBloco && cliente != 0 && (chave != 0 || cliente != clienteCabecalho)) {
                celula(rel, QStringLiteral("Sacado: ") + nomeSacado(sessao, cliente), 50, TKxColuna::Esquerda,
                       QStringLiteral("negrito"));
                celula(rel, dados.AsString(QStringLiteral("ST_NOME_PLAN")), 50, TKxColuna::Direita);
                linha(rel, QStringLiteral("cabecalho"));
                clienteCabecalho = cliente;
            }
            // A blank row separates a single-record row from a preceding grid of another sheet. It
            // also goes before any row whose customer is not the one last headed, once some
            // heading exists.
            if ((chave == 0 && chave != chaveAnterior && chaveAnterior != -1 && planilha != planilhaColunas)
                || (cliente != clienteCabecalho && clienteCabecalho != -1)) {
                celula(rel, QString(), 100);
                linha(rel);
            }
            if (chave != 0) {
                // A sheet with several records per customer: a grid under the column names.
                if (novoBloco) {
                    TPlanilha nomesColunas;
                    // The column names of this sheet become 10-wide header cells, and their count
                    // sets where grid rows wrap.
                    nomesColunas.listarColunasPorIds(QString::number(planilha), QString());
                    colunas = 0;
                    for (; !nomesColunas.Eof(); nomesColunas.Next(), ++colunas)
                        celula(rel, nomesColunas.AsString(QStringLiteral("ST_NOME_PLC")), 10);
                    linha(rel, QStringLiteral("cabecalho"));
                    planilhaColunas = planilha;
                    clienteColunas = cliente;
                    celulas = 0;
                }
                celula(rel, dados.AsString(QStringLiteral("ST_VALOR_PLD")), 10);
                // With 3 columns, the third value closes the row. With no column names, colunas is
                // 0 and each value gets its own row.
                if (++celulas >= colunas) {
                    linha(rel);
                    celulas = 0;
                }
            } else {
                // A sheet with one record per customer prints the field name and its value side by
                // side.
                celula(rel, dados.AsString(QStringLiteral("ST_NOME_PLC")), 50);
                celula(rel, dados.AsString(QStringLiteral("ST_VALOR_PLD")), 50);
                linha(rel);
            }
            // Rows under another customer's heading reset chaveAnterior to -1, which keeps the
            // key-0 separator above from firing after them.
            chaveAnterior = cliente == clienteCabecalho ? chave : -1;
            planilhaAnterior = planilha;
        }
    }
};

// Registers TR163 with TS_ExecuteA for variant A.
KX_REGISTRAR_RELATORIO(TR163, TS_ExecuteA)
