/*
 * Carries out the chart and account operations. Each has a Gp method that names the parameters it
 * reads, while the operation reads them through param, builds its SQL mostly with chaveInteira for
 * chart ids and SqlTexto::literal for texts, and runs it on this object; listings hand back the
 * rows left open there. Changes first ask permitido for right 66 and answer ReturnResult(-1) or
 * ErrorResult with a code and message, most of them auditing. Deleting or recoding an account and
 * deleting a chart first ask contaEmUso, and steps that must go together share a TransacaoDados.
 */
#include "PlanoContasClass.h"

#include "KxUteis.h"
#include "OperacaoDominio.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"
#include "Win1252.h"

#include <QRegularExpression>
#include <QSaveFile>

using OperacaoDominio::auditar;
using OperacaoDominio::chaveInteira;
using OperacaoDominio::param;
using OperacaoDominio::permitido;

namespace {

// The right permitido checks in each operation that changes a chart or account.
const int DireitoPlanoContas = 66;
// Line break used between SQL clauses and between exported lines.
const QString Crlf = QStringLiteral("\r\n");

// A code and, after one blank, a description. The description ends at the first
// character outside the class ("1.2 Juros/Multa" is Juros); an apostrophe is part
// of a name ("Conta d'Água") and stays.
const QRegularExpression &formatoConta()
{
    // Unanchored: the first place the pattern fits is taken. Group 1 is the code (a run of digits
    // then up to nine groups of one to three digits), group 3 a blank and up to 124 characters.
    // "2.1.9 INSS" gives "2.1.9" and " INSS", trimmed by gravarConta.
    static const QRegularExpression formato(QStringLiteral(
        "([0-9]{1,}(\\.[0-9]{1,3}){0,9})"
        "([ ]{1}[0-9 \\-éÉíÍóÓúÚàÀèÈìÌòÒùÙâÂêÊîÎôÔûÛäÄëËãÃïÏöÖõÕüÜçÇñÑáÁa-zA-z'\\-\\.]{1,124})"));
    return formato;
}

// The two differ only in case: account operations and gravarPlanoContas answer the first,
// excluirPlanoContas and limparPlanoContas the second.
QStringList negado() { return TKxParams::ErrorResult(1, QStringLiteral("Acesso negado.")); }
QStringList negadoN() { return TKxParams::ErrorResult(1, QStringLiteral("Acesso Negado.")); }

QString contaEmUsoTexto()
{
    return QStringLiteral("Impossível excluir está conta categoria.\r\nEla já está sendo usada.");
}

QString planoEmUsoTexto()
{
    return QStringLiteral("Motivo: \r\nEste plano de contas já esta sendo utilizado.");
}

// The chart of a parameter set as it goes into a statement; raises for anything
// but a whole number.
QString planoSql(const TKxParams &params)
{
    // Read under ID_PLANOCONTA_PLC; listarPlanoContas reads ID_PLANOCONTAS_PLC instead.
    return chaveInteira(param(params, "ID_PLANOCONTA_PLC"));
}

} // namespace

// ---------------------------------------------------------------------------
// Keys and codes

QString TPlanoContasClass::ordenacaoConta(const QString &codigo)
{
    // Four levels, matching the most gravarConta accepts.
    return KxUteis::HierarchyOrderKey(codigo, 4);
}

QString TPlanoContasClass::contaAteNivel(const QString &codigo, int n)
{
    QString acumulado;
    for (const QChar c : codigo) {
        // The test runs before each character is added. For ("1.2.3", 1), acumulado holds "1.2."
        // with two dots when "3" comes, and the trailing dot is cut to give "1.2". A code that
        // never passes n dots comes back whole.
        if (!acumulado.trimmed().isEmpty() && acumulado.count(QLatin1Char('.')) > n)
            return acumulado.left(acumulado.size() - 1);
        acumulado += c;
    }
    return codigo;
}

int planoContasClass::contarPontos(const QString &texto)
{
    return int(texto.count(QLatin1Char('.')));
}

// Whether any product, tax or treasury share still names an account of CONTAS
// that the condition (on alias C) picks. No foreign key guards every one of them,
// so the operations ask before deleting.
bool TPlanoContasClass::contaEmUso(const QString &plano, const QString &condicao)
{
    QStringList existe;
    // One EXISTS per table that names accounts, each joining on code and chart and narrowed by
    // condicao; an empty condicao asks about the whole chart.
    for (const char *tabela : {"PRODUTOS", "IMPOSTO", "CONTABANCO_MOV_APROPRIACAO"})
        existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 U JOIN CONTAS C ON C.ST_CONTAS_CONT = U.ST_CONTAS_CONT"
                                 " AND C.ID_PLANOCONTA_PLC = U.ID_PLANOCONTA_PLC WHERE C.ID_PLANOCONTA_PLC = %2%3)")
                      .arg(QLatin1String(tabela), plano, condicao);
    TKxBDados consulta(conexao());
    // RDB$DATABASE has exactly one row, so the query yields a row only when some EXISTS holds.
    consulta.OpenSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE ") + existe.join(QStringLiteral(" OR ")));
    return !consulta.Eof();
}

void TPlanoContasClass::abrir(const QString &sql)
{
    // Kept so sqlAtual reports what was opened, then opened on this object, whose rows the caller
    // reads.
    m_sql = sql;
    OpenSql(m_sql);
}

// ---------------------------------------------------------------------------
// Listings

TKxParams TPlanoContasClass::listarPlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANOCONTAS_PLC;ST_DESCRICAO_CONT;FL_NATUREZA_CONT;"), usuario);
}

QStringList TPlanoContasClass::listarPlanoContas(const TKxParams &params)
{
    const QString plano = param(params, "ID_PLANOCONTAS_PLC");
    try {
        // No chart: every chart is listed instead of accounts, still with the success answer.
        if (plano.trimmed().isEmpty()) {
            abrir(QStringLiteral("SELECT * FROM PLANOCONTAS \r\nORDER BY ID_PLANOCONTA_PLC"));
            return TKxParams::ReturnResult(-1);
        }
        // chaveInteira raises for a non-number id, which the catch below turns into error 2.
        QString sql = QStringLiteral("SELECT * FROM CONTAS \r\nWHERE ID_PLANOCONTA_PLC = ") + chaveInteira(plano) + Crlf;
        const QString busca = param(params, "ST_DESCRICAO_CONT");
        if (!busca.isEmpty()) {
            // A literal whatever the clerk typed: "d'Água" is searched, not an error.
            const QString padrao = SqlTexto::literal(QLatin1Char('%') + KxUteis::UpperCaseAccents(busca) + QLatin1Char('%'));
            // The pattern is upper-cased with accents and the columns with Upper, and one literal
            // serves both LIKEs.
            sql += QStringLiteral(" AND (Upper(ST_DESCRICAO_CONT) LIKE %1 OR Upper(ST_CONTAS_CONT) LIKE %1)").arg(padrao);
        }
        // Filter 1 leaves out nature 2 and filter 2 nature 1.
        const int natureza = KxUteis::ToInt(param(params, "FL_NATUREZA_CONT"));
        if (natureza == 1 || natureza == 2)
            sql += QStringLiteral(" AND (FL_NATUREZA_CONT IS NULL OR FL_NATUREZA_CONT <> %1)").arg(3 - natureza);
        // This order is the one TContas lines keep.
        abrir(sql + QStringLiteral(" ORDER BY ST_ORDENACAO_CONT"));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar os planos de contas."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanoContasClass::descricaoContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_CONTAS_CONT*(15);ID_PLANOCONTA_PLC"), usuario);
}

QStringList TPlanoContasClass::descricaoConta(const TKxParams &params)
{
    // An empty chart closes the query, so no rows from an earlier opening are read as the answer.
    if (param(params, "ID_PLANOCONTA_PLC").trimmed().isEmpty()) {
        CloseQuery();
        return {};
    }
    try {
        abrir(QStringLiteral("SELECT ST_DESCRICAO_CONT FROM CONTAS WHERE ID_PLANOCONTA_PLC = ") + planoSql(params) + Crlf
              + QStringLiteral("AND ST_CONTAS_CONT = ") + SqlTexto::literal(param(params, "ST_CONTAS_CONT")));
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, QStringLiteral("Impossível carregar esta conta."));
    }
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanoContasClass::nomePlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANO_CONTA*"), usuario);
}

QStringList TPlanoContasClass::nomePlanoContas(const TKxParams &params)
{
    try {
        // Any result is read from the open row; the list returned is always empty, on success and
        // on failure alike.
        abrir(QStringLiteral("SELECT ST_NOME_PLC FROM PLANOCONTAS WHERE ID_PLANOCONTA_PLC = ")
              + chaveInteira(param(params, "ID_PLANO_CONTA")) + QStringLiteral(" ORDER BY ST_NOME_PLC"));
    } catch (const KxError &) {
        // The caller reads an empty name.
        CloseQuery();
    }
    return {};
}

TKxParams TPlanoContasClass::idPlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_DESCRICAO_CONTA*"), usuario);
}

QStringList TPlanoContasClass::idPlanoContas(const TKxParams &params)
{
    try {
        abrir(QStringLiteral("SELECT id_planoconta_plc FROM PLANOCONTAS WHERE ST_NOME_PLC = ")
              + SqlTexto::literal(param(params, "ST_DESCRICAO_CONTA")) + QStringLiteral(" ORDER BY id_planoconta_plc"));
    } catch (const KxError &) {
        // A failed query leaves the object closed, so the caller reads no id.
        CloseQuery();
    }
    return {};
}

// ---------------------------------------------------------------------------
// Accounts

TKxParams TPlanoContasClass::novaContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("FL_NATUREZA_CONT*;ID_PLANOCONTA_PLC*;CONTA"), usuario);
}

QStringList TPlanoContasClass::novaConta(const TKxParams &params)
{
    // No old key: gravarConta takes its insert path.
    return gravarConta(params, nullptr);
}

TKxParams TPlanoContasClass::alterarContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_CONTAS_CONT*;FL_NATUREZA_CONT*;ID_PLANOCONTA_PLC*;CONTA"), usuario);
}

QStringList TPlanoContasClass::alterarConta(const TKxParams &params)
{
    // ST_CONTAS_CONT carries the old account's ordering key, not its code; gravarConta compares it
    // with ST_ORDENACAO_CONT.
    const QString chaveAntiga = param(params, "ST_CONTAS_CONT");
    return gravarConta(params, &chaveAntiga);
}

// A new account, or (with chaveAntiga) the account of that ordering key replaced.
QStringList TPlanoContasClass::gravarConta(const TKxParams &params, const QString *chaveAntiga)
{
    if (!permitido(params, DireitoPlanoContas))
        return negado();
    // A chart id of "-1" is refused with the message that no chart exists yet.
    if (param(params, "ID_PLANOCONTA_PLC").trimmed() == QLatin1String("-1"))
        return TKxParams::ErrorResult(2, QStringLiteral("Você ainda não cadastrou um plano de contas."));
    const QString texto = param(params, "CONTA");
    // Empty text answers an empty list: neither success nor error, and nothing audited.
    if (texto.trimmed().isEmpty())
        return {};
    const QRegularExpressionMatch m = formatoConta().match(texto);
    if (!m.hasMatch())
        return TKxParams::ErrorResult(3, QStringLiteral("Formato inválido."));
    const QString codigo = m.captured(1).trimmed();
    const QString descricao = m.captured(3).trimmed();
    const QString conta = codigo + QLatin1Char(' ') + descricao;
    if (codigo.count(QLatin1Char('.')) > 3)
        return TKxParams::ErrorResult(6, QStringLiteral("Não é permitido cadastrar contas com mais de 3 niveis. Conta ''")
                                             + conta + QStringLiteral("'' com mais de 3 niveis."));
    // The key stored with the account and later used to delete it.
    const QString chave = ordenacaoConta(codigo);
    const QString falhaAuditoria = QStringLiteral("Não possível cadastrar esta conta ") + conta;
    const QStringList falha = TKxParams::ErrorResult(
        8, QStringLiteral("Não possível cadastrar esta conta. Conta ") + conta + QStringLiteral(" não foi cadastrada."));

    try {
        const QString plano = planoSql(params);
        abrir(QStringLiteral("SELECT * FROM CONTAS \r\nWHERE ID_PLANOCONTA_PLC = ") + plano + Crlf
              + QStringLiteral("AND ST_CONTAS_CONT = ") + SqlTexto::literal(codigo));
        const bool codigoExiste = !Eof();
        const QStringList jaExiste = TKxParams::ErrorResult(
            7, QStringLiteral("Já existe uma conta com o mesmo código. Conta ") + conta + QStringLiteral(" já existe."));
        // The account being changed may keep its code.
        if (codigoExiste && (!chaveAntiga || AsString(QStringLiteral("ST_ORDENACAO_CONT")) != *chaveAntiga))
            return jaExiste;
        // Accounts are deleted by their key: two codes with one key ("1234.5" and
        // "123.4.5") would go together.
        abrir(QStringLiteral("SELECT ST_CONTAS_CONT FROM CONTAS WHERE ID_PLANOCONTA_PLC = ") + plano
              + QStringLiteral(" AND ST_ORDENACAO_CONT = ") + SqlTexto::literal(chave)
              + QStringLiteral(" AND ST_CONTAS_CONT <> ") + SqlTexto::literal(codigo));
        // A match passes on a change only when the key is unchanged, since the row found is then
        // the account being replaced, which the delete below removes.
        if (!Eof() && (!chaveAntiga || chave != *chaveAntiga))
            return jaExiste;

        // Fields are collected once and serve either UpdateFields or InsertFields below.
        BeginFields();
        AddField(QStringLiteral("ST_CONTAS_CONT"), codigo);
        AddTextField(QStringLiteral("ST_DESCRICAO_CONT"), descricao);
        AddField(QStringLiteral("FL_NATUREZA_CONT"), param(params, "FL_NATUREZA_CONT"));
        AddField(QStringLiteral("ID_PLANOCONTA_PLC"), plano);
        AddField(QStringLiteral("ST_ORDENACAO_CONT"), chave);

        // Reached only on a change whose code belongs to the account itself, per the first check.
        if (chaveAntiga && codigoExiste) {
            // Same code: changed in place, so whatever names the account keeps it.
            try {
                UpdateFields(QStringLiteral("CONTAS"),
                             QStringLiteral("ID_PLANOCONTA_PLC = ") + plano + QStringLiteral(" AND ST_CONTAS_CONT = ")
                                 + SqlTexto::literal(codigo),
                             &m_sql);
            } catch (const KxError &) {
                auditar(params, falhaAuditoria);
                return falha;
            }
        } else {
            // Narrows contaEmUso to the old account; for a new account it is not used.
            const QString antiga = chaveAntiga ? QStringLiteral(" AND C.ST_ORDENACAO_CONT = ") + SqlTexto::literal(*chaveAntiga)
                                               : QString();
            // A new code for an account in use would orphan what names it.
            if (chaveAntiga && contaEmUso(plano, antiga))
                return TKxParams::ErrorResult(9, QStringLiteral("Impossíve Alterar, pois esta sendo usada."));
            // The old account goes only when the new one is in.
            TransacaoDados transacao(conexao());
            if (chaveAntiga) {
                try {
                    m_sql = QStringLiteral("DELETE FROM CONTAS WHERE ST_ORDENACAO_CONT=") + SqlTexto::literal(*chaveAntiga)
                            + QStringLiteral(" AND ID_PLANOCONTA_PLC = ") + plano;
                    // The delete comes first so the insert does not meet the old row's key; a
                    // failed insert rolls both back.
                    ExecSql(m_sql);
                } catch (const KxError &) {
                    return TKxParams::ErrorResult(9, QStringLiteral("Impossíve Alterar, pois esta sendo usada."));
                }
            }
            try {
                InsertFields(QStringLiteral("CONTAS"), false, &m_sql);
                transacao.commit();
            } catch (const KxError &) {
                transacao.rollback();
                auditar(params, falhaAuditoria);
                return falha;
            }
        }
    } catch (const KxError &) {
        auditar(params, falhaAuditoria);
        return falha;
    }
    // Both the insert and the in-place change are audited as a registration.
    auditar(params, QStringLiteral("Conta ") + conta + QStringLiteral(" foi cadastrada."));
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanoContasClass::excluirContaGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_ORDENACAO_CONT*;ID_PLANOCONTA_PLC*;ST_DESCRICAO_CONT"), usuario);
}

QStringList TPlanoContasClass::excluirConta(const TKxParams &params)
{
    if (!permitido(params, DireitoPlanoContas))
        return negado();
    try {
        const QString plano = planoSql(params);
        // One quoted key serves the usage check and the delete, so both see the same account.
        const QString chave = SqlTexto::literal(param(params, "ST_ORDENACAO_CONT"));
        if (contaEmUso(plano, QStringLiteral(" AND C.ST_ORDENACAO_CONT = ") + chave))
            return TKxParams::ErrorResult(2, contaEmUsoTexto());
        m_sql = QStringLiteral("DELETE FROM CONTAS WHERE ST_ORDENACAO_CONT = ") + chave + Crlf
                + QStringLiteral("AND ID_PLANOCONTA_PLC = ") + plano;
        // A failed delete is reported with the same in-use message as the check.
        exe(m_sql);
    } catch (const KxError &) {
        return TKxParams::ErrorResult(2, contaEmUsoTexto());
    }
    // The audited description is the caller's parameter, not read from the table.
    auditar(params, QStringLiteral("Conta \"") + param(params, "ST_DESCRICAO_CONT") + QStringLiteral("\" foi excluida"));
    return TKxParams::ReturnResult(-1);
}

// ---------------------------------------------------------------------------
// Charts

TKxParams TPlanoContasClass::gravarPlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ST_NOME_PLC;EDITAR;ID_PLANOCONTA_PLC;NOME"), usuario);
}

QStringList TPlanoContasClass::gravarPlanoContas(const TKxParams &params)
{
    if (!permitido(params, DireitoPlanoContas))
        return negado();
    // The name comes from NOME; ST_NOME_PLC is listed in the Gp but not read here. An empty name
    // answers an empty list.
    const QString nome = param(params, "NOME");
    if (nome.trimmed().isEmpty())
        return {};
    const QString id = param(params, "ID_PLANOCONTA_PLC");
    BeginFields();
    AddTextField(QStringLiteral("ST_NOME_PLC"), nome);
    // EDITAR true renames chart ID_PLANOCONTA_PLC; otherwise a new row gets only the name.
    if (KxUteis::ToBool(param(params, "EDITAR"))) {
        try {
            UpdateFields(QStringLiteral("PLANOCONTAS"), QStringLiteral("ID_PLANOCONTA_PLC = ") + chaveInteira(id), &m_sql);
        } catch (const KxError &) {
            auditar(params, QStringLiteral("Plano de Contas ") + id + QStringLiteral(" não foi alterado."));
            return TKxParams::ErrorResult(2, QStringLiteral("Não foi possível fazer a alteração. Plano de Contas ") + id
                                                 + QStringLiteral(" não foi alterado."));
        }
    } else {
        try {
            InsertFields(QStringLiteral("PLANOCONTAS"), false, &m_sql);
        } catch (const KxError &) {
            auditar(params, QStringLiteral("Plano de Contas ") + id + QStringLiteral(" não foi cadastrado."));
            return TKxParams::ErrorResult(2, QStringLiteral("Não foi possível fazer cadastro. Plano de Contas ") + id
                                                 + QStringLiteral(" não foi cadastrado."));
        }
    }
    // Both paths are audited as a new chart.
    auditar(params, QStringLiteral("Novo Plano de Contas ") + nome);
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanoContasClass::excluirPlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANOCONTA_PLC*;ST_NOME_PLC*(50);PLANOPADRAO"), usuario);
}

QStringList TPlanoContasClass::excluirPlanoContas(const TKxParams &params)
{
    if (!permitido(params, DireitoPlanoContas))
        return negadoN();
    const QString falha = QStringLiteral("Impossível excluir este plano de contas");
    try {
        const QString plano = planoSql(params);
        // Compared as numbers: " 1" is still the default chart.
        if (KxUteis::ToInt(param(params, "PLANOPADRAO")) == plano.toInt()
            && !param(params, "PLANOPADRAO").trimmed().isEmpty())
            return TKxParams::ErrorResult(2, falha + QStringLiteral(". Motivo: \r\nEste plano de contas está definido como padrão."));
        // An empty condition asks whether any account of the chart is in use.
        if (contaEmUso(plano, QString()))
            return TKxParams::ErrorResult(3, falha + QStringLiteral(". ") + planoEmUsoTexto());
        // Accounts and chart go together or not at all.
        TransacaoDados transacao(conexao());
        // Accounts go first; a failure in either delete returns before commit.
        try {
            m_sql = QStringLiteral("DELETE FROM CONTAS\r\nWHERE 1=1 \r\n AND ID_PLANOCONTA_PLC = ") + plano + Crlf;
            ExecSql(m_sql);
        } catch (const KxError &) {
            return TKxParams::ErrorResult(3, falha + QStringLiteral(". ") + planoEmUsoTexto());
        }
        try {
            m_sql = QStringLiteral("DELETE FROM PLANOCONTAS\r\nWHERE 1=1 \r\n AND ID_PLANOCONTA_PLC = ") + plano + Crlf;
            ExecSql(m_sql);
        } catch (const KxError &) {
            return TKxParams::ErrorResult(4, falha);
        }
        transacao.commit();
    } catch (const KxError &) {
        // Raised by planoSql for a non-number id, or by the usage check.
        return TKxParams::ErrorResult(5, falha);
    }
    auditar(params, QStringLiteral("Plano de contas excluido: Nome: ") + param(params, "ST_NOME_PLC"));
    return TKxParams::ReturnResult(-1);
}

TKxParams TPlanoContasClass::limparPlanoContasGp(TDadosSeguranca *usuario)
{
    return TKxParams(this, QStringLiteral("ID_PLANOCONTA_PLC*;ST_NOME_PLC*(50);PLANOPADRAO"), usuario);
}

// Unlike excluirPlanoContas, this keeps the chart row, deletes in one statement without a
// transaction, reads no PLANOPADRAO and audits nothing.
QStringList TPlanoContasClass::limparPlanoContas(const TKxParams &params)
{
    if (!permitido(params, DireitoPlanoContas))
        return negadoN();
    const QStringList emUso = TKxParams::ErrorResult(
        1, QStringLiteral("Impossível importar um novo plano de contas. ") + planoEmUsoTexto());
    try {
        const QString plano = planoSql(params);
        if (contaEmUso(plano, QString()))
            return emUso;
        m_sql = QStringLiteral("DELETE FROM CONTAS\r\nWHERE 1=1 \r\n AND ID_PLANOCONTA_PLC = ") + plano;
        exe(m_sql);
    } catch (const KxError &) {
        return emUso;
    }
    return TKxParams::ReturnResult(-1);
}

QString TPlanoContasClass::exportarPlanoContas(int idPlano, const QString &arquivo)
{
    try {
        TKxBDados consulta(conexao());
        // idPlano is an int, so it goes in as a number; rows come in ordering-key order.
        consulta.OpenSql(QStringLiteral("SELECT * FROM CONTAS WHERE ID_PLANOCONTA_PLC=") + QString::number(idPlano)
                         + QStringLiteral(" ORDER BY ST_ORDENACAO_CONT"));
        QString texto;
        for (; !consulta.Eof(); consulta.Next()) {
            texto += consulta.AsString(QStringLiteral("ST_CONTAS_CONT")).trimmed() + QLatin1Char(' ')
                     + consulta.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed();
            // Nature 0 marks a title, written with a trailing "*".
            if (consulta.AsInteger(QStringLiteral("FL_NATUREZA_CONT")) == 0)
                texto += QLatin1Char('*');
            texto += Crlf;
        }
        // A file that already exists is replaced whole, never left half written.
        QSaveFile arq(arquivo + QStringLiteral(".txt"));
        // The text is encoded to Windows-1252; a failed open, write or commit answers the error,
        // and an uncommitted QSaveFile leaves the target untouched.
        if (!arq.open(QIODevice::WriteOnly) || arq.write(Win1252::fromUnicode(texto)) < 0 || !arq.commit())
            return QStringLiteral("Erro ao salvar");
    } catch (const KxError &) {
        return QStringLiteral("Erro ao salvar");
    }
    return QStringLiteral("Arquivo salvo com sucesso.");
}
