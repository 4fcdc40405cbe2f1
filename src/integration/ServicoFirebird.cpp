#include "ServicoFirebird.h"

#include "ConexaoDados.h"
#include "Errors.h"
#include "FirebirdFile.h"

#include <QByteArray>
#include <ibase.h>

namespace {
QString textoDoStatus(const ISC_STATUS *status)
{
    const QString texto = FirebirdFile::statusText(status);
    return texto.isEmpty() ? QStringLiteral("Falha no serviço do banco de dados.") : texto;
}

// Service parameter blocks: a tag, a length and the bytes.
void curto(QByteArray &spb, char tag, const QByteArray &valor)
{
    spb += tag;
    spb += char(qMin<qsizetype>(valor.size(), 255));
    spb += valor.left(255);
}

void longo(QByteArray &spb, char tag, const QString &valor)
{
    const QByteArray v = valor.toUtf8();
    spb += tag;
    spb += char(v.size() & 0xff);
    spb += char((v.size() >> 8) & 0xff);
    spb += v;
}

void numero(QByteArray &spb, char tag, quint32 valor)
{
    spb += tag;
    for (int i = 0; i < 4; ++i)
        spb += char((valor >> (8 * i)) & 0xff);
}
} // namespace

void ServicoFirebird::separarServidor(const QString &banco, QString *servidor, QString *caminho)
{
    if (ConexaoDados::nomeDeServidor(banco)) {
        const qsizetype doisPontos = banco.indexOf(QLatin1Char(':'));
        *servidor = banco.left(doisPontos);
        *caminho = banco.mid(doisPontos + 1);
    } else {
        servidor->clear();
        *caminho = banco;
    }
}

ServicoFirebird::ServicoFirebird(const QString &servidor, const QString &usuario, const QString &senha)
    : m_servidor(servidor), m_usuario(usuario), m_senha(senha)
{
}

ServicoFirebird::~ServicoFirebird() = default;

void ServicoFirebird::backup(const QString &banco, const QString &arquivo, const Linha &linha)
{
    QByteArray pedido(1, char(isc_action_svc_backup));
    longo(pedido, isc_spb_dbname, banco);
    longo(pedido, isc_spb_bkp_file, arquivo);
    // Without verbose output the service still reports its end and its errors.
    executar(pedido, linha);
}

void ServicoFirebird::restaurar(const QString &arquivo, const QString &banco, bool substituir,
                                const Linha &linha)
{
    QByteArray pedido(1, char(isc_action_svc_restore));
    longo(pedido, isc_spb_bkp_file, arquivo);
    longo(pedido, isc_spb_dbname, banco);
    quint32 opcoes = isc_spb_res_one_at_a_time | isc_spb_res_create | isc_spb_res_use_all_space;
    if (substituir)
        opcoes |= isc_spb_res_replace;
    numero(pedido, isc_spb_options, opcoes);
    executar(pedido, linha);
}

void ServicoFirebird::validar(const QString &banco, int modo, const Linha &linha)
{
    QByteArray pedido(1, char(isc_action_svc_repair));
    longo(pedido, isc_spb_dbname, banco);
    quint32 opcoes = 0;
    if (modo == 0)
        opcoes = isc_spb_rpr_check_db | isc_spb_rpr_validate_db | isc_spb_rpr_full;
    else if (modo == 1)
        opcoes = isc_spb_rpr_sweep_db | isc_spb_rpr_kill_shadows | isc_spb_rpr_ignore_checksum;
    else if (modo == 3)
        opcoes = isc_spb_rpr_mend_db;
    if (opcoes)
        numero(pedido, isc_spb_options, opcoes);
    executar(pedido, linha);
}

void ServicoFirebird::executar(const QByteArray &pedido, const Linha &linha)
{
    QByteArray conexao(1, char(isc_spb_version));
    conexao += char(isc_spb_current_version);
    curto(conexao, isc_spb_user_name, m_usuario.toUtf8());
    curto(conexao, isc_spb_password, m_senha.toUtf8());
    const QByteArray gerente = m_servidor.isEmpty()
                                   ? QByteArray("service_mgr")
                                   : m_servidor.toUtf8() + QByteArray(":service_mgr");

    ISC_STATUS_ARRAY status = {};
    isc_svc_handle servico = 0;
    if (isc_service_attach(status, 0, gerente.constData(), &servico, ushort(conexao.size()),
                           conexao.constData()))
        throw KxError(textoDoStatus(status));
    // Detached on every path, a throwing line handler included.
    struct Desligar
    {
        isc_svc_handle &h;
        ~Desligar()
        {
            ISC_STATUS_ARRAY fim = {};
            isc_service_detach(fim, &h);
        }
    } desligar{servico};
    QString erro;
    if (isc_service_start(status, &servico, nullptr, ushort(pedido.size()), pedido.constData())) {
        erro = textoDoStatus(status);
    } else {
        // The output comes line by line; an empty line is its end.
        const char consulta[] = {isc_info_svc_line};
        char resposta[4096];
        for (;;) {
            if (isc_service_query(status, &servico, nullptr, 0, nullptr, sizeof consulta, consulta,
                                  sizeof resposta, resposta)) {
                erro = textoDoStatus(status);
                break;
            }
            const char *p = resposta;
            if (*p != isc_info_svc_line)
                break;
            ++p;
            const int tamanho = int(isc_vax_integer(p, 2));
            p += 2;
            if (tamanho <= 0 || tamanho > int(sizeof resposta) - 3)
                break;
            if (linha)
                linha(QString::fromUtf8(p, tamanho).trimmed());
        }
    }
    if (!erro.isEmpty())
        throw KxError(erro);
}
