// An API library for the tests: keeps the session object it was handed.

namespace {
void *sessao = nullptr;
int entregas = 0;
}

extern "C" {

__attribute__((visibility("default"))) void apiSetGlobalInfo(void *info)
{
    sessao = info;
    ++entregas;
}

__attribute__((visibility("default"))) void *sessaoRecebida()
{
    return sessao;
}

__attribute__((visibility("default"))) int entregasRecebidas()
{
    return entregas;
}
}
