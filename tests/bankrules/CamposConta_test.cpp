// The table of what each bank's rules take of an account agrees with the rules
// themselves: every bank of the registry is in it, and the remittance layouts it
// lists are those the bank's writer writes, no more and no fewer.

#include "CamposConta.h"
#include "rkCobranca.h"
#include "support/rkCnabTeste.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const rkCobranca::Mensagens kMsg = {"classe %s ausente", "operação de %s ausente"};

// The writer of the bank in that layout, for one title: the lines, or none when it
// writes nothing or refuses the layout.
QByteArrayList escrever(const QByteArray &banco, TLayoutCNAB layout)
{
    TrkCobranca cobranca;
    cobranca.Layout = layout;
    cobranca.NumeroArquivo = 1;
    cobranca.DataArquivo = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    TrkTitulo t;
    rkCnabTeste::PreencherTitulo(t, banco, 1);
    t.SeuNumero = "1";
    t.NossoNumero = "1";
    t.Carteira = banco == "033" ? "101" : banco == "341" ? "109" : "1";
    cobranca.Titulos.Adicionar(t);
    QByteArrayList linhas;
    try {
        if (!rkCobranca::Executar<"GerarRemessa">(banco, kMsg, cobranca, linhas))
            return {};
    } catch (const rkCobranca::Erro &) {
        return {};
    }
    return linhas;
}

TEST(CamposConta, LayoutsAreThoseTheBanksWritersWrite)
{
    const char *const bancos[] = {"001", "004", "021", "027", "033", "035", "038", "041", "047", "070", "104",
                                  "151", "237", "244", "275", "291", "341", "347", "353", "356", "389", "399",
                                  "409", "422", "453", "479", "641", "741", "745", "748", "756"};
    for (const char *codigo : bancos) {
        const QString banco = QLatin1String(codigo);
        SCOPED_TRACE(codigo);
        EXPECT_TRUE(CamposConta::Conhecido(banco));
        const QStringList layouts = CamposConta::LayoutsDaRemessa(banco);
        EXPECT_EQ(CamposConta::RemessaEscrita(banco), !layouts.isEmpty());
        for (const auto &[layout, largura] : {std::pair{lcCNAB240, 240}, std::pair{lcCNAB400, 400}}) {
            const QString nome = QString::number(largura);
            // Itaú's writer writes CNAB 400 whatever it is asked: the table lists 400 only
            const QByteArrayList linhas = escrever(codigo, layout);
            const bool escrito = !linhas.isEmpty()
                                 && std::all_of(linhas.begin(), linhas.end(),
                                                [largura](const QByteArray &l) { return l.size() == largura; });
            EXPECT_EQ(escrito, layouts.contains(nome)) << largura;
            // what the table does not list is refused in words naming what to change
            EXPECT_EQ(CamposConta::LayoutRecusado(banco, nome).isEmpty(), layouts.isEmpty() || layouts.contains(nome));
        }
        if (!layouts.isEmpty()) {
            EXPECT_EQ(CamposConta::LayoutInicial(banco), layouts.first());
            EXPECT_TRUE(CamposConta::EmissaoPeloBancoRecusada(banco).isEmpty());
        } else {
            EXPECT_TRUE(CamposConta::EmissaoPeloBancoRecusada(banco).startsWith(
                QStringLiteral("O ReDararorara não escreve a remessa do banco %1").arg(banco)));
        }
    }
    EXPECT_EQ(CamposConta::LayoutRecusado(QStringLiteral("341"), QStringLiteral("240")),
              QStringLiteral("O ReDararorara escreve a remessa do banco 341 só em CNAB 400, e a conta está em CNAB 240: "
                             "mude o CNAB da conta (aba Remessa) para 400."));
}

// The forms the bar codes read: what the hint asks is taken, what the rules cannot
// number is refused naming the field.
TEST(CamposConta, FormsTheBarCodesRead)
{
    using CamposConta::Campo;
    const struct
    {
        const char *banco, *cedente, *extra, *carteira;
        std::optional<Campo> recusado;
    } casos[] = {
        {"104", "123456-7", "SIGCB", "RG", std::nullopt},
        {"104", "123456-7", "sigcb", "sr", std::nullopt},
        {"104", "123456", "0", "CR", std::nullopt},
        {"104", "12345678-9", "870", "CR", std::nullopt},
        {"104", "12345-6", "SIGCB", "RG", Campo::CodigoCedente},
        {"104", "1234567", "0", "RG", Campo::CodigoCedente},
        {"104", "12345A", "SIGCB", "RG", Campo::CodigoCedente},
        {"104", "123456-7", "SIGCB", "CR", Campo::Carteira},
        {"104", "123456-7", "1", "RG", Campo::CampoExtra},
        {"104", "12345678-9", "0", "CR", Campo::CampoExtra},
        {"422", "", "123456", "1", std::nullopt},
        {"422", "", "1", "1", Campo::CampoExtra},
        {"422", "", "12345A", "1", Campo::CampoExtra},
        {"453", "1-1", "123", "1", std::nullopt},
        {"453", "1-1", "0", "1", Campo::CampoExtra},
        {"453", "1-1", "000", "1", Campo::CampoExtra},
        {"001", "", "1234", "18", std::nullopt},
        {"001", "", "12345678901", "18", std::nullopt},
        {"001", "", "12345", "18", Campo::CampoExtra},
        {"756", "1-1", "02", "1", std::nullopt},
        {"756", "1-1", "2", "1", Campo::CampoExtra},
        {"027", "", "12345", "25", std::nullopt},
        {"027", "", "123456", "25", Campo::CampoExtra},
        // an empty field is the missing field's, not a form's
        {"422", "", "", "1", std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.cedente + " " + c.extra + " " + c.carteira);
        const CamposConta::Dados d{QLatin1String(c.banco), QLatin1String(c.cedente), QLatin1String(c.extra),
                                   QLatin1String(c.carteira), QString(), QString()};
        const auto recusa = CamposConta::FormaRecusada(d);
        ASSERT_EQ(recusa.has_value(), c.recusado.has_value()) << (recusa ? recusa->texto.toStdString() : "");
        if (recusa) {
            EXPECT_EQ(recusa->campo, *c.recusado);
            EXPECT_TRUE(recusa->texto.contains(QLatin1String(c.banco))) << recusa->texto.toStdString();
        }
    }
}

} // namespace
