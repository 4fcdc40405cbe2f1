#pragma once

// The report document: an XML file with the root "cobrancas", a block of
// document-wide options and one "cobranca" element per row. The companion program
// prints it and TXML2Cob reads it back line by line, so the layout is fixed byte
// for byte: CR LF line breaks, Windows-1252 text (declared "iso-8859-1"), nothing
// escaped, and every "&" written as "E".

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// The document's file: every text goes through escrever, which writes it in the
// code page with each "&" turned into "E".
class TFileXML
{
public:
    // Deletes the file and creates it afresh; raises FileError when it cannot.
    explicit TFileXML(const QString &arquivo);
    void escrever(const QString &texto);
    // The MD5 of all written so far.
    QByteArray digesto() const { return m_digesto.result(); }

private:
    QFile m_arquivo;
    QCryptographicHash m_digesto{QCryptographicHash::Md5};
};

class TCartasXml
{
public:
    // Writes the declaration, the root, the logo, the empty "anuncio" and the
    // options through "versaoxml"; the options stay open.
    TCartasXml(const QString &arquivo, const std::optional<QImage> &logo, int tipoentrega,
               int tipoimpressao);

    // Written at once inside "opcoes"; after the first flush raises KxError.
    void adicionarOpcao(const QString &nome, const QString &valor);
    // A field of the row being built.
    void adicionarCampo(const QString &nome, const QString &valor);
    // The image as a hex block at the file's current end; nothing when the file
    // does not exist. A file that is no image raises KxError after the closing tag.
    void adicionarPng(const QString &nome, const QString &arquivo);
    // Closes the row being built; the 11th pending row flushes.
    void fecharLinha();
    // Closes the options and writes the pending rows.
    void descarregar();
    // Flushes, closes the root and the file. Once closed, nothing more is written.
    void fechar();
    bool fechado() const { return !m_arquivo; }
    // The MD5 of the closed file in upper-case hex, worked out while writing; "" while open.
    QString md5() const { return m_md5; }

    // Every "%placeholder%" upper-cased, wherever it stands in the value.
    static QString normalizarVariaveis(const QString &valor);
    // The image as PNG in hex: chunks of 32 bytes, "}" at the end.
    static QString imagemHex(const QImage &imagem);
    // The image of a file; raises KxError when it cannot be decoded.
    static QImage lerImagem(const QString &arquivo);

private:
    std::unique_ptr<TFileXML> m_arquivo;
    QString m_md5;
    QString m_pendentes;
    QString m_linhaAtual;
    bool m_opcoesAbertas = true;
    int m_quantidadePendentes = 0;
};
