// Customer listings: chosen customer fields as columns or one per line, with
// extra-data columns (145A, 145B), and address blocks embedded in other
// reports (145C).

#include "Clock.h"
#include "Dialogs.h"
#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"
#include "KxUteisConversoes.h"
#include "KxUteisTexto.h"
#include "PlanilhaClass.h"
#include "RelatorioApoio.h"
#include "SacadoClass.h"
#include "SqlTexto.h"

using namespace RelatorioApoio;

namespace {

// The flag that shows each catalogue entry; empty for the parts of the address
// and of the city, which are never shown alone.
const char *const FlagsCatalogo[] = {
    "Com_Código_interno", "Com_Identificação", "Com_Nome", "Com_Fantasia", "Com_CPF_CNPJ",
    "Com_E-Mail", "Com_Telefone", "Com_Endereço", "", "", "Com_Cidade", "", "Com_CEP",
    "Com_Inscrição", "Com_Observações", "Com_Contatos", "Com_Dia_de_vencimento",
    "Com_Data_de_cadastro", "Com_Data_de_desativação", "Com_Status",
};
// The value 19 is the position of "Com_Status" in FlagsCatalogo, the last of its 20 entries, and
// valorCatalogo uses it to pick the status text.
constexpr int ColunaStatus = 19;

// Joins street, number and complement of the current customer row into one text. It serves
// catalogue entry 7 and the first line of each 145C block.
QString endereco(TcustomDados &d)
{
    return TSacado::formatarEndereco(d.AsString(QStringLiteral("ST_ENDERECO_SAC")),
                                     d.AsString(QStringLiteral("ST_NUMERO_SAC")),
                                     d.AsString(QStringLiteral("ST_COMPLEMENTO_SAC")));
}

// City and state of the current row as one text. It serves catalogue entry 10 and the second line
// of each 145C block.
QString cidadeEstado(TcustomDados &d)
{
    return TSacado::formatarCidadeEstado(d.AsString(QStringLiteral("ST_CIDADE_SAC")),
                                         d.AsString(QStringLiteral("ST_ESTADO_SAC")));
}

// The city and the state sort together.
QString ordemComposta(const QString &coluna)
{
    // "ST_CIDADE_SAC" becomes "ST_CIDADE_SAC, ST_ESTADO_SAC", so customers in the same city are
    // then ordered by state. Any other column passes through unchanged.
    if (coluna == QLatin1String("ST_CIDADE_SAC"))
        return QStringLiteral("ST_CIDADE_SAC, ST_ESTADO_SAC");
    if (coluna == QLatin1String("ST_ESTADO_SAC"))
        return QStringLiteral("ST_ESTADO_SAC, ST_CIDADE_SAC");
    return coluna;
}

// The column of an "Ordenar_Por" option: 0 to 17 the catalogue's, 18 the status.
QString colunaDaOpcao(TSacado &sacados, int opcao)
{
    // Option numbers 0 to 17 index the catalogue directly, so that range needs a catalogue of at
    // least 18 entries. Any other number, such as -1 or 25, falls back to ordering by customer id.
    if (opcao == 18)
        return QStringLiteral("FL_STATUS_SAC");
    if (opcao >= 0 && opcao < 18)
        return sacados.catalogo().at(opcao).coluna;
    return QStringLiteral("ID_SACADO_SAC");
}

} // namespace

class TR145 : public TKxClasseRelatorio
{
public:
    QString grupoSeletor() const override { return QStringLiteral("Clientes"); }
    QString tituloSeletor(const QString &letra) const override
    {
        // Any letter other than A, B or C gets an empty title.
        return letra == QLatin1String("A")   ? QStringLiteral("Contatos")
               : letra == QLatin1String("B") ? QStringLiteral("Contatos ordenados por coluna")
               : letra == QLatin1String("C") ? QStringLiteral("Blocos de endereço dos sacados marcados")
                                             : QString();
    }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        Q_UNUSED(letra);
        // All letters get this same list. Each "Com_" name matches an entry of FlagsCatalogo,
        // which is how contatos finds the chosen fields. By default only address and city are
        // shown, and only for active customers with a due day.
        return QStringList{
            QStringLiteral("Posicão_Em=Data"),
            QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
            QStringLiteral("Apenas_Sacados=Sacados"),
            QStringLiteral("Apenas_Ativos=Sim"),
            QStringLiteral("Com_Vencimento=Sim"),
            QStringLiteral("Com_Campos_por_Linha=Não"),
            QStringLiteral("Com_Código_interno=Não"),
            QStringLiteral("Com_Identificação=Não"),
            QStringLiteral("Com_Nome=Não"),
            QStringLiteral("Com_Fantasia=Não"),
            QStringLiteral("Com_CPF_CNPJ=Não"),
            QStringLiteral("Com_E-Mail=Não"),
            QStringLiteral("Com_Telefone=Não"),
            QStringLiteral("Com_Endereço=Sim"),
            QStringLiteral("Com_Cidade=Sim"),
            QStringLiteral("Com_CEP=Não"),
            QStringLiteral("Com_Inscrição=Não"),
            QStringLiteral("Com_Observações=Não"),
            QStringLiteral("Com_Contatos=Não"),
            QStringLiteral("Com_Dia_de_vencimento=Não"),
            QStringLiteral("Com_Data_de_cadastro=Não"),
            QStringLiteral("Com_Data_de_desativação=Não"),
            QStringLiteral("Campos_Adicionais=CamposAdicionais"),
            QStringLiteral("Com_Status=Não"),
            QStringLiteral("Ordenar_Por=Combo,0. Código interno,1. Identificação,2. Nome,3. Fantasia,4. CPF/CNPJ,"
                           "5. E-Mail,6. Telefone,7. Endereço,8. Número,9. Bairro,10. Cidade,11.Estado,12. CEP,"
                           "13. Inscrição,14. Observações,15. Contatos,16. Dia de vencimento,17. Data de cadastro,"
                           "18. Status"),
        };
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TSacado sacados;
        // The option number becomes a column and is then widened for city or state. Passing true
        // lets the per-line layout show the status by name.
        const int opcao = KxUteis::ToInt(valor(params, QStringLiteral("Ordenar_Por")));
        contatos(sessao, rel, params, sacados, ordemComposta(colunaDaOpcao(sacados, opcao)), true);
    }

    // The order is a column name given by the customer-report window.
    void TS_ExecuteB(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        TSacado sacados;
        QString coluna = valor(params, QStringLiteral("Ordenar_Por")).trimmed();
        // From the report selector the order is the option's number, as in 145A.
        bool numero = false;
        // A column name such as "ST_NOME_SAC" fails the conversion and is used as it stands, while
        // "2" becomes catalogue column 2. An empty value falls back to the customer id.
        const int opcao = coluna.toInt(&numero);
        if (numero)
            coluna = colunaDaOpcao(sacados, opcao);
        contatos(sessao, rel, params, sacados,
                 ordemComposta(coluna.isEmpty() ? QStringLiteral("ID_SACADO_SAC") : coluna), false);
    }

    void TS_ExecuteC(TGenericoGlobalInfo *, TKxRelatorio &rel, const QStringList &)
    {
        // The title fields are cleared so the blocks carry no report heading of their own.
        rel.conf.condominio.clear();
        rel.conf.titulo.clear();
        rel.conf.tituloC.clear();
        rel.conf.codigo.clear();
        rel.conf.subtitulo.clear();
        TSacado sacados;
        // Only the selected customers are listed, in id order.
        sacados.listarSacadosSelecionados(QStringLiteral("ID_SACADO_SAC"));
        for (; !sacados.Eof(); sacados.Next()) {
            celula(rel, codigoSacado(sacados) + QLatin1Char('/') + sacados.AsString(QStringLiteral("ST_NOME_SAC")), 40);
            celula(rel, QStringLiteral("Endereço"), 60);
            linha(rel, QStringLiteral("cabecalho"));
            // Each customer gets a heading with code/name and "Endereço", then three lines:
            // address, city/state and CEP. Each of these lines sits under a blank 40-wide cell, so
            // it aligns with the "Endereço" column.
            for (const QString &texto : {endereco(sacados), cidadeEstado(sacados),
                                         sacados.AsString(QStringLiteral("ST_CEP_SAC"))}) {
                celula(rel, QStringLiteral(" "), 40);
                celula(rel, texto, 60);
                linha(rel);
            }
        }
    }

private:
    // One extra-data column: its id, and its trimmed name. The name serves both as the header and
    // as the key that matches values to the column.
    struct ColunaExtra
    {
        QString id;
        QString nome;
    };

    // The catalogue index picks the formatting. Index 4 is formatted as CPF/CNPJ, 7 and 10 are
    // composed from several fields, and ColunaStatus reads the status name when nomeDoStatus is
    // set. Every other index gives the raw column text.
    static QString valorCatalogo(TSacado &d, int indice, const QString &coluna, bool nomeDoStatus)
    {
        switch (indice) {
        case 4: return KxUteis::FormatCpfCnpj(d.AsString(coluna));
        case 7: return endereco(d);
        case 10: return cidadeEstado(d);
        case ColunaStatus:
            return d.AsString(nomeDoStatus ? QStringLiteral("ST_STATUS_ST") : coluna);
        default: return d.AsString(coluna);
        }
    }

    // Shared body of 145A and 145B. It reads the chosen fields and extra columns, writes the
    // heading, filters and lists the customers, and ends with a count line.
    static void contatos(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params,
                         TSacado &sacados, const QString &ordem, bool relatorioA)
    {
        const bool porLinha = KxUteis::ToBool(valor(params, QStringLiteral("Com_Campos_por_Linha")));
        QList<int> escolhidas;
        const QList<TBancoDeDadosSacado> &catalogo = sacados.catalogo();
        // The loop stops at whichever is shorter, the catalogue or the flag table. Empty flags
        // (entries 8, 9 and 11) are skipped, so number, district and state never get columns of
        // their own.
        for (int i = 0; i < catalogo.size() && i < int(std::size(FlagsCatalogo)); ++i)
            if (*FlagsCatalogo[i] && KxUteis::ToBool(valor(params, QString::fromUtf8(FlagsCatalogo[i]))))
                escolhidas << i;

        // The same id text is used twice: to load the column names here, and later to load each
        // customer's values.
        const QString idsExtras = valor(params, QStringLiteral("Campos_Adicionais")).trimmed();
        QList<ColunaExtra> extras;
        if (!idsExtras.isEmpty()) {
            TPlanilha colunas;
            colunas.listarColunasPorIds(QStringLiteral("1"), idsExtras);
            for (; !colunas.Eof(); colunas.Next())
                extras << ColunaExtra{colunas.AsString(QStringLiteral("ID_COLUNA_PLC")),
                                      colunas.AsString(QStringLiteral("ST_NOME_PLC")).trimmed()};
        }
        // Counts catalogue fields and extra columns together, and the landscape choice below
        // depends on this count.
        const int quantidade = int(escolhidas.size() + extras.size());

        rel.conf.titulo = QStringLiteral("Contatos");
        rel.conf.tituloC = rel.conf.titulo;
        // Both 145A and 145B print the code "145A".
        rel.conf.codigo = QStringLiteral("145A");
        rel.conf.subtitulo = QStringLiteral("Posição em ") + dataCurta(data(params, QStringLiteral("Posicão_Em")));
        // For example, five chosen fields plus one extra column make 6, which gives landscape
        // unless fields are printed one per line.
        rel.conf.horizontal = quantidade >= 6 && !porLinha;
        tituloAdd(rel, sessao);

        // The header row exists only in the column layout; in the per-line layout each value
        // carries its own title.
        if (!porLinha) {
            for (int i : escolhidas)
                celula(rel, catalogo.at(i).titulo, catalogo.at(i).largura.toInt());
            for (const ColunaExtra &e : extras)
                celula(rel, e.nome, 85);
            linha(rel, QStringLiteral("cabecalho"));
        }

        // Filters are cleared first so that only the ones chosen in this run apply.
        sacados.ClearFilter();
        if (KxUteis::ToBool(valor(params, QStringLiteral("Com_Vencimento"))))
            sacados.AddFilter(QStringLiteral("ST_DIAVENCIMENTO_SAC <> 0"));
        // "Active" means deactivated today or later, or never deactivated.
        if (KxUteis::ToBool(valor(params, QStringLiteral("Apenas_Ativos"))))
            sacados.AddFilter(QStringLiteral("(DT_DESATIVACAO_SAC >=") + SqlTexto::literal(KxUteis::SqlDate(Clock::today()))
                              + QStringLiteral(" OR DT_DESATIVACAO_SAC IS NULL)"));
        sacados.listarSacadosComStatus(ordem);

        int clientes = 0;
        for (; !sacados.Eof(); sacados.Next()) {
            QStringList valoresExtras;
            if (!extras.isEmpty()) {
                TPlanilha valores;
                // Values are read with one query per customer. On failure an error is shown and
                // the report stops without its count line.
                if (!valores.listarValoresRegistro(sacados.AsInteger(QStringLiteral("ID_SACADO_SAC")), 1, idsExtras)) {
                    Dialogs::error(QStringLiteral("Erro ao carregar campos adicionais"));
                    return;
                }
                // Values come by column id, as the names do: a name without its value gets an empty cell.
                for (const ColunaExtra &e : extras) {
                    if (!valores.Eof() && valores.AsString(QStringLiteral("ST_NOME_PLC")).trimmed() == e.nome) {
                        valoresExtras << valores.AsString(QStringLiteral("ST_VALOR_PLD"));
                        valores.Next();
                    } else {
                        valoresExtras << QString();
                    }
                }
            }
            // One block per customer: a heading line with code and name, then one indented line
            // for each chosen field and each extra column.
            if (porLinha) {
                celula(rel, codigoSacado(sacados), 5, TKxColuna::Direita);
                celula(rel, sacados.AsString(QStringLiteral("ST_NOME_SAC")), 95);
                linha(rel, QStringLiteral("cabecalho"));
                for (int i : escolhidas) {
                    celula(rel, QStringLiteral("  ") + catalogo.at(i).titulo, 15);
                    // relatorioA is passed here, so only 145A in this layout shows the status by
                    // name; the column layout always passes false.
                    celula(rel, valorCatalogo(sacados, i, catalogo.at(i).coluna, relatorioA), 85);
                    linha(rel);
                }
                for (qsizetype i = 0; i < extras.size(); ++i) {
                    celula(rel, QStringLiteral("  ") + extras.at(i).nome, 15);
                    celula(rel, valoresExtras.at(i), 85);
                    linha(rel);
                }
            } else {
                for (int i : escolhidas)
                    celula(rel, valorCatalogo(sacados, i, catalogo.at(i).coluna, false), catalogo.at(i).largura.toInt());
                // valoresExtras holds one entry per extra column (none when there are no extras),
                // so these cells line up with the header.
                for (const QString &v : valoresExtras)
                    celula(rel, v, 85);
                linha(rel);
            }
            ++clientes;
        }
        // The footer counts the customers listed.
        celula(rel, QString::number(clientes) + QStringLiteral(" itens"), 100, TKxColuna::Centro);
        linha(rel, QStringLiteral("rodape"));
    }
};

KX_REGISTRAR_RELATORIO(TR145, TS_ExecuteA, TS_ExecuteB, TS_ExecuteC)
