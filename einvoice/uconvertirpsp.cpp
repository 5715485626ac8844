#include "einvoice/uconvertirpsp.h"

std::atomic<bool> PreguntarCliente{false};

// Placeholder until the conversion lands.
void ConvertirPSPaFactura(const QString&) {}
void InformarCAEAVenta(const QString&, QString&, bool) {}
