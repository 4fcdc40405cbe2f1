#pragma once

// Charges in bulk from a delimited text file whose first line names the columns:
// each row becomes one charge with one composition line for its product.

#include <QList>
#include <QString>
#include <QStringList>

class TDadosSeguranca;
class TServicosJanelaPrincipal;

// The cells of one row, by the column numbers the header words give.
namespace ColunaImportacao {
enum : int {
    Desconhecidas = 0, // the check-box column collects values of unknown columns
    Cliente = 1,
    Vencimento = 2,
    Valor = 3,
    Complemento = 4,
    NossoNumero = 5,
    Juros = 6,
    Multa = 7,
    CodigoStatus = 8,
    Status = 9,
    Produto = 10,
    Recebimento = 11,
    Total = 12,
};
}

struct TLinhaImportacaoCobranca
{
    QStringList celulas = QStringList(ColunaImportacao::Total, QString());
    bool marcada = false;
    int numeroLinha = 0; // its line in the file (the header is line 1)

    QString celula(int coluna) const { return celulas.value(coluna); }
    // 0 not processed, 1 imported, 2 failed.
    int codigoStatus() const { return celula(ColunaImportacao::CodigoStatus).toInt(); }
};

struct TContaImportacao
{
    QString id;
    QString banco;
    QString agencia;
    QString conta;
};

struct TResultadoImportacaoCobrancas
{
    int sucessos = 0;
    int falhas = 0;
    // The run stopped at a row: no default product, or a charge the domain refused.
    bool interrompido = false;
    bool faltaProduto = false;

    QString mensagem() const;
};

class TImportacaoCobrancas
{
public:
    // The column number of each header item: 0 unknown, -1 to skip.
    static QList<int> colunasCabecalho(const QString &cabecalho, const QString &delimitador);
    // The rows of the lines after the header; none for an empty text.
    static QList<TLinhaImportacaoCobranca> carregar(const QStringList &linhas, const QString &delimitador);

    // status "0", "1" or "2"; produtoPadrao empty when none is chosen; produtos the
    // ids of the active products. Rows whose customer is found are unchecked,
    // but for a row whose charge is refused: that stops the run, and the row stays
    // checked.
    // Every value is read strictly: a row with an amount, date, rate or id that is
    // not exactly one, or a text the database cannot keep, is refused with its line
    // and field and writes nothing. Each row's charge and composition line are
    // written together or not at all.
    static TResultadoImportacaoCobrancas processar(QList<TLinhaImportacaoCobranca> &linhas,
                                                   const TContaImportacao &conta, const QString &status,
                                                   const QString &produtoPadrao, const QStringList &produtos,
                                                   TServicosJanelaPrincipal &principal,
                                                   TDadosSeguranca *usuario);
};
