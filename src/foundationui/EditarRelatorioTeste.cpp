#include "EditarRelatorioTeste.h"

#include "Constantes.h"
#include "LinhaBotoes.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool TFormEditarRelatorioTeste::editarTeste(QString &relatorio, QString &parametros,
                                            QString &md5Atual, QString &md5Antigo)
{
    TFormEditarRelatorioTeste janela(QApplication::activeWindow());
    janela.EdRelatorio->setText(relatorio);
    janela.EdParametros->setText(parametros);
    janela.EdMd5Atual->setText(md5Atual);
    janela.EdMd5antigo->setText(md5Antigo);
    const bool gravar = janela.exec() == QDialog::Accepted;
    relatorio = janela.EdRelatorio->text();
    parametros = janela.EdParametros->text();
    md5Atual = janela.EdMd5Atual->text();
    md5Antigo = janela.EdMd5antigo->text();
    return gravar;
}

TFormEditarRelatorioTeste::TFormEditarRelatorioTeste(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editar Testes"));
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    EdRelatorio = new QLineEdit(this);
    EdParametros = new QLineEdit(this);
    EdMd5Atual = new QLineEdit(this);
    EdMd5antigo = new QLineEdit(this);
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
    for (QLineEdit *campo : {EdRelatorio, EdParametros, EdMd5Atual, EdMd5antigo})
        connect(campo, &QLineEdit::returnPressed, BtGravar, &QPushButton::click);
    constantes::posicionarJanela(this);
}
