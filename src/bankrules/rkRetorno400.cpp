/*
 * Opens a CNAB 400 return batch and reads a detail line's amounts. AbrirRetorno must run before
 * any detail is read, since it empties the titles and sets the layout from the first line's
 * length.
 */
#include "rkRetorno400.h"

#include "rkCnab.h"

namespace rkRetorno400 {

void AbrirRetorno(TrkCobranca &cobranca, const QByteArrayList &linhas, const QByteArray &codigo,
                  const QByteArray &nome, const QString &sufixo)
{
    cobranca.Titulos.Clear();
    if (linhas.isEmpty())
        rkCnab::RetornoVazio();
    const QByteArray &cabecalho = linhas.first();
    if (cabecalho.size() != 400) {
        cobranca.Layout = lcInvalido;
        // Layout is set before throwing, so the batch keeps the rejected file's layout even though
        // opening fails.
        throw rkCobranca::Erro(
            QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cabecalho.size()));
    }
    cobranca.Layout = lcCNAB400;
    rkCnab::ConferirCabecalhoRetorno(cobranca, cabecalho, codigo, nome, sufixo);
}

void LerValores(const QByteArray &linha, TrkTitulo &titulo)
{
    auto valor = [&](int posicao) { return rkCnab::LerCentavos(rkCobranca::Trecho(linha, posicao, 13)); };
    titulo.ValorDocumento = valor(153);
    titulo.ValorIOF = valor(215);
    titulo.ValorAbatimento = valor(228);
    titulo.ValorDesconto = valor(241);
    titulo.ValorMoraJuros = valor(267);
    // Only the other-credits field is trimmed before parsing; the other five go to LerCentavos
    // exactly as cut.
    titulo.ValorOutrosCreditos = rkCnab::LerCentavos(rkCnab::Aparar(rkCobranca::Trecho(linha, 280, 13)));
}

} // namespace rkRetorno400
