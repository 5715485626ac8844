#pragma once
// The weight on the pan of a counter scale on a serial line, read when the sale adds a weighed
// product and by the weighing counter's timer. The scale's device, its dialogue mode and the
// largest weight accepted are settings (PuertoSerialBalanza, ModoSerialBalanza,
// LimiteDePesoBalanza); the line is 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
// control.
//
// The dialogue modes:
//   0  continuous: nothing is sent; the answer is read up to CR
//   1  ENQ (byte 5), 500 ms, the answer up to ETX (byte 3); the number is in grams
//   2  "W", 500 ms, the answer up to CR
//   3  "P" CR, 500 ms, the answer up to CR
//   any other value sends and reads nothing (the answer stays empty)
// A leading STX of the answer is dropped; the weight is the number in the rest (its digits, its
// first point and a leading minus sign; 0 when it holds no digit).

#include <QString>

#include <functional>

// How long one answer may take to reach its end byte, in milliseconds. Tests shorten it; the
// deliberate waits (after a request, between attempts) go through Pausar.
struct TTiemposBalanzaSerial {
  int Respuesta = 2000;
};
TTiemposBalanzaSerial& TiemposBalanzaSerial();

// One weight in kilograms, at most five attempts: an attempt counts when the port reported no
// error and the weight is above 0.02 kg and not above the limit. −1 when no attempt counted, when
// the port cannot be opened (at once, without an attempt) or on any failure. Every step goes to
// the timed log. Progreso receives "Leyendo balanza serial" before the reading and an empty text
// at its end (the caller shows it and repaints without processing events: the reading blocks the
// calling thread, and no timer may run inside it). Never raises.
double LeerPesoEnBalanza(const std::function<void(const QString& Texto)>& Progreso = {});
