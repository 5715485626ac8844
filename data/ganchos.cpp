// The hooks into higher subsystems and their results while nothing is installed.
#include "data/ganchos.h"
#include "data/uinstalar_data.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"

#include <QReadWriteLock>

namespace {

// Guards the four hook stores below. Callers copy a hook out under it and run the copy after
// releasing it. The lock is not recursive, so a hook run while it was held would deadlock as soon
// as it installed another hook.
QReadWriteLock g_lockGanchos;
TGanchosNube g_nube;
TGanchoMensaje g_mensaje;
TGanchoTexto g_texto;
TGanchoNumeroYTexto g_numeroYTexto;

// Being noreturn, it lets each wrapper go straight on to its call after the test. Calling an empty
// std::function would raise std::bad_function_call, which says nothing about the routine.
[[noreturn]] void NoDisponible(const char* rutina) {
  throw Excepcion(QStringLiteral("La sincronización con la nube no está disponible (%1)")
                      .arg(QLatin1String(rutina)));
}

QString NombreTipo(TTipoMensaje tipo) {
  switch (tipo) {
    case TTipoMensaje::Error: return QStringLiteral("Error");
    case TTipoMensaje::Advertencia: return QStringLiteral("Advertencia");
    case TTipoMensaje::Informacion: return QStringLiteral("Información");
    case TTipoMensaje::Confirmacion: return QStringLiteral("Confirmación");
    case TTipoMensaje::Pregunta: return QStringLiteral("Pregunta");
  }
  // Reached only by a value outside the enumeration; the log line then shows an empty kind.
  return {};
}

}  // namespace

// The copy is complete before the lock is released, so a caller sees one whole set, never a mix of
// two installations.
TGanchosNube GanchosNube() {
  QReadLocker l(&g_lockGanchos);
  return g_nube;
}

// Members left empty in the new set become uninstalled. To change a single member, start from the
// copy GanchosNube() returns, then install the result.
void InstalarGanchosNube(const TGanchosNube& ganchos) {
  QWriteLocker l(&g_lockGanchos);
  g_nube = ganchos;
}

void CreaTablaDesdeApi(const QString& tabla) {
  // Copies the member out of a temporary set that dies at the end of this statement. The wrappers
  // below follow the same pattern: g is their own copy, so replacing the set during the call does
  // not disturb it.
  auto g = GanchosNube().CreaTablaDesdeApi;
  if (!g) NoDisponible("CreaTablaDesdeApi");
  g(tabla);
}

int ActualizarTablaDesdeApi(const QString& tabla, QString& salida1, QString& salida2, const QString& filtro1,
                            const QString& filtro2) {
  auto g = GanchosNube().ActualizarTablaDesdeApi;
  if (!g) NoDisponible("ActualizarTablaDesdeApi");
  return g(tabla, salida1, salida2, filtro1, filtro2);
}

TJsonDocumento ObtenerDatosTablaDesdeApi(const QString& tabla, const QString& filtroJson) {
  auto g = GanchosNube().ObtenerDatosTablaDesdeApi;
  if (!g) NoDisponible("ObtenerDatosTablaDesdeApi");
  return g(tabla, filtroJson);
}

QString ObtenerDatosDesdeApi(const QString& ruta) {
  auto g = GanchosNube().ObtenerDatosDesdeApi;
  if (!g) NoDisponible("ObtenerDatosDesdeApi");
  return g(ruta);
}

bool InicializarConfiguracion() {
  auto g = GanchosNube().InicializarConfiguracion;
  if (!g) NoDisponible("InicializarConfiguracion");
  return g();
}

// There are two ways to fail: the hook returns false, or, with no hook, an exception leaves and
// error is not touched. Callers must be ready for both.
bool ActualizarRegistroRemoto(const QString& tabla, const QString& campoClave, TDataSet& datos, QString& error) {
  auto g = GanchosNube().ActualizarRegistroRemoto;
  if (!g) NoDisponible("ActualizarRegistroRemoto");
  return g(tabla, campoClave, datos, error);
}

bool AgregarRegistroRemotoJSONTools(const QString& tabla, const QString& json, QString& error) {
  auto g = GanchosNube().AgregarRegistroRemotoJSONTools;
  if (!g) NoDisponible("AgregarRegistroRemotoJSONTools");
  return g(tabla, json, error);
}

bool AgregarRegistroPorGancho(const QString& tabla, const QString& campoClave, TMemTable& datos, QString& error) {
  auto g = GanchosNube().AgregarRegistro;
  // The message names the set's member, not this function.
  if (!g) NoDisponible("AgregarRegistro");
  return g(tabla, campoClave, datos, error);
}

bool GuardarRegistroSincronizadoPorGancho(const QString& tabla, const QString& campoClave, TMemTable& datos, bool nuevo,
                                          QString& error) {
  auto g = GanchosNube().GuardarRegistroSincronizado;
  if (!g) NoDisponible("GuardarRegistroSincronizado");
  return g(tabla, campoClave, datos, nuevo, error);
}

bool GuardarRegistroTabla(const QString& tabla, TTabla* registro, QString& error) {
  // Tested before the hook, so a null record succeeds even where a real one would raise.
  if (!registro) return true;
  auto g = GanchosNube().GuardarRegistroTabla;
  if (!g) NoDisponible("GuardarRegistroTabla");
  return g(tabla, registro, error);
}

// Passing an empty function uninstalls the hook, and MensajeModal goes back to logging and the
// default button.
void InstalarGanchoMensaje(TGanchoMensaje gancho) {
  QWriteLocker l(&g_lockGanchos);
  g_mensaje = std::move(gancho);
}

void InstalarGanchoTexto(TGanchoTexto gancho) {
  QWriteLocker l(&g_lockGanchos);
  g_texto = std::move(gancho);
}

void InstalarGanchoNumeroYTexto(TGanchoNumeroYTexto gancho) {
  QWriteLocker l(&g_lockGanchos);
  g_numeroYTexto = std::move(gancho);
}

namespace {
// The kit's message box and input windows answer these, and the synchronisation the cloud calls:
// without them every question takes its default button and every cloud call fails.
template <class T>
bool DeclararRequerido(const char* Nombre, const T& Gancho) {
  // The test keeps a reference to Gancho, not a copy, so that it reports the state at the time it
  // is asked. Pass only the stored globals: a member of the copy returned by GanchosNube() would
  // leave the reference dangling.
  return DeclararGancho(QLatin1String(Nombre), TNecesidadGancho::Requerido, [&Gancho] {
    // Taken when the test runs, not when the hook is declared. GanchosRequeridosVacios runs the
    // tests after releasing the list's mutex, so the two locks do not nest.
    QReadLocker l(&g_lockGanchos);
    return static_cast<bool>(Gancho);
  });
}
}  // namespace

TBoton BotonPorDefecto(TJuegoBotones botones) {
  switch (botones) {
    case TJuegoBotones::Ok: return TBoton::Ok;
    case TJuegoBotones::OkCancelar: return TBoton::Cancelar;
    case TJuegoBotones::SiNo: return TBoton::No;
    // With both No and Cancel on offer, Cancel wins.
    case TJuegoBotones::SiNoCancelar: return TBoton::Cancelar;
    case TJuegoBotones::AbortarReintentarIgnorar: return TBoton::Abortar;
    case TJuegoBotones::ReintentarCancelar: return TBoton::Cancelar;
  }
  return TBoton::Ok;
}

TBoton MensajeModal(const TSolicitudMensaje& solicitud) {
  TGanchoMensaje gancho;
  {
    // The inner block ends the lock before the hook runs. A modal window may stay open for long,
    // and holding the lock meanwhile would block every installer.
    QReadLocker l(&g_lockGanchos);
    gancho = g_mensaje;
  }
  if (gancho) return gancho(solicitud);
  const TBoton defecto = BotonPorDefecto(solicitud.Botones);
  // The three values go into one arg call, so a "%1" inside the title or the text is kept as it is
  // instead of being taken for a marker.
  EscribirLog(QStringLiteral("Mensaje sin ventana (%1) %2: %3").arg(NombreTipo(solicitud.Tipo), solicitud.Titulo,
                                                                    solicitud.Texto));
  return defecto;
}

TBoton MensajeModal(const QString& titulo, const QString& texto, TTipoMensaje tipo, TJuegoBotones botones) {
  // Filled in member order. The remaining fields keep their defaults (TipoVentana -1,
  // BotonesVentana 0, AceptarConEnter true), so Tipo and Botones decide.
  return MensajeModal(TSolicitudMensaje{titulo, texto, tipo, botones});
}

std::optional<QString> PedirTextoModal(const TSolicitudTexto& solicitud) {
  TGanchoTexto gancho;
  {
    QReadLocker l(&g_lockGanchos);
    gancho = g_texto;
  }
  if (gancho) return gancho(solicitud);
  EscribirLog(QStringLiteral("Pedido de texto sin ventana: %1: %2").arg(solicitud.Titulo, solicitud.Texto));
  // The caller cannot tell this from a cancelled window. An empty string would instead count as an
  // answer given.
  return std::nullopt;
}

std::optional<TRespuestaNumeroYTexto> PedirNumeroYTextoModal(const TSolicitudTexto& solicitud) {
  TGanchoNumeroYTexto gancho;
  {
    QReadLocker l(&g_lockGanchos);
    gancho = g_numeroYTexto;
  }
  if (gancho) return gancho(solicitud);
  // Logs the title and the prompt only; ValorInicial stays out of the log here and in
  // PedirTextoModal.
  EscribirLog(QStringLiteral("Pedido de número y texto sin ventana: %1: %2").arg(solicitud.Titulo, solicitud.Texto));
  return std::nullopt;
}

// Safe to repeat, since declaring a name again replaces its entry.
void DeclararGanchosMensajesYNube() {
  DeclararRequerido("GanchoMensaje", g_mensaje);
  DeclararRequerido("GanchoTexto", g_texto);
  DeclararRequerido("GanchoNumeroYTexto", g_numeroYTexto);
  // The references to members of g_nube stay valid after InstalarGanchosNube, which assigns into
  // the same object, so these declarations may run before or after the installation.
  DeclararRequerido("GanchosNube.CreaTablaDesdeApi", g_nube.CreaTablaDesdeApi);
  DeclararRequerido("GanchosNube.ActualizarTablaDesdeApi", g_nube.ActualizarTablaDesdeApi);
  DeclararRequerido("GanchosNube.ObtenerDatosTablaDesdeApi", g_nube.ObtenerDatosTablaDesdeApi);
  DeclararRequerido("GanchosNube.ObtenerDatosDesdeApi", g_nube.ObtenerDatosDesdeApi);
  DeclararRequerido("GanchosNube.InicializarConfiguracion", g_nube.InicializarConfiguracion);
  DeclararRequerido("GanchosNube.ActualizarRegistroRemoto", g_nube.ActualizarRegistroRemoto);
  DeclararRequerido("GanchosNube.GuardarRegistroTabla", g_nube.GuardarRegistroTabla);
  DeclararRequerido("GanchosNube.AgregarRegistroRemotoJSONTools", g_nube.AgregarRegistroRemotoJSONTools);
  DeclararRequerido("GanchosNube.AgregarRegistro", g_nube.AgregarRegistro);
}
