// An account set up in the account editor as its own hint says, for every bank whose
// slips the program numbers, issues slips the bank can credit and sends them, or
// is refused at its save in words. Each account starts from the editor's defaults
// (the layout and emission it offers the bank), takes the fields the hint asks for
// and is saved only when the editor says all looks right; then a charge is issued
// by the program's own issuing code, printed from the main window (the PDF's bar
// code read back with zbarimg) and sent by the remittance window (its lines read
// back at the bank's positions). A setup the bank's rules cannot number is refused
// at the save, saying what the bank needs; stored so before, the account still
// opens and says what to change, and its charges are refused, never stored with a
// made-up number.

#include "support/LeituraBoletos.h"
#include "support/PrincipalAberto.h"

#include "CadContaBancaria.h"
#include "CamposConta.h"
#include "CobrancaClass.h"
#include "CodigoBarras.h"
#include "GerarRemessa.h"
#include "KxXmlPadrao.h"
#include "NumeracaoBoleto.h"
#include "kxxml.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// The fields a clerk types from the bank's letter, as the editor's hint asks them.
struct Montagem
{
    const char *banco;
    const char *carteira, *cedente, *extra, *empresa;
    // agency and account as the bank writes them; null: "1234-5" and "123456-7"
    const char *agencia = nullptr, *conta = nullptr;
};

const Montagem PelaDica[] = {
    {"001", "18", "", "1234567", ""},
    {"004", "51", "", "0", ""},
    {"021", "1", "", "0", "", nullptr, "12345678901-2"},
    {"027", "25", "", "12345", "", nullptr, "12345-6"},
    {"033", "101", "1234567", "", ""},
    {"035", "1", "", "0", ""},
    {"038", "1", "", "0", ""},
    {"041", "ccb26", "123456789", "", "", "01234-0", "123456789-0"},
    {"047", "1", "", "0", "", "12-3", "0312345-6"},
    {"070", "1", "", "2", ""},
    {"104", "RG", "123456-7", "SIGCB", ""},
    {"151", "CIDENT", "", "12", ""},
    {"237", "09", "", "0", ""},
    {"244", "1", "", "0", ""},
    {"275", "20", "", "0", ""},
    {"291", "1", "", "0", ""},
    {"341", "109", "", "0", ""},
    {"347", "1", "", "0", ""},
    {"353", "1", "", "1234567", ""},
    {"356", "20", "", "0", ""},
    {"389", "1", "", "", ""},
    {"399", "CNR", "1234567", "0", ""},
    {"409", "1", "1234567", "1234567", ""},
    {"422", "1", "", "123456", ""},
    {"453", "1", "123456789-1", "123", ""},
    {"479", "RAP", "", "123", ""},
    {"641", "1", "", "0", ""},
    {"741", "12", "", "0", ""},
    {"745", "101", "1234567890", "", "", nullptr, "12345678-9"},
    {"748", "1", "12345", "0", "", "1234-56", "12345-6"},
    {"756", "1", "1234567-8", "01", ""},
};

class ContaPelaDica : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        // CNAB 240 asks interest pro rata die of the company
        exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=1"));
        cliente = sacado(QStringLiteral("Fulano"));
    }
    void TearDown() override
    {
        TKxXmlPadrao::definirSaidaPadrao(QString());
        PrincipalAberto::TearDown();
    }

    // The editor of a new account, the bank chosen and the setup typed in.
    static void preencher(TFormCadContaBancaria &cadastro, const Montagem &s, const QString &nome)
    {
        cadastro.NewAccount(1);
        cadastro.cbBanco->setCurrentIndex(
            cadastro.cbBanco->findText(QLatin1String(s.banco) + QStringLiteral(" |"), Qt::MatchStartsWith));
        cadastro.edDescricao->setText(nome);
        cadastro.edAgencia->setText(s.agencia ? QString::fromLatin1(s.agencia) : QStringLiteral("1234-5"));
        cadastro.edConta->setText(s.conta ? QString::fromLatin1(s.conta) : QStringLiteral("123456-7"));
        cadastro.edDataInicio->setText(QStringLiteral("01/01/2024"));
        cadastro.edCarteira->setText(QString::fromUtf8(s.carteira));
        cadastro.edCodigoCedente->setText(QString::fromUtf8(s.cedente));
        cadastro.edCampoExtra->setText(QString::fromUtf8(s.extra));
        cadastro.edCodEmpresa->setText(QString::fromUtf8(s.empresa));
        cadastro.atualizarDica();
    }

    static bool oferecido(QComboBox *lista, int indice)
    {
        auto *modelo = qobject_cast<QStandardItemModel *>(lista->model());
        return modelo && modelo->item(indice)->isEnabled();
    }

    // A charge of 150,00 due 10/04/2024 by the program's own issuing code: its
    // answer ("id_retorno=-1" when issued).
    QStringList emitir(int idConta)
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("150,00"));
        return cobrancas.gerarBoleto(p.CheckParams());
    }

    // The charges printed as "Boleto A" from the main window: the bar codes read
    // back from the PDF.
    QStringList imprimir(int id)
    {
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        TKxXmlPadrao::definirSaidaPadrao(QStringLiteral("pdf"));
        const qsizetype antes = biblioteca.arquivosPdf().size();
        {
            RespostasTipoImpressao respostas({0});
            acionar(QStringLiteral("Imprimirmarcados1Click"));
        }
        TKxXmlPadrao::definirSaidaPadrao(QString());
        const QStringList pdfs = biblioteca.arquivosPdf();
        if (pdfs.size() != antes + 1)
            return {};
        return lerCodigos(pdfs.last());
    }

    // The remittance of the account from the main window's menu: the file's lines,
    // and what the clerk was told.
    QByteArrayList remessa(const QString &descricao, QStringList *avisos)
    {
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        ScriptedDialogs::current().reset();
        AoAbrir aberto("TFormGerarRemessa", std::function<void(TFormGerarRemessa *)>([&](TFormGerarRemessa *d) {
                           d->CbConta->setCurrentIndex(d->CbConta->findText(descricao));
                           d->EdDir->setText(pasta + QStringLiteral("/"));
                           d->BtGerar->click();
                           d->BtFechar->click();
                       }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        *avisos = ScriptedDialogs::current().texts();
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        if (arquivos.size() != 1)
            return {};
        QFile f(QDir(pasta).filePath(arquivos.first()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArrayList linhas = f.readAll().split('\n');
        for (QByteArray &l : linhas)
            l = l.trimmed().isEmpty() ? QByteArray() : QByteArray(l).replace("\r", "");
        linhas.removeAll(QByteArray());
        return linhas;
    }

    QString daCobranca(const char *coluna, int id)
    {
        return valor(QStringLiteral("SELECT %1 FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%2")
                         .arg(QLatin1String(coluna))
                         .arg(id));
    }
    QString daConta(const char *coluna, int id)
    {
        return valor(
            QStringLiteral("SELECT %1 FROM CONTA_BANCO WHERE ID_CONTA_CB=%2").arg(QLatin1String(coluna)).arg(id));
    }

    TKxXmlPadrao biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};
    QTemporaryDir pastas;
    int remessas = 0;
    int cliente = 0;
};

// The slip's sequence the stored nosso número carries: the carteira before "/"
// and the check digits after "-" or a blank left out, digits only, no leading zeros.
QByteArray sequencia(const QString &guardado)
{
    QString n = guardado.mid(guardado.indexOf(QLatin1Char('/')) + 1);
    for (const QChar separador : {QLatin1Char('-'), QLatin1Char(' ')})
        if (const qsizetype i = n.indexOf(separador); i >= 0)
            n.truncate(i);
    QByteArray digitos;
    for (const QChar c : n)
        if (c.isDigit())
            digitos += char(c.unicode());
    while (digitos.startsWith('0'))
        digitos.remove(0, 1);
    return digitos;
}

TEST_F(ContaPelaDica, EveryBankIssuesPrintsAndSendsWhatItsHintSetUp)
{
    ASSERT_EQ(std::size(PelaDica), 31u);
    for (const Montagem &s : PelaDica) {
        const QString banco = QLatin1String(s.banco);
        SCOPED_TRACE(banco.toStdString());
        const QString descricao = QStringLiteral("Conta ") + banco;
        const QStringList layouts = CamposConta::LayoutsDaRemessa(banco);
        ScriptedDialogs::current().reset();
        int idConta = 0;
        {
            TFormCadContaBancaria cadastro(usuarioGlobal);
            preencher(cadastro, s, descricao);
            // The editor offers the layouts written for the bank and starts on one.
            for (int i = 0; i < cadastro.cbCnab->count(); ++i)
                EXPECT_EQ(oferecido(cadastro.cbCnab, i),
                          layouts.isEmpty() || layouts.contains(cadastro.cbCnab->itemText(i)))
                    << cadastro.cbCnab->itemText(i).toStdString();
            if (!layouts.isEmpty())
                EXPECT_EQ(cadastro.cbCnab->currentText(), layouts.first());
            EXPECT_EQ(oferecido(cadastro.cbEmissao, 0), !layouts.isEmpty());
            EXPECT_FALSE(cadastro.dicaDeErro()) << cadastro.lbDica->text().toStdString();
            EXPECT_TRUE(cadastro.lbDica->text().startsWith(QStringLiteral("Configurações estão aparentemente corretas")))
                << cadastro.lbDica->text().toStdString();
            ASSERT_TRUE(cadastro.SaveAccount()) << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
            idConta = cadastro.idConta();
        }
        // the account as stored
        EXPECT_EQ(daConta("ST_BANCO_CB", idConta), banco);
        EXPECT_EQ(daConta("ST_CARTEIRA_CB", idConta), QString::fromUtf8(s.carteira));
        EXPECT_EQ(daConta("ST_CODIGOACENTE_CB", idConta), QString::fromUtf8(s.cedente));
        EXPECT_EQ(daConta("ST_CAMPOEXTRA_CB", idConta), QString::fromUtf8(s.extra));
        EXPECT_EQ(daConta("NM_EMISSAO_CB", idConta), QStringLiteral("2"));
        const QString cnab = daConta("NM_CNAB_CB", idConta);
        if (!layouts.isEmpty())
            EXPECT_EQ(cnab, layouts.first());

        // issued
        const QStringList r = emitir(idConta);
        ASSERT_EQ(r.value(0), QStringLiteral("id_retorno=-1")) << r.join(QLatin1Char('|')).toStdString();
        const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
        EXPECT_EQ(daCobranca("ID_CONTA_CB", id), QString::number(idConta));
        EXPECT_EQ(daCobranca("VL_TOTAL_RECB", id).toDouble(), 150.0);
        const QString numero = daCobranca("ST_NOSSONUMERO_RECB", id);
        EXPECT_FALSE(sequencia(numero).isEmpty()) << numero.toStdString();
        EXPECT_FALSE(numero.contains(QStringLiteral("erro"), Qt::CaseInsensitive)) << numero.toStdString();

        // printed: one bar code, valid, its free field as the bank's rules make it
        const QStringList codigos = imprimir(id);
        ASSERT_EQ(codigos.size(), 1) << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        const QByteArray codigo = codigos.first().toLatin1();
        EXPECT_TRUE(CodigoBarras::Valido(codigo)) << codigo.constData();
        EXPECT_EQ(codigo.left(3), QByteArray(s.banco));
        EXPECT_NE(codigo.mid(19, 25), QByteArray(25, '0'));

        // sent, where the program writes the bank's remittance
        if (layouts.isEmpty())
            continue;
        carregarTodas();
        marcar({id});
        ScriptedDialogs::current().reset();
        acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
        EXPECT_EQ(daCobranca("FL_REMESSASTATUS_RECB", id), QStringLiteral("1"));
        QStringList avisos;
        const QByteArrayList linhas = remessa(descricao, &avisos);
        ASSERT_GE(linhas.size(), 3) << avisos.join(QLatin1Char('|')).toStdString();
        for (const QByteArray &l : linhas)
            EXPECT_EQ(l.size(), cnab.toInt()) << l.constData();
        // the detail carries the slip's number
        QByteArray detalhe;
        for (const QByteArray &l : linhas)
            if (cnab == QLatin1String("400") ? l.startsWith('1') : l.mid(13, 1) == "P")
                detalhe = l;
        if (banco == QLatin1String("151"))
            // Nossa Caixa: "99" and the 7-digit sequence, as the slip prints it, at 42-50
            EXPECT_EQ(detalhe.mid(41, 9), "99" + sequencia(numero).mid(2).rightJustified(7, '0')) << detalhe.constData();
        else
            EXPECT_TRUE(detalhe.contains(sequencia(numero))) << detalhe.constData() << " / " << numero.toStdString();
        if (banco == QLatin1String("104"))
            // SIGCB's segment P: modality 14 (RG) at 41-42, the 15 digits at 43-57
            EXPECT_EQ(detalhe.mid(40, 17), "14" + sequencia(numero).mid(2).rightJustified(15, '0'))
                << detalhe.constData();
        if (banco == QLatin1String("341"))
            // Itaú: the nosso número's 8 digits at 63-70
            EXPECT_EQ(detalhe.mid(62, 8), sequencia(numero).rightJustified(8, '0')) << detalhe.constData();
        if (banco == QLatin1String("033"))
            // Santander: 7 digits and the digit at 63-70
            EXPECT_EQ(detalhe.mid(62, 7), sequencia(numero).rightJustified(7, '0')) << detalhe.constData();
        EXPECT_NE(daCobranca("FL_REMESSASTATUS_RECB", id), QStringLiteral("1"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ST_NOSSONUMERO_RECB CONTAINING 'erro'")),
              QStringLiteral("0"));
}

// A setup the bank's rules cannot number, send or that the bank would never hear
// of is refused at the save, in words naming what the bank needs, and nothing is
// stored; the hint says the same before the save.
TEST_F(ContaPelaDica, BadSetupsAreRefusedAtTheSaveInWords)
{
    const struct
    {
        Montagem setup;
        const char *cnab;    // "": as the editor offers it
        int emissao;         // 0: as the editor offers it
        const char *palavras;
    } casos[] = {
        // Caixa as its old hint said: 5 characters and a digit, carteira CR
        {{"104", "CR", "12345-6", "SIGCB", ""}, "", 0, "tem 6 dígitos (cobrança SIGCB ou SINCO)"},
        {{"104", "CR", "123456-7", "SIGCB", ""}, "", 0, "a carteira é RG (registrada) ou SR"},
        {{"104", "CR", "12345678-9", "0", ""}, "", 0, "a operação da Caixa (banco 104) tem 3 dígitos"},
        {{"104", "RG", "123456-7", "SICGB", ""}, "", 0, "é SIGCB ou 0 (SINCO)"},
        {{"422", "1", "", "1", ""}, "", 0, "leva os 6 dígitos do convênio"},
        {{"453", "1", "123456789-1", "0", ""}, "", 0, "os 3 dígitos do convênio que o banco deu à empresa"},
        {{"453", "1", "123456789-1", "000", ""}, "", 0, "os 3 dígitos do convênio que o banco deu à empresa"},
        {{"001", "18", "", "12345", ""}, "", 0, "4, 6, 7, 8 ou 11 dígitos"},
        {{"756", "1", "1234567-8", "1", ""}, "", 0, "01 (registrada) ou 02 (simples)"},
        {{"033", "101", "1234567", "", ""}, "240", 0, "escreve a remessa do banco 033 só em CNAB 400"},
        {{"756", "1", "1234567-8", "01", ""}, "240", 0, "escreve a remessa do banco 756 só em CNAB 400"},
        {{"341", "109", "", "", ""}, "240", 0, "escreve a remessa do banco 341 só em CNAB 400"},
        {{"237", "09", "", "", ""}, "", 1, "não escreve a remessa do banco 237"},
        {{"353", "1", "", "1234567", ""}, "", 1, "não escreve a remessa do banco 353"},
    };
    const QString contas = valor(QStringLiteral("SELECT COUNT(*) FROM CONTA_BANCO"));
    for (const auto &c : casos) {
        const QString palavras = QString::fromUtf8(c.palavras);
        SCOPED_TRACE((QLatin1String(c.setup.banco) + QLatin1Char(' ') + palavras).toStdString());
        ScriptedDialogs::current().reset();
        TFormCadContaBancaria cadastro(usuarioGlobal);
        preencher(cadastro, c.setup, QStringLiteral("Errada"));
        if (*c.cnab)
            cadastro.cbCnab->setCurrentIndex(cadastro.cbCnab->findText(QLatin1String(c.cnab)));
        if (c.emissao)
            cadastro.cbEmissao->setCurrentIndex(c.emissao - 1);
        cadastro.atualizarDica();
        EXPECT_TRUE(cadastro.dicaDeErro());
        EXPECT_TRUE(cadastro.lbDica->text().contains(palavras)) << cadastro.lbDica->text().toStdString();
        EXPECT_FALSE(cadastro.SaveAccount());
        EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(palavras))
            << ScriptedDialogs::current().lastText().toStdString();
        // nor are test slips printed for the bank to homologate
        ScriptedDialogs::current().reset();
        cadastro.btHomologar->click();
        EXPECT_EQ(ScriptedDialogs::current().texts().size(), 1);
        EXPECT_TRUE(ScriptedDialogs::current().lastText().contains(palavras))
            << ScriptedDialogs::current().lastText().toStdString();
        EXPECT_FALSE(ScriptedDialogs::current().pending());
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CONTA_BANCO")), contas);
}

// Accounts stored so before still open, and say what to change; a charge on them is
// refused with the reason and nothing is kept; their remittance says why it is not
// written.
TEST_F(ContaPelaDica, StoredBadAccountsOpenSayWhatToChangeAndKeepNoCharge)
{
    exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                        "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, ST_CAMPOEXTRA_CB, NM_CNAB_CB, NM_EMISSAO_CB, "
                        "DT_SALDOINICIAL_CB) VALUES (1, '104', 'Caixa antiga', '1234-5', '123456-7', 'CR', '12345-6', "
                        "'SIGCB', 240, 2, '2024-01-01')"));
    const int caixa = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();
    exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_EMPRESA_EMP, ST_BANCO_CB, ST_DESCRICAO_CB, ST_AGENCIABANCO_CB, "
                        "ST_CONTA_CB, ST_CARTEIRA_CB, ST_CODIGOACENTE_CB, ST_CAMPOEXTRA_CB, NM_CNAB_CB, NM_EMISSAO_CB, "
                        "DT_SALDOINICIAL_CB) VALUES (1, '033', 'Santander antiga', '0123-4', '13001234-5', '101', "
                        "'1234567', '00', 240, 2, '2024-01-01')"));
    const int santander = valor(QStringLiteral("SELECT MAX(ID_CONTA_CB) FROM CONTA_BANCO")).toInt();

    {
        TFormCadContaBancaria cadastro(usuarioGlobal);
        ASSERT_TRUE(cadastro.LoadAccount(1, caixa));
        EXPECT_EQ(cadastro.edCodigoCedente->text(), QStringLiteral("12345-6"));
        EXPECT_EQ(cadastro.edCarteira->text(), QStringLiteral("CR"));
        cadastro.atualizarDica();
        EXPECT_TRUE(cadastro.dicaDeErro());
        EXPECT_TRUE(cadastro.lbDica->text().contains(QStringLiteral("tem 6 dígitos"))) << cadastro.lbDica->text().toStdString();
        // mended as the words say, it saves
        cadastro.edCodigoCedente->setText(QStringLiteral("123456-7"));
        cadastro.edCarteira->setText(QStringLiteral("RG"));
        cadastro.atualizarDica();
        EXPECT_FALSE(cadastro.dicaDeErro()) << cadastro.lbDica->text().toStdString();
    }
    {
        TFormCadContaBancaria cadastro(usuarioGlobal);
        ASSERT_TRUE(cadastro.LoadAccount(1, santander));
        EXPECT_EQ(cadastro.cbCnab->currentText(), QStringLiteral("240"));
        cadastro.atualizarDica();
        EXPECT_TRUE(cadastro.lbDica->text().contains(QStringLiteral("só em CNAB 400"))) << cadastro.lbDica->text().toStdString();
        EXPECT_FALSE(cadastro.SaveAccount());
        EXPECT_EQ(daConta("NM_CNAB_CB", santander), QStringLiteral("240"));
    }

    // the old Caixa account numbers no slip: refused with the reason, nothing kept
    const QString cobrancas = valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO"));
    const QStringList r = emitir(caixa);
    EXPECT_NE(r.value(0), QStringLiteral("id_retorno=-1"));
    EXPECT_TRUE(r.join(QLatin1Char('|')).contains(QStringLiteral("o código do beneficiário tem 6 dígitos")))
        << r.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO")), cobrancas);
    // one it issued before is left out of the print, and the clerk told why
    const int antiga = cobranca(cliente, 0, QStringLiteral("2024-04-10"), QStringLiteral("150"),
                                {QStringLiteral("ID_CONTA_CB=%1").arg(caixa), QStringLiteral("ST_BANCO_CB='104'"),
                                 QStringLiteral("ST_NOSSONUMERO_RECB='1'")});
    EXPECT_TRUE(imprimir(antiga).isEmpty());
    const QString avisoImpressao = ScriptedDialogs::current().texts().join(QLatin1Char('|'));
    EXPECT_TRUE(avisoImpressao.contains(QStringLiteral("Não foram impressas, pois as regras do banco não numeram")))
        << avisoImpressao.toStdString();
    EXPECT_TRUE(avisoImpressao.contains(QStringLiteral("Cobrança #%1 (Banco 104").arg(antiga))) << avisoImpressao.toStdString();
    EXPECT_EQ(daCobranca("ST_NOSSONUMERO_RECB", antiga), QStringLiteral("1"));

    // the old Santander account issues, and its remittance says why it is not written
    ASSERT_EQ(emitir(santander).value(0), QStringLiteral("id_retorno=-1"));
    const int id = valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    carregarTodas();
    marcar({id});
    acionar(QStringLiteral("Marcarcobranaspararemessa1Click"));
    QStringList avisos;
    EXPECT_TRUE(remessa(QStringLiteral("Santander antiga"), &avisos).isEmpty());
    EXPECT_TRUE(avisos.join(QLatin1Char('|')).contains(
        QStringLiteral("O ReDararorara escreve a remessa do banco 033 só em CNAB 400, e a conta está em CNAB 240")))
        << avisos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(daCobranca("FL_REMESSASTATUS_RECB", id), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE ST_NOSSONUMERO_RECB CONTAINING 'erro'")),
              QStringLiteral("0"));
}

} // namespace
