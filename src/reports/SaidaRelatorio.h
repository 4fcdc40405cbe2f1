#pragma once

// Where a renderer writes its lines, each followed by CR LF: into a text, or
// straight into a file as Windows-1252, a piece at a time, so that a report of
// any size never stands whole in memory. The file takes the place of the old one
// only when the rendering is concluded; a rendering abandoned leaves it as it was.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

class TSaidaRelatorio
{
public:
    // The lines are appended to texto.
    explicit TSaidaRelatorio(QString *texto);
    // The lines go to the file; raises FileError when it cannot be written.
    explicit TSaidaRelatorio(const QString &arquivo);
    ~TSaidaRelatorio();
    TSaidaRelatorio(const TSaidaRelatorio &) = delete;
    TSaidaRelatorio &operator=(const TSaidaRelatorio &) = delete;

    void linha(QStringView texto);
    // The file, complete, replaces the old one; raises FileError when it cannot.
    void concluir();

private:
    void descarregar();
    [[noreturn]] void falhar();

    QString *m_texto = nullptr;
    std::unique_ptr<QSaveFile> m_arquivo;
    QString m_nome;
    QByteArray m_bytes;
};
