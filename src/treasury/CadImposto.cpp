/*
 * Builds the modal tax editor, which inserts, updates or deletes a tax through TImpostoClass. The
 * payee is held apart from its box: idFavorecido keeps the id and EdFavorecido only the name. Both
 * change together through escolherFavorecido, which the "..." button or a letter or digit typed in
 * the box opens. carregarImposto fills the fields and idImposto for an edit. gravarClick then
 * picks update or insert by the editando flag, and both paths share ligarCampos for the bound
 * columns and the default chart of accounts.
 */
#include "CadImposto.h"

#include "Dialogs.h"
#include "EmpresaClass.h"
#include "FornecedorClass.h"
#include "ImpostoClass.h"
#include "KxUteis.h"
#include "PlanilhaClass.h"
#include "PlanoContasClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelFornecedor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormCadImposto::TFormCadImposto(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Cadastro de Impostos"));
    // The plan id that ligarCampos sends with every insert and update; it is 0 when no company is
    // loaded.
    idPlanoPadrao = empresaGlobal ? empresaGlobal->idPlanoContas : 0;
    // A length of 0 leaves the box without a limit, as for the read-only description and the payee
    // name.
    const auto caixa = [this](int tamanho) {
        auto *e = new QLineEdit(this);
        if (tamanho)
            e->setMaxLength(tamanho);
        return e;
    };
    EdImposto = caixa(30);
    EdCodImposto = caixa(15);
    EdAliquota = caixa(18);
    EdAliquota->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), EdAliquota));
    EdConta = caixa(15);
    EdDescricao = caixa(0);
    EdDescricao->setReadOnly(true);
    EdFavorecido = caixa(0);
    // Keys typed in the payee box reach eventFilter first.
    EdFavorecido->installEventFilter(this);
    btFavorecido = new QPushButton(QStringLiteral("..."), this);
    btGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    for (QPushButton *b : {btFavorecido, btGravar, btCancelar, btExcluir})
        b->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Imposto*"), EdImposto);
    form->addRow(QStringLiteral("Cód. do Imposto*"), EdCodImposto);
    form->addRow(QStringLiteral("Alíquota (%)*"), EdAliquota);
    form->addRow(QStringLiteral("Conta (categoria)*"), EdConta);
    form->addRow(QStringLiteral("Descrição"), EdDescricao);
    auto *favorecido = new QHBoxLayout;
    favorecido->addWidget(EdFavorecido, 1);
    favorecido->addWidget(btFavorecido);
    form->addRow(QStringLiteral("Favorecido*"), favorecido);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btExcluir);
    botoes->addStretch();
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    connect(btGravar, &QPushButton::clicked, this, &TFormCadImposto::gravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btExcluir, &QPushButton::clicked, this, &TFormCadImposto::excluirClick);
    // An empty search text makes escolherFavorecido run the list's full search before showing it.
    connect(btFavorecido, &QPushButton::clicked, this, [this] { escolherFavorecido(QString()); });
    // The description of the default chart's account; empty for a code it lacks.
    connect(EdConta, &QLineEdit::textChanged, this, [this](const QString &conta) {
        // An emptied code box keeps the last description shown.
        if (conta.isEmpty())
            return;
        EdDescricao->setText(contasGlobal ? contasGlobal->buscarValor(QStringLiteral("ST_CONTAS_CONT=") + conta,
                                                                      QStringLiteral("ST_DESCRICAO_CONT"))
                                          : QString());
    });
}

// Reads the tax, then reads its payee by the stored id to get the name shown. If the payee read
// fails, the tax fields are already filled, idImposto stays unset and false is returned.
bool TFormCadImposto::carregarImposto(const QString &id)
{
    TImpostoClass imposto;
    TKxParams p = imposto.carregarImpostoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_COD_IMP"), id);
    if (!ResultadoJanela::ok(imposto.carregarImposto(p)))
        return false;
    EdImposto->setText(imposto.AsString(QStringLiteral("ST_NOME_IMP")));
    // every stored digit of a rate finer than a hundredth: a save leaves it as it is
    const Currency aliquota = imposto.AsCurrency(QStringLiteral("NM_ALIQUOTA_IMP"));
    QString textoAliquota = KxUteis::CurrencyToText(aliquota);
    // A round trip check: when the text from CurrencyToText reads back as a different amount, that
    // text has dropped digits, so the full decimal text is used instead.
    if (!(KxUteis::ToCurrency(textoAliquota) == aliquota))
        textoAliquota = aliquota.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(','));
    EdAliquota->setText(textoAliquota);
    EdCodImposto->setText(imposto.AsString(QStringLiteral("ST_CODRETECAO_IMP")));
    EdConta->setText(imposto.AsString(QStringLiteral("ST_CONTAS_CONT")));
    idFavorecido = imposto.AsString(QStringLiteral("ID_FAVORECIDO_FAV"));

    TfornecedorClass fornecedor;
    TKxParams f = fornecedor.carregarFornecedorGp(m_usuario);
    f.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), idFavorecido);
    if (!ResultadoJanela::ok(fornecedor.carregarFornecedor(f)))
        return false;
    EdFavorecido->setText(fornecedor.AsString(QStringLiteral("ST_NOME_FAV")));
    idImposto = id;
    return true;
}

void TFormCadImposto::gravarClick()
{
    // Updates when editando is set and inserts otherwise; both close the dialog only on success.
    if (editando)
        salvarImposto();
    else
        incluirImposto();
}

void TFormCadImposto::ligarCampos(TKxParams &p)
{
    p.BindControl(QStringLiteral("ST_NOME_IMP"), EdImposto);
    p.BindControl(QStringLiteral("ST_CODRETECAO_IMP"), EdCodImposto);
    p.BindControl(QStringLiteral("NM_ALIQUOTA_IMP"), EdAliquota);
    p.BindControl(QStringLiteral("ST_CONTAS_CONT"), EdConta);
    // The chart of accounts is always the default one taken in the constructor, not one chosen in
    // the window.
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(idPlanoPadrao));
}

void TFormCadImposto::incluirImposto()
{
    TImpostoClass imposto;
    TKxParams p = imposto.novoImpostoGp(m_usuario);
    ligarCampos(p);
    // With no payee name shown, the column is bound to the empty box instead of set from
    // idFavorecido, so the required-field check below judges it by the box.
    if (!EdFavorecido->text().isEmpty())
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), idFavorecido);
    else
        p.BindControl(QStringLiteral("ID_FAVORECIDO_FAV"), EdFavorecido);
    if (!p.MissingFieldsText().isEmpty()) {
        Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
        return;
    }
    // The dialog closes only when the insert succeeds; a failure leaves the fields for another
    // try.
    if (!ResultadoJanela::ok(imposto.novoImposto(p)))
        return;
    accept();
}

void TFormCadImposto::salvarImposto()
{
    TImpostoClass imposto;
    TKxParams p = imposto.alterarImpostoGp(m_usuario);
    ligarCampos(p);
    // Here the payee always goes as idFavorecido, with no binding to the box.
    p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), idFavorecido);
    p.SetParam(QStringLiteral("ID_COD_IMP"), idImposto);
    if (ResultadoJanela::executar([&] { return imposto.alterarImposto(p.CheckParams()); }))
        accept();
}

void TFormCadImposto::excluirClick()
{
    TImpostoClass imposto;
    TKxParams p = imposto.excluirImpostoGp(m_usuario);
    // The id goes together with the tax name shown in the box.
    p.SetParam(QStringLiteral("ID_COD_IMP"), idImposto);
    p.SetParam(QStringLiteral("ST_NOME_IMP"), EdImposto->text());
    ResultadoJanela::ok(imposto.excluirImposto(p));
    accept();
}

void TFormCadImposto::escolherFavorecido(const QString &texto)
{
    // The list window is made on first use and kept for later calls; it is freed only when its
    // search fails.
    if (!FormSelFornecedor)
        FormSelFornecedor = new TFormSelFornecedor(nullptr, m_usuario);
    TFormSelFornecedor &lista = *FormSelFornecedor;
    // Called from the button (empty text), the list first runs its search; if that fails, the
    // window is deleted and the payee is left unchanged.
    if (texto.isEmpty() && !lista.pesquisarFornecedores()) {
        delete FormSelFornecedor;
        FormSelFornecedor = nullptr;
        return;
    }
    lista.modoSelecao = true;
    // A choice made for an earlier caller is no choice now.
    lista.nomeSelecionado.clear();
    if (!texto.isEmpty())
        lista.EdBusca->setText(texto);
    // On a choice, id and name are taken together. Cancelling after typing clears both, so the box
    // never shows a name without an id, while cancelling from the button keeps the previous payee.
    if (lista.exec() == QDialog::Accepted) {
        idFavorecido = lista.idSelecionado;
        EdFavorecido->setText(lista.nomeSelecionado);
    } else if (!texto.isEmpty()) {
        idFavorecido.clear();
        EdFavorecido->clear();
    }
    EdFavorecido->end(false);
}

bool TFormCadImposto::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdFavorecido && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // Backspace and space are passed on to the box as usual.
        if (tecla->key() == Qt::Key_Backspace || texto == QLatin1String(" "))
            return false;
        // A letter or digit opens the payee list searching for it; it never
        // reaches the box, nor does any other key.
        if (texto.size() == 1 && texto.at(0).isLetterOrNumber())
            escolherFavorecido(texto);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormCadImposto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Excluir shows only when editando is set.
    btExcluir->setVisible(editando);
    EdImposto->setFocus();
}
