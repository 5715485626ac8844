/*
 * Builds the in-memory tables of a sale, runs the document routine on them against a simulated
 * network printer and gives back what the printer and the log recorded. SetUp starts the printer,
 * sets the globals the routine works with and leaves one company row, one default customer and no
 * lines or sellers. A test then adds lines, may replace the customer or company, and calls
 * Imprimir, which turns an Excepcion into a text in the result. Comandos, Campos and CamposDe read
 * the printer's journal afterwards, and TearDown undoes the setup.
 */
#include "tests/impresora-fiscal-local/controlador/comprobante_epson2g_prueba.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "fiscal/impresorafiscaltm900.h"
#include "fiscal/ucomprobantefiscal.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

// Fields are defined before CreateTable, and the table is returned open and without rows. Text
// columns are 200 wide; the other types pass 0 as their size.
std::unique_ptr<TMemTable> Tabla(const std::vector<std::pair<QString, TTipoCampo>>& Columnas) {
  auto t = std::make_unique<TMemTable>();
  for (const auto& [nombre, tipo] : Columnas) t->AddFieldDef(nombre, tipo, tipo == TTipoCampo::Texto ? 200 : 0);
  t->CreateTable();
  t->Open();
  return t;
}

// Sets a field of the current row, so callers put it between Append and Post.
void Poner(TMemTable& t, const QString& Campo, const QVariant& Valor) { t.FieldByName(Campo).SetValue(Valor); }

}  // namespace

// The printer has to start first, since IPImpresora takes its address. If that assertion fails,
// GoogleTest skips the test body but still runs TearDown, with the tables not yet created.
void ComprobanteEpson2G::SetUp() {
  EntornoDatos::SetUp();
  CapturarLog();
  ASSERT_TRUE(Impresora.Iniciar()) << Impresora.Error().toStdString();
  IPImpresora = Impresora.Direccion();
  Globales.emplace();
  iCantidadDecimales = 2;
  sDominio = QStringLiteral("demo");
  AnchoLineaImpresora = 42;
  // The lambda keeps a pointer to this fixture, so TearDown has to remove it before the object
  // goes away.
  EstablecerPausa([this](int ms) { Pausas.push_back(ms); });

  using T = TTipoCampo;
  Renglones = Tabla({{"sNombre", T::Texto},
                     {"rCantidad", T::Moneda},
                     {"rPrecioU", T::Moneda},
                     {"rPorcIVA", T::Flotante},
                     {"rPorcDGR", T::Flotante},
                     {"rValorImpInterno", T::Moneda},
                     {"rTotal", T::Moneda},
                     {"rDescuentos", T::Moneda},
                     {"rPromociones", T::Moneda},
                     {"rNeto", T::Moneda},
                     {"sEan", T::Texto},
                     {"sCodProducto", T::Texto},
                     {"idProducto", T::Texto},
                     {"sLeyendaTicket", T::Texto},
                     {"bPromocionConImpuestos", T::Texto}});
  Vendedores = Tabla({{"sApellido", T::Texto}, {"sNombre", T::Texto}});
  // Empresa must exist before FijarCondicionEmpresa, which empties and refills this same table.
  Empresa = Tabla({{"sCondicionIVA", T::Texto}});
  FijarCondicionEmpresa(sCondicionIVA);
  FijarCliente(QStringLiteral("Consumidor Final"), QStringLiteral("Consumidor Final"));
}

// Runs after failed tests too, so no pause hook, read time or globals carry over to the next one.
// The base class goes last, the reverse of SetUp.
void ComprobanteEpson2G::TearDown() {
  Impresora.Detener();
  RestablecerPausa();
  EstablecerTiempoLecturaImpresoraTM900(0);
  Globales.reset();
  EntornoDatos::TearDown();
}

void ComprobanteEpson2G::AgregarLinea(const TLinea& l) {
  // PrecioU includes the taxes, and the net divides both rates out together, rounded to four
  // decimals: 1 x 100 at 21 % gives 82.6446, and 121 gives 100. Discounts, promotions and
  // ImpInterno don't enter it.
  const double bruto = l.Cantidad * l.PrecioU;
  const double neto = std::round(bruto / (1 + (l.PorcIVA + l.PorcDGR) / 100) * 10000) / 10000;
  Renglones->Append();
  Poner(*Renglones, "sNombre", l.Nombre);
  Poner(*Renglones, "rCantidad", l.Cantidad);
  Poner(*Renglones, "rPrecioU", l.PrecioU);
  Poner(*Renglones, "rPorcIVA", l.PorcIVA);
  Poner(*Renglones, "rPorcDGR", l.PorcDGR);
  Poner(*Renglones, "rValorImpInterno", l.ImpInterno);
  // Only the total drops with discounts and promotions: a 121 line with a discount of 21 has
  // rTotal 100 while rNeto also stays at 100, taken from the undiscounted amount.
  Poner(*Renglones, "rTotal", bruto - l.Descuentos - l.Promociones);
  Poner(*Renglones, "rDescuentos", l.Descuentos);
  Poner(*Renglones, "rPromociones", l.Promociones);
  Poner(*Renglones, "rNeto", neto);
  Poner(*Renglones, "sEan", l.Ean);
  Poner(*Renglones, "sCodProducto", l.Codigo);
  Poner(*Renglones, "idProducto", QStringLiteral("id-") + l.Codigo);
  Poner(*Renglones, "sLeyendaTicket", l.Leyenda);
  Poner(*Renglones, "bPromocionConImpuestos", l.PromocionConImpuestos);
  Renglones->Post();
}

// Builds a new table on each call because the set of columns can change, so a pointer to the
// previous customer table is no longer valid. An empty Documento still creates the column; only
// nullopt leaves it out.
void ComprobanteEpson2G::FijarCliente(const QString& RazonSocial, const QString& CondicionIVA, const QString& CUIT,
                                      std::optional<QString> Documento) {
  using T = TTipoCampo;
  std::vector<std::pair<QString, TTipoCampo>> columnas = {{"sCondicionIVA", T::Texto}, {"sRazonSocial", T::Texto},
                                                          {"sCUIT", T::Texto},         {"sCodCliente", T::Texto},
                                                          {"sDomicilio", T::Texto},    {"sLocalidad", T::Texto}};
  if (Documento) columnas.push_back({"sDocumento", T::Texto});
  Clientes = Tabla(columnas);
  Clientes->Append();
  Poner(*Clientes, "sCondicionIVA", CondicionIVA);
  Poner(*Clientes, "sRazonSocial", RazonSocial);
  Poner(*Clientes, "sCUIT", CUIT);
  Poner(*Clientes, "sCodCliente", QStringLiteral("C01"));
  Poner(*Clientes, "sDomicilio", QStringLiteral("Av. Siempre Viva 742"));
  Poner(*Clientes, "sLocalidad", QStringLiteral("Rosario"));
  if (Documento) Poner(*Clientes, "sDocumento", *Documento);
  Clientes->Post();
  Clientes->First();
}

// Adds a row on each call, so sellers accumulate, and doesn't move back to the first one as the
// customer and company setters do.
void ComprobanteEpson2G::AgregarVendedor(const QString& Apellido, const QString& Nombre) {
  Vendedores->Append();
  Poner(*Vendedores, "sApellido", Apellido);
  Poner(*Vendedores, "sNombre", Nombre);
  Vendedores->Post();
}

// Emptying first keeps the company at exactly one row, however often a test changes it after
// SetUp.
void ComprobanteEpson2G::FijarCondicionEmpresa(const QString& CondicionIVA) {
  Empresa->EmptyTable();
  Empresa->Append();
  Poner(*Empresa, "sCondicionIVA", CondicionIVA);
  Empresa->Post();
  Empresa->First();
}

// After an Excepcion, Numero and Impreso keep what they held at that moment, -1 and false if the
// routine had not touched them. Other exception types pass through to the test.
ComprobanteEpson2G::TResultado ComprobanteEpson2G::Imprimir(const TPedido& p) {
  TResultado r;
  try {
    ImprimirComprobanteFiscalEpson2G(*Renglones, *Clientes, *Vendedores, *Empresa, p.Tipo, p.NotaCredito,
                                     p.CuentaCorriente, p.Tarjeta, p.MercadoPago, p.Efectivo, p.Transferencia, p.Cheque,
                                     p.QRBind, p.SuperPos, p.Asociado, r.Numero, r.Impreso, p.MontoCuentaCorriente);
  } catch (const Excepcion& e) {
    r.Error = e.Mensaje();
  }
  return r;
}

QStringList ComprobanteEpson2G::Comandos() const {
  QStringList c;
  for (const TEntradaEpson& e : Impresora.Diario()) c << e.Comando;
  return c;
}

// An index out of range gives an empty list, the same as a request without fields; check Comandos
// to tell them apart.
QStringList ComprobanteEpson2G::Campos(int Indice) const {
  const auto diario = Impresora.Diario();
  return Indice >= 0 && size_t(Indice) < diario.size() ? diario[size_t(Indice)].Campos : QStringList();
}

// Later requests with the same command are not reached; use Campos with their index for those.
QStringList ComprobanteEpson2G::CamposDe(const QString& Comando) const {
  for (const TEntradaEpson& e : Impresora.Diario())
    if (e.Comando == Comando) return e.Campos;
  return {};
}

// Texts come grouped by channel, so their order across channels is not the order in which they
// were logged.
QStringList ComprobanteEpson2G::Log() const {
  QStringList textos;
  for (const auto& canal : m_canal)
    if (canal) textos << canal->Textos();
  return textos;
}
