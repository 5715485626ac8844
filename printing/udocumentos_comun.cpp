/*
 * Builds the blocks that the tickets share by appending entries to the caller's job list. The
 * company's texts and switches come from global settings, while customer and seller fields come
 * from the current record of the dataset passed in. Blocks that widen the type set it back to
 * normal before they end, so they can follow one another in any order.
 */
#include "printing/udocumentos_comun.h"

#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <cmath>

void AgregarLogo(TListaTrabajo& Lista, bool Siempre) {
  if (sLogo.isEmpty() && !Siempre) return;
  // With Siempre and an empty logo the entry still carries the line-spacing commands and the
  // closing line feeds, only without bands.
  Lista << EscPos::Inicializar + TssESCPosPrintBitmap::New()->Base64PngToEscPos(sLogo);
}

bool HayNombreFantasia() { return !sNombreFantasia.isEmpty() && sNombreFantasia != sRazonSocial; }

void AgregarNombreEmpresa(TListaTrabajo& Lista, bool ConIdentificacion) {
  const bool fantasia = HayNombreFantasia();
  const QString grande = fantasia ? sNombreFantasia : sRazonSocial;
  // Double width halves the characters that fit on a row, so a name of 21 characters or more stays
  // at normal width.
  if (grande.size() <= 20) Lista << EscPos::Doble;
  Lista << EscPos::Centro << LineaEnvuelta(grande) << EscPos::Normal << EscPos::Izquierda;
  if (fantasia) Lista << Linea(QStringLiteral("Razon Social: ") + sRazonSocial);
  if (ConIdentificacion) Lista << Linea(NombreIdentificacionTributaria() + QStringLiteral(": ") + sCUIT);
  Lista << EscPos::Normal << EscPos::Izquierda;
}

void AgregarEncabezados(TListaTrabajo& Lista) {
  for (const QString& l : {sEncabezado1, sEncabezado2, Encabezado1, Encabezado2})
    if (!l.isEmpty()) Lista << Linea(l);
}

void AgregarPies(TListaTrabajo& Lista) {
  if (ImprimirPieConLetraGrande) Lista << EscPos::Doble;
  for (const QString& l : {sPie, sPie2, sPie3, Pie})
    if (!l.isEmpty()) Lista << Linea(l);
  if (ImprimirPieConLetraGrande) Lista << EscPos::Normal;
}

QString LineaTelefonoCliente(TDataSet* Clientes) { return LineaTelefonoCliente(Clientes, TelefonoClienteVenta); }

QString LineaTelefonoCliente(TDataSet* Clientes, const QString& TelefonoTecleado) {
  // Trimming only decides whether the text is blank; the line carries the telephone as typed,
  // outer spaces included.
  if (!TelefonoTecleado.trimmed().isEmpty()) return QStringLiteral("Telefono: ") + TelefonoTecleado;
  const QString telefono = Campo(Clientes, "sTelefono");
  if (!telefono.trimmed().isEmpty()) return QStringLiteral("Telefono: ") + telefono;
  return {};
}

bool AgregarDatosCliente(TListaTrabajo& Lista, TDataSet* Clientes) {
  // The comparison ignores case, so "Eventual" is skipped as well.
  if (Campo(Clientes, "sRazonSocial").toUpper() == QStringLiteral("EVENTUAL")) return false;
  Lista << Linea(Campo(Clientes, "sRazonSocial")) << Linea(QStringLiteral("Codigo:") + Campo(Clientes, "sCodCliente"));
  for (const char* campo : {"sDomicilio", "sLocalidad"}) {
    const QString v = Campo(Clientes, campo);
    if (!v.trimmed().isEmpty()) Lista << Linea(v);
  }
  const QString telefono = LineaTelefonoCliente(Clientes);
  if (!telefono.isEmpty()) Lista << Linea(telefono);
  return true;
}

bool HayVariosVendedores(TDataSet* Vendedores) {
  // The order matters: the pointer and the open state are tested before the records are counted.
  return Vendedores && Vendedores->Active() && Vendedores->RecordCount() > 1;
}

QString LineaVendedor(TDataSet* Vendedores) {
  return QStringLiteral("VENDEDOR : ") + Campo(Vendedores, "sApellido") + QStringLiteral(", ") + Campo(Vendedores, "sNombre");
}

QDateTime MomentoImpresion() { return Ahora().toLocalTime(); }

QString Campo(TDataSet* Datos, const char* Nombre) {
  if (!Datos) return {};
  return Datos->FieldByName(QString::fromLatin1(Nombre)).AsString();
}

// For example 1.23456 becomes 12345.6, rounds to 12346 and returns as 1.2346.
double ACuatroDecimales(double Valor) { return std::round(Valor * 10000.0) / 10000.0; }
