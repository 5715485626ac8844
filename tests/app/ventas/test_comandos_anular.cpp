// Cancelling the listed sale from the sales tab of the demo main window: the question, the
// fiscal refusals by kind of point of sale, the supervisor's gate, the stock given back in the
// file and in the window's products, the reversing cash rows, a stale list and a failing write.
#include "tests/app/ventas/comandos_ventas_prueba.h"

#include "backoffice/uventas.h"
#include "platform/sqlbd_pruebas.h"

namespace {

// Runs the cancel command on sales stored for the test and compares what the file, the window and
// the message log say afterwards. Each sale is stored, put into the sales list with Listar, and
// then cancelled with Comando, which acts on the listed row. The two helpers read the file
// directly, so a check never depends on what the list still shows. The messages are recorded in
// order: the confirmation comes first and a refusal second, so one message means no error was
// told. The log has to be cleared before each command for those counts to hold.
class AnularVentaMain : public EntornoComandosVentas {
protected:
  // Gives "F" for a live sale and "T" for a cancelled one; IFNULL turns a missing mark into an
  // empty text, which matches neither.
  QString Anulado(const QString& Id) {
    return Valor(QStringLiteral("SELECT IFNULL(bAnulado,'') FROM Ventas WHERE id = ") + QuotedStr(Id));
  }
  // Counts the charge and its reversal alike, since both rows carry the sale's id: a cash sale has
  // 1 before cancelling and 2 after.
  int Movimientos(const QString& Id) {
    return Valor(QStringLiteral("SELECT count(*) FROM MovCaja WHERE idVenta = ") + QuotedStr(Id)).toInt();
  }
};

TEST_F(AnularVentaMain, SoloUnSiAnulaYLosComprobantesFiscalesSeRechazanSegunElPuntoDeVenta) {
  // An empty list asks nothing.
  ventana->sqlqyVentas.EmptyTable();
  ventana->actAnularVentaExecute();
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  const QString psp = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}});
  Listar(psp);
  // Both ways of declining must leave the sale untouched, so the same sale can serve for the two
  // rounds.
  for (TBoton b : {TBoton::No, TBoton::Cancelar}) {
    mensajes.clear();
    Responder = [b](const TSolicitudMensaje&) { return b; };
    Comando("actAnularVenta");
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Confirma Anular el comprobante?"));
    EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
    EXPECT_EQ(Anulado(psp), QStringLiteral("F"));
  }
  // The declining answer must go, or every case below would stop at the question and never reach
  // the fiscal check.
  Responder = {};

  // The operator is "admin@demo": the list would show the command, the handler still refuses.
  ASSERT_TRUE(UsuarioLogin.startsWith(QStringLiteral("admin@")));
  // Document type and kind of point of sale decide together: FCB is refused with 3 but cancelled
  // with 1, while PSP is cancelled even with 3 and NCP even with 2.
  const struct {
    const char* tipo;
    int tipoPV;
    const char* texto;  // nullptr: cancelled
  } casos[] = {
      {"FCB", 3, "No se pueden anular las facturas electrónicas."},
      {"NCA", 3, "No se pueden anular las facturas electrónicas."},
      {"FCM", 2, "No se pueden anular las facturas fiscales."},
      {"NCC", 2, "No se pueden anular las facturas fiscales."},
      {"PSP", 3, nullptr},
      {"NCP", 2, nullptr},
      {"FCB", 1, nullptr},
      {"FCA", 0, nullptr},
  };
  qint64 numero = 2000;
  // The number is raised before use, so the eight sales are stored as 2001 to 2008 and none shares
  // a number with another.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.tipoPV));
    const QString id = VentaGuardada(QString::fromLatin1(c.tipo), {{QStringLiteral("5"), 1}}, QStringLiteral("1"),
                                     QStringLiteral("CDO"), QStringLiteral("NULL"), ++numero);
    iTipo = c.tipoPV;
    Listar(id);
    mensajes.clear();
    Comando("actAnularVenta");
    if (c.texto) {
      // The refusal comes after the operator has confirmed, hence two messages. The assertion is
      // fatal because the next lines index the second one.
      ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
      EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(mensajes[1].Texto, QString::fromUtf8(c.texto));
      EXPECT_EQ(Anulado(id), QStringLiteral("F"));
    } else {
      EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
      EXPECT_EQ(Anulado(id), QStringLiteral("T"));
      // Cancelling also brings the stored gross total to zero, besides setting the mark.
      EXPECT_EQ(Valor(QStringLiteral("SELECT rTotBruto FROM Ventas WHERE id = ") + QuotedStr(id)).toDouble(), 0.0);
    }
  }
}

TEST_F(AnularVentaMain, LaPuertaDelSupervisor) {
  // The code is asked for only when some operator has one and the current operator is not a
  // supervisor. An empty optional stands for a cancelled question; in the first two cases it is
  // never used, because nothing is asked.
  const struct {
    const char* caso;
    bool hay, es;
    std::optional<QString> codigo;
    bool pregunta, anula;
    const char* error;
  } casos[] = {
      {"sin códigos", false, false, std::nullopt, false, true, nullptr},
      {"el operador es supervisor", true, true, std::nullopt, false, true, nullptr},
      {"el código de un operador", true, false, QStringLiteral("1234"), true, true, nullptr},
      {"un código que nadie tiene", true, false, QStringLiteral("999"), true, false,
       "El código de supervisor ingresado no es válido."},
      {"cancelado", true, false, std::nullopt, true, false, nullptr},
  };
  qint64 numero = 3000;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString id = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}}, QStringLiteral("1"),
                                     QStringLiteral("CDO"), QStringLiteral("NULL"), ++numero);
    Listar(id);
    ConSupervisor(c.codigo);
    // The two flags are written after ConSupervisor so that the case's own values are the ones in
    // force when the command runs.
    HayOperadoresConCodigoSupervisor = c.hay;
    OperadorEsSupervisor = c.es;
    mensajes.clear();
    pedidos.clear();
    Comando("actAnularVenta");
    ASSERT_EQ(pedidos.size(), c.pregunta ? 1u : 0u);
    if (c.pregunta) {
      EXPECT_EQ(pedidos[0].Texto, QStringLiteral("Para poder anular la venta, ingrese el código de Supervisor:"));
      EXPECT_TRUE(pedidos[0].Oculto);
    }
    // A cancelled code question and a wrong code both keep the sale, but only the wrong code adds
    // an error; cancelling leaves the confirmation as the sole message.
    EXPECT_EQ(Anulado(id), c.anula ? QStringLiteral("T") : QStringLiteral("F"));
    if (c.error) {
      ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
      EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(mensajes[1].Texto, QString::fromUtf8(c.error));
    } else {
      EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    }
  }
}

// A sale charged at the till: its cash comes back as a reversing row in this point of sale's
// open box, its stock in the file and in the window's products at once.
TEST_F(AnularVentaMain, UnaVentaCobradaDevuelveStockYCaja) {
  // Stock lives in two places, the file and the window's loaded products, and both are noted
  // before the charge so that each can be checked on its own.
  const double archivo = StockGuardado(QStringLiteral("5")), memoria = StockEnMemoria(QStringLiteral("5"));
  const QString id = VentaCobrada({QStringLiteral("5")});
  ASSERT_FALSE(id.isEmpty());
  ASSERT_EQ(Movimientos(id), 1) << Textos().toStdString();
  EXPECT_DOUBLE_EQ(StockGuardado(QStringLiteral("5")), archivo - 1);
  // Read before cancelling: afterwards the reversing row has the same idVenta, and the sum over
  // both rows would be zero.
  const double cobrado =
      Valor(QStringLiteral("SELECT sum(rImporte) FROM MovCaja WHERE idVenta = ") + QuotedStr(id)).toDouble();
  const QString condicion = Valor(QStringLiteral("SELECT sCondPago FROM MovCaja WHERE idVenta = ") + QuotedStr(id));
  Listar(id);
  mensajes.clear();
  Comando("actAnularVenta");
  EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(Anulado(id), QStringLiteral("T"));
  EXPECT_DOUBLE_EQ(StockGuardado(QStringLiteral("5")), archivo);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("5")), memoria);
  ASSERT_EQ(Movimientos(id), 2);
  // The %1 takes the column to read, and the LIKE singles out the reversing row from the original
  // charge of the same sale.
  const QString reverso = QStringLiteral("SELECT %1 FROM MovCaja WHERE idVenta = ") + QuotedStr(id) +
                          QStringLiteral(" AND sTipoMovCaja LIKE 'ANULACION VENTA%'");
  EXPECT_DOUBLE_EQ(Valor(reverso.arg(QStringLiteral("rImporte"))).toDouble(), -cobrado);
  EXPECT_EQ(Valor(reverso.arg(QStringLiteral("sCondPago"))), condicion);
  EXPECT_EQ(Valor(reverso.arg(QStringLiteral("idCaja"))), ObtenerIdCajaAbierta());

  // A list that still shows a sale as it was, cancelled meanwhile at another terminal: refused,
  // and nothing is reversed twice.
  const QString otra = VentaCobrada({QStringLiteral("5")});
  Listar(otra);
  // Cancels in the file without going through the window's command, so the list keeps its old row
  // and the next command works from stale data.
  const TResultadoAnulacion enOtraTerminal =
      AnularVentaGuardada(FilaVentaActual(ventana->sqlqyVentas), ventana->sqlqyVentasItems, UsuarioLogin, nullptr);
  ASSERT_TRUE(enOtraTerminal.Anulada) << enOtraTerminal.Error.toStdString();
  const double despues = StockEnMemoria(QStringLiteral("5"));
  mensajes.clear();
  Comando("actAnularVenta");
  ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[1].Texto.endsWith(QStringLiteral("El comprobante ya está anulado."))) << Textos().toStdString();
  EXPECT_EQ(Movimientos(otra), 2);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("5")), despues);
  // With 10 units at the start, the charge leaves 9 and the first cancellation 10; a second return
  // of stock would show here as 11.
  EXPECT_DOUBLE_EQ(StockGuardado(QStringLiteral("5")), archivo);
}

// Three units in lines of 1 and 2 come back as three; a write that fails part-way stores
// nothing, tells the operator why and leaves the window's stock as the file's.
TEST_F(AnularVentaMain, UnaEscrituraQueFallaNoDejaNadaAMedias) {
  // VentaGuardada stores a sale without taking stock, unlike VentaCobrada. These figures therefore
  // hold until the cancellation, which then adds to them.
  const double archivo = StockGuardado(QStringLiteral("1")), memoria = StockEnMemoria(QStringLiteral("1"));
  const QString id = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("1"), 1}, {QStringLiteral("1"), 2}});
  Listar(id);
  // Armed only once the sale is stored and listed, so that the failure strikes the cancellation's
  // writes and not the preparation's. It is disarmed before the second attempt below.
  PruebasSQL::ArmarFalloEscritura(2);
  mensajes.clear();
  Comando("actAnularVenta");
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(mensajes.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[1].Texto.startsWith(QStringLiteral("Error Anulando el comprobante: \r\n")))
      << Textos().toStdString();
  EXPECT_TRUE(mensajes[1].Texto.contains(QString::fromLatin1(PruebasSQL::kFalloEscrituraProvocado)))
      << Textos().toStdString();
  EXPECT_EQ(Anulado(id), QStringLiteral("F"));
  EXPECT_DOUBLE_EQ(StockGuardado(QStringLiteral("1")), archivo);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1")), memoria);

  // The same sale is listed again and cancelled, which shows that the failed attempt left it fully
  // cancellable: 1 + 2 units come back once, not twice.
  Listar(id);
  mensajes.clear();
  Comando("actAnularVenta");
  EXPECT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(Anulado(id), QStringLiteral("T"));
  EXPECT_DOUBLE_EQ(StockGuardado(QStringLiteral("1")), archivo + 3);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1")), memoria + 3);
  // This sale was stored without a charge, so there is no cash to reverse and no row may appear.
  EXPECT_EQ(Movimientos(id), 0);
}

}  // namespace
