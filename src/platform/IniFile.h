#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A Windows-style INI file, read and written the way Windows' profile routines do:
// sections and keys are found without regard to case (blanks around them ignored),
// values come back trimmed and without one pair of enclosing quotes, a write lands
// on disk at once. The text stays Windows-1252 bytes; lines nobody writes are kept
// byte for byte, comments included.
class IniFile
{
public:
    // Who may read the file once written: a file that keeps passwords is the
    // owner's alone (read and write for the owner, nothing for others).
    enum class Acesso { Comum, SoDono };

    // Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(const QString &path, Acesso acesso = Acesso::Comum);

    QString path() const { return m_path; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // Replaces the value in place, or adds the key at the end of its section, or the
    // section at the end of the file. False when the file cannot be written.
    bool writeString(const QString &section, const QString &key, const QString &value);

    bool sectionExists(const QString &section) const;
    // Section names and the keys of one section, in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    struct Linha
    {
        QByteArray bytes;   // as in the file, without the line break
        QString secao;      // a header's name, else empty
        QString chave;      // a key line's key, else empty
        bool cabecalho = false;
    };

    static Linha analisar(const QByteArray &bytes);
    // Index of the section's header, -1 when missing.
    qsizetype acharSecao(const QString &section) const;
    // Index of the key within the section starting after header, -1 when missing.
    qsizetype acharChave(qsizetype header, const QString &key) const;
    qsizetype fimDaSecao(qsizetype header) const;
    bool salvar() const;

    QString m_path;
    Acesso m_acesso = Acesso::Comum;
    QList<Linha> m_linhas;
};
