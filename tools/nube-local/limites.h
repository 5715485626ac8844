#pragma once
// What the stand-in allows one connection, so that a slow or stuck client is dropped and cannot
// keep a worker thread from everyone else (see README.md, "Limits"). Every limit but the body
// size ends the connection without an answer; a body over the bound is answered 413.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

struct TLimitesConexion {
  // The wait for the first byte of a request, on a new connection and between the requests of a
  // kept-alive one.
  std::chrono::milliseconds EsperaPeticion{5000};
  // One whole request, head and body, from its first byte.
  std::chrono::milliseconds PlazoPeticion{10000};
  // One whole answer, from its first byte written.
  std::chrono::milliseconds PlazoRespuesta{30000};
  // Silence allowed within a request or an answer: no byte read, or no room to write one.
  std::chrono::milliseconds SilencioMaximo{5000};
  // Requests served on one connection; the last answer says "Connection: close".
  std::size_t PeticionesPorConexion = 100;
  // Largest request body; request lines and headers may add up to CabeceraMaxima on top.
  std::size_t CuerpoMaximo = std::size_t(32) << 20;
  std::size_t CabeceraMaxima = std::size_t(1) << 20;
  // Worker threads of each listener (the library's own default).
  unsigned Hilos = std::max(8u, std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() - 1 : 0u);
};
