// The price check on the real main window after a demo login: opened from its factory over the
// window's own products, answered at once on Enter, closed by Esc and F10 while it runs under the
// modal runner, and rendered to build/capturas/consulta_precios.<locale>.png with three price lists.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/modales_prueba.h"

#include "app/ucomandos.h"
#include "backoffice/ui/uconsultadeprecios.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/fuentes.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class VentanaConsultaPrecios : public EntornoMainDemo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    // The factories as the program's start-up installs them.
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
    m_listas = iCantidadListasDePrecios;
    m_lista = iListaDePreciosPredeterminada;
    iListaDePreciosPredeterminada = 1;
  }
  void TearDown() override {
    iCantidadListasDePrecios = m_listas;
    iListaDePreciosPredeterminada = m_lista;
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& t : canal->Textos()) EXPECT_FALSE(t.contains(QStringLiteral("demo1234"))) << t.toStdString();
    }
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmConsultaDePrecios"), {});
  }

  // The window as the opener gets it from the factory, owned by the main window.
  std::unique_ptr<TfrmConsultaDePrecios> Abrir() {
    QWidget* w = CrearVentana(QStringLiteral("TfrmConsultaDePrecios"), ventana.get());
    auto* v = qobject_cast<TfrmConsultaDePrecios*>(w);
    EXPECT_NE(v, nullptr);
    return std::unique_ptr<TfrmConsultaDePrecios>(v);
  }
  QLineEdit* Campo(TfrmConsultaDePrecios& v) { return v.edtProducto->Edit; }

  int m_listas = 1, m_lista = 1;
};

TEST_F(VentanaConsultaPrecios, LaFabricaDaLaVentanaSobreLosProductosDeLaPrincipal) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Productos, &ventana->Tablas.Productos);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Consulta de Precios"));
  EXPECT_EQ(v->minimumSize(), v->maximumSize()) << "a fixed dialog";
  EXPECT_FALSE(v->tmrBuscarProducto.isActive());
  EXPECT_EQ(v->tmrBuscarProducto.interval(), 100);
  EXPECT_EQ(v->actGrabar->text(), QStringLiteral("OK"));
  EXPECT_EQ(v->actCancelar->text(), QStringLiteral("Cancelar"));
  EXPECT_TRUE(v->lblPrecio->wordWrap());
  EXPECT_EQ(v->lblPrecio->font().pixelSize(), 35);
  EXPECT_TRUE(v->Footer->Guardar->isHidden());
  EXPECT_TRUE(v->Footer->Eliminar->isHidden());
  EXPECT_EQ(v->Footer->Cancelar->text(), QStringLiteral("OK"));
  // Ctrl+P, the command that opens it, has its handler.
  ASSERT_TRUE(ventana->Comandos);
  QAction* comando = ventana->Comandos->Accion(QStringLiteral("actConsultarPrecios"));
  ASSERT_NE(comando, nullptr);
  EXPECT_TRUE(comando->isEnabled());
}

TEST_F(VentanaConsultaPrecios, EnterBuscaEnElActoYEscapeYF10Cierran) {
  iCantidadListasDePrecios = 1;
  TModalesPrueba modales;
  struct Caso {
    Qt::Key tecla;
    const char* nombre;
  };
  for (const Caso& c : {Caso{Qt::Key_Escape, "Esc"}, Caso{Qt::Key_F10, "F10"}}) {
    SCOPED_TRACE(c.nombre);
    auto v = Abrir();
    ASSERT_TRUE(v);
    bool abiertaAlBuscar = false, cerradaPorTecla = false;
    QString tras;
    modales.Responder([&](QDialog& d) {
      d.show();
      QCoreApplication::processEvents();
      auto& w = static_cast<TfrmConsultaDePrecios&>(d);
      QTest::keyClicks(Campo(w), QStringLiteral("11"));
      // Typing only starts the timer; Enter answers without waiting for it.
      EXPECT_TRUE(w.tmrBuscarProducto.isActive());
      EXPECT_EQ(w.lblPrecio->text(), QString());
      QTest::keyClick(Campo(w), Qt::Key_Return);
      EXPECT_FALSE(w.tmrBuscarProducto.isActive());
      tras = w.lblPrecio->text();
      abiertaAlBuscar = w.isVisible();
      QTest::keyClick(Campo(w), c.tecla);
      QCoreApplication::processEvents();
      cerradaPorTecla = !w.isVisible();
      if (w.isVisible()) w.done(-1);
      return w.result();
    });
    (void)EjecutarModal(*v);
    EXPECT_TRUE(abiertaAlBuscar);
    EXPECT_TRUE(cerradaPorTecla);
    EXPECT_TRUE(tras.startsWith(QStringLiteral("GASEOSA COLA 2.25 L "))) << tras.toStdString();
    EXPECT_TRUE(tras.contains(QStringLiteral("\r\nLista 1 "))) << tras.toStdString();
    // The search stays on the main window's own table.
    EXPECT_EQ(ventana->Tablas.Productos.FieldByName(QStringLiteral("sCodProducto")).AsString(), QStringLiteral("11"));
  }
  // Clearing the field answers "not found" and lets the main window see every product again.
  auto v = Abrir();
  ASSERT_TRUE(v);
  Campo(*v)->setText(QStringLiteral("gaseosa"));
  v->tmrBuscarProductoTimer();
  EXPECT_TRUE(ventana->Tablas.Productos.Filtered());
  Campo(*v)->clear();
  v->tmrBuscarProductoTimer();
  EXPECT_EQ(v->lblPrecio->text(), rsProductoNoEncontrado);
  EXPECT_FALSE(ventana->Tablas.Productos.Filtered());
}

TEST_F(VentanaConsultaPrecios, CapturaConTresListas) {
  iCantidadListasDePrecios = 3;
  TMemTable& p = ventana->Tablas.Productos;
  ASSERT_TRUE(p.Locate(QStringLiteral("sCodProducto"), QStringLiteral("11")));
  p.Edit();
  p.FieldByName(QStringLiteral("rPrecioU2")).SetValue(2950.0);
  p.FieldByName(QStringLiteral("rPrecioU3")).SetValue(3100.0);
  p.Post();
  // Scanned as the customer would: the product's barcode.
  const QString barras = p.FieldByName(QStringLiteral("sEan")).AsString();
  ASSERT_FALSE(barras.isEmpty());
  auto v = Abrir();
  ASSERT_TRUE(v);
  v->show();
  QCoreApplication::processEvents();
  QTest::keyClicks(Campo(*v), barras);
  QTest::keyClick(Campo(*v), Qt::Key_Return);
  const QString texto = v->lblPrecio->text();
  EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 3) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Lista 3 "))) << texto.toStdString();
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("consulta_precios")));
  v->close();
}

}  // namespace
