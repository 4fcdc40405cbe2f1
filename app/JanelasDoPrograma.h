#pragma once

// Plugs the windows of the modules above the main window into its menu and
// toolbar actions. The main window cannot know them; the program does.
namespace JanelasDoPrograma {

// Registers every window that exists; idempotent.
void registrar();

} // namespace JanelasDoPrograma
