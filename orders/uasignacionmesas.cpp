/*
 * Edits a JSON object of table lists in memory and moves it between file and text. Loading
 * replaces the document only after the new text has passed every check, and saving writes the
 * whole document back. Queries go through a lookup that yields nothing for a missing or unusable
 * list, while changes go through one that creates the member. Changes stay in memory until they
 * are saved.
 */
#include "orders/uasignacionmesas.h"

#include "platform/excepcion.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <cmath>

namespace {

// The member of that name (the first of duplicates, as every reader of the file takes it).
template <class TObjeto>
auto BuscarMiembro(TObjeto& Obj, const QByteArray& Clave) -> decltype(Obj.MemberBegin()) {
  for (auto m = Obj.MemberBegin(); m != Obj.MemberEnd(); ++m)
    if (m->name.GetStringLength() == rapidjson::SizeType(Clave.size()) &&
        std::memcmp(m->name.GetString(), Clave.constData(), size_t(Clave.size())) == 0)
      return m;
  return Obj.MemberEnd();
}

// The fraction is cut, not rounded: 5.9 counts as table 5, while the string "5" does not count at
// all.
bool CuentaComoMesa(const TJsonValor& Elemento, int Mesa) {
  if (!Elemento.IsNumber()) return false;
  const double v = Elemento.GetDouble();
  return std::isfinite(v) && std::trunc(v) == double(Mesa);
}

}  // namespace

// The document has to be an object from the start, because member lookups are only valid on one.
TAsignacionMesas::TAsignacionMesas() { m_doc.SetObject(); }

void TAsignacionMesas::Cargar(const QString& Archivo) {
  QFile f(Archivo);
  if (!f.exists()) {
    m_doc.SetObject();
    return;
  }
  if (!f.open(QIODevice::ReadOnly))
    throw Excepcion(QStringLiteral("No se puede leer el archivo de mesas asignadas ") + Archivo + QStringLiteral(": ") +
                    f.errorString());
  CargarTexto(f.readAll(), Archivo);
}

void TAsignacionMesas::CargarTexto(const QByteArray& Texto, const QString& Origen) {
  const QString prefijo = QStringLiteral("Archivo de mesas asignadas") +
                          (Origen.isEmpty() ? QString() : QStringLiteral(" ") + Origen) + QStringLiteral(": ");
  // Parsing into a local document means that an exception leaves the current assignment intact;
  // the swap comes last.
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Texto, doc, &error)) throw Excepcion(prefijo + error);
  if (!doc.IsObject()) throw Excepcion(prefijo + QStringLiteral("se esperaba un objeto JSON."));
  m_doc.Swap(doc);
}

// The pointer leads into the document, so it holds only until the next change or load.
const TJsonValor* TAsignacionMesas::Arreglo(const QString& IdVendedor) const {
  const auto m = BuscarMiembro(m_doc, IdVendedor.toUtf8());
  if (m == m_doc.MemberEnd() || !m->value.IsArray()) return nullptr;
  return &m->value;
}

TJsonValor& TAsignacionMesas::ArregloParaCambiar(const QString& IdVendedor) {
  const QByteArray clave = IdVendedor.toUtf8();
  auto m = BuscarMiembro(m_doc, clave);
  // An existing member is returned whatever its type, so callers must check for an array before
  // using it as one.
  if (m != m_doc.MemberEnd()) return m->value;
  auto& a = m_doc.GetAllocator();
  // The allocator makes the document copy the name; without it the member would point into the
  // local byte array. AddMember appends, so the new member is the last one, and it may move the
  // members, which invalidates references taken earlier.
  TJsonValor nombre(clave.constData(), rapidjson::SizeType(clave.size()), a);
  m_doc.AddMember(nombre, TJsonValor(rapidjson::kArrayType), a);
  return (m_doc.MemberEnd() - 1)->value;
}

bool TAsignacionMesas::TieneMesa(const QString& IdVendedor, int Mesa) const {
  const TJsonValor* a = Arreglo(IdVendedor);
  if (!a) return false;
  for (const TJsonValor& e : a->GetArray())
    if (CuentaComoMesa(e, Mesa)) return true;
  return false;
}

// With waiters holding 2 and 4, the range 1 to 5 gives 1, 3, 5. No waiters gives the whole range,
// and a reversed range gives an empty list.
QList<int> TAsignacionMesas::Pendientes(const QStringList& IdsVendedores, int Desde, int Hasta) const {
  QList<int> r;
  for (int t = Desde; t <= Hasta; ++t) {
    bool tomada = false;
    for (const QString& id : IdsVendedores)
      if ((tomada = TieneMesa(id, t))) break;
    if (!tomada) r << t;
  }
  return r;
}

QList<int> TAsignacionMesas::Asignadas(const QString& IdVendedor, int Desde, int Hasta) const {
  QList<int> r;
  for (int t = Desde; t <= Hasta; ++t)
    if (TieneMesa(IdVendedor, t)) r << t;
  return r;
}

void TAsignacionMesas::Agregar(const QString& IdVendedor, const QList<int>& Mesas) {
  TJsonValor& a = ArregloParaCambiar(IdVendedor);
  // A value no reader can take as a list of tables is replaced by the list being started.
  if (!a.IsArray()) a.SetArray();
  // Nothing checks whether the table is already there, so adding it twice stores two elements.
  for (int t : Mesas) a.PushBack(TJsonValor(t), m_doc.GetAllocator());
}

void TAsignacionMesas::Sacar(const QString& IdVendedor, const QList<int>& Mesas) {
  TJsonValor& a = ArregloParaCambiar(IdVendedor);
  // Unlike Agregar, this leaves a value that is not an array as it is.
  if (!a.IsArray()) return;
  for (int t : Mesas) {
    // The element that made the table show under the waiter, so that taking it out always works.
    for (auto e = a.Begin(); e != a.End(); ++e)
      if (CuentaComoMesa(*e, t)) {
        // Erase shifts the later elements and invalidates the iterator, so the search stops at
        // once. Taking 4 out of [4, 7, 4] leaves [7, 4].
        a.Erase(e);
        break;
      }
  }
}

QByteArray TAsignacionMesas::Texto() const { return JsonSerializar(m_doc); }

void TAsignacionMesas::Grabar(const QString& Archivo) const {
  QSaveFile f(Archivo);
  const QByteArray texto = Texto();
  // The steps run in order and stop at the first failure, a short write included. Until commit
  // succeeds, the new text exists only apart from the old file.
  if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
    throw Excepcion(QStringLiteral("No se puede grabar el archivo de mesas asignadas ") + Archivo + QStringLiteral(": ") +
                    f.errorString());
}
