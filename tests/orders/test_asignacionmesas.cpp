// The waiters' table assignment file read, filled, changed and written back: what counts as a
// held table, that everything the window does not show survives a save, and the errors of a
// damaged file and of a write that fails.
#include "orders/uasignacionmesas.h"

#include "platform/excepcion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kA = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
const QString kB = QStringLiteral("bbbbbbbb-0000-0000-0000-000000000002");  // an inactive waiter
const QString kC = QStringLiteral("cccccccc-0000-0000-0000-000000000003");  // active, not in the file

class AsignacionMesas : public ::testing::Test {
protected:
  QString Archivo() const { return dir.filePath(QStringLiteral("kiosco_asignarmesas.json")); }
  void Escribir(const QByteArray& texto) {
    QFile f(Archivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  QByteArray Leer() {
    QFile f(Archivo());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
  }
  QTemporaryDir dir;
};

TEST_F(AsignacionMesas, SinArchivoTodoElRangoSinAsignarYGrabarLoCrea) {
  TAsignacionMesas a;
  a.Cargar(Archivo());
  EXPECT_EQ(a.Pendientes({kA, kC}, 1, 5), (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(a.Asignadas(kA, 1, 5).isEmpty());
  a.Grabar(Archivo());
  EXPECT_EQ(Leer(), QByteArray("{}"));
}

// What counts as held: a number cut to a whole one; texts and other values count for nothing;
// an inactive waiter (not among the ids given) holds nothing for the lists; tables outside the
// range are not listed.
TEST_F(AsignacionMesas, MesaTomadaPorTruncamientoSoloEntreLosVendedoresDados) {
  TAsignacionMesas a;
  a.CargarTexto(QStringLiteral(R"({"%1": [1, 2.9, "3", null, 7, 20], "%2": [4, 12], "%3": "x"})")
                    .arg(kA, kB, kC)
                    .toUtf8());
  struct {
    int Mesa;
    bool DeA;
  } const casos[] = {{1, true}, {2, true}, {3, false}, {4, false}, {7, true}, {8, false}, {20, true}};
  for (const auto& c : casos) EXPECT_EQ(a.TieneMesa(kA, c.Mesa), c.DeA) << c.Mesa;
  EXPECT_TRUE(a.TieneMesa(kB, 4));
  EXPECT_FALSE(a.TieneMesa(kC, 1));  // a member that is not an array holds nothing
  EXPECT_EQ(a.Pendientes({kA, kC}, 1, 8), (QList<int>{3, 4, 5, 6, 8}));
  EXPECT_EQ(a.Pendientes({kA, kB, kC}, 1, 8), (QList<int>{3, 5, 6, 8}));
  EXPECT_EQ(a.Asignadas(kA, 1, 8), (QList<int>{1, 2, 7}));
  EXPECT_EQ(a.Asignadas(kA, 5, 30), (QList<int>{7, 20}));
}

TEST_F(AsignacionMesas, AgregarYSacarDejanElArregloVacioYElRestoIntacto) {
  const QByteArray original = QStringLiteral(R"({"%1": [4, 12], "otro": {"x": 1.5}})").arg(kB).toUtf8();
  Escribir(original);
  TAsignacionMesas a;
  a.Cargar(Archivo());
  a.Agregar(kA, {3, 5});
  EXPECT_EQ(a.Asignadas(kA, 1, 10), (QList<int>{3, 5}));
  a.Sacar(kA, {3, 5});
  a.Grabar(Archivo());
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[4,12],"otro":{"x":1.5},"%2":[]})").arg(kB, kA).toUtf8());

  // A table of the inactive waiter given to an active one: held by both in the file, in the
  // order given.
  a.Agregar(kA, {4, 2});
  a.Grabar(Archivo());
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[4,12],"otro":{"x":1.5},"%2":[4,2]})").arg(kB, kA).toUtf8());
}

// Taking a table out removes the first element that made it show, even when it is not a whole
// number, and only one of repeated ones; a missing member is created empty; a member that is
// not a list becomes the list a new table starts.
TEST_F(AsignacionMesas, SacarQuitaElPrimeroQueCuentaYAgregarReemplazaLoQueNoEsLista) {
  TAsignacionMesas a;
  a.CargarTexto(QStringLiteral(R"({"%1": [5, 2.5, 5], "%2": "basura"})").arg(kA, kC).toUtf8());
  a.Sacar(kA, {2, 5});
  a.Sacar(kB, {1});
  EXPECT_EQ(a.Texto(), QStringLiteral(R"({"%1":[5],"%2":"basura","%3":[]})").arg(kA, kC, kB).toUtf8());
  a.Sacar(kC, {1});
  a.Agregar(kC, {6});
  EXPECT_EQ(a.Texto(), QStringLiteral(R"({"%1":[5],"%2":[6],"%3":[]})").arg(kA, kC, kB).toUtf8());
}

TEST_F(AsignacionMesas, ArchivoIlegibleLevantaSuErrorYNoCambiaNada) {
  struct {
    const char* Texto;
    const char* Error;
  } const casos[] = {{"{\"W1\": [5,", "JSON inválido en la posición"},
                     {"[1, 2]", "se esperaba un objeto JSON."},
                     {"", "JSON inválido"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    Escribir(c.Texto);
    TAsignacionMesas a;
    a.CargarTexto(QStringLiteral(R"({"%1": [1]})").arg(kA).toUtf8());
    try {
      a.Cargar(Archivo());
      ADD_FAILURE() << "no levantó";
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(c.Error))) << e.Mensaje().toStdString();
      EXPECT_TRUE(e.Mensaje().contains(Archivo())) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(a.Asignadas(kA, 1, 3), QList<int>{1});
    EXPECT_EQ(Leer(), QByteArray(c.Texto));
  }
}

TEST_F(AsignacionMesas, GrabarQueFallaLevantaYDejaElArchivoAnterior) {
  TAsignacionMesas a;
  a.Agregar(kA, {1});
  const QString enCarpetaInexistente = dir.filePath(QStringLiteral("no/existe/x_asignarmesas.json"));
  EXPECT_THROW(a.Grabar(enCarpetaInexistente), Excepcion);
  EXPECT_FALSE(QFile::exists(enCarpetaInexistente));
  // In place of a folder: the folder stays, nothing is written.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.json")));
  try {
    a.Grabar(dir.filePath(QStringLiteral("carpeta.json")));
    ADD_FAILURE() << "no levantó";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se puede grabar el archivo de mesas asignadas "))) << e.Mensaje().toStdString();
  }
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("carpeta.json"))).isDir());
}

}  // namespace
