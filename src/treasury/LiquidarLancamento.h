#pragma once

// "Liquidar Lançamento": settles one treasury entry, or one occurrence of a recurring
// template, asking the user for date, amount and account, or silently with the
// caller's values.

#include "GravacaoConferida.h"

#include <QDialog>

class CampoData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDadosSeguranca;

class TFormLiquidarLancamento : public QDialog
{
    Q_OBJECT

public:
    // The window, or nullptr when the company has no account to settle in (the
    // caller tells the user). The operations run as usuario, or the session's user,
    // on the accounts of company idEmpresa, or the session's company.
    static TFormLiquidarLancamento *criar(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr,
                                          int idEmpresa = 0);

    // "ValorRecebido=..." and "DtLiquidacao=..." when settled; empty otherwise.
    // id is the template's when ocorrencia is set: its occurrence of vencimento is
    // stored first.
    QStringList liquidar(const QString &id, bool interativo, const QString &vencimento, const QString &liquidacao,
                         bool ocorrencia);

    CampoData *EdLiquidacao;
    QLineEdit *EdValorPago, *EdValorOriginal, *EdAcrescimos, *EdDesconto;
    QComboBox *CbConta;
    QPlainTextEdit *MemoResumo;
    QPushButton *btLiquidar, *btFechar;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TFormLiquidarLancamento(QWidget *parent, TDadosSeguranca *usuario);
    bool carregarContas(int idEmpresa);
    void valorMudou();
    void atualizarResumo();
    QStringList efetivar(const QString &id, bool interativo, bool ocorrencia);

    TDadosSeguranca *m_usuario;
    int m_sinal = 1;
    QString m_vencimento;
    // The amount and account the window was opened with: the settlement is made
    // only while the entry still holds them.
    ValoresCarregados m_carregado;
};
