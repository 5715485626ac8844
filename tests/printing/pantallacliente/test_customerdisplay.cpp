// The customer display document over a real encrypted database with the order tables: the sale
// lines of a sale in progress, orders written into the file, the window's tables as the sale
// screen loads them, and a fake of what the document reads of the main window.
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/utabla.h"
#include "platform/excepcion.h"
#include "printing/ucustomerdisplay.h"
#include "sale/uRengVentas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/pedidos_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

const char* const kPedidoMesa = "99999999-0000-0000-0000-000000000001";
// Must match a seller that the parent fixture loads, because the order test expects the name
// "GOMEZ, ANA" to be found through it.
const char* const kVendedor = "66666666-0000-0000-0000-000000000001";
const char* const kFamilia = "44444444-0000-0000-0000-000000000001";

// Stands in for the main window. Tests set the public fields to describe what is on screen, while
// the sale lines and most tables come from the fixture itself, so changes made there reach the
// document without copying. It must be destroyed before the fixture's tables and sale.
class TFuentePrueba : public TFuenteCustomerDisplay {
public:
  explicit TFuentePrueba(EntornoPedidos& e, TMemTable& Productos, TMemTable& Clientes, TMemTable& Vendedores,
                         TMemTable& Promociones, TMemTable& Extendidos, TVentaEnCurso& Venta)
      : m_productos(Productos),
        m_clientes(Clientes),
        m_vendedores(Vendedores),
        m_promociones(Promociones),
        m_extendidos(Extendidos),
        m_venta(Venta) {
    (void)e;
    // The companies table is built by hand with a single row. Its id is the same one the inserted
    // orders, items and options carry in idempresa.
    m_empresas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
    m_empresas.CreateTable();
    m_empresas.Open();
    m_empresas.Append();
    m_empresas.FieldByName(QStringLiteral("id")).SetAsString(QStringLiteral("33333333-0000-0000-0000-000000000001"));
    m_empresas.Post();
  }
  std::vector<TEntradaPanelPromocion> Paneles;
  bool EnMesa = false;
  // The four total panels start visible. With only the second and fourth on, the document keeps
  // just "promdesc" and "total".
  TPanelesTotalesCD Totales{true, true, true, true};
  TClimaCD ClimaActual;
  QString QR;
  TEfectivoCD EfectivoActual;
  TTarjetaCD TarjetaActual;
  // The document fills this table with the orders it loads, so a test can compare its row count
  // with the orders in the JSON.
  TMemTable Pedidos;

  // Asks the sale each time instead of keeping a list, so lines added or removed after the fake
  // was created are seen.
  std::vector<TRengVentas*> Renglones() override { return m_venta.Renglones(); }
  std::vector<TEntradaPanelPromocion> PanelesPromocion() override { return Paneles; }
  bool MesaEnPantalla() override { return EnMesa; }
  TPanelesTotalesCD PanelesTotales() override { return Totales; }
  TMemTable& Clientes() override { return m_clientes; }
  TMemTable& Productos() override { return m_productos; }
  TMemTable& ProductosExtendido() override { return m_extendidos; }
  TMemTable& Vendedores() override { return m_vendedores; }
  TMemTable& Promociones() override { return m_promociones; }
  TMemTable& Empresas() override { return m_empresas; }
  TMemTable& tblPedidosKVS() override { return Pedidos; }
  TClimaCD Clima() override { return ClimaActual; }
  QString URLQRMercadoPago() override { return QR; }
  TEfectivoCD Efectivo() override { return EfectivoActual; }
  TTarjetaCD Tarjeta() override { return TarjetaActual; }

private:
  TMemTable &m_productos, &m_clientes, &m_vendedores, &m_promociones, &m_extendidos;
  TVentaEnCurso& m_venta;
  TMemTable m_empresas;
};

// Prepares the database, the settings and the fake window, and offers helpers that insert orders
// by SQL. Generar produces the text and Parsear checks that it is valid JSON before a test looks
// inside.
class DocumentoPantallaCliente : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    if (HasFatalFailure()) return;
    OlvidarImagenesCD();
    // The positions in these two lists must match the ones TearDown reads, since values are
    // restored by index.
    m_guardados = {UsarKVS, bUsarVentaYPreventaRemota, CDMuestraLaVentaEnCurso, CDMuestraPromocionesEnVezDeBanner,
                   RangoDeMesas};
    m_textos = {TextoPredetCD, Apariencia};
    iCantidadDeMesas = 10;
    RangoDeMesasDesde = 1;
    RangoDeMesasHasta = 1;
    const QString Familias = QStringLiteral("Familias");
    QString error;
    // The Familias table is created here from the model's own definition, because the row inserted
    // next needs it.
    ASSERT_TRUE(EjecutarQuery(
        Familias, Modelo::SentenciaCrearTablaDesdeModelo(Familias, QString::fromUtf8(DocumentoModelo(Familias))),
        error))
        << error.toStdString();
    // The family's printer is 5. Product "100" has printer 0 and belongs to no kitchen printer
    // itself, so its order items must fall back to this 5.
    Ejecutar(QStringLiteral("INSERT INTO Familias (id, idempresa, sfamilia, itag) VALUES ('%1', "
                            "'33333333-0000-0000-0000-000000000001', 'BEBIDAS', 5)")
                 .arg(QString::fromLatin1(kFamilia)));
    // Kitchen printers: "100" none of its own (its family's 5), "200" printer 3 without a second
    // one, "700" printers 2 and 4.
    Ejecutar(QStringLiteral("UPDATE Productos SET itag = 0, itag2 = 1 WHERE scodproducto = '100'"));
    // A second printer of 0 means none, and the document shows it as -1.
    Ejecutar(QStringLiteral("UPDATE Productos SET itag = 3, itag2 = 0 WHERE scodproducto = '200'"));
    Ejecutar(QStringLiteral("UPDATE Productos SET itag = 2, itag2 = 4 WHERE scodproducto = '700'"));
    // One promotion that is no longer active, beside the fixture's active one.
    Promociones.Append();
    Promociones.FieldByName(QStringLiteral("id")).SetAsString(QStringLiteral("88888888-0000-0000-0000-000000000002"));
    Promociones.FieldByName(QStringLiteral("sDescripcion")).SetAsString(QStringLiteral("PROMO VIEJA"));
    // The "F" keeps this promotion out of the advertising list, which must contain only the active
    // one.
    Promociones.FieldByName(QStringLiteral("bActivo")).SetAsString(QStringLiteral("F"));
    Promociones.Post();
    fuente = std::make_unique<TFuentePrueba>(*this, Productos, Clientes, Vendedores, Promociones, ProductosExtendido,
                                             *venta);
  }
  void TearDown() override {
    // The fake holds references to the fixture's tables and sale, so it goes before the parent
    // TearDown takes them apart.
    fuente.reset();
    OlvidarImagenesCD();
    // TearDown also runs when SetUp stopped early. In that case nothing was saved, and reading
    // these positions would go past the end of the lists.
    if (m_guardados.size() == 5) {
      UsarKVS = m_guardados[0];
      bUsarVentaYPreventaRemota = m_guardados[1];
      CDMuestraLaVentaEnCurso = m_guardados[2];
      CDMuestraPromocionesEnVezDeBanner = m_guardados[3];
      RangoDeMesas = m_guardados[4];
      TextoPredetCD = m_textos[0];
      Apariencia = m_textos[1];
    }
    iCantidadDeMesas = 0;
    EntornoPedidos::TearDown();
  }

  // An order row; fCarga is an SQL expression.
  void Pedido(const QString& id, int Mesa, int Origen, int Estado, const QString& fCarga,
              const QString& idCliente = IdCliente(QStringLiteral("2"))) {
    // The date is placed without quotes so it can be an SQL function call; a fixed date must
    // therefore bring its own quotes. Each arg call fills the lowest marker still free, which is
    // why Estado goes before Origen here although the parameters come in the other order.
    Ejecutar(
        QStringLiteral("INSERT INTO Pedidos (id, idempresa, idcliente, imesa, fcarga, rtotbruto, idvendedor, itipo, "
                       "iestado, sobservacion, iorigen, icomensales) VALUES ('%1', "
                       "'33333333-0000-0000-0000-000000000001', '%2', %3, %4, 125.5, '%5', 1, %6, 'SIN SAL', %7, 4)")
            .arg(id, idCliente)
            .arg(Mesa)
            .arg(fCarga, QString::fromLatin1(kVendedor))
            .arg(Estado)
            .arg(Origen));
  }
  // Only the net amount and the discount vary, as they decide the discount percentage; the other
  // amounts are fixed and need not agree with them. The row id is the order id plus the line
  // number, so a line number can be used once per order.
  void Item(const QString& idPedido, int Linea, const QString& Codigo, double Neto, double Descuentos) {
    Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idempresa, idnumlinea, idproducto, scodproducto, "
                            "stipoproducto, snombre, rcantidad, rpreciou, rneto, rdescuentos, rimpuestos, rporciva, "
                            "rporcdgr, rtotal, sconcepto, rcostou, idfamilia, bimpreso, icantidadimpreso, iestado, "
                            "fcarga, icuenta) VALUES ('%1-%2', '%1', '33333333-0000-0000-0000-000000000001', %2, '%3', "
                            "'%4', 'P', 'PRODUCTO %4', 2, 1.5, %5, %6, 0.63, 21, 0, 3, 'BIEN COCIDO', 1, '%7', 'F', 0, "
                            "1, '2026-03-07T15:05:00.000Z', 2)")
                 .arg(idPedido)
                 .arg(Linea)
                 .arg(IdProducto(Codigo), Codigo)
                 .arg(Neto)
                 .arg(Descuentos)
                 .arg(QString::fromLatin1(kFamilia)));
  }
  // An option is tied to its item by order id and line number, not by the item's own id. The
  // product is part of the key, so the same option can be inserted only once per line.
  void Opcion(const QString& idPedido, int Linea, const QString& idProducto, double Cantidad) {
    Ejecutar(
        QStringLiteral("INSERT INTO PedidosStock (id, idpedido, idempresa, idnumlinea, idproducto, rcantidad) VALUES "
                       "('%1-%2-%3', '%1', '33333333-0000-0000-0000-000000000001', %2, '%3', %4)")
            .arg(idPedido)
            .arg(Linea)
            .arg(idProducto)
            .arg(Cantidad));
  }
  // A table order three days old: two items, the first with one option that is an extended
  // product and one that is not.
  void PedidoDeMesa() {
    const QString id = QString::fromLatin1(kPedidoMesa);
    Pedido(id, 4, 0, 1, QStringLiteral("'2026-03-07T15:00:00.000Z'"));
    Item(id, 1, QStringLiteral("100"), 2.5, 0.25);
    // Net 0 with a discount of 0.5 is the division by zero case of the percentage: the item must
    // show 0.
    Item(id, 2, QStringLiteral("200"), 0, 0.5);
    Opcion(id, 1, IdOpcion(QStringLiteral("700")), 1);
    // This id is an ordinary product and has no entry among the extended ones, so the document
    // must leave the option out.
    Opcion(id, 1, IdProducto(QStringLiteral("300")), 1);
  }

  // The default amounts agree: 10 − 2 + 2.1 = 10.1. State 7 adds no payment key, which keeps
  // payment data out of the tests that are about something else.
  QString Generar(int Estado = 7, double Neto = 10, double Descuentos = -2, double Impuestos = 2.1,
                  double Total = 10.1) {
    return TCustomerDisplay::GenerarJSON(*fuente, Estado, Neto, Descuentos, Impuestos, Total);
  }
  // A parse error is reported together with the full text, and an empty object is returned, so the
  // checks that follow fail without crashing.
  static QJsonObject Parsear(const QString& Texto) {
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(Texto.toUtf8(), &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString() << "\n" << Texto.toStdString();
    return d.object();
  }

  std::unique_ptr<TFuentePrueba> fuente;

private:
  std::vector<bool> m_guardados;
  std::vector<QString> m_textos;
};

// Returns an empty text when the file can't be read, so the caller must check for that before
// comparing. The trim drops the line break at the end of the file, which the generated document
// does not have.
QString Dorado(const char* Nombre) {
  QFile f(QStringLiteral(MOSTROVA_FUENTES "/tests/printing/pantallacliente/dorados/") + QString::fromLatin1(Nombre));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

// Covers a whole document at once: a sale with an add and a removal, options, a promotion panel, a
// cash payment and a table order, compared character by character with a stored text.
TEST_F(DocumentoPantallaCliente, UnaVentaConPedidoDeMesaYCobroEnEfectivoDaElDocumentoDorado) {
  UsarKVS = true;
  TextoPredetCD = QStringLiteral("Bienvenidos");
  Apariencia = QStringLiteral("Oscuro");
  CDMuestraLaVentaEnCurso = true;
  ElegirCliente(QStringLiteral("3"));
  TRengVentas* Gaseosa = AgregarRenglon(QStringLiteral("100"), Currency(3), Currency::DesdeDouble(1.5));
  ASSERT_NE(Gaseosa, nullptr);
  TRengVentas* Yerba = AgregarRenglon(QStringLiteral("200"));
  ASSERT_NE(Yerba, nullptr);
  TRengVentas* Pizza = AgregarRenglon(QStringLiteral("600"));
  ASSERT_NE(Pizza, nullptr);
  AgregarOpcion(*Pizza, QStringLiteral("100"), 2);
  AgregarOpcion(*Pizza, QStringLiteral("700"), 1);
  // The last option is marked as removed, so the pizza has one kept option and one excluded.
  Pizza->Opcionales.back()->bEliminar = true;
  // Yerba is taken out after being added, so of the three lines two remain, and the document must
  // list 2 products.
  venta->QuitarRenglon(*Yerba);
  Procesar();
  fuente->Paneles = {{QStringLiteral("pnlPromo1"), QStringLiteral("2X1 GASEOSAS"), QStringLiteral("$ -10,00")}};
  fuente->EfectivoActual = {QStringLiteral("$ 10,10"), QStringLiteral("$ 20,00"), QStringLiteral("$ 9,90")};
  PedidoDeMesa();

  const QString Json = Generar(2);
  const QString Esperado = Dorado("documento.json");
  // Without this check a missing file would show up as a long text difference against nothing.
  ASSERT_FALSE(Esperado.isEmpty());
  // The three last-change times are the zero date-time of the local zone, in UTC.
  const QString Cero =
      QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
  // The stored text has @CERO@ where the zero date goes, because its UTC value depends on the time
  // zone of the machine running the test.
  EXPECT_EQ(Json.toStdString(), QString(Esperado).replace(QStringLiteral("@CERO@"), Cero).toStdString());
  // Compact, and valid JSON whatever the order of its keys.
  EXPECT_FALSE(Json.contains(u'\n'));
  EXPECT_FALSE(Json.contains(QStringLiteral("\": ")));
  const QJsonObject o = Parsear(Json);
  EXPECT_EQ(o.value(QStringLiteral("productos")).toArray().size(), 2);
  // The full text is also written to the log with this prefix. The test on missing columns uses
  // the same line to tell that no document was finished.
  EXPECT_TRUE(m_canal[1]->Contiene(QStringLiteral("Customer Display: ") + Json));
  // The sale's customer is still the current row of the customers table after the orders'
  // lookups.
  EXPECT_EQ(Clientes.FieldByName(QStringLiteral("id")).AsString(), IdCliente(QStringLiteral("3")));
}

// Each case sets the sale and the window up and checks the parsed document.
struct TCasoDocumento {
  const char* Nombre;
  // Runs after the common reset, and may change the fake, the settings, the sale or the stored
  // orders. Estado is then passed to the generator, and Verificar receives the parsed result.
  std::function<void(TFuentePrueba&)> Preparar;
  int Estado;
  std::function<void(const QJsonObject&)> Verificar;
};

// Sorted keys let the cases compare against a fixed list whatever order the document writes them
// in.
QStringList Claves(const QJsonObject& o) { return o.keys(); }  // sorted

TEST_F(DocumentoPantallaCliente, CasosDelDocumento) {
  const std::vector<TCasoDocumento> Casos = {
      {"venta vacia en el mostrador: sin clave de pago, totales por paneles visibles",
       [](TFuentePrueba& f) {
         // The second and fourth flags leave "promdesc" and "total". The other two totals must be
         // missing from the object, not present with a zero.
         f.Totales = {false, true, false, true};
       },
       7,
       [](const QJsonObject& o) {
         EXPECT_TRUE(o.value(QStringLiteral("productos")).toArray().isEmpty());
         EXPECT_TRUE(o.value(QStringLiteral("pedidos")).toArray().isEmpty());
         EXPECT_EQ(Claves(o.value(QStringLiteral("totales")).toObject()), (QStringList{"promdesc", "total"}));
         for (const char* k : {"mercadopago", "efectivo", "tarjeta"}) EXPECT_FALSE(o.contains(QLatin1String(k))) << k;
         EXPECT_TRUE(o.value(QStringLiteral("publicidad")).toArray().isEmpty());
       }},
      {"cliente que no es Responsable Inscripto con todos los paneles visibles",
       [this](TFuentePrueba&) {
         ElegirCliente(QStringLiteral("2"));
         (void)AgregarRenglon(QStringLiteral("100"));
       },
       7,
       [](const QJsonObject& o) {
         // The four panels are visible, yet "impuestos" and "subtotal" are missing: the kind of
         // customer decides as well as the panels.
         EXPECT_EQ(Claves(o.value(QStringLiteral("totales")).toObject()), (QStringList{"promdesc", "total"}));
       }},
      {"Responsable Inscripto con todos los paneles", [this](TFuentePrueba&) { ElegirCliente(QStringLiteral("3")); }, 7,
       [](const QJsonObject& o) {
         const QJsonObject t = o.value(QStringLiteral("totales")).toObject();
         EXPECT_EQ(Claves(t), (QStringList{"impuestos", "promdesc", "subtotal", "total"}));
         // The discount reaches the document with the sign it was given, so the -2 of Generar
         // stays negative.
         EXPECT_DOUBLE_EQ(t.value(QStringLiteral("promdesc")).toDouble(), -2);
       }},
      {"una mesa en pantalla durante un cobro en efectivo: ceros y sin efectivo",
       [this](TFuentePrueba& f) {
         ElegirCliente(QStringLiteral("3"));
         (void)AgregarRenglon(QStringLiteral("100"));
         // A line, a promotion panel and cash data are set up on purpose. With a table on screen
         // the document must ignore them: empty lists, no cash key even in state 2, and the four
         // totals present but at 0.
         f.EnMesa = true;
         f.Paneles = {{QStringLiteral("pnlPromo1"), QStringLiteral("2X1"), QStringLiteral("$ -1,00")}};
         f.EfectivoActual = {QStringLiteral("$ 1"), QStringLiteral("$ 2"), QStringLiteral("$ 1")};
       },
       2,
       [](const QJsonObject& o) {
         EXPECT_TRUE(o.value(QStringLiteral("productos")).toArray().isEmpty());
         EXPECT_TRUE(o.value(QStringLiteral("promociones")).toArray().isEmpty());
         EXPECT_FALSE(o.contains(QStringLiteral("efectivo")));
         const QJsonObject t = o.value(QStringLiteral("totales")).toObject();
         EXPECT_EQ(t.size(), 4);
         for (const QString& k : t.keys()) EXPECT_EQ(t.value(k).toDouble(), 0.0) << k.toStdString();
       }},
      {"estado 1: la imagen del QR de Mercado Pago",
       [](TFuentePrueba& f) { f.QR = QStringLiteral("https://mp.example/qr.png"); }, 1,
       [](const QJsonObject& o) {
         EXPECT_EQ(o.value(QStringLiteral("mercadopago")).toString(), QStringLiteral("https://mp.example/qr.png"));
         EXPECT_FALSE(o.contains(QStringLiteral("efectivo")));
       }},
      {"estado 3: la tarjeta y las cuotas",
       [](TFuentePrueba& f) {
         f.TarjetaActual = {QStringLiteral("$ 10,10"), QStringLiteral("VISA"), QStringLiteral("3 cuotas sin interés")};
       },
       3,
       [](const QJsonObject& o) {
         const QJsonObject t = o.value(QStringLiteral("tarjeta")).toObject();
         EXPECT_EQ(t.value(QStringLiteral("tarjeta")).toString(), QStringLiteral("VISA"));
         EXPECT_EQ(t.value(QStringLiteral("cuotas")).toString(), QString::fromUtf8("3 cuotas sin interés"));
         EXPECT_FALSE(o.contains(QStringLiteral("mercadopago")));
       }},
      {"estados 0, 4, 5 y 6 no agregan clave de pago", [](TFuentePrueba&) {}, 5,
       [](const QJsonObject& o) {
         for (const char* k : {"mercadopago", "efectivo", "tarjeta"}) EXPECT_FALSE(o.contains(QLatin1String(k))) << k;
       }},
      {"sin KVS ni venta remota los pedidos no se envían",
       [this](TFuentePrueba&) {
         UsarKVS = false;
         bUsarVentaYPreventaRemota = true;
         // Remote sale alone is not enough: without tables the orders stay out. The next case
         // changes only this, keeping the 10 tables from the common reset, and the order appears.
         iCantidadDeMesas = 0;
         PedidoDeMesa();
       },
       7, [](const QJsonObject& o) { EXPECT_TRUE(o.value(QStringLiteral("pedidos")).toArray().isEmpty()); }},
      {"venta remota con mesas envía los pedidos",
       [this](TFuentePrueba&) {
         UsarKVS = false;
         bUsarVentaYPreventaRemota = true;
         PedidoDeMesa();
       },
       7, [](const QJsonObject& o) { EXPECT_EQ(o.value(QStringLiteral("pedidos")).toArray().size(), 1); }},
      {"comillas y barra invertida en un texto",
       [](TFuentePrueba& f) {
         // Quotes and a backslash would break the JSON if they were written as they are. The
         // parsed text must give back exactly what was put in, both here and in the city name.
         f.Paneles = {{QStringLiteral("pnlPromo1"), QStringLiteral("PROMO \"2X1\" \\ MARTES"), QStringLiteral("$ 1")}};
         f.ClimaActual.Ciudad = QString::fromUtf8("San Martín \"Norte\"");
       },
       7,
       [](const QJsonObject& o) {
         EXPECT_EQ(o.value(QStringLiteral("promociones"))
                       .toArray()
                       .at(0)
                       .toObject()
                       .value(QStringLiteral("texto"))
                       .toString(),
                   QStringLiteral("PROMO \"2X1\" \\ MARTES"));
         EXPECT_EQ(o.value(QStringLiteral("clima")).toObject().value(QStringLiteral("ciudad")).toString(),
                   QString::fromUtf8("San Martín \"Norte\""));
       }},
  };
  for (const TCasoDocumento& c : Casos) {
    // Adds the name of the case to each failure inside the loop; otherwise the shared lines below
    // would not tell which one failed.
    SCOPED_TRACE(c.Nombre);
    // Each case from an empty sale and no orders.
    VaciarVenta();
    Ejecutar(QStringLiteral("DELETE FROM Pedidos"));
    Ejecutar(QStringLiteral("DELETE FROM PedidosItems"));
    Ejecutar(QStringLiteral("DELETE FROM PedidosStock"));
    // Cases change these globals, so they are set again each time. Without this a case would
    // depend on the ones before it.
    UsarKVS = false;
    bUsarVentaYPreventaRemota = false;
    iCantidadDeMesas = 10;
    ElegirCliente(QStringLiteral("1"));
    // A new fake drops the panels, QR and payment data set by the previous case.
    fuente = std::make_unique<TFuentePrueba>(*this, Productos, Clientes, Vendedores, Promociones, ProductosExtendido,
                                             *venta);
    c.Preparar(*fuente);
    c.Verificar(Parsear(Generar(c.Estado)));
  }
}

TEST_F(DocumentoPantallaCliente, LosPedidosQueEntranSegunOrigenEstadoYAntiguedad) {
  UsarKVS = true;
  // The dates are worked out by the database from the current time, so the ages stay the same
  // whenever the test runs. The format matches the fixed dates used in the other orders.
  const QString Hace1Hora = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 hours')");
  const QString Hace7Horas = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-7 hours')");
  const QString Hace3Dias = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-3 days')");
  // Each row pairs an order with whether it must appear. Counter orders of one hour enter with
  // origin 0 and state 0, but origin 2 needs state 1. Seven hours is too old for the counter.
  // Table orders enter even at three days, and there origin 2 with state 0 is accepted too.
  const struct {
    const char* id;
    int Mesa, Origen, Estado;
    QString fCarga;
    bool Entra;
  } Pedidos[] = {
      {"mostrador-reciente", 0, 0, 0, Hace1Hora, true},     {"kvs-99-listo", 0, 99, 7, Hace1Hora, true},
      {"web-origen2-estado0", 0, 2, 0, Hace1Hora, false},   {"web-origen2-estado1", 0, 2, 1, Hace1Hora, true},
      {"mostrador-estado2", 0, 1, 2, Hace1Hora, false},     {"mostrador-viejo", 0, 0, 1, Hace7Horas, false},
      {"mesa-de-hace-tres-dias", 7, 0, 3, Hace3Dias, true}, {"mesa-origen2-estado0", 8, 2, 0, Hace3Dias, true},
  };
  for (const auto& p : Pedidos) Pedido(QString::fromLatin1(p.id), p.Mesa, p.Origen, p.Estado, p.fCarga);
  QStringList Ids;
  for (const QJsonValue& v : Parsear(Generar()).value(QStringLiteral("pedidos")).toArray())
    Ids << v.toObject().value(QStringLiteral("id")).toString();
  for (const auto& p : Pedidos) EXPECT_EQ(Ids.contains(QString::fromLatin1(p.id)), p.Entra) << p.id;
  // The ids above cover the orders inserted here; this count also shows that the loaded table and
  // the document hold the same number of orders.
  EXPECT_EQ(fuente->Pedidos.RecordCount(), Ids.size());
}

TEST_F(DocumentoPantallaCliente, ItemsDePedidoConSusComanderasOpcionesYColumnasOpcionales) {
  UsarKVS = true;
  PedidoDeMesa();
  // An item of a product that is not in the file, and one of a product with both printers.
  const QString id = QString::fromLatin1(kPedidoMesa);
  // Product "999" doesn't exist, so its printers can't be looked up and both show as -99999999.
  Item(id, 3, QStringLiteral("999"), 1, 0);
  Item(id, 4, QStringLiteral("700"), 50, 5);
  // The lookups read the window's tables by row: a moved cursor would make the sale screen act
  // (the customer's and seller's views recompute the sale, which asks for the display again).
  int Movidas = 0;
  std::vector<std::pair<TMemTable*, int>> Observadores;
  for (TMemTable* t : {&fuente->Clientes(), &fuente->Vendedores(), &fuente->Productos(), &fuente->ProductosExtendido(),
                       &fuente->Promociones()})
    Observadores.emplace_back(t, t->AgregarObservadorCursor([&Movidas] { ++Movidas; }));
  const QJsonArray Pedidos = Parsear(Generar()).value(QStringLiteral("pedidos")).toArray();
  // The observers hold a reference to the local counter, so they are removed before it goes out of
  // scope.
  for (const auto& [t, o] : Observadores) t->QuitarObservadorCursor(o);
  EXPECT_EQ(Movidas, 0);
  ASSERT_EQ(Pedidos.size(), 1);
  const QJsonObject p = Pedidos.at(0).toObject();
  EXPECT_EQ(p.value(QStringLiteral("mesero")).toString(), QStringLiteral("GOMEZ, ANA"));
  EXPECT_EQ(p.value(QStringLiteral("cliente")).toString(), QStringLiteral("PEREZ JUAN"));
  EXPECT_EQ(p.value(QStringLiteral("icomensales")).toDouble(), 4);
  const QJsonArray Items = p.value(QStringLiteral("items")).toArray();
  ASSERT_EQ(Items.size(), 4);
  // In order: "100" takes its family's 5 and its own second printer 1, with 0.25 / 2.5 = 10%.
  // "200" has 3 and no second one, with net 0 giving 0%. "999" is unknown. "700" has 2 and 4, with
  // 5 / 50 = 10%.
  const struct {
    double Comanda, Comanda2, Descuento;
  } Esperado[] = {{5, 1, 10}, {3, -1, 0}, {-99999999, -99999999, 0}, {2, 4, 10}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject it = Items.at(i).toObject();
    EXPECT_EQ(it.value(QStringLiteral("comanda")).toDouble(), Esperado[i].Comanda);
    EXPECT_EQ(it.value(QStringLiteral("comanda2")).toDouble(), Esperado[i].Comanda2);
    EXPECT_EQ(it.value(QStringLiteral("discount_percentage")).toDouble(), Esperado[i].Descuento);
    EXPECT_EQ(it.value(QStringLiteral("icuenta")).toDouble(), 2);
  }
  // Only the option that is an extended product of kind "O" shows, with its product's name.
  const QJsonArray Opciones = Items.at(0).toObject().value(QStringLiteral("opcionales")).toArray();
  // Two options were stored for the first item, one of them an ordinary product, so just one is
  // left.
  ASSERT_EQ(Opciones.size(), 1);
  EXPECT_EQ(Opciones.at(0).toObject().value(QStringLiteral("texto")).toString(), QStringLiteral("VINO TINTO"));
  EXPECT_EQ(Opciones.at(0).toObject().value(QStringLiteral("id")).toString(), IdOpcion(QStringLiteral("700")));

  // An installation whose products have no second printer column: every "comanda2" is -1.
  Ejecutar(QStringLiteral("ALTER TABLE Productos DROP COLUMN itag2"));
  // The missing column wins over the other rules: even the unknown product, which gave -99999999
  // before, shows -1 now.
  for (const QJsonValue& v : Parsear(Generar())
                                 .value(QStringLiteral("pedidos"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray())
    EXPECT_EQ(v.toObject().value(QStringLiteral("comanda2")).toDouble(), -1);
}

TEST_F(DocumentoPantallaCliente, UnaColumnaQueFaltaDaCeroOLlegaAlQueLlama) {
  UsarKVS = true;
  PedidoDeMesa();
  // iCuenta is read with a presence check; iCantidadImpreso without one.
  Ejecutar(QStringLiteral("ALTER TABLE PedidosItems DROP COLUMN icuenta"));
  // The lists of columns are remembered, so they must be dropped after the table changes;
  // otherwise the presence check could still answer for the old columns.
  OlvidarListasColumnas();
  const QJsonArray Items = Parsear(Generar())
                               .value(QStringLiteral("pedidos"))
                               .toArray()
                               .at(0)
                               .toObject()
                               .value(QStringLiteral("items"))
                               .toArray();
  ASSERT_EQ(Items.size(), 2);
  // The missing column gives 0 in place of the stored 2, and the rest of the order is still
  // produced.
  EXPECT_EQ(Items.at(0).toObject().value(QStringLiteral("icuenta")).toDouble(), 0);

  // SQLite refuses to drop a column that an index uses, so the index goes first.
  Ejecutar(QStringLiteral("DROP INDEX IF EXISTS idx_PedidosItems_iCantidadImpreso"));
  Ejecutar(QStringLiteral("ALTER TABLE PedidosItems DROP COLUMN icantidadimpreso"));
  OlvidarListasColumnas();
  // The first document of this test has already been logged. Clearing the channel makes the check
  // after the exception speak only of the second attempt.
  m_canal[1]->Limpiar();
  EXPECT_THROW(Generar(), Excepcion);
  EXPECT_FALSE(m_canal[1]->Contiene(QStringLiteral("Customer Display: ")));
  // The order rows stay in the file.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
}

TEST_F(DocumentoPantallaCliente, LasPromocionesActivasSinElFiltroDeLaTabla) {
  // This filter would leave just the inactive promotion in view, so an answer that respected it
  // could not return the active one.
  Promociones.SetFilter(QStringLiteral("sDescripcion = 'PROMO VIEJA'"));
  Promociones.SetFiltered(true);
  const QJsonArray p = Parsear(Generar()).value(QStringLiteral("promocionespublicidad")).toArray();
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p.at(0).toObject().value(QStringLiteral("descripcion")).toString(), QStringLiteral("DESCUENTO CLIENTE"));
  // The filter is not put back: after the document is generated it is off and its text is empty.
  EXPECT_FALSE(Promociones.Filtered());
  EXPECT_TRUE(Promociones.Filter().isEmpty());
}

TEST(NumeroCuatroDecimales, SinElLocaleDelProceso) {
  // The expected texts have four decimals, a period and no thousands separator, so the result can
  // go into JSON under any regional setting. A tiny negative such as -0.00001 rounds to zero and
  // must lose its sign as well.
  const struct {
    double Valor;
    const char* Texto;
  } Casos[] = {{2, "2.0000"},        {4.5, "4.5000"},
               {-2, "-2.0000"},      {1234567.891, "1234567.8910"},
               {-0.00001, "0.0000"}, {-99999999, "-99999999.0000"}};
  for (const auto& c : Casos) EXPECT_EQ(NumeroCuatroDecimales(c.Valor), QString::fromLatin1(c.Texto)) << c.Valor;
}

}  // namespace
