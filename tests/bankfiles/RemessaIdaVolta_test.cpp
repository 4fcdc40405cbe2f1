// Round trip of every bank with a remittance writer: 50 titles numbered at the full
// width of the bank's fields go into a remittance, which must carry each number whole
// where the bank reads it; a return file written from the same titles in the bank's
// return layout then goes through the return dialog's reader, which must give back
// the nosso número, seu número, amounts and dates of each title.
#include "RetornoLeitura.h"

#include "rkCobranca.h"
#include "support/ArquivosRetorno.h"

#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const rkCobranca::Mensagens kMsg{"sem banco %s", "sem operação %s"};
constexpr int kTitulos = 50;
const QDate kVencimento(2026, 12, 10);
const QDate kLiquidacao(2026, 12, 14);
const QDate kCredito(2026, 12, 15);

QByteArray ddmmaa(const QDate &d) { return d.toString(QStringLiteral("ddMMyy")).toLatin1(); }
QByteArray ddmmaaaa(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")).toLatin1(); }
QByteArray n(const QByteArray &t, int w) { return t.rightJustified(w, '0'); }
qint64 centavos(int i) { return 100000 + 137 * i; } // 1.000,00 and up, one apart per title
constexpr qint64 kJuros = 150;                     // paid 1,50 above the amount

// A number of `largura` digits, unique per title, beginning with 9 so no digit is a filler.
QByteArray cheio(int largura, int i)
{
    return "9" + QByteArray::number(i).rightJustified(largura - 1, '0');
}

void titulo(TrkTitulo &t, const QByteArray &banco, int i)
{
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000195";
    t.Cedente.Nome = "EMPRESA TESTE";
    t.Cedente.CodigoCedente = "123456";
    t.Cedente.DigitoCodigoCedente = "7";
    t.Cedente.CodigoEmpresa = "54321";
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = "0123";
    t.Cedente.ContaBancaria.DigitoAgencia = "4";
    t.Cedente.ContaBancaria.NumeroConta = "45678";
    t.Cedente.ContaBancaria.DigitoConta = "9";
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "11144477735";
    t.Sacado.Nome = "CLIENTE";
    t.Sacado.Endereco.Rua = "RUA A";
    t.Sacado.Endereco.Cidade = "CURITIBA";
    t.Sacado.Endereco.Estado = "PR";
    t.Sacado.Endereco.CEP = "80000000";
    t.NumeroDocumento = QByteArray::number(i);
    t.DataProcessamento = QDate(2026, 12, 1);
    t.DataDocumento = QDate(2026, 12, 1);
    t.DataVencimento = kVencimento;
    t.ValorDocumento = Currency::fromCents(centavos(i));
}

struct Caso
{
    const char *nome;
    QByteArray banco;
    TLayoutCNAB layout;
    // Numbers the title at full width (carteira, agreement, nosso and seu número).
    std::function<void(TrkTitulo &, int)> numerar;
    // Where the remittance's detail (400) or segment P (240) carries the nosso número.
    int posicaoRemessa;
    std::function<QByteArray(const TrkTitulo &)> nossoNaRemessa;
    // The return's detail (400) or segment T (240) of the title, before the common fields.
    std::function<LinhaFixa(const TrkTitulo &)> detalheRetorno;
    // The nosso número the reader gives back.
    std::function<QString(const TrkTitulo &)> nossoLido;
    // A reader that takes no seu número gives the nosso número for it.
    bool seuLido = true;
};

QString texto(const QByteArray &b) { return QString::fromLatin1(b); }

QByteArray digito(const TrkTitulo &t) { return t.DigitoNossoNumero(); }

LinhaFixa detalhe400(const QByteArray &tipo = "1")
{
    LinhaFixa l(400);
    l.em(1, tipo).em(2, "02").em(4, "12345678000195");
    return l;
}

LinhaFixa segmentoT(const QByteArray &banco)
{
    LinhaFixa l(240);
    l.em(1, banco).em(4, "0001").em(8, "3").em(14, "T").em(16, "06");
    return l;
}

QList<Caso> casos()
{
    const auto seu10 = [](TrkTitulo &t, int i) { t.SeuNumero = cheio(10, i); };
    QList<Caso> c;
    // 001, numbered by the slip's printing: the agreement and a sequence of the width
    // the agreement leaves.
    const auto numerarBB = [](const QByteArray &convenio, int largura) {
        return [convenio, largura](TrkTitulo &t, int i) {
            t.convenio = convenio;
            t.Carteira = "18";
            t.SeuNumero = cheio(largura, i);
            QByteArray a, nn, cart, esp;
            rkCobranca::Executar<"FormatarBoleto">("001", kMsg, t, a, nn, cart, esp);
        };
    };
    // agreement of 7 digits: the 17-digit number in the bank's record "7" at 64-80
    const auto numerar001 = numerarBB("1234567", 10);
    c << Caso{"001 CNAB400", "001", lcCNAB400, numerar001, 64,
              [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return detalhe400("7").em(64, t.NossoNumero).em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    // 001 in 240 columns: segment T gives back at 38-57 the number segment P wrote
    // there, whole (the 17 digits of a 7-digit agreement), with the company's own
    // field echoed at 106-130.
    c << Caso{"001 CNAB240", "001", lcCNAB240, numerar001, 38,
              [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return segmentoT("001").em(38, t.NossoNumero).em(106, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    // 001 in 240 columns, agreement of 4 digits: 11 digits and the check digit at
    // 38-49; the reader gives the 11 digits, which begin the stored "CCCCNNNNNNN-D".
    c << Caso{"001 CNAB240 convenio 4", "001", lcCNAB240, numerarBB("1234", 7), 38, [](const TrkTitulo &t) { return t.NossoNumero + digito(t); },
              [](const TrkTitulo &t) {
                  return segmentoT("001").em(38, t.NossoNumero + digito(t)).em(106, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    // 033, Santander carteira 101: 7 digits and the digit at 63-70 of Santander's layout,
    // given back as the slip prints them (12 digits, a blank, the digit).
    c << Caso{"033 Santander", "033", lcCNAB400,
              [](TrkTitulo &t, int i) {
                  t.Carteira = "101";
                  t.NossoNumero = cheio(7, i);
                  t.SeuNumero = cheio(10, i);
              },
              63, [](const TrkTitulo &t) { return t.NossoNumero + digito(t); },
              [](const TrkTitulo &t) {
                  return detalhe400().em(63, t.NossoNumero + digito(t)).em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(n(t.NossoNumero, 12) + " " + digito(t)); }};
    // 104 SIGCB: modality 14 and 15 digits, 17 at 57-73 (400) and 41-57 (240).
    const auto numerar104 = [](TrkTitulo &t, int i) {
        t.Carteira = "RG";
        t.SeuNumero = cheio(10, i);
        t.NossoNumero = "14" + n(t.SeuNumero, 15);
    };
    c << Caso{"104 SIGCB CNAB400", "104", lcCNAB400, numerar104, 57,
              [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) { return detalhe400().em(57, t.NossoNumero).em(117, t.SeuNumero); },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    c << Caso{"104 SIGCB CNAB240", "104", lcCNAB240, numerar104, 41,
              [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return segmentoT("104").em(40, t.NossoNumero).em(106, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    // 151: "99", the 7 digits and the digit, sent as the bank gives them back.
    c << Caso{"151 CNAB240", "151", lcCNAB240,
              [](TrkTitulo &t, int i) {
                  t.Carteira = "CIDENT";
                  t.convenio = "01";
                  t.NossoNumero = cheio(7, i);
                  t.SeuNumero = cheio(13, i);
              },
              42, [](const TrkTitulo &t) { return "99" + n(t.NossoNumero, 7) + digito(t); },
              [](const TrkTitulo &t) {
                  return segmentoT("151").em(47, "99" + t.NossoNumero).em(56, digito(t)).em(106, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto("99" + t.NossoNumero + " " + digito(t)); }};
    // 275 and 356: the 13 digits of their slips at 63-75; 409: its 14 at 63-76.
    const auto real = [](int largura) {
        return [largura](TrkTitulo &t, int i) {
            t.Carteira = "1";
            t.convenio = "1234567";
            t.NossoNumero = cheio(largura, i);
            t.SeuNumero = cheio(10, i);
        };
    };
    c << Caso{"275", "275", lcCNAB400, real(13), 63, [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) { return detalhe400().em(47, t.NossoNumero).em(117, t.SeuNumero); },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }, false};
    c << Caso{"356", "356", lcCNAB400, real(13), 63, [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return detalhe400().em(48, n(t.NossoNumero, 15)).em(63, t.NossoNumero).em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(n(t.NossoNumero, 15)); }};
    c << Caso{"409", "409", lcCNAB400, real(14), 63, [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return detalhe400().em(63, t.NossoNumero).em(108, "1").em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto(t.NossoNumero); }};
    // 341: 8 digits at 63-70; the return gives carteira and number at 83-93.
    c << Caso{"341", "341", lcCNAB400,
              [](TrkTitulo &t, int i) {
                  t.Carteira = "109";
                  t.NossoNumero = cheio(8, i);
                  t.SeuNumero = cheio(10, i);
              },
              63, [](const TrkTitulo &t) { return t.NossoNumero; },
              [](const TrkTitulo &t) {
                  return detalhe400().em(83, "109" + t.NossoNumero).em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto("109/" + t.NossoNumero); }};
    // 756: due year, the 5-digit sequence and the digit, right-aligned in 63-74.
    c << Caso{"756", "756", lcCNAB400,
              [seu10](TrkTitulo &t, int i) {
                  t.Carteira = "1";
                  t.convenio = "01";
                  t.Cedente.CodigoCedente = "1234567";
                  t.NossoNumero = cheio(5, i);
                  seu10(t, i);
              },
              63, [](const TrkTitulo &t) { return n("26" + t.NossoNumero + digito(t), 12); },
              [](const TrkTitulo &t) {
                  return detalhe400().em(63, n("26" + t.NossoNumero + digito(t), 12)).em(117, t.SeuNumero);
              },
              [](const TrkTitulo &t) { return texto("26" + t.NossoNumero); }};
    return c;
}

TEST(RemessaIdaVolta, EveryBankWithAWriterGivesBackWhatItSent)
{
    QTemporaryDir pasta;
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nome);
        TrkCobranca remessa;
        remessa.Layout = caso.layout;
        remessa.NumeroArquivo = 7;
        remessa.DataArquivo = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
        for (int i = 1; i <= kTitulos; ++i) {
            TrkTitulo t;
            titulo(t, caso.banco, i);
            caso.numerar(t, i);
            remessa.Titulos.Adicionar(t);
        }
        QByteArrayList linhas;
        ASSERT_TRUE(rkCobranca::Executar<"GerarRemessa">(caso.banco, kMsg, remessa, linhas));

        // Each number whole where the bank reads it, and no two alike.
        const bool de240 = caso.layout == lcCNAB240;
        QSet<QByteArray> vistos;
        for (int i = 0; i < kTitulos; ++i) {
            const TrkTitulo &t = remessa.Titulos.Item(i);
            const QByteArray &linha = de240 ? linhas.at(2 + 2 * i) : linhas.at(1 + i);
            const QByteArray esperado = caso.nossoNaRemessa(t);
            EXPECT_EQ(linha.mid(caso.posicaoRemessa - 1, esperado.size()), esperado) << i;
            vistos.insert(esperado);
        }
        EXPECT_EQ(vistos.size(), kTitulos);

        // The bank's return of the same titles, each one settled.
        QList<QByteArray> retorno;
        if (de240) {
            retorno << LinhaFixa(240).em(1, caso.banco).em(4, "0000").em(8, "0").em(143, "2")
                    << LinhaFixa(240).em(1, caso.banco).em(4, "0001").em(8, "1");
        } else {
            retorno << LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, caso.banco).em(95, "011226");
        }
        const bool b151 = caso.banco == "151";
        for (int i = 0; i < kTitulos; ++i) {
            const TrkTitulo &t = remessa.Titulos.Item(i);
            LinhaFixa d = caso.detalheRetorno(t);
            const qint64 valor = centavos(i + 1);
            if (de240) {
                d.valor(b151 ? 80 : 82, 15, valor).valor(b151 ? 210 : 199, 15, 0);
                retorno << d;
                LinhaFixa u(240);
                u.em(1, caso.banco).em(4, "0001").em(8, "3").em(14, "U").em(16, "06")
                    .valor(b151 ? 80 : 78, 15, valor + kJuros)
                    .em(b151 ? 141 : 138, ddmmaaaa(kLiquidacao) + ddmmaaaa(kCredito));
                retorno << u;
            } else {
                // bank 104 numbers its payment 21; its 06 tells of a changed field
                d.em(109, caso.banco == "104" ? "21" : "06").valor(153, 13, valor).valor(254, 13, valor + kJuros).valor(176, 13, 0);
                if (caso.banco == "409")
                    d.em(293, kLiquidacao.toString(QStringLiteral("yyMMdd")).toLatin1()).em(111, ddmmaa(kCredito));
                else if (caso.banco == "001" || caso.banco == "756")
                    // Sicoob writes Banco do Brasil's record: the credit date at 176-181
                    d.em(111, ddmmaa(kLiquidacao)).em(176, ddmmaa(kCredito)).em(182, "0000000");
                else if (caso.banco == "104")
                    // Caixa's credit date at 294-299
                    d.em(111, ddmmaa(kLiquidacao)).em(294, ddmmaa(kCredito));
                else
                    d.em(111, ddmmaa(kLiquidacao)).em(296, ddmmaa(kCredito));
                retorno << d;
            }
        }
        if (de240)
            retorno << LinhaFixa(240).em(1, caso.banco).em(8, "5") << LinhaFixa(240).em(1, caso.banco).em(8, "9");
        else
            retorno << LinhaFixa(400).em(1, "9");

        const QString arquivo = gravarArquivo(pasta.path(), QStringLiteral("%1.ret").arg(caso.nome), retorno);
        QList<TLinhaRetorno> lidas;
        TLeitorRetorno(0, [](const QString &) { return QStringLiteral("0,00"); }).lerArquivoRetorno(arquivo, lidas);
        ASSERT_EQ(lidas.size(), kTitulos);
        for (int i = 0; i < kTitulos; ++i) {
            const TrkTitulo &t = remessa.Titulos.Item(i);
            const TLinhaRetorno &r = lidas.at(i);
            EXPECT_EQ(r.nossoNumero, caso.nossoLido(t)) << i;
            EXPECT_EQ(r.seuNumero, caso.seuLido ? texto(t.SeuNumero) : r.nossoNumero) << i;
            EXPECT_EQ(r.original, t.ValorDocumento) << i;
            EXPECT_EQ(r.valorPago, t.ValorDocumento + Currency::fromCents(kJuros)) << i;
            EXPECT_EQ(r.liquidacao, kLiquidacao) << i;
            EXPECT_EQ(r.credito, kCredito) << i;
            EXPECT_EQ(r.operacao, 1) << i;
        }
    }
}

} // namespace
