#pragma once
// What the re-synchronisation window (settings/ui/usincronismo.h) decides, without a window: the
// bounds of a picked day, whether its command is enabled, and which tables it marks over which
// range.

#include "data/fechahora.h"

#include <QDate>
#include <QString>
#include <vector>

// A picked date stands for its whole day: from its midnight to the date plus 0.99999 of a day
// (23:59:59.136), the bounds the stored marks and deletions have always used.
TFechaHora InicioDelDia(TFechaHora Fecha);
TFechaHora FinDelDia(TFechaHora Fecha);
TFechaHora InicioDelDia(const QDate& Fecha);
TFechaHora FinDelDia(const QDate& Fecha);

// The window's four boxes.
struct TCasillasSincronismo {
  bool TodasLasVentas = false;
  bool TodasLasCompras = false;
  bool TodosLosComprobantesDeStock = false;
  bool TodosLosCierresDeCaja = false;
};

// "Sincronizar" is enabled while at least one box is checked.
bool SincronizarHabilitado(const TCasillasSincronismo& Casillas);

// One MarcarParaResincronizar call.
struct TMarcaResincronizar {
  QString Tabla;
  TFechaHora Desde;
  TFechaHora Hasta;
  bool operator==(const TMarcaResincronizar&) const = default;
};

// The calls for the checked boxes, in order (a sale's stock and items before the sale, and so
// on): each over the start of the Desde day to the end of the Hasta day.
std::vector<TMarcaResincronizar> MarcasResincronizar(const TCasillasSincronismo& Casillas, const QDate& Desde,
                                                     const QDate& Hasta);
