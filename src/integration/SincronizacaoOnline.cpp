/*
 * Synchronises the online store with the local database in three phases: customers with their
 * online recurring charge, then bank-slip charges, then card charges. Execucao keeps the run's
 * counts and log in a Resultado. For each phase it fetches the reply rows through pedir, loads
 * lookup maps of customers, accounts, products and charges, and applies each line inside a
 * TransacaoDados transaction. A failed request stops the run and sets the charges count to -1. A
 * refused bank-slip charge keeps phase three from running. campos splits each reply line into its
 * quoted fields.
 */
#include "SincronizacaoOnline.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "Currency.h"
#include "Dialogs.h"
#include "Errors.h"
#include "KxParams.h"
#include "KxUteisConversoes.h"
#include "KxUteisTexto.h"
#include "PrincipalUteis.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "SqlTexto.h"
#include "ErroServidor.h"
#include "TransacaoDados.h"
#include "customDados.h"
#include "upload.h"

#include <QRegularExpression>
#include <QHash>
#include <QSet>

namespace SincronizacaoOnline {

namespace {

// Paths, passed through ServicoOnline::url, of the customer, bank-slip and card-payment requests.
const QString Clientes = QStringLiteral("/boletoonline/sincro_clientesb.php");
const QString Boletos = QStringLiteral("/boletoonline/sincro_boletosd.php");
const QString Visa = QStringLiteral("/boletoonline/sincro_visa.php");

// Today as month/day/year text, the form written to every date column set below.
QString hojeSql()
{
    return Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
}

QString q(const QString &texto)
{
    return SqlTexto::literal(texto);
}

// The first value of a query; empty without rows.
QString valor(const QString &sql)
{
    TcustomDados d;
    d.OpenSql(sql);
    return d.Eof() ? QString() : d.AsStringAt(0);
}

// An amount of the reply, written with a decimal point.
Currency valorDaResposta(const QString &texto)
{
    // The reply writes "49.90"; the replacement gives "49,90" before ToCurrency sees it.
    return KxUteis::ToCurrency(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// One run of the synchronisation. sincronizarOnline makes a new object per call, so the maps,
// counts and log start empty.
class Execucao
{
public:
    Execucao(bool completa, TDadosSeguranca *usuario, QWidget *dono)
        : m_completa(completa), m_usuario(usuario), m_dono(dono)
    {
    }

    Resultado rodar()
    {
        // The key names the company to the server. When it is empty, the company list is reloaded
        // once and the key read again; a key still empty is sent as it is.
        m_md5 = TServicosOnline::instancia().md5PrimeiraEmpresa();
        if (m_md5.isEmpty()) {
            TServicosOnline::instancia().recarregarEmpresas();
            m_md5 = TServicosOnline::instancia().md5PrimeiraEmpresa();
        }
        // fase3 runs only when both earlier phases return true. The upload window is closed
        // whatever the outcome.
        if (fase1() && fase2())
            fase3();
        TFormUpload::fecharAtual();
        return m_r;
    }

private:
    void log(const QString &texto)
    {
        // Each entry goes both into the result and into the program's log.
        m_r.log << texto;
        Principal::registrarLog(texto);
    }

    // The rows of one request, or false after the boxes (the charges result -1).
    bool pedir(const QString &caminho, const QString &falha, QList<QStringList> &linhas)
    {
        // Every request posts the company key and FULL as "1" for a complete run, "0" otherwise.
        TFormUpload *janela = TFormUpload::nova(m_dono);
        janela->AddField(QStringLiteral("MD5Empresa"), m_md5);
        janela->AddField(QStringLiteral("FULL"), m_completa ? QStringLiteral("1") : QStringLiteral("0"));
        // A failed send ends the phase: the window is closed before the error box, and the charges
        // count becomes -1.
        if (!janela->Send(ServicoOnline::url(caminho), QString(), false, false)) {
            TFormUpload::fecharAtual();
            Dialogs::error(falha);
            m_r.cobrancas = -1;
            return false;
        }
        // A page in place of the rows (an error page, a login of a proxy) would
        // otherwise pass as a reply without data.
        for (const QString &linha : std::as_const(janela->resposta)) {
            // Blank lines are skipped. Any other line must yield at least one quoted field, or the
            // whole request is rejected.
            if (linha.trimmed().isEmpty())
                continue;
            const QStringList c = campos(linha);
            if (c.isEmpty()) {
                TFormUpload::fecharAtual();
                Dialogs::error(falha + QStringLiteral("\r\n") + FormatoInesperado);
                m_r.cobrancas = -1;
                return false;
            }
            linhas << c;
        }
        return true;
    }

    // What the lines are matched against, read once per request instead of once a
    // line: customers by identifier and by CPF/CNPJ, the customers that have their
    // online recurring charge, accounts, products and the charges of online accounts.
    struct Cliente
    {
        QString id;
        // False when DT_DESATIVACAO_SAC is set; acharCliente clears it on the first match.
        bool ativo = true;
    };
    struct Conta
    {
        QString id, banco, agencia, conta;
        bool faixa = false; // numbers from a range: a refused charge may have reserved one
    };
    // Ordered by id so that, when an identifier or a CPF/CNPJ is shared, the lowest id keeps the
    // entry: later rows never replace it.
    void carregarClientes()
    {
        m_porIdentificador.clear();
        m_porCgc.clear();
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_SACADO_SAC, ST_SINCRO_SAC, ST_CGC_SAC, DT_DESATIVACAO_SAC FROM SACADO "
                                 "ORDER BY ID_SACADO_SAC"));
        for (; !d.Eof(); d.Next()) {
            const Cliente c{d.AsStringAt(0), d.AsStringAt(3).isEmpty()};
            const QString identificador = d.AsStringAt(1), cgc = d.AsStringAt(2);
            if (!identificador.isEmpty() && !m_porIdentificador.contains(identificador))
                m_porIdentificador.insert(identificador, c);
            if (!cgc.isEmpty() && !m_porCgc.contains(cgc))
                m_porCgc.insert(cgc, c);
        }
    }
    // Accounts by id, used for the recurring charge's account, and by ST_MD5_CB, the key a charge
    // line names; the first account of a key wins. FL_USARFAIXANN_CB equal to 1 sets faixa.
    void carregarContas()
    {
        m_contasPorId.clear();
        m_contasPorChave.clear();
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_CONTA_CB, ST_BANCO_CB, ST_AGENCIABANCO_CB, ST_CONTA_CB, ST_MD5_CB, "
                                 "FL_USARFAIXANN_CB FROM CONTA_BANCO ORDER BY ID_CONTA_CB"));
        for (; !d.Eof(); d.Next()) {
            const Conta c{d.AsStringAt(0), d.AsStringAt(1), d.AsStringAt(2), d.AsStringAt(3),
                          KxUteis::ToInt(d.AsStringAt(5)) == 1};
            m_contasPorId.insert(c.id, c);
            if (!d.AsStringAt(4).isEmpty() && !m_contasPorChave.contains(d.AsStringAt(4)))
                m_contasPorChave.insert(d.AsStringAt(4), c);
        }
        // Product descriptions by id, used by recurring charges and by the product check of charge
        // compositions.
        m_produtos.clear();
        d.OpenSql(QStringLiteral("SELECT ID_PRODUTO_PRD, ST_DESCRICAO_PRD FROM PRODUTOS"));
        for (; !d.Eof(); d.Next())
            m_produtos.insert(d.AsStringAt(0), d.AsStringAt(1));
    }
    // Only charges of accounts that have a key are loaded. An online id that is empty or "0" puts
    // the charge in the nosso-número map. For example, account 7 with nosso número 123 gives
    // "7|123", and online id 55 on that account gives "7|55".
    void carregarCobrancas()
    {
        m_porOnline.clear();
        m_porNossoNumero.clear();
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ID_RECEBIMENTO_RECB, ID_ONLINE_RECB, ST_NOSSONUMERO_RECB, ID_CONTA_CB FROM "
                                 "RECEBIMENTO WHERE ID_CONTA_CB IN (SELECT ID_CONTA_CB FROM CONTA_BANCO WHERE "
                                 "ST_MD5_CB IS NOT NULL AND ST_MD5_CB<>'') ORDER BY ID_RECEBIMENTO_RECB"));
        for (; !d.Eof(); d.Next()) {
            const QString id = d.AsStringAt(0), online = d.AsStringAt(1), conta = d.AsStringAt(3);
            if (online.isEmpty() || online == QLatin1String("0"))
                m_porNossoNumero.insert(conta + QLatin1Char('|') + d.AsStringAt(2), id);
            else
                m_porOnline.insert(conta + QLatin1Char('|') + online, id);
        }
    }

    // The customer by identifier, else by CPF or CNPJ, re-activated; empty when unknown.
    QString acharCliente(const QString &identificador, const QString &cgc)
    {
        // The identifier is the only key when present: a miss by identifier does not fall back to
        // the CPF/CNPJ, which is used only when the identifier is empty.
        QString coluna, chave;
        QHash<QString, Cliente> *mapa = nullptr;
        if (!identificador.isEmpty()) {
            coluna = QStringLiteral("ST_SINCRO_SAC");
            chave = identificador;
            mapa = &m_porIdentificador;
        } else if (!cgc.isEmpty()) {
            coluna = QStringLiteral("ST_CGC_SAC");
            chave = cgc;
            mapa = &m_porCgc;
        } else {
            return QString();
        }
        const auto achado = mapa->find(chave);
        if (achado == mapa->end())
            return QString();
        // The update goes by the matched column's value, so every row sharing that identifier or
        // CPF/CNPJ is reactivated. The cached entry is then marked, so the update runs once per
        // key.
        if (!achado->ativo) {
            TcustomDados d;
            d.ExecSql(QStringLiteral("UPDATE SACADO SET DT_DESATIVACAO_SAC=NULL WHERE %1=%2").arg(coluna, q(chave)));
            achado->ativo = true;
        }
        return achado->id;
    }

    bool fase1()
    {
        QList<QStringList> linhas;
        // The request comes before the transaction opens, so a failed request leaves nothing
        // started.
        if (!pedir(Clientes, FalhaClientes, linhas))
            return false;
        // Customers and recurring charges of the whole phase are committed together at its end.
        TransacaoDados transacao;
        carregarClientes();
        carregarContas();
        // Customers that already have an online recurring charge get no other one.
        m_comMensalidade.clear();
        {
            TcustomDados d;
            d.OpenSql(QStringLiteral("SELECT DISTINCT ID_CLIENTE_MENS FROM MENSALIDADE WHERE FL_ONLINE_MENS=1"));
            for (; !d.Eof(); d.Next())
                m_comMensalidade.insert(d.AsStringAt(0));
        }
        for (QStringList c : std::as_const(linhas)) {
            // Lines with fewer than 3 fields lack the CPF/CNPJ and are skipped. Shorter lines are
            // padded to 19 so every index below exists, but only a line that arrived with all 19
            // fields can create a recurring charge.
            if (c.size() < 3)
                continue;
            const bool linhaCompleta = c.size() >= 19;
            while (c.size() < 19)
                c << QString();
            bool novo = false;
            QString id;
            try {
                id = acharCliente(c.at(0), c.at(2));
                // A line without identifier and CPF/CNPJ could never be found again: a
                // rerun would make the customer anew.
                if (id.isEmpty() && c.at(0).isEmpty() && c.at(2).isEmpty())
                    continue;
                if (id.isEmpty()) {
                    // The value -1 lets the trigger pick the id, which InsertValuesReturning reads
                    // back. Field 1 fills both name and reference name. The due day goes through
                    // ToInt, so "05" is written as "5". Fields 12 and 13 are left for the
                    // recurring charge.
                    QStringList valores{QStringLiteral("-1"), c.at(1), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5),
                                        c.at(6), c.at(7), c.at(8), c.at(9), c.at(10),
                                        QString::number(KxUteis::ToInt(c.at(11))), c.at(0), hojeSql(),
                                        c.at(14), c.at(15), c.at(16), c.at(17)};
                    // Every value goes through ReplaceQuotes before the insert.
                    for (QString &v : valores)
                        v = KxUteis::ReplaceQuotes(v);
                    static const QStringList colunas{
                        QStringLiteral("ID_SACADO_SAC"), QStringLiteral("ST_NOME_SAC"), QStringLiteral("ST_NOMEREF_SAC"),
                        QStringLiteral("ST_CGC_SAC"), QStringLiteral("ST_TELEFONE_SAC"), QStringLiteral("ST_EMAIL_SAC"),
                        QStringLiteral("ST_ENDERECO_SAC"), QStringLiteral("ST_COMPLEMENTO_SAC"),
                        QStringLiteral("ST_CIDADE_SAC"), QStringLiteral("ST_ESTADO_SAC"), QStringLiteral("ST_CEP_SAC"),
                        QStringLiteral("ST_INSCRICAO_SAC"), QStringLiteral("ST_DIAVENCIMENTO_SAC"),
                        QStringLiteral("ST_SINCRO_SAC"), QStringLiteral("DT_CADASTRO_SAC"), QStringLiteral("CAMPO1"),
                        QStringLiteral("CAMPO2"), QStringLiteral("CAMPO3"), QStringLiteral("CAMPO4")};
                    // The id the trigger gave this very row: another program may have
                    // made a customer since.
                    TcustomDados d;
                    id = d.InsertValuesReturning(QStringLiteral("SACADO"), colunas, valores,
                                                 QStringLiteral("ID_SACADO_SAC"));
                    // The new customer enters the maps, so a later line with the same identifier
                    // or CPF/CNPJ finds it instead of inserting it again.
                    const Cliente novoCliente{id, true};
                    if (!c.at(0).isEmpty())
                        m_porIdentificador.insert(c.at(0), novoCliente);
                    if (!c.at(2).isEmpty() && !m_porCgc.contains(c.at(2)))
                        m_porCgc.insert(c.at(2), novoCliente);
                    novo = true;
                    ++m_r.clientes;
                }
            } catch (const KxError &) {
                // A failed lookup or insert skips the line and its recurring charge; the rest of
                // the phase goes on.
                continue;
            }
            // Reached for found and new customers alike; novo only changes which failures are
            // counted and the log text.
            mensalidade(id, c, novo, linhaCompleta);
        }
        transacao.commit();
        return true;
    }

    // Takes the account id from field 18, the product from field 12 and the amount from field 13.
    // The account text goes through ToInt before the lookup, so "07" is looked up as "7".
    void mensalidade(const QString &id, const QStringList &c, bool novo, bool linhaCompleta)
    {
        const QString valorTexto = c.at(13);
        try {
            // Nothing is done for a customer that already has one, a padded line or an empty
            // account field.
            if (m_comMensalidade.contains(id) || !linhaCompleta || c.at(18).trimmed().isEmpty())
                return;
            const auto conta = m_contasPorId.constFind(QString::number(KxUteis::ToInt(c.at(18))));
            const int produto = KxUteis::ToInt(c.at(12));
            // A missing account or a product below 1 counts as a failure only for a new customer.
            // An unknown product id below always counts and is logged.
            if (conta == m_contasPorId.constEnd() || produto < 1) {
                if (novo)
                    ++m_r.falhas;
                return;
            }
            const auto achado = m_produtos.constFind(QString::number(produto));
            if (achado == m_produtos.constEnd()) {
                ++m_r.falhas;
                log(QStringLiteral("Não foi possível cadastrar mensalidade do cliente %1 no valor de %2 pois produto id "
                                   "%3 não existe.")
                        .arg(id, valorTexto)
                        .arg(produto));
                return;
            }
            const QString descricao = *achado;
            try {
                TcustomDados d;
                // Id -1, company 1 and quantity 1. The amount goes through valorDaResposta and
                // then Principal::valorParaDecimal, and the bank details are copied from the
                // account.
                d.InsertValues(QStringLiteral("MENSALIDADE"),
                               {QStringLiteral("ID_MENSALIDADE_MENS"), QStringLiteral("ID_CLIENTE_MENS"),
                                QStringLiteral("ID_EMPRESA_MENS"), QStringLiteral("ST_DESCRICAO_MENS"),
                                QStringLiteral("ST_VALOR_MENS"), QStringLiteral("ST_QNTD_MENS"),
                                QStringLiteral("ST_BANCO_CB"), QStringLiteral("ST_AGENCIABANCO_CB"),
                                QStringLiteral("ST_CONTA_CB"), QStringLiteral("DT_ATUALIZACAO_MENS"),
                                QStringLiteral("ID_PRODUTO_PRD"), QStringLiteral("ID_CONTA_CB"),
                                QStringLiteral("FL_ONLINE_MENS")},
                               {QStringLiteral("-1"), id, QStringLiteral("1"), descricao,
                                Principal::valorParaDecimal(valorDaResposta(valorTexto)), QStringLiteral("1"),
                                conta->banco, conta->agencia, conta->conta, hojeSql(), QString::number(produto),
                                conta->id, QStringLiteral("1")});
                // Marked so that a later line of the same customer adds no second one.
                m_comMensalidade.insert(id);
                ++m_r.mensalidades;
                log(novo ? QStringLiteral("Nova mensalidade Loja virtual: cliente(%1), valor(%2)").arg(id, valorTexto)
                         : QStringLiteral("Cadastrada mensalidade(online) do cliente %1 no valor de %2")
                               .arg(id, valorTexto));
            } catch (const KxError &) {
                log(novo ? QStringLiteral("Erro na mensalidade Loja virtual: cliente(%1), valor(%2)").arg(id, valorTexto)
                         : QStringLiteral("Erro ao cadastrada mensalidade(online) do cliente %1 no valor de %2")
                               .arg(id, valorTexto));
            }
        } catch (const KxError &) {
        }
    }

    // Where the fields of a charge line and a card-payment line lie.
    struct Posicoes
    {
        // Indexes into a line's fields; minimo is the smallest field count a line needs to be
        // considered.
        int minimo, nossoNumero, cgc, valor, chave, identificador, produto, idOnline;
        bool visa;
    };

    // False when a refused charge ends the whole run.
    bool fase2()
    {
        // Bank slips need 13 fields: nosso número at 0, CPF/CNPJ 1, amount 5, account key 9,
        // identifier 10, product 11, online id 12. The due date, fine and interest are read
        // directly at 8, 6 and 7.
        return cobrancasDe(Boletos, {13, 0, 1, 5, 9, 10, 11, 12, false});
    }

    void fase3()
    {
        // Card payments need 10 fields: online id at 0, CPF/CNPJ 1, amount 5, key 6, identifier 7,
        // product 8, nosso número 9. Its result is not used, since it is the last phase.
        cobrancasDe(Visa, {10, 9, 1, 5, 6, 7, 8, 0, true});
    }

    bool cobrancasDe(const QString &caminho, const Posicoes &p)
    {
        QList<QStringList> linhas;
        if (!pedir(caminho, FalhaCobrancas, linhas))
            return false;
        QStringList links;
        bool continuar = true;
        // Another clerk taking an account's next number meanwhile: the request's
        // charges are taken again from the start, on a fresh view of the data.
        const Resultado antes = m_r;
        TransacaoDados::repetirEmConflito(nullptr, [&] {
            // Everything the attempt changes is reset here, so a rerun counts and logs from the
            // state before the request.
            m_r = antes;
            links.clear();
            continuar = true;
            // A line repeated in the reply, by online id plus key (nosso número for cards), is
            // handled once per attempt.
            QSet<QString> vistas;
            TransacaoDados transacao;
            // Reloaded inside the attempt, so each rerun sees what other clerks committed
            // meanwhile.
            carregarClientes();
            carregarContas();
            carregarCobrancas();
            for (const QStringList &c : std::as_const(linhas)) {
                if (c.size() < p.minimo)
                    continue;
                const QString chave = c.at(p.chave);
                const QString nn = c.at(p.nossoNumero);
                const QString idOnline = c.at(p.idOnline);
                if (p.visa) {
                    if (nn.isEmpty())
                        continue;
                    if (idOnline.trimmed().isEmpty()) {
                        log(QStringLiteral("COBRANÇA ONLINE VISA #%1 IGNORADA, SEM IDENTIFICAÇÃO ON-LINE").arg(nn));
                        continue;
                    }
                } else {
                    if (chave.isEmpty())
                        continue;
                    // A bank slip without nosso número gets no charge. Its second-copy link is
                    // collected and sent after the transaction.
                    if (nn.trimmed().isEmpty()) {
                        QString link;
                        TCobranca cobranca;
                        cobranca.linkSegundaVia(chave, c.at(p.identificador), link, true, idOnline, idOnline);
                        links << link;
                        log(QStringLiteral("COBRANÇA ONLINE %1 IGNORADA, NOSSO NUMERO EM BRANCO").arg(idOnline));
                        continue;
                    }
                    // The due date must parse as dd/MM/yyyy, so a day 31 of month 02 is logged and
                    // skipped.
                    if (!QDate::fromString(c.at(8), QStringLiteral("dd/MM/yyyy")).isValid()) {
                        log(QStringLiteral("COBRANÇA ONLINE #%1 DATA DE VENCIMENTO INVÁLIDA.").arg(idOnline));
                        continue;
                    }
                }
                const QString vista = idOnline + QLatin1Char('|') + (p.visa ? nn : chave);
                if (vistas.contains(vista))
                    continue;
                vistas.insert(vista);
                try {
                    if (!cobranca(c, p))
                        continuar = false;
                } catch (const KxError &e) {
                    if (ErrosServidor::conflito(e))
                        throw;
                }
                if (!continuar)
                    break;
            }
            // what was processed before a refusal keeps its effects
            transacao.commit();
        });
        // The collected links are sent through the window still current after the transaction,
        // with semPergunta set; then the window is closed.
        if (TFormUpload *janela = TFormUpload::atual()) {
            janela->semPergunta = true;
            for (const QString &link : std::as_const(links))
                janela->Send(link, QString(), true, false);
        }
        TFormUpload::fecharAtual();
        // False only when a charge was refused.
        return continuar;
    }

    // Sets the savepoint. m_marcado records whether it exists, so desfazer never rolls back to one
    // that was not set.
    void marcar()
    {
        try {
            TcustomDados d;
            d.ExecSql(QStringLiteral("SAVEPOINT LINHA_ONLINE"));
            m_marcado = true;
        } catch (const KxError &) {
            m_marcado = false;
        }
    }
    // Errors of the rollback are swallowed, so the caller's own handling continues.
    void desfazer()
    {
        if (!m_marcado)
            return;
        try {
            TcustomDados d;
            d.ExecSql(QStringLiteral("ROLLBACK TO SAVEPOINT LINHA_ONLINE"));
        } catch (const KxError &) {
        }
    }

    // One charge line; false when the charge was refused (the run ends).
    bool cobranca(const QStringList &c, const Posicoes &p)
    {
        const QString chave = c.at(p.chave);
        const QString nn = c.at(p.nossoNumero);
        const QString idOnline = c.at(p.idOnline);
        // The numeric form of the online id, so "042" gives "42". Below, "0" means the line has no
        // online id to match.
        const QString idOnlineSql = QString::number(KxUteis::ToInt(idOnline));
        // the charge the line stands for: by its online id, else by its nosso número
        // among the charges that have no online id, on the account of the key
        const auto conta = m_contasPorChave.constFind(chave);
        if (conta != m_contasPorChave.constEnd()) {
            // Matches by online id first, then by nosso número among charges without one. A match
            // by nosso número gets the online id written and moves between the maps, so a later
            // line with that online id finds it.
            QString existente = idOnlineSql != QLatin1String("0")
                                    ? m_porOnline.value(conta->id + QLatin1Char('|') + idOnlineSql)
                                    : QString();
            if (existente.isEmpty()) {
                existente = m_porNossoNumero.value(conta->id + QLatin1Char('|') + nn);
                if (!existente.isEmpty()) {
                    try {
                        TcustomDados d;
                        d.ExecSql(QStringLiteral("UPDATE RECEBIMENTO SET ID_ONLINE_RECB=%1 WHERE ID_RECEBIMENTO_RECB=%2")
                                      .arg(q(idOnlineSql), q(existente)));
                        m_porNossoNumero.remove(conta->id + QLatin1Char('|') + nn);
                        m_porOnline.insert(conta->id + QLatin1Char('|') + idOnlineSql, existente);
                    } catch (const KxError &) {
                        // For card lines a failed update is ignored and the charge still counts as
                        // existing. For bank slips the error goes up to cobrancasDe.
                        if (!p.visa)
                            throw;
                    }
                }
            }
            if (!existente.isEmpty())
                return true;
        }
        QString identificador = c.at(p.identificador);
        const QString cgc = c.at(p.cgc);
        // The reply's CPF/CNPJ goes through Principal::cnpjParaNomeArquivo before it is matched
        // against ST_CGC_SAC.
        const QString idSacado = acharCliente(identificador, Principal::cnpjParaNomeArquivo(cgc));
        // An unknown customer is logged and skipped without ending the run. The number logged is
        // the identifier for cards and the online id for slips.
        if (idSacado.isEmpty()) {
            log(QStringLiteral("Cobrança #%1 ONLINE NÃO CADASTRADA, CLIENTE NÃO ENCONTRADO. IDENTIFICAÇÃO: %2, CGC: %3")
                    .arg(QString::number(KxUteis::ToInt(p.visa ? identificador : idOnline)), identificador, cgc));
            return true;
        }
        // Filled from the customer for the log lines below.
        if (identificador.isEmpty())
            identificador = valor(QStringLiteral("SELECT ST_SINCRO_SAC FROM SACADO WHERE ID_SACADO_SAC=%1").arg(idSacado));
        // Without an account of that key, the customer has been looked up, and perhaps
        // reactivated, but no charge is made.
        if (conta == m_contasPorChave.constEnd())
            return true;
        // For example "150.00" becomes "150,00" for the parameters and the log.
        const QString valorTexto = QString(c.at(p.valor)).replace(QLatin1Char('.'), QLatin1Char(','));
        TCobranca cobrancas;
        QStringList resultado;
        try {
            TKxParams params = cobrancas.gerarBoletoGp(m_usuario);
            params.SetParam(QStringLiteral("idContaBanco"), conta->id);
            params.SetParam(QStringLiteral("valor"), valorTexto);
            params.SetParam(QStringLiteral("banco"), conta->banco);
            params.SetParam(QStringLiteral("agenciaBanco"), conta->agencia);
            params.SetParam(QStringLiteral("contabanco"), conta->conta);
            params.SetParam(QStringLiteral("IdSacado"), idSacado);
            // Card charges fall due today with flOnline 2. Bank slips take the line's due date,
            // interest and fine with flOnline 1.
            if (p.visa) {
                params.SetParam(QStringLiteral("dtVencimento"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
                params.SetParam(QStringLiteral("flOnline"), QStringLiteral("2"));
            } else {
                params.SetParam(QStringLiteral("dtVencimento"), c.at(8));
                params.SetParam(QStringLiteral("vlTxjuros"), QString(c.at(7)).replace(QLatin1Char('.'), QLatin1Char(',')));
                params.SetParam(QStringLiteral("vlTxmulta"), QString(c.at(6)).replace(QLatin1Char('.'), QLatin1Char(',')));
                params.SetParam(QStringLiteral("flOnline"), QStringLiteral("1"));
            }
            params.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
            params.SetParam(QStringLiteral("idOnline"), idOnline);
            // The charge joins the request's transaction: a savepoint undoes the number
            // a refused or failed charge reserved from its account's range.
            m_marcado = false;
            if (conta->faixa)
                marcar();
            resultado = cobrancas.gerarBoleto(params.CheckParams());
        } catch (const KxError &e) {
            // The savepoint is undone before a conflict is rethrown, or before the line is logged
            // and skipped.
            desfazer();
            if (ErrosServidor::conflito(e))
                throw;
            log(p.visa ? QStringLiteral("Cobrança #%1 ONLINE NÃO CADASTRADA").arg(KxUteis::ToInt(identificador))
                       : QStringLiteral("Erro COBRANÇA ONLINE #%1 DATA DE VENCIMENTO INVÁLIDA.").arg(idOnline));
            return true;
        }
        const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resultado);
        // A non-empty msg_erro means the charge was refused. Its savepoint is undone, the message
        // shown, and false ends the run.
        if (!erro.trimmed().isEmpty()) {
            desfazer();
            Dialogs::warning(erro);
            return false;
        }
        const QString produto = c.at(p.produto).trimmed();
        // Only a plain number names a product, and the statement gets the number
        // of the product found, never the text of the reply.
        static const QRegularExpression numero(QStringLiteral("^[0-9]{1,10}$"));
        const QString idProduto =
            numero.match(produto).hasMatch() ? QString::number(KxUteis::ToInt(produto)) : QString();
        // A product field that is not a plain number, or names no known product, is logged, and
        // the charge stays without a composition.
        bool temProduto = false;
        if (!produto.isEmpty()) {
            temProduto = !idProduto.isEmpty() && m_produtos.contains(idProduto);
            if (!temProduto)
                log(QStringLiteral("COMPOSIÇÃO NÃO ADICIONADA, PRODUTO \"%1\" NÃO EXISTE.").arg(produto));
        }
        const QString idNovo = cobrancas.idEmitido();
        // So a later line of the same account and online id finds this charge instead of making
        // another.
        m_porOnline.insert(conta->id + QLatin1Char('|') + idOnlineSql, idNovo);
        log(QStringLiteral("Nova cobrança On-line Cliente(%1 - CodExterno) #%2 no valor de %3")
                .arg(identificador, idNovo, valorTexto));
        ++m_r.cobrancas;
        if (temProduto && !idNovo.isEmpty()) {
            try {
                // Account columns come from a subquery on the key, so the composition names the
                // first account with that key.
                const auto sub = [&](const char *coluna) {
                    return QStringLiteral("(SELECT FIRST 1 %1 FROM CONTA_BANCO WHERE ST_MD5_CB=%2)")
                        .arg(QLatin1String(coluna), q(chave));
                };
                TcustomDados d;
                // Company 1 and -1 for ID_BOLETOPMM_COMP. The amount goes through ToCurrency in
                // its comma form, then valorParaDecimal.
                d.InsertValues(QStringLiteral("COMPO_RECEBIMENTO"),
                               {QStringLiteral("ID_COMPOSICAO_COMP"), QStringLiteral("ID_SACADO_COMP"),
                                QStringLiteral("ST_MESANO_COMP"), QStringLiteral("ID_CONTA_CB"),
                                QStringLiteral("ST_BANCO_CB"), QStringLiteral("ST_AGENCIABANCO_CB"),
                                QStringLiteral("ST_CONTA_CB"), QStringLiteral("ST_VALOR_COMP"),
                                QStringLiteral("ID_EMPRESA_COMP"), QStringLiteral("ID_BOLETO_COMP"),
                                QStringLiteral("ID_PRODUTO_PRD"), QStringLiteral("ID_BOLETOPMM_COMP")},
                               {QStringLiteral("#null#"), idSacado, hojeSql(), sub("ID_CONTA_CB"),
                                sub("ST_BANCO_CB"), sub("ST_AGENCIABANCO_CB"), sub("ST_CONTA_CB"),
                                Principal::valorParaDecimal(KxUteis::ToCurrency(valorTexto)), QStringLiteral("1"),
                                idNovo, idProduto, QStringLiteral("-1")},
                               TcustomDados::OrigemValores::DoPrograma);
            } catch (const KxError &) {
            }
        }
        return true;
    }

    const bool m_completa;
    TDadosSeguranca *m_usuario;
    QWidget *m_dono;
    QString m_md5;
    Resultado m_r;
    // Set by marcar, cleared before each charge; tells desfazer whether a savepoint exists.
    bool m_marcado = false;
    QHash<QString, Cliente> m_porIdentificador, m_porCgc;
    QHash<QString, Conta> m_contasPorId, m_contasPorChave;
    QHash<QString, QString> m_produtos;
    QSet<QString> m_comMensalidade;
    // "account|online id" and "account|nosso número" (charges without online id) -> charge id
    QHash<QString, QString> m_porOnline, m_porNossoNumero;
};

} // namespace

// Each field is text in double quotes followed by a semicolon, trimmed, so "a";"b"; gives a and b.
// A last field without its semicolon is dropped, and a line with no such field gives an empty
// list.
QStringList campos(const QString &linha)
{
    static const QRegularExpression valorEntreAspas(QStringLiteral("\"(.*?)\"\\;"));
    QStringList lista;
    for (auto it = valorEntreAspas.globalMatch(linha); it.hasNext();)
        lista << it.next().captured(1).trimmed();
    return lista;
}

// Runs one whole synchronisation on a fresh Execucao and returns its counts and log.
Resultado sincronizarOnline(bool completa, TDadosSeguranca *usuario, QWidget *dono)
{
    return Execucao(completa, usuario, dono).rodar();
}

} // namespace SincronizacaoOnline
