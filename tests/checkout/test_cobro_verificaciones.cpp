// The checks of a charge: each stops it with its own message, or lets it through, and a stopped
// charge writes nothing.
#include "tests/support/cobro_completo_prueba.h"

namespace {

// Fixture for the checks made before a sale is stored. It adds only a way to turn a line into a
// zero line after it has been entered, by editing its row in the table directly.
class VerificacionesCobro : public EntornoCobroCompleto {
protected:
  // The last line's row made a zero line (total, net, taxes and promotions 0) of that name.
  void RenglonEnCero(const QString& Nombre) {
    // Works on the last row, so call it right after adding the line that is to become zero.
    tblRenglones.Last();
    tblRenglones.Edit();
    // The unit price is zeroed along with the amounts, so that quantity times price still agrees
    // with the total.
    for (const char* c : {"rtotal", "rneto", "rimpuestos", "rpromociones", "rpreciou"})
      tblRenglones.FieldByName(QString::fromLatin1(c)).SetValue(0.0);
    tblRenglones.FieldByName(QStringLiteral("snombre")).SetValue(Nombre);
    tblRenglones.Post();
  }
};

// The total is 150 throughout. In the first case it exceeds both limits, and the message must name
// 100, which shows that the final consumer limit is looked at first. A limit of 0 means no limit,
// and client 3 is not held to the final consumer one.
TEST_F(VerificacionesCobro, LosLimitesDeMontoSeMiranConsumidorFinalPrimero) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(150));
  struct Caso {
    const char* nombre;
    double limiteCF, limite;
    const char* cliente;
    const char* mensaje;  // empty: the charge goes on
  } casos[] = {
      {"consumidor final sobre ambos", 100, 120, "1", "para los ticket a Consumidor Final (100"},
      {"solo el general", 0, 120, "1", "configurado para los ticket (120"},
      {"otro cliente no mira el de consumidor final", 100, 0, "3", ""},
      {"limites 0", 0, 0, "1", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecutar(QStringLiteral("DELETE FROM Ventas"));
    rMontoMaximoTicketConsumidorFinal = c.limiteCF;
    rMontoMaximoTicket = c.limite;
    ElegirCliente(QString::fromLatin1(c.cliente));
    mensajes.clear();
    const bool cobrada = Cobrar();
    const QString esperado = QString::fromUtf8(c.mensaje);
    EXPECT_EQ(cobrada, esperado.isEmpty());
    if (esperado.isEmpty()) continue;
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Información"));
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("El total (150"))) << mensajes[0].Texto.toStdString();
    EXPECT_TRUE(mensajes[0].Texto.contains(esperado)) << mensajes[0].Texto.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  }
}

// Cancelling goes first and accepting second, so the single sale counted after the loop shows that
// the cancelled pass stored nothing.
TEST_F(VerificacionesCobro, ElRelojDudosoPreguntaYCancelarDetieneElCobro) {
  for (const TBoton b : {TBoton::Cancelar, TBoton::Ok}) {
    SCOPED_TRACE(int(b));
    venta->Reiniciar();
    Procesar();
    AgregarRenglon(QStringLiteral("100"));
    RelojDudoso = true;
    mensajes.clear();
    respuesta = [b](const TSolicitudMensaje&) { return b; };
    EXPECT_EQ(Cobrar(), b == TBoton::Ok);
    // Only the first message is fixed, because an accepted clock lets the charge go on and later
    // steps may ask something too.
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::OkCancelar);
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Aparentemente la fecha y hora del equipo NO es correcta.")));
  }
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
}

TEST_F(VerificacionesCobro, UnTotalCeroRespondidoNoTerminaSinEscribir) {
  AgregarRenglon(QStringLiteral("300"));
  // The name is left empty because a named zero line is stopped by another check, with its own
  // error, instead of this question.
  RenglonEnCero(QString());
  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  EXPECT_FALSE(Cobrar());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("La venta tiene un Total de $ ")));
  EXPECT_TRUE(mensajes[0].Texto.endsWith(QStringLiteral(" . ¿Continuar con la facturación?")));
  // No request reached the payment capture, so the question comes before the payment window.
  EXPECT_TRUE(solicitudes.empty());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

// The line of article 100 keeps the total above zero, so the zero-total question stays out of the
// way. A zero line stops the charge only if it has a name, and one made of blanks counts as having
// none.
TEST_F(VerificacionesCobro, UnRenglonDeSubtotalCeroConNombreDetieneElCobro) {
  // The named case has to go first: Llamadas is not cleared between passes and its exact content
  // is checked there.
  for (const bool conNombre : {true, false}) {
    SCOPED_TRACE(conNombre);
    venta->Reiniciar();
    Procesar();
    AgregarRenglon(QStringLiteral("100"));
    AgregarRenglon(QStringLiteral("300"));
    RenglonEnCero(conNombre ? QStringLiteral("REGALO") : QStringLiteral("  "));
    mensajes.clear();
    EXPECT_EQ(Cobrar(), !conNombre);
    if (conNombre) {
      EXPECT_EQ(Textos(), QStringList{QStringLiteral("El subtotal de un producto no puede ser cero. Producto o rubro: REGALO")});
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(anfitrion.Llamadas, (QStringList{"CursorNormal", "DesbloquearControles"}));
    }
  }
}

// The second line brings each total to 100 in absolute value, so the limit is 1000: a line of
// 1000.00 equals it and passes, one of 1000.01 exceeds it. The return has the same proportion with
// the signs turned, -1000.01 + 900.01 = -100, and is let through.
TEST_F(VerificacionesCobro, UnRenglonDeMasDeDiezVecesElTotalFallaAntesDelPago) {
  struct Caso {
    const char* nombre;
    const char* renglon;
    int tipoOperacion;
    bool cobrada;
  } casos[] = {{"1000.00 pasa", "1000", 0, true}, {"1000.01 no", "1000.01", 0, false}, {"devolucion", "1000.01", 1, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    venta->Reiniciar();
    Procesar();
    const double alto = QString::fromLatin1(c.renglon).toDouble();
    const double sign = c.tipoOperacion == 1 ? -1 : 1;
    AgregarRenglon(QStringLiteral("100"), Currency(sign), Currency::DesdeDouble(alto));
    AgregarRenglon(QStringLiteral("300"), Currency(-sign), Currency::DesdeDouble(alto - 100));
    TipoOperacion = c.tipoOperacion;
    mensajes.clear();
    solicitudes.clear();
    anfitrion.Llamadas.clear();
    EXPECT_EQ(Cobrar(), c.cobrada);
    if (c.cobrada) continue;
    // The line is refused before payment is requested, even though the text shown is the one of a
    // failed save.
    EXPECT_TRUE(solicitudes.empty());
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Error guardando el comprobante: \r\nEl subtotal del renglón es muy alto "
                                                 "(mas de 10 veces el total): 1000.01 comparado con el total: 100.00"));
    // The sale stays on screen with both lines for the operator to correct.
    EXPECT_FALSE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarVenta")));
    EXPECT_EQ(tblRenglones.RecordCount(), 2);
  }
}

// A LAN client sends its order to the master instead of charging it. Cobrar therefore returns
// false even when the operator confirms, and the answer only decides whether EnviarPedidoEnLAN is
// called.
TEST_F(VerificacionesCobro, UnaTerminalClienteLANNuncaLlegaALaVentanaDeCobro) {
  HacerPedidosEnLAN = true;
  IPMostrova = QStringLiteral("127.0.0.1");
  AgregarRenglon(QStringLiteral("100"));
  for (const TBoton b : {TBoton::Ok, TBoton::Cancelar}) {
    SCOPED_TRACE(int(b));
    mensajes.clear();
    anfitrion.Llamadas.clear();
    respuesta = [b](const TSolicitudMensaje&) { return b; };
    EXPECT_FALSE(Cobrar());
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¿Confirma enviar el pedido en LAN?")});
    EXPECT_EQ(anfitrion.Llamadas.contains(QStringLiteral("EnviarPedidoEnLAN")), b == TBoton::Ok);
    EXPECT_TRUE(solicitudes.empty());
  }
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  // Only tables go over the LAN: the sale is charged here and the master clears the table.
  HacerPedidosEnLANSoloMesas = true;
  // HacerPedidosEnLAN is still on and the last answer installed is Cancelar, so a question asked
  // here would show up in mensajes and stop the charge.
  mensajes.clear();
  EXPECT_TRUE(Cobrar());
  EXPECT_TRUE(mensajes.empty());
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("LimpiarMesaEnLAN 0")));
}

}  // namespace
