#include "tests/support/promociones_prueba.h"

#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"

#include <QTimeZone>

void EntornoPromociones::SetUp() {
  EntornoVenta::SetUp();
  m_sucursal = idSucursal;
  m_lista = iListaDePreciosActual;
  idSucursal = 1;
  iListaDePreciosActual = 1;
  Promociones.EmptyTable();
  FijarHora(2026, 3, 10, 12, 0);
  motor = std::make_unique<TMotorPromociones>(*venta);
  // As the counter's totals display does, the totals are recomputed first.
  motor->Ganchos.MostrarTotales = [this](const QString& m) {
    motivosTotales.push_back(m);
    venta->CalcularTotales();
  };
  InstalarMotorPromociones(*venta, *motor);
}

void EntornoPromociones::TearDown() {
  venta->Ganchos.AplicarPromociones = nullptr;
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
    if (!c) continue;  // a column the test removed
    c->SetValue(valor);
  }
}

QString EntornoPromociones::AgregarPromocion(int iTipo, TValores Valores) {
  const QString id = QStringLiteral("99999999-0000-0000-0000-%1").arg(++m_siguiente, 12, 10, QLatin1Char('0'));
  const QString T = QStringLiteral("T");
  Promociones.Append();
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
  Escribir(Valores);
  Promociones.Post();
  return id;
}

void EntornoPromociones::EditarPromocion(const QString& id, TValores Valores) {
  Promociones.SetFiltered(false);
  ASSERT_TRUE(Promociones.Locate(QStringLiteral("id"), id)) << id.toStdString();
  Promociones.Edit();
  Escribir(Valores);
  Promociones.Post();
}

void EntornoPromociones::QuitarColumnas(const QStringList& Columnas) {
  std::vector<TDefCampo> defs = Promociones.DefinicionesCampos();
  Promociones.Close();
  Promociones.ClearFieldDefs();
  for (const TDefCampo& d : defs)
    if (!Columnas.contains(d.Nombre, Qt::CaseInsensitive)) Promociones.FieldDefs.push_back(d);
  Promociones.CreateTable();
  Promociones.Open();
}
