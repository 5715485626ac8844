#pragma once

#include "data/utabla.h"

#include <QString>
#include <memory>
// Enters every record class into the table factory, so a table name finds its class. Called
// once at start-up (and by the tests): self-registering objects in a static library would be
// dropped by the linker.

void RegistrarClasesRegistros();

// Each group of tables enters its own classes.
void RegistrarRegistrosVentas();        // sales, cash movements, loyalty points, gift cards, orders, cash-movement types, bills
void RegistrarRegistrosCatalogo();      // products, families, taxes, promotions, company, branches, points of sale, cash boxes
void RegistrarRegistrosOperacion();     // operators, roles, sellers, customers, payment terms, stock, models, suppliers, devices

// Enters one record class: the table name finds C::CrearDesdeJson.
template <class C>
void Registrar(const char* tabla) {
  RegistrarClaseTabla(QString::fromLatin1(tabla),
                      [](const TJsonValor& nodo) -> std::unique_ptr<TTabla> { return C::CrearDesdeJson(nodo); });
}
