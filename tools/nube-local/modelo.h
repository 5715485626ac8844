#pragma once
// The cloud's table model, generated from the record classes' table descriptions: one model
// document per table and the rows of the cloud's Modelos catalogue. Nothing here is written by
// hand per column; the few rules (text lengths, keys, defaults) are stated once below.

#include <QByteArray>
#include <QString>
#include <vector>

struct TDescTabla;

// One synchronised table: its name as the program spells it, its synchronisation type
// (0 local only, 1 cloud to local, 2 local to cloud, 3 both ways) and its description.
struct TTablaModelo {
  QString IdTabla;
  int TipoSincro = 0;
  const TDescTabla* Descripcion = nullptr;
};

// Every table, in the order of the synchronisation run (a sale before its items).
const std::vector<TTablaModelo>& TablasDelModelo();
// The table whose name matches (letter case ignored); nullptr when there is none.
const TTablaModelo* BuscarTablaModelo(const QString& tabla);

// The key column of a table: "idrenglon" for Renglones, "id" for every other table.
QString ColumnaClave(const QString& tabla);
// The length of a text column.
int LongitudColumnaTexto(const QString& columna);

// The model document of a table: {"name":..,"properties":{..}}, one property per column in
// column order. Empty for an unknown table.
QByteArray DocumentoModelo(const QString& tabla);

// The id of the demo company, which owns the catalogue rows below.
extern const char* const IdEmpresaDemo;
// The fixed stamp of the generated catalogue ("yyyy-mm-ddThh:nn:ss.zzzZ").
extern const char* const SelloInicialModelo;

// The cloud's Modelos rows as a JSON array (indented, one member per line), the content of
// resources/modelo/modelos.json.
QByteArray FilasModelosJson();
