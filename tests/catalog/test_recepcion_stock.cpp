// The stock reception's rules without its windows: which purchases await reception and how they
// read, the document checks and code, and the save: all or nothing, the stock moved by what
// arrived and agreeing with the next recalculation.
#include "tests/catalog/test_recepcion_stock_entorno.h"

#include "platform/json.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/unube.h"
#include "sync/usubida.h"

#include <functional>

namespace {

// Takes purchases through a reception as the windows would: register one, load it into tables and
// items, lower Cantidad, and save it with a document. The results are then read back from the
// database, the in-memory stock and the cloud. Stock is compared with its value before the save,
// and a new recalculation has to reach the same figure. Where nothing may change, Huella is
// compared before and after. Errors raised while saving start with kError; the document checks
// return their message alone.
const QString kError = QString::fromUtf8(kErrorGuardarRecepcion) + "\r\n";

class RecepcionStock : public EntornoRecepcion {
protected:
  QStringList Listados(const QDate& Desde, const QDate& Hasta, const QString& Buscar = {}) {
    TMemTable consulta;
    QList<TOrdenDeCompra> ordenes;
    QString error;
    EXPECT_TRUE(CargarOrdenesDeCompra(Desde, Hasta, Buscar, consulta, ordenes, error)) << error.toStdString();
    QStringList ids;
    for (const TOrdenDeCompra& o : ordenes) ids << o.id;
    return ids;
  }
  // The purchase as the items window loads it.
  struct TCargada {
    // Held together because GuardarRecepcion takes the rows as they were loaded (compra and
    // lineas) next to the items the user edited; vista is filled by the load but not handed to the
    // save.
    TMemTable compra, vista, lineas;
    QList<TOrdenDeCompraItem> items;
  };
  void Cargar(const QString& IdCompra, TCargada& C) {
    QString error;
    ASSERT_TRUE(CargarItemsDeCompra(IdCompra, C.compra, C.vista, C.lineas, C.items, error)) << error.toStdString();
  }
  // Point of sale and number carry leading zeros as typed; the save stores them as 3 and 1234. The
  // letter B turns a CCA purchase into CCB.
  static TDocumentoRecibido Documento() { return {"B", "0003", "00001234", QDate(2026, 3, 9)}; }
};

TEST_F(RecepcionStock, ListaLasComprasPorRecibirEntreLasFechasLocalesYBuscadas) {
  // Twenty days back, away from the demo's purchase of today, because the cases below compare
  // exact list sizes and count only what this test registers.
  const QDate dia = HoyFH().Fecha().addDays(-20);
  auto en = [&](int Dias, int Hora, int Minuto, int Segundo) {
    return TFechaHora::Desde(dia.addDays(Dias), QTime(Hora, Minuto, Segundo));
  };
  auto con = [](std::function<void(TCompraRecepcion&)> Ajuste) {
    TCompraRecepcion c;
    Ajuste(c);
    return c;
  };
  // The first second of the first day and, next, the last second of the last day: both ends of the
  // range belong to it. The purchases at day -1 23:59:59 and day 3 00:00:00 miss it by one second.
  const QString primera = Registrar(con([&](TCompraRecepcion& c) { c.Fecha = en(0, 0, 0, 0); }));
  const QString ultima = Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(2, 23, 59, 59);
    c.Numero = 98765;
  }));
  // A reception set to QString() still counts as awaiting, unlike the dated one further down. Its
  // gross of 4321.5 gives the search by amount a single match.
  const QString vaciaRecibida = Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(1, 12, 0, 0);
    c.Recepcion = QString();
    c.Bruto = 4321.5;
  }));
  (void)Registrar(con([&](TCompraRecepcion& c) { c.Fecha = en(-1, 23, 59, 59); }));
  (void)Registrar(con([&](TCompraRecepcion& c) { c.Fecha = en(3, 0, 0, 0); }));
  (void)Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(1, 10, 0, 0);
    c.Recepcion = FechaAISOUTC(HoyFH());
  }));
  (void)Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(1, 10, 0, 0);
    c.Borrada = true;
  }));
  // The last two letters take two bytes each in UTF-8, so the name has 50 characters but 52 bytes;
  // a limit measured in bytes would cut it.
  const QString largo = Proveedor(QString(48, 'X') + "ÑÁ");  // 50 characters
  const QString mas = Proveedor(QString(50, 'Y') + "Z");     // 51
  const QString conLargo = Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(1, 9, 0, 0);
    c.Proveedor = largo;
  }));
  const QString conMas = Registrar(con([&](TCompraRecepcion& c) {
    c.Fecha = en(1, 8, 0, 0);
    c.Proveedor = mas;
  }));

  struct TCaso {
    const char* nombre;
    QString buscar;
    QStringList esperadas;
  };
  const std::vector<TCaso> casos = {
      // Newest first by day; within a day any order.
      {"todas", {}, {ultima, vaciaRecibida, conLargo, conMas, primera}},
      {"proveedor en minúsculas", "distribuidora", {ultima, vaciaRecibida, primera}},
      {"número", "98765", {ultima}},
      {"fecha como se lista", dia.addDays(2).toString("dd/MM/yyyy") + " 23:59", {ultima}},
      {"importe", "4321.5", {vaciaRecibida}},
      {"cuit", "30-7111", {conLargo, conMas}},
      {"comilla", "D'A", {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QStringList ids = Listados(dia, dia.addDays(2), c.buscar);
    ASSERT_EQ(ids.size(), c.esperadas.size()) << ids.join(' ').toStdString();
    if (ids.isEmpty()) continue;
    EXPECT_EQ(ids.first(), c.esperadas.first());
    EXPECT_EQ(ids.last(), c.esperadas.last());
    // The three purchases of the middle day may come in any order, so membership is compared on
    // sorted copies and position only at the two ends, where the full list has one purchase per
    // day.
    QStringList a = ids, b = c.esperadas;
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
  }

  // How a row reads: the document number, the framed texts and the supplier cut past 50.
  TMemTable consulta;
  QList<TOrdenDeCompra> ordenes;
  QString error;
  ASSERT_TRUE(CargarOrdenesDeCompra(dia, dia.addDays(2), {}, consulta, ordenes, error));
  for (const TOrdenDeCompra& o : ordenes) {
    SCOPED_TRACE(o.id.toStdString());
    if (o.id == ultima) {
      EXPECT_EQ(o.Comprobante, "   0005-00098765   ");
      EXPECT_EQ(o.Numero, "   98765   ");
      EXPECT_EQ(o.FechaDocumento, "   " + dia.addDays(2).toString("dd/MM/yyyy") + " 23:59:59   ");
      EXPECT_EQ(o.Proveedor, QString::fromUtf8("   DISTRIBUIDORA DEL SUR S.A.   "));
      EXPECT_EQ(o.TipoDoc, "CCA");
      EXPECT_EQ(o.Importe(), AgregarSimboloMoneda(FormatearImporte(1210)));
    }
    if (o.id == conLargo) {
      EXPECT_EQ(o.Proveedor, "   " + QString(48, 'X') + "ÑÁ   ");
    }
    if (o.id == conMas) {
      EXPECT_EQ(o.Proveedor, "   " + QString(50, 'Y') + "...   ");
    }
  }
}

TEST_F(RecepcionStock, ElDocumentoSeControlaEnOrdenYConservaElCodigo) {
  struct TCaso {
    TDocumentoRecibido documento;
    const char* mensaje;
  };
  // The first missing part decides the message: letter, then point of sale, then number. A blank
  // letter counts as missing. The last case passes with a null date, so these checks do not demand
  // one.
  const std::vector<TCaso> casos = {
      {{"", "", "", {}}, "Por favor, ingrese la letra del documento.\r\n"},
      {{" ", "3", "1", {}}, "Por favor, ingrese la letra del documento.\r\n"},
      {{"B", "", "", {}}, "Por favor, ingrese el PV del documento.\r\n"},
      {{"B", "3", "", {}}, "Por favor, ingrese el número del documento.\r\n"},
      {{"B", "3", "1", {}}, ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.mensaje);
    EXPECT_EQ(ControlarDocumentoRecibido(c.documento), QString::fromUtf8(c.mensaje));
  }

  // The letter replaces the last one of the CC and CN codes, in upper case: CCB with "a" gives
  // CCA. Other codes stay whole, so PDC with B is still PDC, and an empty letter or a digit
  // changes nothing.
  const std::vector<std::tuple<const char*, const char*, const char*>> codigos = {
      {"CCA", "B", "CCB"}, {"CCB", "a", "CCA"}, {"CNA", "C", "CNC"}, {"CCC", "M", "CCM"}, {"PDC", "B", "PDC"},
      {"RMC", "A", "RMC"}, {"PSC", "A", "PSC"}, {"CCA", "", "CCA"},  {"CCA", "1", "CCA"}, {"FCA", "B", "FCA"},
  };
  for (const auto& [codigo, letra, esperado] : codigos) {
    SCOPED_TRACE(std::string(codigo) + " + " + letra);
    EXPECT_EQ(CodigoDocumentoRecibido(codigo, letra), esperado);
  }
}

// 7 of 10 received: the line keeps both quantities, the header the document, and the stock
// moves by the 3 that never came, here, in memory and by the next recalculation alike.
TEST_F(RecepcionStock, SieteDeDiezGuardaAmbasCantidadesYBajaElStockQueNoLlego) {
  const QString cola = IdProducto("11"), lima = IdProducto("12");
  const QString id = Registrar({}, {{"11", 10}, {"12", 4}});
  // Brings the stored stock into line with the purchase just registered, so the value read next is
  // one a recalculation gives; otherwise the closing comparison would mix in older differences.
  ASSERT_NO_FATAL_FAILURE(Recalcular({cola, lima}));
  const double antesCola = StockEnArchivo(cola), antesLima = StockEnArchivo(lima);

  TCargada c;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, c));
  ASSERT_EQ(c.items.size(), 2);
  EXPECT_EQ(c.items[0].Producto, "GASEOSA COLA 2.25 L");
  EXPECT_EQ(c.items[0].CodigoProducto, "11");
  EXPECT_EQ(c.items[0].Maximo, 10);
  c.items[0].Cantidad = 7;
  const TResultadoRecepcion r = GuardarRecepcion(c.compra, c.lineas, c.items, Documento());
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  // The change is received minus ordered, 7 - 10 = -3. The other product arrived complete, so it
  // has no entry rather than one of 0.
  EXPECT_EQ(r.Stock, (QMap<QString, double>{{cola, -3.0}}));

  EXPECT_EQ(StockEnArchivo(cola), antesCola - 3);
  EXPECT_EQ(StockEnMemoria(cola), antesCola - 3);
  EXPECT_EQ(StockEnArchivo(lima), antesLima);
  TMemTable fila;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Compras WHERE id=" + QuotedStr(id), fila));
  fila.First();
  EXPECT_EQ(fila.FieldByName("idTipoDoc").AsString(), "CCB");
  EXPECT_EQ(fila.FieldByName("idPV").AsInteger(), 3);
  EXPECT_EQ(fila.FieldByName("idNumDoc").AsInteger(), 1234);
  EXPECT_EQ(fila.FieldByName("fDocumento").AsString(), FechaAISOUTC(TFechaHora::Desde(QDate(2026, 3, 9))));
  EXPECT_EQ(fila.FieldByName("fRecepcion").AsString(), FechaAISOUTC(HoyFH()));
  // A null UpdatedOn marks a row as waiting for upload, so the save has to clear it on the header
  // and on both lines, the unchanged one included.
  EXPECT_TRUE(fila.FieldByName("UpdatedOn").IsNull());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ComprasItems WHERE updatedon IS NULL AND idcompra=" + QuotedStr(id)).toInt(),
            2);

  // Received, it leaves the list; read again, the line offers 1 to the 10 ordered.
  EXPECT_FALSE(Listados(HoyFH().Fecha().addDays(-1), HoyFH().Fecha()).contains(id));
  // The reload shows why the ordered quantity is kept apart: Cantidad is now 7, yet Maximo is
  // still 10, taken from rCantidadOriginal. Without it a second reading could offer no more than
  // 7.
  TCargada otra;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, otra));
  EXPECT_EQ(otra.items[0].Cantidad, 7);
  EXPECT_EQ(otra.items[0].Maximo, 10);
  EXPECT_EQ(otra.items[1].Cantidad, 4);
  EXPECT_EQ(otra.items[1].Maximo, 4);
  EXPECT_EQ(Valor("SELECT rCantidadOriginal FROM ComprasItems WHERE id=" + QuotedStr(otra.items[0].id)).toDouble(), 10);

  ASSERT_TRUE(RecalcularStock(" WHERE id IN (" + QuotedStr(cola) + "," + QuotedStr(lima) + ")"));
  EXPECT_EQ(StockEnArchivo(cola), antesCola - 3);
  EXPECT_EQ(StockEnArchivo(lima), antesLima);

  // The same reception again (a window left open) moves nothing a second time.
  const TResultadoRecepcion otraVez = GuardarRecepcion(c.compra, c.lineas, c.items, Documento());
  // The rows in c were loaded before the first save, so they come from a purchase still awaiting
  // reception. The save must notice that it has since been received; applying the same change
  // twice would leave the stock 6 lower instead of 3.
  EXPECT_FALSE(otraVez.Hecho);
  EXPECT_EQ(otraVez.Error, kError + QString::fromUtf8("La compra ya fue recibida."));
  EXPECT_EQ(StockEnArchivo(cola), antesCola - 3);
  EXPECT_EQ(StockEnMemoria(cola), antesCola - 3);
}

// Which purchases and lines move stock when less arrives: only what the recalculation counts.
TEST_F(RecepcionStock, ElStockSigueALoQueLaRecalculacionCuenta) {
  struct TCaso {
    const char* nombre;
    TCompraRecepcion compra;
    TLineaRecepcion linea;
    double recibido;
    double cambio;
  };
  auto con = [](std::function<void(TCompraRecepcion&)> Ajuste) {
    TCompraRecepcion c;
    Ajuste(c);
    return c;
  };
  // On a credit note the sign turns: 5 units had lowered the stock by 5, receiving 2 lowers it by
  // 2, so the stock rises by 3. Purchases that do not affect stock, voided ones and lines of depot
  // 2 are saved with the lower quantity but move nothing, because the recalculation does not count
  // them.
  const std::vector<TCaso> casos = {
      {"factura", {}, {"11", 10}, 7, -3},
      {"nota de crédito",
       con([](TCompraRecepcion& c) {
         c.Tipo = "CNA";
         c.Aplic = -1;
       }),
       {"11", 5},
       2,
       3},
      {"sin afectar stock", con([](TCompraRecepcion& c) { c.AfectarStock = "F"; }), {"11", 10}, 7, 0},
      {"anulada", con([](TCompraRecepcion& c) { c.Anulado = "T"; }), {"11", 10}, 7, 0},
      {"otro depósito", {}, {"11", 10, 2}, 7, 0},
      {"sin cambio", {}, {"11", 10}, 10, 0},
  };
  const QString cola = IdProducto("11");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString id = Registrar(c.compra, {c.linea});
    ASSERT_NO_FATAL_FAILURE(Recalcular({cola}));
    const double antes = StockEnArchivo(cola);
    TCargada cargada;
    ASSERT_NO_FATAL_FAILURE(Cargar(id, cargada));
    cargada.items[0].Cantidad = c.recibido;
    const TResultadoRecepcion r = GuardarRecepcion(cargada.compra, cargada.lineas, cargada.items, Documento());
    ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
    EXPECT_EQ(StockEnArchivo(cola), antes + c.cambio);
    EXPECT_EQ(StockEnMemoria(cola), antes + c.cambio);
    EXPECT_EQ(Valor("SELECT rCantidad FROM ComprasItems WHERE idcompra=" + QuotedStr(id)).toDouble(), c.recibido);
    ASSERT_TRUE(RecalcularStock(" WHERE id=" + QuotedStr(cola)));
    EXPECT_EQ(StockEnArchivo(cola), antes + c.cambio);
  }
  // A concept line has no product to move.
  const QString id = Registrar({}, {{"", 3}});
  TCargada cargada;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, cargada));
  EXPECT_EQ(cargada.items[0].Producto, "FLETE");
  cargada.items[0].Cantidad = 1;
  const TResultadoRecepcion r = GuardarRecepcion(cargada.compra, cargada.lineas, cargada.items, Documento());
  EXPECT_TRUE(r.Hecho) << r.Error.toStdString();
  // The quantity fell from 3 to 1 and was saved, but with no product on the line there is nothing
  // to enter in the stock changes.
  EXPECT_TRUE(r.Stock.isEmpty());
}

// Each write of the save failed in turn: header, lines and stock stay as they were, and the
// window's loaded rows serve the next try, which stores it once.
TEST_F(RecepcionStock, UnaEscrituraFallidaNoDejaNadaAMedias) {
  const QString cola = IdProducto("11"), lima = IdProducto("12");
  const QString id = Registrar({}, {{"11", 10}, {"12", 6}});
  const QString antes = Huella(id, {cola, lima});
  const double stockCola = StockEnArchivo(cola), stockLima = StockEnArchivo(lima);
  TCargada c;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, c));
  c.items[0].Cantidad = 7;
  c.items[1].Cantidad = 5;
  TResultadoRecepcion r;
  int n = 1;
  // Each pass fails write n and expects the save undone. With 6 writes, passes 1 to 6 fail and
  // pass 7 never reaches its failing write, so it succeeds and ends the loop. The limit of 20 only
  // stops a save that keeps failing, which the ASSERT after the loop then reports.
  for (; n < 20; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    r = GuardarRecepcion(c.compra, c.lineas, c.items, Documento());
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Hecho) {
      // A success must have made fewer than n writes; had the nth been reached, its failure would
      // have been swallowed and the save reported as done.
      EXPECT_LT(escrituras, n);
      break;
    }
    EXPECT_TRUE(r.Error.startsWith(kError)) << r.Error.toStdString();
    EXPECT_TRUE(r.Error.contains(PruebasSQL::kFalloEscrituraProvocado)) << r.Error.toStdString();
    EXPECT_EQ(Huella(id, {cola, lima}), antes);
  }
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  EXPECT_GE(n, 7);  // the guard, the header, two lines and two stock changes failed in turn
  EXPECT_EQ(StockEnArchivo(cola), stockCola - 3);
  EXPECT_EQ(StockEnMemoria(cola), stockCola - 3);
  EXPECT_EQ(StockEnArchivo(lima), stockLima - 1);
  EXPECT_EQ(StockEnMemoria(lima), stockLima - 1);
}

// The demo's cash invoice received as an A: header and lines wait for upload and reach the cloud
// as the reception left them.
TEST_F(RecepcionStock, LaRecepcionLlegaALaNubeConLaSincronizacion) {
  const QString id = Valor("SELECT id FROM Compras WHERE idtipodoc='CCB' AND idpv=5 AND idnumdoc=120").toString();
  ASSERT_FALSE(id.isEmpty());
  ASSERT_TRUE(Listados(HoyFH().Fecha(), HoyFH().Fecha()).contains(id));
  TCargada c;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, c));
  ASSERT_EQ(c.items.size(), 2);
  c.items[0].Cantidad = 7;
  // The lower case letter must reach the cloud as an upper case one: the demo's CCB becomes CCA.
  // Today's date is used for the document, and the short number 456 is stored as it stands.
  const TDocumentoRecibido documento{"a", "12", "456", HoyFH().Fecha()};
  const TResultadoRecepcion r = GuardarRecepcion(c.compra, c.lineas, c.items, documento);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();

  ASSERT_TRUE(CargarTablaEnApi("Compras"));
  ASSERT_TRUE(CargarTablaEnApi("ComprasItems"));
  auto enNube = [](const QString& Ruta) {
    QString datos;
    ObtenerDatosDesdeApi(Ruta, datos);
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(datos.toUtf8(), doc)) << datos.toStdString();
    return doc;
  };
  const TJsonDocumento compra = enNube("Compras/" + id);
  EXPECT_EQ(JsonTexto(compra, "idtipodoc"), "CCA");
  EXPECT_EQ(JsonTexto(compra, "frecepcion"), FechaAISOUTC(HoyFH()));
  EXPECT_EQ(JsonTexto(compra, "idnumdoc"), "456");
  const TJsonDocumento linea = enNube("ComprasItems/" + c.items[0].id);
  EXPECT_EQ(JsonTexto(linea, "rcantidad"), "7");
  EXPECT_EQ(JsonTexto(linea, "rcantidadoriginal"), "10");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ComprasItems WHERE updatedon IS NULL AND idcompra=" + QuotedStr(id)).toInt(),
            0);
}

// A line gone since the window read it stops the save before anything is stored.
TEST_F(RecepcionStock, UnItemQueNoEstaDetieneElGuardado) {
  const QString cola = IdProducto("11");
  const QString id = Registrar({}, {{"11", 10}});
  const QString antes = Huella(id, {cola});
  TCargada c;
  ASSERT_NO_FATAL_FAILURE(Cargar(id, c));
  // A fresh id that matches no stored line stands for one deleted after the load. The product name
  // in the error comes from the item, since there is no row to read it from.
  c.items[0].id = CrearGUID();
  c.items[0].Cantidad = 7;
  const TResultadoRecepcion r = GuardarRecepcion(c.compra, c.lineas, c.items, Documento());
  EXPECT_FALSE(r.Hecho);
  EXPECT_EQ(r.Error, kError + "Producto: GASEOSA COLA 2.25 L\r\n" + QString::fromUtf8("No se encontró el Item."));
  EXPECT_EQ(Huella(id, {cola}), antes);
  // The checks come before anything else.
  TDocumentoRecibido sinLetra = Documento();
  // The items still carry the unknown id, yet the answer is the letter's message without the
  // kError prefix: the document is checked before the lines are looked up.
  sinLetra.Letra.clear();
  EXPECT_EQ(GuardarRecepcion(c.compra, c.lineas, c.items, sinLetra).Error,
            "Por favor, ingrese la letra del documento.\r\n");
}

}  // namespace
