/*
 * Runs the system's diff on two files and shows the result in a read-only window. comparar runs
 * "diff -u" synchronously and maps its exit status to a Resultado. The constructor takes such a
 * Resultado and lays out the two paths above a fixed-font, unwrapped text box. Only a close button
 * is left visible.
 */
#include "ComparacaoDocumentos.h"

#include "LinhaBotoes.h"

#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

TFormComparacaoDocumentos::Resultado TFormComparacaoDocumentos::comparar(const QString &antigo, const QString &novo)
{
    QProcess diff;
    // The labels replace the file names and timestamps in the "---" and "+++" header lines, so the
    // listing reads "antigo" and "novo".
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), QStringLiteral("antigo"),
                                        QStringLiteral("--label"), QStringLiteral("novo"), antigo, novo});
    // -1 means no timeout. When diff cannot be started (for example, not on the PATH), the result
    // has ok false and carries the message.
    if (!diff.waitForStarted(-1))
        return {false, false, QStringLiteral("Não foi possível executar o programa de comparação \"diff\".")};
    // Blocks the calling thread until diff exits. Its output is buffered and read afterwards.
    diff.waitForFinished(-1);
    const QString saida = QString::fromUtf8(diff.readAllStandardOutput());
    // diff answers 0 for alike files, 1 for different ones and 2 for trouble
    if (diff.exitStatus() != QProcess::NormalExit || diff.exitCode() > 1)
        return {false, false,
                QStringLiteral("Não foi possível comparar os documentos.\r\n")
                    + QString::fromUtf8(diff.readAllStandardError()).trimmed()};
    // Exit code 0 gives iguais true with an empty listing. Exit code 1 gives iguais false with the
    // unified listing.
    return {true, diff.exitCode() == 0, saida};
}

TFormComparacaoDocumentos::TFormComparacaoDocumentos(const QString &antigo, const QString &novo,
                                                     const Resultado &resultado, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comparar"));
    auto *layout = new QVBoxLayout(this);
    auto *arquivos = new QFormLayout;
    arquivos->addRow(QStringLiteral("Antigo (-):"), new QLabel(QDir::toNativeSeparators(antigo), this));
    arquivos->addRow(QStringLiteral("Novo (+):"), new QLabel(QDir::toNativeSeparators(novo), this));
    layout->addLayout(arquivos);
    mmDiferencas = new QPlainTextEdit(this);
    mmDiferencas->setReadOnly(true);
    mmDiferencas->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmDiferencas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A failed comparison also has iguais false, so its message in texto is what the box shows.
    mmDiferencas->setPlainText(resultado.iguais ? QStringLiteral("Os documentos são iguais.") : resultado.texto);
    layout->addWidget(mmDiferencas, 1);
    // The OK text is left empty and the cancel button is labelled "&Fechar" and kept as the close
    // button.
    const LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QString(), QStringLiteral("&Fechar"));
    btFechar = botoes.cancelar;
    // a listing to read: only closing is offered
    botoes.ok->hide();
    // As the default button it is pressed by Enter.
    btFechar->setDefault(true);
    resize(760, 520);
}
