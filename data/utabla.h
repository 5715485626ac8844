#pragma once
// The table records: one nullable typed field per column of a table, in the order of the cloud's
// table model, and the operations every record offers: its INSERT (plain or replacing), its
// UPDATE, its reading from one JSON object of the cloud and, for some, its JSON writing.
//
// Each record class describes its table once (columns in order, kind, per-column exceptions) and
// this one implementation serves every class; the classes stay real named types whose fields
// callers fill by name (venta.rtotneto = ...).

#include "data/currency.h"
#include "platform/excepcion.h"
#include "platform/json.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class TTipoColumna { Texto, Entero, EnteroLargo, Moneda };

// A nullable column value. Reading an unset one raises the null-conversion error, as the
// records always did ("Cannot convert Null to type String").
template <class T>
class TNulable {
public:
  TNulable() = default;
  TNulable(const T& valor) : m_valor(valor), m_asignado(true) {}
  TNulable& operator=(const T& valor) {
    m_valor = valor;
    m_asignado = true;
    return *this;
  }
  bool Asignado() const { return m_asignado; }
  bool EsNulo() const { return !m_asignado; }
  void Limpiar() {
    m_valor = T();
    m_asignado = false;
  }
  const T& Valor() const;
  T ValorO(const T& defecto) const { return m_asignado ? m_valor : defecto; }
  bool operator==(const TNulable& otro) const {
    return m_asignado == otro.m_asignado && (!m_asignado || m_valor == otro.m_valor);
  }

private:
  T m_valor{};
  bool m_asignado = false;
};

using TCampoTexto = TNulable<QString>;
using TCampoEntero = TNulable<int32_t>;
using TCampoEnteroLargo = TNulable<int64_t>;
using TCampoMoneda = TNulable<Currency>;

// The text of the null-conversion error for a kind.
QString TextoErrorNulo(const char* tipo);

template <class T>
const T& TNulable<T>::Valor() const {
  if (!m_asignado) {
    if constexpr (std::is_same_v<T, QString>) throw Excepcion(TextoErrorNulo("String"));
    else if constexpr (std::is_same_v<T, int32_t>) throw Excepcion(TextoErrorNulo("Integer"));
    else if constexpr (std::is_same_v<T, int64_t>) throw Excepcion(TextoErrorNulo("Int64"));
    else throw Excepcion(TextoErrorNulo("Currency"));
  }
  return m_valor;
}

// The stored product prices, read once for a batch of downloaded rows, against which each row's
// price is compared: one that changed (or a product not stored yet) adds its line to the change
// note. A failed read adds nothing and stops no download.
class TPreciosAnteriores {
public:
  void Anotar(const TJsonValor& Nodo, double Precio, QString& CambiosPrecio);

private:
  bool m_leidos = false;
  QHash<QString, double> m_precios;
};

// The change note's line of a product whose price changed: "code - name" cut and padded to 35
// characters, the price in the company's format, CR LF.
QString LineaCambioPrecio(const QString& codigo, const QString& nombre, double precio);
// The first family by name, where a downloaded product that names none is stored.
QString FamiliaMinima();

// What a downloaded row stores in a column it sends null or empty, and whether the column is the
// product's price the change note compares; the same for the written statements and the prepared
// ones of the first download, so both store the same row.
enum class TSustitutoColumna { Ninguno, Ahora, Guiones, FamiliaMinima, Uno };
struct TReglaColumnaDescargada {
  TSustitutoColumna Nulo = TSustitutoColumna::Ninguno;   // for a null
  TSustitutoColumna Vacio = TSustitutoColumna::Ninguno;  // for an empty text
  bool Precio = false;
};
// TablaMayus is the table's name in capitals.
TReglaColumnaDescargada ReglaColumnaDescargada(const QString& TablaMayus, const QString& Columna);
// The text stored in place of the value (empty for Ninguno).
QString TextoSustituto(TSustitutoColumna Sustituto);

class TTabla;

// One column of a record class: its name (lower case, as written in SQL and JSON), its kind, how
// to reach the field in a record, and the exceptions some columns have.
struct TDescColumna {
  QString Nombre;
  TTipoColumna Tipo = TTipoColumna::Texto;
  std::function<void*(TTabla&)> Campo;
  // A text column written into SQL as a bare number (its text unquoted).
  bool TextoComoNumero = false;
};

// A table's description: its name as the class spells it ("Ventasstock") and its columns.
struct TDescTabla {
  QString Nombre;
  std::vector<TDescColumna> Columnas;
  const TDescColumna* Columna(const QString& nombre) const;
};

// The column for a field of a record class.
template <class C, class T>
TDescColumna Columna(const char* nombre, TNulable<T> C::*miembro, bool textoComoNumero = false) {
  TDescColumna d;
  d.Nombre = QString::fromLatin1(nombre);
  if constexpr (std::is_same_v<T, QString>) d.Tipo = TTipoColumna::Texto;
  else if constexpr (std::is_same_v<T, int32_t>) d.Tipo = TTipoColumna::Entero;
  else if constexpr (std::is_same_v<T, int64_t>) d.Tipo = TTipoColumna::EnteroLargo;
  else d.Tipo = TTipoColumna::Moneda;
  d.Campo = [miembro](TTabla& t) -> void* { return &(static_cast<C&>(t).*miembro); };
  d.TextoComoNumero = textoComoNumero;
  return d;
}

// The column list of a table: the lower-case names its local table has, in table order. Read by
// every INSERT the record builds; refreshed from the database by CreaEstructuraEnStringList. A
// refresh builds the new list apart and swaps it in whole, so a reader sees either the old or
// the new contents, never a partly filled one.
class TListaColumnas {
public:
  struct TContenido {
    QStringList Orden;
    QSet<QString> Nombres;
  };
  // One reading of the list, for one statement.
  std::shared_ptr<const TContenido> Instantanea() const;
  void Reemplazar(const QStringList& columnas);
  int Count() const;
  bool Contiene(const QString& columna) const;

private:
  mutable std::shared_ptr<const TContenido> m_contenido;
};

// The column list of a synchronised table by name (any letter case); nullptr for other names.
TListaColumnas* ListaColumnasDe(const QString& tabla);
// Empties every column list, so each is read again on first use (another account was opened).
void OlvidarListasColumnas();

// The base of every table record.
class TTabla {
public:
  virtual ~TTabla() = default;

  // The INSERT that stores the record: "INSERT OR REPLACE INTO " when replacing, else
  // "INSERT INTO ". Only set fields whose column the local table has go in. Raises the column
  // list reader's error when the list cannot be read.
  virtual QString GenerarSQL(bool Reemplazar);
  // The UPDATE of the record's row, every column, keyed by its id; raises the null-conversion
  // error when id is unset.
  virtual QString GenerarListaValores();

  // The description of the record's table.
  virtual const TDescTabla& Descripcion() const = 0;
  // The column list of the record's table.
  TListaColumnas& ListaColumnas() const;

  // Fields by column name (lower case); nullptr when the class has no such column or it is of
  // another kind.
  TCampoTexto* CampoTexto(const QString& columna);
  TCampoEntero* CampoEntero(const QString& columna);
  TCampoEnteroLargo* CampoEnteroLargo(const QString& columna);
  TCampoMoneda* CampoMoneda(const QString& columna);

  // Fills the fields from one JSON object of the cloud: exact keys, the first of duplicates,
  // null leaves a field unset; text from a string (any other kind gives an empty, set text);
  // integers from a number truncated toward zero (other kinds give 0); money from a number
  // rounded half to even at four decimals (other kinds give 0). A number out of a field's range
  // raises "El valor de <column> está fuera de rango: <number>". A node that is not an object
  // leaves every field unset.
  void LeerDesdeJson(const TJsonValor& nodo);
  // The record as a JSON object: every column in order, texts as strings, numbers with four
  // decimals, unset columns as null.
  QByteArray EscribirJson();

  // The INSERT for any table from a JSON object and the table's actual columns (downloaded rows).
  // One object serves a batch of rows of one table: the table's columns and the stored product
  // prices are read once per object, not once per row.
  QString GenerarInsertDesdeJson(const QString& Tabla, const TJsonValor& Nodo, bool Reemplazar, QString& CambiosPrecio);

protected:
  // The SQL text of a set field.
  QString TextoSQL(const TDescColumna& columna);

private:
  // What the mapper read for the table it last mapped.
  QString m_tablaMapeada;
  QStringList m_columnasMapeadas;
  QList<QByteArray> m_columnasMapeadasUtf8;  // the same names, as the JSON keys compare
  TPreciosAnteriores m_precios;
};

// A record of no table, on which the JSON mapper of downloaded rows is called.
class TTablaLibre : public TTabla {
public:
  const TDescTabla& Descripcion() const override;
};

// A record class helper: CrearDesdeJson of a class C.
template <class C>
std::unique_ptr<C> CrearRegistroDesdeJson(const TJsonValor& nodo) {
  auto r = std::make_unique<C>();
  r->LeerDesdeJson(nodo);
  return r;
}

// --- The table factory ----------------------------------------------------------------------------

using TFabricaRegistro = std::function<std::unique_ptr<TTabla>(const TJsonValor& nodo)>;

// Enters a record class for a table (called once per class at start-up and by the tests).
void RegistrarClaseTabla(const QString& tabla, TFabricaRegistro fabrica);
// Forgets every entered class (tests).
void OlvidarClasesTabla();
// Makes the record of a table from a JSON node; nullptr when no class is entered for it.
std::unique_ptr<TTabla> CrearRegistroTabla(const QString& tabla, const TJsonValor& nodo);

// The 50 synchronised tables, in lower case, in the factory's order.
const QStringList& TablasSincronizadas();
