#pragma once

// Picks sheets of the customer table ("Planilhas") or columns of the customers'
// additional-fields sheet ("Campos Adicionais") for a report parameter.

#include "ListaMarcavel.h"

#include <memory>

class ConexaoDados;
class TPlanilhaDesign;

class TFormSelecionarPlanilha : public TListaMarcavel
{
    Q_OBJECT
public:
    explicit TFormSelecionarPlanilha(ConexaoDados *conexao = nullptr, QWidget *parent = nullptr);
    ~TFormSelecionarPlanilha() override;

    // Fills the list with the sheets, the given ids checked.
    void carregarPlanilhas(const QString &ids);
    // Fills the list with the additional-fields columns, the given ids checked.
    void carregarCampos(const QString &ids);

    QString planilhasSelecionadas;
    QString camposSelecionados;

protected:
    void aoSelecionar(const QString &ids) override;

private:
    ConexaoDados *m_conexao;
    std::unique_ptr<TPlanilhaDesign> m_design;
};
