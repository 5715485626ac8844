// The document of a fiscal-printer point of sale printed by ImprimirComprobanteFiscalLazCF on the
// stand-in's strict model printers: which document each brand opens, the lines, adjustments,
// perceptions, payments and closing it receives, the number handed back, Impreso, and the printing
// flag clear after every run, failed or not.
#include "tests/impresora-fiscal-local/controlador/comprobante_serial_prueba.h"

#include "checkout/uimpresioncobro.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "settings/variables_configuracion.h"

namespace {

using S = TMarcaSimulada;
using L = TLazCFMarca;

class ComprobanteSerialLazCF : public ComprobanteSerial {};

}  // namespace

// The generic final consumer gets a ticket where the brand's invoice cannot name one, an invoice
// elsewhere, and a credit note stays a credit note on every brand.
TEST_F(ComprobanteSerialLazCF, ElConsumidorFinalGenericoSegunLaMarca) {
  struct Caso {
    const char* Nombre;
    S Simulada;
    L Marca;
    bool NotaCredito;
    QStringList Comandos;
    QByteArray Emitido;
  };
  const Caso casos[] = {
      {"Epson factura", S::Epson, L::cfMarcaEpson, false,
       {"abrir-tique", "item", "pago", "cerrar-tique"}, "tique"},
      {"Epson nota de credito", S::Epson, L::cfMarcaEpson, true,
       {"abrir-nota-credito", "item", "cerrar-nota-credito"}, "nota-credito"},
      {"Bixolon factura", S::Bixolon, L::cfMarcaBixolon, false, {"cliente", "item", "pago", "cerrar-factura"},
       "factura"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(c.Simulada, c.Marca);
    TClientePrueba consumidor = ConsumidorFinal();
    consumidor.sDocumento = QStringLiteral("8-NT-12345");  // the personal document Bixolon's invoice names
    Cliente = TablaCliente(consumidor);
    TVentaPrueba v;
    v.Tipo = c.NotaCredito ? QStringLiteral("NCB") : QStringLiteral("FCB");
    v.NotaCredito = c.NotaCredito;
    const size_t antes = Simulador->Diario().size();
    const TResultadoPrueba r = Imprimir(v);
    ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();
    const QStringList ejecutados = Ejecutados(antes);
    // The queries the driver makes around the document are its own; the document's commands come
    // in this order.
    QStringList documento;
    for (const QString& n : ejecutados)
      if (c.Comandos.contains(n)) documento << n;
    documento.removeDuplicates();
    EXPECT_EQ(documento, c.Comandos) << ejecutados.join(", ").toStdString();
    const TEstadoModelo m = Simulador->Modelo();
    ASSERT_FALSE(m.Emitidos.isEmpty());
    EXPECT_EQ(m.Emitidos.last().Tipo, c.Emitido);
    EXPECT_FALSE(m.Emitidos.last().Cancelado);
    EXPECT_TRUE(r.Impreso);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_GT(r.Numero, 0);
  }
}

// The ticket of the generic final consumer is numbered by the counter of its letter, which the
// driver asks for by the letter the routine set before opening it.
TEST_F(ComprobanteSerialLazCF, ElTiqueLlevaElNumeroDeLaImpresora) {
  Preparar(S::Epson, L::cfMarcaEpson);
  Cliente = TablaCliente(ConsumidorFinal());
  const TResultadoPrueba r = Imprimir();
  ASSERT_EQ(r.Mensaje, QString());
  const TEstadoModelo m = Simulador->Modelo();
  EXPECT_EQ(Driver->LetraComprobante(), 'B');
  EXPECT_EQ(r.Numero, m.UltimaFacturaB);
}

// On the second generation, whose closing carries the three lines.
TEST_F(ComprobanteSerialLazCF, UnaFacturaBPagaCadaMedioYCierraConElPie) {
  Preparar(S::Epson2G, L::cfMarcaEpson2daGen);
  TClientePrueba c;
  c.sCondicionIVA = QStringLiteral("Exento");
  c.sRazonSocial = QStringLiteral("Club Atletico");
  c.sCUIT = QStringLiteral(" 30-71234567-1 ");
  Cliente = TablaCliente(c);
  Vendedores = TablaVendedores(2);
  TVentaPrueba v;
  v.Efectivo = 100;
  v.MercadoPago = 21;
  v.Transferencia = 5;  // an invoice pays every medium
  const TResultadoPrueba r = Imprimir(v);
  ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();

  const TEstadoModelo m = Simulador->Modelo();
  ASSERT_FALSE(m.Emitidos.isEmpty());
  EXPECT_EQ(m.Emitidos.last().Tipo, "factura");
  EXPECT_EQ(r.Numero, m.UltimaFacturaB);
  QStringList pagos;
  for (const TRenglonModelo& p : RenglonesEmitidos("pago")) pagos << QString::fromLatin1(p.Texto).trimmed();
  EXPECT_EQ(pagos, QStringList({"EFECTIVO", "MERCADO PAGO", "TRANSFERENCIA"}));
  EXPECT_TRUE(Registrado(QStringLiteral(
      "TF_Open sLetra=B iCategoriaCliente=4 iCategoriaPOS=1 RazonSocial=Club Atletico Dato2=Codigo:7 "
      "sDocumento=30-71234567-1 "
      "Domicilio1=Calle 1 Domicilio2=Rosario sVendedor=VENDEDOR : Gomez, Ana sRemito1=")));
  // The footer goes with the closing, two columns short of the ticket's width.
  const auto diario = Simulador->Diario();
  int pie = -1, iva = -1, cierre = -1;
  for (int i = 0; i < int(diario.size()); ++i) {
    if (diario[i].Crudo.contains("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR")) pie = i;
    if (diario[i].Crudo.contains("IVA CONTENIDO:                    $21,00")) iva = i;
    if (diario[i].Nombre == "cerrar-factura") cierre = i;
  }
  EXPECT_GE(pie, 0);
  EXPECT_GE(iva, pie);
  EXPECT_GE(cierre, iva);
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(ComprobanteSerialLazCF, UnaVentaACuentaCorrientePagaSoloSuImporte) {
  Preparar(S::Epson, L::cfMarcaEpson);
  Renglones = TablaRenglones({TRenglonPrueba{}, TRenglonPrueba{}, TRenglonPrueba{}});
  TVentaPrueba v;
  v.Tipo = QStringLiteral("FCA");
  v.CuentaCorriente = true;
  v.Tarjeta = 100;
  v.Efectivo = 263;
  v.MontoCuentaCorriente = 363;
  const TResultadoPrueba r = Imprimir(v);
  ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();
  const auto pagos = RenglonesEmitidos("pago");
  ASSERT_EQ(pagos.size(), 1);
  EXPECT_EQ(pagos[0].Texto.trimmed(), "CUENTA CORRIENTE");
  EXPECT_DOUBLE_EQ(pagos[0].Precio, 363);
  // One pause after each line, the driver's own pacing aside.
  EXPECT_EQ(PausasDe(100), 3);
}

TEST_F(ComprobanteSerialLazCF, LasTarjetasSeNombranAntesDelPago) {
  const auto agregar = [](const QString& Nombre, const QString& Referencia) {
    auto l = std::make_unique<TTarjetas>();
    l->Tipo = MedioPago::Tarjeta;
    l->Nombre = Nombre;
    l->Referencia = Referencia;
    Tarjetas.Add(std::move(l));
  };
  agregar(QStringLiteral("Visa"), QStringLiteral("4512"));
  agregar(QStringLiteral("Maestro"), QString());
  for (bool conNumeros : {false, true}) {
    SCOPED_TRACE(conNumeros);
    bPedirNumerosTarjeta = conNumeros;
    Preparar(S::Epson, L::cfMarcaEpson);
    Cliente = TablaCliente(ConsumidorFinal());
    TVentaPrueba v;
    v.Efectivo = 0;
    v.Tarjeta = 121;
    ASSERT_EQ(Imprimir(v).Mensaje, QString());
    QStringList textos;
    for (const TRenglonModelo& t : RenglonesEmitidos("texto")) textos << QString::fromLatin1(t.Texto).trimmed();
    EXPECT_EQ(textos, conNumeros ? QStringList({"Visa 4512", "Maestro"}) : QStringList({"Visa", "Maestro"}));
    const auto pagos = RenglonesEmitidos("pago");
    ASSERT_EQ(pagos.size(), 1);
    EXPECT_EQ(pagos[0].Texto.trimmed(), "TARJETA");
  }
}

TEST_F(ComprobanteSerialLazCF, MonotributistaEnFacturaAConLaLeyenda) {
  Preparar(S::Epson, L::cfMarcaEpson);
  TClientePrueba c;
  c.sCondicionIVA = QStringLiteral("Monotributista");
  Cliente = TablaCliente(c);
  TVentaPrueba v;
  v.Tipo = QStringLiteral("FCA");
  ASSERT_EQ(Imprimir(v).Mensaje, QString()) << Ultimas();
  EXPECT_TRUE(Registrado(QStringLiteral("TF_Open sLetra=A iCategoriaCliente=1 iCategoriaPOS=1 ")));
  EXPECT_TRUE(Registrado(QStringLiteral("sVendedor=Receptor del comprobante - Responsable Monotributo ")));
  EXPECT_TRUE(Registrado(QStringLiteral("Tf_Close ") + rsfacturaamonotributo));
}

TEST_F(ComprobanteSerialLazCF, LasPercepcionesYElDominioDeLaTienda) {
  TRenglonPrueba r;
  r.rPorcDGR = 3;
  r.rNeto = 1000;
  r.rPrecioU = 1240;
  r.rTotal = 1240;
  Renglones = TablaRenglones({r});
  struct Caso {
    const char* Dominio;
    QStringList Percepciones;
  };
  for (const Caso& c : {Caso{"", {"PERCEPCION IIBB"}}, Caso{"TiendaOrvella", {"PERCEPCION IIBB", "PERCEPCION MUNIC."}}}) {
    SCOPED_TRACE(c.Dominio);
    sDominio = c.Dominio;
    Preparar(S::Epson, L::cfMarcaEpson);
    const int pausas200 = PausasDe(200);
    TVentaPrueba v;
    v.Tipo = QStringLiteral("FCA");
    v.Efectivo = 1240;
    ASSERT_EQ(Imprimir(v).Mensaje, QString()) << Ultimas();
    const auto percepciones = RenglonesEmitidos("percepcion");
    QStringList textos;
    for (const TRenglonModelo& p : percepciones) textos << QString::fromLatin1(p.Texto).trimmed();
    EXPECT_EQ(textos, c.Percepciones);
    ASSERT_EQ(percepciones.size(), c.Percepciones.size());
    EXPECT_DOUBLE_EQ(percepciones[0].Precio, 30);
    if (percepciones.size() > 1) {
      EXPECT_DOUBLE_EQ(percepciones[1].Precio, 8);
    }
    EXPECT_EQ(PausasDe(200) - pausas200, c.Percepciones.size() > 1 ? 1 : 0);
  }
}

TEST_F(ComprobanteSerialLazCF, LaSegundaCopiaReimprimeUnaVez) {
  struct Caso {
    int Copias;
    int Reimpresiones;
  };
  for (const Caso& c : {Caso{1, 0}, Caso{2, 1}}) {
    SCOPED_TRACE(c.Copias);
    CantidadDeCopias = c.Copias;
    Preparar(S::Bixolon, L::cfMarcaBixolon);
    const TResultadoPrueba r = Imprimir();
    ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();
    EXPECT_EQ(Simulador->Ejecuciones(QStringLiteral("reimprimir-factura")), c.Reimpresiones);
    EXPECT_EQ(Simulador->Modelo().Emitidos.size(), 1);
  }
  // A brand that cannot reprint still prints its document; the copy's failure stays quiet.
  CantidadDeCopias = 2;
  Preparar(S::Epson, L::cfMarcaEpson);
  EXPECT_EQ(Imprimir().Mensaje, QString());
  EXPECT_FALSE(ImpresionEnCurso);
}

// The checks that stop a document stop it before the printer hears of it.
TEST_F(ComprobanteSerialLazCF, LosControlesNoEnvianNada) {
  struct Caso {
    const char* Nombre;
    QString Tipo;
    TClientePrueba Cliente;
    bool ClienteVacio;
    QString Empresa;
    QString Mensaje;
  };
  TClientePrueba sinCategoria;
  sinCategoria.sCondicionIVA = QStringLiteral("Sin datos");
  const Caso casos[] = {
      {"PSP", "PSP", {}, false, "Responsable Inscripto", kErrorTipoComprobante},
      {"cliente vacio", "FCB", {}, true, "Responsable Inscripto", kErrorClienteVacio},
      {"punto de venta", "FCB", {}, false, "Otra", kErrorTipoPuntoVenta},
      {"cliente sin categoria", "FCB", sinCategoria, false, "Responsable Inscripto", kErrorTipoCliente},
  };
  AbrirCajonDeDinero = true;  // not even the drawer
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(S::Epson, L::cfMarcaEpson);
    Cliente = TablaCliente(c.Cliente, true, c.ClienteVacio);
    Empresa = TablaEmpresa(c.Empresa);
    TVentaPrueba v;
    v.Tipo = c.Tipo;
    const TResultadoPrueba r = Imprimir(v);
    EXPECT_EQ(r.Mensaje, c.Mensaje);
    EXPECT_FALSE(r.Impreso);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_TRUE(Ejecutados().isEmpty()) << Ejecutados().join(", ").toStdString();
  }
}

TEST_F(ComprobanteSerialLazCF, OtroDocumentoEnCursoLoRechazaSinEnviar) {
  Preparar(S::Epson, L::cfMarcaEpson);
  ImpresionEnCurso = true;
  const TResultadoPrueba r = Imprimir();
  EXPECT_EQ(r.Mensaje, kYaSeEstaImprimiendo);
  EXPECT_FALSE(r.Impreso);
  // The flag is the other document's: still set.
  EXPECT_TRUE(ImpresionEnCurso);
  EXPECT_TRUE(Simulador->Diario().empty());
}

// The printer refuses the n-th command of a sale, for every n, on an invoice and on the generic
// consumer's ticket: each run ends with the message of the step that failed, or prints the
// document anyway (a refused query the driver gets past), and the flag is always clear.
TEST_F(ComprobanteSerialLazCF, CadaFalloDejaLaBanderaLibre) {
  TRenglonPrueba promo;
  promo.rPromociones = 10;
  promo.sLeyendaTicket = QStringLiteral("2x1");
  Renglones = TablaRenglones({TRenglonPrueba{}, promo});
  const QString kAperturaDelDriver = QStringLiteral("Error al intentar iniciar ticket factura");
  struct Caso {
    const char* Nombre;
    bool Tique;
    QStringList Pasos;  // the steps whose failure each run must have met once
  };
  const Caso casos[] = {
      {"factura", false, {kAperturaDelDriver, kErrorEnProducto, kErrorEnPromocion, kErrorEnMedioDePago, kErrorAlCerrar}},
      {"tique", true, {kErrorApertura, kErrorEnProducto, kErrorEnMedioDePago}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Cliente = TablaCliente(c.Tique ? ConsumidorFinal() : TClientePrueba{});
    TVentaPrueba v;
    v.Tipo = c.Tique ? QStringLiteral("FCB") : QStringLiteral("FCA");
    v.Efectivo = 200;
    v.Tarjeta = 32;

    Preparar(S::Epson, L::cfMarcaEpson);
    ASSERT_EQ(Imprimir(v).Mensaje, QString()) << Ultimas();
    const int comandos = int(Simulador->Diario().size());
    ASSERT_GT(comandos, 6);

    const QStringList prefijos = {kNoSePuedeConectar, kErrorApertura, kErrorEnProducto, kErrorEnPromocion,
                                  kErrorEnMedioDePago, kErrorAlCerrar, kAperturaDelDriver};
    QSet<QString> pasos;
    for (int n = 1; n <= comandos; ++n) {
      SCOPED_TRACE(n);
      Preparar(S::Epson, L::cfMarcaEpson);
      RechazarRespuesta(*Simulador, n, 0x8000 | 0x0600 | 0x0010);
      const TResultadoPrueba r = Imprimir(v);
      EXPECT_FALSE(ImpresionEnCurso);
      if (r.Mensaje.isEmpty()) continue;
      bool conocido = false;
      for (const QString& p : prefijos)
        if (r.Mensaje.startsWith(p)) {
          conocido = true;
          pasos.insert(p);
        }
      EXPECT_TRUE(conocido) << r.Mensaje.toStdString();
    }
    for (const QString& p : c.Pasos) EXPECT_TRUE(pasos.contains(p)) << p.toStdString();
  }
}

// A main driver that is not the serial component (none configured) is a printer that cannot be
// reached, said before anything else happens.
TEST_F(ComprobanteSerialLazCF, SinDriverSerieNoHayImpresora) {
  InstalarDriverImpresoraFiscal(nullptr);
  const TResultadoPrueba r = Imprimir();
  EXPECT_TRUE(r.Mensaje.startsWith(kNoSePuedeConectar)) << r.Mensaje.toStdString();
  EXPECT_FALSE(r.Impreso);
  EXPECT_FALSE(ImpresionEnCurso);
}

// A negative general discount is a surcharge; the promotions follow it, each a discount.
TEST_F(ComprobanteSerialLazCF, UnDescuentoNegativoEsUnRecargo) {
  TRenglonPrueba recargo;
  recargo.rDescuentos = -5;
  TRenglonPrueba promo;
  promo.rPromociones = 4;
  promo.sLeyendaTicket = QStringLiteral("Martes");
  Renglones = TablaRenglones({recargo, promo});
  Preparar(S::Epson, L::cfMarcaEpson);
  TVentaPrueba v;
  v.Tipo = QStringLiteral("FCA");
  v.Efectivo = 250;
  ASSERT_EQ(Imprimir(v).Mensaje, QString()) << Ultimas();
  QStringList ajustes;
  for (const TEntradaDiario& e : Simulador->Diario())
    if (e.Ejecutado && (e.Nombre == "recargo" || e.Nombre == "descuento")) ajustes << e.Nombre;
  EXPECT_EQ(ajustes, QStringList({"recargo", "descuento"}));
  const auto recargos = RenglonesEmitidos("recargo");
  ASSERT_EQ(recargos.size(), 1);
  EXPECT_EQ(recargos[0].Texto.trimmed(), "DESCUENTO GENERAL");
  EXPECT_DOUBLE_EQ(recargos[0].Precio, 5);
}

// Fiscat takes the customer's check digit (kept in sDocumento) in the seller's field and the RUC
// as stored, and paces itself: no pause after the lines.
TEST_F(ComprobanteSerialLazCF, FiscatCambiaLosDatosDelClienteYNoPausa) {
  ProtocoloImpresora = QStringLiteral("FISCAT SERIAL");
  Preparar(S::Fiscat, L::cfMarcaFiscat);
  TClientePrueba c;
  c.sDocumento = QStringLiteral("45");
  c.sCUIT = QStringLiteral("8-123-456 ");
  Cliente = TablaCliente(c);
  Renglones = TablaRenglones({TRenglonPrueba{}, TRenglonPrueba{}});
  TVentaPrueba v;
  v.Tipo = QStringLiteral("FCA");
  v.Efectivo = 242;
  const TResultadoPrueba r = Imprimir(v);
  ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();
  EXPECT_TRUE(Registrado(QStringLiteral(" sDocumento=8-123-456  Domicilio1=Calle 1 Domicilio2=Rosario "
                                        "sVendedor=45 sRemito1=")));
  EXPECT_EQ(PausasDe(100), 0);
  ASSERT_FALSE(Simulador->Modelo().Emitidos.isEmpty());
  EXPECT_EQ(Simulador->Modelo().Emitidos.last().Tipo, "factura");
}

// A final consumer's document is its sDocumento when the table has one and it is not blank, else
// its tax id; the column is optional.
TEST_F(ComprobanteSerialLazCF, ElDocumentoDelConsumidorFinal) {
  struct Caso {
    const char* Nombre;
    bool ConColumna;
    QString Documento;
    QString Enviado;
  };
  const Caso casos[] = {
      {"con documento", true, " 8-NT-12345 ", "8-NT-12345"},
      {"documento en blanco", true, "  ", "8-123-456"},
      {"sin la columna", false, "", "8-123-456"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(S::Bixolon, L::cfMarcaBixolon);
    TClientePrueba d = ConsumidorFinal();
    d.sRazonSocial = QStringLiteral("Juan Perez");
    d.sDocumento = c.Documento;
    d.sCUIT = QStringLiteral("8-123-456");
    Cliente = TablaCliente(d, c.ConColumna);
    ASSERT_EQ(Imprimir().Mensaje, QString()) << Ultimas();
    EXPECT_TRUE(Registrado(QStringLiteral(" sDocumento=") + c.Enviado + QStringLiteral(" Domicilio1=")));
    EXPECT_EQ(Simulador->Modelo().Emitidos.last().Tipo, "factura");
  }
}

// The drawer opens with a document that passed its checks, before the document itself.
TEST_F(ComprobanteSerialLazCF, ElCajonSeAbreAntesDelDocumento) {
  AbrirCajonDeDinero = true;
  Preparar(S::Epson, L::cfMarcaEpson);
  TVentaPrueba v;
  v.Tipo = QStringLiteral("FCA");
  ASSERT_EQ(Imprimir(v).Mensaje, QString()) << Ultimas();
  const QStringList e = Ejecutados();
  ASSERT_TRUE(e.contains("cajon")) << e.join(", ").toStdString();
  EXPECT_LT(e.indexOf("cajon"), e.indexOf("abrir-factura"));
  EXPECT_EQ(Simulador->Modelo().AperturasCajon, 1);
}
