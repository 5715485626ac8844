#pragma once
// The report preview window (QPrintPreviewDialog over the prepared pages), shown through a modal
// runner that the program fills with its EjecutarModal, so that tests never block on it.

#include <QString>
#include <functional>

class QDialog;
class QWidget;
class TReporte;

using TEjecutorVistaPrevia = std::function<int(QDialog& Ventana)>;
// Installs the runner (an empty function restores QDialog::exec).
void InstalarEjecutorVistaPrevia(TEjecutorVistaPrevia Ejecutor);

// Prepares the report and shows its preview, from which the operator prints or saves, with the
// named printer selected when given and Copias as the print dialog's starting copy count; the
// runner's result. Raises Excepcion when the report cannot be prepared.
int VistaPreviaReporte(TReporte& Reporte, QWidget* Padre = nullptr, const QString& Impresora = QString(),
                       int Copias = 1);
