#pragma once

// The one process-wide list of selected ids. Windows and reports fill it (customer
// ids, or charge ids for the charge reports) before a listing restricted to the
// selected ones; that listing or its caller empties it. One caller at a time, on
// the main thread: no lock.

#include "KxUteisListas.h"

#include <QList>

inline QList<KxUteis::TListaId> idsSelecionados;
