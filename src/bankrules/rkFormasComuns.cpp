#include "rkFormasComuns.h"

#include "RetornoPadrao.h"

#include <algorithm>

using rkCnab::Aparar;

namespace rkFormasComuns {

void RecusarRemessa(const char *codigo, const char *nome)
{
    RecusarRemessa(codigo, nome, "Geração de arquivo remessa não está disponível para o banco %s - %s");
}

void RecusarRemessa(const char *codigo, const char *nome, const char *formato)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(QString::fromUtf8(formato), {codigo, rkCnab::Texto(nome)}));
}

void RecusarRetorno(const char *codigo, const char *nome, Redacao redacao)
{
    throw rkCobranca::Erro(rkCobranca::Mensagem(
        redacao == Redacao::Remessa
            ? QStringLiteral("Processamento de arquivo remessa não está disponível para o banco %s - %s")
            : QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %s - %s"),
        {codigo, rkCnab::Texto(nome)}));
}

std::optional<TrkValores> LerLinha(FormaRetorno forma, const QByteArray &cabecalho,
                                   const QByteArray &segunda, const QByteArray &detalhe,
                                   std::span<const ParteNumero> numeroSegmentoT)
{
    const qsizetype tamanho = cabecalho.size();
    if (tamanho != 120 && tamanho != 240 && tamanho != 400)
        return std::nullopt;
    TrkValores lista = RetornoPadrao::LerLinhaRetornoPadrao(cabecalho, segunda, detalhe);
    if (forma == FormaRetorno::SegmentoT && tamanho == 240 && rkCobranca::Trecho(detalhe, 14, 1) == "T") {
        // the common reading of 38-57 is not the number as the bank fills the field
        QByteArray numero;
        bool algarismo = false;
        for (const ParteNumero &p : numeroSegmentoT) {
            const QByteArray campo = rkCobranca::Trecho(detalhe, p.posicao, p.tamanho);
            algarismo = algarismo
                        || std::any_of(campo.cbegin(), campo.cend(), [](char c) { return c >= '1' && c <= '9'; });
            numero += p.antes + campo;
        }
        if (algarismo)
            lista.definir("nossonumero", Aparar(numero));
        else
            lista.remover("nossonumero");
    }
    return lista;
}

namespace {

// Empty, or not `tamanho` characters when the bank asks for a length.
bool Falta(const QByteArray &texto, int tamanho)
{
    return tamanho > 0 ? texto.size() != tamanho : texto.isEmpty();
}

} // namespace

QByteArray Conselho(const PassosConselho &passos, const QByteArray &numeroConta,
                    const QByteArray &codigoCedente, const QByteArray &agencia,
                    const QByteArray &campoExtra, const QByteArray &carteira)
{
    QByteArray conselho;
    if (Falta(Aparar(agencia), passos.tamanhoAgencia))
        rkCnab::Acrescentar(conselho, passos.agenciaVazia);
    // The account as typed (blanks count as given) where the bank asks for it.
    const auto vazio = [&passos](const QByteArray &texto) {
        return passos.contaComoDigitada ? texto.isEmpty() : Aparar(texto).isEmpty();
    };
    const bool contaFalta = passos.contaComoDigitada ? numeroConta.isEmpty()
                                                     : Falta(Aparar(numeroConta), passos.tamanhoConta);
    if (contaFalta && (passos.contaSemCedente || vazio(codigoCedente)))
        rkCnab::Acrescentar(conselho, passos.contaECedenteVazios);
    if (passos.contaSem03 && Aparar(Aparar(numeroConta).left(2)) != "03")
        rkCnab::Acrescentar(conselho, passos.contaSem03);
    const bool carteiraFora =
        passos.carteiraEsperada ? Aparar(carteira) != passos.carteiraEsperada
                                : Falta(passos.carteiraSemAparar ? carteira : Aparar(carteira), passos.tamanhoCarteira);
    if (passos.carteiraVazia && carteiraFora)
        rkCnab::Acrescentar(conselho, passos.carteiraVazia);
    const QByteArray extra = Aparar(campoExtra);
    if (!passos.campoExtraVazio)
        return conselho;
    if (passos.campoExtraEsperado ? extra != passos.campoExtraEsperado : Falta(extra, passos.tamanhoCampoExtra))
        rkCnab::Acrescentar(conselho, passos.campoExtraVazio);
    else if (passos.campoExtraSemSete && !extra.isEmpty() && extra.size() != 7)
        rkCnab::Acrescentar(conselho, passos.campoExtraSemSete);
    return conselho;
}

} // namespace rkFormasComuns
