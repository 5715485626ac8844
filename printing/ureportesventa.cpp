// The A4 sale document, the small loaders and the sources of the main window's documents.

#include "printing/ureportesventa.h"

#include "checkout/usumaiva.h"
#include "data/ganchos.h"
#include "data/globales_busqueda.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/uqr.h"
#include "printing/uimpresion.h"
#include "printing/uqrfeventa.h"
#include "printing/ureportesventa_interno.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// A null dataset, one without a current row and a missing column all read as empty text, so
// callers can compare the result without checking first.
QString Campo(TDataSet* ds, const char* nombre) {
  if (!ds || ds->RecNo() < 0) return QString();
  const auto f = ds->FindField(QString::fromLatin1(nombre));
  return f ? f->AsString() : QString();
}

// A missing column counts as 0, so a sum simply skips a tax the items do not carry. Unlike Campo
// it does not check the current row: the caller has to stand on one.
double Num(TDataSet& ds, const char* nombre) {
  const auto f = ds.FindField(QString::fromLatin1(nombre));
  return f ? f->AsFloat() : 0;
}

const QString kMonotributo = QStringLiteral(
    "El credito fiscal discriminado en el presente comprobante, solo podra ser computado a efectos del Regimen de "
    "Sostenimiento e Inclusion Fiscal para Pequeños Contribuyentes de la Ley Nº 27.618.");

}  // namespace

// Discounts and promotions lower the VAT base but not the net that is added up. With a rate of 21,
// rNeto 1000 and rDescuentos 100, the base is 900, the VAT 189 and the net handed over stays 1000.
// The perception is also taken on the full net: 3 percent gives 30. The walk moves the cursor of
// Items and leaves it on the first row.
TTotalesIVAReporte SumarIVAReporte(TDataSet& Items) {
  TTotalesIVAReporte t;
  for (int f = 0; f < Items.RecordCount(); ++f) {
    Items.MoverA(f);
    const double tasa = Num(Items, "rPorcIVA");
    const double neto = Num(Items, "rNeto");
    const double base = neto - Num(Items, "rDescuentos") - Num(Items, "rPromociones");
    t.Suma.Agregar(tasa, tasa * base / 100.0, neto);
    t.ImpuestosInternos += Num(Items, "rValorImpInterno");
    t.Percepcion += Num(Items, "rPorcOtrosImpuestos") * neto / 100.0;
  }
  if (Items.RecordCount() > 0) Items.First();
  // The sign goes before the threshold is tested, so -4000 becomes 4000 and is kept. 2999.99 drops
  // to 0, while exactly 3000 stays.
  t.Percepcion = std::fabs(t.Percepcion);
  if (t.Percepcion < 3000.0) t.Percepcion = 0;
  return t;
}

QString LeyendaTransparencia(double IVA, double Internos) {
  // The converted text is read back as Latin-1, one character per byte, so AlinearTextos pads by
  // what the printer receives.
  const auto conv = [](const QString& s) { return QString::fromLatin1(ConvertirTextoImpresora(s)); };
  const int ancho = AnchoLineaImpresora;
  return conv(QStringLiteral("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR")) + QStringLiteral("\r\n") +
         AlinearTextos(conv(QStringLiteral("IVA CONTENIDO:")), conv(AgregarSimboloMoneda(FormatearImporte(IVA))), ancho) +
         QStringLiteral("\r\n") +
         AlinearTextos(conv(QStringLiteral("OTROS IMP. NAC. INDIRECTOS:")),
                       conv(AgregarSimboloMoneda(FormatearImporte(Internos))), ancho);
}

QImage QRDeVenta(TDataSet& Venta) {
  const QString url = URLQRDeVenta(Venta);
  return url.isEmpty() ? QImage() : GenerarQRBitmap(url, 250);
}

void AsignarQRDeVenta(TReporte& R, TDataSet& Venta, const QString& Objeto) {
  // Only a drawn code returns early. A short CAE, a missing address and an image that could not be
  // made all fall through to hiding the picture.
  if (Campo(&Venta, "CAE").size() > 5) {
    const QImage qr = QRDeVenta(Venta);
    if (!qr.isNull()) {
      (void)R.AsignarImagen(Objeto, qr);
      return;
    }
  }
  R.Ocultar(Objeto);
}

QString LineasIVAPorAlicuota(const TTotalesIVAReporte& Totales, const QString& EtiquetaPercepcion) {
  QString texto;
  for (int i = 0; i < Totales.Suma.Count(); ++i) {
    const TItemSumaIVA it = Totales.Suma.ObtenerItem(i);
    // A rate whose VAT adds up to zero or less, such as exempt items, gets no line.
    if (it.IVA > 0)
      texto += FormatoLineaImporte(QStringLiteral("IVA ") + AlicuotaCorta(it.Alicuota) + QStringLiteral("%"),
                                   FormatearImporte(it.IVA)) + QStringLiteral("\r\n");
  }
  if (Totales.Percepcion > 0)
    texto += FormatoLineaImporte(EtiquetaPercepcion, FormatearImporte(Totales.Percepcion)) + QStringLiteral("\r\n");
  return texto;
}

TReportesVenta::TReportesVenta() {
  frComprobante.Titulo = QStringLiteral("Comprobante");
  frPresupuesto.Titulo = QStringLiteral("Presupuesto");
  // The clock and the separators are handed over as functions, so their values are read when the
  // report asks for them and not fixed here.
  EstablecerEntornoReporte({[] { return Ahora(); }, [] { return SeparadorDecimal(); }, [] { return SeparadorAgrupamiento(); },
                            // Its check digit refuses any code that is not all digits.
                            [](const QString& c) { return EsCodigoEANValido(c); }});
}

// Binds whatever Empresas and Clientes point to at this moment, so the owner has to set them
// before calling a loader.
void TReportesVenta::VincularComunes(TReporte& R) {
  R.VincularFuente(QStringLiteral("Empresas"), Empresas);
  R.VincularFuente(QStringLiteral("Clientes"), Clientes);
}

void TReportesVenta::VincularPresupuestoItems(TDataSet* Renglones) {
  frPresupuesto.VincularFuente(QStringLiteral("frDPresupuestoItems"), Renglones);
}
// The lines belong to the caller, so the binding is undone after the preview and the report does
// not keep a source that may go away.
void TReportesVenta::DesvincularPresupuestoItems() { frPresupuesto.DesvincularFuente(QStringLiteral("frDPresupuestoItems")); }

void TReportesVenta::CargarVentaParaImprimir(const QString& IdVenta) {
  // The leading :: picks the free function; without it the name would resolve to this method. A
  // failure is only logged and the caller gets no result, so the roll loader checks for an empty
  // sale itself.
  if (!::CargarVentaParaImprimir(IdVenta, sqlqyVentas1, sqlqyVentasItems1))
    EscribirLogError(QStringLiteral("CargarVentaParaImprimir: no se pudo leer la venta ") + IdVenta);
}

// Catches std::exception and what derives from it; anything else passes through to the caller.
// What Llenar had already set in the report before failing is not undone.
bool TReportesVenta::LlenarAvisando(const std::function<void()>& Llenar) {
  try {
    Llenar();
    return true;
  } catch (const std::exception& e) {
    if (MostrarMensaje) MostrarMensaje(MensajeDe(e));
    else MensajeModal(QCoreApplication::applicationName(), MensajeDe(e), TTipoMensaje::Error);
    return false;
  }
}

bool TReportesVenta::CargarReporte(bool ConLogo) {
  // Stored first because LlenarA4 takes no arguments and reads the choice from this member.
  m_conLogo = ConLogo;
  return LlenarAvisando([this] {
    frComprobante.Cargar(QStringLiteral("comprobante"));
    try {
      // A4 in millimetres. A failure to set the paper is swallowed, because the document can still
      // be filled without it.
      frComprobante.EstablecerPapel(0, 210, 297, false);
    } catch (...) {
    }
    // LlenarA4 dereferences both datasets, so they are checked before it runs. The exception
    // becomes a message and a false result in LlenarAvisando.
    if (!sqlqyVentas || !sqlqyVentasItems) throw Excepcion(QStringLiteral("No hay una venta seleccionada."));
    LlenarA4();
  });
}

// Expects the template already loaded and both sale datasets set. The working copies are members,
// not locals, because the report is bound to their addresses and reads them after this method has
// returned. Texts are written in order, so a later write to the same memo replaces the earlier one
// unless it joins the old lines first.
void TReportesVenta::LlenarA4() {
  TReporte& r = frComprobante;
  const QString tipo = Campo(sqlqyVentas, "idTipoDoc");
  CopiarVentaConCalculadas(*sqlqyVentas, m_frDVentas);
  const QString letra = LetraDocumento(tipo);
  CopiarItemsConCalculadas(*sqlqyVentasItems, letra, false, m_frDVentasItems);
  r.VincularFuente(QStringLiteral("frDVentas"), &m_frDVentas);
  r.VincularFuente(QStringLiteral("frDVentasItems"), &m_frDVentasItems);
  VincularComunes(r);

  // The logo only with a logo address; a white square stands in where the logo is not wanted, so
  // the template's own picture never prints.
  if (!sLogoWeb.isEmpty()) {
    // One white pixel is enough to replace the picture's content.
    QImage blanco(1, 1, QImage::Format_RGB32);
    blanco.fill(Qt::white);
    if (m_conLogo && !LogoEmpresa.Vacia()) (void)r.AsignarImagen(QStringLiteral("Picture2"), LogoEmpresa.Datos);
    else if (!m_conLogo) (void)r.AsignarImagen(QStringLiteral("Picture2"), blanco);
  }
  // The QR only on an electronic document, which has its CAE; one that cannot be drawn is left out.
  AsignarQRDeVenta(r, *sqlqyVentas, QStringLiteral("Picture3"));
  // VAT by rate, and the perception, for the tax lines and the transparency legend below.
  TotalPercepcion = 0;
  // Walks the bound items again after they were copied; both walks go back to the first row, so
  // their order does not matter to each other.
  const TTotalesIVAReporte t = SumarIVAReporte(*sqlqyVentasItems);
  TotalPercepcion = t.Percepcion;
  // The VAT lines only on letters A and M, where VAT shows apart.
  if (r.BuscarObjeto(QStringLiteral("MemoIVA")) && (letra == QLatin1String("A") || letra == QLatin1String("M")))
    r.AgregarTexto(QStringLiteral("MemoIVA"), LineasIVAPorAlicuota(t, QStringLiteral("RG5329/23 ")));
  // The transparency legend of letter B in Argentina.
  if (r.BuscarObjeto(QStringLiteral("MemoTransparenciaFiscal")) && letra == QLatin1String("B") &&
      sPais.trimmed().toLower() == QLatin1String("argentina"))
    r.EstablecerTexto(QStringLiteral("MemoTransparenciaFiscal"), LeyendaTransparencia(t.Suma.TotalIVA(), t.ImpuestosInternos));
  // Observations: the legend a document of letter A or M to a monotributo customer must carry, and
  // the cash out handed over.
  if (Campo(sqlqyVentas, "sCondicionIVA") == QLatin1String("Monotributista") &&
      QStringList{QStringLiteral("FCA"), QStringLiteral("FCM"), QStringLiteral("NCA"), QStringLiteral("NCM")}.contains(tipo))
    r.EstablecerTexto(QStringLiteral("MemoObs"), kMonotributo);
  // With no function set, the default value has zero cash out and the observations stay as they
  // are.
  const TVentaEnPantallaReporte v = VentaEnPantalla ? VentaEnPantalla() : TVentaEnPantallaReporte{};
  if (v.RetiroEfectivo > 0) {
    // The current lines are read back and kept, so the cash-out line goes below the monotributo
    // legend or the template's own text instead of replacing it.
    const QString actual = r.Lineas(QStringLiteral("MemoObs")).join(QStringLiteral("\r\n"));
    const QString linea = QStringLiteral("RETIRO EN EFECTIVO: ") + AgregarSimboloMoneda(FormatearImporte(v.RetiroEfectivo));
    r.EstablecerTexto(QStringLiteral("MemoObs"), actual.isEmpty() ? linea : actual + QStringLiteral("\r\n") + linea);
  }
  // The header in the theme's font.
  for (const char* m : {"lblRazonSocial", "lblTipo", "lblDomicilio", "lblCondicionIVA", "lblFactura", "lblNumero",
                        "lblFecha", "lblOtrosDatos", "MemoInicioDeActividades", "MemoIVA"})
    r.EstablecerLetra(QString::fromLatin1(m), FuenteTema);
  r.EstablecerTexto(QStringLiteral("lblDomicilio"), sDomicilio + QStringLiteral(" / ") + sLocalidad);
  r.EstablecerTexto(QStringLiteral("MemoInicioDeActividades"), QStringLiteral("Inicio de Actividades: ") + sInicioDeActividades);
  // The company's identity: the trade name first, the legal name beside it when they differ.
  r.EstablecerTexto(QStringLiteral("lblRazonSocial"), sNombreFantasia.isEmpty() ? sRazonSocial : sNombreFantasia);
  // Memo26 is touched only when the two names differ; otherwise it keeps what the template holds.
  if (!sNombreFantasia.isEmpty() && sNombreFantasia != sRazonSocial) r.EstablecerTexto(QStringLiteral("Memo26"), sRazonSocial);
  r.EstablecerTexto(QStringLiteral("lblOtrosDatos"),
                    QStringLiteral("CUIT: ") + sCUIT + QStringLiteral(" / Ingresos Brutos: ") + Campo(Empresas, "sIngresosBrutos"));
  // An empty Pie leaves the template's footer in place, whereas the two headings below are written
  // even when empty and so clear the template's text.
  if (!Pie.isEmpty()) r.EstablecerTexto(QStringLiteral("Memo25"), Pie);
  r.EstablecerTexto(QStringLiteral("Encabezado1"), Encabezado1);
  r.EstablecerTexto(QStringLiteral("Encabezado2"), Encabezado2);
}

// Shared by the loaders that only need a template, the common sources and perhaps a logo. A
// failure goes to the log without a dialog, unlike in LlenarAvisando, so the caller has to act on
// the false result.
bool TReportesVenta::CargarPequeno(TReporte& R, const QString& Plantilla, const QString& Logo) {
  try {
    R.Cargar(Plantilla);
    VincularComunes(R);
    // The report is recognised by its address: only frComprobante gets the stock-movement sources,
    // which the "remito" template prints from.
    if (&R == &frComprobante) {
      R.VincularFuente(QStringLiteral("sqlqyMovStock"), sqlqyMovStock);
      R.VincularFuente(QStringLiteral("frDMovStockItems"), sqlqyMovStockItems);
    }
    // Needs a picture name from the caller, a logo address and loaded logo data; if one is
    // missing, the template is left as it is.
    if (!Logo.isEmpty() && !sLogoWeb.isEmpty() && !LogoEmpresa.Vacia()) (void)R.AsignarImagen(Logo, LogoEmpresa.Datos);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("No se pudo cargar el reporte ") + Plantilla + QStringLiteral(": ") + MensajeDe(e));
    return false;
  }
}

bool TReportesVenta::CargarReporteRemito() { return CargarPequeno(frComprobante, QStringLiteral("remito"), QStringLiteral("Picture2")); }
bool TReportesVenta::CargarReportePresupuesto() {
  // Any paper other than exactly "A5" gets the full-size template. The quote's lines are not bound
  // here: VincularPresupuestoItems does that.
  return CargarPequeno(frPresupuesto, Papel == QLatin1String("A5") ? QStringLiteral("presupuestoA5") : QStringLiteral("presupuesto"),
                       QString());
}
bool TReportesVenta::CargarReportePresupuesto80mm() {
  return CargarPequeno(frPresupuesto, QStringLiteral("presupuesto80mm"), QString());
}
bool TReportesVenta::CargarReporteComprobanteEntrega() {
  return CargarPequeno(frPresupuesto, QStringLiteral("comprobante_entrega"), QStringLiteral("logo"));
}
// Loads into frPresupuesto, so the stock-movement sources are not bound to it.
bool TReportesVenta::CargarReporteMainRemito() { return CargarPequeno(frPresupuesto, QStringLiteral("remitomain"), QString()); }
