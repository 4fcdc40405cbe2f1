#include "JanelaRemessa.h"

#include "GerarRemessa.h"
#include "ScriptedDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace JanelaRemessa {

QString resumo(QDialog *janela)
{
    auto *d = static_cast<TFormGerarRemessa *>(janela);
    QStringList empresas, contas;
    for (int i = 0; i < d->cbEmpresa->count(); ++i)
        empresas << d->cbEmpresa->itemText(i);
    for (int i = 0; i < d->CbConta->count(); ++i)
        contas << d->CbConta->itemText(i);
    return empresas.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(contas.size());
}

void gerar(QDialog *janela, const QString &pasta)
{
    auto *d = static_cast<TFormGerarRemessa *>(janela);
    d->EdDir->setText(pasta + QStringLiteral("/"));
    d->BtGerar->click();
    d->BtFechar->click();
}

void fechar(QDialog *janela)
{
    static_cast<TFormGerarRemessa *>(janela)->BtFechar->click();
}

void desfazer(QDialog *janela, int numero, bool pergunta)
{
    auto *d = static_cast<TFormGerarRemessa *>(janela);
    ScriptedDialogs::current().answer(QString::number(numero));
    if (pergunta)
        ScriptedDialogs::current().answer(Dialogs::Yes);
    d->BtDesfazer->click();
    d->BtFechar->click();
}

} // namespace JanelaRemessa
