#pragma once
// Whole documents through the driver on the stand-in's Bematech and Bixolon printers, which carry
// no number in their answers: what the printer executed is read from its journal.

#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <QStringList>

#include <functional>

namespace bematech_bixolon_prueba {

// The document commands the printer executed, in order (the status, identification, rate and
// counter queries of every opening left out).
inline QStringList Ejecutados(const TSimuladorFiscal& s) {
  static const QStringList kConsultas{"estado", "datos-controlador", "datos-contribuyente", "alicuotas", "contadores"};
  QStringList r;
  for (const TEntradaDiario& e : s.Diario())
    if (e.Ejecutado && !kConsultas.contains(e.Nombre) && !e.Nombre.startsWith("info-")) r << e.Nombre;
  return r;
}

// A document from its opening to its closing; the numbers both ends returned.
using TDocumentoEntero = std::function<void(TLazCFComponente& d, int& Abierto, int& Cerrado)>;

// The customer every invoice and credit note goes to.
inline int AbrirFactura(TLazCFComponente& d, const QString& documento) {
  return d.TF_Open('B', 6, 1, "Cliente SA", "Codigo:7", documento, "Calle 1", "", "", "", "");
}

inline int AbrirNotaCredito(TLazCFComponente& d, const QString& documento) {
  return d.NC_Open('B', 6, 1, "Cliente SA", "Codigo:7", documento, "Calle 1", "", "", "0003-00000120", "");
}

// Two lines at 21 %: 2 x 12.10 (10.00 net) less 1.00, and 0.5 x 2.42 (2.00 net).
inline void ItemsFactura(TLazCFComponente& d) {
  d.TF_ItemFactura("01", "Coca", Currency(2), Currency::DesdeDouble(12.1), Currency(), Currency(21), Currency(),
                   Currency(), Currency(1), "", "", "", false);
  d.TF_ItemFactura("02", "Pan", Currency::DesdeDouble(0.5), Currency::DesdeDouble(2.42), Currency(), Currency(21),
                   Currency(), Currency(), Currency(), "", "", "", false);
}

inline void ItemsNotaCredito(TLazCFComponente& d) {
  d.NC_Item("01", "Coca", 2, 12.1, 0, 21, 0, 0, 1, "", "", "", false);
  d.NC_Item("02", "Pan", 0.5, 2.42, 0, 21, 0, 0, 0, "", "", "", false);
}

inline void Pagos(TLazCFComponente& d) {
  d.TF_Pago("EFECTIVO", false, 10);
  d.TF_Pago("TARJETA", false, 15.41);
}

}  // namespace bematech_bixolon_prueba
