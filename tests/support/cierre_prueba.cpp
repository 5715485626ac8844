/*
 * Builds an open cash box in the database, hands it to a TCierreCaja, and checks what the closing
 * produces. SetUp runs the base fixture first, then adds tables, settings, payment kinds, bills,
 * sales and movements through SQL, and only then loads MovCaja into the memory table the closing
 * points at. Messages shown during a test take their answers from a queue filled by Responder.
 * Output bytes are compared with a stored file for the run's locale. TearDown undoes the global
 * state before the base fixture goes.
 */
#include "tests/support/cierre_prueba.h"

#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QDir>
#include <QFile>

// SetUp opens the box under this id and Movimiento attaches every row to it.
const QString EntornoCierre::kIdCaja = QStringLiteral("cccccccc-0000-0000-0000-000000000001");

namespace {

const char* const kTablasCierre[] = {"Billetes", "BilletesXMovCaja", "TiposCondPago", "Familias", "Delivery",
                                     "PermisosXRol"};

// Derives the CREATE TABLE from the model document, so the test table follows the model's columns.
// A failed query is thrown, which SetUp's ASSERT_NO_THROW turns into a failure naming the table.
// The indexes come last because they need the table.
void CrearTablaCierre(const QString& tabla) {
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
  QString error;
  if (!EjecutarQuery(tabla, sql, error)) throw Excepcion(error);
  Modelo::CreaIndices(tabla);
}

struct TCondPago {
  const char* codigo;
  const char* descripcion;
  int tipo;
  const char* activo;
};
// The descriptions are the texts SetUp's sale movements store in scondpago, so the two lists must
// be changed together. EFECTIVO, the cash out and the gift card have movements but no row here.
// VALE 23 is inactive yet still has a movement.
const TCondPago kCondiciones[] = {
    {"DEB", "DEBITO", 1, "T"},      {"TCR", "CREDITO", 2, "T"},      {"MPG", "MERCADO PAGO", 3, "T"},
    {"CHQ", "CHEQUE", 4, "T"},      {"TRA", "TRANSFERENCIA", 5, "T"}, {"PNT", "POSNET", 6, "T"},
    {"CLV", "CLOVER", 9, "T"},      {"QRB", "QR BIND", 11, "T"},     {"SPS", "SUPER POS", 12, "T"},
    {"UNI", "UNICOBROS", 13, "T"},  {"PWY", "PAYWAY", 14, "T"},      {"V22", "VALE 22", 22, "T"},
    {"V23", "VALE 23", 23, "F"}};

}  // namespace

void EntornoCierre::SetUp() {
  EntornoCobro::SetUp();
  // A fatal assertion in the base SetUp returns only from that function, so without this test the
  // inserts below would run on a half-built database.
  if (HasFatalFailure()) return;
  for (const char* t : kTablasCierre) ASSERT_NO_THROW(CrearTablaCierre(QString::fromLatin1(t))) << t;
  UsuarioLogin = QStringLiteral("cajero@prueba");
  Ejecutar(QStringLiteral("INSERT INTO Operadores (id, soperador, idrol, bactivo) VALUES ('o1', 'cajero', 'R1', 'T')"));
  // These are program globals, so they outlive the fixture unless they are put back.
  UsarCliSiTef = UsarClover = UsarCashOutMP = true;
  mpAccess_token = QStringLiteral("token-mp");
  sQRBindCodigoCaja = QStringLiteral("caja-qr");
  SuperPosAccessToken = QStringLiteral("token-sp");
  sUnicobrosApiKey = QStringLiteral("clave-uni");
  PaywayTerminalID = QStringLiteral("terminal-pw");
  bUsarFidelizacion = true;
  PapelImpresoraPOS = 0;

  const QString empresa = QuotedStr(kIdEmpresa);
  int n = 0;
  // The ids end in 11 to 23: n is raised before use, so the first of the thirteen rows gets 10 +
  // 1. Starting at 10 keeps the suffix at two digits and the last group of the id at twelve.
  for (const TCondPago& c : kCondiciones)
    Ejecutar(QStringLiteral("INSERT INTO TiposCondPago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('dddddddd-0000-0000-0000-0000000000%1', %2, '%3', '%4', %5, '%6')")
                 .arg(QString::number(10 + ++n), empresa, QLatin1String(c.codigo), QLatin1String(c.descripcion),
                      QString::number(c.tipo), QLatin1String(c.activo)));
  // Two active types share itipo 4. "Sobrante B" is inserted before "Sobrante" but has the higher
  // id, so insertion order and id order disagree about which comes first.
  Ejecutar(QStringLiteral("INSERT INTO Tiposmovcaja (id, idempresa, stipomovcaja, isumaresta, itipo, bactivo) VALUES "
                          "('bbbbbbbb-0000-0000-0000-000000000003', %1, 'Faltante', -1, 3, 'T'), "
                          "('bbbbbbbb-0000-0000-0000-000000000005', %1, 'Sobrante B', 1, 4, 'T'), "
                          "('bbbbbbbb-0000-0000-0000-000000000004', %1, 'Sobrante', 1, 4, 'T'), "
                          "('bbbbbbbb-0000-0000-0000-000000000006', %1, 'Ajuste', 1, 5, 'T')")
               .arg(empresa));
  for (const char* v : {"1000", "500", "100", "2"})
    Ejecutar(QStringLiteral("INSERT INTO Billetes (id, sdescripcion, rvalor, bactivo) VALUES ('b%1', '%1', %1, 'T')")
                 .arg(QLatin1String(v)));
  Ejecutar(QStringLiteral("INSERT INTO Cajas (id, idpv, finicio, rsaldoinicial, soperadorapertura) VALUES "
                          "(%1, 3, '2026-03-10T11:00:00.000Z', 1000, 'cajero@prueba')")
               .arg(QuotedStr(kIdCaja)));

  // The cash sale is 2045 - 250 = 1795; with the credit sale of 250 further down, the two headers
  // add up to kSumaVentas.
  const QString venta = Venta(QStringLiteral("CDO"), 2045 - 250);
  const struct {
    const char* cond;
    double importe;
  } ventas[] = {{"EFECTIVO", 500}, {"DEBITO", 300},    {"CREDITO", 400},  {"MERCADO PAGO", 120},
                {"CHEQUE", 80},    {"TRANSFERENCIA", 90}, {"POSNET", 60},  {"CLOVER", 70},
                {"QR BIND", 30},   {"SUPER POS", 40},  {"UNICOBROS", 25}, {"PAYWAY", 35},
                {"VALE 22", 15},   {"VALE 23", 5},     {"MERCADO PAGO CASH OUT", 500}, {"GIFTCARD (1234)", 45}};
  for (const auto& v : ventas) Movimiento(QLatin1String(v.cond), v.importe, venta);
  const QString cliente = IdCliente(QStringLiteral("1"));
  // Collections name a customer and no sale; the manual movements after them name neither and
  // carry a movement type instead.
  Movimiento(QStringLiteral("EFECTIVO"), 200, {}, cliente, {}, QStringLiteral("COBRANZA"));
  Movimiento(QStringLiteral("TRANSFERENCIA"), 50, {}, cliente, {}, QStringLiteral("COBRANZA"));
  Movimiento(QStringLiteral("EFECTIVO"), -100, {}, {}, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000002"),
             QStringLiteral("RETIRO A BANCO"));
  Movimiento(QStringLiteral("EFECTIVO"), 20, {}, {}, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000006"),
             QStringLiteral("AJUSTE MANUAL"));
  Movimiento(QStringLiteral("EFECTIVO"), -20, {}, {}, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000006"),
             QStringLiteral("AJUSTE MANUAL"));
  // The credit sale gets no movement, so it appears in Ventas but not in MovCaja.
  Venta(QStringLiteral("CRE"), 250);

  // Loading comes after the inserts so that the memory table holds them. Movimiento writes only
  // through SQL, so a test that adds rows later must load the table again to see them there.
  ASSERT_TRUE(CreaEstructura(QStringLiteral("MovCaja"), tblMovCaja));
  ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("MovCaja"), tblMovCaja));
  cierre = std::make_unique<TCierreCaja>();
  cierre->tblMovCaja = &tblMovCaja;
  cierre->PuedeVerSobrante = true;
  // Each message takes the front of the queue; an empty queue gives the default button.
  respuesta = [this](const TSolicitudMensaje& s) {
    if (respuestas_.empty()) return BotonPorDefecto(s.Botones);
    const TBoton b = respuestas_.front();
    respuestas_.pop_front();
    return b;
  };
  // Drops the lines logged during the setup, so a test reads only its own.
  Log().Limpiar();
}

void EntornoCierre::TearDown() {
  // The closing holds a plain pointer to tblMovCaja, which is declared after it and so would be
  // destroyed first; releasing it here avoids a dangling pointer.
  cierre.reset();
  UsarCliSiTef = UsarClover = UsarCashOutMP = false;
  mpAccess_token.clear();
  sQRBindCodigoCaja.clear();
  sUnicobrosApiKey.clear();
  UsuarioLogin.clear();
  PuedeVerVentas = false;
  FechaAperturaCaja = TFechaHora();
  // Empty functions replace whatever a test installed, since such a hook may capture the fixture.
  InstalarVistaPreviaCierre({});
  InstalarImprimirDocumentoGenericoHasar({});
  InstalarConsultaNivelesCashlogy({});
  EntornoCobro::TearDown();
}

// Observacion fills both stipomovcaja and sobservacion. The counter is shared with Venta, but the
// id prefixes differ: SetUp's first sale takes 1 and its first movement 2.
void EntornoCierre::Movimiento(const QString& CondPago, double Importe, const QString& IdVenta, const QString& IdCliente,
                               const QString& IdTipo, const QString& Observacion) {
  auto nulo = [](const QString& t) { return t.isEmpty() ? QStringLiteral("NULL") : QuotedStr(t); };
  Ejecutar(QStringLiteral("INSERT INTO MovCaja (id, idempresa, idcaja, idpv, fmovimiento, rimporte, stipomovcaja, idventa, "
                          "idcliente, idtipomovcaja, sobservacion, scondpago, banulado) VALUES ('eeeeeeee-0000-0000-0000-%1', "
                          "%2, %3, 3, '2026-03-10T12:00:00.000Z', %4, %5, %6, %7, %8, %9, %10, 'F')")
               .arg(QString::number(++numero_).rightJustified(12, QLatin1Char('0')), QuotedStr(kIdEmpresa),
                    QuotedStr(kIdCaja), FormatearNumeroSQL(Importe), nulo(Observacion),
                    nulo(IdVenta), nulo(IdCliente), nulo(IdTipo), nulo(Observacion), QuotedStr(CondPago)));
}

// Extra and ValoresExtra go into the statement as raw SQL: comma-separated lists of equal length,
// with the values already quoted. Returns the id for Movimiento to link to.
QString EntornoCierre::Venta(const QString& CondVenta, double Total, int AplicStock, const QString& TipoDoc,
                             const QString& Extra, const QString& ValoresExtra) {
  const QString id = QStringLiteral("ffffffff-0000-0000-0000-%1").arg(QString::number(++numero_).rightJustified(12, QLatin1Char('0')));
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, idpv, fcarga, fdocumento, idtipodoc, scondventa, rtotbruto, "
                          "iaplicstock, banulado, soperadorcreacion, idcliente%1) VALUES (%2, %3, 3, "
                          "'2026-03-10T13:00:00.000Z', '2026-03-10T13:00:00.000Z', %4, %5, %6, %7, 'F', 'cajero', %8%9)")
               .arg(Extra.isEmpty() ? QString() : QStringLiteral(", ") + Extra, QuotedStr(id), QuotedStr(kIdEmpresa),
                    QuotedStr(TipoDoc), QuotedStr(CondVenta), FormatearNumeroSQL(Total), QString::number(AplicStock),
                    QuotedStr(IdCliente(QStringLiteral("1"))), ValoresExtra.isEmpty() ? QString() : QStringLiteral(", ") + ValoresExtra));
  return id;
}

// The row's id comes from the permission's name, so refusing the same one twice repeats the id.
void EntornoCierre::NegarPermiso(const QString& Permiso) {
  Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idrol, spermiso, bpermitido) VALUES (%1, 'R1', %2, 'F')")
               .arg(QuotedStr(QStringLiteral("p-") + Permiso), QuotedStr(Permiso)));
}

// Replaces any answers still waiting instead of adding to them.
void EntornoCierre::Responder(std::initializer_list<TBoton> Botones) { respuestas_.assign(Botones.begin(), Botones.end()); }

QStringList EntornoCierre::TextosMostrados() const {
  QStringList t;
  for (const TSolicitudMensaje& s : mensajes) t << s.Texto;
  return t;
}

// SetUp's box counts as open because its INSERT leaves fcierre out.
int EntornoCierre::CajasAbiertas() { return Contar(QStringLiteral("Cajas"), QStringLiteral("fcierre IS NULL AND idpv=3")); }

void EntornoCierre::CompararConDorado(const QString& Caso, const QByteArray& Bytes) {
  const QString carpeta = QStringLiteral(MOSTROVA_FUENTES) + QStringLiteral("/tests/accounts/dorados/");
  const QString regional = SeparadorDecimal() == QLatin1Char(',') ? QStringLiteral("es_AR") : QStringLiteral("C");
  const QString ruta = carpeta + Caso + QStringLiteral(".") + regional + QStringLiteral(".bin");
  // In this mode the file is overwritten and nothing is compared.
  if (qEnvironmentVariable("MOSTROVA_ACTUALIZAR_DORADOS") == QStringLiteral("1")) {
    QDir().mkpath(carpeta);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(Bytes);
    return;
  }
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << ruta.toStdString();
  const QByteArray esperado = f.readAll();
  if (esperado == Bytes) return;
  // Finds the first differing byte; when one array is a prefix of the other, i stops at the
  // shorter length.
  qsizetype i = 0;
  while (i < esperado.size() && i < Bytes.size() && esperado[i] == Bytes[i]) ++i;
  // Shows up to 80 bytes starting 40 before the difference: for i = 100, bytes 60 to 139; for i =
  // 10, the start is held at 0. The failure is not fatal, so the test goes on.
  ADD_FAILURE() << Caso.toStdString() << ": differs at byte " << i << "\n expected: "
                << esperado.mid(std::max<qsizetype>(0, i - 40), 80).toStdString()
                << "\n actual:   " << Bytes.mid(std::max<qsizetype>(0, i - 40), 80).toStdString();
}
