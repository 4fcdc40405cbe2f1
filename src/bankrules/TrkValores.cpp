#include "TrkValores.h"

#include <algorithm>
#include <cstring>

void TrkValores::definir(const QByteArray &nome, QByteArray valor)
{
    const qsizetype i = indice(nome);
    if (valor.isEmpty()) {
        if (i >= 0)
            m_linhas.removeAt(i);
        return;
    }
    // Read first, written only when needed: writing a shared value would copy it.
    if (std::any_of(valor.cbegin(), valor.cend(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
        for (char &c : valor)
            if (static_cast<unsigned char>(c) < ' ')
                c = ' ';
    if (i >= 0) {
        m_linhas[i].second = std::move(valor);
    } else {
        if (m_linhas.isEmpty())
            m_linhas.reserve(24); // a return line's values, without growing
        m_linhas.emplaceBack(nome, std::move(valor));
    }
}

QByteArray TrkValores::valor(const QByteArray &nome) const
{
    const qsizetype i = indice(nome);
    return i >= 0 ? m_linhas[i].second : QByteArray();
}

bool TrkValores::contem(const QByteArray &nome) const
{
    return indice(nome) >= 0;
}

void TrkValores::remover(const QByteArray &nome)
{
    definir(nome, {});
}

QByteArrayList TrkValores::linhas() const
{
    QByteArrayList r;
    r.reserve(m_linhas.size());
    for (const auto &[nome, valor] : m_linhas)
        r << nome + '=' + valor;
    return r;
}

QByteArray TrkValores::texto() const
{
    QByteArray r;
    for (const auto &[nome, valor] : m_linhas)
        r += nome + '=' + valor + "\r\n";
    return r;
}

qsizetype TrkValores::indice(const QByteArray &nome) const
{
    // One pass: a name written as it was first wins at once; one differing only in
    // case is compared only when the lengths agree.
    qsizetype semCaixa = -1;
    for (qsizetype i = 0; i < m_linhas.size(); ++i) {
        const QByteArray &n = m_linhas[i].first;
        if (n.size() != nome.size())
            continue;
        if (n.isEmpty() || (n.front() == nome.front() && std::memcmp(n.constData(), nome.constData(), size_t(n.size())) == 0))
            return i;
        if (semCaixa < 0 && n.compare(nome, Qt::CaseInsensitive) == 0)
            semCaixa = i;
    }
    return semCaixa;
}
