#pragma once

// The letter models of the occurrence book: the register "Modelos de carta"
// (TFormCadModelo) and the editor of one model "Editar Modelo"
// (TFormEditarModelo). Changes are written at once.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QWidget;

class TFormEditarModelo : public QDialog
{
    Q_OBJECT

public:
    enum Resultado { Salvo = 1, Fechado = 2 };

    explicit TFormEditarModelo(QWidget *parent = nullptr);

    void novoModelo();
    void editarModelo(const QString &id);

    QLineEdit *EdTitulo;
    QPlainTextEdit *MMCarta;
    QPushButton *Button1, *Button2;

private:
    void Button1Click();
    bool validarCampos();

    QString m_idModelo = QStringLiteral("-1");
    bool m_emEdicao = false;
};

class TFormCadModelo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCadModelo(QWidget *parent = nullptr);

    void carregarModelos();
    void novoModelo();
    void editarSelecionado();
    void excluirMarcados();
    void marcarTodos(bool marcar);

    QTreeWidget *ListViewModelos;
    QWidget *pnNotificar;
    QToolButton *ToolButton2, *ToolButton3, *ToolButton4;
    QStatusBar *StatusBar1;

private:
    QLabel *m_status;
};
