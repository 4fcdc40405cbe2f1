#pragma once

// One entry of the occurrence book, "Cadastro de ocorrências": customer,
// category, dates, title, history, a letter from a model (printed through the
// document library or put into the e-mail queue) and the entry's markers.
// Modal results: 1 saved, 11 deactivated, 2 cancelled.

#include "Marcadores.h"
#include "OcorrenciasDados.h"

#include <QDialog>
#include <functional>

class CampoData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDadosSeguranca;

// The customer picker the program installs (the customer list lives in another
// window); answers the chosen customer's id, empty when cancelled. Without one the
// "..." buttons are hidden and a customer is chosen by its code.
namespace EscolhaCliente {
using Escolher = std::function<QString(QWidget *pai)>;
void instalar(Escolher escolher);
bool instalada();
QString escolher(QWidget *pai);
} // namespace EscolhaCliente

class TFormCadOcorrencia : public QDialog, public DestinoMarcadores
{
    Q_OBJECT

public:
    enum Resultado { Salvo = 1, Cancelado = 2, Desativado = 11 };

    // The operations run as usuario; without one, as the session's user.
    explicit TFormCadOcorrencia(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr);

    void novaOcorrencia();
    void editarOcorrencia(const QString &id);
    void carregarModelos();

    bool marcadorIncluido(const QString &id) const override;
    void incluirMarcador(const Marcador &marcador, const QDate &data) override;

    // The names between pairs of "%" in order (a lone last "%" ends the scan).
    static QStringList listarVariaveis(const QString &texto);
    // The names the letter fills by itself (compared in upper case).
    static bool variavelAutomatica(const QString &nome);

    // Opens the model register; the book installs its "Gerenciar".
    std::function<void()> gerenciarModelos;

    CampoData *EdVencimento, *Edit2;
    QComboBox *ComboBox1;
    QLineEdit *EdSacado;
    QToolButton *SpeedButton4;
    QLineEdit *Edit3, *Edit4, *Edit1;
    QCheckBox *CheckBox1;
    QPushButton *Button2, *Button3, *Button4;
    QTabWidget *PageControl1;
    QPlainTextEdit *Memo1;
    QComboBox *cbModelos;
    QLineEdit *Edit5;
    QPlainTextEdit *Memo2;
    QCheckBox *CheckBox2;
    QPushButton *Button5, *Button6, *Button1;
    QTreeWidget *ListViewTags;
    QPushButton *Button7, *Button8;
    QWidget *pnNotificar;

    QString idSacado() const { return m_cliente.id; }
    QString idOcorrencia() const { return m_idOcorrencia; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregarCategorias();
    void carregarMarcadoresOcorrencia();
    void mostrarCliente(const ClienteOcorrencia &cliente);
    void cbModelosChange(int indice);
    bool validarCampos();
    void Button2Click();
    void Button3Click();
    void Button1Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ListViewTagsDblClick();
    void atualizarAviso();
    void buscarCodigo();

    TDadosSeguranca *m_usuario;
    bool m_emEdicao = false;
    QString m_idOcorrencia;
    ClienteOcorrencia m_cliente;
    QList<ModeloOcorrencia> m_modelos;
};
