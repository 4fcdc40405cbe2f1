/*
 * Edits one report test in a form dialog. Both editarTeste overloads call editar(), which hides
 * the file-name row when no file is passed, loads the fields, runs the dialog modally and copies
 * every field back whether or not it was accepted. The constructor lays out the five edits, adds
 * the Gravar and Cancelar buttons and binds Enter in each edit to Gravar.
 */
#include "EditarRelatorioTeste.h"

#include "Constantes.h"
#include "LinhaBotoes.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool editar(QString *arquivo, QString &relatorio, QString &parametros, QString &md5Atual, QString &md5Antigo)
{
    TFormEditarRelatorioTeste janela(QApplication::activeWindow());
    // The pointer converts to bool: with a null file both the edit and its form row are hidden, so
    // the row's label does not stay behind on its own.
    janela.EdArquivo->setVisible(arquivo);
    if (auto *campos = janela.findChild<QFormLayout *>())
        campos->setRowVisible(janela.EdArquivo, arquivo);
    if (arquivo)
        janela.EdArquivo->setText(*arquivo);
    janela.EdRelatorio->setText(relatorio);
    janela.EdParametros->setText(parametros);
    janela.EdMd5Atual->setText(md5Atual);
    janela.EdMd5antigo->setText(md5Antigo);
    const bool gravar = janela.exec() == QDialog::Accepted;
    // Written back before the result is returned, so the caller sees the edits even after a
    // cancel.
    if (arquivo)
        *arquivo = janela.EdArquivo->text();
    relatorio = janela.EdRelatorio->text();
    parametros = janela.EdParametros->text();
    md5Atual = janela.EdMd5Atual->text();
    md5Antigo = janela.EdMd5antigo->text();
    return gravar;
}

} // namespace

bool TFormEditarRelatorioTeste::editarTeste(QString &relatorio, QString &parametros,
                                            QString &md5Atual, QString &md5Antigo)
{
    // Without a file name the row stays hidden and nothing is read into or out of it.
    return editar(nullptr, relatorio, parametros, md5Atual, md5Antigo);
}

bool TFormEditarRelatorioTeste::editarTeste(QString &arquivo, QString &relatorio, QString &parametros,
                                            QString &md5Atual, QString &md5Antigo)
{
    return editar(&arquivo, relatorio, parametros, md5Atual, md5Antigo);
}

TFormEditarRelatorioTeste::TFormEditarRelatorioTeste(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editar Testes"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    EdArquivo = new QLineEdit(this);
    EdRelatorio = new QLineEdit(this);
    EdParametros = new QLineEdit(this);
    EdMd5Atual = new QLineEdit(this);
    EdMd5antigo = new QLineEdit(this);
    campos->addRow(QStringLiteral("Nome Arq"), EdArquivo);
    campos->addRow(QStringLiteral("Relatório"), EdRelatorio);
    campos->addRow(QStringLiteral("Parâmetros"), EdParametros);
    campos->addRow(QStringLiteral("MD5 Atual"), EdMd5Atual);
    campos->addRow(QStringLiteral("MD5 Antigo"), EdMd5antigo);
    layout->addLayout(campos);
    const LinhaBotoes botoes = LinhaBotoes::criar(this, layout, QStringLiteral("Gravar"),
                                                  QStringLiteral("Cancelar"));
    BtGravar = botoes.ok;
    BtCancelar = botoes.cancelar;
    // Enter in any field presses "Gravar".
    for (QLineEdit *campo : {EdArquivo, EdRelatorio, EdParametros, EdMd5Atual, EdMd5antigo})
        connect(campo, &QLineEdit::returnPressed, BtGravar, &QPushButton::click);
    constantes::posicionarJanela(this);
}
