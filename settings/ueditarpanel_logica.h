#pragma once
// What the customisable panel's two editors compute, without any window: the twelve kinds of
// button with their lists, base filters and proposed texts, the search filter, the card text of
// a plan, the shortcut choices, the product-list names, and the tabs editor's list.

#include "platform/memtable.h"

#include <QString>
#include <QStringList>
#include <functional>

// The kinds a panel button may take, in the order of the editor's list (the index is the Tag).
QStringList NombresAccionesBoton();

// "(" Campo " LIKE '*word*')" for every word of the trimmed text, joined by " AND " (quotes inside
// a word doubled); an empty text gives an empty filter.
QString ArmarFiltroBusqueda(const QString& Campo, const QString& Texto);

// The left text, cut so that both fit, and the right text ending at column Ancho; trailing blanks
// removed.
QString JustificarTexto(const QString& Izquierda, const QString& Derecha, int Ancho = 17);
// The card text of a plan: its description and " - " with the instalments, in 17 characters.
QString TextoPlanTarjeta(const QString& Descripcion, int Cuotas);

// The card plans' query, its lines joined by CR LF.
QString SqlPlanesTarjeta();

// The shortcut choices: an empty entry, Ctrl+0 to Ctrl+9 and Ctrl+F1 to Ctrl+F12 that none of
// the used texts names, then the button's own text unless it names no shortcut (EsAtajoValido,
// the panel's shortcut texts) or is listed already.
QStringList OpcionesAccesoRapido(const QStringList& Usados, const QString& Propio,
                                 const std::function<bool(const QString&)>& EsAtajoValido);

// The account's product-list file: CarpetaDatos() + NombreArchivoRealm(RealmLogin) + "_listas.json".
QString ArchivoListas();
// The names of its "listas" array; a missing or unreadable file gives none.
QStringList LeerNombresListas(const QString& Archivo);

// The state of the button editor: the lists of every kind over in-memory tables, moved and
// filtered as the operator does.
class TEstadoEditarBoton {
public:
  TMemTable Familias, Productos, Clientes, TiposMovCaja, Tarjetas;
  QStringList Listas;
  // Loads the four tables and the card plans; raises when the database fails.
  void Cargar();
  // The list of a kind (nullptr for kinds without one: 6, 7, 8, 10, 11).
  TMemTable* TablaDe(int Tipo);
  QString CampoBusqueda(int Tipo) const;
  QString FiltroBase(int Tipo) const;
  // Shows the kind's rows: the base filter, or the search's filter when a text is given.
  void Filtrar(int Tipo, const QString& Busqueda = {});
  bool Ubicar(int Tipo, const QString& Id);
  QString IdActual(int Tipo);
  // The text proposed for the current row of the kind (for a list, its name; for discounts the
  // value).
  QString TextoPropuesto(int Tipo, double Valor = 0, const QString& Lista = {});
  // The instalments of the current card plan.
  int CuotasActuales();
};

// The tabs editor's list: "Agregar" appends "Nueva Pestaña " and the new count; "Eliminar" goes
// only while more than one tab is left; the selected tab is renamed as the operator types (up
// to 17 characters, an empty text changes nothing).
class TEstadoEditarTabs {
public:
  QStringList Tabs;
  int Seleccionada = -1;
  void Agregar();
  bool Eliminar();
  void Renombrar(const QString& Texto);
  static constexpr int kLargoMaximo = 17;
};
