// The price list editor on an encrypted database holding the demo account's catalogue, with the
// cloud's stand-in as the cloud: what "Cambiar" stores for the ticked rows (the previewed or the
// typed price), the products it cannot or will not write, a write the cloud refuses, the
// "Solo Activos" filter; and the main window's command handing it every product.
#include "tests/support/capturas_prueba.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/support/catalogo_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "catalog/ui/uListPrecios.h"
#include "catalog/ui/umodalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "kit/ugrillaconpie.h"
#include "kit/uventanas.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "platform/json.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* const kCola = "GASEOSA COLA 2.25 L";   // code 11, price 2800, cost 1680
const char* const kLima = "GASEOSA LIMA 2.25 L";   // code 12, price 2600, cost 1560

class ListaPrecios : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({}));
    for (const char* t : {"Productos", "ProductosExtendido", "Familias", "Proveedores", "Compras", "ComprasItems"}) {
      QString nota, ids;
      ASSERT_GE(Descarga::SincronizarTabla(t, nota, ids, QString(), QString()), 0) << t;
      if (!ExisteTabla(t)) CreaTablaDesdeApi(t);
    }
    token = TokenNube;
  }
  void TearDown() override {
    ventana.reset();
    ComprobarLogSinSecretos(token);
    EntornoNube::TearDown();
  }

  // The main window's products as the window is handed them, then the window shown on them.
  void Abrir() {
    productos.Close();
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    ventana = std::make_unique<TfrmListPrecios>();
    ventana->Productos = &productos;
    ventana->show();
    QCoreApplication::processEvents();
  }
  void Buscar(const char* Texto) {
    ventana->edtBuscar->setText(QString::fromUtf8(Texto));
    QCoreApplication::processEvents();
  }
  // The list's rows by name, in order.
  QStringList Nombres() const {
    QStringList r;
    for (int i = 0; i < ventana->sqlqyProductos.RecordCount(); ++i)
      r << ventana->dbgProductos->ValorEnFila(i, "Nombre").toString();
    return r;
  }
  // "Cambiar", its question answered Yes; the messages after the question are kept.
  void Cambiar() {
    mensajes.clear();
    ventana->actCambiarPrecios->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.front().Titulo, "Confirmación");
    EXPECT_EQ(mensajes.front().Texto, "¿Confirma cambiar el precio en los productos que se muestran en pantalla?");
    mensajes.erase(mensajes.begin());
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Productos", Sentencia, error)) << error.toStdString();
  }
  QString Local(const QString& Nombre, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM Productos WHERE sNombre = " + QuotedStr(Nombre)).toString();
  }
  double PrecioLocal(const QString& Nombre) { return Local(Nombre, "rPrecioU").toDouble(); }
  double PrecioNube(const QString& Nombre) {
    QString datos;
    const QString id = Local(Nombre, "id");
    ObtenerDatosDesdeApi("Productos?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + id + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return -1;
    const TJsonValor* v = JsonMiembro(d[0], "rpreciou");
    return v ? JsonValorComoTexto(*v).toDouble() : -1;
  }
  double PrecioEnMemoria(const QString& Nombre) {
    return productos.Locate("sNombre", Nombre) ? productos.FieldByName("rPrecioU").AsFloat() : -1;
  }
  int Puts() const { return int(EntornoNube::Puts().size()); }
  QStringList Titulos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Titulo;
    return r;
  }
  QString Texto(const QString& Titulo) const {
    for (const auto& m : mensajes)
      if (m.Titulo == Titulo) return m.Texto;
    return {};
  }
  // "Margen Manual" of Pct on the current price of list 1.
  void MargenManualSobreVenta(double Pct) {
    ventana->cbUsarPrecio->setCurrentIndex(2);
    ventana->cbMargen->setCurrentIndex(2);
    ventana->edtMargen->setValue(Pct);
    ventana->MostrarProductos();
  }

  TMemTable productos;
  std::unique_ptr<TfrmListPrecios> ventana;
  QString token;
};

}  // namespace

TEST_F(ListaPrecios, CambiarGuardaLaVistaPreviaOElPrecioTecleadoEnLaNubeYEnLaBase) {
  Abrir();
  Buscar("GASEOSA");
  MargenManualSobreVenta(10);
  ASSERT_EQ(Nombres(), (QStringList{kCola, kLima}));
  EXPECT_DOUBLE_EQ(ventana->dbgProductos->ValorEnFila(1, "PrecioNuevo").toDouble(), 2860.0);
  // The operator types his own price over the preview of the first row, as into the grid's cell.
  QAbstractItemModel* m = ventana->dbgProductos->model();
  int columna = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == "Precio Nuevo") columna = c;
  ASSERT_GE(columna, 0);
  ASSERT_TRUE(m->setData(m->index(0, columna), "3100,5", Qt::EditRole));

  Cambiar();
  EXPECT_EQ(Texto("Información"), "Se cambiaron correctamente el precio en 2 producto(s)") << Titulos().join('|').toStdString();
  EXPECT_FALSE(Titulos().contains("Cambiar Precios - Error"));
  EXPECT_EQ(Puts(), 2);
  for (auto [nombre, precio] : {std::pair{kCola, 3100.5}, std::pair{kLima, 2860.0}}) {
    SCOPED_TRACE(nombre);
    EXPECT_DOUBLE_EQ(PrecioLocal(nombre), precio);
    EXPECT_DOUBLE_EQ(PrecioNube(nombre), precio);
    EXPECT_DOUBLE_EQ(PrecioEnMemoria(nombre), precio);
    // List 1 without the cost rewritten takes the previewed margin with it.
    EXPECT_NEAR(Local(nombre, "rMargenGanancia").toDouble(), 10.0, 1e-9);
  }
  // The list is not read again: it still shows the old price.
  EXPECT_DOUBLE_EQ(ventana->dbgProductos->ValorEnFila(0, "Precio").toDouble(), 2800.0);
}

TEST_F(ListaPrecios, SoloLasFilasTildadasSeCambian) {
  Abrir();
  Buscar("GASEOSA");
  MargenManualSobreVenta(10);
  ventana->MarcarTodos(false);
  ventana->MarcarFila(1, true);
  Cambiar();
  EXPECT_EQ(Texto("Información"), "Se cambiaron correctamente el precio en 1 producto(s)");
  EXPECT_DOUBLE_EQ(PrecioLocal(kCola), 2800.0);
  EXPECT_DOUBLE_EQ(PrecioLocal(kLima), 2860.0);
  // Nothing ticked: no write, no count.
  ventana->MarcarTodos(false);
  const int antes = Puts();
  Cambiar();
  EXPECT_EQ(Puts(), antes);
  EXPECT_TRUE(mensajes.empty()) << Titulos().join('|').toStdString();
  // Everything ticked, and No to the question: nothing either.
  ventana->MarcarTodos(true);
  responderNo = true;
  Cambiar();
  EXPECT_EQ(Puts(), antes);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_DOUBLE_EQ(PrecioLocal(kCola), 2800.0);
}

TEST_F(ListaPrecios, UnProductoQueNoEstaEnLaTablaDetieneLaCorrida) {
  Abrir();
  Buscar("GASEOSA");
  MargenManualSobreVenta(10);
  // The first listed product is gone from the window's products (another station deleted it).
  ASSERT_TRUE(productos.Locate("sNombre", QString(kCola)));
  productos.Delete();
  Cambiar();
  EXPECT_EQ(Titulos(), QStringList{"Cambiar Precios - Error"});
  EXPECT_EQ(Texto("Cambiar Precios - Error"), QString("Error al guardar. No se encuentra el id del producto: ") + kCola);
  // The run stopped there: the second row was not written either.
  EXPECT_EQ(Puts(), 0);
  EXPECT_DOUBLE_EQ(PrecioLocal(kLima), 2600.0);
}

TEST_F(ListaPrecios, UnCostoCeroNoBorraElPrecioYSeNombraAlFinal) {
  Sql("UPDATE Productos SET rCostoU = 0 WHERE sNombre = " + QuotedStr(kCola));
  Abrir();
  Buscar("GASEOSA");
  // The price-over-cost margin on the cost: the cola has no ratio, the lime keeps its price.
  ASSERT_EQ(ventana->cbMargen->currentIndex(), 0);
  ASSERT_EQ(ventana->cbUsarPrecio->currentIndex(), 0);
  EXPECT_TRUE(ventana->dbgProductos->ValorEnFila(0, "PrecioNuevo").isNull());
  Cambiar();
  EXPECT_EQ(Titulos(), (QStringList{"Información", "Información"}));
  EXPECT_EQ(mensajes.at(0).Texto, "Se cambiaron correctamente el precio en 1 producto(s)");
  EXPECT_EQ(mensajes.at(1).Texto, QString("Sin precio nuevo (costo 0): ") + kCola);
  EXPECT_EQ(Puts(), 1);
  EXPECT_DOUBLE_EQ(PrecioLocal(kCola), 2800.0);
  EXPECT_DOUBLE_EQ(PrecioEnMemoria(kCola), 2800.0);
  EXPECT_NEAR(PrecioLocal(kLima), 2600.0, 1e-6);
}

TEST_F(ListaPrecios, UnaEscrituraQueLaNubeRechazaSeMuestraYLaCorridaSigue) {
  Abrir();
  Buscar("GASEOSA");
  MargenManualSobreVenta(10);
  nube->FallarEscrituras("Productos", 1);
  Cambiar();
  EXPECT_EQ(Titulos(), (QStringList{"Cambiar Precios - Error", "Información"}));
  EXPECT_TRUE(Texto("Cambiar Precios - Error").startsWith("Error guardando el producto: \r\n"))
      << Texto("Cambiar Precios - Error").toStdString();
  EXPECT_EQ(Texto("Información"), "Se cambiaron correctamente el precio en 1 producto(s)");
  // The refused product keeps its price everywhere, the window's products included.
  EXPECT_DOUBLE_EQ(PrecioLocal(kCola), 2800.0);
  EXPECT_DOUBLE_EQ(PrecioNube(kCola), 2800.0);
  EXPECT_DOUBLE_EQ(PrecioEnMemoria(kCola), 2800.0);
  EXPECT_DOUBLE_EQ(PrecioLocal(kLima), 2860.0);
  EXPECT_DOUBLE_EQ(PrecioNube(kLima), 2860.0);
}

TEST_F(ListaPrecios, SoloActivosDejaFueraLosInactivosYLaFamiliaFiltraPorLaElegida) {
  Sql("UPDATE Productos SET bActivo = 'F' WHERE sNombre = " + QuotedStr(kLima));
  Sql("UPDATE Productos SET bActivo = 'T' WHERE sNombre = " + QuotedStr(kCola));
  Abrir();
  Buscar("GASEOSA");
  EXPECT_EQ(Nombres(), (QStringList{kCola, kLima}));
  ventana->chkSoloActivos->setChecked(true);
  EXPECT_EQ(Nombres(), QStringList{kCola});
  ventana->chkSoloActivos->setChecked(false);
  EXPECT_EQ(Nombres(), (QStringList{kCola, kLima}));

  // The family box with the dairy family chosen: its six products, dulce de leche among them.
  Buscar("");
  ventana->cbFamilias->setCurrentIndex(ventana->cbFamilias->findText("LACTEOS"));
  ventana->chkFamilia->setChecked(true);
  const QStringList lacteos = Nombres();
  EXPECT_EQ(lacteos.size(), 6);
  EXPECT_TRUE(lacteos.contains("LECHE ENTERA 1 L"));
  EXPECT_FALSE(lacteos.contains(kCola));
}

// --- The main window's command ----------------------------------------------------------------

namespace {
// The catalogue's windows installed as the start-up does, before the window makes its commands.
class ListaPreciosMain : public EntornoMainCatalogo {};
}  // namespace

TEST_F(ListaPreciosMain, ElComandoAbreLaVentanaConTodosLosProductos) {
  TMemTable* productos = ventana->Tablas.TablaEnMemoria("Productos");
  ASSERT_NE(productos, nullptr);
  const int todos = productos->RecordCount();
  // The sale screen's search left a filter on.
  productos->SetFilter("sNombre = 'GASEOSA COLA 2.25 L'");
  productos->SetFiltered(true);
  ASSERT_EQ(productos->RecordCount(), 1);
  bool abierta = false;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmListPrecios*>(&d);
    if (!v) return int(mrCancel);
    abierta = true;
    EXPECT_EQ(v->Productos, productos);
    EXPECT_FALSE(productos->Filtered());
    EXPECT_EQ(productos->RecordCount(), todos);
    EXPECT_EQ(v->windowTitle(), "Cambio de Precios");
    v->resize(1100, 680);
    v->show();
    QCoreApplication::processEvents();
    EXPECT_GT(v->sqlqyProductos.RecordCount(), 30);
    // The combos offer the active families and suppliers.
    EXPECT_EQ(v->cbFamilias->itemText(0), "ALMACEN");
    EXPECT_GT(v->cbProveedores->count(), 0);
    EXPECT_TRUE(GuardarCaptura(*v, "lista_precios"));
    return int(mrOk);
  });
  QAction* a = ventana->Accion("actCambiarPrecios");
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_TRUE(abierta);
}

TEST_F(ListaPrecios, ElTituloEligeLaColumnaDeBusquedaYLaEtiquetaTildaSuCasilla) {
  Abrir();
  QHeaderView* h = ventana->dbgProductos->horizontalHeader();
  int codigo = -1;
  for (int c = 0; c < h->count(); ++c)
    if (ventana->dbgProductos->model()->headerData(c, Qt::Horizontal).toString() == "Codigo") codigo = c;
  ASSERT_GE(codigo, 0);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(codigo) + 5, h->height() / 2));
  EXPECT_EQ(TfrmListPrecios::CampoFiltroPrecios, "Codigo");
  EXPECT_EQ(ventana->lblBuscar->text(), "Filtar por Codigo");
  Buscar("11");
  EXPECT_EQ(Nombres(), QStringList{kCola});

  auto* etiqueta = ventana->findChild<QLabel*>("lblSoloActivos");
  ASSERT_NE(etiqueta, nullptr);
  QTest::mouseClick(etiqueta, Qt::LeftButton);
  EXPECT_TRUE(ventana->chkSoloActivos->isChecked());
  QTest::mouseClick(etiqueta, Qt::LeftButton);
  EXPECT_FALSE(ventana->chkSoloActivos->isChecked());

  // A new window searches the name again.
  TfrmListPrecios otra;
  EXPECT_EQ(TfrmListPrecios::CampoFiltroPrecios, "sNombre");
}
