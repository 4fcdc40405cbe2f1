/*
 * Writes a PDF while it is being drawn. The constructor opens the file and writes the header.
 * novaPagina finishes the previous page. Each drawing call appends operators to the page's
 * content, or to the form's while a frame is being recorded. Image and form objects go to the file
 * when first used and are named in one shared resource dictionary; they, the pages and their
 * contents take numbers from 7 up. fechar then writes objects 1 to 6 (catalogue, page tree,
 * resources, three fonts) and the cross-reference table built from the offsets recorded for each
 * object.
 */
#include "TelaPdf.h"

#include "Win1252.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace {

// Millimetres to PDF points: 72 points per inch of 25.4 mm, so 210 mm is about 595.28 pt.
constexpr double MmEmPt = 72.0 / 25.4;
// Objects with fixed numbers: the catalogue, the page tree, the shared resources
// and the three faces.
constexpr int ObjCatalogo = 1, ObjPaginas = 2, ObjRecursos = 3, ObjNormal = 4, ObjNegrito = 5,
              ObjFixa = 6, PrimeiroLivre = 7;

// The resource names that fechar's shared dictionary maps to objects 4, 5 and 6; Normal, and any
// face not listed, fall to /F1.
const char *nomeFace(Face face)
{
    switch (face) {
    case Face::Negrito:
        return "/F2";
    case Face::Fixa:
        return "/F3";
    default:
        return "/F1";
    }
}

// A literal string: ( ) and \ escaped, line breaks dropped.
template <typename Saida>
void literal(Saida &saida, const QByteArray &texto)
{
    // Runs between special characters are copied whole: for a(b followed by CR LF the output is
    // (a\(b) with the parentheses of the literal around it.
    saida += '(';
    const char *p = texto.constData(), *fim = p + texto.size(), *inicio = p;
    for (; p < fim; ++p) {
        const char c = *p;
        if (c != '(' && c != ')' && c != '\\' && c != '\r' && c != '\n')
            continue;
        saida.append(inicio, size_t(p - inicio));
        if (c != '\r' && c != '\n') {
            saida += '\\';
            saida += c;
        }
        inicio = p + 1;
    }
    saida.append(inicio, size_t(fim - inicio));
    saida += ')';
}

} // namespace

TelaPdf::TelaPdf(const QString &arquivo) : m_arquivo(arquivo)
{
    // A file that cannot be opened leaves m_aberto false, and fechar then writes nothing.
    m_aberto = m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Reserves offsets for the six fixed objects, so novoObjeto's first number is 7; fechar fills
    // those six in.
    m_offsets.resize(PrimeiroLivre - 1);
    m_buffer.reserve(1 << 20);
    m_pagina.reserve(64 * 1024);
    // The high bytes of the comment tell readers that the file is binary.
    escrever("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

TelaPdf::~TelaPdf()
{
    // A writer destroyed without fechar still completes the file, but the result of the writes is
    // lost.
    if (m_aberto)
        fechar();
    // zlib's state exists only once comprimir has run.
    if (m_zlib)
        deflateEnd(m_zlib.get());
}

void TelaPdf::escrever(const QByteArray &bytes)
{
    m_buffer += bytes;
    // m_posicao counts every byte, flushed or not, so it is the file offset the xref needs.
    m_posicao += bytes.size();
    // Bytes are kept until past 1 MiB and written in one call; a short write sets m_falhou, which
    // fechar reports.
    if (m_buffer.size() > (1 << 20)) {
        if (m_arquivo.write(m_buffer) != m_buffer.size())
            m_falhou = true;
        m_buffer.clear();
    }
}

int TelaPdf::novoObjeto()
{
    // The number is the list's size after appending, so numbers run without gaps from 7;
    // iniciarObjeto replaces the zero.
    m_offsets.append(0);
    return int(m_offsets.size());
}

void TelaPdf::iniciarObjeto(int numero)
{
    // The offset is taken before the "n 0 obj" header, as the xref requires.
    m_offsets[numero - 1] = m_posicao;
    escrever(QByteArray::number(numero) + " 0 obj\n");
}

double TelaPdf::px(double x) const
{
    return x * MmEmPt;
}

double TelaPdf::py(double y) const
{
    // PDF's y runs up from the bottom: on A4 (841.89 pt high), y = 10 mm gives 841.89 − 28.35 =
    // 813.54.
    return m_alturaPt - y * MmEmPt;
}

template <typename Saida>
void TelaPdf::numero(Saida &saida, double valor)
{
    // Two decimals are a hundredth of a point, far below what anything can print.
    // Written by hand: numbers are most of a page, and printf was most of the time.
    long long centesimos = std::llround(valor * 100);
    // Digits are written backwards from the buffer's end, starting with a trailing space that ends
    // the number, so callers append operators such as "w " or "Td" right after it.
    char buf[32];
    char *fim = buf + sizeof buf;
    char *p = fim;
    *--p = ' ';
    const bool negativo = centesimos < 0;
    if (negativo)
        centesimos = -centesimos;
    const int fracao = int(centesimos % 100);
    long long inteiro = centesimos / 100;
    // Trailing zeros of the fraction are dropped: 12.5 is 1250 hundredths, fraction 50, giving
    // "12.5 "; 3.07 gives "3.07 ", 4.0 gives "4 ", and -0.004 rounds to 0 and prints "0 " with no
    // sign.
    if (fracao != 0) {
        if (fracao % 10 != 0)
            *--p = char('0' + fracao % 10);
        *--p = char('0' + fracao / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    if (negativo)
        *--p = '-';
    saida.append(p, size_t(fim - p));
}

// One instantiation for each buffer type in use: QByteArray for object headers and std::string for
// content streams.
template void TelaPdf::numero(QByteArray &, double);
template void TelaPdf::numero(std::string &, double);

void TelaPdf::novaPagina(double largura, double altura)
{
    // Each page's content is written before the next page begins; on the first call there is no
    // page to finish, so it only records the size.
    terminarPagina();
    m_largura = largura;
    m_altura = altura;
    m_alturaPt = altura * MmEmPt;
    m_temPagina = true;
}

void TelaPdf::terminarPagina()
{
    // With no page open there is nothing to write, so repeated calls write a page once.
    if (!m_temPagina)
        return;
    m_temPagina = false;
    // The text object is closed before deflating so the stream does not end inside BT; the reset
    // state makes the next page open its own.
    fecharTexto();
    m_textoPagina = EstadoTexto();
    // The content object precedes the page object that refers to it; /Parent 2 and /Resources 3
    // point at objects fechar writes last.
    const int conteudoObj = novoObjeto();
    iniciarObjeto(conteudoObj);
    comprimir(m_pagina);
    escrever("<< /Length " + QByteArray::number(m_comprimido.size()) + " /Filter /FlateDecode >>\nstream\n");
    escrever(m_comprimido);
    escrever("\nendstream\nendobj\n");
    m_pagina.clear();

    const int paginaObj = novoObjeto();
    iniciarObjeto(paginaObj);
    QByteArray p = "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ";
    // The page size in points: 210 × 297 mm gives "595.28 841.89 ".
    numero(p, m_largura * MmEmPt);
    numero(p, m_alturaPt);
    p += "] /Contents " + QByteArray::number(conteudoObj) + " 0 R >>\nendobj\n";
    escrever(p);
    m_paginas.append(paginaObj);
}

void TelaPdf::texto(double x, double y, const QString &texto, double pontos, Face face,
                    Alinhamento alinhamento)
{
    if (texto.isEmpty())
        return;
    // Encoded to the 8-bit code page because the fonts declare /WinAnsiEncoding; the same bytes
    // are measured for alignment.
    const QByteArray bytes = Win1252::fromUnicode(texto);
    if (alinhamento != Alinhamento::Esquerda) {
        const double l = MetricasFonte::largura(bytes, pontos, face);
        // Centro moves x left by half the measured width, Direita by all of it.
        x -= alinhamento == Alinhamento::Centro ? l / 2 : l;
    }
    // Texts in a row share one text object, the face named only when it changes
    // and each line placed from the one before, in hundredths of a point.
    std::string &c = conteudo();
    EstadoTexto &e = estadoTexto();
    // A new BT resets the state, so its first Td is measured from the origin and its first face is
    // always named, since pontos starts at -1.
    if (!e.aberto) {
        c += "BT\n";
        e = EstadoTexto();
        e.aberto = true;
    }
    const long long pontosC = std::llround(pontos * 100);
    // Sizes are compared in hundredths, so 9 and 9.001 share one Tf.
    if (face != e.face || pontosC != e.pontos) {
        c += nomeFace(face);
        c += ' ';
        numero(c, pontos);
        c += "Tf ";
        e.face = face;
        e.pontos = pontosC;
    }
    // Td moves from the previous line's start. Offsets are differences of rounded absolute
    // positions, so they add up with no drift: going from (2835, 81354) to y 15 mm on A4 (79937)
    // writes "0 -14.17 Td".
    const long long xc = std::llround(px(x) * 100), yc = std::llround(py(y) * 100);
    numero(c, (xc - e.x) / 100.0);
    numero(c, (yc - e.y) / 100.0);
    e.x = xc;
    e.y = yc;
    c += "Td";
    // No space is needed before the string, because "(" is a delimiter in PDF syntax.
    literal(c, bytes);
    c += "Tj\n";
}

void TelaPdf::fecharTexto()
{
    // Acts on the page's or the form's text, as m_gravandoModelo chooses; each graphics operator
    // calls it first because paths cannot be drawn inside BT ... ET.
    EstadoTexto &e = estadoTexto();
    if (!e.aberto)
        return;
    conteudo() += "ET\n";
    e.aberto = false;
}

void TelaPdf::linha(double x1, double y1, double x2, double y2, double espessura, bool tracejada)
{
    fecharTexto();
    std::string &c = conteudo();
    // Each stroke sets its own width in points, so a width left from an earlier stroke does not
    // matter.
    numero(c, espessura * MmEmPt);
    c += "w ";
    // The dash holds for this line only and is reset to solid after the stroke.
    if (tracejada)
        c += "[3 2] 0 d ";
    numero(c, px(x1));
    numero(c, py(y1));
    c += "m ";
    numero(c, px(x2));
    numero(c, py(y2));
    c += "l S";
    if (tracejada)
        c += " [] 0 d";
    c += '\n';
}

void TelaPdf::retangulo(double x, double y, double largura, double altura, bool preenchido,
                        double cinza, double espessura)
{
    fecharTexto();
    std::string &c = conteudo();
    if (preenchido) {
        // The grey is set inside q ... Q and restored afterwards; cinza 0 sets nothing and fills
        // in the current colour, which stays black because every grey set here ends at its Q.
        if (cinza > 0) {
            c += "q ";
            numero(c, cinza);
            c += "g ";
        }
    } else {
        numero(c, espessura * MmEmPt);
        c += "w ";
    }
    numero(c, px(x));
    // re takes the lower-left corner, which in mm from the top is y + altura.
    numero(c, py(y + altura));
    numero(c, largura * MmEmPt);
    numero(c, altura * MmEmPt);
    c += preenchido ? "re f" : "re S";
    if (preenchido && cinza > 0)
        c += " Q";
    c += '\n';
}

// An image as the PDF keeps it: its pixels and its transparency, each deflated.
struct ImagemCodificada
{
    int largura = 0;
    int altura = 0;
    // Deflated rows of three bytes per pixel, unpadded, as /DeviceRGB with 8 bits per component
    // reads them.
    QByteArray rgb;
    QByteArray alfa; // empty: opaque
};

namespace {

// The logo and the advertisement are the same files on every slip of a print, and
// often of a print of one PDF per slip: each file is decoded and deflated once and
// kept while it stays the same on disk.
struct CacheImagens
{
    struct Entrada
    {
        // The file's modification time and size when decoded; if either has changed, the next
        // lookup decodes again.
        QDateTime alteracao;
        qint64 tamanho = -1;
        std::shared_ptr<const ImagemCodificada> imagem; // null: unreadable
    };
    // Guards entradas: the cache is one static shared by every TelaPdf in the process, on any
    // thread.
    QMutex trava;
    QHash<QString, Entrada> entradas;
};

CacheImagens &cacheImagens()
{
    static CacheImagens cache;
    return cache;
}

QByteArray deflacionar(const QByteArray &dados)
{
    return qCompress(dados).mid(4); // a zlib stream without Qt's length prefix
}

std::shared_ptr<const ImagemCodificada> codificar(const QString &arquivo)
{
    QImage qimg(arquivo);
    if (qimg.isNull())
        return nullptr;
    auto img = std::make_shared<ImagemCodificada>();
    const QImage rgb = qimg.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(rgb.width() * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    img->largura = rgb.width();
    img->altura = rgb.height();
    img->rgb = deflacionar(pixels);
    // Transparency becomes a separate 8-bit grey plane, later written as the image's soft mask; an
    // opaque image leaves alfa empty.
    if (qimg.hasAlphaChannel()) {
        const QImage a = qimg.convertToFormat(QImage::Format_Alpha8);
        QByteArray alfas;
        alfas.reserve(a.width() * a.height());
        for (int y = 0; y < a.height(); ++y)
            alfas.append(reinterpret_cast<const char *>(a.constScanLine(y)), a.width());
        img->alfa = deflacionar(alfas);
    }
    return img;
}

} // namespace

std::shared_ptr<const ImagemCodificada> TelaPdf::imagemCodificada(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    const QDateTime alteracao = info.lastModified();
    // A missing file gets size -1, so a file that appears later no longer matches its cached null
    // entry.
    const qint64 tamanho = info.exists() ? info.size() : -1;
    CacheImagens &cache = cacheImagens();
    {
        QMutexLocker trava(&cache.trava);
        const auto it = cache.entradas.constFind(arquivo);
        if (it != cache.entradas.constEnd() && it->alteracao == alteracao && it->tamanho == tamanho)
            return it->imagem;
    }
    // The lock is not held while decoding, so two threads may decode the same file at once; the
    // later insert replaces the earlier.
    auto img = codificar(arquivo);
    QMutexLocker trava(&cache.trava);
    // Past 32 files the whole cache is emptied, not trimmed, which bounds its memory.
    if (cache.entradas.size() > 32)
        cache.entradas.clear();
    // Unreadable files are stored too, as a null image, and are not retried until they change on
    // disk.
    cache.entradas.insert(arquivo, {alteracao, tamanho, img});
    return img;
}

std::string &TelaPdf::abrirCaixa(double largura, double altura, double x, double yBase)
{
    fecharTexto();
    std::string &c = conteudo();
    c += "q ";
    numero(c, largura * MmEmPt);
    c += "0 0 ";
    numero(c, altura * MmEmPt);
    numero(c, px(x));
    numero(c, py(yBase));
    c += "cm";
    return c;
}

void TelaPdf::barras(double x0, double y, double altura, double estreita,
                     const QList<QPair<double, double>> &barras)
{
    // The positions below are divided by estreita, so a zero or negative value draws nothing.
    if (barras.isEmpty() || estreita <= 0)
        return;
    // In units of the narrow element and of the height: each bar is a few small
    // integers, a third of what page coordinates take.
    std::string &c = abrirCaixa(estreita, altura, x0, y + altura);
    c += '\n';
    // Example: with a narrow element of 0.33 mm, a bar at 0.99 mm that is 0.66 mm wide becomes "3
    // 0 2 1 re"; all bars form one path filled by a single f.
    for (const auto &b : barras) {
        numero(c, b.first / estreita);
        c += '0';
        c += ' ';
        numero(c, b.second / estreita);
        c += "1 re\n";
    }
    c += "f Q\n";
}

const TelaPdf::Imagem *TelaPdf::carregarImagem(const QString &arquivo)
{
    // Each file becomes at most one image object per PDF; a failed load is kept with objeto 0, so
    // later pages skip it without asking the cache.
    auto it = m_imagens.constFind(arquivo);
    if (it != m_imagens.constEnd())
        return it->objeto ? &*it : nullptr;
    Imagem img;
    if (const auto codificada = imagemCodificada(arquivo)) {
        int mascara = 0;
        // The mask is written first so its object number exists for the image's /SMask.
        if (!codificada->alfa.isEmpty()) {
            mascara = novoObjeto();
            iniciarObjeto(mascara);
            escrever("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(codificada->largura)
                     + " /Height " + QByteArray::number(codificada->altura)
                     + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length "
                     + QByteArray::number(codificada->alfa.size()) + " >>\nstream\n");
            escrever(codificada->alfa);
            escrever("\nendstream\nendobj\n");
        }
        img.objeto = novoObjeto();
        img.largura = codificada->largura;
        img.altura = codificada->altura;
        iniciarObjeto(img.objeto);
        escrever("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(img.largura)
                 + " /Height " + QByteArray::number(img.altura)
                 + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
                 + (mascara ? " /SMask " + QByteArray::number(mascara) + " 0 R" : QByteArray())
                 + " /Length " + QByteArray::number(codificada->rgb.size()) + " >>\nstream\n");
        escrever(codificada->rgb);
        escrever("\nendstream\nendobj\n");
        // The name /I plus the object number goes into the shared resources (object 3) that every
        // page and form uses.
        m_recursosXObject += "/I" + QByteArray::number(img.objeto) + ' ' + QByteArray::number(img.objeto)
                             + " 0 R ";
    }
    const auto novo = m_imagens.insert(arquivo, img);
    return novo->objeto ? &*novo : nullptr;
}

// Page contents and forms are mostly repeated operators: deflate them through one
// stream kept for the whole file.
void TelaPdf::comprimir(const std::string &dados)
{
    // One stream is created on the first call and reset on later ones; m_comprimido is overwritten
    // each time, so callers write it out before compressing again.
    if (!m_zlib) {
        m_zlib = std::make_unique<z_stream>();
        *m_zlib = {};
        // Pages are a few kilobytes: a small window and hash are as good and
        // quicker to reset for every page.
        deflateInit2(m_zlib.get(), 1, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY);
    } else {
        deflateReset(m_zlib.get());
    }
    // deflateBound is the most the output can take, so one Z_FINISH call completes the stream;
    // total_out, zeroed by init or reset, is its length.
    m_comprimido.resize(qsizetype(deflateBound(m_zlib.get(), uLong(dados.size()))));
    m_zlib->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.data()));
    m_zlib->avail_in = uInt(dados.size());
    m_zlib->next_out = reinterpret_cast<Bytef *>(m_comprimido.data());
    m_zlib->avail_out = uInt(m_comprimido.size());
    deflate(m_zlib.get(), Z_FINISH);
    m_comprimido.resize(qsizetype(m_zlib->total_out));
}

void TelaPdf::imagem(double x, double y, double largura, double altura, const QString &arquivo)
{
    const Imagem *img = carregarImagem(arquivo);
    if (!img || img->largura <= 0 || img->altura <= 0)
        return;
    // Fit into the box, keeping the proportions, centred.
    const double escala = std::min(largura / img->largura, altura / img->altura);
    // Example: 200 × 100 pixels into a 40 × 30 mm box: scale min(0.2, 0.3) = 0.2, giving 40 × 20
    // mm, moved down 5 mm.
    const double l = img->largura * escala, a = img->altura * escala;
    x += (largura - l) / 2;
    y += (altura - a) / 2;
    // The box's bottom is y + a; the image fills the unit square, which the matrix stretches to l
    // × a.
    std::string &c = abrirCaixa(l, a, x, y + a);
    c += " /I";
    c += std::to_string(img->objeto);
    c += " Do Q\n";
}

void TelaPdf::modelo(const QString &chave, double dx, double dy,
                     const std::function<void(Tela &)> &desenhar)
{
    if (m_gravandoModelo) {
        // A frame inside a frame is drawn in place.
        desenhar(*this);
        return;
    }
    // A form is kept in the coordinates of the page it was first drawn on.
    const QString chaveDaPagina = chave + QLatin1Char('@') + QString::number(m_alturaPt);
    // The key adds the page height in points because py depends on it, so a page of another height
    // records its own form.
    int objeto = m_modelos.value(chaveDaPagina);
    if (!objeto) {
        // Recording switches conteudo() and estadoTexto() to the form's buffers, leaving the
        // page's content and open text untouched; the fecharTexto after desenhar closes the form's
        // own text.
        m_gravandoModelo = true;
        m_modelo.clear();
        m_textoModelo = EstadoTexto();
        desenhar(*this);
        fecharTexto();
        m_gravandoModelo = false;
        objeto = novoObjeto();
        iniciarObjeto(objeto);
        // The BBox covers the whole page because the frame is recorded in page coordinates with no
        // offset.
        QByteArray cab = "<< /Type /XObject /Subtype /Form /BBox [0 0 ";
        numero(cab, m_largura * MmEmPt);
        numero(cab, m_alturaPt);
        comprimir(m_modelo);
        cab += "] /Resources 3 0 R /Filter /FlateDecode /Length " + QByteArray::number(m_comprimido.size())
               + " >>\nstream\n";
        escrever(cab);
        escrever(m_comprimido);
        escrever("\nendstream\nendobj\n");
        m_modelo.clear();
        m_modelos.insert(chaveDaPagina, objeto);
        m_recursosXObject += "/X" + QByteArray::number(objeto) + ' ' + QByteArray::number(objeto) + " 0 R ";
    }
    // Recording is off again, so this closes the page's text.
    fecharTexto();
    std::string &c = m_pagina;
    // Each use translates the frame, which was recorded at offset zero: dy = 100 mm gives −283.46
    // pt, because PDF's y points up.
    c += "q 1 0 0 1 ";
    numero(c, px(dx));
    numero(c, -dy * MmEmPt);
    c += "cm /X";
    c += std::to_string(objeto);
    c += " Do Q\n";
}

bool TelaPdf::fechar()
{
    // A second call, or a file that never opened, returns false and writes nothing.
    if (!m_aberto)
        return false;
    terminarPagina();
    m_aberto = false;

    // Objects 1 to 6 come last but keep their fixed numbers; the xref maps numbers to offsets, so
    // their order in the file does not matter.
    iniciarObjeto(ObjCatalogo);
    escrever("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    iniciarObjeto(ObjPaginas);
    QByteArray kids = "<< /Type /Pages /Count " + QByteArray::number(m_paginas.size()) + " /Kids [";
    for (int p : m_paginas)
        kids += QByteArray::number(p) + " 0 R ";
    kids += "] >>\nendobj\n";
    escrever(kids);
    iniciarObjeto(ObjRecursos);
    // The dictionary lists every image and form created for the file, so all pages share one.
    escrever("<< /ProcSet [/PDF /Text /ImageC] /Font << /F1 4 0 R /F2 5 0 R /F3 6 0 R >> /XObject << "
             + m_recursosXObject + ">> >>\nendobj\n");
    // The three standard faces, not embedded, in the order of objects 4, 5 and 6, which nomeFace
    // calls /F1 to /F3.
    const char *faces[] = {"Helvetica", "Helvetica-Bold", "Courier"};
    for (int i = 0; i < 3; ++i) {
        iniciarObjeto(ObjNormal + i);
        escrever(QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + faces[i]
                 + " /Encoding /WinAnsiEncoding >>\nendobj\n");
    }
    const qint64 xref = m_posicao;
    // Size counts object 0, the head of the free list, plus every numbered object.
    QByteArray tabela = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    char linha[24];
    for (qint64 o : m_offsets) {
        // Each entry is exactly 20 bytes: a 10-digit offset, generation, "n", a space and a
        // newline.
        std::snprintf(linha, sizeof linha, "%010lld 00000 n \n", static_cast<long long>(o));
        tabela += linha;
    }
    tabela += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1)
              + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    escrever(tabela);
    // The rest of the buffer is written here, whatever its size.
    if (m_arquivo.write(m_buffer) != m_buffer.size())
        m_falhou = true;
    m_buffer.clear();
    m_arquivo.close();
    return !m_falhou;
}
