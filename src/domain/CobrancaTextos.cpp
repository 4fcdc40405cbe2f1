// Texts the charge class writes for people: the banks' rejection reasons, the
// second-copy address of a slip, the overdue statement of letters and default
// notices, and the placeholders of a letter text.

#include "CobrancaClass.h"

#include "Clock.h"
#include "Conversion.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "LinhasAguardando.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "RetornoPadrao.h"
#include "ServicoOnline.h"

#include <vector>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// A value put into a query string: the signs that would end the value, start
// another key or be read as a placeholder are percent-encoded; the rest goes as
// it is, as the web pages have always received it.
QString valorDeConsulta(const QString &valor)
{
    QString r;
    for (QChar c : valor) {
        if (QStringLiteral("%&#+? ").contains(c))
            r += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            r += c;
    }
    return r;
}

TEmpresa *empresaDaSessao()
{
    return globalInfo && globalInfo->empresa() ? globalInfo->empresa() : empresaGlobal;
}

// Money right-aligned in a column of the statement.
QString coluna(Currency valor, int largura)
{
    return KxUteis::PadText(KxUteis::CurrencyToText(valor), largura, false, QLatin1Char(' '));
}

} // namespace

void TCobranca::descricaoMotivoRejeicao(int codigo, QString &texto)
{
    if (codigo == 0) {
        texto.clear();
        return;
    }
    // The same reasons the return-file reader names, with the code set apart by
    // " - "; here reason 65 spaces its dash too.
    const char *motivo = RetornoPadrao::TextoMotivoRejeicao(codigo);
    if (!motivo)
        return;
    QString descricao = QString::fromUtf8(motivo);
    if (codigo == 65)
        descricao.replace(QStringLiteral("protestar-não"), QStringLiteral("protestar - não"));
    texto = QStringLiteral("%1 - ").arg(codigo, 2, 10, QLatin1Char('0')) + descricao;
}

void TCobranca::linkSegundaVia(const QString &chave, const QString &idSacado, QString &link, bool online,
                               const QString &idOnline, const QString &idCobranca)
{
    const QString site = Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link"));
    if (online) {
        const QString pagina = site.isEmpty() ? ServicoOnline::url(QStringLiteral("/boletoonline/visualizar_boletob.php"))
                                              : site;
        const QString md5b = KxUteis::UpperCaseLatin(KxUteis::Md5Hex(idOnline + QStringLiteral("QTRWUE"))).left(6);
        link = pagina + QStringLiteral("?v=1&key=") + KxUteis::UpperCaseLatin(chave) + QStringLiteral("&md5b=") + md5b
               + QStringLiteral("&id=") + idOnline;
        return;
    }

    // The company's own page takes the place of the service's page; the query
    // keys stay, for the page reads them.
    const QString pagina = site.isEmpty() ? ServicoOnline::url(QStringLiteral("/boleto.php")) : site;
    QString resultado = pagina + QStringLiteral("?c=%cpf%&f=%boleto%&i=%sacado%&p=%senha%");

    const TEmpresa *sessao = empresaDaSessao();
    const QString apelido = sessao ? sessao->apelidos.value(0).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'))
                                   : QString();
    TEmpresa empresa(conexao());
    const QString identificador = identificadorSacado(idSacado);
    // Each value is encoded before it goes in, so that none is taken for a later
    // placeholder.
    resultado = KxUteis::ReplaceAll(resultado, QStringLiteral("%cpf%"), valorDeConsulta(apelido));
    resultado = KxUteis::ReplaceAll(resultado, QStringLiteral("%boleto%"), valorDeConsulta(idCobranca));
    resultado = KxUteis::ReplaceAll(resultado, QStringLiteral("%sacado%"),
                                    valorDeConsulta(empresa.loginSacadoHP(idSacado, identificador)));
    resultado = KxUteis::ReplaceAll(resultado, QStringLiteral("%senha%"),
                                    valorDeConsulta(empresa.senhaSacadoHP(idSacado, identificador)));
    link = resultado;
}

QStringList TCobranca::extratoInadimplencia(int idSacado)
{
    const QString secao = QStringLiteral("inadiplencia");
    const bool pendentes = KxUteis::ToBool(Principal::lerIniGlobal(secao, QStringLiteral("Pendentes")));
    // A company that never opened the notice dialog gets the dialog's own line.
    QString modelo = Principal::lerIniGlobal(secao, QStringLiteral("Reg"));
    if (modelo.trimmed().isEmpty())
        modelo = LinhaExtratoPadrao;
    // A company that never set the margin gets none instead of no statement.
    const QString espacoTexto = Principal::lerIniGlobal(secao, QStringLiteral("ExtratoEspaco")).trimmed();
    const int espaco = espacoTexto.isEmpty() ? 0 : Conversion::toInt(espacoTexto);

    auto cabecalho = [](QString texto, const char *nome, const char *titulo, int largura) {
        return KxUteis::ReplaceAll(texto, QLatin1String(nome),
                                   KxUteis::PadText(QString::fromUtf8(titulo), largura, false, QLatin1Char(' ')));
    };
    QString extrato = modelo;
    extrato = cabecalho(extrato, "%id_cobranca%", "CÓDIGO", 6);
    extrato = cabecalho(extrato, "%vencimento%", "VENCIMENTO", 12);
    extrato = cabecalho(extrato, "%valor%", "ORIGINAL", 12);
    extrato = cabecalho(extrato, "%multa%", "MULTA", 8);
    extrato = cabecalho(extrato, "%juros%", "JUROS", 8);
    extrato = cabecalho(extrato, "%atualizacao%", "ATUALIZ.", 10);
    extrato = cabecalho(extrato, "%honorarios%", "HONOR", 8);
    extrato = cabecalho(extrato, "%valor_atualizado%", "TOTAL", 12);
    const QString regua(80, QLatin1Char('-'));
    extrato += Crlf + regua;

    struct Linha
    {
        int id;
        QDate vencimento;
        Currency valor;
    };
    if (!listarCobrancasSacado(idSacado, pendentes ? 1 : 2))
        throw ErroDados(QStringLiteral("Erro ao listar as cobranças do cliente."));
    std::vector<Linha> linhas;
    for (; !Eof(); Next())
        linhas.push_back({AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")),
                          AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date(),
                          AsCurrency(QStringLiteral("VL_EMITIDO_RECB"))});

    const QString margem = KxUteis::FixedField(QString(), espaco, false, QLatin1Char(' '));
    const QString modeloLinha = KxUteis::LowerCaseLatin(modelo);
    const QDateTime hoje(Clock::today(), QTime(0, 0));
    Currency total;
    QStringList vencimentos;
    QStringList ids;
    for (const Linha &l : linhas) {
        const QStringList encargos = calcularEncargos(l.id, hoje);
        auto encargo = [&](const char *nome) {
            return KxUteis::ToCurrency(Principal::valorDaLista(QLatin1String(nome), encargos));
        };
        const Currency multa = encargo("Multa");
        const Currency juros = encargo("Juros");
        const Currency atualizacao = encargo("Atualizacao");
        const Currency honorarios = encargo("Honorarios");
        // The discount is neither shown nor counted.
        const Currency atualizado = l.valor + multa + juros + honorarios + atualizacao;

        QString linha = margem + modeloLinha;
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%id_cobranca%"),
                                    KxUteis::PadText(QString::number(l.id), 6, false, QLatin1Char(' ')));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%vencimento%"),
                                    KxUteis::PadText(l.vencimento.toString(QStringLiteral("dd/MM/yy")), 12, false,
                                                     QLatin1Char(' ')));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%valor%"),
                                    KxUteis::FixedField(KxUteis::CurrencyToText(l.valor), 12, false, QLatin1Char(' ')));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%multa%"), coluna(multa, 8));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%juros%"), coluna(juros, 8));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%atualizacao%"), coluna(atualizacao, 10));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%honorarios%"), coluna(honorarios, 8));
        linha = KxUteis::ReplaceAll(linha, QStringLiteral("%valor_atualizado%"),
                                    KxUteis::FixedField(KxUteis::CurrencyToText(atualizado), 12, false,
                                                        QLatin1Char(' ')));
        extrato += Crlf + linha;
        total += atualizado;
        ids << QString::number(l.id);
        vencimentos << l.vencimento.toString(QStringLiteral("dd\\MM\\yyyy"));
    }

    const QString totalTexto = KxUteis::CurrencyToText(total);
    extrato += Crlf + regua + Crlf + KxUteis::PadText(QStringLiteral("Total inadimplente"), 50, true, QLatin1Char(' '))
               + KxUteis::PadText(totalTexto, 30, false, QLatin1Char(' '));
    // What a settlement left for the next charge, each saying where it comes from
    const QList<LinhasAguardando::Linha> aguardando = LinhasAguardando::doSacado(conexao(), idSacado);
    if (!aguardando.isEmpty()) {
        extrato += Crlf + Crlf + QStringLiteral("Diferenças de pagamento para a próxima cobrança");
        for (const LinhasAguardando::Linha &l : aguardando) {
            const QString origem = l.complemento.trimmed().isEmpty() ? l.descricao : l.complemento.trimmed();
            extrato += Crlf + KxUteis::PadText(origem, 66, true, QLatin1Char(' '))
                       + KxUteis::PadText(KxUteis::CurrencyToText(l.valor), 14, false, QLatin1Char(' '));
        }
    }

    return {
        QStringLiteral("vencimento=") + KxUteis::EscapeTokens(vencimentos.join(QStringLiteral(", "))),
        QStringLiteral("pendencia=") + KxUteis::EscapeTokens(totalTexto),
        QStringLiteral("cobranca=") + KxUteis::EscapeTokens(ids.join(QStringLiteral(", "))),
        QStringLiteral("extrato.total=") + KxUteis::EscapeTokens(totalTexto),
        QStringLiteral("extrato=") + KxUteis::EscapeTokens(extrato),
    };
}

QStringList TCobranca::extrairVariaveis(const QString &texto)
{
    QStringList nomes;
    QString resto = texto;
    for (;;) {
        const qsizetype abre = resto.indexOf(QLatin1Char('%'));
        if (abre < 0)
            break;
        resto = resto.mid(abre + 1);
        const qsizetype fecha = resto.indexOf(QLatin1Char('%'));
        if (fecha < 0)
            break;
        nomes << resto.left(fecha);
        resto = resto.mid(fecha + 1);
    }
    return nomes;
}
