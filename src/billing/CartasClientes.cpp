#include "CartasClientes.h"

#include "Clock.h"
#include "Dialogs.h"
#include "EmailCartas.h"
#include "KxUteis.h"
#include "ModelosCarta.h"
#include "ModeloTextoClass.h"
#include "OcorrenciasDados.h"
#include "PrincipalTipos.h"
#include "PrincipalUteis.h"
#include "SacadoClass.h"
#include "TransacaoDados.h"
#include "customDados.h"
#include "dadosSeguranca.h"

namespace CartasClientes {

namespace {

const QDate RetornoAutomatico(1899, 12, 31);

struct Empresa
{
    QString nomeRef, email, bloco;
};

Empresa empresa(const QString &id)
{
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM EMPRESA WHERE ID_EMPRESA_EMP=") + QString::number(KxUteis::ToInt(id)));
    if (d.Eof())
        d.OpenSql(QStringLiteral("SELECT FIRST 1 * FROM EMPRESA ORDER BY ID_EMPRESA_EMP"));
    Empresa e;
    e.nomeRef = d.AsString(QStringLiteral("ST_NOMEREF_EMP"));
    e.email = d.AsString(QStringLiteral("ST_EMAIL_EMP"));
    e.bloco = e.nomeRef + QStringLiteral("\r\n") + d.AsString(QStringLiteral("ST_ENDERECO_EMP")) + QLatin1Char(' ')
              + d.AsString(QStringLiteral("ST_COMPLEMENTO_EMP")) + QStringLiteral("\r\n")
              + d.AsString(QStringLiteral("ST_CEP_EMP")) + QLatin1Char(' ') + d.AsString(QStringLiteral("ST_CIDADE_EMP"))
              + QLatin1Char('/') + d.AsString(QStringLiteral("ST_ESTADO_EMP"));
    return e;
}

QString nomeUsuario(TDadosSeguranca *usuario)
{
    return usuario ? usuario->usuario() : QString();
}

QStringList variaveisEmail(const TDadosModelo &modelo, const QString &idSacado, const QString &nomeEmpresa)
{
    TModeloTexto modelos;
    QStringList variaveis = modelos.variaveisDaCarta(KxUteis::ToInt(idSacado), modelo);
    // The message's own names come after the letter's: a name the printed letter
    // fills keeps its value, so that the two read alike.
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM SACADO WHERE ID_SACADO_SAC=") + QString::number(KxUteis::ToInt(idSacado)));
    const ClienteOcorrencia c = OcorrenciasDados::cliente(idSacado);
    const QList<QPair<QString, QString>> proprias{
        {QStringLiteral("destinatario"), c.blocoDestinatario()},
        {QStringLiteral("condominio"), nomeEmpresa},
        {QStringLiteral("unidade"), c.cgc},
        {QStringLiteral("contato"), c.nome},
        {QStringLiteral("cep"), c.cep},
        {QStringLiteral("email"), c.email},
        {QStringLiteral("cliente"), c.nome},
        {QStringLiteral("fantasia"), d.AsString(QStringLiteral("ST_NOMEREF_SAC"))},
        {QStringLiteral("documento"), c.cgc},
        {QStringLiteral("telefone"), c.telefone},
        {QStringLiteral("complemento"), c.complemento},
        {QStringLiteral("cidade"), c.cidade},
        {QStringLiteral("estado"), c.estado},
        {QStringLiteral("inscricao"), d.AsString(QStringLiteral("ST_INSCRICAO_SAC"))},
        {QStringLiteral("vencimento"), d.AsString(QStringLiteral("ST_DIAVENCIMENTO_SAC"))},
    };
    for (const auto &[nome, valor] : proprias)
        variaveis << nome + QLatin1Char('=') + KxUteis::EscapeTokens(valor);
    return variaveis;
}

} // namespace

bool excluirModelo(int idModelo)
{
    return Principal::executarSQL(QStringLiteral("DELETE FROM MODELOS WHERE ID_MODELO_MOD=") + QString::number(idModelo));
}

TDadosModelo modeloDaCarta(const TFormCarta &carta)
{
    TDadosModelo modelo;
    modelo.id = carta.idModeloCarta;
    modelo.texto = carta.textoCarta;
    modelo.titulo = carta.tituloCarta;
    modelo.subtitulo = carta.subtituloCarta;
    modelo.status = QStringLiteral("1");
    // The application the model serves decides what its letters carry: a dunning
    // letter its statement, printed or e-mailed alike.
    if (modelo.id != 0)
        modelo.aplicacao = TModeloTexto().carregarModelo(modelo.id, QString()).aplicacao;
    return modelo;
}

void imprimir(const TFormCarta &carta, const QStringList &idsSacados, TDadosSeguranca *usuario)
{
    const TDadosModelo modelo = modeloDaCarta(carta);
    // a letter with no address to go to is not printed, nor recorded as sent
    QStringList comEndereco, semEndereco;
    for (const QString &id : idsSacados) {
        const ClienteOcorrencia c = OcorrenciasDados::cliente(id);
        if (c.temEnderecoPostal())
            comEndereco << id;
        else
            semEndereco << c.nome;
    }
    TModeloTexto modelos;
    QMap<QString, QString> impressas;
    if (!comEndereco.isEmpty())
        modelos.gerarCartas(modelo, comEndereco.join(QLatin1Char(',')) + QLatin1Char(','), nullptr, true, 0, 1, false,
                            &impressas);
    if (!semEndereco.isEmpty())
        Dialogs::warning(QStringLiteral("Não foram impressas, pois os clientes não têm endereço cadastrado:\r\n")
                         + semEndereco.join(QStringLiteral("\r\n")));
    // recorded for the customers whose letter printed, none when the document failed
    if (carta.gravarOcorrencia && !impressas.isEmpty()) {
        TSacado sacado;
        TransacaoDados transacao;
        for (const QString &id : idsSacados) {
            if (!impressas.contains(id.trimmed()))
                continue;
            const ClienteOcorrencia c = OcorrenciasDados::cliente(id);
            sacado.inserirOcorrencia(-1, 6, -1, 0, id, nomeUsuario(usuario),
                                     (QStringLiteral("Notificação: ") + c.nome).left(100),
                                     QStringLiteral("Ocorrência de notificação de cliente gerada automaticamente."),
                                     QString(), Clock::today(), RetornoAutomatico);
        }
        transacao.commit();
    }
}

int enviar(const TFormCarta &carta, const QStringList &idsSacados, TDadosSeguranca *usuario)
{
    const Empresa e = empresa(carta.idEmpresaCarta);
    // the company writing is the sender
    if (EmailCartas::servicos().gravarRemetente)
        EmailCartas::servicos().gravarRemetente(e.nomeRef, e.email);
    int enfileiradas = 0;
    QStringList recusadas, semEndereco, semValor;
    QString erro;
    TSacado sacado;
    const TDadosModelo modelo = modeloDaCarta(carta);
    try {
        for (const QString &id : idsSacados) {
            const ClienteOcorrencia c = OcorrenciasDados::cliente(id);
            // a letter to nowhere is neither queued nor recorded as sent
            if (!EmailCartas::temEndereco(c.email)) {
                semEndereco << c.nome;
                continue;
            }
            const QStringList variaveis = variaveisEmail(modelo, id, e.nomeRef);
            const QString texto = TModeloTexto::mesclarCarta(TModeloTexto::textoDaCarta(modelo), variaveis);
            // a message the customer would read with a placeholder in it stays here
            const QStringList pendentes = ModelosCarta::variaveisSemValor(texto, variaveis);
            if (!pendentes.isEmpty()) {
                semValor << c.nome + QStringLiteral(": %") + pendentes.join(QStringLiteral("%, %")) + QLatin1Char('%');
                continue;
            }
            // only a message that went into the queue is recorded as sent
            if (!EmailCartas::enfileirar({c.nome, c.email, carta.tituloCarta, QString(), texto, e.bloco})) {
                recusadas << c.nome;
                continue;
            }
            ++enfileiradas;
            if (carta.gravarOcorrencia)
                sacado.inserirOcorrencia(-1, 6, carta.idModeloCarta, 0, id, nomeUsuario(usuario),
                                         (QStringLiteral("Notificação: ") + c.nome).left(100),
                                         QStringLiteral("Ocorrência de notificação de cliente gerada automaticamente."),
                                         texto, Clock::today(), QDate());
        }
    } catch (const std::exception &falha) {
        // the loop ends; what was queued goes
        erro = QString::fromUtf8(falha.what());
    }
    EmailCartas::executarEnvio();
    if (recusadas.isEmpty() && semEndereco.isEmpty() && semValor.isEmpty() && erro.isEmpty()) {
        Dialogs::information(QStringLiteral("E-mail adicionado à fila de envio."));
        return enfileiradas;
    }
    QString aviso = QStringLiteral("%1 de %2 e-mail(s) adicionado(s) à fila de envio.").arg(enfileiradas).arg(idsSacados.size());
    if (!recusadas.isEmpty())
        aviso += QStringLiteral("\r\n\r\nNão foi possível gravar na fila de envio os e-mails de:\r\n")
                 + recusadas.join(QStringLiteral("\r\n"));
    if (!semEndereco.isEmpty())
        aviso += QStringLiteral("\r\n\r\nNão foram enviados, pois os clientes não têm e-mail cadastrado:\r\n")
                 + semEndereco.join(QStringLiteral("\r\n"));
    if (!semValor.isEmpty())
        aviso += QStringLiteral("\r\n\r\nNão foram enviados, pois o texto ficaria com variáveis sem valor:\r\n")
                 + semValor.join(QStringLiteral("\r\n"));
    if (!erro.isEmpty())
        aviso += QStringLiteral("\r\n\r\nO envio foi interrompido por um erro: ") + erro;
    Dialogs::warning(aviso);
    return enfileiradas;
}

} // namespace CartasClientes
