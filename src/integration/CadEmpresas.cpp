/*
 * Edits a company's identity in one tab, either for a new company after novaEmpresa or for the
 * loaded one after carregarEmpresa, and those calls set m_editando, which steers saving. On save,
 * salvarClick rejects a new CNPJ/CPF whose database file already exists, and salvarEmpresa
 * validates the number, remembers city and state for the next new company, and fills the
 * parameters for TEmpresa::gravarEmpresa. A new company first gets its database through
 * criarBanco, which renames the starting database after the CNPJ/CPF and logs into it, so the
 * record is written there. The authenticator settings read when the dialog is built are written
 * back to the global settings on each save.
 */
#include "CadEmpresas.h"

#include "CampoCpfCnpj.h"
#include "Clock.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "IniFile.h"
#include "KxParams.h"
#include "KxUteisTexto.h"
#include "LinhaBotoes.h"
#include "ListaEstados.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Turns a UTF-8 literal into a QString, so the accented texts keep their characters.
QString s(const char *texto) { return QString::fromUtf8(texto); }

// The global settings sections: the authenticator's prefix, port and copies, and the city and
// state a new company starts with.
const QString SecaoAutenticar = QStringLiteral("autenticar");
const QString SecaoEmpresas = QStringLiteral("Empresas");

// A line edit parented to the tab, named for lookup, and limited to that many characters.
QLineEdit *campo(QWidget *pai, const char *nome, int limite)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(limite);
    return e;
}

} // namespace

TFormCadEmpresas::TFormCadEmpresas(TDadosSeguranca *usuario, QWidget *parent)
    : QDialog(parent), m_usuario(usuario), m_empresa(std::make_unique<TEmpresa>())
{
    setWindowTitle(QStringLiteral("Cadastro de empresa"));
    // room for the 80 characters of a name or an address
    setMinimumWidth(520);
    PageControl1 = new QTabWidget(this);
    tsDados = new QWidget;
    PageControl1->addTab(tsDados, QStringLiteral("Dados"));

    // Painted while the number typed is not a valid CPF or CNPJ.
    edCNPJ = new CampoCpfCnpj(tsDados);
    edCNPJ->setObjectName(QStringLiteral("edCNPJ"));
    edCNPJ->setMaxLength(14);
    edCNPJ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edCNPJ));
    edCNPJ->setContextMenuPolicy(Qt::NoContextMenu);
    edNome = campo(tsDados, "edNome", 80);
    edFantasia = campo(tsDados, "edFantasia", 80);
    edEmail = campo(tsDados, "edEmail", 80);
    edEndereco = campo(tsDados, "edEndereco", 80);
    edCEP = campo(tsDados, "edCEP", 20);
    cbUF = new QComboBox(tsDados);
    // The 27 state codes, split on single spaces.
    cbUF->addItems(QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO")
                       .split(QLatin1Char(' ')));
    // The count of codes the list offers of its own is taken before any stored state can be added.
    // ListaEstados::mostrar gets it together with the stored value.
    m_ufsDaLista = cbUF->count();
    edComplemento = campo(tsDados, "edComplemento", 80);
    edCidade = campo(tsDados, "edCidade", 40);
    edInscricao = campo(tsDados, "edInscricao", 45);
    edTelefone = campo(tsDados, "edTelefone", 30);
    edCNAE = campo(tsDados, "edCNAE", 20);

    auto *form = new QFormLayout(tsDados);
    // A label ending in "*" marks a field the save requires.
    form->addRow(QStringLiteral("CNPJ/CPF*"), edCNPJ);
    form->addRow(QStringLiteral("Nome da empresa*"), edNome);
    form->addRow(QStringLiteral("Nome fantasia"), edFantasia);
    form->addRow(QStringLiteral("E-mail"), edEmail);
    form->addRow(s("Endereço*"), edEndereco);
    form->addRow(QStringLiteral("CEP"), edCEP);
    form->addRow(QStringLiteral("UF*"), cbUF);
    form->addRow(QStringLiteral("Bairro/Complemento"), edComplemento);
    form->addRow(QStringLiteral("Cidade*"), edCidade);
    form->addRow(s("Inscrição municipal"), edInscricao);
    form->addRow(QStringLiteral("Telefone"), edTelefone);
    form->addRow(QStringLiteral("CNAE"), edCNAE);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    // The save button runs salvarClick, and that only closes the dialog after a successful save.
    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { salvarClick(); });
    btSalvar = botoes.ok;
    btFechar = botoes.cancelar;

    // These three settings are read once here and written back unchanged by each salvarEmpresa.
    m_prefixo = Principal::lerIniGlobal(SecaoAutenticar, QStringLiteral("prefixo"));
    m_porta = Principal::lerIniGlobal(SecaoAutenticar, QStringLiteral("porta"));
    m_vias = Principal::lerIniGlobal(SecaoAutenticar, QStringLiteral("vias"));
}

TFormCadEmpresas::~TFormCadEmpresas() = default;

// The path is "DB\" plus the file name cnpjParaNomeArquivo makes from the number plus ".GDB",
// resolved through Paths::resolve. salvarClick checks this path for duplicates, and criarBanco
// renames the starting database to it.
QString TFormCadEmpresas::arquivoDaEmpresa(const QString &cnpj)
{
    return Paths::resolve(QStringLiteral("DB\\") + Principal::cnpjParaNomeArquivo(cnpj) + QStringLiteral(".GDB"));
}

// Prepares a new company. City and state start from the ones saved last, and the state is AM when
// none was saved. A code missing from the list makes findText return -1, which leaves no state
// selected.
void TFormCadEmpresas::novaEmpresa()
{
    m_editando = false;
    edCidade->setText(Principal::lerIniGlobal(SecaoEmpresas, QStringLiteral("Cidade")));
    const QString uf = Principal::lerIniGlobal(SecaoEmpresas, QStringLiteral("Estado")).trimmed();
    cbUF->setCurrentIndex(cbUF->findText(uf.isEmpty() ? QStringLiteral("AM") : uf));
    // This code is what codigoSeguranca() gives before saving. salvarEmpresa draws a fresh one
    // again for a new company.
    m_codigoSeguranca = Principal::gerarCodigoSeguranca();
}

void TFormCadEmpresas::carregarEmpresa(int idEmpresa)
{
    m_editando = true;
    // The record read is the one carregarDadosEmpresaGp selects for m_usuario. idEmpresa is only
    // kept in m_idEmpresa.
    TKxParams p = m_empresa->carregarDadosEmpresaGp(m_usuario);
    ResultadoJanela::ok(m_empresa->carregarDadosEmpresa(p));
    auto coluna = [this](const char *nome) { return m_empresa->AsString(QLatin1String(nome)); };
    edCNPJ->setText(coluna("ST_CGC_EMP").trimmed());
    edNome->setText(coluna("ST_NOME_EMP"));
    edFantasia->setText(coluna("ST_NOMEREF_EMP"));
    edEmail->setText(coluna("ST_EMAIL_EMP"));
    edEndereco->setText(coluna("ST_ENDERECO_EMP"));
    edCEP->setText(coluna("ST_CEP_EMP"));
    // The stored state goes through ListaEstados::mostrar, together with the count of the list's
    // own codes.
    ListaEstados::mostrar(cbUF, m_ufsDaLista, coluna("ST_ESTADO_EMP"));
    edComplemento->setText(coluna("ST_COMPLEMENTO_EMP"));
    edCidade->setText(coluna("ST_CIDADE_EMP"));
    edInscricao->setText(coluna("ST_INSCRICAO_EMP"));
    edTelefone->setText(coluna("ST_TELEFONE_EMP"));
    edCNAE->setText(coluna("ST_CNAE_EMP"));
    // The security code is stored encrypted. It is decrypted with the same company passphrase and
    // flag that salvarEmpresa uses to encrypt it, so the two calls must stay in step.
    m_codigoSeguranca = Principal::decifrarCampoEmpresa(coluna("ST_SEGURANCA_EMP"), Principal::fraseSecretaEmpresa(), true);
    // A non-empty ST_MD5_EMP marks an online company. Its CNPJ/CPF and name are then locked
    // against edits.
    const bool online = !coluna("ST_MD5_EMP").trimmed().isEmpty();
    edCNPJ->setEnabled(!online);
    edNome->setEnabled(!online);
    m_idEmpresa = idEmpresa;
}

void TFormCadEmpresas::salvarClick()
{
    // Only a new company is checked. An existing database file for the typed number means that
    // company is already on this computer.
    if (!m_editando && QFile::exists(arquivoDaEmpresa(edCNPJ->text()))) {
        Dialogs::error(s("Já existe uma empresa com este CNPJ/CPF neste computador. Para utilizar-lo\r\n"
                         "exclua o banco de dados presente em \"")
                       + Paths::programDir() + QStringLiteral("db\\\"\r\n")
                       + QStringLiteral("ou escolha um CNPJ/CPF diferente para essa empresa."));
        return;
    }
    // The dialog is accepted only when salvarEmpresa returns true. On false it stays open with the
    // focus on the problem.
    if (salvarEmpresa())
        accept();
}

bool TFormCadEmpresas::salvarEmpresa()
{
    // The authenticator settings are written before any validation, so they are stored even when
    // the save is refused below.
    Principal::gravarIniGlobal(SecaoAutenticar, QStringLiteral("prefixo"), true, m_prefixo);
    Principal::gravarIniGlobal(SecaoAutenticar, QStringLiteral("porta"), true, m_porta);
    Principal::gravarIniGlobal(SecaoAutenticar, QStringLiteral("vias"), true, m_vias);
    const QString cnpj = edCNPJ->text();
    // tipoDocumento answers "0" for a number that is neither a CPF nor a CNPJ.
    if (Principal::tipoDocumento(cnpj) == QLatin1String("0")) {
        Dialogs::warning(s("Campo CPF/CNPJ está inválido."));
        PageControl1->setCurrentWidget(tsDados);
        edCNPJ->setFocus();
        return false;
    }
    // The digits of the number become the session prefix, the nickname of a new company and the
    // key of its DBFiles.ini entry.
    const QString digitos = KxUteis::OnlyDigits(cnpj);
    // The first company of an installation has no session yet.
    if (!m_editando && !usuarioGlobal)
        usuarioGlobal = new TUsuario();
    if (usuarioGlobal)
        usuarioGlobal->setPrefixo(digitos);
    // City and state are remembered for the next novaEmpresa.
    Principal::gravarIniGlobal(SecaoEmpresas, QStringLiteral("Cidade"), true, edCidade->text());
    Principal::gravarIniGlobal(SecaoEmpresas, QStringLiteral("Estado"), true, cbUF->currentText());

    const QString hoje = Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    TKxParams p = m_empresa->gravarEmpresaGp(m_usuario);
    // The controls bound here are the starred fields other than UF. The remaining columns are
    // passed as plain values with SetParam.
    p.BindControl(QStringLiteral("ST_NOME_EMP"), edNome);
    p.BindControl(QStringLiteral("ST_CGC_EMP"), edCNPJ);
    p.BindControl(QStringLiteral("ST_ENDERECO_EMP"), edEndereco);
    p.BindControl(QStringLiteral("ST_CIDADE_EMP"), edCidade);
    // An empty trade name takes the company name, and the edit shows that as well.
    if (edFantasia->text().trimmed().isEmpty())
        edFantasia->setText(edNome->text());
    p.BindControl(QStringLiteral("ST_NOMEREF_EMP"), edFantasia);
    p.SetParam(QStringLiteral("ST_INSCRICAO_EMP"), edInscricao->text());
    p.SetParam(QStringLiteral("ST_CNAE_EMP"), edCNAE->text());
    p.SetParam(QStringLiteral("ST_COMPLEMENTO_EMP"), edComplemento->text());
    p.SetParam(QStringLiteral("ST_CEP_EMP"), edCEP->text());
    p.SetParam(QStringLiteral("ST_ESTADO_EMP"), cbUF->currentText());
    p.SetParam(QStringLiteral("ST_EMAIL_EMP"), edEmail->text());
    p.SetParam(QStringLiteral("ST_TELEFONE_EMP"), edTelefone->text());
    p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), hoje);
    const QString frase = Principal::fraseSecretaEmpresa();
    // A new company gets company id 1, today's registration date, and a fresh security code that
    // replaces the one drawn in novaEmpresa.
    if (!m_editando) {
        p.SetParam(QStringLiteral("ST_APELIDO_EMP"), digitos);
        p.SetParam(QStringLiteral("DT_CADASTRO_EMP"), hoje);
        p.SetParam(QStringLiteral("FL_INDICACAO_EMP"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_EMPRESA_EMP"), QStringLiteral("1"));
        m_codigoSeguranca = Principal::gerarCodigoSeguranca();
    }
    // The security code is stored encrypted with the company passphrase, as carregarEmpresa
    // expects to read it.
    p.SetParam(QStringLiteral("ST_SEGURANCA_EMP"), Principal::cifrarCampoEmpresa(m_codigoSeguranca, frase, true));
    // TIPO tells gravarEmpresa whether to update ("1") or insert ("0").
    p.SetParam(QStringLiteral("TIPO"), m_editando ? QStringLiteral("1") : QStringLiteral("0"));
    // A non-empty MissingFieldsText means a bound required field is empty, and nothing is written.
    if (!p.MissingFieldsText().isEmpty()) {
        Dialogs::warning(s("Os campos em amarelo são obrigatórios e não foram preenchidos"));
        return false;
    }
    // When editing, the trade name becomes the name shown for this company's database in
    // DBFiles.ini, under the key "<digits>.GDB".
    if (m_editando) {
        IniFile nomes(Paths::resolve(QStringLiteral("DB\\DBFiles.ini")));
        nomes.writeString(digitos + QStringLiteral(".GDB"), QStringLiteral("name"), edFantasia->text());
    } else if (!criarBanco(cnpj)) {
        return true;
    }
    ResultadoJanela::ok(m_empresa->gravarEmpresa(p));
    return true;
}

// The clean starting database becomes the new company's, and the program logs
// into it as the administrator; a failure is reported by the login itself.
bool TFormCadEmpresas::criarBanco(const QString &cnpj)
{
    // The current session is disconnected before the starting database file is renamed.
    if (usuarioGlobal)
        usuarioGlobal->desconectar();
    // TUsuario::NovaEmpresa names the starting database file inside DB. The destination is the
    // same path salvarClick checked.
    const QString inicial = Paths::resolve(QStringLiteral("DB\\") + TUsuario::NovaEmpresa);
    const QString destino = arquivoDaEmpresa(cnpj);
    // When the first rename fails, it is attempted once more.
    if (!QFile::rename(inicial, destino))
        QFile::rename(inicial, destino);
    const QString arquivo = Principal::cnpjParaNomeArquivo(cnpj) + QStringLiteral(".GDB");
    // definirArquivoBanco receives the bare file name, the same one efetuarLogin gets below.
    Principal::definirArquivoBanco(arquivo);
    if (!usuarioGlobal)
        return false;
    // The list of databases is refreshed before the login that names the renamed file.
    usuarioGlobal->listarBasesDeDados();
    // Logs in with the default user and password. A non-empty text is the login error, which is
    // shown, and false is returned.
    const QString erro = usuarioGlobal->efetuarLogin(TUsuario::UsuarioPadrao, TUsuario::SenhaPadrao, arquivo);
    if (!erro.isEmpty()) {
        Dialogs::error(erro);
        return false;
    }
    return true;
}
