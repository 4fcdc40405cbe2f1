/*
 * Brings the database schema up to the program's version at login. The version lives in the VERSAO
 * generator. atualizarVersao compares it with VersaoPrograma and applies data fixes tied to old
 * versions. aplicarSchema then reads the script section named after each version, splits it with
 * separarComandos and runs each statement through executarSchema, which logs failures to a text
 * file instead of stopping. Versions are raised one at a time even when statements fail, and the
 * failures are summed and reported once; a missing or blank section halts the program.
 */
#include "ReDararoraraThread.h"

#include "AppExit.h"
#include "Clock.h"
#include "ConexaoDados.h"
#include "Dialogs.h"
#include "KxUteisArquivos.h"
#include "KxUteisConversoes.h"
#include "Paths.h"
#include "SQLScript.h"
#include "Win1252.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString ArquivoDeErros = QStringLiteral("erros-schema.txt");

// A function-local static, so the callback set through definirMigracaoCamposAdicionais is shared
// by every TUsuario and is built on first use.
TUsuario::MigracaoCamposAdicionais &migracaoCamposAdicionais()
{
    static TUsuario::MigracaoCamposAdicionais migracao;
    return migracao;
}

// Stops the program right after the message: the upgrade cannot go on without its script.
void erroFatal(const QString &texto)
{
    Dialogs::error(texto);
    AppExit::haltNow(0);
}

} // namespace

void TUsuario::definirMigracaoCamposAdicionais(MigracaoCamposAdicionais migracao)
{
    migracaoCamposAdicionais() = std::move(migracao);
}

int TUsuario::versaoBaseDeDados()
{
    // GEN_ID with an increment of 0 reads the generator without advancing it.
    OpenSql(QStringLiteral("SELECT GEN_ID(VERSAO,0) AS posAtual FROM rdb$database"));
    const int versao = AsInteger(QStringLiteral("posAtual"));
    CloseQuery();
    return versao;
}

void TUsuario::definirVersao(int versao)
{
    // Sets the generator outright; nothing checks that the new value is above the current one.
    ExecSql(QStringLiteral("SET GENERATOR VERSAO TO ") + QString::number(versao));
}

bool TUsuario::atualizarVersao()
{
    int versao = versaoBaseDeDados();
    const QString programa = QString::number(VersaoPrograma);
    // An older database is upgraded and returns here. An equal one goes on to the checks below,
    // and a newer one is refused at the end.
    if (versao < VersaoPrograma) {
        // Slip layouts of the old report engine no longer match the database.
        for (const char *modelo : {"boletoA.rav", "boletoAOficio.rav", "boletoBOficio.rav", "boletoB.rav",
                                   "carta.rav", "cartaOficio.rav", "apenasPrestacao.rav",
                                   "apenasPrestacaoA4.rav"}) {
            const QString arquivo = Paths::resolve(QStringLiteral("rels\\") + QLatin1String(modelo));
            if (QFileInfo::exists(arquivo))
                QFile::remove(arquivo);
        }
        const Dialogs::Button resposta = Dialogs::instance().message(
            QString(),
            QStringLiteral("O sistema precisa de alguns segundos para atualizar a versão da sua base de "
                           "dados. Antes de continuar, peça para todos os outros usuários (na rede) "
                           "fecharem o sistema."),
            Dialogs::Icon::Warning, Dialogs::Ok | Dialogs::Cancel, Dialogs::Ok);
        // Cancel ends the program before anything in the database changes; only the report layouts
        // above are already deleted.
        if (resposta == Dialogs::Cancel) {
            AppExit::terminateApplication();
            return false;
        }
        // Only databases from before version 108 get this generator moved up to the largest ID in
        // its table.
        if (versao < 108)
            ajustarGenerator(QStringLiteral("GEN_COMPO_RECEBIMENTO_ID"), QStringLiteral("Compo_recebimento"),
                             QStringLiteral("ID_COMPOSICAO_COMP"));
        if (versao < 110) {
            // Cancelled charges that an agreement replaced get their own status.
            TcustomDados itens(conexao());
            itens.OpenSql(QStringLiteral("select ID_RECEBIMENTO_RECB from ACORDO_ITEM WHERE FL_TIPO_ACOI=10"));
            // One UPDATE per agreement item, each guarded by status 2, so running it again changes
            // nothing more.
            for (; !itens.Eof(); itens.Next())
                ExecSql(QStringLiteral("UPDATE RECEBIMENTO") + Crlf + QStringLiteral("SET FL_STATUS_RECB=4") + Crlf
                        + QStringLiteral("WHERE ID_RECEBIMENTO_RECB=")
                        + itens.AsString(QStringLiteral("ID_RECEBIMENTO_RECB")) + Crlf
                        + QStringLiteral("AND FL_STATUS_RECB=2"));
        }
        // Chained from the stored version up to VersaoPrograma, raising the generator after each
        // section.
        int falhas = aplicarSchema(versao, QString(), true);
        if (versao < 113 && migracaoCamposAdicionais()) {
            // The callback sees the version the upgrade started from through m_versao. Resetting
            // it to 0 afterwards keeps lerIni and gravarIniNoBanco away from the settings table
            // until m_versao is set again, since both need it above 74.
            m_versao = versao;
            // Any non-empty result counts as exactly one failure, however much it holds.
            if (!migracaoCamposAdicionais()(*this).isEmpty())
                ++falhas;
            m_versao = 0;
        }
        if (falhas > 0)
            Dialogs::error(QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão ")
                           + QString::number(versao) + QStringLiteral(" para versão ") + programa
                           + QStringLiteral(". ") + QString::number(falhas)
                           + QStringLiteral(" erro(s) encontrado(s)."));
        WriteAudit(1, QStringLiteral("Versão da DB atualizada de \"") + QString::number(versao)
                          + QStringLiteral("\" para \"") + programa + QStringLiteral("\"."));
        ReDararoraraThread::finalizarAtualizacao();
        return true;
    }
    if (versao >= 123 && versao <= VersaoPrograma && !colunasDoPagamentoNoBanco()) {
        // The section that adds them set its version although a statement failed:
        // it runs again, at each login, until they are there.
        const int falhas = aplicarSchema(122, QString(), false);
        // Puts the generator back to the stored version, which running section 122 may have moved.
        definirVersao(versao);
        // qMax makes a still-missing column count as one error even when every statement of the
        // section succeeded.
        if (falhas > 0 || !colunasDoPagamentoNoBanco())
            Dialogs::error(QStringLiteral("Ocorreram alguns erros ao atualizar \"SCHEMA\" da versão 122 para versão "
                                          "123. %1 erro(s) encontrado(s).")
                               .arg(qMax(falhas, 1)));
    }
    // Equivalent to versao > VersaoPrograma: a database written by a newer program stops this one.
    if (versao >= VersaoPrograma + 1) {
        Dialogs::error(QStringLiteral("O banco de dados utilizado só trabalha com versões mais recentes "
                                      "deste software.\r\nAtualize o software antes de usar a base de "
                                      "dados ou use um outro arquivo(*.GDB)."),
                       QStringLiteral("Erro: Versão Interna menor que versão banco de dados"));
        AppExit::terminateApplication();
        return false;
    }
    return true;
}

void TUsuario::repararDados()
{
    // Runs a single statement, and a KxError from it is swallowed, so a login does not fail here.
    // The EXISTS clause leaves everything untouched when product 999999999 is absent.
    try {
        // Agreement installments got their composition line without the "Acordo"
        // product: slips printed an empty line and the treasury left them out.
        ExecSql(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_PRODUTO_PRD = 999999999") + Crlf
                + QStringLiteral("WHERE ID_PRODUTO_PRD IS NULL") + Crlf
                + QStringLiteral("AND ST_DESCRICAO_COMP STARTING WITH 'ACORDO '") + Crlf
                + QStringLiteral("AND ID_BOLETO_COMP IN (SELECT ID_RECEBIMENTO_RECB FROM ACORDO_ITEM "
                                 "WHERE FL_TIPO_ACOI IN (11, 14))")
                + Crlf
                + QStringLiteral("AND EXISTS (SELECT 1 FROM PRODUTOS WHERE ID_PRODUTO_PRD = 999999999)"));
    } catch (const KxError &) {
        // another user holding those lines: the next login mends them
    }
}

QStringList TUsuario::separarComandos(const QString &secao)
{
    // A list of statements enclosed in 0xA8 and separated by "^"; an item not
    // enclosed ends at the first blank, as the script format always read.
    const QChar aspa(0xA8);
    const QChar separador(QLatin1Char('^'));
    // Only the text before the first NUL character is read; the rest of the section is ignored.
    const QString texto = secao.left(secao.indexOf(QChar(0)) < 0 ? secao.size() : secao.indexOf(QChar(0)));
    const qsizetype n = texto.size();
    // Any character up to code 32 counts as blank. branco is false past the end, so the loops that
    // use it stop there.
    const auto branco = [&](qsizetype i) { return i < n && texto.at(i).unicode() <= 32; };

    QStringList comandos;
    qsizetype i = 0;
    while (branco(i))
        ++i;
    while (i < n) {
        QString comando;
        if (texto.at(i) == aspa) {
            for (++i; i < n; ++i) {
                if (texto.at(i) == aspa) {
                    // Two enclosing characters in a row stand for one inside the statement; a
                    // single one closes it.
                    if (i + 1 < n && texto.at(i + 1) == aspa) {
                        comando += aspa;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                comando += texto.at(i);
            }
        } else {
            const qsizetype inicio = i;
            // Unenclosed, a blank also splits, so "a b" yields two items. A "^" ends the item and
            // is consumed below.
            while (i < n && texto.at(i).unicode() > 32 && texto.at(i) != separador)
                ++i;
            comando = texto.mid(inicio, i - inicio);
        }
        comandos << comando;
        while (branco(i))
            ++i;
        // A "^" as the very last character adds an empty item: "x^" gives ["x", ""], whereas "x^ "
        // gives only ["x"], and "a^^b" gives ["a", "", "b"].
        if (i < n && texto.at(i) == separador) {
            if (i + 1 == n)
                comandos << QString();
            do
                ++i;
            while (branco(i));
        }
    }
    return comandos;
}

int TUsuario::aplicarSchema(int versao, const QString &arquivo, bool encadear)
{
    // An empty path selects skema.sbh, and the section is always read from this path.
    const QString script = arquivo.trimmed().isEmpty() ? Paths::resolve(QStringLiteral("skema.sbh")) : arquivo;
    const QFileInfo lido(script);
    // Only that a .sbh file with the same base name opens beside the script is checked; the file
    // is closed unread.
    QFile sbh(lido.absolutePath() + QLatin1Char('/') + lido.completeBaseName() + QStringLiteral(".sbh"));
    if (!sbh.open(QIODevice::ReadOnly)) {
        erroFatal(QStringLiteral("Um erro fatal ocorreu ao atualizar. SBH não encontrado!"));
        return 0;
    }
    sbh.close();

    const QStringList comandos =
        separarComandos(KxUteis::ReadSchemaSection(QString::number(versao), script, false));
    int falhas = 0;
    // Each statement runs on its own: a failure is counted and the next one still runs.
    for (const QString &comando : comandos)
        if (!executarSchema(comando))
            ++falhas;
    // An absent or blank section halts the program. Sections applied before it stay applied, along
    // with the versions already set.
    if (comandos.isEmpty()) {
        erroFatal(QStringLiteral("Um erro fatal ocorreu ao atualizar. SBH desatualizado!"));
        return falhas;
    }
    // The version is raised even when statements failed. Going from 120 with VersaoPrograma 122,
    // sections 120 and 121 run and the generator goes to 121 and then 122. The recursion stops
    // there, since 122 is not below 122.
    if (encadear) {
        definirVersao(versao + 1);
        if (versao + 1 < VersaoPrograma)
            falhas += aplicarSchema(versao + 1, arquivo, true);
    }
    return falhas;
}

bool TUsuario::executarSchema(const QString &sql)
{
    TSQLScript script;
    script.setDebug(false);
    script.setSQLProc(true);
    // Set after SQLProc, because switching SQLProc on turns CommitEach off. The text then runs as
    // one statement and is committed at once.
    script.setCommitEach(true);
    script.setSQLConnection(conexao());
    script.setSQL(QStringList{sql});
    BusyCursor cursor;
    try {
        script.Execute();
        return true;
    } catch (const std::exception &e) {
        // KxError carries its own message; any other exception falls back to what().
        const auto *dados = dynamic_cast<const KxError *>(&e);
        registrarErroSchema(dados ? dados->message() : QString::fromUtf8(e.what()), sql);
        return false;
    }
}

void TUsuario::registrarErroSchema(const QString &erro, const QString &sql)
{
    QString versao;
    // The version is wanted for the log line only; if the query throws, that field stays empty.
    try {
        versao = QString::number(versaoBaseDeDados());
    } catch (const std::exception &) {
        // the line is written all the same
    }
    // Kept from earlier runs, in the current folder, one line per failed statement.
    QFile arquivo(ArquivoDeErros);
    QByteArray anterior;
    // The whole file is read and written back with the new line appended, so the log grows across
    // runs. A missing final line break is added first, so two entries never share a line.
    if (arquivo.open(QIODevice::ReadOnly)) {
        anterior = arquivo.readAll();
        arquivo.close();
        if (!anterior.isEmpty() && !anterior.endsWith('\n'))
            anterior += "\r\n";
    }
    // Produces "[ERRO][dd/MM/yy][ DB Ver. 121 ][message] statement", written in Windows-1252.
    const QString linha = QStringLiteral("[ERRO][") + Clock::today().toString(QStringLiteral("dd/MM/yy"))
                          + QStringLiteral("][ DB Ver. ") + versao + QStringLiteral(" ][") + erro
                          + QStringLiteral("] ") + sql;
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(anterior + Win1252::fromUnicode(linha) + "\r\n");
}

void TUsuario::ajustarGenerator(const QString &generator, const QString &tabela, const QString &coluna)
{
    TcustomDados dados(conexao());
    int atual = 0;
    try {
        // A generator that cannot be read ends the method with no change and no audit entry.
        dados.OpenSql(QStringLiteral("select gen_id(") + generator + QStringLiteral(",0) as valGen from rdb$database"));
        atual = KxUteis::ToInt(dados.AsString(QStringLiteral("valGen")));
    } catch (const std::exception &) {
        return; // no such generator
    }
    dados.OpenSql(QStringLiteral("select max(") + coluna + QStringLiteral(") as ultimo from ") + tabela);
    const int maximo = KxUteis::ToInt(dados.AsString(QStringLiteral("ultimo")));
    dados.CloseQuery();
    // The generator is only raised to the column's maximum, never lowered. The audit entry below
    // is written either way and records the maximum, not necessarily a value that was set.
    if (atual < maximo) {
        TcustomDados ajuste(conexao());
        ajuste.ExecSql(QStringLiteral("SET GENERATOR ") + generator + QStringLiteral(" TO ")
                       + QString::number(maximo));
    }
    WriteAudit(1, QStringLiteral("Generator ") + generator + QStringLiteral(" setado com o valor ")
                      + QString::number(maximo));
}

// One catalog question at each login: are the columns of the bank's standing there?
bool TUsuario::colunasDoPagamentoNoBanco()
{
    TcustomDados dados(conexao());
    dados.OpenSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='RECEBIMENTO' AND "
                                 "RDB$FIELD_NAME IN ('VL_PAGOBANCO_RECB', 'DT_PAGOBANCO_RECB', 'FL_PAGOBANCO_RECB', "
                                 "'FL_REMESSAANTERIOR_RECB', 'DT_VENCIMENTOBANCO_RECB', 'VL_JUROSBANCO_RECB', "
                                 "'VL_MULTABANCO_RECB')"));
    // True only when all seven named columns are present; with six, the section runs again at the
    // next login.
    const bool todas = !dados.Eof() && dados.AsIntegerAt(0) == 7;
    dados.CloseQuery();
    return todas;
}

bool TUsuario::colunaExiste(const QString &tabela, const QString &coluna)
{
    TcustomDados dados(conexao());
    return colunaExiste(dados, tabela, coluna);
}

// Leaves the given dataset closed.
bool TUsuario::colunaExiste(TcustomDados &dados, const QString &tabela, const QString &coluna)
{
    dados.OpenSql(QStringLiteral(" SELECT A.RDB$FIELD_NAME AS Fld,  C.RDB$TYPE_NAME AS Typ FROM   RDB$RELATION_FIELDS A "
                                 "LEFT JOIN RDB$FIELDS B ON   A.RDB$FIELD_SOURCE=B.RDB$FIELD_NAME   LEFT JOIN "
                                 "RDB$TYPES C ON C.RDB$TYPE = B.RDB$FIELD_TYPE    WHERE   A.RDB$RELATION_NAME='")
                  + tabela + QStringLiteral("'") + QStringLiteral(" AND A.RDB$FIELD_NAME='") + coluna
                  + QStringLiteral("'") + QStringLiteral(" ORDER BY    ") + QStringLiteral(" RDB$FIELD_POSITION  "));
    // Any catalog row for that table and column means the column exists; the type joins only add a
    // column to the result.
    const bool existe = !dados.Eof();
    dados.CloseQuery();
    return existe;
}
