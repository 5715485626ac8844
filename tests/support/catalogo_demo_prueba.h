#pragma once
// Pieces the catalogue and purchasing window tests share: a main window of the test's own that
// serves one in-memory table, and the demo account's synchronised database with the message seam
// recording what is shown.

#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "platform/memtable.h"
#include "tests/sync/nube_prueba.h"

#include <QString>
#include <initializer_list>
#include <vector>

// The main window as these windows use it: one in-memory table under its name (any case).
class TVentanaConTabla : public TVentanaPrincipalCatalogo {
public:
  TVentanaConTabla(QString Nombre, TMemTable* Tabla) : nombre_(std::move(Nombre)), tabla_(Tabla) {}
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return Nombre.compare(nombre_, Qt::CaseInsensitive) == 0 ? tabla_ : nullptr;
  }

private:
  QString nombre_;
  TMemTable* tabla_;
};

// The demo account's database as a logged-in point of sale has it, the cloud's stand-in as the
// cloud. Every message is kept in mensajes; a Yes/No question is answered Yes, or No while
// responderNo holds; any other takes its default button.
class EntornoCatalogoDemo : public EntornoNube {
protected:
  // Called from SetUp after EntornoDatos::SetUp, under ASSERT_NO_FATAL_FAILURE.
  void AbrirDemoConMensajes(std::initializer_list<const char*> Tablas) {
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      if (s.Botones == TJuegoBotones::SiNo) return responderNo ? TBoton::No : TBoton::Si;
      return BotonPorDefecto(s.Botones);
    });
    ASSERT_NO_FATAL_FAILURE(DescargarTablas(Tablas));
  }

  std::vector<TSolicitudMensaje> mensajes;
  bool responderNo = false;
};
