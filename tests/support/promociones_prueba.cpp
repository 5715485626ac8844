/*
 * Prepares a sale whose promotions engine runs over a table that the test fills, and undoes it all
 * afterwards. The helpers that add or edit promotions change the Promociones dataset, and a run of
 * the engine then goes through the sale's hook. Customer types go straight to the database
 * instead, and a promotion gets there only when it is copied from its row in the dataset, so it
 * must be added first. The branch and price list are globals, saved at the start and put back at
 * the end.
 */
#include "tests/support/promociones_prueba.h"

#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QTimeZone>

void EntornoPromociones::SetUp() {
  EntornoVenta::SetUp();
  m_sucursal = idSucursal;
  m_lista = iListaDePreciosActual;
  idSucursal = 1;
  iListaDePreciosActual = 1;
  Promociones.EmptyTable();
  FijarHora(2026, 3, 10, 12, 0);
  venta->EstablecerVista(&vista);
  motor = std::make_unique<TMotorPromociones>(*venta);
  // As the counter's totals display does, the totals are recomputed first.
  motor->Ganchos.MostrarTotales = [this](const QString& m) {
    // Stored before the recalculation, one entry per request, so the list keeps the order in which
    // the engine asked.
    motivosTotales.push_back(m);
    venta->CalcularTotales();
  };
  // Read at each call and returned as a copy, so a test can change pagos between runs without
  // installing the hook again.
  motor->Ganchos.PagosVenta = [this] { return pagos; };
  InstalarMotorPromociones(*venta, *motor);
  const QString tabla = QStringLiteral("Tiposcliente");
  QString error;
  ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))),
                            error))
      << error.toStdString();
}

QString EntornoPromociones::AgregarTipoCliente(const QString& sTipoCliente) {
  // The counter rises before use and is padded to 12 digits: the first id ends in 000000000001.
  const QString id = QStringLiteral("aaaaaaaa-0000-0000-0000-%1").arg(++m_tipos, 12, 10, QLatin1Char('0'));
  Ejecutar(QStringLiteral("INSERT INTO Tiposcliente (id, idempresa, stipocliente, bactivo) VALUES ('%1', "
                          "'33333333-0000-0000-0000-000000000001', '%2', 'T')")
               .arg(id, sTipoCliente));
  return id;
}

void EntornoPromociones::AsignarTipoCliente(const QString& Codigo, const QString& idTipo) {
  // Must come first, since Edit acts on the current row.
  ElegirCliente(Codigo);
  Clientes.Edit();
  // An empty id becomes an invalid QVariant, which writes null rather than an empty text.
  Clientes.FieldByName(QStringLiteral("idTipoCliente")).SetValue(idTipo.isEmpty() ? QVariant() : QVariant(idTipo));
  Clientes.Post();
}

void EntornoPromociones::GuardarPromocionEnBase(const QString& id) {
  // A filter could hide the row from Locate. It stays off afterwards.
  Promociones.SetFiltered(false);
  ASSERT_TRUE(Promociones.Locate(QStringLiteral("id"), id));
  auto texto = [this](const char* c) { return Promociones.FieldByName(QString::fromLatin1(c)).AsString(); };
  // Not a full copy: the texts are a fixed 'x' and the percentage 0. itipo and cond1itiporef go in
  // unquoted, so the row must hold a number in both.
  Ejecutar(QStringLiteral("INSERT INTO Promociones (id, idempresa, sdescripcion, sleyendaticket, itipo, bactivo, "
                          "fvigenciadesde, fvigenciahasta, cond1itiporef, cond1idref, bonif1rporcentaje) VALUES "
                          "('%1', '33333333-0000-0000-0000-000000000001', 'x', 'x', %2, '%3', '%4', '%5', %6, '%7', 0)")
               .arg(id, texto("itipo"), texto("bactivo"), texto("fvigenciadesde"), texto("fvigenciahasta"),
                    texto("cond1itiporef"), texto("cond1idref")));
}

void EntornoPromociones::TearDown() {
  // The hook is cleared before the engine is destroyed, so the sale cannot call into a dead
  // object.
  venta->Ganchos.AplicarPromociones = nullptr;
  venta->EstablecerVista(nullptr);
  motor.reset();
  idSucursal = m_sucursal;
  iListaDePreciosActual = m_lista;
  EntornoVenta::TearDown();
}

QString EntornoPromociones::ISO(int anio, int mes, int dia, int hora, int minuto, int segundo, int ms) {
  return FechaAISOUTC(TFechaHora::Desde(anio, mes, dia, hora, minuto, segundo, ms));
}

void EntornoPromociones::FijarHora(int anio, int mes, int dia, int hora, int minuto, int segundo, int ms) {
  reloj->Fijar(TFechaHora::Desde(anio, mes, dia, hora, minuto, segundo, ms).AQDateTime());
}

void EntornoPromociones::Escribir(TValores Valores) {
  for (const auto& [columna, valor] : Valores) {
    auto c = Promociones.FindField(QString::fromLatin1(columna));
    // A misspelt name is skipped just as silently.
    if (!c) continue;  // a column the test removed
    c->SetValue(valor);
  }
}

QString EntornoPromociones::AgregarPromocion(int iTipo, TValores Valores) {
  const QString id = QStringLiteral("99999999-0000-0000-0000-%1").arg(++m_siguiente, 12, 10, QLatin1Char('0'));
  const QString T = QStringLiteral("T");
  Promociones.Append();
  // The end of validity reaches the last millisecond of 31 December, so that day counts whole.
  Escribir({{"id", id},
            {"itipo", iTipo},
            {"bactivo", T},
            {"sdescripcion", QStringLiteral("PROMO %1").arg(m_siguiente)},
            {"sleyendaticket", QStringLiteral("LEYENDA %1").arg(m_siguiente)},
            {"fvigenciadesde", ISO(2026, 1, 1, 0, 0)},
            {"fvigenciahasta", ISO(2026, 12, 31, 23, 59, 59, 999)},
            {"blunes", T},
            {"bmartes", T},
            {"bmiercoles", T},
            {"bjueves", T},
            {"bviernes", T},
            {"bsabado", T},
            {"bdomingo", T},
            {"idsucursal", -1},
            {"ilistadeprecios", 0},
            {"baplicasobreelprecio", QStringLiteral("F")}});
  // Written after the defaults, so a pair such as blunes "F" replaces the "T" above. An "id" given
  // here would not change the id returned.
  Escribir(Valores);
  Promociones.Post();
  return id;
}

void EntornoPromociones::EditarPromocion(const QString& id, TValores Valores) {
  Promociones.SetFiltered(false);
  // Stops before Edit when the id is missing, so no other row is altered.
  ASSERT_TRUE(Promociones.Locate(QStringLiteral("id"), id)) << id.toStdString();
  Promociones.Edit();
  Escribir(Valores);
  Promociones.Post();
}

void EntornoPromociones::QuitarColumnas(const QStringList& Columnas) {
  // A copy, taken before ClearFieldDefs empties the definitions it comes from.
  std::vector<TDefCampo> defs = Promociones.DefinicionesCampos();
  Promociones.Close();
  Promociones.ClearFieldDefs();
  for (const TDefCampo& d : defs)
    if (!Columnas.contains(d.Nombre, Qt::CaseInsensitive)) Promociones.FieldDefs.push_back(d);
  Promociones.CreateTable();
  Promociones.Open();
}
