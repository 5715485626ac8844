#include "payments/bac/uemvinterop.h"

#include "platform/excepcion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QProcess>

TEMVInteropReal::TEMVInteropReal(const QString& Ruta) : m_ruta(Ruta) {
  const QFileInfo archivo(Ruta);
  if (Ruta.trimmed().isEmpty() || !archivo.exists() || archivo.isDir())
    throw Excepcion(QStringLiteral("Executable not found: %1").arg(Ruta));
}

QString TEMVInteropReal::Argumento(const QString& Tipo, const QString& Terminal, const QString& Importe,
                                   const QString& Factura) {
  return QStringLiteral("transactionType:%1;terminalId:%2;totalAmount:%3;invoice:%4")
      .arg(Tipo, Terminal, Importe, Factura);
}

QString TEMVInteropReal::Ejecutar(const QString& Argumento) const {
  QProcess proceso;
  proceso.setProcessChannelMode(QProcess::MergedChannels);
  proceso.setProgram(m_ruta);
  proceso.setArguments({Argumento});
  proceso.start(QIODevice::ReadOnly);
  if (!proceso.waitForStarted(-1))
    throw Excepcion(QStringLiteral("Process could not be started: %1").arg(proceso.errorString()));
  // The terminal waits for the customer's card: no time limit here.
  proceso.waitForFinished(-1);
  const QByteArray salida = proceso.readAll();
  if (proceso.exitStatus() != QProcess::NormalExit) throw Excepcion(QStringLiteral("Process crashed"));
  if (proceso.exitCode() != 0)
    throw Excepcion(QStringLiteral("Process exited with status: %1").arg(proceso.exitCode()));
  return QString::fromUtf8(salida);
}

namespace {

// A key's value as text: strings as they are, numbers and booleans written out, anything else
// (and a missing key) empty.
QString Texto(const QJsonObject& o, const char* Clave) {
  const QJsonValue v = o.value(QLatin1String(Clave));
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

}  // namespace

TRespuestaEMV TEMVInteropReal::ProcesarRespuesta(const QString& Salida) {
  TRespuestaEMV r;
  r.Crudo = Salida;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(Salida.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw Excepcion(QStringLiteral("Invalid JSON response"));
  const QJsonObject o = doc.object();
  r.CodigoRespuesta = Texto(o, "responseCode");
  r.Aprobada = r.CodigoRespuesta == QLatin1String("00");
  r.DescripcionRespuesta = Texto(o, "responseCodeDescription");
  r.NumeroAutorizacion = Texto(o, "authorizationNumber");
  r.NumeroReferencia = Texto(o, "referenceNumber").trimmed();
  r.MarcaTarjeta = Texto(o, "cardBrand");
  r.UltimosDigitos = Texto(o, "maskedCardNumber").right(4);
  r.Factura = Texto(o, "invoice");
  r.Comprobante = Texto(o, "voucher");
  return r;
}

TRespuestaEMV TEMVInteropReal::EjecutarTransaccion(const QString& Tipo, const QString& Terminal, const QString& Importe,
                                                   const QString& Factura) {
  return ProcesarRespuesta(Ejecutar(Argumento(Tipo, Terminal, Importe, Factura)));
}

QString TextoImporteEMV(double Importe) {
  // Fixed notation: a large amount never turns into "1.5e+06".
  return QString::number(Importe, 'f', QLocale::FloatingPointShortest);
}

QString FacturaEMV(const QDateTime& Momento) {
  return QStringLiteral("00") + Momento.toString(QStringLiteral("hhmmss"));
}

void InstalarEMVInteropBAC() {
  TProveedoresPago p = ProveedoresPago();
  p.CrearEMVInterop = [](const QString& Ruta) -> std::unique_ptr<TEMVInterop> {
    return std::make_unique<TEMVInteropReal>(Ruta);
  };
  InstalarProveedoresPago(p);
}
