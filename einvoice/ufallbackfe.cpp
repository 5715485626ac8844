// The one fallback of an electronic document without a CAE.
#include "einvoice/ufallbackfe.h"

TResultadoFallbackFE ResolverFallbackFE(const TEntradaFallbackFE&) { return {}; }
bool CAEAVigente(const QDate&, int&, QString&, QString&) { return false; }
