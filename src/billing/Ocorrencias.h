#pragma once

// The occurrence book "Livro de ocorrências": the follow-up entries about the
// customers, filtered by category, customer, entry date, return date and marker,
// sorted by a click on a column; opens the editor and the letter-model register.

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormOcorrencias : public QDialog
{
    Q_OBJECT

public:
    // Columns of ListView1; the last two are not shown.
    enum Coluna { Cliente, Entrada, Retorno, Tipo, Titulo, Historico, Id, Status };

    // The list runs as usuario; without one, as the session's user.
    explicit TFormOcorrencias(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormOcorrencias() override;

    // The open book, if any (the marker window refreshes its marker list).
    static TFormOcorrencias *aberto();

    void carregarOcorrencias();
    // Refills the marker list and selects that marker ("Mostrar todos" for 0 or a
    // marker that no longer exists).
    void carregarMarcadores(int idMarcador);
    // The marker selected in cbTag; 0 for "Mostrar todos".
    int marcadorSelecionado() const;
    // Presets the customer filter (the default wizard).
    void filtrarCliente(const QString &idSacado, const QString &texto);

    void novaOcorrencia();
    void editarOcorrencia();
    void gerenciarModelos();

    QComboBox *ComboBox1, *cbTag;
    QLineEdit *EdSacado, *EdFiltro, *Edit1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
    QToolButton *SpeedButton7, *SpeedButton8;
    QTreeWidget *ListView1;
    QAction *Novaocorrncia1, *Editarocorrncia1, *MostrarInativas1, *Gerenciar1;

    QString ordenacao() const { return m_ordenacao; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ListView1ColumnClick(int coluna);
    void moverData(QLineEdit *campo, int dias);
    void limparData(QLineEdit *campo);
    void escolherData(QLineEdit *campo);
    void limparCliente();
    void buscarCodigo();
    // Fills a row from the entry just read (carregarOcorrencia's columns).
    void preencherLinha(QTreeWidgetItem *item, const QString &cliente, const QString &nome, const QDate &entrada,
                        const QDate &retorno, const QString &tipo, const QString &titulo, const QString &texto,
                        const QString &id, bool inativa);

    TDadosSeguranca *m_usuario;
    QString m_idSacado, m_textoSacado;
    QString m_ordenacao;
    int m_colunaOrdenada = 0;
};
