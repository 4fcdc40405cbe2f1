#include "GravacaoConfiguracoes.h"

#include "EmpresaClass.h"
#include "IniFile.h"
#include "KxParams.h"
#include "KxUteisTexto.h"
#include "Paths.h"
#include "PlanoContasClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "SincronizacaoOnline.h"
#include "customDados.h"

namespace Configuracoes {

QString palavra(const QString &definicao)
{
    return KxUteis::LowerCaseAccents(definicao.section(QLatin1Char(','), 0, 0).trimmed());
}

bool igualSemCaixa(const QString &a, const QString &b)
{
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

const QStringList &tiposBoleto()
{
    static const QStringList tipos{
        QStringLiteral("Boleto A"),
        QStringLiteral("Boleto A - Ofício"),
        QStringLiteral("Boleto A - Jato de tinta(Não recomendado)"),
        QStringLiteral("Boleto B - Ofício"),
        QStringLiteral("Carnê 2 vias por folha"),
        QStringLiteral("Carnê 3 vias por folha"),
        QStringLiteral("Recibo A"),
        QStringLiteral("Recibo B"),
        QStringLiteral("Apenas Prestação Ofício"),
        QStringLiteral("Boleto B"),
        QStringLiteral("Apenas prestação"),
        QStringLiteral("Etiquetas"),
    };
    return tipos;
}

} // namespace Configuracoes

using namespace Configuracoes;

namespace {

void gravarConf(const QString &nome, const QString &valor)
{
    TEmpresa empresa;
    TKxParams p = empresa.gravarConfiguracaoGp();
    p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    p.SetParam(QStringLiteral("ST_VALOR_CONF"), valor);
    // The row's own transaction joins the save's, which alone can undo its delete
    // when the insert is refused: the refusal has to reach it.
    const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), empresa.gravarConfiguracao(p.CheckParams()));
    if (!erro.isEmpty())
        throw ErroDados(erro);
}

} // namespace

GravacaoConfiguracoes::GravacaoConfiguracoes(TUsuario *usuario) : m_usuario(usuario)
{
}

void GravacaoConfiguracoes::gravar(const TConfDados &d, const QString &valor, const QString &senha)
{
    const QString tipo = palavra(d.definicao);
    const QString titulo = d.titulo.trimmed();
    if (d.tipo == 0) {
        QString escrito = valor;
        QString secao = d.secao;
        QString chave = d.ident;
        if (igualSemCaixa(titulo, QStringLiteral("Usar logotipo retangular"))
            || igualSemCaixa(titulo, QStringLiteral("Mostrar Composição na Tela Principal"))) {
            escrito = valor.toLower() == QLatin1String("sim") ? QStringLiteral("1") : QStringLiteral("0");
        } else if (titulo == TituloComposicaoBoletos) {
            secao = QStringLiteral("Cobranças");
            chave = QStringLiteral("boletoComComposicão");
        } else if (titulo == TituloTipoBoleto) {
            const int codigo = int(tiposBoleto().indexOf(valor));
            secao = QStringLiteral("tipoboleto");
            chave = QStringLiteral("Cobranças");
            escrito = codigo >= 0 ? QString::number(codigo) : valor;
        } else if (titulo == TituloSenhaProxy) {
            escrito = senha;
        }
        secao = secao.trimmed();
        chave = chave.trimmed();
        if (m_usuario) {
            m_usuario->gravarIniNoBanco(secao, chave, escrito);
            TUsuario *usuario = m_usuario;
            m_arquivos.push_back([usuario, secao, chave, escrito] {
                usuario->gravarIniNoArquivo(secao, chave, true, escrito);
            });
        }
        if (titulo.startsWith(QStringLiteral("proxy:"), Qt::CaseInsensitive)) {
            const QString ident = d.ident;
            m_arquivos.push_back([ident, escrito] {
                IniFile(Paths::resolve(QStringLiteral("deruvuzova.ini")), IniFile::Acesso::SoDono)
                    .writeString(QStringLiteral("proxy"), ident, escrito);
            });
        }
    } else if (d.tipo == 1) {
        if (titulo == TituloPlano) {
            TPlanoContasClass planos;
            TKxParams p = planos.idPlanoContasGp(m_usuario);
            p.SetParam(QStringLiteral("ST_DESCRICAO_CONTA"), valor);
            planos.idPlanoContas(p.CheckParams());
            gravarConf(d.secao, planos.Eof() ? QString() : planos.AsString(QStringLiteral("id_planoconta_plc")));
        } else if (tipo == Moeda && valor.isEmpty()) {
            gravarConf(d.ident, QStringLiteral("0,00"));
        } else if (tipo == Inteiro) {
            gravarConf(d.ident, valor.isEmpty() ? QStringLiteral("0") : KxUteis::OnlyDigits(valor));
        } else if (titulo == TituloConfiar) {
            if (valor != QLatin1String("sempre") && valor != QLatin1String("nunca")) {
                gravarConf(QStringLiteral("retorno.diferencapermitida"), valor.mid(MenorQue.size()));
                gravarConf(QStringLiteral("retorno.confiarbanco"), QStringLiteral("sempre"));
            } else {
                gravarConf(QStringLiteral("retorno.diferencapermitida"), QStringLiteral("0"));
                gravarConf(QStringLiteral("retorno.confiarbanco"), valor);
            }
        } else {
            gravarConf(d.ident, valor);
        }
    } else if (d.tipo == 2) {
        TEmpresa empresa;
        if (titulo == TituloMsgJuros) {
            empresa.gravarCampoEmpresa(SimOuNao, valor == QStringLiteral("Não Exibir") ? QStringLiteral("1")
                                                                                     : QStringLiteral("0"),
                                       d.ident);
        } else if (titulo == TituloSenhaInternet) {
            empresa.gravarCampoEmpresa(Password, senha, d.ident);
            m_senhaInternetAlterada = true;
        } else if ((tipo == Inteiro || tipo == Moeda) && valor.isEmpty()) {
            empresa.gravarCampoEmpresa(tipo, QStringLiteral("0"), d.ident);
        } else {
            empresa.gravarCampoEmpresa(tipo, valor, d.ident);
        }
    }
}

QString GravacaoConfiguracoes::auditoria(const TConfDados &dados, const QString &antigo, const QString &novo)
{
    const QString titulo = dados.titulo.trimmed();
    if (palavra(dados.definicao) == Password)
        return antigo.trimmed() != novo.trimmed() ? QStringLiteral("Configuração: ") + titulo + QStringLiteral(" alterada.")
                                                  : QString();
    return antigo != novo ? QStringLiteral("Configuração: ") + titulo + QStringLiteral(" alterada de ") + antigo
                                + QStringLiteral(" para ") + novo + QLatin1Char('.')
                          : QString();
}

void GravacaoConfiguracoes::confirmar(QWidget *janela)
{
    for (const auto &escrever : m_arquivos)
        escrever();
    m_arquivos.clear();
    // its counts are not read
    if (m_senhaInternetAlterada) {
        m_senhaInternetAlterada = false;
        SincronizacaoOnline::sincronizarOnline(false, m_usuario, janela);
    }
}
