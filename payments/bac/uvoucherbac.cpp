#include "payments/bac/uvoucherbac.h"

#include "data/globales.h"  // EscribirLog
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QRegularExpression>

TListaTrabajo ArmarVoucherBAC(const QString& Voucher) {
  TListaTrabajo lista;
  if (Voucher.trimmed().isEmpty()) return lista;
  QStringList lineas = Voucher.split(QRegularExpression(QStringLiteral("\r?\n")));
  // A voucher that ends with its line break has no empty line after it.
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  for (const QString& linea : lineas) lista << Linea(linea);
  return lista;
}

TRutaImpresion ImprimirVoucherBAC(const QString& Voucher) {
  const TListaTrabajo lista = ArmarVoucherBAC(Voucher);
  if (lista.isEmpty()) return TRutaImpresion::Ninguna;
  try {
    const TRutaImpresion ruta =
        EnviarTrabajo(lista, Impresora, QStringLiteral("Voucher BAC"), QStringLiteral("Mostrova - Voucher BAC"), true);
    if (ruta == TRutaImpresion::Ninguna)
      EscribirLog(QStringLiteral("BAC: voucher no impreso, la impresora no está disponible: ") + Impresora);
    return ruta;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("BAC: no se pudo imprimir el voucher: ") + MensajeDe(e));
    return TRutaImpresion::Ninguna;
  }
}
