#pragma once

// What the program prints goes, while this lives, through the document library
// into one PDF file; its text is read back as a PDF reader extracts it.

#include "KxXmlPadrao.h"

#include <QFile>
#include <QProcess>
#include <QString>

class ImpressaoEmPdf
{
public:
    explicit ImpressaoEmPdf(const QString &arquivo)
        : m_arquivo(arquivo)
    {
        QFile::remove(m_arquivo);
        TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"), m_arquivo);
    }
    ~ImpressaoEmPdf() { TKxXmlPadrao::definirSaidaPadrao(QString()); }
    ImpressaoEmPdf(const ImpressaoEmPdf &) = delete;
    ImpressaoEmPdf &operator=(const ImpressaoEmPdf &) = delete;

    // Spaces and lines folded to one space; empty when nothing was printed.
    QString texto() const
    {
        if (!QFile::exists(m_arquivo))
            return QString();
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), m_arquivo, QStringLiteral("-")});
        leitor.waitForFinished(60000);
        return QString::fromUtf8(leitor.readAllStandardOutput()).simplified();
    }

private:
    QString m_arquivo;
};
