#pragma once
// What the Kretz tests share: the journaling serial port over a pseudo-terminal, the recording pause, the answered message seam and the scale settings.

#include "data/ganchos.h"
#include "data/globales_balanza.h"
#include "data/reloj.h"
#include "platform/upuertoserie.h"
#include "scales/utransportebalanza.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/puerto_diario_prueba.h"
#include "tests/support/simulador_kretz.h"

#include <QStringList>

#include <chrono>
#include <deque>
#include <thread>
#include <memory>
#include <vector>

// The scale settings, the pause and the message seam of one test, restored at its end.
class TEntornoKretzPrueba {
public:
  TEntornoKretzPrueba()
      : m_incio(CodeBarIncio), m_contiene(CodeBarContiene), m_formato(CodeBarFormato), m_decimales(CodeBarDecimales),
        m_suma(CodeBarCodigoDeSuma) {
    CodeBarIncio = QStringLiteral("20");
    CodeBarContiene = 1;
    CodeBarFormato = 3;
    CodeBarDecimales = 2;
    CodeBarCodigoDeSuma = QStringLiteral("99999");
    sNombreFantasia = QString::fromUtf8("Almacén Don José");
    LineaTextoBalanza = QStringLiteral("Gracias por su compra");
    EstablecerPausa([this](int ms) {
      Pausas.push_back(ms);
      if (Simulador) Simulador->AnotarPausa(ms);
    });
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes.push_back(s);
      if (Respuestas.empty()) return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok;
      const TBoton b = Respuestas.front();
      Respuestas.pop_front();
      return b;
    });
    InstalarFabricaPuertoBalanza([this] { return std::make_unique<TPuertoDiarioPrueba>(DiarioPuerto, &EsperasLectura); });
  }
  ~TEntornoKretzPrueba() {
    InstalarFabricaPuertoBalanza({});
    InstalarGanchoMensaje({});
    RestablecerPausa();
    PuertosBalanza() = TPuertosBalanza{};
    CodeBarIncio = m_incio;
    CodeBarContiene = m_contiene;
    CodeBarFormato = m_formato;
    CodeBarDecimales = m_decimales;
    CodeBarCodigoDeSuma = m_suma;
    sNombreFantasia.clear();
    LineaTextoBalanza.clear();
  }
  TEntornoKretzPrueba(const TEntornoKretzPrueba&) = delete;
  TEntornoKretzPrueba& operator=(const TEntornoKretzPrueba&) = delete;

  QStringList Titulos() const {
    QStringList r;
    for (const TSolicitudMensaje& m : Mensajes) r << m.Titulo;
    return r;
  }

  TSimuladorKretz* Simulador = nullptr;  // the simulator the pauses are noted on
  std::vector<int> Pausas;
  std::vector<TSolicitudMensaje> Mensajes;
  std::deque<TBoton> Respuestas;          // the answers to the next messages; then Yes / Ok
  QStringList DiarioPuerto;
  std::vector<int> EsperasLectura;

private:
  QString m_incio;
  int m_contiene;
  int m_formato;
  int m_decimales;
  QString m_suma;
};

// Waits (bounded: it only limits a failure) until the simulator has journaled n frames.
inline bool EsperarTramas(const TSimuladorKretz& Simulador, int n) {
  for (int i = 0; i < 500 && Simulador.CantidadTramas() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Simulador.CantidadTramas() >= n;
}
