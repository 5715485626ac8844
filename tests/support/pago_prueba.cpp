/*
 * Prepares a payment test over the charge fixture: it creates and fills the payment condition and
 * instalment tables, then replaces the provider windows and the text prompt with answers the test
 * controls. The helpers build the charge logic and drive it as a cashier would, by choosing a
 * means, typing an amount and pressing add. Hooks, connectors, cards and settings are global, so
 * TearDown resets them before the base fixture goes.
 */
#include "tests/support/pago_prueba.h"

#include "data/ganchos.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>

const QString EntornoPago::kIdDebito = QStringLiteral("70000000-0000-0000-0000-000000000001");
const QString EntornoPago::kIdCredito = QStringLiteral("70000000-0000-0000-0000-000000000002");
const QString EntornoPago::kIdCuota3 = QStringLiteral("71000000-0000-0000-0000-000000000003");

namespace {
// Builds the table's SQL from its model document and turns a failed query into an exception, which
// SetUp's ASSERT_NO_THROW reports with the table's name.
void CrearTablaPago(const QString& tabla) {
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla)));
  QString error;
  if (!EjecutarQuery(tabla, sql, error)) throw Excepcion(error);
}
}  // namespace

void EntornoPago::SetUp() {
  EntornoCobro::SetUp();
  for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"}) ASSERT_NO_THROW(CrearTablaPago(QString::fromLatin1(t))) << t;
  auto Condicion = [&](const QString& id, const QString& cond, const QString& desc, int tipo) {
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('%1', '%2', '%3', '%4', %5, 'T')")
                 .arg(id, kIdEmpresa, cond, desc)
                 .arg(tipo));
  };
  Condicion(kIdDebito, QStringLiteral("DEB"), QStringLiteral("VISA DEBITO"), 1);
  Condicion(kIdCredito, QStringLiteral("MCR"), QStringLiteral("MASTER CREDITO"), 2);
  Condicion(QStringLiteral("70000000-0000-0000-0000-000000000020"), QStringLiteral("VAL"), QStringLiteral("VALE EMPLEADO"), 20);
  Condicion(QStringLiteral("70000000-0000-0000-0000-000000000021"), QStringLiteral("TCA"), QStringLiteral("TICKET CANASTA"), 21);
  Condicion(QStringLiteral("70000000-0000-0000-0000-000000000003"), QStringLiteral("MPA"), QStringLiteral("MERCADO PAGO"), 3);
  // The coefficient travels as text and lands unquoted in the SQL, so "1.15" is stored as the
  // number written, with no formatting from a double.
  auto Cuota = [&](const QString& id, const QString& cond, int cuota, const QString& coef) {
    Ejecutar(QStringLiteral("INSERT INTO Cuotasxcondpago (id, idempresa, scondpago, icuota, rcoeficiente) VALUES "
                            "('%1', '%2', '%3', %4, %5)")
                 .arg(id, kIdEmpresa, cond)
                 .arg(cuota)
                 .arg(coef));
  };
  Cuota(QStringLiteral("71000000-0000-0000-0000-000000000001"), QStringLiteral("MCR"), 1, QStringLiteral("1"));
  Cuota(kIdCuota3, QStringLiteral("MCR"), 3, QStringLiteral("1.15"));
  Cuota(QStringLiteral("71000000-0000-0000-0000-000000000006"), QStringLiteral("MPA"), 6, QStringLiteral("1.3"));
  VersionParametros = 11;
  ventanas = std::make_shared<TVentanasProveedorPrueba>();
  InstalarVentanasProveedor(ventanas);
  // Each prompt is recorded, then takes the next queued answer. An exhausted queue cancels, and so
  // does a queued nullopt, while a queued empty string counts as an answer. With {"12", nullopt}
  // queued, the first prompt gets "12" and the later ones are cancelled.
  InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
    preguntas.push_back(s);
    if (textos.empty()) return std::nullopt;
    const bool respondida = textos.front().has_value();
    // Copied before pop_front, which destroys the element that front() refers to.
    const QString texto = textos.front().value_or(QString());
    textos.pop_front();
    if (!respondida) return std::nullopt;
    return texto;
  });
  Tarjetas.Clear();
}

void EntornoPago::TearDown() {
  InstalarVentanasProveedor(nullptr);
  InstalarProveedoresPago({});
  AsignarConectorClover(nullptr);
  AsignarConectorCliSiTef(nullptr);
  // The installed function captures this fixture, so it must not outlive it.
  InstalarGanchoTexto({});
  EstablecerEsperaBind({});
  Tarjetas.Clear();
  mpClient_id.clear();
  mpClient_secret.clear();
  mpAccess_token.clear();
  sQRBindCodigoCaja.clear();
  bPedirNumerosTarjeta = false;
  EntornoCobro::TearDown();
}

std::unique_ptr<TCobrarLogica> EntornoPago::NuevaLogica(Currency Total) {
  auto l = std::make_unique<TCobrarLogica>(venta.get(), &principal);
  l->Total = Total;
  l->TotalSinBonificacion = Total;
  // The totals and the sale id are in place before FormCreate runs.
  l->IdVenta = QStringLiteral("5a5a5a5a-1111-2222-3333-444444444444");
  l->FormCreate();
  return l;
}

std::unique_ptr<TCobrarLogica> EntornoPago::LogicaMostrada(Currency Total) {
  auto l = NuevaLogica(Total);
  l->FormShow();
  Procesar();
  return l;
}

void EntornoPago::Agregar(TCobrarLogica& Logica, const QString& Medio, double Importe) {
  // An empty Medio leaves the current selection alone, so a test can add to the means already
  // chosen.
  if (!Medio.isEmpty()) Logica.SeleccionarMedio(Medio);
  Procesar();
  // The amount goes in as text, as if typed, rounded to Currency with halves away from zero.
  Logica.edtTotalChange(CurrencyATexto(2, Currency::DesdeDouble(Importe, TRedondeo::MitadLejosDeCero)));
  Logica.btnAgregarClick();
  Procesar();
}

void EntornoPago::AgregarMovimiento(const QString& IdVenta, const QString& CondPago, double Importe, const QString& RefPago,
                                    const QString& Fecha) {
  // The movement type is whichever row Tiposmovcaja yields first; if that table is empty, the
  // SELECT gives no row and nothing is inserted. The amount is written with a point and two
  // decimals whatever the locale, so 1234.5 becomes 1234.50.
  Ejecutar(QStringLiteral("INSERT INTO Movcaja (id, idempresa, idventa, idtipomovcaja, fmovimiento, rimporte, scondpago, srefpago) "
                          "SELECT '%1', '%2', '%3', id, '%4', %5, '%6', '%7' FROM Tiposmovcaja LIMIT 1")
               .arg(CrearGUID(), kIdEmpresa, IdVenta, Fecha, QString::number(Importe, 'f', 2), CondPago, RefPago));
}
