#include "LayoutDocumento.h"

#include "Intercalado25.h"
#include "KxUteis.h"
#include "Tela.h"
#include "TextoModelo.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using Variaveis = TKxXmlPadrao::Variaveis;
using Documento = TKxXmlPadrao::Documento;
using Item = TKxXmlPadrao::Item;

constexpr double A4Largura = 210, A4Altura = 297;
constexpr double OficioLargura = 216, OficioAltura = 330;
constexpr double Rotulo = 5;   // caption size, points
constexpr double Valor = 8;    // value size, points

// The date a caller passes when the due date must not be printed: its factor is
// 0, which the banks read as "no due date".
const QString SemVencimento = QStringLiteral("07/10/1997");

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
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QString bytes(const QByteArray &b)
{
    return Win1252::toUnicode(b);
}

// Lines no wider than the width: words wrapped, a word longer than the line cut.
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

// Everything one item needs, with the slip's fields as printed.
struct Dados
{
    const Documento &doc;
    const Item &item;

    QString var(const QString &nome) const
    {
        const QString v = procurar(item.variaveis, nome);
        return v.isEmpty() ? procurar(doc.globais, nome) : v;
    }
    bool temBoleto() const { return item.boleto.has_value(); }
    const TBoletoNumerado &b() const { return *item.boleto; }
    const TKxBoleto &d() const { return *item.dadosBoleto; }

    QString codigoBanco() const { return bytes(b().banco) + QLatin1Char('-') + bytes(b().digitoBanco); }
    QString vencimento() const
    {
        if (d().vencimento.trimmed() == SemVencimento || !b().vencimento.isValid())
            return QStringLiteral("Contra apresentação");
        return b().vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    }
    QString valor() const { return KxUteis::CurrencyToText(b().valor); }
    QString processamento() const
    {
        return b().processamento.isValid() ? b().processamento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    QString cedente() const
    {
        const QString c = var(QStringLiteral("cedente"));
        return c.isEmpty() ? d().enderecoCedente.section(QLatin1Char('\n'), 0, 0).trimmed() : c;
    }
    QString localPagamento() const
    {
        const QString l = var(QStringLiteral("localPagamento"));
        return l.isEmpty() ? QStringLiteral("Pagável em qualquer banco até o vencimento") : l;
    }
    QString especieDoc() const
    {
        const QString e = var(QStringLiteral("especiedoc"));
        return e.isEmpty() ? bytes(b().especie) : e;
    }
    QString pagador() const
    {
        QString p = d().nomeSacado.trimmed();
        if (!d().cpfCnpjSacado.trimmed().isEmpty())
            p += QStringLiteral("  CPF/CNPJ: ") + d().cpfCnpjSacado.trimmed();
        return p;
    }
    QString avalista() const
    {
        QString a = var(QStringLiteral("avalista")).trimmed();
        const QString cnpj = var(QStringLiteral("avalista.cnpj")).trimmed();
        if (!a.isEmpty() && !cnpj.isEmpty())
            a += QStringLiteral("  CPF/CNPJ: ") + cnpj;
        return a;
    }
    // The statement printed in the body: the composition, then the model text with
    // its placeholders filled.
    QString corpo() const
    {
        QString texto = var(QStringLiteral("composicao"));
        if (texto.isEmpty())
            texto = var(QStringLiteral("cartab"));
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
    QString anuncio() const
    {
        const QString a = procurar(doc.imagens, QStringLiteral("anuncio"));
        return !a.isEmpty() && QFileInfo::exists(a) ? a : QString();
    }
    bool jatoDeTinta() const
    {
        return doc.tipo == 25 || var(QStringLiteral("jatodetinta")) == QLatin1String("1");
    }
};

void valor(Tela &t, double x, double y, double largura, const QString &texto, double pontos = Valor,
           Face face = Face::Normal, Alinhamento al = Alinhamento::Esquerda)
{
    const QString cortado = MetricasFonte::cortar(texto, largura, pontos, face);
    const double ax = al == Alinhamento::Direita ? x + largura : al == Alinhamento::Centro ? x + largura / 2 : x;
    t.texto(ax, y, cortado, pontos, face, al);
}

// A field box's caption at its top left.
void rotulo(Tela &t, double x, double y, const QString &texto)
{
    t.texto(x + 0.8, y + 2.1, texto, Rotulo, Face::Normal);
}

// ---------------------------------------------------------------- bar code

void codigoDeBarras(Tela &t, double x, double y, const QByteArray &codigo)
{
    for (const auto &barra : Intercalado25::Barras(codigo))
        t.retangulo(x + barra.x, y, barra.largura, Intercalado25::Altura, true);
}

// ---------------------------------------------------------------- header

// Bank name, bank code with its digit and, to the right, the digitable line.
void cabecalhoBanco(Tela &t, double x, double y, double largura, const Dados &d, bool compacta)
{
    const double nome = compacta ? 36 : 44;
    valor(t, x + 0.5, y + 6, nome - 1, bytes(d.b().nomeBanco), compacta ? 7 : 8.5, Face::Negrito);
    t.texto(x + nome + 8.5, y + 6.2, d.codigoBanco(), compacta ? 11 : 13, Face::Negrito, Alinhamento::Centro);
    valor(t, x + nome + 18, y + 6.2, largura - nome - 18.5, bytes(d.b().linhaDigitavel), compacta ? 8.5 : 10.5,
          Face::Negrito, Alinhamento::Direita);
}

void moldeCabecalho(Tela &t, double largura, bool compacta)
{
    const double nome = compacta ? 36 : 44;
    t.linha(nome, 1, nome, 8, 0.5);
    t.linha(nome + 17, 1, nome + 17, 8, 0.5);
    t.linha(0, 8, largura, 8, 0.5);
}

// ---------------------------------------------------------------- compensation form

struct Ficha
{
    double largura;     // whole form
    double direita;     // right column
    double linha;       // height of a field row
    double instrucoes;  // height of the instructions block
    double pagador;     // height of the payer block
    bool compacta;

    double esquerda() const { return largura - direita; }
    double y1() const { return 8; }
    double y2() const { return y1() + linha; }
    double y3() const { return y2() + linha; }
    double y4() const { return y3() + linha; }
    double y5() const { return y4() + linha; }
    double y6() const { return y5() + instrucoes; }
    double y7() const { return y6() + pagador; }
    // The bar code starts below the caption of the mechanical authentication.
    double yBarras() const { return y7() + (compacta ? 3.2 : 2.5); }
    double altura() const { return yBarras() + Intercalado25::Altura + 1; }
    // Column stops of rows 3 and 4, scaled to the left part.
    double c(double mm) const { return mm * esquerda() / 145.0; }
};

const Ficha FichaA4{190, 45, 8, 36, 15, false};
const Ficha FichaCarne{148, 40, 6.6, 24, 12, true};
// Two receipts a sheet: the A4 form with a shorter instructions block.
const Ficha FichaMeiaFolha{190, 45, 7, 20, 12, false};

void moldeFicha(Tela &t, const Ficha &f, bool sombrear)
{
    const double L = f.largura, E = f.esquerda();
    moldeCabecalho(t, L, f.compacta);
    if (sombrear) {
        t.retangulo(E, f.y1(), f.direita, f.linha, true, 0.9);
        t.retangulo(E, f.y4(), f.direita, f.linha, true, 0.9);
    }
    for (double y : {f.y2(), f.y3(), f.y4(), f.y5(), f.y6()})
        t.linha(0, y, L, y);
    t.linha(0, f.y7(), L, f.y7(), 0.5);
    t.linha(E, f.y1(), E, f.y6());
    rotulo(t, 0, f.y1(), QStringLiteral("Local de pagamento"));
    rotulo(t, E, f.y1(), QStringLiteral("Vencimento"));
    rotulo(t, 0, f.y2(), QStringLiteral("Beneficiário"));
    rotulo(t, E, f.y2(), QStringLiteral("Agência / Código do beneficiário"));
    const double c3[] = {0, f.c(30), f.c(65), f.c(85), f.c(100)};
    const char *r3[] = {"Data do documento", "Nº do documento", "Espécie doc.", "Aceite", "Data processamento"};
    const double c4[] = {0, f.c(30), f.c(50), f.c(65), f.c(100)};
    const char *r4[] = {"Uso do banco", "Carteira", "Espécie", "Quantidade", "(x) Valor"};
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            t.linha(c3[i], f.y3(), c3[i], f.y4());
            t.linha(c4[i], f.y4(), c4[i], f.y5());
        }
        rotulo(t, c3[i], f.y3(), QString::fromUtf8(r3[i]));
        rotulo(t, c4[i], f.y4(), QString::fromUtf8(r4[i]));
    }
    rotulo(t, E, f.y3(), QStringLiteral("Nosso número"));
    rotulo(t, E, f.y4(), QStringLiteral("(=) Valor do documento"));
    rotulo(t, 0, f.y5(), QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"));
    const char *dir[] = {"(-) Desconto / Abatimento", "(-) Outras deduções", "(+) Mora / Multa",
                         "(+) Outros acréscimos", "(=) Valor cobrado"};
    const double passo = f.instrucoes / 5;
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            t.linha(E, f.y5() + i * passo, L, f.y5() + i * passo);
        rotulo(t, E, f.y5() + i * passo, QString::fromUtf8(dir[i]));
    }
    rotulo(t, 0, f.y6(), QStringLiteral("Pagador"));
    t.texto(0.8, f.y7() - 1, QStringLiteral("Sacador / Avalista:"), Rotulo, Face::Normal);
    t.texto(L, f.y7() + 2.4, QStringLiteral("Autenticação mecânica - Ficha de Compensação"), f.compacta ? 5 : 6,
            Face::Normal, Alinhamento::Direita);
}

void ficha(Tela &t, double x, double y, const Ficha &f, const Dados &d)
{
    const bool sombrear = !d.jatoDeTinta();
    const QString chave = QStringLiteral("ficha-%1-%2-%3").arg(f.largura).arg(f.linha).arg(sombrear);
    t.modelo(chave, x, y, [&](Tela &m) { moldeFicha(m, f, sombrear); });

    const double E = f.esquerda(), L = f.largura, pv = f.compacta ? 7 : Valor;
    const double base = f.linha - 1.3;
    cabecalhoBanco(t, x, y, L, d, f.compacta);
    valor(t, x + 1, y + f.y1() + base, E - 2, d.localPagamento(), pv);
    valor(t, x + E + 1, y + f.y1() + base, f.direita - 2, d.vencimento(), pv, Face::Negrito, Alinhamento::Direita);
    valor(t, x + 1, y + f.y2() + base, E - 2, d.cedente(), pv);
    valor(t, x + E + 1, y + f.y2() + base, f.direita - 2, bytes(d.b().agenciaCodigo), pv, Face::Normal,
          Alinhamento::Direita);
    const double c3[] = {0, f.c(30), f.c(65), f.c(85), f.c(100), E};
    const QString v3[] = {d.processamento(), d.d().numeroDocumento.trimmed(), d.especieDoc(), QStringLiteral("N"),
                          d.processamento()};
    for (int i = 0; i < 5; ++i)
        valor(t, x + c3[i] + 1, y + f.y3() + base, c3[i + 1] - c3[i] - 2, v3[i], pv);
    valor(t, x + E + 1, y + f.y3() + base, f.direita - 2, bytes(d.b().nossoNumero), pv, Face::Normal,
          Alinhamento::Direita);
    const double c4[] = {0, f.c(30), f.c(50), f.c(65), f.c(100), E};
    const QString v4[] = {d.var(QStringLiteral("usodobanco")), bytes(d.b().carteira), QStringLiteral("R$"),
                          QString(), QString()};
    for (int i = 0; i < 5; ++i)
        valor(t, x + c4[i] + 1, y + f.y4() + base, c4[i + 1] - c4[i] - 2, v4[i], pv);
    valor(t, x + E + 1, y + f.y4() + base, f.direita - 2, d.valor(), pv, Face::Negrito, Alinhamento::Direita);

    // Instructions: as many lines as the block holds.
    const double pi = f.compacta ? 6 : 7;
    const double passoLinha = pi * 0.42;
    const QStringList inst = quebrar(d.d().instrucoes, E - 2, pi, Face::Normal);
    const int cabem = int((f.instrucoes - 3) / passoLinha);
    for (int i = 0; i < inst.size() && i < cabem; ++i)
        t.texto(x + 1, y + f.y5() + 3 + passoLinha * (i + 1) - 0.6, inst.at(i), pi, Face::Normal);

    // Payer: name with CPF/CNPJ, then the address lines.
    const double pp = f.compacta ? 6.5 : 7.5;
    valor(t, x + 12, y + f.y6() + 2.6, L - 13, d.pagador(), pp, Face::Negrito);
    const QStringList end = quebrar(d.d().enderecoSacado, L - 13, pp - 0.5, Face::Normal);
    const int linhasEnd = f.compacta ? 2 : 3;
    for (int i = 0; i < end.size() && i < linhasEnd; ++i)
        t.texto(x + 12, y + f.y6() + 2.6 + (pp * 0.4) * (i + 1), end.at(i), pp - 0.5, Face::Normal);
    valor(t, x + 20, y + f.y7() - 1, L - 21, d.avalista(), 6);

    codigoDeBarras(t, x + Intercalado25::ZonaMuda, y + f.yBarras(), d.b().codigoBarras);
}

// ---------------------------------------------------------------- payer's receipt

constexpr double AlturaRecibo = 8 + 3 * 8 + 4;

void moldeRecibo(Tela &t, double largura)
{
    const double E = largura - 45;
    moldeCabecalho(t, largura, false);
    for (double y : {16.0, 24.0})
        t.linha(0, y, largura, y);
    t.linha(0, 32, largura, 32, 0.5);
    t.linha(E, 8, E, 32);
    t.linha(100, 8, 100, 32);
    rotulo(t, 0, 8, QStringLiteral("Beneficiário"));
    rotulo(t, 100, 8, QStringLiteral("Agência / Código do beneficiário"));
    rotulo(t, E, 8, QStringLiteral("Vencimento"));
    rotulo(t, 0, 16, QStringLiteral("Pagador"));
    rotulo(t, 100, 16, QStringLiteral("Nº do documento"));
    rotulo(t, E, 16, QStringLiteral("Nosso número"));
    rotulo(t, 0, 24, QStringLiteral("Espécie doc. / Carteira"));
    rotulo(t, 50, 24, QStringLiteral("Data processamento"));
    t.linha(50, 24, 50, 32);
    rotulo(t, 100, 24, QStringLiteral("Espécie"));
    rotulo(t, E, 24, QStringLiteral("(=) Valor do documento"));
    t.texto(largura, 34.6, QStringLiteral("Autenticação mecânica - Recibo do Pagador"), 6, Face::Normal,
            Alinhamento::Direita);
}

void recibo(Tela &t, double x, double y, const Dados &d)
{
    const double L = 190, E = L - 45;
    t.modelo(QStringLiteral("recibo"), x, y, [&](Tela &m) { moldeRecibo(m, L); });
    cabecalhoBanco(t, x, y, L, d, false);
    valor(t, x + 1, y + 14.7, 98, d.cedente());
    valor(t, x + 101, y + 14.7, E - 102, bytes(d.b().agenciaCodigo));
    valor(t, x + E + 1, y + 14.7, 43, d.vencimento(), Valor, Face::Negrito, Alinhamento::Direita);
    valor(t, x + 1, y + 22.7, 98, d.pagador());
    valor(t, x + 101, y + 22.7, E - 102, d.d().numeroDocumento.trimmed());
    valor(t, x + E + 1, y + 22.7, 43, bytes(d.b().nossoNumero), Valor, Face::Normal, Alinhamento::Direita);
    valor(t, x + 1, y + 30.7, 48, d.especieDoc() + QStringLiteral(" / ") + bytes(d.b().carteira));
    valor(t, x + 51, y + 30.7, 48, d.processamento());
    valor(t, x + 101, y + 30.7, E - 102, QStringLiteral("R$"));
    valor(t, x + E + 1, y + 30.7, 43, d.valor(), Valor, Face::Negrito, Alinhamento::Direita);
}

// The payer's stub of a carnet, beside its compensation form.
void canhoto(Tela &t, double x, double y, double altura, const Dados &d)
{
    const double L = 42;
    const char *campos[] = {"Vencimento", "Agência / Código do beneficiário", "Nosso número", "Nº do documento",
                            "(=) Valor do documento", "(-) Desconto / Abatimento", "(+) Mora / Multa",
                            "(=) Valor cobrado"};
    const double passo = 6.6;
    t.modelo(QStringLiteral("canhoto"), x, y, [&](Tela &m) {
        m.linha(0, 8, L, 8, 0.5);
        for (int i = 0; i < 8; ++i) {
            m.linha(0, 8 + passo * (i + 1), L, 8 + passo * (i + 1));
            rotulo(m, 0, 8 + passo * i, QString::fromUtf8(campos[i]));
        }
        rotulo(m, 0, 8 + passo * 8, QStringLiteral("Pagador"));
        m.texto(0.5, 8 + passo * 8 + 16, QStringLiteral("Recibo do Pagador"), 6.5, Face::Negrito);
        m.texto(0.5, 8 + passo * 8 + 19, QStringLiteral("Autenticação mecânica"), 5, Face::Normal);
    });
    t.texto(x + 0.5, y + 6, d.codigoBanco(), 11, Face::Negrito);
    const QString valores[] = {d.vencimento(), bytes(d.b().agenciaCodigo), bytes(d.b().nossoNumero),
                               d.d().numeroDocumento.trimmed(), d.valor()};
    for (int i = 0; i < 5; ++i)
        valor(t, x + 1, y + 8 + passo * (i + 1) - 1.2, L - 2, valores[i], 7, i == 0 || i == 4 ? Face::Negrito : Face::Normal,
              Alinhamento::Direita);
    const QStringList nome = quebrar(d.d().nomeSacado.trimmed(), L - 2, 6.5, Face::Normal);
    for (int i = 0; i < nome.size() && i < 3; ++i)
        t.texto(x + 1, y + 8 + passo * 8 + 5 + 2.7 * i, nome.at(i), 6.5, Face::Normal);
    Q_UNUSED(altura);
}

// ---------------------------------------------------------------- body text

// The statement in two columns; the smaller face when a line is wider than the
// normal face allows or the text needs more lines than the columns hold.
void corpo(Tela &t, double x, double y, double largura, double altura, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return;
    const double coluna = (largura - 4) / 2;
    double pontos = 7;
    QStringList ls = quebrar(texto, coluna, pontos, Face::Fixa);
    int cabem = int(altura / (pontos * 0.4));
    if (ls.size() > 2 * cabem) {
        pontos = 5.5;
        ls = quebrar(texto, coluna, pontos, Face::Fixa);
        cabem = int(altura / (pontos * 0.4));
    }
    for (int i = 0; i < ls.size() && i < 2 * cabem; ++i) {
        const double cx = i < cabem ? x : x + coluna + 4;
        const int linha = i < cabem ? i : i - cabem;
        t.texto(cx, y + pontos * 0.4 * (linha + 1), ls.at(i), pontos, Face::Fixa);
    }
}

// Logo, beneficiary and sender at the top of a sheet; answers the height used.
double topo(Tela &t, double x, double y, double largura, const Dados &d, const QString &titulo)
{
    const QString cedente = d.temBoleto() ? d.cedente() : d.var(QStringLiteral("cedente"));
    const bool logo = !d.doc.logo.isEmpty() && QFileInfo::exists(d.doc.logo);
    QString remetente = d.var(QStringLiteral("remetente"));
    if (!logo && cedente.isEmpty() && remetente.isEmpty() && titulo.isEmpty())
        return 0;
    double texto = x;
    if (logo) {
        t.imagem(x, y, 40, 14, d.doc.logo);
        texto = x + 44;
    }
    valor(t, texto, y + 4, largura - (texto - x) - (titulo.isEmpty() ? 0 : 40), cedente, 10, Face::Negrito);
    remetente.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const QStringList r = linhas(KxUteis::UnescapeTokens(remetente));
    for (int i = 0; i < r.size() && i < 3; ++i)
        valor(t, texto, y + 7.5 + 2.8 * i, largura - (texto - x), r.at(i).trimmed(), 7);
    if (!titulo.isEmpty())
        t.texto(x + largura, y + 4, titulo, 9, Face::Negrito, Alinhamento::Direita);
    t.linha(x, y + 16, x + largura, y + 16, 0.3);
    return 18;
}

void linhaDeCorte(Tela &t, double y, double largura)
{
    t.linha(10, y, largura - 10, y, 0.2, true);
    t.texto(largura - 10, y - 0.8, QStringLiteral("Corte na linha pontilhada"), 5, Face::Normal, Alinhamento::Direita);
}

// ---------------------------------------------------------------- whole sheets

// Models A and B, receipt A: one slip a sheet. B puts the receipt first and the
// statement below it; A the statement first.
void folhaBoleto(Tela &t, const Dados &d, bool oficio, bool modeloB, bool reciboFormal)
{
    const double W = oficio ? OficioLargura : A4Largura, H = oficio ? OficioAltura : A4Altura;
    const double x = (W - 190) / 2;
    t.novaPagina(W, H);
    const double yFicha = H - 12 - FichaA4.altura();
    const double corte = yFicha - 5;
    double corpoTopo, corpoFim;
    if (modeloB) {
        recibo(t, x, 8, d);
        linhaDeCorte(t, 8 + AlturaRecibo + 3, W);
        corpoTopo = 8 + AlturaRecibo + 6;
        corpoFim = corte - 3;
    } else {
        const double yRecibo = corte - 4 - AlturaRecibo;
        corpoTopo = 8;
        corpoFim = yRecibo - 4;
        recibo(t, x, yRecibo, d);
    }
    linhaDeCorte(t, corte, W);
    const double altTopo = topo(t, x, corpoTopo, 190, d, reciboFormal ? QStringLiteral("RECIBO") : QString());
    double y = corpoTopo + altTopo;
    if (reciboFormal) {
        const QString texto = QStringLiteral("Recebemos de %1 a importância de R$ %2 (vencimento %3), referente ao "
                                             "documento nº %4.")
                                  .arg(d.pagador(), d.valor(), d.vencimento(), d.d().numeroDocumento.trimmed());
        const QStringList ls = quebrar(texto, 190, 9, Face::Normal);
        for (const QString &l : ls) {
            y += 4;
            t.texto(x, y, l, 9, Face::Normal);
        }
        y += 3;
    }
    // The advertisement takes the body's place when there is one.
    const QString anuncio = d.anuncio();
    if (!anuncio.isEmpty())
        t.imagem(x, y, 190, corpoFim - y, anuncio);
    else
        corpo(t, x, y, 190, corpoFim - y, d.corpo());
    ficha(t, x, yFicha, FichaA4, d);
}

// Receipt B: two receipts a sheet, each with its compensation form.
void reciboDuplo(Tela &t, const Dados &d, int posicao)
{
    if (posicao == 0)
        t.novaPagina(A4Largura, A4Altura);
    const double y0 = posicao * 148.5;
    const double x = 10;
    recibo(t, x, y0 + 6, d);
    ficha(t, x, y0 + 6 + AlturaRecibo + 3, FichaMeiaFolha, d);
    if (posicao == 0)
        linhaDeCorte(t, 148.5, A4Altura);
}

void carne(Tela &t, const Dados &d, int posicao, int porFolha)
{
    const double slot = A4Altura / porFolha;
    if (posicao == 0)
        t.novaPagina(A4Largura, A4Altura);
    const double y0 = posicao * slot + (slot - FichaCarne.altura()) / 2;
    canhoto(t, 6, y0, FichaCarne.altura(), d);
    t.linha(52, y0, 52, y0 + FichaCarne.altura(), 0.2, true);
    ficha(t, 56, y0, FichaCarne, d);
    if (posicao < porFolha - 1)
        linhaDeCorte(t, (posicao + 1) * slot, A4Largura);
}

void prestacao(Tela &t, const Dados &d, bool oficio)
{
    const double W = oficio ? OficioLargura : A4Largura, H = oficio ? OficioAltura : A4Altura;
    const double x = (W - 190) / 2;
    t.novaPagina(W, H);
    double y = 10 + topo(t, x, 10, 190, d, QStringLiteral("Prestação de contas"));
    QString destinatario = d.var(QStringLiteral("destinatario"));
    if (destinatario.isEmpty() && d.temBoleto())
        destinatario = d.pagador() + QLatin1Char('\n') + d.d().enderecoSacado;
    for (const QString &l : linhas(destinatario)) {
        y += 3.5;
        valor(t, x, y, 190, l.trimmed(), 8);
    }
    if (d.temBoleto()) {
        y += 5;
        valor(t, x, y, 190,
              QStringLiteral("Vencimento: %1    Valor: R$ %2    Nosso número: %3")
                  .arg(d.vencimento(), d.valor(), bytes(d.b().nossoNumero)),
              8, Face::Negrito);
    }
    y += 3;
    t.linha(x, y, x + 190, y, 0.3);
    corpo(t, x, y + 2, 190, H - 12 - y, d.corpo());
}

void etiqueta(Tela &t, const Dados &d, int posicao)
{
    // Sheets of 3 x 10 labels of 63.5 x 25.4 mm, as the common A4 label stock.
    constexpr int Colunas = 3, Linhas = 10;
    constexpr double Largura = 63.5, Altura = 25.4, Margem = 7.2, Topo = 21.5, Vao = 2.5;
    const int n = posicao % (Colunas * Linhas);
    if (n == 0)
        t.novaPagina(A4Largura, A4Altura);
    const double x = Margem + (n % Colunas) * (Largura + Vao) + 3;
    const double y = Topo + (n / Colunas) * Altura + 3;
    QString texto = d.var(QStringLiteral("destinatario"));
    if (texto.isEmpty() && d.temBoleto())
        texto = d.d().nomeSacado + QLatin1Char('\n') + d.d().enderecoSacado;
    const QStringList ls = linhas(texto);
    for (int i = 0; i < ls.size() && i < 5; ++i)
        valor(t, x, y + 3.4 * (i + 1), Largura - 6, ls.at(i).trimmed(), 8, i == 0 ? Face::Negrito : Face::Normal);
}

// One line of a letter's body with its font.
struct LinhaCarta
{
    QString texto;
    Face face;
    double pontos;
};

// The body's paragraphs with their placeholders filled. A paragraph that holds
// the statement or the composition keeps its columns in the fixed font (when the
// document asks for it); the others wrap in the text font.
QList<LinhaCarta> linhasCarta(const QString &plano, const Dados &d, double largura)
{
    static const QRegularExpression tabela(QStringLiteral("%(extrato|composicao)%"),
                                           QRegularExpression::CaseInsensitiveOption);
    const bool fixa = d.var(QStringLiteral("fonte_fixa")) == QLatin1String("1");
    QList<LinhaCarta> saida;
    for (const QString &paragrafo : linhas(plano)) {
        const QString preenchido = LayoutDocumento::Preencher(paragrafo, d.item.variaveis, d.doc.globais);
        const bool colunas = fixa && tabela.match(paragrafo).hasMatch();
        const Face face = colunas ? Face::Fixa : Face::Normal;
        const double pontos = colunas ? 8 : 10;
        for (const QString &l : quebrar(preenchido, largura, pontos, face))
            saida.append({l, face, pontos});
    }
    return saida;
}

// A letter: the body is the document variable the item names in "carta_modelo"
// ("texto" when it names none), RTF or plain, its placeholders filled.
void carta(Tela &t, const Dados &d, bool oficio)
{
    const double W = oficio ? OficioLargura : A4Largura, H = oficio ? OficioAltura : A4Altura;
    const double x = 25, largura = W - 50;
    const double pontos = 10, passo = 4.6;
    QString nome = d.var(QStringLiteral("carta_modelo")).trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("texto");
    const QList<LinhaCarta> ls = linhasCarta(TextoModelo::textoPlano(procurar(d.doc.globais, nome)), d, largura);

    auto pagina = [&]() {
        t.novaPagina(W, H);
        return 15 + topo(t, x, 15, largura, d, QString());
    };
    double y = pagina();
    const QString data = d.var(QStringLiteral("subtitulo"));
    if (!data.isEmpty()) {
        y += 5;
        t.texto(x + largura, y, data, pontos, Face::Normal, Alinhamento::Direita);
    }
    const QString destinatario = d.var(QStringLiteral("destinatario"));
    if (!destinatario.isEmpty()) {
        y += 4;
        for (const QString &l : linhas(destinatario)) {
            y += passo;
            valor(t, x, y, largura, l.trimmed(), pontos);
        }
    }
    const QString titulo = d.var(QStringLiteral("titulo"));
    if (!titulo.isEmpty()) {
        y += 10;
        for (const QString &l : quebrar(titulo, largura, 12, Face::Negrito)) {
            t.texto(x + largura / 2, y, l, 12, Face::Negrito, Alinhamento::Centro);
            y += 5.5;
        }
    }
    y += 4;
    for (const LinhaCarta &l : ls) {
        const double avanco = l.pontos * 0.46;
        if (y + avanco > H - 20)
            y = pagina() + 4;
        y += avanco;
        t.texto(x, y, l.texto, l.pontos, l.face);
    }
}

} // namespace

namespace LayoutDocumento {

bool Imprimivel(int tipo)
{
    switch (tipo) {
    case 2: case 3: case 4: case 8: case 18: case 19: case 21: case 22: case 23: case 24: case 25: case 26:
    case 28: case 29: case 30:
        return true;
    default:
        return false;
    }
}

QString Preencher(const QString &texto, const Variaveis &item, const Variaveis &globais)
{
    static const QRegularExpression marcador(QStringLiteral("%([^%\\s]+)%"));
    QString saida;
    qsizetype ultimo = 0;
    auto it = marcador.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString nome = m.captured(1);
        saida += QStringView(texto).mid(ultimo, m.capturedStart() - ultimo);
        if (existe(item, nome))
            saida += procurar(item, nome);
        else if (existe(globais, nome))
            saida += procurar(globais, nome);
        else
            saida += m.captured(0);
        ultimo = m.capturedEnd();
    }
    saida += QStringView(texto).mid(ultimo);
    return saida;
}

int Desenhar(Tela &tela, const Documento &doc)
{
    int posicao = 0;
    for (const Item &item : doc.itens) {
        const Dados d{doc, item};
        const bool boleto = d.temBoleto();
        switch (doc.tipo) {
        case 4:
        case 23:
            carta(tela, d, false);
            break;
        case 26:
            if (boleto)
                reciboDuplo(tela, d, posicao % 2);
            else
                carta(tela, d, true);
            break;
        case 8:
            etiqueta(tela, d, posicao);
            break;
        case 29:
        case 30:
            prestacao(tela, d, doc.tipo == 30);
            break;
        case 2:
        case 18:
            if (boleto)
                carne(tela, d, posicao % (doc.tipo == 2 ? 2 : 3), doc.tipo == 2 ? 2 : 3);
            break;
        default:
            if (boleto)
                folhaBoleto(tela, d, doc.tipo == 21 || doc.tipo == 22, doc.tipo == 21 || doc.tipo == 28,
                            doc.tipo == 24);
            break;
        }
        ++posicao;
    }
    return posicao;
}

} // namespace LayoutDocumento
