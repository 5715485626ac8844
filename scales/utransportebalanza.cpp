/*
 * Holds what the scale exchanges share: TCP ports, read windows, stoppable pauses, and the texts
 * and summaries they produce. The ports and the serial port factory live in function-local statics
 * returned by reference, so a test's change reaches later callers in the whole process. The read
 * windows are plain values instead, and each run can shorten its own.
 */
#include "scales/utransportebalanza.h"

#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"

#include <algorithm>
#include <utility>

namespace {

// Empty until InstalarFabricaPuertoBalanza assigns it; CrearPuertoBalanza then falls back to the
// real device.
std::function<std::unique_ptr<TPuertoSerie>()>& Fabrica() {
  static std::function<std::unique_ptr<TPuertoSerie>()> f;
  return f;
}

const QString kFinLinea = QStringLiteral("\r\n");

}  // namespace

TPuertosBalanza& PuertosBalanza() {
  static TPuertosBalanza p;
  return p;
}

TTiemposBalanza TTiemposBalanza::Cortos() {
  TTiemposBalanza t;
  t.Respuesta = 150;
  t.ConexionEnvio = 500;
  t.ConexionEnlace = 500;
  t.EsperaEnlace = 150;
  t.LecturaSerieEnlace = 20;
  t.RespuestaSincroTCP = 150;
  t.RespuestaSincroSerie = 80;
  return t;
}

void PausarDetenible(int Milisegundos, TDetencionBalanza Detener) {
  if (!Detener || PausaReemplazada()) {
    if (!Detenido(Detener)) Pausar(Milisegundos);
    return;
  }
  // The stop flag is read before each slice, so a request waits for one slice at most. For 120 ms
  // the slices are 50, 50 and 20.
  constexpr int kTramo = 50;
  for (int resta = Milisegundos; resta > 0 && !Detenido(Detener); resta -= kTramo) Pausar(std::min(resta, kTramo));
}

std::unique_ptr<TPuertoSerie> CrearPuertoBalanza() {
  if (Fabrica()) return Fabrica()();
  return CrearPuertoSerie();
}

void InstalarFabricaPuertoBalanza(std::function<std::unique_ptr<TPuertoSerie>()> f) { Fabrica() = std::move(f); }

QString NombreComercialBalanza() { return sNombreFantasia.isEmpty() ? sRazonSocial : sNombreFantasia; }

void PausaEntreProductos(int Enviados) { Pausar(Enviados % 50 == 0 ? 200 : 20); }

QString ResumenCortoEnvioBalanza(int Enviados, int Fallidos) {
  return QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: ") + kFinLinea +
         QStringLiteral("Enviados correctamente %1 producto(s).").arg(Enviados) + kFinLinea +
         QStringLiteral("Envio fallido de %1 producto(s).").arg(Fallidos);
}

QString ResumenEnvioBalanza(int Enviados, int Fallidos, const QStringList& Fallas) {
  if (Fallidos > 0) {
    QString r = ResumenCortoEnvioBalanza(Enviados, Fallidos);
    // The length of Fallas, not Fallidos, picks the form. With 12 lines the heading says 12 and
    // the loop prints indexes 0 to 9, which this test guarantees exist.
    if (Fallas.size() <= 10) {
      r += kFinLinea + kFinLinea + QStringLiteral("Productos fallidos:") + kFinLinea;
      for (const QString& f : Fallas) r += f + kFinLinea;
    } else {
      r += kFinLinea + kFinLinea + QStringLiteral("Primeros 10 productos fallidos de %1:").arg(Fallas.size()) + kFinLinea;
      for (qsizetype i = 0; i < 10; ++i) r += Fallas[i] + kFinLinea;
    }
    return r;
  }
  if (Enviados > 0) return QString::fromUtf8("Transmisión exitosa: %1 productos actualizados correctamente").arg(Enviados);
  return {};
}

QString LineaFallaBalanza(qint64 Plu, const QString& Nombre) {
  return QString::fromUtf8("Código: %1 - %2").arg(Plu).arg(Nombre);
}

QString TextoFijoBalanza(const QString& Texto, int n) {
  QString limpio = Texto;
  // Each control character is swapped for one blank, never removed, so the text keeps its length
  // and later characters keep their positions before the cut to n.
  for (QChar& c : limpio)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return TextoAFijoMayusculas(limpio, n);
}

QString TextoCampoBalanza(TDataSet& Filas, const QString& Campo) {
  const std::optional<TCampo> c = Filas.FindField(Campo);
  return c ? c->AsString() : QString();
}

double NumeroCampoBalanza(TDataSet& Filas, const QString& Campo) {
  const std::optional<TCampo> c = Filas.FindField(Campo);
  return c ? c->AsFloat() : 0.0;
}
