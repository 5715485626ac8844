// Program-wide values and locks of the shared-utilities module.
#include "data/globales.h"
#include "data/globales_sql.h"

QString UsuarioLogin;
QString RealmLogin;
QString RealmEmpresa;
QString ClaveLogin;
QString TokenNube;
bool RecordarLogin = false;
TFechaHora FechaHoraLogin;
bool LoginEnNube = false;
bool ModoDesarrollo = false;
bool SinPermisoStock = false;
bool gbGrabarPSP = false;
bool DebugMesas = false;
QString sSimboloMoneda = QStringLiteral("$");
int iListaDePreciosPredeterminada = 0;
bool bNoVerProductosConPrecioCero = false;

// The recursive locks may be taken again by the thread that already holds them; with the plain
// QMutex ones a second lock by the same thread would deadlock.
QRecursiveMutex CriticalSectionPedidos;
QMutex CriticalSectionImpresionCocina;
QMutex CriticalSectionLogComanda;
QRecursiveMutex CriticalSectionArchivoConfiguracion;
QRecursiveMutex CriticalSectionDatosEmpresa;
QMutex CriticalSectionEstructuras;
QRecursiveMutex CriticalSectionEjecutarQuery;

int iLimiteReintentosBloqueoMs = 10000;

// Recognises SQLite's busy error by its message text, in any case and with other words around it.
bool EsErrorDeBloqueo(const QString& mensaje) {
  return mensaje.toUpper().contains(QLatin1String("DATABASE IS LOCKED"));
}

// Doubles inner quotes for an SQL literal: O'Higgins becomes 'O''Higgins', and an empty text
// becomes ''.
QString QuotedStr(const QString& texto) {
  QString r = texto;
  r.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Pattern for a LIKE that finds Texto anywhere: "ab" gives '%ab%'.
QString Parecido(const QString& Texto) { return QuotedStr(QLatin1Char('%') + Texto + QLatin1Char('%')); }
