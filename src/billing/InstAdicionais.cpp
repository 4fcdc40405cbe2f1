#include "InstAdicionais.h"

#include "KxUteis.h"
#include "LinhaBotoes.h"
#include "PrincipalUteis.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Secao = QStringLiteral("Cobranças");

// Line breaks as the memo writes them become the CR LF the escaping turns into "|".
QString paraArmazenar(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return KxUteis::EscapeTokens(t);
}

QString paraMostrar(const QString &texto)
{
    return KxUteis::UnescapeTokens(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TFormInstAdicionais::TFormInstAdicionais(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Instruções adicionais"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Instruções para o caixa, juros e multa são automáticos."), this));
    PageControl1 = new QTabWidget(this);
    const QStringList variaveis{QStringLiteral("Inserir variável"), QStringLiteral("campo1"), QStringLiteral("campo2"),
                                QStringLiteral("campo3"), QStringLiteral("campo4")};
    const auto aba = [&](const QString &titulo, QPlainTextEdit *&memo, QComboBox *&lista, const QString &nome) {
        auto *pagina = new QWidget(PageControl1);
        auto *v = new QVBoxLayout(pagina);
        memo = new QPlainTextEdit(pagina);
        memo->setObjectName(QStringLiteral("Memo") + nome);
        lista = new QComboBox(pagina);
        lista->setObjectName(QStringLiteral("ComboBox") + nome);
        lista->addItems(variaveis);
        v->addWidget(memo);
        v->addWidget(lista, 0, Qt::AlignLeft);
        PageControl1->addTab(pagina, titulo);
        QPlainTextEdit *m = memo;
        QComboBox *l = lista;
        connect(lista, &QComboBox::activated, this, [this, l, m] { inserirVariavel(l, m); });
    };
    aba(QStringLiteral("Cobrança normal"), Memo1, ComboBox1, QStringLiteral("1"));
    aba(QStringLiteral("Cobrança de acordo"), Memo2, ComboBox2, QStringLiteral("2"));
    layout->addWidget(PageControl1, 1);
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { Button1Click(); });
    Button1 = botoes.ok;
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = botoes.cancelar;
    Button2->setObjectName(QStringLiteral("Button2"));
    resize(480, 300);

    Memo1->setPlainText(paraMostrar(Principal::lerIniGlobal(Secao, QStringLiteral("inst1"))));
    Memo2->setPlainText(paraMostrar(Principal::lerIniGlobal(Secao, QStringLiteral("inst2"))));
}

void TFormInstAdicionais::inserirVariavel(QComboBox *lista, QPlainTextEdit *memo)
{
    if (lista->currentIndex() <= 0)
        return;
    memo->insertPlainText(QLatin1Char('%') + lista->currentText() + QLatin1Char('%'));
    lista->setCurrentIndex(0);
}

void TFormInstAdicionais::Button1Click()
{
    Principal::gravarIniGlobal(Secao, QStringLiteral("inst1"), true, paraArmazenar(Memo1->toPlainText()));
    Principal::gravarIniGlobal(Secao, QStringLiteral("inst2"), true, paraArmazenar(Memo2->toPlainText()));
    accept();
}
