/*
 * Builds the drawer pulse as the single entry of a raw job and hands it to EnviarTrabajo, giving
 * the caller the route the job took.
 */
#include "printing/ucajondinero.h"

#include "printing/uescpos.h"

namespace {
// ESC p, pin 0, 25 × 2 ms on, 250 × 2 ms off.
const QByteArray kPulsoMostrador("\x1b\x70\x00\x19\xfa", 5);
}  // namespace

TListaTrabajo ArmarAbrirCajonDeDinero(bool Pulso) {
  TListaTrabajo lista;
  if (Pulso) lista << kPulsoMostrador + EscPos::FinLinea;
  return lista;
}

TRutaImpresion AbrirCajonDeDineroEnImpresora(const QString& Impresora, bool Pulso) {
  if (Impresora.trimmed().isEmpty()) return TRutaImpresion::Ninguna;
  const TRutaImpresion r = EnviarTrabajo(ArmarAbrirCajonDeDinero(Pulso), Impresora, QStringLiteral("Abrir cajon de dinero"),
                                         QStringLiteral("Mostrova - Abrir Cajon"), false);
  // Messages are processed only after a local job; the other routes return straight away.
  if (r == TRutaImpresion::Local) ProcesarMensajes();
  return r;
}
