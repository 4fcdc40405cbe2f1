#include "KxRelatorio.h"
#include "KxRelatorioRegistro.h"

#include "Clock.h"
#include "Errors.h"
#include "KxUteisSeguranca.h"
#include "ReDararoraraThread.h"
#include "TempDatabase.h"
#include "support/PastaPrograma.h"

#include <QFileInfo>

namespace {

// A report class of the tests: variant A declares one parameter of every kind and
// writes what it received; B has only the plain Execute form; C fails; D does
// not exist; F asks for the month-closing date.
class TR990 : public TKxClasseRelatorio
{
public:
    TR990() { ++vivos; }
    ~TR990() override { --vivos; }

    std::optional<QStringList> parametros(const QString &letra) override
    {
        if (letra == QLatin1String("A"))
            return QStringList{
                QStringLiteral("Vencimento=Periodo"),
                QStringLiteral("Vencimento_Padrão=Inteiro, meses do atual."),
                QStringLiteral("Posicão_Em=Data"),
                QStringLiteral("Posicão_Em_Padrão=ComboTexto,Hoje,Inicio Mês,Fim Mês"),
                QStringLiteral("Ano=Ano"),
                QStringLiteral("Mes_Ref=Mês"),
                QStringLiteral("Mes_Ref_Padrão=Inteiro,,-2"),
                QStringLiteral("Quantidade_de_meses=Inteiro,,12,2,12"),
                QStringLiteral("Ordenar_Por=ComboTexto,Nome,Código"),
                QStringLiteral("Modo=Combo,a,b"),
                QStringLiteral("Com_Status=Sim"),
                QStringLiteral("Sem_Valor=Não"),
                QStringLiteral("Conta=ContaBancaria"),
                QStringLiteral("Status_Acordo=ComboTexto,Aberto,Fechado"),
                QStringLiteral("Nota=Texto"),
            };
        if (letra == QLatin1String("F"))
            return QStringList{QStringLiteral("Fechado=Data"),
                               QStringLiteral("Fechado_Padrão=ComboTexto,Fechamento")};
        if (letra == QLatin1String("B") || letra == QLatin1String("C"))
            return QStringList{};
        return std::nullopt;
    }

    void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params)
    {
        sessaoRecebida = sessao;
        recebidos = params;
        rel.conf.titulo = QStringLiteral("Teste");
        rel.Add();
        rel.coluna.setTxt(params.join(QLatin1Char(';')));
        rel.ColunaAdd();
        rel.LinhaAdd();
    }
    void ExecuteB(TKxRelatorio &rel, const QStringList &params)
    {
        recebidos = params;
        rel.coluna.setTxt(QStringLiteral("B"));
        rel.ColunaAdd();
        rel.LinhaAdd();
    }
    void TS_ExecuteC(TGenericoGlobalInfo *, TKxRelatorio &, const QStringList &)
    {
        throw KxError(QStringLiteral("Falha do relatório"));
    }
    void TS_ExecuteF(TGenericoGlobalInfo *, TKxRelatorio &, const QStringList &params)
    {
        recebidos = params;
    }

    static inline int vivos = 0;
    static inline QStringList recebidos;
    static inline TGenericoGlobalInfo *sessaoRecebida = nullptr;
};

KX_REGISTRAR_RELATORIO(TR990, TS_ExecuteA, ExecuteB, TS_ExecuteC, TS_ExecuteF)

class Execucao : public PastaPrograma
{
protected:
    void SetUp() override
    {
        PastaPrograma::SetUp();
        Clock::fix(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        TR990::recebidos.clear();
        TR990::sessaoRecebida = nullptr;
    }
    void TearDown() override
    {
        Clock::release();
        PastaPrograma::TearDown();
    }

    const QDate referencia{2024, 3, 15};
};

} // namespace

TEST_F(Execucao, DeclaracoesTerminamComANota)
{
    EXPECT_TRUE(KxRelatorioRegistro::ClassesRegistradas().contains("TR990"));
    const std::optional<QStringList> a = TKxRelatorio::Parametros(QStringLiteral("990A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->first(), QStringLiteral("Vencimento=Periodo"));
    EXPECT_EQ(a->last(), QStringLiteral("Inserir_nota=Texto"));
    EXPECT_EQ(TKxRelatorio::Parametros(QStringLiteral("990B")),
              QStringList{QStringLiteral("Inserir_nota=Texto")});
    EXPECT_FALSE(TKxRelatorio::Parametros(QStringLiteral("990Z")));
    EXPECT_FALSE(TKxRelatorio::Parametros(QStringLiteral("035A")));
    EXPECT_EQ(TR990::vivos, 0);
}

TEST_F(Execucao, ParametrosOmitidosTomamOsPadroes)
{
    EXPECT_EQ(TKxRelatorio::ResolverParametros(QStringLiteral("990A"), QString(), referencia),
              QStringList({
                  QStringLiteral("Vencimento_Padrão=0"),
                  QStringLiteral("Posicão_Em_Padrão=Hoje"),
                  QStringLiteral("Mes_Ref_Padrão=-2"),
                  QStringLiteral("Quantidade_de_meses=12"),
                  QStringLiteral("Ordenar_Por=Nome"),
                  QStringLiteral("Modo=0"),
                  QStringLiteral("Com_Status=Sim"),
                  QStringLiteral("Sem_Valor=Não"),
                  QStringLiteral("Conta=-1"),
                  QStringLiteral("Status_Acordo=Aberto"),
                  QStringLiteral("Vencimento_Inicio=01/03/2024"),
                  QStringLiteral("Vencimento_Fim=31/03/2024"),
                  QStringLiteral("Posicão_Em=20/03/2024"),
                  QStringLiteral("Ano=1899"),
                  QStringLiteral("Mes_Ref=15/01/2024"),
              }));
}

TEST_F(Execucao, ParametrosDadosEPadroesRelativos)
{
    const struct
    {
        const char *texto;
        QStringList presentes;
    } casos[] = {
        {"Vencimento_Padrão=-1", {"Vencimento_Inicio=01/02/2024", "Vencimento_Fim=29/02/2024"}},
        // Values the user chose carry a "*", which goes; given dates stay.
        {"*Vencimento_Inicio=01/01/2020\r\n*Vencimento_Fim=31/01/2020;Vencimento_Padrão=-1",
         {"Vencimento_Inicio=01/01/2020", "Vencimento_Fim=31/01/2020"}},
        {"Posicão_Em_Padrão=Fim Mês", {"Posicão_Em=31/03/2024"}},
        {"Posicão_Em_Padrão=Inicio Mês", {"Posicão_Em=01/03/2024"}},
        {"Posicão_Em_Padrão=Outro", {"Posicão_Em=30/12/1899"}},
        {"Ano_Padrão=1", {"Ano=2025"}}, // a companion given counts even undeclared
        {"Mes_Ref_Padrão=1", {"Mes_Ref=15/04/2024", "Mes_Ref_Padrão=1"}},
        // An empty value is no value: the default takes its place.
        {"Modo=;Ordenar_Por= Código ", {"Modo=0", "Ordenar_Por=Código"}},
        // A segment without "=" joins the next pair's name.
        {"Posicão_Em=01/01/2024;C;Status_Acordo=Fechado;",
         {"Posicão_Em=01/01/2024", "C;Status_Acordo=Fechado", "Status_Acordo=Aberto"}},
        {"Nota=linha{virgula} um|dois{IGUAL}", {"Nota=linha, um\r\ndois="}},
        {"Extra = 7 ; = sem nome", {"Extra=7"}},
    };
    for (const auto &c : casos) {
        const QStringList r = TKxRelatorio::ResolverParametros(QStringLiteral("990A"),
                                                               QString::fromUtf8(c.texto), referencia);
        for (const QString &esperado : c.presentes)
            EXPECT_TRUE(r.contains(esperado)) << c.texto << " -> " << r.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(TKxRelatorio::ResolverParametros(QStringLiteral("035A"), QStringLiteral("A=1"), referencia)
                    .isEmpty());
}

TEST_F(Execucao, DataDeFechamentoDaEmpresa)
{
    TempDatabase banco;
    ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
    const QString codigo = QStringLiteral("990F");
    EXPECT_EQ(TKxRelatorio::ResolverParametros(codigo, QString(), referencia),
              QStringList({QStringLiteral("Fechado_Padrão=Fechamento"), QStringLiteral("Fechado=30/12/1899")}));
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                              "VALUES (1, 'fecharmes.anterior.a', '28/02/2024')"));
    EXPECT_TRUE(TKxRelatorio::ResolverParametros(codigo, QString(), referencia)
                    .contains(QStringLiteral("Fechado=28/02/2024")));
}

TEST_F(Execucao, VarianteRecebeSessaoEParametrosResolvidos)
{
    TGenericoGlobalInfo sessao;
    TKxRelatorio rel(false, QString(), false);
    rel.AddById(QStringLiteral("990A"), QStringLiteral("Ordenar_Por=Código;Nota=a{virgula}b"), referencia,
                &sessao);
    EXPECT_EQ(TR990::sessaoRecebida, &sessao);
    EXPECT_TRUE(TR990::recebidos.contains(QStringLiteral("Ordenar_Por=Código")));
    EXPECT_TRUE(TR990::recebidos.contains(QStringLiteral("Nota=a,b")));
    EXPECT_EQ(TR990::vivos, 0);
    EXPECT_TRUE(rel.GetXML().contains(QStringLiteral("<c.titulo>Teste</c.titulo>")));

    // Without a TS_Execute form the plain Execute form runs.
    TKxRelatorio b(false, QString(), false);
    b.AddById(QStringLiteral("990B"), QString(), referencia, &sessao);
    EXPECT_TRUE(b.GetXML().contains(QStringLiteral("<c1.txt>B</c1.txt>")));
}

TEST_F(Execucao, CodigoSemClasseOuSemVarianteNaoEscreveNada)
{
    for (const char *codigo : {"035A", "035C", "990D", "99"}) {
        TKxRelatorio rel(false, QString(), false);
        rel.AddById(QString::fromLatin1(codigo), QStringLiteral("A=1"), referencia, nullptr);
        EXPECT_FALSE(rel.GetXML().contains(QStringLiteral("<cobranca>"))) << codigo;
    }
}

TEST_F(Execucao, ErroDoRelatorioChegaAoChamadorDepoisDeLiberarAInstancia)
{
    TKxRelatorio rel(false, QString(), false);
    try {
        rel.AddById(QStringLiteral("990C"), QString(), referencia, nullptr);
        ADD_FAILURE() << "the report's error must reach the caller";
    } catch (const KxError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falha do relatório"));
    }
    EXPECT_EQ(TR990::vivos, 0);
    rel.Fim();
}

TEST_F(Execucao, ExecutarParaArquivoDaOMd5ECopiaSemSobrescrever)
{
    const QString destino = caminho(QStringLiteral("copia.xml"));
    QString md5;
    {
        TKxRelatorio rel(false, QString(), false);
        rel.ExecutarParaArquivo(QStringLiteral("990A"), QString(), md5, destino, nullptr);
        // Reference date 0: the current month of 1899.
        EXPECT_TRUE(TR990::recebidos.contains(QStringLiteral("Vencimento_Inicio=01/12/1899")));
        EXPECT_TRUE(ler(rel.arquivo()).endsWith("</cobrancas>"));
    }
    EXPECT_EQ(md5, KxUteis::Md5File(destino));
    EXPECT_EQ(md5.size(), 32);

    TKxRelatorio outro(false, QString(), false);
    QString md5Outro;
    outro.ExecutarParaArquivo(QStringLiteral("990B"), QString(), md5Outro, destino, nullptr);
    EXPECT_NE(md5Outro, md5);
    EXPECT_EQ(KxUteis::Md5File(destino), md5); // the existing copy is kept
}
