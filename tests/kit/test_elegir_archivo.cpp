// The one file chooser on the real Qt dialog (offscreen platform): the save form's starting
// folder, proposed name, default extension and overwrite question; and the seam tests answer
// through, in both forms.
#include "kit/uelegirarchivo.h"
#include "tests/support/entorno.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Runs the action on the next modal window that opens, whichever it is.
void AlAbrirModal(std::function<void(QWidget*)> accion) {
  QTimer::singleShot(0, qApp, [accion] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      accion(modal);
      return;
    }
    AlAbrirModal(accion);
  });
}

void Escribir(const QString& Ruta) {
  QFile f(Ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// Types the name into the dialog's name field and accepts it.
void AceptarConNombre(QWidget* Modal, const QString& Nombre, QString* Carpeta = nullptr) {
  auto* dialogo = qobject_cast<QFileDialog*>(Modal);
  ASSERT_NE(dialogo, nullptr);
  if (Carpeta) *Carpeta = dialogo->directory().absolutePath();
  auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nombre, nullptr);
  if (!Nombre.isNull()) nombre->setText(Nombre);
  QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
}

class ElegirArchivoDialogo : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InstalarElegirArchivo({});
  }
  void TearDown() override { InstalarElegirArchivo({}); }
  QTemporaryDir dir;
};

TEST_F(ElegirArchivoDialogo, GuardarPartiendoDeLaCarpetaConElNombrePropuestoYLaExtension) {
  TPedidoArchivo p = PedidoPlanilla(dir.path());
  p.NombrePropuesto = QStringLiteral("clientes");
  QString carpeta, propuesto;
  AlAbrirModal([&](QWidget* m) {
    propuesto = m->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    AceptarConNombre(m, QString(), &carpeta);
  });
  const QString elegido = ElegirArchivo(nullptr, p);
  EXPECT_EQ(carpeta, QDir(dir.path()).absolutePath());
  EXPECT_EQ(propuesto, QStringLiteral("clientes"));
  EXPECT_EQ(elegido, QDir(dir.path()).absoluteFilePath(QStringLiteral("clientes.xls")));
}

TEST_F(ElegirArchivoDialogo, SobrescribirPreguntaYNoDevuelveNadaSiSeRechazaOSeCancela) {
  const QString existente = dir.filePath(QStringLiteral("listado.xls"));
  Escribir(existente);
  // Overwriting asks; No returns to the dialog, which is then cancelled: nothing chosen.
  bool preguntado = false;
  AlAbrirModal([&](QWidget* m) {
    AceptarConNombre(m, QStringLiteral("listado.xls"));
    AlAbrirModal([&, m](QWidget* pregunta) {
      auto* caja = qobject_cast<QMessageBox*>(pregunta);
      ASSERT_NE(caja, nullptr);
      preguntado = true;
      caja->button(QMessageBox::No) ? caja->button(QMessageBox::No)->click() : caja->reject();
      QTimer::singleShot(50, m, [m] { qobject_cast<QDialog*>(m)->reject(); });
    });
  });
  EXPECT_TRUE(ElegirArchivo(nullptr, PedidoPlanilla(dir.path())).isEmpty());
  EXPECT_TRUE(preguntado);
  // Yes keeps the existing file's path.
  AlAbrirModal([&](QWidget* m) {
    AceptarConNombre(m, QStringLiteral("listado.xls"));
    AlAbrirModal([](QWidget* pregunta) {
      auto* caja = qobject_cast<QMessageBox*>(pregunta);
      ASSERT_NE(caja, nullptr);
      caja->button(QMessageBox::Yes)->click();
    });
  });
  EXPECT_EQ(ElegirArchivo(nullptr, PedidoPlanilla(dir.path())), QDir(dir.path()).absoluteFilePath("listado.xls"));
}

TEST_F(ElegirArchivoDialogo, LaCosturaRespondeEnLugarDelDialogoYLaExtensionSigueValiendo) {
  TPedidoArchivo visto;
  InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo& p) {
    visto = p;
    return dir.filePath(QStringLiteral("sin_extension"));
  });
  EXPECT_EQ(ElegirArchivo(nullptr, PedidoPlanilla(QStringLiteral("/media/usb"))), dir.filePath("sin_extension.xls"));
  EXPECT_EQ(visto.CarpetaInicial, QStringLiteral("/media/usb"));
  EXPECT_EQ(visto.Filtros, FiltrosPlanilla());
  // The open form takes the chosen name as it is.
  TPedidoArchivo abrir = PedidoPlanilla();
  abrir.Modo = TModoElegirArchivo::Abrir;
  EXPECT_EQ(ElegirArchivo(nullptr, abrir), dir.filePath("sin_extension"));
  InstalarElegirArchivo([](QWidget*, const TPedidoArchivo&) { return QString(); });
  EXPECT_TRUE(ElegirArchivo(nullptr, PedidoPlanilla()).isEmpty());  // cancelled
}

}  // namespace
