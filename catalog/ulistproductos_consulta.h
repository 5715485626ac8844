#pragma once
// The product list's statement, built apart from its window: the columns for the data version,
// the filter conditions in their fixed order, the search texts for the database and for the rows
// already loaded, and the values the columns are computed from (the price list and the general
// promotion's percentage). Pure text building but for PorcentajePromocionGeneral, which reads
// the database.

#include <QDateTime>
#include <QString>

class TMemTable;

// The optional columns of the products table the list reads, looked up by name in it.
struct TColumnasProductos {
  bool UnidadUMX = false;  // both rCantidadUMX and sUnidadUMX: the unit-price legend
  bool Oferta = false;     // bOferta
  bool RG532923 = false;   // brg532923
  bool Color = false;      // sColor
  bool DiasVencimiento = false;
  bool DiasConsumoPreferente = false;
  bool ImprimirFechaEnvasado = false;
};

struct TFiltrosListaProductos {
  int VersionDatos = 0;          // Parametros.sVersion as a number: 2 or more links Familias
  TColumnasProductos Columnas;
  int ListaDePrecios = 1;        // the price list shown: 1 is rPrecioU
  double PorcentajePromocion = 0;  // D: the general promotion's discount, 0 when none

  bool Familia = false;          // "Familia" ticked, with the chosen family's id and text
  QString IdFamilia, TextoFamilia;
  bool Proveedor = false;        // "Proveedor" ticked, with the chosen supplier's id
  QString IdProveedor;
  bool Faltantes = false;        // "Mostrar solamente con faltantes"
  bool SoloActivos = false;
  bool SoloFraccionables = false;
  bool SoloOferta = false;
  bool ConMovimientos = false;   // sold or moved in the last Horas hours
  int Horas = 24;
  bool SinVentas = false;        // not sold in the last Dias days
  int Dias = 90;
  bool Modificaciones = false;   // modified ("Con") or not ("Sin") in the last UltDias units
  int UltDias = 1;
  bool EnHoras = false;          // the unit: hours, else days
  bool Con = true;
  bool LoginEnNube = false;      // the modification time is UpdatedOn with the cloud, else fModificacion
  QString Busqueda;              // the search box's text
  QDateTime Ahora;               // the clock's now; the time windows end there (UTC)
};

class TDataSet;

// The optional columns the products table has (looked up by name, any letter case).
TColumnasProductos ColumnasDeProductos(const TDataSet& Productos);

// The price column of a list: "rPrecioU" for 1 or less, "rPrecioU<n>" otherwise.
QString CampoPrecioLista(int Lista);
// The general promotion's percentage: the largest active every-day "whole sale" discount among
// the promotions, 0 when there is none.
double PorcentajePromocionGeneral();
// The conditions, each opened by " WHERE " (the first) or " AND ", the deleted rows always out.
QString CondicionesListaProductos(const TFiltrosListaProductos& F);
// The whole statement: the columns, FROM, the conditions, ordered by the code as a number.
QString SentenciaListaProductos(const TFiltrosListaProductos& F);
// A list statement with the tick the grid draws beside Seleccionado: a 'T'/'F' column "Tilde",
// kept equal to it by MarcarSeleccion; same rows, ordered by the code as a number.
QString ConMarcaDeSeleccion(const QString& Sentencia);
QString SentenciaListaProductosConMarca(const TFiltrosListaProductos& F);
// Ticks or unticks the current row of such a list: Seleccionado and its drawn tick together.
void MarcarSeleccion(TMemTable& Lista, bool Marcar);
// The search text as an SQL condition over the listed code, barcodes, name and family.
QString FiltroBusquedaSQL(const QString& Texto, int VersionDatos);
// The same search as the loaded rows' filter ("*" wildcards; case is ignored by the filter).
QString FiltroBusquedaEnMemoria(const QString& Texto);
