// Each bank's return fields, as its own layout places them.

#include "RetornoCampos.h"

namespace {

using F = FormatoData;

struct Banco
{
    const char *banco;
    char tipoRegistro; // 0: any
    CamposRetorno campos;
};

// 400 columns. The occurrence date at 111-116 and the credit date at 296-301
// unless the bank's layout puts them elsewhere; the reason of a rejection at 81-82
// unless the bank numbers its reasons in a field and a table of its own.
const Banco Bancos400[] = {
    // Banco do Brasil: the credit date "of this settlement" at 176-181, filled only
    // where money was credited; type-7 records (7-digit agreements) give the reason
    // at 87-88, type-1 records at 81-82.
    {"001", '1', {{111, F::DDMMAA20}, {176, F::DDMMAA20}, 81, 2, false, 0}},
    {"001", '7', {{111, F::DDMMAA20}, {176, F::DDMMAA20}, 87, 2, false, 0}},
    // Caixa: the credit date at 294-299; 300 and 301-314 name the payer (kind of
    // document, CPF or CNPJ). Its reasons are three digits at 80-82.
    {"104", 0, {{111, F::DDMMAA}, {294, F::DDMMAA}, 80, 3, true, 0}},
    // Sicoob writes Banco do Brasil's record: the credit date at 176-181.
    {"756", 0, {{111, F::DDMMAA20}, {176, F::DDMMAA20}, 81, 2, false, 0}},
    // Sicredi: the credit date at 329-336 as YYYYMMDD; up to five reasons at 319-328.
    {"748", 0, {{111, F::DDMMAA20}, {329, F::AAAAMMDD}, 319, 10, true, 0}},
    // Bradesco: up to five reasons of its own at 319-328.
    {"237", 0, {{111, F::DDMMAA}, {296, F::DDMMAA}, 319, 10, true, 0}},
    // Santander: three reasons of three digits at 137-145.
    {"033", 0, {{111, F::DDMMAA}, {296, F::DDMMAA}, 137, 9, true, 3}},
    // Itaú: its errors at 378-385.
    {"341", 0, {{111, F::DDMMAA}, {296, F::DDMMAA}, 378, 8, true, 0}},
    // Unibanco: the occurrence date at 293-298 (YYMMDD), the credit date at 111-116.
    {"409", 0, {{293, F::AAMMDD}, {111, F::DDMMAA}, 81, 2, false, 0}},
    // BRB: the payment date at 111-118 and the credit date at 119-126, both DDMMAAAA;
    // 81-82 end its number (71-82), no reason.
    {"070", 0, {{111, F::DDMMAAAA}, {119, F::DDMMAAAA}, 0, 0, false, 0}},
    // Banco do Nordeste: 280-394 flag the errors of its table; 296-301 carry the
    // credit date of a normal settlement, or flags.
    {"004", 0, {{111, F::DDMMAA}, {296, F::DDMMAA}, 280, 115, true, 0, true, true}},
    // HSBC: no credit date in the detail; the header gives it at 120-125.
    {"399", 0, {{111, F::DDMMAA}, {120, F::DDMMAA, true}, 81, 2, false, 0}},
};

const CamposRetorno Comum400{{111, F::DDMMAA}, {296, F::DDMMAA}, 81, 2, false, 0};

// 240 columns: the dates of the U segment (occurrence 138-145, credit 146-153), the
// reason of the T segment at 214-223, five codes of the common layout's table.
const Banco Bancos240[] = {
    // Itaú numbers its 240 codes as its 400 ones, its errors its own way.
    {"341", 0, {{138, F::DDMMAAAA}, {146, F::DDMMAAAA}, 214, 10, true, 0}},
    {"151", 0, {{141, F::DDMMAAAA}, {149, F::DDMMAAAA}, 214, 10, false, 2}},
    // Santander identifies rejections, tariffs and write-offs at 209-218 in its own codes.
    {"033", 0, {{138, F::DDMMAAAA}, {146, F::DDMMAAAA}, 209, 10, true, 0}},
};

const CamposRetorno Comum240{{138, F::DDMMAAAA}, {146, F::DDMMAAAA}, 214, 10, false, 2};

template<size_t N>
CamposRetorno procurar(const Banco (&bancos)[N], const QString &banco, char tipoRegistro,
                       const CamposRetorno &comum)
{
    for (const Banco &b : bancos)
        if (banco == QLatin1String(b.banco) && (b.tipoRegistro == 0 || b.tipoRegistro == tipoRegistro))
            return b.campos;
    return comum;
}

} // namespace

CamposRetorno camposRetorno400(const QString &banco, char tipoRegistro)
{
    return procurar(Bancos400, banco, tipoRegistro, Comum400);
}

CamposRetorno camposRetorno240(const QString &banco)
{
    return procurar(Bancos240, banco, 0, Comum240);
}

CamposRetorno camposRetorno120(const QString &)
{
    // The 120-column record has one date, at 26-31: the event's and the credit's.
    return {{26, F::DDMMAA20}, {26, F::DDMMAA20}, 0, 0, false, 0};
}

int posicaoDaEmpresa400(const QString &banco, char tipoRegistro)
{
    return banco == QLatin1String("001") && tipoRegistro == '7' ? 39 : 38;
}

CamposDaEmpresa240 camposDaEmpresa240(const QString &banco)
{
    // Santander: the seu número at 55-69 (its number ends at 53, the carteira at 54)
    // and the company's identification at 101-125; at the common 59-73 and 106-130
    // stand the due date and the currency. The other banks keep the common layout.
    if (banco == QLatin1String("033"))
        return {101, 55};
    return {};
}
