#include "ExportarCobs.h"

#include "Dialogs.h"
#include "ExportacaoCobrancas.h"
#include "KxUteis.h"
#include "PrincipalUteis.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Secao = QStringLiteral("Cobranças Exp");
}

TFormExportarCobs::TFormExportarCobs(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exportar cobranças"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Layout:"), this), 0, 0, 1, 2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    grade->addWidget(ComboBox1, 1, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo destino"), this), 2, 0, 1, 2);
    Edit1 = new QLineEdit(QStringLiteral("C:\\teste.txt"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grade->addWidget(Edit1, 3, 0);
    Button3 = new QPushButton(QStringLiteral("..."), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setMaximumWidth(30);
    grade->addWidget(Button3, 3, 1);
    auto *botoes = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Gerar"), this);
    Button2 = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    grade->addLayout(botoes, 4, 0, 1, 2);
    grade->setColumnStretch(0, 1);
    setMinimumWidth(327);

    const QString pasta = ExportacaoCobrancas::pastaLayouts();
    QDir().mkpath(pasta);
    QStringList layouts;
    KxUteis::ListSubfolders(pasta, layouts, false);
    ComboBox1->addItems(layouts);
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    Edit1->setText(Principal::lerIniGlobal(Secao, QStringLiteral("Arquivo Exp")));
    const int salvo = ComboBox1->findText(Principal::lerIniGlobal(Secao, QStringLiteral("Layout")));
    if (salvo >= 0)
        ComboBox1->setCurrentIndex(salvo);

    connect(Button1, &QPushButton::clicked, this, &TFormExportarCobs::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TFormExportarCobs::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormExportarCobs::Button3Click()
{
    const QString escolhido =
        Dialogs::instance().saveFileName(QStringLiteral("Arquivo destino"), Edit1->text(), QString());
    if (!escolhido.isEmpty())
        Edit1->setText(escolhido);
}

void TFormExportarCobs::Button1Click()
{
    if (Edit1->text().trimmed().isEmpty() || ComboBox1->currentText().isEmpty()) {
        Dialogs::information(QStringLiteral("É necessário escolher um layout e definir o arquivo de destino."));
        return;
    }
    layout = ComboBox1->currentText();
    arquivo = ExportacaoCobrancas::nomeArquivoLivre(Edit1->text().trimmed());
    accept();
}

void TFormExportarCobs::done(int resultado)
{
    Principal::gravarIniGlobal(Secao, QStringLiteral("Layout"), true, ComboBox1->currentText());
    Principal::gravarIniGlobal(Secao, QStringLiteral("Arquivo Exp"), true, Edit1->text());
    QDialog::done(resultado);
}
