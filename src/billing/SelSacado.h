#pragma once

// "Selecionar cliente": the one window through which the program chooses
// customers. Other windows call one of the three static functions:
//
//   selecionarSacado(destino, pai)   one customer, written into the caller's
//                                    chosen-customer fields; true when chosen
//   selecionarSacados(pai, ids)      several customers by check boxes; their ids
//                                    as "7,9" ("" when closed with "&Fechar")
//   buscarSacadoPorCodigo(codigo, d) an active customer by a typed code (its
//                                    identifier, else its id), no window shown
//
// The chosen-customer fields of TFormGeral: idSacado, textoSacado (the name),
// texto4 the phone, texto5 the e-mail and texto7 the due day.

#include "PrincipalTipos.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

class TFormSelSacado : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelSacado(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);
    ~TFormSelSacado() override;

    static bool selecionarSacado(TFormGeral &destino, QWidget *pai, const QString &textoInicial = QString(),
                                 bool mostrarInativos = false);
    static QString selecionarSacados(QWidget *pai, const QString &marcados = QString());
    static bool buscarSacadoPorCodigo(const QString &codigo, TFormGeral &destino);

    // The picker while one is open (the customer editor takes its group).
    static TFormSelSacado *aberto();
    // The recent searches of the drop-down, kept by the main window.
    static void definirListaBuscas(QStringList *lista);

    // Check boxes and "&Selecionar" answering the checked ids.
    void definirMultiplaSelecao(bool multipla);
    void pesquisarSacados(bool mostrarTodos);
    // The checked ids as "7,9"; without any the selected row's id.
    QString listarIdsMarcados();
    // Searches and checks the rows of those ids.
    void marcarSacados(const QString &ids);
    void marcarTodos(bool marcar);
    // Writes the selected row into destinoSacado and closes with OK.
    void devolverSacado();
    // The typing timer's tick: searches once a second has passed since the last key.
    void TimerPesquisaTimer();
    // "id=code" of the group chosen in the group box; empty for every group.
    QString grupoEscolhido() const;

    bool multiplaSelecao = false;
    TFormGeral *destinoSacado = nullptr;
    QString textoInicial;
    int pagina = 0;
    QString idsMarcados;

    QComboBox *EDSacado = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BtPesquisar = nullptr;
    QComboBox *CbGrupos = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLineEdit *EdFiltro = nullptr;
    QTreeWidget *ListViewSacados = nullptr;
    QPushButton *BTTodos = nullptr;
    QCheckBox *chMarcarTodos = nullptr;
    QCheckBox *ChInativos = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *BTFechar = nullptr;
    QWidget *Panel2 = nullptr;
    QTimer *TimerPesquisa = nullptr;
    QAction *Novo = nullptr;
    QAction *Editarselecionado = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void escolherLinha();
    void Button2Click();
    void BTFecharClick();
    void devolverBuscas();
    void abrirEditor(bool novo);

    TDadosSeguranca *m_usuario;
    QStringList m_grupos;
    bool m_marcasCarregadas = false;
    qint64 m_ultimaTecla = 0;
};
