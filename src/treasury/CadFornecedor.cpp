/*
 * Builds and runs the modal payee editor, which has one line edit per stored column plus a state
 * combo, and saves through TfornecedorClass using parameter sets from its Gp calls. campos() is
 * the one column-to-box map: carregar fills the boxes from it, fim writes from it and limpar
 * clears it. carregar must run before exec for an edit, because it sets m_id. editando() reads
 * m_id to choose between insert and update and to enable Excluir. Saving closes the dialog, or for
 * a new payee with "Cadastrar outro" ticked, clears the form for the next one.
 */
#include "CadFornecedor.h"

#include "Dialogs.h"
#include "FornecedorClass.h"
#include "ListaEstados.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The UF choices, built once on the first call; the leading "--" is the no-state entry that limpar
// puts back.
const QStringList &estados()
{
    static const QStringList lista = QStringLiteral("--;AC;AL;AM;AP;BA;CE;DF;ES;GO;MA;MG;MS;MT;PA;PB;PE;PI;PR;RJ;RN;RO;"
                                                    "RR;RS;SC;SE;SP;TO").split(QLatin1Char(';'));
    return lista;
}

} // namespace

// Falls back to usuarioGlobal when no user is given, so m_usuario is whatever that global holds
// when the dialog is built.
TFormCadFornecedor::TFormCadFornecedor(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Cadastro de Fornecedor"));
    auto *form = new QFormLayout;
    // The lengths of the columns, so that what fits the box fits the table.
    const auto caixa = [&](QLineEdit *&edit, const char *rotulo, int tamanho) {
        edit = new QLineEdit(this);
        edit->setMaxLength(tamanho);
        form->addRow(QString::fromUtf8(rotulo), edit);
    };
    caixa(EdNome, "Nome:*", 100);
    caixa(EdNomeRef, "Nome fantasia:", 100);
    caixa(EdCNPJ, "CNPJ/CPF:", 18);
    caixa(EdIE, "IE / RG:", 18);
    caixa(EdRG, "RG", 18);
    caixa(EdOrgao, "Orgão", 18);
    caixa(EdINSS, "INSS", 18);
    caixa(EdEndereco, "Endereço:", 100);
    caixa(EdNumero, "Número", 10);
    caixa(EdComplemento, "Complemento:", 100);
    caixa(EdCidade, "Cidade:", 60);
    CbUF = new QComboBox(this);
    CbUF->addItems(estados());
    form->addRow(QStringLiteral("UF:"), CbUF);
    caixa(EdCEP, "CEP:", 20);
    caixa(EdTelefone, "Telefone:", 30);
    caixa(EdFax, "Fax:", 30);
    caixa(EdEmail, "E-mail:", 100);
    caixa(EdRPA, "RPA", 50);
    // Only these two boxes restrict keys: CNPJ/CPF takes digits plus dot, slash, backslash and
    // hyphen; CEP takes digits and hyphen.
    EdCNPJ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./\\\\-]*")), EdCNPJ));
    EdCEP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), EdCEP));

    ckCadastrarOutro = new QCheckBox(QStringLiteral("Cadastrar outro"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    // With autoDefault off, no button becomes the dialog's default, so Enter in a box reaches only
    // the returnPressed connections below.
    for (QPushButton *b : {btGravar, btCancelar, btExcluir})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(ckCadastrarOutro);
    botoes->addStretch();
    botoes->addWidget(btExcluir);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    connect(btGravar, &QPushButton::clicked, this, &TFormCadFornecedor::gravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btExcluir, &QPushButton::clicked, this, &TFormCadFornecedor::excluirClick);
    // Enter saves from the boxes of plain text; the CNPJ/CPF and CEP boxes keep it.
    for (QLineEdit *e : {EdNome, EdNomeRef, EdIE, EdRG, EdOrgao, EdINSS, EdEndereco, EdNumero, EdComplemento, EdCidade,
                         EdTelefone, EdFax, EdRPA, EdEmail})
        connect(e, &QLineEdit::returnPressed, this, &TFormCadFornecedor::gravarClick);
}

// EdComplemento is the box for ST_BAIRRO_FAV. The state is not in this list because it lives in
// CbUF and is read and written separately.
QList<QPair<QString, QLineEdit *>> TFormCadFornecedor::campos() const
{
    return {{QStringLiteral("ST_NOME_FAV"), EdNome},         {QStringLiteral("ST_FANTASIA_FAV"), EdNomeRef},
            {QStringLiteral("ST_NUMERO_FAV"), EdNumero},     {QStringLiteral("ST_ENDERECO_FAV"), EdEndereco},
            {QStringLiteral("ST_BAIRRO_FAV"), EdComplemento}, {QStringLiteral("ST_CIDADE_FAV"), EdCidade},
            {QStringLiteral("ST_CEP_FAV"), EdCEP},           {QStringLiteral("ST_RPA_FAV"), EdRPA},
            {QStringLiteral("ST_RG_FAV"), EdRG},             {QStringLiteral("ST_CNPJ_FAV"), EdCNPJ},
            {QStringLiteral("ST_INSS_FAV"), EdINSS},         {QStringLiteral("ST_TELEFONE_FAV"), EdTelefone},
            {QStringLiteral("ST_FAX_FAV"), EdFax},           {QStringLiteral("ST_EMAIL_FAV"), EdEmail},
            {QStringLiteral("ST_IE_FAV"), EdIE},             {QStringLiteral("ST_ORGAO_FAV"), EdOrgao}};
}

bool TFormCadFornecedor::carregar(const QString &id)
{
    TfornecedorClass fornecedor;
    // The id together with FIRST 1 and SKIP 0 narrows the listing to one row, whose columns
    // AsString then reads.
    TKxParams p = fornecedor.listarFornecedoresGp(m_usuario);
    p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), id);
    p.SetParam(QStringLiteral("FIRST"), QStringLiteral("1"));
    p.SetParam(QStringLiteral("SKIP"), QStringLiteral("0"));
    const QStringList r = fornecedor.listarFornecedores(p);
    if (!ResultadoJanela::ok(r))
        return false;
    // m_id is set only after a successful read, so a failed load leaves the dialog in new-payee
    // mode.
    m_id = id;
    for (const auto &[coluna, edit] : campos())
        edit->setText(fornecedor.AsString(coluna));
    ListaEstados::mostrar(CbUF, int(estados().size()), fornecedor.AsString(QStringLiteral("ST_ESTADO_FAV")));
    // Hidden while editing, so gravarClick, which checks isVisible, always closes after saving an
    // existing payee.
    ckCadastrarOutro->hide();
    return true;
}

int TFormCadFornecedor::editar(const QString &id)
{
    // A failed load returns Rejected without ever showing the window.
    if (!carregar(id))
        return QDialog::Rejected;
    return exec();
}

bool TFormCadFornecedor::fim()
{
    // Only the name is checked here; a name of blanks counts as empty.
    if (EdNome->text().trimmed().isEmpty()) {
        Dialogs::warning(QStringLiteral("Campo nome é obrigatório."));
        EdNome->setFocus();
        return false;
    }
    TfornecedorClass fornecedor;
    TKxParams p = fornecedor.gravarFornecedorGp(m_usuario);
    for (const auto &[coluna, edit] : campos())
        p.SetParam(coluna, edit->text());
    p.SetParam(QStringLiteral("ST_ESTADO_FAV"), CbUF->currentText());
    // Without EDITAR and an id the save is an insert. A payee saved with "Cadastrar outro" ticked
    // leaves m_id empty, so the next save inserts again.
    if (editando()) {
        p.SetParam(QStringLiteral("EDITAR"), QStringLiteral("1"));
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), m_id);
    }
    if (!ResultadoJanela::ok(fornecedor.gravarFornecedor(p)))
        return false;
    return true;
}

void TFormCadFornecedor::limpar()
{
    for (const auto &campo : campos())
        campo.second->clear();
    // Resets the combo to its first entry, "--".
    ListaEstados::mostrar(CbUF, int(estados().size()), estados().constFirst());
    EdNome->setFocus();
}

void TFormCadFornecedor::gravarClick()
{
    if (!fim())
        return;
    if (ckCadastrarOutro->isVisible() && ckCadastrarOutro->isChecked())
        limpar();
    else
        accept();
}

// Sends the name shown along with the id; on failure the window stays open.
void TFormCadFornecedor::excluirClick()
{
    TfornecedorClass fornecedor;
    TKxParams p = fornecedor.excluirFornecedorGp(m_usuario);
    p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), m_id);
    p.SetParam(QStringLiteral("ST_NOME_FAV"), EdNome->text());
    if (!ResultadoJanela::ok(fornecedor.excluirFornecedor(p)))
        return;
    accept();
}

// Runs on each show, so Excluir follows editando() as it stands at that moment; end(false) puts
// the cursor after the loaded name without selecting it.
void TFormCadFornecedor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    btExcluir->setEnabled(editando());
    EdNome->setFocus();
    EdNome->end(false);
}
