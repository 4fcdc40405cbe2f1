#include "IniFile.h"

#include "Win1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool iguais(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString semAspas(const QString &valor)
{
    if (valor.size() >= 2) {
        const QChar q = valor.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && valor.back() == q)
            return valor.mid(1, valor.size() - 2);
    }
    return valor;
}

} // namespace

IniFile::IniFile(const QString &path, Acesso acesso)
    : m_path(path), m_acesso(acesso)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray tudo = f.readAll();
    if (tudo.isEmpty())
        return;
    QList<QByteArray> linhas = tudo.split('\n');
    if (linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
        m_linhas.append(analisar(l));
    }
}

IniFile::Linha IniFile::analisar(const QByteArray &bytes)
{
    Linha linha;
    linha.bytes = bytes;
    const QString texto = Win1252::toUnicode(bytes).trimmed();
    if (texto.startsWith(QLatin1Char('['))) {
        const qsizetype fecha = texto.indexOf(QLatin1Char(']'));
        linha.cabecalho = true;
        linha.secao = (fecha < 0 ? texto.mid(1) : texto.mid(1, fecha - 1)).trimmed();
    } else if (!texto.startsWith(QLatin1Char(';'))) {
        const qsizetype igual = texto.indexOf(QLatin1Char('='));
        if (igual > 0)
            linha.chave = texto.left(igual).trimmed();
    }
    return linha;
}

qsizetype IniFile::acharSecao(const QString &section) const
{
    const QString nome = section.trimmed();
    for (qsizetype i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].cabecalho && iguais(m_linhas[i].secao, nome))
            return i;
    return -1;
}

qsizetype IniFile::fimDaSecao(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_linhas.size() && !m_linhas[i].cabecalho)
        ++i;
    return i;
}

qsizetype IniFile::acharChave(qsizetype header, const QString &key) const
{
    const QString nome = key.trimmed();
    const qsizetype fim = fimDaSecao(header);
    for (qsizetype i = header + 1; i < fim; ++i)
        if (!m_linhas[i].chave.isEmpty() && iguais(m_linhas[i].chave, nome))
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const qsizetype secao = acharSecao(section);
    if (secao < 0)
        return defaultValue;
    const qsizetype i = acharChave(secao, key);
    if (i < 0)
        return defaultValue;
    const QString texto = Win1252::toUnicode(m_linhas[i].bytes);
    return semAspas(texto.mid(texto.indexOf(QLatin1Char('=')) + 1).trimmed());
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const Linha nova = analisar(Win1252::fromUnicode(key.trimmed() + QLatin1Char('=') + value));
    qsizetype secao = acharSecao(section);
    if (secao < 0) {
        m_linhas.append(analisar(Win1252::fromUnicode(QLatin1Char('[') + section.trimmed()
                                                      + QLatin1Char(']'))));
        m_linhas.append(nova);
        return salvar();
    }
    const qsizetype i = acharChave(secao, key);
    if (i >= 0) {
        m_linhas[i] = nova;
        return salvar();
    }
    // After the section's last non-blank line, so blank lines between sections stay.
    qsizetype pos = fimDaSecao(secao);
    while (pos > secao + 1 && m_linhas[pos - 1].bytes.trimmed().isEmpty())
        --pos;
    m_linhas.insert(pos, nova);
    return salvar();
}

bool IniFile::sectionExists(const QString &section) const
{
    return acharSecao(section) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList nomes;
    for (const Linha &l : m_linhas)
        if (l.cabecalho)
            nomes << l.secao;
    return nomes;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList nomes;
    const qsizetype secao = acharSecao(section);
    if (secao < 0)
        return nomes;
    const qsizetype fim = fimDaSecao(secao);
    for (qsizetype i = secao + 1; i < fim; ++i)
        if (!m_linhas[i].chave.isEmpty())
            nomes << m_linhas[i].chave;
    return nomes;
}

bool IniFile::salvar() const
{
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // the new content is written to a file of the owner's alone, which then takes
    // the old file's place: no moment where another user could read it
    if (m_acesso == Acesso::SoDono && !f.setPermissions(soDono))
        return false;
    for (const Linha &l : m_linhas) {
        f.write(l.bytes);
        f.write("\r\n");
    }
    if (!f.commit())
        return false;
    // an old file that others could read keeps its rights through QSaveFile
    return m_acesso == Acesso::Comum || QFile::setPermissions(m_path, soDono);
}
