#include "CobrancasMarcadas.h"

#include "ModeloCobrancas.h"
#include "Principal.h"

namespace CobrancasMarcadas {

QList<int> linhas(const TFormPrincipal &principal)
{
    QList<int> marcadas;
    const int total = int(principal.dadosCobrancas().size());
    for (int i = 0; i < total; ++i)
        if (principal.modeloCobrancas->marcado(i))
            marcadas << i;
    return marcadas;
}

void marcar(TFormPrincipal &principal, int linha, bool marcada)
{
    ModeloCobrancas *modelo = principal.modeloCobrancas;
    modelo->setData(modelo->index(linha, 0), marcada ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

int contar(const TFormPrincipal &principal, QDate *inicio, QDate *fim)
{
    QDate menor, maior;
    const QList<int> marcadas = linhas(principal);
    for (int linha : marcadas) {
        const QDate vencimento = QDate::fromString(principal.dadosCobrancas().at(linha).vencimento,
                                                   QStringLiteral("dd/MM/yyyy"));
        if (!vencimento.isValid())
            continue;
        if (!menor.isValid() || vencimento < menor)
            menor = vencimento;
        if (!maior.isValid() || vencimento > maior)
            maior = vencimento;
    }
    if (inicio)
        *inicio = menor;
    if (fim)
        *fim = maior;
    return int(marcadas.size());
}

void desmarcarLiquidadasCanceladas(TFormPrincipal &principal, int &liquidadas, int &falhas)
{
    liquidadas = 0;
    falhas = 0;
    for (int linha : linhas(principal)) {
        const int status = principal.dadosCobrancas().at(linha).status;
        if (status == 0)
            continue;
        marcar(principal, linha, false);
        if (status == 1)
            ++liquidadas;
        else
            ++falhas;
    }
}

} // namespace CobrancasMarcadas
