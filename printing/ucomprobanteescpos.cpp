#include "printing/ucomprobanteescpos.h"

#include "checkout/ubonificacionesmediopago.h"
#include "checkout/usumaiva.h"
#include "data/globales_caja.h"
#include "data/globales_clienteventa.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uescposbitmap.h"
#include "printing/uformatopascal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

QString TipoEtiqueta(const QString& t) {
  static const QHash<QString, QString> etiquetas{
      {QStringLiteral("FCA"), QStringLiteral("Tipo 001 ")}, {QStringLiteral("FCB"), QStringLiteral("Tipo 006 ")},
      {QStringLiteral("FCC"), QStringLiteral("Tipo 011 ")}, {QStringLiteral("FCM"), QStringLiteral("Tipo 051 ")},
      {QStringLiteral("NCA"), QStringLiteral("Tipo 003 ")}, {QStringLiteral("NCB"), QStringLiteral("Tipo 008 ")},
      {QStringLiteral("NCC"), QStringLiteral("Tipo 013 ")}, {QStringLiteral("NCM"), QStringLiteral("Tipo 053 ")}};
  return etiquetas.value(t);
}

QString Ceros(qint64 v, int digitos) { return QStringLiteral("%1").arg(v, digitos, 10, QLatin1Char('0')); }
QString Blancos(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// A rate as a plain number in its shortest form, with the regional decimal separator.
QString TextoAlicuota(double a) {
  return QString::number(a, 'g', 15).replace(QLatin1Char('.'), SeparadorDecimal());
}

struct TTotales {
  double D = 0, P = 0, IVA = 0, IIBB = 0, Internos = 0, Cantidad = 0;
  TSumaIVA PorAlicuota;
  TResumenPromociones Promociones;
};

class TArmado {
public:
  explicit TArmado(const TArgumentosComprobanteESCPOS& a) : A(a), L(AnchoLineaImpresora) {
    Letra = LetraComprobante(A.TipoComprobante);
    AoM = Letra == QStringLiteral("A") || Letra == QStringLiteral("M");
    EsNoFiscal = A.TipoComprobante == QStringLiteral("PSP") || A.TipoComprobante == QStringLiteral("NCP");
    ElectronicoAR = iTipo == 3 && !EsNoFiscal;
    PV = PuntoVentaMostrado(A.EsCAEA);
    HayLeyenda = !A.LeyendaImpresion.isEmpty();
  }

  TListaTrabajo Armar() {
    if (iTipo <= 0) return {};
    if (AbrirCajonDeDinero) X << EscPos::PulsoCajon;
    if (!sLogo.isEmpty() && !EsNoFiscal) AgregarLogo(X);
    X << ComandoCodePageImpresora();
    if (!A.CUFE.isEmpty()) {
      X << EscPos::Centro << Linea(QStringLiteral("DGI")) << Linea(QStringLiteral("COMPROBANTE AUXILIAR DE FACTURA ELECTRONICA"))
        << Linea(A.TipoOperacion == 1 || A.TipoOperacion == 2 ? QStringLiteral("NOTA DE CREDITO DE OPERACION INTERNA")
                                                              : QStringLiteral("FACTURA DE OPERACION INTERNA"))
        << EscPos::Izquierda;
    }
    X << EscPos::Izquierda << EscPos::NegritaNo;
    if (ElectronicoAR || !EsArgentina()) EncabezadoFiscal();
    else EncabezadoSimple();
    if (HayVariosVendedores(A.Vendedores)) X << Linea(LineaVendedor(A.Vendedores));
    X << EscPos::Izquierda;
    if (A.TipoComprobante == QStringLiteral("FCA") && bUtilizarRG4520)
      X << Linea(QStringLiteral("Excepcion Computo IVA Credito Fiscal - Motivo Excep.: Conferencias/congresos/.../similares"));
    Items();
    Totales();
    Pagos();
    Cierre();
    RegistrarTextoImpreso(X);
    return X;
  }

private:
  QString NombreMostrado() const {
    return !A.NombreCliente.trimmed().isEmpty() ? A.NombreCliente : Campo(A.Clientes, "sRazonSocial");
  }

  QString LineaReceptor() const {
    if (!A.DocumentoCliente.isEmpty()) return NombreDocumentoIdentidad() + QStringLiteral(" ") + A.DocumentoCliente;
    const QString condicion = Campo(A.Clientes, "sCondicionIVA");
    if (condicion == QStringLiteral("Consumidor Final") || condicion == QStringLiteral("Natural")) {
      const auto documento = A.Clientes ? A.Clientes->FindField(QStringLiteral("sDocumento")) : std::nullopt;
      if (documento && !documento->IsNull() && !documento->AsString().isEmpty())
        return NombreDocumentoIdentidad() + QStringLiteral(" ") + documento->AsString();
    }
    return NombreIdentificacionTributaria() + QStringLiteral(": ") + Campo(A.Clientes, "sCUIT");
  }

  void EncabezadoFiscal() {
    if (sLogo.isEmpty()) X << LineaGuiones();
    AgregarNombreEmpresa(X, true);
    if (!sInicioDeActividades.isEmpty()) X << Linea(QStringLiteral("Inicio de Actividades: ") + sInicioDeActividades);
    X << Linea(QStringLiteral("Domicilio: ") + sDomicilio);
    if (!sTelefonoSucursal.isEmpty()) X << Linea(QStringLiteral("Telefono: ") + sTelefonoSucursal);
    if (!sIngresosBrutos.trimmed().isEmpty()) X << Linea(QStringLiteral("I.B.: ") + sIngresosBrutos);
    X << LineaVacia();
    if (EsArgentina())
      X << EscPos::Centro << EscPos::Negrita << Linea(QStringLiteral("IVA ") + sCondicionIVA) << EscPos::NegritaNo
        << EscPos::Izquierda;
    if (Campo(A.Clientes, "sCondicionIVA") == QStringLiteral("Monotributista") && AoM)
      X << Linea(QStringLiteral("Receptor del comprobante - Responsable Monotributo"));
    X << LineaGuiones();
    const QString fecha = FormatoPascal(QStringLiteral("dd-mm-yy HH:MM:ss"), {MomentoImpresion()});
    const QString numero = Ceros(PV, 4) + QStringLiteral("-") + Ceros(A.NumeroComprobante, 8);
    if (L >= 40) X << Linea(fecha + Blancos(L - 37) + QStringLiteral(" NRO.T ") + numero);
    else X << Linea(QStringLiteral("FECHA: ") + fecha) << Linea(QStringLiteral("FECHA:  NRO.T ") + numero);
    if (A.TipoComprobante.startsWith(QStringLiteral("NC")) && !EsNoFiscal)
      X << Linea(QStringLiteral("CBTE. ASOC: ") + LetraComprobante(ComprobanteAsociadoNC.TipoComprobante) +
                 QStringLiteral(" ") + Ceros(ComprobanteAsociadoNC.PuntoVenta, 4) + QStringLiteral("-") +
                 Ceros(ComprobanteAsociadoNC.Numero, 8));
    if (EsArgentina()) {
      X << LineaGuiones() << EscPos::Centro << EscPos::Doble << EscPos::Negrita
        << TextoImpresora(A.TipoOperacion == 1 || A.TipoOperacion == 2 ? QStringLiteral(" NOTA DE CREDITO ")
                                                                       : QStringLiteral(" FACTURA "))
        << EscPos::Doble << EscPos::Negrita << Linea(Letra) << EscPos::NegritaNo << EscPos::Normal << EscPos::Centro
        << Linea(TipoEtiqueta(A.TipoComprobante) + QStringLiteral("(ORIGINAL)"));
    }
    X << EscPos::Izquierda << LineaGuiones();
    if (!sEncabezado1.isEmpty() || !sEncabezado2.isEmpty()) {
      AgregarEncabezados(X);
      X << EscPos::Izquierda << LineaGuiones();
    }
    if (Campo(A.Clientes, "sRazonSocial").toUpper() == QStringLiteral("CONSUMIDOR FINAL")) {
      X << Linea(NombreMostrado());
      if (!A.DomicilioCliente.trimmed().isEmpty()) X << Linea(A.DomicilioCliente);
    } else {
      X << Linea(NombreMostrado()) << Linea(QStringLiteral("Codigo:") + Campo(A.Clientes, "sCodCliente"));
      const QString receptor = LineaReceptor();
      if (!receptor.trimmed().isEmpty()) X << Linea(receptor);
      DomicilioYLocalidad();
      const QString condicion = Campo(A.Clientes, "sCondicionIVA");
      if (!condicion.trimmed().isEmpty()) X << Linea(condicion);
      X << LineaGuiones();
    }
  }

  void DomicilioYLocalidad() {
    const QString domicilio = Campo(A.Clientes, "sDomicilio");
    if (!A.DomicilioCliente.trimmed().isEmpty()) X << Linea(A.DomicilioCliente);
    else if (!domicilio.trimmed().isEmpty()) X << Linea(domicilio);
    const QString localidad = Campo(A.Clientes, "sLocalidad");
    if (!localidad.trimmed().isEmpty()) X << Linea(localidad);
    const QString telefono = LineaTelefonoCliente(A.Clientes);
    if (!telefono.isEmpty()) X << Linea(telefono);
  }

  void EncabezadoSimple() {
    X << EscPos::Centro;
    if (EsArgentina()) X << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones();
    X << EscPos::Izquierda;
    AgregarEncabezados(X);
    X << LineaGuiones()
      << Linea(QStringLiteral("FECHA: ") + FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}))
      << EscPos::Izquierda << LineaGuiones();
    if (Campo(A.Clientes, "sRazonSocial").toUpper() == QStringLiteral("EVENTUAL")) {
      X << Linea(NombreMostrado());
      if (!A.DomicilioCliente.trimmed().isEmpty()) X << Linea(A.DomicilioCliente);
    } else {
      X << Linea(NombreMostrado()) << Linea(QStringLiteral("Codigo:") + Campo(A.Clientes, "sCodCliente"));
      DomicilioYLocalidad();
      X << LineaGuiones();
    }
  }

  void Items() {
    if (HayLeyenda) {
      X << LineaGuiones() << Linea(QStringLiteral("Cant. X Descripcion") + Blancos(L - 26) + QStringLiteral("Importe"))
        << LineaGuiones()
        << Linea(FormatoPascal(QStringLiteral("%.4f X %s %-10s"),
                               {NumeroTexto(A.CantidadLeyendaImpresion), A.LeyendaImpresion,
                                FormatearImporte(AoM ? A.TotalNeto : A.Total)}));
    } else {
      X << LineaGuiones() << Linea(QStringLiteral("Cant./Precio Unit.") + Blancos(L - 26) + QStringLiteral("Importe"))
        << Linea(QStringLiteral(" Descripcion")) << LineaGuiones();
    }
    TDataSet* R = A.Renglones;
    for (R->First(); !R->Eof(); R->Next()) {
      const double cantidad = R->FieldByName(QStringLiteral("rCantidad")).AsFloat();
      const double precio = ACuatroDecimales(R->FieldByName(QStringLiteral("rPrecioU")).AsFloat());
      const double total = ACuatroDecimales(R->FieldByName(QStringLiteral("rTotal")).AsFloat());
      const double neto = ACuatroDecimales(R->FieldByName(QStringLiteral("rNeto")).AsFloat());
      const auto campoDescuentos = R->FieldByName(QStringLiteral("rDescuentos"));
      const double descuentos = ACuatroDecimales(campoDescuentos.AsFloat());
      const double promociones = ACuatroDecimales(R->FieldByName(QStringLiteral("rPromociones")).AsFloat());
      const double iva = R->FieldByName(QStringLiteral("rPorcIVA")).AsFloat();
      const double dgr = R->FieldByName(QStringLiteral("rPorcDGR")).AsFloat();
      const double internos = ACuatroDecimales(R->FieldByName(QStringLiteral("rValorImpInterno")).AsFloat());
      const double f = 1 + (iva + dgr) / 100;
      T.Cantidad += cantidad;
      double importe = total;
      if (AoM) importe = neto;
      else if (Letra == QStringLiteral("B") || Letra == QStringLiteral("C"))
        importe = total + ACuatroDecimales(descuentos * f) + ACuatroDecimales(promociones * f);
      if (!HayLeyenda) {
        const QString primera = FormatoPascal(QStringLiteral("%.4f X %-10s"), {cantidad, FormatearImporte(precio)});
        QString linea = primera + Blancos(L - (int(primera.size()) + 10)) +
                        FormatoPascal(QStringLiteral("%10s      "), {FormatearImporte(importe)});
        while (linea.endsWith(QLatin1Char(' '))) linea.chop(1);
        X << Linea(linea);
        const QString nombre = ImprimirCantidadYCodigoDeArticulos
                                   ? R->FieldByName(QStringLiteral("sCodProducto")).AsString() + QStringLiteral(" - ") +
                                         R->FieldByName(QStringLiteral("sNombre")).AsString()
                                   : R->FieldByName(QStringLiteral("sNombre")).AsString();
        X << Linea(FormatoPascal(QStringLiteral(" %-") + QString::number(L - 9) + QStringLiteral("s"), {nombre}) +
                   QStringLiteral("(") + FormatoPascal(QStringLiteral("#0.00"), {iva}) + QStringLiteral(")"));
        if (ImprimirDivisorDeItems) X << LineaVacia();
      }
      if (promociones > 0) {
        QString descripcion = QStringLiteral("PROMOCIONES");
        double monto = promociones;
        if (VersionParametros >= 22) {
          descripcion = R->FieldByName(QStringLiteral("sLeyendaTicket")).AsString();
          const bool conImpuestos = R->FieldByName(QStringLiteral("bPromocionConImpuestos")).AsString() == QStringLiteral("T");
          if (!conImpuestos && Letra != QStringLiteral("A")) monto = promociones * f;
          else if (conImpuestos && AoM) monto = promociones / f;
        }
        SumarPromocionTicket(T.Promociones, descripcion, monto, 21.0);
        T.P += monto;
      }
      if (!campoDescuentos.IsNull() && descuentos != 0)
        T.D += AoM ? descuentos : ACuatroDecimales(descuentos * (1 + iva / 100));
      if (internos > 0) T.Internos += internos * cantidad;
      if (iva > 0) {
        const double montoIVA = iva * (neto - descuentos - promociones) / 100;
        T.PorAlicuota.Agregar(iva, montoIVA, neto);
        T.IVA += montoIVA;
      }
      if (dgr > 0) T.IIBB += dgr * (neto - descuentos - promociones) / 100;
      if (A.MostrarEstado) ProcesarMensajes();
    }
  }

  static double NumeroTexto(const QString& t) {
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? v : 0;
  }

  void Totales() {
    if (A.CashOut > 0) X << LineaImporte(QStringLiteral("RETIRO EN EFECTIVO: "), TextoMoneda(A.CashOut));
    X << EscPos::Izquierda << LineaGuiones();
    const double bonos = ImporteBonificacionEfectivo.ADouble() + ImporteBonificacionDebito.ADouble();
    if (AoM || EsPanama()) {
      X << LineaImporte(QStringLiteral("SUBTOTAL SIN DESCUENTOS: "), TextoMoneda(A.TotalNeto));
      for (int i = 0; i < T.PorAlicuota.Count(); ++i) {
        const TItemSumaIVA item = T.PorAlicuota.ObtenerItem(i);
        if (item.Neto <= 0) continue;
        const QString tasa = TextoAlicuota(item.Alicuota) + QStringLiteral("%");
        const QString base = EsPanama() ? QStringLiteral("ITBMS Base ") : QStringLiteral("NETO IVA ");
        const QString impuesto = EsPanama() ? QStringLiteral("ITBMS Impuesto ") : QStringLiteral("IVA ");
        X << Linea(FormatoPascal(QStringLiteral("%-25s   %-15s"), {base + tasa, FormatearImporte(item.Neto)}))
          << Linea(FormatoPascal(QStringLiteral("%-25s   %-15s"), {impuesto + tasa, FormatearImporte(item.IVA)}));
      }
      if (T.IIBB > 0) X << Linea(QStringLiteral("IIBB:     ") + Blancos(L - 32) + TextoMoneda(T.IIBB));
      if (T.Internos > 0) X << Linea(QStringLiteral("I.INTERNO:") + Blancos(L - 32) + TextoMoneda(T.Internos));
      if (A.PercepcionIVA > 0) X << LineaImporte(QStringLiteral("Percep. IVA (RG5329/23): "), TextoMoneda(A.PercepcionIVA));
    } else {
      X << LineaImporte(QStringLiteral("SUBTOTAL SIN DESCUENTOS: "), TextoMoneda(T.D + A.Total + T.P + bonos));
    }
    if (T.D != 0) X << EscPos::Izquierda << LineaGuiones() << LineaImporte(QStringLiteral("DESCUENTO GENERAL"), TextoMoneda(-T.D));
    if (!T.Promociones.empty()) {
      X << EscPos::Izquierda << LineaGuiones();
      for (const TPromocionTicket& p : T.Promociones) X << LineaImporte(p.Descripcion, TextoMoneda(-p.Importe));
    }
    const std::pair<QString, double> bonificaciones[] = {
        {DescripcionBonificacionEfectivo, ImporteBonificacionEfectivo.ADouble()},
        {DescripcionBonificacionDebito, ImporteBonificacionDebito.ADouble()}};
    for (const auto& [descripcion, importe] : bonificaciones)
      if (!descripcion.isEmpty())
        X << EscPos::Izquierda << LineaGuiones() << LineaImporte(descripcion.toUpper(), TextoMoneda(-importe));
    if (T.D != 0 || T.P != 0)
      X << EscPos::Izquierda << LineaGuiones() << LineaImporte(QStringLiteral("AHORRO: "), TextoMoneda(T.P + T.D));
    X << LineaVacia() << EscPos::Doble
      << Linea((L >= 40 ? QStringLiteral("TOTAL:     ") : QStringLiteral("TOTAL:")) + TextoMoneda(A.Total))
      << EscPos::Normal << LineaVacia();
  }

  void Transparencia() {
    if (!EsArgentina() || (A.TipoComprobante != QStringLiteral("FCB") && A.TipoComprobante != QStringLiteral("NCB"))) return;
    X << LineaGuiones() << Linea(QStringLiteral("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"))
      << LineaImporte(QStringLiteral("IVA CONTENIDO:"), TextoMoneda(T.IVA))
      << LineaImporte(QStringLiteral("OTROS IMP. NAC. INDIRECTOS:"), TextoMoneda(T.Internos));
  }

  void Pagos() {
    if (A.EsCredito) {
      X << Linea(QStringLiteral("EN CUENTA CORRIENTE"));
      Transparencia();
    } else {
      Transparencia();
      if (A.TipoOperacion != 2) {
        X << Linea(QStringLiteral("RECIBI(MOS)"))
          << Linea(QStringLiteral("EFECTIVO: ") + Blancos(L - 32) + TextoMoneda(A.Efectivo));
        if (A.Tarjeta > 0) X << Linea(QStringLiteral("TARJETA: ") + Blancos(L - 32) + TextoMoneda(A.Tarjeta));
        if (A.MercadoPago + A.CashOut > 0) X << Linea(QStringLiteral("MERCADO PAGO: ") + TextoMoneda(A.MercadoPago + A.CashOut));
        if (A.QRBind > 0) X << Linea(QStringLiteral("QR Bind: ") + TextoMoneda(A.QRBind));
        if (A.SuperPos > 0) X << Linea(QStringLiteral("SuperPos: ") + TextoMoneda(A.SuperPos));
        if (A.Clover > 0) X << Linea(QStringLiteral("TARJETA: ") + TextoMoneda(A.Clover));
        if (A.Cheque > 0) X << Linea(QStringLiteral("CHEQUE: ") + TextoMoneda(A.Cheque));
        if (A.Transferencia > 0) X << Linea(QStringLiteral("TRANSFERENCIA: ") + TextoMoneda(A.Transferencia));
        double otros = 0;
        for (int i = 0; i < 5; ++i) {
          otros += A.Pagar[i];
          if (A.Pagar[i] > 0) X << Linea(DescripcionTipoCondPago(20 + i) + QStringLiteral(": ") + TextoMoneda(A.Pagar[i]));
        }
        if (A.Efectivo > 0)
          X << Linea(QStringLiteral("SU VUELTO:") + Blancos(L - 32) +
                     TextoMoneda(A.Efectivo + A.MercadoPago + A.Tarjeta + A.Clover + A.Cheque + A.Transferencia + A.QRBind +
                                 A.SuperPos + A.TarjetaCuentaCorriente + otros - A.Total));
      }
    }
    X << EscPos::Izquierda << LineaGuiones();
  }

  void QR() {
    if (A.UrlQR.isEmpty()) return;
    const QString contenido = EsPanama() ? A.DatosQRPanama : A.UrlQR;
    if (ImprimirBarCode == 0)
      X << EscPos::Inicializar + TssESCPosPrintBitmap::New()->QRCodeToEscPos(contenido, EsPanama() ? 400 : 250);
    else if (ImprimirBarCode == 1)
      X << EscPos::QRGuardar(contenido.toUtf8()) << EscPos::QRModulo8 << EscPos::QRImprimir;
  }

  void Cierre() {
    if (UsarImpresoraPOSComanda && ImprimirComandaAlCerrarTicket)
      X << EscPos::Doble << EscPos::Negrita
        << Linea(QStringLiteral("NUMERO: ") + Letra + Ceros(A.NumeroComprobante, 8).right(2));
    X << EscPos::Normal << EscPos::NegritaNo << EscPos::Izquierda;
    if (ElectronicoAR) {
      X << EscPos::Centro;
      if (EsPanama()) {
        X << Linea(QStringLiteral("Protocolo de autorizacion:") + A.ProtocoloAutorizacion);
        try {
          const QString fecha = ISOATextoFechaHoraSinDesfase(A.FechaAutorizacion);
          if (!fecha.isEmpty()) X << Linea(QStringLiteral("de ") + fecha);
        } catch (...) {
          // An unreadable authorisation date only drops its line.
        }
        X << Linea(QStringLiteral("Consulte por la clave de acceso en ")) << Linea(A.UrlConsultaPanama) << EscPos::Izquierda
          << Linea(QStringLiteral("O escaneando el codigo QR")) << EscPos::Centro;
        QR();
        X << EscPos::Izquierda << Linea(QStringLiteral("CUFE: ") + A.CUFE);
        if (!LeyendaProveedorFEPanama.isEmpty()) X << Linea(LeyendaProveedorFEPanama);
      } else if (EsArgentina()) {
        QR();
        const QString cae = (A.EsCAEA ? QStringLiteral("CAEA: ") : QStringLiteral("CAE: ")) + A.CAE;
        X << Linea(QStringLiteral("FACTURA ELECTRONICA"));
        if (L >= 40) X << Linea(cae + QStringLiteral(" ") + QStringLiteral("Vto: ") + A.VencimientoCAE);
        else X << Linea(cae) << Linea(QStringLiteral("Vto: ") + A.VencimientoCAE);
      }
      if (!bFEEnProduccion) X << Linea(QStringLiteral("FACTURA ELECTRONICA EN HOMOLOGACION"));
      if (Campo(A.Clientes, "sCondicionIVA") == QStringLiteral("Monotributista") && AoM)
        X << Linea(QStringLiteral("El credito fiscal discriminado en el presente comprobante, solo podra ser computado a "
                                  "efectos del Regimen de Sostenimiento e Inclusion Fiscal para Pequeños Contribuyentes "
                                  "de la Ley Nº 27.618."));
      X << LineaVacia() << EscPos::Izquierda << Linea(QStringLiteral("Cajero: ") + lastuser) << LineaVacia()
        << EscPos::Centro;
      AgregarPies(X);
      X << EscPos::Izquierda << LineaGuiones();
    } else {
      AgregarPies(X);
      X << EscPos::Negrita << EscPos::Centro;
      if (EsArgentina()) X << LineaGuiones() << Linea(QStringLiteral("NO VALIDO COMO FACTURA")) << LineaGuiones();
      X << EscPos::NegritaNo << EscPos::Izquierda;
    }
    if (A.LineaFirma)
      X << EscPos::FinLinea << EscPos::FinLinea << EscPos::FinLinea << LineaPuntos() << EscPos::Centro
        << Linea(QStringLiteral("Firma del Cliente"));
    if (ImprimirCantidadYCodigoDeArticulos)
      X << Linea(QStringLiteral("CANT. ARTICULOS: ") + FormatearImporte(T.Cantidad));
    X << EscPos::Corte;
  }

  const TArgumentosComprobanteESCPOS& A;
  const int L;
  QString Letra;
  bool AoM = false, EsNoFiscal = false, ElectronicoAR = false, HayLeyenda = false;
  int PV = 0;
  TTotales T;
  TListaTrabajo X;
};

}  // namespace

TListaTrabajo ArmarComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A) { return TArmado(A).Armar(); }

void ImprimirComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A, const QString& Impresora) {
  if (Impresora == rsninguna) return;
  const TListaTrabajo lista = ArmarComprobanteESCPOS(A);
  if (EnviarTrabajo(lista, Impresora, QStringLiteral("Comprobante"), QStringLiteral("Mostrova - Documento"),
                    A.MostrarEstado) == TRutaImpresion::Local &&
      A.MostrarEstado)
    ProcesarMensajes();
}
