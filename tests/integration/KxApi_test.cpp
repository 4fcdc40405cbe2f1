// The string-command API on a temporary company database with a session.

#include "EmpresaClass.h"
#include "KxApi.h"
#include "Paths.h"
#include "support/LeitorMime.h"
#include "Win1252.h"
#include "ReDararoraraApi.h"
#include "ReDararoraraThread.h"
#include "ScriptedDialogs.h"
#include "SessaoDominio.h"
#include "TempDatabase.h"
#include "customDados.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

// Readable failures.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

// Each test gets a fresh fixture from gtest: a temporary database holding company 1, a session
// user TESTE granted right 10, the session globals pointing at these members, and an API object
// whose debug log lives in a temporary folder.
class KxApiTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp with a fatal failure, and gtest then skips the test body, so
    // no test runs against a database that did not open.
    void SetUp() override
    {
        ASSERT_TRUE(banco.ok()) << banco.erro().toStdString();
        // The dialog recorder is shared across tests, so it is cleared here; this lets asked() and
        // lastText() describe only what the current test triggered.
        ScriptedDialogs::current().reset();
        ScriptedDialogs::current().setAutoOk(true);
        // The company's name, short name and phone are the values later read back by
        // empresaGetDados, getEmpresas ("1=Sol") and getListaVarEmp.
        banco.exec(QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA_EMP, ST_NOME_EMP, ST_NOMEREF_EMP, "
                                  "ST_TELEFONE_EMP) VALUES (1, 'Condomínio Sol', 'Sol', '3333-4444')"));
        usuario.setUsuario(QStringLiteral("TESTE"));
        // Only right 10 is granted, which is why temAcesso answers "1" for codigo=10 and "0" for
        // codigo=11.
        usuario.setRight(10, true);
        SessaoDominio::instalar();
        empresa.carregarEmpresa(1);
        sessao.inicializar(nullptr, &empresa, &usuario);
        // The globals point at fixture members, so TearDown must null them before the members are
        // destroyed with the fixture.
        globalInfo = &sessao;
        usuarioGlobal = &usuario;
        // The debug log is written only when it already exists.
        QFile(log()).open(QIODevice::WriteOnly);
        // The API is built only after the empty log file exists. Every action of every test is
        // then logged there.
        m_api = std::make_unique<TReDararoraraApi>(log());
    }
    // m_api is not reset here; it is destroyed with the fixture after TearDown, and that
    // destruction is what releases an enter-lock a test left held.
    void TearDown() override
    {
        globalInfo = nullptr;
        usuarioGlobal = nullptr;
    }

    // The log path sits inside the temporary folder, so it disappears with the folder after each
    // test.
    QString log() const { return pasta.filePath(QStringLiteral("debug-api.txt")); }
    // Reads the whole log as UTF-8. If the file cannot be opened, readAll yields nothing and the
    // text is empty.
    QString textoLog() const
    {
        QFile f(log());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Parameters default to an empty string, which the log records as an empty "Params:" line.
    QString run(const QString &acao, const QString &parametros = QString())
    {
        return m_api->ExecuteAction(acao, parametros);
    }

    // Members are destroyed in reverse order of declaration. m_api therefore goes first, before
    // the session, company, user and database it was built around.
    TempDatabase banco;
    QTemporaryDir pasta;
    TUsuario usuario;
    TEmpresa empresa;
    TGlobalInfo sessao;
    std::unique_ptr<TReDararoraraApi> m_api;
};

// Action names match whatever their case, and a successful action shows no dialog.
TEST_F(KxApiTest, ActionNamesIgnoreCaseAndAreLogged)
{
    EXPECT_EQ(run(QStringLiteral("GETVERSION")), QStringLiteral("Generic 1"));
    EXPECT_EQ(run(QStringLiteral("softwarename")), QStringLiteral("ReDararorara"));
    // Each log entry is a line of 60 asterisks followed by Action, Params and Result lines, all
    // joined by CRLF. The action name is logged as it was written, not normalised.
    EXPECT_TRUE(textoLog().contains(QString(60, QLatin1Char('*')) + QStringLiteral("\r\nAction: GETVERSION\r\n"
                                                                                     "Params: \r\nResult: Generic 1")));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty());
}

// An unknown action answers an empty string. It shows a warning that quotes the name and the API
// version, and writes the same warning to the log.
TEST_F(KxApiTest, UnknownActionWarnsAndRepliesEmpty)
{
    EXPECT_EQ(run(QStringLiteral("açãoInexistente"), QStringLiteral("a=1")), QString());
    const QString aviso = QStringLiteral("Não encontrado \"açãoInexistente\".\r\nKxApi versão Generic 1");
    EXPECT_EQ(ScriptedDialogs::current().lastText(), aviso);
    EXPECT_TRUE(textoLog().contains(aviso));
}

// When the log's folder does not exist, the API reports it is not logging and running an action
// does not create the file.
TEST_F(KxApiTest, DebugLogIsNeverCreated)
{
    const QString ausente = pasta.filePath(QStringLiteral("outro/debug-api.txt"));
    TKxApiClass semLog(ausente);
    EXPECT_FALSE(semLog.registrando());
    semLog.ExecuteAction(QStringLiteral("getVersion"), QString());
    EXPECT_FALSE(QFile::exists(ausente));
}

TEST_F(KxApiTest, CursorActionsRunStatementsOnTheSession)
{
    // Cursor ids start at 0; each sqlCreate answers the id of the cursor it allocated.
    ASSERT_EQ(run(QStringLiteral("sqlCreate")), QStringLiteral("0"));
    // The value of sql keeps every "=" after its first one.
    EXPECT_EQ(run(QStringLiteral("sqlSelect"),
                  QStringLiteral("id=0;sql=SELECT ST_NOME_EMP, ID_EMPRESA_EMP FROM EMPRESA WHERE ID_EMPRESA_EMP=1")),
              QString());
    // Parameter keys ignore case: ID and COLUNA work like id and coluna.
    EXPECT_EQ(run(QStringLiteral("sqlAsString"), QStringLiteral("id=0;coluna=ST_NOME_EMP")), QStringLiteral("Condomínio Sol"));
    EXPECT_EQ(run(QStringLiteral("sqlAsInteger"), QStringLiteral("ID=0;COLUNA=ID_EMPRESA_EMP")), QStringLiteral("1"));
    EXPECT_EQ(run(QStringLiteral("sqlCountCampos"), QStringLiteral("id=0")), QStringLiteral("2"));
    EXPECT_EQ(run(QStringLiteral("sqlNomeCampo"), QStringLiteral("id=0;index=1")), QStringLiteral("ID_EMPRESA_EMP"));
    // sqlEof answers an empty string while the cursor is on a row and "1" once sqlNext has moved
    // past the only row.
    EXPECT_EQ(run(QStringLiteral("sqlEof"), QStringLiteral("id=0")), QString());
    run(QStringLiteral("sqlNext"), QStringLiteral("id=0"));
    EXPECT_EQ(run(QStringLiteral("sqlEof"), QStringLiteral("id=0")), QStringLiteral("1"));

    // A value is cut at ";": the rest becomes an item of its own.
    run(QStringLiteral("sqlUpdate"), QStringLiteral("id=0;table=EMPRESA;sql=SET ST_NOMEREF_EMP = 'Lua' WHERE ID_EMPRESA_EMP = 1"));
    run(QStringLiteral("sqlSelect"), QStringLiteral("id=0;sql=SELECT ST_NOMEREF_EMP FROM EMPRESA"));
    EXPECT_EQ(run(QStringLiteral("sqlAsString"), QStringLiteral("id=0;coluna=ST_NOMEREF_EMP")), QStringLiteral("Lua"));

    // After sqlFree, id 0 stays known but holds no object. sqlEof then answers "1", sqlSelect
    // answers "Objeto null" and sqlAsString answers empty, none of them throwing.
    run(QStringLiteral("sqlFree"), QStringLiteral("id=0"));
    EXPECT_EQ(run(QStringLiteral("sqlEof"), QStringLiteral("id=0")), QStringLiteral("1"));
    EXPECT_EQ(run(QStringLiteral("sqlSelect"), QStringLiteral("id=0;sql=SELECT 1 FROM RDB$DATABASE")),
              QStringLiteral("Objeto null"));
    EXPECT_EQ(run(QStringLiteral("sqlAsString"), QStringLiteral("id=0;coluna=X")), QString());
    // Ids never shift: the next cursor is 1.
    EXPECT_EQ(run(QStringLiteral("sqlCreate")), QStringLiteral("1"));
    // An id that was never allocated throws KxError. A statement the database rejects throws
    // ErroDados, so database errors reach the caller unchanged.
    EXPECT_THROW(run(QStringLiteral("sqlEof"), QStringLiteral("id=7")), KxError);
    EXPECT_THROW(run(QStringLiteral("sqlSelect"), QStringLiteral("id=1;sql=SELECT NADA FROM EMPRESA")), ErroDados);
}

TEST_F(KxApiTest, LockHoldsTheDataSectionAcrossActions)
{
    // The probe runs on its own thread so it reports whether a holder other than the test thread
    // exists. It releases at once what it took, so probing leaves nothing held. join() guarantees
    // entrou is written before it is read.
    const auto outraThreadEntra = [] {
        bool entrou = false;
        std::thread t([&entrou] {
            entrou = secaoCriticaDados.tryLock();
            if (entrou)
                secaoCriticaDados.unlock();
        });
        t.join();
        return entrou;
    };
    // sqlEnterLock keeps the data section held after the action returns, so later actions run
    // under it.
    run(QStringLiteral("sqlEnterLock"));
    EXPECT_FALSE(outraThreadEntra());
    // The holder's own statements still run.
    run(QStringLiteral("sqlCreate"));
    run(QStringLiteral("sqlSelect"), QStringLiteral("id=0;sql=SELECT ST_NOMEREF_EMP FROM EMPRESA"));
    EXPECT_EQ(run(QStringLiteral("sqlAsString"), QStringLiteral("id=0;coluna=ST_NOMEREF_EMP")), QStringLiteral("Sol"));
    run(QStringLiteral("sqlLeaveLock"));
    EXPECT_TRUE(outraThreadEntra());
    // Leaving a lock not held releases nobody else's.
    secaoCriticaDados.lock();
    run(QStringLiteral("sqlLeaveLock"));
    EXPECT_FALSE(outraThreadEntra());
    secaoCriticaDados.unlock();
    // A forgotten leave is released with the API object.
    {
        // This second API object enters the lock and is destroyed at the closing brace without
        // leaving it. The probe after the block shows the destructor released it.
        TKxApiClass outra(log());
        outra.ExecuteAction(QStringLiteral("sqlEnterLock"), QString());
        EXPECT_FALSE(outraThreadEntra());
    }
    EXPECT_TRUE(outraThreadEntra());
}

TEST_F(KxApiTest, ScriptedObjectsReachOperationPairsByName)
{
    banco.exec(QStringLiteral("INSERT INTO LAYOUT_EXPORTACAO (ID_LAYOUTEXPORTACAO_LAE) VALUES (3)"));
    banco.exec(QStringLiteral("INSERT INTO LAYOUT_EXPORTACAO (ID_LAYOUTEXPORTACAO_LAE) VALUES (4)"));
    // "name:=Class.create()" binds a new object to the name x and answers an empty string.
    EXPECT_EQ(run(QStringLiteral("x:=TBizRelatorio.create()")), QString());
    // The argument "gp" asks for the operation's parameter names, each followed by ";", instead of
    // running it.
    EXPECT_EQ(run(QStringLiteral("x.listarLayouts(gp)")), QStringLiteral("ID_LAYOUTEXPORTACAO_LAE;"));
    // Run with id 3, the operation answers id_retorno and an empty alerta, then leaves x on its
    // result. Of the two stored layouts, only layout 3 is there, so eof is 0 and recordcount is 1.
    EXPECT_EQ(run(QStringLiteral("x.listarlayouts(3)")), QStringLiteral("id_retorno=-1\r\nalerta=\r\n"));
    EXPECT_EQ(run(QStringLiteral("x.eof")), QStringLiteral("0"));
    EXPECT_EQ(run(QStringLiteral("x.asstring(id_layoutexportacao_lae)")), QStringLiteral("3"));
    EXPECT_EQ(run(QStringLiteral("x.recordcount")), QStringLiteral("1"));
    // An unknown method is not thrown. The reply names the missing operation as naoexisteGp.
    EXPECT_EQ(run(QStringLiteral("x.naoexiste(1)")), QStringLiteral("KxAPI ERROR: função naoexisteGp não encontrada."));
    // The id reaches the statement only as a number.
    EXPECT_THROW(run(QStringLiteral("x.listarlayouts(3 or 1=1)")), KxError);
    // Calls on objects are logged under ObjectAction rather than Action.
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ObjectAction: x.eof\r\nParams: \r\nResult: 0")));

    // A domain class and its operation pair, by name.
    run(QStringLiteral("e:=TEmpresa.create()"));
    // Company classes take the same gp query, which lists ID_EMPRESA_EMP as the only parameter.
    EXPECT_EQ(run(QStringLiteral("e.carregarEmpresaPorId(gp)")), QStringLiteral("ID_EMPRESA_EMP;"));
    EXPECT_EQ(run(QStringLiteral("e.carregarEmpresaPorId(1)")), QStringLiteral("id_retorno=-1\r\nalerta=\r\n"));
    EXPECT_THROW(run(QStringLiteral("e.carregarEmpresaPorId()")), KxError); // required id

    // After free, the name x no longer resolves: x.eof answers empty and logs that the class was
    // not created. An unknown class at create time throws instead.
    EXPECT_EQ(run(QStringLiteral("x.free")), QString());
    EXPECT_EQ(run(QStringLiteral("x.eof")), QString());
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ERRO: Classe x não foi criada.")));
    EXPECT_THROW(run(QStringLiteral("z:=TNada.create()")), KxError);
}

TEST_F(KxApiTest, ObjectNameKeepsItsBlanks)
{
    // The blank before ":=" stays in the object's name, so the object is stored as "y " and "y"
    // finds nothing.
    run(QStringLiteral("y :=TBizRelatorio.create()"));
    EXPECT_EQ(run(QStringLiteral("y.eof")), QString());
    EXPECT_TRUE(textoLog().contains(QStringLiteral("ERRO: Classe y não foi criada.")));
    // Addressed with its blank, the new object answers eof "1" because no query has run on it.
    EXPECT_EQ(run(QStringLiteral("y .eof")), QStringLiteral("1"));
}

TEST_F(KxApiTest, CompanyAndSettingsActions)
{
    // The answer is key=value lines joined by CRLF. Telephone and fax values carry a leading
    // blank, even when the fax is empty.
    const QString dados = run(QStringLiteral("empresaGetDados"), QStringLiteral("ID=1"));
    EXPECT_TRUE(dados.startsWith(QStringLiteral("ID=1\r\nnome=Condomínio Sol\r\nFANTASIA=Sol\r\n")));
    EXPECT_TRUE(dados.contains(QStringLiteral("\r\nTELEFONE= 3333-4444\r\nFAX= \r\n")));
    // A TELEFONE value matches part of the stored phone: "4444" finds company 1.
    EXPECT_TRUE(run(QStringLiteral("empresaGetDados"), QStringLiteral("TELEFONE=4444")).startsWith(QStringLiteral("ID=1\r\n")));
    // A TELEFONE value full of quotes is matched as plain text and finds no company, so the answer
    // starts with an empty ID.
    EXPECT_TRUE(run(QStringLiteral("empresaGetDados"), QStringLiteral("TELEFONE=x' OR ''='")).startsWith(QStringLiteral("ID=\r\n")));
    // An ID that is not a number throws rather than reaching the query.
    EXPECT_THROW(run(QStringLiteral("empresaGetDados"), QStringLiteral("ID=1' OR '1'='1")), KxError);
    EXPECT_EQ(run(QStringLiteral("getEmpresas")), QStringLiteral("1=Sol\r\n"));
    EXPECT_EQ(run(QStringLiteral("temAcesso"), QStringLiteral("codigo=10")), QStringLiteral("1"));
    EXPECT_EQ(run(QStringLiteral("temAcesso"), QStringLiteral("codigo=11")), QStringLiteral("0"));
    EXPECT_EQ(run(QStringLiteral("conf"), QStringLiteral("section=naoha;ident=nada;default=padrão")), QStringLiteral("padrão"));
    // Dates are read and answered as dd/MM/yyyy. February 2024 ends on the 29th because 2024 is a
    // leap year.
    EXPECT_EQ(run(QStringLiteral("getInicioMes"), QStringLiteral("date=15/02/2024")), QStringLiteral("01/02/2024"));
    EXPECT_EQ(run(QStringLiteral("getFimMes"), QStringLiteral("date=15/02/2024")), QStringLiteral("29/02/2024"));
    EXPECT_EQ(run(QStringLiteral("getInadimplente")), QStringLiteral("0"));
}

TEST_F(KxApiTest, CustomerActionsUseTheSessionObjects)
{
    banco.exec(QStringLiteral("INSERT INTO GRUPO_CLIENTE (ID_GRUPO_GRP, ST_NOME_GRP, ST_HIERARQUIA_GRP, "
                              "ST_ORDENACAO_GRP) VALUES (1, 'Bloco A', '1', '001')"));
    // The group list starts with two fixed entries, for all groups and for ungrouped customers,
    // before the stored group names.
    const QString grupos = run(QStringLiteral("getGrupos"));
    EXPECT_TRUE(grupos.startsWith(QStringLiteral("Todos os grupos\r\nApenas desagrupados\r\n")));
    EXPECT_TRUE(grupos.contains(QStringLiteral("Bloco A")));

    banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC, ST_ENDERECO_SAC, "
                              "ST_NUMERO_SAC, ID_GRUPO_GRP) VALUES ('Ana', 'A-101', 'Rua B', '7', 1)"));
    banco.exec(QStringLiteral("INSERT INTO SACADO (ST_NOME_SAC, ST_SINCRO_SAC) VALUES ('Beto', 'B-2')"));
    // The trigger numbers the customers: Ana 1, Beto 2.
    const QString ana = QStringLiteral("IDENTIFICADOR=A-101;NOME_SAC=Ana;NOME_GRP=Bloco A;ID_SACADO=1\r\n");
    const QString beto = QStringLiteral("IDENTIFICADOR=B-2;NOME_SAC=Beto;NOME_GRP=;ID_SACADO=2\r\n");
    // The fixed group entries act as filters. With all groups, both customers come back, and the
    // ungrouped one's line comes first.
    EXPECT_EQ(run(QStringLiteral("getSacados"), QStringLiteral("grupo=Bloco A")), ana);
    EXPECT_EQ(run(QStringLiteral("getSacados"), QStringLiteral("grupo=Apenas desagrupados")), beto);
    EXPECT_EQ(run(QStringLiteral("getSacados"), QStringLiteral("grupo=Todos os grupos")), beto + ana);

    // The customer's address joins street and number with ", ".
    const QString variaveis = run(QStringLiteral("getListaVarSac"), QStringLiteral("idsacado=1"));
    EXPECT_TRUE(variaveis.startsWith(QStringLiteral("sacado=Ana\r\nsacado.endereco=Rua B, 7\r\n")));
    EXPECT_TRUE(variaveis.contains(QStringLiteral("\r\nsacado.Login=")));
    // The company variables end without a trailing CRLF, unlike the CRLF-ended customer lines.
    const QString cedente = run(QStringLiteral("getListaVarEmp"), QStringLiteral("idsacado=1"));
    EXPECT_TRUE(cedente.startsWith(QStringLiteral("site=")));
    EXPECT_TRUE(cedente.contains(QStringLiteral("=1\r\ncedente=Condomínio Sol\r\ncedente.telefone=3333-4444\r\n")));
    EXPECT_TRUE(cedente.endsWith(QStringLiteral("\r\ncedente.telefone=3333-4444")));

    // The occurrence is stored with a fixed title, the session user's login and FL_INATIVO_OCO 1.
    run(QStringLiteral("adicionarOcorrencia"), QStringLiteral("IdUni=1;carta=Carta de cobrança;data=20/03/2024"));
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT ST_TITULO_UOC, ST_USUARIO_USR, FL_INATIVO_OCO FROM OCORRENCIAS WHERE ID_CLIENTE_SAC = 1"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST_TITULO_UOC")), QStringLiteral("Inadimplencia Automática"));
    EXPECT_EQ(d.AsString(QStringLiteral("ST_USUARIO_USR")), QStringLiteral("TESTE"));
    EXPECT_EQ(d.AsInteger(QStringLiteral("FL_INATIVO_OCO")), 1);

    // Without a session, actions that need one throw KxError. TearDown nulls the pointer again
    // anyway.
    globalInfo = nullptr;
    EXPECT_THROW(run(QStringLiteral("getGrupos")), KxError);
}

TEST_F(KxApiTest, ReportsAreBuiltByIdAndFreed)
{
    // relatorio answers the new report's id, starting at 0.
    ASSERT_EQ(run(QStringLiteral("relatorio"), QStringLiteral("mesReferencia=02/2024;comLogo=0")), QStringLiteral("0"));
    run(QStringLiteral("relatorioAdd"), QStringLiteral("id=0;titulo=Lista do plug-in"));
    run(QStringLiteral("relatorioColunaAdd"), QStringLiteral("id=0;tamanho=50;texto=Olá;alinhamento=Centro"));
    run(QStringLiteral("relatorioLinhaAdd"), QStringLiteral("id=0;altura=20"));
    run(QStringLiteral("relatorioFree"), QStringLiteral("id=0"));
    // A freed report id is refused, and the next report gets id 1, so freed ids are not handed out
    // again.
    EXPECT_THROW(run(QStringLiteral("relatorioLinhaAdd"), QStringLiteral("id=0")), KxError);
    EXPECT_EQ(run(QStringLiteral("relatorio")), QStringLiteral("1"));
}

// The text of a quoted-printable body.
QByteArray semQuotedPrintable(QByteArray corpo)
{
    // Soft line breaks go first, so an "=" ending a line is not read as the start of a hex pair.
    corpo.replace("=\r\n", "");
    QByteArray texto;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        // The bound i + 2 < size ensures two characters follow the "=". For example, "Jos=C3=A9"
        // yields the bytes C3 and A9, which fromUtf8 then reads as "é".
        if (corpo.at(i) == '=' && i + 2 < corpo.size()) {
            texto += char(corpo.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            texto += corpo.at(i);
        }
    }
    return texto;
}

// Adds a ready report 0 with two columns (60 and 40 wide) and one row, and points the program
// folder at the temporary folder where the e-mail queue is written.
class KxApiRelatorioTest : public KxApiTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because run() needs m_api.
        KxApiTest::SetUp();
        // The e-mail queue and the companion program live in the program folder.
        anterior = Paths::programDir();
        Paths::setProgramDir(pasta.path());
        ASSERT_EQ(run(QStringLiteral("relatorio"), QStringLiteral("mesReferencia=03/2024;comLogo=0")), QStringLiteral("0"));
        run(QStringLiteral("relatorioColunaAdd"), QStringLiteral("id=0;tamanho=60;texto=José"));
        run(QStringLiteral("relatorioColunaAdd"), QStringLiteral("id=0;tamanho=40;texto=10,00;alinhamento=direita"));
        run(QStringLiteral("relatorioLinhaAdd"), QStringLiteral("id=0;altura=20"));
    }
    void TearDown() override
    {
        // Restores the program folder before the base TearDown, undoing SetUp in reverse order.
        Paths::setProgramDir(anterior);
        KxApiTest::TearDown();
    }
    QString arquivo(const QString &nome) const { return pasta.filePath(nome); }
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The queue holds only files; only *.eml names are listed, and in QDir's default name order.
    QStringList fila() const
    {
        return QDir(arquivo(QStringLiteral("enviar-emails"))).entryList({QStringLiteral("*.eml")}, QDir::Files);
    }

    QString anterior;
};

TEST_F(KxApiRelatorioTest, SavesTheReportInEveryFormat)
{
    // CSV and HTML answer the rendered text; text and RTF answer nothing. Each is
    // rendered again from the same report and saved in the office's code page.
    const QString csv = run(QStringLiteral("relatorioSaveCSV"), QStringLiteral("id=0;arquivo=") + arquivo("r.csv"));
    // Each cell is quoted and followed by a comma, and each row ends in CRLF.
    EXPECT_EQ(csv, QStringLiteral("\"José\",\"10,00\",\r\n"));
    // The saved file holds exactly the answered text encoded in Windows-1252, so "é" takes a
    // single byte.
    EXPECT_EQ(ler(arquivo("r.csv")), Win1252::fromUnicode(csv));

    const QString html = run(QStringLiteral("relatorioSaveHTML"), QStringLiteral("id=0;arquivo=") + arquivo("r.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("José")));
    EXPECT_EQ(ler(arquivo("r.html")), Win1252::fromUnicode(html));

    EXPECT_EQ(run(QStringLiteral("relatorioSaveTXT"), QStringLiteral("id=0;colunas=20;arquivo=") + arquivo("r.txt")),
              QString());
    // With colunas=20, the row is laid out to that width, with the second cell right-aligned as
    // its column asked.
    EXPECT_EQ(Win1252::toUnicode(ler(arquivo("r.txt"))), QStringLiteral("José           10,00 \r\n"));

    EXPECT_EQ(run(QStringLiteral("relatorioSaveRTF"), QStringLiteral("id=0;arquivo=") + arquivo("r.rtf")), QString());
    // Only the RTF header is checked, since the answer for this format is empty.
    EXPECT_TRUE(ler(arquivo("r.rtf")).startsWith("{\\rtf"));

    // A freed report is refused, whatever the format.
    run(QStringLiteral("relatorioFree"), QStringLiteral("id=0"));
    // Both a freed id and an id never created throw, whatever the format.
    EXPECT_THROW(run(QStringLiteral("relatorioSaveCSV"), QStringLiteral("id=0")), KxError);
    EXPECT_THROW(run(QStringLiteral("relatorioSaveHTML"), QStringLiteral("id=7")), KxError);
}

TEST_F(KxApiRelatorioTest, QueuesTheReportByEmailOnlyWithARecipient)
{
    // Without an email parameter, nothing is queued and the answer is empty.
    EXPECT_EQ(run(QStringLiteral("relatorioSaveEMAIL"), QStringLiteral("id=0;assunto=Sem destino")), QString());
    EXPECT_TRUE(fila().isEmpty());

    run(QStringLiteral("relatorioSaveEMAIL"),
        QStringLiteral("id=0;email=maria@exemplo.com.br;nome=Maria;assunto=Relatorio;texto=Prezada Maria,\r\nsegue."));
    // The first queued message is numbered 000001.
    ASSERT_EQ(fila(), QStringList{QStringLiteral("email-000001.eml")});
    const QByteArray mensagem = ler(arquivo(QStringLiteral("enviar-emails/email-000001.eml")));
    // The recipient header joins the nome and email parameters as "name <address>".
    EXPECT_EQ(lerCabecalhos(mensagem).para, QStringList{QStringLiteral("Maria <maria@exemplo.com.br>")});
    EXPECT_TRUE(mensagem.contains("Subject: Relatorio"));
    // The body is quoted-printable, so it is decoded before accented text and markup are searched.
    const QString corpo = QString::fromUtf8(semQuotedPrintable(mensagem));
    // The texto parameter's CRLF become <br>, and the body then refers to an inline logo by
    // content id.
    EXPECT_TRUE(corpo.contains(QStringLiteral("Prezada Maria,<br>segue.<br><br><img src=\"cid:logo-id000\">")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("José")));
}

} // namespace

namespace {

TEST_F(KxApiTest, ConnectingWithoutALoginAsksAndMayBeCancelled)
{
    // The zero-delay timer fires only once an event loop runs, which here is the login dialog's
    // own modal loop, so it rejects that dialog. If no modal widget is active, it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *janela = QApplication::activeModalWidget())
            static_cast<QDialog *>(janela)->reject();
    });
    // A cancelled login answers this text and leaves the session pointer and its connection as
    // they were, so dbConectado still answers "1".
    EXPECT_EQ(run(QStringLiteral("conectar")), QStringLiteral("Cancelado pelo usuário!"));
    EXPECT_EQ(globalInfo, &sessao);
    EXPECT_EQ(run(QStringLiteral("dbConectado")), QStringLiteral("1"));
    EXPECT_EQ(run(QStringLiteral("unLock")), QString());
}

} // namespace
