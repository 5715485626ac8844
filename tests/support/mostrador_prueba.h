#pragma once
// The counter fixture: the sale fixture with a TMostradorVenta over its sale, a view and an order
// store that record what they are told, the sounds and the keypad answered by the test, and the
// tables the deletion writes (Cajas with an open box, Pedidos, PedidosItems,
// PedidosItemsEliminados) created from the cloud's model documents on the same encrypted file.

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_utilidades.h"
#include "platform/sqlbd.h"
#include "sale/umostradorventa.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/venta_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QStringList>

// A view that keeps every value it is given.
class TVistaMostradorGrabada : public IVistaMostrador {
public:
  std::optional<bool> ListaVisible;
  QString Texto = QStringLiteral("<sin cambio>");
  int Enfoques = 0;
  TEstadoTotales Totales;
  int VecesTotales = 0;
  std::vector<bool> Grabar;  // every enable or disable of the charge command
  std::optional<bool> Rubro;
  int AvisosCerrados = 0;
  std::optional<QString> Motivo;  // the reason picker's answer (nothing: Cancel)
  int PedidosMotivo = 0;
  std::vector<bool> Limpiezas;  // the keep flag of every LimpiarVenta
  QStringList Llamadas;         // the rebuilds and the scanner
  bool EnStock = false;

  void ListaProductosVisible(bool v) override { ListaVisible = v; }
  bool ListaEnMovimientoStock() const override { return EnStock; }
  void TextoProducto(const QString& t) override { Texto = t; }
  void EnfocarBuscador() override { ++Enfoques; }
  void TotalesMostrados(const TEstadoTotales& e) override {
    Totales = e;
    ++VecesTotales;
  }
  void GrabarHabilitado(bool h) override { Grabar.push_back(h); }
  void RubroHabilitado(bool h) override { Rubro = h; }
  void CerrarAviso() override { ++AvisosCerrados; }
  std::optional<QString> PedirMotivoEliminacion() override {
    ++PedidosMotivo;
    return Motivo;
  }
  bool LimpiarVenta(bool MantenerMesa) override {
    Limpiezas.push_back(MantenerMesa);
    return false;  // the sale object's own reset
  }
  void LimpiarBotonesAccesoRapido() override { Llamadas << QStringLiteral("LimpiarBotonesAccesoRapido"); }
  void CargarPanelAccesoRapido() override { Llamadas << QStringLiteral("CargarPanelAccesoRapido"); }
  void IniciarScanner() override { Llamadas << QStringLiteral("IniciarScanner"); }
};

// The order store, recording its calls as "Routine(arguments)".
class TPedidosGrabados : public IPedidosVenta {
public:
  QStringList Llamadas;
  void CrearPedidoDeMesa(int m, int e) override { Llamadas << QStringLiteral("CrearPedidoDeMesa(%1,%2)").arg(m).arg(e); }
  void CrearPedidoItemDeMesa(const QString& p, int r, int m) override {
    Llamadas << QStringLiteral("CrearPedidoItemDeMesa(%1,%2,%3)").arg(p).arg(r).arg(m);
  }
  void BorrarPedidoItemDeMesa(const QString& p, int r, int m) override {
    Llamadas << QStringLiteral("BorrarPedidoItemDeMesa(%1,%2,%3)").arg(p).arg(r).arg(m);
  }
  void CrearPedidoDelivery(int a, int b, int c, int d) override {
    Llamadas << QStringLiteral("CrearPedidoDelivery(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d);
  }
  void CrearPedidoItemDelivery(const QString& p, int r) override {
    Llamadas << QStringLiteral("CrearPedidoItemDelivery(%1,%2)").arg(p).arg(r);
  }
  void BorrarPedidoItemDelivery(const QString& p, int r) override {
    Llamadas << QStringLiteral("BorrarPedidoItemDelivery(%1,%2)").arg(p).arg(r);
  }
  void HabilitarAccionesMesa() override { Llamadas << QStringLiteral("HabilitarAccionesMesa"); }
};

class EntornoMostrador : public EntornoVenta {
protected:
  void SetUp() override {
    EntornoVenta::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Cajas", "Pedidos", "PedidosItems"}) {
      const QString tabla = QString::fromLatin1(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(
          tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << t << ": " << error.toStdString();
    }
    ASSERT_TRUE(CrearTablaPedidosItemsEliminados());
    // The seller of the sale names the audit row; the shop sells at the counter with sounds on.
    UsarSonidos = true;
    InstalarReproductorSonido([this](const QString& archivo) { sonidos << archivo.section(QLatin1Char('/'), -1); });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      textos.push_back(s);
      return codigoSupervisor;
    });
    mostrador = std::make_unique<TMostradorVenta>(*venta, &vista, &pedidos);
    mostrador->Ganchos.CalcularTotales = [this] { ++totalesCalculados; };
  }

  void TearDown() override {
    mostrador.reset();
    InstalarReproductorSonido(nullptr);
    InstalarGanchoTexto(nullptr);
    CodeBarIncio.clear();
    CodeBarCodigoDeSuma.clear();
    PermitirCantNegativas = false;
    iCantidadDeMesas = 0;
    iListaDePreciosActual = 1;
    rTopeDescuento = 100;
    EntornoVenta::TearDown();
  }

  // Productos on the product of that code, unfiltered.
  void Elegir(const QString& Codigo) {
    Productos.SetFiltered(false);
    ASSERT_TRUE(Productos.FindKey(QStringLiteral("ixsCodProducto"), Codigo)) << Codigo.toStdString();
  }
  // Writes one column of a product in memory (the tests' prices, flags, codes and stock); the
  // product is found by the id its fixture code gives, so its code may change.
  void CambiarProducto(const QString& Codigo, const QString& Columna, const QVariant& Valor) {
    Productos.SetFiltered(false);
    ASSERT_TRUE(Productos.FindKey(QStringLiteral("ixdID"), IdProducto(Codigo))) << Codigo.toStdString();
    Productos.Edit();
    Productos.FieldByName(Columna).SetValue(Valor);
    Productos.Post();
  }
  // One value of the database file.
  QString Valor(const QString& sql) {
    TQuerySQL q;
    if (!CargarQueryDesdeFS(sql, q)) return QStringLiteral("<error>");
    return q.IsEmpty() ? QStringLiteral("<ninguna fila>") : q.Fields(0).AsString();
  }

  TVistaMostradorGrabada vista;
  TPedidosGrabados pedidos;
  std::unique_ptr<TMostradorVenta> mostrador;
  QStringList sonidos;
  std::vector<TSolicitudTexto> textos;
  std::optional<QString> codigoSupervisor;  // the keypad's answer (nothing: Cancel)
  int totalesCalculados = 0;
};
