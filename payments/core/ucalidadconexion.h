#pragma once
// The quality of a provider client's connection: the ring of its last five request outcomes and
// the percentage the wait windows show. Each client keeps one for the life of the program.
//
//   ResultadosConexion  five integer slots: 1 a good request, 0 a bad one, -1 no outcome yet
//   IndiceConexion      the running counter: the next outcome goes into slot IndiceConexion mod 5,
//                       then the counter grows by one
//   CalidadConexion     round(100 x slots equal to 1 / slots not below 0), 0 when none counts;
//                       recomputed by CalcularCalidadConexion only
//
// A ring is created with the value of its slots at start-up: 0 for most clients (the percentage
// then moves in steps of 20 from the first outcome), -1 for those that count only the outcomes
// seen since their last reset (the Mercado Pago clients). Every operation takes the ring's own
// lock, so any thread may write it while another reads it.

#include <QMutex>
#include <QString>
#include <array>

class TCalidadConexion {
public:
  static constexpr int kRanuras = 5;

  explicit TCalidadConexion(int valorInicial = 0);
  TCalidadConexion(const TCalidadConexion&) = delete;
  TCalidadConexion& operator=(const TCalidadConexion&) = delete;

  // Every slot back to the creation value, the counter and the percentage to 0.
  void Reiniciar();
  // The same with another slot value (a ring created with 0 and reset to -1 before each payment).
  void Reiniciar(int valorInicial);

  // One outcome (1 good, 0 bad) into slot IndiceConexion mod 5; the counter advances.
  void Registrar(int resultado);
  // No connection at all (the host name not resolved): every slot bad at once; the counter
  // advances by one.
  void RegistrarSinConexion();
  // Recomputes CalidadConexion from the slots and gives it.
  double CalcularCalidadConexion();

  std::array<int, kRanuras> ResultadosConexion() const;
  qint64 IndiceConexion() const;
  double CalidadConexion() const;

private:
  mutable QMutex m_mutex;
  int m_valorInicial;
  std::array<int, kRanuras> m_resultados{};
  qint64 m_indice = 0;
  double m_calidad = 0;
};

// How the windows show a percentage.
enum class TNivelConexion {
  SinConexion,  // below 30: "Sin conexión", the animation hidden, the large no-network icon shown
  Inestable,    // 30 or more, below 90: "Conexión inestable", the indicator shown
  Estable,      // 90 or more: "Conexión estable", the indicator hidden
};

TNivelConexion NivelConexion(double calidad);
// "Sin conexión", "Conexión inestable" or "Conexión estable".
QString TextoNivelConexion(TNivelConexion nivel);
