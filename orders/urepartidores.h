#pragma once
// The riders (the table Delivery) without a window: the list's statement and filter, the next
// rider code and the store of an added or changed rider.

#include <QString>

class TMemTable;

// The riders list: id, Codigo (sCodDelivery as text), Apellido, Nombre, Localidad, Telefono, Email
// and Activo (bActivo), ordered by code. SoloActivos keeps bActivo 'T'; a non-empty Busqueda keeps
// the rows whose column Columna (a list column name, any case; "Nombre" when unknown) contains it;
// deleted riders (DeletedOn set) never appear.
QString ConsultaListaDelivery(bool SoloActivos, const QString& Columna, const QString& Busqueda);

// The largest sCodDelivery read as a number, plus 1 ("1" with no riders or no numeric code).
QString SiguienteCodigoDelivery();

// Stores the rider table's current row, which the record dialog has just appended (Nuevo) or
// edited: idSucursal set to the branch when the table has it, then AgregarRegistro (through the
// installed hook) or ActualizarRegistro on "Delivery" by id. False with Error on failure; the row
// stays as the dialog left it. Never raises.
[[nodiscard]] bool GuardarDelivery(TMemTable& Delivery, bool Nuevo, QString& Error);
