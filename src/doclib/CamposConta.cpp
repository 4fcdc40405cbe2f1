#include "CamposConta.h"

#include <QStringList>

namespace {

using CamposConta::Campo;

// One row per bank whose rules read more than agency and account: what it calls
// each field (empty: the register's own name) and whether it cannot be left out.
// The beneficiary code is asked of the banks that identify the beneficiary by a
// code of their own; the others print agency and account, which the register
// always asks, and the account stands in for the code.
struct Banco
{
    const char *codigo;
    const char *cedente;
    bool exigeCedente;
    const char *extra;
    bool exigeExtra;
    bool exigeCarteira;
};

const Banco Bancos[] = {
    {"001", "", false, "Convênio", true, true},
    {"004", "", false, "", false, true},
    {"021", "", false, "", false, true},
    {"027", "", false, "Convênio", true, true},
    {"033", "Código do beneficiário", true, "", false, true},
    {"038", "", false, "", false, true},
    {"041", "", false, "", false, true},
    {"070", "", false, "Tipo de cobrança (1 sem registro, 2 com registro)", true, true},
    {"104", "Código do beneficiário", true, "Operação (870, 0 ou SIGCB)", true, true},
    {"151", "", false, "Campo extra (2 caracteres)", true, true},
    {"237", "", false, "", false, true},
    {"244", "", false, "", false, true},
    {"275", "", false, "", false, true},
    {"291", "", false, "", false, true},
    {"341", "", false, "", false, true},
    {"347", "", false, "", false, true},
    {"353", "", false, "Convênio", true, true},
    {"356", "", false, "", false, true},
    {"389", "", false, "", false, true},
    {"399", "Código do beneficiário", true, "", false, true},
    {"409", "", false, "Convênio", true, true},
    {"422", "", false, "Convênio", true, true},
    {"453", "Código do beneficiário", true, "Convênio", true, true},
    {"479", "", false, "Convênio", true, false},
    {"641", "", false, "", false, true},
    {"741", "", false, "", false, true},
    {"745", "Código do beneficiário", true, "", false, true},
    {"748", "Código do beneficiário", true, "", false, true},
    {"756", "Código do beneficiário", true, "Modalidade (01 registrada, 02 simples)", true, true},
};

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
    static const QStringList especiais{QStringLiteral("106"), QStringLiteral("107"), QStringLiteral("122"),
                                       QStringLiteral("142"), QStringLiteral("143"), QStringLiteral("195"),
                                       QStringLiteral("196"), QStringLiteral("198")};
    return especiais.contains(carteira.trimmed());
}

// Banco do Brasil's agreements of 8 digits number the slips after the company
// code: without it the slip has no nosso número.
bool convenioComCodigoDaEmpresa(const QString &convenio)
{
    return convenio.trimmed().size() == 8;
}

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
        if (dados.banco.trimmed() == QLatin1String("001"))
            return convenioComCodigoDaEmpresa(dados.campoExtra);
        return dados.banco.trimmed() == QLatin1String("341") && carteiraComCodigoDoCliente(dados.carteira);
    }
    return false;
}

QList<Campo> Faltando(const Dados &dados)
{
    QList<Campo> faltando;
    for (Campo c : {Campo::Carteira, Campo::CampoExtra, Campo::CodigoCedente, Campo::CodigoEmpresa})
        if (Exigido(dados, c) && valor(dados, c).trimmed().isEmpty())
            faltando << c;
    return faltando;
}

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
    const QString lista = nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ")
                          + nomes.last();
    return QStringLiteral("Preencha os campos %1: o banco %2 precisa deles para os boletos e a remessa.")
        .arg(lista, dados.banco.trimmed());
}

} // namespace CamposConta
