#pragma once
// The pieces the maintenance dialogs (data wipe, re-synchronisation marks) build themselves from.

#include <QString>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

QCheckBox* CasillaMantenimiento(QWidget* Padre, const char* Nombre, const QString& Texto);
// A button that runs the command and follows its enabled state.
QPushButton* BotonDeAccion(QWidget* Padre, const char* Nombre, const QString& Texto, QAction* Accion);
// The dialog's heading ("lblTitulo": larger, bold) and a wrapped text under it.
QLabel* TituloMantenimiento(QWidget* Padre, const QString& Texto);
QLabel* TextoMantenimiento(QWidget* Padre, const char* Nombre, const QString& Texto);
// A day picker with its calendar, shown as dd/MM/yyyy.
QDateEdit* FechaMantenimiento(QWidget* Padre, const char* Nombre);
