#pragma once
// The stand-in program started as a network printer, as run-demo.sh starts it: its start line
// names the port it listens on.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A settings file with the text given, before the program points it at the printer.
inline void EscribirConfiguracion(const QString& Ruta, const QByteArray& Texto) {
  QFile f(Ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Texto);
}

// Starts the program with the arguments and reads the port from its start line.
inline void ArrancarImpresoraHttp(QProcess& Programa, const QStringList& Argumentos, QByteArray& Puerto) {
  Programa.setProgram(QStringLiteral(IMPRESORA_FISCAL_LOCAL_PROGRAMA));
  Programa.setArguments(Argumentos);
  Programa.start();
  ASSERT_TRUE(Programa.waitForStarted(10000));
  QByteArray salida;
  while (!salida.contains('\n') && Programa.waitForReadyRead(10000)) salida += Programa.readAllStandardOutput();
  const QByteArray prefijo = "impresora-fiscal-local: HTTP 127.0.0.1:";
  ASSERT_TRUE(salida.startsWith(prefijo)) << salida.toStdString();
  Puerto = salida.mid(prefijo.size()).trimmed();
}
