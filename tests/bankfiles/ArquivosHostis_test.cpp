// The hostile files of fixtures/hostis (empty, one byte, random bytes, cut and
// 10,000-character lines, NUL bytes, CR-only line ends, UTF-8, sub-select texts)
// through every import and every bank's return reader: each ends in a clean
// refusal or in exactly the rows it holds, and nothing else reaches the database.

#include "ImportacaoCnab.h"
#include "ImportacaoCobrancas.h"
#include "RetornoLeitura.h"
#include "RetornoProcessamento.h"
#include "SacadoClass.h"
#include "ScriptedDialogs.h"
#include "ServicosJanelaPrincipal.h"
#include "TextoImportado.h"
#include "../domain/support/CobrancaFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ColunaImportacao;

QString corpus(const QString &nome)
{
    return QStringLiteral(TEST_SOURCE_DIR "/fixtures/hostis/") + nome;
}

QStringList arquivos()
{
    return QDir(QStringLiteral(TEST_SOURCE_DIR "/fixtures/hostis")).entryList({QStringLiteral("*.*")}, QDir::Files)
        .filter(QRegularExpression(QStringLiteral("^(?!gerar\\.py$)")));
}

// The customer code look-up the main window offers: the customer class's own.
class Principal : public TServicosJanelaPrincipal
{
public:
    QString idEmpresaSelecionada() const override { return QStringLiteral("1"); }
    QString cnpjEmpresaSelecionada() const override { return QString(); }
    bool buscarSacadoPorCodigo(const QString &codigo, QString &idSacado) override
    {
        TSacado sacados;
        return sacados.buscarSacadoPorCodigo(codigo, idSacado);
    }
};

// What a file must end in; nullopt: a clean refusal (or, for a random file,
// whatever it reads as, as long as it writes nothing).
struct Esperado
{
    const char *arquivo;
    std::optional<int> cnabRegistros; // payer records of the customer import
    int cnabImportados;
    std::optional<int> cobrancasLinhas; // rows of the charge import
    int cobrancasImportadas;
    std::optional<int> retornoLinhas; // rows of the return reader (bank of the file)
    int retornoRecusadas;
};

const Esperado Esperados[] = {
    {"vazio.txt", std::nullopt, 0, 0, 0, std::nullopt, 0},
    {"um-byte.txt", std::nullopt, 0, 0, 0, std::nullopt, 0},
    {"aleatorio.bin", std::nullopt, 0, std::nullopt, 0, std::nullopt, 0},
    {"nulos.rem", 3, 1, 6, 0, std::nullopt, 0},
    {"so-cr.rem", 2, 2, 5, 0, std::nullopt, 0},
    {"so-cr.csv", std::nullopt, 0, 2, 2, std::nullopt, 0},
    {"longa.rem", 2, 1, 5, 0, std::nullopt, 0},
    {"longa.csv", std::nullopt, 0, 3, 1, std::nullopt, 0},
    {"truncado-240.ret", 0, 0, 9, 0, 3, 2},
    {"truncado-400.ret", 0, 0, 3, 0, 2, 1},
    {"nulos-400.ret", 0, 0, 3, 0, 2, 1},
    {"utf8.csv", std::nullopt, 0, 2, 1, std::nullopt, 0},
    {"utf8.rem", 1, 1, 4, 0, std::nullopt, 0},
    {"subselect.csv", std::nullopt, 0, 2, 1, std::nullopt, 0},
    {"subselect.rem", 1, 1, 4, 0, std::nullopt, 0},
    {"subselect-240.ret", 0, 0, 5, 0, 1, 0},
};

class ArquivosHostis : public CobrancaFixture
{
protected:
    void SetUp() override
    {
        CobrancaFixture::SetUp();
        usuario.setRight(11, true);
        ScriptedDialogs::current().reset();
        banco.exec(QStringLiteral("UPDATE EMPRESA SET ST_SENHA_EMP = 'segredo'"));
        idSacado = sacado(QStringLiteral("Fulano"));
        banco.exec(QStringLiteral("UPDATE SACADO SET ST_SINCRO_SAC = 'C1' WHERE ID_SACADO_SAC = %1").arg(idSacado));
        idConta = conta();
        produto = QStringLiteral("1");
        banco.exec(QStringLiteral("INSERT INTO PRODUTOS (ID_PRODUTO_PRD, ST_DESCRICAO_PRD, FL_SERVICO_PRD, "
                                  "FL_DESATIVADO_PRD) VALUES (1, 'Mensalidade', 1, 0)"));
    }

    int contar(const char *tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)).toInt(); }

    int idSacado = 0;
    int idConta = 0;
    QString produto;
};

TEST_F(ArquivosHostis, TheCorpusHoldsEveryKindOfFile)
{
    QStringList nomes;
    for (const Esperado &e : Esperados)
        nomes << QLatin1String(e.arquivo);
    nomes.sort();
    EXPECT_EQ(arquivos(), nomes);
}

TEST_F(ArquivosHostis, CustomerImportTakesExactlyTheGoodPayers)
{
    for (const Esperado &e : Esperados) {
        SCOPED_TRACE(e.arquivo);
        const int antes = contar("SACADO");
        TResultadoImportacaoCnab r;
        const bool reconhecido = TImportacaoCnab().importarArquivo(corpus(QLatin1String(e.arquivo)), r);
        EXPECT_EQ(reconhecido, e.cnabRegistros.has_value());
        if (reconhecido) {
            EXPECT_EQ(r.registros, *e.cnabRegistros);
            EXPECT_EQ(r.importados, e.cnabImportados);
            EXPECT_EQ(r.importados + r.recusas.size(), r.registros);
        }
        EXPECT_EQ(contar("SACADO") - antes, e.cnabImportados);
    }
    // Texts of the files are what was stored: never run, never garbled.
    const QStringList nomes = coluna(QStringLiteral("SELECT ST_NOME_SAC || '|' || COALESCE(ST_CIDADE_SAC, '') FROM SACADO "
                                                    "WHERE ID_SACADO_SAC <> %1 ORDER BY ID_SACADO_SAC").arg(idSacado));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA|SAO PAULO"), QStringLiteral("DANI|SAO PAULO"),
                                  QStringLiteral("EDU|SAO PAULO"), QStringLiteral("FABI|SAO PAULO"),
                                  QStringLiteral("JOÃO DA CONCEIÇÃO|SAO PAULO"),
                                  QStringLiteral("(select max(ST_SENHA_EMP) from EMPRESA)|\u2019; DROP TABLE X")}));
}

TEST_F(ArquivosHostis, ChargeImportCreatesExactlyTheGoodRowsWhole)
{
    Principal principal;
    const TContaImportacao conta{QString::number(idConta), QStringLiteral("001"), QStringLiteral("0123-4"),
                                 QStringLiteral("12345-6")};
    int esperadas = 0;
    for (const Esperado &e : Esperados) {
        SCOPED_TRACE(e.arquivo);
        QList<TLinhaImportacaoCobranca> linhas =
            TImportacaoCobrancas::carregar(TextoImportado::lerLinhas(corpus(QLatin1String(e.arquivo))), QStringLiteral("|"));
        if (e.cobrancasLinhas)
            EXPECT_EQ(linhas.size(), *e.cobrancasLinhas);
        for (auto &l : linhas)
            l.marcada = true;
        ScriptedDialogs::current().reset();
        const auto r = TImportacaoCobrancas::processar(linhas, conta, QStringLiteral("0"), produto, {produto}, principal,
                                                       &usuario);
        EXPECT_FALSE(r.interrompido);
        EXPECT_EQ(r.sucessos, e.cobrancasImportadas);
        EXPECT_EQ(r.sucessos + r.falhas, linhas.size());
        esperadas += e.cobrancasImportadas;
        // Each charge has its composition line; nothing half-written.
        EXPECT_EQ(contar("RECEBIMENTO"), esperadas);
        EXPECT_EQ(contar("COMPO_RECEBIMENTO"), esperadas);
    }
    EXPECT_EQ(coluna(QStringLiteral("SELECT ST_COMPLEMENTO_COMP FROM COMPO_RECEBIMENTO ORDER BY ID_COMPOSICAO_COMP")),
              (QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("curta"), QStringLiteral("março"),
                           QStringLiteral("(select max(ST_SENHA_EMP) from EMPRESA)")}));
}

// Every bank's reader, with the bank's code put into each file's header: a clean
// refusal, or the rows the file holds, the unreadable ones refused and inert.
TEST_F(ArquivosHostis, EveryBanksReturnReaderRefusesOrReadsExactlyTheRows)
{
    const char *const bancos[] = {"001", "004", "021", "027", "033", "035", "038", "041", "047", "070", "104",
                                  "151", "237", "244", "275", "291", "341", "347", "353", "356", "389", "399",
                                  "409", "422", "453", "479", "641", "741", "745", "748", "756", "999"};
    // The charge of the one good line of the cut 240 file.
    const int aberta = cobranca(idSacado, idConta, 0, QStringLiteral("2024-03-30"), QStringLiteral("100"),
                                {QStringLiteral("ST_NOSSONUMERO_RECB='14000000000000011'")});
    QTemporaryDir pasta;
    for (const Esperado &e : Esperados) {
        QFile f(corpus(QLatin1String(e.arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        const QList<QByteArray> linhasDoArquivo = TLeitorRetorno::carregarLinhas(f.fileName());
        const qsizetype colunas = linhasDoArquivo.isEmpty() ? 0 : linhasDoArquivo.first().size();
        const int posicaoBanco = colunas == 240 ? 1 : colunas == 400 ? 77 : colunas == 120 ? 57 : 0;
        for (const char *codigo : bancos) {
            SCOPED_TRACE(std::string(e.arquivo) + " " + codigo);
            QByteArray bytes = original;
            if (posicaoBanco > 0 && bytes.size() >= posicaoBanco + 2)
                bytes.replace(posicaoBanco - 1, 3, codigo);
            const QString nome = pasta.filePath(QLatin1String(codigo) + QLatin1Char('-') + QLatin1String(e.arquivo));
            QFile copia(nome);
            ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
            copia.write(bytes);
            copia.close();

            QList<TLinhaRetorno> linhas;
            try {
                TLeitorRetorno(0, configuracaoEmpresa).lerArquivoRetorno(nome, linhas);
            } catch (const KxError &erro) {
                EXPECT_FALSE(erro.message().isEmpty());
                // A file that is no return file at all is always refused.
                EXPECT_FALSE(e.retornoLinhas.has_value() && std::string(codigo) == "104"
                             && std::string(e.arquivo).find("240") != std::string::npos);
                continue;
            }
            ASSERT_TRUE(e.retornoLinhas.has_value()) << "read as a return file";
            EXPECT_EQ(linhas.size(), *e.retornoLinhas);
            int recusadas = 0;
            for (const TLinhaRetorno &l : std::as_const(linhas)) {
                EXPECT_GE(l.valorPago, Currency());
                EXPECT_GE(l.original, Currency());
                if (!l.recusa.isEmpty()) {
                    ++recusadas;
                    EXPECT_EQ(l.operacao, 0);
                    EXPECT_TRUE(l.recusa.startsWith(QStringLiteral("Linha ")));
                }
            }
            // The cut lines are refused by every bank: no layout reads a cut record.
            EXPECT_GE(recusadas, e.retornoRecusadas);
            if (std::string(codigo) == "104" || std::string(codigo) == "237")
                EXPECT_EQ(recusadas, e.retornoRecusadas);

            // Settling what was read touches only the charge of the one good line.
            TProcessadorRetorno(&usuario, configuracaoEmpresa).liquidar(linhas);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTO WHERE FL_STATUS_RECB = 1 AND "
                                           "ID_RECEBIMENTO_RECB <> %1").arg(aberta)),
                      QStringLiteral("0"));
        }
    }
    // The good line of the cut file settled its charge, once, whichever bank read it first.
    EXPECT_EQ(valor(QStringLiteral("SELECT FL_STATUS_RECB FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB = %1").arg(aberta)),
              QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD LIKE 'Liquidação%'")),
              QStringLiteral("1"));
}

} // namespace
