/*
 * Answers the account form's questions about a bank from a fixed table keyed by the three-digit
 * bank code: what to call each field, which fields are required or still empty, the warning
 * listing them, whether the extra field or Caixa's scheme is refused, and which remittance layouts
 * are written. Every public function finds its row through banco(), so an unknown code gets the
 * defaults: generic labels, nothing required, no refusal, no layouts and 240 as the initial
 * layout. The functions keep no state between calls other than function-local static patterns.
 */
#include "CamposConta.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using CamposConta::Campo;

// One row per bank whose rules read more than agency and account: what it calls
// each field (empty: the register's own name) and whether it cannot be left out.
// The beneficiary code is asked of the banks that identify the beneficiary by a
// code of their own; the others print agency and account, which the register
// always asks, and the account stands in for the code.
// `layouts` are the remittance layouts the bank's writer takes, first the one a new
// account starts on; empty: the program writes no remittance for the bank. A
// campo extra the bank's free field reads by its digits has its form (`formaExtra`,
// the whole text, trimmed) and the words for it (`extraDiz`).
struct Banco
{
    // Bank code as three digits with leading zeros, compared against the trimmed code the caller
    // passes.
    const char *codigo;
    // Label for the beneficiary code; an empty string makes Nome fall back to the generic label.
    const char *cedente;
    bool exigeCedente;
    // Label for the extra field; empty means the generic "Campo extra".
    const char *extra;
    bool exigeExtra;
    bool exigeCarteira;
    // Space-separated layout names, first the one a new account starts on; the default empty
    // string means no remittance for the bank.
    const char *layouts = "";
    // Regular expression alternatives, anchored as a whole by FormaRecusada; null means the extra
    // field's form is not checked.
    const char *formaExtra = nullptr;
    // Read only when formaExtra is set, to fill the refusal text.
    const char *extraDiz = nullptr;
};

// Rows need not be in code order, since banco() scans them all; a code listed twice would only
// ever match its first row.
const Banco Bancos[] = {
    {"001", "", false, "Convênio", true, true, "240 400", "[0-9]{4}|[0-9]{6,8}|[0-9]{11}",
     "4, 6, 7, 8 ou 11 dígitos"},
    {"004", "", false, "", false, true},
    {"021", "", false, "", false, true},
    {"027", "", false, "Convênio", true, true, "", "[0-9]{5}", "5 dígitos, sem o dígito verificador"},
    {"033", "Código do beneficiário", true, "", false, true, "400"},
    {"035", "", false, "", false, true},
    {"038", "", false, "", false, true},
    {"041", "", false, "", false, true},
    {"047", "", false, "", false, true},
    {"070", "", false, "Tipo de cobrança (1 sem registro, 2 com registro)", true, true, "", "[12]",
     "1 (sem registro) ou 2 (com registro)"},
    // Caixa's forms depend on the scheme: FormaCaixa.
    {"104", "Código do beneficiário", true, "Operação (870, 0 ou SIGCB)", true, true, "240 400"},
    {"151", "", false, "Campo extra (2 caracteres)", true, true, "240", "[0-9]{2}", "2 dígitos"},
    {"237", "", false, "", false, true},
    {"244", "", false, "", false, true},
    {"275", "", false, "", false, true, "400"},
    {"291", "", false, "", false, true},
    {"341", "", false, "", false, true, "400"},
    {"347", "", false, "", false, true},
    {"353", "", false, "Convênio", true, true, "", "[0-9]{1,7}", "até 7 dígitos"},
    {"356", "", false, "", false, true, "400"},
    {"389", "", false, "", false, true},
    {"399", "Código do beneficiário", true, "", false, true},
    {"409", "", false, "Convênio", true, true, "400", "[0-9]{1,7}", "até 7 dígitos"},
    {"422", "", false, "Convênio", true, true, "", "[0-9]{6}", "os 6 dígitos do convênio"},
    {"453", "Código do beneficiário", true, "Convênio", true, true, "", "(?!000)[0-9]{3}",
     "os 3 dígitos do convênio que o banco deu à empresa"},
    {"479", "", false, "Convênio", true, false, "", "[0-9]{1,9}", "até 9 dígitos"},
    {"641", "", false, "", false, true},
    {"741", "", false, "", false, true},
    {"745", "Código do beneficiário", true, "", false, true},
    {"748", "Código do beneficiário", true, "", false, true},
    {"756", "Código do beneficiário", true, "Modalidade (01 registrada, 02 simples)", true, true, "400", "0[12]",
     "01 (registrada) ou 02 (simples)"},
};

// Linear search on the trimmed code, so " 341 " finds row 341; nullptr for any code not in the
// table.
const Banco *banco(const QString &codigo)
{
    const QString c = codigo.trimmed();
    for (const Banco &b : Bancos)
        if (c == QLatin1String(b.codigo))
            return &b;
    return nullptr;
}

// Itaú's carteiras whose bar code carries the client code in place of agency and
// account.
bool carteiraComCodigoDoCliente(const QString &carteira)
{
    // Built once on first call; compared against the trimmed carteira, so " 106" counts.
    static const QStringList especiais{QStringLiteral("106"), QStringLiteral("107"), QStringLiteral("122"),
                                       QStringLiteral("142"), QStringLiteral("143"), QStringLiteral("195"),
                                       QStringLiteral("196"), QStringLiteral("198")};
    return especiais.contains(carteira.trimmed());
}

// Banco do Brasil's agreements of 8 digits number the slips after the company
// code: without it the slip has no nosso número.
bool convenioComCodigoDaEmpresa(const QString &convenio)
{
    // Counts the trimmed characters without checking that they are digits: "12345678" gives true,
    // "1234567" false.
    return convenio.trimmed().size() == 8;
}

// Caixa numbers by one of three schemes, told by the beneficiary code (without its
// check digit) and the operation: 6 digits with "SIGCB" (carteira RG or SR, which
// give the modality of the number), 6 digits with "0" (SINCO), 8 digits with the
// operation of 3 digits (carteira AZUL).
std::optional<CamposConta::Recusa> formaCaixa(const CamposConta::Dados &d)
{
    // Keeps only what comes before the first '-': "123456-7" becomes "123456".
    QString codigo = d.codigoCedente.trimmed();
    if (const qsizetype traco = codigo.indexOf(QLatin1Char('-')); traco >= 0)
        codigo = codigo.left(traco).trimmed();
    const QString extra = d.campoExtra.trimmed().toUpper();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // When either field is empty there is nothing to judge yet; Faltando and Aviso report the
    // empty field instead.
    if (codigo.isEmpty() || extra.isEmpty())
        return std::nullopt;
    // Length and digits are checked on the code without its check digit, so "12345-6" is refused
    // for having 5 digits.
    if ((codigo.size() != 6 && codigo.size() != 8) || !digitos.match(codigo).hasMatch())
        return CamposConta::Recusa{
            Campo::CodigoCedente,
            QStringLiteral("O código do beneficiário da Caixa (banco 104) tem 6 dígitos (cobrança SIGCB ou SINCO) ou "
                           "8 dígitos (carteira AZUL), mais o dígito depois do \"-\": \"%1\" não serve para numerar "
                           "os boletos.")
                .arg(d.codigoCedente.trimmed())};
    // With 8 digits only the operation is checked, e.g. "870" passes and "87" or "SIGCB" are
    // refused; the carteira is not looked at.
    if (codigo.size() == 8) {
        static const QRegularExpression operacao(QStringLiteral("^[0-9]{3}$"));
        if (!operacao.match(extra).hasMatch())
            return CamposConta::Recusa{
                Campo::CampoExtra,
                QStringLiteral("Com o código do beneficiário de 8 dígitos (carteira AZUL), a operação da Caixa (banco "
                               "104) tem 3 dígitos, como 870: \"%1\" não serve.")
                    .arg(d.campoExtra.trimmed())};
        return std::nullopt;
    }
    // The extra field was uppercased, so "sigcb" passes as SIGCB.
    if (extra != QLatin1String("SIGCB") && extra != QLatin1String("0"))
        return CamposConta::Recusa{
            Campo::CampoExtra,
            QStringLiteral("Com o código do beneficiário de 6 dígitos, a operação da Caixa (banco 104) é SIGCB ou 0 "
                           "(SINCO): \"%1\" não serve.")
                .arg(d.campoExtra.trimmed())};
    const QString carteira = d.carteira.trimmed().toUpper();
    // Only SIGCB ties the carteira to RG or SR, compared in upper case; with operation "0" any
    // carteira is accepted.
    if (extra == QLatin1String("SIGCB") && carteira != QLatin1String("RG") && carteira != QLatin1String("SR"))
        return CamposConta::Recusa{
            Campo::Carteira,
            QStringLiteral("Na cobrança SIGCB da Caixa (banco 104) a carteira é RG (registrada) ou SR (sem "
                           "registro): o número do boleto leva a modalidade dela. \"%1\" não serve.")
                .arg(d.carteira.trimmed())};
    return std::nullopt;
}

// Returns the raw text; Faltando trims it before testing for empty.
QString valor(const CamposConta::Dados &d, Campo campo)
{
    switch (campo) {
    case Campo::CodigoCedente: return d.codigoCedente;
    case Campo::CampoExtra: return d.campoExtra;
    case Campo::Carteira: return d.carteira;
    case Campo::CodigoEmpresa: return d.codigoEmpresa;
    }
    return {};
}

} // namespace

namespace CamposConta {

// Labels come from the table when it names the field; the carteira always gets the same label, and
// the company code is called the client code only for bank 341.
QString Nome(const QString &codigo, Campo campo)
{
    const Banco *b = banco(codigo);
    switch (campo) {
    case Campo::CodigoCedente:
        return b && *b->cedente ? QString::fromUtf8(b->cedente) : QStringLiteral("Código do cedente");
    case Campo::CampoExtra:
        return b && *b->extra ? QString::fromUtf8(b->extra) : QStringLiteral("Campo extra");
    case Campo::Carteira:
        return QStringLiteral("Carteira-variação");
    case Campo::CodigoEmpresa:
        return codigo.trimmed() == QLatin1String("341") ? QStringLiteral("Código do cliente")
                                                       : QStringLiteral("Código da empresa");
    }
    return {};
}

// An unknown bank requires nothing, so Faltando gives an empty list and Aviso an empty text for
// it.
bool Exigido(const Dados &dados, Campo campo)
{
    const Banco *b = banco(dados.banco);
    if (!b)
        return false;
    switch (campo) {
    case Campo::CodigoCedente: return b->exigeCedente;
    case Campo::CampoExtra: return b->exigeExtra;
    case Campo::Carteira: return b->exigeCarteira;
    case Campo::CodigoEmpresa:
        // For bank 001 the company code is required only when the agreement in the extra field is
        // 8 characters long.
        if (dados.banco.trimmed() == QLatin1String("001"))
            return convenioComCodigoDaEmpresa(dados.campoExtra);
        // For 341 it is required only for the carteiras listed in carteiraComCodigoDoCliente;
        // every other bank never requires it.
        return dados.banco.trimmed() == QLatin1String("341") && carteiraComCodigoDoCliente(dados.carteira);
    }
    return false;
}

QList<Campo> Faltando(const Dados &dados)
{
    QList<Campo> faltando;
    // This order fixes the order of the names in Aviso's text.
    for (Campo c : {Campo::Carteira, Campo::CampoExtra, Campo::CodigoCedente, Campo::CodigoEmpresa})
        if (Exigido(dados, c) && valor(dados, c).trimmed().isEmpty())
            faltando << c;
    return faltando;
}

// Only missing fields also in considerados are named, so a caller can limit the warning to the
// fields its form shows; nothing missing among them gives an empty text.
QString Aviso(const Dados &dados, const QList<Campo> &considerados)
{
    QStringList nomes;
    for (Campo c : Faltando(dados))
        if (considerados.contains(c))
            nomes << QLatin1Char('"') + Nome(dados.banco, c) + QLatin1Char('"');
    if (nomes.isEmpty())
        return {};
    if (nomes.size() == 1)
        return QStringLiteral("Preencha o campo %1: o banco %2 precisa dele para os boletos e a remessa.")
            .arg(nomes.first(), dados.banco.trimmed());
    // All names but the last joined by commas, then " e " and the last: three names give "A", "B"
    // e "C".
    const QString lista = nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ")
                          + nomes.last();
    return QStringLiteral("Preencha os campos %1: o banco %2 precisa deles para os boletos e a remessa.")
        .arg(lista, dados.banco.trimmed());
}

bool Conhecido(const QString &codigo)
{
    return banco(codigo) != nullptr;
}

// An unknown bank, or an empty extra field on the table's path, is never refused here.
std::optional<Recusa> FormaRecusada(const Dados &dados)
{
    const Banco *b = banco(dados.banco);
    if (!b)
        return std::nullopt;
    // Bank 104 is judged by formaCaixa alone; its row has no formaExtra.
    if (dados.banco.trimmed() == QLatin1String("104"))
        return formaCaixa(dados);
    const QString extra = dados.campoExtra.trimmed();
    // The pattern is wrapped as ^(?:...)$ so every alternative must match the whole text: for 001,
    // "12345" is refused and "1234" passes.
    if (b->formaExtra && !extra.isEmpty()
        && !QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(b->formaExtra))).match(extra).hasMatch())
        return Recusa{Campo::CampoExtra,
                      QStringLiteral("O campo \"%1\" do banco %2 leva %3: \"%4\" não serve para numerar os boletos.")
                          .arg(Nome(dados.banco, Campo::CampoExtra), dados.banco.trimmed(),
                               QString::fromUtf8(b->extraDiz), extra)};
    return std::nullopt;
}

QStringList LayoutsDaRemessa(const QString &codigo)
{
    const Banco *b = banco(codigo);
    // Splits on spaces and skips empty parts: "240 400" gives ["240", "400"], "" gives an empty
    // list.
    return b ? QString::fromLatin1(b->layouts).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

bool RemessaEscrita(const QString &banco)
{
    return !LayoutsDaRemessa(banco).isEmpty();
}

// Codes come out in table order, only for rows with a nonempty layouts field.
QStringList BancosComRemessa()
{
    QStringList codigos;
    for (const Banco &b : Bancos)
        if (*b.layouts)
            codigos << QString::fromLatin1(b.codigo);
    return codigos;
}

QString LayoutInicial(const QString &banco)
{
    const QStringList layouts = LayoutsDaRemessa(banco);
    // A bank without remittance, or an unknown one, starts on "240".
    return layouts.isEmpty() ? QStringLiteral("240") : layouts.first();
}

QString LayoutRecusado(const QString &banco, const QString &cnab)
{
    const QStringList layouts = LayoutsDaRemessa(banco);
    // A bank the program writes no remittance for gets no layout refusal; SemRemessa covers it
    // instead. A blank CNAB is shown as "?" in the text.
    if (layouts.isEmpty() || layouts.contains(cnab.trimmed()))
        return {};
    return QStringLiteral("O ReDararorara escreve a remessa do banco %1 só em CNAB %2, e a conta está em CNAB %3: "
                          "mude o CNAB da conta (aba Remessa) para %2.")
        .arg(banco.trimmed(), layouts.join(QStringLiteral(" ou ")), cnab.trimmed().isEmpty() ? QStringLiteral("?")
                                                                                            : cnab.trimmed());
}

QString SemRemessa(const QString &banco)
{
    return QStringLiteral("O ReDararorara não escreve a remessa do banco %1: os boletos chegam ao banco pelo canal "
                          "do próprio banco.")
        .arg(banco.trimmed());
}

// Empty when the program writes the bank's remittance; otherwise SemRemessa's text followed by the
// advice to choose the other emission option.
QString EmissaoPeloBancoRecusada(const QString &banco)
{
    if (RemessaEscrita(banco))
        return {};
    return SemRemessa(banco)
           + QStringLiteral(" Com a emissão \"1.Banco\" o banco não saberia dos boletos, e o ReDararorara não os "
                            "imprimiria: escolha \"2.Cliente / Cedente\".");
}

} // namespace CamposConta
