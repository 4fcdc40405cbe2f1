#include "DialogosJanelas.h"
#include "Programa.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's own date, text and period boxes; tests keep their scripted ones.
    DialogosJanelas::instalar();
    return Programa::run(app);
}
