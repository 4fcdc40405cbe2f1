#pragma once

// The withholding taxes (IMPOSTO): a withholding code, a name, a rate in percent,
// the account of the default chart that receives the retention and the payee to
// whom it is due. The rate is typed as money text ("5,50") and stored as decimal
// text ("5.50"). A tax that retentions of treasury entries name is never deleted.

#include "KxBDados.h"
#include "KxParams.h"

#include <QString>
#include <QStringList>

class TDadosSeguranca;

// Creating needs right 65; everything else right 70.
class TImpostoClass : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams listarImpostosGp(TDadosSeguranca *usuario);
    // The taxes by name (only ID_COD_IMP's when given), left open on the object.
    QStringList listarImpostos(const TKxParams &params);

    TKxParams carregarImpostoGp(TDadosSeguranca *usuario);
    QStringList carregarImposto(const TKxParams &params);

    TKxParams novoImpostoGp(TDadosSeguranca *usuario);
    QStringList novoImposto(const TKxParams &params);

    TKxParams alterarImpostoGp(TDadosSeguranca *usuario);
    QStringList alterarImposto(const TKxParams &params);

    TKxParams excluirImpostoGp(TDadosSeguranca *usuario);
    QStringList excluirImposto(const TKxParams &params);

    const QString &sqlAtual() const { return m_sql; }

private:
    // The six columns of a tax, checked: false when the account is not in the
    // chart or the payee does not exist.
    bool prepararCampos(const TKxParams &params);

    QString m_sql;
};
