// The log channels, their files and the order log of the tables.
#include "platform/multilog.h"
#include "tests/support/entorno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <thread>

namespace {

class Log : public EntornoDatos {
protected:
  static QByteArray Leer(const QString& archivo) {
    Logger().Descargar();
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QString Segundos(const char* texto) {
    QString s = texto;
    return s.replace('.', QLocale::system().decimalPoint());
  }
};

}  // namespace

TEST_F(Log, ArchivosDelDiaDeInicioConSuEncabezado) {
  TRelojFijo reloj(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 30)));
  InicializarGlobales();
  const QString debug = CarpetaLog() + "debug-20260309.log";
  const QString informes = CarpetaLog() + "informes-20260309.log";
  ASSERT_TRUE(QFile::exists(debug));
  ASSERT_TRUE(QFile::exists(informes));
  const QList<QByteArray> lineas = Leer(debug).split('\n');
  ASSERT_GE(lineas.size(), 4);
  EXPECT_TRUE(lineas[0].startsWith("=== Log Session Started at ")) << lineas[0].toStdString();
  EXPECT_TRUE(lineas[0].endsWith(" by Mostrova ==="));
  EXPECT_EQ(lineas[1], "23:59:30:000 -----------------Initialization---------------");
  EXPECT_TRUE(lineas[2].startsWith("23:59:30:000 09")) << lineas[2].toStdString();
  EXPECT_TRUE(lineas[2].endsWith("26 23:59:30"));
  EXPECT_EQ(lineas[3], "23:59:30:000 ----------------------------------------------");

  // Past midnight the run keeps writing into its start day's files.
  reloj.Fijar(QDateTime(QDate(2026, 3, 10), QTime(0, 0, 5, 42)));
  EscribirLog("después de medianoche");
  EXPECT_TRUE(Leer(debug).contains("00:00:05:042 después de medianoche\n"));
  EXPECT_FALSE(QFile::exists(CarpetaLog() + "debug-20260310.log"));
  EscribirLogTiempoDetalle("informe");
  EXPECT_TRUE(Leer(informes).contains("00:00:05:042 informe \t(0" + Segundos(".0000").toUtf8() + ") Segundos\n"));
  // A second session appends its own header to the same day's file.
  reloj.Fijar(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
  InicializarGlobales();
  EXPECT_EQ(Leer(debug).count("=== Log Session Started at "), 2);
}

TEST_F(Log, RelojesDeCadaCanalPorSeparado) {
  CapturarLog();
  TRelojFijo reloj(QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
  EscribirLogTiempo("uno");
  reloj.Avanzar(1500);
  EscribirLogTiempo("dos");
  reloj.Avanzar(250);
  EscribirLogTiempoDetalle("detalle");  // its own clock: first line
  reloj.Avanzar(1000);
  EscribirLogTiempoConOrigen("HTTP", "GET", "/api");
  EscribirLogDepuracionEstado("HTTP", "token", true);
  const QStringList t1 = m_canal[1]->Textos();
  ASSERT_EQ(t1.size(), 4);
  EXPECT_EQ(t1[0], "uno \t(" + Segundos("0.0000") + ") Segundos");
  EXPECT_EQ(t1[1], "dos \t(" + Segundos("1.5000") + ") Segundos");
  EXPECT_EQ(t1[2], "HTTP-GET: /api \t(" + Segundos("1.2500") + ") Segundos");
  EXPECT_EQ(t1[3], "HTTP-token: T \t(" + Segundos("0.0000") + ") Segundos");
  EXPECT_EQ(m_canal[2]->Textos(), QStringList{"detalle \t(" + Segundos("0.0000") + ") Segundos"});
  EXPECT_TRUE(m_canal[0]->Textos().isEmpty());
  for (const auto& m : m_canal[1]->Mensajes()) EXPECT_EQ(m.Tipo, 1);
}

TEST_F(Log, OperacionErrorYEnvioATodos) {
  CapturarLog();
  EscribirLogOperacion("admin@prueba", "HacerBackup", true);
  EscribirLogOperacion("admin@prueba", "LimpiarDatosViejos", false);
  EXPECT_EQ(m_canal[0]->Textos(), (QStringList{"admin@prueba: HacerBackup -1", "admin@prueba: LimpiarDatosViejos 0"}));
  EscribirLogError("falló algo");
  EnviarLog("aviso");
  for (auto& canal : m_canal) {
    const auto m = canal->Mensajes();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].Texto, "falló algo");
    EXPECT_EQ(m[m.size() - 2].Tipo, 1);
    EXPECT_EQ(m.back().Texto, "aviso");
    EXPECT_EQ(m.back().Tipo, 0);
  }
}

TEST_F(Log, SinCanalesLasRutinasNoHacenNada) {
  Logger().Vaciar();
  EXPECT_NO_THROW(EscribirLog("x"));
  EXPECT_NO_THROW(EscribirLogTiempo("x"));
  EXPECT_NO_THROW(EscribirLogError("x"));
  // With only the first channel, the timed line does not even move its clock.
  auto solo = std::make_shared<TCanalMemoria>();
  Logger().AgregarCanal(solo);
  TRelojFijo reloj(QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
  EscribirLogTiempo("perdida");
  auto servidor = std::make_shared<TCanalMemoria>();
  Logger().AgregarCanal(servidor);
  reloj.Avanzar(5000);
  EscribirLogTiempo("primera");
  EXPECT_EQ(servidor->Textos(), QStringList{"primera \t(" + Segundos("0.0000") + ") Segundos"});
  EXPECT_TRUE(solo->Textos().isEmpty());
}

TEST_F(Log, GuardarLogComandaLimpiaElTextoImpreso) {
  struct Caso {
    QByteArray entrada;
    QByteArray salida;
  };
  const Caso casos[] = {
      {QByteArray("\x1B\x40\x1B\x33\x1E" "Mesa 4", 11), "Mesa 4"},                        // the header goes
      {QByteArray("Sin init\x1B\x40" "x", 11), "Sin initx"},                              // just ESC @
      {QByteArray("Hola\x1B\x45\x01" "Negrita\x1B\x45\x00" "fin", 20), "HolaNegritafin"},  // listed runs
      {QByteArray("A\x1B\x45\x02" "B\x1D\x21\x11" "C", 9), QByteArray("A\x1B\x45\x02" "B\x1D\x21\x11" "C", 9)},
      {QByteArray("corte\x1D\x56\x42\x03", 9), QByteArray("corte\x03", 6)},  // the cut's parameter stays
  };
  for (const Caso& c : casos) EXPECT_EQ(LimpiarTextoComanda(c.entrada), c.salida) << c.entrada.toHex().toStdString();

  GuardarLogComanda(4, "Cocina", "nada");
  EXPECT_FALSE(QFile::exists(CarpetaLog() + "4.log"));
  DebugMesas = true;
  GuardarLogComanda(4, "Cocina", QByteArray("\x1B\x40\x1B\x33\x1E" "1 Pizza", 12));
  GuardarLogComanda(4, "Barra", "2 Cervezas");
  EXPECT_EQ(Leer(CarpetaLog() + "4.log"), QByteArray("4\r\nCocina\r\n1 Pizza\r\n\r\n4\r\nBarra\r\n2 Cervezas\r\n\r\n"));
  DebugMesas = false;
}

// The live viewer's channel: with nobody listening a refused attempt makes it report that it is
// not listening (so callers skip building their lines) until the next attempt is due; a viewer
// on the socket gets the line.
TEST_F(Log, CanalDelVisorSoloEscuchaConVisor) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
  TIPCChannel canal(QStringLiteral("visor_prueba"));
  ASSERT_TRUE(canal.Ruta().startsWith(carpeta.path()));
  EXPECT_TRUE(canal.Escuchando());  // never tried yet
  canal.Entregar(TMensajeLog{1, QDateTime::currentDateTime(), QStringLiteral("nadie escucha")});
  EXPECT_FALSE(canal.Escuchando());

  QLocalServer visor;
  ASSERT_TRUE(visor.listen(canal.Ruta()));
  TIPCChannel conectado(QStringLiteral("visor_prueba"));
  conectado.Entregar(TMensajeLog{1, QDateTime::currentDateTime(), QStringLiteral("hola visor")});
  EXPECT_TRUE(conectado.Escuchando());
  ASSERT_TRUE(visor.waitForNewConnection(5000));
  QLocalSocket* s = visor.nextPendingConnection();
  ASSERT_NE(s, nullptr);
  if (s->bytesAvailable() == 0) s->waitForReadyRead(5000);
  EXPECT_TRUE(s->readAll().contains("hola visor"));
  qunsetenv("XDG_RUNTIME_DIR");
}

// Lines are held back and written together: the logger's writer puts them in the file a moment
// later without anyone asking, and a folder that cannot be written loses nothing once it can.
TEST_F(Log, LineasRetenidasLleganAlArchivo) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString archivo = carpeta.filePath("sub/canal.log");
  Logger().Vaciar();
  auto canal = std::make_shared<TFileChannel>(archivo);
  Logger().AgregarCanal(canal);
  TRelojFijo reloj(QDateTime(QDate(2026, 1, 2), QTime(7, 8, 9, 5)));
  EscribirLog("sin carpeta");
  Logger().Descargar();
  EXPECT_FALSE(QFile::exists(archivo));
  ASSERT_TRUE(QDir(carpeta.path()).mkdir("sub"));
  EscribirLog("con carpeta");
  // The writer thread, not the caller, writes these out.
  QByteArray leido;
  for (int i = 0; i < 200 && !leido.contains("con carpeta"); ++i) {
    QThread::msleep(20);
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly)) leido = f.readAll();
  }
  EXPECT_EQ(leido, "07:08:09:005 sin carpeta\n07:08:09:005 con carpeta\n");
}

// The log's cheap clock shows the same local date and time as the program's clock, in a zone
// with summer time as in one without, and follows a replaced clock.
TEST_F(Log, RelojRapidoDaLaHoraLocal) {
  const QByteArray zona = qgetenv("TZ");
  for (const char* tz : {"America/Argentina/Buenos_Aires", "Europe/Madrid", "UTC"}) {
    qputenv("TZ", tz);
    // A fresh thread: the zone's offset is kept per thread for a minute.
    QDateTime rapido, local;
    std::thread([&] {
      rapido = AhoraRapido();
      local = Ahora();
    }).join();
    EXPECT_LE(std::abs(rapido.msecsTo(local)), 1000) << tz;
    EXPECT_LE(std::abs(QDateTime(rapido.date(), rapido.time()).msecsTo(local)), 1000) << tz;
  }
  if (zona.isNull()) qunsetenv("TZ");
  else qputenv("TZ", zona);
  TRelojFijo reloj(QDateTime(QDate(2026, 7, 1), QTime(12, 30)));
  EXPECT_EQ(AhoraRapido(), QDateTime(QDate(2026, 7, 1), QTime(12, 30)));
}
