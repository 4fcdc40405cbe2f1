#include "SessaoDominio.h"

#include "CobrancaClass.h"
#include "ContaBancoClass.h"
#include "PlanilhaClass.h"
#include "ReDararoraraThread.h"
#include "SacadoClass.h"

#include <memory>
#include <utility>

namespace {

template <typename T>
T *criar(TGlobalInfo::ObjetosDaSessao &objetos, ConexaoDados *conexao)
{
    auto objeto = std::make_unique<T>(conexao);
    T *ponteiro = objeto.get();
    objetos.donos.push_back(std::move(objeto));
    return ponteiro;
}

} // namespace

void SessaoDominio::instalar()
{
    TPlanilha::instalarMigracao();
    TGlobalInfo::definirFabrica([](ConexaoDados *conexao) {
        TGlobalInfo::ObjetosDaSessao objetos;
        objetos.sacado = criar<TSacado>(objetos, conexao);
        objetos.cobranca = criar<TCobranca>(objetos, conexao);
        objetos.contaBanco = criar<TContaBanco>(objetos, conexao);
        return objetos;
    });
}
