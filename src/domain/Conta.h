#pragma once

// One bank account as the windows that pick one keep it: each window fills the
// fields it needs.

#include <QString>

struct TConta
{
    QString id;            // ID_CONTA_CB
    QString banco;         // ST_BANCO_CB
    QString agencia;       // ST_AGENCIABANCO_CB
    QString numeroConta;   // ST_CONTA_CB
    QString campoExtra;    // ST_CAMPOEXTRA_CB
    QString codigoCedente; // ST_CODIGOACENTE_CB
    QString carteira;      // ST_CARTEIRA_CB
    QString especie;       // ST_ESPECIEDOC_CB
    QString usoDoBanco;    // ST_USODOBANCO_CB
    QString cnab;          // NM_CNAB_CB
    QString codigoEmpresa; // ST_CODEMPRESA_CB
    int marca = 0;
};
