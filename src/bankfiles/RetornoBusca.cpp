#include "RetornoBusca.h"

#include "CobrancaClass.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "SituacaoBanco.h"
#include "ValorSql.h"

#include <QFileInfo>
#include <QRegularExpression>

struct TBuscaRetorno::Conta
{
    qint64 id = 0;
    QString banco;
    QString agencia;
    QString numero;
    QStringList codigos;
    QString emissao;
    QString carteira;
    QString cnab;
    QString campoExtra;
    bool numeradaPeloBanco = false;

    // The bank's number a line gives, as a charge of this account keeps it.
    QString numeroDoBanco(const QString &daLinha) const
    {
        return NumeroDoBanco::daConfirmacao(banco, emissao, carteira, cnab, campoExtra, daLinha).trimmed();
    }
};

// The accounts a file's lines answer for: those its header names, or, where it names
// none (or none of the company's), every account of its bank, and then a slip of any
// account is found by the program's number, as it always was.
struct TBuscaRetorno::Escopo
{
    QString banco;
    ContaDoArquivo conta;
    bool aberto = true;
    QList<const Conta *> contas;

    bool contem(const Conta *c) const { return c && contas.contains(c); }
};

namespace {

// One charge the statement answered.
struct Achada
{
    CobrancaDoRetorno cobranca;
    QString nossoNumero;
    QString documento;
    SituacaoBanco::Estado estado = SituacaoBanco::Estado::NuncaEnviada;
    qint64 idConta = 0;
    QString bancoRegistro;
    QString agenciaRegistro;
    QString contaRegistro;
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
        c.noBanco = EncargosNoBanco::doBanco(int(r.inteiro(i, QStringLiteral("RS"))),
                                             r.textoNumerico(i, QStringLiteral("VL_JUROSBANCO_RECB")),
                                             r.textoNumerico(i, QStringLiteral("VL_MULTABANCO_RECB")),
                                             r.data(i, QStringLiteral("DT_VENCIMENTOBANCO_RECB")));
        a.idConta = r.inteiro(i, QStringLiteral("ID_CONTA_CB"));
        a.bancoRegistro = r.texto(i, QStringLiteral("ST_BANCO_CB")).trimmed();
        a.agenciaRegistro = r.texto(i, QStringLiteral("ST_AGENCIABANCO_CB")).trimmed();
        a.contaRegistro = r.texto(i, QStringLiteral("ST_CONTA_CB")).trimmed();
        achadas << a;
    }
    return achadas;
}

// The seu número is the program's own text, echoed: searched as it was written.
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

} // namespace

TBuscaRetorno::TBuscaRetorno(TDadosSeguranca *usuario) : m_usuario(usuario), m_cobranca(std::make_unique<TCobranca>())
{
}

TBuscaRetorno::~TBuscaRetorno() = default;

const QList<TBuscaRetorno::Conta> &TBuscaRetorno::contas()
{
    if (m_contas)
        return *m_contas;
    m_contas = std::make_unique<QList<Conta>>();
    const ResultadoSql r = m_cobranca->contasParaRetorno();
    for (int i = 0; i < r.linhas(); ++i) {
        Conta c;
        const auto texto = [&](const char *coluna) { return r.texto(i, QLatin1String(coluna)).trimmed(); };
        c.id = r.inteiro(i, QStringLiteral("ID_CONTA_CB"));
        c.banco = texto("ST_BANCO_CB");
        c.agencia = texto("ST_AGENCIABANCO_CB");
        c.numero = texto("ST_CONTA_CB");
        c.codigos = QStringList{texto("ST_CODIGOACENTE_CB"), texto("ST_CODEMPRESA_CB"), texto("ST_CAMPOEXTRA_CB")};
        c.emissao = r.texto(i, QStringLiteral("NM_EMISSAO_CB"));
        c.carteira = r.texto(i, QStringLiteral("ST_CARTEIRA_CB"));
        c.cnab = r.texto(i, QStringLiteral("NM_CNAB_CB"));
        c.campoExtra = r.texto(i, QStringLiteral("ST_CAMPOEXTRA_CB"));
        c.numeradaPeloBanco = NumeroDoBanco::bancoNumera(c.banco, c.emissao, c.carteira, c.cnab);
        *m_contas << c;
    }
    return *m_contas;
}

const TBuscaRetorno::Escopo &TBuscaRetorno::escopo(const TLinhaRetorno &linha)
{
    const QString banco = linha.banco.trimmed();
    for (const Escopo &e : std::as_const(m_escopos))
        if (e.banco == banco && e.conta == linha.conta)
            return e;
    Escopo e;
    e.banco = banco;
    e.conta = linha.conta;
    QList<const Conta *> doBanco;
    for (const Conta &c : contas())
        if (c.banco == banco)
            doBanco << &c;
    if (!linha.conta.aberta())
        for (const Conta *c : std::as_const(doBanco))
            if (linha.conta.confere(c->agencia, c->numero, c->codigos))
                e.contas << c;
    e.aberto = e.contas.isEmpty();
    if (e.aberto)
        e.contas = doBanco;
    m_escopos << e;
    return m_escopos.last();
}

TBuscaRetorno::Busca TBuscaRetorno::localizar(const TLinhaRetorno &linha, CobrancaDoRetorno &cobranca,
                                              QString &motivo)
{
    const QString banco = linha.banco.trimmed();
    const Escopo &esc = escopo(linha);
    const QList<Conta> &todas = contas();
    // The number the line gives as the bank's, where the bank numbers the slip.
    const QString daLinha = NumeroDoBanco::informado(linha.nossoNumero) ? linha.nossoNumero.trimmed() : QString();

    // The program's numbers: the seu número as written, the bank's nosso número in
    // each form the program may keep it in.
    QStringList chaves;
    const QString seu = chave(linha.seuNumero);
    if (!seu.isEmpty())
        chaves << seu;
    for (const QString &c : NumeroDoBanco::chavesDeBusca(banco, linha.nossoNumero))
        if (!chaves.contains(c))
            chaves << c;
    // The bank's number, as each of the file's accounts that the bank numbers keeps it.
    QStringList documentos;
    if (!daLinha.isEmpty())
        for (const Conta *c : esc.contas)
            if (c->numeradaPeloBanco)
                for (const QString &d : NumeroDoBanco::chavesDeBusca(banco, c->numeroDoBanco(daLinha), {c->carteira}))
                    if (!documentos.contains(d))
                        documentos << d;
    // The ids the remittance wrote for the company, where the bank gives them back.
    QList<qint64> ids;
    if (!banco.isEmpty()) {
        QStringList campos = linha.daEmpresa;
        // a seu número the reader took from the nosso número is no field of the company's
        if (linha.seuNumero.trimmed() != linha.nossoNumero.trimmed())
            campos << linha.seuNumero;
        for (const QString &campo : campos)
            if (const qint64 id = idDoCampo(campo); id > 0 && !ids.contains(id))
                ids << id;
    }
    const QList<Achada> achadas = lerAchadas(m_cobranca->buscarParaLiquidacao(chaves, ids, documentos));

    // The account that registered each charge's slip: the bank data the charge keeps
    // from the registration, or, where it keeps none, the account it is on.
    // An account whose agency or number the clerk rewrote since ("12345-6" as
    // "012345-6") is still the one its slips were registered with: the texts are
    // compared as the header's are, digits without leading zeros, and, failing that,
    // the charge's own account of the same bank registered them.
    const auto digitos = [](const QString &texto) {
        const QString d = KxUteis::OnlyDigits(texto);
        qsizetype i = 0;
        while (i < d.size() && d.at(i) == QLatin1Char('0'))
            ++i;
        return d.mid(i);
    };
    const auto registro = [&](const Achada &a) -> const Conta * {
        if (!a.bancoRegistro.isEmpty() || !a.contaRegistro.isEmpty()) {
            const auto procurar = [&](const auto &mesma) -> const Conta * {
                const Conta *achada = nullptr;
                for (const Conta &c : todas)
                    if (c.banco == a.bancoRegistro && mesma(c)) {
                        if (c.id == a.idConta)
                            return &c;
                        if (!achada)
                            achada = &c;
                    }
                return achada;
            };
            if (const Conta *c = procurar([&](const Conta &c) {
                    return c.agencia == a.agenciaRegistro && c.numero == a.contaRegistro;
                }))
                return c;
            if (const Conta *c = procurar([&](const Conta &c) {
                    return digitos(c.agencia) == digitos(a.agenciaRegistro)
                           && digitos(c.numero) == digitos(a.contaRegistro);
                }))
                return c;
            return procurar([&](const Conta &c) { return c.id == a.idConta; });
        }
        for (const Conta &c : todas)
            if (c.id == a.idConta)
                return &c;
        return nullptr;
    };
    // A slip of the file's account (of its bank, where the header names none).
    const auto daConta = [&](const Conta *c) { return c && esc.contem(c); };
    const auto doArquivo = [&](const Conta *c) { return esc.aberto || daConta(c); };
    // A charge with the account that registered its slip, as the search weighs it.
    struct Candidata
    {
        const Achada *achada;
        const Conta *conta;
    };
    QList<Candidata> candidatas;
    candidatas.reserve(achadas.size());
    for (const Achada &a : achadas)
        candidatas << Candidata{&a, registro(a)};
    const auto contaDe = [](const Candidata &c) { return c.conta; };
    // Two slips answer the line: neither is taken, and the clerk hears which.
    const auto duvida = [&](const Achada &uma, const Achada &outra) {
        cobranca = uma.cobranca;
        motivo = QStringLiteral("A linha serve às cobranças #%1 e #%2: nada foi alterado; confira o retorno com "
                                "o banco.")
                     .arg(uma.cobranca.id)
                     .arg(outra.cobranca.id);
        return Busca::Ambigua;
    };
    const auto encontrada = [&](const Achada &a, const Conta *conta) {
        cobranca = a.cobranca;
        cobranca.idContaRegistro = conta ? conta->id : 0;
        return Busca::Encontrada;
    };
    // The program's number the line gives agrees with the charge's.
    const auto numeroConfere = [&](const Achada &a) {
        if (!NumeroDoBanco::informado(linha.nossoNumero) && chave(linha.seuNumero).isEmpty())
            return true;
        return NumeroDoBanco::mesmoNumero(banco, a.nossoNumero, linha.nossoNumero)
               || (!seu.isEmpty() && a.nossoNumero.trimmed().startsWith(seu)
                   && a.nossoNumero.trimmed().size() <= seu.size() + 2);
    };

    // 1. The charge a company field names, its slip of the file's account and the line's
    // number agreeing. Two fields naming two such charges leave the line in doubt.
    QList<const Candidata *> nomeadas;
    for (const qint64 id : ids)
        for (const Candidata &c : candidatas)
            if (c.achada->cobranca.id == id && daConta(contaDe(c))
                && (contaDe(c)->numeradaPeloBanco || numeroConfere(*c.achada))) {
                nomeadas << &c;
                break;
            }
    if (nomeadas.size() > 1) {
        cobranca = nomeadas.first()->achada->cobranca;
        motivo = QStringLiteral("Os campos da empresa desta linha nomeiam as cobranças #%1 e #%2: nada foi "
                                "alterado; confira o retorno com o banco.")
                     .arg(nomeadas.at(0)->achada->cobranca.id)
                     .arg(nomeadas.at(1)->achada->cobranca.id);
        return Busca::OutroNumero;
    }
    if (nomeadas.size() == 1) {
        const Achada &a = *nomeadas.first()->achada;
        const Conta *conta = contaDe(*nomeadas.first());
        if (!conta->numeradaPeloBanco)
            return encontrada(a, conta);
        encontrada(a, conta);
        const QString numero = daLinha.isEmpty() ? QString() : conta->numeroDoBanco(daLinha);
        if (!NumeroDoBanco::informado(numero) || NumeroDoBanco::mesmoNumero(banco, a.documento, numero))
            return Busca::Encontrada;
        if (NumeroDoBanco::guardado(a.estado, conta->banco, conta->campoExtra, a.documento)) {
            motivo = QStringLiteral("O número do banco %1 não é o da cobrança #%2, que guarda o número %3 do "
                                    "banco: nada foi alterado; confira o retorno com o banco.")
                         .arg(numero, QString::number(a.cobranca.id), a.documento.trimmed());
            return Busca::OutroNumero;
        }
        cobranca.numeroNovo = numero;
        return Busca::Encontrada;
    }

    // 2. The charge whose slip, of an account the bank numbers, keeps the bank's number.
    if (!daLinha.isEmpty()) {
        QList<const Candidata *> porNumero;
        for (const Candidata &c : candidatas) {
            const Conta *conta = contaDe(c);
            if (daConta(conta) && conta->numeradaPeloBanco
                && NumeroDoBanco::mesmoNumero(banco, c.achada->documento, conta->numeroDoBanco(daLinha)))
                porNumero << &c;
        }
        if (porNumero.size() == 1)
            return encontrada(*porNumero.first()->achada, contaDe(*porNumero.first()));
        if (porNumero.size() > 1)
            return duvida(*porNumero.at(0)->achada, *porNumero.at(1)->achada);
    }

    // 3. The program's number: the seu número first, the bank's nosso número when it
    // finds nothing; a number equal to the stored one wins over one that only agrees.
    // A slip the bank numbered under another number of its own is not the line's,
    // whatever number the program printed on it.
    QList<const Candidata *> programa;
    for (const Candidata &c : candidatas) {
        const Conta *conta = contaDe(c);
        if (!doArquivo(conta) || c.achada->nossoNumero.trimmed().isEmpty())
            continue;
        if (conta && conta->numeradaPeloBanco && !daLinha.isEmpty()
            && NumeroDoBanco::guardado(c.achada->estado, conta->banco, conta->campoExtra, c.achada->documento)
            && !NumeroDoBanco::mesmoNumero(banco, c.achada->documento, conta->numeroDoBanco(daLinha)))
            continue;
        programa << &c;
    }
    struct Resultado
    {
        Busca busca = Busca::NaoEncontrada;
        const Candidata *candidata = nullptr;
        bool exata = false;
        QList<const Achada *> varias;
    };
    const auto procurar = [&](bool peloSeu) {
        Resultado r;
        const QString numero = peloSeu ? seu : linha.nossoNumero.trimmed();
        if (peloSeu ? seu.isEmpty() : !NumeroDoBanco::informado(numero))
            return r;
        const QString filtrado = chave(numero);
        QList<const Candidata *> encontradas;
        const Candidata *igual = nullptr;
        int iguais = 0;
        for (const Candidata *c : std::as_const(programa)) {
            const QString armazenado = c->achada->nossoNumero.trimmed();
            const bool confere = peloSeu ? armazenado.startsWith(seu) && armazenado.size() <= seu.size() + 2
                                         : NumeroDoBanco::mesmoNumero(banco, armazenado, numero);
            if (!confere)
                continue;
            if (armazenado == filtrado) {
                igual = c;
                ++iguais;
            }
            encontradas << c;
        }
        if (encontradas.isEmpty())
            return r;
        if (iguais == 1 || encontradas.size() == 1) {
            r.busca = Busca::Encontrada;
            r.candidata = iguais == 1 ? igual : encontradas.first();
            r.exata = iguais == 1;
            return r;
        }
        r.busca = Busca::Ambigua;
        r.varias = {encontradas.at(0)->achada, encontradas.at(1)->achada};
        return r;
    };
    const auto concluir = [&](const Resultado &r) {
        if (r.busca == Busca::Encontrada)
            return encontrada(*r.candidata->achada, contaDe(*r.candidata));
        if (r.busca == Busca::Ambigua)
            return duvida(*r.varias.at(0), *r.varias.at(1));
        return r.busca;
    };
    // A seu número the reader copied from the nosso número is searched as written
    // first; the nosso número's own forms (a printed number without the check digits
    // the bank writes joined) are still tried when that finds nothing.
    const Resultado peloSeu = procurar(true);
    if (peloSeu.exata)
        return concluir(peloSeu);
    const Resultado peloNosso = procurar(false);
    if (peloNosso.exata || peloSeu.busca == Busca::NaoEncontrada)
        return concluir(peloNosso);
    return concluir(peloSeu);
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
