/*
 * Keeps the tax rows of a purchase and works out its totals over two in-memory tables, the lines
 * and the taxes. CargarImpuestos has to run first, as CalcularImpuestos finds rows by kind and
 * rate but creates none. CalcularImpuestos rewrites the amounts from the lines and ends in
 * CalcularTotales, which also works alone when the amounts are to stay as they stand. The totals
 * hold the caller's current rows with TConservarFila, while CargarImpuestos moves both of its
 * tables.
 */
#include "catalog/uimpuestoscompra.h"

#include "catalog/ucampos_compra.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <cmath>

namespace {

using campos_compra::Num;
using campos_compra::Poner;

// The tax row of a kind and rate gains the amount; nothing when none matches.
void SumarATipo(TMemTable& Impuestos, int Tipo, double Porc, double Monto) {
  // The walk moves the current row and does not restore it; CalcularImpuestos holds the position
  // around its calls.
  for (Impuestos.First(); !Impuestos.Eof(); Impuestos.Next()) {
    if (int(Num(Impuestos, QStringLiteral("__idTipoImpuesto"))) != Tipo) continue;
    // Rates are doubles, so they match within 1e-9 instead of by equality.
    if (std::fabs(Num(Impuestos, QStringLiteral("__rPorc")) - Porc) >= 1e-9) continue;
    Impuestos.Edit();
    Impuestos.FieldByName(QStringLiteral("rMonto")).SetValue(Num(Impuestos, QStringLiteral("rMonto")) + Monto);
    Impuestos.Post();
    // The first match takes the whole amount, so a repeated kind and rate is not counted twice.
    return;
  }
}

TTotalesCompra SumasDeLineas(TMemTable& Lineas) {
  TTotalesCompra t;
  if (!Lineas.Active()) return t;
  TConservarFila pos(Lineas);
  for (Lineas.First(); !Lineas.Eof(); Lineas.Next()) {
    t.Neto += Num(Lineas, QStringLiteral("rNeto"));
    t.Descuentos += Num(Lineas, QStringLiteral("rDescuentos"));
  }
  return t;
}

}  // namespace

void CargarImpuestos(TDataSet& Impuestos, TMemTable& ImpuestosXCompra, const QString& IdDocumento, int VersionDatos) {
  if (!ImpuestosXCompra.Active()) ImpuestosXCompra.Open();
  ImpuestosXCompra.EmptyTable();
  // The old rows are already gone here, so a closed Impuestos leaves the tax table open and empty.
  if (!Impuestos.Active()) return;
  for (Impuestos.First(); !Impuestos.Eof(); Impuestos.Next()) {
    ImpuestosXCompra.Append();
    Poner(ImpuestosXCompra, QStringLiteral("id"), CrearGUID());
    Poner(ImpuestosXCompra, QStringLiteral("idEmpresa"), idEmpresa);
    Poner(ImpuestosXCompra, QStringLiteral("idCompra"), IdDocumento);
    Poner(ImpuestosXCompra, QStringLiteral("idImpuesto"), Impuestos.FieldByName(QStringLiteral("id")).AsVariant());
    Poner(ImpuestosXCompra, QStringLiteral("rMonto"), 0.0);
    if (VersionDatos >= 24) Poner(ImpuestosXCompra, QStringLiteral("idSucursal"), idSucursal);
    Poner(ImpuestosXCompra, QStringLiteral("__sImpuesto"), Impuestos.FieldByName(QStringLiteral("sImpuesto")).AsString());
    // This rate and the kind below are the pair SumarATipo looks for; without them no line's tax
    // would reach the row.
    Poner(ImpuestosXCompra, QStringLiteral("__rPorc"), Num(Impuestos, QStringLiteral("rPorc")));
    Poner(ImpuestosXCompra, QStringLiteral("__idTipoImpuesto"), qint64(Num(Impuestos, QStringLiteral("idTipoImpuesto"))));
    ImpuestosXCompra.Post();
  }
  ImpuestosXCompra.First();
}

double SumarImpuestos(TMemTable& ImpuestosXCompra) {
  if (!ImpuestosXCompra.Active()) return 0;
  TConservarFila pos(ImpuestosXCompra);
  double s = 0;
  for (ImpuestosXCompra.First(); !ImpuestosXCompra.Eof(); ImpuestosXCompra.Next())
    s += Num(ImpuestosXCompra, QStringLiteral("rMonto"));
  return s;
}

TTotalesCompra CalcularImpuestos(TMemTable& Lineas, TMemTable& ImpuestosXCompra, bool Discrimina, int VersionDatos) {
  if (Discrimina && ImpuestosXCompra.Active() && !ImpuestosXCompra.IsEmpty()) {
    TConservarFila posImp(ImpuestosXCompra);
    // SumarATipo accumulates, so the amounts go back to zero first; otherwise a second call would
    // double them.
    for (ImpuestosXCompra.First(); !ImpuestosXCompra.Eof(); ImpuestosXCompra.Next()) {
      ImpuestosXCompra.Edit();
      ImpuestosXCompra.FieldByName(QStringLiteral("rMonto")).SetValue(0.0);
      ImpuestosXCompra.Post();
    }
    if (Lineas.Active()) {
      TConservarFila posLineas(Lineas);
      for (Lineas.First(); !Lineas.Eof(); Lineas.Next()) {
        const double neto = Num(Lineas, QStringLiteral("rNeto"));
        const double iva = Num(Lineas, QStringLiteral("rPorcIVA"));
        const double dgr = Num(Lineas, QStringLiteral("rPorcDGR"));
        // A net of 1000 at 21 adds 210 to the VAT row of 21.
        SumarATipo(ImpuestosXCompra, kImpuestoIVA, iva, neto * iva / 100);
        SumarATipo(ImpuestosXCompra, kImpuestoDGR, dgr, neto * dgr / 100);
        if (VersionDatos >= 21)
          SumarATipo(ImpuestosXCompra, kImpuestoInterno, iva,
                     Num(Lineas, QStringLiteral("rValorImpInterno")) * Num(Lineas, QStringLiteral("rCantidad")));
      }
    }
  }
  return CalcularTotales(Lineas, ImpuestosXCompra);
}

TTotalesCompra CalcularTotales(TMemTable& Lineas, TMemTable& ImpuestosXCompra) {
  TTotalesCompra t = SumasDeLineas(Lineas);
  t.Impuestos = SumarImpuestos(ImpuestosXCompra);
  t.Total = CalcularTotal(t.Neto, t.Descuentos, t.Impuestos);
  return t;
}

// A net of 1000 with discounts of 50 and taxes of 210 gives 1160.
double CalcularTotal(double Neto, double Descuentos, double Impuestos) { return Impuestos + Neto - Descuentos; }
