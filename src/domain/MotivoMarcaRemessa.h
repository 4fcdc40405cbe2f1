#pragma once

// Why "Marcar" or "Desmarcar" left a charge the clerk marked in the list as it was,
// read from the stored charge: the clerk is told which charges stayed and why.

#include <QString>
#include <QStringList>

class ConexaoDados;

namespace MotivoMarcaRemessa {

// The reason for charge idCobranca, as the stored row gives it; marcar: it was
// not marked for the next remittance, else: it was not taken out of it. nullptr:
// the shared connection.
QString motivo(ConexaoDados *conexao, qint64 idCobranca, bool marcar);

// One message for the charges left as they were ("#id cliente: reason" lines),
// empty when none was.
QString aviso(const QStringList &linhas, bool marcar);

} // namespace MotivoMarcaRemessa
