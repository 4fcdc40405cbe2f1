#include "NumeroDoBanco.h"

#include "CobrancaClass.h"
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

namespace {

// A slip's number taken apart: its sequence and the check digits written after it.
struct Partes
{
    QString sequencia;
    QString digito;
};

// Check digits a bank writes joined to the number, without a separator, in its
// return lines: Banrisul gives its 8 digits and both check digits at 63-72 of its
// 400-column return, the 8 digits alone in its 240-column T segment.
int digitosJuntos(const QString &banco, const QString &digitos)
{
    return banco.trimmed() == QLatin1String("041") && digitos.size() == 10 ? 2 : 0;
}

// The separator before the check digits: Besc writes its 13 digits, a "." and its
// three digits, on the slip and in its return lines alike.
qsizetype separadorDoDigito(const QString &banco, const QString &numero)
{
    qsizetype separador = numero.lastIndexOf(QLatin1Char('-'));
    if (separador < 0)
        separador = numero.lastIndexOf(QLatin1Char(' '));
    if (separador < 0 && banco.trimmed() == QLatin1String("027"))
        separador = numero.lastIndexOf(QLatin1Char('.'));
    return separador;
}

// The widths the program keeps a bank's sequence in (as issued or printed), where a
// bank writes it padded wider: Santander's 7 (400) and 12 (240) digits under its 13
// at the T segment and its 12 at 400, Banrisul's and Itaú's 8.
QList<int> larguras(const QString &banco)
{
    const QString b = banco.trimmed();
    if (b == QLatin1String("033") || b == QLatin1String("353"))
        return {7, 12};
    if (b == QLatin1String("041") || b == QLatin1String("341"))
        return {8};
    return {};
}

Partes partes(const QString &banco, const QString &numero)
{
    QString t = numero.trimmed();
    t = t.mid(t.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    const qsizetype separador = separadorDoDigito(banco, t);
    Partes p;
    if (separador > 0) {
        p.sequencia = KxUteis::OnlyDigits(t.left(separador));
        p.digito = KxUteis::OnlyDigits(t.mid(separador + 1));
        return p;
    }
    p.sequencia = KxUteis::OnlyDigits(t);
    const int juntos = digitosJuntos(banco, p.sequencia);
    if (juntos > 0 && p.sequencia.size() > juntos) {
        p.digito = p.sequencia.right(juntos);
        p.sequencia.chop(juntos);
    }
    return p;
}

QString semZeros(const QString &digitos)
{
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    return digitos.mid(i);
}

} // namespace

bool mesmoNumero(const QString &banco, const QString &guardado, const QString &daLinha)
{
    const Partes g = partes(banco, guardado);
    const Partes l = partes(banco, daLinha);
    if (semZeros(g.sequencia + g.digito).isEmpty() || semZeros(l.sequencia + l.digito).isEmpty())
        return false;
    const QString sequencia = semZeros(g.sequencia);
    if (!g.digito.isEmpty() && !l.digito.isEmpty())
        return sequencia == semZeros(l.sequencia) && g.digito == l.digito;
    // the line leaves the check digit out, or writes it joined at the same width
    if (!g.digito.isEmpty()) {
        const qsizetype largura = l.sequencia.size() - g.digito.size();
        return sequencia == semZeros(l.sequencia)
               || ((largura == g.sequencia.size() || larguras(banco).contains(int(largura)))
                   && semZeros(l.sequencia) == semZeros(g.sequencia + g.digito));
    }
    // kept without its check digit (a printed Banrisul slip), or with it joined
    if (!l.digito.isEmpty())
        return sequencia == semZeros(l.sequencia) || sequencia == semZeros(l.sequencia + l.digito);
    // kept with one or two check digits joined, which the line leaves out: only at the
    // end of the sequence as wide as the line writes it, or as the program keeps that
    // bank's; numbers of another magnitude are other slips
    if (sequencia == semZeros(l.sequencia))
        return true;
    const QList<int> tamanhos = larguras(banco);
    for (int juntos = 1; juntos <= 2; ++juntos) {
        if (g.sequencia.size() <= juntos)
            break;
        const QString semDigito = g.sequencia.chopped(juntos);
        if ((semDigito.size() == l.sequencia.size() || tamanhos.contains(int(semDigito.size())))
            && semZeros(semDigito) == semZeros(l.sequencia))
            return true;
    }
    return false;
}

QStringList chavesDeBusca(const QString &banco, const QString &daLinha, const QStringList &carteiras)
{
    static const QRegularExpression algarismo(QStringLiteral("[0-9]"));
    QStringList chaves;
    const QString filtrado = TCobranca::filtrarNossoNumero(daLinha.trimmed()).trimmed();
    if (filtrado.contains(algarismo))
        chaves << filtrado;
    const Partes l = partes(banco, daLinha);
    const QString sequencia = semZeros(l.sequencia);
    // A number the line gives with its carteira is kept with it (Itaú's "109/..."):
    // the sequence alone begins none of its forms.
    const qsizetype barra = daLinha.indexOf(QLatin1Char('/'));
    QStringList comCarteira = carteiras;
    if (barra > 0)
        comCarteira << daLinha.left(barra).trimmed();
    if (!sequencia.isEmpty()) {
        QList<int> tamanhos = larguras(banco);
        tamanhos.prepend(int(l.sequencia.size()));
        for (const int largura : std::as_const(tamanhos)) {
            if (largura < sequencia.size())
                continue;
            const QString base = sequencia.rightJustified(largura, QLatin1Char('0'));
            if (barra < 0)
                chaves << base;
            for (const QString &carteira : std::as_const(comCarteira))
                if (!carteira.trimmed().isEmpty())
                    chaves << carteira.trimmed() + QLatin1Char('/') + base;
        }
    }
    // a key that begins with another finds nothing the shorter one misses
    QStringList unicas;
    for (const QString &c : std::as_const(chaves)) {
        bool coberta = false;
        for (const QString &outra : std::as_const(chaves))
            if (outra != c && c.startsWith(outra))
                coberta = true;
        if (!coberta && !unicas.contains(c))
            unicas << c;
    }
    return unicas;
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
    case Estado::VencimentoNaFilaSemResposta:
    case Estado::VencimentoEnviadoSemResposta:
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
    case Estado::VencimentoNaFilaSemResposta:
    case Estado::VencimentoEnviadoSemResposta:
        return QStringLiteral("a entrada não foi confirmada pelo banco");
    default:
        return QStringLiteral("o número guardado não é o do banco; leia de novo o retorno que confirmou a entrada");
    }
}

Espera espera(TcustomDados &linha)
{
    const auto col = [&linha](const char *nome) { return linha.AsString(QLatin1String(nome)); };
    if (SituacaoBanco::estado(linha.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB")))
        == SituacaoBanco::Estado::VencimentoNaFilaSemResposta)
        return Espera::RespostaDaEntrada;
    if (!bancoNumera(col("ST_BANCO_CB"), col("NM_EMISSAO_CB"), col("ST_CARTEIRA_CB"), col("NM_CNAB_CB")))
        return Espera::Nenhuma;
    const SituacaoBanco::Estado estado =
        SituacaoBanco::estado(linha.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB")));
    const SituacaoBanco::Comando comando = SituacaoBanco::comando(estado);
    if (comando != SituacaoBanco::Comando::Baixa && comando != SituacaoBanco::Comando::Vencimento)
        return Espera::Nenhuma;
    // Queued before the bank answered the entry, whatever the column holds (the
    // account's number range fills it too), the number is not the bank's yet.
    if (estado != SituacaoBanco::Estado::BaixaNaFila && estado != SituacaoBanco::Estado::VencimentoNaFila)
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
    if (espera == Espera::RespostaDaEntrada)
        return QStringLiteral("Alteração de vencimento aguardando a resposta do banco à entrada: vai na remessa "
                              "seguinte à leitura do retorno que confirmar a entrada; se o banco a rejeitar, a nova "
                              "entrada leva o novo vencimento.");
    if (espera == Espera::NumeroInutil)
        return QStringLiteral("Baixa aguardando o número do banco: o banco confirmou a entrada, mas o número do "
                              "boleto guardado dessa confirmação não pode ser usado na baixa. Leia de novo o "
                              "retorno que confirmou a entrada; se a baixa seguir aguardando, peça ao banco a "
                              "baixa do boleto.");
    return QStringLiteral("Baixa aguardando o número do banco: o banco numera este boleto e só informa o número no "
                          "retorno que confirma a entrada. A baixa vai na primeira remessa depois desse retorno.");
}

} // namespace NumeroDoBanco
