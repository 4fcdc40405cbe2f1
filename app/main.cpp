#include "Aplicacao.h"
#include "ConexaoDados.h"
#include "DialogosJanelas.h"
#include "Programa.h"

int main(int argc, char **argv)
{
    int resultado = 0;
    {
        // Catches what escapes a window action and speaks Portuguese in Qt's own dialogs.
        TAplicacao app(argc, argv);
        // The program's own date, text and period boxes; tests keep their scripted ones.
        DialogosJanelas::instalar();
        resultado = Programa::run(app);
        // The database client goes in order while the application and its SQL
        // plug-in still stand: its own shutdown at exit crashes after a server was used.
        ConexaoDados::encerrarTodas();
    }
    return resultado;
}
