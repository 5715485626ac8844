#pragma once
// A fiscal driver of the interface alone, as a test double is: it keeps the brand and the
// settings the set-up writes to it and talks to no printer. What a step does with a driver that is
// not the serial component, or with one that only answers its settings, is tested with it.

#include "settings/uimpresoras.h"

class TDriverInterfaz : public TLazCF {
public:
  explicit TDriverInterfaz(TLazCFMarca Marca = TLazCFMarca::cfMarcaNinguna) : m_marca(Marca) {}
  TLazCFMarca Marca() const override { return m_marca; }
  void SetMarca(TLazCFMarca M) override { m_marca = M; }
  int CaracteresPorLinea() const override { return m_caracteres; }
  void SetCaracteresPorLinea(int C) override { m_caracteres = C; }
  QString Velocidad() const override { return m_velocidad; }
  void SetVelocidad(const QString& V) override { m_velocidad = V; }
  QString Puerto() const override { return m_puerto; }
  void SetPuerto(const QString& P) override { m_puerto = P; }

private:
  TLazCFMarca m_marca;
  int m_caracteres = 40;
  QString m_velocidad, m_puerto;
};
