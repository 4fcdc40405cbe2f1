#pragma once

// The main window's letters and e-mails about the checked charges: the default
// notice ("Carta de inadimplência") and the e-mail of slips ("Notificar por e-mail").

namespace JanelasAvisos {

void registrar();

} // namespace JanelasAvisos
