#pragma once
// The real serial port (over a pseudo-terminal in the tests), journaling what the scale code asks
// of it: its opens with their line settings ("abrir 9600 8N2"), its closes of an open port
// ("cerrar"), its DTR switches ("dtr on", "dtr off") and the wait of every byte read. It can break
// the line under a given write, as an adapter pulled out does.

#include "platform/upuertoserie.h"

#include <QStringList>

#include <memory>
#include <vector>

class TPuertoDiarioPrueba : public TPuertoSerie {
public:
  explicit TPuertoDiarioPrueba(QStringList& Diario, std::vector<int>* Esperas = nullptr)
      : m_real(CrearPuertoSerie()), m_diario(Diario), m_esperas(Esperas) {}

  // The line breaks under the write of that number (1 for the first; 0 never): the real port is
  // closed ("cortado" in the journal) and the write fails.
  int CortarEnEscritura = 0;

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
  bool Escribir(const QByteArray& Bytes) override {
    if (++m_escrituras == CortarEnEscritura) {
      m_diario << QStringLiteral("cortado");
      m_real->Cerrar();
      return false;
    }
    return m_real->Escribir(Bytes);
  }
  bool LeerByte(char& Byte, int TiempoMs) override {
    if (m_esperas) m_esperas->push_back(TiempoMs);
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
  std::vector<int>* m_esperas;
  int m_escrituras = 0;
};
