#pragma once

// "Relatório de clientes": which customer fields, in which order and with which
// options the checked customers of the register are printed (report 145B) or
// exported to delimited text. The mode is also the settings section in which the
// window keeps the user's choices.

#include "ClientesDados.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TFormRelClientes : public QDialog
{
    Q_OBJECT

public:
    static inline const QString ModoRelatorio = QStringLiteral("RelatórioClientes");
    static inline const QString ModoExportar = QStringLiteral("ExportarClientes");

    // ids: in report mode the checked customers' ids, each followed by ",".
    TFormRelClientes(const QString &modo, const QString &ids, QWidget *parent = nullptr);
    ~TFormRelClientes() override;

    // The report's parameter text.
    QString parametrosRelatorio() const;
    ClientesDados::OpcoesExportacao opcoesExportacao() const;
    void BtImprimirClick();
    void BtExportarClick();
    void marcarTodos(bool marcar);
    // Writes the choices into the mode's settings section.
    void gravarOpcoes();

    QString modo;
    QString idsSacados;

    QTreeWidget *ListViewCampos = nullptr;
    QComboBox *cbOrdenar = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QGroupBox *GroupDelimitadores = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QPushButton *BtImprimir = nullptr, *BtExportar = nullptr, *BtFechar = nullptr;

protected:
    void done(int resultado) override;

private:
    bool m_gravado = false;
};

// Runs a report by code through the report engine and hands the document to the
// companion program; errors reach the user as messages.
void imprimirRelatorioClientes(const QString &codigo, const QString &parametros);
