// The roll document of a stored sale (80 or 58 mm) on frComprobante.
//
// Right after its charge the printed sale is the one on the main window, and its customer name,
// payments and promotions are the screen's. Outside a charge (a reprint from the sales list) the
// screen holds another sale or none, so those blocks come from the stored sale: its stored
// customer name, the promotions of its items and its cash movements, with no change.

#include "checkout/usumaiva.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/excepcion.h"
#include "platform/uqr.h"
#include "printing/uqrfeventa.h"
#include "printing/ureportesventa.h"
#include "printing/ureportesventa_interno.h"
#include "printing/uventasimprimir.h"
#include "sale/promotions/upanelpromociones.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Campo(TDataSet& ds, const char* nombre) {
  if (ds.RecNo() < 0) return QString();
  const auto f = ds.FindField(QString::fromLatin1(nombre));
  return f ? f->AsString() : QString();
}
double Num(TDataSet& ds, const char* nombre) {
  const auto f = ds.FindField(QString::fromLatin1(nombre));
  return f ? f->AsFloat() : 0;
}

const char* kMemosRollo[] = {"lblCodigo", "lblProducto", "lblCantidad", "lblPrecioU", "lblTotal", "Memo1", "Memo2",
                             "Memo3", "Memo4", "Memo5", "Memo6", "Memo7", "Memo8", "Memo9", "Memo10", "Memo11",
                             "Memo12", "Memo13", "Memo15", "Memo20", "Memo21", "Memo22", "Memo23", "Memo24", "Memo25",
                             "Memo26", "Memo27", "Memo28", "MemoIVA", "MemoPromociones", "MemoTipo", "MemoEfectivo",
                             "MemoSubTotal", "MemoTotal", "MemoAhorro", "MemoTituloLogo", "MemoFactura",
                             "MemoConsumidorFinal", "MemoDomicilio", "lblCajero", "MemoInicioDeActividades"};

QString LineaPago(const QString& Nombre, double Importe) {
  return Nombre.rightJustified(28, QLatin1Char(' ')) + FormatearImporte(Importe).rightJustified(11, QLatin1Char(' ')) +
         QStringLiteral("\r\n");
}

}  // namespace

bool TReportesVenta::CargarReporte80mm() {
  return LlenarAvisando([this] { LlenarRollo(); });
}

void TReportesVenta::LlenarRollo() {
  TMemTable& venta = sqlqyVentas1;
  if (!venta.Active() || venta.IsEmpty()) throw Excepcion(QStringLiteral("No se encontró la venta a imprimir."));
  venta.First();
  const TVentaEnPantallaReporte v = VentaEnPantalla ? VentaEnPantalla() : TVentaEnPantallaReporte{};
  // The customer name of the sale being charged (an empty one keeps the stored name).
  if (v.ProcesoEnCurso && !v.NombreCliente.isEmpty()) {
    venta.Edit();
    venta.FieldByName(QStringLiteral("sRazonSocial")).SetAsString(v.NombreCliente);
    venta.Post();
  }
  const QString tipo = Campo(venta, "idTipoDoc");
  const QString letra = LetraDocumento(tipo);
  // VAT by rate, and the perception, for the tax lines and the transparency legend below.
  const TTotalesIVAReporte t = SumarIVAReporte(sqlqyVentasItems1);
  TotalPercepcion = t.Percepcion;
  // The roll's template by the paper's width.
  TReporte& r = frComprobante;
  r.Cargar(PapelImpresoraPOS == 0 ? QStringLiteral("impresion80mm") : QStringLiteral("impresion58mm"));
  CopiarVentaConCalculadas(venta, m_frDVentas1);
  CopiarItemsConCalculadas(sqlqyVentasItems1, letra, true, m_frDVentasItems1);
  r.VincularFuente(QStringLiteral("frDVentas1"), &m_frDVentas1);
  r.VincularFuente(QStringLiteral("frDVentasItems1"), &m_frDVentasItems1);
  VincularComunes(r);
  // The QR only on an electronic document, which has its CAE; one that cannot be drawn is left out.
  AsignarQRDeVenta(r, venta, QStringLiteral("QR"));
  // A monospaced font keeps the columns; the bundled one when installed, else a common one.
  const bool victor = !CarpetaPrograma.isEmpty() &&
                      QFileInfo::exists(QDir(CarpetaPrograma).filePath(QStringLiteral("VictorMono-Regular.TTF")));
  if (victor) RegistrarLetrasReporte(CarpetaPrograma);
  const QString letraFuente = victor ? QStringLiteral("Victor Mono") : QStringLiteral("Courier New");
  for (const char* m : kMemosRollo) r.EstablecerLetra(QString::fromLatin1(m), letraFuente);
  // The logo, or the company's name where there is none; non-fiscal documents carry no logo.
  const bool noFiscal = tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
  const QString nombreEmpresa = sNombreFantasia.isEmpty() ? sRazonSocial : sNombreFantasia;
  if (!sLogo.isEmpty() && !noFiscal) {
    r.Ocultar(QStringLiteral("MemoTituloLogo"));
    QString datos = sLogo;
    datos.remove(QStringLiteral("data:image/png;base64,"));
    const QByteArray png = QByteArray::fromBase64(datos.toLatin1());
    if (!png.isEmpty()) (void)r.AsignarImagen(QStringLiteral("LOGO"), png);
  } else {
    r.Ocultar(QStringLiteral("LOGO"));
    r.EstablecerTexto(QStringLiteral("MemoTituloLogo"), nombreEmpresa);
  }
  r.EstablecerTexto(QStringLiteral("MemoDomicilio"), sDomicilio + QStringLiteral(" / ") + sLocalidad);
  r.EstablecerTexto(QStringLiteral("lblCajero"), QStringLiteral("Cajero: ") + lastuser);
  r.EstablecerTexto(QStringLiteral("MemoInicioDeActividades"), QStringLiteral("Inicio de Actividades: ") + sInicioDeActividades);
  // The transparency legend Argentina asks of letter B documents: the taxes the price contains.
  if (letra == QLatin1String("B") && sPais.trimmed().toLower() == QLatin1String("argentina"))
    r.EstablecerTexto(QStringLiteral("MemoTransparenciaFiscal"), LeyendaTransparencia(t.Suma.TotalIVA(), t.ImpuestosInternos));
  // VAT lines of letter A, after the template's own text.
  if (letra == QLatin1String("A")) {
    const QString previo = r.Lineas(QStringLiteral("MemoIVA")).join(QStringLiteral("\r\n"));
    r.EstablecerTexto(QStringLiteral("MemoIVA"), previo + LineasIVAPorAlicuota(t, QStringLiteral("Percep. IVA (RG5329/23): ")));
  }
  // The payments: those on screen while charging, the stored ones on a reprint (without change).
  QString pagos;
  if (v.ProcesoEnCurso) {
    for (const TPagoReporte& p : v.Pagos)
      pagos += LineaPago(p.Nombre, p.Nombre.toLower() == QLatin1String("efectivo") ? v.EfectivoEntregado : p.TotalConCoeficiente);
    if (v.RetiroEfectivo > 0) pagos += LineaPago(QStringLiteral("RETIRO EN EFECTIVO:"), v.RetiroEfectivo);
    pagos += LineaPago(QStringLiteral("Vuelto"), v.Vuelto);
  } else {
    QString error;
    if (CargarQueryDesdeFS(SentenciaPagosVenta(Campo(venta, "id")), m_pagos, &error)) {
      for (int f = 0; f < m_pagos.RecordCount(); ++f) {
        m_pagos.MoverA(f);
        pagos += LineaPago(Campo(m_pagos, "sCondPago"), Num(m_pagos, "rImporte"));
      }
    }
    pagos += LineaPago(QStringLiteral("Vuelto"), 0);
  }
  r.EstablecerTexto(QStringLiteral("MemoEfectivo"), pagos.toUpper());
  // The tax condition line by the letter.
  if (tipo == QLatin1String("FCA") || tipo == QLatin1String("NCA"))
    r.EstablecerTexto(QStringLiteral("MemoConsumidorFinal"), QStringLiteral("IVA Responsable Inscripto"));
  else if ((tipo == QLatin1String("FCB") || tipo == QLatin1String("NCB")) &&
           Campo(venta, "sCondicionIVA").toLower() == QLatin1String("consumidor final"))
    r.EstablecerTexto(QStringLiteral("MemoConsumidorFinal"), QStringLiteral("IVA Responsable Inscripto a Consumidor Final"));
  // The net subtotal only on letter A, where VAT shows apart.
  r.EstablecerTexto(QStringLiteral("MemoTipo"), TextoTipoDocumento(tipo));
  if (letra == QLatin1String("A")) r.EstablecerTexto(QStringLiteral("MemoSubTotal"), FormatearImporte(Num(venta, "rTotNeto")));
  r.EstablecerTexto(QStringLiteral("MemoTotal"), FormatearImporte(Num(venta, "rTotBruto")));
  // Promotions and savings: net on letters A and M, with taxes otherwise, as the document shows
  // its prices.
  PromocionesArray lista;
  double promociones = 0, descuentos = 0;
  const bool am = letra == QLatin1String("A") || letra == QLatin1String("M");
  if (v.ProcesoEnCurso && v.Renglones) {
    TDataSet& ren = *v.Renglones;
    for (int f = 0; f < ren.RecordCount(); ++f) {
      ren.MoverA(f);
      const double factor = 1 + (Num(ren, "rPorcIVA") + Num(ren, "rPorcDGR")) / 100.0;
      if (Num(ren, "rPromociones") > 0) {
        // Net in the row whatever bPromocionConImpuestos says: net on A and M, with taxes
        // otherwise, as money.
        double importe = Num(ren, "rPromociones");
        if (!am) importe *= factor;
        importe = RedondearImporte(static_cast<long double>(importe)).ADouble();
        SumarPromocion(VersionParametros >= 22 ? Campo(ren, "sLeyendaTicket") : QStringLiteral("PROMOCIONES"), lista, importe);
        promociones += importe;
      }
      const double d = Num(ren, "rDescuentos");
      if (d != 0) descuentos += am ? d : d * factor;
    }
    if (ren.RecordCount() > 0) ren.First();
  } else {
    // The stored items: their promotion legend by idPromocion from version 22, as stored.
    TDataSet& it = sqlqyVentasItems1;
    for (int f = 0; f < it.RecordCount(); ++f) {
      it.MoverA(f);
      const double factor = 1 + (Num(it, "rPorcIVA") + Num(it, "rPorcDGR")) / 100.0;
      if (Num(it, "rPromociones") > 0) {
        QString desc = QStringLiteral("PROMOCIONES");
        if (VersionParametros >= 22 && Promociones && Promociones->Locate(QStringLiteral("id"), Campo(it, "idPromocion")))
          desc = Campo(*Promociones, "sLeyendaTicket");
        SumarPromocion(desc, lista, Num(it, "rPromociones"));
        promociones += Num(it, "rPromociones");
      }
      const double d = Num(it, "rDescuentos");
      if (d != 0) descuentos += am ? d : d * factor;
    }
    if (it.RecordCount() > 0) it.First();
  }
  QString textoPromos;
  for (const TrecPromociones& p : lista)
    textoPromos += FormatoLineaImporte(p.sDescripcion, FormatearImporte(-p.rImporte)) + QStringLiteral("\r\n");
  r.EstablecerTexto(QStringLiteral("MemoPromociones"), textoPromos);
  if (descuentos + promociones > 0)
    r.EstablecerTexto(QStringLiteral("MemoAhorro"),
                      FormatoLineaImporte(QStringLiteral("AHORRO"), FormatearImporte(descuentos + promociones), 10) +
                          QStringLiteral("\r\n"));
  // The document says what it is worth: no invoice, a credit note or an invoice of its letter.
  const QString clase = ClaseDocumento(tipo);
  r.EstablecerTexto(QStringLiteral("MemoFactura"), clase == QLatin1String("P")   ? QStringLiteral("No válido como factura")
                                                   : clase == QLatin1String("N") ? QStringLiteral("Nota de Crédito ") + letra
                                                                                 : QStringLiteral("Factura ") + letra);
  // The generic final consumer is named with its code and condition.
  if (Clientes && Clientes->Locate(QStringLiteral("sCodCliente"), Campo(venta, "sCodCliente")) &&
      Campo(*Clientes, "sCondicionIVA") == QLatin1String("Consumidor Final") &&
      Campo(*Clientes, "sRazonSocial").toLower() == QLatin1String("consumidor final"))
    r.EstablecerTexto(QStringLiteral("Memo27"), QStringLiteral("Cliente: ") + Campo(venta, "sCodCliente") + QStringLiteral(" / ") +
                                                    Campo(venta, "sRazonSocial") + QStringLiteral("\r\nCondición: ") +
                                                    Campo(venta, "sCondicionIVA"));
  // Non-fiscal documents carry neither company identity nor number.
  if (letra == QLatin1String("P") || noFiscal) {
    for (const char* m : {"Memo7", "Memo6", "MemoDomicilio", "MemoConsumidorFinal", "Memo24", "MemoInicioDeActividades",
                          "MemoTituloLogo"})
      r.EstablecerTexto(QString::fromLatin1(m), QString());
    r.Ocultar(QStringLiteral("LOGO"));
  }
}
