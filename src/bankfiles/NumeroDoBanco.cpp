#include "NumeroDoBanco.h"

#include "KxUteis.h"
#include "SituacaoBanco.h"
#include "customDados.h"

#include <QRegularExpression>

namespace NumeroDoBanco {

bool bancoNumera(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab)
{
    const QString b = banco.trimmed();
    const QString e = emissao.trimmed();
    if (b == QLatin1String("033") || b == QLatin1String("353") || b == QLatin1String("070"))
        return e == QLatin1String("1");
    if (b == QLatin1String("001"))
        return e == QLatin1String("1") && KxUteis::OnlyDigits(carteira) == QLatin1String("11019");
    if (b == QLatin1String("341"))
        return carteira == QLatin1String("112") || carteira == QLatin1String("212");
    if (b == QLatin1String("399"))
        return KxUteis::ToInt(e) == 1 && cnab.trimmed() == QLatin1String("240");
    return false;
}

QString paraInstrucao(const QString &banco, const QString &campoExtra, const QString &guardado)
{
    const QString b = banco.trimmed();
    QString numero = guardado.trimmed();
    if (b == QLatin1String("341")) {
        // read back as "carteira/number", the digit after a "-" when there is one
        numero = numero.mid(numero.indexOf(QLatin1Char('/')) + 1);
        const qsizetype traco = numero.indexOf(QLatin1Char('-'));
        return traco < 0 ? numero : numero.left(traco);
    }
    if (b == QLatin1String("001")) {
        // The 240-column return gives the sequence without the agreement of 7 digits
        // that begins the bank's 17-digit number.
        const QString convenio = campoExtra.trimmed();
        const QString digitos = numero.left(numero.indexOf(QLatin1Char('-')));
        if (convenio.size() == 7 && numero.size() < 17 && numero == KxUteis::OnlyDigits(numero) && !numero.isEmpty())
            return convenio + numero.rightJustified(10, QLatin1Char('0'));
        // The numbers of the shorter agreements are 11 digits and the check digit: a
        // shorter one lost digits on the way and names no slip.
        if (convenio.size() != 7 && KxUteis::OnlyDigits(digitos).size() < 11)
            return QString();
    }
    return numero;
}

bool aguardaNumero(TcustomDados &linha)
{
    const auto col = [&linha](const char *nome) { return linha.AsString(QLatin1String(nome)); };
    if (!bancoNumera(col("ST_BANCO_CB"), col("NM_EMISSAO_CB"), col("ST_CARTEIRA_CB"), col("NM_CNAB_CB")))
        return false;
    const SituacaoBanco::Estado estado =
        SituacaoBanco::estado(linha.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB")));
    if (SituacaoBanco::comando(estado) != SituacaoBanco::Comando::Baixa)
        return false;
    // Queued before the bank answered the entry, whatever the column holds (the
    // account's number range fills it too), the number is not the bank's yet; and a
    // number of zeros names no slip.
    if (estado != SituacaoBanco::Estado::BaixaNaFila)
        return true;
    static const QRegularExpression algarismo(QStringLiteral("[1-9]"));
    return !paraInstrucao(col("ST_BANCO_CB"), col("ST_CAMPOEXTRA_CB"), col("ST_DOCUMENTOEX_RECB")).contains(algarismo);
}

QString motivoEspera()
{
    return QStringLiteral("Baixa aguardando o número do banco: o banco numera este boleto e só informa o número no "
                          "retorno que confirma a entrada. A baixa vai na primeira remessa depois desse retorno.");
}

} // namespace NumeroDoBanco
