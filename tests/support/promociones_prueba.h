#pragma once
// The promotions fixture: the sale fixture with the promotions engine installed in the sale's
// hook, an empty Promociones table the test fills row by row, the branch 1 and the price list 1,
// and local moments written as the engine compares them (UTC ISO-8601 text). The test's clock
// starts on Tuesday 2026-03-10 at 12:00 local time.

#include "sale/promotions/umotorpromociones.h"
#include "tests/support/venta_prueba.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

// The sale screen as far as the engine tells it: each begin and end of a run and each panel.
class TVistaPromocionesPrueba : public IVistaVenta {
public:
  void InicioActualizacionPromociones() override { ++Inicios; }
  void FinActualizacionPromociones() override { ++Fines; }
  void PanelPromocionesMostrado(const TEstadoPanelPromociones& Estado) override { Paneles.push_back(Estado); }
  int Inicios = 0;
  int Fines = 0;
  std::vector<TEstadoPanelPromociones> Paneles;
};

class EntornoPromociones : public EntornoVenta {
protected:
  void SetUp() override;
  void TearDown() override;

  using TValores = std::initializer_list<std::pair<const char*, QVariant>>;
  // Appends a live, active promotion row valid all of 2026, every day, all day, on every branch
  // and list, with the kind and the values given (column names as the table has them; a null
  // QVariant writes null). Returns its id.
  QString AgregarPromocion(int iTipo, TValores Valores);
  // Rewrites columns of the promotion row of that id.
  void EditarPromocion(const QString& id, TValores Valores);
  // A local moment as the validity columns store it.
  static QString ISO(int anio, int mes, int dia, int hora, int minuto, int segundo = 0, int ms = 0);
  // The clock at a local moment.
  void FijarHora(int anio, int mes, int dia, int hora, int minuto, int segundo = 0, int ms = 0);
  // Rebuilds Promociones without those columns (its rows are lost).
  void QuitarColumnas(const QStringList& Columnas);
  void Correr() { venta->AplicarPromociones(); }
  // A customer type in the database (the fixture creates TiposCliente); its id.
  QString AgregarTipoCliente(const QString& sTipoCliente);
  // The customer of that code gets that type (null when empty), in memory; Clientes is left on it.
  void AsignarTipoCliente(const QString& Codigo, const QString& idTipo);
  // The promotion row of that id is also written to the database (the affiliate count reads it).
  void GuardarPromocionEnBase(const QString& id);
  // The payment lines the engine's hook hands out.
  std::vector<TPagoVenta> pagos;

  std::unique_ptr<TMotorPromociones> motor;
  TVistaPromocionesPrueba vista;
  std::vector<QString> motivosTotales;

private:
  void Escribir(TValores Valores);
  int m_siguiente = 0;
  int m_tipos = 0;
  int m_sucursal = 0;
  int m_lista = 0;
};
