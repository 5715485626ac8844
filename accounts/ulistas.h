#pragma once
// The customer and seller lists without their windows: the list queries with their conditions
// in order, the picker's filter of a handed customers dataset, the seller's next code and the
// seller/waiter wording. The windows (ui/uListClientes.h, ui/useleccionarcliente.h,
// ui/ulistvendedores.h) run what these build.

#include <QString>

class TDataSet;

// --- Customers -------------------------------------------------------------------------------

struct TFiltroClientes {
  bool ConColor = false;        // the customers table has sColor
  QString IdTipoCliente;        // non-empty: only customers of that type (the "Tipo" box ticked)
  bool SoloConCredito = false;  // "Mostrar solamente con crédito"
  int DiasConVentas = -1;       // >= 0: only customers with a sale in the last N days
  QString ColumnaBusqueda = QStringLiteral("RazonSocial");  // a grid column name
  QString Busqueda;             // the search text; empty: no search
};

// The list query (columns id, sColor, Codigo, RazonSocial, Condicion, CUIT, Credito, Localidad,
// Telefono, eMail, soperadorcreacion, Tipo). Recent buyers compare the sale's fDocumento (UTC)
// with the clock's now minus N days, in UTC too. The search column is one of the grid's column
// names: any other name searches "RazonSocial". Every value is quoted.
QString ConsultaListaClientes(const TFiltroClientes& Filtro);
// The expression a grid column's search compares (the column alias does not exist in WHERE).
QString ExpresionColumnaCliente(const QString& Columna);

// "No se pueden editar los clientes predeterminados." applies to this creator (exact match).
inline const QString kCreadorPredeterminado = QStringLiteral("MOSTROVA");
inline bool EsClientePredeterminado(const QString& OperadorCreacion) { return OperadorCreacion == kCreadorPredeterminado; }

// The picker's filter: name and address anywhere, telephone, CUIT and document from their start,
// the code exactly, and only active customers; an empty text keeps the active ones alone.
QString FiltroSeleccionCliente(const QString& Texto);

// --- Sellers and waiters ---------------------------------------------------------------------

struct TTextosVendedores {
  bool Camareros = false;
  QString Caption;      // "Listado de Camareros" / "Listado de Vendedores"
  QString Entidades;    // "Camareros" / "Vendedores"
  QString TituloDatos;  // "Datos del Camarero" / "Datos del Vendedor"
  QString Entidad;      // "camarero" / "vendedor"
};
// Waiter mode when the company has tables.
TTextosVendedores TextosVendedores(int CantidadDeMesas);

// The list query (id, Codigo, Apellido, Nombre, Localidad, Telefono, Email, Activo); SoloActivos
// keeps the rows whose bActivo is not 'F' (kListaVendedores, data/ulistapersonas.h); the search
// column is one of those names (any other searches "Nombre").
QString ConsultaListaVendedores(bool SoloActivos, const QString& ColumnaBusqueda, const QString& Busqueda);
// The numeric maximum of the codes + 1 (1 when there is none or it is not a number).
QString SiguienteCodigoVendedor();
