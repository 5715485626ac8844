/*
 * Gives the order writers their common steps: run a body under the orders lock, load stored rows
 * into memory copies, fill the header columns and save a copy by its id. The loading and saving
 * helpers raise on failure, and BajoCandado turns what escapes its body into a text that the
 * caller can pass to MostrarFallo once the lock is free. Header values are written in two ways:
 * EscribirSi skips a column the copy lacks, while a direct FieldByName write expects it to exist.
 */
#include "orders/upedidos_interno.h"

#include "data/globales.h"
#include "data/globales_clienteventa.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/utabla.h"
#include "orders/upedidos_estados.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "sale/uventaencurso.h"

#include <QMutexLocker>

namespace pedidos_interno {

std::optional<QString> BajoCandado(const std::function<void()>& Cuerpo) {
  // Declared outside the try, so the lock is still held while the message is built and is released
  // on return. A modal message shown inside the body would hold the lock until the user closed it.
  QMutexLocker candado(&CriticalSectionPedidos);
  try {
    Cuerpo();
    return std::nullopt;
  } catch (const std::exception& e) {
    return MensajeDe(e);
  } catch (...) {
    return QStringLiteral("Error desconocido");
  }
}

void MostrarFallo(const QString& Prefijo, const QString& Mensaje) {
  EscribirLog(Prefijo + Mensaje);
  MensajeModal(QStringLiteral("Error"), Prefijo + QLatin1Char('\n') + Mensaje, TTipoMensaje::Error);
}

void CargarCopia(const QString& Sql, TMemTable& Copia) {
  QString error;
  if (!CargarQueryDesdeFS(Sql, Copia, &error)) throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
}

void AbrirConsulta(const QString& Sql, TQuerySQL& Consulta) {
  // The reason is in the log; the statement names what could not be read.
  if (!CargarQueryDesdeFS(Sql, Consulta)) throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + Sql);
}

void CopiaDeFila(TDataSet& Filas, int Fila, TMemTable& Copia) {
  CopiarDataSet(Copia, Filas, false);
  Copia.Open();
  if (Fila < 0) return;
  std::vector<QVariant> valores(size_t(Copia.FieldCount()));
  // Values are matched by column name, so the copy's column order need not follow that of the
  // source rows.
  for (int c = 0; c < Copia.FieldCount(); ++c) valores[size_t(c)] = Filas.ValorEnFila(Fila, Filas.IndiceCampo(Copia.DefCampo(c).Nombre));
  Copia.AgregarFila(std::move(valores));
  Copia.First();
}

QString NuevoId(TDataSet& Filas) {
  // Without an id column the index is -1, the scan ends at once and the first GUID is taken
  // unchecked.
  const int col = Filas.IndiceCampo(QStringLiteral("id"));
  auto usado = [&](const QString& id) {
    for (int f = 0; col >= 0 && f < Filas.RecordCount(); ++f)
      if (Filas.ValorEnFila(f, col).toString() == id) return true;
    return false;
  };
  QString id = CrearGUID();
  while (usado(id)) id = CrearGUID();
  return id;
}

void GuardarFila(const QString& Tabla, TMemTable& Copia, const QString& Prefijo) {
  QString error;
  if (!ActualizarInsertarRegistroLocal(Tabla, QStringLiteral("id"), Copia, error)) throw Excepcion(Prefijo + error);
}

bool PedidosTieneColumna(const QString& Columna) {
  TListaColumnas* lista = ListaColumnasDe(QStringLiteral("Pedidos"));
  if (!lista) return ExisteTablaCampo(QStringLiteral("Pedidos"), Columna);
  // If the list is still empty after the fill, the answer is false for every column, and the
  // optional ones are then skipped.
  if (lista->Count() == 0) (void)CreaEstructuraEnStringList(QStringLiteral("Pedidos"));  // a failure is logged there
  return lista->Contiene(Columna.toLower());
}

bool CopiaTieneColumna(TDataSet& Copia, const QString& Columna) { return Copia.IndiceCampo(Columna) >= 0; }

void EscribirSi(TDataSet& Copia, const QString& Columna, const QVariant& Valor) {
  if (CopiaTieneColumna(Copia, Columna)) Copia.FieldByName(Columna).SetValue(Valor);
}

void EscribirEncabezadoDelivery(TDataSet& P, const QString& Fecha) {
  EscribirSi(P, QStringLiteral("iMesa"), 0);
  for (const char* c : {"fPedido", "fPreparacion", "fCarga"}) EscribirSi(P, QString::fromLatin1(c), Fecha);
  EscribirSi(P, QStringLiteral("sCodVendedor"), QStringLiteral("1"));
  EscribirSi(P, QStringLiteral("sCondVenta"), QStringLiteral("CDO"));
  EscribirSi(P, QStringLiteral("sCondPago"), QStringLiteral("EFE"));
  EscribirSi(P, QStringLiteral("bAnulado"), QStringLiteral("F"));
  EscribirSi(P, QStringLiteral("iTipo"), kPedidoTipoDelivery);
}

QString AhoraISO() { return FechaAISOUTC(AhoraFH()); }

void EscribirEncabezadoVenta(TVentaEnCurso& Venta, TMemTable& P) {
  auto campo = [&P](const char* c) { return P.FieldByName(QString::fromLatin1(c)); };
  TMemTable& Clientes = Venta.Clientes;
  const bool hayClientes = Clientes.Active() && !Clientes.IsEmpty();
  // With no customer loaded the column is set to null, not left alone, so a reused row does not
  // keep an earlier customer.
  campo("idCliente").SetValue(hayClientes ? QVariant(Clientes.FieldByName(QStringLiteral("id")).AsString()) : QVariant());
  campo("rTotNeto").SetValue(Venta.TotalNeto.ADouble());
  campo("rTotDescuento").SetValue(Venta.TotalDescuentos.ADouble());
  campo("rTotImpuestos").SetValue(Venta.TotalImpuestos.ADouble());
  campo("rTotBruto").SetValue(Venta.TotalVenta.ADouble());
  // The seller: both columns null while Vendedores is empty; the id only from version 27.
  TMemTable& V = Venta.Vendedores;
  const bool hayVendedor = V.Active() && !V.IsEmpty();
  campo("sCodVendedor").SetValue(hayVendedor ? QVariant(V.FieldByName(QStringLiteral("sCodVendedor")).AsString()) : QVariant());
  if (VersionParametros >= 27)
    campo("idVendedor").SetValue(hayVendedor ? QVariant(V.FieldByName(QStringLiteral("id")).AsString()) : QVariant());
  campo("sCondVenta").SetValue(Venta.VentaACredito ? QStringLiteral("CRE") : QStringLiteral("CDO"));
  for (const char* c : {"iOrigen", "iTipoPago"}) {
    const QString col = QString::fromLatin1(c);
    // Only a null is replaced: an order stored with origin 2 keeps it when saved again, while a
    // new row gets 0.
    if (PedidosTieneColumna(col) && P.FieldByName(col).IsNull()) P.FieldByName(col).SetValue(0);
  }
  if (hayClientes) {
    // These texts come from the sale's global values, not from the Clientes row. Without a
    // customer the three columns keep what they held, unlike idCliente.
    EscribirSi(P, QStringLiteral("sNombre"), NombreClienteVenta);
    EscribirSi(P, QStringLiteral("sDomicilio"), DomicilioClienteVenta);
    EscribirSi(P, QStringLiteral("sTelefono"), TelefonoClienteVenta);
  }
}

}  // namespace pedidos_interno
