#pragma once
// Calls that the database code makes into higher subsystems (the cloud synchronisation, the
// windows). The higher subsystem installs each hook at start-up; while a hook is empty the call
// has a defined result: the cloud calls fail with a clear message, the modal questions are
// logged and answered with the dialog's default button.

#include "platform/json.h"

#include <QString>
#include <functional>
#include <optional>

class TDataSet;
class TMemTable;
class TTabla;

// --- The cloud -------------------------------------------------------------------------------

struct TGanchosNube {
  // Creates a missing local table, with its indexes, from the cloud's model of it.
  std::function<void(const QString& tabla)> CreaTablaDesdeApi;
  // Downloads one table's rows when the cloud's mark differs from the local one.
  std::function<int(const QString& tabla, QString& salida1, QString& salida2,
                    const QString& filtro1, const QString& filtro2)>
      ActualizarTablaDesdeApi;
  // The cloud's rows of a table matching a JSON filter, as a JSON array.
  std::function<TJsonDocumento(const QString& tabla, const QString& filtroJson)> ObtenerDatosTablaDesdeApi;
  // Authenticated GET of a path under the cloud API's base address; the body.
  std::function<QString(const QString& ruta)> ObtenerDatosDesdeApi;
  // The first configuration of this terminal; false when nothing could be written.
  std::function<bool()> InicializarConfiguracion;
  // Sends the dataset's current record to the cloud as an update of that table's row.
  std::function<bool(const QString& tabla, const QString& campoClave, TDataSet& datos, QString& error)>
      ActualizarRegistroRemoto;
  // Stores a table record through the INSERT its class builds.
  std::function<bool(const QString& tabla, TTabla* registro, QString& error)> GuardarRegistroTabla;
  // Sends a ready JSON row to the cloud's table; nothing is stored locally.
  std::function<bool(const QString& tabla, const QString& json, QString& error)> AgregarRegistroRemotoJSONTools;
  // Stores the dataset's current new row by the table's sync kind (a cloud insert for kind 1, a
  // local insert otherwise); false with the error text when it fails.
  std::function<bool(const QString& tabla, const QString& campoClave, TMemTable& datos, QString& error)>
      AgregarRegistro;
  // Stores the dataset's current row, new or existing, by the table's sync kind: the cloud first
  // (its accepted row then stored locally) for kind 1, locally otherwise; false with the error text.
  std::function<bool(const QString& tabla, const QString& campoClave, TMemTable& datos, bool nuevo, QString& error)>
      GuardarRegistroSincronizado;
};

// The installed cloud hooks (a copy; installing replaces them whole).
TGanchosNube GanchosNube();
void InstalarGanchosNube(const TGanchosNube& ganchos);

// The calls themselves. Without an installed hook each raises
// "La sincronización con la nube no está disponible (<routine>)".
void CreaTablaDesdeApi(const QString& tabla);
int ActualizarTablaDesdeApi(const QString& tabla, QString& salida1, QString& salida2,
                            const QString& filtro1 = {}, const QString& filtro2 = {});
TJsonDocumento ObtenerDatosTablaDesdeApi(const QString& tabla, const QString& filtroJson);
QString ObtenerDatosDesdeApi(const QString& ruta);
bool InicializarConfiguracion();
[[nodiscard]] bool ActualizarRegistroRemoto(const QString& tabla, const QString& campoClave, TDataSet& datos, QString& error);
[[nodiscard]] bool AgregarRegistroRemotoJSONTools(const QString& tabla, const QString& json, QString& error);
// The installed AgregarRegistro member (the synchronisation's row add), for code below sync/.
// Named apart from sync/'s AgregarRegistro, which it calls once installed.
[[nodiscard]] bool AgregarRegistroPorGancho(const QString& tabla, const QString& campoClave, TMemTable& datos,
                                            QString& error);
// The installed GuardarRegistroSincronizado member (sync/'s one write of an edited row), for code
// below sync/. Every window's row write goes through it.
[[nodiscard]] bool GuardarRegistroSincronizadoPorGancho(const QString& tabla, const QString& campoClave,
                                                        TMemTable& datos, bool nuevo, QString& error);
// Given no record it does nothing and returns true, whatever is installed.
[[nodiscard]] bool GuardarRegistroTabla(const QString& tabla, TTabla* registro, QString& error);

// --- Modal messages and questions ------------------------------------------------------------

enum class TTipoMensaje { Error, Advertencia, Informacion, Confirmacion, Pregunta };

enum class TBoton { Ninguno, Ok, Cancelar, Si, No, Abortar, Reintentar, Ignorar, SiATodo, NoATodo };

enum class TJuegoBotones { Ok, OkCancelar, SiNo, SiNoCancelar, AbortarReintentarIgnorar, ReintentarCancelar };

struct TSolicitudMensaje {
  QString Titulo;
  QString Texto;
  TTipoMensaje Tipo = TTipoMensaje::Informacion;
  TJuegoBotones Botones = TJuegoBotones::Ok;
  // What the program's message box was asked for exactly, when the question came through it:
  // its own kind and button flags (0: none, take Tipo and Botones) and whether Enter answers.
  // An answerer that is not the message box reads Tipo and Botones only.
  int TipoVentana = -1;
  unsigned BotonesVentana = 0;
  bool AceptarConEnter = true;
};

// Free text, a number or code typed on the keypad, or a number together with a short text.
enum class TTipoEntrada { Texto, CodigoNumerico, NumeroYTexto };

struct TSolicitudTexto {
  QString Titulo;
  QString Texto;           // the prompt
  QString ValorInicial;
  bool Oculto = false;     // a password or a supervisor code: typed characters are not shown
  TTipoEntrada Entrada = TTipoEntrada::Texto;
};

struct TRespuestaNumeroYTexto {
  QString Numero;
  QString Texto;
};

using TGanchoMensaje = std::function<TBoton(const TSolicitudMensaje&)>;
using TGanchoTexto = std::function<std::optional<QString>(const TSolicitudTexto&)>;
using TGanchoNumeroYTexto = std::function<std::optional<TRespuestaNumeroYTexto>(const TSolicitudTexto&)>;

void InstalarGanchoMensaje(TGanchoMensaje gancho);
void InstalarGanchoTexto(TGanchoTexto gancho);
void InstalarGanchoNumeroYTexto(TGanchoNumeroYTexto gancho);

// The dialog's default answer: No or Cancel where the set has one, otherwise Ok (or Abort).
TBoton BotonPorDefecto(TJuegoBotones botones);

// Shows a message or question and returns the chosen button. With no window installed the
// message is logged and the default button is the answer.
TBoton MensajeModal(const TSolicitudMensaje& solicitud);
TBoton MensajeModal(const QString& titulo, const QString& texto, TTipoMensaje tipo,
                    TJuegoBotones botones = TJuegoBotones::Ok);
// Asks for a text or a keypad code; nullopt when cancelled (and always while no window is
// installed).
std::optional<QString> PedirTextoModal(const TSolicitudTexto& solicitud);
// Asks for a number and a short text together; nullopt when cancelled or with no window.
std::optional<TRespuestaNumeroYTexto> PedirNumeroYTextoModal(const TSolicitudTexto& solicitud);
