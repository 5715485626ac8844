#pragma once
// What the product list changes in the products and families, apart from its window: one value
// set on every ticked row (the active flag, the family or the RG 5329/23 flag), and a family
// created or edited. Every row goes through the one write of synchronised rows
// (GuardarRegistroSincronizadoPorGancho), so the change reaches the cloud, the local file and the
// main window's products, and the next download does not undo it.

#include <QString>
#include <QStringList>
#include <QVariant>

class TMemTable;

// The bulk change's options, in the order the window offers them.
enum class TOpcionCambioValores { Activo = 0, Familias = 1, RG532923 = 2 };

// Whether the "RG 5329/23" option is offered: an Argentine company whose products carry the flag.
bool OfrecerOpcionRG532923(const QString& Pais, bool ProductosConColumna);
// Whether the company's country is Argentina (trimmed, any letter case).
bool EsPaisArgentina(const QString& Pais);

// The question asked before the change, with the number of ticked rows.
QString PreguntaCambioValores(TOpcionCambioValores Opcion, bool Activar, int Cantidad);
// The ticked rows of the list (Seleccionado = 1); the list's current row does not move.
int ContarSeleccionados(TMemTable& Lista);

struct TResultadoCambioValores {
  int Cambiados = 0;
  // "Activo" and "RG 5329/23" stop at the first refusal: the product and the reason.
  QString Error;
  // "Familias" goes on past a refusal: one line per product left as it was, with its reason.
  QStringList NoCambiados;
};

// Sets the option's value on every ticked row of the list: the product's row of Productos (the
// main window's in-memory products, located by id) takes the value and is stored through the
// one write of synchronised rows; the list's row then shows the stored value. A refused row
// keeps its old value everywhere. Values: 'T'/'F' by Activar for "Activo" and "RG 5329/23",
// IdFamilia for "Familias". The list's position is back on its first row afterwards. Never
// raises.
TResultadoCambioValores CambiarValoresSeleccionados(TMemTable& Lista, TMemTable& Productos, TOpcionCambioValores Opcion,
                                                    bool Activar, const QString& IdFamilia);
// The error box's text of a run that stopped, and of one that left products unchanged.
QString MensajeErrorCambioValores(const TResultadoCambioValores& Resultado);

// --- Families ---------------------------------------------------------------------------------

// The active, not deleted families by name (a family without the flag counts as active), and the
// active, not deleted suppliers by name, into the tables; false with the reason when the
// statement fails (the table is then closed).
[[nodiscard]] bool CargarFamiliasActivas(TMemTable& Familias, QString& Error);
[[nodiscard]] bool CargarProveedoresActivos(TMemTable& Proveedores, QString& Error);

// The printer choice a family's iTag starts at: 0 to 4, 0 when empty or out of range.
int ImpresoraInicialFamilia(const QVariant& iTag);
// An edited family's empty columns filled before the dialog: no name is an empty name, no
// favourite mark is 'F', no active flag is 'T'; each one its own edit and post.
void CompletarFamiliaVacia(TMemTable& Familias);
// Stores the family at the current row of Familias (posted by the dialog): a new one always
// active, through the one write of synchronised rows. False with the reason; a refused new row
// leaves the table.
[[nodiscard]] bool GuardarFamilia(TMemTable& Familias, bool Nueva, QString& Error);
// The error box's text of a refused family.
QString MensajeErrorFamilia(const QString& Error);
