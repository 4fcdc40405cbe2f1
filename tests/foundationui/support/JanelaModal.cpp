/*
 * Puts the scripted dialog layer back when a scoped layer installation ends.
 */
#include "JanelaModal.h"

#include "ScriptedDialogs.h"

ComCamadaDialogos::~ComCamadaDialogos()
{
    Dialogs::install(&ScriptedDialogs::current());
}
