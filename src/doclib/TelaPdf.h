#pragma once

// Our own PDF writer for documents: the standard faces (no font embedded, texts
// in the 8-bit code page as WinAnsiEncoding), vector rules and bars, images as
// compressed pixels, page contents deflated, and every layout's fixed frame kept
// once as a form that each page reuses. Pages go to the file as they are finished, so a document of
// thousands of slips needs little memory.

#include "Tela.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <memory>
#include <string>

struct ImagemCodificada;
struct z_stream_s;

class TelaPdf : public Tela
{
public:
    explicit TelaPdf(const QString &arquivo);
    ~TelaPdf() override;

    // False when the file could not be created.
    bool aberto() const { return m_aberto; }
    // Writes the rest of the file; false on a write failure.
    bool fechar();

    void novaPagina(double largura, double altura) override;
    void texto(double x, double y, const QString &texto, double pontos, Face face,
               Alinhamento alinhamento = Alinhamento::Esquerda) override;
    void linha(double x1, double y1, double x2, double y2, double espessura = 0.2,
               bool tracejada = false) override;
    void retangulo(double x, double y, double largura, double altura, bool preenchido,
                   double cinza = 0, double espessura = 0.2) override;
    void barras(double x0, double y, double altura, double estreita,
                const QList<QPair<double, double>> &barras) override;
    void imagem(double x, double y, double largura, double altura, const QString &arquivo) override;
    void modelo(const QString &chave, double dx, double dy,
                const std::function<void(Tela &)> &desenhar) override;

private:
    struct Imagem
    {
        int objeto = 0;
        int largura = 0;
        int altura = 0;
    };

    int novoObjeto();
    void iniciarObjeto(int numero);
    void escrever(const QByteArray &bytes);
    void terminarPagina();
    std::string &conteudo() { return m_gravandoModelo ? m_modelo : m_pagina; }
    // The open text object of a content stream: its face and size and where its
    // last line started, in hundredths of a point.
    struct EstadoTexto
    {
        bool aberto = false;
        Face face = Face::Normal;
        long long pontos = -1;
        long long x = 0;
        long long y = 0;
    };
    EstadoTexto &estadoTexto() { return m_gravandoModelo ? m_textoModelo : m_textoPagina; }
    void fecharTexto();
    // Closes the text and opens "q w 0 0 h x y cm": a box of that size in mm whose
    // lower-left corner is at (x, yBase); the caller goes on after "cm".
    std::string &abrirCaixa(double largura, double altura, double x, double yBase);
    double px(double x) const;
    double py(double y) const;
    template <typename Saida>
    void numero(Saida &saida, double valor);
    const Imagem *carregarImagem(const QString &arquivo);
    static std::shared_ptr<const ImagemCodificada> imagemCodificada(const QString &arquivo);
    // Deflates into m_comprimido.
    void comprimir(const std::string &dados);

    QFile m_arquivo;
    bool m_aberto = false;
    bool m_falhou = false;
    QByteArray m_buffer;
    qint64 m_posicao = 0;
    QList<qint64> m_offsets; // by object number - 1
    QList<int> m_paginas;
    std::string m_pagina; // page and form contents: appended to a lot
    std::string m_modelo;
    bool m_gravandoModelo = false;
    EstadoTexto m_textoPagina;
    EstadoTexto m_textoModelo;
    bool m_temPagina = false;
    double m_largura = 0;
    double m_altura = 0;
    double m_alturaPt = 0;
    QHash<QString, int> m_modelos;    // key -> form object
    QHash<QString, Imagem> m_imagens; // file -> image object (object 0: unreadable)
    QByteArray m_recursosXObject;
    std::unique_ptr<z_stream_s> m_zlib;
    QByteArray m_comprimido;
};
