#pragma once

// Where each bank writes, on its return lines, the fields its layout places on its
// own: the event date, the credit date and the reason of a rejection. A bank
// fills its dates only where the event happened (a credit date only where money
// was credited); the reader decides from these which line needs which.

#include <QString>

enum class FormatoData {
    DDMMAA,      // century 19 above 69, else 20
    DDMMAA20,    // century always 20
    AAMMDD,      // century 19 above 69, else 20
    DDMMAAAA,
    AAAAMMDD,
};

struct CampoData
{
    int posicao = 0; // 0: the layout has no such date
    FormatoData formato = FormatoData::DDMMAA;
    // In the file's header, once for every line, not in the line.
    bool doCabecalho = false;

    bool existe() const { return posicao > 0; }
    int tamanho() const
    {
        return formato == FormatoData::DDMMAAAA || formato == FormatoData::AAAAMMDD ? 8 : 6;
    }
};

struct CamposRetorno
{
    CampoData evento;
    // None, or left empty by the bank: the event date plus the spread.
    CampoData credito;
    int posicaoMotivo = 0;
    int tamanhoMotivo = 0;
    // The bank's own reason codes, which the common table would misname.
    bool motivoDoBanco = false;
    // Several codes side by side in the reason field, each this long (0: one code).
    int tamanhoCodigoMotivo = 0;
    // The credit date's field holds something else on some lines (flags of a table
    // of errors): it is a credit date only where it reads as a date on or after the
    // event; else the event date plus the spread.
    bool creditoIncerto = false;
    // The reason field is a row of flags, one per error of the bank's table: the
    // reason names the flags set, by their number in the row.
    bool motivoEmSinais = false;
};

// A 400-column detail line of the bank (trimmed code), by its record type ('1' or '7').
CamposRetorno camposRetorno400(const QString &banco, char tipoRegistro);
// Where a 400-column detail line echoes the company's own field of the remittance
// (25 characters): 38, or 39 on Banco do Brasil's type-7 record, whose 7-digit
// agreement takes 32-38.
int posicaoDaEmpresa400(const QString &banco, char tipoRegistro);
// Where a 240-column T segment gives back the company's own fields of the
// remittance: its identification of the title (25 characters) and the document
// number, the seu número (15).
struct CamposDaEmpresa240
{
    int identificacao = 106;
    int documento = 59;
};
CamposDaEmpresa240 camposDaEmpresa240(const QString &banco);
// The U segment's dates and the T segment's reason of a 240-column file.
CamposRetorno camposRetorno240(const QString &banco);
// A 120-column line: one date for both.
CamposRetorno camposRetorno120(const QString &banco);
