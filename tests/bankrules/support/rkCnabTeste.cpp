#include "rkCnabTeste.h"

#include "Win1252.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rkCnabTeste {

QByteArray cp1252(const char *utf8)
{
    return Win1252::fromUnicode(QString::fromUtf8(utf8));
}

QByteArray Linha(int tamanho, std::initializer_list<std::pair<int, QByteArray>> campos)
{
    QByteArray linha(tamanho, ' ');
    for (const auto &[posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha.left(tamanho);
}

void ConferirRegistro(const QByteArray &linha, int tamanho,
                      std::initializer_list<std::pair<int, QByteArray>> campos)
{
    EXPECT_EQ(linha.size(), tamanho) << linha.constData();
    int esperada = 1;
    for (const auto &[posicao, texto] : campos) {
        EXPECT_EQ(posicao, esperada) << "campo \"" << texto.constData() << "\"";
        EXPECT_EQ(linha.mid(posicao - 1, texto.size()), texto) << "posição " << posicao;
        esperada = posicao + int(texto.size());
    }
    EXPECT_EQ(esperada, tamanho + 1) << "os campos não cobrem o registro";
}

QByteArrayList OperacoesPublicadas(const char *classe)
{
    QByteArrayList nomes;
    if (const rkCobranca::ClasseBanco *c = rkCobranca::ProcurarClasse(classe))
        for (const auto &op : c->operacoes)
            nomes << op.nome;
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

void ConferirSemArquivos(const char *codigo, const char *nome, const char *redacao)
{
    const rkCobranca::Mensagens msg = {"classe %s ausente", "operação de %s ausente"};
    TrkCobranca cobranca;
    cobranca.Layout = lcCNAB400;
    TrkTitulo t;
    cobranca.Titulos.Adicionar(t);
    QByteArrayList linhas{"velha"};
    EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"GerarRemessa">(codigo, msg, cobranca, linhas); }),
              QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                  .arg(QLatin1String(codigo), QLatin1String(nome)));
    EXPECT_EQ(MensagemDe([&] { rkCobranca::Executar<"LerRetorno">(codigo, msg, cobranca, linhas); }),
              QStringLiteral("Processamento de arquivo %1 não está disponível para o banco %2 - %3")
                  .arg(QLatin1String(redacao), QLatin1String(codigo), QLatin1String(nome)));
    EXPECT_EQ(linhas, QByteArrayList{"velha"});
    EXPECT_EQ(cobranca.Titulos.Count(), 1);
    EXPECT_EQ(cobranca.Layout, lcCNAB400);
}

QByteArray CodigoBarras(const QByteArray &banco, const QByteArray &fator, const QByteArray &valor,
                        const QByteArray &campoLivre)
{
    const QByteArray semDigito = banco + "9" + fator + valor + campoLivre;
    int soma = 0;
    int peso = 2;
    for (qsizetype i = semDigito.size() - 1; i >= 0; --i) {
        soma += (semDigito[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int digito = 11 - soma % 11;
    if (digito == 0 || digito > 9)
        digito = 1;
    return semDigito.left(4) + QByteArray::number(digito) + semDigito.mid(4);
}

QByteArray ValorDe(const QByteArray &texto, const QByteArray &nome)
{
    for (const QByteArray &linha : texto.split('\n')) {
        const QByteArray l = linha.endsWith('\r') ? linha.chopped(1) : linha;
        if (l.startsWith(nome + "="))
            return l.mid(nome.size() + 1);
    }
    return "<ausente>";
}

void PreencherTitulo(TrkTitulo &t, const QByteArray &banco, int n)
{
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000195";
    t.Cedente.Nome = cp1252("Papelaria Açaí Ltda");
    t.Cedente.CodigoCedente = "1234567";
    t.Cedente.DigitoCodigoCedente = "8";
    t.Cedente.CodigoEmpresa = "54321";
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = "0123";
    t.Cedente.ContaBancaria.DigitoAgencia = "4";
    t.Cedente.ContaBancaria.NumeroConta = "45678";
    t.Cedente.ContaBancaria.DigitoConta = "9";
    t.Sacado.TipoInscricao = n == 1 ? tiPessoaFisica : tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = n == 1 ? "11144477735" : "98765432000110";
    t.Sacado.Nome = n == 1 ? cp1252("José Araújo") : cp1252("Mercearia Ávila & Filhos Comércio de Alimentos");
    t.Sacado.Endereco.Rua = cp1252("Rua das Flores");
    t.Sacado.Endereco.Numero = QByteArray::number(100 * n);
    t.Sacado.Endereco.Complemento = "SALA " + QByteArray::number(n);
    t.Sacado.Endereco.Bairro = "Centro";
    t.Sacado.Endereco.Cidade = cp1252("Jundiaí");
    t.Sacado.Endereco.Estado = "SP";
    t.Sacado.Endereco.CEP = "01310100";
    t.SeuNumero = "SEU" + QByteArray::number(n);
    t.NossoNumero = QByteArray::number(1000 + n);
    t.NumeroDocumento = "DOC-" + QByteArray::number(n);
    t.Carteira = "101";
    t.AceiteDocumento = n == 1 ? adSim : adNao;
    t.EspecieDocumento = n == 1 ? edDuplicataMercantil : edRecibo;
    t.DataProcessamento = QDate(2024, 3, 1);
    t.DataDocumento = QDate(2024, 3, 2);
    t.DataVencimento = QDate(2024, 4, 10 + n);
    t.DataDesconto = n == 1 ? QDate(2024, 4, 5) : QDate();
    t.ValorDocumento = Currency::fromCents(123456 * n);
    t.ValorMoraJuros = Currency::fromCents(41 * n);
    t.ValorDesconto = Currency::fromCents(500 * n);
    t.ValorIOF = Currency::fromCents(7 * n);
    t.ValorAbatimento = Currency::fromCents(100 * n);
    t.TipoOcorrencia = toRemessaRegistrar;
}

} // namespace rkCnabTeste
