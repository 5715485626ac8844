#pragma once
// A label beside a check box that toggles the box when clicked (the lists' filter labels).

class QCheckBox;
class QLabel;

void EnlazarEtiquetaACasilla(QLabel* Etiqueta, QCheckBox* Casilla);
