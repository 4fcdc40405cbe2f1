// A plug-in library for the tests: a menu description that the test may replace,
// the connection test and one menu action, each counting its calls.

#include <string>

namespace {
// Texts in the single-byte code page, as the program reads them.
std::string descricao = "Caption=Relat\xf3rio do plug-in,acao=acaoTeste,menuReDararorara=mnuFerramentas";
int chamadasTeste = 0;
int chamadasAcao = 0;
}

extern "C" {

__attribute__((visibility("default"))) const char *infoMenu()
{
    return descricao.c_str();
}

__attribute__((visibility("default"))) const char *testeConexao()
{
    ++chamadasTeste;
    return "Conex\xe3o OK";
}

__attribute__((visibility("default"))) const char *acaoTeste()
{
    ++chamadasAcao;
    return "";
}

// For the tests only.
__attribute__((visibility("default"))) void definirInfoMenu(const char *texto)
{
    descricao = texto;
}

__attribute__((visibility("default"))) int contagemTeste()
{
    return chamadasTeste;
}

__attribute__((visibility("default"))) int contagemAcao()
{
    return chamadasAcao;
}
}
