// Every report code runs from the selector, with parameters set from its own
// declarations, on one company holding a bit of everything, to the four file
// outputs; each output is compared with its golden file.

#include "ScriptedDialogs.h"
#include "SelecaoRelatorios.h"
#include "SelecionarRel.h"
#include "support/CodigosRegistrados.h"
#include "support/TesourariaRelatorioFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class TodosRelatorios : public TesourariaRelatorioFixture
{
protected:
    // Runs the base setup first, then clears the scripted dialogs, so the final check of each test
    // only sees questions asked during that test.
    void SetUp() override
    {
        TesourariaRelatorioFixture::SetUp();
        ScriptedDialogs::current().reset();
        // Sets every right numbered 1 to 81 on the user before the session is initialised with it.
        for (int direito = 1; direito <= 81; ++direito)
            usuario.setRight(direito, true);
        // Initialises the session again, now carrying the user whose rights were just set, so the
        // reports and the selection window run with that user.
        sessao.inicializar(nullptr, &empresa, &usuario);

        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD) VALUES (1, 'Mensalidade')"));
        // The extras are joined into one UPDATE on the new customer: the sync key, e-mail, phone
        // and due day for the first customer, only the due day for the second.
        const int ana = sacado(QStringLiteral("Ana"),
                               {QStringLiteral("ST_SINCRO_SAC='A-1'"), QStringLiteral("ST_EMAIL_SAC='ana@exemplo.com.br'"),
                                QStringLiteral("ST_TELEFONE_SAC='(11) 5555-0001'"),
                                QStringLiteral("ST_DIAVENCIMENTO_SAC=10")});
        const int bruno = sacado(QStringLiteral("Bruno"), {QStringLiteral("ST_DIAVENCIMENTO_SAC=5")});
        // The third customer only carries a deactivation date. Its id is not kept because no
        // charge or other row points to it.
        sacado(QStringLiteral("Carla"), {QStringLiteral("DT_DESATIVACAO_SAC='2024-02-15'")});

        // charges in every status, generated, due, settled and credited in 2024
        const QStringList datas = {QStringLiteral("DT_GERACAO_RECB='2024-02-01'")};
        int primeira = 0;
        // Six charges, one per status, due on 2024-03-(10 + status): status 0 falls on the 10th, 4
        // on the 14th, -2 on the 8th. Status % 2 sends 1 and 3 to the second customer; in C++ -2 %
        // 2 is 0, so -2, 0, 2 and 4 go to the first.
        for (int status : {0, 1, 2, 3, 4, -2}) {
            // Every charge gets the generation date. Only the settled status 1 also gets
            // settlement and receipt dates, and its total is raised to 110 over the 100 issued.
            QStringList extras = datas;
            if (status == 1)
                extras << QStringLiteral("DT_LIQUIDACAO_RECB='2024-03-11'")
                       << QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-12'") << QStringLiteral("VL_TOTAL_RECB=110");
            const int id = cobranca(status % 2 ? bruno : ana, status, QStringLiteral("2024-03-%1").arg(10 + status),
                                    QStringLiteral("100"), extras);
            // Keeps the id of the first charge created, because later ids never replace a non-zero
            // value.
            primeira = primeira ? primeira : id;
            // One composition row per charge, on product 1, for the same customer the charge went
            // to.
            banco.exec(QStringLiteral("INSERT INTO COMPO_RECEBIMENTO (ID_BOLETO_COMP, ID_SACADO_COMP, ID_PRODUTO_PRD, "
                                      "ST_VALOR_COMP, ST_COMPLEMENTO_COMP) VALUES (%1, %2, 1, 100, 'mar/24')")
                           .arg(id)
                           .arg(status % 2 ? bruno : ana));
        }
        // A January charge of the first customer, still open at status 0, issued for 80.
        const int atrasada = cobranca(ana, 0, QStringLiteral("2024-01-10"), QStringLiteral("80"), datas);

        // an agreement of Ana: the overdue charge renegotiated into one installment
        const int parcela = cobranca(ana, 0, QStringLiteral("2024-04-10"), QStringLiteral("85"), datas);
        // Agreement 1 of company 1 for the first customer, with one installment.
        banco.exec(QStringLiteral("INSERT INTO ACORDO (ID_ACORDO_ACO, ID_EMPRESA_EMP, ID_SACADO_SAC, DT_ACORDO_ACO, "
                                  "NM_PARCELA_ACO) VALUES (1, 1, %1, '2024-03-01', 1)")
                       .arg(ana));
        // The overdue charge is linked to the agreement with type 10 and the April installment
        // with type 11.
        for (const auto &[cobranca, tipo] : {std::pair{atrasada, 10}, std::pair{parcela, 11}})
            banco.exec(QStringLiteral("INSERT INTO ACORDO_ITEM (ID_ACORDO_ACO, ID_RECEBIMENTO_RECB, FL_TIPO_ACOI) "
                                      "VALUES (1, %1, %2)")
                           .arg(cobranca)
                           .arg(tipo));

        // recurring charges: one gained in March, one ended in March
        banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_PRODUTO_PRD, ST_DESCRICAO_MENS, ST_VALOR_MENS, "
                                  "ST_QNTD_MENS, DT_INICIO_MENS) VALUES (%1, 1, 'Plano mensal', 100, 1, '2024-03-01')")
                       .arg(ana));
        banco.exec(QStringLiteral("INSERT INTO MENSALIDADE (ID_CLIENTE_MENS, ID_PRODUTO_PRD, ST_DESCRICAO_MENS, ST_VALOR_MENS, "
                                  "ST_QNTD_MENS, DT_INICIO_MENS, DT_FIM_MENS) VALUES (%1, 1, 'Suporte', 50, 1, "
                                  "'2023-06-01', '2024-03-15')")
                       .arg(bruno));

        // occurrences, an invoice and an extra-data sheet
        banco.exec(QStringLiteral("INSERT INTO TIPO_OCORRENCIA (ID_TIPO_OCORRENCIA_TOCO, ST_DESCRICAO_TOCO) VALUES (0, 'Cobrança')"));
        const int tipo = ultimoId(QStringLiteral("TIPO_OCORRENCIA"), QStringLiteral("ID_TIPO_OCORRENCIA_TOCO"));
        banco.exec(QStringLiteral("INSERT INTO OCORRENCIAS (ID_OCORRENCIA_OCO, ID_CLIENTE_SAC, ID_TIPO_OCORRENCIA_TOCO, "
                                  "DT_OCORRENCIA_OCO, ST_TITULO_UOC, TX_TEXTO_UOC) VALUES (0, %1, %2, '2024-03-05', "
                                  "'Ligação', 'Prometeu pagar')")
                       .arg(ana)
                       .arg(tipo));
        const int ocorrencia = ultimoId(QStringLiteral("OCORRENCIAS"), QStringLiteral("ID_OCORRENCIA_OCO"));
        banco.exec(QStringLiteral("INSERT INTO TAGS (ID_TAG_TAG, ST_NOME_TAG, ST_GRUPO_TAG) VALUES (0, 'Urgente', 'Prioridade')"));
        banco.exec(QStringLiteral("INSERT INTO TAG_OCORRENCIAS (ID_TAG_TAG, ID_OCORRENCIA_OCO, DT_ENTRADA_TAO) "
                                  "VALUES (%1, %2, '2024-03-05')")
                       .arg(ultimoId(QStringLiteral("TAGS"), QStringLiteral("ID_TAG_TAG")))
                       .arg(ocorrencia));
        banco.exec(QStringLiteral("INSERT INTO NOTA (ST_NUMERO_NOT, ID_CLIENTE_NOT, DT_EMISSAO_NOT, FL_STATUS_NOT, "
                                  "VL_VALOR_NOT) VALUES ('101', %1, '2024-03-08', 0, 100)")
                       .arg(ana));
        banco.exec(QStringLiteral("INSERT INTO PLANILHA (ID_PLANILHA_PLAN, ST_NOME_PLAN, ST_TABELA_PLAN) "
                                  "VALUES (0, 'Dependentes', 'sacado')"));
        // Kept in the member because parametros() writes this id as the value of every "Planilhas"
        // parameter.
        planilha = ultimoId(QStringLiteral("PLANILHA"), QStringLiteral("ID_PLANILHA_PLAN"));
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_COLUNAS (ID_COLUNA_PLC, ID_PLANILHA_PLAN, ST_NOME_PLC, ST_TIPO_PLC) "
                                  "VALUES (0, %1, 'Nome', 'Texto')")
                       .arg(planilha));
        const int coluna = ultimoId(QStringLiteral("PLANILHA_COLUNAS"), QStringLiteral("ID_COLUNA_PLC"));
        // The sheet's only data cell points to the first customer as its foreign key, under
        // primary key 1.
        banco.exec(QStringLiteral("INSERT INTO PLANILHA_DADOS (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD, "
                                  "ST_VALOR_PLD) VALUES (%1, %2, %3, 1, 'Pedro')")
                       .arg(planilha)
                       .arg(coluna)
                       .arg(ana));
        Q_UNUSED(primeira);
    }

    // The parameters a clerk would set: every date, period, month and year of 2024
    // chosen explicitly, the sheet of the fixture.
    QString parametros(const QString &codigo) const
    {
        // Builds one "name=value;" entry per declaration. A code whose Parametros() has no value
        // yields an empty string.
        QString texto;
        for (const QString &decl : TKxRelatorio::Parametros(codigo).value_or(QStringList())) {
            // A declaration reads "name=Type,...". The name is the text before the first '='. The
            // type is the text after it, up to the first comma.
            const QString nome = decl.section(QLatin1Char('='), 0, 0);
            const QString tipo = decl.section(QLatin1Char('='), 1).section(QLatin1Char(','), 0, 0);
            // For a declaration "X=Periodo,..." the entry is
            // "*X_Inicio=01/01/2024;*X_Fim=31/12/2024;"; for "X=Data" it is "*X=31/03/2024;". A
            // type outside these five adds nothing.
            if (tipo == QLatin1String("Periodo"))
                texto += QStringLiteral("*%1_Inicio=01/01/2024;*%1_Fim=31/12/2024;").arg(nome);
            else if (tipo == QLatin1String("Data"))
                texto += QStringLiteral("*%1=31/03/2024;").arg(nome);
            else if (tipo == QStringLiteral("Mês"))
                texto += QStringLiteral("*%1=01/03/2024;").arg(nome);
            else if (tipo == QLatin1String("Ano"))
                texto += QStringLiteral("*%1=2024;").arg(nome);
            else if (tipo == QLatin1String("Planilhas"))
                texto += QStringLiteral("%1=%2;").arg(nome).arg(planilha);
        }
        return texto;
    }

    // Zero until SetUp stores the id of the fixture's sheet.
    int planilha = 0;
};

// The data rows of a document: rows that are no title, heading, footer or spacing.
int linhasDeDados(const QStringList &linhas)
{
    // Each line comes from linhas(): its first space-separated word is the row style, or "-" for a
    // row without one.
    int n = 0;
    for (const QString &l : linhas) {
        const QString estilo = l.section(QLatin1Char(' '), 0, 0);
        // Title, heading, footer and spacing styles are skipped. So is a row with no cell: a "-"
        // or "- (quebra)" line has no '|' and counts as zero, while a "-" line holding cells
        // counts as one.
        if (!QStringList{"texto", "relatorio", "cabecalho", "cabecalhofixo", "rodape", "vazia"}.contains(estilo)
            && l.contains(QLatin1Char('|')))
            ++n;
    }
    return n;
}

QStringList codigosRegistrados()
{
    QStringList codigos;
    // Codes start with three digits and are compared as strings. "145A" < "900" holds because '1'
    // < '9', and "899Z" also passes, while "900A" fails because it is longer than "900" with the
    // same prefix.
    for (const QString &codigo : codigosDoRegistro())
        if (codigo < QLatin1String("900")) // the program's classes; tests register their own above
            codigos << codigo;
    return codigos;
}

} // namespace

TEST_F(TodosRelatorios, CadaCodigoDaSelecaoEmCadaSaida)
{
    const QStringList codigos = codigosRegistrados();
    // Pins the number of program codes, so adding or removing a report class makes the test fail.
    // The message lists the codes that were found.
    ASSERT_EQ(codigos.size(), 39) << codigos.join(QLatin1Char(' ')).toStdString();

    TFormSelecionarRel janela(&sessao);
    // Opening the saved file is replaced by a call that does nothing.
    janela.abrirArquivo = [](const QString &) {};
    const QList<std::pair<QString, QString>> saidas = {{QStringLiteral("Salvar seleção como TXT"), QStringLiteral("txt")},
                                                      {QStringLiteral("Salvar seleção como CSV (Excel)"), QStringLiteral("csv")},
                                                      {QStringLiteral("Salvar seleção como RTF (Word)"), QStringLiteral("rtf")},
                                                      {QStringLiteral("Salvar seleção como HTML"), QStringLiteral("html")}};
    for (const QString &codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        const QString params = parametros(codigo);
        // the document itself holds data rows
        TKxRelatorio rel(false, QString(), false);
        // First the document is built straight from the selection runner, with 2024-03-01 as the
        // reference date. It must hold at least one data row before the file outputs are checked.
        SelecaoRelatorios::executarCodigo(rel, codigo, params, QDate(2024, 3, 1), &sessao);
        EXPECT_GT(linhasDeDados(linhas(rel.GetXML())), 0) << "sem dados: " << codigo.toStdString();

        // The window then gets a one-entry script for the same code and parameters. It is switched
        // to tab 1 with month 3/2024 before each of the four outputs runs.
        janela.definirScript(SelecaoRelatorios::escreverBloco({1, codigo, params}));
        janela.abas()->setCurrentIndex(1);
        janela.mes()->setText(QStringLiteral("3/2024"));
        for (const auto &[saida, extensao] : saidas) {
            const QString arquivo = caminho(codigo + QLatin1Char('.') + extensao);
            // Queues the path the next save-file dialog will answer, so each output writes to its
            // own file in the test's folder.
            ScriptedDialogs::current().answer(arquivo);
            janela.executarSaida(saida);
            const QByteArray obtido = ler(arquivo);
            EXPECT_FALSE(obtido.isEmpty()) << extensao.toStdString();
            const QString golden = QStringLiteral("todos/") + codigo + QLatin1Char('.') + extensao;
            if (qEnvironmentVariableIsSet("REDARARORARA_GRAVAR_GOLDEN")) {
                QDir().mkpath(QStringLiteral(TEST_SOURCE_DIR "/fixtures/todos"));
                QFile f(QStringLiteral(TEST_SOURCE_DIR "/fixtures/") + golden);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(obtido);
            } else {
                // Compares raw bytes as std::string, so any difference in encoding or line ends
                // fails.
                EXPECT_EQ(fixture(golden).toStdString(), obtido.toStdString()) << golden.toStdString();
            }
        }
    }
    // no error box, no question left unanswered
    for (const auto &a : ScriptedDialogs::current().asked())
        EXPECT_EQ(a.kind, ScriptedDialogs::Kind::SaveFile) << a.text.toStdString();
}

TEST_F(TodosRelatorios, CodigosSemClasseNaoEscrevemNada)
{
    // These two codes, run with no parameters, must leave the document without any data row.
    for (const QString &codigo : {QStringLiteral("035A"), QStringLiteral("035C")}) {
        TKxRelatorio rel(false, QString(), false);
        SelecaoRelatorios::executarCodigo(rel, codigo, QString(), QDate(2024, 3, 1), &sessao);
        EXPECT_EQ(linhasDeDados(linhas(rel.GetXML())), 0);
    }
}

TEST_F(TodosRelatorios, TodosOsTiposDeParametroSaoListados)
{
    // "Não" and "Mês" as type words once made "145A Contatos" raise sixteen error boxes
    for (const QString &codigo : codigosRegistrados()) {
        QStringList invalidos;
        // Lists the parameter rows of each code with no values given. Every type word it could not
        // handle is collected in invalidos, which must stay empty.
        const auto linhas = SelecaoRelatorios::linhasParametros(codigo, {}, &invalidos);
        EXPECT_TRUE(invalidos.isEmpty()) << codigo.toStdString() << ": " << invalidos.join(QLatin1Char(' ')).toStdString();
        // There must be one listed row per declaration. The optional is dereferenced here, so each
        // registered code is expected to have a declaration list.
        EXPECT_EQ(linhas.size(), TKxRelatorio::Parametros(codigo)->size()) << codigo.toStdString();
    }
    // Selecting these codes in the window must succeed without any dialog being asked. SetUp
    // cleared the dialog log, so only this test's questions are seen.
    TFormSelecionarRel janela(&sessao);
    for (const QString &codigo : {QStringLiteral("145A"), QStringLiteral("124A")})
        EXPECT_TRUE(janela.selecionarCodigo(codigo));
    EXPECT_TRUE(ScriptedDialogs::current().asked().isEmpty()) << ScriptedDialogs::current().texts().join(" | ").toStdString();
}
