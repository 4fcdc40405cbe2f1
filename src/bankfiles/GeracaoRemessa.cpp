#include "GeracaoRemessa.h"

#include "AlteracaoVencimento.h"
#include "Clock.h"
#include "EncargosNoBanco.h"
#include "ComandoPreparado.h"
#include "ErroServidor.h"
#include "CobrancaClass.h"
#include "Errors.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "NumeroDoBanco.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "SituacaoBanco.h"
#include "TransacaoDados.h"
#include "Win1252.h"
#include "dadosSeguranca.h"
#include "kxxml.h"

#include <QDir>
#include <QSet>
#include <QSaveFile>

namespace {

// The number as the dialog shows it, unless the build took another one.
QString sequencialDoArquivo(const TOpcoesRemessa &opcoes, int numero)
{
    return KxUteis::ToInt(opcoes.sequencialDigitado.trimmed()) == numero ? opcoes.sequencialDigitado
                                                                          : QString::number(numero);
}

} // namespace

namespace {

// An entry of no amount: no bank registers a slip without a value.
bool entradaSemValor(TCobranca &cobrancas)
{
    return SituacaoBanco::comando(SituacaoBanco::estado(cobrancas.AsInteger(QStringLiteral("FL_REMESSASTATUS_RECB"))))
               == SituacaoBanco::Comando::Entrada
           && cobrancas.AsCurrency(QStringLiteral("VL_TOTAL_RECB")) <= Currency();
}

} // namespace

QString TResultadoRemessa::motivoSemValor() const
{
    return QStringLiteral("As entradas das cobranças %1 não foram enviadas: não há valor a cobrar, e o banco não "
                          "registra boleto sem valor. Desmarque-as da remessa.")
        .arg(semValor.join(QStringLiteral(", ")));
}

QString TResultadoRemessa::motivoDasEsperas() const
{
    QStringList motivos;
    if (numerosInuteis.size() < baixasAguardando.size())
        motivos << NumeroDoBanco::motivoEspera(NumeroDoBanco::Espera::Confirmacao);
    if (!numerosInuteis.isEmpty())
        motivos << NumeroDoBanco::motivoEspera(NumeroDoBanco::Espera::NumeroInutil);
    return motivos.join(QLatin1Char(' '));
}

TGeracaoRemessa::TGeracaoRemessa(const TOpcoesRemessa &opcoes, TDadosSeguranca *usuario,
                                 ConexaoDados *conexao)
    : m_opcoes(opcoes), m_usuario(usuario), m_conexao(conexao)
{
}

bool TGeracaoRemessa::jurosAceitos() const
{
    TKxBDados dados(m_conexao);
    dados.OpenSql(QStringLiteral("SELECT EMPRESA.FL_PRORATADIA_EMP AS PRORATADIA, CONTA_BANCO.NM_CNAB_CB AS CNAB FROM EMPRESA\r\n"
                                 "    LEFT JOIN CONTA_BANCO ON (EMPRESA.ID_EMPRESA_EMP = CONTA_BANCO.ID_EMPRESA_EMP)\r\n"
                                 "WHERE CONTA_BANCO.ID_CONTA_CB =")
                  + QString::number(KxUteis::ToInt(m_opcoes.conta.id.trimmed())));
    return dados.AsInteger(QStringLiteral("PRORATADIA")) == 1
           || dados.AsString(QStringLiteral("CNAB")).trimmed() != QLatin1String("240");
}

QString TGeracaoRemessa::nomeArquivoXml(const QDate &dia, const QString &sequencial)
{
    return QStringLiteral("e") + dia.toString(QStringLiteral("dd")) + QStringLiteral("000") + sequencial
           + QStringLiteral(".xml");
}

TResultadoRemessa TGeracaoRemessa::gerar()
{
    return construir(false);
}

TResultadoRemessa TGeracaoRemessa::exportar()
{
    return construir(true);
}

TResultadoRemessa TGeracaoRemessa::construir(bool exportacao)
{
    TResultadoRemessa resultado;
    try {
        kxxml::Nova(12, 1, QDir(Paths::programDir()).filePath(QStringLiteral("logo.png")));
        // The number is taken whatever follows: a failed build keeps its REMESSA row.
        resultado.numero = Principal::novaRemessa(KxUteis::ToInt(m_opcoes.sequencialDigitado.trimmed()));
        TOpcoesRemessa opcoes = m_opcoes;
        opcoes.sequencial = resultado.numero;

        TransacaoDados transacao(m_conexao);
        TCobranca cobrancas(m_conexao);
        // The account's charges, and the write-offs of slips its bank registered
        // whose money another account booked.
        if (!cobrancas.listarRemessaConta(opcoes.idEmpresa, KxUteis::ToInt(opcoes.conta.id.trimmed())))
            throw KxError(QStringLiteral("Não foi possível listar as cobranças da remessa."));
        // The file's totals count what it carries, not what the window listed: a
        // write-off listed as waiting may have got the bank's number since. Only the
        // charges counted here are carried below.
        QSet<int> levadas;
        opcoes.valoresListados.clear();
        for (; !cobrancas.Eof(); cobrancas.Next()) {
            if (NumeroDoBanco::espera(cobrancas) != NumeroDoBanco::Espera::Nenhuma || entradaSemValor(cobrancas))
                continue;
            levadas.insert(cobrancas.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB")));
            opcoes.valoresListados << KxUteis::CurrencyToText(cobrancas.AsCurrency(QStringLiteral("VL_TOTAL_RECB")));
        }
        cobrancas.First();
        TConteudoRemessa conteudo(opcoes);
        conteudo.definirGlobais();

        TKxBDados dados(m_conexao);
        conteudo.definirItensIniciais();
        for (; !cobrancas.Eof(); cobrancas.Next()) {
            const int idCobranca = cobrancas.AsInteger(QStringLiteral("ID_RECEBIMENTO_RECB"));
            const QString id = QString::number(idCobranca);
            // Sent without the bank's number, the write-off would be refused: it
            // stays queued, unmarked, until the confirmation gives the number.
            if (const NumeroDoBanco::Espera espera = NumeroDoBanco::espera(cobrancas);
                espera == NumeroDoBanco::Espera::RespostaDaEntrada) {
                resultado.vencimentosAguardando << id;
                continue;
            } else if (espera != NumeroDoBanco::Espera::Nenhuma) {
                resultado.baixasAguardando << id;
                if (espera == NumeroDoBanco::Espera::NumeroInutil)
                    resultado.numerosInuteis << id;
                continue;
            }
            if (entradaSemValor(cobrancas)) {
                resultado.semValor << id;
                continue;
            }
            // marked while the file was being built: it goes in the next one
            if (!levadas.contains(idCobranca))
                continue;
            conteudo.adicionarCobranca(cobrancas, dados);
            ++resultado.cobrancas;
            if (exportacao)
                continue;
            // A marking that fails must fail the build: reported as done, the charge
            // would never reach the bank.
            // An entry goes out as sent, a write-off as a write-off sent: undone later,
            // the charge still tells the bank holds it until the bank answers.
            dados.ExecSql(SituacaoBanco::sqlAplicar(SituacaoBanco::Evento::RemessaGerada, id.toLongLong(), {},
                                                    resultado.numero));
            dados.ExecSql(AlteracaoVencimento::sqlEntradaLevaOVencimento(id.toLongLong()));
            // What the entry registered, as the bank's late-payment amounts of the slip.
            dados.ExecSql(EncargosNoBanco::sqlGuardar(id.toLongLong(), EncargosNoBanco::registrado(cobrancas)));
            if (m_usuario)
                m_usuario->registrarAuditoria(QStringLiteral("Remessa gerada para cobrança: ") + id);
        }

        if (resultado.cobrancas == 0 && !resultado.semValor.isEmpty())
            throw KxError(QStringLiteral("Nenhuma cobrança para gerar remessa. ") + resultado.motivoSemValor());
        if (resultado.cobrancas == 0 && !resultado.baixasAguardando.isEmpty())
            throw KxError(QStringLiteral("Nenhuma cobrança para gerar remessa. ") + resultado.motivoDasEsperas());
        if (resultado.cobrancas == 0 && !resultado.vencimentosAguardando.isEmpty())
            throw KxError(QStringLiteral("Nenhuma cobrança para gerar remessa. ")
                          + NumeroDoBanco::motivoEspera(NumeroDoBanco::Espera::RespostaDaEntrada));

        if (exportacao) {
            const QString arquivo
                = QDir(Paths::resolve(opcoes.diretorio.trimmed()))
                      .filePath(nomeArquivoXml(Clock::today(), sequencialDoArquivo(opcoes, resultado.numero)));
            QSaveFile saida(arquivo);
            if (!saida.open(QIODevice::WriteOnly)
                || saida.write(Win1252::fromUnicode(
                       kxxml::ObterXML().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"))))
                       < 0
                || !saida.commit())
                throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
            resultado.arquivoXml = arquivo;
        } else {
            kxxml::Visualizar();
            // The file exists from here on: a commit whose answer the connection lost
            // counts as made when the server holds the marks.
            resultado.arquivoGravado = true;
            const int numero = resultado.numero;
            transacao.commitVerificando([&] {
                return !ComandoPreparado(QStringLiteral("SELECT 1 AS HA FROM RECEBIMENTO WHERE NM_REMESSA_RECB = ?"),
                                         m_conexao)
                            .consultar({ValorSql::inteiro(numero)})
                            .vazio();
            });
        }
        resultado.ok = true;
    } catch (const std::exception &e) {
        kxxml::Fim();
        resultado.marcasIncertas = ErrosServidor::falhaDe(e) == FalhaServidor::ResultadoIncerto;
        resultado.erro = resultado.arquivoGravado ? arquivoSemMarcas(resultado.numero, e) : QString::fromUtf8(e.what());
    }
    return resultado;
}

QString TGeracaoRemessa::arquivoSemMarcas(int numero, const std::exception &erro) const
{
    const QString pasta = QDir::toNativeSeparators(Paths::resolve(m_opcoes.diretorio.trimmed()));
    if (ErrosServidor::falhaDe(erro) == FalhaServidor::ResultadoIncerto)
        return QStringLiteral("A conexão com o banco de dados foi perdida enquanto a remessa %1 era gravada, e ainda não "
                              "é possível saber se as cobranças dela foram marcadas como enviadas. O arquivo da remessa "
                              "%1 foi gravado em %2: não o envie ao banco antes de conferir. Quando a conexão voltar, "
                              "abra de novo a geração de remessa: se as cobranças ainda estiverem na lista, a remessa %1 "
                              "não foi gravada, e o arquivo não deve ser enviado; gere a remessa de novo.")
            .arg(numero)
            .arg(pasta);
    return QStringLiteral("A remessa %1 não foi gravada: %2\r\nAs cobranças continuam aguardando remessa. O arquivo "
                          "da remessa %1 já foi gravado em %3: não o envie ao banco; gere a remessa de novo.")
        .arg(numero)
        .arg(QString::fromUtf8(erro.what()), pasta);
}
