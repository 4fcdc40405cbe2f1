#include "RetornoBusca.h"

#include "CobrancaClass.h"
#include "NumeroDoBanco.h"
#include "SituacaoBanco.h"
#include "ValorSql.h"

#include <QFileInfo>
#include <QRegularExpression>

struct TBuscaRetorno::Conta
{
    qint64 id = 0;
    QString banco;
    QString emissao;
    QString carteira;
    QString cnab;
    QString campoExtra;
};

namespace {

// One charge the statement answered.
struct Achada
{
    CobrancaDoRetorno cobranca;
    QString nossoNumero;
    QString documento;
    SituacaoBanco::Estado estado = SituacaoBanco::Estado::NuncaEnviada;
    QString bancoConta;
    QString emissao;
    QString carteira;
    QString cnab;
    QString campoExtra;

    bool numeradaPeloBanco() const { return NumeroDoBanco::bancoNumera(bancoConta, emissao, carteira, cnab); }
    // The bank's number the line gives, as this charge keeps it.
    QString numeroDoBanco(const QString &daLinha) const
    {
        return NumeroDoBanco::daConfirmacao(bancoConta, emissao, carteira, cnab, campoExtra, daLinha).trimmed();
    }
};

QList<Achada> lerAchadas(const ResultadoSql &r)
{
    QList<Achada> achadas;
    achadas.reserve(r.linhas());
    for (int i = 0; i < r.linhas(); ++i) {
        Achada a;
        CobrancaDoRetorno &c = a.cobranca;
        c.id = int(r.inteiro(i, QStringLiteral("ID_RECEBIMENTO_RECB")));
        c.status = int(r.inteiro(i, QStringLiteral("FL_STATUS_RECB")));
        c.emitido = r.dinheiro(i, QStringLiteral("VL_EMITIDO_RECB"));
        c.idEmpresa = int(r.inteiro(i, QStringLiteral("ID_EMPRESA_EMP")));
        c.vencimento = r.data(i, QStringLiteral("DT_VENCIMENTO_RECB"));
        c.taxaJuros = r.textoNumerico(i, QStringLiteral("VL_TXJUROS_RECB"));
        c.taxaMulta = r.textoNumerico(i, QStringLiteral("VL_TXMULTA_RECB"));
        c.pagoBanco = int(r.inteiro(i, QStringLiteral("PAGOBANCO")));
        a.documento = r.texto(i, QStringLiteral("ST_DOCUMENTOEX_RECB"));
        c.numeroLido = a.documento;
        a.nossoNumero = r.texto(i, QStringLiteral("ST_NOSSONUMERO_RECB"));
        a.estado = SituacaoBanco::estado(int(r.inteiro(i, QStringLiteral("RS"))));
        a.bancoConta = r.texto(i, QStringLiteral("BANCOCONTA")).trimmed();
        a.emissao = r.texto(i, QStringLiteral("NM_EMISSAO_CB"));
        a.carteira = r.texto(i, QStringLiteral("ST_CARTEIRA_CB"));
        a.cnab = r.texto(i, QStringLiteral("NM_CNAB_CB"));
        a.campoExtra = r.texto(i, QStringLiteral("ST_CAMPOEXTRA_CB"));
        achadas << a;
    }
    return achadas;
}

// The number searched among the nossos números: without a digit it would match
// every charge, so none.
QString chave(const QString &numero)
{
    static const QRegularExpression algarismo(QStringLiteral("[0-9]"));
    const QString c = TCobranca::filtrarNossoNumero(numero.trimmed()).trimmed();
    return c.contains(algarismo) ? c : QString();
}

// The charge's id a company field holds: digits only, not zero.
qint64 idDoCampo(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return t.toLongLong();
}

// The search by nosso número (a slip the program printed keeps the number the bank
// confirms, even where the bank numbers its slips). The
// bank may leave out the check digit, so the number is a prefix of the stored one;
// when it is the prefix of several, only an exact match is safe. A stored number
// longer than the check digit and its separator is another charge's number that
// merely begins the same way.
TBuscaRetorno::Busca porNossoNumero(const QList<Achada> &achadas, const QString &numero, CobrancaDoRetorno &cobranca,
                                    bool &exata)
{
    exata = false;
    const QString c = chave(numero);
    if (c.isEmpty())
        return TBuscaRetorno::Busca::NaoEncontrada;
    QList<const Achada *> encontradas;
    int igual = -1;
    for (const Achada &a : achadas) {
        if (!a.nossoNumero.startsWith(c) || a.nossoNumero.trimmed().isEmpty())
            continue;
        const QString armazenado = a.nossoNumero.trimmed();
        if (armazenado.size() > c.size() + 2)
            continue;
        if (armazenado == c)
            igual = igual == -1 ? int(encontradas.size()) : -2;
        encontradas << &a;
    }
    if (encontradas.isEmpty())
        return TBuscaRetorno::Busca::NaoEncontrada;
    if (igual >= 0) {
        cobranca = encontradas.at(igual)->cobranca;
        exata = true;
        return TBuscaRetorno::Busca::Encontrada;
    }
    if (encontradas.size() == 1) {
        cobranca = encontradas.first()->cobranca;
        return TBuscaRetorno::Busca::Encontrada;
    }
    return TBuscaRetorno::Busca::Ambigua;
}

} // namespace

TBuscaRetorno::TBuscaRetorno(TDadosSeguranca *usuario) : m_usuario(usuario), m_cobranca(std::make_unique<TCobranca>())
{
}

TBuscaRetorno::~TBuscaRetorno() = default;

const QList<TBuscaRetorno::Conta> &TBuscaRetorno::contasNumeradasPeloBanco(const QString &banco)
{
    auto it = m_contas.find(banco);
    if (it != m_contas.end())
        return *it;
    QList<Conta> contas;
    const ResultadoSql r = m_cobranca->contasDoBanco(banco);
    for (int i = 0; i < r.linhas(); ++i) {
        Conta c;
        c.id = r.inteiro(i, QStringLiteral("ID_CONTA_CB"));
        c.banco = r.texto(i, QStringLiteral("BANCOCONTA")).trimmed();
        c.emissao = r.texto(i, QStringLiteral("NM_EMISSAO_CB"));
        c.carteira = r.texto(i, QStringLiteral("ST_CARTEIRA_CB"));
        c.cnab = r.texto(i, QStringLiteral("NM_CNAB_CB"));
        c.campoExtra = r.texto(i, QStringLiteral("ST_CAMPOEXTRA_CB"));
        if (NumeroDoBanco::bancoNumera(c.banco, c.emissao, c.carteira, c.cnab))
            contas << c;
    }
    return *m_contas.insert(banco, contas);
}

TBuscaRetorno::Busca TBuscaRetorno::localizar(const TLinhaRetorno &linha, CobrancaDoRetorno &cobranca,
                                              QString &motivo)
{
    const QString seu = chave(linha.seuNumero);
    const QString nosso = chave(linha.nossoNumero);
    QStringList chaves;
    if (!seu.isEmpty())
        chaves << seu;
    if (!nosso.isEmpty() && nosso != seu)
        chaves << nosso;
    // The ids the remittance wrote for the company, where the bank gives them back.
    QList<qint64> ids;
    const QString banco = linha.banco.trimmed();
    if (!banco.isEmpty()) {
        QStringList campos = linha.daEmpresa;
        // a seu número the reader took from the nosso número is no field of the company's
        if (linha.seuNumero.trimmed() != linha.nossoNumero.trimmed())
            campos << linha.seuNumero;
        for (const QString &campo : campos)
            if (const qint64 id = idDoCampo(campo); id > 0 && !ids.contains(id))
                ids << id;
    }
    const QList<Achada> achadas = lerAchadas(m_cobranca->buscarParaLiquidacao(chaves, ids));

    // A slip the bank numbers, by what the remittance wrote for the company: the
    // charge of this bank's account whose id it is. A company field that names no
    // such charge finds nothing this way.
    const QString daLinha = NumeroDoBanco::informado(linha.nossoNumero) ? linha.nossoNumero.trimmed() : QString();
    // Two fields naming two such charges leave the line's charge in doubt: neither is
    // taken, so the bank's number never lands on the wrong one.
    QList<const Achada *> nomeadas;
    for (const qint64 id : ids)
        for (const Achada &a : achadas)
            if (a.cobranca.id == id && a.bancoConta == banco && a.numeradaPeloBanco()) {
                nomeadas << &a;
                break;
            }
    if (nomeadas.size() > 1) {
        cobranca = nomeadas.first()->cobranca;
        motivo = QStringLiteral("Os campos da empresa desta linha nomeiam as cobranças #%1 e #%2: nada foi "
                                "alterado; confira o retorno com o banco.")
                     .arg(nomeadas.at(0)->cobranca.id)
                     .arg(nomeadas.at(1)->cobranca.id);
        return Busca::OutroNumero;
    }
    for (const qint64 id : ids) {
        for (const Achada &a : achadas) {
            if (a.cobranca.id != id || a.bancoConta != banco || !a.numeradaPeloBanco())
                continue;
            cobranca = a.cobranca;
            const QString numero = daLinha.isEmpty() ? QString() : a.numeroDoBanco(daLinha);
            if (!NumeroDoBanco::informado(numero) || numero == a.documento.trimmed())
                return Busca::Encontrada;
            if (NumeroDoBanco::guardado(a.estado, a.bancoConta, a.campoExtra, a.documento)) {
                motivo = QStringLiteral("O número do banco %1 não é o da cobrança #%2, que guarda o número %3 do "
                                        "banco: nada foi alterado; confira o retorno com o banco.")
                             .arg(numero, QString::number(a.cobranca.id), a.documento.trimmed());
                return Busca::OutroNumero;
            }
            cobranca.numeroNovo = numero;
            return Busca::Encontrada;
        }
    }

    // By the bank's number a charge of such an account keeps.
    if (!daLinha.isEmpty() && !banco.isEmpty()) {
        QList<Achada> porNumero;
        for (const Conta &conta : contasNumeradasPeloBanco(banco)) {
            const QString numero =
                NumeroDoBanco::daConfirmacao(conta.banco, conta.emissao, conta.carteira, conta.cnab, conta.campoExtra,
                                             daLinha)
                    .trimmed();
            if (NumeroDoBanco::informado(numero))
                porNumero << lerAchadas(m_cobranca->buscarPorNumeroDoBanco(conta.id, numero));
        }
        if (porNumero.size() == 1) {
            cobranca = porNumero.first().cobranca;
            return Busca::Encontrada;
        }
        if (porNumero.size() > 1)
            return Busca::Ambigua;
    }

    // The program's number: the seu número first, the bank's nosso número when it
    // finds nothing; a number equal to the stored one wins over one that only begins it.
    bool exata = false;
    const Busca busca = porNossoNumero(achadas, linha.seuNumero, cobranca, exata);
    if (exata || linha.nossoNumero.trimmed() == linha.seuNumero.trimmed())
        return busca;
    CobrancaDoRetorno outra;
    const Busca outraBusca = porNossoNumero(achadas, linha.nossoNumero, outra, exata);
    if (exata || busca == Busca::NaoEncontrada) {
        cobranca = outra;
        return outraBusca;
    }
    return busca;
}

bool TBuscaRetorno::guardarNumero(const TLinhaRetorno &linha, const CobrancaDoRetorno &cobranca, QString &motivo)
{
    const QString auditoria = QStringLiteral("Número do banco %1 guardado na cobrança %2 pelo retorno %3")
                                  .arg(cobranca.numeroNovo, QString::number(cobranca.id),
                                       QFileInfo(linha.arquivo).fileName());
    if (m_cobranca->guardarNumeroDoBanco(cobranca.id, cobranca.numeroLido, cobranca.numeroNovo, m_usuario,
                                         auditoria))
        return true;
    motivo = QStringLiteral("A cobrança #%1 mudou desde a leitura do retorno: leia o retorno de novo.").arg(cobranca.id);
    return false;
}
