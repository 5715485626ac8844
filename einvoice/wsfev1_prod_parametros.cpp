// The parameter tables of the service (and the exchange rate): asked with Auth alone, answered as
// ResultGet, Errors, Events. The program reads none of them; they are part of the binding so
// that its interface is the service's whole interface.
#include "einvoice/wsfev1_prod.h"

namespace wsfev1_prod {

void Cotizacion::Describir(TDescriptorSoap& d) {
  d.Texto("MonId", MonId, kOpcional);
  d.Texto("MonCotiz", MonCotiz);
  d.Texto("FchCotiz", FchCotiz, kOpcional);
}

void FECotizacionResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("ResultGet", ResultGet, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void CondicionIvaReceptor::Describir(TDescriptorSoap& d) {
  d.Int32("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("Cmp_Clase", Cmp_Clase, kOpcional);
}

void TributoTipo::Describir(TDescriptorSoap& d) {
  d.Int16("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void Moneda::Describir(TDescriptorSoap& d) {
  d.Texto("Id", Id, kOpcional);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void IvaTipo::Describir(TDescriptorSoap& d) {
  d.Texto("Id", Id, kOpcional);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void OpcionalTipo::Describir(TDescriptorSoap& d) {
  d.Texto("Id", Id, kOpcional);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void ConceptoTipo::Describir(TDescriptorSoap& d) {
  d.Int32("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void PtoVenta::Describir(TDescriptorSoap& d) {
  d.Int32("Nro", Nro);
  d.Texto("EmisionTipo", EmisionTipo, kOpcional);
  d.Texto("Bloqueado", Bloqueado, kOpcional);
  d.Texto("FchBaja", FchBaja, kOpcional);
}

void CbteTipo::Describir(TDescriptorSoap& d) {
  d.Int32("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void DocTipo::Describir(TDescriptorSoap& d) {
  d.Int32("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

void PaisTipo::Describir(TDescriptorSoap& d) {
  d.Int16("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
}

void ActividadesTipo::Describir(TDescriptorSoap& d) {
  d.Int64("Id", Id);
  d.Int16("Orden", Orden);
  d.Texto("Desc", Desc, kOpcional);
}

}  // namespace wsfev1_prod
