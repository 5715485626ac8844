#pragma once
// The main window on the demo account of the cloud's stand-in, logged in as a first installation
// does: the questions the program asks answered with their default button and kept, the pacing
// seam without waits, and every printing job of the test waited for before the window closes.

#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "app/umain.h"
#include "app/uventanas.h"
#include "data/reloj.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"

#include <memory>
#include <vector>

class EntornoMainDemo : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    CerrandoParaActualizar = false;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    IniciarNube("demo");
    ApuntarConfiguracionComoInstalacion();
    ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
    if (!ConexionGlobal) CrearConexionGlobal();
    ventana = std::make_unique<TfrmMain>(nullptr, QStringList{QStringLiteral("mostrova")});
    ventana->EsperaAlCerrarMs = 0;
    ventana->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
    EstablecerPausa([](int) {});
  }
  void TearDown() override {
    (void)TTCPPrinter::EsperarTodos(10000);
    RestablecerPausa();
    Impresoras.clear();
    if (ventana) {
      ventana->FormClose();
      ventana.reset();
    }
    InstalarEjecutorModal({});
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }

  // The texts of the messages shown so far, joined for a failure's explanation.
  QString Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t.join(QLatin1Char('|'));
  }

  std::unique_ptr<TfrmMain> ventana;
  std::vector<TSolicitudMensaje> mensajes;
};
