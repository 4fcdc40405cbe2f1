// Every bank class the program registers answers its name through the registry.
#include "support/rkCnabTeste.h"

#include <QMap>

#include <gtest/gtest.h>

using rkCnabTeste::cp1252;

TEST(Registry, EveryRegisteredBankAnswersItsName)
{
    const QMap<QByteArray, const char *> nomes = {
        {"001", "BANCO DO BRASIL"},     {"104", "Caixa Econ. Federal"}, {"756", "BANCOOB"},
        {"033", "Santander"},           {"341", "Banco Itaú S.A."},     {"275", "Banco Real ABN AMRO"},
        {"356", "Banco Real Santander"}, {"409", "UNIBANCO"},           {"021", "BANESTES"},
        {"070", "BRB"},                 {"041", "BANRISUL"},            {"027", "Banco Besc"},
        {"748", "SICREDI"},             {"151", "Nossa Caixa"},         {"035", "Banco BEC"},
        {"047", "Banco Banese"},        {"453", "Banco Rural"},         {"004", "Banco do Nordeste"},
        {"038", "BANESTADO"},           {"237", "BRADESCO"},            {"244", "Banco Cidade"},
        {"291", "BCN"},                 {"347", "SUDAMERIS"},           {"353", "Banco Santander"},
        {"389", "Banco Mercantil Brasil"}, {"399", "HSBC"},             {"422", "Banco Safra"},
        {"479", "ItauBank S/A"},        {"641", "BBV BANCO"},           {"741", "BRP"},
        {"745", "Citibank"},
        {"900", "BANCO DE TESTE"}, // the tests' own bank
    };
    int lidos = 0;
    const QByteArrayList registradas = rkCobranca::ClassesRegistradas();
    // The banks of this library: 001, 104, 756, 033, 341 and the seven without files.
    for (const char *codigo : {"001", "004", "033", "038", "104", "237", "244", "291", "341", "347", "353", "756"})
        EXPECT_TRUE(registradas.contains(QByteArray("TrkBanco") + codigo)) << codigo;
    // Banks 275, 356 and 409 with their CNAB 400 files, and 021, 070, 041, 027 and 748.
    for (const char *codigo : {"021", "027", "041", "070", "275", "356", "409", "748"})
        EXPECT_TRUE(registradas.contains(QByteArray("TrkBanco") + codigo)) << codigo;
    for (const QByteArray &classe : registradas) {
        ASSERT_TRUE(classe.startsWith("TrkBanco") && classe.size() == 11) << classe.constData();
        const QByteArray codigo = classe.mid(8);
        ASSERT_TRUE(nomes.contains(codigo)) << classe.constData();
        TrkBanco banco;
        banco.setCodigo(codigo);
        EXPECT_EQ(banco.Nome(), cp1252(nomes.value(codigo))) << classe.constData();
        ++lidos;
    }
    EXPECT_GE(lidos, 12);
}
