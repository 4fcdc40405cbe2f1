/*
 * Helpers for report classes built on a Sessao: typed readers of name=value parameters, the title
 * block, and single cells and rows. Sessao takes the company and connection from a TGlobalInfo
 * once. titulo uses that connection to build the footer, and nomeRef and idEmpresa answer empty
 * text and 0 when there is no company.
 */
#include "RelatorioComum.h"

#include "Conversion.h"
#include "EmpresaClass.h"
#include "KxUteisConversoes.h"
#include "ReDararoraraThread.h"
#include "customDados.h"

namespace RelatorioComum {

QString valor(const QStringList &params, const QString &nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString &linha : params)
        if (linha.startsWith(prefixo, Qt::CaseInsensitive))
            return linha.mid(prefixo.size());
    return QString();
}

// The text is converted by KxUteis::ToBool, and an absent name passes empty text to that
// conversion.
bool sim(const QStringList &params, const QString &nome)
{
    return KxUteis::ToBool(valor(params, nome));
}

int inteiro(const QStringList &params, const QString &nome)
{
    return KxUteis::ToInt(valor(params, nome));
}

// Unlike RelatorioApoio::data, there is no fixed fallback date here; whatever Conversion::toDate
// gives for bad text stands.
QDate data(const QStringList &params, const QString &nome)
{
    return Conversion::toDate(valor(params, nome));
}

Sessao::Sessao(TGenericoGlobalInfo *sessao)
{
    // Without a TGlobalInfo, the members keep their initial values.
    if (auto *global = dynamic_cast<TGlobalInfo *>(sessao)) {
        empresa = global->empresa();
        conexao = global->conexao();
    }
}

QString Sessao::nomeRef() const
{
    return empresa ? empresa->nomeref : QString();
}

int Sessao::idEmpresa() const
{
    return empresa ? empresa->idEmpresa() : 0;
}

void titulo(TKxRelatorio &rel, const Sessao &sessao, const QString &titulo, const QString &tituloC,
            const QString &codigo, const QString &subtitulo)
{
    TcustomDados dados(sessao.conexao);
    rel.conf.condominio = sessao.nomeRef();
    rel.conf.rodape = TUsuario::rodapeEmpresa(dados);
    rel.conf.titulo = titulo;
    rel.conf.tituloC = tituloC;
    rel.conf.tituloP.clear();
    rel.conf.descricao.clear();
    rel.conf.codigo = codigo;
    rel.conf.subtitulo = subtitulo;
    rel.Add();
}

void coluna(TKxRelatorio &rel, int largura, const QString &texto, int alinhamento, bool negrito)
{
    rel.coluna.largura = largura;
    rel.coluna.setTxt(texto);
    rel.coluna.alinhamento = alinhamento;
    // Only bold is ever set here; without negrito, estilo is left untouched.
    if (negrito)
        rel.coluna.estilo = QStringLiteral("negrito");
    rel.ColunaAdd();
}

void dinheiro(TKxRelatorio &rel, int largura, Currency valor, bool negrito)
{
    coluna(rel, largura, KxUteis::CurrencyToText(valor), TKxColuna::Direita, negrito);
}

void linha(TKxRelatorio &rel, const QString &estilo)
{
    rel.linha.estilo = estilo;
    rel.LinhaAdd();
}

// One empty cell of width 100 spans the whole row.
void linhaVazia(TKxRelatorio &rel, const QString &estilo)
{
    coluna(rel, 100, QString());
    linha(rel, estilo);
}

QString codigoSacado(TcustomDados &dados)
{
    const QString identificador = dados.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
    // The id is trimmed as well as the identifier.
    return identificador.isEmpty() ? dados.AsString(QStringLiteral("ID_SACADO_SAC")).trimmed() : identificador;
}

QString textoData(TcustomDados &dados, const QString &campo, const QString &formato)
{
    // A DATE column already reads as dd/MM/yyyy: taken as it is, every row is spared
    // the local-time conversion of a date and time. Anything else goes the long way.
    if (formato == QLatin1String("dd/MM/yyyy")) {
        const QString texto = dados.AsString(campo);
        // The fast path accepts only exactly 10 characters with slashes at positions 2 and 5.
        if (texto.size() == 10 && texto.at(2) == QLatin1Char('/') && texto.at(5) == QLatin1Char('/')) {
            bool dia = false, mes = false, ano = false;
            const int d = QStringView(texto).mid(0, 2).toInt(&dia);
            const int m = QStringView(texto).mid(3, 2).toInt(&mes);
            const int a = QStringView(texto).mid(6, 4).toInt(&ano);
            const auto digitos = [&] {
                // toInt would also accept a sign, as in "+1/02/...", and isDigit also accepts
                // non-ASCII digits, so each position must hold an ASCII digit.
                for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
                    if (!texto.at(i).isDigit() || texto.at(i).unicode() > '9')
                        return false;
                return true;
            };
            // A well-formed but impossible date such as 31/02 goes the long way.
            if (dia && mes && ano && digitos() && QDate::isValid(a, m, d))
                return texto;
        }
    }
    const QDateTime d = dados.AsDateTime(campo);
    // An invalid date and time gives empty text.
    return d.isValid() ? d.date().toString(formato) : QString();
}

void colunaData(TKxRelatorio &rel, int largura, TcustomDados &dados, const QString &campo, bool seAplica)
{
    // When seAplica is false an empty cell is still written, so the row's columns stay aligned.
    if (seAplica)
        coluna(rel, largura, textoData(dados, campo), TKxColuna::Centro);
    else
        coluna(rel, largura, QString());
}

} // namespace RelatorioComum
