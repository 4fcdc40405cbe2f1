#pragma once

// Slips printed to PDF as a bank's reader sees them, and the print-type dialog
// answered as the clerk does.

#include "SelTipoImpressao.h"

#include <QApplication>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// Answers each print-type dialog that shows: the layouts of `respostas` in turn
// (a layout number confirms with "&Visualizar"), then "&Cancelar".
class RespostasTipoImpressao
{
public:
    explicit RespostasTipoImpressao(QList<int> respostas) : m_respostas(std::move(respostas))
    {
        QObject::connect(&m_relogio, &QTimer::timeout, [this] {
            auto *d = qobject_cast<TFormSelTipoImpressao *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            ++vezes;
            if (m_respostas.isEmpty()) {
                d->BtCancelar->click();
                return;
            }
            d->layouts[m_respostas.takeFirst()]->setChecked(true);
            d->BTImprimir->click();
        });
        m_relogio.start(10);
    }
    int vezes = 0;

private:
    QList<int> m_respostas;
    QTimer m_relogio;
};

// The bar codes of every page: poppler turns the pages into pictures, zbar reads
// the interleaved 2 of 5 codes.
inline QStringList lerCodigos(const QString &pdf)
{
    QTemporaryDir imagens;
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                   pdf, imagens.filePath(QStringLiteral("p"))});
    QStringList args{QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                     QStringLiteral("-Si25.enable")};
    for (const QString &f : QDir(imagens.path()).entryList({QStringLiteral("p*.pgm")}, QDir::Files, QDir::Name))
        args << imagens.filePath(f);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), args);
    zbar.waitForFinished(120000);
    QStringList codigos = QString::fromLatin1(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &c : codigos)
        c = c.trimmed();
    return codigos;
}
