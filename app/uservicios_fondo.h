#pragma once
// The background services of the point of sale as services of the main window: the cloud and
// LAN order connectors, the LAN discovery, the price-checker server, the token keeper and the
// CAEA reporting. Each runs in a thread of its own (sync/servicios) that the frame starts, asks
// to stop and joins through the registry of app/uservicios_principal.h.

#include "app/uservicios_principal.h"

#include <QObject>
#include <QThread>
#include <QVariantMap>
#include <functional>
#include <memory>

class THiloServicio;

// Installs the six services; the program's start-up calls it once (InstalarGanchosPrograma).
void InstalarServiciosFondo();

// Asks a service's thread to stop and frees it; a thread that did not end in time is not freed
// under its own feet: it frees itself once done. T is a QThread with Detener().
template <class T>
void SoltarHiloServicio(std::unique_ptr<T> Hilo) {
  if (!Hilo) return;
  Hilo->Detener();
  if (Hilo->wait(0)) return;
  T* h = Hilo.release();
  QObject::connect(h, &QThread::finished, h, &QObject::deleteLater);
  if (h->isFinished()) h->deleteLater();
}

// A service over one thread per start, kept in *Hilo (shared with whoever asks the running thread
// for something, as the clock's trigger does): Iniciar releases the thread of a previous start and
// starts the one Crear makes (none when it makes none), Detener asks it to stop, Esperar joins and
// frees it, Activo is "its thread runs". T is a QThread with Detener().
template <class T>
using TCrearHiloDe = std::function<std::unique_ptr<T>(const QVariantMap& Parametros, const TAvisosServicio& Avisos)>;

template <class T>
TServicio ServicioDeHiloEn(std::shared_ptr<std::unique_ptr<T>> Hilo, TCrearHiloDe<T> Crear) {
  TServicio s;
  s.Iniciar = [Hilo, Crear = std::move(Crear)](const QVariantMap& P, const TAvisosServicio& Avisos) {
    SoltarHiloServicio(std::move(*Hilo));
    *Hilo = Crear(P, Avisos);
    if (*Hilo) (*Hilo)->start();
    return 0;
  };
  s.Detener = [Hilo] {
    if (*Hilo) (*Hilo)->Detener();
  };
  s.Esperar = [Hilo](int Milisegundos) {
    if (!*Hilo) return true;
    if (!(*Hilo)->wait(static_cast<unsigned long>(Milisegundos > 0 ? Milisegundos : 0))) return false;
    Hilo->reset();
    return true;
  };
  s.Activo = [Hilo] { return *Hilo && (*Hilo)->isRunning(); };
  return s;
}

// A service that is one thread per start: Iniciar creates it from the parameters and starts it,
// Detener asks it to stop, Esperar joins and frees it, Activo is "its thread runs". A thread
// still running when a new start comes is asked to stop and left to end on its own.
using TCrearHiloServicio =
    std::function<std::unique_ptr<THiloServicio>(const QVariantMap& Parametros, const TAvisosServicio& Avisos)>;
TServicio ServicioDeHilo(TCrearHiloServicio Crear);

// Each installs its services under their names (NombreServicio).
void InstalarConectoresPedidos();  // ConectorWeb, ConectorLAN
void InstalarDescubrimientoLAN();  // DescubrimientoLAN
void InstalarVerificadorPrecios(); // VerificadorPrecios
void InstalarTokenThread();        // Token
void InstalarInformarCAEA();       // InformarCAEA
