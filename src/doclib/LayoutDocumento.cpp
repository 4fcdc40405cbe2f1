#include "LayoutDocumento.h"

#include "FichaBoleto.h"
#include "KxUteis.h"
#include "LayoutApoio.h"
#include "Tela.h"
#include "TextoModelo.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using namespace LayoutApoio;
using namespace FichaBoleto;

constexpr double A4Largura = 210, A4Altura = 297;
constexpr double OficioLargura = 216, OficioAltura = 330;

// ---------------------------------------------------------------- body text

// The composition's lines laid out for a column of that many characters: a rule
// as wide as the column, an item's amount against the column's right edge after
// its description (a description too long for the line goes on over the lines
// above its amount); other lines as they are.
QStringList composicaoNaColuna(const QString &texto, int colunas)
{
    static const QRegularExpression regua(QStringLiteral("^\\s*([_=-])\\1{2,}\\s*$"));
    static const QRegularExpression item(QStringLiteral("^(.*\\S)\\s{2,}(-?[0-9.]*[0-9],[0-9]{2})\\s*$"));
    QStringList saida;
    for (const QString &linha : linhas(texto)) {
        const auto r = regua.match(linha);
        if (r.hasMatch()) {
            saida << QString(std::min<qsizetype>(colunas, linha.trimmed().size()), r.captured(1).at(0));
            continue;
        }
        const auto m = item.match(linha);
        if (!m.hasMatch()) {
            saida << linha;
            continue;
        }
        QString descricao = m.captured(1);
        const QString quantia = m.captured(2);
        const int espaco = colunas - int(quantia.size()) - 2;
        while (descricao.size() > espaco && espaco > 8) {
            qsizetype corte = descricao.lastIndexOf(QLatin1Char(' '), espaco);
            if (corte <= 0)
                corte = espaco;
            saida << descricao.left(corte).trimmed();
            descricao = descricao.mid(corte).trimmed();
        }
        saida << descricao + QString(std::max<qsizetype>(2, colunas - descricao.size() - quantia.size()),
                                     QLatin1Char(' '))
                     + quantia;
    }
    return saida;
}

// The composition and the statement in two columns; the smaller face when the
// text needs more lines than the columns hold.
void corpo(Tela &t, double x, double y, double largura, double altura, const Dados &d)
{
    const QString composicao = d.composicao(), resto = d.corpo();
    if (composicao.trimmed().isEmpty() && resto.trimmed().isEmpty())
        return;
    const double coluna = (largura - 4) / 2;
    double pontos = 7;
    QStringList ls;
    int cabem = 0;
    for (double p : {7.0, 5.5}) {
        pontos = p;
        const int colunas = int(coluna / MetricasFonte::largura(QStringLiteral("0"), pontos, Face::Fixa));
        ls = composicao.trimmed().isEmpty() ? QStringList() : composicaoNaColuna(composicao, colunas);
        if (!resto.trimmed().isEmpty()) {
            if (!ls.isEmpty())
                ls << QString();
            ls << quebrar(resto, coluna, pontos, Face::Fixa);
        }
        QStringList largas;
        for (const QString &l : ls)
            largas << quebrar(l, coluna, pontos, Face::Fixa);
        ls = largas;
        cabem = int(altura / (pontos * 0.4));
        if (ls.size() <= 2 * cabem)
            break;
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
    // The name whole beside the title: smaller when long, on two lines when longer.
    const double livre = largura - (texto - x)
                         - (titulo.isEmpty() ? 0 : MetricasFonte::largura(titulo, 9, Face::Negrito) + 3);
    const double pontos = ajustar(cedente, livre, 10, 7, Face::Negrito);
    const QStringList nome = quebrar(cedente, livre, pontos, Face::Negrito);
    for (int i = 0; i < nome.size() && i < 2; ++i)
        t.texto(texto, y + 4 + 3.2 * i, nome.at(i), pontos, Face::Negrito);
    const double desce = nome.size() > 1 ? 2.6 : 0;
    remetente.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const QStringList r = linhas(KxUteis::UnescapeTokens(remetente));
    for (int i = 0; i < r.size() && i < 3; ++i)
        valor(t, texto, y + 7.5 + desce + (desce > 0 ? 2.4 : 2.8) * i, largura - (texto - x), r.at(i).trimmed(),
              desce > 0 ? 6.5 : 7);
    if (!titulo.isEmpty())
        t.texto(x + largura, y + 4, titulo, 9, Face::Negrito, Alinhamento::Direita);
    t.linha(x, y + 16, x + largura, y + 16, 0.3);
    return 18;
}

// The dotted line across the slip, from x for that width, with its caption at the
// slip's right edge.
void linhaDeCorte(Tela &t, double y, double x, double largura)
{
    t.linha(x, y, x + largura, y, 0.2, true);
    t.texto(x + largura, y - 0.8, QStringLiteral("Corte na linha pontilhada"), 5, Face::Normal, Alinhamento::Direita);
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
        linhaDeCorte(t, 8 + AlturaRecibo + 3, x, 190);
        corpoTopo = 8 + AlturaRecibo + 6;
        corpoFim = corte - 3;
    } else {
        const double yRecibo = corte - 4 - AlturaRecibo;
        corpoTopo = 8;
        corpoFim = yRecibo - 4;
        recibo(t, x, yRecibo, d);
    }
    linhaDeCorte(t, corte, x, 190);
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
        corpo(t, x, y, 190, corpoFim - y, d);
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
        linhaDeCorte(t, 148.5, x, 190);
}

void carne(Tela &t, const Dados &d, int posicao, int porFolha)
{
    const double slot = A4Altura / porFolha;
    if (posicao == 0)
        t.novaPagina(A4Largura, A4Altura);
    const double altura = std::max(FichaCarne.altura(), alturaCanhoto());
    const double y0 = posicao * slot + (slot - altura) / 2;
    canhoto(t, 6, y0, d);
    t.linha(52, y0, 52, y0 + altura, 0.2, true);
    ficha(t, 56, y0, FichaCarne, d);
    if (posicao < porFolha - 1)
        linhaDeCorte(t, (posicao + 1) * slot, 6, 198);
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
    corpo(t, x, y + 2, 190, H - 12 - y, d);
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
