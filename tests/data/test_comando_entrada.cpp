// The program runner's form with a standard input: the text reaches the tool whole and only
// there (never among its arguments), the tool's failure text comes back apart from its output,
// and whether it started is told apart from an empty output.
#include "data/globales_sistema.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

TEST(ComandoConEntrada, LaEntradaLlegaPorLaEntradaEstandar) {
  bool iniciado = false;
  QString errores = QStringLiteral("previo");
  // Blanks, quotes and shell characters arrive as typed; cat ends when the input is closed.
  const QString texto = QStringLiteral("clave \"con\"; $(id) `x` ñ\n");
  EXPECT_EQ(EjecutarComandoShell(QStringLiteral("cat"), {}, texto, &iniciado, &errores), texto.trimmed());
  EXPECT_TRUE(iniciado);
  EXPECT_EQ(errores, QString());

  // The arguments stay whole too, and the input is not among them.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString args = dir.filePath(QStringLiteral("args"));
  EXPECT_EQ(EjecutarComandoShell(QStringLiteral("sh"),
                                 {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > \"$0\"; cat"), args,
                                  QStringLiteral("a b; echo x")},
                                 QStringLiteral("secreto\n")),
            QStringLiteral("secreto"));
  QFile f(args);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("a b; echo x\n"));
}

TEST(ComandoConEntrada, IniciadoYErrores) {
  struct Caso {
    const char* programa;
    QStringList argumentos;
    const char* entrada;
    bool iniciado;
    const char* salida;
    const char* errores;
  };
  const Caso casos[] = {
      // A tool that fails writes why on its standard error; its output may be empty.
      {"sh", {"-c", "echo 'Error: sin red' >&2; exit 10"}, "", true, "", "Error: sin red"},
      // It need not read its input: the run still ends and its output is kept.
      {"sh", {"-c", "echo listo"}, "no leida\n", true, "listo", ""},
      // An empty input is a closed one: a tool that reads it sees its end at once.
      {"cat", {}, "", true, "", ""},
      {"/no-existe/nmcli", {}, "clave\n", false, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa + std::string(" ") + c.argumentos.join(' ').toStdString());
    bool iniciado = !c.iniciado;
    QString errores;
    EXPECT_EQ(EjecutarComandoShell(QString::fromUtf8(c.programa), c.argumentos, QString::fromUtf8(c.entrada), &iniciado,
                                   &errores),
              QString::fromUtf8(c.salida));
    EXPECT_EQ(iniciado, c.iniciado);
    EXPECT_EQ(errores, QString::fromUtf8(c.errores));
  }
}
