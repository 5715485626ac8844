// Informing a CAEA sale: the stored sale and items sent to the fake authority under a CAEA it
// issued, the sale marked and renumbered, and every case where nothing is sent.
#include "tests/support/conversion_prueba.h"

#include "data/fechahora.h"
#include "data/globales_textos.h"
#include "tests/support/renglones_fe_prueba.h"

#include <QThread>

namespace {

// The fake keys its documents by this number, so the seeded document and the envelope's CbteTipo
// must both use it for the numbering to continue.
constexpr int kTipoFCA = 1;

// Each test starts with a CAEA already issued by the fake and kept in caea. Sales are stored under
// it, informed through Informar, and then checked on both sides: the row in the database and the
// last envelope the fake received.
class InformarCAEA : public EntornoConversion {
protected:
  void SetUp() override {
    EntornoConversion::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // CAEA would be requested from a half-built environment.
    if (HasFatalFailure()) return;
    caea = CAEADelFake();
    ASSERT_FALSE(HasFailure());
  }

  // The message after informing, starting from "de antes".
  static QString Informar(const QString& IdVenta) {
    // The marker separates two quiet outcomes: a sale that was informed empties the message, while
    // a call with nothing to do leaves "de antes" in it.
    QString mensaje = QStringLiteral("de antes");
    InformarCAEAVenta(IdVenta, mensaje);
    return mensaje;
  }
  // Counts requests, not successes: a refused attempt adds one too.
  int Informados() const { return afip->Afip().Peticiones(QStringLiteral("FECAEARegInformativo")); }
  TSobreFE UltimoInformado() const { return TSobreFE(afip->Afip().UltimoPedido(QStringLiteral("FECAEARegInformativo"))); }
  // A document of the CAEA point of sale that the fake already holds, of yesterday.
  void YaInformado(int CbteTipo, qint64 Numero) {
    // This sets where the authority's numbering stands: with Numero 5 held, the next sale informed
    // for the same type and point of sale becomes 6.
    TComprobanteAfip c;
    c.Cuit = CUITEmpresaNumero();
    c.PtoVta = kPuntoVentaCAEA;
    c.CbteTipo = CbteTipo;
    c.CbteNro = Numero;
    c.CbteFch = Ahora().date().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    c.EmisionTipo = QStringLiteral("CAEA");
    c.CodAutorizacion = caea;
    afip->Afip().AgregarComprobante(c);
  }

  QString caea;
};

TEST_F(InformarCAEA, SeInformaConLosImpuestosImpresosSeMarcaYSeRenumera) {
  YaInformado(kTipoFCA, 5);
  // Stored as number 3 while the authority already holds 5, so that keeping the number and
  // renumbering give different results.
  const QString id = VentaCAEA(caea, 3, QStringLiteral("FCA"), QStringLiteral("3"));
  // What the checkout stored of the taxes the document was printed with.
  Ejecutar(QStringLiteral("UPDATE Ventasitems SET rneto = 100000, rporciva = 21, rdescuentos = 0, rpromociones = 0, "
                          "rcantidad = 3, rvalorimpinterno = 10, rvalordgr = 2, rvalorpercepiva = 3, "
                          "rporcotrosimpuestos = 3 WHERE idventa = ") +
           QuotedStr(id));

  // Refused: the sale stays pending with its number.
  afip->Afip().ResponderResultadoCAEA(QStringLiteral("R"));
  // The refusal must add its own detail after the fixed text, hence the size check besides the
  // prefix.
  const QString rechazo = Informar(id);
  EXPECT_TRUE(rechazo.startsWith(rserroralinformarcaea)) << rechazo.toStdString();
  EXPECT_GT(rechazo.size(), rserroralinformarcaea.size());
  EXPECT_TRUE(Cabecera(id).value("fcaeainformado").isNull());
  EXPECT_EQ(Cabecera(id).value("idnumdoc").toInt(), 3);

  // The refusal applied to one request only. The retry takes 5 + 1 = 6, and the header and its
  // item rows must change together.
  EXPECT_EQ(Informar(id), QString());
  const QVariantMap v = Cabecera(id);
  EXPECT_EQ(v.value("fcaeainformado").toString(), FechaAISOUTC(AhoraFH()));
  EXPECT_TRUE(v.value("updatedon").isNull());
  EXPECT_EQ(v.value("idnumdoc").toInt(), 6);
  EXPECT_EQ(NumerosItems(id), QList<int>{6});
  EXPECT_EQ(Informados(), 2);

  const TSobreFE s = UltimoInformado();
  ASSERT_TRUE(s.Legible());
  EXPECT_EQ(s.Texto(QStringLiteral("CAEA")), caea);
  EXPECT_EQ(s.Texto(QStringLiteral("PtoVta")), QString::number(kPuntoVentaCAEA));
  EXPECT_EQ(s.Texto(QStringLiteral("CbteTipo")), QString::number(kTipoFCA));
  EXPECT_EQ(s.Texto(QStringLiteral("CbteDesde")), QStringLiteral("6"));
  EXPECT_EQ(s.Texto(QStringLiteral("DocNro")), QStringLiteral("30712345671"));
  EXPECT_EQ(s.Texto(QStringLiteral("CbteFch")), Ahora().date().toString(QStringLiteral("yyyyMMdd")));
  // Each tax becomes "Id:Importe", so the checks don't depend on order. The 3000.00 is 3 % of
  // 100000, the net of the whole line and not of one unit; the stored 2 and 3 go out as they are,
  // not multiplied by the quantity.
  QStringList tributos;
  for (const QDomElement& e : s.Todos(QStringLiteral("Tributo")))
    tributos << TSobreFE::Hijo(e, QStringLiteral("Id")) + QLatin1Char(':') + TSobreFE::Hijo(e, QStringLiteral("Importe"));
  // Internal taxes (3 units of 10), RG 5329/23 (3 % of the net), IIBB, the VAT perception.
  for (const char* t : {"4:30.00", "9:3000.00", "2:2.00", "13:3.00"})
    EXPECT_TRUE(tributos.contains(QLatin1String(t))) << t << " en " << tributos.join(' ').toStdString();
}

TEST_F(InformarCAEA, UnaAnteriorPendienteFrenaSinLlamarALaAutoridad) {
  const QString anterior = VentaCAEA(caea, 1);
  // One minute apart, so that the first sale is strictly the earlier one.
  reloj->Avanzar(60000);
  const QString posterior = VentaCAEA(caea, 2);
  EXPECT_EQ(Informar(posterior), rshaycaeasininformardefechasanteriores);
  EXPECT_EQ(Informados(), 0);
  EXPECT_TRUE(Cabecera(posterior).value("fcaeainformado").isNull());

  // Once the earlier sale is informed the later one is free to go. The fake held no document here,
  // so the numbers 1 and 2 stay as stored.
  EXPECT_EQ(Informar(anterior), QString());
  EXPECT_EQ(Informar(posterior), QString());
  EXPECT_EQ(Cabecera(anterior).value("idnumdoc").toInt(), 1);
  EXPECT_EQ(Cabecera(posterior).value("idnumdoc").toInt(), 2);
  EXPECT_EQ(Informados(), 2);
}

TEST_F(InformarCAEA, SinNadaQueHacerElMensajeQuedaYNadaSeEnvia) {
  const QString pendiente = VentaCAEA(caea, 1);
  const QString psp = CobrarPSP();
  const QString informada = VentaCAEA(caea, 2);
  // Marked by hand instead of informed, so the request count can stay at zero to the end.
  Ejecutar(QStringLiteral("UPDATE Ventas SET fcaeainformado = '2026-03-10T15:00:00.000Z' WHERE id = ") +
           QuotedStr(informada));
  for (const QString& id : {QStringLiteral("no-existe"), psp, informada}) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(Informar(id), QStringLiteral("de antes"));
  }
  // An empty message stays empty, so the text alone doesn't tell this case from a successful
  // informing.
  QString vacio;
  InformarCAEAVenta(informada, vacio);
  EXPECT_EQ(vacio, QString());

  // A point of sale that is not an electronic-invoice one sends nothing.
  iTipo = 1;
  // This sale could be informed otherwise, which leaves the type of point of sale as the only
  // reason for sending nothing.
  EXPECT_EQ(Informar(pendiente), QStringLiteral("de antes"));
  EXPECT_TRUE(Cabecera(pendiente).value("fcaeainformado").isNull());
  // Restored first, so that the missing column alone explains the next result. The column goes
  // last because the earlier steps read and write it.
  iTipo = 3;

  // The sales table of an installation without CAEA columns.
  Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN fcaeainformado"));
  EXPECT_EQ(Informar(pendiente), QStringLiteral("de antes"));
  EXPECT_EQ(Informados(), 0);
}

TEST_F(InformarCAEA, UnClienteBorradoLanzaConElIdDeLaVenta) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET sdocumento = '30111222' WHERE scodcliente = '2'"));
  const QString id = VentaCAEA(caea, 1, QStringLiteral("FCB"), QStringLiteral("2"));
  // Deleted only after the sale is stored, which leaves the sale pointing to a customer that no
  // longer exists.
  Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE scodcliente = '2'"));
  QString mensaje;
  try {
    InformarCAEAVenta(id, mensaje);
    // Without this line a call that returned normally would pass the test.
    ADD_FAILURE() << "no lanzó";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e), QStringLiteral("No se puede identificar al cliente asociado a la venta. idVenta:") + id);
  }
  // The exception comes before any request, and the sale stays pending.
  EXPECT_EQ(Informados(), 0);
  EXPECT_TRUE(Cabecera(id).value("fcaeainformado").isNull());
}

TEST_F(InformarCAEA, ElSelectorSoloSeAbreEnElHiloPrincipal) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET sdocumento = '30111222' WHERE scodcliente = '2'"));
  // The UPDATE changes only the database, so the customers held in memory are loaded again.
  CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes);
  PreguntarCliente = true;
  // Plays the operator: picks customer 2 and accepts with 1.
  ventana->AlSeleccionar = [this](const QString&) {
    ElegirCliente(QStringLiteral("2"));
    return 1;
  };
  // The background sale is the older one and must be informed first, or it would hold back the
  // other.
  const QString enFondo = VentaCAEA(caea, 1);
  reloj->Avanzar(60000);
  const QString enPrincipal = VentaCAEA(caea, 2);

  // The background informer's thread: the sale's own customer, no window.
  QString mensaje = QStringLiteral("de antes");
  std::unique_ptr<QThread> hilo(QThread::create([&] { InformarCAEAVenta(enFondo, mensaje); }));
  hilo->start();
  while (!hilo->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The message is written by the other thread, so it is read only after the join.
  hilo->wait();
  EXPECT_EQ(mensaje, QString());
  EXPECT_EQ(ventana->Selecciones, 0);
  EXPECT_EQ(UltimoInformado().Texto(QStringLiteral("DocTipo")), QStringLiteral("99"));
  EXPECT_FALSE(Cabecera(enFondo).value("fcaeainformado").isNull());

  // On the main thread the operator picks the customer.
  EXPECT_EQ(Informar(enPrincipal), QString());
  // The picker's title names the sale by type, point of sale and number.
  EXPECT_EQ(ventana->Llamadas(), QStringList{QStringLiteral("SeleccionarCliente Cliente para FCB-7-2")});
  // The picked customer replaces the sale's own in the envelope: 96 with the document given above,
  // against 99 for the background sale.
  EXPECT_EQ(UltimoInformado().Texto(QStringLiteral("DocTipo")), QStringLiteral("96"));
  EXPECT_EQ(UltimoInformado().Texto(QStringLiteral("DocNro")), QStringLiteral("30111222"));
}

}  // namespace
