#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The rich-text engine the letter models need: a document loaded from RTF, its
// plain text by paragraphs, search without regard to case and replacement of a
// piece of text in the formatting it stands in; saved back as RTF. The RTF text
// is kept as it was loaded; a replacement touches only the characters it
// replaces, so everything around them keeps its control words.
class RtfEngine
{
public:
    RtfEngine() = default;
    explicit RtfEngine(const QByteArray &rtf) { carregar(rtf); }

    void carregar(const QByteArray &rtf);
    QByteArray salvar() const { return m_rtf; }

    // The visible text: a paragraph end is "\n", a tab "\t".
    QString texto() const { return m_texto; }
    // One line per paragraph, each closed by CR LF; a closing paragraph mark adds
    // no empty line.
    QString textoPlano() const;

    // The first position at or after inicio where the text occurs, without regard
    // to case; -1 when none.
    qsizetype localizar(const QString &procurado, qsizetype inicio = 0) const;
    // Replaces tamanho visible characters from posicao by the text, in the
    // formatting of the first of them. Line breaks become paragraph marks.
    void substituir(qsizetype posicao, qsizetype tamanho, const QString &novo);

    // A text as RTF characters: \ { } escaped, characters beyond ASCII as \'hh of
    // the code page (or \uN), line breaks as paragraph marks, tabs as \tab.
    static QByteArray escapar(const QString &texto);

private:
    // Where one visible character lies in the RTF text.
    struct Caractere
    {
        qsizetype inicio = 0;
        qsizetype fim = 0;
        // It follows a control word with no delimiter (as "\b%" does): text put
        // in its place needs a blank first, or it would lengthen the word.
        bool colado = false;
    };

    void analisar();

    QByteArray m_rtf;
    QString m_texto;
    QList<Caractere> m_posicoes;
};
