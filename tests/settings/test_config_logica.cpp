// The settings window's save without a window: the checks that end it early, the copy table's
// conversions and order against a real database, the weighed-product format and Point Plus rules.

#include "settings/uconfig_logica.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/config_prueba.h"

namespace {

// Checks the settings save and its small helpers without a window. Most tests take the values of
// an untouched window from Base, change a few, call GrabarConfiguracion and then compare the
// result, the global settings, the messages shown and, for the point of sale, the stored row. This
// fake client serves ReglaPointPlus: Exito decides whether a mode switch succeeds, and Llamadas
// keeps what was asked for.
class TPointPlusFalso : public TMercadoPagoPointPlus {
public:
  // The three lists run in parallel: position 0 is kNinguna in each, and position 1 holds the
  // terminal, its external id and its POS id.
  bool ObtenerTerminales(QStringList& T, QStringList& E, QStringList& P) override {
    T = {kNinguna, QStringLiteral("PAX_A910__1")};
    E = {kNinguna, QStringLiteral("EXT1")};
    P = {kNinguna, QStringLiteral("99")};
    return true;
  }
  bool CambiarModoOperacion(const QString& Terminal, const QString& Modo, QString& Error) override {
    // Recorded before the outcome is decided, so a refused switch is logged too.
    Llamadas << Terminal + QLatin1Char('/') + Modo;
    if (!Exito) Error = ErrorDevuelto;
    return Exito;
  }
  bool Reembolsar(const QString&, double, QString&) override { return false; }
  bool Exito = true;
  QString ErrorDevuelto;
  QStringList Llamadas;
};

class GrabarConfig : public EntornoConfig {
protected:
  // What an untouched window on point of sale 1 shows, in print mode "Manual".
  TValoresConfig Base() const {
    // Tests change this copy, so it has to pass every check as it stands; a test that expects an
    // early end then knows its own change caused it.
    TValoresConfig v;
    v.Textos[QStringLiteral("cbPuntosVenta")] = QStringLiteral("1");
    v.Marcas[QStringLiteral("rbImpresionManual")] = true;
    // Shows the terminal in force at the moment of the call, so by itself it asks for no mode
    // switch. A test that needs another current terminal sets the global as well.
    v.Textos[QStringLiteral("cbMPPointPlusDevice")] = mpPointPlusDevice;
    v.Indices[QStringLiteral("cbMPPointPlusDevice")] = 1;
    v.ItemsPointPlus = {kNinguna, mpPointPlusDevice};
    v.Textos[QStringLiteral("edtMantenerBackups")] = QStringLiteral("9999");
    v.Textos[QStringLiteral("edtTiendaNubeMinutos")] = QStringLiteral("10");
    v.Textos[QStringLiteral("SpinEditAnchoAlternativo")] = QStringLiteral("48");
    return v;
  }
  // Reads the stored row, so a test can tell a change in the database from a change in the global
  // idPV.
  QString IdPVConfiguracion() { return Valor(QStringLiteral("SELECT idPV FROM Configuracion")); }
};

// Formats 1 and 2 fill the start with a zero on the right up to two digits ("2" gives "20", "21"
// stays). The sum code keeps its last digits or is filled with nines on the left: five digits in
// formats 1 and 3 ("8" gives "99998", "1234567" gives "34567"), four in format 2 ("12" gives
// "9912"). Formats 3, 4 and 5 leave the start alone, and 4 and 5 the sum code too.
TEST(FormatoPesables, CadaFormatoAjustaInicioYSuma) {
  const struct {
    int formato;
    QString inicio, suma, inicioEsperado, sumaEsperada;
  } casos[] = {
      {1, "2", "8", "20", "99998"},       {1, "21", "1234567", "21", "34567"}, {2, "2", "123456", "20", "3456"},
      {2, "2", "12", "20", "9912"},       {3, "2", "8", "2", "99998"},         {4, "2", "8", "2", "8"},
      {5, "2", "123456", "2", "123456"},  {6, "", "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formato);
    const TCodigosPesables r = CodigosPesablesParaFormato(c.formato, c.inicio, c.suma);
    EXPECT_EQ(r.Inicio, c.inicioEsperado);
    EXPECT_EQ(r.Suma, c.sumaEsperada);
  }
}

TEST(ListasConfig, ProtocolosPorTipoDePuntoDeVenta) {
  // A type without protocols still gets kNinguna, so the list is not empty; type 3 below gets the
  // same.
  EXPECT_EQ(ProtocolosPorTipoPuntoVenta(0).Protocolos, QStringList{kNinguna});
  EXPECT_FALSE(ProtocolosPorTipoPuntoVenta(0).ImpresoraPOSVisible);
  const TProtocolosSerie uno = ProtocolosPorTipoPuntoVenta(1);
  EXPECT_EQ(uno.Protocolos, (QStringList{kNinguna, "SERIAL", "ESC/POS", "TZPL", "PARALELO"}));
  EXPECT_FALSE(uno.VelocidadVisible);
  const TProtocolosSerie dos = ProtocolosPorTipoPuntoVenta(2);
  EXPECT_EQ(dos.Protocolos.size(), 9);
  EXPECT_EQ(dos.Protocolos.first(), kNinguna);
  EXPECT_TRUE(dos.Protocolos.contains(QStringLiteral("HASAR 2DA GEN HTTP")));
  EXPECT_TRUE(dos.VelocidadVisible);
  EXPECT_EQ(ProtocolosPorTipoPuntoVenta(3).Protocolos, QStringList{kNinguna});
}

TEST(ListasConfig, ImpresorasDelSistemaLasDeRedYNinguna) {
  // Repeated network addresses are not merged: one system printer, two equal addresses and the
  // closing kNinguna make four entries. The image is 0 for the system printer, 1 for a network one
  // and -1 for none.
  const auto e = EntradasImpresoras({"Oficina"}, {"10.0.0.9", "10.0.0.9"});
  ASSERT_EQ(e.size(), 4);
  EXPECT_EQ(e[0].Imagen, 0);
  EXPECT_EQ(e[1].Nombre, QStringLiteral("10.0.0.9"));
  EXPECT_EQ(e[2].Imagen, 1);
  EXPECT_EQ(e[3].Nombre, kNinguna);
  EXPECT_EQ(e[3].Imagen, -1);
}

TEST(ListasConfig, TextosPequenos) {
  // The first non-empty text of the three names the device, and the last argument follows in
  // brackets.
  EXPECT_EQ(TextoDispositivoClover("", "", "Flex", "C0123"), QStringLiteral("Flex (C0123)"));
  EXPECT_EQ(TextoDispositivoClover("", "Caja", "Flex", "C1"), QStringLiteral("Caja (C1)"));
  EXPECT_EQ(TextoDispositivoClover("Mini", "Caja", "Flex", "C1"), QStringLiteral("Mini (C1)"));
  // Spaces around the word are ignored. A missing answer (nullopt) counts as a refusal.
  EXPECT_TRUE(EsRespuestaConfirmo(QStringLiteral(" confirmo ")));
  EXPECT_FALSE(EsRespuestaConfirmo(QStringLiteral("confirma")));
  EXPECT_FALSE(EsRespuestaConfirmo(std::nullopt));
  // No selection gives no mode instead of a default, and in the other direction an unknown mode
  // gives -1, no selection.
  EXPECT_EQ(ModoKVSDesdeIndice(-1), std::nullopt);
  EXPECT_EQ(*ModoKVSDesdeIndice(2), QStringLiteral("client"));
  EXPECT_EQ(IndiceDesdeModoKVS(QStringLiteral("otro")), -1);
}

TEST_F(GrabarConfig, RangoDeMesasInvertidoNoCambiaNada) {
  UsarSonidos = false;
  TValoresConfig v = Base();
  v.Marcas[QStringLiteral("chkRangoDeMesas")] = true;
  v.Valores[QStringLiteral("seRangoDesde")] = 10;
  v.Valores[QStringLiteral("seRangoHasta")] = 5;
  // Differs from the global set above, so a copy made before the range check would show up as
  // UsarSonidos being true.
  v.Marcas[QStringLiteral("chkUsarSonidos")] = true;
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::FinTemprano);
  EXPECT_EQ(Modal.TextosMostrados(), QStringList{QStringLiteral("Rango de mesas no válido.")});
  EXPECT_FALSE(UsarSonidos);
  EXPECT_FALSE(RangoDeMesas);

  // Without the range the two values are not compared.
  Modal.Limpiar();
  v.Marcas[QStringLiteral("chkRangoDeMesas")] = false;
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_TRUE(UsarSonidos);
  // The bounds are stored even with the range switched off, here 10 with an upper value of 5.
  EXPECT_EQ(RangoDeMesasDesde, 10);
}

// The LAN code saves with four digits or none; anything else stops the save before the copy,
// so the pair in force stays as it was.
TEST_F(GrabarConfig, CodigoLANDeCuatroDigitosONinguno) {
  // The code is text, not a number: "0007" keeps its zeros. " 123" has four characters but is
  // refused, so the blank is neither trimmed nor taken as a digit.
  const struct {
    const char* Codigo;
    bool Graba;
  } casos[] = {{"", true}, {"1234", true}, {"0007", true}, {"1", false}, {"12", false},
               {"123", false}, {"12345", false}, {"12a4", false}, {" 123", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // Set again on each turn, because an accepted case leaves its own pair in the globals and
    // would spoil the comparison of the next refused one.
    ServicioLANId = QStringLiteral("kiosqueraml");
    ServicioLANCodigo = QStringLiteral("9135");
    Modal.Limpiar();
    TValoresConfig v = Base();
    v.Textos[QStringLiteral("edtServicioLANId")] = QStringLiteral("cajados");
    v.Textos[QStringLiteral("edtServicioLANCodigo")] = QString::fromLatin1(c.Codigo);
    const TResultadoGrabarConfig r = GrabarConfiguracion(v);
    if (c.Graba) {
      EXPECT_EQ(r, TResultadoGrabarConfig::Ok);
      EXPECT_TRUE(Modal.Mensajes.empty());
      EXPECT_EQ(ServicioLANId, QStringLiteral("cajados"));
      EXPECT_EQ(ServicioLANCodigo, QString::fromLatin1(c.Codigo));
    } else {
      EXPECT_EQ(r, TResultadoGrabarConfig::FinTemprano);
      EXPECT_EQ(Modal.TextosMostrados(), QStringList{QString::fromUtf8("El código LAN debe tener 4 dígitos.")});
      EXPECT_EQ(ServicioLANId, QStringLiteral("kiosqueraml"));
      EXPECT_EQ(ServicioLANCodigo, QStringLiteral("9135"));
    }
  }
}

TEST_F(GrabarConfig, PuntoDeVentaInactivoNoSeGraba) {
  TValoresConfig v = Base();
  v.Textos[QStringLiteral("cbPuntosVenta")] = QStringLiteral("2");
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::FinTemprano);
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_EQ(Modal.Mensajes[0].Titulo, QStringLiteral("Verificación Punto de Venta"));
  EXPECT_EQ(Modal.Mensajes[0].Tipo, TTipoMensaje::Error);
  // Neither the global nor the stored row moves, so the two cannot disagree after a refusal.
  EXPECT_EQ(idPV, 1);
  EXPECT_EQ(IdPVConfiguracion(), QStringLiteral("1"));
}

TEST_F(GrabarConfig, OtroPuntoDeVentaActivoSeGrabaConSuCAEA) {
  TValoresConfig v = Base();
  v.Textos[QStringLiteral("cbPuntosVenta")] = QStringLiteral("3");
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_EQ(idPV, 3);
  // Nothing in the window values holds 7; the save has to look up the CAEA point of sale that goes
  // with number 3.
  EXPECT_EQ(idPVCAEA, 7);
  EXPECT_EQ(IdPVConfiguracion(), QStringLiteral("3"));
}

TEST_F(GrabarConfig, MismoPuertoParaImpresoraSerialYPantallaSoloEnModoSerial) {
  PuertoSerial = QStringLiteral("/dev/ttyS9");
  TValoresConfig v = Base();
  v.Marcas[QStringLiteral("rbImpresionSerial")] = true;
  v.Marcas[QStringLiteral("UsarPantallaDelClienteSerial")] = true;
  v.Textos[QStringLiteral("cbPuertoSerial")] = QStringLiteral("/dev/ttyS0");
  v.Textos[QStringLiteral("cbPuertoSerialCD")] = QStringLiteral("/dev/ttyS0");
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::FinTemprano);
  EXPECT_TRUE(Modal.Mostro(
      QStringLiteral("No puede usar el mismo puerto de comunicacion para impresora fiscal y pantalla de usuario.")));
  // The port was given a different value beforehand to prove that the refused save copied nothing
  // into it.
  EXPECT_EQ(PuertoSerial, QStringLiteral("/dev/ttyS9"));

  // The ports stay equal and the customer display stays on; leaving serial printing is enough for
  // the save to accept them.
  v.Marcas[QStringLiteral("rbImpresionSerial")] = false;
  v.Marcas[QStringLiteral("rbImpresionNormal")] = true;
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_EQ(PuertoSerial, QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(PuertoSerialCD, QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(TipoImpresion, 1);
}

TEST_F(GrabarConfig, ConversionesYValoresPorDefecto) {
  // A width other than the expected 32, so the check below proves that choosing paper index 1 sets
  // it.
  AnchoLineaImpresora = 42;
  TValoresConfig v = Base();
  v.Marcas[QStringLiteral("rbFormato1")] = true;
  v.Textos[QStringLiteral("edtInicioCodigo")] = QStringLiteral("2");
  v.Textos[QStringLiteral("edtCodigoDeSuma")] = QStringLiteral("8");
  // Text that is not a number falls back to a value per field: 30 for this width and 0 for the
  // camera port "x". The two blank fields below become 9999 backups and 10 minutes.
  v.Textos[QStringLiteral("SpinEditAnchoAlternativo")] = QStringLiteral("abc");
  v.Textos[QStringLiteral("edtMantenerBackups")] = QString();
  v.Textos[QStringLiteral("edtTiendaNubeMinutos")] = QString();
  v.Textos[QStringLiteral("edtCamaraPuerto")] = QStringLiteral("x");
  v.Indices[QStringLiteral("cbPapelImpresoraPOS")] = 1;
  v.Indices[QStringLiteral("cbKVS")] = 1;
  // Price lists are numbered from one while the box counts from zero, so index 2 is stored as list
  // 3.
  v.Indices[QStringLiteral("cbListaDePreciosTiendaNube")] = 2;
  v.Textos[QStringLiteral("edtPaywayTerminalID")] = QStringLiteral("  T-01 ");
  v.Textos[QStringLiteral("HoraBackup")] = QStringLiteral("23:15");
  v.Valores[QStringLiteral("sedButtonSize")] = 1.35;
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_EQ(CodeBarFormato, 1);
  EXPECT_EQ(CodeBarIncio, QStringLiteral("20"));
  EXPECT_EQ(CodeBarCodigoDeSuma, QStringLiteral("99998"));
  EXPECT_EQ(AnchoLineaImpresoraAlternativa, 30);
  EXPECT_EQ(CantidadDeBackup, 9999);
  EXPECT_EQ(RecibirPedidosDeTiendaNubeCadaMinutos, 10);
  EXPECT_EQ(CamaraPuerto, 0);
  EXPECT_EQ(PapelImpresoraPOS, 1);
  EXPECT_EQ(AnchoLineaImpresora, 32);
  EXPECT_EQ(ModoKVS, QStringLiteral("server"));
  EXPECT_EQ(TiendaNubeListaDePrecios, 3);
  EXPECT_EQ(PaywayTerminalID, QStringLiteral("T-01"));
  EXPECT_EQ(HoraBackup, QStringLiteral("23:15"));
  EXPECT_DOUBLE_EQ(PanelButtonSize, 1.35);
  EXPECT_EQ(TipoFormatoCD, 0);

  // Format 5 keeps both texts; nothing selected in cbKVS leaves ModoKVS.
  v.Marcas[QStringLiteral("rbFormato1")] = false;
  v.Marcas[QStringLiteral("rbFormato5")] = true;
  v.Indices[QStringLiteral("cbKVS")] = -1;
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  // The first save changed the globals to "20" and "99998" but not the window values, so format 5
  // starts again from "2" and "8".
  EXPECT_EQ(CodeBarIncio, QStringLiteral("2"));
  EXPECT_EQ(CodeBarCodigoDeSuma, QStringLiteral("8"));
  EXPECT_EQ(ModoKVS, QStringLiteral("server"));
}

// The save copies settings in sequence and writes the point of sale partway through. A failed
// write ends it there: what was already copied stays in memory, what follows is not copied, and
// the row keeps its old value. Moving a setting across that write changes what survives a failure.
TEST_F(GrabarConfig, FalloAlGrabarElPuntoDeVentaDejaLoQueSigueSinCopiar) {
  UsarSonidos = false;
  NoPermitirVentasSinStock = false;
  TValoresConfig v = Base();
  v.Marcas[QStringLiteral("chkUsarSonidos")] = true;               // copied before the update
  v.Marcas[QStringLiteral("chkNoPermitirVentasSinStock")] = true;  // copied after it
  PruebasSQL::ArmarFalloEscritura(1);
  const TResultadoGrabarConfig r = GrabarConfiguracion(v);
  // Disarmed before the checks, because a failed ASSERT would leave the test with the write
  // failure still armed.
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_EQ(r, TResultadoGrabarConfig::Error);
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_TRUE(Modal.Mensajes[0].Texto.startsWith(QStringLiteral("No se puede guardar la configuracion. Error: ")));
  EXPECT_TRUE(UsarSonidos);
  EXPECT_FALSE(NoPermitirVentasSinStock);
  EXPECT_EQ(IdPVConfiguracion(), QStringLiteral("1"));
}

TEST_F(GrabarConfig, ReglaPointPlus) {
  auto cliente = std::make_shared<TPointPlusFalso>();
  TProveedoresPago p;
  p.PointPlus = cliente;
  InstalarProveedoresPago(p);
  // The rule compares the chosen terminal with this one; it must differ for a switch to be asked
  // for.
  mpPointPlusDevice = QString();
  TValoresConfig v = Base();
  v.ItemsPointPlus = {kNinguna, QStringLiteral("PAX_A910__1")};
  // Matched by position with ItemsPointPlus: the selected index 1 picks "99" as the POS id.
  v.PosIdsPointPlus = {kNinguna, QStringLiteral("99")};
  v.Textos[QStringLiteral("cbMPPointPlusDevice")] = QStringLiteral("PAX_A910__1");
  v.Indices[QStringLiteral("cbMPPointPlusDevice")] = 1;
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_EQ(cliente->Llamadas, QStringList{QStringLiteral("PAX_A910__1/PDV")});
  EXPECT_EQ(mpPointPlusDevice, QStringLiteral("PAX_A910__1"));
  EXPECT_EQ(mpPointPlusDevicePOSID, QStringLiteral("99"));
  EXPECT_TRUE(Modal.Mostro(
      QStringLiteral("Mercado Pago Point Plus asociado. Reinicie el Point Plus/Smart para que se apliquen los cambios.")));

  // The same terminal again: nothing is asked.
  cliente->Llamadas.clear();
  // The first save stored this terminal, so chosen and current are now equal and the client is
  // left alone.
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_TRUE(cliente->Llamadas.isEmpty());

  // A refused switch empties both settings; the save goes on.
  mpPointPlusDevice = QStringLiteral("OTRO");
  cliente->Exito = false;
  Modal.Limpiar();
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  // The former terminal "OTRO" is not kept after a refusal, although the save itself ends in Ok.
  EXPECT_TRUE(mpPointPlusDevice.isEmpty());
  EXPECT_TRUE(mpPointPlusDevicePOSID.isEmpty());
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Error al asociar dispositivo a Mercado Pago Point Plus/Smart.")));

  // "<Ninguna>" is stored and calls nothing.
  cliente->Llamadas.clear();
  v.Textos[QStringLiteral("cbMPPointPlusDevice")] = kNinguna;
  v.Indices[QStringLiteral("cbMPPointPlusDevice")] = 0;
  // The current terminal is empty at this point, so the choice does differ; it is kNinguna itself
  // that prevents the call.
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_EQ(mpPointPlusDevice, kNinguna);
  EXPECT_TRUE(cliente->Llamadas.isEmpty());
}

TEST_F(GrabarConfig, PosicionPointPlusFueraDeLaListaEsUnErrorAtrapado) {
  // An empty current terminal makes the rule run, which is what leads to the lookup of the POS id.
  mpPointPlusDevice = QString();
  UsarCamara = false;
  TValoresConfig v = Base();
  v.ItemsPointPlus = {kNinguna, QStringLiteral("PAX_A910__1")};
  v.PosIdsPointPlus.clear();  // the terminal list was not loaded
  v.Textos[QStringLiteral("cbMPPointPlusDevice")] = QStringLiteral("PAX_A910__1");
  v.Indices[QStringLiteral("cbMPPointPlusDevice")] = 1;
  v.Marcas[QStringLiteral("UsarCamara")] = true;  // after the rule
  // Index 1 has no entry in the emptied id list. The failure has to come back as Error with a
  // message, not escape from the save, and UsarCamara, copied later, keeps its old value.
  EXPECT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Error);
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_TRUE(Modal.Mensajes[0].Texto.startsWith(QStringLiteral("No se puede guardar la configuracion. Error: ")));
  EXPECT_TRUE(mpPointPlusDevice.isEmpty());
  EXPECT_FALSE(UsarCamara);
}

// No client is installed by this test. The save treats that like a refused switch: it shows the
// same message, empties the terminal and still ends in Ok.
TEST_F(GrabarConfig, SinClientePointPlusElCambioFallaConSuTexto) {
  mpPointPlusDevice = QString();
  TValoresConfig v = Base();
  v.ItemsPointPlus = {kNinguna, QStringLiteral("PAX")};
  v.PosIdsPointPlus = {kNinguna, QStringLiteral("5")};
  v.Textos[QStringLiteral("cbMPPointPlusDevice")] = QStringLiteral("PAX");
  v.Indices[QStringLiteral("cbMPPointPlusDevice")] = 1;
  ASSERT_EQ(GrabarConfiguracion(v), TResultadoGrabarConfig::Ok);
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Error al asociar dispositivo a Mercado Pago Point Plus/Smart.")));
  EXPECT_TRUE(mpPointPlusDevice.isEmpty());
}

}  // namespace
