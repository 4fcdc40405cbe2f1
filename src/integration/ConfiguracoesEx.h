#pragma once

// "Configurações": the everyday settings of the three stores (the settings store,
// the company's EMPRESA_CONF and columns of EMPRESA) in one grid under six headings,
// each with its typed editor; "Salvar" writes the changed ones to their own store
// with one audit line each, the "Log" tab lists past changes, "Imprimir" the list.

#include "GravacaoConfiguracoes.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class TKxDataTypes;

class TFormConfiguracoesEx : public QDialog
{
    Q_OBJECT

public:
    enum Coluna { ColConfiguracao, ColValor };

    explicit TFormConfiguracoesEx(QWidget *parent = nullptr);
    ~TFormConfiguracoesEx() override;

    // Fills the grid; an empty filter lists every setting.
    void ShowSettingsGroup(const QString &filtro);
    QString ReadSettingValue(int tipo, const QString &secao, const QString &ident, const QString &definicao);
    // The changed rows to their stores, through gravacao.
    void SaveSettings(GravacaoConfiguracoes &gravacao);
    // One audit line per changed row; the new values become the saved ones.
    void LogSettingChanges();
    void LoadSettingsLog();
    void PrintSettings(const QString &empresa);

    // The grid's row of a setting by its title; -1 when none.
    int linhaDoTitulo(const QString &titulo) const;
    // The value shown in a row.
    QString valor(int linha) const;
    // A double click on a row: the setting's editor.
    void editarLinha(int linha);
    // "Salvar", with its animation: every changed row and its audit line in one
    // transaction. On an error nothing stays written, the error is shown, the grid
    // keeps the edits to save again and no success is announced.
    void SalvarClick();
    // The animation's end: the buttons come back.
    void terminarAnimacao();

    QTabWidget *PageControl1;
    QTableWidget *Grade;
    QLabel *LbDica;
    QTableWidget *GradeLog;
    QPushButton *BtImprimir, *BtSalvar, *BtFechar;
    QLabel *LbSalvando;
    QTimer *TimerSalvando;
    QTimer *TimerLimpar;

protected:
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Linha
    {
        bool cabecalho = false;
        TConfDados dados;
        QString valor;
        QString valorAntigo;
        QString valorPassword;
        std::unique_ptr<TKxDataTypes> tipado;
    };

    void RegisterSettings();
    void AddSetting(int tipo, const QString &grupo, const QString &titulo, const QString &definicao,
                    const QString &secao, const QString &ident, const QString &dica);
    void LoadSettings(const TConfDados &dados, const QString &valor);
    void definirValor(int linha, const QString &valor);
    void mostrarDica();
    void valorEditado(QTableWidgetItem *item);
    void tickSalvando();

    std::vector<TConfDados> m_lista;
    std::vector<Linha> m_linhas;
    QString m_ultimoGrupo;
    QString m_nomePlano;
    QString m_opcoesPlano;
    int m_ticks = 0;
    bool m_preenchendo = false;
};
