#pragma once

// "Clientes": the customer register. A paged, searchable, sortable list with check
// boxes from which customers are created, edited, grouped, given a due day,
// deactivated and reactivated, printed, exported and imported.

#include "ClientesDados.h"
#include "PrincipalTipos.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormSacado : public QDialog, public TFormCarta
{
    Q_OBJECT

public:
    explicit TFormSacado(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormSacado() override;

    // The register while one is open.
    static TFormSacado *aberto();

    // The page again, or with an id that one customer read into the selected row.
    void listarSacados(const QString &id = QString());
    void carregarGrupos();
    // The ids of the checked rows, in list order.
    QStringList idsMarcados() const;
    void marcarTodos(bool marcar);
    // Selects the first loaded row whose id or identifier is the text.
    bool localizarSacado(const QString &codigo);

    // The menu's commands.
    void Novo1Click();
    void Editarselecionado1Click();
    void BuscarClick();
    void Encontrarpelocodigo1Click();
    void ImprimirClick();
    void Exportarosmarcados1Click();
    void ImportarCNAB1Click();
    void ImportarCSV1Click();
    void alterarGrupoMarcados(const QString &idGrupo);
    void Desagrupar1Click();
    void Adicionaroueditargrupos1Click();
    void Alterarvencimento1Click();
    void Desativarmarcados1Click();
    void Reativarmarcados1Click();
    void Emitircartas1Click();
    // Writes the checked customers to a delimited text file the user names.
    void exportarClientesCSV(const ClientesDados::OpcoesExportacao &opcoes);
    // The typing timer's tick: loads once a second has passed since the last key.
    void TimerPesquisaTimer();

    void imprimirCartas() override;
    void enviarCartas() override;

    ClientesDados::FiltroSacados filtro;
    QStringList gruposLinhas;

    QTreeWidget *ListViewSacado = nullptr;
    QLineEdit *EdBusca = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *CbGrupos = nullptr;
    QLineEdit *EdFiltro = nullptr;
    QToolButton *BtAnterior = nullptr, *BtProximo = nullptr;
    QLabel *StatusBar1[2] = {};
    QTimer *TimerPesquisa = nullptr;
    QMenu *AlterarMarcados = nullptr;
    QAction *MostrarInativos = nullptr;

    // Columns of the list.
    enum { ColMarca, ColCod, ColIdentificador, ColNome, ColGrupo, ColDiaVenc };
    // Hidden values of a row: recurring-charge marker, status, deactivation date.
    static constexpr int PapelMensalidade = Qt::UserRole + 1;
    static constexpr int PapelStatus = Qt::UserRole + 2;
    static constexpr int PapelDesativacao = Qt::UserRole + 3;
    // the stored deactivation date the list read (a QDate, invalid for none)
    static constexpr int PapelDesativacaoLida = Qt::UserRole + 4;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void preencherLinha(QTreeWidgetItem *item, const ClientesDados::LinhaSacado &linha);
    void ordenarPor(int coluna);
    void recarregarDoInicio();
    QList<QTreeWidgetItem *> linhasMarcadas() const;

    TDadosSeguranca *m_usuario;
    qint64 m_ultimaTecla = 0;
    bool m_primeiraVez = true;
};
