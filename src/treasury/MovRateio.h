#pragma once

// "Rateio": the apportionment of one amount among departments, products/projects
// and accounts of the chart, each share a percentage and a value kept in step
// through one total. The entry and product editors fill its tables, show it on
// one tab and read the tables back; it writes nothing to the database.

#include "Currency.h"

#include <QDialog>
#include <QList>
#include <QTableWidgetItem>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TDadosSeguranca;

class TFormMovRateio : public QDialog
{
    Q_OBJECT

public:
    // Column positions of the three tables.
    enum Coluna { ColConta = 0, ColPercentual, ColValor, ColCodigo, ColIdCentro, ColComplemento };
    // Tab order.
    enum Aba { AbaDepartamento = 0, AbaProduto, AbaApropriacao };

    explicit TFormMovRateio(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormMovRateio() override;

    void limparTabela(QTableWidget *tabela);
    // Appends a share unless its item text is listed already.
    bool adicionarRateio(QTableWidget *tabela, const QString &item, const QString &percentual, const QString &valor,
                         const QString &complemento, bool semComplemento, const QString &id);
    // The stored shares of an entry, values of total; the kept tables stay.
    void carregarRateio(const QString &idLancamento, Currency total);
    bool existeItem(const QString &texto, QTableWidget *tabela) const;

    // The three tables as they stand, to put back after work that loaded other
    // shares into them was undone.
    struct Copia
    {
        QList<QList<QTableWidgetItem>> linhas[3];
    };
    Copia copiar() const;
    void restaurar(const Copia &copia);

    // Shows only that tab and makes it the current one.
    void mostrarSomente(int aba);
    // The share tables read-only (a settled entry) or editable.
    void somenteLeitura(bool sim);

    QTableWidget *tabela(int aba) const { return m_tabelas[aba]; }
    QTableWidget *tabelaAtual() const;
    Currency somarColuna(QTableWidget *tabela, int coluna) const;
    void normalizarPercentuais(QTableWidget *tabela);
    // 0: values from percentages; 1: percentages from values.
    void recalcular(QTableWidget *tabela, int direcao);

    Currency valorTotal;
    bool manterContas = false, manterDepartamentos = false, manterProdutos = false;

    QTabWidget *paginas;
    QTableWidget *GridTableRateioDep, *GridTableRateioProd, *GridTableRateioApro;
    QCheckBox *cbPercentual[3], *cbValor[3];
    QLabel *rodape[3];
    QPushButton *btNovo, *btEditar, *btExcluir, *btFechar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void aplicarEdicao();
    void percentualClick(int aba);
    void valorClick(int aba);
    void novoItem();
    void excluirItem();
    void fechar();
    void adicionarCentroCusto(QTableWidget *tabela);
    void selContaCategoria();
    void manterTabelas();
    void atualizarRodape();
    void celulaAlterada(QTableWidget *tabela, int linha, int coluna);
    void escreverColuna(QTableWidget *tabela, int coluna, const QList<std::optional<Currency>> &celulas,
                        bool percentual);

    TDadosSeguranca *m_usuario;
    QTableWidget *m_tabelas[3];
    bool m_ocupado = false;
};

// The editor the entry and product editors share while one of them is open.
extern TFormMovRateio *FormMovRateio;
