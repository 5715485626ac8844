// The table-assignment window over the fixture's real database and the account's real
// assignment file: the waiters it offers, the two lists, tables moved with its buttons and saved
// with the footer, an inactive waiter's tables, Cancel, a damaged file, a write that fails, and
// the factory it is opened through.
#include "orders/ui/uasignarmesas.h"
#include "orders/ui/uinstalarasignarmesas.h"

#include "data/globales_balanza.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/pedidos_prueba.h"

#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

const QString kGomez = QStringLiteral("66666666-0000-0000-0000-000000000001");  // the fixture's waiter
const QString kPerez = QStringLiteral("66666666-0000-0000-0000-000000000002");
const QString kLopez = QStringLiteral("66666666-0000-0000-0000-000000000003");  // inactive
const QString kDiaz = QStringLiteral("66666666-0000-0000-0000-000000000004");

class VentanaAsignarMesas : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    iCantidadDeMesas = 8;
    RangoDeMesas = false;
    Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, idempresa, scodvendedor, sapellido, snombre, bactivo) VALUES "
                            "('%1', %5, '2', 'PEREZ', 'LUIS', 'T'), ('%2', %5, '3', 'LOPEZ', 'EVA', 'F'), "
                            "('%3', %5, '4', ' DIAZ ', '', 'T'), ('%4', %5, '5', 'SOSA', 'RAUL', NULL)")
                 .arg(kPerez, kLopez, kDiaz, QStringLiteral("66666666-0000-0000-0000-000000000005"),
                      QStringLiteral("'33333333-0000-0000-0000-000000000001'")));
  }
  void TearDown() override {
    QFile::remove(ArchivoAsignarMesas());
    EntornoPedidos::TearDown();
  }
  void Escribir(const QByteArray& texto) {
    QFile f(ArchivoAsignarMesas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  QByteArray Leer() {
    QFile f(ArchivoAsignarMesas());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
  }
  static QStringList Textos(const QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }
  static QStringList Ofrecidos(const TfrmAsignarMesas& v) {
    QStringList t;
    for (int i = 0; i < v.cbVendedores->count(); ++i) t << v.cbVendedores->itemText(i);
    return t;
  }
  // Selects exactly those tables of a list, as a click and control-clicks would.
  static void Seleccionar(QListWidget* l, const QStringList& Mesas) {
    l->clearSelection();
    for (int i = 0; i < l->count(); ++i)
      if (Mesas.contains(l->item(i)->text())) l->item(i)->setSelected(true);
  }
  // The window active, as the operator's keys find it.
  static void Activar(QWidget& v) {
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v);
  }
  static QStringList Mesas(std::initializer_list<int> n) {
    QStringList t;
    for (int m : n) t << QString::number(m);
    return t;
  }
};

TEST_F(VentanaAsignarMesas, SinArchivoOfreceLosActivosTodoSinAsignarYOKLoCrea) {
  ASSERT_FALSE(QFile::exists(ArchivoAsignarMesas()));
  TfrmAsignarMesas v;
  v.show();
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Asignar Mesas"));
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("ASIGNAR MESAS"));
  EXPECT_FALSE(v.Footer->Eliminar->isVisible());
  EXPECT_EQ(v.lblPendientes->text(), QStringLiteral("Sin asignar:"));
  EXPECT_EQ(v.lblAsignados->text(), QStringLiteral("Asignado a:"));
  EXPECT_EQ(v.btnAgregar->text(), QStringLiteral("->"));
  EXPECT_EQ(v.btnSacar->text(), QStringLiteral("<-"));
  // Only "T" is active: LOPEZ ("F") and SOSA (null) are not offered; blanks are trimmed.
  EXPECT_EQ(Ofrecidos(v), (QStringList{QStringLiteral("GOMEZ ANA"), QStringLiteral("PEREZ LUIS"), QStringLiteral("DIAZ")}));
  ASSERT_EQ(v.Vendedores->Count(), 3);
  EXPECT_EQ((*v.Vendedores)[2].id.Valor(), kDiaz);
  EXPECT_EQ(v.cbVendedores->currentIndex(), 0);
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(Textos(v.lbAsignados).isEmpty());
  QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(Leer(), QByteArray("{}"));
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(VentanaAsignarMesas, TresYCincoIdasYVueltasDejanElArregloVacio) {
  TfrmAsignarMesas v;
  v.show();
  Seleccionar(v.lbPendientes, Mesas({3, 5}));
  QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({3, 5}));
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({1, 2, 4, 6, 7, 8}));
  // Another waiter holds none of them; the tables stay out of the unassigned list.
  v.cbVendedores->setCurrentIndex(1);
  EXPECT_TRUE(Textos(v.lbAsignados).isEmpty());
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({1, 2, 4, 6, 7, 8}));
  // Nothing selected: the buttons do nothing.
  QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
  QTest::mouseClick(v.btnSacar, Qt::LeftButton);
  EXPECT_TRUE(Textos(v.lbAsignados).isEmpty());
  v.cbVendedores->setCurrentIndex(0);
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({3, 5}));
  Seleccionar(v.lbAsignados, Mesas({3, 5}));
  QTest::mouseClick(v.btnSacar, Qt::LeftButton);
  EXPECT_TRUE(Textos(v.lbAsignados).isEmpty());
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({1, 2, 3, 4, 5, 6, 7, 8}));
  Activar(v);
  QTest::keyClick(&v, Qt::Key_F10);
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[]})").arg(kGomez).toUtf8());
}

// An inactive waiter's tables show as unassigned, can go to an active one and then stay under
// both; tables outside the range and unknown members stay in the file as they were.
TEST_F(VentanaAsignarMesas, MesaDeUnInactivoSeDaAUnActivoYQuedaEnAmbos) {
  Escribir(QStringLiteral(R"({"%1": [2, 4], "%2": [1, 20]})").arg(kLopez, kGomez).toUtf8());
  TfrmAsignarMesas v;
  v.show();
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({1}));
  v.cbVendedores->setCurrentIndex(1);  // PEREZ
  Seleccionar(v.lbPendientes, Mesas({4}));
  QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({4}));
  EXPECT_EQ(Textos(v.lbPendientes), Mesas({2, 3, 5, 6, 7, 8}));
  QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[2,4],"%2":[1,20],"%3":[4]})").arg(kLopez, kGomez, kPerez).toUtf8());

  // The configured range decides what is listed.
  RangoDeMesas = true;
  RangoDeMesasDesde = 4;
  RangoDeMesasHasta = 20;
  TfrmAsignarMesas r;
  EXPECT_EQ(Textos(r.lbAsignados), Mesas({20}));
  EXPECT_EQ(Textos(r.lbPendientes).first(), QStringLiteral("5"));
  EXPECT_EQ(Textos(r.lbPendientes).size(), 15);  // 4 is PEREZ's, 20 GOMEZ's
}

TEST_F(VentanaAsignarMesas, CancelarDejaElArchivoByteAByte) {
  const QByteArray original = QStringLiteral("{\n  \"%1\" : [ 1, 2.0 ],\n  \"%2\": [3]\n}\n").arg(kGomez, kLopez).toUtf8();
  Escribir(original);
  {
    TfrmAsignarMesas v;
    v.show();
    Seleccionar(v.lbPendientes, Mesas({3, 4}));
    QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
    Seleccionar(v.lbAsignados, Mesas({1}));
    QTest::mouseClick(v.btnSacar, Qt::LeftButton);
    EXPECT_EQ(Textos(v.lbAsignados), Mesas({2, 3, 4}));
    QTest::mouseClick(v.Footer->Cancelar, Qt::LeftButton);
    EXPECT_EQ(v.result(), mrCancel);
  }
  EXPECT_EQ(Leer(), original);
  // Esc is Cancel too.
  TfrmAsignarMesas v;
  v.show();
  Seleccionar(v.lbPendientes, Mesas({5}));
  QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
  Activar(v);
  QTest::keyClick(&v, Qt::Key_Escape);
  EXPECT_EQ(v.result(), mrCancel);
  EXPECT_EQ(Leer(), original);
}

TEST_F(VentanaAsignarMesas, ArchivoDanadoLevantaAlCrearYSeQueda) {
  const QByteArray danado("{\"W1\": [5,");
  Escribir(danado);
  try {
    TfrmAsignarMesas v;
    ADD_FAILURE() << "la ventana se creó";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8("JSON inválido en la posición"))) << e.Mensaje().toStdString();
  }
  // The factory gives no window, and the file is left.
  InstalarAsignarMesas();
  EXPECT_EQ(CrearVentana(QStringLiteral("TfrmAsignarMesas")), nullptr);
  EXPECT_EQ(Leer(), danado);
  QFile::remove(ArchivoAsignarMesas());
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmAsignarMesas")));
  EXPECT_NE(qobject_cast<TfrmAsignarMesas*>(w.get()), nullptr);
  InstalarFabricaVentana(QStringLiteral("TfrmAsignarMesas"), {});
}

// A write that fails is told; the window stays open with the changes, and the old file stays.
TEST_F(VentanaAsignarMesas, GrabarQueFallaLoDiceYLaVentanaSigueAbierta) {
  const QByteArray original = QStringLiteral(R"({"%1": [1]})").arg(kGomez).toUtf8();
  Escribir(original);
  TfrmAsignarMesas v;
  v.show();
  Seleccionar(v.lbPendientes, Mesas({2}));
  QTest::mouseClick(v.btnAgregar, Qt::LeftButton);
  v.Archivo = ArchivoAsignarMesas() + QStringLiteral(".d/no/existe.json");
  QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  EXPECT_EQ(v.result(), mrNone);
  EXPECT_TRUE(v.isVisible());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("No se puede grabar el archivo de mesas asignadas "))) << mensajes[0].Texto.toStdString();
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({1, 2}));
  EXPECT_EQ(Leer(), original);
  // Put back where it belongs, the same changes save.
  v.Archivo = ArchivoAsignarMesas();
  QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(Leer(), QStringLiteral(R"({"%1":[1,2]})").arg(kGomez).toUtf8());
}

// A picture of the window for a look at its layout: GOMEZ holding two tables, one more chosen.
TEST_F(VentanaAsignarMesas, CapturaConUnVendedorConMesas) {
  Escribir(QStringLiteral(R"({"%1": [2, 6], "%2": [3]})").arg(kGomez, kPerez).toUtf8());
  TfrmAsignarMesas v;
  v.resize(560, 520);
  v.show();
  Seleccionar(v.lbPendientes, Mesas({4, 5}));
  EXPECT_EQ(Textos(v.lbAsignados), Mesas({2, 6}));
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("asignar_mesas")));
  v.done(mrCancel);
}

}  // namespace
