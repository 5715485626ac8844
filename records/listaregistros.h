#pragma once
// A list that owns records of one table: it frees a record when the record is removed, when the
// list is cleared and when the list itself is freed. The windows that offer rows of a table (the
// payment conditions and their instalment plans, the waiters) keep the records behind their
// entries in one.

#include "platform/excepcion.h"

#include <QString>
#include <memory>
#include <vector>

template <class T>
class TListaRegistros {
public:
  TListaRegistros() = default;
  TListaRegistros(const TListaRegistros&) = delete;
  TListaRegistros& operator=(const TListaRegistros&) = delete;

  // A new, empty list.
  static std::unique_ptr<TListaRegistros> Create() { return std::make_unique<TListaRegistros>(); }

  // Appends a record and takes ownership of it; returns its index. A null record is refused.
  int Add(std::unique_ptr<T> registro) {
    if (!registro) throw Excepcion(QStringLiteral("No se puede agregar un registro vacío a la lista"));
    m_registros.push_back(std::move(registro));
    return Count() - 1;
  }
  int Count() const { return int(m_registros.size()); }
  // The record at an index; an index outside the list raises an error.
  T& operator[](int indice) const {
    if (indice < 0 || indice >= Count()) throw Excepcion(QStringLiteral("Índice de lista fuera de rango (%1)").arg(indice));
    return *m_registros[size_t(indice)];
  }
  // Removes and frees the record at an index.
  void Delete(int indice) {
    (void)(*this)[indice];
    m_registros.erase(m_registros.begin() + indice);
  }
  void Clear() { m_registros.clear(); }

private:
  std::vector<std::unique_ptr<T>> m_registros;
};
