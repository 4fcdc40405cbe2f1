#pragma once

// "Transferência": records one transfer between two of the company's bank accounts.

#include "GravacaoIncerta.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDadosSeguranca;
class TTesourariaClass;

class TFormTransferencia : public QDialog
{
    Q_OBJECT

public:
    // The operation runs as usuario, or the session's user, on the accounts of
    // company idEmpresa, or the session's company.
    explicit TFormTransferencia(QWidget *parent = nullptr, TDadosSeguranca *usuario = nullptr, int idEmpresa = 0);
    ~TFormTransferencia() override;

    QComboBox *CbOrigem, *CbDestino;
    QLineEdit *EdValor, *EdData, *EdObservacao;
    QPushButton *btTransferir, *btCancelar;

    // Transfers whose commit answer was lost, until the server tells whether they were made.
    const GravacoesIncertas &incertas() const { return m_incertas; }
    // Looks the transfers in doubt up before leaving.
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void transferirClick();

    TDadosSeguranca *m_usuario;
    int m_idEmpresa;
    TTesourariaClass *m_tesouraria;
    GravacoesIncertas m_incertas;
};
