// The main window's print commands (see app/umain_imprimir.h).

#include "app/umain_imprimir.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_fiscal.h"
#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "checkout/utarjetas.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_clienteventa.h"
#include "data/globales_utilidades.h"
#include "einvoice/ufepanama.h"
#include "kit/uchangelog.h"
#include "kit/uinputquery.h"
#include "kit/uventanas.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "printing/ui/uqrmesas_ui.h"
#include "printing/ui/uspooler_ui.h"
#include "printing/ui/uwizprinters.h"
#include "printing/upresupuesto.h"
#include "printing/ureimpresionventa_ticket.h"
#include "printing/uticketcambio.h"
#include "sale/uventaencurso.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>

namespace {

// Captions and hints of the vocabulary's placeholders.
const struct {
  const char* accion;
  const char* texto;
  bool hint;
} kTextos[] = {
    {"actMainImprimirVenta", "Imprimir Comprobante", false},
    {"actImprimirGuardarTicket", "Imprimir / Guardar Ticket", false},
    {"actVentasReimprimirTicket", "Reimprimir Ticket", false},
    {"actMainImprimirPresupuesto", "Presupuesto", false},
    {"actPresupuestoESCPOS", "Presupuesto ESC/POS", false},
    {"actComprobanteEntrega", "Comprobante de Entrega", false},
    {"actMainRemito", "Remito", false},
    {"actPresupuesto80mm", "Presupuesto 80mm", false},
    {"actMovStockImprimirRemito", "Imprimir Remito", false},
    {"actReimprimirMovCaja", "Reimprimir Mov. Caja", false},
    {"actLeyendaImpresion", "Establecer leyenda en la impresión del Ticket", true},
    {"actReimprimirTiqueDeCambio", "Reimprimir Tique de Cambio", false},
};

void MensajePlano(const QString& Titulo, const QString& Texto) {
  MensajeModal(Titulo, Texto, TTipoMensaje::Informacion);
}

// The sale on screen as the ticket of a saved sale reads it (only during a charge).
TVentaEnPantallaTicket VentaEnPantallaTicket(const TVentaEnCurso* Venta) {
  TVentaEnPantallaTicket p;
  if (!Venta || !Venta->ProcesoEnCurso) return p;
  p.ProcesoEnCurso = true;
  p.Nombre = NombreClienteVenta;
  p.Domicilio = DomicilioClienteVenta;
  p.Telefono = TelefonoClienteVenta;
  p.Leyenda = Venta->LeyendaImpresion;
  p.CantidadLeyenda = Venta->CantidadLeyendaImpresion;
  p.TotalNeto = Venta->TotalNeto.ADouble();
  p.Total = Venta->TotalVenta.ADouble();
  p.PercepcionIVA = Venta->TotalPercepcionRG532923.ADouble();
  return p;
}

// The row of a layout that holds the widget, searched through the nested layouts.
QBoxLayout* FilaDe(QLayout* Layout, QWidget* Widget) {
  if (!Layout) return nullptr;
  if (Layout->indexOf(Widget) >= 0) return qobject_cast<QBoxLayout*>(Layout);
  for (int i = 0; i < Layout->count(); ++i)
    if (QBoxLayout* f = FilaDe(Layout->itemAt(i)->layout(), Widget)) return f;
  return nullptr;
}

QString IdVentaSeleccionada(TMemTable& Ventas) {
  if (Ventas.RecNo() < 0) return QString();
  const auto f = Ventas.FindField(QStringLiteral("id"));
  return f ? f->AsString() : QString();
}

}  // namespace

TImpresionPrincipal::TImpresionPrincipal(const TMarcoImpresion& Marco) : m(Marco) {
  Reportes.sqlqyVentas = m.sqlqyVentas;
  Reportes.sqlqyVentasItems = m.sqlqyVentasItems;
  Reportes.sqlqyMovStock = &sqlqyMovStock;
  Reportes.sqlqyMovStockItems = &sqlqyMovStockItems;
  Reportes.Empresas = &m.Tablas->Empresas;
  Reportes.Clientes = &m.Tablas->Clientes;
  Reportes.Promociones = &m.Tablas->Promociones;
  Reportes.CarpetaPrograma = CarpetaPrograma();
  Reportes.MostrarMensaje = [](const QString& t) { MensajePlano(QCoreApplication::applicationName(), t); };
  Reportes.VentaEnPantalla = [this] { return VentaEnPantalla(); };
  for (TMemTable* t : {&sqlqyMovStock, &sqlqyMovStockItems, &sqlqyMovCaja}) {
    t->AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
    t->CreateTable();
    t->Open();
  }
  VistaPrevia = [this](TReporte& r) { VistaPreviaReporte(r, m.Ventana); };
  Ganchos.Mensaje = MensajePlano;
  // The serial fiscal printer's reprint, set up from the settings first: a reprint before any
  // charge would otherwise find the driver without its brand and port. Without a driver it reports
  // failure. A printer that cannot reprint says so in its own words, shown instead of the generic
  // failure (hence true: the operator has been told).
  Ganchos.ReImprimirFiscal = [](const QString& Tipo, qint64 Numero) {
    TLazCF* d = DriverImpresoraFiscal();
    if (!d || !ConfigurarImpresora(*d)) return false;
    QString MensajeError;
    if (!d->Init(MensajeError)) return false;
    try {
      return d->ReImprimirComprobante(Tipo, Numero);
    } catch (const std::exception& e) {
      MensajePlano(QCoreApplication::applicationName(), MensajeDe(e));
      return true;
    }
  };
  InstalarReimpresionFiscal2G(Ganchos);
  // A stored Panama document's processing date and protocol, asked again of the provider.
  Ganchos.ConsultarFEPanama = [](const QString& CUFE) {
    TfeConsFEResult r;
    ConsultarFEPanama(CUFE, r);
    return TConsultaFEPanama{r.dFecProc, r.dProtAut};
  };
  Ganchos.Informar = [this](const QString& t) {
    if (m.lblInfo) m.lblInfo->setText(t);
  };
  Ganchos.ImprimirPorPOSTicket = [this](const TArgumentosTicketGuardado& a) {
    try {
      ImprimirPorPOSTicket(a,
                           {m.sqlqyVentas, m.sqlqyVentasItems, &m.Tablas->Clientes, &m.Tablas->Vendedores,
                            &m.Tablas->Productos, &m.Tablas->Promociones},
                           VentaEnPantallaTicket(m.Venta));
    } catch (const std::exception& e) {
      MensajePlano(QCoreApplication::applicationName(), MensajeDe(e));
    }
  };
  lblLeyendaImpresion = new QLabel(m.Ventana);
  lblLeyendaImpresion->setObjectName(QStringLiteral("lblLeyendaImpresion"));
  lblLeyendaImpresion->setVisible(false);
}

TVentaEnPantallaReporte TImpresionPrincipal::VentaEnPantalla() const {
  TVentaEnPantallaReporte v;
  if (!m.Venta) return v;
  v.ProcesoEnCurso = m.Venta->ProcesoEnCurso;
  v.NombreCliente = m.Venta->NombreClienteUnaVenta;
  v.Renglones = &m.Tablas->tblRenglones;
  if (v.ProcesoEnCurso) {
    v.EfectivoEntregado = Tarjetas.TotalEfectivoEntregado();
    v.Vuelto = m.Venta->ImporteVuelto.ADouble();
    for (const auto& t : Tarjetas) v.Pagos.push_back({t->Nombre, t->TotalConCoeficiente});
  }
  return v;
}

void TImpresionPrincipal::actMainImprimirVentaExecute() {
  try {
    if (Reportes.CargarReporte(true)) VistaPrevia(Reportes.frComprobante);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("actMainImprimirVentaExecute: ") + MensajeDe(e));
  }
}

void TImpresionPrincipal::actImprimirGuardarTicketExecute() {
  try {
    Reportes.CargarVentaParaImprimir(IdVentaSeleccionada(*m.sqlqyVentas));
    if (Reportes.CargarReporte80mm()) VistaPrevia(Reportes.frComprobante);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("actImprimirGuardarTicketExecute: ") + MensajeDe(e));
  }
}

void TImpresionPrincipal::PreviaPresupuesto(bool Cargado) {
  if (!Cargado) return;
  Reportes.VincularPresupuestoItems(&m.Tablas->tblRenglones);
  try {
    VistaPrevia(Reportes.frPresupuesto);
  } catch (...) {
    Reportes.DesvincularPresupuestoItems();
    throw;
  }
  Reportes.DesvincularPresupuestoItems();
}

void TImpresionPrincipal::actMainImprimirPresupuestoExecute() {
  PreviaPresupuesto(Reportes.CargarReportePresupuesto());
}
void TImpresionPrincipal::actPresupuesto80mmExecute() { PreviaPresupuesto(Reportes.CargarReportePresupuesto80mm()); }
void TImpresionPrincipal::actComprobanteEntregaExecute() {
  PreviaPresupuesto(Reportes.CargarReporteComprobanteEntrega());
}
void TImpresionPrincipal::actMainRemitoExecute() { PreviaPresupuesto(Reportes.CargarReporteMainRemito()); }

void TImpresionPrincipal::actPresupuestoESCPOSExecute() {
  ImprimirPresupuestoESCPOS(Impresora == rsninguna ? ImpresoraPOSComanda : Impresora, &m.Tablas->tblRenglones,
                            &m.Tablas->Clientes);
}

void TImpresionPrincipal::actMovStockImprimirRemitoExecute() {
  try {
    if (Reportes.CargarReporteRemito()) VistaPrevia(Reportes.frComprobante);
  } catch (const std::exception& e) {
    MensajePlano(QCoreApplication::applicationName(), MensajeDe(e));
  }
}

void TImpresionPrincipal::actVentasReimprimirTicketExecute() {
  ReimprimirVentaGuardada(*m.sqlqyVentas, *m.sqlqyVentasItems, &m.Tablas->Clientes, Reportes, Ganchos);
}

void TImpresionPrincipal::actReimprimirMovCajaExecute() { ReimprimirMovimientoDeCaja(sqlqyMovCaja); }

void TImpresionPrincipal::actLeyendaImpresionExecute() {
  if (!m.Venta) return;
  QString cantidad = m.Venta->CantidadLeyendaImpresion, leyenda = m.Venta->LeyendaImpresion;
  if (!IngresarNumeroYTexto(QStringLiteral("Leyenda Impresión"),
                            QStringLiteral("Ingrese la cantidad y la leyenda para la impresión:"), cantidad, leyenda)) {
    if (!m.Venta->LeyendaImpresion.isEmpty())
      MensajePlano(QCoreApplication::applicationName(), QStringLiteral("Se ha limpiado la leyenda de impresión."));
    m.Venta->LeyendaImpresion.clear();
    m.Venta->CantidadLeyendaImpresion = QStringLiteral("1");
    lblLeyendaImpresion->clear();
    lblLeyendaImpresion->setVisible(false);
    return;
  }
  if (cantidad.isEmpty()) cantidad = QStringLiteral("1");
  m.Venta->CantidadLeyendaImpresion = cantidad;
  m.Venta->LeyendaImpresion = leyenda;
  lblLeyendaImpresion->setText(leyenda.isEmpty() ? QString() : cantidad + QStringLiteral(" X ") + leyenda);
  lblLeyendaImpresion->setVisible(!leyenda.isEmpty());
}

bool TImpresionPrincipal::PuedeReimprimirTiqueDeCambio() const {
  if (!m.Venta) return false;
  return m.Tablas->tblRenglones.RecordCount() == 0 && m.Venta->NumeroMesaActual == 0 &&
         m.Venta->idPedidoDelivery.isEmpty() && m.Venta->idPedidoACerrar.isEmpty();
}

void TImpresionPrincipal::actReimprimirTiqueDeCambioExecute() {
  if (!ImprimirTiqueDeCambio || !PuedeReimprimirTiqueDeCambio() || m.sqlqyVentas->RecNo() < 0) return;
  int cantidad = 1;
  if (PreguntarCantidadAImprimirTiqueDeCambio) {
    QString valor = QStringLiteral("1");
    if (IngresarCodigoNumerico(
            QStringLiteral("Cantidad a Imprimir"),
            QStringLiteral("Cantidad de ticket de cambio a imprimir. Ingrese cero para no imprimir."), valor)) {
      bool ok = false;
      const int n = valor.trimmed().toInt(&ok);
      if (ok) cantidad = n;
    }
  }
  if (cantidad > 0 && m.lblInfo) m.lblInfo->setText(QStringLiteral("Imprimiendo ticket de cambio"));
  try {
    m.PedidosVenta->CargarRenglonesDesdeVenta(*m.sqlqyVentas, *m.sqlqyVentasItems);
    const QString tipo = m.sqlqyVentas->FieldByName(QStringLiteral("idTipoDoc")).AsString();
    const qint64 numero = m.sqlqyVentas->FieldByName(QStringLiteral("idNumDoc")).AsInteger();
    const auto caea = m.sqlqyVentas->FindField(QStringLiteral("idPVCAEA"));
    const bool esCAEA = caea && caea->AsInteger() != 0;
    for (int i = 0; i < cantidad; ++i)
      ImprimirTicketDeCambio(&m.Tablas->tblRenglones, &m.Tablas->Clientes, &m.Tablas->Vendedores, tipo, numero, esCAEA,
                             Impresora, false);
  } catch (const std::exception& e) {
    MensajePlano(QCoreApplication::applicationName(), MensajeDe(e));
  }
  if (m.PantallaVenta) m.PantallaVenta->LimpiarVenta(false);
  if (m.lblInfo) m.lblInfo->clear();
}

void TfrmMain::CrearImpresion() {
  TMarcoImpresion marco;
  marco.Ventana = this;
  marco.Tablas = &Tablas;
  marco.sqlqyVentas = &sqlqyVentas;
  marco.sqlqyVentasItems = &sqlqyVentasItems;
  marco.Venta = Venta.get();
  marco.PedidosVenta = PedidosVenta.get();
  marco.PantallaVenta = PantallaVenta;
  marco.lblInfo = lblInfo;
  Impresion = std::make_unique<TImpresionPrincipal>(marco);
  TImpresionPrincipal* p = Impresion.get();
  // The charge's report documents go through the same objects.
  auto& r = PrincipalCobro->Reportes;
  r.CargarReporte = [p] { return p->Reportes.CargarReporte(true); };
  r.CargarVentaParaImprimir = [p](const QString& Id) { p->Reportes.CargarVentaParaImprimir(Id); };
  r.CargarReporte80mm = [p] { return p->Reportes.CargarReporte80mm(); };
  r.Imprimir = [p](const TTrabajoReporte& t) {
    // The A4 and the roll documents are both loaded on frComprobante.
    p->Reportes.frComprobante.ImprimirReporte(t.Impresora.isEmpty() ? Impresora : t.Impresora, t.Copias, t.Titulo);
  };
  for (const auto& t : kTextos) {
    if (QAction* a = Comandos->Accion(QString::fromLatin1(t.accion))) {
      if (t.hint) {
        a->setToolTip(QString::fromUtf8(t.texto));
        a->setStatusTip(QString::fromUtf8(t.texto));
      } else {
        a->setText(QString::fromUtf8(t.texto));
      }
    }
  }
  // The legend shows beside its button on the sale screen.
  if (QWidget* boton = findChild<QWidget*>(QStringLiteral("sbImprimirLeyenda")))
    if (QBoxLayout* fila = FilaDe(boton->parentWidget() ? boton->parentWidget()->layout() : nullptr, boton))
      fila->insertWidget(fila->indexOf(boton) + 1, p->lblLeyendaImpresion);
  Comandos->InstalarManejadores<TImpresionPrincipal>(
      p, {
             {"actMainImprimirVenta", &TImpresionPrincipal::actMainImprimirVentaExecute},
             {"actImprimirGuardarTicket", &TImpresionPrincipal::actImprimirGuardarTicketExecute},
             {"actVentasReimprimirTicket", &TImpresionPrincipal::actVentasReimprimirTicketExecute},
             {"actMainImprimirPresupuesto", &TImpresionPrincipal::actMainImprimirPresupuestoExecute},
             {"actPresupuestoESCPOS", &TImpresionPrincipal::actPresupuestoESCPOSExecute},
             {"actComprobanteEntrega", &TImpresionPrincipal::actComprobanteEntregaExecute},
             {"actMainRemito", &TImpresionPrincipal::actMainRemitoExecute},
             {"actPresupuesto80mm", &TImpresionPrincipal::actPresupuesto80mmExecute},
             {"actMovStockImprimirRemito", &TImpresionPrincipal::actMovStockImprimirRemitoExecute},
             {"actReimprimirMovCaja", &TImpresionPrincipal::actReimprimirMovCajaExecute},
             {"actLeyendaImpresion", &TImpresionPrincipal::actLeyendaImpresionExecute},
             {"actReimprimirTiqueDeCambio", &TImpresionPrincipal::actReimprimirTiqueDeCambioExecute},
         });
}

void InstalarVentanasImpresion() {
  InstalarEjecutorVistaPrevia([](QDialog& d) { return EjecutarModal(d); });
  // Before the spooler's: a print-job window asks for it when it is made.
  InstalarFabricaVentana(QStringLiteral("TfrmWizprinters"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmWizprinters(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmSpooler"), [](QWidget* Padre) -> QWidget* {
    auto* v = new TfrmSpooler(Padre);
    if (HayFabricaVentana(QStringLiteral("TfrmWizprinters")))
      v->InstalarAsistente([](QWidget* p) {
        if (auto* d = qobject_cast<QDialog*>(CrearVentana(QStringLiteral("TfrmWizprinters"), p))) {
          EjecutarModal(*d);
          d->deleteLater();
        }
      });
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmQRMesas"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmQRMesas(Padre); });
}
