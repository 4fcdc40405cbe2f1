#include "ImportacaoCnab.h"

#include "Clock.h"
#include "KxBDados.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"
#include "SqlTexto.h"
#include "TextoImportado.h"
#include "Errors.h"

#include <QSet>

namespace {

QString campo(const QString &linha, int posicao, int tamanho)
{
    return linha.mid(posicao - 1, tamanho).trimmed();
}

TDadosCNAB segmentoQ(const QString &l)
{
    return {campo(l, 19, 15), campo(l, 34, 40), campo(l, 74, 40), campo(l, 114, 15),
            campo(l, 129, 5), campo(l, 134, 3), campo(l, 137, 15), campo(l, 152, 2)};
}

TDadosCNAB detalhe400(const QString &l)
{
    return {campo(l, 221, 14), campo(l, 235, 40), campo(l, 275, 40), QString(),
            campo(l, 327, 5), campo(l, 332, 3), QString(), QString()};
}

QString prefixo(int linha)
{
    return QStringLiteral("Linha %1: ").arg(linha);
}

// Empty when the record can become a customer, else why not.
QString recusa(const QString &texto, qsizetype colunas, const TDadosCNAB &p)
{
    if (texto.size() != colunas)
        return QStringLiteral("o registro tem %1 colunas; o layout tem %2.").arg(texto.size()).arg(colunas);
    const std::pair<const char *, const QString *> campos[] = {
        {"CPF/CNPJ", &p.documento}, {"nome", &p.nome},       {"endereço", &p.endereco}, {"bairro", &p.bairro},
        {"CEP", &p.cep},            {"CEP", &p.sufixoCep},   {"cidade", &p.cidade},     {"estado", &p.estado},
    };
    for (const auto &[nome, valor] : campos) {
        const QString motivo = TextoImportado::caractereRecusado(*valor);
        if (!motivo.isEmpty())
            return QStringLiteral("o campo %1 tem %2, que o banco de dados não aceita.").arg(QString::fromUtf8(nome), motivo);
    }
    if (p.nome.isEmpty())
        return QStringLiteral("o registro não tem o nome do pagador.");
    return QString();
}

} // namespace

bool TImportacaoCnab::lerArquivo(const QString &nomeArquivo, QList<TDadosCNAB> &pagadores, QString &layout,
                                 QStringList *recusas)
{
    pagadores.clear();
    QStringList linhas;
    try {
        linhas = TextoImportado::lerLinhas(nomeArquivo);
    } catch (const std::exception &) {
        return false;
    }
    if (linhas.isEmpty())
        return false;
    const qsizetype colunas = linhas.first().size();
    const auto pagador = [&](const QString &texto, TDadosCNAB p, int numero) {
        p.linha = numero;
        const QString motivo = recusa(texto, colunas, p);
        if (motivo.isEmpty())
            pagadores << p;
        else if (recusas)
            *recusas << prefixo(numero) + motivo;
    };
    Principal::Progresso &progresso = Principal::progresso();
    if (colunas == 240) {
        layout = QStringLiteral("240");
        // Only a remittance (R at 9 of the batch header) names payers.
        if (linhas.size() < 3 || linhas.at(1).mid(8, 1) != QLatin1String("R"))
            return true;
        progresso.definirTotal(linhas.size() - 2);
        for (qsizetype i = 1; i <= linhas.size() - 2; ++i) {
            if (linhas.at(i).mid(13, 1) == QLatin1String("Q"))
                pagador(linhas.at(i), segmentoQ(linhas.at(i)), int(i + 1));
            Principal::atualizarProgresso(i);
            Principal::desenharProgresso();
        }
        return true;
    }
    if (colunas == 400) {
        layout = QStringLiteral("400");
        if (KxUteis::ToInt(linhas.first().mid(1, 1)) != 1)
            return true;
        progresso.definirTotal(linhas.size() - 1);
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            if (KxUteis::ToInt(linhas.at(i).left(1)) == 1)
                pagador(linhas.at(i), detalhe400(linhas.at(i)), int(i + 1));
            Principal::atualizarProgresso(i);
            Principal::desenharProgresso();
        }
        return true;
    }
    return false;
}

bool TImportacaoCnab::importarArquivo(const QString &nomeArquivo, TResultadoImportacaoCnab &resultado)
{
    QList<TDadosCNAB> pagadores;
    QString layout;
    QStringList recusas;
    if (!lerArquivo(nomeArquivo, pagadores, layout, &recusas))
        return false;
    resultado = {nomeArquivo + QStringLiteral(" (") + layout + QLatin1Char(')'),
                 int(pagadores.size() + recusas.size()), 0, recusas};

    // Payers without a document are told apart within the file by what they are.
    QSet<QString> vistos;
    Principal::progresso().definirTotal(pagadores.size());
    int n = 0;
    for (TDadosCNAB p : std::as_const(pagadores)) {
        Principal::atualizarProgresso(++n);
        Principal::desenharProgresso();
        if (KxUteis::ToInt(p.documento) == 0) {
            const QString chave = KxUteis::Md5Hex(KxUteis::UpperCaseLatin(
                p.nome + p.endereco + p.bairro + p.cep + QLatin1Char('-') + p.sufixoCep + p.cidade + p.estado));
            if (vistos.contains(chave))
                continue;
            vistos.insert(chave);
            p.documento.clear();
        }
        // One customer is one statement: it is there whole or not at all, and a
        // refusal stops only this payer.
        try {
            if (incluirSacado(p.documento, p.nome, p.estado, p.cidade, p.cep + QLatin1Char('-') + p.sufixoCep, p.bairro,
                              p.endereco))
                ++resultado.importados;
        } catch (const KxError &e) {
            resultado.recusas << prefixo(p.linha) + e.message();
        }
    }
    Principal::atualizarProgresso(0);
    return true;
}

bool TImportacaoCnab::incluirSacado(const QString &documento, const QString &nome, const QString &estado,
                                    const QString &cidade, const QString &cep, const QString &bairro,
                                    const QString &endereco)
{
    TKxBDados dados;
    if (!documento.isEmpty()) {
        // The customer table keeps only the digits of the number, so those are
        // what a registered customer is found by.
        dados.OpenSimple(QStringLiteral("SELECT * FROM SACADO WHERE ST_CGC_SAC=")
                         + SqlTexto::literal(KxUteis::OnlyDigits(documento)));
        if (!dados.Eof())
            return false;
    }
    dados.InsertArray(QStringLiteral("SACADO"),
                      {QStringLiteral("ID_SACADO_SAC"), QStringLiteral("ST_NOME_SAC"), QStringLiteral("ST_NOMEREF_SAC"),
                       QStringLiteral("ST_CGC_SAC"), QStringLiteral("ST_ENDERECO_SAC"), QStringLiteral("ST_COMPLEMENTO_SAC"),
                       QStringLiteral("ST_CEP_SAC"), QStringLiteral("ST_CIDADE_SAC"), QStringLiteral("ST_ESTADO_SAC"),
                       QStringLiteral("ST_DIAVENCIMENTO_SAC"), QStringLiteral("DT_CADASTRO_SAC")},
                      {QStringLiteral("-1"), KxUteis::ReplaceQuotes(nome), KxUteis::ReplaceQuotes(nome),
                       KxUteis::ReplaceQuotes(documento), KxUteis::ReplaceQuotes(endereco),
                       KxUteis::ReplaceQuotes(bairro), cep, KxUteis::ReplaceQuotes(cidade), estado,
                       QStringLiteral("0"), KxUteis::SqlDate(Clock::today())});
    return true;
}
