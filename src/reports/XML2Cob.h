#pragma once

// Reads a report document back row by row for the renderers. Not a general XML
// parser: it relies on the writer's line layout, where the tags of "logotipo",
// "opcoes" and "cobranca" stand alone on their lines and every field is an element
// with its value between an opening and a closing tag.
//
//     TXML2Cob leitor;
//     leitor.abrir(arquivo, -1, QString(), -1);
//     for (; !leitor.fim(); leitor.proximo())
//         ... leitor.valor("c1.txt") ...

#include "LeitorRelatorio.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

class TXML2Cob : public TLeitorRelatorio
{
public:
    // Opens the document and loads its logos, options and first row to deliver.
    // A file that cannot be opened reads as an empty document; a logo that is not
    // an image raises KxError. inicio skips that many rows; linhas (numbers joined
    // by ",") delivers only those rows; limite stops after that many rows read;
    // -1 and empty mean none.
    void abrir(const QString &arquivo, int inicio, const QString &linhas, int limite);
    bool fim() const override;
    // Advances to the next row to deliver.
    void proximo() override;
    // A field of the options, else of the current row (names in any case), with
    // "<br />" removed, "&amp;" read as "&" and brace tokens restored; "" when absent.
    QString valor(const QString &nome) const override;
    // A value as valor() gives it: "<br />" removed, "&amp;" read as "&", brace
    // tokens restored.
    static QString tratarValor(QString v);

    bool aberto() const { return m_aberto; }
    QString arquivo() const { return m_arquivo; }
    // The name=value lines read, names upper-cased.
    const QStringList &opcoes() const { return m_opcoes; }
    const QStringList &linhaAtual() const { return m_linhaAtual; }
    // The number of fields of the current row, as decimal text.
    QString quantidadeCampos() const { return m_quantidadeCampos; }
    int linhasLidas() const { return m_linhasLidas; }
    const QImage &logotipo() const { return m_logotipo; }
    const QImage &logoGrande() const { return m_logoGrande; }

private:
    bool noFim() const { return m_posicao >= m_linhas.size(); }
    QString lerElemento(const QString &nome);
    void lerLinha();
    static QImage imagemDeHex(const QString &hex);

    // the document's text and its lines as views into it (one string per line
    // would be millions of them for a large report)
    QString m_texto;
    QList<QStringView> m_linhas;
    qsizetype m_posicao = 0;
    QString m_arquivo;
    bool m_aberto = false;
    QStringList m_opcoes;
    QStringList m_linhaAtual;
    // name -> value of the lists above, the first of a name winning, for valor()
    QHash<QString, QString> m_indiceOpcoes;
    QHash<QString, QString> m_indiceLinha;
    QString m_quantidadeCampos;
    int m_inicio = -1;
    int m_limite = -1;
    int m_linhasLidas = 0;
    bool m_comFiltro = false;
    QStringList m_filtro;
    QImage m_logotipo;
    QImage m_logoGrande;
};

namespace xml2cob {

// name=value lines, names upper-cased, of every element "<name>value</name>" of the
// text; a value may span lines.
QStringList ExtrairCampos(const QString &texto);
// The value's digits as a number; "-" or "(" anywhere make it negative; "" is 0.
qint64 ValorInteiro(const TLeitorRelatorio &leitor, const QString &nome);
bool ValorLogico(const TLeitorRelatorio &leitor, const QString &nome);

} // namespace xml2cob
