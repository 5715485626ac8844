// The sale document on the network Hasar printer: what reaches the printer, in order, for each
// kind of document, customer, line adjustment and payment, and what the routine hands back.
#include "tests/impresora-fiscal-local/controlador/comprobante_hasar2g_prueba.h"

#include "checkout/uimpresioncobro.h"
#include "fiscal/ucomprobantefiscal_comun.h"

#include <thread>

namespace {

const QString kVerifique = QStringLiteral(
    "\r\nVerifique que se haya realizado el Cierre Z del dia anterior. Verifique que esté configurado en Mostrova y en "
    "la Impresora Fiscal el tipo de responsabilidad frente al IVA y que coincidan.");

}  // namespace

// A B invoice to the final consumer: no customer block even with a document number on file, the
// items, the payments in their order, the footer and the closing; the printer's number comes back.
TEST_F(ComprobanteHasar2G, FacturaBAlConsumidorFinal) {
  ClienteCon(QStringLiteral("Consumidor Final"), QStringLiteral("Consumidor Final"), {}, QStringLiteral("20111222"));
  Renglon({});
  Renglon({.Nombre = QStringLiteral("Queso"),
           .Cantidad = 0.5,
           .Neto = 50,
           .Total = 60.5,
           .Ean = QStringLiteral("7790001")});
  Renglon({.Nombre = QStringLiteral("Libro"), .Neto = 30, .Total = 30, .PorcIVA = 0});
  const TResultadoHasar r = Imprimir({.Tarjeta = 80, .Efectivo = 131.5});

  ASSERT_FALSE(r.Error) << r.Error->toStdString();
  EXPECT_EQ(r.Numero, 121);
  EXPECT_TRUE(r.Impreso);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(Comandos(), QStringList({"Cancelar", "ConsultarEstado", "AbrirDocumento", "ImprimirItem", "ImprimirItem",
                                     "ImprimirItem", "ImprimirPago", "ImprimirPago", "ConfigurarZona", "ConfigurarZona",
                                     "ConfigurarZona", "CerrarDocumento"}));
  EXPECT_EQ(Peticion("AbrirDocumento").value("CodigoComprobante").toString(), "TiqueFacturaB");

  const QJsonObject item = Peticion("ImprimirItem", 1);
  EXPECT_EQ(item.value("Descripcion").toString(), "Queso");
  EXPECT_EQ(item.value("Cantidad").toString(), "0.500000000");
  EXPECT_EQ(item.value("PrecioUnitario").toString(), "100.0000");  // the net over the quantity
  EXPECT_EQ(item.value("CondicionIVA").toString(), "Gravado");
  EXPECT_EQ(item.value("AlicuotaIVA").toString(), "21.00");
  EXPECT_EQ(item.value("CodigoProducto").toString(), "7790001");
  EXPECT_EQ(item.value("UnidadMedida").toString(), "Unidad");
  EXPECT_EQ(item.value("UnidadReferencia").toInt(), 1);
  EXPECT_EQ(Peticion("ImprimirItem", 0).value("CodigoProducto").toString(), "P1");
  // A line without VAT goes untaxed, under the rate the printer wants filled in.
  EXPECT_EQ(Peticion("ImprimirItem", 2).value("CondicionIVA").toString(), "NoGravado");
  EXPECT_EQ(Peticion("ImprimirItem", 2).value("AlicuotaIVA").toString(), "21.00");

  EXPECT_EQ(Textos("ImprimirPago", "Descripcion"), QStringList({"TARJETA", "EFECTIVO"}));
  EXPECT_EQ(Textos("ImprimirPago", "CodigoFormaPago"), QStringList({"TarjetaDeCredito", "Efectivo"}));
  EXPECT_EQ(Textos("ImprimirPago", "Monto"), QStringList({"80.00", "131.50"}));
  EXPECT_EQ(Peticion("CerrarDocumento").value("Copias").toInt(), 0);

  const TEstadoHasar m = Impresora.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 1);
  EXPECT_EQ(m.Emitidos[0].Tipo, "TiqueFacturaB");
  EXPECT_EQ(m.Emitidos[0].Numero, 121);
  EXPECT_FALSE(m.Emitidos[0].Cancelado);
  EXPECT_EQ(m.Emitidos[0].Renglones.size(), 5);
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Total, 180);
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Pagado, 211.5);
}

// The footer of a B document, byte for byte, at both ticket widths and with either currency; the
// internal taxes count from the data version that carries them.
TEST_F(ComprobanteHasar2G, PieDeTransparencia) {
  const struct {
    int ancho;
    const char* simbolo;
    QString iva, otros;
  } casos[] = {
      {42, "$", "IVA CONTENIDO:                      $42,00", "OTROS IMP. NAC. INDIRECTOS:          $5,00"},
      {32, "$", "IVA CONTENIDO:            $42,00", "OTROS IMP. NAC. INDIRECTOS:$5,00"},
      {42, "€", "IVA CONTENIDO:                     42,00 €", "OTROS IMP. NAC. INDIRECTOS:         5,00 €"},
      {32, "€", "IVA CONTENIDO:           42,00 €", "OTROS IMP. NAC. INDIRECTOS5,00 €"},
  };
  Renglon({.Cantidad = 2, .Neto = 200, .Total = 247, .ImpInterno = 2.5});
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + c.simbolo);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    AnchoLineaImpresora = c.ancho;
    sSimboloMoneda = QString::fromUtf8(c.simbolo);
    ASSERT_FALSE(Imprimir().Error);
    QStringList zonas;
    for (const auto& e : impresora.Servidor().Diario())
      if (e.Nombre == "ConfigurarZona") zonas << QString::fromUtf8(e.Cuerpo);
    ASSERT_EQ(zonas.size(), 3);
    const auto zona = [&](int linea, const QString& texto) {
      return QStringLiteral(R"({"ConfigurarZona":{"NumeroLinea":%1,"Descripcion":"%2","Estacion":"D",)"
                            R"("IdentificadorZona":"T"}})")
          .arg(linea)
          .arg(texto);
    };
    EXPECT_EQ(zonas[0], zona(1, "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"));
    EXPECT_EQ(zonas[1], zona(2, c.iva));
    EXPECT_EQ(zonas[2], zona(3, c.otros));
    EXPECT_EQ(impresora.Modelo().Zonas.value("D/T/2"), c.iva);
  }

  // Before version 21 the line carries no internal tax.
  VersionParametros = 20;
  TImpresoraHasarHttp impresora;
  ASSERT_TRUE(impresora.Iniciar());
  IPImpresora = impresora.Direccion();
  ASSERT_FALSE(Imprimir().Error);
  for (const auto& e : impresora.Servidor().Diario()) {
    if (e.Nombre == "ImprimirItem") {
      EXPECT_TRUE(e.Cuerpo.contains(R"("MagnitudImpuestoInterno":"0.00")")) << e.Cuerpo.toStdString();
    }
  }
}

// The customer block by VAT category: the responsibility word, the CUIT without dashes, the blanks
// of an empty address, the Monotributista legend on A, and no block at all for a final consumer.
TEST_F(ComprobanteHasar2G, BloqueDelCliente) {
  const QString largo = QString(60, QLatin1Char('x'));
  const struct {
    const char* caso;
    QString tipo, condicion, razon, cuit, domicilio, localidad;
    QString responsabilidad;  // empty: no customer block
    QString datos2, documento, abre;
  } casos[] = {
      {"RI con guiones", "FCA", "Responsable Inscripto", "Kiosco SA", "30-71234567-1", "Av. Siempre Viva 742",
       "Rosario", "ResponsableInscripto", "", "30712345671", "TiqueFacturaA"},
      {"Juridico", "FCA", "Juridico", "Kiosco SA", "30712345671", "Calle 1", "Funes", "ResponsableInscripto", "",
       "30712345671", "TiqueFacturaA"},
      {"Monotributista en A", "FCA", "Monotributista", "Ana Gómez", "27-11222333-4", "Calle 2", "Rosario",
       "ResponsableInscripto", rsreceptormonotributo, "27112223334", "TiqueFacturaA"},
      {"Monotributista en B", "FCB", "Monotributista", "Ana Gómez", "27112223334", "Calle 2", "Rosario", "Monotributo",
       "", "27112223334", "TiqueFacturaB"},
      {"Exento sin domicilio", "FCB", "Exento", "Club", "30999888771", "", "", "ResponsableExento", "", "30999888771",
       "TiqueFacturaB"},
      {"No Inscripto en C", "FCC", "No Inscripto", "Juan", "20111222333", "Calle 3", "Roldán", "NoResponsable", "",
       "20111222333", "TiqueFacturaC"},
      {"nombre largo", "FCM", "Responsable Inscripto", largo, "30712345671", "Calle 4", "Rosario",
       "ResponsableInscripto", "", "30712345671", "TiqueFacturaM"},
      {"Natural", "FCB", "Natural", "Juan", "", "Calle 5", "Rosario", "", "", "", "TiqueFacturaB"},
  };
  Renglon({});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    ClienteCon(c.condicion, c.razon, c.cuit, QStringLiteral("20111222"), c.domicilio, c.localidad);
    const TResultadoHasar r = Imprimir({.Tipo = c.tipo});
    ASSERT_FALSE(r.Error) << r.Error->toStdString();
    QList<QJsonObject> clientes, aperturas;
    for (const auto& e : impresora.Servidor().Diario()) {
      const QJsonObject o = QJsonDocument::fromJson(e.Cuerpo).object();
      if (e.Nombre == "CargarDatosCliente") clientes << o.value(e.Nombre).toObject();
      if (e.Nombre == "AbrirDocumento") aperturas << o.value(e.Nombre).toObject();
    }
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].value("CodigoComprobante").toString(), c.abre);
    if (c.responsabilidad.isEmpty()) {
      EXPECT_TRUE(clientes.isEmpty());
      continue;
    }
    ASSERT_EQ(clientes.size(), 1);
    const QJsonObject& k = clientes[0];
    EXPECT_EQ(k.value("RazonSocial").toString(), c.razon.left(50));
    EXPECT_EQ(k.value("NumeroDocumento").toString(), c.documento);
    EXPECT_EQ(k.value("TipoDocumento").toString(), "TipoCUIT");
    EXPECT_EQ(k.value("ResponsabilidadIVA").toString(), c.responsabilidad);
    EXPECT_EQ(k.value("Domicilio").toString(), c.domicilio.isEmpty() ? "    " : c.domicilio);
    EXPECT_EQ(k.value("DatosAdicionales1").toString(), c.localidad.isEmpty() ? "    " : c.localidad);
    EXPECT_EQ(k.value("DatosAdicionales2").toString(), c.datos2);
    EXPECT_EQ(k.value("DatosAdicionales3").toString(), "");
  }
}

// The checks come before anything is sent, the drawer included: the document code, the customer,
// its category. Each fails with its message and leaves the flag clear.
TEST_F(ComprobanteHasar2G, ComprobacionesPrevias) {
  Renglon({});
  const struct {
    const char* caso;
    QString tipo, condicion;
    bool vacio;
    QString mensaje;
  } casos[] = {
      {"PSP", "PSP", "Consumidor Final", false, kErrorTipoComprobante},
      {"TIQ", "TIQ", "Consumidor Final", false, kErrorTipoComprobante},
      {"sin cliente", "FCB", "Consumidor Final", true, kErrorClienteVacio},
      {"categoria desconocida", "FCB", "Otro", false, kErrorTipoCliente},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ClienteCon(c.condicion, QStringLiteral("Juan"));
    if (c.vacio) Cliente.EmptyTable();
    const TResultadoHasar r = Imprimir({.Tipo = c.tipo});
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(*r.Error, c.mensaje);
    EXPECT_FALSE(r.Impreso);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_TRUE(Comandos().isEmpty());
  }
}

// A B credit note opens its credit-note kind, pays nothing and closes with the footer.
TEST_F(ComprobanteHasar2G, NotaDeCreditoB) {
  Impresora.CambiarModelo([](TEstadoHasar& m) { m.Ultimos["NotaDeCreditoB"] = 9; });
  Renglon({});
  const TResultadoHasar r = Imprimir({.Tipo = "NCB", .NotaCredito = true, .Tarjeta = 21, .Efectivo = 100});
  ASSERT_FALSE(r.Error) << r.Error->toStdString();
  EXPECT_EQ(r.Numero, 10);
  EXPECT_EQ(Comandos(), QStringList({"Cancelar", "ConsultarEstado", "AbrirDocumento", "ImprimirItem", "ConfigurarZona",
                                     "ConfigurarZona", "ConfigurarZona", "CerrarDocumento"}));
  EXPECT_EQ(Peticion("AbrirDocumento").value("CodigoComprobante").toString(), "NotaDeCreditoB");
  EXPECT_EQ(Peticion("ConfigurarZona").value("Descripcion").toString(), "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR");
}

// A document without the footer clears the closing lines, so it never closes under the lines a
// B sale or a generic document left configured.
TEST_F(ComprobanteHasar2G, SinPieLimpiaLasLineasDeCierre) {
  ClienteCon(QStringLiteral("Responsable Inscripto"), QStringLiteral("Kiosco SA"), QStringLiteral("30712345671"));
  Renglon({});
  ASSERT_FALSE(Imprimir({.Tipo = "FCB"}).Error);
  ASSERT_FALSE(Imprimir({.Tipo = "FCA"}).Error);
  int zonas = 0;
  for (const auto& e : Impresora.Servidor().Diario()) {
    if (e.Nombre != "ConfigurarZona") continue;
    if (++zonas > 3) {
      EXPECT_FALSE(e.Cuerpo.contains("Descripcion")) << e.Cuerpo.toStdString();
    }
  }
  EXPECT_EQ(zonas, 6);
  EXPECT_EQ(Impresora.Modelo().Zonas.value("D/T/2"), "");
}

// Each line's own discount and promotion as one reduction after its item: "DESCUENTOS" for a
// discount alone, the ticket legend (or "PROMOCIONES") for a promotion, taken out of its taxes on
// documents whose lines go net.
TEST_F(ComprobanteHasar2G, DescuentosYPromocionesDelRenglon) {
  const struct {
    const char* caso;
    QString tipo;
    QVariant descuentos;
    double promociones;
    QString conImpuestos;
    int version;
    QString empresa;
    QString descripcion, monto;  // empty: no reduction
  } casos[] = {
      {"solo descuento", "FCB", 10.0, 0, "T", 22, "Responsable Inscripto", "DESCUENTOS", "10.00"},
      {"recargo", "FCB", -5.0, 0, "T", 22, "Responsable Inscripto", "DESCUENTOS", "-5.00"},
      {"promocion con impuestos en B", "FCB", {}, 5, "T", 22, "Responsable Inscripto", "2x1 Yerba", "5.00"},
      {"promocion sin impuestos en B", "FCB", {}, 5, "F", 22, "Responsable Inscripto", "2x1 Yerba", "5.00"},
      {"promocion sin impuestos en A", "FCA", {}, 12.1, "F", 22, "Responsable Inscripto", "2x1 Yerba", "10.00"},
      {"promocion con impuestos en A", "FCA", {}, 12.1, "T", 22, "Responsable Inscripto", "2x1 Yerba", "12.10"},
      {"empresa monotributista en B", "FCB", {}, 12.1, "F", 22, "Monotributista", "2x1 Yerba", "10.00"},
      {"version 20", "FCB", {}, 5, "F", 20, "Responsable Inscripto", "PROMOCIONES", "5.00"},
      {"descuento y promocion", "FCB", 2.0, 3, "T", 22, "Responsable Inscripto", "2x1 Yerba", "5.00"},
      {"descuento cero", "FCB", 0.0, 0, "T", 22, "Responsable Inscripto", "", ""},
      {"nada", "FCB", {}, 0, "T", 22, "Responsable Inscripto", "", ""},
  };
  ClienteCon(QStringLiteral("Responsable Inscripto"), QStringLiteral("Kiosco SA"), QStringLiteral("30712345671"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    VersionParametros = c.version;
    sCondicionIVA = c.empresa;
    Renglones.EmptyTable();
    Renglon({.Descuentos = c.descuentos,
             .Promociones = c.promociones,
             .Leyenda = QStringLiteral("2x1 Yerba"),
             .PromocionConImpuestos = c.conImpuestos});
    const TResultadoHasar r = Imprimir({.Tipo = c.tipo});
    ASSERT_FALSE(r.Error) << r.Error->toStdString();
    QStringList nombres;
    QList<QJsonObject> reducciones;
    for (const auto& e : impresora.Servidor().Diario()) {
      nombres << e.Nombre;
      if (e.Nombre == "ImprimirDescuentoItem")
        reducciones << QJsonDocument::fromJson(e.Cuerpo).object().value(e.Nombre).toObject();
    }
    if (c.descripcion.isEmpty()) {
      EXPECT_TRUE(reducciones.isEmpty());
      continue;
    }
    ASSERT_EQ(reducciones.size(), 1);
    EXPECT_EQ(nombres.indexOf("ImprimirDescuentoItem"), nombres.indexOf("ImprimirItem") + 1);
    EXPECT_EQ(reducciones[0].value("Descripcion").toString(), c.descripcion);
    EXPECT_EQ(reducciones[0].value("Monto").toString(), c.monto);
    EXPECT_EQ(reducciones[0].value("Mododisplay").toString(), "DisplaySi");
    EXPECT_EQ(reducciones[0].value("ModoBaseTotal").toString(), "ModoPrecioBase");
  }
}

// The payments by medium: the order, the words, a credit sale paying its account amount alone,
// and the extra copies asked for, never fewer than none.
TEST_F(ComprobanteHasar2G, PagosYCopias) {
  const struct {
    const char* caso;
    TVentaHasar venta;
    int copias;
    QStringList descripciones, codigos, montos;
    int copiasPedidas;
  } casos[] = {
      {"tres medios",
       {.Tarjeta = 50, .MercadoPago = 30, .Efectivo = 41},
       1,
       {"TARJETA", "MERCADO PAGO", "EFECTIVO"},
       {"TarjetaDeCredito", "TarjetaDeCredito", "Efectivo"},
       {"50.00", "30.00", "41.00"},
       0},
      {"cuenta corriente",
       {.CuentaCorriente = true, .Tarjeta = 10, .Efectivo = 121, .MontoCuentaCorriente = 111},
       0,
       {"CUENTA CORRIENTE"},
       {"CuentaCorriente"},
       {"111.00"},
       0},
      {"solo mercado pago",
       {.MercadoPago = 121, .Efectivo = 0},
       3,
       {"MERCADO PAGO"},
       {"TarjetaDeCredito"},
       {"121.00"},
       2},
      {"sin montos", {.Efectivo = 0}, 2, {}, {}, {}, 1},
  };
  Renglon({});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    CantidadDeCopias = c.copias;
    ASSERT_FALSE(Imprimir(c.venta).Error);
    QStringList descripciones, codigos, montos;
    int copias = -1;
    for (const auto& e : impresora.Servidor().Diario()) {
      const QJsonObject o = QJsonDocument::fromJson(e.Cuerpo).object().value(e.Nombre).toObject();
      if (e.Nombre == "CerrarDocumento") copias = o.value("Copias").toInt();
      if (e.Nombre != "ImprimirPago") continue;
      descripciones << o.value("Descripcion").toString();
      codigos << o.value("CodigoFormaPago").toString();
      montos << o.value("Monto").toString();
      EXPECT_EQ(o.value("Operacion").toString(), "Pagar");
      EXPECT_EQ(o.value("Mododisplay").toString(), "DisplaySi");
      EXPECT_EQ(o.value("Cuotas").toString(), "0");
      EXPECT_EQ(
          o.value("DescripcionAdicional").toString() + o.value("Cupones").toString() + o.value("Referencia").toString(),
          "");
    }
    EXPECT_EQ(descripciones, c.descripciones);
    EXPECT_EQ(codigos, c.codigos);
    EXPECT_EQ(montos, c.montos);
    EXPECT_EQ(copias, c.copiasPedidas);
  }
}

// A Mercado Pago sale with a cash-out: the fiscal ticket, then a generic document with the
// cash-out line at 64 columns. The number is the fiscal ticket's.
TEST_F(ComprobanteHasar2G, ComprobanteDeCashOut) {
  Renglon({});
  const TResultadoHasar r = Imprimir({.MercadoPago = 121, .Efectivo = 0, .CashOut = 500});
  ASSERT_FALSE(r.Error) << r.Error->toStdString();
  EXPECT_EQ(r.Numero, 121);
  const QStringList c = Comandos();
  ASSERT_GE(c.size(), 4);
  EXPECT_EQ(c.mid(c.size() - 4),
            QStringList({"CerrarDocumento", "AbrirDocumento", "ImprimirTextoGenerico", "CerrarDocumento"}));
  EXPECT_EQ(Peticion("AbrirDocumento", 1).value("CodigoComprobante").toString(), "Generico");
  const QString linea = Peticion("ImprimirTextoGenerico").value("Texto").toString();
  EXPECT_EQ(linea, "MERCADO PAGO CASHOUT" + QString(38, QLatin1Char(' ')) + "500,00");
  EXPECT_EQ(linea.size(), 64);
  const TEstadoHasar m = Impresora.Modelo();
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_EQ(m.Emitidos[1].Tipo, "Generico");
  EXPECT_FALSE(m.Documento);
}

// The unit of measure from the catalogue when it keeps one, looked up past the screen's filter,
// which is left off with the table's controls enabled again.
TEST_F(ComprobanteHasar2G, UnidadDeMedidaDelCatalogo) {
  Productos.AgregarFila({1, QStringLiteral("Queso"), 1000.9, QStringLiteral("gramos")});
  Productos.AgregarFila({2, QStringLiteral("Vino"), 0.75, QStringLiteral("litros")});
  Productos.AgregarFila({3, QStringLiteral("Pan"), QVariant(), QString()});
  Productos.SetFilter(QStringLiteral("id = 2"));
  Productos.SetFiltered(true);
  Renglon({.Nombre = QStringLiteral("Queso"), .IdProducto = 1});
  Renglon({.Nombre = QStringLiteral("Vino"), .IdProducto = 2});
  Renglon({.Nombre = QStringLiteral("Pan"), .IdProducto = 3});
  Renglon({.Nombre = QStringLiteral("Suelto"), .IdProducto = 99});
  ASSERT_FALSE(Imprimir({.Efectivo = 484}).Error);
  EXPECT_EQ(Textos("ImprimirItem", "UnidadMedida"), QStringList({"Gramo", "Litro", "Unidad", "Unidad"}));
  QList<int> referencias;
  for (int k = 0; k < 4; ++k) referencias << Peticion("ImprimirItem", k).value("UnidadReferencia").toInt();
  // A product that keeps less than one unit of reference, or none, counts its price per unit.
  EXPECT_EQ(referencias, QList<int>({1000, 1, 1, 1}));
  EXPECT_FALSE(Productos.Filtered());
  EXPECT_FALSE(Productos.ControlsDisabled());

  // A catalogue without the unit columns gives every line the unit.
  TMemTable sinUnidades;
  sinUnidades.AddFieldDef(QStringLiteral("id"), TTipoCampo::Entero);
  sinUnidades.CreateTable();
  sinUnidades.Open();
  sinUnidades.AgregarFila({1});
  TImpresoraHasarHttp impresora;
  ASSERT_TRUE(impresora.Iniciar());
  IPImpresora = impresora.Direccion();
  int numero = 0;
  bool impreso = false;
  ImprimirComprobanteFiscalHasar2G(sinUnidades, Renglones, Cliente, Vendedores, "FCB", false, false, 0, 0, 484, 0, 0,
                                   numero, impreso);
  int unidades = 0;
  for (const auto& e : impresora.Servidor().Diario())
    if (e.Nombre == "ImprimirItem" && e.Cuerpo.contains(R"("UnidadReferencia":1,)") &&
        e.Cuerpo.contains(R"("UnidadMedida":"Unidad")"))
      ++unidades;
  EXPECT_EQ(unidades, 4);
}

// A line that cannot go stops the document where it is: what came before stays printed, the
// number and Impreso are set, and the next document cancels the one left open.
TEST_F(ComprobanteHasar2G, RenglonInvalidoDetieneElDocumento) {
  const struct {
    const char* caso;
    TRenglonHasar renglon;
    QString mensaje;
  } casos[] = {
      {"cantidad 0", {.Cantidad = 0, .Neto = 0, .Total = 0}, "La cantidad no puede ser 0"},
      {"sin nombre", {.Nombre = QStringLiteral("  ")}, kProductoSinNombre},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TImpresoraHasarHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    Renglones.EmptyTable();
    Renglon({});
    Renglon(c.renglon);
    const TResultadoHasar r = Imprimir();
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(*r.Error, c.mensaje);
    EXPECT_TRUE(r.Impreso);
    EXPECT_EQ(r.Numero, 121);
    EXPECT_FALSE(ImpresionEnCurso);
    QStringList nombres;
    for (const auto& e : impresora.Servidor().Diario()) nombres << e.Nombre;
    EXPECT_EQ(nombres, QStringList({"Cancelar", "ConsultarEstado", "AbrirDocumento", "ImprimirItem"}));
    ASSERT_TRUE(impresora.Modelo().Documento);

    Renglones.EmptyTable();
    Renglon({});
    const TResultadoHasar otra = Imprimir();
    ASSERT_FALSE(otra.Error) << otra.Error->toStdString();
    EXPECT_EQ(otra.Numero, 122);
    const TEstadoHasar m = impresora.Modelo();
    ASSERT_EQ(m.Emitidos.size(), 2);
    EXPECT_TRUE(m.Emitidos[0].Cancelado);
    EXPECT_FALSE(m.Emitidos[1].Cancelado);
  }
}

// A printer busy with the closing answers once it is done; the routine waits it out.
TEST_F(ComprobanteHasar2G, ImpresoraOcupadaAlCerrar) {
  Renglon({});
  Impresora.OcuparEn("CerrarDocumento", 3);
  const TResultadoHasar r = Imprimir();
  ASSERT_FALSE(r.Error) << r.Error->toStdString();
  EXPECT_EQ(r.Numero, 121);
  const QStringList c = Comandos();
  EXPECT_EQ(c.mid(c.indexOf("CerrarDocumento")), QStringList({"CerrarDocumento", "ConsultarEstadoEspera",
                                                              "ConsultarEstadoEspera", "ConsultarEstadoEspera"}));
  EXPECT_FALSE(Impresora.Modelo().Documento);
  EXPECT_FALSE(ImpresionEnCurso);
}

// A printer that cannot be reached, and one that answers in trouble: the status check and the
// opening say which, and nothing is printed.
TEST_F(ComprobanteHasar2G, ImpresoraApagadaOConProblemas) {
  Renglon({});
  Impresora.Servidor().RechazarConexiones(true);
  TResultadoHasar r = Imprimir();
  ASSERT_TRUE(r.Error);
  EXPECT_EQ(*r.Error,
            "No se pudo abrir el documento \"TiqueFacturaB\" en la impresora fiscal. No hay respuesta de la "
            "impresora." +
                kVerifique);
  EXPECT_FALSE(r.Impreso);
  EXPECT_EQ(r.Numero, -1);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_TRUE(Comandos().isEmpty());

  Impresora.Servidor().RechazarConexiones(false);
  Impresora.CambiarModelo([](TEstadoHasar& m) { m.EstadoImpresora = QStringList{"FaltaPapelReceipt", "TapaAbierta"}; });
  r = Imprimir();
  ASSERT_TRUE(r.Error);
  EXPECT_EQ(*r.Error, "Hay conexión con la impresora fiscal. Pero hay un error: Poco Papel, Sin Papel, Tapa Abierta");
  EXPECT_EQ(Comandos(), QStringList({"Cancelar", "ConsultarEstado"}));
  EXPECT_FALSE(ImpresionEnCurso);
}

// While another document holds the printing flag the routine sends nothing and leaves the flag to
// its holder; a routine started while this one prints, from another thread, is refused at once.
TEST_F(ComprobanteHasar2G, UnDocumentoALaVez) {
  Renglon({});
  ImpresionEnCurso = true;
  TResultadoHasar r = Imprimir();
  ASSERT_TRUE(r.Error);
  EXPECT_EQ(*r.Error, kYaSeEstaImprimiendo);
  EXPECT_FALSE(r.Impreso);
  EXPECT_TRUE(Comandos().isEmpty());
  EXPECT_TRUE(ImpresionEnCurso);
  ImpresionEnCurso = false;

  // The first routine's first command is held by the printer until the second has been refused.
  TFalloHttp retener;
  retener.Retener = true;
  Impresora.Servidor().ProgramarFallo(retener);
  TResultadoHasar primero;
  std::thread hilo([&] { primero = Imprimir(); });
  ASSERT_TRUE(Impresora.Servidor().EsperarDiario(1));
  const TResultadoHasar segundo = Imprimir();
  Impresora.Servidor().Soltar();
  hilo.join();
  ASSERT_TRUE(segundo.Error);
  EXPECT_EQ(*segundo.Error, kYaSeEstaImprimiendo);
  ASSERT_FALSE(primero.Error) << primero.Error->toStdString();
  EXPECT_EQ(primero.Numero, 121);
  EXPECT_EQ(Impresora.Modelo().Emitidos.size(), 1);
  EXPECT_FALSE(ImpresionEnCurso);
}
