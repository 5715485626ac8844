// Deleting a sale line: the supervisor code, the reason, the audit row, the add-on lines, the
// kitchen's cancellation, the order hooks and the row.
#include "sale/umostradorventa.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/upedidositemseliminados.h"
#include "sale/urengventas_calculo.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

using namespace calculo_renglon;

namespace {

// The supervisor's code on the masked keypad; true when the deletion may go on. A code that
// cannot be checked (not a number, a database failure) counts as rejected.
bool SupervisorAutoriza() {
  if (!HayOperadoresConCodigoSupervisor || OperadorEsSupervisor) return true;
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Código de Supervisor");
  s.Texto = QStringLiteral("Para poder eliminar el renglón, ingrese el código de Supervisor:");
  s.Oculto = true;
  s.Entrada = TTipoEntrada::CodigoNumerico;
  const std::optional<QString> codigo = PedirTextoModal(s);
  if (!codigo) return false;
  bool valido = false;
  try {
    valido = VerificarCodigoSupervisor(*codigo);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("VerificarCodigoSupervisor: ") + MensajeDe(e));
  }
  if (!valido)
    MensajeModal(QStringLiteral("Mostrova"), QStringLiteral("El código de supervisor ingresado no es válido."),
                 TTipoMensaje::Error);
  return valido;
}

}  // namespace

void TMostradorVenta::EliminarRenglon(TRengVentas& Renglon) {
  TMemTable& tbl = Venta.tblRenglones;
  // 1.
  if (!SupervisorAutoriza()) return;
  // 2.
  QString idMotivo = QStringLiteral("1");
  const bool mesa = TablaAbierta();
  if ((UsarMotivosEliminacionMostrador && !mesa) || (UsarMotivosEliminacionMesas && mesa)) {
    const std::optional<QString> elegido = Vista().PedirMotivoEliminacion();
    if (!elegido) return;
    idMotivo = *elegido;
  }
  // 3. A failed insert is logged and does not stop the deletion.
  const QString tipo = Renglon.TipoProducto().toUpper();
  const QString linea = (tipo == QLatin1String("S") || tipo == QLatin1String("U")) ? Renglon.BasePanel().TextoNombre
                                                                                   : Renglon.LabelProducto();
  (void)RegistrarRenglonEliminado(idMotivo, NombreVendedorEliminacion(Venta.Vendedores), Venta.NumeroMesaActual,
                                  linea);
  // 4.1.
  if (!tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent)) return;
  // 4.2.
  if (!Renglon.bEsAdicional) {
    EliminarAdicionales(Renglon);
    if (!tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent)) return;
  }
  // 4.3.
  if (UsarImpresoraPOSComanda && ImprimirComandaAlEliminarRenglon && mesa) {
    const double impreso = ObtenerValorTablaRealDesdeFS(
        QStringLiteral("iCantidadImpreso"), QStringLiteral("PedidosItems"),
        QStringLiteral("idPedido = (Select id From Pedidos where iMesa=") + QString::number(Venta.NumeroMesaActual) +
            QStringLiteral(") AND idNumLinea=") + QString::number(Renglon.RecordCurrent));
    if (impreso > 0 && Venta.Productos.Locate(QStringLiteral("id"), Renglon.idProducto)) {
      if (Ganchos.ImprimirComandaRenglonEliminado)
        Ganchos.ImprimirComandaRenglonEliminado(Venta.Productos, Venta.NumeroMesaActual, Renglon.LabelProducto(),
                                                Renglon.Quantity());
      else EscribirLog(QStringLiteral("ImprimirComandaRenglonEliminado: la impresión de comandas no está disponible"));
    }
    (void)tbl.Locate(QStringLiteral("idRenglon"), Renglon.RecordCurrent);
  }
  // 4.4. to 4.8.: Eliminado set, the panel hidden and the release queued at once, so the
  // after-delete refresh counts the sale without this line.
  Venta.QuitarRenglon(Renglon);
  QuitarRenglonDePedido(tbl);
  tbl.Delete();
  RefrescarTrasEliminar();
}

void TMostradorVenta::EliminarAdicionales(TRengVentas& Renglon) {
  TMemTable& tbl = Venta.tblRenglones;
  const QString propio = QString::number(Renglon.RecordCurrent);
  const QString clave = Renglon.idRengVentas.isEmpty() ? propio : Renglon.idRengVentas;
  std::vector<TRengVentas*> adicionales;
  for (TRengVentas* r : Venta.Renglones())
    if (r != &Renglon && r->bEsAdicional && (r->idRenglonPadre == clave || r->idRenglonPadre == propio))
      adicionales.push_back(r);
  for (TRengVentas* r : adicionales) {
    try {
      const bool conFila = tbl.Locate(QStringLiteral("idRenglon"), r->RecordCurrent);
      Venta.QuitarRenglon(*r);
      if (conFila) {
        QuitarRenglonDePedido(tbl);
        tbl.Delete();
        RefrescarTrasEliminar();
      }
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Eliminar adicional ") + r->Name() + QStringLiteral(": ") + MensajeDe(e));
    }
  }
}
