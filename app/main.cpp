#include "Aplicacao.h"
#include "DialogosJanelas.h"
#include "Programa.h"

int main(int argc, char **argv)
{
    // Catches what escapes a window action and speaks Portuguese in Qt's own dialogs.
    TAplicacao app(argc, argv);
    // The program's own date, text and period boxes; tests keep their scripted ones.
    DialogosJanelas::instalar();
    return Programa::run(app);
}
