/*
 * Lets a test drive the real sale screen: Agregar picks a product by code and adds it through the
 * counter, and PanelDe then looks up the panel the screen made for that line by the line's name.
 * The screen is given the window's panels, the sale, the counter and the engine, so SetUp builds
 * it after all of them and TearDown destroys it before them.
 */
#pragma once
// The sale screen's fixture: the counter fixture with the promotions engine and a TPantallaVenta
// built into a small frame of its own (the main window's left column and right panel, a command
// set over a plain window), shown under the offscreen platform. Header-only: the window tests
// include it.

#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "kit/uventanas.h"
#include "data/globales_clienteventa.h"
#include "sale/promotions/umotorpromociones.h"
#include "tests/support/mostrador_prueba.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

class EntornoPantallaVenta : public EntornoMostrador {
protected:
  void SetUp() override {
    EntornoMostrador::SetUp();
    // A fatal assertion in the base SetUp only leaves that function; without this check the code
    // below would go on with a counter or a sale that may not exist.
    if (HasFatalFailure()) return;
    mostrador->Ganchos.CalcularTotales = [this] { venta->CalcularTotales(); };
    ventana = std::make_unique<QWidget>();
    ventana->resize(1200, 800);
    auto* fila = new QHBoxLayout(ventana.get());
    auto panel = [&](const char* n, QWidget* padre) {
      auto* w = new QWidget(padre);
      w->setObjectName(n);
      return w;
    };
    marco.Ventana = ventana.get();
    marco.pnlLeftClient = panel("pnlLeftClient", ventana.get());
    auto* izquierda = new QVBoxLayout(marco.pnlLeftClient);
    marco.pnlCliente = panel("pnlCliente", marco.pnlLeftClient);
    marco.pnlPRDSup = panel("pnlPRDSup", marco.pnlLeftClient);
    marco.pnlVenta = panel("pnlVenta", marco.pnlLeftClient);
    izquierda->addWidget(marco.pnlCliente);
    izquierda->addWidget(marco.pnlPRDSup);
    izquierda->addWidget(marco.pnlVenta, 1);
    marco.pnlAccesoRapido = panel("pnlAccesoRapido", ventana.get());
    auto* derecha = new QVBoxLayout(marco.pnlAccesoRapido);
    marco.pnlBotonesRapidos = panel("pnlBotonesRapidos", marco.pnlAccesoRapido);
    derecha->addWidget(marco.pnlBotonesRapidos, 1);
    // The stretch factors share the width 3 to 2: of the 1200 pixels the left column gets about
    // 720 and the right panel about 480, less margins and spacing.
    fila->addWidget(marco.pnlLeftClient, 3);
    fila->addWidget(marco.pnlAccesoRapido, 2);
    marco.lblInfo = new QLabel(ventana.get());
    comandos = new TComandosPrincipales(ventana.get());
    comandos->Crear();
    marco.Comandos = comandos;
    motor = std::make_unique<TMotorPromociones>(*venta);
    InstalarMotorPromociones(*venta, *motor);
    pantalla = std::make_unique<TPantallaVenta>(marco, *venta, *mostrador, motor.get());
    venta->Inicializado = true;
    ventana->show();
    Procesar();
  }
  // The globals are put back so that the next test in the process does not inherit a customer
  // name, an address or a price list.
  void TearDown() override {
    InstalarEjecutorModal({});
    pantalla.reset();
    motor.reset();
    ventana.reset();
    NombreClienteVenta.clear();
    DomicilioClienteVenta.clear();
    iListaDePreciosActual = 1;
    EntornoMostrador::TearDown();
  }

  TRengVentas* Agregar(const QString& Codigo) {
    Elegir(Codigo);
    TRengVentas* r = mostrador->AgregarProducto(false);
    Procesar();
    return r;
  }
  // Accepts null, so the result of an Agregar that made no line can be passed straight in.
  TPanelRenglonVenta* PanelDe(const TRengVentas* r) { return r ? pantalla->PanelDe(r->Name()) : nullptr; }

  std::unique_ptr<QWidget> ventana;
  TMarcoVenta marco;
  TComandosPrincipales* comandos = nullptr;
  std::unique_ptr<TMotorPromociones> motor;
  std::unique_ptr<TPantallaVenta> pantalla;
};

