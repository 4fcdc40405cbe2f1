#pragma once

// A report database with treasury data: the model chart, one department and one
// product cost centre, one bank account, settled entries, and a session whose user
// holds the treasury rights.

#include "PlanoContasClass.h"
#include "ReDararoraraThread.h"
#include "support/RelatorioFixture.h"

// One bank account opened on 01/01/2024 with 1.000,00; an income of 100,00 settled
// in February; in March the incomes Mensalidade 300,00 and Juros 100,00 and the
// expenses Salário 200,00 and Alimentação 50,00 of the model chart.
class TesourariaRelatorioFixture : public RelatorioFixture
{
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        usuario.setUsuario(QStringLiteral("TESTE"));
        for (int direito : {65, 73})
            usuario.setRight(direito, true);
        sessao.inicializar(nullptr, &empresa, &usuario);
        // The session loads the default chart after login.
        planoContasClass::renovarContasGlobal(nullptr, 1);
        banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                                  "ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (1, '1', 'Administrativo', 0, '001', 0)"));
        banco.exec(QStringLiteral("INSERT INTO CENTRO_CUSTO (ID_CENTRO_CUSTO_CC, ST_NOME_CC, ST_DESCRICAO_CC, FL_TIPO_CC, "
                                  "ST_ORDENACAO_CC, FL_PADRAO_CC) VALUES (2, '1', 'Projeto A', 1, '001', 0)"));
        contaBancaria(1, QStringLiteral("Conta Movimento"), QStringLiteral("1000"));
        lancamentosDeExemplo();
    }

    // The entries of February and March above.
    virtual void lancamentosDeExemplo()
    {
        lancamento(QStringLiteral("1.1.5"), QStringLiteral("100"), QStringLiteral("2024-02-10"));
        lancamento(QStringLiteral("1.1.5"), QStringLiteral("300"), QStringLiteral("2024-03-05"));
        lancamento(QStringLiteral("1.2.2"), QStringLiteral("100"), QStringLiteral("2024-03-06"));
        lancamento(QStringLiteral("2.1.1"), QStringLiteral("-200"), QStringLiteral("2024-03-07"));
        lancamento(QStringLiteral("2.1.2"), QStringLiteral("-50"), QStringLiteral("2024-03-08"), QStringLiteral("Almoço"));
    }

    void TearDown() override
    {
        planoContasClass::liberarContasGlobal();
        RelatorioFixture::TearDown();
    }

    void contaBancaria(int id, const QString &descricao, const QString &saldoInicial)
    {
        banco.exec(QStringLiteral("INSERT INTO CONTA_BANCO (ID_CONTA_CB, ID_EMPRESA_EMP, ST_DESCRICAO_CB, ST_BANCO_CB, "
                                  "FL_DESATIVAR_CB, FL_FECHADA_CB, VL_SALDOINICIAL_CB, DT_SALDOINICIAL_CB) "
                                  "VALUES (%1, 1, '%2', '001', 0, 0, %3, '2024-01-01')")
                       .arg(id)
                       .arg(descricao, saldoInicial));
    }

    void lancamento(const QString &conta, const QString &valor, const QString &dia,
                    const QString &complemento = QString(), int contaBanco = 1)
    {
        const int id = ++m_id;
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV (ID_CONTABANCO_MOV, ID_CONTA_CB, VL_VALOR_MOV, FL_STATUS_MOV, "
                                  "DT_VENCIMENTO_MOV, DT_LIQUIDACAO_MOV, ST_HISTORICO_MOV, ST_MD5PARCELA_MOV) VALUES (%1, %2, %3, 1, "
                                  "'%4', '%4', 'Lançamento %1', 'GRUPO%1')")
                       .arg(id)
                       .arg(contaBanco)
                       .arg(valor, dia));
        banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_APROPRIACAO (ID_CONTABANCO_MOV, NM_PARTICIPACAO_MOVA, "
                                  "ST_CONTAS_CONT, ID_PLANOCONTA_PLC, ST_COMPLEMENTO_MOV) VALUES (%1, 100, '%2', 1, '%3')")
                       .arg(id)
                       .arg(conta, complemento));
        for (int centro : {1, 2})
            banco.exec(QStringLiteral("INSERT INTO CONTABANCO_MOV_CC (ID_CONTABANCO_MOV, ID_CENTROCUSTO_CC, "
                                      "NM_PARTICIPACAO_MOVC) VALUES (%1, %2, 100)")
                           .arg(id)
                           .arg(centro));
    }

    TUsuario usuario;
    int m_id = 0;
};
