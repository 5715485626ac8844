#pragma once
// What the list windows of people (the sellers' and the riders') share: the search row with its
// "Solo Activos" box, the grid's columns and the wiring of its rows, the choice of the searched
// column by a title click, and the fields the export writes.

#include "kit/ugrillaconpie.h"

#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TDataSet;

struct TBusquedaLista {
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QCheckBox* chkSoloActivas = nullptr;
};

// The label "Filtrar por Nombre", the search edit and the "Solo Activos" box (ticked when
// SoloActivos), children of Ventana with those object names. Every later change of the text or of
// the box runs Mostrar; the initial state runs nothing.
TBusquedaLista CrearBusquedaLista(QWidget* Ventana, bool SoloActivos, std::function<void()> Mostrar);

// The columns of a people list: Codigo with the row count below it, Apellido, Nombre, Localidad,
// Telefono, Email (titled "eMail") and Activo drawn as a check box.
std::vector<TColumnaGrilla> ColumnasListaPersonas();
// The fields the export writes, in the grid's order.
QStringList CamposListaPersonas();

// A click on a row makes it the dataset's current one; a double click also runs Editar.
void EnlazarFilasLista(TGrillaConPie* Grilla, TDataSet& Datos, std::function<void()> Editar);
// A title click at Posicion: the field of that column becomes the searched one and the label says
// "Filtrar por" and its title. A position outside the columns changes nothing.
void ElegirColumnaBusqueda(const TGrillaConPie& Grilla, int Posicion, QString& Columna, QLabel& Etiqueta);
