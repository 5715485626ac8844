/*
 * Builds a real database and in-memory sale for kitchen order tests, then lets them create orders,
 * print them and read back the result. SetUp opens the database, replaces the pause and message
 * hooks, creates the tables and ends with the sale object, which needs the in-memory tables ready.
 * The row creators write only to the database, so products, options and sellers reach printing
 * after a reload of the memory tables. Printed jobs come back from spooler files, each consumed
 * once read. Printer names and options are process-wide globals, so they are set to the same
 * values before and after each test.
 */
#include "tests/support/comandas_prueba.h"

#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Spelling differs in case from the queries further down (Pedidositems here, PedidosItems there),
// which SQLite treats as the same table.
const char* const kTablas[] = {"Pedidos",  "Pedidositems", "Pedidosstock", "Productos", "Productosextendido",
                               "Familias", "Vendedores",   "Renglones"};

void CrearDesdeModelo(const QString& tabla) {
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
  QString error;
  // A failed ASSERT only leaves this helper, so the caller has to check for it before going on.
  ASSERT_TRUE(EjecutarQuery(tabla, sql, error)) << error.toStdString();
}

// Turns a variant into an SQL literal: null gives NULL, a string is quoted, and the rest goes
// through a double. Flags kept as 'T' or 'F' must therefore arrive as strings; a bool true would
// be written as the number 1.
QString Valor(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("NULL");
  if (v.metaType().id() == QMetaType::QString) return QuotedStr(v.toString());
  return FormatearNumeroSQL(v.toDouble());
}

void ValoresComandas() {
  // All nine printers start unassigned, so a test gets jobs only on those it sets up itself.
  for (QString* c : {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5, &Comandera6, &Comandera7,
                     &Comandera8, &Comandera9})
    *c = rsninguna;
  ComanderaCopia.clear();
  ImprimirCopiaDeComandas = false;
  ImprimirComandasConLetraGrande = false;
  ImprimirDireccionEnComanda = false;
  HacerSonidoEnLaComandera = false;
  UsarKVS = false;
  iCantidadDeMesas = 10;
  VersionParametros = 35;
  bAgruparProductosIdenticos = false;
  ImprimiendoComanda = false;
  idPV = 1;
}

}  // namespace

void EntornoComandas::SetUp() {
  EntornoDocumentos::SetUp();
  AbrirBaseGlobal();
  CapturarLog();
  ValoresComandas();
  // The pauses of the main thread (a job thread pauses too, on its own).
  EstablecerPausa([this](int ms) {
    // The hook only records and never sleeps, so tests run without the real waits. Job threads are
    // filtered out because Pausas has no lock, and because their pauses would mix with the
    // sequence a test checks.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) Pausas.push_back(ms);
  });
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    // The question is stored before AlPreguntar runs, and the answer is picked after it, so the
    // callback can inspect Preguntas or still queue the reply to this very question.
    Preguntas.push_back(s);
    if (AlPreguntar) AlPreguntar(s);
    if (Respuestas.empty()) return TBoton::Ok;
    const TBoton b = Respuestas.front();
    Respuestas.pop_front();
    return b;
  });
  // Stops SetUp at the first table that fails, since the ASSERT inside the helper would not end
  // this method by itself.
  for (const char* t : kTablas) ASSERT_NO_FATAL_FAILURE(CrearDesdeModelo(QString::fromLatin1(t)));
  // CrearItem and AgregarLineaVenta name these additional-line columns, so they must exist even
  // when the model does not bring them.
  AgregarCampoSiNoExiste(QStringLiteral("PedidosItems"), QStringLiteral("bEsAdicional"), QStringLiteral("TEXT(1)"));
  AgregarCampoSiNoExiste(QStringLiteral("PedidosItems"), QStringLiteral("sIDRenglonPadre"), QStringLiteral("TEXT(36)"));
  AgregarCampoSiNoExiste(QStringLiteral("Renglones"), QStringLiteral("bEsAdicional"), QStringLiteral("TEXT(1)"));
  AgregarCampoSiNoExiste(QStringLiteral("Renglones"), QStringLiteral("sIDRenglonPadre"), QStringLiteral("TEXT(36)"));
  AgregarCampoSiNoExiste(QStringLiteral("Renglones"), QStringLiteral("sLeyendaComanda"), QStringLiteral("TEXT(100)"));
  // The family CrearProducto uses when none is given; its tag is 0.
  CrearFamilia(QStringLiteral("fam-0"), 0);
  Recargar();
  // Only the structure is prepared here; the rows come from AgregarLineaVenta, not from the
  // database.
  ASSERT_TRUE(CreaEstructura(QStringLiteral("Renglones"), tblRenglones));
  tblRenglones.Open();
  // These three are needed to build the sale but are not loaded from the database, so a lone id
  // field is enough.
  for (TMemTable* t : {&Clientes, &Operadores, &Promociones}) {
    t->AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
    t->CreateTable();
    t->Open();
  }
  Venta = std::make_unique<TVentaEnCurso>(
      TTablasVenta{Productos, Clientes, VendedoresMain, Operadores, Promociones, ProductosExtendido, tblRenglones});
}

void EntornoComandas::TearDown() {
  (void)TTCPPrinter::EsperarTodos(10000);
  // The sale goes before the base class tears down the rest, and after the wait for the printing
  // jobs.
  Venta.reset();
  // Delivers what the jobs queued for the main thread while the fixture still exists.
  QCoreApplication::processEvents();
  // The pause hook captured this fixture, so it must not outlive it.
  RestablecerPausa();
  ValoresComandas();
  Impresoras.clear();
  EntornoDocumentos::TearDown();
}

QString EntornoComandas::CrearProducto(const QString& Codigo, const QString& Nombre, int Tag, int Tag2,
                                       const QString& idFamilia) {
  const QString id = QStringLiteral("prod-") + Codigo;
  // Inserted in the database only: a test has to call Recargar before the in-memory Productos
  // shows the row.
  Ejecutar(QStringLiteral("INSERT INTO Productos (id, scodproducto, snombre, itag, itag2, idfamilia, bactivo) VALUES "
                          "(%1, %2, %3, %4, %5, %6, 'T')")
               .arg(QuotedStr(id), QuotedStr(Codigo), QuotedStr(Nombre), QString::number(Tag),
                    Tag2 < 0 ? QStringLiteral("NULL") : QString::number(Tag2), QuotedStr(idFamilia)));
  return id;
}

void EntornoComandas::CrearFamilia(const QString& id, int Tag) {
  Ejecutar(QStringLiteral("INSERT INTO Familias (id, sfamilia, itag) VALUES (%1, 'Familia', %2)")
               .arg(QuotedStr(id), QString::number(Tag)));
}

QString EntornoComandas::CrearOpcion(const QString& idOpcion) {
  // The row has its own key, distinct from the product it names: option "prod-5" is stored as
  // "ext-prod-5", and that key is what the caller gets.
  const QString id = QStringLiteral("ext-") + idOpcion;
  Ejecutar(QStringLiteral("INSERT INTO ProductosExtendido (id, idproducto, stipoextendido) VALUES (%1, %2, 'O')")
               .arg(QuotedStr(id), QuotedStr(idOpcion)));
  return id;
}

void EntornoComandas::CrearVendedor(const QString& Codigo, const QString& Apellido, const QString& Nombre) {
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, scodvendedor, sapellido, snombre) VALUES (%1, %2, %3, %4)")
               .arg(QuotedStr(QStringLiteral("vend-") + Codigo), QuotedStr(Codigo), QuotedStr(Apellido), QuotedStr(Nombre)));
}

void EntornoComandas::Recargar() {
  const struct {
    const char* tabla;
    TMemTable* destino;
  } tablas[] = {{"Productos", &Productos}, {"Productosextendido", &ProductosExtendido}, {"Vendedores", &VendedoresMain}};
  for (const auto& t : tablas) {
    // The fields must exist before the rows are loaded. A failure here returns at once and leaves
    // the remaining tables as they were.
    ASSERT_TRUE(CreaEstructura(QString::fromLatin1(t.tabla), *t.destino));
    CargarTablaEnMemoria(QString::fromLatin1(t.tabla), *t.destino);
    t.destino->First();
  }
}

QString EntornoComandas::CrearPedido(const TPedido& p) {
  // Without an explicit id, table 4 gives "ped-4"; a second order on the same table needs its own
  // id to be told apart.
  const QString id = p.id.isEmpty() ? QStringLiteral("ped-") + QString::number(p.Mesa) : p.id;
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, snombre, sobservacion, scodvendedor, sdomicilio, iorigen, "
                          "iestado, itipo) VALUES (%1, %2, %3, %4, %5, %6, %7, 0, 0)")
               .arg(QuotedStr(id), QString::number(p.Mesa), QuotedStr(p.Nombre), QuotedStr(p.Observacion),
                    QuotedStr(p.CodVendedor), QuotedStr(p.Domicilio), QString::number(p.Origen)));
  return id;
}

EntornoComandas::TItem EntornoComandas::Item(int Linea, const QString& idProducto, const QString& Nombre, double Cantidad,
                                             const QVariant& Impreso, const QString& Concepto) {
  // Fields without a parameter keep their defaults: the id stays empty, so CrearItem derives it,
  // and bImpreso, EsAdicional and RenglonPadre are written as NULL.
  TItem i;
  i.Linea = Linea;
  i.idProducto = idProducto;
  i.Nombre = Nombre;
  i.Cantidad = Cantidad;
  i.Impreso = Impreso;
  i.Concepto = Concepto;
  return i;
}

QString EntornoComandas::CrearItem(const QString& idPedido, const TItem& i) {
  const QString id = i.id.isEmpty() ? idPedido + QStringLiteral("-") + QString::number(i.Linea) : i.id;
  // Eleven placeholders are filled in two steps: the first call takes %1 to %9, the second %10 and
  // %11.
  Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, idproducto, snombre, sconcepto, rcantidad, "
                          "icantidadimpreso, bimpreso, besadicional, sidrenglonpadre) VALUES (%1, %2, %3, %4, %5, %6, %7, "
                          "%8, %9, %10, %11)")
               .arg(QuotedStr(id), QuotedStr(idPedido), QString::number(i.Linea), QuotedStr(i.idProducto),
                    QuotedStr(i.Nombre), QuotedStr(i.Concepto), FormatearNumeroSQL(i.Cantidad), Valor(i.Impreso),
                    Valor(i.bImpreso))
               .arg(Valor(i.EsAdicional), Valor(i.RenglonPadre)));
  return id;
}

void EntornoComandas::CrearComponente(const QString& idPedido, int Linea, const QString& idProductoExtendido) {
  Ejecutar(QStringLiteral("INSERT INTO PedidosStock (id, idpedido, idnumlinea, idproducto, rcantidad) VALUES "
                          "(%1, %2, %3, %4, 1)")
               .arg(QuotedStr(idPedido + QStringLiteral("-s") + QString::number(Linea) + idProductoExtendido),
                    QuotedStr(idPedido), QString::number(Linea), QuotedStr(idProductoExtendido)));
}

double EntornoComandas::ValorItem(const QString& idItem, const QString& Columna) {
  // Columna goes into the query unquoted, so it must be a column name or expression. A null result
  // converts to 0, so this cannot tell a null printed quantity from a zero one.
  return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM PedidosItems WHERE id=") +
                                  QuotedStr(idItem))
      .toDouble();
}

QString EntornoComandas::TextoItem(const QString& idItem, const QString& Columna) {
  return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM PedidosItems WHERE id=") +
                                  QuotedStr(idItem))
      .toString();
}

QString EntornoComandas::HostComandera(int N) { return QStringLiteral("127.0.0.") + QString::number(50 + N); }

void EntornoComandas::ComanderaDeRed(int N) {
  const QString host = HostComandera(N);
  if (!Impresoras.contains(host)) Impresoras << host;
  // Slot 0 is a filler so that N indexes directly; N must be from 1 to 9.
  QString* c[] = {nullptr, &Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5,
                  &Comandera6, &Comandera7, &Comandera8, &Comandera9};
  *c[N] = host;
}

std::vector<EntornoComandas::TTrabajo> EntornoComandas::Trabajos() {
  // Files are listed only after the jobs finish, otherwise one still being written could be
  // missed.
  EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
  std::vector<TTrabajo> r;
  QDir dir(CarpetaSpooler());
  // The order of the result is that of the file names.
  for (const QString& nombre : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
    QFile f(dir.filePath(nombre));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    // The data field is base64 in the file and is returned as the raw bytes for the printer.
    r.push_back({o.value(QStringLiteral("content")).toString(), o.value(QStringLiteral("host")).toString(),
                 QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1())});
    // Removing the file is what makes the next call return only newer jobs. It is closed first
    // because Windows refuses to delete an open file.
    QFile::remove(dir.filePath(nombre));
  }
  return r;
}

std::vector<EntornoComandas::TTrabajo> EntornoComandas::De(const std::vector<TTrabajo>& Todos, const QString& Host) {
  std::vector<TTrabajo> r;
  for (const TTrabajo& t : Todos)
    if (t.Host == Host) r.push_back(t);
  return r;
}

void EntornoComandas::Imprimir(int Mesa, const QString& idPedido, bool EsCAEA) {
  // Ultima belongs to the fixture, so successive calls in one test share it.
  ImprimirLineaPorPOSComanda(Mesa, idPedido, EsCAEA, Productos, ProductosExtendido, VendedoresMain, Ultima);
}

TRengVentas* EntornoComandas::AgregarLineaVenta(const TLineaVenta& l) {
  // Shared by the append and the later edit so both write identical values. Padre alone decides
  // whether the row is marked as additional.
  const auto escribir = [&] {
    tblRenglones.FieldByName(QStringLiteral("idRenglon")).SetValue(l.idRenglon);
    tblRenglones.FieldByName(QStringLiteral("idProducto")).SetValue(l.idProducto);
    tblRenglones.FieldByName(QStringLiteral("sNombre")).SetValue(l.Nombre);
    tblRenglones.FieldByName(QStringLiteral("sTipoProducto")).SetValue(QStringLiteral("P"));
    tblRenglones.FieldByName(QStringLiteral("rCantidad")).SetValue(l.Cantidad);
    tblRenglones.FieldByName(QStringLiteral("rPrecioU")).SetValue(l.PrecioU);
    tblRenglones.FieldByName(QStringLiteral("rTotal")).SetValue(l.Total);
    tblRenglones.FieldByName(QStringLiteral("rNeto")).SetValue(l.Neto);
    tblRenglones.FieldByName(QStringLiteral("rDescuentos")).SetValue(l.Descuentos);
    tblRenglones.FieldByName(QStringLiteral("rPromociones")).SetValue(l.Promociones);
    tblRenglones.FieldByName(QStringLiteral("rImpuestos")).SetValue(l.Impuestos);
    tblRenglones.FieldByName(QStringLiteral("rPorcIVA")).SetValue(l.PorcIVA);
    tblRenglones.FieldByName(QStringLiteral("bEsAdicional")).SetValue(l.Padre.isEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
    tblRenglones.FieldByName(QStringLiteral("sIDRenglonPadre")).SetValue(l.Padre.isEmpty() ? QVariant() : QVariant(l.Padre));
    if (auto c = tblRenglones.FindField(QStringLiteral("sLeyendaComanda")))
      c->SetValue(l.Leyenda.isEmpty() ? QVariant() : QVariant(l.Leyenda));
  };
  tblRenglones.Append();
  escribir();
  tblRenglones.Post();
  TRengVentas* r = nullptr;
  if (l.Padre.isEmpty()) {
    const QString clave = bAgruparProductosIdenticos ? l.idProducto : QString::number(l.idRenglon);
    r = Venta->CrearRenglon(TVentaEnCurso::NombreRenglon(clave), true, false, true, true);
    r->RecordCurrent = l.idRenglon;
    r->idProducto = l.idProducto;
  }
  // The line's own recompute leaves the amounts of the test.
  if (tblRenglones.Locate(QStringLiteral("idRenglon"), l.idRenglon)) {
    tblRenglones.Edit();
    escribir();
    tblRenglones.Post();
  }
  return r;
}

TProductoOpcional& EntornoComandas::AgregarOpcion(TListaOpcionales& Lista, const QString& Nombre, double Cantidad,
                                                  bool Excluida) {
  // Each option is a separate heap object, so the returned reference stays valid while the list
  // grows, and a test can nest further options under it.
  Lista.push_back(std::make_unique<TProductoOpcional>(Nombre, Nombre, Nombre, Cantidad, QStringLiteral("P"), QString(),
                                                      QString(), QString(), 0, 0));
  Lista.back()->bEliminar = Excluida;
  return *Lista.back();
}
