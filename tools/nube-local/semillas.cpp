#include "tools/nube-local/semillas.h"

#include "data/globales_stock.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "tools/nube-local/basenube.h"
#include "tools/nube-local/modelo.h"

#include <zlib.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>
#include <initializer_list>
#include <vector>

const char* const ClaveDemo = "demo1234";

namespace {

using TValores = std::initializer_list<std::pair<const char*, QVariant>>;

QString Md5(const QString& texto) {
  return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Name-based ids: the same seed gives the same ids on every machine.
QString IdSemilla(const QString& tabla, const QString& nombre) {
  static const QUuid espacio(QStringLiteral("{0c9a8b7e-6d5f-4e3d-9c2b-1a0f9e8d7c6b}"));
  return QUuid::createUuidV5(espacio, tabla + '/' + nombre).toString(QUuid::WithoutBraces);
}

// One row: the given values, plus the company, the audit columns and the stamps where the table
// has them. A row is stored once: a seed function that meets a key already stored raises, so no
// function quietly rewrites what another one seeded.
void Fila(TBaseNube& bd, const QString& tabla, const QString& nombre, TValores valores,
          const QString& sello = QString::fromLatin1(SelloInicialModelo)) {
  const TRecursoNube* r = bd.Recurso(tabla);
  if (!r) throw Excepcion(QStringLiteral("Tabla desconocida en la semilla: ") + tabla);
  TFilaNube fila;
  auto poner = [&](const QString& c, const QVariant& v) {
    if (!r->Columna(c)) throw Excepcion(QStringLiteral("Columna desconocida en la semilla: %1.%2").arg(tabla, c));
    for (auto& [n, x] : fila)
      if (n == c) {
        x = v;
        return;
      }
    fila.emplace_back(c, v);
  };
  if (r->Clave == "id") poner(QStringLiteral("id"), IdSemilla(tabla, nombre));
  if (r->Columna("idempresa")) poner(QStringLiteral("idempresa"), QString::fromLatin1(IdEmpresaDemo));
  if (r->Columna("bactivo")) poner(QStringLiteral("bactivo"), QStringLiteral("T"));
  if (r->Columna("soperadorcreacion")) poner(QStringLiteral("soperadorcreacion"), QStringLiteral("admin"));
  if (r->Columna("fcreacion")) poner(QStringLiteral("fcreacion"), QString::fromLatin1(SelloInicialModelo));
  for (const auto& [c, v] : valores) poner(QString::fromLatin1(c), v);
  for (const auto& [c, v] : fila)
    if (c == r->Clave && !bd.FilaJson(*r, v.toString()).isEmpty())
      throw Excepcion(
          QStringLiteral("La semilla vuelve a escribir la fila %1 de %2, ya sembrada").arg(v.toString(), tabla));
  bd.Guardar(*r, fila, sello);
}

QString Id(const char* tabla, const QString& nombre) { return IdSemilla(QString::fromLatin1(tabla), nombre); }

// An EAN-13 with its check digit, from twelve digits.
QString Ean13(const QString& doce) {
  int suma = 0;
  for (int i = 0; i < 12; ++i) suma += (doce[i].digitValue()) * (i % 2 ? 3 : 1);
  return doce + QString::number((10 - suma % 10) % 10);
}

void Empresa(TBaseNube& bd) {
  Fila(bd, "Empresas", "demo",
       {{"id", QString::fromLatin1(IdEmpresaDemo)}, {"srazonsocial", "ALMACEN DEMOSTRACION S.A."},
        {"snombrefantasia", "Almacén Demo"}, {"sdominio", "demo"}, {"sdomicilio", "Av. Siempreviva 742"},
        {"scondicioniva", "Responsable Inscripto"}, {"scuit", "30712345671"}, {"slocalidad", "La Plata"},
        {"sprovincia", "Buenos Aires"}, {"spais", "Argentina"}, {"ssimbolomoneda", "$"}, {"scurrencycode", "ARS"},
        {"icantidaddecimales", qint64(2)}, {"itimezoneoffset", qint64(-3)}, {"imesesstock", qint64(3)},
        {"icantidadlistasdeprecios", qint64(1)}, {"icantidaddemesas", qint64(12)}, {"busardelivery", "T"},
        {"busarfidelizacion", "F"}, {"finicioactividad", "2020-03-01T03:00:00.000Z"}});
}

void Sucursal(TBaseNube& bd, int numero, const char* nombre) {
  Fila(bd, "Sucursales", QString::number(numero),
       {{"idsucursal", qint64(numero)}, {"sdescripcion", nombre}, {"sdomicilio", "Calle 7 1234"},
        {"slocalidad", "La Plata"}, {"sprovincia", "Buenos Aires"}, {"spais", "Argentina"}});
  Fila(bd, "Depositos", QString::number(numero),
       {{"iddeposito", qint64(numero)}, {"sdescripcion", QStringLiteral("DEPOSITO %1").arg(nombre)}});
}

void PuntoDeVenta(TBaseNube& bd, int idpv, int idsucursal) {
  // itipo 0: a ticket point of sale, neither fiscal printer nor electronic invoice.
  Fila(bd, "PuntosVenta", QString::number(idpv),
       {{"idsucursal", qint64(idsucursal)}, {"idpv", qint64(idpv)}, {"sdescripcion", QStringLiteral("CAJA %1").arg(idpv)},
        {"itipo", qint64(0)}, {"bfeenproduccion", "F"}, {"busarpantallaalcliente", "F"},
        {"busarverificadordeprecios", "F"}, {"busarventaypreventaremota", "F"}, {"rtopedescuento", 100.0},
        {"sdomicilio", "Calle 7 1234"}, {"slocalidad", "La Plata"}, {"sprovincia", "Buenos Aires"}, {"spais", "Argentina"}});
  Fila(bd, "DepositoXPtoVta", QString::number(idpv), {{"iddeposito", qint64(idsucursal)}, {"idpv", qint64(idpv)}});
  Fila(bd, "Parametros", QString::number(idpv),
       {{"idpv", qint64(idpv)}, {"smarcafiscal", ""}, {"smodelofiscal", ""}, {"bagruparproductosidenticos", qint64(1)},
        {"bpuedeeditarpreciounitario", qint64(1)}, {"bpuedeeditarcantidad", qint64(1)},
        {"bpermitecantidadesnegativas", qint64(0)}, {"idclientegenerico", qint64(1)}, {"sformatofecha", "dd/mm/yyyy"},
        {"sversion", "35"}, {"isegundosentresincro", qint64(60)}, {"bforzarloginalcerrarcaja", "F"}});
}

// The stock count a product starts from in the main branch's depot: the point of sale recomputes
// a product's stock from its latest count plus the movements since, so a product without one
// would read 0 whatever its own column says. The count is stamped with the day the account is
// seeded: the point of sale downloads only the counts of its last months of stock, and a count
// stamped with the model's old date would never reach it.
const QString& SelloDeLosConteos() {
  static const QString cuando =
      QDateTime::currentDateTimeUtc().addDays(-1).toString(QStringLiteral("yyyy-MM-dd'T'00:00:00.000'Z'"));
  return cuando;
}

void StockInicial(TBaseNube& bd, const QString& producto, double stock) {
  const QString& cuando = SelloDeLosConteos();
  Fila(bd, "Stockenfecha", producto,
       {{"iddeposito", qint64(1)}, {"idproducto", Id("Productos", producto)}, {"fstock", cuando}, {"rstock", stock}},
       cuando);
}

void Operador(TBaseNube& bd, const char* usuario, const char* nombre, const char* activo) {
  Fila(bd, "Operadores", QString::fromLatin1(usuario),
       {{"soperador", usuario}, {"sclave", Md5(QString::fromLatin1(ClaveDemo))}, {"snombre", nombre}, {"sapellido", ""},
        {"semail", QStringLiteral("%1@127.0.0.1").arg(QString::fromLatin1(usuario))}, {"stelefono", ""},
        {"idrol", Id("Roles", "ADMINISTRADOR")}, {"bactivo", activo}, {"rtopedescuento", 100.0},
        {"icodigosupervisor", qint64(1234)}, {"idsucursal", qint64(1)}});
}

void Demo(TBaseNube& bd) {
  Empresa(bd);
  Sucursal(bd, 1, "CASA CENTRAL");
  PuntoDeVenta(bd, 1, 1);

  Fila(bd, "Roles", "ADMINISTRADOR", {{"srol", "ADMINISTRADOR"}, {"sdescripcion", "Acceso total"}});
  for (const char* p : {"VENTAS", "CAJA", "CIERRE DE CAJA", "PRODUCTOS", "CLIENTES", "STOCK", "COMPRAS", "CONFIGURACION",
                        "INFORMES", "ANULAR VENTA", "DESCUENTOS"})
    Fila(bd, "PermisosXRol", QString::fromLatin1(p),
         {{"idrol", Id("Roles", "ADMINISTRADOR")}, {"sdescripcion", p}, {"spermiso", p}, {"bpermitido", "T"},
          {"bpuedeeditar", "T"}, {"bpuedeagregar", "T"}, {"bpuedeeliminar", "T"}});
  Operador(bd, "admin", "Administrador", "T");

  int n = 0;
  for (const char* v : {"PEREZ", "GOMEZ", "LOPEZ"}) {
    ++n;
    Fila(bd, "Vendedores", QString::fromLatin1(v),
         {{"scodvendedor", QString::number(n)}, {"sapellido", v}, {"snombre", "Vendedor"}, {"bcredito", "F"},
          {"scodigoemparejamiento", QStringLiteral("%1%1%1%1").arg(n)}, {"idsucursal", qint64(1)}});
  }
  // Two riders, so the delivery commands have someone to send.
  struct Moto { const char* codigo; const char* apellido; const char* nombre; };
  for (const Moto& m : {Moto{"1", "RAMIREZ", "Diego"}, Moto{"2", "SOSA", "Carla"}})
    Fila(bd, "Delivery", QString::fromLatin1(m.apellido),
         {{"scoddelivery", m.codigo}, {"sapellido", m.apellido}, {"snombre", m.nombre}, {"slocalidad", "La Plata"},
          {"stelefono", "221 555-0100"}, {"idsucursal", qint64(1)}});

  // Tax kind 2 is VAT (1 internal taxes, 3 the provincial gross-income tax).
  struct Imp { const char* nombre; double porc; };
  for (const Imp& i : {Imp{"IVA 21%", 21}, Imp{"IVA 10.5%", 10.5}, Imp{"IVA 27%", 27}, Imp{"EXENTO", 0}})
    Fila(bd, "Impuestos", QString::fromLatin1(i.nombre),
         {{"simpuesto", i.nombre}, {"rporc", i.porc}, {"idtipoimpuesto", qint64(2)}, {"itipo", qint64(1)}});

  const char* familias[] = {"ALMACEN", "BEBIDAS", "LACTEOS", "FIAMBRERIA", "PANADERIA", "LIMPIEZA"};
  n = 0;
  for (const char* f : familias)
    Fila(bd, "Familias", QString::fromLatin1(f),
         {{"sfamilia", f}, {"bfavorito", "T"}, {"icanventas", qint64(0)}, {"iorden", qint64(++n)}});

  struct Prod { const char* nombre; int familia; double precio; double iva; };
  const Prod productos[] = {
      {"YERBA MATE 1 KG", 0, 4500, 21},      {"AZUCAR 1 KG", 0, 1300, 21},        {"ARROZ LARGO FINO 1 KG", 0, 1600, 21},
      {"FIDEOS SPAGHETTI 500 G", 0, 1100, 21}, {"ACEITE GIRASOL 1.5 L", 0, 3200, 21}, {"HARINA 000 1 KG", 0, 900, 21},
      {"CAFE MOLIDO 500 G", 0, 6200, 21},    {"TE EN SAQUITOS X 50", 0, 1400, 21}, {"GALLETITAS DE AGUA", 0, 850, 21},
      {"DULCE DE LECHE 400 G", 2, 2100, 21}, {"GASEOSA COLA 2.25 L", 1, 2800, 21}, {"GASEOSA LIMA 2.25 L", 1, 2600, 21},
      {"AGUA MINERAL 2 L", 1, 1100, 21},     {"CERVEZA LATA 473 ML", 1, 1500, 21}, {"JUGO DE NARANJA 1 L", 1, 1700, 21},
      {"VINO TINTO 750 ML", 1, 4200, 21},    {"SODA SIFON 2 L", 1, 900, 21},       {"LECHE ENTERA 1 L", 2, 1250, 10.5},
      {"YOGUR BEBIBLE 1 L", 2, 1900, 21},    {"MANTECA 200 G", 2, 2300, 21},       {"QUESO CREMA 290 G", 2, 2600, 21},
      {"CREMA DE LECHE 200 ML", 2, 1800, 21}, {"JAMON COCIDO 100 G", 3, 1400, 21}, {"SALAME 100 G", 3, 1600, 21},
      {"PAN LACTAL", 4, 2400, 10.5},         {"FACTURAS X 6", 4, 3000, 10.5},      {"PAN FRANCES X KG", 4, 1800, 10.5},
      {"LAVANDINA 1 L", 5, 800, 21},         {"DETERGENTE 750 ML", 5, 1500, 21},   {"JABON EN POLVO 800 G", 5, 3100, 21},
      {"ESPONJA DOBLE FAZ", 5, 600, 21},     {"PAPEL HIGIENICO X 4", 5, 2200, 21}, {"REJILLA DE ALGODON", 5, 700, 21},
      {"MERMELADA DE DURAZNO 454 G", 0, 1900, 21}, {"ATUN AL NATURAL 170 G", 0, 2300, 21}, {"PURE DE TOMATE 520 G", 0, 950, 21}};
  n = 0;
  for (const Prod& p : productos) {
    ++n;
    const QString codigo = QString::number(n);
    Fila(bd, "Productos", codigo,
         {{"scodproducto", codigo}, {"sean", Ean13(QStringLiteral("779%1").arg(100000000 + n, 9, 10, QLatin1Char('0')))},
          {"snombre", p.nombre}, {"sdescripcion", p.nombre}, {"rpreciou", p.precio}, {"rcostou", p.precio * 0.6},
          {"rmargenganancia", 66.6667}, {"rporciva", p.iva}, {"rporcdgr", 0.0}, {"rvalorimpinterno", 0.0},
          {"rstock", 50.0}, {"rstockminimo", 5.0}, {"idecimales", qint64(0)}, {"stipoproducto", "P"},
          {"idfamilia", Id("Familias", QString::fromLatin1(familias[p.familia]))}, {"sfamilia", familias[p.familia]},
          {"bfavorito", n <= 12 ? "T" : "F"}, {"besfraccionado", "F"}, {"bivaexento", "F"}, {"boferta", "F"},
          {"bpublicarweb", "F"}, {"bmostrarenkiosco", "F"}, {"icanventas", qint64(0)}, {"rtopedescuento", 100.0},
          // The two products of the demo web order are prepared at kitchen printer 1 (Comandera1),
          // so that its accept prints a kitchen ticket once a printer is set.
          {"itag", qint64(n == 1 || n == 11 ? 1 : 0)}});
    StockInicial(bd, codigo, 50.0);
  }
  // Sold by weight: a scale label carries its PLU.
  Fila(bd, "Productos", "QUESO",
       {{"scodproducto", "1001"}, {"sean", "1001"}, {"snombre", "QUESO DE MAQUINA X KG"}, {"sdescripcion", "QUESO DE MAQUINA"},
        {"rpreciou", 9800.0}, {"rcostou", 6000.0}, {"rporciva", 21.0}, {"rstock", 12.5}, {"idecimales", qint64(3)},
        {"stipoproducto", "P"}, {"idfamilia", Id("Familias", "FIAMBRERIA")}, {"sfamilia", "FIAMBRERIA"},
        {"besfraccionado", "T"}, {"iplunumber", qint64(1001)}, {"splutext", "QUESO MAQUINA"}, {"sunidadumx", "KG"},
        {"rcantidadumx", 1.0}, {"bfavorito", "T"}, {"bivaexento", "F"}, {"rtopedescuento", 100.0}});
  StockInicial(bd, QStringLiteral("QUESO"), 12.5);

  // Promotions of the common kinds: every day, on every branch and list. The end's time of day is
  // one second before the start's, so the daily window is the whole day in any time zone.
  struct Promo {
    const char* nombre;
    int tipo;
    int tipoRef;
    QString idRef;
    double cantidad, bonifCantidad, monto, porcentaje, montoMinimo;
  };
  const QString efectivo = QStringLiteral("6bf31da0-c472-445d-8f63-09c8f9d9eeae");
  const Promo promos[] = {
      {"15% YERBA MATE", 3, 4, Id("Productos", "1"), 0, 0, 0, 15, 0},
      {"10% LIMPIEZA", 3, 5, Id("Familias", "LIMPIEZA"), 0, 0, 0, 10, 0},
      {"2X1 GASEOSA COLA", 4, 4, Id("Productos", "11"), 1, 1, 0, 0, 0},
      {"850 MENOS CADA 3 GALLETITAS", 6, 4, Id("Productos", "9"), 3, 0, 850, 0, 0},
      {"10% PAGANDO EN EFECTIVO", 1, 2, efectivo, 0, 0, 0, 10, 0},
      {"5% EN COMPRAS DESDE 20000", 2, 0, QString(), 0, 0, 0, 5, 20000},
      {"5% CLIENTE CUENTA CORRIENTE", 0, 0, Id("Clientes", "2"), 0, 0, 0, 5, 0}};
  for (const Promo& p : promos) {
    auto valor = [](double v) { return v != 0 ? QVariant(v) : QVariant(); };
    Fila(bd, "Promociones", QString::fromLatin1(p.nombre),
         {{"sdescripcion", p.nombre}, {"sleyendaticket", p.nombre}, {"itipo", qint64(p.tipo)},
          {"fvigenciadesde", "2024-01-01T03:00:00.000Z"}, {"fvigenciahasta", "2099-12-31T02:59:59.000Z"},
          {"blunes", "T"}, {"bmartes", "T"}, {"bmiercoles", "T"}, {"bjueves", "T"}, {"bviernes", "T"}, {"bsabado", "T"},
          {"bdomingo", "T"}, {"cond1itiporef", qint64(p.tipoRef)},
          {"cond1idref", p.idRef.isEmpty() ? QVariant() : QVariant(p.idRef)}, {"cond1rcantidad", valor(p.cantidad)},
          {"cond1rmonto", valor(p.montoMinimo)}, {"bonif1rcantidad", valor(p.bonifCantidad)},
          {"bonif1rmonto", valor(p.monto)}, {"bonif1rporcentaje", valor(p.porcentaje)}, {"idsucursal", qint64(-1)},
          {"ilistadeprecios", qint64(0)}, {"baplicasobreelprecio", "F"}});
  }

  Fila(bd, "TiposCliente", "CONSUMIDOR FINAL", {{"stipocliente", "CONSUMIDOR FINAL"}});
  Fila(bd, "Clientes", "1",
       {{"scodcliente", "1"}, {"srazonsocial", "CONSUMIDOR FINAL"}, {"scondicioniva", "Consumidor Final"},
        {"scuit", ""}, {"sdocumento", "0"}, {"bcredito", "F"}, {"rlimitecredito", 0.0}, {"bfavorito", "T"},
        {"ilistadeprecios", qint64(1)}, {"idtipocliente", Id("TiposCliente", "CONSUMIDOR FINAL")}, {"bfidelizar", "F"},
        {"rtopedescuento", 100.0}});
  Fila(bd, "Clientes", "2",
       {{"scodcliente", "2"}, {"srazonsocial", "CLIENTE CUENTA CORRIENTE"}, {"scondicioniva", "Consumidor Final"},
        {"sdocumento", "20111222"}, {"bcredito", "T"}, {"rlimitecredito", 50000.0}, {"ilistadeprecios", qint64(1)},
        {"idtipocliente", Id("TiposCliente", "CONSUMIDOR FINAL")}, {"bfidelizar", "F"}, {"rtopedescuento", 100.0}});

  Fila(bd, "TiposCondVenta", "CDO", {{"scondventa", "CDO"}, {"sdescripcion", "CONTADO"}, {"bcontado", "T"}});
  Fila(bd, "TiposCondVenta", "CRE", {{"scondventa", "CRE"}, {"sdescripcion", "CUENTA CORRIENTE"}, {"bcontado", "F"}});

  struct Pago { const char* codigo; const char* nombre; int tipo; };
  for (const Pago& p : {Pago{"EFE", "EFECTIVO", 0}, Pago{"TDE", "TARJETA DE DEBITO", 1}, Pago{"TCR", "TARJETA DE CREDITO", 2},
                        Pago{"TRA", "TRANSFERENCIA", 5}})
    Fila(bd, "TiposCondPago", QString::fromLatin1(p.codigo),
         {{"scondpago", p.codigo}, {"sdescripcion", p.nombre}, {"itipo", qint64(p.tipo)}});

  // Cash-movement kinds by family (iTipo): 0 the manual movements the cashier picks, 1 a cash
  // sale's payments, 2 a payment of an account sale from the sales list, 3 and 4 the closing's
  // shortage and surplus, 7 the customers' account payments and collections.
  struct Mov { const char* nombre; int signo; int tipo; };
  for (const Mov& m : {Mov{"INGRESO DE EFECTIVO", 1, 0}, Mov{"RETIRO DE EFECTIVO", -1, 0}, Mov{"GASTOS VARIOS", -1, 0},
                       Mov{"VENTA CONTADO", 1, 1}, Mov{"PAGO CONTADO", 1, 2}, Mov{"FALTANTE DE CAJA", -1, 3},
                       Mov{"SOBRANTE DE CAJA", 1, 4}, Mov{"COBRANZA CUENTA CORRIENTE", 1, 7}})
    Fila(bd, "TiposMovCaja", QString::fromLatin1(m.nombre),
         {{"stipomovcaja", m.nombre}, {"isumaresta", qint64(m.signo)}, {"itipo", qint64(m.tipo)}});
  // Stock-move kinds by family: 0 the manual moves of the new-move dialog, 1 a transfer (its
  // origin lines take the stock out), 2 a replenishment order, 3 an inventory count (its lines
  // carry signed differences).
  for (const Mov& m : {Mov{"INGRESO DE MERCADERIA", 1, 0}, Mov{"EGRESO DE MERCADERIA", -1, 0},
                       Mov{"TRANSFERENCIA ENTRE DEPOSITOS", -1, 1}, Mov{"PEDIDO DE REPOSICION", 1, 2},
                       Mov{"AJUSTE DE INVENTARIO", 1, 3}})
    Fila(bd, "TiposMovStock", QString::fromLatin1(m.nombre),
         {{"stipomovstock", m.nombre}, {"isumaresta", qint64(m.signo)}, {"itipo", qint64(m.tipo)}});

  for (int valor : {100, 200, 500, 1000, 2000, 10000, 20000})
    Fila(bd, "Billetes", QString::number(valor),
         {{"sdescripcion", QStringLiteral("$ %1").arg(valor)}, {"rvalor", double(valor)}});

  // Gift cards of the current-account customer: a money card, a product card for three units of
  // the first product, and one already used.
  const QVariant cliente = Id("Clientes", "2");
  Fila(bd, "GiftCards", "REGALO",
       {{"idcliente", cliente}, {"scodigo", "REGALO"}, {"stipo", "M"}, {"rvalor", 500.0}});
  Fila(bd, "GiftCards", "CAFE03",
       {{"idcliente", cliente}, {"scodigo", "CAFE03"}, {"stipo", "I"}, {"rvalor", 3.0}, {"idproducto", Id("Productos", "1")}});
  Fila(bd, "GiftCards", "USADA1",
       {{"idcliente", cliente}, {"scodigo", "USADA1"}, {"stipo", "M"}, {"rvalor", 1000.0},
        {"faplicacion", "2026-01-02T15:00:00.000Z"}});

  // The header bar's web-app buttons (addresses of the stand-in's own web server).
  struct App { const char* nombre; const char* url; };
  qint64 orden = 1;
  for (const App& a : {App{"Panel", "http://127.0.0.1/panel"}, App{"Reportes", "127.0.0.1/reportes"}})
    Fila(bd, "WebApps", QString::fromLatin1(a.nombre),
         {{"snombre", a.nombre}, {"surl", a.url}, {"iorden", orden++}, {"bactivo", "T"}});
}

void VariosPuntosDeVenta(TBaseNube& bd) {
  Sucursal(bd, 2, "SUCURSAL NORTE");
  PuntoDeVenta(bd, 2, 1);
  PuntoDeVenta(bd, 3, 2);
  PuntoDeVenta(bd, 4, 2);
}

void MuchosProductos(TBaseNube& bd, int cantidad) {
  const TRecursoNube* r = bd.Recurso(QStringLiteral("Productos"));
  for (int i = 1; i <= cantidad; ++i) {
    const QString codigo = QString::number(100000 + i);
    TFilaNube f = {{"id", IdSemilla(QStringLiteral("Productos"), codigo)},
                   {"idempresa", QString::fromLatin1(IdEmpresaDemo)},
                   {"scodproducto", codigo},
                   {"sean", Ean13(QStringLiteral("2%1").arg(i, 11, 10, QLatin1Char('0')))},
                   {"snombre", QStringLiteral("ARTICULO %1").arg(i)},
                   {"rpreciou", double(100 + i % 5000)},
                   {"rporciva", 21.0},
                   {"bactivo", QStringLiteral("T")},
                   {"idfamilia", Id("Familias", "ALMACEN")},
                   {"sfamilia", QStringLiteral("ALMACEN")}};
    bd.Guardar(*r, std::move(f), QString::fromLatin1(SelloInicialModelo));
  }
}

void ModeloCambiado(TBaseNube& bd) {
  QByteArray doc = bd.Documento(QStringLiteral("Productos"));
  // Before the closing braces of "properties" and of the document.
  doc.insert(doc.size() - 2, R"(,"snuevacolumna":{"type":"string","required":false,"length":100,)"
                      R"("postgresql":{"columnName":"snuevacolumna","dataType":"character varying","nullable":"YES"}})");
  bd.CambiarDocumento(QStringLiteral("Productos"), doc);
  bd.Ejecutar(QStringLiteral("UPDATE \"Modelos\" SET ultimamodificacionddl = ?, updatedon = ? WHERE idtabla = 'Productos'"),
              {NuevoSelloNube(), NuevoSelloNube()});
}

// A pizza whose line editor shows options and an add-on: the sauces are a group of their own
// with a configured choice of exactly one, the extras take the pizza's own bounds (none), and a
// portion of faina hangs from it as an add-on line.
void DemoOpcionales(TBaseNube& bd) {
  Fila(bd, "Familias", "ROTISERIA",
       {{"sfamilia", "ROTISERIA"}, {"bfavorito", "T"}, {"icanventas", qint64(0)}, {"iorden", qint64(7)}});
  struct Prod {
    const char* codigo;
    const char* nombre;
    double precio;
    const char* grupo;  // sAgruparPor of an option; nullptr for the pizza and the add-on
    QVariant minimo, maximo;
  };
  const Prod productos[] = {{"2001", "PIZZA MUZZARELLA", 8500, nullptr, qint64(0), qint64(0)},
                            {"2002", "SALSA DE TOMATE", 0, "SALSAS", qint64(1), qint64(1)},
                            {"2003", "SALSA PICANTE", 0, "SALSAS", qint64(1), qint64(1)},
                            {"2004", "EXTRA ACEITUNAS", 600, "EXTRAS", QVariant(), QVariant()},
                            {"2005", "EXTRA JAMON", 900, "EXTRAS", QVariant(), QVariant()},
                            {"2006", "EXTRA MORRON", 500, "EXTRAS", QVariant(), QVariant()},
                            {"2007", "PORCION DE FAINA", 1200, nullptr, QVariant(), QVariant()}};
  for (const Prod& p : productos) {
    Fila(bd, "Productos", QString::fromLatin1(p.codigo),
         {{"scodproducto", p.codigo}, {"sean", p.codigo}, {"snombre", p.nombre}, {"sdescripcion", p.nombre},
          {"rpreciou", p.precio}, {"rcostou", p.precio * 0.5}, {"rporciva", 21.0}, {"rporcdgr", 0.0},
          {"rvalorimpinterno", 0.0}, {"rstock", 100.0}, {"idecimales", qint64(0)}, {"stipoproducto", "P"},
          {"idfamilia", Id("Familias", "ROTISERIA")}, {"sfamilia", "ROTISERIA"}, {"bfavorito", "F"},
          {"besfraccionado", "F"}, {"bivaexento", "F"}, {"boferta", "F"}, {"rtopedescuento", 100.0},
          {"sagruparpor", p.grupo ? QVariant(QString::fromLatin1(p.grupo)) : QVariant()},
          {"icantminimaopcionales", p.minimo}, {"icantmaximaopcionales", p.maximo}});
    StockInicial(bd, QString::fromLatin1(p.codigo), 100.0);
  }
  const QString pizza = Id("Productos", "2001");
  for (const char* codigo : {"2002", "2003", "2004", "2005", "2006", "2007"}) {
    const bool adicional = QLatin1String(codigo) == QLatin1String("2007");
    Fila(bd, "Productosextendido", QString::fromLatin1(codigo),
         {{"stipoextendido", adicional ? "A" : "O"}, {"idproducto", Id("Productos", QString::fromLatin1(codigo))},
          {"idproductoextendido", pizza}, {"rcantidad", 1.0}});
  }
}


// What the sale screen's panels show beyond the favourites: a department product (type "U"),
// families that are not favourites, income and expense cash-movement types of iTipo 0, and a
// notice for the operator.
void DemoPaneles(TBaseNube& bd) {
  int orden = 20;
  for (const char* f : {"MASCOTAS", "PERFUMERIA"})
    Fila(bd, "Familias", QString::fromLatin1(f),
         {{"sfamilia", f}, {"bfavorito", "F"}, {"icanventas", qint64(0)}, {"iorden", qint64(++orden)}});
  Fila(bd, "Productos", "3001",
       {{"scodproducto", "3001"}, {"sean", "3001"}, {"snombre", "VARIOS"}, {"sdescripcion", "VARIOS"},
        {"rpreciou", 0.0}, {"rcostou", 0.0}, {"rporciva", 21.0}, {"rporcdgr", 0.0}, {"rvalorimpinterno", 0.0},
        {"rstock", 0.0}, {"idecimales", qint64(0)}, {"stipoproducto", "U"}, {"idfamilia", Id("Familias", "ALMACEN")},
        {"sfamilia", "ALMACEN"}, {"bfavorito", "T"}, {"besfraccionado", "F"}, {"bivaexento", "F"}, {"boferta", "F"},
        {"rtopedescuento", 100.0}});
  struct Mov { const char* nombre; int signo; };
  for (const Mov& m : {Mov{"VENTA DE BOLSAS", 1}, Mov{"PAGO A PROVEEDOR", -1}})
    Fila(bd, "TiposMovCaja", QString::fromLatin1(m.nombre),
         {{"stipomovcaja", m.nombre}, {"isumaresta", qint64(m.signo)}, {"itipo", qint64(0)}});
  Fila(bd, "Notificaciones", "BIENVENIDA",
       {{"stitulo", "Bienvenido a Mostrova"},
        {"scuerpo", "La cuenta de demostración tiene productos, clientes y familias para probar la venta."},
        {"ffecha", NuevoSelloNube()}, {"fvencimiento", "2099-12-31T00:00:00.000Z"}, {"iprioridad", qint64(2)},
        {"bactivo", "T"}});
}
}  // namespace

QStringList SemillasConocidas() {
  return {"demo",           "varios-pv",        "ninguno-libre",   "usuarios",
          "productos-25000", "productos-100000", "modelo-cambiado", "demo-servicios"};
}

namespace {

// The current account of the credit customer "2", as the cloud keeps it: two account sales of
// another point of sale (one partly paid), a collection with its balance left, and 120 points.
void DemoCuentas(TBaseNube& bd) {
  const QVariant cliente = Id("Clientes", "2");
  Fila(bd, "Ventas", "CUENTA-1",
       {{"idcliente", cliente}, {"idpv", qint64(2)}, {"idnumdoc", qint64(101)}, {"idtipodoc", "FCB"}, {"scondventa", "CRE"},
        {"rtotbruto", 1500.0}, {"rtotsaldo", 1500.0}, {"iaplicstock", qint64(-1)}, {"banulado", "F"},
        {"fdocumento", "2026-01-10T15:00:00.000Z"}, {"fcarga", "2026-01-10T15:00:00.000Z"}});
  Fila(bd, "Ventas", "CUENTA-2",
       {{"idcliente", cliente}, {"idpv", qint64(2)}, {"idnumdoc", qint64(102)}, {"idtipodoc", "FCB"}, {"scondventa", "CRE"},
        {"rtotbruto", 800.0}, {"rtotsaldo", 500.0}, {"iaplicstock", qint64(-1)}, {"banulado", "F"},
        {"fdocumento", "2026-01-20T15:00:00.000Z"}, {"fcarga", "2026-01-20T15:00:00.000Z"}});
  Fila(bd, "MovCaja", "COBRANZA-1",
       {{"idcliente", cliente}, {"idpv", qint64(2)}, {"fmovimiento", "2026-01-25T15:00:00.000Z"}, {"rimporte", 200.0},
        {"rsaldodisponible", 200.0}, {"stipomovcaja", "COBRANZA CUENTA CORRIENTE"},
        {"idtipomovcaja", Id("TiposMovCaja", "COBRANZA CUENTA CORRIENTE")}, {"sobservacion", "Pago de CLIENTE CUENTA CORRIENTE"},
        {"scondpago", "EFECTIVO"}, {"banulado", "F"}, {"bmovimientoauto", "T"}});
  Fila(bd, "MovPuntos", "PUNTOS-1",
       {{"idcliente", cliente}, {"stipo", "VENTA"}, {"isumaresta", 1.0}, {"ipuntosfidelizacion", qint64(120)}});
}

// A customer registered for VAT: the shop is a "Responsable Inscripto" one, so a sale to this
// customer is an A document where the counter's final consumer gets a B one.
void DemoClienteInscripto(TBaseNube& bd) {
  Fila(bd, "TiposCliente", "RESPONSABLE INSCRIPTO", {{"stipocliente", "RESPONSABLE INSCRIPTO"}});
  Fila(bd, "Clientes", "3",
       {{"scodcliente", "3"}, {"srazonsocial", "FERRETERIA LOS ALAMOS S.R.L."},
        {"scondicioniva", "Responsable Inscripto"}, {"scuit", "30709876542"}, {"sdomicilio", "Calle 12 850"},
        {"slocalidad", "La Plata"}, {"sprovincia", "Buenos Aires"}, {"bcredito", "F"}, {"rlimitecredito", 0.0},
        {"ilistadeprecios", qint64(1)}, {"idtipocliente", Id("TiposCliente", "RESPONSABLE INSCRIPTO")},
        {"bfidelizar", "F"}, {"rtopedescuento", 100.0}});
}

// The demo account, one function after another. Each issue adds the rows it needs in a function
// of its own at the end of this list; a function adds rows and never rewrites one that another
// function stored (Fila refuses a key already stored).
// The Yappy wallet of the demo branch and of its first point of sale, so the payment window offers
// "Yappy" against pagos-local, which takes any key that is not blank. Only the Yappy columns of
// rows Demo stored are set: these are the tool's test values, no real account's.
void DemoPagos(TBaseNube& bd) {
  bd.Ejecutar(
      QStringLiteral("UPDATE \"Sucursales\" SET syappyapikey = ?, syappysecretkey = ?, syappygroupid = ? "
                     "WHERE idsucursal = 1"),
      {QStringLiteral("demo-yappy-api-key"), QStringLiteral("demo-yappy-secret-key"), QStringLiteral("DEMO-GRUPO-1")});
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET syappydeviceid = ? WHERE idpv = 1"),
              {QStringLiteral("DEMO-CAJA-1")});
}

// A Mercado Pago account for the demo company, so the payment window offers the Mercado Pago media
// against pagos-local, which takes a stored token of the test form ("TEST-..."). Only the token
// and the user id of the row Demo stored are set: the tool's test values, no real account's.
void DemoMercadoPago(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"Empresas\" SET mpaccess_token = ?, mpuser_id = ?"),
              {QStringLiteral("TEST-demo-mostrova-mercadopago"), QStringLiteral("123456789")});
}

// BIND QR: the till code of the demo's first point of sale and the company's merchant code, so the
// payment window offers "Bind (QR)" against pagos-local. Only those two columns of rows Demo stored
// are set: the tool's test values, no real account's.
void DemoQRBind(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET sqrbindcodigocaja = ? WHERE idpv = 1"),
              {QStringLiteral("DEMO-CAJA-BIND-1")});
  bd.Ejecutar(QStringLiteral("UPDATE \"Empresas\" SET sqrbindcomercio = ?"), {QStringLiteral("DEMO-COMERCIO-BIND")});
}

// Web orders: the demo branch takes delivery orders from the web shop, so the point of sale opens
// the cloud's order websocket once "Recibir pedidos en este dispositivo" (UsarCarritoWEB, a setting
// of the device, off by default) is switched on; until then the flag changes nothing.
void DemoServicios(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"Sucursales\" SET busardeliveryweb = 'T' WHERE idsucursal = 1"));
}

// The day's sales of point of sale 1, as the sales tab lists them: a cash invoice, a credit note
// returning part of it, an invoice on account of a customer of this function's own (the account
// customer "2" keeps the account DemoCuentas gave it) partly paid afterwards, and a cash invoice
// cancelled, each with its items and cash movements, in a shift of their own already closed. They
// are numbered as a shop that has been selling for a while: a ticket point of sale goes on from
// them, and a fiscal printer's or the authority's own numbers, which start at 1, meet none of them.
// The documents are dated a few minutes before the seeding, on the seeding day, since the list
// shows today's sales by default. The rows carry the stamp of the stock counts: the first
// synchronisation downloads the movements stamped within the last months of stock, and the stock
// recalculation adds only the lines stamped after the latest count, so these sales leave the
// counted stock as it is. Prices carry VAT, as the catalogue's: the net is the price without it.
void DemoVentas(TBaseNube& bd) {
  const QString& sello = SelloDeLosConteos();
  // Eight minutes back, not before the local midnight: the shift and its sales stay on the day.
  const QDateTime ahora = QDateTime::currentDateTime();
  QDateTime inicio = ahora.addSecs(-8 * 60);
  if (inicio.date() != ahora.date()) inicio = ahora.date().startOfDay();
  auto en = [&](int minuto) {
    return inicio.addSecs(60 * minuto).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
  };
  auto redondear = [](double v) { return std::round(v * 100.0) / 100.0; };
  const QString caja = Id("Cajas", "VENTAS-DEMO");

  Fila(bd, "Clientes", "4",
       {{"scodcliente", "4"}, {"srazonsocial", "LAURA MARTINEZ"}, {"scondicioniva", "Consumidor Final"},
        {"sdocumento", "27333444"}, {"sdomicilio", "Calle 50 1020"}, {"slocalidad", "La Plata"},
        {"sprovincia", "Buenos Aires"}, {"semail", "laura.martinez@127.0.0.1"}, {"bcredito", "T"},
        {"rlimitecredito", 30000.0}, {"bfavorito", "F"}, {"ilistadeprecios", qint64(1)},
        {"idtipocliente", Id("TiposCliente", "CONSUMIDOR FINAL")}, {"bfidelizar", "F"}, {"rtopedescuento", 100.0}});

  struct Item { const char* producto; double cantidad; double precio; double iva; };
  struct Venta {
    const char* nombre;
    const char* tipo;
    int numero;
    int minuto;
    const char* cliente;       // the customer's code
    const char* razonSocial;
    bool credito;
    double pagado;             // paid on account a minute after an account sale
    bool anulada;              // cancelled a minute after it was made
    int numeroAsociado;        // the invoice a credit note returns (0: none)
    std::vector<Item> items;
  };
  const Venta ventas[] = {
      {"VENTA-CONTADO", "FCB", 121, 1, "1", "CONSUMIDOR FINAL", false, 0, false, 0,
       {{"18", 2, 1250, 10.5}, {"25", 1, 2400, 10.5}}},
      {"NOTA-DE-CREDITO", "NCB", 15, 2, "1", "CONSUMIDOR FINAL", false, 0, false, 121, {{"18", 1, 1250, 10.5}}},
      {"VENTA-A-CUENTA", "FCB", 122, 3, "4", "LAURA MARTINEZ", true, 3000, false, 0,
       {{"5", 2, 3200, 21}, {"3", 1, 1600, 21}}},
      {"VENTA-ANULADA", "FCB", 123, 5, "1", "CONSUMIDOR FINAL", false, 0, true, 0, {{"13", 3, 1100, 21}}}};

  double efectivo = 0, aCredito = 0;
  // A reversing movement keeps the kind of the one it reverses, its text behind "ANULACION VENTA".
  auto movimiento = [&](const QString& nombre, const QString& idVenta, int minuto, double importe, const char* tipo,
                        bool reversion, const QString& observacion) {
    const QString texto = (reversion ? QStringLiteral("ANULACION VENTA") : QString()) + QString::fromLatin1(tipo);
    Fila(bd, "MovCaja", nombre,
         {{"idcaja", caja}, {"idpv", qint64(1)}, {"fmovimiento", en(minuto)}, {"rimporte", importe},
          {"stipomovcaja", texto}, {"idtipomovcaja", Id("TiposMovCaja", QString::fromLatin1(tipo))},
          {"idventa", idVenta}, {"bmovimientoauto", "T"}, {"sobservacion", observacion}, {"scondpago", "EFECTIVO"},
          {"banulado", "F"}, {"soperadorcreacion", "admin"}, {"fcreacion", en(minuto)}},
         sello);
    efectivo += importe;
  };
  for (const Venta& v : ventas) {
    const QString nombre = QString::fromLatin1(v.nombre);
    const QString idVenta = Id("Ventas", nombre);
    const int aplicStock = QByteArray(v.tipo).startsWith("NC") ? 1 : -1;
    double neto = 0, impuestos = 0, bruto = 0;
    int linea = 0;
    for (const Item& i : v.items) {
      const double total = redondear(i.cantidad * i.precio);
      const double netoLinea = redondear(total / (1 + i.iva / 100));
      const double iva = redondear(total - netoLinea);
      neto += netoLinea;
      impuestos += iva;
      bruto += total;
      ++linea;
      Fila(bd, "VentasItems", QStringLiteral("%1/%2").arg(nombre).arg(linea),
           {{"idventa", idVenta}, {"idnumlinea", qint64(linea)}, {"idtipodoc", v.tipo}, {"idpv", qint64(1)},
            {"idnumdoc", qint64(v.numero)}, {"idproducto", Id("Productos", QString::fromLatin1(i.producto))},
            {"rcantidad", i.cantidad}, {"rpreciou", i.precio}, {"rneto", netoLinea}, {"rdescuentos", 0.0},
            {"rpromociones", 0.0}, {"rimpuestos", iva}, {"rporciva", i.iva}, {"rporcdgr", 0.0},
            {"rvalorimpinterno", 0.0}, {"rporcotrosimpuestos", 0.0}, {"rtotal", total},
            {"rcostou", i.precio * 0.6}, {"rvalorpercepiva", 0.0}, {"rvalordgr", 0.0}, {"rvaloriva", iva},
            {"soperadorcreacion", "admin"}, {"fcreacion", en(v.minuto)}},
           sello);
    }
    bruto = redondear(bruto);
    // A cancelled document keeps its items and its balance, with its totals at zero.
    const double cero = v.anulada ? 0.0 : 1.0;
    const QVariant nada;
    Fila(bd, "Ventas", nombre,
         {{"idtipodoc", v.tipo}, {"idpv", qint64(1)}, {"idpvcaea", qint64(0)}, {"idnumdoc", qint64(v.numero)},
          {"idcliente", Id("Clientes", QString::fromLatin1(v.cliente))}, {"fdocumento", en(v.minuto)},
          {"fcarga", en(v.minuto)}, {"rtotneto", cero * redondear(neto)}, {"rtotdescuento", 0.0},
          {"rtotpromociones", 0.0}, {"rtotimpuestos", cero * redondear(impuestos)}, {"rtotbruto", cero * bruto},
          {"rtotsaldo", v.credito ? redondear(bruto - v.pagado) : 0.0}, {"scodvendedor", "1"},
          {"scondventa", v.credito ? "CRE" : "CDO"}, {"scondpago", "EFE"}, {"banulado", v.anulada ? "T" : "F"},
          {"fanulacion", v.anulada ? QVariant(en(v.minuto + 1)) : nada},
          {"soperadoranulacion", v.anulada ? QVariant(QStringLiteral("admin")) : nada},
          {"idnctipodoc", v.numeroAsociado ? QVariant(QStringLiteral("FCB")) : nada},
          {"idncpv", v.numeroAsociado ? QVariant(qint64(1)) : nada},
          {"idncnumdoc", v.numeroAsociado ? QVariant(qint64(v.numeroAsociado)) : nada}, {"cae", ""},
          {"caefchvto", ""}, {"sconcepto", "0"}, {"idsucursal", qint64(1)}, {"iddeposito", qint64(1)},
          {"iaplicstock", qint64(aplicStock)}, {"soperadorcreacion", "admin"}, {"fcreacion", en(v.minuto)}},
         sello);
    if (v.credito) {
      // An account sale moves no cash when it is made; its payment from the sales list does.
      aCredito += bruto;
      movimiento(nombre + QStringLiteral("/PAGO"), idVenta, v.minuto + 1, v.pagado, "PAGO CONTADO", false,
                 QStringLiteral("Pago de ") + QString::fromLatin1(v.razonSocial));
      continue;
    }
    const QString venta = QStringLiteral("Venta a ") + QString::fromLatin1(v.razonSocial);
    // Cash comes in with a sale and goes out with a credit note.
    movimiento(nombre, idVenta, v.minuto, -aplicStock * bruto, "VENTA CONTADO", false, venta);
    if (v.anulada)
      movimiento(nombre + QStringLiteral("/ANULACION"), idVenta, v.minuto + 1, aplicStock * bruto,
                 "VENTA CONTADO", true, venta);
  }
  Fila(bd, "Cajas", "VENTAS-DEMO",
       {{"idpv", qint64(1)}, {"finicio", en(0)}, {"fcierre", en(7)}, {"rsaldoinicial", 0.0}, {"rentradas", 0.0},
        {"rsalidas", 0.0}, {"rtotefectivo", redondear(efectivo)}, {"rtottarjetas", 0.0},
        {"rtotacredito", redondear(aCredito)}, {"rtotmovcaja", 0.0}, {"rdiferencia", 0.0},
        {"rsaldofinal", redondear(efectivo)}, {"soperadorapertura", "admin"}, {"soperadorcierre", "admin"},
        {"fcreacion", en(0)}},
       sello);
}

// The day's purchases of branch 1, as the purchases tab lists them: an invoice B of a supplier of
// this function's own, paid in cash from a shift of its own (beside the sales' shift, never over
// it) and moving the stock of its two products,
// and a supplier's budget bought on credit that moves none. Dated on the seeding day, since the
// list shows today's purchases by default, and stamped as the stock counts are, as DemoVentas's
// sales: the first synchronisation downloads them and the stock recalculation leaves the counted
// stock as it is. The supplier is exempt from VAT: its invoice B carries no tax.
void DemoCompras(TBaseNube& bd) {
  const QString& sello = SelloDeLosConteos();
  // The sales' shift opens eight minutes back (at the local midnight at the earliest) and lasts
  // seven: this one ends before it opens, or, so close to midnight, starts once it has closed.
  const QDateTime ahora = QDateTime::currentDateTime();
  QDateTime ventas = ahora.addSecs(-8 * 60);
  if (ventas.date() != ahora.date()) ventas = ahora.date().startOfDay();
  QDateTime inicio = ventas.addSecs(-6 * 60);
  if (inicio.date() != ventas.date()) inicio = ventas.addSecs(8 * 60);
  auto en = [&](int minuto) {
    return inicio.addSecs(60 * minuto).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
  };
  auto redondear = [](double v) { return std::round(v * 100.0) / 100.0; };
  const QString caja = Id("Cajas", "COMPRAS-DEMO");
  const QString proveedor = Id("Proveedores", "1");
  const char* razonSocial = "LA PLATENSE";

  Fila(bd, "Proveedores", "1",
       {{"scodproveedor", "1"}, {"srazonsocial", razonSocial}, {"sdomicilio", "Av. 44 2150"},
        {"scondicioniva", "Exento"}, {"scuit", "30715554441"}, {"slocalidad", "La Plata"},
        {"sprovincia", "Buenos Aires"}, {"spais", "Argentina"}, {"stelefono", "221 555-0200"},
        {"semail", "ventas@127.0.0.1"}, {"bdeservicios", "F"}, {"bdeproductos", "T"}, {"bcredito", "T"}});

  struct Item { const char* producto; double cantidad; double precio; };
  struct Compra {
    const char* nombre;
    const char* tipo;
    int pv, numero, minuto;
    bool contado;
    bool afectaStock;
    std::vector<Item> items;
  };
  const Compra compras[] = {
      {"COMPRA-CONTADO", "CCB", 5, 120, 1, true, true, {{"2", 10, 780}, {"5", 6, 1920}}},
      {"PRESUPUESTO-CREDITO", "PDC", 1, 45, 3, false, false, {{"11", 12, 1680}}}};
  double pagado = 0;
  for (const Compra& c : compras) {
    const QString nombre = QString::fromLatin1(c.nombre);
    const QString idCompra = Id("Compras", nombre);
    double total = 0;
    int linea = 0;
    for (const Item& i : c.items) {
      const double importe = redondear(i.cantidad * i.precio);
      total += importe;
      ++linea;
      Fila(bd, "ComprasItems", QStringLiteral("%1/%2").arg(nombre).arg(linea),
           {{"idcompra", idCompra}, {"idsucursal", qint64(1)}, {"idnumlinea", qint64(linea)},
            {"iddeposito", qint64(1)}, {"idproducto", Id("Productos", QString::fromLatin1(i.producto))},
            {"rcantidad", i.cantidad}, {"rprecioneto", i.precio}, {"rpreciou", i.precio}, {"rneto", importe},
            {"rdescuentos", 0.0}, {"rimpuestos", 0.0}, {"rporciva", 0.0}, {"rporcdgr", 0.0},
            {"rvalorimpinterno", 0.0}, {"rtotal", importe}, {"soperadorcreacion", "admin"},
            {"fcreacion", en(c.minuto)}},
           sello);
    }
    total = redondear(total);
    Fila(bd, "Compras", nombre,
         {{"idsucursal", qint64(1)}, {"idproveedor", proveedor}, {"idtipodoc", c.tipo}, {"idpv", qint64(c.pv)},
          {"idnumdoc", qint64(c.numero)}, {"fdocumento", en(c.minuto)}, {"fcarga", en(c.minuto)},
          {"fvencimiento", en(c.minuto)}, {"fcontable", en(c.minuto)}, {"rtotneto", total},
          {"rtotdescuento", 0.0}, {"rtotimpuestos", 0.0}, {"rtotbruto", total},
          {"scondventa", c.contado ? "CDO" : "CRE"}, {"rtotsaldo", c.contado ? 0.0 : total}, {"scondpago", "EFE"},
          {"banulado", "F"}, {"bafectarstock", c.afectaStock ? "T" : "F"}, {"cae", ""}, {"caefchvto", ""},
          {"soperadoranulacion", ""}, {"idnctipodoc", ""}, {"cncdisponible", 0.0}, {"iaplicstock", qint64(1)},
          {"bconfirmado", "F"}, {"soperadorcreacion", "admin"}, {"fcreacion", en(c.minuto)}},
         sello);
    if (!c.contado) continue;
    // Cash paid out for the purchase, as the purchase entry records it.
    Fila(bd, "MovCaja", nombre,
         {{"idcaja", caja}, {"idpv", qint64(1)}, {"fmovimiento", en(c.minuto)}, {"rimporte", -total},
          {"stipomovcaja", "GASTOS VARIOS"}, {"idtipomovcaja", Id("TiposMovCaja", "GASTOS VARIOS")},
          {"idcompra", idCompra}, {"bmovimientoauto", "T"},
          {"sobservacion", QStringLiteral("(%1) Factura de Compra B %2-%3")
                               .arg(QLatin1String(razonSocial))
                               .arg(c.pv, 4, 10, QLatin1Char('0'))
                               .arg(c.numero, 8, 10, QLatin1Char('0'))},
          {"scondpago", "EFECTIVO"}, {"banulado", "F"}, {"soperadorcreacion", "admin"}, {"fcreacion", en(c.minuto)}},
         sello);
    pagado += total;
  }
  // The shift opened with the cash the purchase took; its only movement is the payment, no sale.
  const double inicial = 20000.0;
  Fila(bd, "Cajas", "COMPRAS-DEMO",
       {{"idpv", qint64(1)}, {"finicio", en(0)}, {"fcierre", en(4)}, {"rsaldoinicial", inicial}, {"rentradas", 0.0},
        {"rsalidas", redondear(pagado)}, {"rtotefectivo", 0.0}, {"rtottarjetas", 0.0},
        {"rtotacredito", 0.0}, {"rtotmovcaja", -redondear(pagado)}, {"rdiferencia", 0.0},
        {"rsaldofinal", redondear(inicial - pagado)}, {"soperadorapertura", "admin"}, {"soperadorcierre", "admin"},
        {"fcreacion", en(0)}},
       sello);
}

// The stock tab's demo: a central deposit no point of sale works from (no seed's branch uses its
// number), a replenishment kind of its own, and a pending transfer of two products from the main
// branch's deposit to the central one, stamped as the stock counts are so that the first
// synchronisation brings it. The seeded kinds keep their families; none is rewritten here.
void DemoStock(TBaseNube& bd) {
  const QString& sello = SelloDeLosConteos();
  constexpr int kCentral = 9;
  Fila(bd, "Depositos", QString::number(kCentral),
       {{"iddeposito", qint64(kCentral)}, {"sdescripcion", "DEPOSITO CENTRAL"}});
  // Its id sorts after the seeded "PEDIDO DE REPOSICION": new orders still take that one, the
  // family's first.
  Fila(bd, "TiposMovStock", "PEDIDO AL DEPOSITO CENTRAL",
       {{"stipomovstock", "PEDIDO AL DEPOSITO CENTRAL"}, {"isumaresta", qint64(1)}, {"itipo", qint64(2)}});
  // Dated a minute back on the seeding day: the list shows today's documents by default.
  const QString cuando =
      QDateTime::currentDateTimeUtc().addSecs(-60).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
  const QString transferencia = Id("MovStock", "TRANSFERENCIA-DEMO");
  const char* tipo = "TRANSFERENCIA ENTRE DEPOSITOS";
  Fila(bd, "MovStock", "TRANSFERENCIA-DEMO",
       {{"idpv", qint64(1)}, {"idnumdoc", qint64(1)}, {"fmovimiento", cuando}, {"fcarga", cuando},
        {"stipomovstock", tipo}, {"idtipomovstock", Id("TiposMovStock", tipo)}, {"iddeporigen", qint64(1)},
        {"iddepdestino", qint64(kCentral)}, {"baplicado", "F"}, {"banulado", "F"},
        {"sobservacion", "Reposicion del deposito central"}, {"soperadorcreacion", "admin"}, {"fcreacion", cuando}},
       sello);
  struct Linea { const char* producto; double cantidad; };
  int n = 0;
  for (const Linea& l : {Linea{"2", 4}, Linea{"5", 2}}) {
    ++n;
    Fila(bd, "MovStockItems", QStringLiteral("TRANSFERENCIA-DEMO/%1").arg(n),
         {{"idmovstock", transferencia}, {"idpv", qint64(1)}, {"idnumdoc", qint64(1)}, {"iddeposito", qint64(1)},
          {"idproducto", Id("Productos", QString::fromLatin1(l.producto))}, {"rcantidad", l.cantidad},
          {"isumaresta", -1.0}, {"soperadorcreacion", "admin"}, {"fcreacion", cuando}},
         sello);
  }
}

// The cash tab's demo: a box of point of sale 1 opened and closed earlier on the seeding day, before
// the purchases' and the sales' shifts (or after them, so close to midnight), with a manual income
// and an expense of the panels' manual kinds and the banknote count of the income, which matches
// it. Stamped as the stock counts are, so the first synchronisation brings them.
void DemoCaja(TBaseNube& bd) {
  const QString& sello = SelloDeLosConteos();
  const QDateTime ahora = QDateTime::currentDateTime();
  QDateTime ventas = ahora.addSecs(-8 * 60);
  if (ventas.date() != ahora.date()) ventas = ahora.date().startOfDay();
  // The purchases' shift takes the six minutes before the sales' one (or the minutes after it).
  QDateTime inicio = ventas.addSecs(-12 * 60);
  if (inicio.date() != ventas.date()) inicio = ventas.addSecs(14 * 60);
  auto en = [&](int minuto) {
    return inicio.addSecs(60 * minuto).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
  };
  const QString caja = Id("Cajas", "CAJA-DEMO");
  struct Mov { const char* nombre; const char* tipo; double importe; int minuto; const char* observacion; };
  const Mov movimientos[] = {{"CAJA-DEMO/INGRESO", "VENTA DE BOLSAS", 1500.0, 1, "Bolsas del dia"},
                             {"CAJA-DEMO/EGRESO", "PAGO A PROVEEDOR", -300.0, 2, "Flete"}};
  double saldo = 0;
  for (const Mov& m : movimientos) {
    Fila(bd, "MovCaja", QString::fromLatin1(m.nombre),
         {{"idcaja", caja}, {"idpv", qint64(1)}, {"fmovimiento", en(m.minuto)}, {"rimporte", m.importe},
          {"stipomovcaja", m.tipo}, {"idtipomovcaja", Id("TiposMovCaja", QString::fromLatin1(m.tipo))},
          {"sobservacion", m.observacion}, {"scondpago", "EFECTIVO"}, {"banulado", "F"},
          {"bmovimientoauto", "F"}, {"soperadorcreacion", "admin"}, {"fcreacion", en(m.minuto)}},
         sello);
    saldo += m.importe;
  }
  // The income counted: one note of 1000 and one of 500.
  struct Billete { int valor; int cantidad; };
  for (const Billete& b : {Billete{1000, 1}, Billete{500, 1}})
    Fila(bd, "BilletesXMovCaja", QStringLiteral("CAJA-DEMO/INGRESO/%1").arg(b.valor),
         {{"idmovcaja", Id("MovCaja", "CAJA-DEMO/INGRESO")}, {"rvalor", double(b.valor)},
          {"icantidad", qint64(b.cantidad)}, {"soperadorcreacion", "admin"}, {"fcreacion", en(3)}},
         sello);
  Fila(bd, "Cajas", "CAJA-DEMO",
       {{"idpv", qint64(1)}, {"finicio", en(0)}, {"fcierre", en(4)}, {"rsaldoinicial", 0.0}, {"rentradas", 1500.0},
        {"rsalidas", 300.0}, {"rtotefectivo", 0.0}, {"rtottarjetas", 0.0}, {"rtotacredito", 0.0},
        {"rtotmovcaja", saldo}, {"rdiferencia", 0.0}, {"rsaldofinal", saldo}, {"soperadorapertura", "admin"},
        {"soperadorcierre", "admin"}, {"fcreacion", en(0)}},
       sello);
}

// The catalogue's suppliers and a recipe: a "Responsable Inscripto" supplier of products (the
// first one the product editor offers, by name), a "Monotributista" one of services, and the
// product "SANDWICH DE MILANESA" of type "Receta" from the first, made of two ingredients of its own.
void DemoCatalogo(TBaseNube& bd) {
  struct Prov {
    const char* codigo;
    const char* razonSocial;
    const char* condicion;
    const char* cuit;
    const char* productos;
    const char* servicios;
  };
  for (const Prov& p : {Prov{"2", "DISTRIBUIDORA DEL SUR S.A.", "Responsable Inscripto", "30716667772", "T", "F"},
                        Prov{"3", "SERVICIOS TECNICOS GOMEZ", "Monotributista", "20287778883", "F", "T"}})
    Fila(bd, "Proveedores", QString::fromLatin1(p.codigo),
         {{"scodproveedor", p.codigo}, {"srazonsocial", p.razonSocial}, {"sdomicilio", "Calle 7 1234"},
          {"scondicioniva", p.condicion}, {"scuit", p.cuit}, {"slocalidad", "La Plata"},
          {"sprovincia", "Buenos Aires"}, {"spais", "Argentina"}, {"stelefono", "221 555-0300"},
          {"semail", "proveedor@127.0.0.1"}, {"bdeservicios", p.servicios}, {"bdeproductos", p.productos},
          {"bcredito", "F"}});
  const QString proveedor = Id("Proveedores", "2");
  struct Prod {
    const char* codigo;
    const char* nombre;
    double precio;
    const char* tipo;
  };
  const Prod productos[] = {{"4001", "SANDWICH DE MILANESA", 5200, "R"},
                            {"4002", "PAN DE SANDWICH", 400, "P"},
                            {"4003", "MILANESA DE CARNE", 1800, "P"}};
  for (const Prod& p : productos) {
    Fila(bd, "Productos", QString::fromLatin1(p.codigo),
         {{"scodproducto", p.codigo}, {"sean", p.codigo}, {"snombre", p.nombre}, {"sdescripcion", p.nombre},
          {"rpreciou", p.precio}, {"rcostou", p.precio * 0.5}, {"rporciva", 21.0}, {"rporcdgr", 0.0},
          {"rvalorimpinterno", 0.0}, {"rstock", 20.0}, {"idecimales", qint64(0)}, {"stipoproducto", p.tipo},
          {"idfamilia", Id("Familias", "ROTISERIA")}, {"sfamilia", "ROTISERIA"}, {"idproveedor", proveedor},
          {"bfavorito", "F"}, {"besfraccionado", "F"}, {"bivaexento", "F"}, {"boferta", "F"},
          {"rtopedescuento", 100.0}});
    StockInicial(bd, QString::fromLatin1(p.codigo), 20.0);
  }
  const QString receta = Id("Productos", "4001");
  struct Insumo {
    const char* codigo;
    double cantidad;
  };
  for (const Insumo& i : {Insumo{"4002", 2.0}, Insumo{"4003", 1.0}})
    Fila(bd, "Productosextendido", QStringLiteral("RECETA-") + QLatin1String(i.codigo),
         {{"stipoextendido", "R"}, {"idproducto", Id("Productos", QString::fromLatin1(i.codigo))},
          {"idproductoextendido", receta}, {"rcantidad", i.cantidad}});
}

// The labels' demo: a product on offer, so the offer sheets show their picture, and a garment whose
// name carries its size mark, for the size labels.
void DemoEtiquetas(TBaseNube& bd) {
  struct Prod {
    const char* codigo;
    const char* nombre;
    double precio;
    const char* oferta;
  };
  for (const Prod& p : {Prod{"5001", "DULCE DE MEMBRILLO 500 G", 1650, "T"}, Prod{"5002", "REMERA T.42", 8900, "F"}}) {
    const QString codigo = QString::fromLatin1(p.codigo);
    Fila(bd, "Productos", codigo,
         {{"scodproducto", p.codigo}, {"sean", Ean13(QStringLiteral("779200000") + codigo.right(3))},
          {"snombre", p.nombre}, {"sdescripcion", p.nombre}, {"rpreciou", p.precio}, {"rcostou", p.precio * 0.6},
          {"rporciva", 21.0}, {"rporcdgr", 0.0}, {"rvalorimpinterno", 0.0}, {"rstock", 10.0}, {"rstockminimo", 2.0},
          {"idecimales", qint64(0)}, {"stipoproducto", "P"}, {"idfamilia", Id("Familias", "ALMACEN")},
          {"sfamilia", "ALMACEN"}, {"bfavorito", "F"}, {"besfraccionado", "F"}, {"bivaexento", "F"},
          {"boferta", p.oferta}, {"bpublicarweb", "F"}, {"icanventas", qint64(0)}, {"rtopedescuento", 100.0}});
    StockInicial(bd, codigo, 10.0);
  }
}

// The purchasing demo: the provincial gross-income tax and an internal tax beside the seeded VAT
// rates, so a purchase's tax detail has more than VAT; an occasional supplier and a tax-exempt one
// beside those the other seeds store; and the products supplier's own list, two of whose items
// carry the barcode of a demo product (one in its second barcode), so an order can tie them.
void DemoProveedores(TBaseNube& bd) {
  struct Imp { const char* nombre; double porc; qint64 tipo; };
  for (const Imp& i : {Imp{"DGR 3%", 3, 3}, Imp{"IMPUESTOS INTERNOS", 8, 1}})
    Fila(bd, "Impuestos", QString::fromLatin1(i.nombre),
         {{"simpuesto", i.nombre}, {"rporc", i.porc}, {"idtipoimpuesto", i.tipo}, {"itipo", qint64(1)}});
  struct Prov {
    const char* codigo;
    const char* razonSocial;
    const char* condicion;
    const char* cuit;
    const char* productos;
    const char* servicios;
  };
  for (const Prov& p : {Prov{"4", "FERIA DE ABASTO ROSARIO", "Eventual", "20301112224", "T", "F"},
                        Prov{"5", "COOPERATIVA EL ROSAL", "Exento", "30709998885", "T", "T"}})
    Fila(bd, "Proveedores", QString::fromLatin1(p.codigo),
         {{"scodproveedor", p.codigo}, {"srazonsocial", p.razonSocial}, {"sdomicilio", "Bv. Oroño 900"},
          {"scondicioniva", p.condicion}, {"scuit", p.cuit}, {"slocalidad", "Rosario"},
          {"sprovincia", "Santa Fe"}, {"spais", "Argentina"}, {"stelefono", "341 555-0400"},
          {"semail", "compras@127.0.0.1"}, {"bdeservicios", p.servicios}, {"bdeproductos", p.productos},
          {"bcredito", "T"}});
  const QString proveedor = Id("Proveedores", "2");
  auto ean = [](int n) { return Ean13(QStringLiteral("779%1").arg(100000000 + n, 9, 10, QLatin1Char('0'))); };
  struct Item {
    const char* codigo;
    const char* nombre;
    QString sean, sean2;
    double neto, iva, bulto;
  };
  const Item items[] = {{"DS-100", "YERBA MATE 1 KG X 10", ean(1), QString(), 2200, 21, 10},
                        {"DS-200", "AZUCAR 1 KG", QStringLiteral("7790000000017"), ean(2), 650, 21, 1},
                        {"DS-300", "GALLETITAS SURTIDAS 400 G", QStringLiteral("7790000000024"), QString(), 900, 21, 1}};
  for (const Item& i : items)
    Fila(bd, "ProductosXProveedor", QString::fromLatin1(i.codigo),
         {{"idproveedor", proveedor}, {"scodproveedor", i.codigo}, {"sean", i.sean}, {"sean2", i.sean2},
          {"snombre", i.nombre}, {"rprecioneto", i.neto}, {"rpreciofinal", std::round(i.neto * (100 + i.iva)) / 100.0},
          {"rporciva", i.iva}, {"rporcdgr", 0.0}, {"rvalorimpinterno", 0.0}, {"rcantidadxbulto", i.bulto},
          {"besfraccionado", "F"}, {"sfamilia", "ALMACEN"}});
}

// The stock counts' demo: every seeded product counted in the main branch's deposit on the first
// day of stock data (the day PrimerDiaDeStockISO gives when the account is seeded), at the stock
// the product had on that day: its later count less what the seeded documents moved between the
// two. The point of sale's stock is the count at the newest day most products were counted on, plus
// the lines inserted after it; the stock history is the first-day count plus every line inserted
// after the first day. Both are mirrored here over the seed's own rows, each with its own
// conditions, so the history's last balance is the stock a new user sees. The later counts stay
// the newest: the stock recalculated is the same.
void DemoInventario(TBaseNube& bd) {
  QString dia = PrimerDiaDeStockISO();
  if (dia.startsWith('\'') && dia.endsWith('\'') && dia.size() >= 2) dia = dia.mid(1, dia.size() - 2);
  // The count day the recalculation will take: the newest one more than half the products were
  // counted on, the first day's counts (one per product) included.
  const auto conteo = bd.Consultar(QStringLiteral(
      "SELECT fstock FROM \"Stockenfecha\" GROUP BY fstock HAVING count(1) > "
      "(SELECT count(1) FROM \"Productos\" WHERE deletedon IS NULL)/2 ORDER BY fstock DESC LIMIT 1"));
  const QString D = conteo.empty() ? QString() : conteo[0][0].toString();
  const bool antes = !D.isEmpty() && dia < D;
  // What the recalculation adds over the newest count: lines inserted after D, of the product
  // kinds that keep stock, never cancelled.
  const QString recalculo = QStringLiteral(
      "CASE WHEN UPPER(P.stipoproducto) IN ('P','I','R') THEN ("
      "(SELECT IFNULL(SUM(VI.rcantidad*V.iaplicstock),0) FROM \"Ventas\" V, \"VentasItems\" VI WHERE VI.idventa=V.id "
      "AND VI.idproducto=P.id AND VI.rcantidad IS NOT NULL AND V.iddeposito=1 "
      "AND (UPPER(V.banulado)<>'T' OR V.banulado IS NULL) AND VI.insertedon>:d)"
      "+(SELECT IFNULL(SUM(VS.rcantidad*V.iaplicstock),0) FROM \"Ventas\" V, \"VentasStock\" VS WHERE VS.idventa=V.id "
      "AND VS.idproducto=P.id AND VS.rcantidad IS NOT NULL AND V.iddeposito=1 "
      "AND (UPPER(V.banulado)<>'T' OR V.banulado IS NULL) AND VS.insertedon>:d)"
      "+(SELECT IFNULL(SUM(MSI.rcantidad*MSI.isumaresta),0) FROM \"MovStock\" MS, \"MovStockItems\" MSI "
      "WHERE MS.id=MSI.idmovstock AND MSI.iddeposito=1 AND MSI.idproducto=P.id AND MSI.rcantidad IS NOT NULL "
      "AND (UPPER(MS.banulado)<>'T' OR MS.banulado IS NULL) AND UPPER(MS.baplicado)='T' AND MSI.insertedon>:d)"
      "+(SELECT IFNULL(SUM(CI.rcantidad*C.iaplicstock),0) FROM \"Compras\" C, \"ComprasItems\" CI "
      "WHERE CI.idcompra=C.id AND CI.idproducto=P.id AND CI.rcantidad IS NOT NULL AND UPPER(C.bafectarstock)='T' "
      "AND CI.iddeposito=1 AND (UPPER(C.banulado)<>'T' OR C.banulado IS NULL) AND CI.insertedon>:d)"
      ") ELSE 0 END");
  // What the history adds over the first-day count: lines whose document or own row was inserted
  // after the first day; a cancelled one shows and is reversed, so it adds nothing.
  const QString historial = QStringLiteral(
      "(SELECT IFNULL(SUM(VI.rcantidad*V.iaplicstock),0) FROM \"Ventas\" V, \"VentasItems\" VI WHERE VI.idventa=V.id "
      "AND V.iddeposito=1 AND VI.idproducto=P.id AND (V.insertedon>:f OR VI.insertedon>:f) "
      "AND (V.banulado<>'T' OR V.banulado IS NULL))"
      "+(SELECT IFNULL(SUM(VS.rcantidad*V.iaplicstock),0) FROM \"Ventas\" V, \"VentasStock\" VS WHERE VS.idventa=V.id "
      "AND V.iddeposito=1 AND VS.idproducto=P.id AND (V.insertedon>:f OR VS.insertedon>:f) "
      "AND (V.banulado<>'T' OR V.banulado IS NULL))"
      "+(SELECT IFNULL(SUM(MSI.rcantidad*MSI.isumaresta),0) FROM \"MovStock\" MS, \"MovStockItems\" MSI, "
      "\"TiposMovStock\" TPS WHERE MS.baplicado='T' AND TPS.id=MS.idtipomovstock AND MSI.idmovstock=MS.id "
      "AND MSI.iddeposito=1 AND MSI.idproducto=P.id "
      "AND ((MS.insertedon>:f AND MSI.isumaresta<>0) OR MSI.insertedon>:f) "
      "AND (MS.banulado<>'T' OR MS.banulado IS NULL))"
      "+(SELECT IFNULL(SUM(CI.rcantidad*C.iaplicstock),0) FROM \"Compras\" C, \"ComprasItems\" CI "
      "WHERE CI.idcompra=C.id AND C.bafectarstock='T' AND CI.iddeposito=1 AND CI.idproducto=P.id "
      "AND (C.insertedon>:f OR CI.insertedon>:f) AND (C.banulado<>'T' OR C.banulado IS NULL))");
  QString sql = QStringLiteral(
      "SELECT P.id, COALESCE((SELECT S.rstock FROM \"Stockenfecha\" S WHERE S.idproducto = P.id AND S.iddeposito = 1 "
      "ORDER BY S.fstock DESC LIMIT 1), 0)");
  if (antes) sql += QStringLiteral(", ") + recalculo + QStringLiteral(", ") + historial;
  sql += QStringLiteral(" FROM \"Productos\" P WHERE P.deletedon IS NULL ORDER BY P.id");
  // The two days go in as bound values, never spliced into the text.
  std::vector<QVariant> valores;
  if (antes) {
    sql.replace(QStringLiteral(":d"), QStringLiteral("?1")).replace(QStringLiteral(":f"), QStringLiteral("?2"));
    valores = {D, dia};
  }
  const auto productos = bd.Consultar(sql, valores);
  for (const auto& p : productos) {
    const double stock = antes ? p[1].toDouble() + p[2].toDouble() - p[3].toDouble() : p[1].toDouble();
    Fila(bd, "Stockenfecha", QStringLiteral("INVENTARIO/") + p[0].toString(),
         {{"iddeposito", qint64(1)}, {"idproducto", p[0]}, {"fstock", dia}, {"rstock", stock}},
         SelloDeLosConteos());
  }
}

// A waiter without a pairing code beside the seeded ones, so that the waiters' app pairing has
// someone to pair.
void DemoLAN(TBaseNube& bd) {
  Fila(bd, "Vendedores", "RUIZ",
       {{"scodvendedor", "4"}, {"sapellido", "RUIZ"}, {"snombre", "Vendedor"}, {"bcredito", "F"},
        {"idsucursal", qint64(1)}});
}

void (*const kFuncionesDemo[])(TBaseNube&) = {Demo,        DemoCuentas,          DemoOpcionales,
                                              DemoPaneles, DemoClienteInscripto, DemoPagos,
                                              DemoMercadoPago, DemoQRBind,        DemoServicios,
                                              DemoVentas,  DemoCompras,          DemoStock,
                                              DemoCaja,    DemoCatalogo,         DemoEtiquetas,
                                              DemoProveedores, DemoInventario,      DemoLAN};

// The variant "demo-servicios": point of sale 1 serves price-checker terminals, so the program
// listens on the price checkers' port (9101, every address) only on this seed, never on the plain
// demo.
void VerificadorDePrecios(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET busarverificadordeprecios = 'T' WHERE idpv = 1"));
}

void PantallaAlCliente(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET busarpantallaalcliente = 'T' WHERE idpv = 1"));
}

// The variant without tables and without delivery, over whatever the seed stored: the company's
// two settings, no riders, and no delivery orders from the web shop either.
void SinMesasNiDelivery(TBaseNube& bd) {
  bd.Ejecutar(QStringLiteral("UPDATE \"Empresas\" SET icantidaddemesas = 0, busardelivery = 'F'"));
  bd.Ejecutar(QStringLiteral("UPDATE \"Sucursales\" SET busardeliveryweb = 'F'"));
  if (bd.Recurso(QStringLiteral("Delivery"))) bd.Ejecutar(QStringLiteral("DELETE FROM \"Delivery\""));
}

// The variant whose first point of sale is of another kind (a fiscal printer's, an electronic
// invoice's), over whatever the seed stored. Customer 3 of the demo is the one its A invoices need
// (registered for VAT, a CUIT with its check digit); a seed without it is refused, since such a
// point of sale would have no customer to invoice.
void TipoDelPuntoDeVenta(TBaseNube& bd, int tipo) {
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET itipo = ? WHERE idpv = 1"), {qint64(tipo)});
  const TRecursoNube* clientes = bd.Recurso(QStringLiteral("Clientes"));
  if (!clientes || bd.FilaJson(*clientes, Id("Clientes", "3")).isEmpty())
    throw Excepcion(QStringLiteral("La variante --tipo-pv necesita el cliente 3 de la semilla demo"));
}

// One of the e-invoicing folder's PEM files, whole, as the point of sale stores it; que names it
// in a refusal ("el certificado", "la llave").
QString ArchivoFacturaElectronica(const QString& carpeta, const char* nombre, const char* que) {
  const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(nombre));
  const QString cual = QStringLiteral("%1 del punto de venta (%2)").arg(QLatin1String(que), ruta);
  const QFileInfo info(ruta);
  if (!info.exists()) throw Excepcion(QStringLiteral("--factura-electronica: falta ") + cual);
  QFile f(ruta);
  if (!info.isFile() || !f.open(QIODevice::ReadOnly))
    throw Excepcion(QStringLiteral("--factura-electronica: no se puede leer ") + cual);
  const QByteArray texto = f.readAll();
  if (texto.trimmed().isEmpty()) throw Excepcion(QStringLiteral("--factura-electronica: no hay nada en ") + cual);
  return QString::fromUtf8(texto);
}

// The variant whose point of sale 1 invoices electronically, over a seed already of kind 3.
void FacturaElectronica(TBaseNube& bd, const TOpcionesSemilla& opciones) {
  const QString crt = ArchivoFacturaElectronica(opciones.FacturaElectronica, "pv.crt", "el certificado");
  const QString key = ArchivoFacturaElectronica(opciones.FacturaElectronica, "pv.key", "la llave");
  bd.Ejecutar(QStringLiteral("UPDATE \"PuntosVenta\" SET bfeenproduccion = ?, idpvcaea = 5, safipcrt = ?, safipkey = ? "
                             "WHERE idpv = 1"),
              {opciones.FacturaElectronicaEnProduccion ? QStringLiteral("T") : QStringLiteral("F"), crt, key});
  // The tax authority refuses a final consumer's document "0"; this is the placeholder it takes.
  bd.Ejecutar(QStringLiteral("UPDATE \"Clientes\" SET sdocumento = '99999999' WHERE id = ?"), {Id("Clientes", "1")});
}


// Two sales of point of sale 1 kept as pending documents ("PSP") when the authority could not be
// reached, each with its two items and its cash movement, in a shift already closed. They are
// stamped the moment the account is seeded: the point of sale downloads only the sales of its last
// months of stock, and the pending-invoicing window lists today's by default. Prices carry 21 % VAT,
// as the catalogue's: the net is the price without it.
void DemoPendientesFE(TBaseNube& bd) {
  const QDateTime ahora = QDateTime::currentDateTimeUtc().addSecs(-120);
  auto iso = [](const QDateTime& f) { return f.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")); };
  const QString cuando = iso(ahora);
  const QString caja = Id("Cajas", "PENDIENTES-FE");
  const QVariant cliente = Id("Clientes", "1");
  auto redondear = [](double v) { return std::round(v * 100.0) / 100.0; };

  struct Item { const char* producto; double cantidad; double precio; };
  struct Pendiente { const char* nombre; int numero; Item items[2]; };
  const Pendiente ventas[] = {{"PSP-1", 1, {{"1", 1, 4500}, {"2", 2, 1300}}},
                              {"PSP-2", 2, {{"7", 1, 6200}, {"8", 1, 1400}}}};
  double totalCaja = 0;
  for (const Pendiente& v : ventas) {
    const QString nombre = QString::fromLatin1(v.nombre);
    const QString idVenta = Id("Ventas", nombre);
    double neto = 0, impuestos = 0, bruto = 0;
    int linea = 0;
    for (const Item& i : v.items) {
      const double total = redondear(i.cantidad * i.precio);
      const double netoLinea = redondear(total / 1.21);
      const double iva = redondear(total - netoLinea);
      neto += netoLinea;
      impuestos += iva;
      bruto += total;
      ++linea;
      Fila(bd, "VentasItems", QStringLiteral("%1/%2").arg(nombre).arg(linea),
           {{"idventa", idVenta}, {"idnumlinea", qint64(linea)}, {"idtipodoc", "PSP"}, {"idpv", qint64(1)},
            {"idnumdoc", qint64(v.numero)}, {"idproducto", Id("Productos", QString::fromLatin1(i.producto))},
            {"rcantidad", i.cantidad}, {"rpreciou", i.precio}, {"rneto", netoLinea}, {"rdescuentos", 0.0},
            {"rpromociones", 0.0}, {"rimpuestos", iva}, {"rporciva", 21.0}, {"rporcdgr", 0.0},
            {"rvalorimpinterno", 0.0}, {"rporcotrosimpuestos", 0.0}, {"rtotal", total},
            {"rcostou", i.precio * 0.6}, {"rvalorpercepiva", 0.0}, {"rvalordgr", 0.0}, {"rvaloriva", iva},
            {"fcreacion", cuando}},
           cuando);
    }
    Fila(bd, "Ventas", nombre,
         {{"idtipodoc", "PSP"}, {"idpv", qint64(1)}, {"idpvcaea", qint64(0)}, {"idnumdoc", qint64(v.numero)},
          {"idcliente", cliente}, {"fdocumento", cuando}, {"fcarga", cuando}, {"rtotneto", redondear(neto)},
          {"rtotdescuento", 0.0}, {"rtotpromociones", 0.0}, {"rtotimpuestos", redondear(impuestos)},
          {"rtotbruto", redondear(bruto)}, {"rtotsaldo", 0.0}, {"scodvendedor", "1"}, {"scondventa", "CDO"},
          {"scondpago", "EFE"}, {"banulado", "F"}, {"cae", ""}, {"caefchvto", ""}, {"idsucursal", qint64(1)},
          {"iddeposito", qint64(1)}, {"iaplicstock", qint64(-1)}, {"fcreacion", cuando}},
         cuando);
    Fila(bd, "MovCaja", nombre,
         {{"idcaja", caja}, {"idpv", qint64(1)}, {"fmovimiento", cuando}, {"rimporte", redondear(bruto)},
          {"stipomovcaja", "VENTA CONTADO"}, {"idtipomovcaja", Id("TiposMovCaja", "VENTA CONTADO")},
          {"idventa", idVenta}, {"bmovimientoauto", "T"}, {"sobservacion", "Venta a CONSUMIDOR FINAL"},
          {"scondpago", "EFECTIVO"}, {"banulado", "F"}, {"fcreacion", cuando}},
         cuando);
    totalCaja += redondear(bruto);
  }
  Fila(bd, "Cajas", "PENDIENTES-FE",
       {{"idpv", qint64(1)}, {"finicio", iso(ahora.addSecs(-3 * 3600))}, {"fcierre", iso(ahora.addSecs(60))},
        {"rsaldoinicial", 0.0}, {"rentradas", totalCaja}, {"rtotefectivo", totalCaja}, {"rsaldofinal", totalCaja},
        {"soperadorapertura", "admin"}, {"soperadorcierre", "admin"}, {"fcreacion", cuando}},
       cuando);
}
}  // namespace

void ComprobarOpcionesSemilla(const TOpcionesSemilla& opciones) {
  if (opciones.TipoPuntoDeVenta != 0) (void)TipoPuntoDeVentaDeTexto(QString::number(opciones.TipoPuntoDeVenta));
  if (opciones.FacturaElectronicaEnProduccion && opciones.FacturaElectronica.isEmpty())
    throw Excepcion(QStringLiteral("--fe-produccion va con --factura-electronica CARPETA"));
  if (opciones.FacturaElectronica.isEmpty()) return;
  if (opciones.TipoPuntoDeVenta != 3)
    throw Excepcion(QStringLiteral("--factura-electronica va con --tipo-pv 3 (un punto de venta de factura electrónica)"));
  (void)ArchivoFacturaElectronica(opciones.FacturaElectronica, "pv.crt", "el certificado");
  (void)ArchivoFacturaElectronica(opciones.FacturaElectronica, "pv.key", "la llave");
}

int TipoPuntoDeVentaDeTexto(const QString& Texto) {
  const QString t = Texto.trimmed();
  if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3")) return t.toInt();
  throw Excepcion(QStringLiteral("--tipo-pv quiere 1, 2 o 3: \"%1\"").arg(Texto));
}

void CargarSemilla(TBaseNube& bd, const QString& semilla, const TOpcionesSemilla& opciones) {
  if (!SemillasConocidas().contains(semilla)) throw Excepcion(QStringLiteral("Semilla desconocida: ") + semilla);
  ComprobarOpcionesSemilla(opciones);
  std::lock_guard<std::recursive_mutex> g(bd.Cerrojo);
  bd.Comenzar();
  // The catalogue of tables, exactly as resources/modelo/modelos.json holds it.
  TJsonDocumento modelos;
  QString error;
  if (!JsonParsear(FilasModelosJson(), modelos, &error) || !modelos.IsArray())
    throw Excepcion(QStringLiteral("El catálogo de modelos no es una lista JSON: ") + error);
  const TRecursoNube* rm = bd.Recurso(QStringLiteral("Modelos"));
  for (const TJsonValor& fila : modelos.GetArray())
    bd.Guardar(*rm, bd.FilaDesdeJson(*rm, fila), QString::fromLatin1(SelloInicialModelo));
  for (auto* funcion : kFuncionesDemo) funcion(bd);
  if (semilla == "varios-pv" || semilla == "ninguno-libre") VariosPuntosDeVenta(bd);
  if (semilla == "ninguno-libre")
    for (int pv = 1; pv <= 4; ++pv)
      bd.Ejecutar(QStringLiteral("INSERT OR REPLACE INTO _vinculos (idpv, hardid) VALUES (?, ?)"),
                  {qint64(pv), QStringLiteral("OTRO-EQUIPO-%1").arg(pv)});
  if (semilla == "usuarios") {
    Operador(bd, "inactivo", "Operador inactivo", "F");
    Operador(bd, "sinverificar", "Operador sin verificar", "T");
    bd.Ejecutar(QStringLiteral("INSERT OR REPLACE INTO _usuarios (usuario, realm, verificado, userid) VALUES (?, ?, 'F', 3)"),
                {QStringLiteral("sinverificar"), QStringLiteral("demo")});
  }
  if (semilla == "productos-25000") MuchosProductos(bd, 25000);
  if (semilla == "productos-100000") MuchosProductos(bd, 100000);
  if (semilla == "modelo-cambiado") ModeloCambiado(bd);
  if (semilla == "demo-servicios") VerificadorDePrecios(bd);
  if (opciones.SinMesasNiDelivery) SinMesasNiDelivery(bd);
  if (opciones.TipoPuntoDeVenta != 0) TipoDelPuntoDeVenta(bd, opciones.TipoPuntoDeVenta);
  if (opciones.PantallaAlCliente) PantallaAlCliente(bd);
  if (!opciones.FacturaElectronica.isEmpty()) {
    FacturaElectronica(bd, opciones);
    DemoPendientesFE(bd);
  }
  bd.Confirmar();
}

QString DemoPedidosWeb() {
  // A delivery (imodoenvio 0) of two demo products, as the web shop sends it.
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("id")).Texto(IdSemilla(QStringLiteral("PedidosWeb"), QStringLiteral("demo-1")));
  j.Clave(QStringLiteral("imesa")).Texto(QStringLiteral("0"));
  j.Clave(QStringLiteral("imodoenvio")).Entero(0);
  j.Clave(QStringLiteral("sobservacion")).Texto(QStringLiteral("Tocar timbre"));
  j.Clave(QStringLiteral("snombre")).Texto(QStringLiteral("LUCIA FERNANDEZ"));
  j.Clave(QStringLiteral("sdomicilio")).Texto(QStringLiteral("Belgrano 1234"));
  j.Clave(QStringLiteral("stelefono")).Texto(QStringLiteral("3515550101"));
  j.Clave(QStringLiteral("itipopago")).Entero(0);
  j.Clave(QStringLiteral("rmontopago")).Entero(12100);
  j.Clave(QStringLiteral("items")).IniciarArreglo();
  const struct {
    const char* codigo;
    double cantidad;
  } items[] = {{"1", 2}, {"11", 1}};
  for (const auto& i : items) {
    j.IniciarObjeto();
    j.Clave(QStringLiteral("id")).Texto(IdSemilla(QStringLiteral("PedidosWebItems"), QStringLiteral("demo-1/") + QLatin1String(i.codigo)));
    j.Clave(QStringLiteral("idproducto")).Texto(IdSemilla(QStringLiteral("Productos"), QString::fromLatin1(i.codigo)));
    j.Clave(QStringLiteral("rcantidad")).Double(i.cantidad);
    j.TerminarObjeto();
  }
  j.TerminarArreglo();
  j.TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

namespace {

void AgregarBloquePng(QByteArray& png, const char* tipo, const QByteArray& datos) {
  const auto Grande = [](QByteArray& b, quint32 v) {
    for (int d = 24; d >= 0; d -= 8) b.append(char((v >> d) & 0xFF));
  };
  Grande(png, quint32(datos.size()));
  QByteArray cuerpo = QByteArray(tipo, 4) + datos;
  png += cuerpo;
  Grande(png, quint32(crc32(0L, reinterpret_cast<const Bytef*>(cuerpo.constData()), uInt(cuerpo.size()))));
}

// An RGB picture of two colours: a band of the second across the middle of the first.
QByteArray PngDeDosColores(int ancho, int alto, quint32 fondo, quint32 banda) {
  QByteArray filas;
  filas.reserve((ancho * 3 + 1) * alto);
  for (int y = 0; y < alto; ++y) {
    filas.append('\0');  // no filter
    const quint32 c = (y > alto / 3 && y < 2 * alto / 3) ? banda : fondo;
    for (int x = 0; x < ancho; ++x) {
      filas.append(char((c >> 16) & 0xFF));
      filas.append(char((c >> 8) & 0xFF));
      filas.append(char(c & 0xFF));
    }
  }
  uLongf largo = compressBound(uLong(filas.size()));
  QByteArray comprimido(int(largo), '\0');
  if (compress(reinterpret_cast<Bytef*>(comprimido.data()), &largo, reinterpret_cast<const Bytef*>(filas.constData()),
               uLong(filas.size())) != Z_OK)
    return {};
  comprimido.resize(int(largo));
  QByteArray cabecera;
  for (const int v : {ancho, alto})
    for (int d = 24; d >= 0; d -= 8) cabecera.append(char((quint32(v) >> d) & 0xFF));
  cabecera.append(char(8));  // bits per sample
  cabecera.append(char(2));  // RGB
  cabecera.append(3, '\0');  // deflate, adaptive filters, no interlace
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  AgregarBloquePng(png, "IHDR", cabecera);
  AgregarBloquePng(png, "IDAT", comprimido);
  AgregarBloquePng(png, "IEND", {});
  return png;
}

}  // namespace

std::map<QString, QByteArray> DemoPantallaCliente() {
  const QString Empresa = QString::fromLatin1(IdEmpresaDemo) + u'-';
  return {{Empresa + QStringLiteral("1.png"), PngDeDosColores(640, 360, 0x1565C0, 0xFFC107)},
          {Empresa + QStringLiteral("2.png"), PngDeDosColores(640, 360, 0x2E7D32, 0xFFFFFF)},
          {Empresa + QStringLiteral("11.png"), PngDeDosColores(480, 640, 0xF5F5F5, 0xE0E0E0)}};
}

QByteArray DemoClima(const QString& Ciudad, const QString& Latitud, const QString& Longitud) {
  constexpr double kLatitudDemo = -34.9214, kLongitudDemo = -57.9544;
  bool okLat = false, okLon = false;
  const double lat = Latitud.toDouble(&okLat), lon = Longitud.toDouble(&okLon);
  const bool porCiudad = Ciudad.trimmed().compare(QStringLiteral("La Plata,ARGENTINA"), Qt::CaseInsensitive) == 0;
  const bool porCoordenadas =
      okLat && okLon && std::fabs(lat - kLatitudDemo) <= 0.01 && std::fabs(lon - kLongitudDemo) <= 0.01;
  if (!porCiudad && !porCoordenadas) return QByteArrayLiteral("{}");
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("data")).IniciarObjeto();
  j.Clave(QStringLiteral("name")).Texto(QStringLiteral("La Plata"));
  j.Clave(QStringLiteral("weather")).IniciarArreglo().IniciarObjeto();
  j.Clave(QStringLiteral("description")).Texto(QStringLiteral("nubes dispersas"));
  j.Clave(QStringLiteral("icon")).Texto(QStringLiteral("03d"));
  j.TerminarObjeto().TerminarArreglo();
  j.Clave(QStringLiteral("main")).IniciarObjeto();
  j.Clave(QStringLiteral("temp")).NumeroExacto(QStringLiteral("23.9"));
  j.Clave(QStringLiteral("temp_min")).NumeroExacto(QStringLiteral("18.2"));
  j.Clave(QStringLiteral("temp_max")).NumeroExacto(QStringLiteral("26.7"));
  j.TerminarObjeto();
  j.TerminarObjeto().TerminarObjeto();
  return j.Resultado();
}
