#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>

// The values of one return line as name=value lines, in the order each name was
// first written. Names compare without regard to ASCII case.
class TrkValores
{
public:
    // Replaces the value of an existing name in place; an empty value removes the
    // line. Control characters in the value become blanks: a value is one line, so
    // a return file cannot slip a line of its own into the text.
    void definir(const QByteArray &nome, QByteArray valor);
    // The value, or empty when the name is absent.
    QByteArray valor(const QByteArray &nome) const;
    bool contem(const QByteArray &nome) const;
    void remover(const QByteArray &nome);

    // The same with a name written in the code: the name is kept as it stands there,
    // without a copy (every line of a return file sets a dozen names).
    template<qsizetype N>
    void definir(const char (&nome)[N], QByteArray valor)
    {
        definir(QByteArray::fromRawData(nome, N - 1), std::move(valor));
    }
    template<qsizetype N, qsizetype M>
    void definir(const char (&nome)[N], const char (&valor)[M])
    {
        definir(QByteArray::fromRawData(nome, N - 1), QByteArray::fromRawData(valor, M - 1));
    }
    template<qsizetype N>
    QByteArray valor(const char (&nome)[N]) const
    {
        return valor(QByteArray::fromRawData(nome, N - 1));
    }
    template<qsizetype N>
    bool contem(const char (&nome)[N]) const
    {
        return contem(QByteArray::fromRawData(nome, N - 1));
    }
    template<qsizetype N>
    void remover(const char (&nome)[N])
    {
        remover(QByteArray::fromRawData(nome, N - 1));
    }

    qsizetype count() const { return m_linhas.size(); }
    bool isEmpty() const { return m_linhas.isEmpty(); }
    // "nome=valor" each.
    QByteArrayList linhas() const;
    // The lines, each followed by CR LF; empty when there are none.
    QByteArray texto() const;

private:
    qsizetype indice(const QByteArray &nome) const;
    QList<QPair<QByteArray, QByteArray>> m_linhas;
};

// The name=value text of a reading that fills values: what a bank's KxLerRetorno
// answers when its LerValoresRetorno does the reading.
template<auto Ler>
void TextoDosValores(const QByteArray &cabecalho, const QByteArray &segunda, const QByteArray &detalhe,
                     QByteArray &texto)
{
    TrkValores valores;
    Ler(cabecalho, segunda, detalhe, valores);
    texto = valores.texto();
}
