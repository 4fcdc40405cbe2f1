// Remittances written from charges in the database, read back field by field at the
// positions of each bank's own layout; and what the bank hears of a charge that is
// cancelled, or whose settlement is reversed, after the bank registered it.
#include "GeracaoRemessa.h"
#include "OperacoesCobrancas.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"

#include "CobrancaFixture.h"
#include "ConexaoDados.h"
#include "ContaBancoClass.h"
#include "KxUteis.h"
#include "KxXmlGravador.h"
#include "PrincipalUteis.h"
#include "kxxml.h"
#include "rkCobranca.h"
#include "support/ArquivosRetorno.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// One field of one line: line index in the file (0 the header), 1-based position,
// the text expected there.
struct Campo
{
    int linha;
    int posicao;
    QByteArray esperado;
};

struct Caso
{
    const char *nome;
    QString cnab;
    QStringList conta;         // CONTA_BANCO columns as "COLUMN=value"
    QString nossoNumero;       // ST_NOSSONUMERO_RECB as stored
    QList<Campo> campos;
};

class RemessaCamposBancos : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        // Interest of 1 % a month, fine of 2 %, "Juros: Pro rata dia" off.
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_CGC_EMP='11.222.333/0001-81', FL_PRORATADIA_EMP=0, "
                                  "VL_TXJUROS_EMP=1, VL_TXMULTA_EMP=2 WHERE ID_EMPRESA_EMP=1"));
        cliente = sacado(QStringLiteral("José Araújo"));
    }

    // A column of the case's account, or the fixture's account value.
    static QString col(const QStringList &ajustes, const QString &nome)
    {
        for (const QString &a : ajustes)
            if (a.startsWith(nome + QLatin1Char('=')))
                return a.mid(nome.size() + 1).remove(QLatin1Char('\''));
        static const QList<QPair<QString, QString>> padroes = {
            {QStringLiteral("ST_BANCO_CB"), QStringLiteral("001")},
            {QStringLiteral("ST_AGENCIABANCO_CB"), QStringLiteral("0123-4")},
            {QStringLiteral("ST_CONTA_CB"), QStringLiteral("12345-6")},
            {QStringLiteral("ST_CODIGOACENTE_CB"), QStringLiteral("777-1")},
            {QStringLiteral("ST_CAMPOEXTRA_CB"), QStringLiteral("1234567")}};
        for (const auto &p : padroes)
            if (p.first == nome)
                return p.second;
        return {};
    }

    // An account as the case sets it and one charge of 150,00 due 10/04/2024 waiting
    // for the remittance (or in the state `extras` gives it).
    int preparar(const Caso &c, const QStringList &extras = {QStringLiteral("FL_REMESSASTATUS_RECB=1")})
    {
        idConta = conta(c.conta + QStringList{QStringLiteral("NM_CNAB_CB='") + c.cnab + QLatin1Char('\''),
                                              QStringLiteral("ST_DESCRICAO_CB='Conta'")});
        return naConta(c, extras);
    }

    // The bank's return written to `nome` and read and settled as the return window does.
    QList<TLinhaRetorno> lerRetorno(const QString &nome, const QList<QByteArray> &linhas)
    {
        QList<TLinhaRetorno> lidas;
        TLeitorRetorno(0, {}).lerArquivoRetorno(gravarArquivo(pasta.path(), nome, linhas), lidas);
        TProcessadorRetorno(&usuario, {}).liquidar(lidas);
        return lidas;
    }

    // One more such charge on the account the last preparar made.
    int naConta(const Caso &c, const QStringList &extras = {QStringLiteral("FL_REMESSASTATUS_RECB=1")})
    {
        const QString b = col(c.conta, QStringLiteral("ST_BANCO_CB"));
        return cobranca(cliente, idConta, 0, QStringLiteral("2024-04-10"), QStringLiteral("150"),
                        extras
                            + QStringList{QStringLiteral("ST_AGENCIABANCO_CB='%1'").arg(col(c.conta, QStringLiteral("ST_AGENCIABANCO_CB"))),
                                          QStringLiteral("ST_CONTA_CB='%1'").arg(col(c.conta, QStringLiteral("ST_CONTA_CB"))),
                                          QStringLiteral("ST_BANCO_CB='%1'").arg(b),
                                          QStringLiteral("DT_GERACAO_RECB='2024-03-15'"),
                                          QStringLiteral("ST_NOSSONUMERO_RECB='%1'").arg(c.nossoNumero)});
    }

    TOpcoesRemessa opcoes(const Caso &c, const QString &subpasta)
    {
        TOpcoesRemessa o;
        o.idEmpresa = QStringLiteral("1");
        o.conta.id = QString::number(idConta);
        o.conta.banco = col(c.conta, QStringLiteral("ST_BANCO_CB"));
        o.conta.agencia = col(c.conta, QStringLiteral("ST_AGENCIABANCO_CB"));
        o.conta.numeroConta = col(c.conta, QStringLiteral("ST_CONTA_CB"));
        o.conta.codigoCedente = col(c.conta, QStringLiteral("ST_CODIGOACENTE_CB"));
        o.conta.campoExtra = col(c.conta, QStringLiteral("ST_CAMPOEXTRA_CB"));
        o.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
        o.nomeEmpresa = QStringLiteral("Empresa");
        o.diretorio = pasta.path() + QLatin1Char('/') + subpasta;
        o.sequencialDigitado = QStringLiteral("7");
        o.valoresListados = QStringList{QStringLiteral("150,00")};
        return o;
    }

    // Generates the remittance of the account into its own folder and reads its lines.
    QByteArrayList gerar(const Caso &c, const QString &subpasta)
    {
        const TResultadoRemessa r = TGeracaoRemessa(opcoes(c, subpasta), &usuario).gerar();
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        const QDir dir(pasta.path() + QLatin1Char('/') + subpasta);
        const QStringList arquivos = dir.entryList(QDir::Files);
        if (arquivos.size() != 1)
            return {};
        QFile f(dir.filePath(arquivos.first()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArrayList linhas = f.readAll().split('\n');
        linhas.removeLast();
        for (QByteArray &l : linhas)
            l.chop(1);
        return linhas;
    }

    static void conferir(const QByteArrayList &linhas, const QList<Campo> &campos, int largura)
    {
        for (const QByteArray &l : linhas)
            EXPECT_EQ(l.size(), largura);
        for (const Campo &c : campos) {
            ASSERT_LT(c.linha, linhas.size());
            EXPECT_EQ(linhas.at(c.linha).mid(c.posicao - 1, c.esperado.size()), c.esperado)
                << "line " << c.linha << " position " << c.posicao;
        }
    }

    QTemporaryDir pasta;
    int cliente = 0;
    int idConta = 0;
};

// The charge: 150,00 at 1 % a month is 1,50 a month, 0,05 a day. Every layout below
// lists its fields at the positions of the bank's own manual.
QList<Caso> casos()
{
    const QByteArray dia13 = "0000000000005";   // 0,05 in 13 digits
    const QByteArray dia15 = "000000000000005"; // and in 15
    QList<Caso> c;

    // Itaú CNAB 400 (Itaú "Cobrança CNAB 400"): nosso número 63-70, carteira 84-86,
    // movement 109-110, interest of one day 161-173.
    c << Caso{"341 CNAB 400", QStringLiteral("400"),
              {QStringLiteral("ST_BANCO_CB='341'"), QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"),
               QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CODIGOACENTE_CB='12345-6'"),
               QStringLiteral("ST_CARTEIRA_CB='109'"), QStringLiteral("ST_CAMPOEXTRA_CB='0'")},
              QStringLiteral("109/12345678-9"),
              {{1, 63, "12345678"}, {1, 84, "109"}, {1, 109, "01"}, {1, 161, dia13}}};

    // BB CNAB 240, segment P: nosso número left-aligned in 38-57 with blanks after it;
    // interest code "1" (amount per day) at 118, its date 119-126, amount 127-141.
    c << Caso{"001 CNAB 240, agreement of 7", QStringLiteral("240"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'")},
              QStringLiteral("12345670000000041"),
              {{2, 14, "P"}, {2, 16, "01"}, {2, 38, "12345670000000041   "}, {2, 118, "1"}, {2, 119, "11042024"},
               {2, 127, dia15}}};
    c << Caso{"001 CNAB 240, agreement of 6", QStringLiteral("240"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='123456'")},
              QStringLiteral("12345600041-6"),
              {{2, 38, "123456000416        "}, {2, 118, "1"}, {2, 127, dia15}}};
    // A number stored without its digit gets the bank's digit.
    c << Caso{"001 CNAB 240, agreement of 4, number without digit", QStringLiteral("240"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234'")},
              QStringLiteral("12340000041"), {{2, 38, "123400000410        "}}};

    // BB CNAB 400, record "1" of the agreements of 4 and 6 positions: account 23-30,
    // its digit 31, agreement 32-37, nosso número 63-73, its digit 74, carteira
    // 107-108, interest of one day 161-173.
    c << Caso{"001 CNAB 400, agreement of 6", QStringLiteral("400"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='123456'")},
              QStringLiteral("12345600041-6"),
              {{1, 1, "1"}, {1, 18, "01234"}, {1, 23, "00012345"}, {1, 31, "6"}, {1, 32, "123456"},
               {1, 63, "12345600041"}, {1, 74, "6"}, {1, 107, "18"}, {1, 109, "01"}, {1, 161, dia13}}};
    c << Caso{"001 CNAB 400, agreement of 4", QStringLiteral("400"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234'")},
              QStringLiteral("12340000041-0"),
              {{1, 1, "1"}, {1, 23, "00012345"}, {1, 31, "6"}, {1, 32, "001234"}, {1, 63, "12340000041"},
               {1, 74, "0"}, {1, 161, dia13}}};
    // Record "7" of the agreements of 7 positions: agreement 32-38, number 64-80.
    c << Caso{"001 CNAB 400, agreement of 7", QStringLiteral("400"),
              {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'")},
              QStringLiteral("12345670000000041"),
              {{1, 1, "7"}, {1, 23, "00012345"}, {1, 31, "6"}, {1, 32, "1234567"}, {1, 64, "12345670000000041"},
               {1, 107, "18"}, {1, 161, dia13}}};

    // CAIXA SIGCB CNAB 240: header code 59-64; segment P: code 24-29, zeros 30-40,
    // modality and nosso número 41-57, interest code 118 and amount per day 127-141.
    const QStringList sigcb = {QStringLiteral("ST_BANCO_CB='104'"), QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"),
                               QStringLiteral("ST_CONTA_CB='1234567-8'"), QStringLiteral("ST_CODIGOACENTE_CB='123456'"),
                               QStringLiteral("ST_CAMPOEXTRA_CB='SIGCB'"), QStringLiteral("ST_CARTEIRA_CB='RG'"),
                               QStringLiteral("NM_EMISSAO_CB='2'")};
    c << Caso{"104 SIGCB CNAB 240", QStringLiteral("240"), sigcb, QStringLiteral("14000000000000041-3"),
              {{0, 53, "012345"}, {0, 59, "123456"}, {1, 34, "123456"}, {2, 24, "123456"}, {2, 30, "00000000000"},
               {2, 41, "14000000000000041"}, {2, 118, "1"}, {2, 127, dia15}}};
    // An old 10-digit number of the account: the modality of carteira RG and 15 digits.
    c << Caso{"104 SIGCB CNAB 240, old number", QStringLiteral("240"), sigcb, QStringLiteral("0000000041"),
              {{2, 41, "14000000000000041"}}};
    // CAIXA SIGCB CNAB 400: code 22-27, issue 28, delivery 29, modality and nosso
    // número 57-73, carteira "01" 107-108, movement 109-110, interest of one day 161-173.
    c << Caso{"104 SIGCB CNAB 400", QStringLiteral("400"), sigcb, QStringLiteral("14000000000000041-3"),
              {{0, 27, "1234"}, {0, 31, "123456"}, {1, 18, "1234"}, {1, 22, "123456"}, {1, 28, "2"}, {1, 29, "0"},
               {1, 57, "14000000000000041"}, {1, 107, "01"}, {1, 109, "01"}, {1, 161, dia13}}};

    // Santander CNAB 400, carteira 101: the 7 digits and the digit the slip prints
    // ("000000000041 8") at 63-70, carteira code 108, interest of one day 161-173.
    const QStringList santander = {QStringLiteral("ST_BANCO_CB='033'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
                                   QStringLiteral("ST_CONTA_CB='13001234-5'"),
                                   QStringLiteral("ST_CODIGOACENTE_CB='1234567'"), QStringLiteral("ST_CARTEIRA_CB='101'"),
                                   QStringLiteral("ST_CAMPOEXTRA_CB='00'"), QStringLiteral("NM_EMISSAO_CB='2'")};
    c << Caso{"033 carteira 101", QStringLiteral("400"), santander, QStringLiteral("000000000041 8"),
              {{1, 63, "00000418"}, {1, 108, "5"}, {1, 109, "01"}, {1, 161, dia13}}};
    // A slip printed before with the agency in front of the number: the same title.
    c << Caso{"033 carteira 101, agency in front", QStringLiteral("400"), santander, QStringLiteral("123000000041 5"),
              {{1, 63, "00000418"}}};

    // Sicoob CNAB 400: account 23-30, its digit 31, zeros 32-37, nosso número (due
    // year, sequence, digit) 63-74, carteira "01" 107-108, monthly interest and fine
    // rates 161-166 and 167-172 (two digits, four decimals).
    const QStringList sicoob = {QStringLiteral("ST_BANCO_CB='756'"), QStringLiteral("ST_AGENCIABANCO_CB='3069-1'"),
                                QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567-8'"),
                                QStringLiteral("ST_CARTEIRA_CB='1'"), QStringLiteral("ST_CAMPOEXTRA_CB='01'")};
    c << Caso{"756 CNAB 400", QStringLiteral("400"), sicoob, QStringLiteral("2400041"),
              {{1, 1, "1"}, {1, 18, "3069"}, {1, 23, "00012345"}, {1, 31, "6"}, {1, 32, "000000"},
               {1, 63, "000024000414"}, {1, 107, "01"}, {1, 109, "01"}, {1, 161, "010000"}, {1, 167, "020000"}}};
    // Agency 3333 numbers by the beneficiary's sequence, padded to 7 digits.
    QStringList sicoob3333 = sicoob;
    sicoob3333[1] = QStringLiteral("ST_AGENCIABANCO_CB='3333-1'");
    sicoob3333[3] = QStringLiteral("ST_CODIGOACENTE_CB='123456-7'");
    c << Caso{"756 CNAB 400, agency 3333", QStringLiteral("400"), sicoob3333, QStringLiteral("123"),
              {{1, 63, "000000001235"}}};
    return c;
}

} // namespace

TEST_F(RemessaCamposBancos, EachBankFieldWhereItsLayoutPutsIt)
{
    int n = 0;
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2"));
        preparar(c);
        const QByteArrayList linhas = gerar(c, QStringLiteral("r%1").arg(++n));
        ASSERT_FALSE(linhas.isEmpty());
        conferir(linhas, c.campos, c.cnab == QLatin1String("240") ? 240 : 400);
    }
}

// An account registered without an emission or a distribution, the register's
// default for a new account, tells each bank that the company issues and sends the
// slip the program numbered: Banco do Brasil and CAIXA in segment P at 61 (issue)
// and 62 (distribution), "2" the beneficiary; CAIXA SIGCB 400 at 28 (issue, "2"
// the beneficiary) and 29 (delivery, "0" the beneficiary posts it); Sicoob 400 at
// 106 (issue) and 173 (distribution), "2" the beneficiary.
TEST_F(RemessaCamposBancos, ANewAccountTellsTheBankTheCompanyIssuesTheSlip)
{
    const QStringList sigcb = {QStringLiteral("ST_BANCO_CB='104'"), QStringLiteral("ST_AGENCIABANCO_CB='1234-5'"),
                               QStringLiteral("ST_CONTA_CB='1234567-8'"), QStringLiteral("ST_CODIGOACENTE_CB='123456'"),
                               QStringLiteral("ST_CAMPOEXTRA_CB='SIGCB'"), QStringLiteral("ST_CARTEIRA_CB='RG'")};
    const QStringList sicoob = {QStringLiteral("ST_BANCO_CB='756'"), QStringLiteral("ST_AGENCIABANCO_CB='3069-1'"),
                                QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CODIGOACENTE_CB='1234567-8'"),
                                QStringLiteral("ST_CARTEIRA_CB='1'"), QStringLiteral("ST_CAMPOEXTRA_CB='01'")};
    const QList<Caso> casos{
        {"001 CNAB 240", QStringLiteral("240"),
         {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_AGENCIABANCO_CB='0123-4'"),
          QStringLiteral("ST_CONTA_CB='12345-6'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'"),
          QStringLiteral("ST_CARTEIRA_CB='18'")},
         QStringLiteral("12345670000000041"),
         {{2, 14, "P"}, {2, 61, "22"}}},
        {"104 SIGCB CNAB 240", QStringLiteral("240"), sigcb, QStringLiteral("14000000000000041-3"),
         {{2, 14, "P"}, {2, 61, "22"}}},
        {"104 SIGCB CNAB 400", QStringLiteral("400"), sigcb, QStringLiteral("14000000000000041-3"),
         {{1, 28, "2"}, {1, 29, "0"}}},
        {"756 CNAB 400", QStringLiteral("400"), sicoob, QStringLiteral("2400041"), {{1, 106, "2"}, {1, 173, "2"}}},
    };
    usuario.setRight(3, true);
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2"));
        TContaBanco contas;
        TKxParams p = contas.novaContaGp(&usuario);
        for (const QString &ajuste : c.conta) {
            const QString coluna = ajuste.section(QLatin1Char('='), 0, 0);
            p.SetParam(coluna, col(c.conta, coluna));
        }
        p.SetParam(QStringLiteral("NM_CNAB_CB"), c.cnab);
        p.SetParam(QStringLiteral("ST_DESCRICAO_CB"), QStringLiteral("Nova"));
        p.SetParam(QStringLiteral("DT_SALDOINICIAL_CB"), QStringLiteral("01/03/2024"));
        p.SetParam(QStringLiteral("DT_ALTERACAO_SINCRO"), QStringLiteral("15/03/2024"));
        const QStringList r = contas.novaConta(p);
        idConta = Principal::valorDaLista(QStringLiteral("id_retorno"), r).toInt();
        ASSERT_GT(idConta, 0) << r.join(QLatin1Char('|')).toStdString();
        naConta(c);
        const QByteArrayList linhas = gerar(c, QStringLiteral("nova%1").arg(++n));
        ASSERT_FALSE(linhas.isEmpty());
        conferir(linhas, c.campos, c.cnab == QLatin1String("240") ? 240 : 400);
    }
}

TEST_F(RemessaCamposBancos, InterestIsOneDayWhateverTheProRataSetting)
{
    const Caso itau = casos().first();
    for (int proRata : {0, 1}) {
        SCOPED_TRACE(proRata);
        banco.exec(QStringLiteral("UPDATE EMPRESA SET FL_PRORATADIA_EMP=%1").arg(proRata));
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=2"));
        preparar(itau);
        const QByteArrayList linhas = gerar(itau, QStringLiteral("p%1").arg(proRata));
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas.at(1).mid(160, 13), "0000000000005");
    }
}

TEST_F(RemessaCamposBancos, SigcbNumberWithoutAModalityIsRefused)
{
    Caso c = casos().at(8); // 104 SIGCB CNAB 240, old number
    ASSERT_EQ(QByteArray(c.nome), "104 SIGCB CNAB 240, old number");
    c.conta.replace(5, QStringLiteral("ST_CARTEIRA_CB='XX'"));
    preparar(c);
    const TResultadoRemessa r = TGeracaoRemessa(opcoes(c, QStringLiteral("x")), &usuario).gerar();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("modalidade"))) << r.erro.toStdString();
    // Nothing was marked as sent.
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")), QStringLiteral("1"));
}

// A charge the bank registered (remittance 5 sent it) is cancelled from the list: the
// next remittance carries it as a write-off ("02"); undoing the cancellation before
// that remittance leaves it registered and sends nothing.
TEST_F(RemessaCamposBancos, CancelledRegisteredChargeGoesOutAsAWriteOff)
{
    const Caso itau = casos().first();
    struct Banco
    {
        Caso caso;
        int linha;       // the detail (400) or segment P (240)
        int movimento;   // position of the movement code
    };
    const QList<Banco> bancos = {{casos().at(0), 1, 109}, {casos().at(1), 2, 16}, {casos().at(4), 1, 109},
                                 {casos().at(7), 2, 16},  {casos().at(9), 1, 109}, {casos().at(10), 1, 109},
                                 {casos().at(12), 1, 109}};
    int n = 0;
    for (const Banco &b : bancos) {
        SCOPED_TRACE(b.caso.nome);
        banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=0"));
        const int id = preparar(b.caso, {QStringLiteral("FL_REMESSASTATUS_RECB=2"), QStringLiteral("NM_REMESSA_RECB=5")});
        _TDado d;
        d.idRecebimento = id;
        d.status = 0;
        d.statusRemessa = 2;
        OperacoesCobrancas ops(&usuario, &ConexaoDados::compartilhada(), 1);
        EXPECT_EQ(ops.cancelar({d}).feitas, 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || NM_REMESSA_RECB "
                                       "FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
                  QStringLiteral("2/7/5")); // its entry not answered yet
        const QByteArrayList linhas = gerar(b.caso, QStringLiteral("b%1").arg(++n));
        ASSERT_GT(linhas.size(), b.linha);
        EXPECT_EQ(linhas.at(b.linha).mid(b.movimento - 1, 2), "02");
    }

    // Undone before the next remittance: registered, nothing waits.
    banco.exec(QStringLiteral("UPDATE RECEBIMENTO SET FL_REMESSASTATUS_RECB=0"));
    const int id = preparar(itau, {QStringLiteral("FL_REMESSASTATUS_RECB=3"), QStringLiteral("NM_REMESSA_RECB=5")});
    _TDado d;
    d.idRecebimento = id;
    OperacoesCobrancas ops(&usuario, &ConexaoDados::compartilhada(), 1);
    ASSERT_EQ(ops.cancelar({d}).feitas, 1);
    d.status = 2;
    ASSERT_EQ(ops.desfazerCancelamento({d}).feitas, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO "
                                   "WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("0/3"));
    // A cancelled charge the bank never had is not marked.
    const int novo = preparar(itau, {QStringLiteral("FL_REMESSASTATUS_RECB=0")});
    d.idRecebimento = novo;
    d.status = 0;
    ASSERT_EQ(ops.cancelar({d}).feitas, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                        .arg(novo)),
              QStringLiteral("0"));
}

// A registered charge settled by hand waits to go out as a write-off; reversing the
// settlement before that remittance keeps it registered and it is never sent again as
// an entry. Once the write-off went out the bank no longer holds it: the charge is
// open with no registration, for a new entry. One never sent keeps waiting for its entry.
TEST_F(RemessaCamposBancos, ReversedSettlementIsNotSentTwice)
{
    const Caso itau = casos().first();
    struct Estado
    {
        const char *nome;
        QStringList colunas;
        QString depois;   // FL_STATUS_RECB/FL_REMESSASTATUS_RECB after the reversal
    };
    const QList<Estado> estados = {
        {"registered, write-off waiting", {QStringLiteral("FL_REMESSASTATUS_RECB=6"), QStringLiteral("NM_REMESSA_RECB=5")},
         QStringLiteral("0/3")},
        // unanswered, the bank may still hold the slip
        {"write-off already sent", {QStringLiteral("FL_REMESSASTATUS_RECB=4"), QStringLiteral("NM_REMESSA_RECB=6")},
         QStringLiteral("0/4")},
        {"settled by the bank", {QStringLiteral("FL_REMESSASTATUS_RECB=8"), QStringLiteral("NM_REMESSA_RECB=6")},
         QStringLiteral("0/0")},
        {"never sent, entry waiting", {QStringLiteral("FL_REMESSASTATUS_RECB=1"), QStringLiteral("NM_REMESSA_RECB=0")},
         QStringLiteral("0/1")},
    };
    for (const Estado &e : estados) {
        SCOPED_TRACE(e.nome);
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const int id = preparar(itau, e.colunas + QStringList{QStringLiteral("FL_STATUS_RECB=1"),
                                                              QStringLiteral("DT_RECEBIMENTO_RECB='2024-03-10'")});
        _TDado d;
        d.idRecebimento = id;
        d.status = 1;
        d.dataCredito = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        d.valorEmitido = QStringLiteral("150,00");
        d.vencimento = QStringLiteral("10/04/2024");
        d.nossoNumero = itau.nossoNumero;
        d.statusRemessa = valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")).toInt();
        d.numeroRemessa = valor(QStringLiteral("SELECT NM_REMESSA_RECB FROM RECEBIMENTO"));
        // the settlement as the list shows it
        d.valorPago = valor(QStringLiteral("SELECT VL_TOTAL_RECB FROM RECEBIMENTO"));
        d.idConta = valor(QStringLiteral("SELECT ID_CONTA_CB FROM RECEBIMENTO"));
        OperacoesCobrancas ops(&usuario, &ConexaoDados::compartilhada(), 1);
        ASSERT_EQ(ops.estornar({d}).feitas, 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB FROM RECEBIMENTO")),
                  e.depois);
    }
}

namespace {

// A slip the bank numbers (emission "1", or a carteira of the bank's numbering) at
// the positions of the bank's own layout: where the remittance's detail (400) or
// segment P (240) carries the nosso número, the zeros its entry carries there, the
// bank's number as its confirmation gives it back and as the write-off must carry it.
struct NumeradoPeloBanco
{
    const char *nome;
    Caso caso;
    int linhaEntrada;    // the detail of the first charge: 1 (400) or 2 (240)
    int passo;           // lines per charge
    int movimento;       // position of the movement code
    int posicao;         // position of the nosso número
    QByteArray naEntrada;
    QByteArray naBaixa;
    // The bank's return confirming the entry of charge `id` under its number.
    std::function<QList<QByteArray>(const QByteArray &id)> confirmacao;
    // More of every detail that must not change with the number: (position, text).
    QList<QPair<int, QByteArray>> tambem = {};
};

QList<QByteArray> retorno400(const QByteArray &banco, const LinhaFixa &detalhe)
{
    return {LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, banco).em(95, "160324"), detalhe,
            LinhaFixa(400).em(1, "9")};
}

// Dated the day the bank took the entry; no credit date, no amount paid.
LinhaFixa confirmacao400(const QByteArray &tipo, const QByteArray &id)
{
    LinhaFixa l(400);
    l.em(1, tipo).em(109, "02").em(111, "160324").em(117, id).valor(153, 13, 15000).valor(254, 13, 0);
    return l;
}

QList<NumeradoPeloBanco> numeradosPeloBanco()
{
    QList<NumeradoPeloBanco> n;
    // Santander CNAB 400 (layout H7800, "Identificação do boleto no banco" 063-070,
    // Nota 3: zeros let the bank give the number; Nota 31: an instruction with
    // "Número do boleto igual a zero" (50) or for a slip not found (51) is refused).
    // 123 and its digit 6 (modulo 11, weights 2-9 from the right: 3×2+2×3+1×4=16).
    QStringList santander = casos().at(10).conta;
    santander.replace(santander.indexOf(QStringLiteral("NM_EMISSAO_CB='2'")), QStringLiteral("NM_EMISSAO_CB='1'"));
    n << NumeradoPeloBanco{"033 carteira 101, CNAB 400",
                           Caso{"033", QStringLiteral("400"), santander, QString(), {}},
                           1, 1, 109, 63, "00000000", "00001236",
                           [](const QByteArray &id) {
                               return retorno400("033", confirmacao400("1", id)
                                                            .em(63, "00001236").em(127, "00001236").em(135, "00")
                                                            .valor(176, 13, 0).em(296, "000000"));
                           }};
    // Banco do Brasil, carteira 11 variation 019 with an agreement of 7 digits:
    // record "7", the agreement at 32-38, the 17-digit number (agreement and
    // sequence) at 64-80; the bank's return gives it back there.
    const QStringList bb = {QStringLiteral("ST_BANCO_CB='001'"), QStringLiteral("ST_CAMPOEXTRA_CB='1234567'"),
                            QStringLiteral("ST_CARTEIRA_CB='11-019'"), QStringLiteral("NM_EMISSAO_CB='1'")};
    n << NumeradoPeloBanco{"001 carteira 11-019, CNAB 400", Caso{"001", QStringLiteral("400"), bb, QString(), {}},
                           1, 1, 109, 64, "00000000000000000", "12345670000000123",
                           [](const QByteArray &id) {
                               return retorno400("001", confirmacao400("7", id)
                                                            .em(64, "12345670000000123").em(176, "000000")
                                                            .valor(182, 7, 0));
                           },
                           {{32, "1234567"}}};
    // The same at 240 columns: segment P 38-57, the number left-aligned; the bank's
    // segment T gives it back at 38-57, its U segment no dates.
    n << NumeradoPeloBanco{"001 carteira 11-019, CNAB 240", Caso{"001", QStringLiteral("240"), bb, QString(), {}},
                           2, 2, 16, 38, "00000000000000000   ", "12345670000000123   ",
                           [](const QByteArray &id) {
                               return QList<QByteArray>{
                                   LinhaFixa(240).em(1, "00100000").em(143, "2"),
                                   LinhaFixa(240).em(1, "00100011"),
                                   LinhaFixa(240).em(1, "00100013").em(14, "T").em(16, "02")
                                       .em(38, "12345670000000123").em(106, id).valor(82, 15, 15000)
                                       .valor(199, 15, 0),
                                   LinhaFixa(240).em(1, "00100013").em(14, "U").em(16, "02").valor(78, 15, 0)
                                       .em(138, "0000000000000000"),
                                   LinhaFixa(240).em(1, "00100015"), LinhaFixa(240).em(1, "00199999")};
                           }};
    // Itaú CNAB 400, carteiras 112 and 212: nosso número 63-70; the bank's return
    // gives carteira and number at 83-93.
    for (const char *carteira : {"112", "212"}) {
        QStringList itau = casos().at(0).conta;
        itau.replace(itau.indexOf(QStringLiteral("ST_CARTEIRA_CB='109'")),
                     QStringLiteral("ST_CARTEIRA_CB='%1'").arg(QLatin1String(carteira)));
        const QByteArray c(carteira);
        n << NumeradoPeloBanco{carteira == QByteArray("112") ? "341 carteira 112" : "341 carteira 212",
                               Caso{"341", QStringLiteral("400"), itau, QString(), {}},
                               1, 1, 109, 63, "00000000", "12345678",
                               [c](const QByteArray &id) {
                                   return retorno400("341", confirmacao400("1", id)
                                                                .em(63, "12345678").em(83, c + "123456785")
                                                                .valor(176, 13, 0).em(296, "000000"));
                               }};
    }
    return n;
}

} // namespace

// A slip the bank numbers goes in with the zeros its layout asks for; the bank's
// confirmation, read through the return, leaves its number on the charge; the
// charge is cancelled here, and the next remittance's write-off names the slip by
// that number, while a new slip's entry in the same file still carries the zeros.
TEST_F(RemessaCamposBancos, WriteOffOfABankNumberedSlipCarriesTheBanksNumber)
{
    int n = 0;
    for (const NumeradoPeloBanco &b : numeradosPeloBanco()) {
        SCOPED_TRACE(b.nome);
        ++n;
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const int id = preparar(b.caso);
        const int largura = b.caso.cnab == QLatin1String("240") ? 240 : 400;

        QByteArrayList linhas = gerar(b.caso, QStringLiteral("e%1").arg(n));
        ASSERT_GT(linhas.size(), b.linhaEntrada);
        conferir(linhas, {{b.linhaEntrada, b.movimento, "01"}, {b.linhaEntrada, b.posicao, b.naEntrada}}, largura);

        const QList<TLinhaRetorno> lidas =
            lerRetorno(QStringLiteral("conf%1.ret").arg(n), b.confirmacao(QByteArray::number(id)));
        ASSERT_EQ(lidas.size(), 1);
        EXPECT_EQ(lidas.first().mensagem, QStringLiteral("Sucesso"));
        EXPECT_FALSE(valor(QStringLiteral("SELECT ST_DOCUMENTOEX_RECB FROM RECEBIMENTO")).trimmed().isEmpty());

        _TDado d;
        d.idRecebimento = id;
        d.status = 0;
        d.statusRemessa = 3;
        OperacoesCobrancas ops(&usuario, &ConexaoDados::compartilhada(), 1);
        ASSERT_EQ(ops.cancelar({d}).feitas, 1);
        const int nova = naConta(b.caso);

        linhas = gerar(b.caso, QStringLiteral("b%1").arg(n));
        const int baixa = b.linhaEntrada;
        const int entrada = b.linhaEntrada + b.passo;
        ASSERT_GT(linhas.size(), entrada);
        QList<Campo> campos = {{baixa, b.movimento, "02"}, {baixa, b.posicao, b.naBaixa},
                               {entrada, b.movimento, "01"}, {entrada, b.posicao, b.naEntrada}};
        for (const auto &[posicao, texto] : b.tambem)
            campos << Campo{baixa, posicao, texto} << Campo{entrada, posicao, texto};
        conferir(linhas, campos, largura);
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(id)),
                  QStringLiteral("4")); // write-off sent
        EXPECT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                            .arg(nova)),
                  QStringLiteral("2"));
    }
}

// Cancelled before the bank answered the entry, a slip the bank numbers has no
// number to be written off by: the write-off waits, unmarked, and the clerk is told;
// the confirmation read the next day gives the number, and the write-off goes then.
TEST_F(RemessaCamposBancos, WriteOffWaitsForTheBanksNumber)
{
    const NumeradoPeloBanco santander = numeradosPeloBanco().first();
    const int id = preparar(santander.caso);
    ASSERT_EQ(gerar(santander.caso, QStringLiteral("entrada")).size(), 3);
    const auto situacao = [&](int cobranca) {
        return valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(cobranca));
    };
    _TDado d;
    d.idRecebimento = id;
    d.status = 0;
    d.statusRemessa = 2;
    OperacoesCobrancas ops(&usuario, &ConexaoDados::compartilhada(), 1);
    ASSERT_EQ(ops.cancelar({d}).feitas, 1);
    ASSERT_EQ(situacao(id), QStringLiteral("7")); // write-off queued, entry unanswered

    // Alone, it builds nothing and says why.
    TResultadoRemessa r = TGeracaoRemessa(opcoes(santander.caso, QStringLiteral("so")), &usuario).gerar();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Baixa aguardando o número do banco"))) << r.erro.toStdString();
    EXPECT_EQ(situacao(id), QStringLiteral("7"));

    // With a new entry the file goes, without it.
    const int nova = naConta(santander.caso);
    r = TGeracaoRemessa(opcoes(santander.caso, QStringLiteral("com")), &usuario).gerar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.baixasAguardando, QStringList{QString::number(id)});
    const QDir com(pasta.path() + QStringLiteral("/com"));
    QFile arquivo(com.filePath(com.entryList(QDir::Files).value(0)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArrayList linhas = arquivo.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 4); // header, the new entry, trailer and the last line break
    EXPECT_EQ(linhas.at(1).mid(108, 2), "01");
    EXPECT_EQ(linhas.at(1).mid(110, 10).trimmed(), QByteArray::number(nova));
    EXPECT_EQ(situacao(id), QStringLiteral("7"));
    EXPECT_EQ(situacao(nova), QStringLiteral("2"));

    // The next day the bank's confirmation comes.
    Clock::fix(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    const QList<TLinhaRetorno> lidas = lerRetorno(QStringLiteral("conf.ret"), santander.confirmacao(QByteArray::number(id)));
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_EQ(lidas.first().mensagem, QStringLiteral("Baixa aguardando a próxima remessa: status mantido."));
    EXPECT_EQ(situacao(id), QStringLiteral("6"));

    const QByteArrayList baixa = gerar(santander.caso, QStringLiteral("depois"));
    conferir(baixa, {{1, 109, "02"}, {1, 63, santander.naBaixa}}, 400);
    EXPECT_EQ(situacao(id), QStringLiteral("4"));
}

// The window listed a write-off as waiting for the bank's number; the confirmation
// read before the build gives it, so the file carries it: the totals the document
// gets count it with the new entry, not only what the window listed.
TEST_F(RemessaCamposBancos, TotalsCountTheWriteOffTheConfirmationFreedBeforeTheBuild)
{
    const NumeradoPeloBanco santander = numeradosPeloBanco().first();
    const int id = preparar(santander.caso, {QStringLiteral("FL_STATUS_RECB=2"), QStringLiteral("FL_REMESSASTATUS_RECB=7"),
                                             QStringLiteral("NM_REMESSA_RECB=5")});
    naConta(santander.caso);
    // as the window listed them: the write-off waits, only the entry's amount counts
    TOpcoesRemessa o = opcoes(santander.caso, QStringLiteral("total"));
    ASSERT_EQ(o.valoresListados, QStringList{QStringLiteral("150,00")});

    lerRetorno(QStringLiteral("conf-total.ret"), santander.confirmacao(QByteArray::number(id)));
    ASSERT_EQ(valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1").arg(id)),
              QStringLiteral("6"));

    // the file as the bank reads it
    const TResultadoRemessa r = TGeracaoRemessa(o, &usuario).gerar();
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.cobrancas, 2);
    const QDir dir(o.diretorio);
    ASSERT_EQ(dir.entryList(QDir::Files).size(), 1);
    QFile arquivo(dir.filePath(dir.entryList(QDir::Files).first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QByteArrayList linhas = arquivo.readAll().split('\n');
    linhas.removeLast();
    for (QByteArray &l : linhas)
        l.chop(1);
    // Santander's layout: the command at 109-110 and the amount at 127-139 of each
    // slip; the trailer's count of lines at 2-7, total at 8-20, sequence at 395-400
    ASSERT_EQ(linhas.size(), 4);
    for (const QByteArray &l : linhas)
        EXPECT_EQ(l.size(), 400);
    EXPECT_EQ(linhas.at(1).mid(108, 2) + '/' + linhas.at(1).mid(126, 13), "02/0000000015000");
    EXPECT_EQ(linhas.at(2).mid(108, 2) + '/' + linhas.at(2).mid(126, 13), "01/0000000015000");
    EXPECT_EQ(linhas.at(3).left(20), "90000040000000030000");
    EXPECT_EQ(linhas.at(3).mid(394, 6), "000004");
}

// A write-off the bank confirmed the entry of, but whose stored number names no slip
// (none kept, a return line that read it as the carteira alone, or a Banco do Brasil
// number cut short by an older reading), is not sent with a number the bank
// refuses: it waits, and the clerk is told the number cannot be used. The bank's
// confirmation read again stores its number whole, the standing kept, and the
// write-off goes in the next remittance carrying it.
TEST_F(RemessaCamposBancos, WriteOffWithNoUsableNumberWaitsUntilTheConfirmationIsReadAgain)
{
    const NumeradoPeloBanco itau = numeradosPeloBanco().at(3);
    NumeradoPeloBanco bb6 = numeradosPeloBanco().at(2); // CNAB 240
    bb6.caso.conta.replace(bb6.caso.conta.indexOf(QStringLiteral("ST_CAMPOEXTRA_CB='1234567'")),
                           QStringLiteral("ST_CAMPOEXTRA_CB='123456'"));
    // A 6-digit agreement's number: 11 digits and the check digit, at 38-49 of segment T.
    bb6.naBaixa = "12345600123";
    bb6.confirmacao = [](const QByteArray &id) {
        return QList<QByteArray>{
            LinhaFixa(240).em(1, "00100000").em(143, "2"), LinhaFixa(240).em(1, "00100011"),
            LinhaFixa(240).em(1, "00100013").em(14, "T").em(16, "02").em(38, "123456001237").em(106, id)
                .valor(82, 15, 15000).valor(199, 15, 0),
            LinhaFixa(240).em(1, "00100013").em(14, "U").em(16, "02").valor(78, 15, 0).em(138, "0000000000000000"),
            LinhaFixa(240).em(1, "00100015"), LinhaFixa(240).em(1, "00199999")};
    };
    const QList<std::pair<NumeradoPeloBanco, const char *>> casos = {
        {itau, ""}, {itau, "112/"}, {itau, "112/00000000"}, {bb6, "0001"}, {bb6, "0000000123"}};
    int n = 0;
    for (const auto &[b, guardado] : casos) {
        SCOPED_TRACE(std::string(b.nome) + " \"" + guardado + "\"");
        ++n;
        banco.exec(QStringLiteral("DELETE FROM RECEBIMENTO"));
        const int id = preparar(b.caso, {QStringLiteral("FL_STATUS_RECB=2"), QStringLiteral("FL_REMESSASTATUS_RECB=6"),
                                         QStringLiteral("NM_REMESSA_RECB=5"),
                                         QStringLiteral("ST_DOCUMENTOEX_RECB='%1'").arg(QLatin1String(guardado))});
            const auto situacao = [this] { return valor(QStringLiteral("SELECT FL_REMESSASTATUS_RECB FROM RECEBIMENTO")); };

        const TResultadoRemessa r = TGeracaoRemessa(opcoes(b.caso, QStringLiteral("z%1").arg(n)), &usuario).gerar();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.baixasAguardando, QStringList{QString::number(id)});
        EXPECT_EQ(r.numerosInuteis, QStringList{QString::number(id)});
        EXPECT_TRUE(r.erro.contains(QStringLiteral("não pode ser usado na baixa"))) << r.erro.toStdString();
        EXPECT_FALSE(r.erro.contains(QStringLiteral("primeira remessa depois desse retorno"))) << r.erro.toStdString();
        EXPECT_EQ(situacao(), QStringLiteral("6"));

        const QList<TLinhaRetorno> lidas =
            lerRetorno(QStringLiteral("outra%1.ret").arg(n), b.confirmacao(QByteArray::number(id)));
        ASSERT_EQ(lidas.size(), 1);
        EXPECT_EQ(lidas.first().mensagem, QStringLiteral("Baixa aguardando a próxima remessa: status mantido."));
        EXPECT_EQ(situacao(), QStringLiteral("6"));

        const QByteArrayList linhas = gerar(b.caso, QStringLiteral("y%1").arg(n));
        conferir(linhas, {{b.linhaEntrada, b.movimento, "02"}, {b.linhaEntrada, b.posicao, b.naBaixa}},
                 b.caso.cnab == QLatin1String("240") ? 240 : 400);
        EXPECT_EQ(situacao(), QStringLiteral("4"));
    }
}
