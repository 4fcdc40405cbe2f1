#pragma once

// Our own PDF writer for documents: the standard faces (no font embedded, texts
// in the 8-bit code page as WinAnsiEncoding), vector rules and bars, images as
// compressed pixels, and every layout's fixed frame kept once as a form that each
// page reuses. Pages go to the file as they are finished, so a document of
// thousands of slips needs little memory.

#include "Tela.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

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
    QByteArray &conteudo() { return m_gravandoModelo ? m_modelo : m_pagina; }
    double px(double x) const;
    double py(double y) const;
    void numero(QByteArray &saida, double valor);
    const Imagem *carregarImagem(const QString &arquivo);

    QFile m_arquivo;
    bool m_aberto = false;
    bool m_falhou = false;
    QByteArray m_buffer;
    qint64 m_posicao = 0;
    QList<qint64> m_offsets; // by object number - 1
    QList<int> m_paginas;
    QByteArray m_pagina;
    QByteArray m_modelo;
    bool m_gravandoModelo = false;
    bool m_temPagina = false;
    double m_largura = 0;
    double m_altura = 0;
    double m_alturaPt = 0;
    QHash<QString, int> m_modelos;    // key -> form object
    QHash<QString, Imagem> m_imagens; // file -> image object (object 0: unreadable)
    QByteArray m_recursosXObject;
};
