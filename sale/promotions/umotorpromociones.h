#pragma once
// The promotions engine of the sale in progress (AplicarPromociones): every run recomputes from
// scratch which promotion each sale line carries, from the in-memory Promociones rows, the lines
// table and the lines, then shows the totals. One instance beside the sale (the main window owns
// both); InstalarMotorPromociones puts its run into the sale's promotions hook. Main thread only.
//
// The rows are read once per run into plain values (TFilaPromocion), walked in the table's order;
// every selection is a predicate over them, so no filter is left on Promociones. A column the
// table lacks (idSucursal, iListaDePrecios, bAplicaSobreElPrecio, sMediosPago) restricts nothing
// and is not written.
//
// The implementation is split by concern: umotorpromociones.cpp (the run, the shared checks,
// kinds 1 and 2, the clearing), upromocionesrenglon.cpp (the per-line kinds 3, 6 by product and
// package, 7 and 9), upromocionesgrupo.cpp (the group kinds 4, 5, 6 by family and promotion text,
// and 8), upromocioncliente.cpp (the customer promotion, kind 0), upanelpromociones.cpp (the
// promotions panel).

#include "data/currency.h"
#include "data/fechahora.h"
#include "platform/memtable.h"
#include "sale/uRengVentas.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TRengVentas;
class TVentaEnCurso;

// The payment-medium ids the promotion editor stores for kind 1 (stored data: never change them).
inline constexpr const char* kIdMedioEfectivo = "6bf31da0-c472-445d-8f63-09c8f9d9eeae";
inline constexpr const char* kIdMedioDebito = "f50bfd59-df72-4f42-b1e3-642f4476c7fe";

// One payment line of the sale: its medium ("tarjetacuentacorriente" is the current account) and
// its total.
struct TPagoVenta {
  QString Tipo;
  Currency Total;
};

// One promotion row as the engine reads it. Nullable columns are optional; a column missing from
// the table is an empty optional and its flag below says so.
struct TFilaPromocion {
  QString id;
  int iTipo = -1;
  bool bActivo = false;
  bool Borrada = false;  // DeletedOn not null
  QString fVigenciaDesde, fVigenciaHasta;
  bool Dias[7] = {};  // bDomingo .. bSabado, as TFechaHora::DiaDeLaSemana() - 1
  std::optional<int> idSucursal, iListaDePrecios;
  std::optional<int> Cond1iTipoRef, Cond2iTipoRef;
  std::optional<QString> Cond1idRef, Cond2idRef;
  std::optional<double> Cond1rCantidad, Cond1rMonto, Cond2rCantidad;
  std::optional<double> Bonif1rPorcentaje, Bonif1rMonto, Bonif1rCantidad;
  bool bAplicaSobreElPrecio = false;
  std::optional<QString> sMediosPago;  // empty when the column is missing
  QString sPromocion, sDescripcion, sLeyendaTicket;
};

// Calls of the engine into work other pieces build; each has the result given while empty.
struct TGanchosPromociones {
  // The sale's payment lines. Empty: none (no payment entered yet).
  std::function<std::vector<TPagoVenta>()> PagosVenta;
  // The totals display with its reason (it recomputes the totals first). Empty: nothing.
  std::function<void(const QString& Motivo)> MostrarTotales;
};

// The hooks every new engine starts with: the checkout installs its payment lines here at
// start-up, so each engine reads them without its owner wiring them.
TGanchosPromociones& GanchosPromocionesPredeterminados();

class TMotorPromociones {
public:
  explicit TMotorPromociones(TVentaEnCurso& Venta);
  TMotorPromociones(const TMotorPromociones&) = delete;
  TMotorPromociones& operator=(const TMotorPromociones&) = delete;

  TVentaEnCurso& Venta;
  TGanchosPromociones Ganchos;

  // The run. Dato is the data value of a queued call, not consulted. Never leaves
  // AplicandoPromociones set; a failure inside the run still runs both closing layers and then
  // reaches the caller.
  void AplicarPromociones(int Dato = 0);
  // Every line of the lines table loses its promotion and its customer promotion (no recompute).
  void LimpiarPromociones();
  // From data model version 11: one promotion on every line of the lines table through the
  // line's setters (neither Eliminado nor the cap is looked at, no sMediosPago written).
  void AplicarPromocionGlobal(const QString& id, const QString& Descripcion, bool AplicaSobreElPrecio,
                              const QString& Leyenda, double Porcentaje);

  // --- Checks shared by the kinds, on one row ---
  bool EstaEnSucursalYLista(const TFilaPromocion& Fila) const;
  bool EstaEnHorario(const TFilaPromocion& Fila) const;
  bool EstaEnHorarioDeCarga(const TFilaPromocion& Fila, TFechaHora Momento) const;
  // The daily window of a row at a local moment: the times of day of both bounds (UTC ISO text,
  // read in local time), across midnight when the end is earlier, bounds inclusive. A bound that
  // cannot be read admits nothing.
  static bool EnVentanaDiaria(const QString& Desde, const QString& Hasta, TFechaHora Momento);

  // From data model version 22: the promotions panel rebuilt from the lines table (the customer
  // promotion recorded on a line and the rest of its promotion, with VAT where the customer sees
  // it), handed to the view (upanelpromociones.cpp).
  void MostrarPromociones();

  // --- The customer promotion, kind 0 (upromocioncliente.cpp) ---
  // The best kind-0 promotion for the current customer of Clientes now; bEncontrada false when
  // none. Leaves no filter on Promociones.
  void ObtenerMejorPromocionTipo0(TPromocionTipo0& Resultado);
  // Applies it to the lines (its percentage added to what each line carries; on a line with an
  // amount promotion its share is recorded in PromocionCliente on the rows' basis, net of VAT when
  // prices include it, as the line keeps the amount). Raises the database failure of the
  // affiliate flag before any line changes.
  void AplicarPromocionTipo0(const TPromocionTipo0& Promocion);

  // The rows of a promotions table in its order (the filter taken off first).
  static std::vector<TFilaPromocion> LeerFilas(TDataSet& Promociones);
  // The same rows of the sale's Promociones, read again only when the in-memory table changed
  // since the last run: a run follows every change of a line, and the table changes with a
  // synchronisation.
  const std::vector<TFilaPromocion>& FilasPromociones();

private:
  void Ejecutar();
  void CierreInterior();
  bool EnBase(const TFilaPromocion& Fila) const;
  bool PasaChequeos(const TFilaPromocion& Fila) const { return EstaEnSucursalYLista(Fila) && EstaEnHorario(Fila); }
  void AplicarTipo1();
  void AplicarTipo2();
  // A row of the lines table with its line, as the per-line kinds read it.
  struct TFilaRenglon {
    TRengVentas* R = nullptr;
    QString idProducto, idFamilia, sPromocion;
    Currency rCantidad;
  };
  // The per-line kinds on one row of the lines table (kind 7 is kind 3's walk).
  void AplicarTipo3(const TFilaRenglon& F, bool Tipo7);
  void AplicarTipo6Producto(const TFilaRenglon& F);
  void AplicarTipo9();
  // The group kinds (upromocionesgrupo.cpp).
  void AplicarTipo4(const TFilaRenglon& F);
  void AplicarTipo4Grupo(const TFilaPromocion& Fila, const QString& Clave, bool Fraccion,
                         const std::function<bool(TRengVentas&)>& DelGrupo);
  void AplicarTipo5(const TFilaRenglon& F);
  // The rows of CopiaRenglones as kind 5 looks for a partner in them, read on first use in a run:
  // the largest quantity of each product and family (by the id folded to lower case).
  struct TSociosCopia {
    QHash<QString, Currency> PorProducto, PorFamilia;
    int Filas = 0;
    bool SinColumna = false;  // the copy lacks one of the columns read
  };
  const TSociosCopia& SociosCopia();
  void AplicarTipo6Grupos();
  void AplicarTipo6Fila(const TFilaPromocion& Fila);
  void AplicarTipo8();
  // The product of a line in Productos (by ixdID): its family and promotion text; false when the
  // product is missing.
  bool DatosProducto(const QString& idProducto, QString& Familia, QString& Promocion);
  // Writing a promotion on a line: the flag (when the column exists), the identity, then the value
  // through Escribir, then sMediosPago when asked and the column exists.
  void EscribirPromocion(TRengVentas& R, const TFilaPromocion& Fila, bool ConMedios,
                         const std::function<void()>& Escribir, bool ConBandera = true);
  bool Elegible(TRengVentas& R, const TFilaPromocion& Fila) const;
  static bool EsRenglonBulto(const TRengVentas& R);

  std::vector<TFilaPromocion> m_filasLeidas;  // FilasPromociones, of the table below at its version
  const TMemTable* m_tablaLeida = nullptr;
  quint64 m_versionLeida = 0;
  std::vector<TFilaPromocion> m_filas;  // the base selection of the run
  // The rows of m_filas of each kind (0 to 9), in their order: every kind walks only its own
  // rows, and the per-line kinds walk them once per line.
  std::vector<const TFilaPromocion*> m_porTipo[10];
  const std::vector<const TFilaPromocion*>& DelTipo(int Tipo) const { return m_porTipo[Tipo]; }
  // The products' family and promotion text as read in this run (Productos does not change
  // during a run), and the last product asked for, which the closing finds again in Productos
  // so that the table is left where the reads would have left it.
  struct TDatosDeProducto {
    bool Encontrado = false;
    QString Familia, Promocion;
  };
  QHash<QString, TDatosDeProducto> m_productos;
  quint64 m_versionProductos = 0;
  QString m_ultimoProductoEncontrado;
  bool m_productoPorReponer = false;
  TPromocionTipo0 m_tipo0;              // the customer promotion of the run
  std::vector<TRengVentas*> m_renglones;  // Renglones
  TMemTable m_copiaRenglones;             // CopiaRenglones
  TSociosCopia m_socios;                  // its rows (SociosCopia)
  bool m_sociosLeidos = false;
  QSet<QString> m_procesadas;             // PromocionesProcesadas
  std::vector<std::unique_ptr<TPromocionMultiRenglon>> m_multiRenglon;  // PromocionesMultiRenglon
  TRengVentas* m_ultimo = nullptr;      // the line last named by the run
  QString m_ahoraISO;
  TFechaHora m_ahora;
  bool m_tieneAplicaSobrePrecio = false;
  bool m_tieneMediosPago = false;
  bool m_tieneSucursal = false;
  bool m_tieneLista = false;
};

// A customer promotion record from a promotion row (found, its percentage, id, description,
// legend and applies-on-price flag).
void CargarDatosPromocion(TPromocionTipo0& Datos, const TFilaPromocion& Fila);

// Puts the engine's run into the sale's promotions hook (the engine must outlive the sale's use).
void InstalarMotorPromociones(TVentaEnCurso& Venta, TMotorPromociones& Motor);
