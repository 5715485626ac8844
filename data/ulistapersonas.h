#pragma once
// The lists of people the point of sale keeps besides its customers: the sellers or waiters
// (Vendedores) and the delivery riders (Delivery). Both tables have a code, surname, name,
// locality, telephone, email and an active flag, and both windows list them the same way: searched
// by one column, optionally only the active rows, never the deleted ones. One routine builds both
// statements; what differs between the lists is an entry of kListasPersonas.

#include <QString>

// What "only active" keeps. The two lists have always read the flag differently, and each keeps
// its reading.
enum class TReglaActivos {
  // bActivo <> 'F': a flag other than 'F' is active, an empty one too; a row whose flag is NULL
  // is left out, as SQL compares NULL with nothing.
  NoInactivos,
  // bActivo = 'T': only rows flagged active.
  SoloMarcados,
};

struct TListaPersonas {
  const char* Tabla;        // the table, also the qualifier of its bActivo
  const char* CampoCodigo;  // its code column, listed as text and the list's order
  TReglaActivos Activos;
};

// The sellers' and the riders' lists.
inline constexpr TListaPersonas kListaVendedores{"Vendedores", "sCodVendedor", TReglaActivos::NoInactivos};
inline constexpr TListaPersonas kListaDelivery{"Delivery", "sCodDelivery", TReglaActivos::SoloMarcados};

// The condition that keeps the active rows of a list.
QString CondicionActivos(const TListaPersonas& Lista);

// The list statement: id, Codigo (the code as text), Apellido, Nombre, Localidad, Telefono, Email
// and Activo (bActivo), ordered by the code. SoloActivos keeps the active rows by the list's rule; a
// non-empty Busqueda keeps the rows whose column Columna (a list column name, any case; "Nombre"
// when unknown) contains it, as a quoted LIKE pattern; deleted rows (DeletedOn set) never appear.
QString ConsultaListaPersonas(const TListaPersonas& Lista, bool SoloActivos, const QString& Columna,
                              const QString& Busqueda);

// The next code of a list: the largest code read as a number, plus 1 ("1" with no rows or no
// numeric code). Raises on database errors.
QString SiguienteCodigoPersona(const TListaPersonas& Lista);
