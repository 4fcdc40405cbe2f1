#pragma once

// Picks products and services for a report parameter.

#include "ListaMarcavel.h"

class TDadosSeguranca;

class TFormSelecionarProdServ : public TListaMarcavel
{
    Q_OBJECT
public:
    explicit TFormSelecionarProdServ(TDadosSeguranca *usuario, QWidget *parent = nullptr);

    // Lists the products, the preset ids checked; as the window shows.
    void carregar();

    // Preset before showing, read back after OK.
    QString idsSelecionados;

protected:
    void showEvent(QShowEvent *evento) override;
    void aoSelecionar(const QString &ids) override;

private:
    TDadosSeguranca *m_usuario;
};
