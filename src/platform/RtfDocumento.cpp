#include "RtfDocumento.h"

#include "RtfEngine.h"
#include "Win1252.h"

#include <QHash>
#include <QStack>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace RtfDocumento {

namespace {

// What one RTF group carries into the text it holds.
struct Estado
{
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    int fonte = -1;
    int meiosPontos = 24;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // A destination not shown as text (font table, pictures, "\*" groups).
    bool ignorar = false;
    bool tabelaFontes = false;
    int pularUnicode = 1;
};

class Leitor
{
public:
    Leitor(const QByteArray &rtf, QTextDocument &documento) : m_rtf(rtf), m_cursor(&documento) {}

    void ler()
    {
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf.at(m_pos);
            if (c == '{') {
                m_pilha.push(m_estado);
                ++m_pos;
            } else if (c == '}') {
                if (m_estado.tabelaFontes && !m_nomeFonte.isEmpty())
                    fecharNomeFonte();
                // The document's own group keeps its state for the last paragraph.
                if (m_pilha.size() > 1)
                    m_estado = m_pilha.pop();
                else
                    m_pilha.clear();
                ++m_pos;
            } else if (c == '\\') {
                controle();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                texto(QString(QChar::fromLatin1(c)), c);
                ++m_pos;
            }
        }
        terminar();
    }

private:
    void controle()
    {
        ++m_pos;
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf.at(m_pos);
        if (c == '\\' || c == '{' || c == '}') {
            texto(QString(QChar::fromLatin1(c)), c);
            ++m_pos;
            return;
        }
        if (c == '\'') {
            const QByteArray hex = m_rtf.mid(m_pos + 1, 2);
            m_pos += 3;
            const QByteArray byte = QByteArray::fromHex(hex);
            texto(Win1252::toUnicode(byte), byte.isEmpty() ? '?' : byte.at(0));
            return;
        }
        if (c == '*') {
            m_estado.ignorar = true;
            ++m_pos;
            return;
        }
        if (c == '~') {
            texto(QString(QChar(0xA0)), ' ');
            ++m_pos;
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos; // \- \_ and other symbols: nothing we keep
            return;
        }
        QByteArray palavra;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf.at(m_pos))))
            palavra += m_rtf.at(m_pos++);
        bool temNumero = false;
        int numero = 0;
        const qsizetype inicioNumero = m_pos;
        if (m_pos < m_rtf.size() && (m_rtf.at(m_pos) == '-' || std::isdigit(static_cast<unsigned char>(m_rtf.at(m_pos))))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf.at(m_pos))))
                ++m_pos;
            numero = m_rtf.mid(inicioNumero, m_pos - inicioNumero).toInt();
            temNumero = true;
        }
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == ' ')
            ++m_pos;
        palavraDeControle(palavra, temNumero, numero);
    }

    void palavraDeControle(const QByteArray &p, bool temNumero, int n)
    {
        const bool liga = !temNumero || n != 0;
        if (p == "fonttbl") {
            m_estado.tabelaFontes = true;
            m_estado.ignorar = true;
        } else if (p == "colortbl" || p == "stylesheet" || p == "info" || p == "pict" || p == "object"
                   || p == "header" || p == "footer" || p == "fldinst" || p == "listtable"
                   || p == "listoverridetable" || p == "generator") {
            m_estado.ignorar = true;
        } else if (m_estado.tabelaFontes) {
            if (p == "f")
                m_fonteAtual = n;
        } else if (p == "par") {
            novoBloco();
        } else if (p == "line") {
            texto(QString(QChar::LineSeparator), '\n');
        } else if (p == "tab") {
            texto(QStringLiteral("\t"), '\t');
        } else if (p == "b") {
            m_estado.negrito = liga;
        } else if (p == "i") {
            m_estado.italico = liga;
        } else if (p == "ul") {
            m_estado.sublinhado = liga;
        } else if (p == "ulnone") {
            m_estado.sublinhado = false;
        } else if (p == "f") {
            m_estado.fonte = n;
        } else if (p == "fs") {
            if (n > 0)
                m_estado.meiosPontos = n;
        } else if (p == "plain") {
            m_estado.negrito = m_estado.italico = m_estado.sublinhado = false;
            m_estado.fonte = -1;
            m_estado.meiosPontos = 24;
        } else if (p == "pard") {
            m_estado.alinhamento = Qt::AlignLeft;
        } else if (p == "ql") {
            m_estado.alinhamento = Qt::AlignLeft;
        } else if (p == "qc") {
            m_estado.alinhamento = Qt::AlignHCenter;
        } else if (p == "qr") {
            m_estado.alinhamento = Qt::AlignRight;
        } else if (p == "qj") {
            m_estado.alinhamento = Qt::AlignJustify;
        } else if (p == "uc") {
            m_estado.pularUnicode = n;
        } else if (p == "u") {
            const char16_t u = static_cast<char16_t>(n < 0 ? n + 65536 : n);
            texto(QString(QChar(u)), '?');
            // the replacement characters that follow for readers without Unicode
            for (int k = 0; k < m_estado.pularUnicode && m_pos < m_rtf.size(); ++k) {
                if (m_rtf.at(m_pos) == '\\' && m_pos + 1 < m_rtf.size() && m_rtf.at(m_pos + 1) == '\'')
                    m_pos += 4;
                else if (m_rtf.at(m_pos) != '{' && m_rtf.at(m_pos) != '}')
                    ++m_pos;
            }
        }
    }

    void texto(const QString &s, char bruto)
    {
        if (m_estado.tabelaFontes) {
            if (bruto == ';')
                fecharNomeFonte();
            else
                m_nomeFonte += s;
            return;
        }
        if (m_estado.ignorar)
            return;
        QTextCharFormat formato;
        formato.setFontWeight(m_estado.negrito ? QFont::Bold : QFont::Normal);
        formato.setFontItalic(m_estado.italico);
        formato.setFontUnderline(m_estado.sublinhado);
        formato.setFontPointSize(m_estado.meiosPontos / 2.0);
        const int fonte = m_estado.fonte >= 0 ? m_estado.fonte : m_fontePadrao;
        if (m_fontes.contains(fonte))
            formato.setFontFamilies({m_fontes.value(fonte)});
        abrirPendentes();
        m_cursor.insertText(s, formato);
    }

    void fecharNomeFonte()
    {
        m_fontes.insert(m_fonteAtual, m_nomeFonte.trimmed());
        m_nomeFonte.clear();
    }

    // The paragraph properties in effect at its "\\par" are the paragraph's.
    void aplicarBloco()
    {
        QTextBlockFormat bloco = m_cursor.blockFormat();
        bloco.setAlignment(m_estado.alinhamento);
        m_cursor.setBlockFormat(bloco);
    }

    // A paragraph mark opens the next paragraph only when text follows it, so the
    // mark closing the last paragraph adds no empty one.
    void novoBloco()
    {
        aplicarBloco();
        ++m_paragrafosPendentes;
    }

    void abrirPendentes()
    {
        for (; m_paragrafosPendentes > 0; --m_paragrafosPendentes)
            m_cursor.insertBlock();
    }

    void terminar()
    {
        if (m_paragrafosPendentes == 0) {
            aplicarBloco();
            return;
        }
        --m_paragrafosPendentes;
        abrirPendentes();
    }

public:
    void lerPadrao()
    {
        // "\deffN" names the font of text without "\f"
        const qsizetype p = m_rtf.indexOf("\\deff");
        if (p < 0)
            return;
        qsizetype fim = p + 5;
        while (fim < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf.at(fim))))
            ++fim;
        m_fontePadrao = m_rtf.mid(p + 5, fim - p - 5).toInt();
    }

private:
    const QByteArray &m_rtf;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    Estado m_estado;
    QStack<Estado> m_pilha;
    QHash<int, QString> m_fontes;
    int m_fonteAtual = 0;
    int m_fontePadrao = 0;
    QString m_nomeFonte;
    int m_paragrafosPendentes = 0;
};

QByteArray palavraAlinhamento(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

QString familia(const QTextCharFormat &f, const QTextDocument &documento)
{
    const QStringList familias = f.fontFamilies().toStringList();
    if (!familias.isEmpty() && !familias.first().isEmpty())
        return familias.first();
    return documento.defaultFont().family();
}

} // namespace

void carregar(const QByteArray &rtf, QTextDocument &documento)
{
    documento.clear();
    Leitor leitor(rtf, documento);
    leitor.lerPadrao();
    leitor.ler();
}

QByteArray salvar(const QTextDocument &documento)
{
    QStringList fontes;
    QByteArray corpo;
    bool primeiro = true;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        if (!primeiro)
            corpo += "\\par\r\n";
        primeiro = false;
        corpo += "\\pard" + palavraAlinhamento(bloco.blockFormat().alignment());
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment parte = it.fragment();
            if (!parte.isValid())
                continue;
            const QTextCharFormat f = parte.charFormat();
            const QString nome = familia(f, documento);
            qsizetype indice = fontes.indexOf(nome);
            if (indice < 0) {
                fontes << nome;
                indice = fontes.size() - 1;
            }
            const double pontos = f.fontPointSize() > 0 ? f.fontPointSize() : documento.defaultFont().pointSizeF();
            corpo += "\\plain\\f" + QByteArray::number(indice) + "\\fs"
                     + QByteArray::number(qRound(pontos * 2));
            if (f.fontWeight() >= QFont::Bold)
                corpo += "\\b";
            if (f.fontItalic())
                corpo += "\\i";
            if (f.fontUnderline())
                corpo += "\\ul";
            corpo += ' ';
            // A soft line break is "\line"; everything else goes through the engine's escaping.
            const QStringList pedacos = parte.text().split(QChar::LineSeparator);
            for (qsizetype k = 0; k < pedacos.size(); ++k) {
                if (k > 0)
                    corpo += "\\line ";
                corpo += RtfEngine::escapar(pedacos.at(k));
            }
        }
    }
    if (fontes.isEmpty())
        fontes << documento.defaultFont().family();
    QByteArray tabela = "{\\fonttbl";
    for (qsizetype i = 0; i < fontes.size(); ++i)
        tabela += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + Win1252::fromUnicode(fontes.at(i)) + ";}";
    tabela += '}';
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0" + tabela + "\r\n" + corpo + "\r\n}";
}

} // namespace RtfDocumento
