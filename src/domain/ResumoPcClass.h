#pragma once

// The slip-body models ("modelos de prestação", RESUMO_PC): what the body of a
// printed slip carries, either a text (FL_TIPO_PC 0, "Novo Texto") or an image
// (1, "Nova Imagem", the file named after the model beside the program). Only a
// text model stores ST_TEXTO_PC.

#include "KxBDados.h"
#include "KxParams.h"

#include <QStringList>

class TDadosSeguranca;

// Creating, changing and deleting need right 20; the listing none. Every failure
// answers id_erro 1.
class TResumoPc : public TKxBDados
{
public:
    using TKxBDados::TKxBDados;

    TKxParams carregarModelosPrestacaoGp(TDadosSeguranca *usuario);
    // Opens every model, or the one of ID_RESUMO_PC.
    QStringList carregarModelosPrestacao(const TKxParams &params);

    TKxParams inserirModeloPrestacaoGp(TDadosSeguranca *usuario);
    QStringList inserirModeloPrestacao(const TKxParams &params);

    TKxParams editarModeloPrestacaoGp(TDadosSeguranca *usuario);
    // Renames the model and, when FL_TIPO_PC reads 0, rewrites its text; the kind
    // stays.
    QStringList editarModeloPrestacao(const TKxParams &params);

    TKxParams excluirModeloPrestacaoGp(TDadosSeguranca *usuario);
    QStringList excluirModeloPrestacao(const TKxParams &params);
};
