#pragma once
// The stand-in's own storage: one plain SQLite file, one table per cloud resource built from
// the stored model documents, the model documents themselves, and two tables of its own
// (hardware bindings of points of sale, cloud user flags). Every call takes the one lock.

#include "platform/json.h"
#include "platform/sqlbd.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

// A refusal the stand-in answers as the cloud would: a status and a message for people.
struct TErrorNube {
  int Estado = 400;
  QString Mensaje;
  QString Codigo;
};

// One column of a stored resource: its lower-case name and storage class ('t' text,
// 'i' integer, 'r' real).
struct TColumnaNube {
  QString Nombre;
  char Clase = 't';
};

struct TRecursoNube {
  QString IdTabla;   // as the program spells it
  QString Clave;     // key column
  std::vector<TColumnaNube> Columnas;
  const TColumnaNube* Columna(const QString& nombre) const;  // letter case ignored
};

// A translated filter: the SQL after SELECT ... FROM t, with its values in order.
struct TConsultaNube {
  QString Donde;
  std::vector<QVariant> Valores;
  QString Orden;
  qint64 Limite = -1;
  qint64 Salto = 0;
};

using TFilaNube = std::vector<std::pair<QString, QVariant>>;

class TBaseNube {
public:
  explicit TBaseNube(const QString& archivo);
  bool EsNueva() const { return m_nueva; }

  // Stores the model documents and creates a table for each (a new file only).
  void CrearEsquema(const std::vector<std::pair<QString, QByteArray>>& documentos);
  // Replaces a model document; columns it adds are added to the table.
  void CambiarDocumento(const QString& idtabla, const QByteArray& documento);
  QByteArray Documento(const QString& idtabla);

  const TRecursoNube* Recurso(const QString& nombre) const;  // letter case ignored

  // The where/order/limit/skip of a JSON filter object; raises TErrorNube on a malformed one.
  TConsultaNube TraducirFiltro(const TJsonValor& filtro, const TRecursoNube& r) const;
  // The rows as a JSON array text (lower-case members, texts, numbers, nulls).
  QByteArray SeleccionarJson(const TRecursoNube& r, const TConsultaNube& c);
  // One row by key as a JSON object text; empty when there is none.
  QByteArray FilaJson(const TRecursoNube& r, const QString& clave);

  // Insert or replace by key; fills insertedon (kept from the stored row) and updatedon with the
  // stamp. Returns the key.
  QString Guardar(const TRecursoNube& r, TFilaNube fila, const QString& sello);
  // A row object of a request, typed by the columns; unknown members are dropped; true/false
  // become "T"/"F". Raises TErrorNube when the body is not an object.
  TFilaNube FilaDesdeJson(const TRecursoNube& r, const TJsonValor& obj) const;

  // Modelos.ultimamodificaciondml (and updatedon) of a table := stamp.
  void AvanzarSelloDatos(const QString& idtabla, const QString& sello);
  QString SelloDatos(const QString& idtabla);

  // Plain statements with bound values, for the routes and the seeds.
  void Ejecutar(const QString& sql, const std::vector<QVariant>& valores = {});
  std::vector<std::vector<QVariant>> Consultar(const QString& sql, const std::vector<QVariant>& valores = {});
  void Comenzar();
  void Confirmar();

  std::recursive_mutex Cerrojo;

private:
  void CargarRecursos();
  void CrearTabla(const TRecursoNube& r);

  TConexionSQL m_conexion;
  bool m_nueva = false;
  std::map<QString, TRecursoNube> m_recursos;  // by lower-case name
};

// Parses the columns of a model document; raises TErrorNube on a document without properties.
TRecursoNube RecursoDesdeDocumento(const QString& idtabla, const QByteArray& documento);
// A new stamp "yyyy-mm-ddThh:nn:ss.zzzZ" (UTC), always later than the one before.
QString NuevoSelloNube();
