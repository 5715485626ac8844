// impresora-fiscal-local started as a process, the way the end-to-end runs start it.
#include "platform/json.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/apuntar.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the program and reads its port from the start line; empty when it did not start.
QString Arrancar(QProcess& p, const QStringList& args) {
  p.setProgram(QStringLiteral(IMPRESORA_FISCAL_LOCAL_PROGRAMA));
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(10000)) return {};
  QByteArray salida;
  while (!salida.contains('\n') && p.waitForReadyRead(10000)) salida += p.readAllStandardOutput();
  const QByteArray linea = salida.left(salida.indexOf('\n'));
  const QByteArray prefijo = "impresora-fiscal-local: PUERTO ";
  return linea.startsWith(prefijo) ? QString::fromLocal8Bit(linea.mid(prefijo.size())) : QString();
}

QByteArray Leer(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The printed port answers a status frame, SIGTERM ends the program with 0, the journal holds the
// command as a JSON line and the settings file got the printer in its "demo" section.
TEST(ProgramaImpresoraFiscalLocal, SuPuertoRespondeYSuDiarioAnotaElComando) {
  QTemporaryDir dir;
  const QString diario = dir.filePath("diario.jsonl");
  const QString config = dir.filePath("config.json");
  {
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        R"({"local": {"UrlApiNube": "http://127.0.0.1:1/api/"}, "demo": {"Otra": "v", "ProtocoloImpresora": "X"}})");
  }
  QProcess p;
  const QString puerto = Arrancar(p, {"--marca", "hasar", "--diario", diario, "--apuntar-config", config});
  ASSERT_TRUE(puerto.startsWith("/dev/pts/")) << puerto.toStdString();
  {
    TExtremoPrueba extremo(puerto);
    ASSERT_TRUE(extremo.Abierto());
    ASSERT_TRUE(extremo.Escribir(H("02 21 2A 03 30 30 35 30")));
    const QByteArray respuesta = extremo.LeerHastaSilencio();
    EXPECT_TRUE(respuesta.startsWith(H("02 21 2A 1C"))) << Hexa(respuesta).toStdString();
    ASSERT_TRUE(extremo.Escribir(H("06")));
  }
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);

  const QList<QByteArray> lineas = Leer(diario).trimmed().split('\n');
  ASSERT_EQ(lineas.size(), 1);
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(lineas[0], d));
  EXPECT_EQ(JsonTexto(d, "marca"), "hasar");
  EXPECT_EQ(JsonTexto(d, "nombre"), "estado");
  EXPECT_EQ(JsonTexto(d, "comando"), "2A");
  EXPECT_EQ(JsonEntero(d, "secuencia"), 0x21);
  EXPECT_EQ(JsonTexto(d, "crudo"), "02 21 2A 03 30 30 35 30");
  EXPECT_TRUE(JsonBooleano(d, "ejecutado"));
  EXPECT_EQ(JsonEntero(d, "ack_tras_byte"),
            QByteArray::fromHex(JsonTexto(d, "respuesta").remove(' ').toLatin1()).size());

  TJsonDocumento c;
  ASSERT_TRUE(JsonParsear(Leer(config), c));
  const TJsonValor* demo = JsonMiembro(c, "demo");
  ASSERT_TRUE(demo && demo->IsObject());
  EXPECT_EQ(JsonTexto(*demo, "ProtocoloImpresora"), "HASAR SERIAL");
  EXPECT_EQ(JsonTexto(*demo, "PuertoSerial"), puerto);
  EXPECT_EQ(JsonTexto(*demo, "VelocidadSerial"), "9600");
  EXPECT_EQ(JsonTexto(*demo, "TipoImpresion"), "2");
  EXPECT_EQ(JsonTexto(*demo, "Otra"), "v");
  const TJsonValor* local = JsonMiembro(c, "local");
  ASSERT_TRUE(local);
  EXPECT_EQ(JsonTexto(*local, "UrlApiNube"), "http://127.0.0.1:1/api/");
}

// Without --diario the journal lines follow the start line on the standard output.
TEST(ProgramaImpresoraFiscalLocal, SinDiarioLasLineasSalenPorLaSalida) {
  QProcess p;
  const QString puerto = Arrancar(p, {"--marca", "compos"});
  ASSERT_FALSE(puerto.isEmpty());
  {
    TExtremoPrueba extremo(puerto);
    ASSERT_TRUE(extremo.Escribir("LO ESPERAMOS NUEVAMENTE\n"));
  }
  QByteArray salida;
  while (!salida.contains('\n') && p.waitForReadyRead(10000)) salida += p.readAllStandardOutput();
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(10000));
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(salida.trimmed(), d)) << salida.toStdString();
  EXPECT_EQ(JsonTexto(d, "texto"), "LO ESPERAMOS NUEVAMENTE");
  EXPECT_EQ(JsonTexto(d, "nombre"), "linea");
}

TEST(ProgramaImpresoraFiscalLocal, UnaMarcaDesconocidaTerminaConUnMensaje) {
  QProcess p;
  p.start(QStringLiteral(IMPRESORA_FISCAL_LOCAL_PROGRAMA), {"--marca", "olivetti"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardError().contains("--marca quiere epson"));
}

// Pointing a settings file: a missing file is created with the section; a file that is not a
// JSON object is refused and left as it was.
TEST(ApuntarConfiguracionAImpresora, CreaLaSeccionYNoPisaUnArchivoRoto) {
  QTemporaryDir dir;
  const QString nuevo = dir.filePath("nuevo.json");
  ApuntarConfiguracionAImpresora(nuevo, TMarcaSimulada::COMPOS, "/dev/pts/9");
  TJsonDocumento c;
  ASSERT_TRUE(JsonParsear(Leer(nuevo), c));
  ASSERT_TRUE(JsonMiembro(c, "demo"));
  EXPECT_EQ(JsonTexto(*JsonMiembro(c, "demo"), "ProtocoloImpresora"), "ESC/POS");

  const QString roto = dir.filePath("roto.json");
  {
    QFile f(roto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[1, 2");
  }
  EXPECT_THROW(ApuntarConfiguracionAImpresora(roto, TMarcaSimulada::Epson, "/dev/pts/9"), Excepcion);
  EXPECT_EQ(Leer(roto), "[1, 2");
}
