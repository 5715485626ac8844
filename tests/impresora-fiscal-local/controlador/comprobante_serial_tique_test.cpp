// The ticket without customer block printed by ImprimirTiqueFiscalLazCF on the driver given: the
// lines, adjustments and payments in their order on a fiscal model printer, the non-fiscal
// document byte for byte on the alternative receipt printer, the refusal of the brands that
// print no ticket, and the printing flag clear after every run.
#include "tests/impresora-fiscal-local/controlador/comprobante_serial_prueba.h"

#include "checkout/ubonificacionesmediopago.h"
#include "checkout/uimpresioncobro.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "settings/variables_configuracion.h"

namespace {

using S = TMarcaSimulada;
using L = TLazCFMarca;

class ComprobanteSerialTique : public ComprobanteSerial {
protected:
  void TearDown() override {
    DescripcionBonificacionEfectivo.clear();
    ImporteBonificacionEfectivo = Currency();
    ComprobanteSerial::TearDown();
  }
  TResultadoPrueba Tique(TLazCFComponente& Impresora, const TVentaPrueba& v = {}, bool ProcesarMensajes = false) {
    TResultadoPrueba r;
    try {
      ImprimirTiqueFiscalLazCF(*Renglones, v.Tipo, v.CuentaCorriente, v.Tarjeta, v.MercadoPago, v.Efectivo, v.QRBind,
                               v.SuperPos, v.MontoCuentaCorriente, 0, Impresora, ProcesarMensajes);
    } catch (const Excepcion& e) {
      r.Mensaje = e.Mensaje();
    } catch (const std::exception& e) {
      r.Mensaje = QStringLiteral("<no es Excepcion> ") + QString::fromUtf8(e.what());
    }
    return r;
  }
  QStringList Textos(const QByteArray& Tipo) const {
    QStringList r;
    for (const TRenglonModelo& l : RenglonesEmitidos(Tipo)) r << QString::fromLatin1(l.Texto).trimmed();
    return r;
  }
};

}  // namespace

TEST_F(ComprobanteSerialTique, PagosEnSuOrdenYAjustesDelMedioDePago) {
  TRenglonPrueba promo;
  promo.rPromociones = 10;
  promo.sLeyendaTicket = QStringLiteral("Lleva 2");
  TRenglonPrueba descuento;
  descuento.rDescuentos = 5;
  Renglones = TablaRenglones({promo, descuento});
  DescripcionBonificacionEfectivo = QStringLiteral("Bonif. efectivo");
  ImporteBonificacionEfectivo = Currency(3);
  struct Caso {
    const char* Nombre;
    TVentaPrueba Venta;
    QStringList Pagos;
    bool ProcesarMensajes;  // as on the main thread
  };
  TVentaPrueba todos;
  todos.Efectivo = 10;
  todos.Tarjeta = 20;
  todos.MercadoPago = 30;
  todos.QRBind = 40;
  todos.SuperPos = 50;
  TVentaPrueba soloMercadoPago;
  soloMercadoPago.Efectivo = 0;
  soloMercadoPago.MercadoPago = 150;
  TVentaPrueba cuenta = todos;
  cuenta.CuentaCorriente = true;
  cuenta.MontoCuentaCorriente = 150;
  const Caso casos[] = {
      {"cada medio", todos, {"EFECTIVO", "TARJETA", "MERCADO PAGO", "QR BIND", "SUPER POS"}, true},
      {"solo Mercado Pago", soloMercadoPago, {"MERCADO PAGO"}, false},
      {"cuenta corriente", cuenta, {"CUENTA CORRIENTE"}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(S::Epson, L::cfMarcaEpson);
    const TResultadoPrueba r = Tique(*Driver, c.Venta, c.ProcesarMensajes);
    ASSERT_EQ(r.Mensaje, QString()) << r.Mensaje.toStdString() << Ultimas();
    // The ticket's number is asked by the letter of the document.
    EXPECT_EQ(Driver->LetraComprobante(), 'B');
    EXPECT_FALSE(ImpresionEnCurso);
    ASSERT_FALSE(Simulador->Modelo().Emitidos.isEmpty());
    EXPECT_EQ(Simulador->Modelo().Emitidos.last().Tipo, "tique");
    EXPECT_EQ(Textos("pago"), c.Pagos);
    if (c.Venta.CuentaCorriente) {
      EXPECT_DOUBLE_EQ(RenglonesEmitidos("pago").value(0).Precio, 150);
    }
    // The general discount first (5 on B is 6.05 gross), then the promotion, then the bonus.
    QStringList ajustes = Textos("descuento") + Textos("recargo");
    EXPECT_EQ(ajustes, QStringList({"DESCUENTO GENERAL", "LLEVA 2", "BONIF. EFECTIVO"}));
    EXPECT_EQ(Driver->Enc1(), QStringLiteral("Fecha: 30/11/26 21:45:10"));
    EXPECT_EQ(Driver->PtoVta(), 3);
  }
  // No pause per line in this routine: the driver's own pacing only.
  EXPECT_EQ(PausasDe(100), 0);
}

TEST_F(ComprobanteSerialTique, LasMarcasSinTiqueLoRechazanSinEnviar) {
  for (L marca : {L::cfMarcaBixolon, L::cfMarcaOtros, L::cfMarcaLx}) {
    SCOPED_TRACE(TLazCFComponente::DescripcionMarca(marca).toStdString());
    Preparar(S::Bixolon, marca);
    const TResultadoPrueba r = Tique(*Driver);
    EXPECT_EQ(r.Mensaje, kTiqueNoImprimible);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_TRUE(Simulador->Diario().empty());
  }
  // The customer routine's ticket for the generic consumer is refused the same way.
  Preparar(S::Bixolon, L::cfMarcaOtros);
  Cliente = TablaCliente(ConsumidorFinal());
  EXPECT_EQ(Imprimir().Mensaje, kTiqueNoImprimible);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_TRUE(Simulador->Diario().empty());
}

TEST_F(ComprobanteSerialTique, OtroDocumentoEnCursoLoRechazaSinEnviar) {
  Preparar(S::Epson, L::cfMarcaEpson);
  ImpresionEnCurso = true;
  EXPECT_EQ(Tique(*Driver).Mensaje, kYaSeEstaImprimiendo);
  EXPECT_TRUE(ImpresionEnCurso);
  EXPECT_TRUE(Simulador->Diario().empty());
}

TEST_F(ComprobanteSerialTique, ElPieDeTransparenciaAlAnchoCompleto) {
  // The second generation carries the closing lines; letter B ends with the footer, A with none.
  for (const char* tipo : {"FCB", "FCA"}) {
    SCOPED_TRACE(tipo);
    Preparar(S::Epson2G, L::cfMarcaEpson2daGen);
    TVentaPrueba v;
    v.Tipo = tipo;
    ASSERT_EQ(Tique(*Driver, v).Mensaje, QString()) << Ultimas();
    const auto cierres = Entradas(QStringLiteral("cerrar-tique"));
    ASSERT_FALSE(cierres.empty());
    const QByteArray crudo = cierres.back().Crudo;
    const bool conPie = QByteArray(tipo) == "FCB";
    EXPECT_EQ(crudo.contains("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"), conPie);
    EXPECT_EQ(crudo.contains("IVA CONTENIDO:                      $21,00"), conPie) << crudo.constData();
  }
}

// The non-fiscal document of a fiscal point of sale on the alternative receipt printer, as the
// printer receives it.
TEST_F(ComprobanteSerialTique, UnPSPEnLaImpresoraAlternativaByteAByte) {
  TOpcionesSimulador o;
  o.Marca = S::COMPOS;
  TSimuladorFiscal alternativa(o);
  ASSERT_TRUE(alternativa.Iniciar()) << alternativa.Error().toStdString();
  auto d = Controlador(L::cfMarcaCOMPOS, alternativa.Puerto());
  d->SetNumeroNoFiscal(41);
  Renglones = TablaRenglones({TRenglonPrueba{}});
  TVentaPrueba v;
  v.Tipo = QStringLiteral("PSP");
  v.Efectivo = 200;
  ASSERT_EQ(Tique(*d, v).Mensaje, QString());
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(d->LetraComprobante(), ' ');
  const QByteArray raya = QByteArray(40, '-') + '\n';
  const QByteArray esperado = "\x1B@" + raya +
                              "30/11/26 21:45            Nro:        41\n"
                              "Descripcion                      Importe\n" +
                              raya +
                              "Cant:1,00    Precio:121,0000\n"
                              "Pan                               121,00\n" +
                              raya +
                              "EFECTIVO                          200,00\n"
                              "SU VUELTO                          79,00\n" +
                              raya +
                              "                         TOTAL    121,00\n"
                              "\n"
                              "LO ESPERAMOS NUEVAMENTE\n"
                              "COMPROBANTE NO VALIDO\n"
                              "      FISCALMENTE\n"
                              "   SOLICITE SU FACTURA\n"
                              " \n \n \n";
  ASSERT_TRUE(alternativa.EsperarTexto(esperado.size()));
  EXPECT_EQ(alternativa.TextoRecibido(), esperado);
}

// The printer refuses the n-th command of a ticket, for every n: each run ends with its step's
// message or prints anyway, and the flag is always clear.
TEST_F(ComprobanteSerialTique, CadaFalloDejaLaBanderaLibre) {
  TRenglonPrueba promo;
  promo.rPromociones = 10;
  promo.sLeyendaTicket = QStringLiteral("2x1");
  Renglones = TablaRenglones({TRenglonPrueba{}, promo});
  TVentaPrueba v;
  v.Efectivo = 200;
  v.Tarjeta = 32;
  Preparar(S::Epson, L::cfMarcaEpson);
  ASSERT_EQ(Tique(*Driver, v).Mensaje, QString()) << Ultimas();
  const int comandos = int(Simulador->Diario().size());
  ASSERT_GT(comandos, 5);

  const QStringList pasos = {QStringLiteral("Error al intentar iniciar ticket"), kErrorEnProducto, kErrorEnPromocion,
                             QStringLiteral("No se puede imprimir comprobante. Error en medio de pago"),
                             QStringLiteral("No se puede imprimir comprobante. Error al cerrar comprobante.")};
  QSet<QString> vistos;
  for (int n = 1; n <= comandos; ++n) {
    SCOPED_TRACE(n);
    Preparar(S::Epson, L::cfMarcaEpson);
    RechazarRespuesta(*Simulador, n, 0x8000 | 0x0600 | 0x0010);
    const TResultadoPrueba r = Tique(*Driver, v);
    EXPECT_FALSE(ImpresionEnCurso);
    if (r.Mensaje.isEmpty()) continue;
    // The driver's own start-up, which the opening runs again, speaks for itself.
    bool conocido = r.Mensaje.startsWith(kNoSePuedeConectar) || r.Mensaje == kNoSePuedeImprimir ||
                    r.Mensaje.startsWith(QStringLiteral("No se puede establecer comunicación con la impresora"));
    for (const QString& p : pasos)
      if (r.Mensaje.startsWith(p)) {
        conocido = true;
        vistos.insert(p);
      }
    EXPECT_TRUE(conocido) << r.Mensaje.toStdString();
  }
  for (const QString& p : pasos) EXPECT_TRUE(vistos.contains(p)) << p.toStdString();
}
