#pragma once
// Two ends of a serial line inside the test process, for what a pseudo-terminal cannot show: a
// DSR line reported off (a pty reports none), the settings a port was opened with (a pty forces
// 8 data bits and no parity), a device that cannot be opened. What one end writes, the other
// reads, byte for byte and in order. Everything here is safe to call from any thread.

#include "platform/upuertoserie.h"

#include <QByteArray>
#include <QString>

#include <memory>

enum class TLadoPar { A, B };

// The settings of an end's last Abrir.
struct TAperturaPar {
  QString dispositivo;
  QString velocidad;
  int bitsDatos = 0;
  char paridad = 0;
  int bitsParada = 0;
  int veces = 0;  // how many times the end was opened successfully
};

class TParPuertoSerie {
public:
  TParPuertoSerie();
  ~TParPuertoSerie();
  TParPuertoSerie(const TParPuertoSerie&) = delete;
  TParPuertoSerie& operator=(const TParPuertoSerie&) = delete;

  // The end, handed over once (a second call for the same side gives nullptr). An end and the
  // pair may be destroyed in any order.
  [[nodiscard]] std::unique_ptr<TPuertoSerie> Extremo(TLadoPar Lado);

  // The DSR line the end reads; Encendida until set.
  void FijarDSR(TLadoPar Lado, TLineaDSR Linea);
  // Makes the end's next Abrir calls fail with Motivo as the error; an empty text lets them
  // succeed again.
  void FallarApertura(TLadoPar Lado, const QString& Motivo);

  TAperturaPar Apertura(TLadoPar Lado) const;
  // Every byte the end has written so far, whether or not the other end read it.
  QByteArray Escritos(TLadoPar Lado) const;

  struct TEstado;

private:
  std::shared_ptr<TEstado> m_estado;
};
