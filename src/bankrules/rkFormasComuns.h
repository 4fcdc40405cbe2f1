#pragma once

// The forms several banks share: the refusal of remittance and return files, the
// return-line parser (standard, or without the nosso número of a T segment) and the
// steps of the configuration advice. A bank class derives from
// TrkBancoFormasComuns<itself> and gives its own values:
//
//     class TrkBanco004 : public rkFormasComuns::TrkBancoFormasComuns<TrkBanco004>
//     {
//     public:
//         static constexpr const char *Codigo = "004";
//         static constexpr const char *Nome = "Banco do Nordeste";          // UTF-8
//         static constexpr auto RedacaoRetorno = rkFormasComuns::Redacao::Remessa;
//         static constexpr auto Forma = rkFormasComuns::FormaRetorno::Padrao;
//         // with FormaRetorno::SegmentoT: where its T segment carries the slip's number
//         static constexpr rkFormasComuns::ParteNumero NumeroSegmentoT[] = {{"", 38, 13}};
//         static constexpr rkFormasComuns::PassosConselho Conselho = {...};
//         // optional: corrects the return-line values; false gives an empty result
//         static bool AjustarRetorno(TrkValores &, const QByteArray &cabecalho,
//                                    const QByteArray &detalhe);
//         ... check digit, free field, slip fields ...
//     };

#include "TrkValores.h"
#include "rkCnab.h"

#include <optional>
#include <span>

namespace rkFormasComuns {

// The wording of the return refusal: "retorno", or "remessa" as some banks have it.
enum class Redacao { Retorno, Remessa };

// Standard: the default list for 120, 240 and 400 columns. SegmentoT: the same, but
// a T segment of a 240-column file gives its "nossonumero" as the bank writes it in
// its own way inside the common field (38-57): the bank's NumeroSegmentoT.
enum class FormaRetorno { Padrao, SegmentoT };

// One piece of the slip's number in a bank's T segment: a text (a separator as the
// slip prints it), then the field of `tamanho` characters at `posicao`.
struct ParteNumero
{
    const char *antes;
    int posicao;
    int tamanho;
};

// The advice texts of one bank, in the order the steps run. Texts are UTF-8; a text
// with a leading blank follows the previous advice after one blank. A step advises
// when its text is empty after trimming, or, for a bank that asks for a length, when
// the text has not that many characters after trimming.
struct PassosConselho
{
    const char *agenciaVazia;
    const char *contaECedenteVazios;
    const char *carteiraVazia;        // null: the bank gives no carteira advice
    const char *campoExtraVazio;      // null: the bank gives no campo extra advice
    const char *campoExtraSemSete = nullptr; // not empty and not 7 characters, trimmed
    int tamanhoAgencia = 0;
    int tamanhoConta = 0;             // the cedente code must still be empty
    bool contaSemCedente = false;     // the account step ignores the cedente code
    int tamanhoCarteira = 0;
    bool carteiraSemAparar = false;   // the carteira's length counts its blanks
    int tamanhoCampoExtra = 0;
    const char *campoExtraEsperado = nullptr; // advises for any other campo extra
    // The account step looks at the texts as typed: a blank account counts as given.
    bool contaComoDigitada = false;
    // Given: the carteira advice applies whenever the trimmed carteira is not this word.
    const char *carteiraEsperada = nullptr;
    // After the account step: the trimmed account number does not start with "03".
    const char *contaSem03 = nullptr;
};

[[noreturn]] void RecusarRemessa(const char *codigo, const char *nome);
// The same with the bank's own wording (UTF-8, "%s" for code and name).
[[noreturn]] void RecusarRemessa(const char *codigo, const char *nome, const char *formato);
[[noreturn]] void RecusarRetorno(const char *codigo, const char *nome, Redacao redacao);

// The default values of the line, or nothing for a header of another length. In the
// T-segment form a T segment's "nossonumero" is the number the pieces compose,
// trimmed; a field with no digit but zeros leaves the line without one.
std::optional<TrkValores> LerLinha(FormaRetorno forma, const QByteArray &cabecalho,
                                   const QByteArray &segunda, const QByteArray &detalhe,
                                   std::span<const ParteNumero> numeroSegmentoT = {});

QByteArray Conselho(const PassosConselho &passos, const QByteArray &numeroConta,
                    const QByteArray &codigoCedente, const QByteArray &agencia,
                    const QByteArray &campoExtra, const QByteArray &carteira);

// The published operations every such bank shares, from the values of `Banco`.
template<typename Banco>
class TrkBancoFormasComuns : public TrkClasseBanco
{
public:
    static void GetNomeBanco(QByteArray &nome) { nome = rkCnab::Texto(Banco::Nome); }

    static bool GerarRemessa(TrkCobranca &, QByteArrayList &)
    {
        RecusarRemessa(Banco::Codigo, Banco::Nome, Banco::RecusaRemessa);
    }
    // A bank with its own wording hides this one.
    static constexpr const char *RecusaRemessa = "Geração de arquivo remessa não está disponível para o banco %s - %s";

    static bool LerRetorno(TrkCobranca &, const QByteArrayList &)
    {
        RecusarRetorno(Banco::Codigo, Banco::Nome, Banco::RedacaoRetorno);
    }

    static void HintHomologacao(QByteArray &conselho, const QByteArray &, const QByteArray &numeroConta,
                                const QByteArray &, const QByteArray &codigoCedente,
                                const QByteArray &agencia, const QByteArray &, const QByteArray &campoExtra,
                                const QByteArray &carteira)
    {
        conselho = Conselho(Banco::Conselho, numeroConta, codigoCedente, agencia, campoExtra, carteira);
    }

    static void KxLerRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, QByteArray &resultado)
    {
        TextoDosValores<LerValoresRetorno>(cabecalho, segunda, detalhe, resultado);
    }

    static void LerValoresRetorno(const QByteArray &cabecalho, const QByteArray &segunda,
                             const QByteArray &detalhe, TrkValores &resultado)
    {
        std::optional<TrkValores> lista;
        if constexpr (Banco::Forma == FormaRetorno::SegmentoT)
            lista = LerLinha(Banco::Forma, cabecalho, segunda, detalhe, Banco::NumeroSegmentoT);
        else
            lista = LerLinha(Banco::Forma, cabecalho, segunda, detalhe);
        if (lista && Banco::AjustarRetorno(*lista, cabecalho, detalhe))
            resultado = std::move(*lista);
        else
            resultado = {};
    }

    // A bank without corrections keeps the default values.
    static bool AjustarRetorno(TrkValores &, const QByteArray &, const QByteArray &) { return true; }
};

} // namespace rkFormasComuns
