#include "EmpresaClass.h"

#include "support/CobrancaFixture.h"
#include "Errors.h"
#include "ReDararoraraThread.h"
#include "SqlTexto.h"

#include <QCryptographicHash>

namespace {

class Empresa : public CobrancaFixture
{
protected:
    QStringList gravarConf(const QString &nome, const QString &valorConf)
    {
        TKxParams p = empresa.gravarConfiguracaoGp();
        p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
        p.SetParam(QStringLiteral("ST_VALOR_CONF"), valorConf);
        return empresa.gravarConfiguracao(p.CheckParams());
    }

    QStringList lerConf(const QString &nome)
    {
        TKxParams p = empresa.lerConfiguracaoGp(&usuario);
        p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
        return empresa.lerConfiguracao(p.CheckParams());
    }

    QStringList gravarEmpresa(const QString &tipo, const QStringList &valores)
    {
        TKxParams p = empresa.gravarEmpresaGp(&usuario);
        for (const QString &v : valores)
            p.SetParam(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p.SetParam(QStringLiteral("TIPO"), tipo);
        return empresa.gravarEmpresa(p);
    }

    TEmpresa empresa;
};

// The web password as the portal computes it: MD5 of the Latin-1 bytes.
QString md5Independente(const QByteArray &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

TEST_F(Empresa, ConfiguracaoSubstituidaNaEmpresa1ELidaDaPrimeiraLinha)
{
    // Another company's row of the same name is left alone by the replacement.
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                              "VALUES (2, 'boleto.taxa', '9,90')"));
    EXPECT_EQ(gravarConf(QStringLiteral("boleto.taxa"), QStringLiteral("1,50")),
              QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    EXPECT_EQ(gravarConf(QStringLiteral("boleto.taxa"), QStringLiteral("2,75"))[0], QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ID_EMPRESA_EMP || '=' || ST_VALOR_CONF FROM EMPRESA_CONF "
                                    "WHERE ST_NOME_CONF='boleto.taxa' ORDER BY ID_EMPRESA_EMP")),
              QStringList({QStringLiteral("1=2,75"), QStringLiteral("2=9,90")}));

    // A name only another company holds is read all the same.
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                              "VALUES (7, 'boleto.spread', '0,3')"));
    EXPECT_EQ(resultado(lerConf(QStringLiteral("boleto.spread")), QStringLiteral("Conf")), QStringLiteral("0,3"));
    // The row stays current on the object.
    EXPECT_EQ(empresa.AsString(QStringLiteral("ST_VALOR_CONF")), QStringLiteral("0,3"));

    const QStringList semLinha = lerConf(QStringLiteral("remessaComTexto"));
    EXPECT_EQ(resultado(semLinha, QStringLiteral("id_retorno")), QStringLiteral("-1"));
    EXPECT_EQ(resultado(semLinha, QStringLiteral("Conf")), QString());
}

TEST_F(Empresa, ConfiguracaoRecusadaMantemOValorAnterior)
{
    const QString chave = QStringLiteral("fecharmes.anterior.a");
    ASSERT_EQ(gravarConf(chave, QStringLiteral("31/01/2024")).value(0), QStringLiteral("id_retorno=-1"));
    // the engine refuses the new row after the old one was deleted
    banco.exec(QStringLiteral("CREATE EXCEPTION E_TESTE_CONF 'recusado'"));
    banco.exec(QStringLiteral("CREATE TRIGGER T_TESTE_CONF FOR EMPRESA_CONF BEFORE INSERT AS BEGIN "
                              "IF (NEW.ST_VALOR_CONF = '29/02/2024') THEN EXCEPTION E_TESTE_CONF; END"));
    EXPECT_EQ(gravarConf(chave, QStringLiteral("29/02/2024")),
              QStringList({QStringLiteral("id_erro=0"), QStringLiteral("msg_erro=Impossível cadastrar ") + chave}));
    EXPECT_EQ(resultado(lerConf(chave), QStringLiteral("Conf")), QStringLiteral("31/01/2024"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_CONF WHERE ST_NOME_CONF='fecharmes.anterior.a'")),
              QStringLiteral("1"));
    // and the next good value replaces it
    ASSERT_EQ(gravarConf(chave, QStringLiteral("31/03/2024")).value(0), QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(resultado(lerConf(chave), QStringLiteral("Conf")), QStringLiteral("31/03/2024"));
}

TEST_F(Empresa, ConfiguracaoComAspasEAcentos)
{
    // Quotes become the typographic apostrophe; accents and Windows-1252 punctuation
    // are kept; neither breaks the statement.
    const QString nome = QStringLiteral("conta.receitas.d'água");
    ASSERT_EQ(gravarConf(nome, QStringLiteral("Conta d'Água – “São João” 100%_")).value(0),
              QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(resultado(lerConf(nome), QStringLiteral("Conf")), QStringLiteral("Conta d’Água – “São João” 100%_"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_CONF FROM EMPRESA_CONF WHERE ST_VALOR_CONF STARTING 'Conta'")),
              QStringLiteral("conta.receitas.d’água"));

    // A deletion removes every company's row of the name.
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                              "VALUES (3, 'conta.receitas.d’água', 'x')"));
    TKxParams p = empresa.excluirConfiguracaoGp();
    p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    EXPECT_EQ(empresa.excluirConfiguracao(p.CheckParams()).value(0), QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(resultado(lerConf(nome), QStringLiteral("Conf")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA_CONF WHERE ST_NOME_CONF CONTAINING 'gua'")),
              QStringLiteral("0"));
}

TEST_F(Empresa, CarregaAEmpresaAtivaComSeusAjustes)
{
    banco.exec(QStringLiteral(
        "UPDATE EMPRESA SET ST_NOMEREF_EMP='ACME', ST_CGC_EMP='12345678000199', ST_ESTADO_EMP='SP', "
        "ST_APELIDO_EMP='acme', FL_TIPOCOD_EMP=2, VL_TXJUROS_EMP=2.5, ST_RODAPE1_EMP='Pague em dia', "
        "ST_INSCRICAO_EMP='999', ST_ENDERECO_EMP='Rua São João, nº 5 – “Centro”' WHERE ID_EMPRESA_EMP=1"));
    banco.exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                              "VALUES (1, 'fantasia.Boleto', ' Sim ')"));
    banco.exec(QStringLiteral("UPDATE EMPRESA_CONF SET ST_VALOR_CONF='7' WHERE ST_NOME_CONF='idPlanodeContas'"));

    ASSERT_TRUE(empresa.carregarEmpresa(1));
    EXPECT_EQ(empresa.idEmpresa(), 1);
    EXPECT_EQ(empresa.idPlanoContas, 7);
    EXPECT_TRUE(empresa.fantasiaNoBoleto);
    EXPECT_EQ(empresa.tipoCodigo, 2);
    EXPECT_EQ(empresa.nomeref, QStringLiteral("ACME\r\n"));
    EXPECT_EQ(empresa.endereco, QStringLiteral("Rua São João, nº 5 – “Centro”"));
    EXPECT_EQ(empresa.apelidos, QStringList(QStringLiteral("acme")));
    EXPECT_EQ(empresa.inscricaomunicipal, QString());
    EXPECT_EQ(empresa.lerCampoEmpresa(QStringLiteral("nomeref")), QStringLiteral("ACME\r\n"));
    EXPECT_EQ(empresa.lerCampoEmpresa(QStringLiteral("  ESTADO ")), QStringLiteral("SP"));
    EXPECT_EQ(empresa.lerCampoEmpresa(QStringLiteral("VL_TXJUROS_EMP")), QStringLiteral("2,5"));
    EXPECT_EQ(empresa.lerCampoEmpresa(QStringLiteral("st_rodape1_emp")), QStringLiteral("Pague em dia"));
    EXPECT_EQ(empresa.lerCampoEmpresa(QStringLiteral("uf")), QString());

    // A deactivated company is not loaded; the settings are refreshed all the same.
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_DESATIVAR_EMP=1, ST_NOMEREF_EMP='Outra'"));
    banco.exec(QStringLiteral("UPDATE EMPRESA_CONF SET ST_VALOR_CONF='sim' WHERE ST_NOME_CONF='fantasia.Boleto'"));
    EXPECT_FALSE(empresa.carregarEmpresa(1));
    EXPECT_FALSE(empresa.fantasiaNoBoleto);
    EXPECT_EQ(empresa.nomeref, QStringLiteral("ACME\r\n"));
}

TEST_F(Empresa, SenhaWebDoCodigoComAChaveDeSegurancaDecifrada)
{
    // The company keeps its security code enciphered.
    const QString chave = QStringLiteral("4812345670");
    const QString cifrada = TEmpresa::cifrarChaveSeguranca(chave, true);
    EXPECT_NE(cifrada, chave);
    banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_TIPOCOD_EMP=2, FL_CRIPT_EMP=1, ST_SEGURANCA_EMP=")
               + SqlTexto::literal(cifrada));

    TEmpresa sessao;
    TGlobalInfo info;
    info.inicializar(nullptr, &sessao, nullptr);
    TGlobalInfo *anterior = globalInfo;
    globalInfo = &info;

    // No key yet: no password.
    EXPECT_EQ(empresa.senhaSacadoHP(QStringLiteral("15"), QStringLiteral("a7")), QString());

    empresa.listarEmpresasAtivas();
    sessao.chavesSeguranca << TEmpresa::decifrarChaveSeguranca(empresa.AsString(QStringLiteral("ST_SEGURANCA_EMP")),
                                                               empresa.AsInteger(QStringLiteral("FL_CRIPT_EMP")) == 1);
    ASSERT_EQ(sessao.chavesSeguranca.value(0), chave);

    const QString esperada = md5Independente("A74812345670").left(6);
    EXPECT_EQ(empresa.senhaSacadoHP(QStringLiteral("15"), QStringLiteral("a7")), esperada);
    EXPECT_EQ(TEmpresa::senhaSacado(QStringLiteral("15"), QStringLiteral("A7"), 2), esperada);
    EXPECT_EQ(empresa.loginSacadoHP(QStringLiteral("15"), QStringLiteral("a7")), QStringLiteral("a7"));
    // Without an identifier the id is the code; accented letters are upper-cased too.
    EXPECT_EQ(empresa.senhaSacadoHP(QStringLiteral("15"), QString()), md5Independente("154812345670").left(6));
    EXPECT_EQ(TEmpresa::senhaSacado(QString(), QStringLiteral("josé"), 1),
              md5Independente(QByteArray("JOS\xC9") + "4812345670").left(6));
    // An empty identifier of code type 1 is the empty code: the key alone is hashed.
    EXPECT_EQ(TEmpresa::senhaSacado(QStringLiteral("15"), QString(), 1), md5Independente("4812345670").left(6));
    EXPECT_EQ(TEmpresa::senhaSacado(QStringLiteral("15"), QStringLiteral("A7"), 3), QString());

    globalInfo = anterior;
}

TEST_F(Empresa, CodigoDoSacadoPorTipo)
{
    struct Caso
    {
        QString id, identificador;
        int tipo;
        QString codigo;
    };
    const Caso casos[] = {
        {"15", "", 0, "15"}, {"15", "A7", 0, "15"}, {"15", "A7", 1, "A7"}, {"15", "", 1, ""},
        {"15", "", 2, "15"}, {"15", "A7", 2, "A7"}, {"15", "A7", 3, ""},   {"15", "A7", -1, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TEmpresa::codigoSacado(c.id, c.identificador, c.tipo), c.codigo) << c.tipo;
}

TEST_F(Empresa, DiasDoMes)
{
    EXPECT_EQ(TEmpresa::primeiroDiaMesAno(3, 2024), QDate(2024, 3, 1));
    EXPECT_EQ(TEmpresa::primeiroDiaMes(QDate(2024, 12, 25)), QDate(2024, 12, 1));
    EXPECT_THROW(TEmpresa::primeiroDiaMesAno(13, 2024), ConversionError);
    EXPECT_EQ(TEmpresa::ultimoDiaMesAno(2, 2024), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(TEmpresa::ultimoDiaMesAno(0, 0), QDateTime(QDate(1800, 1, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(TEmpresa::ultimoDiaMes(QDate(2023, 4, 10)), QDateTime(QDate(2023, 4, 30), QTime(23, 59, 59, 999)));
}

TEST_F(Empresa, GravaAEmpresaNovaEAlteraSemTrocarNomeNemCnpj)
{
    banco.exec(QStringLiteral("DELETE FROM EMPRESA"));
    // What the register typed is stored and found exactly: apostrophes, accents,
    // "%", "_" and Windows-1252 punctuation.
    const QString digitado = QStringLiteral("D'Ávila – “Ltda” 50%_");
    const QStringList inclusao =
        gravarEmpresa(QStringLiteral("0"),
                      {"ST_NOME_EMP=" + digitado, "ST_CGC_EMP=12.345.678/0001-99", "ST_NOMEREF_EMP=Padaria",
                       "ST_ENDERECO_EMP=Rua D'Ávila – “Centro”", "ST_CIDADE_EMP=Santa Bárbara d'Oeste",
                       "ST_ESTADO_EMP=SP", "ST_APELIDO_EMP=" + digitado, "DT_ALTERACAO_SINCRO=01/02/2024",
                       "DT_CADASTRO_EMP=15/03/2024", "ID_EMPRESA_EMP=1"});
    EXPECT_EQ(inclusao, QStringList({QStringLiteral("id_retorno=-1"), QStringLiteral("alerta=")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_CGC_EMP || '|' || ST_NOME_EMP || '|' || ST_ENDERECO_EMP || '|' || "
                                   "ST_CIDADE_EMP || '|' || ST_APELIDO_EMP || '|' || DT_CADASTRO_EMP FROM EMPRESA")),
              "12345678000199|" + digitado + "|Rua D'Ávila – “Centro”|Santa Bárbara d'Oeste|" + digitado
                  + "|2024-03-15");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM EMPRESA WHERE ST_NOME_EMP=" + SqlTexto::literal(digitado)),
              QStringLiteral("1"));

    // An update changes every company row but keeps name and CNPJ.
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_CGC_EMP) VALUES (2, 'B', '2')"));
    EXPECT_EQ(gravarEmpresa(QStringLiteral("1"), {"ST_NOME_EMP=Outro", "ST_NOMEREF_EMP=" + digitado,
                                                  "DT_ALTERACAO_SINCRO=02/02/2024"})
                  .value(0),
              QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_NOME_EMP || '|' || ST_NOMEREF_EMP FROM EMPRESA ORDER BY 1")),
              QStringList({"B|" + digitado, digitado + "|" + digitado}));
    EXPECT_EQ(auditoria(), QStringList({QStringLiteral("Empresa Padaria cadastrada."),
                                        "Cadastro da empresa \"" + digitado + "\" alterado."}));
    ASSERT_TRUE(empresa.carregarEmpresa(1));
    EXPECT_EQ(empresa.nome, digitado);
    EXPECT_EQ(empresa.nomeref, digitado + QStringLiteral("\r\n"));

    // A date that is not one writes nothing.
    EXPECT_EQ(gravarEmpresa(QStringLiteral("1"), {"ST_NOMEREF_EMP=Errada", "DT_ALTERACAO_SINCRO=31/02/2024"}),
              QStringList({QStringLiteral("id_erro=0"), QStringLiteral("msg_erro=Erro ao salvar dados da empresa.")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE ST_NOMEREF_EMP='Errada'")), QStringLiteral("0"));
}

TEST_F(Empresa, GravaUmCampoPeloTipoDoAjuste)
{
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP) VALUES (2, 'B')"));
    empresa.gravarCampoEmpresa(QStringLiteral("Sim_ou_NÃO"), QStringLiteral("sim"), QStringLiteral("FL_PRORATADIA_EMP"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT FL_PRORATADIA_EMP FROM EMPRESA")), QStringList({"1", "1"}));
    empresa.gravarCampoEmpresa(QStringLiteral("moeda"), QStringLiteral("1.234,5"), QStringLiteral("VL_TXJUROS_EMP"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VL_TXJUROS_EMP FROM EMPRESA")), QStringLiteral("1234,5"));
    empresa.gravarCampoEmpresa(QStringLiteral("Alfanumérico"), QStringLiteral("d'Ávila"), QStringLiteral("ST_INADIMPLENTE_EMP"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_INADIMPLENTE_EMP FROM EMPRESA")), QStringLiteral("d'Ávila"));
    // An unknown type word writes nothing; a column that is not a name is refused.
    empresa.gravarCampoEmpresa(QStringLiteral("texto"), QStringLiteral("x"), QStringLiteral("ST_INADIMPLENTE_EMP"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_INADIMPLENTE_EMP FROM EMPRESA")), QStringLiteral("d'Ávila"));
    EXPECT_THROW(empresa.gravarCampoEmpresa(QStringLiteral("inteiro"), QStringLiteral("1"),
                                            QStringLiteral("FL_CRIPT_EMP=0, ST_SENHA_EMP")),
                 KxError);
}

TEST_F(Empresa, ListasEBaseValida)
{
    banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, FL_DESATIVAR_EMP) VALUES (2, 'B', 1)"));
    EXPECT_TRUE(empresa.baseDeDadosValida());
    ASSERT_TRUE(empresa.listarEmpresas());
    EXPECT_EQ(empresa.RecordCount(), 2);
    ASSERT_TRUE(empresa.listarEmpresasAtivas());
    EXPECT_EQ(empresa.RecordCount(), 1);

    TKxParams p = empresa.carregarEmpresaPorIdGp(&usuario);
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("2"));
    EXPECT_EQ(empresa.carregarEmpresaPorId(p).value(0), QStringLiteral("id_retorno=-1"));
    EXPECT_EQ(empresa.AsString(QStringLiteral("ST_NOME_EMP")), QStringLiteral("B"));
    p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("2 OR 1=1"));
    EXPECT_EQ(empresa.carregarEmpresaPorId(p),
              QStringList({QStringLiteral("id_erro=0"),
                           QStringLiteral("msg_erro=Não foi possível carregar dados da empresa.")}));
}
