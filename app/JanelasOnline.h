#pragma once

// The main window's online side: second copies of slips on the company's site, the
// virtual shop and its bank accounts, synchronisation, privacy and the proxy.

namespace JanelasOnline {

void registrar();

} // namespace JanelasOnline
