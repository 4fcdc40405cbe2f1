#include "LayoutApoio.h"

#include "KxUteis.h"
#include "LayoutDocumento.h"
#include "Win1252.h"

#include <QFileInfo>

namespace {

// The date a caller passes when the due date must not be printed: its factor is
// 0, which the banks read as "no due date".
const QString SemVencimento = QStringLiteral("07/10/1997");

// "CPF: 000.000.000-00" or "CNPJ: 00.000.000/0000-00"; other texts as typed.
QString documento(const QString &numero)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return {};
    const QString digitos = KxUteis::OnlyDigits(n);
    const QString rotulo = digitos.size() == 11   ? QStringLiteral("CPF: ")
                           : digitos.size() == 14 ? QStringLiteral("CNPJ: ")
                                                  : QStringLiteral("CPF/CNPJ: ");
    return rotulo + KxUteis::FormatCpfCnpj(n);
}

} // namespace

namespace LayoutApoio {

QString procurar(const Variaveis &vars, const QString &nome)
{
    for (const auto &v : vars)
        if (v.first == nome)
            return v.second;
    for (const auto &v : vars)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return v.second;
    return QString();
}

bool existe(const Variaveis &vars, const QString &nome)
{
    for (const auto &v : vars)
        if (v.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList linhas(const QString &texto)
{
    if (!texto.contains(QLatin1Char('\r')))
        return texto.split(QLatin1Char('\n'));
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QString bytes(const QByteArray &b)
{
    return Win1252::toUnicode(b);
}

QStringList quebrar(const QString &texto, double largura, double pontos, Face face)
{
    QStringList saida;
    for (const QString &linha : linhas(texto)) {
        if (MetricasFonte::largura(linha, pontos, face) <= largura) {
            saida << linha;
            continue;
        }
        QString atual;
        for (const QString &palavra : linha.split(QLatin1Char(' '))) {
            const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            if (MetricasFonte::largura(tentativa, pontos, face) <= largura) {
                atual = tentativa;
                continue;
            }
            if (!atual.isEmpty())
                saida << atual;
            atual = palavra;
            while (MetricasFonte::largura(atual, pontos, face) > largura) {
                const QString parte = MetricasFonte::cortar(atual, largura, pontos, face);
                if (parte.isEmpty())
                    break;
                saida << parte;
                atual = atual.mid(parte.size());
            }
        }
        saida << atual;
    }
    return saida;
}

double ajustar(const QString &texto, double largura, double maior, double menor, Face face)
{
    for (double p = maior; p > menor; p -= 0.5)
        if (MetricasFonte::largura(texto, p, face) <= largura)
            return p;
    return menor;
}

void valor(Tela &t, double x, double y, double largura, const QString &texto, double pontos, Face face,
           Alinhamento al)
{
    const QString cortado = MetricasFonte::cortar(texto, largura, pontos, face);
    const double ax = al == Alinhamento::Direita ? x + largura : al == Alinhamento::Centro ? x + largura / 2 : x;
    t.texto(ax, y, cortado, pontos, face, al);
}

void rotulo(Tela &t, double x, double y, const QString &texto)
{
    t.texto(x + 0.8, y + 2.1, texto, Rotulo, Face::Normal);
}

int paragrafo(Tela &t, double x, double y, double largura, const QString &texto, double pontos, Face face,
              double passo, int maximo)
{
    const QStringList ls = quebrar(texto.trimmed(), largura, pontos, face);
    int n = 0;
    for (; n < ls.size() && n < maximo; ++n)
        t.texto(x, y + passo * n, ls.at(n), pontos, face);
    return n;
}

void bloco(Tela &t, double x, double y, double largura, double altura, const QList<Trecho> &trechos,
           double maior, double menor)
{
    QList<QPair<QString, Face>> ls;
    double pontos = maior;
    for (;; pontos -= 0.5) {
        if (pontos < menor)
            pontos = menor;
        ls.clear();
        for (const Trecho &tr : trechos)
            if (!tr.texto.trimmed().isEmpty())
                for (const QString &l : quebrar(tr.texto.trimmed(), largura, pontos, tr.face))
                    ls.append({l, tr.face});
        if (ls.size() * pontos * 0.4 <= altura || pontos <= menor)
            break;
    }
    const double passo = pontos * 0.4;
    for (int i = 0; i < ls.size() && (i + 1) * passo <= altura + 0.01; ++i)
        t.texto(x, y + passo * (i + 1) - pontos * 0.08, ls.at(i).first, pontos, ls.at(i).second);
}

QString Dados::var(const QString &nome) const
{
    const QString v = procurar(item.variaveis, nome);
    return v.isEmpty() ? procurar(doc.globais, nome) : v;
}

QString Dados::codigoBanco() const
{
    return bytes(b().banco) + QLatin1Char('-') + bytes(b().digitoBanco);
}

QString Dados::vencimento() const
{
    if (d().vencimento.trimmed() == SemVencimento || !b().vencimento.isValid())
        return QStringLiteral("Contra apresentação");
    return b().vencimento.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Dados::valor() const
{
    return KxUteis::CurrencyToText(b().valor);
}

QString Dados::processamento() const
{
    return b().processamento.isValid() ? b().processamento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Dados::cedente() const
{
    const QString c = var(QStringLiteral("cedente"));
    return c.isEmpty() ? d().enderecoCedente.section(QLatin1Char('\n'), 0, 0).trimmed() : c;
}

QString Dados::cedenteComCnpj() const
{
    const QString nome = cedente().trimmed();
    // "cnjp" is the name the program gives the company's CNPJ; the bank-account
    // register's test slips call it "cnpj".
    QString cnpj = var(QStringLiteral("cnjp")).trimmed();
    if (cnpj.isEmpty())
        cnpj = var(QStringLiteral("cnpj")).trimmed();
    const QString digitos = KxUteis::OnlyDigits(cnpj);
    if (digitos.isEmpty() || KxUteis::OnlyDigits(nome).contains(digitos))
        return nome;
    return nome + QStringLiteral("  ") + documento(cnpj);
}

QString Dados::enderecoCedente() const
{
    // The sender block is name, address, CEP and city; without it the slip's own
    // address of the beneficiary.
    QStringList partes;
    QString remetente = var(QStringLiteral("remetente"));
    remetente.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const QStringList r = linhas(KxUteis::UnescapeTokens(remetente));
    for (int i = 1; i < r.size(); ++i)
        if (!r.at(i).trimmed().isEmpty())
            partes << r.at(i).trimmed();
    if (partes.isEmpty() && temBoleto())
        for (const QString &l : linhas(d().enderecoCedente))
            if (!l.trimmed().isEmpty())
                partes << l.trimmed();
    return partes.join(QStringLiteral(" - "));
}

QString Dados::localPagamento() const
{
    const QString l = var(QStringLiteral("localPagamento"));
    return l.isEmpty() ? QStringLiteral("Pagável em qualquer banco até o vencimento") : l;
}

QString Dados::especieDoc() const
{
    const QString e = var(QStringLiteral("especiedoc"));
    return e.isEmpty() ? bytes(b().especie) : e;
}

QString Dados::pagador() const
{
    QString p = d().nomeSacado.trimmed();
    const QString doc = documento(d().cpfCnpjSacado);
    if (!doc.isEmpty())
        p += QStringLiteral("  ") + doc;
    return p;
}

QString Dados::avalista() const
{
    QString a = var(QStringLiteral("avalista")).trimmed();
    const QString doc = documento(var(QStringLiteral("avalista.cnpj")));
    if (!a.isEmpty() && !doc.isEmpty())
        a += QStringLiteral("  ") + doc;
    return a;
}

QString Dados::composicao() const
{
    const QString texto = var(QStringLiteral("composicao"));
    return texto.isEmpty() ? var(QStringLiteral("cartab")) : texto;
}

QString Dados::corpo() const
{
    QString texto;
    QString modelo = procurar(doc.globais, QStringLiteral("texto"));
    if (!modelo.isEmpty()) {
        modelo = LayoutDocumento::Preencher(modelo, item.variaveis, doc.globais);
        texto = texto.isEmpty() ? modelo : texto + QStringLiteral("\n\n") + modelo;
    }
    // The statement of the customer's pending charges (or the congratulation).
    const QString pendencias = var(QStringLiteral("alertapendencia"));
    if (!pendencias.isEmpty())
        texto = texto.isEmpty() ? pendencias : texto + QStringLiteral("\n\n") + pendencias;
    return texto;
}

QString Dados::anuncio() const
{
    const QString a = procurar(doc.imagens, QStringLiteral("anuncio"));
    return !a.isEmpty() && QFileInfo::exists(a) ? a : QString();
}

bool Dados::jatoDeTinta() const
{
    return doc.tipo == 25 || var(QStringLiteral("jatodetinta")) == QLatin1String("1");
}

} // namespace LayoutApoio
