// The pagos-local program: its start line, the settings it points, what it prints per request.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/uclientetcp.h"
#include "tools/pagos-local/apuntar.h"
#include "tools/pagos-local/pagoslocal.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray Leer(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& archivo, const QByteArray& texto) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texto);
}

QString Valor(const QString& archivo, const char* seccion, const char* clave) {
  TJsonDocumento doc;
  if (!JsonParsear(Leer(archivo), doc)) return QStringLiteral("<ilegible>");
  const TJsonValor* s = JsonMiembro(doc, seccion);
  return s ? JsonTexto(*s, QString::fromLatin1(clave)) : QString();
}

}  // namespace

// The providers' addresses go into "local", every other member is kept; a file that is no JSON
// object is refused, not replaced.
TEST(ProgramaPagos, ApuntarEscribeLasDireccionesEnLocal) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("config.json");
  Escribir(archivo,
           R"({"local":{"UrlApiNube":"http://127.0.0.1:9/api/","UrlApiYappy":"vieja"},"demo":{"Zoom":"120"}})");
  TPagosLocal pagos;
  pagos.Iniciar();
  ApuntarConfiguracionAPagos(archivo, pagos);
  EXPECT_EQ(Valor(archivo, "local", "UrlApiPayway"), pagos.UrlBase() + "/payway");
  EXPECT_EQ(Valor(archivo, "local", "UrlApiYappy"), pagos.UrlBase() + "/yappy");
  EXPECT_EQ(Valor(archivo, "local", "UrlApiUnicobros"), pagos.UrlBase() + "/unicobros");
  EXPECT_EQ(Valor(archivo, "local", "UrlPointMercadoPago"), pagos.UrlBase() + "/mercadopago");
  // The SuperPos device's host is the shop's setting, which the cashier types: left alone.
  EXPECT_EQ(Valor(archivo, "local", "SuperPosHost"), "");
  EXPECT_EQ(Valor(archivo, "local", "UrlApiNube"), "http://127.0.0.1:9/api/");
  EXPECT_EQ(Valor(archivo, "demo", "Zoom"), "120");
  EXPECT_EQ(Valor(archivo, "demo", "UrlApiYappy"), "");

  Escribir(archivo, "[1, 2]");
  EXPECT_THROW(ApuntarConfiguracionAPagos(archivo, pagos), Excepcion);
  EXPECT_EQ(Leer(archivo), "[1, 2]");
}

// Started as `make run` starts it: the settings pointed before the start line, and one line per
// request with its method, path and status, never a query value, a header or a body.
TEST(ProgramaPagos, ArrancaApuntaYMuestraCadaPeticion) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("config.json");
  QProcess programa;
  programa.setProcessChannelMode(QProcess::SeparateChannels);
  programa.start(QStringLiteral(PAGOS_LOCAL_EJECUTABLE), {"--puerto", "0", "--apuntar-config", archivo});
  ASSERT_TRUE(programa.waitForStarted(10000));
  QByteArray salida;
  while (!salida.contains('\n') && programa.waitForReadyRead(20000)) salida += programa.readAllStandardOutput();
  ASSERT_TRUE(salida.startsWith("pagos-local: http://127.0.0.1:")) << salida.toStdString();
  // The start line is the first; the Clover terminal's and the cash machine's addresses follow it.
  const QString base = QString::fromLatin1(salida.left(salida.indexOf('\n')).mid(13).trimmed());
  EXPECT_EQ(Valor(archivo, "local", "UrlApiYappy"), base + "/yappy");
  // The cash machine's line follows the start line, in the same write, and its address is pointed.
  while (!salida.contains("pagos-local: cashlogy ") && programa.waitForReadyRead(5000))
    salida += programa.readAllStandardOutput();
  const qsizetype maquina = salida.indexOf("pagos-local: cashlogy 127.0.0.1:");
  ASSERT_GE(maquina, 0) << salida.toStdString();
  const int puertoMaquina = salida.mid(maquina + 32, salida.indexOf('\n', maquina) - maquina - 32).toInt();
  EXPECT_EQ(Valor(archivo, "local", "CashlogyIP"), "127.0.0.1");
  EXPECT_EQ(Valor(archivo, "local", "CashlogyPuerto"), QString::number(puertoMaquina));
  {
    TClienteTCP cliente;
    cliente.Conectar(QStringLiteral("127.0.0.1"), puertoMaquina, 5000);
    cliente.Escribir("#I#", 5000);
    EXPECT_EQ(cliente.Leer(1023, 5000), QByteArray("#0#"));
  }

  TPeticionHttp p;
  p.Url = base + "/yappy/v1/transaction/YPD1?token=SECRETO";
  p.Cabeceras = {{"api-key", "CLAVE-API"}, {"authorization", "TOKEN-SESION"}};
  EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 401);
  while (!salida.contains("GET /yappy") && programa.waitForReadyRead(5000)) salida += programa.readAllStandardOutput();
  programa.terminate();
  ASSERT_TRUE(programa.waitForFinished(10000));
  salida += programa.readAllStandardOutput();
  EXPECT_TRUE(salida.contains("\nGET /yappy/v1/transaction/YPD1 401\n")) << salida.toStdString();
  EXPECT_TRUE(salida.contains("\ncashlogy #I# #0#\n")) << salida.toStdString();
  for (const char* secreto : {"SECRETO", "CLAVE-API", "TOKEN-SESION"}) EXPECT_FALSE(salida.contains(secreto));
  EXPECT_EQ(programa.exitCode(), 0);
}

TEST(ProgramaPagos, RechazaOpcionesMalas) {
  for (const QStringList& args : {QStringList{"--puerto", "70000"}, QStringList{"--ip", "10.0.0.1"},
                                  QStringList{"--certificado", "/no/existe.pem"}, QStringList{"--demora-pago", "x"},
                                  QStringList{"--clover-puerto", "70000"}}) {
    QProcess programa;
    programa.start(QStringLiteral(PAGOS_LOCAL_EJECUTABLE), args);
    ASSERT_TRUE(programa.waitForFinished(10000)) << args.join(' ').toStdString();
    EXPECT_EQ(programa.exitCode(), 1) << args.join(' ').toStdString();
    EXPECT_TRUE(programa.readAllStandardError().startsWith("pagos-local: ")) << args.join(' ').toStdString();
  }
}
