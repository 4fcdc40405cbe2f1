#include "ClientesDados.h"

#include "BuscaSacados.h"
#include "Clock.h"
#include "Errors.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "SacadoClass.h"
#include "SqlTexto.h"
#include "TextoImportado.h"
#include "Win1252.h"
#include "customDados.h"

#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <QSet>

namespace ClientesDados {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString dataSql(const QDate &dia)
{
    return SqlTexto::literal(KxUteis::SqlDate(dia));
}

} // namespace

QString verificarTexto(const QString &campo, const QString &texto, int largura)
{
    if (const QString fora = TextoImportado::foraDoWin1252(texto); !fora.isEmpty())
        return QStringLiteral("O campo \"%1\" tem caracteres que o banco de dados não aceita (como \"%2\"). "
                              "Use apenas letras, números e símbolos do português.")
            .arg(campo, fora);
    if (largura > 0 && texto.size() > largura)
        return QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres (tem %3).")
            .arg(campo)
            .arg(largura)
            .arg(texto.size());
    return {};
}

QDate lerData(const QString &texto)
{
    const QString t = texto.trimmed().left(10);
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

QString dataCurta(const QString &texto)
{
    const QDate d = lerData(texto);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

bool inativoEm(const QString &desativacao, const QDate &dia)
{
    const QDate d = lerData(desativacao);
    return d.isValid() && d < dia;
}

int tamanhoPagina(const QString &texto, bool *excedeu)
{
    if (excedeu)
        *excedeu = false;
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return 1000;
    if (n > 10000) {
        if (excedeu)
            *excedeu = true;
        return 10000;
    }
    return int(n);
}

// The register's page ------------------------------------------------------------

QString sqlPaginaSacados(const FiltroSacados &f, const QDate &hoje, const QString &id)
{
    // Whether a customer has recurring charges comes from a query of its own
    // (sqlComMensalidade): counting them in the page's statement, joined and
    // grouped before FIRST/SKIP, costs seconds on ten thousand customers.
    const QString colunas = QStringLiteral("SACADO.ID_SACADO_SAC, SACADO.ST_NOME_SAC, SACADO.ST_SINCRO_SAC, "
                                           "SACADO.DT_DESATIVACAO_SAC, SACADO.ST_DIAVENCIMENTO_SAC, "
                                           "GRUPO_CLIENTE.ID_GRUPO_GRP AS ID_GRUPO, GRUPO_CLIENTE.ST_NOME_GRP, "
                                           "GRUPO_CLIENTE.ST_HIERARQUIA_GRP");
    static const char *const ordens[] = {"ID_SACADO_SAC", "ST_SINCRO_SAC", "ST_NOME_SAC", "ST_HIERARQUIA_GRP",
                                         "ST_DIAVENCIMENTO_SAC"};
    const QString ordem = QLatin1String(ordens[qBound(1, f.ordem, 5) - 1]) + (f.decrescente ? QStringLiteral(" DESC")
                                                                                            : QString());
    QStringList pagina;
    if (id.isEmpty())
        pagina << QStringLiteral("SELECT FIRST %1 SKIP %2 ").arg(f.tamanho).arg(qint64(f.tamanho) * f.pagina) + colunas;
    else
        pagina << QStringLiteral("SELECT ") + colunas;
    pagina << QStringLiteral("FROM SACADO")
           << QStringLiteral("LEFT JOIN GRUPO_CLIENTE ON (SACADO.ID_GRUPO_GRP = GRUPO_CLIENTE.ID_GRUPO_GRP)");

    QStringList condicoes;
    if (!id.isEmpty()) {
        condicoes << QStringLiteral("SACADO.ID_SACADO_SAC = ") + SqlTexto::literal(id);
    } else {
        if (!f.inativos)
            condicoes << QStringLiteral("(SACADO.DT_DESATIVACAO_SAC >= %1 OR SACADO.DT_DESATIVACAO_SAC IS NULL)")
                             .arg(dataSql(hoje));
        if (f.grupo == 1)
            condicoes << QStringLiteral("SACADO.ID_GRUPO_GRP NOT IN (SELECT ID_GRUPO_GRP FROM GRUPO_CLIENTE)");
        else if (f.grupo >= 2)
            condicoes << QStringLiteral("((ST_HIERARQUIA_GRP STARTING %1) OR (ST_HIERARQUIA_GRP = %2))")
                             .arg(SqlTexto::literal(f.codigoGrupo + QLatin1Char('.')), SqlTexto::literal(f.codigoGrupo));
        if (!f.busca.isEmpty() || f.campo != 2) {
            static const char *const campos[] = {"SACADO.ID_SACADO_SAC", "SACADO.ST_SINCRO_SAC",
                                                 "SACADO.ST_NOME_SAC", "SACADO.ST_DIAVENCIMENTO_SAC",
                                                 "SACADO.ST_CGC_SAC"};
            const int c = qBound(0, f.campo, 4);
            const QString coluna = QLatin1String(campos[c]);
            // texts regardless of case and accents, a CPF/CNPJ by its digits, numbers as they read
            if (!BuscaSacados::pesquisavel(f.busca))
                condicoes << BuscaSacados::NadaEncontrado;
            else if (c == 4 && BuscaSacados::ehDocumento(f.busca))
                condicoes << BuscaSacados::documentoContem(coluna, f.busca);
            else if (c == 0 || c == 3)
                condicoes << coluna + QStringLiteral(" CONTAINING (") + SqlTexto::literal(f.busca) + QLatin1Char(')');
            else
                condicoes << QLatin1Char('(') + BuscaSacados::contem(coluna, f.busca) + QLatin1Char(')');
        }
    }
    if (!condicoes.isEmpty())
        pagina << QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" AND "));
    if (id.isEmpty())
        pagina << QStringLiteral("ORDER BY ") + (f.ordem == 1 ? QStringLiteral("SACADO.") : QString()) + ordem;

    return pagina.join(Crlf);
}

QString sqlComMensalidade(const QDate &hoje, const QString &id)
{
    // one customer counts every recurring charge; the page only those still running
    if (!id.isEmpty())
        return QStringLiteral("SELECT ID_CLIENTE_MENS FROM MENSALIDADE WHERE ID_CLIENTE_MENS = ") + SqlTexto::literal(id)
               + QStringLiteral(" GROUP BY ID_CLIENTE_MENS");
    return QStringLiteral("SELECT ID_CLIENTE_MENS FROM MENSALIDADE WHERE (DT_FIM_MENS >= %1 OR DT_FIM_MENS IS NULL) "
                          "GROUP BY ID_CLIENTE_MENS")
        .arg(dataSql(hoje));
}

namespace {

QSet<QString> comMensalidade(const QDate &hoje, const QString &id = QString())
{
    QSet<QString> ids;
    TcustomDados d;
    for (d.OpenSql(sqlComMensalidade(hoje, id)); !d.Eof(); d.Next())
        ids.insert(d.AsString(QStringLiteral("ID_CLIENTE_MENS")));
    return ids;
}

LinhaSacado lerLinha(TcustomDados &d, const QDate &hoje, const QSet<QString> &mensalidades)
{
    LinhaSacado l;
    l.id = d.AsString(QStringLiteral("ID_SACADO_SAC"));
    l.identificador = d.AsString(QStringLiteral("ST_SINCRO_SAC"));
    l.nome = d.AsString(QStringLiteral("ST_NOME_SAC"));
    l.grupo = d.AsString(QStringLiteral("ST_NOME_GRP"));
    l.diaVencimento = d.AsString(QStringLiteral("ST_DIAVENCIMENTO_SAC"));
    l.comMensalidade = mensalidades.contains(l.id);
    const QString desativacao = d.AsString(QStringLiteral("DT_DESATIVACAO_SAC"));
    l.inativo = inativoEm(desativacao, hoje);
    l.desativacaoLida = lerData(desativacao);
    if (l.inativo)
        l.desativacao = dataCurta(desativacao);
    return l;
}

} // namespace

QList<LinhaSacado> listarSacados(const FiltroSacados &filtro)
{
    // no customer holds what the database's character set cannot
    if (!Win1252::canEncode(filtro.busca))
        return {};
    const QDate hoje = Clock::today();
    const QSet<QString> mensalidades = comMensalidade(hoje);
    TcustomDados d;
    d.OpenSql(sqlPaginaSacados(filtro, hoje));
    QList<LinhaSacado> linhas;
    for (; !d.Eof(); d.Next())
        linhas << lerLinha(d, hoje, mensalidades);
    return linhas;
}

bool lerLinhaSacado(const QString &id, LinhaSacado &linha)
{
    const QDate hoje = Clock::today();
    TcustomDados d;
    d.OpenSql(sqlPaginaSacados(FiltroSacados(), hoje, id));
    if (d.Eof())
        return false;
    linha = lerLinha(d, hoje, comMensalidade(hoje, id));
    return true;
}

Grupos carregarGrupos()
{
    Grupos g;
    TcustomDados d;
    d.OpenSql(QStringLiteral("SELECT * FROM GRUPO_CLIENTE ORDER BY ST_ORDENACAO_GRP"));
    for (; !d.Eof(); d.Next()) {
        g.linhas << d.AsString(QStringLiteral("ID_GRUPO_GRP")) + QLatin1Char('=')
                        + d.AsString(QStringLiteral("ST_HIERARQUIA_GRP"));
        g.nomes << d.AsString(QStringLiteral("ST_NOME_GRP"));
    }
    return g;
}

// Import --------------------------------------------------------------------------

QString lerArquivoImportacao(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return TextoImportado::decodificar(f.readAll());
}

QList<int> mapearCabecalho(const QString &cabecalho, const QString &delimitadorCampo)
{
    static const char *const trocas[][2] = {
        {"CLIENTE", "0"},       {"NOME", "0"},         {"CPF CNPJ", "1"},    {"CPF", "1"},
        {"INSCRICAO", "2"},     {"INSCRIÇÃO", "2"},    {"ENDERECO", "3"},    {"ENDEREÇO", "3"},
        {"BAIRRO", "4"},        {"COMPLEMENTO", "4"},  {"CEP", "5"},         {"CIDADE", "6"},
        {"OBSERVACAO", "7"},    {"OBSERVAÇÕES", "7"},  {"ESTADO", "8"},      {"TELEFONE", "9"},
        {"IDENTIFICADOR", "10"}, {"IDENTIFICAÇÃO", "10"}, {"DIA DE VENCIMENTO", "11"}, {"VENCIMENTO", "11"},
        {"EMAIL", "12"},        {"E-MAIL", "12"},      {"FANTASIA", "13"},   {"NUMERO", "14"},
        {"NÚMERO", "14"}};
    QString texto = KxUteis::UpperCaseAccents(cabecalho);
    for (const auto &t : trocas)
        texto.replace(QString::fromUtf8(t[0]), QLatin1String(t[1]), Qt::CaseInsensitive);
    QList<int> mapa;
    for (const QString &parte : KxUteis::SplitText(texto, delimitadorCampo)) {
        const QString elemento = parte.trimmed();
        if (elemento.isEmpty() || !KxUteis::IsNumericText(elemento)) {
            mapa << -1;
            continue;
        }
        const int n = KxUteis::ToInt(elemento);
        mapa << (n >= 0 && n < ImpColunas ? n : -1);
    }
    return mapa;
}

namespace {

constexpr char Separador = '\x1f';

} // namespace

LinhaImportacao::LinhaImportacao(const std::array<QString, ImpColunas> &colunas)
{
    for (const QString &c : colunas)
        m_colunas += c.toUtf8() + Separador;
}

QString LinhaImportacao::coluna(int c) const
{
    if (c < 0 || c >= ImpColunas || m_colunas.isEmpty())
        return QString();
    qsizetype inicio = 0;
    for (int i = 0; i < c; ++i)
        inicio = m_colunas.indexOf(Separador, inicio) + 1;
    const qsizetype fim = m_colunas.indexOf(Separador, inicio);
    return QString::fromUtf8(QByteArrayView(m_colunas).sliced(inicio, fim - inicio));
}

void LinhaImportacao::definirColuna(int c, const QString &valor)
{
    if (c < 0 || c >= ImpColunas)
        return;
    std::array<QString, ImpColunas> colunas;
    for (int i = 0; i < ImpColunas; ++i)
        colunas[size_t(i)] = i == c ? valor : coluna(i);
    *this = [&] {
        LinhaImportacao nova(colunas);
        nova.estado = estado;
        nova.marcada = marcada;
        nova.recusa = recusa;
        return nova;
    }();
}

namespace {

using Colunas = std::array<QString, ImpColunas>;

void acrescentar(Colunas &linha, int coluna, const QString &valor)
{
    if (coluna == ImpNome)
        linha[ImpNome] += valor.trimmed();
    else if (coluna > 0 && coluna < ImpColunas)
        linha[size_t(coluna)] += QLatin1Char(' ') + valor.trimmed();
}

QStringList linhasDoTexto(const QString &texto)
{
    QString t = texto;
    t.replace(Crlf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = t.split(QLatin1Char('\n'));
    // a final line break closes the last line, it does not open another
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

LinhaImportacao linhaCSV(const QString &texto, const QList<int> &mapa, const QString &delimitadorCampo)
{
    Colunas colunas;
    const QStringList campos = KxUteis::SplitText(texto, delimitadorCampo);
    for (qsizetype j = 0; j < campos.size() && j < mapa.size(); ++j)
        if (mapa.at(j) >= 0)
            acrescentar(colunas, mapa.at(j), campos.at(j));
    return LinhaImportacao(colunas);
}

} // namespace

QList<LinhaImportacao> carregarCSV(const QString &texto, const QString &delimitadorCampo,
                                   const QString &delimitadorTexto)
{
    QString t = texto;
    if (!delimitadorTexto.isEmpty())
        t.remove(delimitadorTexto);
    const QStringList linhas = linhasDoTexto(t);
    QList<LinhaImportacao> resultado;
    if (linhas.isEmpty())
        return resultado;
    const QList<int> mapa = mapearCabecalho(linhas.first(), delimitadorCampo);
    for (qsizetype i = 1; i < linhas.size(); ++i)
        resultado << linhaCSV(linhas.at(i), mapa, delimitadorCampo);
    return resultado;
}

QList<LinhaImportacao> carregarArquivoCSV(const QString &arquivo, const QString &delimitadorCampo,
                                          const QString &delimitadorTexto,
                                          const std::function<void(qint64, qint64)> &progresso)
{
    TextoImportado::LeitorLinhas leitor(arquivo);
    QList<LinhaImportacao> resultado;
    QString linha;
    if (!leitor.proxima(linha))
        return resultado;
    auto semDelimitador = [&](QString &l) {
        if (!delimitadorTexto.isEmpty())
            l.remove(delimitadorTexto);
    };
    semDelimitador(linha);
    const QList<int> mapa = mapearCabecalho(linha, delimitadorCampo);
    while (leitor.proxima(linha)) {
        semDelimitador(linha);
        resultado << linhaCSV(linha, mapa, delimitadorCampo);
        if (progresso && resultado.size() % 4096 == 0)
            progresso(leitor.lidos(), leitor.tamanho());
    }
    return resultado;
}

QList<LinhaImportacao> carregarLayout(const QString &layout, const QString &dados, QString &erro)
{
    erro.clear();
    const QStringList linhasLayout = linhasDoTexto(layout);
    if (linhasLayout.isEmpty() || linhasLayout.first().isEmpty()) {
        erro = SemExpressao;
        return {};
    }
    // case-sensitive, '.' stops at line breaks, ^ and $ at every line, lazy quantifiers
    const QRegularExpression expressao(linhasLayout.first(), QRegularExpression::MultilineOption
                                                                 | QRegularExpression::InvertedGreedinessOption);
    if (!expressao.isValid()) {
        erro = FalhaLayout;
        return {};
    }
    QList<LinhaImportacao> resultado;
    QRegularExpressionMatchIterator it = expressao.globalMatch(dados);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // an empty match carries no customer
        if (m.capturedLength(0) == 0)
            continue;
        Colunas linha;
        for (int k = 1; k <= m.lastCapturedIndex() && k < linhasLayout.size(); ++k) {
            const QString destino = linhasLayout.at(k);
            if (destino.trimmed().isEmpty())
                continue;
            acrescentar(linha, qBound(-1, KxUteis::ToInt(destino), int(ImpColunas)), m.captured(k));
        }
        resultado << LinhaImportacao(linha);
    }
    return resultado;
}

namespace {

struct ColunaSacado
{
    const char *coluna;
    int origem;
    const char *campo;
    int largura;
};
// The columns an imported row fills, with the field named in a refusal.
const ColunaSacado ColunasImportadas[] = {
    {"ST_NOME_SAC", ImpNome, "0. Cliente", 80},           {"ST_NOMEREF_SAC", ImpFantasia, "13. Nome fantasia", 80},
    {"ST_CGC_SAC", ImpCpf, "1. CPF", 18},                 {"ST_ENDERECO_SAC", ImpEndereco, "3. Endereço", 80},
    {"ST_COMPLEMENTO_SAC", ImpBairro, "4. Bairro", 80},   {"ST_CEP_SAC", ImpCep, "5. Cep", 20},
    {"ST_CIDADE_SAC", ImpCidade, "6. Cidade", 40},        {"ST_ESTADO_SAC", ImpEstado, "8. Estado", 40},
    {"ST_DIAVENCIMENTO_SAC", ImpVencimento, "11. Vencimento", 2},
    {"ST_INSCRICAO_SAC", ImpInscricao, "2. Inscrição", 18}, {"TX_OBSERVACAO_SAC", ImpObservacao, "7. Observação", 1200},
    {"ST_TELEFONE_SAC", ImpTelefone, "9. Telefone", 30},  {"ST_SINCRO_SAC", ImpIdentificador, "10. Identificador", 64},
    {"ST_EMAIL_SAC", ImpEmail, "12. Email", 80},          {"ST_NUMERO_SAC", ImpNumero, "14 Número", 10},
};

} // namespace

ImportadorClientes::ImportadorClientes()
{
    TKxBDados dados;
    dados.OpenSimple(QStringLiteral("SELECT ST_SINCRO_SAC FROM SACADO WHERE ST_SINCRO_SAC IS NOT NULL"));
    while (!dados.Eof()) {
        m_identificadores.insert(dados.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed());
        dados.Next();
    }
}

bool ImportadorClientes::importar(LinhaImportacao &linha, ContagemImportacao &contagem)
{
    const QString identificador = linha.coluna(ImpIdentificador).trimmed();
    if (m_identificadores.contains(identificador)) {
        linha.estado = 2;
        ++contagem.jaCadastrados;
        return true;
    }
    try {
        QStringList colunas{QStringLiteral("ID_SACADO_SAC")};
        QStringList valores{QStringLiteral("-1")};
        for (const ColunaSacado &c : ColunasImportadas) {
            QString valor = KxUteis::ReplaceQuotes(linha.coluna(c.origem).trimmed());
            if (c.origem == ImpVencimento) {
                if (valor.isEmpty())
                    valor = QStringLiteral("0");
                bool ok = false;
                const int dia = valor.toInt(&ok);
                if (!ok || dia < 0 || dia > 31)
                    throw KxError(QStringLiteral("O campo \"%1\" deve ser um dia de 0 a 31.")
                                      .arg(QLatin1String(c.campo)));
            }
            if (const QString problema = verificarTexto(QString::fromUtf8(c.campo), valor, c.largura);
                !problema.isEmpty())
                throw KxError(problema);
            colunas << QLatin1String(c.coluna);
            valores << valor;
            if (c.origem == ImpVencimento) {
                colunas << QStringLiteral("DT_CADASTRO_SAC");
                valores << KxUteis::SqlDate(Clock::today());
            }
        }
        TKxBDados dados;
        dados.InsertArray(QStringLiteral("SACADO"), colunas, valores);
    } catch (const KxError &e) {
        linha.estado = 3;
        linha.recusa = e.message();
        ++contagem.falhas;
        return false;
    }
    m_identificadores.insert(identificador);
    linha.estado = 1;
    linha.marcada = false;
    ++contagem.novos;
    return true;
}

QString resumoImportacao(int linhas, const ContagemImportacao &c)
{
    QStringList partes;
    if (c.jaCadastrados)
        partes << QString::number(c.jaCadastrados)
                      + QStringLiteral(" clientes já cadastro ou número de identificação já cadastrado");
    if (c.novos)
        partes << QString::number(c.novos) + QStringLiteral(" clientes novos cadastros");
    if (c.semIdentificador)
        partes << QString::number(c.semIdentificador)
                      + QStringLiteral(" clientes que não foram importados pois o campo \"identificador\" está vazio ou "
                                       "zerado");
    if (c.semNome)
        partes << QString::number(c.semNome)
                      + QStringLiteral(" clientes que não foram importados pois o campo \"Cliente\" está vazio.");
    if (c.falhas)
        partes << QString::number(c.falhas) + QStringLiteral(" clientes que não foram importados");
    return QStringLiteral("Dos %1 registros:\n").arg(linhas) + partes.join(QLatin1Char('\n'));
}

// Export ----------------------------------------------------------------------------

QStringList linhasExportacao(const QStringList &ids, const OpcoesExportacao &o)
{
    TSacado sacados;
    const QList<TBancoDeDadosSacado> &catalogo = sacados.catalogo();
    QList<int> campos = o.campos;
    std::sort(campos.begin(), campos.end());
    QString cabecalho;
    for (int c : std::as_const(campos))
        cabecalho += o.delimitadorTexto + catalogo.value(c).titulo + o.delimitadorTexto + o.delimitadorCampo;
    QStringList linhas{cabecalho};
    const QString ordem = catalogo.value(o.ordem, catalogo.first()).coluna;
    const QDate hoje = Clock::today();
    TcustomDados d;
    for (const QString &id : ids) {
        d.OpenSql(QStringLiteral("select * from SACADO where ID_SACADO_SAC=") + SqlTexto::literal(id)
                  + QStringLiteral(" order by ") + ordem);
        if (d.Eof())
            continue;
        if (o.apenasAtivos && inativoEm(d.AsString(QStringLiteral("DT_DESATIVACAO_SAC")), hoje))
            continue;
        QString linha;
        for (int c : std::as_const(campos)) {
            QString valor = KxUteis::UnescapeTokens(d.AsString(catalogo.value(c).coluna));
            valor.remove(Crlf);
            linha += o.delimitadorTexto + valor + o.delimitadorTexto + o.delimitadorCampo;
        }
        linhas << linha;
    }
    return linhas;
}

bool gravarLinhas(const QString &arquivo, const QStringList &linhas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (const QString &l : linhas)
        bytes += Win1252::fromUnicode(l) + "\r\n";
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace ClientesDados
