#pragma once

// The domain's share of the session: the session object (TGlobalInfo) lives in the
// foundation, which does not know the customer, charge and bank-account classes.

namespace SessaoDominio {

// Lets every TGlobalInfo make its own TSacado, TCobranca and TContaBanco on the
// user's connection when it is initialised. Called once, before the first session
// is initialised; calling it again changes nothing.
void instalar();

} // namespace SessaoDominio
