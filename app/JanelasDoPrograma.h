#pragma once

#include "EmailCartas.h"

// Plugs the windows of the modules above the main window into its menu and
// toolbar actions. The main window cannot know them; the program does.
namespace JanelasDoPrograma {

// Registers every window that exists; idempotent.
void registrar();

// The program's way from the letter windows to the e-mail queue and the companion
// program, as registrar installs it.
EmailCartas::Servicos servicosEmail();

} // namespace JanelasDoPrograma
