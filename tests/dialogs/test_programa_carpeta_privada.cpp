// The program started on the data folder of an older installation, which group and others could
// read: by the time it waits at the login window the folder and everything in it are the user's
// alone, and what it wrote since is too.
#include "tests/support/programa.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t Modo(const QString& ruta) {
  struct stat st;
  if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

bool Escribir(const QString& ruta, const QByteArray& datos, mode_t modo) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) return false;
  f.close();
  return ::chmod(QFile::encodeName(ruta).constData(), modo) == 0;
}

QStringList LogsDelDia(const QString& carpetaLog) {
  QStringList r = QDir(carpetaLog).entryList({QStringLiteral("debug-*.log")}, QDir::Files);
  r.removeAll(QStringLiteral("debug-20200101.log"));
  return r;
}

}  // namespace

TEST(ProgramaCarpetaPrivada, LaCarpetaDeDatosQuedaSoloParaElUsuario) {
  QTemporaryDir casa;
  ASSERT_TRUE(casa.isValid());
  const QString d = casa.path() + QStringLiteral("/datos/Mostrova/");
  for (const char* c : {"log", "backup", "cache_demo"}) ASSERT_TRUE(QDir().mkpath(d + c));
  for (const QString& c : {d, d + "log", d + "backup", d + "cache_demo"})
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0755), 0);
  ASSERT_TRUE(Escribir(d + "config.json", "{}", 0644));
  ASSERT_TRUE(Escribir(d + "notif.json", "[{\"sNombre\": \"Café\", \"rPrecio\": 1500}]", 0644));
  ASSERT_TRUE(Escribir(d + "demo", QByteArray(4096, 'd'), 0644));
  ASSERT_TRUE(Escribir(d + "log/debug-20200101.log", "viejo\n", 0644));
  ASSERT_TRUE(Escribir(d + "backup/demo20200101000000.zip", "zip", 0644));
  ASSERT_TRUE(Escribir(d + "cache_demo/1.png", "png", 0644));

  // Started from a session with the usual permissive mask, which the program inherits.
  const mode_t mascara = ::umask(S_IWGRP | S_IWOTH);
  auto programa = IniciarPrograma(QStringLiteral(MOSTROVA_EJECUTABLE), casa.path());
  ::umask(mascara);
  ASSERT_TRUE(programa->waitForStarted(30000));
  // Its own log of today is written once the start-up has gone past the folder's set-up.
  QTRY_VERIFY_WITH_TIMEOUT(!LogsDelDia(d + "log").isEmpty(), 30000);
  QTest::qWait(500);
  EXPECT_EQ(programa->state(), QProcess::Running) << programa->readAllStandardError().toStdString();
  TerminarPrograma(*programa);

  int vistos = 0;
  EXPECT_EQ(Modo(d), 0700u);
  QDirIterator it(d, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    const bool carpeta = it.fileInfo().isDir();
    EXPECT_EQ(Modo(ruta), carpeta ? 0700u : 0600u) << ruta.toStdString();
    ++vistos;
  }
  EXPECT_GE(vistos, 10);  // the six files and three folders above, and today's log
  QFile notif(d + "notif.json");
  ASSERT_TRUE(notif.open(QIODevice::ReadOnly));
  EXPECT_EQ(notif.readAll(), "[{\"sNombre\": \"Café\", \"rPrecio\": 1500}]");
}
