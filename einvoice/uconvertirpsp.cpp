// Converting a pending sale into an electronic invoice through the closing engine, and informing
// a CAEA sale to the authority.
#include "einvoice/uconvertirpsp.h"

#include "checkout/ucobrarventa.h"
#include "checkout/upasoscobro.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_backup.h"
#include "data/globales_balanza.h"
#include "data/globales_caja.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_log.h"
#include "data/globales_memoria.h"
#include "data/globales_retencion.h"
#include "data/globales_textos.h"
#include "data/ualsalir.h"
#include "einvoice/ucaea.h"
#include "einvoice/uventanaprincipalfe.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <functional>
#include <optional>

std::atomic<bool> PreguntarCliente{false};

namespace {

// The picker's modal result when the operator confirmed.
constexpr int kResultadoAceptar = 1;

const QString kConvirtiendoPSP = QStringLiteral("Convirtiendo PSP");
const QString kClienteNoIdentificado =
    QStringLiteral("No se puede identificar al cliente asociado a la venta. idVenta:");

// --- Authorisations whose sale could not be saved -------------------------------------------------
// A conversion whose rows could not be rewritten after the authority issued the document leaves
// that document here, under the sale's id; the next conversion of the sale hands it to the
// e-invoice step, which takes it when it is still this sale's (AutorizacionCorresponde) instead of
// asking for another.

QMutex g_mutexRetenidas;
QHash<QString, TVentaEnCurso::TAutorizacionSinGuardar> g_retenidas;

std::optional<TVentaEnCurso::TAutorizacionSinGuardar> AutorizacionRetenida(const QString& IdVenta) {
  QMutexLocker l(&g_mutexRetenidas);
  const auto it = g_retenidas.constFind(IdVenta);
  if (it == g_retenidas.constEnd()) return std::nullopt;
  return *it;
}

void RetenerAutorizacion(const QString& IdVenta, const std::optional<TVentaEnCurso::TAutorizacionSinGuardar>& A) {
  QMutexLocker l(&g_mutexRetenidas);
  if (A) g_retenidas.insert(IdVenta, *A);
  else g_retenidas.remove(IdVenta);
}

// The sale the e-invoice step keeps an approval in until the rows are stored. A conversion has no
// sale on screen: this one stands on tables of its own and the conversion's lines.
struct TVentaDeConversion {
  explicit TVentaDeConversion(TMemTable& Renglones)
      : Venta(TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, Renglones}) {}
  TMemTable Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido;
  TVentaEnCurso Venta;
};

// The engine's status label is the main window's information label.
class TEtiquetaVentanaFE : public IEtiquetaEstado {
public:
  explicit TEtiquetaVentanaFE(std::shared_ptr<TVentanaPrincipalFE> Ventana) : m_ventana(std::move(Ventana)) {}
  void SetCaption(const QString& Texto) override { m_ventana->MostrarInformacion(Texto); }

private:
  std::shared_ptr<TVentanaPrincipalFE> m_ventana;
};


bool EsDocumentoPendiente(const QString& Tipo) {
  return Tipo == QLatin1String("PSP") || Tipo == QLatin1String("NCP");
}

bool EnHiloPrincipalDelPrograma() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Loads a selection; raises the loader's failure.
void Cargar(const QString& Sql, TMemTable& Destino) {
  QString error;
  if (!CargarQueryDesdeFS(Sql, Destino, &error)) throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  Destino.First();
}

// A column of the current row as text; empty without a row or the column.
QString Texto(TDataSet& Datos, const char* Columna) {
  if (Datos.Eof()) return {};
  const auto campo = Datos.FindField(QLatin1String(Columna));
  return campo ? campo->AsString() : QString();
}

Currency Importe(TDataSet& Datos, const char* Columna) {
  return Currency::DesdeDouble(Datos.FieldByName(QLatin1String(Columna)).AsFloat());
}

// The kind of operation a pending document is converted under: the main window's, unless that
// contradicts the document (a "PSP" is a sale, an "NCP" a credit note), which would authorise an
// invoice for a credit note or the other way round.
int OperacionDeConversion(const QString& Tipo) {
  const bool notaDeCredito = Tipo == QLatin1String("NCP");
  const bool operacionNotaDeCredito = TipoOperacion == 1 || TipoOperacion == 2;
  if (notaDeCredito == operacionNotaDeCredito) return TipoOperacion;
  EscribirLog(QStringLiteral("ConvertirPSPaFactura: un ") + Tipo + QStringLiteral(" se convierte como ") +
              (notaDeCredito ? QStringLiteral("nota de crédito") : QStringLiteral("venta")));
  return notaDeCredito ? 1 : 0;
}

// The e-invoice step as the checkout runs it; without the step installed an electronic document
// cannot be authorised.
void VerificarYHacerFacturaElectronica(TCobrarVenta& M) {
  if (M.Pasos.VerificarYHacerFacturaElectronica) return M.Pasos.VerificarYHacerFacturaElectronica(M);
  const bool electronico = M.Pasos.EsFacturaElectronica ? M.Pasos.EsFacturaElectronica(M)
                                                        : iTipo == 3 && !EsDocumentoPendiente(M.TipoComprobante);
  if (electronico) M.MensajeErrorFE = kFacturaElectronicaNoDisponible;
}

// --- The informing's lines -----------------------------------------------------------------------

const char* const kColumnasRenglonCAEA[] = {"idProducto", "rCantidad", "sCodProducto", "sTipoProducto", "sNombre",
                                            "rPrecioU",   "rNeto",     "rPorcIVA",     "rPorcDGR",      "rDescuentos",
                                            "rPromociones", "rTotal",  "rImpuestos",   "rCostoU"};

// What the checkout stored of the taxes the document was printed with, as the amount builder
// reads them from a line.
struct TColumnaImpuesto {
  const char* Item;
  const char* Renglon;
};
const TColumnaImpuesto kImpuestosImpresos[] = {
    {"rValorImpInterno", "rValorImpInterno"}, {"rValorDGR", "rIIBB"}, {"rValorPercepIVA", "rPercepcionIVA"}};

void Escribir(TMemTable& Renglones, const char* Columna, const QVariant& Valor) {
  if (auto campo = Renglones.FindField(QLatin1String(Columna))) campo->SetValue(Valor);
}

void CopiarItemsCAEA(TDataSet& Items, TMemTable& Renglones) {
  int idRenglon = 0;
  for (Items.First(); !Items.Eof(); Items.Next()) {
    Renglones.Append();
    Renglones.FieldByName(QStringLiteral("idRenglon")).SetAsInteger(++idRenglon);
    for (const char* c : kColumnasRenglonCAEA)
      Renglones.FieldByName(QLatin1String(c)).SetValue(Items.FieldByName(QLatin1String(c)).AsVariant());
    for (const TColumnaImpuesto& c : kImpuestosImpresos) {
      const int i = Items.IndiceCampo(QLatin1String(c.Item));
      if (i >= 0) Escribir(Renglones, c.Renglon, Items.Valor(i));
    }
    // The RG 5329/23 perception is stored as its rate: its amount is rebuilt as the reprint does.
    const int porcentaje = Items.IndiceCampo(QStringLiteral("rPorcOtrosImpuestos"));
    if (porcentaje >= 0)
      Escribir(Renglones, "__ValorRG532923",
               Items.Valor(porcentaje).toDouble() * Items.FieldByName(QStringLiteral("rNeto")).AsFloat() / 100.0);
    Renglones.Post();
  }
}

}  // namespace

QString SentenciaItemsVentaPendiente(const QString& IdVenta, bool ConEAN) {
  return QStringLiteral("SELECT IFNULL(P.sCodProducto,'  ') as sCodProducto, ") +
         (ConEAN ? QStringLiteral("IFNULL(P.sEAN,'  ') as sEAN, ") : QString()) +
         QStringLiteral("IFNULL(VI.sConcepto,P.sNombre) as sProducto, IFNULL(P.sTipoProducto,'S') as sTipoProducto, "
                        "IFNULL(P.sNombre,VI.sConcepto) as sNombre, VI.* FROM VentasItems VI LEFT JOIN Productos P ON "
                        "(VI.idProducto = P.id) WHERE VI.idVenta = ") +
         QuotedStr(IdVenta) + QStringLiteral(" ORDER BY VI.idNumLinea");
}

void ConvertirPSPaFactura(const QString& IdVenta) {
  if (!HayVentanaPrincipalFE()) {
    EscribirLog(QStringLiteral("ConvertirPSPaFactura: no hay ventana principal; no se convierte la venta ") + IdVenta);
    return;
  }
  const std::shared_ptr<TVentanaPrincipalFE> ventana = VentanaPrincipalFE();
  TMemTable* clientes = ventana->Clientes();
  if (!clientes || !clientes->Active()) {
    EscribirLog(QStringLiteral("ConvertirPSPaFactura: la ventana principal no tiene clientes; no se convierte la venta ") +
                IdVenta);
    return;
  }

  TMemTable venta, items;
  Cargar(QStringLiteral("SELECT * FROM Ventas WHERE id=") + QuotedStr(IdVenta), venta);
  if (venta.IsEmpty()) return;
  const QString tipoPendiente = Texto(venta, "idTipoDoc");
  if (!EsDocumentoPendiente(tipoPendiente)) return;
  Cargar(SentenciaItemsVentaPendiente(IdVenta, true), items);

  TMemTable renglones;
  CreaEstructuraEnDataSet(QStringLiteral("Renglones"), renglones);
  renglones.Open();

  // Declared in this order so that the engine goes before the tables and the sale it refers to,
  // and the closing work (declared last) runs first.
  TVentaDeConversion conversion(renglones);
  conversion.Venta.AutorizacionSinGuardar = AutorizacionRetenida(IdVenta);
  TEtiquetaVentanaFE etiqueta(ventana);
  auto motor = std::make_unique<TCobrarVenta>();
  bool etiquetaMostrada = false;
  TAlSalir alSalir(QStringLiteral("ConvertirPSPaFactura"), [&] {
    RetenerAutorizacion(IdVenta, conversion.Venta.AutorizacionSinGuardar);
    if (etiquetaMostrada) ventana->MostrarInformacion(QString());
    ventana->LimpiarVenta();
    ventana->LimpiarForm();
    motor.reset();
  });

  TCobrarVenta& m = *motor;
  m.Clientes = clientes;
  m.Renglones = &renglones;
  m.Empresas = ventana->TablaEnMemoria(QStringLiteral("Empresas"));
  m.Productos = ventana->TablaEnMemoria(QStringLiteral("Productos"));
  m.ProductosExtendidos = ventana->TablaEnMemoria(QStringLiteral("ProductosExtendido"));
  m.Vendedores = ventana->TablaEnMemoria(QStringLiteral("Vendedores"));
  m.Ventas = ventana->TablaEnMemoria(QStringLiteral("Ventas"));
  m.VentasItems = ventana->TablaEnMemoria(QStringLiteral("VentasItems"));
  m.Ventasstock = ventana->TablaEnMemoria(QStringLiteral("VentasStock"));
  m.MovCaja = ventana->TablaEnMemoria(QStringLiteral("MovCaja"));
  m.Pedidos = ventana->TablaEnMemoria(QStringLiteral("Pedidos"));
  m.Venta = &conversion.Venta;
  m.EtiquetaEstado = &etiqueta;
  // No question and no fallback: a conversion either gets its CAE or changes nothing.
  m.VentaDePrueba = true;
  m.SinContingencia = true;
  m.MostrarEstado = true;
  m.IdVenta = IdVenta;
  m.Mesa = 0;
  m.ListaDePrecios = 1;
  m.EsPSP = false;
  m.TipoOperacion = OperacionDeConversion(tipoPendiente);
  m.NumeroAsociado = 0;
  m.PuntoVentaAsociado = 0;

  m.CargarRenglonesDesdeVenta(venta, items);
  m.Total = Importe(venta, "rTotBruto");
  m.TotalNeto = Importe(venta, "rTotNeto");
  m.TotalDescuentos = Importe(venta, "rTotDescuento");
  m.TotalImpuestos = Importe(venta, "rTotImpuestos");
  m.TotalPromociones = Importe(venta, "rTotPromociones");
  // The RG 5329/23 perception the sale was printed with, as the charge hands it to the request.
  const int rg5329 = renglones.IndiceCampo(QStringLiteral("__ValorRG532923"));
  if (rg5329 >= 0)
    for (int f = 0; f < renglones.RecordCount(); ++f)
      m.TotalPercepcionIVA += Currency::DesdeDouble(renglones.ValorEnFila(f, rg5329).toDouble());

  const bool conSelector = PreguntarCliente.load();
  if (conSelector) {
    const QString titulo = QStringLiteral("Cliente para ") + tipoPendiente + QLatin1Char('-') + Texto(venta, "idPV") +
                           QLatin1Char('-') + Texto(venta, "idNumDoc");
    if (ventana->SeleccionarCliente(titulo) != kResultadoAceptar) {
      EscribirLog(QStringLiteral("ConvertirPSPaFactura: sin cliente elegido; no se convierte la venta ") + IdVenta);
      return;
    }
  } else {
    const QString codigo = QString::number(idClienteGenerico);
    clientes->SetFiltered(false);
    if (!clientes->Locate(QStringLiteral("sCodCliente"), codigo))
      throw Excepcion(QStringLiteral("No se encuentra el cliente predeterminado (") + codigo +
                      QStringLiteral(") para convertir la venta."));
  }
  if (conSelector) {
    ventana->MostrarInformacion(kConvirtiendoPSP);
    etiquetaMostrada = true;
  }

  m.NombreCliente = Texto(*clientes, "sRazonSocial");
  if (m.VerificarClienteEventual()) return;

  m.InicializarCondicionDeVenta();
  m.InicializarComprobante();
  m.EsCAEA = false;
  VerificarYHacerFacturaElectronica(m);
  if (!m.MensajeErrorFE.isEmpty()) throw Excepcion(m.MensajeErrorFE);
  // Without a contingency the step never documents the sale otherwise; should it, the sale stays
  // as it is.
  if (m.EsCAEA || m.EsPSP || EsDocumentoPendiente(m.TipoComprobante))
    throw Excepcion(QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE."));
  m.ActualizarVentaConvertida();
  conversion.Venta.AutorizacionSinGuardar.reset();

  EscribirLog(QStringLiteral("Imprimir"));
  try {
    m.Imprimir();
  } catch (const std::exception& e) {
    // The invoice is authorised and stored: at an electronic-invoice point of sale a failed
    // print is only a reprint to do.
    if (iTipo != 3) throw;
    EscribirLogError(QStringLiteral("ConvertirPSPaFactura: no se imprimió la venta ") + IdVenta +
                     QStringLiteral(": ") + MensajeDe(e));
  }
}

void InformarCAEAVenta(const QString& IdVenta, QString& Mensaje, bool /*NoUsado*/) {
  TMemTable venta, items;
  try {
    Cargar(QStringLiteral("SELECT *, strftime('%Y%m%d%H%M%S', fDocumento, 'localtime') AS fCAEA FROM Ventas WHERE id=") +
               QuotedStr(IdVenta),
           venta);
    if (venta.IsEmpty()) return;
    if (venta.IndiceCampo(QStringLiteral("idPVCAEA")) < 0 || venta.IndiceCampo(QStringLiteral("fCAEAInformado")) < 0)
      return;
    if (venta.FieldByName(QStringLiteral("idPVCAEA")).AsInteger() == 0) return;
    if (!venta.FieldByName(QStringLiteral("fCAEAInformado")).IsNull()) return;
    // The authority numbers CAEA documents in the order they are informed.
    if (iTipo == 3 && ContarCAEASinInformarAnteriores(IdVenta, false)) {
      Mensaje = rshaycaeasininformardefechasanteriores;
      return;
    }
    Cargar(SentenciaItemsVentaPendiente(IdVenta, false), items);
  } catch (const std::exception& e) {
    Mensaje = MensajeDe(e);
    return;
  }

  TMemTable renglones, cliente;
  const QString tipoVenta = Texto(venta, "idTipoDoc");
  QString idCliente = Texto(venta, "idCliente");
  if (PreguntarCliente.load() && EnHiloPrincipalDelPrograma() && HayVentanaPrincipalFE()) {
    const std::shared_ptr<TVentanaPrincipalFE> ventana = VentanaPrincipalFE();
    if (TMemTable* clientes = ventana->Clientes(); clientes && clientes->Active()) {
      clientes->SetFiltered(false);
      if (!clientes->Locate(QStringLiteral("id"), idCliente)) clientes->First();
      const QString titulo = QStringLiteral("Cliente para ") + tipoVenta + QLatin1Char('-') + Texto(venta, "idPVCAEA") +
                             QLatin1Char('-') + Texto(venta, "idNumDoc");
      if (ventana->SeleccionarCliente(titulo) == kResultadoAceptar) idCliente = Texto(*clientes, "id");
    }
  }
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM CLIENTES WHERE id=") + QuotedStr(idCliente), cliente, &error) ||
      cliente.IsEmpty()) {
    if (!error.isEmpty()) EscribirLogError(QStringLiteral("InformarCAEAVenta: ") + error);
    throw Excepcion(kClienteNoIdentificado + IdVenta);
  }
  cliente.First();

  QString tipoComprobante;
  try {
    tipoComprobante = TipoComprobanteSegunIVA(cliente, !EsTipoFactura(tipoVenta));
    CreaEstructuraEnDataSet(QStringLiteral("Renglones"), renglones);
    renglones.Open();
    CopiarItemsCAEA(items, renglones);
  } catch (const std::exception& e) {
    Mensaje = MensajeDe(e);
    return;
  }

  if (iTipo != 3) return;
  bool numerico = false;
  int32_t puntoVentaCAEA = Texto(venta, "idPVCAEA").toInt(&numerico);
  if (!numerico) puntoVentaCAEA = -1;
  TFEResult resultado;
  QString respuesta;
  int32_t numero = 0;
  try {
    InformarComprobanteCAEA(tipoComprobante, puntoVentaCAEA, renglones, cliente, Texto(venta, "CAE"),
                            Texto(venta, "fCAEA"), respuesta, numero, Texto(venta, "idNCTipoDoc"),
                            Texto(venta, "idNCPV").toInt(), Texto(venta, "idNCNumDoc").toLongLong(), resultado);
  } catch (const std::exception& e) {
    Mensaje = rserroralinformarcaea + MensajeDe(e);
    return;
  }
  if (!resultado.Aprobado) {
    Mensaje = rserroralinformarcaea + resultado.Mensaje;
    return;
  }

  Mensaje.clear();
  if (!EjecutarQuery(QStringLiteral("Ventas"),
                     QStringLiteral("UPDATE Ventas SET UpdatedOn=null, fCAEAInformado=") + FechaAISOUTCSQL(AhoraFH()) +
                         QStringLiteral(" where id=") + QuotedStr(IdVenta),
                     error)) {
    Mensaje = error;
    return;
  }
  if (!ActualizarNumeroDocumentoVenta(IdVenta, numero))
    Mensaje = QStringLiteral("No se pudo cambiar el número de la venta informada ") + IdVenta + QStringLiteral(" a ") +
              QString::number(numero) + QLatin1Char('.');
}
