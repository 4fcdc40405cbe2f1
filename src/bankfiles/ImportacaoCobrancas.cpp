#include "ImportacaoCobrancas.h"

#include "Clock.h"
#include "CobrancaClass.h"
#include "Conversion.h"
#include "Dialogs.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "ServicosJanelaPrincipal.h"
#include "TextoImportado.h"
#include "TransacaoDados.h"

using namespace ColunaImportacao;

namespace {

void resultado(TLinhaImportacaoCobranca &linha, int codigo, const QString &texto)
{
    linha.celulas[CodigoStatus] = QString::number(codigo);
    linha.celulas[Status] = texto;
}

QString nomeCampo(int coluna)
{
    switch (coluna) {
    case Cliente: return QStringLiteral("Cod. Cliente");
    case Vencimento: return QStringLiteral("Vencimento");
    case Valor: return QStringLiteral("Valor");
    case Complemento: return QStringLiteral("Complemento");
    case NossoNumero: return QStringLiteral("Nosso número");
    case Juros: return QStringLiteral("Juros (%)");
    case Multa: return QStringLiteral("Multa (%)");
    case Produto: return QStringLiteral("ID Produto");
    case Recebimento: return QStringLiteral("Recebimento");
    default: return QString();
    }
}

// "why. Linha N, campo F: "value"." with a long value cut short.
QString recusa(const TLinhaImportacaoCobranca &linha, const QString &porque, int coluna)
{
    QString valor = linha.celula(coluna).trimmed();
    if (valor.size() > 40)
        valor = valor.left(40) + QStringLiteral("...");
    valor = KxUteis::ReplaceQuotes(valor); // shown, not stored
    for (QChar &c : valor)
        if (c.unicode() < 0x20)
            c = QLatin1Char('?');
    return porque + QStringLiteral(" Linha %1, campo %2: \"%3\".").arg(linha.numeroLinha).arg(nomeCampo(coluna), valor);
}

// The longest text each text column keeps.
int tamanhoMaximo(int coluna)
{
    switch (coluna) {
    case Cliente: return 64;       // the customer's code (ST_SINCRO_SAC)
    case Complemento: return 200;  // ST_COMPLEMENTO_COMP
    case NossoNumero: return 60;   // ST_NOSSONUMERO_RECB
    default: return 0;
    }
}

// Empty when every cell of the row can be read as its column expects; else the
// refusal of the first that cannot.
QString conferir(const TLinhaImportacaoCobranca &linha)
{
    for (int coluna : {Cliente, Vencimento, Valor, Complemento, NossoNumero, Juros, Multa, Produto, Recebimento}) {
        const QString texto = linha.celula(coluna).trimmed();
        const QString caractere = TextoImportado::caractereRecusado(texto);
        if (!caractere.isEmpty())
            return recusa(linha, QStringLiteral("O texto tem %1, que o banco de dados não aceita.").arg(caractere), coluna);
        const int maximo = tamanhoMaximo(coluna);
        if (maximo > 0 && texto.size() > maximo)
            return recusa(linha, QStringLiteral("O texto tem %1 caracteres; o máximo é %2.").arg(texto.size()).arg(maximo),
                          coluna);
    }
    const QString valor = linha.celula(Valor).trimmed();
    const std::optional<Currency> quantia = TextoImportado::valor(valor);
    if (!quantia)
        return recusa(linha, QStringLiteral("Valor inválido: escreva como 1.234,56."), Valor);
    if (*quantia <= Currency())
        return recusa(linha, QStringLiteral("O valor deve ser maior que zero."), Valor);
    for (int coluna : {Juros, Multa}) {
        const QString taxa = linha.celula(coluna).trimmed();
        if (taxa.isEmpty())
            continue;
        const std::optional<Currency> percentual = TextoImportado::valor(taxa);
        if (!percentual)
            return recusa(linha, QStringLiteral("Taxa inválida: escreva como 2,5."), coluna);
        // a rate over the whole charge is a typing slip, never a rate: 999 % would bill ten times the debt
        if (*percentual > Currency::fromUnits(100))
            return recusa(linha, QStringLiteral("Taxa inválida: no máximo 100%."), coluna);
    }
    const QString produto = linha.celula(Produto).trimmed();
    if (!produto.isEmpty() && !TextoImportado::inteiro(produto))
        return recusa(linha, QStringLiteral("ID do produto inválido."), Produto);
    const QString recebimento = linha.celula(Recebimento).trimmed();
    if (!recebimento.isEmpty() && !TextoImportado::data(recebimento))
        return recusa(linha, QStringLiteral("Data de recebimento inválida."), Recebimento);
    return QString();
}

} // namespace

QString TResultadoImportacaoCobrancas::mensagem() const
{
    return QString::number(sucessos) + QStringLiteral(" cobranças importadas com sucesso e ") + QString::number(falhas)
           + QStringLiteral(" não foram possivel importar.");
}

QList<int> TImportacaoCobrancas::colunasCabecalho(const QString &cabecalho, const QString &delimitador)
{
    static const std::pair<const char *, const char *> palavras[] = {
        {"CLIENTE", "1"}, {"VENCIMENTO", "2"}, {"VALOR", "3"},  {"COMPLEMENTO", "4"}, {"NOSSONUMERO", "5"},
        {"JUROS", "6"},   {"MULTA", "7"},      {"PRODUTO", "10"}, {"RECEBIMENTO", "11"},
    };
    QString texto = KxUteis::UpperCaseLatin(cabecalho);
    for (const auto &[palavra, numero] : palavras)
        texto.replace(QLatin1String(palavra), QLatin1String(numero));
    QList<int> colunas;
    for (const QString &item : KxUteis::SplitText(texto, delimitador)) {
        const QString t = item.trimmed();
        colunas << (t.isEmpty() ? -1 : KxUteis::ToInt(t));
    }
    return colunas;
}

QList<TLinhaImportacaoCobranca> TImportacaoCobrancas::carregar(const QStringList &linhas, const QString &delimitador)
{
    QList<TLinhaImportacaoCobranca> linhasLidas;
    if (linhas.isEmpty())
        return linhasLidas;
    const QList<int> colunas = colunasCabecalho(linhas.first(), delimitador);
    Principal::progresso().definirTotal(linhas.size() - 1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        TLinhaImportacaoCobranca linha;
        linha.numeroLinha = int(i + 1);
        const QStringList campos = KxUteis::SplitText(linhas.at(i), delimitador);
        for (qsizetype j = 0; j < campos.size() && j < colunas.size(); ++j) {
            const int coluna = colunas.at(j);
            if (coluna < 0)
                continue; // skipped, or a number that names no column
            if (coluna == Desconhecidas)
                linha.celulas[Desconhecidas] += campos.at(j).trimmed();
            else if (coluna < Total)
                linha.celulas[coluna] += QLatin1Char(' ') + campos.at(j).trimmed();
        }
        linhasLidas << linha;
        Principal::atualizarProgresso(i);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    return linhasLidas;
}

TResultadoImportacaoCobrancas TImportacaoCobrancas::processar(QList<TLinhaImportacaoCobranca> &linhas,
                                                              const TContaImportacao &conta, const QString &status,
                                                              const QString &produtoPadrao, const QStringList &produtos,
                                                              TServicosJanelaPrincipal &principal,
                                                              TDadosSeguranca *usuario)
{
    TResultadoImportacaoCobrancas r;
    TCobranca cobrancas;
    // each charge's line goes in before a range account's number is taken
    cobrancas.adiarNumeracao(true);
    Principal::progresso().definirTotal(linhas.size() - 1);
    int feitas = 0;
    for (TLinhaImportacaoCobranca &linha : linhas) {
        if (!linha.marcada)
            continue;
        const QString codigo = linha.celula(Cliente);
        if (codigo.trimmed().isEmpty()) {
            resultado(linha, 2, QStringLiteral("Cobrança sem cod. de cliente."));
            ++r.falhas;
            continue;
        }
        // Nothing of a row is looked up or written before all of it can be read.
        const QString invalido = conferir(linha);
        if (!invalido.isEmpty()) {
            resultado(linha, 2, invalido);
            Principal::registrarLog(QStringLiteral("Erro ao importar cobrança: ") + invalido);
            ++r.falhas;
            continue;
        }
        QString idSacado;
        if (!principal.buscarSacadoPorCodigo(codigo, idSacado)) {
            resultado(linha, 2, QStringLiteral("Cliente não encontrado."));
            Dialogs::error(codigo + QStringLiteral("Codigo de Cliente Não Encontrado"));
            Principal::registrarLog(QStringLiteral("Erro ao importar cobrança: Cliente não encontrado."));
            ++r.falhas;
            continue;
        }
        // Found: a second run does not create the charge again.
        linha.marcada = false;
        const std::optional<QDate> vencimento = TextoImportado::data(linha.celula(Vencimento).trimmed());
        if (!vencimento) {
            resultado(linha, 2, recusa(linha, QStringLiteral("Data de vencimento inválida."), Vencimento));
            ++r.falhas;
            continue;
        }
        const Currency valor = *TextoImportado::valor(linha.celula(Valor).trimmed());
        QString produto = linha.celula(Produto).trimmed();
        if (TextoImportado::inteiro(produto).value_or(0) < 1) {
            if (produtoPadrao.isEmpty()) {
                Dialogs::error(QStringLiteral("Informe o produto/serviço para o boleto"));
                Principal::atualizarProgresso(0);
                r.interrompido = r.faltaProduto = true;
                return r;
            }
            produto = produtoPadrao;
        }
        if (!produtos.contains(produto)) {
            resultado(linha, 2, QStringLiteral("ID do produto não cadastrado."));
            ++r.falhas;
            continue;
        }

        // A number from the file is kept without the blank the loading put before it,
        // or a return file could never find the charge again.
        const QString nossoNumero = linha.celula(NossoNumero).trimmed();
        TKxParams params = cobrancas.gerarBoletoGp(usuario);
        params.SetParam(QStringLiteral("IdSacado"), idSacado);
        params.SetParam(QStringLiteral("flStatus"), status);
        params.SetParam(QStringLiteral("idFormaPagamento"), QStringLiteral("0"));
        params.SetParam(QStringLiteral("vlTxmulta"), linha.celula(Multa).trimmed());
        params.SetParam(QStringLiteral("vlTxjuros"), linha.celula(Juros).trimmed());
        params.SetParam(QStringLiteral("valor"), KxUteis::CurrencyToText(valor));
        params.SetParam(QStringLiteral("dtVencimento"), vencimento->toString(QStringLiteral("dd/MM/yyyy")));
        params.SetParam(QStringLiteral("banco"), conta.banco);
        params.SetParam(QStringLiteral("agenciaBanco"), conta.agencia);
        params.SetParam(QStringLiteral("contabanco"), conta.conta);
        params.SetParam(QStringLiteral("idContaBanco"), conta.id);
        params.SetParam(QStringLiteral("nossoNumero"), nossoNumero);
        params.SetParam(QStringLiteral("nossoNumeroFixo"), nossoNumero.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        params.SetParam(QStringLiteral("flImportacao"), QStringLiteral("1"));
        if (status == QLatin1String("1")) {
            params.SetParam(QStringLiteral("IS_LIQUIDADA"), QStringLiteral("1"));
            const QString recebimento = linha.celula(Recebimento).trimmed();
            params.SetParam(QStringLiteral("dtRecebimento"), recebimento.isEmpty()
                                                                 ? Clock::today().toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : recebimento);
        }
        // The charge and its composition line stand or fall together.
        QString erro;
        QString idCobranca;
        bool semComposicao = false;
        bool incerta = false;
        try {
            // clerks issuing on one account take its next number in turn
            TransacaoDados transacao(nullptr, TransacaoDados::Tipo::Fila);
            erro = Principal::valorDaLista(QStringLiteral("msg_erro"), cobrancas.gerarBoleto(params.CheckParams()));
            if (erro.trimmed().isEmpty()) {
                idCobranca = cobrancas.idEmitido();
                try {
                    cobrancas.gravarComposicao(KxUteis::CurrencyToText(valor), idCobranca, idSacado, QString(),
                                               conta.banco, conta.agencia, conta.conta, produto, conta.id, *vencimento,
                                               0, linha.celula(Complemento).trimmed(), false);
                } catch (const KxError &) {
                    semComposicao = true;
                }
                if (!semComposicao)
                    erro = Principal::valorDaLista(QStringLiteral("msg_erro"), cobrancas.numerarEmitida());
                if (!semComposicao && erro.trimmed().isEmpty()) {
                    try {
                        transacao.commitVerificando([&] { return TCobranca::gravada(nullptr, idCobranca.toLongLong()); });
                    } catch (const KxError &e) {
                        // the answer to the commit was lost and the server cannot be asked
                        if (ErrosServidor::falhaDe(e) == FalhaServidor::ResultadoIncerto)
                            incerta = true;
                        else
                            semComposicao = true;
                    }
                }
            }
        } catch (const KxError &e) {
            erro = e.message();
        }
        // The run stops at this row: its outcome, and what this run did import.
        const auto interromper = [&](const QString &texto, const QString &quais) {
            resultado(linha, 2, texto);
            Dialogs::warning(texto + QStringLiteral("\r\nImportação interrompida na linha %1: %2 não foram importadas. ")
                                         .arg(linha.numeroLinha)
                                         .arg(quais)
                             + r.mensagem());
            Principal::atualizarProgresso(0);
            r.interrompido = true;
            return r;
        };
        if (!erro.trimmed().isEmpty()) {
            // Refused before the commit, the row wrote nothing: it stays checked for the
            // next run.
            linha.marcada = true;
            return interromper(erro, QStringLiteral("ela e as linhas marcadas seguintes"));
        }
        if (incerta) {
            // Neither imported nor not: the row is left unchecked, so that running the
            // import again cannot bill it twice, and the run stops with the server gone.
            return interromper(QStringLiteral("A conexão com o banco de dados foi perdida ao gravar esta cobrança, e "
                                              "não é possível saber se ela foi gravada: confira a lista de cobranças "
                                              "antes de importar esta linha de novo."),
                               QStringLiteral("as linhas marcadas seguintes"));
        }
        if (semComposicao) {
            resultado(linha, 2, QStringLiteral("Não foi possível gravar a composição; a cobrança não foi inserida. Linha %1.")
                                    .arg(linha.numeroLinha));
            ++r.falhas;
            continue;
        }
        resultado(linha, 1, QStringLiteral("Cobrança Inserida com Sucesso."));
        Principal::registrarLog(QStringLiteral("Cobrança importada: #") + idCobranca + QStringLiteral(" NOSSO NÚMERO: ")
                                + linha.celula(NossoNumero));
        ++r.sucessos;
        Principal::atualizarProgresso(++feitas);
        Principal::desenharProgresso();
    }
    Principal::atualizarProgresso(0);
    return r;
}
