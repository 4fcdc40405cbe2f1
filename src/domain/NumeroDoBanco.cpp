#include "NumeroDoBanco.h"

#include "ComandoPreparado.h"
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
        // A number stored by an older reading of the 240-column return lacks the
        // agreement of 7 digits that begins the bank's 17-digit number.
        const QString convenio = campoExtra.trimmed();
        const QString digitos = numero.left(numero.indexOf(QLatin1Char('-')));
        if (convenio.size() == 7 && numero.size() < 17 && numero == KxUteis::OnlyDigits(numero) && !numero.isEmpty())
            return convenio + numero.rightJustified(10, QLatin1Char('0'));
        // The confirmation keeps the sequence the agreement of 4 or 6 digits leaves.
        if ((convenio.size() == 4 || convenio.size() == 6) && numero.size() == 11 - convenio.size()
            && numero == KxUteis::OnlyDigits(numero))
            return convenio + numero;
        // The numbers of the shorter agreements are 11 digits and the check digit: a
        // shorter one lost digits on the way and names no slip.
        if (convenio.size() != 7 && KxUteis::OnlyDigits(digitos).size() < 11)
            return QString();
    }
    return numero;
}

QString daConfirmacao(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab,
                      const QString &campoExtra, const QString &numero)
{
    if (!bancoNumera(banco, emissao, carteira, cnab))
        return QString();
    const QString b = banco.trimmed();
    QString sequencia = numero.trimmed();
    if (b == QLatin1String("341"))
        return paraInstrucao(b, campoExtra, sequencia);
    if (b == QLatin1String("001")) {
        sequencia = sequencia.left(sequencia.indexOf(QLatin1Char('-')));
        const QString convenio = campoExtra.trimmed();
        const bool comConvenio = convenio.size() == 4 || convenio.size() == 6 || convenio.size() == 7;
        if (comConvenio && sequencia.size() == (convenio.size() == 7 ? 17 : 11) && sequencia.startsWith(convenio)
            && sequencia == KxUteis::OnlyDigits(sequencia))
            return sequencia.mid(convenio.size());
        return numero.trimmed();
    }
    return sequencia;
}

bool informado(const QString &numero)
{
    static const QRegularExpression algarismo(QStringLiteral("[1-9]"));
    return numero.contains(algarismo);
}

bool guardado(SituacaoBanco::Estado estado, const QString &banco, const QString &campoExtra,
              const QString &numero)
{
    using SituacaoBanco::Estado;
    switch (estado) {
    case Estado::NuncaEnviada:
    case Estado::EntradaNaFila:
    case Estado::EntradaEnviada:
    case Estado::BaixaNaFilaSemResposta:
    case Estado::BaixaEnviadaSemResposta:
    case Estado::Rejeitada:
        return false;
    default:
        return informado(numero) && informado(paraInstrucao(banco, campoExtra, numero));
    }
}

QString semNumero(const QString &banco, const QString &emissao, const QString &carteira, const QString &cnab,
                  const QString &campoExtra, int statusRemessa, const QString &numero)
{
    if (!bancoNumera(banco, emissao, carteira, cnab))
        return {};
    using SituacaoBanco::Estado;
    const Estado estado = SituacaoBanco::estado(statusRemessa);
    if (guardado(estado, banco, campoExtra, numero))
        return {};
    switch (estado) {
    case Estado::NuncaEnviada:
    case Estado::EntradaNaFila:
        return QStringLiteral("a entrada ainda não foi enviada ao banco");
    case Estado::EntradaEnviada:
        return QStringLiteral("o banco ainda não confirmou a entrada");
    case Estado::Rejeitada:
        return QStringLiteral("o banco recusou a entrada");
    case Estado::BaixaNaFilaSemResposta:
    case Estado::BaixaEnviadaSemResposta:
        return QStringLiteral("a entrada não foi confirmada pelo banco");
    default:
        return QStringLiteral("o número guardado não é o do banco; leia de novo o retorno que confirmou a entrada");
    }
}

Espera espera(TcustomDados &linha)
{
    const auto col = [&linha](const char *nome) { return linha.AsString(QLatin1String(nome)); };
    if (!bancoNumera(col("ST_BANCO_CB"), col("NM_EMISSAO_CB"), col("ST_CARTEIRA_CB"), col("NM_CNAB_CB")))
        return Espera::Nenhuma;
    const SituacaoBanco::Estado estado =
        SituacaoBanco::estado(linha.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB")));
    if (SituacaoBanco::comando(estado) != SituacaoBanco::Comando::Baixa)
        return Espera::Nenhuma;
    // Queued before the bank answered the entry, whatever the column holds (the
    // account's number range fills it too), the number is not the bank's yet.
    if (estado != SituacaoBanco::Estado::BaixaNaFila)
        return Espera::Confirmacao;
    // The bank confirmed the entry: a number of zeros, or one cut short, names no slip.
    static const QRegularExpression algarismo(QStringLiteral("[1-9]"));
    const QString guardado = col("ST_DOCUMENTOEX_RECB");
    return guardado.contains(algarismo)
                   && paraInstrucao(col("ST_BANCO_CB"), col("ST_CAMPOEXTRA_CB"), guardado).contains(algarismo)
               ? Espera::Nenhuma
               : Espera::NumeroInutil;
}

QString motivoEspera(Espera espera)
{
    if (espera == Espera::NumeroInutil)
        return QStringLiteral("Baixa aguardando o número do banco: o banco confirmou a entrada, mas o número do "
                              "boleto guardado dessa confirmação não pode ser usado na baixa. Leia de novo o "
                              "retorno que confirmou a entrada; se a baixa seguir aguardando, peça ao banco a "
                              "baixa do boleto.");
    return QStringLiteral("Baixa aguardando o número do banco: o banco numera este boleto e só informa o número no "
                          "retorno que confirma a entrada. A baixa vai na primeira remessa depois desse retorno.");
}

} // namespace NumeroDoBanco
