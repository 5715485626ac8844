// The sale's header row (GuardarVentasMain) and the one transaction that stores a document
// (ConfirmarGuardado).
#include "checkout/ucobrarventa.h"

#include "checkout/ucobrarventa_comun.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_retencion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/importes.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "records/ventas.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

#include <utility>

using namespace CobroComun;

namespace {

const QString kNoSePuedeVenta = QStringLiteral("No se puede Agregar Venta: ");

// The customer's document kind and number by the rules of the sale row: the tax number, the
// generic numbers, a valid CUIT, the identity document, and the document typed at checkout last.
void AsignarDocumentoCliente(TVentas& v, TMemTable* Clientes, const QString& DocumentoCliente) {
  const QString cuit = Texto(Clientes, QStringLiteral("sCUIT"));
  const QString documento = Texto(Clientes, QStringLiteral("sDocumento"));
  v.doctipo = 80;
  v.docnro = CUITANumero(cuit);
  static const QStringList kGenericos = {QStringLiteral("2000000001"), QStringLiteral("20111111112"),
                                         QStringLiteral("99999999"),   QStringLiteral("20222222223"),
                                         QStringLiteral("0"),          QStringLiteral("23232323")};
  if (kGenericos.contains(cuit)) {
    if (UsarCUITGenerico) {
      v.doctipo = 80;
      v.docnro = int64_t(20111111112);
    } else {
      v.doctipo = 99;
      v.docnro = int64_t(0);
    }
  } else if (cuit.length() > 10 && ValidarCUIT(cuit)) {
    v.doctipo = 80;
    v.docnro = CUITANumero(cuit);
  } else if (documento.length() >= 4) {
    v.doctipo = 96;
    v.docnro = int64_t(documento.toLongLong());
  }
  if (!DocumentoCliente.isEmpty()) {
    v.doctipo = 96;
    v.docnro = int64_t(DocumentoCliente.toLongLong());
  }
}

// Whether the engine numbers the document itself: the authority numbers an electronic one (and
// the CAEA series is its own), the fiscal printer a fiscal one; pending documents are always ours.
bool NumeroPropio(const TCobrarVenta& M) {
  if (M.EsCAEA) return false;
  if (M.TipoComprobante == QLatin1String("PSP") || M.TipoComprobante == QLatin1String("NCP")) return true;
  return iTipo != 2 && iTipo != 3;
}

}  // namespace

void TCobrarVenta::GuardarVentasMain() {
  // The lines of a document's save reach the log before it goes on: after a crash the log
  // tells which document was being stored.
  const TLogAlInstante alInstante;
  if (m_pendiente.Abierto) EscribirLog(QStringLiteral("Comprobante sin confirmar descartado: ") + IdVenta);
  m_pendiente = TComprobantePendiente();
  m_pendiente.Abierto = true;
  m_pendiente.Ids.insert(IdVenta);
  m_pendiente.IdVenta = IdVenta;
  try {
    MostrarEnEtiqueta(QStringLiteral("Guardando..."));
    EscribirLogTiempo(QStringLiteral("TVentas.Create"));
    TVentas v;
    const bool documentoFiscal = TipoComprobante != QLatin1String("PSP") && TipoComprobante != QLatin1String("NCP");
    if (iTipo == 3 && documentoFiscal) {
      v.cae = ResultadoFE.CAE;
      v.caefchvto = ResultadoFE.CAEFchVto;
    }
    v.idempresa = idEmpresa;
    v.idsucursal = idSucursal;
    v.iddeposito = idDeposito;
    v.id = IdVenta;
    v.idtipodoc = TipoComprobante;
    v.idpv = idPV;
    if (EsCAEA) {
      const int pvCAEA = ObtenerPVCAEA();
      v.idpvcaea = pvCAEA;
      EscribirLog(QStringLiteral("Guardando Venta CAEA ") + TipoComprobante + QLatin1Char('-') +
                  QString::number(pvCAEA) + QLatin1Char('-') + QString::number(NumeroComprobante));
    } else {
      v.idpvcaea = 0;
      EscribirLog(QStringLiteral("Guardando Venta ") + TipoComprobante + QLatin1Char('-') + QString::number(idPV) +
                  QLatin1Char('-') + QString::number(NumeroComprobante));
    }
    // The serial fiscal printer numbers its own documents: its counter stands in the CAE column,
    // but only where a fiscal printer documents the sale, never over an authority's CAE.
    if (TLazCF* driver = DriverImpresoraFiscal(); driver && iTipo == 2 && driver->ContadorDocumentos() > 0)
      v.cae = QString::number(driver->ContadorDocumentos() + 1);
    v.idnumdoc = NumeroComprobante;

    EscribirLog(QStringLiteral("TVentas Clientes"));
    v.idcliente = Texto(Clientes, QStringLiteral("id"));
    v.iaplicstock = AplicaStock;
    AsignarDocumentoCliente(v, Clientes, DocumentoCliente);

    // A cash sale lands in the open box, which its cash movements open when there is none. The
    // box must start before the sale it holds: the closing's reports take the box's sales by
    // fCarga >= fInicio, and a box opened after the row was stamped would leave its first sale out.
    if (EsCondVentaContado(CondicionVenta.isEmpty() ? QStringLiteral("CDO") : CondicionVenta)) (void)ObtenerIdCajaAbierta();
    v.fdocumento = FechaAISOUTC(AhoraFH());
    v.fcarga = FechaAISOUTC(AhoraFH());
    // Money as every amount the program stores: the company's decimals (the totals are sums of
    // rounded lines, so this only keeps a stray figure from reaching the row unrounded).
    const Currency neto = RedondearImporte((TotalNeto + NetoIntereses).Abs());
    const Currency bruto = RedondearImporte((Total + Intereses).Abs());
    v.rtotneto = neto;
    v.rtotdescuento = RedondearImporte(TotalDescuentos);
    v.rtotpromociones = RedondearImporte(TotalPromociones);
    v.rtotimpuestos = RedondearImporte(TotalImpuestos.Abs());
    v.rtotbruto = bruto;
    TotalNeto = neto;
    Total = bruto;

    EscribirLog(QStringLiteral("TVentas tblPedidos idDelivery"));
    if (!IdPedidoDelivery.isEmpty() && TieneColumna(Pedidos, QStringLiteral("iddelivery")) &&
        TieneColumna(Ventas, QStringLiteral("iddelivery"))) {
      QString delivery;
      ObtenerValorTablaDesdeFS(QStringLiteral("idDelivery"), QStringLiteral("Pedidos"),
                               QStringLiteral("id=") + QuotedStr(IdPedidoDelivery), delivery);
      v.iddelivery = delivery;
    }
    EscribirLog(QStringLiteral("TVentas tblPedidos iComensales"));
    if (Mesa != 0) {
      if (TieneColumna(Pedidos, QStringLiteral("icomensales")) && TieneColumna(Ventas, QStringLiteral("icomensales"))) {
        const qint64 comensales = ObtenerValorTablaIntDesdeFS(QStringLiteral("icomensales"), QStringLiteral("Pedidos"),
                                                              QStringLiteral("iMesa=") + QString::number(Mesa));
        // A table without an order row has no diners to record.
        if (comensales != kNoEncontrado) v.icomensales = int32_t(comensales);
      }
    } else {
      v.icomensales = Comensales;
    }
    v.sconcepto = QString::number(Mesa);
    if (!EsCondVentaContado(CondicionVenta)) v.rtotsaldo = FacturadaPrevia ? Currency() : Total;

    EscribirLog(QStringLiteral("TVentas Vendedores"));
    if (Vendedores && Vendedores->Active() && !Vendedores->IsEmpty())
      v.scodvendedor = Texto(Vendedores, QStringLiteral("sCodVendedor"));
    if (CondicionVenta.isEmpty()) CondicionVenta = QStringLiteral("CDO");
    PuntosFidelizacion = 0;

    EscribirLog(QStringLiteral("TVentas Fidelizacion"));
    std::optional<TCampo> fidelizar;
    if (Clientes && Clientes->Active() && !Clientes->Eof())
      fidelizar = Clientes->FindField(QStringLiteral("bFidelizar"));
    if (bUsarFidelizacion && fidelizar && !fidelizar->IsNull() && fidelizar->AsString() == QLatin1String("T") &&
        TieneColumna(Productos, QStringLiteral("iPuntosFidelizacion")) && Renglones) {
      for (Renglones->First(); !Renglones->Eof(); Renglones->Next()) {
        if (!EsperarDataSetListo(*Productos)) continue;
        if (!UbicarProducto(*Productos, Renglones->FieldByName(QStringLiteral("idProducto")).AsString())) continue;
        const qint64 puntos = Productos->FieldByName(QStringLiteral("iPuntosFidelizacion")).AsInteger();
        if (puntos > 0)
          PuntosFidelizacion += int(Renglones->FieldByName(QStringLiteral("rCantidad")).AsInteger() * puntos);
      }
    }
    v.ipuntosfidelizacion = PuntosFidelizacion > 0 && !(ImporteGiftCard > Currency()) ? PuntosFidelizacion : 0;

    v.scondventa = CondicionVenta;
    v.scondpago = CondicionPago;
    v.banulado = QStringLiteral("F");
    if (TipoOperacion == 1 || TipoOperacion == 2) {
      v.idnctipodoc = TipoComprobanteAsociado;
      v.idncpv = PuntoVentaAsociado;
      v.idncnumdoc = NumeroAsociado;
    }
    v.soperadorcreacion = ObtenerUsuarioSinRealm(UsuarioLogin);
    v.rintereses = Intereses;
    v.fcreacion = FechaAISOUTC(AhoraFH());
    v.insertedon = FechaAISOUTC(AhoraFH());
    if (sPais.trimmed().toLower() == QLatin1String("panama")) v.scufe = CUFE;

    EscribirLog(QStringLiteral("TVentas Agregar Registro"));
    QString sql;
    try {
      sql = v.GenerarSQL(false);
    } catch (const std::exception& e) {
      throw Excepcion(kNoSePuedeVenta + MensajeDe(e));
    }
    Agregar(sql, TTipoFila::Venta);
    MostrarEnEtiqueta(QString());
  } catch (...) {
    m_pendiente = TComprobantePendiente();
    throw;
  }
}

QStringList TCobrarVenta::SentenciasPendientes() const {
  QStringList sqls;
  for (const TSentencia& s : m_pendiente.Sentencias) sqls << s.Sql;
  return sqls;
}

void TCobrarVenta::ConfirmarGuardado() {
  const TLogAlInstante alInstante;
  ComprobarPendiente("ConfirmarGuardado");
  QStringList sqls = SentenciasPendientes();
  // The number is taken where the sale is committed: another sale stored since the provisional
  // number was read (one over HTTP, another till's) cannot share it.
  const bool numeroPropio = NumeroPropio(*this) && !m_pendiente.IdVenta.isEmpty();
  if (numeroPropio) sqls << SentenciasNumeroLocal(m_pendiente.IdVenta, idPV, TipoComprobante);
  QString error;
  int indice = -1;
  if (!EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sqls, error, &indice)) {
    // Nothing of the document is stored: the next attempt starts it again.
    const TSentencia* fallida = indice >= 0 && size_t(indice) < m_pendiente.Sentencias.size()
                                    ? &m_pendiente.Sentencias[size_t(indice)]
                                    : nullptr;
    const TTipoFila tipo = fallida ? fallida->Tipo : TTipoFila::Venta;
    const QString guardia = fallida ? fallida->Guardia : QString();
    m_pendiente = TComprobantePendiente();
    if (tipo == TTipoFila::Stock) throw Excepcion(error);
    struct TTexto {
      const char* Tabla;
      const char* Prefijo;
    };
    const TTexto texto = tipo == TTipoFila::VentaItem    ? TTexto{"VentasItems", "No se puede Agregar VentaItem: "}
                         : tipo == TTipoFila::VentaStock ? TTexto{"Ventasstock", "No se puede Agregar VentaStock: "}
                         : tipo == TTipoFila::MovCaja    ? TTexto{"MovCaja", "No se puede Agregar MovCaja: "}
                                                         : TTexto{"Ventas", "No se puede Agregar Venta: "};
    const QString causa = RedactarSQL(error);
    EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarRegistroTabla/") + QLatin1String(texto.Tabla) +
                     QStringLiteral(" ERROR:  ") + causa);
    const QString mensaje = QLatin1String(texto.Prefijo) + causa;
    if (tipo == TTipoFila::MovCaja)
      EscribirLogError(QStringLiteral("Error al GuardarMovimientoDeCajaMain ") + guardia + QStringLiteral(": ") +
                       mensaje);
    throw Excepcion(mensaje);
  }

  if (numeroPropio) {
    const qint64 numero = ObtenerValorTablaIntDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"),
                                                      QStringLiteral("id=") + QuotedStr(m_pendiente.IdVenta));
    if (numero != kNoEncontrado && numero > 0) NumeroComprobante = int(numero);
  }

  // The document printed for this sale is now recorded by it: no retry is left to serve.
  if (Venta) Venta->ComprobanteFiscalImpreso.reset();
  // Likewise the authority's approval kept for a retry: the stored document carries it now.
  if (Venta) Venta->AutorizacionSinGuardar.reset();

  // The screens see the new stock at once; the stored rows are what counts, so a failure here
  // is only logged.
  const TComprobantePendiente hecho = std::exchange(m_pendiente, TComprobantePendiente());
  if (Productos && EsperarDataSetListo(*Productos)) {
    for (const TMovimientoStock& m : hecho.Stock) {
      try {
        if (!UbicarProducto(*Productos, m.idProducto)) continue;
        Productos->Edit();
        Productos->FieldByName(QStringLiteral("rStock"))
            .SetValue(Numero(*Productos, QStringLiteral("rStock")) + m.Cantidad);
        Productos->Post();
      } catch (const std::exception& e) {
        if (Productos->State() != TEstadoDataSet::Navegando) Productos->Cancel();
        EscribirLogError(QStringLiteral("Error al mover el stock en memoria de ") + m.idProducto +
                         QStringLiteral(": ") + MensajeDe(e));
      }
    }
  }
  for (int i = 0; i < hecho.Cupones; ++i) {
    try {
      if (ImprimirCuponMercadoPago) ImprimirCuponMercadoPago(ReferenciaPago, Impresora, EtiquetaEstado, MostrarEstado);
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Error al imprimir el cupón de pago: ") + MensajeDe(e));
    }
  }
}
