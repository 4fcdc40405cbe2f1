#include "PrestacaoBoleto.h"

#include "BoletosConstantes.h"
#include "PrincipalUteis.h"

namespace PrestacaoBoleto {

namespace {

// 82 characters: no layout prints it in the normal font.
const QString TextoLargo = QStringLiteral(
    "123456789 123456789 123456789 123456789 123456789 123456789 123456789 123456789 12");

int capacidade(const TBoleto &boleto, const QString &texto)
{
    if (boleto.modelo < 0)
        return LinhasArquivoRemessa;
    const QStringList lista = BoletosConstantes::layoutPrestacao(boleto.modelo, texto, boleto.duplex, true);
    const QString total = boleto.duplex ? QStringLiteral("TotalDuplex") : QStringLiteral("TotalSimplex");
    return Principal::valorDaLista(total, lista).toInt() - LinhasReservadas;
}

} // namespace

const QList<TBoleto> &variantes()
{
    static const QList<TBoleto> lista{
        {QStringLiteral("Boleto A"), 19, false},
        {QStringLiteral("Boleto A - Duplex"), 19, true},
        {QStringLiteral("Boleto A Ofício"), 22, false},
        {QStringLiteral("Boleto A Ofício - Duplex"), 22, true},
        {QStringLiteral("Boleto A Jato de Tinta"), 25, false},
        {QStringLiteral("Boleto B"), 28, false},
        {QStringLiteral("Boleto B - Duplex"), 28, true},
        {QStringLiteral("Boleto B Ofício"), 21, false},
        {QStringLiteral("Boleto B Ofício - Duplex"), 21, true},
        {QStringLiteral("Recibo A"), 24, false},
        {QStringLiteral("Recibo A - Duplex"), 24, true},
        {QStringLiteral("Apenas Prestação"), 29, false},
        {QStringLiteral("Apenas Prestação - Duplex"), 29, true},
        {QStringLiteral("Apenas Prestação Oficio"), 30, false},
        {QStringLiteral("Apenas Prest Oficio-Duplex"), 30, true},
        {QStringLiteral("Arquivo Remessa (Itaú)"), -1, false},
    };
    return lista;
}

int linhasNormal(const TBoleto &boleto)
{
    return capacidade(boleto, QString());
}

int linhasReduzida(const TBoleto &boleto)
{
    return capacidade(boleto, TextoLargo);
}

int contarLinhas(const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    return int(texto.count(QLatin1Char('\n'))) + (texto.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

int linhasPara(const TBoleto &boleto, const QString &texto)
{
    QString medido;
    const int linhas = contarLinhas(texto);
    const QStringList partes = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas; ++i)
        medido += partes.at(i) + QStringLiteral("\r\n");
    for (int i = 0; i <= LinhasReservadas; ++i)
        medido += QStringLiteral(".\r\n");
    return capacidade(boleto, medido);
}

bool aceitaImagem(const TBoleto &boleto)
{
    return boleto.modelo == 19 || boleto.modelo == 22 || boleto.modelo == 24;
}

Alerta alerta(const TBoleto &boleto, const QString &texto, int normal, int reduzida)
{
    const int n = contarLinhas(texto);
    if (n > reduzida)
        return {Alerta::NaoCabe, QStringLiteral("O texto não cabe no boleto \"") + boleto.nome
                                     + QStringLiteral("\", ultrapassou ") + QString::number(n - reduzida)
                                     + QStringLiteral(" linha(s).")};
    QString crlf = texto;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (BoletosConstantes::maiorLinha(crlf) <= BoletosConstantes::LarguraFonteNormal) {
        if (n > normal)
            return {Alerta::Aviso, QStringLiteral("Ultrapassou ") + QString::number(n - normal)
                                       + QStringLiteral(" linha(s) do suportado pela fonte normal. "
                                                        "A fonte reduzida será utilizada.")};
        return {};
    }
    return {Alerta::Aviso,
            QStringLiteral("A fonte reduzida será utilizada pois você marcou a opção \"Mais Colunas\".")};
}

QString quebrarLinhas(const QString &texto, int limite)
{
    QStringList saida;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        while (linha.size() > limite) {
            saida << linha.left(limite);
            linha = linha.mid(limite);
        }
        saida << linha;
    }
    return saida.join(QLatin1Char('\n'));
}

} // namespace PrestacaoBoleto
