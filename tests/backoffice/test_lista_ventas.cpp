// The sales list: which sales its statement brings for each filter and right, what a listed row
// carries, the commands the row allows, and the columns the exports write.
#include "tests/backoffice/ventas_tab_prueba.h"

#include "data/globales_estructuras.h"
#include "data/utabla.h"

namespace {

// Adds nothing to the shared sales fixture, whose helpers do the work: Registrar stores a sale and
// returns its id, Filtro gives the starting filter, Ids runs the list and returns the ids in
// listed order, and Listada loads the list for one sale and reads its row. The subclass only
// groups these tests under their own name.
class ListaVentas : public EntornoVentasTab {};

TEST_F(ListaVentas, SinPermisoLasUltimasDeEstePVSinBorradasAunqueLosFiltrosExcluyanTodo) {
  // Twelve sales of this point of sale a day apart, the newest loaded last; a deleted one and two
  // of another point of sale newer than all of them.
  QStringList ultimas;
  // The dates run from 30 to 19 days ago. Each id is prepended, so ultimas ends up newest first,
  // the order in which Ids must return them; the comparisons below check the order as well as the
  // content.
  for (int i = 0; i < 12; ++i) {
    TRegistro r;
    r.Numero = i + 1;
    r.Fecha = AhoraFH().SumarDias(i - 30);
    ultimas.prepend(Registrar(r));
  }
  TRegistro borrada;
  borrada.Borrada = true;
  Registrar(borrada);
  TRegistro otroPV;
  otroPV.PV = 4;
  Registrar(otroPV);
  Registrar(otroPV);

  TFiltroVentas f = Filtro();
  f.VerVentas = false;
  // Estado, Condicion and TextoBuscar are set so that each would leave these sales out. Getting
  // sales back therefore shows that, without the right, these filters are ignored.
  f.Estado = 0;  // "Anuladas": none is
  f.Condicion = 1;
  f.TextoBuscar = QStringLiteral("NADIE");
  // The limit is held between 1 and 10: a setting of 0 still lists one sale, 25 lists ten, and 3
  // is taken as it is.
  for (const auto& [ajuste, cantidad] : {std::pair{0, 1}, std::pair{10, 10}, std::pair{25, 10}, std::pair{3, 3}}) {
    SCOPED_TRACE(ajuste);
    f.LimiteSinPermiso = ajuste;
    EXPECT_EQ(Ids(f), ultimas.mid(0, cantidad));
  }
  // Without "Solo este PV" the other point of sale's come first, the deleted one never.
  f.SoloEstePV = false;
  f.LimiteSinPermiso = 10;
  const QStringList todas = Ids(f);
  ASSERT_EQ(todas.size(), 10);
  // The two sales of the other point of sale are the newest and take the first two of the ten
  // places, which leaves room for the eight newest of this one.
  EXPECT_EQ(todas.mid(2), ultimas.mid(0, 8));
  // The same filters with the right list nothing.
  f.VerVentas = true;
  EXPECT_TRUE(Ids(f).isEmpty());
}

TEST_F(ListaVentas, UnIdListaEsaVentaConOSinPermisoYNuncaUnaBorrada) {
  TRegistro vieja;
  // This sale is 400 days old and belongs to another point of sale, while Filtro() starts with
  // this point of sale only. The id alone has to bring it, and the plain sale registered next must
  // not come along with it.
  vieja.Fecha = AhoraFH().SumarDias(-400);
  vieja.PV = 4;
  const QString id = Registrar(vieja);
  Registrar(TRegistro());
  TRegistro borrada;
  borrada.Borrada = true;
  const QString idBorrada = Registrar(borrada);
  for (const bool permiso : {true, false}) {
    SCOPED_TRACE(permiso);
    TFiltroVentas f = Filtro();
    f.VerVentas = permiso;
    f.IdVenta = id;
    EXPECT_EQ(Ids(f), QStringList{id});
    // Asking for a deleted sale by its exact id still gives nothing, with or without the right.
    f.IdVenta = idBorrada;
    EXPECT_TRUE(Ids(f).isEmpty());
    // An id is a value, not statement text.
    f.IdVenta = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(Ids(f).isEmpty());
  }
}

TEST_F(ListaVentas, HastaIgualADesdeCubreElDiaLocalEntero) {
  // A fixed date, with the times given to the second, puts a sale on each side of both midnights:
  // 00:00:00 and 23:59:59 of the 10th belong to the day, 23:59:59 of the 9th and 00:00:00 of the
  // 11th do not. An upper bound taken as the start of Hasta would lose the 23:59:59 sale.
  const QDate dia(2026, 3, 10);
  auto en = [&](const QDate& d, int h, int m, int s) {
    TRegistro r;
    r.Fecha = TFechaHora::Desde(d, QTime(h, m, s));
    return Registrar(r);
  };
  const QString primera = en(dia, 0, 0, 0);
  const QString ultima = en(dia, 23, 59, 59);
  en(dia.addDays(-1), 23, 59, 59);
  en(dia.addDays(1), 0, 0, 0);
  TFiltroVentas f = Filtro();
  f.Desde = f.Hasta = dia;
  const QStringList ids = Ids(f);
  EXPECT_EQ(ids.size(), 2);
  EXPECT_TRUE(ids.contains(primera));
  EXPECT_TRUE(ids.contains(ultima));
}

TEST_F(ListaVentas, EstadoCondicionPuntoDeVentaYBusqueda) {
  // One record is changed and registered again for each sale, so whatever is not set back carries
  // over to the next. That is why the balance, the condition, the cancellation mark, the customer
  // and the point of sale are restored between sales; a new sale added here must do the same.
  TRegistro r;
  r.Numero = 11;
  const QString contado = Registrar(r);
  r.Numero = 12;
  r.Cond = QStringLiteral("CRE");
  r.Saldo = 40;
  const QString credito = Registrar(r);
  r.Numero = 13;
  r.Cond = QStringLiteral("CDO");
  r.Saldo.reset();
  // A cancelled sale that keeps the CDO condition, so it is expected under "anuladas" and also
  // under "contado": the two filters are independent.
  r.Anulado = QStringLiteral("T");
  const QString anulada = Registrar(r);
  r.Numero = 14;
  r.Anulado = QStringLiteral("F");
  r.Cliente = kClienteObrien;
  const QString obrien = Registrar(r);
  r.Numero = 15;
  r.Cliente.clear();
  r.PV = 4;
  const QString otroPV = Registrar(r);
  // Written by an older version: no cancellation mark, no condition.
  r.Numero = 17;
  r.PV = kPuntoVenta;
  // With both values missing, the sale is expected among the ones not cancelled and among the
  // credit ones. A plain comparison with NULL would drop it from both filters.
  r.Anulado.reset();
  r.Cond.clear();
  const QString sinMarcas = Registrar(r);
  r.Anulado = QStringLiteral("F");
  r.Cond = QStringLiteral("CDO");
  // Registered at point of sale 2 but listed as 7, its CAEA one. It is therefore absent from this
  // point of sale's list and is found by searching "0007-" or "7".
  r.PV = 2;
  r.PVCAEA = 7;
  r.Numero = 16;
  const QString caea = Registrar(r);

  // Takes the list by value and returns it sorted. This table checks which sales come, not their
  // order, so both sides are sorted before comparing.
  auto ordenadas = [](QStringList l) {
    l.sort();
    return l;
  };
  const struct {
    const char* caso;
    std::function<void(TFiltroVentas&)> ajuste;
    QStringList esperadas;
  } casos[] = {
      {"todas de este PV", [](TFiltroVentas&) {}, {contado, credito, anulada, obrien, sinMarcas}},
      {"anuladas", [](TFiltroVentas& f) { f.Estado = 0; }, {anulada}},
      {"no anuladas", [](TFiltroVentas& f) { f.Estado = 1; }, {contado, credito, obrien, sinMarcas}},
      {"contado", [](TFiltroVentas& f) { f.Condicion = 0; }, {contado, anulada, obrien}},
      {"crédito", [](TFiltroVentas& f) { f.Condicion = 1; }, {credito, sinMarcas}},
      {"todos los PV", [](TFiltroVentas& f) { f.SoloEstePV = false; },
       {contado, credito, anulada, obrien, otroPV, caea, sinMarcas}},
      // Before any title click the search goes on the customer's name; the quote is a quote.
      {"O'Brien", [](TFiltroVentas& f) { f.TextoBuscar = QStringLiteral("o'bri"); }, {obrien}},
      {"O'Brien en Cliente",
       [](TFiltroVentas& f) {
         f.CampoBuscar = QStringLiteral("sRazonSocial");
         f.TextoBuscar = QStringLiteral("'BRIEN");
       },
       {obrien}},
      // The searched value is the listed one: the CAEA point of sale in the document number.
      {"comprobante CAEA",
       [](TFiltroVentas& f) {
         f.SoloEstePV = false;
         f.CampoBuscar = QStringLiteral("Comprobante");
         f.TextoBuscar = QStringLiteral("0007-");
       },
       {caea}},
      {"PV listado",
       [](TFiltroVentas& f) {
         f.SoloEstePV = false;
         f.CampoBuscar = QStringLiteral("idPV");
         f.TextoBuscar = QStringLiteral("7");
       },
       {caea}},
      {"fecha como se muestra",
       [](TFiltroVentas& f) {
         f.CampoBuscar = QStringLiteral("fCarga");
         f.TextoBuscar = AhoraFH().Fecha().toString(QStringLiteral("dd/MM/yyyy"));
       },
       {contado, credito, anulada, obrien, sinMarcas}},
      // A column name that is no column of the list does not reach the statement.
      {"columna ajena",
       [](TFiltroVentas& f) {
         // The unknown name falls back to the search on the customer's name, which is why "BRIEN"
         // still finds the one sale instead of giving an error or the whole list.
         f.CampoBuscar = QStringLiteral("1=1 OR C.sRazonSocial");
         f.TextoBuscar = QStringLiteral("BRIEN");
       },
       {obrien}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case starts from a new filter, so an adjustment does not leak into the next one.
    TFiltroVentas f = Filtro();
    c.ajuste(f);
    EXPECT_EQ(ordenadas(Ids(f)), ordenadas(c.esperadas));
  }
}

TEST_F(ListaVentas, LaFilaListadaTraeElPVCAEALasNotasDeCreditoNegativasYElSaldoNulo) {
  TRegistro r;
  r.PV = 2;
  r.PVCAEA = 7;
  r.Numero = 1234;
  r.CAE = QStringLiteral("71234567890123");
  const QString caea = Registrar(r);
  TRegistro nc;
  nc.Tipo = QStringLiteral("NCB");
  nc.Bruto = 50;
  nc.Cond = QStringLiteral("CRE");
  nc.Cliente = kClienteObrien;
  const QString notaCredito = Registrar(nc);

  TMemTable t;
  // Listada refills t on each call, so the checks that read t for this sale must come before the
  // credit note is listed into the same table.
  const TFilaVenta f = Listada(caea, t);
  EXPECT_EQ(f.Id, caea);
  EXPECT_EQ(f.idPV, 7);
  // The number is built from the listed point of sale, 7 and not 2, padded to four digits, and the
  // document number padded to eight: 7 and 1234 give 0007-00001234.
  EXPECT_EQ(t.FieldByName(QStringLiteral("Comprobante")).AsString(), QStringLiteral("0007-00001234"));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("LeyendaCAE")).AsString().startsWith(QLatin1String("CAEA:")));
  EXPECT_TRUE(f.ConCamposCAEA);
  EXPECT_EQ(f.idPVCAEA, 7);
  EXPECT_FALSE(f.CAEAInformado);
  EXPECT_EQ(f.rTotBruto, Currency(100));
  // A missing balance stays missing instead of becoming 0. The commands depend on the difference:
  // on a credit sale, no balance counts as unpaid and 0 as paid.
  EXPECT_FALSE(f.rTotSaldo.has_value());
  EXPECT_EQ(f.iAplicStock, -1);
  EXPECT_EQ(f.CAE, QStringLiteral("71234567890123"));

  const TFilaVenta n = Listada(notaCredito, t);
  EXPECT_EQ(n.idTipoDoc, QStringLiteral("NCB"));
  // Stored as 50 and listed as -50. The stock sign turns round too: 1 here against -1 for the sale
  // above.
  EXPECT_EQ(n.rTotBruto, Currency(-50));
  EXPECT_LT(t.FieldByName(QStringLiteral("rTotNeto")).AsFloat(), 0);
  EXPECT_EQ(n.iAplicStock, 1);
  EXPECT_EQ(n.sRazonSocial, QStringLiteral("O'BRIEN SEAN"));
  EXPECT_EQ(n.sEmail, QStringLiteral("obrien@correo.com.ar"));
  EXPECT_EQ(n.idCliente, kClienteObrien);
  EXPECT_EQ(t.FieldByName(QStringLiteral("Comprobante")).AsString(), QStringLiteral("0003-00000001"));

  // A closed or empty list gives the default row.
  TMemTable vacia;
  EXPECT_TRUE(FilaVentaActual(vacia).Id.isEmpty());
  TFiltroVentas ninguna = Filtro();
  ninguna.IdVenta = QStringLiteral("no-existe");
  Listar(ninguna, vacia);
  EXPECT_TRUE(FilaVentaActual(vacia).Id.isEmpty());
}

TEST_F(ListaVentas, SinLasColumnasCAEALaListaSigueYLaFilaNoOfreceInformar) {
  TRegistro r;
  r.Numero = 5;
  const QString id = Registrar(r);
  // The sale is registered while the columns still exist. They are then dropped directly in the
  // database, so the remembered column lists have to be forgotten before the list is asked for
  // again.
  Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN idpvcaea"));
  Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN fcaeainformado"));
  OlvidarListasColumnas();
  TFiltroVentas f = Filtro();
  f.SoloEstePV = false;
  f.CampoBuscar = QStringLiteral("Comprobante");
  // Searching by document number goes through the expression that otherwise uses the CAEA point of
  // sale; without the column it must fall back to the sale's own, giving 0003 and then 00000005.
  f.TextoBuscar = QStringLiteral("0003-00000005");
  EXPECT_EQ(Ids(f), QStringList{id});
  TMemTable t;
  const TFilaVenta fila = Listada(id, t);
  EXPECT_EQ(t.IndiceCampo(QStringLiteral("idPVCAEA")), -1);
  EXPECT_EQ(fila.idPV, 3);
  EXPECT_FALSE(fila.ConCamposCAEA);
  EXPECT_FALSE(ComandosFilaVenta(fila, UsuarioLogin, 1).InformarCAEA);
}

// The row's state as the list gives it.
TFilaVenta Fila(const char* Tipo, const char* Anulado = "F", const char* Cond = "CDO", const char* CAE = "",
                std::optional<Currency> Saldo = std::nullopt) {
  // The defaults describe a cash sale, not cancelled, with no CAE and no balance. The CAEA fields
  // are left as the type sets them, so a case that needs them fills them in afterwards.
  TFilaVenta f;
  f.Id = QStringLiteral("v");
  f.idTipoDoc = QLatin1String(Tipo);
  f.bAnulado = QLatin1String(Anulado);
  f.sCondVenta = QLatin1String(Cond);
  f.CAE = QLatin1String(CAE);
  f.rTotBruto = Currency(100);
  f.rTotSaldo = Saldo;
  return f;
}

TEST_F(ListaVentas, ComandosDeLaFilaPorSuEstadoElOperadorYElTipoDePuntoDeVenta) {
  const QString cajero = QStringLiteral("cajero@prueba");
  const QString admin = QStringLiteral("admin@prueba");
  // The three CAEA rows differ by one step each: pending offers to inform, informed no longer
  // does, and columns present without a CAEA leave reprinting as the one extra command.
  TFilaVenta caeaPendiente = Fila("FCB", "F", "CDO", "1234");
  caeaPendiente.ConCamposCAEA = true;
  caeaPendiente.idPVCAEA = 7;
  TFilaVenta caeaInformada = caeaPendiente;
  caeaInformada.CAEAInformado = true;
  TFilaVenta conCamposSinCAEA = Fila("FCB");
  conCamposSinCAEA.ConCamposCAEA = true;
  const struct {
    const char* caso;
    TFilaVenta fila;
    QString login;
    int tipoPV;
    // anular, convertir, reimprimir, correo, caea, comandera, pagar, nc
    bool a, c, r, m, i, h, p, n;
  } casos[] = {
      {"FCB en PV común", Fila("FCB"), cajero, 1, true, false, false, false, false, false, false, true},
      {"anulada", Fila("FCB", "T"), cajero, 1, false, false, false, false, false, false, false, false},
      {"anulada en minúsculas", Fila("FCB", "t"), cajero, 1, false, false, false, false, false, false, false, false},
      {"FCB fiscal", Fila("FCB"), cajero, 2, false, false, false, false, false, false, false, true},
      {"FCB electrónica", Fila("FCB", "F", "CDO", "71234"), cajero, 3, false, false, true, true, false, true, false, true},
      {"FCB fiscal admin", Fila("FCB"), admin, 2, true, false, false, false, false, false, false, true},
      {"FCB electrónica admin", Fila("FCB"), admin, 3, true, false, false, false, false, true, false, true},
      // The prefix is read as written.
      {"ADMIN@ no es admin", Fila("NCB"), QStringLiteral("ADMIN@prueba"), 3, false, false, false, false, false, true, false, false},
      {"PSP sin CAE en electrónica", Fila("PSP"), cajero, 3, true, true, true, false, false, true, false, true},
      {"NCP", Fila("NCP"), cajero, 2, true, true, true, false, false, false, false, false},
      {"CAE", Fila("FCA", "F", "CDO", "7123"), cajero, 1, true, false, true, true, false, false, false, true},
      {"CAEA sin informar", caeaPendiente, cajero, 1, true, false, true, true, true, false, false, true},
      {"CAEA informada", caeaInformada, cajero, 1, true, false, true, true, false, false, false, true},
      // With the CAEA columns every row can be reprinted.
      {"columnas CAEA sin CAEA", conCamposSinCAEA, cajero, 1, true, false, true, false, false, false, false, true},
      {"crédito impago", Fila("FCB", "F", "CRE"), cajero, 1, true, false, false, false, false, false, true, true},
      {"crédito con saldo", Fila("FCB", "F", "cre", "", Currency(40)), cajero, 1, true, false, false, false, false, false, true, true},
      {"crédito pagado", Fila("FCB", "F", "CRE", "", Currency(0)), cajero, 1, true, false, false, false, false, false, false, true},
      {"contado en minúsculas", Fila("FCB", "F", "cdo"), cajero, 1, true, false, false, false, false, false, false, true},
      // Only an explicit 'F' allows a return.
      {"anulado nulo", Fila("FCB", ""), cajero, 1, true, false, false, false, false, false, false, false},
      {"NCB no es factura", Fila("NCB"), cajero, 1, true, false, false, false, false, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The point of sale types are 1 common, 2 fiscal and 3 electronic, as the case names say. At 2
    // and 3 the cashier cannot cancel an FCB but the admin@ login can, while PSP and NCP stay
    // cancellable by the cashier.
    const TComandosFilaVenta k = ComandosFilaVenta(c.fila, c.login, c.tipoPV);
    EXPECT_EQ(k.Anular, c.a);
    EXPECT_EQ(k.ConvertirPSP, c.c);
    EXPECT_EQ(k.Reimprimir, c.r);
    EXPECT_EQ(k.EnviarPorCorreo, c.m);
    EXPECT_EQ(k.InformarCAEA, c.i);
    EXPECT_EQ(k.ReimprimirComandera, c.h);
    EXPECT_EQ(k.PagarACredito, c.p);
    EXPECT_EQ(k.GenerarNC, c.n);
    // Both credit note commands are checked against the same expected value, so they must be
    // allowed together. Exporting has no column in the table because it is expected for every row,
    // cancelled ones included.
    EXPECT_EQ(k.GenerarNCVenta, c.n);
    EXPECT_TRUE(k.Exportar);
  }
}

TEST_F(ListaVentas, LasExportacionesNombranColumnasDeLaListaYDelDetalle) {
  // The payment has to be in place before Cobrar closes the sale. Two units of product 1003 come
  // to 20, which is the total and the quantity checked at the end.
  AgregarPago(MedioPago::Efectivo, 20).TotalBilletes = 20;
  const QString id = Cobrar({{"1003", 2}});
  TMemTable lista, items;
  Listada(id, lista);
  ASSERT_FALSE(lista.IsEmpty());
  QString error;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(id), items, &error)) << error.toStdString();
  ASSERT_FALSE(items.IsEmpty());
  const QStringList ventas = {"fCarga", "idTipoDoc", "idPV", "idNumDoc", "rTotBruto", "rTotSaldo", "rTotNeto",
                              "rTotPromDesc", "rTotImpuestos", "sRazonSocial", "sCondicionIVA", "sNotaDeCredito"};
  // The lists are compared whole, so a change in the order of the exported columns fails here just
  // as a missing name does.
  EXPECT_EQ(CamposExportarVentas(), ventas);
  EXPECT_EQ(CamposExportarVentasItems(), (QStringList{"sCodProducto", "sProducto", "rCantidad", "rPrecioU", "rTotal"}));
  // IndiceCampo gives a negative index for a name the table does not have, so this catches an
  // exported column that the statement no longer brings.
  for (const QString& c : CamposExportarVentas()) EXPECT_GE(lista.IndiceCampo(c), 0) << c.toStdString();
  for (const QString& c : CamposExportarVentasItems()) EXPECT_GE(items.IndiceCampo(c), 0) << c.toStdString();
  // The amounts arrive as numbers, so the sheet gets numbers.
  for (const char* c : {"rTotBruto", "rTotNeto", "rTotImpuestos"}) {
    bool ok = false;
    // The conversion goes through the text of the value, so an amount formatted for display, with
    // a currency symbol or a decimal comma, would leave ok false.
    lista.FieldByName(QLatin1String(c)).AsVariant().toString().toDouble(&ok);
    EXPECT_TRUE(ok) << c;
  }
  EXPECT_DOUBLE_EQ(lista.FieldByName(QStringLiteral("rTotBruto")).AsFloat(), 20);
  EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("rCantidad")).AsFloat(), 2);
  // A sale without a credit note carries this word in the column, not an empty value.
  EXPECT_EQ(lista.FieldByName(QStringLiteral("sNotaDeCredito")).AsString(), QStringLiteral("Ninguna"));
}

}  // namespace
