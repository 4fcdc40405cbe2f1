// Every bank class the program registers answers its name through the registry.
#include "support/rkCnabTeste.h"

#include <QMap>

#include <gtest/gtest.h>

using rkCnabTeste::cp1252;

TEST(Registry, EveryRegisteredBankAnswersItsName)
{
    // Expected name for each code, written here in UTF-8 and compared after cp1252, so an accented
    // name such as the one for 341 must match the bank's Windows-1252 bytes exactly.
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
    // Read once and checked in both directions: each library bank must be in this list, and each
    // entry in it must be a known bank.
    const QByteArrayList registradas = rkCobranca::ClassesRegistradas();
    // Every bank of the library, 31 in all.
    const char *const bancos[] = {"001", "004", "021", "027", "033", "035", "038", "041", "047", "070", "104",
                                  "151", "237", "244", "275", "291", "341", "347", "353", "356", "389", "399",
                                  "409", "422", "453", "479", "641", "741", "745", "748", "756"};
    // Guards the hand-written list, since a code dropped from it or added to it changes the count.
    EXPECT_EQ(std::size(bancos), 31u);
    for (const char *codigo : bancos)
        EXPECT_TRUE(registradas.contains(QByteArray("TrkBanco") + codigo)) << codigo;
    for (const QByteArray &classe : registradas) {
        // "TrkBanco" is 8 bytes, so a bank class name is 11 with its three-character code; ASSERT
        // stops at the first name that breaks this, before mid(8) could read a wrong code.
        ASSERT_TRUE(classe.startsWith("TrkBanco") && classe.size() == 11) << classe.constData();
        const QByteArray codigo = classe.mid(8);
        ASSERT_TRUE(nomes.contains(codigo)) << classe.constData();
        // A fresh TrkBanco per class, so Nome is answered by the class found through the code
        // alone.
        TrkBanco banco;
        banco.setCodigo(codigo);
        EXPECT_EQ(banco.Nome(), cp1252(nomes.value(codigo))) << classe.constData();
        ++lidos;
    }
    // The 31 library banks plus bank 900.
    EXPECT_EQ(lidos, 32); // with the tests' own bank
}
