#include "SegundaViaOnline.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "EncargosNoBanco.h"
#include "Errors.h"
#include "KxUteisConversoes.h"
#include "KxUteisListas.h"
#include "KxUteisTexto.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ServicoOnline.h"
#include "ServicosOnline.h"
#include "SqlTexto.h"
#include "Win1252.h"
#include "ZipFile.h"
#include "customDados.h"
#include "upload.h"

#include <QDir>
#include <QFile>

namespace SegundaViaOnline {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Items closed by "||"; the line breaks inside an item coded.
QString linhaDeItens(const QStringList &itens)
{
    QString linha;
    for (QString item : itens) {
        item.replace(QLatin1Char('\r'), QLatin1String("|#{13}#")).replace(QLatin1Char('\n'), QLatin1String("|#{10}#"));
        linha += item + QLatin1String("||");
    }
    return linha;
}

// "numero-digito" as the data file writes it: an account without "-" is "-" and the whole text.
QString comTraco(const QString &texto)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    return traco < 0 ? QLatin1Char('-') + texto : texto.left(traco) + QLatin1Char('-') + texto.mid(traco + 1);
}

// A rate as a general number with the decimal comma.
QString taxa(double valor)
{
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString dinheiro(double valor)
{
    return KxUteis::CurrencyToText(Currency::fromDouble(valor));
}

double comoNumero(const QString &texto)
{
    return KxUteis::ToCurrency(texto).toLongDouble();
}

QString linhaEmpresa(TcustomDados &d, bool temLinha)
{
    const auto col = [&](const char *c) { return temLinha ? d.AsString(QLatin1String(c)) : QString(); };
    QStringList itens{col("ST_SENHA_EMP"),
                      Principal::decifrarCampoEmpresa(col("ST_SEGURANCA_EMP"), Principal::fraseSecretaEmpresa(),
                                                      col("FL_CRIPT_EMP").trimmed() == QLatin1String("1")),
                      col("ST_TELEFONE_EMP"),
                      col("FL_INDISPONIBILIZAR_EMP"),
                      QString(),
                      QString(),
                      QString(),
                      col("FL_PRORATADIA_EMP")};
    if (col("FL_AUTOINADIMPLENCIA_EMP").trimmed() == QLatin1String("1"))
        itens << col("ST_CARTA1COB_EMP") << col("ST_CARTA2COB_EMP") << col("FL_COBRAR1APOS_EMP")
              << col("FL_COBRAR2APOS_EMP") << col("FL_LIGARAPOS_EMP");
    else
        itens << QString() << QString() << QStringLiteral("-1") << QStringLiteral("-1");
    itens << col("FL_TIPOCOD_EMP");
    return linhaDeItens(itens);
}

QString instrucoes(TcustomDados &d, double multa, double juros)
{
    const double total = comoNumero(d.AsString(QStringLiteral("VL_TOTAL_RECB")));
    QString jurosMulta;
    if (KxUteis::ToInt(d.AsString(QStringLiteral("FL_MSGJUROSMULTA_EMP"))) == 0) {
        // a slip the bank holds: the interest its entry registered, which is what the
        // bank asks, and the fine (the rate's where the entry carried none)
        if (const auto noBanco = EncargosNoBanco::doBanco(d))
            jurosMulta = EncargosNoBanco::instrucao(*noBanco, Currency::fromDouble(total * multa / 100));
        else if (KxUteis::ToInt(d.AsString(QStringLiteral("FL_PRORATADIA_EMP"))) == 1)
            jurosMulta = QStringLiteral("Multa(%1%)= %2.  Juros(%3% a.d.)= %4/dia.")
                             .arg(taxa(multa), dinheiro(total * multa / 100), taxa(juros / 30),
                                  dinheiro(total * (juros / 30) / 100));
        else
            jurosMulta = QStringLiteral("Multa(%1%)= %2.  Juros(%3%)= %4/mês.")
                             .arg(taxa(multa), dinheiro(total * multa / 100), taxa(juros),
                                  dinheiro(total * juros / 100));
    }
    const bool acordo = !d.AsString(QStringLiteral("ID_ACORDO_ACO")).trimmed().isEmpty();
    QString texto = jurosMulta;
    if (acordo)
        texto += QLatin1Char(' ') + d.AsString(QStringLiteral("ST_COMPLEMENTO_RECB")).trimmed();
    const QString instrucao = KxUteis::UnescapeTokens(
        Principal::lerIniGlobal(QStringLiteral("Cobranças"), acordo ? QStringLiteral("inst2") : QStringLiteral("inst1")));
    QStringList campos;
    for (int n = 1; n <= 4; ++n)
        campos << d.AsString(QStringLiteral("CAMPO%1").arg(n));
    return texto + Crlf + Principal::substituirCamposAdicionais(instrucao, campos);
}

QString linhaCobranca(TcustomDados &d, bool cedenteComCnpj, bool comComposicao)
{
    const auto col = [&](const char *c) { return d.AsString(QLatin1String(c)); };
    QString nome = col("ST_NOME_SAC");
    if (cedenteComCnpj && !col("ST_CGC_SAC").trimmed().isEmpty())
        nome += QStringLiteral("  (") + KxUteis::FormatCpfCnpj(col("ST_CGC_SAC")) + QLatin1Char(')');
    QString multa = col("VL_TXMULTA_RECB");
    if (multa.trimmed().isEmpty())
        multa = col("VL_TXMULTA_EMP");
    QString juros = col("VL_TXJUROS_RECB");
    if (juros.trimmed().isEmpty())
        juros = col("VL_TXJUROS_EMP");
    QString composicao;
    if (comComposicao) {
        TCobranca cobrancas;
        TComposicao linhas;
        cobrancas.composicaoCobranca(col("ID_RECEBIMENTO_RECB"), linhas);
        for (const _TComposicao &l : std::as_const(linhas))
            composicao += l.texto + QLatin1Char(' ') + dinheiro(l.valor) + Crlf;
    }
    const QDateTime vencimento = d.AsDateTime(QStringLiteral("DT_VENCIMENTO_RECB"));
    QStringList itens{col("ID_RECEBIMENTO_RECB"),
                      col("ID_SACADO_SAC") + QLatin1Char('=') + col("ST_SINCRO_SAC") + QLatin1Char('=')
                          + col("FL_TIPOCOD_EMP"),
                      nome,
                      col("ST_BANCO_CB"),
                      comTraco(col("ST_CONTA_CB")),
                      comTraco(col("ST_AGENCIABANCO_CB")),
                      col("VL_EMITIDO_RECB"),
                      multa,
                      juros,
                      vencimento.isValid() ? vencimento.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                      col("ST_CODIGOACENTE_CB"),
                      col("ST_LOCALPAGAMENTO_CB"),
                      col("ST_CARTEIRA_CB"),
                      col("ST_CAMPOEXTRA_CB"),
                      instrucoes(d, comoNumero(multa), comoNumero(juros)),
                      composicao,
                      col("ST_SACADORNOME_SAC"),
                      col("ST_SACADORCGC_SAC"),
                      KxUteis::ToInt(col("FL_IMPORTACAO_RECB")) == 1 ? QStringLiteral("1") : QStringLiteral("0")};
    if (!col("ST_DOCUMENTOEX_RECB").trimmed().isEmpty())
        itens << col("ST_DOCUMENTOEX_RECB").trimmed();
    return linhaDeItens(itens);
}

void filtrar(TCobranca &cobrancas)
{
    cobrancas.AddFilter(QStringLiteral("(RECEBIMENTO.FL_STATUS_RECB=0 or RECEBIMENTO.FL_STATUS_RECB=3)"));
    cobrancas.AddFilter(QStringLiteral("FL_ONLINE_RECB=0"));
    cobrancas.AddFilter(QStringLiteral("FL_NOSSONUMEROFIXO_RECB=0"));
}

} // namespace

int gerarArquivoSegundaVia(const QString &idEmpresa, const QString &nome, QString &arquivo,
                           QStringList *semNumeroDoBanco)
{
    Principal::Progresso &progresso = Principal::progresso();
    TCobranca cobrancas;
    filtrar(cobrancas);
    cobrancas.listarCobrancasEmpresa(idEmpresa, false, true);
    progresso.definirTotal(cobrancas.Eof() ? 0 : cobrancas.AsIntegerAt(0));
    progresso.atualizar(0);

    TCobranca lista;
    filtrar(lista);
    lista.listarCobrancasEmpresa(idEmpresa, false, false);
    lista.First();
    QString texto = linhaEmpresa(lista, !lista.Eof()) + Crlf;
    const bool cedenteComCnpj =
        KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("cobranças"), QStringLiteral("cedentecomCNPJ")));
    const bool comComposicao =
        Principal::lerIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("boletoComComposicão")).trimmed()
        != QLatin1String("Não Exibir");
    int escritas = 0;
    for (; !lista.Eof(); lista.Next()) {
        if (lista.AsString(QStringLiteral("FL_TIPOCOD_EMP")).trimmed() == QLatin1String("1")
            && lista.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed().isEmpty())
            continue;
        _TDado dado;
        lista.lerDado(dado);
        if (const QString motivo = TCobranca::semNumeroDoBanco(dado); !motivo.isEmpty()) {
            if (semNumeroDoBanco)
                *semNumeroDoBanco << TCobranca::avisoSemBoleto(dado.idRecebimento, motivo);
            continue;
        }
        texto += linhaCobranca(lista, cedenteComCnpj, comComposicao) + Crlf;
        progresso.atualizar(++escritas);
        progresso.desenhar();
    }
    if (escritas == 0)
        progresso.definirTotal(0);
    arquivo = QDir(Paths::programDir()).filePath(QLatin1Char('$') + nome + QStringLiteral("$.xml"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw KxError(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'));
    f.write(Win1252::fromUnicode(texto));
    f.close();
    progresso.atualizar(0);
    progresso.desenhar();
    return escritas;
}

QString avisoSemNumeroDoBanco(const QStringList &semNumeroDoBanco)
{
    return TCobranca::avisoSemNumeroDoBanco(QStringLiteral("Não foram publicados para 2. via"), semNumeroDoBanco);
}

QString compactarArquivo(const QString &arquivo)
{
    const QString gz = ZipFile::nomeCompactado(arquivo);
    QFile::remove(gz);
    return ZipFile::CompressFile(arquivo) ? gz : QString();
}

Publicacao publicarSegundaVia(QWidget *dono)
{
    Publicacao p;
    TServicosOnline &servicos = TServicosOnline::instancia();
    const QString idEmpresa = servicos.idEmpresaSelecionada();
    if (idEmpresa.isEmpty())
        return p;
    QString arquivo;
    QString gz;
    try {
        p.boletos = gerarArquivoSegundaVia(idEmpresa, idEmpresa, arquivo, &p.semNumeroDoBanco);
        gz = compactarArquivo(arquivo);
    } catch (const KxError &erro) {
        Dialogs::error(erro.message());
        p.boletos = 0;
    }
    if (!gz.isEmpty()) {
        if (servicos.md5EmpresaSelecionada().isEmpty())
            servicos.recarregarEmpresas();
        const QString apelido = servicos.apelidoEmpresaSelecionada();
        const QString md5 = servicos.md5EmpresaSelecionada();
        TFormUpload *janela = TFormUpload::nova(dono);
        const auto preparar = [&] {
            janela->ClearRequest();
            janela->AddField(QStringLiteral("CNPJ"), apelido);
            janela->AddField(QStringLiteral("MD5"), md5);
            janela->segundoPlano = true;
        };
        for (;;) {
            preparar();
            if (janela->SendFile(gz, ServicoOnline::url(QStringLiteral("/download.php")), QString())) {
                if (Principal::valorDaLista(QStringLiteral("ERRO"), janela->resposta).trimmed() == QLatin1String("0")) {
                    preparar();
                    janela->semPergunta = true;
                    janela->Send(ServicoOnline::url(QStringLiteral("/leitura_boletos.php")), QString(), false, false);
                    p.enviado = true;
                    break;
                }
                p.boletos = 0;
                const QString msg = Principal::valorDaLista(QStringLiteral("MSG"), janela->resposta);
                Dialogs::warning(msg.trimmed().isEmpty() ? RespostaInesperada : msg);
            }
            if (!Dialogs::confirm(PerguntaReenvio))
                break;
        }
    } else {
        p.boletos = 0;
    }
    if (!p.enviado)
        p.boletos = 0;
    QFile::remove(arquivo);
    QFile::remove(gz.isEmpty() ? ZipFile::nomeCompactado(arquivo) : gz);
    TFormUpload::fecharAtual();
    return p;
}

void linkSegundaViaCobranca(const _TDado &dado, QString &link)
{
    TCobranca cobrancas;
    cobrancas.linkSegundaVia(dado.md5Conta, dado.idSacado, link, dado.online, QString::number(dado.idOnline),
                             QString::number(dado.idRecebimento));
}

bool abrirSegundaVia(const _TDado &dado)
{
    if (const QString motivo = TCobranca::semNumeroDoBanco(dado); !motivo.isEmpty()) {
        Dialogs::warning(avisoSemNumeroDoBanco({TCobranca::avisoSemBoleto(dado.idRecebimento, motivo)}));
        return false;
    }
    QString link;
    linkSegundaViaCobranca(dado, link);
    Principal::abrirEndereco(link);
    return true;
}

void Sincronizacaodeboletos(QWidget *dono)
{
    if (Principal::privacidadeAtivada()) {
        Dialogs::error(Principal::TextoPrivacidade);
        return;
    }
    if (!Principal::temAcesso(19)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    TServicosOnline &servicos = TServicosOnline::instancia();
    servicos.habilitarControles(false);
    Publicacao p;
    try {
        p = publicarSegundaVia(dono);
    } catch (...) {
        servicos.habilitarControles(true);
        Principal::atualizarProgresso(0);
        Principal::desenharProgresso();
        throw;
    }
    servicos.habilitarControles(true);
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
    // a failed upload is not reported as a success
    if (p.enviado)
        Dialogs::information(
            QStringLiteral("Sincronização concluída com sucesso! %1 boletos disponíveis para 2. via.").arg(p.boletos));
    else
        Dialogs::warning(NaoConcluida);
    if (!p.semNumeroDoBanco.isEmpty())
        Dialogs::warning(avisoSemNumeroDoBanco(p.semNumeroDoBanco));
}

void AcessoAdministrativo(const std::function<void()> &abrirConfiguracoes, QWidget *dono)
{
    if (!Principal::temAcesso(37) || !Principal::temAcesso(19)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    if (Principal::privacidadeAtivada()) {
        Dialogs::error(Principal::TextoPrivacidade);
        return;
    }
    const auto senha = [] {
        TcustomDados d;
        d.OpenSql(QStringLiteral("SELECT ST_SENHA_EMP FROM EMPRESA"));
        return d.Eof() ? QString() : d.AsString(QStringLiteral("ST_SENHA_EMP"));
    };
    for (;;) {
        if (!senha().isEmpty()) {
            Sincronizacaodeboletos(dono);
            return;
        }
        if (Dialogs::instance().message(QString(),
                                        QStringLiteral("Você ainda não digitou uma senha para acessar seus boletos pela "
                                                       "Internet. Deseja cadastrar uma agora?"),
                                        Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::Yes)
            != Dialogs::Yes)
            return;
        if (TServicosOnline::instancia().idEmpresaSelecionada().isEmpty())
            return;
        if (!Principal::temAcesso(1)) {
            Dialogs::information(QStringLiteral("Acesso não permitido."));
            return;
        }
        if (!abrirConfiguracoes)
            return;
        abrirConfiguracoes();
    }
}

} // namespace SegundaViaOnline
