#include "FichaBoleto.h"

#include "Intercalado25.h"

namespace {

using namespace LayoutApoio;
using FichaBoleto::Ficha;

void codigoDeBarras(Tela &t, double x, double y, const QByteArray &codigo)
{
    QList<QPair<double, double>> barras;
    for (const auto &barra : Intercalado25::Barras(codigo))
        barras.append({barra.x, barra.largura});
    t.barras(x, y, Intercalado25::Altura, Intercalado25::Estreita, barras);
}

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

// The frame of the payer's receipt: beneficiary and due date; agency, document,
// kind, carteira and nosso número; processing date, currency and amount; payer.
constexpr double ReciboL = 190, ReciboE = ReciboL - 45;
constexpr double ReciboY[] = {8, 19, 26, 33, 44};

void moldeRecibo(Tela &t)
{
    const double L = ReciboL, E = ReciboE;
    moldeCabecalho(t, L, false);
    for (int i = 1; i < 4; ++i)
        t.linha(0, ReciboY[i], L, ReciboY[i]);
    t.linha(0, ReciboY[4], L, ReciboY[4], 0.5);
    t.linha(E, ReciboY[0], E, ReciboY[3]);
    rotulo(t, 0, ReciboY[0], QStringLiteral("Beneficiário"));
    rotulo(t, E, ReciboY[0], QStringLiteral("Vencimento"));
    const double c2[] = {0, 50, 100, 122};
    const char *r2[] = {"Agência / Código do beneficiário", "Nº do documento", "Espécie doc.", "Carteira"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            t.linha(c2[i], ReciboY[1], c2[i], ReciboY[2]);
        rotulo(t, c2[i], ReciboY[1], QString::fromUtf8(r2[i]));
    }
    rotulo(t, E, ReciboY[1], QStringLiteral("Nosso número"));
    t.linha(50, ReciboY[2], 50, ReciboY[3]);
    rotulo(t, 0, ReciboY[2], QStringLiteral("Data processamento"));
    rotulo(t, 50, ReciboY[2], QStringLiteral("Espécie"));
    rotulo(t, E, ReciboY[2], QStringLiteral("(=) Valor do documento"));
    rotulo(t, 0, ReciboY[3], QStringLiteral("Pagador"));
    t.texto(L, ReciboY[4] + 2.6, QStringLiteral("Autenticação mecânica - Recibo do Pagador"), 6, Face::Normal,
            Alinhamento::Direita);
}

// The stub's field rows, then the beneficiary and the payer.
constexpr double PassoCanhoto = 6.6;
constexpr double CanhotoBeneficiario = 8 + PassoCanhoto * 8;
constexpr double CanhotoPagador = CanhotoBeneficiario + 11;
constexpr double CanhotoFim = CanhotoPagador + 13;

} // namespace

namespace FichaBoleto {

const Ficha FichaA4{190, 45, 8, 10, 36, 15, false};
const Ficha FichaCarne{148, 40, 6.6, 8, 24, 12, true};
const Ficha FichaMeiaFolha{190, 45, 7, 9, 20, 12, false};

double Ficha::yBarras() const
{
    return y7() + (compacta ? 3.2 : 2.5);
}

double Ficha::altura() const
{
    return yBarras() + Intercalado25::Altura + 1;
}

double alturaCanhoto()
{
    return CanhotoFim + 5;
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
    // The beneficiary with its CNPJ and address, whole.
    bloco(t, x + 1, y + f.y2() + 2.3, E - 2, f.beneficiario - 2.5,
          {{d.cedenteComCnpj(), Face::Normal}, {d.enderecoCedente(), Face::Normal}}, pv, 5);
    valor(t, x + E + 1, y + f.y2() + f.beneficiario - 1.3, f.direita - 2, bytes(d.b().agenciaCodigo), pv,
          Face::Normal, Alinhamento::Direita);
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

    // Payer: name with CPF/CNPJ, then the address lines, all of them.
    const double pp = f.compacta ? 6.5 : 7.5;
    QList<Trecho> pagador{{d.pagador(), Face::Negrito}};
    for (const QString &l : linhas(d.d().enderecoSacado))
        pagador.append({l, Face::Normal});
    bloco(t, x + 12, y + f.y6() + 0.2, L - 13, f.pagador - 2, pagador, pp, 5);
    valor(t, x + 20, y + f.y7() - 1, L - 21, d.avalista(), 6);

    codigoDeBarras(t, x + Intercalado25::ZonaMuda, y + f.yBarras(), d.b().codigoBarras);
}

void recibo(Tela &t, double x, double y, const Dados &d)
{
    const double L = ReciboL, E = ReciboE;
    t.modelo(QStringLiteral("recibo"), x, y, [&](Tela &m) { moldeRecibo(m); });
    cabecalhoBanco(t, x, y, L, d, false);
    const double *Y = ReciboY;
    bloco(t, x + 1, y + Y[0] + 2.3, E - 2, Y[1] - Y[0] - 2.5,
          {{d.cedenteComCnpj(), Face::Normal}, {d.enderecoCedente(), Face::Normal}}, Valor, 5);
    valor(t, x + E + 1, y + Y[1] - 1.3, 43, d.vencimento(), Valor, Face::Negrito, Alinhamento::Direita);
    const double base2 = Y[2] - 1.3;
    valor(t, x + 1, y + base2, 48, bytes(d.b().agenciaCodigo));
    valor(t, x + 51, y + base2, 48, d.d().numeroDocumento.trimmed());
    valor(t, x + 101, y + base2, 20, d.especieDoc());
    valor(t, x + 123, y + base2, E - 124, bytes(d.b().carteira));
    valor(t, x + E + 1, y + base2, 43, bytes(d.b().nossoNumero), Valor, Face::Normal, Alinhamento::Direita);
    const double base3 = Y[3] - 1.3;
    valor(t, x + 1, y + base3, 48, d.processamento());
    valor(t, x + 51, y + base3, E - 52, QStringLiteral("R$"));
    valor(t, x + E + 1, y + base3, 43, d.valor(), Valor, Face::Negrito, Alinhamento::Direita);
    QList<Trecho> pagador{{d.pagador(), Face::Negrito}};
    for (const QString &l : linhas(d.d().enderecoSacado))
        pagador.append({l, Face::Normal});
    bloco(t, x + 1, y + Y[3] + 2.3, L - 2, Y[4] - Y[3] - 2.5, pagador, Valor, 5);
}

void canhoto(Tela &t, double x, double y, const Dados &d)
{
    const double L = LarguraCanhoto;
    const char *campos[] = {"Vencimento", "Agência / Código do beneficiário", "Nosso número", "Nº do documento",
                            "(=) Valor do documento", "(-) Desconto / Abatimento", "(+) Mora / Multa",
                            "(=) Valor cobrado"};
    const double passo = PassoCanhoto;
    t.modelo(QStringLiteral("canhoto"), x, y, [&](Tela &m) {
        m.linha(0, 8, L, 8, 0.5);
        for (int i = 0; i < 8; ++i) {
            m.linha(0, 8 + passo * (i + 1), L, 8 + passo * (i + 1));
            rotulo(m, 0, 8 + passo * i, QString::fromUtf8(campos[i]));
        }
        rotulo(m, 0, CanhotoBeneficiario, QStringLiteral("Beneficiário"));
        m.linha(0, CanhotoPagador, L, CanhotoPagador);
        rotulo(m, 0, CanhotoPagador, QStringLiteral("Pagador"));
        m.linha(0, CanhotoFim, L, CanhotoFim, 0.5);
        m.texto(0.5, CanhotoFim + 2.6, QStringLiteral("Recibo do Pagador"), 6.5, Face::Negrito);
        m.texto(0.5, CanhotoFim + 4.8, QStringLiteral("Autenticação mecânica"), 5, Face::Normal);
    });
    t.texto(x + 0.5, y + 6, d.codigoBanco(), 11, Face::Negrito);
    const QString valores[] = {d.vencimento(), bytes(d.b().agenciaCodigo), bytes(d.b().nossoNumero),
                               d.d().numeroDocumento.trimmed(), d.valor()};
    for (int i = 0; i < 5; ++i)
        valor(t, x + 1, y + 8 + passo * (i + 1) - 1.2, L - 2, valores[i], 7,
              i == 0 || i == 4 ? Face::Negrito : Face::Normal, Alinhamento::Direita);
    bloco(t, x + 1, y + CanhotoBeneficiario + 2.3, L - 2, CanhotoPagador - CanhotoBeneficiario - 2.5,
          {{d.cedenteComCnpj(), Face::Normal}}, 6.5, 4.5);
    bloco(t, x + 1, y + CanhotoPagador + 2.3, L - 2, CanhotoFim - CanhotoPagador - 2.5,
          {{d.pagador(), Face::Normal}}, 6.5, 4.5);
}

} // namespace FichaBoleto
