/*
 * Exercises TModeloTexto against the fixture's company database and against the document library,
 * whose recorded calls the tests read back. The tests cover the variable list built for a
 * customer, storing, cloning and listing models, binding models to applications, sending text to
 * the editor, and generating letters, including the delinquency statement. Model text always
 * travels as hex-encoded RTF, so inputs are built with hexRtf and compared in that form. SetUp
 * points the program folder at a fresh temporary folder and resets the static model cache, and
 * TearDown undoes both in reverse order, so no test sees another's fields or files.
 */
#include "ModeloTextoClass.h"

#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "kxxml.h"
#include "support/CobrancaFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Separator entry that variaveisSacado places between its groups; the tests compare it literally,
// so every space and dash must match.
const QString Sep = QStringLiteral("       ---------------------------------      =1");

QString hexRtf(const char *rtf)
{
    // Hex of the literal's bytes as written, the same form textoModelo returns and the library
    // receives, so results compare with EXPECT_EQ without decoding.
    return KxUteis::BytesToHex(QByteArray(rtf));
}

// A company database with a fixed today (15/03/2024 10:00), the program folder in a
// temporary folder and the document library recording its calls.
class ModeloTextoTest : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        // Stops the test before Paths is pointed at a folder that could not be created.
        ASSERT_TRUE(programa.isValid());
        Paths::setProgramDir(programa.path());
        // The cache is static and outlives each TModeloTexto object; resetting it here keeps
        // additional-field columns from a previous test out of the lists.
        TModeloTexto::reiniciarCache();
    }
    void TearDown() override
    {
        // Cleared before the fixture tears down, then the program folder is emptied, in reverse
        // order of SetUp.
        TModeloTexto::reiniciarCache();
        Paths::setProgramDir(QString());
        CobrancaFixture::TearDown();
    }

    int campo(const QString &nome)
    {
        // Adds a column to sheet 1, whose columns variaveisSacado lists as adicional.* entries in
        // insertion order; the name goes into the SQL unescaped, so it must not contain an
        // apostrophe.
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                  "VALUES (1, '%1', 'Alfanumérico')")
                       .arg(nome));
        // The id of the column just added, for valorCampo.
        return ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
    }
    void valorCampo(int coluna, int idSacado, const QString &valor)
    {
        // Stores the value under row number 0 for the customer; apostrophes are doubled so "Música
        // d'Câmara" reaches the database intact.
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, "
                                  "ID_PK_PLD, ST_VALOR_PLD) VALUES (1, %1, %2, 0, '%3')")
                       .arg(coluna)
                       .arg(idSacado)
                       .arg(QString(valor).replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    // A customer with every address column filled, apostrophes and accents included.
    int joana()
    {
        // The CPF is stored with its punctuation so the test can see that sacado.CNPJ/RG keeps
        // digits only.
        banco.exec(QStringLiteral(
            "INSERT INTO SACADO (ST_NOME_SAC, ST_NOMEREF_SAC, ST_ENDERECO_SAC, ST_NUMERO_SAC, ST_COMPLEMENTO_SAC, "
            "ST_CIDADE_SAC, ST_ESTADO_SAC, ST_CEP_SAC, ST_CGC_SAC, ST_EMAIL_SAC, ST_TELEFONE_SAC, ST_INSCRICAO_SAC, "
            "ST_DIAVENCIMENTO_SAC, ST_SINCRO_SAC, ST_SACADORNOME_SAC, ST_SACADORCGC_SAC) VALUES ('Joana d''Ávila', "
            "'Jô', 'Rua São João', '12', 'Centro', 'Três Corações', 'MG', '37410-000', '123.456.789-09', "
            "'jo@ex.com', '(35) 1234-5678', 'ISENTO', 10, 'J-01', 'Pai d''Ela', '987')"));
        return ultimoId(QStringLiteral("SACADO"), QStringLiteral("ID_SACADO_SAC"));
    }

    QTemporaryDir programa;
    TKxXmlGravador biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};
};

TEST_F(ModeloTextoTest, VariaveisDeClienteComEnderecoECamposAdicionais)
{
    banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_TELEFONE_EMP='(11) 5555-0000', ST_ENDERECO_EMP='Av. Brasil, "
                              "1', ST_CIDADE_EMP='São Paulo', ST_ESTADO_EMP='SP', ST_CGC_EMP='11.222.333/0001-81'"));
    // The adicional.* entries come out in this order of creation; "Curso " has a trailing space
    // that the list trims from the name.
    const int matricula = campo(QStringLiteral("Matrícula"));
    const int curso = campo(QStringLiteral("Curso "));
    campo(QStringLiteral("Observação"));
    const int id = joana();
    // Inserted after Joana, so it is the newest customer, the one variaveisSacado(0) picks.
    sacado(QStringLiteral("Outro"));
    valorCampo(curso, id, QStringLiteral("Música d'Câmara"));
    valorCampo(matricula, id, QStringLiteral("  123 "));

    TModeloTexto m;
    const QString sid = QString::number(id);
    // Traced from Joana's row: street and number join as "Rua São João, 12"; "123.456.789-09"
    // loses its punctuation while the company CNPJ keeps it; Login repeats the customer id; "  123
    // " is trimmed to "123"; and the empty Observação field becomes a single space after "=".
    const QStringList esperado = {
        QStringLiteral("hoje=15/03/2024"), QStringLiteral("hojeex=15 de Março de 2024"), QStringLiteral("dia=15"),
        QStringLiteral("mes=Março"), QStringLiteral("ano=2024"), QStringLiteral("hora=10:00"), Sep,
        QStringLiteral("usuario.sistema="), Sep, QStringLiteral("sacado=Joana d'Ávila"),
        QStringLiteral("sacado.fantasia=Jô"), QStringLiteral("sacado.endereco=Rua São João, 12"),
        QStringLiteral("sacado.bairro=Centro"), QStringLiteral("sacado.cidade=Três Corações"),
        QStringLiteral("sacado.estado=MG"), QStringLiteral("sacado.CEP=37410-000"),
        QStringLiteral("sacado.CNPJ/RG=12345678909"), QStringLiteral("sacado.email=jo@ex.com"),
        QStringLiteral("sacado.telefone=(35) 1234-5678"), Sep, QStringLiteral("sacado.Login=") + sid,
        QStringLiteral("sacado.Senha="), QStringLiteral("sacado.numero=12"), QStringLiteral("sacado.inscricao=ISENTO"),
        QStringLiteral("sacado.diavencimento=10"), QStringLiteral("sacado.idsacado=") + sid,
        QStringLiteral("sacado.identificador=J-01"), QStringLiteral("sacado.sacador=Pai d'Ela"),
        QStringLiteral("sacado.sacadorCNPJ=987"), QStringLiteral("site="), Sep, QStringLiteral("cedente.nome=Empresa"),
        QStringLiteral("cedente.telefone=(11) 5555-0000"), QStringLiteral("cedente.endereco=Av. Brasil, 1"),
        QStringLiteral("cedente.bairro="), QStringLiteral("cedente.cidade=São Paulo"), QStringLiteral("cedente.estado=SP"),
        QStringLiteral("cedente.CEP="), QStringLiteral("cedente.CNPJ=11.222.333/0001-81"), Sep,
        QStringLiteral("adicional.Matrícula=123"), QStringLiteral("adicional.Curso=Música d'Câmara"),
        QStringLiteral("adicional.Observação= ")};
    const QStringList v = m.variaveisSacado(id);
    // Checked before the loop so at(i) stays in range; on failure the whole list is printed, one
    // entry per line.
    ASSERT_EQ(v.size(), esperado.size()) << v.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < v.size(); ++i)
        EXPECT_EQ(v.at(i).toStdString(), esperado.at(i).toStdString());

    // Customer 0 is the newest one; without stored fields every field is a blank.
    const QStringList ultimo = m.variaveisSacado(0);
    // Reads the value of the "sacado" key from the list.
    EXPECT_EQ(Principal::valorDaLista(QStringLiteral("sacado"), ultimo), QStringLiteral("Outro"));
    // The last three entries: the three columns in creation order, each blank for a customer
    // without stored values.
    EXPECT_EQ(ultimo.mid(ultimo.size() - 3),
              (QStringList{QStringLiteral("adicional.Matrícula= "), QStringLiteral("adicional.Curso= "),
                           QStringLiteral("adicional.Observação= ")}));
}

TEST_F(ModeloTextoTest, ClienteZeroSemClientesDaDataEUsuario)
{
    TModeloTexto m;
    const QStringList v = m.variaveisSacado(0);
    // With no customers, the list holds only the six date entries, a separator, the user entry and
    // a closing separator.
    EXPECT_EQ(v.size(), 9);
    EXPECT_EQ(v.first(), QStringLiteral("hoje=15/03/2024"));
    EXPECT_EQ(v.at(6), Sep);
    EXPECT_EQ(v.at(7), QStringLiteral("usuario.sistema="));
    EXPECT_EQ(v.last(), Sep);

    // A field added and the cache dropped while the object lives: the next list has it.
    campo(QStringLiteral("Novo"));
    // The object was built before the field existed; only the cache reset makes the new column
    // visible to it.
    TModeloTexto::reiniciarCache();
    // Entries after the first nine: a separator, then the new field, blank.
    EXPECT_EQ(m.variaveisSacado(0).mid(9), (QStringList{Sep, QStringLiteral("adicional.Novo= ")}));
}

TEST_F(ModeloTextoTest, ModelosGuardamTextoExato)
{
    TModeloTexto m;
    const QString texto = hexRtf("{\\rtf1 Ol\\'e1 %sacado%\\par}");
    // The name loses its surrounding spaces, while the double quotes, apostrophes and semicolon in
    // title and subtitle are stored as given.
    const int id = m.inserirModelo(QStringLiteral("  Carta d'Ouro  "), QStringLiteral("Título \"A\" d'B"),
                                   QStringLiteral("Sub; ção"), texto);
    EXPECT_GT(id, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT ST_NOME_MOD||'|'||ST_TITULO_MOD||'|'||ST_SUBTITULO_MOD FROM MODELOS WHERE "
                                   "ID_MODELO_MOD=%1")
                        .arg(id)),
              QStringLiteral("Carta d'Ouro|Título \"A\" d'B|Sub; ção"));
    EXPECT_EQ(m.textoModelo(id, false), texto);
    // Id 0 names no model and yields an empty string.
    EXPECT_EQ(m.textoModelo(0, false), QString());

    EXPECT_TRUE(m.gravarCampoModelo(id, QStringLiteral("ST_TITULO_MOD"), QStringLiteral("Novo d'título")));
    EXPECT_TRUE(m.gravarCampoModelo(id, QStringLiteral("ST_TEXTO_MOD"), hexRtf("{\\rtf1 x}")));
    // The second argument of carregarModelo does not affect the fields checked here.
    const TDadosModelo lido = m.carregarModelo(id, QStringLiteral("u"));
    EXPECT_EQ(lido.id, id);
    EXPECT_EQ(lido.titulo, QStringLiteral("Novo d'título"));
    // HexRtfToText turns "{\rtf1 x}" back into plain text ending in CRLF.
    EXPECT_EQ(KxUteis::HexRtfToText(lido.texto), QStringLiteral("x\r\n"));
    EXPECT_EQ(lido.status, QStringLiteral("1"));
    // A column name that is not one never reaches the statement.
    EXPECT_THROW(m.gravarCampoModelo(id, QStringLiteral("ST_NOME_MOD='x' --"), QStringLiteral("y")), KxError);

    // With true, the source is the default model 1, whose text textoModelo(1, true) returns; the
    // copy takes the next id and keeps the default name.
    const int copia = m.clonarModelo(1, true);
    EXPECT_EQ(copia, id + 1);
    const TDadosModelo clone = m.carregarModelo(copia, QString());
    EXPECT_EQ(clone.nome, QStringLiteral("1ª Notificação"));
    EXPECT_EQ(clone.texto, m.textoModelo(1, true));
    EXPECT_TRUE(KxUteis::HexRtfToText(clone.texto).contains(QStringLiteral("Ref.: 1ª notificação de débito")));
    // A source that does not exist gives 0 instead of a new id.
    EXPECT_EQ(m.clonarModelo(999, false), 0);

    m.listarTodosModelos();
    int usuario = 0, padrao = 0;
    // TIPO 0 marks user models and anything else default ones; the two user models are the
    // inserted one and its clone.
    for (; !m.Eof(); m.Next())
        (m.AsInteger(QStringLiteral("TIPO")) == 0 ? usuario : padrao)++;
    EXPECT_EQ(usuario, 2);
    EXPECT_EQ(padrao, valor(QStringLiteral("SELECT COUNT(*) FROM MODELOS_PADRAO")).toInt());

    // The filter uses a doubled apostrophe, and listarModelos(0) applies it, leaving exactly one
    // row.
    m.AddFilter(QStringLiteral("ST_NOME_MOD = 'Carta d''Ouro'"));
    m.listarModelos(0);
    EXPECT_EQ(m.AsInteger(QStringLiteral("ID_MODELO_MOD")), id);
    m.Next();
    EXPECT_TRUE(m.Eof());

    // A missing id gives id 0, with the reason in status rather than an exception.
    const TDadosModelo nenhum = m.carregarModelo(0, QStringLiteral("x"));
    EXPECT_EQ(nenhum.id, 0);
    EXPECT_EQ(nenhum.status, QStringLiteral("Modelo não encontrado. Contate o suporte."));
}

TEST_F(ModeloTextoTest, AplicacoesPadraoEDoUsuario)
{
    TModeloTexto m;
    // A default application resolves to default model 4, with status "1".
    const TDadosModelo recibo = m.modeloPorAplicacao(QStringLiteral("Recibo para Boleto"));
    EXPECT_EQ(recibo.id, 4);
    EXPECT_EQ(recibo.status, QStringLiteral("1"));
    EXPECT_EQ(recibo.aplicacao, QStringLiteral("Recibo para Boleto"));

    // An unknown application gives id 0 and a status that quotes the name as received.
    const TDadosModelo estranho = m.modeloPorAplicacao(QStringLiteral("Carta d'Amor"));
    EXPECT_EQ(estranho.id, 0);
    EXPECT_EQ(estranho.status, QStringLiteral("Aplicação \"Carta d'Amor\" invalida. Contate o suporte."));

    const int id = m.inserirModelo(QStringLiteral("Termo"), QStringLiteral("T"), QString(), hexRtf("{\\rtf1 t}"));
    // The application name is trimmed before its row is looked up, so " Termo de Acordo " binds
    // the row "Termo de Acordo".
    m.definirAplicacao(QStringLiteral(" Termo de Acordo "), id);
    TDadosModelo termo = m.modeloPorAplicacao(QStringLiteral("Termo de Acordo"));
    EXPECT_EQ(termo.id, id);
    EXPECT_EQ(termo.status, QStringLiteral("0"));
    EXPECT_EQ(termo.aplicacao, QStringLiteral("Termo de Acordo"));

    // An application without a row changes nothing.
    m.definirAplicacao(QStringLiteral("Nenhuma"), id);
    EXPECT_EQ(m.modeloPorAplicacao(QStringLiteral("Termo de Acordo")).id, id);

    // Binding the model to a second application unbinds it from the first, which falls back to its
    // default model (status "1"); afterwards only one application row holds a model id.
    m.definirAplicacao(QStringLiteral("Recibo para Boleto"), id);
    EXPECT_EQ(m.modeloPorAplicacao(QStringLiteral("Recibo para Boleto")).id, id);
    termo = m.modeloPorAplicacao(QStringLiteral("Termo de Acordo"));
    EXPECT_EQ(termo.status, QStringLiteral("1")); // back to the default model, if any
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_APLICACAO_MOA FROM MODELOS_APLICACAO WHERE ID_MODELO_MOD IS NOT NULL")),
              QStringList{QStringLiteral("Recibo para Boleto")});
}

TEST_F(ModeloTextoTest, EditorRecebeVariaveisEGravaOTexto)
{
    TModeloTexto m;
    const int id = m.inserirModelo(QStringLiteral("M"), QStringLiteral("T"), QString(), hexRtf("{\\rtf1 a}"));
    biblioteca.textoEditado = hexRtf("{\\rtf1 b}");
    const QStringList extras = {QStringLiteral("extra=1")};
    QString saida;
    // With a model id, the editor receives the stored text, not the text passed in.
    m.editarTexto(id, true, QStringLiteral("ignorado"), &extras, saida);
    EXPECT_EQ(saida, biblioteca.textoEditado);
    ASSERT_EQ(biblioteca.de(QStringLiteral("RTFEditor")).size(), 1);
    const QStringList args = biblioteca.de(QStringLiteral("RTFEditor")).first().argumentos;
    EXPECT_EQ(args.at(0), hexRtf("{\\rtf1 a}"));
    // The second editor argument begins with the extra lines, then the variable list, joined with
    // CRLF.
    EXPECT_TRUE(args.at(1).startsWith(QStringLiteral("extra=1\r\nhoje=15/03/2024\r\n")));
    // The edited text is also written back to the model.
    EXPECT_EQ(m.textoModelo(id, false), biblioteca.textoEditado);

    // Model 0 names no model: the edited text comes back and no model takes it, not
    // even the newest, which may be another clerk's.
    const int novo = m.inserirModelo(QStringLiteral("N"), QStringLiteral("T"), QString(), hexRtf("{\\rtf1 n}"));
    biblioteca.textoEditado = hexRtf("{\\rtf1 c}");
    // With id 0, the passed text goes to the editor and only saida receives the result.
    m.editarTexto(0, true, hexRtf("{\\rtf1 n}"), nullptr, saida);
    EXPECT_EQ(saida, hexRtf("{\\rtf1 c}"));
    EXPECT_EQ(m.textoModelo(novo, false), hexRtf("{\\rtf1 n}"));
}

TEST_F(ModeloTextoTest, CartasParaVariosClientes)
{
    const int a = joana();
    const int b = sacado(QStringLiteral("Beto"));
    TModeloTexto m;
    TDadosModelo modelo;
    modelo.id = 7;
    modelo.titulo = QStringLiteral("Aviso");
    modelo.aplicacao = QString();
    modelo.texto = hexRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Prezado %sacado%, contato %contato%.\\par %composicao%\\par}");

    // A file left in relatorios/temp by an earlier run; gerarCartas is expected to delete it.
    QDir().mkpath(programa.path() + QStringLiteral("/relatorios/temp"));
    QFile velho(programa.path() + QStringLiteral("/relatorios/temp/velho.xml"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.close();

    const std::optional<QString> texto =
        m.gerarCartas(modelo, QStringLiteral("%1, ,%2").arg(a).arg(b), nullptr, true, 0, 1, false);
    ASSERT_TRUE(texto.has_value());
    EXPECT_EQ(*texto, QStringLiteral("Prezado Beto, contato Beto.\r\n%composicao%\r\n"));
    EXPECT_FALSE(velho.exists());
    EXPECT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 2);
    EXPECT_TRUE(biblioteca.sequencia().startsWith(QStringLiteral("Nova,SetGlobalVar")));
    EXPECT_TRUE(biblioteca.sequencia().endsWith(QStringLiteral("Adicionar,Visualizar")));
    const auto nova = biblioteca.de(QStringLiteral("Nova")).first().argumentos;
    EXPECT_EQ(nova.mid(0, 2), (QStringList{QStringLiteral("23"), QStringLiteral("1")}));
    QStringList globais;
    for (const auto &c : biblioteca.de(QStringLiteral("SetGlobalVar")))
        globais << c.argumentos.first();
    EXPECT_EQ(globais, (QStringList{QStringLiteral("logoretangular"), QStringLiteral("fonte_fixa"),
                                    QStringLiteral("remetente"), QStringLiteral("titulo"), QStringLiteral("subtitulo"),
                                    QStringLiteral("bins"), QStringLiteral("parse"), QStringLiteral("frenteeverso"),
                                    QStringLiteral("texto")}));
    // The fifth global is the subtitle; this model has none, and the value passed is the long
    // date.
    EXPECT_EQ(biblioteca.de(QStringLiteral("SetGlobalVar")).at(4).argumentos.at(1),
              QStringLiteral("15 de Março de 2024"));
    // The first letter: "contato" takes the customer's name, accents and apostrophe intact.
    bool achou = false;
    for (const auto &c : biblioteca.de(QStringLiteral("SetVar")))
        if (c.argumentos.first() == QLatin1String("contato")) {
            EXPECT_EQ(c.argumentos.at(1), QStringLiteral("Joana d'Ávila"));
            achou = true;
            break;
        }
    EXPECT_TRUE(achou);

    TDadosModelo vazio;
    // A model with no text or id produces no letters and returns nullopt.
    EXPECT_FALSE(m.gerarCartas(vazio, QString::number(a), nullptr, true, 0, 0, false).has_value());
}

TEST_F(ModeloTextoTest, CartaDeInadimplenciaLevaOExtrato)
{
    // The "Reg" line of the inadiplencia section sets the layout of each statement line: id, due
    // date and value.
    Principal::gravarIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("Reg"), false,
                               QStringLiteral("%ID_COBRANCA%;%vencimento%;%valor%"));
    const int a = joana();
    const int idConta = conta();
    // Only this charge, due 10/02/2024 for 100, is expected in the statement; the second one with
    // 1 in the same position is not checked.
    const int c1 = cobranca(a, idConta, 0, QStringLiteral("2024-02-10"), QStringLiteral("100"));
    cobranca(a, idConta, 1, QStringLiteral("2024-02-11"), QStringLiteral("50"));

    TModeloTexto m;
    TDadosModelo modelo = m.modeloPorAplicacao(QStringLiteral("1ª Notificação"));
    // Choosing the delinquency application makes the statement variables go to the library.
    modelo.aplicacao = TModeloTexto::CartaInadimplencia;
    modelo.texto = hexRtf("{\\rtf1 Vencidas: %vencimento%\\par %extrato%\\par}");
    const std::optional<QString> texto = m.gerarCartas(modelo, QString::number(a), nullptr, true, 1, 0, false);
    ASSERT_TRUE(texto.has_value());

    QStringList nomes;
    QString vencimentos;
    for (const auto &c : biblioteca.de(QStringLiteral("SetVar"))) {
        nomes << c.argumentos.first();
        if (c.argumentos.first() == QLatin1String("extrato.vencimentos"))
            vencimentos = c.argumentos.at(1);
    }
    // Plain "vencimento" is not sent; the due dates arrive as extrato.vencimentos, with
    // backslashes between day, month and year.
    EXPECT_FALSE(nomes.contains(QStringLiteral("vencimento")));
    EXPECT_EQ(vencimentos, QStringLiteral("10\\02\\2024"));
    EXPECT_EQ(biblioteca.de(QStringLiteral("Nova")).first().argumentos.first(), QStringLiteral("26"));
    EXPECT_TRUE(texto->startsWith(QStringLiteral("Vencidas: 10\\02\\2024\r\n"))) << texto->toStdString();
    // arg(c1, 6) right-aligns the id in six characters, as the Reg layout pads it; the date is
    // dd/MM/yy and the value uses a decimal comma.
    EXPECT_TRUE(texto->contains(QStringLiteral("%1;    10/02/24;      100,00").arg(c1, 6))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Total inadimplente"))) << texto->toStdString();
}

} // namespace

namespace {

TEST_F(ModeloTextoTest, CartaUnicaPassaTodasAsVariaveis)
{
    const int a = joana();
    TModeloTexto m;
    TDadosModelo modelo;
    modelo.id = 3;
    modelo.subtitulo = QStringLiteral("Sub");
    modelo.texto = hexRtf("{\\rtf1 %sacado% deve %vencimento% %extra%\\par}");
    const QStringList extras = {QStringLiteral("vencimento=10/02/2024"), QStringLiteral("extra=d{aspa}um")};
    // The extras supply %vencimento% and %extra%; the {aspa} token in a value becomes a double
    // quote in the letter.
    const std::optional<QString> texto = m.gerarCartas(modelo, QString::number(a), &extras, true, 0, 0, true);
    ASSERT_TRUE(texto.has_value());
    EXPECT_EQ(*texto, QStringLiteral("Joana d'Ávila deve 10/02/2024 d\"um\r\n"));
    // Only one letter is generated, and no "destinatario" variable is sent among the variables.
    EXPECT_EQ(biblioteca.de(QStringLiteral("Adicionar")).size(), 1);
    EXPECT_TRUE(biblioteca.de(QStringLiteral("SetVar")).size() > 2);
    for (const auto &c : biblioteca.de(QStringLiteral("SetVar")))
        EXPECT_NE(c.argumentos.first(), QStringLiteral("destinatario"));
    EXPECT_EQ(biblioteca.de(QStringLiteral("SetVar")).last().argumentos,
              (QStringList{QStringLiteral("carta_modelo"), QStringLiteral("texto")}));

    // Without variables the text keeps its placeholders.
    const std::optional<QString> cru = m.gerarCartas(modelo, QString::number(a), nullptr, false, 0, 0, true);
    // With the fourth argument false no variables are applied, so every placeholder stays in the
    // returned text.
    EXPECT_EQ(*cru, QStringLiteral("%sacado% deve %vencimento% %extra%\r\n"));
}

TEST_F(ModeloTextoTest, ExtratoSemCobrancasEEspacoInvalido)
{
    // A layout with no separators and lower-case keys, used for a customer with no charges.
    Principal::gravarIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("Reg"), false,
                               QStringLiteral("%id_cobranca%%valor%"));
    const int a = joana();
    TCobranca c;
    const QStringList extrato = c.extratoInadimplencia(a);
    EXPECT_EQ(extrato.at(0), QStringLiteral("vencimento="));
    // Values in the statement escape the comma as {virgula}, so a zero total reads "0{virgula}00".
    EXPECT_EQ(extrato.at(1), QStringLiteral("pendencia=0{virgula}00"));
    EXPECT_EQ(extrato.at(2), QStringLiteral("cobranca="));
    // mid(8) drops the eight-character "extrato=" key. Traced: a header, two 80-dash rules with no
    // lines between them, then the total padded by 32 and 26 spaces before "0,00".
    EXPECT_EQ(KxUteis::UnescapeTokens(extrato.at(4).mid(8)),
              QStringLiteral("CÓDIGO    ORIGINAL\r\n") + QString(80, QLatin1Char('-')) + QStringLiteral("\r\n")
                  + QString(80, QLatin1Char('-')) + QStringLiteral("\r\nTotal inadimplente")
                  + QString(32, QLatin1Char(' ')) + QString(26, QLatin1Char(' ')) + QStringLiteral("0,00"));

    Principal::gravarIniGlobal(QStringLiteral("inadiplencia"), QStringLiteral("ExtratoEspaco"), false,
                               QStringLiteral("dois"));
    // A non-numeric ExtratoEspaco cannot be converted and raises ConversionError instead of
    // falling back to a default.
    EXPECT_THROW(c.extratoInadimplencia(a), ConversionError);
}

TEST_F(ModeloTextoTest, NomesComAspasNaoMudamAInstrucao)
{
    TModeloTexto m;
    const QString nome = QStringLiteral("x' OR '1'='1");
    // The quoted text is compared as a plain value, so it matches no application, binds nothing
    // and lists no rows.
    EXPECT_EQ(m.modeloPorAplicacao(nome).id, 0);
    m.definirAplicacao(nome, 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM MODELOS_APLICACAO WHERE ID_MODELO_MOD IS NOT NULL")),
              QStringList{QStringLiteral("0")});
    m.listarModelosAplicacao(nome);
    EXPECT_TRUE(m.Eof());
}

} // namespace
