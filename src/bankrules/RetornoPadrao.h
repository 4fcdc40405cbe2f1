#pragma once

// The default reading of one detail line of a bank return file into name=value
// lines. Every bank's KxLerRetorno starts from it and corrects what differs for the
// bank. The readers never raise: a short or garbled line gives short or empty values.
//
// Names written: nossonumero, seunumero, codmovremessa, motivoocorrencia, mensagem,
// mensagemocorrencia, dtliquidacao, dtcredito (DD/MM/YYYY), valoremitido, valorpago,
// taxa, valorcorrecao (money text, two decimals), testado, agencia, contacorrentecob,
// contacorrente.

#include "TrkValores.h"

#include <QByteArray>
#include <QDate>

namespace RetornoPadrao {

// The layout follows the length of the header line: 120, 240 or 400 characters;
// any other length gives no values. The second line is not used.
TrkValores LerLinhaRetornoPadrao(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                                 const QByteArray &detalhe);
void LerLinha120Padrao(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                       const QByteArray &detalhe, TrkValores &valores);
void LerLinha240Padrao(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                       const QByteArray &detalhe, TrkValores &valores);
void LerLinha400Padrao(const QByteArray &cabecalho, const QByteArray &segundaLinha,
                       const QByteArray &detalhe, TrkValores &valores);

// The date at 1-based `posicao` as DD/MM/YYYY, or empty when it is not a date.
// Mode 0: empty for "00" or a blank at the position; kind 4 is DDMMYY (19YY from 70 on),
// kind 6 DDMMYY in 20YY, kind 8 DDMMYYYY, other kinds the zero date. Mode 1: an
// 8-digit DDMMYYYY read by its last two year digits. `anoPrimeiro` reads YYMMDD instead.
QByteArray LerDataRetornoPadrao(const QByteArray &linha, int posicao, int tipo, int modo,
                                bool anoPrimeiro = false);

// A date in the short date format of the system, DD/MM/YYYY.
QByteArray TextoData(const QDate &data);

// "21-Carteira inválida" and the like; empty for 0 and codes without a text.
QByteArray MotivoRejeicaoPadrao(int codigo);
// The text of a rejection code without the code (UTF-8); null for 0 and codes
// without a text. The charge class words its descriptions from it too.
const char *TextoMotivoRejeicao(int codigo);
// The reason of a rejected entry or instruction in the common 240-column layout
// (two digits each, segment T 214-223), without the code (UTF-8); null for a code
// without a text.
const char *TextoMotivoFebraban240(int codigo);

// A field of cents as money text: "0000000012345" gives "123,45", blanks "0,00".
QByteArray ValorEmReais(const QByteArray &centavos);
// A movement or reason code read leniently ("06" and "6" are 6).
int Codigo(const QByteArray &texto);

// Whether every field the 400-column reading converts (occurrence, dates, amounts, and
// the reason of a rejection) is digits: only then can a bank's numbers be read
// without that reading and come out the same. False for a line under 400 columns.
bool CamposConvertidos400SaoDigitos(const QByteArray &detalhe);
// A number field as the values give it: control characters as blanks, trimmed.
void LimparNumero(QByteArray &texto);

} // namespace RetornoPadrao
