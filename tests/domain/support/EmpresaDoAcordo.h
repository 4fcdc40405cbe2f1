#pragma once

// The company of the agreement tests: a 2 % fine, 1 % interest a month, no fees nor
// discount, and monetary correction by index 1 (Jan 2024 1,0000, Feb 1,0100, Mar
// 1,0234).

#include "TempDatabase.h"

#include <QString>
#include <utility>

inline void prepararEmpresaDoAcordo(TempDatabase &banco)
{
    banco.exec(QStringLiteral("UPDATE EMPRESA SET VL_TXMULTA_EMP = 2, VL_TXJUROS_EMP = 1, FL_PRORATADIA_EMP = 0, "
                              "NM_TXHONORARIO_EMP = NULL, VL_TXDESCONTO_EMP = 0, FL_ATUALIZACAO_MONETARIA_EMP = 1, "
                              "FL_DIASPARAATUALIZAR_EMP = 0, FL_JUROSATUALIZAR_VL_BASE_EMP = 0, "
                              "FL_MULTAATUALIZAR_VL_BASE_EMP = 0, FL_MULTASOBREJUROS_EMP = 0"));
    for (auto [mes, indice] : {std::pair{1, "1.0000"}, {2, "1.0100"}, {3, "1.0234"}})
        banco.exec(QStringLiteral("INSERT INTO ATUALIZACAO_MONETARIA (ID_INDICE_IAM, NM_ANO_ATM, NM_MES_ATM, "
                                  "NM_INDICE_ATM) VALUES (1, 2024, %1, %2)")
                       .arg(mes)
                       .arg(QLatin1String(indice)));
}
