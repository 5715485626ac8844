/*
 * Gives document tests a fixed company, clock and set of in-memory tables, and compares the bytes
 * a test produced with a stored golden file. ValoresDocumentos sets the globals to the same values
 * before and after each test; SetUp then fixes the clock and builds the item, customer and seller
 * tables that the helpers fill. CompararConDorado ends the path: it finds the golden file by case
 * name and decimal separator and either compares with it or, on request, rewrites it. Changing a
 * fixed value here can therefore change the expected bytes of many cases.
 */
#include "tests/support/documentos_prueba.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_clienteventa.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QTimeZone>

namespace {
// Called from both SetUp and TearDown. A global that a test changes but that is not assigned here
// is not put back by this function, so a new setting used by the documents belongs in this list.
void ValoresDocumentos() {
  sRazonSocial = QStringLiteral("Panaderia La Espiga SRL");
  sNombreFantasia = QStringLiteral("La Espiga");
  sCUIT = QStringLiteral("30-71234567-8");
  sDomicilio = QStringLiteral("San Martin 1234");
  sTelefonoSucursal = QStringLiteral("341-4445566");
  sInicioDeActividades = QStringLiteral("01/03/2015");
  sIngresosBrutos = QStringLiteral("021-123456-7");
  sCondicionIVA = QStringLiteral("Responsable Inscripto");
  sPais = QStringLiteral("Argentina");
  sLogo.clear();
  sEncabezado1 = QStringLiteral("Gracias por elegirnos");
  sEncabezado2.clear();
  sPie = QStringLiteral("Cambios dentro de los 30 días");
  sPie2.clear();
  sPie3.clear();
  sSimboloMoneda = QStringLiteral("$");
  iCantidadDecimales = 2;
  bUtilizarRG4520 = false;
  iTipo = 1;
  idPV = 3;
  idPVCAEA = 7;
  bFEEnProduccion = true;
  VersionParametros = 22;
  lastuser = QStringLiteral("cajero@demo");
  UsuarioLogin = QStringLiteral("cajero@demo");
  AnchoLineaImpresora = 42;
  PapelImpresoraPOS = 0;
  Encabezado1 = QStringLiteral("Sucursal Centro");
  Encabezado2.clear();
  Pie.clear();
  AbrirCajonDeDinero = false;
  ImprimirBarCode = 0;
  ImprimirPieConLetraGrande = false;
  ImprimirDivisorDeItems = false;
  ImprimirCantidadYCodigoDeArticulos = false;
  UsarImpresoraPOSComanda = false;
  ImprimirComandaAlCerrarTicket = false;
  LeyendaProveedorFEPanama.clear();
  Impresoras.clear();
  Impresora = rsninguna;
  ImpresoraPOSComanda = rsninguna;
  TelefonoClienteVenta.clear();
  ComprobanteAsociadoNC = {};
  DescripcionBonificacionEfectivo.clear();
  DescripcionBonificacionDebito.clear();
  ImporteBonificacionEfectivo = Currency();
  ImporteBonificacionDebito = Currency();
  ImpresionEnCurso = false;
}

// Builds an open table from name and type pairs, owned by the caller. Only text fields get a size,
// 200; the others pass 0. The fields must all be defined before CreateTable, and the table must
// exist before Open.
std::unique_ptr<TMemTable> Tabla(const std::vector<std::pair<QString, TTipoCampo>>& campos) {
  auto t = std::make_unique<TMemTable>();
  for (const auto& [nombre, tipo] : campos) t->AddFieldDef(nombre, tipo, tipo == TTipoCampo::Texto ? 200 : 0);
  t->CreateTable();
  t->Open();
  return t;
}
}  // namespace

void EntornoDocumentos::SetUp() {
  EntornoDatos::SetUp();
  // Runs after the base SetUp so that these values win over any it assigns.
  ValoresDocumentos();
  // 14 March 2025 10:05:09.250 at the run's local time.
  EstablecerReloj([] { return QDateTime(QDate(2025, 3, 14), QTime(10, 5, 9, 250)); });
  // AgregarLinea adds its values by position, so this column order and its list must change
  // together; a column added in the middle would shift every value after it.
  Renglones = Tabla({{"rCantidad", TTipoCampo::Flotante},  {"rPrecioU", TTipoCampo::Moneda},
                     {"rTotal", TTipoCampo::Moneda},       {"rNeto", TTipoCampo::Moneda},
                     {"rDescuentos", TTipoCampo::Moneda},  {"rPromociones", TTipoCampo::Moneda},
                     {"rPorcIVA", TTipoCampo::Flotante},   {"rPorcDGR", TTipoCampo::Flotante},
                     {"rValorImpInterno", TTipoCampo::Moneda}, {"sCodProducto", TTipoCampo::Texto},
                     {"sNombre", TTipoCampo::Texto},       {"sLeyendaTicket", TTipoCampo::Texto},
                     {"bPromocionConImpuestos", TTipoCampo::Texto}, {"sLeyendaComanda", TTipoCampo::Texto},
                     {"idProducto", TTipoCampo::Texto}});
  // FijarCliente fills these eight columns by position too.
  Clientes = Tabla({{"sRazonSocial", TTipoCampo::Texto}, {"sCodCliente", TTipoCampo::Texto},
                    {"sCondicionIVA", TTipoCampo::Texto}, {"sDocumento", TTipoCampo::Texto},
                    {"sCUIT", TTipoCampo::Texto}, {"sDomicilio", TTipoCampo::Texto},
                    {"sLocalidad", TTipoCampo::Texto}, {"sTelefono", TTipoCampo::Texto}});
  Vendedores = Tabla({{"sApellido", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  // Leaves one customer in the table from the start, so a test that doesn't care about the
  // customer need not set one.
  FijarCliente(QStringLiteral("CONSUMIDOR FINAL"));
}

void EntornoDocumentos::TearDown() {
  RestablecerReloj();
  // Puts the globals back so that changes a test made to them do not reach the next one.
  ValoresDocumentos();
  Renglones.reset();
  Clientes.reset();
  Vendedores.reset();
  EntornoDatos::TearDown();
}

// Sets only the name, quantity and amounts; tax rates, code and legends keep the defaults of
// TLinea.
EntornoDocumentos::TLinea EntornoDocumentos::Renglon(const QString& Nombre, double Cantidad, double PrecioU, double Total,
                                                    double Neto, double Descuentos, double Promociones) {
  TLinea l;
  l.Nombre = Nombre;
  l.Cantidad = Cantidad;
  l.PrecioU = PrecioU;
  l.Total = Total;
  l.Neto = Neto;
  l.Descuentos = Descuentos;
  l.Promociones = Promociones;
  return l;
}

// An empty LeyendaComanda is stored as null and not as empty text, while the other texts are
// stored as they come.
void EntornoDocumentos::AgregarLinea(const TLinea& l) {
  Renglones->AgregarFila({l.Cantidad, l.PrecioU, l.Total, l.Neto, l.Descuentos, l.Promociones, l.PorcIVA, l.PorcDGR,
                          l.ImpInterno, l.Codigo, l.Nombre, l.LeyendaTicket, l.PromocionConImpuestos,
                          l.LeyendaComanda.isEmpty() ? QVariant() : QVariant(l.LeyendaComanda), l.idProducto});
}

void EntornoDocumentos::AgregarLineaSimple(const QString& nombre, double cantidad, double precio) {
  TLinea l;
  l.Nombre = nombre;
  l.Cantidad = cantidad;
  l.PrecioU = precio;
  l.Total = cantidad * precio;
  // Takes the total as including 21 % tax and rounds the net to four decimals: 2 at 60.5 gives 121
  // and a net of 100, and a total of 100 gives 82.6446.
  l.Neto = std::round(l.Total / 1.21 * 10000) / 10000;
  AgregarLinea(l);
}

void EntornoDocumentos::FijarCliente(const QString& razonSocial, const QString& condicionIVA, const QString& cuit) {
  // Emptying first keeps a single customer, so a second call replaces the first. The null in the
  // fourth place is sDocumento; the code, address and telephone are the same for every customer.
  Clientes->EmptyTable();
  Clientes->AgregarFila({razonSocial, QStringLiteral("C0042"), condicionIVA, QVariant(), cuit,
                         QStringLiteral("Av. Siempre Viva 742"), QStringLiteral("Rosario"), QStringLiteral("341-5550000")});
  // Leaves the cursor on the new row for code that reads the current record.
  Clientes->First();
}

void EntornoDocumentos::AgregarVendedor(const QString& apellido, const QString& nombre) {
  Vendedores->AgregarFila({apellido, nombre});
  // Sellers add up, unlike customers, and the cursor returns to the first row, so a second call
  // does not change the current seller.
  Vendedores->First();
}

// The path ends in a slash because the file name is appended directly.
QString EntornoDocumentos::CarpetaDorados() { return QStringLiteral(MOSTROVA_FUENTES) + QStringLiteral("/tests/printing/dorados/"); }

QString EntornoDocumentos::SufijoRegional() {
  // Only the decimal separator decides, so any locale with a decimal comma uses the es_AR files
  // and the rest use the C ones.
  return SeparadorDecimal() == QLatin1Char(',') ? QStringLiteral("es_AR") : QStringLiteral("C");
}

void EntornoDocumentos::CompararConDorado(const QString& Caso, const QByteArray& Bytes) {
  // Case "ticket" under a decimal comma reads ticket.es_AR.bin, so a case needs one file per
  // suffix it is run with.
  const QString ruta = CarpetaDorados() + Caso + QStringLiteral(".") + SufijoRegional() + QStringLiteral(".bin");
  // In this mode the bytes are written and nothing is compared, so the test passes whatever they
  // hold; the changed files have to be looked at before they are kept.
  if (qEnvironmentVariable("MOSTROVA_ACTUALIZAR_DORADOS") == QStringLiteral("1")) {
    QDir().mkpath(CarpetaDorados());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(Bytes);
    return;
  }
  QFile f(ruta);
  // A missing file ends this function only; the calling test goes on with its next statement.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << ruta.toStdString();
  const QByteArray esperado = f.readAll();
  if (esperado != Bytes) {
    // The first difference, to read the fault without a hex dump.
    qsizetype i = 0;
    while (i < esperado.size() && i < Bytes.size() && esperado[i] == Bytes[i]) ++i;
    // If one content is the beginning of the other, i is the shorter length. The message shows up
    // to 80 bytes starting 40 before the difference: at byte 100 it shows 60 to 139. The max keeps
    // the start from going below zero.
    ADD_FAILURE() << Caso.toStdString() << ": differs at byte " << i << "\n expected: "
                  << esperado.mid(std::max<qsizetype>(0, i - 40), 80).toStdString()
                  << "\n actual:   " << Bytes.mid(std::max<qsizetype>(0, i - 40), 80).toStdString();
  }
}
