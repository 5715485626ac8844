#pragma once
// Row writes through the cloud and the upload of the rows written locally.
//
// Some tables are written in the cloud first: the row goes to the cloud API and the row it
// answers (with its server-side values) is stored locally. The others are written locally with
// their sync stamps (InsertedOn, UpdatedOn) unset and sent later, one row after another, by the
// synchronisation run; a row becomes sent only when the cloud accepted it and both stamps are set.
//
// Every cloud write makes at most three attempts without pause; a 401 logs in again before the
// next one; a name-resolution failure is retried; any other failure ends the call with Error set.

#include <QString>
#include <functional>

class TDataSet;
class TMemTable;
class TTabla;

// The rule of a row waiting for upload is CondicionFilaPendienteSubida (data/globales_esquema.h).

// --- Remote row writes -------------------------------------------------------------------------

// The JSON row body of the dataset's current record: one member per column, lower-case names.
// Inserts leave virtual columns out and give a null id a new GUID (written back into the
// record); sOperadorModificacion carries the login's user part.
QString CuerpoFilaApi(TDataSet& Datos, bool EsInsercion);

// Inserts the current record through the cloud (PUT on the table's collection) and stores the
// cloud's reply row locally. A key-field name other than empty or "id" reserves the table's next
// sequence number into that column first. True on success; Error set otherwise.
bool AgregarRegistroRemoto(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);

// Updates one row in the cloud (PUT on the table's collection + "/" + the key value); every
// column is sent. An empty key fails with "No se puede identificar campo clave en tabla: " + the
// table. Installed as the database code's ActualizarRegistroRemoto hook.
bool ActualizarRegistroRemotoApi(const QString& Tabla, const QString& CampoClave, TDataSet& Datos,
                                 QString& Error);

// Sends a ready JSON row to the cloud; nothing is stored locally. An empty text sends nothing.
// Installed as the database code's AgregarRegistroRemotoJSONTools hook.
bool AgregarRegistroRemotoJSONToolsApi(const QString& Tabla, const QString& Json, QString& Error);

// Adds a new row: through the cloud for a table of sync kind 1 (the record's pending row is
// cancelled when the cloud refuses it), locally for kinds 0, 2, 3 and for a table without a
// Modelos row; any other kind writes nothing and returns false.
bool AgregarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);

// The one write of a row of a table the windows edit (products, families, suppliers, composition
// rows, and every other): a new row through AgregarRegistro (for a cloud-first table the cloud,
// whose answer row is stored locally), an existing one through ActualizarRegistro followed, for a
// cloud-first table, by the local upsert of the row the cloud accepted. Other kinds are written
// locally and wait for the upload. The table's name is matched whatever its letter case. True on
// success; Error set otherwise (a refused new row is taken out of Datos, a refused update leaves
// Datos and the local file as they were). Installed as the cloud hooks' GuardarRegistroSincronizado.
bool GuardarRegistroSincronizado(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, bool Nuevo,
                                 QString& Error);

// The per-row work of the upload: sends the row to the cloud, stores the reply, then stamps the
// row's InsertedOn and UpdatedOn locally. Never raises; a refusal is logged and recorded as a
// Registro row of code 14 (16 when the local stamping fails), and the row stays unsent.
void AgregarRegistroRemotoYLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos,
                                 QString& Error);

// Stores a table record locally through its plain INSERT. True when no record is given.
// Installed as the database code's GuardarRegistroTabla hook.
bool GuardarRegistroTablaLocal(const QString& Tabla, TTabla* Registro, QString& Error);

// --- Upload of unsent rows ---------------------------------------------------------------------

// Sends the table's unsent rows to the cloud, one after another in batches of 50: sale items and
// sale stock only once their sale is sent, the event log (Registro) only its synchronised codes,
// newest first, at most 50 per call. Cancelada, when given, is asked between batches; a true
// answer stops the upload (the result is still true). A refused row does not stop it. True; a
// failure of the selection itself raises the program's exception for the caller.
bool CargarTablaEnApi(const QString& Tabla, const std::function<bool()>& Cancelada = {});

// The number of rows CargarTablaEnApi would select now (the same statement). Raises as it does.
int ContarFilasParaSubir(const QString& Tabla);

// --- Start-up ----------------------------------------------------------------------------------

// Installs ActualizarRegistroRemoto, GuardarRegistroTabla, AgregarRegistro and
// GuardarRegistroSincronizado into the database
// code's cloud hooks (keeping the other members) and the remote-and-local write of the upload task
// thread.
void InstalarGanchosSubida();
