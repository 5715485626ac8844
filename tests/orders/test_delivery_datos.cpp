// The delivery board without its window: the three lists (period, filter, customers, older
// databases), the reach and the row colours, the command rules and every state change, over the
// fixture's real encrypted database.
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "orders/udelivery_datos.h"
#include "orders/upedidos_estados.h"
#include "data/utabla.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/delivery_prueba.h"

#include <gtest/gtest.h>

namespace {

// Checks the logic behind the delivery board by writing orders with the fixture's helpers, running
// the production queries and commands on them and reading the columns back. A list query is built
// from a list, a period index and a filter text; a command takes an order id and returns a
// TCambioDelivery with the outcome and the state it found. Stamps are compared exactly because the
// tests move the fixture's clock themselves. The write failure and the marketplace callback live
// outside the fixture object, so they are cleared after each test.
TDeliveryPrueba ConId(const QString& Id) {
  TDeliveryPrueba p;
  p.Id = Id;
  return p;
}

class DeliveryDatos : public EntornoDelivery {
protected:
  // Cleans up here as well as in the tests, because a failed ASSERT leaves a test early. The
  // marketplace callback captures a test's locals by reference, so it must not outlive that test.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarCambiarEstadoMarketplace({});
    EntornoDelivery::TearDown();
  }
  // The first row of a list.
  std::unique_ptr<TMemTable> Lista(TListaDelivery l, const QString& filtro = {}) {
    return Filas(ConsultaListaDelivery(l, kPeriodoDeliveryPredeterminado, filtro));
  }
};

// A period reaches back the hours in its text plus three. Index 0 is "1 hs.", so it covers 1 + 3 =
// 4 hours, or 240 minutes: the order of 210 minutes is in and the one of 241 is out. Index 1
// covers 300 minutes and takes both.
TEST_F(DeliveryDatos, ElPeriodoSumaTresHorasAlElegido) {
  Delivery(ConId(QStringLiteral("hace-3h30")), 210);
  Delivery(ConId(QStringLiteral("hace-4h01")), 241);
  EXPECT_EQ(Ids(TListaDelivery::Preparacion, 0), QStringList{QStringLiteral("hace-3h30")});  // "1 hs."
  EXPECT_EQ(Ids(TListaDelivery::Preparacion, 1).size(), 2);                                // "2 hs."
  const int horas[] = {4, 5, 7, 11, 15, 27, 51, 99, 171};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(HorasPeriodoDelivery(i), horas[i]) << TextosPeriodoDelivery().at(i).toStdString();
  // An index below the range falls back to the widest period, the same 171 hours as index 8.
  EXPECT_EQ(HorasPeriodoDelivery(-1), 171);
  EXPECT_EQ(TextosPeriodoDelivery().at(kPeriodoDeliveryPredeterminado), QStringLiteral("12 hs."));
}

TEST_F(DeliveryDatos, CadaListaTomaSusTiposYEstados) {
  // The kind matters as well as the state: with state 3, a kind 3 order is listed as delivered but
  // a kind 2 order is in no list. States 5 and 10 leave the board, and so do the kinds other than
  // 2 and 3.
  const struct {
    int tipo, estado;
    const char* lista;  // "P", "E", "D" or "" for none
  } casos[] = {{2, 0, "P"}, {2, 1, "P"}, {3, 4, "P"}, {3, 6, "P"}, {2, 5, ""}, {2, 2, "E"}, {3, 2, "E"},
               {2, 3, ""},  {3, 3, "D"}, {3, 10, ""}, {0, 1, ""},  {1, 1, ""},  {5, 2, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("tipo %1 estado %2").arg(c.tipo).arg(c.estado).toStdString());
    // The cases reuse one id and the checks count rows, so the previous order has to go first.
    Ejecutar(QStringLiteral("DELETE FROM Pedidos"));
    Delivery(QStringLiteral("p"), c.tipo, c.estado);
    const QString esperado = QString::fromLatin1(c.lista);
    EXPECT_EQ(Ids(TListaDelivery::Preparacion).size(), esperado == QLatin1String("P") ? 1 : 0);
    EXPECT_EQ(Ids(TListaDelivery::Enviados).size(), esperado == QLatin1String("E") ? 1 : 0);
    EXPECT_EQ(Ids(TListaDelivery::Entregados).size(), esperado == QLatin1String("D") ? 1 : 0);
  }
}

TEST_F(DeliveryDatos, ElFiltroBuscaEnSeisColumnasConComillas) {
  TDeliveryPrueba a = ConId(QStringLiteral("obrien"));
  a.Nombre = QStringLiteral("Sean O'Brien");
  Delivery(a);
  TDeliveryPrueba b = ConId(QStringLiteral("otro"));
  b.Nombre = QStringLiteral("Ana");
  b.Domicilio = QStringLiteral("Calle Falsa 123");
  b.Telefono = QStringLiteral("4444-5555");
  b.Observacion = QStringLiteral("timbre roto");
  b.Total = 987.5;
  Delivery(b);
  EXPECT_EQ(Ids(TListaDelivery::Preparacion, 4, QStringLiteral("O'Brien")), QStringList{QStringLiteral("obrien")});
  // Each term occurs in a different column of the second order: address, phone, remark and total.
  // The total is the number 987.5, yet "987" finds it, so part of its text is enough.
  for (const char* t : {"Falsa", "4444", "roto", "987"})
    EXPECT_EQ(Ids(TListaDelivery::Preparacion, 4, QString::fromLatin1(t)), QStringList{QStringLiteral("otro")}) << t;
  // If the quotes ended the SQL literal, the OR would hold for both orders and they would come
  // back. The empty list shows that the text is searched for as it stands.
  EXPECT_TRUE(Ids(TListaDelivery::Preparacion, 4, QStringLiteral("' OR '1'='1")).isEmpty());
  // The shown date is one of the six.
  const QString fecha = Lista(TListaDelivery::Preparacion)->FieldByName(QStringLiteral("Fecha")).AsString();
  EXPECT_EQ(Ids(TListaDelivery::Preparacion, 4, fecha.left(10)).size(), 2);
}

TEST_F(DeliveryDatos, LosTextosDelPedidoVanAntesQueLosDelCliente) {
  TDeliveryPrueba sinCliente = ConId(QStringLiteral("huerfano"));
  sinCliente.IdCliente = QStringLiteral("-");
  sinCliente.Nombre = QStringLiteral("Pedido Propio");
  // Five minutes old against ten for the next order. The list puts the newest first, so this one
  // is the first row below.
  Delivery(sinCliente, 5);
  TDeliveryPrueba vacio = ConId(QStringLiteral("vacio"));  // no texts of its own: the customer's
  Delivery(vacio, 10);
  auto l = Lista(TListaDelivery::Preparacion);
  ASSERT_EQ(l->RecordCount(), 2);
  l->First();
  EXPECT_EQ(l->FieldByName(QStringLiteral("Cliente")).AsString(), QStringLiteral("Pedido Propio"));
  EXPECT_EQ(l->FieldByName(QStringLiteral("Origen")).AsString(), QStringLiteral("Local"));
  EXPECT_EQ(l->FieldByName(QStringLiteral("Estado")).AsString(), QStringLiteral("En Preparación"));
  EXPECT_EQ(l->FieldByName(QStringLiteral("Tipo Pago")).AsString(), QStringLiteral("EFE"));
  l->Next();
  EXPECT_EQ(l->FieldByName(QStringLiteral("Cliente")).AsString(),
            Valor(QStringLiteral("SELECT sRazonSocial FROM Clientes WHERE id = ") + QuotedStr(IdCliente(QStringLiteral("1")))));
}

TEST_F(DeliveryDatos, SinOrigenNiDistanciaLasListasLlevanLosTextosFijos) {
  TDeliveryPrueba p = ConId(QStringLiteral("viejo"));
  p.Nombre = QStringLiteral("Propio");
  Delivery(p);
  QuitarColumnasOpcionales();
  Ejecutar(QStringLiteral("ALTER TABLE Pedidos DROP COLUMN rDistanciaGPS"));
  // Column lists are remembered between queries, so they are dropped once the columns are gone;
  // otherwise the next query could still name them.
  OlvidarListasColumnas();
  auto l = Lista(TListaDelivery::Preparacion);
  ASSERT_EQ(l->RecordCount(), 1);
  EXPECT_FALSE(l->FindField(QStringLiteral("iOrigen")).has_value());
  EXPECT_EQ(l->FieldByName(QStringLiteral("Origen")).AsString(), QStringLiteral("Mostrova"));
  EXPECT_NE(l->FieldByName(QStringLiteral("Cliente")).AsString(), QStringLiteral("Propio"));
  // A missing distance comes as the text "-1", not as null or zero, and the colour rule depends on
  // it: DistanciaFueraDeAlcance does not mark "-1" even when the reach is 0.
  EXPECT_EQ(l->FieldByName(QStringLiteral("Distancia (KM)")).AsString(), QStringLiteral("-1"));
  EXPECT_EQ(l->FieldByName(QStringLiteral("Monto Pago")).AsString(), QStringLiteral("-1"));
  EXPECT_EQ(l->FieldByName(QStringLiteral("Tipo Pago")).AsString(), QStringLiteral("Ninguno"));
  // Without origins no order can be an online one waiting: accept and reject stay disabled, and
  // cancel still works from state 1.
  const TReglasDelivery r = ReglasDelivery(false, false, 0, 1);
  EXPECT_FALSE(r.Aceptar || r.Rechazar);
  EXPECT_TRUE(r.Borrar && r.Facturar);
  EXPECT_TRUE(CancelarDelivery(QStringLiteral("viejo")).Cambiado());
}

TEST_F(DeliveryDatos, ElAlcanceEsCeroSinColumnaFilaOValor) {
  EXPECT_EQ(AlcanceDeliveryKm(), 0.0);  // no row
  Alcance(30);
  // The setting counts blocks, ten to the kilometre: 30 / 10 = 3.0 km. A distance of 3.6 is then
  // beyond reach and 2.5 is within it.
  EXPECT_DOUBLE_EQ(AlcanceDeliveryKm(), 3.0);
  EXPECT_TRUE(DistanciaFueraDeAlcance(3.6, AlcanceDeliveryKm()));
  EXPECT_FALSE(DistanciaFueraDeAlcance(2.5, AlcanceDeliveryKm()));
  Alcance(-1);  // null
  EXPECT_EQ(AlcanceDeliveryKm(), 0.0);
  Alcance(30);
  Ejecutar(QStringLiteral("ALTER TABLE Sucursales DROP COLUMN iCuadrasAlcanceDelivery"));
  EXPECT_EQ(AlcanceDeliveryKm(), 0.0);
  // Without a reach every positive distance is red; "-1" and a missing one are black.
  EXPECT_TRUE(DistanciaFueraDeAlcance(0.2, 0));
  EXPECT_FALSE(DistanciaFueraDeAlcance(QStringLiteral("-1"), 0));
  EXPECT_FALSE(DistanciaFueraDeAlcance(QVariant(), 0));
  EXPECT_TRUE(DeliveryResaltado(0));
  EXPECT_FALSE(DeliveryResaltado(1));
}

TEST_F(DeliveryDatos, ReglasDeLaSeleccion) {
  // Accept and reject need state 0 and an online origin, here 2 or 3; origins 0 and 4 do not
  // qualify. Cancel and invoice go by the state: enabled in 1, 4 and 6, disabled in 0 and 5. The
  // first case has values that would allow accepting, but an empty list disables all four.
  const struct {
    bool vacia;
    int origen, estado;
    bool aceptar, borrar;
  } casos[] = {{true, 2, 0, false, false}, {false, 2, 0, true, false}, {false, 0, 0, false, false}, {false, 3, 0, true, false},
               {false, 2, 1, false, true},  {false, 0, 1, false, true}, {false, 0, 4, false, true},  {false, 0, 5, false, false},
               {false, 0, 6, false, true},  {false, 4, 0, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("vacia %1 origen %2 estado %3").arg(c.vacia).arg(c.origen).arg(c.estado).toStdString());
    const TReglasDelivery r = ReglasDelivery(c.vacia, true, c.origen, c.estado);
    EXPECT_EQ(r.Aceptar, c.aceptar);
    EXPECT_EQ(r.Rechazar, c.aceptar);
    EXPECT_EQ(r.Borrar, c.borrar);
    EXPECT_EQ(r.Facturar, c.borrar);
  }
}

TEST_F(DeliveryDatos, LaFechaInicioEsLaDelPedidoEnLasTresListas) {
  TDeliveryPrueba p = ConId(QStringLiteral("viaje"));
  // The trip needs the charged kind: EnviarDelivery refuses kind 2, and the delivered list leaves
  // it out.
  p.Tipo = kPedidoTipoDeliveryCobrado;
  Delivery(p, 30);
  auto fecha = [this](TListaDelivery l) {
    auto t = Filas(ConsultaListaDelivery(l, kPeriodoDeliveryPredeterminado, QString()));
    return t->IsEmpty() ? QStringLiteral("(vacía)") : t->FieldByName(QStringLiteral("Fecha")).AsString();
  };
  const QString inicio = fecha(TListaDelivery::Preparacion);
  // Nineteen characters make a full date and time. This also rules out the shorter placeholder,
  // which would otherwise become the value the later steps compare with.
  ASSERT_EQ(inicio.size(), 19) << inicio.toStdString();
  // Each stage stamps its own time, twenty minutes apart; the start shown stays.
  reloj->Avanzar(20 * 60 * 1000);
  ASSERT_TRUE(EnviarDelivery(QStringLiteral("viaje")).Cambiado());
  EXPECT_EQ(fecha(TListaDelivery::Enviados), inicio);
  reloj->Avanzar(20 * 60 * 1000);
  ASSERT_TRUE(EntregarDelivery(QStringLiteral("viaje")).Cambiado());
  EXPECT_EQ(fecha(TListaDelivery::Entregados), inicio);
  reloj->Avanzar(20 * 60 * 1000);
  // Going back stamps a time too, fEnvio here and fPreparacion in the next step, so neither column
  // can be the source of the date shown.
  ASSERT_TRUE(VolverAEnviadoDelivery(QStringLiteral("viaje")).Cambiado());
  reloj->Avanzar(20 * 60 * 1000);
  ASSERT_TRUE(VolverAPreparacionDelivery(QStringLiteral("viaje")).Cambiado());
  EXPECT_EQ(fecha(TListaDelivery::Preparacion), inicio);
}

TEST_F(DeliveryDatos, CadaComandoMueveSuEstadoYSusColumnas) {
  reloj->Avanzar(3600 * 1000);
  // Read once and compared for equality with each stamp, which works because the clock stands
  // still until a test advances it.
  const QString ahora = FechaAISOUTC(AhoraFH());
  const struct {
    const char* nombre;
    int tipo, desde, hacia;
    const char* columna;  // the time column stamped now, or ""
    TCambioDelivery (*comando)(const QString&);
  } casos[] = {{"aceptar", 2, 0, 1, "", &AceptarDelivery},
               {"rechazar", 2, 0, 5, "fAnulacion", &RechazarDelivery},
               {"enviar", 3, 1, 2, "fEnvio", &EnviarDelivery},
               {"cancelar", 2, 4, 5, "fAnulacion", &CancelarDelivery},
               {"volver a preparación", 3, 2, 1, "fPreparacion", &VolverAPreparacionDelivery},
               {"entregar", 3, 2, 3, "fEntrega", &EntregarDelivery},
               {"volver a enviado", 3, 3, 2, "fEnvio", &VolverAEnviadoDelivery},
               {"finalizar", 3, 3, 10, "", &FinalizarDelivery}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecutar(QStringLiteral("DELETE FROM Pedidos"));
    // Origin 2 makes this an online order, as accepting requires. Unlike origin 3, it can be
    // accepted with no marketplace callback installed.
    const QString id = Delivery(QStringLiteral("p"), c.tipo, c.desde, 2);
    // Fills UpdatedOn, so the empty value expected afterwards must come from the command itself.
    Ejecutar(QStringLiteral("UPDATE Pedidos SET UpdatedOn = '2026-01-01T00:00:00.000Z'"));
    const TCambioDelivery r = c.comando(id);
    ASSERT_TRUE(r.Cambiado()) << r.Error.toStdString();
    EXPECT_EQ(r.Estado, c.desde);
    EXPECT_EQ(Columna(id, QStringLiteral("iEstado")), QString::number(c.hacia));
    if (*c.columna) {
      EXPECT_EQ(Columna(id, QString::fromLatin1(c.columna)), ahora);
    }
    // Reject and cancel both end in state 5 and stamp fAnulacion, but bAnulado becomes T for
    // cancel alone.
    EXPECT_EQ(Columna(id, QStringLiteral("bAnulado")), QLatin1String(c.comando == &CancelarDelivery ? "T" : "F"));
    EXPECT_EQ(Columna(id, QStringLiteral("UpdatedOn")), QString()) << "waits for upload";
    // The same command again finds the order in its new state and changes nothing.
    if (c.hacia != c.desde) {
      EXPECT_EQ(c.comando(id).Resultado, TResultadoDelivery::EstadoNoValido);
    }
  }
}

TEST_F(DeliveryDatos, LosComandosRechazanLosEstadosAjenos) {
  Delivery(QStringLiteral("mostrador"), 2, 1, 0);
  EXPECT_EQ(AceptarDelivery(QStringLiteral("mostrador")).Resultado, TResultadoDelivery::EstadoNoValido);
  // States 4 and 6 are listed under preparation but cannot be sent. The kind is 3, already
  // charged, so the refusal comes from the state and not from a missing invoice.
  for (int estado : {4, 6}) {
    const QString id = Delivery(QStringLiteral("cocina%1").arg(estado), 3, estado);
    EXPECT_EQ(EnviarDelivery(id).Resultado, TResultadoDelivery::EstadoNoValido) << estado;
    EXPECT_EQ(Columna(id, QStringLiteral("iEstado")), QString::number(estado));
  }
  const QString sinFacturar = Delivery(QStringLiteral("sin-facturar"), 2, 1);
  EXPECT_EQ(EnviarDelivery(sinFacturar).Resultado, TResultadoDelivery::SinFacturar);
  EXPECT_EQ(Columna(sinFacturar, QStringLiteral("iEstado")), QStringLiteral("1"));
  // A web order waiting for approval cannot be cancelled; a delivered kind-2 order leaves the lists.
  const QString web = Delivery(QStringLiteral("web"), 2, 0, 2);
  EXPECT_EQ(CancelarDelivery(web).Resultado, TResultadoDelivery::EstadoNoValido);
  EXPECT_EQ(AceptarDelivery(QStringLiteral("no-existe")).Resultado, TResultadoDelivery::NoEncontrado);
  const QString enviado = Delivery(QStringLiteral("enviado2"), 2, 2);
  // The order moves to state 3, but the delivered list takes kind 3 and this one is kind 2, so it
  // vanishes from the board.
  ASSERT_TRUE(EntregarDelivery(enviado).Cambiado());
  for (TListaDelivery l : {TListaDelivery::Preparacion, TListaDelivery::Enviados, TListaDelivery::Entregados})
    EXPECT_FALSE(Ids(l).contains(enviado));
}

TEST_F(DeliveryDatos, UnFalloAlGuardarNoCambiaNada) {
  const QString id = Delivery(QStringLiteral("web"), 2, 0, 2);
  // Armed after the order is written, so the failure hits the write made by AceptarDelivery and
  // not the fixture's insert.
  PruebasSQL::ArmarFalloEscritura(1);
  const TCambioDelivery r = AceptarDelivery(id);
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_EQ(r.Resultado, TResultadoDelivery::ErrorGuardando);
  EXPECT_TRUE(r.Error.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << r.Error.toStdString();
  EXPECT_EQ(Columna(id, QStringLiteral("iEstado")), QStringLiteral("0"));
}

TEST_F(DeliveryDatos, ElCambioTomaLaFilaFrescaYUnPedidoNuevo) {
  const QString id = Delivery(QStringLiteral("web"), 2, 0, 2);
  auto lista = Lista(TListaDelivery::Preparacion);  // what the board showed
  // Changes the row after the list was read. If the command saved the values from the list, the
  // new remark and total would be lost.
  Ejecutar(QStringLiteral("UPDATE Pedidos SET sObservacion = 'tocar timbre', rTotBruto = 2000 WHERE id = 'web'"));
  ASSERT_TRUE(AceptarDelivery(id).Cambiado());
  EXPECT_EQ(Columna(id, QStringLiteral("sObservacion")), QStringLiteral("tocar timbre"));
  EXPECT_EQ(Columna(id, QStringLiteral("rTotBruto")).toDouble(), 2000.0);
  // An order written after the board was shown is handled as well.
  const QString nuevo = Delivery(QStringLiteral("nuevo"), 2, 0, 2);
  EXPECT_TRUE(AceptarDelivery(nuevo).Cambiado());
}

TEST_F(DeliveryDatos, LaMotoDeUnPedidoCobradoPasaASuVenta) {
  const QString moto = Repartidor(QStringLiteral("2"), QStringLiteral("Gómez"), QStringLiteral("Luis"));
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, UpdatedOn) VALUES ('venta-1', %1, '2026-01-01T00:00:00.000Z')")
               .arg(QuotedStr(idEmpresa)));
  TDeliveryPrueba p = ConId(QStringLiteral("cobrado"));
  p.Tipo = 3;
  p.IdVenta = QStringLiteral("venta-1");
  Delivery(p);
  QString idMoto, obs;
  ASSERT_TRUE(LeerObservacionYMoto(QStringLiteral("cobrado"), idMoto, obs));
  EXPECT_TRUE(idMoto.isEmpty());
  // The order and its sale are updated by separate calls: this one saves the order and hands back
  // the sale's id, which the caller passes to CambiarMotoEnVenta.
  const TCambioDelivery r = CambiarObservacionYMotoDelivery(QStringLiteral("cobrado"), moto, QStringLiteral("sin cambio"));
  ASSERT_TRUE(r.Cambiado()) << r.Error.toStdString();
  EXPECT_EQ(r.idVenta, QStringLiteral("venta-1"));
  QString error;
  ASSERT_TRUE(CambiarMotoEnVenta(r.idVenta, moto, error)) << error.toStdString();
  EXPECT_EQ(Columna(QStringLiteral("cobrado"), QStringLiteral("idDelivery")), moto);
  EXPECT_EQ(Columna(QStringLiteral("cobrado"), QStringLiteral("sObservacion")), QStringLiteral("sin cambio"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT idDelivery FROM Ventas WHERE id = 'venta-1'")), moto);
  EXPECT_EQ(Valor(QStringLiteral("SELECT UpdatedOn IS NULL FROM Ventas WHERE id = 'venta-1'")), QStringLiteral("1"));
  // A quote in the ids cannot reach another row.
  EXPECT_TRUE(CambiarMotoEnVenta(QStringLiteral("x' OR '1'='1"), QStringLiteral("otra"), error));
  // The call above reports success although no sale has that id, so the unchanged courier is what
  // proves that the row was not touched.
  EXPECT_EQ(Valor(QStringLiteral("SELECT idDelivery FROM Ventas WHERE id = 'venta-1'")), moto);
}

TEST_F(DeliveryDatos, LaPlataformaDecidePrimeroEnUnPedidoDelMarketplace) {
  const QString id = Delivery(QStringLiteral("pya"), 2, 0, 3);
  EXPECT_EQ(AceptarDelivery(id).Resultado, TResultadoDelivery::RechazadoPlataforma);  // none connected
  QStringList llamadas;
  bool acepta = false;
  // Besides the id and the requested state, the callback notes the state stored at that moment; a
  // 0 there proves that the platform is asked before the order changes. The answer is captured by
  // reference, so the test can switch it later.
  InstalarCambiarEstadoMarketplace([&](const QString& Id, const QString& Estado) {
    llamadas << Id + QLatin1Char(' ') + Estado + QLatin1Char(' ') + Columna(Id, QStringLiteral("iEstado"));
    return acepta;
  });
  EXPECT_EQ(RechazarDelivery(id).Resultado, TResultadoDelivery::RechazadoPlataforma);
  EXPECT_EQ(Columna(id, QStringLiteral("iEstado")), QStringLiteral("0"));
  acepta = true;
  EXPECT_TRUE(AceptarDelivery(id).Cambiado());
  // Asked while the order still waited.
  EXPECT_EQ(llamadas, (QStringList{QStringLiteral("pya REJECT 0"), QStringLiteral("pya CONFIRMED 0")}));
  EXPECT_EQ(Columna(id, QStringLiteral("iEstado")), QStringLiteral("1"));
}

}  // namespace
