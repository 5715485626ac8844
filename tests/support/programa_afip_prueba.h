#pragma once
// The afip-local program (tools/afip-local/main.cpp) run as a process, as tools/run-demo.sh runs
// it, for the tests that try the program itself rather than the fake in process. What it prints
// is appended to the caller's buffer, so a test can check its log lines and that they hold no
// secret.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Starts the program with the arguments and waits for its start line ("afip-local:
// https://127.0.0.1:<port>"); the base address it names, empty when the program did not start or
// ended before. Only the output of this start is searched, so a second program's start is never
// taken for the first one's.
inline QString ArrancarAfipLocal(QProcess& p, const QString& ejecutable, const QStringList& argumentos,
                                 QByteArray& salida) {
  QByteArray leida;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(ejecutable, argumentos);
  if (!p.waitForStarted(20000)) return QString();
  static const QRegularExpression kInicio(QStringLiteral("^afip-local: (https://127\\.0\\.0\\.1:[0-9]+)$"),
                                          QRegularExpression::MultilineOption);
  QRegularExpressionMatch m;
  while (!(m = kInicio.match(QString::fromUtf8(leida))).hasMatch() && p.waitForReadyRead(60000))
    leida += p.readAllStandardOutput();
  salida += leida;
  return m.hasMatch() ? m.captured(1) : QString();
}

// Stops it (the test fails when it does not end within 20 s) and keeps the rest of its output.
inline void PararAfipLocal(QProcess& p, QByteArray& salida) {
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(20000));
  salida += p.readAllStandardOutput();
}
