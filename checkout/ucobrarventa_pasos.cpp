// The check and decision steps of the charge: the document checks, the lines, the discount caps,
// the LAN client, the sale condition, the zero total, the credit confirmation, the kitchen order,
// the totals of the lines being documented and the split of an exchange's lines.
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>

namespace {

// These steps decide whether a charge may go on and under which condition, and prepare the lines
// it documents. Most checks return true to stop the charge, having already shown their message or
// question; TieneRenglones is the opposite, true meaning there is something to charge. They share
// the engine's state: the sale condition has to be set before EsContado is asked, and the credit
// confirmation answers through Confirmada rather than a return value. In an exchange the lines are
// split first, then Renglones is pointed at one half and CalcularTotales runs for it, once per
// document.
const QString kTituloInformacion = QStringLiteral("Información");
const QString kTituloConfirmacion = QStringLiteral("Confirmación");
const QString kTituloError = QStringLiteral("Error");

QString TituloAplicacion() { return QCoreApplication::applicationName(); }

// The lines table's controls off during a walk and on again afterwards, also after a failure.
class TControlesDeshabilitados {
public:
  explicit TControlesDeshabilitados(TMemTable& Tabla) : m_tabla(Tabla) { m_tabla.DisableControls(); }
  ~TControlesDeshabilitados() { m_tabla.EnableControls(); }
  // A copy would switch the controls on a second time when destroyed, unbalancing the single
  // DisableControls.
  TControlesDeshabilitados(const TControlesDeshabilitados&) = delete;
  TControlesDeshabilitados& operator=(const TControlesDeshabilitados&) = delete;

private:
  TMemTable& m_tabla;
};

}  // namespace

bool TCobrarVenta::VerificarErroresComprobante() {
  const double total = Total.ADouble();
  const QString razonSocial = CobroComun::Texto(Clientes, QStringLiteral("sRazonSocial")).trimmed().toUpper();
  // A cap of 0 means no cap, and a total equal to the cap passes. The name is trimmed and
  // upper-cased first, so " Consumidor Final" also matches.
  if (razonSocial == QStringLiteral("CONSUMIDOR FINAL") && rMontoMaximoTicketConsumidorFinal > 0 &&
      total > rMontoMaximoTicketConsumidorFinal) {
    MensajeModal(kTituloInformacion,
                 QStringLiteral("El total (") + FormatearImporte(total) +
                     QStringLiteral(") supera el monto máximo configurado para los ticket a Consumidor Final (") +
                     FormatearImporte(rMontoMaximoTicketConsumidorFinal) + QStringLiteral(")."),
                 TTipoMensaje::Informacion);
    return true;
  }
  // The general cap applies to every customer, including a final consumer who passed the cap
  // above.
  if (rMontoMaximoTicket > 0 && total > rMontoMaximoTicket) {
    MensajeModal(kTituloInformacion,
                 QStringLiteral("El total (") + FormatearImporte(total) +
                     QStringLiteral(") supera el monto máximo configurado para los ticket (") +
                     FormatearImporte(rMontoMaximoTicket) + QStringLiteral(")."),
                 TTipoMensaje::Informacion);
    return true;
  }
  if (!Clientes || !Clientes->Active() || Clientes->RecordCount() == 0) {
    MensajeModal(kTituloInformacion, QStringLiteral("Seleccione el cliente al que quiere realizar la Factura de Venta."),
                 TTipoMensaje::Informacion);
    return true;
  }
  // The question appears only when the clock is in doubt; any answer other than Ok stops the
  // charge.
  if (RelojDudoso &&
      MensajeModal(kTituloConfirmacion,
                   QStringLiteral("Aparentemente la fecha y hora del equipo NO es correcta. ¿Confirma emitir el "
                                  "comprobante?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok)
    return true;
  return false;
}

bool TCobrarVenta::TieneRenglones() { return Renglones && Renglones->Active() && Renglones->RecordCount() > 0; }

bool TCobrarVenta::RevisarLimitesDescuento(const std::function<bool()>& LimitesCumplidos) {
  // The callback returns true when the limits are met. Without a callback nothing is checked and
  // the charge goes on.
  if (!LimitesCumplidos || LimitesCumplidos()) return false;
  MensajeModal(kTituloError,
               QStringLiteral("Error guardando el comprobante: ") + QStringLiteral("\r\n") +
                   QStringLiteral("Los descuentos aplicados superan los limites del Cliente/Producto/Punto de "
                                  "Venta/Operador. Reviselos."),
               TTipoMensaje::Error);
  return true;
}

bool TCobrarVenta::GuardarPedidoEnLAN(const std::function<void()>& EnviarPedido) {
  // With HacerPedidosEnLANSoloMesas on, the charge continues here as usual, and the closing steps
  // clear the table over the LAN instead.
  if (!HacerPedidosEnLAN || IPMostrova.isEmpty() || HacerPedidosEnLANSoloMesas) return false;
  if (MensajeModal(kTituloConfirmacion, QStringLiteral("¿Confirma enviar el pedido en LAN?"), TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) == TBoton::Ok &&
      EnviarPedido)
    EnviarPedido();
  // A LAN client never documents a sale itself, whatever the answer.
  return true;
}

// PasosDelPago may still replace this with "CRE" afterwards, for a sale invoiced beforehand.
void TCobrarVenta::InicializarCondicionDeVenta() {
  CondicionVenta = EsCredito ? QStringLiteral("CRE") : QStringLiteral("CDO");
}

bool TCobrarVenta::EsContado() const { return CondicionVenta == QStringLiteral("CDO"); }

// The flag alone is not enough: the sale must also come from an order, delivery or other.
bool TCobrarVenta::EsVentaFacturadaPrevia() const {
  return FacturadaPrevia && (!IdPedidoDelivery.isEmpty() || !IdPedido.isEmpty());
}

bool TCobrarVenta::CancelaPorTotalCero() {
  // A test sale never gets the question, because CargarMotor gives it a total of 1.
  if (Total != Currency()) return false;
  const QString texto = QStringLiteral("La venta tiene un Total de %1 %2 . ¿Continuar con la facturación?")
                            .arg(sSimboloMoneda, FormatearImporte(0));
  return MensajeModal(TituloAplicacion(), texto, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) == TBoton::No;
}

// PasosDelPago copies Confirmada into PromocionesCongeladas, which is what lets the closing steps
// run. A refusal sets nothing here.
void TCobrarVenta::ConfirmarVentaACredito() {
  if (EsVentaFacturadaPrevia()) {
    if (MensajeModal(kTituloConfirmacion,
                     QStringLiteral("¿Confirma guardar la venta ya facturada a ") + NombreCliente + QStringLiteral("?"),
                     TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok) {
      Confirmada = true;
      // This branch can be reached with EsCredito still false, since a sale invoiced beforehand is
      // forced to "CRE" whatever that flag said.
      EsCredito = true;
    }
    return;
  }
  const QString razonSocial = CobroComun::Texto(Clientes, QStringLiteral("sRazonSocial"));
  if (MensajeModal(kTituloConfirmacion,
                   QStringLiteral("Confirma emitir el comprobante a ") + razonSocial + QStringLiteral(" a CREDITO?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok)
    Confirmada = true;
}

bool TCobrarVenta::TieneProductosParaComanda() {
  // Only a plain sale without table or order qualifies. The sale half of an exchange does too, as
  // DocumentarCambio sets TipoOperacion to 0 for it; the credit note half does not.
  if (Mesa != 0 || !IdPedidoDelivery.isEmpty() || !IdPedido.isEmpty() || TipoOperacion != 0) return false;
  if (!UsarImpresoraPOSComanda && !UsarKVS) return false;
  if (!Renglones || !Productos || !Renglones->Active()) return false;
  TMemTable& r = *Renglones;
  const TMarcador marca = r.GetBookmark();
  bool hay = false;
  // The column is looked up once, before the walk, because the products table may lack it.
  const bool conTag2 = CobroComun::TieneColumna(Productos, QStringLiteral("iTag2"));
  for (r.First(); !r.Eof() && !hay; r.Next()) {
    const QString idProducto = r.FieldByName(QStringLiteral("idProducto")).AsString();
    if (!CobroComun::UbicarProducto(*Productos, idProducto)) continue;
    const qint64 tag = Productos->FieldByName(QStringLiteral("iTag")).AsInteger();
    if (tag != 0 || (conTag2 && Productos->FieldByName(QStringLiteral("iTag2")).AsInteger() != 0)) {
      hay = true;
    } else {
      // The family is queried only when the product has no tag of its own. An empty or non-numeric
      // family tag converts to 0 and counts as none, while "3 " counts as a tag.
      const QString idFamilia = CobroComun::Texto(Productos, QStringLiteral("idFamilia"));
      if (idFamilia.isEmpty()) continue;
      QString tagFamilia;
      ObtenerValorTablaDesdeFS(QStringLiteral("iTag"), QStringLiteral("Familias"),
                               QStringLiteral("id=") + QuotedStr(idFamilia), tagFamilia);
      hay = tagFamilia.trimmed().toLongLong() != 0;
    }
  }
  // The walk moved the cursor, so the line that was current is selected again.
  if (r.BookmarkValid(marca)) r.GotoBookmark(marca);
  return hay;
}

void TCobrarVenta::CalcularTotales() {
  // Zeroing comes before the early return, so a missing or closed lines table gives totals of 0
  // and not those of an earlier document.
  Total = TotalImpuestos = TotalNeto = TotalDescuentos = TotalPromociones = Currency();
  if (!Renglones || !Renglones->Active()) return;
  TMemTable& r = *Renglones;
  try {
    // Declared inside the try, so the controls are on again before the catch shows its message.
    TControlesDeshabilitados controles(r);
    for (r.First(); !r.Eof(); r.Next()) {
      // Signs are kept: returned lines of -100 and -50 give a Total of -150.
      Total += CobroComun::Moneda(r, QStringLiteral("rTotal"));
      TotalImpuestos += CobroComun::Moneda(r, QStringLiteral("rImpuestos"));
      TotalNeto += CobroComun::Moneda(r, QStringLiteral("rNeto"));
      TotalDescuentos += CobroComun::Moneda(r, QStringLiteral("rDescuentos"));
      TotalPromociones += CobroComun::Moneda(r, QStringLiteral("rPromociones"));
    }
  } catch (const std::exception& e) {
    const QString texto = QStringLiteral("Error al calcular totales: ") + QString::fromUtf8(e.what());
    EscribirLogError(texto);
    MensajeModal(kTituloError, texto, TTipoMensaje::Error);
  }
}

// Renglones must be set, as it is used unchecked. Lines of 500, -200 and 0 put the first in the
// positives and the second in the negatives; the zero line goes to neither.
void TCobrarVenta::SepararRenglonesPorSigno() {
  TMemTable& r = *Renglones;
  RenglonesPositivos = std::make_unique<TMemTable>();
  RenglonesNegativos = std::make_unique<TMemTable>();
  r.SetFilter(QStringLiteral("rTotal > 0"));
  r.SetFiltered(true);
  CopiarDataSet(*RenglonesPositivos, r, true);
  // The filter is still switched on, so changing its text is enough to select the other half.
  r.SetFilter(QStringLiteral("rTotal < 0"));
  CopiarDataSet(*RenglonesNegativos, r, true);
  // The source table is left unfiltered with its filter text cleared, so later walks see all its
  // lines.
  r.SetFiltered(false);
  r.SetFilter(QString());
}
