#include "ListaCobrancas.h"
#include "ModeloCobrancas.h"

#include "../domain/support/CobrancaFixture.h"

#include <QColor>
#include <QDir>
#include <QTableView>
#include <ostream>

inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Three open charges of one customer and one settled and one cancelled of another.
class ListaCobrancasTeste : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        const int idConta = conta();
        ana = sacado(QStringLiteral("Ana"));
        bruno = sacado(QStringLiteral("Bruno"));
        for (int dia : {5, 10, 20})
            abertas << cobranca(ana, idConta, 0, QStringLiteral("2024-03-%1").arg(dia), QStringLiteral("10.50"));
        paga = cobranca(bruno, idConta, 1, QStringLiteral("2024-04-10"), QStringLiteral("20"),
                        {QStringLiteral("DT_LIQUIDACAO_RECB='2024-04-11'"), QStringLiteral("DT_RECEBIMENTO_RECB='2024-04-12'"),
                         QStringLiteral("FL_REMESSASTATUS_RECB=2")});
        cancelada = cobranca(bruno, idConta, 2, QStringLiteral("2024-04-15"), QStringLiteral("30"),
                             {QStringLiteral("DT_CANCELAMENTO_RECB='2024-04-16'"), QStringLiteral("ID_ONLINE_RECB=9000")});
        lista.filtro.status = 0;
    }
    QList<int> ids() const
    {
        QList<int> r;
        for (const _TDado &d : lista.dadosCobrancas)
            r << d.idRecebimento;
        return r;
    }
    QString carregar()
    {
        TCobranca cobranca;
        return lista.carregar(cobranca, &usuario, nullptr);
    }

    ListaCobrancas lista;
    int ana = 0, bruno = 0, paga = 0, cancelada = 0;
    QList<int> abertas;
};

TEST_F(ListaCobrancasTeste, FiltrosDaPainelEscolhemAsCobrancas)
{
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(lista.dadosCobrancas.size(), 5);
    EXPECT_EQ(lista.textoStatus(),
              QStringLiteral("Listando um total de 5 cobrança(s), de 1 até 5, no valor total de R$81,50"));

    lista.filtro.mes = QStringLiteral("04/2024");
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(lista.dadosCobrancas.size(), 2);

    lista.filtro.mes.clear();
    lista.filtro.idSacado = QString::number(ana);
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(ids(), abertas);

    lista.filtro.idSacado.clear();
    lista.filtro.status = 1; // not settled
    ASSERT_EQ(carregar(), QString());
    EXPECT_FALSE(ids().contains(paga));
}

TEST_F(ListaCobrancasTeste, GrupoIncluiSeusSubgrupos)
{
    grupo(QStringLiteral("1"));
    const int filho = grupo(QStringLiteral("1.2"));
    grupo(QStringLiteral("10"));
    banco.exec(QStringLiteral("UPDATE SACADO SET ID_GRUPO_GRP=%1 WHERE ID_SACADO_SAC=%2").arg(filho).arg(ana));
    lista.filtro.grupo = QStringLiteral("1");
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(ids(), abertas);
    lista.filtro.grupo = QStringLiteral("10");
    ASSERT_EQ(carregar(), QString());
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(ListaCobrancasTeste, PaginasDeslocamAListaSemPassarDoInicio)
{
    lista.limiteCobrancas = 2;
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(ids(), (QList<int>{abertas[0], abertas[1]}));
    lista.paginaSeguinte(2);
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(ids(), (QList<int>{abertas[2], paga}));
    EXPECT_EQ(lista.textoStatus().left(45), QStringLiteral("Listando um total de 2 cobrança(s), de 3 até "));
    lista.paginaAnterior(2);
    lista.paginaAnterior(2);
    EXPECT_EQ(lista.indiceCobrancas, 0);

    lista.paginaSeguinte(100);
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(lista.textoStatus(),
              QStringLiteral("Listando um total de 0 cobrança(s), de 0 até 0, no valor total de R$0,00"));
}

TEST_F(ListaCobrancasTeste, CodigoProcuradoValeUmaCargaEAchaPeloIdOnline)
{
    lista.filtro.status = 1;
    lista.cobrancaProcurada = 9000;
    ASSERT_EQ(carregar(), QString());
    EXPECT_EQ(ids(), QList<int>{cancelada});
    EXPECT_EQ(lista.cobrancaProcurada, 0);
    ASSERT_EQ(carregar(), QString());
    EXPECT_FALSE(ids().contains(cancelada));
}

TEST_F(ListaCobrancasTeste, LinhasTrazemUmTextoPorColuna)
{
    ASSERT_EQ(carregar(), QString());
    ASSERT_EQ(lista.dadosCobrancas.size(), 5);
    const auto linha = [&](int i) {
        return ListaCobrancas::textosLinha(lista.dadosCobrancas.at(i), QStringLiteral("1"), QStringLiteral("2,125"));
    };
    const QStringList aberta = linha(0);
    ASSERT_EQ(aberta.size(), ListaCobrancas::NumColunas);
    EXPECT_EQ(aberta[ListaCobrancas::ColVencimento], QStringLiteral("05/03/2024"));
    EXPECT_EQ(aberta[ListaCobrancas::ColCliente], QStringLiteral("%1/Ana").arg(ana));
    EXPECT_EQ(aberta[ListaCobrancas::ColValorOriginal], QStringLiteral("10,50"));
    EXPECT_EQ(aberta[ListaCobrancas::ColValorPago], QStringLiteral("0,00"));
    EXPECT_EQ(aberta[ListaCobrancas::ColRecCanc], QStringLiteral("Pendente"));
    EXPECT_EQ(aberta[ListaCobrancas::ColDataCredito], QStringLiteral("Pendente"));
    EXPECT_EQ(aberta[ListaCobrancas::ColTxJuros], QStringLiteral("1,00"));
    EXPECT_EQ(aberta[ListaCobrancas::ColTxMulta], QStringLiteral("2,125"));
    EXPECT_EQ(ListaCobrancas::imagem(lista.dadosCobrancas.at(0)), 1); // overdue

    const QStringList liquidada = linha(3);
    EXPECT_EQ(liquidada[ListaCobrancas::ColValorPago], QStringLiteral("20,00"));
    EXPECT_EQ(liquidada[ListaCobrancas::ColRecCanc], QStringLiteral("11/04/2024"));
    EXPECT_EQ(liquidada[ListaCobrancas::ColDataCredito], QStringLiteral("12/04/2024"));
    EXPECT_EQ(ListaCobrancas::imagem(lista.dadosCobrancas.at(3)), 6);

    const QStringList cancel = linha(4);
    EXPECT_EQ(cancel[ListaCobrancas::ColRecCanc], QStringLiteral("16/04/2024"));
    EXPECT_EQ(cancel[ListaCobrancas::ColDataCredito], QString());
    EXPECT_EQ(cancel[ListaCobrancas::ColIdSacado], QString::number(bruno));
}

// Each standing at the bank the clerk must act on shows as itself: an entry sent, a
// write-off waiting, a write-off sent, an open charge the bank wrote off or
// rejected, and a closed charge the bank was paid for too (paid twice); the "Nosso
// Número" has its own colour and names the standing in its hint.
TEST(ListaCobrancasRegras, EachStandingTheClerkMustFollowHasItsImageColourAndHint)
{
    const struct
    {
        int status, statusRemessa, imagem;
        QColor cor;
        const char *dica;
        bool pagoEmDuplicidade = false; // the bank paid it after it was closed here
        const char *banco = "341";
    } casos[] = {
        {2, 2, 6, QColor(0, 128, 0), "Entrada enviada ao banco, sem resposta até agora"},
        {2, 6, 7, QColor(230, 115, 0), "Baixa aguardando a próxima remessa: o banco tem o boleto"},
        {2, 7, 7, QColor(230, 115, 0),
         "Baixa aguardando a próxima remessa: a entrada ainda não foi confirmada pelo banco"},
        // a bank the program writes no remittance for: the clerk asks it for the write-off
        {2, 6, 7, QColor(230, 115, 0),
         "Baixa a pedir ao banco: o banco tem o boleto e o programa não gera a remessa desse banco", false, "237"},
        {1, 7, 7, QColor(230, 115, 0),
         "Baixa a pedir ao banco: o banco tem o boleto e o programa não gera a remessa desse banco", false, "748"},
        {0, 3, 3, QColor(0, 0, 255), "Registrada no banco", false, "237"},
        {1, 4, 8, QColor(0, 128, 128), "Baixa enviada ao banco, sem resposta até agora"},
        {2, 9, 8, QColor(0, 128, 128),
         "Baixa enviada ao banco antes de a entrada ser confirmada, sem resposta até agora"},
        {2, 5, 2, QColor(128, 128, 128), "Baixada pelo banco: o boleto não vale mais"},
        {0, 5, 9, QColor(128, 128, 128), "Baixada pelo banco: o boleto não vale mais"},
        {0, -1, 10, QColor(255, 0, 0), "Rejeitada pelo banco"},
        {0, 3, 3, QColor(0, 0, 255), "Registrada no banco"},
        {0, 1, 3, QColor(128, 0, 0), "Entrada aguardando a próxima remessa"},
        {1, 8, 0, QColor(Qt::black), "Liquidada pelo banco"},
        {1, 8, 11, QColor(128, 0, 128),
         "Paga em duplicidade: já estava encerrada no sistema quando o banco informou o pagamento de 150,00 em "
         "16/03/2024; devolva ou credite o valor ao cliente",
         true},
        {2, 8, 11, QColor(128, 0, 128),
         "Paga em duplicidade: já estava encerrada no sistema quando o banco informou o pagamento de 150,00 em "
         "16/03/2024; devolva ou credite o valor ao cliente",
         true},
    };
    QList<_TDado> dados;
    for (const auto &c : casos) {
        _TDado d;
        d.status = c.status;
        d.statusRemessa = c.statusRemessa;
        d.banco = QLatin1String(c.banco);
        if (c.pagoEmDuplicidade) {
            d.pagamentoNoBanco = SituacaoBanco::PagamentoGuardado::EmDuplicidade;
            d.valorPagoNoBanco = QStringLiteral("150,0000");
            d.dataPagoNoBanco = QDate(2024, 3, 16);
        }
        d.numeroRemessa = QStringLiteral("6");
        d.vencimento = QStringLiteral("10/04/2099");
        dados << d;
    }
    ModeloCobrancas modelo;
    modelo.definir(dados, QString(), QString());
    for (int i = 0; i < dados.size(); ++i) {
        SCOPED_TRACE(casos[i].dica);
        EXPECT_EQ(ListaCobrancas::imagem(dados.at(i)), casos[i].imagem);
        const QModelIndex nn = modelo.index(i, ListaCobrancas::ColNossoNumero);
        EXPECT_EQ(modelo.data(nn, Qt::ForegroundRole).value<QColor>(), casos[i].cor);
        EXPECT_EQ(modelo.data(nn, Qt::ToolTipRole).toString(), QString::fromUtf8(casos[i].dica));
        // the image names it too, where it stands for the bank
        EXPECT_EQ(modelo.data(modelo.index(i, 0), Qt::ToolTipRole).toString(),
                  casos[i].imagem >= 6 ? QString::fromUtf8(casos[i].dica) : QString());
    }
    // the list as the clerk sees it, into the folder GRAVAR_JANELAS names (if any)
    if (const QString pasta = qEnvironmentVariable("GRAVAR_JANELAS"); !pasta.isEmpty()) {
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(1200, 420);
        vista.show();
        vista.grab().save(QDir(pasta).filePath(QStringLiteral("situacoes-no-banco.png")));
    }
}

TEST(ListaCobrancasRegras, TamanhoDaPagina)
{
    struct Caso { const char *texto; int tamanho; bool excedeu; };
    for (const Caso &c : {Caso{"", 100, false}, Caso{"0", 100, false}, Caso{"25", 25, false},
                          Caso{"1000", 1000, false}, Caso{"5000", 1000, true}, Caso{"99999999999999", 1000, true}}) {
        bool excedeu = false;
        EXPECT_EQ(ListaCobrancas::tamanhoPagina(QLatin1String(c.texto), &excedeu), c.tamanho) << c.texto;
        EXPECT_EQ(excedeu, c.excedeu) << c.texto;
    }
}

TEST(ListaCobrancasRegras, CliquesNosTitulosOrdenam)
{
    ListaCobrancas l;
    l.indiceCobrancas = 200;
    ASSERT_TRUE(l.ordenarPorColuna(ListaCobrancas::ColCod));
    EXPECT_EQ(l.ordenacaoCobrancas, 1); // "Cod" was the active column: descending
    EXPECT_EQ(l.indiceCobrancas, 0);
    l.ordenarPorColuna(ListaCobrancas::ColCod);
    EXPECT_EQ(l.ordenacaoCobrancas, 2);
    l.ordenarPorColuna(ListaCobrancas::ColValorOriginal);
    EXPECT_EQ(l.ordenacaoCobrancas, 8);
    l.ordenarPorColuna(ListaCobrancas::ColValorPago); // shares the state: descending at once
    EXPECT_EQ(l.ordenacaoCobrancas, 9);
    EXPECT_FALSE(l.ordenarPorColuna(ListaCobrancas::ColTelefone));
    EXPECT_TRUE(l.ordenarPorNome(ListaCobrancas::ColCliente));
    EXPECT_EQ(l.ordenacaoCobrancas, 18);
    EXPECT_EQ(l.ordemComposicao, 1);
    EXPECT_FALSE(l.ordenarPorNome(ListaCobrancas::ColCod));
}

TEST(ListaCobrancasRegras, MesVizinho)
{
    Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    EXPECT_EQ(ListaCobrancas::mesVizinho(QStringLiteral("01/2024"), -1), QStringLiteral("12/2023"));
    EXPECT_EQ(ListaCobrancas::mesVizinho(QStringLiteral("12/2024"), 1), QStringLiteral("01/2025"));
    EXPECT_EQ(ListaCobrancas::mesVizinho(QString(), 1), QStringLiteral("03/2024"));
    Clock::release();
}

TEST(ListaCobrancasRegras, NossoNumeroPorBancoECarteira)
{
    struct Caso { const char *banco, *carteira, *fixo, *seu, *emissao, *cnab, *esperado; };
    const Caso casos[] = {
        {"001", "18", "1", "S1", "", "", "S1"},   {"001", "18", "1", "", "", "", "NN"},
        {"341", "112", "1", "S1", "", "", "S1"},  {"341", "212", "0", "", "", "", ""},
        {"356", "1", "0", "S1", "", "", "S1"},    {"001", "11-019", "0", "S1", "", "", "S1"},
        {"399", " CSB ", "0", "S1", "1", "240", "S1"}, {"399", "CSB", "0", "S1", "2", "240", "NN"},
        {"237", "09", "0", "S1", "", "", "NN"},
    };
    for (const Caso &c : casos) {
        _TDado d;
        d.banco = QLatin1String(c.banco);
        d.carteira = QLatin1String(c.carteira);
        d.nossoNumeroFixo = QLatin1String(c.fixo);
        d.seuNumero = QLatin1String(c.seu);
        d.emissao = QLatin1String(c.emissao);
        d.cnab = QLatin1String(c.cnab);
        d.nossoNumero = QStringLiteral("NN");
        EXPECT_EQ(ListaCobrancas::textoNossoNumero(d), QLatin1String(c.esperado)) << c.banco << "/" << c.carteira;
    }
}

} // namespace
