#pragma once

// The markers "Marcadores": the register (create, rename, delete) and, for the
// occurrence editor, the picker that adds markers to the entry being edited.
// TFormCadTags is the small dialog of one marker's name and group.

#include "MarcadoresDados.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDadosSeguranca;

// The entry the picker adds markers to; it writes them when the entry is saved.
class DestinoMarcadores
{
public:
    virtual ~DestinoMarcadores() = default;
    virtual bool marcadorIncluido(const QString &id) const = 0;
    virtual void incluirMarcador(const Marcador &marcador, const QDate &data) = 0;
};

class TFormCadTags : public QDialog
{
    Q_OBJECT

public:
    enum Resultado { Salvo = 1, Fechado = 2 };

    explicit TFormCadTags(QWidget *parent = nullptr);

    void novoMarcador();
    void editarMarcador(const QString &id);
    // The marker edited, or the one saved as new.
    const QString &idMarcador() const { return m_idMarcador; }

    QLineEdit *EDNome;
    QComboBox *EDGrupo;
    QPushButton *Button1, *Button2;

private:
    void Button1Click();

    bool m_emEdicao = false;
    QString m_idMarcador;
};

class TFormMarcadores : public QDialog
{
    Q_OBJECT

public:
    enum Coluna { ColunaMarca, ColunaId, ColunaNome, ColunaGrupo };

    // Changes are audited as usuario; without one, as the session's user.
    explicit TFormMarcadores(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    // Picker mode: the window writes nothing and adds the chosen markers to destino.
    void selecionarPara(DestinoMarcadores *destino);
    bool modoSelecao() const { return m_destino != nullptr; }

    void carregarMarcadores();

    QTreeWidget *ListViewTags;
    QToolButton *BTNovo, *BTEditar, *ToolButton7, *ToolButton3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Cadastrarmarcador1Click();
    void Editarselecionado1Click();
    void Excluirmarcados1Click();
    void ToolButton3Click();
    void ListViewTagsDblClick();
    void marcarTodos(bool marcar);
    // The selected row's marker; empty id after the error box when there is none.
    Marcador selecionado() const;
    void auditar(const QString &acao, const QString &nome);
    void selecionar(const QString &id);
    QDate perguntarData() const;

    TDadosSeguranca *m_usuario;
    DestinoMarcadores *m_destino = nullptr;
};
