#include "SaidaDocumento.h"

#include "Dialogs.h"
#include "Errors.h"
#include "LayoutDocumento.h"
#include "Paths.h"
#include "TelaPdf.h"
#include "TelaPintor.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace {

bool oficio(int tipo)
{
    return tipo == 21 || tipo == 22 || tipo == 30;
}

QPageSize papel(int tipo)
{
    return oficio(tipo) ? QPageSize(QSizeF(216, 330), QPageSize::Millimeter, QStringLiteral("Ofício"))
                        : QPageSize(QPageSize::A4);
}

} // namespace

namespace SaidaDocumento {

void GravarPdf(const TKxXmlPadrao::Documento &documento, const QString &arquivo)
{
    const QFileInfo info(arquivo);
    QDir().mkpath(info.absolutePath());
    TelaPdf tela(arquivo);
    if (!tela.aberto())
        throw KxError(QStringLiteral("Não foi possível criar o arquivo ") + QDir::toNativeSeparators(arquivo)
                      + QLatin1Char('.'));
    LayoutDocumento::Desenhar(tela, documento);
    if (!tela.fechar())
        throw KxError(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(arquivo)
                      + QLatin1Char('.'));
}

void Imprimir(const TKxXmlPadrao::Documento &documento, QPrinter &impressora)
{
    impressora.setFullPage(true);
    impressora.setPageSize(papel(documento.tipo));
    impressora.setPageOrientation(QPageLayout::Portrait);
    // Front and back, when the print asked for it (the slips say it item by item).
    bool frenteVerso = false;
    for (const auto &v : documento.globais)
        frenteVerso = frenteVerso || (v.first == QLatin1String("frenteeverso") && v.second == QLatin1String("1"));
    for (const auto &item : documento.itens)
        for (const auto &v : item.variaveis)
            frenteVerso = frenteVerso || (v.first == QLatin1String("frenteeverso") && v.second == QLatin1String("1"));
    if (frenteVerso)
        impressora.setDuplex(QPrinter::DuplexLongSide);
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw KxError(QStringLiteral("Não foi possível iniciar a impressão."));
    TelaPintor tela(pintor, impressora.resolution(), [&impressora] { impressora.newPage(); });
    LayoutDocumento::Desenhar(tela, documento);
    pintor.end();
}

void Visualizar(const TKxXmlPadrao::Documento &documento)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(papel(documento.tipo));
    QPrintPreviewDialog previa(&impressora);
    previa.setWindowTitle(QStringLiteral("Visualizar impressão"));
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&documento](QPrinter *p) { Imprimir(documento, *p); });
    if (QToolBar *barra = previa.findChild<QToolBar *>()) {
        QAction *pdf = barra->addAction(QStringLiteral("Salvar em PDF"));
        QObject::connect(pdf, &QAction::triggered, &previa, [&documento] {
            const QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("Salvar em PDF"), QString(),
                                                                     QStringLiteral("Arquivo PDF (*.pdf)"));
            if (arquivo.isEmpty())
                return;
            try {
                GravarPdf(documento, arquivo);
            } catch (const KxError &e) {
                Dialogs::warning(QString::fromStdString(e.what()));
            }
        });
    }
    previa.exec();
}

QString ArquivoTemporario()
{
    static int sequencia = 0;
    const QString pasta = Paths::resolve(QStringLiteral("TEMP\\"));
    return QDir(pasta).filePath(QStringLiteral("documento-%1-%2.pdf")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
                                    .arg(++sequencia));
}

} // namespace SaidaDocumento
