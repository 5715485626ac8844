#pragma once
// The program's one file chooser, for every export and import: the save form (with the overwrite
// question) or the open form, the filters, the default extension, the starting folder and the
// proposed name in; the chosen path out, or an empty text when the user cancels. Main thread only.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

enum class TModoElegirArchivo { Guardar, Abrir };

struct TPedidoArchivo {
  TModoElegirArchivo Modo = TModoElegirArchivo::Guardar;
  QString Titulo;                // empty: "Guardar" or "Abrir"
  QStringList Filtros;           // "Excel 97-2003 (*.xls)" and the like; empty: every file
  QString ExtensionPorDefecto;   // without the dot; given to a saved name that has none
  QString CarpetaInicial;        // empty: the dialog's own choice
  QString NombrePropuesto;       // a file name, without folder
};

// The spreadsheet kinds the exports write.
QStringList FiltrosPlanilla();
// The save form of a spreadsheet export: those kinds, ".xls" by default.
TPedidoArchivo PedidoPlanilla(const QString& CarpetaInicial = QString());

QString ElegirArchivo(QWidget* Padre, const TPedidoArchivo& Pedido);

// Tests answer in place of the dialog (an empty function restores the dialog). The default
// extension is still given to a saved name that lacks one.
using TElegirArchivo = std::function<QString(QWidget* Padre, const TPedidoArchivo& Pedido)>;
void InstalarElegirArchivo(TElegirArchivo Responder);
