#include "NovoBoletoDados.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "ComandoPreparado.h"
#include "CreditoNaCobranca.h"
#include "ContaBancoClass.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "TransacaoDados.h"

#include <memory>
#include <vector>

namespace {

QString erroDe(const QStringList &resultado)
{
    for (const QString &linha : resultado)
        if (linha.startsWith(QLatin1String("msg_erro=")))
            return linha.mid(9).trimmed();
    return {};
}

// "Cliente(12) no valor de 1.234,50 com vencimento em 15/04/2024"; a run of
// installments: "... com vencimentos de 15/04/2024 a 15/06/2024"
QString descricao(const NovoBoletoDados::Incerta &c)
{
    const QString texto = QStringLiteral("Cliente(") + c.idSacado + QStringLiteral(") no valor de ")
                          + KxUteis::CurrencyToText(KxUteis::ToCurrency(c.valor));
    if (c.vencimentos.size() == 1)
        return texto + QStringLiteral(" com vencimento em ") + c.vencimentos.constFirst();
    return texto + QStringLiteral(" com vencimentos de ") + c.vencimentos.constFirst() + QStringLiteral(" a ")
           + c.vencimentos.constLast();
}

bool varias(const NovoBoletoDados::Incerta &c)
{
    return c.ids.size() > 1;
}

// "a cobrança" or "as 3 cobranças"
QString quais(const NovoBoletoDados::Incerta &c)
{
    return varias(c) ? QStringLiteral("as %1 cobranças ").arg(c.ids.size()) : QStringLiteral("a cobrança ");
}

QString dataCurta(const QDateTime &data)
{
    return data.isValid() ? data.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

NovoBoletoDados::NovoBoletoDados(TDadosSeguranca *usuario, ConexaoDados *conexao)
    : m_usuario(usuario), m_conexao(conexao)
{
}

QStringList NovoBoletoDados::formasPagamento()
{
    QStringList formas;
    try {
        TKxBDados d(m_conexao);
        d.OpenSimple(QStringLiteral("select * from TIPO_FORMA_PAGAMENTO "));
        for (; !d.Eof(); d.Next())
            formas << d.AsString(QStringLiteral("ST_FORMA_PAG"));
    } catch (const KxError &) {
    }
    return formas;
}

QList<NovoBoletoDados::ContaItem> NovoBoletoDados::contas(int idEmpresa)
{
    QList<ContaItem> lista;
    TContaBanco contas(m_conexao);
    if (!contas.carregarContas(idEmpresa, false))
        return lista;
    for (; !contas.Eof(); contas.Next())
        lista << ContaItem{contas.AsString(QStringLiteral("ST_DESCRICAO_CB")), contas.contaAtual()};
    return lista;
}

std::optional<NovoBoletoDados::Carregada> NovoBoletoDados::carregarCobranca(const QString &id)
{
    try {
        TKxBDados d(m_conexao);
        d.OpenSimple(QStringLiteral("SELECT RECEBIMENTO.ID_SACADO_SAC, SACADO.ST_NOME_SAC, RECEBIMENTO.ID_CONTA_CB, "
                                    "DT_VENCIMENTO_RECB, ST_BANCO_CB, ST_CONTA_CB, ST_AGENCIABANCO_CB, "
                                    "VL_EMITIDO_RECB, VL_TXJUROS_RECB, VL_TXMULTA_RECB, FL_NOSSONUMEROFIXO_RECB, FL_STATUS_RECB, "
                                    "FL_ONLINE_RECB, ID_FORMAPAGAMENTO_RECB, VL_TOTAL_RECB, "
                                    "RECEBIMENTO.ST_COMPLEMENTO_RECB FROM RECEBIMENTO LEFT JOIN SACADO ON "
                                    "(SACADO.ID_SACADO_SAC = RECEBIMENTO.ID_SACADO_SAC) WHERE "
                                    "RECEBIMENTO.ID_RECEBIMENTO_RECB = ")
                     + SqlTexto::literal(id.trimmed()));
        if (d.Eof())
            return std::nullopt;
        Carregada c;
        c.idSacado = d.AsString(QStringLiteral("ID_SACADO_SAC"));
        c.nomeSacado = d.AsString(QStringLiteral("ST_NOME_SAC"));
        c.idConta = d.AsString(QStringLiteral("ID_CONTA_CB"));
        c.banco = d.AsString(QStringLiteral("ST_BANCO_CB"));
        c.conta = d.AsString(QStringLiteral("ST_CONTA_CB"));
        c.agencia = d.AsString(QStringLiteral("ST_AGENCIABANCO_CB"));
        c.complemento = d.AsString(QStringLiteral("ST_COMPLEMENTO_RECB"));
        c.vencimento = dataCurta(d.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")));
        c.valor = KxUteis::CurrencyToText(KxUteis::ToCurrency(d.AsString(QStringLiteral("VL_EMITIDO_RECB"))));
        c.juros = d.AsString(QStringLiteral("VL_TXJUROS_RECB"));
        c.multa = d.AsString(QStringLiteral("VL_TXMULTA_RECB"));
        c.formaPagamento = d.AsString(QStringLiteral("ID_FORMAPAGAMENTO_RECB"));
        c.nossoNumeroFixo = KxUteis::ToBool(d.AsString(QStringLiteral("FL_NOSSONUMEROFIXO_RECB")));
        c.status = d.AsString(QStringLiteral("FL_STATUS_RECB"));
        c.emitido = d.AsCurrency(QStringLiteral("VL_EMITIDO_RECB")).toDecimalText();
        c.online = d.AsInteger(QStringLiteral("FL_ONLINE_RECB")) == 1;
        c.colunas.ler(d, TCobranca::colunasDoEditor());
        return c;
    } catch (const KxError &) {
        return std::nullopt;
    }
}

QList<NovoBoletoDados::Linha> NovoBoletoDados::carregarComposicao(const QString &id)
{
    QList<Linha> linhas;
    try {
        TKxBDados d(m_conexao);
        d.OpenSimple(QStringLiteral("SELECT COMPO_RECEBIMENTO.ID_PRODUTO_PRD, PRODUTOS.ST_DESCRICAO_PRD, ST_VALOR_COMP, ")
                                    + LinhasAguardando::sqlComplemento(QStringLiteral("COMPO_RECEBIMENTO."))
                                    + QStringLiteral(" AS ST_COMPLEMENTO_COMP, "
                                    "ST_SINCRO_COMP, ID_COMPOSICAO_COMP, ST_MESANO_COMP, CASE WHEN ")
                                    + LinhasAguardando::condicaoTomada() + QStringLiteral(" THEN 1 ELSE 0 END AS TOMADA "
                                    "FROM COMPO_RECEBIMENTO "
                                    "LEFT JOIN PRODUTOS ON (PRODUTOS.ID_PRODUTO_PRD = COMPO_RECEBIMENTO.ID_PRODUTO_PRD) "
                                    "WHERE ID_BOLETO_COMP = ")
                     + SqlTexto::literal(id.trimmed()) + QStringLiteral(" ORDER BY ID_COMPOSICAO_COMP"));
        for (; !d.Eof(); d.Next())
            linhas << Linha{d.AsString(QStringLiteral("ID_PRODUTO_PRD")), d.AsString(QStringLiteral("ST_DESCRICAO_PRD")),
                            KxUteis::CurrencyToText(KxUteis::ToCurrency(d.AsString(QStringLiteral("ST_VALOR_COMP")))),
                            d.AsString(QStringLiteral("ST_COMPLEMENTO_COMP")),
                            d.AsString(QStringLiteral("ST_SINCRO_COMP")),
                            d.AsString(QStringLiteral("ID_COMPOSICAO_COMP")),
                            d.AsDateTime(QStringLiteral("ST_MESANO_COMP")).date(),
                            d.AsInteger(QStringLiteral("TOMADA")) == 1, QString()};
    } catch (const KxError &) {
    }
    return linhas;
}

QString NovoBoletoDados::diferencaQueFica(const QString &id, const QString &idSacado)
{
    try {
        return LinhasAguardando::diferencaQueFica(m_conexao, id.trimmed().toLongLong(), idSacado.trimmed().toLongLong());
    } catch (const KxError &) {
        return {};
    }
}

QList<NovoBoletoDados::Linha> NovoBoletoDados::aguardando(const QString &idSacado)
{
    QList<Linha> linhas;
    try {
        for (const LinhasAguardando::Linha &l : LinhasAguardando::doSacado(m_conexao, idSacado.trimmed().toLongLong())) {
            const QString valor = KxUteis::CurrencyToText(l.valor);
            linhas << Linha{l.idProduto, l.descricao, valor, l.complemento, QString(), QString::number(l.id), QDate(),
                            true, valor};
        }
    } catch (const KxError &) {
    }
    return linhas;
}

QList<NovoBoletoDados::Linha> NovoBoletoDados::repartir(Currency base, QList<Linha> linhas)
{
    QList<LinhasAguardando::Linha> inteiras;
    for (const Linha &l : linhas)
        inteiras << LinhasAguardando::Linha{l.idComposicao.toLongLong(), l.idProduto, l.descricao, l.complemento,
                                            KxUteis::ToCurrency(l.inteira)};
    const QList<LinhasAguardando::Parte> partes = LinhasAguardando::repartir(base, inteiras);
    for (Linha &l : linhas) {
        Currency parte;
        for (const LinhasAguardando::Parte &p : partes)
            if (p.linha.id == l.idComposicao.toLongLong())
                parte = p.valor;
        l.valor = KxUteis::CurrencyToText(parte);
    }
    return linhas;
}

namespace {

// A row for a line that waits, to be taken by the charge (not one the charge took
// already: that has no whole amount of its own).
bool aguarda(const NovoBoletoDados::Linha &linha)
{
    return linha.diferenca && !linha.inteira.isEmpty();
}

} // namespace

std::optional<NovoBoletoDados::Produto> NovoBoletoDados::produto(const QString &id, bool incluirDesativados)
{
    bool ok = false;
    const int numero = id.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    try {
        TKxBDados d(m_conexao);
        d.OpenSimple(QStringLiteral("SELECT * FROM PRODUTOS WHERE ")
                     + (incluirDesativados ? QString() : QStringLiteral("FL_DESATIVADO_PRD=0 AND "))
                     + QStringLiteral("ID_PRODUTO_PRD=") + SqlTexto::literal(QString::number(numero)));
        if (d.Eof())
            return std::nullopt;
        return Produto{d.AsString(QStringLiteral("ID_PRODUTO_PRD")), d.AsString(QStringLiteral("ST_DESCRICAO_PRD")),
                       KxUteis::CurrencyToText(KxUteis::ToCurrency(d.AsString(QStringLiteral("VL_UNITARIO_PRD"))))};
    } catch (const KxError &) {
        return std::nullopt;
    }
}

QStringList NovoBoletoDados::salvarParcelas(const Dados &dados, const QStringList &vencimentos, QString *erro)
{
    m_emConfirmacao.reset();
    try {
        QStringList ids;
        // Another clerk's change met on the way (an edit meeting a change to the same
        // charge) starts the save again from a fresh view.
        TransacaoDados::repetirEmConflito(m_conexao, [&] { ids = gravar(dados, vencimentos, erro); });
        return ids;
    } catch (const KxError &e) {
        // Neither written nor not: the clerk must not be told to issue them again.
        if (m_emConfirmacao && ErrosServidor::falhaDe(e) == FalhaServidor::ResultadoIncerto) {
            m_incertas << *m_emConfirmacao;
            *erro = textoIncerta(*m_emConfirmacao);
            return {};
        }
        *erro = QStringLiteral("Erro ao gerar cobrança. ") + e.message();
        return {};
    }
}

QString NovoBoletoDados::textoIncerta(const Incerta &incerta)
{
    if (varias(incerta))
        return QStringLiteral("A conexão com o banco de dados foi perdida enquanto ") + quais(incerta)
               + descricao(incerta)
               + QStringLiteral(" eram gravadas, e ainda não é possível saber se elas foram gravadas.\r\n"
                                "As cobranças podem ter sido gravadas: confira a lista de cobranças antes de "
                                "emiti-las novamente. Com a conexão de volta, o sistema informa se elas foram "
                                "gravadas ao gerar a próxima cobrança ou ao fechar esta janela.");
    return QStringLiteral("A conexão com o banco de dados foi perdida enquanto a cobrança ") + descricao(incerta)
           + QStringLiteral(" era gravada, e ainda não é possível saber se ela foi gravada.\r\n"
                            "A cobrança pode ter sido gravada: confira a lista de cobranças antes de emiti-la "
                            "novamente. Com a conexão de volta, o sistema informa se ela foi gravada ao gerar a "
                            "próxima cobrança ou ao fechar esta janela.");
}

QString NovoBoletoDados::avisoIncerta(const Incerta &incerta)
{
    return textoIncerta(incerta).section(QStringLiteral("\r\n"), 0, 0)
           + (varias(incerta) ? QStringLiteral("\r\nConfira a lista de cobranças antes de emiti-las novamente.")
                              : QStringLiteral("\r\nConfira a lista de cobranças antes de emiti-la novamente."));
}

QStringList NovoBoletoDados::conferirIncertas(QStringList *gravadas)
{
    QStringList textos;
    while (!m_incertas.isEmpty()) {
        const Incerta &incerta = m_incertas.constFirst();
        bool gravada = false;
        try {
            // one commit wrote all of them or none
            gravada = TCobranca::gravada(m_conexao, incerta.ids.constLast().toLongLong());
        } catch (const KxError &) {
            break; // the server is still out of reach: asked again next time
        }
        const QString qual = quais(incerta);
        const QString Qual = qual.left(1).toUpper() + qual.mid(1);
        if (gravada) {
            textos << Qual + QStringLiteral("#") + incerta.ids.join(QStringLiteral(", #")) + QStringLiteral(" ")
                          + descricao(incerta)
                          + (varias(incerta) ? QStringLiteral(" foram gravadas antes da queda da conexão com o banco "
                                                              "de dados. Não é preciso emiti-las novamente.")
                                             : QStringLiteral(" foi gravada antes da queda da conexão com o banco de "
                                                              "dados. Não é preciso emiti-la novamente."));
            if (gravadas)
                *gravadas << incerta.ids;
        } else {
            textos << Qual + descricao(incerta)
                          + (varias(incerta) ? QStringLiteral(" não foram gravadas: a queda da conexão com o banco de "
                                                              "dados as desfez. Elas podem ser emitidas novamente.")
                                             : QStringLiteral(" não foi gravada: a queda da conexão com o banco de "
                                                              "dados a desfez. Ela pode ser emitida novamente."));
        }
        m_incertas.removeFirst();
    }
    return textos;
}

QStringList NovoBoletoDados::gravar(const Dados &dados, const QStringList &vencimentos, QString *erro)
{
    // The charges and their lines together: a charge is never left without the
    // lines that make its amount, nor a run of installments without its last ones.
    // Clerks issuing on one account take its next number in turn (Fila).
    TransacaoDados transacao(m_conexao, TransacaoDados::Tipo::Fila);
    m_aviso.clear();
    m_peloCredito.clear();
    const auto falhou = [&] {
        if (vencimentos.size() > 1)
            *erro += QStringLiteral("\r\nNenhuma das %1 cobranças foi gerada.").arg(vencimentos.size());
        return QStringList();
    };
    if (!dados.edicao) {
        // Counted before anything is written; a clerk who takes numbers meanwhile
        // makes the run fail on its number instead, undone as a whole.
        const qint64 disponiveis = TContaBanco::numerosDisponiveis(m_conexao, dados.conta.id);
        if (disponiveis >= 0 && disponiveis < vencimentos.size()) {
            *erro = TContaBanco::FaixaInsuficiente;
            return falhou();
        }
    }
    // Every charge and its lines first, then the range numbers in installment order:
    // the account's row is held from the first number to the commit.
    std::vector<std::unique_ptr<TCobranca>> cobrancas;
    QStringList ids;
    Dados parcela = dados;
    for (const QString &vencimento : vencimentos) {
        parcela.vencimento = vencimento;
        if (!ids.isEmpty()) {
            // the customer's waiting lines go on the first installment only
            Currency valor = KxUteis::ToCurrency(parcela.valor);
            for (const Linha &linha : std::as_const(parcela.linhas))
                if (aguarda(linha))
                    valor -= KxUteis::ToCurrency(linha.valor);
            parcela.valor = KxUteis::CurrencyToText(valor);
            parcela.linhas.removeIf([&](const Linha &linha) { return aguarda(linha); });
        }
        cobrancas.push_back(std::make_unique<TCobranca>(m_conexao));
        const QString id = gravarCobranca(*cobrancas.back(), parcela, erro);
        if (id.isEmpty())
            return falhou();
        ids << id;
    }
    for (const auto &cobranca : cobrancas)
        if (const QString msg = erroDe(cobranca->numerarEmitida()); !msg.isEmpty()) {
            *erro = msg;
            return falhou();
        }
    if (!dados.edicao)
        m_emConfirmacao = Incerta{ids, dados.idSacado, dados.valor, vencimentos};
    // A commit whose answer the lost connection took: the last charge is looked for.
    transacao.commitVerificando(
        [&] { return !dados.edicao && TCobranca::gravada(m_conexao, ids.constLast().toLongLong()); });
    return ids;
}

QString NovoBoletoDados::gravarCobranca(TCobranca &cobranca, const Dados &dados, QString *erro)
{
    QString id = dados.idCobranca;
    // Unticked, the charge follows the company's rates; ticked, a rate left as shown
    // stays as stored (exactly, or the company's where it had none of its own).
    const auto taxa = [&](const QString &campo, const QString &mostrada, const QString &guardada) {
        if (!dados.alterarTaxas)
            return QString();
        return dados.edicao && campo == mostrada ? guardada : campo;
    };
    const QString taxaJuros = taxa(dados.juros, dados.jurosMostrado, dados.jurosGuardado);
    const QString taxaMulta = taxa(dados.multa, dados.multaMostrada, dados.multaGuardada);
    QStringList resultado;
    if (!dados.edicao) {
        TKxParams p = cobranca.gerarBoletoGp(m_usuario);
        p.SetParam(QStringLiteral("idContaBanco"), dados.conta.id);
        p.SetParam(QStringLiteral("valor"), dados.valor);
        p.SetParam(QStringLiteral("IdSacado"), dados.idSacado);
        p.SetParam(QStringLiteral("dtVencimento"), dados.vencimento);
        p.SetParam(QStringLiteral("complemento"), dados.complemento);
        p.SetParam(QStringLiteral("idFormaPagamento"), QString::number(dados.formaPagamento));
        p.SetParam(QStringLiteral("nossoNumeroFixo"), dados.nossoNumeroFixo ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("vlTxjuros"), taxaJuros);
        p.SetParam(QStringLiteral("vlTxmulta"), taxaMulta);
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        // the lines go in before a range account's number is taken
        cobranca.adiarNumeracao(true);
        resultado = cobranca.gerarBoleto(p.CheckParams());
    } else {
        TKxParams p = cobranca.editarCobrancaGp(m_usuario);
        p.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), id);
        p.SetParam(QStringLiteral("ID_CONTA_CB"), dados.conta.id);
        p.SetParam(QStringLiteral("ST_CONTA_CB"), dados.conta.numeroConta);
        p.SetParam(QStringLiteral("ST_AGENCIABANCO_CB"), dados.conta.agencia);
        p.SetParam(QStringLiteral("ST_BANCO_CB"), dados.conta.banco);
        p.SetParam(QStringLiteral("VL_TOTAL_RECB"), valorComOsCreditos(dados));
        p.SetParam(QStringLiteral("ID_SACADO_SAC"), dados.idSacado);
        p.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), dados.vencimento);
        p.SetParam(QStringLiteral("ST_COMPLEMENTO_RECB"), dados.complemento);
        p.SetParam(QStringLiteral("ID_FORMAPAGAMENTO_RECB"), dados.formaPagamento == dados.formaMostrada
                                                                 ? dados.formaGuardada
                                                                 : QString::number(dados.formaPagamento));
        p.SetParam(QStringLiteral("FL_NOSSONUMEROFIXO_RECB"),
                   dados.nossoNumeroFixo ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("VL_TXJUROS_RECB"), taxaJuros);
        p.SetParam(QStringLiteral("VL_TXMULTA_RECB"), taxaMulta);
        p.SetParam(QStringLiteral("FL_STATUS_RECB"), dados.statusCarregado);
        p.SetParam(QStringLiteral("VL_EMITIDO_RECB"), dados.emitidoCarregado);
        resultado = cobranca.editarCobranca(p.CheckParams(), dados.carregado);
        m_aviso += Principal::valorDaLista(QStringLiteral("alerta"), resultado);
    }
    if (const QString msg = erroDe(resultado); !msg.isEmpty()) {
        *erro = msg;
        return {};
    }
    // The id the charge's own insert gave: another clerk may have issued since.
    if (id.isEmpty())
        id = cobranca.idEmitido();

    if (dados.edicao)
        apagarLinhasRemovidas(id, dados.linhas);
    // edit mode keeps the account copy the charge was loaded with on its lines
    const Conta &conta = dados.edicao ? dados.contaCarregada : dados.conta;
    QList<LinhasAguardando::Parte> partes;
    for (const Linha &linha : dados.linhas) {
        // a waiting line is taken as the list showed it, whole or the part shown
        if (aguarda(linha)) {
            if (const Currency parte = KxUteis::ToCurrency(linha.valor); !parte.isZero())
                partes << LinhasAguardando::Parte{{linha.idComposicao.toLongLong(), linha.idProduto, linha.descricao,
                                                   linha.complemento, KxUteis::ToCurrency(linha.inteira)},
                                                  parte};
            continue;
        }
        // the online service's lines, and a settlement's difference the charge took, stay as stored
        if (dados.edicao && (!linha.sincronizacao.trimmed().isEmpty() || linha.diferenca))
            continue;
        // A stored line is written over in place: its recurring charge and month
        // stay, so that month's generation still finds it billed.
        const bool guardada = dados.edicao && !linha.idComposicao.trimmed().isEmpty();
        cobranca.gravarComposicao(KxUteis::CurrencyToText(KxUteis::ToCurrency(linha.valor)), id, dados.idSacado,
                                  guardada ? linha.idComposicao : QString(), conta.banco, conta.agencia,
                                  conta.numeroConta, linha.idProduto, conta.id,
                                  guardada && linha.mes.isValid() ? linha.mes : Clock::today(), 0, linha.complemento,
                                  guardada);
    }
    QStringList avisos;
    if (const QString recusa = LinhasAguardando::tomar(m_conexao, id.toLongLong(), partes, &avisos);
        !recusa.isEmpty()) {
        *erro = recusa;
        return {};
    }
    // Moved to another customer, the charge bills none of the first one's
    // differences: decided on the rows as now stored.
    if (dados.edicao) {
        if (const QString recusa = LinhasAguardando::recusaDeOutroSacado(m_conexao, id.toLongLong());
            !recusa.isEmpty()) {
            *erro = recusa;
            return {};
        }
    }
    // A line taken out, the credit it no longer uses waits again; covered whole by the
    // customer's credit, settled by it, no slip to pay.
    const CreditoNaCobranca::Resultado credito = CreditoNaCobranca::reequilibrar(m_conexao, id.toLongLong());
    if (!credito.recusa.isEmpty()) {
        *erro = credito.recusa;
        return {};
    }
    // open at 0,00 with nothing covering it, it would be a slip of nothing
    if (const QString recusa = CreditoNaCobranca::recusaSemValor(m_conexao, id.toLongLong()); !recusa.isEmpty()) {
        *erro = recusa;
        return {};
    }
    avisos << credito.avisos;
    avisos.prepend(m_aviso);
    avisos.removeAll(QString());
    m_aviso = avisos.join(QStringLiteral("\r\n"));
    if (!credito.liquidacao.isEmpty())
        m_peloCredito.insert(id, credito.liquidacao);
    return id;
}

QString NovoBoletoDados::valorComOsCreditos(const Dados &dados)
{
    // The list shows a credit the charge took split again where the charge would go
    // below zero without a line the clerk took out: the charge is written with its
    // credits whole as stored, and the domain gives back what it no longer uses.
    Currency valor = KxUteis::ToCurrency(dados.valor);
    ComandoPreparado guardada(QStringLiteral("SELECT ST_VALOR_COMP FROM COMPO_RECEBIMENTO WHERE ID_COMPOSICAO_COMP = ? "
                                             "AND ID_BOLETO_COMP = ? AND ST_VALOR_COMP < 0 AND ")
                                  + LinhasAguardando::condicaoTomada(),
                              m_conexao);
    for (const Linha &linha : dados.linhas) {
        if (!linha.diferenca || aguarda(linha) || linha.idComposicao.trimmed().isEmpty())
            continue;
        const ResultadoSql r = guardada.consultar(
            {ValorSql::inteiro(linha.idComposicao.trimmed().toLongLong()), ValorSql::inteiro(dados.idCobranca.toLongLong())});
        if (!r.vazio())
            valor += r.dinheiro(0, QStringLiteral("ST_VALOR_COMP")) - KxUteis::ToCurrency(linha.valor);
    }
    return KxUteis::CurrencyToText(valor);
}

void NovoBoletoDados::apagarLinhasRemovidas(const QString &id, const QList<Linha> &linhas)
{
    // the lines the online service knows stay whatever the clerk did
    QString removidas = QStringLiteral("ID_BOLETO_COMP=") + SqlTexto::literal(id)
                        + QStringLiteral(" AND ( (ST_SINCRO_COMP IS NULL) OR (ST_SINCRO_COMP='') )");
    QStringList guardadas;
    for (const Linha &linha : linhas)
        if (!linha.idComposicao.trimmed().isEmpty())
            guardadas << QString::number(linha.idComposicao.trimmed().toLongLong());
    if (!guardadas.isEmpty())
        removidas += QStringLiteral(" AND ID_COMPOSICAO_COMP NOT IN (") + guardadas.join(QLatin1Char(',')) + QLatin1Char(')');
    TKxBDados dados(m_conexao);
    // a settlement's difference taken out of the charge waits again for the next one
    dados.exe(QStringLiteral("UPDATE COMPO_RECEBIMENTO SET ID_BOLETO_COMP = NULL WHERE ") + removidas
              + QStringLiteral(" AND ") + LinhasAguardando::condicaoTomada());
    dados.exe(QStringLiteral("DELETE FROM COMPO_RECEBIMENTO WHERE ") + removidas);
}
