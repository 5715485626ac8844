#pragma once
// What the Kretz tests share: a serial port over a pseudo-terminal that journals what the scale
// code asks of it, the recording pause, the answered message seam and the scale settings.

#include "data/ganchos.h"
#include "data/globales_balanza.h"
#include "data/reloj.h"
#include "platform/upuertoserie.h"
#include "scales/utransportebalanza.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/simulador_kretz.h"

#include <QStringList>

#include <chrono>
#include <deque>
#include <thread>
#include <memory>
#include <vector>

// The real port, journaling its opens, closes and DTR switches ("dtr off", "abrir 9600 8N2",
// "cerrar") and the wait of every byte read.
class TPuertoDiarioPrueba : public TPuertoSerie {
public:
  explicit TPuertoDiarioPrueba(QStringList& Diario, std::vector<int>& Esperas)
      : m_real(CrearPuertoSerie()), m_diario(Diario), m_esperas(Esperas) {}
  bool Abrir(const QString& Dispositivo, const QString& Velocidad, int BitsDatos, char Paridad, int BitsParada) override {
    m_diario << QStringLiteral("abrir %1 %2%3%4").arg(Velocidad).arg(BitsDatos).arg(QLatin1Char(Paridad)).arg(BitsParada);
    return m_real->Abrir(Dispositivo, Velocidad, BitsDatos, Paridad, BitsParada);
  }
  void Cerrar() override {
    if (m_real->EstaAbierto()) m_diario << QStringLiteral("cerrar");
    m_real->Cerrar();
  }
  bool EstaAbierto() const override { return m_real->EstaAbierto(); }
  QString Dispositivo() const override { return m_real->Dispositivo(); }
  bool Escribir(const QByteArray& Bytes) override { return m_real->Escribir(Bytes); }
  bool LeerByte(char& Byte, int TiempoMs) override {
    m_esperas.push_back(TiempoMs);
    return m_real->LeerByte(Byte, TiempoMs);
  }
  void Purgar() override { m_real->Purgar(); }
  TLineaDSR DSR() override { return m_real->DSR(); }
  bool EstablecerDTR(bool Encendida) override {
    m_diario << (Encendida ? QStringLiteral("dtr on") : QStringLiteral("dtr off"));
    return m_real->EstablecerDTR(Encendida);
  }
  QString Error() const override { return m_real->Error(); }

private:
  std::unique_ptr<TPuertoSerie> m_real;
  QStringList& m_diario;
  std::vector<int>& m_esperas;
};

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
    InstalarFabricaPuertoBalanza([this] { return std::make_unique<TPuertoDiarioPrueba>(DiarioPuerto, EsperasLectura); });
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
