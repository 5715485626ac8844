#pragma once
// The named product lists' window factory and the main window's way of running it
// (app/uventanas_listas.cpp).

#include <QString>
#include <optional>

class TfrmMain;

// Installs "TfrmListas", which works on the main window's own Productos; once at start-up.
void InstalarVentanasListas();

// The quick-access panel's list command: the window created, themed and run modally over the
// window's products; with a list's caption as a picker of that list (its top panel hidden), with
// an empty one as the editor. The product id picked, or nullopt (also with no factory installed).
std::optional<QString> MostrarListasPrincipal(TfrmMain& Ventana, const QString& Lista);
