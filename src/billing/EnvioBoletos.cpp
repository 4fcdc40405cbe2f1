#include "EnvioBoletos.h"

#include "EmailCartas.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"

#include <QFile>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The charge has a second-copy page to point at: an online slip, the company's
// own site, or the company known to the online slip service.
bool temSegundaVia(const _TDado &c)
{
    return c.online || !Principal::lerIniGlobal(QStringLiteral("2viaseusite"), QStringLiteral("link")).isEmpty()
           || (empresaGlobal && !empresaGlobal->apelidos.value(0).trimmed().isEmpty());
}

// Whether a message made from antes still says what is stored in depois.
bool mesmaMensagem(const _TDado &antes, const std::optional<_TDado> &depois)
{
    if (!depois)
        return false;
    const _TDado &d = *depois;
    return antes.status == d.status && antes.valorPago == d.valorPago && antes.vencimento == d.vencimento
           && antes.sacadoNome == d.sacadoNome && antes.sacadoEmail == d.sacadoEmail && antes.idSacado == d.idSacado
           && antes.codigoSacado == d.codigoSacado && antes.md5Conta == d.md5Conta && antes.online == d.online
           && antes.idOnline == d.idOnline;
}

// A change that falls between the reads around the slip is read again this often.
constexpr int Tentativas = 3;

} // namespace

QString EnvioBoletos::Resumo::mensagem() const
{
    QString texto = QString::number(sucessos)
                    + QStringLiteral(" e-mail(s) foram adicionado(s) com sucesso na fila de envio e ")
                    + QString::number(falhas) + QStringLiteral(" falharam.");
    if (!semBoleto.isEmpty())
        texto += CRLF + CRLF + QStringLiteral("Não foram enviados, pois as cobranças não estão mais em aberto:") + CRLF
                 + semBoleto.join(CRLF);
    if (!semNumeroDoBanco.isEmpty())
        texto += CRLF + CRLF + TCobranca::avisoSemNumeroDoBanco(QStringLiteral("Não foram enviados"), semNumeroDoBanco);
    if (!semEmail.isEmpty())
        texto += CRLF + CRLF + QStringLiteral("Não foram enviados, pois os clientes não têm e-mail cadastrado:") + CRLF
                 + semEmail.join(CRLF);
    if (!naoEnviadas.isEmpty())
        texto += CRLF + CRLF + QStringLiteral("Não foram enviados:") + CRLF + naoEnviadas.join(CRLF);
    return texto;
}

EnvioBoletos::EnvioBoletos(Pagina pagina, ConexaoDados *conexao) : m_pagina(std::move(pagina)), m_conexao(conexao) {}

QString EnvioBoletos::corpo(const QString &texto, const _TDado &c, const QString &link, const QString &login,
                            const QString &senha)
{
    QString t = texto;
    const QList<QPair<QString, QString>> trocas{
        {QStringLiteral("%cliente%"), c.sacadoNome},
        {QStringLiteral("%valor%"), KxUteis::CurrencyToText(KxUteis::ToCurrency(c.valorPago))},
        {QStringLiteral("%endereco_boleto%"), link},
        {QStringLiteral("%id_cobranca%"), QString::number(c.idRecebimento)},
        {QStringLiteral("%vencimento%"), c.vencimento},
        {QStringLiteral("%login%"), login},
        {QStringLiteral("%senha%"), senha},
    };
    for (const auto &[de, para] : trocas)
        t.replace(de, para, Qt::CaseInsensitive);
    return t;
}

EnvioBoletos::Resumo EnvioBoletos::enviar(const QList<int> &idsCobrancas)
{
    Resumo resumo;
    int feitos = 0;
    for (const int id : idsCobrancas) {
        Desfecho d = Desfecho::Falha;
        try {
            d = enviarUma(id, resumo);
        } catch (const KxError &e) {
            // a charge that could not be read is not sent; the others go on
            resumo.naoEnviadas << QStringLiteral("Cobrança #%1: %2").arg(id).arg(e.message());
        }
        if (d == Desfecho::Enfileirada)
            ++resumo.sucessos;
        else if (d != Desfecho::SemBoleto)
            ++resumo.falhas;
        if (passo)
            passo(++feitos);
    }
    return resumo;
}

EnvioBoletos::Desfecho EnvioBoletos::enviarUma(int idCobranca, Resumo &resumo)
{
    // The slip is made from the stored charge between two reads of it: the
    // message goes only when both say the same, so that its text, its recipient
    // and its slip agree.
    for (int tentativa = 0; tentativa < Tentativas; ++tentativa) {
        const std::optional<_TDado> lida = TCobranca::lerGravada(m_conexao, idCobranca);
        const QString situacao =
            TCobranca::situacaoSemBoleto(lida ? std::optional<int>(lida->status) : std::nullopt);
        if (!situacao.isEmpty()) {
            resumo.semBoleto << TCobranca::avisoSemBoleto(idCobranca, situacao);
            return Desfecho::SemBoleto;
        }
        const _TDado &c = *lida;
        if (const QString motivo = TCobranca::semNumeroDoBanco(c); !motivo.isEmpty()) {
            resumo.semNumeroDoBanco << TCobranca::avisoSemBoleto(idCobranca, motivo);
            return Desfecho::SemBoleto;
        }
        if (!EmailCartas::temEndereco(c.sacadoEmail)) {
            resumo.semEmail << TCobranca::avisoSemBoleto(idCobranca, c.sacadoNome);
            return Desfecho::SemEmail;
        }
        // The slip itself goes along, except an online one: the service issues it.
        const QString pdf = c.online ? QString() : EmailCartas::boletoPdf(idCobranca);
        const bool igual = mesmaMensagem(c, TCobranca::lerGravada(m_conexao, idCobranca));
        if (!igual) {
            if (!pdf.isEmpty())
                QFile::remove(pdf);
            continue;
        }
        // The text tells the customer the slip is attached: without it the message
        // would only say so.
        if (!c.online && pdf.isEmpty()) {
            resumo.naoEnviadas << TCobranca::avisoSemBoleto(idCobranca, c.sacadoNome)
                                      + QStringLiteral(": não foi possível gerar o boleto.");
            return Desfecho::Falha;
        }

        TCobranca cobranca(m_conexao);
        QString link;
        cobranca.linkSegundaVia(c.md5Conta, c.idSacado, link, c.online, QString::number(c.idOnline),
                                QString::number(c.idRecebimento));
        const QString identificador = c.codigoSacado == c.idSacado ? QString() : c.codigoSacado;
        TEmpresa empresa;
        QString mensagem = corpo(m_pagina.texto, c, link, empresa.loginSacadoHP(c.idSacado, identificador),
                                 empresa.senhaSacadoHP(c.idSacado, identificador));
        // The link goes even when the text leaves it out.
        if (!m_pagina.texto.contains(QStringLiteral("%endereco_boleto%"), Qt::CaseInsensitive) && temSegundaVia(c))
            mensagem += QStringLiteral("\n\nSegunda via do boleto: ") + link;
        QString titulo = m_pagina.assunto;
        titulo.replace(QStringLiteral("%id_cobranca%"), QString::number(c.idRecebimento), Qt::CaseInsensitive);
        EmailCartas::Mensagem m{c.sacadoNome, c.sacadoEmail, titulo, m_pagina.copiaOculta, mensagem, m_pagina.rodape, {}};
        if (!pdf.isEmpty())
            m.anexos << pdf;
        const bool enfileirada = EmailCartas::enfileirar(m);
        if (!pdf.isEmpty())
            QFile::remove(pdf);
        if (!enfileirada)
            resumo.naoEnviadas << TCobranca::avisoSemBoleto(idCobranca, c.sacadoNome)
                                      + QStringLiteral(": não foi possível gravá-lo na fila de envio.");
        return enfileirada ? Desfecho::Enfileirada : Desfecho::Falha;
    }
    resumo.naoEnviadas << QStringLiteral("Cobrança #%1: alterada por outro usuário durante o envio.").arg(idCobranca);
    return Desfecho::Falha;
}
