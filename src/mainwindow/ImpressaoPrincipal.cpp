// The main window's slip printing: the print session of the document library, one
// slip per charge with every variable the layouts use, the write-back of the nosso
// número and of the print counter, and the printing of the checked charges.

#include "ImpressaoPrincipal.h"

#include "Carregando.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "EncargosNoBanco.h"
#include "Errors.h"
#include "KxUteis.h"
#include "LiquidacaoPeloCredito.h"
#include "ModeloCobrancas.h"
#include "ModeloTextoClass.h"
#include "Paths.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "Win1252.h"
#include "kxxml.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <utility>

namespace {

// Line break used in every text handed to the dialogs and to the slip variables.
const QString CRLF = QStringLiteral("\r\n");
// The due date a slip carries when the user asked not to print it.
const QString DataSemVencimento = QStringLiteral("07/10/1997");

// Money text with the currency prefix, used only in the interest and fine message.
QString dinheiro(Currency valor)
{
    return QStringLiteral("R$ ") + KxUteis::CurrencyToText(valor);
}

// Delphi's %g: up to 15 significant digits, decimal comma.
QString geral(double valor)
{
    // Example: a 1% monthly rate split over 30 days prints as 0,0333333333333333.
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Turns a rate typed as text into a Currency; jurosMulta then converts it on to double.
Currency taxaDe(const QString &texto)
{
    return KxUteis::ToCurrency(texto);
}

// "1234-5" -> {"1234", "5"}; without "-" the digit is empty.
QPair<QString, QString> separar(const QString &texto)
{
    // Splits at the first dash only, so "12-3-4" gives {"12", "3-4"}.
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return {texto, QString()};
    return {texto.left(traco), texto.mid(traco + 1)};
}

QString aspas(const QString &texto)
{
    // Quotes a value for SQL text by doubling each single quote, so a'b becomes 'a''b'.
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

bool lerBool(const QString &secao, const QString &chave)
{
    // Reads a flag from the global settings by section and key.
    return KxUteis::ToBool(Principal::lerIniGlobal(secao, chave));
}

} // namespace

namespace ImpressaoPrincipal {

// Reshapes the nosso número returned by the slip library into the form stored per bank code. For
// 399 outside carteira csb, the last 3 characters are cut. For 756, the last 2 are cut. For 356
// with carteira 20, it is fitted to a 15-character field filled with '0'. For 041, the part before
// the first dash is kept or, without a dash, only its digits. Every other bank keeps it unchanged,
// so "12345678" under 399 with carteira 1 gives "12345".
QString ajustarNossoNumero(const QString &nossoNumero, const QString &banco, const QString &carteira)
{
    const QString b = banco.trimmed();
    if (b == QLatin1String("399") && carteira.trimmed().compare(QLatin1String("csb"), Qt::CaseInsensitive) != 0)
        return nossoNumero.left(qMax<qsizetype>(0, nossoNumero.size() - 3));
    if (b == QLatin1String("756"))
        return nossoNumero.left(qMax<qsizetype>(0, nossoNumero.size() - 2));
    if (b == QLatin1String("356") && carteira.trimmed() == QLatin1String("20"))
        return KxUteis::FixedField(nossoNumero, 15, false, QLatin1Char('0'));
    if (b == QLatin1String("041")) {
        const qsizetype traco = nossoNumero.indexOf(QLatin1Char('-'));
        return traco >= 0 ? nossoNumero.left(traco) : KxUteis::OnlyDigits(nossoNumero);
    }
    return nossoNumero;
}

// Computes the fine and the interest on valor from percentage rates given as text, and the message
// that goes into the slip instructions.
JurosMulta jurosMulta(Currency valor, const QString &taxaJuros, const QString &taxaMulta, int proRata,
                      bool semMensagem)
{
    JurosMulta r;
    const double juros = taxaDe(taxaJuros).toDouble();
    const double multa = taxaDe(taxaMulta).toDouble();
    // The fine is a percentage of the value: 200.00 at 2 gives 4.00.
    r.multa = Currency::fromDouble(valor.toLongDouble() * multa / 100);
    // proRata 1 spreads the monthly rate over 30 days (200.00 at 3 gives 0.20 a day), and 0
    // applies it whole. Any other value leaves juros at zero, so the message then shows only the
    // fine.
    if (proRata == 1)
        r.juros = Currency::fromDouble(valor.toLongDouble() * (juros / 30) / 100);
    else if (proRata == 0)
        r.juros = Currency::fromDouble(valor.toLongDouble() * juros / 100);
    // With semMensagem the amounts come back with an empty message.
    if (semMensagem)
        return r;
    const bool temMulta = r.multa != Currency(), temJuros = r.juros != Currency();
    const QString textoMulta = QStringLiteral("Multa(%1%)= %2.").arg(geral(multa), dinheiro(r.multa));
    QString textoJuros;
    if (proRata == 1)
        textoJuros = QStringLiteral("Juros(%1% a.d.)= %2/dia.").arg(geral(juros / 30), dinheiro(r.juros));
    else
        textoJuros = QStringLiteral("Juros(%1%)= %2/mês.").arg(geral(juros), dinheiro(r.juros));
    // A zero amount leaves its part out of the message; with both zero the message stays empty.
    if (temMulta && temJuros)
        r.mensagem = textoMulta + QStringLiteral("  ") + textoJuros;
    else if (temJuros)
        r.mensagem = textoJuros;
    else if (temMulta)
        r.mensagem = textoMulta;
    return r;
}

// Builds the composition text of one charge from the grouped composition query. It returns an
// empty string after warning the user when the query reports an error, and also when the query has
// no rows. resumido gives the short form with inline lines.
QString textoComposicao(const QString &idCobranca, bool resumido)
{
    TCobranca cobranca;
    TKxParams params = cobranca.listarComposicaoAgrupadaGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ID_BOLETO_COMP"), idCobranca);
    const QString erro =
        Principal::valorDaLista(QStringLiteral("msg_erro"), cobranca.listarComposicaoAgrupada(params)).trimmed();
    if (!erro.isEmpty()) {
        Dialogs::warning(erro);
        return QString();
    }
    // The full form starts with a rule of 66 underscores and a title followed by a blank line.
    QString texto = resumido ? QStringLiteral("Composição da cobrança: ")
                             : QString(66, QLatin1Char('_')) + CRLF + QStringLiteral("Composição da cobrança") + CRLF + CRLF;
    int linhas = 0;
    for (cobranca.First(); !cobranca.Eof(); cobranca.Next()) {
        ++linhas;
        // SOMA counts the grouped entries; 2 or more print with a prefix, as in "3x Taxa".
        const int n = cobranca.AsInteger(QStringLiteral("SOMA"));
        const QString descricao = cobranca.AsString(QStringLiteral("ST_DESCRICAO_COMP"));
        const QString complemento = cobranca.AsString(QStringLiteral("ST_COMPLEMENTO_COMP"));
        const QString valor = KxUteis::CurrencyToText(KxUteis::ToCurrency(cobranca.AsString(QStringLiteral("ST_VALOR_COMP"))));
        // In the short form, a single entry is written as description, complement and value on one
        // line, without padding.
        if (n < 2 && resumido) {
            texto += descricao + (complemento.isEmpty() ? QString() : QStringLiteral(" ") + complemento)
                     + QStringLiteral(": ") + valor + CRLF;
            continue;
        }
        const QString nome = (n >= 2 ? QString::number(n) + QStringLiteral("x ") : QString()) + descricao
                             + QLatin1Char(' ') + complemento;
        // A complement that does not fit beside the description (where a difference
        // comes from) goes on the line below, whole.
        const bool abaixo = nome.size() > 50 && !complemento.trimmed().isEmpty();
        // Cutting complemento.size() characters from the end removes just the complement appended
        // last, leaving the count, description and separating space. The name is fitted to 50
        // columns and the value to 14.
        texto += KxUteis::PadText(abaixo ? nome.left(nome.size() - complemento.size()) : nome, 50, true,
                                  QLatin1Char(' '))
                 + QStringLiteral("  ") + KxUteis::PadText(valor, 14, false, QLatin1Char(' ')) + CRLF;
        if (abaixo)
            texto += QStringLiteral("  ") + complemento.trimmed() + CRLF;
    }
    // No rows means no text at all, not even the header.
    return linhas == 0 ? QString() : texto;
}

// Lists the payer's open charges as of today for the pending-debt alert on the slip. It returns
// true only when mostrar is set and the open total is above zero, with texto holding the list.
// Otherwise texto gets the congratulations message when parabens is set and nothing is owed, and
// stays empty in every other case.
bool textoPendencias(int idCobranca, int idSacado, bool mostrar, bool parabens, QString &texto)
{
    texto.clear();
    if (!mostrar && !parabens)
        return false;
    TCobranca cobranca;
    TKxParams params = cobranca.listarCobrancasPendentesGp(usuarioGlobal);
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), QString::number(idSacado));
    params.SetParam(QStringLiteral("ID_RECEBIMENTO_RECB"), QString::number(idCobranca));
    params.SetParam(QStringLiteral("DATA"), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), cobranca.listarCobrancasPendentes(params));
    if (!erro.isEmpty()) {
        Dialogs::error(erro);
        return false;
    }
    int linhas = 0;
    Currency total, resto;
    QString corpo;
    for (cobranca.First(); !cobranca.Eof(); cobranca.Next()) {
        ++linhas;
        const Currency valor = KxUteis::ToCurrency(cobranca.AsString(QStringLiteral("VL_EMITIDO_RECB")));
        total = total + valor;
        // Only the first 12 charges are listed by month and value, and the rest are summed into
        // one "+N" line. For example, 15 charges give 12 lines plus "+3" with the sum of the last
        // three.
        if (linhas <= 12) {
            const QDate venc = cobranca.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date();
            corpo += QStringLiteral("  ") + KxUteis::MonthName(venc.month(), true) + QLatin1Char('/')
                     + venc.toString(QStringLiteral("yy"))
                     + KxUteis::PadText(KxUteis::CurrencyToText(valor), 9, false, QLatin1Char(' ')) + CRLF;
        } else {
            resto = resto + valor;
        }
    }
    if (linhas > 12)
        corpo += QStringLiteral("  +") + KxUteis::PadText(QString::number(linhas - 12), 6, true, QLatin1Char(' '))
                 + KxUteis::PadText(KxUteis::CurrencyToText(resto), 9, false, QLatin1Char(' ')) + CRLF;
    // A singular or plural heading carries today's date, followed by the list, a dashed rule and
    // the total.
    if (mostrar && total > Currency()) {
        texto = (linhas == 1 ? QStringLiteral("Cobrança em aberto. Valores não atualizados (")
                             : QStringLiteral("Cobranças em aberto. Valores não atualizados ("))
                + Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')') + CRLF + corpo
                + QStringLiteral("  ") + QString(15, QLatin1Char('-')) + CRLF
                + KxUteis::PadText(QStringLiteral("Total"), 7, false, QLatin1Char(' '))
                + KxUteis::PadText(KxUteis::CurrencyToText(total), 10, false, QLatin1Char(' '));
        return true;
    }
    // This is also reached when mostrar is set but nothing is owed; a negative total leaves texto
    // empty.
    if (parabens && total == Currency())
        texto = QStringLiteral("   *** Parabéns ***\r\nNão existe nenhuma pendência.");
    return false;
}

// Shows all charges found no longer open in one warning; an empty list shows nothing.
void avisarNaoImpressas(const QStringList &linhas)
{
    if (!linhas.isEmpty())
        Dialogs::warning(QStringLiteral("Não foram impressas, pois as cobranças não estão mais em aberto:") + CRLF
                         + linhas.join(CRLF));
}

} // namespace ImpressaoPrincipal

// ---------------------------------------------------------------- the print session

void TFormPrincipal::abrirDocumentoBoletos(int modelo)
{
    // Starts a new document in the slip library for layout modelo. It uses the logo named after
    // the selected company's CNPJ in the program folder, or logo.png when no company is selected
    // or that file does not exist. It then sets the globals that every slip in the session shares.
    const int empresa = empresaSelecionada();
    QString logo = QDir(Paths::programDir()).filePath(cnpjsEmpresas.value(empresa) + QStringLiteral(".png"));
    if (empresa < 0 || !QFile::exists(logo))
        logo = QDir(Paths::programDir()).filePath(QStringLiteral("logo.png"));
    kxxml::Nova(modelo, opcoesImpressao.opcaoPostagem, logo);
    // The advertisement image is added only when a path is set and the file exists.
    if (!opcoesImpressao.imagemCorpo.isEmpty() && QFile::exists(opcoesImpressao.imagemCorpo))
        kxxml::SetPngVar(QStringLiteral("anuncio"), opcoesImpressao.imagemCorpo);
    kxxml::SetGlobalVar(QStringLiteral("entrega"), Principal::lerIniGlobal(QStringLiteral("Impressão"),
                                                                           QStringLiteral("endereçopostagem")));
    kxxml::SetGlobalVar(QStringLiteral("SOFTWARE"), QStringLiteral("ReDararorara"));
    kxxml::SetGlobalVar(QStringLiteral("parse"), QStringLiteral("texto,"));
    kxxml::SetGlobalVar(QStringLiteral("texto"), opcoesImpressao.textoCorpo);
}

// Writes the slip of one charge to a PDF file without any dialog. It returns true only when the
// slip was added and the file exists afterwards.
bool TFormPrincipal::gravarBoletoPdf(const QString &idCobranca, const QString &arquivo)
{
    // Layouts of one slip a sheet; carnets, labels and statements only give model A.
    static const QList<int> folhas{19, 21, 22, 24, 25, 26, 28};
    // A layout outside folhas falls back to 19.
    const int modelo = folhas.contains(opcoesImpressao.modeloImpressao) ? opcoesImpressao.modeloImpressao : 19;
    // A non-silent session makes adicionarBoleto check the status and the bank's number and count
    // the print; clearing the path also means no XML is exported.
    m_impressaoSilenciosa = false;
    m_arquivoXmlSessao.clear();
    abrirDocumentoBoletos(modelo);
    kxxml::SetGlobalVar(QStringLiteral("saida"), QStringLiteral("pdf"));
    kxxml::SetGlobalVar(QStringLiteral("arquivopdf"), arquivo);
    kxxml::SetGlobalVar(QStringLiteral("numeroboletos"), QStringLiteral("1"));
    // Whoever asked for the file tells the clerk why it did not come out.
    m_semNumeroDoBanco.clear();
    // The guard empties the list on every return, including the exception path.
    const auto esquecer = qScopeGuard([this] { m_semNumeroDoBanco.clear(); });
    try {
        // a payable slip only of a charge open as stored now
        QString semBoleto;
        // The reason left in semBoleto is not used here; any refusal closes the document with Fim
        // and reports failure.
        if (!adicionarBoleto(idCobranca, &semBoleto)) {
            kxxml::Fim();
            return false;
        }
        kxxml::Visualizar();
    } catch (const KxError &) {
        kxxml::Fim();
        return false;
    }
    // Success is judged by the file on disk after Visualizar.
    return QFile::exists(arquivo);
}

// Opens a print session. When semDialogo is set, the session is silent, uses layout 3 and exports
// nothing; otherwise it opens only once the layout dialog returns 1. The per-session counters and
// the bank-number list are reset before the document opens.
bool TFormPrincipal::iniciarImpressao(bool semDialogo)
{
    bool confirmado = true;
    if (semDialogo)
        opcoesImpressao.modeloImpressao = 3;
    else
        confirmado = abrirJanela(QStringLiteral("TFormSelTipoImpressao")) == 1;
    m_impressaoSilenciosa = semDialogo;
    m_semNumeroDoBanco.clear();
    m_boletosNaSessao = 0;
    // The export belongs to the print the dialog confirmed, and to that one only:
    // the option is taken over by this session and cleared.
    m_arquivoXmlSessao = confirmado && !semDialogo && opcoesImpressao.exportarXml ? opcoesImpressao.arquivoXml : QString();
    opcoesImpressao.exportarXml = false;

    // The document opens even when the dialog was cancelled, and is closed right away by Fim
    // below.
    abrirDocumentoBoletos(opcoesImpressao.modeloImpressao);
    // A cancelled dialog leaves no session behind.
    if (!confirmado)
        kxxml::Fim();
    return confirmado;
}

// Returns the settlement text in lower case plus a no-slip note when the charge was settled by the
// customer's credit, and an empty string otherwise.
QString TFormPrincipal::semBoletoPeloCredito(const QString &idCobranca)
{
    const qint64 id = idCobranca.trimmed().toLongLong();
    if (!LiquidacaoPeloCredito::liquidada(nullptr, id))
        return {};
    return LiquidacaoPeloCredito::texto(nullptr, id).toLower() + QStringLiteral(": não há boleto a pagar");
}

// Loads one charge, decides whether it may get a slip, sets every layout variable, adds the slip
// to the open document and writes the number back. It returns false when no slip is added, and
// semBoleto, when given, receives the reason. imprimirCobrancas counts a false return as refused
// when the reason is empty and m_semNumeroDoBanco did not grow.
bool TFormPrincipal::adicionarBoleto(const QString &idCobranca, QString *semBoleto, bool quitadaTambem)
{
    TCobranca cobranca;
    TModeloTexto modelos;
    cobranca.AddFilter(QStringLiteral("RECEBIMENTO.ID_RECEBIMENTO_RECB = ") + idCobranca);
    if (!cobranca.listarCobrancasEmpresa(idsEmpresas.value(empresaSelecionada(), QStringLiteral("1")), false, false))
        return true;
    cobranca.First();
    // A charge outside the company's list yields no slip. With semBoleto given, the charge's own
    // reason is looked up, and the return is true only when there is none.
    if (cobranca.Eof()) {
        if (semBoleto) {
            *semBoleto = TCobranca::semBoleto(nullptr, KxUteis::ToInt(idCobranca));
            return semBoleto->isEmpty();
        }
        return true;
    }
    auto col = [&cobranca](const char *nome) { return cobranca.AsString(QLatin1String(nome)); };
    // settled by the customer's credit: there is nothing to pay
    if (const QString motivo = semBoletoPeloCredito(idCobranca); !motivo.isEmpty()) {
        if (semBoleto)
            *semBoleto = motivo;
        return false;
    }
    {
        const int status = cobranca.AsInteger(QStringLiteral("FL_STATUS_RECB"));
        // a silent session outputs nothing: it only renumbers
        const bool semDivida = (status == 2 || status == 4) && !m_impressaoSilenciosa;
        // Status 2 or 4 always stops a non-silent session. With semBoleto given, every status is
        // checked except 1 when quitadaTambem is set. The charge is refused only when
        // situacaoSemBoleto gives a reason, and semBoleto receives that reason even when it is
        // empty.
        if (semDivida || (semBoleto && !(quitadaTambem && status == 1))) {
            const QString motivo = TCobranca::situacaoSemBoleto(status);
            if (semBoleto)
                *semBoleto = motivo;
            if (!motivo.isEmpty())
                return false;
        }
    }

    // No copy leaves before the bank's number is known: it would carry a number the
    // bank does not hold. A silent session only renumbers; it outputs nothing.
    if (!m_impressaoSilenciosa) {
        _TDado dado;
        cobranca.lerDado(dado);
        if (const QString motivo = TCobranca::semNumeroDoBanco(dado); !motivo.isEmpty()) {
            // The warning is queued for avisarSemNumeroDoBanco rather than shown for each charge.
            m_semNumeroDoBanco << TCobranca::avisoSemBoleto(KxUteis::ToInt(idCobranca), motivo);
            return false;
        }
    }

    const bool numeroFixo = KxUteis::ToBool(col("FL_NOSSONUMEROFIXO_RECB"));
    const QString banco = col("ST_BANCO_CB").trimmed();
    const QString carteira = col("ST_CARTEIRA_CB").trimmed();
    // A fixed nosso número gets a slip only under carteira 112. The others return false with no
    // reason, which imprimirCobrancas counts as refused.
    if (numeroFixo && carteira != QLatin1String("112"))
        return false;

    const TEmpresa &empresa = *empresaGlobal;
    const QString codigoCedente = col("ST_CODIGOACENTE_CB");
    // When the cedente code is present it stands in for the account; both the account and the
    // agency are split into number and digit at the dash.
    const auto conta = separar(codigoCedente.isEmpty() ? col("ST_CONTA_CB") : codigoCedente);
    const auto agencia = separar(col("ST_AGENCIABANCO_CB"));
    QString enderecoSacado = col("ST_ENDERECO_SAC");
    if (!col("ST_NUMERO_SAC").isEmpty())
        enderecoSacado += QStringLiteral(", ") + col("ST_NUMERO_SAC");
    const QString vencimento =
        cobranca.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB")).date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    // Each rate falls back from the charge to the company's setting, then to "0".
    QString taxaMulta = col("VL_TXMULTA_RECB");
    if (taxaMulta.isEmpty())
        taxaMulta = empresa.multa.isEmpty() ? QStringLiteral("0") : empresa.multa;
    QString taxaJuros = col("VL_TXJUROS_RECB");
    if (taxaJuros.isEmpty())
        taxaJuros = empresa.juros.isEmpty() ? QStringLiteral("0") : empresa.juros;
    const int idSacado = KxUteis::ToInt(col("ID_SACADO_SAC"));

    // Payer variables come as name=value lines and are loaded only when a body text is set; a line
    // without "=" or starting with it is skipped.
    if (!opcoesImpressao.textoCorpo.isEmpty())
        for (const QString &linha : modelos.variaveisSacado(idSacado)) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            if (igual > 0)
                kxxml::SetVar(linha.left(igual), linha.mid(igual + 1));
        }

    // Layout 2 gets the short composition form.
    QString composicao = opcoesImpressao.exibirComposicao
                             ? ImpressaoPrincipal::textoComposicao(idCobranca, opcoesImpressao.modeloImpressao == 2)
                             : QString();
    // The second-copy access block is added only when a login exists for the payer.
    if (opcoesImpressao.senhasSegundaVia) {
        const QString login = TEmpresa::codigoSacado(col("ID_SACADO_SAC"), col("ST_SINCRO_SAC"), empresa.tipoCodigo);
        if (!login.isEmpty())
            composicao += CRLF + QString(66, QLatin1Char('_')) + CRLF
                          + QStringLiteral("Para obter segunda via deste e de outros boletos") + CRLF
                          + QStringLiteral("Acesse: ") + Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("site"))
                          + CRLF + QStringLiteral("Login: ") + login + CRLF + QStringLiteral("Senha: ")
                          + TEmpresa::senhaSacado(col("ID_SACADO_SAC"), col("ST_SINCRO_SAC"), empresa.tipoCodigo)
                          + CRLF + CRLF + CRLF;
    }

    const auto jm = ImpressaoPrincipal::jurosMulta(KxUteis::ToCurrency(col("VL_EMITIDO_RECB")), taxaJuros, taxaMulta,
                                                   KxUteis::ToInt(empresa.proRataDia), KxUteis::ToBool(empresa.msgJurosMulta));
    // This starts from the computed message, which is empty when msgJurosMulta is true. The
    // bank-held text below replaces it only when msgJurosMulta is false.
    QString instrucoes = jm.mensagem;
    // A slip the bank holds: the interest its entry registered, which is what the
    // bank asks, and the fine (the rate's where the entry carried none).
    if (const auto noBanco = EncargosNoBanco::doBanco(cobranca); noBanco && !KxUteis::ToBool(empresa.msgJurosMulta))
        instrucoes = EncargosNoBanco::instrucao(*noBanco, jm.multa, QStringLiteral("R$ "));
    if (!col("ST_INSTRUCOES_RECB").isEmpty())
        instrucoes += CRLF + col("ST_INSTRUCOES_RECB");

    const auto sn = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    kxxml::SetVar(QStringLiteral("logoretangular"), Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")));
    kxxml::SetVar(QStringLiteral("frenteeverso"), sn(opcoesImpressao.frenteVerso));
    kxxml::SetVar(QStringLiteral("jatodetinta"), sn(opcoesImpressao.jatoDeTinta));
    QString pendencias;
    // inadimplente is true only when the pending alert is on and something is owed; pendencias may
    // instead hold the congratulations text.
    const bool inadimplente = ImpressaoPrincipal::textoPendencias(KxUteis::ToInt(idCobranca), idSacado,
                                                                  opcoesImpressao.alertaPendentes,
                                                                  opcoesImpressao.alertaAdimplentes, pendencias);
    kxxml::SetVar(QStringLiteral("inadimplente"), sn(inadimplente));
    if (!pendencias.isEmpty())
        kxxml::SetVar(QStringLiteral("alertapendencia"), pendencias);
    // A charge under an agreement carries its complement as a second reference and in the
    // instructions, and takes inst2 instead of inst1 from the settings below.
    const bool deAcordo = !col("ID_ACORDO_ACO").isEmpty();
    if (deAcordo) {
        kxxml::SetVar(QStringLiteral("referencia2"), col("ST_COMPLEMENTO_RECB").trimmed());
        instrucoes += CRLF + col("ST_COMPLEMENTO_RECB").trimmed();
    }
    const bool comCnpj = lerBool(QStringLiteral("cobranças"), QStringLiteral("cedentecomCNPJ"));
    // The formatted CNPJ is appended to the cedente and sacado names only when cedentecomCNPJ is
    // on and the number is not empty.
    const auto sufixo = [comCnpj](const QString &cnpj) {
        return comCnpj && !cnpj.isEmpty() ? QStringLiteral("  (") + KxUteis::FormatCpfCnpj(cnpj) + QLatin1Char(')')
                                          : QString();
    };
    const QString cepSacado = col("ST_CEP_SAC"), cidade = col("ST_CIDADE_SAC"), uf = col("ST_ESTADO_SAC"),
                  bairro = col("ST_COMPLEMENTO_SAC");
    // These calls name the variables the layouts read; some values go out under two names, such as
    // cep and sacado.cep.
    kxxml::SetVar(QStringLiteral("carta_variavel"), QStringLiteral("texto"));
    kxxml::SetVar(QStringLiteral("cartab"), composicao);
    kxxml::SetVar(QStringLiteral("sacado.cnpj.tipo"), Principal::tipoDocumento(col("ST_CGC_SAC")));
    kxxml::SetVar(QStringLiteral("cnpj.tipo"), Principal::tipoDocumento(empresa.cgc));
    kxxml::SetVar(QStringLiteral("cedente"), (empresa.fantasiaNoBoleto ? empresa.nomeref.trimmed() : empresa.nome)
                                                 + sufixo(empresa.cgc));
    kxxml::SetVar(QStringLiteral("sacado"), col("ST_NOME_SAC") + sufixo(col("ST_CGC_SAC")));
    kxxml::SetVar(QStringLiteral("sacado.cnpj"), col("ST_CGC_SAC"));
    kxxml::SetVar(QStringLiteral("sacado.endereco"), enderecoSacado);
    kxxml::SetVar(QStringLiteral("sacado.cidade"), cidade);
    kxxml::SetVar(QStringLiteral("sacado.uf"), uf);
    kxxml::SetVar(QStringLiteral("sacado.cep"), cepSacado);
    kxxml::SetVar(QStringLiteral("agencia"), agencia.first + QLatin1Char('-') + agencia.second);
    kxxml::SetVar(QStringLiteral("localPagamento"), col("ST_LOCALPAGAMENTO_CB"));
    kxxml::SetVar(QStringLiteral("multa"), taxaMulta);
    kxxml::SetVar(QStringLiteral("juros"), taxaJuros);
    kxxml::SetVar(QStringLiteral("contacorrente"), conta.first + QLatin1Char('-') + conta.second);
    kxxml::SetVar(QStringLiteral("protesto"), col("NM_TIPOPROTESTO_CB"));
    kxxml::SetVar(QStringLiteral("protesto.dias"), col("NM_DIAPROTESTO_CB"));
    kxxml::SetVar(QStringLiteral("unidade"), col("ST_SINCRO_SAC").isEmpty() ? col("ID_SACADO_SAC") : col("ST_SINCRO_SAC"));
    kxxml::SetVar(QStringLiteral("especiedoc"), col("ST_ESPECIEDOC_CB"));
    kxxml::SetVar(QStringLiteral("usodobanco"), col("ST_USODOBANCO_CB"));
    kxxml::SetVar(QStringLiteral("carteira"), carteira);
    kxxml::SetVar(QStringLiteral("campoextra"), col("ST_CAMPOEXTRA_CB"));
    kxxml::SetVar(QStringLiteral("cep"), cepSacado);
    kxxml::SetVar(QStringLiteral("avalista"), col("ST_SACADORNOME_SAC"));
    kxxml::SetVar(QStringLiteral("avalista.cnpj"), col("ST_SACADORCGC_SAC"));
    kxxml::SetVar(QStringLiteral("sacado.bairro"), bairro);
    kxxml::SetVar(QStringLiteral("cnjp"), empresa.cgc);
    kxxml::SetVar(QStringLiteral("condominio"), QStringLiteral("condominio"));
    kxxml::SetVar(QStringLiteral("codigo"), idCobranca);
    kxxml::SetVar(QStringLiteral("referencia"), QStringLiteral("Vencimento: ") + vencimento);
    kxxml::SetVar(QStringLiteral("destinatario"), col("ST_NOME_SAC") + CRLF + enderecoSacado + QLatin1Char(' ') + bairro
                                                      + CRLF + cepSacado + QLatin1Char(' ') + cidade + QLatin1Char('/') + uf);
    kxxml::SetVar(QStringLiteral("remetente"), KxUteis::EscapeTokens(empresa.nomeref.trimmed()) + CRLF + empresa.endereco
                                                   + QLatin1Char(' ') + empresa.complemento + CRLF + empresa.cep
                                                   + QLatin1Char(' ') + empresa.cidade + QLatin1Char('/') + empresa.estado);
    kxxml::SetVar(QStringLiteral("formaentrega"), QStringLiteral(" "));
    kxxml::SetVar(QStringLiteral("seunumero"), col("ST_DOCUMENTOEX_RECB"));
    kxxml::SetVar(QStringLiteral("complemento"), col("ST_COMPLEMENTO_RECB"));
    kxxml::SetVar(QStringLiteral("composicao"), composicao);

    // Settings text for the instructions, with its tokens unescaped and the charge's four extra
    // fields substituted.
    const QString inst2 = KxUteis::UnescapeTokens(Principal::lerIniGlobal(
        QStringLiteral("Cobranças"), deAcordo ? QStringLiteral("inst2") : QStringLiteral("inst1")));
    instrucoes += CRLF
                  + Principal::substituirCamposAdicionais(inst2, {col("CAMPO1"), col("CAMPO2"), col("CAMPO3"), col("CAMPO4")});

    // The slip fields go to AdicionarBoleto, whose returned text ajustarNossoNumero reshapes per
    // bank into the number written back below.
    TKxBoleto b;
    b.banco = banco;
    b.numeroConta = conta.first;
    b.digitoConta = conta.second;
    b.codigoCedente = codigoCedente;
    b.agencia = agencia.first;
    b.digitoAgencia = agencia.second;
    b.valor = KxUteis::CurrencyToText(KxUteis::ToCurrency(col("VL_TOTAL_RECB")));
    b.campoExtra = col("ST_CAMPOEXTRA_CB");
    b.carteira = carteira;
    b.numeroDocumento = idCobranca;
    b.enderecoCedente = empresa.endereco;
    b.vencimento = opcoesImpressao.imprimirVencimento ? vencimento : DataSemVencimento;
    b.dataProcessamento = hoje;
    b.nomeSacado = col("ST_NOME_SAC");
    b.cpfCnpjSacado = col("ST_CGC_SAC");
    b.enderecoSacado = enderecoSacado + QLatin1Char(' ') + bairro + CRLF + cepSacado + QLatin1Char(' ') + cidade
                       + QLatin1Char('/') + uf;
    b.instrucoes = instrucoes;
    b.seuNumero = col("ST_DOCUMENTOEX_RECB");
    b.codigoEmpresa = col("ST_CODEMPRESA_CB");
    const QString nossoNumero = ImpressaoPrincipal::ajustarNossoNumero(kxxml::AdicionarBoleto(b), banco, carteira);
    // Adicionar commits the slip with the variables set above. The counter lets finalizarImpressao
    // tell whether any slip went into the session.
    kxxml::Adicionar();
    ++m_boletosNaSessao;

    // Write-back of the number (and, when printing, of the print counter).
    const QString id = aspas(idCobranca);
    const QString numero = aspas(nossoNumero);
    // fixo requires a document number and a fixed flag of exactly 1. The number is then stored as
    // the document number instead of the nosso número.
    const bool fixo = !col("ST_DOCUMENTOEX_RECB").trimmed().isEmpty() && KxUteis::ToInt(col("FL_NOSSONUMEROFIXO_RECB")) == 1;
    if (m_impressaoSilenciosa) {
        // Renumbering changes only a number the bank never received, and only the
        // one read here: a slip sent, confirmed or fixed meanwhile (another clerk, a
        // return) keeps its number. A number the clerk fixed is never recomputed.
        if (!numeroFixo && !fixo)
            Principal::executarSQL(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB=") + numero
                                   + QStringLiteral(" WHERE ID_RECEBIMENTO_RECB=") + id
                                   + QStringLiteral(" AND COALESCE(ST_NOSSONUMERO_RECB, '') = ")
                                   + aspas(col("ST_NOSSONUMERO_RECB")) + QStringLiteral(" AND ")
                                   + TCobranca::condicaoRenumeravel());
        // A silent session never counts a print, and it ends here whether or not it renumbered.
        return true;
    }
    // A fixed number goes into the document column, and the print is counted.
    if (fixo) {
        Principal::executarSQL(QStringLiteral("UPDATE RECEBIMENTO SET ST_DOCUMENTOEX_RECB=") + numero
                               + QStringLiteral(", NM_IMPRESSOES_RECB=NM_IMPRESSOES_RECB+1 WHERE ID_RECEBIMENTO_RECB=") + id);
        return true;
    }
    // Bank 001 with carteira digits 11019 and a document number writes nothing, not even the print
    // count.
    if (banco == QLatin1String("001") && KxUteis::OnlyDigits(carteira) == QLatin1String("11019")
        && !col("ST_DOCUMENTOEX_RECB").isEmpty())
        return true;
    // The number the bank registered stays whatever the slip is printed with now: its
    // return names the slip by it.
    if (!(banco == QLatin1String("341") && carteira == QLatin1String("112")))
        Principal::executarSQL(QStringLiteral("UPDATE RECEBIMENTO SET ST_NOSSONUMERO_RECB=CASE WHEN ")
                               + TCobranca::condicaoRenumeravel() + QStringLiteral(" THEN ") + numero
                               + QStringLiteral(" ELSE ST_NOSSONUMERO_RECB END, NM_IMPRESSOES_RECB=NM_IMPRESSOES_RECB+1 "
                                                "WHERE ID_RECEBIMENTO_RECB=")
                               + id);
    // Bank 341 with carteira 112 also writes nothing, the counter included, yet the slip still
    // counts as added.
    return true;
}

// Shows the queued missing-number warnings in one dialog and returns whether there were any.
// std::exchange empties the member first, so a second call shows nothing.
bool TFormPrincipal::avisarSemNumeroDoBanco()
{
    const QStringList linhas = std::exchange(m_semNumeroDoBanco, {});
    if (!linhas.isEmpty())
        Dialogs::warning(TCobranca::avisoSemNumeroDoBanco(QStringLiteral("Não foram impressos"), linhas));
    return !linhas.isEmpty();
}

// Ends the session in one of four ways. A silent session just closes. A session where every charge
// waited for the bank's number and nothing was exported closes after the warning. An export writes
// the XML and closes without printing. Otherwise Visualizar shows the document, and a KxError
// closes it and shows the error's message.
void TFormPrincipal::finalizarImpressao()
{
    // The export path is taken and cleared first, so no later session reuses it, whatever branch
    // follows.
    const QString arquivoXml = m_arquivoXmlSessao;
    m_arquivoXmlSessao.clear();
    if (m_impressaoSilenciosa) {
        kxxml::Fim();
        return;
    }
    // a session whose every slip waits for its bank's number has nothing to show
    if (avisarSemNumeroDoBanco() && m_boletosNaSessao == 0 && arquivoXml.isEmpty()) {
        kxxml::Fim();
        return;
    }
    if (!arquivoXml.isEmpty()) {
        QFile arquivo(arquivoXml);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // The library's XML is written with CRLF line ends and Windows-1252 bytes.
            arquivo.write(Win1252::fromUnicode(kxxml::ObterXML().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"))));
            arquivo.close();
            Dialogs::information(QStringLiteral("Arquivo Gerado com sucesso "));
        } else {
            Dialogs::warning(QStringLiteral("Não foi possível gravar o arquivo ") + arquivoXml);
        }
        // The export is the document's output: it ends without printing.
        kxxml::Fim();
        return;
    }
    try {
        kxxml::Visualizar();
    } catch (const KxError &erro) {
        kxxml::Fim();
        Dialogs::warning(erro.message());
    }
}

// Menu action that requires a selected company, access right 17 and at least one checked row
// before printing with the dialog.
void TFormPrincipal::Imprimirmarcados1Click()
{
    if (empresaSelecionada() < 0)
        return;
    if (!Principal::temAcesso(17)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    bool algum = false;
    // Once algum is true, the || skips marcado for the remaining rows.
    for (int i = 0; i < modeloCobrancas->rowCount(); ++i)
        algum = algum || modeloCobrancas->marcado(i);
    if (!algum) {
        Dialogs::information(QStringLiteral("Nenhum item marcado."));
        return;
    }
    imprimirCobrancas(true);
}

// Prints the checked rows. Without the dialog it runs once as a silent renumbering session with
// layout 3. With the dialog it loops, reopening the dialog for the rows still checked after each
// print, until the dialog is cancelled or no row is checked.
void TFormPrincipal::imprimirCobrancas(bool comDialogo)
{
    for (;;) {
        QList<int> linhas;
        for (int i = 0; i < modeloCobrancas->rowCount(); ++i)
            if (modeloCobrancas->marcado(i))
                linhas << i;
        if (linhas.isEmpty()) {
            Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
            return;
        }
        if (!iniciarImpressao(!comDialogo))
            return;

        TFormCarregando *carregando = TFormCarregando::criar(this);
        carregando->LbTitulo->setText(QStringLiteral("Gerando boletos, espere por favor."));
        carregando->barra.definirMaximo(linhas.size());
        carregando->show();
        // With visualizarnumerovazio on, rows whose list cell shows no nosso número are skipped
        // and counted for a warning.
        const bool pularSemNumero = lerBool(QStringLiteral("Configurações"), QStringLiteral("visualizarnumerovazio"));
        QStringList ids;
        QSet<int> abertas;
        int semNumero = 0;
        for (int linha : linhas) {
            const _TDado &dado = cobrancas.dadosCobrancas.at(linha);
            if (pularSemNumero && modeloCobrancas->texto(linha, ListaCobrancas::ColNossoNumero).trimmed().isEmpty()) {
                ++semNumero;
                continue;
            }
            // Online charges are unchecked in the list and left out without any message.
            if (dado.online) {
                modeloCobrancas->setData(modeloCobrancas->index(linha, 0), Qt::Unchecked, Qt::CheckStateRole);
                continue;
            }
            ids << QString::number(dado.idRecebimento);
            // Statuses 0 and 3 mark charges the list showed open; every other charge goes to
            // adicionarBoleto with quitadaTambem set.
            if (dado.status == 0 || dado.status == 3)
                abertas << dado.idRecebimento;
        }
        // The slip count is set before any slip is added, and later refusals do not lower it.
        kxxml::SetGlobalVar(QStringLiteral("numeroboletos"), QString::number(ids.size()));
        int adicionados = 0, recusados = 0, posicao = 0;
        QStringList fechadas, semNumeracao;
        for (const QString &id : ids) {
            try {
                // one the list showed open must be open still when its slip is made
                QString semBoleto = semBoletoPeloCredito(id);
                // Comparing sizes tells a refusal already queued for a missing bank number apart
                // from a plain refusal.
                const qsizetype semNumeroAntes = m_semNumeroDoBanco.size();
                if (!semBoleto.isEmpty())
                    fechadas << TCobranca::avisoSemBoleto(id.toInt(), semBoleto);
                else if (adicionarBoleto(id, &semBoleto, !abertas.contains(id.toInt())))
                    ++adicionados;
                else if (!semBoleto.isEmpty())
                    fechadas << TCobranca::avisoSemBoleto(id.toInt(), semBoleto);
                else if (m_semNumeroDoBanco.size() == semNumeroAntes)
                    ++recusados;
            } catch (const KxError &erro) {
                // a charge whose slip the bank's rules cannot make is left out, and
                // the clerk told why; the others go on
                semNumeracao << TCobranca::avisoSemBoleto(id.toInt(), erro.message());
            }
            carregando->barra.definirPosicao(++posicao);
            // Keeps the progress window painting during the loop; pending user input is processed
            // too.
            QApplication::processEvents();
        }
        carregando->barra.definirPosicao(linhas.size());
        // Counts false returns that left no reason and queued no bank-number warning, such as a
        // fixed nosso número outside carteira 112.
        if (recusados > 0)
            Dialogs::warning(QString::number(recusados) + QStringLiteral(" Cobranças marcadas não serão visualizadas ")
                             + CRLF + QStringLiteral(" pois o nossonumero não foi gerado pelo ReDararorara.") + CRLF
                             + QStringLiteral(" Para alterar marque a cobrança, clique em Cobranças >> ") + CRLF
                             + QStringLiteral(" Configurações >> Sempre alterar nossonumero das cobranças marcadas."));
        carregando->close();
        ImpressaoPrincipal::avisarNaoImpressas(fechadas);
        if (!semNumeracao.isEmpty())
            Dialogs::warning(QStringLiteral("Não foram impressas, pois as regras do banco não numeram estes boletos. "
                                            "Corrija a conta bancária:")
                             + CRLF + semNumeracao.join(CRLF));
        if (semNumero > 0)
            Dialogs::warning(QString::number(semNumero) + QStringLiteral(" Cobranças marcadas, não serão visualizardas pois estão ")
                             + CRLF + QStringLiteral("sem nosso número. Verifique as configurações no menu: ") + CRLF
                             + QStringLiteral("\"cobranças -> configurações -> visualizar cobranças ") + CRLF
                             + QStringLiteral("sem nosso número\"."));
        // Shows the bank-number warnings before finalizarImpressao, which then finds the list
        // empty.
        avisarSemNumeroDoBanco();
        // Only a session with at least one added slip is finished; in a silent one
        // finalizarImpressao just closes the document.
        if (adicionados > 0) {
            // Prints, or writes the XML file when the dialog asked for it.
            finalizarImpressao();
        } else {
            // nothing to show: the session ends without output
            m_arquivoXmlSessao.clear();
            kxxml::Fim();
        }
        if (!comDialogo)
            return;
    }
}
