// The upgrading login of a database older than 113 moves the customers' old fixed
// fields into the sheet "campos adicionais" with the domain's own migration, while
// the old version is still at hand (the column titles come from the settings the
// old database keeps); a failing move counts as one error of the upgrade.

#include "ConexaoDados.h"
#include "ConsultaTeste.h"
#include "IniFile.h"
#include "OutroBalconista.h"
#include "Paths.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "SaidaRegistrada.h"
#include "ScriptedDialogs.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MigracaoNoLogin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.erro().toStdString();
        ScriptedDialogs::current().reset();
        Paths::setProgramDir(programa.path());
        // the upgrade writes its error file in the current folder
        anterior = QDir::currentPath();
        QDir::setCurrent(programa.path());
        IniFile(programa.filePath(QStringLiteral("Zelvarino.ini")))
            .writeString(QStringLiteral("conexao"), QStringLiteral("pasta"), db.dir());
        escreverScript({});
        db.exec(QStringLiteral("SET GENERATOR VERSAO TO 105"));
        db.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, CAMPO1, CAMPO3) VALUES ('Ana', 'azul', 'x''y')"));
        // the old database keeps the title of field 1 among its settings
        db.exec(QStringLiteral("INSERT INTO ARQUIVO_INI (ST_NOMEARQUIVO_INI, ST_SESSAO_INI, ST_VARIAVEL_INI, "
                               "ST_VAL_INI) VALUES ('zelvarino.ini', '.camposadicionais', 'campo1', 'Cor')"));
        TPlanilha::instalarMigracao();
    }
    void TearDown() override
    {
        TUsuario::definirMigracaoCamposAdicionais({});
        QDir::setCurrent(anterior);
        Paths::setProgramDir(QString());
        ScriptedDialogs::current().reset();
    }

    // Sections that change nothing, so that what the upgrade reports is the move's;
    // section [112] runs the extra statement too, when there is one.
    void escreverScript(const QByteArray &extra112)
    {
        QByteArray script;
        for (int versao = 105; versao <= 124; ++versao) {
            script += "[" + QByteArray::number(versao) + "]\r\n\xA8SELECT 1 FROM RDB$DATABASE\xA8";
            if (versao == 112 && !extra112.isEmpty())
                script += "^\xA8" + extra112 + "\xA8";
            script += "\r\n";
        }
        QFile arquivo(programa.filePath(QStringLiteral("skema.sbh")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(script + "[125]\r\n");
    }

    // Logs in as SYSDBA, answering the upgrade's notice; gives the login's message.
    QString entrar()
    {
        ScriptedDialogs::current().answer(Dialogs::Ok);
        usuario = std::make_unique<TUsuario>();
        const QString mensagem =
            usuario->efetuarLogin(QStringLiteral("SYSDBA"), TUsuario::SenhaPadrao, QStringLiteral("TESTE.GDB"));
        if (!usuario->conectado())
            ConexaoDados::compartilhada().abrir(db.path());
        return mensagem;
    }

    SaidaRegistrada saida;
    TempDatabase db;
    QTemporaryDir programa;
    QString anterior;
    std::unique_ptr<TUsuario> usuario;
};

TEST_F(MigracaoNoLogin, TheFixedFieldsGoIntoTheSheetWithTheOldTitles)
{
    EXPECT_EQ(entrar(), QString());
    EXPECT_EQ(usuario->versao(), 125);
    EXPECT_EQ(saida.pedidos, 0);
    // only the upgrade's notice: no error
    ASSERT_EQ(ScriptedDialogs::current().texts().size(), 1);
    EXPECT_TRUE(ScriptedDialogs::current().texts().first().startsWith(QStringLiteral("O sistema precisa de alguns segundos")));

    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT C.ST_NOME_PLC FROM PLANILHA_COLUNAS C JOIN PLANILHA P ON "
                                                   "P.ID_PLANILHA_PLAN=C.ID_PLANILHA_PLAN WHERE P.ST_NOME_PLAN='sacado' "
                                                   "ORDER BY C.ID_COLUNA_PLC")),
              (QStringList{"Cor", "campo2", "campo3", "campo4"}));
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT C.ST_NOME_PLC || '=' || COALESCE(D.ST_VALOR_PLD, '') FROM "
                                                   "PLANILHA_DADOS D JOIN PLANILHA_COLUNAS C ON "
                                                   "C.ID_COLUNA_PLC=D.ID_COLUNA_PLC JOIN SACADO S ON "
                                                   "S.ID_SACADO_SAC=D.ID_FK_PLD WHERE S.ST_NOME_SAC='Ana' "
                                                   "ORDER BY C.ID_COLUNA_PLC")),
              (QStringList{"Cor=azul", "campo2=", "campo3=x'y", "campo4="}));
    EXPECT_TRUE(ConsultaTeste::coluna(QStringLiteral("SELECT ST_TEXTO_AUD FROM AUDITORIA"))
                    .contains(QStringLiteral("Campos adicionais do sacado: Ana foram importados para a planilha "
                                             "\"campos adicionais\"")));
    usuario->desconectar();
}

// Another clerk adds a column of their own right after each one the move makes:
// the cells go into the move's columns.
TEST_F(MigracaoNoLogin, TheMoveFillsItsOwnColumnsWhileAnotherClerkAddsOne)
{
    OutroBalconista(db.path())
        .aCadaInsercao(QStringLiteral("PLANILHA_COLUNAS"),
                       QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                      "VALUES (1, 'Do outro', 'Alfanumérico')"));
    EXPECT_EQ(entrar(), QString());
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT C.ST_NOME_PLC || '=' || COALESCE(D.ST_VALOR_PLD, '') FROM "
                                                   "PLANILHA_DADOS D JOIN PLANILHA_COLUNAS C ON "
                                                   "C.ID_COLUNA_PLC=D.ID_COLUNA_PLC ORDER BY C.ID_COLUNA_PLC")),
              (QStringList{"Cor=azul", "campo2=", "campo3=x'y", "campo4="}));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_COLUNAS WHERE ST_NOME_PLC = 'Do outro'")),
              QStringLiteral("4"));
    usuario->desconectar();
}

TEST_F(MigracaoNoLogin, AFailedMoveIsOneErrorOfTheUpgrade)
{
    // without the sheet "campos adicionais" the move has nowhere to put the fields
    db.exec(QStringLiteral("DELETE FROM PLANILHA WHERE ST_NOME_PLAN='sacado' AND ST_TABELA_PLAN='sacado'"));
    EXPECT_EQ(entrar(), QString());
    EXPECT_EQ(usuario->versao(), 125);
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão 105 para versão 125. "
                             "1 erro(s) encontrado(s)."));
    usuario->desconectar();
}

// Every write of the upgrade that the database refuses is one more error in the
// message the clerk gets, never a quiet success; the move of the fields is all or
// nothing, and the customers keep their own columns.
struct CasoDeFalha
{
    const char *nome;
    QStringList antes;     // statements run on the old database before the login
    QByteArray extra112;   // one more statement of section [112]
    QStringList celulas;   // Ana's cells afterwards, "column=value"
};

const CasoDeFalha casosDeFalha[] = {
    {"SemATabelaDeCelulas", {QStringLiteral("DROP TABLE PLANILHA_DADOS")}, {}, {}},
    // the database refuses the value of field 3, after field 1 went in
    {"CelulaRecusada",
     {QStringLiteral("ALTER TABLE PLANILHA_DADOS ADD CONSTRAINT CK_TESTE_VALOR CHECK (ST_VALOR_PLD <> 'x''y')")},
     {},
     {}},
    // Firebird checks a new unique index against the rows only when it commits
    {"ComandoDoSchemaRecusadoAoConfirmar",
     {QStringLiteral("CREATE TABLE DUPLAS (X INTEGER)"), QStringLiteral("INSERT INTO DUPLAS VALUES (1)"),
      QStringLiteral("INSERT INTO DUPLAS VALUES (1)")},
     "CREATE UNIQUE INDEX UQ_TESTE_DUPLAS ON DUPLAS (X)",
     {"Cor=azul", "campo2=", "campo3=x'y", "campo4="}},
};

void PrintTo(const CasoDeFalha &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

class FalhaNaMigracao : public MigracaoNoLogin, public ::testing::WithParamInterface<CasoDeFalha>
{
};

TEST_P(FalhaNaMigracao, IsOneErrorOfTheUpgradeAndTheMoveIsAllOrNothing)
{
    const CasoDeFalha &caso = GetParam();
    for (const QString &sql : caso.antes)
        db.exec(sql);
    escreverScript(caso.extra112);

    EXPECT_EQ(entrar(), QString());
    EXPECT_EQ(usuario->versao(), 125);
    EXPECT_EQ(saida.pedidos, 0);
    EXPECT_EQ(ScriptedDialogs::current().lastText(),
              QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão 105 para versão 125. "
                             "1 erro(s) encontrado(s)."));

    if (!caso.extra112.isEmpty()) {
        QFile erros(programa.filePath(QStringLiteral("erros-schema.txt")));
        ASSERT_TRUE(erros.open(QIODevice::ReadOnly));
        EXPECT_TRUE(erros.readAll().contains("] " + caso.extra112 + "\r\n"));
    }

    const bool movidos = !caso.celulas.isEmpty();
    if (movidos)
        EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT C.ST_NOME_PLC || '=' || COALESCE(D.ST_VALOR_PLD, '') "
                                                       "FROM PLANILHA_DADOS D JOIN PLANILHA_COLUNAS C ON "
                                                       "C.ID_COLUNA_PLC=D.ID_COLUNA_PLC ORDER BY C.ID_COLUNA_PLC")),
                  caso.celulas);
    // a failed move leaves no column and no cell behind, and claims no customer
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_COLUNAS")),
              movidos ? QStringLiteral("4") : QStringLiteral("0"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD "
                                                  "STARTING WITH 'Campos adicionais do sacado'")),
              movidos ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT CAMPO1 || '|' || CAMPO3 FROM SACADO")), QStringLiteral("azul|x'y"));
    usuario->desconectar();
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaNaMigracao, ::testing::ValuesIn(casosDeFalha),
                         [](const auto &info) { return std::string(info.param.nome); });

// The earlier steps of the same upgrade raise what the database refuses: the login
// stops with its message, the version stays old and the next login tries again.
TEST_F(MigracaoNoLogin, ARefusedStatusUpdateOfAnAgreementStopsTheLogin)
{
    db.exec(QStringLiteral("INSERT INTO RECEBIMENTO (ID_RECEBIMENTO_RECB, FL_STATUS_RECB) VALUES (7, 2)"));
    db.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                           "SELECT 1, MAX(ID_RECEBIMENTO_RECB), 10 FROM RECEBIMENTO"));
    db.exec(QStringLiteral("CREATE EXCEPTION E_TESTE_RECUSA 'recusado'"));
    db.exec(QStringLiteral("CREATE TRIGGER T_TESTE_RECUSA FOR RECEBIMENTO BEFORE UPDATE AS BEGIN "
                           "EXCEPTION E_TESTE_RECUSA; END"));
    EXPECT_EQ(entrar(), QStringLiteral("Um erro ocorreu ao atualizar a versão. Entre em contato com o suporte."
                                       "Login falhou"));
    EXPECT_EQ(saida.pedidos, 1);
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT GEN_ID(VERSAO, 0) FROM RDB$DATABASE")), QStringLiteral("105"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO")), QStringLiteral("2"));
    EXPECT_EQ(ConsultaTeste::valor(QStringLiteral("SELECT COUNT(*) FROM PLANILHA_DADOS")), QStringLiteral("0"));
}

TEST_F(MigracaoNoLogin, ACellStoredAlreadyKeepsItsValue)
{
    db.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) SELECT "
                           "ID_PLANILHA_PLAN, 'Cor antiga', 'Alfanumérico' FROM PLANILHA WHERE ST_NOME_PLAN='sacado'"));
    db.exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                           "ST_VALOR_PLD) SELECT C.ID_PLANILHA_PLAN, C.ID_COLUNA_PLC, S.ID_SACADO_SAC, 0, 'verde' "
                           "FROM PLANILHA_COLUNAS C, SACADO S"));
    EXPECT_EQ(entrar(), QString());
    ASSERT_EQ(ScriptedDialogs::current().texts().size(), 1);
    EXPECT_EQ(ConsultaTeste::coluna(QStringLiteral("SELECT C.ST_NOME_PLC || '=' || COALESCE(D.ST_VALOR_PLD, '') "
                                                   "FROM PLANILHA_DADOS D JOIN PLANILHA_COLUNAS C ON "
                                                   "C.ID_COLUNA_PLC=D.ID_COLUNA_PLC ORDER BY C.ID_COLUNA_PLC")),
              (QStringList{"Cor antiga=verde", "campo2=", "campo3=x'y", "campo4="}));
    usuario->desconectar();
}

} // namespace
