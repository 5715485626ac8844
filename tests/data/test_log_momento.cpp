// Debug lines stamped with a moment their caller read once: in the file, each line carries the
// hour of its own moment (a routine's lines share one, the next routine's lines another), and its
// text is written whole in UTF-8.
#include "data/globales_log.h"
#include "platform/multilog.h"
#include "tests/support/entorno.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

using LogMomento = EntornoDatos;

TEST_F(LogMomento, CadaLineaLlevaLaHoraDeSuMomentoYSuTextoEnteroEnUTF8) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString archivo = carpeta.filePath("debug.log");
  Logger().Vaciar();
  Logger().AgregarCanal(std::make_shared<TFileChannel>(archivo));
  const QDateTime primero(QDate(2026, 1, 2), QTime(7, 8, 9, 5));
  const QDateTime segundo(QDate(2026, 1, 2), QTime(7, 8, 9, 6));
  TRelojFijo reloj(QDateTime(QDate(2026, 1, 2), QTime(23, 0, 0, 0)));
  EscribirLogEn(primero, QStringLiteral("Cálculo IIBB normal:"));
  EscribirLogEn(primero, QStringLiteral("  rPercepcionIVA (10.5% sobre rNetoInternos): 0.0000"));
  EscribirLogEn(segundo, QStringLiteral("ñandú 🏷 €"));
  EscribirLog(QStringLiteral("con el reloj"));
  EscribirLogEn(primero, QString());
  Logger().Descargar();
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("07:08:09:005 Cálculo IIBB normal:\n"
                                                          "07:08:09:005   rPercepcionIVA (10.5% sobre rNetoInternos): 0.0000\n"
                                                          "07:08:09:006 ñandú 🏷 €\n"
                                                          "23:00:00:000 con el reloj\n"
                                                          "07:08:09:005 \n"));
  Logger().Vaciar();
}

}  // namespace
