// A reader of the program's encrypted account database for the end-to-end runs: opens the file
// read-only with the installation's key (the data folder's, as the program finds it) and prints
// every row of one query, its columns joined by '|'. Exit 0 on success, 1 with the reason on
// standard error otherwise.
//   mostrova_consulta_base ARCHIVO "SELECT ..."
#include "data/dmConexion.h"
#include "platform/sqlbd.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Mostrova"));
  QTextStream salida(stdout), error(stderr);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) {
    error << "uso: mostrova_consulta_base ARCHIVO CONSULTA\n";
    return 1;
  }
  try {
    TConexionSQL conexion;
    conexion.OpenFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
    conexion.DatabaseName = args[1];
    conexion.Password = ClaveBaseDatos();
    conexion.Open();
    TQuerySQL q;
    q.Database = &conexion;
    q.SQL = args[2];
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList columnas;
      for (int i = 0; i < q.FieldCount(); ++i) columnas << q.Fields(i).AsString();
      salida << columnas.join(QLatin1Char('|')) << '\n';
    }
    q.Close();
    conexion.Close(true);
  } catch (const std::exception& e) {
    error << QString::fromUtf8(e.what()) << '\n';
    return 1;
  }
  return 0;
}
