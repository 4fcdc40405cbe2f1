#pragma once

// The rows of a report document kept as the builder closes them, each value as
// the document's reader (TXML2Cob) would give it back from the file, so that the
// renderers read the rows straight away: no whole document in one text, no parse
// of it. Values are code-page bytes in one buffer; names are numbered once.
//
// A document the reader would read otherwise than it was built (a picture written
// into it, rows cut off by Fim, a value holding a closing tag) gives up the rows:
// regular() turns false and the file is to be read as before.

#include "LeitorRelatorio.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <vector>

class TDocumentoLinhas
{
public:
    // A document-wide option; the first of a name wins.
    void opcao(const QString &nome, const QString &valor);
    // A field of the row being built.
    void campo(const QString &nome, const QString &valor);
    // Closes the row being built; a row without fields is none.
    void fecharLinha();
    // The rows no longer match the file: they are dropped.
    void desistir();
    bool regular() const { return m_regular; }
    qsizetype linhas() const { return qsizetype(m_linhas.size()); }

private:
    friend class TLeitorLinhas;

    // Four bytes a field: a large report holds millions of them. A document of
    // more names or a longer value gives up its rows.
    struct Campo
    {
        quint16 nome;
        quint16 tamanho; // bytes, after those of the row's fields before it
    };
    struct Linha
    {
        qsizetype campo; // its first field in m_campos
        qsizetype byte;  // its first byte in m_bytes
    };

    int numeroNome(const QString &nome);
    int numeroMaiusculo(const QString &nome);
    // Appends the value's bytes to the buffer; false when it cannot be kept.
    bool comoLido(const QString &nome, const QString &valor, QByteArray &bytes) const;

    QHash<QString, int> m_nomes; // upper-cased, as the reader asks
    QHash<QString, int> m_nomesEscritos; // as the builder writes them
    QHash<int, QString> m_opcoes;
    // in blocks: growing never copies them nor holds two copies at once
    std::deque<Campo> m_campos;
    std::deque<Linha> m_linhas;
    QByteArray m_bytes;
    qsizetype m_campoAberto = 0; // the first field of the row being built
    qsizetype m_byteAberto = 0;
    bool m_regular = true;
};

// Reads the closed rows of a document, from the first.
class TLeitorLinhas : public TLeitorRelatorio
{
public:
    explicit TLeitorLinhas(const TDocumentoLinhas &documento);

    bool fim() const override { return m_linha >= m_total; }
    void proximo() override;
    QString valor(const QString &nome) const override;
    QString campo(int coluna, const char *nome) const override;

private:
    void carregar();
    QString texto(int nome) const;
    int numeroCampo(int coluna, const char *nome) const;

    const TDocumentoLinhas &m_doc;
    qsizetype m_linha = 0;
    qsizetype m_total = 0;
    qsizetype m_primeiro = 0; // the current row's fields in m_doc.m_campos
    qsizetype m_ultimo = 0;
    std::vector<qsizetype> m_inicio;  // name -> first byte of its value in the row, -1 absent
    std::vector<quint32> m_tamanho;   // name -> bytes of that value
    // "cN.suffix" -> name number (-1 none) for the suffixes the renderers ask for
    mutable std::vector<std::array<int, 8>> m_nomesCelula;
};
